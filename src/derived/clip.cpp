// Clip parts (see clip.h).  A clip part is a record of part type 1 whose
// creation settings, the tool among them in the coordinates of the part's
// own frame (slot 0), stay in its attribute slots.
//
// Wire, on the channel of the parents' case, no reply:
//   "clip" (4)  int I1, I2, I3, I4; float array 3 P1, P2, P3 (global
//       coordinates); extras by tool: cylinder, cone, sphere float radius or
//       angle; revolution tool and revolved part float array 10 distances,
//       float array 10 radii, int part; quadric float array 10
//       coefficients; box int inside, float array 6 infinite flags; then
//       int domain (1 intersect, 3 inside, 4 outside); int n; int array n
//       parents; int m; int array m new part numbers
//   "change clip coords" (18)  float array 3 slots 63-65, 66-68, 69-71 (the
//       part's frame); float radius or angle (0 for other tools); int part
//       number; int flag
//   (the names of new intersect parts: "part info one", derived_road.h)
#include "derived/clip.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/ccp.h"
#include "base/screen.h"
#include "client/cases.h"
#include "client/conect.h"
#include "derived/clip_realtime.h"
#include "derived/derived_road.h"
#include "derived/ijk_sweep.h"
#include "interact/tool_feedback.h"
#include "model/keyframes.h"
#include "model/realtime.h"
#include "model/part_attr.h"
#include "model/variables.h"
#include "parts/part_copy.h"
#include "render/active.h"
#include "view/recentre.h"

int Seam_Display = 0;

namespace {

// A tool as it goes out in a "clip" request.
struct Clip_wire {
  int code[4] = {0, 0, 0, 0};
  float p[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
  float value = 0;                 // radius or angle
  float dist[10] = {0}, radii[10] = {0};
  int rev_part = 0;
  float coef[10] = {0};
  float infinite[6] = {0};
};

int kind_of(const float *a) { return our_rint(a[CLIP_SLOT_KIND]); }

void copy3(float *to, const float *from) { memcpy(to, from, 3 * sizeof(float)); }

void normalise(float v[3]) {
  const float m = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (m > 0)
    for (int k = 0; k < 3; k++) v[k] /= m;
}

// A point from frame f0 into frame f1 through global coordinates.
void point_between(int f0, int f1, float p[3]) {
  float d[3] = {1, 0, 0};
  local_to_global_coord(f0, p, d);
  d[0] = 1, d[1] = 0, d[2] = 0;
  global_to_local_coord(f1, p, d);
}

// A point with its axis from frame f0 into frame f1; the axis comes back of
// unit length.
void point_axis_between(int f0, int f1, float p[3], float axis[3]) {
  local_to_global_coord(f0, p, axis);
  global_to_local_coord(f1, p, axis);
  normalise(axis);
}

// The box corners of a (slots 63..68) with infinite components replaced by
// 0 (minimum) and twice the overall maximum (maximum) of the loaded parts.
void box_corners_finite(const float *a, float lo[3], float hi[3], bool *was_inf) {
  float range[6] = {0, 0, 0, 0, 0, 0};
  get_overall_coord_range(&range[0], &range[1], &range[2], &range[3], &range[4], &range[5]);
  for (int k = 0; k < 3; k++) {
    lo[k] = a[SLOT_TOOL_P1 + k];
    hi[k] = a[SLOT_TOOL_P2 + k];
    was_inf[k] = a[CLIP_SLOT_BOX_INF + k] != 0 || lo[k] == Undefined;
    was_inf[k + 3] = a[CLIP_SLOT_BOX_INF + 3 + k] != 0 || hi[k] == Undefined;
    if (was_inf[k]) lo[k] = 0;
    if (was_inf[k + 3]) hi[k] = 2 * range[2 * k + 1];
  }
}

// The XYZ tool of a (frame F) turned into the plane it stands for: the
// plane tool's corners carried onto x, y or z = value of the frame become
// slots 63..71, with a mesh plane of infinite extent.
void xyz_as_plane(float *a, int F) {
  float cursor[3], line[6], plane[9], coef[4];
  getfdbk(F, cursor, line, plane, coef);
  // A plane tool whose corners lie on one line has no plane to carry onto
  // the slice, which then cut nothing: a unit square in the frame's x-y
  // plane stands in for it.  The slice is of infinite extent, so only the
  // plane it is carried onto counts.
  if (coef[0] == 0.0f && coef[1] == 0.0f && coef[2] == 0.0f) {
    static const float square[9] = {0, 0, 0, 1, 0, 0, 1, 1, 0};
    const float degrees = 57.295779513f;  // the frames' angles are in degrees
    const int type = get_frame_type(F);
    for (int k = 0; k < 3; k++) {
      float *q = plane + 3 * k;
      if (type == 1) {
        rectangular_to_cylindrical(square + 3 * k, q);
        q[1] *= degrees;
      } else if (type == 2) {
        rectangular_to_spherical(square + 3 * k, q);
        q[1] *= degrees;
        q[2] *= degrees;
      } else {
        copy3(q, square + 3 * k);
      }
    }
  }
  float eq[4] = {0, 0, 0, -a[CLIP_SLOT_VALUE]};
  const int axis = our_rint(a[CLIP_SLOT_AXIS]);
  eq[axis >= 0 && axis <= 2 ? axis : 0] = 1;
  tools_local_to_global_coord(F, cursor, line, plane, eq, 1);
  for (int k = 0; k < 3; k++) {
    float d[3] = {1, 0, 0};
    global_to_local_coord(F, plane + 3 * k, d);
    copy3(&a[SLOT_TOOL_P1 + 3 * k], plane + 3 * k);
  }
  a[CLIP_SLOT_PLANE_TYPE] = 0;
  a[CLIP_SLOT_FINITE] = 0;
}

// Cylinder, cone and revolution tools: the origin with its axis, and the
// third point (already in w->p[2]) with a copy of the axis, into global
// coordinates; in the global frame the stored values go.
void to_global_with_axis(int F, const float *a, Clip_wire *w) {
  float axis[3], axis2[3];
  copy3(axis, &a[SLOT_TOOL_P2]);
  copy3(axis2, axis);
  if (F != 0) {
    local_to_global_coord(F, w->p[0], axis);
    local_to_global_coord(F, w->p[2], axis2);
  }
  copy3(w->p[1], axis);
}

// The wire form of the tool of a (an XYZ tool already turned into a
// plane); points in global coordinates.  A sphere's unit axis and its two
// axis points are written into a.  recreate: the grid form also needs the
// plane kind, and the box's inside int follows slot 52.
void wire_tool(float *a, bool recreate, bool outside_request, Clip_wire *w) {
  const int F = our_rint(a[SLOT_FRAME]);
  const int kind = kind_of(a);
  for (int k = 0; k < 3; k++) copy3(w->p[k], &a[SLOT_TOOL_P1 + 3 * k]);
  switch (kind) {
    case CLIP_TOOL_PLANE:
    case CLIP_TOOL_XYZ:
    case CLIP_TOOL_LINE: {
      const bool grid = our_rint(a[CLIP_SLOT_PLANE_TYPE]) == 1 &&
                        (!recreate || kind == CLIP_TOOL_PLANE) && kind != CLIP_TOOL_LINE;
      if (kind == CLIP_TOOL_LINE) {
        w->code[0] = 2, w->code[1] = 1, w->code[2] = our_rint(a[CLIP_SLOT_LINE_POINTS]);
      } else {
        w->code[0] = grid ? 1 : 0;
        w->code[1] = our_rint(a[CLIP_SLOT_FINITE]) == 0 ? 0 : 1;
        w->code[2] = grid ? our_rint(a[CLIP_SLOT_GRID_X]) : 0;
        w->code[3] = grid ? our_rint(a[CLIP_SLOT_GRID_Y]) : 0;
      }
      if (F != 0) {
        float cursor[3] = {0, 0, 0}, line[6], plane[9], coef[4] = {0, 0, 0, 0};
        memcpy(line, w->p, sizeof line);
        memcpy(plane, w->p, sizeof plane);
        tools_local_to_global_coord(F, cursor, line, plane, coef, 0);
        if (kind == CLIP_TOOL_LINE)
          memcpy(w->p, line, 6 * sizeof(float));  // the third triple goes as stored
        else
          memcpy(w->p, plane, 9 * sizeof(float));
      }
      break;
    }
    case CLIP_TOOL_CYLINDER:
    case CLIP_TOOL_CONE:
      w->code[0] = kind == CLIP_TOOL_CYLINDER ? 3 : 4;
      w->value = a[SLOT_TOOL_RADIUS];
      to_global_with_axis(F, a, w);
      break;
    case CLIP_TOOL_SPHERE: {
      w->code[0] = 5;
      const float r = a[SLOT_TOOL_RADIUS];
      normalise(&a[SLOT_TOOL_P2]);
      for (int k = 0; k < 3; k++) {
        a[SLOT_TOOL_P3 + k] = a[SLOT_TOOL_P1 + k] - r * a[SLOT_TOOL_P2 + k];
        a[CLIP_SLOT_P4 + k] = a[SLOT_TOOL_P1 + k] + r * a[SLOT_TOOL_P2 + k];
      }
      w->value = r;
      float axis[3];
      copy3(axis, &a[SLOT_TOOL_P2]);
      copy3(w->p[0], &a[SLOT_TOOL_P1]);
      copy3(w->p[1], &a[SLOT_TOOL_P3]);
      copy3(w->p[2], &a[CLIP_SLOT_P4]);
      if (F != 0) {
        float d0[3], d1[3], d2[3];
        copy3(d0, axis), copy3(d1, axis), copy3(d2, axis);
        local_to_global_coord(F, w->p[0], d0);
        local_to_global_coord(F, w->p[1], d1);
        local_to_global_coord(F, w->p[2], d2);
      }
      break;
    }
    case CLIP_TOOL_REVOLUTION:
    case CLIP_TOOL_1D_PART:
      w->code[0] = kind == CLIP_TOOL_REVOLUTION ? 6 : 7;
      w->code[2] = our_rint(a[CLIP_SLOT_REV_POINTS]);
      copy3(w->p[2], &a[CLIP_SLOT_P4]);
      to_global_with_axis(F, a, w);
      memcpy(w->dist, &a[CLIP_SLOT_REV_DIST], sizeof w->dist);
      memcpy(w->radii, &a[CLIP_SLOT_REV_RADII], sizeof w->radii);
      w->rev_part = our_rint(a[CLIP_SLOT_REV_PART]);
      break;
    case CLIP_TOOL_QUADRIC:
      w->code[0] = 8;
      copy3(w->p[2], &a[CLIP_SLOT_P4]);
      memcpy(w->coef, &a[SLOT_TOOL_P1], sizeof w->coef);
      break;
    case CLIP_TOOL_XYZ_BOX: {
      w->code[0] = 15, w->code[1] = 1;
      for (int k = 0; k < 6; k++) w->infinite[k] = a[CLIP_SLOT_BOX_INF + k];
      if (F == 0) {
        for (int k = 0; k < 3; k++) {
          if (a[CLIP_SLOT_BOX_INF + k] != 0) w->p[0][k] = Undefined;
          if (a[CLIP_SLOT_BOX_INF + 3 + k] != 0) w->p[1][k] = Undefined;
        }
      } else {
        bool inf[6];
        box_corners_finite(a, w->p[0], w->p[1], inf);
        local_to_global_coord(F, w->p[0], nullptr);
        local_to_global_coord(F, w->p[1], nullptr);
      }
      const bool outside = recreate ? our_rint(a[CLIP_SLOT_DOMAIN]) == 2 : outside_request;
      w->value = outside ? 0.0f : 1.0f;
      break;
    }
    default:
      break;
  }
}

int send_clip(int ch, const float *a, const Clip_wire &w, int domain,
              const std::vector<int> &sources, const std::vector<int> &numbers) {
  const int kind = kind_of(a);
  int r = ccsstr(ch, "clip", 4);
  for (int v : w.code) r |= ccsint(ch, v);
  for (const auto &p : w.p) r |= ccsfln(ch, p, 3);
  switch (kind) {
    case CLIP_TOOL_CYLINDER: case CLIP_TOOL_CONE: case CLIP_TOOL_SPHERE:
      r |= ccsflt(ch, w.value);
      break;
    case CLIP_TOOL_REVOLUTION: case CLIP_TOOL_1D_PART:
      r |= ccsfln(ch, w.dist, 10);
      r |= ccsfln(ch, w.radii, 10);
      r |= ccsint(ch, w.rev_part);
      break;
    case CLIP_TOOL_QUADRIC:
      r |= ccsfln(ch, w.coef, 10);
      break;
    case CLIP_TOOL_XYZ_BOX:
      r |= ccsint(ch, (int)w.value);
      r |= ccsfln(ch, w.infinite, 6);
      break;
    default:
      break;
  }
  r |= ccsint(ch, domain);
  r |= ccsint(ch, (int)sources.size());
  r |= ccsinn(ch, sources.data(), (int)sources.size());
  r |= ccsint(ch, (int)numbers.size());
  r |= ccsinn(ch, numbers.data(), (int)numbers.size());
  if (r) fprintf(stderr, "E> clip: the request did not reach the server.\n");
  return r ? -1 : 0;
}

// Parts that an inside or outside clip hides.
bool hidden_by_clip(int type) {
  return type == PART_MODEL || type == PART_CLIP || type == PART_DISCRETE ||
         type == PART_ISOSURFACE || (type >= PART_ELEVATED && type <= PART_SUBSET);
}

// The sides p2 - p1 and p3 - p1 of a plane tool's settings a and their
// cross product, the plane's normal.
template <typename T>
void plane_sides(const float *a, T u[3], T v[3], T n[3]) {
  const float *p1 = &a[SLOT_TOOL_P1], *p2 = &a[SLOT_TOOL_P2], *p3 = &a[SLOT_TOOL_P3];
  for (int k = 0; k < 3; k++) u[k] = (T)p2[k] - p1[k], v[k] = (T)p3[k] - p1[k];
  n[0] = u[1] * v[2] - u[2] * v[1];
  n[1] = u[2] * v[0] - u[0] * v[2];
  n[2] = u[0] * v[1] - u[1] * v[0];
}

// A plane tool whose three points lie on one line (or coincide) defines no
// plane: warned of, naming the points.
bool plane_degenerate(const float *a) {
  const float *p1 = &a[SLOT_TOOL_P1], *p2 = &a[SLOT_TOOL_P2], *p3 = &a[SLOT_TOOL_P3];
  float u[3], v[3], n[3];
  plane_sides(a, u, v, n);
  const float nn = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
  const float uu = u[0] * u[0] + u[1] * u[1] + u[2] * u[2];
  const float vv = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
  // |u x v| against |u||v|: the sine of the angle between the two sides.
  if (nn > 1e-12f * uu * vv && uu > 0 && vv > 0) return false;
  char text[320];
  snprintf(text, sizeof text,
           "WARNING: The clip plane's points (%g %g %g), (%g %g %g) and (%g %g %g) lie on one "
           "line: they define no plane, and the clip is empty.",
           p1[0], p1[1], p1[2], p2[0], p2[1], p2[2], p3[0], p3[1], p3[2]);
  caddtxt(text);
  return true;
}

// Why an intersect clip made of a plane came back empty, from the nodes of
// the parts it was made from: 1 some node lies on the plane (within its
// finite rectangle, when finite) and so the plane meets elements only along
// their faces, edges or nodes; -1 every node lies to one side (the plane
// misses the model); 0 neither can be told.
int empty_plane_cause(const Part_rec *clip) {
  const float *a = clip->attributes;
  const float *p1 = &a[SLOT_TOOL_P1], *p2 = &a[SLOT_TOOL_P2], *p3 = &a[SLOT_TOOL_P3];
  double u[3], v[3], n[3];
  plane_sides(a, u, v, n);
  const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  if (!(len > 0)) return 0;
  // The finite plane's rectangle: p1, p2, p3 and the corner across from p2.
  const bool finite = our_rint(a[CLIP_SLOT_FINITE]) == 1;
  double rlo[3], rhi[3];
  for (int k = 0; k < 3; k++) {
    const double c4 = (double)p1[k] + p3[k] - p2[k];
    rlo[k] = std::min({(double)p1[k], (double)p2[k], (double)p3[k], c4});
    rhi[k] = std::max({(double)p1[k], (double)p2[k], (double)p3[k], c4});
  }
  double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
  bool any = false;
  for (int c = 0; c < clip->children_count; c++) {
    const Part_rec *q = part_by_number(clip->children[c]);
    if (!q || !q->coords) continue;
    for (int i = 1; i <= q->node_count; i++)
      for (int k = 0; k < 3; k++) {
        lo[k] = any ? std::min(lo[k], (double)q->coords[i][k]) : q->coords[i][k];
        hi[k] = any ? std::max(hi[k], (double)q->coords[i][k]) : q->coords[i][k];
        any = true;
      }
  }
  if (!any) return 0;
  const double size = std::sqrt((hi[0] - lo[0]) * (hi[0] - lo[0]) + (hi[1] - lo[1]) * (hi[1] - lo[1]) +
                                (hi[2] - lo[2]) * (hi[2] - lo[2]));
  const double eps = 1e-5 * (size > 0 ? size : 1.0);
  bool below = false, above = false;
  for (int c = 0; c < clip->children_count; c++) {
    const Part_rec *q = part_by_number(clip->children[c]);
    if (!q || !q->coords) continue;
    for (int i = 1; i <= q->node_count; i++) {
      const float *x = q->coords[i];
      const double d =
          ((x[0] - p1[0]) * n[0] + (x[1] - p1[1]) * n[1] + (x[2] - p1[2]) * n[2]) / len;
      if (d < -eps) {
        below = true;
      } else if (d > eps) {
        above = true;
      } else {
        bool inside = true;
        for (int k = 0; finite && k < 3; k++)
          inside = inside && x[k] >= rlo[k] - eps && x[k] <= rhi[k] + eps;
        if (inside) return 1;
        below = above = true;  // beside the rectangle: no side can be told
      }
    }
  }
  return below != above ? -1 : 0;
}

// The warning of an intersect clip that came back empty, saying why.
void warn_empty_clip(int number) {
  const Part_rec *p = part_by_number(number);
  const int kind = p ? kind_of(p->attributes) : -1;
  const int cause =
      kind == CLIP_TOOL_PLANE || kind == CLIP_TOOL_XYZ ? empty_plane_cause(p) : -1;
  if (cause == -1) {
    derived_warn_outside("The clip tool", number);
    return;
  }
  std::vector<int> parents(p->children, p->children + p->children_count);
  char text[400];
  snprintf(text, sizeof text,
           cause == 1 ? "WARNING: The clip plane only touches the model's elements along their "
                        "faces, edges or nodes (extent %s): it cuts none, part %d is empty."
                      : "WARNING: The clip plane cuts no element of the model (extent %s): "
                        "part %d is empty.",
           derived_extent_text(parents).c_str(), number);
  caddtxt(text);
}

// One new part of a cycle.
struct Made {
  int number;
  int c;
  bool intersect;
};

// Ranges, names, geometry, results and display objects of a cycle's parts;
// an empty intersection is warned of, with its cause, unless the tool itself
// was already reported (outside_warning false).
void finish_cycle(const std::vector<Made> &made, const char *name, bool outside_warning) {
  std::vector<int> numbers, loaded;
  for (const Made &m : made) numbers.push_back(m.number);
  derived_ranges(numbers);
  for (const Made &m : made) {
    int status = 0;
    if (m.intersect) {
      char server_name[PART_NAME_TEXT];
      status = derived_part_info_one(Isockt[m.c], m.number, server_name, 79);
      derived_name_part(m.number, name ? name : status == -1 ? "2D clip part - empty" : server_name);
      if (status == -1 && outside_warning && !derived_link_lost(m.c)) warn_empty_clip(m.number);
    }
    if (status != -1) loaded.push_back(m.number);
  }
  derived_load_and_build(loaded);
}

// In/out pieces coloured like their parents and grouped after their
// parents' groups: "<group> +" for inside pieces, "<group> -" for outside.
void group_pieces(const std::vector<int> &created, std::vector<int> *groups) {
  for (int side = 1; side <= 2; side++) {
    std::vector<std::pair<int, int>> keyed;  // part, key
    for (int n : created) {
      Part_rec *p = part_by_number(n);
      if (!p || p->group || our_rint(p->attributes[CLIP_SLOT_DOMAIN]) != side ||
          p->children_count < 1)
        continue;
      const Part_rec *parent = part_by_number(p->children[0]);
      if (parent) memcpy(&p->attributes[SLOT_RGB_R], &parent->attributes[SLOT_RGB_R],
                         3 * sizeof(float));
      keyed.push_back({n, parent ? parent->parent_group : -1});
    }
    std::vector<char> done(keyed.size(), 0);
    for (size_t k = 0; k < keyed.size(); k++) {
      if (done[k] || keyed[k].second == -1) continue;
      std::vector<int> members;
      for (size_t j = k; j < keyed.size(); j++)
        if (!done[j] && keyed[j].second == keyed[k].second) {
          done[j] = 1;
          members.push_back(keyed[j].first);
        }
      const Part_rec *g = part_by_number(keyed[k].second);
      if (members.size() < 2 || !g) continue;
      char gname[PART_NAME_TEXT];
      snprintf(gname, sizeof gname, "%.76s %s", g->name, side == 1 ? "+" : "-");
      if (group_parts((int)members.size(), members.data(), gname) < 0) continue;
      const Part_rec *first = part_by_number(members[0]);
      if (!first || first->parent_group < 0) continue;
      derived_name_part(first->parent_group, gname);
      groups->push_back(first->parent_group);
    }
  }
}

}  // namespace

int clip(int count, const int *list, float *S, const char *name) {
  std::vector<int> all = derived_expand(count, list);
  const int kind = kind_of(S);
  if (kind == CLIP_TOOL_IJK) {
    const Part_rec *p = all.size() == 1 ? part_by_number(all[0]) : nullptr;
    if (!p || !p->structured) return -1;
    return create_ijk_sweep_part(all[0], S, name);
  }
  if (all.empty()) return -1;
  Derived_case_switch keep(Case_num);
  std::vector<int> asked;  // the cases whose servers were asked for a part
  const int F = our_rint(S[SLOT_FRAME]);
  if (kind == CLIP_TOOL_XYZ) xyz_as_plane(S, F);
  const bool degenerate = kind == CLIP_TOOL_PLANE && plane_degenerate(S);
  const int domain = our_rint(S[CLIP_SLOT_DOMAIN]);
  std::vector<int> passes;
  switch (domain) {
    case 0: passes = {CLIP_WIRE_INTERSECT}; break;
    case 1: passes = {CLIP_WIRE_INSIDE}; break;
    case 2: passes = {CLIP_WIRE_OUTSIDE}; break;
    default: passes = {CLIP_WIRE_INSIDE, CLIP_WIRE_OUTSIDE}; break;
  }
  int result = 1;
  std::vector<int> created;
  for (int wd : passes) {
    Clip_wire w;
    wire_tool(S, false, wd == CLIP_WIRE_OUTSIDE, &w);
    std::vector<int> remaining;
    for (int n : all)
      if (Case_info[part_by_number(n)->case_index].active) remaining.push_back(n);
    while (!remaining.empty()) {
      std::vector<Made> made;
      for (int c = 0; c < MAX_CASES && !remaining.empty(); c++) {
        Case_num = c;
        int frame = 0;
        std::vector<int> batch = derived_take_batch(&remaining, c, &frame);
        if (batch.empty()) continue;
        std::vector<int> sources;
        for (int n : batch) sources.push_back(derived_server_part(n));
        const bool one = wd == CLIP_WIRE_INTERSECT || kind == CLIP_TOOL_XYZ_BOX;
        const int m = one ? 1 : (int)batch.size();
        std::vector<int> numbers = derived_new_numbers(m);
        if ((int)numbers.size() < m) {
          derived_no_number();
          result = -1;
          continue;
        }
        if (wd != CLIP_WIRE_INTERSECT)
          for (int n : batch) {
            Part_rec *p = part_by_number(n);
            if (!hidden_by_clip(p->type)) continue;
            p->attributes[SLOT_VISIBLE] = 0;
            deaobj(n);
          }
        // The new parts hold the tool in the frame their parents lie in.
        float attr[PART_ATTR_SLOTS];
        memcpy(attr, S, sizeof attr);
        if (frame != F) modify_clip_part_attributes_frame_change(F, frame, S, attr);
        attr[SLOT_FRAME] = (float)frame;
        if (wd != CLIP_WIRE_INTERSECT) attr[CLIP_SLOT_DOMAIN] = wd == CLIP_WIRE_INSIDE ? 1.0f : 2.0f;
        for (int k = 0; k < m; k++) {
          const Part_rec *parent = part_by_number(batch[one ? 0 : k]);
          char pname[PART_NAME_TEXT];
          if (wd == CLIP_WIRE_INTERSECT)
            snprintf(pname, sizeof pname, "part");
          else
            snprintf(pname, sizeof pname, "%.76s %s", parent->name,
                     wd == CLIP_WIRE_INSIDE ? "+" : "-");
          if (wd != CLIP_WIRE_INTERSECT) attr[SLOT_ELT_REP] = parent->attributes[SLOT_ELT_REP];
          const std::vector<int> related =
              wd == CLIP_WIRE_INTERSECT ? batch : std::vector<int>{parent->number};
          if (!derived_make_record(numbers[k], pname, PART_CLIP, c, related, attr, frame)) {
            result = -1;
            continue;
          }
          made.push_back({numbers[k], c, wd == CLIP_WIRE_INTERSECT});
          asked.push_back(c);
          created.push_back(numbers[k]);
        }
        send_clip(Isockt[c], S, w, wd, sources, numbers);
      }
      Case_num = keep.saved;
      finish_cycle(made, name, !degenerate);
    }
  }
  if (domain != 0) {
    std::vector<int> groups;
    group_pieces(created, &groups);
    created.insert(created.end(), groups.begin(), groups.end());
  }
  derived_redraw();
  Case_num = keep.saved;
  derived_remember(created);
  // A server that failed in the exchange made nothing the client can use.
  return derived_any_link_lost(asked) ? -1 : result;
}

void modify_clip_part(int n) {
  Part_rec *p = part_by_number(n);
  if (!p || our_rint(p->attributes[SLOT_ACTIVE]) == 0) return;
  Derived_case_switch keep(p->case_index);
  derived_dependency_begin(n);
  float *a = p->attributes;
  const int kind = kind_of(a);
  if (kind == CLIP_TOOL_IJK) {
    if (modify_ijk_sweep_part(Part_cross[n]) != 1) return;
    derived_dependency_end();
    return;
  }
  if (kind == CLIP_TOOL_XYZ) xyz_as_plane(a, our_rint(a[SLOT_FRAME]));
  // A plane or XYZ clip moved other than by its interactive mode is not part
  // of a keyframe animation.
  if ((kind == CLIP_TOOL_PLANE || kind == CLIP_TOOL_XYZ) &&
      !(Do_realtime_clips == -1 && realtime_clip_last_part() == n))
    check_interactive_surface_keyframe_ani(0);
  Clip_wire w;
  wire_tool(a, true, false, &w);
  const int d = our_rint(a[CLIP_SLOT_DOMAIN]);
  const int domain = d == 0 ? CLIP_WIRE_INTERSECT : d == 1 ? CLIP_WIRE_INSIDE
                     : d == 2 ? CLIP_WIRE_OUTSIDE : d;
  // The servers know the parts a copy stands for, not the copy.
  std::vector<int> sources;
  for (int k = 0; k < p->children_count; k++) sources.push_back(derived_server_part(p->children[k]));
  send_clip(Isockt[p->case_index], a, w, domain, sources, {n});
  derived_dependency_end();
}

void update_clip_coords(int i, int flag) {
  if (i < 0 || i >= Num_p_loaded || !parts[i]) return;
  const Part_rec *p = parts[i];
  const float *a = p->attributes;
  if (our_rint(a[SLOT_ACTIVE]) == 0) return;
  const int kind = kind_of(a);
  const bool sized = kind == CLIP_TOOL_CYLINDER || kind == CLIP_TOOL_SPHERE || kind == CLIP_TOOL_CONE;
  const int ch = Isockt[p->case_index];
  ccsstr(ch, "change clip coords", 18);
  for (int k = 0; k < 3; k++) ccsfln(ch, &a[SLOT_TOOL_P1 + 3 * k], 3);
  ccsflt(ch, sized ? a[SLOT_TOOL_RADIUS] : 0.0f);
  ccsint(ch, p->number);
  ccsint(ch, flag);
}

void modify_clip_part_attributes_frame_change(int f0, int f1, const float *O, float *N) {
  switch (kind_of(N)) {
    case CLIP_TOOL_PLANE: case CLIP_TOOL_XYZ: case CLIP_TOOL_LINE: {
      const int points = kind_of(N) == CLIP_TOOL_LINE ? 2 : 3;
      for (int k = 0; k < points; k++) {
        float p[3];
        copy3(p, &O[SLOT_TOOL_P1 + 3 * k]);
        point_between(f0, f1, p);
        copy3(&N[SLOT_TOOL_P1 + 3 * k], p);
      }
      break;
    }
    case CLIP_TOOL_XYZ_BOX: {
      float c[2][3];
      bool inf[6];
      box_corners_finite(O, c[0], c[1], inf);
      for (int k = 0; k < 2; k++) {
        point_between(f0, f1, c[k]);
        for (int j = 0; j < 3; j++) {
          const float old = O[SLOT_TOOL_P1 + 3 * k + j];
          N[SLOT_TOOL_P1 + 3 * k + j] = old == Undefined ? Undefined : c[k][j];
        }
      }
      break;
    }
    case CLIP_TOOL_CYLINDER: case CLIP_TOOL_CONE: case CLIP_TOOL_SPHERE:
    case CLIP_TOOL_REVOLUTION: case CLIP_TOOL_1D_PART: {
      const int kind = kind_of(N);
      float p[3], axis[3], axis2[3];
      copy3(p, &O[SLOT_TOOL_P1]);
      copy3(axis, &O[SLOT_TOOL_P2]);
      copy3(axis2, axis);
      point_axis_between(f0, f1, p, axis);
      copy3(&N[SLOT_TOOL_P1], p);
      copy3(&N[SLOT_TOOL_P2], axis);
      if (kind == CLIP_TOOL_SPHERE) break;
      const int slot = kind == CLIP_TOOL_CYLINDER || kind == CLIP_TOOL_CONE ? SLOT_TOOL_P3
                                                                            : (int)CLIP_SLOT_P4;
      copy3(p, &O[slot]);
      point_axis_between(f0, f1, p, axis2);
      copy3(&N[slot], p);
      break;
    }
    default:  // a general quadric keeps its coefficients
      break;
  }
}

void update_clips_to_new_frame(int, int) {}


void clip_xyz_plane(float *a, int F) { xyz_as_plane(a, F); }
