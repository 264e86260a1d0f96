// Quick-edit column (see qedit_icons.h).  Owns the column's widgets, the
// selector table and the six icon tables (their rows' widgets are written
// once when the panels are built; their visible flags by the icon-bar
// preferences), the saved scroll position of each mode and the
// transformation mode saved while frame mode is current.
#include "app/ui/qedit_icons.h"

#include <Xm/ArrowB.h>
#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/LabelG.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/ScrollBar.h>
#include <Xm/ScrolledW.h>
#include <Xm/ToggleB.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/ui/main_toggles.h"
#include "app/ui/main_window.h"
#include "app/ui/part_list.h"
#include "app/ui/transf_buttons.h"
#include "client/command_dlog.h"
#include "data/ui/data_windep.h"
#include "interact/movmnt.h"
#include "palette/annotate.h"
#include "palette/ui/annot_panel.h"
#include "parts/ui/qedit_part.h"
#include "query/ui/plot_panel.h"
#include "render/disobj.h"
#include "render/display.h"
#include "render/entlbl.h"
#include "render/ui/entlbl_dialog.h"
#include "render/view_toggles.h"
#include "ui/balloon_help.h"
#include "ui/general_windep.h"
#include "ui/textc_windep.h"
#include "ui/widget_helpers.h"
#include "view/frames.h"
#include "view/transf_editor.h"
#include "view/ui/frame_panel.h"
#include "view/ui/viewport_panel.h"

// Kind 1 is a plain push button without menu entries. The order argument is the row's 1-based
// place in the column, which gen_qedit_panel follows instead of the place in the table.
#define BUTTON(tag, label, order, icon, cb) \
  {tag, label, 1, order, 1, 1, cb, nullptr, nullptr, icon, nullptr, 0}
// Kind 13 makes gen_qedit_panel build a pulldown from menu. The entry count comes from sizeof, so
// menu has to be an array whose size is visible here; a pointer would give a wrong count.
#define CHOICES(tag, label, order, icon, menu) \
  {tag, label, 13, order, 1, 1, okcallback, nullptr, nullptr, icon, menu, \
   (int)(sizeof menu / sizeof menu[0])}

// qedit_scene_refresh addresses these rows by index (0 to 3, 5 and 6), and the balloon ids are 100
// + index. To move an icon on screen change its order number; moving the row itself means changing
// that function too.
Qedit_icon_rec Qedit_scene_tbl[QEDIT_SCENE_ROWS] = {
    BUTTON("SCEN_HIDSRF", "Hidden\nSurface", 1, "hsurf.xpm", qedit_hsurf_chngCB),
    BUTTON("SCEN_HIDLIN", "Hidden\nLine", 2, "hline.xpm", qedit_hline_chngCB),
    BUTTON("SCEN_ELMLBL", "Element\nLabeling", 3, "elemlblvis.xpm", qedit_elmlbl_chngCB),
    BUTTON("SCEN_NODLBL", "Node\nLabeling", 4, "nodelblvis.xpm", qedit_nodlbl_chngCB),
    BUTTON("SCEN_LBLATT", "Labeling\nAttrs", 5, "labelattrs.xpm", entlbl_manageCB),
    BUTTON("SCEN_AUXCLP", "Auxiliary\nClipping", 6, "auxclip.xpm", qedit_auxclip_chngCB),
    BUTTON("SCEN_GLVIS", "Global Axis\nTriad Visi.", 7, "axisglobal.xpm", frame_globalvis_chngCB),
};
Qedit_icon_rec Qedit_part_tbl[QEDIT_PART_ROWS] = {
    CHOICES("PART_PICKOB", "Pick\nObject", 1, "partpick.xpm", Qedit_picktype_menu),
    BUTTON("PART_VISIBL", "Visibility", 2, "genvisible.xpm", qedit_partvis_chngCB),
    BUTTON("PART_VEWVIS", "Per Viewport\nVisi.", 3, "viewportvis.xpm",
           qedit_partviewpvis_manageCB),
    CHOICES("PART_LINWID", "Line\nWidth", 4, "linewidth.xpm", Qedit_partlinew_menu),
    BUTTON("PART_OPACIT", "Transparency", 5, "transparency.xpm", qedit_parttransp_manageCB),
    CHOICES("PART_ELMREP", "Element\nRepresent", 6, "surfacerep.xpm", Qedit_partrep_menu),
    CHOICES("PART_SYMMET", "Symmetry", 7, "symmetry.xpm", Qedit_partsymm_menu),
    BUTTON("PART_HIDSRF", "Hidden\nSurface", 8, "hsurf.xpm", qedit_parthsurf_chngCB),
    BUTTON("PART_HIDLIN", "Hidden\nLine", 9, "hline.xpm", qedit_parthline_chngCB),
    CHOICES("PART_SHADNG", "Shading\nType", 10, "shadetype.xpm", Qedit_partshadtyp_menu),
    BUTTON("PART_ELMLBL", "Element\nLabeling", 11, "elemlblvis.xpm", qedit_partelemlbl_chngCB),
    BUTTON("PART_NODLBL", "Node\nLabeling", 12, "nodelblvis.xpm", qedit_partnodelbl_chngCB),
    BUTTON("PART_AUXCLP", "Auxiliary\nClipping", 13, "auxclip.xpm", qedit_partauxclip_chngCB),
    BUTTON("PART_NODREP", "Node\nRepresent", 14, "noderep.xpm", qedit_partnoderep_manageCB),
    CHOICES("PART_BNDREP", "Fast\nRep.", 15, "boundbox.xpm", Qedit_partboundrep_menu),
    BUTTON("PART_SELALL", "Select\nAll...", 16, "selectall.xpm", mainedit_part_selectallCB),
    BUTTON("PART_DELETE", "Delete...", 17, "delete.xpm", mainedit_part_deleteCB),
};
// Row indexes follow the annotation editor's icon numbers: qedit_annot_column pairs row r with
// Annot_icon_shown[r] and Annot_icon_state[r]. The order numbers may therefore differ from the row
// order: text justification is row 6 with order 8, text size is row 7 with order 7, so the size
// icon stands above the justification icon.
Qedit_icon_rec Qedit_annot_tbl[QEDIT_ANNOT_ROWS] = {
    BUTTON("ANNO_TXTNEW", "New\nText...", 1, "newtext.xpm", annot_text_managenewCB),
    BUTTON("ANNO_LINNEW", "New\nLine", 2, "newline.xpm", annot_line_newCB),
    BUTTON("ANNO_LOGNEW", "New\nLogo...", 3, "newlogo.xpm", annot_logo_newCB),
    BUTTON("ANNO_OVISIB", "Visibility", 4, "genvisible.xpm", annot_vis_chngCB),
    BUTTON("ANNO_OCOLOR", "Color...", 5, "smallcolor.xpm", annot_rgb_manageselectCB),
    BUTTON("ANNO_OLOCAT", "Location...", 6, "objectloca.xpm", annot_loca_manageCB),
    CHOICES("ANNO_TXTJST", "Text\nJustify", 8, "textjust.xpm", Annottext_just_menu),
    BUTTON("ANNO_TXTSIZ", "Text\nSize...", 7, "textsize.xpm", annot_textsizrot_manageCB),
    BUTTON("ANNO_TXTROT", "Text\nRotation...", 9, "textrotate.xpm", annot_textsizrot_manageCB),
    CHOICES("ANNO_LINARO", "Line\nArrowheads", 10, "linearrows.xpm", Annotline_arrow_menu),
    CHOICES("ANNO_LINWID", "Line\nWidth", 11, "linewidth.xpm", Annotline_width_menu),
    BUTTON("ANNO_LOGSIZ", "Logo\nSize...", 12, "logosize.xpm", annot_logoscale_manageCB),
    CHOICES("ANNO_LGNTYP", "Legend\nType", 13, "legendtype.xpm", Annolgnd_type_menu),
    CHOICES("ANNO_LGNTTL", "Legend\nTitle Loc.", 14, "legendtitlepos.xpm", Annolgnd_title_menu),
    CHOICES("ANNO_LGNTLO", "Legend\nText Disp.", 15, "legendtextpos.xpm", Annolgnd_textpos_menu),
    BUTTON("ANNO_LGNTSZ", "Legend\nText Size...", 16, "legendtextsize.xpm",
           annot_lgndtsize_manageCB),
    BUTTON("ANNO_LGNTFM", "Legend\nText Format...", 17, "legendtextformat.xpm",
           annot_lgndtformat_manageCB),
    BUTTON("ANNO_LGNORI", "Legend\nOrientation", 18, "legendorient.xpm", annot_lgndorient_chngCB),
    BUTTON("ANNO_SELALL", "Select\nAll...", 19, "selectall2.xpm", annot_selectall_manageCB),
    BUTTON("ANNO_ODELET", "Delete", 20, "delete.xpm", annot_deleteCB),
    BUTTON("ANNO_SHOWDF", "Annot\nDefaults", 21, "annotdefaults.xpm", annot_showalldefaults_chng),
};
Qedit_icon_rec Qedit_graph_tbl[QEDIT_GRAPH_ROWS] = {
    BUTTON("PLOT_VISBLE", "Visibility", 1, "genvisible.xpm", plot_vis_chngCB),
    BUTTON("PLOT_PLATTR", "Plot\nAttrs...", 2, "graphattr.xpm", plot_plotattr_manageCB),
    BUTTON("PLOT_AXATTR", "Axis\nAttrs...", 3, "graphaxisattr.xpm", plot_axisattr_manageCB),
    BUTTON("PLOT_CVATTR", "Curve\nAttrs...", 4, "curveattr.xpm", plot_curveattr_manageCB),
    BUTTON("PLOT_SELALL", "Select\nAll...", 5, "selectall2.xpm", plot_selectall_manageCB),
    BUTTON("PLOT_DELETE", "Delete\nPlotter", 6, "delete.xpm", plot_deleteCB),
};
// The layout entries of the first row get pictures of their own from qedit_setup_viewportmenuicons
// once this panel has been built.
Qedit_icon_rec Qedit_viewport_tbl[QEDIT_VIEWPORT_ROWS] = {
    CHOICES("VPRT_LAYOT", "Viewport\nLayouts", 1, "viewportlayout.xpm", Viewp_layout_menu),
    BUTTON("VPRT_VPNEW", "New\nViewport", 2, "newviewport.xpm", viewp_newCB),
    BUTTON("VPRT_VISIB", "Visibility", 3, "genvisible.xpm", viewp_vis_chngCB),
    BUTTON("VPRT_RAISE", "Bring\nForward", 4, "viewportraise.xpm", viewp_pushpopCB),
    BUTTON("VPRT_LOWER", "Move\nBack", 5, "viewportlower.xpm", viewp_pushpopCB),
    BUTTON("VPRT_COLOR", "Color...", 6, "smallcolor.xpm", viewp_colorattr_manageCB),
    BUTTON("VPRT_BORDR", "Border...", 7, "viewportborder.xpm", viewp_borderattr_manageCB),
    BUTTON("VPRT_LOCAT", "Location...", 8, "genericloca.xpm", viewp_locaattr_manageCB),
    BUTTON("VPRT_VWSET", "Special\nAttrs...", 9, "viewportviewset.xpm", viewp_specialattr_manageCB),
    BUTTON("VPRT_SELAL", "Select\nAll...", 10, "selectall.xpm", viewp_selectallCB),
    BUTTON("VPRT_DELET", "Delete", 11, "delete.xpm", viewp_deleteCB),
};
// Row 2 has order 11, so its menu is built after the "All Triad Visibility" icon (order 10) and
// before "Select All..." (order 12), while its balloon id stays 350 + 2 = 352.
Qedit_icon_rec Qedit_frame_tbl[QEDIT_FRAME_ROWS] = {
    BUTTON("FRAM_FRNEW", "New\nFrame", 1, "framenew.xpm", frame_newCB),
    BUTTON("FRAM_ASIGN", "Assign\nParts", 2, "frameassign.xpm", frame_assignpartsCB),
    CHOICES("FRAM_AXPRT", "Transform\nor Define", 11, "frametransf.xpm", Frame_transf_menu),
    BUTTON("FRAM_VISIB", "Visibility", 3, "genvisible.xpm", frame_vis_chngCB),
    BUTTON("FRAM_COLOR", "Color...", 4, "smallcolor.xpm", frame_rgb_manageselectCB),
    CHOICES("FRAM_LINWI", "Line\nWidth", 5, "linewidth.xpm", Frame_linew_menu),
    BUTTON("FRAM_AXATT", "Axis...", 6, "frameaxisattr.xpm", frame_axisattr_manageCB),
    BUTTON("FRAM_COSYM", "Computa.\nSymmetry...", 7, "framecsym.xpm", frame_csymattr_manageCB),
    CHOICES("FRAM_FRTYP", "Coordinate\nSystem", 8, "frametype.xpm", Frame_type_menu),
    BUTTON("FRAM_LOCAT", "Location...", 9, "genericloca.xpm", frame_locattr_manageCB),
    BUTTON("FRAM_LOVIS", "All Triad\nVisibility", 10, "axislocal.xpm", frame_localvis_chngCB),
    BUTTON("FRAM_SELAL", "Select\nAll...", 12, "selectall.xpm", frame_selectallCB),
    BUTTON("FRAM_DELET", "Delete", 13, "delete.xpm", frame_deleteCB),
};
#undef BUTTON
#undef CHOICES

// Drops the int result of qedit_scene_refresh so that the selector table can hold a plain void
// function.
static void scene_refresh() { qedit_scene_refresh(); }

// The row index is the panel index used by Qedit_icon_rowcol and gen_qedit_panel; the number in
// each row is the mode, which is a different numbering. The "View" selector, for example, is row 5
// but mode 0, and "Part" is row 0 but mode 1. build_selectors also reaches rows 4 and 5 by index,
// so the rows cannot be reordered alone.
Qedit_selector_rec Qedit_selectbut_tbl[QEDIT_PANELS] = {
    {"MODE_PART", "P\na\nr\nt", nullptr, 1, qedit_part_refresh},
    {"MODE_ANNO", "A\nn\nn\no\nt", nullptr, 3, annot_icons_refresh},
    {"MODE_PLOT", "P\nl\no\nt", nullptr, 4, plot_icons_refresh},
    {"MODE_VPRT", "V\np\no\nr\nt", nullptr, 5, viewp_icons_refresh},
    {"MODE_FRAM", "F\nr\na\nm\ne", nullptr, 2, frame_icons_refresh},
    {"MODE_SCEN", "V\ni\ne\nw", nullptr, 0, scene_refresh},
};

Widget Qedit_iconform = nullptr;
Widget Qedit_select_rowcol = nullptr;
Widget Qedit_icon_scrollwin = nullptr;
Widget Qedit_icon_scrollhoriz = nullptr;
Widget Qedit_icon_scrollvert = nullptr;
Widget Qedit_iconpanel_rowcol = nullptr;
// Indexed by selector table row, not by mode; qedit_switch_iconpanel_windep translates between the
// two.
Widget Qedit_icon_rowcol[QEDIT_PANELS] = {};
Widget Qedit_iconuparrow_but = nullptr;
Widget Qedit_icondownarrow_but = nullptr;
Widget Qedit_partviewpvis_dialog = nullptr;

// Indexed by mode number, unlike Qedit_icon_rowcol. The modes in the selector table are exactly 0
// to 5, so QEDIT_PANELS entries are enough.
static int Saved_scroll[QEDIT_PANELS];   // vertical scroll position per mode, 0 at start
static int Saved_what_trans = -99;       // What_trans saved on entering frame mode, -99 none

#define SCROLL_STEP (4 * Feature_icon_height)  // 124 px per arrow press

// Works on a copy because the table's label keeps its line breaks for the button text.
// "Hidden\nSurface" becomes "Hidden_Surface" in a widget name and "Hidden Surface" in a caption.
static std::string replace_newlines(const char *text, char with) {
  std::string s(text);
  for (char &c : s)
    if (c == '\n') c = with;
  return s;
}

// Calls the toolkit only when the managed state really changes, which spares a new layout of the
// parent. A null widget is ignored, so callers may pass rows or arrows that have not been built.
static void show_widget(Widget w, bool shown) {
  if (!w) return;
  if (shown && !XtIsManaged(w)) XtManageChild(w);
  if (!shown && XtIsManaged(w)) XtUnmanageChild(w);
}

// ---- building ------------------------------------------------------------------

// The choices of a kind-13 row: a menu bar holding the pulldown, its cascade
// showing the picture.
static Widget choice_icon(Widget parent, const std::string &name, Qedit_icon_rec &r, Pixmap pix,
                          long balloon) {
  Arg a[4];
  Cardinal n = 0;
  XtSetArg(a[n], XmNmarginWidth, 0); n++;
  XtSetArg(a[n], XmNmarginHeight, 0); n++;
  Widget bar = XmCreateMenuBar(parent, const_cast<char *>(name.c_str()), a, n);
  add_balloon_handlers(bar, balloon);
  Widget cascade = XtarvCreatePulldownMenu(bar, r.label, ' ', nullptr, 0, r.options,
                                           r.option_count, 0);
  // Without a picture the cascade keeps the text label it was created with. The margins are cut to
  // almost nothing so that the picture fills the cascade.
  if (pix && cascade)
    XtVaSetValues(cascade, XmNlabelType, XmPIXMAP, XmNlabelPixmap, pix, XmNmarginWidth, 1,
                  XmNmarginHeight, 0, XmNmarginTop, 0, XmNmarginBottom, 0, XmNmarginLeft, 0,
                  XmNmarginRight, 0, nullptr);
  if (r.visible) XtManageChild(bar);
  // The bar, not the cascade, becomes the row's button, so managing or unmanaging it shows or
  // hides the whole menu.
  return bar;
}

// Builds an icon and then its caption for each order number from 1 to rows. The row column lays
// its children out in the order of creation, so this loop fixes the order on screen and puts each
// caption right below its icon. The widgets are stored back into the table rows, where the refresh
// and preference code finds them.
void gen_qedit_panel(int panel, const char *prefix, Qedit_icon_rec *tbl, int rows, int balloon) {
  Widget parent = Qedit_icon_rowcol[panel];
  for (int pos = 1; pos <= rows; pos++) {
    // The first row with the wanted order number wins. If two rows shared a number, the second
    // would never be built and would keep null widgets; a number no row has is simply skipped.
    int j = 0;
    while (j < rows && tbl[j].order != pos) j++;
    if (j == rows) continue;
    Qedit_icon_rec &r = tbl[j];
    // Zero stands for "no picture": the branches below then leave the text label in place.
    Pixmap pix = 0;
    read_icon_picture(parent, r.icon_file, &pix);
    std::string name = std::string(prefix) + replace_newlines(r.label, '_');
    if (r.kind == 13) {
      // The balloon id uses the table row j rather than the screen position, so changing an order
      // number does not attach the wrong help text.
      r.button = choice_icon(parent, name, r, pix, balloon + j);
    } else if (r.kind == 14) {
      r.button = XtarvCreateOptionMenu(parent, name.c_str(), "", nullptr, 0, r.options,
                                       r.option_count, 0);
      show_widget(r.button, r.visible == 1);
    } else {
      Arg a[6];
      Cardinal n = 0;
      // With XmMULTICLICK_KEEP each of several quick clicks activates the button, so a fast double
      // click on an on/off icon flips it twice instead of losing the second click.
      XtSetArg(a[n], XmNmultiClick, XmMULTICLICK_KEEP); n++;
      XtSetArg(a[n], XmNalignment, XmALIGNMENT_CENTER); n++;
      if (pix) {
        XtSetArg(a[n], XmNlabelType, XmPIXMAP); n++;
        XtSetArg(a[n], XmNlabelPixmap, pix); n++;
      }
      r.button = XtarvCreateButton(parent, name.c_str(), r.label, r.kind, ' ', r.callback,
                                   nullptr, a, n);
      // A hidden row is still created and stored, so that main_qedit_panel_reconfig can show it
      // later without rebuilding the panel.
      if (!r.visible) XtUnmanageChild(r.button);
      add_balloon_handlers(r.button, balloon + j);
    }
    std::string caption = replace_newlines(r.label, ' ');
    XmString cs = qvn_xmstring(caption.c_str());
    Arg a[2];
    Cardinal n = 0;
    XtSetArg(a[n], XmNlabelString, cs); n++;
    // Without Lmenufont the gadget falls back on its inherited or default font list.
    if (Lmenufont) {
      XtSetArg(a[n], XmNfontList, Lmenufont); n++;
    }
    r.caption = XmCreateLabelGadget(parent, const_cast<char *>("HelpLabel"), a, n);
    // The label gadget keeps its own copy of the compound string, so this one can be freed at
    // once.
    XmStringFree(cs);
    // A caption needs both its row to be visible and the captions to be switched on.
    if (r.visible && Show_icon_labels) XtManageChild(r.caption);
  }
}

void qedit_setup_viewportmenuicons() {
  // The pictures are matched to the menu entries by position, so this list has to stay in step
  // with the first six entries of Viewp_layout_menu.
  static const char *const pictures[6] = {"viewport1.xpm",  "viewport2v.xpm",  "viewport2h.xpm",
                                          "viewport4q.xpm", "viewport43v.xpm", "viewport43h.xpm"};
  for (int i = 0; i < 6; i++) {
    Widget w = Viewp_layout_menu[i].widget;
    Pixmap pix = 0;
    // An entry without a widget, or whose picture cannot be read, keeps its text.
    if (w && read_icon_picture(w, pictures[i], &pix) == 1)
      XtVaSetValues(w, XmNlabelType, XmPIXMAP, XmNlabelPixmap, pix, nullptr);
  }
}

static void paint_selector(Widget button, Pixel bg);

// Creates the column of mode selectors at the left edge. It has to run before build_panel_area and
// build_arrows, which both attach to Qedit_select_rowcol.
static void build_selectors() {
  Arg a[8];
  Cardinal n = 0;
  XtSetArg(a[n], XmNtopAttachment, XmATTACH_FORM); n++;
  XtSetArg(a[n], XmNleftAttachment, XmATTACH_FORM); n++;
  XtSetArg(a[n], XmNtopOffset, 0); n++;
  // In a horizontal row column with XmPACK_COLUMN, XmNnumColumns counts rows. QEDIT_PANELS rows
  // for as many buttons stack the selectors vertically, one in each row.
  XtSetArg(a[n], XmNorientation, XmHORIZONTAL); n++;
  XtSetArg(a[n], XmNpacking, XmPACK_COLUMN); n++;
  XtSetArg(a[n], XmNnumColumns, QEDIT_PANELS); n++;
  XtSetArg(a[n], XmNmarginWidth, 0); n++;
  XtSetArg(a[n], XmNmarginHeight, 0); n++;
  Qedit_select_rowcol =
      XmCreateRowColumn(Qedit_iconform, const_cast<char *>("qeditselectRowCol"), a, n);
  bool part_done = false;
  for (int r = 0; r < QEDIT_PANELS; r++) {
    Qedit_selector_rec &s = Qedit_selectbut_tbl[r];
    char name[32];
    snprintf(name, sizeof name, "qeditselect%d", r);
    XmString text = qvn_xmstring(s.label);
    n = 0;
    XtSetArg(a[n], XmNlabelString, text); n++;
    s.button = XmCreatePushButton(Qedit_select_rowcol, name, a, n);
    // Mode 1 starts highlighted to match build_panel_area, which manages only panel 0, the part
    // panel, at the start.
    if (s.mode == 1 && !part_done) {
      paint_selector(s.button, Green.pixel);
      part_done = true;
    }
    XmStringFree(text);
    // The client data is the mode, not the row r, because qedit_switch_iconsCB and Saved_scroll
    // work with modes.
    XtAddCallback(s.button, XmNactivateCallback, qedit_switch_iconsCB, (XtPointer)(long)s.mode);
    add_balloon_handlers(s.button, 50 + r);
    XtManageChild(s.button);
  }
  // A mode that is not allowed loses only its selector button; its panel is built all the same, so
  // code that walks the tables still finds widgets there.
  if (!View_mode_allowed) XtUnmanageChild(Qedit_selectbut_tbl[5].button);
  if (!Frame_mode_allowed) XtUnmanageChild(Qedit_selectbut_tbl[4].button);
  XtManageChild(Qedit_select_rowcol);
}

// Nests a scrolled window, a frame and a row column that holds all six panels. Just one panel is
// managed at a time, so the row column takes the size of the panel shown, and that size decides
// whether the arrows are needed.
static void build_panel_area() {
  Arg a[10];
  Cardinal n = 0;
  XtSetArg(a[n], XmNtopAttachment, XmATTACH_FORM); n++;
  XtSetArg(a[n], XmNrightAttachment, XmATTACH_FORM); n++;
  XtSetArg(a[n], XmNbottomAttachment, XmATTACH_FORM); n++;
  XtSetArg(a[n], XmNleftAttachment, XmATTACH_WIDGET); n++;
  XtSetArg(a[n], XmNleftWidget, Qedit_select_rowcol); n++;
  XtSetArg(a[n], XmNwidth, (int)(Mode_icon_width * Feature_icon_createheightfrac)); n++;
  // With automatic scrolling the scrolled window creates its own scroll bars and moves the work
  // window itself. The policy can be set only at creation.
  XtSetArg(a[n], XmNscrollingPolicy, XmAUTOMATIC); n++;
  Qedit_icon_scrollwin =
      XmCreateScrolledWindow(Qedit_iconform, const_cast<char *>("qediticonScrollWin"), a, n);
  XtVaGetValues(Qedit_icon_scrollwin, XmNverticalScrollBar, &Qedit_icon_scrollvert,
                XmNhorizontalScrollBar, &Qedit_icon_scrollhoriz, nullptr);
  // The bars are unmanaged here because the arrow buttons do the scrolling for the user. The
  // vertical bar remains the place where the scroll position is kept: the callbacks read its
  // values and set them.
  if (Qedit_icon_scrollvert) XtUnmanageChild(Qedit_icon_scrollvert);
  if (Qedit_icon_scrollhoriz) XtUnmanageChild(Qedit_icon_scrollhoriz);

  n = 0;
  XtSetArg(a[n], XmNborderWidth, 1); n++;
  Widget frame = XmCreateFrame(Qedit_icon_scrollwin, const_cast<char *>("qediticonFrame"), a, n);
  n = 0;
  XtSetArg(a[n], XmNorientation, XmHORIZONTAL); n++;
  XtSetArg(a[n], XmNpacking, XmPACK_COLUMN); n++;
  XtSetArg(a[n], XmNnumColumns, 1); n++;
  XtSetArg(a[n], XmNmarginWidth, 0); n++;
  XtSetArg(a[n], XmNmarginHeight, 0); n++;
  Qedit_iconpanel_rowcol = XmCreateRowColumn(frame, const_cast<char *>("qediticonpanelRowCol"), a, n);
  // A change in the size of the shown panel arrives here as a ConfigureNotify event and leads to a
  // new decision about the arrows.
  XtAddEventHandler(Qedit_iconpanel_rowcol, StructureNotifyMask, False,
                    main_moderowcol_reconfigureECB, nullptr);
  for (int p = 0; p < QEDIT_PANELS; p++) {
    char name[32];
    snprintf(name, sizeof name, "qediticon%dRowCol", p);
    n = 0;
    XtSetArg(a[n], XmNorientation, XmVERTICAL); n++;
    XtSetArg(a[n], XmNpacking, XmPACK_TIGHT); n++;
    XtSetArg(a[n], XmNnumColumns, 1); n++;
    XtSetArg(a[n], XmNmarginWidth, 0); n++;
    XtSetArg(a[n], XmNmarginHeight, 0); n++;
    Qedit_icon_rowcol[p] = XmCreateRowColumn(Qedit_iconpanel_rowcol, name, a, n);
    // Panel 0 is the only one managed now; the others wait for qedit_switch_iconpanel_windep.
    if (p == 0) XtManageChild(Qedit_icon_rowcol[p]);
  }
  // The first argument is the selector table row, the last the base of the balloon ids. An id is
  // base + table row, so the scene icons use 100 to 106. The bases are 50 apart, which leaves room
  // for 50 rows in a table before its ids run into the next range.
  gen_qedit_panel(5, "QedScene", Qedit_scene_tbl, QEDIT_SCENE_ROWS, 100);
  gen_qedit_panel(0, "QedLocal", Qedit_part_tbl, QEDIT_PART_ROWS, 150);
  gen_qedit_panel(1, "QedTexta", Qedit_annot_tbl, QEDIT_ANNOT_ROWS, 200);
  gen_qedit_panel(2, "QedGraph", Qedit_graph_tbl, QEDIT_GRAPH_ROWS, 250);
  gen_qedit_panel(3, "QedViewp", Qedit_viewport_tbl, QEDIT_VIEWPORT_ROWS, 300);
  // Has to follow the viewport panel, since it needs the widgets of the layout menu's entries and
  // passes over entries that have none.
  qedit_setup_viewportmenuicons();
  gen_qedit_panel(4, "QedFrame", Qedit_frame_tbl, QEDIT_FRAME_ROWS, 350);
  // The row column is managed after its panels are filled, so its first layout already has all the
  // children instead of being repeated for each new icon.
  XtManageChild(Qedit_iconpanel_rowcol);
  XtManageChild(frame);
  // The scrolled window scrolls exactly this widget; the frame carries the row column with all the
  // panels.
  XtVaSetValues(Qedit_icon_scrollwin, XmNworkWindow, frame, nullptr);
  XtManageChild(Qedit_icon_scrollwin);
}

// The arrows sit at the top and the bottom of the icon panel's column, so
// that showing them moves only the panel and never the selector column.
static void build_arrows() {
  // The first pass makes the up arrow, the second the down arrow. Both are left unmanaged;
  // main_modeicon_resize shows them when the panel is taller than the form.
  for (int down = 0; down < 2; down++) {
    Arg a[9];
    Cardinal n = 0;
    XtSetArg(a[n], down ? XmNbottomAttachment : XmNtopAttachment, XmATTACH_FORM); n++;
    XtSetArg(a[n], XmNleftAttachment, XmATTACH_WIDGET); n++;
    XtSetArg(a[n], XmNleftWidget, Qedit_select_rowcol); n++;
    XtSetArg(a[n], XmNrightAttachment, XmATTACH_FORM); n++;
    XtSetArg(a[n], XmNheight, 3 * Menu_font_size); n++;
    XtSetArg(a[n], XmNhighlightThickness, 1); n++;
    XtSetArg(a[n], XmNarrowDirection, down ? XmARROW_DOWN : XmARROW_UP); n++;
    Widget b = XmCreateArrowButton(
        Qedit_iconform, const_cast<char *>(down ? "ModeScrollDnButton" : "ModeScrollUpButton"), a, n);
    // The client data is the direction main_qeditscroll_chngCB expects: 0 for up, 1 for down.
    XtAddCallback(b, XmNactivateCallback, main_qeditscroll_chngCB, (XtPointer)(long)down);
    (down ? Qedit_icondownarrow_but : Qedit_iconuparrow_but) = b;
  }
}

// The order of the steps matters: the panel area and the arrows attach to the selector column, and
// the part icons can be refreshed only once they exist. The form is returned unmanaged, so showing
// it is left to the caller.
Widget gen_qedit_iconsection(Widget parent, ArgList args, Cardinal nargs) {
  Qedit_iconform = XmCreateForm(parent, const_cast<char *>("qediticonDialog"), args, nargs);
  build_selectors();
  build_panel_area();
  build_arrows();
  qedit_part_refresh();
  return Qedit_iconform;
}

// ---- switching modes -----------------------------------------------------------

static int scroll_value() {
  // Without a scroll bar the position counts as 0, the top of the panel.
  int value = 0;
  if (Qedit_icon_scrollvert) XtVaGetValues(Qedit_icon_scrollvert, XmNvalue, &value, nullptr);
  return value;
}

void qedit_switch_iconsCB(Widget, XtPointer mode, XtPointer) {
  // The position has to be read before the switch, because changing the panel changes the scroll
  // bar's range and value. The range test keeps a Current_mode outside the table from indexing
  // past Saved_scroll.
  if (Current_mode >= 0 && Current_mode < QEDIT_PANELS) Saved_scroll[Current_mode] = scroll_value();
  const int m = (int)(long)mode;
  // A mode that no selector has returns -1 and ends the callback here, so m is a valid index of
  // Saved_scroll further down. The 1 asks the switch to adjust What_trans as well.
  if (qedit_switch_iconpanel_windep(m, 1) < 0 || !Qedit_icon_scrollvert) return;
  // The arrows follow the new panel's height only on the row column's next
  // configure notification; the scroll bar still has the slider of the panel
  // left, and a place near the new panel's end would be refused as past it.
  // Settle the arrows first, then put the mode's place back within the range.
  main_modeicon_resize(-1, -1, nullptr);
  int value = 0, slider = 0, inc = 0, page = 0, min = 0, max = 0;
  XtVaGetValues(Qedit_icon_scrollvert, XmNminimum, &min, XmNmaximum, &max, nullptr);
  XmScrollBarGetValues(Qedit_icon_scrollvert, &value, &slider, &inc, &page);
  // The highest value a scroll bar accepts is its maximum minus the slider size. With min 0, max
  // 700 and slider 500, a saved place of 300 becomes 200; a saved place of 150 is kept.
  const int place = std::max(min, std::min(Saved_scroll[m], max - slider));
  // The final True runs the bar's value-changed callbacks, through which the scrolled window moves
  // the panel. Without it the bar would change but the icons would stay where they were.
  XmScrollBarSetValues(Qedit_icon_scrollvert, place, slider, inc, page, True);
}

// The normal button background: that of the "Transf. Edit..." button.
static Pixel normal_background() {
  Pixel bg = 0;
  // The button is found by its exact label, so changing that text in Qedit_transfbut_tbl sends
  // this function to the fallback below.
  for (const Transf_button_rec &r : Qedit_transfbut_tbl)
    if (r.button && strcmp(r.label, "Transf. Edit...") == 0) {
      XtVaGetValues(r.button, XmNbackground, &bg, nullptr);
      return bg;
    }
  // Without the bottom row the selectors' own column has the normal colour.
  if (Qedit_select_rowcol) XtVaGetValues(Qedit_select_rowcol, XmNbackground, &bg, nullptr);
  return bg;
}

// Gives a selector the background bg with the shadows that go with it (so
// that a selector losing the highlight keeps no green edge) and the label
// colour of the column's other selectors.
static void paint_selector(Widget button, Pixel bg) {
  Pixel fg = 0;
  // XmChangeColor computes a new foreground along with the shadows, so the label colour is saved
  // first and put back afterwards.
  XtVaGetValues(button, XmNforeground, &fg, nullptr);
  XmChangeColor(button, bg);
  XtVaSetValues(button, XmNforeground, fg, nullptr);
}

static void draw_mode_screen(int mode) {
  // Modes 0 and 1 share the default branch, the plain viewport display. Frame mode shows the same
  // viewports and then calls the frame notification.
  switch (mode) {
    case 5: display_viewport_mode(); break;
    case 4: display_plotter_mode(); break;
    case 3: display_annotation_mode(); break;
    case 2:
      viewports_display_all();
      frame_notification_mesg_windep();
      break;
    default: viewports_display_all(); break;
  }
}

static void set_what_trans(int value) {
  What_trans = value;
  // The change is recorded only while Recrdr is 1. The transformation dialog is initialised last,
  // after What_trans holds the new value.
  if (Recrdr == 1) transf_record_whattrans(What_trans);
  transf_dialog_init();
}

// 1 when the frame panel's "Transform" choice is set.
static bool transform_chosen() {
  Widget w = Frame_transf_menu[0].widget;
  // Once the menu is built its toggle decides; before that the stored Frame_current_transmode
  // stands in for it.
  if (w) return XmToggleButtonGetState(w) == True;
  return Frame_current_transmode == 1;
}

// Every change of mode goes through here: it finds the selector row, moves the green highlight,
// swaps the panels, redraws the screen, refreshes the new panel's icons and, when asked, adjusts
// What_trans. It returns 1, or -1 for an unknown mode, in which case nothing has been changed.
int qedit_switch_iconpanel_windep(int mode, int follow_transf) {
  int row = -1;
  for (int r = 0; r < QEDIT_PANELS && row < 0; r++)
    if (Qedit_selectbut_tbl[r].mode == mode) row = r;
  if (row < 0) {
    fprintf(stderr, "Bad QuickEdit panel.\n");
    return -1;
  }
  if (Qedit_selectbut_tbl[row].button) paint_selector(Qedit_selectbut_tbl[row].button, Green.pixel);
  // The normal colour is taken from outside the selectors, since a selector may itself be green at
  // this moment.
  const Pixel normal = normal_background();
  for (int r = 0; r < QEDIT_PANELS; r++) {
    Widget panel = Qedit_icon_rowcol[r];
    if (!panel) continue;
    if (r == row) {
      show_widget(panel, true);
    } else if (XtIsManaged(panel)) {
      // Only a panel that was managed gets its selector repainted, so selectors that were not
      // highlighted are left alone.
      XtUnmanageChild(panel);
      if (Qedit_selectbut_tbl[r].button) paint_selector(Qedit_selectbut_tbl[r].button, normal);
    }
  }
  // Current_mode has to be set before the refresh below: qedit_scene_refresh, for one, draws its
  // icons only when Current_mode is 0.
  Current_mode = mode;
  // The main display is redrawn only when the mode really changes; choosing the current mode again
  // still refreshes its icons.
  if (Current_mode != Last_current_mode) draw_mode_screen(Current_mode);
  Last_current_mode = Current_mode;
  if (Qedit_selectbut_tbl[row].refresh) Qedit_selectbut_tbl[row].refresh();
  if (follow_transf) {
    if (mode == 2) {
      // Frame mode uses What_trans for its own two choices, 1 for "Transform" and 10 otherwise, so
      // the value of the other modes is put aside first. With What_trans at 3, entering frame mode
      // with "Transform" chosen saves 3 and sets 1; leaving brings 3 back.
      Saved_what_trans = What_trans;
      set_what_trans(transform_chosen() ? 1 : 10);
    } else {
      // When nothing was saved, as on a switch between two modes other than frame mode, What_trans
      // becomes 0.
      int restored = Saved_what_trans == -99 ? 0 : Saved_what_trans;
      // 1 and 10 belong to frame mode and must not stay current outside it. They can have been
      // saved when frame mode was chosen while one of them was already set.
      if (restored == 1 || restored == 10) restored = 0;
      Saved_what_trans = -99;
      set_what_trans(restored);
    }
  }
  return 1;
}

void qedit_panel_refresh_windep() {
  // Here What_trans decides the mode and not the other way round, so the switch is called with
  // follow_transf 0. With 1 it would overwrite the very value this choice was made from.
  if (What_trans == 1 || What_trans == 10) {
    Frame_current_transmode = What_trans;
    frame_icons_refresh();
    qedit_switch_iconpanel_windep(2, 0);
  } else {
    qedit_switch_iconpanel_windep(1, 0);
  }
}

// ---- drawing an icon's state --------------------------------------------------

// The picture shown by a button, 0 when it shows text.
static Pixmap button_picture(Widget button) {
  // Both variables get defaults first because XtVaGetValues leaves a variable untouched when the
  // widget does not have the resource.
  unsigned char type = XmSTRING;
  Pixmap pix = XmUNSPECIFIED_PIXMAP;
  XtVaGetValues(button, XmNlabelType, &type, XmNlabelPixmap, &pix, nullptr);
  // XmUNSPECIFIED_PIXMAP is not zero, so it is turned into 0 here and callers can use a simple
  // test.
  if (type != XmPIXMAP || pix == XmUNSPECIFIED_PIXMAP) return 0;
  return pix;
}

// Has the button draw its picture again.  Only the button's own area is
// cleared and exposed: switching the label to text and back would resize the
// button twice and lay the whole column out again, leaving every icon of the
// column blank until the column had been exposed anew.
static void show_changed_picture(Widget button) {
  // A button that is not realized has no window to clear; it will show the changed picture when it
  // is first drawn.
  if (!XtIsRealized(button)) return;
  Display *dpy = XtDisplay(button);
  if (XtIsWidget(button)) {
    // Zero width and height stand for the rest of the window, here all of it. The True asks the
    // server for an Expose event, and in answering that the button copies its picture to the
    // screen again.
    XClearArea(dpy, XtWindow(button), 0, 0, 0, 0, True);
  } else {
    // A gadget has no window of its own, so its rectangle is cleared in the parent's window.
    Position x = 0, y = 0;
    Dimension w = 0, h = 0;
    XtVaGetValues(button, XmNx, &x, XmNy, &y, XmNwidth, &w, XmNheight, &h, nullptr);
    XClearArea(dpy, XtWindow(XtParent(button)), x, y, w, h, True);
  }
  // Sends the request at once, so the new state does not wait in the output buffer until the next
  // event is read.
  XFlush(dpy);
}

// Draws into the button's picture with a copy-mode GC, then shows the
// changed picture.  A button without a
// picture shows the state as its text colour instead.
static void draw_state(Widget button, XtPointer state,
                       void (*draw)(Display *, Pixmap, GC, Widget, int on)) {
  if (!button) return;
  Pixmap pix = button_picture(button);
  if (!pix) {
    Pixel black = BlackPixelOfScreen(XtScreen(button));
    // Only state 1 counts as on; other values give black text, just as they give the off drawing
    // when there is a picture.
    XtVaSetValues(button, XmNforeground, (long)state == 1 ? Green.pixel : black, nullptr);
    return;
  }
  Display *dpy = XtDisplay(button);
  XGCValues v;
  v.function = GXcopy;
  // The GC is created for the pixmap because a GC can be used only with drawables of the same
  // depth and screen.
  GC gc = XCreateGC(dpy, pix, GCFunction, &v);
  // The drawing goes into the pixmap itself, so the state survives later exposures without being
  // drawn again.
  draw(dpy, pix, gc, button, (long)state == 1);
  XFreeGC(dpy, gc);
  show_changed_picture(button);
}

// Off half x 0..24, on half x 24..48: the other half is framed black first,
// then the chosen half green.
static void draw_two_state(Display *dpy, Pixmap pix, GC gc, Widget button, int on) {
  // XDrawRectangle covers one pixel more than its width, so two nested outlines make a frame two
  // pixels thick. The off half spans x 0 to 25 and the on half x 24 to 49, which makes columns 24
  // and 25 the side that both frames share. The chosen half is drawn last and so keeps that side
  // green; in the other order the black frame would cover it.
  const int off_x = on ? 0 : 24, on_x = on ? 24 : 0;
  XSetForeground(dpy, gc, BlackPixelOfScreen(XtScreen(button)));
  XDrawRectangle(dpy, pix, gc, off_x, 0, 25, 27);
  XDrawRectangle(dpy, pix, gc, off_x + 1, 1, 23, 25);
  XSetForeground(dpy, gc, Green.pixel);
  XDrawRectangle(dpy, pix, gc, on_x, 0, 25, 27);
  XDrawRectangle(dpy, pix, gc, on_x + 1, 1, 23, 25);
}

static void draw_indicator(Display *dpy, Pixmap pix, GC gc, Widget, int on) {
  Pixel bg = 0;
  get_ui_colorpixelonly(&bg, nullptr, nullptr, nullptr);
  // Off is drawn in the interface background colour, which makes the square disappear. It is 8 by
  // 8 pixels, x 4 to 11 and y 10 to 17.
  XSetForeground(dpy, gc, on ? Green.pixel : bg);
  XFillRectangle(dpy, pix, gc, 4, 10, 8, 8);
}

// For icons whose picture shows the off and on choices side by side. It has the signature of a
// widget callback, but the code here calls it directly with the state in the client data.
void qedit_flip_specialtgglCB(Widget button, XtPointer state, XtPointer) {
  draw_state(button, state, draw_two_state);
}

// For icons with a small on/off square instead of two halves, such as the global axis triad icon.
void qedit_flip_tgglCB(Widget button, XtPointer state, XtPointer) {
  draw_state(button, state, draw_indicator);
}

// ---- view-mode icons -------------------------------------------------------------

// Draws the state a view setting is about to take, flips it and refreshes
// the View menu (and the main toggles for the shading settings).  Refused
// with refused when the current case lacks the ids the setting shows.
static void flip_view_setting(Widget w, int setting, void (*flip)(), const int *available,
                              const char *refused, bool main_toggles) {
  // A null array means that the setting is always available. The test comes before any drawing, so
  // a refused click leaves both the icon and the setting as they were.
  if (available && !available[Case_num]) {
    disperr(refused);
    return;
  }
  // setting is a copy of the value before the flip, so the icon is drawn with its opposite: a
  // value of 1 draws 0, and 0 draws 1.
  qedit_flip_specialtgglCB(w, (XtPointer)(long)(setting ? 0 : 1), nullptr);
  flip();
  // The menu and the main toggles are refreshed after flip, when the setting already has its new
  // value.
  view_menu_init();
  if (main_toggles) main_viewtggls_init();
}

void qedit_hsurf_chngCB(Widget w, XtPointer, XtPointer) {
  // The last argument is true for the two surface and line settings only, because those also
  // appear among the main toggles.
  flip_view_setting(w, Solidt, tggl_hsrf, nullptr, nullptr, true);
}

void qedit_hline_chngCB(Widget w, XtPointer, XtPointer) {
  flip_view_setting(w, Hlinet, tggl_hlin, nullptr, nullptr, true);
}

void qedit_elmlbl_chngCB(Widget w, XtPointer, XtPointer) {
  // Element_labels is looked up for the current case, so the same icon can work in one case and be
  // refused in another.
  flip_view_setting(w, Labele, tggl_elmlbl, Element_labels,
                    "Element labels not available for parts in this case.", false);
}

void qedit_nodlbl_chngCB(Widget w, XtPointer, XtPointer) {
  flip_view_setting(w, Labnod, tggl_nodlbl, Node_labels,
                    "Node labels not available for parts in this case.", false);
}

void qedit_auxclip_chngCB(Widget w, XtPointer, XtPointer) {
  flip_view_setting(w, Plane_clipp_toggle, tggl_auxclip, nullptr, nullptr, false);
}

int qedit_scene_refresh() {
  // The labeling dialog is brought up to date in every mode; the icons below only while the view
  // panel is current.
  entlbl_dialog_init();
  if (Current_mode != 0) return 1;
  // The index is the row in Qedit_scene_tbl. Row 4 opens the labeling attributes and has no on/off
  // state, so its -1 makes the loop pass over it.
  const int settings[6] = {Solidt, Hlinet, Labele, Labnod, -1, Plane_clipp_toggle};
  for (int r = 0; r < 6; r++)
    if (settings[r] >= 0)
      qedit_flip_specialtgglCB(Qedit_scene_tbl[r].button, (XtPointer)(long)settings[r], nullptr);
  // The triad icon carries the small square rather than two halves, so it is drawn apart from the
  // loop, and its state is also kept in the table row.
  qedit_flip_tgglCB(Qedit_scene_tbl[6].button, (XtPointer)(long)Axiso2, nullptr);
  Qedit_scene_tbl[6].state = Axiso2;
  return 1;
}

// ---- scrolling -------------------------------------------------------------------

void main_qeditscroll_chngCB(Widget, XtPointer direction, XtPointer) {
  if (!Qedit_icon_scrollvert) return;
  int value = 0, slider = 0, inc = 0, page = 0, min = 0, max = 0;
  // XmScrollBarSetValues sets the slider size and both increments together with the value, so the
  // present ones are read here and handed back unchanged.
  XtVaGetValues(Qedit_icon_scrollvert, XmNvalue, &value, XmNsliderSize, &slider, XmNincrement,
                &inc, XmNpageIncrement, &page, XmNminimum, &min, XmNmaximum, &max, nullptr);
  if ((long)direction == 1) {
    value += SCROLL_STEP;
    // The bar cannot go beyond its maximum minus the slider size. With a step of 124, max 900 and
    // slider 500, a press at 350 would give 474 and stops at 400.
    if (value > max - slider) value = max - slider;
    fprintf(stderr, "Up-Slider new value is %d.\n", value);
  } else {
    value -= SCROLL_STEP;
    if (value < min + slider) value = min;
    fprintf(stderr, "Down-Slider new value is %d.\n", value);
  }
  XmScrollBarSetValues(Qedit_icon_scrollvert, value, slider, inc, page, True);
}

// Decides whether the scroll arrows are needed and attaches the panel accordingly. A negative
// width asks it to measure the icon panel itself; otherwise height is taken as the panel's height.
void main_modeicon_resize(int width, int height, XEvent *) {
  if (!Qedit_iconform || !Qedit_iconpanel_rowcol) return;
  if (width < 0) {
    Dimension h = 0;
    XtVaGetValues(Qedit_iconpanel_rowcol, XmNheight, &h, nullptr);
    height = h;
  }
  Dimension form_h = 0;
  XtVaGetValues(Qedit_iconform, XmNheight, &form_h, nullptr);
  // The comparison uses the form and not the scrolled window, which gets shorter when the arrows
  // appear. Otherwise showing the arrows could change the outcome of the next decision.
  const bool arrows = (int)form_h < height;
  // When the arrows are already as they should be, nothing is touched. This also stops the resize
  // events from setting off one new layout after another.
  if (arrows == (Qedit_iconuparrow_but && XtIsManaged(Qedit_iconuparrow_but))) return;
  // The panel makes room for the arrows between them; the selector column
  // keeps its place.  The panel hangs on the arrows only while they are
  // managed.
  if (!arrows)
    XtVaSetValues(Qedit_icon_scrollwin, XmNtopAttachment, XmATTACH_FORM, XmNbottomAttachment,
                  XmATTACH_FORM, nullptr);
  show_widget(Qedit_iconuparrow_but, arrows);
  show_widget(Qedit_icondownarrow_but, arrows);
  if (arrows)
    XtVaSetValues(Qedit_icon_scrollwin, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget,
                  Qedit_iconuparrow_but, XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget,
                  Qedit_icondownarrow_but, nullptr);
}

// A notification only says that the panel changed size: by the time it is
// handled the panel may have changed again (a panel refilled on entering its
// mode shrinks to nothing and grows back in one go), and the arrows shown for
// its passing size would lose the place the panel was scrolled to.  The
// panel's size as it now is decides.
void main_moderowcol_reconfigureECB(Widget, XtPointer, XEvent *ev, Boolean *) {
  // StructureNotifyMask also delivers events such as mapping and unmapping; only a configure event
  // can mean a new size.
  if (ev && ev->type == ConfigureNotify) main_modeicon_resize(-1, -1, ev);
}

// ---- icon-bar preferences ------------------------------------------------------

int gen_manageqeditpanel_helptext(Qedit_icon_rec *tbl, int rows) {
  // Touches the captions alone, so switching the captions on or off leaves the icons as they are.
  for (int i = 0; i < rows; i++) show_widget(tbl[i].caption, tbl[i].visible && Show_icon_labels);
  return 1;
}

void main_qedit_panel_reconfig(int rows, Qedit_icon_rec *tbl) {
  for (int i = 0; i < rows; i++) {
    // A row that has not been built is passed over as a whole, caption included; its visible flag
    // takes effect when gen_qedit_panel builds it.
    if (!tbl[i].button) continue;
    show_widget(tbl[i].button, tbl[i].visible == 1);
    show_widget(tbl[i].caption, tbl[i].visible == 1);
  }
}
