// Subset parts: the part routines, the section logic and the "subset:"
// commands (see subset_cmds.h).
#include "derived/subset_cmds.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "base/screen.h"
#include "client/cmd_play.h"
#include "client/command_dlog.h"
#include "derived/derived_road.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "parts/attribute.h"
#include "parts/part_apply.h"
#include "parts/part_rout_stub.h"

// Keeps the parents of a subset part and their node and element ranges, moving them between a
// description text and a linked list. In commands, begin_subsetdesc opens a block whose lines
// gather in the Pending_ variables; each finished parent goes into Part_subset_linked_info, and
// end_subsetdesc turns that list into Part_mod_subsetdesc. The editor works on
// Part_wrking_subset_linfo, with Subset_section holding the selected position and the text on
// display. That text must be written back to the list before the selection, the kind shown or the
// description depends on it. The recorder writes a block that the same command lines read back.
int Subset_cmd_in_block = 0;
Subset_linfo_rec *Part_subset_linked_info = nullptr;
Subset_linfo_rec *Part_wrking_subset_linfo = nullptr;
Subset_section_state Subset_section = {0, SUBSET_SHOW_NODES, ""};
Subset_section_hooks Subset_section_calls = {};

namespace {

const int Desc_slot = 46;  // 1.0, flagged: the description changed
const size_t Wrap_after = 80;  // a recorded range line breaks after this many characters

// The block's pending parent and its range texts.
int Pending_parent = -1;
std::string Pending_ranges[2];  // nodes, elements
bool Pending_has[2] = {false, false};
int Pending_kind = 0;  // 0 range lines extend the nodes, 1 the elements

// Returns -1 so that a caller can report, set the error flag and leave in one statement.
int fail(const char *message) {
  if (message) disperr(message);
  Command_proc_err = 1;
  return -1;
}

// Pending_kind is left alone: a new parent goes on with the kind last named until a nodes or
// elements line changes it. begin_subsetdesc sets it back to nodes.
void discard_pending() {
  Pending_parent = -1;
  for (int k = 0; k < 2; k++) {
    Pending_ranges[k].clear();
    Pending_has[k] = false;
  }
}

// The pending parent with its ranges into the block's list; nothing when
// none is pending.  1, or -1 after the message.
int store_pending() {
  if (Pending_parent < 0) return 1;
  const int pos = subset_insert_bypartinlinkedinfo(Pending_parent, nullptr, 0,
                                                   &Part_subset_linked_info);
  int r = pos;
  // Positions count from 1 and negative results are errors. A null text stands for a kind that had
  // no line in the block; the 3 selects nodes (1) and elements (2) together.
  if (pos > 0)
    r = subset_updtnodeelem_forposinlinkedinfo(
        pos, Pending_has[0] ? Pending_ranges[0].c_str() : nullptr,
        Pending_has[1] ? Pending_ranges[1].c_str() : nullptr, 3, &Part_subset_linked_info);
  // Dropped before the result is looked at, so a parent that was refused is not tried again by the
  // next part line or at the end of the block.
  discard_pending();
  if (r == -2) return fail("Subset command error: Part is already in the list. Part not added.");
  if (r < 0) return fail("Subset command error: Memory allocation failed. Part not added.");
  return 1;
}

// The list's description into *out (heap, the old text freed): "" for an
// empty list.  false when it could not be made.
bool glue_into(char **out, const Subset_linfo_rec *list) {
  // The new text is complete before the old one is freed, so *out stays valid when this returns
  // false.
  std::string text;
  if (subset_glue_returndesc(&text, list) == -1) return false;
  char *copy = strdup(text.c_str());
  if (!copy) return false;
  free(*out);
  *out = copy;
  return true;
}

// A "part_num" or "part_des" line: the pending parent is stored, then the
// line's part becomes pending.
int part_line(const char *line, bool by_number) {
  // A part line is also what ends the previous parent, so an error here may concern that parent
  // and not the one on this line.
  if (store_pending() < 0) return -1;
  const char *blank = strpbrk(line, " \t");
  if (!blank)
    return fail(by_number ? "Error in subset part command: 'part_num' incorrect."
                          : "Error in subset part command: 'part_des' incorrect.");
  blank += strspn(blank, " \t");
  int n = -1;
  if (by_number) {
    // Trailing blanks would spoil the number: "part_num 12  " leaves "12", which must be a whole
    // number from 0 to MAX_PART_NUMBER - 1.
    std::string word = blank;
    while (!word.empty() && (word.back() == ' ' || word.back() == '\t')) word.pop_back();
    double v = 0.0;
    if (cmd_word_number(cmd_find_category("subset:"), "part_num", word, whole_range(0, MAX_PART_NUMBER - 1),
                        &v) < 0)
      return fail("Error in subset part command: 'part_num' incorrect.");
    n = (int)v;
  } else {
    // Blanks inside a description belong to it, so just the ends are trimmed.
    std::string desc = blank;
    while (!desc.empty() && (desc.back() == ' ' || desc.back() == '\t')) desc.pop_back();
    n = return_partnum_given_description(desc.c_str());
  }
  if (n < 0 || !part_by_number(n))
    return fail(by_number ? "Error in subset part command: 'part_num'. Part does not exist."
                          : "Error in subset part command: 'part_des'. Part does not exist.");
  Pending_parent = n;
  return 1;
}

// A line inside a description block.
int description_line(const char *text) {
  const char *line = text + strspn(text, " \t");
  if (line[0] == '?' && line[1] == '?') {
    std::string message;
    for (const char *q = line + 2; *q; q++) {
      if (q[0] == '\\' && q[1]) {
        message += " \n";
        q++;
      } else {
        message += *q;
      }
    }
    screen_usermesg(message.c_str(), 0, 0);
    cmd_playinterrupt();
    return 1;
  }
  if (strncasecmp(line, "part_num", 8) == 0) return part_line(line, true);
  if (strncasecmp(line, "part_des", 8) == 0) return part_line(line, false);
  // What is neither a message, a part line nor a kind is taken as range text without being checked
  // here.
  std::string word = line;
  while (!word.empty() && (word.back() == ' ' || word.back() == '\t')) word.pop_back();
  if (strcasecmp(word.c_str(), "nodes") == 0) {
    Pending_kind = 0;
    return 1;
  }
  if (strcasecmp(word.c_str(), "elements") == 0) {
    Pending_kind = 1;
    return 1;
  }
  try {
    // Lines of one kind are joined by a line feed, so "1-10" followed by "20" is kept as two
    // lines, the same break that record_ranges splits at.
    if (Pending_has[Pending_kind]) Pending_ranges[Pending_kind] += '\n';
    Pending_ranges[Pending_kind] += word;
    Pending_has[Pending_kind] = true;
  } catch (const std::bad_alloc &) {
    return fail("Error in subset part command: Memory alloc. failed.");
  }
  return 1;
}

// The ranges of a stored section ("nodes: ..."): after the first ':' and
// the blanks that follow it.
const char *ranges_of(const char *section) {
  if (!section) return "";
  // "nodes: 1-10" gives "1-10", and a text without a colon is taken whole. The result points into
  // section and lives no longer than it does.
  const char *colon = strchr(section, ':');
  const char *r = colon ? colon + 1 : section;
  return r + strspn(r, " \t");
}

// Records the ranges as lines: a break at every line feed and, once a line
// holds Wrap_after characters, at the next comma or blank (not written).
void record_ranges(const char *ranges) {
  std::string line;
  auto flush = [&] {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
    // Blank lines are not recorded, since reading one back would add an empty line to the ranges.
    if (!line.empty()) cmdrec(line.c_str());
    line.clear();
  };
  for (const char *q = ranges; *q; q++) {
    if (*q == '\n' || *q == '\r') {
      // The separator is dropped because the line break takes its place when the block is read
      // back. A run without comma or blank is not cut, so a line can grow past Wrap_after.
      flush();
    } else if (line.size() >= Wrap_after && (*q == ',' || *q == ' ' || *q == '\t')) {
      flush();
    } else if (!(line.empty() && (*q == ' ' || *q == '\t'))) {
      line += *q;
    }
  }
  flush();
}

// Outside immediate mode the section's change marks go.
bool immediate() {
  // Without the hook the mode counts as not immediate, so change marks are used.
  return Part_apply_windep.editor_immediate && Part_apply_windep.editor_immediate();
}

void call(void (*hook)()) {
  // The section hooks start out null, so the part and command code can run without an editor
  // window.
  if (hook) hook();
}

}  // namespace

// The fifth value of a row is the id that subset_cmdproc switches on, so the two must change
// together. Id 2 has no case there and ends in the default branch, as the description is set
// through the block instead.
const Cmd_keyword_rec Cmds_subset[] = {
    CMD_KEYWORD_NONE,
    {"dummy_chng_slot", 1, 'm', 0, CMD_NO_COMMAND, nullptr},
    {"create_desc", 1, 'm', 0, 2, nullptr},
    {"begin_subsetdesc", 0, 'z', 0, 3, nullptr},
    {"end_subsetdesc", 0, 'z', 0, 4, nullptr},
    {"create", 0, 'z', 0, 5, nullptr},
    {"select_default", 0, 'z', 0, 6, nullptr},
    {"begin", 0, 'z', 0, 7, nullptr},
    {"end", 0, 'z', 0, 8, nullptr},
    CMD_KEYWORD_END,
};

// ---- part routines -------------------------------------------------------------------

void subset_parts_init(float *attr, char *desc) {
  // For the defaults the section starts with no parents; for a part the list is rebuilt from its
  // description text.
  if (Part_default) {
    free(Part_wrking_createdesc);
    Part_wrking_createdesc = strdup("");
    subset_delete_entirelinkedinfo(&Part_wrking_subset_linfo);
  } else if (subset_parse_returnlinkedinfo(Part_wrking_createdesc, &Part_wrking_subset_linfo) < 0) {
    disperr("Error initializing subset part information. Could not allocate space.");
    return;
  }
  // The old text and position go before a new entry is selected, and the selection below passes
  // save 0; otherwise ranges of the part shown before could be written into the new list.
  Subset_section.ranges.clear();
  Subset_section.current = 0;
  call(Subset_section_calls.list_refresh);
  if (Part_wrking_subset_linfo) subset_frompart_select(1, 0);
  call(Subset_section_calls.show_ranges);
  part_detedit_sections_init(attr, desc);
}

// Accepts every value, as a subset has no numeric setting to test; derived_cmd_apply takes this
// function as its check.
int subset_check_createvalues(int, int *, float *) { return 1; }

void subset_parts_create(int, int, int *, float *base, float *values, char *desc, char *creation,
                         int *flags, int from_command) {
  // The description slot is flagged at every creation, so the recorder is handed the parents even
  // when the caller flagged nothing.
  values[Desc_slot] = 1.0f;
  flags[Desc_slot] = 1;
  cmd_setrec_partatt(-1, base, values, "", desc, PART_ATTR_SLOTS, Part_cat_map[PART_SUBSET],
                     creation, flags, 0, from_command, 0);
  if (create_subset_part(base, creation, desc) < 0) {
    // create_subset_part leaves its reason in Quivane_errbuf; Part_create_error is how the failure
    // travels on, since this function returns nothing.
    disperr(Quivane_errbuf);
    Part_create_error = 1;
  }
  if (!immediate()) subset_clear_changeindicators(base, flags);
}

void subset_createattr_apply(int slot, float *) {
  // The check is given the live array, so a copy taken beforehand is needed to put the values back
  // when it refuses.
  float saved[PART_ATTR_SLOTS];
  memcpy(saved, Part_wrking_attr, sizeof saved);
  if (!subset_check_createvalues(slot, Part_wrkingchng_flags, Part_wrking_attr)) {
    memcpy(Part_wrking_attr, saved, sizeof saved);
    return;
  }
  derived_editor_apply();
}

void subset_clear_changeindicators(float *, int *flags) {
  // Nothing happens without flags or when the description was not changed. After a creation the
  // flag is always set, because subset_parts_create sets it itself.
  if (flags && flags[Desc_slot]) call(Subset_section_calls.clear_marks);
}

// ---- commands ------------------------------------------------------------------------

int subset_cmdproc(const char *line, const char *, const char *, const char *params,
                   int, int kw_row, int id, const int *, int) {
  // Inside a block each line is description text until id 4 arrives. This stands before the
  // keyword test because range lines match no keyword and would be refused as illegal commands.
  if (Subset_cmd_in_block && id != 4) {
    Command_proc_err = 0;
    // A line of the category names its keyword and values; a continued line is whole.
    const char *text = line ? line : "";
    // "subset: nodes" leaves " nodes", whose leading blank description_line skips.
    if (strncasecmp(text, "subset:", 7) == 0) text += 7;
    return description_line(text) < 0 || Command_proc_err ? -1 : 1;
  }
  if (kw_row == CMD_NOT_FOUND) return fail("Illegal command.");
  Command_proc_err = 0;
  switch (id) {
    case 3:
      Subset_cmd_in_block = 1;
      // Leftovers of a block that never reached its end must not slip into this one.
      discard_pending();
      Pending_kind = 0;
      subset_delete_entirelinkedinfo(&Part_subset_linked_info);
      break;
    case 4: {
      // The block closes before anything can fail, so that an error at its end does not make the
      // commands that follow count as description text.
      Subset_cmd_in_block = 0;
      // The last parent has no part line after it to store it, so that happens here. The order
      // matters: store, turn the list into text, and just then free the list, which is done on the
      // error paths too.
      const int stored = store_pending();
      const bool glued = stored > 0 && glue_into(&Part_mod_subsetdesc, Part_subset_linked_info);
      subset_delete_entirelinkedinfo(&Part_subset_linked_info);
      discard_pending();
      if (stored < 0) return -1;
      if (!glued) return fail("Memory allocation failed trying to set up subset partedit structure.");
      // The slot holds a mere marker; the description itself travels in Part_mod_subsetdesc.
      Part_mod_attr[Desc_slot] = 1.0f;
      Part_modchng_flags[Desc_slot] = 1;
      break;
    }
    case 5: {
      float base[PART_ATTR_SLOTS];
      part_attributes(-1, PART_SUBSET, base, nullptr, nullptr, nullptr, 0);
      const int r = derived_cmd_create(PART_SUBSET, base);
      // Freed whether or not the creation worked, so each create needs its own description block
      // before it.
      free(Part_mod_subsetdesc);
      Part_mod_subsetdesc = nullptr;
      discard_pending();
      return r;
    }
    case 6:
      if (derived_cmd_select_default(PART_SUBSET, "subset_dlog", "subset_cmdproc") < 0) return -1;
      break;
    case 7:
      derived_cmd_begin();
      return 1;
    case 8:
      break;
    default:
      // The rows that take a value carry nothing a command can set.
      return fail(params && params[strspn(params, " \t")] ? "Bad data passed to subset_cmdproc()"
                                                          : "subset: Bad parameter");
  }
  // The block's start and end, select_default and end come here; create and begin have returned
  // already.
  return derived_cmd_apply(PART_SUBSET, subset_check_createvalues, Part_mod_subsetdesc);
}

int subset_cmdrec(int, int, const char *category, int slot, float *, float *, const char *text,
                  int *) {
  if (slot != Desc_slot) {
    disperr("Error recording Subset attributes. Contact support.");
    return 0;
  }
  char line[PART_NAME_TEXT + 64];
  snprintf(line, sizeof line, "%s begin_subsetdesc", category);
  cmdrec(line);
  // A private list, parsed from the text for this recording alone, so it is freed on both ways out
  // and the editor's list is not touched.
  Subset_linfo_rec *list = nullptr;
  if (subset_parse_returnlinkedinfo(text, &list) < 0) {
    subset_delete_entirelinkedinfo(&list);
    disperr("Error recording subset part information. Could not allocate space.");
    return -1;
  }
  for (const Subset_linfo_rec *e = list; e; e = e->next) {
    char desc[PART_NAME_TEXT];
    // A parent that no longer exists is left out, as its part line would fail when the block is
    // read back.
    if (e->part_id < 0 || part_descrip(e->part_id, desc, 0) != 1) continue;
    // The number is written only if the parent was not given by description, recording by number
    // is on and no context file is in use; otherwise the description names it.
    if (!e->by_desc && Cmd_record_parts_by_number && !Context_file)
      snprintf(line, sizeof line, "part_num %d", e->part_id);
    else
      snprintf(line, sizeof line, "part_des %s", desc);
    cmdrec(line);
    // Both kinds are named for every parent, even with no ranges. Part 3 with nodes 1-10 gives
    // "part_num 3", "nodes", "1-10" and "elements", so the kind left over from the previous parent
    // cannot misplace a range.
    cmdrec("nodes");
    record_ranges(ranges_of(e->node_text));
    cmdrec("elements");
    record_ranges(ranges_of(e->elem_text));
  }
  snprintf(line, sizeof line, "%s end_subsetdesc", category);
  cmdrec(line);
  subset_delete_entirelinkedinfo(&list);
  return 0;
}

// ---- section logic -------------------------------------------------------------------

std::string subset_list_item(int n) {
  const Part_rec *p = part_by_number(n);
  if (!p) return "";
  char item[PART_NAME_TEXT + 32];
  // Numbers below 10 are padded to two places and cases count from 1: part 3 of case index 0 reads
  // " 3-(C1) name", part 12 "12-(C1) name".
  snprintf(item, sizeof item, n < 10 ? "%2d-(C%d) %s" : "%d-(C%d) %s", n, p->case_index + 1,
           p->name);
  return item;
}

// After Add, Delete or a Show change the description counts as changed.
static void mark_description_changed() {
  // The flag is set in either mode; the visible mark is for waiting changes, so immediate mode
  // goes without it.
  Part_wrkingchng_flags[Desc_slot] = 1;
  if (!immediate()) call(Subset_section_calls.mark_changed);
}

int subset_add_frompart(int n) {
  if (n < 0) {
    disperr("Invalid part number.");
    return -1;
  }
  // The upper limit is tested before the lookup, so a number out of range is reported like a part
  // that does not exist.
  const Part_rec *p = n < MAX_PART_NUMBER ? part_by_number(n) : nullptr;
  if (!p) {
    disperr("Part does not exist.");
    return -1;
  }
  if (p->type != PART_MODEL && p->type != PART_CUT) {
    disperr("Only Model parts and Cut parts can be used.");
    return -1;
  }
  if (Part_wrking_subset_linfo) {
    // Comparing with the first entry is enough for parents added here, since each one passed this
    // same test. It is skipped when the first parent is gone.
    const Part_rec *first = part_by_number(Part_wrking_subset_linfo->part_id);
    if (first && first->case_index != p->case_index) {
      disperr("Parts used to create a subset part must be of the same case.");
      return -1;
    }
  }
  const int pos = subset_insert_bypartinlinkedinfo(n, nullptr, 0, &Part_wrking_subset_linfo);
  if (pos == -1) {
    disperr("Memory allocation failed. Part not added.");
    return -1;
  }
  if (pos == -2) {
    disperr("Part is already in the list. Part not added.");
    return -1;
  }
  if (!glue_into(&Part_wrking_createdesc, Part_wrking_subset_linfo)) {
    disperr("Memory allocation failed trying to set up subset partedit structure.");
    return -1;
  }
  call(Subset_section_calls.list_refresh);
  subset_frompart_select(pos, 0);
  mark_description_changed();
  return 1;
}

int subset_delete_frompart() {
  if (Subset_section.current < 1) {
    disperr("No parts selected in the Subset Part list to delete.");
    return -1;
  }
  // Counted before the removal: 1 means that the list is now empty and the field is cleared, while
  // 3 leaves two entries, of which the first is selected.
  int before = 0;
  for (const Subset_linfo_rec *e = Part_wrking_subset_linfo; e; e = e->next) before++;
  if (subset_delete_posinlinkedinfo(Subset_section.current, &Part_wrking_subset_linfo) < 0) {
    disperr("Error deleting the specified part.");
    return -1;
  }
  // The text on display belongs to the deleted entry, so the position is reset and the next
  // selection does not save; otherwise its ranges would go to the entry that moved up.
  Subset_section.current = 0;
  call(Subset_section_calls.list_refresh);
  if (before < 2) {
    Subset_section.ranges.clear();
    call(Subset_section_calls.show_ranges);
  } else {
    subset_frompart_select(1, 0);
  }
  mark_description_changed();
  return 1;
}

int subset_update_nodeelem_posinlinklist(int pos, int kind) {
  const char *r = Subset_section.ranges.c_str();
  const bool nodes = kind == SUBSET_SHOW_NODES;
  // Just one kind is passed, with its own selector 1 or 2, so the stored ranges of the other kind
  // stay as they are.
  return subset_updtnodeelem_forposinlinkedinfo(pos, nodes ? r : nullptr, nodes ? nullptr : r,
                                                nodes ? 1 : 2, &Part_wrking_subset_linfo);
}

int subset_update_nodeelem_inlinklist(int kind) {
  return subset_update_nodeelem_posinlinklist(Subset_section.current, kind);
}

void subset_init_nodeeleminfo(int pos) {
  const Subset_linfo_rec *e = Part_wrking_subset_linfo;
  // Position 3 takes two steps. Position 0, or one past the end, finds no entry and shows an empty
  // field.
  for (int k = 1; e && k < pos; k++) e = e->next;
  Subset_section.ranges.clear();
  if (e && pos >= 1)
    Subset_section.ranges =
        ranges_of(Subset_section.show == SUBSET_SHOW_NODES ? e->node_text : e->elem_text);
  call(Subset_section_calls.show_ranges);
}

int subset_frompart_select(int pos, int save) {
  // The text is saved under the old position before current changes. When saving fails the old
  // selection stays, with its text still in the field.
  if (save && Subset_section.current >= 1 &&
      subset_update_nodeelem_inlinklist(Subset_section.show) < 0) {
    disperr("Could not modify node/element information.");
    return -1;
  }
  Subset_section.current = pos;
  subset_init_nodeeleminfo(pos);
  return 1;
}

int subset_showwhich_chng(int kind) {
  // The text in the field belongs to the other kind.
  const int shown = kind == SUBSET_SHOW_ELEMENTS ? SUBSET_SHOW_NODES : SUBSET_SHOW_ELEMENTS;
  // The kind on display is derived from the new one, not read from Subset_section.show, so this
  // must be called only on a real change; a repeated call would store node ranges as element
  // ranges or the reverse.
  if (Subset_section.current >= 1 && subset_update_nodeelem_inlinklist(shown) < 0) {
    disperr("Could not modify node/element information.");
    return -1;
  }
  Subset_section.show = kind;
  subset_init_nodeeleminfo(Subset_section.current);
  mark_description_changed();
  return 1;
}

int subset_prepare_createdesc(int apply) {
  // Ranges still in the field are not yet in the list, so they are saved first; the text made from
  // the list would otherwise lack the latest typing.
  if (Subset_section.current >= 1 && subset_update_nodeelem_inlinklist(Subset_section.show) < 0) {
    disperr(apply ? "Could not add new node/element information for update."
                  : "Could not add new node/element information for creation.");
    return -1;
  }
  // Deletions and range edits change just the list, so the description is made anew here before it
  // is used for a creation or an update.
  if (!glue_into(&Part_wrking_createdesc, Part_wrking_subset_linfo)) {
    disperr("Memory allocation failed trying to set up subset partedit structure.");
    return -1;
  }
  Part_wrking_attr[Desc_slot] = 1.0f;
  Part_wrkingchng_flags[Desc_slot] = 1;
  return 1;
}
