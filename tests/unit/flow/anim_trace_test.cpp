// Trace animation: the clock with its wrap, the pulse counts and offsets,
// the defaults from the traces' times, the head search when the time moves
// back, the piece ends inside their segments, and the section
// "anim_trace_view" with damaged counts refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "flow/anim_trace.h"
#include "model/part_attr.h"
#include "model/time_steps.h"
#include "test_parts.h"

namespace {

// The animation's settings, part list, pulses and clock are globals, so the fixture clears them
// with the parts before and after each test.
class AnimTrace : public testing::Test {
 protected:
  void SetUp() override {
    qtest::clear_parts();
    // With mode 4 and no file, the routine that saves and restores the section is used here to
    // reset the animation.
    anim_trace_bkup(nullptr, 4);
    Anitrt = 0;
  }
  void TearDown() override {
    anim_trace_bkup(nullptr, 4);
    Anitrt = 0;
    qtest::clear_parts();
  }
  // Trace part n with one trace per list of point times, the points at
  // x = 10 x time.
  static Part_rec *trace_part(int n, const std::vector<std::vector<float>> &traces) {
    Part_rec *p = qtest::add_part({n, 0, PART_TRACE, "t", -1, {}, false});
    const int i = Part_cross[n];
    int nodes = 0;
    for (const auto &t : traces) nodes += (int)t.size();
    // Points are numbered from 1 across the whole part, so these arrays need one element more than
    // there are points. The arrays per trace start at 0 and do not.
    resize_part_array(i, PA_COORDS, nodes + 1, 0);
    resize_part_array(i, PA_POINT_TIMES, nodes + 1, 0);
    for (int k = PA_TRACE_A; k <= PA_TRACE_D; k++) resize_part_array(i, k, (int)traces.size(), 0);
    int g = 1;
    for (size_t t = 0; t < traces.size(); t++) {
      // Only the point counts are filled in. The start of a trace follows from the counts before
      // it.
      p->trace_c[t] = (int)traces[t].size();
      for (float time : traces[t]) {
        p->point_times[g] = time;
        // A position gives away its time: x = 25 is time 2.5. The y value keeps the traces apart.
        p->coords[g][0] = 10 * time;
        p->coords[g][1] = (float)t;
        p->coords[g][2] = 0;
        g++;
      }
    }
    p->node_count = nodes;
    p->trace_count = (int)traces.size();
    return p;
  }
  // The settings are only handed over as a complete set, so one slot is changed by reading the set
  // (0), altering it and writing it back (1).
  static void set(int slot, float v) {
    float s[ANIM_TRACE_SETTINGS];
    ani_trace_attribute(s, 0);
    s[slot] = v;
    ani_trace_attribute(s, 1);
  }
  static std::vector<float> pulse_times() {
    std::vector<float> out;
    for (const Anim_trace_pulse_rec *u = First_ani_pulse; u; u = u->next) out.push_back(u->time);
    return out;
  }
};

// The trace runs to 3, but the wrap time is set to 2.5. With steps of 1 the clock shows 1 and 2,
// and the step to 3 would pass 2.5, so it returns to 0.
TEST_F(AnimTrace, TheClockWrapsToTheStartTime) {
  trace_part(2, {{0, 1, 2, 3}});
  set(AT_START_TIME, 0);
  set(AT_DELTA_TIME, 1);
  set(AT_SET_MAX_TIME, 1);
  set(AT_MAX_TIME, 2.5f);
  set(AT_SYNC, 0);
  set_ani_trace_part_toggle(2, 1);
  ASSERT_EQ(Anitrt, 1);
  std::vector<float> seen;
  for (int k = 0; k < 3; k++) {
    update_atraces();
    seen.push_back(Ani_trace_time);
  }
  EXPECT_EQ(seen, (std::vector<float>{1, 2, 0}));
  // The single pulse has no offset, so it must have wrapped together with the clock.
  EXPECT_EQ(pulse_times(), (std::vector<float>{0}));
}

// The count is the number of whole intervals in the wrap time: 10 / 3 gives 3. In the last row the
// quotient is about 1e15, far more than an int can hold, so the limit of 10000 also has to be
// applied before the conversion.
TEST_F(AnimTrace, PulseCountsFollowTheIntervalAndTheWrapTime) {
  struct Case {
    float max_time, interval, multiple;
    int count;
    float every;
  } table[] = {
      {10, 3, 1, 3, 3},    // offsets 0, 3, 6
      {10, 10, 1, 1, 0},   // an interval not below the wrap time: one pulse
      {10, 3, 0, 1, 0},    // single pulses
      {10, 0, 1, 1, 0},    // no interval: one pulse, never a division by 0
      {10, -2, 1, 1, 0},
      {-1, 3, 1, 1, 0},    // no wrap time
      {1e9f, 1e-6f, 1, 10000, 1e-6f},  // absurd counts are cut
  };
  for (const Case &c : table) {
    SCOPED_TRACE(std::to_string(c.max_time) + " / " + std::to_string(c.interval));
    float s[ANIM_TRACE_SETTINGS];
    ani_trace_attribute(s, 0);
    s[AT_MULTIPLE_PULSES] = c.multiple;
    s[AT_PULSE_INTERVAL] = c.interval;
    int count = 0;
    // Starting from -1 shows that the interval is set in the single pulse cases too, where it must
    // be 0.
    float every = -1;
    ani_trace_pulse_count(c.max_time, s, &count, &every);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(every, c.every);
  }
  // On a part: three pulses at offsets 0, 3 and 6 behind the clock.
  trace_part(2, {{0, 5, 10}});
  set(AT_START_TIME, 0);
  set(AT_SET_MAX_TIME, 1);
  set(AT_MAX_TIME, 10);
  set(AT_MULTIPLE_PULSES, 1);
  set(AT_PULSE_INTERVAL, 3);
  set_ani_trace_part_toggle(2, 1);
  std::vector<float> offsets;
  for (const Anim_trace_pulse_rec *u = First_ani_pulse; u; u = u->next) offsets.push_back(u->offset);
  EXPECT_EQ(offsets, (std::vector<float>{0, 3, 6}));
  // A pulse's time is the clock less its offset, so at clock 0 the later pulses are still before
  // the start time.
  EXPECT_EQ(pulse_times(), (std::vector<float>{0, -3, -6}));
}

// Nothing is set by hand here, so switching the part on must work the values out from the point
// times, the latest of which is 6.
TEST_F(AnimTrace, DefaultsComeFromTheTracesTimes) {
  trace_part(2, {{0, 1, 2, 3}, {4, 5, 6}});
  set_ani_trace_part_toggle(2, 1);
  ASSERT_EQ(Anitrt, 1);
  float s[ANIM_TRACE_SETTINGS];
  ani_trace_attribute(s, 0);
  EXPECT_FLOAT_EQ(s[AT_PARTICLE_TIME], 0.2f);
  EXPECT_FLOAT_EQ(s[AT_DELTA_TIME], 0.05f);
  EXPECT_FLOAT_EQ(s[AT_PULSE_INTERVAL], 1.2f);
  EXPECT_EQ(s[AT_START_TIME], 0);
  EXPECT_EQ(s[AT_MAX_TIME], 6);
  // The wrap time counts only traces of more than two points.
  trace_part(3, {{0, 9}, {1, 2, 4}});
  set_ani_trace_part_toggle(2, 0);
  set_ani_trace_part_toggle(3, 1);
  EXPECT_EQ(Ani_trace_max_time, 4);
  // A part without points leaves the animation off.
  anim_trace_bkup(nullptr, 4);
  Anitrt = 0;
  trace_part(4, {});
  set_ani_trace_part_toggle(4, 1);
  EXPECT_EQ(Anitrt, 0);
}

// Heads are point numbers within the whole part: the first trace owns points 1 to 4 and the second
// 5 to 8. After three steps the time is 3 and both heads stand on the last point of their trace.
TEST_F(AnimTrace, EveryTraceFindsItsHeadWhenTheTimeMovesBack) {
  trace_part(2, {{0, 1, 2, 3}, {0, 1, 2, 3}});
  set(AT_START_TIME, 0);
  set(AT_SYNC, 0);
  set(AT_DELTA_TIME, 1);
  set(AT_SET_MAX_TIME, 1);
  set(AT_MAX_TIME, 10);
  set_ani_trace_part_toggle(2, 1);
  for (int k = 0; k < 3; k++) update_atraces();
  ASSERT_NE(First_ani_pulse, nullptr);
  EXPECT_EQ(First_ani_pulse->head[0], 4);
  EXPECT_EQ(First_ani_pulse->head[1], 8);
  First_ani_pulse->time = 1.5f;  // as when following a flipbook played back
  update_ani_trace_heads();
  // At 1.5 the head is the last point already passed, the one with time 1, which is point 2 of the
  // first trace and point 6 of the second.
  EXPECT_EQ(First_ani_pulse->head[0], 2);
  EXPECT_EQ(First_ani_pulse->head[1], 6) << "searched from the trace's own start";
}

// A piece reaches from T less the particle time up to T. With T = 2.5 and a length of 1 it runs
// from x = 15 to 25 across point 3 at x = 20, while a length of 0.2 keeps it between 23 and 25
// inside the head segment.
TEST_F(AnimTrace, PieceEndsSitInsideTheirSegments) {
  Part_rec *p = trace_part(2, {{0, 1, 2, 3}});
  set(AT_START_TIME, 0);
  struct Case {
    const char *name;
    float particle, T;
    int type;  // 0 streamline, 1 pathline
    int h;
    int p;
    float tail_x, start_x, end_x;  // -1: that end is not interpolated
    bool drawn;
  } table[] = {
      {"a piece over one point", 1, 2.5f, 0, 3, 3, 15, 20, 25, true},
      {"a piece inside the head segment", 0.2f, 2.5f, 0, 3, 3, -1, 23, 25, true},
      {"before the start time", 1, -1, 0, 1, 1, -1, -1, -1, false},
      {"a streamline past its end shortens", 1, 3.5f, 0, 4, 4, 25, 30, 30, true},
      {"a pathline past its end is gone", 1, 3.5f, 1, 4, 4, -1, -1, -1, false},
  };
  for (const Case &c : table) {
    SCOPED_TRACE(c.name);
    set(AT_PARTICLE_TIME, c.particle);
    p->attributes[SLOT_TRACE_TYPE] = (float)c.type;
    // The 1 and the 5 bound the trace: its first point and the one after its last.
    const Ani_trace_piece x = ani_trace_tail(p, c.h, 1, 5, c.T);
    EXPECT_EQ(x.p, c.p);
    // A piece shrunk to a single point has its tail on its head and no fractions left, and that is
    // how "nothing to draw" is recognised.
    const bool drawn = x.p != x.h || x.r != 0 || x.q != 0 || x.s != 0;
    EXPECT_EQ(drawn, c.drawn);
    if (!drawn) continue;
    Ani_trace_ends e;
    ani_trace_piece_ends(p, x, &e);
    if (c.tail_x >= 0) {
      EXPECT_FLOAT_EQ(e.tail[0], c.tail_x);
    } else {
      // No tail position is expected in this row, so its fraction must be 0.
      EXPECT_EQ(x.q, 0.0f);
    }
    EXPECT_FLOAT_EQ(e.head_start[0], c.start_x);
    EXPECT_FLOAT_EQ(e.head_end[0], c.end_x);
  }
}

TEST_F(AnimTrace, TheSectionKeepsSettingsAndListAndRefusesBadCounts) {
  trace_part(2, {{0, 1, 2, 3}});
  set(AT_LINE_WIDTH, 4);
  set(AT_MULTIPLE_PULSES, 1);
  set_ani_trace_part_toggle(2, 1);
  FILE *fp = tmpfile();
  ASSERT_EQ(anim_trace_bkup(fp, 0), 1);
  std::string b;
  rewind(fp);
  // The character is read into an int, because a char could not tell a byte of 0xff from the end
  // of the file.
  for (int ch; (ch = fgetc(fp)) != EOF;) b += (char)ch;
  fclose(fp);
  auto restore = [](const std::string &bytes) {
    // The state is reset before reading, so whatever is found afterwards came from the bytes and
    // not from the setup above.
    anim_trace_bkup(nullptr, 4);
    FILE *f = tmpfile();
    fwrite(bytes.data(), 1, bytes.size(), f);
    rewind(f);
    const int r = anim_trace_bkup(f, 2);
    fclose(f);
    return r;
  };
  ASSERT_EQ(restore(b), 1);
  // Reading alone does not finish a restore; the pulses are made again in this second step.
  anim_trace_after_restore();
  float s[ANIM_TRACE_SETTINGS];
  ani_trace_attribute(s, 0);
  EXPECT_EQ(s[AT_LINE_WIDTH], 4);
  ASSERT_EQ(Ani_trace_count, 1);
  EXPECT_EQ(Ani_trace_list[0], 2);
  EXPECT_NE(First_ani_pulse, nullptr) << "the pulses are made again";
  // The list count sits after the version and the 20 words.
  const size_t count_at = 4 + 80;
  struct Case {
    const char *name;
    size_t at;
    unsigned char byte;
    size_t cut;
  } table[] = {
      {"list count past 5000", count_at + 2, 0x7f, 0},
      {"negative list count", count_at, 0xff, 0},
      {"cut inside the pulses", 0, 0, b.size() - 3},
      {"cut inside the list", 0, 0, count_at + 5},
  };
  for (const Case &c : table) {
    SCOPED_TRACE(c.name);
    // Each row damages its own copy of the good bytes: a cut other than 0 shortens it, otherwise a
    // single byte is overwritten.
    std::string d = b;
    if (c.cut)
      d.resize(c.cut);
    else
      d[c.at] = (char)c.byte;
    EXPECT_EQ(restore(d), -1);
  }
}

}  // namespace
