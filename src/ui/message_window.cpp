// Message window (see message_window.h).  Owns the window and its text;
// caddtxt appends the lines and colours the Info button.
#include "ui/dialog_frame.h"
#include "ui/message_window.h"

#include <Xm/Form.h>
#include <Xm/Protocols.h>
#include <Xm/Text.h>
#include <Xm/Xm.h>

#include <cstdio>
#include <cstring>

#include "base/textutil.h"
#include "client/file_select_comm.h"
#include "ui/general_windep.h"
#include "ui/mainwin_state.h"
#include "ui/textc_windep.h"
#include "ui/widgen.h"
#include "ui/widget_helpers.h"
#include "base/whole_file.h"

// Builds one form dialog holding a read-only scrolled text with a Close and a Save button, shows
// and hides it, and writes its text to a file. The two widget globals stay null until
// create_mainmessage_dialog has run, so the routines that use them test for null first. Saving
// runs in steps: the Save button opens file selection with main_messagewintext_getandsave as its
// action, which reads the chosen name and passes it to main_messagewintext_save. Hiding the window
// also resets the shared Info button colour and level.
Widget Main_message_dialog = nullptr;
Widget Main_textport = nullptr;
int Main_message_open_requests = 0;

#define MAIN_WIN_ROW 0         // Widgen_tbl row of the main window
#define FILE_PURPOSE_LOCAL 9   // File Selection purpose: an ordinary local file
#define SAVE_NAME_TEXT 255     // expanded file name, with its end

// dialog must be the direct child of its shell, as the form returned by XmCreateFormDialog is,
// because the protocol callback is added to XtParent(dialog).
void add_wm_close_callback(Widget dialog, XtCallbackProc cb) {
  Widget shell = XtParent(dialog);
  Atom del = XmInternAtom(XtDisplay(shell), const_cast<char *>("WM_DELETE_WINDOW"), False);
  XmAddWMProtocolCallback(shell, del, cb, nullptr);
}

void create_mainmessage_dialog(Widget parent) {
  if (!parent) parent = Main_control_form;
  // A second call returns here, so the existing window and its text are kept.
  if (!parent || Main_message_dialog) return;
  Arg a[12];
  Cardinal n = 0;
  XmString title = qvn_xmstring("Quivane Message Window");
  XtSetArg(a[n], XmNdialogTitle, title); n++;
  XtSetArg(a[n], XmNx, Widgen_tbl[MAIN_WIN_ROW].x); n++;
  XtSetArg(a[n], XmNy, Widgen_tbl[MAIN_WIN_ROW].y); n++;
  // With the default position on, Motif would centre the dialog over its parent and ignore the x
  // and y set above.
  XtSetArg(a[n], XmNdefaultPosition, False); n++;
  XtSetArg(a[n], XmNautoUnmanage, False); n++;
  // Motif's own response to the window manager's close is turned off, so closing runs only the
  // callback added below, which also resets the Info button.
  XtSetArg(a[n], XmNdeleteResponse, XmDO_NOTHING); n++;
  Main_message_dialog = XmCreateFormDialog(parent, const_cast<char *>("MainMessageDialog"), a, n);
  // The dialog holds its own copy of the title, so this one is freed here.
  XmStringFree(title);
  add_wm_close_callback(Main_message_dialog, unmanage_message_dialogCB);

  n = 0;
  XtSetArg(a[n], XmNbottomAttachment, XmATTACH_FORM); n++;
  XtSetArg(a[n], XmNbottomOffset, 5); n++;
  XtSetArg(a[n], XmNleftAttachment, XmATTACH_FORM); n++;
  XtSetArg(a[n], XmNleftOffset, 5); n++;
  Widget close = XtarvCreateButton(Main_message_dialog, "mainmesgtextClose", "Close",
                                   XtarvPUSHBUTTON, ' ', unmanage_message_dialogCB, nullptr, a, n);
  dialog_keys(Main_message_dialog, nullptr, close);
  keep_on_screen(Main_message_dialog);
  n = 0;
  // Lines the top of Save up with the top of Close, which must therefore exist first.
  XtSetArg(a[n], XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET); n++;
  XtSetArg(a[n], XmNtopWidget, close); n++;
  XtSetArg(a[n], XmNleftAttachment, XmATTACH_WIDGET); n++;
  XtSetArg(a[n], XmNleftWidget, close); n++;
  XtSetArg(a[n], XmNleftOffset, 20); n++;
  XtarvCreateButton(Main_message_dialog, "mainmesgtextSave", "Save Text To File", XtarvPUSHBUTTON,
                    ' ', main_messagewintext_saveCB, nullptr, a, n);

  n = 0;
  XtSetArg(a[n], XmNtopAttachment, XmATTACH_FORM); n++;
  XtSetArg(a[n], XmNtopOffset, 1); n++;
  XtSetArg(a[n], XmNleftAttachment, XmATTACH_FORM); n++;
  XtSetArg(a[n], XmNleftOffset, 1); n++;
  XtSetArg(a[n], XmNrightAttachment, XmATTACH_FORM); n++;
  XtSetArg(a[n], XmNrightOffset, 1); n++;
  // The text ends above Close while its other sides follow the form, so enlarging the window
  // enlarges the text and leaves the buttons at the bottom.
  XtSetArg(a[n], XmNbottomAttachment, XmATTACH_WIDGET); n++;
  XtSetArg(a[n], XmNbottomWidget, close); n++;
  XtSetArg(a[n], XmNbottomOffset, 5); n++;
  Main_textport = XmCreateScrolledText(Main_message_dialog,
                                       const_cast<char *>("mainmesgtextScrollText"), a, n);
  XtVaSetValues(Main_textport, XmNeditMode, XmMULTI_LINE_EDIT, XmNeditable, False,
                XmNcursorPositionVisible, False, XmNcolumns, 80, XmNrows, 12, nullptr);
  if (Menufont) XtVaSetValues(Main_textport, XmNfontList, Menufont, nullptr);
  XtManageChild(Main_textport);
}

void main_message_window_open() {
  // Counted even when the dialog has not been built and nothing can be shown.
  Main_message_open_requests++;
  if (Main_message_dialog) XtManageChild(Main_message_dialog);
}

void manage_message_dialogCB(Widget, XtPointer, XtPointer) { main_message_window_open(); }

void unmanage_message_dialogCB(Widget, XtPointer, XtPointer) {
  if (Main_info_button) XtVaSetValues(Main_info_button, XmNbackground, Main_originfo_pixel, nullptr);
  Main_info_curlevel = 0;
  if (Main_message_dialog) XtUnmanageChild(Main_message_dialog);
}

void main_messagewintext_saveCB(Widget, XtPointer, XtPointer) {
  fsel_select(FILE_PURPOSE_LOCAL, nullptr, nullptr, nullptr, 0, main_messagewintext_getandsave,
              nullptr);
}

void main_messagewintext_getandsave() {
  if (!Fileselect_file_text) return;
  char *name = XmTextGetString(Fileselect_file_text);
  if (name && name[0]) main_messagewintext_save(name);
  // XmTextGetString returns an allocated copy that the caller must free, whether or not it was
  // saved.
  XtFree(name);
}

int main_messagewintext_save(const char *name) {
  char path[SAVE_NAME_TEXT] = "";
  int nchars = static_cast<int>(strlen(name));
  // One byte is held back for the terminator: 254 characters at most in a path of 255 bytes.
  int capacity = SAVE_NAME_TEXT - 1;
  int len = expfnam(name, &nchars, path, &capacity);
  if (len == -1) {
    disperr("Could not expand '~', try full name.");
    return -1;
  }
  if (len == -2) {
    disperr(expfnam_long_text(name, "File and path name too long when expanding '~'."));
    return -1;
  }
  // The index is capped at the last byte: a length of 254 ends at path[254], and a length of 300
  // would end there too.
  path[len < SAVE_NAME_TEXT ? len : SAVE_NAME_TEXT - 1] = '\0';
  int mode = 1, report = 1;
  if (chkfil(path, &mode, &report) != 1) return -1;
  std::string why;
  FILE *fp = save_stream_open(path, false, &why);
  if (!fp) {
    disperr(why.c_str());
    return -1;
  }
  char *text = Main_textport ? XmTextGetString(Main_textport) : nullptr;
  const char *body = text ? text : "";
  // For "abc" want is 3 and a line break is added, giving 4 bytes; "abc\n" is written unchanged.
  size_t want = strlen(body);
  size_t wrote = fwrite(body, 1, want, fp);
  // The text's last line break ends the file (an empty window: a line break alone).
  int ok = wrote == want && (want > 0 && body[want - 1] == '\n' ? 1 : fputc('\n', fp) != EOF);
  // Buffered output may reach the disk only on closing, so a full disk can first show up here and
  // must count as a failed save.
  if (fclose(fp) != 0) ok = 0;
  XtFree(text);
  if (!ok) {
    // The fixed wording takes 106 characters and path at most 254, so 361 bytes with the
    // terminator fit in these 375.
    char msg[SAVE_NAME_TEXT + 120];
    snprintf(msg, sizeof msg,
             "Could not write all of the information to the file:\n'%s'.\nYou may want to check "
             "to see if your disk is full.",
             path);
    disperr(msg);
    return -1;
  }
  return 1;
}
