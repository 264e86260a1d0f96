// Step and time conversion on the overall time line and on a variable's
// time sets, and queries over time against scripted case servers: the
// exact requests with their sample times, the IJK warning, the curve, its
// segments and extremes, and refusals or malformed replies that leave no
// record and the link in step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anim/timeset.h"
#include "base/screen.h"
#include "client/command_dlog.h"
#include "case_peer.h"
#include "model/solution_time.h"
#include "model/time_steps.h"
#include "query/query_over_time.h"
#include "query/query_time.h"
#include "query_fixture.h"
#include "time_line.h"

namespace {

using namespace qtest;

std::vector<std::string> Time_shown;  // message-window lines of the test running

int time_shown_line(const char *text, int) {
  Time_shown.push_back(text);
  return 1;
}

class QueryTime : public QueryTest {
 protected:
  void SetUp() override {
    QueryTest::SetUp();
    time_line_.set({0, 1, 3, 6});
    for (int k = 0; k < 2; k++) {
      kept_sets_[k] = Timesets[k];
      Timesets[k] = &sets_[k];
    }
    set_times(0, {0, 1, 3, 6});
    set_times(1, {0, 5, 10});
    vars_[0].model_timeset[0] = 0;
    vars_[0].measured_timeset[0] = 1;
    vars_[0].timeset_flags[0] = 2;
    kept_range_[0] = Soltime_begstep;
    kept_range_[1] = Soltime_endstep;
    Soltime_begstep = 0;
    Soltime_endstep = 3;
    Time_shown.clear();
    screen_ = Screen_ops{};
    screen_.message = time_shown_line;
    kept_screen_ = screen_installed();
    screen_install(&screen_);
  }
  void TearDown() override {
    screen_install(kept_screen_);
    Soltime_begstep = kept_range_[0];
    Soltime_endstep = kept_range_[1];
    for (int k = 0; k < 2; k++) Timesets[k] = kept_sets_[k];
    QueryTest::TearDown();
  }
  void set_times(int k, const std::vector<float> &t) {
    times_[k] = t;
    sets_[k] = Timeset_rec{};
    sets_[k].times = times_[k].data();
    sets_[k].time_count = (int)t.size();
  }
  // Creation attributes of a query over time of P at node 12 (IJK 1 2 3)
  // with n samples from time 0 to 6.
  static std::vector<float> time_attributes(int constrain, int n) {
    std::vector<float> a(Query_create_defaults, Query_create_defaults + QUERY_CREATE_ATTRIBUTES);
    a[QC_TYPE] = QUERY_OVER_TIME;
    a[QC_TIME_CONSTRAIN] = (float)constrain;
    a[QC_VARIABLE] = (float)Var_p;
    a[QC_SAMPLES] = (float)n;
    a[QC_BEGIN_SIMTIME] = 0;
    a[QC_END_SIMTIME] = 6;
    a[QC_SAMPLE_BY] = 0;
    a[QC_NODE_ID] = 12;
    a[QC_IJK] = 1, a[QC_IJK + 1] = 2, a[QC_IJK + 2] = 3;
    a[QC_ELEM_ID] = 7;
    return a;
  }
  static Bytes node_request(int by_node, const std::vector<float> &times) {
    return str("node query") + i32(12) + i32(1) + i32(2) + i32(3) + i32(by_node) + i32(0) + i32(1) +
           ints({1}) + i32(30) + i32((int)times.size()) + floats(times) + f32(0) + f32(0) + f32(0);
  }
  static Bytes curve_reply(const std::vector<float> &x, const std::vector<float> &y) {
    return i32(1) + i32((int)x.size()) + i32(1) + floats(x) + floats(y);
  }

  TimeLine time_line_;
  Timeset_rec sets_[2];
  std::vector<float> times_[2];

 private:
  Timeset_rec *kept_sets_[2] = {nullptr, nullptr};
  Screen_ops screen_;
  const Screen_ops *kept_screen_ = nullptr;
  int kept_range_[2] = {0, 0};
};

// Equal steps of the time set {0, 1, 3, 6} from 0 to 6 in five samples.
const std::vector<float> Times5 = {0, 0.75f, 2, 3.75f, 6};

TEST_F(QueryTime, StepsAndTimesOnTheTimeLineAndOnTimeSets) {
  struct {
    const char *what;
    int flags;       // the variable's flag word; -1 the overall time line
    bool to_time;    // step_to_time, else time_to_step
    float in, out;
    int first, second;
    float on_first, on_second;  // -99 not written
  } cases[] = {
      {"negative step", -1, true, -1, 0, 0, 0, -99, -99},
      {"step 0", -1, true, 0, 0, 0, 0, -99, -99},
      {"between steps", -1, true, 2.5f, 4.5f, 0, 0, -99, -99},
      {"last step", -1, true, 3, 6, 0, 0, -99, -99},
      {"beyond the last", -1, true, 7, 6, 0, 0, -99, -99},
      {"time below the first", -1, false, -5, 0, 0, 0, -99, -99},
      {"a listed time", -1, false, 3, 2, 0, 0, -99, -99},
      {"between times", -1, false, 4.5f, 2.5f, 0, 0, -99, -99},
      {"the last time", -1, false, 6, 3, 0, 0, -99, -99},
      {"beyond the last time", -1, false, 9, 3, 0, 0, -99, -99},
      {"both sets", 6, true, 1.5f, 2, 1, 1, 2, 7.5f},
      {"both sets, to steps", 6, false, 5, 2 + 2 / 3.0f, 1, 1, 2 + 2 / 3.0f, 1},
      {"second set only", 4, true, 1.5f, 7.5f, 0, 1, -99, 7.5f},
      {"no set in the case", 0, true, 2.5f, 4.5f, 0, 0, -99, -99},
  };
  set_times(0, {0, 1, 3, 6});
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    vars_[0].timeset_flags[0] = c.flags < 0 ? 0 : c.flags;
    const int var = c.flags < 0 ? -1 : 0;
    int first = 5, second = 5;
    float on_first = -99, on_second = -99;
    const float got = c.to_time ? step_to_time(var, c.in, &first, &second, &on_first, &on_second)
                                : time_to_step(var, c.in, &first, &second, &on_first, &on_second);
    EXPECT_FLOAT_EQ(got, c.out);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(second, c.second);
    EXPECT_FLOAT_EQ(on_first, c.on_first);
    EXPECT_FLOAT_EQ(on_second, c.on_second);
  }
  // Inside the list the two directions undo each other.
  for (float s : {0.0f, 0.3f, 1.0f, 1.7f, 2.9f})
    EXPECT_NEAR(time_to_step(-1, step_to_time(-1, s)), s, 1e-5) << s;
  // A one-entry list and an empty one.
  time_line_.set({2});
  EXPECT_FLOAT_EQ(step_to_time(-1, 5), 2);
  EXPECT_FLOAT_EQ(time_to_step(-1, 9), 0);
  time_line_.set({});
  EXPECT_FLOAT_EQ(step_to_time(-1, 1), 0);
  EXPECT_FLOAT_EQ(time_to_step(-1, 1), 0);
}

TEST_F(QueryTime, SampleTimesAreEqualStepsOfTheVariablesTimeSet) {
  struct {
    const char *what;
    float begin, end;
    int n;
    std::vector<float> times;
  } cases[] = {
      {"the whole set", 0, 6, 5, Times5},
      {"backwards", 6, 0, 3, {6, 2, 0}},
      {"one sample", 2, 6, 1, {2}},
      {"begin equals end", 3, 3, 3, {3, 3, 3}},
      {"beyond the set's ends", 7, 9, 2, {6, 6}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<float> a = time_attributes(QUERY_AT_NODE, c.n);
    a[QC_BEGIN_SIMTIME] = c.begin;
    a[QC_END_SIMTIME] = c.end;
    std::vector<float> got((size_t)c.n);
    query_time_samples(0, a.data(), c.n, got.data());
    ASSERT_EQ(got.size(), c.times.size());
    for (size_t k = 0; k < got.size(); k++) EXPECT_NEAR(got[k], c.times[k], 1e-6) << k;
  }
  // A count that is not positive takes the steps of the solution-time range.
  std::vector<float> a = time_attributes(QUERY_AT_NODE, -20);
  EXPECT_EQ(query_time_sample_count(a.data()), 4);
}

// The server first answers -999 (IJK on an unstructured part), then 1 and
// five points: the warning lines, the record with its default texts, the
// segments and the extremes over the defined values.
TEST_F(QueryTime, NodeQueryWarnsAndKeepsTheCurve) {
  model_part(1, "a", 0);
  CaseLink &c0 = connect_case(0);
  const std::vector<float> y = {Undef, 3, 1, 7, Undef};
  ScriptedCase s0(&c0.peer, {{node_request(1, Times5), i32(-999) + curve_reply(Times5, y)}});
  std::vector<float> a = time_attributes(QUERY_AT_NODE, 5);
  EXPECT_EQ(create_query(1, std::vector<int>{1}.data(), a.data(), -1, ""), QUERY_OK);
  EXPECT_EQ(s0.finish(), "");
  EXPECT_EQ(Time_shown, (std::vector<std::string>{" ", "WARNING **************",
                                             "Cannot do ijk query on Unstructured parts! "}));
  ASSERT_EQ(how_many_query_entities(), 1);
  const Query_rec *q = query_at(0);
  EXPECT_STREQ(q->description, "Time vs. P for Node 12");
  EXPECT_STREQ(q->x_label, "Time");
  EXPECT_STREQ(q->y_label, "P");
  EXPECT_EQ(q->location_part, 1);
  ASSERT_EQ(q->num_points, 5);
  EXPECT_EQ(std::vector<int>(q->num_per_segment, q->num_per_segment + q->num_segments),
            (std::vector<int>{1, 3, 1}));
  EXPECT_FLOAT_EQ(q->min_value, 1);
  EXPECT_FLOAT_EQ(q->x_at_min, 2);
  EXPECT_FLOAT_EQ(q->max_value, 7);
  EXPECT_FLOAT_EQ(q->x_at_max, 3.75f);
  EXPECT_FLOAT_EQ(q->curve_min_y, 1);
  EXPECT_EQ(q->log_x_state, -1);
}

// The create sequence a query panel records, replayed as command lines: the
// block stages the values, "end" writes them into the defaults (the type
// before the constraint, so "constrain node" is the over-time slot), and
// "query" asks the server of the selected part once.
TEST_F(QueryTime, RecordedCreateSequenceMakesTheQuery) {
  model_part(1, "a", 0);
  CaseLink &c0 = connect_case(0);
  const std::vector<float> y = {2, 3, 1, 7, 4};
  ScriptedCase s0(&c0.peer, {{node_request(1, Times5), curve_reply(Times5, y)}});
  const char *lines[] = {
      "part: select_begin", " 1", "part: select_end", "query_ent_var: begin",
      "query_ent_var: description   Node twelve", "query_ent_var: type time",
      "query_ent_var: constrain node", "query_ent_var: node_id 12", "query_ent_var: ijk 1 2 3",
      "query_ent_var: #_of_sample_pts 5", "query_ent_var: begin_simtime 0",
      "query_ent_var: time_step_end 6", "query_ent_var: variable P", "query_ent_var: end"};
  for (const char *l : lines) ASSERT_NE(cmd_process(l), -1) << l;
  int made = 0;
  {
    ClientCall call(this, [&] { made = cmd_process("query_ent_var: query"); });
    EXPECT_EQ(s0.finish(), "");
  }
  EXPECT_NE(made, -1);
  ASSERT_EQ(how_many_query_entities(), 1);
  const Query_rec *q = query_at(0);
  EXPECT_STREQ(q->description, "Node twelve");
  EXPECT_EQ(our_rint(q->create_attr[QC_TYPE]), QUERY_OVER_TIME);
  EXPECT_EQ(our_rint(q->create_attr[QC_TIME_CONSTRAIN]), QUERY_AT_NODE);
  EXPECT_EQ(our_rint(q->create_attr[QC_DIST_CONSTRAIN]), 1);  // the distance slot untouched
  EXPECT_EQ(our_rint(q->create_attr[QC_VARIABLE]), Var_p);
  ASSERT_EQ(q->num_points, 5);
  EXPECT_FLOAT_EQ(q->y_res[3], 7);
  // Without a part selection an over-time query is refused and nothing is asked.
  ASSERT_NE(cmd_process("part: select_default"), -1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(cmd_process("query_ent_var: query"), -1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("query: No parts selected to query from."),
            std::string::npos);
  EXPECT_EQ(how_many_query_entities(), 1);
}

// Each kind of request byte by byte with its default description; a point
// query takes its extremes from the server, an FFT its own labels.
TEST_F(QueryTime, PointElementAndSpectrumRequests) {
  model_part(1, "a", 0);
  CaseLink &c0 = connect_case(0);
  const std::vector<float> t3 = {0, 2, 6}, y3 = {4, 5, 6};  // equal steps of {0, 1, 3, 6}
  const Bytes point_request = str("query point over time") + i32(1) + ints({1}) +
                              floats({0.5f, 0, 0}) + i32(3) + floats(t3) + i32(0) + i32(30) +
                              floats({0, 0, 0});
  const Bytes elem_request = str("query elem over time") + i32(1) + ints({1}) + i32(7) + i32(3) +
                             floats(t3) + i32(1) + i32(30) + floats({0, 0, 0});
  ScriptedCase s0(&c0.peer,
                  {{point_request, curve_reply(t3, y3) + floats({-1, 9}) + floats({0.5f, 1.5f})},
                   {elem_request, curve_reply({0, 0.5f}, {5, 1})}});
  std::vector<float> a = time_attributes(QUERY_AT_POINT, 3);
  a[QC_POINT1] = 0.5f;
  a[QC_POINT1 + 1] = a[QC_POINT1 + 2] = 0;
  EXPECT_EQ(create_query(1, std::vector<int>{1}.data(), a.data(), -1, ""), QUERY_OK);
  a = time_attributes(QUERY_AT_ELEMENT, 3);
  a[QC_SAMPLE_BY] = 1;
  EXPECT_EQ(create_query(1, std::vector<int>{1}.data(), a.data(), -1, ""), QUERY_OK);
  EXPECT_EQ(s0.finish(), "");
  ASSERT_EQ(how_many_query_entities(), 2);
  const Query_rec *p = query_at(0), *e = query_at(1);
  EXPECT_STREQ(p->description, "Time vs. P at Pt:    0.5      0      0");
  EXPECT_FLOAT_EQ(p->min_value, -1);
  EXPECT_FLOAT_EQ(p->max_value, 9);
  EXPECT_FLOAT_EQ(p->x_at_min, 0.5f);
  EXPECT_FLOAT_EQ(p->x_at_max, 1.5f);
  EXPECT_STREQ(e->description, "FFT for P for Element 7");
  EXPECT_STREQ(e->x_label, "Frequency");
  EXPECT_STREQ(e->y_label, "Value");
  EXPECT_FLOAT_EQ(e->max_value, 5);
  EXPECT_FLOAT_EQ(e->x_at_min, 0.5f);
}

// A refused "query variable" sends nothing after its part list; a maximum
// query keeps the server's second entries where the minimum's go.
TEST_F(QueryTime, ExtremeQueriesOverTheParts) {
  model_part(1, "a", 0);
  CaseLink &c0 = connect_case(0);
  const Bytes parts = str("query variable") + i32(1) + ints({1});
  const Bytes rest = i32(5) + floats(Times5) + i32(0) + i32(30) + i32(QUERY_MAXIMUM);
  ScriptedCase s0(&c0.peer, {{parts, i32(0)},
                             {parts, i32(1)},
                             {rest, i32(1) + i32(2) + floats({0, 6}) + floats({2, 8}) +
                                        floats({2, 8}) + floats({0, 6}) + floats({4, 17.9f})}});
  std::vector<float> a = time_attributes(QUERY_MAXIMUM, 5);
  a[QC_MARKER_VISIBLE] = 1;
  EXPECT_EQ(create_query(1, std::vector<int>{1}.data(), a.data(), -1, ""), QUERY_ERR_NOT_QUERYABLE);
  EXPECT_EQ(how_many_query_entities(), 0);
  EXPECT_EQ(create_query(1, std::vector<int>{1}.data(), a.data(), -1, ""), QUERY_OK);
  EXPECT_EQ(s0.finish(), "");
  ASSERT_EQ(how_many_query_entities(), 1);
  const Query_rec *q = query_at(0);
  EXPECT_STREQ(q->description, "Time vs. Maximum P");
  EXPECT_FLOAT_EQ(q->min_value, 8);
  EXPECT_FLOAT_EQ(q->x_at_min, 6);
  EXPECT_EQ(q->extreme_entity, 17);
  EXPECT_EQ(our_rint(q->create_attr[QC_MARKER_VISIBLE]), 0);
  // A variable the case does not have sends nothing at all.
  vars_[0].server_id[0] = -1;
  EXPECT_EQ(create_query(1, std::vector<int>{1}.data(), a.data(), -1, ""), QUERY_ERR_NOT_QUERYABLE);
}

// Failures leave no new record and an existing curve as it was; the link
// stays in step.  Computing again with fewer points keeps the capacity.
TEST_F(QueryTime, FailuresChangeNothingAndRefillsKeepTheirArrays) {
  model_part(1, "a", 0);
  CaseLink &c0 = connect_case(0);
  const std::vector<float> y5 = {1, 2, 3, 4, 5};
  struct {
    const char *what;
    Bytes reply;
  } bad[] = {
      {"status 0", i32(0)},
      {"status -1", i32(-1)},
      {"no points", i32(1) + i32(0)},
      {"four x for five points", i32(1) + i32(5) + i32(1) + floats({0, 1, 2, 3}) + floats(y5)},
      {"six y for five points", i32(1) + i32(5) + i32(1) + floats(Times5) + floats({1, 2, 3, 4, 5, 6})},
      {"a negative count", i32(1) + i32(-3) + i32(1) + floats({}) + floats({})},
  };
  std::vector<CaseStep> steps;
  steps.push_back({node_request(1, Times5), curve_reply(Times5, y5)});
  for (const auto &b : bad) steps.push_back({node_request(1, Times5), b.reply});
  steps.push_back({node_request(1, {0, 6}), curve_reply({0, 6}, {9, 8})});
  ScriptedCase s0(&c0.peer, steps);
  std::vector<float> a = time_attributes(QUERY_AT_NODE, 5);
  ASSERT_EQ(create_query(1, std::vector<int>{1}.data(), a.data(), -1, ""), QUERY_OK);
  for (const auto &b : bad) {
    SCOPED_TRACE(b.what);
    EXPECT_EQ(create_query(1, std::vector<int>{1}.data(), a.data(), -1, ""), QUERY_ERR_NODE);
    EXPECT_EQ(how_many_query_entities(), 1);
    EXPECT_EQ(query_at(0)->num_points, 5);
  }
  Query_rec *q = query_at(0);
  q->create_attr[QC_SAMPLES] = 2;
  EXPECT_EQ(create_query(q->num_parts, q->part_list, q->create_attr, 0, q->description), QUERY_OK);
  EXPECT_EQ(s0.finish(), "");
  EXPECT_EQ(q->num_points, 2);
  EXPECT_EQ(q->max_points, 5);
  EXPECT_FLOAT_EQ(q->y_res[1], 8);
  EXPECT_EQ(Case_num, 0);
  EXPECT_STREQ(query_status_message(QUERY_ERR_NODE), "Cannot complete query for node specified.");
}

}  // namespace
