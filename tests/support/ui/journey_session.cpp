// The steps the session roads share (see journey_session.h).
// (GoogleTest before the X headers, whose macros clash with its names)
#include <gtest/gtest.h>

#include "journey_session.h"

#include <poll.h>

#include <chrono>

#include "app/ui/feature_icons.h"
#include "app/ui/part_list.h"
#include "data/ui/data_windep.h"
#include "journey.h"
#include "model/part_table.h"
#include "palette/ui/color_panel.h"
#include "query/plotter.h"
#include "query/query.h"
#include "query/ui/qintr_query_intf.h"
#include "ui/file_select.h"
#include "ui/mainwin_state.h"
#include "ui/prompt.h"
#include "xm_lists.h"
#include "xt_shell.h"

namespace qtest {

using J = JourneyTest;

// Drives the client's own dialogs with pointer and keys through JourneyTest's static helpers, then
// reads back what they produced. The steps share the client's globals, such as its widgets, part
// count, queries and plotters, so order matters: a model is loaded first, the line query colours
// the parts itself, and the plot readers need the plotter it makes. A failed ASSERT leaves only
// the function it stands in, so a caller must check for a fatal failure before going on.
void journey_load_model(const std::string &dir, const std::string &file) {
  J::menu("File", {"Data (Reader)..."});
  ASSERT_TRUE(J::wait_for([] { return J::up(Fileselect_dialog); })) << "the Data Reader is not up";
  J::choose(Fileselect_format_optmen, "Case");
  J::type_into(Fileselect_path_text, dir, false);
  J::type_into(Fileselect_geom_text, file, false);
  J::click(Fileselect_okay_but);
  ASSERT_EQ(xt_take_error(), "");
  ASSERT_TRUE(J::wait_for([] { return J::up(File_genericdata_dialog); }))
      << "the part loader is not up";
  J::click(J::showing(File_genericdata_dialog, "DataGenericLoadAll"));
  ASSERT_EQ(xt_take_error(), "");
  ASSERT_GT(Num_p_loaded, 0) << "Load All built nothing";
  J::click(J::showing(File_genericdata_dialog, "DataGenericUnstClose"));
  ASSERT_TRUE(J::wait_for([] { return !J::up(File_genericdata_dialog); }));
}

void journey_colour_all_by(const std::string &variable) {
  const size_t rows = xm_list_items(Main_part_list).size();
  J::menu("Edit", {"Part", "Select All"});
  // The row count was taken before the menu was used, so a selection that misses a part stops
  // here, before anything is coloured.
  ASSERT_EQ(main_list_selected_numbers().size(), rows);
  J::feature(0);
  // The list pointer is tested for null before J::up sees it, on each turn of the wait.
  ASSERT_TRUE(J::wait_for([] { return Featintr_colvar_list && J::up(Featintr_colvar_list); }));
  ASSERT_TRUE(J::click_row_ending(Featintr_colvar_list, variable)) << variable << " not listed";
  J::click(J::showing(XtParent(XtParent(Featintr_colvar_list)), "PartIntrClrUpdtButton"));
  ASSERT_EQ(xt_take_error(), "");
}

void journey_answer_prompt(const std::string &answer) {
  // Call this before the click that raises the prompt. The answer is captured by value because the
  // lambda runs after this function has returned.
  J::meanwhile([] { return Main_prompt_dialog && J::up(Main_prompt_dialog); }, [answer] {
    if (!answer.empty()) J::type_into(Text_entry_widget, answer, false);
    J::click(XtNameToWidget(Main_prompt_dialog, "olpf.olpfo.Okay"));
  });
}

void journey_line_query_plotted() {
  J::click(Main_line_tggl);
  journey_colour_all_by("f");
  // Without this check a failure while colouring would end only that helper, and the query would
  // be built on f regardless.
  if (testing::Test::HasFatalFailure()) return;
  J::feature(QUERY_PANEL_FEATURE);
  Widget panel = Feature_tbl[QUERY_PANEL_FEATURE].panel;
  ASSERT_TRUE(J::wait_for([panel] { return panel && J::up(panel); })) << "no Query panel";
  ASSERT_TRUE(J::click_row_ending(J::showing(panel, "QIntrQueryVarList"), "f"));
  J::choose(J::showing(panel, "QueryTypeOptionMenu"), "Distance");
  J::choose(J::showing(panel, "QueryConstraintOptionMenu"), "Line Tool");
  J::type_into(J::showing(panel, "QuerySamples0"), "21", false);
  J::click(J::showing(panel, "QueryCreate"));
  ASSERT_EQ(xt_take_error(), "");
  ASSERT_EQ(how_many_query_entities(), 1);
  J::click(J::showing(panel, "QueryPlot"));
  ASSERT_TRUE(J::wait_for([] { return J::up(Featintr_plot_dialog); }));
  // Set up before the assign click, with no answer, so the prompt's field is left as it stands.
  journey_answer_prompt();
  J::click(J::showing(Featintr_plot_dialog, "QueryAssignNew"));
  ASSERT_EQ(xt_take_error(), "");
  // The exact counts and the zero indexes require a session that starts with no queries and no
  // plotters.
  ASSERT_EQ(how_many_plotters(), 1);
  ASSERT_EQ(query_at(0)->on_plotter[0], 1);
  if (J::up(Featintr_plot_dialog)) J::click(J::showing(Featintr_plot_dialog, "QueryPlotCancel"));
  ASSERT_TRUE(J::wait_for([] { return !J::up(Featintr_plot_dialog); }));
}

Plot_box journey_plot_area() {
  const float *a = plotter_at(0)->attributes;
  // Only the left and bottom edges move in: an origin of 0.2 and a width of 0.4 give x from 0.26
  // to 0.6.
  return {a[PLT_ORIGIN_X] + 0.15f * a[PLT_WIDTH], a[PLT_ORIGIN_Y] + 0.15f * a[PLT_HEIGHT],
          a[PLT_ORIGIN_X] + a[PLT_WIDTH], a[PLT_ORIGIN_Y] + a[PLT_HEIGHT]};
}

long journey_curve_pixels(const Pixels &p, const Plot_box &b) {
  return J::count_pixels(p, b.x0, b.y0, b.x1, b.y1, [](const unsigned char *c) {
    return c[0] > 200 && c[1] < 80 && c[2] < 80;
  });
}

std::string journey_line_value(const std::string &text, const std::string &key) {
  // The added newline lets a key on the first line match like the others. For "w 12\nh 9" and key
  // h, the match is at 5, the value starts at 8 and the result is "9".
  const std::string padded = "\n" + text;
  size_t at = padded.find("\n" + key + " ");
  if (at == std::string::npos) return "";
  at += key.size() + 2;
  return padded.substr(at, padded.find('\n', at) - at);
}

bool journey_window_rect(const std::string &display, const std::string &title, Toplevel_rect *r,
                         int timeout_ms) {
  return wait_for_viewable_window(display, title, r, timeout_ms);
}

}  // namespace qtest
