// Command categories of Saving and restoring state (see state_cmdproc.h).
#include "state/state_cmdproc.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/screen.h"
#include "client/command_dlog.h"
#include "state/context.h"
#include "state/full_backup.h"
#include "state/prefs.h"
#include "state/scenario.h"
#include "anim/anim_window.h"
#include "base/textutil.h"
#include "client/file_select_comm.h"
#include "output/glsaveimg.h"
#include "output/image_settings.h"
#include "output/output_drivers.h"
#include "output/savegeom.h"

// Runs the "file:" command lines: images and their settings, contexts, full backups, geometry and
// scenarios. file_cmdproc is the entry; it first diverts lines into an open scenario description
// and otherwise calls file_dispatch, which picks a handler by command id. Handlers return 1 or a
// negative value, and file_cmdproc turns a negative result into Command_proc_err. Image keywords
// read the whole settings record, change it and store it, so a later save_image works from what
// earlier lines set. state_install_commands registers this category and "prefs:".
static const Cmd_option_rec Fileimgformat[] = {
    {"pict", 1},     {"jpeg", 8},   {"tiff", 9},     {"pcl", 2},   {"postscript", 0},
    {"sgi_rgb", 4},  {"targa", 3},  {"sprolix", 10}, {"mpeg", 11}, {"avi", 12},
    {"cgm", 5},      {"hpgl", 7},   {"", -99}};
// As in the other option tables, the row with an empty word marks the end.
static const Cmd_option_rec Fileimgcolor[] = {{"color", 1}, {"black_&_white", 0}, {"", -99}};
static const Cmd_option_rec Fileimgorient[] = {{"portrait", 0}, {"landscape", 1}, {"", -99}};
static const Cmd_option_rec Fileimgposttype[] = {
    {"move_draw", 1}, {"image_pixels", 0}, {"", -99}};
// save_thumbnail in scenario.cpp sets window_size to the 2 of "user_defined" directly, so the two
// must agree.
static const Cmd_option_rec Fileimgwinsize[] = {
    {"normal", 0}, {"full", 1}, {"user_defined", 2}, {"", -99}};
static const Cmd_option_rec Fileimgsprolixtype[] = {{"rle", 0}, {"jpeg", 1}, {"", -99}};
static const Cmd_option_rec Fileimgpmodel[] = {
    {"LaserJet", 0},      {"LaserJet_+", 1},    {"LaserJet_500+", 2}, {"LaserJet_II", 3},
    {"LaserJet_IIp", 4},  {"LaserJet_III", 5},  {"LaserJet_4", 6},    {"LaserJet_4L", 7},
    {"DeskJet_500", 8},   {"DeskJet_500c", 9},  {"DeskJet_550", 10},  {"DeskJet_550c", 11},
    {"DeskJet_1200c", 12}, {"", -99}};

// A keyword with a fixed list of words names its option table in the last column, and
// file_image_keyword must list its id among the cases that use cmd_process_strparams. A new image
// keyword also needs an id between FILE_IMAGE_FORMAT and FILE_IMAGE_SPROLIX_TYPE, or file_dispatch
// will not pass it on.
const Cmd_keyword_rec Cmds_file[] = {
    {"save_image", 1, 's', 0, FILE_SAVE_IMAGE, nullptr},
    {"save_geometric_entities", 1, 's', 0, FILE_SAVE_GEOMETRIC_ENTITIES, nullptr},
    {"save_full_backup", 1, 's', 0, FILE_SAVE_FULL_BACKUP, nullptr},
    {"restore_full_backup", 1, 's', 0, FILE_RESTORE_FULL_BACKUP, nullptr},
    {"select_begin", 0, 'b', 0, FILE_SELECT_BEGIN, nullptr},
    {"select_end", 0, 'e', 0, FILE_SELECT_END, nullptr},
    {"image_format", 1, 's', 0, FILE_IMAGE_FORMAT, Fileimgformat},
    {"image_to_file", 1, 'n', 0, FILE_IMAGE_TO_FILE, nullptr},
    {"image_to_printer", 1, 'n', 0, FILE_IMAGE_TO_PRINTER, nullptr},
    {"image_file", 1, 's', 0, FILE_IMAGE_FILE, nullptr},
    {"image_printer_command", 1, 's', 0, FILE_IMAGE_PRINTER_COMMAND, nullptr},
    {"image_color_type", 1, 's', 0, FILE_IMAGE_COLOR_TYPE, Fileimgcolor},
    {"image_orientation", 1, 's', 0, FILE_IMAGE_ORIENTATION, Fileimgorient},
    {"image_scale_factor", 1, 'f', 0, FILE_IMAGE_SCALE_FACTOR, nullptr},
    {"image_encapsulated", 1, 'n', 0, FILE_IMAGE_ENCAPSULATED, nullptr},
    {"image_saturation", 1, 'f', 0, FILE_IMAGE_SATURATION, nullptr},
    {"image_gamma", 1, 'f', 0, FILE_IMAGE_GAMMA, nullptr},
    {"image_printer_model", 1, 's', 0, FILE_IMAGE_PRINTER_MODEL, Fileimgpmodel},
    {"image_convert", 1, 'n', 0, FILE_IMAGE_CONVERT, nullptr},
    {"image_postscript_type", 1, 's', 0, FILE_IMAGE_POSTSCRIPT_TYPE, Fileimgposttype},
    {"image_postscript_cull", 1, 'n', 0, FILE_IMAGE_POSTSCRIPT_CULL, nullptr},
    {"image_postscript_subd", 1, 'n', 0, FILE_IMAGE_POSTSCRIPT_SUBD, nullptr},
    {"image_window_size", 1, 's', 0, FILE_IMAGE_WINDOW_SIZE, Fileimgwinsize},
    {"image_window_xy", 2, 'd', 0, FILE_IMAGE_WINDOW_XY, nullptr},
    {"image_postscript_prev", 1, 'n', 0, FILE_IMAGE_POSTSCRIPT_PREV, nullptr},
    {"image_quality", 1, 'd', 0, FILE_IMAGE_QUALITY, nullptr},
    {"image_plot_only", 1, 'n', 0, FILE_IMAGE_PLOT_ONLY, nullptr},
    {"image_sprolix_type", 1, 's', 0, FILE_IMAGE_SPROLIX_TYPE, Fileimgsprolixtype},
    {"restore_context", 1, 's', 0, FILE_RESTORE_CONTEXT, nullptr},
    {"save_context", 1, 's', 0, FILE_SAVE_CONTEXT, nullptr},
    {"save_scenario", 1, 's', 0, FILE_SAVE_SCENARIO, nullptr},
    {"scenario_desc_begin", 1, 'z', 0, FILE_SCENARIO_DESC_BEGIN, nullptr},
    {"scenario_desc_end", 1, 'z', 0, FILE_SCENARIO_DESC_END, nullptr},
    {"scenario_keyframe_anim", 1, 'n', 0, FILE_SCENARIO_KEYFRAME_ANIM, nullptr},
    {"scenario_flipbook_anim", 1, 'n', 0, FILE_SCENARIO_FLIPBOOK_ANIM, nullptr},
    {"scenario_trace_anim", 1, 'n', 0, FILE_SCENARIO_TRACE_ANIM, nullptr},
    CMD_KEYWORD_END};
// The parameter text without the blanks around it.
static std::string trimmed(const char *params) {
  // A null parameter counts as an empty one.
  std::string s = params ? params : "";
  size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t\r\n");
  // The count is last minus first plus one: "  run1 " has a = 2 and b = 5, which gives 4
  // characters. Text of blanks alone has no first character and returns empty.
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// "restore_context" and "save_context" with a file name (asked for with
// "??"). A context file or a companion file that could not be written fails
// the line with its message.
static int file_context(int cmd_id, const char *params) {
  char name[CONTEXT_NAME_MAX + 1];
  if (cmd_param_text(params, name, sizeof name, Cmd_no_value_entered) < 0) return -1;
  if (!name[0]) {
    disperr("file: error in file name for restore of context.");
    return -1;
  }
  // The result of the restore is passed on as it is; the messages below belong to the save.
  if (cmd_id == FILE_RESTORE_CONTEXT) return restore_context_file(name);
  std::string why;
  int r = save_context_file(name, &why);
  // -1 means the context file itself; lower values mean one of its companion files.
  if (r == -1) {
    disperr(message_with_reason("Context file save failed.", why).c_str());
    return -1;
  }
  static const char *const Messages[] = {"Error opening context transformation file.",
                                         "Error opening context palette file.",
                                         "Error opening context keyframe animation file."};
  if (r < 0) {
    // Maps -2, -3 and -4 to the entries 0, 1 and 2: for -3 the index is 3 - 2 = 1, the palette. A
    // new negative result of save_context_file needs its message added here.
    disperr(message_with_reason(Messages[-r - 2], why).c_str());
    return -1;
  }
  return 1;
}

// "save_image": the driver of the current format's table row, under the
// file name set by "image_file" (the line's value is not used).
static int file_save_image() {
  Image_settings_rec s;
  image_settings_io(0, &s);
  // Eight bytes more than the copy below may fill, which leaves room for the extension.
  char name[IMAGE_TEXT + 8];
  snprintf(name, IMAGE_TEXT, "%s", s.image_prefix);
  // The name with its extension serves the check of the target; the driver is given the bare
  // prefix.
  add_image_file_extension(name);
  int mode = 1, report = 0;
  const bool movie = s.format == IMG_SPROLIX || s.format == IMG_MPEG || s.format == IMG_AVI;
  // With no name set the file would be the bare extension, hidden in the
  // working folder.
  if (s.to_file && !s.image_prefix[0]) {
    disperr("file: No image file name is set: give one with \"file: image_file NAME\" first.");
    return -1;
  }
  // The target is checked only when the image goes to a file.
  if (s.to_file && !chkfil(movie ? name : name, &mode, &report)) {
    disperr("Cannot write image file specified.");
    return -1;
  }
  // Stays null when the driver table has no row for the current format, and the save is then
  // refused before the cursor changes.
  const Bkupimg_rec *row = nullptr;
  for (int i = 0; Bkupimg_tbl[i].name[0]; i++)
    if (Bkupimg_tbl[i].code == s.format) {
      row = &Bkupimg_tbl[i];
      break;
    }
  if (!row) {
    disperr("file: Save of image file failed.");
    return -1;
  }
  set_working_cursor("**Saving Image**");
  const int result = row->driver(row->code, s.image_prefix);
  unset_working_cursor();
  if (result == -1) {
    // The general message is left out when a reason for this failure has already been shown.
    if (!image_save_reason_shown()) disperr("file: Save of image file failed.");
    return -1;
  }
  return 1;
}

// The image keywords (ids 6 to 27): one setting changed and the whole
// record written back; a refused value leaves every setting as it was.
static int file_image_keyword(int cmd_id, const std::string &value,
                              int cat_index, int kw_row) {
  // Every keyword works on this copy. A refused value returns before the copy is stored, which is
  // what keeps the old settings.
  Image_settings_rec s;
  image_settings_io(0, &s);
  float saturation = 1.0f;
  // Saturation is kept outside the settings record, so it is fetched here with 0 and stored at the
  // end with 1, in the same way as the record.
  de_saturate_factor(&saturation, 0);
  float v[2] = {0.0f, 0.0f};
  switch (cmd_id) {
    case FILE_IMAGE_FORMAT:
    case FILE_IMAGE_COLOR_TYPE:
    case FILE_IMAGE_ORIENTATION:
    case FILE_IMAGE_PRINTER_MODEL:
    case FILE_IMAGE_POSTSCRIPT_TYPE:
    case FILE_IMAGE_WINDOW_SIZE:
    case FILE_IMAGE_SPROLIX_TYPE: {
      // The word is looked up in the option table of this keyword's row; a negative result means
      // it is not accepted.
      const int o = cmd_process_strparams(value.c_str(), cat_index, kw_row);
      if (o < 0) {
        disperr("file: Incorrect image parameter.");
        return -1;
      }
      // The last branch takes whatever id is left, here the sprolix type. An id added to the cases
      // above needs its own branch, or its value would land in that field.
      int *field = cmd_id == FILE_IMAGE_FORMAT           ? &s.format
                   : cmd_id == FILE_IMAGE_COLOR_TYPE     ? &s.color_type
                   : cmd_id == FILE_IMAGE_ORIENTATION    ? &s.orientation
                   : cmd_id == FILE_IMAGE_PRINTER_MODEL  ? &s.printer_model
                   : cmd_id == FILE_IMAGE_POSTSCRIPT_TYPE ? &s.postscript_type
                   : cmd_id == FILE_IMAGE_WINDOW_SIZE    ? &s.window_size
                                                         : &s.sprolix_type;
      *field = o;
      break;
    }
    case FILE_IMAGE_FILE: {
      if (value.empty()) {
        disperr("file: error in file name for save image file.");
        return -1;
      }
      char expanded[256];
      int n = (int)value.size(), cap = 254;
      // The same order of tests as expand_dir in scenario.cpp: -1 for a "~" that cannot be
      // expanded, then other negative values and lengths from 254 up as too long.
      const int len = expfnam(value.c_str(), &n, expanded, &cap);
      if (len == -1) {
        disperr("Could not expand '~', try full file name.");
        return -1;
      }
      if (len < 0 || len >= 254) {
        disperr(expfnam_long_text(value.c_str(), "file: File and path name too long when expanding '~', try shorter path name."));
        return -1;
      }
      // The expanded name is stored, so "~" is resolved when the line is given and not when an
      // image is saved.
      snprintf(s.image_prefix, IMAGE_TEXT, "%s", expanded);
      break;
    }
    case FILE_IMAGE_PRINTER_COMMAND:
      if (value.empty()) {
        disperr("file: error in printer command.");
        return -1;
      }
      // Refused instead of cut: snprintf below would shorten the command silently, and a shortened
      // command could do something else.
      if (value.size() > IMAGE_TEXT - 1) {
        disperr("file: printer command too long (at most 255 characters).");
        return -1;
      }
      snprintf(s.printer_command, IMAGE_TEXT, "%s", value.c_str());
      break;
    default: {
      // v has two places because image_window_xy takes two numbers; the other keywords use v[0].
      if (cmd_process_params(cat_index, kw_row, value.c_str(), v) < 0) {
        disperr("Parameters of the image command were incorrect.");
        return -1;
      }
      // The integer form serves switches and counts; scale, saturation and gamma take v[0] itself,
      // since the conversion would lose their fraction.
      const int iv = cmd_value_int(v[0]);
      switch (cmd_id) {
        case FILE_IMAGE_TO_FILE: s.to_file = iv; break;
        case FILE_IMAGE_TO_PRINTER: s.to_printer = iv; break;
        case FILE_IMAGE_SCALE_FACTOR: s.scale_factor = v[0]; break;
        case FILE_IMAGE_ENCAPSULATED:
          // A preview belongs to an encapsulated page: a plain PostScript
          // file that began with the preview's binary header would not print.
          s.encapsulated = iv;
          // Turning encapsulation off also turns the preview off, which keeps the rule that the
          // image_postscript_prev case checks from the other side.
          if (!iv) s.postscript_preview = 0;
          break;
        // Goes to the local value that is stored after the switch, not into s.
        case FILE_IMAGE_SATURATION: saturation = v[0]; break;
        case FILE_IMAGE_GAMMA: s.gamma = v[0]; break;
        case FILE_IMAGE_POSTSCRIPT_CULL: s.postscript_cull = iv; break;
        case FILE_IMAGE_POSTSCRIPT_SUBD: s.postscript_subd = iv; break;
        case FILE_IMAGE_WINDOW_XY: {
          // -1 marks a size not set yet (the main window's size is taken
          // then): a size below 1 given here would be saved at another size.
          const int y = cmd_value_int(v[1]);
          // Both sizes are tested before either is set, so "800 0" changes nothing.
          if (iv < 1 || y < 1) {
            char text[200];
            snprintf(text, sizeof text,
                     "file: image_window_xy - Bad parameter: a size below 1 pixel (%d x %d).",
                     iv, y);
            disperr(text);
            return -1;
          }
          s.window_x = iv;
          s.window_y = y;
          break;
        }
        case FILE_IMAGE_POSTSCRIPT_PREV:
          // Only switching the preview on needs an encapsulated page; switching it off is accepted
          // in either state.
          if (iv && !s.encapsulated) {
            disperr("file: image_postscript_prev - A preview is written only on an Encapsulated "
                    "PostScript page: give \"file: image_encapsulated ON\" first.");
            return -1;
          }
          s.postscript_preview = iv;
          break;
        case FILE_IMAGE_QUALITY: s.quality = iv; break;
        // This keyword and image_plot_only act through their own functions at once; the record is
        // then stored with nothing changed in it.
        case FILE_IMAGE_CONVERT: display_for_printer_output(iv); break;
        case FILE_IMAGE_PLOT_ONLY: display_printing_plotters_only(iv); break;
        default: break;
      }
    }
  }
  // Reached only by accepted values, as each refusal above has returned.
  image_settings_io(1, &s);
  de_saturate_factor(&saturation, 1);
  return 1;
}

// "save_scenario" with a directory (asked for with "??").
static int file_save_scenario(const char *params) {
  // Passed with params to cmd_param_asked, which may change both; this function frees it.
  char *answer = nullptr;
  if (cmd_param_asked(&params, &answer,
                      "No scenario name entered.  Error processing commands.") < 0)
    return -1;
  // The text is copied before answer is freed, because params may point into it.
  const std::string dir = trimmed(params);
  free(answer);
  if (dir.empty()) {
    disperr("file: error in file name for save of scenario.");
    return -1;
  }
  // Checked before the copy, since snprintf would cut a longer name and the scenario would go into
  // a different directory.
  if (dir.size() > SCENARIO_DIR_TEXT - 1) {
    disperr("file: scenario directory name too long (at most 255 characters).");
    return -1;
  }
  // file_scenario_save takes the directory from this global, so it has to be filled before the
  // call.
  snprintf(Scenario_command_dir, sizeof Scenario_command_dir, "%s", dir.c_str());
  return file_scenario_save(1);
}

// The three animation flags of a scenario saved by command.
static int file_scenario_flag(int cmd_id, const char *params, int cat_index, int kw_row) {
  // Two places, as in file_image_keyword, though the flags use the first alone.
  float v[2] = {0.0f, 0.0f};
  if (cmd_process_params(cat_index, kw_row, params, v) < 0) {
    disperr("file: Incorrect scenario save parameter.");
    return -1;
  }
  // The last branch stands for the trace flag; file_dispatch sends only the three flag ids here.
  int *flag = cmd_id == FILE_SCENARIO_KEYFRAME_ANIM   ? &Scenario_keyframe_flag
              : cmd_id == FILE_SCENARIO_FLIPBOOK_ANIM ? &Scenario_flipbook_flag
                                                      : &Scenario_trace_flag;
  *flag = cmd_value_int(v[0]);
  return 1;
}

// Declared ahead because file_cmdproc calls it before its definition.
static int file_dispatch(const char *line, const char *category, const char *keyword,
                         const char *params, int cat_index, int kw_row, int cmd_id,
                         const int *ids, int nids);

// "save_geometric_entities" here is the save of "savegeom:" under the same
// name, with that category's settings and part selection: a line answered
// ok has written the geometry.
static int file_save_geometric(const char *params, const int *ids, int nids) {
  const char *const keyword = "save_geometric_entities";
  // Looks up the keyword's row in the other category's table, since kw_row of this line counts
  // rows of Cmds_file.
  int row = 0;
  while (Cmds_savegeom[row].keyword[0] && strcmp(Cmds_savegeom[row].keyword, keyword) != 0) row++;
  // The line is rebuilt with the other category's name, so that savegeom_cmdproc receives text,
  // category, index and row that match each other.
  const std::string line = std::string("savegeom: ") + keyword + " " + params;
  return savegeom_cmdproc(line.c_str(), "savegeom:", keyword, params,
                          cmd_find_category("savegeom:"), row, Cmds_savegeom[row].cmd_id, ids,
                          nids);
}

int file_cmdproc(const char *line, const char *category, const char *keyword, const char *params,
                 int cat_index, int kw_row, int cmd_id, const int *ids, int nids) {
  // While a description block is open every line that reaches this
  // category is text, whatever its keyword, until "scenario_desc_end".
  if (Scenario_desc_mode == 1 && cmd_id != FILE_SCENARIO_DESC_END) {
    // A line of this category's own commands is text here as well: the
    // person is told, so that a block left open does not pass for a
    // command that ran (a save that saved nothing).
    if (kw_row >= 0 && cmd_id != CMD_NOT_FOUND) {
      const std::string note = std::string("Message: the line \"") + line +
                               "\" was taken as scenario description text and not run: a "
                               "description block is open (file: scenario_desc_begin without "
                               "its file: scenario_desc_end).";
      caddtxt(note.c_str());
      // With an external driver the notice goes to standard error as well as to the text window.
      if (Cmd_external_driver) fprintf(stderr, "%s\n", note.c_str());
    }
    // The full line is stored, category word included, and not just its parameters.
    return scenario_desc_collect(line);
  }
  const int result =
      file_dispatch(line, category, keyword, params, cat_index, kw_row, cmd_id, ids, nids);
  // Marks the failure in one place for the handlers that return a negative value without setting
  // the flag themselves.
  if (result < 0) Command_proc_err = 1;
  return result;
}

static int file_dispatch(const char *line, const char *category, const char *keyword,
                         const char *params, int cat_index, int kw_row, int cmd_id,
                         const int *ids, int nids) {
  // Tested before the switch, because without a keyword there is no command id to choose by.
  if (kw_row == CMD_NO_COMMAND) {
    disperr("file: The command does not exist.");
    Command_proc_err = 1;
    return -1;
  }
  switch (cmd_id) {
    case FILE_SAVE_IMAGE:
      if (file_save_image() < 0) {
        Command_proc_err = 1;
        return -1;
      }
      return 1;
    case FILE_RESTORE_CONTEXT:
    case FILE_SAVE_CONTEXT:
      return file_context(cmd_id, params);
    case FILE_SAVE_GEOMETRIC_ENTITIES:
      return file_save_geometric(params, ids, nids);
    // Accepted without any action here.
    case FILE_SELECT_BEGIN:
    case FILE_SELECT_END:
      return 1;
    case FILE_SAVE_FULL_BACKUP:
    case FILE_RESTORE_FULL_BACKUP: {
      char *answer = nullptr;
      if (cmd_param_asked(&params, &answer, "No value entered.  Error processing commands.") < 0)
        return -1;
      // Copied before answer is freed, for the same reason as in file_save_scenario.
      std::string name = trimmed(params);
      free(answer);
      const bool save = cmd_id == FILE_SAVE_FULL_BACKUP;
      if (name.empty()) {
        disperr(save ? "file: error in file name for save of full backup archive."
                     : "file: error in file name for restore of full backup archive.");
        return -1;
      }
      // 256 characters and the NUL fill the 257 bytes that the copy below may write; longer names
      // are refused and not cut.
      if (name.size() > 256) return cmd_bad_parameter(cat_index, keyword);
      snprintf(save ? Bkup_autosave_name : Bkup_autorestore_name, 257, "%s", name.c_str());
      // Success is read from this flag after the call, so it is cleared first; otherwise the
      // failure of an earlier line would be taken for one of this backup.
      Command_proc_err = 0;
      // The first argument picks the work: 1 saves and 3 restores.
      bkup_saverestore_doit(save ? 1 : 3, 1);
      return Command_proc_err ? -1 : 1;
    }
    case FILE_SAVE_SCENARIO:
      return file_save_scenario(params);
    case FILE_SCENARIO_DESC_BEGIN:
      scenario_desc_begin();
      return 1;
    case FILE_SCENARIO_DESC_END:
      // Closes the block but keeps its text, which the save_scenario line that follows takes as
      // its description.
      Scenario_desc_mode = 0;
      return 1;
    case FILE_SCENARIO_KEYFRAME_ANIM:
    case FILE_SCENARIO_FLIPBOOK_ANIM:
    case FILE_SCENARIO_TRACE_ANIM:
      return file_scenario_flag(cmd_id, params, cat_index, kw_row);
    default:
      break;
  }
  // Relies on the image ids being consecutive, from the format to the sprolix type.
  if (cmd_id >= FILE_IMAGE_FORMAT && cmd_id <= FILE_IMAGE_SPROLIX_TYPE) {
    char *answer = nullptr;
    // The file name and the printer command are free text and may be asked for; the other image
    // values go on as they stand. The id test comes first, so cmd_param_asked is not called for
    // them.
    if ((cmd_id == FILE_IMAGE_FILE || cmd_id == FILE_IMAGE_PRINTER_COMMAND) &&
        cmd_param_asked(&params, &answer, "No value entered.  Error processing commands.") < 0)
      return -1;
    const std::string value = trimmed(params);
    // answer is still null when nothing was asked, and free then does nothing.
    free(answer);
    const int result = file_image_keyword(cmd_id, value, cat_index, kw_row);
    if (result < 0) Command_proc_err = 1;
    return result;
  }
  // Takes the ids that no case and no range above has claimed.
  return cmd_refuse_unbuilt(line, category, keyword, params, cat_index, kw_row, cmd_id, ids, nids);
}

// Does no more than mark the category as refreshed.
void file_ref(int cat_index) { Cmds_cat[cat_index].refresh_needed = 0; }

void state_install_commands() {
  // Both categories have to be installed before their lines can be dispatched; "prefs:" gives its
  // procedure for two of the slots, while "file:" leaves the second one null.
  cmd_category_install("file:", file_cmdproc, nullptr, nullptr, file_ref, Cmds_file);
  cmd_category_install("prefs:", prefs_cmdproc, prefs_cmdproc, nullptr, prefs_ref, Cmds_prefs);
}
