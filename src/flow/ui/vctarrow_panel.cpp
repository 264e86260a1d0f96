// The vector arrow quick-interaction panel (see vctarrow_panel.h).
#include "flow/ui/vctarrow_panel.h"

#include <Xm/Form.h>
#include <Xm/RowColumn.h>

#include <cstdlib>

#include "derived/intr_part_apply.h"
#include "derived/quick_panels.h"
#include "derived/ui/quick_panel_widgets.h"
#include "derived/ui/section_widgets.h"
#include "flow/flow_panel.h"
#include "flow/ui/flow_panel_ui.h"
#include "flow/ui/flow_panels.h"
#include "flow/ui/vctarrow_section.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "parts/attribute.h"
#include "ui/feature_panels.h"
#include "ui/help_menu.h"
#include "ui/widget_helpers.h"
#include "variables/variables.h"

// Builds and runs the quick-interaction panel for vector arrows, together with its arrow tip
// dialog. The geninit hook creates the widgets once and then fills them from an attribute array,
// where each control mirrors a numbered slot. Edits travel the other way: a callback turns the
// menu value or field text into floats and applies them to the PART_ARROW slot at once. Creating
// an arrow and changing its variable combine the main list's selection with the row picked in the
// variable list. The widget globals are shared by all these steps and stay null until the build
// has run.
Menu_item_rec Featintr_varotype_menu[3] = VARO_TYPE_ROWS(intrvctarrow_type_chngCB);
Menu_item_rec Featintr_varolocation_menu[3] = VARO_LOCATION_ROWS(intrvctarrow_location_chngCB);
Menu_item_rec Featintr_varofilter_menu[5] = VARO_FILTER_ROWS(intrvctarrow_filter_chngCB);
Menu_item_rec Featintr_varotipshape_menu[4] = VARO_TIPSHAPE_ROWS(intrvctarrow_tipshape_chngCB);
Menu_item_rec Featintr_varotipsize_menu[2] = VARO_TIPSIZE_ROWS(intrvctarrow_tipsize_chngCB);

Widget Featintr_varovar_list = nullptr;
Widget Featintr_varosclfct_label = nullptr, Featintr_varoscalefct_text = nullptr;
Widget Featintr_varotype_optmen = nullptr, Featintr_varolocation_optmen = nullptr,
       Featintr_varofilter_optmen = nullptr;
Widget Featintr_varodispoff_text = nullptr, Featintr_varodensity_text = nullptr;
Widget Featintr_varofilterlow_text = nullptr, Featintr_varofilterhigh_text = nullptr;
Widget Featintr_varotipset_dialog = nullptr;
Widget Featintr_varotipshape_optmen = nullptr, Featintr_varotipcolor_form = nullptr;
Widget Featintr_varotipred_text = nullptr, Featintr_varotipgrn_text = nullptr,
       Featintr_varotipblu_text = nullptr;
Widget Featintr_varotipsize_optmen = nullptr, Featintr_varotipsize_text = nullptr;

namespace {

// Indices into the attribute array of PART_ATTR_SLOTS floats. The detail editor section keeps its
// own list with the same numbers, so a slot changed here must change there too. TIP_RGB is the
// first of three consecutive slots: red 88, green 89, blue 90.
enum { OFFSET = 65, DENSITY = 66, SCALE = 78, FILTER = 79, LOW = 80, HIGH = 81, TYPE = 82,
       TIP_SHAPE = 83, TIP_SIZE_REP = 84, TIP_SIZE = 85, LOCATION = 86, TIP_RGB = 88 };

const Flow_panel_kind &Kind = Vctarrow_panel_kind;
// Doubles as the "already built" flag: null means that no widget of the panel exists yet.
Widget Form = nullptr;

// Collects the fields in red, green, blue order, which is the order of slots 88 to 90. The globals
// are read at call time, so the result holds nulls before the dialog is built.
void tip_fields(Widget f[3]) {
  f[0] = Featintr_varotipred_text, f[1] = Featintr_varotipgrn_text, f[2] = Featintr_varotipblu_text;
}

// The menu item's value arrives as an integer packed in the client pointer and is stored as a
// float. Picking the type item with value 1, for instance, applies 1.0 to slot 82, the same number
// that intrvctarrow_arrowtype_sens later tests.
void store_option(int slot, XtPointer client) {
  const float v = (float)(long)client;
  quick_values_apply(PART_ARROW, slot, 1, &v);
}

// Needs Form to exist, because the dialog is created under it; build therefore calls this after
// making the panel.
void build_tip_dialog() {
  Widget col = flow_panel_dialog(Form, "PartIntrVaroAroTipForm", "Vector Arrow Tip Settings",
                                 intrvctarrow_tipattr_closeCB, &Featintr_varotipset_dialog);
  Featintr_varotipshape_optmen = XtarvCreateOptionMenu(col, "PartIntrVaroTipShape", "Shape",
                                                       nullptr, 0, Featintr_varotipshape_menu, 4, 0);
  static const char *const Rgb[3] = {"PartIntrVaroTipColRed", "PartIntrVaroTipColGrn",
                                     "PartIntrVaroTipColBlu"};
  Widget f[3];
  Featintr_varotipcolor_form = section_rgb_row(col, "PartIntrVaroTipColForm", nullptr, nullptr,
                                               "PartIntrVaroTipColMix", intrvctarrow_rgb_selectCB,
                                               0, Rgb, intrvctarrow_rgbtext_chngCB, TIP_RGB, f);
  // section_rgb_row hands the three fields back in f; they are copied to the globals because
  // tip_fields reads those on every later use.
  Featintr_varotipred_text = f[0], Featintr_varotipgrn_text = f[1], Featintr_varotipblu_text = f[2];
  Featintr_varotipsize_optmen = XtarvCreateOptionMenu(col, "PartIntrVaroTipSize", "Size", nullptr,
                                                      0, Featintr_varotipsize_menu, 2, 0);
  Featintr_varotipsize_text = section_text(col, "PartIntrVaroTipSizeText", 11,
                                           intrvctarrow_text_chngCB, TIP_SIZE);
  section_button(col, "PartIntrVaroTipClose", "Close", intrvctarrow_tipattr_closeCB, 0);
}

// Runs once per session, guarded by Form in the geninit hook. Each text field gets its slot number
// as client data, which lets one callback, intrvctarrow_text_chngCB, serve them all.
void build(Widget parent) {
  Form = XmCreateForm(parent, const_cast<char *>("PartIntrVaroForm"), nullptr, 0);
  Widget col = XtVaCreateManagedWidget("PartIntrVaroColumn", xmRowColumnWidgetClass, Form,
                                       XmNorientation, XmVERTICAL, nullptr);
  Featintr_varovar_list = flow_panel_varlist(col, "PartIntrCntrVarLabel", "Select a Variable",
                                             "PartIntrCntrVarList", Kind);
  Featintr_varoscalefct_text =
      section_input(col, "PartIntrVaroSclFct", "Scale Factor   ", intrvctarrow_text_chngCB, SCALE,
                    11, &Featintr_varosclfct_label);
  section_button(col, "PartIntrVaroGetDef", "Get Default", intrvctarrow_scale_defaultCB, 0);
  section_button(col, "PartIntrVaroTipSize", "Arrow Tips...", intrvctarrow_tipsettingsCB, 0);
  Featintr_varotype_optmen = XtarvCreateOptionMenu(col, "PartIntrVaroAroType", "Type ", nullptr, 0,
                                                   Featintr_varotype_menu, 3, 0);
  Featintr_varolocation_optmen = XtarvCreateOptionMenu(
      col, "PartIntrVaroAroLoc", "Location", nullptr, 0, Featintr_varolocation_menu, 3, 0);
  Featintr_varodispoff_text = section_input_field(col, "PartIntrVaro", "DispOff", "Display Offset",
                                                  11, intrvctarrow_text_chngCB, OFFSET);
  Featintr_varodensity_text = section_input_field(col, "PartIntrVaro", "Density", "Density", 4,
                                                  intrvctarrow_text_chngCB, DENSITY);
  Featintr_varofilter_optmen = XtarvCreateOptionMenu(col, "PartIntrVaroAroFilt", "Filter", nullptr,
                                                     0, Featintr_varofilter_menu, 5, 0);
  Featintr_varofilterlow_text =
      section_input(col, "PartIntrVaroFiltLowText", "Low", intrvctarrow_text_chngCB, LOW);
  Featintr_varofilterhigh_text =
      section_input(col, "PartIntrVaroFiltHighText", "High", intrvctarrow_text_chngCB, HIGH);
  section_button(col, "PartIntrVaroCreat", "      Create      ", intrvctarrow_createCB, 0);
  section_button(col, "PartIntrEsrfChngVar", "  Apply New Variable  ", intrvctarrow_var_chngCB, 0);
  // The button's client data is a long, so the address of the help topic string is passed through
  // one. This relies on long being as wide as a pointer.
  section_button(col, "PartIntrVaroHelp", "  Help...  ", info_manCB, (long)"HT-Viz-Arrows");
  build_tip_dialog();
  // Registered last, when the panel and its tip dialog are complete.
  feature_panel_register(Kind.feature, Form);
}

}  // namespace

// Returns 0 only when there is neither a panel nor a parent to build it under; once the panel
// exists, the parent is ignored and may be null. A part of -2 from flow_panel_fill_part skips the
// refill and leaves the fields as they were, yet the call still returns 1.
int intrvctarrow_geninit_sect(Widget parent, int count, int *, int *numbers) {
  if (!parent && !Form) return 0;
  if (!Form) build(parent);
  int part = flow_panel_fill_part(PART_ARROW, count, numbers);
  if (part != -2) intrvctarrow_init_sect(1, &part);
  return 1;
}

// Only numbers[0] is used, whatever the count. Part -1 is accepted as well as real parts, and its
// attributes are read the same way.
void intrvctarrow_init_sect(int count, int *numbers) {
  if (!Form || count < 1 || !numbers) return;
  const int part = numbers[0];
  float a[PART_ATTR_SLOTS];
  char *creation = nullptr;
  // Any result but 1 ends the fill before a single widget is touched, so the panel keeps its
  // previous values rather than showing a half-filled array.
  if (part_attributes(part, PART_ARROW, a, nullptr, nullptr, &creation, 0) != 1) return;
  // The creation string is allocated for the caller and not needed here, so it is released
  // straight away.
  free(creation);
  var_mainlist_updt();
  section_show_float(Featintr_varoscalefct_text, a[SCALE]);
  section_show_float(Featintr_varodispoff_text, a[OFFSET]);
  section_show_number(Featintr_varodensity_text, "%.2f", a[DENSITY]);
  section_option_show(Featintr_varofilter_optmen, Featintr_varofilter_menu, 5, a[FILTER]);
  section_show_float(Featintr_varofilterlow_text, a[LOW]);
  section_show_float(Featintr_varofilterhigh_text, a[HIGH]);
  section_option_show(Featintr_varotype_optmen, Featintr_varotype_menu, 3, a[TYPE]);
  // The label must follow the type just shown, since the same field means a time for type 1 and a
  // scale factor otherwise.
  intrvctarrow_arrowtype_sens((int)a[TYPE]);
  section_option_show(Featintr_varolocation_optmen, Featintr_varolocation_menu, 3, a[LOCATION]);
  // Part -1 has no variable of its own to point at, so the list's selection is left alone.
  if (part != -1) quick_var_show(Featintr_varovar_list, Kind.list_kind, (int)a[50]);
  // Passes on the array already read, which spares the tip dialog a second lookup and keeps both
  // windows on the same part.
  intrvctarrow_init_tipsect(a);
  // A copy can be looked at but not edited here: the whole form is greyed out, and becomes usable
  // again on the next fill with a part that is not a copy.
  XtSetSensitive(Form, part_is_a_copy(part) ? False : True);
}

// With a null attr the values are read from the selected part into the local array; attr then
// points at that array, which lives until the function returns. If the lookup fails, the dialog
// keeps what it showed.
void intrvctarrow_init_tipsect(const float *attr) {
  if (!Featintr_varotipset_dialog) return;
  float a[PART_ATTR_SLOTS];
  if (!attr) {
    char *creation = nullptr;
    if (part_attributes(flow_panel_selected_part(PART_ARROW), PART_ARROW, a, nullptr, nullptr,
                        &creation, 0) != 1)
      return;
    free(creation);
    attr = a;
  }
  section_option_show(Featintr_varotipshape_optmen, Featintr_varotipshape_menu, 4,
                      attr[TIP_SHAPE]);
  intrvctarrow_tipshape_sens((int)attr[TIP_SHAPE]);
  Widget f[3];
  tip_fields(f);
  section_show_rgb(f, attr + TIP_RGB, "%4.2f");
  section_option_show(Featintr_varotipsize_optmen, Featintr_varotipsize_menu, 2,
                      attr[TIP_SIZE_REP]);
  section_show_number(Featintr_varotipsize_text, "%10.4e", attr[TIP_SIZE]);
}

void intrvctarrow_arrowtype_sens(int type) {
  // Both strings are 12 characters long, the short one being padded with blanks.
  section_set_label(Featintr_varosclfct_label, type == 1 ? "Time        " : "Scale Factor");
}

void intrvctarrow_tipshape_sens(int shape) {
  if (Featintr_varotipcolor_form)
    XtSetSensitive(Featintr_varotipcolor_form, shape == 3 ? True : False);
}

// Reads the five panel fields first, so text still standing in them goes into the new part. If
// they can't be read, it returns -1 before anything is created. The row stays -1 unless
// flow_panel_picked sets it.
int intrvctarrow_create() {
  int row = -1;
  std::vector<Quick_slot> typed;
  if (!quick_fields_read({{Featintr_varoscalefct_text, SCALE},
                          {Featintr_varodispoff_text, OFFSET},
                          {Featintr_varodensity_text, DENSITY},
                          {Featintr_varofilterlow_text, LOW},
                          {Featintr_varofilterhigh_text, HIGH}},
                         &typed))
    return -1;
  const int selected = flow_panel_picked(Kind, &row);
  return flow_panel_create(Kind, selected, row, typed.data(), (int)typed.size());
}

int intrvctarrow_var_chng() {
  int row = -1;
  const int selected = flow_panel_picked(Kind, &row);
  return flow_panel_var_chng(Kind, selected, row);
}

void intrvctarrow_text_chngCB(Widget w, XtPointer client, XtPointer) {
  quick_field_chng(PART_ARROW, (int)(long)client, w);
}

// After showing the default it calls the text callback by hand, so the value is applied along the
// same path as a typed one. A negative result leaves field and attribute unchanged.
void intrvctarrow_scale_defaultCB(Widget, XtPointer, XtPointer) {
  float scale = 0.0f;
  if (intrgenpart_scale_default(PART_ARROW, &scale, nullptr) < 0) return;
  section_show_float(Featintr_varoscalefct_text, scale);
  intrvctarrow_text_chngCB(Featintr_varoscalefct_text, (XtPointer)(long)SCALE, nullptr);
}

// Fills the dialog before managing it, so it comes up with the current selection's values.
void intrvctarrow_tipsettingsCB(Widget, XtPointer, XtPointer) {
  intrvctarrow_init_tipsect(nullptr);
  XtManageChild(Featintr_varotipset_dialog);
}

void intrvctarrow_tipattr_closeCB(Widget, XtPointer, XtPointer) {
  if (Featintr_varotipset_dialog) XtUnmanageChild(Featintr_varotipset_dialog);
}

void intrvctarrow_type_chngCB(Widget, XtPointer c, XtPointer) { store_option(TYPE, c); }
void intrvctarrow_location_chngCB(Widget, XtPointer c, XtPointer) { store_option(LOCATION, c); }
void intrvctarrow_filter_chngCB(Widget, XtPointer c, XtPointer) { store_option(FILTER, c); }
void intrvctarrow_tipshape_chngCB(Widget, XtPointer c, XtPointer) { store_option(TIP_SHAPE, c); }
void intrvctarrow_tipsize_chngCB(Widget, XtPointer c, XtPointer) { store_option(TIP_SIZE_REP, c); }

// The three colour parts are applied in one call starting at slot 88, never singly; if the fields
// don't yield three values, nothing is applied.
void intrvctarrow_rgbtext_apply() {
  Widget f[3];
  tip_fields(f);
  float rgb[3];
  if (!section_rgb_values(f, rgb, false)) return;
  quick_values_apply(PART_ARROW, TIP_RGB, 3, rgb);
}

void intrvctarrow_rgbtext_chngCB(Widget, XtPointer, XtPointer) { intrvctarrow_rgbtext_apply(); }
void intrvctarrow_rgbselect_apply() { intrvctarrow_rgbtext_apply(); }

// Hands over the fields and the function that applies them, so a selected colour takes the same
// route as typed numbers.
void intrvctarrow_rgb_selectCB(Widget, XtPointer, XtPointer) {
  Widget f[3];
  tip_fields(f);
  section_rgb_select(Form, f, intrvctarrow_rgbselect_apply, 2);
}

void intrvctarrow_createCB(Widget, XtPointer, XtPointer) { intrvctarrow_create(); }
void intrvctarrow_var_chngCB(Widget, XtPointer, XtPointer) { intrvctarrow_var_chng(); }
