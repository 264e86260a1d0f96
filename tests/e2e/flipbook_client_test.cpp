// The flipbook in the real client with the real stand-in server.  A
// transient series (the bending plate of vtk/moving, its four files given
// the times 0, 1, 4 and 9) is loaded page by page: every page's time is made
// active on the server between "front animate on" and "front animate off",
// fractional steps take times between their neighbours, a second identical
// load adds no page, and the pages show the plate as it bends: each page
// its own picture, equal to the scene drawn live at that time, whether the
// page holds display objects or pixels.  An isosurface swept over five
// create-data pages is asked of the server at five values and shows five
// pictures.  A command file saves the pages as numbered images and as an
// AVI movie that ffprobe reads back; a hand-made pages file is restored and
// drawn.  A VRML export over the time steps leaves the playback on the page
// it showed.  Mode-shape pages show the model at each phase, standing
// still where nothing displaces it, on screen and in their movie.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "flipbook_pages.h"
#include "harness.h"
#include "model_client.h"
#include "client_proc.h"
#include "ppm.h"
#include "ps_page.h"
#include "screenshot.h"

namespace {

// The text of the log from the n-th (from 0) "front animate on" to the
// "front animate off" after it; "" when there is none.
std::string animation(const std::string &log, int n) {
  size_t at = 0;
  for (int k = 0; k <= n; k++) {
    at = log.find("front animate on", k == 0 ? 0 : at + 1);
    if (at == std::string::npos) return "";
  }
  size_t end = log.find("front animate off", at);
  return end == std::string::npos ? "" : log.substr(at, end - at);
}

class FlipbookSeries : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    files_ = new qtest::TempDir("qflipbook");
    const std::string from = qtest::test_data() + "/vtk/moving/moving_000";
    const char *times[] = {"0", "1", "4", "9"};
    for (int k = 0; k < 4; k++) {
      std::string text = qtest::read_file(from + std::to_string(k) + ".vtk");
      const std::string key = "TIME 1 1 float\n";
      size_t at = text.find(key) + key.size();
      text.replace(at, text.find('\n', at) - at, times[k]);
      qtest::write_file(files_->file("plate_000" + std::to_string(k) + ".vtk"), text);
    }
    qtest::write_file(files_->file("build.cmd"),
                      "VERSION 7.1\ndata_partbuild: begin\ndata_partbuild: select_all\n"
                      "data_partbuild: create\ndata_partbuild: end\n");
    c_ = new qtest::DrivenClient(
        {"-c", "-case", files_->file("plate_0000.vtk"), "-p", files_->file("build.cmd")});
    ASSERT_TRUE(c_->xvfb.ok());
    ASSERT_EQ(c_->connect_driver(), "Hello Command Driver") << c_->client->err();
    ASSERT_EQ(send("command: delay 0"), "ok") << c_->client->err();
    // Seen from the side the bending shows.
    ASSERT_EQ(send("view_transf: rotate 60 30 0"), "ok");
  }
  static void TearDownTestSuite() {
    if (c_ && c_->driver.connected()) {
      EXPECT_TRUE(c_->driver.send_only("quit"));
      EXPECT_EQ(c_->client->wait_exit(std::chrono::seconds(30)), 0) << c_->client->err();
    }
    delete c_;
    delete files_;
    c_ = nullptr;
    files_ = nullptr;
  }
  static std::string send(const std::string &line) { return c_->driver.send(line, 60000); }
  static void lines(const std::vector<std::string> &ls) {
    for (const std::string &l : ls) ASSERT_EQ(send(l), "ok") << l << c_->client->err();
  }
  // The log of the server the client talks to now: a full backup restored
  // starts another.
  static std::string log() { return c_->servers.log_of(c_->servers.started().back()); }
  static std::string shot(const std::string &name) {
    const std::string path = files_->file(name + ".ppm");
    EXPECT_TRUE(qtest::settled_graphics(*c_, path).ok()) << name;
    return path;
  }

  static qtest::TempDir *files_;
  static qtest::DrivenClient *c_;
};
qtest::TempDir *FlipbookSeries::files_ = nullptr;
qtest::DrivenClient *FlipbookSeries::c_ = nullptr;

TEST_F(FlipbookSeries, TransientPagesStepThroughTheServersTimes) {
  // The last step current, as the client starts: the load makes it active
  // again at its end.  The animations are those of the log from here on.
  ASSERT_NO_FATAL_FAILURE(lines({"solution_time: show_as step", "solution_time: current_step 3",
                                 "solution_time: update_to_current"}));
  const size_t from = log().size();
  ASSERT_NO_FATAL_FAILURE(lines({"anim_flipbook: load_type transient_data",
                                 "anim_flipbook: specify_time_as step",
                                 "anim_flipbook: begin_time_step 0", "anim_flipbook: end_time_step 3",
                                 "anim_flipbook: step_by 0.5", "anim_flipbook: regen_all_pages ON",
                                 "anim_flipbook: load"}));
  const std::string first = animation(log().substr(from), 0);
  EXPECT_TRUE(qtest::in_order(first, {"active time 0 ->", "active time 0.5 ->", "active time 1 ->",
                                      "active time 2.5 ->", "active time 4 ->",
                                      "active time 6.5 ->", "active time 9 ->",
                                      "active time 9 ->"}))
      << log();
  // One time per page, then the time that was current before the load.
  EXPECT_EQ(qtest::count_of(first, "active time"), 8) << first;

  // The pages are named by their step values and their times.
  for (const char *l : {"anim_flipbook: page 1.5", "anim_flipbook: time 6.5", "anim_flipbook: page 3"})
    EXPECT_EQ(send(l), "ok") << l;
  for (const char *l : {"anim_flipbook: page 1.25", "anim_flipbook: time 3"})
    EXPECT_EQ(send(l), "ERROR") << l;

  // The same range again, adding to the pages: no page is made, only the
  // current time is made active once more.
  ASSERT_NO_FATAL_FAILURE(lines({"anim_flipbook: regen_all_pages OFF", "anim_flipbook: load"}));
  const std::string second = animation(log().substr(from), 1);
  ASSERT_FALSE(second.empty()) << log();
  EXPECT_EQ(qtest::count_of(second, "active time"), 1) << second;
  EXPECT_NE(second.find("active time 9 ->"), std::string::npos) << second;

  // A bad increment is refused before anything is sent.
  const int animations = qtest::count_of(log(), "front animate on");
  EXPECT_EQ(send("anim_flipbook: step_by 0"), "ok");
  EXPECT_EQ(send("anim_flipbook: load"), "ERROR");
  EXPECT_EQ(qtest::count_of(log(), "front animate on"), animations);
  EXPECT_EQ(send("anim_flipbook: step_by 1"), "ok");
}

TEST_F(FlipbookSeries, EveryPageShowsThePlateAtItsTime) {
  // The scene drawn live at steps 0, 1 and 2 (times 0, 1 and 4).
  std::vector<std::string> live;
  for (int k = 0; k < 3; k++) {
    ASSERT_NO_FATAL_FAILURE(lines({"solution_time: show_as step",
                                   "solution_time: current_step " + std::to_string(k),
                                   "solution_time: update_to_current"}));
    live.push_back(shot("live" + std::to_string(k)));
  }
  for (const char *kind : {"graphic_objects", "graphic_images"}) {
    SCOPED_TRACE(kind);
    ASSERT_NO_FATAL_FAILURE(lines({"anim_flipbook: run_type off",
                                   std::string("anim_flipbook: load_as ") + kind,
                                   "anim_flipbook: regen_all_pages ON",
                                   "anim_flipbook: specify_time_as step",
                                   "anim_flipbook: begin_time_step 0",
                                   "anim_flipbook: end_time_step 2", "anim_flipbook: step_by 1",
                                   "anim_flipbook: load", "anim_flipbook: run_type step"}));
    std::vector<std::string> page;
    for (int k = 0; k < 3; k++) {
      ASSERT_EQ(send("anim_flipbook: page " + std::to_string(k)), "ok") << c_->client->err();
      page.push_back(shot(std::string(kind) + std::to_string(k)));
    }
    // Object pages draw exactly what the live scene draws.  A pixel page is
    // the frame as the GL buffer read it back, without the smoothing of
    // line edges the window shows: it is nearest to the scene at its own
    // time, and drawn again it is the same picture.
    const bool objects = std::string(kind) == "graphic_objects";
    for (int k = 0; k < 3; k++) {
      SCOPED_TRACE(k);
      EXPECT_GT(qtest::differing_pixels(page[k], page[(k + 1) % 3], 5), 200);
      const long own = qtest::differing_pixels(page[k], live[k], 5);
      if (objects) {
        EXPECT_EQ(own, 0);
        continue;
      }
      for (int j = 0; j < 3; j++) {
        if (j != k) {
          EXPECT_LT(own, qtest::differing_pixels(page[k], live[j], 5)) << j;
        }
      }
    }
    if (!objects) {
      ASSERT_EQ(send("anim_flipbook: page 1"), "ok");
      EXPECT_EQ(qtest::differing_pixels(shot("again"), page[1], 0), 0);
    }
  }
  ASSERT_EQ(send("anim_flipbook: run_type off"), "ok");
}

bool exists(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

TEST_F(FlipbookSeries, ACommandFileSavesEveryFrameAsImagesAndAsAMovie) {
  const std::string dir = files_->file("fb");
  ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
  qtest::write_file(files_->file("save.cmd"),
                    "VERSION 7.1\n"
                    "anim_flipbook: run_type off\n"
                    "anim_flipbook: load_type transient_data\n"
                    "anim_flipbook: load_as graphic_objects\n"
                    "anim_flipbook: regen_all_pages ON\n"
                    "anim_flipbook: specify_time_as step\n"
                    "anim_flipbook: begin_time_step 0\n"
                    "anim_flipbook: end_time_step 3\n"
                    "anim_flipbook: step_by 1\n"
                    "anim_flipbook: load\n"
                    "anim_flipbook: display_speed 0.5\n"
                    "anim_flipbook: save_images " + dir + "/p\n"
                    "anim_flipbook: save_images avi " + dir + "/m\n");
  ASSERT_EQ(send("play: " + files_->file("save.cmd")), "ok") << c_->client->err();
  // 4 pages shown twice each, in the current format (SGI images).
  std::vector<std::string> frames;
  for (int k = 1; k <= 8; k++) {
    char name[32];
    snprintf(name, sizeof name, "/p_%04d.rgb", k);
    frames.push_back(qtest::read_file(dir + name));
    EXPECT_FALSE(frames.back().empty()) << name;
  }
  EXPECT_FALSE(exists(dir + "/p_0009.rgb"));
  for (int k = 0; k < 8; k += 2) {
    EXPECT_EQ(frames[k], frames[k + 1]) << k;
    if (k + 2 < 8) {
      EXPECT_NE(frames[k + 1], frames[k + 2]) << k;
    }
  }
  const qtest::RunResult probe = qtest::run_program(
      {"/usr/bin/ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0",
       "-show_entries", "stream=nb_read_frames,nb_frames", "-of", "default=noprint_wrappers=1",
       dir + "/m.avi"});
  EXPECT_NE(probe.out.find("nb_read_frames=8"), std::string::npos) << probe.out << probe.err;
  EXPECT_NE(probe.out.find("nb_frames=8"), std::string::npos) << probe.out;
  // The format stays AVI: a save without a kind makes a movie too.
  EXPECT_EQ(send("anim_flipbook: save_images " + dir + "/again"), "ok") << c_->client->err();
  EXPECT_TRUE(exists(dir + "/again.avi"));
  EXPECT_FALSE(exists(dir + "/again_0001.rgb"));

  // Refusals fail the line and change nothing.
  for (const std::string &l :
       {std::string("anim_flipbook: page 7"), "anim_flipbook: save_images jpeg " + dir + "/j",
        std::string("anim_flipbook: save_images avi  "),
        std::string("anim_flipbook: save_images quivane_image x"),
        std::string("anim_flipbook: save_images /nonexistent_dir/p"),
        "anim_flipbook: restore_images " + dir + "/missing"})
    EXPECT_EQ(send(l), "ERROR") << l;
  EXPECT_FALSE(exists(dir + "/j.mpg"));
  EXPECT_EQ(send("file: image_format sgi_rgb"), "ok");
  EXPECT_EQ(send("anim_flipbook: save_images " + dir + "/back"), "ok");
  EXPECT_TRUE(exists(dir + "/back_0008.rgb"));
  // The AVI save left the playback it started running: the live scene back.
  ASSERT_NO_FATAL_FAILURE(lines({"anim_flipbook: display_speed 1", "anim_flipbook: run_type off",
                                 "anim_flipbook: delete_all_pages"}));
}

TEST_F(FlipbookSeries, ARestoredPagesFileIsDrawnOverTheWindow) {
  qtest::write_file(files_->file("two.pages"), qtest::two_pixel_pages());
  ASSERT_NO_FATAL_FAILURE(lines({"anim_flipbook: run_type off",
                                 "anim_flipbook: restore_images " + files_->file("two.pages"),
                                 "anim_flipbook: run_type step", "anim_flipbook: page 1"}));
  const qtest::Pixels shot1 = qtest::read_pixels(shot("pages1"));
  ASSERT_TRUE(shot1.ok());
  // The 4 x 3 page stretched over the window: the bottom third green, the
  // rest blue.
  const unsigned char *low = shot1.at(shot1.w / 2, shot1.h - 1 - shot1.h / 6);
  const unsigned char *high = shot1.at(shot1.w / 2, shot1.h / 4);
  EXPECT_TRUE(low[0] < 20 && low[1] > 235 && low[2] < 20) << (int)low[0] << " " << (int)low[1];
  EXPECT_TRUE(high[0] < 20 && high[1] < 20 && high[2] > 235) << (int)high[2];
  ASSERT_EQ(send("anim_flipbook: page 0"), "ok");
  const qtest::Pixels shot0 = qtest::read_pixels(shot("pages0"));
  ASSERT_TRUE(shot0.ok());
  const unsigned char *mid = shot0.at(shot0.w / 2, shot0.h / 2);
  EXPECT_TRUE(mid[0] > 235 && mid[1] < 20 && mid[2] < 20) << (int)mid[0];
  // A file that is cut short is refused and the pages stay.
  const std::string whole = qtest::two_pixel_pages();
  qtest::write_file(files_->file("short.pages"), whole.substr(0, whole.size() - 7));
  EXPECT_EQ(send("anim_flipbook: restore_images " + files_->file("short.pages")), "ERROR");
  EXPECT_EQ(send("anim_flipbook: page 1"), "ok");
  ASSERT_EQ(send("anim_flipbook: run_type off"), "ok");
  ASSERT_EQ(send("anim_flipbook: delete_all_pages"), "ok");
}

// A saved image of a playing pixel flipbook is the page the window shows,
// and saving leaves that page shown: a redraw shows the current page, only
// a step moves to another.
TEST_F(FlipbookSeries, ASavedPixelPageIsThePageShown) {
  qtest::write_file(files_->file("shown.pages"), qtest::two_pixel_pages());
  const std::string dir = files_->file("shown");
  ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
  ASSERT_NO_FATAL_FAILURE(lines({"anim_flipbook: run_type off",
                                 "anim_flipbook: restore_images " + files_->file("shown.pages"),
                                 "anim_flipbook: run_type step", "file: image_format tiff"}));
  // The middle and the bottom row's colour of a picture, as 0xRRGGBB.
  auto colours = [](const qtest::Pixels &p) {
    auto rgb = [&](int x, int y) {
      const unsigned char *q = p.at(x, y);
      return (q[0] > 128 ? 0xff0000 : 0) | (q[1] > 128 ? 0xff00 : 0) | (q[2] > 128 ? 0xff : 0);
    };
    return std::make_pair(rgb(p.w / 2, p.h / 2), rgb(p.w / 2, p.h - 1 - p.h / 12));
  };
  const std::pair<int, int> want[2] = {{0xff0000, 0xff0000}, {0x0000ff, 0x00ff00}};
  // Each page twice, so that a save that stepped would show in either order.
  for (int k : {1, 0, 0, 1}) {
    SCOPED_TRACE(k);
    ASSERT_EQ(send("anim_flipbook: page " + std::to_string(k)), "ok") << c_->client->err();
    const qtest::Pixels before = qtest::read_pixels(shot("shown" + std::to_string(k)));
    ASSERT_TRUE(before.ok());
    EXPECT_EQ(colours(before), want[k]);
    const std::string name = dir + "/p" + std::to_string(k);
    ASSERT_NO_FATAL_FAILURE(lines({"file: image_file " + name, "file: save_image"}));
    const qtest::Pixels saved = qtest::read_pixels(name + ".tif");
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(colours(saved), want[k]) << "the saved page";
    const qtest::Pixels after = qtest::read_pixels(shot("after" + std::to_string(k)));
    ASSERT_TRUE(after.ok());
    EXPECT_EQ(colours(after), want[k]) << "the page shown after the save";
  }
  ASSERT_NO_FATAL_FAILURE(lines({"file: image_format sgi_rgb", "anim_flipbook: run_type off",
                                 "anim_flipbook: delete_all_pages"}));
}

// Object pages through a full backup: the restored session replays the
// pages' own recorded blocks, the pictures of before.
TEST_F(FlipbookSeries, ObjectPagesComeBackFromAnArchive) {
  ASSERT_NO_FATAL_FAILURE(lines({"anim_flipbook: run_type off",
                                 "anim_flipbook: load_as graphic_objects",
                                 "anim_flipbook: regen_all_pages ON",
                                 "anim_flipbook: specify_time_as step",
                                 "anim_flipbook: begin_time_step 0",
                                 "anim_flipbook: end_time_step 2", "anim_flipbook: step_by 1",
                                 "anim_flipbook: load", "anim_flipbook: run_type step"}));
  std::vector<std::string> before;
  for (int k = 0; k < 3; k++) {
    ASSERT_EQ(send("anim_flipbook: page " + std::to_string(k)), "ok");
    before.push_back(shot("kept" + std::to_string(k)));
  }
  ASSERT_EQ(send("anim_flipbook: run_type off"), "ok");
  const std::string archive = files_->file("flip.archive");
  ASSERT_EQ(send("file: save_full_backup " + archive), "ok") << c_->client->err();
  ASSERT_EQ(send("anim_flipbook: delete_all_pages"), "ok");
  ASSERT_EQ(send("file: restore_full_backup " + archive), "ok") << c_->client->err();
  ASSERT_EQ(send("command: delay 0"), "ok");
  ASSERT_EQ(send("anim_flipbook: run_type step"), "ok") << c_->client->err();
  for (int k = 0; k < 3; k++) {
    ASSERT_EQ(send("anim_flipbook: page " + std::to_string(k)), "ok");
    EXPECT_EQ(qtest::differing_pixels(shot("back" + std::to_string(k)), before[k], 5), 0) << k;
  }
  ASSERT_EQ(send("anim_flipbook: run_type off"), "ok");
}

// A VRML export over the time steps shows each step live while it writes:
// a playing flipbook stops for it and comes back as it was, on the page it
// showed and in single-step mode.
TEST_F(FlipbookSeries, AVrmlExportOverTheStepsLeavesThePlaybackAsItWas) {
  ASSERT_NO_FATAL_FAILURE(lines({"anim_flipbook: run_type off",
                                 "anim_flipbook: load_as graphic_objects",
                                 "anim_flipbook: regen_all_pages ON",
                                 "anim_flipbook: specify_time_as step",
                                 "anim_flipbook: begin_time_step 0",
                                 "anim_flipbook: end_time_step 3", "anim_flipbook: step_by 1",
                                 "anim_flipbook: load", "anim_flipbook: run_type step",
                                 "anim_flipbook: page 2"}));
  const std::string page2 = shot("vrml_page2");
  ASSERT_EQ(send("anim_flipbook: page 1"), "ok");
  const std::string before = shot("vrml_before");
  ASSERT_GT(qtest::differing_pixels(before, page2, 5), 200);
  const std::string prefix = files_->file("plate_scene");
  ASSERT_NO_FATAL_FAILURE(lines({"savegeom: format vrml", "savegeom: begin_step 0",
                                 "savegeom: end_step 3", "savegeom: step_by 1",
                                 "savegeom: save_geometric_entities " + prefix}));
  EXPECT_NE(qtest::read_file(prefix + ".wrl").find("#VRML"), std::string::npos);
  EXPECT_EQ(qtest::differing_pixels(shot("vrml_after"), before, 5), 0)
      << "the export left another page shown";
  // Still playing, one page at a time: a redraw does not move it on, a page
  // asked for is shown.
  ASSERT_EQ(send("view_transf: rotate 0 0 0"), "ok");
  EXPECT_EQ(qtest::differing_pixels(shot("vrml_redrawn"), before, 5), 0);
  ASSERT_EQ(send("anim_flipbook: page 2"), "ok");
  EXPECT_EQ(qtest::differing_pixels(shot("vrml_next"), page2, 5), 0);
  ASSERT_NO_FATAL_FAILURE(lines({"anim_flipbook: run_type off", "anim_flipbook: delete_all_pages"}));
}

// With pixel pages playing, a PostScript save writes the window's pixels
// as a sampled page: a 100 x 100 black-and-white page at full scale is
// placed at 36 216 576 756 with 20,000 hexadecimal digits in lines of 70,
// and Ghostscript renders it in the grey of the TIFF saved of the same
// window; the colour EPS renders the same colours; a scale factor outside
// (0, 1] fails the save and writes nothing.
TEST_F(FlipbookSeries, PixelPagesSaveAsARasterPostScriptPage) {
  // Page 1 of two, stretched over the window whenever it is drawn.
  qtest::write_file(files_->file("raster.pages"), qtest::two_pixel_pages());
  ASSERT_NO_FATAL_FAILURE(lines({"anim_flipbook: run_type off",
                                 "anim_flipbook: restore_images " + files_->file("raster.pages"),
                                 "anim_flipbook: run_type step",
                                 "anim_flipbook: page 1", "file: image_window_size user_defined",
                                 "file: image_window_xy 100 100", "file: image_orientation portrait",
                                 "file: image_scale_factor 1"}));
  const std::string dir = files_->file("rasterps");
  ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
  // Each page as a TIFF and as PostScript, in grey and in colour.
  for (const char *colour : {"black_&_white", "color"}) {
    const std::string c = colour == std::string("color") ? "colour" : "grey";
    ASSERT_NO_FATAL_FAILURE(lines(
        {std::string("file: image_color_type ") + colour,
         std::string("file: image_encapsulated ") + (c == "colour" ? "ON" : "OFF"),
         "file: image_format tiff", "file: image_file " + dir + "/" + c, "file: save_image",
         "file: image_format postscript", "file: save_image"}));
  }
  const std::string grey = qtest::read_file(dir + "/grey.ps");
  EXPECT_EQ(grey.substr(0, 45), "%!PS-Adobe-3.0\n%%BoundingBox: 36 216 576 756\n");
  EXPECT_NE(grey.find("\n/picstr 100 string def\n100 100 8\n[100 0 0 -100 0 100]\n"),
            std::string::npos);
  const qtest::Ps_hex_data hex = qtest::ps_hex_data(grey, "image");
  EXPECT_EQ(hex.digits, 20000u);
  EXPECT_TRUE(hex.lines_ok);
  EXPECT_NE(qtest::read_file(dir + "/colour.eps").find("\ntrue 3\ncolorimage\n"), std::string::npos);

  // The page rendered at 72 dots per inch: 5.4 dots a picture pixel, from
  // (36, 36) of the letter page, and from (0, 0) of the EPS cropped to its box.
  for (const std::string c : {"grey", "colour"}) {
    SCOPED_TRACE(c);
    const qtest::Pixels want = qtest::read_pixels(dir + "/" + c + ".tif");
    ASSERT_EQ(want.w, 100);
    ASSERT_EQ(want.h, 100);
    std::string err;
    const bool eps = c == "colour";
    const qtest::Ppm page = qtest::gs_render(dir + "/" + c + (eps ? ".eps" : ".ps"),
                                             dir + "/" + c + ".ppm", "72",
                                             eps ? std::vector<std::string>{"-dEPSCrop"}
                                                 : std::vector<std::string>{"-sPAPERSIZE=letter",
                                                                            "-dFIXEDMEDIA"},
                                             &err);
    ASSERT_EQ(page.w, eps ? 540 : 612) << err;
    const int off = eps ? 0 : 36;
    long wrong = 0;
    std::set<int> colours;
    for (int y = 0; y < 100; y++)
      for (int x = 0; x < 100; x++) {
        const unsigned char *got = page.at((int)(off + (x + 0.5) * 5.4), (int)(off + (y + 0.5) * 5.4));
        const unsigned char *p = want.at(x, y);
        for (int k = 0; k < 3; k++) {
          const int v = eps ? p[k] : (79 * p[0] + 156 * p[1] + 21 * p[2]) / 256;
          wrong += std::abs(got[k] - v) > 1;
        }
        colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
      }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(colours.size(), 2u) << "the page's green and blue";
  }
  // A scale outside (0, 1]: the writer's message, no file.
  ASSERT_NO_FATAL_FAILURE(lines({"file: image_scale_factor 1.5", "file: image_file " + dir + "/big"}));
  EXPECT_NE(send("file: save_image"), "ok");
  EXPECT_TRUE(c_->client->wait_for_err("E>glsaveps: range of pagesf(1.500000) !in [0.,1].",
                                       std::chrono::seconds(10)))
      << c_->client->err();
  EXPECT_FALSE(exists(dir + "/big.ps"));
  ASSERT_NO_FATAL_FAILURE(lines({"file: image_scale_factor 1", "file: image_window_size normal",
                                 "file: image_format sgi_rgb", "anim_flipbook: run_type off",
                                 "anim_flipbook: delete_all_pages"}));
}

// An isosurface of the mixed model swept from 4 to 8 over five pages.
class FlipbookSurface : public qtest::ModelClientTest {};

TEST_F(FlipbookSurface, ASweptIsosurfaceMakesOnePageAValue) {
  for (const char *l :
       {"part: select_begin", " 1 2 3", "part: select_end", "isos: begin",
        "isos: variable temperature", "isos: value 6.5", "isos: create",
        "anim_flipbook: dynamic_value 4 4 8", "anim_flipbook: load_type create_data",
        "anim_flipbook: number_to_create 5", "anim_flipbook: load_as graphic_objects",
        "anim_flipbook: load"})
    ASSERT_EQ(send(l), "ok") << l << c_->client->err();
  const std::string log = c_->servers.log_of(c_->servers.started()[0]);
  const std::string load = animation(log, 0);
  EXPECT_TRUE(qtest::in_order(load, {"isosurf 4: type 0 variable", "value 5 ", "value 6 ",
                                     "value 7 ", "value 8 "}))
      << log;
  // Before the first page the surface went to its first value.
  EXPECT_NE(log.rfind("value 4 ", log.find("front animate on")), std::string::npos) << log;

  ASSERT_EQ(send("anim_flipbook: run_type step"), "ok");
  std::vector<std::string> pages;
  for (int k = 0; k < 5; k++) {
    ASSERT_EQ(send("anim_flipbook: page " + std::to_string(k)), "ok") << c_->client->err();
    ASSERT_TRUE(shot("iso" + std::to_string(k)).ok());
    pages.push_back(files_->file("iso" + std::to_string(k) + ".ppm"));
  }
  for (int k = 0; k + 1 < 5; k++)
    EXPECT_GT(qtest::differing_pixels(pages[k], pages[k + 1], 5), 20) << k;
  ASSERT_EQ(send("anim_flipbook: run_type off"), "ok");
}

// A curve on a plotter over object pages: the temperature of the mixed
// model's series (one step higher at each step) along a line through its
// hexahedra, so each page's curve lies at its own height, as the plotter
// drawn live at that time shows it.  The pages are made by a played command
// file, which holds its redraws back, then made again and deleted by a
// driver while the plotter shows: each page holds its own recorded curve.
class FlipbookPlotter : public qtest::ModelClientTest {
 protected:
  std::string model_file() const override { return "/vtk/series/mixed_0000.vtk"; }
  std::string start_lines() const override {
    std::string play;
    for (const char *l :
         {"part: select_all", "query_ent_var: begin", "query_ent_var: description along x",
          "query_ent_var: type distance", "query_ent_var: constrain line_tool",
          "query_ent_var: #_of_sample_pts 5", "query_ent_var: variable temperature",
          "query_ent_var: line_loc 1 0 0.5 0.5", "query_ent_var: line_loc 2 2 0.5 0.5",
          "query_ent_var: end", "query_ent_var: query", "curve: select_begin", " 0",
          "curve: select_end", "plot: new_plot", "curve: assign no_rescale", "plot: axis_x_min 0",
          "plot: axis_x_max 2", "plot: axis_y_min 0", "plot: axis_y_max 16", "part: modify_begin",
          "part: visible OFF", "part: modify_end", "tools: line OFF",
          "anim_flipbook: load_type transient_data", "anim_flipbook: load_as graphic_objects",
          "anim_flipbook: specify_time_as step", "anim_flipbook: begin_time_step 0",
          "anim_flipbook: end_time_step 2", "anim_flipbook: step_by 1", "anim_flipbook: load"})
      play += std::string(l) + "\n";
    return play;
  }
  void lines(const std::vector<std::string> &ls) {
    for (const std::string &l : ls) ASSERT_EQ(send(l), "ok") << l << c_->client->err();
  }
  std::string picture(const std::string &name) {
    EXPECT_TRUE(shot(name).ok()) << name;
    return files_->file(name + ".ppm");
  }
};

TEST_F(FlipbookPlotter, EveryObjectPageShowsTheCurveAtItsTime) {
  std::vector<std::string> live, page;
  for (int k = 0; k < 3; k++) {
    ASSERT_NO_FATAL_FAILURE(lines({"solution_time: current_step " + std::to_string(k),
                                   "solution_time: update_to_current"}));
    live.push_back(picture("live" + std::to_string(k)));
  }
  ASSERT_NO_FATAL_FAILURE(lines({"anim_flipbook: run_type step"}));
  for (int k = 0; k < 3; k++) {
    ASSERT_EQ(send("anim_flipbook: page " + std::to_string(k)), "ok") << c_->client->err();
    page.push_back(picture("page" + std::to_string(k)));
  }
  for (int k = 0; k < 3; k++) {
    SCOPED_TRACE(k);
    EXPECT_EQ(qtest::differing_pixels(page[k], live[k], 5), 0);
    EXPECT_GT(qtest::differing_pixels(page[k], page[(k + 1) % 3], 5), 50);
  }
  // Made again over the pages the file made, with the plotter shown and
  // hidden (a hidden plotter records nothing), and deleted: the client
  // answers each line.
  ASSERT_NO_FATAL_FAILURE(lines({"anim_flipbook: run_type off", "anim_flipbook: regen_all_pages ON",
                                 "anim_flipbook: load", "plot: select_begin", " 0",
                                 "plot: select_end", "plot: visible OFF", "anim_flipbook: load",
                                 "anim_flipbook: load", "anim_flipbook: delete_all_pages"}));
}

// Mode shapes: one half period of the model's vibration, each page the
// parts displaced by cos(phase) times their factor.  Parts without a
// displacement variable stand still and show on every page as they are; on
// a model with none every page is the model as drawn live, on screen and in
// a saved AVI movie alike.
class FlipbookModeShapes : public qtest::ModelClientTest {
 protected:
  void lines(const std::vector<std::string> &ls) {
    for (const std::string &l : ls) ASSERT_EQ(send(l), "ok") << l << c_->client->err();
  }
  void displace(const char *factor) {
    lines({"part: select_all", "part: modify_begin", "part: displace_by velocity",
           std::string("part: displace_factor ") + factor, "part: modify_end"});
  }
};

// The pixels of a movie frame that differ from the screen's picture by more
// than 3 in a channel; -1 when the two are not of one size.
long frame_differs(const qtest::Pixels &frame, const qtest::Pixels &screen) {
  if (!frame.ok() || !screen.ok() || frame.w != screen.w || frame.h != screen.h) return -1;
  long n = 0;
  for (int y = 0; y < frame.h; y++)
    for (int x = 0; x < frame.w; x++) {
      const unsigned char *a = frame.at(x, y), *b = screen.at(x, y);
      n += std::abs(a[0] - b[0]) > 3 || std::abs(a[1] - b[1]) > 3 || std::abs(a[2] - b[2]) > 3;
    }
  return n;
}

TEST_F(FlipbookModeShapes, EveryPageShowsTheModelAtItsPhaseOnScreenAndInTheMovie) {
  // Three pages: phases 0, pi/2 and pi, their displacement factors f, 0
  // and -f (the page values as the client holds them).
  const char *phases[3] = {"0", "1.57079637", "3.14159274"};
  struct Case {
    const char *name;
    bool displaced;
  };
  for (const Case &k : {Case{"no displacement", false}, Case{"displaced by velocity", true}}) {
    SCOPED_TRACE(k.name);
    // The live scene at each phase: the factor cos(phase) x 0.4 set by hand.
    std::vector<std::string> live;
    if (k.displaced) {
      ASSERT_NO_FATAL_FAILURE(lines({"variables: activate velocity"}));
      for (const char *f : {"0.4", "0", "-0.4"}) {
        ASSERT_NO_FATAL_FAILURE(displace(f));
        live.push_back(files_->file(std::string("live") + f + ".ppm"));
        ASSERT_TRUE(shot(std::string("live") + f).ok());
      }
      ASSERT_NO_FATAL_FAILURE(displace("0.4"));
      EXPECT_GT(qtest::differing_pixels(live[0], live[2], 5), 200) << "the model moves";
    } else {
      std::set<unsigned long> colours;
      const std::string path = files_->file("still.ppm");
      ASSERT_TRUE(qtest::settled_graphics(*c_, path, &colours).ok());
      ASSERT_GT(colours.size(), 5u) << "the model is drawn";
      live.assign(3, path);
    }
    const std::string movie = files_->file(k.displaced ? "displaced" : "still");
    ASSERT_NO_FATAL_FAILURE(lines({"anim_flipbook: load_type mode_shapes",
                                   "anim_flipbook: number_to_create 3",
                                   "anim_flipbook: load_as graphic_objects",
                                   "anim_flipbook: regen_all_pages ON", "anim_flipbook: load",
                                   "anim_flipbook: run ON", "anim_flipbook: run_type step"}));
    for (int p = 0; p < 3; p++) {
      SCOPED_TRACE(p);
      ASSERT_EQ(send(std::string("anim_flipbook: page ") + phases[p]), "ok") << c_->client->err();
      const std::string page = files_->file(std::string("page") + (k.displaced ? "d" : "s") +
                                            std::to_string(p) + ".ppm");
      ASSERT_TRUE(qtest::settled_graphics(*c_, page).ok());
      EXPECT_EQ(qtest::differing_pixels(page, live[p], 5), 0) << "the page is not the model at its phase";
    }
    ASSERT_NO_FATAL_FAILURE(lines({"anim_flipbook: display_speed 1",
                                   "anim_flipbook: save_images avi " + movie}));
    // The movie's frames read back: each the model at its phase.
    const std::string frames = files_->file(std::string(k.displaced ? "d" : "s") + "_%d.png");
    const qtest::RunResult decoded = qtest::run_program(
        {"/usr/bin/ffmpeg", "-nostdin", "-v", "error", "-y", "-i", movie + ".avi", frames});
    ASSERT_EQ(decoded.status, 0) << decoded.err;
    for (int p = 0; p < 3; p++) {
      SCOPED_TRACE(p);
      char name[32];
      snprintf(name, sizeof name, "%s_%d.png", k.displaced ? "d" : "s", p + 1);
      const qtest::Pixels frame = qtest::read_pixels(files_->file(name)),
                          screen = qtest::read_pixels(live[p]);
      EXPECT_EQ(frame_differs(frame, screen), 0)
          << "the movie's frame is not the model at its phase: frame " << frame.w << " x "
          << frame.h << ", window " << screen.w << " x " << screen.h;
    }
    EXPECT_FALSE(qtest::read_pixels(files_->file(k.displaced ? "d_4.png" : "s_4.png")).ok());
    // Stopped, the live scene is back.
    ASSERT_NO_FATAL_FAILURE(lines({"anim_flipbook: run_type off"}));
    const std::string back = files_->file(std::string("back") + (k.displaced ? "d" : "s") + ".ppm");
    ASSERT_TRUE(qtest::settled_graphics(*c_, back).ok());
    EXPECT_EQ(qtest::differing_pixels(back, live[0], 5), 0);
    ASSERT_NO_FATAL_FAILURE(lines({"anim_flipbook: delete_all_pages"}));
  }
}

}  // namespace
