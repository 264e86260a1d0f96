// The palette list: records made, found by the component rule, deleted by
// key (a vector's four at once, their legends deselected), their default
// contents from the default colours file or the built-in five, and the
// accessors that copy a palette and its legend settings in and out.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/startup.h"
#include "harness.h"
#include "model/palette.h"

namespace {

// The built-in default colours in level order, from the lowest level to the highest.
const float Blue[3] = {0, 0, 1}, Cyan[3] = {0, 1, 1}, Green[3] = {0, 1, 0}, Yellow[3] = {1, 1, 0},
            Red[3] = {1, 0, 0};

// Legend ids in the order they were deselected. It is a global because the callback is a plain
// function pointer and cannot capture the fixture.
std::vector<int> Deselected;
void note_deselect(int id) { Deselected.push_back(id); }

// Fixture that isolates the global palette list: it swaps the callbacks for a recorder, blanks the
// home directories and forgets loaded default colours, then puts back the callbacks and
// directories. Tests build their palettes with activate() and compare the list read in both
// directions.
class PaletteList : public testing::Test {
 protected:
  void SetUp() override {
    saved_calls_ = Palette_calls;
    // With the first callback null, new palettes keep their placeholder levels; the second one
    // records each deselected legend.
    Palette_calls = {nullptr, note_deselect};
    strcpy(saved_user_, User_home_directory);
    strcpy(saved_site_, Quivane_home_directory);
    // Blanked so that a colours file belonging to whoever runs the tests cannot replace the
    // built-in five.
    User_home_directory[0] = Quivane_home_directory[0] = '\0';
    // A zero count makes the next palette load the default colours again; otherwise those of an
    // earlier test would stay in use.
    Default_palette_color_cnt = 0;
    Deselected.clear();
    remove_all_palettes();
  }
  void TearDown() override {
    // Palettes go first, while the recorder is still installed, so any callback made here does not
    // reach the real one.
    remove_all_palettes();
    Palette_calls = saved_calls_;
    strcpy(User_home_directory, saved_user_);
    strcpy(Quivane_home_directory, saved_site_);
    Default_palette_color_cnt = 0;
  }
  // A scalar (one palette) or a vector (four) of key made as activation makes them.
  static void activate(int key, int var_type, int var_id, const char *name) {
    for (int c = 0; c < (var_type == PAL_VAR_VECTOR ? 4 : 1); c++) {
      // A failed ASSERT returns from this helper only; the calling test carries on.
      ASSERT_EQ(new_palette(key, c, name), 1);
      // Must follow new_palette for the same key and component, since it sets the contents of the
      // record just made.
      ASSERT_EQ(palette_default(key, c, var_type, var_id, 0, 0, 0, -1, -1), 1);
    }
  }
  static std::vector<std::pair<int, int>> list() {
    std::vector<std::pair<int, int>> out;
    for (Palette_rec *p = Colorpal; p; p = p->next) out.push_back({p->key, p->component});
    return out;
  }
  // The list read backwards from its last record, reversed: equals list()
  // when the links agree.
  static std::vector<std::pair<int, int>> list_backwards() {
    std::vector<std::pair<int, int>> out;
    for (Palette_rec *p = Colorpal_last; p; p = p->prev) out.insert(out.begin(), {p->key, p->component});
    return out;
  }
  Palette_calls_rec saved_calls_;
  char saved_user_[HOME_DIR_TEXT], saved_site_[HOME_DIR_TEXT];
};

// Palettes that are not vectors have component 0 only, and a request for another component falls
// back to it: (3, 2) finds (3, 0) and (1, 3) finds (1, 0). A vector answers with the exact
// component, so (4, 2) finds (4, 2).
TEST_F(PaletteList, ComponentRuleFindsTheScalarForAnyComponentAndAVectorsOwn) {
  activate(3, PAL_VAR_SCALAR, 7, "pressure");
  activate(4, PAL_VAR_VECTOR, 8, "velocity");
  activate(1, PAL_VAR_COORDS, 0, "Coordinates");
  struct Case {
    int key, component;
    int found_key, found_component;  // -1 -1: none
  } cases[] = {
      {3, 0, 3, 0}, {3, 2, 3, 0}, {4, 0, 4, 0}, {4, 2, 4, 2}, {4, 3, 4, 3},
      {1, 3, 1, 0}, {9, 0, -1, -1}, {9, 1, -1, -1},
  };
  for (const Case &c : cases) {
    Palette_rec *p = nullptr;
    int rc = find_palette(c.key, c.component, &p);
    if (c.found_key == -1) {
      EXPECT_EQ(rc, -1) << c.key << "," << c.component;
      EXPECT_EQ(p, nullptr);
      continue;
    }
    ASSERT_EQ(rc, 1) << c.key << "," << c.component;
    EXPECT_EQ(p->key, c.found_key);
    EXPECT_EQ(p->component, c.found_component) << c.key << "," << c.component;
  }
  EXPECT_EQ(from_palette_get_variable(4, 2), 8);
  // A missing palette gives -2 here, while the other lookups in this test give -1.
  EXPECT_EQ(from_palette_get_variable(9, 0), -2);
  EXPECT_EQ(getpaltypeonly(1, 0), PAL_VAR_COORDS);
  EXPECT_EQ(getpaltypeonly(9, 0), -1);
  char name[PALETTE_NAME_LEN] = "unchanged";
  int type = 5;
  EXPECT_EQ(getpaltype(9, 0, name, &type), -1);
  EXPECT_STREQ(name, "unchanged");
  // On a missing palette the type is overwritten with -1 although the name is left alone, so a
  // caller cannot rely on its old type value.
  EXPECT_EQ(type, -1);
  EXPECT_EQ(getpaltype(4, 1, name, &type), 1);
  // Component 1 reports the bare variable name because activate() gives all four records the same
  // one.
  EXPECT_STREQ(name, "velocity");
  EXPECT_EQ(type, PAL_VAR_VECTOR);
}

TEST_F(PaletteList, DeletingAVectorByAnyComponentRemovesItsFourAndTheirLegends) {
  activate(3, PAL_VAR_SCALAR, 7, "pressure");
  activate(4, PAL_VAR_VECTOR, 8, "velocity");
  activate(5, PAL_VAR_SCALAR, 9, "temperature");
  // Component 2 is named, but the key decides: all four records go, and legends 4000 to 4003 are
  // deselected in component order.
  EXPECT_EQ(delete_palette(4, 2), 1);
  EXPECT_EQ(list(), (std::vector<std::pair<int, int>>{{3, 0}, {5, 0}}));
  // Unlinking from the middle must mend both the next and prev links; the backward walk catches a
  // stale prev or tail.
  EXPECT_EQ(list_backwards(), list());
  EXPECT_EQ(Deselected, (std::vector<int>{4000, 4001, 4002, 4003}));
  EXPECT_EQ(delete_palette(4, 0), -1) << "already gone";

  Deselected.clear();
  EXPECT_EQ(delete_palette(5, 0), 1);  // the last record
  // Deleting the tail must move Colorpal_last back to the record before it.
  EXPECT_EQ(Colorpal_last->key, 3);
  EXPECT_EQ(delete_palette(3, 1), 1);  // a scalar by a component it lacks
  EXPECT_EQ(Deselected, (std::vector<int>{5000, 3000}));
  EXPECT_EQ(Colorpal, nullptr);
  EXPECT_EQ(Colorpal_last, nullptr);

  activate(6, PAL_VAR_SCALAR, 1, "density");  // the empty list takes a new head
  EXPECT_EQ(list(), (std::vector<std::pair<int, int>>{{6, 0}}));
  EXPECT_EQ(Colorpal, Colorpal_last);
}

TEST_F(PaletteList, AVectorOutOfListOrderLosesNothingElse) {
  // Components made after another palette: deletion goes by key and
  // component, never by the records that happen to follow.
  ASSERT_EQ(new_palette(4, 0, "velocity"), 1);
  ASSERT_EQ(palette_default(4, 0, PAL_VAR_VECTOR, 8, 0, 0, 0, -1, -1), 1);
  activate(3, PAL_VAR_SCALAR, 7, "pressure");
  // The list is now (4,0), (3,0), (4,1), (4,2), (4,3), so removing four consecutive records from
  // the head would take the pressure palette and leave (4,3) behind.
  for (int c = 1; c <= 3; c++) {
    ASSERT_EQ(new_palette(4, c, "velocity"), 1);
    ASSERT_EQ(palette_default(4, c, PAL_VAR_VECTOR, 8, 0, 0, 0, -1, -1), 1);
  }
  EXPECT_EQ(delete_palette(4, 0), 1);
  EXPECT_EQ(list(), (std::vector<std::pair<int, int>>{{3, 0}}));
  EXPECT_EQ(list_backwards(), list());
}

TEST_F(PaletteList, NewPaletteTakesTheBuiltInFiveAndPlaceholders) {
  activate(4, PAL_VAR_VECTOR, 8, std::string(100, 'n').c_str());
  Palette_rec *p = nullptr;
  ASSERT_EQ(find_palette(4, 2, &p), 1);
  // A name of 100 letters is cut to 79, which leaves room for the terminator.
  EXPECT_EQ(strlen(p->name), 79u);
  EXPECT_EQ(p->levels, 5);
  const float *want[5] = {Blue, Cyan, Green, Yellow, Red};
  // The loop covers all slots, not just the five levels in use: slot 7 holds 7000 and colour 7 % 5
  // = 2, green. Raising the level count later therefore exposes defined values.
  for (int i = 0; i < PALETTE_LEVELS; i++) {
    EXPECT_EQ(p->values[i], i * 1000.0f) << i;
    for (int c = 0; c < 3; c++) EXPECT_EQ(p->colors[i][c], want[i % 5][c]) << i;
  }
  EXPECT_EQ(p->weights[0], 0.0f);
  // A component palette has weight 1 on its own axis: component 2 sets weights[1] and leaves the
  // others 0.
  EXPECT_EQ(p->weights[1], 1.0f);
  EXPECT_EQ(p->weights[2], 0.0f);
  EXPECT_EQ(p->type, PAL_CONTINUOUS);
  EXPECT_EQ(p->undefined_display, 1);
  EXPECT_EQ(p->initialized, 0);
  EXPECT_EQ(p->spare, 1.0f);
  EXPECT_STREQ(p->format, "%.4e");
  // A new palette takes its own copy of the current legend defaults.
  for (int k = 0; k < LEGEND_SETTINGS; k++) EXPECT_EQ(p->legend.value[k], Legend_defaults.value[k]) << k;
  EXPECT_EQ(p->legend.value[LGND_LOCATION_X], 0.96f);
  EXPECT_EQ(p->legend.value[LGND_TEXT_SIZE], 40.0f);
}

// A file counts only if every part of it is accepted. The user's file is tried first, then the
// site's, and then the built-in five; a rejected file falls through just as a missing one does.
TEST_F(PaletteList, DefaultColoursFileIsUsedOnlyWhenWhole) {
  qtest::TempDir home("palhome"), site("palsite");
  ASSERT_EQ(mkdir(home.file(".quivane7").c_str(), 0700), 0);
  ASSERT_EQ(mkdir(site.file("site_preferences").c_str(), 0700), 0);
  const std::string user_file = home.file(".quivane7/quivane.false_color.default");
  const std::string site_file = site.file("site_preferences/quivane.false_color.default");
  const std::string three = "Version 6.0\n3\n0.0 0.0 1.0\n0.5 0.5 0.5\n1.0 0.0 0.0\n";
  std::string many = "Version 6.0\n22\n";
  // The lines themselves are well formed, so only the count of 22 can cause the refusal.
  for (int i = 0; i < 22; i++) many += "0.1 0.2 0.3\n";
  struct Case {
    const char *what;
    std::string user, site;  // "" = no file
    int levels;
    // The second colour is compared because the first is blue in both the file and the built-in
    // set; grey against cyan tells which one was used.
    float second[3];
  } cases[] = {
      {"user file", three, "", 3, {0.5f, 0.5f, 0.5f}},
      {"site file when the user's is missing", "", three, 3, {0.5f, 0.5f, 0.5f}},
      {"site file when the user's is rejected", "Version 6.0\n1\n0 0 1\n", three, 3,
       {0.5f, 0.5f, 0.5f}},
      {"old version", "Version 5.9\n3\n0 0 1\n0.5 0.5 0.5\n1 0 0\n", "", 5, {0, 1, 1}},
      {"no Version word", "Revision 6.0\n3\n0 0 1\n0.5 0.5 0.5\n1 0 0\n", "", 5, {0, 1, 1}},
      {"a colour line missing", "Version 6.0\n3\n0 0 1\n0.5 0.5 0.5\n", "", 5, {0, 1, 1}},
      {"a colour line short", "Version 6.0\n3\n0 0 1\n0.5 0.5\n1 0 0\n", "", 5, {0, 1, 1}},
      {"more colours than levels", many, "", 5, {0, 1, 1}},
  };
  strcpy(User_home_directory, home.path().c_str());
  strcpy(Quivane_home_directory, site.path().c_str());
  for (const Case &c : cases) {
    // Files of the previous case must go, or its user file would hide this case's site file. The
    // result is ignored because either may be absent.
    unlink(user_file.c_str());
    unlink(site_file.c_str());
    if (!c.user.empty()) qtest::write_file(user_file, c.user);
    if (!c.site.empty()) qtest::write_file(site_file, c.site);
    // Without this reset the colours loaded by the first case would serve all the others.
    Default_palette_color_cnt = 0;
    remove_all_palettes();
    activate(3, PAL_VAR_SCALAR, 7, "pressure");
    Palette_rec *p = nullptr;
    ASSERT_EQ(find_palette(3, 0, &p), 1);
    EXPECT_EQ(p->levels, c.levels) << c.what;
    for (int k = 0; k < 3; k++) EXPECT_EQ(p->colors[1][k], c.second[k]) << c.what;
    // Slots past the levels repeat the colours.
    for (int k = 0; k < 3; k++) EXPECT_EQ(p->colors[c.levels + 1][k], c.second[k]) << c.what;
  }
  // Loaded once a run: a later file change is not seen.
  qtest::write_file(user_file, "Version 6.0\n2\n1 1 1\n0 0 0\n");
  // The colour count is deliberately not reset here: the five loaded in the last case stay in use
  // although a valid file with two colours now exists.
  remove_all_palettes();
  activate(3, PAL_VAR_SCALAR, 7, "pressure");
  EXPECT_EQ(Colorpal->levels, 5);
}

TEST_F(PaletteList, PaletteCopiesOutAndInAndKeepsTheSlotsPastTheLevels) {
  activate(3, PAL_VAR_SCALAR, 7, "pressure");
  char name[PALETTE_NAME_LEN], format[PALETTE_FORMAT_LEN];
  int var_type, var_id, type, limit, scale, undef, levels;
  float wx, wy, wz, values[PALETTE_LEVELS], colors[PALETTE_LEVELS][3], legend[LEGEND_SETTINGS];
  // The third argument gives the direction, 0 to copy out and 1 to copy in. This first call also
  // fills every variable that the later copy in hands back.
  ASSERT_EQ(palette(3, 0, 0, name, &var_type, &var_id, &wx, &wy, &wz, &type, &limit, &scale,
                    &undef, &levels, values, colors, legend, format),
            1);
  EXPECT_STREQ(name, "pressure");
  EXPECT_EQ(var_id, 7);
  EXPECT_EQ(levels, 5);

  levels = 3;
  type = PAL_BANDED;
  limit = PAL_LIMIT_INVISIBLE;
  const float new_values[3] = {-1, 0, 1};
  for (int i = 0; i < 3; i++) {
    values[i] = new_values[i];
    colors[i][0] = colors[i][1] = colors[i][2] = 0.25f * i;
  }
  // With levels set to 3 only slots 0 to 2 are copied, so slot 3 must still read its placeholder
  // 3000 below.
  values[3] = 12345;  // past the levels: not taken
  strcpy(format, "%.2f");
  ASSERT_EQ(palette(3, 0, 1, nullptr, &var_type, &var_id, &wx, &wy, &wz, &type, &limit, &scale,
                    &undef, &levels, values, colors, legend, format),
            1);
  Palette_rec *p = nullptr;
  ASSERT_EQ(find_palette(3, 0, &p), 1);
  EXPECT_EQ(p->levels, 3);
  EXPECT_EQ(p->type, PAL_BANDED);
  EXPECT_EQ(p->limit_fringes, PAL_LIMIT_INVISIBLE);
  EXPECT_EQ(p->initialized, 1);
  EXPECT_STREQ(p->format, "%.2f");
  EXPECT_STREQ(p->name, "pressure") << "a null name leaves it";
  for (int i = 0; i < 3; i++) EXPECT_EQ(p->values[i], new_values[i]);
  EXPECT_EQ(p->values[3], 3000.0f);
  EXPECT_EQ(p->colors[3][0], Yellow[0]);

  // The level count has a lower and an upper bound: 1 is too few, 22 too many, and a negative
  // count is refused as well.
  for (int bad : {1, 22, -5}) {
    levels = bad;
    EXPECT_EQ(palette(3, 0, 1, nullptr, &var_type, &var_id, &wx, &wy, &wz, &type, &limit, &scale,
                      &undef, &levels, values, colors, legend, format),
              -1)
        << bad;
  }
  // The pointer found earlier is still good, as copying in changes the record in place.
  EXPECT_EQ(p->levels, 3) << "a refused copy changes nothing";
  EXPECT_EQ(palette(9, 0, 0, name, &var_type, &var_id, &wx, &wy, &wz, &type, &limit, &scale,
                    &undef, &levels, values, colors, legend, format),
            -1);
}

TEST_F(PaletteList, LegendSettingsOfAPaletteAndOfTheDefaults) {
  // The fixture does not cover the legend defaults, so this test saves them itself and writes them
  // back at its end.
  const Legend_settings_rec saved_defaults = Legend_defaults;
  char saved_format[PALETTE_FORMAT_LEN];
  strcpy(saved_format, Legend_default_format);

  activate(3, PAL_VAR_SCALAR, 7, "pressure");
  float s[LEGEND_SETTINGS];
  char title[PALETTE_NAME_LEN] = "", format[PALETTE_FORMAT_LEN] = "";
  // The last argument is the direction: 0 reads the settings, 1 writes them.
  ASSERT_EQ(palette_attributes(3, 0, s, title, format, 0), 1);
  EXPECT_STREQ(title, "pressure");
  EXPECT_STREQ(format, "%.4e");
  s[LGND_VISIBLE] = 1.0f;
  s[LGND_ORIENTATION] = 1.0f;
  ASSERT_EQ(palette_attributes(3, 0, s, nullptr, const_cast<char *>("%g"), 1), 1);

  // The defaults change for palettes made afterwards only.
  float d[LEGEND_SETTINGS];
  char dtitle[PALETTE_NAME_LEN] = "untouched";
  // Key -1 addresses the defaults instead of a palette. They have no title, so the title buffer is
  // left as it was, and a null format is accepted when reading.
  ASSERT_EQ(palette_attributes(-1, 0, d, dtitle, nullptr, 0), 1);
  EXPECT_STREQ(dtitle, "untouched");
  EXPECT_EQ(d[LGND_VISIBLE], 0.0f);
  d[LGND_WIDTH] = 0.05f;
  ASSERT_EQ(palette_attributes(-1, 0, d, nullptr, const_cast<char *>("%.1f"), 1), 1);
  activate(5, PAL_VAR_SCALAR, 9, "temperature");

  float got[LEGEND_SETTINGS];
  ASSERT_EQ(palette_attributes(3, 0, got, nullptr, format, 0), 1);
  EXPECT_EQ(got[LGND_VISIBLE], 1.0f);
  EXPECT_EQ(got[LGND_ORIENTATION], 1.0f);
  // Palette 3 was made before the change and keeps the old width 0.03, while palette 5, made after
  // it, has 0.05.
  EXPECT_EQ(got[LGND_WIDTH], 0.03f);
  EXPECT_STREQ(format, "%g");
  ASSERT_EQ(palette_attributes(5, 0, got, nullptr, format, 0), 1);
  EXPECT_EQ(got[LGND_WIDTH], 0.05f);
  EXPECT_STREQ(format, "%.1f");
  EXPECT_EQ(palette_attributes(9, 0, got, nullptr, nullptr, 0), -1);

  Legend_defaults = saved_defaults;
  strcpy(Legend_default_format, saved_format);
}

}  // namespace
