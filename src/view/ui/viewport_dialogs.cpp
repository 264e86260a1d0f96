// The four viewport attribute dialogs and the notice that a change went to
// the defaults, their callbacks and fillers, and the panel's callbacks.
// Owns the dialogs' widget holders and menu rows; every value shown is read
// from the first edited viewport (or the defaults) and every change goes to
// viewp_attr_updt and the panel logic (viewp_cmdproc.h, viewp_panel.h).
#include <Xm/ArrowBG.h>
#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/LabelG.h>
#include <Xm/Protocols.h>
#include <Xm/RowColumn.h>
#include <Xm/TextF.h>
#include <Xm/ToggleBG.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/ui/qedit_icons.h"
#include "model/tools.h"
#include "ui/color_chooser.h"
#include "ui/dialog_frame.h"
#include "ui/help_menu.h"
#include "ui/interf_init.h"
#include "ui/menus.h"
#include "ui/number_field.h"
#include "ui/textc_windep.h"
#include "ui/widgen.h"
#include "ui/widget_helpers.h"
#include "ui/window_codes.h"
#include "view/ui/viewport_dialogs.h"
#include "view/ui/viewport_panel.h"
#include "view/viewp_cmdproc.h"
#include "view/viewp_panel.h"
#include "view/viewport_background.h"

// Static storage leaves these null until a builder assigns them. The null is used as a state: a
// builder returns at once when its dialog pointer is set, and show and show_int skip a null field.
// That lets the refresh hooks run before the user has opened anything. A new field must be filled
// through a helper with the same test.
Widget Viewp_bgtype_optmen, Viewp_bgcolorsect_form, Viewp_bgconst_form, Viewp_bgblend_form;
Widget Viewp_bgcred_text, Viewp_bgcgrn_text, Viewp_bgcblu_text;
Widget Viewp_bgnumlevels_text, Viewp_bgedlevel_text, Viewp_bgypos_text;
Widget Viewp_bgbred_text, Viewp_bgbgrn_text, Viewp_bgbblu_text;
Widget Viewp_bgup_arrow, Viewp_bgdown_arrow, Viewp_bgposup_arrow, Viewp_bgposdn_arrow;
Widget Viewp_locaattr_dialog, Viewp_originx_text, Viewp_originy_text, Viewp_width_text,
    Viewp_height_text;
Widget Viewp_borderattr_dialog, Viewp_bordervis_tggl, Viewp_borderred_text, Viewp_bordergrn_text,
    Viewp_borderblu_text;
Widget Viewp_specialattr_dialog, Viewp_specialdimens_optmen, Viewp_specialpersp_tggl,
    Viewp_specialhsrf_tggl, Viewp_specialhlin_tggl;
Widget Viewp_defeditnotify_dialog;

// The number in each row is the value stored in the background type attribute, sent as client
// data. Rows run 3, 2, 1 from the top, so rows are matched by value and not by index.
// viewp_bgtype_sens and viewp_bgcolorrgb_selectCB test the same numbers, so a change here must be
// made there too.
Menu_item_rec Viewp_bgtype_menu[3] = {
    {"Blended", 'B', viewp_bgcolortype_chngCB, (XtPointer)3, XtarvPUSHBUTTON, 0, nullptr},
    {"Constant", 'C', viewp_bgcolortype_chngCB, (XtPointer)2, XtarvPUSHBUTTON, 0, nullptr},
    {"Inherit", 'I', viewp_bgcolortype_chngCB, (XtPointer)1, XtarvPUSHBUTTON, 0, nullptr},
};
// The value is a flag, 1 for 3D and 0 for 2D, not the number of dimensions.
// viewp_specialdimens_chngCB stores it unchanged as a float, and viewp_specialattr_init finds the
// row by it.
Menu_item_rec Viewp_specialdimens_menu[2] = {
    {"3D", '3', viewp_specialdimens_chngCB, (XtPointer)1, XtarvPUSHBUTTON, 0, nullptr},
    {"2D", '2', viewp_specialdimens_chngCB, (XtPointer)0, XtarvPUSHBUTTON, 0, nullptr},
};

// Handed to the help buttons as client data by address, so it needs static storage: the buttons
// use it long after their builder has returned.
static const char Help_topic[] = "HT-View-Viewports";

// ---- building helpers ------------------------------------------------------------------

// An input row "%sLabelG" / "%sTextF"; Enter calls cb with client.
static Widget input(Widget parent, const char *name, const char *label, int columns, int maxlen,
                    XtCallbackProc cb, long client) {
  Widget field = nullptr;
  // The text field comes back through &field, and the client number given to text_on_enter is what
  // later tells cb which input was entered.
  XtarvCreateInputForm(parent, name, label, columns, maxlen, 0, 5, nullptr, &field, 1, 0, nullptr,
                       0);
  return text_on_enter(field, cb, client);
}


// A field without a label of its own, for the location rows, where label gadgets stand beside it.
// Here client is the attribute's own VP_ slot, which also indexes the attribute array in the
// filler.
static Widget plain_field(Widget parent, const char *name, long client) {
  Widget_args a;
  a.set(XmNcolumns, 11).set(XmNmaxLength, 11);
  Widget w = XtCreateManagedWidget(name, xmTextFieldWidgetClass, parent, a.list(), a.count());
  return text_on_enter(w, viewp_textattr_chngCB, client);
}


// The callback's name is a parameter because the arrows differ. The level arrows use
// XmNactivateCallback, which fires when the button is released over the arrow; the position arrows
// use XmNarmCallback, which fires as soon as it is pressed. The client number is 0 for up and 1
// for down.
static Widget arrow(Widget parent, const char *name, unsigned char direction, const char *callback,
                    XtCallbackProc cb, long client) {
  Widget_args a;
  a.set(XmNarrowDirection, direction).set(XmNwidth, 15).set(XmNheight, 15);
  Widget w = XtCreateManagedWidget(name, xmArrowButtonGadgetClass, parent, a.list(), a.count());
  XtAddCallback(w, callback, cb, (XtPointer)client);
  return w;
}

static Widget button(Widget parent, const char *base, const char *label, XtCallbackProc cb,
                     XtPointer client) {
  return XtarvCreateButton(parent, base, label, XtarvPUSHBUTTON, ' ', cb, client, nullptr, 0);
}

// The "Close" and "Help..." buttons "<base>ClosePushBG" and
// "<base>HelpPushBG" in a row of their own; Close unmanages *dialog.
static void close_help_row(Widget col, const char *base, Widget *dialog) {
  Widget buttons = dialog_row(col, (std::string(base) + "Buttons").c_str());
  // Close receives the address of the dialog's holder, not the widget, so dialog must point to a
  // variable that outlives the buttons, as the file's globals do.
  Widget close = button(buttons, (std::string(base) + "Close").c_str(), "Close", unmanage_rout, dialog);
  button(buttons, (std::string(base) + "Help").c_str(), "Help...", info_manCB,
         const_cast<char *>(Help_topic));
  // The holder is read here, so a builder must have assigned its dialog before it calls this.
  dialog_keys(*dialog, nullptr, close);
}

// ---- the five dialogs ----------------------------------------------------------------------

void viewp_genbgcolor_dialog() {
  if (Viewp_bgcolorattr_dialog) return;
  Viewp_bgcolorattr_dialog = near_pointer_form_dialog("ViewpBgClrDialog", "Viewport Background Color Attributes",
                                         50, 15, viewp_colorattr_closeCB, nullptr);
  Widget col = dialog_column(Viewp_bgcolorattr_dialog, "ViewpBgClrRowCol");
  Viewp_bgtype_optmen =
      XtarvCreateOptionMenu(col, "ViewpBgClrBType", "Type", nullptr, 0, Viewp_bgtype_menu, 3, 0);
  Widget frame = XtCreateManagedWidget("ViewpBgClrSectFrame", xmFrameWidgetClass, col, nullptr, 0);
  // Everything that edits a colour goes inside this form, while the type menu and the bottom
  // buttons stay outside, in col. viewp_bgtype_sens can then grey the whole section for an
  // inherited background and still leave the user a way to pick another type or close.
  Viewp_bgcolorsect_form = XtCreateManagedWidget("ViewpBgClrSectForm", xmFormWidgetClass, frame,
                                                 nullptr, 0);
  Widget sect = dialog_column(Viewp_bgcolorsect_form, "ViewpBgClrSectRowCol");
  dialog_label_gadget(sect, "ViewpBgClrLabel", "Viewport Color");
  Widget_args ga;
  // The drawing area scales with the menu font. Without a positive font size the fallbacks 8 and
  // 13 give 18 * 8 = 144 by 8 * 13 = 104 pixels.
  ga.set(XmNwidth, 18 * (Menu_font_width > 0 ? Menu_font_width : 8));
  ga.set(XmNheight, 8 * (Menu_font_size > 0 ? Menu_font_size : 13));
  Backgrviewcolorwidget = gwin_viewpcolor_create(sect, ga.list(), ga.count());
  button(sect, "ViewpBgClrMix", "Mix Color...", viewp_bgcolorrgb_selectCB, nullptr);

  Widget inner = nullptr;
  // gen_holdform returns the outer form, kept for switching its sensitivity, and puts the
  // container for the contents in inner. The second call below overwrites inner, so the constant
  // row has to be built before it.
  Viewp_bgconst_form = gen_holdform(sect, "ViewpBgClrConstInfo", "Constant", 10, &inner, nullptr, 0);
  Widget crow = dialog_row(inner, "ViewpBgClrConstRow");
  // The slots 9 to 11 form one group in viewp_textattr_chngCB: Enter in any of the three sends the
  // whole colour. The same holds for 12 to 14 in the blended row.
  Viewp_bgcred_text = input(crow, "ViewpBgClrConstRed", "R", 4, 10, viewp_textattr_chngCB, 9);
  Viewp_bgcgrn_text = input(crow, "ViewpBgClrConstGrn", "G", 4, 10, viewp_textattr_chngCB, 10);
  Viewp_bgcblu_text = input(crow, "ViewpBgClrConstBlu", "B", 4, 10, viewp_textattr_chngCB, 11);

  Viewp_bgblend_form = gen_holdform(sect, "ViewpBgClrBlendInfo", "Blended", 10, &inner, nullptr, 0);
  Widget bcol = dialog_column(inner, "ViewpBgClrBlendRowCol");
  Widget lrow = dialog_row(bcol, "ViewpBgClrBlendLevRow");
  Viewp_bgnumlevels_text =
      input(lrow, "ViewpBgClrBlendNumLev", "# of Levels", 3, 3, viewp_textattr_chngCB, 8);
  Viewp_bgup_arrow = arrow(lrow, "ViewpBgClrBlendUpArrow", XmARROW_UP, XmNactivateCallback,
                           viewp_bgcoloredlevaro_chngCB, 0);
  Viewp_bgdown_arrow = arrow(lrow, "ViewpBgClrBlendDnArrow", XmARROW_DOWN, XmNactivateCallback,
                             viewp_bgcoloredlevaro_chngCB, 1);
  // Has a callback of its own because the entry goes to viewp_bgcolorblevel_chng, not straight to
  // viewp_attr_updt as the colour fields do.
  Viewp_bgedlevel_text =
      input(lrow, "ViewpBgClrBlendEdLev", "Edit Level", 2, 3, viewp_bgcolorblevel_chngCB, 0);
  Widget brow = dialog_row(bcol, "ViewpBgClrBlendRgbRow");
  Viewp_bgbred_text = input(brow, "ViewpBgClrBlendRed", "R", 4, 10, viewp_textattr_chngCB, 12);
  Viewp_bgbgrn_text = input(brow, "ViewpBgClrBlendGrn", "G", 4, 10, viewp_textattr_chngCB, 13);
  Viewp_bgbblu_text = input(brow, "ViewpBgClrBlendBlu", "B", 4, 10, viewp_textattr_chngCB, 14);
  Widget prow = dialog_row(bcol, "ViewpBgClrBlendPosRow");
  Viewp_bgposup_arrow = arrow(prow, "ViewpBgClrBlendPosUpArrow", XmARROW_UP, XmNarmCallback,
                              viewp_bgcolorposaro_chngCB, 0);
  Viewp_bgposdn_arrow = arrow(prow, "ViewpBgClrBlendPosDnArrow", XmARROW_DOWN, XmNarmCallback,
                              viewp_bgcolorposaro_chngCB, 1);
  // The 27 has no effect on the result: viewp_bgcolorpos_chngCB ignores its client data.
  Viewp_bgypos_text =
      input(prow, "ViewpBgClrBlendPos", "Position", 5, 10, viewp_bgcolorpos_chngCB, 27);

  Widget buttons = dialog_row(col, "ViewpBgClrButtons");
  Widget close = add_button(buttons, "Close", viewp_colorattr_closeCB, nullptr, nullptr, 0);
  add_button(buttons, "Refresh Viewport", viewp_refreshCB, nullptr, nullptr, 0);
  add_button(buttons, "Help", info_manCB, const_cast<char *>(Help_topic), nullptr, 0);
  dialog_keys(Viewp_bgcolorattr_dialog, nullptr, close);
}

void viewp_genlocation_dialog() {
  if (Viewp_locaattr_dialog) return;
  // The address is passed because the holder is still null while the arguments of this call are
  // evaluated; its value would hand the close callback a null.
  Viewp_locaattr_dialog = near_pointer_form_dialog("ViewpLocaDialog", "Viewport Location Attributes", 50, 5,
                                      unmanage_rout, &Viewp_locaattr_dialog);
  Widget col = dialog_column(Viewp_locaattr_dialog, "ViewpLocaRowCol");
  dialog_label_gadget(col, "ViewpLocaDirLabel", "Values are given as a fraction(0.0-1.0) of X and Y.");
  Widget r1 = dialog_row(col, "ViewpLocaOrigRow");
  dialog_label_gadget(r1, "ViewpOrigXLabel", "Origin X");
  Viewp_originx_text = plain_field(r1, "ViewpOrigXText", VP_ORIGIN_X);
  dialog_label_gadget(r1, "ViewpOrigYLabel", "Y");
  Viewp_originy_text = plain_field(r1, "ViewpOrigYText", VP_ORIGIN_Y);
  Widget r2 = dialog_row(col, "ViewpLocaSizeRow");
  dialog_label_gadget(r2, "ViewpWidthLabel", "Width");
  Viewp_width_text = plain_field(r2, "ViewpWidthText", VP_WIDTH);
  dialog_label_gadget(r2, "ViewpHeightLabel", "Height");
  Viewp_height_text = plain_field(r2, "ViewpHeightText", VP_HEIGHT);
  close_help_row(col, "ViewpHeiWid", &Viewp_locaattr_dialog);
}

void viewp_genborder_dialog() {
  if (Viewp_borderattr_dialog) return;
  Viewp_borderattr_dialog = near_pointer_form_dialog("ViewpBordDialog", "Viewport Border Attributes", 45, 2,
                                        unmanage_rout, &Viewp_borderattr_dialog);
  Widget col = dialog_column(Viewp_borderattr_dialog, "ViewpBordRowCol");
  Viewp_bordervis_tggl =
      dialog_toggle(col, "ViewpBordVisToggle", "Visible", viewp_bordertoggle_chngCB, VP_BORDER_VISIBLE);
  Widget rgb = dialog_row(col, "ViewpBordClrRow");
  // The literals 3 to 5 must match the border range tested in viewp_textattr_chngCB, which sends
  // all three fields whichever one was entered.
  Viewp_borderred_text = input(rgb, "ViewpBordClrRed", "R", 4, 10, viewp_textattr_chngCB, 3);
  Viewp_bordergrn_text = input(rgb, "ViewpBordClrGrn", "G", 4, 10, viewp_textattr_chngCB, 4);
  Viewp_borderblu_text = input(rgb, "ViewpBordClrBlu", "B", 4, 10, viewp_textattr_chngCB, 5);
  button(col, "ViewpBordMix", "Mix...", viewp_borderrgb_selectCB, nullptr);
  close_help_row(col, "ViewpBord", &Viewp_borderattr_dialog);
}

void viewp_genspecial_dialog() {
  if (Viewp_specialattr_dialog) return;
  Viewp_specialattr_dialog = near_pointer_form_dialog("ViewpSpecDialog", "Viewport Special Attributes", 30, 2,
                                         unmanage_rout, &Viewp_specialattr_dialog);
  // Width follows the menu font too; with the fallback of 8 it is 25 * 8 = 200 pixels.
  XtVaSetValues(Viewp_specialattr_dialog, XmNwidth,
                25 * (Menu_font_width > 0 ? Menu_font_width : 8), nullptr);
  Widget col = dialog_column(Viewp_specialattr_dialog, "ViewpSpecRowCol");
  Viewp_specialdimens_optmen = XtarvCreateOptionMenu(col, "ViewpDimension", "View Dimension",
                                                     nullptr, 0, Viewp_specialdimens_menu, 2, 0);
  // The three toggles share one callback and carry their attribute slot as client data. The
  // dimension menu cannot do so, since its client data is already the value, so its callback names
  // the slot itself.
  Viewp_specialpersp_tggl = dialog_toggle(col, "ViewpSpecPerspToggle", "Perspective",
                                   viewp_specialtoggle_chngCB, VP_PERSPECTIVE);
  Viewp_specialhsrf_tggl =
      dialog_toggle(col, "ViewpSpecHSrfToggle", "Shaded", viewp_specialtoggle_chngCB, VP_HIDDEN_SURFACE);
  Viewp_specialhlin_tggl = dialog_toggle(col, "ViewpSpecHLinToggle", "Hidden Line",
                                  viewp_specialtoggle_chngCB, VP_HIDDEN_LINE);
  close_help_row(col, "ViewpSpec", &Viewp_specialattr_dialog);
}

static const char Notice_text[] =
    "****  You have just edited a viewport default attribute. ****\n"
    "If you change an attribute with no viewports selected you are    \n"
    "changing the default for viewports.  This allows you to change   \n"
    "an attribute that every new viewport will use from this point on.\n"
    "For example, if you want all new viewports to have a background  \n"
    "color of blue then change the background constant color to blue  \n"
    "with no viewports selected.";

void viewp_gendefeditnotify_dialog() {
  if (Viewp_defeditnotify_dialog) return;
  // The callback given to the frame has null client data, the same as the Okay button's 0. Only
  // the second button, with 1, turns later notices off.
  Viewp_defeditnotify_dialog =
      near_pointer_form_dialog("ViewpDefEdNotifyDialog", "Information - Editing Viewport Defaults", 40, 4,
                  viewp_defedit_mesgokCB, nullptr, true);
  Widget col = dialog_column(Viewp_defeditnotify_dialog, "ViewpDefEdNotifyRowCol");
  dialog_label_gadget(col, "ViewpDefEdNotifyLabelG", Notice_text);
  Widget buttons = dialog_row(col, "ViewpDefEdNotifyButtons");
  Widget okay =
      button(buttons, "ViewpDefEdNotifyOkay", "Okay", viewp_defedit_mesgokCB, (XtPointer)0);
  button(buttons, "ViewpDefEdNotifyOkayAnd", "Okay and Do Not Notify Again.",
         viewp_defedit_mesgokCB, (XtPointer)1);
  // Okay fills both key roles here, whereas the attribute dialogs pass null for the first.
  dialog_keys(Viewp_defeditnotify_dialog, okay, okay);
}

// ---- fillers ----------------------------------------------------------------------------

// The source of the shown values: the first edited viewport, or the defaults.
static void source(float a[VIEWPORT_ATTRS]) {
  // The id -1 selects the defaults. With several viewports being edited only the first one is
  // read, so the fields say nothing about how the others differ.
  viewport_attributes(Viewp_wrking_viewpcnt > 0 ? Viewp_wrking_viewpids[0] : -1, a, nullptr, 0, 0);
}

// The blend level being edited, counted from 1. It is kept behind background_level and not in the
// dialog, so the callbacks can ask for it whether or not the dialog was ever built.
static int edit_level() {
  int L = 1;
  background_level(&L, 0);
  return L;
}

// fmt must take exactly one double; text beyond 39 characters is cut by snprintf.
// XmTextFieldSetString does not run activate callbacks, so filling a field does not send its value
// back as if Enter had been pressed.
static void show(Widget field, const char *fmt, double value) {
  if (!field) return;
  char text[40];
  snprintf(text, sizeof text, fmt, value);
  XmTextFieldSetString(field, text);
}

// The width of 2 pads a single digit: 3 is shown as " 3", 12 as "12".
static void show_int(Widget field, int value) {
  if (!field) return;
  char text[16];
  snprintf(text, sizeof text, "%2d", value);
  XmTextFieldSetString(field, text);
}

static bool managed(Widget d) { return d && XtIsManaged(d); }

static Widget vis_icon() {
  for (Qedit_icon_rec &r : Qedit_viewport_tbl)
    if (std::string(r.tag) == "VPRT_VISIB") return r.button;
  return nullptr;
}

// Returns the row itself, not a copy, so callers can update its state in place. Null when the
// table has no such row.
static Qedit_icon_rec *vis_row() {
  for (Qedit_icon_rec &r : Qedit_viewport_tbl)
    if (std::string(r.tag) == "VPRT_VISIB") return &r;
  return nullptr;
}

void viewp_genericattr_init() {
  if (Current_mode != 5) return;
  float a[VIEWPORT_ATTRS];
  source(a);
  Qedit_icon_rec *r = vis_row();
  if (!r) return;
  // The state is recorded even when the icon has no button yet, because viewp_vis_chngCB starts
  // from this value when it toggles.
  r->state = (int)a[VP_VISIBLE];
  // The wanted state travels as client data, so the icon is set to the viewport's visibility and
  // not just inverted.
  if (r->button) qedit_flip_tgglCB(r->button, (XtPointer)(long)r->state, nullptr);
}

// Types 0 and 1 have no colour of their own to edit, so the whole section goes grey; Xt makes the
// children of an insensitive parent insensitive as well. Types 2 and 3 open the section and
// exactly one of its two forms: type 2 gives constant on and blended off. Any other value leaves
// the widgets as they were.
void viewp_bgtype_sens(int type) {
  if (!Viewp_bgcolorsect_form) return;
  if (type == 0 || type == 1) {
    XtSetSensitive(Viewp_bgcolorsect_form, False);
  } else if (type == 2 || type == 3) {
    XtSetSensitive(Viewp_bgcolorsect_form, True);
    XtSetSensitive(Viewp_bgblend_form, type == 3);
    XtSetSensitive(Viewp_bgconst_form, type == 2);
  }
}

void viewp_constcolor_init(float a[VIEWPORT_ATTRS]) {
  // Tests for managed, not just built: a closed dialog is left stale and filled again when it
  // opens. Whoever opens it must therefore manage it before filling, as open_dialog does.
  if (!managed(Viewp_bgcolorattr_dialog)) return;
  show(Viewp_bgcred_text, "%.2f", a[VP_CONSTANT_RGB]);
  show(Viewp_bgcgrn_text, "%.2f", a[VP_CONSTANT_RGB + 1]);
  show(Viewp_bgcblu_text, "%.2f", a[VP_CONSTANT_RGB + 2]);
}

void viewp_blendcolor_init(float a[VIEWPORT_ATTRS]) {
  if (!managed(Viewp_bgcolorattr_dialog)) return;
  const int L = edit_level();
  show_int(Viewp_bgedlevel_text, L);
  // Blend colours lie as consecutive triples, one per level: level 1 starts at VP_BLEND_RGB, level
  // 2 at VP_BLEND_RGB + 3.
  const int s = VP_BLEND_RGB + 3 * (L - 1);
  // The triple must end before the positions begin; a level outside that range would otherwise
  // show other attributes as a colour. The level number itself has already been shown.
  if (s < VP_BLEND_RGB || s + 2 >= VP_BLEND_POSITION) return;
  show(Viewp_bgbred_text, "%.2f", a[s]);
  show(Viewp_bgbgrn_text, "%.2f", a[s + 1]);
  show(Viewp_bgbblu_text, "%.2f", a[s + 2]);
}

void viewp_blendposition_init(float a[VIEWPORT_ATTRS]) {
  if (!managed(Viewp_bgcolorattr_dialog)) return;
  const int L = edit_level();
  // One position per level, so level 1 reads VP_BLEND_POSITION itself and level 5 the slot four
  // further on. Other levels leave the field alone.
  if (L >= 1 && L <= 5) show(Viewp_bgypos_text, "%.2f", a[VP_BLEND_POSITION - 1 + L]);
}

void viewp_bgcolorattr_init() {
  // Only asks whether the dialog was built. The menu, the sensitivity and the level count are thus
  // updated even while it is closed, whereas the colour and position fillers called below skip a
  // closed dialog.
  if (!Viewp_bgcolorattr_dialog) return;
  float a[VIEWPORT_ATTRS];
  source(a);
  const int type = (int)a[VP_BACKGROUND_TYPE];
  // A transparent background has no row: the menu keeps what it showed.
  if (type >= 1 && type <= 3)
    XtarvOptionMenuSetByValue(Viewp_bgtype_optmen, Viewp_bgtype_menu, (XtPointer)(long)type, 0);
  viewp_bgtype_sens(type);
  viewp_constcolor_init(a);
  viewp_blendcolor_init(a);
  show_int(Viewp_bgnumlevels_text, (int)a[VP_BLEND_LEVELS]);
  viewp_blendposition_init(a);
  // The editor's bar pictures the same viewport as the fields: after a new
  // viewport, a selection from the panel or a line it would go on showing
  // the background of the viewport edited before.
  if (managed(Viewp_bgcolorattr_dialog)) draw_background_editor();
}

void viewp_locaattr_init() {
  if (!Viewp_locaattr_dialog) return;
  float a[VIEWPORT_ATTRS];
  source(a);
  show(Viewp_originx_text, "%.3f", a[VP_ORIGIN_X]);
  show(Viewp_originy_text, "%.3f", a[VP_ORIGIN_Y]);
  show(Viewp_width_text, "%.3f", a[VP_WIDTH]);
  show(Viewp_height_text, "%.3f", a[VP_HEIGHT]);
}

void viewp_borderattr_init() {
  if (!Viewp_borderattr_dialog) return;
  float a[VIEWPORT_ATTRS];
  source(a);
  // The last False suppresses the value-changed callbacks. With True, filling the dialog would run
  // viewp_bordertoggle_chngCB and write the shown value back as an edit.
  XmToggleButtonGadgetSetState(Viewp_bordervis_tggl, (int)a[VP_BORDER_VISIBLE] ? True : False, False);
  show(Viewp_borderred_text, "%.2f", a[VP_BORDER_RGB]);
  show(Viewp_bordergrn_text, "%.2f", a[VP_BORDER_RGB + 1]);
  show(Viewp_borderblu_text, "%.2f", a[VP_BORDER_RGB + 2]);
}

void viewp_specialattr_init() {
  if (!Viewp_specialattr_dialog) return;
  float a[VIEWPORT_ATTRS];
  source(a);
  // As with the border toggle, no notification, so that showing the first viewport's flags does
  // not apply them to all the edited ones.
  XmToggleButtonGadgetSetState(Viewp_specialpersp_tggl, (int)a[VP_PERSPECTIVE] ? True : False, False);
  XmToggleButtonGadgetSetState(Viewp_specialhsrf_tggl, (int)a[VP_HIDDEN_SURFACE] ? True : False,
                               False);
  XmToggleButtonGadgetSetState(Viewp_specialhlin_tggl, (int)a[VP_HIDDEN_LINE] ? True : False, False);
  // The float goes through int and long to a pointer because the menu rows hold their values as
  // client data: 1.0 matches the "3D" row.
  XtarvOptionMenuSetByValue(Viewp_specialdimens_optmen, Viewp_specialdimens_menu,
                            (XtPointer)(long)(int)a[VP_VIEW_DIMENSION], 0);
}

// Needs no test of its own, since each filler returns when its dialog is not there or, for the
// icon, when the mode is another one.
static void refresh_all_dialogs() {
  viewp_genericattr_init();
  viewp_bgcolorattr_init();
  viewp_locaattr_init();
  viewp_borderattr_init();
  viewp_specialattr_init();
}

// Refresh codes of viewp_attr_updt: 0 background, 1 location, 2 border,
// 3 special, 4 the visibility icon.
static void refresh_dialog(int code) {
  switch (code) {
    case 0: viewp_bgcolorattr_init(); break;
    case 1: viewp_locaattr_init(); break;
    case 2: viewp_borderattr_init(); break;
    case 3: viewp_specialattr_init(); break;
    // Takes code 4 and also any code not listed above.
    default: viewp_genericattr_init(); break;
  }
}

// Builds the notice at its first use. It does not look at Default_viewpedit_notify, so the caller
// decides whether the notice is due.
static void show_defaults_notice() {
  viewp_gendefeditnotify_dialog();
  XtManageChild(Viewp_defeditnotify_dialog);
}

static void show_edit_level(int level) { show_int(Viewp_bgedlevel_text, level); }

// A nonzero constant selects the fields of the constant colour, zero those of the blended one.
// Only the fields change; no attribute is written.
static void show_color(int constant, float r, float g, float b) {
  if (!Viewp_bgcolorattr_dialog) return;
  Widget *f = constant ? &Viewp_bgcred_text : &Viewp_bgbred_text;
  Widget fields[3] = {f[0], constant ? Viewp_bgcgrn_text : Viewp_bgbgrn_text,
                      constant ? Viewp_bgcblu_text : Viewp_bgbblu_text};
  const float rgb[3] = {r, g, b};
  for (int k = 0; k < 3; k++) show(fields[k], "%.2f", rgb[k]);
}

static void show_position(float p) { show(Viewp_bgypos_text, "%.2f", p); }

// Can run before any dialog exists: the functions set here either skip what is not built or, for
// the notice, build it. The hooks keep the panel logic free of widget calls.
void viewp_dialogs_install() {
  Viewp_windep.refresh_all = refresh_all_dialogs;
  Viewp_windep.refresh = refresh_dialog;
  Viewp_windep.defaults_notice = show_defaults_notice;
  Viewp_windep.edit_level_field = show_edit_level;
  Viewp_windep.color_fields = show_color;
  Viewp_windep.position_field = show_position;
}

// ---- callbacks ----------------------------------------------------------------------------

static void open_dialog(void (*build)(), Widget *dialog, void (*fill)()) {
  // The order matters. build assigns the holder, which is why dialog is passed by address and read
  // only afterwards, and the background's colour fillers do nothing until the dialog is managed.
  // Later openings skip the building but still fill, so the values are current.
  build();
  XtManageChild(*dialog);
  fill();
}

void viewp_colorattr_manageCB(Widget, XtPointer, XtPointer) {
  open_dialog(viewp_genbgcolor_dialog, &Viewp_bgcolorattr_dialog, viewp_bgcolorattr_init);
  draw_background_editor();
}
void viewp_locaattr_manageCB(Widget, XtPointer, XtPointer) {
  open_dialog(viewp_genlocation_dialog, &Viewp_locaattr_dialog, viewp_locaattr_init);
}
void viewp_borderattr_manageCB(Widget, XtPointer, XtPointer) {
  open_dialog(viewp_genborder_dialog, &Viewp_borderattr_dialog, viewp_borderattr_init);
}
void viewp_specialattr_manageCB(Widget, XtPointer, XtPointer) {
  open_dialog(viewp_genspecial_dialog, &Viewp_specialattr_dialog, viewp_specialattr_init);
}

void viewp_colorattr_closeCB(Widget, XtPointer, XtPointer) {
  if (Viewp_bgcolorattr_dialog) XtUnmanageChild(Viewp_bgcolorattr_dialog);
}

// Redraws without reading the fields: a number typed but not entered is not applied.
void viewp_refreshCB(Widget, XtPointer, XtPointer) { viewports_display_all(); }

// The menu row's value arrives as a pointer and is stored as a float. Refresh code 0 stands for
// the background dialog, whose filler also sets which forms are sensitive for the new type.
void viewp_bgcolortype_chngCB(Widget, XtPointer client, XtPointer) {
  const float type = (float)(long)client;
  viewp_attr_updt(edit_level(), VP_BACKGROUND_TYPE, &type, 0);
}

// One field's number; false after its refusal (number_field.h).
static bool field_value(Widget field, float *v) { return number_field_float(field, nullptr, v); }

// Serves every plain number field. The slot in client decides how many fields are read, which slot
// is passed on and which dialog is refreshed. For a grouped slot the named fields are read and w
// is not used, so w may be null; for a single value w must be the field itself.
void viewp_textattr_chngCB(Widget w, XtPointer client, XtPointer) {
  const long slot = (long)client;
  float v[3] = {};
  // The defaults suit a single background value: the number of levels, slot 8, is passed under its
  // own slot with refresh code 0.
  int passed = (int)slot, refresh = 0;
  // One reader collects the outcome of every field, so a single refused number holds back the
  // whole update. The lambda below hides the file's field_value inside this function.
  Field_reader f;
  auto field_value = [&f](Widget field) { return f.read(field); };
  auto read3 = [&v, &field_value](Widget a, Widget b, Widget c) {
    v[0] = field_value(a), v[1] = field_value(b), v[2] = field_value(c);
  };
  // Slot 4, the green field, reads red, green and blue and is passed on as VP_BORDER_RGB, the
  // start of the triple.
  if (slot >= 3 && slot <= 5) {
    read3(Viewp_borderred_text, Viewp_bordergrn_text, Viewp_borderblu_text);
    passed = VP_BORDER_RGB, refresh = 2;
  } else if (slot >= 9 && slot <= 11) {
    read3(Viewp_bgcred_text, Viewp_bgcgrn_text, Viewp_bgcblu_text);
    passed = VP_CONSTANT_RGB;
  } else if (slot >= 12 && slot <= 14) {
    // The slot passed is that of level 1; the level being edited goes along as the first argument
    // of viewp_attr_updt.
    read3(Viewp_bgbred_text, Viewp_bgbgrn_text, Viewp_bgbblu_text);
    passed = VP_BLEND_RGB;
  } else if (slot >= VP_ORIGIN_X && slot <= VP_HEIGHT) {
    refresh = 1;
    const bool origin = slot <= VP_ORIGIN_Y;
    // With at most one viewport edited, both numbers of the pair are sent: Enter in Y sends X and
    // Y from VP_ORIGIN_X on. With two or more, only the entered number goes, under its own slot,
    // because the other field shows just the first viewport's value and would be imposed on the
    // rest.
    if (Viewp_wrking_viewpcnt < 2) {
      v[0] = field_value(origin ? Viewp_originx_text : Viewp_width_text);
      v[1] = field_value(origin ? Viewp_originy_text : Viewp_height_text);
      passed = origin ? VP_ORIGIN_X : VP_WIDTH;
    } else {
      v[0] = field_value(w);
    }
  } else {
    v[0] = field_value(w);
  }
  // Nothing is sent unless every field that was read held an acceptable number.
  if (f.ok()) viewp_attr_updt(edit_level(), passed, v, refresh);
}

void viewp_bgcoloredlevaro_chngCB(Widget, XtPointer client, XtPointer) {
  int level = 0;
  // Starts from the number in the field, not from edit_level(), so a level typed without Enter
  // counts as the starting point. Stepping from it is left to viewp_bgcoloredlevaro_chng.
  if (number_field_int(Viewp_bgedlevel_text, nullptr, &level, whole_range()))
    viewp_bgcoloredlevaro_chng(level, (int)(long)client);
}

void viewp_bgcolorposaro_chngCB(Widget, XtPointer client, XtPointer) {
  float y = 0.0f;
  // The widget that called is the arrow, so the position is read from the field by name;
  // viewp_bgcolorpos_chngCB can read its own widget instead.
  if (field_value(Viewp_bgypos_text, &y)) viewp_bgcolorposaro_chng(y, (int)(long)client);
}

void viewp_bgcolorblevel_chngCB(Widget, XtPointer, XtPointer) {
  int level = 0;
  if (number_field_int(Viewp_bgedlevel_text, nullptr, &level, whole_range()))
    viewp_bgcolorblevel_chng(level, 0, 0);
}

void viewp_bgcolorpos_chngCB(Widget w, XtPointer, XtPointer) {
  float y = 0.0f;
  if (field_value(w, &y)) viewp_bgcolorpos_chng(y, 0);
}

// Any slot of the triple would do. The null widget is allowed because slots 9, 12 and 3 all lead
// to branches that read the fields by name.
static void apply_constant() { viewp_textattr_chngCB(nullptr, (XtPointer)9, nullptr); }
static void apply_blend() { viewp_textattr_chngCB(nullptr, (XtPointer)12, nullptr); }
static void apply_border() { viewp_textattr_chngCB(nullptr, (XtPointer)3, nullptr); }
// These three take no arguments, the form in which the colour chooser is given the function that
// applies its choice. They send what the fields hold at that moment.
void viewp_bgcolorcrgbselect_apply() { apply_constant(); }
void viewp_bgcolorbrgbselect_apply() { apply_blend(); }
void viewp_borderrgbselect_apply() { apply_border(); }

void viewp_bgcolorrgb_selectCB(Widget, XtPointer, XtPointer) {
  // Decided by what the menu shows, where 2 is "Constant". Every other state leads to the blended
  // fields. The fields and the apply function must be chosen by the same flag, or the colour would
  // be put in one triple and the other one sent.
  const bool constant = XtarvOptionMenuCurrentState(Viewp_bgtype_optmen, Viewp_bgtype_menu) == 2;
  Widget r = constant ? Viewp_bgcred_text : Viewp_bgbred_text;
  Widget g = constant ? Viewp_bgcgrn_text : Viewp_bgbgrn_text;
  Widget b = constant ? Viewp_bgcblu_text : Viewp_bgbblu_text;
  const Widget fields[3] = {r, g, b};
  colorselect_from_fields(Main_win[0], fields,
                          constant ? viewp_bgcolorcrgbselect_apply : viewp_bgcolorbrgbselect_apply,
                          2, 2);
  Coming_from_background = 1;
}

void viewp_borderrgb_selectCB(Widget, XtPointer, XtPointer) {
  const Widget fields[3] = {Viewp_borderred_text, Viewp_bordergrn_text, Viewp_borderblu_text};
  colorselect_from_fields(Main_win[0], fields, viewp_borderrgbselect_apply, 2, 2);
}

// Attributes are floats throughout, so a toggle is stored as 1.0 or 0.0; the fillers turn it back
// with a cast to int.
static float toggle_state(Widget w) { return XmToggleButtonGadgetGetState(w) ? 1.0f : 0.0f; }

void viewp_bordertoggle_chngCB(Widget w, XtPointer client, XtPointer) {
  const float on = toggle_state(w);
  viewp_attr_updt(edit_level(), (int)(long)client, &on, 2);
}

void viewp_specialtoggle_chngCB(Widget w, XtPointer client, XtPointer) {
  const float on = toggle_state(w);
  viewp_attr_updt(edit_level(), (int)(long)client, &on, 3);
}

void viewp_specialdimens_chngCB(Widget, XtPointer client, XtPointer) {
  const float d = (float)(long)client;
  viewp_attr_updt(edit_level(), VP_VIEW_DIMENSION, &d, 3);
}

void viewp_defedit_mesgokCB(Widget, XtPointer client, XtPointer) {
  // Only a nonzero client clears the flag, and nothing in these callbacks sets it again.
  if (client) Default_viewpedit_notify = 0;
  if (Viewp_defeditnotify_dialog) XtUnmanageChild(Viewp_defeditnotify_dialog);
}

// ---- the panel's icons ------------------------------------------------------------------

void viewp_layout_chngCB(Widget, XtPointer layout, XtPointer) { viewp_layout_chng((int)(long)layout, 0); }
void viewp_newCB(Widget, XtPointer, XtPointer) { viewp_new(0); }

void viewp_vis_chngCB(Widget w, XtPointer, XtPointer) {
  Qedit_icon_rec *r = vis_row();
  if (!r) return;
  // viewp_vis_chng is given the present state and returns the one that now holds; the icon and the
  // row both take that result, so they cannot disagree.
  const int now = viewp_vis_chng(r->state);
  // Without a calling widget the icon is looked up in the table. If there is none, the state is
  // still recorded below.
  Widget icon = w ? w : vis_icon();
  if (icon) qedit_flip_tgglCB(icon, (XtPointer)(long)now, nullptr);
  r->state = now;
}

void viewp_pushpopCB(Widget w, XtPointer, XtPointer) {
  Widget raise = nullptr;
  for (Qedit_icon_rec &r : Qedit_viewport_tbl)
    if (std::string(r.tag) == "VPRT_RAISE") raise = r.button;
  // Both icons share this callback: 1 only for the raise icon, 0 for any other caller. The test of
  // w matters when the table gives no raise button, since two nulls would otherwise compare equal
  // and count as a raise.
  viewp_pushpop(w && w == raise ? 1 : 0, 0);
}

void viewp_selectallCB(Widget, XtPointer, XtPointer) { viewp_selectall(0); }
void viewp_deleteCB(Widget, XtPointer, XtPointer) { viewp_delete(0); }
