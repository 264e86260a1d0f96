// Frame-local transformations: per frame and viewport a scale, rotation and
// translation in the frame's own axes, and their stored product
// G2F x scale x rotation x translation x F2G (row vectors, the left factor
// applied first), which the part drawing multiplies in before the viewport's
// model transformation.  The products are formed in float arithmetic with
// the matrix helpers, so no GL context is needed.
#include <cmath>
#include <cstring>

#include "render/disobj.h"
#include "view/frames.h"
#include "view/viewports.h"

namespace {

int current_viewport() {
  return Viewport_current >= 0 && Viewport_current < FRAME_VIEWPORTS ? Viewport_current : 0;
}

// The record of a listed frame; null for a number without one, which the
// operations then pass over.
Frame_rec *listed(int number) {
  return number >= 0 && number < MAX_FRAMES ? Ctm_part[number] : nullptr;
}

void recompute_combined(Frame_rec *f, int v) {
  float a[16], b[16];
  mul4x4(f->to_frame, f->scale[v], a);
  mul4x4(a, f->rotation[v], b);
  mul4x4(b, f->translation[v], a);
  mul4x4(a, f->to_global, f->combined[v]);
}

// m = m x d for each listed frame's matrix chosen by pick in the current
// viewport, then the product is stored again.
template <typename Pick>
void apply_step(int count, const int *frames, const float d[16], Pick pick) {
  Resort_transparent = 1;
  int v = current_viewport();
  for (int k = 0; k < count; k++) {
    Frame_rec *f = listed(frames[k]);
    if (!f) continue;
    float *m = pick(f, v), out[16];
    mul4x4(m, d, out);
    memcpy(m, out, sizeof out);
    recompute_combined(f, v);
  }
}

// A matrix held as four row pointers.
void rows_out(float *const rows[4], const float *m) {
  for (int i = 0; i < 4; i++) memcpy(rows[i], m + 4 * i, 4 * sizeof(float));
}
void rows_in(float *m, float *const rows[4]) {
  for (int i = 0; i < 4; i++) memcpy(m + 4 * i, rows[i], 4 * sizeof(float));
}

// Moves, for each listed frame, the chosen matrix of the current viewport
// between the frame and the caller's storage: out(k, matrix) on mode 0,
// in(k, matrix) on mode 1.
template <typename Access>
void each_listed(int count, const int *frames, int mode, Access access) {
  if (count < 1 || (mode != 0 && mode != 1)) return;
  int v = current_viewport();
  for (int k = 0; k < count; k++)
    if (Frame_rec *f = listed(frames[k])) access(k, f, v, mode == 0);
}

}  // namespace

// ---- accessors -------------------------------------------------------------------

void local_ctm_transforms(float (*scale)[16], float (*rotation)[16], float (*translation)[16],
                          int count, const int *frames, int mode) {
  each_listed(count, frames, mode, [&](int k, Frame_rec *f, int v, bool out) {
    if (out) {
      mov4x4(f->scale[v], scale[k]);
      mov4x4(f->rotation[v], rotation[k]);
      mov4x4(f->translation[v], translation[k]);
    } else {
      mov4x4(scale[k], f->scale[v]);
      mov4x4(rotation[k], f->rotation[v]);
      mov4x4(translation[k], f->translation[v]);
    }
  });
}

void local_current_ctm(float (*combined)[16], int count, const int *frames, int mode) {
  each_listed(count, frames, mode, [&](int k, Frame_rec *f, int v, bool out) {
    if (out)
      mov4x4(f->combined[v], combined[k]);
    else
      mov4x4(combined[k], f->combined[v]);
  });
}

void local_ctm_transforms_st(float (*scale)[16], float (*rotation)[16], float (*translation)[16],
                             int count, const int *frames, int mode) {
  local_ctm_transforms(scale, rotation, translation, count, frames, mode);
}

void local_current_ctm_st(float (*combined)[16], int count, const int *frames, int mode) {
  local_current_ctm(combined, count, frames, mode);
}

void local_ctm_transforms_stars(float *(*scale)[4], float *(*rotation)[4],
                                float *(*translation)[4], int count, const int *frames, int mode) {
  each_listed(count, frames, mode, [&](int k, Frame_rec *f, int v, bool out) {
    if (out) {
      rows_out(scale[k], f->scale[v]);
      rows_out(rotation[k], f->rotation[v]);
      rows_out(translation[k], f->translation[v]);
    } else {
      rows_in(f->scale[v], scale[k]);
      rows_in(f->rotation[v], rotation[k]);
      rows_in(f->translation[v], translation[k]);
    }
  });
}

void local_current_ctm_stars(float *(*combined)[4], int count, const int *frames, int mode) {
  each_listed(count, frames, mode, [&](int k, Frame_rec *f, int v, bool out) {
    if (out)
      rows_out(combined[k], f->combined[v]);
    else
      rows_in(f->combined[v], combined[k]);
  });
}

// ---- turn, move, scale -----------------------------------------------------------

void local_rotvew(int count, const int *frames, float ax, float ay, float az) {
  // Z first, then Y, then X; a zero angle adds no factor.
  float d[16];
  rotation_zyx_degrees(ax, ay, az, d);
  apply_step(count, frames, d, [](Frame_rec *f, int v) { return f->rotation[v]; });
}

void local_trnvew(int count, const int *frames, float dx, float dy, float dz) {
  float d[16];
  int4x4(d);
  post_translate(dx, dy, dz, d);
  apply_step(count, frames, d, [](Frame_rec *f, int v) { return f->translation[v]; });
}

void local_sclvew(int count, const int *frames, float sx, float sy, float sz) {
  float d[16];
  scale_matrix(sx, sy, sz, d);
  apply_step(count, frames, d, [](Frame_rec *f, int v) { return f->scale[v]; });
}

void local_reset_transforms(int count, const int *frames, const int reset[3]) {
  Resort_transparent = 1;
  const int keep = Viewport_current;
  for (int k = 0; k < count; k++) {
    Frame_rec *f = listed(frames[k]);
    if (!f) continue;
    for (int v = 0; v < FRAME_VIEWPORTS && v < MAX_VIEWPORTS; v++) {
      if (!Viewports[v].selected) continue;
      if (reset[0]) int4x4(f->rotation[v]);
      if (reset[1]) int4x4(f->translation[v]);
      if (reset[2]) int4x4(f->scale[v]);
    }
  }
  for (int k = 0; k < count; k++) {
    Frame_rec *f = listed(frames[k]);
    if (!f) continue;
    for (int v = 0; v < FRAME_VIEWPORTS && v < MAX_VIEWPORTS; v++) {
      if (!Viewports[v].selected) continue;
      Viewport_current = v;
      recompute_combined(f, v);
    }
  }
  Viewport_current = keep;
}

int is_transform_for_frame_identity(int count, const int *frames) {
  for (int s = 0; s < Num_active_viewports && s < MAX_VIEWPORTS; s++) {
    int v = Viewport_display_order[s];
    if (v < 0 || v >= FRAME_VIEWPORTS) continue;
    for (int k = 0; k < count; k++) {
      const Frame_rec *f = listed(frames[k]);
      if (!f) continue;
      for (int e = 0; e < 16; e++)
        if (e % 5 != 0 && std::fabs(f->combined[v][e]) > 1e-8f) return 0;
    }
  }
  return 1;
}
