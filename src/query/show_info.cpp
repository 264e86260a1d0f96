// Show-information queries (see show_info.h).  Owns the parameter store of
// the last "show_info:" line and the keyword table Cmds_qryinfo; keeps no
// other state.  Every reply is read whole into the caller's record before
// a line of the report is written, so a malformed reply writes no report.
//
// A part list is an int count, then (count > 0) an int array of the part
// numbers; a variable list an int count, then (count > 0) an int array of
// the variables' server ids.  Value arrays: an int array of the number of
// values of each variable, then one float array per variable (at most 12).
//
//   "point info" (10 bytes)
//     -> floats x, y, z (frame 0); the part list; int time flag; int 1; the
//        variable list
//     <- int status (0 not found: nothing follows); int part; int structure;
//        int element (when the case has element ids); int (skipped); int
//        closest node (when the case has node ids); the value arrays
//   "node info" (9)
//     -> int 1 by node id, 0 by I, J, K; int node id, or int array I, J, K;
//        int n; int array of the n parts (sent even when empty); int time
//        flag; the variable list
//     <- int status: -999 (an I, J, K query met an unstructured part: the
//        warning lines are written and the status read again); 1 found,
//        anything else fails; floats x, y, z; int part; int structure; int
//        IJK flag; when set an int array (at most 3): I, J, K of the node,
//        or the node id first; when the case has element ids int count and
//        (count > 0) an int array of the elements using the node; the value
//        arrays
//   "element info" (12)
//     -> int element id; the part list; int time flag; the variable list
//     <- int status (below 0 fails, else the element's type code); int part;
//        int structure; when the case has node ids int count and (count > 0)
//        an int array of its node ids; int neighbours and (above 0) int
//        arrays of their type codes and of their element ids; int array of
//        the I, J, K bounds (at most 6); the value arrays
//   "seekpart info" (13)
//     -> int part; int time flag
//     <- int status (0 fails); int (skipped); int structure; int nodes; int
//        types and (above 0) int arrays of the type codes and their counts;
//        float arrays of 3, the lowest and the highest corner; when the
//        structure is not 0: int array of 9 ranges, int origin, int domain
//   "update result" (13): after the former time was made active again, on
//        the current case's channel; no reply.
#include "query/show_info.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "base/ccp.h"
#include "base/screen.h"
#include "client/cmd_play.h"
#include "client/command_dlog.h"
#include "client/conect.h"
#include "interact/tool_feedback.h"
#include "model/case_files.h"
#include "model/element_types.h"
#include "model/frames.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/solution_time.h"
#include "model/time_steps.h"
#include "model/variables.h"
#include "parts/part_apply.h"
#include "parts/part_record.h"
#include "query/query_cmdproc.h"
#include "variables/var_bkup.h"
#include "variables/var_table.h"
#include "variables/var_time.h"
#include "variables/variables_dlog.h"
#include "view/frames.h"

const Cmd_keyword_rec Cmds_qryinfo[] = {
    {"cursor", 3, 'f', 0, SHOWINFO_POINT, nullptr},
    {"node", 1, 'd', 0, SHOWINFO_NODE, nullptr},
    {"element", 1, 'd', 0, SHOWINFO_ELEMENT, nullptr},
    {"part", 1, 'd', 0, SHOWINFO_PART, nullptr},
    {"ijk", 3, 'f', 0, SHOWINFO_IJK, nullptr},
    {"point", 3, 'f', 0, SHOWINFO_POINT, nullptr},
    CMD_KEYWORD_END,
};

namespace {

const char Category[] = "show_info:";
const char Rule[] = "*****************";
const int Status_unstructured = -999;  // "node info": I, J, K asked of an unstructured part
const int Max_list = 1 << 20;          // longest id list a reply may carry
const int Max_vars = 10000;            // variables of one request

float Params[3] = {0, 0, 0};  // the last "show_info:" line's values
int Params_spare = 0;         // always 0

// ---- small helpers -----------------------------------------------------------------

void line(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void line(const char *fmt, ...) {
  char text[512];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(text, sizeof text, fmt, ap);
  va_end(ap);
  caddtxt(text);
}

// A stored value as an int, truncated toward zero; false when it is no
// number or lies beyond an int.
bool truncated(float v, int *out) {
  if (!std::isfinite(v) || v >= 2147483648.0f || v < -2147483648.0f) return false;
  *out = (int)v;
  return true;
}

int case_of(int part) {
  const Part_rec *p = part_by_number(part);
  return p && p->case_index >= 0 && p->case_index < MAX_CASES ? p->case_index : -1;
}

bool case_online(int c) { return c >= 0 && c < MAX_CASES && Online[c + 1] && Case_info[c].active; }

// The current case is the asked one for one exchange.
struct Case_keep {
  int kept;
  explicit Case_keep(int c) : kept(Case_num) { Case_num = c; }
  ~Case_keep() { Case_num = kept; }
};

// The query time made active for one exchange: the former time comes back
// (also after a failure) and "update result" goes to the current case.
struct Time_switch {
  float kept = 0;
  int flag = 0;  // 1 when the time was switched
  explicit Time_switch(float time) {
    if (time == Current_time) return;
    kept = Current_time;
    flag = 1;
    set_active_time(time);
  }
  ~Time_switch() {
    if (!flag) return;
    set_active_time(kept);
    if (case_online(Case_num)) ccsstr(Isockt[Case_num], "update result", 13);
  }
};

bool send_list(int ch, const std::vector<int> &v, bool always) {
  const int n = (int)v.size();
  return ccsint(ch, n) == 0 && ((n == 0 && !always) || ccsinn(ch, v.data(), n) == 0);
}

// An int array that must hold exactly n values (n <= bound).  A longer one
// is drained by the receive, so the channel stays in step.
bool recv_ints(int ch, int n, int bound, std::vector<int> *out) {
  const int room = n >= 0 && n <= bound ? n : bound;
  out->assign((size_t)room, 0);
  int got = 0;
  const bool ok = ccrinn(ch, 1, out->data(), room, &got) == 0 && n >= 0 && n <= bound && got == n;
  if (!ok) out->clear();
  return ok;
}

// An int array of at most bound values.
bool recv_upto(int ch, int bound, std::vector<int> *out) {
  out->assign((size_t)bound, 0);
  int got = 0;
  if (ccrinn(ch, 1, out->data(), bound, &got) != 0 || got < 0 || got > bound) {
    out->clear();
    return false;
  }
  out->resize((size_t)got);
  return true;
}

// A counted list: int count and, when above 0, an int array of that many.
bool recv_counted(int ch, std::vector<int> *out) {
  int n = 0;
  out->clear();
  if (ccrint(ch, 1, &n) != 0) return false;
  if (n <= 0) return n == 0;
  return recv_ints(ch, n, Max_list, out);
}

// The value arrays of nv variables.  Every array is read even after a bad
// one, so that the reply is consumed while the channel holds.
bool recv_values(int ch, int nv, std::vector<Showinfo_row> *rows) {
  rows->clear();
  if (nv <= 0) return true;
  std::vector<int> counts;
  bool ok = recv_ints(ch, nv, nv, &counts);
  if (ccbroken(ch)) return false;
  for (int k = 0; k < nv && !ccbroken(ch); k++) {
    Showinfo_row row;
    row.fill(0.0f);
    int got = 0;
    if (ccrfln(ch, 1, row.data(), SHOWINFO_ROW_VALUES, &got) != 0) {
      ok = false;
      continue;
    }
    if (ok && got != counts[(size_t)k]) ok = false;
    rows->push_back(row);
  }
  return ok && !ccbroken(ch);
}

// One exchange: the parts expanded, the query time active, the case of the
// first part current, the variables' ids turned into that case's server
// ids; exchange(channel, parts, server ids, time flag) sends the request
// and reads the reply.
int info_exchange(int nparts, const int *parts, float time, int nvars, const int *var_ids,
                  const std::function<bool(int, const std::vector<int> &, const std::vector<int> &,
                                           int)> &exchange) {
  std::vector<int> list((size_t)MAX_PART_NUMBER);
  int count = 0;
  if (nparts > 0 && parts) uncompress_part_list(nparts, &count, parts, list.data());
  list.resize((size_t)count);
  if (nvars < 0 || nvars > Max_vars) return -1;
  Time_switch when(time);
  int c = Case_num;
  if (!list.empty() && case_of(list[0]) >= 0) c = case_of(list[0]);
  Case_keep keep(c);
  if (!case_online(c)) return -1;
  std::vector<int> server_ids;
  for (int k = 0; k < nvars; k++) {
    const int row = variable_id_to_list(var_ids[k]);
    if (row < 0) return -1;
    server_ids.push_back(Variables[row].server_id[c]);
  }
  const int ch = Isockt[c];
  const bool ok = exchange(ch, list, server_ids, when.flag);
  ccrdone(ch);
  return ok ? 1 : -1;
}

}  // namespace

// ---- the requests ------------------------------------------------------------------

int show_info_point(int nparts, const int *parts, const float xyz[3], float time, int nvars,
                    const int *var_ids, Showinfo_reply_rec *out) {
  *out = Showinfo_reply_rec{};
  return info_exchange(nparts, parts, time, nvars, var_ids,
                       [&](int ch, const std::vector<int> &list, const std::vector<int> &vars, int flag) {
    out->node_labels = Node_labels[Case_num];
    out->element_labels = Element_labels[Case_num];
    int status = 0, skipped = 0;
    if (ccsstr(ch, "point info", 10) != 0 || ccsflt(ch, xyz[0]) != 0 || ccsflt(ch, xyz[1]) != 0 ||
        ccsflt(ch, xyz[2]) != 0 || !send_list(ch, list, false) || ccsint(ch, flag) != 0 ||
        ccsint(ch, 1) != 0 || !send_list(ch, vars, false) || ccrint(ch, 1, &status) != 0 || status == 0)
      return false;
    if (ccrint(ch, 1, &out->part) != 0 || ccrint(ch, 1, &out->structure) != 0) return false;
    if (out->element_labels && ccrint(ch, 1, &out->element) != 0) return false;
    if (ccrint(ch, 1, &skipped) != 0) return false;
    if (out->node_labels && ccrint(ch, 1, &out->closest_node) != 0) return false;
    return recv_values(ch, (int)vars.size(), &out->rows);
  });
}

int show_info_node(int nparts, const int *parts, const int *ids, float time, int mode, int nvars,
                   const int *var_ids, Showinfo_reply_rec *out) {
  *out = Showinfo_reply_rec{};
  const bool by_id = mode == 1;
  return info_exchange(nparts, parts, time, nvars, var_ids,
                       [&](int ch, const std::vector<int> &list, const std::vector<int> &vars, int flag) {
    out->node_labels = Node_labels[Case_num];
    out->element_labels = Element_labels[Case_num];
    bool sent = ccsstr(ch, "node info", 9) == 0 && ccsint(ch, by_id ? 1 : 0) == 0;
    sent = sent && (by_id ? ccsint(ch, ids[0]) == 0 : ccsinn(ch, ids, 3) == 0);
    int status = 0;
    if (!sent || !send_list(ch, list, true) || ccsint(ch, flag) != 0 || !send_list(ch, vars, false) ||
        ccrint(ch, 1, &status) != 0)
      return false;
    if (status == Status_unstructured) {
      caddtxt(" ");
      caddtxt("WARNING **************");
      caddtxt("Cannot do ijk query on Unstructured parts! ");
      if (ccrint(ch, 1, &status) != 0) return false;
    }
    if (status != 1) return false;
    for (float &v : out->xyz)
      if (ccrflt(ch, 1, &v) != 0) return false;
    if (ccrint(ch, 1, &out->part) != 0 || ccrint(ch, 1, &out->structure) != 0 ||
        ccrint(ch, 1, &out->ijk_flag) != 0)
      return false;
    bool ok = true;
    if (out->ijk_flag) ok = recv_upto(ch, 3, &out->ijk) && !out->ijk.empty();
    if (ccbroken(ch)) return false;
    if (out->element_labels) ok = recv_counted(ch, &out->elements) && ok;
    if (ccbroken(ch)) return false;
    return recv_values(ch, (int)vars.size(), &out->rows) && ok;
  });
}

int show_info_element(int nparts, const int *parts, int element, float time, int nvars,
                      const int *var_ids, Showinfo_reply_rec *out) {
  *out = Showinfo_reply_rec{};
  return info_exchange(nparts, parts, time, nvars, var_ids,
                       [&](int ch, const std::vector<int> &list, const std::vector<int> &vars, int flag) {
    out->node_labels = Node_labels[Case_num];
    out->element_labels = Element_labels[Case_num];
    if (ccsstr(ch, "element info", 12) != 0 || ccsint(ch, element) != 0 || !send_list(ch, list, false) ||
        ccsint(ch, flag) != 0 || !send_list(ch, vars, false) || ccrint(ch, 1, &out->type) != 0 ||
        out->type < 0)
      return false;
    if (ccrint(ch, 1, &out->part) != 0 || ccrint(ch, 1, &out->structure) != 0) return false;
    bool ok = element_type_name(out->type) != nullptr;
    if (out->node_labels) ok = recv_counted(ch, &out->nodes) && ok;
    int nnb = 0;
    if (ccbroken(ch) || ccrint(ch, 1, &nnb) != 0) return false;
    if (nnb > 0) {
      ok = recv_ints(ch, nnb, Max_list, &out->neighbour_types) && ok;
      if (ccbroken(ch)) return false;
      ok = recv_ints(ch, nnb, Max_list, &out->neighbours) && ok;
    } else if (nnb < 0) {
      ok = false;
    }
    if (ccbroken(ch)) return false;
    ok = recv_upto(ch, 6, &out->bounds) && ok;
    if (ccbroken(ch)) return false;
    for (int t : out->neighbour_types) ok = ok && element_type_name(t) != nullptr;
    return recv_values(ch, (int)vars.size(), &out->rows) && ok;
  });
}

int show_info_part(int part, float time, Showinfo_part_rec *out) {
  *out = Showinfo_part_rec{};
  if (part < 1 || part >= MAX_PART_NUMBER || partxid_check(part) < 0) return -1;
  const int c = case_of(part);
  Time_switch when(time);
  if (!case_online(c)) return -1;
  const int ch = Isockt[c];
  int status = 0, skipped = 0, ntypes = 0;
  bool ok = ccsstr(ch, "seekpart info", 13) == 0 && ccsint(ch, part) == 0 &&
            ccsint(ch, when.flag) == 0 && ccrint(ch, 1, &status) == 0 && status != 0 &&
            ccrint(ch, 1, &skipped) == 0 && ccrint(ch, 1, &out->structure) == 0 &&
            ccrint(ch, 1, &out->nodes) == 0 && ccrint(ch, 1, &ntypes) == 0;
  if (ok && ntypes > 0) {
    ok = recv_ints(ch, ntypes, ELEMENT_TYPES, &out->types);
    if (!ccbroken(ch)) ok = recv_ints(ch, ntypes, ELEMENT_TYPES, &out->counts) && ok;
    for (int t : out->types) ok = ok && element_type_name(t) != nullptr;
  } else if (ntypes < 0) {
    ok = false;
  }
  for (float *corner : {out->min, out->max}) {
    if (!ok && (status == 0 || ccbroken(ch))) break;
    int got = 0;
    ok = ccrfln(ch, 1, corner, 3, &got) == 0 && got == 3 && ok;
  }
  if (status != 0 && !ccbroken(ch) && out->structure != 0) {
    std::vector<int> r;
    ok = recv_ints(ch, 9, 9, &r) && ok;
    if (r.size() == 9) memcpy(out->ranges, r.data(), sizeof out->ranges);
    ok = !ccbroken(ch) && ccrint(ch, 1, &out->origin) == 0 && ccrint(ch, 1, &out->domain) == 0 && ok;
  }
  ccrdone(ch);
  return ok && !ccbroken(ch) ? 1 : -1;
}

// ---- the reports -------------------------------------------------------------------

void query_report_varvalues(int nscalars, int nvectors, const int *var_ids,
                            const std::vector<Showinfo_row> &rows) {
  const int n = nscalars + nvectors;
  for (int k = 0; k < n && (size_t)k < rows.size(); k++) {
    const int r = variable_id_to_list(var_ids[k]);
    if (r < 0) continue;
    const Variable_rec &v = Variables[r];
    const float *a = rows[(size_t)k].data();
    const bool undef = a[0] == Undefined;
    const char *form = v.complex_part == 2 ? "Argument" : "Modulus";
    if (v.type == 5) {
      line("Values for Variable %s are:", v.name);
      if (undef)
        line("%s=Undefined, Real=Undefined, Imag=Undefined.", form);
      else
        line("%s=%.5e, Real=%.5e, Imag=%.5e.", form, a[2], a[0], a[1]);
    } else if (v.type == 6) {
      line("Values for Variable %s are:", v.name);
      if (undef) {
        line("%s x=Undefined,y=Undefined,z=Undefined,mag=Undefined.", form);
        line("Real x=Undefined,y=Undefined,z=Undefined.");
        line("Imag x=Undefined,y=Undefined,z=Undefined.");
      } else {
        line("%s x=%.5e,y=%.5e,z=%.5e,mag=%.5e.", form, a[6], a[7], a[8], a[9]);
        line("Real x=%.5e,y=%.5e,z=%.5e.", a[0], a[1], a[2]);
        line("Imag x=%.5e,y=%.5e,z=%.5e.", a[3], a[4], a[5]);
      }
    } else if (k >= nscalars) {
      line("Values for Variable %s are:", v.name);
      if (undef)
        line("x=Undefined,y=Undefined,z=Undefined,mag=Undefined.");
      else
        line("x=%.5e,y=%.5e,z=%.5e,mag=%.5e.", a[0], a[1], a[2], a[3]);
    } else if (undef) {
      line("Value for Variable %s is Undefined.", v.name);
    } else {
      line("Value for Variable %s is %.5e.", v.name, a[0]);
    }
  }
}

void query_showinfo_params(float (&values)[3], int *spare, int mode) {
  if (mode == 1) {
    memcpy(Params, values, sizeof Params);
    Params_spare = 0;
  } else {
    memcpy(values, Params, sizeof Params);
    if (spare) *spare = Params_spare;
  }
}

namespace {

// The frame reports are written in: the one selected frame, else frame 0.
int report_frame() {
  std::vector<int> frames((size_t)MAX_FRAMES);
  int count = 0;
  current_selected_frames(&count, frames.data(), 0);
  return count == 1 ? frames[0] : 0;
}

void in_frame(int frame, const float in[3], float out[3]) {
  if (frame == 0) memcpy(out, in, 3 * sizeof(float));
  else change_systems(0, frame, in, out);
}

// The time the solution-time settings show.
float query_time() {
  int begstep = 0, endstep = 0;
  float begtime = 0, curstep = 0, curtime = 0, endtime = 0;
  soltime_timevals(0, 0, &begstep, &begtime, &curstep, &curtime, &endstep, &endtime);
  return curtime;
}

void report_open() {
  caddtxt(Rule);
  if (Case_cnt > 1) line("For Case '%s'", Case_info[Case_num].name);
}

void structure_line(int structure, int part) {
  static const char *const kinds[3] = {"unstructured", "structured", "iblanked structured"};
  if (structure >= 0 && structure <= 2) line("Found in %s part # %d.", kinds[structure], part);
}

// The variables of a query in request order, with the counts.
struct Var_list {
  std::vector<int> ids;  // variable ids: scalars (and complex scalars), then vectors
  int nscalars = 0;
  int nvectors = 0;
};

bool is_vector_type(int type) { return type == 1 || type == 6; }

// Orders table rows scalars first, then vectors, each in table order.
void take_rows(std::vector<int> rows, Var_list *out) {
  std::sort(rows.begin(), rows.end());
  for (int pass = 0; pass < 2; pass++)
    for (int r : rows)
      if (is_vector_type(Variables[r].type) == (pass == 1)) {
        out->ids.push_back(Variables[r].id);
        (pass == 0 ? out->nscalars : out->nvectors)++;
      }
}

// The variables of a query kind; false after the refusal's message.
bool choose_variables(int kind, int from_command, Var_list *out) {
  *out = Var_list{};
  // The dialogs and the lines of a file newer than 6.9 report every active
  // variable of the kind's location; a typed or driven line, or an older
  // file's, the variables the command lines selected.
  if (!from_command || (Cmd_play_level > 0 && Current_cmdfile_version > 6.9f)) {
    int location = 5;
    if (kind == SHOWINFO_ELEMENT) location = 1;
    else if (!from_command && kind != SHOWINFO_POINT) location = 4;
    std::vector<int> rows;
    for (int type_kind : {0, 1}) {
      int single = -1, count = 0, *array = nullptr;
      var_index_ofmatchinvartable(type_kind, location, &single, &array, &count);
      if (array) rows.insert(rows.end(), array, array + count);
      else if (single >= 0) rows.push_back(single);
      free(array);
    }
    take_rows(rows, out);
    return true;
  }
  const bool complex_ok = kind == SHOWINFO_IJK || kind == SHOWINFO_ELEMENT;
  std::vector<int> rows;
  for (int k = 0; k < Cmd_var_wrking_cnt && Cmd_var_wrking_extnumber; k++) {
    int r = -1;
    for (int i = 0; Variables && i < Var_avail_cnt && r < 0; i++)
      if (Variables[i].id == Cmd_var_wrking_extnumber[k] && Variables[i].active == 1) r = i;
    const int type = r >= 0 ? Variables[r].type : -99;
    const bool ok = type == 0 || type == 1 || (complex_ok && (type == 5 || type == 6));
    if (!ok) {
      const bool complex_listed = Var_avail_scl_complex + Var_avail_vct_complex >= 1;
      const char *prefix = kind == SHOWINFO_ELEMENT ? "showinfo: element - " : "showinfo: ";
      char text[160];
      snprintf(text, sizeof text, "%svariable has to be a %s.", prefix,
               complex_ok && complex_listed ? "scalar, vector, complex scalar, or complex vector"
                                            : "scalar or vector");
      disperr(text);
      return false;
    }
    if (std::find(rows.begin(), rows.end(), r) == rows.end()) rows.push_back(r);
  }
  take_rows(rows, out);
  return true;
}

// The parts of a query: the command-language selection, or the main part
// list's selection (empty when nothing is selected there).
std::vector<int> query_parts(int from_command) {
  std::vector<int> out;
  if (from_command) {
    for (int k = 0; k < Cmd_part_wrking_cnt && Cmd_part_wrking_extnumber; k++)
      out.push_back(Cmd_part_wrking_extnumber[k]);
    return out;
  }
  int count = 0, *internal = nullptr, *numbers = nullptr;
  if (part_selected_parts_windep &&
      part_selected_parts_windep(0, &count, &internal, &numbers) == 1 && numbers)
    out.assign(numbers, numbers + count);
  free(internal);
  free(numbers);
  return out;
}

void failed(int from_command, const char *text) {
  disperr(text);
  if (from_command) Command_proc_err = 1;
}

// What every point, node, IJK and element query shares before its request.
struct Query_setup {
  float time = 0;
  int frame = 0;
  std::vector<int> parts;
  Var_list vars;
};

bool setup(int kind, int from_command, const char *no_part, Query_setup *q) {
  if (Case_num < 0 || Case_num >= MAX_CASES || !Gexist[Case_num]) {
    failed(from_command, "Please read data in first.");
    return false;
  }
  q->time = query_time();
  q->frame = report_frame();
  q->parts = query_parts(from_command);
  if (!from_command && q->parts.empty()) {
    disperr(no_part);
    return false;
  }
  if (!choose_variables(kind, from_command, &q->vars)) {
    if (from_command) Command_proc_err = 1;
    return false;
  }
  return true;
}

// The dialogs' recording of a query: the part and variable selections,
// then the query's line.
void record_query(const Query_setup &q, const char *query_line) {
  if (Recrdr != 1) return;
  part_rec_selparts(CMD_CAT_PART, (int)q.parts.size(), q.parts.data(), 0);
  std::vector<int> rows;
  for (int id : q.vars.ids) rows.push_back(variable_id_to_list(id));
  var_rec_selvarnames((int)rows.size(), rows.data(), cmd_find_category(Category));
  cmdrec(query_line);
}

void values_or(const Query_setup &q, const Showinfo_reply_rec &r, const char *none) {
  if (q.vars.ids.empty())
    caddtxt(none);
  else
    query_report_varvalues(q.vars.nscalars, q.vars.nvectors, q.vars.ids.data(), r.rows);
}

// A whole-number field of a prompt, labelled label: 1 read, 0 when it is
// empty, -1 after its refusal naming the field and the text.
int field_int(const char *label, const char *text, int *out) {
  if (!text) return 0;
  while (*text == ' ') text++;
  if (!*text) return 0;
  double v = 0.0;
  if (!read_number_answer(label, text, whole_range(), &v)) return -1;
  *out = (int)v;
  return 1;
}

int run_request(const std::function<int()> &request) {
  set_working_cursor("**Working...**");
  const int r = request();
  unset_working_cursor();
  return r;
}

}  // namespace

// ---- the queries -------------------------------------------------------------------

void query_showpoint(int from_command) {
  Query_setup q;
  if (!setup(SHOWINFO_POINT, from_command, "Please select a part to query the point from.", &q)) return;
  float xyz[3];
  if (from_command) {
    memcpy(xyz, Params, sizeof xyz);
  } else {
    float line_pts[6], plane[9], coefficients[4];
    getfdbk(0, xyz, line_pts, plane, coefficients);
  }
  Showinfo_reply_rec r;
  if (run_request([&] {
        return show_info_point((int)q.parts.size(), q.parts.data(), xyz, q.time, (int)q.vars.ids.size(),
                               q.vars.ids.data(), &r);
      }) != 1) {
    failed(from_command, "The query of the point specified could not be completed.");
    return;
  }
  if (!from_command) {
    char text[160];
    snprintf(text, sizeof text, "%s %s %.5e %.5e %.5e", Category, "cursor", xyz[0], xyz[1], xyz[2]);
    record_query(q, text);
  }
  float at[3];
  in_frame(q.frame, xyz, at);
  report_open();
  line("Point (%.5e,%.5e,%.5e)(In Frame %d) Query Information.", at[0], at[1], at[2], q.frame);
  structure_line(r.structure, r.part);
  if (r.element_labels) line("Found in element # %d.", r.element);
  if (r.node_labels) line("Closest node # %d. (within the element)", r.closest_node);
  values_or(q, r, "No node based variables selected to show values at the point.");
  caddtxt(Rule);
}

void query_shownode(int from_command, const char *field) {
  Query_setup q;
  if (!setup(SHOWINFO_NODE, from_command, "Please select a part to query the node from.", &q)) return;
  int id = 0;
  if (from_command) {
    if (!truncated(Params[0], &id)) return failed(1, "The query of the node specified could not be completed.");
  } else if (field_int("Node ID", field, &id) != 1) {
    return;
  }
  Showinfo_reply_rec r;
  if (run_request([&] {
        return show_info_node((int)q.parts.size(), q.parts.data(), &id, q.time, 1,
                              (int)q.vars.ids.size(), q.vars.ids.data(), &r);
      }) != 1) {
    failed(from_command, "The query of the node specified could not be completed.");
    return;
  }
  if (!from_command) {
    char text[80];
    snprintf(text, sizeof text, "%s %s %d", Category, "node", id);
    record_query(q, text);
  }
  float at[3];
  in_frame(q.frame, r.xyz, at);
  report_open();
  line("Node %d Query Information.", id);
  line("Coordinates (In Frame %d) are: (%.5e,%.5e,%.5e)", q.frame, at[0], at[1], at[2]);
  if (r.ijk_flag && r.ijk.size() == 3) line("IJK of this node:  %d %d %d.", r.ijk[0], r.ijk[1], r.ijk[2]);
  structure_line(r.structure, r.part);
  if (r.element_labels)
    for (int e : r.elements) line("Found in element # %d.", e);
  values_or(q, r, "No node based variables selected to show values at the node.");
  caddtxt(Rule);
}

void query_showijk(int from_command, const char *const fields[3]) {
  Query_setup q;
  if (!setup(SHOWINFO_IJK, from_command, "Please select a part to query from.", &q)) return;
  int ijk[3] = {0, 0, 0};
  for (int a = 0; a < 3; a++) {
    if (from_command) {
      if (!truncated(Params[a], &ijk[a]))
        return failed(1, "The query of the IJK values specified could not be completed.");
    } else if (const int got = fields ? field_int(a == 0 ? "I" : a == 1 ? "J" : "K", fields[a], &ijk[a]) : 0;
               got != 1) {
      if (got == 0) disperr("One of the IJK values was not entered.");
      return;
    }
  }
  Showinfo_reply_rec r;
  if (run_request([&] {
        return show_info_node((int)q.parts.size(), q.parts.data(), ijk, q.time, 4,
                              (int)q.vars.ids.size(), q.vars.ids.data(), &r);
      }) != 1) {
    failed(from_command, "The query of the IJK values specified could not be completed.");
    return;
  }
  if (!from_command) {
    char text[100];
    snprintf(text, sizeof text, "%s %s %d %d %d", Category, "ijk", ijk[0], ijk[1], ijk[2]);
    record_query(q, text);
  }
  float at[3];
  in_frame(q.frame, r.xyz, at);
  report_open();
  line("IJK %d %d %d Query Information.", ijk[0], ijk[1], ijk[2]);
  if (r.ijk_flag && !r.ijk.empty()) line("Node id is: %d.", r.ijk[0]);
  structure_line(r.structure, r.part);
  line("Coordinates (In Frame %d) are: (%.5e,%.5e,%.5e)", q.frame, at[0], at[1], at[2]);
  values_or(q, r, "No variables selected to show values at the IJK location.");
  caddtxt(Rule);
}

void query_showelem(int from_command, const char *field) {
  Query_setup q;
  if (!setup(SHOWINFO_ELEMENT, from_command, "Please select a part to query the element from.", &q))
    return;
  int id = 0;
  if (from_command) {
    if (!truncated(Params[0], &id))
      return failed(1, "The query of the element specified could not be completed.");
  } else if (field_int("Element ID", field, &id) != 1) {
    return;
  }
  Showinfo_reply_rec r;
  if (run_request([&] {
        return show_info_element((int)q.parts.size(), q.parts.data(), id, q.time,
                                 (int)q.vars.ids.size(), q.vars.ids.data(), &r);
      }) != 1) {
    failed(from_command, "The query of the element specified could not be completed.");
    return;
  }
  if (!from_command) {
    char text[80];
    snprintf(text, sizeof text, "%s %s %d", Category, "element", id);
    record_query(q, text);
  }
  report_open();
  line("Element %d Query Information.", id);
  structure_line(r.structure, r.part);
  line("Type of element is %s", element_type_name(r.type));
  if ((r.structure == 1 || r.structure == 2) && r.bounds.size() == 6) {
    caddtxt("Element ijk bounds:");
    line("   I: %d-%d", r.bounds[0], r.bounds[1]);
    line("   J: %d-%d", r.bounds[2], r.bounds[3]);
    line("   K: %d-%d", r.bounds[4], r.bounds[5]);
  }
  // Without node ids the server sends no count: the type's own count shows.
  line("Number of nodes is %d", r.node_labels ? (int)r.nodes.size() : Element_type_nodes[r.type]);
  if (r.node_labels) {
    std::string text = "Node IDs are: ";
    bool pending = false;
    for (int n : r.nodes) {
      char id_text[16];
      snprintf(id_text, sizeof id_text, " %d ", n);
      text += id_text;
      pending = true;
      if (text.size() >= 71) {
        caddtxt(text.c_str());
        text.assign(14, ' ');
        pending = false;
      }
    }
    if (pending) caddtxt(text.c_str());
  }
  if (r.type > 1 && !r.neighbours.empty()) {
    caddtxt("Neighboring Element Information is: ");
    for (size_t k = 0; k < r.neighbours.size(); k++)
      line("Element neighbor %d is of type %s", r.neighbours[k], element_type_name(r.neighbour_types[k]));
  }
  values_or(q, r, "No element based variables selected to show values at the element.");
  caddtxt(Rule);
}

void query_showpart(int from_command) {
  if (Case_num < 0 || Case_num >= MAX_CASES || !Gexist[Case_num]) {
    failed(from_command, "Please read data in first.");
    return;
  }
  const float time = query_time();
  const int frame = report_frame();
  int part = 0;
  if (from_command) {
    if (!truncated(Params[0], &part))
      return failed(1, "The query of the part specified could not be completed.");
  } else {
    const std::vector<int> parts = query_parts(0);
    if (parts.empty()) return disperr("Please select a part to query.");
    if (parts.size() > 1) return disperr("Query-Show Information: Please select only 1 part.");
    part = parts[0];
  }
  if (is_part_a_group(part) == 1) return failed(from_command, "Grouped parts cannot be queried.");
  Showinfo_part_rec r;
  if (run_request([&] { return show_info_part(part, time, &r); }) != 1) {
    failed(from_command, "The query of the part specified could not be completed.");
    return;
  }
  if (!from_command && Recrdr == 1) {
    char text[80];
    snprintf(text, sizeof text, "%s %s %d", Category, "part", part);
    cmdrec(text);
  }
  caddtxt(Rule);
  line("Part %d Query Information.", part);
  if (r.structure == 0) {
    caddtxt("Unstructured part.");
  } else if (r.structure == 1 || r.structure == 2) {
    caddtxt(r.structure == 1 ? "Structured part." : "Iblanked structured part.");
    if (r.origin < 0) line("Created from file block (or zone) # %d.", -r.origin);
    else line("Created in parent part # %d.", r.origin);
    const char *gap = r.structure == 1 ? "  " : " ";
    const char axes[3] = {'I', 'J', 'K'};
    for (int a = 0; a < 3; a++)
      line("%c range: %d %d,%sstep by: %d.", axes[a], r.ranges[3 * a], r.ranges[3 * a + 1], gap,
           r.ranges[3 * a + 2]);
    if (r.structure == 2)
      caddtxt(r.domain == 1 ? "Iblanked domain selected: Inside"
                            : "Iblanked domain selected: Outside (or Blanked Out)");
  }
  line("Number of nodes %d", r.nodes);
  float lo[3], hi[3];
  in_frame(frame, r.min, lo);
  in_frame(frame, r.max, hi);
  line("Minimum coordinate(In Frame %d) is (%.5e,%.5e,%.5e)", frame, lo[0], lo[1], lo[2]);
  line("Maximum coordinate(In Frame %d) is (%.5e,%.5e,%.5e)", frame, hi[0], hi[1], hi[2]);
  caddtxt("Element Information is: ");
  for (size_t k = 0; k < r.types.size(); k++)
    line("Element type: %s, count = %d.", element_type_name(r.types[k]), r.counts[k]);
  caddtxt(Rule);
}

// ---- the category ------------------------------------------------------------------

int query_info_cmdproc(const char *, const char *, const char *, const char *params, int cat_index,
                       int kw_row, int cmd_id, const int *, int) {
  if (kw_row == CMD_NOT_FOUND) {
    disperr("show_info: The command does not exist.");
    Command_proc_err = 1;
    return -1;
  }
  float values[3] = {0, 0, 0};
  if (cmd_process_params(cat_index, kw_row, params ? params : "", values) < 0) {
    disperr("show_info: Incorrect command parameter parameter.");
    Command_proc_err = 1;
    return -1;
  }
  query_showinfo_params(values, nullptr, 1);
  Command_proc_err = 0;
  switch (cmd_id) {
    case SHOWINFO_POINT: query_showpoint(1); break;
    case SHOWINFO_NODE: query_shownode(1); break;
    case SHOWINFO_ELEMENT: query_showelem(1); break;
    case SHOWINFO_PART: query_showpart(1); break;
    case SHOWINFO_IJK: query_showijk(1); break;
    default: break;
  }
  return Command_proc_err ? -1 : 1;
}

void query_info_ref(int cat_index) {
  if (cat_index >= 0 && cat_index < CMD_NCATEGORIES) Cmds_cat[cat_index].refresh_needed = 0;
}
