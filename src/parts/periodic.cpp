// Periodic symmetry instances: the parts a case server builds by
// reflecting, rotating or translating the base parts of a frame that
// carries a symmetry, kept in a group with their base part; and the
// per-frame periodic match files.
#include "parts/periodic.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/ccp.h"
#include "base/hooks.h"
#include "client/conect.h"
#include "base/screen.h"
#include "parts/attribute.h"
#include "parts/part_apply.h"
#include "parts/part_copy.h"
#include "parts/part_delete.h"
#include "parts/part_rebuild.h"
#include "parts/read.h"
#include "render/disobj.h"
#include "variables/variables.h"
#include "view/frames.h"

// Keeps the instances of base parts in step with their frame. do_periodicity filters the parts,
// decodes the frame's slots with symmetry_of and hands both to periodicity, which deletes surplus
// instances, reserves part numbers, sends each case's server the symmetry and creates or updates
// records from the flags it answers. Groups are settled last, once the part table holds its final
// instances. No separate list of instances is kept: they are found by scanning parts for a single
// child equal to the base. The match file table is indexed by frame number and feeds
// check_periodicity through its changed flags.
int Shared_border_removal = 1;

// Grown with realloc in periodic_match_file, so a pointer into the table must not be kept across a
// call that may add a frame.
Matcher_file_rec *Matcher_file = nullptr;
int Matcher_file_count = 0;
char Matcher_default_name[MATCH_NAME_LEN] = "";

// Frame slots of the symmetry settings.
enum {
  FS_ORIGIN = 2,        // 2..4
  // Three consecutive slots per axis: 5..7 x, 8..10 y, 11..13 z. In symmetry_of, k = 4 reads slot
  // 9 and lands in axis[1][1].
  FS_AXES = 5,          // 5..13: x, y, z axis directions
  FS_SYM_TYPE = 27,     // 0 mirror, 1 rotational, 2 translational, 3 none
  FS_ANGLE = 28,
  FS_ROT_COUNT = 29,
  FS_MIRROR = 30,       // 30..36 the seven mirror flags
  FS_USE_FILE = 37,
  FS_TRANS_COUNT = 39,
  FS_DELTA = 40,        // 40..42
  FS_WORDS = 43
};
enum { SYM_MIRROR = 0, SYM_ROTATIONAL = 1, SYM_TRANSLATIONAL = 2, SYM_NONE = 3 };

namespace {

struct Symmetry_rec {
  // At least 1 after symmetry_of. periodicity relies on that: with count 1 it deletes the
  // instances but keeps entry 0 of the set, the base itself.
  int count = 1;  // N: parts wanted, base part included
  int kind = 0;   // kind sent: 0 mirror or none, 1 rotational, 2 translational
  float delta[3] = {0, 0, 0};
  float angle = 0;
  float origin[3] = {0, 0, 0};
  float axis[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
  // Indexes (0..6) of the set mirror flags, packed to the front. The unused tail stays 0, which is
  // also a valid index, so only the first count - 1 entries mean anything.
  int mirror[7] = {0, 0, 0, 0, 0, 0, 0};
};

Symmetry_rec symmetry_of(const float *a) {
  Symmetry_rec s;
  for (int c = 0; c < 3; c++) s.origin[c] = a[FS_ORIGIN + c];
  for (int k = 0; k < 9; k++) s.axis[k / 3][k % 3] = a[FS_AXES + k];
  switch ((int)a[FS_SYM_TYPE]) {
    case SYM_ROTATIONAL:
      s.kind = 1;
      s.count = (int)a[FS_ROT_COUNT];
      s.angle = a[FS_ANGLE];
      break;
    case SYM_TRANSLATIONAL:
      s.kind = 2;
      s.count = (int)a[FS_TRANS_COUNT];
      for (int c = 0; c < 3; c++) s.delta[c] = a[FS_DELTA + c];
      break;
    // Each set flag asks for one reflected part. With flags 0 and 2 set, mirror becomes {0, 2, 0,
    // ...} and count is 3: the base and two reflections.
    case SYM_MIRROR: {
      int m = 0;
      for (int k = 0; k < 7; k++)
        if (a[FS_MIRROR + k] > 0) s.mirror[m++] = k;
      s.count = 1 + m;
      break;
    }
    // Without a symmetry count stays 1, so running periodicity on such a frame just removes the
    // instances left from an earlier one.
    default:
      break;
  }
  if (s.count < 1) s.count = 1;
  return s;
}

// Base first, then its instances in table order; empty when base has no record. The extra element
// keeps the buffer non-empty while it is filled.
std::vector<int> instance_set(int base) {
  std::vector<int> set((size_t)Num_p_loaded + 1);
  int count = 0;
  if (check_current_number_instances_for_part(base, &count, set.data()) < 0) count = 0;
  set.resize((size_t)count);
  return set;
}

float slot(const Part_rec *p, int s) { return p->attributes ? p->attributes[s] : 0.0f; }

// Sends the tag, the part numbers, the element representation and the feature angle in that order,
// stopping at the first send that fails. The length 25 counts the tag's characters without the
// terminating null.
void send_remove_boundary(int ch, const std::vector<int> &set, const Part_rec *base) {
  if (ccsstr(ch, "remove_boundary_for_group", 25) != 0 ||
      ccsinn(ch, set.data(), (int)set.size()) != 0 ||
      ccsint(ch, our_rint(slot(base, SLOT_ELT_REP))) != 0)
    return;
  ccsflt(ch, slot(base, SLOT_FEATURE_ANGLE));
}

// Creates the record of a new instance of base (rank counting from 2).
void create_instance(int number, const Part_rec *base_rec, int rank) {
  const int base = base_rec->number;
  float attrs[PART_ATTR_SLOTS];
  // Attributes, number, group and name are all taken from base_rec before create_one_part changes
  // the part table; base_rec is not used after that call.
  memcpy(attrs, base_rec->attributes, sizeof attrs);
  const int group = base_rec->parent_group;
  char name[PART_NAME_TEXT];
  // The base name is cut to 40 characters to leave room for the suffix: base "wing" with rank 3
  // gives "wing_ins3".
  snprintf(name, sizeof name, "%.40s_ins%d", base_rec->name, rank);
  name[PART_NAME_USED - 1] = '\0';
  if (create_one_part(number, name, PART_MODEL, 0) != 0) return;
  int i = Part_cross[number];
  // The single child is what marks the part as an instance of base; instance_set would not find
  // the part without it.
  resize_part_array(i, PA_CHILDREN, 1, 0);
  Part_rec *p = parts[i];
  if (p->children) {
    p->children[0] = base;
    p->children_count = 1;
  }
  // An instance that joins a group is not counted in Num_p_partlist; dissolve_small_groups adds
  // one back when it frees a member.
  if (group != -1) Num_p_partlist--;
  p->parent_group = group;
  memcpy(p->attributes, attrs, sizeof attrs);
  // The copy shows where its case is shown, but never in a viewport the
  // base part is hidden from: the person hid the part (or its group) there.
  fix_up_case_vis_part(number);
  // Bitwise AND of the viewport masks: a case mask of 7 and a base mask of 5 leave 5, so the
  // viewport of bit 1 stays off.
  p->attributes[SLOT_VIEWPORT_VIS] =
      (float)(our_rint(p->attributes[SLOT_VIEWPORT_VIS]) & our_rint(attrs[SLOT_VIEWPORT_VIS]));
  load_part(number);
  get_results(number);
  make_part(number);
  if (Solidt) {
    // An instance that is invisible or drawn without hidden surfaces is only marked, which puts
    // off building its solid.
    if (slot(p, SLOT_VISIBLE) == 0 || slot(p, SLOT_HIDDEN_SURFACE) == 0) {
      p->solid_rebuild_pending = 1;
    } else {
      make_part_solid(number);
      p->solid_built = 1;
    }
  }
}

// Groups whose members are fewer than two are dissolved.
void dissolve_small_groups() {
  for (int i = 0; i < Num_p_loaded; i++) {
    Part_rec *g = parts[i];
    if (!g || !g->group) continue;
    int members = 0, member = -1;
    for (int k = 0; k < Num_p_loaded; k++)
      if (parts[k] && parts[k]->parent_group == g->number) {
        members++;
        member = k;
      }
    if (members >= 2) continue;
    if (member >= 0) {
      // The last member is detached before its group's record goes, so its parent_group doesn't
      // name a deleted part.
      parts[member]->parent_group = -1;
      Num_p_partlist++;
    }
    delete_part_stuff(i);
    i = -1;  // the table moved: start again from the first record
  }
}

}  // namespace

// *frame is filled in even when the answer is -1: it then holds the part's non-periodic frame, or
// -1 if the part has no record.
int part_frame_periodic_check(int number, int *frame) {
  const Part_rec *p = part_by_number(number);
  *frame = p ? (int)slot(p, SLOT_FRAME) : -1;
  if (!p || *frame < 0) return -1;
  return is_frame_periodic(*frame) ? number : -1;
}

// An ungrouped base gets a new group once it has an instance. For a grouped base the children
// array is rebuilt from the parent_group fields, because create_instance sets only the new part's
// side of the link.
void periodic_group_update(int base) {
  Part_rec *p = part_by_number(base);
  if (!p) return;
  if (p->parent_group == -1) {
    std::vector<int> set = instance_set(base);
    if (set.size() >= 2) group_parts((int)set.size(), set.data(), p->name);
    return;
  }
  Part_rec *g = part_by_number(p->parent_group);
  if (!g) return;
  std::vector<int> members;
  for (int i = 0; i < Num_p_loaded; i++)
    if (parts[i] && parts[i]->parent_group == g->number) members.push_back(parts[i]->number);
  resize_part_array(Part_cross[g->number], PA_CHILDREN, (int)members.size(), 0);
  if (!g->children) return;
  memcpy(g->children, members.data(), sizeof(int) * members.size());
  g->children_count = (int)members.size();
}

int periodicity(float dx, float dy, float dz, float angle, float ox, float oy, float oz,
                const float *x_axis, const float *y_axis, const float *z_axis, int count,
                int kind, int m, const int *bases, const int *mirror, int frame) {
  // Case_num is switched to the case being served while instances are created; the destructor puts
  // it back on every return path, including the failing ones.
  struct Restore_case {
    int saved = Case_num;
    ~Restore_case() { Case_num = saved; }
  } restore;
  // Instances beyond the first count-1 go; each base remembers its own
  // former set size for the shared-border rebuild.
  std::vector<int> old_size((size_t)m);
  for (int b = 0; b < m; b++) {
    std::vector<int> set = instance_set(bases[b]);
    old_size[b] = (int)set.size();
    // Deletes from the end down to index count. A set of 5 with count 3 loses entries 4 and 3, and
    // the base at entry 0 stays.
    for (size_t k = set.size(); k-- > (size_t)count;) delete_part(set[k]);
  }
  int needed = 0;
  for (int b = 0; b < m; b++) {
    int have = (int)instance_set(bases[b]).size();
    // Adds up the shortfall of all bases: with count 4, one base that has 4 parts and one that has
    // 1 need 0 + 3 = 3 new numbers.
    if (part_by_number(bases[b]) && count > have) needed += count - have;
  }
  std::vector<int> fresh((size_t)(needed > 0 ? needed : 1));
  if (needed > 0) {
    int found = 0;
    // All numbers are reserved before the first periodicity message, so a shortage returns 5
    // without any server having begun to build. Surplus instances are already deleted by then.
    make_part_number(needed, fresh.data(), &found);
    if (found < needed) {
      caddtxt(" ");
      caddtxt("WARNING **************");
      caddtxt("Could not get enough new parts for operation! ");
      return 5;
    }
  }
  size_t next = 0;
  const float head[4] = {dx, dy, dz, angle}, origin[3] = {ox, oy, oz};
  for (int c = 0; c < MAX_CASES; c++) {
    // Each active case has its own server channel, so the bases are split by case and a case
    // without any is sent nothing.
    if (!Case_info[c].active) continue;
    std::vector<int> here, here_old;
    for (int b = 0; b < m; b++) {
      const Part_rec *p = part_by_number(bases[b]);
      if (p && p->case_index == c) {
        here.push_back(bases[b]);
        here_old.push_back(old_size[b]);
      }
    }
    if (here.empty()) continue;
    const int ch = Isockt[c];
    // The message starts with frame, count, kind and the base numbers. With count 1 it ends there;
    // the geometry and instance numbers follow only for a larger count. This order is the protocol
    // and must match the server's reads.
    if (ccsstr(ch, "periodicity", 11) != 0 || ccsint(ch, frame) != 0 || ccsint(ch, count) != 0 ||
        ccsint(ch, kind) != 0 || ccsint(ch, (int)here.size()) != 0 ||
        ccsinn(ch, here.data(), (int)here.size()) != 0)
      return -1;
    std::vector<std::vector<int>> sets(here.size());
    struct Flag_rec {
      int base, number, flag;
    };
    std::vector<Flag_rec> flags;
    if (count > 1) {
      for (float v : head)
        if (ccsflt(ch, v) != 0) return -1;
      for (float v : origin)
        if (ccsflt(ch, v) != 0) return -1;
      if (ccsfln(ch, x_axis, 3) != 0 || ccsfln(ch, y_axis, 3) != 0 ||
          ccsfln(ch, z_axis, 3) != 0 || ccsinn(ch, mirror, 7) != 0)
        return -1;
      for (size_t b = 0; b < here.size(); b++) {
        std::vector<int> &set = sets[b];
        set = instance_set(here[b]);
        while ((int)set.size() < count && next < fresh.size()) set.push_back(fresh[next++]);
        // Entry 0 is the base, so only the count - 1 numbers after it are sent. The server answers
        // one status and then one flag per number.
        const int u = count - 1;
        int status = 0;
        std::vector<int> got((size_t)u + 1);
        if (ccsint(ch, u) != 0 || ccsinn(ch, set.data() + 1, u) != 0 ||
            ccrint(ch, 1, &status) != 0)
          return -1;
        if (status != 0) return status;
        for (int k = 0; k < u; k++) {
          if (ccrint(ch, 1, &got[k]) != 0) return -1;
          flags.push_back({here[b], set[k + 1], got[k]});
        }
      }
      // Sent after the flags of every base have been read and before any record is created or
      // updated.
      if (Shared_border_removal)
        for (size_t b = 0; b < here.size(); b++)
          send_remove_boundary(ch, sets[b], part_by_number(here[b]));
      // Rank is the part's place in its set, with the base as 1, and restarts at each new base. It
      // also advances over parts that are merely updated: flags 1, 1, 0 give the one new part rank
      // 4 and the suffix "_ins4".
      int rank = 2, last_base = -1;
      for (const Flag_rec &f : flags) {
        if (f.base != last_base) {
          rank = 2;
          last_base = f.base;
        }
        const Part_rec *base_rec = part_by_number(f.base);
        // Flag 0 creates the record, flag 1 updates an existing one; other values leave the part
        // alone.
        if (f.flag == 0 && base_rec) {
          Case_num = c;
          create_instance(f.number, base_rec, rank);
        } else if (f.flag == 1 && part_by_number(f.number)) {
          modify_part(f.number, 1, 0);
        }
        rank++;
      }
    }
    if (!Shared_border_removal) continue;
    for (size_t b = 0; b < here.size(); b++) {
      Part_rec *base = part_by_number(here[b]);
      if (!base) continue;
      int rep = our_rint(slot(base, SLOT_ELT_REP));
      if (rep < 0 || rep > 2) continue;
      const int was = here_old[b];
      float w = 0, v = 0;
      // Only a rotation can close a full circle, where the first and last parts touch as well. The
      // sweep is tested before and after the change, within 0.1 degree: 6 parts at 60 degrees give
      // 360, and going from 6 to 5 still counts through v.
      if (kind == 1) {
        w = (float)count * angle;
        v = (float)was * angle;
        if (std::fabs(std::fabs(w) - 360.0f) <= 0.1f) w = 360.0f;
        if (std::fabs(std::fabs(v) - 360.0f) <= 0.1f) v = 360.0f;
      }
      // A base that lost its last instance is sent as a group of one and then updated, so its
      // display no longer reflects the former neighbours.
      if (count == 1 && was >= 2) {
        send_remove_boundary(ch, std::vector<int>{here[b]}, base);
        modify_part(here[b], 1, 0);
      } else if ((count >= 2 && was == 1) || w == 360.0f || v == 360.0f) {
        modify_part(here[b], 1, 0);
      }
    }
  }
  // Regrouping comes before dissolving: a base reduced to itself leaves a group with one member,
  // which the next call removes.
  for (int b = 0; b < m; b++) periodic_group_update(bases[b]);
  dissolve_small_groups();
  if (Part_apply_windep.mainprt_list_refresh) Part_apply_windep.mainprt_list_refresh();
  part_list_refresh();
  redraw_soon();
  return 0;
}

// Compacts numbers in place: {7, 9, 12} with 9 an instance becomes {7, 12} with kept 2. The
// caller's list is changed, and entries past kept are leftovers.
int do_periodicity(int frame, int n, int *numbers) {
  if (frame < 0) return 0;
  int kept = 0;
  for (int k = 0; k < n; k++) {
    const Part_rec *p = part_by_number(numbers[k]);
    if (p && (p->type == PART_MODEL || p->type == PART_DISCRETE) && p->children_count == 0 &&
        p->copy_of <= 0 && !p->group)
      numbers[kept++] = numbers[k];
  }
  if (kept == 0) return 0;
  float a[FRAME_SLOTS] = {0};
  if (frames(frame, 0, nullptr, a) < 0) return 0;
  Symmetry_rec s = symmetry_of(a);
  int r = periodicity(s.delta[0], s.delta[1], s.delta[2], s.angle, s.origin[0], s.origin[1],
                      s.origin[2], s.axis[0], s.axis[1], s.axis[2], s.count, s.kind, kept,
                      numbers, s.mirror, frame);
  if (r != 0) return r;
  redraw_soon();
  return 0;
}

void periodicity_for_new_part(int n) {
  int frame = -1;
  if (part_frame_periodic_check(n, &frame) != -1) do_periodicity(frame, 1, &n);
}

// Must run before the new definition is stored, since the old one is read from the frame itself.
// It also clears the frame's match file flag, so a second call no longer sees that change.
int check_periodicity(int frame, const float *attrs) {
  if (frame < 0 || !attrs) return 0;
  float old[FRAME_SLOTS] = {0};
  if (frames(frame, 0, nullptr, old) < 0) return 0;
  const int old_type = (int)old[FS_SYM_TYPE], new_type = (int)attrs[FS_SYM_TYPE];
  if (old_type == SYM_NONE && new_type == SYM_NONE) return 0;
  // A symmetry that yields only the base isn't active: switching from none to rotational with a
  // count of 1 changes nothing.
  auto active = [](const float *a) {
    switch ((int)a[FS_SYM_TYPE]) {
      case SYM_ROTATIONAL: return a[FS_ROT_COUNT] > 1;
      case SYM_TRANSLATIONAL: return a[FS_TRANS_COUNT] > 1;
      case SYM_MIRROR:
        for (int k = 0; k < 7; k++)
          if (a[FS_MIRROR + k] != 0) return true;
        return false;
      default: return false;
    }
  };
  int changed;
  if (new_type == SYM_NONE) {
    changed = active(old);
  } else if (old_type == SYM_NONE) {
    changed = active(attrs);
  } else {
    static const int Compared[] = {2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 27, 28,
                                   29, 39, 40, 41, 42, 37, 30, 31, 32, 33, 34, 35, 36};
    changed = 0;
    // Between two symmetries any differing slot counts, even one the chosen type doesn't use, such
    // as the angle of a mirror.
    for (int s : Compared) changed = changed || old[s] != attrs[s];
    if (frame < Matcher_file_count && Matcher_file[frame].changed) changed = 1;
  }
  if (frame < Matcher_file_count) Matcher_file[frame].changed = 0;
  return changed;
}

// type, the translation and the angle go both ways: they are sent as the expected values and then
// overwritten by the server's answer, so a caller that still needs its own values must copy them
// first.
int check_match_file(const char *name, int *mismatch, int *type, float *dx, float *dy, float *dz,
                     float *angle) {
  int result = 0;
  *mismatch = 0;
  for (int c = 0; c < MAX_CASES; c++) {
    if (!Case_info[c].active) continue;
    if (!name || !name[0]) {
      *mismatch = 0;
      result = 2;
      continue;
    }
    const int ch = Isockt[c];
    int r[4] = {0, 0, 0, 0};
    if (ccsstr(ch, "check match", 11) != 0 || ccsstr(ch, name, (int)strlen(name)) != 0 ||
        ccsint(ch, *type) != 0 || ccsflt(ch, *dx) != 0 || ccsflt(ch, *dy) != 0 ||
        ccsflt(ch, *dz) != 0 || ccsflt(ch, *angle) != 0)
      return 2;
    for (int &v : r)
      if (ccrint(ch, 1, &v) != 0) return 2;
    if (ccrint(ch, 1, type) != 0 || ccrflt(ch, 1, dx) != 0 || ccrflt(ch, 1, dy) != 0 ||
        ccrflt(ch, 1, dz) != 0 || ccrflt(ch, 1, angle) != 0)
      return 2;
    // The first set flag decides the result, and the mismatch is reported independently: answers
    // 0, 1, 1, 1 give 3 with *mismatch 1.
    result = r[0] ? 2 : r[1] ? 3 : r[2] ? 5 : 0;
    *mismatch = r[3] != 0;
  }
  return result;
}

int periodic_match_file(int frame, char *name, int type, int mode) {
  if (frame == -1) {
    if (mode == 0)
      snprintf(name, MATCH_NAME_LEN, "%s", Matcher_default_name);
    else
      snprintf(Matcher_default_name, MATCH_NAME_LEN, "%s", name);
    return 1;
  }
  if (frame < 0) return -1;
  if (frame >= Matcher_file_count) {
    // The first growth makes at least 10 records, later ones just enough: frame 2 gives 10, then
    // frame 12 gives 13.
    int want = Matcher_file_count == 0 ? (frame + 1 > 10 ? frame + 1 : 10) : frame + 1;
    auto *grown = static_cast<Matcher_file_rec *>(
        realloc(Matcher_file, sizeof(Matcher_file_rec) * (size_t)want));
    if (!grown) {
      report_alloc_failure(__LINE__, __FILE__, "periodic_match_file");
      return -1;
    }
    // realloc leaves the added records undefined; zeroing them gives each an empty name and a
    // cleared changed flag.
    memset(grown + Matcher_file_count, 0,
           sizeof(Matcher_file_rec) * (size_t)(want - Matcher_file_count));
    Matcher_file = grown;
    Matcher_file_count = want;
  }
  // Without a symmetry the caller's name is emptied in either mode, and the stored name is left as
  // it was.
  if (type == SYM_NONE) {
    if (name) name[0] = '\0';
    return 1;
  }
  if (mode == 0) {
    snprintf(name, MATCH_NAME_LEN, "%s", Matcher_file[frame].name);
  } else {
    snprintf(Matcher_file[frame].name, MATCH_NAME_LEN, "%s", name);
    Matcher_file[frame].changed = 1;
  }
  return 1;
}

// The base goes in first, and callers depend on that: periodicity treats entry 0 as the base and
// the rest as instances it may delete.
int check_current_number_instances_for_part(int n, int *count, int *list) {
  *count = 0;
  if (!part_by_number(n)) return -1;
  list[(*count)++] = n;
  for (int i = 0; i < Num_p_loaded; i++) {
    const Part_rec *p = parts[i];
    if (p && p->type == PART_MODEL && !p->group && p->children_count == 1 && p->children &&
        p->children[0] == n)
      list[(*count)++] = p->number;
  }
  return 1;
}

int periodic_instances_available() { return 1; }
