// The cylinder, sphere and cone tools' drag steps, drawing and archive
// sections, the general quadric's archive section, and the circle routines
// the revolution tool and the tool pickers share.  The tools' records and
// accessors are in model/tools.h.
#pragma once

#include <cstdio>

// ---- circles ---------------------------------------------------------------------------
#define CIRCLE_POINTS 21
// The 21-point circle of radius about centre in the plane normal to the
// axis from b to a, drawn as 20 segments and the closing one; the points
// replace the circle buffer.  With select 1 the caller has set a pick
// matrix up: the segments are drawn in a selection pass of their own, each
// named by its index, and *picked becomes the circle point of the first
// hit (unchanged without a hit).
void display_a_circle(const float centre[3], const float a[3], const float b[3], float radius,
                      int select, float picked[3]);
// The unit vectors v and w of the plane that display_a_circle draws in.
void circle_plane(const float a[3], const float b[3], float v[3], float w[3]);
// The half of a 20-point circle about centre in the plane of u and v on
// v's side.
void display_a_half_circle(const float centre[3], const float u[3], const float v[3],
                           float radius);
// Circle buffer point 0, then every step-th point up to point 20: the
// number of points written (7 for step 3).
int get_cylinder_lines(int step, float out[][3]);

// The tools' colours: the contrast colour of the first viewport's
// background, and the secondary colour derived from it (light grey on dark
// backgrounds, dark grey on light ones).
void tool_main_colours(float main[3], float secondary[3]);

// ---- drag steps (handles 1 first point, 2 second, 3 both, 4 the circle) -----------
// d = (dx, dy, dz) is the model-space drag; flat (a 2-D viewport) drops dz
// except for the circle.  The circle grows the radius by d along the
// direction from the middle of the axis (the cone: the base centre) to the
// reference point on the circle, never below 0.
void modify_cylinder_coordinates(int handle, const float reference[3], float dx, float dy,
                                 float dz, float point1[3], float point2[3], float *radius,
                                 int flat);
// As the cylinder; *half_angle becomes atan(radius / axis length) in degrees.
void modify_cone_coordinates(int handle, const float reference[3], float dx, float dy, float dz,
                             float point1[3], float point2[3], float *half_angle, float *radius,
                             int flat);
// The sphere has no circle handle.
void modify_sphere_coordinates(int handle, float dx, float dy, float dz, float point1[3],
                               float point2[3], int flat);

// ---- archive sections (mode 0 save, 2 restore, others nothing; 1 or -1) --------------
#define CYLINDER_BKUP_BYTES 52
#define SPHERE_BKUP_BYTES 52
#define CONE_BKUP_BYTES 96
#define QUADRIC_BKUP_BYTES 44
int cylinder_bkup(FILE *fp, int mode);
int sphere_bkup(FILE *fp, int mode);
int cone_bkup(FILE *fp, int mode);
int quadric_bkup(FILE *fp, int mode);
