// The subset section of the part detail editor (see subset_section.h).
#include "derived/ui/subset_section.h"

#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>

#include <cstdlib>
#include <string>

#include "derived/subset_cmds.h"
#include "derived/ui/clip_section.h"
#include "derived/ui/contour_section.h"
#include "derived/ui/devsrf_section.h"
#include "derived/ui/elevsrf_section.h"
#include "derived/ui/iso_section.h"
#include "derived/ui/profile_section.h"
#include "derived/ui/section_widgets.h"
#include "derived/ui/subset_panel.h"
#include "parts/part_apply.h"
#include "parts/ui/part_detedit_windep.h"
#include "ui/number_field.h"
#include "ui/widget_helpers.h"

// Builds the editor section for the working subset part and carries edits between its widgets and
// the subset_ commands. Most callbacks first copy the range text into Subset_section.ranges with
// take_ranges and then call a command, since the command may switch to another parent or another
// kind. In the other direction, derived_ui_install stores functions in Subset_section_calls that
// refresh the list, show the ranges and set or clear the change mark. Showing separates text
// written by show_ranges from text typed by the user.
Widget Subset_from_list = nullptr;
Widget Subset_which_optmen = nullptr;
Widget Subset_which_text = nullptr;

namespace {

// A plain flag is enough because XmTextSetString runs the value-changed callback before it
// returns.
int Showing = 0;  // 1 while the logic puts text into the range field

// The range text as the user left it, for the logic.
void take_ranges() {
  if (!Subset_which_text) return;
  // The allocated copy goes into Subset_section.ranges and is then freed; a null result counts as
  // empty text.
  char *t = XmTextGetString(Subset_which_text);
  Subset_section.ranges = t ? t : "";
  XtFree(t);
}

// The head of the parent list is read anew at each call, so a list rebuilt by the logic is picked
// up.
void list_refresh() { intrsubset_refresh_frompartlist(Subset_from_list, Part_wrking_subset_linfo); }

void show_ranges() {
  if (!Subset_which_text) return;
  // Without the flag, rangesCB would take this text for an edit and prepare the creation
  // description while the logic is still updating the section.
  Showing = 1;
  XmTextSetString(Subset_which_text, const_cast<char *>(Subset_section.ranges.c_str()));
  Showing = 0;
  // Positions count from 1, and a current below 1 means that no parent is chosen, so the selection
  // is left alone. False keeps selectCB from running.
  if (Subset_from_list && Subset_section.current >= 1)
    XmListSelectPos(Subset_from_list, Subset_section.current, False);
}

void mark_changed() {
  // The second argument sets the mark here and clears it in clear_marks; the third is the text
  // field style. Immediate mode is not looked at here, so that decision lies with the caller.
  if (Subset_which_text) XtarvIndicateChange(Subset_which_text, 1, 1);
}

void clear_marks() {
  if (Subset_which_text) XtarvIndicateChange(Subset_which_text, 0, 1);
}

void selectCB(Widget, XtPointer, XtPointer call) {
  auto *cb = static_cast<XmListCallbackStruct *>(call);
  // The text still belongs to the parent chosen before, so it must be taken over before the
  // selection moves to another one.
  take_ranges();
  subset_frompart_select(cb->item_position, 1);
}

void addCB(Widget w, XtPointer, XtPointer) {
  double v = -1.0;
  // A negative result means that no usable number was read, and the list and ranges are left as
  // they were.
  if (number_field_read(w, nullptr, whole_range(), &v, true) < 0) return;
  const int n = (int)v;
  take_ranges();
  // The edited ranges are written to the current parent's entry before a new parent is added, or
  // they could be lost. With no current parent there is no entry to write to.
  if (Subset_section.current >= 1) subset_update_nodeelem_inlinklist(Subset_section.show);
  subset_add_frompart(n);
}

void deleteCB(Widget, XtPointer, XtPointer) {
  take_ranges();
  subset_delete_frompart();
}

void whichCB(Widget, XtPointer client, XtPointer) {
  // The field still shows ranges of the old kind, so they are taken over before the switch to
  // nodes or elements.
  take_ranges();
  subset_showwhich_chng((int)(long)client);
}

// The description follows every change of the range text, so that Create
// and Apply of the editor send what the field shows.
void rangesCB(Widget, XtPointer, XtPointer) {
  if (Showing) return;
  take_ranges();
  subset_prepare_createdesc(0);
}

void focusCB(Widget w, XtPointer, XtPointer) {
  // Entering the range field already counts as a change: the flag is set before anything is typed,
  // in immediate mode too. Just the visible mark depends on the mode.
  Part_wrkingchng_flags[46] = 1;
  if (!Part_apply_windep.editor_immediate || !Part_apply_windep.editor_immediate())
    XtarvIndicateChange(w, 1, 1);
}

}  // namespace

Widget subset_gen_createsect(Widget parent) {
  // A vertical row column stacks its children in creation order, so moving the calls below moves
  // the widgets on screen.
  Widget form = XtVaCreateWidget("SubsDetEdMainForm", xmRowColumnWidgetClass, parent,
                                 XmNorientation, XmVERTICAL, nullptr);
  section_label(form, "SubsDetEdFromLabel", "From Part");
  Arg args[2];
  XtSetArg(args[0], XmNvisibleItemCount, 4);
  // Motif calls the callback that belongs to the selection policy, so this policy and
  // XmNbrowseSelectionCallback must be changed together.
  XtSetArg(args[1], XmNselectionPolicy, XmBROWSE_SELECT);
  Subset_from_list = XmCreateScrolledList(form, const_cast<char *>("SubsDetEdFromList"), args, 2);
  XtAddCallback(Subset_from_list, XmNbrowseSelectionCallback, selectCB, nullptr);
  XtManageChild(Subset_from_list);
  Widget add_row = XtVaCreateManagedWidget("PartIntrSubsAddRowColumn", xmRowColumnWidgetClass,
                                           form, XmNorientation, XmHORIZONTAL, nullptr);
  section_label(add_row, "PartIntrSubsAddTextLabel", "Add");
  Widget add = XtVaCreateManagedWidget("PartIntrSubsAddText", xmTextFieldWidgetClass, add_row,
                                       XmNcolumns, 6, nullptr);
  XtAddCallback(add, XmNactivateCallback, addCB, nullptr);
  section_button(form, "SubsDetEdDelete", "Delete", deleteCB, 0);
  // The Show menu: "Elements" (1), "Nodes" (2).
  Widget pulldown = XmCreatePulldownMenu(form, const_cast<char *>("SubsDetEdWhichPulldown"), nullptr, 0);
  // Remembers the "Nodes" button for the menu's start entry, which has to match the kind put into
  // Subset_section.show at the end.
  Widget nodes_entry = nullptr;
  for (int kind : {SUBSET_SHOW_ELEMENTS, SUBSET_SHOW_NODES}) {
    XmString s = XmStringCreateLocalized(
        const_cast<char *>(kind == SUBSET_SHOW_ELEMENTS ? "Elements" : "Nodes"));
    Widget b = XtVaCreateManagedWidget(kind == SUBSET_SHOW_ELEMENTS ? "Elements" : "Nodes",
                                       xmPushButtonWidgetClass, pulldown, XmNlabelString, s, nullptr);
    XmStringFree(s);
    XtAddCallback(b, XmNactivateCallback, whichCB, (XtPointer)(long)kind);
    if (kind == SUBSET_SHOW_NODES) nodes_entry = b;
  }
  Subset_which_optmen = section_option_menu(form, "SubsDetEdWhich", "Show", pulldown, nodes_entry);
  section_label(form, "SubsDetExLabel", "(Ex. 1,3,8,9,100-250)");
  Arg targs[3];
  XtSetArg(targs[0], XmNeditMode, XmMULTI_LINE_EDIT);
  XtSetArg(targs[1], XmNrows, 4);
  XtSetArg(targs[2], XmNcolumns, 30);
  Subset_which_text = XmCreateScrolledText(form, const_cast<char *>("SubsDetEdWhichText"), targs, 3);
  // This callback also runs for text set by the program; rangesCB tells the two cases apart by
  // Showing.
  XtAddCallback(Subset_which_text, XmNvalueChangedCallback, rangesCB, nullptr);
  XtAddCallback(Subset_which_text, XmNfocusCallback, focusCB, nullptr);
  XtManageChild(Subset_which_text);
  Subset_section.show = SUBSET_SHOW_NODES;
  // The rows must be in the list before show_ranges selects the current one.
  list_refresh();
  show_ranges();
  return form;
}

// This just stores function pointers and creates no widget. The four calls of this section test
// their widgets for null, directly or in fill_rows, so they can run before the section is built.
void derived_ui_install() {
  Part_create_sect_builder[3] = contour_gen_createsect;  // feature row of contours
  Part_create_sect_builder[4] = iso_gen_createsect;      // feature row of iso parts
  Part_create_sect_builder[6] = clip_gen_createsect;     // feature row of clip parts
  Part_create_sect_builder[8] = elevsrf_gen_createsect;  // of elevated surfaces
  Part_create_sect_builder[9] = subset_gen_createsect;   // feature row of subset parts
  Part_create_sect_builder[10] = profile_gen_createsect; // of profiles
  Part_create_sect_builder[11] = devsrf_gen_createsect;  // and of developed surfaces
  Subset_section_calls.list_refresh = list_refresh;
  Subset_section_calls.show_ranges = show_ranges;
  Subset_section_calls.mark_changed = mark_changed;
  Subset_section_calls.clear_marks = clear_marks;
}
