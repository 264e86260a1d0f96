// Reader preferences dialog (see readerpref_dialog.h). Owns the dialog's
// widgets and the four functions through which the logic fills and reads
// them.
#include "data/ui/readerpref_dialog.h"

#include <Xm/Form.h>
#include <Xm/LabelG.h>
#include <Xm/List.h>
#include <Xm/TextF.h>

#include <algorithm>
#include <cstdio>

#include "client/conect.h"
#include "data/reader_prefs.h"
#include "ui/dialog_frame.h"
#include "ui/general_windep.h"
#include "ui/mainwin_state.h"
#include "ui/widget_helpers.h"

// Shows the reader list and default reader field in a Motif form dialog and passes the user's
// actions on to the logic in data/reader_prefs. Control runs both ways: the callbacks here call
// the datareadpref_ functions, and the logic reaches the widgets through the four static functions
// stored in Datareadpref_windep. The widgets are built at the first opening, then only managed and
// unmanaged, so the three globals stay set once built. Building has to come before filling, since
// the hooks are set at its end and three of them use the widgets without a null test.
Widget Data_readerpref_dialog = nullptr;
Widget Data_readerprefdefault_text = nullptr;
Widget Data_readerpref_list = nullptr;

// ---- what the logic reaches ----------------------------------------------------------

static int dialog_shown() {
  // The pointer is tested first because XtIsManaged must not be given a null widget, which is what
  // the global holds until the first opening.
  return Data_readerpref_dialog && XtIsManaged(Data_readerpref_dialog) ? 1 : 0;
}

// The new items keep the list at the row it showed first.
static void fill_list(int count, const char *const items[]) {
  // The top row is read before the delete, which would lose it.
  int top = 1;
  XtVaGetValues(Data_readerpref_list, XmNtopItemPosition, &top, nullptr);
  XmListDeleteAllItems(Data_readerpref_list);
  for (int i = 0; i < count; i++) {
    XmString s = qvn_xmstring(items[i]);
    // Position 0 appends, so rows keep the order of items, and row i of the array becomes list
    // position i + 1. The list keeps its own copy of the string, so s is freed in each pass.
    XmListAddItemUnselected(Data_readerpref_list, s, 0);
    XmStringFree(s);
  }
  // The old top row is clamped to the new length: with top 8 and 5 new items, position 5 is asked
  // for. An empty list has no valid position, so the call is skipped.
  if (count > 0) XmListSetPos(Data_readerpref_list, std::min(std::max(top, 1), count));
}

static void set_default(const char *name) {
  XmTextFieldSetString(Data_readerprefdefault_text, const_cast<char *>(name));
}

static void get_default(char *buf, int size) {
  char *text = XmTextFieldGetString(Data_readerprefdefault_text);
  // Copies at most size - 1 bytes and always ends them with a NUL, so size must be at least 1. The
  // text comes from Motif as an allocated copy that this function has to free.
  snprintf(buf, (size_t)size, "%s", text ? text : "");
  XtFree(text);
}

// ---- building ------------------------------------------------------------------------

static Widget label(const char *name, const char *text, Widget_args a) {
  XmString s = qvn_xmstring(text);
  // The argument list is passed by value, so these additions don't reach the caller's copy. The
  // string may be freed only after the gadget is created, as the list holds just a pointer to it.
  a.set(XmNlabelString, s).font();
  Widget w = XmCreateLabelGadget(Data_readerpref_dialog, const_cast<char *>(name), a.list(),
                                 a.count());
  XmStringFree(s);
  XtManageChild(w);
  return w;
}

void gen_datareaderpref_dialog() {
  // Makes repeated calls harmless: a second build would replace the globals and leave the first
  // dialog's widgets behind.
  if (Data_readerpref_dialog) return;
  XmString title = qvn_xmstring("Data Reader Preferences");
  Widget_args da;
  // With XmNautoUnmanage off, a button press doesn't hide the form by itself; the callbacks decide
  // that. XmDO_NOTHING likewise leaves the window manager's close to the callback added below.
  da.set(XmNdialogTitle, title).set(XmNautoUnmanage, False).set(XmNdeleteResponse, XmDO_NOTHING);
  Data_readerpref_dialog =
      XmCreateFormDialog(Main_menubar ? Main_menubar : Main_control_form,
                         const_cast<char *>("DataReadPrefDialog"), da.list(), da.count());
  XmStringFree(title);
  add_wm_close_callback(Data_readerpref_dialog, datareadpref_cancelCB);

  Widget_args sa;
  sa.attach(XmNbottomAttachment, XmATTACH_FORM, nullptr, nullptr, XmNbottomOffset, 5);
  sa.attach(XmNleftAttachment, XmATTACH_FORM, nullptr, nullptr, XmNleftOffset, 5).font();
  // The buttons are created before the widgets above them because the list's bottom edge attaches
  // to Save, which must exist by then.
  Widget save = XtarvCreateButton(Data_readerpref_dialog, "DataReadPrefSave", "  Save  ",
                                  XtarvPUSHBUTTON, ' ', datareadpref_saveCB, nullptr, sa.list(),
                                  sa.count());
  Widget_args ca;
  ca.attach(XmNbottomAttachment, XmATTACH_FORM, nullptr, nullptr, XmNbottomOffset, 5);
  ca.attach(XmNrightAttachment, XmATTACH_FORM, nullptr, nullptr, XmNrightOffset, 5).font();
  Widget cancel = XtarvCreateButton(Data_readerpref_dialog, "DataReadPrefCancel", "  Cancel  ",
                                    XtarvPUSHBUTTON, ' ', datareadpref_cancelCB, nullptr,
                                    ca.list(), ca.count());

  Widget_args la;
  la.attach(XmNtopAttachment, XmATTACH_FORM, nullptr, nullptr, XmNtopOffset, 10);
  la.attach(XmNleftAttachment, XmATTACH_FORM, nullptr, nullptr, XmNleftOffset, 5);
  Widget default_lbl = label("DataReadPrefDefaultLabel", "Default Reader", la);

  Widget_args ta;
  ta.attach(XmNtopAttachment, XmATTACH_FORM, nullptr, nullptr, XmNtopOffset, 5);
  ta.attach(XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, default_lbl, XmNleftOffset, 5);
  ta.attach(XmNrightAttachment, XmATTACH_FORM, nullptr, nullptr, XmNrightOffset, 5);
  ta.set(XmNcolumns, DATAREADPREF_DEFAULT_COLUMNS)
      .set(XmNmaxLength, DATAREADPREF_DEFAULT_MAXLEN)
      .font();
  Data_readerprefdefault_text = XmCreateTextField(
      Data_readerpref_dialog, const_cast<char *>("DataReadPrefDefaultText"), ta.list(), ta.count());
  XtManageChild(Data_readerprefdefault_text);

  Widget_args ha;
  ha.attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, Data_readerprefdefault_text,
            XmNtopOffset, 10);
  ha.attach(XmNleftAttachment, XmATTACH_FORM, nullptr, nullptr, XmNleftOffset, 5);
  Widget direct_lbl =
      label("DataReadPrefDirectLabel", "Select Below To Toggle Reader Visibility.", ha);

  Widget_args lsa;
  lsa.attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, direct_lbl, XmNtopOffset, 2);
  lsa.attach(XmNleftAttachment, XmATTACH_FORM, nullptr, nullptr, XmNleftOffset, 5);
  lsa.attach(XmNrightAttachment, XmATTACH_FORM, nullptr, nullptr, XmNrightOffset, 5);
  // Tied to the label above and Save below, the list takes up the height between them when the
  // dialog is resized.
  lsa.attach(XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, save, XmNbottomOffset, 10);
  lsa.set(XmNselectionPolicy, XmEXTENDED_SELECT).set(XmNvisibleItemCount, 12).font();
  Data_readerpref_list = XmCreateScrolledList(
      Data_readerpref_dialog, const_cast<char *>("DataReadPrefList"), lsa.list(), lsa.count());
  XtAddCallback(Data_readerpref_list, XmNextendedSelectionCallback, datareadpref_tggl_visCB, nullptr);
  XtAddCallback(Data_readerpref_list, XmNdefaultActionCallback, datareadpref_tggl_visCB, nullptr);
  XtManageChild(Data_readerpref_list);

  dialog_keys(Data_readerpref_dialog, save, cancel);
  keep_on_screen(Data_readerpref_dialog);
  // Set last, when the widgets that the hooks use exist. The order must match the members of
  // Datareadpref_windep.
  Datareadpref_windep = {dialog_shown, fill_list, set_default, get_default};
}

// ---- callbacks -----------------------------------------------------------------------

void datareaderpref_manageCB(Widget, XtPointer, XtPointer) {
  // The range test comes first because Case_num is used as an index; the entry for case n is
  // Online[n + 1], so case 0 looks at Online[1].
  if (Case_num < 0 || Case_num >= MAX_CASES || Online[Case_num + 1] != 1) {
    disperr("Must be connected to the server to modify the reader preferences.");
    return;
  }
  gen_datareaderpref_dialog();
  XtManageChild(Data_readerpref_dialog);
  // Runs at every opening, not just the first, so the reused widgets are filled afresh. It needs
  // the hooks that the build sets.
  datareadpref_init_dialog();
}

void datareadpref_tggl_visCB(Widget, XtPointer, XtPointer) {
  int *positions = nullptr, count = 0;
  // Motif returns False and allocates no array when nothing is selected, so this early return has
  // nothing to free.
  if (!XmListGetSelectedPos(Data_readerpref_list, &positions, &count) || count < 1) {
    disperr("Please select the format you wish to modify.");
    return;
  }
  // Passes all selected rows, not just the one clicked. Motif counts positions from 1, and the
  // array belongs to this function, which frees it after the call.
  datareadpref_tggl_vis(count, positions);
  XtFree(reinterpret_cast<char *>(positions));
}

void datareadpref_saveCB(Widget, XtPointer, XtPointer) {
  datareadpref_save();
  XtUnmanageChild(Data_readerpref_dialog);
}

void datareadpref_cancelCB(Widget, XtPointer, XtPointer) {
  // Serves both the Cancel button and the window manager's close. It only hides the dialog; the
  // next opening fills it again.
  if (Data_readerpref_dialog) XtUnmanageChild(Data_readerpref_dialog);
}
