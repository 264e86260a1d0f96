// The "legend:" category (see annot_cmds.h).  Owns its keyword table and
// the palette-name mode: between "select_palette_begin" and
// "select_palette_end" every line that reaches the processor is a variable
// name, with an optional blank and x, y or z for a vector's component.
// Legend ids are palette id x 1000 + component; the working legend list is
// annot_legend's.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/screen.h"
#include "client/command_dlog.h"
#include "client/context_map.h"
#include "model/variables.h"
#include "palette/annot_cmds.h"
#include "palette/numformat.h"
#include "palette/palette_cmdproc.h"
#include "variables/variables.h"
#include "variables/variables_dlog.h"
#include "view/viewports.h"

// Carries out the "legend:" commands that arrive one line at a time at annot_lgnd_cmdproc.
// Selection commands fill a working list of legend ids. Setting commands then change the legends
// on that list, or the legend defaults while it is empty, so a selection has to come before the
// settings meant for it. A setting's command id is also its index in the values and flags arrays,
// which lets one path check and apply the numeric and the word settings. The list and the
// palette-name mode outlive a single call.
static const Cmd_option_rec lgnd_type[] = {{"continuous", 0}, {"discrete", 1}, {"", -99}};
// The three words store the same value, 2, so the setting cannot tell afterwards which of them was
// given.
static const Cmd_option_rec lgnd_text_type[] = {
    {"off", 2}, {"normal", 2}, {"graphics_font", 2}, {"", -99}};
static const Cmd_option_rec lgnd_text_pos[] = {{"left", 0}, {"right", 1}, {"none", 2}, {"", -99}};
static const Cmd_option_rec lgnd_title[] = {{"above", 0}, {"below", 1}, {"none", 2}, {"", -99}};
static const Cmd_option_rec lgnd_orient[] = {{"vertical", 0}, {"horizontal", 1}, {"", -99}};

// Each row gives the keyword, its parameter count and type, its command id and, for word settings,
// the table of accepted words. The rows "1" and "2" share the command and the three floats of
// text_rgb, so they set the text colour too.
const Cmd_keyword_rec Cmds_legend[] = {
    {"visible", 1, 'n', 0, LGND_VISIBLE, nullptr},
    {"location_x", 1, 'f', 0, LGND_LOCATION_X, nullptr},
    {"location_y", 1, 'f', 0, LGND_LOCATION_Y, nullptr},
    {"width", 1, 'f', 0, LGND_WIDTH, nullptr},
    {"height", 1, 'f', 0, LGND_HEIGHT, nullptr},
    {"type", 1, 's', 0, LGND_TYPE, lgnd_type},
    {"text_type", 1, 's', 0, LGND_TEXT_TYPE, lgnd_text_type},
    {"text_size", 1, 'd', 0, LGND_TEXT_SIZE, nullptr},
    {"text_rgb", 3, 'f', 0, LGND_TEXT_RGB, nullptr},
    {"1", 3, 'f', 0, LGND_TEXT_RGB, nullptr},
    {"2", 3, 'f', 0, LGND_TEXT_RGB, nullptr},
    {"text_position", 1, 's', 0, LGND_TEXT_POS, lgnd_text_pos},
    {"title", 1, 's', 0, LGND_TITLE_POS, lgnd_title},
    {"orientation", 1, 's', 0, LGND_ORIENTATION, lgnd_orient},
    {"format", 1, 's', 0, LGND_FORMAT, nullptr},
    {"select_begin", 0, 'b', 0, LGND_SELECT_BEGIN, nullptr},
    {"select_end", 0, 'e', 0, LGND_SELECT_END, nullptr},
    {"select_palette_begin", 0, 'z', 0, LGND_SELECT_PALETTE_BEGIN, nullptr},
    {"select_palette_end", 0, 'z', 0, LGND_SELECT_PALETTE_END, nullptr},
    {"modify_begin", 0, 'z', 0, LGND_MODIFY_BEGIN, nullptr},
    {"modify_end", 0, 'z', 0, LGND_MODIFY_END, nullptr},
    {"get_mainvarlist_select", 0, 'z', 0, LGND_GET_MAINVARLIST_SELECT, nullptr},
    {"select_all", 0, 'z', 0, LGND_SELECT_ALL, nullptr},
    {"select_default", 0, 'z', 0, LGND_SELECT_DEFAULT, nullptr},
    CMD_KEYWORD_END,
};

// Kept between calls because the names arrive on separate lines. The end keyword clears it, and so
// does a name line that fails.
static int Palette_name_mode = 0;  // 1 between select_palette_begin and its end

namespace {

// Returning -1 here lets a caller show the message and give up in one statement.
int fail(const char *message) {
  disperr(message);
  return -1;
}

// Both limits count as inside. A NaN fails both comparisons and is therefore out of range.
bool in_range(float v, float lo, float hi) { return v >= lo && v <= hi; }

// Appends a legend to the working list; 0 when the list is full.
bool append_legend(int id) {
  // Testing before the store keeps the count within 0..ANNOT_MAX_WRKLGND. A legend already on the
  // list is added again, not filtered out.
  if (Annot_wrking_lgndcnt >= ANNOT_MAX_WRKLGND) return false;
  Annot_wrking_lgndids[Annot_wrking_lgndcnt++] = id;
  return true;
}

// Marks exactly the legends of the working list.
void mark_working_legends() {
  select_annotate_items(ANNOT_LEGEND, Annot_wrking_lgndcnt, Annot_wrking_lgndids);
}

// Refills the working list from the legend marks, by palette id then
// component, as far as the list holds.
void refill_from_marks() {
  int n = 0;
  // Sized for every possible mark because the call below is given no limit. The working list may
  // be shorter, so the copy loop ends at the first legend that does not fit.
  static int ids[LEGEND_MARK_KEYS * LEGEND_MARK_COMPONENTS];
  return_selected_annotate_items(nullptr, nullptr, nullptr, &n, nullptr, nullptr, nullptr, ids);
  Annot_wrking_lgndcnt = 0;
  for (int k = 0; k < n && append_legend(ids[k]); k++) {
  }
}

// Applies the flagged settings and, when format is not null, the format to
// every legend of the working list, or the legend defaults.
void apply_legends(const float *values, const int *flags, const char *format) {
  const int n = Annot_wrking_lgndcnt;
  // An empty list still gets one pass, with id -1, which get_palsubpal_from_id turns into palette
  // -1, component 0: the legend defaults.
  for (int k = 0; k < (n ? n : 1); k++) {
    int palette = -1, component = 0;
    get_palsubpal_from_id(n ? Annot_wrking_lgndids[k] : -1, &palette, &component);
    float s[LEGEND_SETTINGS];
    char old_format[PALETTE_FORMAT_LEN];
    // The current settings are read first (last argument 0) and written back whole (last argument
    // 1), so settings without a flag keep their values. A legend that cannot be read is skipped
    // and the others are still changed.
    if (palette_attributes(palette, component, s, nullptr, old_format, 0) < 0) continue;
    // A format command passes null for both values and flags; testing values first keeps flags
    // from being read then.
    for (int i = 0; values && i < LEGEND_SETTINGS; i++)
      if (flags[i]) s[i] = values[i];
    if (format) snprintf(old_format, sizeof old_format, "%s", format);
    palette_attributes(palette, component, s, nullptr, old_format, 1);
  }
  // One redraw after the loop serves all the changed legends.
  viewports_display_all();
}

// The "??" message of a name line: each backslash becomes a blank and the
// character after it a line break.
std::string message_text(const char *text) {
  std::string out;
  for (const char *p = text; *p; p++) {
    // The text one\ntwo, with a real backslash, gives "one ", a line break and "two": the n is
    // dropped, whatever character it is. A backslash at the very end gives only the blank.
    if (*p == '\\') {
      out += ' ';
      if (p[1]) {
        out += '\n';
        p++;
      }
    } else {
      out += *p;
    }
  }
  return out;
}

// Leaving the mode makes the next line an ordinary command again. Names accepted before the error
// stay on the working list, but the legend marks are not set from them.
int end_name_mode(const char *message) {
  Palette_name_mode = 0;
  return fail(message);
}

// One line of palette-name mode, read whole.
int name_line(const char *line) {
  // A message line interrupts the playback but leaves the name mode on, so further names may
  // follow it.
  if (line[0] == '?' && line[1] == '?') {
    screen_usermesg(message_text(line + 2).c_str(), 0, 0);
    cmd_playinterrupt();
    return 1;
  }
  if (!line[0]) return end_name_mode("legend: illegal name specified.");
  // The variable's name (it may hold blanks), then its component's letter.
  std::string name;
  // Starts as an empty string so that rest[0] can be read below even if no remainder is set.
  const char *rest = "";
  const int r = command_variable(line, &name, &rest);
  // x, y and z give components 1, 2 and 3; anything else gives 0. With palette id 12 and a y the
  // legend id becomes 12 x 1000 + 2 = 12002.
  const int component = rest[0] >= 'x' && rest[0] <= 'z' ? rest[0] - 'x' + 1 : 0;
  if (r < 0) {
    Command_proc_err = 1;
    return end_name_mode("legend: select_palette - Bad variable name");
  }
  if (!append_legend(Variables[r].palette_id * 1000 + component))
    return end_name_mode("legend: select_palette - too many legends selected");
  return 1;
}

// The legends of the variables selected in the available-variable list.
int mainvarlist_select() {
  int single = -1, *several = nullptr, count = 0;
  // Emptied before the list is read, so after a failure the working list is empty and later
  // settings go to the defaults.
  Annot_wrking_lgndcnt = 0;
  if (var_index_from_list(0, 5, Var_listbycase, &single, &several, &count) < 0)
    return fail("Error getting variable(s) selected in Detail Editor available variable list.");
  for (int k = 0; k < count; k++) {
    // One selected variable comes back in single, more than one in the several array, which has to
    // be freed here. Rows outside the available variables are passed over, and the legends are
    // added with component 0.
    const int r = count == 1 ? single : several[k];
    if (r >= 0 && r < Var_avail_cnt && !append_legend(Variables[r].palette_id * 1000)) break;
  }
  free(several);
  return 1;
}

// "format": the text, unless it is a question or one the labels cannot be
// printed with.
int format_line(const char *params) {
  char *answer = nullptr;
  // params is handed over by address and may point at the answer afterwards, so answer is freed
  // only once the format has been checked and applied.
  if (cmd_param_asked(&params, &answer, Cmd_no_value_entered) < 0) return -1;
  int result = -1;
  if (!params[0])
    fail("text: missing legend text format.");
  else if (annot_lgnd_format_ok(params))
    apply_legends(nullptr, nullptr, params), result = 1;
  free(answer);
  return result;
}

}  // namespace

int annot_lgnd_category() { return cmd_find_category("legend:"); }

void get_palsubpal_from_id(int id, int *palette, int *component) {
  // Without this case -1 would divide into palette 0 and component -1. Other ids split by
  // thousands: 12003 is palette 12, component 3.
  if (id == -1) {
    *palette = -1;
    *component = 0;
    return;
  }
  *palette = id / 1000;
  *component = id % 1000;
}

// Looks only at flagged settings and reports the first one out of range. The flag of the first
// colour value stands for all three. Visibility and the word settings have no test here. Returns 1
// when the values may be applied, 0 after showing the message.
int annot_lgnd_checkvalues(const float v[LEGEND_SETTINGS], const int f[LEGEND_SETTINGS]) {
  const char *msg = nullptr;
  if ((f[LGND_LOCATION_X] && !in_range(v[LGND_LOCATION_X], 0, 1)) ||
      (f[LGND_LOCATION_Y] && !in_range(v[LGND_LOCATION_Y], 0, 1)))
    msg = "Legend Display Position(X&Y) Must Be >= 0.0 and <= 1.0";
  else if (f[LGND_WIDTH] && !in_range(v[LGND_WIDTH], 0, 1))
    msg = "Legend Display Width Must Be >= 0.0 and <= 1.0";
  else if (f[LGND_HEIGHT] && !in_range(v[LGND_HEIGHT], 0, 1))
    msg = "Legend Display Height Must Be >= 0.0 and <= 1.0";
  else if (f[LGND_TEXT_SIZE] && !in_range(v[LGND_TEXT_SIZE], 0, 100))
    msg = "Legend Display Text Size Must Be >= 0.0 and <= 100.0";
  else if (f[LGND_TEXT_RGB] && (!in_range(v[LGND_TEXT_RGB], 0, 1) ||
                                !in_range(v[LGND_TEXT_RGB + 1], 0, 1) ||
                                !in_range(v[LGND_TEXT_RGB + 2], 0, 1)))
    msg = "Legend Text Color Must Be >= 0.0 and <= 1.0";
  if (!msg) return 1;
  disperr(msg);
  return 0;
}

int annot_lgnd_format_ok(const char *format) {
  if (!format || !format[0]) {
    disperr("Format statement must be specified.\n");
    return 0;
  }
  // The length must leave room for the closing null in a PALETTE_FORMAT_LEN buffer.
  // numformat_check has to come before the search for e, f or g, because the result of strchr is
  // used without a null test.
  if (strlen(format) < PALETTE_FORMAT_LEN && numformat_check(format, NUMFORMAT_FLOAT) == 1 &&
      strpbrk(strchr(format, '%'), "efg"))
    return 1;
  char text[512];
  snprintf(text, sizeof text,
           "Format incorrect.  The format must:                           \n"
           "1) Have one and only one Variable specifier(%%)                \n"
           "2) Only contain a floating point specifier(f, g, or e)        \n"
           "3) Have a total variable field size not greater than %d.      ",
           NUMBER_FORMAT_FIELD);
  disperr(text);
  return 0;
}

// Returns 1 when the command was carried out and -1 when it failed or Command_proc_err is set at
// the end.
int annot_lgnd_cmdproc(const char *line, const char *, const char *, const char *params, int cat_index, int kw_row, int cmd_id, const int *ids,
                       int nids) {
  // In name mode only the end keyword is treated as a command. A line such as "select_all" is
  // taken for a variable name, and a null line counts as empty, which ends the mode with an error.
  if (Palette_name_mode && !(kw_row >= 0 && cmd_id == LGND_SELECT_PALETTE_END))
    return name_line(line ? line : "") < 0 ? -1 : 1;
  // Has to follow the name-mode test, since a variable name need not match a keyword row.
  if (kw_row < 0) return fail("Illegal legend annotation command.");
  float values[LEGEND_SETTINGS] = {}, v[4] = {};
  int flags[LEGEND_SETTINGS] = {};
  switch (cmd_id) {
    case LGND_VISIBLE:
    case LGND_LOCATION_X:
    case LGND_LOCATION_Y:
    case LGND_WIDTH:
    case LGND_HEIGHT:
    case LGND_TEXT_SIZE:
    case LGND_TEXT_RGB: {
      const char *msg = cmd_id == LGND_VISIBLE     ? "legend: visible - Bad parameter"
                        : cmd_id == LGND_WIDTH     ? "legend: width - Bad parameter"
                        : cmd_id == LGND_HEIGHT    ? "legend: height - Bad parameter"
                        : cmd_id == LGND_TEXT_SIZE ? "legend: text size - Bad parameter"
                        : cmd_id == LGND_TEXT_RGB  ? "legend: text color - Bad parameter"
                                                   : "legend: location - Bad parameter";
      if (cmd_process_params(cat_index, kw_row, params, v) < 0) return fail(msg);
      const int n = cmd_id == LGND_TEXT_RGB ? 3 : 1;
      // The text colour fills three neighbouring entries starting at its own index; the other
      // settings fill one.
      for (int c = 0; c < n; c++) values[cmd_id + c] = v[c], flags[cmd_id + c] = 1;
      break;
    }
    case LGND_TYPE:
    case LGND_TEXT_TYPE:
    case LGND_TEXT_POS:
    case LGND_TITLE_POS:
    case LGND_ORIENTATION: {
      const char *msg = cmd_id == LGND_TYPE        ? "legend: type - Bad parameter"
                        : cmd_id == LGND_TEXT_TYPE ? "legend: text type - Bad parameter"
                        : cmd_id == LGND_TEXT_POS  ? "legend: text position - Bad parameter"
                        : cmd_id == LGND_TITLE_POS ? "legend: title - Bad parameter"
                                                   : "legend: orientation - Bad parameter";
      int o = cmd_process_strparams(params, cat_index, kw_row);
      if (o < 0) return fail(msg);
      values[cmd_id] = (float)o;
      flags[cmd_id] = 1;
      break;
    }
    case LGND_FORMAT:
      // Returns at once because the format is a text, with no place in the float arrays applied at
      // the end; format_line has already applied it.
      return format_line(params) < 0 ? -1 : (Command_proc_err ? -1 : 1);
    case LGND_SELECT_END: {
      // palette ids; each must lie inside the legend marks
      if (nids > ANNOT_MAX_WRKLGND) return fail("legend: select_end - Bad parameter");
      // All ids are checked before the list is touched, so a bad one leaves the earlier selection
      // as it was.
      for (int k = 0; k < nids; k++)
        if (ids[k] < 0 || ids[k] >= LEGEND_MARK_KEYS) return fail("legend: select_end - Bad parameter");
      Annot_wrking_lgndcnt = 0;
      for (int k = 0; k < nids; k++) append_legend(ids[k] * 1000);
      mark_working_legends();
      break;
    }
    case LGND_SELECT_PALETTE_BEGIN:
      // Only the working list is emptied here. The marks keep the old selection until the end
      // keyword replaces them.
      Annot_wrking_lgndcnt = 0;
      Palette_name_mode = 1;
      break;
    case LGND_SELECT_PALETTE_END:
      Palette_name_mode = 0;
      mark_working_legends();
      break;
    case LGND_GET_MAINVARLIST_SELECT:
      if (mainvarlist_select() < 0) return -1;
      break;
    case LGND_SELECT_ALL:
      // The marks are set first and then read back, which yields the legend ids for the working
      // list.
      select_all_annotate_items(ANNOT_LEGEND);
      refill_from_marks();
      break;
    case LGND_SELECT_DEFAULT:
      // An empty list is what directs the following settings to the legend defaults.
      Annot_wrking_lgndcnt = 0;
      break;
    // Nothing to prepare: select_end brings all its ids at once and replaces the list itself.
    case LGND_SELECT_BEGIN:
    case LGND_MODIFY_BEGIN:
    case LGND_MODIFY_END:
      break;
    default:
      return fail("Bad data passed for legend command.");
  }
  // Only setting commands have ids below LEGEND_SETTINGS, so selections skip this step. A value
  // out of range returns before any legend is changed.
  if (cmd_id < LEGEND_SETTINGS) {
    if (!annot_lgnd_checkvalues(values, flags)) return -1;
    apply_legends(values, flags, nullptr);
  }
  return Command_proc_err ? -1 : 1;
}
