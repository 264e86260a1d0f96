// Colours of the vector-print library that every back end shares: the mean
// colour of a primitive, grey and CMYK conversion, the date of document
// headers, and the colour subdivision that cuts a smooth-shaded line or
// polygon into pieces of nearly uniform colour (GL gives each vertex its
// own colour; the page formats fill a piece with one).
//
// Owns the subdivision's pointer to the back-end table (taken at the start
// of every generation) and the edge colour of the polygon being cut.
#include <algorithm>
#include <cmath>
#include <ctime>
#include <cstring>
#include <initializer_list>

#include "output/vek_internal.h"

namespace {

Vek_output_handles_rec *Subd_handles = nullptr;  // the back-end table of the subdivision
const float *Subd_edge_color = nullptr;          // edge colour of an edged polygon, or none

const float Small_piece = 4.0f;   // device units: a shorter side ends the cutting
const float Uniform = 0.05f;      // colour spread below which a piece is one colour

float device_distance(const float a[2], const float b[2]) {
  return std::hypot(a[0] - b[0], a[1] - b[1]);
}

bool within(float v, float mean) { return v > mean - Uniform && v < mean + Uniform; }

Vek_subd_vertex_rec subd_vertex(const float *v) {
  Vek_subd_vertex_rec s{v[0], v[1], 0.0f, 0.0f, 0.0f};
  vekrCopyColor(&s, v + 3);
  return s;
}

Vek_subd_vertex_rec midpoint(const Vek_subd_vertex_rec &a, const Vek_subd_vertex_rec &b) {
  return Vek_subd_vertex_rec{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.r + b.r) / 2, (a.g + b.g) / 2,
                             (a.b + b.b) / 2};
}

// Bit k of an edge mask; edges past the 32nd have no bit and are drawn.
int edge_bit(unsigned int mask, int k) { return k >= 32 ? 1 : (int)((mask >> k) & 1u); }

}  // namespace

void vekrAvgColor(Vek_context_rec *ctx, Vek_fb_buf_rec *buf, float *vertices, int count) {
  if (ctx->gl_color_mode == GL_INDEX_MODE || count <= 0) return;
  const int pv = buf->per_vertex;
  float sum[3] = {0.0f, 0.0f, 0.0f};
  for (int i = 0; i < count; i++)
    for (int c = 0; c < 3; c++) sum[c] += vertices[(size_t)i * pv + 3 + c];
  const float inverse = 1.0f / (float)count;
  for (int c = 0; c < 3; c++) vertices[3 + c] = sum[c] * inverse;
}

void vekrGrayColor(float *color) {
  color[0] = 0.299f * color[0] + 0.587f * color[1] + 0.114f * color[2];
}

void vekrCMYKColor(float *color) {
  const float c = 1.0f - color[0], m = 1.0f - color[1], y = 1.0f - color[2];
  const float k = std::min(c, std::min(m, y));
  auto unit = [](float v) { return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v; };
  color[0] = unit(c - k);
  color[1] = unit(m - k);
  color[2] = unit(y - k);
  color[3] = std::min(k, 1.0f);
}

const char *vekrGetDate() {
  static char text[64];
  const time_t now = time(nullptr);
  struct tm local;
  if (!localtime_r(&now, &local) || !asctime_r(&local, text)) return "";
  const size_t n = strlen(text);
  if (n && text[n - 1] == '\n') text[n - 1] = '\0';
  return text;
}

void vekrSubdOhSetup() { Subd_handles = vekrGetOutputHandles(); }

void vekrCopyColor(Vek_subd_vertex_rec *vertex, const float *color) {
  vertex->r = color[0];
  vertex->g = color[1];
  vertex->b = color[2];
}

void vekrLineSubd(Vek_context_rec *ctx, Vek_fb_buf_rec *buf, Vek_prim_rec *prim) {
  const float *a = (const float *)prim->data;
  const Vek_subd_vertex_rec v0 = subd_vertex(a), v1 = subd_vertex(a + buf->per_vertex);
  vekrLineSubdStep(ctx, buf, 1, &v0, &v1);
}

void vekrLineSubdStep(Vek_context_rec *ctx, Vek_fb_buf_rec *buf, int depth,
                      const Vek_subd_vertex_rec *v0, const Vek_subd_vertex_rec *v1) {
  Vek_output_handles_rec *oh = Subd_handles ? Subd_handles : vekrGetOutputHandles();
  const bool stop = depth > ctx->subdiv_depth;
  float d0[2], d1[2];
  oh->pageCoord(&v0->x, d0);
  oh->pageCoord(&v1->x, d1);
  const float m[3] = {(v0->r + v1->r) / 2, (v0->g + v1->g) / 2, (v0->b + v1->b) / 2};
  bool small = false, uniform = false;
  if (!stop) {
    small = device_distance(d0, d1) <= Small_piece;
    if (!small)
      uniform = within(v0->r, m[0]) && within(v0->g, m[1]) && within(v0->b, m[2]) &&
                within(v1->r, m[0]) && within(v1->g, m[1]) && within(v1->b, m[2]);
  }
  if (stop || small || uniform) {
    oh->addSubdVertex(ctx, d0, 0);
    oh->addSubdVertex(ctx, d1, 0);
    oh->setColor(ctx, m, ctx->device == VEK_CGM ? 39 : 0);
    oh->flushSubdPrim(ctx, VEK_PRIM_LINE, 2);
    return;
  }
  const Vek_subd_vertex_rec mid = midpoint(*v0, *v1);
  vekrLineSubdStep(ctx, buf, depth + 1, v0, &mid);
  vekrLineSubdStep(ctx, buf, depth + 1, &mid, v1);
}

// The polygon as a fan of triangles from its first vertex; each triangle
// carries the visibility of the polygon's own edges that it lies on, never
// of the fan's inner diagonals.  Polygons of any vertex count are cut in
// full.
void vekrPolySubd(Vek_context_rec *ctx, Vek_fb_buf_rec *buf, Vek_prim_rec *prim) {
  const int n = vekrPolyCount(prim);
  if (n < 3) return;
  const float *v = vekrPolyVertices(prim);
  const int pv = buf->per_vertex;
  unsigned int mask = 0;
  Subd_edge_color = nullptr;
  if (prim->kind == VEK_PRIM_EDGED_POLYGON) {
    const Vek_group_poly_rec *g = (const Vek_group_poly_rec *)prim->data;
    mask = g->edge_mask;
    Subd_edge_color = g->color;
  }
  auto at = [&](int i) { return subd_vertex(v + (size_t)i * pv); };
  const Vek_subd_vertex_rec p0 = at(0);
  {
    const Vek_subd_vertex_rec p1 = at(1), p2 = at(2);
    vekrTriSubdStep(ctx, buf, 1, &p0, &p1, &p2, prim->kind,
                    edge_bit(mask, 0), edge_bit(mask, 1), n == 3 ? edge_bit(mask, 2) : 0);
  }
  for (int k = 2; k + 1 < n; k++) {
    const Vek_subd_vertex_rec pk = at(k), pk1 = at(k + 1);
    vekrTriSubdStep(ctx, buf, 1, &pk, &pk1, &p0, prim->kind, edge_bit(mask, k),
                    k + 1 == n - 1 ? edge_bit(mask, n - 1) : 0, 0);
  }
  Subd_edge_color = nullptr;
}

void vekrTriSubdStep(Vek_context_rec *ctx, Vek_fb_buf_rec *buf, int depth,
                     const Vek_subd_vertex_rec *a, const Vek_subd_vertex_rec *b,
                     const Vek_subd_vertex_rec *c, int kind, int flag1, int flag2, int flag3) {
  Vek_output_handles_rec *oh = Subd_handles ? Subd_handles : vekrGetOutputHandles();
  const bool stop = depth > ctx->subdiv_depth;
  float da[2], db[2], dc[2];
  oh->pageCoord(&a->x, da);
  oh->pageCoord(&b->x, db);
  oh->pageCoord(&c->x, dc);
  const float third = 0.33333334f;
  const float m[3] = {(a->r + b->r + c->r) * third, (a->g + b->g + c->g) * third,
                      (a->b + b->b + c->b) * third};
  bool small = false, uniform = false;
  if (!stop) {
    small = device_distance(da, db) <= Small_piece || device_distance(db, dc) <= Small_piece ||
            device_distance(dc, da) <= Small_piece;
    if (!small) {
      uniform = true;
      for (const Vek_subd_vertex_rec *p : {a, b, c})
        uniform = uniform && within(p->r, m[0]) && within(p->g, m[1]) && within(p->b, m[2]);
    }
  }
  if (stop || small || uniform) {
    oh->addSubdVertex(ctx, da, flag1);
    oh->addSubdVertex(ctx, db, flag2);
    oh->addSubdVertex(ctx, dc, flag3);
    oh->setColor(ctx, m, ctx->device == VEK_CGM ? 49 : 0);
    if (Subd_edge_color) oh->setEdgeColor(ctx, Subd_edge_color);
    oh->flushSubdPrim(ctx, kind, 3);
    return;
  }
  const Vek_subd_vertex_rec ab = midpoint(*a, *b), bc = midpoint(*b, *c), ca = midpoint(*c, *a);
  vekrTriSubdStep(ctx, buf, depth + 1, a, &ab, &ca, kind, flag1, 0, flag3);
  vekrTriSubdStep(ctx, buf, depth + 1, b, &bc, &ab, kind, flag2, 0, flag1);
  vekrTriSubdStep(ctx, buf, depth + 1, c, &ca, &bc, kind, flag3, 0, flag2);
  vekrTriSubdStep(ctx, buf, depth + 1, &ab, &bc, &ca, kind, 0, 0, 0);
}
