// Subset parts and their description (see subset_part.h).  The text kept in
// the part record is the master copy; lists are scratch structures made
// from it.  Messages for the user go into Quivane_errbuf.
//
// Wire, on the channel of the subset part's case:
//   "subset part" (11)  int parent count n, int part number, int text length L
//                       -> int (-1: the server cannot take it; nothing follows)
//                       int array n parents, string of exactly L bytes (the
//                       written, checked description, numbers only)
//                       -> int (-1: building failed)
#include "derived/subset_part.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_map>

#include "base/ccp.h"
#include "base/screen.h"
#include "client/cases.h"
#include "client/conect.h"
#include "derived/derived_road.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "parts/part_apply.h"

namespace {

const char *const Source = "subset_part";

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The first place at or after from where what starts (case ignored), or npos.
size_t find_nocase(const std::string &s, const char *what, size_t from) {
  const size_t n = strlen(what);
  for (size_t k = from; k + n <= s.size(); k++)
    if (strncasecmp(s.c_str() + k, what, n) == 0) return k;
  return std::string::npos;
}

// The next entry keyword ("part_num" or "part_des") at or after from.
size_t next_keyword(const std::string &s, size_t from) {
  const size_t a = find_nocase(s, "part_num", from), b = find_nocase(s, "part_des", from);
  return a < b ? a : b;
}

// The leading decimal of a token as atoi reads it (bounded; 0 when none).
int leading_number(const std::string &t) {
  size_t k = 0;
  while (k < t.size() && blank(t[k])) k++;
  bool minus = false;
  if (k < t.size() && (t[k] == '+' || t[k] == '-')) minus = t[k++] == '-';
  long long v = 0;
  for (; k < t.size() && isdigit((unsigned char)t[k]); k++)
    if (v < 1000000000) v = v * 10 + (t[k] - '0');
  return (int)(minus ? -v : v);
}

// One entry of a description, as offsets into the text.
struct Entry {
  size_t start;  // the keyword
  int by_desc;   // 0 "part_num", 1 "part_des"
  int part;      // the number read, or the part the description names (-1 none)
  bool valid;    // a number of an existing part
  size_t nodes, elems, end;
};

std::vector<Entry> scan(const std::string &s) {
  std::vector<Entry> out;
  size_t at = next_keyword(s, 0);
  while (at != std::string::npos) {
    Entry e{};
    e.start = at;
    e.by_desc = strncasecmp(s.c_str() + at, "part_num", 8) == 0 ? 0 : 1;
    size_t k = at + 8;
    while (k < s.size() && !blank(s[k])) k++;  // the rest of the keyword word
    while (k < s.size() && blank(s[k])) k++;
    const size_t next = next_keyword(s, k);
    e.end = next == std::string::npos ? s.size() : next;
    // The token stops at "nodes", and at the next entry when "nodes" is missing.
    size_t nodes = find_nocase(s, "nodes", k);
    if (nodes == std::string::npos || nodes > e.end) nodes = e.end;
    size_t tend = nodes;
    while (tend > k && blank(s[tend - 1])) tend--;
    const std::string token = s.substr(k, tend - k);
    if (e.by_desc == 0) {
      e.part = leading_number(token);
      e.valid = e.part >= 0 && e.part < MAX_PART_NUMBER && part_by_number(e.part);
    } else {
      // A token longer than any description names no part.
      e.part = token.size() < PART_NAME_USED ? return_partnum_given_description(token.c_str()) : -1;
      e.valid = e.part != -1;
    }
    e.nodes = nodes;
    const size_t elems = find_nocase(s, "elems:", nodes);
    e.elems = elems == std::string::npos || elems > e.end ? e.end : elems;
    out.push_back(e);
    at = next;
  }
  return out;
}

char *dup_range(const std::string &s, size_t from, size_t to) {
  char *t = (char *)malloc(to - from + 1);
  if (!t) return nullptr;
  memcpy(t, s.data() + from, to - from);
  t[to - from] = '\0';
  return t;
}

// *field becomes keyword + ranges (null: the keyword alone); false, with
// *field kept, when the text could not be made.
bool set_section(char **field, const char *keyword, const char *ranges) {
  const std::string t = std::string(keyword) + (ranges ? ranges : "");
  char *made = dup_range(t, 0, t.size());
  if (!made) {
    report_alloc_failure(__LINE__, Source, "subset_updtnodeelem_forposinlinkedinfo");
    return false;
  }
  free(*field);
  *field = made;
  return true;
}

Subset_linfo_rec *new_entry() {
  Subset_linfo_rec *e = (Subset_linfo_rec *)calloc(1, sizeof(Subset_linfo_rec));
  if (!e) report_alloc_failure(__LINE__, Source, "subset list");
  return e;
}

void free_entry(Subset_linfo_rec *e) {
  free(e->node_text);
  free(e->elem_text);
  free(e);
}

void unlink(Subset_linfo_rec *e, Subset_linfo_rec **head) {
  if (e->prev) e->prev->next = e->next;
  else *head = e->next;
  if (e->next) e->next->prev = e->prev;
  free_entry(e);
}

Subset_linfo_rec *at_position(int pos, Subset_linfo_rec *head) {
  if (pos < 1) return nullptr;
  for (int k = 1; head && k < pos; k++) head = head->next;
  return head;
}

// The part an insert or delete names: part, or the part desc names.
int named_part(int part, const char *desc, int by_desc) {
  if (!by_desc) return part;
  return desc ? return_partnum_given_description(desc) : -1;
}

void append_section(std::string *out, const char *text, const char *keyword) {
  if (!text) {
    *out += keyword;
    return;
  }
  *out += text;
  const size_t n = strlen(text);
  if (n == 0 || (text[n - 1] != ' ' && text[n - 1] != '\t')) *out += ' ';
}

void set_message(const char *text) { snprintf(Quivane_errbuf, sizeof Quivane_errbuf, "%s", text); }

bool digits_and_blanks(const std::string &s) {
  for (char c : s)
    if (!isdigit((unsigned char)c) && c != ' ' && c != '\t') return false;
  return true;
}

// An item of a range list: a number, or first-last with last >= first.
bool good_item(const std::string &item) {
  const size_t dash = item.find('-');
  if (dash == std::string::npos) return digits_and_blanks(item);
  const std::string a = item.substr(0, dash), b = item.substr(dash + 1);
  if (a.empty() || !digits_and_blanks(a) || !digits_and_blanks(b)) return false;
  return leading_number(b) >= leading_number(a);
}

// The first bad item (1-based) of a comma-separated list, 0 when all pass;
// *bad receives it.
int first_bad_item(const std::string &list, std::string *bad) {
  size_t at = 0;
  for (int k = 1;; k++) {
    const size_t comma = list.find(',', at);
    const std::string item = list.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
    if (!good_item(item)) {
      *bad = item;
      return k;
    }
    if (comma == std::string::npos) return 0;
    at = comma + 1;
  }
}

// The ranges from after the word at from (and the blanks after it) up to to,
// trailing blanks cut.
std::string ranges_after_word(const std::string &s, size_t from, size_t to) {
  size_t k = from;
  while (k < to && !blank(s[k])) k++;
  while (k < to && blank(s[k])) k++;
  size_t e = to;
  while (e > k && blank(s[e - 1])) e--;
  return s.substr(k, e - k);
}

// The description written with numbers only and checked, into *out.  1, or
// -1 with the message set.
int written_and_checked(const char *text, int modifying, std::string *out) {
  Subset_linfo_rec *list = nullptr;
  if (subset_parse_returnlinkedinfo(text, &list) != 1) {
    subset_delete_entirelinkedinfo(&list);
    set_message("Problems dealing with part descriptions");
    return -1;
  }
  for (Subset_linfo_rec *e = list; e; e = e->next) e->by_desc = 0;
  const int r = subset_glue_returndesc(out, list);
  subset_delete_entirelinkedinfo(&list);
  if (r != 1 || out->empty()) {
    set_message("Problems dealing with part numbers");
    return -1;
  }
  return subset_check_ranges(out, modifying);
}

// The subset request for part number with the parents and the text on
// channel ch.  1, or -1 with the message set.
int send_subset(int ch, const std::vector<int> &parents, int number, const std::string &text) {
  const int n = (int)parents.size(), len = (int)text.size();
  int first = -1, second = -1;
  if (ccsstr(ch, "subset part", 11) != 0 || ccsint(ch, n) != 0 || ccsint(ch, number) != 0 ||
      ccsint(ch, len) != 0 || ccrint(ch, 1, &first) != 0 || first == -1) {
    set_message("Problems allocating memory on the server");
    return -1;
  }
  if (ccsinn(ch, parents.data(), n) != 0 || ccsstr(ch, text.data(), len) != 0 ||
      ccrint(ch, 1, &second) != 0 || second == -1) {
    set_message("Problems building the subset part");
    return -1;
  }
  return 1;
}

// The case all parents belong to, or -1 when they are of several cases.
int parents_case(const std::vector<int> &parents) {
  int c = -1;
  for (int n : parents) {
    const Part_rec *p = part_by_number(n);
    if (!p) continue;
    if (c == -1) c = p->case_index;
    else if (p->case_index != c) return -1;
  }
  return c;
}

// The frame all parents share (slot 0 against the first one's truncated
// frame), or -1.
int common_frame(const std::vector<int> &parents) {
  const Part_rec *first = parents.empty() ? nullptr : part_by_number(parents[0]);
  if (!first) return -1;
  const float f = (float)(int)first->attributes[SLOT_FRAME];
  for (int n : parents) {
    const Part_rec *p = part_by_number(n);
    if (p && p->attributes[SLOT_FRAME] != f) return -1;
  }
  return (int)f;
}

bool store_description(int number, const char *text) {
  const int i = Part_cross[number];
  const size_t len = strlen(text);
  resize_part_array(i, PA_CREATION, (int)len + 1, 0);
  Part_rec *p = parts[i];
  if (!p->creation_desc || p->cap15 < (int)len + 1) return false;
  memcpy(p->creation_desc, text, len + 1);
  return true;
}

}  // namespace

int subset_parse_returnpartinfo(const char *text, std::vector<int> *numbers, int keep_invalid) {
  numbers->clear();
  if (!text) return -2;
  int r = 1;
  for (const Entry &e : scan(text)) {
    if (!e.valid) r = -1;
    if (e.valid || keep_invalid) numbers->push_back(e.part);
  }
  return r;
}

int subset_parse_returninfoptrs(int part, const char *text, const char **entry,
                                const char **nodes, const char **elems, const char **end) {
  if (!text) return -2;
  for (const Entry &e : scan(text))
    if (e.part == part) {
      *entry = text + e.start;
      *nodes = text + e.nodes;
      *elems = text + e.elems;
      *end = text + e.end;
      return 1;
    }
  return -1;
}

int subset_parse_returnlinkedinfo(const char *text, Subset_linfo_rec **head) {
  if (!text) {
    subset_delete_entirelinkedinfo(head);
    return 1;
  }
  const std::string s = text;
  const std::vector<Entry> entries = scan(s);
  Subset_linfo_rec *cur = *head, *last = nullptr;
  int filled = 0;
  // Two entries of one part both take the sections of the first.
  std::unordered_map<int, const Entry *> first;
  for (const Entry &e : entries) first.emplace(e.part, &e);
  for (const Entry &want : entries) {
    const Entry *e = first[want.part];
    if (!cur) {
      cur = new_entry();
      if (!cur) return -1;
      cur->prev = last;
      if (last) last->next = cur;
      else *head = cur;
    }
    char *nodes = dup_range(s, e->nodes, e->elems);
    if (!nodes) {
      report_alloc_failure(__LINE__, Source, "subset_parse_returnlinkedinfo");
      fprintf(stderr, "Error Allocating space for node info.\n");
      return -1;
    }
    char *elems = dup_range(s, e->elems, e->end);
    if (!elems) {
      free(nodes);
      report_alloc_failure(__LINE__, Source, "subset_parse_returnlinkedinfo");
      fprintf(stderr, "Error Allocating space for elem info.\n");
      return -1;
    }
    free(cur->node_text);
    free(cur->elem_text);
    cur->part_id = e->part;
    cur->by_desc = e->by_desc;
    cur->node_text = nodes;
    cur->elem_text = elems;
    filled++;
    last = cur;
    cur = cur->next;
  }
  // Entries left over go.
  while (cur) {
    Subset_linfo_rec *next = cur->next;
    free_entry(cur);
    cur = next;
  }
  if (last) last->next = nullptr;
  if (filled == 0) *head = nullptr;
  return 1;
}

int subset_glue_returndesc(std::string *out, const Subset_linfo_rec *head) {
  out->clear();
  if (!head) return -2;
  try {
    for (const Subset_linfo_rec *e = head; e; e = e->next) {
      if (e->by_desc == 0) {
        if (e->part_id < 0 || e->part_id >= MAX_PART_NUMBER || !part_by_number(e->part_id)) continue;
        *out += "part_num " + std::to_string(e->part_id) + " ";
      } else {
        char desc[PART_NAME_TEXT];
        if (part_descrip(e->part_id, desc, 0) != 1) continue;
        *out += std::string("part_des ") + desc + " ";
      }
      append_section(out, e->node_text, "nodes: ");
      append_section(out, e->elem_text, "elems: ");
    }
  } catch (const std::bad_alloc &) {
    report_alloc_failure(__LINE__, Source, "subset_glue_returndesc");
    out->clear();
    return -1;
  }
  return 1;
}

int subset_insert_bypartinlinkedinfo(int part, const char *desc, int by_desc,
                                     Subset_linfo_rec **head) {
  const int n = named_part(part, desc, by_desc);
  if (n == -1) return -2;
  Subset_linfo_rec *before = nullptr, *at = *head;
  int pos = 1;
  for (; at; before = at, at = at->next) {
    if (at->part_id == n) return -2;
    if (at->part_id > n) break;
    pos++;
  }
  for (Subset_linfo_rec *e = at; e; e = e->next)
    if (e->part_id == n) return -2;
  Subset_linfo_rec *e = new_entry();
  if (!e) return -1;
  e->part_id = n;
  e->prev = before;
  e->next = at;
  if (before) before->next = e;
  else *head = e;
  if (at) at->prev = e;
  return pos;
}

int subset_updtnodeelem_forposinlinkedinfo(int pos, const char *nodes, const char *elems,
                                           int which, Subset_linfo_rec **head) {
  Subset_linfo_rec *e = at_position(pos, *head);
  if (!e) return -2;
  if ((which == 1 || which == 3) && !set_section(&e->node_text, "nodes: ", nodes)) return -1;
  if ((which == 2 || which == 3) && !set_section(&e->elem_text, "elems: ", elems)) return -1;
  return 1;
}

int subset_delete_bypartinlinkedinfo(int part, const char *desc, int by_desc,
                                     Subset_linfo_rec **head) {
  const int n = named_part(part, desc, by_desc);
  if (n == -1) return -2;
  for (Subset_linfo_rec *e = *head; e; e = e->next)
    if (e->part_id == n) {
      unlink(e, head);
      return 1;
    }
  return -2;
}

int subset_delete_posinlinkedinfo(int pos, Subset_linfo_rec **head) {
  Subset_linfo_rec *e = at_position(pos, *head);
  if (!e) return -1;
  unlink(e, head);
  return 1;
}

void subset_delete_entirelinkedinfo(Subset_linfo_rec **head) {
  Subset_linfo_rec *e = *head;
  while (e) {
    Subset_linfo_rec *next = e->next;
    free_entry(e);
    e = next;
  }
  *head = nullptr;
}

int subset_check_ranges(std::string *text, int modifying) {
  std::string &s = *text;
  for (char &c : s)
    if (c == '\n') c = ',';
  for (size_t k = 0; k < s.size(); k++) {
    if (s[k] != ',') continue;
    size_t j = k + 1;
    for (;;) {
      while (j < s.size() && (s[j] == ' ' || s[j] == '\t')) j++;
      if (j < s.size() && s[j] == ',') {
        s[j] = ' ';  // runs of commas collapse into one
        continue;
      }
      break;
    }
    if (j >= s.size()) s[k] = ' ';
  }
  if (s.size() < 2) return 1;
  const char *verb = modifying ? "modify" : "create";
  size_t at = find_nocase(s, "part_num", 0);
  while (at != std::string::npos) {
    const size_t nodes = find_nocase(s, "nodes", at + 8);
    if (nodes == std::string::npos) return 1;
    const int number = leading_number(s.substr(at + 8, nodes - at - 8));
    if (number <= 0) return 1;
    const size_t next = find_nocase(s, "part_num", nodes);
    const size_t end = next == std::string::npos ? s.size() : next;
    size_t elems = find_nocase(s, "elems:", nodes);
    if (elems == std::string::npos || elems > end) elems = end;
    const std::string lists[2] = {ranges_after_word(s, nodes, elems),
                                  elems < end ? ranges_after_word(s, elems, end) : std::string()};
    for (int w = 0; w < 2; w++) {
      if (lists[w].empty()) continue;
      std::string bad;
      const int k = first_bad_item(lists[w], &bad);
      if (k == 0) continue;
      snprintf(Quivane_errbuf, sizeof Quivane_errbuf,
               "Cannot %s Subset part because of problems with:\n part: %d,  %s list item %d:  %s",
               verb, number, w == 0 ? "node" : "element", k, bad.c_str());
      return -1;
    }
    at = next;
  }
  return 1;
}

int create_subset_part(const float *attr, const char *text, const char *name) {
  std::vector<int> parents;
  subset_parse_returnpartinfo(text, &parents, 0);
  if (parents.empty()) {
    set_message("No valid parts form which to create");
    return -1;
  }
  // The parents' own server builds it: one case only.
  const int c = parents_case(parents);
  if (c < 0) {
    set_message("A subset part is made from parts of one case");
    return -1;
  }
  std::vector<int> number = derived_new_numbers(1);
  if (number.empty()) {
    derived_no_number();
    set_message("Trying to exceed maximum number of parts");
    return -1;
  }
  std::string written;
  if (written_and_checked(text, 0, &written) != 1) return -1;
  Derived_case_switch keep(c);
  const int ch = Isockt[c];
  if (send_subset(ch, parents, number[0], written) != 1) return -1;
  char server_name[PART_NAME_TEXT];
  const int status = derived_part_info_one(ch, number[0], server_name, 79);
  const char *given = name ? name : status == -1 ? "Subset - empty" : server_name;
  const int frame = common_frame(parents);
  float a[PART_ATTR_SLOTS];
  memcpy(a, attr, sizeof a);
  if (!derived_make_record(number[0], given, PART_SUBSET, c, parents, a,
                           frame >= 0 ? frame : our_rint(a[SLOT_FRAME]))) {
    set_message("Problems building the subset part");
    return -1;
  }
  if (!store_description(number[0], text))
    report_alloc_failure(__LINE__, Source, "create_subset_part");
  if (status != -1) {
    derived_ranges(number);
    derived_load_and_build(number);
  }
  derived_redraw();
  Case_num = keep.saved;
  derived_remember(number);
  return 1;
}

int modify_subset_part(int i) {
  if (i < 0 || i >= Num_p_loaded || !parts[i]) return -1;
  const Part_rec *p = parts[i];
  const int number = p->number, c = p->case_index;
  const std::string text = p->creation_desc ? p->creation_desc : "";
  std::vector<int> parents;
  subset_parse_returnpartinfo(text.c_str(), &parents, 0);
  if (parents.empty()) {
    set_message("No valid parts from which to modify");
    return -1;
  }
  std::string written;
  if (written_and_checked(text.c_str(), 1, &written) != 1) return -1;
  Derived_case_switch keep(c);
  // The part's own server builds it again.
  if (send_subset(Isockt[c], parents, number, written) != 1) return -1;
  resize_part_array(i, PA_CHILDREN, (int)parents.size(), 0);
  if (part_array_capacity(i, PA_CHILDREN, 0) >= (int)parents.size()) {
    memcpy(parts[i]->children, parents.data(), sizeof(int) * parents.size());
    parts[i]->children_count = (int)parents.size();
  }
  derived_dependency_begin(number);
  derived_dependency_end();
  return 1;
}

void modify_subset_desc_part_deleted(int subset, int deleted) {
  const Part_rec *p = part_by_number(subset);
  if (!p || !p->creation_desc) return;
  const std::string copy = p->creation_desc;
  Subset_linfo_rec *list = nullptr;
  if (subset_parse_returnlinkedinfo(copy.c_str(), &list) == 1) {
    subset_delete_bypartinlinkedinfo(deleted, nullptr, 0, &list);
    std::string written;
    // A list left empty writes nothing: the description stays as it was.
    if (subset_glue_returndesc(&written, list) == 1 && !store_description(subset, written.c_str()))
      report_alloc_failure(__LINE__, Source, "modify_subset_desc_part_deleted");
  }
  subset_delete_entirelinkedinfo(&list);
}
