// Contour quick-interaction panel (see contour_panel.h).  The panel and its
// label dialog are built once, on the first showing, and refilled each
// time the feature is chosen or the label dialog opened.
#include "derived/ui/contour_panel.h"

#include <Xm/DialogS.h>
#include <Xm/Form.h>
#include <Xm/MwmUtil.h>
#include <Xm/Protocols.h>
#include <Xm/RowColumn.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <cstdio>
#include <cstdlib>

#include "derived/contour.h"
#include "derived/intr_part_apply.h"
#include "derived/quick_panels.h"
#include "derived/ui/derived_panels.h"
#include "derived/ui/quick_panel_widgets.h"
#include "derived/ui/section_widgets.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "parts/attribute.h"
#include "ui/color_chooser.h"
#include "ui/feature_panels.h"
#include "ui/number_field.h"
#include "ui/widget_helpers.h"
#include "variables/variables.h"

// Builds the quick panel for contour parts, fills it from a part's attributes and applies what the
// user changes. quick_geninit is given the build and refill functions; the build stores the
// widgets in file-level variables, which the fill functions and callbacks read afterwards. A
// changed field or toggle goes straight from its callback to a quick_* call with PART_CONTOUR and
// an attribute slot, while Create first gathers the typed fields. Building has to come first, so
// the two fill functions return early while Form or the label dialog is still null.
#define CONTOUR_FEATURE 1     // the feature id, and the panel's variable list
#define CONTOUR_LIST_KIND 13  // the variables the list shows

Widget Featintr_cntrvar_list = nullptr;
Widget Featintr_cntrsubcntr_text = nullptr;
Widget Featintr_cntrdispoff_text = nullptr;
Widget Featintr_cntrlabelset_dialog = nullptr;
Widget Featintr_cntrlabelvis_tggl = nullptr;
Widget Featintr_cntrlabelspace_text = nullptr;
Widget Featintr_cntrlabelred_text = nullptr, Featintr_cntrlabelgrn_text = nullptr,
       Featintr_cntrlabelblu_text = nullptr;

namespace {

// Null until intrcntr_gen_sect has run, so it also tells whether the panel exists. It is the
// parent of the label dialog and of the colour chooser call.
Widget Form = nullptr;

// Needs Form to be set, as the dialog's parent. XmCreateFormDialog leaves the dialog unmanaged, so
// it stays hidden until intrcntr_labelsettingsCB manages it.
void gen_labeldialog() {
  Arg a[2];
  Cardinal n = 0;
  XmString title = XmStringCreateLocalized(const_cast<char *>("Contour Label Settings"));
  XtSetArg(a[n], XmNdialogTitle, title); n++;
  // With Motif's default, push buttons placed directly in the form would also close the dialog.
  // Turning it off leaves closing to intrcntr_labelattr_closeCB.
  XtSetArg(a[n], XmNautoUnmanage, False); n++;
  Featintr_cntrlabelset_dialog =
      XmCreateFormDialog(Form, const_cast<char *>("PartIntrCntrLabelAttrForm"), a, n);
  // Freed after the create call because the argument list holds just the pointer; by now the
  // widget has its own copy of the title.
  XmStringFree(title);
  Widget shell = XtParent(Featintr_cntrlabelset_dialog);
  // Turns off the shell's own answer to the window manager's close, so that the protocol callback
  // added below handles it the same way as the Close button. The widgets survive and can be shown
  // again.
  XtVaSetValues(shell, XmNdeleteResponse, XmDO_NOTHING, nullptr);
  Atom del = XmInternAtom(XtDisplay(shell), const_cast<char *>("WM_DELETE_WINDOW"), False);
  XmAddWMProtocolCallback(shell, del, intrcntr_labelattr_closeCB, nullptr);
  Widget col = XtVaCreateManagedWidget("PartIntrCntrLabelColumn", xmRowColumnWidgetClass,
                                       Featintr_cntrlabelset_dialog, XmNorientation, XmVERTICAL,
                                       nullptr);
  Featintr_cntrlabelvis_tggl = section_toggle(col, "PartIntrCntrLabelVisToggle", "Visible",
                                              intrcntr_tggl_chngCB, CONTOUR_SLOT_LABELS);
  Featintr_cntrlabelspace_text = section_input_field(
      col, "PartIntrCntrLabel", "Spacing", "Spacing", 11, intrcntr_value_chngCB,
      CONTOUR_SLOT_SPACING);
  Widget colour = XtVaCreateManagedWidget("PartIntrCntrLabelColorRow", xmRowColumnWidgetClass,
                                          col, XmNorientation, XmHORIZONTAL, nullptr);
  section_button(colour, "PartIntrCntrLabelMixButton", "Mix...", intrcntr_rgb_selectCB, 0);
  // The three colour fields get the base slot, base + 1 and base + 2 as client data, but
  // intrcntr_rgbvalue_chngCB ignores it and applies the three fields together from the base slot.
  Featintr_cntrlabelred_text = section_input_field(
      colour, "PartIntrCntrLabel", "Red", "Red", 4, intrcntr_rgbvalue_chngCB,
      CONTOUR_SLOT_LABEL_RGB);
  Featintr_cntrlabelgrn_text = section_input_field(
      colour, "PartIntrCntrLabel", "Green", "Green", 4, intrcntr_rgbvalue_chngCB,
      CONTOUR_SLOT_LABEL_RGB + 1);
  Featintr_cntrlabelblu_text = section_input_field(
      colour, "PartIntrCntrLabel", "Blue", "Blue", 4, intrcntr_rgbvalue_chngCB,
      CONTOUR_SLOT_LABEL_RGB + 2);
  section_button(col, "PartIntrCntrLabelClose", "Close", intrcntr_labelattr_closeCB, 0);
}

}  // namespace

// Form is passed by address to quick_panel_column and used by gen_labeldialog and
// feature_panel_register, so that call must stay first.
Widget intrcntr_gen_sect(Widget parent) {
  Widget col = quick_panel_column(parent, "PartIntrCntrForm", "PartIntrCntr", &Form);
  Featintr_cntrvar_list = quick_var_list(col, "PartIntrCntr", CONTOUR_FEATURE, CONTOUR_LIST_KIND);
  Featintr_cntrsubcntr_text = section_input_field(
      col, "PartIntrCntr", "Subcontours", "Subcontours", 3, intrcntr_value_chngCB,
      CONTOUR_SLOT_SUBLEVELS);
  Featintr_cntrdispoff_text = section_input_field(
      col, "PartIntrCntr", "DispOff", "Display\nOffset", 11, intrcntr_value_chngCB,
      CONTOUR_SLOT_OFFSET);
  section_button(col, "PartIntrCntrLabelAttrButton", "Label Attributes...",
                 intrcntr_labelsettingsCB, 0);
  quick_action_buttons(col, "PartIntrCntrCreat", intrcntr_createCB, "PartIntrClrChngVar",
                       intrcntr_var_chngCB, "PartIntrCntrHelp", "HT-Viz-Contour");
  gen_labeldialog();
  feature_panel_register(CONTOUR_FEATURE, Form);
  return Form;
}

// With several parts the first one decides what is shown; -1 stands for the contour defaults. If
// its attributes cannot be read, the fields keep their old contents.
void intrcntr_init_sect(int count, int *numbers) {
  if (!Form || count < 1 || !numbers) return;
  const int part = numbers[0];
  float attr[PART_ATTR_SLOTS];
  if (part_attributes(part, PART_CONTOUR, attr, nullptr, nullptr, nullptr, 0) != 1) return;
  var_mainlist_updt();
  char buf[16];
  // Slots are floats. The cast drops any fraction and %2d pads to two places, so 5.0 is shown as "
  // 5".
  snprintf(buf, sizeof buf, "%2d", (int)attr[CONTOUR_SLOT_SUBLEVELS]);
  XmTextFieldSetString(Featintr_cntrsubcntr_text, buf);
  // The defaults (-1) belong to no created part, so no variable is picked in the list for them.
  if (part != -1)
    quick_var_show(Featintr_cntrvar_list, CONTOUR_LIST_KIND, (int)attr[SLOT_CREATE_VARIABLE]);
  // Handing over the attributes just read saves a second lookup of the selection. This call also
  // fills the Display Offset field of the panel itself.
  intrcntr_init_labelsect(attr);
  // Comes after the filling, so a copy still shows its values while the panel takes no input for
  // it.
  XtSetSensitive(Form, part_is_a_copy(part) ? False : True);
}

void intrcntr_init_labelsect(const float *given) {
  if (!Featintr_cntrlabelset_dialog) return;
  float attr[PART_ATTR_SLOTS];
  if (!given) {
    int *numbers = nullptr;
    const int count = intrgenpart_main_selection(&numbers);
    // numbers[0] is used when quick_all_of_type accepts the selection, so of several contours the
    // first is shown. Otherwise part becomes -1 and the defaults are shown.
    const int part = quick_all_of_type(count, numbers, PART_CONTOUR) ? numbers[0] : -1;
    // The selection array belongs to this function and is released once its first number has been
    // taken.
    free(numbers);
    if (part_attributes(part, PART_CONTOUR, attr, nullptr, nullptr, nullptr, 0) != 1) return;
    given = attr;
  }
  // The last False keeps the toggle's change callback from running, so showing a value does not
  // apply it again.
  XmToggleButtonSetState(Featintr_cntrlabelvis_tggl,
                         given[CONTOUR_SLOT_LABELS] != 0.0f ? True : False, False);
  section_show_float(Featintr_cntrlabelspace_text, given[CONTOUR_SLOT_SPACING]);
  // This field sits in the panel, not in the dialog, so opening the label dialog rewrites it too.
  section_show_float(Featintr_cntrdispoff_text, given[CONTOUR_SLOT_OFFSET]);
  Widget rgb[3] = {Featintr_cntrlabelred_text, Featintr_cntrlabelgrn_text,
                   Featintr_cntrlabelblu_text};
  for (int k = 0; k < 3; k++) {
    char buf[32];
    // Two decimals are shown: 0.333 appears as 0.33, and applying the fields later sends 0.33.
    snprintf(buf, sizeof buf, "%.2f", given[CONTOUR_SLOT_LABEL_RGB + k]);
    XmTextFieldSetString(rgb[k], buf);
  }
}

// The unnamed third parameter is not used; it keeps the signature shared by the panel builders
// that the feature table calls.
int intrcntr_geninit_sect(Widget parent, int count, int *, int *numbers) {
  return quick_geninit(parent, Form, count, numbers, PART_CONTOUR, intrcntr_gen_sect, intrcntr_init_sect);
}

// Returns -1 before anything is created if a field cannot be read. The sub-contour count is held
// to whole_range(0, 1000), while the offset is given no range. The label fields are not gathered
// here.
int intrcntr_create() {
  int row = -1;
  std::vector<Quick_slot> typed;
  if (!quick_fields_read({{Featintr_cntrsubcntr_text, CONTOUR_SLOT_SUBLEVELS, whole_range(0, 1000)},
                          {Featintr_cntrdispoff_text, CONTOUR_SLOT_OFFSET}},
                         &typed))
    return -1;
  const int selected = quick_var_picked(CONTOUR_FEATURE, CONTOUR_LIST_KIND, &row);
  return quick_create(PART_CONTOUR, selected, row, QUICK_VAR_CONTOUR, typed.data(),
                      (int)typed.size());
}

int intrcntr_var_chng() {
  int row = -1;
  const int selected = quick_var_picked(CONTOUR_FEATURE, CONTOUR_LIST_KIND, &row);
  return quick_var_chng(PART_CONTOUR, selected, row, QUICK_VAR_CONTOUR);
}

// Reads the three fields before testing the reader, so one bad field stops the whole change. With
// red 0.2, green 0.5 and unreadable blue it returns -1 and applies nothing.
int intrcntr_rgbvalue_apply() {
  Field_reader f;
  const float rgb[3] = {f.read(Featintr_cntrlabelred_text), f.read(Featintr_cntrlabelgrn_text),
                        f.read(Featintr_cntrlabelblu_text)};
  if (!f.ok()) return -1;
  return quick_values_apply(PART_CONTOUR, CONTOUR_SLOT_LABEL_RGB, 3, rgb);
}

// Drops the result so that the function fits the apply callback given to the colour chooser.
void intrcntr_rgbselect_apply() { intrcntr_rgbvalue_apply(); }

void intrcntr_createCB(Widget, XtPointer, XtPointer) { intrcntr_create(); }
void intrcntr_var_chngCB(Widget, XtPointer, XtPointer) { intrcntr_var_chng(); }

// The slot travels as a number inside the client pointer, put there when the field was built, so
// one callback serves Subcontours, Display Offset and Spacing.
void intrcntr_value_chngCB(Widget w, XtPointer slot, XtPointer) {
  quick_field_chng(PART_CONTOUR, (int)(long)slot, w);
}

void intrcntr_tggl_chngCB(Widget w, XtPointer slot, XtPointer) {
  quick_toggle_chng(PART_CONTOUR, (int)(long)slot, XmToggleButtonGetState(w) ? 1 : 0);
}

void intrcntr_rgbvalue_chngCB(Widget, XtPointer, XtPointer) { intrcntr_rgbvalue_apply(); }

// The chooser works on the three text fields and applies through intrcntr_rgbselect_apply, so a
// mixed colour takes the same path as a typed one.
void intrcntr_rgb_selectCB(Widget, XtPointer, XtPointer) {
  const Widget fields[3] = {Featintr_cntrlabelred_text, Featintr_cntrlabelgrn_text,
                           Featintr_cntrlabelblu_text};
  colorselect_from_fields(Form, fields, intrcntr_rgbselect_apply, 0, 0);
}

// Refills before managing, so the dialog opens with the values of the present selection and not
// those of its last showing. The null argument makes the fill function look the selection up.
void intrcntr_labelsettingsCB(Widget, XtPointer, XtPointer) {
  intrcntr_init_labelsect(nullptr);
  if (Featintr_cntrlabelset_dialog) XtManageChild(Featintr_cntrlabelset_dialog);
}

// Unmanaging hides the dialog but keeps its widgets, which are built just once.
void intrcntr_labelattr_closeCB(Widget, XtPointer, XtPointer) {
  if (Featintr_cntrlabelset_dialog) XtUnmanageChild(Featintr_cntrlabelset_dialog);
}
