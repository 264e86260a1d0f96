// The 2-D annotation of the scene: four fixed stores of ANNOT_SLOTS slots
// (texts, lines, logos, markers), their defaults for new items (slot -1),
// the per-slot defined and selected marks and the selection marks of the
// legends.  Every other module reads and writes them through the accessors
// below; the drawing reads the records directly.  Positions are fractions
// of the graphics window (0,0 lower left), colours floats 0..1.  What the
// stores ask of the layers above them (code expansion, logo files, the
// annotation-mode screen) goes through Annot_calls, filled at start-up.
#pragma once

extern int Txttog;  // 1 = annotation texts shown
// Vertices of the texts, lines and markers the last overlay draw gave (sizes
// the print's overlay capture); 0 again once the store is reset.
extern int Annot_vertex_count;
extern int Txtdyn;  // 1 = the codes of coded texts are expanded (load_dynamic_strings)

// A code in a text: the opener, a keyword and its fields, the closer. Each
// holds two backslashes ("<\\\\" and "\\\\>" as C strings); every writer and
// reader of codes spells them by these.
#define ANNOT_CODE_OPEN "<\\\\"
#define ANNOT_CODE_CLOSE "\\\\>"

#define ANNOT_SLOTS 311         // slots of each store
#define TEXT_SLOTS ANNOT_SLOTS
#define ANNOT_TEXT_LEN 82       // bytes of a text or description field
#define TEXT_LINE_LEN ANNOT_TEXT_LEN
#define ANNOT_TEXT_KEEP 80      // characters a setter keeps
#define ANNOT_LOGO_NAME_LEN 256 // bytes of a logo's file name
#define LEGEND_MARK_KEYS 300    // palette keys the legend marks cover
#define LEGEND_MARK_COMPONENTS 4

// A text's attributes in "text:" keyword order.
enum {
  TEXT_VISIBLE = 0, TEXT_LOCATION_X = 1, TEXT_LOCATION_Y = 2, TEXT_RGB = 3,  // 3..5
  TEXT_ROTATIONAL_ANGLE = 6, TEXT_SIZE = 7, TEXT_JUSTIFICATION = 8, TEXT_RELATIVE_VIEWPORT = 9,
  TEXT_ATTRS = 10,
};
// A line's attributes in "line:" keyword order.
enum {
  LINE_VISIBLE = 0, LINE_ARROW = 1, LINE_WIDTH = 2, LINE_X1 = 3, LINE_Y1 = 4, LINE_X2 = 5,
  LINE_Y2 = 6, LINE_RGB = 7,  // 7..9
  LINE_ATTRS = 10,
};
// A logo's five floats.
enum { LOGO_VISIBLE = 0, LOGO_X = 1, LOGO_Y = 2, LOGO_SCALE_X = 3, LOGO_SCALE_Y = 4, LOGO_ATTRS = 5 };
// A marker's fifteen floats.
enum {
  MARKER_VARIABLE = 0, MARKER_STYLE = 1, MARKER_X = 2, MARKER_Y = 3, MARKER_MIN = 4,
  MARKER_SPARE1 = 5, MARKER_MAX = 6, MARKER_HEIGHT = 7, MARKER_WIDTH = 8, MARKER_SPARE2 = 9,
  MARKER_RGB = 10,  // 10..12
  MARKER_BORDER = 13, MARKER_SHOWN = 14, MARKER_ATTRS = 15,
};
// Item kinds of the selection and deletion operations.
enum {
  ANNOT_TEXT = 0, ANNOT_LINE = 1, ANNOT_LEGEND = 2, ANNOT_LOGO = 3, ANNOT_MARKER = 4,
  ANNOT_EVERY_KIND = 5,
};

struct Annot_text_rec {
  float attr[TEXT_ATTRS];     // TEXT_* order; size 1..100, justification 0..2, viewport 0 = window
  char raw[ANNOT_TEXT_LEN];   // the text as entered, codes included; "" when none
  char text[ANNOT_TEXT_LEN];  // what is drawn: raw with its codes expanded
};
struct Annot_line_rec {
  float attr[LINE_ATTRS];            // LINE_* order; arrow 0 none, 1 at (x2,y2), 2 at (x1,y1), 3 both
  char description[ANNOT_TEXT_LEN];  // name shown in lists
};
struct Annot_logo_rec {
  float attr[LOGO_ATTRS];          // visible, lower-left corner x y, pixel zoom x y
  char file[ANNOT_LOGO_NAME_LEN];  // image file name
  unsigned char *image;            // width x height RGBA, rows bottom up; owned, null when none
  unsigned char *image_faint;      // the same with a quarter of the alpha; owned, null when none
  int width, height;               // pixels; 0 when no image
};
struct Annot_marker_rec {
  float attr[MARKER_ATTRS];  // MARKER_* order
};

extern Annot_text_rec Annot_texts[ANNOT_SLOTS];
extern Annot_line_rec Annot_lines[ANNOT_SLOTS];
extern Annot_logo_rec Annot_logos[ANNOT_SLOTS];
extern Annot_marker_rec Annot_markers[ANNOT_SLOTS];
extern Annot_text_rec Annot_text_default;      // attributes of new texts (texts unused)
extern Annot_line_rec Annot_line_default;      // attributes of new lines (description unused)
extern float Annot_logo_default[LOGO_ATTRS];   // floats of slot -1 (not copied into new logos)
extern float Annot_marker_default[MARKER_ATTRS];
// Marks, 0 or 1, indexed by slot.
extern short Annot_text_defined[ANNOT_SLOTS], Annot_text_selected[ANNOT_SLOTS];
extern short Annot_line_defined[ANNOT_SLOTS], Annot_line_selected[ANNOT_SLOTS];
extern short Annot_logo_defined[ANNOT_SLOTS], Annot_logo_selected[ANNOT_SLOTS];
extern short Annot_marker_defined[ANNOT_SLOTS], Annot_marker_selected[ANNOT_SLOTS];
// Legend marks by [component][key]; a legend id is key x 1000 + component.
extern short Annot_legend_selected[LEGEND_MARK_COMPONENTS][LEGEND_MARK_KEYS];

// What the stores ask of the layers above; a null entry does nothing (a
// null read_logo reads no logo).
struct Annot_calls_rec {
  void (*expand)();                               // re-expand every coded text
  int (*read_logo)(const char *file, int slot);   // 1 with the slot's images set, else -1
  void (*mode_redraw)();                          // the annotation-mode screen (mode 3)
  void (*icons_refresh)();                        // the annotation quick-edit icons
  void (*select_all_legends)();                   // selects every visible legend
  // Pixel bounds of the graphics display being drawn: 1, or 0 when unknown.
  int (*display_bounds)(int *xmin, int *xmax, int *ymin, int *ymax);
};
extern Annot_calls_rec Annot_calls;

// ---- creation: the lowest free slot, or -1 when all are defined ----------------
int make_new_text_annotation(const char *text);
int make_new_line_annotation();
int make_new_marker_annotation(int variable_index);
int make_new_logo_annotation(const char *file);
// The same in the given slot: the slot, or -1 when it is outside the store
// or already defined.
int make_new_text_annotation_at(int slot, const char *text);
int make_new_line_annotation_at(int slot);
int make_new_logo_annotation_at(int slot, const char *file);

// ---- queries ---------------------------------------------------------------------
// The defined mark of a text (0), line (1) or logo (3); 0 otherwise.
int does_annotate_exist(int kind, int slot);
void return_defined_annotate_items(int *ntext, int *nline, int *nlogo, int *texts, int *lines,
                                   int *logos);
// Selected texts, lines, logos in slot order; legends as key x 1000 +
// component by key, then component.  Any list may be null.
void return_selected_annotate_items(int *ntext, int *nline, int *nlogo, int *nlegend, int *texts,
                                    int *lines, int *logos, int *legends);
// Copies the logo's file name (ANNOT_LOGO_NAME_LEN bytes); "" outside the store.
void return_logo_filename(int slot, char *buffer);
// 1 with the pixel box of a defined logo in the current display, else 0.
int return_logo_location(int slot, int *x0, int *x1, int *y0, int *y1);

// ---- selection -----------------------------------------------------------------
// Clears every mark of kind, then marks ids (slots; legend ids for kind 2).
void select_annotate_items(int kind, int count, const int *ids);
void select_all_annotate_items(int kind);
// Clears the text, line, logo and legend marks (markers keep theirs).
void deselect_all_annotate_items();
void deselect_legend_when_deleted(int legend_id);
// Sets one legend's mark (0 or 1); a legend outside the marks is ignored.
void annot_legend_mark(int legend_id, int on);
// 1 when the legend is selected; 0 otherwise or outside the marks.
int annot_legend_marked(int legend_id);

// ---- deletion ----------------------------------------------------------------------
void delete_selected_annotation_items(int kind);

// ---- attributes ------------------------------------------------------------------
// "all" accessors take ANNOT_SLOTS rows; texts ANNOT_TEXT_LEN bytes each.
void get_text_attributes(float (*attrs)[TEXT_ATTRS], char (*texts)[ANNOT_TEXT_LEN]);
void get_coded_text_attributes(float (*attrs)[TEXT_ATTRS], char (*texts)[ANNOT_TEXT_LEN]);
void set_text_attributes(const float (*attrs)[TEXT_ATTRS], const char (*texts)[ANNOT_TEXT_LEN]);
void set_coded_text_attributes(const float (*attrs)[TEXT_ATTRS],
                               const char (*texts)[ANNOT_TEXT_LEN]);
// Slot -1: the defaults and an empty text.  text may be null.
void get_onetext_attributes(int slot, float attrs[TEXT_ATTRS], char *text);
void get_coded_onetext_attributes(int slot, float attrs[TEXT_ATTRS], char *text);
void set_onetext_attributes(int slot, const float attrs[TEXT_ATTRS], const char *text);
void set_onetext_attri_flip(int slot, const float attrs[TEXT_ATTRS], const char *text);
void set_coded_onetext_attributes(int slot, const float attrs[TEXT_ATTRS], const char *text);
void get_line_attributes(float (*attrs)[LINE_ATTRS], char (*descriptions)[ANNOT_TEXT_LEN]);
void set_line_attributes(const float (*attrs)[LINE_ATTRS],
                         const char (*descriptions)[ANNOT_TEXT_LEN]);
void get_oneline_attributes(int slot, float attrs[LINE_ATTRS], char *description);
void set_oneline_attributes(int slot, const float attrs[LINE_ATTRS], const char *description);
// Mode 0 reads into the caller's floats, 1 writes; slot -1 the defaults.
void logo_attributes(float (*records)[LOGO_ATTRS], int mode);
void onelogo_attributes(int slot, float attrs[LOGO_ATTRS], int mode);
void marker_attributes_all(float (*records)[MARKER_ATTRS], int mode);
void marker_attributes_one(int slot, float attrs[MARKER_ATTRS], int mode);

// Frees a logo slot's two images.
void annot_logo_free_images(int slot);

// ---- viewport ties -----------------------------------------------------------------
void delete_strings_if_viewport_removed(int viewport);
void modify_string_visibility_for_viewport(int viewport, int visible);

// Redraws every graphics window.
void refresh_annotation();
// Every store and mark to its reset state (also the state at start); the
// defaults are kept.
void text_line_init();
