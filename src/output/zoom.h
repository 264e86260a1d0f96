// Image resampling: scales a sampled picture, delivered row by row by the
// caller's row function, to another width and height and hands the result
// back one row at a time.  Every source row is fetched and filtered across
// once as it arrives; a ring of the latest filtered rows feeds the filter
// down, so only a few rows are ever held.  Samples are 16-bit, normally
// 0..255; weights are integers scaled by 2048 times the size ratio.
#pragma once

#include <cstdint>

// Fills row (source width samples) with the source row y; channel is 0.
typedef void (*Zoom_row_fn)(int16_t *row, int y, int channel);

// Filter kinds.
enum {
  ZOOM_POINT = 1,     // point sampling, no kernel
  ZOOM_BOX = 2,       // support 0.5
  ZOOM_TRIANGLE = 3,  // support 1
  ZOOM_QUADRATIC = 4, // quadratic B-spline, support 1.5
  ZOOM_MITCHELL = 5,  // Mitchell-Netravali cubic, B = C = 1/3, support 2; results clipped
  ZOOM_GAUSSIAN = 6,  // exp(-(1.5x)^2) lowered to 0 at +-1.5
};

// The source samples that make one target sample (or one target row).
struct Zoom_tap_rec {
  int count;      // source samples taken, at least 1
  int total;      // sum of the weights
  int half;       // total / 2, for rounding
  int first;      // first source sample (across) or source row (down)
  int *weights;   // count weights, owned
};

struct Zoom_rec {
  Zoom_row_fn getrow;  // the caller's row function
  int16_t *abuf;       // one source row
  int16_t *bbuf;       // one target row
  int anx, any;        // source width, height
  int bnx, bny;        // target width, height
  int *xmap;           // point sampling with differing widths: source sample of each target column
  int type;            // filter kind 1..6
  int curay;           // point sampling: source row in abuf, -1 none
  int y;               // next target row to deliver
  Zoom_tap_rec *xfilt; // bnx taps across, first = index into abuf
  Zoom_tap_rec *yfilt; // bny taps down, first = source row
  int16_t *tbuf;       // clip buffer, bnx samples
  int nrows;           // ring size: the largest tap count down
  int clamp;           // 1: results clipped to 0..255 (Mitchell)
  int ay;              // next source row to fetch (filtered kinds)
  int16_t **filtrows;  // ring of nrows filtered rows, oldest first
  int64_t *accrow;     // accumulator, bnx sums
};

// Non-zero: makefilt prints every tap's weights on standard error.
extern int Izoomdebug;

// A handle scaling anx x any to bnx x bny with filter kind type (1..6) and
// blur (1 = the kernel's own width); null when a size is not positive,
// the kind is unknown or memory runs out.
Zoom_rec *newzoom(Zoom_row_fn getrow, int anx, int any, int bnx, int bny, int type, float blur);
// The next target row into row (bnx samples).  y = 0 starts again from the
// first row; rows come in order 0 .. bny - 1.
void getzoomrow(Zoom_rec *z, int16_t *row, int y);
// Frees the handle and all it owns; null is ignored.
void freezoom(Zoom_rec *z);
