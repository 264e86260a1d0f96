// A context file of a session of the real client with the real stand-in
// server, restored in a fresh client on the same data: the mixed model,
// coloured by a calculator variable, shaded and turned, its block hidden
// behind a clip of it, and a second viewport, is saved with
// "file: save_context"; a new
// client (its own X server, HOME and server) that read the same data plays
// it back with "file: restore_context" and shows the same parts and the
// same picture.  The session's two keyframes go into the companion keyframe
// file and come back in the fresh client.  A context restored in the session
// that saved it, after its parts were deleted, shows the same picture too;
// one that cannot be played fails its line.  A whole context restored while
// keyframing is on, which refuses a view's restore, answers its driver.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "case_servers.h"
#include "client_proc.h"
#include "driver_client.h"
#include "harness.h"
#include "model_client.h"
#include "screenshot.h"

namespace {

class ContextClient : public qtest::ModelClientTest {};

// The lines of text that begin with "# " and end a section title, in order.
std::vector<std::string> section_titles(const std::string &text) {
  std::vector<std::string> titles;
  size_t at = 0;
  while ((at = text.find("\n#\n# ", at)) != std::string::npos) {
    size_t from = at + 3, end = text.find('\n', from);
    if (text.compare(end, 3, "\n#\n") == 0) titles.push_back(text.substr(from, end - from));
    at = end;
  }
  return titles;
}

TEST_F(ContextClient, SavedSceneComesBackInAFreshClientOnTheSameData) {
  for (const char *line :
       {"variables: activate temperature", "part: select_all",
        "variables: evaluate t2 = temperature*2 + 1", "part: select_begin", " 1",
        "part: select_end", "clip: begin", "clip: tool plane", "clip: plane 1 0 0 1",
        "clip: plane 2 2 0 1", "clip: plane 3 2 2 1", "clip: plane_extents infinite",
        "clip: domain intersect", "clip: create", "part: select_all", "part: modify_begin",
        "part: colorby_palette t2", "part: modify_end", "part: select_begin", " 1",
        "part: select_end", "part: modify_begin", "part: visible OFF", "part: modify_end",
        "view: hidden_surface ON",
        "view_transf: rotate 35 -25 0", "viewport: new", "viewport: select_begin", " 1",
        "viewport: select_end", "viewport: origin_x 0.6", "viewport: origin_y 0.6",
        "viewport: width 0.38", "viewport: height 0.38", "anim_keyframe: keyframing ON",
        "anim_keyframe: create_keyframe", "anim_keyframe: create_keyframe",
        "anim_keyframe: sub_frames 1 0 7",
        // A turn and its undoing in the selected viewport alone.
        "view_transf: rotate 0 10 0", "view_transf: rotate 0 -10 0"})
    ASSERT_EQ(send(line), "ok") << line << "\n" << c_->client->err();
  qtest::Pixels before = shot("before");
  ASSERT_TRUE(before.ok());

  const std::string ctx = files_->file("scene.ctx");
  ASSERT_EQ(send("file: save_context " + ctx), "ok") << c_->client->err();
  const std::string text = qtest::read_file(ctx);
  ASSERT_EQ(text.rfind("VERSION 7.100000\ncommand: delay_refresh ON\n"
                       "# Quivane context file version 1.0\n#\n",
                       0),
            0u)
      << text;
  // Seventeen sections in order, the last restoring the keyframes.
  const std::vector<std::string> want = {
      "# Restore Transformation View State",
      "# Solution Time Information",
      "# Extended CFD Variables",
      "# Activate Variables",
      "# Tool Locations.",
      "# Global View and Tool Settings.",
      "# Attributes To Restore Viewports.",
      "# Attributes To Restore Case Viewport Visibility.",
      "# Attributes To Restore Created Parts and Created Variables.",
      "# Visual Part Attribute Settings.",
      "# Attributes To Restore Animated Trace Settings.",
      "# Attributes To Restore Queries and Plotters.",
      "# Attributes To Restore Probe Queries.",
      "# Attributes To Restore Annotation.",
      "# Restore Transformation View State",
      "# Part grouping commands.",
      "# Restore Keyframe Animation"};
  EXPECT_EQ(section_titles(text), want) << text;
  EXPECT_NE(text.find("\nvariables: activate temperature\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nvariables: evaluate t2 = temperature*2 + 1\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("\nclip: create\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nviewport: new_or_mod 1\n"), std::string::npos) << text;
  EXPECT_FALSE(qtest::read_file(ctx + "_view").empty());
  EXPECT_FALSE(qtest::read_file(ctx + "_palettes").empty());
  const std::string keyf = qtest::read_file(ctx + "_keyf");
  EXPECT_FALSE(keyf.empty());
  EXPECT_NE(text.find("\nanim_keyframe: restore " + ctx + "_keyf\n"), std::string::npos) << text;
  const std::string log = c_->servers.log_of(c_->servers.started()[0]);
  EXPECT_NE(log.find("send computed order -> "), std::string::npos) << log;

  // A fresh client that read the same data and built the same model parts.
  const std::string D = qtest::test_data();
  qtest::DrivenClient fresh(
      {"-c", "-case", D + model_file(), "-p", files_->file("build.cmd")});
  ASSERT_TRUE(fresh.xvfb.ok());
  ASSERT_EQ(fresh.connect_driver(), "Hello Command Driver") << fresh.client->err();
  ASSERT_EQ(fresh.driver.send("command: delay 0", 30000), "ok");
  ASSERT_EQ(fresh.driver.send("file: restore_context " + ctx, 60000), "ok")
      << fresh.client->err();
  // Every line of the file replayed without an error box.
  EXPECT_EQ(fresh.client->err().find("ERROR"), std::string::npos) << fresh.client->err();
  const std::string again = fresh.servers.log_of(fresh.servers.started().back());
  EXPECT_NE(again.find("clip code 0 domain"), std::string::npos) << again;
  EXPECT_NE(again.find("t2 = temperature*2 + 1"), std::string::npos) << again;
  // The session record of the fresh client holds the restore line, none of
  // the lines it played.
  const std::string err = fresh.client->err(), key = "Backup file for this run of Quivane is ";
  size_t at = err.find(key);
  ASSERT_NE(at, std::string::npos) << err;
  at += key.size();
  const std::string record = qtest::read_file(err.substr(at, err.find(".\n", at) - at));
  EXPECT_NE(record.find("file: restore_context " + ctx + "\n"), std::string::npos) << record;
  for (const char *played : {"clip: create", "viewport: new_or_mod", "variables: evaluate"})
    EXPECT_EQ(record.find(played), std::string::npos) << played << "\n" << record;

  qtest::Pixels after = qtest::settled_graphics(fresh, files_->file("after.ppm"));
  ASSERT_TRUE(after.ok());
  ASSERT_EQ(after.w, before.w);
  ASSERT_EQ(after.h, before.h);
  long differing =
      qtest::differing_pixels(files_->file("before.ppm"), files_->file("after.ppm"), 25);
  EXPECT_GE(differing, 0);
  // The session's last frame was the selected viewport redrawn alone, the
  // fresh client's a full redraw: the selected viewport's outline may differ
  // in its smoothed edge pixels, about one pixel in a thousand.
  EXPECT_LE(differing, (long)before.w * before.h / 500) << "the pictures differ";

  // (After the picture: a refused line brings up the Command dialog.)
  // The keyframes came back whole: saved again they are the same file, and
  // keyframe 2 exists while a third does not.
  const std::string again_keyf = files_->file("again.keyf");
  ASSERT_EQ(fresh.driver.send("anim_keyframe: save " + again_keyf, 30000), "ok");
  EXPECT_TRUE(qtest::read_file(again_keyf) == keyf) << "the keyframe files differ";
  EXPECT_EQ(fresh.driver.send("anim_recorders: hold 2 3", 30000), "ok");
  EXPECT_EQ(fresh.driver.send("anim_recorders: hold 3 1", 30000), "ERROR");

  EXPECT_TRUE(fresh.driver.send_only("quit"));
  EXPECT_EQ(fresh.client->wait_exit(std::chrono::seconds(30)), 0) << fresh.client->err();
}

// Restored in the session that saved it, after its parts were deleted: the
// model parts are built again while their colouring variable is still
// active, and come back coloured as saved, as in a fresh client.
TEST_F(ContextClient, SceneComesBackInTheSameSessionAfterItsPartsWereDeleted) {
  for (const char *line : {"variables: activate temperature", "part: select_all",
                           "part: modify_begin", "part: colorby_palette temperature",
                           "part: modify_end"})
    ASSERT_EQ(send(line), "ok") << line << "\n" << c_->client->err();
  qtest::Pixels before = shot("before");
  ASSERT_TRUE(before.ok());
  const std::string ctx = files_->file("scene.ctx");
  ASSERT_EQ(send("file: save_context " + ctx), "ok") << c_->client->err();
  for (const char *line : {"part: select_all", "part: delete"})
    ASSERT_EQ(send(line), "ok") << line << "\n" << c_->client->err();
  ASSERT_EQ(send("file: restore_context " + ctx), "ok") << c_->client->err();
  qtest::Pixels after = shot("after");
  ASSERT_TRUE(after.ok());
  const long differing =
      qtest::differing_pixels(files_->file("before.ppm"), files_->file("after.ppm"), 25);
  EXPECT_GE(differing, 0);
  EXPECT_LE(differing, (long)before.w * before.h / 1000) << "the pictures differ";
}

// Tools switched off stay off through a context, and the probe's entries
// come back where they were taken: the line tool placed in its editor mode
// and a query along it made, then the tool switched off (the cursor
// alike), and two probes at the cursor with big markers and labels. In a
// fresh client on the same data the context shows the same picture (no
// tool drawn, every marker and label), and a context saved there says the
// tools are off.
TEST_F(ContextClient, ToolsOffAndProbeEntriesComeBackInAFreshClient) {
  for (const char *line :
       {"variables: activate temperature", "part: select_all", "view_transf: function cursor",
        "tools: cursor OFF", "view_transf: function line", "view_transf: line 1 0 0.5 0.5",
        "view_transf: line 2 2 0.5 0.5", "tools: line ON", "query_ent_var: begin",
        "query_ent_var: description Along x", "query_ent_var: type distance",
        "query_ent_var: constrain line_tool", "query_ent_var: line_loc 1 0 0.5 0.5",
        "query_ent_var: line_loc 2 2 0.5 0.5", "query_ent_var: #_of_sample_pts 11",
        "query_ent_var: variable temperature", "query_ent_var: end", "query_ent_var: query",
        "tools: line OFF", "query_interact: variable temperature",
        "query_interact: marker_visible ON", "query_interact: marker_size 0.15",
        "query_interact: label_visible ON", "query_interact: query cursor",
        "view_transf: cursor 0.25 0.5 1", "query_interact: pick", "view_transf: cursor 1.5 0.5 1",
        "query_interact: pick", "query_interact: query surface", "view_transf: cursor 0 0 0",
        "view_transf: rotate 20 30 0"})
    ASSERT_EQ(send(line), "ok") << line << "\n" << c_->client->err();
  qtest::Pixels before = shot("before");
  ASSERT_TRUE(before.ok());
  const std::string ctx = files_->file("tools.ctx");
  ASSERT_EQ(send("file: save_context " + ctx), "ok") << c_->client->err();
  const std::string saved = qtest::read_file(ctx);
  ASSERT_NE(saved.find("\ntools: line OFF\n"), std::string::npos) << saved;

  const std::string D = qtest::test_data();
  qtest::DrivenClient fresh({"-c", "-case", D + model_file(), "-p", files_->file("build.cmd")});
  ASSERT_TRUE(fresh.xvfb.ok());
  ASSERT_EQ(fresh.connect_driver(), "Hello Command Driver") << fresh.client->err();
  ASSERT_EQ(fresh.driver.send("command: delay 0", 30000), "ok");
  ASSERT_EQ(fresh.driver.send("file: restore_context " + ctx, 60000), "ok") << fresh.client->err();
  qtest::Pixels after = qtest::settled_graphics(fresh, files_->file("after.ppm"));
  ASSERT_TRUE(after.ok());
  const long differing =
      qtest::differing_pixels(files_->file("before.ppm"), files_->file("after.ppm"), 25);
  EXPECT_GE(differing, 0);
  EXPECT_LE(differing, (long)before.w * before.h / 2000)
      << "a tool drawn, or a probe's marker or label missing, after the restore";
  const std::string again = files_->file("again.ctx");
  ASSERT_EQ(fresh.driver.send("file: save_context " + again, 60000), "ok") << fresh.client->err();
  const std::string resaved = qtest::read_file(again);
  EXPECT_NE(resaved.find("\ntools: cursor OFF\ntools: line OFF\n"), std::string::npos) << resaved;
  EXPECT_TRUE(fresh.driver.send_only("quit"));
  fresh.client->wait_exit(std::chrono::seconds(30));
}

// A context file that cannot be played fails its line over the driver link,
// with the player's or the check's message; the link and the player go on,
// and a whole context file then plays.
TEST_F(ContextClient, AFileThatCannotBePlayedFailsTheLine) {
  const std::string whole = files_->file("whole.ctx");
  ASSERT_EQ(send("file: save_context " + whole), "ok") << c_->client->err();
  const std::string text = qtest::read_file(whole);
  ASSERT_FALSE(text.empty());
  // A whole context with a NUL byte in its middle: not a context file.
  const std::string damaged = files_->file("damaged.ctx");
  std::string bytes = text;
  bytes[bytes.size() / 2] = '\0';
  qtest::write_file(damaged, bytes);
  struct Case {
    std::string file;
    const char *message;
  } cases[] = {
      {files_->file("missing.ctx"), "Could not open the command file to play."},
      {damaged, "holds a line that is not text or too long."},
  };
  for (const Case &c : cases) {
    const size_t before = c_->client->err().size();
    EXPECT_EQ(send("file: restore_context " + c.file), "ERROR") << c.file;
    std::string said = c_->client->err().substr(before);
    for (char &ch : said)
      if (ch == '\n') ch = ' ';  // the error text breaks long lines at a blank
    EXPECT_NE(said.find(c.message), std::string::npos) << c.file << "\n" << said;
  }
  EXPECT_EQ(send("file: restore_context " + whole), "ok") << c_->client->err();
}

// A context saved while keyframing is on holds the restore of its view,
// which keyframing refuses: restored by a driven line in the same session,
// the file stops at that line and the driver is answered ERROR naming the
// file and its line, with or without keyframes made; nothing after the
// line ran.  With keyframing off again the same file restores.
TEST_F(ContextClient, AContextSavedWhileKeyframingIsOnAnswersItsDriver) {
  struct Row {
    const char *name;
    std::vector<std::string> lines;  // after "anim_keyframe: keyframing ON"
  } rows[] = {
      {"bare", {}},
      {"keyframes", {"anim_keyframe: create_keyframe", "view_transf: rotate 0 30 0",
                     "anim_keyframe: create_keyframe"}},
  };
  for (const Row &row : rows) {
    ASSERT_EQ(send("anim_keyframe: keyframing ON"), "ok") << row.name;
    for (const std::string &line : row.lines)
      ASSERT_EQ(send(line), "ok") << row.name << ": " << line;
    const std::string ctx = files_->file(std::string(row.name) + ".ctx");
    ASSERT_EQ(send("file: save_context " + ctx), "ok") << row.name << "\n" << c_->client->err();
    const std::string text = qtest::read_file(ctx);
    // The file's first view restore: the line the restore stops at.
    const std::string view_line = "view_transf: restore_view " + ctx + "_view";
    size_t at = text.find("\n" + view_line + "\n");
    ASSERT_NE(at, std::string::npos) << text;
    const long line_number = 2 + std::count(text.begin(), text.begin() + (long)at, '\n');
    // A marker line after it shows whether the rest ran.
    const std::string marker = files_->file(std::string(row.name) + ".ran");
    qtest::write_file(ctx, text + "shell: touch " + marker + "\n");

    const size_t before = c_->client->err().size();
    EXPECT_EQ(send("file: restore_context " + ctx), "ERROR")
        << row.name << "\n" << c_->client->err();
    std::string said = c_->client->err().substr(before);
    for (char &ch : said)
      if (ch == '\n') ch = ' ';
    EXPECT_NE(said.find("Command file " + ctx + " stopped at its line " +
                        std::to_string(line_number) + ", which was refused"),
              std::string::npos)
        << row.name << "\n" << said;
    EXPECT_NE(said.find("Restoring a view state when keyframe animation is being"),
              std::string::npos)
        << row.name << "\n" << said;
    EXPECT_NE(access(marker.c_str(), F_OK), 0) << row.name << ": a line after the refused one ran";

    // The client serves on; keyframing off, the file restores whole.
    ASSERT_EQ(send("anim_keyframe: keyframing OFF"), "ok") << row.name;
    EXPECT_EQ(send("file: restore_context " + ctx), "ok") << row.name << "\n" << c_->client->err();
    EXPECT_EQ(access(marker.c_str(), F_OK), 0) << row.name << ": the whole file ran";
    ASSERT_EQ(send("anim_keyframe: keyframing OFF"), "ok") << row.name;
  }
}

}  // namespace
