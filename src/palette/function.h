// The palette editor's working palette, its two drawing windows (the
// legend window and the histogram window) and the variable histograms the
// case servers compute.  The palette and legend switches and the palette
// table are in model/palette.h.
//
// The working palette is a scratch copy of the first palette selected in
// the palette editor; the editor's fields change it and "apply" copies it
// into the real palettes (fncedt_dlog.h).  The histograms live in the
// variable's row: the current-step one ("histo static") and the one over a
// range of steps ("histo dynamic"), 100 bins per component (the scalar or
// the magnitude, then X, Y, Z).
#pragma once

#include "model/palette.h"
#include "palette/palette_range.h"  // palette_val_update

#define HISTO_BINS 100
#define HISTO_COMPONENTS 4

// ---- the working palette ---------------------------------------------------------------
struct Fncedt_wrking_pal_rec {
  int key;        // palette key it copies; -1 = none
  int component;  // 0..3; -1 at start
  char name[PALETTE_NAME_LEN];
  char format[PALETTE_FORMAT_LEN];
  int var_type, var_id;
  float weights[3];
  int type, limit_fringes, scale, undefined_display, levels;
  float values[PALETTE_LEVELS];
  float colors[PALETTE_LEVELS][3];
  float legend[LEGEND_SETTINGS];
};
extern Fncedt_wrking_pal_rec Fncedt_wrking_pal;

// The accessor of the working palette, arguments in the order of
// `palette`: mode 1 stores key and component and, unless key is -1, every
// field; mode 0 copies every field out; other modes do nothing.  name and
// format hold 80 bytes; legend and format may be null.
void wrking_palette(int key, int component, int mode, char *name, int *var_type, int *var_id,
                    float *weight_x, float *weight_y, float *weight_z, int *type,
                    int *limit_fringes, int *scale, int *undefined_display, int *levels,
                    float values[PALETTE_LEVELS], float colors[PALETTE_LEVELS][3],
                    float legend[LEGEND_SETTINGS], char *format);
// The colour of x through the working palette (grey without one).
void false_color_wrking(float x, float rgb[3]);
// Gives the working palette n levels spread between its first and last
// value, each coloured as the old working palette shows its value.  1, or
// -1 (nothing changed) without a working palette, for n outside 2..21 or
// when the spread fails.
int new_num_levels(int n);
// Copies palette (key, component) into the working palette and redraws
// both windows.
void change_func_show(int key, int component);

// ---- the windows -----------------------------------------------------------------------
// What the windows' widgets tell the logic; palette/ui fills it when the
// palette editor's drawing areas are made.  A null entry: no window.
enum { FUNX_HIST_WINDOW = 2, FUNX_LEGEND_WINDOW = 3 };  // window codes
struct Fncedt_windows_rec {
  // Position (lower left, y up) and size of window code; 1 when it exists.
  int (*area)(int code, int *x, int *y, int *width, int *height);
  // The pointer (y counted from the bottom of the screen) and the three
  // buttons; 1 when it could be read.
  int (*pointer)(int code, int *x, int *y, int *b1, int *b2, int *b3);
};
extern Fncedt_windows_rec Fncedt_windows;

extern float Funxhist_vscale;  // height scale of the histogram bars, 0.02..1; 0.5 at start
extern int Funxhist_hold;      // 1 while a drag redraws the windows itself

// The legend window: redrawn (update_function is the same).
void update_function();
void draw_function_dialog_gl();
// Level (from 1) whose label is under the pointer in the legend window, 0 none.
int function_legend_level();
// Makes level the edited level of the palette editor's fields (-1 keeps
// it and refreshes the level fields).
void fncedt_palcurlev_set(int level);

// ---- histograms ------------------------------------------------------------------------
// The range and steps of the histogram of palette key's variable: mode 0
// reads them (over-time only with use_flag 1 and the row's flag set), mode 1
// stores them (fetching the over-time histogram when its steps changed) and
// redraws.  1, or -1 when no variable row has that palette key.
int histogram_dynamic_or_static(float *min, float *max, float *first, float *last,
                                int *over_time, int key, int component, int use_flag, int mode);
// Fetches the current-step histogram of variable row from every case.
void variable_static_histgram(int row);
// Fetches the over-time histogram of variable row from every case and merges it.
void variable_dynamic_histgram(int row);
// One case's over-time answer.
struct Histo_answer_rec {
  float min[HISTO_COMPONENTS], max[HISTO_COMPONENTS];
  int counts[HISTO_COMPONENTS][HISTO_BINS];
};
// Stores (one answer) or merges (several) the over-time answers into row.
void variable_histgram_merge(int n, int row, const Histo_answer_rec *answers);
// Switches the over-time histogram of palette (key, component) on over the
// steps first..last, or off.  Unless from a command it records the line.
// 1, or -1 after the error box.
int fncedt_histtime_chng(int key, int component, int on, int first, int last, int from_command);
// Brings the histogram up to date and draws it (nothing while held).
void update_function_hist();
// The value range the histogram window shows (the working palette's ends
// widened to the histogram's range); 0 when there is no histogram to show.
int histogram_shown_range(float *low, float *high);
// Draws the histogram window over [low, high]; empty draws only black.
void draw_function_histgram_gl(float low, float high, int empty);
// The count the bars are scaled by: the count a quarter of the way up the
// non-empty bins (1 when there is none, or fewer than four).
float histogram_reference_count(const float counts[HISTO_BINS]);

// ---- the mouse in the histogram window -------------------------------------------------
// One drag of the histogram window, for a press at window x d (0 at its
// left edge) in a window W pixels wide showing [lo, hi]: which part moves
// and the new first and last level values for the pointer at window x now.
enum { HIST_DRAG_NONE = 0, HIST_DRAG_SCALE, HIST_DRAG_FIRST, HIST_DRAG_LAST, HIST_DRAG_BOTH };
struct Hist_drag_rec {
  int kind;        // HIST_DRAG_*
  float lo, hi;    // the range shown
  int width;       // window width
  int press_x;     // window x of the press
  float first, last;  // level values at the press
};
// What a press at window x starts (HIST_DRAG_NONE for a range of no width).
Hist_drag_rec hist_drag_begin(int press_x, int width, float lo, float hi, float first, float last);
// The first and last level values for the pointer at window x.
void hist_drag_values(const Hist_drag_rec &d, int x, float *first, float *last);
// The height scale for the pointer at window y of a window h pixels high.
float hist_drag_scale(int y, int h);
// Applies a drag step: re-spreads the working values between first and
// last and redraws, marking the values changed (without recording).
void hist_drag_step(float first, float last);
// The end of a drag that changed something: a recorded apply.
void hist_drag_end();

// Draws every visible legend over the scene (annot_legend.cpp).
void draw_legend_bars();
// Vertices the last draw_legend_bars drew, for a vector print's overlay
// capture.
int get_legendbars_vertex_count();

// The palette editor's logic: selection, edits, apply, files.
#include "palette/fncedt_dlog.h"
