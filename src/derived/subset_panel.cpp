// Subset quick-interaction panel logic (see subset_panel.h).
#include "derived/subset_panel.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/screen.h"
#include "data/pbuild.h"
#include "derived/intr_part_apply.h"
#include "derived/quick_panels.h"
#include "derived/subset_cmds.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "parts/attribute.h"
#include "parts/part_apply.h"

// Lets the user edit a list of parent parts with their node and element ranges, and turns that
// list into the description of a new or changed subset part. The widgets are reached only through
// the hooks. Typed ranges live in the text widget until they are stored into the entry at Shown,
// so create and update store them first and then glue the list into text. After entries are added
// or removed, refill_list must run before choose, because choose looks up its row in Row_pos.
Subset_panel_hooks Subset_panel_calls;

namespace {

enum { SLOT_SUBSET_UPDATE = 46 };

// Counts list entries, not widget rows, so inserting or deleting an entry can make it point at
// another parent.
int Shown = 0;              // list position shown in the range text, 0 none
int Edited = 0;             // the range text may have been typed since it was filled
std::vector<int> Row_pos;   // list position of each widget row (row r at r - 1)

// Counts entries without a row too, unlike Row_pos.size().
int count_entries() {
  int n = 0;
  for (const Subset_linfo_rec *e = Part_subset_linked_info; e; e = e->next) n++;
  return n;
}
Subset_linfo_rec *entry_at(int pos) {
  Subset_linfo_rec *e = Part_subset_linked_info;
  for (int k = 1; e && k < pos; k++) e = e->next;
  // A position below 1 would otherwise return the head, since the loop does not run.
  return pos >= 1 ? e : nullptr;
}
int row_of(int pos) {
  for (size_t r = 0; r < Row_pos.size(); r++)
    if (Row_pos[r] == pos) return (int)r + 1;
  return 0;
}
void set_text(const char *t) {
  if (Subset_panel_calls.text_set) Subset_panel_calls.text_set(t);
}
int show_kind() {
  return Subset_panel_calls.show_kind ? Subset_panel_calls.show_kind() : SUBSET_SHOW_ELEMENTS;
}
void refill_list() {
  std::vector<std::string> rows;
  subset_list_rows(Part_subset_linked_info, &rows, &Row_pos);
  if (Subset_panel_calls.list_fill) Subset_panel_calls.list_fill(rows);
}
// Chooses list position pos without the user: its row and its ranges.
void choose(int pos) {
  // An entry without a row gives 0: nothing is selected, Shown becomes 0 and the range text is
  // emptied.
  const int row = row_of(pos);
  if (row && Subset_panel_calls.list_choose) Subset_panel_calls.list_choose(row);
  Shown = row ? pos : 0;
  intrsubset_init_nodeeleminfo(Shown ? pos : -1);
}
// The ranges after the section keyword of text, blanks skipped.
std::string ranges_of(const char *section) {
  // An entry just added has null sections until ranges are stored. "nodes: 1,3,8-100" gives
  // "1,3,8-100".
  if (!section) return "";
  const char *colon = strchr(section, ':');
  if (!colon) return "";
  colon++;
  while (*colon == ' ' || *colon == '\t') colon++;
  return colon;
}

}  // namespace

void subset_list_rows(const Subset_linfo_rec *head, std::vector<std::string> *rows,
                      std::vector<int> *positions) {
  rows->clear();
  if (positions) positions->clear();
  int pos = 0;
  for (const Subset_linfo_rec *e = head; e; e = e->next) {
    pos++;
    const std::string line = e->part_id == -1 ? "" : subset_list_item(e->part_id);
    // pos has already advanced, so skipped entries still use up a position. With three entries
    // whose second has part_id -1, positions becomes 1, 3 and widget row 2 leads to entry 3.
    if (line.empty()) continue;
    rows->push_back(line);
    if (positions) positions->push_back(pos);
  }
}

int intrsubset_shown_position() { return Shown; }

void intrsubset_init_sect(int count, const int *numbers) {
  if (count < 1 || !numbers) return;
  const int part = numbers[0];
  // The part's attributes are read into an array of the panel's own: the
  // command-side pending change (Part_mod_attr) may hold the values of a
  // "part:" modify block that a refresh in its middle fills the panel for.
  float attr[PART_ATTR_SLOTS];
  char desc[PART_DESC_TEXT] = "";
  char *creation = nullptr;
  part_attributes(part, PART_SUBSET, attr, nullptr, desc, &creation, 0);
  if (part == -1) {
    // Part -1 starts with no parents. Otherwise the parser refills the existing entries in place
    // and frees the surplus, so entry pointers must not be kept across this call; a null
    // description empties the list.
    subset_delete_entirelinkedinfo(&Part_subset_linked_info);
  } else if (subset_parse_returnlinkedinfo(creation, &Part_subset_linked_info) != 1) {
    disperr("Error initializing subset part information. Could not allocate space.");
    free(creation);
    free(Part_mod_subsetdesc);
    Part_mod_subsetdesc = nullptr;
    return;
  }
  free(Part_mod_subsetdesc);
  // Takes over the allocated text, so creation must not be freed after this point.
  Part_mod_subsetdesc = creation;
  // Read before refill_list replaces Row_pos. If no rows were listed before, nothing is chosen and
  // Shown stays 0.
  const bool had_rows = !Row_pos.empty();
  set_text("");
  Shown = 0;
  Edited = 0;
  refill_list();
  if (had_rows) choose(1);
  if (Subset_panel_calls.sensitive) Subset_panel_calls.sensitive(!part_is_a_copy(part));
}

void intrsubset_init_nodeeleminfo(int pos) {
  const Subset_linfo_rec *e = pos == -1 ? nullptr : entry_at(pos);
  if (!e) {
    set_text("");
  } else {
    const char *section = show_kind() == SUBSET_SHOW_NODES ? e->node_text : e->elem_text;
    set_text(ranges_of(section).c_str());
  }
  // Cleared after the fill, as the text now matches the list; this also drops a mark set while the
  // field was being filled.
  Edited = 0;
}

int intrsubset_update_nodeelem_posinlinklist(int pos, int kind) {
  const std::string text =
      Subset_panel_calls.text_get ? Subset_panel_calls.text_get() : std::string();
  // The text is passed for both sections, but only the one picked here is replaced: 1 the nodes, 2
  // the elements. It is stored behind its keyword, as in "nodes: 5-9".
  const int which = kind == SUBSET_SHOW_NODES ? 1 : 2;
  const int got = subset_updtnodeelem_forposinlinkedinfo(pos, text.c_str(), text.c_str(), which,
                                                         &Part_subset_linked_info);
  // Only a failed allocation counts as failure; -2, for a position without an entry, is returned
  // as 1.
  return got == -1 ? -1 : 1;
}

int intrsubset_update_nodeelem_inlinklist(int kind) {
  if (!Shown) return 1;
  if (intrsubset_update_nodeelem_posinlinklist(Shown, kind) != 1) return -1;
  intrsubset_init_nodeeleminfo(Shown);
  return 1;
}

// Call this only on a real change of kind, and once the show_kind hook reports the new one. The
// store assumes the other kind is on screen, and the refill asks the hook which section to show.
void intrsubset_showwhich_chng(int kind) {
  // The text on screen still holds the ranges of the other kind.
  const int before = kind == SUBSET_SHOW_NODES ? SUBSET_SHOW_ELEMENTS : SUBSET_SHOW_NODES;
  if (Shown && intrsubset_update_nodeelem_posinlinklist(Shown, before) != 1) {
    disperr("Could not modify node/element information.");
    return;
  }
  intrsubset_init_nodeeleminfo(Shown ? Shown : -1);
}

void intrsubset_frompart_select(int row, int by_user) {
  const int pos = row >= 1 && row <= (int)Row_pos.size() ? Row_pos[row - 1] : 0;
  if (row >= 1 && Subset_panel_calls.list_choose) Subset_panel_calls.list_choose(row);
  // The store must come before Shown moves, or the typed ranges would go to the newly selected
  // parent. With by_user 0 typed text is dropped.
  if (by_user && Edited && Shown &&
      intrsubset_update_nodeelem_posinlinklist(Shown, show_kind()) != 1) {
    disperr("Could not modify node/element information.");
    return;
  }
  Shown = pos;
  intrsubset_init_nodeeleminfo(pos ? pos : -1);
}

void intrsubset_text_modify() { Edited = 1; }

int intrsubset_add_frompart(const char *text) {
  char *end = nullptr;
  const long n = text ? strtol(text, &end, 10) : -1;
  // end == text means no digits were found; text after the number is ignored, so "12 abc" means
  // part 12. The upper bound keeps the cast to int in range.
  if (!text || end == text || n < 0 || n > 1000000) {
    disperr("Invalid part number.");
    return -1;
  }
  const int part = (int)n;
  const int type = get_part_type(part);
  if (type < 0) {
    disperr("Part does not exist.");
    return -1;
  }
  if (type != PART_MODEL && type != PART_CUT) {
    disperr("Only Model parts can be used for creating subset parts.");
    return -1;
  }
  if (is_part_a_group(part) == 1) {
    disperr("Part groups cannot be used in creating subset parts.");
    return -1;
  }
  // Comparing with the head alone relies on the listed parents already sharing one case.
  if (Part_subset_linked_info &&
      which_case_for_part(Part_subset_linked_info->part_id) != which_case_for_part(part)) {
    disperr("Parts used to create a subset part must be of the same case.");
    return -1;
  }
  // Ranges typed for the entry shown stay with it.
  if (Shown && Edited) intrsubset_update_nodeelem_posinlinklist(Shown, show_kind());
  // Inserts in ascending part order, so later positions shift: with parents 3 and 8 and entry 2
  // shown, adding 5 returns 2 and moves 8 to position 3. That is why the shown ranges are stored
  // first.
  const int pos = subset_insert_bypartinlinkedinfo(part, nullptr, 0, &Part_subset_linked_info);
  if (pos == -1) {
    disperr("Memory allocation failed. Part not added.");
    return -1;
  }
  if (pos == -2) {
    disperr("Part is already in the list. Part not added.");
    return -1;
  }
  std::string desc;
  // A failure here only gives a message; the new parent stays in the list and the earlier
  // description is kept.
  if (subset_glue_returndesc(&desc, Part_subset_linked_info) == -1) {
    disperr("Memory allocation failed trying to set up subset partedit structure.");
  } else {
    free(Part_mod_subsetdesc);
    Part_mod_subsetdesc = strdup(desc.c_str());
  }
  refill_list();
  choose(pos);
  return 1;
}

int intrsubset_delete_frompart() {
  if (!Shown) {
    disperr("No parts selected in the Subset Part list to delete.");
    return -1;
  }
  const int before = count_entries();
  if (subset_delete_posinlinkedinfo(Shown, &Part_subset_linked_info) != 1) {
    disperr("Error deleting the specified part.");
    return -1;
  }
  // The old position now names the following entry or none. Text typed for the deleted parent is
  // discarded.
  Shown = 0;
  refill_list();
  // At least one entry is left, so the first becomes current.
  if (before >= 2)
    choose(1);
  else
    intrsubset_init_nodeeleminfo(-1);
  return 1;
}

// Stores the range text into the entry shown; -1 after message.
static int store_shown(const char *message) {
  // Stores whether or not Edited is set; with nothing shown there is nothing to store and the
  // result is 1.
  if (Shown && intrsubset_update_nodeelem_posinlinklist(Shown, show_kind()) != 1) {
    disperr(message);
    return -1;
  }
  return 1;
}

int intrsubset_create() {
  float base[PART_ATTR_SLOTS], values[PART_ATTR_SLOTS];
  char desc[PART_DESC_TEXT] = "";
  char *creation = nullptr;
  part_attributes(-1, PART_SUBSET, base, nullptr, desc, &creation, 0);
  free(creation);
  if (store_shown("Could not add new node/element information for creation.") != 1) return -1;
  std::string text;
  const int got = subset_glue_returndesc(&text, Part_subset_linked_info);
  if (got == -1) {
    disperr("Create: Memory allocation failed.");
    return -1;
  }
  // Returned only for an empty list; parents without ranges still give a description with bare
  // section keywords.
  if (got == -2) {
    disperr("No node or element information specified.");
    return -1;
  }
  memcpy(values, base, sizeof values);
  int flags[PART_ATTR_SLOTS] = {};
  // Flagged with 0.0 here, whereas intrsubset_update marks a changed description with 1.0.
  values[SLOT_SUBSET_UPDATE] = 0.0f;
  flags[SLOT_SUBSET_UPDATE] = 1;
  // A writable, null-terminated copy that lives until this function returns.
  std::vector<char> creation_text(text.begin(), text.end());
  creation_text.push_back('\0');
  part_create(PART_SUBSET, 0, nullptr, 0, base, values, desc, creation_text.data(), flags, 0, 0);
  part_refresh_after_create(PART_SUBSET, 1);
  return 1;
}

int intrsubset_update() {
  if (store_shown("Could not add new node/element information for creation.") != 1) return -1;
  std::string text;
  const int got = subset_glue_returndesc(&text, Part_subset_linked_info);
  if (got == -1) {
    disperr("Update: Memory allocation failed.");
    return -1;
  }
  if (got == -2) {
    disperr("No node or element information specified.");
    return -1;
  }
  free(Part_mod_subsetdesc);
  Part_mod_subsetdesc = strdup(text.c_str());
  // The new description and this mark are both put in place before the apply call, whose result is
  // returned unchanged.
  Part_mod_attr[SLOT_SUBSET_UPDATE] = 1.0f;
  Part_modchng_flags[SLOT_SUBSET_UPDATE] = 1;
  return intrgenpart_attr_apply(PART_SUBSET);
}
