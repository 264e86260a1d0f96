// The iso logic behind the detail editor's isosurface section, with the
// section played by a table of texts and marks: what it shows for an
// attribute array, the bounds by constraint, and which marks an applied
// change clears.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "derived/iso.h"
#include "derived/iso_section.h"
#include "model/part_attr.h"
#include "parts/part_apply.h"

namespace {

// The hooks are set to lambdas that capture nothing, so what they record has to live at namespace
// scope; SetUp empties it for each test.
std::map<int, std::string> Texts;
std::map<int, int> Menus;
std::set<int> Marks;
// -1 means the hook has not reported yet, distinct from the 0 and 1 the tests expect.
int Volume = -1, Min_on = -1, Max_on = -1;

class IsoSection : public testing::Test {
 protected:
  void SetUp() override {
    Texts.clear(), Menus.clear(), Marks.clear();
    Volume = Min_on = Max_on = -1;
    Iso_section_calls = Iso_section_hooks{};
    // The map stores a std::string copy, so the text passed in need not outlive the call.
    Iso_section_calls.set_text = [](int c, const char *t) { Texts[c] = t; };
    Iso_section_calls.set_menu = [](int c, int v) { Menus[c] = v; };
    Iso_section_calls.mark = [](int c, int on) {
      if (on) Marks.insert(c);
      else Marks.erase(c);
    };
    Iso_section_calls.layout = [](int v) { Volume = v; };
    Iso_section_calls.bounds_sensitive = [](int mn, int mx) { Min_on = mn, Max_on = mx; };
    // Makes iso_parts_init fill the section for the defaults rather than a part; it is global, so
    // TearDown puts 0 back.
    Part_default = 1;
  }
  void TearDown() override {
    Iso_section_calls = Iso_section_hooks{};
    Part_default = 0;
  }
};

TEST_F(IsoSection, FillsTheFieldsTheLayoutAndTheBounds) {
  float a[PART_ATTR_SLOTS] = {0};
  a[ISO_SLOT_VALUE] = 2.5f, a[53] = 0.125f, a[ISO_SLOT_TYPE] = 1, a[ISO_SLOT_MIN] = -1;
  a[ISO_SLOT_MAX] = 4, a[ISO_SLOT_CONSTRAINT] = ISO_LOW;
  // Starts non-empty so that the emptying by iso_parts_init shows.
  char desc[50] = "kept";
  iso_parts_init(a, desc);
  EXPECT_STREQ(desc, "") << "the defaults have no description";
  EXPECT_EQ(Texts[ISOW_VALUE], "2.5000e+00");
  EXPECT_EQ(Texts[ISOW_DELTA], "1.2500e-01");
  EXPECT_EQ(Texts[ISOW_MIN], "-1.0000e+00");
  EXPECT_EQ(Menus[ISOW_TYPE], 1);
  EXPECT_EQ(Menus[ISOW_CONSTRAINT], ISO_LOW);
  EXPECT_EQ(Volume, 1);
  const struct {
    int constraint, min, max;
  } rows[] = {{ISO_LOW, 1, 0}, {ISO_HIGH, 0, 1}, {ISO_BAND, 1, 1}};
  for (const auto &r : rows) {
    iso_constraint_sens(r.constraint, 0);
    EXPECT_EQ(Min_on, r.min) << r.constraint;
    EXPECT_EQ(Max_on, r.max) << r.constraint;
  }
  // The ISO_BAND row left Min_on at 1. From -1, an unskipped ISO_HIGH call would show as 0.
  Min_on = -1;
  iso_constraint_sens(ISO_HIGH, 1);
  EXPECT_EQ(Min_on, -1) << "skip does nothing";
}

TEST_F(IsoSection, AnAppliedChangeClearsTheMarksOfItsControls) {
  // Every control starts marked, so a mark missing afterwards was cleared by the call.
  for (int c : {ISOW_COMPONENTS, ISOW_VARIABLE, ISOW_VALUE, ISOW_DELTA, ISOW_TYPE, ISOW_MIN, ISOW_MAX,
                ISOW_CONSTRAINT})
    Marks.insert(c);
  float a[PART_ATTR_SLOTS] = {0};
  int flags[PART_ATTR_SLOTS] = {0};
  // Flags and controls do not pair one to one: these three flags remove four marks, those of
  // ISOW_COMPONENTS, ISOW_TYPE, ISOW_MIN and ISOW_MAX.
  flags[48] = flags[57] = flags[ISOW_TYPE] = 1;
  iso_clear_changeindicators(a, flags);
  EXPECT_EQ(Marks, (std::set<int>{ISOW_VARIABLE, ISOW_VALUE, ISOW_DELTA, ISOW_CONSTRAINT}));
}

}  // namespace
