// Part selection and attribute recording (see part_record.h).  It owns the
// recorded-source memory; every line goes out through cmdrec.
#include "parts/part_record.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "client/command_dlog.h"
#include "parts/attribute.h"
#include "parts/part_apply.h"
#include "parts/read.h"
#include "view/view_cmdproc.h"

// Starts at -1, so the first selection from a real source gets written. It is extern, so code
// elsewhere can read or reset it too.
int Recorded_selection_source = -1;

static void rec(const std::string &line) { cmdrec(line.c_str()); }

// Each number is written with a leading space, at most ten to a line. The test on the last index
// flushes the remainder: 23 numbers give lines of 10, 10 and 3. With a count of zero only the
// begin and end lines go out.
static void rec_by_number(int count, const int *numbers) {
  rec("part: select_begin");
  std::string line;
  for (int k = 0; k < count; k++) {
    line += " " + std::to_string(numbers[k]);
    if ((k + 1) % 10 == 0 || k == count - 1) {
      rec(line);
      line.clear();
    }
  }
  rec("part: select_end");
}

// Packs quoted names into lines, separated by single spaces. A part for which part_descrip returns
// a negative value is left out, so fewer names than count may be written.
static void rec_by_name(int count, const int *numbers) {
  rec("part: select_partname_begin");
  std::string line;
  for (int k = 0; k < count; k++) {
    char name[PART_NAME_TEXT] = "";
    if (part_descrip(numbers[k], name, 0) < 0) continue;
    std::string quoted = "\"" + std::string(name) + "\"";
    std::string piece = line.empty() ? quoted : " " + quoted;
    // A line carried into this test is at most PART_REC_LINE_FLUSH (50) characters long, so only a
    // piece of more than 274 characters can trigger it. The long name then starts a line of its
    // own.
    if (!line.empty() && line.size() + piece.size() > PART_REC_LINE_MAX) {
      rec(line);
      line.clear();
      // The separating space is dropped because the name now opens a new line.
      piece = quoted;
    }
    line += piece;
    // With names of 20 characters the line grows to 22, 45 and then 68, so it is written after the
    // third.
    if (line.size() > PART_REC_LINE_FLUSH) {
      rec(line);
      line.clear();
    }
  }
  if (!line.empty()) rec(line);
  rec("part: select_partname_end");
}

// The first matching form wins: defaults, all defaults, all parts of the case, all parts, then an
// explicit list by number or by name. cat_index matters only for the defaults form.
void part_rec_selparts(int cat_index, int count, const int *numbers, int source) {
  if (source == -1) {
    Recorded_selection_source = -1;
    return;
  }
  // Only the source is compared, not the parts. A changed selection from the same source is
  // written again only after a call with source -1 has cleared the memory.
  if (source == Recorded_selection_source) return;
  Recorded_selection_source = source;
  // The count and pointer tests must precede numbers[0]. A first entry of -1 asks for the defaults
  // and -2 for all defaults; both are settled before the counts are compared, as they are not part
  // numbers.
  if (count <= 0 || !numbers || numbers[0] == -1) {
    if (cat_index < 0 || cat_index >= CMD_NCATEGORIES) cat_index = CMD_CAT_PART;
    rec(std::string(Cmds_cat[cat_index].name) + " select_default");
  } else if (numbers[0] == -2) {
    rec("part: select_all_default");
  } else if (Part_listbytype == 1 && count == parts_in_list_for_current_case()) {
    // Case_num counts from zero and the recorded line from one, so case 0 is written as 1.
    rec("part: select_all_case " + std::to_string(Case_num + 1));
  } else if (Part_listbytype != 1 && count == Num_p_partlist) {
    // The match rests on the count alone, so the caller's list must hold no duplicates.
    rec("part: select_all");
  } else if (Cmd_record_parts_by_number) {
    rec_by_number(count, numbers);
  } else {
    rec_by_name(count, numbers);
  }
}

// Goes through part_rec_selparts as source 0, so nothing is written if that source was the last
// one recorded. Both arrays belong to this function and are freed whether or not anything was
// recorded.
void part_record_currentselection() {
  int count = 0, *internal = nullptr, *numbers = nullptr;
  part_selected_parts_windep(0, &count, &internal, &numbers);
  if (count > 0 && numbers && Recrdr == 1) part_rec_selparts(CMD_CAT_PART, count, numbers, 0);
  free(internal);
  free(numbers);
}

// ---- attributes ---------------------------------------------------------------------------

static void mark(int *marks, int from, int to) {
  // Both ends are included. The upper bound is cut off at the slot array's end, but from must not
  // be negative.
  for (int s = from; s <= to && s < PART_ATTR_SLOTS; s++) marks[s] = 1;
}

// Slots 52 and 58 are marked for every tool, and the rest depend on the tool number held in v. An
// unlisted tool adds nothing.
static void mark_clip(int *marks, const float *v) {
  mark(marks, 52, 52);
  mark(marks, 58, 58);
  switch (our_rint(v[SLOT_CLIP_TOOL])) {
    case 0: mark(marks, 62, 68); break;
    case 1: mark(marks, 46, 46); mark(marks, 55, 57); mark(marks, 63, 71); break;
    case 2: case 3: case 4: mark(marks, 63, 68); mark(marks, 72, 72); break;
    case 5: {
      mark(marks, 53, 53);
      mark(marks, 63, 68);
      int n = our_rint(v[SLOT_REV_COUNT]);
      // The slots follow on from 68, one per count: n = 3 marks 69 to 71.
      if (n > 0) mark(marks, 69, 68 + n);
      break;
    }
    case 6: mark(marks, 63, 68); mark(marks, 89, 89); break;  // the revolved part
    case 7: mark(marks, 63, 72); break;
    case 8: mark(marks, 47, 48); mark(marks, 94, 99); break;
    case 9: {
      mark(marks, 47, 48);
      mark(marks, 78, 78);
      int plane = our_rint(v[SLOT_CLIP_MESH_PLANE]);
      // Each plane has its own pair of slots: 0 marks 72 and 73, 1 marks 74 and 75, 2 marks 76 and
      // 77. Another value marks neither.
      if (plane >= 0 && plane <= 2) mark(marks, 72 + 2 * plane, 73 + 2 * plane);
      break;
    }
    case 10: mark(marks, 63, 68); mark(marks, 102, 107); break;  // the box and its open sides
    default: break;
  }
}

// The values are read as well as the type, because some slots are marked only when another slot
// switches them on. A type without a case here gets no creation slots.
static void mark_creation(int type, int *marks, const float *v) {
  switch (type) {
    case PART_CLIP: mark_clip(marks, v); break;
    case PART_CONTOUR: mark(marks, 50, 50); mark(marks, 65, 65); mark(marks, 90, 94); break;
    case PART_ISOSURFACE:
      mark(marks, 47, 50);
      mark(marks, 52, 55);
      // An isovolume's range and which side of it is kept.
      if (our_rint(v[55]) == 1) mark(marks, 56, 58);
      break;
    case PART_TRACE:
      mark(marks, 45, 45); mark(marks, 47, 50); mark(marks, 63, 65); mark(marks, 89, 100);
      mark(marks, 103, 103);
      break;
    case PART_PROFILE: mark(marks, 47, 51); mark(marks, 63, 74); mark(marks, 78, 78); break;
    case PART_ARROW: mark(marks, 47, 50); mark(marks, 65, 65); mark(marks, 78, 90); break;
    case PART_ELEVATED: mark(marks, 47, 51); mark(marks, 78, 78); mark(marks, 99, 100); break;
    case PART_DEVELOPED:
      mark(marks, 63, 72);
      // Slots 74 and 75 are recorded only while slot 72 is nonzero.
      if (v[72] != 0.0f) mark(marks, 74, 75);
      break;
    case PART_ISOVOLUME:
      mark(marks, 47, 50); mark(marks, 52, 53); mark(marks, 55, 58);
      break;
    case PART_SUBSET: mark(marks, 46, 46); break;
    case PART_TENSOR: mark(marks, 50, 65); mark(marks, 78, 78); mark(marks, 83, 83);
      mark(marks, 85, 85);
      break;
    default: break;
  }
}

// Marks a single slot, so the other attributes stay out of the recording. The type is checked
// first because it indexes the per-type tables below.
void part_rec_elt_rep(int part, int rep) {
  const Part_rec *p = part_by_number(part);
  if (!p || !p->attributes || p->type < 0 || p->type >= PART_ROUT_ROWS) return;
  int marks[PART_ATTR_SLOTS] = {};
  marks[SLOT_ELT_REP] = 1;
  float old[PART_ATTR_SLOTS], now[PART_ATTR_SLOTS];
  for (float &o : old) o = -1.0f;
  memcpy(now, p->attributes, sizeof now);
  // The new value goes into the local copy; the part's own attributes are not changed here.
  now[SLOT_ELT_REP] = (float)rep;
  cmd_setrec_partatt(part, old, now, "", nullptr, Part_natt[p->type], Part_cat_map[p->type],
                     nullptr, marks, 0, 0, 1);
}

// Builds the set of marked slots from kind, then hands it to cmd_setrec_partatt with a copy of the
// values. The values array must hold PART_ATTR_SLOTS floats, since all of them are copied whatever
// is marked.
void part_rec_partattrs(int type, int part, float *values, const char *desc,
                        const char *creation, int begin_form, int kind) {
  if (type < 0 || type >= PART_ROUT_ROWS || !values) return;
  int marks[PART_ATTR_SLOTS] = {};
  if (kind == 0 || kind == 2) {
    mark(marks, 0, 44);
    // A copy keeps its source's element representation: a line setting
    // it would be refused.
    if (type == PART_CONTOUR || type == PART_DISCRETE || type == PART_TRACE ||
        type == PART_PROFILE || type == PART_ARROW || (part > 0 && is_part_a_copy(part) > 0))
      marks[SLOT_ELT_REP] = 0;
    int in_use = viewp_inuse_mask();
    viewport_vis_part_changed_pattern(&in_use, 1);
  }
  if (kind == 0 || kind == 1) mark_creation(type, marks, values);
  float old[PART_ATTR_SLOTS];
  for (float &o : old) o = -1.0f;
  // The recorder merges the viewport mask into the values it is given, here
  // against no earlier values: a copy keeps the part's own mask as it is.
  float now[PART_ATTR_SLOTS];
  memcpy(now, values, sizeof now);
  // Extracts, cut pieces, boundaries and isovolumes have no creation
  // attributes of their own (their count is -1), but their general slots
  // are their own (a part made again takes its defaults, or its source's
  // as they are then): they are recorded as any other part's are.
  const int count = Part_natt[type] < 0 && kind == 2 ? PART_ATTR_SLOTS : Part_natt[type];
  cmd_setrec_partatt(part, old, now, "", desc, count, Part_cat_map[type], creation, marks,
                     part == -1 ? 1 : 0, 0, begin_form);
}
