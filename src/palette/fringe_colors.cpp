// Colour services of the palettes (see fringe_colors.h): a node's colour
// and texture index, the cutting of a triangle into flat band polygons and
// the rebuild of whatever a changed palette colours.  The palette in use is
// the last-palette cache of false_color; nothing here keeps state of its
// own.  The node value itself is taken as the renderers take it
// (fringe_node_value).
#include "palette/fringe_colors.h"

#include <GL/gl.h>

#include <cmath>

#include "base/hooks.h"
#include "derived/contour.h"
#include "flow/vctarrow.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "parts/part_rebuild.h"
#include "render/disobj.h"
#include "render/display_list.h"
#include "render/fringe.h"

int node_fringe_color(int part, int node, int kind, int magnitude, float w0, float w1, float w2,
                      int key, int component, int var_id, float rgb[3], int mode, float *value) {
  const float w[3] = {w0, w1, w2};
  bool defined = true;
  *value = fringe_node_value(part, kind, var_id, magnitude, w, node, &defined);
  *value *= fringe_load_factor();
  int interval;
  float fraction;
  false_color(key, component, *value, rgb, mode, &interval, &fraction);
  return defined ? 1 : 0;
}

void node_fringe_texture(int part, int node, int kind, int magnitude, float w0, float w1,
                         float w2, int key, int component, int var_id, int *coordinate) {
  const float w[3] = {w0, w1, w2};
  bool defined = true;
  float v = fringe_node_value(part, kind, var_id, magnitude, w, node, &defined);
  float rgb[3], fraction;
  int interval;
  false_color(key, component, v, rgb, 0, &interval, &fraction);
  if (interval == 4) fraction = 0.0f;
  *coordinate = (int)((interval + fraction) * 64.0f);
}

// ---- band polygons --------------------------------------------------------------------

static const float BAND_EPS = 1e-6f;   // a point on a level line belongs to both its bands
static const int ARROW_TYPE_SLOT = 82;  // attribute slot of a vector-arrow part's arrow type

int fringe_poly_banded_edge(int key, int component, float start, float end, int *count,
                            float *level, float *param) {
  float rgb[3], t0, t1;
  int i0, i1;
  false_color(key, component, start, rgb, 1, &i0, &t0);
  false_color(key, component, end, rgb, 1, &i1, &t1);
  const Palette_rec *p = fringe_palette();
  int n = 0;
  level[n] = (float)i0 + t0;
  param[n++] = 0.0f;
  // The crossing of each level between the two intervals.  It is taken on
  // the straight line between the two values under every scale: the field
  // is drawn linearly along the edge, so the band borders lie where the
  // drawn field crosses the levels (and the form stays defined at 0 and at
  // equal magnitudes).
  const int step = i1 > i0 ? 1 : -1;
  for (int k = i0 + (step > 0 ? 1 : 0); p && k != i1 + (step > 0 ? 1 : 0); k += step) {
    if (n >= FRINGE_EDGE_POINTS - 1 || k < 0 || k >= PALETTE_LEVELS) break;
    const float d = end - start;
    level[n] = (float)k;
    param[n++] = d != 0.0f ? (p->values[k] - start) / d : 0.0f;
  }
  level[n] = (float)i1 + t1;
  param[n++] = 1.0f;
  *count = n;
  return n;
}

namespace {

// One point of a triangle's outline: its level coordinate, its parameter
// along its edge and the edge's two corners (0 corner a, 1 corner b, 2 centre).
struct Band_point {
  float level, s;
  int from, to;
};

// The lit colour of a point of diffuse factor d and specular term sp.
void lit_band_colour(const float colour[3], float d, float sp, float out[3]) {
  for (int c = 0; c < 3; c++) out[c] = d * colour[c];
  if (sp <= 0.0f) return;
  const float top = std::fmax(colour[0], std::fmax(colour[1], colour[2]));
  float f = top != 0.0f ? (1.0f - sp) / top : 1.0f;
  if (f > 1.0f) f = 1.0f;
  for (int c = 0; c < 3; c++) out[c] = sp + f * d * colour[c];
}

}  // namespace

void fringe_poly_banded(int part, int object, int key, int component, int var_id, int kind,
                        float w0, float w1, float w2, int magnitude, int offset, int corner_a,
                        int corner_b, int centre_index, const float centre[3],
                        float centre_value, const float *, int, const float (*normals)[3],
                        float, int, int limit_fringes, const float part_rgb[3],
                        const float (*coords)[3], const float *diffuse, const float *specular,
                        int *vertex_count) {
  if (part < 0 || part >= Num_p_loaded || !parts[part]->connectivity) return;
  const Part_rec *pr = parts[part];
  const float w[3] = {w0, w1, w2};
  bool defined;
  const float value[3] = {
      fringe_node_value(part, kind, var_id, magnitude, w, pr->connectivity[offset + corner_a],
                        &defined),
      fringe_node_value(part, kind, var_id, magnitude, w, pr->connectivity[offset + corner_b],
                        &defined),
      centre_value};
  const int at[3] = {corner_a, corner_b, centre_index};
  const float *xyz[3] = {coords[corner_a], coords[corner_b], centre};

  // The outline: edges a -> b, b -> centre, centre -> a, each shared corner
  // once (the point opening the next edge stands for it).
  Band_point pts[3 * FRINGE_EDGE_POINTS];
  int count = 0;
  for (int e = 0; e < 3; e++) {
    float level[FRINGE_EDGE_POINTS], s[FRINGE_EDGE_POINTS];
    int n = 0;
    fringe_poly_banded_edge(key, component, value[e], value[(e + 1) % 3], &n, level, s);
    for (int k = 0; k + 1 < n; k++) pts[count++] = {level[k], s[k], e, (e + 1) % 3};
  }
  const Palette_rec *p = fringe_palette();
  if (!p) return;
  const int levels = p->levels;
  const float alpha = pr->attributes ? pr->attributes[SLOT_OPAQUENESS] : 1.0f;
  for (int b = 0; b <= levels - 2; b++) {
    const bool limit_band = b == 0 || b == levels - 2;
    if (limit_band && limit_fringes == PAL_LIMIT_INVISIBLE) continue;
    int chosen[3 * FRINGE_EDGE_POINTS], m = 0;
    for (int k = 0; k < count; k++)
      if (pts[k].level >= b - BAND_EPS && pts[k].level < b + 1 + BAND_EPS) chosen[m++] = k;
    if (m < 3) continue;
    const float *colour =
        limit_band && limit_fringes == PAL_LIMIT_PART_COLOR ? part_rgb : p->colors[b];
    quivane_opengl(part, 1, object, DL_BEGIN, GL_POLYGON, 0, 0, 0, 0, 0);
    if (!Software_light)
      quivane_opengl(part, 1, object, DL_COLOR4, 0, 0, colour[0], colour[1], colour[2], alpha);
    for (int j = 0; j < m; j++) {
      const Band_point &q = pts[chosen[j]];
      const int f = at[q.from], t = at[q.to];
      float pos[3], nrm[3];
      for (int c = 0; c < 3; c++) {
        pos[c] = xyz[q.from][c] + q.s * (xyz[q.to][c] - xyz[q.from][c]);
        nrm[c] = normals[f][c] + q.s * (normals[t][c] - normals[f][c]);
      }
      if (Software_light) {
        float lit[3];
        lit_band_colour(colour, diffuse[f] + q.s * (diffuse[t] - diffuse[f]),
                        specular[f] + q.s * (specular[t] - specular[f]), lit);
        quivane_opengl(part, 1, object, DL_COLOR4, 0, 0, lit[0], lit[1], lit[2], alpha);
      } else {
        const float len = std::sqrt(nrm[0] * nrm[0] + nrm[1] * nrm[1] + nrm[2] * nrm[2]);
        if (len > 1e-6f)
          for (float &c : nrm) c /= len;
        quivane_opengl(part, 1, object, DL_NORMAL, 0, 0, nrm[0], nrm[1], nrm[2], 0);
      }
      quivane_opengl(part, 1, object, DL_VERTEX, 0, 0, pos[0], pos[1], pos[2], 0);
    }
    quivane_opengl(part, 1, object, DL_END, 0, 0, 0, 0, 0, 0);
    *vertex_count += m;
  }
}

// ---- rebuilds ---------------------------------------------------------------------------

void update_new_function(int key, int component) {
  float legend[LEGEND_SETTINGS] = {0};
  const bool legend_shown = Legenf &&
                            palette_attributes(key, component, legend, nullptr, nullptr, 0) == 1 &&
                            legend[LGND_VISIBLE] != 0.0f;
  if (!Fringt) return;
  const int var_id = from_palette_get_variable(key, component);
  bool rebuilt = false;
  for (int i = 0; i < Num_p_loaded; i++) {
    Part_rec *p = parts[i];
    const float *a = p->attributes;
    if (!a || p->group || p->type == PART_TENSOR || (int)a[SLOT_ELT_REP] == ELT_REP_NOT_LOADED)
      continue;
    const bool coloured = (int)a[SLOT_COLORBY_PALETTE] == key &&
                          (int)a[SLOT_COLORBY_SUBPALETTE] == component;
    if (!coloured) {
      // A contour's lines lie at the level values of its variable's palette.
      if (p->type == PART_CONTOUR && var_id >= 0 && (int)a[SLOT_CREATE_VARIABLE] == var_id) {
        Fringe_rebuild_calls.modify_contour(i);
        rebuilt = true;
      }
      continue;
    }
    if (a[SLOT_VISIBLE] == 0.0f) {
      p->line_rebuild_pending = 1;
      if (p->solid_built) p->solid_rebuild_pending = 1;
      continue;
    }
    if (p->type == PART_ARROW) {
      const int arrow = (int)a[ARROW_TYPE_SLOT];
      Fringe_rebuild_calls.modify_vector_arrow(i, arrow, arrow, 0);
    } else if (p->type == PART_CONTOUR) {
      Fringe_rebuild_calls.modify_contour(i);
    } else {
      Fringe_rebuild_calls.make_part(p->number);
    }
    p->line_rebuild_pending = 0;
    if (p->solid_built) Fringe_rebuild_calls.make_part_solid(p->number);
    rebuilt = true;
  }
  if (rebuilt || legend_shown) Fringe_rebuild_calls.redraw();
}

static void redraw_now() { redraw_all(); }

static const Fringe_rebuild_calls_rec Real_rebuild_calls = {make_part, make_part_solid,
                                                           modify_vector_arrow, modify_contour,
                                                           redraw_now};
Fringe_rebuild_calls_rec Fringe_rebuild_calls = Real_rebuild_calls;

void fringe_rebuild_calls(const Fringe_rebuild_calls_rec *calls) {
  Fringe_rebuild_calls = calls ? *calls : Real_rebuild_calls;
}
