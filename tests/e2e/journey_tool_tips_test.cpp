// Tool tips of the main window's icons with the real pointer, on a model
// loaded: the pointer rests on an icon (its tip shows, partly over the menu
// bar), clicks it, and once its panel is up goes straight to the menu bar
// and clicks Edit there at once, as a quick hand does: the menu must open
// (the click must not land on the tip), and the tip must be gone.
#include <gtest/gtest.h>

#include <X11/Intrinsic.h>

#include <string>
#include <vector>

#include "app/ui/feature_icons.h"
#include "ui/mainwin_state.h"
#include "journey_geom.h"
#include "ui/balloon_help.h"
#include "xtest_pointer.h"

namespace {

class JourneyToolTips : public qtest::JourneyModelRoad {};

// The root position of a point of w (fractions of its width and height).
std::vector<std::string> at(Widget w, float fx, float fy) {
  Dimension width = 0, height = 0;
  XtVaGetValues(w, XtNwidth, &width, XtNheight, &height, nullptr);
  Position x = 0, y = 0;
  XtTranslateCoords(w, static_cast<Position>(width * fx), static_cast<Position>(height * fy), &x, &y);
  return {"mousemove", std::to_string(x), std::to_string(y)};
}

TEST_P(JourneyToolTips, TipOfAClickedIconGoesWhenThePointerLeavesIt) {
  if (alone()) return;
  load_model(qtest::test_data() + "/vtk", "mixed.vtk");
  ASSERT_FALSE(HasFatalFailure());
  // Icons whose tips lie over the menu bar's entries (rows of the feature
  // table: Contours, Isosurfaces, Color).
  for (int id : {1, 2, 0}) {
    SCOPED_TRACE(Feature_tbl[id].tag);
    Widget icon = Feature_tbl[id].button;
    ASSERT_NE(icon, nullptr);
    ASSERT_TRUE(qtest::xdotool(at(icon, 0.5f, 0.5f)));
    ASSERT_TRUE(wait_for([] { return up(Balloonhelp_dialog); })) << "no tip on the icon";
    feature(id);
    ASSERT_TRUE(wait_for([id] { return Feature_tbl[id].panel && up(Feature_tbl[id].panel); }));
    // Straight from the icon onto the menu bar, clicked there at once.
    menu("Edit", {});  // its menu must come up
    EXPECT_FALSE(up(Balloonhelp_dialog)) << "the tip stays up with the pointer away";
    keys({"Escape"});
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, JourneyToolTips, testing::Values(qtest::Journey_large),
                         qtest::journey_screen_name);
}  // namespace
