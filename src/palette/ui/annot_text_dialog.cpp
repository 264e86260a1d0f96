// The text annotation dialog (see annot_text_dialog.h).  Owns its widget
// holders; the current special-string kind and what each list shows belong
// to the text entry logic.  Built on first use and kept for the run.
#include "palette/ui/annot_text_dialog.h"

#include <Xm/Form.h>
#include <Xm/LabelG.h>
#include <Xm/List.h>
#include <Xm/RowColumn.h>
#include <Xm/ScrolledW.h>
#include <Xm/TextF.h>
#include <Xm/ToggleBG.h>

#include <cstring>
#include <string>

#include "base/screen.h"
#include "client/interf_settings.h"
#include "palette/annot_codes.h"
#include "palette/annot_text.h"
#include "palette/numformat.h"
#include "palette/ui/annot_dialogs.h"
#include "palette/ui/annot_panel.h"
#include "ui/dialog_frame.h"
#include "ui/general_windep.h"
#include "ui/help_menu.h"
#include "ui/textc_windep.h"
#include "ui/widget_helpers.h"

// Builds the text annotation dialog on first opening and links it with the text entry logic in
// both directions. User actions arrive as Xt callbacks, which either forward to the logic or
// handle panels, toggles and number formats here. The logic reads and fills the widgets through
// the hook functions that annot_text_dialog_install stores in Annot_text_windep. Both sides share
// the widget holders below, which are null until the dialog is built, so a hook has to allow for
// null. Opening follows a fixed order: build, manage, then annot_text_init, which thus runs when
// hook_shown already reports 1.
Widget Annottext_dialog;
Widget Annottext_string_text, Annottext_special_list;
Widget Annottext_consvarattr_form, Annottext_cvar_list, Annottext_cvarformat_list,
    Annottext_cvarformat_text;
Widget Annottext_partinfoattr_form, Annottext_partformat_lbl, Annottext_partformat_list,
    Annottext_partformat_text;
Widget Annottext_filegeoattr_form, Annottext_filegeoh1_tggl, Annottext_filegeoh2_tggl;
Widget Annottext_filevarattr_form, Annottext_filevar_list;

static const char Help_topic[] = "HT-Annot-Text";

namespace {

// The fallbacks of 8 here and 13 for the height keep the computed window size positive while the
// menu font's measures are still zero.
int char_width() { return Menu_font_width > 0 ? Menu_font_width : 8; }
int font_height() { return Menu_font_size > 0 ? Menu_font_size : 13; }

// A single-selection scrolled list of 4 (or rows) visible rows, width
// character widths wide (the toolkit's width for 0), placed by a on its
// scrolled window; choose runs on a selection.
Widget list(Widget parent, const char *name, int width, Widget_args a, XtCallbackProc choose,
            int rows = 4) {
  return annot_list(parent, name, width, rows, choose, a);
}

// XmCreateForm leaves the form unmanaged, so it takes no room in the stack.
// annot_text_choosecodeCB later manages the panel that fits the chosen kind.
Widget panel(Widget parent, const char *name) {
  return XmCreateForm(parent, const_cast<char *>(name), nullptr, 0);  // hidden until chosen
}

// A labelled list over its format list and format field, the format pair
// to its right.
void list_with_formats(Widget form, const char *base, const char *list_label, int list_width,
                       Widget *items, Widget *format_label, Widget *formats, Widget *format_text,
                       const char *text_name, XtCallbackProc choose, XtCallbackProc changed) {
  // Widget names grow from base: "AnnotTextCVar" gives "AnnotTextCVarLabel", then the List,
  // FormatLabel and FormatList names. Each temporary string lives until its statement ends, which
  // is long enough because Xt keeps its own form of the name.
  Widget ll = annot_label(form, (std::string(base) + "Label").c_str(), list_label,
                          annot_cell(nullptr, nullptr));
  *items = list(form, (std::string(base) + "List").c_str(), list_width, annot_cell(ll, nullptr),
                nullptr);
  // Form attachments must name children of the same form. The list sits inside a scrolled window,
  // so that parent is the neighbour to attach to, not the list.
  Widget right = XtParent(*items);
  *format_label = annot_label(form, (std::string(base) + "FormatLabel").c_str(), "Number Format",
                              annot_cell(nullptr, right));
  *formats = list(form, (std::string(base) + "FormatList").c_str(), 15,
                  annot_cell(*format_label, right), choose);
  *format_text =
      annot_field(form, text_name, 10, 11, changed, 0, annot_cell(XtParent(*formats), right));
}

// Looks the holder up at each call, so a list built after the hooks were installed is still found.
// The result is null before building and for an unknown number.
Widget list_of(int which) {
  switch (which) {
    case ANNOT_TEXT_CVAR_LIST:
      return Annottext_cvar_list;
    case ANNOT_TEXT_CVARFORMAT_LIST:
      return Annottext_cvarformat_list;
    case ANNOT_TEXT_FILEVAR_LIST:
      return Annottext_filevar_list;
    case ANNOT_TEXT_PART_LIST:
      return Annottext_part_list;
    case ANNOT_TEXT_PARTFORMAT_LIST:
      return Annottext_partformat_list;
    default:
      return nullptr;
  }
}

// ---- what the text entry logic asks of the dialog ----------------------------------------

int hook_shown() { return Annottext_dialog && XtIsManaged(Annottext_dialog) ? 1 : 0; }

const char *hook_field() { return annot_field_text(Annottext_string_text); }

// Null text empties the field, while a field not yet built makes the call do nothing.
void hook_set_field(const char *text) {
  if (!Annottext_string_text) return;
  // a text item holds at most the field's length
  std::string t = text ? text : "";
  // The widget's own maximum length limits typing but not XmTextFieldSetString, so the cut is made
  // here: of 90 characters the first 81 remain.
  if (t.size() > ANNOT_TEXT_FIELD_MAX) t.resize(ANNOT_TEXT_FIELD_MAX);
  XmTextFieldSetString(Annottext_string_text, const_cast<char *>(t.c_str()));
}

void hook_insert(const char *text) {
  Widget w = Annottext_string_text;
  if (!w || !text) return;
  // The last position equals the number of characters now in the field. With 75 there, a code of 6
  // makes 81 and still fits, while one of 7 makes 82 and is refused.
  const size_t length = XmTextFieldGetLastPosition(w), add = strlen(text);
  // A code cut to fit would be no code: it goes in whole or not at all.
  if (length + add > ANNOT_TEXT_FIELD_MAX) {
    char message[128];
    snprintf(message, sizeof message,
             "The special string does not fit: the text may hold at most %d characters.",
             ANNOT_TEXT_FIELD_MAX);
    disperr(message);
    return;
  }
  const XmTextPosition at = XmTextFieldGetInsertionPosition(w);
  XmTextFieldInsert(w, at, const_cast<char *>(text));
  // Puts the cursor behind the new code, so that further typing or a second insertion continues
  // after it: a code of 4 characters inserted at 5 leaves the cursor at 9.
  XmTextFieldSetInsertionPosition(w, at + (XmTextPosition)add);
}

void hook_fill_list(int which, const char *const *rows, int count) {
  Widget l = list_of(which);
  if (!l) return;
  // Emptying the list also drops its selection, so hook_selected returns 0 until a row is chosen
  // again. A count of 0 leaves the list empty.
  XmListDeleteAllItems(l);
  for (int i = 0; i < count; i++) {
    XmString s = qvn_xmstring(rows[i]);
    // Position 0 appends at the end, which keeps the order of rows. The list copies the string, so
    // it is freed right after.
    XmListAddItemUnselected(l, s, 0);
    XmStringFree(s);
  }
}

void hook_fill_format_list(int which) { numformat_refresh_list_windep(list_of(which)); }

// Returns the number of selected rows, or 0 for none. Motif counts positions from 1 and the logic
// from 0, so a selection at 3 is reported as 2. On a return of 0 *position is left untouched, so
// the caller must check the result first.
int hook_selected(int which, int *position) {
  Widget l = list_of(which);
  int *positions = nullptr, n = 0;
  if (!l || !XmListGetSelectedPos(l, &positions, &n) || n < 1) return 0;
  *position = positions[0] - 1;
  // XmListGetSelectedPos allocates the array when it succeeds, and the caller has to free it.
  XtFree(reinterpret_cast<char *>(positions));
  return n;
}

// Testing one toggle is enough because annot_textgeohead_chngCB keeps exactly one of the two on.
// Before building the answer is 0.
int hook_geom_line1() {
  return Annottext_filegeoh1_tggl && XmToggleButtonGadgetGetState(Annottext_filegeoh1_tggl) ? 1 : 0;
}

// The format of the row chosen in a format list into its field.
void show_chosen_format(Widget formats, Widget text) {
  const int p = list_selected_position(formats);
  // With nothing selected p is -1 and the field keeps its text. The upper bound protects the table
  // access below, where position 1 belongs to Number_formats[0].
  if (p < 1 || p > NUMBER_FORMAT_ROWS || !text) return;
  XmTextFieldSetString(text, Number_formats[p - 1].format);
}

// Return in a format field: the selected row takes the typed format, and
// the list shows the row as stored (the old format after a refusal).
void replace_format(Widget formats, Widget text) {
  // Positions count from 1 and table rows from 0. Without a selection the row passed on is -1, and
  // a missing field counts as an empty format.
  const int p = list_selected_position(formats);
  char *typed = text ? XmTextFieldGetString(text) : nullptr;
  const int r = numformat_modify_format(p > 0 ? p - 1 : -1, typed ? typed : "", 0);
  XtFree(typed);
  // Reselecting notifies, which runs the list's choose callback and so show_chosen_format: the
  // field then shows the stored format too. A negative result skips this and leaves the typed text
  // standing.
  if (r >= 0) numformat_list_reselect(formats, p);
}

}  // namespace

// Stores function pointers only, so it can run before any widget exists; the hooks look at the
// holders when they are called.
void annot_text_dialog_install() {
  Annot_text_windep.shown = hook_shown;
  Annot_text_windep.field = hook_field;
  Annot_text_windep.set_field = hook_set_field;
  Annot_text_windep.insert = hook_insert;
  Annot_text_windep.fill_list = hook_fill_list;
  Annot_text_windep.fill_format_list = hook_fill_format_list;
  Annot_text_windep.selected = hook_selected;
  Annot_text_windep.geom_line1 = hook_geom_line1;
}

// ---- building ----------------------------------------------------------------------------

void annot_gennewedittext_dialog() {
  // Makes repeated calls harmless, so an opener can call this each time without building a second
  // dialog.
  if (Annottext_dialog) return;
  Widget d = near_pointer_form_dialog("AnnoTextDialog", "Text Annotation Creation", 65, 1,
                                      annot_text_closeCB, nullptr);
  // 1: "Text", the field, "New" at the right edge
  Widget text_label = annot_label(d, "AnnotTextStringLabel", "Text", annot_cell(nullptr, nullptr));
  Widget_args na;
  na.attach(XmNtopAttachment, XmATTACH_FORM, nullptr, nullptr, XmNtopOffset, 5);
  na.attach(XmNrightAttachment, XmATTACH_FORM, nullptr, nullptr, XmNrightOffset, 5);
  // Created before the text field, because the field's right edge is attached to this button and
  // needs the widget to exist.
  Widget new_button = XtarvCreateButton(d, "AnnottextStringNew", "New", XtarvPUSHBUTTON, ' ',
                                        annot_text_newCB, nullptr, na.list(), na.count());
  Widget_args ta = annot_cell(nullptr, text_label);
  ta.attach(XmNrightAttachment, XmATTACH_WIDGET, XmNrightWidget, new_button, XmNrightOffset, 5);
  // Columns are left at 0 since the width comes from the attachments: the field stretches between
  // its label and "New".
  Annottext_string_text =
      annot_field(d, "AnnotTextStringText", 0, ANNOT_TEXT_FIELD_MAX, annot_text_chngCB, 0, ta);

  // 2: the special strings and Insert
  Widget special_label = annot_label(d, "AnnotTextSpecialLabel", "Special String",
                                     annot_cell(Annottext_string_text, nullptr));
  Widget_args sa = annot_cell(special_label, nullptr);
  // The list ends at position 65 of the form's fraction base, which leaves the rest of the row to
  // the insert button.
  sa.attach(XmNrightAttachment, XmATTACH_POSITION).set(XmNrightPosition, 65);
  Annottext_special_list =
      list(d, "AnnotTextSpecialList", 0, sa, annot_text_choosecodeCB, ANNOT_CODE_KINDS);
  // Rows must follow the table's order without gaps, because annot_text_choosecodeCB takes list
  // position p for Annot_text_codes[p - 1].
  for (const Annot_text_code_rec &c : Annot_text_codes) {
    XmString s = qvn_xmstring(c.label);
    XmListAddItemUnselected(Annottext_special_list, s, 0);
    XmStringFree(s);
  }
  Widget_args ia = annot_cell(special_label, XtParent(Annottext_special_list));
  XtarvCreateButton(d, "AnnotTextCodeInsert", "Insert\nSpecial\nString", XtarvPUSHBUTTON, ' ',
                    annot_text_insertCB, nullptr, ia.list(), ia.count());

  // 4: "Close" and "Help..."
  Widget_args ca;
  ca.attach(XmNbottomAttachment, XmATTACH_FORM, nullptr, nullptr, XmNbottomOffset, 5);
  ca.attach(XmNleftAttachment, XmATTACH_FORM, nullptr, nullptr, XmNleftOffset, 5);
  // Built ahead of the panels, whose scrolled window is attached to the top of this button.
  Widget close = XtarvCreateButton(d, "AnnotTextClose", "Close", XtarvPUSHBUTTON, ' ',
                                   annot_text_closeCB, nullptr, ca.list(), ca.count());
  Widget_args ha;
  ha.attach(XmNbottomAttachment, XmATTACH_FORM, nullptr, nullptr, XmNbottomOffset, 5);
  ha.attach(XmNrightAttachment, XmATTACH_FORM, nullptr, nullptr, XmNrightOffset, 5);
  XtarvCreateButton(d, "AnnotTextHelp", "Help...", XtarvPUSHBUTTON, ' ', info_manCB,
                    const_cast<char *>(Help_topic), ha.list(), ha.count());

  // 3: the four panels in a scrolled stack between the list and the buttons
  Widget_args wa = annot_cell(XtParent(Annottext_special_list), nullptr);
  // Being tied to the list above and the button below, the scrolled window takes up the change in
  // height when the dialog is resized.
  wa.attach(XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, close, XmNbottomOffset, 5);
  // With automatic scrolling the window shows scroll bars when a panel is larger than itself. It
  // does not take its size from the panel, so one is set here.
  wa.set(XmNscrollingPolicy, XmAUTOMATIC);
  // With the fallback font measures this makes 33 * 8 + 86 = 350 pixels by 13 * 13 = 169.
  wa.set(XmNwidth, 33 * char_width() + 86).set(XmNheight, 13 * font_height());
  Widget scroll = XtCreateManagedWidget("AnnotTextScrollWin", xmScrolledWindowWidgetClass, d,
                                        wa.list(), wa.count());
  Widget_args ra;
  ra.set(XmNorientation, XmVERTICAL);
  Widget stack = XtCreateManagedWidget("AnnotTextRowCol", xmRowColumnWidgetClass, scroll, ra.list(),
                                       ra.count());

  Annottext_consvarattr_form = panel(stack, "AnnotTextConVarForm");
  // list_with_formats writes through each pointer it gets, so a variable is needed even though
  // this label is never hidden on its own and needs no lasting holder.
  Widget unused_label = nullptr;
  // As wide as the part panel's list: an empty or short list is never
  // narrower than its label, beside which the formats' column stands.
  list_with_formats(Annottext_consvarattr_form, "AnnotTextCVar", "Constant Variables", 22,
                    &Annottext_cvar_list, &unused_label, &Annottext_cvarformat_list,
                    &Annottext_cvarformat_text, "AnnotTextCVarFormatText",
                    annot_textcvar_chooseformatCB, annot_textcvarformat_chngCB);

  Annottext_partinfoattr_form = panel(stack, "AnnotTextPartInfoForm");
  // This panel serves kinds 4 and 5. Its format label is kept in a holder because kind 5 hides the
  // label, the format list and the format field.
  list_with_formats(Annottext_partinfoattr_form, "AnnotTextPInfo", "Part(s)", 22,
                    &Annottext_part_list, &Annottext_partformat_lbl, &Annottext_partformat_list,
                    &Annottext_partformat_text, "AnnotTextCVarOtherText",
                    annot_textpart_chooseformatCB, annot_textpartformat_chngCB);

  Annottext_filegeoattr_form = panel(stack, "AnnotTextFileGeoInfoForm");
  const char *const header[2] = {"Geometry File Header Line 1", "Geometry File Header Line 2"};
  const char *const header_name[2] = {"AnnotTextFileGeoH1Toggle", "AnnotTextFileGeoH2Toggle"};
  Widget *toggles[2] = {&Annottext_filegeoh1_tggl, &Annottext_filegeoh2_tggl};
  for (long k = 0; k < 2; k++) {
    XmString s = qvn_xmstring(header[k]);
    Widget_args ga = annot_cell(k ? Annottext_filegeoh1_tggl : nullptr, nullptr);
    ga.set(XmNlabelString, s).set(XmNindicatorType, XmONE_OF_MANY).set(XmNset, k == 0).font();
    *toggles[k] = XtCreateManagedWidget(header_name[k], xmToggleButtonGadgetClass,
                                        Annottext_filegeoattr_form, ga.list(), ga.count());
    // The gadget has its own copy of the label by now.
    XmStringFree(s);
    XtAddCallback(*toggles[k], XmNvalueChangedCallback, annot_textgeohead_chngCB,
                  (XtPointer)(k + 1));
  }

  Annottext_filevarattr_form = panel(stack, "AnnotTextFileVarInfoForm");
  Widget vl = annot_label(Annottext_filevarattr_form, "AnnotTextVarListLabel", "Variable(s)",
                          annot_cell(nullptr, nullptr));
  // No choose callback is needed: a selection here changes nothing else in the dialog, and
  // hook_selected can read it when it is wanted.
  Annottext_filevar_list =
      list(Annottext_filevarattr_form, "AnnotTextVarList", 25, annot_cell(vl, nullptr), nullptr);

  dialog_keys(d, nullptr, close);
  // Set last, so hook_shown reports 0 for as long as the dialog is being built.
  Annottext_dialog = d;
}

// ---- callbacks ---------------------------------------------------------------------------

void annot_text_managenewCB(Widget, XtPointer, XtPointer) {
  annot_gennewedittext_dialog();
  XtManageChild(Annottext_dialog);
  annot_text_init();
}

void annot_text_newCB(Widget, XtPointer, XtPointer) { annot_text_new(); }
void annot_text_chngCB(Widget, XtPointer, XtPointer) { annot_text_chng(); }

void annot_text_closeCB(Widget, XtPointer, XtPointer) {
  // The dialog is hidden, not destroyed: the holders stay valid for the next opening, and
  // hook_shown returns 0 from here on.
  if (Annottext_dialog) XtUnmanageChild(Annottext_dialog);
}

void annot_text_choosecodeCB(Widget, XtPointer, XtPointer) {
  const int p = list_selected_position(Annottext_special_list);
  // Without a selection p is -1, and the panel shown before stays.
  if (p < 1 || p > ANNOT_CODE_KINDS) return;
  // The kind is read from the table, so the code does not depend on kinds being numbered like the
  // rows.
  const int kind = Annot_text_codes[p - 1].kind;
  // At most one panel is managed: kind 0 shows the constant variables, 2 the geometry headers, 3
  // the file variables, 4 and 5 the parts. A different kind hides all four.
  annot_set_managed(Annottext_consvarattr_form, kind == 0);
  annot_set_managed(Annottext_partinfoattr_form, kind == 4 || kind == 5);
  annot_set_managed(Annottext_filegeoattr_form, kind == 2);
  annot_set_managed(Annottext_filevarattr_form, kind == 3);
  // Within the part panel only kind 4 has a number format. The list's scrolled window is switched
  // rather than the list, as otherwise an empty frame would stay. For other kinds the whole form
  // is hidden, so these widgets can be left alone.
  if (kind == 4 || kind == 5)
    for (Widget w :
         {Annottext_partformat_lbl, XtParent(Annottext_partformat_list), Annottext_partformat_text})
      annot_set_managed(w, kind == 4);
  // Called after the panels are switched, so the refresh for this kind finds its own panel
  // managed.
  annot_textcode_refreshattr(kind);
}

// Takes the kind from the entry logic's Annot_textcode_cursel, not from the list's selection.
void annot_text_insertCB(Widget, XtPointer, XtPointer) { annot_text_insert(Annot_textcode_cursel); }

void annot_textcvar_chooseformatCB(Widget, XtPointer, XtPointer) {
  show_chosen_format(Annottext_cvarformat_list, Annottext_cvarformat_text);
}
void annot_textpart_chooseformatCB(Widget, XtPointer, XtPointer) {
  show_chosen_format(Annottext_partformat_list, Annottext_partformat_text);
}
void annot_textcvarformat_chngCB(Widget, XtPointer, XtPointer) {
  replace_format(Annottext_cvarformat_list, Annottext_cvarformat_text);
}
// Works on the same Number_formats table as the constant-variable panel, but only this panel's
// list is refilled here.
void annot_textpartformat_chngCB(Widget, XtPointer, XtPointer) {
  replace_format(Annottext_partformat_list, Annottext_partformat_text);
}

void annot_textgeohead_chngCB(Widget, XtPointer line, XtPointer) {
  const bool first = (long)line == 1;
  // the toggle acted on stays on, the other goes off
  XmToggleButtonGadgetSetState(first ? Annottext_filegeoh1_tggl : Annottext_filegeoh2_tggl, True,
                               False);
  XmToggleButtonGadgetSetState(first ? Annottext_filegeoh2_tggl : Annottext_filegeoh1_tggl, False,
                               False);
}
