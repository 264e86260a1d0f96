// Image resampling (see zoom.h).  Owns one running-sum table per kernel,
// built on first use and kept for the run, and the kernel and blur that
// newzoom uses while it builds a handle's taps; a handle, once built,
// depends on nothing module-wide.
#include "output/zoom.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Resamples an image in two passes, with integer weights worked out in advance. newzoom picks a
// kernel, and makefilt turns it into one list of weights per target column and one per target row
// by taking differences of the kernel's running sum. getzoomrow then pulls source rows as they are
// needed, filters each across into a ring and combines ring rows down into one target row; point
// sampling skips the kernel and copies samples. Rows must be asked for in order, because the ring
// only moves forward until row 0 starts it again.
int Izoomdebug = 0;

namespace {

const int Filter_points = 250;  // samples of each running-sum table

struct Zoom_kernel_rec {
  float support;      // s: the kernel is 0 outside -s..s
  float negsupport;   // -s
  float table[Filter_points];  // normalised running sum at -s + 2s i / 249; last entry 1
  bool built;
};

typedef double (*Kernel_fn)(float x);

// Half open, so that a sample on the border of two neighbouring boxes counts in just one of them.
double boxkernel(float x) { return x >= -0.5f && x < 0.5f ? 1.0 : 0.0; }

double trikernel(float x) {
  if (x >= -1.0f && x < 0.0f) return x + 1.0f;
  if (x >= 0.0f && x < 1.0f) return 1.0f - x;
  return 0.0;
}

// Three parabolas that meet without a step: at x = -0.5 the outer one gives 0.5 * 1 * 1 = 0.5 and
// the middle one 0.75 - 0.25 = 0.5.
double quadkernel(float x) {
  if (x >= -1.5f && x < -0.5f) return 0.5f * (x + 1.5f) * (x + 1.5f);
  if (x >= -0.5f && x < 0.5f) return 0.75f - x * x;
  if (x >= 0.5f && x < 1.5f) return 0.5f * (x - 1.5f) * (x - 1.5f);
  return 0.0;
}

// The cubic's coefficients, computed on the first call.
float P0, P2, P3, Q0, Q1, Q2, Q3;
bool Mitchell_ready = false;

// P holds the piece for |x| < 1 and Q the one for 1 to 2. With b = c = 1/3 both come to 1/18 at x
// = 1, so the curve has no step there.
void mitchellcoef(float b, float c) {
  P0 = (6.0f - 2.0f * b) / 6.0f;
  P2 = (-18.0f + 12.0f * b + 6.0f * c) / 6.0f;
  P3 = (12.0f - 9.0f * b - 6.0f * c) / 6.0f;
  Q0 = (8.0f * b + 24.0f * c) / 6.0f;
  Q1 = (-12.0f * b - 48.0f * c) / 6.0f;
  Q2 = (6.0f * b + 30.0f * c) / 6.0f;
  Q3 = (-b - 6.0f * c) / 6.0f;
  Mitchell_ready = true;
}

// The negative branches flip the sign of the odd powers, which makes the curve symmetric. The
// outer pieces dip below zero, about -0.035 at x = 1.5, so weights can be negative and results can
// leave 0..255.
double mitchellkernel(float x) {
  if (!Mitchell_ready) mitchellcoef(1.0f / 3.0f, 1.0f / 3.0f);
  if (x >= -2.0f && x < -1.0f) return Q0 - x * (Q1 - x * (Q2 - x * Q3));
  if (x >= -1.0f && x < 0.0f) return P0 + x * x * (P2 - x * P3);
  if (x >= 0.0f && x < 1.0f) return P0 + x * x * (P2 + x * P3);
  if (x >= 1.0f && x < 2.0f) return Q0 + x * (Q1 + x * (Q2 + x * Q3));
  return 0.0;
}

double gausskernel(float x) {
  if (x < -1.5f || x > 1.5f) return 0.0;
  // Taking off exp(-5.0625), the value at 1.5, brings the curve down to 0 at its ends instead of
  // cutting it off with a step.
  return std::exp(-2.25 * x * x) - std::exp(-5.0625);
}

struct Kernel_row {
  Kernel_fn fn;
  float support;
};
// Indexed by filter kind; kind 1 has no kernel.
const Kernel_row Kernels[7] = {{nullptr, 0},       {nullptr, 0},       {boxkernel, 0.5f},
                               {trikernel, 1.0f},  {quadkernel, 1.5f}, {mitchellkernel, 2.0f},
                               {gausskernel, 1.5f}};
// Static storage starts zeroed, so built is false until pickfilter first needs the kind.
Zoom_kernel_rec Kernel_cache[7];
Zoom_kernel_rec *Current_kernel = nullptr;  // null for point sampling
double Blur = 1.0;                          // blur of the handle being built

// Adds up in double and divides by the full sum afterwards, so the kernels need no exact unit area
// of their own.
void buildfiltsum(Zoom_kernel_rec *k, Kernel_fn fn, float s) {
  k->support = s;
  k->negsupport = -s;
  double sum = 0.0;
  for (int i = 0; i < Filter_points; i++) {
    const float x = (float)(-(double)s + (2.0 * s * i) / (Filter_points - 1));
    sum += fn(x);
    k->table[i] = (float)sum;
  }
  for (int i = 0; i < Filter_points; i++) k->table[i] = (float)(k->table[i] / sum);
  k->built = true;
}

// Must run before makefilt, which takes its support and table from Current_kernel. Any other type
// leaves the current choice alone; newzoom refuses such types beforehand.
void pickfilter(int type) {
  if (type == ZOOM_POINT) {
    Current_kernel = nullptr;
  } else if (type >= ZOOM_BOX && type <= ZOOM_GAUSSIAN) {
    Zoom_kernel_rec *k = &Kernel_cache[type];
    if (!k->built) buildfiltsum(k, Kernels[type].fn, Kernels[type].support);
    Current_kernel = k;
  }
}

// The kernel's running sum at u (kernel scaled by blur): 0 left of it, 1
// right of it, linear between the table's points.
double running_sum(double u, double blur) {
  const Zoom_kernel_rec *k = Current_kernel;
  const double f = (Filter_points - 1) / (2.0 * k->support);
  // Converts u to a table position. For the triangle with blur 1, u = 0 gives (0 + 1) * 124.5 =
  // 124.5, halfway between entries 124 and 125.
  const double p = (u / blur + k->support) * f;
  const double fl = std::floor(p);
  if (fl < 0) return 0.0;
  // Also keeps i + 1 within the table below.
  if (fl >= Filter_points - 1) return 1.0;
  const int i = (int)fl;
  const double t = p - i;
  return k->table[i] * (1.0 - t) + k->table[i + 1] * t;
}

// The share of the kernel's area between a and b.
double filtweight(double a, double b, double blur) {
  return running_sum(b, blur) - running_sum(a, blur);
}

// Copes with a half-built array: makefilt allocates it zeroed, so entries not reached hold null
// weights, which free ignores.
void freefilt(Zoom_tap_rec *taps, int n) {
  if (!taps) return;
  for (int i = 0; i < n; i++) free(taps[i].weights);
  free(taps);
}

// The taps of one axis from a source length a to a target length b; the
// handle's ring size becomes the largest count.  Null when memory runs out.
Zoom_tap_rec *makefilt(int a, int b, int *nrows) {
  Zoom_tap_rec *taps = (Zoom_tap_rec *)calloc((size_t)b, sizeof(Zoom_tap_rec));
  if (!taps) return nullptr;
  const double s = Current_kernel->support, A = a, B = b;
  *nrows = 0;
  if (Izoomdebug) fputs("makefilt\n", stderr);
  for (int i = 0; i < b; i++) {
    int first, last;
    double h, m = 0, g;
    const bool shrinking = b < a;
    // Shrinking centres the kernel on the target sample and scales it to target steps; enlarging
    // scales it to source steps and measures what falls on the target sample's span h..m.
    // Positions are fractions of the whole length.
    if (shrinking) {
      g = s * Blur / B;
      h = (i + 0.5) / B;
      // The small offsets keep out samples that only touch the edge of the reach. Shrinking 4 to 2
      // with the box gives h = 0.25 and g = 0.25, so first = 0 and last = floor(1.9999) = 1;
      // without the offset sample 2 would join with no share.
      first = (int)std::floor((h - g) * A + 0.0001);
      last = (int)std::floor((h + g) * A - 0.0001);
    } else {
      g = s * Blur / A;
      h = i / B;
      m = (i + 1) / B;
      first = (int)std::floor((h - g) * A + 0.5001);
      last = (int)std::floor((m + g) * A - 0.5001);
    }
    // Inside the source, and always at least one sample.
    first = first < 0 ? 0 : first > a - 1 ? a - 1 : first;
    // Cuts the reach at the far edge and lifts last to first if the range came out empty.
    last = last > a - 1 ? a - 1 : last < first ? first : last;
    Zoom_tap_rec *t = &taps[i];
    t->count = last - first + 1;
    t->first = first;
    t->weights = (int *)malloc(sizeof(int) * (size_t)t->count);
    if (!t->weights) {
      freefilt(taps, b);
      return nullptr;
    }
    t->total = 0;
    if (Izoomdebug) fputs("| ", stderr);
    for (int j = first; j <= last; j++) {
      // The size ratio undoes the small step each share is measured over, so rounding to integers
      // costs less precision. Dividing by total later cancels its effect on brightness.
      const double w = shrinking
                           ? filtweight(B * (j / A - h), B * ((j + 1) / A - h), Blur) * (A / B)
                           : filtweight(A * (h - (j + 0.5) / A), A * (m - (j + 0.5) / A), Blur) *
                                 (B / A);
      // Rounds to the nearest integer, for negative weights too: 0.25 becomes 512.
      const int weight = (int)std::floor(w * 2048.0 + 0.5);
      t->weights[j - first] = weight;
      t->total += weight;
      if (Izoomdebug) fprintf(stderr, "%d ", weight);
    }
    if (t->total == 0) t->total = 1;  // no weight at all: the sum stays 0, no division by 0
    t->half = t->total / 2;
    // The largest count down becomes the ring size, so any one target row's source rows fit in the
    // ring together.
    if (t->count > *nrows) *nrows = t->count;
  }
  if (Izoomdebug) fputs("|\n", stderr);
  return taps;
}

void applyrowfilt(const Zoom_rec *z, const int16_t *src, int16_t *out) {
  for (int i = 0; i < z->bnx; i++) {
    const Zoom_tap_rec &t = z->xfilt[i];
    const int16_t *s = src + t.first;
    // A lone sample is copied as it is, whatever its weight rounded to.
    if (t.count == 1) {
      out[i] = *s;
      continue;
    }
    // Starting from half rounds the division for positive sums: samples 10 and 13 with weights
    // 2048 each give (2048 + 20480 + 26624) / 4096 = 12.
    int64_t sum = t.half;
    for (int k = 0; k < t.count; k++) sum += (int64_t)t.weights[k] * s[k];
    out[i] = (int16_t)(sum / t.total);
  }
}

void cliprow255(const int16_t *in, int16_t *out, int n) {
  for (int i = 0; i < n; i++) out[i] = in[i] < 0 ? 0 : in[i] > 255 ? 255 : in[i];
}

}  // namespace

// Also takes the partly built handle of a failed newzoom: the record is zeroed at first, so
// whatever was not allocated is null.
void freezoom(Zoom_rec *z) {
  if (!z) return;
  free(z->abuf);
  free(z->bbuf);
  free(z->xmap);
  freefilt(z->xfilt, z->bnx);
  freefilt(z->yfilt, z->bny);
  free(z->tbuf);
  if (z->filtrows)
    for (int i = 0; i < z->nrows; i++) free(z->filtrows[i]);
  free(z->filtrows);
  free(z->accrow);
  free(z);
}

Zoom_rec *newzoom(Zoom_row_fn getrow, int anx, int any, int bnx, int bny, int type, float blur) {
  // Written as a negated comparison so that a NaN blur is refused as well.
  if (!getrow || anx < 1 || any < 1 || bnx < 1 || bny < 1 || type < ZOOM_POINT ||
      type > ZOOM_GAUSSIAN || !(blur > 0.0f))
    return nullptr;
  pickfilter(type);
  Zoom_rec *z = (Zoom_rec *)calloc(1, sizeof(Zoom_rec));
  if (!z) return nullptr;
  z->getrow = getrow;
  z->anx = anx, z->any = any, z->bnx = bnx, z->bny = bny;
  z->type = type;
  // y and ay are already 0 from calloc, so a new handle stands at the first row.
  z->curay = -1;
  z->abuf = (int16_t *)calloc((size_t)anx, sizeof(int16_t));
  z->bbuf = (int16_t *)calloc((size_t)bnx, sizeof(int16_t));
  bool ok = z->abuf && z->bbuf;
  if (ok && type != ZOOM_POINT) {
    // makefilt reads Blur, so it is set before both calls.
    Blur = blur;
    z->clamp = type == ZOOM_MITCHELL;
    z->tbuf = (int16_t *)calloc((size_t)bnx, sizeof(int16_t));
    int across = 0;
    z->xfilt = makefilt(anx, bnx, &across);
    // Only the count down is kept, as it sizes the ring; the count across is not needed again.
    z->yfilt = z->xfilt ? makefilt(any, bny, &z->nrows) : nullptr;
    ok = z->tbuf && z->xfilt && z->yfilt;
    if (ok) {
      z->filtrows = (int16_t **)calloc((size_t)z->nrows, sizeof(int16_t *));
      ok = z->filtrows != nullptr;
      // Stops at the first failure; the remaining pointers stay null for freezoom.
      for (int i = 0; ok && i < z->nrows; i++)
        ok = (z->filtrows[i] = (int16_t *)calloc((size_t)bnx, sizeof(int16_t))) != nullptr;
      z->accrow = (int64_t *)calloc((size_t)bnx, sizeof(int64_t));
      ok = ok && z->accrow;
    }
  } else if (ok && anx != bnx) {
    z->xmap = (int *)malloc(sizeof(int) * (size_t)bnx);
    ok = z->xmap != nullptr;
    for (int i = 0; ok && i < bnx; i++) {
      // Samples at the target's centre: 4 to 2 gives positions 1 and 3. The bound below catches a
      // product that rounds up to anx.
      const float q = (float)((i + 0.5) / bnx);
      const float p = (float)anx * q;
      z->xmap[i] = (int)p < anx ? (int)p : anx - 1;
    }
  }
  if (!ok) {
    freezoom(z);
    return nullptr;
  }
  return z;
}

// y matters only when it is 0, which rewinds the handle; otherwise z->y decides which row comes
// next, whatever y says.
void getzoomrow(Zoom_rec *z, int16_t *row, int y) {
  if (y == 0) {
    z->curay = -1;
    z->y = 0;
    z->ay = 0;
  }
  if (z->y >= z->bny) z->y = z->bny - 1;  // beyond the last row: the last row again
  if (z->type == ZOOM_POINT) {
    const float q = (float)((z->y + 0.5) / z->bny);
    const float p = (float)z->any * q;
    const int r = (int)p < z->any ? (int)p : z->any - 1;
    // When enlarging, several target rows fall on one source row, which is then fetched only once.
    if (r != z->curay) {
      z->getrow(z->abuf, r, 0);
      if (z->xmap)
        for (int i = 0; i < z->bnx; i++) z->bbuf[i] = z->abuf[z->xmap[i]];
      z->curay = r;
    }
    memcpy(row, z->xmap ? z->bbuf : z->abuf, sizeof(int16_t) * (size_t)z->bnx);
    z->y++;
    return;
  }
  const int16_t *result;
  // One row to one row needs no filter down, so the row is fetched and filtered across directly,
  // without using the ring.
  if (z->any == 1 && z->bny == 1) {
    z->getrow(z->abuf, 0, 0);
    applyrowfilt(z, z->abuf, z->filtrows[0]);
    result = z->filtrows[0];
  } else {
    const Zoom_tap_rec &t = z->yfilt[z->y];
    const int last = t.first + t.count - 1;
    // Fetches each source row up to the tap's last, in order. As last never goes back while y
    // rises, the newest ring row is then source row last.
    while (z->ay <= last) {
      z->getrow(z->abuf, z->ay++, 0);
      int16_t *oldest = z->filtrows[0];
      // Only pointers shift; the buffer of the oldest row is reused for the newest.
      memmove(z->filtrows, z->filtrows + 1, sizeof(int16_t *) * (size_t)(z->nrows - 1));
      z->filtrows[z->nrows - 1] = oldest;
      applyrowfilt(z, z->abuf, oldest);
    }
    if (t.count == 1) {
      result = z->filtrows[z->nrows - 1];
    } else {
      for (int i = 0; i < z->bnx; i++) z->accrow[i] = t.half;
      for (int k = 0; k < t.count; k++) {
        // The tap's rows are the newest count rows. With a ring of 3 and a tap of rows 4 and 5,
        // row 4 is at index 1 and row 5 at index 2.
        const int16_t *r = z->filtrows[z->nrows - t.count + k];
        const int w = t.weights[k];
        for (int i = 0; i < z->bnx; i++) z->accrow[i] += (int64_t)w * r[i];
      }
      for (int i = 0; i < z->bnx; i++) z->bbuf[i] = (int16_t)(z->accrow[i] / t.total);
      result = z->bbuf;
    }
  }
  // Clips into tbuf, not in place, because result may be a ring row that later target rows still
  // read unclipped.
  if (z->clamp) {
    cliprow255(result, z->tbuf, z->bnx);
    result = z->tbuf;
  }
  memcpy(row, result, sizeof(int16_t) * (size_t)z->bnx);
  z->y++;
}
