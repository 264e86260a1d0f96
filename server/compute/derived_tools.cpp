// Clip tools and isosurface quantities as functions of position.
#include "compute/derived_tools.h"

#include <algorithm>
#include <cmath>

namespace {

// Evaluates clip tools and frame coordinates point by point. dv_tool_field does not report an axis
// or normal that fails, so dv_tool_ok has to accept the tool first; dv_profile_from_part, where
// used, fills dist, radii and count before that check. unit_axis and plane_normal serve both the
// check and the field, so the two agree on what is degenerate. In the parallel loops an iteration
// writes just its own point's value, so the thread count does not change the result.
double len3(const double *v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// Unit axis of the tool (P2 as a direction); false when it has no length.
bool unit_axis(const Dv_tool_rec &t, double a[3]) {
  for (int d = 0; d < 3; d++) a[d] = t.p[1][d];
  double l = len3(a);
  // Written as !(l > 0) so that a NaN length fails too; on failure a holds the unscaled vector.
  if (!(l > 0) || !std::isfinite(l)) return false;
  for (int d = 0; d < 3; d++) a[d] /= l;
  return true;
}

// Plane normal from the three corners, unit; false when they are in a line.
bool plane_normal(const Dv_tool_rec &t, double n[3]) {
  double e1[3], e2[3];
  for (int d = 0; d < 3; d++) {
    e1[d] = (double)t.p[1][d] - t.p[0][d];
    e2[d] = (double)t.p[2][d] - t.p[0][d];
  }
  // Corners (0,0,0), (1,0,0), (0,1,0) give +z, so a point at z = 2 gets the value 2 from
  // dv_tool_field.
  n[0] = e1[1] * e2[2] - e1[2] * e2[1];
  n[1] = e1[2] * e2[0] - e1[0] * e2[2];
  n[2] = e1[0] * e2[1] - e1[1] * e2[0];
  double l = len3(n);
  if (!(l > 0) || !std::isfinite(l)) return false;
  for (int d = 0; d < 3; d++) n[d] /= l;
  return true;
}

// Radius of the revolution profile at distance h along the axis, linear
// between the profile points.
double profile_radius(const Dv_tool_rec &t, double h) {
  // Keeps the index within the ten slots of dist and radii. Beyond either end of the profile the
  // end point's radius holds.
  int n = std::min(std::max(t.count, 2), 10);
  if (h <= t.dist[0]) return t.radii[0];
  for (int k = 1; k < n; k++)
    if (h <= t.dist[k]) {
      double span = (double)t.dist[k] - t.dist[k - 1];
      // Distances 0 and 10 with radii 2 and 4 give 2 + 0.5 * 2 = 3 at h = 5. The fallback avoids
      // dividing by a zero span.
      double f = span > 0 ? (h - t.dist[k - 1]) / span : 1.0;
      return t.radii[k - 1] + f * ((double)t.radii[k] - t.radii[k - 1]);
    }
  return t.radii[n - 1];
}

}  // namespace

bool dv_tool_ok(const Dv_tool_rec &t, std::string *why) {
  double a[3];
  switch (t.code) {
    case DV_MESH_PLANE:
    case DV_GRID_PLANE:
      if (!plane_normal(t, a)) return *why = "plane corners in a line", false;
      return true;
    case DV_LINE:
      if (t.p[0][0] == t.p[1][0] && t.p[0][1] == t.p[1][1] && t.p[0][2] == t.p[1][2])
        return *why = "line of no length", false;
      return true;
    case DV_CYLINDER:
    case DV_SPHERE:
      if (t.code == DV_CYLINDER && !unit_axis(t, a)) return *why = "zero axis", false;
      if (!(t.value > 0) || !std::isfinite(t.value)) return *why = "radius not above zero", false;
      return true;
    case DV_CONE:
      if (!unit_axis(t, a)) return *why = "zero axis", false;
      // The field uses the angle's tangent as a slope, which has no bound towards 90 degrees.
      if (!(t.value > 0 && t.value < 90)) return *why = "cone angle not between 0 and 90", false;
      return true;
    case DV_REVOLUTION:
    case DV_REVOLVED_PART: {
      if (!unit_axis(t, a)) return *why = "zero axis", false;
      if (t.count < 2 || t.count > 10) return *why = "profile of fewer than 2 points", false;
      // Equal distances pass, as a step in radius; the negated test refuses NaN.
      for (int k = 1; k < t.count; k++)
        if (!(t.dist[k] >= t.dist[k - 1])) return *why = "profile distances not rising", false;
      return true;
    }
    case DV_QUADRIC: {
      bool any = false;
      // coef[9], the right-hand side, is left out: alone it describes no surface.
      for (int k = 0; k < 9; k++) any = any || t.coef[k] != 0;
      if (!any) return *why = "quadric without terms", false;
      return true;
    }
    case DV_BOX:
      for (int d = 0; d < 3; d++)
        if (!t.infinite[d] && !t.infinite[d + 3] && !(t.p[0][d] <= t.p[1][d]))
          return *why = "box minimum above maximum", false;
      return true;
    default:
      return *why = "tool code " + std::to_string(t.code) + " unknown", false;
  }
}

void dv_tool_field(const Dv_tool_rec &t, const float *x, const float *y, const float *z, int n,
                   int threads, float *g) {
  double a[3] = {0, 0, 0}, o[3] = {t.p[0][0], t.p[0][1], t.p[0][2]};
  // Spheres, quadrics and boxes do not use a, so a failing unit_axis does not matter for them.
  if (t.code == DV_MESH_PLANE || t.code == DV_GRID_PLANE)
    plane_normal(t, a);
  else
    unit_axis(t, a);
  const double tan_angle = std::tan((double)t.value * M_PI / 180.0);
#pragma omp parallel for num_threads(threads < 1 ? 1 : threads) schedule(static) if (n > 65536)
  for (int k = 0; k < n; k++) {
    const double q[3] = {x[k] - o[0], y[k] - o[1], z[k] - o[2]};
    const double along = q[0] * a[0] + q[1] * a[1] + q[2] * a[2];
    // Squared distance from the axis by Pythagoras. Rounding can take it just below zero near the
    // axis, hence the clamp before the root.
    double r2 = q[0] * q[0] + q[1] * q[1] + q[2] * q[2] - along * along;
    const double radial = std::sqrt(r2 > 0 ? r2 : 0);
    double v = 0;
    switch (t.code) {
      case DV_MESH_PLANE:
      case DV_GRID_PLANE: v = along; break;
      case DV_CYLINDER: v = radial - t.value; break;
      // fabs opens the cone both ways from P1: at 45 degrees, along = -2 and radial = 1 give 1 - 2
      // = -1, inside.
      case DV_CONE: v = radial - tan_angle * std::fabs(along); break;
      case DV_SPHERE: v = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]) - t.value; break;
      case DV_REVOLUTION:
      case DV_REVOLVED_PART: {
        int last = std::min(std::max(t.count, 2), 10) - 1;
        // The maximum intersects the curved side with the two end planes. For radius 2 from 0 to
        // 10, a point at along 12 and radial 1 gets max(-1, -12, 2) = 2, outside.
        v = std::max({radial - profile_radius(t, along), (double)t.dist[0] - along,
                      along - (double)t.dist[last]});
        break;
      }
      case DV_QUADRIC: {
        // Global coordinates, not relative to P1. Squares with coefficient 1 and a right-hand side
        // of 4 give 1 - 4 = -3 at (1, 0, 0).
        const double X = x[k], Y = y[k], Z = z[k];
        const float *c = t.coef;
        v = c[0] * X * X + c[1] * Y * Y + c[2] * Z * Z + c[3] * X * Y + c[4] * Y * Z +
            c[5] * X * Z + c[6] * X + c[7] * Y + c[8] * Z - c[9];
        break;
      }
      case DV_BOX: {
        const double P[3] = {x[k], y[k], z[k]};
        // The largest excess over the bounded sides decides: with just x bounded, to 0..1, x = 1.5
        // gives max(-1.5, 0.5) = 0.5.
        v = -HUGE_VAL;
        for (int d = 0; d < 3; d++) {
          if (!t.infinite[d]) v = std::max(v, (double)t.p[0][d] - P[d]);
          if (!t.infinite[d + 3]) v = std::max(v, P[d] - (double)t.p[1][d]);
        }
        // With six open sides nothing was compared; -1 puts the point inside with a finite value.
        if (v == -HUGE_VAL) v = -1;
        break;
      }
      default: v = 1; break;
    }
    g[k] = (float)v;
  }
}

bool dv_profile_from_part(const Ds_part_rec &p, Dv_tool_rec *t) {
  double a[3];
  // P1 and the axis must be set in t beforehand; t is unchanged when the result is false.
  if (!unit_axis(*t, a)) return false;
  std::vector<std::pair<double, double>> hr;
  for (size_t k = 0; k < p.x.size(); k++) {
    double q[3] = {p.x[k] - (double)t->p[0][0], p.y[k] - (double)t->p[0][1],
                   p.z[k] - (double)t->p[0][2]};
    double h = q[0] * a[0] + q[1] * a[1] + q[2] * a[2];
    double r2 = q[0] * q[0] + q[1] * q[1] + q[2] * q[2] - h * h;
    hr.push_back({h, std::sqrt(r2 > 0 ? r2 : 0)});
  }
  // Pairs sort by distance, then radius, which gives the rising distances dv_tool_ok demands.
  std::sort(hr.begin(), hr.end());
  if (hr.size() < 2) return false;
  int n = (int)std::min<size_t>(10, hr.size());
  for (int k = 0; k < n; k++) {
    // Evenly spaced ranks, rounded, with both ends included: 28 nodes give ranks 0, 3, 6 and so on
    // to 27.
    size_t at = n == 1 ? 0 : (size_t)((double)k * (hr.size() - 1) / (n - 1) + 0.5);
    t->dist[k] = (float)hr[at].first;
    t->radii[k] = (float)hr[at].second;
  }
  t->count = n;
  return true;
}

void dv_coordinate_field(const float *x, const float *y, const float *z, int n, int frame_type,
                         const float m[16], const float dir[3], int threads, float *out) {
  const bool length = dir[0] == 0 && dir[1] == 0 && dir[2] == 0;
#pragma omp parallel for num_threads(threads < 1 ? 1 : threads) schedule(static) if (n > 65536)
  for (int k = 0; k < n; k++) {
    double l[3];
    for (int j = 0; j < 3; j++)
      l[j] = x[k] * (double)m[j] + y[k] * (double)m[4 + j] + z[k] * (double)m[8 + j] + m[12 + j];
    const double r = std::sqrt(l[0] * l[0] + l[1] * l[1] + l[2] * l[2]);
    if (length) {
      out[k] = (float)r;
      continue;
    }
    double c[3] = {l[0], l[1], l[2]};
    if (frame_type == 1) {
      c[0] = std::sqrt(l[0] * l[0] + l[1] * l[1]);
      c[1] = std::atan2(l[1], l[0]) * 180.0 / M_PI;
    } else if (frame_type == 2) {
      c[0] = r;
      c[1] = std::atan2(l[1], l[0]) * 180.0 / M_PI;
      // The clamp keeps a rounded quotient within acos's domain; the origin gets 0 instead of a
      // division by zero.
      c[2] = r > 0 ? std::acos(std::max(-1.0, std::min(1.0, l[2] / r))) * 180.0 / M_PI : 0.0;
    }
    // dir applies to the converted triple: local (0, 2, 0) in frame type 1 becomes (2, 90, 0), and
    // dir (0, 1, 0) picks 90. dir is not normalised, so its length scales the result.
    out[k] = (float)(c[0] * dir[0] + c[1] * dir[1] + c[2] * dir[2]);
  }
}
