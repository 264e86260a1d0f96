// Connect Server dialog (see connect_dialog.h). Owns the dialog's widget
// holders and its type menu. The fields show a slot only when connect_init
// fills them; typing changes no slot until Apply.
#include "ui/connect_dialog.h"

#include <Xm/AtomMgr.h>
#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/Label.h>
#include <Xm/Protocols.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Separator.h>
#include <Xm/TextF.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/ccp.h"
#include "client/cases.h"
#include "client/conect.h"
#include "ui/dialog_frame.h"
#include "ui/general_windep.h"
#include "ui/help_menu.h"
#include "ui/interf_init.h"
#include "ui/widgen.h"
#include "ui/widget_helpers.h"

// Builds one form dialog under the first main window, fills it from the connection slot numbered
// by Con_prog, and hands its fields to connect_apply_fields. The widget pointers here are shared
// by every function and stay null until gen_conn_dialog runs; closing only hides the dialog, so
// they remain valid and it is not built twice. Opening runs in a fixed order: Con_prog is set, the
// dialog is built if needed, managed, and then filled, because connect_init does nothing while the
// dialog is unmanaged.
Widget Connect_dialog = nullptr;
Widget Conn_status = nullptr;
Widget Con_type_optmen = nullptr;
Widget Conn_mach_lbl = nullptr, Conn_mach_text = nullptr;
Widget Conn_exec_lbl = nullptr, Conn_exec_text = nullptr;
Widget Conn_workdir_lbl = nullptr, Conn_workdir_text = nullptr;
Widget Conn_loginid_lbl = nullptr, Conn_loginid_text = nullptr;
Widget Conn_connect_but = nullptr;
Widget Conn_showdefault_but = nullptr;
Widget Conn_transf_lbl = nullptr;
Widget Conn_transum_frm = nullptr;
Widget Con_datasumsent_text = nullptr;
Widget Con_datasumrecv_text = nullptr;
Widget Conn_dismiss = nullptr;

// The position of an entry is its meaning: connect_init selects 0 or 1 from Con_mode, and
// connect_apply reads the choice back as its manual flag. The client data repeats that number for
// connect_type_sens, so order and data must change together.
Menu_item_rec Con_type_menu[2] = {
    {"Auto", 'A', connect_type_sensCB, (XtPointer)0, XtarvPUSHBUTTON, 0, nullptr},
    {"Manual", 'M', connect_type_sensCB, (XtPointer)1, XtarvPUSHBUTTON, 0, nullptr},
};

// Used both when the dialog is built and when connect_init sets the title again, so the two stay
// the same row.
#define CONN_ROW 3  // Widgen_tbl row "Connect Server"

// ---- building -------------------------------------------------------------------------------

// Attachments placing w below top (the form's top when null) at the left edge.
static Widget_args below(Widget top, int offset) {
  Widget_args a;
  a.set(XmNtopAttachment, top ? XmATTACH_WIDGET : XmATTACH_FORM);
  if (top) a.set(XmNtopWidget, top);
  a.set(XmNtopOffset, offset);
  a.set(XmNleftAttachment, XmATTACH_FORM);
  a.set(XmNleftOffset, 5);
  return a;
}

// The arguments come by value, so the label and font added here do not reach the caller's list.
// The label string must live until the widget is created, which takes its own copy, and is freed
// after that.
static Widget make(WidgetClass cls, Widget parent, const char *name, const char *label,
                   Widget_args a) {
  XmString s = label ? qvn_xmstring(label) : nullptr;
  if (s) a.set(XmNlabelString, s);
  // Forms, frames and separators draw no text, so they get no font setting.
  if (cls != xmFormWidgetClass && cls != xmFrameWidgetClass && cls != xmSeparatorWidgetClass)
    a.font();
  Widget w = XtCreateManagedWidget(name, cls, parent, a.list(), a.count());
  if (s) XmStringFree(s);
  return w;
}

// A label and, beside it, a text field of at most maxlen characters; the
// row lies below top (the form's top when null).  The field is the row's
// taller widget: the next row goes below it.
static Widget labelled_field(Widget parent, const char *lname, const char *label,
                             const char *fname, Widget top, int maxlen, Widget *lbl) {
  *lbl = make(xmLabelWidgetClass, parent, lname, label, below(top, 8));
  Widget_args a;
  // The opposite attachment lines the field's top up with the label's top; the right attachment
  // lets the field stretch with the dialog.
  a.set(XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET);
  a.set(XmNtopWidget, *lbl);
  a.set(XmNleftAttachment, XmATTACH_WIDGET);
  a.set(XmNleftWidget, *lbl);
  a.set(XmNrightAttachment, XmATTACH_FORM);
  a.set(XmNrightOffset, 5);
  // Limits only what the user types; XmTextFieldSetString may put in longer text.
  a.set(XmNmaxLength, maxlen);
  Widget f = make(xmTextFieldWidgetClass, parent, fname, nullptr, a);
  XtAddCallback(f, XmNfocusCallback, XtarvTextFocus, nullptr);
  XtAddCallback(f, XmNlosingFocusCallback, XtarvTextUnfocus, nullptr);
  return f;
}

static Widget push(Widget parent, const char *name, const char *label, Widget_args a,
                   XtCallbackProc cb) {
  Widget w = make(xmPushButtonWidgetClass, parent, name, label, a);
  XtAddCallback(w, XmNactivateCallback, cb, nullptr);
  return w;
}

static Widget beside(Widget parent, const char *name, const char *label, Widget left, Widget top,
                     XtCallbackProc cb) {
  Widget_args a = below(top, 8);
  // Replaces the form attachment that below() set, while its left offset of 5 stays and becomes
  // the gap between the two widgets.
  a.set(XmNleftAttachment, XmATTACH_WIDGET);
  a.set(XmNleftWidget, left);
  return push(parent, name, label, a, cb);
}

void gen_conn_dialog() {
  if (Connect_dialog || !Main_win[0]) return;
  Arg a[12];
  XmString title = nullptr;
  // The row's arguments come first; together with the two appended after them they must fit in the
  // 12 entries of a.
  Cardinal n = widgen_apply_args(CONN_ROW, a, 0, &title);
  // Otherwise the form would hide itself on any button press, including Show Server Defaults; here
  // the callbacks decide when it goes.
  XtSetArg(a[n], XmNautoUnmanage, False); n++;
  // The window manager's close must not act on the shell by itself; the protocol callback added
  // below sends it to connect_cancelCB, as the Close button does.
  XtSetArg(a[n], XmNdeleteResponse, XmDO_NOTHING); n++;
  Connect_dialog = XmCreateFormDialog(Main_win[0], const_cast<char *>("ConnectDialog"), a, n);
  XmStringFree(title);
  Atom wm_delete =
      XmInternAtom(XtDisplay(Main_win[0]), const_cast<char *>("WM_DELETE_WINDOW"), False);
  XmAddWMProtocolCallback(XtParent(Connect_dialog), wm_delete, connect_cancelCB, nullptr);
  Widget d = Connect_dialog;

  Widget status_lbl;
  Conn_status = labelled_field(d, "ConnectStatusLabel", "Status", "ConnectStatusText", nullptr, 40,
                               &status_lbl);
  XtVaSetValues(Conn_status, XmNeditable, False, nullptr);
  XmTextFieldSetString(Conn_status, const_cast<char *>("No Connection"));
  Widget_args sa = below(Conn_status, 5);
  sa.set(XmNrightAttachment, XmATTACH_FORM);
  Widget sep = make(xmSeparatorWidgetClass, d, "ConnectLowerSeperator", nullptr, sa);
  Widget_args ta = below(sep, 5);
  Con_type_optmen =
      XtarvCreateOptionMenu(d, "ConnectType", "Type", ta.list(), ta.count(), Con_type_menu, 2, 0);
  XtManageChild(Con_type_optmen);
  // CON_TEXT - 1 typed characters leave one for the terminating null within CON_TEXT.
  Conn_mach_text = labelled_field(d, "ConnectMachLabel", "Machine Name:", "ConnectMachText",
                                  Con_type_optmen, CON_TEXT - 1, &Conn_mach_lbl);
  Conn_exec_text = labelled_field(d, "ConnectExecLabel", "Executable [path/]name:",
                                  "ConnectExecText", Conn_mach_text, CON_TEXT - 1, &Conn_exec_lbl);
  Conn_workdir_text = labelled_field(d, "ConnectWdirLabel", "Working Directory:", "ConnectWdirText",
                                     Conn_exec_text, CON_TEXT - 1, &Conn_workdir_lbl);
  Conn_loginid_text = labelled_field(d, "ConnectLoginLabel", "Alternate Login ID:",
                                     "ConnectLoginText", Conn_workdir_text, CON_TEXT - 1,
                                     &Conn_loginid_lbl);
  Conn_connect_but = push(d, "Connect Server", "Connect Server", below(Conn_loginid_text, 8),
                          connect_applyCB);
  Conn_showdefault_but = beside(d, "Show Server Defaults", "Show Server Defaults",
                                Conn_connect_but, Conn_loginid_text, connect_show_defaultsCB);

  Conn_transf_lbl = make(xmLabelWidgetClass, d, "ConnectTransfLabel",
                         "Transfer Summary\nClient<--->Server", below(Conn_connect_but, 8));
  // A pixel of 0 counts as no section colour and leaves the label's own foreground.
  if (Section_color.pixel)
    XtVaSetValues(Conn_transf_lbl, XmNforeground, Section_color.pixel, nullptr);
  Widget_args fa = below(Conn_transf_lbl, 2);
  fa.set(XmNrightAttachment, XmATTACH_FORM);
  Conn_transum_frm = make(xmFrameWidgetClass, d, "ConnectTransfFrame", nullptr, fa);
  // A frame holds a single work area, so the two counter rows need a form of their own inside it.
  Widget form =
      make(xmFormWidgetClass, Conn_transum_frm, "ConnectTransfForm", nullptr, Widget_args{});
  Widget sent_lbl, recv_lbl;
  Con_datasumsent_text = labelled_field(form, "ConnectTransfLabel", "Sent", "ConnectTransfText",
                                        nullptr, 12, &sent_lbl);
  Con_datasumrecv_text = labelled_field(form, "ConnectTransfRecvLabel", "Received",
                                        "ConnectTransfRecvText", Con_datasumsent_text, 12, &recv_lbl);
  for (Widget w : {Con_datasumsent_text, Con_datasumrecv_text})
    XtVaSetValues(w, XmNeditable, False, nullptr);

  Widget_args ca = below(Conn_transum_frm, 8);
  // Close is tied to both the frame above and the form's lower edge, so it takes up added height
  // when the dialog is enlarged.
  ca.set(XmNbottomAttachment, XmATTACH_FORM);
  ca.set(XmNbottomOffset, 5);
  Conn_dismiss = push(d, "Close", "Close", ca, connect_cancelCB);
  Widget help = beside(d, "Help", "Help", Conn_dismiss, Conn_transum_frm, okcallback);
  // beside() registers its callback with null client data, but info_manCB is given the help topic
  // there, so the callback is replaced rather than added to.
  XtRemoveAllCallbacks(help, XmNactivateCallback);
  XtAddCallback(help, XmNactivateCallback, info_manCB, (XtPointer) "HT-Run-AutoConn");
  // Return in a field is the dialog's own action, Escape its Close.
  dialog_keys(d, Conn_connect_but, Conn_dismiss);
  keep_on_screen(d);
}

// ---- logic onto the widgets ---------------------------------------------------------------------

static void set_button_label(Widget w, const char *text) {
  XmString s = qvn_xmstring(text);
  XtVaSetValues(w, XmNlabelString, s, nullptr);
  XmStringFree(s);
}

void connect_init() {
  if (!Connect_dialog || !XtIsManaged(Connect_dialog)) return;
  int slot = Con_prog;
  if (slot < 0 || slot >= CON_SLOTS) return;
  // Once a server connected the button keeps the defaults, unless the
  // current case lost its server: then it connects one for it.
  if (slot != 0)
    set_button_label(Conn_connect_but, Connected_server_once && !case_needs_server()
                                           ? "Update Server Defaults"
                                           : "Connect Server");
  // Slot 0 holds the defaults, so it reads as unconnected whatever Online[0] contains.
  XmTextFieldSetString(Conn_status, const_cast<char *>(slot > 0 && Online[slot]
                                                           ? "**Connection Established**"
                                                           : "**No Connection**"));
  XtarvOptionMenuSetState(Con_type_optmen, Con_type_menu, Con_mode[slot] ? 1 : 0, 1);
  XmTextFieldSetString(Conn_mach_text, Con_mach[slot]);
  XmTextFieldSetString(Conn_exec_text, Con_exec[slot]);
  XmTextFieldSetString(Conn_workdir_text, Con_work[slot]);
  XmTextFieldSetString(Conn_loginid_text, Con_loginid[slot]);
  XtManageChild(Conn_transf_lbl);
  XtManageChild(Conn_transum_frm);
  XtManageChild(Conn_showdefault_but);
  XmString t = qvn_xmstring(Widgen_tbl[CONN_ROW].title);
  XtVaSetValues(Connect_dialog, XmNdialogTitle, t, nullptr);
  XmStringFree(t);
  connect_sum_bytupdt();
}

// Greyed fields keep their text, and connect_apply still reads and passes it in Manual.
void connect_type_sens(int manual) {
  // The type menu is created before these fields, so the null test lets this run while some are
  // not built yet.
  for (Widget w : {Conn_mach_lbl, Conn_mach_text, Conn_exec_lbl, Conn_exec_text, Conn_workdir_lbl,
                   Conn_workdir_text, Conn_loginid_lbl, Conn_loginid_text})
    if (w) XtSetSensitive(w, manual ? False : True);
}

void connect_sum_bytupdt() {
  if (!Connect_dialog || !XtIsManaged(Connect_dialog)) return;
  // The longest int takes 11 characters and its null a twelfth, so 16 is enough. A total of 2048
  // is shown as six blanks and 2048, which keeps the digits right-aligned to ten places.
  char text[16];
  snprintf(text, sizeof text, "%10d", ccsbyt());
  XmTextFieldSetString(Con_datasumsent_text, text);
  snprintf(text, sizeof text, "%10d", ccrbyt());
  XmTextFieldSetString(Con_datasumrecv_text, text);
}

// Copies the text so that the toolkit's allocation can be freed here; XtFree accepts null, and a
// null result becomes an empty string.
static std::string field_text(Widget w) {
  char *t = XmTextFieldGetString(w);
  std::string s = t ? t : "";
  XtFree(t);
  return s;
}

// Returns the result of connect_apply_fields, or -1 when there is no dialog; -1 from that call is
// likewise treated as no connection made.
int connect_apply() {
  if (!Connect_dialog) return -1;
  // Read before the fields are applied, so that whatever the call changes cannot alter how its
  // result is treated below.
  int once = Connected_server_once && !case_needs_server();
  int manual = XtarvOptionMenuGetState(Con_type_optmen, Con_type_menu, 1) ? 1 : 0;
  // The strings are temporaries, so the pointers are good only for the duration of this call.
  int r = connect_apply_fields(
      field_text(Conn_mach_text).c_str(), field_text(Conn_exec_text).c_str(),
      field_text(Conn_workdir_text).c_str(), field_text(Conn_loginid_text).c_str(), manual);
  // With once 0 and r 0 the dialog reports the connection and hides. With r -1 it stays open with
  // the typed text, and with once 1 it stays open whatever r is.
  if (!once && r != -1) {
    XmTextFieldSetString(Conn_status, const_cast<char *>("**Connection Established**"));
    XtUnmanageChild(Connect_dialog);
  }
  // Has an effect only if the dialog is still shown; after hiding, connect_init refreshes the
  // totals at the next opening.
  connect_sum_bytupdt();
  return r;
}

// ---- callbacks --------------------------------------------------------------------------------

void connect_remoteCB(Widget, XtPointer slot, XtPointer) {
  // The slot number travels in the client pointer itself; its range is checked later, in
  // connect_init.
  Con_prog = (int)(long)slot;
  gen_conn_dialog();
  if (!Connect_dialog) return;
  XtManageChild(Connect_dialog);
  connect_init();
}

// Borrows connect_init by pointing Con_prog at slot 0 for the length of the call. The button label
// is left alone for slot 0, and since Con_prog is restored, a later Apply runs with the working
// slot selected and the defaults in the fields.
void connect_show_defaultsCB(Widget, XtPointer, XtPointer) {
  int saved = Con_prog;
  Con_prog = 0;
  connect_init();
  Con_prog = saved;
}

void connect_type_sensCB(Widget, XtPointer manual, XtPointer) {
  connect_type_sens((int)(long)manual);
}

void connect_applyCB(Widget, XtPointer, XtPointer) { connect_apply(); }

// Typed text is not saved; it stays in the hidden fields until connect_init overwrites it at the
// next opening.
void connect_cancelCB(Widget, XtPointer, XtPointer) {
  if (Connect_dialog) XtUnmanageChild(Connect_dialog);
}
