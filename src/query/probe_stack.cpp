// The interactive probe (see probe.h): the settings block, the stack of
// probed locations with their values, the server requests that locate them
// and fetch their values, the picks that make entries, and the value
// listing with its file.  Only this module changes the block and the
// stack; the drawing, the command and the panel read them through
// iq_attributes and iq_entry.
//
// Requests, each a keyword string then the values, the reply read at once:
//   "point get query" (15)      -> float array of 3, the point; int the
//        variable's id on that server; int 1 when the current time differs
//        from the one last sent to that server (or on its first request);
//        int 1 when node information is wanted
//     <- int status (0: not in any part, nothing follows); int part number;
//        int element; when node information was wanted: float array of 3
//        (the nearest node's position), int node number, int array of 3
//        (I, J, K); float array of 3, the values
//   "point get node" (14)       -> floats x, y, z; int want node; int want
//        element; int part number; int 1 for a structured part
//     <- int status (0: nothing follows); want node: ints node, I, J, K;
//        else want element: int element id
//   "return xyz given node" (21) -> int node number; int part number
//   "return xyz given elem" (21) -> int element id; int part number
//   "return xyz given ijk" (20)  -> int array of 3; int part number
//     <- int status; when 1: float array of 3, the position
// Every array must hold exactly the count shown: a reply that does not is
// read to its end (the link stays in step) and counts as not found.
#include "query/probe.h"

#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "anim/timeset.h"
#include "base/ccp.h"
#include "base/hooks.h"
#include "base/real_text.h"
#include "base/screen.h"
#include "base/textutil.h"
#include "base/whole_file.h"
#include "client/command_dlog.h"
#include "client/conect.h"
#include "client/file_select_comm.h"
#include "interact/cursor_tool.h"
#include "model/case_files.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/time_steps.h"
#include "model/tools.h"
#include "model/variables.h"
#include "query/query_time.h"
#include "render/display.h"
#include "render/picking.h"
#include "view/viewer_state.h"
#include "view/viewports.h"

namespace {

const float Defaults[IQ_WORDS] = {2.0f, -1.0f, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f,
                                  1.0f, 1.0f,  1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f,
                                  1.0f, 1.0f,  1.0f, IQ_AUTO_SIZE, 1.0f, 1.0f, 1.0f, 1.0f};

float Iq_attr[IQ_WORDS];           // the settings block
std::vector<Iq_entry_rec> Stack;   // the entries, oldest first; Iq_count of them
int Inactive_told = -1;            // id of the inactive probe variable last told of, -1 none
float Request_time[MAX_CASES];     // current time last sent with "point get query", per case
bool Request_sent[MAX_CASES];      // a "point get query" went to that case's server

// A float setting as an int: rounded as our_rint does; values that are no
// number or beyond an int give 0.
int word_int(float v) {
  if (!(v > -2.0e9f && v < 2.0e9f)) return 0;
  return our_rint(v);
}

void init_block() {
  memcpy(Iq_attr, Defaults, sizeof Iq_attr);
  Iq_capacity = word_int(Iq_attr[IQ_DISPLAYED]);
}

struct Block_init {
  Block_init() { init_block(); }
} Block_init_once;

void sync_count() { Iq_count = (int)Stack.size(); }

// Row of the variable with that id, -1 when none (quiet).
int var_row(int id) {
  for (int r = 0; Variables && r < Var_avail_cnt; r++)
    if (Variables[r].id == id) return r;
  return -1;
}

int var_server_id(int id, int c) {
  const int r = var_row(id);
  return r >= 0 && c >= 0 && c < MAX_CASES ? Variables[r].server_id[c] : -1;
}

// 1 for a variable whose values are per element.
bool per_element(int id) {
  const int r = var_row(id);
  return r >= 0 && Variables[r].order == 1;
}

const Part_rec *part_at(int index) {
  return index >= 0 && index < Num_p_loaded ? parts[index] : nullptr;
}

bool case_online(int c) { return c >= 0 && c < MAX_CASES && Online[c + 1]; }

// ---- the exchanges ---------------------------------------------------------------------

// One float array of exactly n values; false when refused or of another
// count (the link stays in step unless it broke, *broken then).
bool read_floats(int ch, float *out, int n, bool *broken) {
  int got = 0;
  if (ccrfln(ch, 1, out, n, &got) != 0) {
    *broken = *broken || ccbroken(ch);
    return false;
  }
  return got == n;
}

bool read_ints(int ch, int *out, int n, bool *broken) {
  int got = 0;
  if (ccrinn(ch, 1, out, n, &got) != 0) {
    *broken = *broken || ccbroken(ch);
    return false;
  }
  return got == n;
}

bool send_keyword(int ch, const char *keyword) {
  return ccsstr(ch, keyword, (int)strlen(keyword)) == 0;
}

struct Query_reply {
  int part_number = -1, element = -1, node = -1;
  int ijk[3] = {-1, -1, -1};
  float at[3] = {0, 0, 0};
  float values[3] = {0, 0, 0};
};

// "point get query" on case c's server: 1 found, 0 not found, -1 failed.
int point_get_query(int c, const float position[3], int server_var, int want_node,
                    Query_reply *r) {
  static const char keyword[] = "point get query";
  if (!case_online(c)) return -1;
  const int ch = Isockt[c];
  int time_flag = 0;
  if (!Request_sent[c] || Request_time[c] != Current_time) {
    time_flag = 1;
    Request_sent[c] = true;
    Request_time[c] = Current_time;
  }
  if (!send_keyword(ch, keyword) || ccsfln(ch, position, 3) != 0 || ccsint(ch, server_var) != 0 ||
      ccsint(ch, time_flag) != 0 || ccsint(ch, want_node ? 1 : 0) != 0)
    return -1;
  int status = 0;
  if (ccrint(ch, 1, &status) != 0) return -1;
  if (status == 0) {
    ccrdone(ch);
    return 0;
  }
  if (ccrint(ch, 1, &r->part_number) != 0 || ccrint(ch, 1, &r->element) != 0) return -1;
  bool ok = true, broken = false;
  if (want_node) {
    ok = read_floats(ch, r->at, 3, &broken) && ok;
    if (broken || ccrint(ch, 1, &r->node) != 0) return -1;
    ok = read_ints(ch, r->ijk, 3, &broken) && ok;
    if (broken) return -1;
  }
  ok = read_floats(ch, r->values, 3, &broken) && ok;
  if (broken) return -1;
  ccrdone(ch);
  if (!ok) {
    fprintf(stderr, "E> %s: the server's reply did not hold three values where three belong\n",
            keyword);
    return -1;
  }
  return 1;
}

// A "return xyz given" request for part index i: the status (1 found),
// -1 when the link failed or the reply was malformed.
int return_xyz(const char *keyword, int i, const int *values, int nvalues, float at[3]) {
  const Part_rec *p = part_at(i);
  if (!p || !case_online(p->case_index)) return -1;
  const int ch = Isockt[p->case_index];
  bool sent = send_keyword(ch, keyword);
  if (sent && nvalues == 1) sent = ccsint(ch, values[0]) == 0;
  if (sent && nvalues == 3) sent = ccsinn(ch, values, 3) == 0;
  if (!sent || ccsint(ch, p->number) != 0) return -1;
  int status = 0;
  if (ccrint(ch, 1, &status) != 0) return -1;
  if (status == 1) {
    bool broken = false;
    float got[3];
    const bool ok = read_floats(ch, got, 3, &broken);
    if (broken) return -1;
    if (!ok) {
      fprintf(stderr, "E> %s: the server's position did not hold three values\n", keyword);
      status = -1;
    } else {
      memcpy(at, got, sizeof got);
    }
  }
  ccrdone(ch);
  return status;
}

// ---- entries ----------------------------------------------------------------------------

Iq_entry_rec fresh_entry(int action) {
  Iq_entry_rec e;
  memset(&e, 0, sizeof e);
  e.action = action;
  e.node = e.elem_id = -1;
  e.elem = -1;
  e.part = -1;
  for (int &v : e.ijk) v = -1;
  return e;
}

// A scalar or vector probe variable that is not active has no values, so
// every entry shows "Undef. ": the message window says why, once for each
// variable (again after it was active in between).
void tell_inactive_variable() {
  const int type = word_int(Iq_attr[IQ_TYPE]);
  const int r = var_row(word_int(Iq_attr[IQ_VARIABLE]));
  if ((type != 0 && type != 1) || r < 0 || Variables[r].active) {
    Inactive_told = -1;
    return;
  }
  if (Inactive_told == Variables[r].id) return;
  Inactive_told = Variables[r].id;
  char line[VAR_NAME_LEN + 96];
  snprintf(line, sizeof line,
           "Probe variable %s is not active: its values show Undef. until it is activated.",
           Variables[r].name);
  caddtxt(line);
}

// Makes a new entry (dropping the oldest when the stack is full), computes
// its outputs and refreshes the listing.  Nothing when the settings leave
// no room.
void make_entry(const Iq_entry_rec &e) {
  if (Iq_capacity < 1) return;
  while ((int)Stack.size() >= Iq_capacity) push_iq_stack();
  Stack.push_back(e);
  sync_count();
  Iq_active = 1;
  iq_calc_output(Iq_count - 1);
  tell_inactive_variable();
  intrprobeq_valueinfo_initref();
}

// The value of entry's field at a node or an element: a scalar into v[0],
// a vector into v[0..2]; false when the array or the index is missing.
bool part_value(const Part_rec *p, int i, int var, bool vector, int index, float v[3]) {
  if (var < 0 || var >= Var_array_size || index < 0) return false;
  if (vector) {
    if (!p->vectors || !p->vectors[var] || index >= part_array_capacity(i, PA_VECTORS, var))
      return false;
    for (int c = 0; c < 3; c++) v[c] = p->vectors[var][index][c];
  } else {
    if (!p->scalars || !p->scalars[var] || index >= part_array_capacity(i, PA_SCALARS, var))
      return false;
    v[0] = p->scalars[var][index];
  }
  return true;
}

// A surface pick's values from the part arrays (scalar or vector).
void surface_values(Iq_entry_rec &e, int var, bool vector) {
  const int n = vector ? 3 : 1;
  for (int c = 0; c < n; c++) e.output[c] = Undefined;
  const Part_rec *p = part_at(e.part);
  if (!p || check_variable_exists_at_current_time(var, e.part) == 1) return;
  float v[3];
  if (per_element(var)) {
    if (e.elem < p->element_count && part_value(p, e.part, var, vector, e.elem, v))
      for (int c = 0; c < n; c++) e.output[c] = v[c];
    return;
  }
  // A node beyond the part, or a node of no weight (the unused third node
  // of a line), takes no part in the sum.
  double sum[3] = {0, 0, 0};
  const int used = e.node_weights[0] == 1.0f ? 1 : 3;
  for (int k = 0; k < used; k++) {
    const int node = e.node_for_elem[k];
    if (used == 3 && e.node_weights[k] == 0.0f && (node < 1 || node > p->node_count)) continue;
    if (node < 1 || node > p->node_count || !part_value(p, e.part, var, vector, node, v) ||
        v[0] == Undefined)
      return;
    for (int c = 0; c < n; c++) sum[c] += (used == 1 ? 1.0 : (double)e.node_weights[k]) * v[c];
  }
  for (int c = 0; c < n; c++) e.output[c] = (float)sum[c];
}

// ---- hooks -------------------------------------------------------------------------------

// A part about to be deleted: its entries go, later parts' indexes move down.
void part_deleted(int number) {
  if (number < 0 || number >= MAX_PART_NUMBER) return;
  const int index = Part_cross[number];
  if (index < 0 || word_int(Iq_attr[IQ_ACTION]) == IQ_NONE || !Iq_active) return;
  for (size_t e = 0; e < Stack.size();) {
    if (Stack[e].part == index) {
      Stack.erase(Stack.begin() + (long)e);
      continue;
    }
    if (Stack[e].part > index) Stack[e].part--;
    e++;
  }
  sync_count();
  if (Iq_count == 0) Iq_active = 0;
  intrprobeq_valueinfo_initref();
}

void case_removed(int) { set_working_iq_variable(-1, -1); }

void reset(int) { iq_probe_reset(); }

}  // namespace

void iq_probe_reset() {
  init_block();
  Stack.clear();
  sync_count();
  Iq_active = 0;
  Iq_last_time = -1.0f;
  Inactive_told = -1;
  for (int c = 0; c < MAX_CASES; c++) Request_sent[c] = false;
  if (Probe_windep.refresh) Probe_windep.refresh();
}

int Iq_count = 0;
int Iq_capacity = 1;
int Iq_active = 0;
float Iq_last_time = -1.0f;
Probe_windep_rec Probe_windep = {};

const Iq_entry_rec *iq_entry(int e) { return e >= 0 && e < Iq_count ? &Stack[e] : nullptr; }

void probe_install_hooks() {
  hook_add(&Hooks.part_deleted, part_deleted);
  hook_add(&Hooks.case_removed, case_removed);
  hook_add(&Hooks.reset, reset);
}

// ---- the settings block -------------------------------------------------------------------

void iq_attributes(float (&attributes)[IQ_ATTRIBUTES], int mode) {
  if (mode == 0) {
    memcpy(attributes, Iq_attr, sizeof Iq_attr);
    if (Iq_attr[IQ_MARKER_SIZE] == IQ_AUTO_SIZE) {
      float angle = 0, at[3], from[3], m[16], distance = 0;
      perspective_angle(&angle, 0);
      view_param(at, from, m, &distance, 0);
      Iq_attr[IQ_MARKER_SIZE] = (float)(std::tan(angle * 0.017453292) * distance * 2.0 / 80.0);
    }
    return;
  }
  if (mode != 1) return;
  const bool variable_changed = attributes[IQ_TYPE] != Iq_attr[IQ_TYPE] ||
                                attributes[IQ_VARIABLE] != Iq_attr[IQ_VARIABLE] ||
                                attributes[IQ_SEARCH] != Iq_attr[IQ_SEARCH];
  memcpy(Iq_attr, attributes, sizeof Iq_attr);
  const int n = word_int(Iq_attr[IQ_DISPLAYED]);
  while (Iq_count > (n > 0 ? n : 0)) push_iq_stack();
  Iq_capacity = n;
  if (word_int(Iq_attr[IQ_ACTION]) == IQ_NONE) {
    Iq_active = 0;
    Stack.clear();
    sync_count();
  } else if (Iq_active && variable_changed) {
    iq_recalc_values();
  }
}

void push_iq_stack() {
  if (Stack.empty()) return;
  Stack.erase(Stack.begin());
  sync_count();
}

void iq_calc_output(int entry) {
  if (entry < 0 || entry >= Iq_count) return;
  Iq_entry_rec &e = Stack[entry];
  const int t = word_int(Iq_attr[IQ_TYPE]), a = std::abs(e.action);
  const int var = word_int(Iq_attr[IQ_VARIABLE]);
  if (t == 2) {
    for (int c = 0; c < 3; c++) e.output[c] = e.xyz[c];
  } else if (a == IQ_SURFACE && (t == 0 || t == 1)) {
    surface_values(e, var, t == 1);
  }
  if (t == 1 && a >= IQ_SURFACE && a <= IQ_XYZ) {
    const float *o = e.output;
    e.output[3] = o[0] == Undefined
                      ? Undefined
                      : (float)std::sqrt((double)o[0] * o[0] + (double)o[1] * o[1] +
                                         (double)o[2] * o[2]);
  }
}

void iq_restore_entries(const std::vector<Iq_entry_rec> &entries, float last_time) {
  Stack.clear();
  if (word_int(Iq_attr[IQ_ACTION]) != IQ_NONE)
    for (const Iq_entry_rec &e : entries)
      if (e.part == -1 || part_at(e.part)) Stack.push_back(e);
  while ((int)Stack.size() > (Iq_capacity > 0 ? Iq_capacity : 0)) Stack.erase(Stack.begin());
  sync_count();
  Iq_active = Iq_count > 0 ? 1 : 0;
  Iq_last_time = Iq_active ? last_time : -1.0f;
  if (Probe_windep.refresh) Probe_windep.refresh();
}

void iq_recalc_values() {
  if (!Iq_active) return;
  const bool time_changed = Iq_last_time != Current_time;
  Iq_last_time = Current_time;
  const int var = word_int(Iq_attr[IQ_VARIABLE]);
  const bool ids = word_int(Iq_attr[IQ_SEARCH]) == 0 && Iq_attr[IQ_DISPLAY_ID] == 1.0f;
  for (Iq_entry_rec &e : Stack) {
    const int a = std::abs(e.action);
    if (a < IQ_CURSOR || a > IQ_XYZ) continue;
    if (time_changed && (a == IQ_ELEMENT || a == IQ_IJK || a == IQ_NODE)) {
      float at[3];
      int status = -1;
      if (a == IQ_ELEMENT) status = return_xyz("return xyz given elem", e.part, &e.elem_id, 1, at);
      else if (a == IQ_IJK) status = return_xyz("return xyz given ijk", e.part, e.ijk, 3, at);
      else status = return_xyz("return xyz given node", e.part, &e.node, 1, at);
      if (status == 1) memcpy(e.xyz, at, sizeof at);
      e.action = status == 1 ? a : -a;
    }
    bool found = false;
    if (e.action > 0) {
      const Part_rec *p = part_at(e.part);
      const int c = p ? p->case_index : Case_num;
      const int want_node = a == IQ_CURSOR && e.node != -1;
      Query_reply r;
      if (point_get_query(c, e.xyz, var_server_id(var, c), want_node, &r) == 1) {
        found = true;
        if (want_node) memcpy(e.xyz, r.at, sizeof r.at);
        const int row = var_row(var);
        e.elem_id = row >= 0 && Variables[row].order == 4 ? -1 : r.element;
        const int index = r.part_number > 0 && r.part_number < MAX_PART_NUMBER
                              ? Part_cross[r.part_number]
                              : -1;
        if (index >= 0) e.part = index;
        for (int k = 0; k < 3; k++) e.output[k] = r.values[k];
        const Part_rec *q = part_at(e.part);
        if (q && q->type == PART_MODEL && ids && want_node) {
          e.node = r.node;
          memcpy(e.ijk, r.ijk, sizeof r.ijk);
        }
      }
    }
    if (!found)
      for (int k = 0; k < 3; k++) e.output[k] = Undefined;
  }
  for (int e = 0; e < Iq_count; e++) iq_calc_output(e);
  intrprobeq_valueinfo_initref();
}

void set_working_iq_variable(int type, int var_id) {
  if (var_id == -1) {
    Iq_attr[IQ_ACTION] = IQ_NONE;
    Iq_active = 0;
    Stack.clear();
    sync_count();
  } else {
    Iq_attr[IQ_TYPE] = (float)type;
    Iq_attr[IQ_VARIABLE] = (float)var_id;
  }
  if (word_int(Iq_attr[IQ_ACTION]) != IQ_NONE) {
    iq_recalc_values();
    intrprobeq_valueinfo_initref();
  }
}

void get_iq_stack_values(int max, int *count, int *action, int *node, int *elem_id,
                         float (*xyz)[3], int (*ijk)[3], float (*output)[4], float *distance) {
  const int n = max < Iq_count ? (max > 0 ? max : 0) : Iq_count;
  if (count) *count = n;
  for (int e = 0; e < n; e++) {
    const Iq_entry_rec &s = Stack[e];
    if (action) action[e] = std::abs(s.action);
    if (node) node[e] = s.node;
    if (elem_id) elem_id[e] = s.elem_id;
    if (xyz) memcpy(xyz[e], s.xyz, sizeof s.xyz);
    if (ijk) memcpy(ijk[e], s.ijk, sizeof s.ijk);
    if (output) memcpy(output[e], s.output, sizeof s.output);
  }
  if (distance) {
    *distance = 0;
    if (n >= 2) {
      double d = 0;
      for (int c = 0; c < 3; c++) d += ((double)Stack[1].xyz[c] - Stack[0].xyz[c]) *
                                       ((double)Stack[1].xyz[c] - Stack[0].xyz[c]);
      *distance = (float)std::sqrt(d);
    }
  }
}

// ---- requests -------------------------------------------------------------------------------

int query_interactive_point_in_space(int *node, int ijk[3], int *element, int *part_number,
                                     float position[3], int var_id, float values[3],
                                     int no_node_info) {
  if (node) *node = -1;
  if (ijk) ijk[0] = ijk[1] = ijk[2] = -1;
  Query_reply r;
  const int c = Case_num;
  if (point_get_query(c, position, var_server_id(var_id, c), !no_node_info, &r) != 1) return -1;
  if (!no_node_info) {
    memcpy(position, r.at, sizeof r.at);
    if (node) *node = r.node;
    if (ijk) memcpy(ijk, r.ijk, sizeof r.ijk);
  }
  const int row = var_row(var_id);
  if (element) *element = row >= 0 && Variables[row].order == 4 ? -1 : r.element;
  if (part_number) *part_number = r.part_number;
  if (values) memcpy(values, r.values, sizeof r.values);
  return 1;
}

int given_xyz_get_node_and_elem_num(int *node, int *elem_id, const float position[3], int ijk[3],
                                    int part_index, int want_node, int want_elem) {
  static const char keyword[] = "point get node";
  const Part_rec *p = part_at(part_index);
  if (!p) return -1;
  const int c = p->case_index;
  if (c < 0 || c >= MAX_CASES || !case_online(c)) return -1;
  want_node = want_node && Node_labels[c];
  want_elem = want_elem && Element_labels[c];
  if (!want_node && !want_elem) return -1;
  const int ch = Isockt[c];
  if (!send_keyword(ch, keyword) || ccsflt(ch, position[0]) != 0 || ccsflt(ch, position[1]) != 0 ||
      ccsflt(ch, position[2]) != 0 || ccsint(ch, want_node) != 0 || ccsint(ch, want_elem) != 0 ||
      ccsint(ch, p->number) != 0 || ccsint(ch, p->structured ? 1 : 0) != 0)
    return -1;
  int status = 0;
  if (ccrint(ch, 1, &status) != 0) return -1;
  if (status != 0) {
    if (want_node) {
      int v[4];
      for (int &x : v)
        if (ccrint(ch, 1, &x) != 0) return -1;
      if (node) *node = v[0];
      if (ijk) memcpy(ijk, v + 1, 3 * sizeof(int));
    } else {
      int e = -1;
      if (ccrint(ch, 1, &e) != 0) return -1;
      if (elem_id) *elem_id = e;
    }
  }
  ccrdone(ch);
  return status != 0 ? 1 : -1;
}

// ---- picks -------------------------------------------------------------------------------------

namespace {

// One pick: a surface pick at window pixel (sx, sy) of the graphics window
// the pointer acts in when pointer, or at the cursor tool.  true when an entry was made.
bool iq_pick(bool pointer, int sx, int sy) {
  const int action = word_int(Iq_attr[IQ_ACTION]);
  if (action == IQ_NONE) return false;
  const bool exact = word_int(Iq_attr[IQ_SEARCH]) == 1;
  const int var = word_int(Iq_attr[IQ_VARIABLE]);
  const bool ids = word_int(Iq_attr[IQ_SEARCH]) == 0 && Iq_attr[IQ_DISPLAY_ID] == 1.0f;
  bool made = false;
  if (action == IQ_SURFACE) {
    int found = 0, node = -1, element = -1, index = -1, triple[3] = {0, 0, 0};
    float p[3] = {0, 0, 0}, weights[3] = {0, 0, 0};
    if (pointer) {
      const int drawn = input_display_enter();
      return_pick_point(1, &p[0], &p[1], &p[2], &sx, &sy, &found, 1, exact ? 1 : 0, &node,
                        &element, &index, triple, weights);
      input_display_leave(drawn);
    }
    const Part_rec *part = found ? part_at(index) : nullptr;
    if (part) {
      Iq_entry_rec e = fresh_entry(IQ_SURFACE);
      memcpy(e.xyz, p, sizeof p);
      if (!exact && node >= 1 && node <= part->node_count && part->coords) {
        for (int c = 0; c < 3; c++) e.xyz[c] = part->coords[node][c];
        const int d = word_int(part->attributes[SLOT_DISPLACE_BY]);
        float v[3];
        if (d != -1 && part_value(part, index, d, true, node, v) && v[0] != Undefined)
          for (int c = 0; c < 3; c++)
            e.xyz[c] += v[c] * part->attributes[SLOT_DISPLACE_FACTOR];
      }
      if (part->type == PART_MODEL) {
        if (ids)
          given_xyz_get_node_and_elem_num(&e.node, &e.elem_id, e.xyz, e.ijk, index, 1, 0);
        else if (exact && per_element(var))
          given_xyz_get_node_and_elem_num(&e.node, &e.elem_id, e.xyz, e.ijk, index, 0, 1);
      }
      e.elem = element;
      e.part = index;
      memcpy(e.node_for_elem, triple, sizeof triple);
      memcpy(e.node_weights, weights, sizeof weights);
      make_entry(e);
      made = true;
    }
  } else if (action == IQ_CURSOR) {
    float at[3], size = 0;
    cursor_position(&at[0], &at[1], &at[2], nullptr, &size, 0);
    int node = -1, ijk[3], element = -1, number = -1;
    float values[3];
    if (query_interactive_point_in_space(&node, ijk, &element, &number, at, var, values,
                                         exact ? 1 : 0) == 1) {
      const int index = number > 0 && number < MAX_PART_NUMBER ? Part_cross[number] : -1;
      if (index >= 0) {
        Iq_entry_rec e = fresh_entry(IQ_CURSOR);
        memcpy(e.xyz, at, sizeof at);
        e.part = index;
        e.elem_id = element;
        if (parts[index]->type == PART_MODEL && ids) {
          e.node = node;
          memcpy(e.ijk, ijk, sizeof ijk);
        }
        memcpy(e.output, values, sizeof values);
        make_entry(e);
        made = true;
      }
    }
  }
  if (!made && Iq_count == 0) Iq_active = 0;
  return made;
}

// The size in pixels of the graphics window the pointer acts in; false
// when it has none.
bool pick_window(int *w, int *h) {
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  grasal(&x0, &x1, &y0, &y1, Dpy_input, 0);
  *w = x1 - x0 + 1;
  *h = y1 - y0 + 1;
  return *w > 0 && *h > 0;
}

}  // namespace

int iq_get_values() {
  const int action = word_int(Iq_attr[IQ_ACTION]);
  if (action == IQ_NONE) return 0;
  int sx = 0, sy = 0, w = 0, h = 0;
  const bool pointer = action == IQ_SURFACE && tool_pick_pixel(&sx, &sy) == 1;
  if (!iq_pick(pointer, sx, sy)) return 0;
  if (Recrdr != 1) return 1;
  // A cursor that follows the tool continuously picks again as its own
  // recorded moves replay; only picks asked for are recorded.
  char line[96];
  if (action == IQ_SURFACE && pick_window(&w, &h)) {
    // The line's values are read back as floats: written as floats, exact.
    snprintf(line, sizeof line, "query_interact: pick %s %s%s",
             real_text((float)(((double)sx + 0.5) / w), "%f").c,
             real_text((float)(((double)sy + 0.5) / h), "%f").c, pick_display_tail());
    cmdrec(line);
  } else if (action == IQ_CURSOR && word_int(Iq_attr[IQ_METHOD]) == 1) {
    cmdrec("query_interact: pick");
  }
  return 1;
}

int iq_pick_at(float fx, float fy) {
  const int action = word_int(Iq_attr[IQ_ACTION]);
  int w = 0, h = 0;
  if (action == IQ_SURFACE) {
    if (!pick_window(&w, &h) || !(fx >= 0.0f && fx < 1.0f && fy >= 0.0f && fy < 1.0f)) {
      // Nothing under a place outside the window.
      if (Iq_count == 0) Iq_active = 0;
      return 0;
    }
    return iq_pick(true, (int)std::floor((double)fx * w), (int)std::floor((double)fy * h)) ? 1 : 0;
  }
  return iq_pick(false, 0, 0) ? 1 : 0;
}

int query_interactive_push(const float position[3], int part_index, int value, int j, int k) {
  Iq_last_time = Current_time;
  const Part_rec *p = part_at(part_index);
  if (!p) return 0;
  const int var = word_int(Iq_attr[IQ_VARIABLE]);
  const int c = p->case_index;
  Query_reply r;
  if (point_get_query(c, position, var_server_id(var, c), 0, &r) != 1) return 0;
  const int action = word_int(Iq_attr[IQ_ACTION]);
  Iq_entry_rec e = fresh_entry(action);
  e.part = part_index;
  if (action == IQ_NODE) e.node = value;
  if (action == IQ_ELEMENT) e.elem_id = value;
  if (action == IQ_IJK) e.ijk[0] = value, e.ijk[1] = j, e.ijk[2] = k;
  memcpy(e.xyz, position, sizeof e.xyz);
  memcpy(e.output, r.values, sizeof r.values);
  make_entry(e);
  return 1;
}

namespace {

// The part index of part number n while the action is want, else -1.
int given_part(int n, int want) {
  if (word_int(Iq_attr[IQ_ACTION]) != want || n <= 0 || n >= MAX_PART_NUMBER) return -1;
  return Part_cross[n];
}

}  // namespace

namespace {

// A node (action IQ_NODE) or element (IQ_ELEMENT) probe: located, then pushed.
int given_id(int action, const char *keyword, int id, int part) {
  const int i = given_part(part, action);
  if (i < 0) return IQ_NO_MATCH;
  float at[3];
  const int status = return_xyz(keyword, i, &id, 1, at);
  if (status == 1) query_interactive_push(at, i, id, 0, 0);
  return status;
}

}  // namespace

int query_interactive_node(int node, int part) {
  return given_id(IQ_NODE, "return xyz given node", node, part);
}

int query_interactive_element(int elem_id, int part) {
  return given_id(IQ_ELEMENT, "return xyz given elem", elem_id, part);
}

int query_interactive_xyzijk(const float values[3], int part, int kind) {
  if (kind != IQ_IJK && kind != IQ_XYZ) return IQ_NO_MATCH;
  const int i = given_part(part, kind);
  if (i < 0) return IQ_NO_MATCH;
  if (kind == IQ_XYZ) {
    query_interactive_push(values, i, -1, -1, -1);
    return 1;
  }
  int ijk[3];
  for (int c = 0; c < 3; c++) ijk[c] = word_int(values[c]);
  float at[3];
  const int status = return_xyz("return xyz given ijk", i, ijk, 3, at);
  if (status == 1) query_interactive_push(at, i, ijk[0], ijk[1], ijk[2]);
  return status;
}

// ---- the value listing ---------------------------------------------------------------------

namespace {

enum { COL_X, COL_Y, COL_Z, COL_MAG, COL_VALUE, COL_ID, COL_ELEMENT, COL_CX, COL_CY, COL_CZ,
       COL_I, COL_J, COL_K, COLUMNS };
const char *const Column_heading[COLUMNS] = {
    "  X-Comp    ", "  Y-Comp    ", "  Z-Comp    ", "  Magnitude ", "  Value     ",
    "   ID   ",     "  Element",    "  Coord-X   ", "  Coord-Y   ", "  Coord-Z   ",
    "    I   ",     "    J   ",     "    K   "};

void append(std::string *s, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
void append(std::string *s, const char *fmt, ...) {
  char buf[128];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  *s += buf;
}

void append_value(std::string *s, float v) {
  if (v == Undefined) *s += "Undefined ";
  else append(s, "%12.4e ", v);
}

}  // namespace

void intrprobeq_listing(std::string *heading, std::string *text) {
  heading->clear();
  text->clear();
  const int n = Iq_attr[IQ_DISPLAYED] >= 1.0f && Iq_attr[IQ_DISPLAYED] < 2.0e9f
                    ? (int)Iq_attr[IQ_DISPLAYED]
                    : 0;
  if (n <= 0) return;
  const int rows = n < Iq_count ? n : Iq_count;
  std::vector<int> action(rows), node(rows), elem(rows);
  std::vector<float[3]> xyz(rows);
  std::vector<int[3]> ijk(rows);
  std::vector<float[4]> out(rows);
  int count = 0;
  float distance = 0;
  get_iq_stack_values(rows, &count, action.data(), node.data(), elem.data(), xyz.data(), ijk.data(),
                      out.data(), &distance);
  bool used[COLUMNS] = {};
  const int t = word_int(Iq_attr[IQ_TYPE]);
  static const char *const Types[] = {"", "SRF ", "POI ", "ELE ", "IJK ", "NOD ", "XYZ "};
  for (int e = 0; e < count; e++) {
    std::string line;
    if (action[e] >= IQ_SURFACE && action[e] <= IQ_XYZ) line += Types[action[e]];
    bool coord[3] = {false, false, false};
    if (t == 1 || t == 0) {
      for (int k = 0; k < 4; k++) {
        if (t == 0 ? k > 0 : Iq_attr[IQ_VECTOR_BY + k] == 0.0f) continue;
        append_value(&line, out[e][k]);
        used[t == 0 ? COL_VALUE : COL_X + k] = true;
      }
      coord[0] = coord[1] = coord[2] = true;
    } else {
      for (int c = 0; c < 3; c++) coord[c] = Iq_attr[IQ_COORD_BY + c] != 0.0f;
    }
    if (Iq_attr[IQ_DISPLAY_ID] == 1.0f) {
      const int id = action[e] == IQ_ELEMENT ? elem[e] : node[e];
      if (id == -1) line += "  N/A   ";
      else append(&line, "%8d", id);
      used[COL_ID] = true;
    }
    for (int c = 0; c < 3; c++)
      if (coord[c]) {
        append(&line, " %12.4e", xyz[e][c]);
        used[COL_CX + c] = true;
      }
    for (int c = 0; c < 3; c++) {
      if (ijk[e][c] == -1) line += c == 0 ? "   N/A  " : "     N/A  ";
      else append(&line, " %8d", ijk[e][c]);
      used[COL_I + c] = true;
    }
    if (e < count - 1) line += "\n";
    *text += line;
  }
  if (count == 2) append(text, "\nDistance = %g (between Probe 1 and Probe 2)", distance);
  if (count > 0) {
    *heading = "Type";
    for (int k = 0; k < COLUMNS; k++)
      if (used[k]) *heading += std::string(" ") + Column_heading[k];
  }
}

void intrprobeq_valueinfo_initref() {
  if (Probe_windep.listing) Probe_windep.listing();
}

int intrprobeq_text_save(const char *file) {
  if (!file || !file[0]) return -1;
  char path[255];
  int nchars = (int)strlen(file), capacity = (int)sizeof path;
  const int expanded = expfnam(file, &nchars, path, &capacity);
  if (expanded == -2) {
    disperr(expfnam_long_text(file, "File and path name too long when expanding '~'."));
    return -1;
  }
  if (expanded < 0) {
    disperr("Could not expand '~', try full name.");
    return -1;
  }
  int mode = 1, report = 1;
  if (chkfil(path, &mode, &report) != 1) return -1;
  std::string heading, text;
  intrprobeq_listing(&heading, &text);
  Whole_file w;
  FILE *f = whole_file_open(&w, path) == 0 ? whole_file_stream(&w) : nullptr;
  if (!f) {
    disperr(whole_file_failure_text(&w, path, errno).c_str());
    return -1;
  }
  const std::string dashes(heading.size(), '-');
  const bool head_ok = fprintf(f, "%s\n%s\n", heading.c_str(), dashes.c_str()) >= 0;
  const bool body_ok = head_ok && fprintf(f, "%s\n", text.c_str()) >= 0;
  if (!head_ok || !body_ok || whole_file_commit(&w) != 0) {
    // A full disk keeps its long-standing advice; any other cause is named.
    const int err = errno;
    char msg[600];
    if (err == ENOSPC || err == EDQUOT || err == EIO)
      snprintf(msg, sizeof msg,
               head_ok ? "Could not write all of the information to the file:\n'%s'.\nYou may "
                         "want to check to see if your disk is full."
                       : "Could not write probe query header to the file:\n'%s'.\nYou may want "
                         "to check to see if your disk is full.",
               path);
    else
      snprintf(msg, sizeof msg, "%s", whole_file_failure_text(&w, path, err).c_str());
    disperr(msg);
    return -1;
  }
  return 1;
}
