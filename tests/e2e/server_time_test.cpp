// The stand-in server's time requests asked as the client asks them: the
// "get time steps" dialogue with the client's flags inside it, the active
// time at a step, between steps and outside the steps under the rules the
// client sets, time cycles, and bad requests refused with the link kept in
// step. Times come from the dataset read here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ccp.h"
#include "data_server.h"
#include "harness.h"

namespace {

using qtest::DataServer;

int recv_int(int ch) {
  int v = -99;
  EXPECT_EQ(ccrint(ch, 1, &v), 0);
  return v;
}

float recv_float(int ch) {
  float v = -99;
  EXPECT_EQ(ccrflt(ch, 1, &v), 0);
  return v;
}

float undefined_value(int ch) {
  EXPECT_EQ(ccsstr(ch, "send undef value", 16), 0);
  return recv_float(ch);
}

struct Set {
  int id = -1;
  std::string name;
  std::vector<float> times;  // empty when not asked for
  std::vector<int> rules;    // the 13 ints
  float now = 0;             // its time at the active time
};

struct Steps {
  int status = 0;
  Set geometry, variables;
  int measured = 0, model_flag = 0, measured_flag = -1;
};

// One set of the dialogue: its id, the client's flag, then what follows.
Set recv_set(int ch, int flag, bool with_rules) {
  Set s;
  s.id = recv_int(ch);
  EXPECT_EQ(ccsint(ch, flag), 0);
  if (flag) {
    char buf[128];
    int len = -1;
    EXPECT_EQ(ccrstr(ch, 1, buf, sizeof buf, &len), 0);
    s.name.assign(buf, len > 0 ? len : 0);
    int n = recv_int(ch);
    s.times = qtest::recv_floats(ch, n);
  }
  if (with_rules) {
    s.rules = qtest::recv_ints(ch, 13);
    s.now = recv_float(ch);
  }
  return s;
}

Steps get_time_steps(int ch, int flag) {
  Steps st;
  EXPECT_EQ(ccsstr(ch, "get time steps", 14), 0);
  st.status = recv_int(ch);
  if (st.status == -1) return st;
  EXPECT_EQ(recv_int(ch), 1);  // one variable time set
  st.geometry = recv_set(ch, flag, true);
  st.measured = recv_int(ch);
  st.variables = recv_set(ch, flag, false);
  st.model_flag = recv_int(ch);
  if (st.model_flag) {
    st.variables.rules = qtest::recv_ints(ch, 13);
    st.variables.now = recv_float(ch);
  }
  st.measured_flag = recv_int(ch);
  return st;
}

struct Now {
  int n = 0, geometry = -1, measured = 0, set = -1, model_flag = 0, measured_flag = -1;
  float geometry_time = 0, time = 0;
};

Now active_time(int ch, float t) {
  Now a;
  EXPECT_EQ(ccsstr(ch, "active time", 11), 0);
  EXPECT_EQ(ccsflt(ch, t), 0);
  a.n = recv_int(ch);
  a.geometry = recv_int(ch);
  a.geometry_time = recv_float(ch);
  a.measured = recv_int(ch);
  if (a.n == 0) return a;
  EXPECT_EQ(a.n, 1);
  a.set = recv_int(ch);
  a.model_flag = recv_int(ch);
  a.time = recv_float(ch);
  a.measured_flag = recv_int(ch);
  return a;
}

void set_rules(int ch, int set, int kind, int before, int between, int after) {
  ASSERT_EQ(ccsstr(ch, "set timespan info", 17), 0);
  ASSERT_EQ(ccsint(ch, 1), 0);
  ASSERT_EQ(ccsint(ch, set), 0);
  ASSERT_EQ(ccsint(ch, kind), 0);
  int r[3] = {before, between, after};
  ASSERT_EQ(ccsinn(ch, r, 3), 0);
}

// The step the server made current, from the last "active time" line of its log.
int logged_step(DataServer &s) {
  std::string log = s.log();
  size_t at = log.rfind("active time ");
  if (at == std::string::npos) return -1;
  size_t step = log.find("-> step ", at);
  return step == std::string::npos ? -1 : atoi(log.c_str() + step + 8);
}

enum { UNDEFINED, INTERPOLATE, NEAREST, LEFT, RIGHT };

}  // namespace

TEST(ServerTime, TimeStepsDialogueGivesTheCaseTimes) {
  for (const char *data : {"vtk/mixed.vtk", "vtk/series/mixed_0000.vtk"}) {
    SCOPED_TRACE(data);
    DataServer s(data);
    const std::vector<float> &times = s.model.times;
    ASSERT_FALSE(times.empty());

    Steps st = get_time_steps(s.ch, 1);
    EXPECT_EQ(st.status, 0);
    EXPECT_EQ(st.measured, -1);
    EXPECT_EQ(st.model_flag, 1);
    EXPECT_EQ(st.measured_flag, 0);
    EXPECT_EQ(st.variables.times, times);  // in order
    EXPECT_FALSE(st.variables.name.empty());
    // The geometry does not change between steps: its set has the first time.
    ASSERT_EQ(s.model.geometry_changes, 0);
    EXPECT_NE(st.geometry.id, st.variables.id);
    EXPECT_EQ(st.geometry.times, std::vector<float>{times[0]});
    // Rules, then the allowed ones: interpolation nowhere beyond the ends.
    for (const Set *set : {&st.geometry, &st.variables}) {
      ASSERT_EQ(set->rules.size(), 13u);
      EXPECT_EQ(set->rules[3 + INTERPOLATE], 0);
      EXPECT_EQ(set->rules[8 + INTERPOLATE], 1);
    }
    EXPECT_EQ(st.variables.now, times[0]);  // the first step is active at start
    EXPECT_EQ(st.geometry.now, times[0]);

    // Known sets: the client's 0 and nothing more but the rules follow.
    Steps known = get_time_steps(s.ch, 0);
    EXPECT_TRUE(known.variables.times.empty());
    EXPECT_EQ(known.variables.id, st.variables.id);
    EXPECT_EQ(known.variables.rules, st.variables.rules);
    EXPECT_EQ(known.measured_flag, 0);

    Now a = active_time(s.ch, times.back());
    EXPECT_EQ(a.geometry, st.geometry.id);
    EXPECT_EQ(a.measured, -1);
    EXPECT_EQ(a.set, st.variables.id);
    EXPECT_EQ(a.model_flag, 1);
    EXPECT_EQ(a.measured_flag, 0);
    EXPECT_EQ(a.time, times.back());
    EXPECT_EQ(logged_step(s), (int)times.size() - 1);
  }
}

TEST(ServerTime, ActiveTimeFollowsTheRules) {
  DataServer s("vtk/series/mixed_0000.vtk");
  const std::vector<float> t = s.model.times;
  ASSERT_EQ(t.size(), 5u);
  const float undef = undefined_value(s.ch);
  const int set = get_time_steps(s.ch, 1).variables.id;
  const float near1 = t[1] + (t[2] - t[1]) * 0.25f;  // between steps 1 and 2, nearer 1
  const float near2 = t[1] + (t[2] - t[1]) * 0.75f;  // nearer 2
  const float before = t[0] - (t[1] - t[0]), after = t[4] + (t[4] - t[3]);

  struct Case {
    const char *label;
    int before, between, after;  // rules; -1: the server's defaults
    float time;
    int step;     // made current
    float value;  // the set's time reported; undef: undefined
  } cases[] = {
      {"at a step", -1, -1, -1, t[2], 2, t[2]},
      {"between, by default the left step", -1, -1, -1, near2, 1, t[1]},
      {"before the first, by default undefined", -1, -1, -1, before, 0, undef},
      {"after the last, by default undefined", -1, -1, -1, after, 4, undef},
      {"between, nearest", UNDEFINED, NEAREST, UNDEFINED, near2, 2, t[2]},
      {"between, nearest, other side", UNDEFINED, NEAREST, UNDEFINED, near1, 1, t[1]},
      {"between, right", UNDEFINED, RIGHT, UNDEFINED, near1, 2, t[2]},
      {"between, interpolate", UNDEFINED, INTERPOLATE, UNDEFINED, near1, 1, near1},
      {"between, undefined", UNDEFINED, UNDEFINED, UNDEFINED, near1, 1, undef},
      {"before, nearest", NEAREST, LEFT, UNDEFINED, before, 0, t[0]},
      {"after, left", UNDEFINED, LEFT, LEFT, after, 4, t[4]},
      {"at a step whatever the rules", UNDEFINED, UNDEFINED, UNDEFINED, t[3], 3, t[3]},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    DataServer fresh("vtk/series/mixed_0000.vtk");
    if (c.before >= 0) set_rules(fresh.ch, set, 9, c.before, c.between, c.after);
    Now a = active_time(fresh.ch, c.time);
    EXPECT_EQ(a.time, c.value);
    EXPECT_EQ(a.geometry_time, t[0]);  // the unchanging geometry's one time
    EXPECT_EQ(logged_step(fresh), c.step);
    if (c.before >= 0) {  // the rules are reported back as set
      Steps st = get_time_steps(fresh.ch, 0);
      EXPECT_EQ(std::vector<int>(st.variables.rules.begin(), st.variables.rules.begin() + 3),
                (std::vector<int>{c.before, c.between, c.after}));
      EXPECT_EQ(st.variables.now, c.value);
    }
  }

  // "update result" has no reply; the next request is answered.
  active_time(s.ch, t[3]);
  ASSERT_EQ(ccsstr(s.ch, "update result", 13), 0);
  EXPECT_EQ(undefined_value(s.ch), undef);
  EXPECT_NE(s.log().find("update result -> step 3"), std::string::npos) << s.log();
}

TEST(ServerTime, CyclesRepeatTheSteps) {
  DataServer s("vtk/series/mixed_0000.vtk");
  const std::vector<float> t = s.model.times;
  const size_t k = t.size();
  ASSERT_GE(k, 2u);
  const float period = (t[k - 1] - t[0]) * k / (k - 1);

  ASSERT_EQ(ccsstr(s.ch, "set time cycles", 15), 0);
  ASSERT_EQ(ccsint(s.ch, 3), 0);
  Steps st = get_time_steps(s.ch, 1);
  ASSERT_EQ(st.variables.times.size(), 3 * k);
  for (size_t m = 0; m < 3 * k; m++)
    EXPECT_FLOAT_EQ(st.variables.times[m], t[m % k] + (m / k) * period) << m;
  EXPECT_EQ(st.geometry.times.size(), 1u);

  // A time of the third cycle is step 1's.
  Now a = active_time(s.ch, st.variables.times[2 * k + 1]);
  EXPECT_EQ(a.time, st.variables.times[2 * k + 1]);
  EXPECT_EQ(logged_step(s), 1);

  // Refused counts keep the cycles as they were; the link stays in step.
  for (int bad : {0, -4, 2000000000}) {
    ASSERT_EQ(ccsstr(s.ch, "set time cycles", 15), 0);
    ASSERT_EQ(ccsint(s.ch, bad), 0);
  }
  EXPECT_EQ(get_time_steps(s.ch, 1).variables.times.size(), 3 * k);
  EXPECT_NE(s.log().find("set time cycles 0 -> refused, 3 kept"), std::string::npos) << s.log();
}

TEST(ServerTime, BadRuleRequestsAreRefused) {
  DataServer s("vtk/series/mixed_0000.vtk");
  Steps st = get_time_steps(s.ch, 1);
  const std::vector<int> rules = st.variables.rules;
  const int set = st.variables.id;

  struct Group {
    const char *label;
    int set, kind, n;
    int r[4];
  } groups[] = {
      {"unknown set", 77, 9, 3, {NEAREST, NEAREST, NEAREST}},
      {"measured kind", set, 10, 3, {NEAREST, NEAREST, NEAREST}},
      {"interpolation beyond the ends", set, 9, 3, {INTERPOLATE, NEAREST, NEAREST}},
      {"rule out of range", set, 9, 3, {NEAREST, 9, NEAREST}},
      {"negative rule", set, 9, 3, {-1, NEAREST, NEAREST}},
      {"four rules", set, 9, 4, {NEAREST, NEAREST, NEAREST, NEAREST}},
  };
  // All groups in one request: each is refused alone, the rest is read.
  ASSERT_EQ(ccsstr(s.ch, "set timespan info", 17), 0);
  ASSERT_EQ(ccsint(s.ch, (int)(sizeof groups / sizeof *groups)), 0);
  for (const Group &g : groups) {
    ASSERT_EQ(ccsint(s.ch, g.set), 0);
    ASSERT_EQ(ccsint(s.ch, g.kind), 0);
    ASSERT_EQ(ccsinn(s.ch, g.r, g.n), 0);
  }
  // A negative count: refused, nothing more read.
  ASSERT_EQ(ccsstr(s.ch, "set timespan info", 17), 0);
  ASSERT_EQ(ccsint(s.ch, -2), 0);
  Steps after = get_time_steps(s.ch, 0);
  EXPECT_EQ(after.variables.rules, rules);
  std::string log = s.log();
  EXPECT_NE(log.find("set timespan info: set 77 kind 9 rules 2 2 2 (3 given) -> refused"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("set timespan info -2 -> refused count"), std::string::npos) << log;
}

// A step time that is not a finite number (NaN or an infinity) in a single
// file, a VTK file's TIME or a PLOT3D solution's header, gives way to the step number, said on stderr: the steps the client is
// given are numbers, and so is the active time.
TEST(ServerTime, StepTimesThatAreNoFiniteNumberGiveWayToStepNumbers) {
  qtest::TempDir dir("nantime");
  qtest::write_file(dir.file("g.xyz"), "2 2 1\n0 1 0 1\n0 0 1 1\n0 0 0 0\n");
  struct Case {
    const char *data, *result, *time;
  } cases[] = {
      {"t.vtk", "", "nan"}, {"t.vtk", "", "inf"}, {"g.xyz", "s.q", "nan"}, {"g.xyz", "s.q", "-inf"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.data) + " " + c.time);
    if (*c.result) {
      std::string q = std::string("2 2 1\n0.5 0 100 ") + c.time + "\n";
      for (int v = 0; v < 20; v++) q += std::to_string(v) + (v % 4 == 3 ? "\n" : " ");
      qtest::write_file(dir.file(c.result), q);
    } else {
      std::string text = qtest::read_file(qtest::test_data() + "/vtk/moving/moving_0000.vtk");
      size_t at = text.find("TIME 1 1 float\n") + 15;
      text.replace(at, text.find('\n', at) - at, c.time);
      qtest::write_file(dir.file(c.data), text);
    }
    std::vector<std::string> extra;
    if (*c.result) extra = {"-result", dir.file(c.result)};
    testing::internal::CaptureStderr();  // the server's readers, run here too, say why
    DataServer s(dir.file(c.data), extra);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(": the time of step 0 (" + std::string(c.time) +
                        ") is not a finite number: the steps' numbers serve as their times"),
              std::string::npos)
        << said;
    Steps st = get_time_steps(s.ch, 1);
    EXPECT_EQ(st.status, 0);
    EXPECT_EQ(st.variables.times, std::vector<float>{0});
    EXPECT_EQ(st.variables.now, 0);
    EXPECT_EQ(st.geometry.now, 0);
  }
}

// Without a dataset the active time's reply has no variable set, and its
// geometry and measured geometry sets are none (-1): the whole reply is
// sent, so the next request is answered in step.
TEST(ServerTime, NoDatasetHasNoTimes) {
  DataServer s("");
  EXPECT_EQ(get_time_steps(s.ch, 1).status, -1);
  Now a = active_time(s.ch, 1.0f);
  EXPECT_EQ(a.n, 0);
  EXPECT_EQ(a.geometry, -1);
  EXPECT_EQ(a.measured, -1);
  ASSERT_EQ(ccsstr(s.ch, "update result", 13), 0);
  const float undefined = undefined_value(s.ch);
  EXPECT_LT(undefined, -1e18f);
  EXPECT_EQ(a.geometry_time, undefined);
}

// Walking the active time over every step of the series, forward and back,
// reads each step from its file when it is not held and never holds more
// than the cache's bound: the log's "held" lists say which steps are held.
TEST(ServerTime, StepsAreReadWhenAskedAndTheCacheKeepsItsBound) {
  DataServer s("vtk/series/mixed_0000.vtk");
  const std::vector<float> &times = s.model.times;
  ASSERT_GE(times.size(), 5u);
  std::vector<int> walk;
  for (int k = 0; k < (int)times.size(); k++) walk.push_back(k);
  for (int k = (int)times.size() - 1; k >= 0; k--) walk.push_back(k);
  for (int k : walk) {
    active_time(s.ch, times[k]);
    EXPECT_EQ(logged_step(s), k);
  }
  std::string log = s.log();
  int reads = 0;
  for (size_t at = log.find("read, held"); at != std::string::npos;
       at = log.find("read, held", at + 1)) {
    reads++;
    size_t end = log.find('\n', at);
    std::string held = log.substr(at + 10, end - at - 10);
    int count = 0;
    for (size_t p = 0; (p = held.find(' ', p)) != std::string::npos; p++) count++;
    EXPECT_LE(count, s.model.step_cache) << held;
  }
  // Each step past the first is read going forward; going back, the steps
  // dropped on the way out are read again.
  EXPECT_GE(reads, (int)times.size() - 1);
  EXPECT_NE(log.find("dropped"), std::string::npos) << log;
}
