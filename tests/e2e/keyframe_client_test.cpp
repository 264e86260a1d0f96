// Keyframe animation in the real client with the real stand-in server and
// the mixed model: two keyframes a 90-degree turn about y apart, three
// sub-frames between them, recorded as numbered TIFF files.  The run writes
// one file a frame (T = 5), each sub-frame shows the model turned by its
// share of the recorded turn (compared with the scene drawn live at 22.5,
// 45 and 67.5 degrees), and the server hears "front animate on" before the
// frames and "front animate off" after them.  AVI and MPEG runs are movies
// that ffprobe reads with the frames and size written.  A run with transient data
// steps the server's time and puts the time before the run back, also when
// the key 'a' stops it half-way.  With a detached display the frames are
// that display's whole picture.  The run
// windows give the frames their sizes, and a "shell:" keyframe line runs its
// command with the frames from its keyframe on.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <memory>

#include <string>
#include <vector>

#include "harness.h"
#include "model_client.h"
#include "screenshot.h"

namespace {

class KeyframeClient : public qtest::ModelClientTest {
 protected:
  void lines(const std::vector<std::string> &ls) {
    for (const std::string &l : ls) ASSERT_EQ(send(l), "ok") << l << "\n" << c_->client->err();
  }
  std::string log() { return c_->servers.log_of(c_->servers.started()[0]); }
  // The server's log from offset from on, once it holds the end of a run:
  // the client sends "front animate off" without waiting for an answer.
  std::string run_log(size_t from) {
    qtest::wait_for_files({c_->servers.log_dir()},
                          [&] { return log().find("front animate off", from) != std::string::npos; },
                          20000);
    return log().substr(from);
  }
  static bool exists(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
  }
  // The live scene saved as a TIFF file named name.
  std::string live(const std::string &name) {
    const std::string prefix = files_->file(name);
    lines({"file: image_file " + prefix, "file: save_image"});
    return prefix + ".tif";
  }
};

TEST_F(KeyframeClient, SubFramesReplayTheRecordedTurnIntoNumberedFiles) {
  const std::string prefix = files_->file("f");
  ASSERT_NO_FATAL_FAILURE(lines({"file: image_format tiff", "anim_keyframe: keyframing ON",
                                 "anim_keyframe: create_keyframe", "view_transf: rotate 0 90 0",
                                 "anim_keyframe: create_keyframe",
                                 "anim_keyframe: sub_frames 1 2 3", "anim_recorders: record ON",
                                 "anim_recorders: file_prefix " + prefix}));
  const size_t before = log().size();
  ASSERT_EQ(send("anim_keyframe: run"), "ok") << c_->client->err();
  for (int k = 1; k <= 5; k++) EXPECT_TRUE(exists(prefix + "000" + std::to_string(k) + ".tif")) << k;
  EXPECT_FALSE(exists(prefix + "0006.tif"));
  const std::string run = run_log(before);
  EXPECT_TRUE(qtest::in_order(run, {"front animate on", "front animate off"})) << run;
  EXPECT_EQ(qtest::count_of(run, "front animate on"), 1) << run;

  // The model as the run drew it: turned 0, 22.5, 45, 67.5 and 90 degrees.
  // After the run the view is keyframe 2's; turning back gives the others.
  ASSERT_NO_FATAL_FAILURE(lines({"anim_keyframe: keyframing OFF"}));
  std::vector<std::string> ref(5);
  ref[4] = live("r4");
  for (int k = 3; k >= 0; k--) {
    ASSERT_NO_FATAL_FAILURE(lines({"view_transf: rotate 0 -22.5 0"}));
    ref[(size_t)k] = live("r" + std::to_string(k));
  }
  for (int k = 0; k < 5; k++) {
    SCOPED_TRACE(k);
    const std::string frame = prefix + "000" + std::to_string(k + 1) + ".tif";
    const long own = qtest::differing_pixels(frame, ref[(size_t)k], 5);
    ASSERT_GE(own, 0) << "sizes differ";
    for (int j = 0; j < 5; j++) {
      if (j != k) {
        EXPECT_LT(own, qtest::differing_pixels(frame, ref[(size_t)j], 5)) << j;
      }
    }
  }
}

// The 4-byte little-endian word at offset at of text.
unsigned le32(const std::string &text, size_t at) {
  return (unsigned char)text[at] | (unsigned char)text[at + 1] << 8 |
         (unsigned char)text[at + 2] << 16 | (unsigned)(unsigned char)text[at + 3] << 24;
}

// ffprobe's width, height and decoded frame count of the first video stream.
std::string probe(const std::string &movie) {
  const qtest::RunResult r = qtest::run_program(
      {"/usr/bin/ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
       "stream=width,height,nb_read_frames", "-of", "csv=p=0", movie});
  return r.out + r.err;
}

TEST_F(KeyframeClient, AviAndMpegRunsAreMoviesOfEveryFrame) {
  const qtest::Pixels screen = shot("screen");
  ASSERT_TRUE(screen.ok());
  const std::string prefix = files_->file("m");
  ASSERT_NO_FATAL_FAILURE(lines({"file: image_format avi", "anim_keyframe: keyframing ON",
                                 "anim_keyframe: create_keyframe", "view_transf: rotate 0 30 0",
                                 "anim_keyframe: create_keyframe",
                                 "anim_keyframe: sub_frames 1 0 2", "anim_recorders: hold 1 3",
                                 "anim_recorders: record ON",
                                 "anim_recorders: file_prefix " + prefix, "anim_keyframe: run"}));
  // Keyframe 1 three times, its two sub-frames, keyframe 2 once: 6 frames
  // for a run of T = 4.
  const std::string avi = qtest::read_file(prefix + ".avi");
  ASSERT_GT(avi.size(), 216u) << c_->client->err();
  EXPECT_EQ(qtest::count_of(avi, "00dc"), 6 + 6);  // chunk headers and index entries
  const size_t idx = avi.rfind("idx1");
  ASSERT_NE(idx, std::string::npos);
  EXPECT_EQ(le32(avi, idx + 4), 6u * 16u);
  EXPECT_EQ(le32(avi, 48), 6u);  // the header's total frames
  EXPECT_EQ(probe(prefix + ".avi"),
            std::to_string(screen.w) + "," + std::to_string(screen.h) + ",6\n");

  // The same keyframes as MPEG, without holding: three frames, the picture
  // padded to even sides.
  const std::string film = files_->file("film");
  ASSERT_NO_FATAL_FAILURE(lines({"file: image_format mpeg", "anim_recorders: hold 1 1",
                                 "anim_keyframe: sub_frames 1 0 1",
                                 "anim_recorders: file_prefix " + film, "anim_keyframe: run"}));
  EXPECT_EQ(probe(film + ".mpg"), std::to_string((screen.w + 1) / 2 * 2) + "," +
                                      std::to_string((screen.h + 1) / 2 * 2) + ",3\n");
}

TEST_F(KeyframeClient, RefusedRunsFailTheLineAndTellTheServersNothing) {
  EXPECT_EQ(send("anim_keyframe: run"), "ERROR");  // no keyframes
  ASSERT_NO_FATAL_FAILURE(lines({"anim_keyframe: keyframing ON", "anim_keyframe: create_keyframe",
                                 "anim_keyframe: run_to 4"}));
  EXPECT_EQ(send("anim_keyframe: run"), "ERROR");  // beyond the keyframes defined
  EXPECT_EQ(log().find("front animate on"), std::string::npos) << log();
  // A frame file that cannot be created stops the run before its frames.
  const std::string gone = files_->file("gone");
  ASSERT_EQ(mkdir(gone.c_str(), 0700), 0);
  ASSERT_NO_FATAL_FAILURE(lines({"anim_keyframe: run_to 1", "anim_recorders: record ON",
                                 "anim_recorders: file_prefix " + gone + "/g"}));
  ASSERT_EQ(rmdir(gone.c_str()), 0);
  EXPECT_EQ(send("anim_keyframe: run"), "ERROR");
  EXPECT_NE(c_->client->err().find("One or more of the disk files can not be created"),
            std::string::npos);
  const std::string l = run_log(0);
  EXPECT_TRUE(qtest::in_order(l, {"front animate on", "front animate off"})) << l;
  // The client is usable afterwards: a run without recording goes through.
  ASSERT_NO_FATAL_FAILURE(lines({"anim_recorders: record OFF", "anim_keyframe: run"}));
}

// The run windows and the keyframe lines, a suite of their own.
class KeyframeRunOutput : public KeyframeClient {};

// Each kind of run window gives its frames its size: the graphics area
// (normal), the screen (full), NTSC 640 x 480, PAL 780 x 575 and the
// user's rectangle.
TEST_F(KeyframeRunOutput, RunWindowsGiveTheFramesTheirSizes) {
  const qtest::Pixels screen = shot("screen");
  ASSERT_TRUE(screen.ok());
  ASSERT_NO_FATAL_FAILURE(lines({"file: image_format tiff", "anim_keyframe: keyframing ON",
                                 "anim_keyframe: create_keyframe", "anim_recorders: record ON",
                                 "anim_recorders: file_number sequential"}));
  const struct {
    const char *kind;
    std::vector<std::string> settings;
    int w, h;
  } cases[] = {
      {"normal", {"anim_screens: type normal"}, screen.w, screen.h},
      {"full", {"anim_screens: type full"}, 1280, 1024},
      {"NTSC", {"anim_screens: type NTSC"}, 640, 480},
      {"PAL", {"anim_screens: type PAL"}, 780, 575},
      {"user",
       {"anim_screens: type user_defined", "anim_screens: x_min 100", "anim_screens: x_max 499",
        "anim_screens: y_min 50", "anim_screens: y_max 349"},
       400, 300},
  };
  for (const auto &k : cases) {
    SCOPED_TRACE(k.kind);
    const std::string prefix = files_->file(k.kind);
    ASSERT_NO_FATAL_FAILURE(lines(k.settings));
    ASSERT_NO_FATAL_FAILURE(lines({"anim_recorders: file_prefix " + prefix, "anim_keyframe: run"}));
    const qtest::Pixels frame = qtest::read_pixels(prefix + "0001.tif");
    ASSERT_TRUE(frame.ok()) << c_->client->err();
    EXPECT_EQ(frame.w, k.w);
    EXPECT_EQ(frame.h, k.h);
  }
}

// A "shell:" keyframe line runs its command with each recorded frame's
// name from its keyframe to the end of the run.
TEST_F(KeyframeRunOutput, ShellLineRunsWithEveryFrameFromItsKeyframeOn) {
  const std::string script = files_->file("note.sh"), notes = files_->file("notes");
  qtest::write_file(script, "#!/bin/sh\necho \"$1\" >> " + notes + "\n");
  ASSERT_EQ(chmod(script.c_str(), 0755), 0);
  const std::string prefix = files_->file("s");
  ASSERT_NO_FATAL_FAILURE(lines(
      {"file: image_format tiff", "anim_keyframe: keyframing ON", "anim_keyframe: create_keyframe",
       "anim_keyframe: create_keyframe", "anim_keyframe: create_keyframe",
       "anim_keyframe: sub_frames 1 2 1", "anim_keyframe: sub_frames 2 3 1",
       "anim_keyframe: command 2 1 shell: " + script, "anim_recorders: record ON",
       "anim_recorders: file_number sequential", "anim_recorders: file_prefix " + prefix,
       "anim_keyframe: run"}));
  // Frames 1 and 2 belong to keyframe 1; 3 and 4 to keyframe 2; 5 is keyframe 3.
  EXPECT_EQ(qtest::read_file(notes), prefix + "0003\n" + prefix + "0004\n" + prefix + "0005\n");
}

}  // namespace

namespace {

// A run over transient data: the bending plate's four files with the times
// 0, 1, 4 and 9; two keyframes with two sub-frames between them (T = 4)
// step through the time range, one time a frame, and the time that was
// current before the run is made current again at its end.
// The bending plate's four files with the times 0, 1, 4 and 9 in files, and
// a command file that builds its parts.
void write_plate(qtest::TempDir &files) {
  const std::string from = qtest::test_data() + "/vtk/moving/moving_000";
  const char *times[] = {"0", "1", "4", "9"};
  for (int k = 0; k < 4; k++) {
    std::string text = qtest::read_file(from + std::to_string(k) + ".vtk");
    const std::string key = "TIME 1 1 float\n";
    size_t at = text.find(key) + key.size();
    text.replace(at, text.find('\n', at) - at, times[k]);
    qtest::write_file(files.file("plate_000" + std::to_string(k) + ".vtk"), text);
  }
  qtest::write_file(files.file("build.cmd"),
                    "VERSION 7.1\ndata_partbuild: begin\ndata_partbuild: select_all\n"
                    "data_partbuild: create\ndata_partbuild: end\n");
}

// Two keyframes at step 1, sub_frames between them, a run over the time range.
void two_keyframes_over_time(qtest::DrivenClient &c, int sub_frames) {
  for (const std::string &l :
       {std::string("command: delay 0"), std::string("solution_time: show_as step"),
        std::string("solution_time: current_step 1"),
        std::string("solution_time: update_to_current"),
        std::string("anim_keyframe: keyframing ON"), std::string("anim_keyframe: create_keyframe"),
        std::string("anim_keyframe: create_keyframe"),
        "anim_keyframe: sub_frames 1 0 " + std::to_string(sub_frames),
        std::string("anim_keyframe: use_transient_data ON")})
    ASSERT_EQ(c.driver.send(l, 60000), "ok") << l << c.client->err();
}

TEST(KeyframeTransient, ARunStepsTheServersTimeAndPutsItBack) {
  qtest::TempDir files("qkeyftime");
  write_plate(files);
  qtest::DrivenClient c({"-c", "-case", files.file("plate_0000.vtk"), "-p", files.file("build.cmd")});
  ASSERT_TRUE(c.xvfb.ok());
  ASSERT_EQ(c.connect_driver(), "Hello Command Driver") << c.client->err();
  ASSERT_NO_FATAL_FAILURE(two_keyframes_over_time(c, 2));
  const size_t before = c.servers.log_of(c.servers.started()[0]).size();
  ASSERT_EQ(c.driver.send("anim_keyframe: run", 60000), "ok") << c.client->err();
  auto server_log = [&] { return c.servers.log_of(c.servers.started()[0]); };
  qtest::wait_for_files({c.servers.log_dir()},
                        [&] { return server_log().find("front animate off", before) != std::string::npos; },
                        20000);
  const std::string run = server_log().substr(before);
  EXPECT_TRUE(qtest::in_order(run, {"front animate on", "active time 0 ->", "active time 1 ->",
                                    "active time 4 ->", "active time 9 ->", "active time 1 ->",
                                    "front animate off"}))
      << run;
  EXPECT_TRUE(c.driver.send_only("quit"));
  EXPECT_EQ(c.client->wait_exit(std::chrono::seconds(30)), 0) << c.client->err();
}

// The key 'a' pressed over the graphics window stops a run over transient
// data, whose frames each wait for the servers to change the time: the run
// ends long before its last sub-frame, its line fails, and the time of
// before the run is made current again.
TEST(KeyframeTransient, TheKeyAStopsARunThatStepsTheTime) {
  qtest::TempDir files("qkeyfstop");
  write_plate(files);
  qtest::DrivenClient c({"-c", "-case", files.file("plate_0000.vtk"), "-p", files.file("build.cmd")});
  ASSERT_TRUE(c.xvfb.ok());
  ASSERT_EQ(c.connect_driver(), "Hello Command Driver") << c.client->err();
  const int sub_frames = 2000;
  ASSERT_NO_FATAL_FAILURE(two_keyframes_over_time(c, sub_frames));
  auto server_log = [&] { return c.servers.log_of(c.servers.started()[0]); };
  const size_t before = server_log().size();
  ASSERT_TRUE(c.driver.send_only("anim_keyframe: run"));
  // Pressed once the run is stepping the time.
  ASSERT_TRUE(qtest::wait_for_files(
      {c.servers.log_dir()},
      [&] { return qtest::count_of(server_log().substr(before), "active time") >= 3; }, 20000));
  ASSERT_TRUE(qtest::key_over_graphics(c.xvfb.display(), "a"));
  EXPECT_EQ(qtest::strip_nul(c.driver.recv(120000)), "ERROR") << c.client->err();
  const std::string run = server_log().substr(before);
  EXPECT_LT(qtest::count_of(run, "active time"), sub_frames / 2) << "the run stopped early";
  const size_t last = run.rfind("active time");
  ASSERT_NE(last, std::string::npos);
  EXPECT_EQ(run.compare(last, 16, "active time 1 ->"), 0) << run.substr(last);
  EXPECT_TRUE(c.driver.send_only("quit"));
  EXPECT_EQ(c.client->wait_exit(std::chrono::seconds(30)), 0) << c.client->err();
}

// A client of the plate with a detached graphics display of 500 x 768 on a
// 1024 x 768 screen (-smallscreen), its driver connected.
std::unique_ptr<qtest::DrivenClient> detached_plate_client(qtest::TempDir &files) {
  write_plate(files);
  auto c = std::make_unique<qtest::DrivenClient>(
      std::vector<std::string>{"-smallscreen", "-mgd", "$DISPLAY", "-mgdpos", "500x768+524+0", "-c",
                               "-case", files.file("plate_0000.vtk"), "-p", files.file("build.cmd")},
      qtest::source_home(), 1024, 768);
  EXPECT_TRUE(c->xvfb.ok());
  EXPECT_EQ(c->connect_driver(), "Hello Command Driver") << c->client->err();
  return c;
}

// With a detached graphics display (1024 x 768, -smallscreen) the run draws
// there, and each recorded frame is that display's whole picture: 500 x 768
// pixels, the first one the scene the display shows.
TEST(KeyframeDetached, FramesAreTheDetachedDisplaysPicture) {
  qtest::TempDir files("qkeyfdet");
  const std::unique_ptr<qtest::DrivenClient> client = detached_plate_client(files);
  if (HasFailure()) return;
  qtest::DrivenClient &c = *client;
  const std::string prefix = files.file("f"), live = files.file("live");
  for (const std::string &l :
       {std::string("command: delay 0"), std::string("file: image_format tiff"),
        std::string("anim_keyframe: keyframing ON"), std::string("anim_keyframe: create_keyframe"),
        std::string("anim_keyframe: create_keyframe"), std::string("anim_keyframe: sub_frames 1 0 1"),
        std::string("anim_recorders: record ON"), "anim_recorders: file_prefix " + prefix,
        std::string("anim_keyframe: run"), "file: image_file " + live,
        std::string("file: save_image")})
    ASSERT_EQ(c.driver.send(l, 60000), "ok") << l << c.client->err();
  for (int k = 1; k <= 3; k++) {
    const qtest::Pixels frame = qtest::read_pixels(prefix + "000" + std::to_string(k) + ".tif");
    ASSERT_TRUE(frame.ok()) << k << c.client->err();
    EXPECT_EQ(std::to_string(frame.w) + "x" + std::to_string(frame.h), "500x768") << k;
  }
  EXPECT_EQ(qtest::differing_pixels(prefix + "0001.tif", live + ".tif", 5), 0);
  EXPECT_TRUE(c.driver.send_only("quit"));
  EXPECT_EQ(c.client->wait_exit(std::chrono::seconds(30)), 0) << c.client->err();
}

// With a detached graphics display a flipbook of pixel pages saved at a
// user-defined size of 100 x 100 writes each page at that size holding the
// plate, the page zoomed to the detached display's save window: not the
// empty (black) corner of a page zoomed for the main window.
TEST(FlipbookDetached, PixelPagesSavedAtAUserDefinedSizeHoldThePlate) {
  qtest::TempDir files("qflipdet");
  const std::unique_ptr<qtest::DrivenClient> client = detached_plate_client(files);
  if (HasFailure()) return;
  qtest::DrivenClient &c = *client;
  const std::string prefix = files.file("page");
  for (const std::string &l :
       {std::string("command: delay 0"), std::string("view_transf: rotate 60 30 0"),
        std::string("file: image_format tiff"), std::string("anim_flipbook: load_as graphic_images"),
        std::string("anim_flipbook: regen_all_pages ON"),
        std::string("anim_flipbook: specify_time_as step"),
        std::string("anim_flipbook: begin_time_step 0"), std::string("anim_flipbook: end_time_step 2"),
        std::string("anim_flipbook: step_by 1"), std::string("anim_flipbook: load"),
        std::string("anim_flipbook: save_win_type user_defined"),
        std::string("anim_flipbook: save_win_size 100 100"), "anim_flipbook: save_images " + prefix})
    ASSERT_EQ(c.driver.send(l, 60000), "ok") << l << c.client->err();
  for (int k = 1; k <= 3; k++) {
    SCOPED_TRACE(k);
    const qtest::Pixels page = qtest::read_pixels(prefix + "_000" + std::to_string(k) + ".tif");
    ASSERT_TRUE(page.ok()) << c.client->err();
    EXPECT_EQ(std::to_string(page.w) + "x" + std::to_string(page.h), "100x100");
    // The plate's outline, drawn in lines, shrunk to a tenth of the display.
    long lit = 0;
    for (size_t p = 0; p < page.rgb.size(); p += 3)
      lit += page.rgb[p] > 40 || page.rgb[p + 1] > 40 || page.rgb[p + 2] > 40;
    EXPECT_GT(lit, 20) << "the page is black";
  }
  EXPECT_TRUE(c.driver.send_only("quit"));
  EXPECT_EQ(c.client->wait_exit(std::chrono::seconds(30)), 0) << c.client->err();
}

}  // namespace
