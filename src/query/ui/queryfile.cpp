// The Query Dataset dialog (see queryfile.h).  Owns the dialog's widgets;
// what it shows is composed by query/dataset_info.h from the last reply.
#include "query/ui/queryfile.h"

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/Text.h>

#include <string>

#include "base/screen.h"
#include "client/cases.h"
#include "model/case_files.h"
#include "query/dataset_info.h"
#include "ui/dialog_frame.h"
#include "ui/general_windep.h"
#include "ui/help_menu.h"
#include "ui/interf_init.h"
#include "ui/message_window.h"
#include "ui/widgen.h"
#include "ui/widget_helpers.h"

// Builds the Query Dataset dialog once and refills it from a new dataset report.
// query_dataset_manageCB builds it if needed, manages it and then calls queryfile_init, which does
// nothing for an unmanaged dialog, so that order matters. The fill clears everything, makes the
// request, then writes the file list, the general facts and the element details. The file-specific
// text stays empty until a list row is selected, whose position leads back to the file in the
// report. Closing only hides the dialog, so the global widgets stay valid.
#define QUERY_FILE_ROW 4  // Widgen_tbl row "Query Dataset"

Widget Query_file_dialog = nullptr;
Widget Qryfil_fil_list = nullptr;
Widget Qryfil_header_text = nullptr;
Widget Qryfil_genrl_text = nullptr;
Widget Qryfil_elmdet_text = nullptr;

namespace {

// A writable array because client data is a plain void pointer. It needs static storage, as the
// Help button uses the address long after the builder has returned.
char Help_topic[] = "HT-QPP-Dataset";

// Serves both the Close button and the window manager's close.
void closeCB(Widget, XtPointer, XtPointer) {
  if (Query_file_dialog) XtUnmanageChild(Query_file_dialog);
}

// A titled section below top (null: the dialog's top): its inner form.
Widget section(const char *name, const char *title, Widget top, Widget *hold) {
  Widget_args a;
  // The first section hangs from the dialog itself; each later one is given the frame of the
  // section before it, which stacks them in a column.
  if (top)
    a.attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, top, XmNtopOffset, 5);
  else
    a.attach(XmNtopAttachment, XmATTACH_FORM, nullptr, nullptr, XmNtopOffset, 5);
  a.attach(XmNleftAttachment, XmATTACH_FORM, nullptr, nullptr, XmNleftOffset, 5);
  a.attach(XmNrightAttachment, XmATTACH_FORM, nullptr, nullptr, XmNrightOffset, 5);
  // Two widgets come back: the inner form, returned for the contents, and the outer frame in
  // *hold, to which the next section or the buttons attach.
  Widget inner = nullptr;
  *hold = gen_holdform(Query_file_dialog, name, title, 5, &inner, a.list(), a.count());
  return inner;
}

// A header label at the top of a section's form.
Widget header(Widget form, const char *name, const char *text) {
  XmString s = qvn_xmstring(text);
  Widget_args a;
  a.attach(XmNtopAttachment, XmATTACH_FORM, nullptr, nullptr, XmNtopOffset, 8);
  a.attach(XmNleftAttachment, XmATTACH_FORM, nullptr, nullptr, XmNleftOffset, 5);
  a.set(XmNlabelString, s).set(XmNalignment, XmALIGNMENT_BEGINNING).font();
  Widget w = XtCreateManagedWidget(name, xmLabelWidgetClass, form, a.list(), a.count());
  // The label keeps its own copy of the compound string, so this one is released here.
  XmStringFree(s);
  return w;
}

// A read-only scrolled text of rows lines filling a section's form below top.
Widget text_area(Widget form, const char *name, Widget top, int rows) {
  Widget_args a;
  if (top)
    a.attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, top, XmNtopOffset, 2);
  else
    a.attach(XmNtopAttachment, XmATTACH_FORM, nullptr, nullptr, XmNtopOffset, 8);
  a.attach(XmNleftAttachment, XmATTACH_FORM, nullptr, nullptr, XmNleftOffset, 5);
  a.attach(XmNrightAttachment, XmATTACH_FORM, nullptr, nullptr, XmNrightOffset, 5);
  // Attaching the bottom as well lets the text grow with its section when that is resized.
  a.attach(XmNbottomAttachment, XmATTACH_FORM, nullptr, nullptr, XmNbottomOffset, 5);
  a.set(XmNeditMode, XmMULTI_LINE_EDIT).set(XmNeditable, False).set(XmNcursorPositionVisible, False);
  a.set(XmNrows, rows).set(XmNcolumns, 60).set(XmNwordWrap, False).font();
  // Returns the text widget, not the scrolled window around it, so the result can be passed
  // straight to set_text.
  Widget w = XmCreateScrolledText(form, const_cast<char *>(name), a.list(), a.count());
  XtManageChild(w);
  return w;
}

void set_text(Widget w, const std::string &text) {
  // The null test lets the text setters run before the dialog exists. Motif copies the string, so
  // the cast and a temporary argument do no harm.
  if (w) XmTextSetString(w, const_cast<char *>(text.c_str()));
}

}  // namespace

void gen_query_file() {
  // A second call leaves the existing dialog alone, and without a main window there is no parent
  // to build under.
  if (Query_file_dialog || !Main_win[0]) return;
  Arg args[12];
  XmString title = nullptr;
  // Returns the index of the next free argument, so args must have room for the row's own settings
  // plus the two added below. The title is released once the dialog has been created.
  Cardinal n = widgen_apply_args(QUERY_FILE_ROW, args, 0, &title);
  // With Motif's default the dialog would vanish when one of its buttons is pressed, Help
  // included.
  XtSetArg(args[n], XmNautoUnmanage, False); n++;
  // Leaves the window manager's close entirely to closeCB, registered below.
  XtSetArg(args[n], XmNdeleteResponse, XmDO_NOTHING); n++;
  Query_file_dialog = XmCreateFormDialog(Main_win[0], const_cast<char *>("QueryFileDialog"), args, n);
  XmStringFree(title);
  add_wm_close_callback(Query_file_dialog, closeCB);
  // On screens under 1024 pixels high the four areas ask for 3, 3, 8 and 4 rows, 18 in all,
  // instead of 4, 4, 11 and 5, which make 24.
  const bool small = HeightOfScreen(XtScreen(Main_win[0])) < 1024;

  Widget hold = nullptr;
  Widget files = section("QryfilFiles", "Associated Files", nullptr, &hold);
  Widget head = header(files, "QryfilFilesHeader", "Filename                  Size       Date          ");
  Widget_args la;
  la.attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, head, XmNtopOffset, 2);
  la.attach(XmNleftAttachment, XmATTACH_FORM, nullptr, nullptr, XmNleftOffset, 5);
  la.attach(XmNrightAttachment, XmATTACH_FORM, nullptr, nullptr, XmNrightOffset, 5);
  la.attach(XmNbottomAttachment, XmATTACH_FORM, nullptr, nullptr, XmNbottomOffset, 5);
  la.set(XmNselectionPolicy, XmSINGLE_SELECT).set(XmNvisibleItemCount, small ? 3 : 4);
  la.set(XmNscrollBarDisplayPolicy, XmAS_NEEDED).font();
  Qryfil_fil_list = XmCreateScrolledList(files, const_cast<char *>("QryfilFileList"), la.list(), la.count());
  XtManageChild(Qryfil_fil_list);
  // Motif calls this callback only under the single-select policy set above; the two must change
  // together.
  XtAddCallback(Qryfil_fil_list, XmNsingleSelectionCallback, queryfile_new_selectCB, nullptr);

  // hold is passed by value as the section above and by address for the new frame. The old value
  // is copied at the call, so overwriting it inside is harmless.
  Widget desc = section("QryfilDesc", "File Specific Information", hold, &hold);
  Qryfil_header_text = text_area(desc, "QryfilDescText", nullptr, small ? 3 : 4);
  Widget general = section("QryfilGeneral", "General Geometric", hold, &hold);
  Qryfil_genrl_text = text_area(general, "QryfilGeneralText", nullptr, small ? 8 : 11);
  Widget detail = section("QryfilElem", "Element Detail", hold, &hold);
  head = header(detail, "QryfilElemHeader", "Element Type                        Number of          ");
  Qryfil_elmdet_text = text_area(detail, "QryfilElemText", head, small ? 4 : 5);

  struct Button {
    const char *name;
    XtCallbackProc cb;
    XtPointer client;
  };
  const Button buttons[2] = {{"Close", closeCB, nullptr}, {"Help", info_manCB, Help_topic}};
  Widget close = nullptr;
  for (int k = 0; k < 2; k++) {
    XmString s = qvn_xmstring(buttons[k].name);
    Widget_args a;
    // By now hold is the Element Detail frame, the last in the column, so the buttons sit beneath
    // it.
    a.attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, hold, XmNtopOffset, 8);
    a.attach(XmNbottomAttachment, XmATTACH_FORM, nullptr, nullptr, XmNbottomOffset, 5);
    if (k == 0) a.attach(XmNleftAttachment, XmATTACH_FORM, nullptr, nullptr, XmNleftOffset, 10);
    else a.attach(XmNrightAttachment, XmATTACH_FORM, nullptr, nullptr, XmNrightOffset, 10);
    a.set(XmNlabelString, s).font();
    Widget b = XtCreateManagedWidget((std::string("Qryfil") + buttons[k].name).c_str(),
                                     xmPushButtonWidgetClass, Query_file_dialog, a.list(), a.count());
    XmStringFree(s);
    XtAddCallback(b, XmNactivateCallback, buttons[k].cb, buttons[k].client);
    if (k == 0) close = b;
  }
  dialog_keys(Query_file_dialog, nullptr, close);
  keep_on_screen(Query_file_dialog);
}

void query_dataset_manageCB(Widget, XtPointer, XtPointer) {
  if (!Query_file_dialog) gen_query_file();
  // The builder leaves the pointer null when there is no main window yet.
  if (!Query_file_dialog) return;
  XtManageChild(Query_file_dialog);
  queryfile_init();
}

void queryfile_init() {
  if (!Query_file_dialog || !XtIsManaged(Query_file_dialog)) return;
  if (Case_num < 0 || Case_num >= MAX_CASES || !Gexist[Case_num]) return;
  // Cleared before the request, so a failed one leaves an empty dialog and not the previous case's
  // data.
  XmListDeleteAllItems(Qryfil_fil_list);
  set_text(Qryfil_header_text, "");
  set_text(Qryfil_genrl_text, "");
  set_text(Qryfil_elmdet_text, "");
  set_working_cursor("**Working...**");
  const int got = dataset_info();
  // Comes before the result is tested, so the failure return also restores the cursor.
  unset_working_cursor();
  if (got != 1) {
    disperr("Could not get data file information for file query.");
    return;
  }
  for (int k = 0; k < Q_num_q_files; k++) {
    XmString s = qvn_xmstring(queryfile_list_item(k).c_str());
    // Position 0 appends at the end, so file k lands in row k + 1; queryfile_new_selectCB depends
    // on that.
    XmListAddItemUnselected(Qryfil_fil_list, s, 0);
    XmStringFree(s);
  }
  set_text(Qryfil_genrl_text, queryfile_general_text());
  set_text(Qryfil_elmdet_text, queryfile_element_text());
}

void queryfile_new_selectCB(Widget, XtPointer, XtPointer call) {
  const XmListCallbackStruct *cbs = static_cast<const XmListCallbackStruct *>(call);
  // Motif counts list positions from 1: the third row arrives as 3 and shows file 2.
  if (cbs) queryfile_show_filenum(cbs->item_position - 1);
}

void queryfile_show_filenum(int k) { set_text(Qryfil_header_text, queryfile_file_text(k)); }
