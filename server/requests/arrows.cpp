// Glyph requests: vector arrows placed by the server, element centres for
// curved arrows, and the principal axes of tensors at nodes; answered from
// the parts the server holds at the current step. Placement and the axes
// are computed in compute/glyph_arrows and compute/glyph_tensor; the
// elements are those of the representation the client names (for one the
// server does not keep, such as not loaded or the bounding box: the part's
// own elements or cells).
//
//   "arrows"       <- int location (0 nodes, 1 element vertices, 2 element
//                     centres); int part; int vector variable; int
//                     displacement variable or -1; float displacement
//                     factor; int colouring flag; int magnitude flag;
//                     floats weights x, y, z; int palette variable type (0
//                     scalar, 1 vector, 2 coordinates); int palette variable
//                     or -1; int representation; int projection (0 none, 1
//                     normal, 2 tangential, 3 both: two arrows); float
//                     display offset; float density
//                  -> chunks of at most 100 arrows: int n, 2-D float array
//                     n x 3 base points, 2-D float array n x 3 vectors,
//                     float array n colour values (0 without colouring; a
//                     colour value the palette variable lacks is the
//                     undefined value); int 0 ends the reply.  Each node
//                     (vertex) is taken once, in the order the elements
//                     reach it; a vector given per element puts its arrows
//                     at the element centres.  The density thins the
//                     locations with the client's sequence from state 233
//   "cntloc"       <- int n; int array n parts; int array n
//                     representations; float density
//                  -> int m centres; when m > 0: 2-D float array m x 3,
//                     part by part, and int array n: each part's count.
//                     The density thins the elements with one sequence
//                     (state 233) over all the parts
//   "tensor glyph" <- int tensor variable; int n; int array n parts; int
//                     array n representations
//                  -> int status: -1 (no tensor variable of that id, or
//                     no step to answer from: nothing follows), else 0;
//                     int N glyph points;
//                     when N > 0: float arrays x, y, z (N each), then nine
//                     float arrays of N: the major, middle and minor axes'
//                     x, y and z, each axis its eigenvalue times its unit
//                     vector turned to a positive first non-zero component
//                     (so an axis in tension points that way).  The points
//                     are the nodes the representation's elements use
//                     (element tensors: the elements' centres); a tensor
//                     with a component that is no number has no glyph
#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

#include "base/ccp.h"
#include "compute/compute.h"
#include "compute/glyph_arrows.h"
#include "compute/sym_eigen.h"
#include "requests/requests.h"
#include "requests/trace_fields.h"
#include "server.h"

namespace {

const int CHUNK = 100;         // arrows per chunk
const int GLYPH_MAX_PARTS = 5000;

// An int array of at most GLYPH_MAX_PARTS values into out; a longer one is
// drained and gives an empty list. -1 when the link failed.
int read_list(int ch, std::vector<int> *out) {
  out->assign(GLYPH_MAX_PARTS, 0);
  int n = 0;
  if (ccrinn(ch, 1, out->data(), GLYPH_MAX_PARTS, &n) != 0) {
    out->clear();
    return ccbroken(ch) ? -1 : 0;
  }
  out->resize(std::max(0, n));
  return 0;
}

int send_arrows(int ch, const Glyph_arrows_rec &a) {
  const int total = (int)a.colour.size();
  for (int at = 0; at < total; at += CHUNK) {
    const int n = std::min(CHUNK, total - at);
    if (ccsint(ch, n) != 0 || ccsfl2_s3(ch, &a.base[3 * (size_t)at], n, 3) != 0 ||
        ccsfl2_s3(ch, &a.vec[3 * (size_t)at], n, 3) != 0 || ccsfln(ch, &a.colour[at], n) != 0)
      return -1;
  }
  return ccsint(ch, 0) == 0 ? 0 : -1;
}

// The tensor of variable v (symmetric 6 or full 9 components of count
// values each) at index i, as a 3x3 matrix.
void tensor_at(const Ds_var_rec &v, const float *data, size_t count, size_t i, double t[3][3]) {
  if (v.kind == DS_TENSOR_SYM) {
    static const int Row[6] = {0, 1, 2, 0, 1, 0}, Col[6] = {0, 1, 2, 1, 2, 2};
    for (int k = 0; k < 6; k++) t[Row[k]][Col[k]] = t[Col[k]][Row[k]] = data[k * count + i];
    return;
  }
  for (int k = 0; k < 9; k++) t[k / 3][k % 3] = data[k * count + i];
}

}  // namespace

int srv_arrows(int ch) {
  int location = 0, number = 0, var = -1, disp_var = -1, colouring = 0, magnitude = 0;
  int palette_type = 0, palette_var = -1, rep = 0, projection = 0;
  float factor = 0, weights[3], offset = 0, density = 1;
  if (ccrint(ch, 1, &location) != 0 || ccrint(ch, 1, &number) != 0 || ccrint(ch, 1, &var) != 0 ||
      ccrint(ch, 1, &disp_var) != 0 || ccrflt(ch, 1, &factor) != 0 ||
      ccrint(ch, 1, &colouring) != 0 || ccrint(ch, 1, &magnitude) != 0)
    return -1;
  for (float &w : weights)
    if (ccrflt(ch, 1, &w) != 0) return -1;
  if (ccrint(ch, 1, &palette_type) != 0 || ccrint(ch, 1, &palette_var) != 0 ||
      ccrint(ch, 1, &rep) != 0 || ccrint(ch, 1, &projection) != 0 ||
      ccrflt(ch, 1, &offset) != 0 || ccrflt(ch, 1, &density) != 0)
    return -1;
  Glyph_arrows_rec arrows;
  srv_made_values(number);
  Ds_part_rec *p = held_part(number);
  const int step = srv_trace_step();
  if (p && step >= 0) {
    std::deque<Ds_field_rec> scratch;
    Glyph_arrow_settings_rec s;
    s.location = location;
    s.projection = projection;
    s.offset = std::isfinite(offset) ? offset : 0;
    s.density = std::isfinite(density) ? density : 1;
    s.factor = std::isfinite(factor) ? factor : 0;
    s.colouring = colouring != 0;
    s.magnitude = magnitude != 0;
    s.palette_type = palette_type;
    for (int c = 0; c < 3; c++) s.weights[c] = weights[c];
    s.undefined = Srv_undefined;
    Trace_field_rec vec = srv_field_of(p, var, step, 3, &scratch);
    Trace_field_rec disp = disp_var >= 0 ? srv_field_of(p, disp_var, step, 3, &scratch)
                                         : Trace_field_rec();
    Trace_field_rec palette;
    if (s.colouring && palette_type != 2)
      palette = srv_field_of(p, palette_var, step, palette_type == 0 ? 1 : 3, &scratch);
    Glyph_elements_rec els;
    glyph_elements_of(p, rep, &els);
    glyph_arrows(els, vec, disp, palette, s, &arrows);
  }
  srv_log("arrows part %d location %d variable %d representation %d projection %d density %g "
          "-> %zu arrows",
          number, location, var, rep, projection, density, arrows.colour.size());
  return send_arrows(ch, arrows);
}

int srv_cntloc(int ch) {
  int n = 0;
  std::vector<int> parts, reps;
  float density = 1;
  if (ccrint(ch, 1, &n) != 0 || read_list(ch, &parts) != 0 || read_list(ch, &reps) != 0 ||
      ccrflt(ch, 1, &density) != 0)
    return -1;
  if (!std::isfinite(density)) density = 1;
  std::vector<float> xyz;
  std::vector<int> counts(parts.size(), 0);
  int state = 233;
  for (size_t k = 0; k < parts.size(); k++) {
    srv_made_values(parts[k]);
    Ds_part_rec *p = held_part(parts[k]);
    if (!p) continue;
    Glyph_elements_rec els;
    glyph_elements_of(p, k < reps.size() ? reps[k] : DS_REP_FULL, &els);
    const size_t before = xyz.size();
    glyph_centres(els, density, &state, &xyz);
    counts[k] = (int)((xyz.size() - before) / 3);
  }
  const int m = (int)(xyz.size() / 3);
  srv_log("cntloc %zu parts density %g -> %d centres", parts.size(), density, m);
  if (ccsint(ch, m) != 0) return -1;
  if (m == 0) return 0;
  return ccsfl2_s3(ch, xyz.data(), m, 3) == 0 &&
                 ccsinn(ch, counts.data(), (int)counts.size()) == 0
             ? 0
             : -1;
}

int srv_tensor_glyph(int ch) {
  int var = -1, n = 0;
  std::vector<int> parts, reps;
  if (ccrint(ch, 1, &var) != 0 || ccrint(ch, 1, &n) != 0 || read_list(ch, &parts) != 0 ||
      read_list(ch, &reps) != 0)
    return -1;
  const bool tensor = var >= 0 && var < (int)Srv_case.vars.size() &&
                      (Srv_case.vars[var].kind == DS_TENSOR ||
                       Srv_case.vars[var].kind == DS_TENSOR_SYM) &&
                      Srv_case.vars[var].where != DS_AT_CASE;
  const int step = tensor ? srv_trace_step() : -1;
  if (step < 0) {
    srv_log("tensor glyph variable %d -> refused", var);
    return ccsint(ch, -1) == 0 ? 0 : -1;
  }
  const Ds_var_rec &v = Srv_case.vars[var];
  // Points, then the nine axis arrays, gathered glyph by glyph.
  std::vector<float> out[12];
  std::vector<int> corners;
  for (size_t k = 0; k < parts.size(); k++) {
    srv_made_values(parts[k]);
    Ds_part_rec *p = held_part(parts[k]);
    Ds_field_rec scratch;
    const Ds_field_rec *f = p ? ds_values(Srv_case, *p, var, step, &scratch) : nullptr;
    if (!f) continue;
    const bool at_nodes = v.where == DS_AT_NODES;
    const size_t count = at_nodes ? (size_t)ds_node_count(*p) : (size_t)ds_elem_count(*p);
    if (f->data.size() < (size_t)ds_var_components(v.kind) * count) continue;
    Glyph_elements_rec els;
    glyph_elements_of(p, k < reps.size() ? reps[k] : DS_REP_FULL, &els);
    auto glyph = [&](size_t i, const double at[3]) {
      double t[3][3], values[3], axes[3][3];
      tensor_at(v, f->data.data(), count, i, t);
      if (!sym_principal_axes(t, values, axes)) return;
      for (int c = 0; c < 3; c++) out[c].push_back((float)at[c]);
      for (int d = 0; d < 3; d++)
        for (int c = 0; c < 3; c++) out[3 + 3 * d + c].push_back((float)(values[d] * axes[d][c]));
    };
    if (at_nodes) {
      // The nodes the elements use (every node when they are the part's own).
      std::vector<char> used(count, els.rep ? 0 : 1);
      for (int e = 0; els.rep && e < els.count; e++) {
        els.corners(e, &corners);
        for (int node : corners)
          if (node >= 0 && (size_t)node < count) used[node] = 1;
      }
      for (size_t i = 0; i < count; i++)
        if (used[i]) {
          const double at[3] = {p->x[i], p->y[i], p->z[i]};
          glyph(i, at);
        }
    } else {
      for (int e = 0; e < els.count; e++) {
        const int vi = els.value_index(e), nc = els.corners(e, &corners);
        if (vi < 0 || (size_t)vi >= count || nc == 0) continue;
        double at[3] = {0, 0, 0};
        for (int node : corners) {
          at[0] += p->x[node] / nc;
          at[1] += p->y[node] / nc;
          at[2] += p->z[node] / nc;
        }
        glyph((size_t)vi, at);
      }
    }
  }
  const int glyphs = (int)out[0].size();
  srv_log("tensor glyph variable %d parts %zu -> %d glyphs", var, parts.size(), glyphs);
  if (ccsint(ch, 0) != 0 || ccsint(ch, glyphs) != 0) return -1;
  for (int k = 0; glyphs > 0 && k < 12; k++)
    if (ccsfln(ch, out[k].data(), glyphs) != 0) return -1;
  return 0;
}
