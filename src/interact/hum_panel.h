// The heads-up macro panel: a grid of labelled cells over the graphics
// window, each playing a command file when clicked.  It is defined by
// "hum.define" (the user's macro directory, else the site's); its location
// line is rewritten when the user has moved the panel.  Shown while
// Hum_option_toggle (model/tools.h) is on.
#pragma once

#include "model/tools.h"

#define HUM_LABEL 24       // characters of a cell label
#define HUM_PATH 254       // characters of a cell's command-file path
#define HUM_MAX_CELLS 400  // rows x columns of one grid, at most

struct Hum_cell_rec {
  char file[HUM_PATH + 1];    // command file played
  char label[HUM_LABEL + 1];  // text drawn in the cell
  int defined;                // 1 = a macro line defined the cell
};

extern float Hum_origin_x, Hum_origin_y;  // lower-left corner, fractions of the graphics area
extern float Hum_width, Hum_height;       // size, fractions of the graphics area
extern int Hum_rows, Hum_cols;            // the grid
extern float Hum_background_red, Hum_background_grn, Hum_background_blu, Hum_background_alpha;
extern float Hum_foreground_red, Hum_foreground_grn, Hum_foreground_blu, Hum_foreground_alpha;
// The grid, row 1 at the top, Hum_rows x Hum_cols cells row by row; null
// until a "size" line was read.
extern Hum_cell_rec *Hum_macro_defines;

// Mode 0 reads the definition file, mode 1 rewrites its location lines with
// the current location; other modes nothing.
void def_hum(int mode);
// A click at window pixel (x, y), y from the bottom: 1 when a defined cell
// was hit and its file played, else 0.
int hum_panel_pick(int x, int y);
// The cell at window fractions (fx, fy): row and column from 0, or -1 when
// no defined cell is there.
int hum_panel_cell(float fx, float fy, int *row, int *col);
