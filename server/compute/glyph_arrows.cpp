// Arrow placement and element centres over the elements a part is shown
// with. The walks are serial: their pseudo-random thinning is a sequence.
#include "compute/glyph_arrows.h"

#include <algorithm>
#include <cmath>

#include "compute/compute.h"

// Turns the elements a part is shown with into arrow bases, vectors and colours, or into plain
// centres. glyph_elements_of must fill the element record first; corners and value_index then hide
// whether an element comes from a representation, a block or the part's own list. glyph_arrows
// walks the elements, thins them with glyph_erand0, gathers vector, displacement and colour at a
// node or centre, and hands each location to Placer, which projects, shifts and appends. The
// random state advances along the walk, so changing the order of elements or of draws changes
// which locations survive.
int Glyph_elements_rec::corners(int e, std::vector<int> *out) const {
  out->clear();
  if (rep) {
    out->assign(rep->conn.begin() + rep->offsets[e], rep->conn.begin() + rep->offsets[e + 1]);
  } else if (p->structured) {
    int v[8];
    const int n = ds_cell_corners(*p, cells.empty() ? e : cells[e], v);
    out->assign(v, v + n);
  } else {
    out->assign(p->elem_conn.begin() + p->elem_off[e], p->elem_conn.begin() + p->elem_off[e + 1]);
  }
  return (int)out->size();
}

int Glyph_elements_rec::value_index(int e) const {
  // With origins shorter than the representation the answer is -1, which value_at takes as no
  // value.
  if (rep) return e < (int)origins.size() ? origins[e] : -1;
  // A cut block's values are those of its kept cells; another block's, of all.
  return p->structured && !cells.empty() && !p->cut ? cells[e] : e;
}

void glyph_elements_of(Ds_part_rec *p, int kind, Glyph_elements_rec *out) {
  *out = Glyph_elements_rec();
  out->p = p;
  const Ds_rep_rec *rep = kind == DS_REP_BOUNDING_BOX ? nullptr : ds_rep(p, kind, 0.0f);
  // A representation serves only when it has no coordinates of its own, since corners must index
  // the part's nodes, and when its elements can be traced back to the part's values.
  if (rep && rep->x.empty() && ds_rep_origins(*p, *rep, &out->origins)) {
    out->rep = rep;
    out->count = rep->elements();
    return;
  }
  out->origins.clear();
  if (p->structured) {
    if (ds_domain_drops(*p)) {
      int v[8];
      // A direction with one node still counts as one layer: 4 x 3 x 1 nodes give 3 * 2 * 1 = 6
      // cells.
      const int all = (std::max(1, p->ijk[0] - 1)) * (std::max(1, p->ijk[1] - 1)) *
                      (std::max(1, p->ijk[2] - 1));
      for (int c = 0; c < all; c++)
        if (ds_cell_kept(*p, v, ds_cell_corners(*p, c, v))) out->cells.push_back(c);
      out->count = (int)out->cells.size();
    } else {
      out->count = ds_elem_count(*p);
    }
  } else {
    out->count = (int)p->elem_type.size();
  }
}

float glyph_erand0(int *state) {
  // Park and Miller's minimal standard, multiplier 69621, through Schrage's
  // factorisation (2^31 - 1 = 69621 * 30845 + 23902), the state masked.
  const int mask = 0x075C65BB;
  // Started at 233, s is 123495762 here; the next line makes it 69621 * 23227 - 23902 * 4003 =
  // 1521407261, returned as about 0.708. Neither product exceeds 31 bits, which is the point of
  // the split.
  int s = *state ^ mask;
  s = 69621 * (s % 30845) - 23902 * (s / 30845);
  if (s < 0) s += 2147483647;
  *state = s ^ mask;
  return (float)(s * 4.656612875245797e-10);
}

namespace {

// A density of 1 or more draws no number, so the state stays where it was.
bool kept(float density, int *state) { return density >= 1.0f || glyph_erand0(state) <= density; }

double node_coord(const Ds_part_rec &p, int node, int c) {
  return c == 0 ? p.x[node] : c == 1 ? p.y[node] : p.z[node];
}

// The value of field f at node (index at nodes) or element value index.
bool value_at(const Trace_field_rec &f, int node, int elem, double out[3]) {
  // Components beyond f.comps are left untouched, so callers that read all three must zero them
  // first.
  if (f.comps == 0) return false;
  const int at = f.at_nodes ? node : elem;
  if (at < 0) return false;
  for (int c = 0; c < f.comps; c++) out[c] = f.c[c][at];
  return true;
}

// Newell's unit normal of a polygon of the part's nodes; zero for fewer
// than three nodes or no area.
void newell(const Ds_part_rec &p, const std::vector<int> &v, double n[3]) {
  n[0] = n[1] = n[2] = 0;
  if (v.size() < 3) return;
  // Each edge adds its share, the last one closing the ring. A unit square in the xy plane,
  // counterclockwise, sums to (0, 0, 2), twice its area, and so gives +z.
  for (size_t i = 0; i < v.size(); i++) {
    const int a = v[i], b = v[(i + 1) % v.size()];
    n[0] += (p.y[a] - p.y[b]) * (p.z[a] + p.z[b]);
    n[1] += (p.z[a] - p.z[b]) * (p.x[a] + p.x[b]);
    n[2] += (p.x[a] - p.x[b]) * (p.y[a] + p.y[b]);
  }
  const double l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  for (int c = 0; c < 3; c++) n[c] = l > 0 ? n[c] / l : 0;
}

struct Placer {
  const Glyph_elements_rec &els;
  const Trace_field_rec &disp, &palette;
  const Glyph_arrow_settings_rec &s;
  Glyph_arrows_rec *out;

  double colour_of(int node, int elem, const double at[3]) const {
    if (!s.colouring) return 0;
    double v[3] = {0, 0, 0};
    // Colouring by coordinates uses the undisplaced point and never reads the palette field.
    if (s.palette_type == 2) {
      for (int c = 0; c < 3; c++) v[c] = at[c];
    } else if (!value_at(palette, node, elem, v)) {
      return s.undefined;
    }
    if (s.palette_type == 0) return v[0];
    if (s.magnitude) return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    return s.weights[0] * v[0] + s.weights[1] * v[1] + s.weights[2] * v[2];
  }

  void emit(const double b[3], const double v[3], double colour) const {
    for (int c = 0; c < 3; c++) {
      out->base.push_back((float)b[c]);
      out->vec.push_back((float)v[c]);
    }
    out->colour.push_back((float)colour);
  }

  // One location: point at, vector v, the element's normal n (zero when
  // the element has fewer than three nodes), displacement d (or null).
  void place(const double at[3], double v[3], double n[3], const double *d, double colour) const {
    // With undefined left at NaN the comparison is never true; the finiteness tests then reject
    // such vectors.
    if (v[0] == s.undefined || !std::isfinite(v[0]) || !std::isfinite(v[1]) || !std::isfinite(v[2]))
      return;
    const bool surface = n[0] != 0 || n[1] != 0 || n[2] != 0;
    double b[3] = {at[0], at[1], at[2]};
    const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // The normal is turned to the side the vector points to, so the offset moves the base that
    // way. This changes the caller's array, which nodes of one element share; the test is repeated
    // for each, so an earlier flip does no harm.
    if (surface && n[0] * v[0] + n[1] * v[1] + n[2] * v[2] < 0)
      for (int c = 0; c < 3; c++) n[c] = -n[c];
    if (surface && s.offset != 0)
      for (int c = 0; c < 3; c++) b[c] += s.offset * n[c];
    if (d && d[0] != s.undefined)
      for (int c = 0; c < 3; c++) b[c] += s.factor * d[c];
    if (!surface || len <= 1e-6 || s.projection < 1 || s.projection > 3) {
      emit(b, v, colour);
      return;
    }
    // For n = (0, 0, 1) and v = (3, 0, 4), sn is 4, the normal part (0, 0, 4) and the tangential
    // part (3, 0, 0). Projection 3 emits both from the same base.
    const double sn = n[0] * v[0] + n[1] * v[1] + n[2] * v[2];
    double normal[3], tangent[3];
    for (int c = 0; c < 3; c++) {
      normal[c] = n[c] * sn;
      tangent[c] = v[c] - n[c] * sn;
    }
    if (s.projection != 2) emit(b, normal, colour);
    if (s.projection != 1) emit(b, tangent, colour);
  }
};

}  // namespace

void glyph_centres(const Glyph_elements_rec &els, float density, int *state,
                   std::vector<float> *xyz) {
  std::vector<int> v;
  for (int e = 0; e < els.count; e++) {
    if (!kept(density, state)) continue;
    const int n = els.corners(e, &v);
    double c[3] = {0, 0, 0};
    for (int node : v)
      for (int k = 0; k < 3; k++) c[k] += node_coord(*els.p, node, k);
    // An element without corners still yields a triple, at the origin, so there is one per
    // surviving element.
    for (int k = 0; k < 3; k++) xyz->push_back((float)(n ? c[k] / n : 0));
  }
}

void glyph_arrows(const Glyph_elements_rec &els, const Trace_field_rec &vec,
                  const Trace_field_rec &disp, const Trace_field_rec &palette,
                  const Glyph_arrow_settings_rec &s, Glyph_arrows_rec *out) {
  *out = Glyph_arrows_rec();
  if (vec.comps != 3) return;
  const Ds_part_rec &p = *els.p;
  Placer placer{els, disp, palette, s, out};
  int state = 233;
  std::vector<int> v;
  if (s.location == 2 || !vec.at_nodes) {
    // Element centres: the element's value, or the mean of its nodes'.
    for (int e = 0; e < els.count; e++) {
      // The draw comes before the empty-element test, so such elements use up a number too.
      if (!kept(s.density, &state)) continue;
      const int n = els.corners(e, &v), ev = els.value_index(e);
      if (n == 0) continue;
      double at[3] = {0, 0, 0}, vv[3] = {0, 0, 0}, dd[3] = {0, 0, 0}, nn[3], one[3];
      bool has_d = disp.comps == 3, defined = true;
      for (int node : v)
        for (int c = 0; c < 3; c++) at[c] += node_coord(p, node, c) / n;
      // Adds into out3, which must start at zero. One node with an undefined value rejects the
      // whole mean, and out3 may then hold a partial sum.
      auto mean = [&](const Trace_field_rec &f, double out3[3]) {
        if (!f.at_nodes) return value_at(f, -1, ev, out3);
        for (int node : v) {
          if (!value_at(f, node, ev, one) || one[0] == s.undefined) return false;
          for (int c = 0; c < f.comps; c++) out3[c] += one[c] / n;
        }
        return true;
      };
      defined = mean(vec, vv);
      if (!defined) continue;
      if (has_d) has_d = mean(disp, dd);
      double colour = 0;
      if (s.colouring) {
        double pv[3] = {0, 0, 0};
        if (s.palette_type == 2 || !mean(palette, pv) || palette.comps == 0) {
          colour = s.palette_type == 2 ? placer.colour_of(-1, -1, at) : s.undefined;
        } else {
          colour = s.palette_type == 0 ? pv[0]
                   : s.magnitude ? std::sqrt(pv[0] * pv[0] + pv[1] * pv[1] + pv[2] * pv[2])
                                 : s.weights[0] * pv[0] + s.weights[1] * pv[1] + s.weights[2] * pv[2];
        }
      }
      newell(p, v, nn);
      placer.place(at, vv, nn, has_d ? dd : nullptr, colour);
    }
    return;
  }
  // Nodes (or element vertices): each node once, in the order the
  // elements reach it; a node in no element gets no arrow.
  std::vector<char> marked(p.x.size(), 0);
  for (int e = 0; e < els.count; e++) {
    const int n = els.corners(e, &v), ev = els.value_index(e);
    double nn[3];
    newell(p, v, nn);
    for (int k = 0; k < n; k++) {
      const int node = v[k];
      // Skipped before marking, so another element that has this node at an even place can still
      // give it an arrow.
      if (s.location == 1 && n > 4 && k % 2) continue;
      if (node < 0 || node >= (int)marked.size() || marked[node]) continue;
      // Marked before the draw: a node thinned away gets no second chance from a neighbouring
      // element.
      marked[node] = 1;
      if (!kept(s.density, &state)) continue;
      double at[3] = {p.x[node], p.y[node], p.z[node]}, vv[3], dd[3];
      // Only node fields get this far, so the value is found by node and vv is filled. The normal
      // is that of the element reaching the node first.
      value_at(vec, node, ev, vv);
      const bool has_d = value_at(disp, node, ev, dd) && disp.comps == 3;
      placer.place(at, vv, nn, has_d ? dd : nullptr, placer.colour_of(node, ev, at));
    }
  }
}
