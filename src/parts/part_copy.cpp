// Parts made from other parts: client-side copies and groups, and the
// extract, merge and iblank parts the case servers build.
#include "parts/part_copy.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "base/ccp.h"
#include "base/hooks.h"
#include "client/conect.h"
#include "base/screen.h"
#include "data/pbuild.h"
#include "parts/attribute.h"
#include "parts/part_delete.h"
#include "parts/part_rebuild.h"
#include "parts/periodic.h"
#include "parts/read.h"
#include "render/active.h"
#include "render/disobj.h"
#include "render/labels.h"
#include "variables/variables.h"
#include "view/frames.h"

namespace {

// A group's given name is cut to this length too. " - COPY" and "GROUP: " are both 7 characters,
// so either result is at most 49 characters long.
const int COPY_NAME_CUT = 42;    // source name kept before " - COPY"
// Compared with the name after " - COPY" is added, so the number appears only for source names of
// up to 28 characters.
const int COPY_NUMBER_ROOM = 36; // " of part %d" is added to names shorter than this
const int DERIVED_NAME_MAX = 47; // extract names stop growing here

// A record without attributes reads as 0 in every slot, so callers see it as invisible and in
// frame 0.
float slot(const Part_rec *p, int s) { return p->attributes ? p->attributes[s] : 0.0f; }

// Makes the current case c while it lives; restores the previous one.
struct Case_switch {
  int saved;
  // The destructor does the restoring, so early returns such as the one in copy_one cannot leave
  // Case_num on the wrong case.
  explicit Case_switch(int c) : saved(Case_num) { Case_num = c; }
  ~Case_switch() { Case_num = saved; }
};

// The copy of a source's name: cut, " - COPY", and the source's number
// when there is room.
void copy_name(const Part_rec *src, char *out) {
  snprintf(out, PART_NAME_USED, "%.*s - COPY", COPY_NAME_CUT, src->name);
  // For example "wing" from part 3 becomes "wing - COPY" (11 characters) and then "wing - COPY of
  // part 3".
  if ((int)strlen(out) < COPY_NUMBER_ROOM) {
    size_t len = strlen(out);
    snprintf(out + len, PART_NAME_USED - len, " of part %d", src->number);
  }
}

}  // namespace

void share_source_data(Part_rec *c, const Part_rec *r) {
  c->element_count = r->element_count;
  c->elem_offsets = r->elem_offsets;
  c->connectivity = r->connectivity;
  c->contour_seg_flags = r->contour_seg_flags;
  c->node_count = r->node_count;
  c->coords = r->coords;
  c->tensors = r->tensors;
  // Each value table is tested on both sides, since either record may lack it. Only the
  // per-variable pointers are taken; the copy keeps its own outer tables.
  for (int v = 0; v < Var_array_size; v++) {
    if (c->scalars && r->scalars) c->scalars[v] = r->scalars[v];
    if (c->scalars_imag && r->scalars_imag) c->scalars_imag[v] = r->scalars_imag[v];
    if (c->vectors && r->vectors) c->vectors[v] = r->vectors[v];
    if (c->vectors_imag && r->vectors_imag) c->vectors_imag[v] = r->vectors_imag[v];
    // This list and the next are matched by position, and the loop below counts 10. A range added
    // to one must go at the same place in the other, and the count must change with it.
    float *const mine[] = {c->sclmin,  c->sclmax,  c->vecxmax, c->vecxmin, c->vecymin,
                           c->vecymax, c->veczmin, c->veczmax, c->vecmag1, c->vecmag2};
    const float *const theirs[] = {r->sclmin,  r->sclmax,  r->vecxmax, r->vecxmin, r->vecymin,
                                   r->vecymax, r->veczmin, r->veczmax, r->vecmag1, r->vecmag2};
    for (int k = 0; k < 10; k++)
      if (mine[k] && theirs[k]) mine[k][v] = theirs[k][v];
  }
  // Extents are plain values, not pointers. A later change in the source reaches the copy only
  // when this runs again, as redo_copy_part makes it do.
  c->xmin = r->xmin;
  c->xmax = r->xmax;
  c->ymin = r->ymin;
  c->ymax = r->ymax;
  c->zmin = r->zmin;
  c->zmax = r->zmax;
}

namespace {

// The line object, and the solid object in shaded mode (or a pending mark
// when the part would not show it).
void build_objects(int number) {
  Part_rec *p = part_by_number(number);
  if (!p) return;
  make_part(number);
  if (!Solidt) return;
  if (slot(p, SLOT_VISIBLE) == 0 || slot(p, SLOT_HIDDEN_SURFACE) == 0) {
    // The solid is not built now; the mark records that it is still owed.
    p->solid_rebuild_pending = 1;
  } else {
    make_part_solid(number);
    p->solid_built = 1;
  }
}

// A new frame holding a copy of frame src's attributes and transformation
// state; -1 when none can be made.
int duplicate_frame(int src) {
  float attrs[FRAME_SLOTS] = {0};
  if (frame_attributes(src, attrs, nullptr, 0) < 0) return -1;
  int made = new_frame(attrs, "");
  // The number indexes Ctm_part below, so one outside the table counts as a failure.
  if (made < 0 || made >= MAX_FRAMES) return -1;
  Frame_rec *to = Ctm_part[made];
  // With no source record the new frame is still returned, holding only the attributes given to
  // new_frame.
  const Frame_rec *from = src >= 0 && src < MAX_FRAMES ? Ctm_part[src] : nullptr;
  if (to && from) {
    for (int v = 0; v < FRAME_VIEWPORTS; v++) {
      cop4x4(from->rotation[v], to->rotation[v]);
      cop4x4(from->translation[v], to->translation[v]);
      cop4x4(from->scale[v], to->scale[v]);
      cop4x4(from->combined[v], to->combined[v]);
    }
    cop4x4(from->to_global, to->to_global);
    cop4x4(from->to_frame, to->to_frame);
    // Slots from FRAME_POINTS up are taken straight from the source's record, over whatever
    // new_frame left in them.
    memcpy(to->attributes + FRAME_POINTS, from->attributes + FRAME_POINTS,
           sizeof(float) * (FRAME_SLOTS - FRAME_POINTS));
  }
  return made;
}

// Makes one copy of record r asked for as number asked.  Its number, or -1.
int copy_one(Part_rec *r, int asked) {
  // The number is found before anything is created, so running out of numbers leaves no half-made
  // part behind.
  int number = 0, found = 0;
  make_part_number(1, &number, &found);
  if (found < 1) return -1;
  char name[PART_NAME_TEXT];
  copy_name(r, name);
  {
    Case_switch in_case(r->case_index);
    if (create_one_part(number, name, r->type, 0) != 0) return -1;
  }
  Part_rec *c = part_by_number(number);
  c->solid_built = r->solid_built;
  c->structured = r->structured;
  share_source_data(c, r);
  share_trace_data(c, r);
  if (r->children_count > 0) {
    // The array is sized through the table index, not the part number. The count is set only after
    // the numbers are in place, so a copy whose array could not be had keeps no count for missing
    // data.
    resize_part_array(Part_cross[number], PA_CHILDREN, r->children_count, 0);
    if (c->children) {
      memcpy(c->children, r->children, sizeof(int) * (size_t)r->children_count);
      c->children_count = r->children_count;
    }
  }
  // This is the number the user asked for, which may itself be a copy. If 5 is a copy of 3,
  // copying 5 takes the data from 3 but records 5. redo_copy_part follows that chain, and
  // delete_part refuses 5 while this copy exists.
  c->copy_of = asked;
  return number;
}

}  // namespace

void share_trace_data(Part_rec *c, const Part_rec *r) {
  c->trace_count = r->trace_count;
  c->trace_a = r->trace_a;
  c->trace_b = r->trace_b;
  c->trace_c = r->trace_c;
  c->trace_d = r->trace_d;
  c->point_times = r->point_times;
  c->point_vectors = r->point_vectors;
}

// Works through the list one part at a time. A part that fails turns the result to -1 but does not
// stop the others, so -1 can come back with some copies made.
int copy_part(int n, const int *list) {
  int result = 1;
  // All copies of one call share a single new frame, duplicated from the frame of the first part
  // copied. It is tried once; if that fails, each copy stays in its source's frame.
  int frame = -1, frame_tried = 0;
  for (int k = 0; k < n; k++) {
    Part_rec *r = part_by_number(list[k]);
    // A copy is replaced by the part it was made from, one step back. If that part has no record,
    // the copy is refused below.
    if (r && r->copy_of > 0) r = part_by_number(r->copy_of);
    if (!r || (int)slot(r, SLOT_ELT_REP) == ELT_REP_NOT_LOADED) {
      result = -1;
      continue;
    }
    int number = copy_one(r, list[k]);
    if (number < 0) {
      result = -1;
      continue;
    }
    Part_rec *c = part_by_number(number);
    if (!frame_tried) {
      frame_tried = 1;
      frame = duplicate_frame((int)slot(r, SLOT_FRAME));
    }
    // Slot 0 is left as create_one_part set it. The frame must be written after this loop, which
    // would otherwise put the source's frame back.
    for (int s = 1; s < PART_ATTR_SLOTS; s++) c->attributes[s] = r->attributes[s];
    if (frame >= 0) c->attributes[SLOT_FRAME] = (float)frame;
    // Comes after the attributes, because build_objects reads the visible and hidden-surface slots
    // to decide whether to build the solid.
    build_objects(number);
    if (Labnod && slot(c, SLOT_LABEL_NODE) != 0) build_node_nums(number);
    if (Labele && slot(c, SLOT_LABEL_ELT) != 0) build_elem_nums(number);
    if (slot(c, SLOT_VISIBLE) != 0) actobj(number);
  }
  return result;
}

void redo_copy_part(int n) {
  Part_rec *c = part_by_number(n);
  // The walk stops at the last part in the chain that still has a record. With 6 a copy of 5 and 5
  // a copy of 3, redoing 6 ends at 3.
  Part_rec *r = c && c->copy_of > 0 ? part_by_number(c->copy_of) : nullptr;
  // A copy of a copy shows the first source's data.
  while (r && r->copy_of > 0 && part_by_number(r->copy_of)) r = part_by_number(r->copy_of);
  if (!c || !r) return;
  share_source_data(c, r);
  // An inactive copy still gets the new pointers above, but its display objects are not rebuilt.
  if (our_rint(slot(c, SLOT_ACTIVE)) != 1) return;
  make_part(n);
  // A solid that exists is rebuilt whatever the mode; one not yet built is made only in shaded
  // mode with hidden surface on.
  if (c->solid_built) {
    make_part_solid(n);
  } else if (Solidt && slot(c, SLOT_HIDDEN_SURFACE) != 0) {
    make_part_solid(n);
    c->solid_built = 1;
  }
  build_node_nums(n);
  build_elem_nums(n);
}

// ---- groups -------------------------------------------------------------------

namespace {

void group_name(const char *given, char *out) {
  char cut[COPY_NAME_CUT + 1];
  // A null name counts as empty. The cut comes before the trimming, so leading blanks use up some
  // of the 42 characters.
  snprintf(cut, sizeof cut, "%s", given ? given : "");
  char *s = cut;
  while (*s && isspace((unsigned char)*s)) s++;
  size_t len = strlen(s);
  while (len > 0 && isspace((unsigned char)s[len - 1])) s[--len] = '\0';
  // The prefix is matched in any letter case and not doubled: " wing " gives "GROUP: wing", while
  // "group: wing" stays as typed.
  if (strncasecmp(s, "GROUP:", 6) == 0)
    snprintf(out, PART_NAME_USED, "%s", s);
  else
    snprintf(out, PART_NAME_USED, "GROUP: %s", s);
}

// The passes of grouping: each a list of parts of one case and one type,
// in list order.  Groups are left out (groups do not nest).
std::vector<std::vector<int>> group_passes(int n, const int *list) {
  std::vector<std::vector<int>> passes;
  // Marks list entries that are finished with. Missing parts and groups are marked at the start,
  // so no pass picks them up.
  std::vector<char> taken((size_t)(n > 0 ? n : 0), 0);
  for (int k = 0; k < n; k++) {
    const Part_rec *p = part_by_number(list[k]);
    if (!p || p->group) taken[k] = 1;
  }
  for (int c = 0; c < MAX_CASES; c++) {
    if (!Case_info[c].active) continue;
    // Each round takes the type of the first part left in this case and gathers the rest of that
    // type, until a round finds nothing. Models 1 and 3 listed with clips 2 and 4 as 1,2,3,4 give
    // the passes {1,3} and {2,4}.
    for (;;) {
      std::vector<int> pass;
      int type = -1;
      for (int k = 0; k < n; k++) {
        const Part_rec *p = taken[k] ? nullptr : part_by_number(list[k]);
        if (!p || p->case_index != c || (type >= 0 && p->type != type)) continue;
        type = p->type;
        // Set for a repeated entry as well, though it is not added again; otherwise the repeat
        // would start a pass of its own.
        taken[k] = 1;
        // A part listed twice is one member, not two.
        if (std::find(pass.begin(), pass.end(), list[k]) == pass.end()) pass.push_back(list[k]);
      }
      if (pass.empty()) break;
      passes.push_back(pass);
    }
  }
  return passes;
}

}  // namespace

int groups_to_make(int n, const int *list) {
  int count = 0;
  // A pass of one part makes no group; group_parts skips it by the same test, so the two must stay
  // in step.
  for (const auto &pass : group_passes(n, list)) count += pass.size() >= 2;
  return count;
}

int groups_listed(int n, const int *list) {
  int count = 0;
  for (int k = 0; k < n; k++) count += is_part_a_group(list[k]) == 1;
  return count;
}

// Makes one group per pass of two or more parts, all with the same name. It returns 1 even when no
// pass was big enough, which is why front ends ask groups_to_make first.
int group_parts(int n, const int *list, const char *name) {
  char gname[PART_NAME_TEXT];
  group_name(name, gname);
  int last = -1;
  for (const auto &pass : group_passes(n, list)) {
    if (pass.size() < 2) continue;
    int number = 0, found = 0;
    make_part_number(1, &number, &found);
    if (found < 1) {
      printf("Can't get a new part number... sorry!\n");
      // Groups made by earlier passes of this call remain.
      return -1;
    }
    const Part_rec *first = part_by_number(pass[0]);
    char desc[PART_NAME_TEXT];
    snprintf(desc, sizeof desc, "%s", gname);
    {
      Case_switch in_case(first->case_index);
      if (create_one_part(number, desc, first->type, 0) != 0) continue;
      fix_up_case_vis_part(number);
    }
    int gi = Part_cross[number];
    resize_part_array(gi, PA_CHILDREN, (int)pass.size(), 0);
    // Read after the resize, so that the record tested and filled is the one now in the table.
    Part_rec *g = parts[gi];
    if (!g->children) continue;
    g->group = 1;
    g->children_count = (int)pass.size();
    for (size_t k = 0; k < pass.size(); k++) {
      g->children[k] = pass[k];
      Part_rec *m = part_by_number(pass[k]);
      // -1 means the member stood in the main list by itself, and it now leaves that count. A
      // member already in another group was taken off before and must not be counted twice.
      if (m->parent_group == -1) Num_p_partlist--;
      m->parent_group = number;
    }
    last = number;
  }
  // Only the last group made is announced as the newest part.
  if (last > 0) {
    int one = 1;
    newest_created_parts(&one, &last, nullptr, 1);
  }
  return 1;
}

void ungroup_parts(int n, const int *list) {
  for (int k = 0; k < n; k++) {
    Part_rec *g = part_by_number(list[k]);
    if (!g || !g->group) continue;
    for (int m = 0; m < g->children_count; m++) {
      Part_rec *member = part_by_number(g->children[m]);
      if (!member) continue;
      // Reverses the count kept in group_parts: each member that had a parent group returns to the
      // main list.
      if (member->parent_group != -1) Num_p_partlist++;
      member->parent_group = -1;
    }
    // Only the group's own record goes. delete_part would delete the members too and send the
    // server a request for each.
    delete_part_stuff(Part_cross[list[k]]);
  }
}

// ---- extract, merge and iblank parts ----------------------------------------------

namespace {

// The order matches the common[3] arrays: entry k there holds the shared value of slot k here.
const int COMMON_SLOTS[] = {SLOT_FRAME, SLOT_COLORBY_PALETTE, SLOT_ELT_REP};

// What each extract was made with: its parents and the element
// representation each was extracted in, by the extract's number.
struct Made_with {
  std::vector<int> parents, reps;
};
// Entries are kept by part number and can outlast the part, so extract_made_with checks the type
// and parents before trusting one.
std::map<int, Made_with> Extracts_made;

// The common value of a slot over the listed parts, -1 when they differ.
int common_value(const std::vector<int> &list, int s) {
  // A missing first part gives -1, while missing later ones are passed over. Values 3,3,3 give 3,
  // and 3,3,5 give -1.
  const Part_rec *first = list.empty() ? nullptr : part_by_number(list[0]);
  if (!first) return -1;
  int value = (int)slot(first, s);
  for (int number : list) {
    const Part_rec *p = part_by_number(number);
    if (p && (int)slot(p, s) != value) return -1;
  }
  return value;
}

void derived_name(const char *head, const std::vector<int> &sources, char *out) {
  snprintf(out, PART_NAME_USED, "%s %d", head, sources.empty() ? 0 : sources[0]);
  for (size_t k = 1; k < sources.size(); k++) {
    char more[16];
    snprintf(more, sizeof more, ",%d", sources[k]);
    // A number that does not fit is skipped but the loop goes on, so a shorter one may still get
    // in. At 45 characters ",123" would make 49 and is dropped, while ",8" makes 47 and is added.
    if (strlen(out) + strlen(more) <= (size_t)DERIVED_NAME_MAX) strcat(out, more);
  }
}

// The record of a part the server built: created with its extents, given
// the common slots, loaded and drawn, and entered into its frame's
// periodicity.
void finish_server_part(int number, const char *name, int type, int case_index,
                        const std::vector<int> &children, const int common[3]) {
  Case_switch in_case(case_index);
  char desc[PART_NAME_TEXT];
  snprintf(desc, sizeof desc, "%s", name);
  if (create_one_part(number, desc, type, 1) != 0) return;
  fix_up_case_vis_part(number);
  int i = Part_cross[number];
  resize_part_array(i, PA_CHILDREN, (int)children.size(), 0);
  Part_rec *p = parts[i];
  if (p->children) {
    memcpy(p->children, children.data(), sizeof(int) * children.size());
    p->children_count = (int)children.size();
  }
  // -1 means the parents differ, so the slot keeps the value the new part was created with.
  for (int k = 0; k < 3; k++)
    if (common[k] != -1) p->attributes[COMMON_SLOTS[k]] = (float)common[k];
  // A part in the not-loaded representation keeps its record and parents but is neither fetched
  // nor drawn.
  if (our_rint(p->attributes[SLOT_ELT_REP]) == ELT_REP_NOT_LOADED) return;
  p->attributes[SLOT_VISIBLE] = 1.0f;
  // Geometry comes first, then results, and then the objects built from them.
  load_part(number);
  get_results(number);
  build_objects(number);
  periodicity_for_new_part(number);
}

}  // namespace

// Expands groups, then asks each active case's server for one new part built from that case's
// parents. A list spanning two cases therefore gives two parts. It returns 1 even when no case had
// a usable parent.
int extract_part(int n, const int *list, const int *reps, int merge) {
  std::vector<int> flat(MAX_PARTS + 1, 0), flat_reps;
  int count = 0;
  uncompress_part_list(n, &count, list, flat.data());
  flat.resize((size_t)count);
  // A listed group stands for its members: they take the group's entry.
  for (int k = 0; k < n; k++) {
    // Keeps flat_reps in step with flat: a group of 4 and 5 followed by part 7, with entries a and
    // b, gives a,a,b. A merge ignores reps and asks for the full representation throughout.
    const Part_rec *p = part_by_number(list[k]);
    int members = p && p->group ? p->children_count : (p ? 1 : 0);
    for (int m = 0; m < members; m++) flat_reps.push_back(merge ? ELT_REP_FULL : reps[k]);
  }
  // Forces equal lengths, since flat_reps is indexed by positions in flat below.
  flat_reps.resize(flat.size(), merge ? ELT_REP_FULL : 0);
  int common[3];
  for (int k = 0; k < 3; k++) common[k] = common_value(flat, COMMON_SLOTS[k]);
  for (int c = 0; c < MAX_CASES; c++) {
    if (!Case_info[c].active) continue;
    std::vector<int> marked, marked_reps;
    for (size_t k = 0; k < flat.size(); k++) {
      const Part_rec *p = part_by_number(flat[k]);
      if (!p || p->case_index != c) continue;
      // An extract leaves out parents shown as bounding boxes; a merge takes them.
      if (!merge && our_rint(slot(p, SLOT_ELT_REP)) == ELT_REP_BOUNDING_BOX) continue;
      marked.push_back(flat[k]);
      marked_reps.push_back(flat_reps[k]);
    }
    if (marked.empty()) continue;
    int number = 0, found = 0;
    make_part_number(1, &number, &found);
    if (found < 1) continue;
    int ch = Isockt[c], status = 0;
    // The server reads these in a fixed order: keyword, parent count, parent numbers, new part
    // number, one representation per parent. It answers 1 on success. Any failure ends the call,
    // but parts made for earlier cases stay.
    if (ccsstr(ch, "extract part", 12) != 0 || ccsint(ch, (int)marked.size()) != 0 ||
        ccsinn(ch, marked.data(), (int)marked.size()) != 0 || ccsint(ch, number) != 0 ||
        ccsinn(ch, marked_reps.data(), (int)marked_reps.size()) != 0 ||
        ccrint(ch, 1, &status) != 0 || status != 1)
      return -1;
    char name[PART_NAME_TEXT];
    derived_name(merge ? PART_MERGE_NAME : "Extract of part(s)", marked, name);
    // A merge erases the entry because its number may have belonged to an earlier extract.
    if (merge)
      Extracts_made.erase(number);
    else
      Extracts_made[number] = Made_with{marked, marked_reps};
    finish_server_part(number, name, PART_EXTRACT, c, marked, common);
  }
  redraw_soon();
  return 1;
}

bool extract_made_with(int n, std::vector<int> *reps) {
  reps->clear();
  const Part_rec *p = part_by_number(n);
  auto at = Extracts_made.find(n);
  // The parents must match in number and order. An extract made from 4 and 7 is no longer known
  // once 7 is deleted and its list is down to 4.
  if (!p || p->type != PART_EXTRACT || at == Extracts_made.end() ||
      std::vector<int>(p->children, p->children + std::max(0, p->children_count)) !=
          at->second.parents)
    return false;
  *reps = at->second.reps;
  return true;
}

int modify_extract_merge_part(int i) {
  if (i < 0 || i >= Num_p_loaded || !parts[i]) return -1;
  Part_rec *p = parts[i];
  if (our_rint(slot(p, SLOT_ACTIVE)) == 0) return 1;
  Case_switch in_case(p->case_index);
  std::vector<int> sources;
  for (int k = 0; k < p->children_count; k++) {
    int s = p->children[k];
    // The request names a copy's source instead of the copy, since copies are made on the client
    // only.
    int of = is_part_a_copy(s);
    sources.push_back(of > 0 ? of : s);
  }
  int ch = Isockt[p->case_index], reply = 0;
  const int number = p->number;
  if (ccsstr(ch, "extract part", 12) != 0 || ccsint(ch, (int)sources.size()) != 0 ||
      ccsinn(ch, sources.data(), (int)sources.size()) != 0 || ccsint(ch, number) != 0 ||
      ccrint(ch, 1, &reply) != 0)
    return 1;
  // The part is fetched again from what the server now holds.
  modify_part(number, 1, 0);
  return 1;
}

int bnd_iblank_part(int n, const int *list, int kind, char *name, int *new_count,
                    int *new_parts) {
  *new_count = 0;
  std::vector<int> listed(list, list + (n > 0 ? n : 0));
  int common[3];
  for (int k = 0; k < 3; k++) common[k] = common_value(listed, COMMON_SLOTS[k]);
  int name_count = 0;
  char **names = nullptr;
  // The name list is fetched once, from the first case with a suitable part, and then serves for
  // every case.
  int fetched = 0;
  int result = 1;
  for (int c = 0; c < MAX_CASES && result == 1; c++) {
    if (!Case_info[c].active) continue;
    std::vector<int> marked;
    for (int number : listed) {
      const Part_rec *p = part_by_number(number);
      // Only structured model parts can be iblanked; other listed parts are passed over without an
      // error.
      if (p && p->case_index == c && p->type == PART_MODEL && p->structured)
        marked.push_back(number);
    }
    if (marked.empty()) continue;
    // The kind indexes the server's iblank names: one it does not have is refused.
    if (!fetched) {
      Case_switch in_case(c);
      fetched = 1;
      if (get_bnd_list(&name_count, &names) < 0) name_count = 0;
    }
    if (kind < 0 || kind >= name_count) {
      char text[96];
      snprintf(text, sizeof text, "Iblank kind %d is not one of the %d the server offers.", kind,
               name_count);
      disperr(text);
      result = -1;
      break;
    }
    int number = 0, found = 0;
    make_part_number(1, &number, &found);
    if (found < 1) {
      printf("Can't get new part!\n");
      continue;
    }
    int ch = Isockt[c], status = 0;
    if (ccsstr(ch, "bnd part", 8) != 0 || ccsint(ch, (int)marked.size()) != 0 ||
        ccsinn(ch, marked.data(), (int)marked.size()) != 0 || ccsint(ch, kind) != 0 ||
        ccsint(ch, number) != 0 || ccrint(ch, 1, &status) != 0 || status != 1) {
      result = -1;
      // Leaves by break rather than return, so that the name list is still freed at the end.
      break;
    }
    // An empty name is filled in the caller's buffer, so the parts made for later cases get the
    // same name.
    if (!name[0]) snprintf(name, PART_NAME_USED, "%s", names[kind]);
    finish_server_part(number, name, PART_BOUNDARY, c, marked, common);
    // The caller's array needs room for one number per active case.
    new_parts[(*new_count)++] = number;
    redraw_soon();
  }
  if (names) free_bnd_list(names);
  return result;
}
