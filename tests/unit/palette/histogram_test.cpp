// Variable histograms from the case servers: the bytes of "histo static"
// and "histo dynamic" on each case's channel, the counts of two cases
// added, over-time answers re-binned onto their common range, the count
// the bars are scaled by, the over-time switch with its refusals, the drag
// of the level markers, and the working palette's colours and levels.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "case_peer.h"
#include "model/time_steps.h"
#include "palette_editor_fixture.h"
#include "record_capture.h"
#include "time_line.h"

namespace {

using namespace qtest;

class Histogram : public PaletteEditorTest {
 protected:
  TimeLine time_line_;
  // Builds a full answer of 100 counts from the few that are not zero. Bin numbers must lie in 0
  // to 99, and for a bin listed twice the later count wins, as they are not summed.
  static Bytes counts(const std::vector<std::pair<int, int>> &bins) {
    std::vector<int> c(100, 0);
    for (auto &b : bins) c[b.first] = b.second;
    return ints(c);
  }
};

TEST_F(Histogram, StaticCountsOfTwoCasesAreAddedOverTheCombinedRange) {
  CaseLink &a = connect_case(0);
  CaseLink &b = connect_case(1);
  // The same variable has a number of its own in each case: 4 in case 0 and 6 in case 1. Each
  // request must carry the number of the case it goes to.
  const int row = variable("temperature", 0, 7, 3, {{0, 4}, {1, 6}});
  // Spelled out byte by byte to pin the wire form: a four-byte length, high byte first, then the
  // twelve characters. The variable's number, a 0 for a scalar, four minima and four maxima
  // follow; a scalar fills only the first of each four.
  const Bytes ask_a = Bytes{0, 0, 0, 12, 'h', 'i', 's', 't', 'o', ' ', 's', 't', 'a', 't', 'i', 'c'} +
                      i32(4) + i32(0) + floats({-2, 0, 0, 0}) + floats({10, 0, 0, 0});
  // Each pair is a request expected and the answer to it. The cases are first asked for their
  // ranges, 0 to 10 and -2 to 3. Both are then asked for counts over the combined -2 to 10, so
  // that their bins line up and can be added.
  ScriptedCase one(&a.peer, {{str("sminm") + i32(4), f32(0) + f32(10)},
                             {ask_a, counts({{0, 5}, {99, 1}})}});
  ScriptedCase two(&b.peer, {{str("sminm") + i32(6), f32(-2) + f32(3)},
                             {str("histo static") + i32(6) + i32(0) + floats({-2, 0, 0, 0}) +
                                  floats({10, 0, 0, 0}),
                              counts({{0, 2}, {50, 7}})}});
  variable_static_histgram(row);
  EXPECT_EQ(one.finish(), "");
  EXPECT_EQ(two.finish(), "");
  const Variable_rec &v = Variables[row];
  // Bin 0 is 5 + 2, while bins 50 and 99 come from one case each. The total of 15 shows that
  // nothing landed elsewhere.
  EXPECT_EQ(v.static_hist[0][0], 7.0f);
  EXPECT_EQ(v.static_hist[0][50], 7.0f);
  EXPECT_EQ(v.static_hist[0][99], 1.0f);
  EXPECT_EQ(std::accumulate(&v.static_hist[0][0], &v.static_hist[0][100], 0.0f), 15.0f);
  EXPECT_EQ(v.static_min[0], -2.0f);
  EXPECT_EQ(v.static_max[0], 10.0f);
}

TEST_F(Histogram, AnAnswerOfMoreThanAHundredCountsIsLeftOut) {
  CaseLink &a = connect_case(0);
  const int row = variable("temperature", 0, 7, 3, {{0, 4}});
  ScriptedCase server(&a.peer, {{str("sminm") + i32(4), f32(0) + f32(1)},
                                {str("histo static") + i32(4) + i32(0) + floats({0, 0, 0, 0}) +
                                     floats({1, 0, 0, 0}),
                                 ints(std::vector<int>(101, 3))}});
  // Capturing has to start before the call, whose message is part of what is tested.
  testing::internal::CaptureStderr();
  variable_static_histgram(row);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(server.finish(), "");
  EXPECT_NE(err.find("its counts are left out"), std::string::npos) << err;
  // The sum is 0, not 300: the answer is dropped whole rather than cut to the first hundred
  // counts.
  EXPECT_EQ(std::accumulate(&Variables[row].static_hist[0][0], &Variables[row].static_hist[0][100], 0.0f), 0.0f);
}

TEST_F(Histogram, AVectorAsksFourComponentsInPaletteOrder) {
  CaseLink &a = connect_case(0);
  const int row = variable("velocity", 1, 8, 4, {{0, 2}});
  // "vminm": X, Y, Z, then the magnitude; the histogram: magnitude, X, Y, Z.
  const Bytes range = f32(-1) + f32(1) + f32(10) + f32(14) + f32(-8) + f32(-4) + f32(0.5f) + f32(20);
  // The request must move the magnitude to the front: minima 0.5, -1, 10, -8 and maxima 20, 1, 14,
  // -4.
  ScriptedCase server(&a.peer, {{str("vminm") + i32(2), range},
                                {str("histo static") + i32(2) + i32(1) + floats({0.5f, -1, 10, -8}) +
                                     floats({20, 1, 14, -4}),
                                 counts({{1, 1}}) + counts({{2, 2}}) + counts({{3, 3}}) + counts({{4, 4}})}});
  variable_static_histgram(row);
  EXPECT_EQ(server.finish(), "");
  // Component c has its count c + 1 in bin c + 1, so two components exchanged would show by place
  // as well as by number.
  for (int c = 0; c < 4; c++) EXPECT_EQ(Variables[row].static_hist[c][c + 1], (float)(c + 1)) << c;
  // Index 2 is Y, since the magnitude comes first.
  EXPECT_EQ(Variables[row].static_max[2], 14.0f);
}

TEST_F(Histogram, OverTimeAnswersFromZeroToTenAndFiveToTwentyMergeOntoZeroToTwenty) {
  CaseLink &a = connect_case(0);
  CaseLink &b = connect_case(1);
  CaseLink &c = connect_case(2);
  const int row = variable("temperature", 0, 7, 3, {{0, 4}, {1, 6}, {2, 1}});
  Variables[row].dynamic_from_step = 1;
  // The fraction is dropped, not rounded: the request below asks for step 3, and a 4 appears
  // nowhere in it.
  Variables[row].dynamic_to_step = 3.7f;
  auto ask = [](int id) { return str("histo dynamic") + i32(id) + i32(3) + i32(1) + i32(3); };
  ScriptedCase one(&a.peer, {{ask(4), i32(1) + f32(0) + f32(10) + counts({{0, 1}, {33, 2}, {99, 3}})}});
  ScriptedCase two(&b.peer, {{ask(6), i32(1) + f32(5) + f32(20) + counts({{10, 4}, {99, 5}})}});
  // An answer starts with a flag. This case sends 0, for no data, and must affect neither the
  // common range nor the counts.
  ScriptedCase none(&c.peer, {{ask(1), i32(0)}});
  variable_dynamic_histgram(row);
  EXPECT_EQ(one.finish(), "");
  EXPECT_EQ(two.finish(), "");
  EXPECT_EQ(none.finish(), "");
  const Variable_rec &v = Variables[row];
  EXPECT_EQ(v.dynamic_min[0], 0.0f);
  EXPECT_EQ(v.dynamic_max[0], 20.0f);
  // Bins of 0.2: each source bin lands in the first bin whose upper edge
  // is not below its own lower edge.
  std::vector<float> want(100, 0.0f);
  // The first answer has bins of 0.1: bin 33 starts at 3.3 and goes to bin 16, whose upper edge is
  // 3.4, as bin 15 ends at 3.2; bin 99 starts at 9.9 and goes to bin 49. The second has bins of
  // 0.15 from 5 on: bin 10 starts at 6.5 and goes to bin 32, bin 99 at 19.85 and stays in bin 99.
  want[0] = 1, want[16] = 2, want[49] = 3, want[32] = 4, want[99] = 5;
  EXPECT_EQ(std::vector<float>(v.dynamic_hist[0], v.dynamic_hist[0] + 100), want);
}

TEST_F(Histogram, OneOverTimeAnswerIsTakenAsItIs) {
  const int row = variable("temperature", 0, 7, 3);
  Histo_answer_rec one{};
  one.min[0] = 2, one.max[0] = 3, one.counts[0][7] = 9;
  variable_histgram_merge(1, row, &one);
  EXPECT_EQ(Variables[row].dynamic_hist[0][7], 9.0f);
  EXPECT_EQ(Variables[row].dynamic_min[0], 2.0f);
  // With no answers the pointer may be null, and the counts and range of the merge before are
  // cleared rather than left standing.
  variable_histgram_merge(0, row, nullptr);
  EXPECT_EQ(Variables[row].dynamic_hist[0][7], 0.0f);
  EXPECT_EQ(Variables[row].dynamic_max[0], 0.0f);
}

TEST_F(Histogram, TheBarsAreScaledByTheCountAQuarterOfTheWayUp) {
  struct Case {
    // q is a quarter of the number of non-empty bins, and the result is the count that has q
    // smaller ones. For 1 to 8, q = 2 and 3 has two below it. In the case of fours and eights, 4
    // has none below and 8 has four, so 4 is taken. With fewer than four bins the answer is 1.
    std::vector<float> nonempty;  // counts of the first bins, the rest 0
    float want;
  } cases[] = {
      {{}, 1},
      {{5, 9, 2}, 1},            // fewer than four non-empty bins
      {{5, 9, 2, 7}, 5},         // q = 1: the bin with one smaller count
      {{4, 4, 4, 4, 8, 8, 8, 8}, 4},  // nobody has rank 2: the largest rank below it
      {{1, 2, 3, 4, 5, 6, 7, 8}, 3},
  };
  for (const Case &c : cases) {
    float bins[100] = {0};
    for (size_t k = 0; k < c.nonempty.size(); k++) bins[k] = c.nonempty[k];
    EXPECT_EQ(histogram_reference_count(bins), c.want) << c.nonempty.size() << " bins";
  }
}

TEST_F(Histogram, OverTimeIsRefusedOutsideTheStepsOrBackwardsAndRecordedOtherwise) {
  variable("temperature", 0, 7, 3);
  std::vector<float> times;
  // Ten steps, so an end of 12 lies outside them.
  for (int i = 0; i < 10; i++) times.push_back(0.5f * (float)i);
  time_line_.set(times);
  struct Case {
    // The accepted case stands last on purpose: the refused ones expect the switch to be still
    // off, and it would be on after an accepted one. A range of a single step is allowed.
    int first, last, result;
    const char *message;
  } cases[] = {
      {5, 3, -1, "Beginning time must be less than ending time."},
      {2, 12, -1, "Values are out of time step range."},
      {5, 5, 1, ""},
  };
  for (const Case &c : cases) {
    testing::internal::CaptureStderr();
    int got = 0;
    const std::string lines =
        recorded_lines([&] { got = fncedt_histtime_chng(3, 0, 1, c.first, c.last, 0); });
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(got, c.result) << c.first << " " << c.last;
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    if (c.result == 1) {
      EXPECT_EQ(lines, "function: over_time ON 5 5\n");
      EXPECT_EQ(Variables[0].dynamic_on, 1);
      EXPECT_EQ(Variables[0].dynamic_from_step, 5.0f);
    } else {
      // A refused change must leave no line in the record, or replaying it would repeat the
      // mistake.
      EXPECT_EQ(lines, "");
      EXPECT_EQ(Variables[0].dynamic_on, 0);
    }
  }
  // Switching off succeeds without a usable range of steps, and the recorded line names none.
  EXPECT_EQ(recorded_lines([] { fncedt_histtime_chng(3, 0, 0, 0, 0, 0); }),
            "function: over_time OFF\n");
  EXPECT_EQ(Variables[0].dynamic_on, 0);
}

TEST_F(Histogram, DraggingMovesTheMarkersWithinTheRangeShown) {
  // A window of 110 pixels: 100 for the range [0, 100], levels 20 and 60
  // at pixels 30 and 70.
  struct Case {
    // There is one pixel per unit after a margin of 10. A marker follows the pointer's own
    // position, so a release at 100 gives 90, whatever the press was. Dragging both adds the
    // distance moved instead: 50 to 60 shifts them by 10, and 50 to 200 would give 170 and 210,
    // each held at 100. A press in the margin drags the scale and leaves the levels alone.
    int press, now, kind;
    float first, last;
  } cases[] = {
      {5, 55, HIST_DRAG_SCALE, 20, 60},
      {29, 0, HIST_DRAG_FIRST, 0, 60},     // to the far left: the range's low end
      {29, 90, HIST_DRAG_FIRST, 60, 60},   // it cannot pass the last marker
      {71, 100, HIST_DRAG_LAST, 20, 90},
      {50, 60, HIST_DRAG_BOTH, 30, 70},
      {50, 200, HIST_DRAG_BOTH, 100, 100},  // each end held at the range
  };
  for (const Case &c : cases) {
    const Hist_drag_rec d = hist_drag_begin(c.press, 110, 0, 100, 20, 60);
    EXPECT_EQ(d.kind, c.kind) << c.press;
    float f = 0, l = 0;
    hist_drag_values(d, c.now, &f, &l);
    EXPECT_NEAR(f, c.first, 1e-4) << c.press << " -> " << c.now;
    EXPECT_NEAR(l, c.last, 1e-4) << c.press << " -> " << c.now;
  }
  // Pixels cannot be turned into values over a range of no width, so no drag starts.
  EXPECT_EQ(hist_drag_begin(50, 110, 5, 5, 5, 5).kind, HIST_DRAG_NONE) << "a range of no width";
  // The scale is held between 0.02 and 1 however far the pointer goes.
  EXPECT_FLOAT_EQ(hist_drag_scale(500, 100), 1.0f);
  EXPECT_FLOAT_EQ(hist_drag_scale(0, 100), 0.02f);
}

TEST_F(Histogram, TheWorkingPaletteColoursValuesAndRespreadsItsLevels) {
  variable("temperature", 0, 7, 3);
  // Loads palette 3 as the working palette, which the calls below use without being given a key.
  change_func_show(3, 0);
  ASSERT_EQ(Fncedt_wrking_pal.key, 3);
  float rgb[3];
  false_color_wrking(5, rgb);  // half way from blue to cyan
  EXPECT_NEAR(rgb[1], 0.5f, 1e-6);
  // A value above the top level takes the top level's colour, red.
  false_color_wrking(99, rgb);
  EXPECT_EQ(rgb[0], 1.0f);
  Fncedt_wrking_pal.type = PAL_BANDED;
  // The middle bands are flat here, while false_color blends them and leaves the flat colour to
  // banded_constant.
  false_color_wrking(15, rgb);  // the band from 10 to 20 is flat cyan
  EXPECT_EQ(rgb[1], 1.0f);
  EXPECT_EQ(rgb[2], 1.0f);
  Fncedt_wrking_pal.type = PAL_CONTINUOUS;
  // The range 0 to 40 is kept and divided anew into two steps of 20.
  ASSERT_EQ(new_num_levels(3), 1);
  EXPECT_EQ(std::vector<float>(Fncedt_wrking_pal.values, Fncedt_wrking_pal.values + 3),
            (std::vector<float>{0, 20, 40}));
  EXPECT_EQ(Fncedt_wrking_pal.colors[1][0], 0.0f);  // green, as the old palette showed 20
  EXPECT_EQ(Fncedt_wrking_pal.colors[1][1], 1.0f);
  EXPECT_EQ(new_num_levels(22), -1);
  // The refused count of 22 leaves the three levels in place.
  EXPECT_EQ(Fncedt_wrking_pal.levels, 3);
}

}  // namespace
