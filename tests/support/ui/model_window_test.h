// A fixture for end-to-end pictures of a model: the client's main window
// built in process, the mixed-element legacy-VTK model read by the real
// stand-in server into the one viewport of a new run, the view fitted to it
// as a read does, and display 0's main graphics window made current.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fresh_variables.h"
#include "model_case.h"
#include "screenshot.h"

namespace qtest {

// The initial view of every viewport around the loaded parts' node box
// doubled (the model fills the middle with room around it), viewport 0
// alone, selected and current; lo and hi receive the extents.
void view_around_model(float lo[3], float hi[3]);
// The view around the model (view_around_model), the whole redraw, and
// what the main graphics window of display 0 then shows: its size into *w
// and *h and its RGB pixels, bottom row first.
std::vector<unsigned char> model_window_redrawn(int *w, int *h);
// The pixel (column, row up) of display dpy's main graphics window where
// the current view shows the point (x, y, z); false when it cannot be
// projected.
bool graphics_pixel_of(double x, double y, double z, int *column, int *row_up, int dpy = 0);
// Puts the real pointer (XTest) on pixel (x, y up) of display 0's graphics
// window and waits until the client reads it there.
void pointer_on_graphics(int x, int y);
// A page of the window as PostScript saved by "file:" lines ("move_draw"
// vectors or the window's "image_pixels"), encapsulated, into prefix.eps,
// rendered by Ghostscript at the resolution that gives its drawable area
// (the window fitted into 7.5 by 10 inches) the window's w x h pixels.
Pixels eps_page_of_window(const std::string &prefix, const char *type, int w, int h);

// One line as the driver runs it in this process (the line, then the
// refresh it asks for): true when the driver would be answered "ok".
bool run_as_driven(const std::string &line);

class ModelWindowTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

 public:
  // Every viewport's view around the box lo..hi grown to twice its size
  // about its centre: the model in the middle with room to move and turn.
  static void view_with_room(const float lo[3], const float hi[3]);
  // Shading on and every part plainly shaded, its solid object built and
  // active; the part numbers in table order.
  static std::vector<int> shade_all_parts();
  // Undoes shade_all_parts: the solid lists freed, no active object, no shading.
  static void unshade_all_parts();
  // Every part's display objects built as a part build leaves them (its
  // shrink points, its line object, its solid object where shading wants
  // one), and the view centred: the fixture reads the parts without them.
  static void build_part_objects();
  // What the first server started has logged.
  std::string server_log() const;

 protected:
  std::unique_ptr<ModelCase> model_;
  // The dataset read, under the test data folder; a subclass may choose
  // another one in its constructor.
  std::string data_file_ = "/vtk/mixed.vtk";
  std::string result_file_;  // a result file read with it, under the same folder; "" none
};

// The same, with the variable table of the moment kept and the model's
// variables gathered from its server; the kept table comes back after the
// test.
class ModelResultsTest : public ModelWindowTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  Variables_kept variables_;
};

}  // namespace qtest
