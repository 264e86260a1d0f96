// The fixture of the derived-part wire tests: scripted case servers (see
// parts_fixture.h) and the created-part road's neighbours replaced by a
// log of what the road asked of them, in order ("minmax 5", "load 5 6",
// "results 5", "redraw", "dependency 3", "execute").
#pragma once

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "../parts/parts_fixture.h"
#include "client/command_dlog.h"
#include "case_peer.h"
#include "cmd_lines.h"
#include "derived/clip_realtime.h"
#include "derived/derived_road.h"
#include "model/part_attr.h"
#include "model/variables.h"
#include "record_capture.h"

namespace qtest {

inline std::vector<std::string> *Road_log = nullptr;

inline void road_note(const std::string &what, int n, const int *numbers) {
  std::string s = what;
  for (int k = 0; k < n; k++) s += " " + std::to_string(numbers[k]);
  if (Road_log) Road_log->push_back(s);
}

// "part info one" for number, and a reply naming the part.
inline Bytes info_one(int number) { return str("part info one") + i32(number); }
inline Bytes named(const std::string &name) { return i32(0) + str(name); }
// The "devsurf" request of the settings a for part number with parent.
inline Bytes devsurf(const float *a, int number, int parent) {
  return str("devsurf") + floats({a[63], a[64], a[65]}) + floats({a[66], a[67], a[68]}) +
         floats({a[69], a[70], a[71]}) + i32(our_rint(a[72])) + i32(our_rint(a[73])) +
         f32(a[74]) + f32(a[75]) + i32(number) + i32(parent);
}

// The scalar "temperature", id 5, held by case 0's server as 3 and case 1's as 8.
inline Variable_rec temperature_of_two_cases() {
  Variable_rec v{};
  snprintf(v.name, sizeof v.name, "temperature");
  v.type = 0;
  v.id = 5;
  for (int &s : v.server_id) s = -1;
  v.server_id[0] = 3;
  v.server_id[1] = 8;
  return v;
}

class DerivedRoadTest : public PartsTest {
 protected:
  void SetUp() override {
    PartsTest::SetUp();
    // No interactive clip of an earlier test's part of the same number.
    realtime_clip_reset();
    Road_log = &log_;
    Derived_road_calls = Derived_road_hooks{};
    Derived_road_calls.many_parts_minmax = [](int n, const int *v) { road_note("minmax", n, v); };
    Derived_road_calls.load_many_parts = [](const int *v, int n) {
      road_note("load", n, v);
      return 1;
    };
    Derived_road_calls.get_results = [](int n) { road_note("results", 1, &n); };
    Derived_road_calls.redraw = [] { road_note("redraw", 0, nullptr); };
    Derived_road_calls.dependency_begin = [](int n) { road_note("dependency", 1, &n); };
    Derived_road_calls.dependency_end = [] { road_note("execute", 0, nullptr); };
  }
  void TearDown() override {
    Derived_road_calls = Derived_road_real_calls;
    Road_log = nullptr;
    PartsTest::TearDown();
  }
  // An active part of case c in frame.
  Part_rec *part(int number, int c, const char *name, int frame = 0, int type = PART_MODEL) {
    Part_rec *p = add_part({number, c, type, name, -1, {}, false});
    p->attributes[SLOT_FRAME] = (float)frame;
    p->attributes[SLOT_ACTIVE] = 1;
    return p;
  }
  // The parts part number n was made from.
  static std::vector<int> children(int n) {
    const Part_rec *p = part_by_number(n);
    return std::vector<int>(p->children, p->children + p->children_count);
  }
  // Creates part 2 from part 1 with create (a dialog's road, recording on)
  // against a server that answers reply (by default: the part is empty),
  // then plays the recorded lines on a fresh table and server: the second
  // part 2 has the same settings.
  void expect_replay_makes_the_same(const std::function<void()> &create, std::string *lines,
                                    const Bytes &reply = i32(-1)) {
    CaseLink &a = connect_case(0);
    part(1, 0, "p1");
    ScriptedCase first(&a.peer, {{Bytes{}, reply}});
    *lines = recorded_lines(create);
    a.peer.close_all();
    first.finish();
    ASSERT_NE(part_by_number(2), nullptr) << *lines;
    float made[PART_ATTR_SLOTS];
    memcpy(made, part_by_number(2)->attributes, sizeof made);
    TearDown();
    SetUp();
    CaseLink &b = connect_case(0);
    part(1, 0, "p1");
    ScriptedCase second(&b.peer, {{Bytes{}, reply}});
    std::string err;
    run_lines(split_lines(*lines), &err);
    b.peer.close_all();
    second.finish();
    EXPECT_EQ(Command_proc_err, 0) << err;
    ASSERT_NE(part_by_number(2), nullptr) << err;
    for (int s = SLOT_FIRST_CREATION; s < PART_ATTR_SLOTS; s++)
      EXPECT_EQ(part_by_number(2)->attributes[s], made[s]) << "slot " << s;
  }
  std::vector<std::string> log_;
};

}  // namespace qtest
