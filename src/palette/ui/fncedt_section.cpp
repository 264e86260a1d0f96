// The palette section (see fncedt_section.h).  The widgets are children of
// the variables editor's palette form: the face buttons and the component
// toggles on top, the histogram window with the range labels and the
// over-time row under them, then the legend window with the fields of the
// face shown beside it (red, green and blue on one row) and the legend attributes button below it.  Every
// callback writes what the user typed into Fncedt_fields and calls one
// edit of the logic; the logic hands back through Fncedt_section.
#include "palette/ui/fncedt_section.h"

#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/LabelG.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <Xm/ToggleBG.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "model/time_steps.h"
#include "model/variables.h"
#include "palette/fncedt_dlog.h"
#include "palette/function.h"
#include "ui/color_chooser.h"
#include "ui/general_windep.h"
#include "ui/interf_init.h"
#include "ui/menus.h"
#include "ui/number_field.h"
#include "ui/widget_helpers.h"
#include "ui/window_codes.h"
#include "variables/ui/variables_windep.h"
#include "variables/variables_dlog.h"

// Connects the palette editor's widgets to the logic that edits the working palette. An edit
// callback checks the typed text, stores the numbers in Fncedt_fields, runs the edit and then
// calls show_working, which rewrites the widgets from Fncedt_wrking_pal, so the display follows
// the palette and not the typing. The simple and the advanced face are built together in one form
// and switched by managing and unmanaging, so refreshers can also write to the hidden face. Null
// widgets and a missing working palette are tested for, since the logic may call in before the
// section is built or a variable is picked. The value here is 1 for the simple face and 0 for the
// advanced one.
int Fncedt_interface_type = 1;

Widget Fncedt_simple_but = nullptr, Fncedt_advanced_but = nullptr;
Widget Fncedt_mag_tggl = nullptr, Fncedt_xcmp_tggl = nullptr, Fncedt_ycmp_tggl = nullptr,
       Fncedt_zcmp_tggl = nullptr;
Widget Fncedt_min_lbl = nullptr, Fncedt_max_lbl = nullptr;
Widget Fncedt_histtime_tggl = nullptr, Fncedt_histtime_beglbl = nullptr,
       Fncedt_histtime_beg = nullptr, Fncedt_histtime_endlbl = nullptr,
       Fncedt_histtime_end = nullptr;
Widget Fncedt_simplefuncs = nullptr, Fncedt_simplefuncs_lbl = nullptr;
Widget Fncedt_simplelev_minvalue = nullptr, Fncedt_simplelev_minvalue_lbl = nullptr;
Widget Fncedt_simplelev_maxvalue = nullptr, Fncedt_simplelev_maxvalue_lbl = nullptr;
Widget Fncedt_type_frame = nullptr, Fncedt_type_optmen = nullptr, Fncedt_scale_frame = nullptr,
       Fncedt_scale_optmen = nullptr;
Widget Fncedt_limby_frame = nullptr, Fncedt_limby_optmen = nullptr,
       Fncedt_undefined_frame = nullptr, Fncedt_undefined_optmen = nullptr;
Widget Fncedt_funcs = nullptr, Fncedt_funcs_lbl = nullptr, Fncedt_edlevel = nullptr,
       Fncedt_edlevel_lbl = nullptr;
Widget Fncedt_interpto_tggl = nullptr, Fncedt_interpto_txt = nullptr;
Widget Fncedt_lev_value = nullptr, Fncedt_lev_value_lbl = nullptr;
Widget Fncedt_col_red = nullptr, Fncedt_col_grn = nullptr, Fncedt_col_blu = nullptr;
Widget Fncedt_col_red_lbl = nullptr, Fncedt_col_grn_lbl = nullptr, Fncedt_col_blu_lbl = nullptr;
Widget Fncedt_mix_but = nullptr, Fncedt_lgnd_but = nullptr;

// The row's value travels as client data, cast through long to pointer width, and the callbacks
// cast it back the same way.
#define ROW(label, mnemonic, value, cb) \
  {label, mnemonic, cb, (XtPointer)(long)(value), XtarvPUSHBUTTON, 0, nullptr}
Menu_item_rec Fncedt_type_menu[3] = {ROW("Continuous", 'C', 0, fncedt_paltyp_chngCB),
                                     ROW("Banded", 'B', 1, fncedt_paltyp_chngCB),
                                     ROW("Constant", 't', 2, fncedt_paltyp_chngCB)};
// Values must stay equal to row positions here: read_level_fields stores the menu's current state
// directly as the scale.
Menu_item_rec Fncedt_scale_menu[3] = {ROW("Linear", 'L', 0, fncedt_palscl_chngCB),
                                      ROW("Quadratic", 'Q', 1, fncedt_palscl_chngCB),
                                      ROW("Logarithmic", 'o', 2, fncedt_palscl_chngCB)};
Menu_item_rec Fncedt_limby_menu[3] = {ROW("No", 'N', 0, fncedt_pallimfrn_chngCB),
                                      ROW("By Part Color", 'M', 1, fncedt_pallimfrn_chngCB),
                                      ROW("By Invisible", 'I', 2, fncedt_pallimfrn_chngCB)};
// Values start at 1, so row 0 carries 1 and row 1 carries 2. The menu is therefore set by value;
// using the stored value as a row would select the wrong entry.
Menu_item_rec Fncedt_undefined_menu[2] = {
    ROW("By Part Color", 'M', 1, fncedt_palundefined_chngCB),
    ROW("By Invisible", 'I', 2, fncedt_palundefined_chngCB)};
#undef ROW

// Null until the section is built. Refreshers and the apply test it before relying on the widgets.
static Widget Section_form = nullptr;  // the palette form the section was built into

static const char Legend_attributes_text[] =
    "The legend display attributes are located in the Mode Icon      \n"
    "Bar on the left side of the main graphics window. Select        \n"
    "'Annot' as the quick edit mode. Legend visibility can be        \n"
    "changed by clicking the 'Legend...' button on the main interface.";

// ---- reading and writing fields ------------------------------------------------------------

static void put(Widget w, const char *format, double v) {
  // A field that has not been built is skipped, which lets the refreshers run at any time. With
  // "%.4e", 0.00125 is written as "1.2500e-03".
  if (!w) return;
  char text[64];
  snprintf(text, sizeof text, format, v);
  XmTextFieldSetString(w, text);
}

// The format can be replaced to pad the number: "%4d" writes step 5 as three blanks and a 5.
static void put_int(Widget w, int v, const char *format = "%d") {
  if (!w) return;
  char text[32];
  snprintf(text, sizeof text, format, v);
  XmTextFieldSetString(w, text);
}

static void set_label(Widget w, const char *text) {
  if (!w) return;
  XmString s = XmStringCreateLocalized(const_cast<char *>(text));
  XtVaSetValues(w, XmNlabelString, s, nullptr);
  // The widget copies the label string when its resource is set, so the local one can go.
  XmStringFree(s);
}

// In immediate mode no change mark is set from here. Style 0 is used for the menu frames and 1 for
// the text fields.
static void mark(Widget w, int style) {
  if (w && !Fncedt_immed_mode) XtarvIndicateChange(w, 1, style);
}

// Guards the array accesses of the refreshers: a positive level count makes both values[0] and
// values[levels - 1] valid entries.
static bool has_working() { return Fncedt_wrking_pal.key != -1 && Fncedt_wrking_pal.levels > 0; }

// The editor fields every edit reads: the edit level, the interpolation
// target (when interpolating), the scale shown.  False when a level typed
// is not a whole number (refused by the field reader): nothing changes.
static bool read_level_fields() {
  Fncedt_fields_rec &f = Fncedt_fields;
  // Typed numbers go into locals first and reach Fncedt_fields after both checks have passed, so a
  // refused text can't leave half an update behind.
  int level = 0, interp_level = 0;
  const int interp_on = Fncedt_interpto_tggl && XmToggleButtonGetState(Fncedt_interpto_tggl) ? 1 : 0;
  // The interpolation field is checked when its toggle is on; otherwise text left in it can't
  // block an edit.
  if (!number_field_int(Fncedt_edlevel, nullptr, &level, whole_range()) ||
      (interp_on &&
       !number_field_int(Fncedt_interpto_txt, nullptr, &interp_level, whole_range())))
    return false;
  f.edit_level = level;
  f.interp_on = interp_on;
  // With interpolation off, the level taken earlier stays stored and interp_on alone says that it
  // isn't wanted.
  if (interp_on) {
    f.interp_level = interp_level;
    f.interp_valid = 1;
  }
  const int scale = XtarvOptionMenuCurrentState(Fncedt_scale_optmen, Fncedt_scale_menu);
  // A negative state means that no row could be determined; the working palette's own scale is
  // used then.
  f.scale_shown = scale >= 0 ? scale : Fncedt_wrking_pal.scale;
  // The two flags are opposites: interface type 1, the simple face, gives advanced 0.
  f.advanced = Fncedt_interface_type ? 0 : 1;
  return true;
}

// ---- refreshers ------------------------------------------------------------------------------

void fncedt_palcolor_set(float red, float green, float blue) {
  // Writes the display and nothing else. The colour in Fncedt_fields or in the palette is left
  // alone, so a caller that means to change it must store it separately.
  put(Fncedt_col_red, "%.2f", red);
  put(Fncedt_col_grn, "%.2f", green);
  put(Fncedt_col_blu, "%.2f", blue);
}

// The fields of the edit level taken last (Enter in "Edit Level" takes a
// new one through the field reader): a face switch or a menu choice shows
// them and never reads what was typed.
void fncedt_pallevvals_init() {
  if (!has_working()) return;
  const Fncedt_wrking_pal_rec &p = Fncedt_wrking_pal;
  int level = Fncedt_fields.edit_level;
  // A level outside 1 to p.levels falls back to the first, not to the nearest. With 5 levels, an
  // edit level of 7 shows level 1.
  if (level < 1 || level > p.levels) level = 1;
  put_int(Fncedt_edlevel, level);
  // The corrected level is stored back, so the next edit works on the level the user sees. Levels
  // count from 1 and the arrays from 0, hence level - 1.
  Fncedt_fields.edit_level = level;
  // The value and colour are stored at full precision while the text fields show them rounded, so
  // the two can differ slightly.
  Fncedt_fields.value = p.values[level - 1];
  for (int c = 0; c < 3; c++) Fncedt_fields.rgb[c] = p.colors[level - 1][c];
  put(Fncedt_lev_value, "%.4e", p.values[level - 1]);
  fncedt_palcolor_set(p.colors[level - 1][0], p.colors[level - 1][1], p.colors[level - 1][2]);
}

// The key and component arguments are ignored: the numbers come from the working palette, whatever
// the caller names.
void fncedt_palvals_setsimple(int, int) {
  if (!has_working()) return;
  const Fncedt_wrking_pal_rec &p = Fncedt_wrking_pal;
  put_int(Fncedt_simplefuncs, p.levels);
  put(Fncedt_simplelev_minvalue, "%.4e", p.values[0]);
  // The last level's value serves as the maximum. With a single level, both fields show the same
  // number.
  put(Fncedt_simplelev_maxvalue, "%.4e", p.values[p.levels - 1]);
}

// The widgets that show the working palette, without redrawing the windows.
static void show_working() {
  if (!has_working() || !Section_form) return;
  const Fncedt_wrking_pal_rec &p = Fncedt_wrking_pal;
  // The menus are matched by the client data of their rows, because a stored value need not equal
  // a row position.
  XtarvOptionMenuSetByValue(Fncedt_type_optmen, Fncedt_type_menu, (XtPointer)(long)p.type, 0);
  XtarvOptionMenuSetByValue(Fncedt_scale_optmen, Fncedt_scale_menu, (XtPointer)(long)p.scale, 0);
  XtarvOptionMenuSetByValue(Fncedt_limby_optmen, Fncedt_limby_menu,
                            (XtPointer)(long)p.limit_fringes, 0);
  XtarvOptionMenuSetByValue(Fncedt_undefined_optmen, Fncedt_undefined_menu,
                            (XtPointer)(long)p.undefined_display, 0);
  // The level count goes to the advanced face here and to the simple face in the next call, which
  // keeps the two faces in step.
  put_int(Fncedt_funcs, p.levels);
  fncedt_palvals_setsimple(p.key, p.component);
  put_int(Fncedt_edlevel, Fncedt_fields.edit_level);
  // Comes after the level count may have changed and corrects the edit level: cut from 8 levels to
  // 5, an edit level of 7 becomes 1, replacing the text just written.
  fncedt_pallevvals_init();
  fncedt_histminmaxinfo_init(p.key, p.component);
}

void fncedt_palvals_set(int, int) {
  if (!has_working()) return;
  // The widgets come first because this step may correct Fncedt_fields.edit_level, which the last
  // call below hands on as the current level.
  show_working();
  draw_function_dialog_gl();
  update_function_hist();
  fncedt_palcurlev_set(Fncedt_fields.edit_level);
}

void fncedt_histtime_sens(int over_time) {
  // A range over time needs more than one time step, so with a single step the toggle can't be
  // used.
  if (Fncedt_histtime_tggl) XtSetSensitive(Fncedt_histtime_tggl, Time_tot_steps > 1);
  // The step fields and their labels follow the argument, not the toggle, so callers pass the
  // state they have just determined.
  for (Widget w : {Fncedt_histtime_beglbl, Fncedt_histtime_beg, Fncedt_histtime_endlbl,
                   Fncedt_histtime_end})
    if (w) XtSetSensitive(w, over_time ? True : False);
}

// "Min=%.4e", "Range Min=%.4e", "Min=Undefined", ... into label w.
static void range_label(Widget w, const char *word, int over_time, float v) {
  char text[64];
  // An exact comparison with the marker value. It must come first, or the marker would be printed
  // as if it were a real limit.
  if (v == Undefined)
    snprintf(text, sizeof text, "%s%s=Undefined", over_time ? "Range " : "", word);
  else
    snprintf(text, sizeof text, "%s%s=%.4e", over_time ? "Range " : "", word, v);
  set_label(w, text);
}

void fncedt_histminmaxinfo_init(int key, int component) {
  // The range is not asked for while the variables dialog is closed, so opening the dialog needs a
  // refresh of its own for the labels to be current.
  if (!Variables_dialog || !XtIsManaged(Variables_dialog) || !Section_form) return;
  float min = 0, max = 0, first = 0, last = 0;
  int over = 0;
  // A negative result leaves the labels, toggle and step fields as they were.
  if (histogram_dynamic_or_static(&min, &max, &first, &last, &over, key, component, 1, 0) < 0)
    return;
  range_label(Fncedt_min_lbl, "Min", over, min);
  range_label(Fncedt_max_lbl, "Max", over, max);
  // The last argument suppresses the value-changed callback. Without that, showing the state would
  // run fncedt_histtime_chngCB and start a new range edit.
  XmToggleButtonSetState(Fncedt_histtime_tggl, over ? True : False, False);
  fncedt_histtime_sens(over);
  // Steps arrive as floats and are cut to whole numbers for display.
  put_int(Fncedt_histtime_beg, (int)first, "%4d");
  put_int(Fncedt_histtime_end, (int)last, "%4d");
}

void fncedt_histtimetggl_chng(int state) {
  // The toggle acts on the first palette of the current selection, so without a selection there is
  // nothing to change.
  if (Fncedt_cur_palcnt <= 0 || !Fncedt_cur_pal) return;
  float min = 0, max = 0, first = 0, last = 0;
  int over = 0;
  const int key = Fncedt_cur_pal[0];
  if (histogram_dynamic_or_static(&min, &max, &first, &last, &over, key, Fncedt_cur_spal, 0, 0) < 0)
    return;
  fncedt_histtime_chng(key, Fncedt_cur_spal, state, (int)first, (int)first, 0);
}

void fncedt_palinterplev_sens() {
  if (Fncedt_interpto_txt)
    XtSetSensitive(Fncedt_interpto_txt, XmToggleButtonGetState(Fncedt_interpto_tggl));
}

// ---- faces -----------------------------------------------------------------------------------

static void show(Widget w, bool on) {
  // Managing is limited to real changes of state, which avoids needless layout work in the form
  // when the face stays the same.
  if (!w) return;
  if (on && !XtIsManaged(w)) XtManageChild(w);
  if (!on && XtIsManaged(w)) XtUnmanageChild(w);
}

void fncedt_interfacemodemanage_windep(int simple) {
  // Widgets named in neither list, such as the range labels, the component toggles and the
  // histogram, stay visible in both faces. A new field must be added to one of the lists or it
  // will show in both.
  const Widget simple_face[] = {Fncedt_simplefuncs_lbl,        Fncedt_simplefuncs,
                                Fncedt_simplelev_minvalue_lbl, Fncedt_simplelev_minvalue,
                                Fncedt_simplelev_maxvalue_lbl, Fncedt_simplelev_maxvalue};
  const Widget advanced_face[] = {
      Fncedt_histtime_tggl, Fncedt_histtime_beglbl, Fncedt_histtime_beg, Fncedt_histtime_endlbl,
      Fncedt_histtime_end,  Fncedt_type_frame,      Fncedt_scale_frame,  Fncedt_limby_frame,
      Fncedt_undefined_frame, Fncedt_funcs_lbl,     Fncedt_funcs,        Fncedt_edlevel_lbl,
      Fncedt_edlevel,       Fncedt_interpto_tggl,   Fncedt_interpto_txt, Fncedt_lev_value_lbl,
      Fncedt_lev_value,     Fncedt_col_red_lbl,     Fncedt_col_red,      Fncedt_col_grn_lbl,
      Fncedt_col_grn,       Fncedt_col_blu_lbl,     Fncedt_col_blu,      Fncedt_mix_but};
  // The legend window and the first field of the face stand under the
  // over-time row where the face shows it, else under the range labels: a
  // form places a child attached to a hidden one as if at the form's top.
  Widget top = simple ? Fncedt_min_lbl : Fncedt_histtime_tggl;
  // These are the heads of the legend and of the two field columns. The fields below are attached
  // one to another, so moving the head moves its column.
  for (Widget w : {Funxwidget, Fncedt_simplefuncs_lbl, Fncedt_type_frame})
    if (w && top) XtVaSetValues(w, XmNtopWidget, top, nullptr);
  for (Widget w : simple_face) show(w, simple != 0);
  for (Widget w : advanced_face) show(w, simple == 0);
  // Without a picked palette the switch changes visibility and layout but writes no numbers.
  if (!has_working() || Fncedt_cur_palcnt <= 0) return;
  // The face coming into view is reloaded, so text typed there earlier but never entered is
  // replaced by the palette's values.
  if (simple)
    fncedt_palvals_setsimple(Fncedt_wrking_pal.key, Fncedt_wrking_pal.component);
  else
    fncedt_pallevvals_init();
}

// ---- what the logic asks of the section ------------------------------------------------------

// With no active variable picked the section has nothing to show: its two
// drawing windows are kept off the screen (their place stays, in the
// form's colour), the range labels carry no number and the value fields
// are empty, until a pick fills them again.
static void empty_face(bool empty) {
  // A widget that is managed but not mapped keeps its space in the form, so hiding the drawings
  // doesn't shift the fields around them.
  for (Widget w : {Funxhistwidget, Funxwidget})
    if (w) XtSetMappedWhenManaged(w, empty ? False : True);
  // Turning the section back on restores the windows here, but the numbers have to come from a
  // later refresh.
  if (!empty) return;
  set_label(Fncedt_min_lbl, "Min=");
  set_label(Fncedt_max_lbl, "Max=");
  // The edit level and the interpolation level are not cleared, so read_level_fields still finds
  // whole numbers in them.
  for (Widget w : {Fncedt_simplefuncs, Fncedt_simplelev_minvalue, Fncedt_simplelev_maxvalue,
                   Fncedt_funcs, Fncedt_lev_value, Fncedt_col_red, Fncedt_col_grn, Fncedt_col_blu,
                   Fncedt_histtime_beg, Fncedt_histtime_end})
    if (w) XmTextFieldSetString(w, const_cast<char *>(""));
}

static void section_sensitive(int on, int components_on) {
  empty_face(!on);
  // Insensitivity is inherited by the form's children, so this also disables the face buttons and
  // component toggles. The loop below can thus switch the components off while the section is on,
  // but can't switch them on while it is off.
  if (Section_form) XtSetSensitive(Section_form, on ? True : False);
  for (Widget w : {Fncedt_mag_tggl, Fncedt_xcmp_tggl, Fncedt_ycmp_tggl, Fncedt_zcmp_tggl})
    if (w) XtSetSensitive(w, components_on ? True : False);
}

// Lets the logic set or clear marks by attribute. Unlike mark(), it doesn't look at the immediate
// mode, so the caller decides whether a mark belongs there.
static void section_mark(int slot, int on) {
  auto one = [on](Widget w, int style) {
    if (w) XtarvIndicateChange(w, on, style);
  };
  switch (slot) {
    case FNC_SLOT_TYPE: one(Fncedt_type_frame, 0); break;
    case FNC_SLOT_SCALE: one(Fncedt_scale_frame, 0); break;
    case FNC_SLOT_LIMIT: one(Fncedt_limby_frame, 0); break;
    case FNC_SLOT_UNDEFINED: one(Fncedt_undefined_frame, 0); break;
    // The same number has a field in each face, so both are marked and the mark survives a switch
    // of face.
    case FNC_SLOT_LEVELS:
      one(Fncedt_funcs, 1);
      one(Fncedt_simplefuncs, 1);
      break;
    case FNC_SLOT_VALUES:
      one(Fncedt_lev_value, 1);
      one(Fncedt_simplelev_minvalue, 1);
      one(Fncedt_simplelev_maxvalue, 1);
      break;
    case FNC_SLOT_COLORS:
      one(Fncedt_col_red, 1);
      one(Fncedt_col_grn, 1);
      one(Fncedt_col_blu, 1);
      break;
    default: break;
  }
}

// Needs no widgets yet and has to run before the variables editor uses its section builder. The
// functions handed over cope with widgets that are still null.
void fncedt_section_install() {
  Fncedt_section.sensitive = section_sensitive;
  Fncedt_section.fields_refresh = show_working;
  Fncedt_section.mark = section_mark;
  Var_sumpal_section_builder = fncedt_gen_sumpal_section;
}

// ---- callbacks -------------------------------------------------------------------------------

void fncedt_palinterfacetype_chngCB(Widget, XtPointer simple, XtPointer) {
  const int s = (long)simple ? 1 : 0;
  // The switch is done by the argument, and the stored face type is updated right after it. Later
  // edits rely on that type to choose the field they read.
  fncedt_interfacemodemanage_windep(s);
  Fncedt_interface_type = s;
  Fncedt_fields.advanced = s ? 0 : 1;
  Pixel normal = 0;
  // The legend button is never highlighted, so its background supplies the normal colour for
  // whichever face button is not chosen.
  if (Fncedt_lgnd_but) XtVaGetValues(Fncedt_lgnd_but, XmNbackground, &normal, nullptr);
  if (Fncedt_simple_but) XtVaSetValues(Fncedt_simple_but, XmNbackground, s ? Green.pixel : normal, nullptr);
  if (Fncedt_advanced_but)
    XtVaSetValues(Fncedt_advanced_but, XmNbackground, s ? normal : Green.pixel, nullptr);
}

void fncedt_vectcmp_chngCB(Widget, XtPointer component, XtPointer) {
  const Widget toggles[4] = {Fncedt_mag_tggl, Fncedt_xcmp_tggl, Fncedt_ycmp_tggl, Fncedt_zcmp_tggl};
  const int c = (int)(long)component;
  // Makes the four toggles act as one choice. Clicking the toggle that is already on would turn it
  // off, and this loop turns it on again; notification is off so that the callback doesn't run
  // itself.
  for (int i = 0; i < 4; i++)
    if (toggles[i]) XmToggleButtonSetState(toggles[i], i == c ? True : False, False);
  // The component is stored before the selection is run again, as the call itself carries no
  // component.
  Fncedt_fields.component = c;
  var_avail_select(0);
}

void fncedt_histtime_chngCB(Widget w, XtPointer, XtPointer) {
  fncedt_histtimetggl_chng(XmToggleButtonGetState(w) ? 1 : 0);
}

void fncedt_histtimestep_chngCB(Widget, XtPointer, XtPointer) {
  if (Fncedt_cur_palcnt <= 0 || !Fncedt_cur_pal) return;
  // Return in either step field sends both steps, so both must be valid. With 2 and 9 typed, the
  // range 2 to 9 goes out with the over-time state on.
  Field_reader r;
  const int first = (int)r.read(Fncedt_histtime_beg, whole_range());
  const int last = (int)r.read(Fncedt_histtime_end, whole_range());
  if (!r.ok()) return;
  fncedt_histtime_chng(Fncedt_cur_pal[0], Fncedt_cur_spal, 1, first, last, 0);
}

// Menu edits skip read_level_fields, so a bad number left in a text field doesn't stop a menu
// choice. The mark is set first, so any change the logic makes to it wins.
static void menu_choice(Widget frame, int slot, XtPointer value) {
  mark(frame, 0);
  fncedt_genattr_apply(slot, (int)(long)value, nullptr);
}
void fncedt_paltyp_chngCB(Widget, XtPointer v, XtPointer) { menu_choice(Fncedt_type_frame, FNC_SLOT_TYPE, v); }
void fncedt_palscl_chngCB(Widget, XtPointer v, XtPointer) { menu_choice(Fncedt_scale_frame, FNC_SLOT_SCALE, v); }
void fncedt_pallimfrn_chngCB(Widget, XtPointer v, XtPointer) { menu_choice(Fncedt_limby_frame, FNC_SLOT_LIMIT, v); }
void fncedt_palundefined_chngCB(Widget, XtPointer v, XtPointer) {
  menu_choice(Fncedt_undefined_frame, FNC_SLOT_UNDEFINED, v);
}

void fncedt_palfuncs_chngCB(Widget w, XtPointer, XtPointer) {
  // Also takes over the edit level and interpolation settings as typed, because the edit works
  // from Fncedt_fields and not from the widgets.
  if (!read_level_fields()) return;
  int levels = 0;
  // Each face has its own level count field, and the one in the face shown holds what the user
  // typed.
  if (!number_field_int(Fncedt_interface_type ? Fncedt_simplefuncs : Fncedt_funcs, nullptr, &levels,
                        whole_range()))
    return;
  mark(w, 1);
  Fncedt_fields.levels = levels;
  fncedt_palfuncs_chng();
  // Rewrites both count fields from the palette, so if the logic settles on a count other than the
  // typed one, the user sees the real one.
  show_working();
}

void fncedt_palsimplelevval_chngCB(Widget, XtPointer is_minimum, XtPointer) {
  mark(Fncedt_simplelev_minvalue, 1);
  mark(Fncedt_simplelev_maxvalue, 1);
  if (!read_level_fields()) return;
  Field_reader f;
  // Both limits are read whichever field was entered, so a maximum typed without Return is taken
  // along with a new minimum.
  const float mn = f.read(Fncedt_simplelev_minvalue), mx = f.read(Fncedt_simplelev_maxvalue);
  if (!f.ok()) return;
  Fncedt_fields.min = mn;
  Fncedt_fields.max = mx;
  // The argument tells the logic which end was edited: 1 from the "Min" field, 0 from the "Max"
  // field, as set when the fields are built.
  fncedt_palsimplelevval_chng((long)is_minimum ? 1 : 0);
  show_working();
}

void fncedt_pallevval_chngCB(Widget, XtPointer, XtPointer) {
  mark(Fncedt_lev_value, 1);
  // Takes the edit level as it stands in its field, even without Return there. With 3 typed in
  // "Edit Level" and 0.5 entered here, the logic gets level 3 and value 0.5.
  if (!read_level_fields()) return;
  if (!number_field_float(Fncedt_lev_value, nullptr, &Fncedt_fields.value)) return;
  fncedt_pallevval_chng();
  show_working();
}

void fncedt_palrgbvalue_apply() {
  if (!read_level_fields()) return;
  Field_reader f;
  // Read into a local array so that one refused component leaves the stored colour untouched.
  // Entries in braces are evaluated from left to right, so the fields are read in the order red,
  // green, blue.
  const float rgb[3] = {f.read(Fncedt_col_red), f.read(Fncedt_col_grn), f.read(Fncedt_col_blu)};
  if (!f.ok()) return;
  for (int k = 0; k < 3; k++) Fncedt_fields.rgb[k] = rgb[k];
  fncedt_palcolor_set(Fncedt_fields.rgb[0], Fncedt_fields.rgb[1], Fncedt_fields.rgb[2]);
  fncedt_palgetcol_chng();
  show_working();
  // Marks are set after the logic and the refresh have run, so they stay even if those changed the
  // marks.
  mark(Fncedt_col_red, 1);
  mark(Fncedt_col_grn, 1);
  mark(Fncedt_col_blu, 1);
}
// The colour selector needs a plain routine without callback arguments. It takes the same path as
// Return in a field, so a mixed colour passes the same checks as a typed one.
void fncedt_palrgbselect_apply() { fncedt_palrgbvalue_apply(); }
void fncedt_palrgbtext_chngCB(Widget, XtPointer, XtPointer) { fncedt_palrgbvalue_apply(); }

void fncedt_palrgb_selectCB(Widget, XtPointer, XtPointer) {
  const Widget fields[3] = {Fncedt_col_red, Fncedt_col_grn, Fncedt_col_blu};
  // The selector works on the three text fields and calls the apply routine given here. The order
  // red, green, blue has to match what the selector expects.
  colorselect_from_fields(Section_form, fields, fncedt_palrgbselect_apply, 0, 0);
}

void fncedt_palinterplev_sensCB(Widget, XtPointer, XtPointer) { fncedt_palinterplev_sens(); }
void fncedt_pallevvals_initCB(Widget, XtPointer, XtPointer) {
  int level = 0;
  if (!number_field_int(Fncedt_edlevel, nullptr, &level, whole_range())) return;
  // The level is stored unchecked against the palette's size; the call below corrects it and then
  // loads that level's value and colour.
  Fncedt_fields.edit_level = level;
  fncedt_pallevvals_init();
}

void fncedt_pallgndattr_chngCB(Widget, XtPointer, XtPointer) {
  usermesg(Main_intf[0], Legend_attributes_text, nullptr, 0, 0);
}

void fncedt_applyCB(Widget, XtPointer force, XtPointer) { fncedt_apply((int)(long)force, 0); }

void fncedt_apply_edited(XtPointer client, XtPointer call) {
  // Fields typed in but not yet entered are entered first. If one of them is refused the apply is
  // dropped, so the palette is not applied without what the user sees on screen.
  if (Section_form && !number_fields_enter_edited(Section_form)) return;
  fncedt_apply(client, call);
}

// Enter in the interpolation's level field: the level is read by the next
// edit of a level; here it is checked, so that a text that is no level is
// refused where it was typed (and before an Apply Changes).
static void interp_levelCB(Widget, XtPointer, XtPointer) {
  int level = 0;
  number_field_int(Fncedt_interpto_txt, nullptr, &level, whole_range());
}

// ---- building --------------------------------------------------------------------------------

namespace {

// Attachments of a form child: under top (the form's top when null) and
// right of left (the form's left when null).
Widget_args place(Widget top, Widget left, int top_off = 4, int left_off = 4) {
  // The list is returned by value and callers add their own resources to it before creating the
  // widget.
  Widget_args a;
  if (top)
    a.attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, top, XmNtopOffset, top_off);
  else
    a.attach(XmNtopAttachment, XmATTACH_FORM, nullptr, nullptr, XmNtopOffset, top_off);
  if (left)
    a.attach(XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, left, XmNleftOffset, left_off);
  else
    a.attach(XmNleftAttachment, XmATTACH_FORM, nullptr, nullptr, XmNleftOffset, left_off);
  return a;
}

Widget toggle(Widget form, const char *name, const char *label, Widget top, Widget left,
              XtCallbackProc cb, long client) {
  Widget_args a = place(top, left);
  XmString s = XmStringCreateLocalized(const_cast<char *>(label));
  a.set(XmNlabelString, s).font();
  Widget w = XmCreateToggleButtonGadget(form, const_cast<char *>(name), a.list(), a.count());
  XmStringFree(s);
  // The callback answers to the user's clicks; the code in this file that sets a toggle asks for
  // no notification.
  XtAddCallback(w, XmNvalueChangedCallback, cb, (XtPointer)client);
  XtManageChild(w);
  return w;
}

Widget label(Widget form, const char *name, const char *text, Widget top, Widget left) {
  Widget_args a = place(top, left);
  XmString s = XmStringCreateLocalized(const_cast<char *>(text));
  // Left alignment keeps the start of the text in place when a range label grows from "Min=" to a
  // full number.
  a.set(XmNlabelString, s).set(XmNalignment, XmALIGNMENT_BEGINNING).font();
  Widget w = XmCreateLabelGadget(form, const_cast<char *>(name), a.list(), a.count());
  XmStringFree(s);
  XtManageChild(w);
  return w;
}

Widget text(Widget form, const char *name, int columns, Widget top, Widget left) {
  // No top offset here, against 4 for labels and toggles, because a text field is taller and would
  // otherwise sit lower than its neighbours in the row.
  Widget_args a = place(top, left, 0);
  // The field starts without a visible cursor, and the two focus callbacks below are hooked to the
  // field's gaining and losing the focus.
  a.set(XmNcolumns, columns).set(XmNmarginHeight, 2).set(XmNcursorPositionVisible, False).font();
  Widget w = XmCreateTextField(form, const_cast<char *>(name), a.list(), a.count());
  XtAddCallback(w, XmNfocusCallback, XtarvTextFocus, nullptr);
  XtAddCallback(w, XmNlosingFocusCallback, XtarvTextUnfocus, nullptr);
  XtManageChild(w);
  return w;
}

// An input field "VarSumPal<word>" under top, left_off right of left (the
// form's left when null); its label into *lbl; Enter calls cb with client.
Widget input(Widget form, const char *word, const char *text_label, int columns, Widget top,
             int left_off, Widget *lbl, XtCallbackProc cb, long client, Widget left = nullptr) {
  // The label comes back through one shared variable, CreateInputField_lbl, which the next field
  // overwrites. It has to be copied before another field is created.
  Widget f = XtarvCreateInputField(form, "VarSumPal", word, text_label, columns, columns, top, 4,
                                   left, left_off, 0, 4, 0, 0);
  *lbl = CreateInputField_lbl;
  if (cb) XtAddCallback(f, XmNactivateCallback, cb, (XtPointer)client);
  return f;
}

// A frame holding an option menu; the frame's outline is its change mark.
Widget option_frame(Widget form, const char *frame_name, const char *menu_name,
                    const char *text_label, Widget top, int left_off, Menu_item_rec *rows, int n,
                    Widget *optmen) {
  // The menu goes inside the frame and the frame is the form's child, so layout, showing and
  // marking are done on the frame.
  Widget_args a = place(top, nullptr, 2, left_off);
  a.set(XmNshadowThickness, 0).set(XmNshadowType, XmSHADOW_ETCHED_IN);
  Widget frame = XmCreateFrame(form, const_cast<char *>(frame_name), a.list(), a.count());
  *optmen = XtarvCreateOptionMenu(frame, menu_name, text_label, nullptr, 0, rows, n, 0);
  XtManageChild(frame);
  return frame;
}

}  // namespace

Widget fncedt_gen_sumpal_section(Widget form) {
  if (!form) return nullptr;
  // Set before any widget exists, because the initial face switch and the refreshers at the end of
  // the build depend on it.
  Section_form = form;
  Fncedt_simple_but = XtarvCreateButton(form, "VarSumPalSimpleButton", "Simple Interface",
                                        XtarvPUSHBUTTON, ' ', fncedt_palinterfacetype_chngCB,
                                        (XtPointer)1L, nullptr, 0);
  Fncedt_advanced_but = XtarvCreateButton(form, "VarSumPalAdvancedButton", "Advanced Interface",
                                          XtarvPUSHBUTTON, ' ', fncedt_palinterfacetype_chngCB,
                                          (XtPointer)0L, nullptr, 0);
  XtVaSetValues(Fncedt_advanced_but, XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget,
                Fncedt_simple_but, XmNleftOffset, 4, nullptr);

  // The client data 0 to 3 of these toggles are positions in the array of fncedt_vectcmp_chngCB,
  // so the two must keep the same order.
  Fncedt_mag_tggl = toggle(form, "VarSumPalMagToggle", "Magnitude", Fncedt_simple_but, nullptr,
                           fncedt_vectcmp_chngCB, 0);
  XmToggleButtonSetState(Fncedt_mag_tggl, True, False);
  Fncedt_xcmp_tggl = toggle(form, "VarSumPalXToggle", "X", Fncedt_simple_but, Fncedt_mag_tggl,
                            fncedt_vectcmp_chngCB, 1);
  Fncedt_ycmp_tggl = toggle(form, "VarSumPalYToggle", "Y", Fncedt_simple_but, Fncedt_xcmp_tggl,
                            fncedt_vectcmp_chngCB, 2);
  Fncedt_zcmp_tggl = toggle(form, "VarSumPalZToggle", "Z", Fncedt_simple_but, Fncedt_ycmp_tggl,
                            fncedt_vectcmp_chngCB, 3);

  Widget_args ha = place(Fncedt_mag_tggl, nullptr);
  ha.set(XmNwidth, 260).set(XmNheight, 100);
  Funxhistwidget = gwin_varhistogram_create(form, ha.list(), ha.count());
  // If no histogram window could be created, the labels hang under the component toggles instead,
  // so the rest of the section still has something to attach to.
  Widget below_hist = Funxhistwidget ? Funxhistwidget : Fncedt_mag_tggl;
  Fncedt_min_lbl = label(form, "VarSumPalMinNumLabel", "Min=", below_hist, nullptr);
  Fncedt_max_lbl = label(form, "VarSumPalMaxNumLabel", "Max=", below_hist, Fncedt_min_lbl);

  Fncedt_histtime_tggl = toggle(form, "VarSumPalHistTimeToggle", "Over Time", Fncedt_min_lbl,
                                nullptr, fncedt_histtime_chngCB, 0);
  Fncedt_histtime_beglbl =
      label(form, "VarSumPalHistTimeBegLabel", "Step Beg", Fncedt_min_lbl, Fncedt_histtime_tggl);
  Fncedt_histtime_beg =
      text(form, "VarSumPalHistTimeBegText", 4, Fncedt_min_lbl, Fncedt_histtime_beglbl);
  XtAddCallback(Fncedt_histtime_beg, XmNactivateCallback, fncedt_histtimestep_chngCB, nullptr);
  Fncedt_histtime_endlbl =
      label(form, "VarSumPalHistTimeEndLabel", "End", Fncedt_min_lbl, Fncedt_histtime_beg);
  Fncedt_histtime_end =
      text(form, "VarSumPalHistTimeEndText", 4, Fncedt_min_lbl, Fncedt_histtime_endlbl);
  XtAddCallback(Fncedt_histtime_end, XmNactivateCallback, fncedt_histtimestep_chngCB, nullptr);

  Widget_args la = place(Fncedt_histtime_tggl, nullptr, 8);
  la.set(XmNwidth, 120).set(XmNheight, 300);
  // The top attachment is provisional: the face switch at the end moves the window under the range
  // labels when the simple face is shown.
  Funxwidget = gwin_varlegend_create(form, la.list(), la.count());
  Widget legend = Funxwidget ? Funxwidget : Fncedt_histtime_tggl;
  // The legend starts at 4 and is 120 wide, so it ends at 124, and 132 leaves a gap of 8. A wider
  // legend needs this number raised with it.
  const int col = 132;  // the fields' column, right of the legend window

  // The simple face.
  Fncedt_simplefuncs = input(form, "Funcs", "# of Levels", 4, Fncedt_histtime_tggl, col,
                             &Fncedt_simplefuncs_lbl, fncedt_palfuncs_chngCB, 0);
  // Client data 1 marks this as the minimum; the maximum field below passes 0 to the same
  // callback.
  Fncedt_simplelev_minvalue = input(form, "Min", "Min ", 11, Fncedt_simplefuncs, col,
                                    &Fncedt_simplelev_minvalue_lbl,
                                    fncedt_palsimplelevval_chngCB, 1);
  Fncedt_simplelev_maxvalue = input(form, "Max", "Max", 11, Fncedt_simplelev_minvalue, col,
                                    &Fncedt_simplelev_maxvalue_lbl,
                                    fncedt_palsimplelevval_chngCB, 0);

  // The advanced face.
  Fncedt_type_frame = option_frame(form, "VarSumPalTypFrame", "VarSumPalTyp", "Type     ",
                                   Fncedt_histtime_tggl, col, Fncedt_type_menu, 3,
                                   &Fncedt_type_optmen);
  // Each frame hangs under the one before it, so inserting a row means changing the top widget of
  // the row that follows.
  Fncedt_scale_frame = option_frame(form, "VarSumPalSclFrame", "VarSumPalScl", "Scale    ",
                                    Fncedt_type_frame, col, Fncedt_scale_menu, 3,
                                    &Fncedt_scale_optmen);
  Fncedt_limby_frame = option_frame(form, "VarSumPalLimFrame", "VarSumPalLim",
                                    "Limit  \nFringes", Fncedt_scale_frame, col,
                                    Fncedt_limby_menu, 3, &Fncedt_limby_optmen);
  Fncedt_undefined_frame = option_frame(form, "VarSumPalUndefFrame", "VarSumPalUndef",
                                        "Display     \nUndefined", Fncedt_limby_frame, col,
                                        Fncedt_undefined_menu, 2, &Fncedt_undefined_optmen);
  Fncedt_funcs = input(form, "Funcs", "# of Levels", 4, Fncedt_undefined_frame, col,
                       &Fncedt_funcs_lbl, fncedt_palfuncs_chngCB, 0);
  Fncedt_edlevel = input(form, "EdLevel", "Edit Level ", 4, Fncedt_funcs, col,
                         &Fncedt_edlevel_lbl, fncedt_pallevvals_initCB, 0);
  // A valid number from the start, since nearly every text edit begins by reading this field and
  // would be refused if it were blank.
  XmTextFieldSetString(Fncedt_edlevel, const_cast<char *>("1"));
  Fncedt_interpto_tggl = toggle(form, "VarSumPalInterpToggle", "Interpolate To Level",
                                Fncedt_edlevel, nullptr, fncedt_palinterplev_sensCB, 0);
  // toggle() has no parameter for the left offset, so the gadget is created at the form's edge and
  // moved into the field column here.
  XtVaSetValues(Fncedt_interpto_tggl, XmNleftOffset, col, nullptr);
  Fncedt_interpto_txt =
      text(form, "VarSumPalInterpText", 2, Fncedt_edlevel, Fncedt_interpto_tggl);
  XmTextFieldSetString(Fncedt_interpto_txt, const_cast<char *>(" 1"));
  // The field is made by text(), which takes no label, so its name for the number reader is given
  // separately.
  number_field_name(Fncedt_interpto_txt, "Interpolate To Level");
  XtAddCallback(Fncedt_interpto_txt, XmNactivateCallback, interp_levelCB, nullptr);
  // Matches the toggle, which starts off; fncedt_palinterplev_sens changes it from then on.
  XtSetSensitive(Fncedt_interpto_txt, False);
  Fncedt_lev_value = input(form, "Value", "Value", 11, Fncedt_interpto_tggl, col,
                           &Fncedt_lev_value_lbl, fncedt_pallevval_chngCB, 0);
  Fncedt_col_red = input(form, "Red", "R", 4, Fncedt_lev_value, col, &Fncedt_col_red_lbl,
                         fncedt_palrgbtext_chngCB, 0);
  // Green hangs to the right of red and blue to the right of green, with the same top widget,
  // which puts the three on one row.
  Fncedt_col_grn = input(form, "Green", "G", 4, Fncedt_lev_value, 6, &Fncedt_col_grn_lbl,
                         fncedt_palrgbtext_chngCB, 0, Fncedt_col_red);
  Fncedt_col_blu = input(form, "Blue", "B", 4, Fncedt_lev_value, 6, &Fncedt_col_blu_lbl,
                         fncedt_palrgbtext_chngCB, 0, Fncedt_col_grn);
  Widget_args ma = place(Fncedt_col_red, nullptr, 4, col);
  Fncedt_mix_but = XtarvCreateButton(form, "VarSumPalMixButton", "Mix...", XtarvPUSHBUTTONG, ' ',
                                     fncedt_palrgb_selectCB, nullptr, ma.list(), ma.count());

  // Placed under the legend, or under the over-time toggle if no legend window exists. The button
  // must be created before the call below, which reads its background.
  Widget_args ga = place(legend, nullptr, 6);
  Fncedt_lgnd_but = XtarvCreateButton(form, "VarSumPalLgndButton", "Legend Display Attributes...",
                                      XtarvPUSHBUTTON, ' ', fncedt_pallgndattr_chngCB, nullptr,
                                      ga.list(), ga.count());
  // Calls the callback directly to show the stored face, hide the other and colour the buttons. It
  // must come after both faces are built, as widgets that are still null would be skipped and stay
  // visible.
  fncedt_palinterfacetype_chngCB(nullptr, (XtPointer)(long)Fncedt_interface_type, nullptr);
  // Built before any variable is picked, the section opens empty.
  if (!has_working() || Fncedt_cur_palcnt <= 0) section_sensitive(0, 0);
  return Fncedt_lgnd_but;
}
