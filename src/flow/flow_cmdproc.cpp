// Placeholder command categories of Vector arrows, tensors and particle traces: nothing is loaded,
// so its categories keep the shared refusal and refresh; flow_install_commands puts only its
// keyword tables (and the part refresh of its part-making categories) into Cmds_cat.
#include "flow/flow_cmdproc.h"

#include "flow/tensor_cmds.h"
#include "flow/trace_cmds.h"
#include "flow/traceanim_cmds.h"
#include "flow/vctarrow_cmds.h"
#include "parts/parts_cmdproc.h"

const Cmd_keyword_rec Cmds_ptrace_emitter[] = {CMD_KEYWORD_END};

void flow_install_commands() {
  cmd_category_install("ptrace:", trace_cmdproc, trace_cmdproc, trace_cmdrec, part_ref,
                       Cmds_ptrace);
  cmd_category_install("ptrace_emitr:", nullptr, nullptr, nullptr, nullptr, Cmds_ptrace_emitter);
  cmd_category_install("vctarrow:", vctarrow_cmdproc, vctarrow_cmdproc, nullptr, part_ref,
                       Cmds_vctarrow);
  cmd_category_install("anim_traces:", traceanim_cmdproc, traceanim_cmdproc, traceanim_cmdrec,
                       traceanim_ref, Cmds_atrace);
  cmd_category_install("tensor:", tensor_cmdproc, tensor_cmdproc, nullptr, part_ref, Cmds_tensor);
}
