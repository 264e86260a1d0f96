// The Transformation Editor's windows (see transf_dialog.h).  Owns their
// widgets and menu tables; the logic of view/transf_editor.h decides what
// they show and reaches them only through Transf_editor_windep.  Callbacks
// read a control's value and call one logic function.
#include "view/ui/transf_dialog.h"

#include <Xm/ArrowB.h>
#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/Protocols.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Scale.h>
#include <Xm/ScrolledW.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/ui/qedit_icons.h"
#include "app/ui/transf_buttons.h"
#include "interact/tool_feedback.h"
#include "ui/dialog_frame.h"
#include "ui/file_select.h"
#include "ui/general_windep.h"
#include "ui/help_menu.h"
#include "ui/interf_init.h"
#include "ui/menus.h"
#include "ui/number_field.h"
#include "ui/textc_windep.h"
#include "ui/value_slider.h"
#include "ui/widgen.h"
#include "ui/widget_helpers.h"
#include "ui/window_codes.h"
#include "view/frames.h"
#include "view/observer.h"
#include "view/transf_editor.h"
#include "view/transf_feedback.h"
#include "view/ui/frame_panel.h"
#include "view/ui/transf_feedback_windep.h"
#include "view/ui/transf_tool_sections.h"
#include "view/ui/viewer_section.h"
#include "view/ui/viewport_panel.h"
#include "view/ui/zclip_section.h"
#include "view/zclip.h"

// Builds the editor window and the reset dialog on first use and supplies the functions that show
// an editor mode in them. The mode number is the common key: it is the client data of the mode
// menu, goes to the logic, and comes back to mode_areas and set_toggles, which choose the managed
// sections and the set toggle. The section widgets are created once and then only managed or
// unmanaged, and the scrolled area is refitted after each switch. Handles are globals that stay
// null until built, and each builder sets its dialog handle last. transf_dialog_windep_install has
// to run before the logic can reach these windows.
Widget Transformation_dialog = nullptr;
Widget Transf_main_form = nullptr;
Widget Transf_curmode_lbl = nullptr;
Widget Transf_minus_aro = nullptr, Transf_scale = nullptr, Transf_plus_aro = nullptr;
Widget Transf_whichvp_lbl = nullptr;
Widget Transf_linktransf_tggl = nullptr;
Widget Transf_whichframe_lbl = nullptr;
Widget Transf_scaleincr_lbl = nullptr, Transf_scaleincr_text = nullptr;
Widget Transf_scalelimit_lbl = nullptr, Transf_scalelimit_text = nullptr;
Widget Transf_axis_optmen = nullptr;
Widget Transf_scroll_win = nullptr;
Widget Transf_redobyglobal_tggl = nullptr, Transf_redobycurviewp_tggl = nullptr;

#define TRANSF_ROW 1  // the editor's row of Widgen_tbl

// The number travels inside the client data pointer by way of long, so the callbacks cast back
// through long as well.
#define M(label, mn, cb, data, kind, level) \
  { label, mn, cb, (XtPointer)(long)(data), kind, level, nullptr }
// transf_saverestore_viewCB tests the client data only for null: 1 saves, 0 restores.
Menu_item_rec Transf_file_menu[2] = {
    M("Save View...", 'S', transf_saverestore_viewCB, 1, XtarvPUSHBUTTON, 0),
    M("Restore View...", 'R', transf_saverestore_viewCB, 0, XtarvPUSHBUTTON, 0),
};
// The client data of a toggle is the mode number given to transf_mode_manage_windep. Cascades and
// the two push buttons also carry 0, the number of Global Transform, so code that searches by
// client data must check the kind too. Rows of level 1 belong to the cascade above them. The row
// count 17 is repeated where the menu is created.
Menu_item_rec Transf_mode_menu[17] = {
    M("Global Transform", 'G', transf_tggl_modesCB, 0, XtarvTOGGLEBUTTON, 0),
    M("Frame", 'F', nullptr, 0, XtarvCASCADE, 0),
    M("Transform", 'T', transf_tggl_modesCB, 1, XtarvTOGGLEBUTTON, 1),
    M("Definition", 'D', transf_tggl_modesCB, 10, XtarvTOGGLEBUTTON, 1),
    M("Tools", 'T', nullptr, 0, XtarvCASCADE, 0),
    M("Cursor", 'C', transf_tggl_modesCB, 2, XtarvTOGGLEBUTTON, 1),
    M("Line", 'L', transf_tggl_modesCB, 3, XtarvTOGGLEBUTTON, 1),
    M("Plane", 'P', transf_tggl_modesCB, 4, XtarvTOGGLEBUTTON, 1),
    M("", ' ', nullptr, 0, XtarvSEPARATOR, 1),
    M("Cylinder", 'y', transf_tggl_modesCB, 6, XtarvTOGGLEBUTTON, 1),
    M("Sphere", 'S', transf_tggl_modesCB, 7, XtarvTOGGLEBUTTON, 1),
    M("Cone", 'n', transf_tggl_modesCB, 8, XtarvTOGGLEBUTTON, 1),
    M("Revolution", 'R', transf_tggl_modesCB, 9, XtarvTOGGLEBUTTON, 1),
    M("Z-Clip", 'Z', transf_tggl_modesCB, 1000, XtarvTOGGLEBUTTON, 0),
    M("Look At/Look From", 'L', transf_tggl_modesCB, 2000, XtarvTOGGLEBUTTON, 0),
    M("Copy Transformation State", 'C', transf_copy_stateCB, 0, XtarvPUSHBUTTON, 0),
    M("Paste Transformation State", 'P', transf_paste_stateCB, 0, XtarvPUSHBUTTON, 0),
};
Menu_item_rec Transf_help_menu[1] = {
    M("Help", 'H', transf_infomanCB, 0, XtarvPUSHBUTTON, 0),
};
// The client data equals the row's index, so transf_axis_chngCB reports the same numbers, 0 to 3,
// that axis_show takes to select an item.
Menu_item_rec Transf_axis_menu[4] = {
    M("X", 'X', transf_axis_chngCB, 0, XtarvPUSHBUTTON, 0),
    M("Y", 'Y', transf_axis_chngCB, 1, XtarvPUSHBUTTON, 0),
    M("Z", 'Z', transf_axis_chngCB, 2, XtarvPUSHBUTTON, 0),
    M("All", 'A', transf_axis_chngCB, 3, XtarvPUSHBUTTON, 0),
};
#undef M

// ---- building the editor ------------------------------------------------------------------

static int font_w() { return Menu_font_width > 0 ? Menu_font_width : 8; }
// Like font_w, falls back to a fixed size while the menu font has none, so sizes computed from the
// font never come out as zero.
static int font_h() { return Menu_font_size > 0 ? Menu_font_size : 13; }

// A form child's top below top (the form's top when null) and its left at
// left (the form's left edge when null), with offsets.
static Widget_args placed(Widget top, int top_offset, Widget left = nullptr, int left_offset = 4) {
  // Returned by value, so a caller can add resources before creating the widget. Both neighbours
  // must be children of the same form as the new widget. For example, placed(top, 8, minus, 2)
  // puts a widget 8 below top and 2 to the right of minus.
  Widget_args a;
  if (top)
    a.attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, top, XmNtopOffset, top_offset);
  else
    a.attach(XmNtopAttachment, XmATTACH_FORM, nullptr, nullptr, XmNtopOffset, top_offset);
  if (left)
    a.attach(XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, left, XmNleftOffset, left_offset);
  else
    a.attach(XmNleftAttachment, XmATTACH_FORM, nullptr, nullptr, XmNleftOffset, left_offset);
  return a;
}

// The step, -1 or 1, becomes the client data of transf_incvalue_chngCB, which the increment field
// also uses with 0.
static Widget arrow(Widget form, const char *name, unsigned char direction, long step,
                    Widget_args a) {
  a.set(XmNarrowDirection, direction).set(XmNwidth, 20).set(XmNheight, 20);
  Widget w = XtCreateManagedWidget(name, xmArrowButtonWidgetClass, form, a.list(), a.count());
  XtAddCallback(w, XmNactivateCallback, transf_incvalue_chngCB, (XtPointer)step);
  return w;
}

static Widget toggle(Widget parent, const char *name, const char *text, XtCallbackProc cb,
                     XtPointer client, Widget_args a = {}) {
  // The argument list only refers to the compound string, so it must live until the widget exists.
  // The widget keeps its own copy, and the string is then freed here.
  XmString s = qvn_xmstring(text);
  a.set(XmNlabelString, s).font();
  Widget w = XtCreateManagedWidget(name, xmToggleButtonWidgetClass, parent, a.list(), a.count());
  XmStringFree(s);
  XtAddCallback(w, XmNvalueChangedCallback, cb, client);
  return w;
}

static Widget push(Widget parent, const char *name, const char *text, XtCallbackProc cb,
                   XtPointer client, Widget_args a = {}) {
  XmString s = qvn_xmstring(text);
  a.set(XmNlabelString, s).font();
  // The callback goes in through add_button, so it must not be added a second time as toggle does
  // for its own widget.
  Widget w = add_button(parent, name, cb, client, a.list(), a.count());
  XmStringFree(s);
  return w;
}

// The window manager's close of a dialog runs cb with client.
static void close_by_window_manager(Widget dialog, XtCallbackProc cb, XtPointer client) {
  // The protocol belongs to the shell, which is the dialog's parent. Both dialogs are created with
  // XmDO_NOTHING as their delete response, so the shell takes no action of its own and cb alone
  // decides what closing means.
  Atom wm_delete = XmInternAtom(XtDisplay(dialog), const_cast<char *>("WM_DELETE_WINDOW"), False);
  XmAddWMProtocolCallback(XtParent(dialog), wm_delete, cb, client);
}

// The slider row under the mode label: "-", the left arrow, the slider,
// the right arrow and "+".  Returns the slider.
static Widget slider_row(Widget form, Widget top) {
  // The row is a chain in which each widget is attached to the one on its left, so they have to be
  // created from left to right.
  Widget minus = transf_label(form, "TransfMinLabel", "-", placed(top, 8));
  Transf_minus_aro = arrow(form, "TransfMinArrow", XmARROW_LEFT, -1, placed(top, 8, minus, 2));
  Widget_args sa = placed(top, 0, Transf_minus_aro, 2);
  sa.set(XmNorientation, XmHORIZONTAL).set(XmNscaleWidth, 41 * font_w()).set(XmNscaleHeight, 20);
  // This range holds only until slider sets one from the logic. It is symmetric about 0 because
  // the slider gives a turn in either direction and rests in the middle.
  sa.set(XmNminimum, -90).set(XmNmaximum, 90).set(XmNdecimalPoints, 0).set(XmNvalue, 0);
  sa.set(XmNshowValue, True).set(XmNprocessingDirection, XmMAX_ON_RIGHT).font();
  Transf_scale = XtCreateManagedWidget("TransfScale", xmScaleWidgetClass, form, sa.list(), sa.count());
  // One gesture a press: the view turns while the button is held (a
  // press held in the trough too), and the turn is kept and recorded once,
  // when it is let go.
  value_slider_callbacks(Transf_scale, transf_slider_movmntCB, transf_slider_chngCB);
  Transf_plus_aro = arrow(form, "TransfPlusArrow", XmARROW_RIGHT, 1, placed(top, 8, Transf_scale, 2));
  transf_label(form, "TransfPlusLabel", "+", placed(top, 8, Transf_plus_aro, 2));
  return Transf_scale;
}

// The viewport group (label, chooser, link toggle) and the frame group
// (label, list) in the same place under the slider; the mode shows one.
// Returns the wider of the two, for what goes right of them.
static Widget target_groups(Widget form, Widget top) {
  // Both groups start at the same offset under top and would overlap if shown together, so
  // mode_areas manages one and unmanages the other.
  Transf_whichvp_lbl = transf_label(form, "TransfViewpLabel", "Which Viewport(s)", placed(top, 6));
  Widget_args ca = placed(Transf_whichvp_lbl, 2);
  ca.set(XmNwidth, 13 * font_w()).set(XmNheight, 7 * font_h());
  gwin_transfviewpsel_create(form, ca.list(), ca.count());
  // Without a chooser widget the link toggle hangs directly below the label, since an attachment
  // needs an existing sibling.
  Widget below_chooser = Transf_whichvp_widget ? Transf_whichvp_widget : Transf_whichvp_lbl;
  Transf_linktransf_tggl = toggle(form, "TransfLinkTransfToggle", "Link Interactive\nTransforms",
                                  transf_link_viewportsCB, nullptr, placed(below_chooser, 2));

  Transf_whichframe_lbl = transf_label(form, "TransfViewpLabel", "Which Frame", placed(top, 6));
  Widget_args la = placed(Transf_whichframe_lbl, 2);
  la.set(XmNwidth, 16 * font_w()).set(XmNvisibleItemCount, 4);
  la.set(XmNselectionPolicy, XmEXTENDED_SELECT).set(XmNscrollBarDisplayPolicy, XmSTATIC).font();
  // The list is wrapped in a scrolled window, and that window is the form's child. Hiding or
  // measuring the list as a whole therefore goes through XtParent(Transf_whichframe_list).
  Transf_whichframe_list =
      XmCreateScrolledList(form, const_cast<char *>("mainshowList"), la.list(), la.count());
  XtAddCallback(Transf_whichframe_list, XmNextendedSelectionCallback, transf_framelist_selectCB,
                nullptr);
  XtManageChild(Transf_whichframe_list);
  return XtParent(Transf_whichframe_list);
}

// "Scale Settings": the increment and limit fields, then the axis menu,
// right of the target groups.
static void scale_settings(Widget form, Widget top, int left_offset) {
  Widget title = transf_label(form, "TransfScaleLabel", "Scale Settings", placed(top, 6, nullptr, left_offset));
  Widget_args fr = placed(title, 2, nullptr, left_offset);
  Widget frame =
      XtCreateManagedWidget("TransfScaleFrame", xmFrameWidgetClass, form, fr.list(), fr.count());
  // A frame widget surrounds a single work area, so a form inside it holds the labels and fields.
  Widget inner = XtCreateManagedWidget("TransfScaleFrame", xmFormWidgetClass, frame, nullptr, 0);
  Transf_scaleincr_lbl = transf_label(inner, "TransfScaleIncrLabel", "Increment", placed(nullptr, 8));
  // Direction 0 marks a value entered in the field, as opposed to a step from one of the arrows.
  Transf_scaleincr_text = transf_text_field(inner, "TransfScaleIncrText", 8, transf_incvalue_chngCB,
                                            (XtPointer)0, placed(nullptr, 2, Transf_scaleincr_lbl));
  Transf_scalelimit_lbl =
      transf_label(inner, "TransfScaleLimLabel", "Limit", placed(Transf_scaleincr_text, 8));
  // Lines up the Limit field with the left edge of the Increment field. The attachment is added
  // after placed, since it takes the place of the form attachment made there.
  Widget_args fa = placed(Transf_scaleincr_text, 2, nullptr, 0);
  fa.attach(XmNleftAttachment, XmATTACH_OPPOSITE_WIDGET, XmNleftWidget, Transf_scaleincr_text);
  Transf_scalelimit_text =
      transf_text_field(inner, "TransfScaleLimText", 8, transf_limvalue_chngCB, nullptr, fa);
  Widget_args oa = placed(frame, 4, nullptr, left_offset);
  Transf_axis_optmen = XtarvCreateOptionMenu(form, "TransfScaleAxis", "Axis", oa.list(), oa.count(),
                                             Transf_axis_menu, 4, 0);
  XtManageChild(Transf_axis_optmen);
}

// The main controls: mode label, slider row, the viewport or frame group,
// the scale settings and the axis menu.
static void main_controls(Widget column) {
  const int W = font_w();
  Widget_args fa;
  // With the fallback font width of 8 this gives 34 * 8 + 88 = 360.
  fa.set(XmNwidth, 34 * W + 88);
  Transf_main_form = XtCreateManagedWidget("TransfMainCntrlForm", xmFormWidgetClass, column,
                                           fa.list(), fa.count());
  Widget_args la = placed(nullptr, 2);
  la.attach(XmNrightAttachment, XmATTACH_FORM);
  la.set(XmNalignment, XmALIGNMENT_BEGINNING);
  // A pixel value of 0 is taken as no section colour, and the label keeps its default foreground.
  if (Section_color.pixel) la.set(XmNforeground, Section_color.pixel);
  Transf_curmode_lbl = transf_label(Transf_main_form, "TransfCurModeLabel",
                                    "Current Transformation Mode: XXXXXXXXXXXXXXXX", la);
  Widget slider = slider_row(Transf_main_form, Transf_curmode_lbl);
  target_groups(Transf_main_form, slider);
  // The scale settings stand right of the widest widget of the two groups.
  int left = 17 * W;
  // target_groups must have run, because the parent of the frame list is taken here without a
  // test. The chooser may be missing and is skipped.
  for (Widget w : {Transf_whichvp_lbl, Transf_whichvp_widget, Transf_linktransf_tggl,
                   Transf_whichframe_lbl, XtParent(Transf_whichframe_list)}) {
    XtWidgetGeometry pref{};
    if (!w) continue;
    // The current width need not be final before the dialog is realized, so the preferred width is
    // asked for too and the larger one counts.
    XtQueryGeometry(w, nullptr, &pref);
    Dimension width = 0;
    XtVaGetValues(w, XmNwidth, &width, nullptr);
    // The 4 is the left offset placed uses by default. With a font width of 8, left starts at 136;
    // a widget 150 wide raises it to 154, and the scale settings then begin at 166.
    left = std::max(left, 4 + std::max<int>(width, (pref.request_mode & CWWidth) ? pref.width : 0));
  }
  scale_settings(Transf_main_form, slider, left + 12);
}

// The editor's lower area: the "Coords" heading and every section, each
// left for the mode switch to show.
static void sections(Widget column) {
  // The column stacks its children in the order they are created, so the order of these calls is
  // the order on screen from top to bottom.
  Feedback_label = transf_label(column, "TransfFdbkLabel", "Coords");
  transf_gen_zclip_sect(column);
  transf_gen_viewer_sect(column);
  transf_gen_cursorloc_sect(column);
  transf_gen_lineloc_sect(column);
  transf_gen_planeloc_sect(column);
  transf_gen_quadricloc_sect(column);
  frame_genlocattr_sect(column);
}

// The width the column's shown sections take, borders included.
static int widest_child(Widget column) {
  WidgetList kids = nullptr;
  Cardinal n = 0;
  // The returned array belongs to the column and must not be changed or freed.
  XtVaGetValues(column, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
  int widest = 0;
  for (Cardinal k = 0; k < n; k++) {
    // Sections of other modes are unmanaged and do not count, so the result depends on the mode
    // being shown.
    if (!XtIsManaged(kids[k])) continue;
    Dimension width = 0, border = 0;
    XtVaGetValues(kids[k], XmNwidth, &width, XmNborderWidth, &border, nullptr);
    // The width of a widget excludes its border, which is added once for each side.
    widest = std::max(widest, width + 2 * border);
  }
  return widest;
}

// The scrolled area as wide as the sections shown and the vertical scroll
// bar beside them: no column of Tool Location (or of any other section) is
// cut at the right, and a field that takes the focus never scrolls the
// labels left of it out of view.  The area only grows, so that it keeps
// one width once every mode has been seen; at most as wide as the screen.
static void fit_scrolled_width() {
  // The wildcard is needed because an automatic scrolled window puts a clip window between itself
  // and the column. The name must match the one given in transf_gen_dialog.
  Widget column = Transf_scroll_win ? XtNameToWidget(Transf_scroll_win, "*TransfRowCol") : nullptr;
  if (!column) return;
  Dimension margin = 0, column_border = 0, shadow = 0, spacing = 0, bar_width = 0;
  XtVaGetValues(column, XmNmarginWidth, &margin, XmNborderWidth, &column_border, nullptr);
  Widget bar = nullptr;
  XtVaGetValues(Transf_scroll_win, XmNshadowThickness, &shadow, XmNspacing, &spacing,
                XmNverticalScrollBar, &bar, nullptr);
  if (bar) XtVaGetValues(bar, XmNwidth, &bar_width, nullptr);
  // Margin, border and shadow count on both sides, the spacing and the scroll bar once. A widest
  // section of 340 with margin 3, border 0, shadow 2, spacing 4 and a bar of 15 gives 340 + 10 + 4
  // + 15 + 4 = 373.
  int width = widest_child(column) + 2 * (margin + column_border + shadow) + spacing +
              bar_width + 4;
  // Capped before the comparison below, so a wide section cannot push the area past the screen
  // less 16 pixels.
  width = std::min(width, WidthOfScreen(XtScreen(Transf_scroll_win)) - 16);
  Dimension now = 0;
  XtVaGetValues(Transf_scroll_win, XmNwidth, &now, nullptr);
  if (width > now) XtVaSetValues(Transf_scroll_win, XmNwidth, (Dimension)width, nullptr);
}

void transf_gen_dialog() {
  // Can be called repeatedly: it returns once the editor exists, and also while there is no main
  // window to be its parent, in which case a later call builds it.
  if (Transformation_dialog || !Main_win[0]) return;
  Arg a[12];
  XmString title = nullptr;
  // widgen_apply_args fills the array from index 0 and returns the number used. Up to three more
  // entries follow, so it may use at most nine of the twelve.
  Cardinal n = widgen_apply_args(TRANSF_ROW, a, 0, &title);
  const Widgen_rec &row = Widgen_tbl[TRANSF_ROW];
  // A row that leaves the width open with -1 but gives a height still gets its height.
  if (row.width == -1 && row.height != -1) {
    XtSetArg(a[n], XmNheight, row.height); n++;
  }
  // Otherwise Motif would take the dialog down when a button placed directly in it is pressed.
  XtSetArg(a[n], XmNautoUnmanage, False); n++;
  XtSetArg(a[n], XmNdeleteResponse, XmDO_NOTHING); n++;
  Widget dialog = XmCreateFormDialog(Main_win[0], const_cast<char *>("TransfDialog"), a, n);
  // Freed only after creation, since the argument array still points to it until then.
  XmStringFree(title);
  // The address of the handle is passed, not its value: Transformation_dialog is still null here
  // and is set only at the end of the builder.
  close_by_window_manager(dialog, unmanage_rout, &Transformation_dialog);

  Widget_args ba;
  ba.attach(XmNtopAttachment, XmATTACH_FORM).attach(XmNleftAttachment, XmATTACH_FORM);
  ba.attach(XmNrightAttachment, XmATTACH_FORM);
  Widget bar = XmCreateMenuBar(dialog, const_cast<char *>("TransfDialog"), ba.list(), ba.count());
  XtarvCreatePulldownMenu(bar, "File", 'F', nullptr, 0, Transf_file_menu, 2, 0);
  XtarvCreatePulldownMenu(bar, "Editor Function", 'E', nullptr, 0, Transf_mode_menu, 17, 0);
  Widget help = XtarvCreatePulldownMenu(bar, "Help", 'H', nullptr, 0, Transf_help_menu, 1, 0);
  // Motif sets the help cascade apart at the far end of the menu bar.
  XtVaSetValues(bar, XmNmenuHelpWidget, help, nullptr);
  XtManageChild(bar);

  Widget_args ca;
  ca.attach(XmNbottomAttachment, XmATTACH_FORM, nullptr, nullptr, XmNbottomOffset, 4);
  ca.attach(XmNleftAttachment, XmATTACH_FORM, nullptr, nullptr, XmNleftOffset, 4);
  // Created before the scrolled window, which is stretched between the menu bar and this button
  // and needs both for its attachments.
  Widget close = push(dialog, "TransfClose", "Close", unmanage_rout, &Transformation_dialog, ca);

  const int W = font_w(), H = font_h();
  Widget_args sa;
  sa.attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, bar);
  sa.attach(XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, close, XmNbottomOffset, 4);
  sa.attach(XmNleftAttachment, XmATTACH_FORM).attach(XmNrightAttachment, XmATTACH_FORM);
  // At the fallback font size of 8 by 13 this is 390 by 208. Only the width is adjusted later, by
  // fit_scrolled_width.
  sa.set(XmNwidth, 37 * W + 94).set(XmNheight, 16 * H).set(XmNscrollingPolicy, XmAUTOMATIC);
  Transf_scroll_win = XtCreateManagedWidget("TransfScrollWin", xmScrolledWindowWidgetClass, dialog,
                                            sa.list(), sa.count());
  Widget column = XtVaCreateManagedWidget("TransfRowCol", xmRowColumnWidgetClass, Transf_scroll_win,
                                          XmNorientation, XmVERTICAL, nullptr);
  main_controls(column);
  sections(column);
  keep_on_screen(dialog);
  // Set last: the builder is done only once every section stands.
  Transformation_dialog = dialog;
}

// ---- the reset dialog ---------------------------------------------------------------------

// A titled box below top (the form's top when null), stretched across.
static Widget titled_box(Widget form, Widget top, const char *name, const char *title,
                         Widget *inner) {
  // Attached on the right as well as the left, so the boxes share one width. The form for the
  // contents comes back through inner.
  Widget_args a = placed(top, 4);
  a.attach(XmNrightAttachment, XmATTACH_FORM, nullptr, nullptr, XmNrightOffset, 4);
  return gen_holdform(form, name, title, 6, inner, a.list(), a.count());
}

static Widget button_row(Widget parent, const char *name, Widget_args a = {}) {
  a.set(XmNorientation, XmHORIZONTAL);
  return XtCreateManagedWidget(name, xmRowColumnWidgetClass, parent, a.list(), a.count());
}

void transf_genredowhichviewp_dialog() {
  // Same guard as in transf_gen_dialog, so reset_dialog_manage can find no dialog even after
  // calling this.
  if (Transf_redowhichviewp_dialog || !Main_win[0]) return;
  Position x = 0, y = 0;
  place_near_pointer(Main_win[0], 80 * font_w(), 2 * font_h(), PLACE_CLAMP, PLACE_CLAMP, &x, &y);
  XmString title = qvn_xmstring("Reset Tools and Viewport(s)");
  Widget_args da;
  // With the default position left on, Motif would centre the dialog over its parent and ignore x
  // and y.
  da.set(XmNx, x).set(XmNy, y).set(XmNdefaultPosition, False).set(XmNdialogTitle, title);
  da.set(XmNautoUnmanage, False).set(XmNdeleteResponse, XmDO_NOTHING);
  Widget dialog =
      XmCreateFormDialog(Main_win[0], const_cast<char *>("TransfRedoWhichDialog"), da.list(), da.count());
  XmStringFree(title);
  close_by_window_manager(dialog, transf_redo_closeCB, nullptr);

  // Used for all three boxes: each titled_box call overwrites it, so a box must receive its
  // contents before the next one is made.
  Widget inner = nullptr;
  Widget which = titled_box(dialog, nullptr, "TransfRedoWhich", "Which Viewport(s)", &inner);
  Widget_args ga = placed(nullptr, 10);
  ga.set(XmNwidth, 125).set(XmNheight, 110);
  gwin_transfwhichviewp_create(inner, ga.list(), ga.count());

  Widget tools = titled_box(dialog, which, "TransfRedoTools", "Reset Tool(s)", &inner);
  // The client data, 0 here and 1 for the next toggle, is the constraint passed to the logic and
  // also tells the callback which toggle is the partner.
  Transf_redobyglobal_tggl = toggle(inner, "TransfRedoGlobalToggle", "By Global\nXYZ Space",
                                    transf_resettool_constraintCB, (XtPointer)0, placed(nullptr, 10));
  Transf_redobycurviewp_tggl =
      toggle(inner, "TransfRedoCurViewToggle", "By Selected\nViewport",
             transf_resettool_constraintCB, (XtPointer)1, placed(nullptr, 10, Transf_redobyglobal_tggl));
  Widget tool_row = button_row(inner, "TransfRedoWhichToolRowColumn", placed(Transf_redobyglobal_tggl, 4));
  static const char *const tool_buttons[4][2] = {{"TransfRedoCursorButton", "Reset Cursor"},
                                                 {"TransfRedoLineButton", "Reset Line"},
                                                 {"TransfRedoPlaneButton", "Reset Plane"},
                                                 {"TransfRedoQuadricButton", "Reset Quadric"}};
  for (int k = 0; k < 4; k++)
    push(tool_row, tool_buttons[k][0], tool_buttons[k][1], transf_resettool_rottrnsclCB,
         (XtPointer)(long)(k + 2));

  Widget viewports = titled_box(dialog, tools, "TransfRedoViewp", "Reset Viewport(s)", &inner);
  Widget vp_row = button_row(inner, "TransfRedoWhichViewpRowColumn", placed(nullptr, 10));
  push(vp_row, "TransfRedoWhichResetByButton", "Reset By Selected\nTransform Only",
       transf_reset_byCB, nullptr);
  push(vp_row, "TransfRedoWhichResetRTZButton", "Reset Rotate/\nTranslate/Scale",
       transf_reset_rottrnsclCB, nullptr);
  push(vp_row, "TransfRedoWhichReinitButton", "Reinitialize", transf_reinitializeCB, nullptr);

  Widget_args ra = placed(viewports, 6);
  ra.attach(XmNbottomAttachment, XmATTACH_FORM, nullptr, nullptr, XmNbottomOffset, 4);
  Widget bottom = button_row(dialog, "TransfRedoButtons", ra);
  push(bottom, "TransfRedoClose", "Close", transf_redo_closeCB, nullptr);
  push(bottom, "TransfRedoHelp", "Help", info_manCB, const_cast<char *>("HT-View-Reset"));
  keep_on_screen(dialog);
  // Set last, so the handle is non-null only when the toggles and buttons exist.
  Transf_redowhichviewp_dialog = dialog;
}

// ---- what the logic shows -------------------------------------------------------------------

static int editor_built() { return Transformation_dialog ? 1 : 0; }
static int editor_shown() { return Transformation_dialog && XtIsManaged(Transformation_dialog); }
static void editor_manage() { manage_rout(nullptr, &Transformation_dialog, nullptr); }

// A widget that was not built is skipped, so mode_areas can list every area without tests.
// Managing a widget that is already managed has no effect.
static void show(Widget w, bool on) {
  if (!w) return;
  if (on)
    XtManageChild(w);
  else
    XtUnmanageChild(w);
}

// False for a missing widget as well, so an area that was never built is neither managed nor
// initialised.
static bool hidden(Widget w) { return w && !XtIsManaged(w); }

// The areas of an editor mode, its title, and its tool location form.
static void mode_areas(int mode, const char *title) {
  // The quadric sub-section: one section serves the cylinder, sphere and
  // cone, the other the surface of revolution.
  if (mode >= 6 && mode <= 9) {
    // Chosen before the surrounding quadric form is managed further down. Mode 7, for instance,
    // shows the cylinder section and hides the revolution one, while mode 5 leaves both as they
    // were.
    show(Feedback_cylsect_info, mode != 9);
    show(Feedback_revsect_info, mode == 9);
    if (mode == 9) revtool_manage_init();
  }
  const bool zclip = mode == 1000, look = mode == 2000;
  // zclint runs only when the form goes from hidden to shown, so asking for the same mode again
  // does not initialise the section anew. The viewer section below follows the same rule.
  if (zclip && hidden(Zclip_main_form)) {
    XtManageChild(Zclip_main_form);
    zclint();
  }
  if (look && hidden(Viewer_main_form)) {
    XtManageChild(Viewer_main_form);
    obsint();
  }
  show(Zclip_main_form, zclip);
  show(Viewer_main_form, look);
  show(Transf_main_form, !zclip && !look);
  if (!zclip && !look) {
    // Among the modes that use the slider only 0 acts on viewports; the others show the frame
    // list.
    const bool viewports = mode == 0;
    show(Transf_whichvp_lbl, viewports);
    show(Transf_whichvp_widget, viewports);
    show(Transf_linktransf_tggl, viewports);
    show(Transf_whichframe_lbl, !viewports);
    if (Transf_whichframe_list) show(XtParent(Transf_whichframe_list), !viewports);
  }
  // The Coords heading belongs to the tool locations, so it is left out for global, frame, Z-clip
  // and look modes.
  show(Feedback_label, !(mode == 0 || mode == 1 || mode == 10 || zclip || look));
  if (title) {
    XmString s = qvn_xmstring(title);
    XtVaSetValues(Transformation_dialog, XmNdialogTitle, s, nullptr);
    XmStringFree(s);
  }
  show(Feedback_cursor_form, mode == 2);
  show(Feedback_line_form, mode == 3);
  show(Feedback_plane_form, mode == 4);
  show(Feedback_quadric_form, mode >= 5 && mode <= 9);
  show(Frame_feedback_form, mode == 10);
  // Must follow all the show calls, because the width is measured from the managed sections.
  // Fitting to the screen comes after it, as the dialog may just have become wider.
  fit_scrolled_width();
  fit_on_screen(Transformation_dialog);
}

static void set_toggles(int mode) {
  // The last argument False sets the state without running callbacks; otherwise each change would
  // call transf_tggl_modesCB and start another mode switch.
  for (Menu_item_rec &r : Transf_mode_menu)
    if (r.kind == XtarvTOGGLEBUTTON && r.widget)
      XmToggleButtonSetState(r.widget, (long)r.client_data == mode ? True : False, False);
}

static void icons(const int sensitive[5], int reset_sensitive) {
  // sensitive is indexed by table row, and the caller must supply five entries.
  for (int r = 0; r < 5; r++)
    if (Qedit_transfbut_tbl[r].button) XtSetSensitive(Qedit_transfbut_tbl[r].button, sensitive[r]);
  // Found by action, not by position. It runs second, so reset_sensitive wins if such a row is
  // also among the first five.
  for (const Transf_button_rec &r : Qedit_transfbut_tbl)
    if (r.action == 6 && r.button) XtSetSensitive(r.button, reset_sensitive);
}

static void activate_icon(int item) {
  // item is a row index of Qedit_transfbut_tbl and must lie within the table.
  qedit_switch_action_windep(item, Qedit_transfbut_tbl[item].button, 1);
}

static void slider(int action, const Transf_slider_scale *scale, const char *mode_label) {
  // A null scale means that the mode has no use for the slider: the controls go insensitive, and
  // the label and range keep their last values.
  const bool on = scale != nullptr;
  for (Widget w : {Transf_scale, Transf_minus_aro, Transf_plus_aro, Transf_scaleincr_lbl,
                   Transf_scaleincr_text, Transf_scalelimit_lbl, Transf_scalelimit_text})
    if (w) XtSetSensitive(w, on);
  // Action 4 has no choice of axis, so the menu stays off even while the slider works.
  if (Transf_axis_optmen) XtarvOptionMenuSetSensitive(Transf_axis_optmen, on && action != 4);
  if (!on) return;
  if (Transf_curmode_lbl && mode_label) {
    XmString s = qvn_xmstring(mode_label);
    XtVaSetValues(Transf_curmode_lbl, XmNlabelString, s, nullptr);
    XmStringFree(s);
  }
  // A scale needs a minimum below its maximum, so a maximum of 0 or less becomes 1.
  const int end = scale->maximum > 0 ? scale->maximum : 1;
  // Value and range go in one call, so an old value outside the new range cannot remain. The scale
  // works in integers and decimals only shifts the point shown: a maximum of 1000 with 2 decimals
  // reads 10.00.
  if (Transf_scale)
    XtVaSetValues(Transf_scale, XmNvalue, 0, XmNminimum, -end, XmNmaximum, end, XmNdecimalPoints,
                  scale->decimals, nullptr);
}

static void slider_zero() {
  // Setting the value this way does not run the slider callbacks, so nothing is turned.
  if (Transf_scale) XmScaleSetValue(Transf_scale, 0);
}

static void fields(float increment, float limit) {
  // Just large enough for any finite float under %f: a sign, 39 digits, the point, 6 decimals and
  // the terminator make 48.
  char text[48];
  snprintf(text, sizeof text, "%f", increment);
  if (Transf_scaleincr_text) XmTextFieldSetString(Transf_scaleincr_text, text);
  snprintf(text, sizeof text, "%f", limit);
  if (Transf_scalelimit_text) XmTextFieldSetString(Transf_scalelimit_text, text);
}

static void axis_show(int item) {
  if (Transf_axis_optmen) XtarvOptionMenuSetState(Transf_axis_optmen, Transf_axis_menu, item, 0);
}

static void link_show(int on) {
  // Set without notification, so showing the logic's state does not come back through
  // transf_link_viewportsCB.
  if (Transf_linktransf_tggl) XmToggleButtonSetState(Transf_linktransf_tggl, on ? True : False, False);
}

void transf_frame_refresh_windep() {
  // A hidden editor is not updated; its list stays as it is until a call made while the editor is
  // shown.
  if (!editor_shown() || !Transf_whichframe_list) return;
  // The list is refilled from the frame table, which also drops the selection. frame_list selects
  // again afterwards, but a direct caller is left with nothing selected.
  XmListDeleteAllItems(Transf_whichframe_list);
  for (int k = 0; k < Num_frames; k++) {
    int number = -1;
    char name[FRAME_NAME_LEN] = "";
    getframe(k, &number, name);
    XmString s = qvn_xmstring(name);
    // Position 0 appends at the end. Motif counts list positions from 1, so frame k stands at
    // position k + 1.
    XmListAddItemUnselected(Transf_whichframe_list, s, 0);
    XmStringFree(s);
  }
}

static void frame_list(int, const char *const *, int nselected, const int *positions) {
  if (!editor_shown() || !Transf_whichframe_list) return;
  // The names passed in are ignored: the items come from the frame table, so positions must follow
  // the order of that table. The refill has to come first, as it would wipe out the selection.
  transf_frame_refresh_windep();
  XmListDeselectAllItems(Transf_whichframe_list);
  XtarvListSelectMultPos(Transf_whichframe_list, nselected, positions);
}

static void reset_dialog_manage() {
  if (!Transf_redowhichviewp_dialog) transf_genredowhichviewp_dialog();
  // Tested again because the builder returns without a dialog while there is no main window.
  if (Transf_redowhichviewp_dialog) XtManageChild(Transf_redowhichviewp_dialog);
}

static void reset_dialog_init(int constraint) {
  // Has no effect unless the dialog is up, so it has to be called after reset_dialog_manage.
  if (!Transf_redowhichviewp_dialog || !XtIsManaged(Transf_redowhichviewp_dialog)) return;
  // 0 stands for the global space and any other value for the selected viewport, so exactly one
  // toggle ends up set. No callbacks run.
  XmToggleButtonSetState(Transf_redobyglobal_tggl, constraint == 0 ? True : False, False);
  XmToggleButtonSetState(Transf_redobycurviewp_tggl, constraint != 0 ? True : False, False);
}

static void help(const char *topic) { info_manCB(nullptr, const_cast<char *>(topic), nullptr); }

void transf_dialog_windep_install() {
  // Only function pointers are stored, so this can run before any window exists. The logic can ask
  // built and shown for the state of the editor.
  Transf_editor_windep.built = editor_built;
  Transf_editor_windep.shown = editor_shown;
  Transf_editor_windep.manage = editor_manage;
  Transf_editor_windep.mode_areas = mode_areas;
  Transf_editor_windep.set_toggles = set_toggles;
  Transf_editor_windep.icons = icons;
  Transf_editor_windep.activate_icon = activate_icon;
  Transf_editor_windep.slider = slider;
  Transf_editor_windep.slider_zero = slider_zero;
  Transf_editor_windep.fields = fields;
  Transf_editor_windep.axis_show = axis_show;
  Transf_editor_windep.link_show = link_show;
  Transf_editor_windep.frame_list = frame_list;
  Transf_editor_windep.reset_dialog_manage = reset_dialog_manage;
  Transf_editor_windep.reset_dialog_init = reset_dialog_init;
  Transf_editor_windep.qedit_refresh = qedit_panel_refresh_windep;
  Transf_editor_windep.help = help;
}

// ---- the saved-view file selection ------------------------------------------------------------

// The name in the file selection's field, "" for none.
static std::string chosen_file() {
  // A missing field and an empty one look the same to the callers, and both then leave the view
  // files alone.
  return Fileselect_file_text ? fsel_get_text(Fileselect_file_text) : std::string();
}

void transf_getfile_and_saveview() {
  const std::string name = chosen_file();
  if (!name.empty()) transf_save_view(name.c_str(), 0);
}

void transf_getfile_and_restrview() {
  const std::string name = chosen_file();
  if (!name.empty()) transf_restore_view(name.c_str(), 0);
}

// ---- callbacks ----------------------------------------------------------------------------------

void transf_dialog_manageinitCB(Widget, XtPointer, XtPointer) { transf_dialog_manageinit(); }
void transf_manageinit_bytoolCB(Widget, XtPointer, XtPointer) { transf_manageinit_bytool(); }

void transf_tggl_modesCB(Widget, XtPointer mode, XtPointer) {
  // The toggle's own state is not read. Choosing the current mode again turns its toggle off, but
  // the request still goes out, and set_toggles can put the mark back.
  transf_mode_manage_windep((int)(long)mode, 1, 0);
}

void transf_copy_stateCB(Widget, XtPointer, XtPointer) { transf_copy_state(0); }
void transf_paste_stateCB(Widget, XtPointer, XtPointer) { transf_paste_state(0); }

void transf_saverestore_viewCB(Widget, XtPointer save, XtPointer) {
  // The chosen function takes no arguments, so it fetches the name from the selection's text field
  // itself.
  fsel_select(9, nullptr, nullptr, nullptr, 0,
              save ? transf_getfile_and_saveview : transf_getfile_and_restrview, nullptr);
}

void transf_infomanCB(Widget, XtPointer, XtPointer) { transf_editor_help(); }

void transf_link_viewportsCB(Widget w, XtPointer, XtPointer) {
  // Motif has already flipped the toggle when this runs, so the state read is the new one.
  transf_link_viewports(XmToggleButtonGetState(w) ? 1 : 0, 0);
}

void transf_axis_chngCB(Widget, XtPointer item, XtPointer) { transf_axis_chng((int)(long)item); }

void transf_incvalue_chngCB(Widget, XtPointer direction, XtPointer) {
  float increment = 0.0f;
  // Shared by both arrows and the text field. The field is read each time, so a number typed but
  // not yet entered counts on the next arrow press. If it cannot be read, the logic is not called.
  if (number_field_float(Transf_scaleincr_text, "Increment", &increment))
    transf_incvalue_chng((int)(long)direction, increment);
}

void transf_limvalue_chngCB(Widget, XtPointer, XtPointer) {
  float limit = 0.0f;
  if (number_field_float(Transf_scalelimit_text, "Limit", &limit)) transf_limvalue_chng(limit);
}

void transf_framelist_selectCB(Widget, XtPointer, XtPointer call) {
  auto *cbs = static_cast<XmListCallbackStruct *>(call);
  // A missing position array counts as an empty selection, so the logic gets either a count with
  // positions or 0 with null. The positions start at 1, and the array is valid only during the
  // callback.
  const int count = cbs && cbs->selected_item_positions ? cbs->selected_item_count : 0;
  transf_framelist_select(count, count ? cbs->selected_item_positions : nullptr);
}

void transf_slider_movmntCB(Widget, XtPointer, XtPointer call) {
  auto *cbs = static_cast<XmScaleCallbackStruct *>(call);
  // The value is the scale's raw integer, without the decimal shift. Since the slider starts each
  // gesture at 0, it is the offset from the start of the gesture.
  if (cbs) transf_slider_movmnt(cbs->value);
}

void transf_slider_chngCB(Widget w, XtPointer, XtPointer) {
  // No value is passed on release, so the logic relies on what the movement callback gave it. The
  // slider returns to 0 only afterwards, ready for the next gesture, and that reset triggers no
  // callback.
  transf_slider_chng();
  XmScaleSetValue(w, 0);
}

void transf_reset_byCB(Widget, XtPointer, XtPointer) {
  // 0 resets only the selected transform, while the next callback passes 1 for rotation,
  // translation and scale together. Both refresh the feedback afterwards, so it shows the state
  // after the reset.
  transf_reset_action(0, 0);
  transf_feedback_refresh();
}

void transf_reset_rottrnsclCB(Widget, XtPointer, XtPointer) {
  transf_reset_action(1, 0);
  transf_feedback_refresh();
}

void transf_resettool_constraintCB(Widget w, XtPointer constraint, XtPointer) {
  // The two toggles act as a pair of which one is set. Pressing the one already on makes Motif
  // turn it off, so it is set again and the logic is not told, as nothing has changed.
  if (!XmToggleButtonGetState(w)) {  // the one that is on stays on
    XmToggleButtonSetState(w, True, False);
    return;
  }
  // A non-null constraint comes from the viewport toggle, so its partner is the global one, and
  // the other way round.
  Widget other = constraint ? Transf_redobyglobal_tggl : Transf_redobycurviewp_tggl;
  if (other) XmToggleButtonSetState(other, False, False);
  transf_resettool_constraint((int)(long)constraint, 0);
}

// (the tool reset refreshes the tool location area itself)
void transf_resettool_rottrnsclCB(Widget, XtPointer tool, XtPointer) {
  // The tool is the number from 2 to 5 that the builder gave each button.
  transf_setmode_resettool((int)(long)tool, 1);
}

void transf_reinitializeCB(Widget, XtPointer, XtPointer) { transf_reinitviewport(0); }

void transf_redo_closeCB(Widget, XtPointer, XtPointer) {
  // The dialog is only unmanaged, so its widgets and toggle states are still there when it is
  // shown again.
  if (Transf_redowhichviewp_dialog) XtUnmanageChild(Transf_redowhichviewp_dialog);
}
