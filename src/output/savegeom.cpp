// Saving geometric entities (see savegeom.h).  Owns the "savegeom:"
// settings; the command part selection is the shared one of the part
// module (Cmd_part_wrking_cnt / Cmd_part_wrking_extnumber).
//
// "write_geom" on the current case's channel, in this order:
//   -> string "write_geom" (10 bytes, no NUL)
//   -> string: the prefix with its NUL (length + 1 bytes)
//   -> int array: the part numbers kept
//   -> int binary flag, float maximum file size (MB), int single file flag,
//      int count of time steps
//   <- int: -1 refused (nothing more is sent), anything else goes on
//   -> float array: the count times (steps begin, begin + step, ...)
//   -> one string per part kept, its name (no NUL)
//   <- int: -1 failed, 17 the maximum file size was exceeded, else written
// After a -1 a server that tells its refusals is asked why ("read error"),
// and its text is shown with the failure.
// "front animate on" (16 bytes) and "front animate off" (17 bytes), no
// reply, bracket a VRML export over time steps on every active case.
#include "output/savegeom.h"

#include <strings.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "anim/flipbook.h"
#include "base/ccp.h"
#include "base/real_text.h"
#include "base/screen.h"
#include "base/whole_file.h"
#include "base/textutil.h"
#include "client/cases.h"
#include "client/command_dlog.h"
#include "client/conect.h"
#include "client/file_select_comm.h"
#include "model/anim_state.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/time_steps.h"
#include "output/vrml_scene.h"
#include "parts/part_apply.h"
#include "parts/part_record.h"
#include "parts/read.h"
#include "query/query_time.h"
#include "variables/var_time.h"

// Exports parts as case files written by the server or as VRML written by the client, from two
// front ends. savegeom_cmdproc stores settings line by line and acts on them at the save line;
// save_geometric takes its values from the dialog's fields and, after a success, records them as
// the same command lines. Both end in write_geom, which picks write_vrml or write_case and returns
// a code that the caller turns into messages. The reason for a failure travels beside that code in
// Server_said, which write_geom clears at its start and with_reason appends.
enum Savegeom_cmd_id {
  SAVEGEOM_BEGIN_STEP = 0,
  SAVEGEOM_END_STEP = 1,
  SAVEGEOM_STEP_BY = 2,
  SAVEGEOM_BINARY = 3,
  SAVEGEOM_FORMAT = 4,
  SAVEGEOM_SAVE = 5,
  SAVEGEOM_SELECT_BEGIN = 6,
  SAVEGEOM_SELECT_END = 7,
  SAVEGEOM_SINGLE_FILE = 8,
  SAVEGEOM_MAXIMUM_FILE_SIZE = 9,
  SAVEGEOM_SELECT_ALL_STEPS = 10,
};

// Three of the words select the case format. The empty keyword ends the search loop in
// savegeom_cmdproc, so it must stay last and its -99 is never stored.
const Cmd_option_rec savgeomformat[] = {
    {"case", SAVEGEOM_CASE}, {"vrml", SAVEGEOM_VRML}, {"quivane", SAVEGEOM_CASE},
    {"quivane_lumo", SAVEGEOM_CASE}, {"", -99}};

// Each row ties a keyword to an id that savegeom_cmdproc switches on, so a new command needs an
// enum value, a row here and a case there.
const Cmd_keyword_rec Cmds_savegeom[] = {
    {"begin_step", 1, 'd', 0, SAVEGEOM_BEGIN_STEP, nullptr},
    {"end_step", 1, 'd', 0, SAVEGEOM_END_STEP, nullptr},
    {"step_by", 1, 'd', 0, SAVEGEOM_STEP_BY, nullptr},
    {"binary", 1, 'n', 0, SAVEGEOM_BINARY, nullptr},
    {"format", 1, 's', 0, SAVEGEOM_FORMAT, savgeomformat},
    {"save_geometric_entities", 1, 's', 0, SAVEGEOM_SAVE, nullptr},
    {"select_begin", 0, 'b', 0, SAVEGEOM_SELECT_BEGIN, nullptr},
    {"select_end", 0, 'e', 0, SAVEGEOM_SELECT_END, nullptr},
    {"single_file", 1, 'n', 0, SAVEGEOM_SINGLE_FILE, nullptr},
    {"maximum_file_size", 1, 'f', 0, SAVEGEOM_MAXIMUM_FILE_SIZE, nullptr},
    {"select_all_steps", 0, 'z', 0, SAVEGEOM_SELECT_ALL_STEPS, nullptr},
    CMD_KEYWORD_END,
};

// savegeom_settings_reset repeats these values; change both together.
Savegeom_settings_rec Savegeom_settings = {SAVEGEOM_UNSET, 0, 0, 0, 1, 0, 0.0f};

const char *const Savegeom_vrml_directions =
    "The visible parts will be saved as displayed. The files will be saved\nby the Quivane client "
    "with .wrl appended to it.                      ";
const char *const Savegeom_case_directions =
    "Please select the parts you wish to save from the Parts list, activate \nthe variables you "
    "wish to save from the Variables list, and then fill  \nin the following information. These "
    "files will be saved by the Quivane \nserver as *.geo, *.case, *.variable                     "
    "                ";

namespace {

const char *const Completed = "The save of geometric entities has been completed.";
const char *const Too_large = "Write failed: maximum user-defined file size exceeded.\n";
const char *const Begin_after_end = "Beg Time Step is greater than End Time Step.";
const char *const Left_out =
    "Some parts not saved.  Profiles, vector arrow, contour, and particle \ntrace parts can not "
    "be saved.  Further, only parts of the current \ncase can be saved.";

// Part types the case format never writes.
bool unwritable_type(int type) {
  // write_case drops parts of these types one at a time; if others remain, the export goes on and
  // reports SAVEGEOM_PARTS_LEFT_OUT.
  return type == PART_CONTOUR || type == PART_TRACE || type == PART_PROFILE || type == PART_ARROW ||
         type == PART_TENSOR;
}

// The steps begin, begin + step, ... up to end (step 0 acts as 1).
int step_count(int begin, int end, int step) {
  // The division rounds down, so the last step may fall short of end: 2 to 9 by 3 gives 7 / 3 + 1
  // = 3 steps, namely 2, 5 and 8.
  if (begin > end) return 0;
  const long inc = step == 0 ? 1 : step;
  return (int)(((long)end - begin) / inc + 1);
}

void all_cases(const char *keyword) {
  const int len = (int)strlen(keyword);
  // Online is indexed one past the case number, while Case_info and Isockt use the case number
  // itself.
  for (int c = 0; c < MAX_CASES; c++)
    if (Case_info[c].active && Online[c + 1]) ccsstr(Isockt[c], keyword, len);
}

// Why the last export failed: the server's refusal, or the client's own
// reason for a file it writes ("" when nothing was said).
std::string Server_said;

// The server's -1, its reason kept for the failure's message.
int server_refused(int ch_case) {
  char why[1025];  // as much of the text as a refusal keeps
  // Without a text from the server, Server_said stays as write_geom left it, empty, and the
  // failure is shown without a reason.
  if (connect_read_refusal(ch_case, why, sizeof why) == 1) Server_said = why;
  return -1;
}

// Reduces the list to writable parts of the current case, works out the step times, then holds the
// exchange on that case's channel. Nothing is sent unless a part is kept and the case is online.
// The result is -1 for an empty list, a failed transfer or a refusal, SAVEGEOM_TOO_LARGE when the
// server says so, and otherwise the status settled before sending.
int write_case(int count, const int *numbers, const char *prefix, int binary, int begin, int end,
               int step, float max_size_mb, int single_file) {
  std::vector<int> listed(MAX_PARTS + 1), kept;
  int n = 0;
  if (count > 0 && numbers) {
    std::vector<int> in(numbers, numbers + count);
    std::vector<int> out((size_t)count * 1 + MAX_PARTS);
    uncompress_part_list(count, &n, in.data(), out.data());
    listed.assign(out.begin(), out.begin() + n);
  } else {
    listed.clear();
  }
  for (int number : listed) {
    const Part_rec *p = part_by_number(number);
    // The null test must come first, since the other tests read the record. Groups are dropped as
    // well, and so count as left out.
    if (!p || p->group || unwritable_type(p->type) || p->case_index != Case_num) continue;
    kept.push_back(number);
  }
  if (kept.empty()) return -1;
  // Compared with the expanded list, not with count: 5 numbers listed and 3 kept gives
  // SAVEGEOM_PARTS_LEFT_OUT.
  const int status = (int)kept.size() < (int)listed.size() ? SAVEGEOM_PARTS_LEFT_OUT : 1;
  const int steps = step_count(begin, end, step);
  const int inc = step == 0 ? 1 : step;
  std::vector<float> times((size_t)steps);
  for (int k = 0; k < steps; k++) times[(size_t)k] = step_to_time(-1, (float)((long)begin + (long)k * inc));
  if (Case_num < 0 || Case_num >= MAX_CASES || !Online[Case_num + 1]) return -1;
  const int ch = Isockt[Case_num];
  int reply = 0;
  // The chain sends the items in the order the server reads them and stops at the first failure,
  // so the reply is awaited only after all of them have gone out. Reordering the terms changes the
  // protocol.
  if (ccsstr(ch, "write_geom", 10) != 0 || ccsstr(ch, prefix, (int)strlen(prefix) + 1) != 0 ||
      ccsinn(ch, kept.data(), (int)kept.size()) != 0 || ccsint(ch, binary) != 0 ||
      ccsflt(ch, max_size_mb) != 0 || ccsint(ch, single_file) != 0 || ccsint(ch, steps) != 0 ||
      ccrint(ch, 1, &reply) != 0)
    return -1;
  if (reply == -1) return server_refused(Case_num);
  if (ccsfln(ch, times.data(), steps) != 0) return -1;
  // Names follow the order of the part numbers already sent. A part without a record still sends
  // an empty name, because the server expects one string per number.
  for (int number : kept) {
    const Part_rec *p = part_by_number(number);
    const char *name = p ? p->name : "";
    if (ccsstr(ch, name, (int)strlen(name)) != 0) return -1;
  }
  if (ccrint(ch, 1, &reply) != 0) return -1;
  if (reply == -1) return server_refused(Case_num);
  // Takes precedence over the left-out status, as the callers treat it as a failure.
  if (reply == SAVEGEOM_TOO_LARGE) return reply;
  return status;
}

// Writes one .wrl file, either the scene as displayed or a sequence over time steps. The part list
// plays no role here. A reason found on the client side goes into Server_said, so with_reason
// shows it just as it shows a server's refusal.
int write_vrml(const char *prefix, int begin, int end, int step) {
  const std::string file = std::string(prefix) + ".wrl";
  if (strlen(prefix) >= SAVEGEOM_VRML_PREFIX) {
    Server_said = "The name of the VRML file '" + file + "' is too long: its prefix has " +
                  std::to_string(strlen(prefix)) + " characters, at most " +
                  std::to_string(SAVEGEOM_VRML_PREFIX - 1) + " may be given.";
    return -1;
  }
  // Equal ends write the displayed scene with position 0 of 0: the time is not changed, no
  // flipbook is stopped and no bracket is sent.
  if (begin == end) return vrml_disobj(file.c_str(), 0, 0) < 0 ? -1 : 1;
  // The loop moves the program's current time, so the value is kept here for the restore after it.
  const float kept_time = Current_time;
  // The steps are shown live: a playing flipbook stops for them and comes
  // back as it was, on the page it showed.
  const Flipbook_playback_kept playback = flipbook_playback_keep();
  // The playback state has to be taken before this call, because ending the run changes it.
  if (Flprun) end_flipbook_run();
  all_cases("front animate on");
  const int steps = step_count(begin, end, step);
  const int inc = step == 0 ? 1 : step;
  int result = 1;
  // k counts from 1 as the position handed to vrml_disobj, hence k - 1 in the time: begin 4 and
  // step 2 give step 8 at k = 3. A failure ends the loop but not the function, so the restoring
  // below still runs.
  for (int k = 1; k <= steps && result == 1; k++) {
    change_timesteps(step_to_time(-1, (float)((long)begin + (long)(k - 1) * inc)), 0);
    if (vrml_disobj(file.c_str(), k, steps) < 0) result = -1;
  }
  // A sequence that stopped early is completed with what it holds.
  if (vrml_disobj_open() && vrml_disobj_finish() < 0) result = -1;
  // Runs after a failure too. The time goes back while the cases are still inside the animate
  // bracket, then the bracket closes, and only then does a flipbook resume.
  change_timesteps(kept_time, 0);
  all_cases("front animate off");
  if (playback.running) flipbook_playback_put_back(playback);
  return result;
}

// ---- refusals --------------------------------------------------------------------------

// The failure's text with the server's reason on a line of its own.
std::string with_reason(const char *text) {
  return Server_said.empty() ? std::string(text) : std::string(text) + "\n" + Server_said;
}

// Shows the text, marks the command as failed and returns -1, so a caller can refuse in a single
// return statement.
int refuse(const char *text) {
  disperr(text);
  Command_proc_err = 1;
  return -1;
}

int refuse_size(float limit) {
  char text[160];
  snprintf(text, sizeof text, "savgeom: Incorrect file size. Must be in range (0.1MBs - %fMBs).",
           limit);
  return refuse(text);
}

// The outputs are zeroed first, so a time line that reports nothing reads as 0 steps, which the
// callers treat as having no range to choose.
void time_line(int *first, int *last, int *steps) {
  float t0 = 0, t1 = 0;
  *first = *last = *steps = 0;
  get_time_info(first, last, &t0, &t1, steps);
}

// The text without the blanks around it.
std::string trimmed(const std::string &s) {
  const size_t a = s.find_first_not_of(" \t\r\n");
  // An all-blank text has no first character to cut from, so it is answered here. Otherwise " 12 "
  // has a = 1 and its last character at 2, which gives a length of 2.
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

// A whole-number field labelled label: false after its refusal, which
// names the field and the text.
bool int_field(const char *label, const std::string &text, int *out) {
  double v = 0.0;
  // On a refusal *out keeps the value the caller gave it.
  if (!read_number_answer(label, text.c_str(), whole_range(), &v)) return false;
  *out = (int)v;
  return true;
}

// Writes one line in the form savegeom_cmdproc takes. A null value leaves the keyword on its own,
// as select_all_steps needs.
void record(const char *keyword, const char *value) {
  char line[400];
  if (value)
    snprintf(line, sizeof line, "%s %s %s", "savegeom:", keyword, value);
  else
    snprintf(line, sizeof line, "%s %s", "savegeom:", keyword);
  cmdrec(line);
}
void record_int(const char *keyword, int v) {
  char line[400];
  snprintf(line, sizeof line, "%s %s %d", "savegeom:", keyword, v);
  cmdrec(line);
}

}  // namespace

// Clears the reason first, so that an earlier failure's text cannot be attached to this one. A
// null prefix or a negative step gives -1 with no reason, while step 0 passes and acts as 1
// further down. Every format other than SAVEGEOM_VRML takes the case route; the VRML route ignores
// the parts, the binary and single file flags and the size limit.
int write_geom(int count, const int *numbers, const char *prefix, int binary, int begin, int end,
               int step, int format, float max_size_mb, int single_file) {
  Server_said.clear();
  if (!prefix || step < 0) return -1;
  if (format == SAVEGEOM_VRML) return write_vrml(prefix, begin, end, step);
  return write_case(count, numbers, prefix, binary, begin, end, step, max_size_mb, single_file);
}

// Asked afresh at each use, because the limit depends on which case is current and whether it is
// online. The range test on Case_num guards the index into Online.
float savegeom_size_limit() {
  if (Case_num >= 0 && Case_num < MAX_CASES && Online[Case_num + 1]) return get_server_maxfilesize();
  return SAVEGEOM_OFFLINE_LIMIT;
}

void savegeom_settings_reset() {
  Savegeom_settings = {SAVEGEOM_UNSET, 0, 0, 0, 1, 0, 0.0f};
  // The selection is shared with the part module, so a reset here empties it for other commands
  // too.
  cmd_part_selection_set(0, nullptr);
}

void savegeom_ref(int cat_index) {
  if (cat_index >= 0 && cat_index < CMD_NCATEGORIES) Cmds_cat[cat_index].refresh_needed = 0;
}

// Handles one command line. Most lines only store a setting, which stays until it is changed or
// reset; the save line uses whatever has been stored by then. Returns 1 when the line is accepted,
// or -1 with Command_proc_err set.
int savegeom_cmdproc(CMD_PROC_PARAMS) {
  (void)line;
  (void)category;
  (void)keyword;
  const char *const bad = "savgeom: Parameters of the command were incorrect.";
  if (kw_row == CMD_NOT_FOUND || cmd_id == CMD_NOT_FOUND)
    return refuse("savegeom: The command does not exist.");
  Savegeom_settings_rec &s = Savegeom_settings;
  float v[2] = {0, 0};
  int first = 0, last = 0, steps = 0;
  switch (cmd_id) {
    case SAVEGEOM_BEGIN_STEP:
    case SAVEGEOM_END_STEP:
    case SAVEGEOM_STEP_BY: {
      if (cmd_process_params(cat_index, kw_row, params, v) != 1) return refuse(bad);
      const int k = cmd_value_int(v[0]);
      time_line(&first, &last, &steps);
      // Begin and end are each held to the time line but not to one another, since they arrive on
      // separate lines; the save line compares them. Step By only has to be non-negative.
      const bool ok = cmd_id == SAVEGEOM_STEP_BY ? k >= 0 : k >= first && k <= last;
      if (!ok) return refuse("savgeom: time value specified is out of range.");
      (cmd_id == SAVEGEOM_BEGIN_STEP ? s.begin_step : cmd_id == SAVEGEOM_END_STEP ? s.end_step : s.step_by) = k;
      return 1;
    }
    case SAVEGEOM_BINARY:
    case SAVEGEOM_SINGLE_FILE:
      if (cmd_process_params(cat_index, kw_row, params, v) != 1) return refuse(bad);
      (cmd_id == SAVEGEOM_BINARY ? s.binary : s.single_file) = v[0] != 0.0f ? 1 : 0;
      return 1;
    case SAVEGEOM_FORMAT: {
      char word[CMD_MAXPARAMS + 1];
      if (cmd_param_text(params, word, sizeof word, Cmd_no_value_entered) < 0) {
        Command_proc_err = 1;
        return -1;
      }
      for (const Cmd_option_rec *o = savgeomformat; o->keyword[0]; o++)
        if (strcasecmp(o->keyword, word) == 0) {
          s.format = o->value;
          return 1;
        }
      return refuse("save_geom: Incorrect format.");
    }
    case SAVEGEOM_SELECT_BEGIN:
      return 1;
    case SAVEGEOM_SELECT_END:
      // All ids are checked before the selection is replaced, so one invalid id leaves the earlier
      // selection in force.
      for (int k = 0; k < nids; k++)
        if (partxid_check(ids[k]) < 0) return refuse("part: Invalid part id specified.");
      if (cmd_part_selection_set(nids, ids) != 1)
        return refuse("Error allocating list of command processing parts.");
      return 1;
    case SAVEGEOM_MAXIMUM_FILE_SIZE: {
      if (cmd_process_params(cat_index, kw_row, params, v) != 1) return refuse(bad);
      const float limit = savegeom_size_limit();
      // Written as a negated acceptance so that a NaN, for which both comparisons are false, is
      // refused too. The bound is 0.1f because v[0] is a float: a typed 0.1 rounds to the same
      // value and passes.
      if (!(v[0] >= 0.1f && v[0] <= limit)) return refuse_size(limit);
      s.max_size_mb = v[0];
      return 1;
    }
    case SAVEGEOM_SELECT_ALL_STEPS:
      time_line(&first, &last, &steps);
      s.begin_step = first;
      s.end_step = last;
      s.step_by = 1;
      return 1;
    case SAVEGEOM_SAVE: {
      char prefix[CMD_MAXPARAMS + 1];
      if (cmd_param_text(params, prefix, sizeof prefix, Cmd_no_value_entered) < 0) {
        Command_proc_err = 1;
        return -1;
      }
      if (!prefix[0]) return refuse("savegeom: error in file prefix for save of geometric information.");
      // Only the case format needs a selection; VRML saves the visible parts.
      if (s.format == SAVEGEOM_CASE && Cmd_part_wrking_cnt <= 0)
        return refuse("savegeom: no parts selected for save of geometric information.");
      // A time line of one step has no range to choose: its step is saved,
      // as the dialog saves it (and records no range), whatever range lines
      // given for an earlier, longer time line left.  A range that no longer
      // fits the time line is refused.
      time_line(&first, &last, &steps);
      const bool range = steps >= 2;
      if (range && (s.begin_step < first || s.end_step > last))
        return refuse("savgeom: time value specified is out of range.");
      // Begin and end are given on lines of their own: an end before the
      // begin leaves no step to save, and nothing would be written.
      if (range && s.end_step < s.begin_step) return refuse(Begin_after_end);
      // Without a range the call passes 0, 0, 1. That makes one step for write_case, and equal
      // ends for write_vrml, which then writes the displayed scene.
      const int r = write_geom(Cmd_part_wrking_cnt, Cmd_part_wrking_extnumber, prefix, s.binary,
                               range ? s.begin_step : 0, range ? s.end_step : 0,
                               range ? s.step_by : 1, s.format, s.max_size_mb, s.single_file);
      if (r == -1) return refuse(with_reason("Failed to write geometric information.").c_str());
      if (r == SAVEGEOM_TOO_LARGE) return refuse(Too_large);
      // Left-out parts bring only a warning: the rest was written, so control goes on to the
      // completion message and returns 1.
      if (r == SAVEGEOM_PARTS_LEFT_OUT) warn(Left_out);
      else if (r != 1) return refuse("Write of geometric information failed.\n");
      caddtxt(Completed);
      return 1;
    }
    default:
      return refuse("savegeom: The command does not exist.");
  }
}

// ---- the dialog's logic ----------------------------------------------------------------

Savegeom_opening savegeom_opening() {
  Savegeom_opening o;
  int steps = 0;
  time_line(&o.begin, &o.end, &steps);
  o.step = 1;
  o.limit = savegeom_size_limit();
  // "%.2f" alone rounds half the limits up, past what Okay accepts.
  double shown = std::floor((double)o.limit * 100.0) / 100.0;
  // The value was cut down to whole hundredths: a limit of 1.999 is shown as 1.99, where plain
  // rounding would show 2.00, above the limit.
  snprintf(o.size_text, sizeof o.size_text, "%.2f", shown);
  double printed = 0.0;
  // The text is read back with the same reader save_geometric uses on the field. Should the
  // printed decimal still read above the limit, one hundredth comes off, so the value offered can
  // be accepted unchanged.
  if (read_number_text(o.size_text, float_range(), &printed) == NUMBER_TEXT_OK && printed > (double)o.limit) {
    shown -= 0.01;
    snprintf(o.size_text, sizeof o.size_text, "%.2f", shown);
  }
  o.times_sensitive = steps > 1;
  return o;
}

// Saves from the dialog's fields. Returns 0 without a message for a blank prefix, -1 after a
// refusal and 1 after a save. The fields and the selection are checked before write_geom is
// called, and command lines are recorded only after it succeeds.
int save_geometric(const Savegeom_fields &f) {
  std::string prefix = f.prefix;
  if (trimmed(prefix).empty()) return 0;
  const int format = f.format;
  const bool vrml = format == SAVEGEOM_VRML;
  // The client writes the VRML file, so '~' is expanded here. A case prefix goes to the server as
  // typed.
  if (vrml) {
    char out[SAVEGEOM_PREFIX_TEXT + 1] = "";
    int nchars = (int)prefix.size(), capacity = SAVEGEOM_PREFIX_TEXT;
    const int r = expfnam(prefix.c_str(), &nchars, out, &capacity);
    if (r == -1) return refuse("Could not expand '~', try full name.");
    if (r == -2)
      return refuse(expfnam_long_text(prefix.c_str(), "File and path name too long when expanding '~', try shorter path name."));
    prefix = out;
  }
  if (prefix.size() > SAVEGEOM_PREFIX_TEXT) prefix.resize(SAVEGEOM_PREFIX_TEXT);
  if (vrml) {
    const std::string file = prefix + ".wrl";
    // A target that is not a regular file is refused by name and kind.
    if (std::string refused = whole_file_refusal(file.c_str()); !refused.empty())
      return refuse(refused.c_str());
    int mode = 1, report = 1;
    if (chkfil(file.c_str(), &mode, &report) != 1)
      return refuse("Cannot write geometric information as specified.");
  }
  int first = 0, last = 0, steps = 0;
  time_line(&first, &last, &steps);
  // These values stand when the time line has fewer than two steps; the time fields are then not
  // read at all.
  int begin = 0, end = 0, step = 1;
  if (steps >= 2) {
    if (trimmed(f.begin).empty()) return refuse("Beginning time not specified.");
    if (trimmed(f.end).empty()) return refuse("Ending time not specified.");
    if (trimmed(f.step).empty()) return refuse("Step By time value not specified.");
    // Tested on the text itself, so "2.0" and "1e1" are refused here, before int_field could read
    // them as whole numbers.
    if (f.step.find('.') != std::string::npos || f.step.find('e') != std::string::npos)
      return refuse("Step By time value must be an integer.");
    // The chain stops at the first bad field, so only one field is refused at a time.
    if (!int_field("Begin Time Step", f.begin, &begin) || !int_field("End Time Step", f.end, &end) ||
        !int_field("Step By", f.step, &step)) {
      Command_proc_err = 1;
      return -1;
    }
    if (step < 0) return refuse("Step By time value must not be negative.");
    if (begin < first) return refuse("Beginning time step is less than smallest available time step.");
    if (end > last) return refuse("Ending time step is greater than largest available time step.");
    if (end < begin) return refuse(Begin_after_end);
  }
  if (trimmed(f.size).empty()) return refuse("User defined file size not given.");
  double size = 0.0;
  const float limit = savegeom_size_limit();
  const Number_text_verdict verdict = read_number_text(f.size.c_str(), float_range(), &size);
  if (verdict != NUMBER_TEXT_OK) {
    // Two messages: the first gives the allowed range and sets the error flag, the second says
    // what was wrong with the text.
    refuse_size(limit);
    disperr(number_text_refusal("Maximum File Size(In MBs)", trimmed(f.size).c_str(), verdict,
                                float_range()).c_str());
    return -1;
  }
  // As in the command, the negated form also refuses a NaN. Here size is a double, so the lower
  // bound is the double 0.1 that the typed text reads as.
  if (!(size >= 0.1 && size <= limit)) return refuse_size(limit);
  int count = 0, *internal = nullptr, *numbers = nullptr;
  bool unwritable = false;
  std::vector<int> selection;
  if (!vrml) {
    // The pointer is tested before the call; when it is null, count stays 0 and the empty
    // selection is refused below. The two arrays belong to this function afterwards, so the
    // numbers are copied before both are freed.
    if (part_selected_parts_windep) part_selected_parts_windep(0, &count, &internal, &numbers);
    if (count > 0 && numbers) selection.assign(numbers, numbers + count);
    free(internal);
    free(numbers);
    if (selection.empty()) return refuse("Backup->Geometric Entities: No parts selected.");
    // At least one part must be neither a measured particle part nor of a refused type. A particle
    // part with a contour fails with the longer message; adding a part of another type lets the
    // save go on, and the contour is mentioned in the note at the end.
    bool worth = false;
    for (int n : selection) {
      const int type = get_part_type(n);
      if (type == PART_CONTOUR || type == PART_TRACE || type == PART_PROFILE || type == PART_ARROW)
        unwritable = true;
      else if (type != PART_DISCRETE)
        worth = true;
    }
    if (!worth)
      return refuse(unwritable
                        ? "Backup->Geometric Entities: Must have more part types\nselected than "
                          "just a Measured Particle part.  Contour,  \nProfile, Vector Arrow, and "
                          "Particle Trace parts are not allowed."
                        : "Backup->Geometric Entities: Must have more part types\nselected than "
                          "just a Measured Particle part.");
  }
  // For VRML the selection is empty, and write_geom does not look at it.
  const int r = write_geom((int)selection.size(), selection.data(), prefix.c_str(), f.binary, begin,
                           end, step, format, (float)size, f.single_file);
  if (r == -1) {
    char text[400];
    snprintf(text, sizeof text,
             "Failed to write geometric information. Please make sure that you have selected a "
             "part that can be saved, the parts selected are from the current case, the directory "
             "you are trying to write to is writable, and the length of your filename is < %d "
             "characters.",
             249);
    return refuse(with_reason(text).c_str());
  }
  if (r == SAVEGEOM_PARTS_LEFT_OUT) warn(Left_out);
  else if (r == SAVEGEOM_TOO_LARGE) return refuse(Too_large);
  else if (r != 1) return refuse("Write of geometric information failed.\n");
  caddtxt(Completed);
  // Reached only after a successful save, so a refused one leaves no lines behind. The settings
  // must be recorded before the save line, because savegeom_cmdproc acts on what is stored when
  // that line arrives.
  if (Recrdr == 1) {
    if (!vrml) part_rec_selparts(cmd_find_category("savegeom:"), (int)selection.size(), selection.data(), 0);
    record("format", vrml ? "vrml" : "case");
    record("binary", f.binary ? "ON" : "OFF");
    record("single_file", f.single_file ? "ON" : "OFF");
    if (f.single_file) {
      char line[400];
      snprintf(line, sizeof line, "%s %s %s", "savegeom:", "maximum_file_size",
               real_text((float)size, "%f").c);
      cmdrec(line);
    }
    if (steps >= 2) {
      // The whole range by 1 is recorded as a keyword without numbers, so on replay it takes the
      // full range of the time line loaded then. With steps 0 to 20, a choice of 0 to 20 by 2 is
      // recorded as three lines instead.
      if (step == 1 && begin == first && end == last) {
        record("select_all_steps", nullptr);
      } else {
        record_int("begin_step", begin);
        record_int("end_step", end);
        record_int("step_by", step);
      }
    }
    // For VRML this is the prefix after '~' was expanded, not the text typed.
    record("save_geometric_entities", prefix.c_str());
  }
  if (unwritable) {
    caddtxt("***NOTE**> Contours, traces, profiles, vector arrows, and");
    caddtxt("*********> copied parts cannot be written out.  Your selection");
    caddtxt("*********> contained 1 or more of these.  They were ignored.");
  }
  return 1;
}
