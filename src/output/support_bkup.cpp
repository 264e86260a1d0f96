// The "support_view" archive section (see support_bkup.h).  The values are
// read and put back through their owners' accessors, one viewport at a time
// for the view values; the current viewport is the same afterwards.
#include "output/support_bkup.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bkup_words.h"
#include "base/screen.h"
#include "model/tools.h"
#include "model/viewports.h"
#include "render/glyphs.h"
#include "view/viewer_state.h"

// Saves and restores tool and view settings as a block of floats at fixed word positions.
// support_bkup chooses by mode: the fill functions gather the values into the block, and the apply
// functions store a block that was read, through the same accessors, whose last argument is 0 to
// read and 1 to store. View values pass through a View4, because the accessors serve one viewport
// at a time while the block groups them by quantity. A scenario holds fewer values than an
// archive, at positions of its own, so the two blocks are not interchangeable.
#define SUPPORT_VERSION 10.0f

namespace {

// Word positions of the archive block.
enum {
  // Each position follows from the sizes before it: W_LOOK_AT is 37 and holds 3 coordinates for 4
  // viewports, so W_LOOK_FROM is 37 + 12 = 49. These numbers are the file layout, so moving one
  // makes existing archives read wrongly.
  W_CURSOR = 0, W_CURSOR_HOME = 3, W_PERSPECTIVE = 6, W_CURSOR_SIZE = 7, W_HOME_RADIUS = 8,
  W_CONE_ANGLE = 9, W_PLANE_HOME = 10, W_LINE_HOME = 19, W_ZFRONT = 25, W_ZBACK = 29,
  W_DISTANCE = 33, W_LOOK_AT = 37, W_LOOK_FROM = 49, W_MATRIX = 61, W_HIDDEN_RGB = 125,
  W_HIDDEN_FLAG = 128,
};
// Word positions of the scenario block.
enum { S_ZFRONT = 0, S_LOOK_AT = 4, S_LOOK_FROM = 16, S_MATRIX = 28, S_HIDDEN_RGB = 92, S_HIDDEN_FLAG = 95 };

struct View4 {  // the view values of viewports 0..3
  float look_at[SUPPORT_VIEWPORTS][3], look_from[SUPPORT_VIEWPORTS][3];
  float matrix[SUPPORT_VIEWPORTS][16], distance[SUPPORT_VIEWPORTS];
  float front[SUPPORT_VIEWPORTS], back[SUPPORT_VIEWPORTS];
};

void get_views(View4 *v) {
  const int kept = Viewport_current;
  for (int p = 0; p < SUPPORT_VIEWPORTS; p++) {
    // The accessors take no viewport argument; this global aims them.
    Viewport_current = p;
    view_param(v->look_at[p], v->look_from[p], v->matrix[p], &v->distance[p], 0);
    zclipp_locat(&v->front[p], &v->back[p], 0);
  }
  Viewport_current = kept;
}

// Stores every field of v, so the caller must have filled all of them, including those its block
// does not carry.
void set_views(View4 *v) {
  const int kept = Viewport_current;
  for (int p = 0; p < SUPPORT_VIEWPORTS; p++) {
    Viewport_current = p;
    view_param(v->look_at[p], v->look_from[p], v->matrix[p], &v->distance[p], 1);
    zclipp_locat(&v->front[p], &v->back[p], 1);
  }
  Viewport_current = kept;
}

// The points (x of 0..3, then y, then z) and matrices (element-major) of a block.
void put_points(float *w, int at_pos, int from_pos, int matrix_pos, const View4 &v) {
  for (int p = 0; p < SUPPORT_VIEWPORTS; p++) {
    for (int k = 0; k < 3; k++) {
      // The four viewports lie side by side for each coordinate: in an archive, the look-at y of
      // viewport 2 is word 37 + 4 * 1 + 2 = 43.
      w[at_pos + 4 * k + p] = v.look_at[p][k];
      w[from_pos + 4 * k + p] = v.look_from[p][k];
    }
    // Element 5 of viewport 1 goes to archive word 61 + 4 * 5 + 1 = 82.
    for (int e = 0; e < 16; e++) w[matrix_pos + 4 * e + p] = v.matrix[p][e];
  }
}

// The inverse of put_points. It leaves distance, front and back alone, which the caller supplies.
void take_points(const float *w, int at_pos, int from_pos, int matrix_pos, View4 *v) {
  for (int p = 0; p < SUPPORT_VIEWPORTS; p++) {
    for (int k = 0; k < 3; k++) {
      v->look_at[p][k] = w[at_pos + 4 * k + p];
      v->look_from[p][k] = w[from_pos + 4 * k + p];
    }
    for (int e = 0; e < 16; e++) v->matrix[p][e] = w[matrix_pos + 4 * e + p];
  }
}

int fail() {
  perror("support_bkup:");
  return -1;
}

void fill_archive(float *w) {
  float x, y, z, size;
  cursor_position(&x, &y, &z, nullptr, nullptr, 0);
  w[W_CURSOR] = x, w[W_CURSOR + 1] = y, w[W_CURSOR + 2] = z;
  // widget_location takes la and lb ahead of pa, pb and pc, while the block stores the plane
  // points first, so they pass through local arrays.
  float la[3], lb[3], pa[3], pb[3], pc[3], radius, cone;
  widget_location(&w[W_CURSOR_HOME], &w[W_CURSOR_HOME + 1], &w[W_CURSOR_HOME + 2], la, lb, pa, pb,
                  pc, &radius, &cone, 0);
  perspective_angle(&w[W_PERSPECTIVE], 0);
  cursor_size(&size, 0);
  w[W_CURSOR_SIZE] = size;
  w[W_HOME_RADIUS] = radius;
  w[W_CONE_ANGLE] = cone;
  memcpy(&w[W_PLANE_HOME], pa, sizeof pa);
  memcpy(&w[W_PLANE_HOME + 3], pb, sizeof pb);
  memcpy(&w[W_PLANE_HOME + 6], pc, sizeof pc);
  memcpy(&w[W_LINE_HOME], la, sizeof la);
  memcpy(&w[W_LINE_HOME + 3], lb, sizeof lb);
  View4 v;
  get_views(&v);
  for (int p = 0; p < SUPPORT_VIEWPORTS; p++) {
    w[W_ZFRONT + p] = v.front[p];
    w[W_ZBACK + p] = v.back[p];
    w[W_DISTANCE + p] = v.distance[p];
  }
  put_points(w, W_LOOK_AT, W_LOOK_FROM, W_MATRIX, v);
  int flag = 0;
  hidden_line_colors(&w[W_HIDDEN_RGB], &w[W_HIDDEN_RGB + 1], &w[W_HIDDEN_RGB + 2], &flag, 0);
  w[W_HIDDEN_FLAG] = (float)flag;
}

void apply_archive(const float *w) {
  // The accessors take pointers to non-const values, so the words are copied out of the const
  // block first.
  float x = w[W_CURSOR], y = w[W_CURSOR + 1], z = w[W_CURSOR + 2];
  cursor_position(&x, &y, &z, nullptr, nullptr, 1);
  float size = w[W_CURSOR_SIZE];
  cursor_size(&size, 1);
  float home[3] = {w[W_CURSOR_HOME], w[W_CURSOR_HOME + 1], w[W_CURSOR_HOME + 2]};
  float la[3], lb[3], pa[3], pb[3], pc[3];
  memcpy(pa, &w[W_PLANE_HOME], sizeof pa);
  memcpy(pb, &w[W_PLANE_HOME + 3], sizeof pb);
  memcpy(pc, &w[W_PLANE_HOME + 6], sizeof pc);
  memcpy(la, &w[W_LINE_HOME], sizeof la);
  memcpy(lb, &w[W_LINE_HOME + 3], sizeof lb);
  float radius = w[W_HOME_RADIUS], cone = w[W_CONE_ANGLE], angle = w[W_PERSPECTIVE];
  widget_location(&home[0], &home[1], &home[2], la, lb, pa, pb, pc, &radius, &cone, 1);
  perspective_angle(&angle, 1);
  View4 v;
  for (int p = 0; p < SUPPORT_VIEWPORTS; p++) {
    v.front[p] = w[W_ZFRONT + p];
    v.back[p] = w[W_ZBACK + p];
    v.distance[p] = w[W_DISTANCE + p];
  }
  take_points(w, W_LOOK_AT, W_LOOK_FROM, W_MATRIX, &v);
  set_views(&v);
  float rgb[3] = {w[W_HIDDEN_RGB], w[W_HIDDEN_RGB + 1], w[W_HIDDEN_RGB + 2]};
  // Storing keeps the colour unless the flag is set: the colour first, then the flag.
  int keep = 1, flag = (int)std::lround(w[W_HIDDEN_FLAG]);
  hidden_line_colors(&rgb[0], &rgb[1], &rgb[2], &keep, 1);
  hidden_line_colors(&rgb[0], &rgb[1], &rgb[2], &flag, 1);
}

void fill_scenario(float *w) {
  View4 v;
  get_views(&v);
  for (int p = 0; p < SUPPORT_VIEWPORTS; p++) w[S_ZFRONT + p] = v.front[p];
  put_points(w, S_LOOK_AT, S_LOOK_FROM, S_MATRIX, v);
  int flag = 0;
  hidden_line_colors(&w[S_HIDDEN_RGB], &w[S_HIDDEN_RGB + 1], &w[S_HIDDEN_RGB + 2], &flag, 0);
  w[S_HIDDEN_FLAG] = (float)flag;
}

void apply_scenario(const float *w) {
  View4 v;
  get_views(&v);  // back z-clips and distances keep their values
  for (int p = 0; p < SUPPORT_VIEWPORTS; p++) v.front[p] = w[S_ZFRONT + p];
  take_points(w, S_LOOK_AT, S_LOOK_FROM, S_MATRIX, &v);
  set_views(&v);
  float rgb[3] = {w[S_HIDDEN_RGB], w[S_HIDDEN_RGB + 1], w[S_HIDDEN_RGB + 2]};
  int keep = 1, flag = (int)std::lround(w[S_HIDDEN_FLAG]);
  // As in apply_archive, the colour goes in under a flag of 1 and the saved flag follows; a single
  // call with a saved flag of 0 would leave the old colour.
  hidden_line_colors(&rgb[0], &rgb[1], &rgb[2], &keep, 1);
  hidden_line_colors(&rgb[0], &rgb[1], &rgb[2], &flag, 1);
}

}  // namespace

int support_bkup(FILE *fp, int mode) {
  float w[SUPPORT_WORDS];
  // Words without a position, 129 and 130 of an archive and 96 to 130 of a scenario, thus reach
  // the file as zeros and not as stray stack contents.
  memset(w, 0, sizeof w);
  switch (mode) {
    case 0:
      fill_archive(w);
      // The version, the flag and 131 floats make 4 + 4 + 524 = 532 bytes, and mode 2 must read
      // them in this same order.
      if (!bkup_put_float(fp, SUPPORT_VERSION) || !bkup_put_int(fp, Initial_view_pushed) ||
          !bkup_put_floats(fp, w, SUPPORT_WORDS))
        return fail();
      return 1;
    case 2: {
      float version;
      int flag;
      if (!bkup_get_float(fp, &version) || !bkup_get_int(fp, &flag)) return fail();
      // Set before the block is read, so a short block returns -1 with this flag already changed
      // but the tools and views untouched.
      Initial_view_pushed = flag;
      if (!bkup_get_floats(fp, w, SUPPORT_WORDS)) return fail();
      apply_archive(w);
      return 1;
    }
    case 5:
      fill_scenario(w);
      // No initial-view flag is written here, hence 528 bytes; mode 6 likewise reads none.
      if (!bkup_put_float(fp, SUPPORT_VERSION) || !bkup_put_floats(fp, w, SUPPORT_WORDS))
        return fail();
      return 1;
    case 6: {
      float version;
      // Nothing is applied until the whole block has arrived, so a short read leaves the views as
      // they were.
      if (!bkup_get_float(fp, &version) || !bkup_get_floats(fp, w, SUPPORT_WORDS)) return fail();
      apply_scenario(w);
      return 1;
    }
    default:
      return 1;
  }
}
