// Developed-surface quick-interaction panel logic (see devsrf_panel.h).
// Owns Devsrf_slider_moved; shares Devsrf_initscl_flag (a seam prepared
// for the current slider gesture) with the detail editor's section.  The
// pending seam lives in Part_mod_attr slots 69..71, which the panel loads
// from the part it shows and the drag keeps turning.
#include "derived/devsrf_panel.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/screen.h"
#include "derived/clip.h"
#include "derived/devsrf_cmds.h"
#include "derived/devsurf.h"
#include "derived/intr_part_apply.h"
#include "derived/quick_panels.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "parts/attribute.h"
#include "parts/part_apply.h"
#include "parts/part_deteditor.h"

int Devsrf_slider_moved = 0;

namespace {

// What the seam actions work on: the one part selected in the main list,
// its type, and the parent the seam is shown on (the first parent of a
// developed surface, else the part itself).
struct Subject {
  int selected = -1, type = -1, parent = -1;
};

// 1 with *s filled; -1 after the message; 0 silently (a developed surface
// without a parent).
int resolve(Subject *s) {
  int *numbers = nullptr;
  const int count = intrgenpart_main_selection(&numbers);
  const int n = count > 0 ? numbers[0] : -1;
  free(numbers);
  if (count < 1) {
    disperr("Please select one part from the Main part list to get\n defaults from it or it's "
            "parent as needed.");
    return -1;
  }
  if (count > 1) {
    disperr("Please select only one part from the \nMain part list to get defaults from it or "
            "it's parent as needed.");
    return -1;
  }
  const Part_rec *p = part_by_number(n);
  if (!p) return 0;
  if (p->group) {
    disperr("Grouped parts can not be used for this operation.");
    return -1;
  }
  s->selected = n;
  s->type = p->type;
  if (p->type != PART_DEVELOPED) {
    s->parent = n;
    return 1;
  }
  if (p->children_count < 1 || !p->children) return 0;
  s->parent = p->children[0];
  return 1;
}

// A clip whose tool (cylinder, sphere, cone, revolution) a seam runs round.
bool quadric_clip(int n) {
  const Part_rec *p = part_by_number(n);
  if (!p || p->type != PART_CLIP || !p->attributes) return false;
  const int kind = our_rint(p->attributes[CLIP_SLOT_KIND]);
  return kind >= CLIP_TOOL_CYLINDER && kind <= CLIP_TOOL_REVOLUTION;
}

void copy3(float *to, const float *from) { memcpy(to, from, 3 * sizeof(float)); }

// Origin, axis and seam a seam action starts from: a quadric clip's (or a
// developed surface's quadric clip parent's) origin and axis with the
// pending seam; a developed surface's own settings; else the type's
// defaults.  A developed surface on any other parent keeps its own origin
// and axis, so that turning its seam does not move it.
void start_vectors(const Subject &s, float o[3], float x[3], float seam[3]) {
  float unused[3];
  if (quadric_clip(s.parent) && (s.type == PART_CLIP || s.type == PART_DEVELOPED)) {
    default_dev_surf(s.parent, o, x, unused);
    copy3(seam, &Part_mod_attr[DEV_SLOT_SEAM]);
    return;
  }
  const Part_rec *p = s.type == PART_DEVELOPED ? part_by_number(s.selected) : nullptr;
  float d[PART_ATTR_SLOTS];
  const float *a = p ? p->attributes : d;
  if (!p) part_attributes(-1, PART_DEVELOPED, d, nullptr, nullptr, nullptr, 0);
  copy3(o, &a[DEV_SLOT_ORIGIN]);
  copy3(x, &a[DEV_SLOT_AXIS]);
  copy3(seam, &a[DEV_SLOT_SEAM]);
  // The pending seam of a clip turns on from where the last gesture left it.
  if (s.type == PART_CLIP) copy3(seam, &Part_mod_attr[DEV_SLOT_SEAM]);
}

// Prepares and shows the seam; false when no seam across the axis could be
// made (the error line is printed, nothing may be applied).
bool prepare(float o[3], float x[3], float seam[3], int parent) {
  initialize_show_seam_line(o, x, seam, parent);
  const float len = std::sqrt(seam[0] * seam[0] + seam[1] * seam[1] + seam[2] * seam[2]);
  const float xl = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
  if (len < 0.5f || xl <= 0.0f) return false;
  return std::fabs((seam[0] * x[0] + seam[1] * x[1] + seam[2] * x[2]) / (len * xl)) < 1e-3f;
}

// Origin, axis and seam into the pending slots 63..71, flagged, applied.
int apply_vectors(const float o[3], const float x[3], const float seam[3]) {
  float v[9];
  copy3(v, o);
  copy3(v + 3, x);
  copy3(v + 6, seam);
  return quick_values_apply(PART_DEVELOPED, DEV_SLOT_ORIGIN, 9, v);
}

// The subject of a seam action and the vectors it starts from; as resolve.
int begin(Subject *s, float o[3], float x[3], float seam[3]) {
  const int got = resolve(s);
  if (got == 1) start_vectors(*s, o, x, seam);
  return got;
}

}  // namespace

int intrdevsrf_create(const Quick_slot *extra, int nextra) {
  int *numbers = nullptr;
  const int count = intrgenpart_main_selection(&numbers);
  if (count != 1) {
    free(numbers);
    disperr(count < 1 ? "Please select a part to create from.  This part will be the parent part."
                      : "Please select only one part to create from.");
    return -1;
  }
  // The defaults' origin, axis and seam go with the creation as set values.
  float d[PART_ATTR_SLOTS];
  part_attributes(-1, PART_DEVELOPED, d, nullptr, nullptr, nullptr, 0);
  std::vector<Quick_slot> set;
  for (int k = 0; k < 9; k++) set.push_back({DEV_SLOT_ORIGIN + k, d[DEV_SLOT_ORIGIN + k]});
  for (int e = 0; extra && e < nextra; e++) set.push_back(extra[e]);
  quick_create_parts(PART_DEVELOPED, 1, numbers, set.data(), (int)set.size());
  free(numbers);
  return 1;
}

int intrdevsrf_get_defaults() {
  Subject s;
  const int got = resolve(&s);
  if (got != 1) return got;
  float o[3], x[3], seam[3];
  default_dev_surf(s.parent, o, x, seam);
  return apply_vectors(o, x, seam);
}

int intrdevsrf_slider_movmnt(float angle) {
  Subject s;
  float o[3], x[3], seam[3];
  const int got = begin(&s, o, x, seam);
  if (got != 1) return got;
  if (!Devsrf_initscl_flag) {
    if (!prepare(o, x, seam, s.parent)) return -1;
    Devsrf_initscl_flag = 1;
  }
  show_the_seam_line(o, x, seam, s.parent, angle);
  if (s.type == PART_DEVELOPED || s.type == PART_CLIP) copy3(&Part_mod_attr[DEV_SLOT_SEAM], seam);
  Devsrf_slider_moved = 1;
  return 1;
}

int intrdevsrf_slider_chng(float angle) {
  // A click without a drag turns the seam there first.
  if (!Devsrf_slider_moved && intrdevsrf_slider_movmnt(angle) != 1) {
    Devsrf_initscl_flag = 0;
    return -1;
  }
  Devsrf_slider_moved = 0;
  Subject s;
  float o[3], x[3], seam[3];
  const int got = begin(&s, o, x, seam);
  Devsrf_initscl_flag = 0;
  if (got != 1) return got;
  // The seam the gesture prepared (Seam_current_vector), turned by angle.
  show_the_seam_line(o, x, seam, s.parent, angle);
  return apply_vectors(o, x, seam);
}

int intrdevsrf_seamincvalue_chng(int mode) {
  Subject s;
  float o[3], x[3], seam[3];
  const int got = begin(&s, o, x, seam);
  if (got != 1) return got;
  if (mode == 2) {
    const bool on_parent =
        s.type == PART_DEVELOPED || (s.type == PART_CLIP && quadric_clip(s.selected));
    initialize_show_seam_line(o, x, seam, on_parent ? s.parent : -1);
    return 1;
  }
  if (!prepare(o, x, seam, s.parent)) return -1;
  show_the_seam_line(o, x, seam, s.parent, mode == 1 ? 1.0f : -1.0f);
  return apply_vectors(o, x, seam);
}
