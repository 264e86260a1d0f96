// The annotation stores: creation in the lowest free slot up to the last,
// the selection they replace, the legend marks and their bounds, deletion by
// kind, the setters' 80-character limit, the defaults of slot -1, the
// viewport ties and the reset state.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/annotation.h"
#include "model/palette.h"
#include "model/tools.h"

namespace {

// Starts each test on freshly reset stores, with the icon refresh hook turned into a counter. The
// text defaults and the hook table are globals that outlive a test, so copies are kept; the
// defaults go back after the reset in TearDown, so nothing the reset does to them stays.
class AnnotStore : public testing::Test {
 protected:
  void SetUp() override {
    text_line_init();
    saved_text_ = Annot_text_default;
    saved_calls_ = Annot_calls;
    // The hook counts in a static member because the lambda captures nothing; the count is zeroed
    // here since it outlives the fixture object of one test.
    Annot_calls.icons_refresh = [] { Icon_refreshes++; };
    Icon_refreshes = 0;
  }
  void TearDown() override {
    text_line_init();
    Annot_text_default = saved_text_;
    Annot_calls = saved_calls_;
  }
  // Asks for all four selections at once and returns a copy of the one wanted, as the arrays end
  // with this call. Any kind other than text, line and logo gets the legend list, so markers
  // cannot be looked up here.
  static std::vector<int> selected(int kind) {
    int nt, nl, ng, nlg;
    // Legend ids need more room than one entry a slot: keys 0 to 299 with marks 0 to 3, the range
    // the legend tests below show, make 300 * 4 = 1200.
    int t[ANNOT_SLOTS], l[ANNOT_SLOTS], g[ANNOT_SLOTS], lg[1200];
    return_selected_annotate_items(&nt, &nl, &ng, &nlg, t, l, g, lg);
    switch (kind) {
      case ANNOT_TEXT: return {t, t + nt};
      case ANNOT_LINE: return {l, l + nl};
      case ANNOT_LOGO: return {g, g + ng};
      default: return {lg, lg + nlg};
    }
  }
  static inline int Icon_refreshes = 0;
  Annot_text_rec saved_text_;
  Annot_calls_rec saved_calls_;
};

TEST_F(AnnotStore, TextsFillEverySlotThenAFreedSlotIsTakenFirst) {
  for (int i = 0; i < ANNOT_SLOTS; i++) ASSERT_EQ(make_new_text_annotation("t"), i);
  EXPECT_EQ(make_new_text_annotation("one too many"), -1);
  // The refused call left the selection on the last text made. Slot 310 being the last also fixes
  // ANNOT_SLOTS at 311.
  EXPECT_EQ(selected(ANNOT_TEXT), std::vector<int>{310});
  select_annotate_items(ANNOT_TEXT, 1, std::vector<int>{5}.data());
  delete_selected_annotation_items(ANNOT_TEXT);
  EXPECT_EQ(Annot_texts[5].raw[0], '\0');
  EXPECT_EQ(make_new_text_annotation("again"), 5);
  EXPECT_STREQ(Annot_texts[5].text, "again");
}

TEST_F(AnnotStore, ExistenceOnlyForTextsLinesAndLogosInsideTheStore) {
  ASSERT_EQ(make_new_text_annotation("x"), 0);
  ASSERT_EQ(make_new_line_annotation(), 0);
  struct Case {
    int kind, slot, want;
  } cases[] = {{ANNOT_TEXT, 0, 1}, {ANNOT_LINE, 0, 1}, {ANNOT_LEGEND, 0, 0}, {ANNOT_TEXT, 311, 0},
               {ANNOT_TEXT, -1, 0}, {ANNOT_LOGO, 0, 0}, {ANNOT_MARKER, 0, 0}};
  for (const Case &c : cases)
    EXPECT_EQ(does_annotate_exist(c.kind, c.slot), c.want) << c.kind << " " << c.slot;
}

TEST_F(AnnotStore, ANewItemReplacesEverySelectionIncludingLegends) {
  ASSERT_EQ(make_new_line_annotation(), 0);
  ASSERT_EQ(make_new_line_annotation(), 1);
  // A legend id is the key times 1000 plus the mark, so these two come back as 3002 and 7000.
  const int legends[] = {3 * 1000 + 2, 7 * 1000};
  select_annotate_items(ANNOT_LEGEND, 2, legends);
  EXPECT_EQ(selected(ANNOT_LEGEND), (std::vector<int>{3002, 7000}));
  ASSERT_EQ(make_new_text_annotation("new"), 0);
  EXPECT_EQ(selected(ANNOT_LEGEND), std::vector<int>{});
  EXPECT_EQ(selected(ANNOT_LINE), std::vector<int>{});
  EXPECT_EQ(selected(ANNOT_TEXT), std::vector<int>{0});
  // a count below 1 only clears
  select_annotate_items(ANNOT_TEXT, 0, nullptr);
  EXPECT_EQ(selected(ANNOT_TEXT), std::vector<int>{});
  select_all_annotate_items(ANNOT_LINE);
  EXPECT_EQ(selected(ANNOT_LINE), (std::vector<int>{0, 1}));
}

TEST_F(AnnotStore, LegendMarksIgnoreKeysBeyondTheirRange) {
  // Key 300 and mark 4 are each one past the range, and -1 is below it; the three are skipped
  // without stopping the ids after them, as 12001 comes last and is still marked. The list returns
  // in ascending order, not in the order of selection.
  const int ids[] = {299 * 1000 + 3, 300 * 1000, 5 * 1000 + 4, -1, 12 * 1000 + 1};
  select_annotate_items(ANNOT_LEGEND, 5, ids);
  EXPECT_EQ(selected(ANNOT_LEGEND), (std::vector<int>{12001, 299003}));
  deselect_legend_when_deleted(12001);
  EXPECT_EQ(selected(ANNOT_LEGEND), std::vector<int>{299003});
  // the palettes take a deleted legend out through their hook
  ASSERT_NE(Palette_calls.legend_deselect, nullptr);
  Palette_calls.legend_deselect(299003);
  EXPECT_EQ(selected(ANNOT_LEGEND), std::vector<int>{});
}

TEST_F(AnnotStore, DeletingEveryKindFreesOnlyTheSelectedOnes) {
  ASSERT_EQ(make_new_text_annotation("a"), 0);
  ASSERT_EQ(make_new_text_annotation("b"), 1);
  ASSERT_EQ(make_new_line_annotation(), 0);
  ASSERT_EQ(make_new_marker_annotation(4), 0);
  EXPECT_EQ(Annot_markers[0].attr[MARKER_VARIABLE], 4.0f);
  // Selecting works kind by kind: text 1 must stay selected while the line and the marker are
  // chosen after it, or the one deletion below would miss it. Text 0 is left out and has to
  // survive.
  const int texts[] = {1}, lines[] = {0}, markers[] = {0};
  select_annotate_items(ANNOT_TEXT, 1, texts);
  select_annotate_items(ANNOT_LINE, 1, lines);
  select_annotate_items(ANNOT_MARKER, 1, markers);
  delete_selected_annotation_items(ANNOT_EVERY_KIND);
  // Three items of three kinds go in one call, yet the icons are refreshed once.
  EXPECT_EQ(Icon_refreshes, 1);
  EXPECT_EQ(does_annotate_exist(ANNOT_TEXT, 0), 1);
  EXPECT_EQ(does_annotate_exist(ANNOT_TEXT, 1), 0);
  EXPECT_EQ(does_annotate_exist(ANNOT_LINE, 0), 0);
  EXPECT_EQ(Annot_marker_defined[0], 0);
  // nothing selected: nothing deleted, no refresh
  delete_selected_annotation_items(ANNOT_EVERY_KIND);
  EXPECT_EQ(Icon_refreshes, 1);
}

TEST_F(AnnotStore, SettersKeepEightyCharactersAndSlotMinusOneIsTheDefaults) {
  ASSERT_EQ(make_new_text_annotation("t"), 0);
  float a[TEXT_ATTRS];
  get_onetext_attributes(0, a, nullptr);
  const std::string ninety(90, 'x');
  set_onetext_attributes(0, a, ninety.c_str());
  char text[ANNOT_TEXT_LEN];
  get_onetext_attributes(0, nullptr, text);
  EXPECT_EQ(std::string(text), std::string(80, 'x'));
  set_oneline_attributes(0, nullptr, ninety.c_str());
  EXPECT_EQ(strlen(Annot_lines[0].description), 80u);

  // Slot -1 takes the attributes as defaults for texts made later and drops the text. The buffer
  // still holds the 80 letters read above, so reading back an empty string shows that the getter
  // clears it.
  a[TEXT_SIZE] = 20;
  set_onetext_attributes(-1, a, "ignored");
  float d[TEXT_ATTRS];
  get_onetext_attributes(-1, d, text);
  EXPECT_EQ(d[TEXT_SIZE], 20.0f);
  EXPECT_STREQ(text, "");
  ASSERT_EQ(make_new_text_annotation("u"), 1);
  EXPECT_EQ(Annot_texts[1].attr[TEXT_SIZE], 20.0f);
  // a slot not defined reads an empty text
  get_onetext_attributes(7, nullptr, text);
  EXPECT_STREQ(text, "");
}

TEST_F(AnnotStore, CodedSettersExpandAndPlainOnesStoreTheShownText) {
  ASSERT_EQ(make_new_text_annotation("plain"), 0);
  float a[TEXT_ATTRS];
  get_onetext_attributes(0, a, nullptr);
  // Each pair of backslashes in the source is one in the string, so the code has two on either
  // side of its word. The raw text keeps the code; the shown text has the version in its place.
  set_coded_onetext_attributes(0, a, "v <\\\\vers\\\\> end");
  char raw[ANNOT_TEXT_LEN], shown[ANNOT_TEXT_LEN];
  get_coded_onetext_attributes(0, nullptr, raw);
  get_onetext_attributes(0, nullptr, shown);
  EXPECT_STREQ(raw, "v <\\\\vers\\\\> end");
  EXPECT_STREQ(shown, "v Quivane Version 7.1.0 end");
  // the expansion is forced for the setter's call, and switched off again
  int saved = Txtdyn;
  Txtdyn = 0;
  set_coded_onetext_attributes(0, a, "<\\\\vers\\\\>!");
  EXPECT_STREQ(Annot_texts[0].text, "Quivane Version 7.1.0!");
  EXPECT_EQ(Txtdyn, 0);
  Txtdyn = saved;
}

TEST_F(AnnotStore, TextsTiedToARemovedViewportGoWithIt) {
  // Slots 0 to 3 are tied to viewports 2, 3, 2 and 0. Hiding viewport 3 must therefore hide slot 1
  // and not slot 0, and removing viewport 2 takes slots 0 and 2 while 1 and 3 stay.
  for (int v : {2, 3, 2, 0}) {
    int s = make_new_text_annotation("vp");
    ASSERT_GE(s, 0);
    Annot_texts[s].attr[TEXT_RELATIVE_VIEWPORT] = (float)v;
  }
  modify_string_visibility_for_viewport(3, 0);
  EXPECT_EQ(Annot_texts[1].attr[TEXT_VISIBLE], 0.0f);
  EXPECT_EQ(Annot_texts[0].attr[TEXT_VISIBLE], 1.0f);
  delete_strings_if_viewport_removed(2);
  EXPECT_EQ(does_annotate_exist(ANNOT_TEXT, 0), 0);
  EXPECT_EQ(does_annotate_exist(ANNOT_TEXT, 2), 0);
  EXPECT_STREQ(Annot_texts[2].text, "");
  EXPECT_EQ(Annot_texts[2].attr[TEXT_RELATIVE_VIEWPORT], 0.0f);
  EXPECT_EQ(does_annotate_exist(ANNOT_TEXT, 1), 1);
  EXPECT_EQ(does_annotate_exist(ANNOT_TEXT, 3), 1);
}

TEST_F(AnnotStore, ResetStateAndDefaultsAtStart) {
  ASSERT_EQ(make_new_line_annotation(), 0);
  text_line_init();
  EXPECT_NEAR(Annot_texts[3].attr[TEXT_LOCATION_Y], 0.80f, 1e-6);
  EXPECT_STREQ(Annot_lines[3].description, "Line 4");
  EXPECT_NEAR(Annot_lines[3].attr[LINE_Y1], 0.14f, 1e-6);
  EXPECT_EQ(Annot_lines[3].attr[LINE_VISIBLE], 0.0f);
  EXPECT_NEAR(Annot_logos[3].attr[LOGO_X], 0.03f, 1e-6);
  EXPECT_EQ(does_annotate_exist(ANNOT_LINE, 0), 0);
  float line[LINE_ATTRS];
  get_oneline_attributes(-1, line, nullptr);
  const float want_line[LINE_ATTRS] = {1, 0, 1, 0.25f, 0.25f, 0.75f, 0.25f, 1, 1, 1};
  EXPECT_EQ(std::vector<float>(line, line + LINE_ATTRS),
            std::vector<float>(want_line, want_line + LINE_ATTRS));
  float marker[MARKER_ATTRS];
  marker_attributes_one(-1, marker, 0);
  EXPECT_EQ(marker[MARKER_WIDTH], 0.07f);
  EXPECT_EQ(marker[MARKER_RGB + 1], 1.0f);
}

}  // namespace
