// Particle traces through a vector field given at the nodes (or elements)
// of a set of parts: adaptive Runge-Kutta (Dormand-Prince 5(4)) steps,
// limited by the steps per cell, the turn of the flow per step and the turn
// of the ribbon's orientation; a trace ends at the border of the parts
// (at the exit point itself), where the velocity vanishes or stops being a
// number, or when its time is used up. Seeds are traced in parallel, each
// on its own, so the results do not depend on the thread count.
#pragma once

#include <cmath>
#include <vector>

#include "compute/locate_cells.h"
#include "model/model.h"

// How a trace half ended.
enum Trace_end {
  TRACE_END_LEFT = 2,      // it left the parts at its exit point: a normal end
  TRACE_END_TIME = 1,      // its total time was used up (or nothing to do)
  TRACE_END_STOPPED = 0,   // stopped: a velocity that is not a number, too many steps
  TRACE_END_ZERO = -1,     // the velocity went to 0
  TRACE_END_OUTSIDE = -2,  // the seed lies in none of the parts
};

class Trace_pages;

// A field of one variable on one part: component arrays of one value per
// node (at_nodes) or per element value index, or values still to be made
// read through pages (compute/trace_pages.h).
struct Trace_field_rec {
  const float *c[3] = {nullptr, nullptr, nullptr};
  int comps = 0;        // 1 scalar, 3 vector; 0 no values on this part
  bool at_nodes = true;
  const Trace_pages *pages = nullptr;  // set: the values are read from it, c unused
};

// The fields of one part at one step of an unsteady field.
struct Trace_step_fields_rec {
  Trace_field_rec velocity;
  std::vector<Trace_field_rec> carried;
};

// One part the traces run in: its locator, its velocity and the variables
// carried along: steady (velocity, carried), or given at the steps of
// Trace_settings_rec::step_times (unsteady, one entry per step) and taken
// at each moment between the two steps around it.
struct Trace_part_rec {
  const Ds_part_rec *part = nullptr;
  const Loc_locator *loc = nullptr;
  Trace_field_rec velocity;
  std::vector<Trace_field_rec> carried;  // in the order of the announced variables
  std::vector<Trace_step_fields_rec> unsteady;  // empty: the field is steady
  // Surface restricted: the part's volume locator, to take the velocity
  // at an offset inside the surface (null: the surface values are used).
  const Loc_locator *volume = nullptr;
};

struct Trace_settings_rec {
  float weights[3] = {1, 1, 1};  // component weights of the velocity
  int min_steps = 2;             // steps at least in each cell
  float min_angle = 2;           // degrees: below it a step may grow
  float max_angle = 15;          // degrees: above it a step is halved
  float rot_angle = 30;          // degrees: most turn of the orientation in a step
  float total_time = 1;          // time of each half (its absolute value)
  int direction = 0;             // 0 forward, 1 backward, 2 both
  float offset = 0;              // surface restricted: velocity taken this far inside
  int max_points = 100000;       // a half with more points stops
  // Limits of a half that runs on a surface (a surface restricted trace):
  int max_elements = 0;          // > 0: it stops before entering one element more than this
  float min_speed = 0;           // it stops where its tangential speed falls below this
  int max_segments = 0;          // > 0: it stops once it has this many segments
  std::vector<int> carried_width;  // components of each carried variable: 1 or 3
  float undefined = NAN;         // carried value where a part has none
  std::vector<double> step_times;  // rising: the times of the parts' unsteady fields
};

// One piece of a trace: its points, their times (0 at the seed, falling
// for a backward piece), the ribbon orientations and the carried values
// (per point: each carried variable's 1 or 3 components, one after another).
struct Trace_piece_rec {
  std::vector<float> xyz, times, orient, values;
  int points() const { return (int)times.size(); }
};

struct Trace_half_rec {
  Trace_piece_rec piece;
  int end = TRACE_END_TIME;
};

// The result of one seed: one half per direction traced, forward first.
struct Trace_result_rec {
  std::vector<Trace_half_rec> halves;
};

// Traces n seeds (x y z each) through the parts on threads threads (0: as
// many as OpenMP gives); results in seed order. A seed's start time (starts
// null: 0) places it in an unsteady field: a pathline; elapsed times in the
// pieces still count from 0 at the seed.
void trace_seeds(const std::vector<Trace_part_rec> &parts, const Trace_settings_rec &s,
                 const float *seeds, const float *starts, int n, int threads,
                 std::vector<Trace_result_rec> *out);
