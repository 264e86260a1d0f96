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

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "case_servers.h"
#include "client_proc.h"
#include "driver_client.h"
#include "harness.h"
#include "toplevel_windows.h"
#include "wavefront_parts.h"
#include "model/part_table.h"
#include "model_client.h"
#include "screenshot.h"
#include "xtest_pointer.h"

namespace {

class ContextClient : public qtest::ModelClientTest {
 protected:
  // Every kind of part made by lines, saved three ways and brought back
  // in fresh clients of the same set-up (below).
  // first: lines sent before the parts are made; activate: the variables
  // the parts use are activated first (else only their lines name them).
  void every_kind_comes_back(const std::vector<std::string> &first = {}, bool activate = true);
  // The picture shown comes back from a context saved of it, restored in
  // the same session once every part was deleted; why: said when it does not.
  void comes_back_after_every_part_deleted(const std::string &why) {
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
    EXPECT_LE(differing, (long)before.w * before.h / 1000) << why << "\n" << qtest::read_file(ctx);
  }
  // A fresh client of the same set-up (same data, the same build lines),
  // its driver linked and playing without delay; null when it did not start.
  std::unique_ptr<qtest::DrivenClient> fresh_client() {
    const std::string D = qtest::test_data();
    auto fresh = std::make_unique<qtest::DrivenClient>(
        std::vector<std::string>{"-c", "-case", D + model_file(), "-p", files_->file("build.cmd")});
    if (!fresh->xvfb.ok()) return nullptr;
    EXPECT_EQ(fresh->connect_driver(), "Hello Command Driver") << fresh->client->err();
    if (fresh->driver.send("command: delay 0", 30000) != "ok") return nullptr;
    return fresh;
  }
};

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
  comes_back_after_every_part_deleted("the pictures differ");
}

// An extract takes its parents' elements as they are shown: one made of the
// hex block shown by its feature angle (the edges of its outline), the
// block then shown whole again, comes back from a context in a fresh client
// made of those edges, not of the faces the block shows when first built:
// the extract alone, shown in full, looks as it did.
TEST_F(ContextClient, AnExtractComesBackMadeOfTheElementsItWasMadeOf) {
  const std::vector<std::string> block = {"part: select_begin", " 1", "part: select_end",
                                          "part: modify_begin"};
  auto lines = [&](std::initializer_list<std::vector<std::string>> groups) {
    std::vector<std::string> out;
    for (const auto &g : groups) out.insert(out.end(), g.begin(), g.end());
    return out;
  };
  // The extract alone shown, in full.
  const std::vector<std::string> extract_alone = {
      "part: select_begin", " 1", " 2", " 3", "part: select_end", "part: modify_begin",
      "part: visible OFF", "part: modify_end", "part: select_begin", " 4", "part: select_end",
      "part: modify_begin", "part: visible ON", "part: elt_representation full",
      "part: modify_end"};
  const std::vector<std::string> made = lines(
      {{"view_transf: rotate 25 35 0"}, block, {"part: elt_representation feature_angle",
       "part: modify_end", "part: extract"}, block, {"part: elt_representation full",
       "part: modify_end"}, extract_alone});
  ASSERT_EQ(c_->send_all(made), "ok") << c_->client->err();
  const qtest::Pixels before = shot("before");
  ASSERT_TRUE(before.ok());
  const std::string ctx = files_->file("extract.ctx");
  ASSERT_EQ(send("file: save_context " + ctx), "ok") << c_->client->err();
  std::unique_ptr<qtest::DrivenClient> fresh = fresh_client();
  ASSERT_NE(fresh, nullptr);
  ASSERT_EQ(fresh->driver.send("file: restore_context " + ctx, 60000), "ok")
      << fresh->client->err();
  ASSERT_EQ(fresh->send_all(extract_alone), "ok") << fresh->client->err();
  const qtest::Pixels after = qtest::settled_graphics(*fresh, files_->file("after.ppm"));
  ASSERT_TRUE(after.ok());
  const long differing =
      qtest::differing_pixels(files_->file("before.ppm"), files_->file("after.ppm"), 25);
  EXPECT_GE(differing, 0);
  EXPECT_LE(differing, (long)before.w * before.h / 1000)
      << "the extract came back of other elements\n" << qtest::read_file(ctx);
  EXPECT_TRUE(fresh->driver.send_only("quit"));
  fresh->client->wait_exit(std::chrono::seconds(30));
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

// The tools kept where they stand in a frame of their own: the selected
// frame's origin is (3, 2, 3), and a context restored in a fresh client
// (whose view file selects that frame again) puts the cursor, the line and
// the cylinder back at the same global places, however often it is saved
// and restored.
TEST_F(ContextClient, ToolsInASelectedFrameComeBackWhereTheyStood) {
  for (const char *line :
       {"frame: select_default", "frame: create", "frame: select_begin", " 1", "frame: select_end",
        "frame: origin 3 2 3", "frame: select_default", "view_transf: cursor 1 0.5 0.5",
        "view_transf: line 1 0 0.5 0.5", "view_transf: line 2 2 0.5 0.5",
        "view_transf: cylinder_origin 0.5 0.5 0.5", "frame: select_begin", " 1",
        "frame: select_end"})
    ASSERT_EQ(send(line), "ok") << line << "\n" << c_->client->err();
  // The tools' global places, as a context with no frame selected writes them.
  auto global_tools = [](qtest::DrivenClient &c, const std::string &file) {
    EXPECT_EQ(c.driver.send("frame: select_default", 30000), "ok");
    EXPECT_EQ(c.driver.send("file: save_context " + file, 60000), "ok") << c.client->err();
    EXPECT_EQ(c.driver.send("frame: select_begin", 30000), "ok");
    EXPECT_EQ(c.driver.send(" 1", 30000), "ok");
    EXPECT_EQ(c.driver.send("frame: select_end", 30000), "ok");
    const std::string text = qtest::read_file(file);
    std::string tools;
    for (const char *key : {"\nview_transf: cursor ", "\nview_transf: line 1 ",
                            "\nview_transf: line 2 ", "\nview_transf: cylinder_origin "}) {
      const size_t at = text.find(key);
      tools += at == std::string::npos ? std::string("(none)\n")
                                       : text.substr(at + 1, text.find('\n', at + 1) - at);
    }
    return tools;
  };
  const std::string where = global_tools(*c_, files_->file("where.ctx"));
  ASSERT_NE(where.find("view_transf: cursor 1.000000 0.500000 0.500000"), std::string::npos)
      << where;
  const std::string ctx = files_->file("frame_tools.ctx");
  ASSERT_EQ(send("file: save_context " + ctx), "ok") << c_->client->err();

  std::unique_ptr<qtest::DrivenClient> fresh = fresh_client();
  ASSERT_NE(fresh, nullptr);
  for (int round = 1; round <= 2; round++) {
    SCOPED_TRACE(round);
    ASSERT_EQ(fresh->driver.send("file: restore_context " + ctx, 60000), "ok")
        << fresh->client->err();
    EXPECT_EQ(global_tools(*fresh, files_->file("back.ctx")), where);
    ASSERT_EQ(fresh->driver.send("file: save_context " + ctx, 60000), "ok");
  }
  EXPECT_TRUE(fresh->driver.send_only("quit"));
  fresh->client->wait_exit(std::chrono::seconds(30));
}

// The session record of a client that read its case at the start (-case)
// replays in a fresh client that read nothing: it holds the reads the
// start made, and the driven blocks whole (a subset's description lines
// among them), so the replay makes the same parts.
TEST_F(ContextClient, TheRecordOfACaseReadAtTheStartReplaysInAFreshClient) {
  for (const char *line :
       {"part: select_begin", " 1", "part: select_end", "subset: begin",
        "part: description Hex subset", "subset: begin_subsetdesc", "part_num 1", "nodes",
        "elements", "1-2", "subset: end_subsetdesc", "subset: create", "part: select_begin", " 1",
        "part: select_end", "clip: begin", "part: description Plane x", "clip: tool plane",
        "clip: plane 1 1.3 0.01 0.01", "clip: plane 2 1.3 1.99 0.01", "clip: plane 3 1.3 1.99 1.99",
        "clip: domain intersect", "clip: create"})
    ASSERT_EQ(send(line), "ok") << line << "\n" << c_->client->err();
  const std::string before_obj = files_->file("before");
  ASSERT_EQ(send("test: wave " + before_obj), "ok") << c_->client->err();
  const auto before = qtest::wavefront_counts_by_name(qtest::read_file(before_obj + ".obj"));
  for (const char *made : {"Hex subset", "Plane x"}) {
    ASSERT_TRUE(before.count(made)) << made;
    ASSERT_GT(before.at(made).second, 0) << made;
  }
  const std::string err = c_->client->err(), key = "Backup file for this run of Quivane is ";
  size_t at = err.find(key);
  ASSERT_NE(at, std::string::npos) << err;
  at += key.size();
  const std::string record = files_->file("session.rec");
  qtest::write_file(record, qtest::read_file(err.substr(at, err.find(".\n", at) - at)));

  qtest::DrivenClient fresh({"-c"});
  ASSERT_TRUE(fresh.xvfb.ok());
  ASSERT_EQ(fresh.connect_driver(), "Hello Command Driver") << fresh.client->err();
  ASSERT_EQ(fresh.driver.send("command: delay 0", 30000), "ok");
  ASSERT_EQ(fresh.driver.send("play: " + record, 120000), "ok")
      << qtest::read_file(record) << "\n" << fresh.client->err();
  const std::string after_obj = files_->file("after");
  ASSERT_EQ(fresh.driver.send("test: wave " + after_obj, 30000), "ok") << fresh.client->err();
  EXPECT_EQ(qtest::wavefront_counts_by_name(qtest::read_file(after_obj + ".obj")), before)
      << qtest::read_file(record);
  EXPECT_TRUE(fresh.driver.send_only("quit"));
  fresh.client->wait_exit(std::chrono::seconds(30));
}

// The pixels of a picture of the hue given (red, green, blue each 1 or 0:
// the channels at 1 clearly lit, those at 0 dark), and how many distinct
// shades of it they take: a lit sphere shows many, a flat disc one.
std::pair<long, size_t> hue_pixels(const qtest::Pixels &p, int r, int g, int b) {
  long count = 0;
  std::set<int> shades;
  const int want[3] = {r, g, b};
  for (int y = 0; y < p.h; y++)
    for (int x = 0; x < p.w; x++) {
      const unsigned char *c = p.at(x, y);
      bool match = true;
      for (int k = 0; k < 3; k++)
        match = match && (want[k] ? c[k] > 60 : c[k] * 4 < c[want[0] ? 0 : want[1] ? 1 : 2]);
      if (!match) continue;
      count++;
      shades.insert(c[0] << 16 | c[1] << 8 | c[2]);
    }
  return {count, shades.size()};
}

// A line query's marker comes back from a context as it was shown: a lit
// yellow sphere of its own size, and one hidden with "marker_visible OFF"
// stays hidden (its magenta nowhere, nothing drawn in its place); the
// probe's white markers come back lit too.
TEST_F(ContextClient, QueryMarkersComeBackLitAndHiddenOnesStayHidden) {
  std::vector<std::string> lines = {"variables: activate temperature", "part: select_all"};
  struct Query {
    const char *name, *y, *visible, *rgb;
  } queries[] = {{"Shown", "0.5", "ON", "1 1 0"}, {"Hidden", "1.5", "OFF", "1 0 1"}};
  for (const Query &q : queries)
    for (const std::string &l :
         {std::string("query_ent_var: begin"), std::string("query_ent_var: description ") + q.name,
          std::string("query_ent_var: type distance"),
          std::string("query_ent_var: constrain line_tool"),
          std::string("query_ent_var: line_loc 1 0 ") + q.y + " 0.5",
          std::string("query_ent_var: line_loc 2 2 ") + q.y + " 0.5",
          std::string("query_ent_var: #_of_sample_pts 11"),
          std::string("query_ent_var: variable temperature"),
          std::string("query_ent_var: marker_visible ") + q.visible,
          std::string("query_ent_var: marker_rgb ") + q.rgb,
          std::string("query_ent_var: marker_size 0.3"), std::string("query_ent_var: end"),
          std::string("query_ent_var: query")})
      lines.push_back(l);
  for (const char *l : {"tools: line OFF", "query_interact: variable temperature",
                        "query_interact: marker_visible ON", "query_interact: marker_size 0.15",
                        "query_interact: query cursor", "view_transf: cursor 1.5 0.5 1",
                        "query_interact: pick", "tools: cursor OFF"})
    lines.push_back(l);
  for (const std::string &l : lines) ASSERT_EQ(send(l), "ok") << l << "\n" << c_->client->err();
  qtest::Pixels before = shot("before");
  ASSERT_TRUE(before.ok());
  const auto yellow = hue_pixels(before, 1, 1, 0), white = hue_pixels(before, 1, 1, 1);
  ASSERT_GT(yellow.first, 300) << "the shown query's marker";
  ASSERT_GT(yellow.second, 10u) << "a lit sphere";
  ASSERT_GT(white.second, 10u) << "the probe's lit marker";
  ASSERT_EQ(hue_pixels(before, 1, 0, 1).first, 0) << "the hidden marker";
  const std::string ctx = files_->file("markers.ctx");
  ASSERT_EQ(send("file: save_context " + ctx), "ok") << c_->client->err();

  const std::string D = qtest::test_data();
  qtest::DrivenClient fresh({"-c", "-case", D + model_file(), "-p", files_->file("build.cmd")});
  ASSERT_TRUE(fresh.xvfb.ok());
  ASSERT_EQ(fresh.connect_driver(), "Hello Command Driver") << fresh.client->err();
  ASSERT_EQ(fresh.driver.send("command: delay 0", 30000), "ok");
  ASSERT_EQ(fresh.driver.send("file: restore_context " + ctx, 60000), "ok") << fresh.client->err();
  qtest::Pixels after = qtest::settled_graphics(fresh, files_->file("after.ppm"));
  ASSERT_TRUE(after.ok());
  const auto yellow_after = hue_pixels(after, 1, 1, 0), white_after = hue_pixels(after, 1, 1, 1);
  EXPECT_NEAR(yellow_after.first, yellow.first, yellow.first / 20) << "the shown query's marker";
  EXPECT_GT(yellow_after.second, 10u) << "a lit sphere";
  EXPECT_GT(white_after.second, 10u) << "the probe's lit marker";
  EXPECT_EQ(hue_pixels(after, 1, 0, 1).first, 0) << "the hidden marker";
  const long differing =
      qtest::differing_pixels(files_->file("before.ppm"), files_->file("after.ppm"), 25);
  EXPECT_GE(differing, 0);
  EXPECT_LE(differing, (long)before.w * before.h / 2000) << "a marker drawn that was hidden";
  EXPECT_TRUE(fresh.driver.send_only("quit"));
  fresh.client->wait_exit(std::chrono::seconds(30));
}

// A curve file whose points hold values that are no numbers ("nan",
// "inf", "-inf") is read and plotted on a plotter of its own: the
// plotter's axes take the range of the curve's numbers, and a context saved
// then comes back whole in a fresh client, its axis lines played as they
// were written.
TEST_F(ContextClient, ACurveWithValuesThatAreNoNumbersPlotsAndComesBackFromAContext) {
  const std::string curves = files_->file("odd.xy");
  qtest::write_file(curves, "1\nOdd values\nX\nY\n1\n5\n0 1\nnan 2\n2 inf\n3 4\n-inf 3\n");
  for (const std::string &l :
       {"curve: load " + curves, std::string("curve: select_begin"), std::string(" 0"),
        std::string("curve: select_end"), std::string("plot: new_plot"),
        std::string("plot: select_begin"), std::string(" 0"), std::string("plot: select_end"),
        std::string("curve: assign rescale")})
    ASSERT_EQ(send(l), "ok") << l << "\n" << c_->client->err();
  const std::string ctx = files_->file("odd.ctx");
  ASSERT_EQ(send("file: save_context " + ctx), "ok") << c_->client->err();
  const std::string text = qtest::read_file(ctx);
  // x over 0, 2, 3 and y over 1, 2, 4, 3: the points' numbers alone.
  for (const char *axis : {"plot: axis_x_min 0.0000e+00\n", "plot: axis_x_max 3.0000e+00\n",
                           "plot: axis_y_min 1.0000e+00\n", "plot: axis_y_max 4.0000e+00\n"})
    EXPECT_NE(text.find(axis), std::string::npos) << axis << text;

  const std::string D = qtest::test_data();
  qtest::DrivenClient fresh({"-c", "-case", D + model_file(), "-p", files_->file("build.cmd")});
  ASSERT_TRUE(fresh.xvfb.ok());
  ASSERT_EQ(fresh.connect_driver(), "Hello Command Driver") << fresh.client->err();
  ASSERT_EQ(fresh.driver.send("command: delay 0", 30000), "ok");
  EXPECT_EQ(fresh.driver.send("file: restore_context " + ctx, 60000), "ok") << fresh.client->err();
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
      {files_->file("missing.ctx"), "Could not open the context file."},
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


// Every kind of part made by command lines comes back in a fresh client as
// it was, from a context, from a full backup and from the session record
// played: the same nodes and elements in each part, as the client's
// geometry export shows them, and the same picture.  Each block
// names its part with a "part: description" line inside the block, as a
// context writes it.  The rows must cover every part type a line can make.
struct Made_part {
  const char *name;  // the part's name, as the block gives it or the client makes it
  int type;          // its part type
  std::vector<std::string> lines;
  bool empty;        // the stand-in gives this tool no elements on the model
};

std::vector<std::string> selecting(const char *numbers) {
  return {"part: select_begin", std::string(" ") + numbers, "part: select_end"};
}

// A creation block of category cat on the parents, named name.
Made_part block(const char *name, int type, const char *parents, const std::string &cat,
                std::vector<std::string> settings, bool empty = false) {
  std::vector<std::string> lines = selecting(parents);
  lines.push_back(cat + " begin");
  lines.push_back(std::string("part: description ") + name);
  for (const std::string &s : settings) lines.push_back(cat + " " + s);
  lines.push_back(cat + " create");
  return {name, type, lines, empty};
}

// One part of every kind that lines make, on the mixed model (or a series of
// it): clips of each tool, isosurfaces, an isovolume, contours, an elevated
// surface, arrows, glyphs, a developed surface, traces, a profile, a subset,
// a copy, an extract and a group.
std::vector<Made_part> every_kind_of_part() {
  return {
      block("Plane x", PART_CLIP, "1", "clip:",
            {"tool plane", "plane 1 1.3 0.01 0.01", "plane 2 1.3 1.99 0.01",
             "plane 3 1.3 1.99 1.99", "plane_extents infinite", "domain intersect"}),
      block("Line across", PART_CLIP, "1", "clip:",
            {"tool line", "line 1 0.1 0.1 0.5", "line 2 1.9 1.7 0.5", "pts_on_line 7"}),
      block("Cylinder", PART_CLIP, "1", "clip:",
            {"tool cylinder", "origin 1 1 0", "axis 0 0 1", "radius 0.6", "domain intersect"}),
      block("Sphere", PART_CLIP, "1", "clip:",
            {"tool sphere", "origin 1 1 0.5", "radius 0.7", "domain intersect"}),
      block("Cone", PART_CLIP, "1", "clip:",
            {"tool cone", "origin 1 1 -1", "axis 0 0 1", "angle 20", "domain intersect"}),
      block("Revolution", PART_CLIP, "1", "clip:",
            {"revolution_points 3", "tool revolution", "origin 1 1 0", "axis 0 0 1",
             "point 1 0 0.3", "point 2 0.5 0.8", "point 3 1 0.4", "domain intersect"},
            true),
      block("Quadric", PART_CLIP, "1", "clip:",
            {"tool general_quadric", "general_equation 1 1 0 0 0 0 -2 -2 0 -1.5",
             "domain intersect"}),
      block("Y slice", PART_CLIP, "1", "clip:", {"tool xyz", "mesh_plane Y", "value 0.7"}),
      block("Box", PART_CLIP, "1", "clip:",
            {"tool xyz_box", "box_min 0.5 0.5 0.2", "box_max 1.5 1.7 0.8", "x_min_infinite OFF",
             "y_min_infinite OFF", "z_min_infinite OFF", "x_max_infinite OFF",
             "y_max_infinite OFF", "z_max_infinite OFF", "domain intersect"}),
      block("Iso 3.5", PART_ISOSURFACE, "1", "isos:", {"variable temperature", "value 3.5"}),
      block("Band 3-6", PART_ISOSURFACE, "1", "isos:",
            {"type isovolume", "variable temperature", "min 3", "max 6", "constraint band"}),
      block("Contours", PART_CONTOUR, "3", "contour:", {"variable temperature"}),
      block("Raised", PART_ELEVATED, "3", "elevsurf:",
            {"variable temperature", "scale_factor 0.3"}),
      block("Arrows", PART_ARROW, "3", "vctarrow:", {"variable velocity", "scale_factor 0.2"},
            true),
      block("Glyphs", PART_TENSOR, "1", "tensor:", {"variable stress"}, true),
      block("Unrolled", PART_DEVELOPED, "1", "devsrf:",
            {"origin 1 1 0", "axis 0 0 1", "projection theta,z"}),
      block("Rake traces", PART_TRACE, "1", "ptrace:",
            {"variable velocity", "elt_rake 3 0.5 0.2 0.5 0.5 0.8 0.5"}),
      // A profile along the contour lines made above, chosen by name.
      {"Profile", PART_PROFILE,
       {"part: select_partname_begin", "\"Contours\"", "part: select_partname_end",
        "profile: begin", "part: description Profile", "profile: variable temperature",
        "profile: scale_factor 0.01", "profile: offset 1", "profile: in_plane 1 0 0 0",
        "profile: in_plane 2 1 0 0", "profile: in_plane 3 0 1 0", "profile: create"},
       false},
      {"Hex subset", PART_SUBSET,
       {"part: select_begin", " 1", "part: select_end", "subset: begin",
        "part: description Hex subset", "subset: begin_subsetdesc", "part_num 1", "nodes",
        "elements", "1-2", "subset: end_subsetdesc", "subset: create"},
       false},
      {"Pyramids and tets - COPY of part 2", PART_MODEL,
       {"part: select_begin", " 2", "part: select_end", "part: copy"}, false},
      {"Extract of part(s) 3", PART_EXTRACT,
       {"part: select_begin", " 3", "part: select_end", "part: extract"}, false},
      // Cut pieces, the tools then moved elsewhere by the scene: the hex
      // block split by the plane tool (both pieces made by one line), the
      // Y slice split by the cylinder, and what of the pyramids and tets
      // lies inside the sphere, kept alone.  (A piece of the shell would
      // lie on the edges of its extract, of another colour, which a restore
      // makes after the pieces: the later drawn shows.)
      {"Hex block -", PART_CUT,
       {"view_transf: plane 1 0.9 -1 -1", "view_transf: plane 2 0.9 3 -1",
        "view_transf: plane 3 0.9 3 3", "tools: quadric none", "part: select_begin", " 1",
        "part: select_end", "part: cut_split"},
       false},
      {"Hex block +", PART_CUT, {}, false},
      {"Y slice -", PART_CUT,
       {"view_transf: cylinder_origin 1 0.7 -1", "view_transf: cylinder_axis 0 0 1",
        "view_transf: cylinder_radius 0.5", "tools: quadric cylinder",
        "part: select_partname_begin", "\"Y slice\"", "part: select_partname_end",
        "part: cut_split"},
       false},
      {"Y slice +", PART_CUT, {}, false},
      {"Pyramids and tets +", PART_CUT,
       {"view_transf: sphere_origin 3.5 0.5 0.5", "view_transf: sphere_radius 0.6",
        "tools: quadric sphere", "part: select_begin", " 2", "part: select_end",
        "part: cut_remove"},
       false},
      {"Pair", -1, {"part: select_begin", " 2 3", "part: select_end", "part: group Pair"}, true},
  };
}

// The rest of a scene, around the parts: the model coloured by a palette of
// fixed levels with its legend, a text annotation, an annotation line and a
// logo, a line query with its marker on a plotter, two probes at the cursor
// with markers and labels, the line, plane and sphere tools and the cursor
// shown, a second viewport with a view stored under F5 and a turn of the
// view after it.
std::vector<std::string> scene_around_the_parts() {
  std::vector<std::string> lines = {"function: palette temperature", "function: modify_begin"};
  for (int level = 1; level <= 5; level++) {
    lines.push_back("function: edit_level " + std::to_string(level));
    lines.push_back("function: value " + std::to_string(3 * level - 1));
  }
  for (const char *line :
       {"function: modify_end", "part: select_begin", " 1", "part: select_end",
        "part: modify_begin", "part: colorby_palette temperature", "part: modify_end",
        "legend: select_palette_begin", "temperature", "legend: select_palette_end",
        "legend: visible ON", "text: new_text Saved note", "text: select_begin", "0",
        "text: select_end", "text: location_x 0.1", "text: location_y 0.85", "text: size 40",
        "text: rgb 1 1 0", "query_ent_var: begin", "query_ent_var: description Along x",
        "query_ent_var: type distance", "query_ent_var: constrain line_tool",
        "query_ent_var: line_loc 1 0 0.5 0.5", "query_ent_var: line_loc 2 2 0.5 0.5",
        "query_ent_var: #_of_sample_pts 11", "query_ent_var: variable temperature",
        "query_ent_var: marker_visible ON", "query_ent_var: marker_rgb 1 1 0",
        "query_ent_var: marker_size 0.3", "query_ent_var: end", "query_ent_var: query",
        "plot: new_plot", "view_transf: function line", "view_transf: line 1 0 1.5 0.5",
        "view_transf: line 2 2 1.5 0.5", "tools: line ON", "query_interact: variable temperature",
        "query_interact: marker_visible ON", "query_interact: marker_size 0.15",
        "query_interact: label_visible ON", "query_interact: query cursor",
        "view_transf: cursor 0.25 0.5 1", "query_interact: pick", "view_transf: cursor 1.5 0.5 1",
        "query_interact: pick", "query_interact: query none", "tools: cursor OFF",
        "view_transf: plane 1 0.3 -0.5 -0.5", "view_transf: plane 2 0.3 2.5 -0.5",
        "view_transf: plane 3 0.3 2.5 1.5", "tools: plane line",
        "view_transf: sphere_origin 1.5 1 0.5", "view_transf: sphere_radius 0.4",
        "tools: quadric sphere", "view_transf: cursor 1.8 1.8 0.9", "tools: cursor ON",
        "line: new_line", "line: select_begin", "0", "line: select_end", "line: location_x 1 0.1",
        "line: location_y 1 0.15", "line: location_x 2 0.5", "line: location_y 2 0.15",
        "line: rgb 0 0 1", "line: width 3", "line: select_default"})
    lines.push_back(line);
  for (const std::string &line :
       {"logo: new_logo " + qtest::test_data() + "/logo/green.xpm", std::string("logo: select_begin"),
        std::string("0"), std::string("logo: select_end"), std::string("logo: location_x 0.8"),
        std::string("logo: location_y 0.1"), std::string("logo: scale 10 10"),
        std::string("logo: select_default")})
    lines.push_back(line);
  for (const char *line :
       {"view_transf: rotate 20 30 0", "viewport: new", "viewport: select_begin", " 1",
        "viewport: select_end", "viewport: origin_x 0.6", "viewport: origin_y 0.6",
        "viewport: width 0.38", "viewport: height 0.38", "view_transf: rotate 0 -30 0",
        "view_transf: view_store F5", "view_transf: rotate 0 70 0",
        // Every viewport drawn again, as after a restore: the turn redrew the
        // second viewport alone over the picture kept with the annotation on
        // it, which draws the texts' smoothed edges once more.
        "viewport: select_begin", " 1", "viewport: select_end"})
    lines.push_back(line);
  return lines;
}

// The view stored under F5 in the second viewport recalled there, after
// every viewport was drawn again.
std::vector<std::string> recall_stored_view() {
  return {"viewport: select_begin", " 1", "viewport: select_end", "view_transf: view_recall F5"};
}

// Every kind of part in the program's own table of part kinds has a row
// that makes it, or is named here with why no line makes it on this model:
// a kind added to the table, or a row taken out, fails the sweep.
void expect_every_part_type(const std::vector<Made_part> &made) {
  const std::map<int, const char *> not_made = {
      {PART_DISCRETE, "measured particles come from the data"},
      {PART_FRAME, "a row of the part editor: no part has it"},
      {PART_BOUNDARY, "made from the iblank of structured data, which this model has not"},
      {PART_ISOVOLUME, "an isovolume is made as an isosurface part (the \"Band 3-6\" row)"},
      {PART_MULTIPLE, "the label of a mixed selection: no part has it"},
  };
  std::set<int> covered;
  for (const Made_part &m : made) covered.insert(m.type);
  for (int t = 0; t < PART_TYPES; t++) {
    SCOPED_TRACE(Part_dialogs[t].name);
    if (not_made.count(t)) {
      EXPECT_FALSE(covered.count(t)) << "a row makes it: take it out of the list of kinds not made";
      continue;
    }
    EXPECT_TRUE(covered.count(t)) << "no row makes a part of kind " << t;
  }
}

void ContextClient::every_kind_comes_back(const std::vector<std::string> &first, bool activate) {
  const std::vector<Made_part> made = every_kind_of_part();
  expect_every_part_type(made);
  for (const std::string &line : first) ASSERT_EQ(send(line), "ok") << line;

  if (activate) {
    for (const char *v : {"temperature", "velocity", "stress"})
      ASSERT_EQ(send(std::string("variables: activate ") + v), "ok");
  }
  for (const Made_part &m : made)
    for (const std::string &line : m.lines)
      ASSERT_EQ(send(line), "ok") << m.name << ": " << line << "\n" << c_->client->err();
  for (const std::string &line : scene_around_the_parts())
    ASSERT_EQ(send(line), "ok") << line << "\n" << c_->client->err();
  const std::string before_obj = files_->file("before");
  ASSERT_EQ(send("test: wave " + before_obj), "ok") << c_->client->err();
  const auto before = qtest::wavefront_counts_by_name(qtest::read_file(before_obj + ".obj"));
  for (const Made_part &m : made) {
    if (m.empty) continue;
    ASSERT_TRUE(before.count(m.name)) << m.name << " was not made";
    EXPECT_GT(before.at(m.name).second, 0) << m.name << " has no elements";
  }
  qtest::Pixels shown = shot("before");
  ASSERT_TRUE(shown.ok());
  const std::string ctx = files_->file("parts.ctx");
  ASSERT_EQ(send("file: save_context " + ctx), "ok") << c_->client->err();
  const std::string archive = files_->file("parts_backup");
  ASSERT_EQ(send("file: save_full_backup " + archive), "ok") << c_->client->err();
  // The session record as it stands now: every line above, the saves last.
  const std::string record_name = qtest::session_record_name(c_->client->err());
  ASSERT_NE(record_name, "") << c_->client->err();
  const std::string record = files_->file("session.rec");
  qtest::write_file(record, qtest::read_file(record_name));
  // The view stored under F5 in the second viewport, recalled there.
  for (const std::string &line : recall_stored_view())
    ASSERT_EQ(send(line), "ok") << line << "\n" << c_->client->err();
  ASSERT_TRUE(shot("recalled").ok());

  // The full backup restored in the session that saved it gives back the
  // same parts, and a context saved then makes the cut pieces again by
  // their cut lines (each piece keeps how it was cut through the backup).
  ASSERT_EQ(send("file: restore_full_backup " + archive), "ok") << c_->client->err();
  const std::string same_obj = files_->file("after_same");
  ASSERT_EQ(send("test: wave " + same_obj), "ok") << c_->client->err();
  EXPECT_EQ(qtest::wavefront_counts_by_name(qtest::read_file(same_obj + ".obj")), before);
  const std::string again = files_->file("again_same.ctx");
  ASSERT_EQ(send("file: save_context " + again), "ok") << c_->client->err();
  const std::string resaved = qtest::read_file(again);
  for (const char *cut : {"\npart: cut_split\n", "\npart: cut_remove\n"})
    EXPECT_NE(resaved.find(cut), std::string::npos) << cut << resaved;
  EXPECT_EQ(resaved.find("part: create"), std::string::npos) << resaved;

  // Each road in a fresh client (its own display, home and servers) must
  // give back every part with its nodes and elements, nothing more, and
  // the same picture.
  const std::string D = qtest::test_data();
  struct Road {
    const char *name;
    const char *tag;                // its files' names
    std::vector<std::string> args;  // the fresh client's start
    std::string line;               // the line that brings the scene back
    bool stored_views;              // it brings back the views stored with F5..F8
  };
  const std::vector<Road> roads = {
      {"context", "ctx", {"-c", "-case", D + model_file(), "-p", files_->file("build.cmd")},
       "file: restore_context " + ctx, false},
      {"full backup", "backup", {"-c"}, "file: restore_full_backup " + archive, true},
      {"session record", "record", {"-c"}, "play: " + record, true},
  };
  std::vector<std::string> options = start_options();
  for (const Road &road : roads) {
    SCOPED_TRACE(road.name);
    std::vector<std::string> args = road.args;
    args.insert(args.end(), options.begin(), options.end());
    qtest::DrivenClient fresh(args, home_dir(), screen_width(), screen_height());
    ASSERT_TRUE(fresh.xvfb.ok());
    ASSERT_EQ(fresh.connect_driver(), "Hello Command Driver") << fresh.client->err();
    ASSERT_EQ(fresh.driver.send("command: delay 0", 30000), "ok");
    ASSERT_EQ(fresh.driver.send(road.line, 180000), "ok") << fresh.client->err();
    const std::string after_obj = files_->file(std::string("after_") + road.tag);
    ASSERT_EQ(fresh.driver.send("test: wave " + after_obj, 30000), "ok") << fresh.client->err();
    const auto after = qtest::wavefront_counts_by_name(qtest::read_file(after_obj + ".obj"));
    for (const Made_part &m : made) {
      if (!before.count(m.name)) continue;
      EXPECT_TRUE(after.count(m.name)) << m.name << " did not come back";
      if (after.count(m.name)) {
        EXPECT_EQ(after.at(m.name), before.at(m.name))
            << m.name << ": nodes and elements before and after";
      }
    }
    for (const auto &p : after) {
      if (p.second.second > 0) {
        EXPECT_TRUE(before.count(p.first)) << p.first << " came back but was not there";
      }
    }
    // The group came back with its members: saved again, its lines are the
    // same.
    const std::string again = files_->file(std::string("again_") + road.tag + ".ctx");
    ASSERT_EQ(fresh.driver.send("file: save_context " + again, 60000), "ok");
    auto groups = [](const std::string &text) {
      const size_t at = text.find("# Part grouping commands.");
      return at == std::string::npos ? std::string() : text.substr(at);
    };
    const std::string saved_groups = groups(qtest::read_file(ctx));
    EXPECT_NE(saved_groups.find("part: group "), std::string::npos) << saved_groups;
    EXPECT_EQ(groups(qtest::read_file(again)), saved_groups);
    const std::string picture = files_->file(std::string("after_") + road.tag + ".ppm");
    qtest::Pixels restored = qtest::settled_graphics(fresh, picture);
    ASSERT_TRUE(restored.ok());
    const long differing = qtest::differing_pixels(files_->file("before.ppm"), picture, 25);
    EXPECT_GE(differing, 0);
    EXPECT_LE(differing, (long)shown.w * shown.h / 1000) << "the pictures differ";
    // The stored view came back: recalled, it shows what it showed in the
    // saving client.  A context keeps the viewing state of each viewport in
    // its view file, which holds no stored views.
    if (road.stored_views) {
      for (const std::string &line : recall_stored_view())
        ASSERT_EQ(fresh.driver.send(line, 30000), "ok") << line << "\n" << fresh.client->err();
      const std::string recalled = files_->file(std::string("recalled_") + road.tag + ".ppm");
      ASSERT_TRUE(qtest::settled_graphics(fresh, recalled).ok());
      const long off = qtest::differing_pixels(files_->file("recalled.ppm"), recalled, 25);
      EXPECT_GE(off, 0);
      EXPECT_LE(off, (long)shown.w * shown.h / 1000) << "the stored view differs";
    }
    EXPECT_TRUE(fresh.driver.send_only("quit"));
    fresh.client->wait_exit(std::chrono::seconds(30));
  }
}

TEST_F(ContextClient, EveryKindOfPartMadeByLinesComesBackInAFreshClient) {
  every_kind_comes_back();
}

// A variable first named by a part's "variable" line, never activated by a
// line of its own: each part is made from its values all the same (a
// contour or a profile of an inactive variable had no elements), and the
// context names it (it left out the line of the traces', isosurfaces' and
// elevated surface's variable, so a fresh client refused them).
TEST_F(ContextClient, EveryKindOfPartMadeByLinesWithItsVariableNeverActivatedComesBack) {
  every_kind_comes_back({}, false);
}

// Each creating category's "variable" line, the first line of a fresh
// client to name its variable, activates it: the part is made from its
// values, and the context saved then activates the variable and names it
// in the part's block (the traces', isosurfaces' and elevated surface's
// line was left out, and a contour of an inactive variable had no
// elements).  Walks every block of every_kind_of_part() that names a
// variable on its parents as the data gives them (the profile's parents are
// the contours, whose block names its variable first).
TEST_F(ContextClient, EachCategorysVariableLineActivatesTheVariable) {
  const std::string D = qtest::test_data();
  int walked = 0;
  for (const Made_part &m : every_kind_of_part()) {
    if (m.type == PART_PROFILE) continue;
    std::string category, variable;
    for (const std::string &line : m.lines) {
      const size_t at = line.find(": variable ");
      if (at != std::string::npos && line.compare(0, 5, "part:") != 0)
        category = line.substr(0, at + 1), variable = line.substr(at + 11);
    }
    if (variable.empty()) continue;
    SCOPED_TRACE(m.name);
    walked++;
    qtest::DrivenClient fresh({"-c", "-case", D + model_file(), "-p", files_->file("build.cmd")});
    ASSERT_TRUE(fresh.xvfb.ok());
    ASSERT_EQ(fresh.connect_driver(), "Hello Command Driver") << fresh.client->err();
    ASSERT_EQ(fresh.driver.send("command: delay 0", 30000), "ok");
    for (const std::string &line : m.lines)
      ASSERT_EQ(fresh.driver.send(line, 60000), "ok") << line << "\n" << fresh.client->err();
    const std::string obj = files_->file(std::string("alone_") + std::to_string(walked));
    ASSERT_EQ(fresh.driver.send("test: wave " + obj, 30000), "ok") << fresh.client->err();
    const auto counts = qtest::wavefront_counts_by_name(qtest::read_file(obj + ".obj"));
    if (!m.empty) {
      ASSERT_TRUE(counts.count(m.name)) << m.name << " was not made";
      EXPECT_GT(counts.at(m.name).second, 0) << m.name << " has no elements";
    }
    const std::string ctx = files_->file(std::string("alone_") + std::to_string(walked) + ".ctx");
    ASSERT_EQ(fresh.driver.send("file: save_context " + ctx, 60000), "ok") << fresh.client->err();
    const std::string saved = qtest::read_file(ctx);
    EXPECT_NE(saved.find("\nvariables: activate " + variable + "\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\n" + category + " variable " + variable + "\n"), std::string::npos)
        << saved;
    EXPECT_TRUE(fresh.driver.send_only("quit"));
    fresh.client->wait_exit(std::chrono::seconds(30));
  }
  EXPECT_GE(walked, 6) << "the blocks that name a variable were not found";
}

// The same in the set-up of a small screen with a detached display: the
// saving client and each fresh one at 1024 x 768 with -smallscreen and the
// display at 500x768+524+0; the pictures are the detached display's.
class ContextDetached : public ContextClient {
 protected:
  std::vector<std::string> start_options() const override {
    return {"-smallscreen", "-mgd", "$DISPLAY", "-mgdpos", "500x768+524+0"};
  }
  int screen_width() const override { return 1024; }
  int screen_height() const override { return 768; }
};

TEST_F(ContextDetached, EveryKindOfPartMadeByLinesComesBackInAFreshClient) {
  every_kind_comes_back();
  // The pictures compared were the whole detached display's.
  for (const char *name : {"before.ppm", "after_ctx.ppm", "after_backup.ppm", "after_record.ppm"}) {
    const qtest::Pixels p = qtest::read_pixels(files_->file(name));
    EXPECT_EQ(std::to_string(p.w) + "x" + std::to_string(p.h), "500x768") << name;
  }
}

// A shaded model saved from a client with a detached display and restored
// in a fresh one that has read nothing yet (the context reads the data
// itself): the detached display shows it lit as it was, not dark with the
// lights of a display that was never drawn.
TEST_F(ContextDetached, AShadedSceneRestoredInAFreshClientIsLitAsSaved) {
  for (const char *line : {"view: hidden_surface ON", "view_transf: rotate 30 -30 0"})
    ASSERT_EQ(send(line), "ok") << line << "\n" << c_->client->err();
  const qtest::Pixels before = shot("lit_before");
  ASSERT_TRUE(before.ok());
  const std::string ctx = files_->file("lit.ctx");
  ASSERT_EQ(send("file: save_context " + ctx), "ok") << c_->client->err();

  std::vector<std::string> args = {"-c"};
  const std::vector<std::string> options = start_options();
  args.insert(args.end(), options.begin(), options.end());
  qtest::DrivenClient fresh(args, home_dir(), screen_width(), screen_height());
  ASSERT_TRUE(fresh.xvfb.ok());
  ASSERT_EQ(fresh.connect_driver(), "Hello Command Driver") << fresh.client->err();
  ASSERT_EQ(fresh.driver.send("command: delay 0", 30000), "ok");
  ASSERT_EQ(fresh.driver.send("file: restore_context " + ctx, 60000), "ok") << fresh.client->err();
  const qtest::Pixels after = qtest::settled_graphics(fresh, files_->file("lit_after.ppm"));
  ASSERT_TRUE(after.ok());
  ASSERT_EQ(after.w, before.w);
  ASSERT_EQ(after.h, before.h);
  const long differing = qtest::differing_pixels(files_->file("lit_before.ppm"),
                                                 files_->file("lit_after.ppm"), 25);
  EXPECT_GE(differing, 0);
  EXPECT_LE(differing, (long)before.w * before.h / 500) << "the restored picture differs";
  EXPECT_TRUE(fresh.driver.send_only("quit"));
  EXPECT_EQ(fresh.client->wait_exit(std::chrono::seconds(30)), 0) << fresh.client->err();
}

// The model parts of each format the data folder holds, each read by a
// client that read nothing at its start, shaded and turned, saved as a
// context, as a full backup and as the session record, and brought back
// in a fresh client that read nothing each way: every part with the same
// nodes and elements and the same picture.  One test a row.
struct Model_format {
  const char *name;
  const char *geometry;  // under the data folder
  const char *result;    // a PLOT3D results file; null for a case file
  const char *read_as;   // how PLOT3D files are read
  int zones;             // PLOT3D zones, a part of each
  int nodes;             // the PLOT3D node range 1..nodes along each index, 0: none given
};
const Model_format Model_formats[] = {
    {"legacy VTK, binary", "vtk/mixed_bin.vtk", nullptr, nullptr, 0, 0},
    {"legacy VTK, two planes without results", "vtk/two_planes.vtk", nullptr, nullptr, 0, 0},
    {"PLOT3D, three zones, C binary", "plot3d/zones3_c.xyz", "zones3_c.q", "c_binary", 3, 0},
    {"PLOT3D, one block, Fortran binary", "plot3d/demo16.xyz", "demo16.q", "fortran_binary", 1,
     16},
    {"PLOT3D, three zones, text", "plot3d/zones3_ascii.xyz", "zones3_ascii.q", "ascii", 3, 0},
};

// The lines that read a format's files and build its model parts.
std::vector<std::string> reading(const Model_format &f) {
  const std::string file = qtest::test_data() + "/" + f.geometry;
  const std::string folder = file.substr(0, file.rfind('/')), name = file.substr(file.rfind('/') + 1);
  if (!f.result)
    return {"data: format case", "data: path " + folder, "data: geometry " + name, "data: read",
            "data_partbuild: begin", "data_partbuild: select_all", "data_partbuild: create",
            "data_partbuild: end"};
  std::vector<std::string> lines = {"data: format plot3d", "data: path " + folder,
                                    "data: geometry " + name,
                                    std::string("data: result ") + f.result,
                                    "data: plot3diblank OFF", "data: plot3dmulti_zone ON",
                                    std::string("data: plot3dread_as ") + f.read_as,
                                    "data: plot3ddimension 3d", "data: read",
                                    "data_partbuild: plot3dselect_zone_begin"};
  for (int z = 1; z <= f.zones; z++) lines.push_back(std::to_string(z));
  lines.push_back("data_partbuild: plot3dselect_zone_end");
  if (f.nodes > 0)
    for (const char *index : {"i", "j", "k"})
      lines.push_back(std::string("data_partbuild: noderange_") + index + " 1 " +
                      std::to_string(f.nodes));
  for (const char *l : {"data_partbuild: plot3dstep 1 1 1", "data_partbuild: plot3ddomain inside",
                        "data_partbuild: create", "data_partbuild: end"})
    lines.push_back(l);
  return lines;
}

// Each format in the plain set-up (1280 x 1024) and in the set-up of a small
// screen with a detached display (1024 x 768, -smallscreen, the display at
// 500x768+524+0), where the pictures compared are the detached display's.
struct Client_setup {
  const char *name;
  std::vector<std::string> options;
  int width, height;
};
const Client_setup Client_setups[] = {
    {"Plain", {}, 1280, 1024},
    {"Detached", {"-smallscreen", "-mgd", "$DISPLAY", "-mgdpos", "500x768+524+0"}, 1024, 768},
};

class ContextFormats : public testing::TestWithParam<std::tuple<int, int>> {
 protected:
  const Model_format &format() const { return Model_formats[std::get<0>(GetParam())]; }
  const Client_setup &setup() const { return Client_setups[std::get<1>(GetParam())]; }
  // A client of the set-up that read nothing.
  std::unique_ptr<qtest::DrivenClient> client() const {
    std::vector<std::string> args = {"-c"};
    args.insert(args.end(), setup().options.begin(), setup().options.end());
    return std::make_unique<qtest::DrivenClient>(args, qtest::source_home(), setup().width,
                                                 setup().height);
  }
};

INSTANTIATE_TEST_SUITE_P(
    EachFormat, ContextFormats,
    testing::Combine(testing::Range(0, (int)(sizeof Model_formats / sizeof Model_formats[0])),
                     testing::Range(0, (int)(sizeof Client_setups / sizeof Client_setups[0]))),
    [](const testing::TestParamInfo<std::tuple<int, int>> &info) {
      return std::to_string(std::get<0>(info.param)) + "_" +
             Client_setups[std::get<1>(info.param)].name;
    });

TEST_P(ContextFormats, ModelPartsComeBackEachWay) {
  const Model_format &f = format();
  SCOPED_TRACE(std::string(f.name) + ", " + setup().name);
  qtest::TempDir files("qctxformats");
  const std::string tag = "format";
  const std::unique_ptr<qtest::DrivenClient> saving = client();
  qtest::DrivenClient &saver = *saving;
  ASSERT_TRUE(saver.xvfb.ok());
  ASSERT_EQ(saver.connect_driver(), "Hello Command Driver") << saver.client->err();
  std::vector<std::string> lines = {"command: delay 0"};
  const std::vector<std::string> read = reading(f);
  lines.insert(lines.end(), read.begin(), read.end());
  for (const char *l : {"view: hidden_surface ON", "view_transf: rotate 25 -35 0"})
    lines.push_back(l);
  for (const std::string &line : lines)
    ASSERT_EQ(saver.driver.send(line, 60000), "ok") << line << "\n" << saver.client->err();
  const std::string before_obj = files.file(tag + "_before");
  ASSERT_EQ(saver.driver.send("test: wave " + before_obj, 30000), "ok");
  const auto before = qtest::wavefront_counts_by_name(qtest::read_file(before_obj + ".obj"));
  ASSERT_FALSE(before.empty()) << "no model parts";
  const std::string shown = files.file(tag + "_before.ppm");
  const qtest::Pixels picture = qtest::settled_graphics(saver, shown);
  ASSERT_TRUE(picture.ok());
  if (!setup().options.empty())
    EXPECT_EQ(std::to_string(picture.w) + "x" + std::to_string(picture.h), "500x768")
        << "the picture is not the detached display's";
  const std::string ctx = files.file(tag + ".ctx"), archive = files.file(tag + "_backup");
  ASSERT_EQ(saver.driver.send("file: save_context " + ctx, 60000), "ok") << saver.client->err();
  ASSERT_EQ(saver.driver.send("file: save_full_backup " + archive, 60000), "ok")
      << saver.client->err();
  const std::string record = files.file(tag + ".rec");
  qtest::write_file(record,
                    qtest::read_file(qtest::session_record_name(saver.client->err())));
  EXPECT_TRUE(saver.driver.send_only("quit"));
  saver.client->wait_exit(std::chrono::seconds(30));

  for (const std::string &back : {"file: restore_context " + ctx,
                                  "file: restore_full_backup " + archive, "play: " + record}) {
    SCOPED_TRACE(back);
    const std::unique_ptr<qtest::DrivenClient> started = client();
    qtest::DrivenClient &fresh = *started;
    ASSERT_TRUE(fresh.xvfb.ok());
    ASSERT_EQ(fresh.connect_driver(), "Hello Command Driver")
        << fresh.client->err() << fresh.client->out() << "\nended with status "
        << fresh.client->wait_exit(std::chrono::seconds(5));
    ASSERT_EQ(fresh.driver.send("command: delay 0", 30000), "ok");
    ASSERT_EQ(fresh.driver.send(back, 180000), "ok") << fresh.client->err();
    const std::string after_obj = files.file(tag + "_after");
    ASSERT_EQ(fresh.driver.send("test: wave " + after_obj, 30000), "ok");
    EXPECT_EQ(qtest::wavefront_counts_by_name(qtest::read_file(after_obj + ".obj")), before)
        << "the parts' nodes and elements before and after";
    const std::string again = files.file(tag + "_after.ppm");
    ASSERT_TRUE(qtest::settled_graphics(fresh, again).ok());
    const long differing = qtest::differing_pixels(shown, again, 25);
    EXPECT_GE(differing, 0);
    EXPECT_LE(differing, (long)picture.w * picture.h / 1000) << "the pictures differ";
    EXPECT_TRUE(fresh.driver.send_only("quit"));
    fresh.client->wait_exit(std::chrono::seconds(30));
  }
}

// The same parts on a series of the mixed model whose values change from
// step to step: made at step 2, then taken to step 0 with the solution
// time's lines, each has the nodes and elements of the same part made at
// step 0 in a fresh client.
class ContextSeries : public ContextClient {
 protected:
  std::string model_file() const override { return "/vtk/series/mixed_0000.vtk"; }
};

std::vector<std::string> to_step(int step) {
  return {"solution_time: show_as step", "solution_time: current_step " + std::to_string(step),
          "solution_time: update_to_current"};
}

// Made and saved at step 2 of the series, every kind of part and the scene
// come back at that step.
TEST_F(ContextSeries, EveryKindOfPartComesBackAtItsStep) { every_kind_comes_back(to_step(2)); }

TEST_F(ContextSeries, EveryKindOfPartFollowsAChangeOfTime) {
  const std::vector<Made_part> made = every_kind_of_part();
  expect_every_part_type(made);
  // The variables, and the palette of temperature at the same levels in
  // both clients: contours follow the palette, whose levels a fresh client
  // would take from step 0's range.
  std::vector<std::string> variables = {"variables: activate temperature",
                                        "variables: activate velocity",
                                        "variables: activate stress",
                                        "function: palette temperature", "function: modify_begin"};
  for (int level = 1; level <= 5; level++) {
    variables.push_back("function: edit_level " + std::to_string(level));
    variables.push_back("function: value " + std::to_string(3 * level - 1));
  }
  variables.push_back("function: modify_end");
  for (const std::string &line : to_step(2)) ASSERT_EQ(send(line), "ok") << line;
  for (const std::string &line : variables) ASSERT_EQ(send(line), "ok") << line;
  for (const Made_part &m : made)
    for (const std::string &line : m.lines)
      ASSERT_EQ(send(line), "ok") << m.name << ": " << line << "\n" << c_->client->err();
  const std::string at_two = files_->file("at_two");
  ASSERT_EQ(send("test: wave " + at_two), "ok") << c_->client->err();
  const auto two = qtest::wavefront_counts_by_name(qtest::read_file(at_two + ".obj"));
  for (const std::string &line : to_step(0)) ASSERT_EQ(send(line), "ok") << line;
  const std::string moved = files_->file("moved");
  ASSERT_EQ(send("test: wave " + moved), "ok") << c_->client->err();
  const auto after = qtest::wavefront_counts_by_name(qtest::read_file(moved + ".obj"));

  const std::string D = qtest::test_data();
  qtest::DrivenClient fresh({"-c", "-case", D + model_file(), "-p", files_->file("build.cmd")});
  ASSERT_TRUE(fresh.xvfb.ok());
  ASSERT_EQ(fresh.connect_driver(), "Hello Command Driver") << fresh.client->err();
  ASSERT_EQ(fresh.driver.send("command: delay 0", 30000), "ok");
  auto fresh_send = [&](const std::string &line) { return fresh.driver.send(line, 60000); };
  for (const std::string &line : to_step(0)) ASSERT_EQ(fresh_send(line), "ok") << line;
  for (const std::string &line : variables) ASSERT_EQ(fresh_send(line), "ok") << line;
  for (const Made_part &m : made)
    for (const std::string &line : m.lines)
      ASSERT_EQ(fresh_send(line), "ok") << m.name << ": " << line << "\n" << fresh.client->err();
  const std::string at_zero = files_->file("at_zero");
  ASSERT_EQ(fresh_send("test: wave " + at_zero), "ok") << fresh.client->err();
  const auto zero = qtest::wavefront_counts_by_name(qtest::read_file(at_zero + ".obj"));

  int differ = 0;
  for (const Made_part &m : made) {
    if (m.empty) continue;
    ASSERT_TRUE(zero.count(m.name)) << m.name << " was not made at step 0";
    ASSERT_TRUE(after.count(m.name)) << m.name << " is gone after the change of time";
    EXPECT_EQ(after.at(m.name), zero.at(m.name))
        << m.name << ": nodes and elements after the change to step 0 and made there";
    if (two.count(m.name) && two.at(m.name) != zero.at(m.name)) differ++;
  }
  // The steps give the parts that follow the values other shapes.
  EXPECT_GT(differ, 0);
  EXPECT_TRUE(fresh.driver.send_only("quit"));
  fresh.client->wait_exit(std::chrono::seconds(30));
}

// Each thing a scene holds besides its parts, made alone on the series by
// lines as a person's session plays them, saved as a context, as a full
// backup and as the session record, and brought back each way in a fresh
// client of the same set-up: the same picture (the plotter, the legend and
// the markers with the parts), each marker shaded as it was shown and a
// hidden one still hidden, the same current time step and the same
// palettes, as a context saved again in the fresh client writes them.  One
// test a row and set-up.
struct Marker_hue {
  int r, g, b;  // the marker's hue (each channel lit or dark)
  bool shown;   // drawn as a lit sphere; else nowhere in the picture
};
struct Scene_thing {
  const char *name;
  std::vector<std::string> lines;
  std::vector<Marker_hue> markers;
  // After the lines: the probe's pick key pressed with the real pointer on
  // the middle of what shows of each hue (red, green, blue each 1 or 0).
  std::vector<Marker_hue> picked_on = {};
};

// A line query along y = at (at the middle of z), its marker of the colour
// given, shown or not.
std::vector<std::string> line_query(const char *name, const char *at, const char *rgb,
                                    bool marker) {
  return {"query_ent_var: begin",
          std::string("query_ent_var: description ") + name,
          "query_ent_var: type distance",
          "query_ent_var: constrain line_tool",
          std::string("query_ent_var: line_loc 1 0 ") + at + " 0.5",
          std::string("query_ent_var: line_loc 2 2 ") + at + " 0.5",
          "query_ent_var: #_of_sample_pts 11",
          "query_ent_var: variable temperature",
          std::string("query_ent_var: marker_visible ") + (marker ? "ON" : "OFF"),
          std::string("query_ent_var: marker_rgb ") + rgb,
          "query_ent_var: marker_size 0.3",
          "query_ent_var: end",
          "query_ent_var: query"};
}

std::vector<std::string> joined(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const std::vector<std::string> &p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// The model coloured by temperature, whose palette has the levels given.
std::vector<std::string> coloured_by_levels(int step) {
  std::vector<std::string> lines = {"variables: activate temperature",
                                    "function: palette temperature", "function: modify_begin"};
  for (int level = 1; level <= 5; level++) {
    lines.push_back("function: edit_level " + std::to_string(level));
    lines.push_back("function: value " + std::to_string(step * level));
  }
  for (const char *l : {"function: modify_end", "part: select_all", "part: modify_begin",
                        "part: colorby_palette temperature", "part: modify_end"})
    lines.push_back(l);
  return lines;
}

const std::vector<Scene_thing> &scene_things() {
  static const std::vector<Scene_thing> things = {
      {"line query on a plotter, its marker shown",
       joined({{"variables: activate temperature"}, line_query("Along x", "0.5", "1 1 0", true),
               {"plot: new_plot", "tools: line OFF"}}),
       {{1, 1, 0, true}}},
      {"line query whose marker is hidden beside one shown",
       joined({{"variables: activate temperature"}, line_query("Shown", "0.5", "1 1 0", true),
               line_query("Hidden", "1.5", "1 0 1", false), {"tools: line OFF"}}),
       {{1, 1, 0, true}, {1, 0, 1, false}}},
      {"probes at the cursor with markers and labels",
       {"variables: activate temperature", "query_interact: variable temperature",
        "query_interact: marker_visible ON", "query_interact: marker_size 0.15",
        "query_interact: label_visible ON", "query_interact: query cursor",
        "view_transf: cursor 0.25 0.5 1", "query_interact: pick",
        "view_transf: cursor 1.5 0.5 1", "query_interact: pick", "tools: cursor OFF"},
       {{1, 1, 1, true}}},
      {"probes picked with the pick key on the shaded blocks",
       {"variables: activate temperature", "view: hidden_surface ON",
        "query_interact: variable temperature", "query_interact: marker_visible ON",
        "query_interact: marker_size 0.15", "query_interact: label_visible ON",
        "query_interact: query surface"},
       {{1, 1, 1, true}},
       {{0, 0, 1, true}, {1, 0, 0, true}}},
      {"query over time at a node on a plotter",
       {"variables: activate temperature", "query_ent_var: begin",
        "query_ent_var: description At node 5", "query_ent_var: type time",
        "query_ent_var: constrain node", "query_ent_var: node_id 5",
        "query_ent_var: variable temperature", "query_ent_var: end", "query_ent_var: query",
        "plot: new_plot"},
       {}},
      {"palette of set levels with its legend",
       joined({coloured_by_levels(2),
               {"legend: select_palette_begin", "temperature", "legend: select_palette_end",
                "legend: visible ON"}}),
       {}},
      {"a later time step, the model coloured by its values",
       joined({coloured_by_levels(3), to_step(3),
               {"legend: select_palette_begin", "temperature", "legend: select_palette_end",
                "legend: visible ON"}}),
       {}},
  };
  return things;
}

class ContextScenes : public ContextSeries,
                      public testing::WithParamInterface<std::tuple<int, int>> {
 protected:
  const Scene_thing &thing() const { return scene_things()[std::get<0>(GetParam())]; }
  const Client_setup &setup() const { return Client_setups[std::get<1>(GetParam())]; }
  std::vector<std::string> start_options() const override { return setup().options; }
  int screen_width() const override { return setup().width; }
  int screen_height() const override { return setup().height; }
  // The pick key pressed with the real pointer on the middle of the pixels
  // of the hue shown in the graphics area; waits until the session record
  // holds the pick's line (a line driven between looks lets the client
  // take the key).
  void pick_on(const Marker_hue &hue) {
    const qtest::Pixels aim = shot("aim");
    ASSERT_TRUE(aim.ok());
    const int want[3] = {hue.r, hue.g, hue.b};
    long sx = 0, sy = 0, n = 0;
    for (int y = 0; y < aim.h; y++)
      for (int x = 0; x < aim.w; x++) {
        const unsigned char *c = aim.at(x, y);
        bool match = true;
        for (int k = 0; k < 3; k++) match = match && (want[k] ? c[k] > 100 : c[k] < 40);
        if (match) sx += x, sy += y, n++;
      }
    ASSERT_GT(n, 100) << "nothing of the hue shows";
    int gx = 0, gy = 0, gw = 0, gh = 0;
    ASSERT_TRUE(qtest::graphics_window_rect(c_->xvfb.display(), &gx, &gy, &gw, &gh));
    const std::string record = qtest::session_record_name(c_->client->err());
    ASSERT_NE(record, "");
    auto picks = [&record] {
      const std::string text = qtest::read_file(record);
      size_t count = 0;
      for (size_t at = 0; (at = text.find("query_interact: pick", at)) != std::string::npos; at++)
        count++;
      return count;
    };
    const size_t before = picks();
    // A key that came before the client took the pointer's arrival in the
    // window goes elsewhere: pressed again, as a person would, while no
    // entry shows.
    for (int press = 0; press < 5 && picks() == before; press++) {
      ASSERT_TRUE(qtest::xdotool_on(c_->xvfb.display(),
                                    {"mousemove", "--sync", std::to_string(gx + sx / n),
                                     std::to_string(gy + sy / n), "key", "p"}));
      for (int look = 0; look < 200 && picks() == before; look++)
        ASSERT_EQ(send("command: delay 0"), "ok");
    }
    ASSERT_GT(picks(), before) << "the pick key made no probe entry";
  }
};

INSTANTIATE_TEST_SUITE_P(
    EachSceneThing, ContextScenes,
    testing::Combine(testing::Range(0, (int)scene_things().size()),
                     testing::Range(0, (int)(sizeof Client_setups / sizeof Client_setups[0]))),
    [](const testing::TestParamInfo<std::tuple<int, int>> &info) {
      return std::to_string(std::get<0>(info.param)) + "_" +
             Client_setups[std::get<1>(info.param)].name;
    });

// The text of a context from its section titled title to the next title.
std::string context_section(const std::string &text, const std::string &title) {
  const size_t at = text.find("\n# " + title + "\n");
  if (at == std::string::npos) return "(no section " + title + ")";
  const size_t end = text.find("\n#\n# ", at + title.size() + 3);
  return text.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

TEST_P(ContextScenes, ComesBackEachWay) {
  const Scene_thing &t = thing();
  SCOPED_TRACE(std::string(t.name) + ", " + setup().name);
  // Every part chosen first, as a query or a pick needs its parts chosen.
  ASSERT_EQ(send("part: select_all"), "ok") << c_->client->err();
  for (const std::string &line : t.lines)
    ASSERT_EQ(send(line), "ok") << line << "\n" << c_->client->err();
  for (const Marker_hue &on : t.picked_on) {
    SCOPED_TRACE("a pick on hue " + std::to_string(on.r) + std::to_string(on.g) +
                 std::to_string(on.b));
    ASSERT_NO_FATAL_FAILURE(pick_on(on));
  }
  const qtest::Pixels shown = shot("before");
  ASSERT_TRUE(shown.ok());
  if (!setup().options.empty()) {
    EXPECT_EQ(std::to_string(shown.w) + "x" + std::to_string(shown.h), "500x768")
        << "the picture is not the detached display's";
  }
  // Each marker as the saving client shows it.
  std::vector<std::pair<long, size_t>> hues;
  for (const Marker_hue &m : t.markers) {
    hues.push_back(hue_pixels(shown, m.r, m.g, m.b));
    if (m.shown) {
      ASSERT_GT(hues.back().first, 100) << "a marker of hue " << m.r << m.g << m.b;
      ASSERT_GT(hues.back().second, 10u) << "a lit marker of hue " << m.r << m.g << m.b;
    } else {
      ASSERT_EQ(hues.back().first, 0) << "the hidden marker of hue " << m.r << m.g << m.b;
    }
  }
  const std::string ctx = files_->file("scene.ctx"), archive = files_->file("scene_backup");
  ASSERT_EQ(send("file: save_context " + ctx), "ok") << c_->client->err();
  ASSERT_EQ(send("file: save_full_backup " + archive), "ok") << c_->client->err();
  const std::string record_name = qtest::session_record_name(c_->client->err());
  ASSERT_NE(record_name, "") << c_->client->err();
  const std::string record = files_->file("scene.rec");
  qtest::write_file(record, qtest::read_file(record_name));
  const std::string saved = qtest::read_file(ctx);
  const std::string time = context_section(saved, "Solution Time Information");
  const std::string palettes = qtest::read_file(ctx + "_palettes");
  ASSERT_FALSE(palettes.empty());

  const std::string D = qtest::test_data();
  struct Road {
    const char *tag;
    std::vector<std::string> args;
    std::string line;
  };
  const std::vector<Road> roads = {
      {"ctx", {"-c", "-case", D + model_file(), "-p", files_->file("build.cmd")},
       "file: restore_context " + ctx},
      {"backup", {"-c"}, "file: restore_full_backup " + archive},
      {"record", {"-c"}, "play: " + record},
  };
  for (const Road &road : roads) {
    SCOPED_TRACE(road.tag);
    std::vector<std::string> args = road.args;
    args.insert(args.end(), setup().options.begin(), setup().options.end());
    qtest::DrivenClient fresh(args, home_dir(), screen_width(), screen_height());
    ASSERT_TRUE(fresh.xvfb.ok());
    ASSERT_EQ(fresh.connect_driver(), "Hello Command Driver") << fresh.client->err();
    ASSERT_EQ(fresh.driver.send("command: delay 0", 30000), "ok");
    ASSERT_EQ(fresh.driver.send(road.line, 180000), "ok") << fresh.client->err();
    const std::string picture = files_->file(std::string("after_") + road.tag + ".ppm");
    const qtest::Pixels back = qtest::settled_graphics(fresh, picture);
    ASSERT_TRUE(back.ok());
    ASSERT_EQ(back.w, shown.w);
    ASSERT_EQ(back.h, shown.h);
    for (size_t k = 0; k < t.markers.size(); k++) {
      const Marker_hue &m = t.markers[k];
      const auto hue = hue_pixels(back, m.r, m.g, m.b);
      if (m.shown) {
        EXPECT_NEAR(hue.first, hues[k].first, hues[k].first / 20 + 5)
            << "the marker of hue " << m.r << m.g << m.b << " is not the size it was";
        EXPECT_GT(hue.second, 10u) << "the marker of hue " << m.r << m.g << m.b << " is not lit";
      } else {
        EXPECT_EQ(hue.first, 0) << "the hidden marker of hue " << m.r << m.g << m.b
                                << " is drawn";
      }
    }
    const long differing = qtest::differing_pixels(files_->file("before.ppm"), picture, 25);
    EXPECT_GE(differing, 0);
    EXPECT_LE(differing, (long)shown.w * shown.h / 1000) << "the pictures differ";
    const std::string again = files_->file(std::string("again_") + road.tag + ".ctx");
    ASSERT_EQ(fresh.driver.send("file: save_context " + again, 60000), "ok");
    EXPECT_EQ(context_section(qtest::read_file(again), "Solution Time Information"), time)
        << "the current time step";
    EXPECT_EQ(qtest::read_file(again + "_palettes"), palettes) << "the palettes";
    EXPECT_TRUE(fresh.driver.send_only("quit"));
    fresh.client->wait_exit(std::chrono::seconds(30));
  }
}

}  // namespace

// A context saved on one case restored onto a case whose parts and variable
// are named otherwise, in the real client with the real stand-in server.
// The context is saved from two blocks named Left and Right with a
// variable f: Left coloured by f, Right hidden.  The other case holds the
// same blocks named West and East with the variable g.  Restoring the
// context there brings up "Map Entities in List 1 to List 2"; its lists,
// as the screen shows them, hold the two old parts and the two new ones,
// then the old variable and the new one; with the real pointer Left is
// mapped to East, Right to West and f to g, each Close pressed.  The
// saved attributes then land on the mapped parts: East coloured by g,
// West hidden, on the screen and in a context saved again.
//
// The restore is reached by a person (File > Restore > Context...), by a
// line of the external driver, by a "play:" line of the driver naming a
// command file, and by a command file played at start: each time the
// line waits for the mapping, the rest of the context and the lines after
// it are played, and a driver's line is answered "ok".  Closed without a
// mapping, the context stops at its first line that names the old
// variable, and a driver's line is answered "ERROR" with that line named.
// The person's session, played in a fresh client whose mapping is given
// again, shows the same picture.
namespace context_map_roads {

using qtest::WidgetPlace;

const char *const Build =
    "VERSION 7.1\ndata_partbuild: begin\ndata_partbuild: select_all\ndata_partbuild: create\n"
    "data_partbuild: end\n";

std::string replaced(std::string text, const std::string &from, const std::string &to) {
  const size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The client on the West/East case, its widget places written, its driver
// connected.
struct MappedClient {
  // With with_case false the client reads nothing at its start.
  explicit MappedClient(const std::string &dir, const std::vector<std::string> &more = {},
                        bool with_case = true)
      : places(dir + "/places.txt") {
    std::vector<std::string> args{"-c"};
    if (with_case) args.insert(args.end(), {"-case", dir + "/west_east.vtk"});
    args.insert(args.end(), more.begin(), more.end());
    // The client started now inherits the widget places' environment (the
    // library logs only in the client); the test's own is given back.
    const std::map<std::string, std::string> env = qtest::widget_places_env(places);
    for (const auto &kv : env) setenv(kv.first.c_str(), kv.second.c_str(), 1);
    c = std::make_unique<qtest::DrivenClient>(args);
    for (const auto &kv : env) unsetenv(kv.first.c_str());
  }
  std::string display() const { return c->xvfb.display(); }

  // The rows of text the screen shows inside a list (its place): the
  // middle row of each band of rows holding dark pixels.
  std::vector<int> text_rows(const WidgetPlace &list) const {
    const std::vector<unsigned char> root = qtest::root_bytes(display());
    std::vector<int> rows;
    if (root.size() != 3u * 1280 * 1024) return rows;
    int band_from = -1;
    for (int y = list.y + 4; y <= list.y + list.h - 4; y++) {
      bool dark = false;
      for (int x = list.x + 4; x < list.x + list.w - 4 && !dark && y < list.y + list.h - 4; x++) {
        const unsigned char *p = &root[3 * ((size_t)y * 1280 + x)];
        dark = p[0] < 90 && p[1] < 90 && p[2] < 90;
      }
      if (dark && band_from < 0) band_from = y;
      if (!dark && band_from >= 0) {
        rows.push_back((band_from + y - 1) / 2);
        band_from = -1;
      }
    }
    return rows;
  }
  // Waits until each list shows the number of rows wanted; their rows.
  // The lists' places are read again at each look: a press just sent
  // (Close, which brings the variables' lists) may not yet be handled, and
  // the lists then stand where the next stage does not put them.  A look
  // comes after each drawing and after each write of the places, which
  // the client makes after each event it handles, so neither is missed.
  bool lists_show(size_t list1, size_t list2, std::vector<int> *rows1, std::vector<int> *rows2) {
    WidgetPlace l1, l2;
    if (!qtest::wait_for_widget_place(places, "CmdMapList1ScrolledList", &l1, 60000) ||
        !qtest::wait_for_widget_place(places, "CmdMapList2ScrolledList", &l2, 60000))
      return false;
    const auto look = [&] {
      if (!qtest::wait_for_widget_place(places, "CmdMapList1ScrolledList", &l1, 0) ||
          !qtest::wait_for_widget_place(places, "CmdMapList2ScrolledList", &l2, 0))
        return false;
      x1 = l1.x + l1.w / 3;
      x2 = l2.x + l2.w / 3;
      *rows1 = text_rows(l1);
      *rows2 = text_rows(l2);
      return rows1->size() == list1 && rows2->size() == list2;
    };
    const std::string dir = places.substr(0, places.rfind('/'));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30 * qtest::patience());
    while (std::chrono::steady_clock::now() < deadline)
      if (qtest::wait_for_screen(display(), look, 1000) || qtest::wait_for_files({dir}, look, 1000))
        return true;
    return look();
  }
  // A press of button 1 at x, y with the real pointer.
  bool press_at(int x, int y) {
    std::string now;
    if (!qtest::xdotool_on(display(), {"getmouselocation", "--shell"}, &now)) return false;
    if (now.rfind("X=" + std::to_string(x) + "\nY=" + std::to_string(y) + "\n", 0) != 0 &&
        !qtest::xdotool_on(display(), {"mousemove", "--sync", std::to_string(x), std::to_string(y)}))
      return false;
    return qtest::xdotool_on(display(), {"click", "1"});
  }
  // The shown widget name pressed in its middle (inside: where it must be).
  bool press(const std::string &name,
             const std::function<bool(const WidgetPlace &)> &inside = nullptr) {
    WidgetPlace at;
    if (!qtest::wait_for_widget_place(places, name, &at, 60000, inside)) {
      ADD_FAILURE() << name << " is not shown";
      return false;
    }
    return press_at(at.x + at.w / 2, at.y + at.h / 2);
  }

  // The mapping given in the dialog with the pointer: Left to East, Right
  // to West, Close, f to g, Close; each list as the screen shows it. With
  // map false the dialog is closed twice without a mapping.
  void map_with_pointer(bool map) {
    std::vector<int> r1, r2;
    ASSERT_TRUE(lists_show(2, 2, &r1, &r2))
        << "the parts' lists show " << r1.size() << " and " << r2.size() << " rows\n"
        << c->client->err();
    if (map) {
      // List 1: Left, Right; List 2: West, East.
      ASSERT_TRUE(press_at(x1, r1[0]) && press_at(x2, r2[1]) && press("CmdMapL1ToL2Button"));
      ASSERT_TRUE(lists_show(1, 2, &r1, &r2)) << "Left stays in List 1";
      ASSERT_TRUE(press_at(x1, r1[0]) && press_at(x2, r2[0]) && press("CmdMapL1ToL2Button"));
      ASSERT_TRUE(lists_show(0, 2, &r1, &r2)) << "Right stays in List 1";
    }
    ASSERT_TRUE(press("CmdMapCloseButton"));
    ASSERT_TRUE(lists_show(1, 1, &r1, &r2))
        << "the variables' lists show " << r1.size() << " and " << r2.size() << " rows";
    if (map) {
      ASSERT_TRUE(press_at(x1, r1[0]) && press_at(x2, r2[0]) && press("CmdMapL1ToL2Button"));
      ASSERT_TRUE(lists_show(0, 1, &r1, &r2)) << "f stays in List 1";
    }
    ASSERT_TRUE(press("CmdMapCloseButton"));
  }

  std::string places;
  std::unique_ptr<qtest::DrivenClient> c;
  int x1 = 0, x2 = 0;  // the column pressed in each list
};

class ContextMapClient : public testing::Test {
 protected:
  // Once for the suite: the two cases' files and the context saved on the
  // Left/Right case.
  static void SetUpTestSuite() {
    dir_ = new qtest::TempDir("qctxmap");
    const std::string blocks = qtest::read_file(qtest::test_data() + "/vtk/two_blocks.vtk");
    qtest::write_file(dir_->file("left_right.vtk"), blocks);
    qtest::write_file(
        dir_->file("west_east.vtk"),
        replaced(replaced(blocks, "Left\nRight\n", "West\nEast\n"), "SCALARS f ", "SCALARS g "));
    qtest::write_file(dir_->file("build.cmd"), Build);
    qtest::DrivenClient saver(
        {"-c", "-case", dir_->file("left_right.vtk"), "-p", dir_->file("build.cmd")});
    ASSERT_EQ(saver.connect_driver(), "Hello Command Driver") << saver.client->err();
    for (const char *line :
         {"command: delay 0", "variables: activate f", "part: select_begin", " 1",
          "part: select_end", "part: modify_begin", "part: colorby_palette f",
          "part: modify_end", "part: select_begin", " 2", "part: select_end",
          "part: modify_begin", "part: visible OFF", "part: modify_end"})
      ASSERT_EQ(saver.driver.send(line, 30000), "ok") << line << "\n" << saver.client->err();
    ASSERT_EQ(saver.driver.send("file: save_context " + dir_->file("saved.ctx"), 60000), "ok")
        << saver.client->err();
    EXPECT_TRUE(saver.driver.send_only("quit"));
    saver.client->wait_exit(std::chrono::seconds(30));
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  void SetUp() override {
    ASSERT_NE(dir_, nullptr);
    ASSERT_FALSE(qtest::read_file(dir_->file("saved.ctx")).empty()) << "no context was saved";
    if (qtest::under_address_sanitizer()) GTEST_SKIP() << "the widget places are not preloaded";
    work_ = std::make_unique<qtest::TempDir>("qctxmapw");
  }
  // The saved context with a line after it that marks its end.
  std::string context_with_marker(const std::string &name, const std::string &marker) {
    const std::string ctx = work_->file(name);
    qtest::write_file(ctx, qtest::read_file(dir_->file("saved.ctx")) + "shell: touch " + marker + "\n");
    return ctx;
  }
  // The mapped attributes on the mapped parts: a context saved now colours
  // East by g and hides West; the graphics area shows East in several
  // colours and nothing where West stands.
  void expect_mapped(MappedClient &m, const std::string &what) {
    const std::string again = work_->file(what + ".again.ctx");
    ASSERT_EQ(m.c->driver.send("file: save_context " + again, 60000), "ok") << m.c->client->err();
    expect_mapped_context(again, what);
    const qtest::Pixels p = qtest::settled_graphics(*m.c, work_->file(what + ".ppm"));
    ASSERT_TRUE(p.ok());
    const unsigned char *bg = p.at(0, 0);
    std::set<unsigned long> east_colours;
    long west = 0, east = 0;
    for (int y = 0; y < p.h; y++)
      for (int x = 0; x < p.w; x++) {
        const unsigned char *q = p.at(x, y);
        if (q[0] == bg[0] && q[1] == bg[1] && q[2] == bg[2]) continue;
        if (x < p.w / 2) {
          west++;
        } else {
          east++;
          east_colours.insert((unsigned long)q[0] << 16 | q[1] << 8 | q[2]);
        }
      }
    // A window over the graphics area is named when the picture is wrong.
    const auto shown = [&] {
      std::string out = " (windows shown:";
      for (const std::string &t : qtest::viewable_window_titles(m.display())) out += " \"" + t + "\"";
      return out + ")";
    };
    EXPECT_LT(west, 50) << what << ": West shows" << shown();
    EXPECT_GT(east, 2000) << what << ": East does not show" << shown();
    EXPECT_GE(east_colours.size(), 6u) << what << ": East is not coloured by g" << shown();
  }

  // A context file saved after the mapping: East coloured by g, West hidden.
  static void expect_mapped_context(const std::string &file, const std::string &what) {
    const std::string text = qtest::read_file(file);
    EXPECT_NE(text.find("part: colorby_palette g\n"), std::string::npos) << what << "\n" << text;
    EXPECT_EQ(text.find("part: colorby_palette f\n"), std::string::npos) << what << "\n" << text;
    EXPECT_NE(text.find("part: visible OFF\n"), std::string::npos) << what << "\n" << text;
  }

  static qtest::TempDir *dir_;
  std::unique_ptr<qtest::TempDir> work_;
};
qtest::TempDir *ContextMapClient::dir_ = nullptr;

// A person restores the context from File > Restore > Context... and maps
// with the pointer; the session, played in a fresh client with the same
// mapping given, shows the same picture.
TEST_F(ContextMapClient, APersonMapsPartsAndVariableAndTheSessionPlaysAgain) {
  MappedClient m(dir_->path(), {"-p", dir_->file("build.cmd")});
  ASSERT_EQ(m.c->connect_driver(), "Hello Command Driver") << m.c->client->err();
  ASSERT_EQ(m.c->driver.send("command: delay 0", 30000), "ok");
  const std::string marker = work_->file("person.done");
  const std::string ctx = context_with_marker("person.ctx", marker);

  // File > Restore > Context..., the file typed into the File Selection, OK.
  ASSERT_TRUE(m.press("fileMenuMenuCascadeBG"));
  ASSERT_TRUE(m.press("restoreMenuMenuCascadeBG"));
  ASSERT_TRUE(m.press("restoreMenu0PushBG"));
  WidgetPlace fsb;
  ASSERT_TRUE(qtest::wait_for_widget_place(m.places, "FileSelectDialog", &fsb, 60000))
      << "no File Selection\n" << m.c->client->err();
  const auto in_fsb = [&](const WidgetPlace &p) {
    return p.x >= fsb.x && p.y >= fsb.y && p.x + p.w <= fsb.x + fsb.w && p.y + p.h <= fsb.y + fsb.h;
  };
  ASSERT_TRUE(m.press("Text", in_fsb));
  // What the field held (the folder), wherever the click left the cursor.
  std::vector<std::string> erase{"key", "--clearmodifiers"};
  for (int k = 0; k < 200; k++) erase.insert(erase.end(), {"BackSpace", "Delete"});
  ASSERT_TRUE(qtest::keys_to_focused(m.display(), m.places, "Text", 0, erase, in_fsb));
  ASSERT_TRUE(qtest::keys_to_focused(m.display(), m.places, "Text", 0,
                                     {"type", "--delay", "0", ctx}, in_fsb));
  ASSERT_TRUE(m.press("OK", in_fsb));

  // While the restore waits for the person's mapping, a driver asks for a
  // context to be saved: the line waits for the restore's end, then saves
  // the whole restored scene and is answered.
  WidgetPlace mapping;
  ASSERT_TRUE(qtest::wait_for_widget_place(m.places, "CmdMapList1ScrolledList", &mapping, 60000))
      << "no mapping dialog\n" << m.c->client->err();
  const std::string during = work_->file("during.ctx");
  ASSERT_TRUE(m.c->driver.send_only("file: save_context " + during));

  m.map_with_pointer(true);
  if (HasFatalFailure()) return;
  // The restore done: its line goes into the session record once the
  // whole file played; its last line ran.
  const std::string record_name = qtest::session_record_name(m.c->client->err());
  ASSERT_NE(record_name, "") << m.c->client->err();
  const std::string restored = "file: restore_context " + ctx + "\n";
  ASSERT_TRUE(qtest::wait_for_files(
      {record_name.substr(0, record_name.rfind('/'))},
      [&] { return qtest::read_file(record_name).find(restored) != std::string::npos; }, 60000))
      << m.c->client->err();
  EXPECT_EQ(access(marker.c_str(), F_OK), 0) << "the context's last line did not run";
  EXPECT_EQ(qtest::strip_nul(m.c->driver.recv(60000)), "ok") << m.c->client->err();
  expect_mapped_context(during, "saved by a driver during the restore");
  expect_mapped(m, "person");
  const std::string shown = work_->file("person.ppm");

  // The session record played in a fresh client that read nothing: the
  // record reads the case the start read, the mapping is asked for again
  // and given the same, the same picture.
  MappedClient fresh(dir_->path(), {}, false);
  ASSERT_EQ(fresh.c->connect_driver(), "Hello Command Driver") << fresh.c->client->err();
  ASSERT_TRUE(fresh.c->driver.send_only("play: " + record_name));
  fresh.map_with_pointer(true);
  if (HasFatalFailure()) return;
  EXPECT_EQ(qtest::strip_nul(fresh.c->driver.recv(60000)), "ok") << fresh.c->client->err();
  expect_mapped(fresh, "replayed");
  EXPECT_LE(qtest::differing_pixels(shown, work_->file("replayed.ppm"), 25), 40)
      << "the replay shows another picture; windows shown by the first client:"
      << ::testing::PrintToString(qtest::viewable_window_titles(m.display()))
      << ", by the fresh one: " << ::testing::PrintToString(qtest::viewable_window_titles(fresh.display()));
}

// A restore reached by a line waits for the mapping given with the pointer;
// then the rest of the context and the lines after it are played, and a
// driver's line is answered.  Road by road: the driver's own line, a
// driver's "play:" of a command file, a command file played at start.
TEST_F(ContextMapClient, ARestoreByALineWaitsForTheMappingAndPlaysOn) {
  enum Through { DRIVER_LINE, DRIVER_PLAY, PLAYED_AT_START };
  struct Road {
    const char *name;
    Through through;
  } roads[] = {{"driver_line", DRIVER_LINE},
               {"driver_play", DRIVER_PLAY},
               {"played_at_start", PLAYED_AT_START}};
  for (const Road &road : roads) {
    SCOPED_TRACE(road.name);
    const std::string name = road.name;
    const std::string marker = work_->file(name + ".done"), after = work_->file(name + ".after");
    const std::string ctx = context_with_marker(name + ".ctx", marker);
    const std::string restore = "file: restore_context " + ctx;
    const std::string cmds = work_->file(name + ".cmd");
    qtest::write_file(cmds, std::string(road.through == PLAYED_AT_START ? Build : "VERSION 7.1\n") +
                                restore + "\nshell: touch " + after + "\n");
    MappedClient m(dir_->path(),
                   {"-p", road.through == PLAYED_AT_START ? cmds : dir_->file("build.cmd")});
    if (road.through == PLAYED_AT_START) {
      // The client plays the file before it serves a driver.
      m.map_with_pointer(true);
      if (HasFatalFailure()) return;
      ASSERT_EQ(m.c->connect_driver(), "Hello Command Driver") << m.c->client->err();
    } else {
      ASSERT_EQ(m.c->connect_driver(), "Hello Command Driver") << m.c->client->err();
      ASSERT_EQ(m.c->driver.send("command: delay 0", 30000), "ok");
      ASSERT_TRUE(m.c->driver.send_only(road.through == DRIVER_LINE ? restore : "play: " + cmds));
      m.map_with_pointer(true);
      if (HasFatalFailure()) return;
      EXPECT_EQ(qtest::strip_nul(m.c->driver.recv(60000)), "ok") << m.c->client->err();
      if (road.through == DRIVER_LINE) {
        EXPECT_EQ(m.c->driver.send("shell: touch " + after, 30000), "ok");
      }
    }
    EXPECT_EQ(access(marker.c_str(), F_OK), 0) << "the context's last line did not run";
    EXPECT_EQ(access(after.c_str(), F_OK), 0) << "the line after the restore did not run";
    EXPECT_EQ(m.c->client->err().find("stopped at its line"), std::string::npos)
        << m.c->client->err();
    expect_mapped(m, name);
  }
}

// The mapping dialog closed without a mapping: the context stops at its
// first line naming the old variable, the driver's line is answered ERROR
// with that line named, and the driver's next line is served.
TEST_F(ContextMapClient, ClosedWithoutAMappingTheDriversLineIsAnswered) {
  MappedClient m(dir_->path(), {"-p", dir_->file("build.cmd")});
  ASSERT_EQ(m.c->connect_driver(), "Hello Command Driver") << m.c->client->err();
  ASSERT_EQ(m.c->driver.send("command: delay 0", 30000), "ok");
  const std::string marker = work_->file("unmapped.done");
  const std::string ctx = context_with_marker("unmapped.ctx", marker);
  ASSERT_TRUE(m.c->driver.send_only("file: restore_context " + ctx));
  m.map_with_pointer(false);
  if (HasFatalFailure()) return;
  EXPECT_EQ(qtest::strip_nul(m.c->driver.recv(60000)), "ERROR") << m.c->client->err();
  std::string said = m.c->client->err();
  for (char &ch : said)
    if (ch == '\n') ch = ' ';  // the error text breaks long lines at a blank
  EXPECT_NE(said.find("No variable named \"f\""), std::string::npos) << said;
  EXPECT_NE(said.find("Command file " + ctx + " stopped at its line"), std::string::npos) << said;
  EXPECT_NE(access(marker.c_str(), F_OK), 0) << "the context ran past the refused line";
  EXPECT_EQ(m.c->driver.send("command: delay 0", 30000), "ok");
}

}  // namespace context_map_roads
