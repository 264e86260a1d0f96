// Feature panel pieces (see panel_layout.h).
#include "ui/panel_layout.h"

#include <Xm/Form.h>
#include <Xm/PushB.h>

#include "ui/general_windep.h"

void panel_below(Widget w, Widget above) {
  XtVaSetValues(w, XmNtopAttachment, above ? XmATTACH_WIDGET : XmATTACH_FORM, XmNtopWidget, above,
                XmNtopOffset, 5, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 5, nullptr);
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
