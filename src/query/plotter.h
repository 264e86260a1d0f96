// XY plotters: at most 25 Plotter_rec in one doubly linked list from
// First_plotter to Plotter_last, addressed by their position (the index
// that every query's on_plotter flags use).  Each holds 81 float attribute
// slots (slot k = id k of the "plot:" keywords), its name, three titles
// and two label formats.  Positions and sizes are fractions of the
// graphics window; axis origins, axis sizes and the legend origin are
// fractions of the plotter.
#pragma once

#define PLOTTER_MAX 25          // plotters in the list
#define PLOTTER_ATTRIBUTES 81   // attribute slots of a plotter
#define PLOTTER_TEXT 80         // bytes of a name or title, NUL included
#define PLOTTER_FORMAT 30       // bytes of a label format, NUL included

// Attribute slots; a colour is three slots from the named one.
enum Plotter_slot {
  PLT_VISIBLE = 0,
  PLT_ORIGIN_X = 1,
  PLT_ORIGIN_Y = 2,
  PLT_WIDTH = 3,
  PLT_HEIGHT = 4,
  PLT_BACKGROUND_TYPE = 5,  // 1 solid, 0 none
  PLT_BACKGROUND_RGB = 6,
  PLT_BORDER_VISIBLE = 9,
  PLT_BORDER_RGB = 10,
  PLT_TITLE_TEXTSIZE = 13,
  PLT_TITLE_RGB = 14,
  PLT_AXIS_LINEWIDTH = 17,
  PLT_AXIS_RGB = 18,
  PLT_GRID_LINEWIDTH = 21,
  PLT_GRID_LINETYPE = 22,
  PLT_GRID_RGB = 23,
  PLT_SUBGRID_LINEWIDTH = 26,
  PLT_SUBGRID_LINETYPE = 27,
  PLT_SUBGRID_RGB = 28,
  PLT_LEGEND_VISIBLE = 31,
  PLT_LEGEND_ORIGIN_X = 32,
  PLT_LEGEND_ORIGIN_Y = 33,
  PLT_LEGEND_TEXTSIZE = 34,
  PLT_LEGEND_RGB = 35,
  PLT_AUTO_SCALE = 38,
  // X axis: slots 39..59; the Y axis has the same layout 21 slots on.
  PLT_AXIS_X_ORIGIN = 39,
  PLT_AXIS_X_SIZE = 40,
  PLT_AXIS_X_MIN = 41,
  PLT_AXIS_X_MAX = 42,
  PLT_AXIS_X_VISIBLE = 43,
  PLT_AXIS_X_NUMGRID = 44,
  PLT_AXIS_X_NUMSUBGRID = 45,
  PLT_AXIS_X_GRIDTYPE = 46,   // 0 none, 1 lines, 2 ticks
  PLT_AXIS_X_SGRIDTYPE = 47,  // 0 none, 1 lines, 2 ticks
  PLT_AXIS_X_LABELTYPE = 48,  // 0 none, 1 every label, 2 first and last
  PLT_AXIS_X_LABELSIZE = 49,
  PLT_AXIS_X_LABELRGB = 50,
  PLT_AXIS_X_TITLESIZE = 53,
  PLT_AXIS_X_TITLERGB = 54,
  PLT_AXIS_X_SCALE = 57,      // 0 linear, 1 logarithmic
  PLT_AXIS_X_LOGGRID = 58,    // logarithmic grid count asked for (auto scale off)
  PLT_AXIS_X_LOGSUBGRID = 59, // logarithmic sub-grid count asked for
  PLT_AXIS_Y_ORIGIN = 60,
  PLT_AXIS_Y_SIZE = 61,
  PLT_AXIS_Y_MIN = 62,
  PLT_AXIS_Y_MAX = 63,
  PLT_AXIS_Y_VISIBLE = 64,
  PLT_AXIS_Y_NUMGRID = 65,
  PLT_AXIS_Y_NUMSUBGRID = 66,
  PLT_AXIS_Y_GRIDTYPE = 67,
  PLT_AXIS_Y_SGRIDTYPE = 68,
  PLT_AXIS_Y_LABELTYPE = 69,
  PLT_AXIS_Y_LABELSIZE = 70,
  PLT_AXIS_Y_LABELRGB = 71,
  PLT_AXIS_Y_TITLESIZE = 74,
  PLT_AXIS_Y_TITLERGB = 75,
  PLT_AXIS_Y_SCALE = 78,
  PLT_AXIS_Y_LOGGRID = 79,
  PLT_AXIS_Y_LOGSUBGRID = 80
};
#define PLT_Y_SHIFT 21  // a Y-axis slot is its X-axis slot plus this

struct Plotter_rec {
  Plotter_rec *next;                       // null at the end
  Plotter_rec *prev;                       // null at the head
  float attributes[PLOTTER_ATTRIBUTES];    // Plotter_slot
  char name[PLOTTER_TEXT];                 // "plot_desc"; default "Plotter %d"
  char title[PLOTTER_TEXT];                // default "TITLE"
  char x_title[PLOTTER_TEXT];              // default "X-Axis"
  char y_title[PLOTTER_TEXT];              // default "Y-Axis"
  char x_label_format[PLOTTER_FORMAT];     // printf format of X labels
  char y_label_format[PLOTTER_FORMAT];     // printf format of Y labels
  int time_follow;                         // 1: time curves drawn up to the current time
  int selected;                            // 1 when selected
};

extern Plotter_rec *First_plotter;  // head of the list, null when empty
extern Plotter_rec *Plotter_last;   // tail of the list, null when empty
extern float Plotter_default_attr[PLOTTER_ATTRIBUTES];  // attributes of new plotters (plotter -1)
extern char Plotter_default_xformat[PLOTTER_FORMAT];    // "%g"
extern char Plotter_default_yformat[PLOTTER_FORMAT];    // "%g"
extern int Plotter_visible_count;   // plotters whose slot 0 is 1.0

extern int Plttog;  // 1 = plotters drawn over the scene

// The start-up defaults (reset 0) or the defaults after an archive reset
// (reset 1: the sub-grid dotted and white).
void plotter_defaults_init(int reset);
int how_many_plotters();
// The plotter at index i, null past the end (or for i < 0).
Plotter_rec *plotter_at(int i);
// Appends a plotter laid out in the column of its index, selected alone;
// empty strings keep the defaults ("Plotter %d", "TITLE", "X-Axis",
// "Y-Axis").  1, or -1 when 25 exist or no record can be allocated.
int make_new_plotter(const char *name, const char *title, const char *x_title,
                     const char *y_title);
// Fills the new record at index n (the n plotters before it unselected).
void initialize_xy_plots(int n);
// Removes plotter i; every query keeps showing on the same plotters under
// their new indices.  Nothing for an index past the end.
void delete_one_plotter(int i);
// Deletes every selected plotter, then redraws.
void delete_selected_plotters();
// Mode 0: the selected indices into list, their number into *count.  Mode
// 1: only the indices among the first *count entries of list are selected
// (indices past the end ignored).
void current_selected_plotters(int *count, int *list, int mode);
void select_all_plotters();
void select_all_curves();
// n: a plotter index or -1 for the defaults; mode 0 reads, 1 writes all 81
// slots, the name, titles (PLOTTER_TEXT bytes) and formats (PLOTTER_FORMAT
// bytes).  1; -1 for an index past the end or another mode.  No redraw.
int plot_attributes(int n, float (&attributes)[PLOTTER_ATTRIBUTES], char *name, char *title,
                    char *x_title, char *y_title, char *x_format, char *y_format, int mode);
// Fits the X and Y ranges of every plotter that shows query q to the
// curves it shows.
void rescale_plotters(int q);
// After the variable of query q became variable id: the y titles, the
// query's description and its lone plotters' names and titles follow.
void change_plotter_titles_new_vari(int q, int id);
// Frees every plotter (no redraw).
void plotter_list_reset();
// Recounts Plotter_visible_count.
void plotter_count_visible();

// Modal loop of plotter mode; argument ignored.
void plotter_move_manage(int unused);
// Draws the screen of plotter mode: the scene's picture (saved when the
// mode is entered) with every plotter over it.
void display_plotter_mode();

// Draws every plotter over the scene when plots are shown (every one,
// hidden ones faint, in plotter mode); see plot_draw.h.
void display_plots();

// Vertices the last display_plots passed to OpenGL (a vector print's
// overlay capture is sized from it).
int get_plotter_vertex_count();
