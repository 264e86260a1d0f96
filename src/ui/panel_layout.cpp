// Feature panel pieces (see panel_layout.h).
#include "ui/panel_layout.h"

#include <algorithm>

#include <Xm/Form.h>
#include <Xm/PushB.h>

#include "ui/general_windep.h"

// Arranges a panel's children through Motif form constraints and makes its push buttons. A column
// is stacked by passing each child the one above it, null for the first; panel_widest then picks
// the child that a second column can be attached beside.
void panel_below(Widget w, Widget above) {
  XtVaSetValues(w, XmNtopAttachment, above ? XmATTACH_WIDGET : XmATTACH_FORM, XmNtopWidget, above,
                XmNtopOffset, 5, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 5, nullptr);
}

void panel_beside(Widget w, Widget above, Widget beside) {
  XtVaSetValues(w, XmNtopAttachment, above ? XmATTACH_WIDGET : XmATTACH_FORM, XmNtopWidget, above,
                XmNtopOffset, 5, XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, beside,
                XmNleftOffset, 10, nullptr);
}

Widget panel_widest(std::initializer_list<Widget> column) {
  Widget widest = nullptr;
  Dimension most = 0;
  for (Widget w : column) {
    XtWidgetGeometry pref{};
    XtQueryGeometry(w, nullptr, &pref);
    Dimension width = 0;
    XtVaGetValues(w, XmNwidth, &width, nullptr);
    // The larger of current and preferred width counts; CWWidth tells whether the query filled the
    // preferred one in.
    if (pref.request_mode & CWWidth) width = std::max(width, pref.width);
    // A tie keeps the earlier widget, and an empty column gives null.
    if (!widest || width > most) widest = w, most = width;
  }
  return widest;
}

Widget panel_button(Widget parent, const char *name, const char *text, XtCallbackProc cb,
                    XtPointer client) {
  XmString s = qvn_xmstring(text);
  Widget b = XtVaCreateManagedWidget(name, xmPushButtonWidgetClass, parent, XmNlabelString, s,
                                     nullptr);
  XmStringFree(s);
  XtAddCallback(b, XmNactivateCallback, cb, client);
  return b;
}
