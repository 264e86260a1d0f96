// The clip section of the part detail editor (see clip_section.h).  The
// widgets of every field group are kept in Fields by group and index, so
// that the hooks the logic calls reach them; the named handles are the
// ones the editor and the sensitivity rules use.
#include "derived/ui/clip_section.h"

#include <Xm/ArrowB.h>
#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/Protocols.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Scale.h>
#include <Xm/ScrollBar.h>
#include <Xm/Separator.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <Xm/ToggleBG.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "derived/clip_interactive.h"
#include "derived/clip_section.h"
#include "derived/ui/section_widgets.h"
#include "interact/ui/quad_sections.h"
#include "parts/part_apply.h"
#include "ui/dialog_frame.h"
#include "ui/interf_init.h"
#include "ui/number_field.h"
#include "ui/textc_windep.h"
#include "ui/value_slider.h"
#include "ui/widgen.h"
#include "ui/menus.h"
#include "ui/widget_helpers.h"

// Builds the Motif widgets of the clip section and ties them to the clip logic in both directions.
// The builders create one form per tool kind, register input fields in the Fields table, and
// publish the handles other code needs. User input arrives in the ...CB callbacks, which unpack a
// group, index and slot from the client data and pass them to the logic. The logic answers through
// the hooks stored in Clip_section_calls and Clip_interactive_calls, which look widgets up in
// Fields or by menu group. clip_gen_createsect installs the hooks after the widgets exist, and
// show_kind then picks which tool form is visible.
Widget Clip_create_mainform = nullptr;
Widget Clip_type_frame = nullptr, Clip_type_optmen = nullptr;
Widget Clip_tool_intracttggl = nullptr;
Widget Clip_domain_frame = nullptr, Clip_domain_optmen = nullptr;
// The *_info handles are the per-tool forms that show_kind switches between. They stay null until
// their builder has run, and show_kind skips null ones.
Widget Clip_linesect_info = nullptr, Clip_planesect_info = nullptr, Clip_boxsect_info = nullptr,
       Clip_revsect_info = nullptr, Clip_rev1dsect_info = nullptr, Clip_gensect_info = nullptr;
// These three hold the same widget once the section is built, since the cylinder, cone and sphere
// share one form.
Widget Clip_cylsect_info = nullptr, Clip_consect_info = nullptr, Clip_sphsect_info = nullptr;
Widget Clip_ijksect_info = nullptr, Clip_xyzsect_info = nullptr;
// The row around the three delta fields, kept so that sensitive() can grey all of them with one
// call.
Widget Clip_animdelta_form = nullptr;
Widget Clip_deltax_text = nullptr, Clip_deltay_text = nullptr, Clip_deltaz_text = nullptr;
// An option menu has two handles: the frame, which mark() highlights when the value has changed,
// and the menu itself, which set_menu() and sensitive() act on.
Widget Clip_planeclptype_frame = nullptr, Clip_planeclptype_optmen = nullptr;
Widget Clip_planeext_frame = nullptr, Clip_planeext_optmen = nullptr;
// Holds both grid count fields and their labels, so greying this row disables the pair together.
Widget Clip_grid_form = nullptr;
// The two lists have one scroll bar between them; clip_revo_sbarmovedCB keeps them on the same
// row.
Widget Clip_revodist_list = nullptr, Clip_revorad_list = nullptr, Clip_revolist_scrollbar = nullptr;
Widget Clip_ijk_intrminaro = nullptr, Clip_ijk_intrscale = nullptr, Clip_ijk_intrplusaro = nullptr;
Widget Clip_ijkslice_frame = nullptr, Clip_ijkslice_optmen = nullptr, Clip_ijkdim1_value = nullptr;
// Second handles to the axis labels that are also stored in Fields[CLIPF_IJK_AXISLBL].
Widget Clip_ijkdim2minmax_label = nullptr, Clip_ijkdim3minmax_label = nullptr;
Widget Clip_xyz_intrminaro = nullptr, Clip_xyz_intrscale = nullptr, Clip_xyz_intrplusaro = nullptr;
Widget Clip_xyzscl_minval = nullptr, Clip_xyzscl_maxval = nullptr, Clip_xyzscl_stepval = nullptr;
Widget Clip_xyzscl_minlbl = nullptr, Clip_xyzscl_maxlbl = nullptr, Clip_xyzscl_steplbl = nullptr;
Widget Clip_xyzslice_frame = nullptr, Clip_xyzslice_optmen = nullptr, Clip_xyz_value = nullptr;
// Created on first use and kept for reuse; a non-null value tells clip_gen_ijkextentdialog to move
// the dialog rather than build another.
Widget Clip_ijkextents_dialog = nullptr;

// The value is stored as the row's client data. It reaches the callback as the chosen code, and
// set_menu() searches for it, so a row's position and its code may differ.
#define ROW(label, mnemonic, cb, value) {label, mnemonic, cb, (XtPointer)(long)(value), XtarvPUSHBUTTON, 0, nullptr}
// The codes are the tool kinds that index the forms array in show_kind, not row numbers: "IJK" is
// row 0 but carries 8, "Line" is row 2 but carries 0. Rows can be reordered freely as long as each
// keeps its code.
Menu_item_rec Clip_type_menu[11] = {
    ROW("IJK", 'I', clip_tool_chngCB, 8),         ROW("XYZ", 'X', clip_tool_chngCB, 9),
    ROW("Line", 'L', clip_tool_chngCB, 0),        ROW("Plane", 'P', clip_tool_chngCB, 1),
    ROW("Cylinder", 'C', clip_tool_chngCB, 2),    ROW("Sphere", 'S', clip_tool_chngCB, 3),
    ROW("Cone", 'o', clip_tool_chngCB, 4),        ROW("XYZ Box", 'B', clip_tool_chngCB, 10),
    ROW("Revolution Tool", 'R', clip_tool_chngCB, 5), ROW("Revolve 1D Part", 'e', clip_tool_chngCB, 6),
    ROW("General Quadric", 'G', clip_tool_chngCB, 7)};
// Here the row order matters as well as the code, because sensitive() finds a row by its offset
// from CLIPS_DOMAIN_ROW: offset 2 is "Outside".
Menu_item_rec Clip_domain_menu[4] = {
    ROW("Intersect", 'n', clip_domain_chngCB, 0), ROW("Inside", 'I', clip_domain_chngCB, 1),
    ROW("Outside", 'O', clip_domain_chngCB, 2), ROW("In/Out", 'u', clip_domain_chngCB, 3)};
Menu_item_rec Clip_planeclptype_menu[2] = {ROW("Mesh", 'M', clip_planetype_chngCB, 0),
                                           ROW("Grid", 'G', clip_planetype_chngCB, 1)};
Menu_item_rec Clip_planeext_menu[2] = {ROW("Infinite", 'I', clip_planeextent_chngCB, 0),
                                       ROW("Finite", 'F', clip_planeextent_chngCB, 1)};
// Codes 0, 1 and 2 stand for a slice of constant I, J or K and go to clip_menu_chng unchanged.
Menu_item_rec Clip_ijkslice_menu[3] = {ROW("I", 'I', clip_ijkslice_chngCB, 0),
                                       ROW("J", 'J', clip_ijkslice_chngCB, 1),
                                       ROW("K", 'K', clip_ijkslice_chngCB, 2)};
Menu_item_rec Clip_xyzslice_menu[3] = {ROW("X", ' ', clip_xyzslice_chngCB, 0),
                                       ROW("Y", ' ', clip_xyzslice_chngCB, 1),
                                       ROW("Z", ' ', clip_xyzslice_chngCB, 2)};
#undef ROW

namespace {

// Ten columns is the size of the largest group, the general quadric with nine coefficients and a
// right side. An entry is null until its builder runs, so readers of the table test for null.
// Labels and toggles are kept here as well as text fields.
Widget Fields[CLIP_FIELD_GROUPS][10] = {};  // by group and index

// Client data of a field: its index in the group and the id it passes.
XtPointer field_client(int index, int slot) { return (XtPointer)(long)(index << 8 | slot); }
// Undoes field_client. Index 5 with slot 68 packs to 5 * 256 + 68 = 1348; shifting right by 8
// gives back 5.
int client_index(XtPointer c) { return (int)((long)c >> 8); }
// The slot has the low eight bits, so a slot above 255 would spill into the index.
int client_slot(XtPointer c) { return (int)((long)c & 0xff); }

// Pass manage as false for the tool forms: they are built hidden and appear when show_kind manages
// them. Other rows are managed at once and become visible along with their parent.
Widget rowcol(Widget parent, const char *name, bool horizontal, bool manage = true) {
  Widget_args a;
  a.set(XmNorientation, horizontal ? XmHORIZONTAL : XmVERTICAL);
  return manage ? XtCreateManagedWidget(name, xmRowColumnWidgetClass, parent, a.list(), a.count())
                : XtCreateWidget(name, xmRowColumnWidgetClass, parent, a.list(), a.count());
}

// The widget keeps its own copy of the compound string, so the string is freed here once the label
// exists.
Widget label(Widget parent, const char *name, const char *text) {
  Widget_args a;
  XmString s = XmStringCreateLocalized(const_cast<char *>(text));
  a.set(XmNlabelString, s).font();
  Widget w = XtCreateManagedWidget(name, xmLabelWidgetClass, parent, a.list(), a.count());
  XmStringFree(s);
  return w;
}

// A section title in the section-title colour.
Widget title(Widget parent, const char *name, const char *text) {
  // The colour is read when the title is created, so Section_color must have been allocated before
  // the section is built.
  Widget w = label(parent, name, text);
  XtVaSetValues(w, XmNforeground, Section_color.pixel, nullptr);
  return w;
}


Widget option_menu(Widget frame, const char *name, const char *text, Menu_item_rec *rows, int n) {
  return XtarvCreateOptionMenu(frame, name, text, nullptr, 0, rows, n, 0);
}

// A coordinate field (11 columns, at most 11 characters) of group at index.
Widget field(Widget parent, const char *name, int group, int index, int slot, XtCallbackProc cb,
             int columns = 11, int maxlen = 11) {
  // Creates the field and registers it in Fields, which is what lets set_text, read_number and
  // mark reach it. Reusing a group and index pair would replace the earlier widget in the table.
  Widget_args a;
  a.set(XmNcolumns, columns).set(XmNmaxLength, maxlen).set(XmNcursorPositionVisible, False).font();
  Widget t = XtCreateManagedWidget(name, xmTextFieldWidgetClass, parent, a.list(), a.count());
  XtAddCallback(t, XmNfocusCallback, XtarvTextFocus, nullptr);
  XtAddCallback(t, XmNlosingFocusCallback, XtarvTextUnfocus, nullptr);
  // The callback receives index and slot but not the group. Each ...CB function therefore has to
  // know its group or work it out from the slot.
  number_field_on_enter(t, cb, field_client(index, slot), float_range(), false);
  Fields[group][index] = t;
  return t;
}

// A labelled input whose field belongs to group at index.
Widget input(Widget parent, const char *name, const char *text, int columns, int maxlen,
             int group, int index, int slot, XtCallbackProc cb, Widget *label_out = nullptr) {
  // XtarvCreateInputForm hands back the label and the text field through these two pointers; the
  // form it returns is not needed afterwards.
  Widget l = nullptr, f = nullptr;
  Widget form = XtarvCreateInputForm(parent, name, text, columns, maxlen, 0, 2, &l, &f, 1, 0,
                                     nullptr, 0);
  number_field_on_enter(f, cb, field_client(index, slot), float_range(), false);
  Fields[group][index] = f;
  // Callers that want to reach the label later pass label_out; with the default null the label
  // handle is dropped.
  if (label_out) *label_out = l;
  (void)form;
  // Returns the text field rather than the surrounding form, because callers keep it to set its
  // text or its sensitivity.
  return f;
}

// A coordinate grid: in each row a row label, then three entries; the
// first row the coordinate names ("   X", ...), the others three fields of
// group each (first slot 63).  row_labels holds name and text per row.
Widget coord_grid(Widget parent, const char *prefix, const char *const *row_labels,
                  const char *const (*names)[3], int nrows, int group, XtCallbackProc cb,
                  int name_group) {
  // With horizontal orientation and XmPACK_COLUMN, XmNnumColumns counts rows. The grid holds 4 *
  // (nrows + 1) children laid out in creation order, so adding or moving a child shifts all that
  // follow it.
  Widget grid = XtVaCreateManagedWidget((std::string(prefix) + "CoordRowColumn").c_str(),
                                        xmRowColumnWidgetClass, parent, XmNorientation, XmHORIZONTAL,
                                        XmNpacking, XmPACK_COLUMN, XmNnumColumns, nrows + 1,
                                        XmNentryAlignment, XmALIGNMENT_CENTER, nullptr);
  static const char *const Xyz[3] = {"   X", "   Y", "   Z"};
  // row_labels is a flat list of name and text pairs. Pair 0 is the heading row, so data row r
  // starts at element 2 * r + 2.
  label(grid, row_labels[0], row_labels[1]);
  for (int k = 0; k < 3; k++) {
    Widget l = label(grid, (std::string(prefix) + "CoordLabel").c_str(), Xyz[k]);
    // The headings are stored only when a name group is given, which makes their text changeable
    // through set_text. Callers without such a group pass -1.
    if (name_group >= 0) Fields[name_group][k] = l;
  }
  // The reader names a field of the grid by its row and its coordinate ("Pt1 X").
  static const char *const Axes[3] = {"X", "Y", "Z"};
  // Index and slot advance together along the rows. For Pt2 Y, r = 1 and k = 1 give index 4 and
  // slot 67.
  for (int r = 0; r < nrows; r++) {
    label(grid, row_labels[2 * r + 2], row_labels[2 * r + 3]);
    for (int k = 0; k < 3; k++) {
      Widget f = field(grid, names[r][k], group, 3 * r + k, 63 + 3 * r + k, cb);
      std::string row = row_labels[2 * r + 3];
      // Blanks around the row label are stripped so the spoken name has single spaces. An entirely
      // blank label becomes an empty string here without an out-of-range erase, since
      // find_last_not_of then returns npos and npos + 1 is 0.
      row.erase(0, row.find_first_not_of(' '));
      row.erase(row.find_last_not_of(' ') + 1);
      number_field_name(f, (row + " " + Axes[k]).c_str());
    }
  }
  return grid;
}

// The code is the tool kind as numbered in Clip_type_menu (0 line, 1 plane, 5 revolution tool) and
// tells the two callbacks whose coordinates to exchange.
void tool_buttons(Widget parent, const char *get_name, const char *set_name, int code) {
  Widget row = rowcol(parent, "ClpDetEdCoordButtonRowColumn", true);
  XtarvCreateButton(row, get_name, "Get Tool Coords", XtarvPUSHBUTTON, ' ', clip_get_coordsCB,
                    (XtPointer)(long)code, nullptr, 0);
  XtarvCreateButton(row, set_name, "Set Tool Coords", XtarvPUSHBUTTON, ' ', clip_set_coordsCB,
                    (XtPointer)(long)code, nullptr, 0);
}

// ---- the hooks the logic calls --------------------------------------------------------

Menu_item_rec *menu_rows(int group, int *n, Widget *optmenu) {
  // Maps a menu group to its row table, row count and option menu. For another group it returns
  // null and leaves *n and *optmenu untouched, so callers initialise them. The counts must match
  // the sizes of the tables above.
  switch (group) {
    case CLIPM_TOOL: *n = 11, *optmenu = Clip_type_optmen; return Clip_type_menu;
    case CLIPM_DOMAIN: *n = 4, *optmenu = Clip_domain_optmen; return Clip_domain_menu;
    case CLIPM_PLANE_TYPE: *n = 2, *optmenu = Clip_planeclptype_optmen; return Clip_planeclptype_menu;
    case CLIPM_PLANE_EXT: *n = 2, *optmenu = Clip_planeext_optmen; return Clip_planeext_menu;
    case CLIPM_IJK_SLICE: *n = 3, *optmenu = Clip_ijkslice_optmen; return Clip_ijkslice_menu;
    case CLIPM_XYZ_SLICE: *n = 3, *optmenu = Clip_xyzslice_optmen; return Clip_xyzslice_menu;
    default: return nullptr;
  }
}

// Writes one value into whatever kind of widget the table holds there. A bad group or index, or a
// widget not built yet, is ignored, so the logic may call this for sections that do not exist.
void set_text(int group, int index, const char *text) {
  if (group < 0 || group >= CLIP_FIELD_GROUPS || index < 0 || index >= 10) return;
  Widget w = Fields[group][index];
  if (!w) return;
  if (XmIsTextField(w)) {
    XmTextFieldSetString(w, const_cast<char *>(text));
  } else if (XmIsToggleButton(w) || XmIsToggleButtonGadget(w)) {
    // A toggle is on for exactly "1" and off for other text. The final False suppresses the
    // value-changed callback, so filling the panel does not report a change back to the logic.
    XmToggleButtonSetState(w, strcmp(text, "1") == 0, False);
  } else {
    // What remains is a label, such as an axis name or the radius/angle caption. Toggles are
    // tested first because a toggle button also has a label string and would otherwise have its
    // caption overwritten.
    XmString s = XmStringCreateLocalized(const_cast<char *>(text));
    XtVaSetValues(w, XmNlabelString, s, nullptr);
    XmStringFree(s);
  }
}

// Returns 0 and leaves *value alone when the place is out of range, empty or not a text field.
// Otherwise the result is the one number_field_read gives for the supplied range.
int read_number(int group, int index, const Number_range &range, double *value) {
  if (group < 0 || group >= CLIP_FIELD_GROUPS || index < 0 || index >= 10) return 0;
  Widget w = Fields[group][index];
  if (!w || !XmIsTextField(w)) return 0;
  return number_field_read(w, nullptr, range, value);
}

// Selects the row whose client data equals value, whatever its position: tool value 8 selects row
// 0, "IJK". An unknown value leaves the menu as it was, and a menu not built yet is skipped.
void set_menu(int group, int value) {
  int n = 0;
  Widget om = nullptr;
  Menu_item_rec *rows = menu_rows(group, &n, &om);
  if (!rows || !om) return;
  for (int r = 0; r < n; r++)
    if ((long)rows[r].client_data == value) XtarvOptionMenuSetState(om, rows, r, 0);
}

Widget menu_frame(int group) {
  switch (group) {
    case CLIPM_TOOL: return Clip_type_frame;
    case CLIPM_DOMAIN: return Clip_domain_frame;
    case CLIPM_PLANE_TYPE: return Clip_planeclptype_frame;
    case CLIPM_PLANE_EXT: return Clip_planeext_frame;
    case CLIPM_IJK_SLICE: return Clip_ijkslice_frame;
    case CLIPM_XYZ_SLICE: return Clip_xyzslice_frame;
    default: return nullptr;
  }
}

// Highlights or clears the change mark on one field, or on the whole group when index is negative.
void mark(int group, int index, int on) {
  if (group < 0 || group >= CLIP_FIELD_GROUPS) return;
  // Groups from CLIPM_TOOL upward are option menus. They have no widget in Fields, so their frame
  // is marked and the index plays no part.
  if (group >= CLIPM_TOOL) {
    if (Widget f = menu_frame(group)) XtarvIndicateChange(f, on, 0);
    return;
  }
  // A negative index expands to 0 through the group's size minus one; index 3 gives the single
  // pass 3..3. The k < 10 test in the loop keeps a larger index inside the table row.
  const int first = index < 0 ? 0 : index, last = index < 0 ? Clip_group_size[group] - 1 : index;
  for (int k = first; k <= last && k < 10; k++)
    if (Fields[group][k]) XtarvIndicateChange(Fields[group][k], on, group == CLIPF_BOX_INF ? 3 : 1);
}

// Turns a control code into a widget: a whole row for the delta and grid fields, the menu for the
// plane extents, or one row of the domain menu. Unknown codes and widgets not built yet have no
// effect.
void sensitive(int control, int on) {
  Widget w = control == CLIPS_DELTA       ? Clip_animdelta_form
             : control == CLIPS_PLANE_EXT ? Clip_planeext_optmen
             : control == CLIPS_GRID      ? Clip_grid_form
             : control >= CLIPS_DOMAIN_ROW && control < CLIPS_DOMAIN_ROW + 4
                 ? Clip_domain_menu[control - CLIPS_DOMAIN_ROW].widget
                 : nullptr;
  if (w) XtSetSensitive(w, on ? True : False);
}

// Makes the form of one tool kind the visible one. The array is indexed by the codes of
// Clip_type_menu, so both must change together when a kind is added.
void show_kind(int kind) {
  Widget forms[11] = {Clip_linesect_info, Clip_planesect_info, Clip_cylsect_info,
                      Clip_sphsect_info,  Clip_consect_info,   Clip_revsect_info,
                      Clip_rev1dsect_info, Clip_gensect_info,  Clip_ijksect_info,
                      Clip_xyzsect_info,  Clip_boxsect_info};
  // A kind outside 0..10 leaves shown null, which hides all the forms.
  Widget shown = kind >= 0 && kind <= 10 ? forms[kind] : nullptr;
  // Forms are compared by widget, not by kind. Going from cylinder (2) to cone (4) finds the same
  // shared form, which therefore stays managed and does not flicker. The others are unmanaged
  // before the new one is managed, so two forms are not laid out at the same time.
  for (Widget f : forms)
    if (f && f != shown && XtIsManaged(f)) XtUnmanageChild(f);
  if (shown) XtManageChild(shown);
}

// Replaces the whole contents of the list. A count of zero leaves it empty, and v is not read
// then.
void fill_list(Widget list, int n, const float *v) {
  XmListDeleteAllItems(list);
  for (int k = 0; k < n; k++) {
    char buf[32];
    // Four decimals in exponent form, so 12.5 shows as 1.2500e+01 and entries line up whatever
    // their size.
    snprintf(buf, sizeof buf, "%.4e", v[k]);
    XmString s = XmStringCreateLocalized(buf);
    // Position 0 means the end of the list, which keeps the entries in array order. The list
    // copies the string, so it can be freed right after.
    XmListAddItemUnselected(list, s, 0);
    XmStringFree(s);
  }
}

void rev_lists(int n, const float *distances, const float *radii, int minimum, int maximum,
               int slider, int value) {
  // The distance list stands for the whole group: clip_gen_revosect creates the bar and the radius
  // list in the same call, so testing one handle covers all three.
  if (!Clip_revodist_list) return;
  fill_list(Clip_revodist_list, n, distances);
  fill_list(Clip_revorad_list, n, radii);
  // The bar's range must hold its slider.
  if (maximum <= minimum) maximum = minimum + 1;
  // With minimum 1, maximum 1 and slider 3, the maximum becomes 2 and the slider 1. Values that
  // already fit, such as 1, 6 and 3, pass unchanged. The value itself is not adjusted, so the
  // caller must supply one between minimum and maximum minus slider.
  if (slider > maximum - minimum) slider = maximum - minimum;
  XtVaSetValues(Clip_revolist_scrollbar, XmNminimum, minimum, XmNmaximum, maximum, XmNsliderSize,
                slider, XmNvalue, value, nullptr);
}

// The editor's "Interactive\nTool" toggle follows the interactive clip state.
void (*Previous_show)(int) = nullptr;
// Several panels can listen for interactive clip state. Selector 1 is this editor; other selectors
// go to the handler that was installed before this one, so that panel keeps working.
void interactive_show(int selector) {
  if (selector != 1) {
    if (Previous_show) Previous_show(selector);
    return;
  }
  const Clip_interactive_controls_rec &c = Clip_interactive_controls[1];
  // Without the toggle the editor section has not been built, so there is nothing to refresh.
  if (!Clip_tool_intracttggl) return;
  // The state is set without notifying, as a callback here would send the same state back to the
  // logic through clip_interactive_chngCB.
  XmToggleButtonSetState(Clip_tool_intracttggl, c.toggle ? True : False, False);
  XtSetSensitive(Clip_tool_intracttggl, c.toggle_sensitive ? True : False);
  // The sliders, arrows and XYZ range act only while the clip is interactive.
  const Boolean on = c.sliders_sensitive ? True : False;
  // Both tool kinds are updated whichever is showing, so a hidden form is already right when
  // show_kind reveals it.
  for (Widget w : {Clip_ijk_intrminaro, Clip_ijk_intrscale, Clip_ijk_intrplusaro,
                   Clip_xyz_intrminaro, Clip_xyz_intrscale, Clip_xyz_intrplusaro,
                   Clip_xyzscl_minval, Clip_xyzscl_maxval, Clip_xyzscl_stepval})
    if (w) XtSetSensitive(w, on);
  // The scales and value fields of both kinds are built together by clip_gen_createsect, so this
  // one test also covers the XYZ widgets used below.
  if (!Clip_ijk_intrscale) return;
  // The scales run from -100 to 100, so a position beyond that is pinned to the nearer end: 130 is
  // shown as 100.
  XmScaleSetValue(Clip_ijk_intrscale, c.ijk_slider < -100 ? -100 : c.ijk_slider > 100 ? 100 : c.ijk_slider);
  XmScaleSetValue(Clip_xyz_intrscale, c.xyz_slider < -100 ? -100 : c.xyz_slider > 100 ? 100 : c.xyz_slider);
  // A drag writes the value it reached into the "Value" field.
  static std::string shown_ijk, shown_xyz;
  // The text is written only when the logic's value differs from the last one seen, so a refresh
  // for another reason does not overwrite what the user is typing.
  if (c.ijk_value != shown_ijk) {
    shown_ijk = c.ijk_value;
    // An empty value is remembered but not written. The field keeps its old text, and the next
    // non-empty value counts as a change even if it equals the one shown before.
    if (!shown_ijk.empty()) XmTextFieldSetString(Clip_ijkdim1_value, const_cast<char *>(shown_ijk.c_str()));
  }
  // Same rule as for the IJK value, with its own remembered string so the two fields do not
  // disturb each other.
  if (c.xyz_value != shown_xyz) {
    shown_xyz = c.xyz_value;
    if (!shown_xyz.empty()) XmTextFieldSetString(Clip_xyz_value, const_cast<char *>(shown_xyz.c_str()));
  }
}

}  // namespace

// Builds a left arrow, a scale and a right arrow in one row and returns the three through the
// pointers. They start insensitive because they act only during an interactive clip. They are
// created from left to right, since the scale attaches to the left arrow and the right arrow to
// the scale.
void clip_slider_row(Widget parent, const char *prefix, const char *left_name, const char *right_name,
                Widget *left, Widget *scale, Widget *right, XtCallbackProc arrow_cb,
                XtCallbackProc drag_cb, XtCallbackProc changed_cb) {
  Widget row = XtVaCreateManagedWidget((std::string(prefix) + "IntForm").c_str(), xmFormWidgetClass,
                                       parent, nullptr);
  *left = XtVaCreateManagedWidget(left_name, xmArrowButtonWidgetClass, row, XmNarrowDirection,
                                  XmARROW_LEFT, XmNwidth, 20, XmNheight, 20, XmNsensitive, False,
                                  XmNleftAttachment, XmATTACH_FORM, XmNtopAttachment, XmATTACH_FORM,
                                  nullptr);
  // The client data is the direction, -1 for the left arrow and 1 for the right, so one callback
  // can serve both.
  XtAddCallback(*left, XmNactivateCallback, arrow_cb, (XtPointer)-1L);
  // The scale is 37 characters wide. If the menu font has not been measured yet, a width of 7 is
  // assumed, which gives 259 pixels.
  const int width = 37 * (Menu_font_width > 0 ? Menu_font_width : 7);
  *scale = XtVaCreateManagedWidget((std::string(prefix) + "IntScale").c_str(), xmScaleWidgetClass,
                                   row, XmNorientation, XmHORIZONTAL, XmNminimum, -100, XmNmaximum,
                                   100, XmNdecimalPoints, 2, XmNvalue, 0, XmNshowValue, False,
                                   XmNprocessingDirection, XmMAX_ON_RIGHT, XmNscaleWidth, width,
                                   XmNscaleHeight, 20, XmNsensitive, False, XmNleftAttachment,
                                   XmATTACH_WIDGET, XmNleftWidget, *left, XmNtopAttachment,
                                   XmATTACH_FORM, nullptr);
  // Dragging and settling have separate callbacks. The drag callback passes on the scale's current
  // value, while the one for the finished change just tells the logic that the movement is over.
  value_slider_callbacks(*scale, drag_cb, changed_cb);
  *right = XtVaCreateManagedWidget(right_name, xmArrowButtonWidgetClass, row, XmNarrowDirection,
                                   XmARROW_RIGHT, XmNwidth, 20, XmNheight, 20, XmNsensitive, False,
                                   XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, *scale,
                                   XmNtopAttachment, XmATTACH_FORM, nullptr);
  XtAddCallback(*right, XmNactivateCallback, arrow_cb, (XtPointer)1L);
}

namespace {

// A plain field of group at index (9 or 11 columns, at most 11 characters).
Widget plain_field(Widget parent, const char *name, int columns, int group, int index, int slot,
                   XtCallbackProc cb) {
  return field(parent, name, group, index, slot, cb, columns, 11);
}

// Common end of the text field callbacks: they supply the group, and the index and slot come from
// the client data that field_client packed.
void field_chng(int group, XtPointer client) {
  clip_fieldgroup_chng(group, client_index(client), client_slot(client));
}

}  // namespace

// Gives code outside this unit the widget for a group and index. For a menu group that is the
// frame, and the index is ignored, though it must still be within 0..9. The result is null for a
// bad position or a widget not yet built.
Widget clip_section_widget(int group, int index) {
  if (group < 0 || group >= CLIP_FIELD_GROUPS || index < 0 || index >= 10) return nullptr;
  if (group >= CLIPM_TOOL) return menu_frame(group);
  return Fields[group][index];
}

// ---- callbacks -------------------------------------------------------------------------

void clip_tool_chngCB(Widget, XtPointer client, XtPointer) { clip_tool_chng((int)(long)client); }
// Menu choices travel as a float through clip_menu_chng. The index is 0 because a menu has a
// single value.
void clip_domain_chngCB(Widget, XtPointer client, XtPointer) {
  clip_menu_chng(CLIPM_DOMAIN, 0, (float)(long)client);
}
// Motif has already flipped the toggle when this runs, so the state read here is the one the user
// wants. Selector 1 names this editor, as in interactive_show.
void clip_interactive_chngCB(Widget w, XtPointer, XtPointer) {
  clip_interactive_chng(1, XmToggleButtonGetState(w) ? 1 : 0, Part_wrking_extnumber, Part_wrking_cnt);
}
void clip_deltatext_chngCB(Widget, XtPointer client, XtPointer) { field_chng(CLIPF_DELTA, client); }
void clip_get_coordsCB(Widget, XtPointer client, XtPointer) { clip_get_coords((int)(long)client, 1); }
void clip_set_coordsCB(Widget, XtPointer client, XtPointer) { clip_set_coords((int)(long)client); }
void clip_linetext_chngCB(Widget, XtPointer client, XtPointer) { field_chng(CLIPF_LINE, client); }
// One callback serves two groups, and the slot separates them: the corners use 63 to 71, the grid
// counts 55 and 56. Slot 56 therefore goes to CLIPF_GRID with index 1.
void clip_planetext_chngCB(Widget, XtPointer client, XtPointer) {
  field_chng(client_slot(client) >= 63 ? CLIPF_PLANE : CLIPF_GRID, client);
}
void clip_boxtext_chngCB(Widget, XtPointer client, XtPointer) { field_chng(CLIPF_BOX, client); }
// Only the index is taken from the client data. Index 4, for example, is the maximum Y side, and
// 1.0 means that side is infinite.
void clip_boxtggl_chngCB(Widget w, XtPointer client, XtPointer) {
  clip_menu_chng(CLIPF_BOX_INF, client_index(client), XmToggleButtonGetState(w) ? 1.0f : 0.0f);
}
void clip_cylconsphtext_chngCB(Widget, XtPointer client, XtPointer) {
  field_chng(CLIPF_CYLCONSPH, client);
}
void clip_revotext_chngCB(Widget, XtPointer client, XtPointer) { field_chng(CLIPF_REVO, client); }
void clip_revoparttext_chngCB(Widget, XtPointer client, XtPointer) { field_chng(CLIPF_REV1D, client); }
void clip_geneqtext_chngCB(Widget, XtPointer client, XtPointer) { field_chng(CLIPF_GENEQ, client); }
void clip_planetype_chngCB(Widget, XtPointer client, XtPointer) {
  clip_menu_chng(CLIPM_PLANE_TYPE, 0, (float)(long)client);
}
void clip_planeextent_chngCB(Widget, XtPointer client, XtPointer) {
  clip_menu_chng(CLIPM_PLANE_EXT, 0, (float)(long)client);
}
// The bar's value is a 1-based list position, and it becomes the top visible row in both lists.
// This is why the bar's minimum is 1: Motif takes position 0 to mean the last item.
void clip_revo_sbarmovedCB(Widget, XtPointer, XtPointer call) {
  const int value = static_cast<XmScrollBarCallbackStruct *>(call)->value;
  XmListSetPos(Clip_revodist_list, value);
  XmListSetPos(Clip_revorad_list, value);
}

void clip_ijkslice_chngCB(Widget, XtPointer client, XtPointer) {
  clip_menu_chng(CLIPM_IJK_SLICE, 0, (float)(long)client);
}
// Slot 48 is the slice value; the remaining fields using this callback, slots 94 to 99, belong to
// the range group.
void clip_ijktext_chngCB(Widget, XtPointer client, XtPointer) {
  field_chng(client_slot(client) == 48 ? CLIPF_IJK_VALUE : CLIPF_IJK_RANGE, client);
}
void clip_ijkinterslider_movmntCB(Widget, XtPointer, XtPointer call) {
  clip_ijkinterslider_movmnt(1, static_cast<XmScaleCallbackStruct *>(call)->value);
}
void clip_ijkinterslider_chngCB(Widget, XtPointer, XtPointer) { clip_ijkinterslider_changed(); }
void clip_ijkinterarrow_chngCB(Widget, XtPointer client, XtPointer) {
  clip_ijkinterslider_arrow((int)(long)client);
}
// The dialog comes first because building it creates the fields and makes sure a set_text hook is
// present. Filling the extents before that would find no widgets to write to.
void clip_ijkshowparent_extentsCB(Widget, XtPointer, XtPointer) {
  XtManageChild(clip_gen_ijkextentdialog());
  clip_ijkparentextents_init(2);
}
void clip_xyzslice_chngCB(Widget, XtPointer client, XtPointer) {
  clip_menu_chng(CLIPM_XYZ_SLICE, 0, (float)(long)client);
}
// The minimum and maximum both carry slot 72 and are told apart by their index, 0 or 1. The value
// has slot 48 and the step slot 78.
void clip_xyztext_chngCB(Widget, XtPointer client, XtPointer) {
  const int slot = client_slot(client);
  field_chng(slot == 48 ? CLIPF_XYZ_VALUE : slot == 78 ? CLIPF_XYZ_STEP : CLIPF_XYZ_MINMAX, client);
}
void clip_xyzinterslider_movmntCB(Widget, XtPointer, XtPointer call) {
  clip_xyzinterslider_movmnt(1, static_cast<XmScaleCallbackStruct *>(call)->value);
}
void clip_xyzinterslider_chngCB(Widget, XtPointer, XtPointer) { clip_xyzinterslider_changed(); }
void clip_xyzinterarrow_chngCB(Widget, XtPointer client, XtPointer) {
  clip_xyzinterslider_arrow((int)(long)client);
}

// ---- builders ----------------------------------------------------------------------------

Widget clip_gen_ijksect(Widget parent) {
  Widget form = rowcol(parent, "ClpDetEdIJKForm", false, false);
  clip_slider_row(form, "ClpDetEdIJK", "ClpDetEdIJKIntlArrow", "ClpDetEdIJKIntrArrow",
             &Clip_ijk_intrminaro, &Clip_ijk_intrscale, &Clip_ijk_intrplusaro,
             clip_ijkinterarrow_chngCB, clip_ijkinterslider_movmntCB, clip_ijkinterslider_chngCB);
  Widget slice = rowcol(form, "ClpDetEdIJKSliceRowColumn", true);
  Clip_ijkslice_frame = section_mark_frame(slice, "ClpDetEdIJKFrame");
  Clip_ijkslice_optmen =
      option_menu(Clip_ijkslice_frame, "ClpDetEdIJKSlice", "Mesh\nSlice", Clip_ijkslice_menu, 3);
  Clip_ijkdim1_value = input(slice, "ClpDetEdIJKValue", "Value", 9, 11, CLIPF_IJK_VALUE, 0, 48,
                             clip_ijktext_chngCB);
  // Three rows of five cells. The two empty labels below fill the cells above the row label and
  // the axis name, so Min, Max and Step stand over their columns.
  Widget grid = XtVaCreateManagedWidget("ClpDetEdIJKRowColumn", xmRowColumnWidgetClass, form,
                                        XmNorientation, XmHORIZONTAL, XmNpacking, XmPACK_COLUMN,
                                        XmNnumColumns, 3, XmNentryAlignment, XmALIGNMENT_CENTER,
                                        nullptr);
  label(grid, "ClpDetEdIJKGapLabel", "");
  label(grid, "ClpDetEdIJKGapLabel", "");
  label(grid, "ClpDetEdIJKMinLabel", "  Min");
  label(grid, "ClpDetEdIJKMaxLabel", "  Max");
  label(grid, "ClpDetEdIJKStepLabel", " Step");
  // Rows D(2) and D(3): label, axis name, minimum, maximum, step.
  static const char *const Names[2][5] = {
      {"ClpDetEdIJKDim2Label1", "ClpDetEdIJKLabel1", "ClpDetEdIJKMinVal2", "ClpDetEdIJKMaxVal2", "ClpDetEdIJKStpVal2"},
      {"ClpDetEdIJKDim3Label2", "ClpDetEdIJKLabel2", "ClpDetEdIJKMinVal3", "ClpDetEdIJKMaxVal3", "ClpDetEdIJKStpVal3"}};
  for (int r = 0; r < 2; r++) {
    label(grid, Names[r][0], r == 0 ? "D(2)" : "D(3)");
    // J and K are the starting names and suit a slice in I. The labels are kept in Fields so
    // set_text can rename them when another slice is chosen.
    Widget axis = label(grid, Names[r][1], r == 0 ? "J" : "K");
    Fields[CLIPF_IJK_AXISLBL][r] = axis;
    // fields in slot order 94..99: D(2) min max, D(3) min max, D(2) step, D(3) step
    plain_field(grid, Names[r][2], 9, CLIPF_IJK_RANGE, 2 * r, 94 + 2 * r, clip_ijktext_chngCB);
    // For the D(3) row, r = 1 gives minimum index 2 with slot 96, maximum index 3 with slot 97,
    // and step index 5 with slot 99. The steps come after all the limits, so an index here is not
    // simply row times three plus column.
    plain_field(grid, Names[r][3], 9, CLIPF_IJK_RANGE, 2 * r + 1, 95 + 2 * r, clip_ijktext_chngCB);
    plain_field(grid, Names[r][4], 9, CLIPF_IJK_RANGE, 4 + r, 98 + r, clip_ijktext_chngCB);
    const std::string row = r == 0 ? "D(2) " : "D(3) ";
    // The names are set from Fields, so this has to follow the three plain_field calls that fill
    // those entries.
    number_field_name(Fields[CLIPF_IJK_RANGE][2 * r], (row + "Min").c_str());
    number_field_name(Fields[CLIPF_IJK_RANGE][2 * r + 1], (row + "Max").c_str());
    number_field_name(Fields[CLIPF_IJK_RANGE][4 + r], (row + "Step").c_str());
  }
  Clip_ijkdim2minmax_label = Fields[CLIPF_IJK_AXISLBL][0];
  Clip_ijkdim3minmax_label = Fields[CLIPF_IJK_AXISLBL][1];
  XtarvCreateButton(form, "ClpDetEdIJKMinMax", "Show Parent IJK Extents...", XtarvPUSHBUTTON, ' ',
                    clip_ijkshowparent_extentsCB, nullptr, nullptr, 0);
  // Publishing the handle is what makes the form known to show_kind.
  Clip_ijksect_info = form;
  return form;
}

// Builds the XYZ tool's form hidden: the slider row, the Min, Max and Step fields that bound the
// interactive movement, and the slice menu with its value.
Widget clip_gen_xyzsect(Widget parent) {
  Widget form = rowcol(parent, "ClpDetEdXYZForm", false, false);
  clip_slider_row(form, "ClpDetEdXYZ", "ClpDetEdXYZIntLArrow", "ClpDetEdXYZIntrArrow",
             &Clip_xyz_intrminaro, &Clip_xyz_intrscale, &Clip_xyz_intrplusaro,
             clip_xyzinterarrow_chngCB, clip_xyzinterslider_movmntCB, clip_xyzinterslider_chngCB);
  Widget range = rowcol(form, "ClpDetEdXYZSclRowColumn", true);
  // The label handles are kept next to the fields so that the captions can be reached separately
  // from the input.
  Clip_xyzscl_minval = input(range, "ClpDetEdXYZSclMinVal", "Min", 11, 11, CLIPF_XYZ_MINMAX, 0, 72,
                             clip_xyztext_chngCB, &Clip_xyzscl_minlbl);
  Clip_xyzscl_maxval = input(range, "ClpDetEdXYZSclMaxVal", "Max", 11, 11, CLIPF_XYZ_MINMAX, 1, 72,
                             clip_xyztext_chngCB, &Clip_xyzscl_maxlbl);
  Clip_xyzscl_stepval = input(form, "ClpDetEdXYZSclStepVal", "Step", 11, 11, CLIPF_XYZ_STEP, 0, 78,
                              clip_xyztext_chngCB, &Clip_xyzscl_steplbl);
  // These start disabled like the slider row; interactive_show enables them together when the
  // interactive clip becomes active.
  for (Widget w : {Clip_xyzscl_minval, Clip_xyzscl_maxval, Clip_xyzscl_stepval})
    XtSetSensitive(w, False);
  Widget slice = rowcol(form, "ClpDetEdXYZSliceRowColumn", true);
  Clip_xyzslice_frame = section_mark_frame(slice, "ClpDetEdXYZFrame");
  Clip_xyzslice_optmen =
      option_menu(Clip_xyzslice_frame, "ClpDetEdXYZSlice", "Mesh\nSlice", Clip_xyzslice_menu, 3);
  Clip_xyz_value = input(slice, "ClpDetEdXYZValue", "Value", 11, 11, CLIPF_XYZ_VALUE, 0, 48,
                         clip_xyztext_chngCB);
  Clip_xyzsect_info = form;
  return form;
}

// Returns the one parent extents dialog, positioned near the pointer but unmanaged by this
// function; clip_ijkshowparent_extentsCB shows it. It does not depend on the clip section having
// been built.
Widget clip_gen_ijkextentdialog() {
  // Left of and above the pointer by 40 characters and 18 lines, at least 15 from the corner.
  Position x = 0, y = 0;
  place_near_pointer(Main_win[0], 40 * Menu_font_width, 18 * Menu_font_size, PLACE_CLAMP,
                     PLACE_CLAMP, &x, &y);
  // Keeps the dialog clear of the top left corner of the screen: an x of 3 becomes 15, while 200
  // is left alone.
  if (x < 15) x = 15;
  if (y < 15) y = 15;
  // On later calls the existing dialog is moved and its contents are kept.
  if (Clip_ijkextents_dialog) {
    XtVaSetValues(Clip_ijkextents_dialog, XmNx, x, XmNy, y, nullptr);
    return Clip_ijkextents_dialog;
  }
  // Its fields are filled through the logic's hook, which the quick panel
  // may need before the section exists.
  if (!Clip_section_calls.set_text) Clip_section_calls.set_text = set_text;
  // The address of the handle, not its value, goes to the close routine because the handle is not
  // assigned until this call returns.
  Clip_ijkextents_dialog = near_pointer_form_dialog("ClpIJKExtentsDialog", "Parent Part IJK Extents",
                                                    40, 18, unmanage_rout, &Clip_ijkextents_dialog);
  // Placed again with the values computed above, so the first opening follows the same 15 pixel
  // limit as later ones.
  XtVaSetValues(Clip_ijkextents_dialog, XmNx, x, XmNy, y, nullptr);
  Widget column = dialog_column(Clip_ijkextents_dialog, "ClpIJKExtColumn");
  // Four rows of four cells: a heading row with an empty corner, then one row for each of I, J and
  // K.
  Widget grid = XtVaCreateManagedWidget("ClpIJKExtRowColumn", xmRowColumnWidgetClass, column,
                                        XmNorientation, XmHORIZONTAL, XmNpacking, XmPACK_COLUMN,
                                        XmNnumColumns, 4, XmNentryAlignment, XmALIGNMENT_CENTER,
                                        nullptr);
  label(grid, "ClpIJKExtGapLabel", "");
  label(grid, "ClpIJKExtIJKMinLabel", "  Min");
  label(grid, "ClpIJKExtMaxLabel", "  Max");
  label(grid, "ClpIJKExtStepLabel", " Step");
  static const char *const Rows[3][4] = {
      {"ClpIJKExtILabel", "ClpIJKExtIMinText", "ClpIJKExtIMaxText", "ClpIJKExtIStpText"},
      {"ClpIJKExtJLabel", "ClpIJKExtJMinText", "ClpIJKExtJMaxText", "ClpIJKExtJStpText"},
      {"ClpIJKExtKLabel", "ClpIJKExtKMinText", "ClpIJKExtKMaxText", "ClpIJKExtKStpText"}};
  for (int r = 0; r < 3; r++) {
    label(grid, Rows[r][0], std::string(1, "IJK"[r]).c_str());
    // group order: I min max, J min max, K min max, then the I J K steps
    const int index[3] = {2 * r, 2 * r + 1, 6 + r};
    // For J the minimum goes to index 2, the maximum to 3 and the step to 7. The logic fills the
    // group by these indices, so the mapping must not change on its own.
    for (int c = 0; c < 3; c++) {
      Widget_args a;
      // The extents belong to the parent part and are shown for information, so the fields cannot
      // be edited and no Return callback is attached.
      a.set(XmNcolumns, 9).set(XmNmaxLength, 11).set(XmNeditable, False);
      a.set(XmNcursorPositionVisible, False).set(XmNshadowThickness, 1).font();
      Widget t = XtCreateManagedWidget(Rows[r][c + 1], xmTextFieldWidgetClass, grid, a.list(), a.count());
      XtAddCallback(t, XmNfocusCallback, XtarvTextFocus, nullptr);
      XtAddCallback(t, XmNlosingFocusCallback, XtarvTextUnfocus, nullptr);
      Fields[CLIPF_IJK_EXTENTS][index[c]] = t;
    }
  }
  XtVaCreateManagedWidget("ClpIJKExtSeparator", xmSeparatorWidgetClass, column, nullptr);
  add_button(column, "Close", unmanage_rout, &Clip_ijkextents_dialog, nullptr, 0);
  return Clip_ijkextents_dialog;
}

// Builds the line tool's form hidden, with two end points and the number of points between which
// the line is divided.
Widget clip_gen_linesect(Widget parent) {
  Widget form = rowcol(parent, "ClpDetEdLineForm", false, false);
  static const char *const Labels[] = {"ClpDetEdLinePosLabel", "Pos", "ClpDetEdLinePt1Label", "Pt1",
                                       "ClpDetEdLinePt2Label", "Pt2"};
  static const char *const Names[2][3] = {
      {"ClpDetEdLineXpt1Text", "ClpDetEdLineYpt1Text", "ClpDetEdLineZpt1Text"},
      {"ClpDetEdLineXpt2Text", "ClpDetEdLineYpt2Text", "ClpDetEdLineZpt2Text"}};
  coord_grid(form, "ClpDetEdLine", Labels, Names, 2, CLIPF_LINE, clip_linetext_chngCB, -1);
  // The count shares the group of the coordinates, which occupy indices 0 to 5, and so takes index
  // 6. Its slot, 62, lies just below the first coordinate's 63.
  input(form, "ClpDetEdLinePtsText", "# of Points on Line", 3, 10, CLIPF_LINE, 6, 62,
        clip_linetext_chngCB);
  tool_buttons(form, "ClpDetEdLineGcoordButton", "ClpDetEdLineScoordButton", 0);
  Clip_linesect_info = form;
  return form;
}

// Builds the plane tool's form hidden: the type and extents menus, three corner points and the
// grid counts.
Widget clip_gen_planesect(Widget parent) {
  Widget form = rowcol(parent, "ClpDetEdPlaneForm", false, false);
  Widget menus = rowcol(form, "ClpDetEdPlaneMenuRowColumn", true);
  Clip_planeclptype_frame = section_mark_frame(menus, "ClpDetEdPlaneTypeFrame");
  Clip_planeclptype_optmen =
      option_menu(Clip_planeclptype_frame, "ClpDetEdPlaneType", "Type", Clip_planeclptype_menu, 2);
  Clip_planeext_frame = section_mark_frame(menus, "ClpDetEdPlaneExtFrame");
  Clip_planeext_optmen =
      option_menu(Clip_planeext_frame, "ClpDetEdPlaneExt", "Extents", Clip_planeext_menu, 2);
  static const char *const Labels[] = {"ClpDetEdPlanePosLabel", "Pos", "ClpDetEdPlaneC1Label", "C1",
                                       "ClpDetEdPlaneC2Label", "C2", "ClpDetEdPlaneC3Label", "C3"};
  static const char *const Names[3][3] = {
      {"ClpDetEdPlaneCrnr1xText", "ClpDetEdPlaneCrnr1yText", "ClpDetEdPlaneCrnr1zText"},
      {"ClpDetEdPlaneCrnr2xText", "ClpDetEdPlaneCrnr2yText", "ClpDetEdPlaneCrnr2zText"},
      {"ClpDetEdPlaneCrnr3xText", "ClpDetEdPlaneCrnr3yText", "ClpDetEdPlaneCrnr3zText"}};
  // Passing CLIPF_PLANE_LBL stores the X, Y and Z headings, so their text can be changed later
  // through set_text. The corners take indices 0 to 8 and slots 63 to 71.
  coord_grid(form, "ClpDetEdPlane", Labels, Names, 3, CLIPF_PLANE, clip_planetext_chngCB,
             CLIPF_PLANE_LBL);
  Clip_grid_form = rowcol(form, "ClpDetEdPlaneGridForm", true);
  label(Clip_grid_form, "ClpDetEdPlaneGrdLabel", "Grid Pts on: X");
  // Slots 55 and 56 are below 63, which is how clip_planetext_chngCB recognises the grid counts.
  field(Clip_grid_form, "ClpDetEdPlaneGrdXText", CLIPF_GRID, 0, 55, clip_planetext_chngCB, 3, 10);
  label(Clip_grid_form, "ClpDetEdPlaneGrdYLabel", "Y");
  field(Clip_grid_form, "ClpDetEdPlaneGrdYText", CLIPF_GRID, 1, 56, clip_planetext_chngCB, 3, 10);
  tool_buttons(form, "ClpDetEdPlaneGetCoordButton", "ClpDetEdPlaneSetCoordButton", 1);
  Clip_planesect_info = form;
  return form;
}

// Builds the XYZ box form hidden. Its grid is not made by coord_grid because a row of "Infinite"
// toggles stands above each row of limits.
Widget clip_gen_boxsect(Widget parent) {
  Widget form = rowcol(parent, "ClpDetEdBoxForm", false, false);
  // Five rows of four cells: the headings, then a toggle row and a text row for the minimum, and
  // the same pair for the maximum.
  Widget grid = XtVaCreateManagedWidget("ClpDetEdBoxCoordRowColumn", xmRowColumnWidgetClass, form,
                                        XmNorientation, XmHORIZONTAL, XmNpacking, XmPACK_COLUMN,
                                        XmNnumColumns, 5, XmNentryAlignment, XmALIGNMENT_CENTER,
                                        nullptr);
  static const char *const Xyz[3] = {"   X", "   Y", "   Z"};
  label(grid, "ClpDetEdBoxPosLabel", "Pos");
  for (int k = 0; k < 3; k++) label(grid, "ClpDetEdBoxCoordLabel", Xyz[k]);
  static const char *const Names[2][3] = {
      {"ClpDetEdBoxCrnr1xText", "ClpDetEdBoxCrnr1yText", "ClpDetEdBoxCrnr1zText"},
      {"ClpDetEdBoxCrnr2xText", "ClpDetEdBoxCrnr2yText", "ClpDetEdBoxCrnr2zText"}};
  for (int r = 0; r < 2; r++) {
    label(grid, "ClpDetEdBoxGapLabel", "");
    for (int k = 0; k < 3; k++) {
      // A toggle has the same index in CLIPF_BOX_INF as its limit has in CLIPF_BOX. For maximum Z,
      // r = 1 and k = 2 give index 5 in both, with slot 107 for the toggle and 68 for the text.
      Widget t = XtarvCreateButton(grid, "ClpDetEdInfinite", "Infinite", XtarvTOGGLEBUTTONW, ' ',
                                   clip_boxtggl_chngCB, field_client(3 * r + k, 102 + 3 * r + k),
                                   nullptr, 0);
      XtVaSetValues(t, XmNindicatorType, XmN_OF_MANY, nullptr);
      Fields[CLIPF_BOX_INF][3 * r + k] = t;
    }
    label(grid, r == 0 ? "ClpDetEdBoxMinLabel" : "ClpDetEdBoxMaxLabel", r == 0 ? "Min" : "Max");
    for (int k = 0; k < 3; k++)
      number_field_name(
          field(grid, Names[r][k], CLIPF_BOX, 3 * r + k, 63 + 3 * r + k, clip_boxtext_chngCB),
          (std::string(r == 0 ? "Min " : "Max ") + "XYZ"[k]).c_str());
  }
  Clip_boxsect_info = form;
  return form;
}

// Return in a field of the quadric tools' shared section carries the
// field's clip slot: origin x y z 63-65, axis x y z 66-68, radius or angle 72.
static void cylconsph_slot_chngCB(Widget w, XtPointer client, XtPointer call) {
  // Rebuilds the packed client data that the clip callback expects from a bare slot. Slot 67, the
  // Y axis component, becomes index 4. Slot 72 is not contiguous with the rest and is mapped to
  // index 6 explicitly.
  const int slot = (int)(long)client;
  clip_cylconsphtext_chngCB(w, field_client(slot == 72 ? 6 : slot - 63, slot), call);
}

// The cylinder, cone and sphere take the quadric tools' section in its
// clip detail editor form; its fields are this section's group.
Widget clip_gen_cylconsphsect(Widget parent) {
  // The handlers are stored before the section is built so that they are in place when its widgets
  // are wired up.
  Quad_clip_handlers = {cylconsph_slot_chngCB, clip_get_coordsCB, clip_set_coordsCB};
  Widget form = quad_gen_cylconsph_sect(parent, 0);
  // Hidden at the start like the other tool forms, until show_kind manages it.
  XtUnmanageChild(form);
  // The order must agree with cylconsph_slot_chngCB: origin at 0 to 2, axis at 3 to 5, radius or
  // angle at 6. Otherwise an edit would be reported for a different field than the one read back.
  const Widget made[7] = {Clip_cylconsphorgx_text, Clip_cylconsphorgy_text,
                          Clip_cylconsphorgz_text, Clip_cylconsphaxsx_text,
                          Clip_cylconsphaxsy_text, Clip_cylconsphaxsz_text,
                          Clip_cylconsphradang_text};
  for (int k = 0; k < 7; k++) Fields[CLIPF_CYLCONSPH][k] = made[k];
  // The caption has its own group so that set_text can switch its wording between the tools
  // sharing this form.
  Fields[CLIPF_RADANG_LBL][0] = Clip_cylconsphradang_lbl;
  return form;
}

// Builds the revolution tool's form hidden: origin and axis, then the profile as parallel lists of
// distances and radii scrolled by one bar.
Widget clip_gen_revosect(Widget parent) {
  Widget form = rowcol(parent, "ClpDetEdRevoForm", false, false);
  static const char *const Labels[] = {"ClpDetEdRevoPosLabel", "", "ClpDetEdRevoOrigLabel", "Orig",
                                       "ClpDetEdRevoAxisvLabel", "Axis"};
  static const char *const Names[2][3] = {
      {"ClpDetEdRevoOrigxText", "ClpDetEdRevoOrigyText", "ClpDetEdRevoOrigzText"},
      {"ClpDetEdRevoAxisxText", "ClpDetEdRevoAxisyText", "ClpDetEdRevoAxiszText"}};
  coord_grid(form, "ClpDetEdRevo", Labels, Names, 2, CLIPF_REVO, clip_revotext_chngCB, -1);
  Widget heads = rowcol(form, "ClpDetEdRevoListLabelRowColumn", true);
  label(heads, "ClpDetEdRevoDistLabel", "Distance");
  label(heads, "ClpDetEdRevoRadLabel", "Radius");
  // The two lists side by side, the shared bar between them as tall as they are.
  Widget lists = XtVaCreateManagedWidget("ClpDetEdRevoListForm", xmFormWidgetClass, form, nullptr);
  Widget_args la;
  // The constant size policy keeps long entries from widening a list; the width is set explicitly
  // further down.
  la.set(XmNvisibleItemCount, 3).set(XmNlistSizePolicy, XmCONSTANT).font();
  la.set(XmNtopAttachment, XmATTACH_FORM).set(XmNleftAttachment, XmATTACH_FORM);
  Clip_revodist_list = XtCreateManagedWidget("ClpDetEdRevoDistList", xmListWidgetClass, lists,
                                             la.list(), la.count());
  // Created after the distance list, which it takes its top, bottom and left positions from. A
  // range of 1 to 2 with a slider of 1 is the smallest valid bar and allows just position 1;
  // rev_lists sets the real range.
  Clip_revolist_scrollbar = XtVaCreateManagedWidget(
      "ClpDetEdRevoDistRadScrollBar", xmScrollBarWidgetClass, lists, XmNorientation, XmVERTICAL,
      XmNminimum, 1, XmNmaximum, 2, XmNsliderSize, 1, XmNvalue, 1, XmNtopAttachment,
      XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, Clip_revodist_list, XmNbottomAttachment,
      XmATTACH_OPPOSITE_WIDGET, XmNbottomWidget, Clip_revodist_list, XmNleftAttachment,
      XmATTACH_WIDGET, XmNleftWidget, Clip_revodist_list, XmNleftOffset, 2, nullptr);
  XtAddCallback(Clip_revolist_scrollbar, XmNvalueChangedCallback, clip_revo_sbarmovedCB, nullptr);
  // Drag events are handled as well, so the lists follow while the slider is moving and not just
  // when it is released.
  XtAddCallback(Clip_revolist_scrollbar, XmNdragCallback, clip_revo_sbarmovedCB, nullptr);
  Widget_args ra;
  ra.set(XmNvisibleItemCount, 3).set(XmNlistSizePolicy, XmCONSTANT).font();
  ra.set(XmNtopAttachment, XmATTACH_FORM).set(XmNleftAttachment, XmATTACH_WIDGET);
  ra.set(XmNleftWidget, Clip_revolist_scrollbar).set(XmNleftOffset, 2);
  Clip_revorad_list = XtCreateManagedWidget("ClpDetEdRevoRadList", xmListWidgetClass, lists,
                                            ra.list(), ra.count());
  // Both lists are 16 character widths wide.
  XmString probe = XmStringCreateLocalized(const_cast<char *>("0000000000000000"));
  XmFontList fl = nullptr;
  // The width is measured in the list's own font, so it fits whatever font the resources selected.
  // Without a font list the widgets keep their natural width.
  XtVaGetValues(Clip_revodist_list, XmNfontList, &fl, nullptr);
  if (fl) {
    const Dimension w = XmStringWidth(fl, probe);
    XtVaSetValues(Clip_revodist_list, XmNwidth, w, nullptr);
    XtVaSetValues(Clip_revorad_list, XmNwidth, w, nullptr);
  }
  XmStringFree(probe);
  tool_buttons(form, "ClpDetEdRevoGetCoordButton", "ClpDetEdRevoSetCoordButton", 5);
  Clip_revsect_info = form;
  return form;
}

// Builds the form for revolving a 1-D part, hidden. It needs the part number besides an origin and
// an axis.
Widget clip_gen_rev1dsect(Widget parent) {
  Widget form = rowcol(parent, "ClpDetEdRevoForm", false, false);
  // The part number takes index 6, after the six coordinates at 0 to 5, and has slot 89 instead of
  // continuing their sequence.
  input(form, "ClpDetEdRevoPartidText", "Revolve Part", 4, 10, CLIPF_REV1D, 6, 89,
        clip_revoparttext_chngCB);
  static const char *const Labels[] = {"ClpDetEdRevoPPosLabel", "", "ClpDetEdRevoPOrigLabel", "Orig",
                                       "ClpDetEdRevoPAxisvLabel", "Axis"};
  static const char *const Names[2][3] = {
      {"ClpDetEdRevoPOrigxText", "ClpDetEdRevoPOrigyText", "ClpDetEdRevoPOrigzText"},
      {"ClpDetEdRevoPAxisxText", "ClpDetEdRevoPAxisyText", "ClpDetEdRevoPAxiszText"}};
  coord_grid(form, "ClpDetEdRevoP", Labels, Names, 2, CLIPF_REV1D, clip_revoparttext_chngCB, -1);
  Clip_rev1dsect_info = form;
  return form;
}

// Builds the general quadric form hidden: nine coefficients in three rows under their terms, and
// the right side of the equation.
Widget clip_gen_geneqsect(Widget parent) {
  Widget form = rowcol(parent, "ClpDetEdGeneqForm", false, false);
  static const char *const Rows[3] = {"     X^2     +     Y^2    +     Z^2     +",
                                      "     XY      +     YZ     +     XZ      +",
                                      "      X      +      Y     +      Z       "};
  static const char *const Terms[9] = {"X^2", "Y^2", "Z^2", "XY", "YZ", "XZ", "X", "Y", "Z"};
  for (int r = 0; r < 3; r++) {
    label(form, "ClpDetEdGeneqLabel", Rows[r]);
    Widget row = rowcol(form, "ClpDetEdGeneqRowColumn", true);
    for (int k = 0; k < 3; k++) {
      // The slots repeat in each row, 63 to 65, so the index is what identifies the coefficient.
      // The XZ term has r = 1 and k = 2, giving index 5 and slot 65, while Z has index 8 with the
      // same slot.
      Widget f = field(row, "ClpDetEdGeneqText", CLIPF_GENEQ, 3 * r + k, 63 + k, clip_geneqtext_chngCB);
      number_field_name(f, (std::string("Coefficient of ") + Terms[3 * r + k]).c_str());
    }
  }
  // The tenth field under the right end of the last row, "=" to its left.
  Widget last = rowcol(form, "ClpDetEdGeneq=RowColumn", true);
  XtVaSetValues(last, XmNpacking, XmPACK_COLUMN, XmNentryAlignment, XmALIGNMENT_END, nullptr);
  label(last, "ClpDetEdGeneqGapLabel", "");
  label(last, "ClpDetEdGeneq=Label", "=");
  // Index 9 is the last one Fields can hold, so this group has no room for another field.
  number_field_name(field(last, "ClpDetEdGeneq=Text", CLIPF_GENEQ, 9, 66, clip_geneqtext_chngCB),
                    "Right Side");
  Clip_gensect_info = form;
  return form;
}

// Unlike the tool forms this row is managed from the start, because the delta applies whatever
// tool is chosen. It returns the row, which clip_gen_createsect keeps as Clip_animdelta_form.
Widget clip_gen_animdelta(Widget parent) {
  Widget form = rowcol(parent, "ClpDetEdDeltaInputForm", true);
  Clip_deltax_text = input(form, "ClpDetEdDeltaxText", "X", 11, 11, CLIPF_DELTA, 0, 59, clip_deltatext_chngCB);
  Clip_deltay_text = input(form, "ClpDetEdDeltayText", "Y", 11, 11, CLIPF_DELTA, 1, 60, clip_deltatext_chngCB);
  Clip_deltaz_text = input(form, "ClpDetEdDeltazText", "Z", 11, 11, CLIPF_DELTA, 2, 61, clip_deltatext_chngCB);
  return form;
}

// Builds the whole section under parent and returns its main form unmanaged, so the caller decides
// when it appears. Menus come first, then the tool forms, the animation delta, and last the hooks.
Widget clip_gen_createsect(Widget parent) {
  Clip_create_mainform = XtVaCreateWidget("ClpDetEdMainForm", xmFormWidgetClass, parent, nullptr);
  Widget main = XtVaCreateManagedWidget("ClpDetEdMainRowColumn", xmRowColumnWidgetClass,
                                        Clip_create_mainform, XmNorientation, XmVERTICAL,
                                        XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment,
                                        XmATTACH_FORM, nullptr);
  // Tool, Interactive Tool and Domain.
  Widget type = XtVaCreateManagedWidget("ClpDetEdTypeForm", xmFormWidgetClass, main, nullptr);
  Clip_type_frame = section_mark_frame(type, "ClpDetEdClipTypeFrame");
  XtVaSetValues(Clip_type_frame, XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM,
                nullptr);
  Clip_type_optmen = option_menu(Clip_type_frame, "ClpDetEdClipType", "Tool", Clip_type_menu, 11);
  Clip_tool_intracttggl = XtarvCreateButton(type, "ClpDetEdIntr", "Interactive\nTool",
                                            XtarvTOGGLEBUTTON, ' ', clip_interactive_chngCB,
                                            nullptr, nullptr, 0);
  XtVaSetValues(Clip_tool_intracttggl, XmNindicatorType, XmN_OF_MANY, XmNtopAttachment,
                XmATTACH_FORM, XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, Clip_type_frame,
                XmNleftOffset, 10, nullptr);
  Clip_domain_frame = section_mark_frame(type, "ClpDetEdClipDomainFrame");
  XtVaSetValues(Clip_domain_frame, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, Clip_type_frame,
                XmNleftAttachment, XmATTACH_FORM, nullptr);
  Clip_domain_optmen = option_menu(Clip_domain_frame, "ClpDetEdClipDomain", "Domain", Clip_domain_menu, 4);

  // Clip Parameters: one subsection per tool kind.
  Widget param = rowcol(main, "ClpDetEdParamForm", false);
  title(param, "ClpDetEdParamLabel", "Clip Parameters");
  Widget pframe = XtVaCreateManagedWidget("ClpDetEdParamFrame", xmFrameWidgetClass, param, nullptr);
  Widget prc = rowcol(pframe, "ClpDetEdParamRowColumn", false);
  // This builder does not set the section handles itself, so its one form is assigned to all three
  // kinds here. The builders below store their own handles, and their return values can be
  // dropped.
  Clip_cylsect_info = Clip_consect_info = Clip_sphsect_info = clip_gen_cylconsphsect(prc);
  clip_gen_revosect(prc);
  clip_gen_rev1dsect(prc);
  clip_gen_geneqsect(prc);
  clip_gen_linesect(prc);
  clip_gen_planesect(prc);
  clip_gen_ijksect(prc);
  clip_gen_xyzsect(prc);
  clip_gen_boxsect(prc);

  // Animation Delta.
  Widget delta = rowcol(main, "ClpDetEdDeltaForm", false);
  title(delta, "ClpDetEdDeltaLabel", "Animation Delta");
  Widget dframe = XtVaCreateManagedWidget("ClpDetEdDeltaFrame", xmFrameWidgetClass, delta, nullptr);
  Widget drc = rowcol(dframe, "ClpDetEdDeltaRowColumn", false);
  Clip_animdelta_form = clip_gen_animdelta(drc);

  // The hooks are installed after the widgets they look up. set_text may already be present if the
  // extents dialog was opened earlier; it is then the same function.
  Clip_section_calls.set_text = set_text;
  Clip_section_calls.read_number = read_number;
  Clip_section_calls.set_menu = set_menu;
  Clip_section_calls.mark = mark;
  Clip_section_calls.sensitive = sensitive;
  Clip_section_calls.show_kind = show_kind;
  Clip_section_calls.rev_lists = rev_lists;
  // The test matters if the section is built a second time. Saving interactive_show as its own
  // predecessor would make it call itself without end for any selector other than 1.
  if (Clip_interactive_calls.show != interactive_show) Previous_show = Clip_interactive_calls.show;
  Clip_interactive_calls.show = interactive_show;
  // Set last, when the widgets and the show hook are both ready to take updates for selector 1.
  Clip_interactive_controls[1].built = 1;
  return Clip_create_mainform;
}
