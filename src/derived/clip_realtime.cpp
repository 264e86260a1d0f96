// The interactive clip (see clip_realtime.h).  Rt is the one state record;
// it is changed only here.  Do_realtime_clips is -1 while no clip runs and
// also for the length of a release, so that the release's own redraws send
// nothing.
#include "derived/clip_realtime.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/ccp.h"
#include "anim/animate.h"
#include "base/vector3.h"
#include "client/conect.h"
#include "client/command_dlog.h"
#include "derived/clip.h"
#include "derived/clip_interactive.h"
#include "derived/derived_road.h"
#include "derived/ijk_sweep.h"
#include "derived/realtime_buffers.h"
#include "flow/vctarrow.h"
#include "interact/tool_feedback.h"
#include "model/palette.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/realtime.h"
#include "model/tools.h"
#include "model/variables.h"
#include "model/viewports.h"
#include "query/probe.h"
#include "render/active.h"
#include "render/disobj.h"
#include "render/display_toggles.h"
#include "render/realtime.h"
#include "view/transf_feedback.h"
#include "view/viewer_services.h"

// Runs one clip part in step with a 3-D tool or a slider. start_realtime_clip copies the part's
// kind, frame, value and variables into Rt; tool moves, slider moves and keyframes then rewrite
// the position there. During a redraw clip_realtime_update_part sends that position over the
// case's socket and draws the surface that comes back, while the part's stored object stays
// deactivated. update_after_realtime_clips releases a drag and passes the result to
// clip_interactive_update; end_realtime_clips stops the clip. This number and Do_realtime_clips
// live outside Rt, so each start and end has to keep the three in step.
int Realtime_clip_ext_part = -1;

namespace {

// Filled by position, so a field added to or moved within the record needs the same change here.
const Realtime_clip_state_rec Rt_initial = {-1, -1, 0, 0, 0, {{0}}, 0, -1, -1,
                                            0,  0,  -1, -1, -1, -1, 0, 0, 0};
Realtime_clip_state_rec Rt = Rt_initial;

// Looked up by number at each use instead of keeping a pointer, so the callers can test for a part
// that has gone in the meantime.
Part_rec *clip_part() { return part_by_number(Realtime_clip_ext_part); }

// Kinds driven by a single value and not by a 3-D tool; they skip place_tool and are drawn only
// during a slider move or an animation.
bool slider_kind(int kind) { return kind == CLIP_TOOL_IJK || kind == CLIP_TOOL_XYZ; }

int per_element(int id) { return variable_order(id) == 1 ? 1 : 0; }

// Converts point and direction in place; frame 0 is already global and leaves both as they are.
void to_global(int frame, float p[3], float d[3]) {
  if (frame != 0) local_to_global_coord(frame, p, d);
}
void point_to_global(int frame, float p[3]) {
  float d[3] = {1, 0, 0};
  to_global(frame, p, d);
}

void record(const char *line) {
  if (Recrdr == 1) cmdrec(line);
}

// Step 7 of the start: the variable colouring the clip.
void colouring(const Part_rec *p) {
  // The order starts at 4, so the variable counts as per element only when realtime_colouring
  // reports 1. With a type other than 0 or 1 both ids stay at the -1 that the start gave them.
  int type = -1, id = -1, order = 4;
  realtime_colouring(p->attributes, p->case_index, &type, &id, &order);
  if (type == 0) {
    Rt.scalar_var_id = id;
    Rt.scalar_per_element = order == 1;
  } else if (type == 1) {
    Rt.vector_var_id = id;
    Rt.vector_per_element = order == 1;
  }
}

// Step 8: the arrows carried along when they need no other values.
void arrows(const Part_rec *p) {
  int arrow_var = -1, colour_var = -1;
  Rt.arrow_part = check_realtime_clip_arrow(p->number, &arrow_var, &colour_var);
  Rt.arrow_var_id = -1;
  if (Rt.arrow_part == -1) return;
  const int arrow_id = realtime_server_id(arrow_var, p->case_index);
  // A request carries one scalar and one vector id, so the arrows must be served by the vector
  // alone: coloured by nothing or by their own variable, on a clip without scalar colouring and
  // with no different vector. For example, arrows of id 5 stay on a clip coloured by vector 5 and
  // are dropped on one coloured by vector 7.
  const bool ok = (colour_var == -1 || colour_var == arrow_var) && Rt.scalar_var_id == -1 &&
                  (Rt.vector_var_id == -1 || Rt.vector_var_id == arrow_id);
  if (!ok) {
    Rt.arrow_part = -1;
    return;
  }
  Rt.arrow_var_id = arrow_id;
  Rt.vector_per_element = per_element(arrow_var);
}

// Step 9: the query that follows the clip, kept when it shares its variable.
void query(const Part_rec *p) {
  int var = -1;
  Rt.follow_query = check_realtime_clip_query(p->number, &var);
  Rt.query_var_id = -1;
  if (Rt.follow_query == -1) return;
  const int id = realtime_server_id(var, p->case_index);
  // Each id already set must equal the query's. With scalar 3 set, a query on 3 stays; with vector
  // 5 set as well it is dropped. When no id is set the query stays and its own variable is
  // requested. query_var_id is written last, so a dropped query leaves it at -1.
  for (int set : {Rt.scalar_var_id, Rt.vector_var_id, Rt.arrow_var_id})
    if (set != -1 && set != id) {
      Rt.follow_query = -1;
      return;
    }
  // A negative id or an absent variable table gives row -1, which is then treated as a scalar.
  const int row = var >= 0 && Variables ? variable_id_to_list(var) : -1;
  Rt.query_var_type = row >= 0 && Variables[row].type == 1 ? 1 : 0;
  (Rt.query_var_type ? Rt.vector_per_element : Rt.scalar_per_element) = per_element(var);
  Rt.query_var_id = id;
}

// Step 10: the tool put on the clip's stored tool and switched on.
void place_tool(const float *a) {
  const int F = Rt.clip_frame;
  float p1[3], p2[3], p3[3], axis[3], axis2[3];
  memcpy(p1, &a[SLOT_TOOL_P1], sizeof p1);
  memcpy(p2, &a[SLOT_TOOL_P2], sizeof p2);
  memcpy(p3, &a[SLOT_TOOL_P3], sizeof p3);
  const float value = a[SLOT_TOOL_RADIUS];
  char line[64] = "";
  switch (Rt.tool_kind) {
    case CLIP_TOOL_LINE: {
      point_to_global(F, p1);
      point_to_global(F, p2);
      float length = 0;
      // A last argument of 1 hands the position to the tool; realtime_clip_follow_tool passes 0 to
      // read it back.
      line_position(p1, p2, &length, 1);
      // A line has only two points, so the third row repeats the first, as it does when the tool
      // is followed.
      set_realtime_clip_pos(p1, p2, p1, 0);
      widget_toggle(4, 1);
      snprintf(line, sizeof line, "tools: line ON");
      break;
    }
    case CLIP_TOOL_PLANE:
      point_to_global(F, p1);
      point_to_global(F, p2);
      point_to_global(F, p3);
      setpln(p1, p2, p3);
      set_realtime_clip_pos(p1, p2, p3, 0);
      widget_toggle(5, 1);
      snprintf(line, sizeof line, "tools: plane %s", Plane_solid ? "filled" : "line");
      break;
    case CLIP_TOOL_CYLINDER:
      // local_to_global_coord converts a point and a direction together. Each end point therefore
      // gets its own copy of the axis; with a shared one the axis would be turned twice. Only the
      // first copy is used afterwards.
      memcpy(axis, p2, sizeof axis);
      memcpy(axis2, p2, sizeof axis2);
      to_global(F, p1, axis);
      to_global(F, p3, axis2);
      cylinder_position(p1, p3, nullptr, nullptr, const_cast<float *>(&value), nullptr, nullptr,
                        0, 0, 1);
      set_realtime_clip_pos(p1, axis, p3, value);
      widget_toggle(6, 1);
      snprintf(line, sizeof line, "tools: quadric cylinder");
      break;
    case CLIP_TOOL_SPHERE: {
      float e1[3], e2[3], centre[3], radius = value;
      // The sphere is stored by two opposite ends, and its centre is their midpoint: ends (0,0,0)
      // and (4,0,0) give (2,0,0). The rows go in as centre, end, end, the order in which the tool
      // is read back.
      memcpy(e1, &a[SLOT_TOOL_P3], sizeof e1);
      memcpy(e2, &a[CLIP_SLOT_P4], sizeof e2);
      point_to_global(F, e1);
      point_to_global(F, e2);
      for (int k = 0; k < 3; k++) centre[k] = 0.5f * (e1[k] + e2[k]);
      sphere_position(e1, e2, nullptr, &radius, nullptr, 0, 0, 1);
      set_realtime_clip_pos(centre, e1, e2, value);
      widget_toggle(6, 2);
      snprintf(line, sizeof line, "tools: quadric sphere");
      break;
    }
    case CLIP_TOOL_CONE: {
      float apex[3], base[3], half = value;
      // The clip stores an apex, an axis and a value but no length, so the length L is taken from
      // the tool as it stands, before the tool is moved.
      cone_position(apex, base, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0);
      const float L = std::sqrt((base[0] - apex[0]) * (base[0] - apex[0]) +
                                (base[1] - apex[1]) * (base[1] - apex[1]) +
                                (base[2] - apex[2]) * (base[2] - apex[2]));
      memcpy(axis, p2, sizeof axis);
      normlz(axis);
      float end[3];
      // The end lies L along the normalised axis, still in the clip's frame. With L = 2, apex
      // (1,0,0) and axis (0,3,0) it is (1,2,0). It has to be found before the conversion below,
      // which changes p1 and axis in place.
      for (int k = 0; k < 3; k++) end[k] = p1[k] + L * axis[k];
      memcpy(axis2, axis, sizeof axis2);
      to_global(F, p1, axis);
      to_global(F, end, axis2);
      cone_position(p1, end, nullptr, nullptr, &half, nullptr, nullptr, 0, 0, 1);
      set_realtime_clip_pos(p1, axis, end, value);
      widget_toggle(6, 3);
      snprintf(line, sizeof line, "tools: quadric cone");
      break;
    }
    default:
      // Kinds without a tool leave here, so no command is recorded and the feedback is not
      // started.
      return;
  }
  record(line);
  transf_feedback_init();
}

// The parent's index range on the sweep axis, and its step there.
void ijk_range(int *lo, int *hi, int *step) {
  *lo = INT_MIN / 2;
  *hi = INT_MAX / 2;
  // Both ends start far outside and rely on this check to pull them to valid layers. The limits
  // are halved so that hi - lo still fits in an int.
  check_valid_ijk_value(Realtime_clip_ext_part, lo, CLIP_SLOT_VALUE);
  check_valid_ijk_value(Realtime_clip_ext_part, hi, CLIP_SLOT_VALUE);
  *step = 1;
  // The step is the smallest offset from the lowest layer that the check accepts with 0. If layers
  // 1, 4, 7 are valid, offsets 1 and 2 are refused and 3 is taken. v is a fresh copy each time
  // because the check may change it. If no offset is accepted the step stays 1.
  for (int k = 1; *lo + k <= *hi; k++) {
    int v = *lo + k;
    if (check_valid_ijk_value(Realtime_clip_ext_part, &v, CLIP_SLOT_VALUE) == 0) {
      *step = k;
      break;
    }
  }
}

// The XYZ slider range of the clip's axis (slots 72/73, 74/75, 76/77).
void xyz_range(float *lo, float *hi) {
  const Part_rec *p = clip_part();
  // An axis outside 0..2 falls back to 0, which keeps the slot index inside the three pairs.
  // Without a part both ends are 0, and location() then answers 0.
  int axis = p ? our_rint(p->attributes[CLIP_SLOT_AXIS]) : 0;
  if (axis < 0 || axis > 2) axis = 0;
  *lo = p ? p->attributes[SLOT_CLIP_XYZ_RANGE + 2 * axis] : 0;
  *hi = p ? p->attributes[SLOT_CLIP_XYZ_RANGE + 1 + 2 * axis] : 0;
}

// The location in -1..1 of v in [lo, hi]; 0 for an empty range.
float location(float v, float lo, float hi) {
  // Also keeps the division below from meeting a zero width.
  if (hi <= lo) return 0;
  // The inverse of the mapping in xyz_realtime_change_value: in [10, 20] the value 15 gives 0 and
  // 20 gives 1.
  return std::clamp(2 * (v - lo) / (hi - lo) - 1, -1.0f, 1.0f);
}

// A slider move drawn: the box drawing on when asked for, every viewport
// through the viewport loop, the one redraw that asks for the clip's surface
// (the single-viewport redraw would leave the hidden clip undrawn).
void slider_redraw() {
  // This flag is what lets clip_realtime_update_part past its test for the slider kinds, so it is
  // up only for the length of this redraw.
  Rt.slider_dragging = 1;
  const int box = Box_mode;
  if (Box_mode_toggle) Box_mode = 1;
  derived_redraw_viewports();
  Box_mode = box;
  Rt.slider_dragging = 0;
}

// The XYZ plane of the current value, corners in global coordinates.
void xyz_plane_global(const Part_rec *p, float c[3][3]) {
  // Works on a copy, because clip_xyz_plane writes the corners into the tool slots and the part's
  // stored attributes must not change during a drag.
  float a[PART_ATTR_SLOTS];
  memcpy(a, p->attributes, sizeof a);
  a[CLIP_SLOT_VALUE] = Rt.xyz_value;
  clip_xyz_plane(a, Rt.clip_frame);
  for (int k = 0; k < 3; k++) {
    memcpy(c[k], &a[SLOT_TOOL_P1 + 3 * k], sizeof c[k]);
    point_to_global(Rt.clip_frame, c[k]);
  }
}

void reactivate(const Part_rec *p) {
  // Undoes realtime_clips_deactivate_part, but only for parts whose visible slot is set, so a
  // hidden part is not switched on by a release.
  if (p && our_rint(p->attributes[SLOT_VISIBLE]) != 0) actobj(p->number);
  const Part_rec *arrow = Rt.arrow_part != -1 ? part_by_number(Rt.arrow_part) : nullptr;
  if (arrow && our_rint(arrow->attributes[SLOT_VISIBLE]) != 0) actobj(arrow->number);
}

// The pick of a line or plane placed the tool: the clip follows and takes it.
void tool_moved(const float a[3], const float b[3], const float c[3]) {
  // The position is stored before the release, since the release ends in clip_interactive_update.
  realtime_clips_deactivate_part();
  set_realtime_clip_pos(a, b, c, 0);
  update_after_realtime_clips();
}

}  // namespace

const Realtime_clip_state_rec &realtime_clip_state() { return Rt; }

// Returns 1 when started, -2 while a realtime isosurface runs, and -1 for no part or an unsuitable
// one. A group stands for its first child. A refusal leaves Rt and Do_realtime_clips as they were,
// so a caller that wants the running clip stopped must do that itself.
int start_realtime_clip(int n, int) {
  if (Do_realtime_iso) return -2;
  Part_rec *p = part_by_number(n);
  if (p && p->group && p->children_count > 0) p = part_by_number(p->children[0]);
  if (!p) return -1;
  const float *a = p->attributes;
  const int kind = our_rint(a[CLIP_SLOT_KIND]);
  const int frame = our_rint(a[SLOT_FRAME]);
  if (p->type == PART_CLIP && kind != CLIP_TOOL_IJK) {
    const int ch = Isockt[p->case_index];
    int unused = 0;
    // Sent before the suitability test below, so also for clips that are then refused. The reply
    // is read only to keep the socket in step; its value is not used.
    if (ccsstr(ch, "sort iso list", 13) == 0 && ccsint(ch, p->number) == 0)
      ccrint(ch, 1, &unused);
  }
  // Only domain 0, the plain intersection, can run. The kinds named here are neither slider kinds
  // nor handled by place_tool and realtime_clip_follow_tool.
  if (p->type != PART_CLIP || our_rint(a[CLIP_SLOT_DOMAIN]) != 0 || kind < 0 ||
      kind > CLIP_TOOL_XYZ_BOX || kind == CLIP_TOOL_REVOLUTION || kind == CLIP_TOOL_1D_PART ||
      kind == CLIP_TOOL_QUADRIC || kind == CLIP_TOOL_XYZ_BOX)
    return -1;
  Rt.clip_frame = frame;
  Rt.tool_kind = Do_realtime_clips = kind;
  // One slot serves both slider kinds: a layer number for IJK, a coordinate for XYZ.
  Rt.ijk_value = our_rint(a[CLIP_SLOT_VALUE]);
  Rt.xyz_value = a[CLIP_SLOT_VALUE];
  Rt.clip_part = Realtime_clip_ext_part = p->number;
  Rt.scalar_var_id = Rt.vector_var_id = Rt.query_var_id = -1;
  Rt.scalar_per_element = Rt.vector_per_element = 0;
  // The order matters: arrows() tests the ids that colouring() sets, and query() tests those of
  // both. The ids were cleared above so that nothing remains from an earlier clip.
  colouring(p);
  arrows(p);
  query(p);
  if (!slider_kind(kind)) place_tool(a);
  return 1;
}

// The rows depend on the kind: line p1, p2, p1; plane three corners; cylinder and cone first
// point, axis, second point; sphere centre and two ends. They are sent to the server as they
// stand, and update_all_realtime_clips_current unpacks them by the same layout, so a change of
// order must be made in all of these places.
void set_realtime_clip_pos(const float a[3], const float b[3], const float c[3], float value) {
  memcpy(Rt.tool_position[0], a, sizeof Rt.tool_position[0]);
  memcpy(Rt.tool_position[1], b, sizeof Rt.tool_position[1]);
  memcpy(Rt.tool_position[2], c, sizeof Rt.tool_position[2]);
  Rt.tool_value = value;
}

void realtime_clip_follow_tool() {
  float p1[3], p2[3], p3[3], axis[3], v = 0, length = 0;
  switch (Do_realtime_clips) {
    case CLIP_TOOL_LINE:
      line_position(p1, p2, &length, 0);
      memcpy(p3, p1, sizeof p3);
      break;
    case CLIP_TOOL_PLANE: {
      float p4[3];
      plane_position(p1, p2, p3, p4, 0);
      break;
    }
    case CLIP_TOOL_CYLINDER:
      cylinder_position(p1, p3, nullptr, axis, &v, nullptr, nullptr, 0, 0, 0);
      memcpy(p2, axis, sizeof p2);
      break;
    case CLIP_TOOL_SPHERE:
      // The ends go to the second and third rows and the centre to the first, matching place_tool.
      sphere_position(p2, p3, p1, &v, nullptr, 0, 0, 0);
      break;
    case CLIP_TOOL_CONE:
      cone_position(p1, p3, nullptr, axis, &v, nullptr, nullptr, 0, 0, 0);
      memcpy(p2, axis, sizeof p2);
      break;
    default:
      return;
  }
  // The stored object is taken off before the new position is kept, so the old surface does not
  // stay beside the moving one.
  realtime_clips_deactivate_part();
  set_realtime_clip_pos(p1, p2, p3, v);
}

void realtime_clips_deactivate_part() {
  if (Do_realtime_clips == -1) return;
  deaobj(Realtime_clip_ext_part);
  if (Rt.arrow_part != -1) deaobj(Rt.arrow_part);
}

void clip_realtime_update_part() {
  // release_running is tested separately because a release restores Do_realtime_clips before it
  // has finished.
  if (Do_realtime_clips == -1 || Rt.release_running) return;
  const int kind = Do_realtime_clips;
  if (slider_kind(kind) && !Rt.slider_dragging && !Ani_is_running)
    return;
  Part_rec *p = clip_part();
  if (!p) return;
  float *a = p->attributes;
  const int ch = Isockt[p->case_index];
  // The element form drawn.
  int n = 3;
  int r[9] = {0};
  if (kind == CLIP_TOOL_IJK) {
    float s[PART_ATTR_SLOTS];
    memcpy(s, a, sizeof s);
    // The ranges are computed from a copy holding the slider's layer; the part keeps its stored
    // value until the drag is released.
    s[CLIP_SLOT_VALUE] = (float)Rt.ijk_value;
    ijk_sweep_ranges(s, r);
    int axis = our_rint(a[CLIP_SLOT_AXIS]);
    if (axis < 0 || axis > 2) axis = 0;
    // A layer is made of quads unless another axis has a single index, which leaves a row of
    // lines. With axis 0 and ranges 5..5 and 1..9 on the other two, n becomes 2.
    n = 4;
    for (int k = 0; k < 3; k++)
      if (k != axis && r[2 * k] == r[2 * k + 1]) n = 2;
  } else if (kind == CLIP_TOOL_LINE) {
    n = 2;
  } else if (kind == CLIP_TOOL_PLANE && our_rint(a[CLIP_SLOT_PLANE_TYPE]) == 1) {
    n = 4;
  }
  int sid = Rt.scalar_var_id, vid = Rt.vector_var_id;
  // A followed query or carried arrows fill an empty variable slot; where a colouring variable is
  // already set, query() and arrows() kept them only if the ids agree, so the colouring is not
  // replaced.
  if (Rt.follow_query != -1 && Rt.query_var_type == 0 && Rt.query_var_id != -1)
    sid = Rt.query_var_id;
  if (Rt.arrow_var_id != -1)
    vid = Rt.arrow_var_id;
  else if (Rt.follow_query != -1 && Rt.query_var_type == 1 && Rt.query_var_id != -1)
    vid = Rt.query_var_id;
  if (kind == CLIP_TOOL_IJK) {
    flipbook_dynamic_surface_value(Part_cross[p->number], (float)Rt.ijk_value);
    // Eleven integers: the first child or -1, the part, six range ends lowered by one, so that
    // 1..10 goes out as 0..9, and three further entries unchanged.
    int w[11] = {p->children_count > 0 ? p->children[0] : -1, p->number};
    for (int k = 0; k < 6; k++) w[2 + k] = r[k] - 1;
    for (int k = 0; k < 3; k++) w[8 + k] = r[6 + k];
    ccsstr(ch, "sweepfast", 9);
    ccsinn(ch, w, 11);
  } else {
    float w[10];
    memcpy(w, Rt.tool_position, 9 * sizeof(float));
    w[9] = Rt.tool_value;
    // The XYZ kind has no tool position in Rt, so the nine coordinates are replaced by the corners
    // of the plane at the current value.
    if (kind == CLIP_TOOL_XYZ) {
      flipbook_dynamic_surface_value(Part_cross[p->number], Rt.xyz_value);
      float c[3][3];
      xyz_plane_global(p, c);
      memcpy(w, c, sizeof c);
    }
    ccsstr(ch, "clipfast", 8);
    ccsint(ch, p->number);
    ccsfln(ch, w, 10);
  }
  // Both requests end with the scalar and the vector id in this order, with -1 for none.
  ccsint(ch, sid);
  ccsint(ch, vid);
  int status = -1, counts[3] = {0, 0, 0}, got_counts = 0;
  if (ccrint(ch, 1, &status) != 0) status = -1;
  Realtime_surface_got got = {0, 0, 0};
  // The counts are read only after a status of 0. They are used as points, elements and the total
  // of element indices.
  if (status == 0 && ccrinn(ch, 1, counts, 3, &got_counts) == 0 && got_counts == 3) {
    const Realtime_surface_want want = {sid != -1, Rt.scalar_per_element, vid != -1,
                                        Rt.vector_per_element};
    realtime_read_surface(ch, counts, want, "Communication problem in clip_realtime_update_part\n",
                          &got);
  }
  // Without geometry the counts drop to zero, so the draw call below gets an empty surface and not
  // counts whose arrays never arrived.
  if (!got.geometry) counts[0] = counts[1] = 0;
  // The form the server sent when it differs from the one expected.
  if (counts[1] > 0 && counts[2] != n * counts[1]) {
    // With 10 elements and 40 indices m is 4, and quads are drawn even if triangles were expected.
    // With 35 indices the division leaves a remainder and nothing is drawn.
    const int m = counts[2] / counts[1];
    if (counts[2] % counts[1] == 0 && m >= 2 && m <= 4)
      n = m;
    else
      counts[0] = counts[1] = 0;
  }
  if (counts[1] > 0 && (kind == CLIP_TOOL_PLANE || slider_kind(kind)) &&
      viewport_is_2d(Viewport_current))
    check_part_against_2d_viewports(p->number, counts[0], Realtime_temp_coord, 1, 0,
                                    Viewport_current);
  // Values count only when a variable was requested and also arrived; the arrows likewise need the
  // vectors from this reply.
  const bool values = (sid != -1 && got.scalars) || (vid != -1 && got.vectors);
  const int carried = Rt.arrow_part != -1 && got.vectors ? Rt.arrow_part : -1;
  realtime_draw(p->number, counts[0], counts[1], n, Rt.follow_query, carried, values);
}

int update_after_realtime_clips() {
  Rt.release_running = 1;
  const int kind = Do_realtime_clips;
  Do_realtime_clips = -1;
  const Part_rec *p = clip_part();
  if (!p) {
    Rt.release_running = 0;
    // The kind is put back first, because end_realtime_clips does its closing work only if it
    // finds a clip running.
    Do_realtime_clips = kind;
    return end_realtime_clips();
  }
  reactivate(p);
  if (kind == -1) derived_redraw();
  // clip_interactive_update runs with the kind restored; release_running, still 1, keeps redraws
  // from sending requests until it returns.
  Do_realtime_clips = kind;
  const int r = kind == -1 ? 1 : clip_interactive_update(p->number, Rt.clip_frame);
  Rt.release_running = 0;
  return r;
}

int end_realtime_clips() {
  const bool running = Do_realtime_clips != -1;
  Do_realtime_clips = -1;
  // Fetched before the number is cleared, since clip_part() looks it up by that number. The result
  // is 1 if the part still exists and -1 if not, whether or not a clip was running.
  const Part_rec *p = clip_part();
  Realtime_clip_ext_part = -1;
  if (!running) return p ? 1 : -1;
  reactivate(p);
  clip_interactive_ended();
  derived_redraw();
  return p ? 1 : -1;
}

void check_modify_realtime_clip_part(int n) {
  if (Do_realtime_clips == -1) return;
  const Part_rec *p = part_by_number(n);
  if (p && p->group && p->children_count > 0) n = p->children[0];
  if (n != Realtime_clip_ext_part) return;
  // Starting again reloads kind, frame, value and variables from the changed part. A part that no
  // longer qualifies gives -1 and stops the clip.
  if (start_realtime_clip(n, 0) == -1) Do_realtime_clips = -1;
}

void update_realtime_clip_query_delete(int q) {
  // The followed query went, or moved up one place: it is looked up again.
  if (Do_realtime_clips == -1 || Rt.follow_query == -1 || q > Rt.follow_query) return;
  const Part_rec *p = clip_part();
  // Only a deletion at or before the followed index matters: with query 4 followed, deleting 2
  // leads to a new lookup and deleting 6 does not.
  if (p) query(p);
}

void update_all_realtime_clips_current() {
  Part_rec *p = Do_realtime_clips != -1 ? clip_part() : nullptr;
  if (!p) return;
  float *a = p->attributes;
  float keep[PART_ATTR_SLOTS];
  // The live position is written into the part's own attributes just for the coordinate update,
  // then the saved copy is put back. A return added in between would leave the dragged position in
  // the part.
  memcpy(keep, a, sizeof keep);
  const int kind = Do_realtime_clips, F = Rt.clip_frame;
  if (kind == CLIP_TOOL_IJK) {
    a[CLIP_SLOT_VALUE] = (float)Rt.ijk_value;
    update_ijk_coords(Part_cross[p->number], 1);
  } else {
    float t[3][3];
    memcpy(t, Rt.tool_position, sizeof t);
    float d[3] = {1, 0, 0};
    // The reverse of to_global: Rt holds global coordinates, while the part's slots are in the
    // clip's frame.
    auto local = [&](float *pt, float *dir) {
      if (F != 0) global_to_local_coord(F, pt, dir);
    };
    if (kind == CLIP_TOOL_XYZ) {
      a[CLIP_SLOT_VALUE] = Rt.xyz_value;
      clip_xyz_plane(a, F);  // corners already in the clip's frame
    } else if (kind == CLIP_TOOL_LINE || kind == CLIP_TOOL_PLANE) {
      for (int k = 0; k < (kind == CLIP_TOOL_LINE ? 2 : 3); k++) {
        float e[3] = {1, 0, 0};
        local(t[k], e);
        memcpy(&a[SLOT_TOOL_P1 + 3 * k], t[k], sizeof t[k]);
      }
    } else if (kind == CLIP_TOOL_SPHERE) {
      for (int k = 0; k < 3; k++) {
        float e[3] = {1, 0, 0};
        local(t[k], e);
      }
      // The same slots that place_tool reads: centre in P1, the two ends in P3 and P4.
      memcpy(&a[SLOT_TOOL_P1], t[0], sizeof t[0]);
      memcpy(&a[SLOT_TOOL_P3], t[1], sizeof t[1]);
      memcpy(&a[CLIP_SLOT_P4], t[2], sizeof t[2]);
      a[SLOT_TOOL_RADIUS] = Rt.tool_value;
    } else {
      float axis[3], axis2[3];
      // As in place_tool, each point is converted with its own copy of the axis, and the first
      // copy is stored.
      memcpy(axis, t[1], sizeof axis);
      memcpy(axis2, t[1], sizeof axis2);
      local(t[0], axis);
      local(t[2], axis2);
      memcpy(&a[SLOT_TOOL_P1], t[0], sizeof t[0]);
      memcpy(&a[SLOT_TOOL_P2], axis, sizeof axis);
      memcpy(&a[SLOT_TOOL_P3], t[2], sizeof t[2]);
      a[SLOT_TOOL_RADIUS] = Rt.tool_value;
    }
    (void)d;
    update_clip_coords(Part_cross[p->number], 1);
  }
  memcpy(a, keep, sizeof keep);
}

void ijk_realtime_change_value(float position) {
  if (Do_realtime_clips != CLIP_TOOL_IJK) return;
  int lo, hi, step;
  ijk_range(&lo, &hi, &step);
  const float x = std::clamp(position, -1.0f, 1.0f);
  // Maps -1..1 onto the layers and drops the fraction: with layers 1..21, position 0 gives 11 and
  // 0.33 gives 14. The check that follows may then move v to a valid layer.
  int v = lo + (int)((x + 1) / 2 * (float)(hi - lo));
  check_valid_ijk_value(Realtime_clip_ext_part, &v, CLIP_SLOT_VALUE);
  Rt.ijk_value = v;
  slider_redraw();
}

void xyz_realtime_change_value(float position) {
  if (Do_realtime_clips != CLIP_TOOL_XYZ) return;
  float lo, hi;
  xyz_range(&lo, &hi);
  // In a range of 10..20, position 0.5 gives 1.5 / 2 * 10 + 10 = 17.5.
  Rt.xyz_value = (std::clamp(position, -1.0f, 1.0f) + 1) / 2 * (hi - lo) + lo;
  slider_redraw();
}

int get_ijk_realtime_value() { return Rt.ijk_value; }
float get_xyz_realtime_value() { return Rt.xyz_value; }

float ijk_realtime_slider_location() {
  if (Do_realtime_clips != CLIP_TOOL_IJK) return 0;
  int lo, hi, step;
  ijk_range(&lo, &hi, &step);
  // The layer was cut to a whole valid one, so this can differ slightly from the position last
  // passed in.
  return location((float)Rt.ijk_value, (float)lo, (float)hi);
}

float xyz_realtime_slider_location() {
  if (Do_realtime_clips != CLIP_TOOL_XYZ) return 0;
  float lo, hi;
  xyz_range(&lo, &hi);
  return location(Rt.xyz_value, lo, hi);
}

void click_up_down_ijk_slider(int direction) {
  if (Do_realtime_clips != CLIP_TOOL_IJK) return;
  int lo, hi, step;
  ijk_range(&lo, &hi, &step);
  // std::clamp needs its upper bound not below the lower one, hence the max. With lo 1, step 2 and
  // layer 3, direction -1 gives 1, and a second click stays there.
  Rt.ijk_value = std::clamp(Rt.ijk_value + direction * step, lo, std::max(lo, hi));
  derived_redraw_viewports();
}

void click_up_down_xyz_slider(int direction) {
  if (Do_realtime_clips != CLIP_TOOL_XYZ) return;
  float lo, hi;
  xyz_range(&lo, &hi);
  const Part_rec *p = clip_part();
  // Without a part the step and both range ends are 0, so the value becomes 0.
  const float step = p ? p->attributes[SLOT_CLIP_XYZ_STEP] : 0;
  Rt.xyz_value = std::clamp(Rt.xyz_value + (float)direction * step, lo, std::max(lo, hi));
  derived_redraw_viewports();
}

int clip_realtime_from_keyframe(int n, const float a[3], const float b[3], const float c[3],
                                float value) {
  // Returns 0 when the keyframe is not for the running clip and 1 when it was taken. Slider kinds
  // carry their value in a[0] and ignore the rest. No redraw is made here; the stored object is
  // only deactivated.
  if (Do_realtime_clips == -1 || n != Realtime_clip_ext_part) return 0;
  if (Do_realtime_clips == CLIP_TOOL_IJK)
    Rt.ijk_value = our_rint(a[0]);
  else if (Do_realtime_clips == CLIP_TOOL_XYZ)
    Rt.xyz_value = a[0];
  else
    set_realtime_clip_pos(a, b, c, value);
  realtime_clips_deactivate_part();
  return 1;
}

// Still answers after the clip has ended: end_realtime_clips clears Realtime_clip_ext_part but not
// this field, which goes back to -1 only through realtime_clip_reset.
int realtime_clip_last_part() { return Rt.clip_part; }

// Resets only the record; Do_realtime_clips and Realtime_clip_ext_part keep their values.
void realtime_clip_reset() { Rt = Rt_initial; }

int realtime_clip_part_num(int event) {
  if (Do_realtime_clips == -1) return -1;
  // The event has to match the kind that is running: 12 gives the part during a cylinder clip but
  // -1 during a cone clip. Line, sphere and slider clips give -1 for every event.
  if (((event == 9 || event == 10) && Do_realtime_clips == CLIP_TOOL_PLANE) ||
      (event == 12 && Do_realtime_clips == CLIP_TOOL_CYLINDER) ||
      (event == 14 && Do_realtime_clips == CLIP_TOOL_CONE))
    return Realtime_clip_ext_part;
  return -1;
}

void clip_realtime_install() {
  // Connects the clip to the shared tool, release, end and update tables, through which other code
  // reaches these functions. The two lambdas drop the int results of the functions they wrap.
  Realtime_clip_tool_moved = tool_moved;
  Realtime_follow.clip_follow = realtime_clip_follow_tool;
  Realtime_follow.clip_release = [] { update_after_realtime_clips(); };
  Realtime_end.clips = [] { end_realtime_clips(); };
  Realtime_current.clips = update_all_realtime_clips_current;
}
