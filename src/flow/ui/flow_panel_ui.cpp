// Widget pieces of the arrow and tensor panels (see flow_panel_ui.h).
#include "flow/ui/flow_panel_ui.h"

#include <Xm/Form.h>
#include <Xm/List.h>
#include <Xm/RowColumn.h>

#include "derived/ui/quick_panel_widgets.h"
#include "flow/flow_panel.h"
#include "ui/general_windep.h"
#include "ui/message_window.h"
#include "ui/widget_helpers.h"
#include "variables/ui/variables_windep.h"
#include "variables/var_table.h"
#include "variables/variables_dlog.h"

// Creates Motif pieces for quick panels: a variable list configured by the panel kind, and a
// hidden form dialog whose row column takes the caller's controls.
Widget flow_panel_varlist(Widget col, const char *label_name, const char *label,
                          const char *list_name, const Flow_panel_kind &k) {
  return quick_var_list_named(col, label_name, label, list_name, k.feature, k.list_kind);
}

Widget flow_panel_dialog(Widget parent, const char *name, const char *title, XtCallbackProc close,
                         Widget *dialog) {
  XmString t = qvn_xmstring(title);
  Widget_args a;
  // With autoUnmanage left on, Motif would hide the form on any button press inside it;
  // XmDO_NOTHING leaves the window manager's close to the callback added below.
  a.set(XmNdialogTitle, t).set(XmNautoUnmanage, False).set(XmNdeleteResponse, XmDO_NOTHING);
  *dialog = XmCreateFormDialog(parent, const_cast<char *>(name), a.list(), a.count());
  // The dialog keeps its own copy of the title, so this one is released here.
  XmStringFree(t);
  add_wm_close_callback(*dialog, close);
  return XtVaCreateManagedWidget("FlowPanelDialogColumn", xmRowColumnWidgetClass, *dialog,
                                 XmNorientation, XmVERTICAL, nullptr);
}
