// The dialog side of the interactive clip (see clip_interactive.h).
#include "derived/clip_interactive.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/screen.h"
#include "client/cmd_tables.h"
#include "derived/clip.h"
#include "derived/clip_realtime.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "parts/attribute.h"
#include "parts/part_apply.h"
#include "parts/part_record.h"

Clip_interactive_controls_rec Clip_interactive_controls[2];
Clip_interactive_hooks Clip_interactive_calls = {};

namespace {

Clip_interactive_controls_rec &ctl(int selector) { return Clip_interactive_controls[selector ? 1 : 0]; }

void show(int selector) {
  if (Clip_interactive_calls.show) Clip_interactive_calls.show(selector ? 1 : 0);
}

void busy(int on) {
  if (Clip_interactive_calls.busy) Clip_interactive_calls.busy(on);
}

// A refusal: the message, and the selector's toggle off without its callback.
void refuse(int selector, const char *message) {
  disperr(message);
  ctl(selector).toggle = 0;
  show(selector);
}

}  // namespace

void clip_interactive_ended() {
  for (int selector : {0, 1}) {
    ctl(selector).toggle = 0;
    clip_interactive_sens(selector, 0);
  }
}

void clip_interactive_sens(int selector, int on) {
  ctl(selector).sliders_sensitive = on;
  show(selector);
}

void clip_interactiveslider_init(int selector) {
  Clip_interactive_controls_rec &c = ctl(selector);
  c.ijk_slider = (int)(ijk_realtime_slider_location() * 100);
  c.xyz_slider = (int)(xyz_realtime_slider_location() * 100);
  show(selector);
}

void clip_interactive_chng(int selector, int on, const int *numbers, int count) {
  Clip_interactive_controls_rec &c = ctl(selector), &other = ctl(!selector);
  if (!on) {
    end_realtime_clips();
    c.toggle = 0;
    clip_interactive_sens(selector, 0);
    // The editor no longer holds the clip: the panel's toggle can be used again.
    if (selector == 1 && other.built) {
      other.toggle_sensitive = 1;
      show(0);
    }
    return;
  }
  if (count <= 0 || !numbers || (count == 1 && numbers[0] == -1)) {
    refuse(selector, "A part must be selected for interactive clipping.");
    return;
  }
  if (count > 1) {
    refuse(selector, "Only one clip part can be interactive at a time.");
    return;
  }
  // The other side gives up an interactive clip it started.
  if (other.built && other.toggle) {
    other.toggle = 0;
    clip_interactive_sens(!selector, 0);
    end_realtime_clips();
  }
  if (selector == 1 && other.built) {
    other.toggle_sensitive = 0;
    show(0);
  }
  busy(1);
  const int r = start_realtime_clip(numbers[0], 0);
  if (r < 0) {
    refuse(selector, r == -2 ? "Must turn off interactive iso surfaces before doing interactive clips."
                             : "Interactive clip part must be a plane, cone, cylinder or sphere.");
    busy(0);
    return;
  }
  c.toggle = 1;
  clip_interactive_sens(selector, 1);
  clip_interactiveslider_init(selector);
  busy(0);
}

// A drag step of the IJK or XYZ slider: the real part hidden, the clip
// moved, the engine's value shown.
static void slider_move(int selector, int value, bool ijk) {
  realtime_clips_deactivate_part();
  Clip_interactive_controls_rec &c = ctl(selector);
  char text[32];
  if (ijk) {
    ijk_realtime_change_value((float)value / 100);
    snprintf(text, sizeof text, "%8d", get_ijk_realtime_value());
    c.ijk_value = text;
    c.ijk_slider = value;
  } else {
    xyz_realtime_change_value((float)value / 100);
    snprintf(text, sizeof text, "%.4e", get_xyz_realtime_value());
    c.xyz_value = text;
    c.xyz_slider = value;
  }
  show(selector);
}

void clip_ijkinterslider_movmnt(int selector, int value) { slider_move(selector, value, true); }
void clip_xyzinterslider_movmnt(int selector, int value) { slider_move(selector, value, false); }

void clip_ijkinterslider_changed() { update_after_realtime_clips(); }
void clip_xyzinterslider_changed() { update_after_realtime_clips(); }

void clip_ijkinterslider_arrow(int direction) {
  click_up_down_ijk_slider(direction);
  clip_ijkinterslider_changed();
}

void clip_xyzinterslider_arrow(int direction) {
  click_up_down_xyz_slider(direction);
  clip_xyzinterslider_changed();
}

int clip_interactive_update(int n, int frame) {
  float a[PART_ATTR_SLOTS];
  int flags[PART_ATTR_SLOTS] = {0};
  char name[PART_NAME_TEXT] = "";
  char *creation = nullptr;
  if (part_attributes(n, PART_CLIP, a, nullptr, name, &creation, 0) < 0) return -1;
  const int kind = our_rint(a[CLIP_SLOT_KIND]);
  // The tool's values are recorded with five significant digits ("%.4e");
  // the clip is built from those same values, so that the played record
  // builds the clip the person saw.
  auto take = [&](const float *from, int first, int last) {
    for (int s = first; s <= last; s++) {
      char text[32];
      snprintf(text, sizeof text, "%.4e", from[s]);
      a[s] = strtof(text, nullptr), flags[s] = 1;
    }
  };
  if (kind == CLIP_TOOL_IJK || kind == CLIP_TOOL_XYZ) {
    a[CLIP_SLOT_VALUE] =
        kind == CLIP_TOOL_IJK ? (float)get_ijk_realtime_value() : get_xyz_realtime_value();
    flags[CLIP_SLOT_VALUE] = 1;
  } else {
    // The tool where the drag left it (global frame), put into the part's frame.
    const Realtime_clip_state_rec &rt = realtime_clip_state();
    float tool[PART_ATTR_SLOTS], framed[PART_ATTR_SLOTS];
    memcpy(tool, a, sizeof tool);
    const bool sphere = kind == CLIP_TOOL_SPHERE;
    memcpy(&tool[SLOT_TOOL_P1], rt.tool_position[0], sizeof rt.tool_position[0]);
    memcpy(&tool[sphere ? (int)SLOT_TOOL_P3 : (int)SLOT_TOOL_P2], rt.tool_position[1],
           sizeof rt.tool_position[1]);
    memcpy(&tool[sphere ? (int)CLIP_SLOT_P4 : (int)SLOT_TOOL_P3], rt.tool_position[2],
           sizeof rt.tool_position[2]);
    if (kind != CLIP_TOOL_LINE && kind != CLIP_TOOL_PLANE) tool[SLOT_TOOL_RADIUS] = rt.tool_value;
    memcpy(framed, tool, sizeof framed);
    if (frame != 0) modify_clip_part_attributes_frame_change(0, frame, tool, framed);
    if (kind == CLIP_TOOL_LINE) take(framed, 63, 68);
    else if (kind == CLIP_TOOL_PLANE) take(framed, 63, 71);
    else if (sphere) take(framed, 63, 65), take(framed, 69, 75);
    else take(framed, 63, 72);
  }
  // Recorded with this part's own selection, forgotten before and after.
  part_rec_selparts(CMD_CAT_PART, 0, nullptr, -1);
  part_apply(PART_SRC_EDITOR, PART_CLIP, 0, a, flags, name, 0, creation, 1, &n, 0, 0);
  part_rec_selparts(CMD_CAT_PART, 0, nullptr, -1);
  free(creation);
  return 1;
}
