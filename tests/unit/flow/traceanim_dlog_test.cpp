// The trace animation dialog's edits without the dialog: one edited
// setting checked, recorded as "anim_traces:" lines and stored; the head
// size-by taking the first active variable of its kind; menu positions of
// the head variable; "Get Defaults" from the animated trace parts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "client/command_dlog.h"
#include "flow/anim_trace.h"
#include "flow/traceanim_dlog.h"
#include "model/part_table.h"
#include "model/time_steps.h"
#include "record_capture.h"
#include "test_parts.h"
#include "test_variables.h"

namespace {

// The console breaks long error texts into lines: compared with the line
// breaks read as blanks.
std::string flat(std::string text) {
  for (char &c : text)
    if (c == '\n') c = ' ';
  return text;
}

class TraceAnimDlog : public testing::Test {
 protected:
  void SetUp() override {
    ani_trace_attribute(saved_, 0);
    ani_trace_reset_settings(1);
    bycase_ = Var_listbycase;
    Var_listbycase = 0;
    vars_.clear();
  }
  void TearDown() override {
    ani_trace_attribute(saved_, 1);
    Var_listbycase = bycase_;
    while (Ani_trace_count > 0) set_ani_trace_part_toggle(Ani_trace_list[0], 0);
    Anitrt = 0;
    qtest::clear_parts();
  }
  static float setting(int k) {
    float s[ANIM_TRACE_SETTINGS];
    ani_trace_attribute(s, 0);
    return s[k];
  }
  // Runs fn; the lines it recorded and the error text it showed.
  static std::pair<std::string, std::string> run(const std::function<void()> &fn) {
    testing::internal::CaptureStderr();
    std::string rec = qtest::recorded_lines(fn);
    return {rec, testing::internal::GetCapturedStderr()};
  }
  qtest::TestVariables vars_;
  float saved_[ANIM_TRACE_SETTINGS];
  int bycase_ = 0;
};

TEST_F(TraceAnimDlog, AnEditIsCheckedRecordedAndStored) {
  struct Case {
    int index;
    float value;
    const char *recorded;  // the line, or "" when refused
    const char *message;   // null: accepted
    float stored;          // the setting afterwards
  };
  static const Case cases[] = {
      {AT_LINE_WIDTH, 5, "anim_traces: line_width 5.0000e+00\n", nullptr, 5},
      {AT_LINE_WIDTH, 0, "", "Value for Line Width must be >= 1 and < 100.", 5},
      {AT_LINE_WIDTH, 100, "", "Value for Line Width must be >= 1 and < 100.", 5},
      {AT_LINE_WIDTH, NAN, "", "Value is not a finite number.", 5},
      {AT_PARTICLE_TIME, INFINITY, "", "Value is not a finite number.", 1},
      {AT_DELTA_TIME, 0, "anim_traces: delta_time 0.0000e+00\n", nullptr, 0},
      {AT_DELTA_TIME, -0.1f, "", "Value for Delta Time must be > 0.", 0},
      {AT_SET_MAX_TIME, 1, "anim_traces: set_max_time ON\n", nullptr, 1},
      {AT_COLOR_BY, 1, "anim_traces: color_by constant_color\n", nullptr, 1},
      {AT_HEAD_TYPE, 1, "anim_traces: head_type sphere\n", nullptr, 1},
      {AT_HEAD_DETAIL, 1, "",
       "Value for head representation detail level must be >= 2 and <= 10.", 3},
      // Size-by constant needs no variable.
      {AT_HEAD_SIZE_BY, 0, "", nullptr, 0},
      // Unchanged: nothing to record.
      {AT_LINE_WIDTH, 5, "", nullptr, 5},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.index << " " << c.value);
    int r = -1;
    auto [rec, err] = run([&] { r = traceanim_attr_chng(c.index, &c.value, 0); });
    EXPECT_EQ(r, c.message ? 0 : 1);
    EXPECT_EQ(rec, c.recorded);
    EXPECT_EQ(err, c.message ? std::string("ERROR: ") + c.message + "\n" : "");
    EXPECT_EQ(setting(c.index), c.stored);
  }
}

// The recorder that writes every attribute line (these, and a context's
// settings) writes a value so that its line brings back the same float,
// from 1e-30 to 1e30; a value "%.4e" keeps is written as it always was.
TEST_F(TraceAnimDlog, ARecordedValueComesBackExactlyFromItsLine) {
  const struct {
    float value;
    const char *recorded;
  } rows[] = {
      {1e-30f, "anim_traces: delta_time 1.0000e-30\n"},
      {1.4e-6f, "anim_traces: delta_time 1.4000e-06\n"},
      {1.30225f, "anim_traces: delta_time 1.30225\n"},
      {0.1f, "anim_traces: delta_time 1.0000e-01\n"},
      {7.777777e10f, "anim_traces: delta_time 7.777777e+10\n"},
      {1e30f, "anim_traces: delta_time 1.0000e+30\n"},
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(r.value);
    auto [rec, err] = run([&] { EXPECT_EQ(traceanim_attr_chng(AT_DELTA_TIME, &r.value, 0), 1); });
    EXPECT_EQ(rec, r.recorded);
    const float other = 2.0f;
    run([&] { traceanim_attr_chng(AT_DELTA_TIME, &other, 0); });
    ASSERT_EQ(setting(AT_DELTA_TIME), other);
    std::string line = rec.substr(0, rec.find('\n'));
    EXPECT_GE(cmd_process(line.c_str()), 0) << line;
    EXPECT_EQ(setting(AT_DELTA_TIME), r.value) << line;
  }
}

TEST_F(TraceAnimDlog, TheColourIsOneSettingOfThreeComponents) {
  const float rgb[3] = {0.5f, 0.25f, 1};
  auto [rec, err] = run([&] { EXPECT_EQ(traceanim_attr_chng(AT_RGB, rgb, 0), 1); });
  EXPECT_EQ(rec, "anim_traces: RGB 5.0000e-01 2.5000e-01 1.0000e+00\n");
  const float bad[3] = {0.5f, 0.25f, 1.5f};
  std::tie(rec, err) = run([&] { EXPECT_EQ(traceanim_attr_chng(AT_RGB, bad, 0), 0); });
  EXPECT_EQ(err, "ERROR: Values for R, G, & B must be >= 0 and <= 1.\n");
  EXPECT_EQ(setting(AT_RGB + 2), 1.0f);
}

TEST_F(TraceAnimDlog, SizeByTakesTheFirstActiveVariableOfItsKind) {
  vars_.add(qtest::variable_row("inactive", 0, 4, 0));
  vars_.add(qtest::variable_row("vel", 1, 5, 1));
  const float scalar = 1, vector_y = 4;
  // No active scalar: refused, the settings stay.
  auto [rec, err] = run([&] { EXPECT_EQ(traceanim_attr_chng(AT_HEAD_SIZE_BY, &scalar, 0), 0); });
  EXPECT_EQ(err, "ERROR: No scalar variables currently activated.\nPlease activate the one you "
                 "wish to use.\n");
  EXPECT_EQ(rec, "");
  EXPECT_EQ(setting(AT_HEAD_SIZE_BY), 0.0f);

  vars_.add(qtest::variable_row("pres", 0, 7, 1));
  vars_.add(qtest::variable_row("temp", 0, 8, 1));
  std::tie(rec, err) =
      run([&] { EXPECT_EQ(traceanim_attr_chng(AT_HEAD_SIZE_BY, &scalar, 0), 1); });
  EXPECT_EQ(err, "");
  // The variable line comes once with the changed settings, and once more
  // after them so that a replay has it with its size-by.
  EXPECT_EQ(rec,
            "anim_traces: head_size_by scalar\n"
            "anim_traces: head_variable pres\n"
            "anim_traces: head_variable pres\n");
  EXPECT_EQ(setting(AT_HEAD_VARIABLE), 7.0f);

  // A vector component: the first active vector.
  std::tie(rec, err) =
      run([&] { EXPECT_EQ(traceanim_attr_chng(AT_HEAD_SIZE_BY, &vector_y, 0), 1); });
  EXPECT_EQ(rec,
            "anim_traces: head_size_by vector_ycomp\n"
            "anim_traces: head_variable vel\n"
            "anim_traces: head_variable vel\n");
  EXPECT_EQ(setting(AT_HEAD_VARIABLE), 5.0f);
}

TEST_F(TraceAnimDlog, HeadVariableMenuPositions) {
  vars_.add(qtest::variable_row("pres", 0, 7, 1));
  vars_.add(qtest::variable_row("vel", 1, 5, 1));
  vars_.add(qtest::variable_row("temp", 0, 8, 1));
  const float scalar = 1;
  ASSERT_EQ(traceanim_attr_chng(AT_HEAD_SIZE_BY, &scalar, 0), 1);
  struct Case {
    float position;
    float stored;
    const char *message;
  };
  static const Case cases[] = {
      {2, 8, nullptr},                   // the second active scalar
      {1004, 8, nullptr},                // a placeholder item: unchanged
      {TRACEANIM_VARPOS_NONE, -1, nullptr},
      {1, 7, nullptr},
      {3, 7, "Error matching variable, call support."},  // beyond the scalars
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.position);
    testing::internal::CaptureStderr();
    EXPECT_EQ(traceanim_attr_chng(AT_HEAD_VARIABLE, &c.position, 0), c.message ? 0 : 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              c.message ? std::string("ERROR: ") + c.message + "\n" : "");
    EXPECT_EQ(setting(AT_HEAD_VARIABLE), c.stored);
  }
}

TEST_F(TraceAnimDlog, DefaultsComeFromTheAnimatedTraceParts) {
  float out[ANIM_TRACE_SETTINGS];
  // No animated part: reported, nothing changes.
  auto [rec, err] = run([&] { EXPECT_EQ(traceanim_defaults_chng(1, 0, 0, out), 0); });
  EXPECT_EQ(flat(err),
            "ERROR: Please make sure the 'Animate' toggle is on for at least one particle trace "
            "part.  Defaults are based on the trace(s). ");
  EXPECT_EQ(rec, "");
  EXPECT_EQ(setting(AT_HEAD_TYPE), 0.0f);

  // A trace part whose points run from time 3 to 33.
  qtest::add_part({2, 0, PART_TRACE, "t", -1, {}, false});
  const int i = Part_cross[2];
  resize_part_array(i, PA_POINT_TIMES, 4, 0);
  parts[i]->node_count = 3;
  parts[i]->point_times[1] = 3, parts[i]->point_times[2] = 33, parts[i]->point_times[3] = 9;
  float s[ANIM_TRACE_SETTINGS];
  ani_trace_attribute(s, 0);
  s[AT_START_TIME] = 0;  // set: the toggle below keeps the settings
  ani_trace_attribute(s, 1);
  set_ani_trace_part_toggle(2, 1);
  ASSERT_EQ(Ani_trace_count, 1);

  // A size-by variable that the menu position does not name: refused.
  std::tie(rec, err) = run([&] { EXPECT_EQ(traceanim_defaults_chng(1, 2, 1, out), 0); });
  EXPECT_EQ(err, "ERROR: Must have a Vector variable activated to size by.\n");

  std::tie(rec, err) = run([&] { EXPECT_EQ(traceanim_defaults_chng(1, 0, 0, out), 1); });
  EXPECT_EQ(err, "");
  EXPECT_EQ(out[AT_START_TIME], 3.0f);
  EXPECT_EQ(out[AT_MAX_TIME], 33.0f);
  EXPECT_FLOAT_EQ(out[AT_PARTICLE_TIME], 1.0f);
  EXPECT_FLOAT_EQ(out[AT_DELTA_TIME], 0.25f);
  EXPECT_FLOAT_EQ(out[AT_PULSE_INTERVAL], 6.6f);
  EXPECT_EQ(setting(AT_MAX_TIME), 33.0f);
  EXPECT_EQ(setting(AT_HEAD_TYPE), 1.0f);
  const auto lines = qtest::split_lines(rec);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "anim_traces: delta_time 2.5000e-01");
  EXPECT_EQ(lines[1], "anim_traces: start_time 3.0000e+00");
  EXPECT_EQ(lines[2], "anim_traces: max_time 3.3000e+01");
  EXPECT_EQ(lines[3], "anim_traces: pulse_interval 6.6000e+00");
  EXPECT_NE(rec.find("anim_traces: head_type sphere\n"), std::string::npos) << rec;
}

}  // namespace
