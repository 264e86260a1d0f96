// Preferences (see prefs.h).  Owns Cmds_prefs and Prefs_windep; the
// settings themselves are read and set through their owners' accessors.
// The general preferences file is read before the main window exists, so
// this module reports on standard error while reading and in error boxes
// while writing.
#include "state/prefs.h"

#include <strings.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/number_text.h"
#include "base/screen.h"
#include "base/whole_file.h"
#include "client/command_dlog.h"
#include "client/file_select_comm.h"
#include "client/interf_settings.h"
#include "client/server_threads.h"
#include "client/startup.h"
#include "interact/mouse_roles.h"
#include "interact/stereo.h"
#include "model/palette.h"
#include "model/tools.h"
#include "render/display_toggles.h"

// Moves settings between lines of text and the accessors or flags of the modules that own them. A
// "prefs:" command reaches prefs_cmdproc, which reads its value and hands it to prefs_apply; the
// start-up reader passes most file lines to cmd_process, so they need no setting code of their
// own. The pulldown functions call the accessors directly and record an equivalent command while
// Recrdr is 1. Saving goes the other way: the whole text is built from the current settings and
// written in one piece. Calls through Prefs_windep are tested for null first, because settings can
// change before a window exists.
Prefs_windep_rec Prefs_windep = {};

// The values go straight into Plane_solid. Both real choices must stay at 0 or above, because
// prefs_cmdproc takes a negative result as an unreadable option.
static const Cmd_option_rec Plane_tool_options[] = {{"filled", 1}, {"line", 0}, {"", -99}};

// Rows 0 to 11 stand in the order of their command ids, and general_prefs_text picks keywords by
// row number. The second names, balloon_help and detailrep_point_res, therefore come after them
// and reuse an id. A row inserted higher up would make the saved file pair values with the wrong
// keywords.
const Cmd_keyword_rec Cmds_prefs[] = {
    {"macro_panel", 1, 'n', 0, PREFS_MACRO_PANEL, nullptr},
    {"cull_lines", 1, 'n', 0, PREFS_CULL_LINES, nullptr},
    {"number_of_server_cpus", 1, 'd', 0, PREFS_SERVER_CPUS, nullptr},
    {"transparency_resort", 1, 'n', 0, PREFS_TRANSPARENCY_RESORT, nullptr},
    {"fastdisplay_point_res", 1, 'd', 0, PREFS_POINT_RES, nullptr},
    {"static_fast_display", 1, 'n', 0, PREFS_STATIC_FAST_DISPLAY, nullptr},
    {"auto_legend_replace", 1, 'n', 0, PREFS_AUTO_LEGEND_REPLACE, nullptr},
    {"tool_tips", 1, 'n', 0, PREFS_TOOL_TIPS, nullptr},
    {"icon_help_labels", 1, 'n', 0, PREFS_ICON_HELP_LABELS, nullptr},
    {"plane_tool_type", 1, 'o', 0, PREFS_PLANE_TOOL_TYPE, Plane_tool_options},
    {"frame_mode_allowed", 1, 'n', 0, PREFS_FRAME_MODE_ALLOWED, nullptr},
    {"view_mode_allowed", 1, 'n', 0, PREFS_VIEW_MODE_ALLOWED, nullptr},
    {"balloon_help", 1, 'n', 0, PREFS_TOOL_TIPS, nullptr},
    {"detailrep_point_res", 1, 'd', 0, PREFS_POINT_RES, nullptr},
    CMD_KEYWORD_END};

#define MAX_SERVER_CPUS_TEXT 10  // characters of the CPU prompt's field
#define POINT_RES_TEXT 10        // characters of the resolution prompt's field

// ---- "prefs:" -------------------------------------------------------------------

// The error box of a refused value; -1.
static int refuse(const char *text) {
  disperr(text);
  // The flag reports the failure to code that does not see the return value.
  Command_proc_err = 1;
  return -1;
}

// The error box of a refused count, with the largest count allowed.
static int refuse_count(const char *format, int most) {
  char text[120];
  snprintf(text, sizeof text, format, most);
  return refuse(text);
}

static void show_mode_button(int view, int show) {
  if (Prefs_windep.mode_button) Prefs_windep.mode_button(view, show);
}

// The value messages by command id; each is shown when the value cannot be read.
static const char *const Bad_value[] = {
    "prefs: Parameters of the command were incorrect.",
    "prefs: Incorrect Line Culling value.",
    "prefs: Incorrect Number of Server CPUs value.",
    "prefs: Incorrect Transparency Re-sort value.",
    "prefs: Incorrect Fast Display Rep. Point Resolution value.",
    "prefs: Incorrect Fast Display type.",
    "prefs: Incorrect Auto Legend Replace value.",
    "prefs: Incorrect Balloon Help value.",
    "prefs: Incorrect icon help label value.",
    "prefs: Incorrect plane tool type.",
    "prefs: Incorrect Frame Mode Allow value.",
    "prefs: Incorrect View Mode Allow value.",
};

// Applies a value that was read; 1, or -1 after an error box.
static int prefs_apply(int cmd_id, int value) {
  switch (cmd_id) {
    case PREFS_MACRO_PANEL: {
      int on = 0, panel = 0, zoom_mode = 0, rotate_mode = 0;
      float zoom = 1.0f, rotate = 1.0f;
      // The accessor handles all six parameters at once: a last argument of 0 reads them, 1 sets
      // them. Reading first lets the panel flag change while the other five go back as they were.
      user_defined_input_device_params(&on, &panel, &zoom_mode, &rotate_mode, &zoom, &rotate, 0);
      panel = value != 0;
      user_defined_input_device_params(&on, &panel, &zoom_mode, &rotate_mode, &zoom, &rotate, 1);
      return 1;
    }
    case PREFS_CULL_LINES:
      toggle_culled_lines(&value, 1);
      return 1;
    case PREFS_SERVER_CPUS: {
      // A result of 0 means the count was accepted; any other result is the largest count allowed,
      // which goes into the message.
      const int most = number_threads_for_server(&value, 1);
      if (most != 0)
        return refuse_count("prefs: Number of CPUs must be in the range of 1 <= NUMCPUS <= %d.\n",
                            most);
      return 1;
    }
    case PREFS_TRANSPARENCY_RESORT:
      toggle_dynamic_alpha(&value, 1);
      return 1;
    case PREFS_POINT_RES:
      // The test comes before the accessor is called, so a refused value such as 0 or 101 leaves
      // the resolution in force.
      if (value < 1 || value > 100) return refuse("prefs: Point resolution must be 1 <= RES <= 100).");
      point_display_distribution(&value, 1);
      return 1;
    case PREFS_STATIC_FAST_DISPLAY:
      static_box_toggle_preference(&value, 1);
      return 1;
    case PREFS_AUTO_LEGEND_REPLACE:
      auto_legend_replace_toggle(value);
      Auto_legend_replace = value;
      return 1;
    case PREFS_TOOL_TIPS:
      Balloon_help = value;
      return 1;
    case PREFS_ICON_HELP_LABELS:
      Show_icon_labels = value;
      return 1;
    case PREFS_PLANE_TOOL_TYPE:
      Plane_solid = value;
      return 1;
    case PREFS_FRAME_MODE_ALLOWED:
      Frame_mode_allowed = value;
      show_mode_button(0, value != 0);
      return 1;
    case PREFS_VIEW_MODE_ALLOWED:
      View_mode_allowed = value;
      show_mode_button(1, value != 0);
      return 1;
    default:
      return 1;
  }
}

int prefs_cmdproc(const char *, const char *, const char *, const char *params, int cat_index,
                  int kw_row, int cmd_id, const int *, int) {
  // The branches below set result instead of returning, so that the cursor is restored after a
  // refusal too.
  set_working_cursor("**Working**");
  int result = 1;
  if (kw_row == CMD_NOT_FOUND) {
    result = refuse("The command does not exist.");
  } else if (cmd_id >= 0 && cmd_id <= PREFS_VIEW_MODE_ALLOWED) {
    int value = -1;
    if (cmd_id == PREFS_PLANE_TOOL_TYPE) {
      value = cmd_process_strparams(params, cat_index, kw_row);
    } else {
      float v[4] = {};
      // INT_MIN marks a value that could not be read. Zero and small negative numbers stay
      // ordinary values, so a resolution read as -5 gets the range message from prefs_apply and
      // not the one for an incorrect value.
      if (cmd_process_params(cat_index, kw_row, params, v) == 1) value = cmd_value_int(v[0]);
      else value = INT_MIN;
    }
    const bool bad = cmd_id == PREFS_PLANE_TOOL_TYPE ? value < 0 : value == INT_MIN;
    // The id was checked against 0..PREFS_VIEW_MODE_ALLOWED above, which keeps this index inside
    // the twelve messages. A new command id needs a message at its own place and a new upper limit
    // in that check.
    result = bad ? refuse(Bad_value[cmd_id]) : prefs_apply(cmd_id, value);
  }
  unset_working_cursor();
  return result;
}

void prefs_ref(int cat_index) {
  cmd_clear_refresh(cat_index);
  if (Prefs_windep.init) Prefs_windep.init();
  if (Prefs_windep.tooltip_init) Prefs_windep.tooltip_init();
}

// ---- paths and whole-file writing -----------------------------------------------

std::string prefs_user_path(const char *name) {
  // Callers get an empty string here, never a path that starts at the root directory;
  // gen_releasenote_doc tests for it and stops.
  if (!User_home_directory[0]) return "";  // no home: no user copy
  return std::string(User_home_directory) + "/" + Quivane_resource_directory + "/" + name;
}

std::string prefs_site_path(const char *name) {
  if (!Quivane_home_directory[0]) return "";
  return std::string(Quivane_home_directory) + "/site_preferences/" + name;
}

// ---- the general preferences file -------------------------------------------------

// "category keyword" of a row of Cmds_prefs.
static std::string prefs_line(int row, const char *value) {
  return std::string("prefs: ") + Cmds_prefs[row].keyword + " " + value + "\n";
}

// The version line has to come first, because read_general_copy looks for it only there and
// refuses a file that lacks it. With PREFS_VERSION 7.1f it reads "Version 7.10". Culling, re-sort,
// CPU count and point resolution are not part of the text, so saving does not preserve them.
std::string general_prefs_text() {
  char version[32];
  snprintf(version, sizeof version, "Version %.2f\n", PREFS_VERSION);
  std::string text = version;
  auto on_off = [](int v) { return v ? "ON" : "OFF"; };
  // The numbers are row indexes into Cmds_prefs, not command ids, although the two agree for these
  // rows: row 8 gives "prefs: icon_help_labels ON" or OFF.
  text += prefs_line(8, on_off(Show_icon_labels));
  text += prefs_line(6, on_off(Auto_legend_replace));
  text += prefs_line(7, on_off(Balloon_help));
  text += prefs_line(9, Plane_solid ? "filled" : "line");
  text += prefs_line(11, on_off(View_mode_allowed));
  text += prefs_line(10, on_off(Frame_mode_allowed));
  // This spelling is used when no row of Cmds_cmd has the id. When several rows share the id, the
  // last one wins, since the loop does not stop at a match.
  const char *keyword = "part_selection_by";
  for (const Cmd_keyword_rec *k = Cmds_cmd; k->keyword[0]; k++)
    if (k->cmd_id == COMMAND_PART_SELECTION_BY) keyword = k->keyword;
  text += std::string(Cmds_cat[CMD_CAT_COMMAND].name) + " " + keyword + " " +
          (Cmd_record_parts_by_number ? "number" : "name") + "\n";
  return text;
}

int iconpanel_save_generalpref() {
  const std::string path = prefs_user_path(GENERAL_PREFS_FILE);
  std::string why;
  const int r = write_whole_file(path, general_prefs_text(), &why);
  if (r == 0) return 0;
  char text[400];
  snprintf(text, sizeof text,
           r == -1 ? "Could not open the general preferences file\n%s"
                   : "Could not write to the general preferences file:\n%s",
           path.c_str());
  // The reason is appended outside the fixed buffer, so a path long enough to be cut at 399
  // characters does not push it out of the box.
  disperr((text + ("\n" + why)).c_str());
  return -1;
}

static void report_long_line(const std::string &path) {
  fprintf(stderr,
          "General preference line > %d maximum characters in '%s'. Ignoring rest of file.\n",
          GENERAL_PREFS_LINE, path.c_str());
}

// One line after the version line; a file written with carriage returns
// before its line feeds reads as one without (a line holding a control
// character would be refused).
static void general_prefs_line(char *line) {
  size_t n = strlen(line);
  if (n > 0 && line[n - 1] == '\r') line[--n] = '\0';
  if (line[0] == '#' || n == 1) return;
  // A second spelling of the icon label setting, with the colon after the keyword, which is
  // handled here and not by the command processor. Case is ignored and two letters decide:
  // "IconHelpLabels: on" gives 1, "IconHelpLabels: yes" gives 0.
  if (strncasecmp(line, "IconHelpLabels", 14) == 0) {
    const char *colon = strchr(line, ':');
    if (!colon) {
      fprintf(stderr, "General preference line '%s' is incorrect.  Line ignored.", line);
      return;
    }
    const char *p = colon + 1;
    while (*p == ' ' || *p == '\t') p++;
    Show_icon_labels = strncasecmp(p, "ON", 2) == 0 ? 1 : 0;
    return;
  }
  cmd_process(line);
}

// Reads one copy: 1 to go on with the next copy, 0 to stop reading.
static int read_general_copy(const std::string &path) {
  // A copy is read when it can be read: the site's copy under the
  // installation directory is normally one the user cannot write.
  int mode = 0, report = 0;
  // A copy that is absent or unreadable is no error: the result 1 lets the reading go on to the
  // next copy.
  if (chkfil(path.c_str(), &mode, &report) != 1) return 1;
  FILE *fp = read_stream_open(path.c_str(), nullptr);
  if (!fp) return 1;
  char line[GENERAL_PREFS_LINE + 1];
  int n = get_aline(fp, GENERAL_PREFS_LINE, line);
  if (n == GET_ALINE_LONG) {
    report_long_line(path);
    fclose(fp);
    return 0;
  }
  const bool version_line = n >= 0 && strncasecmp(line, "VERSION", 7) == 0;
  // A file without a VERSION line keeps this 6.0 and so fails the test for version 7 below.
  double number = 6.0;
  if (version_line) {
    std::string word;
    const Number_text_verdict verdict = read_version_text(line + 7, &number, &word);
    if (verdict != NUMBER_TEXT_OK) {
      const std::string field = "The VERSION line of " + path;
      fprintf(stderr, "%s The file is ignored.\n",
              number_text_refusal(field.c_str(), word.c_str(), verdict, float_range()).c_str());
      fclose(fp);
      return 0;
    }
  }
  // The small addition keeps a number stored just under a whole one from dropping a version:
  // 6.99995 counts as 7, while 6.99 still counts as 6.
  const int version = static_cast<int>(number + 0.0001);
  if (version < 7) {
    fputs("*****NOTE*****\nDue to the major GUI enhancements of Quivane 7.0,\n"
          "quivane_general_prefs.def files older than version 7.0 are not supported.\n"
          "Please save off the preferences again for Quivane 7.0. This file\n"
          "is found in your home directory under the .quivane7 directory.\n**************\n",
          stderr);
    fclose(fp);
    return 0;
  }
  n = get_aline(fp, GENERAL_PREFS_LINE, line);
  if (n == GET_ALINE_LONG) {
    report_long_line(path);
    fclose(fp);
    return 0;
  }
  while (n >= 0) {
    general_prefs_line(line);
    n = get_aline(fp, GENERAL_PREFS_LINE, line);
    if (n == GET_ALINE_LONG) {
      report_long_line(path);
      // The lines before the long one stay applied and the function still returns 1. A site copy
      // cut short here is followed by the user's copy, unlike one whose first or second line is
      // too long.
      break;
    }
  }
  fclose(fp);
  return 1;
}

void iconpanel_get_general_prefs() {
  // The user's copy comes second so that its lines override the site's. A site copy refused with 0
  // ends the reading before the user's copy is opened.
  if (read_general_copy(prefs_site_path(GENERAL_PREFS_FILE)) == 0) return;
  read_general_copy(prefs_user_path(GENERAL_PREFS_FILE));
}

// ---- performance settings from the pulldown ------------------------------------

static void record_on_off(const char *keyword, int state) {
  // The recorded line has the form prefs_cmdproc accepts, for example "prefs: cull_lines ON", so a
  // replay makes the same change.
  if (Recrdr != 1) return;
  char line[80];
  snprintf(line, sizeof line, "%s %s %s", "prefs:", keyword, state == 1 ? "ON" : "OFF");
  cmdrec(line);
}

void pref_culllines_chng(int state) {
  toggle_culled_lines(&state, 1);
  record_on_off("cull_lines", state);
}

void pref_transparencyresort_chng(int state) {
  toggle_dynamic_alpha(&state, 1);
  record_on_off("transparency_resort", state);
}

int pref_numberofcpus_prompt(int enabled) {
  if (enabled == 0) {
    fputs("Client is not currently parallelized.\n", stderr);
    return -1;
  }
  int count = 1;
  // A last argument of 0 reads the count in force, which the prompt then offers as its starting
  // text.
  number_threads_for_server(&count, 0);
  char buf[MAX_SERVER_CPUS_TEXT + 1];
  snprintf(buf, sizeof buf, "%d", count);
  screen_prompt("Number of CPUs to use for parallel server operations:",
                "Number of CPUs In Parallel", buf, sizeof buf, 0);
  if (!buf[0]) return 1;
  double typed = 0.0;
  if (!read_number_answer("Number of CPUs", buf, whole_range(), &typed)) return -1;
  count = (int)typed;
  // Setting the count is also the range check, so it comes before the recording: a refused count
  // never reaches the record.
  const int most = number_threads_for_server(&count, 1);
  if (most != 0) {
    char text[120];
    snprintf(text, sizeof text, "Number of CPUs must in be the range of 1 <= NUMCPUS <= %d.\n", most);
    disperr(text);
    return -1;
  }
  if (Recrdr == 1) {
    char line[80];
    snprintf(line, sizeof line, "%s %s %d", "prefs:", "number_of_server_cpus", count);
    cmdrec(line);
  }
  return 1;
}

int pref_detailreppointres_prompt() {
  int res = 1;
  point_display_distribution(&res, 0);
  char buf[POINT_RES_TEXT + 1];
  snprintf(buf, sizeof buf, "%d", res);
  screen_prompt("Detail Representation(Point Resolution):", "Resolution of Detail Rep. Point(1-100)",
                buf, sizeof buf, 0);
  if (!buf[0]) return 1;
  double typed = 0.0;
  if (!read_number_answer("Resolution", buf, whole_range(), &typed)) return -1;
  res = (int)typed;
  // The same limits as in prefs_apply, checked before the recording so that the recorded command
  // will be accepted on replay. Change both places together.
  if (res < 1 || res > 100) {
    disperr("Resolution must in be the range of 1 <= res <= 100.");
    return -1;
  }
  if (Recrdr == 1) {
    char line[80];
    snprintf(line, sizeof line, "%s %s %d", "prefs:", "fastdisplay_point_res", res);
    cmdrec(line);
  }
  point_display_distribution(&res, 1);
  return 1;
}

// ---- mouse roles ---------------------------------------------------------------------

int gwinpref_mouseaction_chng(int code) {
  int left = 0, middle = 0, right = 0, pkey = 0;
  graphics_mouse_definition(&left, &middle, &right, &pkey, 0);
  // The order of the tests matters: after 200 and up and below 100 are taken, the rest is the
  // middle button. Code 203 gives the right button role 3, 102 gives the middle one role 2, and 1
  // gives the left one role 1.
  if (code >= 200) right = code - 200;
  else if (code < 100) left = code;
  else middle = code - 100;
  if (graphics_mouse_definition(&left, &middle, &right, &pkey, 1) == -1) {
    disperr("Error setting mouse.  Must have at least one mouse that is set to 'Transf. Action'.");
    return -1;
  }
  return 1;
}

const char *gwinpref_picking_text() {
  int left = 0, middle = 0, right = 0, pkey = 0;
  // The first button with the pick role is named, in the order left, middle, right; the key is the
  // answer when no button has it.
  graphics_mouse_definition(&left, &middle, &right, &pkey, 0);
  if (left == MOUSE_ROLE_PICK) return "Picking is accomplished using the left mouse button.";
  if (middle == MOUSE_ROLE_PICK) return "Picking is accomplished using the middle mouse button.";
  if (right == MOUSE_ROLE_PICK) return "Picking is accomplished using the right mouse button.";
  return "Picking is accomplished using the 'p' key.";
}

// ---- release notes ------------------------------------------------------------------

bool releasenote_due(const char *first_line) {
  // A marker without a first line names no version: the notes are due.
  if (!first_line) return true;
  // Nor does one that holds no version number.
  double version = 0.0;
  std::string word;
  if (read_version_text(first_line, &version, &word) != NUMBER_TEXT_OK) return true;
  // The addition absorbs rounding, so a marker of 7.10 is not older than 7.1f and the notes stay
  // closed. A marker of 7.00 becomes 7.0001 and makes them due.
  return static_cast<float>(version + 0.0001) < PREFS_VERSION;
}

void gen_releasenote_doc() {
  const std::string path = prefs_user_path(RELEASENOTES_MARKER);
  if (path.empty()) return;  // no home directory: nowhere to keep the marker
  if (access(path.c_str(), F_OK) == 0) {
    int mode = 0, report = 0;
    // A marker that exists but cannot be read ends the matter without showing the notes; only a
    // missing marker or one found due goes on below.
    if (chkfil(path.c_str(), &mode, &report) != 1) return;
    FILE *fp = read_stream_open(path.c_str(), nullptr);
    if (!fp) return;
    char line[256];
    const int n = get_aline(fp, sizeof line - 1, line);
    fclose(fp);
    // A long first line is ended by hand, so that a version number at its start can still be read.
    if (n == GET_ALINE_LONG) line[sizeof line - 1] = '\0';
    if (!releasenote_due(n == GET_ALINE_EOF ? nullptr : (n == GET_ALINE_EMPTY ? "" : line))) return;
  }
  // The notes open before the marker is written. If the writing fails, a warning follows and the
  // marker on disk does not record this version.
  if (Prefs_windep.help_topic) Prefs_windep.help_topic("release_notes");
  char text[32];
  snprintf(text, sizeof text, "%.2f\n", PREFS_VERSION);
  const int r = write_whole_file(path, text);
  if (r == -1)
    fprintf(stderr,
            "Warning: Could not open the file to save off\nthe release note version you have "
            "read. Please\ncheck the following directory for write permission.\n'%s/%s'",
            User_home_directory, Quivane_resource_directory);
  else if (r == -2)
    fprintf(stderr,
            "Warning: Could not open the file to save off\nthe release note version you have "
            "read. Please\ncheck the following file for write permission.\n'%s'",
            path.c_str());
}
