// Find dialog (see find_dialog.h).  Owns the dialog's widget holders; the
// search and the selection belong to the main part list.
#include "app/ui/find_dialog.h"

#include <Xm/Form.h>
#include <Xm/List.h>
#include <Xm/Protocols.h>
#include <Xm/TextF.h>
#include <Xm/ToggleBG.h>

#include <algorithm>

#include "app/ui/part_list.h"
#include "ui/dialog_frame.h"
#include "ui/general_windep.h"
#include "ui/help_menu.h"
#include "ui/textc_windep.h"
#include "ui/widgen.h"
#include "ui/widget_helpers.h"

// Lets the user select parts by keyword in a dialog that is built on first opening and then
// reused. The widget holders below are the shared state: the builder fills them, and the callbacks
// read the key and the toggles from them at each search, so no copy of the settings is kept.
// Return in the key field and both selection buttons meet in edit_find_selectCB, which differs
// only by its mode. The pattern list merely helps typing: a pick inserts the first character of
// its item into the key, so each item text must begin with its operator.
const char *const Find_regexp_items[FIND_PATTERN_ROWS] = {
    "* - Match Any # of Chars.", ". - Match Any 1 Char.", "~ - Match All But Key",
    "| - Match Each Key"};

Widget Edit_find_dialog = nullptr;
Widget Edit_findwhat_text = nullptr;
Widget Edit_findwhole_tggl = nullptr;
Widget Edit_findcase_tggl = nullptr;
Widget Edit_findregexp_tggl = nullptr;
Widget Edit_findregexp_list = nullptr;
Widget Edit_findaddto_toggle = nullptr;

// A toggle gadget of the dialog below (or, with beside, right of) another widget.
static Widget find_toggle(const char *prefix, const char *label, Widget above, Widget beside) {
  Widget_args a;
  // A toggle placed beside another gets no top offset here; the caller sets one if it needs it.
  a.attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, above, XmNtopOffset, beside ? 0 : 2);
  if (beside)
    a.attach(XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, beside, XmNleftOffset, 20);
  else
    a.attach(XmNleftAttachment, XmATTACH_FORM, nullptr, nullptr, XmNleftOffset, 5);
  Widget t = XtarvCreateButton(Edit_find_dialog, prefix, label, XtarvTOGGLEBUTTON, ' ', nullptr,
                               nullptr, a.list(), a.count());
  // The last False keeps the value-changed callback from being called for this initial state.
  XmToggleButtonGadgetSetState(t, False, False);
  return t;
}

// A push button of the dialog attached by the given resources.
static Widget find_button(const char *prefix, const char *label, XtCallbackProc cb,
                          XtPointer client, Widget_args a) {
  return XtarvCreateButton(Edit_find_dialog, prefix, label, XtarvPUSHBUTTON, ' ', cb, client,
                           a.list(), a.count());
}

// Widgets are created in attachment order, because each one names an already existing neighbour. A
// second call returns at once, leaving the built dialog as it is.
void edit_genfind_dialog() {
  if (Edit_find_dialog) return;
  // At the pointer's position on the screen.
  Position x, y;
  place_near_pointer(Main_win[0], 0, 0, PLACE_CLAMP, PLACE_CLAMP, &x, &y);
  XmString title = qvn_xmstring("Select Part(s) By Keyword");
  Arg a[10];
  Cardinal n = 0;
  XtSetArg(a[n], XmNdialogTitle, title); n++;
  XtSetArg(a[n], XmNx, x); n++;
  XtSetArg(a[n], XmNy, y); n++;
  // Without this Motif would centre the dialog over its parent and ignore the x and y set above.
  XtSetArg(a[n], XmNdefaultPosition, False); n++;
  // Otherwise Motif would take the dialog down on a button press, and "Select Next Match" could
  // not be pressed repeatedly.
  XtSetArg(a[n], XmNautoUnmanage, False); n++;
  // Motif's own reaction to the window manager's close is switched off, so the protocol callback
  // added below handles it alone, with the same routine and holder as the Close button.
  XtSetArg(a[n], XmNdeleteResponse, XmDO_NOTHING); n++;
  Edit_find_dialog = XmCreateFormDialog(Main_win[0], const_cast<char *>("EditFindDialog"), a, n);
  XmStringFree(title);
  Widget shell = XtParent(Edit_find_dialog);
  Atom del = XmInternAtom(XtDisplay(shell), const_cast<char *>("WM_DELETE_WINDOW"), False);
  XmAddWMProtocolCallback(shell, del, unmanage_rout, &Edit_find_dialog);

  Widget_args ka;
  ka.attach(XmNtopAttachment, XmATTACH_FORM, nullptr, nullptr, XmNtopOffset, 8);
  ka.attach(XmNleftAttachment, XmATTACH_FORM, nullptr, nullptr, XmNleftOffset, 5);
  Widget key_label = nullptr;
  XtarvCreateInput(Edit_find_dialog, "EditFindWhat", "Find What:", 30, FIND_KEY_TEXT, 0, 5,
                   &key_label, &Edit_findwhat_text, 1, 0, ka.list(), ka.count());
  // Return acts like "Select All Matches": both pass mode 1.
  XtAddCallback(Edit_findwhat_text, XmNactivateCallback, edit_find_selectCB, (XtPointer)1L);

  Edit_findwhole_tggl = find_toggle("EditFindWhole", "Match Whole Word Only", Edit_findwhat_text, nullptr);
  Edit_findcase_tggl = find_toggle("EditFindCase", "Match Case", Edit_findwhole_tggl, nullptr);
  Edit_findregexp_tggl = find_toggle("EditFindRegExp", "Use Regular Expression", Edit_findcase_tggl, nullptr);
  XtAddCallback(Edit_findregexp_tggl, XmNvalueChangedCallback, edit_findregexp_tgglCB, nullptr);

  // Falls back to 8 pixels when the menu font's width is not known, which makes the list 24 * 8 =
  // 192 pixels wide.
  const int char_width = Menu_font_width > 0 ? Menu_font_width : 8;
  Widget_args la;
  la.set(XmNvisibleItemCount, FIND_PATTERN_ROWS).set(XmNselectionPolicy, XmBROWSE_SELECT);
  la.set(XmNwidth, 24 * char_width).font();
  Edit_findregexp_list = XmCreateScrolledList(
      Edit_find_dialog, const_cast<char *>("EditFindRegExpScrolledList"), la.list(), la.count());
  // The form's child is the scrolled window that XmCreateScrolledList put around the list, so the
  // attachments must go on the parent; on the list itself they would not place anything.
  XtVaSetValues(XtParent(Edit_findregexp_list), XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget,
                Edit_findregexp_tggl, XmNtopOffset, 2, XmNleftAttachment, XmATTACH_FORM,
                XmNleftOffset, 20, nullptr);
  for (const char *item : Find_regexp_items) {
    XmString s = qvn_xmstring(item);
    // Position 0 appends, so the list keeps the array's order and edit_findregexp_pickCB can turn
    // a position back into a row. The list copies the string, which is why it can be freed right
    // after.
    XmListAddItemUnselected(Edit_findregexp_list, s, 0);
    XmStringFree(s);
  }
  XtAddCallback(Edit_findregexp_list, XmNbrowseSelectionCallback, edit_findregexp_pickCB, nullptr);
  // Matches the regular expression toggle, which starts off; edit_findregexp_tgglCB keeps the two
  // in step afterwards.
  XtSetSensitive(Edit_findregexp_list, False);  // the list only, not its scrolled window
  XtManageChild(Edit_findregexp_list);

  Edit_findaddto_toggle = find_toggle("EditFindAddTo", "Add To Current Selection",
                                      Edit_findwhat_text, Edit_findwhole_tggl);
  // Replaces the zero offset find_toggle gives a toggle placed beside another, so that this one
  // lines up with "Match Whole Word Only", which sits 2 pixels below the same text field.
  XtVaSetValues(Edit_findaddto_toggle, XmNtopOffset, 2, nullptr);

  // The two selection buttons stacked under the add-to toggle, right of the
  // toggles.
  auto stacked = [](Widget top, int offset) {
    Widget_args a;
    a.attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, top, XmNtopOffset, offset);
    // The opposite attachment aligns the button's left edge with the toggle's left edge instead of
    // placing it to the right of the toggle.
    a.attach(XmNleftAttachment, XmATTACH_OPPOSITE_WIDGET, XmNleftWidget, Edit_findaddto_toggle);
    a.attach(XmNrightAttachment, XmATTACH_FORM, nullptr, nullptr, XmNrightOffset, 5);
    return a;
  };
  // Mode 2 steps to the next match, mode 1 takes all of them.
  Widget next = find_button("EditFindSelNext", "   Select Next Match  ", edit_find_selectCB,
                            (XtPointer)2L, stacked(Edit_findaddto_toggle, 10));
  find_button("EditFindSelAll", "Select All Matches", edit_find_selectCB, (XtPointer)1L,
              stacked(next, 5));

  // Close at the bottom left, Help at the bottom right, under the pattern list.
  Widget_args ba;
  ba.attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, XtParent(Edit_findregexp_list),
            XmNtopOffset, 10);
  ba.attach(XmNbottomAttachment, XmATTACH_FORM, nullptr, nullptr, XmNbottomOffset, 5);
  // Both buttons share the top and bottom attachments; each copy then adds its own side.
  Widget_args close_a = ba, help_a = ba;
  close_a.attach(XmNleftAttachment, XmATTACH_FORM, nullptr, nullptr, XmNleftOffset, 5);
  help_a.attach(XmNrightAttachment, XmATTACH_FORM, nullptr, nullptr, XmNrightOffset, 5);
  Widget close = find_button("EditFindClose", "Close", unmanage_rout, &Edit_find_dialog, close_a);
  // Return in Find What selects the matches (its own action); Escape closes.
  dialog_keys(Edit_find_dialog, nullptr, close);
  keep_on_screen(Edit_find_dialog);
  find_button("EditFindHelp", "Help...", info_manCB, const_cast<char *>("UM-C3"), help_a);
}

// Managing the form is what pops up its dialog shell; if it is already up, the call changes
// nothing.
void edit_find_manage() {
  if (!Edit_find_dialog) edit_genfind_dialog();
  XtManageChild(Edit_find_dialog);
}

void edit_find_selectCB(Widget, XtPointer mode, XtPointer) {
  char *key = XmTextFieldGetString(Edit_findwhat_text);
  // An empty key stops here, before the selection is touched. XtFree accepts null, so one branch
  // serves both cases.
  if (!key || !key[0]) {
    XtFree(key);
    disperr("No search key specified.");
    return;
  }
  // The four flags go in the order whole word, match case, add to selection, regular expression,
  // which is not the order of the toggles on the screen. The key belongs to this callback and is
  // freed once the search returns.
  mainprt_searchandselect((int)(long)mode, key, XmToggleButtonGadgetGetState(Edit_findwhole_tggl),
                          XmToggleButtonGadgetGetState(Edit_findcase_tggl),
                          XmToggleButtonGadgetGetState(Edit_findaddto_toggle),
                          XmToggleButtonGadgetGetState(Edit_findregexp_tggl));
  XtFree(key);
}

// Only the list's sensitivity changes; operators already typed stay in the key.
void edit_findregexp_tgglCB(Widget w, XtPointer, XtPointer) {
  XtSetSensitive(Edit_findregexp_list, XmToggleButtonGadgetGetState(w));
}

void edit_findregexp_pickCB(Widget list, XtPointer, XtPointer) {
  int *pos = nullptr, count = 0;
  // Motif allocates the position array only when it returns True, so the early return has nothing
  // to free.
  if (!XmListGetSelectedPos(list, &pos, &count)) return;
  // List positions count from 1: picking the third item gives row 2 and inserts "~".
  const int row = count > 0 ? pos[0] - 1 : -1;
  XtFree(reinterpret_cast<char *>(pos));
  if (row < 0 || row >= FIND_PATTERN_ROWS) return;
  const char ch[2] = {Find_regexp_items[row][0], '\0'};
  XmTextPosition at = XmTextFieldGetInsertionPosition(Edit_findwhat_text);
  XmTextFieldInsert(Edit_findwhat_text, at, const_cast<char *>(ch));
  // Puts the cursor behind the new character, so that further picks or typing continue from there:
  // with "part" and the cursor at 4, picking "*" gives "part*" and the cursor at 5.
  XmTextFieldSetInsertionPosition(Edit_findwhat_text, at + 1);
}
