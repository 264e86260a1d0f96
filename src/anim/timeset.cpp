// Time sets (see timeset.h).
//
// Owns the records behind Timesets[0..Timeset_cnt-1] (model/time_steps.h):
// only the functions here allocate, copy or free them, and the entries stay
// without gaps.  The time-step reader of the variables folder fills them
// through the table functions; the solution-time commands and the details
// dialog change their rules through timeset_partialattributes, and
// update_timeset_boundaries sends those changes.  Also owned: the overall
// time range (it only widens until an archive reset), the per-set changed
// flags and the sets the details graphs draw.
#include "anim/timeset.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "base/bkup_section.h"
#include "base/bkup_words.h"
#include "base/ccp.h"
#include "client/conect.h"
#include "model/anim_state.h"
#include "model/part_table.h"
#include "model/variables.h"
#include "variables/var_time.h"

// Keeps a table of time sets, each a server's list of times plus the rules for moments outside or
// between them, and merges them into one time line. A set enters as a server id and is known by
// its table index from then on, so a deletion has to correct the indices stored elsewhere. The
// overall range must be widened with the sets before the time line is built, since the merge
// tolerance is a fraction of it. Rule edits change the record at once but reach the servers later,
// through per-set flags. The archive functions write and rebuild all of this state.
float Timeset_range_min = 0.0f;
float Timeset_range_max = 0.0f;
int Timeset_range_set = 0;
int Timeset_span_pending = -1;

// Indexed by client index. The marks count only once Timeset_span_pending has left -1.
static int Timeset_span_changed[MAX_TIMESETS];  // 1 = the set's rules are still to be sent
static int Timeset_graph_count = 0;             // sets the details graphs draw
static int Timeset_graph_list[MAX_TIMESETS];    // their client indices
static int Timeset_graph_fullrange = 1;         // 1 graphs span the whole time line

#define MAX_TIMES_IN_SET 10000000  // times a restored set may claim

namespace {

// Index check shared by the functions that take a client index: -1 for "no set" and an index past
// the end both give null, so callers test a single pointer.
Timeset_rec *record(int index) {
  return index >= 0 && index < Timeset_cnt ? Timesets[index] : nullptr;
}

// Online is shifted by one against Case_info: case 0 is looked up in Online[1].
bool connected(int c) { return Case_info[c].active && Online[c + 1] == 1; }

void free_record(Timeset_rec *t) {
  if (!t) return;
  free(t->times);
  free(t);
}

// A copy of n times, or null (reported) when none could be allocated.
float *copy_times(const float *times, int n) {
  // An empty or null source gives null without a message, so a null result alone does not mean
  // that memory ran out.
  if (n <= 0 || !times) return nullptr;
  float *out = static_cast<float *>(malloc(sizeof(float) * (size_t)n));
  if (!out) {
    fprintf(stderr, "Error allocating memory for timeset values.\n");
    return nullptr;
  }
  memcpy(out, times, sizeof(float) * (size_t)n);
  return out;
}

}  // namespace

// ---- table maintenance ---------------------------------------------------------------

void create_new_timeset(int *id, int case_index) {
  // *id is both input and result. The server id is saved first, then -1 is put in place so that
  // each early return already reports failure.
  int server_id = *id;
  *id = -1;
  if (Timeset_cnt >= MAX_TIMESETS) {
    fprintf(stderr, "Too many time sets: at most %d are kept; time set %d of case %d skipped.\n",
            MAX_TIMESETS, server_id, case_index + 1);
    return;
  }
  Timeset_rec *t = static_cast<Timeset_rec *>(calloc(1, sizeof(Timeset_rec)));
  if (!t) return;
  // calloc leaves 0 here, which would read as rules already received; receive_time_span_info
  // stores the server's rules only while this is -1.
  t->step_defn[0] = -1;
  t->case_index = case_index;
  t->server_id = server_id;
  t->kind = TIMESET_UNASSIGNED;
  Timesets[Timeset_cnt] = t;
  *id = Timeset_cnt++;
}

int duplicate_timeset(int geometry, int measured_geometry, int model_variables,
                      int measured_variables, int new_kind) {
  // The order of the arguments is the priority: (-1, 4, 2, -1) copies set 4.
  int from = geometry != -1            ? geometry
             : measured_geometry != -1 ? measured_geometry
             : model_variables != -1   ? model_variables
                                       : measured_variables;
  const Timeset_rec *src = record(from);
  if (!src) return -1;
  int id = src->server_id;
  // id goes in as a server id and comes back as a client index. The copy keeps the source's server
  // id and case, so lookups tell the two apart by kind. Records are separate allocations, so src
  // stays valid while the table grows.
  create_new_timeset(&id, src->case_index);
  Timeset_rec *t = record(id);
  if (!t) return -1;
  memcpy(t->name, src->name, sizeof t->name);
  memcpy(t->step_defn, src->step_defn, sizeof t->step_defn);
  memcpy(t->leftof_allowed, src->leftof_allowed, sizeof t->leftof_allowed);
  memcpy(t->between_allowed, src->between_allowed, sizeof t->between_allowed);
  memcpy(t->rightof_allowed, src->rightof_allowed, sizeof t->rightof_allowed);
  // Each record frees its own times, so the copy needs its own array; a shared pointer would be
  // freed twice. If the copy fails the count becomes 0, which keeps count and pointer in
  // agreement.
  t->times = copy_times(src->times, src->time_count);
  t->time_count = t->times ? src->time_count : 0;
  t->time_at_current = src->time_at_current;
  t->kind = new_kind;
  return id;
}

void delete_a_timeset(int index) {
  if (index < 0 || index >= Timeset_cnt || !Timesets[index]) return;
  free_record(Timesets[index]);
  for (int i = index; i < Timeset_cnt - 1; i++) Timesets[i] = Timesets[i + 1];
  Timesets[Timeset_cnt - 1] = nullptr;
  Timeset_cnt--;
  // The indices that name sets after it move down with them.
  auto follow = [index](int &v) {
    // Deleting set 2 turns a stored 2 into -1 and a stored 3 into 2, while 1 and -1 stay as they
    // are.
    if (v == index) v = -1;
    else if (v > index) v--;
  };
  for (int c = 0; c < MAX_CASES; c++) {
    follow(Time_set_geometry[c]);
    follow(Time_set_mgeom[c]);
    for (int r = 0; Variables && r < Var_avail_cnt; r++) {
      follow(Variables[r].model_timeset[c]);
      follow(Variables[r].measured_timeset[c]);
    }
  }
}

void free_the_timesets() {
  // Covers the whole table and not just Timeset_cnt entries; free_record accepts the null slots.
  for (int i = 0; i < MAX_TIMESETS; i++) {
    free_record(Timesets[i]);
    Timesets[i] = nullptr;
  }
  Timeset_cnt = 0;
}

void time_set_exists(int server_id, int case_index, int *geometry, int *measured_geometry,
                     int *model_variables, int *measured_variables, int *unassigned) {
  *geometry = *measured_geometry = *model_variables = *measured_variables = *unassigned = -1;
  // One server set can have several client records, one for each kind, so the scan goes on after a
  // match. If two records share a kind, the higher index is reported.
  for (int i = 0; i < Timeset_cnt; i++) {
    const Timeset_rec *t = Timesets[i];
    if (!t || t->case_index != case_index || t->server_id != server_id) continue;
    switch (t->kind) {
      case TIMESET_GEOMETRY: *geometry = i; break;
      case TIMESET_MEASURED_GEOMETRY: *measured_geometry = i; break;
      case TIMESET_MODEL_VARIABLES: *model_variables = i; break;
      case TIMESET_MEASURED_VARIABLES: *measured_variables = i; break;
      case TIMESET_UNASSIGNED: *unassigned = i; break;
      default: break;
    }
  }
}

void given_server_timeset_return_client(int *id, int case_index, int kind) {
  if (*id == -1) return;
  int server_id = *id;
  *id = -1;
  // Here the kind is part of the match and the first hit ends the search, so the lowest index is
  // returned.
  for (int i = 0; i < Timeset_cnt; i++) {
    const Timeset_rec *t = Timesets[i];
    if (t && t->case_index == case_index && t->server_id == server_id && t->kind == kind) {
      *id = i;
      return;
    }
  }
}

void setup_overall_time_values(int index) {
  const Timeset_rec *t = record(index);
  if (!t || t->time_count < 1 || !t->times) return;
  // The times are ascending, so the two ends are the smallest and the largest.
  float first = t->times[0], last = t->times[t->time_count - 1];
  // The first set replaces whatever the range held; comparing with the initial 0.0 would wrongly
  // pull a range of 5 to 9 down to 0 to 9.
  if (!Timeset_range_set) {
    Timeset_range_min = first;
    Timeset_range_max = last;
    Timeset_range_set = 1;
    return;
  }
  if (first < Timeset_range_min) Timeset_range_min = first;
  if (last > Timeset_range_max) Timeset_range_max = last;
}

// One pass per step: the smallest time under the sets' cursors is the step;
// every set whose time under its cursor lies within the tolerance of it
// moves on by one, so two times of one set never merge.
int build_total_timeline(int store) {
  // The tolerance below is relative to this span. A range of practically zero, such as a single
  // time, is taken as 1 so that the division stays defined.
  float span = Timeset_range_max - Timeset_range_min;
  if ((double)span < 1e-7) span = 1.0f;
  std::vector<int> cursor((size_t)Timeset_cnt, 0);
  // A set stays live until its cursor has passed its last time; sets without times never take
  // part.
  auto live = [&](int i) {
    const Timeset_rec *t = Timesets[i];
    return t && t->times && cursor[(size_t)i] < t->time_count;
  };
  int steps = 0;
  bool more = true;
  // The body runs at least once, so with no times at all the result is one step at time 0.
  while (more) {
    float t = 0.0f;
    int found = 0;
    for (int i = 0; i < Timeset_cnt; i++) {
      if (!live(i)) continue;
      float v = Timesets[i]->times[cursor[(size_t)i]];
      if (!found || v < t) t = v;
      found = 1;
    }
    // A call with store 0 returns the count needed to size Time_steps before a storing call over
    // the same sets.
    if (store) {
      Time_steps[steps][0] = (float)steps;
      Time_steps[steps][1] = t;
    }
    steps++;
    more = false;
    for (int i = 0; i < Timeset_cnt; i++) {
      if (!live(i)) continue;
      float v = Timesets[i]->times[cursor[(size_t)i]];
      // With a range of 2, times 1.0 and 1.00005 differ by 0.000025 of the span and share the step
      // at 1.0; 1.0 and 1.001 differ by 0.0005 and become two steps. The set that supplied t has
      // difference 0, so at least one cursor advances and the loop ends.
      float q = std::fabs(v - t) / span;
      if (q < 1e-4f) cursor[(size_t)i]++;
      if (live(i)) more = true;
    }
  }
  if (store) Time_tot_steps = steps;
  return steps;
}

int receive_time_span_info(int index, int case_index) {
  int ch = Isockt[case_index];
  int info[TIMESET_SPAN_INFO] = {};
  int n = 0;
  float now = 0.0f;
  // Both the rule values and the time are read before the record is looked at, so an unknown index
  // or a wrong count does not leave the time waiting in the channel.
  if (ccrinn_keep(ch, 1, info, TIMESET_SPAN_INFO, &n) != 0) return -1;
  bool complete = n == TIMESET_SPAN_INFO;
  if (ccrflt(ch, 1, &now) != 0) return -1;
  Timeset_rec *t = record(index);
  if (!complete) {
    fprintf(stderr, "Time set %d of case %d: %d rule values received, %d expected; its rules are "
                    "kept.\n",
            index + 1, case_index + 1, n, TIMESET_SPAN_INFO);
  } else if (t && t->step_defn[0] == -1) {
    // info[0..2] are the rules, info[3..7] serve as the allowed flags on both outer sides, and
    // info[8..12] are those between times. Since this happens only while the rules are undefined,
    // a later report does not overwrite rules changed here.
    memcpy(t->step_defn, info, sizeof t->step_defn);
    memcpy(t->leftof_allowed, info + 3, sizeof t->leftof_allowed);
    memcpy(t->rightof_allowed, info + 3, sizeof t->rightof_allowed);
    memcpy(t->between_allowed, info + 8, sizeof t->between_allowed);
  }
  // The time is refreshed even when the rules are kept.
  if (t) t->time_at_current = now;
  return 0;
}

// ->  "set timespan info" (17 bytes, no NUL); int k; k x {int server id,
//     int kind, int array (3) step_defn}.  No reply.
static int send_groups(int c, const std::vector<int> &sets) {
  int ch = Isockt[c];
  if (ccsstr(ch, "set timespan info", 17) != 0 || ccsint(ch, (int)sets.size()) != 0) return -1;
  for (int i : sets) {
    const Timeset_rec *t = Timesets[i];
    if (ccsint(ch, t->server_id) != 0 || ccsint(ch, t->kind) != 0 ||
        ccsinn(ch, t->step_defn, 3) != 0)
      return -1;
  }
  return 0;
}

int send_time_span_info(int index, int all) {
  if (!all) {
    const Timeset_rec *t = record(index);
    if (!t || !connected(t->case_index)) return -1;
    return send_groups(t->case_index, {index});
  }
  int rc = 0;
  for (int c = 0; c < MAX_CASES; c++) {
    if (!connected(c)) continue;
    std::vector<int> sets;
    for (int i = 0; i < Timeset_cnt; i++)
      if (Timesets[i] && Timesets[i]->case_index == c) sets.push_back(i);
    // A failed case is remembered in rc, but the remaining cases still get their sets.
    if (!sets.empty() && send_groups(c, sets) != 0) rc = -1;
  }
  return rc;
}

void timeset_mark_span_undefined(int index) {
  // Makes receive_time_span_info accept the next reported rules in place of the present ones.
  if (Timeset_rec *t = record(index)) t->step_defn[0] = -1;
}

// ---- rule changes ----------------------------------------------------------------------

int timeset_partialattributes(int index, float step_defn[3], char *name, int leftof_allowed[5],
                              int between_allowed[5], int rightof_allowed[5], int *case_index,
                              int mode) {
  Timeset_rec *t = record(index);
  if (!t) return -1;
  // Size in bytes, not a count: memcpy below moves all five flags with it.
  const size_t rules = sizeof t->leftof_allowed;
  if (mode == 0) {
    if (step_defn)
      for (int k = 0; k < 3; k++) step_defn[k] = (float)t->step_defn[k];
    if (name) memcpy(name, t->name, TIMESET_NAME_LEN);
    if (leftof_allowed) memcpy(leftof_allowed, t->leftof_allowed, rules);
    if (between_allowed) memcpy(between_allowed, t->between_allowed, rules);
    if (rightof_allowed) memcpy(rightof_allowed, t->rightof_allowed, rules);
    if (case_index) *case_index = t->case_index;
  } else if (mode == 1) {
    // The interface carries the rules as floats; the cast drops any fraction, so 2.9 would be
    // stored as 2.
    if (step_defn)
      for (int k = 0; k < 3; k++) t->step_defn[k] = (int)step_defn[k];
    if (name) {
      memset(t->name, 0, sizeof t->name);
      // At most 78 bytes go into the cleared 80, so a NUL always follows the name, and a longer
      // name is cut.
      memcpy(t->name, name, strnlen(name, TIMESET_NAME_LEN - 2));
    }
    if (leftof_allowed) memcpy(t->leftof_allowed, leftof_allowed, rules);
    if (between_allowed) memcpy(t->between_allowed, between_allowed, rules);
    if (rightof_allowed) memcpy(t->rightof_allowed, rightof_allowed, rules);
    // The first change after a reset finds -1 and clears marks left from earlier; later changes
    // add to the marks already set.
    if (Timeset_span_pending == -1) memset(Timeset_span_changed, 0, sizeof Timeset_span_changed);
    Timeset_span_changed[index] = 1;
    Timeset_span_pending = 1;
  }
  return 1;
}

void update_timeset_boundaries() {
  // Both -1 (never used) and 0 (all sent) mean there is nothing to do.
  if (Timeset_span_pending <= 0) return;
  for (int i = 0; i < MAX_TIMESETS; i++) {
    if (!Timeset_span_changed[i]) continue;
    // A mark on a slot past the end of the table is dropped without sending.
    if (i < Timeset_cnt) send_time_span_info(i, 0);
    Timeset_span_changed[i] = 0;
  }
  Timeset_span_pending = 0;
  // Comes after the sends, so that the current step is activated again with the new rules already
  // on their way.
  change_timesteps(Current_time, 1);
}

// ---- queries ------------------------------------------------------------------------------

int check_variable_exists_at_current_time(int var_id, int part) {
  // The result is 1 when the set's time now is Undefined. An unknown part, variable or set gives
  // 0, so 0 alone does not prove that a value exists.
  if (var_id < 0 || part < 0 || part >= MAX_PARTS || !parts[part]) return 0;
  const Part_rec *p = parts[part];
  int c = p->case_index;
  if (c < 0 || c >= MAX_CASES || !Variables) return 0;
  int row = -1;
  for (int r = 0; r < Var_avail_cnt; r++)
    if (Variables[r].id == var_id) {
      row = r;
      break;
    }
  if (row < 0) return 0;
  // Discrete parts follow the variable's measured set, all other parts its model set, each for the
  // part's own case.
  int set = p->type == PART_DISCRETE ? Variables[row].measured_timeset[c]
                                     : Variables[row].model_timeset[c];
  const Timeset_rec *t = record(set);
  return t && t->time_at_current == Undefined ? 1 : 0;
}

int timeset_getcnt() { return Timeset_cnt; }

int num_times_in_timeset(int index) {
  // -1 means a bad index, whereas 0 is a set that exists without times.
  const Timeset_rec *t = record(index);
  return t ? t->time_count : -1;
}

int timeset_attributes(int index, float step_defn[3], char *name, int leftof_allowed[5],
                       int between_allowed[5], int rightof_allowed[5], int *time_count,
                       float *times, float *time_at_current, int *variable_count,
                       int *variable_ids, int *kind, int *case_index) {
  const Timeset_rec *t = record(index);
  if (!t) return -1;
  int c = t->case_index;
  timeset_partialattributes(index, step_defn, name, leftof_allowed, between_allowed,
                            rightof_allowed, case_index, 0);
  if (time_count) *time_count = t->time_count;
  if (times && t->times) memcpy(times, t->times, sizeof(float) * (size_t)t->time_count);
  if (time_at_current) *time_at_current = t->time_at_current;
  int k = t->kind, count = 0;
  // The case's own geometry assignments take precedence over the kind stored in the record. The
  // count is then 1 and variable_ids is left untouched.
  if (index == Time_set_geometry[c]) {
    k = TIMESET_GEOMETRY;
    count = 1;
  } else if (index == Time_set_mgeom[c]) {
    k = TIMESET_MEASURED_GEOMETRY;
    count = 1;
  } else if (Variables && (k == TIMESET_MODEL_VARIABLES || k == TIMESET_MEASURED_VARIABLES)) {
    for (int r = 0; r < Var_avail_cnt; r++) {
      const Variable_rec &v = Variables[r];
      int f = v.timeset_flags[c];
      // A flag value of 6 passes for both kinds, 2 only for model and 4 only for measured
      // variables; the variable must also point at this very set.
      bool on = k == TIMESET_MODEL_VARIABLES ? (f == 2 || f == 6) && v.model_timeset[c] == index
                                             : (f == 4 || f == 6) && v.measured_timeset[c] == index;
      if (!on) continue;
      if (variable_ids) variable_ids[count] = v.id;
      // Counted even when variable_ids is null, so a caller can ask for the number alone.
      count++;
    }
  }
  if (kind) *kind = k;
  if (variable_count) *variable_count = count;
  return 1;
}

void timesets_selected(int *count, int *indices, int *fullrange, int mode) {
  if (mode == 0) {
    *count = Timeset_graph_count;
    // The caller's array needs room for the stored count, which can be as high as MAX_TIMESETS.
    memcpy(indices, Timeset_graph_list, sizeof(int) * (size_t)Timeset_graph_count);
    *fullrange = Timeset_graph_fullrange;
  } else if (mode == 1) {
    // Clamped to the size of the list: -3 becomes 0, and a count above MAX_TIMESETS is cut to it.
    int n = *count < 0 ? 0 : *count > MAX_TIMESETS ? MAX_TIMESETS : *count;
    Timeset_graph_count = n;
    memcpy(Timeset_graph_list, indices, sizeof(int) * (size_t)n);
    Timeset_graph_fullrange = *fullrange;
    draw_timeset_area_gl();
  }
}

// ---- the archive section "timesets" ----------------------------------------------------
//   float 10.0; int Timeset_cnt; int[16] Time_set_geometry; int[16]
//   Time_set_mgeom; 4800 x {int 0 | int 1, 176-byte record image, count
//   floats}; float range min; float range max; int range set; int span
//   pending; int[4800] changed flags.
// Record image: name[80]; int step_defn[3]; int leftof[5], between[5],
// rightof[5]; int count; int handle (0); float time now; int case; int
// server id; int kind.

namespace {

bool put_record(FILE *fp, const Timeset_rec *t) {
  // The fixed part is 80 name bytes, 12 for the rules, 60 for the flags and 6 words of 4, together
  // 176. The 0 after the count fills the handle's place, and get_record reads and drops it.
  return fwrite(t->name, 1, TIMESET_NAME_LEN, fp) == TIMESET_NAME_LEN &&
         bkup_put_ints(fp, t->step_defn, 3) && bkup_put_ints(fp, t->leftof_allowed, 5) &&
         bkup_put_ints(fp, t->between_allowed, 5) && bkup_put_ints(fp, t->rightof_allowed, 5) &&
         bkup_put_int(fp, t->time_count) && bkup_put_int(fp, 0) &&
         bkup_put_float(fp, t->time_at_current) && bkup_put_int(fp, t->case_index) &&
         bkup_put_int(fp, t->server_id) && bkup_put_int(fp, t->kind) &&
         (t->time_count == 0 || bkup_put_floats(fp, t->times, t->time_count));
}

// An empty table takes 136 bytes of head, 19200 for the slot words, 16 for the range and pending
// state and 19200 for the flags: 38552, as in TIMESET_BKUP_EMPTY_BYTES.
int save(FILE *fp) {
  bool ok = bkup_put_float(fp, 10.0f) && bkup_put_int(fp, Timeset_cnt) &&
            bkup_put_ints(fp, Time_set_geometry, MAX_CASES) &&
            bkup_put_ints(fp, Time_set_mgeom, MAX_CASES);
  // Unused slots also write their 0, because restore reads a word for each of the MAX_TIMESETS
  // slots.
  for (int i = 0; ok && i < MAX_TIMESETS; i++) {
    const Timeset_rec *t = i < Timeset_cnt ? Timesets[i] : nullptr;
    ok = bkup_put_int(fp, t ? 1 : 0) && (!t || put_record(fp, t));
  }
  ok = ok && bkup_put_float(fp, Timeset_range_min) && bkup_put_float(fp, Timeset_range_max) &&
       bkup_put_int(fp, Timeset_range_set) && bkup_put_int(fp, Timeset_span_pending) &&
       bkup_put_ints(fp, Timeset_span_changed, MAX_TIMESETS);
  if (!ok) {
    perror("timeset_bkup:");
    return -1;
  }
  return 1;
}

// Records come from calloc and their times from malloc, so the smart pointer must release them
// with free_record and not with delete.
struct Owned_record {
  void operator()(Timeset_rec *t) const { free_record(t); }
};
using Record_ptr = std::unique_ptr<Timeset_rec, Owned_record>;

// Reads one record image and its times; a reason on failure.
const char *get_record(FILE *fp, Record_ptr *out) {
  // Three outcomes: null when the file could not be read, an empty text on success, and otherwise
  // the reason the content was refused. Until the move into *out, t owns the record and frees it
  // on each early return.
  Record_ptr t(static_cast<Timeset_rec *>(calloc(1, sizeof(Timeset_rec))));
  if (!t) return "no memory";
  int handle = 0;
  if (fread(t->name, 1, TIMESET_NAME_LEN, fp) != TIMESET_NAME_LEN ||
      !bkup_get_ints(fp, t->step_defn, 3) || !bkup_get_ints(fp, t->leftof_allowed, 5) ||
      !bkup_get_ints(fp, t->between_allowed, 5) || !bkup_get_ints(fp, t->rightof_allowed, 5) ||
      !bkup_get_int(fp, &t->time_count) || !bkup_get_int(fp, &handle) ||
      !bkup_get_float(fp, &t->time_at_current) || !bkup_get_int(fp, &t->case_index) ||
      !bkup_get_int(fp, &t->server_id) || !bkup_get_int(fp, &t->kind))
    return nullptr;
  // The name comes from the file, so its end is forced before it is used as a string.
  t->name[TIMESET_NAME_LEN - 1] = '\0';
  // The case later serves as an index into per-case arrays such as Time_set_geometry.
  if (t->case_index < 0 || t->case_index >= MAX_CASES) return "a time set names no case slot";
  // Checked before the allocation, so a damaged count cannot ask for a huge or negative size.
  if (t->time_count < 0 || t->time_count > MAX_TIMES_IN_SET) return "a time count is out of range";
  if (t->time_count > 0) {
    t->times = static_cast<float *>(malloc(sizeof(float) * (size_t)t->time_count));
    if (!t->times) return "no memory for timeset values";
    if (!bkup_get_floats(fp, t->times, t->time_count)) return nullptr;
  }
  *out = std::move(t);
  return "";
}

// -1 stands for "no set"; with 3 sets the accepted values are -1 to 2.
bool index_ok(int v, int cnt) { return v >= -1 && v < cnt; }

// The table is built aside and swapped in only when the whole section read
// and agreed with itself; otherwise the table is left empty.
int restore(FILE *fp) {
  float version = 0.0f;
  int cnt = 0, geometry[MAX_CASES], mgeom[MAX_CASES];
  const char *why = nullptr;
  std::vector<Record_ptr> recs;
  float range_min = 0, range_max = 0;
  int range_set = 0, pending = 0;
  // Static storage keeps this large array off the stack. It is copied to the live flags only after
  // success.
  static int changed[MAX_TIMESETS];
  bool ok = bkup_get_float(fp, &version) && bkup_get_int(fp, &cnt) &&
            bkup_get_ints(fp, geometry, MAX_CASES) && bkup_get_ints(fp, mgeom, MAX_CASES);
  if (ok && (cnt < 0 || cnt > MAX_TIMESETS)) why = "the time-set count is out of range";
  for (int i = 0; ok && !why && i < MAX_TIMESETS; i++) {
    int used = 0;
    ok = bkup_get_int(fp, &used);
    if (!ok) break;
    if (used == 0) continue;
    // Used slots must run from 0 without a gap: with a count of 3 exactly slots 0, 1 and 2. After
    // a hole, i is ahead of recs.size() and the section is refused.
    if (used != 1 || i != (int)recs.size() || i >= cnt) {
      why = "the stored slots do not match the time-set count";
      break;
    }
    Record_ptr t;
    const char *r = get_record(fp, &t);
    if (!r) ok = false;
    else if (*r) why = r;
    else recs.push_back(std::move(t));
  }
  if (ok && !why && (int)recs.size() != cnt) why = "the stored slots do not match the time-set count";
  for (int c = 0; ok && !why && c < MAX_CASES; c++)
    if (!index_ok(geometry[c], cnt) || !index_ok(mgeom[c], cnt))
      why = "a case names a time set that is not stored";
  // Once a reason is set the tail is not read, and ok stays true so that the reason is printed
  // instead of a system error.
  ok = ok && (why || (bkup_get_float(fp, &range_min) && bkup_get_float(fp, &range_max) &&
                      bkup_get_int(fp, &range_set) && bkup_get_int(fp, &pending) &&
                      bkup_get_ints(fp, changed, MAX_TIMESETS)));
  // The old sets go in either case. On failure the new records still belong to recs and are freed
  // on return.
  free_the_timesets();
  if (!ok || why) {
    if (!ok) perror("timeset_bkup:");
    else fprintf(stderr, "timeset_bkup: %s; no time set restored.\n", why);
    return -1;
  }
  // release() hands each record over to the table; without it recs would free records that
  // Timesets still points to.
  for (int i = 0; i < cnt; i++) Timesets[i] = recs[(size_t)i].release();
  Timeset_cnt = cnt;
  memcpy(Time_set_geometry, geometry, sizeof geometry);
  memcpy(Time_set_mgeom, mgeom, sizeof mgeom);
  Timeset_range_min = range_min;
  Timeset_range_max = range_max;
  Timeset_range_set = range_set;
  Timeset_span_pending = pending;
  memcpy(Timeset_span_changed, changed, sizeof changed);
  return 1;
}

}  // namespace

int timeset_bkup(FILE *fp, int mode) {
  switch (mode) {
    case BKUP_SAVE: return save(fp);
    case BKUP_RESTORE: return restore(fp);
    case BKUP_RESET:
      free_the_timesets();
      // The old minimum and maximum may stay, since the next set to arrive overwrites both while
      // this is 0.
      Timeset_range_set = 0;
      Timeset_span_pending = -1;
      return 1;
    default: return 1;
  }
}

void (*Timeset_graph_drawer)() = nullptr;

void draw_timeset_area_gl() {
  if (Timeset_graph_drawer) Timeset_graph_drawer();
}
void manage_timeset_gl(int) {}
