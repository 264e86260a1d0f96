// Solution time (see soltime.h).
//
// The values live in model/solution_time.h and change only through
// soltime_timevals; this file validates every new value against the
// overall time line, records the user's changes as "solution_time:" lines,
// and makes a new current time active through change_timesteps.  It also
// owns the time-set selection of the rule commands.
#include "anim/soltime.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "anim/timeset.h"
#include "base/bkup_section.h"
#include "base/bkup_words.h"
#include "base/real_text.h"
#include "base/screen.h"
#include "client/command_dlog.h"
#include "data/partbuild.h"
#include "data/pbuild.h"
#include "derived/clip.h"
#include "derived/iso.h"
#include "flow/trace.h"
#include "model/anim_state.h"
#include "model/realtime.h"
#include "model/time_steps.h"
#include "model/variables.h"
#include "query/query_time.h"
#include "variables/var_time.h"
#include "variables/variables.h"
#include "variables/variables_dlog.h"

// Turns a requested step or time into matching begin, current and end values, each held both as a
// step and as a time. The setters for the range and the current value take a copy with current(),
// change it, and call store() only after their checks, so a refused value leaves the shared state
// alone. Soltime_showtype decides whether a number means a step or a time, Soltime_timtype whether
// it is cut to a whole step. Command lines arrive at soltime_cmdproc and reach the same setters
// with from_command 1, which keeps them from being recorded again. The rule commands need a
// selection filled beforehand by "timeset_select".
const Cmd_option_rec Cmd_soltype[] = {{"discrete", 0}, {"continuous", 1}, {"", -99}};
const Cmd_option_rec Cmd_shotype[] = {{"step", 0}, {"time", 1}, {"", -99}};
const Cmd_option_rec Cmd_tsdefn[] = {{"undefined", 0}, {"interpolate", 1}, {"nearest", 2},
                                     {"left", 3},      {"right", 4},       {"", -99}};

// Kept from one command to the next; only the first Soltime_timeset_selection_count entries are
// valid.
static int Soltime_timeset_selection[MAX_TIMESETS];  // client indices chosen by "timeset_select"
static int Soltime_timeset_selection_count = 0;

namespace {

const char *const Category = "solution_time:";

// A time line needs at least two steps, so data with a single step counts as having no time. The
// helpers below index Time_steps without a test, so this must have returned true first.
bool have_data() { return Time_tot_steps >= 2 && Time_steps; }
int last_index() { return Time_tot_steps - 1; }
// Each row of Time_steps holds the step number in [0] and its simulation time in [1].
float first_step() { return Time_steps[0][0]; }
float last_step() { return Time_steps[last_index()][0]; }
float first_time() { return Time_steps[0][1]; }
float last_time() { return Time_steps[last_index()][1]; }
float time_of(int step) { return soltime_step_time(step); }

// cur is a float because the continuous type can stand between two steps, such as 3.7, while the
// range limits are whole steps.
struct Values {
  int beg, end;
  float begt, cur, curt, endt;
};

Values current() {
  Values v;
  soltime_timevals(0, 0, &v.beg, &v.begt, &v.cur, &v.curt, &v.end, &v.endt);
  return v;
}

// Taken by value: soltime_timevals wants addresses even when it writes, and the caller's copy
// stays untouched.
void store(Values v) { soltime_timevals(1, 0, &v.beg, &v.begt, &v.cur, &v.curt, &v.end, &v.endt); }

// Returns -1 so that a check can show its message and leave in one statement. It does not set
// Command_proc_err; soltime_cmdproc does that for command lines.
int refuse(const char *text) {
  disperr(text);
  return -1;
}

// A user's change as a "solution_time:" line, while recording is on.
void record(int from_command, const char *keyword, const char *format = nullptr, double f = 0,
            int d = 0, const char *word = nullptr) {
  if (from_command || Recrdr != 1) return;
  char line[160];
  // No format gives the keyword alone, a word wins over the format, "%d" prints d, and any other
  // format prints f. For example ("begin_step", "%d", 0, 3) gives "solution_time: begin_step 3".
  if (!format) snprintf(line, sizeof line, "%s %s", Category, keyword);
  else if (word) snprintf(line, sizeof line, "%s %s %s", Category, keyword, word);
  else if (strcmp(format, "%d") == 0) snprintf(line, sizeof line, "%s %s %d", Category, keyword, d);
  else
    snprintf(line, sizeof line, "%s %s %s", Category, keyword, real_text((float)f, "%f").c);
  cmdrec(line);
}

const char *option_word(const Cmd_option_rec *list, int value) {
  // The empty keyword ends the list, so the -99 of the last entry is never compared.
  for (int i = 0; list[i].keyword[0]; i++)
    if (list[i].value == value) return list[i].keyword;
  return "";
}

// Sets steps and times together so they agree; cur and curt are left to the caller.
void whole_range(Values *v) {
  v->beg = (int)first_step();
  v->end = (int)last_step();
  v->begt = first_time();
  v->endt = last_time();
}

// The variables panel's available list follows the new time, with the
// same rows selected as before.
void refresh_variable_list() {
  int single = -1, *several = nullptr, n = 0;
  // The selection must be read before var_avlvlist_updt rebuilds the list. One selected row comes
  // back in single, more than one in several, and a failed lookup selects nothing again.
  if (var_index_from_list(0, 5, Var_listbycase, &single, &several, &n) < 0) n = 0;
  var_avlvlist_updt();
  for (int i = 0; i < n; i++)
    var_select_in_list(0, n == 1 ? single : several[i], 5, Var_listbycase, 0);
  free(several);
  var_avail_select(1);
}

}  // namespace

// adjust_timestep takes the time by address; whatever it may write there is dropped, and only the
// step is used.
int soltime_match_simt_to_step(float time) {
  float t = time;
  return adjust_timestep(&t);
}

int soltime_update_curtime(float value) {
  if (!have_data()) return refuse("Must have time dependent data to update the time.");
  Values v = current();
  if (Soltime_showtype == 0) {
    // The discrete type cuts before the range check. With a last step of 9, a value of 9.6 is
    // accepted as 9, while the continuous type refuses it.
    float step = Soltime_timtype == 0 ? (float)(int)value : value;
    if (step < first_step() || step > last_step())
      return refuse("Specified time out of time step range.");
    // A whole step has its time in the table; a fractional one has to be converted by
    // step_to_time.
    float time = Soltime_timtype == 0 ? time_of((int)step) : step_to_time(-1, step);
    // With a begin step of 5, a new current step of 2.6 moves the begin to 2.
    if (step < (float)v.beg) v.beg = (int)step;
    if (step > (float)v.end) v.end = (int)step;
    // Read again even when the range did not move, so a limit that had been set to a time between
    // steps becomes the time of its step.
    v.begt = time_of(v.beg);
    v.endt = time_of(v.end);
    v.cur = step;
    v.curt = time;
  } else {
    int step = soltime_match_simt_to_step(value);
    float time = value;
    // The discrete type replaces the given time by that of the matched step; the continuous type
    // keeps it as given. The range check below tests the resulting time.
    if (Soltime_timtype == 0) {
      if (step < 0) return refuse("Couldn't match given simulation time to a time step.");
      time = time_of(step);
    }
    if (time < first_time() || time > last_time())
      return refuse("Specified time is out of simulation time range.");
    if (time < v.begt) v.begt = time;
    if (time > v.endt) v.endt = time;
    v.cur = (float)step;
    v.curt = time;
  }
  store(v);
  return 1;
}

int soltime_update_time(float value, int from_command) {
  if (!have_data()) return refuse("Must have time dependent data to update the time.");
  if (Flprun == 1)
    return refuse("Cannot change time when the Animation Flipbook is   \nrunning.  Please "
                  "toggle-off 'Run' under the Flipbook\nsection of the Animation dialog first.    "
                  "          ");
  if (soltime_update_curtime(value) < 0) return -1;
  // Records the stored value, not the one passed in, so 3.7 in discrete type is written as 3 and
  // plays back the same.
  if (Soltime_showtype == 0) record(from_command, "current_step", "%f", Soltime_curstep);
  else record(from_command, "current_simtime", "%f", Soltime_cursimt);
  // A second line is needed because a played "current_step" or "current_simtime" only stores its
  // value; "update_to_current" is what makes it active.
  record(from_command, "update_to_current");
  end_interactive_creation();
  set_working_cursor("**Changing Time Steps**");
  // Takes the time even when steps are shown; soltime_update_curtime has stored both forms by now.
  // The refreshes below must follow, since they show the data of the new time.
  change_timesteps(Soltime_cursimt, 0);
  unset_working_cursor();
  refresh_variable_list();
  get_fresh_pbuild_info();
  data_partbld_refresh();
  iso_interactive_timechangeinit();
  return 1;
}

void soltime_step(int direction) {
  // In discrete type a current step of -1 marks that there is no valid current time to move from.
  if (Soltime_timtype == 0 && Soltime_curstep == -1.0f) {
    disperr("You must have a valid current time.");
    return;
  }
  if (Time_tot_steps < 1 || !Time_steps) return;
  float now = Soltime_showtype == 0 ? Soltime_curstep : Soltime_cursimt;
  // The increment is in the unit being shown, steps or time. From step 4 with increment 2,
  // direction -1 gives 2.
  float next = now + (float)direction * Soltime_increment;
  float lo = Soltime_showtype == 0 ? first_step() : first_time();
  float hi = Soltime_showtype == 0 ? last_step() : last_time();
  // The move is dropped, not shortened: at step 9 of 0..10 with increment 2, the value stays 9
  // instead of stopping at 10.
  if (next < lo || next > hi) return;
  soltime_update_time(next, 0);
}

int soltime_update_begendtime(int which, float value, int from_command) {
  if (!have_data()) return refuse("Must have time dependent data to change beg and end.");
  Values v = current();
  if (Soltime_showtype == 0) {
    // Range limits are whole steps in both update types, so 3.7 becomes 3 even when the type is
    // continuous.
    int step = (int)value;
    if (which == 0) v.beg = step;
    else v.end = step;
    // Both limits are tested, including the one not being changed, since the stored one may not
    // fit the present time line.
    if (v.beg < first_step() || v.beg > last_step() || v.end < first_step() || v.end > last_step())
      return refuse("Values are out of time step range.");
    if (v.end < v.beg) return refuse("Beginning time must be less than ending time.");
    // Only the limit being moved is held against the current value. Equal values pass, so the
    // range may begin exactly at the current step.
    if (which == 0 && (int)v.cur < v.beg)
      return refuse("Beginning time must be less than current time.");
    if (which == 1 && v.end < (int)v.cur)
      return refuse("Ending time must be greater than current time.");
    v.begt = time_of(v.beg);
    v.endt = time_of(v.end);
    store(v);
    record(from_command, which == 0 ? "begin_step" : "end_step", "%d", 0, step);
    return 1;
  }
  int step = soltime_match_simt_to_step(value);
  float time = value;
  // As for the current value, the discrete type snaps to the time of the matched step, and that
  // snapped time is what gets checked, stored and recorded.
  if (Soltime_timtype == 0) {
    if (step < 0) return refuse("Couldn't match given simulation time to a time step.");
    time = time_of(step);
  }
  if (which == 0) {
    v.beg = step;
    v.begt = time;
  } else {
    v.end = step;
    v.endt = time;
  }
  if (v.begt < first_time() || v.begt > last_time() || v.endt < first_time() ||
      v.endt > last_time())
    return refuse("Values are out of simulation time range.");
  // Compared by time, not by step, because in continuous type two different times can match the
  // same step.
  if (v.endt < v.begt) return refuse("Beginning time must be less than ending time.");
  if (which == 0 && v.curt < v.begt)
    return refuse("Beginning time must be less than current time.");
  if (which == 1 && v.endt < v.curt)
    return refuse("Ending time must be greater than current time.");
  store(v);
  record(from_command, which == 0 ? "begin_simtime" : "end_simtime", "%f", time);
  return 1;
}

int soltime_update_increment(float value, int from_command) {
  if (!have_data()) {
    // With Context_file set, missing time data counts as success and the increment stays
    // unchanged, so no message appears.
    if (Context_file) return 1;
    return refuse("Must have time dependent data to change increment.");
  }
  // Cut to a whole number in discrete type, whichever unit is shown: 2.7 is stored as 2.
  Soltime_increment = Soltime_timtype == 1 ? value : (float)(int)value;
  record(from_command, "increment", "%f", Soltime_increment);
  return 1;
}

int soltime_update_cycle(int cycles, int from_command) {
  if (!have_data()) return refuse("Must have time dependent data to change # of cycles.");
  if (cycles < 1) return refuse("The number of time cycles must be at least 1.");
  // This changes the time line, so Time_steps is tested again and the values are read only
  // afterwards. Nothing taken from the table before this call may be used after it.
  number_time_cycles(&cycles, 1);
  if (Time_tot_steps < 1 || !Time_steps) return refuse("Could not reset time step.");
  Values v = current();
  // Fewer cycles can leave the current step beyond the end. If 30 steps shrink to 10, a current
  // step of 25 becomes 9 and its time has to be made active.
  if (v.cur > (float)last_index()) {
    v.cur = (float)last_index();
    Soltime_curstep = v.cur;
    if (set_active_time(Time_steps[last_index()][1]) == -1) {
      disperr("Could not reset time step.");
      // Set here as well as in soltime_cmdproc; a call with from_command 0 leaves the flag alone.
      if (from_command) Command_proc_err = 1;
      active_variables_update_case();
      return -1;
    }
  }
  // Looked up even when the step did not change, because the new time line may give it another
  // time. The range is then reset to the whole line, dropping any narrower one.
  v.curt = step_to_time(-1, v.cur);
  whole_range(&v);
  store(v);
  record(from_command, "#_of_cycles", "%d", 0, cycles);
  return 1;
}

int soltime_zoomout() {
  if (!have_data()) return refuse("Must have time dependent data to zoom.");
  Values v = current();
  whole_range(&v);
  store(v);
  record(0, "zoomout");
  return 1;
}

// Only the setting changes: values already stored are not cut or converted until the next setter
// runs.
void soltime_type_mod(int update_type) {
  Soltime_timtype = update_type;
  record(0, "update_type", "%s", 0, 0, option_word(Cmd_soltype, update_type));
}

void soltime_timeas_mod(int show_as) {
  Soltime_showtype = show_as;
  record(0, "show_as", "%s", 0, 0, option_word(Cmd_shotype, show_as));
}

int soltime_timeset_selection(int *indices, int capacity) {
  int n = Soltime_timeset_selection_count < capacity ? Soltime_timeset_selection_count : capacity;
  // A negative capacity would become a huge size_t, so the length is held at 0 or more. Entries
  // beyond capacity are left out, and the count returned is the number copied.
  memcpy(indices, Soltime_timeset_selection, sizeof(int) * (size_t)(n > 0 ? n : 0));
  return n;
}

// ---- the "solution_time:" commands ------------------------------------------------------

namespace {

// The option's value, or -1 (the parameter may first be asked for).
int option_value(const char *params, const Cmd_option_rec *list) {
  char *answer = nullptr;
  // The -2 keeps a parameter that could not be obtained apart from a word that is not in the list
  // (-1); callers show their own message only for the second.
  if (cmd_param_asked(&params, &answer, Cmd_no_value_entered) < 0) return -2;
  int value = -1;
  for (int i = 0; list[i].keyword[0]; i++)
    if (strcasecmp(list[i].keyword, params) == 0) value = list[i].value;
  // params may point at the answer after the call above, so it is released only once the
  // comparisons are done.
  free(answer);
  return value;
}

// "timeset_select": blank-separated whole numbers, each stored minus 1; a
// word that is none fails the line, naming it. 1, or -1.
int select_timesets(const char *params, int cat_index) {
  // Cleared first, so a line without numbers empties the selection.
  Soltime_timeset_selection_count = 0;
  const char *p = params;
  // Stops when the table is full; words after that are not read.
  while (Soltime_timeset_selection_count < MAX_TIMESETS) {
    p += strspn(p, " \t");
    const size_t n = strcspn(p, " \t");
    if (!n) break;
    double v = 0.0;
    // The leading :: picks the global whole_range, not the one in this file that fills a Values.
    // The lower limit leaves room for the subtraction of 1 below without overflowing an int.
    if (cmd_word_number(cat_index, "timeset_select", std::string(p, n),
                        ::whole_range(-2147483646L, 2147483647L), &v) < 0) {
      // One bad word discards the numbers before it too: "1 3 x" leaves nothing selected.
      Soltime_timeset_selection_count = 0;
      return -1;
    }
    // Lines count time sets from 1, the client from 0, so "1 3" stores 0 and 2.
    Soltime_timeset_selection[Soltime_timeset_selection_count++] = (int)(v - 1);
    p += n;
  }
  return 1;
}

// One of the rule commands: every selected set must allow the rule before
// any of them takes it.
int set_rule(int which, const char *params) {
  static const char *const Place[3] = {"Left Of", "Between", "Right Of"};
  int rule = option_value(params, Cmd_tsdefn);
  if (rule == -2) return -1;
  if (rule < 0) return refuse("solution_time: Incorrect Timeset Definition.");
  // With nothing selected both passes do nothing and the command succeeds.
  const int n = Soltime_timeset_selection_count;
  for (int pass = 0; pass < 2; pass++) {
    for (int k = 0; k < n; k++) {
      int index = Soltime_timeset_selection[k];
      float defn[3];
      int allowed[3][TIMESET_RULES], c = 0;
      char name[TIMESET_NAME_LEN];
      // The last argument 0 reads and 1 writes. The write takes all three rules at once, so they
      // are read first and only the one in slot is replaced; the other two go back as they were.
      if (timeset_partialattributes(index, defn, name, allowed[0], allowed[1], allowed[2], &c,
                                    0) < 0)
        return refuse("Failed to set timeset attributes.");
      const int slot = which == 0 ? 0 : which == 1 ? 1 : 2;
      if (pass == 0) {
        if (!allowed[slot][rule]) {
          char text[200];
          // index + 1 turns the client index back into the number used on the command line.
          snprintf(text, sizeof text, "Timeset %d does not allow '%s' to be '%s'.", index + 1,
                   Place[slot], params);
          return refuse(text);
        }
        continue;
      }
      defn[slot] = (float)rule;
      if (timeset_partialattributes(index, defn, name, allowed[0], allowed[1], allowed[2], &c,
                                    1) < 0)
        return refuse("Failed to set timeset attributes.");
    }
  }
  return 1;
}

// The step and simtime commands share one setter, and Soltime_showtype, not the keyword, decides
// how the number is read. A "show_as" line that matters must therefore come before them.
int value_line(int which_kind, float value) {
  switch (which_kind) {
    case SOLTIME_BEGIN_SIMTIME:
    case SOLTIME_BEGIN_STEP: return soltime_update_begendtime(0, value, 1);
    case SOLTIME_END_SIMTIME:
    case SOLTIME_END_STEP: return soltime_update_begendtime(1, value, 1);
    case SOLTIME_CURRENT_SIMTIME:
    // Stores the value without changing the scene; that waits for "update_to_current".
    case SOLTIME_CURRENT_STEP: return soltime_update_curtime(value);
    case SOLTIME_INCREMENT: return soltime_update_increment(value, 1);
    case SOLTIME_CYCLES: return soltime_update_cycle((int)value, 1);
    default: return 1;
  }
}

}  // namespace

namespace {

int soltime_command(const char *params, int cat_index, int kw_row, int cmd_id) {
  if (kw_row == CMD_NOT_FOUND) return refuse("solution_time: The command does not exist.");
  if (!params) params = "";
  float values[4] = {};
  switch (cmd_id) {
    case SOLTIME_BEGIN_SIMTIME: case SOLTIME_CURRENT_SIMTIME: case SOLTIME_END_SIMTIME:
    case SOLTIME_BEGIN_STEP: case SOLTIME_CURRENT_STEP: case SOLTIME_END_STEP:
    case SOLTIME_INCREMENT: case SOLTIME_CYCLES:
      if (cmd_process_params(cat_index, kw_row, params, values) < 0)
        return refuse("solution_time: Parameters of the command were incorrect.");
      // Without time data a well-formed value line is ignored and succeeds, where the setters
      // would refuse it, so a command file can also play on data that has no time line.
      if (!have_data()) return 1;
      return value_line(cmd_id, values[0]) < 0 ? -1 : 1;
    case SOLTIME_UPDATE_TYPE: {
      int v = option_value(params, Cmd_soltype);
      if (v == -2) return -1;
      if (v < 0) return refuse("solution_time: Incorrect update type.");
      // Assigned directly, because soltime_type_mod would record the line again.
      Soltime_timtype = v;
      return 1;
    }
    case SOLTIME_SHOW_AS: {
      int v = option_value(params, Cmd_shotype);
      if (v == -2) return -1;
      if (v < 0) return refuse("solution_time: Incorrect Show As type.");
      Soltime_showtype = v;
      return 1;
    }
    case SOLTIME_UPDATE_TO_CURRENT:
      if (have_data())
        soltime_update_time(Soltime_showtype == 0 ? Soltime_curstep : Soltime_cursimt, 1);
      return 1;
    case SOLTIME_ZOOMOUT:
      if (have_data()) {
        Values v = current();
        // Done before step_to_time so that it gets a step within the time line. With 10 steps, 9.5
        // passes, while -1 or 10 falls back to 0.
        if (v.cur < 0.0f || v.cur >= (float)Time_tot_steps) {
          fprintf(stderr, "Current time step out of range using time step [0].\n");
          v.cur = 0.0f;
        }
        v.curt = step_to_time(-1, v.cur);
        whole_range(&v);
        store(v);
      }
      return 1;
    case SOLTIME_TIMESET_SELECT: return select_timesets(params, cat_index);
    case SOLTIME_TIMESET_LEFTOF: return set_rule(0, params);
    case SOLTIME_TIMESET_BETWEEN: return set_rule(1, params);
    case SOLTIME_TIMESET_RIGHTOF: return set_rule(2, params);
    case SOLTIME_TIMESET_UPDATE:
      // Without a selection there is nothing to update, and the command still succeeds.
      if (Soltime_timeset_selection_count > 0) update_timeset_boundaries();
      return 1;
    case SOLTIME_ZOOMIN: {
      // Taken and checked, but it changes nothing.
      float v[2];
      return cmd_process_params(cat_index, kw_row, params, v) < 0 ? -1 : 1;
    }
    default: return refuse("solution_time: The command does not exist.");
  }
}

}  // namespace

int soltime_cmdproc(const char *, const char *, const char *, const char *params, int cat_index,
                    int kw_row, int cmd_id, const int *, int) {
  int r = soltime_command(params, cat_index, kw_row, cmd_id);
  // The one place where a refusal of any of these commands becomes a command error, so the setters
  // can also serve calls that are not commands.
  if (r < 0) Command_proc_err = 1;
  return r;
}

void soltime_ref(int cat_index) {
  // The refresh callback is optional; the timeset area is drawn with or without it.
  if (Soltime_calls.refresh) Soltime_calls.refresh();
  draw_timeset_area_gl();
  if (cat_index >= 0 && cat_index < CMD_NCATEGORIES) Cmds_cat[cat_index].refresh_needed = 0;
}

// ---- the archive section "soltime interface" -------------------------------------------
//   float 7.0; int begstep, endstep, timtype, showtype; float curstep,
//   begsimt, cursimt, endsimt, increment.  40 bytes.

int soltime_bkup(FILE *fp, int mode) {
  auto failed = [] {
    perror("soltime_bkup:");
    return -1;
  };
  if (mode == BKUP_SAVE) {
    // Order and sizes must match the restore branch below: 4 bytes of version, 16 of ints and 20
    // of floats make the 40 of SOLTIME_BKUP_BYTES.
    int ints[4] = {Soltime_begstep, Soltime_endstep, Soltime_timtype, Soltime_showtype};
    float floats[5] = {Soltime_curstep, Soltime_begsimt, Soltime_cursimt, Soltime_endsimt,
                       Soltime_increment};
    bool ok = bkup_put_float(fp, 7.0f) && bkup_put_ints(fp, ints, 4) && bkup_put_floats(fp, floats, 5);
    return ok ? 1 : failed();
  }
  if (mode == BKUP_RESTORE) {
    // The ints are taken as soon as their block has come.
    float version = 0.0f, floats[5];
    int ints[4];
    // The version is read to move past it; its value is not compared.
    if (!bkup_get_float(fp, &version) || !bkup_get_ints(fp, ints, 4)) return failed();
    int *const int_values[4] = {&Soltime_begstep, &Soltime_endstep, &Soltime_timtype,
                                &Soltime_showtype};
    for (int k = 0; k < 4; k++) *int_values[k] = ints[k];
    // If this block cannot be read, the four ints are already replaced while the floats keep their
    // old values.
    if (!bkup_get_floats(fp, floats, 5)) return failed();
    float *const float_values[5] = {&Soltime_curstep, &Soltime_begsimt, &Soltime_cursimt,
                                    &Soltime_endsimt, &Soltime_increment};
    for (int k = 0; k < 5; k++) *float_values[k] = floats[k];
    return 1;
  }
  if (mode == BKUP_RESET) {
    // Back to discrete steps with an increment of 1 and all range values 0.
    Soltime_timtype = Soltime_showtype = 0;
    Soltime_begstep = Soltime_endstep = 0;
    Soltime_curstep = Soltime_begsimt = Soltime_cursimt = Soltime_endsimt = 0.0f;
    Soltime_increment = 1.0f;
  }
  // Reached after a reset, and also for a mode not handled above, which changes nothing and counts
  // as success.
  return 1;
}
