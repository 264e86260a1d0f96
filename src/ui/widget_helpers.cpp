// Widget makers.  Owns Sectinfo_tbl (the window-position module may change
// its open flags at start) and CreateInputField_lbl; otherwise stateless.
#include "ui/widget_helpers.h"

#include <X11/Shell.h>

#include <Xm/ArrowBG.h>
#include <Xm/CascadeBG.h>
#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/Label.h>
#include <Xm/LabelG.h>
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/PushBG.h>
#include <Xm/RowColumn.h>
#include <Xm/ScrolledW.h>
#include <Xm/SeparatoG.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <Xm/ToggleBG.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ui/general_windep.h"
#include "ui/mainwin_state.h"
#include "ui/textc_windep.h"

// A depth-1 row belongs to the nearest depth-0 row above it: "Time Step" (depth 1) lies inside
// "Creation Attributes", both in dialog row 11. Moving or inserting rows can therefore change a
// section's parent. The array has one entry more than SECTINFO_ROWS for the end row, whose dialog
// is -1. The expander is not listed, so it starts as null.
Sectinfo_rec Sectinfo_tbl[SECTINFO_ROWS + 1] = {
    {"Creation Attributes", 1, 0, 11},
    {"Time Step", 0, 1, 11},
    {"General Attributes", 0, 0, 11},
    {"Node, Element", 0, 0, 11},
    {"Displacement Attributes", 0, 0, 11},
    {"Cases", 0, 0, 13},
    {"Plot3d Iblank Create", 0, 0, 10},
    {"Generic Iblank Create", 0, 0, 5},
    {"Estet Iblank Create", 0, 0, 8},
    {"", 0, 0, -1},
};

// Overwritten by each XtarvCreateInputField call, so a caller that needs the label later must copy
// the pointer before making the next field. XtarvCreateInput and XtarvCreateInputForm leave it
// alone and hand out their label through label_out.
Widget CreateInputField_lbl = nullptr;

// ---- widget arguments -----------------------------------------------------------

Widget_args &Widget_args::attach(const char *side_attachment, unsigned char kind,
                                 const char *side_widget, Widget w, const char *side_offset,
                                 int offset) {
  set(side_attachment, kind);
  // A null w drops only the widget resource; the attachment kind above is set in either case.
  if (side_widget && w) set(side_widget, w);
  if (side_offset) set(side_offset, offset);
  return *this;
}

// Adds nothing unless Fixedfont is set and Menufont exists, so the widget then keeps the font the
// toolkit gives it.
Widget_args &Widget_args::font(const char *resource) {
  if (Fixedfont && Menufont) set(resource, Menufont);
  return *this;
}

// A null a counts as an empty prefix; b must not be null.
static std::string join(const char *a, const char *b) { return std::string(a ? a : "") + b; }

// The kind selects the widget class, the name suffix and the callback list in one switch; the
// arguments are then built on a copy of the caller's list. The widget is created unmanaged, given
// its callback and managed last, so it has its callback before it can be shown.
Widget XtarvCreateButton(Widget parent, const char *prefix, const char *label, int kind,
                         char mnemonic, XtCallbackProc cb, XtPointer client, ArgList args,
                         Cardinal nargs) {
  WidgetClass cls;
  const char *suffix;
  // The default list; the push button gadget and the toggles replace it in their cases.
  const char *list = XmNactivateCallback;
  unsigned char arrow = 0;
  switch (kind) {
    case XtarvPUSHBUTTON:
    case XtarvPUSHBUTTONW: cls = xmPushButtonWidgetClass; suffix = "PushBG"; break;
    // The arm list is called as the mouse button goes down on the gadget, while activate waits for
    // the release, so this kind reacts earlier than the push button widgets.
    case XtarvPUSHBUTTONG: cls = xmPushButtonGadgetClass; suffix = "PushBG"; list = XmNarmCallback; break;
    // Both kinds are the same gadget class here; the radio look of XtarvONEOFMANY comes only from
    // the indicator type set further down.
    case XtarvTOGGLEBUTTON:
    case XtarvONEOFMANY: cls = xmToggleButtonGadgetClass; suffix = "ToggleBG"; list = XmNvalueChangedCallback; break;
    case XtarvTOGGLEBUTTONW: cls = xmToggleButtonWidgetClass; suffix = "ToggleBG"; list = XmNvalueChangedCallback; break;
    case XtarvCASCADE: cls = xmCascadeButtonGadgetClass; suffix = "CascadeBG"; break;
    case XtarvUPARROW: cls = xmArrowButtonGadgetClass; suffix = "UpArrowBG"; arrow = XmARROW_UP; break;
    case XtarvDOWNARROW: cls = xmArrowButtonGadgetClass; suffix = "DownArrowBG"; arrow = XmARROW_DOWN; break;
    case XtarvLEFTARROW: cls = xmArrowButtonGadgetClass; suffix = "LeftArrowBG"; arrow = XmARROW_LEFT; break;
    case XtarvRIGHTARROW: cls = xmArrowButtonGadgetClass; suffix = "RightArrowBG"; arrow = XmARROW_RIGHT; break;
    // XtarvSEPARATOR and unknown kinds return before anything is allocated or created, so the
    // caller gets null and no child is added to parent.
    default: return nullptr;  // separators have their own maker
  }
  Widget_args a(args, nargs);
  // The string has to live until the widget is created; the label keeps its own copy, so it is
  // freed right after that. Arrow gadgets have no label, and Xt ignores a resource the class does
  // not know.
  XmString s = qvn_xmstring(label);
  a.set(XmNlabelString, s);
  a.font();
  // A blank means no mnemonic. The step through unsigned char stops sign extension: a char holding
  // 0xE9 becomes KeySym 0xE9 and not a huge value where char is signed.
  if (mnemonic != ' ') a.set(XmNmnemonic, (XtArgVal)(KeySym)(unsigned char)mnemonic);
  if (kind == XtarvONEOFMANY) a.set(XmNindicatorType, XmONE_OF_MANY);
  if (kind == XtarvTOGGLEBUTTON || kind == XtarvONEOFMANY || kind == XtarvTOGGLEBUTTONW)
    a.set(XmNvisibleWhenOff, True);
  // Relies on the four arrow kinds being consecutive, 5 to 8. The arrow is a square that follows
  // the menu font: a Menu_font_size of 12 gives 17 by 17 pixels.
  if (kind >= XtarvUPARROW && kind <= XtarvRIGHTARROW) {
    a.set(XmNarrowDirection, arrow);
    a.set(XmNwidth, Menu_font_size + 5);
    a.set(XmNheight, Menu_font_size + 5);
  }
  Widget w = XtCreateWidget(join(prefix, suffix).c_str(), cls, parent, a.list(), a.count());
  XmStringFree(s);
  if (cb) XtAddCallback(w, list, cb, client);
  XtManageChild(w);
  return w;
}

Widget XtarvCreateSeparatorGadget(Widget parent, const char *prefix, ArgList args,
                                  Cardinal nargs, XtCallbackProc helpcb, XtPointer client) {
  Widget_args a(args, nargs);
  a.set(XmNseparatorType, XmSHADOW_ETCHED_OUT);
  a.set(XmNshadowThickness, 5);
  Widget w = XtCreateWidget(join(prefix, "SeparatoG").c_str(), xmSeparatorGadgetClass, parent,
                            a.list(), a.count());
  // The callback goes on the help list, so it answers a help request on the separator and not a
  // click. With a null helpcb, client is unused.
  if (helpcb) XtAddCallback(w, XmNhelpCallback, helpcb, client);
  XtManageChild(w);
  return w;
}

// ---- input rows ---------------------------------------------------------------

// The field of an input row: caller's layout first, then columns, length,
// margin, the menu font and a cursor shown only while focused.
static Widget make_text_field(Widget parent, const std::string &name, Widget_args &a,
                              int columns, int maxlen) {
  // The argument list is taken by reference and extended, so after this call the caller's list
  // also holds these entries.
  a.set(XmNcolumns, columns);
  a.set(XmNmaxLength, maxlen);
  a.set(XmNmarginHeight, 2);
  a.font();
  // The focus callbacks act only when focus changes, so the field has to start with its cursor
  // hidden.
  a.set(XmNcursorPositionVisible, False);
  Widget f = XtCreateManagedWidget(name.c_str(), xmTextFieldWidgetClass, parent, a.list(),
                                   a.count());
  // On a display prepared by text_cursor_with_focus the create hook has already added the same
  // pair. Running them twice is harmless, as each sets a fixed value and does not toggle it.
  XtAddCallback(f, XmNfocusCallback, XtarvTextFocus, nullptr);
  XtAddCallback(f, XmNlosingFocusCallback, XtarvTextUnfocus, nullptr);
  return f;
}

// Places a field beside (below clear) or under (below set) its label.
static void attach_field(Widget_args &a, Widget label, int below, int offset_main,
                         int offset_cross) {
  // offset_main is the gap between label and field; offset_cross shifts the field along the edge
  // they share. With below set, main 3 and cross 0 put the field 3 pixels under the label's
  // bottom, with their left edges in line.
  if (below) {
    a.attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, label, XmNtopOffset, offset_main);
    a.attach(XmNleftAttachment, XmATTACH_OPPOSITE_WIDGET, XmNleftWidget, label, XmNleftOffset,
             offset_cross);
  } else {
    // The opposite-widget attachment lines the field's top up with the label's top; a plain widget
    // attachment would put it under the label's bottom.
    a.attach(XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, label, XmNleftOffset, offset_main);
    a.attach(XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, label, XmNtopOffset,
             offset_cross);
  }
}

static Widget make_label_gadget(Widget parent, const std::string &name, const char *text,
                                Widget_args &a) {
  XmString s = qvn_xmstring(text);
  a.set(XmNlabelString, s);
  a.font();
  Widget l = XtCreateManagedWidget(name.c_str(), xmLabelGadgetClass, parent, a.list(), a.count());
  XmStringFree(s);
  return l;
}

// Makes the label first, placed against topw and leftw or against the form where these are null,
// then hangs the field on the label. Only the label knows the neighbours, so moving it moves the
// field too. parent must be a form for the attachments to work.
Widget XtarvCreateInputField(Widget parent, const char *prefix, const char *name,
                             const char *label, int columns, int maxlen, Widget topw,
                             int topoff, Widget leftw, int leftoff, int ftopoff, int fleftoff,
                             int below, int align) {
  // Prefix "a" and name "b" give the widgets "abLabel" and "abTextF".
  std::string base = join(prefix, name ? name : "");
  Widget_args la;
  if (topw) {
    la.set(XmNtopAttachment, XmATTACH_WIDGET);
    la.set(XmNtopWidget, topw);
  } else {
    la.set(XmNtopAttachment, XmATTACH_FORM);
  }
  la.set(XmNtopOffset, topoff);
  if (leftw) {
    // With align set, the label's left edge lines up with the left edge of leftw, as for rows
    // stacked in a column; otherwise the label starts at the right edge of leftw.
    la.set(XmNleftAttachment, align ? XmATTACH_OPPOSITE_WIDGET : XmATTACH_WIDGET);
    la.set(XmNleftWidget, leftw);
  } else {
    la.set(XmNleftAttachment, XmATTACH_FORM);
  }
  la.set(XmNleftOffset, leftoff);
  CreateInputField_lbl = make_label_gadget(parent, base + "Label", label, la);
  // ftopoff is always vertical and fleftoff horizontal, while attach_field wants the gap first, so
  // the two swap places with below. For ftopoff 0 and fleftoff 5, a field beside its label gets
  // gap 5 and shift 0.
  Widget_args fa;
  if (below)
    attach_field(fa, CreateInputField_lbl, 1, ftopoff, fleftoff);
  else
    attach_field(fa, CreateInputField_lbl, 0, fleftoff, ftopoff);
  return make_text_field(parent, base + "TextF", fa, columns, maxlen);
}

// Label "%sLabelG" and field "%sTextF" of XtarvCreateInput(Form).
static void make_input_pair(Widget parent, const char *name, const char *label, int columns,
                            int maxlen, int offset, Widget *label_out, Widget *field_out,
                            int editable, int below, Widget_args &la) {
  // The label comes first because the field's attachments refer to it; la carries the position
  // chosen by the calling maker.
  Widget l = make_label_gadget(parent, join(name, "LabelG"), label, la);
  Widget_args fa;
  attach_field(fa, l, below, offset, 0);
  // A field that is not editable is also insensitive, so it is drawn dimmed and takes no keyboard
  // focus.
  fa.set(XmNsensitive, editable ? True : False);
  fa.set(XmNeditable, editable ? True : False);
  if (!editable) {
    fa.set(XmNhighlightThickness, 1);
    fa.set(XmNshadowThickness, 1);
  }
  Widget f = make_text_field(parent, join(name, "TextF"), fa, columns, maxlen);
  // Either output may be null when the caller does not need that widget.
  if (label_out) *label_out = l;
  if (field_out) *field_out = f;
}

// args place the label, and the field follows it. The result is just parent, so the new widgets
// are reached through label_out and field_out. The unnamed int is ignored.
Widget XtarvCreateInput(Widget parent, const char *name, const char *label, int columns,
                        int maxlen, int, int offset, Widget *label_out, Widget *field_out,
                        int editable, int below, ArgList args, Cardinal nargs) {
  Widget_args la(args, nargs);
  make_input_pair(parent, name, label, columns, maxlen, offset, label_out, field_out, editable,
                  below, la);
  return parent;
}

// Unlike in XtarvCreateInput, args go to the new form that wraps the pair, and the label sits at a
// fixed 1 pixel from that form's top and left. The form is returned, so the whole row can be
// placed or unmanaged as one.
Widget XtarvCreateInputForm(Widget parent, const char *name, const char *label, int columns,
                            int maxlen, int, int offset, Widget *label_out, Widget *field_out,
                            int editable, int below, ArgList args, Cardinal nargs) {
  Widget form = XtCreateManagedWidget(join(name, "Form").c_str(), xmFormWidgetClass, parent,
                                      args, nargs);
  Widget_args la;
  la.set(XmNtopAttachment, XmATTACH_FORM);
  la.set(XmNtopOffset, 1);
  la.set(XmNleftAttachment, XmATTACH_FORM);
  la.set(XmNleftOffset, 1);
  make_input_pair(form, name, label, columns, maxlen, offset, label_out, field_out, editable,
                  below, la);
  return form;
}

// ---- button rows ----------------------------------------------------------------

// One push button of a bottom row: named prefix+suffix, below topw (when
// given) by gap, above the form's bottom by gap; side is a left attachment to
// the form (left == null, leftoff), to a widget, or (right set) to the right.
static Widget row_button(Widget form, Widget topw, const char *prefix, const char *suffix,
                         const char *label, int gap, Widget left, int offset, int right,
                         XtCallbackProc cb, XtPointer client) {
  Widget_args a;
  // With topw given, the button is tied at top and bottom, so it fills the height between topw and
  // the form's edge less the two gaps. Without it only the bottom is fixed.
  if (topw) {
    a.set(XmNtopAttachment, XmATTACH_WIDGET);
    a.set(XmNtopWidget, topw);
    a.set(XmNtopOffset, gap);
  }
  a.set(XmNbottomAttachment, XmATTACH_FORM);
  a.set(XmNbottomOffset, gap);
  // right is tested first, so a left widget passed along with it has no effect.
  if (right) {
    a.set(XmNrightAttachment, XmATTACH_FORM);
    a.set(XmNrightOffset, offset);
  } else if (left) {
    a.set(XmNleftAttachment, XmATTACH_WIDGET);
    a.set(XmNleftWidget, left);
    a.set(XmNleftOffset, offset);
  } else {
    a.set(XmNleftAttachment, XmATTACH_FORM);
    a.set(XmNleftOffset, offset);
  }
  XmString s = qvn_xmstring(label);
  a.set(XmNlabelString, s);
  a.font();
  Widget b = XtCreateManagedWidget(join(prefix, suffix).c_str(), xmPushButtonWidgetClass, form,
                                   a.list(), a.count());
  XmStringFree(s);
  if (cb) XtAddCallback(b, XmNactivateCallback, cb, client);
  return b;
}

Widget XtarvCreateOkCancelHelpButtons(Widget form, Widget topw, const char *prefix,
                                      XtCallbackProc okcb, XtCallbackProc cancelcb,
                                      XtCallbackProc helpcb, XtPointer okdata,
                                      XtPointer canceldata, XtPointer helpdata) {
  // Ok has to exist before Cancel, whose left side is attached to it with a gap of 10. Help hangs
  // on the form's right edge, so widening the form opens space between Cancel and Help.
  Widget ok = row_button(form, topw, prefix, "Ok", "Okay", 5, nullptr, 5, 0, okcb, okdata);
  row_button(form, topw, prefix, "Cancel", "Cancel", 5, ok, 10, 0, cancelcb, canceldata);
  row_button(form, topw, prefix, "Help", "Help", 5, nullptr, 5, 1, helpcb, helpdata);
  return ok;
}

Widget XtarvCreateOkButtons(Widget form, Widget topw, const char *prefix, XtCallbackProc okcb,
                            XtCallbackProc cancelcb, XtCallbackProc helpcb) {
  return XtarvCreateOkCancelHelpButtons(form, topw, prefix, okcb, cancelcb, helpcb, nullptr,
                                        nullptr, nullptr);
}

Widget XtarvCreateDismissHelpButtons(Widget form, Widget topw, const char *prefix,
                                     XtCallbackProc dismisscb, XtCallbackProc helpcb,
                                     XtPointer dismissdata, XtPointer helpdata) {
  // This row uses a gap of 1 pixel above and below, against 5 in the Ok row; the side offsets are
  // the same.
  Widget d = row_button(form, topw, prefix, "Dismiss", "Dismiss", 1, nullptr, 5, 0, dismisscb,
                        dismissdata);
  row_button(form, topw, prefix, "Help", "Help", 1, nullptr, 5, 1, helpcb, helpdata);
  return d;
}

Widget XtarvCreateDismissButtons(Widget form, Widget topw, const char *prefix,
                                 XtCallbackProc dismisscb, XtCallbackProc helpcb) {
  return XtarvCreateDismissHelpButtons(form, topw, prefix, dismisscb, helpcb, nullptr, nullptr);
}

// ---- sections -------------------------------------------------------------------

Widget gen_holdform(Widget parent, const char *name, const char *title, int sideoff,
                    Widget *inner, ArgList args, Cardinal nargs) {
  // The caller's args apply to this outer form, which is also the result, so they place the whole
  // section. The section's contents belong in the form returned through inner.
  Widget hold = XtCreateManagedWidget(join(name, "holdForm").c_str(), xmFormWidgetClass, parent,
                                      args, nargs);
  // The name "Time" gives "TimeholdForm" for the outer form and "partsTimeLabel", "partsTimeFrame"
  // and "partsTimeForm" inside it.
  std::string mid = std::string("parts") + (name ? name : "");
  // The title label is made before the frame: Xt realizes the children of a
  // composite last to first, so the first child's window ends on top, and
  // the title must lie over the frame's upper edge.
  Widget_args la;
  XmString s = qvn_xmstring(title);
  la.set(XmNlabelString, s);
  // The pixel is read once at creation, so Section_color must be set up before the first section
  // is built.
  la.set(XmNforeground, Section_color.pixel);
  la.set(XmNtopAttachment, XmATTACH_FORM);
  la.set(XmNtopOffset, 2);
  la.set(XmNleftAttachment, XmATTACH_FORM);
  la.set(XmNleftOffset, sideoff);
  la.set(XmNrightAttachment, XmATTACH_FORM);
  la.set(XmNrightOffset, sideoff);
  la.font();
  XtCreateManagedWidget((mid + "Label").c_str(), xmLabelWidgetClass, hold, la.list(), la.count());
  XmStringFree(s);
  Widget frame = XtVaCreateManagedWidget(
      (mid + "Frame").c_str(), xmFrameWidgetClass, hold, XmNtopAttachment, XmATTACH_FORM,
      XmNtopOffset, 8, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 1, XmNrightAttachment,
      XmATTACH_FORM, XmNrightOffset, 1, XmNshadowThickness, 4, nullptr);
  // The frame manages a single work area, so this form is what takes the section's many children.
  Widget form = XtCreateManagedWidget((mid + "Form").c_str(), xmFormWidgetClass, frame, nullptr, 0);
  if (inner) *inner = form;
  return hold;
}

// The arrow itself stores the section's state: down is open, any other direction is closed. With
// keep zero the state flips first; with keep set the widgets are only brought in line with the
// arrow, as when a section starts open or closed.
void XtarvSectExpandRout(Widget arrow, int count, Widget *widgets, int keep) {
  unsigned char dir = XmARROW_RIGHT;
  XtVaGetValues(arrow, XmNarrowDirection, &dir, nullptr);
  if (!keep) {
    dir = dir == XmARROW_DOWN ? XmARROW_RIGHT : XmARROW_DOWN;
    XtVaSetValues(arrow, XmNarrowDirection, dir, nullptr);
  }
  // Tested after the flip, so the arrow still turns for a section that has no widgets to show.
  if (count <= 0 || !widgets) return;
  if (dir == XmARROW_DOWN)
    XtManageChildren(widgets, static_cast<Cardinal>(count));
  else
    XtUnmanageChildren(widgets, static_cast<Cardinal>(count));
}

// Asked with XmARROW_DOWN, this tells whether a section is open, since XtarvSectExpandRout keeps
// the state in the arrow.
int XtarvArrowButtonGetState(Widget arrow, int direction) {
  unsigned char dir = 0;
  XtVaGetValues(arrow, XmNarrowDirection, &dir, nullptr);
  return dir == direction ? 1 : 0;
}

// ---- small routines -----------------------------------------------------------

Widget XtarvCreateLabel(Widget parent, const char *name, const char *text) {
  XmString s = XmStringCreateLocalized(const_cast<char *>(text));
  Widget w = XtVaCreateManagedWidget(name, xmLabelWidgetClass, parent, XmNlabelString, s,
                                     nullptr);
  XmStringFree(s);
  return w;
}

void XtarvTextFocus(Widget w, XtPointer, XtPointer) {
  XtVaSetValues(w, XmNcursorPositionVisible, True, nullptr);
}

void XtarvTextUnfocus(Widget w, XtPointer, XtPointer) {
  XtVaSetValues(w, XmNcursorPositionVisible, False, nullptr);
}

void XtarvShowNumberStart(Widget w, XtPointer, XtPointer call) {
  const XmAnyCallbackStruct *cb = static_cast<XmAnyCallbackStruct *>(call);
  // Motif passes the X event behind a user's edit and a null event when the program sets the text,
  // which is how the two are told apart. Missing call data counts as the program.
  if (!XmIsTextField(w) || (cb && cb->event)) return;  // the user's own keys: left as typed
  // The text as shown, copied out: this looks at the field, it reads no
  // value from it.
  const XmTextPosition last = XmTextFieldGetLastPosition(w);
  char text[64] = "";
  // Up to 63 characters fit with the terminating null; an empty or longer text is left as it
  // stands. The copy status also catches multibyte text that needs more bytes than characters.
  if (last <= 0 || last >= (XmTextPosition)sizeof text ||
      XmTextFieldGetSubstring(w, 0, (int)last, (int)sizeof text, text) != XmCOPY_SUCCEEDED)
    return;
  // Worked case: "      42" has its digits at index 6, strtod stops at the end of the text, and
  // the view starts at position 6. "12 abc" is refused because something other than blanks follows
  // the number. Whatever strtod accepts counts, so "1e5" passes too.
  const char *digits = text + strspn(text, " ");
  char *end = nullptr;
  strtod(digits, &end);
  if (end == digits || end[strspn(end, " ")] != '\0') return;
  // Scrolled to the end first, then back to the first digit: the view then
  // starts at the digits when the text is wider than the field, and shows
  // the whole number, blanks cut off at its left, when the digits fit.
  const XmTextPosition first = (XmTextPosition)(digits - text);
  XmTextFieldSetInsertionPosition(w, last);
  XmTextFieldShowPosition(w, last);
  XmTextFieldSetInsertionPosition(w, first);
  XmTextFieldShowPosition(w, first);
}

// The display's create hook: runs after each widget is made, whoever made it,
// so that no field is left drawing a dim cursor while another has the focus,
// and no number a program writes into a field lies out of its sight.
static void text_cursor_createHook(Widget, XtPointer, XtPointer call) {
  Widget w = static_cast<XtCreateHookData>(call)->widget;
  // The hook sees widgets of every class on the display, so others must leave here before text
  // resources are touched.
  if (!XmIsTextField(w) && !XmIsText(w)) return;
  XtVaSetValues(w, XmNcursorPositionVisible, False, nullptr);
  XtAddCallback(w, XmNfocusCallback, XtarvTextFocus, nullptr);
  XtAddCallback(w, XmNlosingFocusCallback, XtarvTextUnfocus, nullptr);
  if (XmIsTextField(w)) XtAddCallback(w, XmNvalueChangedCallback, XtarvShowNumberStart, nullptr);
}

// The removal makes repeated calls harmless: the hook is registered once however often this runs.
// Widgets made before the first call are not affected, so call it before building windows.
void text_cursor_with_focus(Display *dpy) {
  if (!dpy) return;
  Widget hooks = XtHooksOfDisplay(dpy);
  XtRemoveCallback(hooks, XtNcreateHook, text_cursor_createHook, nullptr);
  XtAddCallback(hooks, XtNcreateHook, text_cursor_createHook, nullptr);
}

// Style 0 marks a change with a 1 pixel shadow, styles 1 to 3 with a green background, and other
// styles do nothing. Only the value 1 means changed; any other value restores the unmarked look.
void XtarvIndicateChange(Widget w, int changed, int style) {
  if (style == 0)
    XtVaSetValues(w, XmNshadowThickness, changed == 1 ? 1 : 0, nullptr);
  else if (style >= 1 && style <= 3)
    XtVaSetValues(w, XmNbackground, changed == 1 ? Green.pixel : Qvn_backgroundpix, nullptr);
}

void fit_built_tree(Widget root) {
  // Ends the recursion at labels, fields and gadgets, which have no children. Shells are passed
  // over along with their contents.
  if (!root || !XtIsComposite(root) || XtIsShell(root)) return;
  WidgetList kids = nullptr;
  Cardinal n = 0;
  XtVaGetValues(root, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
  // The list may change as children grow: walk a copy.
  const std::vector<Widget> children(kids, kids + n);
  // Children go first because a container's preferred size is worked out from the sizes its
  // children have by then.
  for (Widget k : children) fit_built_tree(k);
  // A scrolled window that scrolls its work area shows part of it, and
  // sizes its clip window itself.
  if (XtParent(root) && XmIsScrolledWindow(XtParent(root))) return;
  // Starts as a value that lets every other container through; only a scrolled window replaces it
  // with its real policy.
  unsigned char scrolling = XmAPPLICATION_DEFINED;
  if (XmIsScrolledWindow(root)) XtVaGetValues(root, XmNscrollingPolicy, &scrolling, nullptr);
  if (scrolling == XmAUTOMATIC) return;
  // For a dimension the widget has no wish about, Xt fills in the current size, so both fields of
  // pref can be used below.
  XtWidgetGeometry pref{};
  XtQueryGeometry(root, nullptr, &pref);
  // Sizes only grow, each dimension by itself: a container of 100 by 40 that asks for 80 by 60
  // becomes 100 by 60.
  Dimension width = 0, height = 0;
  XtVaGetValues(root, XmNwidth, &width, XmNheight, &height, nullptr);
  if (((pref.request_mode & CWWidth) && pref.width > width) ||
      ((pref.request_mode & CWHeight) && pref.height > height))
    XtVaSetValues(root, XmNwidth, std::max(width, pref.width), XmNheight,
                  std::max(height, pref.height), nullptr);
}

// Tries each arrangement in turn and keeps the largest width and the largest height separately:
// wishes of 200 by 30 and 120 by 90 give 200 by 90. n must be at least 1, since the size is
// measured only inside the loop.
void keep_largest_arrangement(Widget w, int n, const std::function<void(int)> &arrange) {
  if (!w) return;
  Dimension width = 0, height = 0;
  for (int i = 0; i < n; i++) {
    arrange(i);
    XtWidgetGeometry pref{};
    XtQueryGeometry(w, nullptr, &pref);
    width = std::max(width, pref.width);
    height = std::max(height, pref.height);
  }
  // A row column or a label asks for its own size again as its contents
  // change unless told not to.
  Widget_args a;
  // The size and the switches that hold it go into one XtSetValues call, so the widget does not
  // recompute its size in between.
  a.set(XmNwidth, width).set(XmNheight, height);
  if (XmIsRowColumn(w)) a.set(XmNresizeWidth, False).set(XmNresizeHeight, False);
  if (XmIsLabel(w) || XmIsLabelGadget(w)) a.set(XmNrecomputeSize, False);
  XtSetValues(w, a.list(), a.count());
}

// on counts only when it is 1. In flags, bit 1 selects the height and bit 2 the width, so 3 means
// both. The resize policy is set whatever the flags; a widget class without one of these resources
// ignores it.
void XtarvWidgetResizeSet(Widget w, int flags, int on) {
  // Sends the requests buffered so far to the server before the resize behaviour changes.
  XFlush(XtDisplay(w));
  Widget_args a;
  a.set(XmNresizePolicy, on == 1 ? XmRESIZE_GROW : XmRESIZE_NONE);
  Boolean value = on == 1 ? True : False;
  if (flags & 1) a.set(XmNresizeHeight, value);
  if (flags & 2) a.set(XmNresizeWidth, value);
  XtSetValues(w, a.list(), a.count());
}

// Makes a range of menu toggles act as radio buttons. value must be the client_data of the
// toggle's own row: rows are compared by it, so another value would switch the picked toggle off
// as well.
int Xtarv_menuoneofmany_change(Widget toggle, XtPointer value, Menu_item_rec *rows, int first,
                               int last) {
  // The toggle has already changed when this runs, so being off means the user picked the item
  // that was on. It is put back without notifying, which avoids a second callback, and -1 reports
  // that nothing changed.
  if (!XmToggleButtonGetState(toggle)) {
    XmToggleButtonSetState(toggle, True, False);
    return -1;
  }
  // last is included. Rows without a widget are skipped, and the others are switched off without
  // calling their callbacks.
  for (int i = first; i <= last; i++)
    if (rows[i].client_data != value && rows[i].widget)
      XmToggleButtonSetState(rows[i].widget, False, False);
  return 1;
}

void Xtarv_switch_label(Widget w, const char *text, int kind) {
  // Only kinds 1, 3 and 10 are relabelled; for others, XtarvPUSHBUTTONW and XtarvTOGGLEBUTTONW
  // among them, the call does nothing.
  if (kind != XtarvPUSHBUTTON && kind != XtarvTOGGLEBUTTON && kind != XtarvONEOFMANY) return;
  XmString s = qvn_xmstring(text);
  XtVaSetValues(w, XmNlabelString, s, nullptr);
  XmStringFree(s);
}

void XtarvListSelectMultPos(Widget list, int count, const int *positions) {
  int items = 0;
  XtVaGetValues(list, XmNitemCount, &items, nullptr);
  // With nothing to select, the list keeps its present selection; it is not cleared.
  if (count <= 0 || items <= 0) return;
  // count entries are enough, as the loop below stores at most one per requested position.
  int *sel = static_cast<int *>(calloc(static_cast<size_t>(count), sizeof(int)));
  if (!sel) {
    fprintf(stderr,
            "XtarvListSelectMultPos: Memory allocation failed. Could not select parts.");
    return;
  }
  int n = 0;
  for (int i = 0; i < count; i++) {
    // List positions count from 1. In a list of 5 items, {0, 3, 9} becomes {1, 3}: 9 is past the
    // end and dropped, 0 is raised to the first item.
    if (positions[i] > items) continue;
    sel[n++] = positions[i] <= 0 ? 1 : positions[i];
  }
  // Replace the selection with no callbacks.  Only the multiple policy adds
  // each position to the selection, so it holds while they are set.
  unsigned char policy = XmEXTENDED_SELECT;
  XtVaGetValues(list, XmNselectionPolicy, &policy, nullptr);
  XtVaSetValues(list, XmNselectionPolicy, XmMULTIPLE_SELECT, nullptr);
  XmListDeselectAllItems(list);
  // Raising to 1 can produce duplicates, as {0, 1} does, so a position already selected is not
  // selected again.
  for (int i = 0; i < n; i++)
    if (!XmListPosSelected(list, sel[i])) XmListSelectPos(list, sel[i], False);
  // The list's own policy must come back, or the user would go on with multiple selection.
  XtVaSetValues(list, XmNselectionPolicy, policy, nullptr);
  free(sel);
}

// Moves the keyboard cursor of the list and leaves the selection as it is. The arguments are in
// the reverse order of Motif's; position counts from 1, and 0 means the last item.
void XtarvListShowPos(int position, Widget list) { XmListSetKbdItemPos(list, position); }

// Both limits are included, so in_range(5, 5, 5) is 1. A NaN anywhere gives 0, because its
// comparisons are false.
int in_range(float value, float low, float high) { return low <= value && value <= high ? 1 : 0; }

// The caller releases the copy with free. Null is also the result for a null text, so it does not
// by itself mean that memory ran out.
char *lower_case(const char *text) {
  if (!text) return nullptr;
  char *copy = strdup(text);
  if (!copy) return nullptr;
  // tolower is defined only for unsigned char values and EOF, so a negative char has to be
  // converted first.
  for (char *p = copy; *p; p++) *p = static_cast<char>(tolower(static_cast<unsigned char>(*p)));
  return copy;
}
