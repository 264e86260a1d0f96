// One press of annotation mode without a window: the pick names, the
// selection a press makes, the moves and resizes of a drag from the state
// at the press, and the lines the release records.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "annot_fixture.h"
#include "client/startup.h"
#include "harness.h"
#include "interact/hum_panel.h"
#include "palette/annot_font.h"
#include "palette/annot_mode.h"
#include "record_capture.h"

namespace {

using annottest::PRESSURE_KEY;
using annottest::VELOCITY_KEY;
const int W = 800, H = 600;

class AnnotMode : public annottest::AnnotTest {
 protected:
  void SetUp() override {
    AnnotTest::SetUp();
    // the font shipped with the program, for the texts' boxes
    memcpy(saved_home_, Quivane_home_directory, sizeof saved_home_);
    snprintf(Quivane_home_directory, sizeof Quivane_home_directory, "%s",
             (qtest::test_data() + "/../../home").c_str());
    annot_fonts_forget();
    Current_mode = 3;
    saved_hum_[0] = Hum_origin_x, saved_hum_[1] = Hum_origin_y;
    saved_hum_[2] = Hum_width, saved_hum_[3] = Hum_height;
  }
  void TearDown() override {
    Hum_origin_x = saved_hum_[0], Hum_origin_y = saved_hum_[1];
    Hum_width = saved_hum_[2], Hum_height = saved_hum_[3];
    memcpy(Quivane_home_directory, saved_home_, sizeof saved_home_);
    annot_fonts_forget();
    AnnotTest::TearDown();
  }
  // A press at (x, y) on hit (kind 0: nothing), dragged to each point, then
  // released; the lines recorded.
  std::string press(Annot_pick_rec hit, int control, int x, int y,
                    std::vector<std::pair<int, int>> to) {
    return qtest::recorded_lines([&] {
      annot_press_begin(&s_, x, y, W, H, hit.kind ? &hit : nullptr, control);
      for (auto &p : to) annot_press_drag(&s_, p.first, p.second);
      annot_press_end(&s_);
    });
  }
  static float legend_at(int key, int c, int slot) { return legend(key, c).value[slot]; }
  Annot_press_rec s_;
  float saved_hum_[4];
  char saved_home_[sizeof Quivane_home_directory];
};

TEST_F(AnnotMode, PickNamesGiveKindSlotAndHandle) {
  struct Case {
    long name;
    int ok, kind, slot, handle;
  } cases[] = {
      {1032, 1, ANNOT_PICKED_TEXT, 3, 2},   {2101, 1, ANNOT_PICKED_LINE, 10, 1},
      {4310, 1, ANNOT_PICKED_LOGO, 310, 0}, {5071, 1, ANNOT_PICKED_MARKER, 7, 1},
      {6001, 1, ANNOT_PICKED_HUM, -1, 1},   {30623, 1, ANNOT_PICKED_LEGEND, 6002, 3},
      {3000, 0, 0, 0, 0},                   {999, 0, 0, 0, 0},
      {4311, 0, 0, 0, 0},                   {30625, 0, 0, 0, 0},
      {-1, 0, 0, 0, 0},
  };
  for (const Case &c : cases) {
    Annot_pick_rec p{};
    ASSERT_EQ(annot_pick_decode(c.name, &p), c.ok) << c.name;
    if (!c.ok) continue;
    EXPECT_EQ(p.kind, c.kind) << c.name;
    EXPECT_EQ(p.slot, c.slot) << c.name;
    EXPECT_EQ(p.handle, c.handle) << c.name;
  }
}

TEST_F(AnnotMode, ABodyDragMovesEverySelectedKindByTheWindowFractionUpToOne) {
  ASSERT_EQ(make_new_text_annotation("Hello"), 0);
  ASSERT_EQ(make_new_line_annotation(), 0);
  ASSERT_EQ(make_new_marker_annotation(0), 0);
  Annot_texts[0].attr[TEXT_LOCATION_X] = 0.25f;
  Annot_texts[0].attr[TEXT_LOCATION_Y] = 0.5f;
  Annot_lines[0].attr[LINE_X1] = 0.1f, Annot_lines[0].attr[LINE_X2] = 0.7f;
  Annot_markers[0].attr[MARKER_X] = 0.2f;
  float s[LEGEND_SETTINGS];
  palette_attributes(PRESSURE_KEY, 0, s, nullptr, nullptr, 0);
  s[LGND_LOCATION_X] = 0.3f;
  palette_attributes(PRESSURE_KEY, 0, s, nullptr, nullptr, 1);
  for (short *m : {&Annot_text_selected[0], &Annot_line_selected[0], &Annot_marker_selected[0]})
    *m = 1;
  annot_legend_mark(PRESSURE_KEY * 1000, 1);

  // Control on empty space drags the selection; half the width to the right.
  const std::string rec = press({0, -1, 0}, 1, 100, 300, {{300, 300}, {500, 300}});
  EXPECT_FLOAT_EQ(Annot_texts[0].attr[TEXT_LOCATION_X], 0.75f);
  EXPECT_FLOAT_EQ(Annot_texts[0].attr[TEXT_LOCATION_Y], 0.5f);
  EXPECT_FLOAT_EQ(Annot_lines[0].attr[LINE_X1], 0.6f);
  EXPECT_FLOAT_EQ(Annot_lines[0].attr[LINE_X2], 1.0f) << "stops at 1";
  EXPECT_FLOAT_EQ(Annot_markers[0].attr[MARKER_X], 0.7f);
  EXPECT_FLOAT_EQ(legend_at(PRESSURE_KEY, 0, LGND_LOCATION_X), 0.8f);
  // the selection lists were refreshed by the release before the move lines
  const std::string move =
      "text: select_begin\n 0\ntext: select_end\n"
      "text: location_x 7.5000e-01\ntext: location_y 5.0000e-01\n"
      "text: select_begin\n 0\ntext: select_end\n";
  EXPECT_NE(rec.find(move), std::string::npos) << rec;
  EXPECT_NE(rec.find("line: location_x 1 6.0000e-01\nline: location_y 1 "), std::string::npos) << rec;
  EXPECT_NE(rec.find("legend: select_palette_begin\npressure\nlegend: select_palette_end\n"
                     "legend: location_x 8.0000e-01\nlegend: location_y "),
            std::string::npos)
      << rec;

  // Replaying the lines on the first state gives the same places.
  Annot_texts[0].attr[TEXT_LOCATION_X] = 0.25f;
  for (const std::string &l : qtest::split_lines(rec)) line(l);
  EXPECT_FLOAT_EQ(Annot_texts[0].attr[TEXT_LOCATION_X], 0.75f);
}

TEST_F(AnnotMode, PlainAndControlPressesSelect) {
  ASSERT_EQ(make_new_text_annotation("one"), 0);
  ASSERT_EQ(make_new_text_annotation("two"), 1);
  ASSERT_EQ(make_new_line_annotation(), 0);
  ASSERT_EQ(make_new_marker_annotation(0), 0);
  select_all_annotate_items(ANNOT_TEXT);
  Annot_line_selected[0] = 1;
  Annot_marker_selected[0] = 1;
  annot_legend_mark(VELOCITY_KEY * 1000 + 1, 1);
  qtest::recorded_lines(annot_icons_refresh);  // the working lists follow the marks
  const float text_x = Annot_texts[1].attr[TEXT_LOCATION_X];
  const float marker_x = Annot_markers[0].attr[MARKER_X];
  // Control on a selected text deselects it alone.
  EXPECT_EQ(press({ANNOT_PICKED_TEXT, 1, 0}, 1, 10, 10, {}), "text: select_begin\n 0\ntext: select_end\n");
  EXPECT_EQ(marked(ANNOT_TEXT), std::vector<int>{0});
  EXPECT_EQ(Annot_line_selected[0], 1);
  EXPECT_EQ(marked(ANNOT_LEGEND), std::vector<int>{VELOCITY_KEY * 1000 + 1});
  // A plain press on a text leaves it alone selected (markers keep theirs).
  press({ANNOT_PICKED_TEXT, 1, 0}, 0, 10, 10, {});
  EXPECT_EQ(marked(ANNOT_TEXT), std::vector<int>{1});
  EXPECT_EQ(Annot_line_selected[0], 0);
  EXPECT_TRUE(marked(ANNOT_LEGEND).empty());
  EXPECT_EQ(Annot_marker_selected[0], 1);
  // A plain press on nothing changes nothing and records nothing.
  EXPECT_EQ(press({0, -1, 0}, 0, 10, 10, {{400, 300}}), "");
  EXPECT_EQ(marked(ANNOT_TEXT), std::vector<int>{1});
  EXPECT_FLOAT_EQ(Annot_texts[1].attr[TEXT_LOCATION_X], text_x);
  // Moving only a marker records nothing but the emptied text selection.
  EXPECT_EQ(press({ANNOT_PICKED_MARKER, 0, 0}, 0, 10, 10, {{90, 10}}), "text: select_default\n");
  EXPECT_FLOAT_EQ(Annot_markers[0].attr[MARKER_X], marker_x + 0.1f);
  EXPECT_TRUE(marked(ANNOT_TEXT).empty());
}

TEST_F(AnnotMode, RotationDragsSnapNearTheAxes) {
  ASSERT_EQ(make_new_text_annotation("Turn"), 0);
  Annot_texts[0].attr[TEXT_LOCATION_X] = 0.25f;
  Annot_texts[0].attr[TEXT_LOCATION_Y] = 0.25f;
  int c[8];
  const float *a = Annot_texts[0].attr;
  annot_text_box("Turn", a[TEXT_SIZE], 0.25f, 0.25f, (int)a[TEXT_JUSTIFICATION], 0, W, H, c);
  ASSERT_GT(c[2] - c[0], 20) << "the text font is loaded";
  // from the box's upper-left corner: 9 across and 1031 up turns by 89.5
  // degrees, 100 back and 2291 up by 92.5
  struct Case {
    int bx, by;
    float want;
  } cases[] = {{9, 1031, 90.0f}, {-100, 2291, 92.5f}, {1000, 17, 0.0f}, {-9, -1031, -90.0f}};
  for (const Case &k : cases) {
    Annot_texts[0].attr[TEXT_ROTATIONAL_ANGLE] = 0;
    const std::string rec =
        press({ANNOT_PICKED_TEXT, 0, 2}, 0, c[6], c[7], {{c[6] + k.bx, c[7] + k.by}});
    EXPECT_NEAR(Annot_texts[0].attr[TEXT_ROTATIONAL_ANGLE], k.want, 0.01f) << k.bx;
    EXPECT_NE(rec.find("text: rotational_angle "), std::string::npos) << rec;
  }
}

TEST_F(AnnotMode, ASizeDragAlongTheTextGrowsItToAWholeSize) {
  ASSERT_EQ(make_new_text_annotation("Grow"), 0);
  ASSERT_EQ(Annot_texts[0].attr[TEXT_SIZE], 50);
  const std::string rec = press({ANNOT_PICKED_TEXT, 0, 1}, 0, 400, 300, {{460, 300}});
  const float want = std::round(annot_text_size_from_drag("Grow", 50, 60, W));
  EXPECT_GT(want, 50);
  EXPECT_LT(want, 100);
  EXPECT_EQ(Annot_texts[0].attr[TEXT_SIZE], want);
  char line[64];
  snprintf(line, sizeof line, "text: size %d\n", (int)want);
  EXPECT_NE(rec.find(line), std::string::npos) << rec;
}

TEST_F(AnnotMode, CornersLineEndsMarkersAndThePanelResize) {
  // The lower-left corner of a vertical legend: x and y follow, the size
  // shrinks by as much, then the width stops at its least.
  float s[LEGEND_SETTINGS];
  palette_attributes(PRESSURE_KEY, 0, s, nullptr, nullptr, 0);
  s[LGND_LOCATION_X] = 0.5f, s[LGND_LOCATION_Y] = 0.2f, s[LGND_WIDTH] = 0.05f, s[LGND_HEIGHT] = 0.6f;
  s[LGND_ORIENTATION] = 0;
  palette_attributes(PRESSURE_KEY, 0, s, nullptr, nullptr, 1);
  const std::string rec = press({ANNOT_PICKED_LEGEND, PRESSURE_KEY * 1000, 1}, 0, 400, 120, {{420, 180}});
  palette_attributes(PRESSURE_KEY, 0, s, nullptr, nullptr, 0);
  EXPECT_FLOAT_EQ(s[LGND_LOCATION_X], 0.525f);
  EXPECT_FLOAT_EQ(s[LGND_LOCATION_Y], 0.3f);
  EXPECT_FLOAT_EQ(s[LGND_WIDTH], 0.025f);
  EXPECT_FLOAT_EQ(s[LGND_HEIGHT], 0.5f);
  EXPECT_NE(rec.find("legend: width 2.5000e-02\nlegend: height 5.0000e-01\n"), std::string::npos) << rec;
  press({ANNOT_PICKED_LEGEND, PRESSURE_KEY * 1000, 1}, 0, 400, 120, {{480, 120}});
  palette_attributes(PRESSURE_KEY, 0, s, nullptr, nullptr, 0);
  EXPECT_FLOAT_EQ(s[LGND_WIDTH], 0.005f);

  // The second end of a line follows the pointer without a bound.
  ASSERT_EQ(make_new_line_annotation(), 0);
  Annot_lines[0].attr[LINE_X1] = 0.3f;
  Annot_lines[0].attr[LINE_X2] = 0.9f;
  const std::string end = press({ANNOT_PICKED_LINE, 0, 2}, 0, 720, 100, {{880, 100}});
  EXPECT_FLOAT_EQ(Annot_lines[0].attr[LINE_X2], 1.1f);
  EXPECT_FLOAT_EQ(Annot_lines[0].attr[LINE_X1], 0.3f);
  EXPECT_NE(end.find("line: location_x 2 1.1000e+00\nline: location_y 2 "), std::string::npos) << end;

  // A marker grows up to the window's edge.
  ASSERT_EQ(make_new_marker_annotation(0), 0);
  Annot_markers[0].attr[MARKER_X] = 0.6f;
  press({ANNOT_PICKED_MARKER, 0, 1}, 0, 0, 0, {{800, 0}});
  EXPECT_FLOAT_EQ(Annot_markers[0].attr[MARKER_WIDTH], 0.4f);

  // The panel shrinks to its least and says so; its moves are not recorded.
  Hum_origin_x = 0.1f, Hum_width = 0.8f, Hum_height = 0.065f;
  EXPECT_EQ(press({ANNOT_PICKED_HUM, -1, 1}, 0, 700, 300, {{0, 0}}), "");
  EXPECT_FLOAT_EQ(Hum_width, 0.01f);
  EXPECT_FLOAT_EQ(Hum_height, 0.01f);
  EXPECT_TRUE(s_.hum_changed);
}

}  // namespace
