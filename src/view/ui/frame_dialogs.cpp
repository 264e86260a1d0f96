// Frame attribute dialogs (see frame_dialogs.h).
#include "view/ui/frame_dialogs.h"

#include <Xm/Form.h>
#include <Xm/LabelG.h>
#include <Xm/Protocols.h>
#include <Xm/RowColumn.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <Xm/ToggleBG.h>

#include <cstdio>
#include <string>

#include "ui/color_chooser.h"
#include "ui/dialog_frame.h"
#include "ui/file_select.h"
#include "ui/general_windep.h"
#include "ui/help_menu.h"
#include "ui/menus.h"
#include "ui/number_field.h"
#include "ui/widget_helpers.h"
#include "view/frame_logic.h"
#include "view/ui/frame_panel.h"
#include "view/ui/transf_dialog.h"

// These stay null until their builder runs. The builders test Frame_feedback_form,
// Frame_axisattr_dialog and Frame_csymattr_dialog to build once, and the fillers test the same
// three to do nothing before that.
Widget Frame_feedback_form, Frame_origin_holdform, Frame_origin_form;
Widget Frame_originxyz_text[3];
Widget Frame_orient_holdform, Frame_orient_form;
Widget Frame_orientxyz_text[9];
Widget Frame_axisattr_dialog, Frame_axislen_form;
Widget Frame_axislenxyz_text[3], Frame_axislblxyz_tggl[3], Frame_axislnumxyz_text[3];
Widget Frame_csymattr_dialog, Frame_csymtype_optmen, Frame_csymmir_form, Frame_csymrot_form,
    Frame_csymangle_text, Frame_csyminst_text, Frame_csymtrn_form;
Widget Frame_csymtrnxyz_text[3];
Widget Frame_csymtinst_text, Frame_csymper_form, Frame_csympfile_tggl, Frame_csympfile_text,
    Frame_csympfilesel_but;

// Becomes 1 at the first orientation entry, so the priority text is not put up again on later
// ones.
int Frame_orient_priority_shown = 0;

// The value travels as client data to frame_compsymtype_chngCB, which sends it on as the symmetry
// type. show_csym_forms tests the same numbers, so a renumbered entry has to be changed there too.
#define TYPE(label, mnemonic, value) \
  {label, mnemonic, frame_compsymtype_chngCB, (XtPointer)(value), XtarvPUSHBUTTON, 0, nullptr}
Menu_item_rec Frame_csymtype_menu[4] = {
    TYPE("Mirror", 'M', 0), TYPE("Rotational", 'R', 1), TYPE("Translational", 'T', 2),
    TYPE("None", 'N', 3)};
#undef TYPE
#define MIRROR(label, slot) \
  {label, ' ', frame_csymmirtoggle_chngCB, (XtPointer)(slot), XtarvTOGGLEBUTTON, 0, nullptr}
// The slot of entry k has to equal FRAME_SYM_MIRROR + k: the toggle callback sends the literal
// number, while csym_widget subtracts FRAME_SYM_MIRROR to find the entry again. The order also
// matches f->mirror[k] in fill_csym, so entries cannot be reordered alone.
Menu_item_rec Frame_csymmirror_menu[7] = {
    MIRROR("( 1,  1, -1)", 30), MIRROR("( 1, -1,  1)", 31), MIRROR("(-1,  1,  1)", 32),
    MIRROR("(-1, -1,  1)", 33), MIRROR("( 1, -1, -1)", 34), MIRROR("(-1,  1, -1)", 35),
    MIRROR("(-1, -1, -1)", 36)};
#undef MIRROR

static char Help_topic[] = "HT-View-Frames";

static const char Orient_priority_text[] =
    "*****Orientation Vector Definition Priority*****   \n"
    "   Z will be defined as specified                  \n"
    "   X will be used to define X-Z plane and compute Y\n"
    "   Y will always be computed from X                \n"
    "     and Z using the right-hand rule.              \n"
    "\n"
    "   Thus, Z must be defined correctly, X needs to be in the correct\n"
    "   plane but will be adjusted to be orthogonal to the Y-Z plane, Y\n"
    "   input is not needed because it is dependent upon X and Z.       ";

// Kinds of XtarvIndicateChange.
enum { CHANGED_TEXT = 1, CHANGED_TOGGLE = 3 };

// ---- building helpers ------------------------------------------------------------------






// An input "%sLabelG" / "%sTextF" in a form of its own; Enter: frame_textattr_chngCB.
static Widget input(Widget parent, const char *name, const char *label, int columns, int maxlen,
                    long slot, XtCallbackProc cb = frame_textattr_chngCB) {
  Widget field = nullptr;
  // Only the text field is handed back through field; the callback and slot are then tied to it,
  // and the slot is all that tells frame_textattr_chngCB which value was entered.
  XtarvCreateInputForm(parent, name, label, columns, maxlen, 0, 5, nullptr, &field, 1, 0, nullptr,
                       0);
  return text_on_enter(field, cb, slot);
}

// XtarvCreateInputField "%s%sLabel" / "%s%sTextF" below topw.
static Widget input_field(Widget form, const char *name, const char *label, int columns,
                          int maxlen, Widget topw, Widget leftw, long slot, XtCallbackProc cb) {
  Widget f = XtarvCreateInputField(form, "Frame", name, label, columns, maxlen, topw, 5, leftw, 10,
                                   0, 5, 0, 0);
  return text_on_enter(f, cb, slot);
}


static Widget button(Widget parent, const char *name, const char *label, XtCallbackProc cb,
                     XtPointer client) {
  return XtarvCreateButton(parent, name, label, XtarvPUSHBUTTON, ' ', cb, client, nullptr, 0);
}

// Attaches w below above inside a form (at the top when above is null).
static void below(Widget w, Widget above) {
  if (above)
    XtVaSetValues(w, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, above, XmNtopOffset, 4,
                  nullptr);
  else
    XtVaSetValues(w, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 4, nullptr);
  XtVaSetValues(w, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 4, nullptr);
}

static const char *const Xyz[3] = {"X", "Y", "Z"};

// Three inputs base + "X", "Y", "Z" in one row, slots slot, slot+1, slot+2
// (or all slot when same).
static void xyz_row(Widget parent, const char *rowname, const char *base, Widget *fields,
                    long slot, bool same) {
  Widget r = dialog_row(parent, rowname);
  // The composed name is a temporary that lasts only until input returns. With same false and slot
  // FRAME_SYM_DELTA, the fields get FRAME_SYM_DELTA, + 1 and + 2.
  for (int k = 0; k < 3; k++)
    fields[k] = input(r, (std::string(base) + Xyz[k]).c_str(), Xyz[k], 11, 11, same ? slot : slot + k);
}

// ---- the location section --------------------------------------------------------------

void frame_genlocattr_sect(Widget parent) {
  // Built once; later calls leave the existing section as it is. The form is created unmanaged and
  // is not managed here, so showing it is left to the caller.
  if (Frame_feedback_form) return;
  Frame_feedback_form = XtCreateWidget("FrameLocFdbkForm", xmFormWidgetClass, parent, nullptr, 0);
  Frame_origin_holdform =
      gen_holdform(Frame_feedback_form, "FrameLocOrigin", "Origin", 10, &Frame_origin_form, nullptr, 0);
  below(Frame_origin_holdform, nullptr);
  Widget orow = dialog_row(Frame_origin_form, "FrameLocOriginRow");
  XtVaSetValues(orow, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 8, nullptr);
  // All three fields carry the one slot FRAME_ORIGIN, because Enter in any of them makes the
  // callback read and send the whole point.
  for (int k = 0; k < 3; k++)
    Frame_originxyz_text[k] = input(orow, (std::string("FrameLocOrig") + Xyz[k]).c_str(), Xyz[k],
                                    11, 11, FRAME_ORIGIN);

  Frame_orient_holdform = gen_holdform(Frame_feedback_form, "FrameLocOrient", "Orientation Vectors",
                                       10, &Frame_orient_form, nullptr, 0);
  below(Frame_orient_holdform, Frame_origin_holdform);
  Widget_args ca;
  ca.set(XmNorientation, XmVERTICAL).set(XmNtopAttachment, XmATTACH_FORM).set(XmNtopOffset, 8);
  ca.set(XmNleftAttachment, XmATTACH_FORM).set(XmNspacing, 14);
  Widget labels = XtCreateManagedWidget("FrameLocOrientLabels", xmRowColumnWidgetClass,
                                        Frame_orient_form, ca.list(), ca.count());
  for (int k = 0; k < 3; k++)
    dialog_label_gadget(labels, (std::string("FrameLocOrient") + Xyz[k] + "LabelG").c_str(), Xyz[k]);
  Widget_args ra;
  // In a horizontal row-column with XmPACK_COLUMN, XmNnumColumns counts rows. The nine fields
  // therefore fall into three rows of three in creation order: field k is in row k / 3 (the axis)
  // and column k % 3 (the component).
  ra.set(XmNorientation, XmHORIZONTAL).set(XmNpacking, XmPACK_COLUMN).set(XmNnumColumns, 3);
  ra.set(XmNtopAttachment, XmATTACH_FORM).set(XmNtopOffset, 8);
  ra.set(XmNleftAttachment, XmATTACH_WIDGET).set(XmNleftWidget, labels);
  Widget grid = XtCreateManagedWidget("FrameLocOrientRowColumn", xmRowColumnWidgetClass,
                                      Frame_orient_form, ra.list(), ra.count());
  for (int k = 0; k < 9; k++) {
    Widget_args fa;
    fa.set(XmNcolumns, 11).set(XmNmaxLength, 11);
    // The nine fields share one widget name and one slot, so neither tells them apart; the index
    // and the name given below do. Field 5, for example, is row 1, component 2, and is called "Y
    // Axis Z".
    Frame_orientxyz_text[k] = text_on_enter(
        XtCreateManagedWidget("FrameOrientxxTextF", xmTextFieldWidgetClass, grid, fa.list(), fa.count()),
        frame_textattr_chngCB, FRAME_ORIENT);
    // Named in the reader's refusals by its axis (the row) and component.
    number_field_name(Frame_orientxyz_text[k],
                      (std::string(Xyz[k / 3]) + " Axis " + Xyz[k % 3]).c_str());
  }
  // Comes last, when every origin and orientation field exists to be filled.
  frame_locattr_init();
}

// ---- the axis dialog -------------------------------------------------------------------

void frame_genaxisattr_dialog() {
  // Built once; closing only unmanages the dialog, so the next opening finds it here and reuses
  // it.
  if (Frame_axisattr_dialog) return;
  Frame_axisattr_dialog = near_pointer_form_dialog("FrameAxisDialog", "Frame Axis Attributes", 60, 8,
                                            frame_axisattr_closeCB, nullptr, false);
  Widget col = dialog_column(Frame_axisattr_dialog, "FrameAxisRowCol");
  Widget inner = nullptr;
  gen_holdform(col, "FrameAxisLen", "Length", 10, &inner, nullptr, 0);
  Frame_axislen_form = inner;
  Widget lrow = dialog_row(inner, "FrameAxisLenRow");
  XtVaSetValues(lrow, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 8, nullptr);
  for (int k = 0; k < 3; k++)
    Frame_axislenxyz_text[k] = input(lrow, (std::string("FrameAxisLen") + Xyz[k]).c_str(), Xyz[k],
                                     11, 11, FRAME_LEN_X + k);
  for (int k = 0; k < 3; k++) {
    Widget r = dialog_row(col, (std::string("FrameAxisLbl") + Xyz[k] + "Row").c_str());
    // The three toggles have the same widget name; the slot FRAME_TICKS_X + k is what tells
    // frame_axislblvistoggle_chngCB which axis was switched.
    Frame_axislblxyz_tggl[k] = dialog_toggle(r, "FrameAxisLblXVisToggle",
                                      (std::string(Xyz[k]) + " Labels").c_str(),
                                      frame_axislblvistoggle_chngCB, FRAME_TICKS_X + k);
    // Four columns are shown but up to 11 characters are accepted, so a longer entry scrolls
    // inside the field.
    Frame_axislnumxyz_text[k] = input(r, (std::string("FrameAxisNumLbl") + Xyz[k]).c_str(), "# of",
                                      4, 11, FRAME_LABELS_X + k);
  }
  Widget buttons = dialog_row(col, "FrameAxisButtons");
  Widget close = button(buttons, "FrameAxisClose", "Close", frame_axisattr_closeCB, nullptr);
  button(buttons, "FrameAxisHelp", "Help", info_manCB, Help_topic);
  dialog_keys(Frame_axisattr_dialog, nullptr, close);
}

// ---- the symmetry dialog ---------------------------------------------------------------

static void show_form(Widget w, bool shown) {
  // A form not yet built is skipped, and a form already in the wanted state is left alone, which
  // spares its parent a needless layout.
  if (!w) return;
  if (shown && !XtIsManaged(w)) XtManageChild(w);
  if (!shown && XtIsManaged(w)) XtUnmanageChild(w);
}

// The forms a symmetry type shows: mirror; rotational and the periodic file;
// translational and the periodic file; none.
static void show_csym_forms(int type) {
  // Each form is set on every call, so the result does not depend on the type shown before. Type 1
  // shows the rotational and periodic forms and hides the other two; type 3 hides all four.
  show_form(Frame_csymmir_form, type == 0);
  show_form(Frame_csymrot_form, type == 1);
  show_form(Frame_csymtrn_form, type == 2);
  show_form(Frame_csymper_form, type == 1 || type == 2);
}

void frame_gencsymattr_dialog() {
  if (Frame_csymattr_dialog) return;
  Frame_csymattr_dialog =
      near_pointer_form_dialog("FrameCSymDialog", "Frame Computational Symmetry Attributes", 60, 8,
                        frame_csymattr_closeCB, nullptr, false);
  Widget col = dialog_column(Frame_csymattr_dialog, "FrameCSymRowCol");
  Frame_csymtype_optmen =
      XtarvCreateOptionMenu(col, "FrameCSymType", "Type", nullptr, 0, Frame_csymtype_menu, 4, 0);
  Widget_args va;
  va.set(XmNorientation, XmVERTICAL);
  Widget forms =
      XtCreateManagedWidget("FrameCsymRowColumn", xmRowColumnWidgetClass, col, va.list(), va.count());

  // The four type forms are made with XtCreateWidget, hence unmanaged, so that show_csym_forms
  // alone decides which appear. Their creation order is their order from top to bottom in the
  // column.
  Frame_csymmir_form = XtCreateWidget("FrameCsymMirForm", xmFormWidgetClass, forms, nullptr, 0);
  Widget bar = XmCreateMenuBar(Frame_csymmir_form, const_cast<char *>("FrameCSymMenuB"), nullptr, 0);
  XtManageChild(XtarvCreatePulldownMenu(bar, "Mirror In", 'M', nullptr, 0, Frame_csymmirror_menu, 7, 0));
  XtManageChild(bar);

  Frame_csymrot_form = XtCreateWidget("FrameCSymRotForm", xmFormWidgetClass, forms, nullptr, 0);
  Frame_csymangle_text = input_field(Frame_csymrot_form, "CSymAngle", "Angle", 11, 11, nullptr,
                                     nullptr, FRAME_SYM_ANGLE, frame_textattr_chngCB);
  // Passing the angle field as left neighbour puts Instances beside it, where the angle itself has
  // neither a top nor a left neighbour.
  Frame_csyminst_text = input_field(Frame_csymrot_form, "CSymInstance", "Instances", 5, 11, nullptr,
                                    Frame_csymangle_text, FRAME_SYM_RINST, frame_textattr_chngCB);

  Frame_csymtrn_form = XtCreateWidget("FrameCSymTranForm", xmFormWidgetClass, forms, nullptr, 0);
  Widget trow = dialog_row(Frame_csymtrn_form, "FrameCsymTranRow");
  XtVaSetValues(trow, XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM, nullptr);
  xyz_row(trow, "FrameCsymTranXyz", "FrameCsymTran", Frame_csymtrnxyz_text, FRAME_SYM_DELTA, false);
  Frame_csymtinst_text = input_field(Frame_csymtrn_form, "CsymInst", "Instances", 5, 11, trow,
                                     nullptr, FRAME_SYM_TINST, frame_textattr_chngCB);

  Frame_csymper_form = XtCreateWidget("FrameCsymPeriodicForm", xmFormWidgetClass, forms, nullptr, 0);
  // One periodic form serves both the rotational and the translational type, so the toggle and
  // file name are shared between them.
  Frame_csympfile_tggl = dialog_toggle(Frame_csymper_form, "FrameCsymPerToggle", "Use Periodic File",
                                frame_csymperiodtoggle_chngCB, FRAME_SYM_USE_FILE);
  below(Frame_csympfile_tggl, nullptr);
  // Has its own callback because frame_textattr_chngCB would read the entry as a number.
  Frame_csympfile_text = input_field(Frame_csymper_form, "CSympFile", "File Name", 20, 254,
                                     Frame_csympfile_tggl, nullptr, FRAME_SYM_FILE,
                                     frame_csymperiodfile_chngCB);
  Frame_csympfilesel_but = button(Frame_csymper_form, "FrameCsymPerFileSel", "Select File...",
                                  frame_csymperiod_fileselCB, nullptr);
  below(Frame_csympfilesel_but, Frame_csympfile_text);

  Widget buttons = dialog_row(col, "FrameCSymButtons");
  Widget close = button(buttons, "FrameCSymClose", "Close", frame_csymattr_closeCB, nullptr);
  button(buttons, "FrameCSymHelp", "Help", info_manCB, Help_topic);
  button(buttons, "FrameCSymUpdate", "Update", frame_csymattr_updtCB, nullptr);
  dialog_keys(Frame_csymattr_dialog, nullptr, close);
  // The dialog keeps one size, and its buttons their places under the
  // pointer, whichever type's forms it shows.
  keep_largest_arrangement(forms, 4, [forms](int type) {
    // The forms must be switched before the fit, since the size needed depends on which of them
    // are managed. The column is captured by value, so the function object does not rely on this
    // function's locals.
    show_csym_forms(type);
    fit_built_tree(forms);
  });
}

// ---- fillers (Frame_windep) ------------------------------------------------------------

static void set_text(Widget w, const char *text) {
  // Setting the text by program does not run the field's Enter callback, so a fill is not taken
  // for a user's entry. The cast is needed because Motif's prototype takes a plain char pointer.
  if (w) XmTextFieldSetString(w, const_cast<char *>(text));
}

// The last argument False keeps Motif from running the value-changed callback. With True, filling
// a symmetry toggle would come back through its callback as a new pending change.
static void set_toggle(Widget w, int on) {
  if (w) XmToggleButtonSetState(w, on ? True : False, False);
}

// Does nothing while the dialog is unbuilt; frame_axisattr_manageCB runs frame_axisattr_init after
// building it, so values missed here are not needed earlier.
static void fill_axis(const Frame_axis_fields *f) {
  if (!Frame_axisattr_dialog) return;
  for (int k = 0; k < 3; k++) {
    set_text(Frame_axislenxyz_text[k], f->length[k]);
    set_toggle(Frame_axislblxyz_tggl[k], f->ticks[k]);
    set_text(Frame_axislnumxyz_text[k], f->labels[k]);
  }
}

static void fill_location(const Frame_location_fields *f) {
  if (!Frame_feedback_form) return;
  for (int k = 0; k < 3; k++) set_text(Frame_originxyz_text[k], f->origin[k]);
  for (int k = 0; k < 9; k++) set_text(Frame_orientxyz_text[k], f->orient[k]);
}

// Covers the angle and the three translation fields; the instance counts, mirrors and file fields
// keep their state. The null that ends the array is skipped by the test in the loop, as are fields
// not yet built.
static void values_sensitive(int on) {
  Widget fields[5] = {Frame_csymangle_text, Frame_csymtrnxyz_text[0], Frame_csymtrnxyz_text[1],
                      Frame_csymtrnxyz_text[2], nullptr};
  for (Widget w : fields)
    if (w) XtSetSensitive(w, on ? True : False);
}

// Shows one complete record: the type goes to the option menu and also picks the visible forms,
// but the fields of hidden forms are filled as well, so they are current when their type is
// chosen.
static void fill_csym(const Frame_csym_fields *f) {
  if (!Frame_csymattr_dialog) return;
  XtarvOptionMenuSetState(Frame_csymtype_optmen, Frame_csymtype_menu, f->type, 0);
  show_csym_forms(f->type);
  for (int k = 0; k < 7; k++) set_toggle(Frame_csymmirror_menu[k].widget, f->mirror[k]);
  set_text(Frame_csymangle_text, f->angle);
  set_text(Frame_csyminst_text, f->rinstances);
  for (int k = 0; k < 3; k++) set_text(Frame_csymtrnxyz_text[k], f->delta[k]);
  set_text(Frame_csymtinst_text, f->tinstances);
  set_toggle(Frame_csympfile_tggl, f->use_file);
  set_text(Frame_csympfile_text, f->file);
  values_sensitive(f->values_sensitive);
}

// The symmetry widget of a slot (28..42) and how its change is shown.
static Widget csym_widget(int slot, int *kind) {
  *kind = CHANGED_TEXT;
  // The slot's offset is the index into the mirror menu: FRAME_SYM_MIRROR + 2 gives the third
  // toggle, "(-1,  1,  1)". The kind must be changed along with it, as text is the default.
  if (slot >= FRAME_SYM_MIRROR && slot < FRAME_SYM_MIRROR + 7) {
    *kind = CHANGED_TOGGLE;
    return Frame_csymmirror_menu[slot - FRAME_SYM_MIRROR].widget;
  }
  if (slot >= FRAME_SYM_DELTA && slot < FRAME_SYM_DELTA + 3)
    return Frame_csymtrnxyz_text[slot - FRAME_SYM_DELTA];
  // A slot with no field of its own, such as the symmetry type, gives null, and the callers skip
  // it; the type menu is therefore never marked as changed.
  switch (slot) {
    case FRAME_SYM_ANGLE: return Frame_csymangle_text;
    case FRAME_SYM_RINST: return Frame_csyminst_text;
    case FRAME_SYM_TINST: return Frame_csymtinst_text;
    case FRAME_SYM_FILE: return Frame_csympfile_text;
    case FRAME_SYM_USE_FILE: *kind = CHANGED_TOGGLE; return Frame_csympfile_tggl;
    default: return nullptr;
  }
}

// flags is indexed by slot number, not by position from FRAME_SYM_ANGLE. When all is set the flags
// are not read, and when it is 0 a null flags clears nothing.
static void clear_changes(const int *flags, int all) {
  for (int s = FRAME_SYM_ANGLE; s < FRAME_ALL_SLOTS; s++) {
    int kind = 0;
    Widget w = csym_widget(s, &kind);
    if (w && (all || (flags && flags[s]))) XtarvIndicateChange(w, 0, kind);
  }
}

static void mark_changed(int slot) {
  int kind = 0;
  Widget w = csym_widget(slot, &kind);
  if (w) XtarvIndicateChange(w, 1, kind);
}

// Copies whatever colour the chooser holds at the moment of the call; there is no failing case, so
// the result is 1.
static int chooser_color(float *r, float *g, float *b) {
  *r = Colorselect_red_extvalue;
  *g = Colorselect_grn_extvalue;
  *b = Colorselect_blu_extvalue;
  return 1;
}

// Connects the frame logic to these widgets through the Frame_windep function pointers. It may run
// before any dialog exists, because the fillers and change markers check for missing widgets.
void frame_dialogs_install() {
  Frame_windep.axis = fill_axis;
  Frame_windep.location = fill_location;
  Frame_windep.csym = fill_csym;
  Frame_windep.csym_clear_changes = clear_changes;
  Frame_windep.csym_values_sensitive = values_sensitive;
  Frame_windep.color_dialog = frame_displaycolor_dialog_windep;
  Frame_windep.chooser_color = chooser_color;
}

// ---- opening and closing ---------------------------------------------------------------

void frame_axisattr_manageCB(Widget, XtPointer, XtPointer) {
  // The order matters: fill_axis ignores values until the dialog has been built, so the
  // initialization has to follow the builder.
  frame_genaxisattr_dialog();
  XtManageChild(Frame_axisattr_dialog);
  frame_axisattr_init();
}

// Only hides the dialog. There is nothing to drop, since axis entries go to frame_attr_updt as
// soon as they are made, unlike the symmetry ones.
void frame_axisattr_closeCB(Widget, XtPointer, XtPointer) {
  if (Frame_axisattr_dialog) XtUnmanageChild(Frame_axisattr_dialog);
}

void frame_csymattr_manageCB(Widget, XtPointer, XtPointer) {
  frame_gencsymattr_dialog();
  XtManageChild(Frame_csymattr_dialog);
  frame_csymattr_init(0, 0);
}

// Pending symmetry changes are dropped, never applied, and their colours cleared.
void frame_csymattr_closeCB(Widget, XtPointer, XtPointer) {
  // Slot -1 names no field, and the last argument picks the operation: 0 here drops, the value
  // callbacks pass 1 to record, and Update passes 2. This runs even when the dialog was never
  // built.
  frame_csymattr_pending(-1, nullptr, nullptr, 0);
  const int none[FRAME_MOD_SLOTS] = {};
  frame_clearcsym_changeindicators(none, 1);
  if (Frame_csymattr_dialog) XtUnmanageChild(Frame_csymattr_dialog);
}

// Reads no field itself: it acts on what earlier callbacks recorded with operation 1. Text typed
// into a field without Enter has not been recorded and so takes no part in the update.
void frame_csymattr_updtCB(Widget, XtPointer, XtPointer) {
  const float none[1] = {0};
  frame_csymattr_pending(-1, none, nullptr, 2);
}

// ---- value callbacks -------------------------------------------------------------------

// False when a field was refused (number_field.h).
static bool read_fields(Widget *fields, int n, float *values) {
  Field_reader f;
  // A missing field counts as 0. Reading goes on after a refused field and the verdict is asked
  // for once at the end, so on false the values must not be used.
  for (int k = 0; k < n; k++) values[k] = fields[k] ? f.read(fields[k]) : 0.0f;
  return f.ok();
}

// Serves every numeric field and branches on the slot. Fields of a group are read and sent
// together under the group's first slot: Enter in the Y length has slot FRAME_LEN_X + 1 but sends
// all three lengths as FRAME_LEN_X. A refused field abandons the whole group. Origin, orientation,
// lengths and label counts are applied at once; symmetry values are only recorded as pending.
void frame_textattr_chngCB(Widget w, XtPointer client, XtPointer) {
  const int slot = (int)(long)client;
  float v[9] = {};
  if (slot == FRAME_ORIGIN) {
    if (!read_fields(Frame_originxyz_text, 3, v)) return;
    frame_attr_updt(FRAME_ORIGIN, v, nullptr, nullptr, 1, 0);
  } else if (slot == FRAME_ORIENT) {
    // Done before the fields are read, so the explanation appears even if one of them is then
    // refused.
    if (!Frame_orient_priority_shown) {
      Frame_orient_priority_shown = 1;
      usermesg(Transformation_dialog, Orient_priority_text, nullptr, 0, 5);
    }
    // The nine values arrive by rows: 0 to 2 are the X axis, 3 to 5 the Y axis and 6 to 8 the Z
    // axis.
    if (!read_fields(Frame_orientxyz_text, 9, v)) return;
    frame_attr_updt(FRAME_ORIENT, v, nullptr, nullptr, 1, 0);
  } else if (slot >= FRAME_LEN_X && slot < FRAME_LEN_X + 3) {
    if (!read_fields(Frame_axislenxyz_text, 3, v)) return;
    frame_attr_updt(FRAME_LEN_X, v, nullptr, nullptr, 0, 0);
  } else if (slot >= FRAME_LABELS_X && slot < FRAME_LABELS_X + 3) {
    if (!read_fields(Frame_axislnumxyz_text, 3, v)) return;
    frame_attr_updt(FRAME_LABELS_X, v, nullptr, nullptr, 0, 0);
  } else if (slot >= FRAME_SYM_DELTA && slot < FRAME_SYM_DELTA + 3) {
    if (!read_fields(Frame_csymtrnxyz_text, 3, v)) return;
    // All three are marked, even if one was edited, because all three go into the pending change.
    // Marking waits until the read succeeds, so refused input leaves no mark.
    for (int k = 0; k < 3; k++) mark_changed(FRAME_SYM_DELTA + k);
    frame_csymattr_pending(FRAME_SYM_DELTA, v, nullptr, 1);
  } else {
    // The remaining slots are single values, so the widget that raised the callback is read as a
    // group of one: the angle or one of the two instance counts.
    if (!read_fields(&w, 1, v)) return;
    mark_changed(slot);
    frame_csymattr_pending(slot, v, nullptr, 1);
  }
}

// Gives a float because frame_attr_updt and frame_csymattr_pending take toggles through the same
// float array as numbers.
static float toggle_state(Widget w) { return XmToggleButtonGetState(w) ? 1.0f : 0.0f; }

// Sends just this axis's switch and applies it immediately; no pending state or change mark is
// involved.
void frame_axislblvistoggle_chngCB(Widget w, XtPointer slot, XtPointer) {
  const float v = toggle_state(w);
  frame_attr_updt((int)(long)slot, &v, nullptr, nullptr, 0, 0);
}

// Records the type without switching the forms itself; they change when fill_csym next runs with
// the new type.
void frame_compsymtype_chngCB(Widget, XtPointer type, XtPointer) {
  const float v = (float)(long)type;
  frame_csymattr_pending(FRAME_SYM_TYPE, &v, nullptr, 1);
}

// Marks w directly, without the lookup by slot, as the toggle is at hand; the slot is needed only
// to record the value.
void frame_csymmirtoggle_chngCB(Widget w, XtPointer slot, XtPointer) {
  const float v = toggle_state(w);
  XtarvIndicateChange(w, 1, CHANGED_TOGGLE);
  frame_csymattr_pending((int)(long)slot, &v, nullptr, 1);
}

void frame_csymperiodtoggle_chngCB(Widget w, XtPointer, XtPointer) {
  const float v = toggle_state(w);
  XtarvIndicateChange(w, 1, CHANGED_TOGGLE);
  frame_csymattr_pending(FRAME_SYM_USE_FILE, &v, nullptr, 1);
}

// The name goes through the text argument and the value array is null. The string is local, so the
// pointer passed on is good only until this callback returns.
void frame_csymperiodfile_chngCB(Widget, XtPointer, XtPointer) {
  const std::string name = fsel_get_text(Frame_csympfile_text);
  XtarvIndicateChange(Frame_csympfile_text, 1, CHANGED_TEXT);
  frame_csymattr_pending(FRAME_SYM_FILE, nullptr, name.c_str(), 1);
}

// The file selection in server-file mode puts the chosen name into the field.
void frame_csymperiod_fileselCB(Widget, XtPointer, XtPointer) {
  // A result of -1 is reported on stderr only; this callback records no pending change either way.
  if (fsel_select(2, &Frame_csympfile_text, nullptr, nullptr, 0, nullptr, nullptr) == -1)
    fprintf(stderr, "Couldn't set up for chosen file.\n");
}
