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
#include "interact/tool_feedback.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/tools.h"
#include "render/disobj.h"
#include "state/partbuild_text.h"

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

// The tools as a cut found them, kept as the build text of each piece (so
// that a full backup keeps it too): "cut", the split and inside flags, the
// quadric tool kind (Curve_clip_tool), the plane tool's three corners, the
// quadric tool's two end points (global), its radius or angle, and the
// revolution tool's point count, distances and radii.
struct Cut_made {
  int split = 0, inside = 1, quadric = 0;
  float plane[9] = {0}, ends[6] = {0}, size = 0;
  int count = 0;
  float dist[REVTOOL_POINTS] = {0}, radii[REVTOOL_POINTS] = {0};
};

const char Cut_word[] = "cut";

Cut_made tools_now(bool split) {
  Cut_made m;
  m.split = split;
  m.quadric = Curve_clip_tool >= 0 && Curve_clip_tool <= 4 ? Curve_clip_tool : 0;
  float fourth[3];
  plane_position(m.plane, m.plane + 3, m.plane + 6, fourth, 0);
  float centre[3], axis[3], value = 0;
  switch (m.quadric) {
    case 1:
      cylinder_position(m.ends, m.ends + 3, centre, axis, &m.size, &value, nullptr, 0, 0, 0);
      break;
    case 2:
      sphere_position(m.ends, m.ends + 3, centre, &m.size, nullptr, 0, 0, 0);
      break;
    case 3:
      cone_position(m.ends, m.ends + 3, centre, axis, &m.size, &value, nullptr, 0, 0, 0);
      break;
    case 4:
      revtool_position(m.ends, m.ends + 3, centre, axis, &m.count, m.radii, m.dist, nullptr, 0,
                       0, 0);
      get_revtool_endpoints(m.ends, m.ends + 3);
      break;
    default:
      break;
  }
  return m;
}

std::string cut_text(const Cut_made &m) {
  std::string t = Cut_word;
  char word[32];
  auto put = [&](double v) {
    snprintf(word, sizeof word, " %.9g", v);
    t += word;
  };
  put(m.split), put(m.inside), put(m.quadric);
  for (float v : m.plane) put(v);
  for (float v : m.ends) put(v);
  put(m.size), put(m.count);
  for (float v : m.dist) put(v);
  for (float v : m.radii) put(v);
  return t;
}

// The cut a piece's build text holds; false when it holds none whole.
bool read_cut(const Part_rec *p, Cut_made *m) {
  if (!p || p->type != PART_CUT || !p->build_text) return false;
  const size_t room = (size_t)p->build_text_cap;
  if (strnlen(p->build_text, room) >= room) return false;
  const char *at = p->build_text;
  if (strncmp(at, Cut_word, sizeof Cut_word - 1) != 0) return false;
  at += sizeof Cut_word - 1;
  const int words = 3 + 9 + 6 + 2 + 2 * REVTOOL_POINTS;
  double v[words];
  for (double &x : v) {
    char *end = nullptr;
    x = strtod(at, &end);
    if (end == at || !std::isfinite(x)) return false;
    at = end;
  }
  int k = 0;
  m->split = v[k++] != 0;
  m->inside = v[k++] != 0;
  m->quadric = (int)v[k++];
  for (float &x : m->plane) x = (float)v[k++];
  for (float &x : m->ends) x = (float)v[k++];
  m->size = (float)v[k++];
  const double count = v[k++];
  for (float &x : m->dist) x = (float)v[k++];
  for (float &x : m->radii) x = (float)v[k++];
  if (m->quadric < 0 || m->quadric > 4 || count < 0 || count > REVTOOL_POINTS) return false;
  m->count = (int)count;
  return true;
}

std::string coords(const float *p) {
  char text[96];
  snprintf(text, sizeof text, "%f %f %f", (double)p[0], (double)p[1], (double)p[2]);
  return text;
}

}  // namespace

bool cut_piece_remake(const Part_rec *p, int frame, Cut_remake *out) {
  Cut_made m;
  if (!read_cut(p, &m)) return false;
  out->split = m.split;
  out->inside = m.inside;
  out->other_name.clear();
  if (m.split && p->children_count > 0) {
    const Part_rec *src = part_by_number(p->children[0]);
    char name[PART_NAME_TEXT];
    if (src) piece_name(src->name, !m.inside, name), out->other_name = name;
  }
  std::vector<std::string> &l = out->tool_lines;
  l.clear();
  for (int k = 0; k < 3; k++) {
    float at[3];
    change_systems(0, frame, m.plane + 3 * k, at);
    l.push_back("view_transf: plane " + std::to_string(k + 1) + " " + coords(at));
  }
  static const char *const Names[] = {"none", "cylinder", "sphere", "cone", "revolution"};
  static const char *const Sizes[] = {"", "radius", "radius", "angle", ""};
  const std::string tool = Names[m.quadric];
  char value[64];
  if (m.quadric != 0) {
    l.push_back("view_transf: " + tool + " 1 " + coords(m.ends));
    l.push_back("view_transf: " + tool + " 2 " + coords(m.ends + 3));
  }
  if (m.quadric >= 1 && m.quadric <= 3) {
    snprintf(value, sizeof value, "%f", (double)m.size);
    l.push_back("view_transf: " + tool + "_" + Sizes[m.quadric] + " " + value);
  } else if (m.quadric == 4) {
    l.push_back("view_transf: revolution_#_of_points " + std::to_string(m.count));
    for (int i = 0; i < m.count; i++) {
      snprintf(value, sizeof value, "%d %f %f", i + 1, (double)m.dist[i], (double)m.radii[i]);
      l.push_back(std::string("view_transf: revolution_point ") + value);
    }
  }
  l.push_back("tools: quadric " + tool);
  return true;
}

bool cut_pieces_pair(const Part_rec *a, const Part_rec *b) {
  Cut_made x, y;
  if (a == b || !read_cut(a, &x) || !read_cut(b, &y) || !x.split || !y.split) return false;
  if (x.inside == y.inside || a->case_index != b->case_index) return false;
  if (a->children_count < 1 || b->children_count < 1 || a->children[0] != b->children[0])
    return false;
  y.inside = x.inside;
  return cut_text(x) == cut_text(y);
}

void cutter(int count, const int *numbers, int keep_one_side) {
  std::vector<int> all = derived_expand(count, numbers);
  Derived_case_switch keep(Case_num);
  const Cut_tool tool = current_tool();
  Cut_made made = tools_now(!keep_one_side);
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
      made.inside = inside;
      save_model_part_build_instructions(fresh[j], cut_text(made).c_str());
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
