// The ranges of the palettes' variables: asked of the case servers for
// scalars and vectors (at the current time or over a range of steps), taken
// from the parts' bounding boxes (or "minm_range") for coordinates and from
// the particle traces for time; and the spreading of a palette's levels
// over its variable's range.
#pragma once

#include "model/palette.h"

// A vector's range: X, Y, Z, then magnitude, each minimum then maximum.
enum { VRANGE_VALUES = 8 };

// Spreads the levels of palette (key, component) over its variable's range
// over the steps first..last (-1 as first: the current time); a range of
// zero width leaves the palette as it is.  Nothing when there is no palette.
void palette_val_update(int key, int component, int first_step, int last_step);
// A vector's range is asked of the servers once per variable and steps
// (and current time) until values change (Var_values_changes); every
// palette and caller asking the same meanwhile takes the kept answer.
// Forgets every kept answer (a case gone, a reset); the argument is unused.
void palette_forget_ranges(int);
// The range of a scalar (variable id) at the current time over all cases
// that hold it: the smallest minimum and the largest maximum.  The outputs
// are left alone when no case holds the variable.
void get_scalar_min_max(int var_id, float *min, float *max);
void get_scalar_range_min_max(int var_id, int first_step, int last_step, float *min,
                              float *max);
// The eight-float range of a vector, combined per value (a kept answer
// when there is one).
void get_vector_min_max(int var_id, float *xmin, float *xmax, float *ymin, float *ymax,
                        float *zmin, float *zmax, float *mag_min, float *mag_max);
void get_vector_range_min_max(int var_id, int first_step, int last_step, float *xmin,
                              float *xmax, float *ymin, float *ymax, float *zmin, float *zmax,
                              float *mag_min, float *mag_max);
// The coordinate range of the loaded model and discrete-particle parts from
// their bounding boxes, with the smallest and largest distance from the
// origin.  All outputs 0 when no such part is loaded.
void get_coord_min_max(float *xmin, float *xmax, float *ymin, float *ymax, float *zmin,
                       float *zmax, float *smallest, float *largest);
