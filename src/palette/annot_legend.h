// The legends being changed by the annotation editor and the legend
// dialogs, the recording of a legend selection by variable name, and the
// legends drawn and picked over the scene.
#pragma once

#include "model/palette.h"

#define ANNOT_MAX_WRKLGND 300
extern int Annot_wrking_lgndids[ANNOT_MAX_WRKLGND];  // palette id x 1000 + component
extern int Annot_wrking_lgndcnt;                     // entries in use, 0..ANNOT_MAX_WRKLGND

// Records a legend selection: "legend: select_palette_begin", one line per
// legend with the variable's name ("%s %c" with x, y or z for a component
// of a vector or complex vector), "legend: select_palette_end"; an empty
// selection as "legend: select_default".  1, or -1 when a legend's palette
// has no variable (the error is shown and the end line recorded at once).
int annot_reclgndnames_selitems(int count, const int *ids);

// ---- drawing and picking the legends over the scene -------------------------------------
// Draws every visible legend in list order over the whole window and keeps
// the sum of their vertex counts (get_legendbars_vertex_count, function.h).
//   draw_legend_bars()  -- declared in function.h
// One legend in the graphics display's own 2-D projection; its vertex count.
int draw_fun_legend(int levels, const float *values, const float (*colors)[3], int palette_type,
                    const float settings[LEGEND_SETTINGS], const char *format,
                    const char *title);
// Bar, labels and title in window pixels of a W x H window; the vertex count.
int draw_legend_levels(int x, int y, int thickness, int step, int levels, const float *values,
                       const float (*colors)[3], int palette_type, int text_type,
                       const float text_rgb[3], int label_offset, int text_position,
                       float text_size, int legend_type, const char *format, const char *title,
                       int title_position, int orientation, int W, int H);
// The named pick areas of every visible legend (GL selection mode): body
// 30000 + 100 x key + 10 x component, corner handles +1..+4.
void draw_legend_pick_area(int W, int H);
// The four corner marks of every visible legend, in selected_rgb when its
// flag (index component x 300 + key) is set, else in unselected_rgb.
void draw_legend_selection_markers(const float unselected_rgb[3], const float selected_rgb[3],
                                   const short *flags, int W, int H);
// Selects every visible legend in the annotation selection.
void select_all_legends();
