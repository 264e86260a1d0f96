// The subset quick-interaction panel's logic: a description list
// (Part_subset_linked_info) with one entry per parent part and its node and
// element ranges, edited through the panel and sent by Create or Update.
// The Motif panel (derived/ui/subset_panel) fills Subset_panel_calls.
#pragma once

#include <string>
#include <vector>

#include "derived/subset_cmds.h"
#include "derived/subset_part.h"

// What the logic asks of the panel's widgets; null entries do nothing.
struct Subset_panel_hooks {
  void (*list_fill)(const std::vector<std::string> &rows);  // replaces the From Part rows
  void (*list_choose)(int row);                // selects widget row (from 1) quietly
  std::string (*text_get)();                   // the range text
  void (*text_set)(const char *text);
  int (*show_kind)();                          // SUBSET_SHOW_ELEMENTS or _NODES
  void (*sensitive)(int on);                   // the whole panel
};
extern Subset_panel_hooks Subset_panel_calls;

// The panel edits Part_subset_linked_info (subset_cmds.h), the list the
// "subset:" command block fills too.

// The rows a list shows: "%2d-(C%d) %s" per entry (case from 1, the part's
// description); entries naming no part or an unreadable one are not shown.
// positions receives each row's 1-based list position.
void subset_list_rows(const Subset_linfo_rec *head, std::vector<std::string> *rows,
                      std::vector<int> *positions);

void intrsubset_init_sect(int count, const int *numbers);
void intrsubset_init_nodeeleminfo(int pos);
int intrsubset_update_nodeelem_inlinklist(int kind);
int intrsubset_update_nodeelem_posinlinklist(int pos, int kind);
void intrsubset_showwhich_chng(int kind);
void intrsubset_frompart_select(int row, int by_user);
void intrsubset_text_modify();
int intrsubset_add_frompart(const char *text);
int intrsubset_delete_frompart();
int intrsubset_create();
int intrsubset_update();
// The list position shown in the range text (0 none).
int intrsubset_shown_position();
