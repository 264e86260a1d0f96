// Query menu and the show-information prompts (see query_menu.h).  The
// callbacks only read the prompts' fields and call the queries of
// show_info.h; the query and probe panels open through the main window's
// feature call, the dataset report through its own dialog.
#include "query/ui/query_menu.h"

#include <Xm/Form.h>
#include <Xm/LabelG.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/TextF.h>

#include <string>

#include "base/screen.h"
#include "client/cases.h"
#include "model/case_files.h"
#include "query/show_info.h"
#include "query/ui/queryfile.h"
#include "ui/dialog_frame.h"
#include "ui/feature_calls.h"
#include "ui/general_windep.h"
#include "ui/number_field.h"
#include "ui/widget_helpers.h"

namespace {

// Builds the Query pulldown and takes a show-information request from its menu row to the query. A
// row's client data selects either a query that runs at once or a prompt, which is created on
// first use and only shown and hidden after that. The prompt's buttons come back with 1 or 0, and
// the typed text reaches the query only once each filled field has passed the whole-number check.
// The prompt widgets live in globals shared by the builders and the button callbacks. ROW_NODE and
// ROW_ELEMENT index Query_menu, so they must follow its row order.
enum { ROW_NODE = 2, ROW_ELEMENT = 4 };
enum { FEATURE_QUERY = 12, FEATURE_PROBE = 13 };  // their rows of the feature table

// Feature_manage is a pointer that may still be unset; choosing the row then does nothing.
void query_panelCB(Widget, XtPointer, XtPointer) {
  if (Feature_manage) Feature_manage(FEATURE_QUERY, 1);
}
void probe_panelCB(Widget, XtPointer, XtPointer) {
  if (Feature_manage) Feature_manage(FEATURE_PROBE, 1);
}

}  // namespace

// The query id travels in the client pointer's own value and addresses no memory. The 1 after the
// button type puts the row inside the Show Information cascade, whose own row has 0 there.
#define SHOW(label, mn, id) \
  {label, mn, query_manageshowinfo_queryCB, reinterpret_cast<XtPointer>(id), XtarvPUSHBUTTON, 1, nullptr}
// A row inserted above Element... shifts the indices behind ROW_NODE and ROW_ELEMENT, and
// QUERY_MENU_ROWS must match the count. The ids do not follow the row order: IJK... is row 3 but
// carries id 4.
Menu_item_rec Query_menu[QUERY_MENU_ROWS] = {
    {"Show Information", 'S', nullptr, nullptr, XtarvCASCADE, 0, nullptr},
    SHOW("Cursor", 'C', 0L),
    SHOW("Node...", 'N', 1L),
    SHOW("IJK...", 'I', 4L),
    SHOW("Element...", 'E', 2L),
    SHOW("Part", 'a', 3L),
    {"Over Time/Distance...", 'O', query_panelCB, nullptr, XtarvPUSHBUTTON, 0, nullptr},
    {"Interactive Probe...", 'I', probe_panelCB, nullptr, XtarvPUSHBUTTON, 0, nullptr},
    {"Dataset...", 'D', query_dataset_manageCB, nullptr, XtarvPUSHBUTTON, 0, nullptr},
};
#undef SHOW

Widget Query_shownode_dialog = nullptr;
Widget Query_shownode_text = nullptr;
Widget Query_showelem_dialog = nullptr;
Widget Query_showelem_text = nullptr;
Widget Query_showijk_dialog = nullptr;
Widget Query_showijk_text[3] = {nullptr, nullptr, nullptr};

void create_query_interf(Widget menubar) {
  XtManageChild(XtarvCreatePulldownMenu(menubar, "Query", 'Q', nullptr, 0, Query_menu, QUERY_MENU_ROWS, 0));
  // Must follow the menu's creation, since the row widgets it sets sensitive or grey are null
  // until then.
  query_showinfo_init();
}

void query_showinfo_init() {
  // The range test comes first in each condition below, so the label tables are never indexed with
  // a bad case number; without a valid case both rows go grey.
  const bool ok = Case_num >= 0 && Case_num < MAX_CASES;
  if (Query_menu[ROW_NODE].widget)
    XtSetSensitive(Query_menu[ROW_NODE].widget, ok && Node_labels[Case_num] ? True : False);
  if (Query_menu[ROW_ELEMENT].widget)
    XtSetSensitive(Query_menu[ROW_ELEMENT].widget, ok && Element_labels[Case_num] ? True : False);
}

void query_manageshowinfo_queryCB(Widget, XtPointer client, XtPointer) {
  // One gate for all five rows: without geometry no query runs and no prompt opens.
  if (Case_num < 0 || Case_num >= MAX_CASES || !Gexist[Case_num]) {
    disperr("Please read data in first.");
    return;
  }
  // The cast goes through long because a pointer cannot be cast straight to a narrower int.
  switch (static_cast<int>(reinterpret_cast<long>(client))) {
    case SHOWINFO_POINT: query_showpoint(0); break;
    case SHOWINFO_PART: query_showpart(0); break;
    case SHOWINFO_NODE:
      // The builder fills the global on first use. Later choices manage the same dialog again, so
      // it is not rebuilt.
      if (!Query_shownode_dialog) gen_prompt_show_node();
      XtManageChild(Query_shownode_dialog);
      break;
    case SHOWINFO_ELEMENT:
      if (!Query_showelem_dialog) gen_prompt_show_element();
      XtManageChild(Query_showelem_dialog);
      break;
    case SHOWINFO_IJK:
      if (!Query_showijk_dialog) gen_prompt_show_ijk();
      XtManageChild(Query_showijk_dialog);
      break;
    default: break;
  }
}

// ---- the prompts -------------------------------------------------------------------

namespace {

// A prompt titled "Query Prompt": the instruction, one row per field (its
// label and a text field), then Okay and Cancel, both calling cb.  The
// fields show their text cursor only while they have the focus.
Widget build_prompt(const char *name, const char *instruction, const char *const *labels, int nfields,
                    Widget *fields, XtCallbackProc cb) {
  // Closing the window passes 0, the same client data as Cancel, so cb needs no separate case for
  // it.
  Widget d = near_pointer_form_dialog(name, "Query Prompt", 20, 8, cb, (XtPointer)0);
  const std::string base = name;
  Widget col = dialog_column(d, (base + "RowCol").c_str());
  Widget note = dialog_label_gadget(col, (base + "LabelG").c_str(), instruction);
  XtVaSetValues(note, XmNalignment, XmALIGNMENT_BEGINNING, nullptr);
  for (int k = 0; k < nfields; k++) {
    Widget row = dialog_row(col, (base + "FieldRow").c_str());
    dialog_label_gadget(row, (base + "FieldLabel").c_str(), labels[k]);
    Widget_args a;
    // Ten columns are visible but 20 characters are accepted; longer text scrolls within the
    // field.
    a.set(XmNcolumns, 10).set(XmNmaxLength, 20).set(XmNcursorPositionVisible, False).font();
    fields[k] = XtCreateManagedWidget((base + "Text").c_str(), xmTextFieldWidgetClass, row, a.list(),
                                      a.count());
    XtAddCallback(fields[k], XmNfocusCallback, XtarvTextFocus, nullptr);
    XtAddCallback(fields[k], XmNlosingFocusCallback, XtarvTextUnfocus, nullptr);
  }
  Widget buttons = dialog_row(col, (base + "Buttons").c_str());
  Widget okay = XtarvCreateButton(buttons, (base + "Okay").c_str(), "Okay", XtarvPUSHBUTTON, ' ', cb,
                                  (XtPointer)1, nullptr, 0);
  Widget cancel = XtarvCreateButton(buttons, (base + "Cancel").c_str(), "Cancel", XtarvPUSHBUTTON, ' ',
                                    cb, (XtPointer)0, nullptr, 0);
  dialog_keys(d, okay, cancel);
  keep_on_screen(d);
  return d;
}

// Holds a single %s, filled by instruction(); a second conversion would read an argument that is
// not passed.
const char Instruction[] =
    "Please select the parts and variables you wish to use  \n for your query, then enter the %s "
    "and select Okay.";

std::string instruction(const char *what) {
  char text[200];
  // With "Element ID" the text comes to about 115 characters, well within the buffer; a longer one
  // would be cut, not overrun.
  snprintf(text, sizeof text, Instruction, what);
  return text;
}

// A field's text (XtFree'd here).
std::string field_text(Widget w) {
  // A null widget gives an empty string, and XtFree accepts the null pointer that results.
  char *t = w ? XmTextFieldGetString(w) : nullptr;
  std::string s = t ? t : "";
  XtFree(t);
  return s;
}

bool okay(XtPointer client) { return reinterpret_cast<long>(client) == 1; }

}  // namespace

void gen_prompt_show_node() {
  const char *labels[1] = {"Node ID?"};
  // The temporary string from instruction() lives until the whole call has returned, so its
  // c_str() stays valid while the prompt is built.
  Query_shownode_dialog = build_prompt("QueryShowNodeDialog", instruction("Node ID").c_str(), labels, 1,
                                       &Query_shownode_text, query_shownodeCB);
}

void gen_prompt_show_element() {
  const char *labels[1] = {"Element ID?"};
  Query_showelem_dialog = build_prompt("QueryShowElemDialog", instruction("Element ID").c_str(), labels,
                                       1, &Query_showelem_text, query_showelemCB);
}

void gen_prompt_show_ijk() {
  const char *labels[3] = {"I", "J", "K"};
  // Passes the array itself, filled in label order: element 0 is I, 1 is J and 2 is K, the order
  // query_showijkCB reads them in.
  Query_showijk_dialog = build_prompt("QueryShowIJKDialog", instruction("IJK values").c_str(), labels, 3,
                                      Query_showijk_text, query_showijkCB);
}

// Whether every field of a prompt that holds text holds a whole number:
// one that does not is refused naming it, and the prompt stays up for it
// to be put right.  An empty field is left to the query, which asks for it.
static bool fields_whole(const Widget *fields, int count) {
  // Stops at the first bad field, so the user gets one complaint at a time.
  for (int k = 0; k < count; k++)
    if (!number_field_check(fields[k], whole_range(), true)) return false;
  return true;
}

void query_shownodeCB(Widget, XtPointer client, XtPointer) {
  if (okay(client)) {
    // Returning here skips the unmanage below, which is what keeps the prompt up after a refusal.
    // Cancel goes past both the check and the query.
    if (!fields_whole(&Query_shownode_text, 1)) return;
    query_shownode(0, field_text(Query_shownode_text).c_str());
  }
  if (Query_shownode_dialog) XtUnmanageChild(Query_shownode_dialog);
}

void query_showelemCB(Widget, XtPointer client, XtPointer) {
  if (okay(client)) {
    if (!fields_whole(&Query_showelem_text, 1)) return;
    query_showelem(0, field_text(Query_showelem_text).c_str());
  }
  if (Query_showelem_dialog) XtUnmanageChild(Query_showelem_dialog);
}

void query_showijkCB(Widget, XtPointer client, XtPointer) {
  if (okay(client)) {
    if (!fields_whole(Query_showijk_text, 3)) return;
    // The strings are kept in t because the array below holds pointers into them; they must
    // outlive the query call.
    const std::string t[3] = {field_text(Query_showijk_text[0]), field_text(Query_showijk_text[1]),
                              field_text(Query_showijk_text[2])};
    const char *const fields[3] = {t[0].c_str(), t[1].c_str(), t[2].c_str()};
    query_showijk(0, fields);
  }
  if (Query_showijk_dialog) XtUnmanageChild(Query_showijk_dialog);
}
