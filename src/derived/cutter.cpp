// Cutting parts with the current plane or quadric tool (see cutter.h).
//
// Wire, on each case's channel, one request per side kept, no reply:
//   "clip" (4)  int code (0 mesh plane, 3 cylinder, 4 cone, 5 sphere, 6
//       revolution tool), int 0, int N (the revolution tool's points, else
//       2), int 2; float array 3 x3 (global coordinates); extras: float
//       radius or half-angle (cylinder, cone, sphere), or float array 10
//       distances, float array 10 radii, int 1 (revolution tool); int domain
//       (3 inside, 4 outside); int k; int array k parts; int k; int array k
//       new part numbers
#include "derived/cutter.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/ccp.h"
#include "client/cases.h"
#include "client/conect.h"
#include "derived/clip.h"
#include "derived/derived_road.h"
#include "model/part_attr.h"
#include "model/tools.h"
#include "render/disobj.h"

namespace {

// The current tool as the "clip" request carries it.
struct Cut_tool {
  int code = 0, points = 2;
  float p[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
  bool sized = false;
  float size = 0;
  bool revolution = false;
  float dist[REVTOOL_POINTS] = {0}, radii[REVTOOL_POINTS] = {0};
};

void unit_axis(const float a[3], const float b[3], float out[3]) {
  float m = 0;
  for (int k = 0; k < 3; k++) out[k] = b[k] - a[k], m += out[k] * out[k];
  m = std::sqrt(m);
  if (m > 0)
    for (int k = 0; k < 3; k++) out[k] /= m;
}

Cut_tool current_tool() {
  Cut_tool t;
  float corner4[3];
  plane_position(t.p[0], t.p[1], t.p[2], corner4, 0);
  float end1[3], end2[3], centre[3], axis[3], size = 0, value = 0;
  switch (Curve_clip_tool) {
    case 1:  // cylinder
    case 3:  // cone: its apex is its first end
      if (Curve_clip_tool == 1)
        cylinder_position(end1, end2, centre, axis, &size, &value, nullptr, 0, 0, 0);
      else
        cone_position(end1, end2, centre, axis, &size, &value, nullptr, 0, 0, 0);
      t.code = Curve_clip_tool == 1 ? 3 : 4;
      memcpy(t.p[0], end1, sizeof end1);
      unit_axis(end1, end2, t.p[1]);
      memcpy(t.p[2], centre, sizeof centre);
      t.sized = true, t.size = size;
      break;
    case 2:  // sphere
      sphere_position(end1, end2, centre, &size, nullptr, 0, 0, 0);
      t.code = 5;
      memcpy(t.p[0], centre, sizeof centre);
      memcpy(t.p[1], end1, sizeof end1);
      memcpy(t.p[2], end2, sizeof end2);
      t.sized = true, t.size = size;
      break;
    case 4: {  // revolution tool
      int count = 0;
      revtool_position(end1, end2, centre, axis, &count, t.radii, t.dist, nullptr, 0, 0, 0);
      t.code = 6, t.points = count, t.revolution = true;
      memcpy(t.p[0], end1, sizeof end1);
      unit_axis(end1, end2, t.p[1]);
      memcpy(t.p[2], end1, sizeof end1);
      break;
    }
    default:  // the plane tool, as an infinite mesh plane
      break;
  }
  return t;
}

int send_cut(int ch, const Cut_tool &t, int domain, const std::vector<int> &sources,
             const int *numbers) {
  const int k = (int)sources.size();
  int r = ccsstr(ch, "clip", 4);
  r |= ccsint(ch, t.code) | ccsint(ch, 0) | ccsint(ch, t.points) | ccsint(ch, 2);
  for (const auto &p : t.p) r |= ccsfln(ch, p, 3);
  if (t.sized) r |= ccsflt(ch, t.size);
  if (t.revolution) {
    r |= ccsfln(ch, t.dist, REVTOOL_POINTS);
    r |= ccsfln(ch, t.radii, REVTOOL_POINTS);
    r |= ccsint(ch, 1);
  }
  r |= ccsint(ch, domain);
  r |= ccsint(ch, k) | ccsinn(ch, sources.data(), k);
  r |= ccsint(ch, k) | ccsinn(ch, numbers, k);
  return r ? -1 : 0;
}

// "<source name> +" or " -": the name without its outer blanks.
void piece_name(const char *source, bool inside, char out[PART_NAME_TEXT]) {
  char cut[77];
  snprintf(cut, sizeof cut, "%.76s", source);
  char *s = cut;
  while (*s && isspace((unsigned char)*s)) s++;
  size_t len = strlen(s);
  while (len > 0 && isspace((unsigned char)s[len - 1])) s[--len] = '\0';
  snprintf(out, PART_NAME_TEXT, "%s %s", s, inside ? "+" : "-");
}

}  // namespace

void cutter(int count, const int *numbers, int keep_one_side) {
  std::vector<int> all = derived_expand(count, numbers);
  Derived_case_switch keep(Case_num);
  const Cut_tool tool = current_tool();
  for (int c = 0; c < MAX_CASES; c++) {
    if (!Case_info[c].active) continue;
    std::vector<int> mine;
    for (int n : all)
      if (part_by_number(n)->case_index == c) mine.push_back(n);
    if (mine.empty()) continue;
    Case_num = c;
    const int k = (int)mine.size();
    const int wanted = keep_one_side ? k : 2 * k;
    std::vector<int> fresh = derived_new_numbers(wanted);
    if ((int)fresh.size() < wanted) {
      printf("Can't get enough available part numbers... sorry!\n");
      fflush(stdout);
      continue;
    }
    const int ch = Isockt[c];
    if (keep_one_side) {
      send_cut(ch, tool, CLIP_WIRE_INSIDE, mine, fresh.data());
    } else {
      send_cut(ch, tool, CLIP_WIRE_OUTSIDE, mine, fresh.data());
      send_cut(ch, tool, CLIP_WIRE_INSIDE, mine, fresh.data() + k);
    }
    std::vector<int> loaded;
    for (int j = 0; j < wanted; j++) {
      const Part_rec *src = part_by_number(mine[j % k]);
      const bool inside = keep_one_side || j >= k;
      char name[PART_NAME_TEXT];
      piece_name(src->name, inside, name);
      Part_rec *p = derived_make_record(fresh[j], name, PART_CUT, c, {src->number},
                                        src->attributes, our_rint(src->attributes[SLOT_FRAME]));
      if (!p) continue;
      p->attributes[SLOT_VISIBLE] = 1;
      if (our_rint(p->attributes[SLOT_ELT_REP]) != ELT_REP_NOT_LOADED) loaded.push_back(fresh[j]);
    }
    derived_load_and_build(loaded);
    for (int n : loaded) {
      Part_rec *p = part_by_number(n);
      // A shaded piece that is not shown gets its solid object when next needed.
      if (p && Solidt && !p->solid_built) p->solid_rebuild_pending = 1;
    }
  }
  Case_num = keep.saved;
  derived_redraw();
}
