// The VRML shape writers: inside the transform of each part the scene
// writer (vrml_scene.h) calls one of them, once for the part itself and
// once per mirror copy.  A part without a built solid object is written as
// one Shape holding an IndexedLineSet; a part whose solid object is built
// as up to two, an IndexedLineSet of its two-node elements and an
// IndexedFaceSet of its faces.  Points are gathered into the shape buffer
// (vrml_buffer.h) at their point numbers and printed as displayed in the
// current viewport (the part's frame, its local transformation there and
// the mirror factors); rows a shape does not fill print as 0 0 0 and never
// widen the box.
#pragma once

#include <cstdio>

// Copies the material into the shape buffer record, creating it when
// missing.  1 (the record is static: it cannot fail to be made).
int store_vrml_info(const float ambient[3], const float diffuse[3], const float specular[3],
                    const float emissive[3], float shininess, float transparency);

// The part at index i written with mirror factors fx, fy, fz (1 or -1):
// box_min/box_max widen by every point printed that a shape filled; *first
// set means the box is still the initial one (cleared by the first point).
// -1 when a buffer could not grow (that shape left out), else 1 (also when
// nothing was written: no nodes, or colours that leave nothing to draw).
int add_vrml_line_object(FILE *fp, int i, int fx, int fy, int fz, float box_min[3],
                         float box_max[3], int *first);
int add_vrml_solid_object(FILE *fp, int i, int fx, int fy, int fz, float box_min[3],
                          float box_max[3], int *first);
