// Curved vector arrows (see curved_arrows.h).  The curves live in the arrow
// part exactly as the particle traces store traces in a trace part:
// trace_count curves one after another, trace_c[t] nodes each, the nodes
// numbered from 1 like every part's, their values of the traced variable in
// the part's vector array, trace_a / trace_b the seed's parent number and
// index.  emitter_group_ids holds the parent numbers.  While the curves are
// computed the part's attributes hold trace settings; the arrow settings
// are written back afterwards.
#include "flow/curved_arrows.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/ccp.h"
#include "base/matrix.h"
#include "client/conect.h"
#include "flow/arrow_glyph.h"
#include "flow/arrows.h"
#include "flow/trace.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/time_steps.h"
#include "model/variables.h"
#include "output/vrml_buffer.h"
#include "parts/attribute.h"
#include "render/active.h"
#include "render/display_list.h"
#include "render/fringe.h"
#include "render/solid_shared.h"

namespace {

const int CNTLOC_MAX = 1 << 22;  // centres read at most; a longer reply is a broken one

float length3f(const float v[3]) { return sqrtf(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

struct Seeds {
  std::vector<float> xyz;      // 3 per seed
  std::vector<short> groups;   // the parent's number
  void add(const float p[3], int parent) {
    xyz.insert(xyz.end(), p, p + 3);
    groups.push_back((short)parent);
  }
};

// Whether the magnitude filter keeps the weighted vector v (none: kept).
bool kept(const float *s, const float *v) {
  if (!v) return true;
  const float *w = &s[ARROW_SLOT_WEIGHTS];
  const float wv[3] = {v[0] * w[0], v[1] * w[1], v[2] * w[2]};
  return !arrow_filtered(s, length3f(wv));
}

bool survives(float density, int *state) { return density >= 1.0f || erand0(state) <= density; }

// The element centres of the parents, from the current case's server.
void centre_seeds(int count, const int *parents, float density, Seeds *out) {
  const int ch = Isockt[Case_num];
  std::vector<int> numbers(parents, parents + count), reps(count, 0);
  for (int k = 0; k < count; k++) {
    const Part_rec *p = part_by_number(parents[k]);
    reps[k] = p && p->attributes ? our_rint(p->attributes[SLOT_ELT_REP]) : 0;
  }
  if (ccsstr(ch, "cntloc", 6) != 0 || ccsint(ch, count) != 0 ||
      ccsinn(ch, numbers.data(), count) != 0 || ccsinn(ch, reps.data(), count) != 0 ||
      ccsflt(ch, density) != 0) {
    fprintf(stderr, "Communication error in compute_curved_arrows\n");
    return;
  }
  int m = 0;
  if (ccrint(ch, 1, &m) != 0 || m == 0) return;
  if (m < 0 || m > CNTLOC_MAX) {
    fprintf(stderr, "Communication error in compute_curved_arrows\n");
    return;
  }
  std::vector<float> xyz(3 * (size_t)m);
  std::vector<int> per(count > 0 ? count : 1, 0);
  int got = 0;
  const bool have_xyz = ccrfl2_s3(ch, 1, xyz.data(), m, 3) == 0;
  if (!have_xyz && ccbroken(ch)) return;
  // A count list longer than the parents is drained; then no centre is
  // known to belong anywhere.
  if (ccrinn(ch, 1, per.data(), count, &got) != 0 || !have_xyz) return;
  int at = 0;
  for (int k = 0; k < got && k < count; k++)
    for (int j = 0; j < per[k] && at < m; j++, at++) out->add(&xyz[3 * (size_t)at], parents[k]);
}

// Seeds at the parents' nodes, element vertices or element centroids.
void local_seeds(int count, const int *parents, const float *s, int var, bool nodal,
                 int location, Seeds *out) {
  const float density = s[ARROW_SLOT_DENSITY];
  int state = 233;
  for (int k = 0; k < count; k++) {
    const Part_rec *p = part_by_number(parents[k]);
    if (!p || !p->coords || p->node_count <= 0) continue;
    const bool have = var >= 0 && var < Var_array_size && p->vectors && p->vectors[var];
    if (nodal && location == 0) {
      for (int node = 1; node <= p->node_count; node++)
        if (survives(density, &state) && kept(s, have ? p->vectors[var][node] : nullptr))
          out->add(p->coords[node], p->number);
      continue;
    }
    if (!p->elem_offsets || !p->connectivity) continue;
    std::vector<char> mark(nodal ? (size_t)p->node_count + 1 : 0, 0);
    for (int e = 0; e < p->element_count; e++) {
      const int first = p->elem_offsets[e], nn = p->elem_offsets[e + 1] - first;
      if (first < 0 || nn <= 0) continue;
      if (nodal) {
        for (int j = 0; j < nn; j++) {
          if (nn > 4 && j % 2 != 0) continue;
          const int node = abs(p->connectivity[first + j]);
          if (node < 1 || node > p->node_count || mark[node]) continue;
          mark[node] = 1;
          if (survives(density, &state) && kept(s, have ? p->vectors[var][node] : nullptr))
            out->add(p->coords[node], p->number);
        }
        continue;
      }
      if (nn < 2) continue;
      if (!survives(density, &state)) continue;
      float centre[3] = {0, 0, 0};
      int used = 0;
      for (int j = 0; j < nn; j++) {
        const int node = abs(p->connectivity[first + j]);
        if (node < 1 || node > p->node_count) continue;
        for (int c = 0; c < 3; c++) centre[c] += p->coords[node][c];
        used++;
      }
      if (used == 0) continue;
      for (float &c : centre) c /= (float)used;
      if (kept(s, have && e < p->element_count ? p->vectors[var][e] : nullptr))
        out->add(centre, p->number);
    }
  }
}

}  // namespace

int compute_curved_arrows(int part, int count, const int *parents, const float *settings,
                          const float matrix[16]) {
  if (part < 0 || part >= Num_p_loaded || !parts[part] || !settings) return 0;
  Part_rec *arrow = parts[part];
  // The parts the curves may run in: every model part, extract and
  // boundary that is neither a copy nor a group.
  std::vector<int> domain;
  for (int i = 0; i < Num_p_loaded; i++) {
    const Part_rec *p = parts[i];
    if (p && !p->group && p->copy_of == 0 &&
        (p->type == PART_MODEL || p->type == PART_EXTRACT || p->type == PART_BOUNDARY))
      domain.push_back(p->number);
  }
  if (domain.empty() || count <= 0 || !parents) return 0;

  // The parents are the part's emitters; its attributes hold trace
  // settings while the curves are traced.
  resize_part_array(part, PA_EMITTERS, count, 0);
  if (part_array_capacity(part, PA_EMITTERS, 0) >= count) {
    memcpy(arrow->emitter_group_ids, parents, sizeof(int) * (size_t)count);
    arrow->emitter_group_count = count;
  }
  float trace[PART_ATTR_SLOTS], kept_settings[PART_ATTR_SLOTS];
  memcpy(kept_settings, settings, sizeof kept_settings);
  if (part_attributes(-1, PART_TRACE, trace, nullptr, nullptr, nullptr, 0) < 0)
    memcpy(trace, part_type_defaults(PART_TRACE), sizeof trace);
  trace[SLOT_TRACE_TYPE] = 0;
  trace[SLOT_CREATE_VARIABLE] = settings[ARROW_SLOT_VARIABLE];
  for (int c = 0; c < 3; c++) trace[ARROW_SLOT_WEIGHTS + c] = settings[ARROW_SLOT_WEIGHTS + c];
  trace[SLOT_TRACE_TOTAL_TIME] = settings[ARROW_SLOT_SCALE];
  memcpy(arrow->attributes, trace, sizeof trace);

  const int var = our_rint(kept_settings[ARROW_SLOT_VARIABLE]);
  const bool nodal = variable_order(var) != 1;
  const int location = our_rint(kept_settings[ARROW_SLOT_LOCATION]);
  Seeds seeds;
  if (location == 2)
    centre_seeds(count, parents, kept_settings[ARROW_SLOT_DENSITY], &seeds);
  else
    local_seeds(count, parents, kept_settings, var, nodal, location, &seeds);

  const int n = (int)seeds.groups.size();
  if (n > 0) {
    std::vector<float> times(n, Current_time);
    std::vector<short> serials(n);
    for (int k = 0; k < n; k++) serials[k] = (short)k;
    make_particle_traces(part, n, reinterpret_cast<const float(*)[3]>(seeds.xyz.data()),
                         times.data(), (int)domain.size(), domain.data(), seeds.groups.data(),
                         serials.data(), 0);
  }
  // The table may have moved the record; the part keeps its index.
  arrow = parts[part];
  memcpy(arrow->attributes, kept_settings, sizeof kept_settings);

  display_object_open(part, 0);
  const int vertices = draw_curved_arrows(part, kept_settings, var, matrix, 0);
  display_object_close(part, 0);
  if (our_rint(kept_settings[SLOT_VISIBLE]) == 1) actobj(arrow->number);
  return vertices;
}

int draw_curved_arrows(int part, const float *s, int var, const float matrix[16], int vrml) {
  if (part < 0 || part >= Num_p_loaded || !parts[part] || !s) return 0;
  const Part_rec *p = parts[part];
  if (p->trace_count <= 0 || !p->trace_c || !p->coords) return 0;
  Arrow_colouring col;
  if (!arrow_colouring_setup(s, part, &col)) return 0;
  if (col.on && col.var_type != 2 && !part_holds(p, col.var_type, col.var_id)) col.on = false;
  col.limit_fringes = 0;  // curves take no limit rule, only the undefined one
  const bool have_vectors = var >= 0 && var < Var_array_size && p->vectors && p->vectors[var];
  const int tip = our_rint(s[ARROW_SLOT_TIP_SHAPE]);
  const float *part_rgb = &s[SLOT_RGB_R];
  const int rows = part_array_capacity(part, PA_COORDS, 0);
  Glyph_out out(part, vrml);
  out.rgb[0] = part_rgb[0], out.rgb[1] = part_rgb[1], out.rgb[2] = part_rgb[2];
  int p0 = 1;
  for (int t = 0; t < p->trace_count; p0 += p->trace_c[t], t++) {
    const int k = p->trace_c[t];
    // Curves beyond the nodes held are not drawn.
    if (k <= 0 || p0 + k - 1 > p->node_count || p0 + k > rows) break;
    if (have_vectors) {
      const float *v = p->vectors[var][p0];
      const float *w = &s[ARROW_SLOT_WEIGHTS];
      const float wv[3] = {v[0] * w[0], v[1] * w[1], v[2] * w[2]};
      if (arrow_filtered(s, length3f(wv))) continue;
    }
    if (col.on) {
      bool defined = true;
      const float value = fringe_node_value(part, col.var_type, col.var_id, col.magnitude ? 1 : 0,
                                            col.w, p0, &defined) *
                          fringe_load_factor();
      float rgb[3];
      const int how = arrow_value_colour(col, value, defined, rgb);
      if (how < 0) continue;
      out.colour(how == 1 ? rgb : part_rgb);
    }
    if (k < 2) continue;
    float *const *pt = &p->coords[p0];
    float L = 0;
    for (int j = 1; j < k; j++) {
      const float d[3] = {pt[j][0] - pt[j - 1][0], pt[j][1] - pt[j - 1][1], pt[j][2] - pt[j - 1][2]};
      L += length3f(d);
    }
    if (tip == ARROW_TIP_TIPPED) {
      if (!col.on) out.colour(part_rgb);
      const float split = (float)(0.8 * L);
      float walked = 0;
      bool passed = false;
      out.begin(GL_LINE_STRIP);
      out.vertex(pt[0]);
      for (int j = 1; j < k; j++) {
        const float d[3] = {pt[j][0] - pt[j - 1][0], pt[j][1] - pt[j - 1][1],
                            pt[j][2] - pt[j - 1][2]};
        const float seg = length3f(d);
        if (!passed && walked + seg >= split) {
          passed = true;
          if (seg > 0) {
            const float f = (split - walked) / seg;
            const float q[3] = {pt[j - 1][0] + f * d[0], pt[j - 1][1] + f * d[1],
                                pt[j - 1][2] + f * d[2]};
            out.vertex(q);
            out.end();
            out.colour(&s[ARROW_SLOT_TIP_RGB]);
            out.begin(GL_LINE_STRIP);
            out.vertex(q);
          }
        }
        out.vertex(pt[j]);
        walked += seg;
      }
      out.end();
      continue;
    }
    out.begin(GL_LINE_STRIP);
    for (int j = 0; j < k; j++) out.vertex(pt[j]);
    out.end();
    const float g[3] = {pt[k - 1][0] - pt[k - 2][0], pt[k - 1][1] - pt[k - 2][1],
                        pt[k - 1][2] - pt[k - 2][2]};
    const float gl = length3f(g);
    if ((double)gl <= 1e-6) continue;
    const float D[3] = {g[0] / gl * L, g[1] / gl * L, g[2] / gl * L};
    arrow_head(out, pt[k - 1], D, s, nullptr, 0, matrix);
  }
  return out.count;
}
