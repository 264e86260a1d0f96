// The quadric tools' form sections (see quad_sections.h).  Widgets only:
// the lists, fields and buttons hand their events to the revolution tool's
// editing logic (interact/revolution_tool.h) and to the Transformation
// Editor's tool-position logic (view/transf_feedback.h); the clip set to
// the clip editor's handlers.
#include "interact/ui/quad_sections.h"

#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/ScrollBar.h>
#include <Xm/ToggleB.h>

#include <string>

#include "ui/number_field.h"
#include "client/interf_settings.h"
#include "interact/revolution_tool.h"
#include "ui/textc_windep.h"
#include "ui/widget_helpers.h"
#include "ui/window_codes.h"
#include "view/ui/transf_feedback_windep.h"
#include "view/ui/transf_tool_sections.h"

// Builds two Motif form sections for editing quadric tools: one for the revolution tool's profile,
// one for the cylinder, cone and sphere. Both lay out an origin and axis grid with the same
// helpers, coords_grid and fill_grid, and store the created widgets in global variables through
// which other code reaches the fields. The second section is built from one of two sets of names,
// widget variables and callbacks, for the Transformation Editor or for the clip editor. Widgets
// are created in the order of their attachments, since a form attachment needs its neighbour to
// exist already.
Widget Feedback_rev_addpttggl = nullptr;
Widget Feedback_rev_lbl[3];
Widget Feedback_cylcon_lbl[3];
Widget Clip_cylconsphx_lbl = nullptr, Clip_cylconsphy_lbl = nullptr, Clip_cylconsphz_lbl = nullptr;
Widget Clip_cylconsphorgx_text = nullptr, Clip_cylconsphorgy_text = nullptr,
       Clip_cylconsphorgz_text = nullptr;
Widget Clip_cylconsphaxsx_text = nullptr, Clip_cylconsphaxsy_text = nullptr,
       Clip_cylconsphaxsz_text = nullptr;
Widget Clip_cylconsphradang_lbl = nullptr, Clip_cylconsphradang_text = nullptr;
// These are read while the clip set is being built, so the clip editor has to fill them in before
// it calls quad_gen_cylconsph_sect; a handler changed later does not reach widgets already
// created.
Quad_clip_section_handlers Quad_clip_handlers = {nullptr, nullptr, nullptr};

namespace {

#define FIELD_CHARS 11  // width and most characters of every field

// Return in a clip field while the clip editor gave no handler.
void no_handler(Widget, XtPointer, XtPointer) {}

// A field of the sections: 11 columns, margin height 2; Return runs cb
// with client.
Widget section_field(Widget parent, const char *name, XtCallbackProc cb, XtPointer client,
                     Widget_args a = {}) {
  a.set(XmNmarginHeight, 2);
  return transf_text_field(parent, name, FIELD_CHARS, cb ? cb : no_handler, client, a);
}

// The row-column of the coordinate grid: three rows of three (the column
// labels, the origin, the axis), no margins or spacing.
Widget coords_grid(Widget form, const char *name, Widget_args a) {
  // With horizontal orientation and column packing, XmNnumColumns counts rows, and children fill
  // each row from left to right. Nine children therefore give three rows of three.
  a.set(XmNorientation, XmHORIZONTAL).set(XmNpacking, XmPACK_COLUMN).set(XmNnumColumns, 3);
  a.set(XmNmarginWidth, 0).set(XmNmarginHeight, 0).set(XmNspacing, 0);
  return XtCreateManagedWidget(name, xmRowColumnWidgetClass, form, a.list(), a.count());
}

// The grid's content: centred labels "   X", "   Y", "   Z", then the
// origin fields and the axis fields (Return runs cb with clients[k] for
// field k, origin first).
void fill_grid(Widget grid, const char *const label_names[3], Widget labels[3],
               const char *const field_names[6], Widget fields[6], XtCallbackProc cb,
               const long clients[6]) {
  static const char *const texts[3] = {"   X", "   Y", "   Z"};
  for (int k = 0; k < 3; k++) {
    Widget_args a;
    a.set(XmNalignment, XmALIGNMENT_CENTER);
    labels[k] = transf_label(grid, label_names[k], texts[k], a);
  }
  // The row-column places its children in order of creation, so the fields must follow the labels
  // and keep their index order: k 0..2 fill the second row, k 3..5 the third. The client value is
  // the number itself cast to a pointer, not an address.
  for (int k = 0; k < 6; k++)
    fields[k] = section_field(grid, field_names[k], cb, (XtPointer)clients[k]);
}

Widget push_button(Widget form, const char *name, const char *text, XtCallbackProc cb,
                   Widget_args a) {
  XmString s = XmStringCreateLocalized(const_cast<char *>(text));
  a.set(XmNlabelString, s).font();
  Widget w = XtCreateManagedWidget(name, xmPushButtonWidgetClass, form, a.list(), a.count());
  // The string can be freed only after the widget is created; the button keeps its own copy of the
  // label.
  XmStringFree(s);
  XtAddCallback(w, XmNactivateCallback, cb, nullptr);
  return w;
}

// A point list of the revolution section: single selection, its
// selection handled by quad_revoselect_itemCB (client 1 the distance list).
Widget point_list(Widget form, const char *name, int distance_list, Widget_args a) {
  a.set(XmNwidth, 15 * Menu_font_width).set(XmNselectionPolicy, XmSINGLE_SELECT);
  // XmCONSTANT keeps the list at its set width, so a long item cannot widen it and push the
  // neighbouring column aside.
  a.set(XmNvisibleItemCount, 4).set(XmNlistSizePolicy, XmCONSTANT).font();
  Widget w = XmCreateList(form, const_cast<char *>(name), a.list(), a.count());
  XtAddCallback(w, XmNsingleSelectionCallback, quad_revoselect_itemCB,
                (XtPointer)(long)distance_list);
  // XmCreateList returns an unmanaged widget, unlike XtCreateManagedWidget, so the list would not
  // show without this call.
  XtManageChild(w);
  return w;
}

}  // namespace

// ---- the revolution section --------------------------------------------------------------

Widget quad_gen_fdbk_revo_sect(Widget parent) {
  // The form is created unmanaged, so the section stays hidden until the returned widget is
  // managed.
  Widget form = XtCreateWidget("FdbkRevoForm", xmFormWidgetClass, parent, nullptr, 0);

  Widget_args fa;
  fa.attach(XmNtopAttachment, XmATTACH_FORM, nullptr, nullptr, XmNtopOffset, 2);
  fa.attach(XmNleftAttachment, XmATTACH_FORM, nullptr, nullptr, XmNleftOffset, 2);
  fa.attach(XmNrightAttachment, XmATTACH_FORM, nullptr, nullptr, XmNrightOffset, 5);
  Widget frame = XtCreateManagedWidget("FdbkRevodareaFrame", xmFrameWidgetClass, form, fa.list(),
                                       fa.count());
  Widget_args da;
  da.set(XmNheight, 60).set(XmNwidth, 45 * Menu_font_width);
  gwin_transfrevtool_create(frame, da.list(), da.count());  // stores Feedback_rev_widget

  Widget_args dl;
  dl.attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, frame);
  dl.attach(XmNleftAttachment, XmATTACH_FORM, nullptr, nullptr, XmNleftOffset, 15);
  Widget dist_label = transf_label(form, "FdbkRevoDistLabelG", "Distance", dl);

  Widget_args la;
  la.attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, dist_label);
  la.attach(XmNleftAttachment, XmATTACH_FORM);
  Feedback_rev_distlist = point_list(form, "FdbkRevoDistList", 1, la);

  Widget_args sa;
  // The bar's values are list positions counted from 1 and run up to the maximum less the slider
  // size. Here that is 2 - 1 = 1, so the bar cannot move yet; with a slider of 1, a profile of n
  // points needs a maximum of n + 1.
  sa.set(XmNorientation, XmVERTICAL).set(XmNminimum, 1).set(XmNmaximum, 2);
  sa.set(XmNsliderSize, 1).set(XmNvalue, 1);
  sa.attach(XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, Feedback_rev_distlist,
            XmNleftOffset, 1);
  // Attaching top and bottom to the same sides of the distance list keeps the bar exactly as high
  // as the list.
  sa.attach(XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, Feedback_rev_distlist);
  sa.attach(XmNbottomAttachment, XmATTACH_OPPOSITE_WIDGET, XmNbottomWidget,
            Feedback_rev_distlist);
  Feedback_rev_listscrlbar = XtCreateManagedWidget("FdbkRevoListSBar", xmScrollBarWidgetClass,
                                                   form, sa.list(), sa.count());
  XtAddCallback(Feedback_rev_listscrlbar, XmNvalueChangedCallback, quad_revosbar_movedCB, nullptr);
  // Motif reports movement during a drag separately from the final value; with both callbacks set,
  // the lists follow the slider while it is still held.
  XtAddCallback(Feedback_rev_listscrlbar, XmNdragCallback, quad_revosbar_movedCB, nullptr);

  Widget_args rl;
  rl.attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, frame);
  // The radius column hangs on the scroll bar, which hangs on the distance list, so one bar stands
  // between the two lists it scrolls.
  rl.attach(XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, Feedback_rev_listscrlbar,
            XmNleftOffset, 15);
  Widget rad_label = transf_label(form, "FdbkRevoradLabelG", "Radius", rl);

  Widget_args ra;
  ra.attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, rad_label);
  ra.attach(XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, Feedback_rev_listscrlbar,
            XmNleftOffset, 1);
  Feedback_rev_radlist = point_list(form, "FdbkRevoRadList", 0, ra);

  Widget_args dt;
  dt.attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, Feedback_rev_distlist, XmNtopOffset,
            2);
  dt.attach(XmNleftAttachment, XmATTACH_FORM);
  // The distance and radius fields share one callback and both pass a null client, so the client
  // value does not tell which field Return was pressed in.
  Feedback_rev_disttxtf =
      section_field(form, "FdbkRevDistText", quad_revoraddist_chngCB, nullptr, dt);
  Widget_args rt;
  rt.attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, Feedback_rev_radlist, XmNtopOffset,
            2);
  rt.attach(XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, Feedback_rev_listscrlbar,
            XmNleftOffset, 1);
  Feedback_rev_radtxtf = section_field(form, "FdbkRevRadText", quad_revoraddist_chngCB, nullptr, rt);

  Widget_args ta;
  XmString add = XmStringCreateLocalized(const_cast<char *>("Add Point"));
  // XmN_OF_MANY gives the toggle a check box look: it is an independent switch, not one of a radio
  // group.
  ta.set(XmNlabelString, add).set(XmNindicatorType, XmN_OF_MANY).font();
  ta.attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, frame);
  ta.attach(XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, Feedback_rev_radlist,
            XmNleftOffset, 2);
  Feedback_rev_addpttggl = XtCreateManagedWidget("FdbkRevoAddptTggl", xmToggleButtonWidgetClass,
                                                 form, ta.list(), ta.count());
  XmStringFree(add);
  XtAddCallback(Feedback_rev_addpttggl, XmNvalueChangedCallback, quad_revoaddpoint_chngCB, nullptr);

  Widget_args rd;
  rd.attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, Feedback_rev_addpttggl, XmNtopOffset,
            2);
  rd.attach(XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, Feedback_rev_radlist,
            XmNleftOffset, 2);
  Widget redraw = push_button(form, "", "Redraw", quad_revo_redrawCB, rd);
  Widget_args dp;
  dp.attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, redraw, XmNtopOffset, 8);
  dp.attach(XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, Feedback_rev_radlist,
            XmNleftOffset, 2);
  push_button(form, "FdbkRevoDelPntButton", "Delete Point", quad_revo_deleteselpointCB, dp);

  Widget_args ol;
  // The grid starts right under the distance field and its first row holds the X, Y, Z labels, so
  // "Orig" is pushed down past that row to stand beside the origin fields. With a Menu_font_size
  // of 14 the offset is 2 * 14 + 3 = 31.
  ol.attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, Feedback_rev_disttxtf, XmNtopOffset,
            2 * Menu_font_size + 3);
  ol.attach(XmNleftAttachment, XmATTACH_FORM);
  Widget orig = transf_label(form, "FdbkRevOrigLabelG", "Orig", ol);
  Widget_args vl;
  vl.attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, orig, XmNtopOffset, 7);
  vl.attach(XmNleftAttachment, XmATTACH_FORM);
  Widget vect = transf_label(form, "FdbkRevoDvectLabelG", "Vect", vl);

  Widget_args ga;
  ga.attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, Feedback_rev_disttxtf);
  ga.attach(XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, vect);
  Widget grid = coords_grid(form, "FdbkRevoCoordsRowCol", ga);
  static const char *const label_names[3] = {"FdbkRevoxLabelG", "FdbkRevyLabelG",
                                             "FdbkRevzLabelG"};
  static const char *const field_names[6] = {"FdbkRevorgxText", "FdbkRevorgyText",
                                             "FdbkRevorgzText", "FdbkRevAxsxText",
                                             "FdbkRevAxsyText", "FdbkRevAxszText"};
  static const long zeros[6] = {0, 0, 0, 0, 0, 0};
  Widget fields[6];
  fill_grid(grid, label_names, Feedback_rev_lbl, field_names, fields, transf_feedback_updtCB,
            zeros);
  // Named in the reader's refusals by their labels: the grid's fields have
  // none of their own, and the point fields stand under their lists.
  static const char *const Names[6] = {"Orig X", "Orig Y", "Orig Z", "Vect X", "Vect Y", "Vect Z"};
  // Splits the six grid fields into origin and axis: k = 1 stores fields[1] as the origin's Y and
  // fields[4] as the axis's Y. The order of field_names and Names has to match this split.
  for (int k = 0; k < 3; k++) {
    Feedback_rev_origtxtf[k] = fields[k];
    Feedback_rev_axisvtxtf[k] = fields[3 + k];
  }
  for (int k = 0; k < 6; k++) number_field_name(fields[k], Names[k]);
  number_field_name(Feedback_rev_disttxtf, "Distance");
  number_field_name(Feedback_rev_radtxtf, "Radius");
  return form;
}

void quad_revosbar_movedCB(Widget, XtPointer, XtPointer call) {
  auto *cbs = static_cast<XmScrollBarCallbackStruct *>(call);
  // The bar is created before the radius list, so both lists are checked before they are used.
  if (!cbs || !Feedback_rev_distlist || !Feedback_rev_radlist) return;
  // XmListSetPos makes the given item the first visible one and leaves the selection alone. Using
  // the same position in both lists keeps each distance beside its radius: value 3 shows items 3
  // to 6 in each, if there are that many.
  XmListSetPos(Feedback_rev_distlist, cbs->value);
  XmListSetPos(Feedback_rev_radlist, cbs->value);
}

void quad_revoaddpoint_chngCB(Widget w, XtPointer, XtPointer) {
  // The value-changed callback runs after the toggle has switched, so this is the new state.
  int on = XmToggleButtonGetState(w) ? 1 : 0;
  toggle_revtool_add_point(&on, 1);
}

void quad_revo_redrawCB(Widget, XtPointer, XtPointer) {
  revtool_manage_init();
  draw_revtool_area_gl();
}

// ---- the cylinder/cone/sphere section ------------------------------------------------------

namespace {

// The names and widgets of one set of the section.
struct Cylconsph_set {
  // One set describes everything that differs in naming between the two uses. The strings are
  // widget names, and the pointers are the addresses of the variables that receive the created
  // widgets. Both sets are filled by position, so a new member has to be added at the same place
  // in each. The get and set names stay null in the editor's set, which has no such buttons.
  const char *form, *orig, *axis, *grid, *radang, *get, *set;
  const char *labels[3], *fields[6];
  Widget *label_widgets[3], *field_widgets[6], *radang_label, *radang_field;
};

}  // namespace

// Flag 1 builds the Transformation Editor's section, any other flag the clip editor's. The layout
// code is shared; the two differ in names, callbacks, client values and whether the form is
// managed at once, and only the clip editor gets the Get and Set buttons. The created widgets are
// kept in static or global variables, so a second call with the same flag replaces the widgets
// recorded by the first.
Widget quad_gen_cylconsph_sect(Widget parent, int flag) {
  static Widget editor_labels[3], editor_fields[6], editor_radang_label, editor_radang_field;
  const Cylconsph_set editor = {
      "QuadMultForm", "QuadMultOrigLabel", "QuadMultDvectLabel", "QuadMultCoordsRowColumn",
      "QuadMultFdbkRadAng", nullptr, nullptr,
      {"QuadMultFdbkxLabel", "QuadMultFdbkyLabel", "QuadMultFdbkzLabel"},
      {"QuadMultFdbkOrgxTextF", "QuadMultFdbkOrgyTextF", "QuadMultFdbkOrgzTextF",
       "QuadMultFdbkAxsxTextF", "QuadMultFdbkAxsyTextF", "QuadMultFdbkAxszTextF"},
      {&editor_labels[0], &editor_labels[1], &editor_labels[2]},
      {&editor_fields[0], &editor_fields[1], &editor_fields[2], &editor_fields[3],
       &editor_fields[4], &editor_fields[5]},
      &editor_radang_label, &editor_radang_field};
  const Cylconsph_set clip = {
      "ClpDetEdForm", "ClpDetEdOrigLabel", "ClpDetEdDvectLabel", "ClpDetEdCoordsRowColumn",
      "ClpDetEdRadAng", "ClpDetEdCylConGet", "ClpDetEdCylConSet",
      {"ClpDetEdxLabel", "ClpDetEdyLabel", "ClpDetEdzLabel"},
      {"ClpDetEdOrgxTextF", "ClpDetEdOrgyTextF", "ClpDetEdOrgzTextF", "ClpDetEdAxsxTextF",
       "ClpDetEdAxsyTextF", "ClpDetEdAxszTextF"},
      {&Clip_cylconsphx_lbl, &Clip_cylconsphy_lbl, &Clip_cylconsphz_lbl},
      {&Clip_cylconsphorgx_text, &Clip_cylconsphorgy_text, &Clip_cylconsphorgz_text,
       &Clip_cylconsphaxsx_text, &Clip_cylconsphaxsy_text, &Clip_cylconsphaxsz_text},
      &Clip_cylconsphradang_lbl, &Clip_cylconsphradang_text};
  const bool in_editor = flag == 1;
  const Cylconsph_set &s = in_editor ? editor : clip;

  // The editor's form stays hidden until it is managed, while the clip editor's shows along with
  // its parent.
  Widget form = in_editor ? XtCreateWidget(s.form, xmFormWidgetClass, parent, nullptr, 0)
                          : XtCreateManagedWidget(s.form, xmFormWidgetClass, parent, nullptr, 0);
  Widget_args ol;
  // The grid begins at the top of the form with its row of column labels, so "Orig" starts two
  // font sizes lower to line up with the origin row.
  ol.attach(XmNtopAttachment, XmATTACH_FORM, nullptr, nullptr, XmNtopOffset, 2 * Menu_font_size);
  ol.attach(XmNleftAttachment, XmATTACH_FORM);
  Widget orig = transf_label(form, s.orig, "Orig", ol);
  Widget_args al;
  al.attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, orig, XmNtopOffset, 7);
  al.attach(XmNleftAttachment, XmATTACH_FORM);
  Widget axis = transf_label(form, s.axis, "Axis", al);

  Widget_args ga;
  ga.attach(XmNtopAttachment, XmATTACH_FORM);
  ga.attach(XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, axis);
  if (!in_editor) {
    ga.attach(XmNrightAttachment, XmATTACH_FORM);
    // The cast drops the fraction: a font size of 13 gives 84.5 and so a height of 84.
    ga.set(XmNheight, (Dimension)(6.5 * Menu_font_size));
  }
  Widget grid = coords_grid(form, s.grid, ga);
  // Return in the editor's fields applies the typed tool (0); in the
  // clip editor's it carries the field's clip attribute slot.
  static const long editor_clients[6] = {0, 0, 0, 0, 0, 0};
  // Field k carries slot 63 + k, origin first: "Axis Y", k 4, carries 67. The radius or angle
  // field lies outside this run and carries 72, set below. The order has to match that of
  // s.fields.
  static const long clip_slots[6] = {63, 64, 65, 66, 67, 68};
  // The clip handler may be null. The grid fields then get no_handler from section_field, and the
  // radius or angle field gets no callback.
  XtCallbackProc cb = in_editor ? transf_feedback_updtCB : Quad_clip_handlers.text_chng;
  Widget labels[3], fields[6];
  fill_grid(grid, s.labels, labels, s.fields, fields, cb,
            in_editor ? editor_clients : clip_slots);
  // Writing through the pointers fills the editor's statics or the clip editor's globals,
  // whichever set was chosen.
  for (int k = 0; k < 3; k++) *s.label_widgets[k] = labels[k];
  static const char *const Names[6] = {"Orig X", "Orig Y", "Orig Z", "Axis X", "Axis Y", "Axis Z"};
  for (int k = 0; k < 6; k++) {
    *s.field_widgets[k] = fields[k];
    number_field_name(fields[k], Names[k]);
  }

  Widget_args ra;
  ra.attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, grid);
  ra.attach(XmNleftAttachment, XmATTACH_FORM, nullptr, nullptr, XmNleftOffset, 1);
  // Creates the label and its field together and hands them back through s.radang_label and
  // s.radang_field. The lines below read the field from there, to add its callback and to attach
  // the buttons, so this has to come first.
  XtarvCreateInput(form, s.radang, "Angle", FIELD_CHARS, FIELD_CHARS, 0, 0, s.radang_label,
                   s.radang_field, 1, 0, ra.list(), ra.count());
  if (cb)
    XtAddCallback(*s.radang_field, XmNactivateCallback, cb, (XtPointer)(in_editor ? 0L : 72L));

  // The editor's widgets are also copied to the Feedback_cylcon variables, where the code that
  // fills and reads the fields finds them. The return leaves the button code below to the clip
  // editor, so the editor's null button names are not used.
  if (in_editor) {
    for (int k = 0; k < 3; k++) {
      Feedback_cylcon_lbl[k] = labels[k];
      Feedback_cylcon_origtxtf[k] = fields[k];
      Feedback_cylcon_axisvtxtf[k] = fields[3 + k];
    }
    Feedback_cylcon_radanglbl = editor_radang_label;
    Feedback_cylcon_radangtxtf = editor_radang_field;
    return form;
  }
  Widget_args gb;
  gb.attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, *s.radang_field);
  gb.attach(XmNleftAttachment, XmATTACH_FORM, nullptr, nullptr, XmNleftOffset, 5);
  // Both buttons pass the same client value 4; they are told apart by their handlers, get_coords
  // and set_coords.
  XtarvCreateButton(form, s.get, "Get Tool Coords", XtarvPUSHBUTTON, ' ',
                    Quad_clip_handlers.get_coords, (XtPointer)4L, gb.list(), gb.count());
  Widget_args sb;
  sb.attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, *s.radang_field);
  // This button is placed from the grid's right edge and the Get button from the form's left edge,
  // so the two share one row under the radius or angle field.
  sb.attach(XmNrightAttachment, XmATTACH_OPPOSITE_WIDGET, XmNrightWidget, grid, XmNrightOffset,
            30);
  XtarvCreateButton(form, s.set, "Set Tool Coords", XtarvPUSHBUTTON, ' ',
                    Quad_clip_handlers.set_coords, (XtPointer)4L, sb.list(), sb.count());
  return form;
}
