// The plotters drawn over the scene (display_plots and
// get_plotter_vertex_count are declared with the plotter list in
// plotter.h): background, border, axes, grids and ticks, labels, titles,
// curves, markers and legend of each plotter, as 2-D overlays in the
// plotter's own viewport.  Every routine counts the vertices it passes to
// OpenGL, which a vector print sizes its capture from.
#pragma once

struct Plotter_rec;

extern int Plotter_vertex_count;    // vertices of the last display_plots
extern int Plotter_draw_suppress;   // while set, display_plots draws nothing
extern const float Plotter_hidden_alpha;  // 0.25: a hidden plotter in plotter mode

// Draws plotter i; the vertices passed to OpenGL.
int display_one_plot(int i, Plotter_rec *p);
// Whether a label format prints one number safely: literal text, "%%" and
// exactly one floating conversion ('e', 'E', 'f', 'F', 'g', 'G', 'a' or
// 'A' with flags, width and precision, no '*' and no length modifier).
bool plot_label_format_ok(const char *format);
// The label of value v by the format ("%g" when the format is not sound);
// magnitudes below 1e-7 print as 0.
void plot_label_text(const char *format, float v, char *out, int size);
