// The dependency list (see var_dependency.h).  Owns Dependency_list, its
// backup copy (which keeps the list of a part deletion across the
// deletions' own dependency processing) and Var_ui_update_needed.  Every
// request is synchronous on the case's channel; an answer longer than the
// list is read whole and dropped so that the channel stays in step.
#include "variables/var_dependency.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/ccp.h"
#include "base/screen.h"
#include "client/conect.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/variables.h"
#include "palette/annotate.h"
#include "palette/function.h"
#include "parts/part_rebuild.h"
#include "render/display.h"
#include "variables/var_bkup.h"
#include "variables/var_gather.h"
#include "variables/var_genfunc.h"
#include "variables/variables_dlog.h"

// 1 << 20 is 1048576, so read_items never allocates more than two arrays of that many ints,
// however large a count a server announces.
#define DEPEND_READ_MAX (1 << 20)  // entries one answer may bring; the list keeps DEPEND_MAX

// Holds the state of one cycle. check_var_part_dependency or set_dependency_to_variables fills it,
// update_var_part_dependency replaces it with what the servers derive from it, and
// execute_and_update_dependency sends it out and rebuilds from it. Variable ids in it are the
// client's; case_share turns them into a case's server ids on the way out and read_items turns
// answers back.
static Dependency_list_rec Dependency_list;
static Dependency_list_rec Dependency_list_backup;
// Raised by rebuild_dependents and cleared by the read in i_need_to_update_variable_ui, so several
// rebuilds between two reads count as one.
static int Var_ui_update_needed = 0;
Var_dependency_calls_rec Var_dependency_calls = {nullptr};

const Dependency_list_rec &dependency_list() { return Dependency_list; }

static bool is_variable_kind(int kind) {
  return kind == 0 || kind == 1 || kind == 4 || kind == 5 || kind == 6 || kind == -1;
}

// The client id of the variable whose server id on case c is server_id, or
// -1 when no row has it.
static int client_id(int c, int server_id) {
  for (int r = 0; Variables && r < Var_avail_cnt; r++)
    if (Variables[r].server_id[c] == server_id) return Variables[r].id;
  return -1;
}

// The row of client variable id without the lookup's message, or -1.
static int row_of(int id) {
  for (int r = 0; Variables && r < Var_avail_cnt; r++)
    if (Variables[r].id == id) return r;
  return -1;
}

// The kind is compared as well as the id because part 3 and variable 3 are different entries and
// may both be listed.
static bool holds(const Dependency_list_rec &l, int id, int kind) {
  for (int i = 0; i < l.count; i++)
    if (l.ids[i] == id && l.kinds[i] == kind) return true;
  return false;
}

// Keeps appended entries free of repeats and within the array bounds: a pair already present, or
// one arriving when DEPEND_MAX are held, is dropped silently. This is also what merges the answers
// of several cases, since two servers may name the same variable.
static void append(Dependency_list_rec &l, int id, int kind) {
  if (l.count < DEPEND_MAX && !holds(l, id, kind)) {
    l.ids[l.count] = id;
    l.kinds[l.count] = kind;
    l.count++;
  }
}

static bool case_in_use(int c) { return Case_info[c].active && !ccbroken(Isockt[c]); }

// The range test comes before the lookup, so a caller may pass a number straight from a list;
// anything outside 1 to MAX_PART_NUMBER - 1 is simply not on the case.
static bool part_on_case(int number, int c) {
  Part_rec *p = number > 0 && number < MAX_PART_NUMBER ? part_by_number(number) : nullptr;
  return p && p->case_index == c;
}

// Reads an answer of ids and kinds (count read by the caller) into out,
// translating variables from case c's server ids; 0, or -1 when the
// exchange failed.  Entries past DEPEND_MAX are read and dropped.
static int read_items(int ch, int c, int count, Dependency_list_rec &out) {
  if (count <= 0) return 0;
  // Room for what the server announced, bounded: a longer array is drained
  // by the receive, and the kinds are read all the same.
  const int room = count < DEPEND_READ_MAX ? count : DEPEND_READ_MAX;
  std::vector<int> ids(room), kinds(room);
  int nid = 0, nkind = 0;
  const int rid = ccrinn(ch, 1, ids.data(), room, &nid);
  const int rkind = ccrinn(ch, 1, kinds.data(), room, &nkind);
  if (rid != 0 || rkind != 0) return -1;
  // Ids and kinds are paired by position, so the shorter array sets the limit: with 5 ids and 4
  // kinds the fifth id is ignored.
  for (int i = 0; i < nid && i < nkind; i++) {
    int id = ids[i], kind = kinds[i];
    // Variable ids differ between client and server and must be translated before they enter the
    // list; part numbers are the same on both sides and pass unchanged.
    if (is_variable_kind(kind)) {
      id = client_id(c, id);
      if (id < 0) continue;  // a variable the table does not hold
    } else if (kind != DEPEND_PART) {
      continue;
    }
    append(out, id, kind);
  }
  return 0;
}

// Expands groups into their members.
static std::vector<int> expanded(int count, const int *parts) {
  std::vector<int> out;
  if (count <= 0 || !parts) return out;
  std::vector<int> in(parts, parts + count);
  // The output is sized for the expanded members first, then cut to the number n actually written.
  // The input is a copy, so the caller's array stays as it was.
  out.resize(uncompressed_size(count, parts));
  int n = 0;
  uncompress_part_list(count, &n, in.data(), out.data());
  out.resize(n);
  return out;
}

int check_var_part_dependency(int count, const int *parts) {
  std::vector<int> list = expanded(count, parts);
  // The value returned here is the count of the old list, so a nonzero result does not prove that
  // the given parts have dependants.
  if (list.empty()) return Dependency_list.count;
  Dependency_list.mode = 0;
  Dependency_list.count = 0;
  for (int c = 0; c < MAX_CASES; c++) {
    if (!case_in_use(c)) continue;
    std::vector<int> mine;
    for (int n : list)
      if (part_on_case(n, c)) mine.push_back(n);
    if (mine.empty()) continue;
    const int ch = Isockt[c];
    int mode = 0, items = 0;
    // The order of sends and receives is the protocol. The chain stops at the first failed step
    // and the loop goes on with the next case, keeping what earlier cases reported.
    if (ccsstr(ch, "part var depend", 0) != 0 || ccsint(ch, (int)mine.size()) != 0 ||
        ccsinn(ch, mine.data(), (int)mine.size()) != 0 || ccrint(ch, 1, &mode) != 0 ||
        ccrint(ch, 1, &items) != 0)
      continue;
    // A zero from one case must not undo another's answer: modes 2 and then 0 leave 2, while a
    // later nonzero mode replaces an earlier one.
    if (mode != 0) Dependency_list.mode = mode;
    read_items(ch, c, items, Dependency_list);
  }
  return Dependency_list.count;
}

// Adds to the entries already there, unlike the set functions. The mode is forced to 2 even if the
// servers reported 0, because update_var_part_dependency returns at once on mode 0.
void add_part_to_dependency_list(int n) {
  for (int member : expanded(1, &n)) append(Dependency_list, member, DEPEND_PART);
  Dependency_list.mode = 2;
}

void set_dependency_to_variable(int kind, int id) { set_dependency_to_variables(1, &id, &kind); }

// Earlier entries are discarded. Of 6000 given variables the first 5900 are kept, and a count of 0
// leaves an empty list.
void set_dependency_to_variables(int count, const int *ids, const int *kinds) {
  Dependency_list.mode = 2;
  Dependency_list.count = 0;
  for (int k = 0; k < count && k < DEPEND_MAX; k++) {
    Dependency_list.ids[k] = ids[k];
    Dependency_list.kinds[k] = kinds[k];
    Dependency_list.count++;
  }
}

// The share of the list for case c, in the servers' ids; executing marks
// the variables' histograms stale.  *variables set when a variable is in it.
static void case_share(int c, bool executing, std::vector<int> *ids, std::vector<int> *kinds,
                       bool *variables) {
  const Dependency_list_rec &l = Dependency_list;
  for (int i = 0; i < l.count; i++) {
    const int kind = l.kinds[i];
    // Asking for dependants sends variables of kinds 0, 1, 4 and -1; executing sends kinds 5 and 6
    // as well.
    const bool variable = executing ? is_variable_kind(kind)
                                    : (kind == 0 || kind == 1 || kind == 4 || kind == -1);
    if (variable) {
      int r = row_of(l.ids[i]);
      // A server id of -1 means that this case does not hold the variable, so shares of the same
      // list can differ from case to case.
      if (r < 0 || Variables[r].server_id[c] == -1) continue;
      ids->push_back(Variables[r].server_id[c]);
      kinds->push_back(kind);
      if (executing) Variables[r].static_step = -1.0f;
      if (variables) *variables = true;
    } else if (kind == DEPEND_PART) {
      if (!part_on_case(l.ids[i], c)) continue;
      ids->push_back(l.ids[i]);
      kinds->push_back(kind);
    } else {
      printf("dependency has unknown type...\n");
    }
  }
}

void update_var_part_dependency() {
  if (Dependency_list.mode == 0 || Dependency_list.count == 0) return;
  // The answers need a record of their own because case_share still reads Dependency_list for the
  // cases that follow. Static storage keeps its two arrays of 5900 ints, about 47 KB with 4-byte
  // ints, off the stack.
  static Dependency_list_rec result;
  result.mode = Dependency_list.mode;
  result.count = 0;
  for (int c = 0; c < MAX_CASES; c++) {
    if (!case_in_use(c)) continue;
    std::vector<int> ids, kinds;
    case_share(c, false, &ids, &kinds, nullptr);
    if (ids.empty()) continue;
    const int ch = Isockt[c];
    int items = 0;
    if (ccsstr(ch, "var depend info", 0) != 0 || ccsint(ch, (int)ids.size()) != 0 ||
        ccsinn(ch, ids.data(), (int)ids.size()) != 0 ||
        ccsinn(ch, kinds.data(), (int)kinds.size()) != 0 || ccrint(ch, 1, &items) != 0)
      continue;
    read_items(ch, c, items, result);
  }
  // With nothing reported the list stays as it was, so a following execute_and_update_dependency
  // still works on the original items.
  if (result.count == 0) return;
  Dependency_list.count = result.count;
  memcpy(Dependency_list.ids, result.ids, sizeof(int) * result.count);
  memcpy(Dependency_list.kinds, result.kinds, sizeof(int) * result.count);
}

// A developed surface made from a quadric clip takes the clip's origin and
// axis, and a seam perpendicular to the axis.  false when no seam can be
// made.
static bool developed_from_quadric(Part_rec *p) {
  // Parts that need no seam work count as success, because false makes rebuild_dependents stop.
  if (p->type != PART_DEVELOPED || p->children_count < 1 || !p->children) return true;
  Part_rec *clip = part_by_number(p->children[0]);
  if (!clip || clip->type != PART_CLIP || !clip->attributes || !p->attributes) return true;
  int tool = (int)clip->attributes[SLOT_CLIP_TOOL];
  if (tool < CLIP_TOOL_CYLINDER || tool > CLIP_TOOL_REVOLUTION) return true;
  float *a = p->attributes;
  // Copies the slots from SLOT_TOOL_P1 up to but not including SLOT_TOOL_P3, so origin and axis
  // come from the clip while the seam stays the surface's own.
  for (int s = SLOT_TOOL_P1; s < SLOT_TOOL_P3; s++) a[s] = clip->attributes[s];
  // A zero vector is left at zero instead of being divided by its length; the zero tests below
  // depend on that.
  auto normalise = [](float *v) {
    float len = sqrtf(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (len > 0.0f)
      for (int i = 0; i < 3; i++) v[i] /= len;
  };
  float *axis = a + SLOT_TOOL_P2, *seam = a + SLOT_TOOL_P3;
  normalise(axis);
  normalise(seam);
  auto is_zero = [](const float *v) {
    return fabsf(v[0]) < Machine_Eps && fabsf(v[1]) < Machine_Eps && fabsf(v[2]) < Machine_Eps;
  };
  if (is_zero(seam)) {
    // Each candidate has a zero dot product with the axis, and the first nonzero one is taken. For
    // axis (0, 0, 1) the first is (0, 0, 0) and the second (1, 0, 0), which becomes the seam.
    const float tries[3][3] = {{axis[1], -axis[0], 0.0f},
                               {axis[2], 0.0f, -axis[0]},
                               {0.0f, axis[2], -axis[1]}};
    for (const auto &t : tries) {
      memcpy(seam, t, sizeof t);
      if (!is_zero(seam)) break;
    }
    normalise(seam);
  } else if (fabsf(axis[0] * seam[0] + axis[1] * seam[1] + axis[2] * seam[2]) > Machine_Eps) {
    // Removes the seam's component along the axis by computing axis x (seam x axis). With axis (0,
    // 0, 1) and seam (0.6, 0, 0.8), s is (0, -0.6, 0) and r is (0.6, 0, 0), normalised to (1, 0,
    // 0).
    float s[3] = {seam[1] * axis[2] - seam[2] * axis[1], seam[2] * axis[0] - seam[0] * axis[2],
                  seam[0] * axis[1] - seam[1] * axis[0]};
    float r[3] = {axis[1] * s[2] - axis[2] * s[1], axis[2] * s[0] - axis[0] * s[2],
                  axis[0] * s[1] - axis[1] * s[0]};
    memcpy(seam, r, sizeof r);
    normalise(seam);
  }
  // Reached with zero when the axis itself is zero, or when the seam lay exactly along the axis
  // and the cross products cancelled.
  if (seam[0] == 0.0f && seam[1] == 0.0f && seam[2] == 0.0f) {
    printf("\nERROR: Zero Seam Vector !!!\n\n");
    return false;
  }
  return true;
}

static void rebuild_dependents() {
  const Dependency_list_rec &l = Dependency_list;
  bool values = false;
  for (int i = 0; i < l.count; i++)
    if (l.kinds[i] == 0 || l.kinds[i] == 1) values = true;
  for (int i = 0; i < l.count; i++) {
    if (l.kinds[i] != DEPEND_PART) continue;
    Part_rec *p = l.ids[i] > 0 && l.ids[i] < MAX_PART_NUMBER ? part_by_number(l.ids[i]) : nullptr;
    if (!p || p->group || !p->attributes || p->attributes[SLOT_ACTIVE] != 1.0f) continue;
    switch (p->type) {
      case PART_CLIP:
      case PART_ISOSURFACE:
      case PART_ELEVATED:
      case PART_DEVELOPED:
      case PART_EXTRACT:
      case PART_BOUNDARY:
      case PART_SUBSET:
        modify_part(p->number, 1, 0);
        // The part is looked up again because the pointer taken before modify_part need not be
        // valid after it.
        p = part_by_number(l.ids[i]);
        if (p && !developed_from_quadric(p)) return;
        break;
      default: break;
    }
  }
  bool changed = false, constants = false;
  for (int r = 0; Variables && r < Var_avail_cnt; r++) {
    if (Variables[r].computed != 1) continue;
    // Constants are fetched again for every computed row of this type, whether or not the list
    // names them.
    if (Variables[r].type == -1) {
      get_1_constant(Variables[r].id);
      changed = constants = true;
    }
    int flag = 0, count = 0, *list = nullptr;
    if (check_nvc_variable(Variables[r].type, Variables[r].id, &flag, &count, &list) < 0) continue;
    if (flag) {
      // The row takes ownership of the new list, so its old one is freed first. Without a change
      // the row keeps its parts and the fetched list is freed instead.
      free(Variables[r].computed_parts);
      Variables[r].computed_parts = list;
      Variables[r].computed_part_cnt = count;
      changed = true;
    } else {
      free(list);
    }
  }
  if (changed) Var_ui_update_needed = 1;
  // A scalar or vector in the list takes the data refresh; the refresh of strings and variable
  // list runs only when there was none and a constant was fetched.
  if (values) {
    update_data_nvc_change();
  } else if (constants) {
    load_dynamic_strings();
    var_avlvlist_updt();
  }
  if (Var_dependency_calls.update_queries)
    Var_dependency_calls.update_queries(l.count, l.ids, l.kinds);
}

// The shares go out to the cases in turn before anything is fetched back. The result counts an
// entry once per case it was sent to: one variable held by two cases plus one part gives 3.
int execute_and_update_dependency() {
  int sent = 0;
  bool variables = false;
  for (int c = 0; c < MAX_CASES; c++) {
    if (!case_in_use(c)) continue;
    std::vector<int> ids, kinds;
    case_share(c, true, &ids, &kinds, &variables);
    if (ids.empty()) continue;
    const int ch = Isockt[c];
    if (ccsstr(ch, "execute dependency list", 0) == 0 && ccsint(ch, (int)ids.size()) == 0 &&
        ccsinn(ch, ids.data(), (int)ids.size()) == 0 &&
        ccsinn(ch, kinds.data(), (int)kinds.size()) == 0)
      sent += (int)ids.size();
  }
  if (Dependency_list.count > 0) rebuild_dependents();
  if (variables) update_function_hist();
  return sent;
}

// The order matters: the check resets the list, so a part added before it would be lost.
void dependency_begin_part(int n) {
  check_var_part_dependency(1, &n);
  add_part_to_dependency_list(n);
}

// Dependants are resolved first and executed second. The list filled by dependency_begin_part must
// survive until here; code that uses the list in between has to save and restore it.
void dependency_end() {
  update_var_part_dependency();
  execute_and_update_dependency();
}

int check_nvc_variable(int type, int id, int *changed, int *count, int **parts) {
  *changed = 0;
  *count = 0;
  *parts = nullptr;
  int r = row_of(id);
  if (r < 0) return -1;
  std::vector<int> all;
  // Indexed by part number, so that a part named by several cases enters the result once; the
  // range test on got[i] must come before the lookup.
  std::vector<char> seen(MAX_PART_NUMBER, 0);
  int result = 1;
  for (int c = 0; c < MAX_CASES; c++) {
    const int sid = Variables[r].server_id[c];
    if (!case_in_use(c) || sid == -1) continue;
    const int ch = Isockt[c];
    int flag = 0, n = 0;
    if (ccsstr(ch, "check nvc exists", 0) != 0 || ccsint(ch, sid) != 0 || ccsint(ch, type) != 0 ||
        ccrint(ch, 1, &flag) != 0 || ccrint(ch, 1, &n) != 0) {
      // A failed case is remembered but does not stop the others, so on -1 the outputs may still
      // hold what the remaining servers answered.
      result = -1;
      continue;
    }
    if (flag) *changed = 1;
    if (n <= 0) continue;
    std::vector<int> got(MAX_PART_NUMBER);
    int m = 0;
    if (ccrinn(ch, 1, got.data(), MAX_PART_NUMBER, &m) != 0) {
      result = -1;
      continue;
    }
    for (int i = 0; i < m; i++)
      if (got[i] > 0 && got[i] < MAX_PART_NUMBER && !seen[got[i]]) {
        seen[got[i]] = 1;
        all.push_back(got[i]);
      }
  }
  if (!all.empty()) {
    *parts = (int *)malloc(sizeof(int) * all.size());
    if (!*parts) {
      report_alloc_failure(__LINE__, __FILE__, "check_nvc_variable");
      return -1;
    }
    memcpy(*parts, all.data(), sizeof(int) * all.size());
    *count = (int)all.size();
  }
  return result;
}

// Copies just the entries in use; whatever lies beyond count in the target is old data and must
// not be read.
static void copy_list(Dependency_list_rec &to, const Dependency_list_rec &from) {
  to.mode = from.mode;
  to.count = from.count;
  memcpy(to.ids, from.ids, sizeof(int) * from.count);
  memcpy(to.kinds, from.kinds, sizeof(int) * from.count);
}

// There is a single backup: a second save overwrites the first, and restoring does not empty it.
void copy_from_dependency_to_backup() { copy_list(Dependency_list_backup, Dependency_list); }
void copy_from_backup_to_dependency() { copy_list(Dependency_list, Dependency_list_backup); }

int i_need_to_update_variable_ui() {
  int v = Var_ui_update_needed;
  Var_ui_update_needed = 0;
  return v;
}
