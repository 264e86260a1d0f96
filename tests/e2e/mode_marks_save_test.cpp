// A picture saved in any mode of the real client's main window holds the
// scene and its annotation, never the mode's marks: each mode entered as a
// person enters it, a click with the real pointer on its selector, over the
// mixed model read by the real stand-in server with an annotation text, a
// hidden one, a query on a hidden plotter and the frame triads shown; the
// picture saved there is the one saved in the Part mode (ImageMagick's
// compare), while the screen in the modes that have marks shows them.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "harness.h"
#include "model_client.h"
#include "screenshot.h"
#include "toplevel_windows.h"

namespace {

// The highlight colour of the selected mode's selector ("mediumspringgreen").
const unsigned long Selected = 0x00fa9a;

// How many pixels of the highlight colour the screen shows in the box of
// 21 x 17 pixels about root pixel (x, y).
int highlight_near(const std::string &display, int x, int y) {
  Display *d = XOpenDisplay(display.c_str());
  if (!d) return 0;
  XImage *img = XGetImage(d, DefaultRootWindow(d), x - 10, y - 8, 21, 17, AllPlanes, ZPixmap);
  int n = 0;
  for (int py = 0; img && py < 17; py++)
    for (int px = 0; px < 21; px++) n += (XGetPixel(img, px, py) & 0xffffff) == Selected;
  if (img) XDestroyImage(img);
  XCloseDisplay(d);
  return n;
}

class ModeMarksSave : public qtest::ModelClientTest {
 protected:
  // Saves the picture as a TIFF file under name; the file's path, empty
  // when the save was refused.
  std::string save(const std::string &name) {
    const std::string prefix = files_->file(name);
    for (const std::string &line :
         {std::string("file: image_format tiff"), "file: image_file " + prefix,
          std::string("file: save_image")})
      if (send(line) != "ok") return "";
    return prefix + ".tif";
  }
};

TEST_F(ModeMarksSave, APictureSavedInEveryModeIsThePlainModesPicture) {
  for (const char *line :
       {"prefs: frame_mode_allowed ON", "prefs: view_mode_allowed ON", "prefs: tool_tips OFF",
        "variables: activate temperature", "part: select_all",
        // An annotation shown, and one hidden that annotation mode shows faint.
        "text: new_text Saved note", "text: select_begin", "0", "text: select_end",
        "text: location_x 0.1", "text: location_y 0.85", "text: size 40", "text: rgb 1 1 0",
        "text: new_text Hidden note", "text: select_begin", "1", "text: select_end",
        "text: location_x 0.1", "text: location_y 0.15", "text: size 40", "text: visible OFF",
        // A query on a plotter that is hidden: the plotter mode shows it.
        "query_ent_var: begin", "query_ent_var: description Along x",
        "query_ent_var: type distance", "query_ent_var: constrain line_tool",
        "query_ent_var: line_loc 1 0 0.5 0.5", "query_ent_var: line_loc 2 2 0.5 0.5",
        "query_ent_var: #_of_sample_pts 11", "query_ent_var: variable temperature",
        "query_ent_var: end", "query_ent_var: query", "plot: new_plot", "plot: select_begin", "0",
        "plot: select_end", "plot: visible OFF", "view_transf: rotate 20 30 0"})
    ASSERT_EQ(send(line), "ok") << line << "\n" << c_->client->err();
  const std::string D = c_->xvfb.display();
  const qtest::Pixels plain_screen = shot("plain_screen");
  ASSERT_TRUE(plain_screen.ok());
  const std::string plain = save("plain");
  ASSERT_FALSE(plain.empty()) << c_->client->err();

  // Where each selector is, found while the Part mode's is selected.
  const std::vector<std::string> names = {"Part", "Annot", "Plot", "VPort", "Frame", "View"};
  std::vector<std::pair<int, int>> at(names.size());
  for (size_t k = 0; k < names.size(); k++)
    ASSERT_TRUE(qtest::mode_selector(D, (int)k, &at[k].first, &at[k].second)) << names[k];
  int x = 0, y = 0;
  ASSERT_FALSE(qtest::mode_selector(D, (int)names.size(), &x, &y))
      << "a mode selector this sweep does not walk";
  // Whether selector k is the one highlighted: about its middle, and about
  // no other's.
  auto selected = [&](size_t k) {
    for (size_t j = 0; j < at.size(); j++) {
      const int n = highlight_near(D, at[j].first, at[j].second);
      if (j == k ? n < 20 : n > 0) return false;
    }
    return true;
  };
  auto enter = [&](size_t k) {
    qtest::RunOptions on_display;
    on_display.env["DISPLAY"] = D;
    if (qtest::run_program({"/usr/bin/xdotool", "mousemove", "--sync",
                            std::to_string(at[k].first), std::to_string(at[k].second), "click",
                            "1"},
                           on_display)
            .status != 0)
      return false;
    // The selector clicked is highlighted once its mode is current; the
    // Frame mode's notice comes up over it.
    qtest::Toplevel_rect r;
    if (names[k] == "Frame")
      return qtest::wait_for_viewable_window(D, "Frame Mode Notification", &r, 60000);
    return qtest::wait_for_screen(D, [&] { return selected(k); }, 60000);
  };

  // Every mode but the Part one, the Frame mode last: its notice comes up
  // over the selectors below the viewport one and is left there.  Whether
  // the mode's screen shows marks of its own over the scene.
  const struct {
    size_t selector;
    bool marked;
  } visits[] = {{1, true}, {2, true}, {3, true}, {5, false}, {4, true}};
  for (const auto &visit : visits) {
    const size_t k = visit.selector;
    SCOPED_TRACE(names[k]);
    ASSERT_TRUE(enter(k)) << "the mode was not entered\n" << c_->client->err();
    const qtest::Pixels in_mode = shot("screen_" + names[k]);
    ASSERT_TRUE(in_mode.ok());
    if (visit.marked) {
      EXPECT_NE(in_mode.rgb, plain_screen.rgb) << "the mode's marks are not on the screen";
    }
    const std::string saved = save("mode_" + names[k]);
    ASSERT_FALSE(saved.empty()) << c_->client->err();
    EXPECT_EQ(qtest::differing_pixels(plain, saved, 0), 0)
        << "the picture saved in the mode is not the plain one";
    // The screen gets its marks back after the save.
    if (visit.marked) {
      const qtest::Pixels after = shot("after_" + names[k]);
      EXPECT_EQ(after.rgb, in_mode.rgb) << "the mode's screen did not come back";
    }
    ASSERT_TRUE(enter(0)) << "the Part mode was not entered again";
  }
}

}  // namespace
