// The anim folder's hooks (see anim_hooks.h).
#include "anim/anim_hooks.h"

#include "anim/animate.h"
#include "anim/flipbook.h"
#include "anim/flipbook_dynamic.h"
#include "anim/keyframe_cmds.h"
#include "anim/soltime.h"
#include "anim/timeset.h"
#include "base/bkup_section.h"
#include "base/hooks.h"
#include "derived/clip_realtime.h"
#include "model/keyframes.h"
#include "model/realtime.h"
#include "parts/modatr.h"
#include "query/query_time.h"
#include "state/context.h"

namespace {

void reset(int full) {
  animation_extra_init();
  timeset_bkup(nullptr, BKUP_RESET);
  soltime_bkup(nullptr, BKUP_RESET);
  // The pages go with the session they were made of; an archive reset
  // leaves new loads adding to the pages the archive brings.
  flipbook_reset();
  flipbook_attr_defaults(full ? 0 : 1);
}

// A removed case takes its time sets with it.
void case_removed(int c) {
  for (int i = Timeset_cnt - 1; i >= 0; i--)
    if (Timesets[i] && Timesets[i]->case_index == c) delete_a_timeset(i);
}

// A new range makes new queries sample it anew: the default sample count
// -20 stands for the steps of the range.
void range_changed() { Query_create_defaults[QC_SAMPLES] = -20.0f; }

// A deleted part leaves the keyframes' isosurface and clip lists.
void part_deleted(int part) {
  iso_key_frame_delete_surface(part, -1);
  clip_key_frame_delete_surface(part, -1);
}

}  // namespace

void anim_install_hooks() {
  hook_add(&Hooks.reset, reset);
  hook_add(&Hooks.case_removed, case_removed);
  hook_add(&Hooks.part_deleted, part_deleted);
  Keyf_clip_part_num = realtime_clip_part_num;
  Soltime_calls.range_changed = range_changed;
  Modatr_calls.flipbook_dynamic_surf_delete_part = flipbook_dynamic_surf_delete_part;
  Realtime_clip_move_captured = flipbook_dynamic_clip_moved;
  Context_calls.keyframes_defined = keyf_context_defined;
  Context_calls.keyframes_write = keyf_context_write;
  Context_calls.keyframes_check = keyf_context_check;
}
