// Positions of an element's nodes as the renderers draw them.
#pragma once

// Writes x, y, z of each node of element e (from 0) of the part at index i,
// in connectivity order, to consecutive entries of out (3 floats per node):
// each node moved towards the element's shrink point by the shrink factor
// (slot 35) when the part holds shrink points, then displaced by the
// displacement variable (slot 22, when the part holds its vectors and the
// node's x is defined) times the factor (slot 23, times the flipbook load
// factor while a flipbook is being generated); not displaced at all when
// displaced is false.
void get_elem_coord(int i, int e, float *out, bool displaced = true);

// The largest coordinate the drawing takes: the view's extents, radii and
// transforms square and sum coordinates in float, which stays finite up to
// about 1e19.
const float DRAWABLE_COORD_MAX = 1e18f;

// Whether every node of the part at index i that its displacement variable
// (slot 22, when the part holds its vectors) moves lands at a drawable
// position, the vector times the factor (slot 23) added to the node's
// coordinates: finite and within DRAWABLE_COORD_MAX.  False with *node the
// first node that does not (a factor so large that the sum overflows or
// leaves the drawable range, a vector that is not a number).
bool displaced_positions_finite(int i, int *node);
