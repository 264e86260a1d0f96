// Part_rout rows of the flow part types (see flow_rout.h).
#include "flow/flow_rout.h"

#include "flow/emitters.h"
#include "flow/tensor.h"
#include "flow/tensor_cmds.h"
#include "flow/trace_dlog.h"
#include "flow/vctarrow_cmds.h"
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
  Part_delete_calls.emitter_delete_part = emitter_delete_part;
}
