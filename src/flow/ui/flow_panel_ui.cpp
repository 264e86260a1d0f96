// Widget pieces of the arrow and tensor panels (see flow_panel_ui.h).
#include "flow/ui/flow_panel_ui.h"

#include <Xm/Form.h>
#include <Xm/List.h>
#include <Xm/RowColumn.h>

#include "flow/flow_panel.h"
#include "ui/general_windep.h"
#include "ui/message_window.h"
#include "ui/widget_helpers.h"
#include "variables/ui/variables_windep.h"
#include "variables/var_table.h"
#include "variables/variables_dlog.h"

namespace {

// A selection in a panel's variable list forgets the recorded variable selection.
void varlist_selectCB(Widget, XtPointer, XtPointer) { var_rec_selvarnames(0, nullptr, -1); }

}  // namespace

Widget flow_panel_varlist(Widget col, const char *label_name, const char *label,
                          const char *list_name, const Flow_panel_kind &k) {
  XtarvCreateLabel(col, label_name, label);
  Widget_args a;
  a.set(XmNvisibleItemCount, 6).set(XmNselectionPolicy, XmEXTENDED_SELECT);
  a.set(XmNlistSizePolicy, XmCONSTANT);
  Widget list = XmCreateScrolledList(col, const_cast<char *>(list_name), a.list(), a.count());
  XtAddCallback(list, XmNextendedSelectionCallback, varlist_selectCB, nullptr);
  XtManageChild(list);
  Main_var_lists[k.feature] = list;
  Main_var_liststype[k.feature] = k.list_kind;
  return list;
}

Widget flow_panel_dialog(Widget parent, const char *name, const char *title, XtCallbackProc close,
                         Widget *dialog) {
  XmString t = qvn_xmstring(title);
  Widget_args a;
  a.set(XmNdialogTitle, t).set(XmNautoUnmanage, False).set(XmNdeleteResponse, XmDO_NOTHING);
  *dialog = XmCreateFormDialog(parent, const_cast<char *>(name), a.list(), a.count());
  XmStringFree(t);
  add_wm_close_callback(*dialog, close);
  return XtVaCreateManagedWidget("FlowPanelDialogColumn", xmRowColumnWidgetClass, *dialog,
                                 XmNorientation, XmVERTICAL, nullptr);
}
