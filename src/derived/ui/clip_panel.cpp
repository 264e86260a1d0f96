// Clip quick-interaction panel (see clip_panel.h).  The fields are also
// kept by the logic's group and index (Fields), so that the hooks reach them.
#include "derived/ui/clip_panel.h"

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/RowColumn.h>
#include <Xm/Scale.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <cstdio>
#include <string>

#include "derived/clip_interactive.h"
#include "derived/clip_panel.h"
#include "derived/clip_section.h"
#include "derived/ui/clip_section.h"
#include "derived/ui/derived_panels.h"
#include "derived/ui/section_widgets.h"
#include "model/part_attr.h"
#include "ui/feature_panels.h"
#include "ui/help_menu.h"
#include "ui/number_field.h"
#include "ui/widget_helpers.h"
#include "view/transf_editor.h"

// The value travels as the row's client_data, cast through long to fit a pointer. The menu
// callbacks cast it back to int, and set_menu compares it to find the row to select, so it has to
// be unique within a menu.
#define ROW(label, mnemonic, cb, value) \
  {label, mnemonic, cb, (XtPointer)(long)(value), XtarvPUSHBUTTON, 0, nullptr}
// The last row, "General Quadric", is not offered: it shows only while the
// panel shows a clip made with that tool (typed in its detail editor), so
// that the menu names the tool the part holds.
Menu_item_rec Featintr_cliptype_menu[CLIP_PANEL_TOOL_ROWS] = {
    ROW("IJK", 'I', intrclip_type_chngdefaultCB, 8),
    ROW("XYZ", 'X', intrclip_type_chngdefaultCB, 9),
    ROW("Line", 'L', intrclip_type_chngdefaultCB, 0),
    ROW("Plane", 'P', intrclip_type_chngdefaultCB, 1),
    ROW("Cylinder", 'C', intrclip_type_chngdefaultCB, 2),
    ROW("Sphere", 'S', intrclip_type_chngdefaultCB, 3),
    ROW("Cone", 'o', intrclip_type_chngdefaultCB, 4),
    ROW("XYZ Box", 'B', intrclip_type_chngdefaultCB, 10),
    ROW("Revolution Tool", 'R', intrclip_type_chngdefaultCB, 5),
    ROW("Revolve 1D Part", 'e', intrclip_type_chngdefaultCB, 6),
    ROW("General Quadric", 'G', intrclip_type_chngdefaultCB, 7)};
// Here the row position equals the domain value, 0 to 3. sensitive() relies on this when it turns
// a control number into a row index, so a new or moved row must keep both in step.
Menu_item_rec Featintr_clipdomain_menu[4] = {
    ROW("Intersect", 'n', intrclip_domain_chngCB, 0), ROW("Inside", 'I', intrclip_domain_chngCB, 1),
    ROW("Outside", 'O', intrclip_domain_chngCB, 2), ROW("In/Out", 'u', intrclip_domain_chngCB, 3)};
Menu_item_rec Featintr_planeclptype_menu[2] = {ROW("Mesh", ' ', intrclip_planetype_chngCB, 0),
                                               ROW("Grid", ' ', intrclip_planetype_chngCB, 1)};
Menu_item_rec Featintr_planeclpext_menu[2] = {ROW("Infinite", ' ', intrclip_planeextent_chngCB, 0),
                                              ROW("Finite", ' ', intrclip_planeextent_chngCB, 1)};
// The values 0, 1 and 2 stand for I, J and K and reach intrclip_ijkslice_chng unchanged.
Menu_item_rec Featintr_clipijkslice_menu[3] = {ROW("I", ' ', intrclip_ijkslice_chngCB, 0),
                                               ROW("J", ' ', intrclip_ijkslice_chngCB, 1),
                                               ROW("K", ' ', intrclip_ijkslice_chngCB, 2)};
Menu_item_rec Featintr_clipxyzslice_menu[3] = {ROW("X", ' ', intrclip_xyzslice_chngCB, 0),
                                               ROW("Y", ' ', intrclip_xyzslice_chngCB, 1),
                                               ROW("Z", ' ', intrclip_xyzslice_chngCB, 2)};
#undef ROW

// All these handles are null until intrclip_gen_sect has run. The builders fill them and the hooks
// below use them.
Widget Featintr_cliptype_optmen = nullptr, Featintr_clipdomain_optmen = nullptr;
Widget Featintr_clip_intracttggl = nullptr;
Widget Featintr_cliptoolloc_but = nullptr;
// Indexed by the tool value of Featintr_cliptype_menu, 0 to 10, not by menu row. Only 0, 1, 6, 8,
// 9 and 10 get a form; the other entries stay null, and show_form then shows no fields for those
// tools.
Widget Featintr_clip_attrform[11] = {};
Widget Featintr_cliplinepts_text = nullptr;
Widget Featintr_clipplanetype_optmen = nullptr, Featintr_clipplaneext_optmen = nullptr;
Widget Featintr_clipplanegrdx_label = nullptr, Featintr_clipplanegrdx_text = nullptr;
Widget Featintr_clipplanegrdy_label = nullptr, Featintr_clipplanegrdy_text = nullptr;
Widget Featintr_cliprevopartid_label = nullptr, Featintr_cliprevopartid_text = nullptr;
Widget Featintr_cliprevopartorgx_text = nullptr, Featintr_cliprevopartorgy_text = nullptr,
       Featintr_cliprevopartorgz_text = nullptr;
Widget Featintr_cliprevopartaxsx_text = nullptr, Featintr_cliprevopartaxsy_text = nullptr,
       Featintr_cliprevopartaxsz_text = nullptr;
Widget Featintr_clipijk_intrminaro = nullptr, Featintr_clipijk_intrscale = nullptr,
       Featintr_clipijk_intrplusaro = nullptr;
Widget Featintr_clipijkslice_optmen = nullptr, Featintr_clipijkdim1_value = nullptr;
Widget Featintr_clipijkdim2minmax_label = nullptr, Featintr_clipijkdim3minmax_label = nullptr;
Widget Featintr_clipijkdim2_minval = nullptr, Featintr_clipijkdim2_maxval = nullptr,
       Featintr_clipijkdim2_stpval = nullptr;
Widget Featintr_clipijkdim3_minval = nullptr, Featintr_clipijkdim3_maxval = nullptr,
       Featintr_clipijkdim3_stpval = nullptr;
Widget Featintr_clipxyz_intrminaro = nullptr, Featintr_clipxyz_intrscale = nullptr,
       Featintr_clipxyz_intrplusaro = nullptr;
Widget Featintr_clipxyzscl_minval = nullptr, Featintr_clipxyzscl_maxval = nullptr,
       Featintr_clipxyzscl_stepval = nullptr;
Widget Featintr_clipxyzscl_minlbl = nullptr, Featintr_clipxyzscl_maxlbl = nullptr,
       Featintr_clipxyzscl_steplbl = nullptr;
Widget Featintr_clipxyzslice_optmen = nullptr, Featintr_clipxyz_value = nullptr;
Widget Featintr_clipboxminx_tggl = nullptr, Featintr_clipboxminy_tggl = nullptr,
       Featintr_clipboxminz_tggl = nullptr;
Widget Featintr_clipboxmaxx_tggl = nullptr, Featintr_clipboxmaxy_tggl = nullptr,
       Featintr_clipboxmaxz_tggl = nullptr;
Widget Featintr_clipboxminx_text = nullptr, Featintr_clipboxminy_text = nullptr,
       Featintr_clipboxminz_text = nullptr;
Widget Featintr_clipboxmaxx_text = nullptr, Featintr_clipboxmaxy_text = nullptr,
       Featintr_clipboxmaxz_text = nullptr;

namespace {

// Also serves as the "panel is built" mark: intrclip_geninit_sect builds only while it is null,
// and interactive_show does nothing until it is set.
Widget Form = nullptr;
// Six columns fit the largest groups: the box corners, the infinite toggles, the IJK ranges and
// the revolve coordinates. Smaller groups leave null entries, which the hooks test for before use.
Widget Fields[CLIPP_FIELDS][6] = {};  // by the logic's group and index
// The show hook found installed when the panel was built, or null. interactive_show passes on to
// it the selectors that are not its own.
void (*Previous_show)(int) = nullptr;

// A kind's form (unmanaged) in the column, and the row column it is filled in.
Widget kind_form(Widget parent, const char *name, int kind) {
  // XtVaCreateWidget does not manage the widget, so the form takes no room in the column until
  // show_form manages it.
  Widget form = XtVaCreateWidget(name, xmFormWidgetClass, parent, nullptr);
  Featintr_clip_attrform[kind] = form;
  return form;
}

// Attached at the top and left only, so the column keeps its natural width and height when the
// form grows.
Widget column(Widget form, const char *name, bool horizontal = false) {
  return XtVaCreateManagedWidget(name, xmRowColumnWidgetClass, form, XmNorientation,
                                 horizontal ? XmHORIZONTAL : XmVERTICAL, XmNtopAttachment,
                                 XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM, nullptr);
}

// A labelled input of group at index calling cb with datum on Enter.
Widget input(Widget parent, const char *name, const char *label, int columns, int maxlen,
             int group, int index, XtCallbackProc cb, long datum, Widget *label_out = nullptr) {
  Widget l = nullptr, f = nullptr;
  XtarvCreateInputForm(parent, name, label, columns, maxlen, 0, 2, &l, &f, 1, 0, nullptr, 0);
  // The datum comes back to cb as client data, and most callbacks hand it to the logic as a number
  // telling which value was entered.
  number_field_on_enter(f, cb, (XtPointer)datum);
  // Without this entry the hooks cannot reach the field: set_text would skip it and get_text would
  // return 0. Group and index are not checked here, so callers must stay within CLIPP_FIELDS and
  // 6.
  Fields[group][index] = f;
  if (label_out) *label_out = l;
  return f;
}

// A bare text field of group at index, with the focus marks of text fields.
Widget field(Widget parent, const char *name, int group, int index, XtCallbackProc cb, long datum) {
  // At most 11 characters can be typed, the same limit most of the labelled number inputs use.
  Widget t = XtVaCreateManagedWidget(name, xmTextFieldWidgetClass, parent, XmNcolumns, 11,
                                     XmNmaxLength, 11, nullptr);
  number_field_on_enter(t, cb, (XtPointer)datum);
  XtAddCallback(t, XmNfocusCallback, XtarvTextFocus, nullptr);
  XtAddCallback(t, XmNlosingFocusCallback, XtarvTextUnfocus, nullptr);
  Fields[group][index] = t;
  return t;
}

// Makes an independent on/off button; cb fires when the user changes it. Code that sets the state
// with a False notify argument does not fire cb.
Widget toggle(Widget parent, const char *name, const char *label, XtCallbackProc cb, long datum) {
  XmString s = XmStringCreateLocalized(const_cast<char *>(label));
  Widget t = XtVaCreateManagedWidget(name, xmToggleButtonWidgetClass, parent, XmNlabelString, s,
                                     XmNindicatorType, XmN_OF_MANY, nullptr);
  // The widget keeps its own copy of the label, so the string is released here.
  XmStringFree(s);
  XtAddCallback(t, XmNvalueChangedCallback, cb, (XtPointer)datum);
  return t;
}

// ---- the hooks the logic calls -----------------------------------------------------

void set_text(int group, int index, const char *text) {
  // Numbers out of range and places without a widget are skipped silently, so the logic may set a
  // field before the panel exists.
  if (group < 0 || group >= CLIPP_FIELDS || index < 0 || index >= 6 || !Fields[group][index]) return;
  Widget w = Fields[group][index];
  // For a toggle only the first character counts: "1" switches it on, while "0" or an empty text
  // switches it off. The last False suppresses the value changed callback, so an update from the
  // logic does not come back to it as a user change.
  if (XmIsToggleButton(w))
    XmToggleButtonSetState(w, text[0] == '1' ? True : False, False);
  else
    XmTextFieldSetString(w, const_cast<char *>(text));
}

// Copies a field's text into buf and returns 1. It returns 0 and leaves buf untouched for a bad
// number, an unbuilt field or a toggle, so the caller must test the result before reading buf.
int get_text(int group, int index, char *buf, int size) {
  if (group < 0 || group >= CLIPP_FIELDS || index < 0 || index >= 6) return 0;
  Widget w = Fields[group][index];
  if (!w || !XmIsTextField(w)) return 0;
  char *t = XmTextFieldGetString(w);
  // A text longer than size - 1 characters is cut, and buf is terminated as long as size is at
  // least 1.
  snprintf(buf, (size_t)size, "%s", t ? t : "");
  // XmTextFieldGetString returns an allocated copy that the caller owns.
  XtFree(t);
  return 1;
}

// Returns -1 without touching value when there is no text field at that place; otherwise the
// result is that of number_field_read, which gets the permitted range.
int read_number(int group, int index, const Number_range &range, double *value) {
  if (group < 0 || group >= CLIPP_FIELDS || index < 0 || index >= 6) return -1;
  Widget w = Fields[group][index];
  if (!w || !XmIsTextField(w)) return -1;
  return number_field_read(w, nullptr, range, value);
}

void set_menu(int menu, int value) {
  // Built anew on each call, because the option menu handles are null before the panel is built.
  // The entries are picked by menu number, so their order must follow the CLIPP_M_ numbering.
  struct { Widget om; Menu_item_rec *rows; int n; } m[CLIPP_MENUS] = {
      {Featintr_cliptype_optmen, Featintr_cliptype_menu, CLIP_PANEL_TOOL_ROWS},
      {Featintr_clipdomain_optmen, Featintr_clipdomain_menu, 4},
      {Featintr_clipplanetype_optmen, Featintr_planeclptype_menu, 2},
      {Featintr_clipplaneext_optmen, Featintr_planeclpext_menu, 2},
      {Featintr_clipijkslice_optmen, Featintr_clipijkslice_menu, 3},
      {Featintr_clipxyzslice_optmen, Featintr_clipxyzslice_menu, 3}};
  if (menu < 0 || menu >= CLIPP_MENUS || !m[menu].om) return;
  // The last tool row is shown only for the quadric value and hidden again for any other. This
  // runs before the selection below, so the row is already managed when it gets selected.
  if (menu == CLIPP_M_TYPE) {
    Widget quadric = Featintr_cliptype_menu[CLIP_PANEL_TOOL_ROWS - 1].widget;
    if (quadric && value == CLIP_TOOL_QUADRIC) XtManageChild(quadric);
    if (quadric && value != CLIP_TOOL_QUADRIC) XtUnmanageChild(quadric);
  }
  // The row is searched by value because position and value differ in the tool menu: value 10,
  // "XYZ Box", is row 7, and value 8, "IJK", is row 0. A value that no row carries leaves the menu
  // as it was.
  for (int r = 0; r < m[menu].n; r++)
    if ((long)m[menu].rows[r].client_data == value) XtarvOptionMenuSetState(m[menu].om, m[menu].rows, r, 0);
}

// Only the whole panel and the domain rows are tested for being built. The location, extent and
// grid cases use their widgets directly, so they may be called only after intrclip_gen_sect.
void sensitive(int control, int on) {
  const Boolean s = on ? True : False;
  switch (control) {
    case CLIPP_S_PANEL: if (Form) XtSetSensitive(Form, s); break;
    case CLIPP_S_LOCATION: XtSetSensitive(Featintr_cliptoolloc_but, s); break;
    case CLIPP_S_EXTENT: XtSetSensitive(Featintr_clipplaneext_optmen, s); break;
    case CLIPP_S_GRID:
      // The labels are greyed together with their fields, which is why the builder keeps the label
      // handles.
      for (Widget w : {Featintr_clipplanegrdx_label, Featintr_clipplanegrdx_text,
                       Featintr_clipplanegrdy_label, Featintr_clipplanegrdy_text})
        XtSetSensitive(w, s);
      break;
    default:
      // The difference is both the row index and the domain value: CLIPP_S_DOMAIN_ROW + 2
      // addresses "Outside".
      if (control >= CLIPP_S_DOMAIN_ROW && control < CLIPP_CONTROLS &&
          Featintr_clipdomain_menu[control - CLIPP_S_DOMAIN_ROW].widget)
        XtSetSensitive(Featintr_clipdomain_menu[control - CLIPP_S_DOMAIN_ROW].widget, s);
      break;
  }
}

void show_form(int kind) {
  // A kind outside 0..10, or one without a form, gives null; then all forms are hidden and none is
  // shown.
  Widget shown = kind >= 0 && kind <= 10 ? Featintr_clip_attrform[kind] : nullptr;
  // The other forms are unmanaged before the wanted one is managed, so two kinds are not laid out
  // in the column at once. The form already on display is left alone, which avoids a needless
  // relayout.
  for (Widget f : Featintr_clip_attrform)
    if (f && f != shown && XtIsManaged(f)) XtUnmanageChild(f);
  if (shown) XtManageChild(shown);
}

// Puts a on the D(2) row and b on the D(3) row, replacing the "J" and "K" they are built with. The
// labels must exist, and they do once intrclip_gen_sect has installed this hook.
void panel_ijk_axes(const char *a, const char *b) {
  for (auto [w, text] : {std::pair<Widget, const char *>{Featintr_clipijkdim2minmax_label, a},
                         {Featintr_clipijkdim3minmax_label, b}}) {
    XmString s = XmStringCreateLocalized(const_cast<char *>(text));
    XtVaSetValues(w, XmNlabelString, s, nullptr);
    XmStringFree(s);
  }
}

// Keeps a slider position within -100..100, so 140 becomes 100 and -250 becomes -100.
// XmScaleSetValue expects a value inside the scale's range.
int scale_value(int v) { return v < -100 ? -100 : v > 100 ? 100 : v; }

// The panel's toggle, sliders and XYZ range follow Clip_interactive_controls[0].
void interactive_show(int selector) {
  // Selector 0 is this panel. Other selectors go to the hook that was installed before, so both
  // displays can share the single show pointer.
  if (selector != 0) {
    if (Previous_show) Previous_show(selector);
    return;
  }
  if (!Form) return;
  const Clip_interactive_controls_rec &c = Clip_interactive_controls[0];
  // Set without notification; otherwise showing the state would call intrclip_interactive_chngCB
  // and run the logic again.
  XmToggleButtonSetState(Featintr_clip_intracttggl, c.toggle ? True : False, False);
  XtSetSensitive(Featintr_clip_intracttggl, c.toggle_sensitive ? True : False);
  const Boolean on = c.sliders_sensitive ? True : False;
  // The IJK and XYZ sliders and arrows are switched together, although at most one of the two
  // forms is on display.
  for (Widget w : {Featintr_clipijk_intrminaro, Featintr_clipijk_intrscale,
                   Featintr_clipijk_intrplusaro, Featintr_clipxyz_intrminaro,
                   Featintr_clipxyz_intrscale, Featintr_clipxyz_intrplusaro})
    XtSetSensitive(w, on);
  // The XYZ range can be set unless the detail editor holds the clip.
  const Boolean range = c.toggle_sensitive || c.sliders_sensitive ? True : False;
  // The labels are included so that they grey together with their fields.
  for (Widget w : {Featintr_clipxyzscl_minval, Featintr_clipxyzscl_maxval,
                   Featintr_clipxyzscl_stepval, Featintr_clipxyzscl_minlbl,
                   Featintr_clipxyzscl_maxlbl, Featintr_clipxyzscl_steplbl})
    XtSetSensitive(w, range);
  XmScaleSetValue(Featintr_clipijk_intrscale, scale_value(c.ijk_slider));
  XmScaleSetValue(Featintr_clipxyz_intrscale, scale_value(c.xyz_slider));
}

// A drag wrote the value it reached: the "Value" field shows it.
void show_drag_value(Widget w, const std::string &text) {
  // An empty text leaves the field as it stands instead of clearing it.
  if (!text.empty()) XmTextFieldSetString(w, const_cast<char *>(text.c_str()));
}

// Turns an arrow's client data into a step sign. Any value other than 1 counts as the minus arrow,
// 0 included.
int arrow_direction(XtPointer client) { return (long)client == 1 ? 1 : -1; }

}  // namespace

// ---- builders ----------------------------------------------------------------------------

void intrclip_genijk_sect(Widget form) {
  Widget col = column(form, "PartIntrClipIJKColumn");
  // The row yields three handles, which interactive_show later greys and positions. The arrows,
  // the slider's movement and its final change each get a callback of their own.
  clip_slider_row(col, "PartIntrClipIJK", "PartIntrClipIJKIntLArrow", "PartIntrClipIJKIntLArrow",
                  &Featintr_clipijk_intrminaro, &Featintr_clipijk_intrscale,
                  &Featintr_clipijk_intrplusaro, intrclip_ijkinterarrow_chngCB,
                  intrclip_ijkinterslider_movmntCB, intrclip_ijkinterslider_chngCB);
  Featintr_clipijkslice_optmen = XtarvCreateOptionMenu(col, "PartIntrClipIJKSlice", "Mesh Slice",
                                                       nullptr, 0, Featintr_clipijkslice_menu, 3, 0);
  // This field also shows the value reached during a drag, which intrclip_ijkinterslider_movmntCB
  // writes into it.
  Featintr_clipijkdim1_value = input(col, "PartIntrClipIJKValue", "Value", 9, 11, CLIPP_IJK_VALUE,
                                     0, intrclip_ijktext_chngCB, 48);
  // Rows D(2) and D(3): their names, axis labels, minimum, maximum and step.
  Widget grid = XtVaCreateManagedWidget("PartIntrClipIJKRowColumn", xmRowColumnWidgetClass, col,
                                        XmNorientation, XmHORIZONTAL, XmNpacking, XmPACK_COLUMN,
                                        XmNnumColumns, 2, nullptr);
  // Each row holds a fixed name label and its text, the axis label and its starting text, then the
  // widget names of the minimum, maximum and step fields. With horizontal packing in columns,
  // XmNnumColumns counts rows, so the children must be created in this reading order, five to a
  // row.
  static const char *const Names[2][7] = {
      {"PartIntrClipIJKDim2Label1", "D(2)", "PartIntrClipIJKLabel1", "J", "PartIntrClipIJKMinVal2",
       "PartIntrClipIJKMaxVal2", "PartIntrClipIJK2StpVal"},
      {"PartIntrClipIJKDim3Label2", "D(3)", "PartIntrClipIJKLabel2", "K", "PartIntrClipIJKMinVal3",
       "PartIntrClipIJKMaxVal3", "PartIntrClipIJK3StpVal"}};
  // The same row order as Names: axis label, minimum, maximum, step.
  Widget *handles[2][4] = {
      {&Featintr_clipijkdim2minmax_label, &Featintr_clipijkdim2_minval, &Featintr_clipijkdim2_maxval,
       &Featintr_clipijkdim2_stpval},
      {&Featintr_clipijkdim3minmax_label, &Featintr_clipijkdim3_minval, &Featintr_clipijkdim3_maxval,
       &Featintr_clipijkdim3_stpval}};
  // For r = 1 the minimum gets index 2 and datum 96, the maximum index 3 and datum 97, and the
  // step index 5 and datum 99. Both steps come after the four limits in the numbering, although
  // each stands in its own row on screen.
  for (int r = 0; r < 2; r++) {
    // The handle is dropped because this text stays fixed; only the axis label beside it changes,
    // through panel_ijk_axes.
    section_label(grid, Names[r][0], Names[r][1]);
    *handles[r][0] = section_label(grid, Names[r][2], Names[r][3]);
    // fields in slot order 94..99: D(2) min max, D(3) min max, D(2) step, D(3) step
    *handles[r][1] = input(grid, Names[r][4], "Min", 9, 11, CLIPP_IJK_RANGE, 2 * r,
                           intrclip_ijktext_chngCB, 94 + 2 * r);
    *handles[r][2] = input(grid, Names[r][5], "Max", 9, 11, CLIPP_IJK_RANGE, 2 * r + 1,
                           intrclip_ijktext_chngCB, 95 + 2 * r);
    *handles[r][3] = input(grid, Names[r][6], "Step", 9, 11, CLIPP_IJK_RANGE, 4 + r,
                           intrclip_ijktext_chngCB, 98 + r);
  }
  section_button(col, "PartIntrClipIJKShow", "Show Parent IJK Extents...",
                 intrclip_ijkshowparent_extentsCB, 0);
}

void intrclip_genxyz_sect(Widget form) {
  Widget col = column(form, "PartIntrClipXYZColumn");
  clip_slider_row(col, "PartIntrClipXYZ", "PartIntrClipXYZIntLArrow", "PartIntrClipXYZIntLArrow",
                  &Featintr_clipxyz_intrminaro, &Featintr_clipxyz_intrscale,
                  &Featintr_clipxyz_intrplusaro, intrclip_xyzinterarrow_chngCB,
                  intrclip_xyzinterslider_movmntCB, intrclip_xyzinterslider_chngCB);
  Widget range = XtVaCreateManagedWidget("PartIntrClipXYZSclRowColumn", xmRowColumnWidgetClass, col,
                                         XmNorientation, XmHORIZONTAL, nullptr);
  // Minimum and maximum share datum 72, so the callback cannot tell which of them was entered;
  // only their index in Fields separates them. The label handles are kept for interactive_show.
  Featintr_clipxyzscl_minval = input(range, "PartIntrClipXYZSclMinVal", "Min", 11, 11,
                                     CLIPP_XYZ_RANGE, 0, intrclip_xyztext_chngCB, 72,
                                     &Featintr_clipxyzscl_minlbl);
  Featintr_clipxyzscl_maxval = input(range, "PartIntrClipXYZSclMaxVal", "Max", 11, 11,
                                     CLIPP_XYZ_RANGE, 1, intrclip_xyztext_chngCB, 72,
                                     &Featintr_clipxyzscl_maxlbl);
  // Placed in the column rather than in the horizontal range row, so it stands below minimum and
  // maximum.
  Featintr_clipxyzscl_stepval = input(col, "PartIntrClipXYZSclStepVal", "Step", 11, 11,
                                      CLIPP_XYZ_RANGE, 2, intrclip_xyztext_chngCB, 78,
                                      &Featintr_clipxyzscl_steplbl);
  Featintr_clipxyzslice_optmen = XtarvCreateOptionMenu(col, "PartIntrClipXYZSlice", "Mesh Slice",
                                                       nullptr, 0, Featintr_clipxyzslice_menu, 3, 0);
  // Shows the value reached while the XYZ slider is dragged. It passes the same datum, 48, as the
  // IJK value field, but to a different callback.
  Featintr_clipxyz_value = input(col, "PartIntrClipXYZValue", "Value", 11, 11, CLIPP_XYZ_VALUE, 0,
                                 intrclip_xyztext_chngCB, 48);
}

// One grid of four rows: "Min" with the minimum's infinite toggles, the
// minimum corner's fields, "Max" with the maximum's toggles, its fields; each
// label in the first column of the row it names.
void intrclip_genbox_sect(Widget form) {
  Widget row = column(form, "PartIntrClipBoxForm", true);
  Widget grid = XtVaCreateManagedWidget("PartIntrClipBoxRowColumn", xmRowColumnWidgetClass, row,
                                        XmNorientation, XmHORIZONTAL, XmNpacking, XmPACK_COLUMN,
                                        XmNnumColumns, 4, nullptr);
  static const char *const Infinite[3] = {"X Infinite", "Y Infinite", "Z Infinite"};
  static const char *const Labels[2][2] = {{"PartIntrClipBoxMinLabel", "Min"},
                                           {"PartIntrClipBoxMaxLabel", "Max"}};
  static const char *const Texts[2][3] = {
      {"PartIntrClipBoxMinxText", "PartIntrClipBoxMinyText", "PartIntrClipBoxMinzText"},
      {"PartIntrClipBoxMaxxText", "PartIntrClipBoxMaxyText", "PartIntrClipBoxMaxzText"}};
  // Toggles and texts use one order: minimum x, y, z, then maximum x, y, z. For the maximum y, r =
  // 1 and k = 1 give index 4, toggle datum 106 and text datum 67.
  Widget *toggles[6] = {&Featintr_clipboxminx_tggl, &Featintr_clipboxminy_tggl,
                        &Featintr_clipboxminz_tggl, &Featintr_clipboxmaxx_tggl,
                        &Featintr_clipboxmaxy_tggl, &Featintr_clipboxmaxz_tggl};
  Widget *texts[6] = {&Featintr_clipboxminx_text, &Featintr_clipboxminy_text,
                      &Featintr_clipboxminz_text, &Featintr_clipboxmaxx_text,
                      &Featintr_clipboxmaxy_text, &Featintr_clipboxmaxz_text};
  for (int r = 0; r < 2; r++) {
    section_label(grid, Labels[r][0], Labels[r][1]);
    for (int k = 0; k < 3; k++) {
      const int i = 3 * r + k;
      *toggles[i] = toggle(grid, "PartIntrClipBoxInfiniteToggle", Infinite[k],
                           intrclip_boxtggl_chngCB, 102 + i);
      // Registered in Fields so that set_text can switch the toggle by text. get_text and
      // read_number refuse it because it is not a text field.
      Fields[CLIPP_BOX_INF][i] = *toggles[i];
    }
    // Fills the first cell of the text row. Each row needs exactly four children, or the fields
    // would no longer line up under their toggles.
    section_label(grid, "PartIntrClipBoxBlankLabel", "");
    for (int k = 0; k < 3; k++)
      *texts[3 * r + k] = field(grid, Texts[r][k], CLIPP_BOX, 3 * r + k, intrclip_boxtext_chngCB,
                                63 + 3 * r + k);
  }
}

// Builds the whole panel, then installs the hooks and registers the form. It has no guard against
// a second call, which would replace every handle, so intrclip_geninit_sect checks Form first. The
// returned form is not managed here.
Widget intrclip_gen_sect(Widget parent) {
  Form = XmCreateForm(parent, const_cast<char *>("PartIntrClipForm"), nullptr, 0);
  Widget col = column(Form, "PartIntrClipColumn");
  Widget top = XtVaCreateManagedWidget("PartIntrClipTopRowColumn", xmRowColumnWidgetClass, col,
                                       XmNorientation, XmHORIZONTAL, nullptr);
  Featintr_cliptype_optmen = XtarvCreateOptionMenu(top, "PartIntrClip", "Use Tool", nullptr, 0,
                                                   Featintr_cliptype_menu, CLIP_PANEL_TOOL_ROWS, 0);
  // The row's widget exists only after the option menu has been created. It stays hidden until
  // set_menu is given the quadric tool.
  XtUnmanageChild(Featintr_cliptype_menu[CLIP_PANEL_TOOL_ROWS - 1].widget);
  Featintr_clip_intracttggl = toggle(top, "PartIntrClipIntrToggle", "Interactive\nTool",
                                     intrclip_interactive_chngCB, 0);
  Featintr_clipdomain_optmen = XtarvCreateOptionMenu(col, "IntrClipDomain", "Domain", nullptr, 0,
                                                     Featintr_clipdomain_menu, 4, 0);

  // One form per kind with fields, one shown at a time.
  Widget kinds = XtVaCreateManagedWidget("PartIntrClipRowCol", xmRowColumnWidgetClass, col,
                                         XmNorientation, XmVERTICAL, nullptr);
  // The last argument is the tool value that show_form will look the form up by, so it must match
  // the value in Featintr_cliptype_menu.
  intrclip_genijk_sect(kind_form(kinds, "PartIntrClipIJKForm", 8));
  intrclip_genxyz_sect(kind_form(kinds, "PartIntrClipXYZForm", 9));
  intrclip_genbox_sect(kind_form(kinds, "PartIntrClipBOXForm", 10));

  Widget line = column(kind_form(kinds, "PartIntrClipLinForm", 0), "PartIntrClipLinColumn");
  Featintr_cliplinepts_text = input(line, "PartIntrClipLinGrdX", "# of Points on Line", 5, 5,
                                    CLIPP_LINE_POINTS, 0, intrclip_linepts_chngCB, 62);

  Widget plane = column(kind_form(kinds, "PartIntrClipPlnForm", 1), "PartIntrClipPlnColumn");
  Featintr_clipplanetype_optmen = XtarvCreateOptionMenu(plane, "PartIntrClipPlnTyp", "Plane Type",
                                                        nullptr, 0, Featintr_planeclptype_menu, 2, 0);
  Featintr_clipplaneext_optmen = XtarvCreateOptionMenu(plane, "PartIntrClipPlnExt", "Plane Extents",
                                                       nullptr, 0, Featintr_planeclpext_menu, 2, 0);
  Widget grid = XtVaCreateManagedWidget("PartIntrClipPlnGrdRowColumn", xmRowColumnWidgetClass,
                                        plane, XmNorientation, XmHORIZONTAL, nullptr);
  // The label handles are kept because sensitive() greys the labels and the fields together for
  // CLIPP_S_GRID.
  Featintr_clipplanegrdx_text = input(grid, "PartIntrClipPlnGrdX", "Grid Pts on: X", 3, 3,
                                      CLIPP_GRID, 0, intrclip_planegridxy_chngCB, 55,
                                      &Featintr_clipplanegrdx_label);
  // The detail editor's delta field has the same name.
  Featintr_clipplanegrdy_text = input(grid, "ClpDetEdDeltayText", "Y", 3, 3, CLIPP_GRID, 1,
                                      intrclip_planegridxy_chngCB, 56, &Featintr_clipplanegrdy_label);

  Widget rev = column(kind_form(kinds, "PartIntrClipRevPForm", 6), "PartIntrClipRevPColumn");
  Featintr_cliprevopartid_text = input(rev, "PartIntrClipRevPartid", "Revolve Part", 6, 6,
                                       CLIPP_REV_PART, 0, intrclip_1dparttext_chngCB, 89,
                                       &Featintr_cliprevopartid_label);
  Widget coords = XtVaCreateManagedWidget("PartIntrClipRevPCoordRowColumn", xmRowColumnWidgetClass,
                                          rev, XmNorientation, XmHORIZONTAL, XmNpacking,
                                          XmPACK_COLUMN, XmNnumColumns, 3, nullptr);
  // The empty label fills the corner cell, so that X, Y and Z stand above the coordinate fields.
  // The grid has three rows of four cells: headings, origin and axis.
  section_label(coords, "PartIntrClipRevPGapLabel", "");
  section_label(coords, "PartIntrClipRevPPtxLabel", "X");
  section_label(coords, "PartIntrClipRevPPtyLabel", "Y");
  section_label(coords, "PartIntrClipRevPPtzLabel", "Z");
  static const char *const Coord[2][4] = {
      {"PartIntrClipRevPOrigLabel", "PartIntrClipRevPOrigxText", "PartIntrClipRevPOrigyText",
       "PartIntrClipRevPOrigzText"},
      {"PartIntrClipRevPAxisvLabel", "PartIntrClipRevPAxisxText", "PartIntrClipRevPAxisyText",
       "PartIntrClipRevPAxiszText"}};
  // Origin x, y, z, then axis x, y, z. The axis z has r = 1 and k = 2, which gives index 5 and
  // datum 68. The box corners use the same data, 63 to 68, but a different callback keeps them
  // apart.
  Widget *coord_handles[6] = {&Featintr_cliprevopartorgx_text, &Featintr_cliprevopartorgy_text,
                              &Featintr_cliprevopartorgz_text, &Featintr_cliprevopartaxsx_text,
                              &Featintr_cliprevopartaxsy_text, &Featintr_cliprevopartaxsz_text};
  for (int r = 0; r < 2; r++) {
    section_label(coords, Coord[r][0], r == 0 ? "Orig" : "Axis");
    for (int k = 0; k < 3; k++)
      *coord_handles[3 * r + k] = field(coords, Coord[r][k + 1], CLIPP_REV_COORD, 3 * r + k,
                                        intrclip_1dparttext_chngCB, 63 + 3 * r + k);
  }

  section_button(col, "PartIntrClipCreat", "      Create      ", intrclip_createCB, 0);
  section_button(col, "PartIntrClipCreat", "  Apply Tool Change  ", intrclip_type_chngCB, 0);
  // The handle is kept so that sensitive() can grey the button for CLIPP_S_LOCATION.
  Featintr_cliptoolloc_but = section_button(col, "IntrClipToolLoc", "  Tool Location...  ",
                                            intrclip_toollocation_manageCB, 0);
  section_button(col, "PartIntrClipHelp", "  Help...  ", info_manCB, (long)"HT-Viz-Clip");

  // Installed after the widgets are made, because some hooks use the handles without a null test.
  // The initialisers must follow the order of the members in the hook record.
  Clip_panel_calls = {set_text, get_text, set_menu, sensitive, show_form, read_number};
  Clip_section_calls.panel_ijk_axes = panel_ijk_axes;
  // Keeps the earlier hook for the other selectors. The test stops the panel from saving its own
  // function, which would make interactive_show call itself without end for any selector but 0.
  if (Clip_interactive_calls.show != interactive_show) Previous_show = Clip_interactive_calls.show;
  Clip_interactive_calls.show = interactive_show;
  // Entry 0 belongs to this panel. These assignments change only the record; the widgets follow at
  // the next interactive_show(0).
  Clip_interactive_controls[0].built = 1;
  Clip_interactive_controls[0].toggle_sensitive = 1;
  feature_panel_register(CLIP_PANEL_FEATURE, Form);
  return Form;
}

// Builds the panel on the first call and passes the part numbers to the logic on each successful
// one. It returns 0 only when there is neither a parent nor a built panel; once the panel exists,
// parent is ignored and may be null.
int intrclip_geninit_sect(Widget parent, int count, int *, int *numbers) {
  if (!parent && !Form) return 0;
  if (!Form) intrclip_gen_sect(parent);
  intrclip_show_parts(count, numbers);
  return 1;
}

// ---- callbacks ---------------------------------------------------------------------------

void intrclip_type_chngdefaultCB(Widget, XtPointer kind, XtPointer) {
  // The client data is the tool value, not the row: choosing "IJK", the first row, passes 8.
  intrclip_type_chngdefault((int)(long)kind);
}
void intrclip_domain_chngCB(Widget, XtPointer d, XtPointer) { intrclip_domain_chng((int)(long)d); }
// The client data does not tell the new state, so it is read from the button.
void intrclip_interactive_chngCB(Widget w, XtPointer, XtPointer) {
  intrclip_interactive_chng(XmToggleButtonGetState(w) ? 1 : 0);
}
void intrclip_linepts_chngCB(Widget, XtPointer, XtPointer) { intrclip_linepts_chng(); }
void intrclip_planetype_chngCB(Widget, XtPointer t, XtPointer) { intrclip_planetype_chng((int)(long)t); }
void intrclip_planeextent_chngCB(Widget, XtPointer e, XtPointer) {
  intrclip_planeextent_chng((int)(long)e);
}
// The datum, 55 or 56, is not passed on; the logic gets the same call whether X or Y was entered.
void intrclip_planegridxy_chngCB(Widget, XtPointer, XtPointer) { intrclip_planegridxy_chng(); }
void intrclip_1dparttext_chngCB(Widget, XtPointer d, XtPointer) { intrclip_1dparttext_chng((int)(long)d); }
void intrclip_createCB(Widget, XtPointer, XtPointer) { intrclip_create(); }
// Applies the tool recorded in Clip_panel.menu, not one read from the menu widget. Choosing a row
// goes through intrclip_type_chngdefaultCB instead, so the two actions stay separate.
void intrclip_type_chngCB(Widget, XtPointer, XtPointer) {
  intrclip_type_chng(Clip_panel.menu[CLIPP_M_TYPE]);
}
void intrclip_toollocation_manageCB(Widget, XtPointer, XtPointer) {
  // The mode is derived from the current tool and handed over before the dialog is initialised.
  transf_dialog_managesetmodeinit(intrclip_toollocation_mode(Clip_panel.menu[CLIPP_M_TYPE]));
  transf_dialog_init();
}
void intrclip_ijkinterarrow_chngCB(Widget, XtPointer client, XtPointer) {
  clip_ijkinterslider_arrow(arrow_direction(client));
}
void intrclip_ijkinterslider_movmntCB(Widget, XtPointer, XtPointer call) {
  // The call data of a scale callback holds the slider position. The first argument, 0, names this
  // panel's entry in Clip_interactive_controls.
  clip_ijkinterslider_movmnt(0, static_cast<XmScaleCallbackStruct *>(call)->value);
  // Must follow the movement call, so that the field shows the value for this position and not the
  // one before it.
  show_drag_value(Featintr_clipijkdim1_value, Clip_interactive_controls[0].ijk_value);
}
void intrclip_ijkinterslider_chngCB(Widget, XtPointer, XtPointer) { clip_ijkinterslider_changed(); }
void intrclip_ijkslice_chngCB(Widget, XtPointer a, XtPointer) { intrclip_ijkslice_chng((int)(long)a); }
void intrclip_ijktext_chngCB(Widget, XtPointer d, XtPointer) { intrclip_ijktext_chng((int)(long)d); }
void intrclip_ijkshowparent_extentsCB(Widget, XtPointer, XtPointer) {
  // The builder returns the dialog to manage; the extents are then initialised for selector 0,
  // this panel.
  XtManageChild(clip_gen_ijkextentdialog());
  clip_ijkparentextents_init(0);
}
void intrclip_xyzinterarrow_chngCB(Widget, XtPointer client, XtPointer) {
  clip_xyzinterslider_arrow(arrow_direction(client));
}
void intrclip_xyzinterslider_movmntCB(Widget, XtPointer, XtPointer call) {
  clip_xyzinterslider_movmnt(0, static_cast<XmScaleCallbackStruct *>(call)->value);
  // Uses the XYZ entry of the same record. As with IJK, it is read after the movement call, and an
  // empty text leaves the field unchanged.
  show_drag_value(Featintr_clipxyz_value, Clip_interactive_controls[0].xyz_value);
}
void intrclip_xyzinterslider_chngCB(Widget, XtPointer, XtPointer) { clip_xyzinterslider_changed(); }
void intrclip_xyzslice_chngCB(Widget, XtPointer a, XtPointer) { intrclip_xyzslice_chng((int)(long)a); }
void intrclip_xyztext_chngCB(Widget, XtPointer d, XtPointer) { intrclip_xyztext_chng((int)(long)d); }
// Passes the slot with the new state: switching on "Y Infinite" in the maximum row calls
// intrclip_boxtggl_chng(106, 1).
void intrclip_boxtggl_chngCB(Widget w, XtPointer slot, XtPointer) {
  intrclip_boxtggl_chng((int)(long)slot, XmToggleButtonGetState(w) ? 1 : 0);
}
// The datum is 63 to 65 for the minimum corner and 66 to 68 for the maximum, in x, y, z order.
void intrclip_boxtext_chngCB(Widget, XtPointer d, XtPointer) { intrclip_boxtext_chng((int)(long)d); }
