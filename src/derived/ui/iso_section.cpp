// The isosurface section of the part detail editor (see iso_section.h).
#include "derived/ui/iso_section.h"

#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/Label.h>
#include <Xm/RowColumn.h>
#include <Xm/Scale.h>
#include <Xm/TextF.h>

#include <cstdlib>
#include <string>

#include "derived/iso_interactive.h"
#include "derived/iso_section.h"
#include "model/part_table.h"
#include "derived/ui/section_widgets.h"
#include "parts/part_apply.h"
#include "ui/interf_init.h"
#include "ui/menus.h"
#include "ui/number_field.h"
#include "ui/value_slider.h"
#include "ui/widget_helpers.h"

// Ties the part editor's isosurface and isovolume controls to the logic. Callbacks of the creation
// fields and menus read the input and pass it on with a number that tells which attribute changed.
// The interactive controls share Iso_interactive_controls[1] with the logic: texts are stored
// there before a call, and interactive_show copies the record back into the widgets.
// iso_gen_createsect must run before the hooks are used, since several of them touch the widgets
// without a null test.
Widget Iso_create_mainform = nullptr;
Widget Iso_type_frame = nullptr, Iso_type_optmen = nullptr;
Widget Iso_constraint_frame = nullptr, Iso_constraint_optmen = nullptr;
Widget Iso_value_text = nullptr, Iso_constraintmin_text = nullptr, Iso_constraintmax_text = nullptr,
       Iso_animdelta_text = nullptr;
Widget Iso_value_lbl = nullptr, Iso_constraintmin_lbl = nullptr, Iso_constraintmax_lbl = nullptr;
Widget Iso_interact_optmen = nullptr, Iso_interactdelta_text = nullptr, Iso_interact_scale = nullptr;
Widget Iso_interactmin_text = nullptr, Iso_interactmax_text = nullptr;
Widget Iso_interactdelta_lbl = nullptr, Iso_interactmin_lbl = nullptr, Iso_interactmax_lbl = nullptr;

// The value becomes the row's client data and serves both ways: the callback receives it when the
// row is picked, and set_menu_value searches for it to show a state.
#define ROW(label, mnemonic, cb, value) {label, mnemonic, cb, (XtPointer)(long)(value), XtarvPUSHBUTTON, 0, nullptr}
Menu_item_rec Iso_type_menu[2] = {ROW("Isosurface", 's', iso_type_chngCB, 0),
                                  ROW("Isovolume", 'v', iso_type_chngCB, 1)};
// The values do not follow the row order, so a value must not be used as a row index.
Menu_item_rec Iso_constraint_menu[3] = {ROW("Low", 'L', iso_constraint_chngCB, 13),
                                        ROW("Band", 'B', iso_constraint_chngCB, 14),
                                        ROW("High", 'H', iso_constraint_chngCB, 12)};
Menu_item_rec Iso_interact_menu[4] = {
    ROW("Off", 'O', iso_interactive_chngCB, 0), ROW("Manual", 'M', iso_interactive_chngCB, 1),
    ROW("Auto", 'A', iso_interactive_chngCB, 2), ROW("Auto Cycle", 'C', iso_interactive_chngCB, 3)};
#undef ROW

namespace {

int Dragged = 0;  // 1 from a drag movement of the slider to its value change

// The two menus are represented by the frames around them, which is what mark needs. The other
// four controls are text fields.
Widget text_of(int control) {
  switch (control) {
    case ISOW_VALUE: return Iso_value_text;
    case ISOW_DELTA: return Iso_animdelta_text;
    case ISOW_MIN: return Iso_constraintmin_text;
    case ISOW_MAX: return Iso_constraintmax_text;
    case ISOW_TYPE: return Iso_type_frame;
    case ISOW_CONSTRAINT: return Iso_constraint_frame;
    default: return nullptr;
  }
}


// Looks up the row by its client data. In the constraint menu, 14 matches row 1 and shows Band. A
// value that no row carries leaves the menu unchanged.
void set_menu_value(Widget om, Menu_item_rec *rows, int n, int value) {
  for (int r = 0; r < n; r++)
    if ((long)rows[r].client_data == value) XtarvOptionMenuSetState(om, rows, r, 0);
}

// ---- hooks ----

void set_text(int control, const char *text) {
  // Only for the four text controls: for the type and constraint menus text_of returns a frame,
  // which XmTextFieldSetString cannot take.
  if (Widget w = text_of(control)) XmTextFieldSetString(w, const_cast<char *>(text));
}

void set_menu(int control, int value) {
  if (control == ISOW_TYPE) set_menu_value(Iso_type_optmen, Iso_type_menu, 2, value);
  if (control == ISOW_CONSTRAINT) set_menu_value(Iso_constraint_optmen, Iso_constraint_menu, 3, value);
}

void mark(int control, int on) {
  // The last argument is 0 for the two menu frames and 1 for text fields.
  if (Widget w = text_of(control))
    XtarvIndicateChange(w, on, control == ISOW_TYPE || control == ISOW_CONSTRAINT ? 0 : 1);
}

void show_if(Widget w, bool on) {
  if (!w) return;
  if (on) XtManageChild(w);
  else XtUnmanageChild(w);
}

// An isosurface shows the single value, an isovolume the constraint menu with Min and Max. The
// parent of each text field is hidden rather than the field alone, so whatever shares that parent
// goes with it and leaves no gap.
void layout(int isovolume) {
  show_if(XtParent(Iso_value_text), !isovolume);
  show_if(Iso_constraint_frame, isovolume != 0);
  show_if(XtParent(Iso_constraintmin_text), isovolume != 0);
  show_if(XtParent(Iso_constraintmax_text), isovolume != 0);
}

// Each label follows its field, so a bound that cannot be edited is greyed as a whole. This
// changes sensitivity only; whether the bounds are visible at all is decided by layout.
void bounds_sensitive(int min, int max) {
  XtSetSensitive(Iso_constraintmin_text, min ? True : False);
  XtSetSensitive(Iso_constraintmin_lbl, min ? True : False);
  XtSetSensitive(Iso_constraintmax_text, max ? True : False);
  XtSetSensitive(Iso_constraintmax_lbl, max ? True : False);
}

// The editor's interactive controls follow Iso_interactive_controls[1].
void (*Previous_show)(int) = nullptr;
// Target 1 is this section. Other targets go to the hook saved when the section was built, which
// is the quick panel's function if that panel was built earlier.
void interactive_show(int target) {
  if (target != 1) {
    if (Previous_show) Previous_show(target);
    return;
  }
  // The interactive menu is the only widget tested, because the others used below are created in
  // the same build.
  if (!Iso_interact_optmen) return;
  const Iso_interactive_controls_rec &c = Iso_interactive_controls[1];
  // Modes 0 to 3 equal the row numbers of this menu, so the mode serves directly as the index and
  // no search is needed.
  if (c.mode >= 0 && c.mode < 4) XtarvOptionMenuSetState(Iso_interact_optmen, Iso_interact_menu, c.mode, 0);
  XtSetSensitive(Iso_interact_optmen, c.menu_sensitive ? True : False);
  for (Widget w : {Iso_interactmin_text, Iso_interactmin_lbl, Iso_interactmax_text, Iso_interactmax_lbl})
    XtSetSensitive(w, c.range_sensitive ? True : False);
  XtSetSensitive(Iso_interact_scale, c.slider_sensitive ? True : False);
  XtSetSensitive(Iso_interactdelta_text, c.delta_sensitive ? True : False);
  XtSetSensitive(Iso_interactdelta_lbl, c.delta_sensitive ? True : False);
  // Keeps the position within the scale's own limits, so 140 is shown as 100.
  XmScaleSetValue(Iso_interact_scale, c.slider < -100 ? -100 : c.slider > 100 ? 100 : c.slider);
  XmTextFieldSetString(Iso_interactmin_text, const_cast<char *>(c.min.c_str()));
  XmTextFieldSetString(Iso_interactmax_text, const_cast<char *>(c.max.c_str()));
  XmTextFieldSetString(Iso_interactdelta_text, const_cast<char *>(c.delta.c_str()));
  // The value an interactive change has moved the part to.
  if (!c.value.empty()) XmTextFieldSetString(Iso_value_text, const_cast<char *>(c.value.c_str()));
}

// Being managed is not enough: the editor's current type must also be isosurface or isovolume. The
// null test comes first because XtIsManaged needs a real widget.
int editor_shows_iso() {
  return Iso_create_mainform && XtIsManaged(Iso_create_mainform) &&
                 (Part_dlog_current == PART_ISOSURFACE || Part_dlog_current == PART_ISOVOLUME)
             ? 1
             : 0;
}

// Refreshes the part interface after a change of mode, range or delta. The slider callbacks do not
// call it. The hook may be unset, in which case nothing happens.
void indicators() {
  if (Part_apply_windep.partinterf_refresh) Part_apply_windep.partinterf_refresh(PART_ISOSURFACE, 0, 0);
}


// Creates a labelled field that calls cb with client when Enter is pressed. The label is handed
// back only on request, for fields whose label must be greyed with them.
Widget input(Widget parent, const char *name, const char *text, XtCallbackProc cb, long client,
             Widget *label_out = nullptr) {
  Widget l = nullptr, f = nullptr;
  XtarvCreateInputForm(parent, name, text, 11, 11, 0, 2, &l, &f, 1, 0, nullptr, 0);
  XtAddCallback(f, XmNactivateCallback, cb, (XtPointer)client);
  if (label_out) *label_out = l;
  return f;
}

}  // namespace

// ---- callbacks ----

void iso_text_chngCB(Widget w, XtPointer client, XtPointer) {
  float v = 0.0f;
  // The client number tells the logic which attribute to set: 52 from the Value field, 53 from
  // Animation Delta. Text that does not give a number is not passed on.
  if (number_field_float(w, nullptr, &v)) iso_text_chng((int)(long)client, v);
}
// Both bounds are read whichever field was activated, and they are passed on together. If either
// one is not a number, neither is applied.
void iso_constrainttext_chngCB(Widget, XtPointer, XtPointer) {
  float mn = 0.0f, mx = 0.0f;
  if (number_field_float(Iso_constraintmin_text, nullptr, &mn) &&
      number_field_float(Iso_constraintmax_text, nullptr, &mx))
    iso_constrainttext_chng(mn, mx);
}
// The first argument tells iso_menu_chng which menu was used, 55 for the type and 58 for the
// constraint below. The second is the value of the picked row, here 0 for Isosurface or 1 for
// Isovolume.
void iso_type_chngCB(Widget, XtPointer client, XtPointer) { iso_menu_chng(55, (int)(long)client); }
void iso_constraint_chngCB(Widget, XtPointer client, XtPointer) { iso_menu_chng(58, (int)(long)client); }
void iso_interactive_chngCB(Widget, XtPointer client, XtPointer) {
  // The leading 1 selects the editor's record, the same index interactive_show reads. The working
  // part list is passed along, so the change concerns the parts being edited.
  iso_interactive_chng(1, (int)(long)client, Part_wrking_extnumber, Part_wrking_cnt, 2);
  indicators();
}
void iso_interslider_movmntCB(Widget w, XtPointer, XtPointer) {
  int v = 0;
  XmScaleGetValue(w, &v);
  // Tells iso_interslider_chngCB that the logic already knows the slider position.
  Dragged = 1;
  iso_interslider_movmnt(1, v, Part_wrking_extnumber, Part_wrking_cnt);
}
// Ends a slider change. iso_interslider_changed receives no position, so a movement must have been
// reported before it. After a drag that has happened; otherwise the movement callback is run here
// first.
void iso_interslider_chngCB(Widget w, XtPointer, XtPointer call) {
  // A click in the trough moves the value like a drag and its release.
  if (!Dragged) iso_interslider_movmntCB(w, nullptr, call);
  iso_interslider_changed(1, Part_wrking_extnumber, Part_wrking_cnt, 2);
  // Reset so that the next change without a drag reports its own movement again.
  Dragged = 0;
}
void iso_intersliderrange_chngCB(Widget, XtPointer, XtPointer) {
  // Checking both fields first keeps the stored range whole: either both bounds are replaced or
  // neither is.
  if (!number_field_check(Iso_interactmin_text, float_range(), true) ||
      !number_field_check(Iso_interactmax_text, float_range(), true))
    return;
  Iso_interactive_controls_rec &c = Iso_interactive_controls[1];
  // Motif returns allocated copies that the caller must release with XtFree. The assignments to
  // the record copy the characters, so the buffers can go right afterwards.
  char *mn = XmTextFieldGetString(Iso_interactmin_text), *mx = XmTextFieldGetString(Iso_interactmax_text);
  c.min = mn ? mn : "";
  c.max = mx ? mx : "";
  XtFree(mn);
  XtFree(mx);
  // Must follow the assignments above, since the new bounds are not among the arguments and travel
  // only in the record.
  iso_intersliderrange_chng(1, Part_wrking_extnumber, Part_wrking_cnt, 2);
  indicators();
}
void iso_interautodelta_chngCB(Widget, XtPointer, XtPointer) {
  if (!number_field_check(Iso_interactdelta_text, float_range(), true)) return;
  char *d = XmTextFieldGetString(Iso_interactdelta_text);
  // Stored before iso_interautodelta_chng is called, for that call does not carry the text itself.
  Iso_interactive_controls[1].delta = d ? d : "";
  XtFree(d);
  iso_interautodelta_chng(1, Part_wrking_extnumber, Part_wrking_cnt, 2);
  indicators();
}

// ---- building ----

Widget iso_gen_createsect(Widget parent) {
  // Created unmanaged, so the section stays hidden until someone manages it. editor_shows_iso
  // relies on this to tell whether it is on display.
  Widget form = XtVaCreateWidget("IsoDetEdCrForm", xmRowColumnWidgetClass, parent, XmNorientation,
                                 XmVERTICAL, nullptr);
  Iso_create_mainform = form;
  // The menu is placed inside a frame so that mark has a widget to highlight and layout can hide
  // the constraint menu as one piece.
  Iso_type_frame = section_mark_frame(form, "IsoDetEdCrTypeTypeFrame");
  Iso_type_optmen = XtarvCreateOptionMenu(Iso_type_frame, "IsoDetEdCrTypeOption", "Type", nullptr, 0,
                                          Iso_type_menu, 2, 0);
  Iso_constraint_frame = section_mark_frame(form, "IsoDetEdCrCnstFrame");
  Iso_constraint_optmen = XtarvCreateOptionMenu(Iso_constraint_frame, "IsoDetEdCrCnstOption",
                                                "Constraint", nullptr, 0, Iso_constraint_menu, 3, 0);
  Iso_value_text = input(form, "IsoDetEdCrValText", "Value", iso_text_chngCB, 52, &Iso_value_lbl);
  Iso_constraintmin_text = input(form, "IsoDetEdCrMinText", "Min", iso_constrainttext_chngCB, 56,
                                 &Iso_constraintmin_lbl);
  Iso_constraintmax_text = input(form, "IsoDetEdCrMaxText", "Max", iso_constrainttext_chngCB, 57,
                                 &Iso_constraintmax_lbl);
  Iso_animdelta_text = input(form, "IsoDetEdCrAnimDeltaText", "Animation Delta", iso_text_chngCB, 53);

  XmString s = XmStringCreateLocalized(const_cast<char *>("Interactive By Value"));
  Widget title = XtVaCreateManagedWidget("IsoDetEdCrIntSectLabel", xmLabelWidgetClass, form,
                                         XmNlabelString, s, XmNforeground, Section_color.pixel, nullptr);
  // The label keeps its own copy of the compound string, so this one can be freed once the widget
  // exists.
  XmStringFree(s);
  (void)title;
  Widget frame = XtVaCreateManagedWidget("IsoDetEdCrIntSectFrame", xmFrameWidgetClass, form, nullptr);
  Widget inner = XtVaCreateManagedWidget("IsoDetEdCrIntSectForm", xmRowColumnWidgetClass, frame,
                                         XmNorientation, XmVERTICAL, nullptr);
  Widget top = XtVaCreateManagedWidget("IsoDetEdCrIntTopRowColumn", xmRowColumnWidgetClass, inner,
                                       XmNorientation, XmHORIZONTAL, nullptr);
  Iso_interact_optmen = XtarvCreateOptionMenu(top, "IsoDetEdCrIntTypeOption", "Type", nullptr, 0,
                                              Iso_interact_menu, 4, 0);
  Iso_interactdelta_text = input(top, "IsoDetEdCrIntAutoText", "Auto \nDelta",
                                 iso_interautodelta_chngCB, 0, &Iso_interactdelta_lbl);
  // No number is displayed beside this slider, only a position from -100 to 100. The actual value
  // appears in the Value field when interactive_show writes it there.
  Iso_interact_scale = XtVaCreateManagedWidget("IsoDetEdCrIntScale", xmScaleWidgetClass, inner,
                                               XmNorientation, XmHORIZONTAL, XmNminimum, -100,
                                               XmNmaximum, 100, XmNvalue, 0, XmNshowValue, False,
                                               nullptr);
  value_slider_callbacks(Iso_interact_scale, iso_interslider_movmntCB, iso_interslider_chngCB);
  Widget range = XtVaCreateManagedWidget("IsoDetEdCrIntRngRowColumn", xmRowColumnWidgetClass, inner,
                                         XmNorientation, XmHORIZONTAL, nullptr);
  Iso_interactmin_lbl = XtarvCreateLabel(range, "IsoDetEdCrIntRngMinLabel", "Range\n  Min");
  // One argument list serves both range fields, which keeps them alike: 11 columns wide, with
  // typed text limited to 11 characters.
  Widget_args a;
  a.set(XmNcolumns, 11).set(XmNmaxLength, 11).set(XmNcursorPositionVisible, False).font();
  Iso_interactmin_text = XtCreateManagedWidget("IsoDetEdCrIntRngMinText", xmTextFieldWidgetClass,
                                               range, a.list(), a.count());
  Iso_interactmax_lbl = XtarvCreateLabel(range, "IsoDetEdCrIntMaxLabel", " \nMax");
  Iso_interactmax_text = XtCreateManagedWidget("IsoDetEdCrIntMaxText", xmTextFieldWidgetClass,
                                               range, a.list(), a.count());
  // These two fields are not made by input, so their activate callback has to be added here. Both
  // use the same one, because it reads the whole range.
  for (Widget t : {Iso_interactmin_text, Iso_interactmax_text}) {
    XtAddCallback(t, XmNfocusCallback, XtarvTextFocus, nullptr);
    XtAddCallback(t, XmNlosingFocusCallback, XtarvTextUnfocus, nullptr);
    XtAddCallback(t, XmNactivateCallback, iso_intersliderrange_chngCB, nullptr);
  }

  // The hooks are set only now that all the widgets exist, because layout and bounds_sensitive use
  // theirs unchecked.
  Iso_section_calls.set_text = set_text;
  Iso_section_calls.set_menu = set_menu;
  Iso_section_calls.mark = mark;
  Iso_section_calls.layout = layout;
  Iso_section_calls.bounds_sensitive = bounds_sensitive;
  // The saved hook is replaced only by a foreign one. If this function were stored as its own
  // predecessor, a call for target 0 would recurse endlessly.
  if (Iso_interactive_calls.show != interactive_show) Previous_show = Iso_interactive_calls.show;
  Iso_interactive_calls.show = interactive_show;
  // An answer supplied by other code is left in place.
  if (!Iso_interactive_calls.editor_shows_iso) Iso_interactive_calls.editor_shows_iso = editor_shows_iso;
  Iso_interactive_controls[1].built = 1;
  return form;
}
