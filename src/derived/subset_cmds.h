// Subset parts as the part routines, the detail editor's subset section and
// the "subset:" commands handle them.  A subset's creation setting is its
// description text (see subset_part.h); slot 46 = 1.0, flagged, marks a
// changed description in the pending arrays.  The commands carry the
// description as a block:
//   subset: begin_subsetdesc
//   part_num 3            (or "part_des <description>")
//   nodes
//   1,3,8-100             (range lines; a recorded line breaks after 80
//   elements               characters at the next comma or blank)
//   5-9
//   subset: end_subsetdesc
// A block line beginning "??" shows the rest in a message box and pauses
// command-file playback.
#pragma once

#include <string>

#include "client/cmd_tables.h"
#include "derived/subset_part.h"

extern const Cmd_keyword_rec Cmds_subset[];

// The processor's block state and the parents collected in a block.
extern int Subset_cmd_in_block;                    // 1 between begin_subsetdesc and end_subsetdesc
extern Subset_linfo_rec *Part_subset_linked_info;  // the block's parents

// The subset row of Part_rout.
void subset_parts_init(float *attr, char *desc);
int subset_check_createvalues(int slot, int *flags, float *values);
void subset_parts_create(int defaults_flag, int count, int *numbers, float *base, float *values,
                         char *desc, char *creation, int *flags, int from_command);
void subset_createattr_apply(int slot, float *values);
void subset_clear_changeindicators(float *attr, int *flags);

// The processor of "subset:" and its special recorder (slot 46).
int subset_cmdproc(CMD_PROC_PARAMS);
int subset_cmdrec(CMD_REC_PARAMS);

// ---- the detail editor's subset section, display-free ---------------------------------
// The section's list of parents (Part_wrking_subset_linfo), its current
// entry, the kind its range text shows and the range text itself.  The
// Motif section shows this state; its hooks are null until it is built.
enum { SUBSET_SHOW_ELEMENTS = 1, SUBSET_SHOW_NODES = 2 };
extern Subset_linfo_rec *Part_wrking_subset_linfo;
struct Subset_section_state {
  int current;         // 1-based position of the current entry, 0 none
  int show;            // SUBSET_SHOW_ELEMENTS or SUBSET_SHOW_NODES
  std::string ranges;  // the range text field
};
extern Subset_section_state Subset_section;
struct Subset_section_hooks {
  void (*list_refresh)();    // the From Part list shows the working list again
  void (*mark_changed)();    // outside immediate mode: the range text is marked changed
  void (*clear_marks)();     // the range text's change mark goes
  void (*show_ranges)();     // the range text field shows Subset_section.ranges
};
extern Subset_section_hooks Subset_section_calls;

// The From Part list's entry text of part number n: "%2d-(C%d) %s" below
// 10, "%d-(C%d) %s" otherwise (case counted from 1).
std::string subset_list_item(int n);
// Add: the typed part number becomes a parent.  1, or -1 after the message.
int subset_add_frompart(int n);
// Delete: the current entry goes.  1, or -1 after the message.
int subset_delete_frompart();
// Makes entry pos current, first storing the range text into the current
// entry when save is set.  1, or -1 after the message.
int subset_frompart_select(int pos, int save);
// The range text into entry pos as element (kind 1) or node (2) ranges.
int subset_update_nodeelem_posinlinklist(int pos, int kind);
int subset_update_nodeelem_inlinklist(int kind);
// The ranges of entry pos of the shown kind into the range text.
void subset_init_nodeeleminfo(int pos);
// The Show menu changed to kind.
int subset_showwhich_chng(int kind);
// Create and Apply of the editor: the range text into the current entry,
// the description rebuilt into Part_wrking_createdesc, slot 46 marked.
// 1, or -1 after the message (apply selects the wording).
int subset_prepare_createdesc(int apply);
