// The query folder's passes of the redraw (see query_redraw.h).
#include "query/query_redraw.h"

#include "query/plot_mode.h"
#include "query/plotter.h"
#include "query/probe.h"
#include "render/redraw_passes.h"

namespace {

// These three adapters fit argument-less drawing calls to the pass signature, so the context is
// dropped; display_query_locations gets its viewport from pass_viewport() instead.
void probe_values(const Redraw_context &) { display_iq_values(); }

void query_markers(const Redraw_context &) { display_query_locations(); }

void plots(const Redraw_context &) { display_plots(); }

}  // namespace

void query_install_redraw() {
  // The REDRAW_ constant picks the slot each adapter fills.
  redraw_install(REDRAW_PROBE_VALUES, probe_values);
  redraw_install(REDRAW_QUERY_MARKERS, query_markers);
  redraw_install(REDRAW_PLOTS, plots);
  plot_mode_install_redraw();
}
