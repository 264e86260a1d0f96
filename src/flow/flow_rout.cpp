// Part_rout rows of the flow part types (see flow_rout.h).
#include "flow/flow_rout.h"

#include "flow/anim_trace.h"
#include "flow/emitters.h"
#include "flow/tensor.h"
#include "flow/tensor_cmds.h"
#include "flow/trace_dlog.h"
#include "flow/vctarrow_cmds.h"
#include "model/part_table.h"
#include "parts/modatr.h"
#include "parts/part_delete.h"
#include "parts/part_deteditor.h"
#include "parts/read.h"

void flow_install_part_routines() {
  part_rout_install(PART_TRACE, PART_ROUT_ROW(trace));
  part_rout_install(PART_ARROW, PART_ROUT_ROW(vctarrow));
  part_rout_install(PART_TENSOR, PART_ROUT_ROW(tensor));
  Modatr_calls.make_tensor_glyphs = make_tensor_glyphs;
  Part_delete_calls.delete_emitter = [](int id) { delete_emitter(id); };
  // A deleted trace part leaves the trace animation with its emitters.
  Part_delete_calls.emitter_delete_part = [](int i) {
    if (i >= 0 && i < Num_p_loaded && parts[i]) anit_check_delete(parts[i]->number, 1);
    emitter_delete_part(i);
  };
  Modatr_calls.recreate_all_emitters = recreate_all_emitters;
  Modatr_calls.restart_ani_trace = anim_trace_after_restore;
  // A trace part's applied "Animate" setting puts it on or off the
  // animation's list.
  Modatr_calls.set_ani_trace_part_toggle = set_ani_trace_part_toggle;
}
