// Main window layout.  Fills the widget globals of ui/mainwin_state.h; they
// are written once, here, in the order of construction that the other pieces of
// the window rely on (each attaches to widgets built before it).  What each
// piece does belongs to its own module: feature_icons, qedit_icons,
// transf_buttons, main_toggles, message_window, balloon_help and the menu
// builders of their subsystems.
#include "app/ui/main_window.h"

#include <unistd.h>

#include <Xm/ArrowB.h>
#include <Xm/DrawingA.h>
#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/RowColumn.h>
#include <Xm/ScrolledW.h>
#include <Xm/ScrollBar.h>
#include <Xm/ToggleB.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/ui/case_menu.h"
#include "app/ui/edit_menu.h"
#include "app/ui/feature_icons.h"
#include "app/ui/graphics_windows.h"
#include "app/ui/legend_visibility.h"
#include "app/ui/main_toggles.h"
#include "app/ui/qedit_icons.h"
#include "app/ui/transf_buttons.h"
#include "client/command_dlog.h"
#include "client/file_select_comm.h"
#include "client/startup.h"
#include "interact/ui/tools_menu.h"
#include "parts/part_apply.h"
#include "query/ui/query_menu.h"
#include "render/display.h"
#include "render/ui/view_menu.h"
#include "state/ui/file_menu.h"
#include "state/ui/iconpanel.h"
#include "ui/balloon_help.h"
#include "ui/general_windep.h"
#include "ui/help_menu.h"
#include "ui/textc_windep.h"
#include "ui/widget_helpers.h"
#include "base/whole_file.h"

// Builds the main window as one Motif form and supplies the reader for its icon pictures.
// create_mainx_interf runs the static builders from top to bottom; each stores its widgets in
// shared globals, and later builders attach to those, so the order of calls is part of the layout.
// Menus come after the layout, and finally the toggles are set from the current state. The icon
// reader hands libXpm its own colour functions, which work out pixels locally where the visual
// allows it and otherwise ask the X server.
const int Feature_icon_height = 31;
const int Feature_icon_width = 44;
const float Feature_icon_createheightfrac = 1.55f;
const float Feature_icon_scrollheightfrac = 1.4f;
const int Mode_icon_width = 50;

// Colour distance on the X scale of 0 to 65535 per channel, within which libXpm may take a similar
// colour from the colormap when the wanted one can't be allocated.
#define ICON_CLOSENESS 35000

// The channel under an 8-bit mask: its shift, or -1 for another width.
static int channel_shift8(unsigned long mask) {
  // The mask 0xff0000 is shifted 16 times, leaves 0xff and gives 16. The 5-bit mask 0xf800 leaves
  // 0x1f and gives -1, and so does an empty mask, for which the loop doesn't run.
  int shift = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    shift++;
  }
  return mask == 0xff ? shift : -1;
}

// Returns 1 with the pixel and the rounded colour filled in, or 0 with the colour untouched, so
// the caller can still pass the original request to XAllocColor. The tests therefore come before
// the first write.
int icon_truecolor_pixel(const Visual *visual, XColor *color) {
  if (!visual || visual->c_class != TrueColor) return 0;
  int shift[3] = {channel_shift8(visual->red_mask), channel_shift8(visual->green_mask),
                  channel_shift8(visual->blue_mask)};
  // One channel of another width is enough to refuse, as on a 16-bit display with 5, 6 and 5 bits.
  if (shift[0] < 0 || shift[1] < 0 || shift[2] < 0) return 0;
  // Pointers to the three fields let the loop rewrite the caller's colour in place: red 0x1234 has
  // level 0x12 and is stored back as 0x1212.
  unsigned short *value[3] = {&color->red, &color->green, &color->blue};
  color->pixel = 0;
  for (int c = 0; c < 3; c++) {
    // The server keeps a channel's top 8 bits and stores level i as i * 257.
    unsigned level = *value[c] >> 8;
    *value[c] = (unsigned short)(level * 257u);
    // With shifts of 16, 8 and 0, the levels 0x12, 0x80 and 0xff combine to the pixel 0x1280ff.
    color->pixel |= (unsigned long)level << shift[c];
  }
  color->flags = DoRed | DoGreen | DoBlue;
  return 1;
}

// Colour allocation of the icon reader on a TrueColor visual with 8-bit
// channels: the pixel XAllocColor would answer, worked out here instead of
// one round trip to the X server per colour of every icon.
static int icon_alloc_color(Display *dpy, Colormap cmap, char *name, XColor *color,
                            void *visual) {
  // libXpm passes a null name when the colour's values are already filled in. Its convention for
  // the result is negative for a name that can't be parsed, 0 for a failed allocation and positive
  // for success.
  if (name && !XParseColor(dpy, cmap, name, color)) return -1;
  if (icon_truecolor_pixel(static_cast<const Visual *>(visual), color)) return 1;
  return XAllocColor(dpy, cmap, color) ? 1 : 0;
}

// Nothing to give back for colours that were never allocated; others go
// back as the reader would have returned them.
static int icon_free_colors(Display *dpy, Colormap cmap, Pixel *pixels, int n, void *visual) {
  XColor probe;
  // The answer depends on the visual alone, so freeing takes the same branch as allocating did.
  // The colour worked out in probe is not used.
  if (icon_truecolor_pixel(static_cast<const Visual *>(visual), &probe)) return 1;
  XFreeColors(dpy, cmap, pixels, n, 0);
  return 1;
}

// Returns 1 and leaves the pixmap to the caller, or returns -1 with the pixmap set to 0. The
// widget provides just the display and screen, so it need not be realised.
int read_icon_picture(Widget w, const char *file, Pixmap *pixmap) {
  *pixmap = 0;
  Display *dpy = XtDisplay(w);
  char path[HOME_DIR_TEXT + 64];
  // snprintf cuts a path that is too long for the buffer instead of writing past its end.
  snprintf(path, sizeof path, "%s/icons/%s", Quivane_home_directory, file);
  XpmAttributes attr;
  // libXpm reads just the fields named in this mask, and the rest of attr is uninitialised. A
  // further field set below needs its bit added here.
  attr.valuemask = XpmCloseness | XpmAllocColor | XpmFreeColors | XpmColorClosure;
  attr.closeness = ICON_CLOSENESS;
  attr.alloc_color = icon_alloc_color;
  attr.free_colors = icon_free_colors;
  // Reaches both colour functions as their last argument. The default visual is the right one
  // because the pixmap is created for the root window, which uses it.
  attr.color_closure = DefaultVisualOfScreen(XtScreen(w));
  Pixmap mask = 0;
  Window root = RootWindowOfScreen(XtScreen(w));
  // libXpm would wait on a FIFO put in the icon's place.
  const int fd = regular_file_open(path, nullptr);
  if (fd < 0) return -1;
  // The descriptor served as a test of the file type; libXpm opens the file again by its path.
  close(fd);
  if (XpmReadFileToPixmap(dpy, root, path, pixmap, &mask, &attr) != XpmSuccess) {
    *pixmap = 0;
    return -1;
  }
  // A mask comes back just for pictures with transparent pixels. It is not passed on, so it has to
  // be freed here or it would stay on the server.
  if (mask) XFreePixmap(dpy, mask);
  return 1;
}

void main_status_exposeCB(Widget, XtPointer, XtPointer) {
  // An expose before the window exists is ignored, because the graphics context below needs a real
  // X window.
  if (!Main_status || !XtIsRealized(Main_status)) return;
  // Created at the first expose that finds the menu font loaded, then kept for later ones.
  if (!Main_statusGC && Menufontstruct) {
    XGCValues v;
    v.font = Menufontstruct->fid;
    Main_statusGC = XCreateGC(XtDisplay(Main_status), XtWindow(Main_status), GCFont, &v);
  }
  unset_working_cursor();
}

// The icon directory must hold "color.xpm"; without it the program ends.
static void check_icon_directory() {
  std::string path = std::string(Quivane_home_directory) + "/icons/color.xpm";
  int mode = 0, report = 0;
  if (chkfil(path.c_str(), &mode, &report) == 1) return;
  fprintf(stderr, "*************************************************\n");
  fprintf(stderr, "* Error - Could not find icons to initialize    *\n");
  fprintf(stderr, "*         interface.  Please make sure you have *\n");
  fprintf(stderr, "*         set the QUIVANE7_HOME environment     *\n");
  fprintf(stderr, "*         variable.                             *\n");
  fprintf(stderr, "*************************************************\n");
  exit(-1);
}

// Returns the frame, not the drawing area, because the frame is the form's child and the menu bar
// attaches to it. With w = 8 and s = 14 the drawing area is 45 * 8 + 90 = 450 wide and 20 high.
static Widget status_area(Widget form, int w, int s) {
  Widget_args fa;
  fa.attach(XmNtopAttachment, XmATTACH_FORM).attach(XmNrightAttachment, XmATTACH_FORM);
  fa.set(XmNborderWidth, 2);
  Widget frame = XmCreateFrame(form, const_cast<char *>("mainFrame"), fa.list(), fa.count());
  Widget_args da;
  da.set(XmNwidth, 45 * w + 90).set(XmNheight, s + 6);
  Main_status = XmCreateDrawingArea(frame, const_cast<char *>("mainStatDrawingArea"), da.list(),
                                    da.count());
  XtAddCallback(Main_status, XmNexposeCallback, main_status_exposeCB, nullptr);
  XtManageChild(Main_status);
  XtManageChild(frame);
  return frame;
}

static void feature_strip(Widget form, int w, int s) {
  // The up arrow must come first, since the down arrow is attached beneath it.
  for (int down = 0; down < 2; down++) {
    Widget_args a;
    a.set(XmNarrowDirection, down ? XmARROW_DOWN : XmARROW_UP);
    if (down)
      a.attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, Main_featscroll_up);
    else
      a.attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, Main_menubar);
    a.attach(XmNrightAttachment, XmATTACH_FORM, nullptr, nullptr, XmNrightOffset, 2);
    a.set(XmNheight, 2 * s).set(XmNwidth, 3 * w);
    Widget b = XmCreateArrowButton(
        form, const_cast<char *>(down ? "mainfeatScrollDnButton" : "mainfeatScrollUpButton"),
        a.list(), a.count());
    // The client data gives the direction: 0 for up, 1 for down.
    XtAddCallback(b, XmNactivateCallback, main_featurescroll_chngCB, (XtPointer)(long)down);
    (down ? Main_featscroll_down : Main_featscroll_up) = b;
  }

  Widget_args fa;
  fa.attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, Main_menubar, XmNtopOffset, 2);
  fa.attach(XmNleftAttachment, XmATTACH_FORM, nullptr, nullptr, XmNleftOffset, 2);
  // Keeps the strip clear of the arrows at the right edge: with w = 8 it stops 32 pixels short,
  // while the arrows take 24 plus their offset of 2.
  fa.attach(XmNrightAttachment, XmATTACH_FORM, nullptr, nullptr, XmNrightOffset, 4 * w);
  // 31 * 1.55 is 48.05, cut to 48: room for one line of icons and part of a second.
  fa.set(XmNheight, (int)(Feature_icon_height * Feature_icon_createheightfrac));
  fa.set(XmNresizeHeight, False);
  Widget featform = XmCreateForm(form, const_cast<char *>("mainfeatForm"), fa.list(), fa.count());

  Widget_args sa;
  sa.attach(XmNtopAttachment, XmATTACH_FORM).attach(XmNbottomAttachment, XmATTACH_FORM);
  sa.attach(XmNleftAttachment, XmATTACH_FORM).attach(XmNrightAttachment, XmATTACH_FORM);
  sa.set(XmNscrollingPolicy, XmAUTOMATIC).set(XmNscrollBarDisplayPolicy, XmSTATIC);
  Main_featureicon_scrollwin = XmCreateScrolledWindow(
      featform, const_cast<char *>("mainfeatScrollWin"), sa.list(), sa.count());
  Widget vbar = nullptr, hbar = nullptr;
  XtVaGetValues(Main_featureicon_scrollwin, XmNverticalScrollBar, &vbar, XmNhorizontalScrollBar,
                &hbar, nullptr);
  // The bars are hidden but not destroyed; feature_strip_scrollbars still receives them, and the
  // arrow buttons take their place on screen.
  if (vbar) {
    XtUnmanageChild(vbar);
    XtVaSetValues(vbar, XmNsliderSize, 30, nullptr);
  }
  if (hbar) XtUnmanageChild(hbar);
  feature_strip_scrollbars(vbar, hbar);

  Widget_args ra;
  ra.set(XmNorientation, XmHORIZONTAL).set(XmNpacking, XmPACK_TIGHT);
  // The fixed width makes a horizontal row column wrap: icons that don't fit in 860 pixels go to a
  // further line. If it could grow in width, they would stay on one line.
  ra.set(XmNmarginWidth, 0).set(XmNmarginHeight, 0).set(XmNwidth, 860).set(XmNresizeWidth, False);
  Main_featureicon_rowcol = XmCreateRowColumn(
      Main_featureicon_scrollwin, const_cast<char *>("mainfeatRowColumn"), ra.list(), ra.count());
  XtManageChild(Main_featureicon_rowcol);
  XtVaSetValues(Main_featureicon_scrollwin, XmNworkWindow, Main_featureicon_rowcol, nullptr);
  XtManageChild(Main_featureicon_scrollwin);
  XtManageChild(featform);
}

// Builds the label first, as both lists hang below it and meet at its left edge. Afterwards the
// shared part-list globals refer to this pair, which main_partlargelist_open later saves and
// replaces.
static void part_lists(Widget form, int w) {
  Widget_args la;
  la.attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, Main_featureicon_scrollwin,
            XmNtopOffset, 1);
  // Leaves the width of the indicator column, 26 pixels with w = 8, the same formula as in the
  // large window.
  la.attach(XmNleftAttachment, XmATTACH_FORM, nullptr, nullptr, XmNleftOffset, 3 * w + 2);
  la.set(XmNforeground, Section_color.pixel).font();
  XmString text = qvn_xmstring("Select Part(s) To Operate On");
  la.set(XmNlabelString, (XtArgVal)text);
  Widget label = XmCreateLabel(form, const_cast<char *>("mainpartLbl"), la.list(), la.count());
  XmStringFree(text);
  XtManageChild(label);

  Widget_args ia;
  ia.attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, label);
  ia.attach(XmNleftAttachment, XmATTACH_FORM, nullptr, nullptr, XmNleftOffset, 2);
  ia.attach(XmNrightAttachment, XmATTACH_WIDGET, XmNrightWidget, label);
  // Extended selection, eight visible rows and the font match the part list below, so a row here
  // stands beside its part.
  ia.set(XmNselectionPolicy, XmEXTENDED_SELECT).set(XmNvisibleItemCount, 8);
  ia.set(XmNlistSizePolicy, XmCONSTANT).font();
  Main_partindic_list =
      XmCreateList(form, const_cast<char *>("mainpartindicList"), ia.list(), ia.count());
  XtManageChild(Main_partindic_list);

  Widget_args pa;
  pa.attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, label);
  // Aligned with the label's left edge, not placed after its right one, so the parts start where
  // the indicator column ends.
  pa.attach(XmNleftAttachment, XmATTACH_OPPOSITE_WIDGET, XmNleftWidget, label);
  pa.set(XmNwidth, 30 * w).set(XmNselectionPolicy, XmEXTENDED_SELECT);
  pa.set(XmNvisibleItemCount, 8).set(XmNlistSizePolicy, XmCONSTANT);
  pa.set(XmNscrollBarDisplayPolicy, XmSTATIC).font();
  Main_part_list =
      XmCreateScrolledList(form, const_cast<char *>("mainpartList"), pa.list(), pa.count());
  XtAddCallback(Main_part_list, XmNdefaultActionCallback, main_partlist_selectdblCB, nullptr);
  XtAddCallback(Main_part_list, XmNextendedSelectionCallback, main_partlist_selectCB, nullptr);
  XtVaGetValues(XtParent(Main_part_list), XmNverticalScrollBar, &Main_part_vertscrollbar, nullptr);
  // Connects the two lists, which otherwise scroll separately.
  main_partlist_follow_scrollbar(Main_part_vertscrollbar);
  XtManageChild(Main_part_list);
}

// One toggle of the toggle row, placed beside prev (top aligned with top_w).
static Widget toggle(Widget form, const char *name, const char *label, XtCallbackProc cb,
                     Widget top_w, Widget prev, int left_offset, long balloon) {
  Widget_args a;
  // Without prev the toggle starts a row: it goes below top_w and left_offset counts from the
  // form's edge. With prev, top_w is a toggle of the same row and the offset is the gap after
  // prev.
  if (prev) {
    a.attach(XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, top_w);
    a.attach(XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, prev, XmNleftOffset, left_offset);
  } else {
    a.attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, top_w);
    a.attach(XmNleftAttachment, XmATTACH_FORM, nullptr, nullptr, XmNleftOffset, left_offset);
  }
  a.set(XmNindicatorType, XmN_OF_MANY).set(XmNmarginWidth, 0).set(XmNmarginHeight, 0).font();
  XmString s = qvn_xmstring(label);
  a.set(XmNlabelString, (XtArgVal)s);
  Widget t = XmCreateToggleButton(form, const_cast<char *>(name), a.list(), a.count());
  // The toggle keeps its own copy of the label, so the string is released once the widget exists.
  XmStringFree(s);
  XtAddCallback(t, XmNvalueChangedCallback, cb, nullptr);
  add_balloon_handlers(t, balloon);
  XtManageChild(t);
  return t;
}

static void toggle_row(Widget form, int w) {
  // The scrolled window around the list is the form's child, so the row is placed below it and not
  // below the inner list.
  Widget top = XtParent(Main_part_list);
  // Starts the chain at 15 * w, 120 pixels with w = 8. Each later toggle names the one before it
  // as its left neighbour, so adding or moving one means changing the next call too.
  Main_hsurf_tggl = toggle(form, "mainhsurfToggle", "Shaded", main_hsurf_chngCB, top, nullptr,
                           15 * w, 508);
  Main_hline_tggl = toggle(form, "mainhlineToggle", "Hidden Line", main_hline_chngCB,
                           Main_hsurf_tggl, Main_hsurf_tggl, 1, 509);
  Main_cursor_tggl = toggle(form, "maincursorToggle", "Cursor", main_cursor_chngCB,
                            Main_hsurf_tggl, Main_hline_tggl, 6 * w, 511);
  Main_line_tggl = toggle(form, "mainlineToggle", "Line", main_line_chngCB, Main_hsurf_tggl,
                          Main_cursor_tggl, 2, 512);
  Main_plane_tggl = toggle(form, "mainplaneToggle", "Plane", main_plane_chngCB, Main_hsurf_tggl,
                           Main_line_tggl, 2, 513);
  // Aligning with Plane keeps the same line, because Plane is itself aligned with the first
  // toggle.
  Main_axis_tggl = toggle(form, "mainaxisToggle", "Axis", main_axis_chngCB, Main_plane_tggl,
                          Main_plane_tggl, 6 * w, 514);
  Main_fastdisplay_tggl = toggle(form, "mainfastdisplayToggle", "Fast Display",
                                 main_fastdisplay_chngCB, Main_axis_tggl, Main_axis_tggl, 6 * w, 516);
}

static void info_and_legend(Widget form, int w) {
  Widget_args ia;
  // Sharing the bottom edge of the Plane toggle puts the button on the toggle row's line, at the
  // other end of the form.
  ia.attach(XmNbottomAttachment, XmATTACH_OPPOSITE_WIDGET, XmNbottomWidget, Main_plane_tggl);
  ia.attach(XmNrightAttachment, XmATTACH_FORM, nullptr, nullptr, XmNrightOffset, 1);
  Main_info_button = XtarvCreateButton(form, "mainViewXm", " Info... ", XtarvPUSHBUTTON, ' ',
                                       manage_message_dialogCB, nullptr, ia.list(), ia.count());
  XtVaGetValues(Main_info_button, XmNbackground, &Main_originfo_pixel, nullptr);
  add_balloon_handlers(Main_info_button, 510);

  Widget_args la;
  la.attach(XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, Main_info_button);
  la.attach(XmNrightAttachment, XmATTACH_WIDGET, XmNrightWidget, Main_info_button, XmNrightOffset,
            2 * w);
  Main_showlegend_but = XtarvCreateButton(form, "mainshowlegend", "Legend...", XtarvPUSHBUTTON,
                                          ' ', main_showlegendCB, nullptr, la.list(), la.count());
  add_balloon_handlers(Main_showlegend_but, 515);
}

// Takes the space to the right of the part list, between the feature strip and the Info button, so
// those three must already be built.
static void interaction_area(Widget form) {
  Widget_args a;
  a.attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, Main_featureicon_scrollwin);
  a.attach(XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, XtParent(Main_part_list),
           XmNleftOffset, 10);
  a.attach(XmNrightAttachment, XmATTACH_FORM, nullptr, nullptr, XmNrightOffset, 2);
  a.attach(XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, Main_info_button,
           XmNbottomOffset, 1);
  a.set(XmNscrollingPolicy, XmAUTOMATIC).set(XmNvisualPolicy, XmVARIABLE);
  Main_interact_win = XmCreateScrolledWindow(form, const_cast<char *>("maininteractScrollWin"),
                                             a.list(), a.count());
  Widget_args r;
  // Column packing gives the panels cells of equal size, stacked in a single column.
  r.set(XmNorientation, XmVERTICAL).set(XmNpacking, XmPACK_COLUMN).set(XmNnumColumns, 1);
  r.set(XmNmarginWidth, 0).set(XmNmarginHeight, 0);
  Main_interact_rowcol = XmCreateRowColumn(Main_interact_win,
                                           const_cast<char *>("maininteractRowCol"), r.list(),
                                           r.count());
  XtManageChild(Main_interact_rowcol);
  // The scrolled window sets its scrolling range by the size of this widget, so it scrolls when
  // the panels outgrow the visible area.
  XtVaSetValues(Main_interact_win, XmNworkWindow, Main_interact_rowcol, nullptr);
  XtManageChild(Main_interact_win);
}

static void view_buttons(Widget form, int w) {
  static const struct {
    const char *name;
    const char *label;
    long code;
    long balloon;
  } rows[7] = {{"mainViewXm", "+X", 3, 503},       {"mainViewYm", "+Y", 4, 504},
               {"mainViewZm", "+Z", 5, 505},       {"mainViewXp", "-X", 6, 500},
               {"mainViewYp", "-Y", 7, 501},       {"mainViewZp", "-Z", 8, 502},
               {"mainViewPrevious", "Last", 9, 506}};
  // The first button is placed from Main_transfbut_form, which must already exist, and each later
  // one from its left neighbour. The codes 3 to 9 reach main_viewpointCB as client data, so "Last"
  // sends 9.
  for (int i = 0; i < 7; i++) {
    Widget_args a;
    if (i == 0) {
      a.attach(XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, Main_transfbut_form);
      a.attach(XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, Main_transfbut_form,
               XmNleftOffset, 5 * w);
    } else {
      a.attach(XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, Main_viewpos_buttons[0]);
      a.attach(XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, Main_viewpos_buttons[i - 1]);
    }
    Main_viewpos_buttons[i] =
        XtarvCreateButton(form, rows[i].name, rows[i].label, XtarvPUSHBUTTON, ' ',
                          main_viewpointCB, (XtPointer)rows[i].code, a.list(), a.count());
    add_balloon_handlers(Main_viewpos_buttons[i], rows[i].balloon);
  }
  // Stands at the end of the bottom row, after the seventh button (index 6), though it is built by
  // the same helper as the toggle row.
  Main_tooltips_tggl = toggle(form, "maintooltipToggle", "Tool Tips", pref_balloonhelp_chngCB,
                              Main_viewpos_buttons[0], Main_viewpos_buttons[6], 2 * w, 517);
}

// Builds the window's contents inside parent and returns the managed form. The calls below can't
// be reordered freely: a piece attached to a global that is still null would lose its place in the
// layout.
Widget create_mainx_interf(Widget parent) {
  // The quick panels built here and the command lines each build their own
  // pending part change.
  Cmd_line_pending_bracket = part_pending_line_bracket;
  // A font width of 0 would collapse the offsets and widths that are multiples of w, so 8 pixels
  // are assumed until a real width is known.
  const int w = Menu_font_width > 0 ? Menu_font_width : 8;
  const int s = Menu_font_size;
  Widget form = XmCreateForm(parent, const_cast<char *>("mainForm"), nullptr, 0);
  // Comes before the menu bar, whose right edge stops 5 pixels short of this frame.
  Widget status_frame = status_area(form, w, s);

  Widget_args ma;
  ma.attach(XmNtopAttachment, XmATTACH_FORM, nullptr, nullptr, XmNtopOffset, 1);
  ma.attach(XmNleftAttachment, XmATTACH_FORM, nullptr, nullptr, XmNleftOffset, 1);
  ma.attach(XmNrightAttachment, XmATTACH_WIDGET, XmNrightWidget, status_frame, XmNrightOffset, 5);
  ma.set(XmNmarginWidth, 0).set(XmNmarginHeight, 0);
  Main_menubar = XmCreateMenuBar(form, const_cast<char *>("mainMenuBar"), ma.list(), ma.count());
  XtManageChild(Main_menubar);
  Main_control_form = form;

  feature_strip(form, w, s);
  // Runs before the first icon is read, so a wrong home directory ends the program with a message
  // instead of a window without pictures.
  check_icon_directory();
  display_main_feature_icons();
  part_lists(form, w);
  toggle_row(form, w);
  info_and_legend(form, w);
  interaction_area(form);

  Widget_args qa;
  // The icon section runs from below the Info button to the bottom of the form along the left
  // edge, and the graphics area later starts at its right side.
  qa.attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, Main_info_button);
  qa.attach(XmNbottomAttachment, XmATTACH_FORM).attach(XmNleftAttachment, XmATTACH_FORM);
  XtManageChild(gen_qedit_iconsection(form, qa.list(), qa.count()));
  gen_transf_butsection();
  view_buttons(form, w);

  // The graphics area gets what the others leave: below the Info button, right of the icon section
  // and above the transformation row. It is attached on four sides, so it takes up changes in the
  // window's size.
  Widget_args ga;
  ga.attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, Main_info_button);
  ga.attach(XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, Qedit_iconform);
  ga.attach(XmNrightAttachment, XmATTACH_FORM);
  ga.attach(XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, Qedit_transficon_rowcol);
  XtManageChild(gen_graphics_win(form, ga.list(), ga.count()));
  create_mainmessage_dialog();

  // A Motif menu bar lays out its titles in the order they are created, so the order of these
  // calls matters on screen.
  create_file_interf(Main_menubar);
  create_edit_interf(Main_menubar);
  create_query_interf(Main_menubar);
  create_view_interf(Main_menubar);
  create_tools_interf(Main_menubar);
  create_prefs_interf(Main_menubar);
  create_case_interf(Main_menubar);
  create_help_interf(Main_menubar);

  // Managing the form after its children lets it work out their layout together instead of once
  // for each child added.
  XtManageChild(form);
  // The toggles were created unset, so the current settings are shown now; before toggle_row and
  // view_buttons had run, these calls would have found no toggles and returned 0.
  main_viewtggls_init();
  main_tooltggls_init();
  main_tooltiptggl_init();
  return form;
}
