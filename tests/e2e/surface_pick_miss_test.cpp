// A surface pick that hits nothing answers the person: every pick on the
// surfaces under the pointer, made with the real pointer and keys (XTest)
// on a background pixel of the real main window showing the mixed model
// read by the real stand-in server, leaves "**No Point Found**" in the
// status line (and adds nothing): the p key in each pick mode and for the
// probe, the trace emitter's Pick Surface for a point and for a rake, and
// the surface line of a distance query.  A driven pick at an empty place
// is refused.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "client/command_dlog.h"
#include "editor_marks.h"
#include "flow/emitters.h"
#include "flow/surf_emitter.h"
#include "flow/trace.h"
#include "flow/trace_dlog.h"
#include "inproc_main_window.h"
#include "journey.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/tools.h"
#include "model/variables.h"
#include "model_window_test.h"
#include "parts/attribute.h"
#include "query/probe.h"
#include "query/query.h"
#include "query/query_create.h"
#include "query/query_ent_cmds.h"
#include "query/surface_line.h"
#include "query_settings.h"
#include "render/view_toggles.h"
#include "trace_settings.h"
#include "ui/general_windep.h"
#include "ui/interf_init.h"
#include "ui/window_codes.h"
#include "xtest_pointer.h"

namespace {

// The pixel of the graphics window (from its lower left corner) the picks
// are made on: a corner of the background around the model.
const int Bx = 6, By = 6;

class SurfacePickMiss : public qtest::ModelResultsTest {
 protected:
  void SetUp() override {
    qtest::ModelResultsTest::SetUp();
    if (HasFatalFailure()) return;
    float lo[3], hi[3];
    qtest::view_around_model(lo, hi);
    keep_pick_mode_ = What_is_pick_mode;
    memcpy(trace_defaults_, part_type_defaults(PART_TRACE), sizeof trace_defaults_);
    // What the status line shows for a miss, drawn by its own drawer.
    set_working("**No Point Found**");
    missed_ = qtest::status_line_pixels();
    unset_working_cursor();
    blank_ = qtest::status_line_pixels();
    ASSERT_NE(missed_, blank_);
  }
  void TearDown() override {
    What_is_pick_mode = keep_pick_mode_;
    memcpy(part_type_defaults(PART_TRACE), trace_defaults_, sizeof trace_defaults_);
    cmd_process("query_interact: query none");
    Surf_restricted_emitter = 0;
    Surf_pick_request.armed = 0;
    while (First_emitter_group) delete_emitter(First_emitter_group->id);
    query_list_reset();
    unset_working_cursor();
    qtest::xdotool({"mousemove", "0", "0"});
    qtest::ModelResultsTest::TearDown();
  }

 public:
  // What shows of a pick: whether the status line answered the miss (and
  // still did on later reads of the loop), and whether anything was added.
  static int added() { return Num_p_loaded + Iq_count + how_many_query_entities(); }

  // The p key typed with the pointer on the background pixel, in the
  // client's interaction loop: true when the status line came to show the
  // miss and still showed it three reads of the pointer later.
  bool p_key_answers() {
    bool typed = false, vanished = false;
    int reads_since = -1;
    const bool done = qtest::JourneyTest::in_graphics_loop(Bx, By, [&](int, int, int) {
      if (!typed) {
        typed = qtest::xdotool({"key", "p"});
        return false;
      }
      const bool shown = qtest::status_line_pixels() == missed_;
      if (reads_since < 0) {
        if (shown) reads_since = 0;
        return false;
      }
      if (!shown) vanished = true;
      return vanished || ++reads_since >= 3;
    });
    return done && !vanished;
  }

  // A Pick Surface run of the trace emitter: armed for kind (point 3, rake
  // 4), then the pointer comes in, presses on the background pixel (and,
  // for a rake, drags to another one), lets go, moves once more and
  // leaves.  The status line as it was at the read after the pick.
  std::vector<unsigned long> trace_pick(int kind) {
    const int v = varindx_by_name("velocity");
    if (v < 0) return {};
    const std::vector<int> models = qtest::model_part_numbers();
    float s[PART_ATTR_SLOTS];
    qtest::trace_settings_by(v, s);
    if (!qtest::pointer_off_graphics()) return {};
    if (quick_trace(0, nullptr, (int)models.size(), models.data(), kind,
                             kind == EMIT_RAKE ? 5 : 0, 0, s, 1) != 1)
      return {};
    const auto to = [](int c, int r) { return qtest::pointer_to(Dpys[0], Gwxmain[0], c, r); };
    std::vector<qtest::Pointer_step> &steps = qtest::Scripted.steps;
    steps = {{to(Bx, By), 0, -1, 0}, {{"mousedown", "1"}, 1, -1, 0}};
    if (kind == EMIT_RAKE) steps.push_back({to(Bx + 30, By), 1, Bx + 30, By});
    steps.push_back({{"mouseup", "1"}, 0, -1, 0});
    // One move more once the release was read: the pick's answer is on the
    // status line when the loop reads the pointer after it.
    steps.push_back({to(Bx + 2, By + 2), 0, Bx + 2, By + 2});
    steps.push_back({{"mousemove", "0", "0"}, 0, -1, 0});
    static size_t answer_step;
    static std::vector<unsigned long> *seen;
    static int (*real)(int *, int *, int *, int *, int *);
    std::vector<unsigned long> answer;
    answer_step = steps.size() - 1;
    seen = &answer;
    real = Surf_emitter_windep.pointer;
    qtest::Scripted.done = 1;
    qtest::Scripted.real = real;
    Surf_emitter_windep.pointer = [](int *b1, int *b2, int *b3, int *x, int *y) {
      if (qtest::Scripted.done == answer_step && seen->empty()) *seen = qtest::status_line_pixels();
      return qtest::scripted_pointer(b1, b2, b3, x, y);
    };
    qtest::xdotool(steps[0].words);
    const bool ran = qtest::inproc_wait_for(
        [&] { return qtest::Scripted.done == steps.size() && Surf_pick_request.armed == 0; },
        60000);
    Surf_emitter_windep.pointer = real;
    EXPECT_TRUE(ran) << "the surface pick did not run";
    return answer;
  }

  int keep_pick_mode_ = 0;
  float trace_defaults_[PART_ATTR_SLOTS];
  std::vector<unsigned long> missed_, blank_;
};

TEST_F(SurfacePickMiss, EveryPickOnNothingSaysNoPointFound) {
  ASSERT_GE(cmd_process("variables: activate temperature"), 0);
  ASSERT_GE(cmd_process("variables: activate velocity"), 0);
  struct Pick {
    const char *name;
    std::function<bool(SurfacePickMiss *)> run;  // true when the status line answered
  };
  auto p_key_in_mode = [](int mode) {
    return [mode](SurfacePickMiss *t) {
      What_is_pick_mode = mode;
      return t->p_key_answers();
    };
  };
  const Pick picks[] = {
      {"the part under the pointer", p_key_in_mode(0)},
      {"a plane tool point", p_key_in_mode(1)},
      {"a line tool point", p_key_in_mode(2)},
      {"the cursor tool", p_key_in_mode(3)},
      {"the look-at point", p_key_in_mode(4)},
      {"the probe's surface pick",
       [](SurfacePickMiss *t) {
         for (const char *line : {"query_interact: variable temperature",
                                  "query_interact: query surface",
                                  "query_interact: request_method pick"})
           if (cmd_process(line) < 0) return false;
         return t->p_key_answers();
       }},
      {"a trace point on a surface",
       [](SurfacePickMiss *t) { return t->trace_pick(EMIT_POINT) == t->missed_; }},
      {"a trace rake on a surface",
       [](SurfacePickMiss *t) { return t->trace_pick(EMIT_RAKE) == t->missed_; }},
      {"a distance query's surface line",
       [](SurfacePickMiss *t) {
         const auto to = [](int c, int r) { return qtest::pointer_to(Dpys[0], Gwxmain[0], c, r); };
         qtest::Scripted.steps = {{to(Bx, By), 0, Bx, By},
                                  {{"mousedown", "1"}, 1, -1, 0},
                                  {to(Bx + 40, By), 1, Bx + 40, By},
                                  {{"mouseup", "1"}, 0, -1, 0}};
         qtest::Scripted.done = 0;
         int (*real)(int *, int *, int *, int *, int *) = Surface_line_windep.pointer;
         qtest::Scripted.real = real;
         Surface_line_windep.pointer = qtest::scripted_pointer;
         float attr[QUERY_CREATE_ATTRIBUTES];
         qtest::surface_line_query_settings(Variables[varindx_by_name("temperature")].id, 9, attr);
         std::vector<int> numbers;
         for (int i = 0; i < Num_p_loaded; i++) numbers.push_back(parts[i]->number);
         const int status =
             intrquery_create_doit((int)numbers.size(), numbers.data(), attr, "");
         Surface_line_windep.pointer = real;
         return status == -1 && qtest::Scripted.done == qtest::Scripted.steps.size() &&
                qtest::status_line_pixels() == t->missed_;
       }},
  };
  for (const Pick &p : picks) {
    SCOPED_TRACE(p.name);
    unset_working_cursor();
    ASSERT_EQ(qtest::status_line_pixels(), blank_);
    const int before = added();
    EXPECT_TRUE(p.run(this)) << "the status line did not say that no point was found";
    EXPECT_EQ(added(), before) << "a pick on nothing added something";
  }
}

// Driven picks at a place where nothing lies are refused.
TEST_F(SurfacePickMiss, ADrivenPickOnNothingIsRefused) {
  ASSERT_GE(cmd_process("variables: activate temperature"), 0);
  ASSERT_GE(cmd_process("variables: activate velocity"), 0);
  // The velocity as the trace default, which a creating line takes.
  for (const char *line : {"ptrace: select_default", "part: modify_begin",
                           "ptrace: variable velocity", "part: modify_end"})
    ASSERT_GE(cmd_process(line), 0) << line;
  ASSERT_GE(cmd_process("part: select_all"), 0);
  for (const char *line : {"query_interact: variable temperature", "query_interact: query surface"})
    ASSERT_GE(cmd_process(line), 0) << line;
  const int before = added();
  const struct {
    const char *line, *error;
  } refused[] = {
      {"query_interact: pick 0.004 0.004", "ERROR: query_interact: pick - No Point Found"},
      {"ptrace: create_surface_pt 0.004 0.004",
       "ERROR: ptrace: No part surface lies under the given positions."},
  };
  for (const auto &r : refused) {
    SCOPED_TRACE(r.line);
    EXPECT_LT(cmd_process(r.line), 0);
    EXPECT_EQ(qtest::error_box_text(), r.error);
  }
  EXPECT_EQ(added(), before);
}

}  // namespace
