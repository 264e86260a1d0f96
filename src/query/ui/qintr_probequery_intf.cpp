// The Interactive Probe Query panel and its display-attributes dialog (see
// qintr_probequery_intf.h).  The widgets only show the probe's settings and
// hand each change to the probe's logic (query/probe_cmds.h).
#include "query/ui/qintr_probequery_intf.h"

#include <Xm/DialogS.h>
#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/RowColumn.h>
#include <Xm/ScrolledW.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/screen.h"
#include "derived/intr_part_apply.h"
#include "derived/ui/section_widgets.h"
#include "model/part_table.h"
#include "model/variables.h"
#include "query/probe.h"
#include "query/probe_cmds.h"
#include "query/ui/query_panels.h"
#include "ui/feature_calls.h"
#include "ui/feature_panels.h"
#include "ui/file_select.h"
#include "ui/help_menu.h"
#include "ui/menus.h"
#include "ui/number_field.h"
#include "ui/panel_layout.h"
#include "ui/widget_helpers.h"
#include "variables/ui/variables_windep.h"

// Builds the probe query panel and its display dialog from Motif widgets, fills them from the
// probe's attribute array, and turns user actions into attribute updates. A refresh goes from
// iq_attributes through intrprobeq_init_sect to the menus, toggles, fields and listing. An edit
// goes the other way, from a callback to intrprobeq_attr_updt, intrprobeq_var_take or
// intrprobeq_getvals_probe. The probe logic reaches the panel through the two Probe_windep hooks
// that intrprobeq_gen_sect installs. The widgets live in file-level pointers that stay null until
// built, so the refresh routines test the panel or dialog pointer first.
#define PROBE_FILE_PURPOSE 9  // File Selection purpose: an ordinary local file

// The client value is the action code that intrprobeq_action_chngCB stores in IQ_ACTION and that
// intrprobeq_init_sect looks up to set the menu. The rows may therefore stand in any order, but
// the values must agree with the IQ_ constants tested in intrprobeq_action_sens.
Menu_item_rec Featintr_probeqaction_menu[7] = {
    {"Surface Pick", 'S', intrprobeq_action_chngCB, (XtPointer)1L, 1, 0, nullptr},
    {"Cursor", 'C', intrprobeq_action_chngCB, (XtPointer)2L, 1, 0, nullptr},
    {"Node", 'd', intrprobeq_action_chngCB, (XtPointer)5L, 1, 0, nullptr},
    {"IJK", 'I', intrprobeq_action_chngCB, (XtPointer)4L, 1, 0, nullptr},
    {"Element", 'E', intrprobeq_action_chngCB, (XtPointer)3L, 1, 0, nullptr},
    {"XYZ", 'X', intrprobeq_action_chngCB, (XtPointer)6L, 1, 0, nullptr},
    {"None", 'N', intrprobeq_action_chngCB, (XtPointer)0L, 1, 0, nullptr}};
// The values run against the row order here: the first row stores 1 and the second 0. The menu is
// set by value, not by row.
Menu_item_rec Featintr_probeqsearch_menu[2] = {
    {"Exact", 'E', intrprobeq_search_chngCB, (XtPointer)1L, 1, 0, nullptr},
    {"Closest Node", 'C', intrprobeq_search_chngCB, (XtPointer)0L, 1, 0, nullptr}};
// Row number and value coincide in this menu, and intrprobeq_action_sens relies on 1 meaning the
// pick method. Reordering the rows or changing the values calls for a look at that test.
Menu_item_rec Featintr_probemethod_menu[2] = {
    {"Continuous", 'C', intrprobeq_method_chngCB, (XtPointer)0L, 1, 0, nullptr},
    {"Pick (Use 'p')", 'P', intrprobeq_method_chngCB, (XtPointer)1L, 1, 0, nullptr}};
// The client data is the attribute word that intrprobeq_toggle_chngCB updates. The widget member
// is read back by intrprobeq_reportby_init, which addresses the components by their row here, so
// the order X, Y, Z, magnitude matters.
Menu_item_rec Featintr_probeqreportby_menu[4] = {
    {"X-Component", 'X', intrprobeq_toggle_chngCB, (XtPointer)11L, XtarvTOGGLEBUTTON, 0, nullptr},
    {"Y-Component", 'Y', intrprobeq_toggle_chngCB, (XtPointer)12L, XtarvTOGGLEBUTTON, 0, nullptr},
    {"Z-Component", 'Z', intrprobeq_toggle_chngCB, (XtPointer)13L, XtarvTOGGLEBUTTON, 0, nullptr},
    {"Magnitude", 'M', intrprobeq_toggle_chngCB, (XtPointer)14L, XtarvTOGGLEBUTTON, 0, nullptr}};

// Doubles as the sign that the panel exists: it is assigned after the widgets have been built, and
// the refresh routines do nothing while it is null.
Widget Featintr_probeq_form = nullptr;
Widget Featintr_probeqvar_list = nullptr;
Widget Featintr_probeqaction_optmen = nullptr;
Widget Featintr_probeqsearch_form = nullptr;
Widget Featintr_probeqsearch_optmen = nullptr;
Widget Featintr_probemethod_optmen = nullptr;
Widget Featintr_probeqvalue_lbl = nullptr;
Widget Featintr_probeqvalue_text = nullptr;
Widget Featintr_probeqitems_text = nullptr;
// One flat array for the four entity rows: 0 is the node, 1 the element, 2 to 4 are I, J, K and 5
// to 7 are X, Y, Z. intrprobeq_gen_sect fills it and intrprobeq_getvals_create reads it with the
// same offsets, so the two must change together.
Widget Featintr_probeqentity_text[8] = {};
// Built on first use and then kept; closing it merely unmanages it.
Widget Featintr_probeqdispattr_dialog = nullptr;

namespace {

// The rows of given-entity fields shown per action: node, element, IJK, XYZ.
enum { ROW_NODE, ROW_ELEMENT, ROW_IJK, ROW_XYZ, ENTITY_ROWS };
// At most one of these rows is managed at a time, as intrprobeq_action_sens decides from the
// action.
Widget Entity_rows[ENTITY_ROWS];
// The display-attributes dialog's toggles (words 3, 6, 10, 18), size field
// and colour fields (label 7..9, marker 20..22).
Widget Disp_toggles[4], Disp_size, Label_rgb[3], Marker_rgb[3];
// Runs parallel to Disp_toggles: entry k is the attribute word shown by toggle k, so the order
// must match the creation order in intrprobeq_gen_dispattrdialog.
const int Disp_words[4] = {IQ_DISPLAY_ID, IQ_LABEL_VISIBLE, IQ_LABEL_ON_TOP, IQ_MARKER_VISIBLE};

// The format must take exactly one floating-point value. The buffer holds even the longest float
// printed with %.2f: a sign, 39 digits, the point and two decimals make 43 characters.
void show_text(Widget w, const char *format, float v) {
  char buf[48];
  snprintf(buf, sizeof buf, format, v);
  XmTextFieldSetString(w, buf);
}

// The label widget keeps its own copy of the compound string, so the string made here has to be
// freed here.
void set_label(Widget w, const std::string &text) {
  XmString s = XmStringCreateLocalized(const_cast<char *>(text.c_str()));
  XtVaSetValues(w, XmNlabelString, s, nullptr);
  XmStringFree(s);
}

// Accepts a null widget, so callers need not check whether a row was created.
void show(Widget w, bool on) {
  if (!w) return;
  if (on)
    XtManageChild(w);
  else
    XtUnmanageChild(w);
}

// A row of labelled fields calling intrprobeq_createCB with kind on Return.
Widget entity_row(Widget parent, const char *name, const char *const *labels, int n, int first,
                  int kind, int columns) {
  // Created unmanaged, so the row stays hidden until intrprobeq_action_sens shows it.
  Widget row = XtVaCreateWidget(name, xmRowColumnWidgetClass, parent, XmNorientation, XmHORIZONTAL,
                                XmNmarginHeight, 0, nullptr);
  for (int k = 0; k < n; k++) {
    const std::string base = std::string(name) + std::to_string(k);
    XtarvCreateLabel(row, (base + "Label").c_str(), labels[k]);
    // Each field of the row carries the same kind, so Return in any one of them submits the whole
    // row.
    Widget f = section_text(row, (base + "TextF").c_str(), columns, intrprobeq_createCB, kind);
    Featintr_probeqentity_text[first + k] = f;
  }
  return row;
}

// Replaces the whole listing instead of appending to it. The insertion position goes to the end
// because a text widget by default keeps that position in view.
void listing_refresh() {
  if (!Featintr_probeq_form) return;
  std::string heading, text;
  intrprobeq_listing(&heading, &text);
  XmTextSetString(Featintr_probeqvalue_text, const_cast<char *>(text.c_str()));
  XmTextSetInsertionPosition(Featintr_probeqvalue_text, (XmTextPosition)text.size());
  set_label(Featintr_probeqvalue_lbl, heading);
}

// Drops the int result of intrprobeq_init_sect so that the refresh hook can be a plain void
// function.
void panel_refresh() { intrprobeq_init_sect(); }

// Turns a variable id into its row in the variable table, since ids are not row numbers. Returns
// -1 for an unknown id and also while no table exists, because the loop condition tests the
// pointer first.
int var_row_of(int id) {
  for (int r = 0; Variables && r < Var_avail_cnt; r++)
    if (Variables[r].id == id) return r;
  return -1;
}

// Shows the controls that belong to the action: search and method for the two picking actions, one
// entity row for node, element, IJK or XYZ, and none of these for any other action.
void intrprobeq_action_sens(int action) {
  const bool picks = action == IQ_SURFACE || action == IQ_CURSOR;
  show(Featintr_probeqsearch_form, picks);
  show(Featintr_probemethod_optmen, picks);
  show(Entity_rows[ROW_NODE], action == IQ_NODE);
  show(Entity_rows[ROW_ELEMENT], action == IQ_ELEMENT);
  show(Entity_rows[ROW_IJK], action == IQ_IJK);
  show(Entity_rows[ROW_XYZ], action == IQ_XYZ);
  // The method is read from the menu, not from the attributes, so the caller must set the method
  // menu before calling this.
  if (picks &&
      XtarvOptionMenuCurrentState(Featintr_probemethod_optmen, Featintr_probemethod_menu) == 1) {
    caddtxt("");
    caddtxt("**NOTE**: Setting the Plane tool using the 'p' key is");
    caddtxt("disabled while interactive queries are in request mode.");
  }
}

// Sets the component toggles by the type of the probed variable. Type 1 enables the four from the
// IQ_VECTOR_BY words; type 2 enables the first three from the IQ_COORD_BY words, so for k = 3 the
// magnitude is off and insensitive. Other types disable them all. With an unknown or inactive
// variable the toggles keep their previous state.
void intrprobeq_reportby_init(const float *a) {
  const int r = var_row_of(our_rint(a[IQ_VARIABLE]));
  if (r < 0 || !Variables[r].active) return;
  const int type = Variables[r].type;
  for (int k = 0; k < 4; k++) {
    Widget t = Featintr_probeqreportby_menu[k].widget;
    if (!t) continue;
    bool sensitive = false, on = false;
    if (type == 1) {
      sensitive = true;
      on = a[IQ_VECTOR_BY + k] == 1.0f;
    } else if (type == 2 && k < 3) {
      sensitive = true;
      on = a[IQ_COORD_BY + k] == 1.0f;
    }
    XtSetSensitive(t, sensitive);
    // False suppresses the value-changed callback; otherwise a refresh would send the shown state
    // back as if the user had changed it.
    XmToggleButtonSetState(t, on, False);
  }
}

// Does nothing unless the dialog is managed, so a dialog that is being opened must be managed
// before this is called.
void intrprobeq_displayattr_init(const float *a) {
  if (!Featintr_probeqdispattr_dialog || !XtIsManaged(Featintr_probeqdispattr_dialog)) return;
  for (int k = 0; k < 4; k++)
    XmToggleButtonSetState(Disp_toggles[k], a[Disp_words[k]] == 1.0f, False);
  for (int c = 0; c < 3; c++) {
    show_text(Label_rgb[c], "%.2f", a[IQ_LABEL_RGB + c]);
    show_text(Marker_rgb[c], "%.2f", a[IQ_MARKER_RGB + c]);
  }
  show_text(Disp_size, "%.4e", a[IQ_MARKER_SIZE]);
}

// Sends a colour as one update of three successive words starting at word. The reader's result is
// tested after the three reads, so one unreadable component keeps the whole colour from being
// sent.
void apply_rgb(int word, Widget const fields[3]) {
  float v[3];
  Field_reader f;
  for (int c = 0; c < 3; c++) v[c] = f.read(fields[c]);
  if (f.ok()) intrprobeq_attr_updt(word, v);
}

// Takes no arguments, because it is also handed to the colour chooser as the function to run once
// the fields have been filled.
void label_rgb_apply() { apply_rgb(IQ_LABEL_RGB, Label_rgb); }
void marker_rgb_apply() { apply_rgb(IQ_MARKER_RGB, Marker_rgb); }

void label_mixCB(Widget, XtPointer, XtPointer) {
  section_rgb_select(Featintr_probeqdispattr_dialog, Label_rgb, label_rgb_apply, 1);
}
void marker_mixCB(Widget, XtPointer, XtPointer) {
  section_rgb_select(Featintr_probeqdispattr_dialog, Marker_rgb, marker_rgb_apply, 1);
}

// The colour fields "Red", "Green", "Blue" (words first..first+2) and
// their "Mix..." button, in a row prefix + "RGBRow".
void rgb_row(Widget parent, const char *prefix, XtCallbackProc mix_cb, int first,
             Widget fields[3]) {
  Widget row =
      XtVaCreateManagedWidget((std::string(prefix) + "RGBRow").c_str(), xmRowColumnWidgetClass,
                              parent, XmNorientation, XmHORIZONTAL, nullptr);
  static const char *const Parts[3] = {"Red", "Green", "Blue"};
  // Each component gets its own word, first + k, but intrprobeq_textattr_chngCB maps any of the
  // three back to an update of the whole colour.
  for (int k = 0; k < 3; k++)
    fields[k] = section_input_field(row, prefix, Parts[k], Parts[k], 4, intrprobeq_textattr_chngCB,
                                    first + k);
  section_button(row, (std::string(prefix) + "Mix").c_str(), "Mix...", mix_cb, 0);
}

// Creates the dialog without managing it or filling in values; intrprobeq_display_settingsCB does
// both. The returned widget is the form inside the dialog shell, which is what gets managed and
// unmanaged.
Widget intrprobeq_gen_dispattrdialog(Widget parent) {
  Arg a[3];
  XmString t =
      XmStringCreateLocalized(const_cast<char *>("Interactive Probe Query Display Attributes"));
  XtSetArg(a[0], XmNdialogTitle, t);
  // Without this, Motif would take the dialog down as soon as one of its buttons, such as Mix...,
  // was pressed.
  XtSetArg(a[1], XmNautoUnmanage, False);
  // The window manager's close command then hides the dialog instead of destroying it, so the
  // stored widget pointers stay valid for the next opening.
  XtSetArg(a[2], XmNdeleteResponse, XmUNMAP);
  Widget d = XmCreateFormDialog(parent, const_cast<char *>("QIntrProbeQDispAttrForm"), a, 3);
  XmStringFree(t);
  Widget col = XtVaCreateManagedWidget("QIntrProbeQDispAttrColumn", xmRowColumnWidgetClass, d,
                                       XmNorientation, XmVERTICAL, XmNtopAttachment, XmATTACH_FORM,
                                       XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment,
                                       XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM, nullptr);
  Disp_toggles[0] = section_toggle(col, "QIntrProbeQDispIdToggle", "Display ID",
                                   intrprobeq_toggle_chngCB, IQ_DISPLAY_ID);
  Widget label = section_titled_frame(col, "QIntrProbeQLabelFrame", "Label");
  Disp_toggles[1] = section_toggle(label, "QIntrProbeQLabelVisToggle", "Visible",
                                   intrprobeq_toggle_chngCB, IQ_LABEL_VISIBLE);
  Disp_toggles[2] = section_toggle(label, "QIntrProbeQLabelTopToggle", "Always On Top",
                                   intrprobeq_toggle_chngCB, IQ_LABEL_ON_TOP);
  rgb_row(label, "QIntrProbeQLabel", label_mixCB, IQ_LABEL_RGB, Label_rgb);
  Widget marker = section_titled_frame(col, "QIntrProbeQMarkerFrame", "Marker");
  Disp_toggles[3] = section_toggle(marker, "QIntrProbeQMarkerVisToggle", "Visible",
                                   intrprobeq_toggle_chngCB, IQ_MARKER_VISIBLE);
  Disp_size = section_input(marker, "QIntrProbeQMarkerSize", "Size", intrprobeq_textattr_chngCB,
                            IQ_MARKER_SIZE);
  rgb_row(marker, "QIntrProbeQMarker", marker_mixCB, IQ_MARKER_RGB, Marker_rgb);
  section_button(col, "QIntrProbeQDispClose", "Close", intrprobeq_display_closeCB, 0);
  return d;
}

// Builds the panel in two columns, input on the left and listing on the right, and leaves the form
// itself unmanaged. Values are filled in afterwards by intrprobeq_init_sect.
Widget intrprobeq_gen_sect(Widget parent) {
  Widget form = XmCreateForm(parent, const_cast<char *>("QIntrProbeQForm"), nullptr, 0);
  Widget left = XtVaCreateManagedWidget("QIntrProbeQColumn", xmRowColumnWidgetClass, form,
                                        XmNorientation, XmVERTICAL, nullptr);
  panel_below(left, nullptr);
  XtarvCreateLabel(left, "QIntrProbeQVarLabel", "Select a Variable");
  Featintr_probeqvar_list =
      var_panel_list(left, "QIntrProbeQVarList", PROBE_PANEL_FEATURE, PROBE_LIST_KIND);
  Featintr_probeqaction_optmen = XtarvCreateOptionMenu(left, "QIntrProbeQAction", "Query", nullptr,
                                                       0, Featintr_probeqaction_menu, 7, 0);
  XtManageChild(Featintr_probeqaction_optmen);
  // The form is what intrprobeq_action_sens shows or hides; the option menu inside it stays
  // managed throughout.
  Featintr_probeqsearch_form =
      XtVaCreateWidget("QIntrProbeQSearchForm", xmFormWidgetClass, left, nullptr);
  Featintr_probeqsearch_optmen =
      XtarvCreateOptionMenu(Featintr_probeqsearch_form, "QIntrProbeQSearch", "Search", nullptr, 0,
                            Featintr_probeqsearch_menu, 2, 0);
  XtManageChild(Featintr_probeqsearch_optmen);
  // Not managed here, since its visibility depends on the action.
  Featintr_probemethod_optmen = XtarvCreateOptionMenu(left, "QIntrProbeQMethod", " ", nullptr, 0,
                                                      Featintr_probemethod_menu, 2, 0);
  static const char *const Node_label[1] = {"  Node ID"}, *const Elem_label[1] = {" Element ID"},
                           *const Ijk_labels[3] = {"I", "J", "K"},
                           *const Xyz_labels[3] = {"X", "Y", "Z"};
  // The number after the field count is the row's first index in Featintr_probeqentity_text: 0, 1,
  // 2 and 5. With 1, 1, 3 and 3 fields the rows fill the eight entries without overlap.
  Entity_rows[ROW_NODE] = entity_row(left, "QIntrProbeQNode", Node_label, 1, 0, IQ_NODE, 8);
  Entity_rows[ROW_ELEMENT] = entity_row(left, "QIntrProbeQElem", Elem_label, 1, 1, IQ_ELEMENT, 8);
  Entity_rows[ROW_IJK] = entity_row(left, "QIntrProbeQIJK", Ijk_labels, 3, 2, IQ_IJK, 4);
  Entity_rows[ROW_XYZ] = entity_row(left, "QIntrProbeQXYZ", Xyz_labels, 3, 5, IQ_XYZ, 7);
  section_button(left, "QIntrProbeQVarButton", " Apply New Variable ", intrprobeq_var_chngCB, 0);
  Widget bar = XmCreateMenuBar(left, const_cast<char *>("QIntrProbeQReportBar"), nullptr, 0);
  XtarvCreatePulldownMenu(bar, "Report By", 'R', nullptr, 0, Featintr_probeqreportby_menu, 4, 0);
  XtManageChild(bar);
  Featintr_probeqitems_text = section_input(left, "QIntrProbeQItems", "# Items  \nDisplayed",
                                            intrprobeq_textattr_chngCB, IQ_DISPLAYED, 4);

  // The listing and the buttons in a second column.
  Widget right = XtVaCreateManagedWidget("QIntrProbeQListColumn", xmRowColumnWidgetClass, form,
                                         XmNorientation, XmVERTICAL, nullptr);
  panel_beside(right, nullptr, left);
  // The heading and the lines scroll together in a window of their own, so
  // that the columns stay under their headings and the panel keeps its width.
  Widget scroll = XtVaCreateManagedWidget(
      "QIntrProbeQValueScroll", xmScrolledWindowWidgetClass, right, XmNscrollingPolicy, XmAUTOMATIC,
      XmNscrollBarDisplayPolicy, XmAS_NEEDED, XmNwidth, 420, XmNheight, 170, nullptr);
  Widget listing = XtVaCreateManagedWidget("QIntrProbeQValueColumn", xmRowColumnWidgetClass, scroll,
                                           XmNorientation, XmVERTICAL, nullptr);
  Featintr_probeqvalue_lbl = XtarvCreateLabel(listing, "QIntrProbeQValueLabel", "Value");
  XtVaSetValues(Featintr_probeqvalue_lbl, XmNalignment, XmALIGNMENT_BEGINNING, nullptr);
  Featintr_probeqvalue_text = XtVaCreateManagedWidget(
      "QIntrProbeQValueText", xmTextWidgetClass, listing, XmNeditMode, XmMULTI_LINE_EDIT,
      XmNeditable, False, XmNcursorPositionVisible, False, XmNrows, 6, XmNcolumns, 56,
      XmNresizeWidth, True, XmNresizeHeight, True, XmNwordWrap, False, nullptr);
  // A fixed-width font keeps the values under their headings.
  XmFontListEntry fixed = XmFontListEntryLoad(XtDisplay(form), const_cast<char *>("fixed"),
                                              XmFONT_IS_FONT, const_cast<char *>("probe_fixed"));
  // If the font can't be loaded, both widgets keep their default font and the panel still works.
  if (fixed) {
    XmFontList fonts = XmFontListAppendEntry(nullptr, fixed);
    // The font list holds its own copy of the entry, and the widgets copy the list in turn, so
    // both are released here.
    XmFontListEntryFree(&fixed);
    XtVaSetValues(Featintr_probeqvalue_lbl, XmNfontList, fonts, nullptr);
    XtVaSetValues(Featintr_probeqvalue_text, XmNfontList, fonts, nullptr);
    XmFontListFree(fonts);
  }
  Widget buttons = XtVaCreateManagedWidget("QIntrProbeQButtons", xmRowColumnWidgetClass, right,
                                           XmNorientation, XmHORIZONTAL, nullptr);
  section_button(buttons, "QIntrProbeQDispButton", " Display Attributes... ",
                 intrprobeq_display_settingsCB, 0);
  section_button(buttons, "QIntrProbeQSaveButton", "Save...", intrprobeq_text_saveCB, 0);
  panel_button(buttons, "QIntrProbeQHelpButton", "Help...", info_manCB,
               (XtPointer) "HT-QPP-Interactive");
  Featintr_probeq_form = form;
  // The hooks are installed after the last widget has been created, so a refresh from the probe
  // logic can't meet a half-built panel.
  Probe_windep.listing = listing_refresh;
  Probe_windep.refresh = panel_refresh;
  feature_panel_register(PROBE_PANEL_FEATURE, form);
  return form;
}

}  // namespace

// Builds the panel on the first call and only refreshes it on later ones. Returns 0 when there is
// neither a panel nor a parent to build one in, otherwise 1.
int intrprobeq_geninit_sect(Widget parent, int, int *, int *) {
  if (!parent && !Featintr_probeq_form) return 0;
  if (!Featintr_probeq_form) intrprobeq_gen_sect(parent);
  intrprobeq_init_sect();
  return 1;
}

// Reloads the whole panel from the stored attributes, which also discards a menu choice that was
// not accepted. Returns 0 if the panel has not been built.
int intrprobeq_init_sect() {
  if (!Featintr_probeq_form) return 0;
  float a[IQ_ATTRIBUTES];
  iq_attributes(a, 0);
  var_panel_list_fill(Featintr_probeqvar_list, PROBE_LIST_KIND);
  // The value -1 stands for no variable; the list selection is then left alone. For any other id
  // the old selection is cleared first, so an id that is missing or inactive leaves nothing
  // selected by this step.
  if (our_rint(a[IQ_VARIABLE]) != -1) {
    XmListDeselectAllItems(Featintr_probeqvar_list);
    const int r = var_row_of(our_rint(a[IQ_VARIABLE]));
    if (r >= 0 && Variables[r].active)
      var_panel_list_show_row(Featintr_probeqvar_list, PROBE_LIST_KIND, r);
  }
  XtarvOptionMenuSetByValue(Featintr_probeqaction_optmen, Featintr_probeqaction_menu,
                            (XtPointer)(long)our_rint(a[IQ_ACTION]), 0);
  XtarvOptionMenuSetByValue(Featintr_probeqsearch_optmen, Featintr_probeqsearch_menu,
                            (XtPointer)(long)our_rint(a[IQ_SEARCH]), 0);
  XtarvOptionMenuSetByValue(Featintr_probemethod_optmen, Featintr_probemethod_menu,
                            (XtPointer)(long)our_rint(a[IQ_METHOD]), 0);
  // Must follow the setting of the method menu, whose current state it reads.
  intrprobeq_action_sens(our_rint(a[IQ_ACTION]));
  // Converting a float beyond the int range is undefined, so values outside plus or minus 1.0e9
  // are shown as 0. A NaN fails both comparisons and also becomes 0.
  const float items = a[IQ_DISPLAYED] > -1.0e9f && a[IQ_DISPLAYED] < 1.0e9f ? a[IQ_DISPLAYED] : 0;
  char buf[32];
  snprintf(buf, sizeof buf, "%4d", (int)items);
  XmTextFieldSetString(Featintr_probeqitems_text, buf);
  intrprobeq_reportby_init(a);
  listing_refresh();
  intrprobeq_displayattr_init(a);
  return 1;
}

void intrprobeq_dialog_manageinitCB(Widget, XtPointer, XtPointer) {
  if (Feature_manage) Feature_manage(PROBE_PANEL_FEATURE, 1);
}

// Applies the variable selected in the list. Returns -1 with a message unless exactly one is
// selected; otherwise it passes on the result of intrprobeq_var_take, where
// intrprobeq_action_chngCB accepts 1 alone as success.
int intrprobeq_var_chng() {
  int count = 0;
  const int row = var_panel_list_selected_row(Featintr_probeqvar_list, PROBE_LIST_KIND, &count);
  if (count != 1 || row < 0) {
    disperr("Please select 1 variable to display values for.");
    return -1;
  }
  return intrprobeq_var_take(row);
}

void intrprobeq_action_chngCB(Widget, XtPointer client, XtPointer) {
  const float action = (float)(long)client;
  // Every action but None needs the variable of the list.
  if (action != IQ_NONE && intrprobeq_var_chng() != 1) {
    // The option menu already displays the new choice at this point, so it is set back from the
    // stored action. Choosing Node with no variable selected, for example, gives -1 and the menu
    // returns to its earlier entry.
    intrprobeq_init_sect();
    return;
  }
  intrprobeq_attr_updt(IQ_ACTION, &action);
}

void intrprobeq_search_chngCB(Widget, XtPointer client, XtPointer) {
  const float v = (float)(long)client;
  intrprobeq_attr_updt(IQ_SEARCH, &v);
}

void intrprobeq_method_chngCB(Widget, XtPointer client, XtPointer) {
  const float v = (float)(long)client;
  intrprobeq_attr_updt(IQ_METHOD, &v);
}

// Motif changes the toggle before calling back, so the state read here is the new one. Serves both
// the component menu and the dialog's toggles; the client data tells which word to update.
void intrprobeq_toggle_chngCB(Widget w, XtPointer client, XtPointer) {
  const float v = XmToggleButtonGetState(w) ? 1.0f : 0.0f;
  intrprobeq_attr_updt((int)(long)client, &v);
}

// Colour words are sent as a complete triple: Return in the green label field arrives as
// IQ_LABEL_RGB + 1 and makes label_rgb_apply read all three label fields. Other words are sent
// singly, and only if the field holds a valid number.
void intrprobeq_textattr_chngCB(Widget w, XtPointer client, XtPointer) {
  const int word = (int)(long)client;
  if (word >= IQ_LABEL_RGB && word < IQ_LABEL_RGB + 3) return label_rgb_apply();
  if (word >= IQ_MARKER_RGB && word < IQ_MARKER_RGB + 3) return marker_rgb_apply();
  float v = 0.0f;
  if (number_field_float(w, nullptr, &v)) intrprobeq_attr_updt(word, &v);
}

// Reads the entity fields for kind and asks for a query on the selected parts. For IQ_XYZ, first
// is 5 and n is 3, so fields 5 to 7 go into v[0] to v[2]; for a node just v[0] is read and the
// others stay 0. Returns -1 without querying if a field is unreadable.
int intrprobeq_getvals_create(int kind) {
  float v[3] = {0, 0, 0};
  const int first = kind == IQ_NODE ? 0 : kind == IQ_ELEMENT ? 1 : kind == IQ_IJK ? 2 : 5;
  const int n = kind == IQ_NODE || kind == IQ_ELEMENT ? 1 : 3;
  // Node, element and IJK numbers are whole; a point's coordinates are not.
  Field_reader f;
  for (int k = 0; k < n; k++)
    v[k] = f.read(Featintr_probeqentity_text[first + k], kind == IQ_NODE || kind == IQ_ELEMENT ||
                                                                kind == IQ_IJK
                                                            ? whole_range()
                                                            : float_range());
  if (!f.ok()) return -1;
  return intrprobeq_getvals_probe(kind, intr_selected_parts(), v);
}

void intrprobeq_createCB(Widget, XtPointer client, XtPointer) {
  intrprobeq_getvals_create((int)(long)client);
}

void intrprobeq_var_chngCB(Widget, XtPointer, XtPointer) { intrprobeq_var_chng(); }

void intrprobeq_display_settingsCB(Widget, XtPointer, XtPointer) {
  if (!Featintr_probeqdispattr_dialog)
    Featintr_probeqdispattr_dialog =
        intrprobeq_gen_dispattrdialog(Featintr_probeq_form ? Featintr_probeq_form : nullptr);
  // Managing comes before filling, because intrprobeq_displayattr_init ignores a dialog that is
  // not managed.
  XtManageChild(Featintr_probeqdispattr_dialog);
  float a[IQ_ATTRIBUTES];
  iq_attributes(a, 0);
  intrprobeq_displayattr_init(a);
}

void intrprobeq_display_closeCB(Widget, XtPointer, XtPointer) {
  if (Featintr_probeqdispattr_dialog) XtUnmanageChild(Featintr_probeqdispattr_dialog);
}

// Runs as the file dialog's callback and takes the name from its text field. An empty name saves
// nothing. The string is a copy allocated by Motif, so it is released with XtFree, which also
// accepts null.
void intrprobeq_text_getandsave() {
  if (!Fileselect_file_text) return;
  char *name = XmTextGetString(Fileselect_file_text);
  if (name && name[0]) intrprobeq_text_save_recorded(name);
  XtFree(name);
}

// Hands intrprobeq_text_getandsave to the file selection dialog; the writing starts from that
// callback, not from here.
void intrprobeq_text_saveCB(Widget, XtPointer, XtPointer) {
  fsel_select(PROBE_FILE_PURPOSE, nullptr, nullptr, nullptr, 0, intrprobeq_text_getandsave,
              nullptr);
}
