// Annotation mode of the graphics window and the drawing of annotations.
// The annotation stores are in model/annotation.h, the expansion of coded
// texts in annot_codes.h.
#pragma once

#include <cstdio>

#include "model/annotation.h"
#include "model/palette.h"  // LEGEND_SETTINGS
#include "palette/annot_codes.h"  // load_dynamic_strings

// Annotation mode of the graphics window (mode 3).  Captures the bare
// scene (no annotation, legends or heads-up panel) into Parray.
void annotate_read_window_image();
// The mode's screen: the captured scene (captured first when the mode's
// screen was not the last drawn), a cross through the window's centre, the
// annotation with every item's handles, the legends with their selection
// marks; then the buffers are swapped.
void display_annotation_mode();
// The modal loop of the pointer in the graphics window while in the mode
// (what one press does is in annot_mode.h); it returns when the pointer
// enters or leaves a window, after rewriting the heads-up panel's file
// when the panel moved.  The argument is ignored.
void annotation_move_manage(int unused);

// The archive section "annotate_view": the stores, their marks (legends
// included) and the text, line and logo defaults; marker bars are not
// archived.  Modes 0 save, 2 restore, 4 reset (the stores, not the
// defaults), 5 and 6 the scenario form written and read; any other mode
// does nothing.  1, or -1 after the reason on standard error.
int annotate_bkup(FILE *fp, int mode);

// Draws the 2-D annotation over the scene of the display being drawn:
// logos, lines, marker bars and texts (while text display is on, in
// annotation mode, or the start screen's texts), then the heads-up macro
// panel when it is shown.  With Annot_pick_flag set it draws nothing
// visible and fills Annot_select_buffer with the names of the items under
// the pointer (annot_overlay.h).
void showtext();

// Vertices of the texts, lines and markers the last showtext drew (for a
// vector print's overlay capture).
int get_annotate_vertex_count();

// ---- the annotation editor ---------------------------------------------------------------
// The logic behind the annotation quick-edit icons, the small annotation
// dialogs and annotation mode: it keeps the working selection lists
// (annot_cmds.h) in step with the stores' marks, decides which icons are
// offered, fills the icons and open dialogs from the first selected item
// (or the defaults), applies a change to every selected item (or, with
// nothing selected, to the defaults new items take), and records every
// edit as "text:", "line:", "logo:", "legend:" and "annotation:" lines.

extern int Annot_showall_icons;       // 1 = with nothing selected, offer the icons that edit the defaults
extern int Annot_defaultedit_notify;  // 1 = tell the user when an edit goes to the defaults

// Rows of the annotation icon column, in its order.
enum Annot_icon_row {
  ANNO_ICON_TXTNEW, ANNO_ICON_LINNEW, ANNO_ICON_LOGNEW, ANNO_ICON_OVISIB, ANNO_ICON_OCOLOR,
  ANNO_ICON_OLOCAT, ANNO_ICON_TXTJST, ANNO_ICON_TXTSIZ, ANNO_ICON_TXTROT, ANNO_ICON_LINARO,
  ANNO_ICON_LINWID, ANNO_ICON_LOGSIZ, ANNO_ICON_LGNTYP, ANNO_ICON_LGNTTL, ANNO_ICON_LGNTLO,
  ANNO_ICON_LGNTSZ, ANNO_ICON_LGNTFM, ANNO_ICON_LGNORI, ANNO_ICON_SELALL, ANNO_ICON_ODELET,
  ANNO_ICON_SHOWDF, ANNO_ICON_ROWS
};
// What the column shows, per row: 1 shown, 0 hidden, -1 left as it is
// (the icon-bar preference still hides a row the user switched off).
extern int Annot_icon_shown[ANNO_ICON_ROWS];
// The state word of each toggle and option icon: the toggle's value, or
// the index of the option menu's item.
extern int Annot_icon_state[ANNO_ICON_ROWS];

// The values of the location dialog.
struct Annot_loca_fields {
  float x, y, x2, y2;  // shown with "%.3f"
  int viewport;        // relative viewport of the first selected text, "%d"
  int show_x2;         // 1 X2 and Y2 shown, 0 hidden
  int show_viewport;   // 1 shown, 0 hidden, -1 left as it is
};

// What the editor asks of the icon column and the dialogs; a null entry
// (the dialog is not built or not shown) does nothing.
struct Annot_windep_hooks {
  void (*icons)();                                  // Annot_icon_shown/state to the column
  void (*loca)(const Annot_loca_fields *fields);    // the location dialog, while shown
  void (*textsizrot)(float size, float rotation);   // text size and rotation dialog
  void (*logoscale)(float x, float y);              // logo scale dialog
  void (*lgndtsize)(int size);                      // legend text size dialog
  void (*lgndtformat)(const char *format);          // legend format dialog (list refilled too)
  void (*defaults_notice)();                        // the notice that an edit went to the defaults
  int (*color_shown)();                             // 1 while the colour chooser is shown
  void (*color_open)(const float rgb[3]);           // opens the chooser on a colour
  void (*color_set)(const float rgb[3]);            // sets the open chooser's colour
  int (*color_get)(float rgb[3]);                   // the chooser's colour: 1, or 0 none
  void (*logo_file_select)();                       // the file selection for a logo
  const char *(*logo_file_field)();                 // its file field
  const char *(*lgndtsize_field)();                 // the legend text size field
  const char *(*lgndtformat_field)();               // the legend format field
  void (*visibility_notice)();                      // the notice that a global toggle hides the item
};
extern Annot_windep_hooks Annot_windep;

// Refills the working lists from the stores' marks, records the kinds
// whose selection changed, decides the icons, then annot_annotattr_init.
void annot_icons_refresh();
// Brings the location dialog, the colour chooser, the icons' states and
// the open annotation dialogs up to date from the selection.
void annot_annotattr_init();
void annot_textattr_init(const float attrs[TEXT_ATTRS]);
void annot_lineattr_init(const float attrs[LINE_ATTRS]);
void annot_logoattr_init();
void annot_lgndattr_init(const float settings[LEGEND_SETTINGS]);
void annot_loca_init();
void annot_color_init();
void annot_textsizrot_init();
void annot_logoscale_init();
void annot_lgndtsize_init();
void annot_lgndtformat_init();
// The location dialog's values for the selection.
void annot_loca_values(Annot_loca_fields *fields);

// Change codes of annot_attr_updt.
enum Annot_change_code {
  ANNOT_CHG_VISIBLE = 3, ANNOT_CHG_RGB = 4, ANNOT_CHG_LOCATION = 5, ANNOT_CHG_JUSTIFICATION = 6,
  ANNOT_CHG_TEXT_SIZE = 7, ANNOT_CHG_ROTATION = 8, ANNOT_CHG_ARROW = 9, ANNOT_CHG_LINE_WIDTH = 10,
  ANNOT_CHG_LOGO_SCALE = 11, ANNOT_CHG_LEGEND_TYPE = 12, ANNOT_CHG_TITLE_POS = 13,
  ANNOT_CHG_TEXT_POS = 14, ANNOT_CHG_LEGEND_TEXT_SIZE = 15, ANNOT_CHG_ORIENTATION = 17,
};
// Applies a change (values: one value, three colours, two scales, or the
// location dialog's X, Y, X2, Y2; sub-code of a location: 1 X, 2 Y, 3 X2,
// 4 Y2 changed, 9 the relative viewport in values[0]) and records it.
void annot_attr_updt(int code, const float *values, int subcode);

// The colour chooser: mode 0 opens it on the selection's colour, 1 sets it.
void annot_rgb_manageselect(int mode);
void annot_rgbselect_apply();
void annot_rgbvalue_apply();
void annot_lgndtsize_chng();
void annot_lgndtformat_chng();

// ---- the annotation icons of the quick-edit column ------------------------------------------
// An option icon's choice: value is the chosen entry's value of row's menu
// (text justification, line arrowheads, line width, legend type, title
// position, text position).  It goes to every selected item of the kind
// (or the defaults) and becomes the row's state; choosing the chosen entry
// again applies it again.  1, or -1 for a row without a menu or a value
// the menu does not have.
int annot_icon_choice(int row, int value);
// The visibility icon: flips the state of its row and applies it; turning
// items on while their global toggle is off shows the notice.
void annot_vis_chng();
// The legend orientation icon: flips vertical (0) and horizontal (1).
void annot_lgndorient_chng();
// The defaults icon: flips Annot_showall_icons and offers the icons anew.
void annot_showalldefaults_flip();

void annot_line_new();
void annot_logo_new();
void annot_logogetfile_and_read();
// kind: 0 text, 1 line, 2 legend, 3 logo.
void annot_selectall(int kind);
void annot_deselectall();
void annot_delete();
// Records a selection of the category row: "select_default" for none,
// else the begin row, the numbers ten to a line, the end row.
void annot_rec_selitems(int cat_index, int begin_row, int end_row, int count, const int *ids);
// The annotation-mode screen, or every viewport outside annotation mode.
void annot_mode_screen();
