// Measured particles ("sand") over the steps of a measured series, and the
// path of each particle through them. A series holds, step by step, where
// each particle was, which particle it was (its identity) and the values
// it carried; a particle's path is its positions at the steps it was seen
// at, in step order, timed by the steps' times.
#pragma once

#include <string>
#include <vector>

#include "compute/trace_integrate.h"
#include "model/model.h"

// One measured step: the particles seen at it.
struct Sand_step_rec {
  float time = 0;              // the step's time
  std::vector<float> xyz;      // 3 per particle, row by row
  std::vector<long> ids;       // identity of each particle
  std::vector<float> values;   // per particle: each carried variable's components in turn
};

// The particles of a measured series.
struct Sand_series_rec {
  std::vector<std::string> names;  // carried node variables (scalars and vectors), by name
  std::vector<int> widths;         // components of each: 1 or 3
  std::vector<int> vars;           // ids under which the holder offers them (-1 none)
  std::vector<Sand_step_rec> steps;  // rising in time
};

// The node variable whose values name the particles: a scalar called "id"
// (any case). Without one a particle is its index among a step's points.
extern const char *const Sand_id_name;

// Appends as the step at time the points of the one-step case c (all its
// parts' nodes, in part order), with the values of the series' carried
// variables found in c by name and kind (undefined where c has none).
void sand_add_step(Sand_series_rec *s, const Ds_case_rec &c, float time, float undefined);

// The number of distinct particles of the series: its traces.
int sand_particle_count(const Sand_series_rec &s);

// The path of each particle, in the order particles are first seen (step
// by step, point by point). A piece holds the particle's positions from
// its first step on, with the step times, an orientation across the path,
// and per point the values of the slots: for each slot, the series'
// carried variable of that index (-1, or one of another width: undefined)
// with widths[slot] components. The path stops before a position that is
// no number (end TRACE_END_STOPPED, the piece empty when that is its first
// one); a particle not seen at the series' last step ends
// TRACE_END_OUTSIDE; otherwise TRACE_END_TIME. A second point of one
// identity in a step is not taken. OpenMP over the particles on threads
// threads (0: as many as OpenMP gives).
void sand_traces(const Sand_series_rec &s, const std::vector<int> &slots,
                 const std::vector<int> &widths, float undefined, int threads,
                 std::vector<Trace_half_rec> *out);
