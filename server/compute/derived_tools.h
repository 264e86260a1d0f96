// The functions whose zero sets the derived parts are made from: clip tools
// as signed functions of position (negative inside), and the quantity of an
// isosurface (a variable's component or length, or a coordinate in a
// frame).
#pragma once

#include <string>
#include <vector>

#include "model/model.h"

// Tool codes as the clip request carries them.
enum Dv_tool_code {
  DV_MESH_PLANE = 0,
  DV_GRID_PLANE = 1,
  DV_LINE = 2,
  DV_CYLINDER = 3,
  DV_CONE = 4,
  DV_SPHERE = 5,
  DV_REVOLUTION = 6,
  DV_REVOLVED_PART = 7,
  DV_QUADRIC = 8,
  DV_BOX = 15,
};

struct Dv_tool_rec {
  int code = DV_MESH_PLANE;  // Dv_tool_code
  int finite = 0;            // planes: 1 = the corners bound it (the cut is still made whole)
  int count = 0;             // line: points on it; grid plane: points from P1 to P2;
                             // revolution: profile points (2..10)
  int grid_y = 0;            // grid plane: points from P2 to P3
  float p[3][3] = {};        // P1, P2, P3 in global coordinates
  float value = 0;           // cylinder and sphere radius, cone half-angle in degrees
  float dist[10] = {};       // revolution: distances along the axis, rising
  float radii[10] = {};      // revolution: radii there
  int revolved = 0;          // revolved 1-D part number
  float coef[10] = {};       // quadric: x2 y2 z2 xy yz xz x y z, then the right-hand side
  float infinite[6] = {};    // box: min x y z, max x y z unbounded when non-zero
};

// Whether the tool makes a surface; why not into why (a zero normal or
// axis, a radius or angle out of range, a profile of too few points).
bool dv_tool_ok(const Dv_tool_rec &t, std::string *why);

// The tool's function at the n points (x, y, z): negative inside (on the
// plane's side away from (P2 - P1) x (P3 - P1), within a cylinder, cone,
// sphere, solid of revolution or box, where the quadric's left-hand side is
// below its right-hand side), zero on it.
void dv_tool_field(const Dv_tool_rec &t, const float *x, const float *y, const float *z, int n,
                   int threads, float *g);

// The revolved part's profile into a revolution tool: the part's nodes as
// distance along the axis and distance from it, sorted along the axis and
// thinned to ten points; false when fewer than two remain.
bool dv_profile_from_part(const Ds_part_rec &p, Dv_tool_rec *t);

// A coordinate of the n points in a frame: the frame's global-to-local
// matrix m (rows as vectors: local = (x, y, z, 1) m), then for frame type 1
// (r, theta, z) and 2 (r, theta, phi), angles in degrees; the quantity is
// the component along dir, or the distance from the frame's origin when
// dir is zero.
void dv_coordinate_field(const float *x, const float *y, const float *z, int n, int frame_type,
                         const float m[16], const float dir[3], int threads, float *out);
