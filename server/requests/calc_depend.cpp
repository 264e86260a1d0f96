// The dependency requests: what the calculator's variables and the derived
// parts were made from, and their re-making after a part or a variable they
// were made from changed. The records are those of the case's
// computed-results registry (Srv_calc, model/computed.h), owned here: it
// starts again empty when the server reads another dataset.
//
// Ids are server variable ids, or part numbers where the kind is -3. Kinds:
// -3 part, 0 scalar, 1 vector, 4 tensor, 5 complex scalar, 6 complex
// vector, -1 constant. Lists hold at most 5900 entries (900 in the answer
// to "var depend list"); a longer list is read whole and answered as
// empty, so the link stays in step.
//
//   "part var depend"        <- int n, int array of n part numbers
//                            -> int mode (2 when something depends on the
//                               parts, else 0), int count; when not 0: int
//                               array of ids, int array of kinds: the
//                               items made from the parts, directly or
//                               through others, the parts themselves left
//                               out
//   "var depend info"        <- int n, int array ids, int array kinds
//                            -> int count; when not 0: int array ids, int
//                               array kinds: the items given, then what is
//                               made from them, each after what it is made
//                               from
//   "execute dependency list" <- int n, int array ids, int array kinds; no
//                               reply. Derived parts are made again and
//                               computed variables computed again at the
//                               current step (their values at other steps
//                               are made again when those steps are made
//                               present), each after what it is made from
//   "check nvc exists"       <- int variable id, int type
//                            -> int 1 when the variable was computed again
//                               since it was last asked about (or made),
//                               else 0; int part count; when not 0: int
//                               array of the parts it is computed on
//   "var depend list"        <- int n, int array ids, int array kinds
//                               (complex variables as 0 and 1)
//                            -> int count, int array ids, int array kinds
//                               (sent whatever the count): the items made
//                               from the variables given, which go with
//                               them when they are deleted
#include <algorithm>
#include <string>
#include <vector>

#include "base/ccp.h"
#include "model/computed.h"
#include "requests/requests.h"
#include "server.h"

namespace {

const int LIST_MAX = 5900;         // entries of a dependency list
const int DELETE_ANSWER_MAX = 900;  // entries of an answer to "var depend list"

Ds_calc_registry Calc;     // the registry of Srv_case
std::string Calc_source;   // the dataset it belongs to
int Calc_vars = 0;         // variables the case had when the registry was last seen

// A dependency list as the client sends it: int n, ids, kinds (*count
// gets n). False when
// the link failed; *ok false when the list was refused (too long, arrays
// of other lengths), with the request read whole.
bool recv_list(int ch, bool with_kinds, int *count, std::vector<Ds_dep_item> *items, bool *ok) {
  if (ccrint(ch, 1, count) != 0) return false;
  const int n = *count;
  std::vector<int> ids(LIST_MAX), kinds(LIST_MAX);
  int got_ids = 0, got_kinds = 0;
  if (ccrinn_keep(ch, 1, ids.data(), LIST_MAX, &got_ids) != 0) return false;
  if (with_kinds && ccrinn_keep(ch, 1, kinds.data(), LIST_MAX, &got_kinds) != 0) return false;
  *ok = n >= 0 && n <= LIST_MAX && got_ids == n && (!with_kinds || got_kinds == n);
  items->clear();
  if (!*ok) return true;
  for (int k = 0; k < n; k++) items->push_back({ids[k], with_kinds ? kinds[k] : DS_DEP_PART});
  return true;
}

// Variable entries are taken by their id (the kind the client gives may
// code a complex variable as 0 or 1); ids the case does not have go.
std::vector<Ds_dep_item> known(const std::vector<Ds_dep_item> &items) {
  std::vector<Ds_dep_item> out;
  for (const Ds_dep_item &i : items) {
    if (i.kind == DS_DEP_PART) {
      out.push_back(i);
      continue;
    }
    if (i.id < 0 || (size_t)i.id >= Srv_case.vars.size() || srv_calc_deleted(i.id)) continue;
    out.push_back({i.id, ds_dep_kind_of(Srv_case.vars[i.id].kind)});
  }
  return out;
}

int send_items(int ch, const std::vector<Ds_dep_item> &items, bool always_arrays) {
  const int n = (int)items.size();
  if (ccsint(ch, n) != 0) return -1;
  if (n == 0 && !always_arrays) return 0;
  std::vector<int> ids(n), kinds(n);
  for (int k = 0; k < n; k++) {
    ids[k] = items[k].id;
    kinds[k] = items[k].kind;
  }
  return ccsinn(ch, ids.data(), n) == 0 && ccsinn(ch, kinds.data(), n) == 0 ? 0 : -1;
}

std::string describe(const std::vector<Ds_dep_item> &items) {
  std::string s;
  for (const Ds_dep_item &i : items)
    s += (i.kind == DS_DEP_PART ? " part " : " var ") + std::to_string(i.id);
  return s.empty() ? " none" : s;
}

// The requests that answer a list with what depends on it: the list (of
// parts, or of items with their kinds), then [int mode], the items found
// (the given ones left out for part lists and deletions), at most cap.
int answer_list(int ch, const char *what, bool with_kinds, size_t cap, bool with_mode,
                bool always_arrays) {
  int n = 0;
  std::vector<Ds_dep_item> items;
  bool ok = false;
  if (!recv_list(ch, with_kinds, &n, &items, &ok)) return -1;
  const bool info = with_kinds && !always_arrays;  // "var depend info" keeps the given items
  std::vector<Ds_dep_item> found;
  if (ok) found = ds_calc_dependents(Srv_case, *srv_calc(), with_kinds ? known(items) : items, !info);
  if (found.size() > cap) found.resize(cap);
  srv_log("%s %d%s ->%s", what, n, ok ? "" : " (refused)", describe(found).c_str());
  if (with_mode && ccsint(ch, found.empty() ? 0 : 2) != 0) return -1;
  return send_items(ch, found, always_arrays);
}

bool Running = false;  // the registry is making values: steps it loads meanwhile add nothing

}  // namespace

Ds_calc_registry *srv_calc() {
  if (Calc_source != Srv_case.source || (int)Srv_case.vars.size() < Calc_vars) {
    Calc = Ds_calc_registry();
    Calc_source = Srv_case.source;
  }
  Calc_vars = (int)Srv_case.vars.size();
  if (!Calc.part_of) Calc.part_of = held_part;
  return &Calc;
}

bool srv_calc_free_row(int id, std::string *err) {
  // The rows offered for complex variables came before any computed one
  // when the calculator first ran: they take their places first, not the
  // places of computed rows made later.
  srv_offer_complex_parts();
  if (id < (int)Srv_case.vars.size()) {
    *err = "a computed variable at row " + std::to_string(id) + ", which the case holds already";
    return false;
  }
  while ((int)Srv_case.vars.size() < id) {
    Ds_var_rec gone;
    gone.computed = 1;
    gone.from_files = false;
    Srv_case.vars.push_back(std::move(gone));
    srv_calc()->deleted.insert((int)Srv_case.vars.size() - 1);
  }
  return true;
}

bool srv_calc_delete(int var) { return ds_calc_delete(&Srv_case, srv_calc(), var); }

bool srv_calc_deleted(int var) { return ds_calc_is_deleted(*srv_calc(), var); }

void srv_calc_step_dropped(int step) { ds_calc_step_dropped(Srv_case, srv_calc(), step); }

void srv_calc_at_step(int step) {
  if (Running) return;
  Ds_calc_registry *r = srv_calc();
  if (r->vars.empty()) return;
  Running = true;
  std::string err;
  if (ds_calc_at_step(&Srv_case, r, step, &err) < 0) srv_log("computed at step %d: %s", step, err.c_str());
  Running = false;
}

int srv_calc_define(const std::string &name, Ds_var_kind kind, Ds_var_where where, int repl,
                    Ds_calc_rec def, std::string *err) {
  Ds_calc_registry *r = srv_calc();
  const bool was = Running;
  Running = true;
  int id = ds_calc_define(&Srv_case, r, name, kind, where, repl, std::move(def),
                          srv_current_step(), err);
  Running = was;
  srv_calc();  // the registry has seen the new row
  return id;
}

void srv_calc_register_part(int part, std::vector<int> from_parts, std::vector<int> from_vars,
                            std::function<int(int step, std::string *err)> remake) {
  ds_calc_register_part(srv_calc(), part, std::move(from_parts), std::move(from_vars),
                        std::move(remake));
}

void srv_calc_forget_part(int part) { ds_calc_forget_part(srv_calc(), part); }

void srv_calc_remake_parts(const std::vector<int> &parts, int step) {
  if (parts.empty() || Running) return;
  std::vector<Ds_dep_item> items;
  for (int p : parts) items.push_back({p, DS_DEP_PART});
  items = ds_calc_dependents(Srv_case, *srv_calc(), items, false);
  std::string err;
  Running = true;
  const int status = ds_calc_execute(&Srv_case, srv_calc(), items, step, &err);
  Running = false;
  srv_log("made again at step %d%s -> %s", step, describe(items).c_str(),
          status == 0 ? "done" : err.c_str());
}

int srv_part_var_depend(int ch) {
  return answer_list(ch, "part var depend", false, LIST_MAX, true, false);
}

int srv_var_depend_info(int ch) {
  return answer_list(ch, "var depend info", true, LIST_MAX, false, false);
}

int srv_execute_dependency_list(int ch) {
  int n = 0;
  std::vector<Ds_dep_item> items;
  bool ok = false;
  if (!recv_list(ch, true, &n, &items, &ok)) return -1;
  if (!ok) {
    srv_log("execute dependency list %d -> refused", n);
    return 0;
  }
  items = known(items);
  std::string err;
  Running = true;
  int status = Srv_case.times.empty()
                   ? 0
                   : ds_calc_execute(&Srv_case, srv_calc(), items, srv_current_step(), &err);
  Running = false;
  srv_log("execute dependency list%s -> %s", describe(items).c_str(),
          status == 0 ? "done" : err.c_str());
  return 0;
}

int srv_check_nvc_exists(int ch) {
  int id = -1, type = 0;
  if (ccrint(ch, 1, &id) != 0 || ccrint(ch, 1, &type) != 0) return -1;
  Ds_calc_registry *r = srv_calc();
  const Ds_calc_rec *rec = ds_calc_find(*r, id);
  int changed = rec && r->changed.count(id) ? 1 : 0;
  r->changed.erase(id);
  std::vector<int> parts;
  if (rec)
    for (int p : rec->parts)
      if (held_part(p)) parts.push_back(p);
  srv_log("check nvc exists %d type %d -> changed %d, %zu parts", id, type, changed, parts.size());
  if (ccsint(ch, changed) != 0 || ccsint(ch, (int)parts.size()) != 0) return -1;
  return parts.empty() ? 0 : ccsinn(ch, parts.data(), (int)parts.size()) == 0 ? 0 : -1;
}

int srv_var_depend_list(int ch) {
  return answer_list(ch, "var depend list", true, DELETE_ANSWER_MAX, false, true);
}
