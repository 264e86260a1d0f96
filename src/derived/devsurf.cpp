// Developed surface parts (see devsurf.h).  The parts are ordinary records
// of part type 10 with one parent; their settings stay in their attribute
// slots.  This module owns Seam_current_vector; Seam_Display (clip) says
// which seam curve the redraw shows, and is non-zero only during the
// redraw of show_the_seam_line.
//
// Wire, on the channel of the parent's case:
//   "devsurf" (7)  float array 3 origin (63..65); float array 3 axis
//                  (66..68); float array 3 seam (69..71); int projection (72);
//                  int 1-D part (73); float scale u (74); float scale v (75);
//                  int part number; int parent
//                  -> int status (-1: not made)
#include "derived/devsurf.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/ccp.h"
#include "base/vector3.h"
#include "client/cases.h"
#include "client/command_dlog.h"
#include "client/conect.h"
#include "derived/clip.h"
#include "derived/derived_road.h"
#include "interact/tool_feedback.h"
#include "model/part_attr.h"
#include "model/viewports.h"
#include "parts/attribute.h"
#include "render/display.h"
#include "view/planar.h"
#include "view/viewport_part_vis.h"
#include "view/viewports.h"

float Seam_current_vector[3] = {1, 0, 0};
void (*Devsurf_seam_redraw)() = viewports_display_all;

namespace {

int our_round(float v) { return our_rint(v); }

// The clip record of parent when it is a clip whose tool kind lies in
// first..last, else null.
const Part_rec *quadric_clip(int parent, int first, int last) {
  const Part_rec *p = part_by_number(parent);
  if (!p || p->type != PART_CLIP || !p->attributes) return nullptr;
  const int kind = our_round(p->attributes[CLIP_SLOT_KIND]);
  return kind >= first && kind <= last ? p : nullptr;
}

bool is_zero(const float v[3]) {
  return std::fabs(v[0]) < Machine_Eps && std::fabs(v[1]) < Machine_Eps &&
         std::fabs(v[2]) < Machine_Eps;
}

void set3(float v[3], float x, float y, float z) {
  v[0] = x;
  v[1] = y;
  v[2] = z;
}

// The request for part number of parent; its status (-1 also when the
// link failed).
int send_devsurf(int ch, const float *a, int number, int parent) {
  int r = ccsstr(ch, "devsurf", 7);
  r |= ccsfln(ch, &a[DEV_SLOT_ORIGIN], 3);
  r |= ccsfln(ch, &a[DEV_SLOT_AXIS], 3);
  r |= ccsfln(ch, &a[DEV_SLOT_SEAM], 3);
  r |= ccsint(ch, our_round(a[DEV_SLOT_PROJECTION]));
  r |= ccsint(ch, our_round(a[DEV_SLOT_1D_PART]));
  r |= ccsflt(ch, a[DEV_SLOT_SCALE_U]);
  r |= ccsflt(ch, a[DEV_SLOT_SCALE_V]);
  r |= ccsint(ch, number);
  r |= ccsint(ch, parent);
  int status = -1;
  if (r != 0 || ccrint(ch, 1, &status) != 0) return -1;
  return status;
}

// Shows the part in a viewport of its own: a new viewport, and none of the
// 3-D viewports that were there before.
void own_viewport(int number) {
  bool before[MAX_VIEWPORTS];
  for (int v = 0; v < MAX_VIEWPORTS; v++) before[v] = Viewports[v].in_use != 0;
  if (new_part_in_new_viewport(&number, 1, 0, 0) != 1) return;
  Part_rec *p = part_by_number(number);
  const int mask = remove_part_from_all_3d_viewports(number);
  // The new viewport keeps the part even when it came out 3-D.
  int now = our_round(p->attributes[SLOT_VIEWPORT_VIS]);
  for (int v = 0; v < MAX_VIEWPORTS; v++)
    if (!before[v] && Viewports[v].in_use) now |= mask & (1 << v);
  p->attributes[SLOT_VIEWPORT_VIS] = (float)now;
}

}  // namespace

int developed_surface(int parent, const float *attr, int index, const char *desc) {
  const Part_rec *pp = part_by_number(parent);
  if (!pp) {
    printf("wrong case number in developed surface!\n");
    fflush(stdout);
    return -1;
  }
  const int sent = derived_server_part(parent), c = pp->case_index;
  const float frame = pp->attributes[SLOT_FRAME];
  Derived_case_switch keep(c);
  std::vector<int> number = derived_new_numbers(1);
  if (number.empty()) {
    // No part was made: the caller reports the failure.
    printf("developed_surface(): Can't get a new part number... sorry!\n");
    fflush(stdout);
    return -1;
  }
  const int ch = Isockt[c];
  if (send_devsurf(ch, attr, number[0], sent) == -1) {
    printf("developed_surface(): Developed surface update error.\n");
    fflush(stdout);
    return -1;
  }
  char server_name[PART_NAME_TEXT];
  const int status = derived_part_info_one(ch, number[0], server_name, 79);
  const char *given =
      desc ? desc : status == -1 ? "Developed surface - empty" : "Developed surface";
  float a[PART_ATTR_SLOTS];
  memcpy(a, attr, sizeof a);
  if (!derived_make_record(number[0], given, PART_DEVELOPED, c, {sent}, a, 0)) return -1;
  part_by_number(number[0])->attributes[SLOT_FRAME] = frame;
  if (status != -1) {
    derived_ranges(number);
    derived_load_and_build(number);
    // A context brings back its viewports and the part's place in them
    // itself: the part made while it plays takes no new viewport.
    if (index == 0 && !Context_restore) own_viewport(number[0]);
    derived_redraw();
  }
  Case_num = keep.saved;
  derived_remember(number);
  return 1;
}

int modify_developed_surface(int i) {
  if (i < 0 || i >= Num_p_loaded || !parts[i]) return -1;
  const Part_rec *p = parts[i];
  if (our_round(p->attributes[SLOT_ACTIVE]) == 0) return 1;
  Derived_case_switch keep(p->case_index);
  derived_dependency_begin(p->number);
  // The status is not looked at: the dependency pass reloads what came.
  send_devsurf(Isockt[p->case_index], p->attributes, p->number,
               p->children_count > 0 ? p->children[0] : 0);
  derived_dependency_end();
  return 1;
}

void default_dev_surf(int parent, float origin[3], float axis[3], float seam[3]) {
  float d[PART_ATTR_SLOTS];
  part_attributes(-1, PART_DEVELOPED, d, nullptr, nullptr, nullptr, 0);
  copy3(origin, &d[DEV_SLOT_ORIGIN]);
  copy3(axis, &d[DEV_SLOT_AXIS]);
  copy3(seam, &d[DEV_SLOT_SEAM]);
  const Part_rec *clip = quadric_clip(parent, CLIP_TOOL_CYLINDER, CLIP_TOOL_REVOLUTION);
  if (!clip) return;
  copy3(origin, &clip->attributes[SLOT_TOOL_P1]);
  copy3(axis, &clip->attributes[SLOT_TOOL_P2]);
  normlz(axis);
  // 0 - c keeps the zeros of the seam positive.
  set3(seam, axis[1], 0.0f - axis[0], 0);
  if (seam[0] == 0 && seam[1] == 0) set3(seam, axis[2], 0, 0.0f - axis[0]);
  if (seam[0] == 0 && seam[1] == 0 && seam[2] == 0) set3(seam, 0, axis[2], 0.0f - axis[1]);
  normlz(seam);
}

void initialize_show_seam_line(float origin[3], float axis[3], float seam[3], int parent) {
  if (const Part_rec *clip = quadric_clip(parent, CLIP_TOOL_CYLINDER, CLIP_TOOL_1D_PART))
    copy3(axis, &clip->attributes[SLOT_TOOL_P2]);
  float x[3], s[3];
  copy3(x, axis);
  copy3(s, seam);
  normlz(x);
  normlz(s);
  if (is_zero(s)) {
    set3(s, x[1], 0.0f - x[0], 0);
    if (std::fabs(s[0]) < Machine_Eps && std::fabs(s[1]) < Machine_Eps)
      set3(s, x[2], 0, 0.0f - x[0]);
    if (is_zero(s)) set3(s, 0, x[2], 0.0f - x[1]);
    normlz(s);
  } else if (std::fabs(dot3(s, x)) > Machine_Eps) {
    // Only the part of the seam across the axis is kept.
    float t[3];
    cross_p(s, x, t);
    normlz(t);
    cross_p(x, t, s);
    normlz(s);
  }
  if (is_zero(s)) {
    printf("\nERROR: Zero Seam Vector !!!\n\n");
    fflush(stdout);
    return;
  }
  for (float &v : s) v += 0.0f;  // no negative zeros
  copy3(axis, x);
  copy3(seam, s);
  copy3(Seam_current_vector, s);
  show_the_seam_line(origin, axis, seam, parent, 0);
}

void show_the_seam_line(float origin[3], float axis[3], float seam[3], int parent, float angle) {
  int kind = CLIP_TOOL_1D_PART, frame = 0, points = 0;
  float radius = 0, distances[10] = {0}, radii[10] = {0};
  Seam_Display = 5;
  const Part_rec *p = parent == -1 ? nullptr : part_by_number(parent);
  if (p) {
    copy3(seam, Seam_current_vector);
    frame = (int)p->attributes[SLOT_FRAME];
    if (p->type == PART_CLIP) {
      const float *a = p->attributes;
      kind = our_round(a[CLIP_SLOT_KIND]);
      Seam_Display = kind >= CLIP_TOOL_CYLINDER && kind <= CLIP_TOOL_1D_PART ? kind - 1 : 0;
      if (kind == CLIP_TOOL_SPHERE)
        for (int k = 0; k < 3; k++) origin[k] = (a[SLOT_TOOL_P3 + k] + a[CLIP_SLOT_P4 + k]) / 2;
      else
        copy3(origin, &a[SLOT_TOOL_P1]);
      copy3(axis, &a[SLOT_TOOL_P2]);
      radius = a[SLOT_TOOL_RADIUS];
      memcpy(distances, &a[CLIP_SLOT_REV_DIST], sizeof distances);
      memcpy(radii, &a[CLIP_SLOT_REV_RADII], sizeof radii);
      points = (int)a[CLIP_SLOT_REV_POINTS];
    }
  }
  rotate_pnt_about_line(origin, axis, seam, angle);
  setfdbk_curve_tool(frame, origin, axis, radius, radii, distances, points, seam, 1, kind);
  if (Devsurf_seam_redraw) Devsurf_seam_redraw();
  Seam_Display = 0;
}
