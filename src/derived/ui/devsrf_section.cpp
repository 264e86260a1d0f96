// The developed-surface section of the part detail editor (see devsrf_section.h).
#include "derived/ui/devsrf_section.h"

#include <Xm/ArrowB.h>
#include <Xm/Frame.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Scale.h>
#include <Xm/TextF.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "derived/devsrf_cmds.h"
#include "derived/devsurf.h"
#include "derived/ui/section_widgets.h"
#include "model/part_table.h"
#include "parts/part_apply.h"
#include "ui/number_field.h"
#include "ui/value_slider.h"
#include "ui/widget_helpers.h"

// Builds the developed-surface controls of the part detail editor and keeps them in step with the
// editor's values. Callbacks send projection, scale and vector edits to devsrf_createattr_apply,
// and seam actions to their own command functions. In the other direction, the functions stored in
// Devsrf_section_calls write values and change marks into the widgets. Both use the widget
// variables that devsrf_gen_createsect fills, so it installs the hooks after building. Outside
// immediate mode an edited control is marked as changed before its value is applied.
Widget Devsrf_create_mainform = nullptr;
Widget Devsrf_projtyp_frame = nullptr;
Widget Devsrf_projtyp_optmen = nullptr;
Widget Devsrf_sclfctu_text = nullptr;
Widget Devsrf_sclfctv_text = nullptr;
// The three vector arrays hold their fields in X, Y, Z order, matching the three consecutive
// attribute slots of each vector.
Widget Devsrf_orig_text[3] = {};
Widget Devsrf_axisvct_text[3] = {};
Widget Devsrf_seamvct_text[3] = {};

namespace {

Widget Seam_scale = nullptr;
// The menu's entries in their order, with the projection each stands for.
const struct {
  const char *label;
  int value;
} Projections[] = {{"(m,r)", 4}, {"(m,theta)", 2}, {"(r,z)", 0}, {"(theta,r)", 5}, {"(theta,z)", 1}};
// Runs parallel to Projections: show_settings finds index k in that table and selects the button
// stored here at the same index.
Widget Projection_entry[5] = {};

// The hook may be unset; the editor then counts as not immediate, and edits are marked.
bool immediate() {
  return Part_apply_windep.editor_immediate && Part_apply_windep.editor_immediate();
}

// Accepts a null widget, so marks may be set or cleared before the section is built.
void mark(Widget w, int on) {
  if (w) XtarvIndicateChange(w, on, 1);
}

// Shows five significant digits: 0.0123456 becomes 1.2346e-02. Because vectorCB reads a whole row
// back, components the user did not touch are sent with this rounding.
void set(Widget w, float v) {
  char buf[32];
  snprintf(buf, sizeof buf, "%.4e", v);
  XmTextFieldSetString(w, buf);
}

// A slot other than origin or axis yields the seam fields, so callers must pass one of the three
// vector slots. marks tests for that first, and vectorCB is attached with those slots alone.
Widget *row_of(int slot) {
  return slot == DEV_SLOT_ORIGIN ? Devsrf_orig_text : slot == DEV_SLOT_AXIS ? Devsrf_axisvct_text
                                                                            : Devsrf_seamvct_text;
}

// ---- hooks ----

void show_vectors(const float o[3], const float a[3], const float s[3]) {
  for (int k = 0; k < 3; k++) {
    set(Devsrf_orig_text[k], o[k]);
    set(Devsrf_axisvct_text[k], a[k]);
    set(Devsrf_seamvct_text[k], s[k]);
  }
}

// Leaves the origin and axis fields alone, so text being typed there survives a change of the
// seam.
void show_seam(const float s[3]) {
  for (int k = 0; k < 3; k++) set(Devsrf_seamvct_text[k], s[k]);
}

void show_settings(const float *attr) {
  // XmNmenuHistory takes the button widget, not an index. Projection 2 matches row 1, so the
  // "(m,theta)" button is selected; a value without a row leaves the menu unchanged.
  for (int k = 0; k < 5; k++)
    if (Projections[k].value == our_rint(attr[DEV_SLOT_PROJECTION]))
      XtVaSetValues(Devsrf_projtyp_optmen, XmNmenuHistory, Projection_entry[k], nullptr);
  set(Devsrf_sclfctu_text, attr[DEV_SLOT_SCALE_U]);
  set(Devsrf_sclfctv_text, attr[DEV_SLOT_SCALE_V]);
}

// A vector is one setting, so its three fields are marked or cleared together. In the other branch
// a slot that is neither the projection nor the u scale is taken as the v scale.
void marks(int slot, int on) {
  if (slot == DEV_SLOT_ORIGIN || slot == DEV_SLOT_AXIS || slot == DEV_SLOT_SEAM) {
    for (int k = 0; k < 3; k++) mark(row_of(slot)[k], on);
  } else {
    mark(slot == DEV_SLOT_PROJECTION ? Devsrf_projtyp_frame
         : slot == DEV_SLOT_SCALE_U  ? Devsrf_sclfctu_text
                                     : Devsrf_sclfctv_text,
         on);
  }
}
void mark_changed(int slot) { marks(slot, 1); }
void unmark(int slot) { marks(slot, 0); }

// The next drag is then measured from 0 again. releaseCB does not reset the slider itself, unlike
// the quick panel's release callback.
void slider_reset() {
  if (Seam_scale) XmScaleSetValue(Seam_scale, 0);
}

// ---- callbacks ----

void projectionCB(Widget, XtPointer client, XtPointer) {
  if (!immediate()) mark(Devsrf_projtyp_frame, 1);
  float v = (float)(long)client;
  devsrf_createattr_apply(DEV_SLOT_PROJECTION, &v);
}

// The mark is set before the text is read, so outside immediate mode text that is not a number
// stays marked but is not applied.
void scaleCB(Widget w, XtPointer client, XtPointer) {
  if (!immediate()) mark(w, 1);
  float v = 0.0f;
  if (number_field_float(w, nullptr, &v)) devsrf_createattr_apply((int)(long)client, &v);
}

// Pressing Enter in one field applies its whole row. After an edit of Y, X and Z are read and sent
// too, and one unreadable field holds back all three.
void vectorCB(Widget w, XtPointer client, XtPointer) {
  const int slot = (int)(long)client;
  if (!immediate())
    for (int k = 0; k < 3; k++) mark(row_of(slot)[k], 1);
  (void)w;
  float v[3];
  Field_reader f;
  for (int k = 0; k < 3; k++) v[k] = f.read(row_of(slot)[k]);
  if (f.ok()) devsrf_createattr_apply(slot, v);
}

// The client data is the mode: 0 and 1 from the minus and plus arrows, 2 from the Show Cutting
// Seam button.
void seamCB(Widget, XtPointer client, XtPointer) { devsrf_seamincvalue_chng((int)(long)client); }
void defaultsCB(Widget, XtPointer, XtPointer) { devsrf_get_defaults(); }

// Takes the slider position from Motif's call data, so the widget need not be asked for it.
void dragCB(Widget, XtPointer, XtPointer call) {
  devsrf_slider_movmnt((float)static_cast<XmScaleCallbackStruct *>(call)->value);
}
// Reports the end of the drag without passing an angle.
void releaseCB(Widget, XtPointer, XtPointer) { devsrf_slider_chng(); }

// The callback hangs on activation, which is Enter in the field; moving the focus away does not
// apply the text.
Widget field(Widget parent, const char *name, XtCallbackProc cb, long client) {
  Widget t = XtVaCreateManagedWidget(name, xmTextFieldWidgetClass, parent, XmNcolumns, 10, nullptr);
  XtAddCallback(t, XmNactivateCallback, cb, (XtPointer)client);
  return t;
}

}  // namespace

// Returns the form unmanaged, leaving it to the caller to show it.
Widget devsrf_gen_createsect(Widget parent) {
  Widget form = XtVaCreateWidget("DevsDetEdMainForm", xmRowColumnWidgetClass, parent,
                                 XmNorientation, XmVERTICAL, nullptr);
  Devsrf_create_mainform = form;
  Devsrf_projtyp_frame = XtVaCreateManagedWidget("DevsDetEdProjtypeFrame", xmFrameWidgetClass, form, nullptr);
  // The pulldown and its entries are made before the option menu, which needs the finished
  // pulldown as an argument.
  Widget pulldown = XmCreatePulldownMenu(Devsrf_projtyp_frame, const_cast<char *>("DevsDetEdProjtypePulldown"), nullptr, 0);
  for (int k = 0; k < 5; k++) {
    // The projection value becomes the button's client data, which projectionCB applies, and the
    // button is kept for selecting it later.
    Projection_entry[k] = section_button(pulldown, Projections[k].label, Projections[k].label, projectionCB,
                                 Projections[k].value);
  }
  Devsrf_projtyp_optmen = section_option_menu(Devsrf_projtyp_frame, "DevsDetEdProjtype",
                                              "Projection", pulldown, nullptr);
  section_label(form, "DevsDetEdSclFctLabelG", "Scale Factors (u,v)");
  Widget uv = XtVaCreateManagedWidget("DevsDetEdSclFctRowColumn", xmRowColumnWidgetClass, form,
                                      XmNorientation, XmHORIZONTAL, nullptr);
  section_label(uv, "VaroDetEdCrSclFctULabel", "u");
  Devsrf_sclfctu_text = field(uv, "VaroDetEdCrSclFctU", scaleCB, DEV_SLOT_SCALE_U);
  section_label(uv, "VaroDetEdCrSclFctVLabel", "v");
  Devsrf_sclfctv_text = field(uv, "VaroDetEdCrSclFctV", scaleCB, DEV_SLOT_SCALE_V);

  Widget frame = XtVaCreateManagedWidget("DevsDetEdAxis", xmFrameWidgetClass, form, nullptr);
  XmString st = XmStringCreateLocalized(const_cast<char *>("Seam Orientation"));
  XtVaCreateManagedWidget("DevsDetEdAxisTitle", xmLabelWidgetClass, frame, XmNlabelString, st,
                          XmNchildType, XmFRAME_TITLE_CHILD, nullptr);
  // The title label has made its own copy of the string by now.
  XmStringFree(st);
  Widget seam = XtVaCreateManagedWidget("DevsDetEdAxisRowColumn", xmRowColumnWidgetClass, frame,
                                        XmNorientation, XmVERTICAL, nullptr);
  section_button(seam, "DevsDetEdShowSeam", "Show Cutting Seam", seamCB, 2);
  Widget arrows = XtVaCreateManagedWidget("DevsDetEdseamRowColumn", xmRowColumnWidgetClass, seam,
                                          XmNorientation, XmHORIZONTAL, nullptr);
  section_label(arrows, "DevsDetEdseamminLbl", "-");
  Widget minus = XtVaCreateManagedWidget("DevsDetEdseamminAro", xmArrowButtonWidgetClass, arrows,
                                         XmNarrowDirection, XmARROW_LEFT, nullptr);
  XtAddCallback(minus, XmNactivateCallback, seamCB, (XtPointer)0L);
  // The slider stands for a turn of up to 90 either way from the present seam, so it starts at 0
  // and not at an angle read from the part.
  Seam_scale = XtVaCreateManagedWidget("DevsDetEdseamscl", xmScaleWidgetClass, arrows, XmNorientation,
                                       XmHORIZONTAL, XmNminimum, -90, XmNmaximum, 90, XmNvalue, 0, nullptr);
  value_slider_callbacks(Seam_scale, dragCB, releaseCB);
  Widget plus = XtVaCreateManagedWidget("DevsDetEdseamplusAro", xmArrowButtonWidgetClass, arrows,
                                        XmNarrowDirection, XmARROW_RIGHT, nullptr);
  XtAddCallback(plus, XmNactivateCallback, seamCB, (XtPointer)1L);
  section_label(arrows, "DevsDetEdseamplusLbl", "+");
  section_label(seam, "DevsDetEdsvectLabelG", "Vector _|_ To Axis Pointing To Seam");
  Widget sv = XtVaCreateManagedWidget("DevsDetEd2RowColumn", xmRowColumnWidgetClass, seam,
                                      XmNorientation, XmHORIZONTAL, nullptr);
  static const char *const Seam[3] = {"Seam X", "Seam Y", "Seam Z"};
  for (int k = 0; k < 3; k++) {
    // The three fields get the same slot on purpose: vectorCB uses it to find the row, not the
    // single component.
    Devsrf_seamvct_text[k] = field(sv, "DevsDetEdseamvTextF", vectorCB, DEV_SLOT_SEAM);
    // These fields share one widget name and have no X, Y or Z label beside them, so they are
    // given distinct names here.
    number_field_name(Devsrf_seamvct_text[k], Seam[k]);
  }
  section_button(seam, "DevsDetEdDefaults", "Align With Parent Origin/Axis", defaultsCB, 0);
  Widget heads = XtVaCreateManagedWidget("DevsDetEdHeadRowColumn", xmRowColumnWidgetClass, seam,
                                         XmNorientation, XmHORIZONTAL, nullptr);
  section_label(heads, "DevsDetEdorigLabelG", "Orig");
  section_label(heads, "DevsDetEdvectLabelG", "Axis");
  // In a horizontal RowColumn with column packing, XmNnumColumns counts rows. The nine children
  // made below thus fall into three rows of axis label, origin and axis field.
  Widget grid = XtVaCreateManagedWidget("DevsDetEd1RowColumn", xmRowColumnWidgetClass, seam,
                                        XmNorientation, XmHORIZONTAL, XmNnumColumns, 3,
                                        XmNpacking, XmPACK_COLUMN, nullptr);
  static const char *const Axes[3] = {"   X", "   Y", "   Z"};
  for (int k = 0; k < 3; k++) {
    section_label(grid, "DevsDetEdorgLabelG", Axes[k]);
    Devsrf_orig_text[k] = field(grid, "DevsDetEdorgTextF", vectorCB, DEV_SLOT_ORIGIN);
    Devsrf_axisvct_text[k] = field(grid, "DevsDetEddvctTextF", vectorCB, DEV_SLOT_AXIS);
    // Named by their column heads and the row's axis.
    number_field_name(Devsrf_orig_text[k], (std::string("Orig ") + "XYZ"[k]).c_str());
    number_field_name(Devsrf_axisvct_text[k], (std::string("Axis ") + "XYZ"[k]).c_str());
  }
  // Installed after the fields exist, because show_vectors, show_seam and show_settings write to
  // them without testing for null.
  Devsrf_section_calls.show_vectors = show_vectors;
  Devsrf_section_calls.show_seam = show_seam;
  Devsrf_section_calls.show_settings = show_settings;
  Devsrf_section_calls.mark_changed = mark_changed;
  Devsrf_section_calls.unmark = unmark;
  Devsrf_section_calls.slider_reset = slider_reset;
  show_settings(Part_wrking_attr);
  // Each argument points at the first of three consecutive slots, which show_vectors reads as X, Y
  // and Z.
  show_vectors(&Part_wrking_attr[DEV_SLOT_ORIGIN], &Part_wrking_attr[DEV_SLOT_AXIS],
               &Part_wrking_attr[DEV_SLOT_SEAM]);
  return form;
}
