// The slots and the one pass list of the redraw (see redraw_passes.h).
// Owns the slot table; the drawing layer's own passes are filled here, the
// rest by the feature folders at start-up.
#include "render/redraw_passes.h"

#include "view/frames.h"
#include "view/viewports.h"

namespace {

void parts_pass(const Redraw_context &c) {
  if (c.hidden)
    Redraw_current_calls.disobj_hidden();
  else
    Redraw_current_calls.disobj(c.parts_type, 0);
}

void axes_pass(const Redraw_context &) {
  if (Axiso1 || Axiso2 || Axiso3) axis_display();
}

void transparent_pass(const Redraw_context &c) {
  if (c.transparent) Redraw_current_calls.disobj(3, 0);
}

void outline_pass(const Redraw_context &) { draw_viewport_outline(); }

struct Slot {
  const char *name;
  Redraw_fn fn;
};

Slot Slots[REDRAW_SLOTS] = {
    {"flipbook_step", nullptr},
    {"flipbook_page", nullptr},
    {"iso_step", nullptr},
    {"trace_step", nullptr},
    {"annotation_mode", nullptr},
    {"plotter_mode", nullptr},
    {"parts", parts_pass},
    {"axes", axes_pass},
    {"anim_trace", nullptr},
    {"realtime_iso", nullptr},
    {"realtime_traces", nullptr},
    {"realtime_clips", nullptr},
    {"tools", nullptr},
    {"transparent", transparent_pass},
    {"cross", nullptr},
    {"probe_values", nullptr},
    {"query_markers", nullptr},
    {"outline", outline_pass},
    {"legend", nullptr},
    {"annotation", nullptr},
    {"plots", nullptr},
};

// On which displays an entry is drawn.
enum When {
  ALWAYS,
  FULL,        // only on a display drawn fully
  TRACES_DUE,  // only on the last display, when the traces have not stepped yet
};

struct Pass {
  Redraw_stage stage;
  Redraw_slot slot;
  unsigned variants;  // the variants that draw it
  When when;
};

const unsigned Every = REDRAW_WINDOW | REDRAW_WINDOW_STEREO | REDRAW_RUBBER_BAND | REDRAW_NOSWAP |
                       REDRAW_VIEWPORTS | REDRAW_VIEWPORTS_STEREO;
const unsigned Viewports = REDRAW_VIEWPORTS | REDRAW_VIEWPORTS_STEREO;

// The pass list.  The window's stereo pair draws the axis triads before the
// extras, the others after them; only the viewport redraw draws the
// interactive clips; the window redraw draws the 6-D cross in each viewport,
// the viewport redraw once per display over the scene (in mono before the
// annotation, in stereo after the plots); the no-swap redraw draws no query
// locations.  The window redraw steps the traces before the legend bars,
// the viewport redraw after them (their stereo pairs step them outside the
// list, around both eyes).
const Pass Passes[] = {
    {REDRAW_IN_VIEWPORT, REDRAW_PARTS, Every, ALWAYS},
    {REDRAW_IN_VIEWPORT, REDRAW_AXES, REDRAW_WINDOW_STEREO, ALWAYS},
    {REDRAW_IN_VIEWPORT, REDRAW_ANIM_TRACE, Every, FULL},
    {REDRAW_IN_VIEWPORT, REDRAW_REALTIME_ISO, Every, FULL},
    {REDRAW_IN_VIEWPORT, REDRAW_REALTIME_TRACES, Every, FULL},
    {REDRAW_IN_VIEWPORT, REDRAW_REALTIME_CLIPS, Viewports, FULL},
    {REDRAW_IN_VIEWPORT, REDRAW_AXES, Every & ~REDRAW_WINDOW_STEREO, ALWAYS},
    {REDRAW_IN_VIEWPORT, REDRAW_TOOLS, Every, ALWAYS},
    {REDRAW_IN_VIEWPORT, REDRAW_TRANSPARENT, Every, ALWAYS},
    {REDRAW_IN_VIEWPORT, REDRAW_CROSS, REDRAW_WINDOW | REDRAW_WINDOW_STEREO, ALWAYS},
    {REDRAW_IN_VIEWPORT, REDRAW_PROBE_VALUES, Every, FULL},
    {REDRAW_IN_VIEWPORT, REDRAW_QUERY_MARKERS, Every & ~REDRAW_NOSWAP, FULL},
    {REDRAW_IN_VIEWPORT, REDRAW_OUTLINE, Every, ALWAYS},

    {REDRAW_OVER_SCENE, REDRAW_TRACE_STEP, REDRAW_WINDOW | REDRAW_RUBBER_BAND | REDRAW_NOSWAP,
     TRACES_DUE},
    {REDRAW_OVER_SCENE, REDRAW_LEGEND, Every, ALWAYS},
    {REDRAW_OVER_SCENE, REDRAW_TRACE_STEP, REDRAW_VIEWPORTS, TRACES_DUE},
    {REDRAW_OVER_SCENE, REDRAW_CROSS, REDRAW_VIEWPORTS, ALWAYS},
    {REDRAW_OVER_SCENE, REDRAW_ANNOTATION, Every, ALWAYS},
    {REDRAW_OVER_SCENE, REDRAW_PLOTS, Every, ALWAYS},
    {REDRAW_OVER_SCENE, REDRAW_CROSS, REDRAW_VIEWPORTS_STEREO, ALWAYS},
};

bool drawn_on(When when, const Redraw_context &c) {
  switch (when) {
    case FULL:
      return c.full;
    case TRACES_DUE:
      return c.last && !c.traces_stepped;
    default:
      return true;
  }
}

}  // namespace

void redraw_install(Redraw_slot slot, Redraw_fn fn) {
  if (slot >= 0 && slot < REDRAW_SLOTS) Slots[slot].fn = fn;
}

Redraw_fn redraw_installed(Redraw_slot slot) {
  return slot >= 0 && slot < REDRAW_SLOTS ? Slots[slot].fn : nullptr;
}

const char *redraw_slot_name(Redraw_slot slot) {
  return slot >= 0 && slot < REDRAW_SLOTS ? Slots[slot].name : "";
}

void redraw_run(Redraw_slot slot, const Redraw_context &c) {
  if (slot >= 0 && slot < REDRAW_SLOTS && Slots[slot].fn) Slots[slot].fn(c);
}

void redraw_passes(Redraw_stage stage, const Redraw_context &c) {
  for (const Pass &p : Passes)
    if (p.stage == stage && (p.variants & c.variant) && drawn_on(p.when, c)) redraw_run(p.slot, c);
}
