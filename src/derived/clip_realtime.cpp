// The interactive clip's state (see clip_realtime.h).
#include "derived/clip_realtime.h"

#include <algorithm>
#include <climits>

#include "derived/clip.h"
#include "derived/clip_interactive.h"
#include "derived/derived_road.h"
#include "derived/ijk_sweep.h"
#include "model/part_attr.h"
#include "model/part_table.h"

int Realtime_clip_part = -1;
int Realtime_clip_hidden = 0;

namespace {

int Ijk_value = 0;
float Xyz_value = 0;

const Part_rec *clip_part() { return part_by_number(Realtime_clip_part); }

// The parent's index range on the clip's slice axis.
void ijk_range(int *lo, int *hi) {
  *lo = INT_MIN / 2;
  *hi = INT_MAX / 2;
  check_valid_ijk_value(Realtime_clip_part, lo, CLIP_SLOT_VALUE);
  check_valid_ijk_value(Realtime_clip_part, hi, CLIP_SLOT_VALUE);
}

// The XYZ slider range of the clip's axis (slots 72/73, 74/75, 76/77).
void xyz_range(float *lo, float *hi) {
  const Part_rec *p = clip_part();
  int axis = p ? our_rint(p->attributes[CLIP_SLOT_AXIS]) : 0;
  if (axis < 0 || axis > 2) axis = 0;
  *lo = p ? p->attributes[72 + 2 * axis] : 0;
  *hi = p ? p->attributes[73 + 2 * axis] : 0;
}

float location(float v, float lo, float hi) {
  if (hi <= lo) return 0;
  return std::clamp(2 * (v - lo) / (hi - lo) - 1, -1.0f, 1.0f);
}

}  // namespace

int start_realtime_clip(int n, int) {
  if (Do_realtime_iso) return -2;
  const Part_rec *p = part_by_number(n);
  if (p && p->group && p->children_count > 0) p = part_by_number(p->children[0]);
  if (!p || our_rint(p->attributes[SLOT_ACTIVE]) == 0 || p->type != PART_CLIP) return -1;
  const int kind = our_rint(p->attributes[CLIP_SLOT_KIND]);
  if (our_rint(p->attributes[CLIP_SLOT_DOMAIN]) != 0 || kind == CLIP_TOOL_REVOLUTION ||
      kind == CLIP_TOOL_1D_PART || kind == CLIP_TOOL_QUADRIC || kind == CLIP_TOOL_XYZ_BOX ||
      kind < 0 || kind > CLIP_TOOL_XYZ_BOX)
    return -1;
  Realtime_clip_part = p->number;
  Realtime_clip_hidden = 0;
  Ijk_value = our_rint(p->attributes[CLIP_SLOT_VALUE]);
  Xyz_value = p->attributes[CLIP_SLOT_VALUE];
  Do_realtime_clips = kind;
  return 1;
}

void end_realtime_clips() {
  const bool running = Do_realtime_clips != -1;
  Do_realtime_clips = -1;
  Realtime_clip_part = -1;
  Realtime_clip_hidden = 0;
  if (!running) return;
  clip_interactive_ended();
  derived_redraw();
}

void realtime_clips_deactivate_part() {
  if (Do_realtime_clips != -1) Realtime_clip_hidden = 1;
}

void update_after_realtime_clips() {
  if (Do_realtime_clips == -1) return;
  Realtime_clip_hidden = 0;
  clip_interactive_update(Realtime_clip_part, derived_part_frame(Realtime_clip_part));
}

void ijk_realtime_change_value(float position) {
  if (Do_realtime_clips != CLIP_TOOL_IJK) return;
  int lo, hi;
  ijk_range(&lo, &hi);
  int v = lo + our_rint((std::clamp(position, -1.0f, 1.0f) + 1) / 2 * (float)(hi - lo));
  check_valid_ijk_value(Realtime_clip_part, &v, CLIP_SLOT_VALUE);
  Ijk_value = v;
  derived_redraw();
}

void xyz_realtime_change_value(float position) {
  if (Do_realtime_clips != CLIP_TOOL_XYZ) return;
  float lo, hi;
  xyz_range(&lo, &hi);
  Xyz_value = lo + (std::clamp(position, -1.0f, 1.0f) + 1) / 2 * (hi - lo);
  derived_redraw();
}

int get_ijk_realtime_value() { return Ijk_value; }
float get_xyz_realtime_value() { return Xyz_value; }

float ijk_realtime_slider_location() {
  if (Do_realtime_clips != CLIP_TOOL_IJK) return 0;
  int lo, hi;
  ijk_range(&lo, &hi);
  return location((float)Ijk_value, (float)lo, (float)hi);
}

float xyz_realtime_slider_location() {
  if (Do_realtime_clips != CLIP_TOOL_XYZ) return 0;
  float lo, hi;
  xyz_range(&lo, &hi);
  return location(Xyz_value, lo, hi);
}

void click_up_down_ijk_slider(int direction) {
  if (Do_realtime_clips != CLIP_TOOL_IJK) return;
  int lo, hi, step = 1;
  ijk_range(&lo, &hi);
  // The parent's step on the axis: the first index above the bottom that is valid.
  for (int k = 1; lo + k <= hi; k++) {
    int v = lo + k;
    if (check_valid_ijk_value(Realtime_clip_part, &v, CLIP_SLOT_VALUE) == 0) {
      step = k;
      break;
    }
  }
  Ijk_value = std::clamp(Ijk_value + direction * step, lo, hi);
  derived_redraw();
}

void click_up_down_xyz_slider(int direction) {
  if (Do_realtime_clips != CLIP_TOOL_XYZ) return;
  float lo, hi;
  xyz_range(&lo, &hi);
  const Part_rec *p = clip_part();
  const float step = p ? p->attributes[SLOT_CLIP_XYZ_STEP] : 0;
  Xyz_value = std::clamp(Xyz_value + (float)direction * step, lo, std::max(lo, hi));
  derived_redraw();
}
