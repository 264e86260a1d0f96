// The contour section of the part detail editor (see contour_section.h).
#include "derived/ui/contour_section.h"

#include <Xm/Form.h>
#include <Xm/RowColumn.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <cstdio>

#include "derived/contour.h"
#include "derived/contour_cmds.h"
#include "derived/ui/section_widgets.h"
#include "model/part_table.h"
#include "parts/part_apply.h"
#include "ui/color_chooser.h"
#include "ui/menus.h"
#include "ui/widget_helpers.h"

// Builds the contour controls of the part detail editor and connects them with the editor in both
// directions. A user's change runs through a callback to contour_createattr_apply with a slot and
// its value or values. The other way, show, unmark and sensitive are stored in
// Contour_section_calls, through which the widgets can be refreshed from outside. Both directions
// share the widget variables, which contour_gen_createsect sets before it installs those hooks.
Widget Contour_create_mainform = nullptr;
Widget Contour_vctcmp_frame = nullptr, Contour_vctcmp_optmen = nullptr;
Widget Contour_subcntr_text = nullptr, Contour_dispoff_text = nullptr;
Widget Contour_labelvis_tggl = nullptr, Contour_labelspace_text = nullptr;
Widget Contour_labelred_text = nullptr, Contour_labelgrn_text = nullptr,
       Contour_labelblu_text = nullptr;

// The component number is kept in the entry's client data, from which contour_vctcmp_chngCB turns
// it back into a float.
#define ROW(label, mnemonic, value) \
  {label, mnemonic, contour_vctcmp_chngCB, (XtPointer)(long)(value), XtarvPUSHBUTTON, 0, nullptr}
// An entry's position must equal its component number, because show uses the component directly as
// the index: component 2 selects row 2, "Y". Reordering the rows would break that.
Menu_item_rec Contour_vctcmp_menu[4] = {ROW("Magnitude", 'M', 0), ROW("X", 'X', 1), ROW("Y", 'Y', 2),
                                        ROW("Z", 'Z', 3)};
#undef ROW

namespace {

// Holds the addresses of the variables, not the widgets, since those are still null when this
// table is initialised. Dereferencing at use picks up the widgets built later.
Widget *rgb_fields[3] = {&Contour_labelred_text, &Contour_labelgrn_text, &Contour_labelblu_text};

// For the component the frame around the menu is returned, as the frame carries the change mark.
// The colour slots are handled in unmark and get null here.
Widget control_of(int slot) {
  switch (slot) {
    case CONTOUR_SLOT_COMPONENT: return Contour_vctcmp_frame;
    case CONTOUR_SLOT_SUBLEVELS: return Contour_subcntr_text;
    case CONTOUR_SLOT_OFFSET: return Contour_dispoff_text;
    case CONTOUR_SLOT_LABELS: return Contour_labelvis_tggl;
    case CONTOUR_SLOT_SPACING: return Contour_labelspace_text;
    default: return nullptr;
  }
}

// Testing the main form makes a call before the section is built harmless to the null text fields.
void show(const float *attr) {
  if (!Contour_create_mainform || !attr) return;
  const int component = our_rint(attr[CONTOUR_SLOT_COMPONENT]);
  // A component outside 0..3 has no entry in the menu, which then keeps its present choice.
  if (component >= 0 && component < 4)
    XtarvOptionMenuSetState(Contour_vctcmp_optmen, Contour_vctcmp_menu, component, 0);
  char buf[32];
  snprintf(buf, sizeof buf, "%d", our_rint(attr[CONTOUR_SLOT_SUBLEVELS]));
  XmTextFieldSetString(Contour_subcntr_text, buf);
  section_show_float(Contour_dispoff_text, attr[CONTOUR_SLOT_OFFSET]);
  // The toggle shows as on for exactly 1.0. The final False stops contour_tggl_chngCB from running
  // and applying the value again.
  XmToggleButtonSetState(Contour_labelvis_tggl, attr[CONTOUR_SLOT_LABELS] == 1.0f ? True : False,
                         False);
  section_show_float(Contour_labelspace_text, attr[CONTOUR_SLOT_SPACING]);
  for (int k = 0; k < 3; k++) {
    snprintf(buf, sizeof buf, "%4.2f", attr[CONTOUR_SLOT_LABEL_RGB + k]);
    XmTextFieldSetString(*rgb_fields[k], buf);
  }
}

// Slot 94, for example, clears the marks of red, green and blue together. A slot for which
// control_of has no widget is ignored.
void unmark(int slot) {
  // The three label colour fields are one setting.
  if (slot >= 93 && slot <= 95) {
    for (Widget *w : rgb_fields) XtarvIndicateChange(*w, 0, 1);
  } else if (Widget w = control_of(slot)) {
    XtarvIndicateChange(w, 0, slot == CONTOUR_SLOT_COMPONENT ? 0 : 1);
  }
}

// Reacts to CONTOUR_COMPONENT_MENU alone; other control numbers have no effect, nor does a call
// before the menu exists.
void sensitive(int control, int on) {
  if (control == CONTOUR_COMPONENT_MENU && Contour_vctcmp_optmen)
    XtSetSensitive(Contour_vctcmp_optmen, on ? True : False);
}

// The three label colour fields, marked outside immediate mode, with slot.
void rgb_apply(int slot) {
  Widget f[3] = {Contour_labelred_text, Contour_labelgrn_text, Contour_labelblu_text};
  float rgb[3];
  // If the fields do not give a colour, nothing is applied, so the three values are sent together
  // or not at all.
  if (!section_rgb_values(f, rgb, true)) return;
  contour_createattr_apply(slot, rgb);
}

}  // namespace

// The client data is the attribute slot, so one callback serves the three single-value fields.
// Nothing is applied when section_changed_value returns false.
void contour_text_chngCB(Widget w, XtPointer client, XtPointer) {
  float v = 0.0f;
  if (!section_changed_value(w, &v)) return;
  contour_createattr_apply((int)(long)client, &v);
}

// Shares the text callback, so section_changed_value has to take a value from a toggle as well as
// from a text field.
void contour_tggl_chngCB(Widget w, XtPointer client, XtPointer call) {
  contour_text_chngCB(w, client, call);
}

void contour_vctcmp_chngCB(Widget, XtPointer client, XtPointer) {
  section_mark_unless_immediate(Contour_vctcmp_frame, 0);
  float v = (float)(long)client;
  contour_createattr_apply(CONTOUR_SLOT_COMPONENT, &v);
}

void contour_rgbtext_chngCB(Widget, XtPointer client, XtPointer) { rgb_apply((int)(long)client); }

// The chooser passes no client data, so the base slot of the colour is given here.
void contour_rgbselect_apply() { rgb_apply(CONTOUR_SLOT_LABEL_RGB); }

void contour_rgb_selectCB(Widget, XtPointer, XtPointer) {
  Widget f[3] = {Contour_labelred_text, Contour_labelgrn_text, Contour_labelblu_text};
  float rgb[3];
  // The false argument reads the fields without marking them, since opening the chooser changes
  // nothing yet. Without a readable colour the chooser is not opened.
  if (!section_rgb_values(f, rgb, false)) return;
  // The format is the one show uses, so a mixed colour looks the same as a loaded one.
  gen_colorselect_dialog(Contour_create_mainform, f[0], f[1], f[2], "%4.2f", rgb[0], rgb[1], rgb[2],
                         contour_rgbselect_apply, 0, 0);
}

// Returns the form unmanaged. The main form variable is set early, and show tests just that one,
// so show must not run before the remaining widgets exist.
Widget contour_gen_createsect(Widget parent) {
  Widget form = XtVaCreateWidget("CntrDetEdCrForm", xmRowColumnWidgetClass, parent, XmNorientation,
                                 XmVERTICAL, nullptr);
  Contour_create_mainform = form;
  Contour_vctcmp_frame = section_mark_frame(form, "CntrDetEdVctCmpFrame");
  Contour_vctcmp_optmen = XtarvCreateOptionMenu(Contour_vctcmp_frame, "CntrDetEdCrVct",
                                                "Vector Component", nullptr, 0, Contour_vctcmp_menu,
                                                4, 0);
  Contour_subcntr_text = section_input_field(form, "CntrDetEdCr", "Subcontours", "Subcontours", 3,
                              contour_text_chngCB, CONTOUR_SLOT_SUBLEVELS);
  Contour_dispoff_text = section_input_field(form, "CntrDetEdCr", "DispOff", "Display Offset", 11,
                              contour_text_chngCB, CONTOUR_SLOT_OFFSET);
  Widget labels = section_titled_frame(form, "CntrDetEdCrCntrLabelsForm", "Labels");
  Contour_labelvis_tggl = section_toggle(labels, "CntrDetEdCrCntrLabelVisToggle", "Visible",
                                         contour_tggl_chngCB, CONTOUR_SLOT_LABELS);
  Contour_labelspace_text = section_input_field(labels, "CntrDetEdCr", "Spacing", "Spacing", 11,
                                 contour_text_chngCB, CONTOUR_SLOT_SPACING);
  static const char *const Rgb_prefixes[3] = {"CntrDetEdCrCntr", "Contour", "Contour"};
  Widget rgb[3];
  section_rgb_row(labels, "CntrDetEdCrCntrColorRowColumn", nullptr, nullptr,
                  "CntrDetEdCrCntrMixButton", contour_rgb_selectCB, 0, Rgb_prefixes,
                  contour_rgbtext_chngCB, CONTOUR_SLOT_LABEL_RGB, rgb);
  // rgb_fields points at these three variables, so they must be set before show runs below.
  Contour_labelred_text = rgb[0], Contour_labelgrn_text = rgb[1], Contour_labelblu_text = rgb[2];
  Contour_section_calls.show = show;
  Contour_section_calls.unmark = unmark;
  Contour_section_calls.sensitive = sensitive;
  show(Part_wrking_attr);
  return form;
}
