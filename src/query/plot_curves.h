// The curves on a plotter: the drawn runs of a query (its points split
// where values are undefined or cannot be drawn on a logarithmic axis),
// natural cubic splines through them, the drawing of every curve of one
// plotter inside its data area (straight or smooth, growing with a running
// animation or flipbook under time following, recorded for a flipbook page
// being built) and the curve under the pointer for plotter mode.
#pragma once

struct Plotter_rec;
struct Query_rec;

// The pixel rectangles of a plotter in a W x H graphics display: the whole
// plotter and its data area (the axes less 0.05 at their ends).
struct Plotter_box {
  int x0, y0, w, h;      // the plotter
  int dx0, dy0, dw, dh;  // the data area
};
// The drawing size of the graphics display (the X screen's in full-screen
// stereo) and the vertical size the plotters are placed in (a fixed eye
// height of 491 pixels in full-screen stereo).
void plotter_display_size(int *W, int *H);
Plotter_box plotter_box(const Plotter_rec *p, int W, int H);

// Time following of plotter i: 1 with the time (log10 on a logarithmic X
// axis, -100 for a time not above 0 there) when its time curves are drawn
// only up to the current time, else 0.
int plotter_time_following(int i, const Plotter_rec *p, float *time);
// Whether a query is drawn on plotter i: visible, assigned, with points.
bool curve_shown_on(const Query_rec *q, int i);
// The affine map of a curve's drawn values along an axis (0 X, 1 Y) that
// normalisation asks for on a linear axis: v * scale + shift (1, 0 when
// not normalised, or when its defined drawn values do not differ).
void curve_normalisation(const Query_rec *q, int axis, int log_scale, float *scale, float *shift);
// Whether run point k is drawn (its drawn X and Y defined).
bool curve_point_defined(const Query_rec *q, int k);

// Fills q's drawn values for the X and Y scale types (0 linear, 1
// logarithmic), its runs and their spline second derivatives.  A run array
// that cannot grow is reported and leaves the curve without runs.
void prepare_curve_runs(Query_rec *q, int xs, int ys);
// The second derivatives of the natural cubic spline through n knots; knots
// that do not increase give 0 there (the curve is then drawn straight).
void spline(const float x[], const float y[], int n, float second[]);
// The spline's value at a point into *result; with two equal bracketing
// knots "Bad XA in splint routine.\n" on standard output and *result kept.
void splint(const float xa[], const float ya[], const float y2a[], int n, float x, float *result);

// Draws the curves of plotter i in its data area over the labelled ranges
// (not in log10); pick 1 selects instead, naming each curve by its list
// position.  The vertices passed to OpenGL.
int draw_curves_on_plotter(int i, Plotter_rec *p, float xmin, float xmax, float ymin, float ymax,
                           int pick, float opacity);
// The list position of the curve of plotter n under the pointer, or -1.
int pick_curve_on_plotter(int n);
// The labelled ranges of plotter p as drawing uses them (log_repair: a
// logarithmic axis with a stored range not above 0 first gets its data
// range, as drawing does; picking does not repair).  Linear axes also give
// their label step and count; logarithmic ones the grid counts asked for.
struct Plotter_ranges {
  float gmin[2], gmax[2], step[2];
  int count[2];
  int log_grid[2];
};
Plotter_ranges plotter_ranges(int i, Plotter_rec *p, int log_repair);
