// Subset parts: chosen nodes and elements of parent parts, built by the case
// server from a description text that the part record keeps.
//
// The description is a sequence of entries, one per parent:
//   "part_num" | "part_des"  (case ignored, first 8 characters; the word runs
//                             to the next blank), blanks,
//   a part token             (a decimal number, or a part's description; it
//                             runs to the next "nodes", trailing blanks cut),
//   "nodes:" ranges          (up to "elems:"),
//   "elems:" ranges          (up to the next entry or the end).
// Ranges are comma-separated items "n" or "first-last" (blanks allowed).
// Text before the first entry is ignored.  Editors parse the text into a
// list of Subset_linfo_rec, change it and write it back.
#pragma once

#include <string>
#include <vector>

// One entry of a description, in a doubly linked list held by its head.
struct Subset_linfo_rec {
  int part_id;             // parent part number; -1 when a description named no part
  int by_desc;             // 0 written as "part_num", 1 as "part_des"
  char *node_text;         // the node section from its keyword "nodes:", or null (malloc)
  char *elem_text;         // the element section from its keyword "elems:", or null (malloc)
  Subset_linfo_rec *prev;  // list links
  Subset_linfo_rec *next;
};

// The parent numbers of the entries of text, in text order.  A "part_num"
// token reads as a decimal (an unreadable one reads 0) and is valid when it
// is 0..4999 and the part exists; a "part_des" token gives the first part
// of that description (case ignored), or -1.  Invalid numbers are kept only
// with keep_invalid.  1 all valid, -1 one was not, -2 (nothing) for null.
int subset_parse_returnpartinfo(const char *text, std::vector<int> *numbers, int keep_invalid);
// The first entry of text whose part is part: where it starts, its node
// section (at "nodes"), its element section (at "elems:") and its end.  1
// found, -1 not found, -2 null text.
int subset_parse_returninfoptrs(int part, const char *text, const char **entry,
                                const char **nodes, const char **elems, const char **end);
// Parses text into the list at *head, reusing its entries in order; left
// over entries are freed (the head becomes null when none is filled).  A
// null text frees the list.  1, or -1 when an allocation failed.
int subset_parse_returnlinkedinfo(const char *text, Subset_linfo_rec **head);
// Writes the list as a description into *out: for each entry "part_num N "
// (a part that exists) or "part_des DESCRIPTION " (the part's current
// description), then its node and element sections ("nodes: ", "elems: "
// when null), each ending in a blank.  Entries naming no part are left
// out.  1, -2 for an empty list, -1 when an allocation failed.
int subset_glue_returndesc(std::string *out, const Subset_linfo_rec *head);
// Adds an entry without sections for part (by_desc: for the part desc
// names), in ascending part order: its 1-based position; -2 when the part
// is already listed or no part has that description; -1 on allocation
// failure.
int subset_insert_bypartinlinkedinfo(int part, const char *desc, int by_desc,
                                     Subset_linfo_rec **head);
// Sets the sections of the entry at 1-based position pos: which 1 or 3 the
// node text "nodes: " + nodes, which 2 or 3 the element text "elems: " +
// elems (null ranges: the keyword and its blank alone).  1; -2 no such
// position; -1 on allocation failure.
int subset_updtnodeelem_forposinlinkedinfo(int pos, const char *nodes, const char *elems,
                                           int which, Subset_linfo_rec **head);
// Removes the first entry of part (by_desc: of the part desc names).  1, or
// -2 when no part is named or it is not listed.
int subset_delete_bypartinlinkedinfo(int part, const char *desc, int by_desc,
                                     Subset_linfo_rec **head);
// Removes the entry at 1-based position pos.  1, or -1 when there is none.
int subset_delete_posinlinkedinfo(int pos, Subset_linfo_rec **head);
// Frees every entry; the head becomes null.
void subset_delete_entirelinkedinfo(Subset_linfo_rec **head);

// Checks the ranges of a written (numbers only) description, normalising it
// in place first: line feeds become commas, a comma that follows another
// (blanks between) becomes a blank, and a comma before the end of the text
// becomes a blank.  1, or -1 with the message in Quivane_errbuf naming the
// part, the list and the first bad item (modifying picks the "modify"
// wording).
int subset_check_ranges(std::string *text, int modifying);

// Creates a subset part from the description text with the 108 creation
// slots attr, named name (null: the server's name).  1, or -1 with the
// message in Quivane_errbuf and no part made.
int create_subset_part(const float *attr, const char *text, const char *name);
// Has the server build the subset part at table index i again from its
// stored description, then its dependants.  1, or -1 with the message in
// Quivane_errbuf and the part unchanged.
int modify_subset_part(int i);
// Removes the deleted part's entry from subset part subset's description.
void modify_subset_desc_part_deleted(int subset, int deleted);
