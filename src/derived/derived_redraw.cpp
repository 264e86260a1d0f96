// The derived folder's passes of the redraw (see derived_redraw.h).
#include "derived/derived_redraw.h"

#include "base/ccp.h"
#include "derived/clip.h"
#include "derived/iso.h"
#include "render/redraw_passes.h"

namespace {

void realtime_iso(const Redraw_context &) {
  // Nothing is redone while a server reply is still waiting, so this pass simply does nothing in
  // that redraw.
  if (Do_realtime_iso && !ccp_reply_waiting()) iso_realtime_redo_all();
}

void realtime_clips(const Redraw_context &) {
  // Here -1 is the off value, so 0 still runs the update, unlike Do_realtime_iso, where 0 means
  // off.
  if (Do_realtime_clips != -1 && !ccp_reply_waiting()) clip_realtime_update_part();
}

void iso_step(const Redraw_context &) {
  if (Do_realtime_iso && !ccp_reply_waiting()) increment_realtime_isos();
}

}  // namespace

void derived_install_redraw() {
  redraw_install(REDRAW_REALTIME_ISO, realtime_iso);
  redraw_install(REDRAW_REALTIME_CLIPS, realtime_clips);
  redraw_install(REDRAW_ISO_STEP, iso_step);
}
