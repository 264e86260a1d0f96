// The one pass list under both redraw drivers, in a window of a private X
// server: every slot replaced by a recorder, the order in which each variant
// runs them, the flipbook's steps in place of the scene, and redraw_all
// choosing the driver by the number of viewports in use.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "anim/animate.h"
#include "base/hooks.h"
#include "base/screen.h"
#include "client/cmd_play.h"
#include "client/interf_settings.h"
#include "gl_window_suite.h"
#include "interact/movmnt.h"
#include "interact/stereo.h"
#include "render/disobj.h"
#include "render/display.h"
#include "render/redraw_passes.h"
#include "view/viewer_state.h"
#include "view/viewport_redraw.h"
#include "view/viewports.h"

namespace {

const int Size = 32;

// One word per slot run: its name, with ":1" for the right eye; the parts
// pass also gives its type ("parts0").
std::vector<std::string> Seen;
// The variant of each parts pass.
std::vector<unsigned> Variants;

// The slot is a template parameter, giving one plain function per slot that knows its own name. A
// parts pass of type 1 for the right eye is recorded as "parts1:1".
template <int S>
void record(const Redraw_context &c) {
  std::string word = redraw_slot_name((Redraw_slot)S);
  if (S == REDRAW_PARTS) {
    word += std::to_string(c.parts_type);
    Variants.push_back(c.variant);
  }
  if (c.eye == 1) word += ":1";
  Seen.push_back(word);
}

// The fold over the comma operator installs record<0>, record<1> and so on in slot order, one for
// each value below REDRAW_SLOTS.
template <int... S>
void install_recorders(std::integer_sequence<int, S...>) {
  (redraw_install((Redraw_slot)S, record<S>), ...);
}

void no_swap() {}
// Replaces the buffer swap by a function that does nothing and leaves the other calls null.
const Redraw_calls No_swap = {nullptr, nullptr, nullptr, no_swap, nullptr, nullptr, nullptr, nullptr};

class RedrawPasses : public qtest::GlWindowSuite<Size, Size> {
 protected:
  void SetUp() override {
    GlWindowSuite::SetUp();
    if (HasFatalFailure()) return;
    qtest::install_gl_window_screen({window_.get()});
    // The installed functions are kept before the recorders replace them; TearDown puts them back
    // so that later tests draw with the real passes.
    for (int s = 0; s < REDRAW_SLOTS; s++) saved_[s] = redraw_installed((Redraw_slot)s);
    install_recorders(std::make_integer_sequence<int, REDRAW_SLOTS>());
    redraw_calls(&No_swap);
    Dpy_cnt = 1;
    Dpy_current = 0;
    int x0 = 0, x1 = Size - 1, y0 = 0, y1 = Size - 1;
    grasal(&x0, &x1, &y0, &y1, 0, 1);
    global_init_viewports();
    Viewport_current = 0;
    Num_active_viewports = 1;
    Use_stencil_buffer = 1;
    Num_viewports_overlapping = 0;
    Floating_z_planes = 0;
    Play_file_no_update = 0;
    Current_mode = 1;
    Stereo_mode = 0;
    Stereo_in_window = 0;
    Hlinet = 0;
    Flprun = Flpaut = Flppix = 0;
    fix_up_viewport(1);
    // Cleared last, so anything recorded during the set-up does not count as a test's output.
    Seen.clear();
    Variants.clear();
  }
  void TearDown() override {
    for (int s = 0; s < REDRAW_SLOTS; s++) redraw_install((Redraw_slot)s, saved_[s]);
    redraw_calls(nullptr);
    Flprun = Flpaut = Flppix = 0;
    Stereo_mode = 0;
    global_init_viewports();
    qtest::install_gl_window_screen({});
  }
  Redraw_fn saved_[REDRAW_SLOTS];
};

typedef std::vector<std::string> Words;

// The passes of one viewport for a variant, right eye marked.
Words in_viewport(bool clips, bool cross, bool markers, bool axes_first, bool right = false) {
  // The flags add the passes that differ between variants; axes_first moves the axes from after
  // the realtime passes to right behind the parts. With clips on, realtime_clips comes between
  // realtime_traces and the axes.
  Words w = {"parts1"};
  if (axes_first) w.push_back("axes");
  for (const char *s : {"anim_trace", "realtime_iso", "realtime_traces"}) w.push_back(s);
  if (clips) w.push_back("realtime_clips");
  if (!axes_first) w.push_back("axes");
  w.push_back("tools");
  w.push_back("transparent");
  if (cross) w.push_back("cross");
  w.push_back("probe_values");
  if (markers) w.push_back("query_markers");
  w.push_back("outline");
  if (right)
    for (auto &s : w) s += ":1";
  return w;
}

Words join(std::initializer_list<Words> parts) {
  Words all;
  for (const Words &p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

TEST_F(RedrawPasses, EachVariantRunsItsPassesInListOrder) {
  // The arrays are static so that the lambdas below can name them without a capture, which keeps
  // them convertible to the plain draw pointer.
  static const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  static const float at[3] = {0, 0, 0}, from[3] = {0, 0, 10};
  float front = 1, back = 100;
  zclipp_locat(&front, &back, 1);
  Stereo_offset = 10;
  Stereo_xres = Stereo_yres = Size;
  // In both stereo variants iso_step and trace_step run once, unmarked, while the scene passes,
  // legend, annotation and plots run for each eye. Window stereo finishes the left eye's legend,
  // annotation and plots before starting the right eye's scene; viewport stereo draws both scenes
  // first.
  const struct {
    const char *variant;
    void (*draw)();
    Words want;
  } cases[] = {
      {"window", [] { display_all(); },
       join({{"iso_step"},
             in_viewport(false, true, true, false),
             {"trace_step", "legend", "annotation", "plots"}})},
      {"rubber band", [] { display_all_rubber_band(1, 1, 9, 9, 102); },
       join({{"iso_step"},
             in_viewport(false, false, true, false),
             {"trace_step", "legend", "annotation", "plots"}})},
      {"no swap", [] { noswap_display_all(1); },
       join({{"iso_step"},
             in_viewport(false, false, false, false),
             {"trace_step", "legend", "annotation", "plots"}})},
      {"viewports", [] { display_viewport_all(0, 1); },
       join({{"iso_step"},
             in_viewport(true, false, true, false),
             {"legend", "trace_step", "cross", "annotation", "plots"}})},
      {"window stereo", [] { display_all_stereo(at, from, 10, m, m, 14); },
       join({{"iso_step"},
             in_viewport(false, true, true, true),
             {"legend", "annotation", "plots"},
             in_viewport(false, true, true, true, true),
             {"legend:1", "annotation:1", "plots:1", "trace_step"}})},
      {"viewports stereo", [] { display_viewport_stereo_all(0, 1); },
       join({{"iso_step"},
             in_viewport(true, false, true, false),
             in_viewport(true, false, true, false, true),
             {"trace_step", "legend", "annotation", "plots", "cross", "legend:1", "annotation:1",
              "plots:1", "cross:1"}})},
  };
  for (const auto &c : cases) {
    Seen.clear();
    c.draw();
    // The whole sequence is compared, so an extra, missing or moved pass fails.
    EXPECT_EQ(Seen, c.want) << c.variant;
  }
}

TEST_F(RedrawPasses, OnlyTheDisplayDrawnFullyGetsTheExtras) {
  qtest::Xvfb x1;
  ASSERT_TRUE(x1.ok());
  qtest::GlWindow w1(x1.display(), Size, Size);
  ASSERT_TRUE(w1.ok());
  qtest::install_gl_window_screen({window_.get(), &w1});
  Dpy_cnt = 2;
  int x0 = 0, xe = Size - 1, y0 = 0, ye = Size - 1;
  grasal(&x0, &xe, &y0, &ye, 1, 1);
  // display_0 is just the start of the recording: display 1's passes follow it in the same list.
  // It has no realtime, trace, probe or marker passes.
  const struct {
    const char *variant;
    void (*draw)();
    Words display_0;
  } cases[] = {
      {"window", display_all,
       {"iso_step", "parts1", "axes", "tools", "transparent", "cross", "outline", "legend",
        "annotation", "plots"}},
      {"viewports", viewports_display_nocopy,
       {"iso_step", "parts1", "axes", "tools", "transparent", "outline", "legend", "cross",
        "annotation", "plots"}},
  };
  for (const auto &c : cases) {
    Seen.clear();
    c.draw();
    // The range built next would run past the end of a shorter recording, so the size is asserted
    // first.
    ASSERT_GE(Seen.size(), c.display_0.size()) << c.variant;
    EXPECT_EQ(Words(Seen.begin(), Seen.begin() + c.display_0.size()), c.display_0)
        << c.variant << ": display 0 draws the parts in boxes, without the extras";
    // One occurrence over two displays, with none in display 0's share, means display 1 ran it.
    EXPECT_EQ(std::count(Seen.begin(), Seen.end(), "probe_values"), 1) << c.variant;
    EXPECT_EQ(Seen.back(), "plots") << c.variant;
    EXPECT_EQ(std::count(Seen.begin(), Seen.end(), "trace_step"), 1)
        << c.variant << ": the traces step once, on the last display";
    EXPECT_EQ(Dpy_current, 0) << c.variant;
  }
  // TearDown does not reset the display count, so the test does when its second display ends.
  Dpy_cnt = 1;
}

TEST_F(RedrawPasses, APlayingFlipbookStepsFirstAndItsPixelPagesReplaceTheScene) {
  // With the flipbook playing, the parts pass has type 0, not 1, and the traces step up front in
  // place of their usual turn near the end.
  Flprun = Flpaut = 1;
  display_all();
  ASSERT_GE(Seen.size(), 4u);
  EXPECT_EQ(Words(Seen.begin(), Seen.begin() + 4),
            (Words{"flipbook_step", "trace_step", "iso_step", "parts0"}))
      << "the traces step with the page, the parts are the page's";
  EXPECT_EQ(std::count(Seen.begin(), Seen.end(), "trace_step"), 1);

  // With Flppix also on, a page takes the place of the scene, so neither iso_step nor a parts pass
  // may appear. The window redraw steps the traces, the viewport redraw does not.
  Flppix = 1;
  const struct {
    const char *variant;
    void (*draw)();
    Words want;
  } cases[] = {
      {"window", display_all, {"flipbook_step", "trace_step", "flipbook_page"}},
      {"viewports", viewports_display_nocopy, {"flipbook_step", "flipbook_page"}},
  };
  for (const auto &c : cases) {
    Seen.clear();
    c.draw();
    EXPECT_EQ(Seen, c.want) << c.variant;
  }
}

TEST_F(RedrawPasses, RedrawAllTakesTheWindowRedrawForOneViewportElseEveryViewport) {
  ASSERT_TRUE(Hooks.redraw) << "the driver is installed at start-up";
  redraw_all();
  // Variants gets one entry per parts pass, so a single entry stands for one viewport drawn.
  EXPECT_EQ(Variants, std::vector<unsigned>{REDRAW_WINDOW});

  // The new viewport has index 1, which makes two in use; the next recording then needs two
  // entries, both of the viewports variant.
  ASSERT_EQ(make_new_viewport(), 1);
  Variants.clear();
  redraw_all();
  EXPECT_EQ(Variants, (std::vector<unsigned>{REDRAW_VIEWPORTS, REDRAW_VIEWPORTS}));
}

}  // namespace
