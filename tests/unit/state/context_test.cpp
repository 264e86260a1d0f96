// The context file writer: with a scripted case server answering "send
// computed order", save_context_file writes the head, the sections in order,
// computed variables in the server's order and created parts after their
// parents, part selections by name; its companions appear whole beside it,
// or nothing appears when a part of the save fails, and the session's
// recording settings come back on every return.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "../parts/parts_fixture.h"
#include "base/screen.h"
#include "client/command_dlog.h"
#include "harness.h"
#include "model/case_files.h"
#include "model/palette.h"
#include "model/viewports.h"
#include "render/disobj.h"
#include "view/saved_view.h"
#include "view/viewports.h"
#include "record_capture.h"
#include "state/context.h"
#include "state/partbuild_text.h"
#include "test_variables.h"

using namespace qtest;

namespace {

std::set<std::string> files_in(const std::string &dir) {
  std::set<std::string> names;
  if (DIR *d = opendir(dir.c_str())) {
    while (dirent *e = readdir(d))
      if (e->d_name[0] != '.') names.insert(e->d_name);
    closedir(d);
  }
  return names;
}

// The section titles of a context text, in order.
std::vector<std::string> titles(const std::string &text) {
  std::vector<std::string> lines = split_lines(text), found;
  for (size_t k = 1; k + 1 < lines.size(); k++)
    if (lines[k - 1] == "#" && lines[k + 1] == "#" && lines[k].rfind("# ", 0) == 0 &&
        lines[k].find(':') == std::string::npos)
      found.push_back(lines[k]);
  return found;
}

int Keyframes = 0;          // what the fake keyframe module reports
int Keyframe_result = 1;    // and what its write returns
int keyframes_defined() { return Keyframes; }
int keyframes_write(const char *path) {
  if (Keyframe_result < 0) return Keyframe_result;
  FILE *fp = fopen(path, "w");
  if (!fp) return -1;
  fputs("keyframes\n", fp);
  return fclose(fp) == 0 ? 1 : -1;
}

class ContextWriter : public PartsTest {
 protected:
  void SetUp() override {
    PartsTest::SetUp();
    keep_calls_ = Context_calls;
    keep_by_number_ = Cmd_record_parts_by_number;
    keep_recrdr_ = Recrdr;
    keep_read_ = Data_readcmds[0];
    keep_read_len_ = Data_readcmds_len[0];
    Context_calls.keyframes_defined = keyframes_defined;
    Context_calls.keyframes_write = keyframes_write;
    Keyframes = 0;
    Keyframe_result = 1;
    Cmd_record_parts_by_number = 1;
    Recrdr = 0;
    Data_readcmds[0] = read_text_;
    Data_readcmds_len[0] = (int)sizeof read_text_;
  }
  void TearDown() override {
    Context_calls = keep_calls_;
    Cmd_record_parts_by_number = keep_by_number_;
    Recrdr = keep_recrdr_;
    Data_readcmds[0] = keep_read_;
    Data_readcmds_len[0] = keep_read_len_;
    for (Variable_rec &v : rows_) free(v.expression);
    PartsTest::TearDown();
  }

  // Model part 1 with build commands; a clip of a clip (3) in the row before
  // the clip (2) it was made from; group 4 holding model parts 5 and 6, group
  // 7 left with its member 8 alone; variable
  // temperature and, computed from it on part 1, t2.
  void make_session() {
    ASSERT_NE(model_part(1, "block"), nullptr);
    ASSERT_EQ(save_model_part_build_instructions(1, Build), 1);
    ASSERT_NE(add_part({3, 0, PART_CLIP, "clip of clip", -1, {2}, false}), nullptr);
    ASSERT_NE(add_part({2, 0, PART_CLIP, "clip of block", -1, {1}, false}), nullptr);
    ASSERT_NE(add_part({4, 0, PART_MODEL, "grp", -1, {5, 6}, true}), nullptr);
    ASSERT_NE(add_part({5, 0, PART_MODEL, "member", 4, {}, false}), nullptr);
    ASSERT_NE(add_part({6, 0, PART_MODEL, "second member", 4, {}, false}), nullptr);
    ASSERT_NE(add_part({7, 0, PART_MODEL, "lone", -1, {8}, true}), nullptr);
    ASSERT_NE(add_part({8, 0, PART_MODEL, "left alone", 7, {}, false}), nullptr);
    Variable_rec t = variable_row("temperature", 0, 0, 1);
    t.loaded[0] = 1;
    t.server_id[0] = 7;
    Variable_rec t2 = variable_row("t2", 0, 1, 1);
    t2.computed = 1;
    t2.expression = strdup("temperature*2");
    t2.computed_part_cnt = 1;
    t2.computed_parts = &computed_on_;
    t2.server_id[0] = 9;
    rows_ = {t, t2};
    for (const Variable_rec &v : rows_) vars_.add(v);
  }

  static constexpr const char *Build = "# data_partbuild: select_all\n# data_partbuild: create";
  char read_text_[16] = "# data: read";
  int computed_on_ = 1;
  std::vector<Variable_rec> rows_;
  TestVariables vars_;
  TempDir dir_{"context"};

 private:
  Context_calls_rec keep_calls_;
  int keep_by_number_ = 1, keep_recrdr_ = 0, keep_read_len_ = 0;
  char *keep_read_ = nullptr;
};

TEST_F(ContextWriter, WritesHeadSectionsAndCreatedThingsInDependencyOrder) {
  make_session();
  CaseLink &server = connect_case(0);
  Keyframes = 2;
  const std::string path = dir_.file("c");
  int result = 0;
  {
    ClientCall call(this, [&] { result = save_context_file(path.c_str()); });
    // The request goes out alone; the reply names a part the client does not
    // have and the computed variable, never the clips.
    EXPECT_EQ(server.peer.recv(23), str("send computed order"));
    ASSERT_TRUE(server.peer.send(i32(2) + ints({99, 9}) + ints({-3, 1})));
    ASSERT_TRUE(call.finished_within(30000));
  }
  ASSERT_EQ(result, 1);
  EXPECT_EQ(files_in(dir_.path()), (std::set<std::string>{"c", "c_view", "c_palettes", "c_keyf"}));
  EXPECT_EQ(read_file(path + "_keyf"), "keyframes\n");
  // Renamed into place with the permissions of a plain create.
  const mode_t mask = umask(0);
  umask(mask);
  for (const char *suffix : {"", "_view", "_palettes", "_keyf"}) {
    struct stat st {};
    ASSERT_EQ(stat((path + suffix).c_str(), &st), 0) << suffix;
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << suffix;
  }

  const std::string text = read_file(path);
  const std::string head =
      "VERSION 7.100000\ncommand: delay_refresh ON\n# Quivane context file version 1.0\n#\n"
      "# File Information\n# 12\n# data: read\n#\n"
      "# Number Model Parts : 4\n"
      "# Part Name          : block\n# " + std::to_string(24 + strlen(Build) + 22) +
      "\n# data_partbuild: begin\n" + Build + "\n# data_partbuild: end\n"
      "# Part Name          : member\n# 46\n# data_partbuild: begin\n# data_partbuild: end\n"
      "# Part Name          : second member\n# 46\n# data_partbuild: begin\n# data_partbuild: end\n"
      "# Part Name          : left alone\n# 46\n# data_partbuild: begin\n# data_partbuild: end\n"
      "#\n# Number Orig. Variables: 1\n# Variable Name         : temperature\n#\n";
  ASSERT_EQ(text.substr(0, head.size()), head);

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
  EXPECT_EQ(titles(text), want) << text;
  EXPECT_EQ(count_of(text, "\nview_transf: restore_view " + path + "_view\n"), 2) << text;
  // The palettes' companion is restored when it holds a palette: the
  // restore of an empty one fails.
  EXPECT_EQ(text.find("\nfunction: restore " + path + "_palettes\n") != std::string::npos,
            !read_file(path + "_palettes").empty())
      << text;
  const std::string last = "\nanim_keyframe: restore " + path + "_keyf\n";
  EXPECT_EQ(text.rfind(last), text.size() - last.size()) << text;
  EXPECT_NE(text.find("\nvariables: activate temperature\n"), std::string::npos) << text;
  // The settings are written whether or not the session records.
  EXPECT_NE(text.find("\nsolution_time: update_type discrete\n"), std::string::npos) << text;

  // Section 9: the variable with the parts it was computed on, then the
  // clip before the clip made from it; every selection by name.
  size_t created = text.find("# Attributes To Restore Created Parts and Created Variables.");
  size_t visual = text.find("# Visual Part Attribute Settings.");
  const std::string s9 = text.substr(created, visual - created);
  const std::string by_block =
      "part: select_partname_begin\n\"block\"\npart: select_partname_end\n";
  size_t evaluate = s9.find(by_block + "variables: evaluate t2 = temperature*2\n");
  size_t first = s9.find(by_block + "clip: begin\n");
  size_t second = s9.find("part: select_partname_begin\n\"clip of block\"\n"
                          "part: select_partname_end\n"
                          "clip: begin\n");
  ASSERT_NE(evaluate, std::string::npos) << s9;
  ASSERT_NE(first, std::string::npos) << s9;
  ASSERT_NE(second, std::string::npos) << s9;
  EXPECT_LT(evaluate, first);
  EXPECT_LT(first, second);
  EXPECT_EQ(count_of(s9, "clip: create\n"), 2) << s9;
  EXPECT_EQ(s9.find("select_begin"), std::string::npos) << "no selection by number\n" << s9;
  // Section 16: the group of its members.
  EXPECT_NE(text.find("part: select_partname_begin\n\"member\" \"second member\"\n"
                      "part: select_partname_end\npart: group grp\n"),
            std::string::npos)
      << text;
  // A group left with one member writes no group line: a group of one part
  // is refused, and the restore would stop there.
  EXPECT_EQ(text.find("part: group lone"), std::string::npos) << text;

  // The session is as it was: no context file open, selections by number,
  // recording off.
  EXPECT_EQ(Context_file, nullptr);
  EXPECT_EQ(Cmd_record_parts_by_number, 1);
  EXPECT_EQ(Recrdr, 0);
}

// A save that fails leaves none of its files behind, and the session
// records as before: by number, to the session record.
TEST_F(ContextWriter, FailedSaveLeavesNoFilesAndTheRecordingAsItWas) {
  make_session();
  struct Case {
    const char *name;
    std::string path;
    int keyframe_result;
    int want;
  } cases[] = {
      {"directory missing", dir_.file("none/c"), 1, -1},
      {"keyframe file not written", dir_.file("c"), -1, -4},
  };
  for (const Case &c : cases) {
    Keyframes = 1;
    Keyframe_result = c.keyframe_result;
    EXPECT_EQ(save_context_file(c.path.c_str()), c.want) << c.name;
    EXPECT_TRUE(files_in(dir_.path()).empty()) << c.name;
    EXPECT_EQ(Context_file, nullptr) << c.name;
    EXPECT_EQ(Cmd_record_parts_by_number, 1) << c.name;
    EXPECT_EQ(Recrdr, 0) << c.name;
  }
  // What is recorded next goes to the session's record, selected by number.
  const int numbers[] = {1};
  std::vector<std::string> lines = split_lines(
      recorded_lines([&] { part_rec_selparts(CMD_CAT_PART, 1, numbers, 0); }));
  EXPECT_EQ(lines, (std::vector<std::string>{"part: select_begin", " 1", "part: select_end"}));
}

// Without keyframes there is no keyframe file and no keyframe section; an
// order whose count passes the limit and its arrays is read to its end and
// reported, the parts then follow in table order, and the channel stays in
// step.
TEST_F(ContextWriter, OversizedOrderIsRefusedAndPartsFollowTheTable) {
  make_session();
  CaseLink &server = connect_case(0);
  const std::string path = dir_.file("c");
  int result = 0;
  {
    ClientCall call(this, [&] { result = save_context_file(path.c_str()); });
    EXPECT_EQ(server.peer.recv_str(), "send computed order");
    // A count beyond the limit, arrays that do not hold it.
    ASSERT_TRUE(server.peer.send(i32(CONTEXT_ORDER_MAX + 1) + ints({9}) + ints({1})));
    ASSERT_TRUE(call.finished_within(30000));
  }
  ASSERT_TRUE(server.peer.send_int(5));
  int next = 0;
  EXPECT_EQ(ccrint(server.ch, 1, &next), 0);
  EXPECT_EQ(next, 5) << "the reply was read to its end";
  ASSERT_EQ(result, 1);
  EXPECT_EQ(files_in(dir_.path()), (std::set<std::string>{"c", "c_view", "c_palettes"}));
  const std::string text = read_file(path);
  EXPECT_EQ(text.find("Keyframe"), std::string::npos);
  EXPECT_EQ(text.find("variables: evaluate"), std::string::npos);
  size_t first = text.find("\"block\"\npart: select_partname_end\nclip: begin\n");
  size_t second = text.find("\"clip of block\"\npart: select_partname_end\nclip: begin\n");
  ASSERT_NE(first, std::string::npos) << text;
  ASSERT_NE(second, std::string::npos) << text;
  EXPECT_LT(first, second);
}

// The legends name their palettes as the legend selection reads them: a
// vector component by the variable's name and its letter, a scalar by its
// name and a blank.
TEST_F(ContextWriter, LegendsSelectTheirPalettesByNameAndComponent) {
  remove_all_palettes();
  ASSERT_EQ(new_palette(1, 0, "temperature"), 1);
  ASSERT_EQ(new_palette(2, 1, "velocity"), 1);
  Colorpal_last->var_type = PAL_VAR_VECTOR;
  const std::string palettes = dir_.file("p");
  std::vector<std::string> lines =
      split_lines(recorded_lines([&] { context_annotation_write(palettes.c_str(), "named"); }));
  remove_all_palettes();
  ASSERT_FALSE(lines.empty());
  // The companion is restored when it holds a palette (these two belong to
  // no variable; a variable an earlier test left may hold one).
  EXPECT_EQ(lines[0] == "function: restore named", !read_file(palettes).empty()) << lines[0];
  std::vector<std::string> selected;
  for (size_t k = 0; k + 2 < lines.size(); k++)
    if (lines[k] == "legend: select_palette_begin") selected.push_back(lines[k + 1]);
  EXPECT_EQ(selected, (std::vector<std::string>{"temperature ", "velocity x"}));
}

// A file that is not a context at all, one cut inside a line, or one whose
// view or palette companion is cut short, is refused before any of its
// lines runs; a context trimmed by hand (its grouping
// section and more cut away at a line's end) plays, and a line of it that fails is reported by the player and fails
// the restore, which ended at it.
TEST_F(ContextWriter, WhatIsNotAContextIsRefusedATrimmedOnePlays) {
  const std::string body = "VERSION 7.100000\ncommand: part_selection_by name\n";
  const std::string tail = "#\n# Part grouping commands.\n#\n";
  const std::string trimmed = "VERSION 7.100000\n#\n# View commands.\n#\n"
                              "command: part_selection_by name\ncommand: part_selection_by banana\n";
  // Companions that are cut short: a view file and a palette file.
  const std::string view = dir_.file("p_view"), palettes = dir_.file("p_palettes");
  ASSERT_EQ(savvew(view.c_str()), 1);
  write_file(view, read_file(view).substr(0, 1000));
  write_file(palettes, "variable_type scalar\nvariable 'temperature'\nnumber_of_levels 2\ncolors\n");
  struct Case {
    const char *name;
    std::string text;
    const char *message;  // refused with it (nothing runs), or reported by a played line
    bool plays;
    bool ends_refused = false;  // played up to a line that failed
  } cases[] = {
      {"whole", body + tail, nullptr, true},
      {"cut inside a line", body + "#\n# Part grouping", "ends inside a line: it was cut short.",
       false},
      {"trimmed, a failing line", trimmed, "command: part_selection_by -> Incorrect parameter.",
       true, true},
      {"no version", body.substr(17) + tail, "does not begin with its VERSION line.", false},
      {"NUL byte", body + std::string("#\0\n", 3) + tail,
       "holds a line that is not text or too long.", false},
      {"binary", body + "\x7f" "ELF\x02\x01\x01\n" + tail,
       "holds a line that is not text or too long.", false},
      {"long line", body + "# " + std::string(400, 'x') + "\n" + tail,
       "holds a line that is not text or too long.", false},
      {"a view companion cut short", body + "view_transf: restore_view " + view + "\n" + tail,
       "which cannot be restored: no line of the context was played.", false},
      {"a palette companion cut short", body + "function: restore " + palettes + "\n" + tail,
       "which cannot be restored: no line of the context was played.", false},
  };
  for (const Case &c : cases) {
    const std::string path = dir_.file("p");
    write_file(path, c.text);
    Cmd_record_parts_by_number = 1;
    testing::internal::CaptureStderr();
    int r = restore_context_file(path.c_str());
    std::string error = testing::internal::GetCapturedStderr();
    for (char &ch : error)
      if (ch == '\n') ch = ' ';  // the error box breaks long lines at a blank
    if (c.message) {
      EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
    }
    if (c.plays) {
      EXPECT_EQ(r, c.ends_refused ? -1 : 1) << c.name << ": " << error;
      EXPECT_EQ(Cmd_record_parts_by_number, 0) << c.name << ": the file did not play through";
    } else {
      EXPECT_EQ(r, -1) << c.name;
      EXPECT_EQ(Cmd_record_parts_by_number, 1) << c.name << ": a line ran";
    }
    if (!c.message) {
      EXPECT_EQ(error.find("Context file"), std::string::npos) << c.name << ": " << error;
    }
    EXPECT_EQ(Context_restore, 0) << c.name;
  }
}

// The "file:" lines: a name is required, and a context that cannot be
// written fails the line with the save's message.
TEST_F(ContextWriter, FileLinesNeedANameAndReportAFailedSave) {
  struct Case {
    std::string line;
    const char *message;
  } cases[] = {
      {"file: save_context", "file: error in file name for restore of context."},
      {"file: restore_context   ", "file: error in file name for restore of context."},
      {"file: save_context " + dir_.file("none/c"), "Context file save failed."},
  };
  for (const Case &c : cases) {
    testing::internal::CaptureStderr();
    int r = cmd_process(c.line.c_str());
    std::string error = testing::internal::GetCapturedStderr();
    EXPECT_EQ(r, -1) << c.line;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.line << ": " << error;
  }
  EXPECT_TRUE(files_in(dir_.path()).empty());
  EXPECT_EQ(cmd_process(("file: save_context " + dir_.file("c")).c_str()), 1);
  EXPECT_EQ(files_in(dir_.path()), (std::set<std::string>{"c", "c_view", "c_palettes"}));
}

int Dialog_shown = 0;
void count_dialog_shown() { Dialog_shown++; }

// The save dialog's Okay: an overwrite refused keeps the file and shows the
// dialog again; accepted, the save is recorded as a comment. A "??" value of
// the file: line is asked for.
TEST_F(ContextWriter, DialogSaveAsksBeforeOverwritingAndRecordsAComment) {
  void (*kept)() = Context_save_dialog_show;
  Context_save_dialog_show = count_dialog_shown;
  Dialog_shown = 0;
  const std::string path = dir_.file("c");
  write_file(path, "mine\n");
  screen_console_script({"no"});
  testing::internal::CaptureStderr();
  EXPECT_EQ(context_save_named(path.c_str()), 0);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(Dialog_shown, 1);
  EXPECT_EQ(read_file(path), "mine\n");
  EXPECT_EQ(files_in(dir_.path()), (std::set<std::string>{"c"}));

  screen_console_script({"yes"});
  std::vector<std::string> lines;
  testing::internal::CaptureStderr();
  lines = split_lines(recorded_lines([&] { EXPECT_EQ(context_save_named(path.c_str()), 1); }));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(lines, (std::vector<std::string>{"#file: save_context " + path}));
  EXPECT_EQ(read_file(path).rfind("VERSION 7.100000\n", 0), 0u);
  Context_save_dialog_show = kept;

  const std::string asked = dir_.file("asked");
  screen_console_script({asked});
  EXPECT_EQ(cmd_process("file: save_context ??Context file name"), 1);
  EXPECT_EQ(read_file(asked).rfind("VERSION 7.100000\n", 0), 0u);
  screen_console_script({});
}

// Viewports 0, 2 and 5 in use are made again as 0, 1 and 2, each placed in
// the stacking order, and the case's visibility names their new positions.
TEST_F(ContextWriter, ViewportsAreRenumberedInOrder) {
  global_init_viewports();
  for (int k = 0; k < 5; k++) ASSERT_EQ(make_new_viewport(), 1);
  int gone[] = {1, 3, 4}, n = 3;
  current_selected_viewports(&n, gone, 1);
  remove_viewport();
  ASSERT_EQ(viewport_exists(2) + viewport_exists(5) + viewport_exists(3), 2);
  Case_info[0].active = 1;
  Case_num = 0;
  int mask = 1 << 0 | 1 << 5;
  parts_visible_by_case(0, &mask, 1);
  std::vector<std::string> lines = split_lines(recorded_lines([] {
    save_context_viewports();
    save_context_caseviewpvis();
  }));
  global_init_viewports();
  Case_viewport_visibility_set = 0;  // every case sees every viewport again
  std::vector<std::string> made, stacked;
  for (size_t k = 0; k < lines.size(); k++) {
    if (lines[k].rfind("viewport: new_or_mod ", 0) == 0) made.push_back(lines[k].substr(21));
    if (lines[k].rfind("viewport: stacking_order ", 0) == 0 && k >= 2)
      stacked.push_back(lines[k - 2] + " at " + lines[k].substr(25));
  }
  EXPECT_EQ(made, (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(stacked, (std::vector<std::string>{" 0 at 0", " 1 at 1", " 2 at 2"}));
  EXPECT_EQ(lines.back(), "case: viewports 1 3");
}

}  // namespace
