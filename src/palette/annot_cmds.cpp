// The "annotation:", "text:", "line:" and "logo:" categories (see
// annot_cmds.h).  Owns their keyword tables and the working lists of texts,
// lines and logos.  A line is converted and checked whole before any item
// is written, so a refused line changes nothing.  An item created by a line
// is selected alone in its store while the working list stays as it was:
// replayed files carry the selection lines the editor wrote after it.
#include "palette/annot_cmds.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/screen.h"
#include "base/textutil.h"
#include "client/command_dlog.h"
#include "model/display_toggles.h"
#include "model/frames.h"
#include "model/viewports.h"
#include "palette/annotate.h"
#include "palette/palette_cmdproc.h"
#include "render/display_toggles.h"
#include "view/viewports.h"

// Carries out the command lines of the annotation categories: each command procedure gets a
// matched table row and a command id, and either acts at once or fills a value array and a flag
// array. Those arrays are range-checked, merged into the stored attributes and followed by a
// redraw. The working lists here decide the target: attribute lines change the slots listed, or
// the defaults when the count is 0. They are separate from the selection marks kept in the store,
// and the two can differ. annot_install_commands registers the tables and procedures by category
// name, which later lookups rely on.
int Annot_wrking_textcnt = 0;
int Annot_wrking_textids[ANNOT_SLOTS];
int Annot_wrking_linecnt = 0;
int Annot_wrking_lineids[ANNOT_SLOTS];
int Annot_wrking_logocnt = 0;
int Annot_wrking_logoids[ANNOT_SLOTS];

// In both word tables a word's number equals its position. The result of cmd_process_strparams
// goes straight into the justification or arrow attribute, so reordering words would change what
// existing command lines mean.
static const Cmd_option_rec text_just[] = {{"left", 0}, {"center", 1}, {"right", 2}, {"", -99}};
static const Cmd_option_rec line_arrow[] = {
    {"none", 0}, {"on_first_end", 1}, {"on_second_end", 2}, {"on_both_ends", 3}, {"", -99}};

// The last number of a row is the id that annot_cmdproc switches on. Values are converted by row
// position instead, so both the row and the id travel with a command.
const Cmd_keyword_rec Cmds_anno[] = {
    {"axis_local", 1, 'n', 0, ANNO_AXIS_LOCAL, nullptr},
    {"axis_global", 1, 'n', 0, ANNO_AXIS_GLOBAL, nullptr},
    {"element_labeling", 1, 'n', 0, ANNO_ELEMENT_LABELING, nullptr},
    {"node_labeling", 1, 'n', 0, ANNO_NODE_LABELING, nullptr},
    {"legend", 1, 'n', 0, ANNO_LEGEND, nullptr},
    {"text_display", 1, 'n', 0, ANNO_TEXT_DISPLAY, nullptr},
    {"text_dynamic", 1, 'n', 0, ANNO_TEXT_DYNAMIC, nullptr},
    {"axis_model", 1, 'n', 0, ANNO_AXIS_MODEL, nullptr},
    {"deselect_all", 0, 'z', 0, ANNO_DESELECT_ALL, nullptr},
    CMD_KEYWORD_END,
};

// A row's position is the attribute it records: the "1" and "2" rows give
// the second and third colour attribute theirs.
const Cmd_keyword_rec Cmds_text[] = {
    {"visible", 1, 'n', 0, TEXT_VISIBLE, nullptr},
    {"location_x", 1, 'f', 0, TEXT_LOCATION_X, nullptr},
    {"location_y", 1, 'f', 0, TEXT_LOCATION_Y, nullptr},
    {"rgb", 3, 'f', 0, TEXT_RGB, nullptr},
    {"1", 3, 'f', 0, TEXT_RGB, nullptr},
    {"2", 3, 'f', 0, TEXT_RGB, nullptr},
    {"rotational_angle", 1, 'f', 0, TEXT_ROTATIONAL_ANGLE, nullptr},
    {"size", 1, 'd', 0, TEXT_SIZE, nullptr},
    {"justification", 1, 's', 0, TEXT_JUSTIFICATION, text_just},
    {"relative_viewport", 1, 'd', 0, TEXT_RELATIVE_VIEWPORT, nullptr},
    {"new_text", 1, 's', 0, TEXT_NEW_TEXT, nullptr},
    {"change_text", 1, 's', 0, TEXT_CHANGE_TEXT, nullptr},
    {"string", 1, 's', 0, TEXT_STRING, nullptr},
    {"code", 1, 's', 0, TEXT_CODE, nullptr},
    {"mix_rgb", 4, 'f', 0, TEXT_MIX_RGB, nullptr},
    {"color", 1, 'd', 0, TEXT_COLOR, nullptr},
    {"select_begin", 0, 'b', 0, TEXT_SELECT_BEGIN, nullptr},
    {"select_end", 0, 'e', 0, TEXT_SELECT_END, nullptr},
    {"modify_begin", 0, 'z', 0, TEXT_MODIFY_BEGIN, nullptr},
    {"modify_end", 0, 'z', 0, TEXT_MODIFY_END, nullptr},
    {"select_default", 0, 'z', 0, TEXT_SELECT_DEFAULT, nullptr},
    {"delete", 0, 'z', 0, TEXT_DELETE, nullptr},
    {"new_or_mod_text", 2, 'z', 0, TEXT_NEW_OR_MOD, nullptr},
    {"select_all", 0, 'z', 0, TEXT_SELECT_ALL, nullptr},
    CMD_KEYWORD_END,
};

// The end-point rows 3..6 are the names the recorder writes ("location_x
// 1" and a value); they cannot be typed, and read back through rows 11 and
// 12, whose first value names the end.
const Cmd_keyword_rec Cmds_line[] = {
    {"visible", 1, 'n', 0, LINE_VISIBLE, nullptr},
    {"arrowhead", 1, 's', 0, LINE_ARROW, line_arrow},
    {"width", 1, 'd', 0, LINE_WIDTH, nullptr},
    {"location_x 1", 1, 'f', 0, LINE_X1, nullptr},
    {"location_y 1", 1, 'f', 0, LINE_Y1, nullptr},
    {"location_x 2", 1, 'f', 0, LINE_X2, nullptr},
    {"location_y 2", 1, 'f', 0, LINE_Y2, nullptr},
    {"rgb", 3, 'f', 0, LINE_RGB, nullptr},
    {"1", 3, 'f', 0, LINE_RGB, nullptr},
    {"2", 3, 'f', 0, LINE_RGB, nullptr},
    {"color", 1, 'd', 0, LINE_COLOR, nullptr},
    {"location_x", 2, 'f', 0, LINE_X1, nullptr},
    {"location_y", 2, 'f', 0, LINE_Y1, nullptr},
    {"description", 1, 's', 0, LINE_DESCRIPTION, nullptr},
    {"mix_rgb", 4, 'f', 0, LINE_MIX_RGB, nullptr},
    {"select_begin", 0, 'b', 0, LINE_SELECT_BEGIN, nullptr},
    {"select_end", 0, 'e', 0, LINE_SELECT_END, nullptr},
    {"modify_begin", 0, 'z', 0, LINE_MODIFY_BEGIN, nullptr},
    {"modify_end", 0, 'z', 0, LINE_MODIFY_END, nullptr},
    {"select_default", 0, 'z', 0, LINE_SELECT_DEFAULT, nullptr},
    {"delete", 0, 'z', 0, LINE_DELETE, nullptr},
    {"new_line", 0, 'z', 0, LINE_NEW_LINE, nullptr},
    {"new_or_mod_line", 1, 'z', 0, LINE_NEW_OR_MOD, nullptr},
    {"select_all", 0, 'z', 0, LINE_SELECT_ALL, nullptr},
    CMD_KEYWORD_END,
};
// Positions in Cmds_line counted from 0, so a row inserted above "location_x" must move both
// numbers. The id cannot serve here: these rows share LINE_X1 and LINE_Y1 with the end-point name
// rows 3 and 4.
enum { LINE_ROW_LOCATION_X = 11, LINE_ROW_LOCATION_Y = 12 };

// The scale fills two rows, "scale" and "1", in the same way as the colour fills three. All rows
// of one group share an id, so the procedure sees one command for them.
const Cmd_keyword_rec Cmds_logo[] = {
    {"visible", 1, 'n', 0, LOGO_VISIBLE, nullptr},
    {"location_x", 1, 'f', 0, LOGO_X, nullptr},
    {"location_y", 1, 'f', 0, LOGO_Y, nullptr},
    {"scale", 2, 'f', 0, LOGO_SCALE_X, nullptr},
    {"1", 2, 'f', 0, LOGO_SCALE_X, nullptr},
    {"rgb", 3, 'f', 0, LOGO_RGB, nullptr},
    {"1", 3, 'f', 0, LOGO_RGB, nullptr},
    {"2", 3, 'f', 0, LOGO_RGB, nullptr},
    {"new_logo", 1, 's', 0, LOGO_NEW_LOGO, nullptr},
    {"read", 1, 's', 0, LOGO_READ, nullptr},
    {"modify_begin", 0, 'z', 0, LOGO_MODIFY_BEGIN, nullptr},
    {"modify_end", 0, 'z', 0, LOGO_MODIFY_END, nullptr},
    {"select_begin", 0, 'b', 0, LOGO_SELECT_BEGIN, nullptr},
    {"select_end", 0, 'e', 0, LOGO_SELECT_END, nullptr},
    {"select_default", 0, 'z', 0, LOGO_SELECT_DEFAULT, nullptr},
    {"delete", 0, 'z', 0, LOGO_DELETE, nullptr},
    {"new_or_mod_logo", 2, 'z', 0, LOGO_NEW_OR_MOD, nullptr},
    {"select_all", 0, 'z', 0, LOGO_SELECT_ALL, nullptr},
    CMD_KEYWORD_END,
};

namespace {

// Returning -1 lets a caller report and refuse in a single return statement.
int fail(const char *message) {
  disperr(message);
  return -1;
}

// "<category> <keyword> - Bad parameter" for the selection lines.
int bad_selection(const char *category, const char *keyword) {
  // With category "text:" and keyword "select_end" the message reads "text: select_end - Bad
  // parameter".
  std::string text = std::string(category) + " " + keyword + " - Bad parameter";
  return fail(text.c_str());
}

// Both ends count as inside. A NaN fails both comparisons and is therefore out of range.
bool in_range(float v, float lo, float hi) { return v >= lo && v <= hi; }

// Sets a working list from the ids of a selection line after checking that
// they fit the list and name store slots; marks exactly those items.
int select_items(int kind, const char *category, const char *keyword, const int *ids, int nids,
                 int *count, int *list) {
  // The count is tested before any id, and all ids before the first write, so a refused selection
  // leaves the list and the marks as they were. Passing these tests does not mean that a slot
  // holds an item.
  if (nids > ANNOT_SLOTS) return bad_selection(category, keyword);
  for (int k = 0; k < nids; k++)
    if (ids[k] < 0 || ids[k] >= ANNOT_SLOTS) return bad_selection(category, keyword);
  *count = nids;
  // An empty selection is valid: the count becomes 0, the old ids stay behind unused, and
  // following attribute lines change the defaults.
  if (nids > 0) memcpy(list, ids, sizeof(int) * (size_t)nids);
  select_annotate_items(kind, nids, ids);
  return 1;
}

// Marks every defined item of kind and refills its working list from the marks.
void select_all_items(int kind, int *count, int *list) {
  // The marks must be set first, because the working list is read back from them below.
  select_all_annotate_items(kind);
  // The caller's list is passed under its own kind and the other two kinds get null, so one call
  // serves all three stores.
  int *texts = kind == ANNOT_TEXT ? list : nullptr, *lines = kind == ANNOT_LINE ? list : nullptr,
      *logos = kind == ANNOT_LOGO ? list : nullptr;
  int nt = 0, nl = 0, ng = 0;
  return_selected_annotate_items(&nt, &nl, &ng, nullptr, texts, lines, logos, nullptr);
  *count = kind == ANNOT_TEXT ? nt : kind == ANNOT_LINE ? nl : ng;
}

// Reads the whole parameter, asking when it is a "??" question; the answer
// lives in *answer for the caller to free.  1, or -1 when nothing was entered.
int asked_text(const char **params, char **answer) {
  // May redirect *params to the answer, so the answer has to outlive every use of the parameter.
  return cmd_param_asked(params, answer, Cmd_no_value_entered);
}

// A slot number and the text after it: 1 with *slot and *rest, 0 when the
// parameter is empty, -1 when the number is not a slot (named with the
// category and the keyword once the line has failed).
int slot_and_rest(int cat_index, const char *keyword, const char *params, int *slot,
                  const char **rest) {
  // For "  3 Hello world", p lands on the 3, len is 1, *slot becomes 3 and *rest points at "Hello
  // world". Inner spaces of the rest are kept.
  const char *p = params + strspn(params, " ");
  // A parameter of nothing but spaces also counts as empty. *slot and *rest are left untouched,
  // which is why callers give them starting values.
  if (!*p) return 0;
  const size_t len = strcspn(p, " ");
  double v = 0.0;
  // The word is copied out so that the text after it is not read as part of the number.
  if (cmd_word_read(cat_index, keyword, std::string(p, len), whole_range(0, ANNOT_SLOTS - 1), &v) < 0)
    return -1;
  *slot = (int)v;
  *rest = p + len + strspn(p + len, " ");
  // With a number alone, *rest is an empty string and the result is still 1. Callers that need
  // text after the slot must test for that themselves.
  return 1;
}

// The flagged values replace those of attrs.
void merge(float *attrs, const float *values, const int *flags, int n) {
  // All three arrays must hold n entries indexed by attribute. An unflagged entry keeps its stored
  // value whatever values holds there.
  for (int s = 0; s < n; s++)
    if (flags[s]) attrs[s] = values[s];
}

void apply_text_attrs(const float *values, const int *flags) {
  float a[TEXT_ATTRS];
  // With nothing in the working list, slot -1 stands for the default attributes.
  if (Annot_wrking_textcnt == 0) {
    get_onetext_attributes(-1, a, nullptr);
    merge(a, values, flags, TEXT_ATTRS);
    set_onetext_attributes(-1, a, nullptr);
    return;
  }
  // The attributes are fetched afresh for each text, so texts differ where the line says nothing:
  // a "visible" line over sizes 10 and 20 leaves the sizes 10 and 20.
  for (int k = 0; k < Annot_wrking_textcnt; k++) {
    const int slot = Annot_wrking_textids[k];
    get_onetext_attributes(slot, a, nullptr);
    merge(a, values, flags, TEXT_ATTRS);
    set_onetext_attributes(slot, a, nullptr);  // attributes only: the texts stay expanded
  }
}

// The new raw text of every text of the working list (the default text
// when it is empty); its codes are expanded again.
void apply_text(const char *text) {
  // The default has just its raw text replaced, with no expansion of codes at this point. Anything
  // beyond ANNOT_TEXT_KEEP characters is cut off.
  if (Annot_wrking_textcnt == 0) {
    snprintf(Annot_text_default.raw, ANNOT_TEXT_KEEP + 1, "%s", text);
    return;
  }
  float a[TEXT_ATTRS];
  for (int k = 0; k < Annot_wrking_textcnt; k++) {
    const int slot = Annot_wrking_textids[k];
    // A listed slot may hold no text, since select_items checks the range of an id and not whether
    // an item is there.
    if (!does_annotate_exist(ANNOT_TEXT, slot)) continue;
    // The setter takes attributes and text together, so the current attributes are read and handed
    // back unchanged.
    get_onetext_attributes(slot, a, nullptr);
    set_coded_onetext_attributes(slot, a, text);
  }
}

// One loop serves both targets: with an empty list it runs once with slot -1, the defaults; with
// three lines listed it runs three times over their slots.
void apply_line_attrs(const float *values, const int *flags) {
  float a[LINE_ATTRS];
  const int n = Annot_wrking_linecnt;
  for (int k = 0; k < (n ? n : 1); k++) {
    const int slot = n ? Annot_wrking_lineids[k] : -1;
    get_oneline_attributes(slot, a, nullptr);
    merge(a, values, flags, LINE_ATTRS);
    set_oneline_attributes(slot, a, nullptr);
  }
}

// Works as apply_line_attrs does, but a single store function moves the data both ways: last
// argument 0 reads into a, 1 writes a back.
void apply_logo_attrs(const float *values, const int *flags) {
  float a[LOGO_ATTRS];
  const int n = Annot_wrking_logocnt;
  for (int k = 0; k < (n ? n : 1); k++) {
    const int slot = n ? Annot_wrking_logoids[k] : -1;
    onelogo_attributes(slot, a, 0);
    merge(a, values, flags, LOGO_ATTRS);
    onelogo_attributes(slot, a, 1);
  }
}

// Converts the values of a d, f or n row; the message when they cannot be.
int values_of(int cat, int row, const char *params, float *values, const char *message) {
  // values must have room for as many numbers as the row declares. Callers pass four, enough for
  // the widest row, mix_rgb.
  return cmd_process_params(cat, row, params, values) < 0 ? fail(message) : 1;
}

// Expands a logo file name into out (254 bytes): 1, or -1 after the message.
int expand_logo_name(const char *name, char *out) {
  if (!name || !*name) return fail("No file name specified.");
  // The size of out is not passed in, so this capacity and the callers' 254-byte buffers have to
  // change together.
  int n = (int)strlen(name), capacity = 254;
  int r = expfnam(name, &n, out, &capacity);
  // -2 is the one code for a name that is too long, and its message includes the name. Other
  // negative codes mean that the expansion itself failed, so this test must come first.
  if (r == -2) return fail(expfnam_long_text(name, "File and path name too long when expanding '~'."));
  if (r < 0) return fail("Could not expand '~', try full name.");
  return 1;
}

int category(const char *name) { return cmd_find_category(name); }

}  // namespace

// The index is looked up by name on each call and not stored, so these can be called without any
// setup of their own.
int annot_text_category() { return category("text:"); }
int annot_line_category() { return category("line:"); }
int annot_logo_category() { return category("logo:"); }

// ---- value checks ---------------------------------------------------------------------------

// The colour checks the texts and lines share, from the first of three values.
static int colour_ok(const float *rgb, const int *flags) {
  static const char *const msg[3] = {"Illegal red component, should be in range: [0, 1].",
                                     "Illegal green component, should be in range: [0, 1].",
                                     "Illegal blue component, should be in range: [0, 1]."};
  // The check stops at the first bad component, so a line with several gives one message.
  // Components without a flag are skipped.
  for (int c = 0; c < 3; c++)
    if (flags[c] && !in_range(rgb[c], 0, 1)) {
      disperr(msg[c]);
      return 0;
    }
  return 1;
}

// Only flagged entries are judged. Callers leave the rest at 0, and a size of 0 would fail the
// range [1, 100] even on a line that sets no size. Returns 1 when all is well and 0 after the
// first message.
int annot_text_checkvalues(const float v[TEXT_ATTRS], const int f[TEXT_ATTRS]) {
  if (f[TEXT_ROTATIONAL_ANGLE] && !in_range(v[TEXT_ROTATIONAL_ANGLE], -360, 360)) {
    disperr("Illegal rotational angle, should be in range: [-360, 360].");
    return 0;
  }
  // Both 0 and MAX_VIEWPORTS are accepted, so the range has one more value than there are
  // viewports.
  if (f[TEXT_RELATIVE_VIEWPORT] && !in_range(v[TEXT_RELATIVE_VIEWPORT], 0, MAX_VIEWPORTS)) {
    char text[80];
    snprintf(text, sizeof text, "Illegal viewport, should be in range: [0, %d].", MAX_VIEWPORTS);
    disperr(text);
    return 0;
  }
  if (f[TEXT_LOCATION_X] && !in_range(v[TEXT_LOCATION_X], 0, 1)) {
    disperr("Illegal x location, should be in range: [0, 1].");
    return 0;
  }
  if (f[TEXT_LOCATION_Y] && !in_range(v[TEXT_LOCATION_Y], 0, 1)) {
    disperr("Illegal y location, should be in range: [0, 1].");
    return 0;
  }
  // Both pointers are moved to the red entry, so green and blue must follow it directly in the
  // attribute order.
  if (!colour_ok(v + TEXT_RGB, f + TEXT_RGB)) return 0;
  if (f[TEXT_SIZE] && !in_range(v[TEXT_SIZE], 1, 100)) {
    disperr("Illegal text size, should be in range: [1, 100].");
    return 0;
  }
  return 1;
}

// Depends on the attributes x1, y1, x2 and y2 being consecutive from LINE_X1: k = 2 tests x2 and
// picks the third message.
int annot_line_checkvalues(const float v[LINE_ATTRS], const int f[LINE_ATTRS]) {
  static const char *const msg[4] = {"Illegal x1 location, should be in range: [0, 1].",
                                     "Illegal y1 location, should be in range: [0, 1].",
                                     "Illegal x2 location, should be in range: [0, 1].",
                                     "Illegal y2 location, should be in range: [0, 1]."};
  for (int k = 0; k < 4; k++)
    if (f[LINE_X1 + k] && !in_range(v[LINE_X1 + k], 0, 1)) {
      disperr(msg[k]);
      return 0;
    }
  if (!colour_ok(v + LINE_RGB, f + LINE_RGB)) return 0;
  if (f[LINE_WIDTH] && !in_range(v[LINE_WIDTH], 1, 10)) {
    disperr("Illegal line width, should be in range: [1, 10].");
    return 0;
  }
  return 1;
}

// Unlike texts and lines, there is no colour check, and the scales have a lower bound but no upper
// one.
int annot_logo_checkvalues(const float v[LOGO_ATTRS], const int f[LOGO_ATTRS]) {
  if (f[LOGO_X] && !in_range(v[LOGO_X], 0, 1)) {
    disperr("Illegal x location, should be in range: [0, 1].");
    return 0;
  }
  if (f[LOGO_Y] && !in_range(v[LOGO_Y], 0, 1)) {
    disperr("Illegal y location, should be in range: [0, 1].");
    return 0;
  }
  // Written as a negated comparison so that a NaN is refused as well. A scale of exactly 0 passes.
  if (f[LOGO_SCALE_X] && !(v[LOGO_SCALE_X] >= 0.0f)) {
    disperr("Illegal X Scale, should be >= 0.0.");
    return 0;
  }
  if (f[LOGO_SCALE_Y] && !(v[LOGO_SCALE_Y] >= 0.0f)) {
    disperr("Illegal Y Scale, should be >= 0.0.");
    return 0;
  }
  return 1;
}

// ---- "annotation:" ---------------------------------------------------------------------------

int annot_cmdproc(const char *, const char *, const char *, const char *params, int cat_index,
                  int kw_row, int cmd_id, const int *, int) {
  // A negative row means that no keyword matched. It must be caught before the row is used for
  // conversion.
  if (kw_row < 0) return fail("annotation: The command does not exist.");
  // This row takes no value, so it branches off before the conversion.
  if (cmd_id == ANNO_DESELECT_ALL) {
    deselect_all_annotate_items();
  } else {
    // One element is enough because each row converted here declares a single value; a row with
    // more would need a larger array.
    float v[1] = {0};
    if (cmd_process_params(cat_index, kw_row, params, v) < 0) return fail("annot: Bad value.");
    const int on = (int)v[0];
    switch (cmd_id) {
      case ANNO_AXIS_LOCAL: toggle_local_axis(on); break;
      case ANNO_AXIS_GLOBAL: toggle_global_axis(on); break;
      case ANNO_AXIS_MODEL: toggle_direction_axis(on); break;
      case ANNO_ELEMENT_LABELING: elem_toggle(on); break;
      case ANNO_NODE_LABELING: node_toggle(on); break;
      case ANNO_LEGEND: legend_toggle(on); break;
      case ANNO_TEXT_DISPLAY: text_togg(on); break;
      default: break;  // text_dynamic: converted, nothing more
    }
  }
  // Reached after a deselection and after every converted toggle, including an id that has no case
  // of its own.
  viewports_display_all();
  return 1;
}

void annot_ref(int cat_index) {
  // Either hook may be unset, so each is tested before the call.
  if (View_menu_windep) View_menu_windep();
  if (Main_viewtggls_windep) Main_viewtggls_windep();
  cmd_clear_refresh(cat_index);
}

// The editor follows every item line; the four item categories share it.
static void item_ref(int) {
  // One update of the editor answers a refresh request from any of the four categories, so the
  // requests of all four are cleared together. A category that is not found is skipped.
  annot_annotattr_init();
  for (const char *name : {"text:", "line:", "legend:", "logo:"}) {
    int c = category(name);
    if (c >= 0) cmd_clear_refresh(c);
  }
}
void annot_text_ref(int cat_index) { item_ref(cat_index); }
void annot_line_ref(int cat_index) { item_ref(cat_index); }
void annot_logo_ref(int cat_index) { item_ref(cat_index); }
void annot_lgnd_ref(int cat_index) { item_ref(cat_index); }

// The result of a line that did its work.
static int done() { return Command_proc_err ? -1 : 1; }

// ---- "text:" ---------------------------------------------------------------------------------

// A new text from a line; a full store is refused rather than passed over.
static int new_text_in(int slot, const char *text) {
  // A negative slot leaves the choice of slot to the store; otherwise the text goes into the slot
  // given. On failure the redraw is skipped.
  int made = slot < 0 ? make_new_text_annotation(text) : make_new_text_annotation_at(slot, text);
  if (made < 0) return fail("No free annotation text slot: delete a text first.");
  viewports_display_all();
  return 1;
}

// Handles the text commands whose parameter is words rather than numbers. Results are collected in
// result instead of returned from the cases, so that the answer buffer is freed at a single exit.
static int text_words(int cat_index, const char *keyword, int cmd_id, const char *params) {
  char *answer = nullptr;
  const bool asks = cmd_id != TEXT_STRING && cmd_id != TEXT_CODE;
  if (asks && asked_text(&params, &answer) < 0) return -1;
  int result = 1;
  switch (cmd_id) {
    case TEXT_NEW_TEXT:
      result = params[0] ? new_text_in(-1, params) : fail("text: new_text - Bad string.");
      break;
    case TEXT_CHANGE_TEXT:
      if (!params[0]) {
        result = fail("text: change_text - Bad string.");
        break;
      }
      // Once known to be non-empty, a changed text is applied exactly like "string" and "code".
      [[fallthrough]];
    case TEXT_STRING:
    case TEXT_CODE:
      apply_text(params);
      viewports_display_all();
      break;
    case TEXT_NEW_OR_MOD: {
      int slot = -1;
      const char *text = "";
      // "5 Hi" changes or creates text 5; "5" alone has no text and shares the message of an empty
      // line; a first word that is not a slot number gives the id message.
      int got = slot_and_rest(cat_index, keyword, params, &slot, &text);
      if (got == 0 || (got == 1 && !text[0])) {
        result = fail("text: new_or_mod_text - Bad string.");
      } else if (got < 0) {
        result = fail("Annotation string id out of range.  Error processing commands.");
      } else if (does_annotate_exist(ANNOT_TEXT, slot)) {
        float a[TEXT_ATTRS];
        // An existing text keeps its attributes and gets new words. This goes straight to the
        // slot, whatever the working list holds.
        get_onetext_attributes(slot, a, nullptr);
        set_coded_onetext_attributes(slot, a, text);
        viewports_display_all();
      } else {
        result = new_text_in(slot, text);  // in the slot named, so later lines find it there
      }
      break;
    }
  }
  // params may point into this buffer, so it can be released only after the switch has finished
  // with it.
  free(answer);
  return result;
}

// Attribute commands fill values and flags, leave the switch and share the check, write and redraw
// at the end. All other commands return from inside the switch, so they never reach that tail.
int annot_text_cmdproc(const char *, const char *category, const char *keyword, const char *params,
                       int cat_index, int kw_row, int cmd_id, const int *ids, int nids) {
  if (kw_row < 0) return fail("Illegal text annotation command.");
  // v receives the numbers in the order they stand on the line, while values and flags are indexed
  // by attribute. The zeroed flags mark everything as not given.
  float values[TEXT_ATTRS] = {}, v[4] = {};
  int flags[TEXT_ATTRS] = {};
  switch (cmd_id) {
    case TEXT_VISIBLE:
    case TEXT_LOCATION_X:
    case TEXT_LOCATION_Y:
    case TEXT_ROTATIONAL_ANGLE:
    case TEXT_SIZE:
    case TEXT_RELATIVE_VIEWPORT: {
      const char *msg = cmd_id == TEXT_VISIBLE              ? "text: visible - Bad parameter"
                        : cmd_id == TEXT_ROTATIONAL_ANGLE   ? "text: rotational angle - Bad parameter"
                        : cmd_id == TEXT_SIZE               ? "text: size - Bad parameter"
                        : cmd_id == TEXT_RELATIVE_VIEWPORT  ? "text: relative viewport - Bad parameter"
                                                            : "text: location - Bad parameter";
      if (values_of(cat_index, kw_row, params, v, msg) < 0) return -1;
      // The id doubles as the attribute index, so for these commands the two numberings must stay
      // equal.
      values[cmd_id] = v[0];
      flags[cmd_id] = 1;
      break;
    }
    case TEXT_RGB:
      if (values_of(cat_index, kw_row, params, v, "text: rgb - Bad parameter") < 0) return -1;
      // One colour line sets all three components. The rows "1" and "2" carry the same id and
      // therefore do this too.
      for (int c = 0; c < 3; c++) values[TEXT_RGB + c] = v[c], flags[TEXT_RGB + c] = 1;
      break;
    case TEXT_JUSTIFICATION: {
      // The word becomes its number from text_just, so "right" is stored as 2.
      int j = cmd_process_strparams(params, cat_index, kw_row);
      if (j < 0) return fail("text: justification - Bad parameter");
      values[TEXT_JUSTIFICATION] = (float)j;
      flags[TEXT_JUSTIFICATION] = 1;
      break;
    }
    case TEXT_NEW_TEXT:
    case TEXT_CHANGE_TEXT:
    case TEXT_STRING:
    case TEXT_CODE:
    case TEXT_NEW_OR_MOD:
      // Success here still passes through done(), which turns it into -1 if Command_proc_err is
      // set.
      return text_words(cat_index, keyword, cmd_id, params) < 0 ? -1 : done();
    case TEXT_SELECT_END:
      // The ids are taken from the closing line of a selection, which is why the opening line
      // below has nothing to do.
      if (select_items(ANNOT_TEXT, category, keyword, ids, nids, &Annot_wrking_textcnt,
                       Annot_wrking_textids) < 0)
        return -1;
      return done();
    case TEXT_SELECT_BEGIN:
    case TEXT_MODIFY_BEGIN:
    case TEXT_MODIFY_END:
      return done();
    case TEXT_SELECT_DEFAULT:
      // Resetting the count is enough to direct later lines to the defaults. The marks in the
      // store are not touched.
      Annot_wrking_textcnt = 0;
      return done();
    case TEXT_DELETE:
      // Deletes by the marks in the store and not by the working list. After a line has created a
      // text, that new text is the marked one even if the list names others.
      delete_selected_annotation_items(ANNOT_TEXT);
      return done();
    case TEXT_SELECT_ALL:
      select_all_items(ANNOT_TEXT, &Annot_wrking_textcnt, Annot_wrking_textids);
      return done();
    default:  // mix_rgb, color
      return fail("Bad data specified for text: command");
  }
  // The last point where the line can be refused. Nothing has been written to a text or to the
  // defaults before it.
  if (!annot_text_checkvalues(values, flags)) return -1;
  apply_text_attrs(values, flags);
  viewports_display_all();
  return done();
}

// ---- "line:" ---------------------------------------------------------------------------------

static int new_line_in(int slot) {
  // Same choice as for texts: a negative slot lets the store pick, and a full store is reported as
  // an error.
  int made = slot < 0 ? make_new_line_annotation() : make_new_line_annotation_at(slot);
  return made < 0 ? fail("No free annotation line slot: delete a line first.") : 1;
}

int annot_line_cmdproc(const char *, const char *category, const char *keyword, const char *params,
                       int cat_index, int kw_row, int cmd_id, const int *ids, int nids) {
  if (kw_row < 0) return fail("Illegal line annotation command.");
  float values[LINE_ATTRS] = {}, v[4] = {};
  int flags[LINE_ATTRS] = {};
  // Tested before the id, because the ids of these rows also belong to the end-point name rows,
  // which the switch below refuses.
  if (kw_row == LINE_ROW_LOCATION_X || kw_row == LINE_ROW_LOCATION_Y) {
    // an end number, 1 or 2, then the coordinate
    if (cmd_process_params(cat_index, kw_row, params, v) < 0 || (v[0] != 1.0f && v[0] != 2.0f))
      return fail("location: Bad parameter");
    // For "location_y 2 0.5", v is {2, 0.5} and the index is LINE_Y1 + 2, which is LINE_Y2, so 0.5
    // becomes the y of the second end. The step of 2 relies on the order x1, y1, x2, y2.
    const int s = (kw_row == LINE_ROW_LOCATION_X ? LINE_X1 : LINE_Y1) + (v[0] == 2.0f ? 2 : 0);
    values[s] = v[1];
    flags[s] = 1;
  } else {
    switch (cmd_id) {
      case LINE_VISIBLE:
      case LINE_WIDTH:
        if (values_of(cat_index, kw_row, params, v,
                      cmd_id == LINE_VISIBLE ? "visible: Bad parameter" : "width: Bad parameter") < 0)
          return -1;
        values[cmd_id] = v[0];
        flags[cmd_id] = 1;
        break;
      case LINE_ARROW: {
        // The word becomes its number from line_arrow, so "on_both_ends" is stored as 3.
        int a = cmd_process_strparams(params, cat_index, kw_row);
        if (a < 0) return fail("arrowhead: Bad parameter");
        values[LINE_ARROW] = (float)a;
        flags[LINE_ARROW] = 1;
        break;
      }
      case LINE_RGB:
        if (values_of(cat_index, kw_row, params, v, "line: rgb - Bad parameter") < 0) return -1;
        for (int c = 0; c < 3; c++) values[LINE_RGB + c] = v[c], flags[LINE_RGB + c] = 1;
        break;
      // A description is accepted and has no effect, so a file that contains one replays without
      // an error.
      case LINE_DESCRIPTION:
      case LINE_SELECT_BEGIN:
      case LINE_MODIFY_BEGIN:
      case LINE_MODIFY_END:
        return done();
      case LINE_SELECT_END:
        if (select_items(ANNOT_LINE, category, keyword, ids, nids, &Annot_wrking_linecnt,
                         Annot_wrking_lineids) < 0)
          return -1;
        return done();
      case LINE_SELECT_DEFAULT:
        Annot_wrking_linecnt = 0;
        return done();
      case LINE_DELETE:
        delete_selected_annotation_items(ANNOT_LINE);
        return done();
      case LINE_NEW_LINE:
        return new_line_in(-1) < 0 ? -1 : done();
      case LINE_NEW_OR_MOD: {
        int slot = -1;
        const char *rest = "";
        // An empty parameter and a bad number get the same message. Anything after the slot number
        // is ignored.
        if (slot_and_rest(cat_index, keyword, params, &slot, &rest) != 1)
          return fail("Annotation line id out of range.  Error processing commands.");
        // The line names a slot and no attributes, so an existing line has nothing to change and
        // keeps its selection state too.
        if (does_annotate_exist(ANNOT_LINE, slot)) return done();
        return new_line_in(slot) < 0 ? -1 : done();  // in the slot named
      }
      case LINE_SELECT_ALL:
        select_all_items(ANNOT_LINE, &Annot_wrking_linecnt, Annot_wrking_lineids);
        return done();
      default:  // color, mix_rgb, an end-point name row
        return fail("Bad data passed for line annotation command.");
    }
  }
  // Shared by the end-point rows above and the attribute cases of the switch.
  if (!annot_line_checkvalues(values, flags)) return -1;
  apply_line_attrs(values, flags);
  viewports_display_all();
  return done();
}

// ---- "logo:" ---------------------------------------------------------------------------------

int annot_logofile_read(const char *name, int from_command) {
  // Serves both a command line and the editor's file field. name is ignored for the editor; it is
  // then pointed into field, which must live until the name has been expanded.
  std::string field;
  if (!from_command) {
    // A missing hook or a null result leaves field empty, and the expansion then refuses it with
    // its message about no file name.
    const char *typed = Annot_windep.logo_file_field ? Annot_windep.logo_file_field() : nullptr;
    if (typed) field = typed;
    name = field.c_str();
  }
  char expanded[254];
  if (expand_logo_name(name, expanded) < 0) return -1;
  if (make_new_logo_annotation(expanded) < 0) return fail("Error reading logo file.");
  if (!from_command) {
    // Recording comes after the logo has been made, so a failed read leaves no line behind. The
    // expanded name is written, so a replay does not depend on what '~' means at that time.
    if (Recrdr == 1) {
      std::string line = std::string("logo:") + " new_logo " + expanded;
      cmdrec(line.c_str());
    }
    annot_icons_refresh();
    annot_mode_screen();
  }
  return 1;
}

// "new_or_mod_logo": a logo in the slot is replaced only once the new file
// has been read (a file that cannot be read keeps it); an empty slot gets
// the new logo itself.
static int new_or_mod_logo(int cat_index, const char *keyword, const char *params) {
  int slot = -1;
  const char *file = "";
  int got = slot_and_rest(cat_index, keyword, params, &slot, &file);
  // A slot without a file is treated like an empty line, before the number error is considered.
  if (got == 0 || (got == 1 && !file[0])) return fail("logo: new_or_mod_logo - bad filename.");
  if (got < 0) return fail("Annotation logo id out of range.  Error processing commands.");
  char expanded[254];
  if (expand_logo_name(file, expanded) < 0) return -1;
  if (!does_annotate_exist(ANNOT_LOGO, slot)) {
    if (make_new_logo_annotation_at(slot, expanded) < 0) return fail("Error reading logo file.");
    return 1;
  }
  // An unset reader counts as a failed read, and so does any result other than 1. This has to
  // precede the changes to the record below.
  if (!Annot_calls.read_logo || Annot_calls.read_logo(expanded, slot) != 1)
    return fail("Error reading logo file.");
  // The record is edited in place, so position and scale carry over to the new picture, and a
  // hidden logo becomes visible.
  Annot_logo_rec &l = Annot_logos[slot];
  snprintf(l.file, sizeof l.file, "%s", expanded);
  l.attr[LOGO_VISIBLE] = 1;
  // Here the working list changes along with the marks: following attribute lines apply to this
  // logo alone. A logo made in an empty slot leaves the list as it was.
  Annot_wrking_logocnt = 1;
  Annot_wrking_logoids[0] = slot;
  select_annotate_items(ANNOT_LOGO, 1, &slot);
  viewports_display_all();
  return 1;
}

// Follows the same two paths as the text command: attribute rows go on to the shared check and
// write, the rest return from the switch.
int annot_logo_cmdproc(const char *, const char *category, const char *keyword, const char *params,
                       int cat_index, int kw_row, int cmd_id, const int *ids, int nids) {
  if (kw_row < 0) return fail("Illegal logo annotation command.");
  float values[LOGO_ATTRS] = {}, v[4] = {};
  int flags[LOGO_ATTRS] = {};
  switch (cmd_id) {
    case LOGO_VISIBLE:
    case LOGO_X:
    case LOGO_Y:
      if (values_of(cat_index, kw_row, params, v,
                    cmd_id == LOGO_VISIBLE ? "logo: visible - Bad parameter"
                                           : "logo: location - Bad parameter") < 0)
        return -1;
      values[cmd_id] = v[0];
      flags[cmd_id] = 1;
      break;
    case LOGO_SCALE_X:
      if (values_of(cat_index, kw_row, params, v, "logo: scale - Bad parameter") < 0) return -1;
      // One line sets both scales: "0.5 2" gives 0.5 for x and 2 for y.
      values[LOGO_SCALE_X] = v[0], values[LOGO_SCALE_Y] = v[1];
      flags[LOGO_SCALE_X] = flags[LOGO_SCALE_Y] = 1;
      break;
    case LOGO_NEW_LOGO:
    case LOGO_READ:
    case LOGO_NEW_OR_MOD: {
      char *answer = nullptr;
      if (asked_text(&params, &answer) < 0) return -1;
      // "new_logo" and "read" do the same thing. The empty test is made here for those two, while
      // new_or_mod_logo tests its own slot and file. The argument 1 keeps the editor's recording
      // and screen update out of it.
      int r = cmd_id == LOGO_NEW_OR_MOD ? new_or_mod_logo(cat_index, keyword, params)
              : params[0]               ? annot_logofile_read(params, 1)
                                        : fail("logo: new_logo - bad filename.");
      // The result is held in r so that the answer is freed on success and failure alike.
      free(answer);
      return r < 0 ? -1 : done();
    }
    case LOGO_SELECT_END:
      if (select_items(ANNOT_LOGO, category, keyword, ids, nids, &Annot_wrking_logocnt,
                       Annot_wrking_logoids) < 0)
        return -1;
      return done();
    case LOGO_SELECT_BEGIN:
    case LOGO_MODIFY_BEGIN:
    case LOGO_MODIFY_END:
      return done();
    case LOGO_SELECT_DEFAULT:
      Annot_wrking_logocnt = 0;
      return done();
    case LOGO_DELETE:
      // As with texts, the marked logos are deleted, which need not be those in the working list.
      delete_selected_annotation_items(ANNOT_LOGO);
      return done();
    case LOGO_SELECT_ALL:
      select_all_items(ANNOT_LOGO, &Annot_wrking_logocnt, Annot_wrking_logoids);
      return done();
    default:  // the colour rows: logos have no colour
      return fail("Bad data passed logo command.");
  }
  // Both scales or a single other attribute are checked here before any logo or the default is
  // written.
  if (!annot_logo_checkvalues(values, flags)) return -1;
  apply_logo_attrs(values, flags);
  viewports_display_all();
  return done();
}

// Must run before commands of these categories can be found. The names, colon included, must match
// those used in item_ref and in the category lookups, and the legend is installed with the others
// because they share one editor refresh.
void annot_install_commands() {
  cmd_category_install("text:", annot_text_cmdproc, annot_text_cmdproc, nullptr, annot_text_ref,
                       Cmds_text);
  cmd_category_install("line:", annot_line_cmdproc, annot_line_cmdproc, nullptr, annot_line_ref,
                       Cmds_line);
  cmd_category_install("legend:", annot_lgnd_cmdproc, annot_lgnd_cmdproc, nullptr,
                       annot_lgnd_ref, Cmds_legend);
  cmd_category_install("logo:", annot_logo_cmdproc, annot_logo_cmdproc, nullptr, annot_logo_ref,
                       Cmds_logo);
  cmd_category_install("annotation:", annot_cmdproc, annot_cmdproc, nullptr, annot_ref, Cmds_anno);
  // a deletion in the stores brings the editor up to date
  Annot_calls.icons_refresh = annot_icons_refresh;
}
