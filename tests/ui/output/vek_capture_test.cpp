// The vector-print library capturing real GL drawing under a private X
// server (Mesa feedback mode), written through the recording back end:
// grouped polygons and their outlines, the order of two flushes on one
// page, the buffer-order merge, the state and error rules, and a failed
// flush ending its page.
#include <GL/gl.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vek_window_suite.h"
#include "harness.h"
#include "output/vek_internal.h"
#include "vek_recorder.h"

namespace {

// Runs vek capture sessions over real GL drawing and checks them from three sides: the text the
// recording back end writes to page.ps, the primitives it keeps in Vek_recorder.prims, and context
// fields read through vekrContext(). A test opens a page with begin_page, brackets drawing with
// vekBegin and vekEnd, and closes it with vekEndPage before reading the file or the primitives.
// GL's render mode, the installed back end and the pending error code outlive a single call, so
// the fixture puts them back after each test.
const int Vek_window = 100;

using qtest::Vek_recorder;

class VekCapture : public qtest::VekWindowSuite<Vek_window, Vek_window> {
 protected:
  void SetUp() override {
    VekWindowSuite::SetUp();
    // A fatal assertion in the base SetUp returns only from that function, so without this check
    // the GL calls below would run without a usable window.
    if (HasFatalFailure()) return;
    glDisable(GL_DEPTH_TEST);
    qtest::vek_recorder_install(VEK_PS);
    file_ = dir_->file("page.ps");
  }
  void TearDown() override {
    // Whatever a test left, GL must be drawing again and the page closed.
    if (vekrContext()->state & 2) vekEnd();
    // Reading the error also clears it. Calls made while a code is pending can be ignored, as the
    // sticky-error case below shows, so it is read before vekEndPage.
    vekGetError();
    if (vekrContext()->state != 0) vekEndPage();
    vekGetError();
    // The return value describes the mode being left: 0 for render mode, a value count or a
    // negative number for a feedback buffer with data in it. One call thus both restores the mode
    // and tests it.
    EXPECT_EQ(glRenderMode(GL_RENDER), 0) << "GL left in feedback mode";
    qtest::vek_recorder_remove();
  }
  // Callers do not close the returned stream: an accepted page takes it over, while a refused one
  // leaves it with the caller. EXPECT is used because ASSERT cannot appear in a function that
  // returns a value.
  FILE *begin_page(const char *mode = "w", int device = VEK_PS) {
    FILE *fp = fopen(file_.c_str(), mode);
    EXPECT_NE(fp, nullptr);
    vekBeginPage(device, "creator", "title", "for", fp);
    return fp;
  }
  // A triangle at window depth (1 - z) / 2.
  static void triangle(float x0, float y0, float x1, float y1, float x2, float y2, float z) {
    glBegin(GL_TRIANGLES);
    glVertex3f(x0, y0, z);
    glVertex3f(x1, y1, z);
    glVertex3f(x2, y2, z);
    glEnd();
  }
  // A greater z is nearer: z 0.5 gives depth 0.25 and z -0.5 gives 0.75.
  static float window_z(float z) { return (1.0f - z) / 2.0f; }
  std::vector<std::string> lines() const { return qtest::file_lines(file_); }
  std::string file_;
};

long line_index(const std::vector<std::string> &v, const std::string &line) {
  auto it = std::find(v.begin(), v.end(), line);
  return it == v.end() ? -1 : it - v.begin();
}

TEST_F(VekCapture, GroupedTrianglesBecomeEdgedPolygonsOutlinedAlongTheirBoundary) {
  begin_page();
  ASSERT_EQ(vekGetError(), 0);
  vekBegin(VEK_3D_COLOR, 6);
  // Red is current when the group begins and blue-green when its faces are drawn, so the edge
  // colour checked below shows which of the two the outline took.
  glColor3f(1.0f, 0.0f, 0.0f);
  vekBeginGroup(VEK_POLYGON_GROUP);
  glColor3f(0.0f, 0.5f, 1.0f);
  // A square face split along its diagonal, its corners at two depths.
  glBegin(GL_TRIANGLES);
  // Each of these two triangles spans depths 0.25 to 0.75, while the later pair is flat at 0.5.
  // The check loop tells the groups apart by that spread and not by the order of the primitives.
  glVertex3f(10, 10, 0.5f);
  glVertex3f(90, 10, 0.5f);
  glVertex3f(90, 90, -0.5f);
  glVertex3f(10, 10, 0.5f);
  glVertex3f(90, 90, -0.5f);
  glVertex3f(10, 90, -0.5f);
  glEnd();
  vekEndGroup();
  vekEnd();
  // The same shared edge in two groups stays drawn in both.
  vekBegin(VEK_3D_COLOR, 6);
  for (int k = 0; k < 2; k++) {
    vekBeginGroup(VEK_POLYGON_GROUP);
    if (k == 0)
      triangle(10, 10, 90, 10, 90, 90, 0.0f);
    else
      triangle(10, 10, 90, 90, 10, 90, 0.0f);
    vekEndGroup();
  }
  vekEnd();
  vekEndPage();
  ASSERT_EQ(vekGetError(), 0);

  ASSERT_EQ(Vek_recorder.prims.size(), 4u);
  int grouped_outline = 0;
  for (size_t p = 0; p < 4; p++) {
    const qtest::Vek_drawn_prim &d = Vek_recorder.prims[p];
    SCOPED_TRACE(p);
    EXPECT_EQ(d.kind, VEK_PRIM_EDGED_POLYGON);
    ASSERT_EQ(d.vertices, 3);
    const bool first_group = d.min_depth != d.max_depth;
    if (first_group) {
      EXPECT_NEAR(d.min_depth, window_z(0.5f), 1e-5);
      EXPECT_NEAR(d.max_depth, window_z(-0.5f), 1e-5);
      EXPECT_FLOAT_EQ(d.edge_color[0], 1.0f) << "the colour at the group's start";
      EXPECT_FLOAT_EQ(d.edge_color[2], 0.0f);
    } else {
      EXPECT_NEAR(d.min_depth, window_z(0.0f), 1e-5);
    }
    // Each edge: hidden exactly when it is the diagonal shared in one group.
    for (int e = 0; e < 3; e++) {
      // Edge e runs from vertex e to the next one, so edge 2 wraps round from vertex 2 to vertex
      // 0. It is drawn when bit e of edge_mask is set.
      const float *a = &d.xyz[3 * e], *b = &d.xyz[3 * ((e + 1) % 3)];
      const bool diagonal = std::fabs(a[0] - a[1]) < 1e-3 && std::fabs(b[0] - b[1]) < 1e-3;
      const bool visible = (d.edge_mask >> e) & 1u;
      EXPECT_EQ(visible, !(diagonal && first_group)) << "edge " << e;
      grouped_outline += first_group && visible;
    }
  }
  // Two triangles have six edges; the diagonal is hidden in both, which leaves four.
  EXPECT_EQ(grouped_outline, 4) << "the square's four sides";
}

TEST_F(VekCapture, TwoFlushesGiveOneHeaderAndTheTrailerBetweenItsCommands) {
  begin_page();
  // The commands are queued in a different order from the one they must appear in, so the position
  // comes from the code and not from the order of the calls. One text ends in a newline and the
  // others do not, yet each must take one line.
  vekInsertCommand(VEK_CMD_AFTER_TRAILER, "after trailer\n");
  vekInsertCommand(VEK_CMD_BEFORE_TRAILER, "before trailer");
  vekInsertCommand(VEK_CMD_BEFORE_HEADER, "before header");
  vekInsertCommand(VEK_CMD_AFTER_HEADER, "after header");
  vekBegin(VEK_3D, 3);
  vekInsertCommand(VEK_CMD_BEFORE_BUFFER, "before buffer");
  triangle(10, 10, 50, 10, 50, 50, 0.0f);
  vekEnd();
  // Changing the viewport flushes the first capture, so its drawPrim stands before the
  // beginViewport line. The null rectangle comes out as the whole window, 0 0 100 100. vekEndPage
  // makes the second flush, which must not write the header again.
  vekSetViewport(VEK_VIEWPORT, nullptr, nullptr);
  vekBegin(VEK_2D, 3);
  triangle(10, 10, 50, 10, 50, 50, 0.0f);
  vekEnd();
  vekEndPage();
  ASSERT_EQ(vekGetError(), 0);
  const std::vector<std::string> expected = {
      "% begin user command", "before header", "% end user command",
      "pageHeader",
      "% begin user command", "after header", "% end user command",
      "setStyle 1 dash 0",
      "% begin user command", "before buffer", "% end user command",
      "setStyle 1 dash 0",
      "drawPrim 34 3 far 0.5",
      "setStyle 1 dash 0",
      "beginViewport 160 0 0 100 100 border 0 0 0 fill 1 1 1",
      "setStyle 1 dash 0",
      "setStyle 1 dash 0",
      "drawPrim 32 3 far 0",
      "endGroup 32",
      "% begin user command", "before trailer", "% end user command",
      "pageTrailer",
      "% begin user command", "after trailer", "% end user command",
  };
  EXPECT_EQ(lines(), expected);
  EXPECT_EQ(vekrContext()->output, nullptr);
}

TEST_F(VekCapture, BufferOrderMergesTheBuffersByFarDepth) {
  begin_page();
  vekEnable(VEK_BUFFER_ORDER);
  // Far depths: first buffer 0.6, 0.5, 0.3; second 0.9, 0.1 (with its own
  // style); third 0.5.
  const float first[] = {0.6f, 0.5f, 0.3f}, second[] = {0.9f, 0.1f}, third[] = {0.5f};
  // Each call fills one buffer. The width of 2 makes the second buffer's style lines recognisable
  // in the output.
  auto capture = [&](const float *far, int n, int own_width) {
    vekBegin(VEK_3D_COLOR, 3 * n);
    if (own_width) vekSetStyle(0, 0, 0, 2.0f, 0);
    // The inverse of window_z: a far depth of 0.9 gives z -0.8, and (1 + 0.8) / 2 is 0.9 again.
    for (int i = 0; i < n; i++) triangle(10, 10, 50, 10, 50, 50, 1.0f - 2.0f * far[i]);
    vekEnd();
  };
  capture(first, 3, 0);
  capture(second, 2, 1);
  capture(third, 1, 0);
  // The merge compares the next primitive of each buffer and takes the farthest. It starts with
  // 0.6, 0.9 and 0.5 and takes 0.9 from the second; then 0.6 from the first; then 0.5 stands in
  // both the first and the third, and the first wins; then come 0.5 from the third, 0.3 and 0.1.
  vekEndPage();
  ASSERT_EQ(vekGetError(), 0);
  std::vector<std::string> drawn;
  for (const std::string &l : lines())
    if (l.rfind("drawPrim", 0) == 0 || l.rfind("setStyle", 0) == 0) drawn.push_back(l);
  // A style is set whenever the next primitive comes from another buffer.
  const std::vector<std::string> expected = {
      "setStyle 1 dash 0",                           // the page's, after the header
      "setStyle 2 dash 0", "drawPrim 35 3 far 0.9",  // second
      "setStyle 1 dash 0", "drawPrim 35 3 far 0.6",  // first
      "drawPrim 35 3 far 0.5",                       // first: equal depths go to it
      "setStyle 1 dash 0", "drawPrim 35 3 far 0.5",  // third
      "setStyle 1 dash 0", "drawPrim 35 3 far 0.3",  // first
      "setStyle 2 dash 0", "drawPrim 35 3 far 0.1",  // second
      "setStyle 1 dash 0",                           // the page's after the merge
      "setStyle 2 dash 0",                           // then every buffer's own
  };
  EXPECT_EQ(drawn, expected);
}

// Each case runs on a fresh page and leaves one error code (0: none).
TEST_F(VekCapture, StateAndParameterErrors) {
  // A case may leave its capture open or even close the page, because the loop below cleans up
  // according to the context's state. Checks inside the steps see the context before that cleanup.
  const struct {
    const char *name;
    std::function<void()> steps;
    int code;
  } cases[] = {
      {"margins fill the page", [] { vekSetPage(8.5f, 11, 74, 1, 4.5f, 4.5f, 0.5f, 0.5f); }, 1},
      {"margins leave an empty area",
       [] {
         // The side margins use up the width exactly, 8.5 - 4.25 - 4.25 = 0, which is accepted.
         // The height would still be 10 by its margins alone, but it becomes 0 along with the
         // width.
         vekSetPage(8.5f, 11, 74, 1, 4.25f, 4.25f, 0.5f, 0.5f);
         EXPECT_EQ(vekrContext()->draw_width, 0.0f);
         EXPECT_EQ(vekrContext()->draw_height, 0.0f);
       },
       0},
      {"connected lines outside a capture", [] { vekEnable(VEK_CONNECT_LINES); }, 3},
      {"connected lines in a 3-D capture",
       [] {
         vekBegin(VEK_3D, 10);
         vekEnable(VEK_CONNECT_LINES);
       },
       1},
      {"connected lines disabled", [] { vekDisable(VEK_CONNECT_LINES); }, 1},
      {"second style of a capture",
       [] {
         vekBegin(VEK_3D, 10);
         vekSetStyle(0, 0, 0, 0.5f, 0);
         vekSetStyle(0, 0, 0, 0.75f, 0);
         EXPECT_EQ(vekrCurrentBuffer(vekrContext())->style.width_scale, 0.5f);
       },
       3},
      {"CMYK at level 1",
       [] {
         // The level has to be set before the model is chosen. It does not carry over to the next
         // case, which accepts CMYK on its fresh page without setting a level.
         vekSetInteger(VEK_PS_LEVEL, 1);
         vekSetDevice(VEK_CMYK, 0);
       },
       1},
      {"CMYK at level 2", [] { vekSetDevice(VEK_CMYK, 0); }, 0},
      {"model stored before a bad device integer",
       [] {
         vekSetDevice(VEK_GRAY, 0);
         vekSetDevice(VEK_RGB, -1);
         EXPECT_EQ(vekrContext()->color_model, VEK_RGB);
       },
       1},
      {"model 0 keeps the model",
       [] {
         vekSetDevice(VEK_GRAY, 0);
         vekSetDevice(0, 0);
         EXPECT_EQ(vekrContext()->color_model, VEK_GRAY);
       },
       0},
      {"buffer command outside a capture", [] { vekInsertCommand(50, "x"); }, 3},
      {"page command inside a capture",
       [] {
         vekBegin(VEK_3D, 10);
         vekInsertCommand(52, "x");
       },
       3},
      {"preview on a PostScript page",
       [] {
         vekEPSPreview(0, 0, 10, 10);
         EXPECT_EQ(vekrContext()->preview_rect[2], (float)Vek_window);
       },
       1},
      {"page status while capturing",
       [] {
         vekBegin(VEK_3D, 10);
         EXPECT_EQ(vekGetPageStatus(), 3);
       },
       3},
      {"errors stick: later calls do nothing",
       [] {
         // Both the bad level and a refused page could leave code 1, so the unchanged orientation
         // is what proves that vekSetPage was skipped.
         vekSetInteger(VEK_PS_LEVEL, 7);
         vekSetPage(4, 4, 75, 1, 0, 0, 0, 0);
         EXPECT_EQ(vekrContext()->orientation, VEK_PORTRAIT);
       },
       1},
      {"feedback overflow drops the capture",
       [] {
         // In GL's 3-D colour feedback a triangle takes 23 values: a token, a count and three
         // vertices of seven. Two hundred need 4600, well over the room. The capture is lost but
         // the page stays open, hence state 1.
         vekBegin(VEK_3D_COLOR, 0);  // room for 2048 values
         for (int i = 0; i < 200; i++) triangle(10, 10, 50, 10, 50, 50, 0.0f);
         vekEnd();
         EXPECT_EQ(vekrContext()->buffers[0]->filled, 0);
         EXPECT_EQ(vekrContext()->state, 1);
       },
       2},
      {"group code", [] { vekBegin(VEK_3D, 10); vekBeginGroup(81); }, 1},
      {"capture ended inside a group",
       [] {
         vekBegin(VEK_3D, 10);
         vekBeginGroup(VEK_POLYGON_GROUP);
         vekEnd();
         EXPECT_EQ(vekrContext()->state, 1);
         vekEndGroup();
       },
       3},
      {"gamma 0", [] { vekSetFloat(VEK_GAMMA, 0.0f); }, 1},
      {"font without a page", [] { vekEndPage(); vekSetFont(98, 106, 10); }, 3},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Vek_recorder.prims.clear();
    begin_page();
    ASSERT_EQ(vekGetError(), 0);
    c.steps();
    // The code is read before any cleanup, since a pending one could make vekEnd or vekEndPage do
    // nothing. The zero expected after each step shows that reading cleared it and that closing
    // raised no new one.
    EXPECT_EQ(vekGetError(), c.code);
    if (vekrContext()->state & 2) vekEnd();
    EXPECT_EQ(vekGetError(), 0);
    if (vekrContext()->state) vekEndPage();
    EXPECT_EQ(vekGetError(), 0);
    EXPECT_EQ(glRenderMode(GL_RENDER), 0);
    EXPECT_TRUE(Vek_recorder.prims.empty()) << "nothing of a dropped capture is drawn";
  }
}

TEST_F(VekCapture, PagesRefusedAtTheirBeginning) {
  FILE *fp = fopen(file_.c_str(), "w");
  vekBeginPage(20, "c", "t", "f", fp);
  EXPECT_EQ(vekGetError(), VEK_PARAM_ERROR);
  EXPECT_EQ(vekrContext()->state, 0);
  EXPECT_EQ(vekrContext()->output, nullptr) << "the stream stays the caller's";
  vekBeginPage(VEK_PS, "c", nullptr, "f", fp);
  EXPECT_EQ(vekGetError(), VEK_PARAM_ERROR);
  // vekrSetBackEnd hands back the previous entry, which is put back right after the check;
  // otherwise later EPS pages in the same process would be refused too.
  Vek_fill_handles_fn eps = vekrSetBackEnd(VEK_EPS, nullptr);
  vekBeginPage(VEK_EPS, "c", "t", "f", fp);
  EXPECT_EQ(vekGetError(), VEK_RESOURCE_ERROR) << "a device without a back end";
  vekrSetBackEnd(VEK_EPS, eps);
  fclose(fp);
  // "r+" opens only an existing file, which the "w" open above has created. Each refused stream is
  // still the test's to close.
  for (const char *mode : {"r+", "a", "w+"}) {
    SCOPED_TRACE(mode);
    fp = fopen(file_.c_str(), mode);
    vekBeginPage(VEK_PS, "c", "t", "f", fp);
    EXPECT_EQ(vekGetError(), VEK_IO_ERROR);
    EXPECT_EQ(vekrContext()->state, 0);
    fclose(fp);
  }
  begin_page();
  EXPECT_EQ(vekGetError(), 0);
  vekBeginPage(VEK_PS, "c", "t", "f", stdout);
  EXPECT_EQ(vekGetError(), VEK_STATE_ERROR) << "one page at a time";
  EXPECT_EQ(vekrContext()->state, 1);
}

// A flush that fails ends the page: its stream is closed once, GL gets its
// attributes back, and the page's further calls do nothing.
TEST_F(VekCapture, FailedFlushEndsThePage) {
  GLint depth = 0, after = -1;
  glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &depth);
  // dup returns the lowest free descriptor, so this is the number the page's stream will get. If
  // dup gives it again after the failure, the stream was closed. Nothing else may open or close a
  // descriptor in between.
  const int fd_probe = dup(0);
  close(fd_probe);
  begin_page();
  vekImage(0, 0, 10, 10);
  Vek_recorder.fail_draw_image = 1;
  // vekImage only queues its item; the viewport change flushes it and so meets the failure set
  // just above.
  vekSetViewport(VEK_VIEWPORT_FILL, nullptr, nullptr);
  EXPECT_EQ(vekGetError(), VEK_RESOURCE_ERROR);
  EXPECT_EQ(vekrContext()->state, 0);
  EXPECT_EQ(vekrContext()->output, nullptr);
  const int fd = dup(0);
  EXPECT_EQ(fd, fd_probe) << "the page's stream is closed";
  close(fd);
  glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &after);
  EXPECT_EQ(after, depth);
  // With no page open such calls would normally report a state error, as the font case above does.
  // After a failed flush they must stay silent until the program's own vekEndPage.
  vekBegin(VEK_3D, 10);
  triangle(10, 10, 50, 10, 50, 50, 0.0f);
  vekEnd();
  vekEndPage();
  EXPECT_EQ(vekGetError(), 0) << "the rest of the abandoned page is quiet";
  EXPECT_EQ(lines().back(), "pageTrailer") << "the trailer is written before the failure";
  Vek_recorder.fail_draw_image = 0;
  begin_page();
  vekEndPage();
  EXPECT_EQ(vekGetError(), 0) << "the next page opens";
}

// Text drawn in a capture comes back as a marker at its raster position;
// text at an invalid raster position is skipped.
TEST_F(VekCapture, TextInsideAndOutsideACapture) {
  begin_page();
  vekBegin(VEK_3D_COLOR, 10);
  glRasterPos3f(20, 30, 0.5f);
  vekText("label", 0.0f);
  glRasterPos3f(20, 30, 5.0f);  // outside the depth range: invalid
  vekText("gone", 0.0f);
  vekEnd();
  // A valid position has to be set again, because GL keeps the invalid one until the next
  // glRasterPos. Text outside a capture goes straight to the page, so it adds no primitive to the
  // recorder's list.
  glRasterPos3f(40, 50, 0.0f);
  vekText("page text", 90.0f);
  vekEndPage();
  ASSERT_EQ(vekGetError(), 0);
  ASSERT_EQ(Vek_recorder.prims.size(), 1u);
  EXPECT_EQ(Vek_recorder.prims[0].kind, VEK_PRIM_TEXT);
  EXPECT_EQ(Vek_recorder.prims[0].text, "label");
  EXPECT_NEAR(Vek_recorder.prims[0].max_depth, window_z(0.5f), 1e-5);
  const auto l = lines();
  EXPECT_GE(line_index(l, "setFont 97 106 12"), 0);
  EXPECT_EQ(line_index(l, "drawText page text"), line_index(l, "setFont 97 106 12") + 1);
}

// The window read back for an image item, every second pixel of every
// second row, from the front buffer.
TEST_F(VekCapture, ImagePixelsFromTheFrontBuffer) {
  glDrawBuffer(GL_FRONT);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glColor3f(1, 1, 1);
  triangle(0, 0, 100, 0, 100, 100, 0.0f);  // white below the diagonal
  glColor3f(0, 1, 0);
  triangle(0, 60, 30, 60, 0, 90, 0.0f);    // a green corner above it
  glFinish();
  glDrawBuffer(GL_BACK);
  std::vector<unsigned char> front(3 * Vek_window * Vek_window);
  glReadBuffer(GL_FRONT);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, Vek_window, Vek_window, GL_RGB, GL_UNSIGNED_BYTE, front.data());
  ASSERT_EQ(front[3 * (1 * Vek_window + 50)], 255) << "white below the diagonal";
  ASSERT_EQ(front[3 * (99 * Vek_window + 50)], 0) << "black above it";
  // The read buffer and the packing are put back to other values, so vekrReadPixels passes only if
  // it selects the front buffer itself.
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);

  begin_page();
  // The height is odd on purpose: at a step of 2, 75 rows give 37, rounded down. Pixel (row 3,
  // column 4) of the result must equal row 6, column 8 of the window.
  Vek_image_item_rec item{0, 0, Vek_window, 75, nullptr};
  ASSERT_EQ(vekrReadPixels(vekrContext(), &item, 2, 2), 1);
  EXPECT_EQ(item.width, Vek_window / 2);
  EXPECT_EQ(item.height, 37);
  int differ = 0;
  for (int i = 0; i < item.height; i++)
    for (int k = 0; k < item.width; k++)
      for (int ch = 0; ch < 3; ch++)
        differ += item.pixels[3 * (i * item.width + k) + ch] !=
                  front[3 * (2 * i * Vek_window + 2 * k) + ch];
  EXPECT_EQ(differ, 0);
  // vekrReadPixels allocated the pixels and the caller releases them.
  vekrFree(item.pixels);
  vekEndPage();
  EXPECT_EQ(vekGetError(), 0);
}

}  // namespace
