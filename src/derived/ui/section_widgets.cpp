// Small builders of the derived features' editor sections (see section_widgets.h).
#include "derived/ui/section_widgets.h"

#include <Xm/Frame.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>

#include "ui/interf_init.h"

Widget section_label(Widget parent, const char *name, const char *text) {
  XmString s = XmStringCreateLocalized(const_cast<char *>(text));
  Widget w = XtVaCreateManagedWidget(name, xmLabelWidgetClass, parent, XmNlabelString, s, nullptr);
  XmStringFree(s);
  return w;
}

Widget section_button(Widget parent, const char *name, const char *text, XtCallbackProc cb,
                      long client) {
  XmString s = XmStringCreateLocalized(const_cast<char *>(text));
  Widget w = XtVaCreateManagedWidget(name, xmPushButtonWidgetClass, parent, XmNlabelString, s, nullptr);
  XmStringFree(s);
  XtAddCallback(w, XmNactivateCallback, cb, (XtPointer)client);
  return w;
}

Widget section_option_menu(Widget parent, const char *name, const char *title, Widget pulldown,
                           Widget history) {
  XmString s = XmStringCreateLocalized(const_cast<char *>(title));
  Arg args[3];
  int n = 0;
  XtSetArg(args[n], XmNsubMenuId, pulldown), n++;
  XtSetArg(args[n], XmNlabelString, s), n++;
  if (history) XtSetArg(args[n], XmNmenuHistory, history), n++;
  Widget menu = XmCreateOptionMenu(parent, const_cast<char *>(name), args, (Cardinal)n);
  XmStringFree(s);
  XtManageChild(menu);
  return menu;
}

Widget section_mark_frame(Widget parent, const char *name) {
  return XtVaCreateManagedWidget(name, xmFrameWidgetClass, parent, XmNshadowThickness, 0,
                                 XmNtopShadowColor, Green.pixel, XmNbottomShadowColor,
                                 Green.pixel, XmNbackground, Green.pixel, nullptr);
}
