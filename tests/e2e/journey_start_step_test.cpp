// The time step a read starts at, chosen in File > Data (Reader) as a
// person chooses it, in the real main window on the real stand-in server,
// driven by the real pointer and keys: the numbered series vtk/moving
// (steps 0 to 3, times 0.5, 1, 1.5 and 2, the plate bending more at each)
// read with "Specify Starting Time Step" on, the step typed beside it, or
// the field left empty and the step given in the "Current Variable Time"
// prompt the read then asks.  The step the read starts at is the one the
// server is told, the one the Solution Time panel shows as current and the
// one the graphics area draws (the picture the panel gives for that step,
// not the one of another); the session record carries it as a
// "start_time" line and plays in a fresh client to the same picture.  A
// step outside the series, typed or answered, is refused with the reader's
// message and the read starts at the last step.  The field shows the whole
// of each step typed, the largest it takes too, at both screen sizes.
#include <gtest/gtest.h>

#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <cstdlib>
#include <string>

#include "anim/ui/qintr_soltime_intf.h"
#include "app/ui/feature_icons.h"
#include "data/ui/data_windep.h"
#include "harness.h"
#include "journey_geom.h"
#include "model/part_table.h"
#include "model/solution_time.h"
#include "model/time_steps.h"
#include "ui/file_select.h"
#include "ui/prompt.h"
#include "xt_shell.h"
#include "xtest_pointer.h"

namespace {

const int Solution_time_feature = 14;
const char *const Out_of_range =
    "ERROR: Data start time is out of the simulation time step range.  Defaulting to the last "
    "time step.";

// What the prompt showed when it came up.
struct Prompt_seen {
  bool shown = false;
  std::string label, preset;
  bool titled = false;  // a top-level window titled "Current Variable Time" on the screen
};

class JourneyStartStep : public qtest::JourneyModelRoad {
 protected:
  // File > Data (Reader): the Case format, the series' first file, the
  // start-step toggle set on and start typed beside it (nothing when
  // empty), Okay.  With answer given, the prompt the read asks is answered
  // with it (what it showed kept in *seen).  Then the part loader's Load
  // All and Close.
  void read_series(const std::string &start, const char *answer = nullptr,
                   Prompt_seen *seen = nullptr) {
    menu("File", {"Data (Reader)..."});
    ASSERT_TRUE(wait_for([] { return up(Fileselect_dialog); })) << "the Data Reader is not up";
    choose(Fileselect_format_optmen, "Case");
    type_into(Fileselect_path_text, qtest::test_data() + "/vtk/moving", false);
    type_into(Fileselect_geom_text, "moving_0000.vtk", false);
    ASSERT_TRUE(XtIsSensitive(Fileselect_spectstep_tggl)) << "the start-step toggle is greyed";
    ASSERT_FALSE(XmToggleButtonGetState(Fileselect_spectstep_tggl));
    click(Fileselect_spectstep_tggl);
    ASSERT_TRUE(XmToggleButtonGetState(Fileselect_spectstep_tggl)) << "the click did not set it";
    type_into(Fileselect_spectstep_text, start, false);
    expect_shown_whole(Fileselect_spectstep_text);
    if (answer) {
      const std::string typed = answer;
      meanwhile([] { return Main_prompt_dialog && up(Main_prompt_dialog); }, [typed, seen] {
        seen->shown = true;
        seen->label = text_of(Main_prompt_label);
        seen->preset = text_of(Text_entry_widget);
        seen->titled = !qtest::shown_window(getenv("DISPLAY"), "Current Variable Time").empty();
        type_into(Text_entry_widget, typed, false);
        click(XtNameToWidget(Main_prompt_dialog, "olpf.olpfo.Okay"));
      });
    }
    click(Fileselect_okay_but);
    ASSERT_TRUE(wait_for([] { return up(File_genericdata_dialog); })) << "the part loader is not up";
    click(showing(File_genericdata_dialog, "DataGenericLoadAll"));
    ASSERT_GT(Num_p_loaded, 0) << "Load All built nothing";
    click(showing(File_genericdata_dialog, "DataGenericUnstClose"));
    ASSERT_TRUE(wait_for([] { return !up(File_genericdata_dialog); }));
  }

  // The field shows the whole of its text: its first character and the
  // end of its last lie inside the field as it stands on the screen.
  static void expect_shown_whole(Widget field) {
    const std::string text = text_of(field);
    Position first = 0, end = 0, y = 0;
    Dimension width = 0;
    XtVaGetValues(field, XmNwidth, &width, nullptr);
    ASSERT_TRUE(XmTextFieldPosToXY(field, 0, &first, &y));
    ASSERT_TRUE(XmTextFieldPosToXY(field, (XmTextPosition)text.size(), &end, &y));
    EXPECT_TRUE(first >= 0 && end <= (Position)width)
        << "\"" << text << "\" shows from x " << first << " to " << end << " in a field "
        << width << " wide";
  }

  // The server's log line of the time it was last told to make current.
  std::string last_active_time() const {
    const std::string log = servers_->log_of(servers_->started()[0]);
    const size_t at = log.rfind("active time ");
    if (at == std::string::npos) return "";
    return log.substr(at, log.find('\n', at) - at);
  }

  // The step the Solution Time panel shows as current (its panel opened).
  std::string panel_step() {
    if (!up(Featintr_soltimcur_text)) feature(Solution_time_feature);
    EXPECT_TRUE(wait_for([] { return up(Featintr_soltimcur_text); })) << "no Solution Time panel";
    std::string t = text_of(Featintr_soltimcur_text);
    t.erase(0, t.find_first_not_of(' '));
    return t;
  }

  // The picture of step made current from the Solution Time panel.
  qtest::Pixels at_step(int step) {
    panel_step();
    type_into(Featintr_soltimcur_text, std::to_string(step));
    EXPECT_EQ(qtest::xt_take_error(), "");
    EXPECT_EQ(Soltime_curstep, (float)step);
    return graphics("step" + std::to_string(step));
  }

  // The read's picture is the picture of step's own, not that of other.
  void expect_picture_of(const qtest::Pixels &read, int step, int other) {
    const qtest::Pixels o = at_step(other);
    EXPECT_GT(pixels_off(read, o, 16), 200) << "the steps cannot be told apart";
    expect_same_scene(read, at_step(step), "the read's picture and step " + std::to_string(step));
  }
};

// Typed beside the toggle: the read starts at that step, and its lines
// replay to it.
TEST_P(JourneyStartStep, TypedBesideTheToggleTheReadStartsThereAndReplays) {
  if (alone()) return;
  read_series("1");
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(qtest::xt_take_error(), "");
  EXPECT_EQ(last_active_time(), "active time 1 -> step 1 time 1");
  EXPECT_EQ(Current_time, 1.0f);
  const std::string rec = record();
  const size_t start = rec.find("\ndata: start_time 1\n");
  EXPECT_NE(start, std::string::npos) << rec;
  EXPECT_LT(start, rec.find("\ndata: read\n")) << rec;
  const qtest::Pixels read = graphics("read");
  ASSERT_GT(shown_pixels(read), 500) << "the plate does not show";
  EXPECT_EQ(panel_step(), "1");
  expect_picture_of(read, 1, 3);
  expect_played(rec, read);
}

// The field left empty: the prompt asks, showing the series' steps and
// times and the first step; the step answered is the one the read starts
// at, shown in the field and recorded, and the lines replay to it.
TEST_P(JourneyStartStep, AnsweredInThePromptTheReadStartsThereAndReplays) {
  if (alone()) return;
  Prompt_seen seen;
  read_series("", "2", &seen);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(seen.shown) << "no prompt came";
  EXPECT_EQ(seen.label,
            "Available Time Steps are from 0(5.0000e-01) to 3(2.0000e+00).\n What should the "
            "current time step be?");
  EXPECT_EQ(seen.preset, "  0");
  EXPECT_TRUE(seen.titled) << "no window titled Current Variable Time";
  EXPECT_EQ(qtest::xt_take_error(), "");
  EXPECT_EQ(last_active_time(), "active time 1.5 -> step 2 time 1.5");
  EXPECT_EQ(Current_time, 1.5f);
  EXPECT_EQ(text_of(Fileselect_spectstep_text), "         2");
  const std::string rec = record();
  const size_t start = rec.find("\ndata: start_time 2\n");
  EXPECT_NE(start, std::string::npos) << rec;
  EXPECT_LT(start, rec.find("\ndata: read\n")) << rec;
  const qtest::Pixels read = graphics("read");
  ASSERT_GT(shown_pixels(read), 500) << "the plate does not show";
  EXPECT_EQ(panel_step(), "2");
  expect_picture_of(read, 2, 0);
  expect_played(rec, read);
}

// A step outside the series, typed or answered: the reader's message, and
// the read starts at the last step.
class JourneyStartStepRefused : public JourneyStartStep {};

TEST_P(JourneyStartStepRefused, TypedTheReadStartsAtTheLastStep) {
  if (alone()) return;
  // The largest step the field takes, far past the series' last.
  read_series("2147483647");
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(qtest::xt_take_whole_error(), Out_of_range);
  EXPECT_EQ(last_active_time(), "active time 2 -> step 3 time 2");
  EXPECT_EQ(Current_time, 2.0f);
  EXPECT_EQ(panel_step(), "3");
  expect_picture_of(graphics("read"), 3, 0);
}

TEST_P(JourneyStartStepRefused, AnsweredTheReadStartsAtTheLastStep) {
  if (alone()) return;
  Prompt_seen seen;
  read_series("", "7", &seen);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(seen.shown) << "no prompt came";
  EXPECT_EQ(qtest::xt_take_whole_error(), Out_of_range);
  EXPECT_EQ(last_active_time(), "active time 2 -> step 3 time 2");
  EXPECT_EQ(Current_time, 2.0f);
  EXPECT_EQ(panel_step(), "3");
  expect_picture_of(graphics("read"), 3, 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, JourneyStartStep,
                         testing::Values(qtest::Journey_large, qtest::Journey_small),
                         qtest::journey_screen_name);
INSTANTIATE_TEST_SUITE_P(Screens, JourneyStartStepRefused,
                         testing::Values(qtest::Journey_large, qtest::Journey_small),
                         qtest::journey_screen_name);

}  // namespace
