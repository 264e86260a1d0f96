// Legends in the annotation selection and the automatic legend: selecting
// every visible legend, and the legend moving to the palette that now
// colours the visible parts.
#include <gtest/gtest.h>

#include <vector>

#include "../parts/parts_fixture.h"
#include "model/annotation.h"
#include "model/palette.h"
#include "model/part_attr.h"
#include "palette/annot_legend.h"
#include "palette/palette_attr.h"

namespace {

using namespace qtest;

// Fixture for tests that run with the automatic legend switched on. It starts from an empty
// palette list and cleared annotation text, and puts both global switches back afterwards, so no
// setting leaks into other tests.
class LegendSelect : public PartsTest {
 protected:
  void SetUp() override {
    PartsTest::SetUp();
    remove_all_palettes();
    text_line_init();
    saved_auto_ = Auto_legend_replace;
    saved_fringe_ = Fringt;
    // Both switches must be on for a legend to move; the second test turns each off in turn.
    Auto_legend_replace = Fringt = 1;
  }
  void TearDown() override {
    remove_all_palettes();
    text_line_init();
    Auto_legend_replace = saved_auto_;
    Fringt = saved_fringe_;
    PartsTest::TearDown();
  }
  static Palette_rec *palette(int key, int component, float visible) {
    Palette_rec *p = nullptr;
    // Null on failure lets the callers catch it with one ASSERT_TRUE. The record stays owned by
    // the palette list, so callers must not free it.
    if (new_palette(key, component, "v") != 1 || find_palette(key, component, &p) != 1)
      return nullptr;
    p->legend.value[LGND_VISIBLE] = visible;
    return p;
  }
  static std::vector<int> selected_legends() {
    int n = 0, ids[1200];
    // Only the count and the ids are wanted; the null arguments are the outputs this test ignores.
    return_selected_annotate_items(nullptr, nullptr, nullptr, &n, nullptr, nullptr, nullptr, ids);
    return {ids, ids + n};
  }
  // A visible loaded part coloured by (key, component).
  Part_rec *coloured_part(int number, int key, int component) {
    Part_rec *p = model_part(number, "p");
    if (!p) return nullptr;
    p->attributes[SLOT_VISIBLE] = 1;
    p->attributes[SLOT_ELT_REP] = ELT_REP_BORDER;
    // Attributes are stored as floats, so the palette key and component are cast on the way in.
    p->attributes[SLOT_COLORBY_PALETTE] = (float)key;
    p->attributes[SLOT_COLORBY_SUBPALETTE] = (float)component;
    return p;
  }
  int saved_auto_, saved_fringe_;
};

TEST_F(LegendSelect, SelectAllTakesEveryVisibleLegendOnly) {
  select_all_annotate_items(ANNOT_LEGEND);
  EXPECT_EQ(selected_legends(), std::vector<int>{});
  ASSERT_TRUE(palette(4, 0, 1) && palette(2, 0, 0) && palette(7, 0, 1));
  select_all_annotate_items(ANNOT_LEGEND);
  // A legend id is key x 1000 + component: keys 4 and 7 give 4000 and 7000, and hidden key 2 gives
  // no 2000.
  EXPECT_EQ(selected_legends(), (std::vector<int>{4000, 7000}));
  // deleting a palette takes its legend out of the selection
  EXPECT_EQ(delete_palette(7, 0), 1);
  EXPECT_EQ(selected_legends(), std::vector<int>{4000});
}

TEST_F(LegendSelect, TheLegendFollowsTheColouringVariable) {
  Palette_rec *a = palette(1, 0, 1), *b = palette(2, 0, 0);
  ASSERT_TRUE(a && b);
  a->legend.value[LGND_LOCATION_X] = 0.4f;
  a->legend.value[LGND_ORIENTATION] = 1;
  Part_rec *p = coloured_part(1, 1, 0);
  ASSERT_TRUE(p);
  check_auto_legend_replace();  // A still colours a visible part: nothing
  EXPECT_EQ(a->legend.value[LGND_VISIBLE], 1.0f);
  // From here palette 1 colours no visible part, so its legend may move to palette 2.
  p->attributes[SLOT_COLORBY_PALETTE] = 2;
  struct Case {
    int automatic, fringes;
    bool moved;
  } cases[] = {{0, 1, false}, {1, 0, false}, {1, 1, true}};
  // The order matters: the two cases with a switch off must find the legend still on palette 1, so
  // the case that moves it comes last.
  for (const Case &c : cases) {
    Auto_legend_replace = c.automatic;
    Fringt = c.fringes;
    check_auto_legend_replace();
    EXPECT_EQ(b->legend.value[LGND_VISIBLE], c.moved ? 1.0f : 0.0f) << c.automatic << c.fringes;
  }
  EXPECT_EQ(a->legend.value[LGND_VISIBLE], 0.0f);
  // The move carries the placement too: palette 2 takes the 0.4 and the orientation set on palette
  // 1, not its own defaults.
  EXPECT_EQ(b->legend.value[LGND_LOCATION_X], 0.4f);
  EXPECT_EQ(b->legend.value[LGND_ORIENTATION], 1.0f);
  // B's legend already shown: a further change moves nothing
  Palette_rec *c = palette(3, 0, 0);
  ASSERT_TRUE(c);
  check_auto_legend_replace();
  EXPECT_EQ(c->legend.value[LGND_VISIBLE], 0.0f);
  EXPECT_EQ(b->legend.value[LGND_VISIBLE], 1.0f);
}

}  // namespace
