// A scenario saved by command lines in the real client with the real
// stand-in server: a description block of two lines (one of them a "file:"
// line, collected and not executed), then "file: save_scenario" into a new
// directory.  The directory holds the big-endian scenario file, the
// description, the context file with its companions and a 160 x 120 JPEG;
// the image settings are what they were before.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "harness.h"
#include "model_client.h"
#include "screenshot.h"

namespace {

class ScenarioClient : public qtest::ModelClientTest {};

int be_int(const std::string &b, size_t at) {
  return (int)((uint32_t)(unsigned char)b[at] << 24 | (uint32_t)(unsigned char)b[at + 1] << 16 |
               (uint32_t)(unsigned char)b[at + 2] << 8 | (unsigned char)b[at + 3]);
}

TEST_F(ScenarioClient, SaveScenarioWritesTheDirectoryAndLeavesTheImageSettings) {
  const std::string pic = files_->file("after");
  for (const char *l : {"part: select_all", "view_transf: rotate 30 -20 0",
                        "file: image_format sgi_rgb", "file: image_to_file ON"})
    ASSERT_EQ(send(l), "ok") << l << "\n" << c_->client->err();
  ASSERT_EQ(send("file: image_file " + pic), "ok");
  qtest::Pixels before = shot("before");
  ASSERT_TRUE(before.ok());

  const std::string dir = files_->file("run1");
  for (const std::string &l :
       {std::string("file: scenario_desc_begin"), std::string("Mixed model, turned"),
        std::string("file: image_format jpeg"), std::string("file: scenario_desc_end"),
        "file: save_scenario " + dir + "/"})
    ASSERT_EQ(send(l), "ok") << l << "\n" << c_->client->err();

  const std::string gls = qtest::read_file(dir + "/run1.gls");
  ASSERT_GT(gls.size(), 20u);
  // Header: 1, keyframe, flipbook, trace, flipbook playing; big-endian.
  EXPECT_EQ(be_int(gls, 0), 1);
  for (int k = 1; k < 5; k++) EXPECT_EQ(be_int(gls, 4 * k), 0) << "header int " << k;
  // The first section is the globals section's scenario body: version 10.0, table S.
  EXPECT_EQ(gls.substr(20, 4), std::string("\x41\x20\x00\x00", 4));
  EXPECT_EQ(be_int(gls, 24), 35);
  EXPECT_GT(be_int(gls, 28 + 4 * 30), 0) << "the parts of the model";

  EXPECT_EQ(qtest::read_file(dir + "/run1.dsc"),
            "Mixed model, turned\nfile: image_format jpeg\n");
  const std::string ctx = qtest::read_file(dir + "/run1.ctx");
  EXPECT_EQ(ctx.rfind("VERSION 7.100000\n", 0), 0u) << ctx;
  EXPECT_FALSE(qtest::read_file(dir + "/run1.ctx_view").empty());
  EXPECT_FALSE(qtest::read_file(dir + "/run1.ctx_palettes").empty());
  const qtest::RunResult id =
      qtest::run_program({"/usr/bin/identify", "-format", "%m %w %h", dir + "/run1.jpg"});
  EXPECT_EQ(id.out, "JPEG 160 120") << id.err << id.status
                                     << qtest::run_program({"/bin/ls", "-l", dir}).out;

  // The image settings are as they were: "save_image" writes an SGI image
  // under the name set before, and the graphics area keeps its size.
  ASSERT_EQ(send("file: save_image x"), "ok") << c_->client->err();
  struct stat st;
  EXPECT_EQ(stat((pic + ".rgb").c_str(), &st), 0) << "format or file name changed";
  EXPECT_NE(stat((pic + ".jpg").c_str(), &st), 0);
  qtest::Pixels after = shot("after_shot");
  ASSERT_TRUE(after.ok());
  EXPECT_EQ(after.w, before.w);
  EXPECT_EQ(after.h, before.h);
  // The scene is drawn as before: the parts' own display objects survived
  // the recorded ones made for the scenario file.
  EXPECT_EQ(qtest::differing_pixels(files_->file("before.ppm"), files_->file("after_shot.ppm"), 25),
            0);

  // A second save with an empty description keeps the description file.
  ASSERT_EQ(send("file: scenario_desc_begin"), "ok");
  ASSERT_EQ(send("file: scenario_desc_end"), "ok");
  ASSERT_EQ(send("file: save_scenario " + dir), "ok") << c_->client->err();
  EXPECT_EQ(qtest::read_file(dir + "/run1.dsc"),
            "Mixed model, turned\nfile: image_format jpeg\n");
  // With keyframes defined the keyframe animation is included unless the
  // command's flag leaves it out.
  for (const char *l : {"anim_keyframe: keyframing ON", "anim_keyframe: create_keyframe",
                        "anim_keyframe: create_keyframe"})
    ASSERT_EQ(send(l), "ok") << l << "\n" << c_->client->err();
  ASSERT_EQ(send("file: save_scenario " + files_->file("with")), "ok") << c_->client->err();
  EXPECT_EQ(be_int(qtest::read_file(files_->file("with") + "/with.gls"), 4), 1);
  EXPECT_FALSE(qtest::read_file(files_->file("with") + "/with.ctx_keyf").empty());
  ASSERT_EQ(send("file: scenario_keyframe_anim OFF"), "ok");
  ASSERT_EQ(send("file: save_scenario " + files_->file("without")), "ok") << c_->client->err();
  EXPECT_EQ(be_int(qtest::read_file(files_->file("without") + "/without.gls"), 4), 0);
  // A directory that cannot be made fails the line with the message.
  EXPECT_EQ(send("file: save_scenario /proc/no/such/run2"), "ERROR");
  EXPECT_NE(c_->client->err().find("Could not create scenario directory."), std::string::npos);
}

}  // namespace
