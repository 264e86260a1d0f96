// The all-viewports print through the vector-print library with a
// recording back end (no GL context: GL calls do nothing): the page a
// move/draw print sets up, and the answer and the output file when the
// library fails in either kind of page.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "harness.h"
#include "base/alloc_gate.h"
#include "model/annotation.h"
#include "output/vek_internal.h"
#include "palette/annotate.h"
#include "render/vector_print.h"
#include "view/viewport_print.h"
#include "view/viewports.h"
#include "vek_recorder.h"
#include "viewport_test_screen.h"

namespace {

int open_descriptors() {
  int n = 0;
  if (DIR *d = opendir("/proc/self/fd")) {
    while (readdir(d)) n++;
    closedir(d);
  }
  return n;
}

int entries(const std::string &dir) {
  int n = 0;
  if (DIR *d = opendir(dir.c_str())) {
    while (dirent *e = readdir(d)) n += e->d_name[0] != '.';
    closedir(d);
  }
  return n;
}

bool called(const std::string &call) {
  const auto &c = qtest::Vek_recorder.calls;
  return std::find(c.begin(), c.end(), call) != c.end();
}

class ViewportPrint : public testing::Test {
 protected:
  void SetUp() override {
    vptest::fresh_viewports();
    vekInit();
    qtest::vek_recorder_install(VEK_PS);
    dir_ = std::make_unique<qtest::TempDir>("qvekprint");
    file_ = dir_->file("page.ps");
  }
  void TearDown() override {
    alloc_gate_fail_after(-1);
    qtest::vek_recorder_remove();
    screen_install(nullptr);
  }
  int print(int move_draw) {
    testing::internal::CaptureStderr();
    int r = print_all_viewports(1, move_draw, 0, 0, 0, 0, 0, file_.c_str());
    err_ = testing::internal::GetCapturedStderr();
    return r;
  }
  std::unique_ptr<qtest::TempDir> dir_;
  std::string file_, err_;
};

TEST_F(ViewportPrint, MoveDrawPageOfTwoViewports) {
  ASSERT_EQ(standard_viewport_layout(1), 1);  // two_vertical
  ASSERT_EQ(Num_active_viewports, 2);
  float *main = Viewports[0].attributes, *side = Viewports[1].attributes;
  main[VP_VISIBLE] = 0.0f;
  main[VP_CONSTANT_RGB] = 0.25f;
  side[VP_BORDER_VISIBLE] = 1.0f;
  side[VP_BORDER_RGB] = 1.0f, side[VP_BORDER_RGB + 1] = 0.5f, side[VP_BORDER_RGB + 2] = 0.0f;
  side[VP_CONSTANT_RGB] = 0.0f, side[VP_CONSTANT_RGB + 1] = 0.0f, side[VP_CONSTANT_RGB + 2] = 0.75f;
  side[VP_BACKGROUND_TYPE] = 3.0f;  // blended: printed with its constant colour
  const int descriptors = open_descriptors(), current = Viewport_current;

  EXPECT_EQ(print(1), 0) << err_;
  EXPECT_EQ(err_, "");
  // The page as the print set it up.
  const Vek_context_rec *c = vekrContext();
  EXPECT_EQ(c->device, VEK_PS);
  EXPECT_STREQ(c->creator, nullptr) << "header strings are freed with the page";
  EXPECT_EQ(c->page_width_in, 8.5f);
  EXPECT_EQ(c->page_height_in, 11.0f);
  EXPECT_EQ(c->orientation, VEK_PORTRAIT);
  EXPECT_EQ(c->copies, 1);
  for (float m : c->margins) EXPECT_EQ(m, 0.5f);
  EXPECT_EQ(c->color_model, VEK_RGB);
  EXPECT_EQ(c->font_family, 98);
  EXPECT_EQ(c->font_style, 106);
  EXPECT_EQ(c->font_size, 10.0f);
  EXPECT_EQ(c->style.width_scale, 0.25f);
  EXPECT_EQ(c->state, 0);
  // The hidden main viewport gives only its fill, the other its border too.
  EXPECT_TRUE(called("beginViewport 162 0 0 0 0 border 0 0 0 fill 0.25 0 0"));
  EXPECT_TRUE(called("beginViewport 163 0 0 0 0 border 1 0.5 0 fill 0 0 0.75"));
  EXPECT_FALSE(called("endGroup 33")) << "no overlay capture without vertices";
  const auto lines = qtest::file_lines(file_);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "pageHeader");
  EXPECT_EQ(lines.back(), "pageTrailer");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "pageHeader"), 1);
  EXPECT_EQ(Vek_in_progress, 0);
  EXPECT_EQ(Viewport_current, current);
  EXPECT_EQ(open_descriptors(), descriptors);
}

// The overlay capture is sized by the vertices the last draw of the
// annotations gave: a line since turned off and drawn again, or a store
// since reset, gives the page no overlay group.
TEST_F(ViewportPrint, AnnotationsNoLongerShownGiveNoOverlayGroup) {
  const int kept_txttog = Txttog;
  const struct {
    const char *name;
    void (*after)();
  } cases[] = {
      {"texts turned off and drawn again", [] { Txttog = 0; showtext(); }},
      {"store reset", [] { text_line_init(); }},
  };
  for (const auto &c : cases) {
    text_line_init();
    Txttog = 1;
    ASSERT_EQ(make_new_line_annotation(), 0) << c.name;
    Annot_lines[0].attr[LINE_VISIBLE] = 1;
    showtext();
    ASSERT_GT(get_annotate_vertex_count(), 0) << c.name << ": the line drawn";
    c.after();
    qtest::Vek_recorder.calls.clear();
    EXPECT_EQ(print(1), 0) << c.name << ": " << err_;
    EXPECT_FALSE(called("endGroup 33")) << c.name << ": an overlay group without vertices";
  }
  text_line_init();
  Txttog = kept_txttog;
}

// Every error of the page counts, even one raised in the middle and cleared
// by its own check; the file is closed whichever way the page ends.
TEST_F(ViewportPrint, AnyErrorFailsThePageAndTheFileIsClosed) {
  const struct {
    const char *name;
    int move_draw;
    bool back_end;        // device 16 has a back end
    int fail_draw_image;  // the back end cannot draw images
    int allocations;      // allocations let through, -1 all
    int result;
    const char *error;    // the first error printed
  } cases[] = {
      {"image page", 0, true, 0, -1, 0, nullptr},
      {"image page, image not drawn", 0, true, 1, -1, 1, "VEK error 2 (resource error)"},
      {"move/draw page", 1, true, 0, -1, 0, nullptr},
      {"move/draw page, no memory for a capture", 1, true, 0, 3, 1,
       "VEK error 2 (resource error)"},
      {"page that cannot begin", 1, false, 0, -1, 1, "VEK error 2 (resource error)"},
      {"image page that cannot begin", 0, false, 0, -1, 1, "VEK error 2 (resource error)"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    {
      std::ofstream earlier(file_);
      earlier << "earlier page\n";
    }
    qtest::vek_recorder_install(VEK_PS);
    if (!c.back_end) vekrSetBackEnd(VEK_PS, nullptr);
    qtest::Vek_recorder.fail_draw_image = c.fail_draw_image;
    const int descriptors = open_descriptors();
    alloc_gate_fail_after(c.allocations);
    EXPECT_EQ(print(c.move_draw), c.result) << err_;
    alloc_gate_fail_after(-1);
    EXPECT_EQ(vekrContext()->output, nullptr);
    EXPECT_EQ(vekrContext()->state, 0);
    EXPECT_EQ(open_descriptors(), descriptors);
    EXPECT_EQ(Vek_in_progress, 0);
    // Whole or not at all: the earlier file stays unless the page came out.
    const auto lines = qtest::file_lines(file_);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), c.result == 0 ? "pageHeader" : "earlier page");
    EXPECT_EQ(entries(dir_->path()), 1) << "no page left beside the file";
    if (c.error)
      EXPECT_NE(err_.find(std::string(">>>>\t") + c.error), std::string::npos) << err_;
    else
      EXPECT_EQ(err_, "");
    EXPECT_EQ(err_.find("Move-draw postscript failed") != std::string::npos,
              c.move_draw && c.result == 1 && c.back_end)
        << "said of a move/draw page that began and failed: " << err_;
  }
  qtest::vek_recorder_install(VEK_PS);
  EXPECT_EQ(print_all_viewports(1, 1, 0, 0, 0, 0, 0, "/nonexistent/dir/page.ps"), 1);
  EXPECT_TRUE(qtest::Vek_recorder.calls.empty());
}

// The same page on the HP-GL/2 and CGM devices, through their own back
// ends: written whole, or the earlier file kept when the page fails.
TEST_F(ViewportPrint, HpglAndCgmPagesAreWrittenWholeOrNotAtAll) {
  ASSERT_EQ(standard_viewport_layout(1), 1);
  qtest::vek_recorder_remove();
  const struct {
    int device;
    const char *first, *last, *failed;
  } devices[] = {{VEK_HPGL2, "\033E\033%0B", "\033%0A\033E", "Move-draw HP-GL/2 failed"},
                 {VEK_CGM, "BegMF '';", "EndMF;", "Move-draw CGM failed"}};
  for (const auto &d : devices)
    for (int allocations : {-1, 3}) {
      SCOPED_TRACE(std::string(d.failed) + " " + std::to_string(allocations));
      {
        std::ofstream earlier(file_);
        earlier << "earlier page\n";
      }
      alloc_gate_fail_after(allocations);
      testing::internal::CaptureStderr();
      const int r = print_all_viewports_on(d.device, 1, 0, 0, 0, file_.c_str());
      err_ = testing::internal::GetCapturedStderr();
      alloc_gate_fail_after(-1);
      const auto lines = qtest::file_lines(file_);
      ASSERT_FALSE(lines.empty());
      if (allocations < 0) {
        EXPECT_EQ(r, 0) << err_;
        EXPECT_EQ(err_, "");
        EXPECT_EQ(lines.front(), d.first);
        EXPECT_EQ(lines.back(), d.last);
        EXPECT_EQ(vekrContext()->device, d.device);
      } else {
        EXPECT_EQ(r, 1);
        EXPECT_NE(err_.find(d.failed), std::string::npos) << err_;
        EXPECT_EQ(lines.front(), "earlier page");
      }
      EXPECT_EQ(entries(dir_->path()), 1) << "no page left beside the file";
      EXPECT_EQ(vekrContext()->output, nullptr);
      EXPECT_EQ(Vek_in_progress, 0);
    }
  EXPECT_EQ(print_all_viewports_on(VEK_PS, 1, 0, 0, 0, file_.c_str()), 1) << "vector devices only";
}

}  // namespace
