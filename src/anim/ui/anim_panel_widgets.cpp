// Widget pieces of the animation panels (see anim_panel_widgets.h).
#include "anim/ui/anim_panel_widgets.h"

#include <Xm/RowColumn.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include "client/interf_settings.h"
#include "derived/ui/section_widgets.h"
#include "ui/menus.h"
#include "ui/textc_windep.h"
#include "ui/general_windep.h"

namespace animui {

namespace {
// Builds the Motif rows, labels, fields, buttons and toggles of the animation panels, and moves
// text and state in and out of them. Labels, fields, buttons and toggles go through fonted, which
// applies Menufont only when Fixedfont is also set; rows and option menus do not. The setters
// ignore a null widget, so a refresher may run before its dialog is built, but text_of needs a
// real field.
bool menu_font() { return Fixedfont && Menufont; }
Widget fonted(Widget w) {
  if (menu_font()) XtVaSetValues(w, XmNfontList, Menufont, nullptr);
  return w;
}
}  // namespace

void set_text(Widget w, const std::string &text) {
  if (w) XmTextFieldSetString(w, const_cast<char *>(text.c_str()));
}
void set_label(Widget w, const std::string &text) {
  if (!w) return;
  XmString s = qvn_xmstring(text.c_str());
  // The widget keeps its own copy of the compound string, so s is freed right after.
  XtVaSetValues(w, XmNlabelString, s, nullptr);
  XmStringFree(s);
}
std::string text_of(Widget w) {
  char *t = XmTextFieldGetString(w);
  std::string s = t ? t : "";
  // The caller owns the string Motif returns, and XtFree accepts null. Only leading blanks go: "
  // run 1 " gives "run 1 ", and a field of blanks gives "".
  XtFree(t);
  size_t b = s.find_first_not_of(" \t");
  return b == std::string::npos ? "" : s.substr(b);
}
Widget row(Widget parent, const char *name) {
  return XtVaCreateManagedWidget(name, xmRowColumnWidgetClass, parent, XmNorientation,
                                 XmHORIZONTAL, XmNmarginWidth, 0, XmNmarginHeight, 0, nullptr);
}
Widget label(Widget parent, const char *name, const char *text) {
  return fonted(section_label(parent, name, text));
}
Widget text(Widget parent, const char *name, int columns, XtCallbackProc cb, long client) {
  return fonted(section_text(parent, name, columns, cb, client));
}
Widget option_menu(Widget parent, const char *name, const char *title, Menu_item_rec *rows,
                   int n) {
  Widget m = XtarvCreateOptionMenu(parent, name, title, nullptr, 0, rows, n, 0);
  XtVaSetValues(m, XmNentryVerticalAlignment, XmALIGNMENT_CENTER, nullptr);
  XtManageChild(m);
  return m;
}
Widget button(Widget parent, const char *name, const char *text, XtCallbackProc cb, long client) {
  return fonted(section_button(parent, name, text, cb, client));
}
Widget toggle(Widget parent, const char *name, const char *text, XtCallbackProc cb, long client) {
  XmString s = qvn_xmstring(text);
  Widget w = XtVaCreateManagedWidget(name, xmToggleButtonWidgetClass, parent, XmNlabelString, s,
                                     nullptr);
  XmStringFree(s);
  if (cb) XtAddCallback(w, XmNvalueChangedCallback, cb, (XtPointer)client);
  return fonted(w);
}
void set_toggle(Widget w, bool on) {
  // The last False suppresses the value-changed callback, so a refresh is not taken for a user's
  // change.
  if (w) XmToggleButtonSetState(w, on ? True : False, False);
}
bool toggle_on(Widget w) { return w && XmToggleButtonGetState(w); }
void sensitive(Widget w, bool on) {
  if (w) XtSetSensitive(w, on ? True : False);
}

}  // namespace animui
