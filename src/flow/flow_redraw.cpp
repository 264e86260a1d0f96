// The flow folder's passes of the redraw (see flow_redraw.h).
#include "flow/flow_redraw.h"

#include "base/ccp.h"
#include "flow/anim_trace.h"
#include "flow/trace_realtime.h"
#include "render/animation_clock.h"
#include "render/redraw_passes.h"

namespace {

void anim_trace(const Redraw_context &) {
  if (Anitrt) draw_anim_trace();
}

void realtime_traces(const Redraw_context &) {
  // While a ccp reply is still awaited the pass does nothing; the next redraw tests both
  // conditions again.
  if (Move_realtime_traces && !ccp_reply_waiting()) realtime_particle_traces();
}

// The step has a pass of its own, apart from the drawing in anim_trace; both are idle while Anitrt
// is zero.
void trace_step(const Redraw_context &) {
  if (Anitrt) update_atraces();
}

}  // namespace

void flow_install_redraw() {
  redraw_install(REDRAW_ANIM_TRACE, anim_trace);
  redraw_install(REDRAW_REALTIME_TRACES, realtime_traces);
  redraw_install(REDRAW_TRACE_STEP, trace_step);
  animation_clock_add(ani_traces_moving);
  trace_realtime_install();
}
