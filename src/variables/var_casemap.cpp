// Server-to-server links and the "CaseMap" request (see var_casemap.h).
// Owns the link history; the link table is the shared one of
// model/variables.h.  Every exchange is synchronous; making a link talks
// to the source server first (it must be listening before the target
// connects), then to the target.
#include "variables/var_casemap.h"

#include <cstring>
#include <vector>

#include "anim/timeset.h"
#include "base/ccp.h"
#include "client/conect.h"
#include "model/time_steps.h"
#include "model/variables.h"
#include "variables/var_genfunc.h"

int CaseMap_Connection_history[CASEMAP_HISTORY][2];

static bool slot_ok(int c) { return c >= 0 && c < MAX_CASES; }

static bool connected(int c) {
  return slot_ok(c) && Case_info[c].active && Online[c + 1] && !ccbroken(Isockt[c]);
}

int get_servertoserver_connect(int target, int source) {
  if (!slot_ok(target) || !slot_ok(source)) return -1;
  return CaseMap_Connection_map[target][source];
}

void record_servertoserver_connect(int target, int source, int id) {
  if (!slot_ok(target) || !slot_ok(source)) return;
  CaseMap_Connection_map[target][source] = id;
  CaseMap_Connection_map[source][target] = id;
  for (int i = 0; i < Number_CaseMap_connections; i++)
    if (CaseMap_Connection_history[i][0] == target && CaseMap_Connection_history[i][1] == source)
      return;
  if (Number_CaseMap_connections < 0) Number_CaseMap_connections = 0;
  if (Number_CaseMap_connections >= CASEMAP_HISTORY) return;
  CaseMap_Connection_history[Number_CaseMap_connections][0] = target;
  CaseMap_Connection_history[Number_CaseMap_connections][1] = source;
  Number_CaseMap_connections++;
}

int make_servertoserver_connect(int target, int source) {
  if (!connected(target) || !connected(source)) return -1;
  // The source server's host name, listening on the client's server port.
  Calc_wire src(Isockt[source]);
  src.kw("return hostname");
  char host[CASEMAP_HOST_LEN];
  int length = 0;
  if (!src.ok || ccrstr(src.ch, 1, host, CASEMAP_HOST_LEN - 1, &length) != 0 || length <= 0)
    return -1;
  host[length] = '\0';
  src.kw("compq server listen");
  src.i(Server_port);
  if (src.ri() == -1 || !src.ok) return -1;
  // The target connects there.
  Calc_wire dst(Isockt[target]);
  dst.kw("compq server connect");
  dst.i(Server_port);
  dst.str(host, length);
  if (dst.ri() == -1) return -1;
  int id = dst.ri();
  if (!dst.ok) return -1;
  record_servertoserver_connect(target, source, id);
  return id;
}

int reestablish_servertoserver_connect() {
  for (int i = 0; i < Number_CaseMap_connections && i < CASEMAP_HISTORY; i++) {
    int target = CaseMap_Connection_history[i][0], source = CaseMap_Connection_history[i][1];
    if (get_servertoserver_connect(target, source) != -1) continue;
    if (make_servertoserver_connect(target, source) == -1) return -1;
  }
  return 1;
}

int compute_casemap(int np, const int *parts, int var_id, int source, const char *name,
                    int replaced_id, int *made_kind) {
  *made_kind = -1;
  const int target = Case_num;
  if (!slot_ok(source) || !connected(source)) return CALC_CASEMAP_CASE;
  int r = -1;
  for (int k = 0; Variables && k < Var_avail_cnt; k++)
    if (Variables[k].id == var_id) r = k;
  if (r < 0 || Variables[r].server_id[source] == -1) return CALC_CASEMAP_VAR;
  const Variable_rec &v = Variables[r];
  // The source's times: only a variable on model parts carries them; any
  // other (or a set without times) is refused before the request begins,
  // so that no server is left mid-request.
  if (v.timeset_flags[source] != 2) return CALC_FAILED;
  std::vector<float> times;
  int set = v.model_timeset[source];
  if (set >= 0 && set < MAX_TIMESETS && Timesets[set] && Timesets[set]->times)
    times.assign(Timesets[set]->times, Timesets[set]->times + Timesets[set]->time_count);
  if (times.empty()) return CALC_FAILED;
  int link = -1;
  if (source != target) {
    link = get_servertoserver_connect(target, source);
    if (link == -1) link = make_servertoserver_connect(target, source);
    if (link == -1) return CALC_CASEMAP_LINK;
  }
  int repl = replaced_id < 0 ? -1 : calc_server_id((float)replaced_id);
  if (repl < 0) repl = -1;
  Calc_wire w(Isockt[target]);
  w.kw("compute comp query");
  w.i(np);
  if (w.ri() == -1) return CALC_FAILED;
  w.ints(parts, np);
  w.i(v.server_id[source]);
  w.i(v.type);
  w.i((int)times.size());
  if (w.ri() == -1) return CALC_FAILED;
  w.floats(times.data(), (int)times.size());
  w.i(link);
  w.name(name);
  w.i(repl);
  if (w.ri() == -1 || !w.ok) return CALC_FAILED;
  *made_kind = v.type == 1 || v.type == 6 ? 1 : v.type == 4 ? 4 : 0;
  return 0;
}
