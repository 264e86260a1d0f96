// Part detailed editor widgets (see part_detedit_windep.h).  The controls
// are built from the tables below, one row per control with its widget
// name, label and attribute slot; every callback reads its control and
// hands slot and value to the logic (part_genattr_apply and friends).  The
// section initialisers fill the controls from an attribute array without
// running their callbacks.
#include "parts/ui/part_detedit_windep.h"

#include <Xm/ArrowB.h>
#include <Xm/CascadeB.h>
#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/PanedW.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/ScrolledW.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "app/ui/detail_editor.h"
#include "app/ui/part_list.h"
#include "parts/attribute.h"
#include "parts/model_rout.h"
#include "parts/part_apply.h"
#include "parts/read.h"
#include "parts/ui/part_show.h"
#include "ui/color_chooser.h"
#include "ui/number_field.h"
#include "ui/textc_windep.h"
#include "ui/widget_helpers.h"
#include "model/variables.h"

// The widgets below stay null until part_gen_deteditor runs, apart from the model range fields,
// which part_manage_create_sect builds when the model feature is first chosen. This one is set
// last in the build, so a non-null value tells the other functions that the four sections exist.
Widget Parts_detedit_topwidget = nullptr;
Widget Parts_listw = nullptr;
Widget Parts_create_button = nullptr;
Widget Parts_apply_button = nullptr;
Widget Parts_updtparent_button = nullptr;
Widget Pattr_desc_text = nullptr;
Widget Parts_create_form = nullptr, Parts_gen_form = nullptr, Parts_ndelmlin_form = nullptr,
       Parts_disp_form = nullptr;
Widget Parts_create_arobut = nullptr;
Widget Parts_general_arobut = nullptr;
Widget Parts_ndelmlin_arobut = nullptr;
Widget Parts_disp_arobut = nullptr;
// The outer frame of the creation section, managed as a whole by part_manage_create_sect, while
// Pattr_create_mainrowcol is the column that the features' own creation forms are put into.
Widget Pattr_create_mainwidget = nullptr;
Widget Pattr_create_mainrowcol = nullptr;
Widget Pattr_creatvar_form = nullptr;
Widget Pattr_createvector_form = nullptr;
Widget Pattr_create_mainform = nullptr;
// The first index is the row I, J or K and the second the column From, To or Step. The fields are
// created column by column but read and filled row by row, so keep the index order in mind when
// changing either side.
Widget Pattr_createstftstep_text[3][3] = {};
Widget Pattr_createstminmax_text[3][2] = {};

static Widget Pattr_creatxyz_text[3] = {};  // "X", "Y", "Z" of the creation variable
static Widget Pattr_symm_frame = nullptr;  // frame of the "Symmetry" menu bar
// Creation form of each feature, built on first use and then only managed and unmanaged. Features
// below 2 are refused, so the first two entries stay null.
static Widget Feature_sect[13] = {};
Widget (*Part_create_sect_builder[13])(Widget parent) = {};        // creation section of each feature row (2..12)

// ---- control tables -----------------------------------------------------------------

namespace {
struct Text_row {
  const char *name, *label;
  int columns, maxlen, slot;
  // set_text compares this text with "%d" and "%8d" to decide whether to convert the value to int.
  // Another integer format would have to be added to that test, because printf formats must match
  // the type of the argument passed.
  const char *format;  // how the initialiser shows the slot; "%d" an integer
};
struct Toggle_row {
  const char *name, *label;
  int slot;
};
// rows must be the same array that was handed to XtarvCreateOptionMenu, since set_choice takes the
// entry widgets from it to show the current choice.
struct Choice_row {
  const char *name, *frame, *label;
  int slot;
  Menu_item_rec *rows;
  int nrows;
};
}  // namespace

// Packs the slot above an eight-bit value, so one callback can serve these menus. "Border" gives
// 33 << 8 | 1 = 8449, which part_optmenu_chngCB takes apart into slot 33 and value 1. Values must
// stay within 0 to 255 or they would run into the slot.
#define CHOICE(label, slot, value) \
  {label, ' ', part_optmenu_chngCB, (XtPointer)(long)((slot) << 8 | (value)), XtarvPUSHBUTTON, 0, nullptr}
static Menu_item_rec Bndbox_rows[] = {CHOICE("Off", 38, 0), CHOICE("Box", 38, 1), CHOICE("Points", 38, 2)};
static Menu_item_rec Shading_rows[] = {CHOICE("Flat", 28, 0), CHOICE("Gouraud", 28, 1),
                                       CHOICE("Smooth", 28, 2)};
static Menu_item_rec Fill_rows[] = {CHOICE("Fill 0", 29, 0), CHOICE("Fill 1", 29, 1),
                                    CHOICE("Fill 2", 29, 2), CHOICE("Fill 3", 29, 3)};
static Menu_item_rec Nodetype_rows[] = {CHOICE("Dot", 10, 0), CHOICE("Cross", 10, 1),
                                        CHOICE("Sphere", 10, 2)};
static Menu_item_rec Sizeby_rows[] = {CHOICE("Constant", 13, 0),      CHOICE("Scalar", 13, 1),
                                      CHOICE("Vector Mag", 13, 2),    CHOICE("Vector X-Comp", 13, 3),
                                      CHOICE("Vector Y-Comp", 13, 4), CHOICE("Vector Z-Comp", 13, 5)};
static Menu_item_rec Linestyle_rows[] = {CHOICE("Solid", 25, 0), CHOICE("Dotted", 25, 1),
                                         CHOICE("Dot-dash", 25, 2)};
// The values don't follow the order of the entries: "Bounding Box" carries 5 but stands before
// "Full" with 3. Entries are found by value, so they may be moved, but their numbers are what the
// attribute slot holds.
static Menu_item_rec Eltrep_rows[] = {CHOICE("3D border, 2D full", 33, 0), CHOICE("Border", 33, 1),
                                      CHOICE("Feature Angle", 33, 2), CHOICE("Bounding Box", 33, 5),
                                      CHOICE("Full", 33, 3),          CHOICE("NonVisual", 33, 4)};
#undef CHOICE

// Works on true arrays only; on a pointer the division would give a wrong count.
#define NROWS(a) (int)(sizeof a / sizeof a[0])
// add_choice finds its row here by slot and adds nothing when the slot is absent. The menus appear
// in the order of the add_choice calls, not in the order of this table.
static const Choice_row Choices[] = {
    {"PartAttrBndBoxRep", "PartAttrBndBoxTypFrame", "Fast\nDisplay Rep.", 38, Bndbox_rows, NROWS(Bndbox_rows)},
    {"PartAttrSrfShade", "PartAttrSrfShadeFrame", "Shading", 28, Shading_rows, NROWS(Shading_rows)},
    {"PartAttrSrfFill", "PartAttrSrfShadeFrame", "Fill\nPattern", 29, Fill_rows, NROWS(Fill_rows)},
    {"PartAttrNodeRepTyp", "PartAttrNodeRepTypFrame", "Type", 10, Nodetype_rows, NROWS(Nodetype_rows)},
    {"PartAttrNodeRepSizBy", "PartAttrNodeRepSizeByFrame", "Size By", 13, Sizeby_rows, NROWS(Sizeby_rows)},
    {"PartAttrLineStyle", "PartAttrLineStyleFrame", "Style", 25, Linestyle_rows, NROWS(Linestyle_rows)},
    {"PartAttrElemRepType", "PartAttrElemRepFrame", "Visual Rep.", 33, Eltrep_rows, NROWS(Eltrep_rows)},
};

// Each slot passed to add_text or fill_texts needs a row here, because both use the result of
// text_row without testing it.
static const Text_row Texts[] = {
    {"PartAttrRefFrmText", "Ref. \nFrame", 3, 3, 0, "%d"},
    {"PartAttrClrByRed", "R", 4, 10, 41, "%4.2f"},
    {"PartAttrClrByGrn", "G", 4, 10, 42, "%4.2f"},
    {"PartAttrClrByBlu", "B", 4, 10, 43, "%4.2f"},
    {"PartAttrSrfTransp", "Opaqueness", 4, 10, 44, "%4.2f"},
    {"PartAttrSrfLightDiff", "Diff", 4, 10, 30, "%4.2f"},
    {"PartAttrSrfLightShine", "Shin", 5, 10, 31, "%5.2f"},
    {"PartAttrSrfLightHiInten", "H Int", 4, 10, 32, "%4.2f"},
    {"PartAttrNodeRepScaleText", "Scale", 10, 11, 11, "%.4e"},
    {"PartAttrNodeRepDetLvlLabel", "Detail", 3, 10, 12, "%d"},
    {"PartAttrLineWidthText", "Width", 3, 2, 24, "%d"},
    {"PartAttrElemShrink", "Shrink Factor", 4, 10, 35, "%4.2f"},
    {"PartAttrElemFeatAngle", "Angle", 5, 5, 34, "%5.1f"},
    {"PartAttrDispFactorText", "Factor", 10, 10, 23, "%.4e"},
};

// Found by slot, so the order here doesn't affect the layout. A slot must occur only once:
// add_toggle doesn't stop at the first match and would build a second widget for a repeated one.
static const Toggle_row Toggles[] = {
    {"PartAttrVis", "Visible", 1},          {"PartAttrClip", "Aux. Clip", 5},
    {"PartAttrActv", "Active", 6},          {"PartAttrSrfHid", "Shaded", 27},
    {"PartAttrSrfHidLin", "Hidden Line", 26}, {"PartAttrNELNodeVis", "Node", 7},
    {"PartAttrNELLineVis", "Line", 8},      {"PartAttrNELElemVis", "Element", 9},
    {"PartAttrNELNodeLabel", "Node", 36},   {"PartAttrNELElemLabel", "Element", 37},
};

// The slots don't run in the order of the names: X is 17 and Z is 15, while XZ is 20 and YZ is 19.
// Use the slot column rather than the position when adding code for a mirror.
static const Toggle_row Symmetry[] = {
    {"Mirror X", "Mirror X", 17},   {"Mirror Y", "Mirror Y", 16},   {"Mirror Z", "Mirror Z", 15},
    {"Mirror XY", "Mirror XY", 18}, {"Mirror XZ", "Mirror XZ", 20}, {"Mirror YZ", "Mirror YZ", 19},
    {"Mirror XYZ", "Mirror XYZ", 21}, {"Original", "Original", 3},
};

static std::map<int, Widget> Control;     // slot -> text field, toggle or option menu
// For a text field or toggle this is the control itself; for a choice it is the frame around the
// option menu. The variable menus, the symmetry toggles, the creation X, Y, Z fields and the
// description aren't in it, and clear_marks handles them one by one.
static std::map<int, Widget> Mark_widget; // slot -> widget that carries the change mark
static std::map<int, Widget> Label_of;    // slot -> label of a text field
static Widget Symm_toggle[PART_ATTR_SLOTS] = {};

// ---- variable option menus ------------------------------------------------------------

namespace {
// The frame carries the change mark, the pane is the parent of the entries, and the menu shows the
// chosen one. The widgets stay null until make_var_menu runs, and var_menu_refresh does nothing
// before that.
struct Var_menu {
  Var_menu(const char *n, const char *l) : name(n), label(l) {}
  const char *name, *label;
  Widget menu = nullptr, pane = nullptr, frame = nullptr;
  int kind = -1;                 // PVAR_* the entries list
  std::vector<Widget> entries;   // variable entries in list order, then "None"
};
}  // namespace
// The index is a fixed number used across the code: 0 creation variable, 1 colour, 2 node size, 3
// displacement. It is also packed into the entries' client data and indexes slot_of in
// part_varmenu_chngCB, so a new menu has to extend each of these.
static Var_menu Var_menus[4] = {{"PartCreateVar", "Variable"},
                                {"PartAttrClrByDyn", "Color By"},
                                {"PartAttrNodeRepVar", "Variable"},
                                {"PartAttrDispVar", "Displace By"}};

// Creates the menu with "None" as its only entry. The variables are added by the first
// var_menu_refresh, which sees a changed kind or number of entries.
static Widget make_var_menu(Widget parent, int m, const char *frame_name) {
  Var_menu &v = Var_menus[m];
  v.frame = XtVaCreateManagedWidget(frame_name, xmFrameWidgetClass, parent, XmNshadowThickness, 0, nullptr);
  // The temporary string lives until the end of the whole statement, so its characters stay valid
  // during the call.
  v.pane = XmCreatePulldownMenu(v.frame, const_cast<char *>((std::string(v.name) + "Pane").c_str()), nullptr, 0);
  XmString s = XmStringCreateLocalized(const_cast<char *>(v.label));
  Arg a[2];
  XtSetArg(a[0], XmNlabelString, s);
  XtSetArg(a[1], XmNsubMenuId, v.pane);
  v.menu = XmCreateOptionMenu(v.frame, const_cast<char *>(v.name), a, 2);
  XmStringFree(s);
  Widget none = XtVaCreateManagedWidget("None", xmPushButtonWidgetClass, v.pane, XmNuserData,
                                        (XtPointer)1003L, nullptr);
  // The menu index sits above 16 bits and the entry's value below: "None" of menu 2 carries 2 <<
  // 16 | 1003 = 132075.
  XtAddCallback(none, XmNactivateCallback, part_varmenu_chngCB, (XtPointer)(long)(m << 16 | 1003));
  v.entries.push_back(none);
  XtManageChild(v.menu);
  return v.frame;
}

// Rebuilds a menu's entries from the variables of kind when asked or when
// the kind changed, then shows the entry of variable row (or "None").
static void var_menu_refresh(int m, int kind, int shown_row) {
  Var_menu &v = Var_menus[m];
  if (!v.menu) return;
  std::vector<int> rows = part_var_rows(kind);
  // The + 1 counts the closing "None", so five variables call for six entries.
  // part_var_menu_rebuild is tested first and is therefore asked on each refresh, even when the
  // kind alone would force a rebuild.
  if (part_var_menu_rebuild(m) || kind != v.kind || v.entries.size() != rows.size() + 1) {
    // The pane lays itself out once for the old entries going and once for
    // the new ones: managed one at a time, every entry added or taken away
    // would move every other (work and window changes growing with the
    // square of the variables).
    XtUnmanageChildren(v.entries.data(), (Cardinal)v.entries.size());
    // While an event is being dispatched, Xt puts off the real destruction until the dispatch
    // ends, so an entry can be removed from within its own callback. The vector is cleared next so
    // that no pointer to an old entry remains.
    for (Widget w : v.entries) XtDestroyWidget(w);
    v.entries.clear();
    for (size_t k = 0; k <= rows.size(); k++) {
      bool none = k == rows.size();
      const char *label = none ? "None" : Variables[rows[k]].name;
      // An entry carries its position in rows, not its row in Variables. With rows 4, 7 and 9 the
      // entry for variable row 7 carries 1, so whoever handles the choice must turn it back with a
      // list of the same kind.
      long value = none ? 1003 : (long)k;
      Widget e = XtVaCreateWidget(label, xmPushButtonWidgetClass, v.pane, nullptr);
      XtAddCallback(e, XmNactivateCallback, part_varmenu_chngCB, (XtPointer)(m << 16 | value));
      v.entries.push_back(e);
    }
    XtManageChildren(v.entries.data(), (Cardinal)v.entries.size());
    v.kind = kind;
  }
  // Starts from the last entry, which is "None", and keeps it when shown_row is -1 or isn't among
  // the rows of this kind.
  Widget shown = v.entries.back();
  for (size_t k = 0; k < rows.size(); k++)
    if (rows[k] == shown_row) shown = v.entries[k];
  // Setting the menu history changes the shown entry without running its activate callback, so
  // filling the editor doesn't apply anything.
  XtVaSetValues(v.menu, XmNmenuHistory, shown, nullptr);
}

// A negative type accepts variables of any type. Inactive variables are passed over, so a part
// whose variable is no longer active yields -1 and its menu shows "None".
static int var_row_by_id(int id, int type) {
  for (int r = 0; Variables && r < Var_avail_cnt; r++)
    if (Variables[r].id == id && Variables[r].active && (type < 0 || Variables[r].type == type))
      return r;
  return -1;
}

// A palette of 0 or less never enters the loop and gives -1, as does one that no active variable
// owns.
static int var_row_by_palette(int palette) {
  for (int r = 0; palette > 0 && Variables && r < Var_avail_cnt; r++)
    if (Variables[r].palette_id == palette && Variables[r].active) return r;
  return -1;
}

// Gives null for an index outside 0 to 3 and also for a menu that isn't built yet.
Widget part_detedit_varmenu(int menu) { return menu >= 0 && menu < 4 ? Var_menus[menu].menu : nullptr; }

// ---- small helpers -----------------------------------------------------------------------

static Widget label(Widget parent, const char *name, const char *text) {
  // XmStringCreateLtoR turns each newline into a line break of the compound string, which two-line
  // labels such as "Ref. \nFrame" rely on.
  XmString s = XmStringCreateLtoR(const_cast<char *>(text), const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
  Widget w = XtVaCreateManagedWidget(name, xmLabelWidgetClass, parent, XmNlabelString, s, nullptr);
  // The label keeps its own copy of the compound string, so the one made here must be freed. The
  // same pattern recurs wherever a label text is set below.
  XmStringFree(s);
  return w;
}

static Widget row(Widget parent, const char *name, bool horizontal = true) {
  return XtVaCreateManagedWidget(name, xmRowColumnWidgetClass, parent, XmNorientation,
                                 horizontal ? XmHORIZONTAL : XmVERTICAL, nullptr);
}

// A titled group: a frame whose title is the group's label, holding a column.
static Widget group(Widget parent, const char *name, const char *title) {
  Widget frame = XtVaCreateManagedWidget(name, xmFrameWidgetClass, parent, nullptr);
  XmString s = XmStringCreateLocalized(const_cast<char *>(title));
  XtVaCreateManagedWidget("title", xmLabelWidgetClass, frame, XmNchildType, XmFRAME_TITLE_CHILD,
                          XmNlabelString, s, nullptr);
  XmStringFree(s);
  // Returns the inner column, not the frame, so callers add controls straight to the result.
  // "column" becomes the frame's work area below the title.
  return row(frame, "column", false);
}

static Widget text_field(Widget parent, const char *name, int columns, int maxlen,
                         XtCallbackProc cb, long client) {
  // XmNmaxLength limits typing only; XmTextFieldSetString ignores it. A factor shown as
  // -1.5000e+00 has 11 characters and is still stored whole in the displacement field, whose limit
  // is 10.
  Widget t = XtVaCreateManagedWidget(name, xmTextFieldWidgetClass, parent, XmNcolumns, columns,
                                     XmNmaxLength, maxlen, XmNcursorPositionVisible, False, nullptr);
  XtAddCallback(t, XmNfocusCallback, XtarvTextFocus, nullptr);
  XtAddCallback(t, XmNlosingFocusCallback, XtarvTextUnfocus, nullptr);
  // A null cb makes a field that does nothing on Enter, as the Min and Max fields of the model
  // grid need.
  if (cb) XtAddCallback(t, XmNactivateCallback, cb, (XtPointer)client);
  return t;
}

static const Text_row *text_row(int slot) {
  for (const Text_row &t : Texts)
    if (t.slot == slot) return &t;
  return nullptr;
}

// Registers the field under its slot in Control, Mark_widget and Label_of; the initialisers, the
// sensitivity rules and clear_marks find it only through these maps.
static void add_text(Widget parent, int slot) {
  const Text_row *t = text_row(slot);
  Widget r = row(parent, "row");
  Label_of[slot] = label(r, (std::string(t->name) + "Label").c_str(), t->label);
  // The three colour fields share a callback that ignores its client data and reads them together,
  // because the colour is applied as one triple starting at SLOT_RGB_R.
  bool rgb = slot >= SLOT_RGB_R && slot <= SLOT_RGB_B;
  Widget w = text_field(r, t->name, t->columns, t->maxlen, rgb ? part_rgbtext_chngCB : part_text_chngCB, slot);
  Control[slot] = Mark_widget[slot] = w;
}

static void add_toggle(Widget parent, int slot) {
  for (const Toggle_row &t : Toggles)
    if (t.slot == slot) {
      XmString s = XmStringCreateLocalized(const_cast<char *>(t.label));
      Widget w = XtVaCreateManagedWidget(t.name, xmToggleButtonWidgetClass, parent, XmNlabelString, s, nullptr);
      XmStringFree(s);
      XtAddCallback(w, XmNvalueChangedCallback, part_tggl_chngCB, (XtPointer)(long)slot);
      Control[slot] = Mark_widget[slot] = w;
    }
}

static void add_choice(Widget parent, int slot) {
  for (const Choice_row &c : Choices)
    if (c.slot == slot) {
      Widget frame = XtVaCreateManagedWidget(c.frame, xmFrameWidgetClass, parent, XmNshadowThickness, 0, nullptr);
      Control[slot] = XtarvCreateOptionMenu(frame, c.name, c.label, nullptr, 0, c.rows, c.nrows, 0);
      // The frame, not the option menu, carries the mark, and part_optmenu_chngCB looks it up here
      // by slot.
      Mark_widget[slot] = frame;
    }
}

Widget part_detedit_control(int slot) {
  // Uses find instead of the index operator, so asking for a slot that isn't built doesn't leave
  // an empty entry in the map.
  auto it = Control.find(slot);
  return it == Control.end() ? nullptr : it->second;
}

// count is written only on a match, so a caller that loops over it must set it beforehand, as
// set_choice does.
Menu_item_rec *part_detedit_menu_rows(int slot, int *count) {
  for (const Choice_row &c : Choices)
    if (c.slot == slot) {
      if (count) *count = c.nrows;
      return c.rows;
    }
  return nullptr;
}

Widget part_detedit_symmetry_toggle(int slot) {
  return slot >= 0 && slot < PART_ATTR_SLOTS ? Symm_toggle[slot] : nullptr;
}

// Ignores null widgets, which lets the sensitivity rules name slots without testing whether a
// control or label exists.
static void sens(Widget w, bool on) {
  if (w) XtSetSensitive(w, on ? True : False);
}

// Marks a control as changed but not yet applied. In immediate mode no mark is set; clear_marks
// takes the others off again.
static void mark(Widget w) {
  if (w && !Detedit_immed_mode) XtarvIndicateChange(w, 1, 1);
}


static void set_text(Widget w, const char *format, float value) {
  if (!w) return;
  char buf[64];
  // A float passed to snprintf arrives as a double, which doesn't match an integer format, so
  // these two formats need the conversion. It truncates: 2.9 shows as 2.
  if (strcmp(format, "%d") == 0 || strcmp(format, "%8d") == 0)
    snprintf(buf, sizeof buf, format, (int)value);
  else
    snprintf(buf, sizeof buf, format, value);
  XmTextFieldSetString(w, buf);
}

static void set_toggle(int slot, float value) {
  Widget w = part_detedit_control(slot);
  // The last argument, False, keeps the toggle's callback from running; otherwise filling the
  // editor would apply each value back to the part.
  if (w) XmToggleButtonSetState(w, value != 0.0f, False);
}

// Compares the low byte of each entry's client data, the value packed in by the CHOICE macro, with
// the rounded attribute. If no entry matches, the menu keeps showing its earlier choice.
static void set_choice(int slot, float value) {
  int n = 0;
  Menu_item_rec *rows = part_detedit_menu_rows(slot, &n);
  Widget om = part_detedit_control(slot);
  for (int k = 0; rows && om && k < n; k++)
    if (((long)rows[k].client_data & 0xff) == our_rint(value))
      XtVaSetValues(om, XmNmenuHistory, rows[k].widget, nullptr);
}

// ---- section initialisers ----------------------------------------------------------------

static void fill_texts(const float *a, std::initializer_list<int> slots) {
  for (int s : slots) set_text(part_detedit_control(s), text_row(s)->format, a[s]);
}

static void part_symmattr_menu_init(const float *a) {
  for (const Toggle_row &t : Symmetry)
    if (Symm_toggle[t.slot]) XmToggleButtonSetState(Symm_toggle[t.slot], a[t.slot] != 0.0f, False);
}

static void part_genattr_sect_init(const float *a) {
  fill_texts(a, {0});
  for (int s : {1, 5, 6, 27, 26}) set_toggle(s, a[s]);
  // The mask is copied because the attribute array is const and part_viewport_mask takes a pointer
  // to a plain float.
  float mask = a[SLOT_VIEWPORT_VIS];
  part_viewport_mask(&mask, 1);
  part_symmattr_menu_init(a);
  set_choice(38, a[38]);
}

static void part_displaceattr_sect_init(const float *a) {
  // Type 1 restricts the search to vector variables, so that the row found can be among the
  // entries listed for PVAR_VECTORS.
  var_menu_refresh(3, PVAR_VECTORS, var_row_by_id(our_rint(a[22]), 1));
  fill_texts(a, {23});
}

static void part_nodlinelmvisattr_sect_init(const float *a) {
  for (int s : {7, 8, 9, 36, 37}) set_toggle(s, a[s]);
  // The two label toggles can be used only while the editor is on model parts; the three
  // visibility toggles aren't restricted here.
  for (int s : {36, 37}) sens(part_detedit_control(s), Part_dlog_current == PART_MODEL);
}

// The type is the value from Nodetype_rows. Scale, "Size By" and the variable menu are off for
// dots, and "Detail" is on only for spheres (type 2).
static void part_noderep_sens(int type) {
  bool dot = type == 0;
  // Slot 13 is an option menu with no separate label, so Label_of gives null for it and sens
  // passes over that.
  for (int s : {11, 13}) {
    sens(part_detedit_control(s), !dot);
    sens(Label_of[s], !dot);
  }
  sens(Var_menus[2].menu, !dot);
  sens(part_detedit_control(12), type == 2);
  sens(Label_of[12], type == 2);
}

static void part_nodeattr_sect_init(const float *a) {
  set_choice(10, a[10]);
  part_noderep_sens(our_rint(a[10]));
  fill_texts(a, {11, 12});
  set_choice(13, a[13]);
  int mode = our_rint(a[13]);
  // The "Size By" value chooses the list: 2 to 5 use a vector, 1 a scalar. Thus 3 ("Vector
  // X-Comp") lists vectors and looks the id up with type 1, while 0 ("Constant") lists scalars and
  // shows "None".
  int kind = mode >= 2 ? PVAR_VECTORS : PVAR_SCALARS;
  var_menu_refresh(2, kind, mode == 0 ? -1 : var_row_by_id(our_rint(a[14]), mode == 1 ? 0 : 1));
  // Must come after part_noderep_sens, which turns this menu on for any type but a dot. Here it
  // goes off again for "Constant", so a sphere of constant size can't be given a variable.
  sens(Var_menus[2].menu, mode >= 1 && mode <= 5 && our_rint(a[10]) != 0);
}

static void part_lineattr_sect_init(const float *a) {
  fill_texts(a, {24});
  set_choice(25, a[25]);
}

static void part_surfaceattr_sect_init(const float *a) {
  set_choice(28, a[28]);
  set_choice(29, a[29]);
  fill_texts(a, {44, 30, 31, 32});
  // Contour and arrow parts have these surface controls turned off. The shading menu (28) and
  // "Opaqueness" (44) are filled for them too but are left as sensitive as they were.
  bool on = Part_dlog_current != PART_CONTOUR && Part_dlog_current != PART_ARROW;
  for (int s : {27, 26, 29, 30, 31, 32}) sens(part_detedit_control(s), on);
}

// "Angle" is on only for "Feature Angle" (2). "Shrink Factor" is off for "NonVisual" (4) and for
// the four part types grouped as lines, for which the representation menu itself is off as well.
static void part_elementrep_sens(int rep) {
  sens(part_detedit_control(34), rep == 2);
  sens(Label_of[34], rep == 2);
  int t = Part_dlog_current;
  bool lines = t == PART_CONTOUR || t == PART_TRACE || t == PART_PROFILE || t == PART_ARROW;
  sens(part_detedit_control(35), rep != 4 && !lines);
  sens(Label_of[35], rep != 4 && !lines);
  sens(part_detedit_control(33), !lines);
}

static void part_elementattr_sect_init(const float *a) {
  set_choice(33, a[33]);
  part_elementrep_sens(our_rint(a[33]));
  fill_texts(a, {35, 34});
}

static void part_colorbyattr_sect_init(const float *a) {
  int palette = our_rint(a[SLOT_COLORBY_PALETTE]);
  // Palette 0 means that no variable colours the part, so the menu shows "None" and the colour
  // comes from the R, G, B fields.
  var_menu_refresh(1, PVAR_COLORBY, palette ? var_row_by_palette(palette) : -1);
  fill_texts(a, {41, 42, 43});
}

static void part_create_var_init(const float *a) {
  int kind = part_createvar_kind(Part_dlog_current);
  // Type -1 accepts any type here, since the kind already fits the list to the part type being
  // created.
  var_menu_refresh(0, kind, var_row_by_id(our_rint(a[50]), -1));
  if (!Var_menus[0].entries.empty()) {
    // The entries may survive from an earlier refresh, so they are turned on first. Then the last
    // one, "None", is turned off, because a part to be created from a variable can't go without
    // one.
    for (Widget e : Var_menus[0].entries) sens(e, true);
    sens(Var_menus[0].entries.back(), false);
  }
  // Slots 47, 48 and 49 hold X, Y and Z; part_createxyzval_chngCB sends the three back together
  // under slot 47.
  for (int k = 0; k < 3; k++) set_text(Pattr_creatxyz_text[k], "%6.4f", a[47 + k]);
}

// Fills the sections that part types share, and does nothing before the editor is built. Several
// of the initialisers read Part_dlog_current, so the part type must be set before this is called.
static void sections_init(const float *a, const char *desc) {
  if (!Parts_detedit_topwidget) return;
  XmTextFieldSetString(Pattr_desc_text, const_cast<char *>(desc ? desc : ""));
  part_genattr_sect_init(a);
  part_displaceattr_sect_init(a);
  part_nodlinelmvisattr_sect_init(a);
  part_nodeattr_sect_init(a);
  part_lineattr_sect_init(a);
  part_surfaceattr_sect_init(a);
  part_elementattr_sect_init(a);
  part_colorbyattr_sect_init(a);
  part_create_var_init(a);
}

// Fills the range grid of the model creation form; without a structured part the fields are
// blanked and the ranges can't be edited.
static void model_sect_init(const float *a, int structured) {
  if (!Pattr_create_mainform) return;
  for (int r = 0; r < 3; r++) {
    for (int c = 0; c < 3; c++) {
      Widget w = Pattr_createstftstep_text[r][c];
      if (structured)
        set_text(w, "%8d", a[63 + r * 3 + c]);
      else
        XmTextFieldSetString(w, const_cast<char *>(""));
      sens(w, structured != 0);
    }
    if (structured) {
      // The lower limit is shown as a fixed 1; only the upper one comes from the attributes.
      set_text(Pattr_createstminmax_text[r][0], "%8d", 1.0f);
      set_text(Pattr_createstminmax_text[r][1], "%8d", a[72 + r]);
    } else {
      for (int c = 0; c < 2; c++) XmTextFieldSetString(Pattr_createstminmax_text[r][c], const_cast<char *>(""));
    }
  }
  XtManageChild(Pattr_create_mainform);
}

// ---- change marks ---------------------------------------------------------------------------

static void clear_marks(const int *flags, int desc_flag) {
  // flags is indexed by slot, so it must reach at least as far as the highest slot tested below
  // and in Mark_widget.
  if (!Parts_detedit_topwidget || !flags) return;
  for (auto &m : Mark_widget)
    if (flags[m.first]) XtarvIndicateChange(m.second, 0, 1);
  for (int s : {2, 14, 22, 39, 50})
    if (flags[s]) {
      // The variable menus are matched by slot to their frames, the same frames that the menu
      // callbacks mark. Slot 2 has no frame here and is passed over.
      Widget f = s == 14 ? Var_menus[2].frame : s == 22 ? Var_menus[3].frame
                 : s == 39 ? Var_menus[1].frame : s == 50 ? Var_menus[0].frame : nullptr;
      if (f) XtarvIndicateChange(f, 0, 1);
    }
  // The symmetry toggles share one mark on their frame, so a flag on any one of them clears it.
  for (const Toggle_row &t : Symmetry)
    if (flags[t.slot] && Pattr_symm_frame) XtarvIndicateChange(Pattr_symm_frame, 0, 1);
  // The flag of slot 47 stands for X, Y and Z together, as they are applied as one group.
  if (flags[47])
    for (Widget w : Pattr_creatxyz_text) XtarvIndicateChange(w, 0, 1);
  if (desc_flag && Pattr_desc_text) XtarvIndicateChange(Pattr_desc_text, 0, 1);
}

// Covers From, To and Step only; the Min and Max fields can't be edited and so never get a mark.
static void model_clear_marks() {
  if (!Pattr_create_mainform) return;
  for (auto &r : Pattr_createstftstep_text)
    for (Widget w : r) XtarvIndicateChange(w, 0, 1);
}

// ---- callbacks ---------------------------------------------------------------------------------

void part_text_chngCB(Widget w, XtPointer client, XtPointer) {
  // The mark is set before the number is checked, so a text that is refused keeps its mark and
  // isn't applied.
  mark(w);
  float v = 0.0f;
  if (number_field_float(w, nullptr, &v)) part_genattr_apply((int)(long)client, &v);
}

void part_tggl_chngCB(Widget w, XtPointer client, XtPointer) {
  mark(w);
  float v = XmToggleButtonGetState(w) ? 1.0f : 0.0f;
  part_genattr_apply((int)(long)client, &v);
}

void part_symm_chngCB(Widget w, XtPointer client, XtPointer) {
  // The toggle lies in a pulldown pane that is hidden once the menu closes, so the mark goes on
  // the frame around the menu bar.
  mark(Pattr_symm_frame);
  float v = XmToggleButtonGetState(w) ? 1.0f : 0.0f;
  part_genattr_apply((int)(long)client, &v);
}

void part_optmenu_chngCB(Widget, XtPointer client, XtPointer) {
  // Undoes the packing of CHOICE: 8450 gives slot 8450 >> 8 = 33 and value 8450 & 0xff = 2,
  // "Feature Angle".
  long c = (long)client;
  int slot = (int)(c >> 8);
  float v = (float)(c & 0xff);
  mark(Mark_widget[slot]);
  part_genattr_apply(slot, &v);
  // With changes still pending, the fields that depend on the choice are switched here at once:
  // choosing "Sphere" turns on "Detail" before anything is applied.
  if (!Detedit_immed_mode && slot == 10) part_noderep_sens((int)v);
  if (!Detedit_immed_mode && slot == 33) part_elementrep_sens((int)v);
}

// The creation "Variable" menu: the variable must suit the editor's type.
static void create_variable(int value) {
  // The value is a position in the list the menu was filled from, so the same kind must be asked
  // for again. A range test follows because the list is fetched anew and may have become shorter
  // than the menu.
  std::vector<int> rows = part_var_rows(part_createvar_kind(Part_dlog_current));
  if (value < 0 || value >= (int)rows.size()) {
    disperr("Error matching variable, call support.");
    return;
  }
  const Variable_rec &v = Variables[rows[(size_t)value]];
  // Type 3 is the time variable, which is refused for creating a part of any type. The mark comes
  // only after these tests, so a refused variable leaves none.
  if (v.type == 3) {
    disperr("Time variable can only be used for coloring Particle Traces.");
    return;
  }
  if (Part_dlog_current == PART_TENSOR && v.type != 4) {
    disperr("Tensor glyph parts can only be created by TENSOR variables.");
    return;
  }
  // Contours need values at the nodes, so a variable stored per element is refused.
  if (Part_dlog_current == PART_CONTOUR && v.element_based) {
    disperr("Contours can not be created from Element Centered variables.");
    return;
  }
  mark(Var_menus[0].frame);
  // Slot 50 takes two numbers, id and type, unlike the single value that the other variable menus
  // send.
  float values[2] = {(float)v.id, (float)v.type};
  if (Part_rout[Part_dlog_current].apply_attr) Part_rout[Part_dlog_current].apply_attr(50, values);
}

void part_varmenu_chngCB(Widget, XtPointer client, XtPointer) {
  long c = (long)client;
  // Splits the client data made by var_menu_refresh: 65538 gives menu 1 and value 2, the third
  // entry of the colour menu.
  int m = (int)(c >> 16), value = (int)(c & 0xffff);
  if (m == 0) {
    create_variable(value);
    return;
  }
  // The option menu already shows "None" when this runs, so the editor is refreshed to bring the
  // display back in line with the part.
  if (m == 2 && value == 1003) {
    disperr("Must have a variable selected of the chosen node type.");
    part_detedit_ui_refresh();
    return;
  }
  static const int slot_of[4] = {50, SLOT_COLORBY_PALETTE, SLOT_NODE_VARIABLE, SLOT_DISPLACE_BY};
  mark(Var_menus[m].frame);
  // Variables are sent counting from 1, so the first entry goes out as 1; "None" keeps 1003.
  float v = value == 1003 ? 1003.0f : (float)(value + 1);
  part_genattr_apply(slot_of[m], &v);
}

// Marks and reads the three fields in one pass and applies them only if all of them were accepted,
// so a bad green value holds back red and blue too.
static void rgbtext_apply() {
  float rgb[3];
  Field_reader f;
  for (int k = 0; k < 3; k++) {
    Widget w = part_detedit_control(SLOT_RGB_R + k);
    mark(w);
    rgb[k] = f.read(w);
  }
  if (f.ok()) part_genattr_apply(SLOT_RGB_R, rgb);
}

void part_rgbtext_chngCB(Widget, XtPointer, XtPointer) { rgbtext_apply(); }

void part_rgb_selectCB(Widget, XtPointer, XtPointer) {
  Widget f[3];
  for (int k = 0; k < 3; k++) f[k] = part_detedit_control(SLOT_RGB_R + k);
  // Hands over rgbtext_apply as the function to call, so a mixed colour is read from the fields
  // and applied the same way as a typed one.
  colorselect_from_fields(Parts_gen_form, f, rgbtext_apply, 0, 0);
}

void part_desc_chngCB(Widget w, XtPointer, XtPointer) {
  mark(w);
  char *s = XmTextFieldGetString(w);
  part_desc_chng(s ? s : "");
  XtFree(s);
}

void part_createxyzval_chngCB(Widget, XtPointer, XtPointer) {
  float v[3];
  // One reader collects the result of the three fields; ok is asked after the loop so that a
  // partly read vector is never applied.
  Field_reader f;
  for (int k = 0; k < 3; k++) {
    mark(Pattr_creatxyz_text[k]);
    v[k] = f.read(Pattr_creatxyz_text[k]);
  }
  if (!f.ok()) return;
  if (Part_rout[Part_dlog_current].apply_attr) Part_rout[Part_dlog_current].apply_attr(47, v);
}

void part_structijktext_chngCB(Widget, XtPointer, XtPointer) {
  float v[9];
  Field_reader f;
  for (int r = 0; r < 3; r++)
    for (int c = 0; c < 3; c++) {
      mark(Pattr_createstftstep_text[r][c]);
      // Uses the same row-by-row order as model_sect_init: the To field of K (r 2, c 1) goes to
      // v[7]. The nine values are applied as one block or not at all.
      v[r * 3 + c] = f.read(Pattr_createstftstep_text[r][c]);
    }
  if (!f.ok()) return;
  model_createattr_apply(MODEL_RANGE_FIRST, v);
}

void part_selectCB(Widget, XtPointer, XtPointer) {
  int *rows = nullptr, count = 0;
  // With nothing selected the Motif call returns False and allocates nothing. count is then forced
  // to 0, rows is still null, and XtFree accepts null.
  if (!XmListGetSelectedPos(Parts_listw, &rows, &count)) count = 0;
  part_detedit_refresh(0, 0, rows, count);
  XtFree(reinterpret_cast<char *>(rows));
}

void part_createCB(Widget, XtPointer, XtPointer) {
  // What was typed into the editor's fields without Enter is taken as
  // Enter takes it; a field refused stops the creation.
  if (!number_fields_enter_edited(Parts_detedit_topwidget)) return;
  part_setupcreate_and_doit();
}

// Two selections meet here: the new parents are those picked in the main part list, and the part
// to change is the single one being worked on in the editor.
void part_updt_parentCB(Widget, XtPointer, XtPointer) {
  int count = 0, *internal = nullptr, *numbers = nullptr;
  int r = selected_parts(PLIST_MAIN, &count, &internal, &numbers);
  // Only the part numbers are needed, so the other array is released at once. numbers is used
  // further down and is freed after the branches, whichever one ran.
  free(internal);
  if (r != 1 || count <= 0) {
    disperr("Must have at least one part selected in the main part list to use as the parent.");
  } else if (Part_wrking_cnt != 1 || !Part_wrking_extnumber) {
    disperr("Must have one and only one part selected to change parent.");
  } else {
    int part = Part_wrking_extnumber[0];
    part_updt_parent(part, count, numbers, 0);
    mainprt_show_parentpart_indicator(1, &part);
  }
  free(numbers);
}

static void expandCB(Widget w, XtPointer body, XtPointer) {
  Widget b = (Widget)body;
  // XtarvSectExpandRout takes an array of bodies, so the single body is passed by its address with
  // a count of 1.
  XtarvSectExpandRout(w, 1, &b, 0);
}

static int menu_font_height() {
  // Falls back to 12 pixels when no menu font is loaded; section adds 8 to get the height of its
  // arrow.
  return Menufontstruct ? Menufontstruct->ascent + Menufontstruct->descent : 12;
}

// ---- building ------------------------------------------------------------------------------

// A section: frame, form, column; the column's first child holds the arrow
// and the title, the body follows.  The body's initial state follows its
// Sectinfo_tbl row.
static Widget section(Widget parent, const char *name, const char *aro, const char *aro_label,
                      const char *title, int info_row, Widget *arrow, Widget *body_out,
                      const char *body_name) {
  Widget frame = XtVaCreateManagedWidget((std::string(name) + "Frame").c_str(), xmFrameWidgetClass, parent, nullptr);
  Widget form = XtVaCreateManagedWidget((std::string(name) + "Form").c_str(), xmFormWidgetClass, frame, nullptr);
  Widget column = XtVaCreateManagedWidget((std::string(name) + "RowColumn").c_str(), xmRowColumnWidgetClass,
                                          form, XmNorientation, XmVERTICAL, nullptr);
  Widget head = XtVaCreateManagedWidget((std::string(name) + "HeadForm").c_str(), xmFormWidgetClass, column, nullptr);
  // A row number outside the table counts as closed, and such a section isn't recorded in the
  // table further down.
  int open = info_row >= 0 && info_row < SECTINFO_ROWS ? Sectinfo_tbl[info_row].open : 0;
  *arrow = XtVaCreateManagedWidget(aro, xmArrowButtonWidgetClass, head, XmNarrowDirection,
                                   open ? XmARROW_DOWN : XmARROW_RIGHT, XmNheight,
                                   menu_font_height() + 8,
                                   XmNleftAttachment, XmATTACH_FORM, nullptr);
  Widget t = label(head, aro_label, title);
  XtVaSetValues(t, XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, *arrow, XmNforeground,
                Section_color.pixel, nullptr);
  *body_out = XtVaCreateManagedWidget(body_name, xmFormWidgetClass, column, nullptr);
  // Two widgets go back to the caller: body_out, the form that the arrow shows and hides, and this
  // inner column, which takes the controls. The name "body" matters, as part_gen_deteditor looks
  // one of these columns up by it.
  Widget inner = row(*body_out, "body", false);
  XtAddCallback(*arrow, XmNactivateCallback, expandCB, (XtPointer)*body_out);
  if (info_row >= 0 && info_row < SECTINFO_ROWS) Sectinfo_tbl[info_row].expander = *arrow;
  return inner;
}

static void gen_creatattr_info_sect(Widget body) {
  Pattr_create_mainrowcol = row(body, "PartAllCreateRowColumn", false);
  Pattr_creatvar_form = XtVaCreateManagedWidget("PartCreateVarForm", xmRowColumnWidgetClass,
                                                Pattr_create_mainrowcol, XmNorientation, XmVERTICAL, nullptr);
  make_var_menu(Pattr_creatvar_form, 0, "PartAttrNodeRepVarFrame");
  // The X, Y, Z row lies inside the variable form, so hiding that form hides this row too,
  // whatever its own state.
  Pattr_createvector_form = row(Pattr_creatvar_form, "PartCreateVarCompForm");
  static const char *const names[3] = {"PartAttrCreateVarCX", "PartAttrCreateVarCY", "PartAttrCreateVarCZ"};
  static const char *const labels[3] = {"X", "Y", "Z"};
  for (int k = 0; k < 3; k++) {
    label(Pattr_createvector_form, "label", labels[k]);
    Pattr_creatxyz_text[k] = text_field(Pattr_createvector_form, names[k], 6, 10, part_createxyzval_chngCB, 0);
  }
}

static void gen_gnrlattr_info_sect(Widget body) {
  Widget top = row(body, "PartGenAttrTop");
  for (int s : {1, 5, 6}) add_toggle(top, s);
  label(top, "PartAttrInVpLabel", "Visible In\nViewport(s)");
  // The viewport picker: the layout drawn small; a click toggles a viewport.
  Arg vp[2];
  XtSetArg(vp[0], XmNwidth, 125);
  XtSetArg(vp[1], XmNheight, 110);
  gwin_partviewpvis_create(top, vp, 2);
  add_choice(body, 38);
  Pattr_symm_frame = XtVaCreateManagedWidget("PartAttrSymFrame", xmFrameWidgetClass, body, XmNshadowThickness, 0, nullptr);
  // A menu bar with a single cascade button is used so that the toggles can sit in a pulldown
  // pane. It is managed only after its contents exist.
  Widget bar = XmCreateMenuBar(Pattr_symm_frame, const_cast<char *>("PartAttrSymMenuBar"), nullptr, 0);
  Widget pane = XmCreatePulldownMenu(bar, const_cast<char *>("SymmetryPane"), nullptr, 0);
  XmString s = XmStringCreateLocalized(const_cast<char *>("Symmetry"));
  XtVaCreateManagedWidget("Symmetry", xmCascadeButtonWidgetClass, bar, XmNlabelString, s,
                          XmNsubMenuId, pane, XmNmnemonic, 'S', nullptr);
  XmStringFree(s);
  for (const Toggle_row &t : Symmetry) {
    // No label text is set, so Motif shows the widget name; the name in the table is therefore
    // visible to the user.
    Widget w = XtVaCreateManagedWidget(t.name, xmToggleButtonWidgetClass, pane, nullptr);
    XtAddCallback(w, XmNvalueChangedCallback, part_symm_chngCB, (XtPointer)(long)t.slot);
    Symm_toggle[t.slot] = w;
  }
  XtManageChild(bar);
  add_text(body, 0);
  make_var_menu(body, 1, "PartAttrClrByFrame");
  Widget rgb = row(body, "PartAttrClrByRGB");
  for (int s : {41, 42, 43}) add_text(rgb, s);
  Widget mix = XtVaCreateManagedWidget("PartAttrClrByMix", xmPushButtonWidgetClass, rgb, nullptr);
  XmString m = XmStringCreateLocalized(const_cast<char *>("Mix..."));
  XtVaSetValues(mix, XmNlabelString, m, nullptr);
  XmStringFree(m);
  XtAddCallback(mix, XmNactivateCallback, part_rgb_selectCB, nullptr);
  Widget srf = group(body, "PartAttrSrf", "Surface");
  for (int s : {27, 26}) add_toggle(srf, s);
  add_text(srf, 44);
  add_choice(srf, 28);
  add_choice(srf, 29);
  Widget light = group(srf, "PartAttrSrfLight", "Lighting");
  for (int s : {30, 31, 32}) add_text(light, s);
}

// The controls appear in the order of these calls. Each slot used must have a row in the table its
// function searches: Toggles, Choices or Texts.
static void gen_ndelmline_sect(Widget body) {
  Widget vis = group(body, "PartAttrNELVis", "General Visibility");
  for (int s : {7, 8, 9}) add_toggle(vis, s);
  Widget lbl = group(body, "PartAttrNELLabel", "Label Visibility");
  for (int s : {36, 37}) add_toggle(lbl, s);
  Widget node = group(body, "PartAttrNodeRep", "Node Representation");
  add_choice(node, 10);
  add_text(node, 11);
  add_text(node, 12);
  add_choice(node, 13);
  make_var_menu(node, 2, "PartAttrNodeRepVarFrame");
  Widget line = group(body, "PartAttrLineRep", "Line Representation");
  add_text(line, 24);
  add_choice(line, 25);
  Widget elem = group(body, "PartAttrElemRep", "Element Representation");
  add_choice(elem, 33);
  add_text(elem, 35);
  add_text(elem, 34);
}

static void gen_displace_sect(Widget body) {
  make_var_menu(body, 3, "PartAttrDispVarOptionFrame");
  add_text(body, 23);
}

static Widget button(Widget parent, const char *name, const char *text, XtCallbackProc cb) {
  XmString s = XmStringCreateLocalized(const_cast<char *>(text));
  Widget b = XtVaCreateManagedWidget(name, xmPushButtonWidgetClass, parent, XmNlabelString, s, nullptr);
  XmStringFree(s);
  if (cb) XtAddCallback(b, XmNactivateCallback, cb, nullptr);
  return b;
}

Widget part_gen_deteditor() {
  // Builds the editor once; later calls return the same form. If detedit_section_form gives no
  // holder, nothing is built and a later call may try again.
  if (Parts_detedit_topwidget) return Parts_detedit_topwidget;
  Widget holder = detedit_section_form("partDetEdForm");
  if (!holder) return nullptr;
  Widget paned = XtVaCreateManagedWidget("PartDetEdPanedWin", xmPanedWindowWidgetClass, holder,
                                         XmNtopAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM,
                                         XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM,
                                         nullptr);
  Widget avail = XtVaCreateManagedWidget("PartAvailFrame", xmFrameWidgetClass, paned, nullptr);
  Widget lform = XtVaCreateManagedWidget("PartListForm", xmFormWidgetClass, avail, nullptr);
  Arg a[2];
  XtSetArg(a[0], XmNselectionPolicy, XmEXTENDED_SELECT);
  XtSetArg(a[1], XmNvisibleItemCount, 4);
  Parts_listw = XmCreateScrolledList(lform, const_cast<char *>("PartScrolledList"), a, 2);
  // XmCreateScrolledList returns the list, but the child of the form is the scrolled window around
  // it, so the attachments go on the list's parent.
  XtVaSetValues(XtParent(Parts_listw), XmNtopAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM,
                XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, nullptr);
  XtAddCallback(Parts_listw, XmNextendedSelectionCallback, part_selectCB, nullptr);
  // A double click raises its own callback, and it is treated like any other selection.
  XtAddCallback(Parts_listw, XmNdefaultActionCallback, part_selectCB, nullptr);
  XtManageChild(Parts_listw);

  Widget attr = XtVaCreateManagedWidget("PartAttrForm", xmFormWidgetClass, paned, nullptr);
  Widget buttons = XtVaCreateManagedWidget("PartButtons", xmRowColumnWidgetClass, attr, XmNorientation,
                                           XmHORIZONTAL, XmNtopAttachment, XmATTACH_FORM, nullptr);
  button(buttons, "PartClose", "Close", detedit_closeCB);
  Parts_create_button = button(buttons, "PartCreate", "Create", part_createCB);
  Parts_apply_button = button(buttons, "PartsUpdate", "Apply Changes", detedit_apply_changeCB);
  Parts_updtparent_button = button(buttons, "PartsUpdtParent", "Update Parent", part_updt_parentCB);
  Widget scroll = XtVaCreateManagedWidget("PartDetEdAttrScrolledWin", xmScrolledWindowWidgetClass, attr,
                                          XmNscrollingPolicy, XmAUTOMATIC, XmNtopAttachment, XmATTACH_WIDGET,
                                          XmNtopWidget, buttons, XmNbottomAttachment, XmATTACH_FORM,
                                          XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM,
                                          XmNheight, 250, nullptr);
  Widget column = row(scroll, "PartDetEdAttrRowColumn", false);
  Widget dform = row(column, "PartCreateDescForm");
  label(dform, "PartAttrDescLabel", "Desc");
  Pattr_desc_text = text_field(dform, "PartAttrDesc", 30, 49, part_desc_chngCB, 0);

  Widget body = nullptr;
  section(column, "PartCreate", "PartCreateAro", "PartCreateAroLabel", "Creation Attributes", 0,
          &Parts_create_arobut, &Parts_create_form, "PartCreateInfoForm");
  // Climbs from the body over the column and the form to the section's outer frame, following the
  // nesting in section. A change in that nesting must change the number of steps here.
  Pattr_create_mainwidget = XtParent(XtParent(XtParent(Parts_create_form)));
  // The result of section was not kept, so the inner column is looked up by the name that section
  // gives it.
  gen_creatattr_info_sect(XtNameToWidget(Parts_create_form, "body"));
  body = section(column, "PartGenAttr", "PartGenAttrAro", "PartGenAttrAroLabel", "General Attributes", 2,
                 &Parts_general_arobut, &Parts_gen_form, "PartGenAttrForm");
  gen_gnrlattr_info_sect(body);
  body = section(column, "PartNdElmLin", "PartNdElmLinAro", "PartNdElmLinAroLbl",
                 "Node, Element, and Line Attributes", 3, &Parts_ndelmlin_arobut, &Parts_ndelmlin_form,
                 "PartNodElmLinAttrForm");
  gen_ndelmline_sect(body);
  body = section(column, "PartDisp", "PartDispAro", "PartDispAroLbl", "Displacement Attributes", 4,
                 &Parts_disp_arobut, &Parts_disp_form, "PartAttrDispForm");
  gen_displace_sect(body);
  // Each body follows its arrow, without flipping it.
  Widget arrows[4] = {Parts_create_arobut, Parts_general_arobut, Parts_ndelmlin_arobut, Parts_disp_arobut};
  Widget bodies[4] = {Parts_create_form, Parts_gen_form, Parts_ndelmlin_form, Parts_disp_form};
  for (int k = 0; k < 4; k++) XtarvSectExpandRout(arrows[k], 1, &bodies[k], 1);
  // Set only now, because sections_init, clear_marks and part_manage_create_sect take it as the
  // sign that the widgets they use exist.
  Parts_detedit_topwidget = holder;
  return holder;
}

// ---- the model creation section and the choice of creation section -----------------------------

// Labels of a grid of fields take the fields' size, so that each row label
// stands beside its row and each heading over its column: the grids and the
// label column have no margins and one spacing, the heading row has the
// grid row's margin and spacing, and a blank as wide as the row labels
// leads it.
const Dimension Grid_spacing = 3;  // pixels between the fields of a grid, and the grids
const Dimension Grid_margin = 3;   // pixels left of the row labels and the blank above them

// Labels of width (and height, unless 0) fixed, their texts centred.
static void size_labels(std::initializer_list<Widget> labels, Dimension width, Dimension height) {
  for (Widget l : labels) {
    // With XmNrecomputeSize left on, a label could shrink back to the size of its text and lose
    // the width given here.
    XtVaSetValues(l, XmNrecomputeSize, False, XmNwidth, width, XmNalignment, XmALIGNMENT_CENTER,
                  nullptr);
    if (height) XtVaSetValues(l, XmNheight, height, nullptr);
  }
}

static Widget grid_column(Widget parent, const char *name, int columns) {
  // With vertical orientation and XmPACK_COLUMN, the children fill the columns from top to bottom,
  // so fields must be created column by column.
  return XtVaCreateManagedWidget(name, xmRowColumnWidgetClass, parent, XmNorientation, XmVERTICAL,
                                 XmNnumColumns, columns, XmNpacking, XmPACK_COLUMN, XmNspacing,
                                 Grid_spacing, XmNmarginWidth, 0, XmNmarginHeight, 0, nullptr);
}

static Widget gen_model_createsect(Widget parent) {
  // Created unmanaged; part_manage_create_sect or model_sect_init manages it once it is wanted.
  Widget form = XtVaCreateWidget("PartDetEdCrForm", xmRowColumnWidgetClass, parent, XmNorientation, XmVERTICAL, nullptr);
  label(form, "PartDetEdCrStRangeLabel", "Using Node Ranges:");
  Widget head = XtVaCreateManagedWidget("PartDetEdCrStFromToRowColumn", xmRowColumnWidgetClass, form,
                                        XmNorientation, XmHORIZONTAL, XmNspacing, Grid_spacing,
                                        XmNmarginWidth, Grid_margin, nullptr);
  Widget lead = label(head, "PartDetEdCrStCorner", " ");
  Widget heads[5];
  int h = 0;
  for (const char *name : {"From", "To", "Step", "Min", "Max"}) heads[h++] = label(head, name, name);
  Widget grid = XtVaCreateManagedWidget("PartDetEdCrStGrid", xmRowColumnWidgetClass, form, XmNorientation,
                                        XmHORIZONTAL, XmNspacing, Grid_spacing, XmNmarginWidth,
                                        Grid_margin, nullptr);
  Widget ijk = grid_column(grid, "PartDetEdCrStIJKRowColumn", 1);
  Widget rows[3];
  int r = 0;
  for (const char *name : {"I", "J", "K"}) rows[r++] = label(ijk, name, name);
  Widget ranges = grid_column(grid, "PartDetEdCrStRanges", 3);
  // The column is the outer loop to suit that filling order: From of I, J, K first, then the three
  // To fields, then the three Step fields.
  for (int c = 0; c < 3; c++)
    for (int r = 0; r < 3; r++) {
      Widget t = text_field(ranges, "PartDetEdCrStFromToText", 6, 10, part_structijktext_chngCB, 0);
      XmTextFieldSetString(t, const_cast<char *>("     1"));
      Pattr_createstftstep_text[r][c] = t;
    }
  Widget minmax = grid_column(grid, "PartDetEdCrStIJKMinMaxRowColumn", 2);
  for (int c = 0; c < 2; c++)
    for (int r = 0; r < 3; r++) {
      Widget t = text_field(minmax, "PartDetEdCrStIJKMinMaxText", 6, 10, nullptr, 0);
      XtVaSetValues(t, XmNeditable, False, nullptr);
      Pattr_createstminmax_text[r][c] = t;
    }
  Dimension field_w = 0, field_h = 0, label_w = 0;
  // One field is measured for the whole grid, since the fields are created with the same number of
  // columns. The headings take its width and the row labels its height.
  XtVaGetValues(Pattr_createstftstep_text[0][0], XmNwidth, &field_w, XmNheight, &field_h, nullptr);
  for (Widget l : rows) {
    Dimension w = 0;
    XtVaGetValues(l, XmNwidth, &w, nullptr);
    // Keeps the widest of the three row labels. They and the blank above them get this width,
    // which keeps the headings over their columns.
    label_w = std::max(label_w, w);
  }
  size_labels({rows[0], rows[1], rows[2]}, label_w, field_h);
  size_labels({heads[0], heads[1], heads[2], heads[3], heads[4]}, field_w, 0);
  XtVaSetValues(lead, XmNrecomputeSize, False, XmNwidth, label_w, nullptr);
  return form;
}

void part_manage_create_sect(int feature) {
  // The three tables are indexed by feature, and the first two entries are only fillers. Feature
  // 5, for example, gives part type 6 with both the variable form and the X, Y, Z form shown.
  static const int type_of[13] = {-1, -1, 0, 2, 5, 6, 1, 8, 9, 15, 7, 10, 16};
  // Variable form: 1 shown, 0 hidden; X, Y, Z form: 1 shown, 0 hidden, -1 unchanged.
  static const int var_form[13] = {0, 0, 0, 1, 1, 1, 0, 1, 1, 0, 1, 0, 1};
  // The -1 entries stand at features 6, 9 and 11, where the variable form around X, Y, Z is
  // hidden, so the state of the inner form can't be seen.
  static const int xyz_form[13] = {0, 0, 0, 0, 1, 1, -1, 0, 1, -1, 1, -1, 0};
  if (feature < 2 || feature > 12 || !Parts_detedit_topwidget) return;
  if (var_form[feature])
    XtManageChild(Pattr_creatvar_form);
  else
    XtUnmanageChild(Pattr_creatvar_form);
  if (xyz_form[feature] == 1)
    XtManageChild(Pattr_createvector_form);
  else if (xyz_form[feature] == 0)
    XtUnmanageChild(Pattr_createvector_form);
  // Built once per feature and kept, so a second visit finds the fields as they were left.
  if (!Feature_sect[feature]) {
    // The other features' creation sections come with their subsystems;
    // until then an empty form stands in.
    Feature_sect[feature] = feature == 2 ? (Pattr_create_mainform = gen_model_createsect(Pattr_create_mainrowcol))
                            : Part_create_sect_builder[feature]
                                ? Part_create_sect_builder[feature](Pattr_create_mainrowcol)
                                : XtVaCreateWidget("PartDetEdEmptyCrForm", xmFormWidgetClass,
                                                   Pattr_create_mainrowcol, nullptr);
  }
  XtManageChild(Feature_sect[feature]);
  XtManageChild(Pattr_create_mainwidget);
  // Switches the part type that the section initialisers, the sensitivity rules and the creation
  // callbacks go by, so the editor must be filled after this call, not before it.
  Part_dlog_current = type_of[feature];
  for (int f = 2; f <= 12; f++)
    if (f != feature && Feature_sect[f] && XtIsManaged(Feature_sect[f])) XtUnmanageChild(Feature_sect[f]);
}

// ---- hooks ---------------------------------------------------------------------------------------

static int editor_up() {
  // The section can stay managed inside a dialog that is itself closed, so both must be managed
  // for the editor to count as up.
  return Parts_detedit_topwidget && XtIsManaged(Parts_detedit_topwidget) && Detaileditor_dialog &&
                 XtIsManaged(Detaileditor_dialog)
             ? 1
             : 0;
}

static void list_fill(int n, const char *const *rows) {
  if (!Parts_listw) return;
  XmListDeleteAllItems(Parts_listw);
  for (int k = 0; k < n; k++) {
    XmString s = XmStringCreateLocalized(const_cast<char *>(rows[k]));
    // Position 0 appends at the end, which keeps the rows in the order given. The list copies the
    // string, so it is freed in each round.
    XmListAddItemUnselected(Parts_listw, s, 0);
    XmStringFree(s);
  }
}

static void list_select(int keep, int n, const int *rows) {
  if (!Parts_listw) return;
  // With keep set, the given rows are added to the present selection; otherwise they replace it,
  // and n of 0 then just clears it.
  if (!keep) XmListDeselectAllItems(Parts_listw);
  if (n > 0) XtarvListSelectMultPos(Parts_listw, n, rows);
}

static void sensitive(int control, int on) {
  // A control code that isn't listed gives null, which sens ignores.
  Widget w = control == DETED_CREATE        ? Parts_create_button
             : control == DETED_UPDT_PARENT ? Parts_updtparent_button
             : control == DETED_ACTIVE      ? part_detedit_control(SLOT_ACTIVE)
             : control == DETED_CREATE_FORM ? Parts_create_form
             : control == DETED_APPLY       ? Parts_apply_button
                                            : nullptr;
  sens(w, on != 0);
}

static void show_parents(int count, const int *numbers) { mainprt_show_parentpart_indicator(count, numbers); }
static void main_select() { mainprt_list_select(1); }
static int main_select_positions(int count, const int *positions) {
  const int rows = select_parts_by_internal_num(PLIST_MAIN, count, positions, 0);
  // A negative result is turned into 0, so the caller only sees a number of rows.
  return rows < 0 ? 0 : rows;
}
static int immediate() { return Detedit_immed_mode; }
static void select_last() {
  if (!Parts_listw || Deted_part_mapcnt <= 0) return;
  XmListDeselectAllItems(Parts_listw);
  // List positions count from 1, so the map count is the last row. True makes the list run its
  // selection callback, so part_selectCB refreshes the editor as if the user had clicked the row.
  XmListSelectPos(Parts_listw, Deted_part_mapcnt, True);
}

// Hands these functions to the editing logic, which reaches the widgets through the two tables.
// The hooks that touch this editor's own widgets test them for null, so installing may come before
// the editor is built.
void part_detedit_windep_install() {
  Part_detedit_windep.up = editor_up;
  Part_detedit_windep.list_fill = list_fill;
  Part_detedit_windep.list_select = list_select;
  Part_detedit_windep.sensitive = sensitive;
  Part_detedit_windep.sections_init = sections_init;
  Part_detedit_windep.model_sect_init = model_sect_init;
  Part_detedit_windep.clear_marks = clear_marks;
  Part_detedit_windep.model_clear_marks = model_clear_marks;
  Part_detedit_windep.show_parents = show_parents;
  Part_detedit_windep.part_show = part_show;
  Part_detedit_windep.main_select = main_select;
  Part_detedit_windep.main_select_positions = main_select_positions;
  Part_detedit_windep.selection = selected_parts;
  Part_apply_windep.editor_up = editor_up;
  Part_apply_windep.editor_immediate = immediate;
  Part_apply_windep.editor_reinit = part_detedit_reinit;
  Part_apply_windep.editor_refresh = part_detedit_ui_refresh;
  Part_apply_windep.editor_select_last = select_last;
}
