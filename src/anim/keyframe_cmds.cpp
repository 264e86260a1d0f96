// "anim_keyframe:", "anim_recorders:" and "anim_screens:" lines and the
// keyframe operations they share with the panel (see keyframe_cmds.h).  The
// processors keep no state: they read and write the settings record and the
// keyframe list of model/keyframes.h as whole blocks through its accessors.
// Every refusal shows its message and fails the line, so that a command
// file stops at it and nothing is left half-changed.
#include "anim/keyframe_cmds.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "anim/keyframe_file.h"
#include "anim/keyframe_run.h"
#include "base/screen.h"
#include "base/textutil.h"
#include "client/command_dlog.h"
#include "client/file_select_comm.h"
#include "model/anim_state.h"
#include "model/keyframes.h"
#include "model/solution_time.h"
#include "model/tools.h"
#include "output/image_settings.h"
#include "render/disobj.h"

// The four word tables turn a parameter word into a code through cmd_process_strparams, and each
// closes with an empty word and -99, so a new row goes before that one. Two words may share a
// code, as svas and user_defined1 do with 6. The processor for the type command tests these codes
// as bare numbers, so changing one here means changing it there too.
const Cmd_option_rec Rec_typ_params[] = {
    {"minivas", 2}, {"vas_5", 3},         {"laser_disk", 4},    {"vlan", 5},
    {"disk_file", 1}, {"svas", 6},        {"user_defined", 7},  {"mpeg", 8},
    {"none", 0},    {"avi", 9},           {"sprolix", 10},      {"mpeg_320x240", 11},
    {"mpeg_640x480", 12}, {"user_defined1", 6}, {"user_defined2", 7}, {"", -99}};
const Cmd_option_rec keyf_trantimeas[] = {{"simulation", 0}, {"step", 1}, {"", -99}};
const Cmd_option_rec sctyp_params[] = {{"normal", 0}, {"full", 1},          {"NTSC", 2},
                                       {"PAL", 3},    {"user_defined", 4},  {"", -99}};
const Cmd_option_rec Rec_fnumtyp_params[] = {{"frame_code", 0}, {"sequential", 1}, {"", -99}};

// Zero-initialised, so every callback is null until one is set, and each caller tests its callback
// before calling it.
Keyf_panel_calls_rec Keyf_panel_calls = {};

namespace {

const char *const Bad_keyframe = "anim_keyframe: Incorrect keyframe number for this operation.";
const char *const Bad_params = "anim_keyframe: Incorrect parameters to command.";

// Returns -1 so that a processor can show the message, raise the error flag and leave in one
// statement: return refuse(...).
int refuse(const char *text) {
  disperr(text);
  Command_proc_err = 1;
  return -1;
}

// Does nothing while recording is off. A line that would exceed 599 characters is cut there.
void record_line(const char *fmt, const char *category, const char *keyword, const char *value) {
  if (!Recrdr) return;
  char line[600];
  snprintf(line, sizeof line, fmt, category, keyword, value);
  cmdrec(line);
}

// One value of the line through the row's reader; 1, or -1 (its message shown).
int read_value(int cat_index, int kw_row, const char *params, float *value) {
  // The row's reader gets room for eight values although one is used. On failure *value keeps what
  // the caller put in it.
  float v[8] = {};
  if (cmd_process_params(cat_index, kw_row, params, v) != 1) return -1;
  *value = v[0];
  return 1;
}

// The leading whole numbers of text: how many were read (at most max). A
// word that is no whole number ends them, and is named with the category
// and the keyword should the line fail.
int leading_ints(int cat_index, const char *keyword, const char *text, int *out, int max) {
  const std::vector<std::string> words = cmd_words(text);
  int got = 0;
  // Words past max are never looked at, so trailing text cannot fail the line here. With max 3, "2
  // 5 abc" gives 2 and fills only out[0] and out[1].
  for (; got < max && got < (int)words.size(); got++) {
    double v = 0.0;
    if (cmd_word_read(cat_index, keyword, words[got], whole_range(), &v) < 0) break;
    out[got] = (int)v;
  }
  return got;
}

// Handles both commands that address one keyframe by number. Every branch past the prompt sets
// result instead of returning, so that the single exit frees answer. The text is parsed again for
// each form: first one number to check the keyframe, then as many as the command needs.
int sub_frames_or_command(int cat_index, const char *keyword, const char *params, int id) {
  char *answer = nullptr;
  if (cmd_param_asked(&params, &answer, Cmd_no_value_entered) != 1) return -1;
  int n = 0;
  get_number_of_keyframes_defined(&n);
  int v[3] = {};
  int result = 1;
  // With no keyframes defined n is 0 and the range test below refuses every number, slot 0
  // included.
  if (leading_ints(cat_index, keyword, params, v, 1) < 1) {
    result = refuse("Incorrect parameters to command.");
  } else if (v[0] < 0 || v[0] >= n) {
    result = refuse(Bad_keyframe);
  } else if (id == KEYF_CMD_SUB_FRAMES) {
    // The third number is the frame count: "2 3 20" stores 20 between-frames at keyframe 2. A
    // negative count is refused before anything is stored.
    if (leading_ints(cat_index, keyword, params, v, 3) < 3 || v[2] < 0)
      result = refuse(Bad_params);
    else if (v[0] == 0)
      Keyframes[0].key.between_frames = v[2];  // slot 0 holds no keyframe; kept for the file
    else if (set_between_frames_single(v[2], v[0]) != 1)
      result = refuse(Bad_keyframe);
  } else {
    char cmds[KEYF_COMMANDS][KEYF_COMMAND_BYTES];
    const char *p = params;
    while (*p == ' ') p++;
    // Finds the blank after the second number, since the command text itself may hold blanks and
    // must be kept whole. For "1 2 view: top" the first search stops after 1, the second after 2,
    // and blank + 1 is "view: top". Without a second blank there is no command text and the line
    // is refused.
    const char *blank = strchr(p, ' ');
    if (blank) blank = strchr(blank + 1, ' ');
    if (leading_ints(cat_index, keyword, params, v, 2) < 2 || !blank) {
      result = refuse(Bad_params);
    } else if (v[1] < 1 || v[1] > KEYF_COMMANDS) {
      // Command numbers on the line count from 1 while the array counts from 0, hence the v[1] - 1
      // below.
      result = refuse(Bad_params);
    } else if (strlen(blank + 1) >= KEYF_COMMAND_BYTES) {
      // A text too long for its slot is refused rather than cut, because half a command could do
      // something else when it runs. The longest that fits is KEYF_COMMAND_BYTES - 1 characters
      // plus the closing zero.
      result = refuse(Bad_params);
    } else if (v[0] == 0) {
      // slot 0 holds no keyframe; its text is kept for the file
      snprintf(Keyframes[0].key.commands[v[1] - 1], KEYF_COMMAND_BYTES, "%s", blank + 1);
    } else if (get_keyframe_commands(cmds, v[0]) != 1) {
      result = refuse(Bad_keyframe);
    } else {
      // The keyframe's commands are read and written as one block, so replacing one entry in the
      // copy leaves its other commands as they were.
      snprintf(cmds[v[1] - 1], KEYF_COMMAND_BYTES, "%s", blank + 1);
      if (set_keyframe_commands(cmds, v[0]) != 1) result = refuse(Bad_params);
    }
  }
  free(answer);
  return result;
}

}  // namespace

// ---- shared operations ----------------------------------------------------------------

void keyf_run(int from_command) {
  // Runs the animation for both the panel and a command line. The questions and file checks at the
  // top are for the panel only, and leaving there does not set Command_proc_err. The later
  // refusals do set it, and that is how the run command learns of a failure, as nothing is
  // returned.
  if (!from_command) {
    if (Box_mode_toggle &&
        !warn("The View->Display Mode is set to Static or Dynamic.\nThe animation will display "
              "only as a bounding box.\nDo you wish to continue?"))
      return;
    float rec[KEYF_RECORDER_WORDS];
    char prefix[KEYF_PREFIX_BYTES];
    get_recorder_attributes(rec, prefix);
    const int type = (int)rec[KEYF_RECORD];
    // These codes record to files (disk_file, mpeg, avi and sprolix in Rec_typ_params), so they
    // need a prefix. For the last three the name is also tested for writing; mode 1 asks for that.
    if ((type == 1 || type == 8 || type == 9 || type == 10) && !prefix[0]) {
      disperr("No file specified to record animation to.  Please make  \nsure to hit the 'Enter' "
              "key after providing the file name.");
      return;
    }
    if (type == 8 || type == 9 || type == 10) {
      int mode = 1, report = 1;
      if (chkfil(prefix, &mode, &report) != 1) return;
    }
  }
  if (Current_mode < 0 || Current_mode > 2) {
    disperr("Must be in Scene, Part, or Frame mode to run keyframe animation.");
    Command_proc_err = 1;
    return;
  }
  int n = 0;
  get_number_of_keyframes_defined(&n);
  if (n < 1) {
    disperr("Please turn on animation and create keyframes first.");
    Command_proc_err = 1;
    return;
  }
  float g[ANIM_GLOBAL_WORDS], c[ANIM_GLOBAL_WORDS];
  get_global_animation_attributes(g);
  if (g[ANIM_USE_TRANSIENT_DATA] == 1.0f) {
    // g holds the stored settings and c the wanted ones, in which the time range is taken over
    // from the solution time. The two must stay apart until cmd_setrec_at has both to work with.
    memcpy(c, g, sizeof c);
    bool differs;
    // The two settings use opposite codes: Soltime_showtype 0 means steps, while
    // ANIM_SPECIFY_TIME_AS uses 1 for step and 0 for simulation time, as in keyf_trantimeas.
    if (Soltime_showtype == 0) {
      c[ANIM_SPECIFY_TIME_AS] = 1.0f;
      c[ANIM_BEGIN_TIME_STEP] = (float)Soltime_begstep;
      c[ANIM_END_TIME_STEP] = (float)Soltime_endstep;
      differs = (int)g[ANIM_SPECIFY_TIME_AS] != 1 || (int)g[ANIM_BEGIN_TIME_STEP] != Soltime_begstep ||
                (int)g[ANIM_END_TIME_STEP] != Soltime_endstep;
    } else {
      c[ANIM_SPECIFY_TIME_AS] = 0.0f;
      c[ANIM_BEGIN_SIMTIME] = Soltime_begsimt;
      c[ANIM_END_SIMTIME] = Soltime_endsimt;
      differs = (int)g[ANIM_SPECIFY_TIME_AS] != 0 || g[ANIM_BEGIN_SIMTIME] != Soltime_begsimt ||
                g[ANIM_END_SIMTIME] != Soltime_endsimt;
    }
    // Flags mark the words that belong to the changed range. If the stored range is steps 0 to 10
    // and the solution time has 2 to 10, begin, end and the time type are all flagged, though only
    // begin differs. With equal ranges no flag is set.
    int flags[ANIM_GLOBAL_WORDS] = {};
    if (differs) {
      if (Soltime_showtype == 0)
        flags[ANIM_BEGIN_TIME_STEP] = flags[ANIM_END_TIME_STEP] = 1;
      else
        flags[ANIM_BEGIN_SIMTIME] = flags[ANIM_END_SIMTIME] = 1;
      flags[ANIM_SPECIFY_TIME_AS] = 1;
    }
    // A run that came from a command must not record setting lines of its own, so recording is
    // switched off around the call and then put back to its earlier value.
    const int keep = Recrdr;
    if (from_command) Recrdr = 0;
    cmd_setrec_at(g, c, ANIM_GLOBAL_WORDS, cmd_find_category("anim_keyframe:"), flags, 1);
    Recrdr = keep;
    // g is stored, not c: the new values reach it through cmd_setrec_at, so this has to come after
    // that call.
    set_global_animation_attributes(g);
  }
  run_keyframe_animation(from_command);
  // Written after the run, so it follows any setting lines recorded above.
  if (!from_command && Recrdr) cmdrec("anim_keyframe: run");
}

// Shared by the panel and the command processor. It shows its own messages but leaves
// Command_proc_err alone, so the processor sets that flag on -1. An empty name does nothing and
// counts as success.
int keyf_saverestore(int save, const char *name, int from_command) {
  if (!name || !name[0]) return 1;
  char path[KEYF_PREFIX_BYTES];
  int nchars = (int)strlen(name), capacity = KEYF_PREFIX_BYTES - 1;
  const int len = expfnam(name, &nchars, path, &capacity);
  if (len == -1) {
    disperr("Could not expand '~', try full name.");
    return -1;
  }
  // Other negative results and lengths at the limit are treated alike as too long; the longest
  // path accepted has KEYF_PREFIX_BYTES - 3 characters.
  if (len < 0 || len >= KEYF_PREFIX_BYTES - 2) {
    disperr(expfnam_long_text(name, "File and path name too long when expanding '~'."));
    return -1;
  }
  // Only the panel asks chkfil to report. A command gets the message composed below instead, and
  // fails, whereas the panel call ends with 1.
  int mode = save ? 1 : 0, report = from_command ? 0 : 1;
  if (chkfil(path, &mode, &report) != 1) {
    if (!from_command) return 1;
    char text[KEYF_PREFIX_BYTES + 80];
    snprintf(text, sizeof text,
             save ? "Animation save failed.  The file '%s' can not be written."
                  : "Animation restore failed.  The file '%s' can not be read.",
             path);
    disperr(text);
    return -1;
  }
  if (animate_save_restore(path, save ? 1 : 0) != 1) {
    // An empty keyframe list also makes the save fail, and the error text is the only thing that
    // tells it from a write failure. Keyf_none_to_save must therefore remain part of that text.
    if (save && strstr(animate_save_restore_error(), Keyf_none_to_save)) {
      disperr("Animation save failed.  There is no keyframe to save.");
    } else if (save) {
      disperr("Animation save failed.  Please check disk space.");
    } else {
      char text[KEYF_PREFIX_BYTES + 120];
      snprintf(text, sizeof text, "Animation restore failed.  %s", animate_save_restore_error());
      disperr(text);
    }
    return -1;
  }
  if (!from_command) {
    // A restore replaces settings the panel shows, so its sections are brought up to date; a save
    // changes none of them. The line recorded next carries the name as typed, with any '~'
    // unexpanded.
    if (!save && Keyf_panel_calls.main_sections) Keyf_panel_calls.main_sections();
    record_line("%s %s %s", "anim_keyframe:", save ? "save" : "restore", name);
  }
  return 1;
}

// Keyframes count from 1 here, and slot 0 is refused. The arguments run frames, then keyframe, the
// reverse of the recorded line: 15 frames at keyframe 2 is written "hold 2 15". As with save and
// restore, setting Command_proc_err is left to the command caller.
int keyf_holdvalue_chng(int frames, int keyframe, int from_command) {
  int n = 0;
  get_number_of_keyframes_defined(&n);
  if (keyframe < 1 || keyframe > n) {
    disperr("Can't change keyframe <= 0 or > maximum keyframes.");
    return -1;
  }
  if (!from_command && Recrdr) {
    char line[120];
    snprintf(line, sizeof line, "%s %s %d %d", "anim_recorders:", "hold", keyframe, frames);
    cmdrec(line);
  }
  set_hold_single(frames, keyframe);
  if (!from_command && Keyf_panel_calls.hold) Keyf_panel_calls.hold(frames);
  return 1;
}

// Any nonzero value counts as on and is brought to exactly 1 before it is passed on.
void keyf_renderto_chng(int on, int from_command) {
  if (!from_command) record_line("%s %s %s", "anim_recorders:", "render_offscreen", on ? "ON" : "OFF");
  int v = on ? 1 : 0;
  anim_render_offscreen(&v, 1);
}

// ---- processors ---------------------------------------------------------------------------

int keyf_cmdproc(CMD_PROC_PARAMS) {
  (void)line, (void)category, (void)keyword, (void)ids, (void)nids;
  if (kw_row == -99) return refuse("anim_keyframe: The command does not exist.");
  float g[ANIM_GLOBAL_WORDS];
  // An id that has no case of its own is also the index of its word in the settings record, and is
  // handled after the switch. A plain new setting needs only its row and index, while an operation
  // needs a case.
  switch (cmd_id) {
    case 1: return 1;  // hidden_line: accepted, no effect
    case ANIM_SPECIFY_TIME_AS: {
      const int code = cmd_process_strparams(params, cat_index, kw_row);
      if (code < 0) return refuse("anim_keyframe: Incorrect transient time type.");
      get_global_animation_attributes(g);
      g[ANIM_SPECIFY_TIME_AS] = (float)code;
      set_global_animation_attributes(g);
      return 1;
    }
    case KEYF_CMD_DELETE_BACK_TO: {
      float v = 0;
      // The value is read as a float and its fraction dropped, so 2.9 clears back to keyframe 2.
      if (read_value(cat_index, kw_row, params, &v) != 1)
        return refuse("anim_keyframe: Delete back to parameter was incorrect.");
      return clear_back_to_keyframe((int)v) == -1 ? -1 : 1;
    }
    case KEYF_CMD_SUB_FRAMES:
    case KEYF_CMD_COMMAND: return sub_frames_or_command(cat_index, keyword, params, cmd_id);
    case KEYF_CMD_SAVE:
    case KEYF_CMD_RESTORE: {
      char *answer = nullptr;
      if (cmd_param_asked(&params, &answer, Cmd_no_value_entered) != 1) return -1;
      // The name is copied out of params before answer is freed, because params may have been
      // redirected to the prompted text. Trailing blanks and tabs go, and a name of nothing else
      // is refused.
      char name[KEYF_PREFIX_BYTES * 2];
      snprintf(name, sizeof name, "%s", params);
      size_t e = strlen(name);
      while (e > 0 && (name[e - 1] == ' ' || name[e - 1] == '\t')) name[--e] = '\0';
      free(answer);
      if (!name[0]) return refuse("anim_keyframe: Incorrect parameters to command.");
      const int r = keyf_saverestore(cmd_id == KEYF_CMD_SAVE, name, 1);
      if (r == -1) Command_proc_err = 1;
      return r;
    }
    case KEYF_CMD_CREATE: {
      const int k = set_keyframe();
      // set_keyframe gives the new keyframe's number or -1; Animon then decides which of the two
      // reasons is shown.
      if (k == -1) {
        if (!Animon) return refuse("anim_keyframe: Keyframing is off; no keyframe was created.");
        return refuse("anim_keyframe: The keyframe could not be created.");
      }
      char text[80];
      snprintf(text, sizeof text, "Animation keyframe %d created.", k);
      caddtxt(text);
      return 1;
    }
    case KEYF_CMD_RUN:
      // Cleared first, so that an error left from an earlier line is not taken for a failure of
      // this run.
      Command_proc_err = 0;
      keyf_run(1);
      return Command_proc_err == 1 ? -1 : 1;
    case KEYF_CMD_INTERACTIVE_PARTS: {
      float v = 0;
      if (read_value(cat_index, kw_row, params, &v) != 1)
        return refuse("anim_keyframe: Incorrect 'Use Interactive Part' value.");
      int on = v == 1.0f ? 1 : 0;
      toggle_keyframe_interactive_surface(&on, 1);
      return 1;
    }
    default: break;
  }
  // Guards the index used below: an id outside the record would write past the end of g.
  if (cmd_id < 0 || cmd_id >= ANIM_GLOBAL_WORDS) return refuse("anim_keyframe: The command does not exist.");
  float v = 0;
  if (read_value(cat_index, kw_row, params, &v) != 1)
    return refuse("anim_keyframe: Parameters of the command were incorrect.");
  // The record is fetched only once the value has been read, so a bad parameter leaves the
  // settings untouched. Fetching all of it keeps the other words when the block is stored.
  get_global_animation_attributes(g);
  g[cmd_id] = v;
  set_global_animation_attributes(g);
  return 1;
}

int keyfrec_cmdproc(CMD_PROC_PARAMS) {
  (void)line, (void)category, (void)ids, (void)nids;
  if (kw_row == -99) return refuse("anim_recorders: The command does not exist.");
  float rec[KEYF_RECORDER_WORDS];
  char prefix[KEYF_PREFIX_BYTES];
  // Settings and prefix are stored together, so both are fetched first; each branch changes its
  // own part and hands the other back unchanged.
  get_recorder_attributes(rec, prefix);
  if (cmd_id == KEYFREC_RECORD) {
    float v = 0;
    if (read_value(cat_index, kw_row, params, &v) != 1) return -1;
    // The same word holds the recorder type, so turning recording on stores 1, the disk_file code,
    // whatever type was there before.
    rec[KEYF_RECORD] = v == 1.0f ? 1.0f : 0.0f;
    set_recorder_attributes(rec, prefix);
    return 1;
  }
  if (cmd_id == KEYFREC_FILE_NUMBER) {
    const int code = cmd_process_strparams(params, cat_index, kw_row);
    if (code < 0) return refuse("anim_recorders: Incorrect recorder type.");
    // frame_code only brings a warning: sequential numbering is stored all the same and the line
    // succeeds, so older command files do not stop here.
    if (code == 0) {
      caddtxt("WARNING: Quivane only supports saving animation using");
      caddtxt("         sequential numbering. Your request to save");
      caddtxt("         it as frame code has been ignored.");
    }
    rec[KEYF_FILE_NUMBER] = 1.0f;
    set_recorder_attributes(rec, prefix);
    return 1;
  }
  if (cmd_id == KEYFREC_OFFSCREEN) {
    float v = 0;
    if (read_value(cat_index, kw_row, params, &v) != 1)
      return refuse("anim_record: Parameters of the command were incorrect.");
    keyf_renderto_chng(v == 1.0f, 1);
    return 1;
  }
  if (cmd_id == KEYFREC_TYPE) {
    caddtxt("WARNING: The 'keyframe: type' command is obsolete and");
    caddtxt("         will be removed in the future.  Please try");
    caddtxt("         the keyframe record operation by hand to see");
    caddtxt("         the new command structure.");
    const int c = cmd_process_strparams(params, cat_index, kw_row);
    if (c < 0) return refuse("anim_recorders: Incorrect recorder type.");
    // These two types are mpeg with a fixed window. The window range is set first, for example 0
    // to 320 by 0 to 240 for code 11, and the recorder word becomes 8, the plain mpeg code.
    if (c == 11 || c == 12) {
      float sc[KEYF_SCREEN_WORDS];
      get_screen_attributes(sc);
      sc[KEYF_SCREEN_XMIN] = 0;
      sc[KEYF_SCREEN_XMAX] = c == 11 ? 320.0f : 640.0f;
      sc[KEYF_SCREEN_YMIN] = 0;
      sc[KEYF_SCREEN_YMAX] = c == 11 ? 240.0f : 480.0f;
      set_screen_attributes(sc);
      rec[KEYF_RECORD] = 8.0f;
    } else {
      rec[KEYF_RECORD] = (float)c;
    }
    if (c == 8 || c == 9 || c == 10) {
      Image_settings_rec s;
      // Call 0 reads the image settings and call 1 writes them, so only the format changes.
      image_settings_io(0, &s);
      s.format = c == 8 ? IMG_MPEG : c == 9 ? IMG_AVI : IMG_SPROLIX;
      image_settings_io(1, &s);
    } else if (c != 0 && c != 1) {
      disperr("The old devices for recording have been replaced by recording to standard image "
              "formats.  To record to specific devices, save to an image format that the device "
              "supports and send the images to the device after they have been recorded to disk.");
    }
    set_recorder_attributes(rec, prefix);
    return 1;
  }
  // From here on the keyword text selects the command, not the id, so a renamed keyword must be
  // changed here as well.
  if (!strcasecmp(keyword, "file_prefix")) {
    char *answer = nullptr;
    if (cmd_param_asked(&params, &answer, Cmd_no_value_entered) != 1) return -1;
    char text[KEYF_PREFIX_BYTES * 2];
    snprintf(text, sizeof text, "%s", params);
    free(answer);
    size_t e = strlen(text);
    while (e > 0 && (text[e - 1] == ' ' || text[e - 1] == '\t')) text[--e] = '\0';
    char path[KEYF_PREFIX_BYTES];
    int nchars = (int)strlen(text), capacity = KEYF_PREFIX_BYTES - 1;
    // An empty prefix skips the expansion and leaves path empty, which the check before chkfil
    // then refuses.
    const int len = text[0] ? expfnam(text, &nchars, path, &capacity) : 0;
    if (!text[0]) path[0] = '\0';
    if (len == -1) return refuse("Could not expand '~', try full name.");
    if (len < 0 || len >= KEYF_PREFIX_BYTES - 1)
      return refuse("anim-recorders: File prefix too long in conversion of '~'.");
    // chkfil is asked not to report, since the refusal below gives its own, fuller message.
    int mode = 1, report = 0;
    if (!path[0] || chkfil(path, &mode, &report) != 1)
      return refuse("Prefix can not be used.  Please check it for an incorrect path\nspecification, "
                    "unwritable location, or missing file name prefix.");
    if (set_recorder_attributes(rec, path) != 1)
      return refuse("anim-recorders: File prefix too long in conversion of '~'.");
    return 1;
  }
  if (!strcasecmp(keyword, "hold")) {
    int v[2] = {};
    const char *p = params;
    if (leading_ints(cat_index, keyword, p, v, 2) < 2) return refuse("anim_recorders: Incorrect parameters to command.");
    // The line gives the keyframe first and the frames second, so the two swap places in the call.
    // The message has already been shown on failure; only the flag is still to be set, hence no
    // refuse here.
    if (keyf_holdvalue_chng(v[1], v[0], 1) != 1) {
      Command_proc_err = 1;
      return -1;
    }
    return 1;
  }
  return 1;
}

int keyfvwin_cmdproc(CMD_PROC_PARAMS) {
  (void)line, (void)category, (void)keyword, (void)ids, (void)nids;
  if (kw_row == -99) return refuse("anim_screens: The command does not exist.");
  float sc[KEYF_SCREEN_WORDS];
  get_screen_attributes(sc);
  if (cmd_id == KEYF_SCREEN_TYPE) {
    const int code = cmd_process_strparams(params, cat_index, kw_row);
    if (code < 0) return refuse("anim_screens: Incorrect screen type.");
    sc[KEYF_SCREEN_TYPE] = (float)code;
  } else if (cmd_id >= KEYF_SCREEN_XMIN && cmd_id <= KEYF_SCREEN_YMAX) {
    float v = 0;
    if (read_value(cat_index, kw_row, params, &v) != 1)
      return refuse("anim_screens: Parameters of the command were incorrect.");
    sc[cmd_id] = v;
  } else {
    return refuse("anim_screens: The command does not exist.");
  }
  // Reached only with a value that was read properly, so a refused line leaves the screen record
  // as it was.
  set_screen_attributes(sc);
  return 1;
}

// The refresh is cleared whether or not a panel callback is set, so a category is not left waiting
// when no panel exists. The two functions below follow the same pattern.
void keyf_ref(int cat_index) {
  if (Keyf_panel_calls.main_sections) Keyf_panel_calls.main_sections();
  cmd_clear_refresh(cat_index);
}
void keyfrec_ref(int cat_index) {
  if (Keyf_panel_calls.recorder) Keyf_panel_calls.recorder();
  cmd_clear_refresh(cat_index);
}
void keyfvwin_ref(int cat_index) {
  if (Keyf_panel_calls.window) Keyf_panel_calls.window();
  cmd_clear_refresh(cat_index);
}

// The count itself is the answer: 0 means there is nothing to save in a context.
int keyf_context_defined() {
  int n = 0;
  get_number_of_keyframes_defined(&n);
  return n;
}

// Goes straight to the file writer with the save flag, without the name expansion, the chkfil test
// or the messages of keyf_saverestore, so the caller supplies a full path and handles a failure.
int keyf_context_write(const char *path) { return animate_save_restore(path, 1); }
// Turns every result other than 1 into -1, and leaves the current keyframes alone by checking the
// file rather than restoring it.
int keyf_context_check(const char *path) { return keyframe_file_check(path) == 1 ? 1 : -1; }
