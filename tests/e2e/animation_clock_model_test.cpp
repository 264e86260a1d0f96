// The animations that move on with each redraw (a flipbook playing by
// itself, animated traces) play wherever the pointer is.  The real client,
// driven, with the mixed model read by the real stand-in server: the
// pointer rests on the panel beside the graphics area, no line is sent
// while the screen is watched, and the graphics area comes to show one
// picture after another (looked at on each drawing the X server reports).
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <set>
#include <string>
#include <vector>

#include "harness.h"
#include "model_client.h"
#include "screenshot.h"

namespace {

class AnimationClock : public qtest::ModelClientTest {
 protected:
  void lines(const std::vector<std::string> &ls) {
    for (const std::string &l : ls) ASSERT_EQ(send(l), "ok") << l << c_->client->err();
  }
  // Puts the pointer on the panel left of the graphics area; false when
  // that area cannot be found or has no room left of it.
  bool pointer_on_panel() {
    const std::string display = c_->xvfb.display();
    int x = 0, y = 0, w = 0, h = 0;
    if (!qtest::graphics_window_rect(display, &x, &y, &w, &h) || x < 20) return false;
    Display *d = XOpenDisplay(display.c_str());
    if (!d) return false;
    XWarpPointer(d, None, DefaultRootWindow(d), 0, 0, 0, 0, x / 2, y + h / 2);
    XSync(d, False);
    XCloseDisplay(d);
    return true;
  }
  // The number of different pictures the graphics area showed, looked at
  // after each drawing the X server reports, until want of them were seen
  // or the area went on showing pictures seen before for half a minute
  // (stretched by the machine's load): the animation stands still.  The
  // limit runs from the last new picture, so a slow machine that draws
  // fewer frames still gets there.
  int pictures_seen(int want) {
    const std::string display = c_->xvfb.display(), path = files_->file("seen.ppm");
    std::set<std::string> seen;
    size_t before = 0;
    do {
      before = seen.size();
      qtest::wait_for_screen(display, [&] {
        int w = 0, h = 0;
        if (qtest::graphics_window_ppm(display, path, nullptr, &w, &h)) seen.insert(qtest::read_file(path));
        return seen.size() > before || (int)seen.size() >= want;
      }, qtest::patient_ms(30000));
    } while ((int)seen.size() < want && seen.size() > before);
    return (int)seen.size();
  }
};

// Every animation that steps on redraws, one after the other.
TEST_F(AnimationClock, EachAnimationPlaysWithThePointerOnThePanel) {
  struct Mover {
    const char *name;
    std::vector<std::string> start, stop;
    int pictures;  // different pictures it shows
  };
  const Mover movers[] = {
      // Five pages of an isosurface swept from 4 to 8, played by themselves.
      {"flipbook",
       {"part: select_begin", " 1 2 3", "part: select_end", "isos: begin",
        "isos: variable temperature", "isos: value 6.5", "isos: create",
        "anim_flipbook: dynamic_value 4 4 8", "anim_flipbook: load_type create_data",
        "anim_flipbook: number_to_create 5", "anim_flipbook: load_as graphic_objects",
        "anim_flipbook: load", "anim_flipbook: run_type auto"},
       {"anim_flipbook: run_type off", "anim_flipbook: delete_all_pages"},
       5},
      // Pieces running along the traces of a rake.
      {"traces",
       {"variables: activate velocity", "part: select_begin", " 1", "part: select_end",
        "ptrace: begin", "ptrace: variable velocity", "ptrace: animate ON",
        "ptrace: elt_rake 3 0.5 0.2 0.5 0.5 0.8 0.5", "ptrace: create"},
       {"anim_traces: animate_traces off"},
       4},
  };
  ASSERT_TRUE(pointer_on_panel());
  for (const Mover &m : movers) {
    SCOPED_TRACE(m.name);
    ASSERT_NO_FATAL_FAILURE(lines(m.start));
    EXPECT_GE(pictures_seen(m.pictures), m.pictures) << "the animation stands still";
    ASSERT_NO_FATAL_FAILURE(lines(m.stop));
  }
}

}  // namespace
