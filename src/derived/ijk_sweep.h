// IJK sweep parts: the layer of a structured parent at I, J or K = value,
// restricted to ranges of the other two indices and thinned by their steps,
// made by the parent's case server.  A sweep part is a clip part of tool
// kind IJK and is itself structured.
#pragma once

// Sweep settings slots (with the clip slots of clip.h).
enum {
  SWEEP_SLOT_DIM2 = 94,  // 94, 95 second axis minimum and maximum
  SWEEP_SLOT_DIM3 = 96,  // 96, 97 third axis minimum and maximum
  SWEEP_SLOT_STEP2 = 98, // step of the second axis
  SWEEP_SLOT_STEP3 = 99  // step of the third axis
};

// The sweep's I, J, K minima, maxima (1-based) and steps from settings:
// r = {imin, imax, jmin, jmax, kmin, kmax, istep, jstep, kstep}.
void ijk_sweep_ranges(const float *settings, int r[9]);

// 1 created; -1 parent not loaded, no free number or a server failure; -2
// the range lies outside the parent's.
int create_ijk_sweep_part(int parent, float *settings, const char *name);
// Re-creates the sweep part at table index i: 1, -1 server failure, -2 the
// range lies outside the parent's.
int modify_ijk_sweep_part(int i);
// "change ijk coord" for the sweep part at table index i when it is active.
void update_ijk_coords(int i, int flag);
// Puts *value of slot (48 the layer, 94 or 95 the second axis, else the
// third) onto the parent's range and step grid; part number n, or -1 for
// the clip defaults with the first structured model part selected.  1 when
// the value changed, else 0.
int check_valid_ijk_value(int n, int *value, int slot);
