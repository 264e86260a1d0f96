// A "part:" modify block run while a quick panel is shown does what its
// lines say, in the real main window with the mixed model read by the real
// stand-in server: the refresh after each line fills the shown panel again,
// and a panel whose fill wrote the part's (or its type's default) values
// into the pending change of the block applied those in place of the
// line's.  Every feature's panel is walked from the feature table, opened
// with the real pointer on its icon.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/ui/feature_icons.h"
#include "journey.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model_window_test.h"

namespace {

class PanelFillPending : public qtest::ModelWindowTest {
 protected:
  // The lines of a modify block of part number on lines of its own.
  static std::string modify(int number, const std::vector<std::string> &lines) {
    std::vector<std::string> all = {"part: select_begin", " " + std::to_string(number),
                                    "part: select_end", "part: modify_begin"};
    all.insert(all.end(), lines.begin(), lines.end());
    all.push_back("part: modify_end");
    for (const std::string &l : all)
      if (!qtest::run_as_driven(l)) return l;
    return "ok";
  }
  // Pixels of the redrawn graphics window in magenta (red and blue alike,
  // shaded or not, no green).
  static long magenta() {
    int w = 0, h = 0;
    const std::vector<unsigned char> px = qtest::model_window_redrawn(&w, &h);
    long n = 0;
    for (size_t i = 0; i + 2 < px.size(); i += 3) {
      const int r = px[i], g = px[i + 1], b = px[i + 2];
      if (r > 60 && b > 60 && g < 30 && (r > b ? r - b : b - r) < 24) n++;
    }
    return n;
  }
};

TEST_F(PanelFillPending, PartLinesDoWhatTheySayWithEveryQuickPanelShown) {
  ASSERT_GE(Num_p_loaded, 1);
  build_part_objects();  // drawn as a read leaves them
  const Part_rec *p = parts[0];
  const int number = p->number;
  char colour[64];
  snprintf(colour, sizeof colour, "part: colorby_rgb %g %g %g", p->attributes[SLOT_RGB_R],
           p->attributes[SLOT_RGB_R + 1], p->attributes[SLOT_RGB_R + 2]);
  const std::string put_back = colour;
  ASSERT_EQ(magenta(), 0) << "the model shows magenta before any line";
  std::string walked;
  for (int id = 0; id < FEATURE_ROWS; id++) {
    if (!Feature_tbl[id].builder) continue;  // no panel (the Calculator)
    SCOPED_TRACE(Feature_tbl[id].tag);
    ASSERT_EQ(Feature_tbl[id].visible, 1) << "its icon does not show";
    qtest::JourneyTest::feature(id);
    ASSERT_EQ(Interact_area_current, id) << "the click did not show the panel";
    walked += std::string(" ") + Feature_tbl[id].tag;

    EXPECT_EQ(modify(number, {"part: colorby_rgb 1 0 1"}), "ok");
    EXPECT_GT(magenta(), 50) << "the part did not turn magenta";
    EXPECT_EQ(modify(number, {"part: visible OFF"}), "ok");
    EXPECT_EQ(magenta(), 0) << "the part still shows";
    ASSERT_EQ(modify(number, {"part: visible ON", put_back}), "ok");
    ASSERT_EQ(magenta(), 0);
  }
  printf("panels walked:%s\n", walked.c_str());
}

}  // namespace
