// The interactive probe against scripted case servers: "query_interact:"
// lines set the probe up, a given-node probe locates the node and asks for
// its value, the listing shows it, a time change locates it again (a node
// the server no longer has leaves the entry undefined until it returns),
// the stack keeps the newest entries, the listing file reads back, and a
// deleted part takes its entries along without shifting the others.
#include "query/probe.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "base/screen.h"
#include "case_peer.h"
#include "harness.h"
#include "client/command_dlog.h"
#include "model/time_steps.h"
#include "model/variables.h"
#include "model/tools.h"
#include "parts/part_delete.h"
#include "query/probe_cmds.h"
#include "query/query_time.h"
#include "query_fixture.h"
#include "record_capture.h"

namespace {

using namespace qtest;

std::vector<std::string> Probe_errors;

int probe_error(const char *text, int) {
  Probe_errors.push_back(strncmp(text, "ERROR: ", 7) == 0 ? text + 7 : text);
  return 1;
}

class Probe : public QueryTest {
 protected:
  void SetUp() override {
    QueryTest::SetUp();
    iq_probe_reset();
    kept_time_ = Current_time;
    Current_time = 0;
    // The tools shown as in a fresh run, none, whatever an earlier test
    // turned on: the probe's lines record the tool changes it makes.
    kept_tools_[0] = Curson, kept_tools_[1] = Lineon, kept_tools_[2] = Planon;
    Curson = Lineon = Planon = 0;
    Probe_errors.clear();
    screen_ = Screen_ops{};
    screen_.error = probe_error;
    kept_screen_ = screen_installed();
    screen_install(&screen_);
  }
  void TearDown() override {
    screen_install(kept_screen_);
    iq_probe_reset();
    Current_time = kept_time_;
    Curson = kept_tools_[0], Lineon = kept_tools_[1], Planon = kept_tools_[2];
    QueryTest::TearDown();
  }
  static float word(int k) {
    float a[IQ_ATTRIBUTES];
    iq_attributes(a, 0);
    return a[k];
  }
  static std::string listing() {
    std::string heading, text;
    intrprobeq_listing(&heading, &text);
    return heading + "|" + text;
  }
  // "point get query" at p for P (server id 30) without node information.
  static Bytes get_query(const std::vector<float> &p, int time_flag) {
    return str("point get query") + floats(p) + i32(30) + i32(time_flag) + i32(0);
  }
  static Bytes found(int part, int element, float value) {
    return i32(1) + i32(part) + i32(element) + floats({value, 0, 0});
  }

 private:
  float kept_time_ = 0;
  int kept_tools_[3] = {};
  Screen_ops screen_;
  const Screen_ops *kept_screen_ = nullptr;
};

const std::string Heading_scalar = std::string("Type") + "   Value     " + "    ID   " +
                                   "   Coord-X   " + "   Coord-Y   " + "   Coord-Z   " +
                                   "     I   " + "     J   " + "     K   ";

TEST_F(Probe, GivenNodeIsListedAndFollowsTheTime) {
  model_part(1, "block");
  CaseLink &c0 = connect_case(0);
  for (const char *line : {"query_interact: variable P", "query_interact: query node",
                           "query_interact: #_displayed 3"})
    ASSERT_GE(cmd_process(line), 0) << line;
  EXPECT_EQ(word(IQ_VARIABLE), (float)Var_p);
  EXPECT_EQ(word(IQ_TYPE), 0.0f);
  EXPECT_EQ(word(IQ_ACTION), (float)IQ_NODE);
  EXPECT_EQ(Iq_capacity, 3);

  const Bytes locate = str("return xyz given node") + i32(7) + i32(1);
  ScriptedCase s0(&c0.peer, {{locate, i32(1) + floats({1, 2, 3})},
                             {get_query({1, 2, 3}, 1), found(1, 12, 2.5f)},
                             // Time 1: the server no longer has the node; nothing else is asked.
                             {locate, i32(0)},
                             // Time 2: the node is back, a little moved.
                             {locate, i32(1) + floats({1, 2, 4})},
                             {get_query({1, 2, 4}, 1), found(1, 12, 3.5f)}});
  EXPECT_EQ(query_interactive_node(7, 1), 1);
  const std::string coords = "   1.0000e+00   2.0000e+00";
  const std::string no_ijk = "   N/A       N/A       N/A  ";
  EXPECT_EQ(listing(),
            Heading_scalar + "|NOD   2.5000e+00        7" + coords + "   3.0000e+00" + no_ijk);

  Current_time = 1;
  iq_recalc_values();
  ASSERT_EQ(Iq_count, 1);
  EXPECT_EQ(iq_entry(0)->action, -IQ_NODE);
  EXPECT_EQ(iq_entry(0)->node, 7);
  EXPECT_EQ(listing(),
            Heading_scalar + "|NOD Undefined        7" + coords + "   3.0000e+00" + no_ijk);

  Current_time = 2;
  iq_recalc_values();
  EXPECT_EQ(s0.finish(), "");
  EXPECT_EQ(iq_entry(0)->action, IQ_NODE);
  EXPECT_EQ(listing(),
            Heading_scalar + "|NOD   3.5000e+00        7" + coords + "   4.0000e+00" + no_ijk);
  // The wrong entity kind for the action, or no such part: nothing is sent.
  EXPECT_EQ(query_interactive_element(3, 1), IQ_NO_MATCH);
  EXPECT_EQ(query_interactive_node(7, 9), IQ_NO_MATCH);
}

// Lines that set words, and lines refused with the block unchanged.
TEST_F(Probe, CommandLinesSetTheirWordsOrAreRefused) {
  struct Case {
    const char *line;
    int word;
    float value;      // the word afterwards
    const char *err;  // the last message, "" none
  } cases[] = {
      {"query_interact: query request", IQ_METHOD, 1, ""},
      {"query_interact: action continuous", IQ_METHOD, 0, ""},
      {"query_interact: query point", IQ_ACTION, IQ_CURSOR, ""},
      {"query_interact: request_mode pick", IQ_METHOD, 1, ""},
      {"query_interact: display_node_number OFF", IQ_DISPLAY_ID, 0, ""},
      {"query_interact: label_rgb 1 0 0.5", IQ_LABEL_RGB + 2, 0.5f, ""},
      {"query_interact: type 1", IQ_TYPE, 2, ""},
      // Held to the panel's rules, the colour kept whole.
      {"query_interact: label_rgb 1 2 0", IQ_LABEL_RGB + 2, 0.5f,
       "Illegal label color component, RGB should be in range: [0, 1]."},
      {"query_interact: marker_rgb 0 0 -1", IQ_MARKER_RGB + 2, -99,
       "Illegal marker color component, RGB should be in range: [0, 1]."},
      {"query_interact: marker_size 0.25", IQ_MARKER_SIZE, 0.25f, ""},
      {"query_interact: marker_size 0", IQ_MARKER_SIZE, -99, "Marker size should be > 0."},
      {"query_interact: search nearest", IQ_SEARCH, 1, "query_interact: Incorrect parameter."},
      {"query_interact: variable Q", IQ_VARIABLE, -1,
       "query_interact: The variable doesn't exist."},
      // (after the category's own "Parameters of the command were incorrect.")
      {"query_interact: marker_size big", IQ_MARKER_SIZE, -99,
       "query_interact: marker_size - Bad parameter: \"big\" is not a number."},
      {"query_interact: #_displayed 0.4", IQ_DISPLAYED, 1,
       "query_interact: Number of items displayed must be > 0."},
      {"query_interact: 1 0.5 0.5 0.5", IQ_LABEL_RGB + 1, 0,
       "query_interact: Command does not exist."},
  };
  for (const Case &c : cases) {
    Probe_errors.clear();
    float before[IQ_ATTRIBUTES];
    iq_attributes(before, 0);
    const int r = cmd_process(c.line);
    EXPECT_EQ(r < 0, c.err[0] != 0) << c.line;
    EXPECT_EQ(Probe_errors.empty() ? "" : Probe_errors.back(), std::string(c.err)) << c.line;
    float a[IQ_ATTRIBUTES];
    iq_attributes(a, 0);
    // -99: a refused line leaves the word as it was (the marker size may be
    // the automatic one, worked out from whatever view there is).
    if (c.value != -99)
      EXPECT_EQ(a[c.word], c.value) << c.line;
    else
      EXPECT_EQ(a[c.word], before[c.word]) << c.line;
  }
  EXPECT_EQ(word(IQ_ACTION), (float)IQ_CURSOR);
  // The whole block as a context records it: the cursor action by its
  // first keyword, and neither type nor variable.
  float a[IQ_ATTRIBUTES], saved[IQ_ATTRIBUTES];
  iq_attributes(a, 0);
  iq_attributes(saved, 0);
  int flags[IQ_WORDS];
  for (int &f : flags) f = 1;
  const std::string lines = recorded_lines(
      [&] { cmd_setrec_at(saved, a, IQ_WORDS, cmd_find_category("query_interact:"), flags, 1); });
  EXPECT_NE(lines.find("query_interact: query cursor\n"), std::string::npos) << lines;
  EXPECT_NE(lines.find("query_interact: label_rgb 1.0000e+00 0.0000e+00 5.0000e-01\n"),
            std::string::npos)
      << lines;
  EXPECT_EQ(lines.find("variable"), std::string::npos) << lines;
  EXPECT_EQ(split_lines(lines).size(), 18u) << lines;
}

// Five XYZ probes into a stack of 3, then 2 and 1 kept; the two-entry
// listing with its distance written to a file and read back.
TEST_F(Probe, StackKeepsTheNewestAndTheListingFileReadsBack) {
  model_part(1, "block");
  CaseLink &c0 = connect_case(0);
  for (const char *line : {"query_interact: variable P", "query_interact: query xyz",
                           "query_interact: #_displayed 3", "query_interact: display_id OFF"})
    ASSERT_GE(cmd_process(line), 0) << line;
  std::vector<CaseStep> steps;
  for (int k = 1; k <= 5; k++)
    steps.push_back({get_query({(float)k, 0, 0}, k == 1), found(1, k, 10.0f * k)});
  ScriptedCase s0(&c0.peer, steps);
  for (int k = 1; k <= 5; k++) {
    const float p[3] = {(float)k, 0, 0};
    EXPECT_EQ(query_interactive_xyzijk(p, 1, IQ_XYZ), 1);
  }
  EXPECT_EQ(s0.finish(), "");
  auto values = [] {
    std::vector<float> v;
    for (int e = 0; e < Iq_count; e++) v.push_back(iq_entry(e)->output[0]);
    return v;
  };
  EXPECT_EQ(values(), (std::vector<float>{30, 40, 50}));
  ASSERT_GE(cmd_process("query_interact: #_displayed 2"), 0);
  EXPECT_EQ(values(), (std::vector<float>{40, 50}));

  char dir[] = "/tmp/probe_listXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string file = std::string(dir) + "/values.txt";
  ASSERT_EQ(intrprobeq_text_save(file.c_str()), 1);
  std::ifstream in(file);
  std::stringstream all;
  all << in.rdbuf();
  const std::string heading = std::string("Type") + "   Value     " + "   Coord-X   " +
                              "   Coord-Y   " + "   Coord-Z   " + "     I   " + "     J   " +
                              "     K   ";
  const std::string tail = "   0.0000e+00   0.0000e+00   N/A       N/A       N/A  ";
  EXPECT_EQ(all.str(), heading + "\n" + std::string(heading.size(), '-') + "\n" +
                           "XYZ   4.0000e+01    4.0000e+00" + tail + "\n" +
                           "XYZ   5.0000e+01    5.0000e+00" + tail + "\n" +
                           "Distance = 1 (between Probe 1 and Probe 2)\n");
  unlink(file.c_str());
  rmdir(dir);

  ASSERT_GE(cmd_process("query_interact: #_displayed 1"), 0);
  EXPECT_EQ(values(), (std::vector<float>{50}));
  std::string heading_one, text;
  intrprobeq_listing(&heading_one, &text);
  EXPECT_EQ(text.find("Distance"), std::string::npos);
  // A name whose '~' names no user writes nothing.
  EXPECT_EQ(intrprobeq_text_save("~no_such_user_here/values.txt"), -1);
  EXPECT_EQ(Probe_errors.back(), "Could not expand '~', try full name.");
  // The action none empties the stack.
  ASSERT_GE(cmd_process("query_interact: query none"), 0);
  EXPECT_EQ(Iq_count, 0);
  EXPECT_EQ(listing(), "|");
}

// The listing's save goes where a plain write would: through a link to the
// file it names (the link stays, the file keeps its mode), and never over a
// directory, FIFO or device, which are refused by name and left as they
// were; a name that cannot be made says why.
TEST_F(Probe, ListingSaveFollowsLinksKeepsModesAndRefusesWhatIsNoFile) {
  char dir_template[] = "/tmp/probe_targetsXXXXXX";
  ASSERT_NE(mkdtemp(dir_template), nullptr);
  const std::string dir = dir_template;
  const auto at = [&](const std::string &name) { return dir + "/" + name; };
  const auto text_of = [](const std::string &path) {
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  };
  const auto mode_of = [](const std::string &path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 ? st.st_mode : 0u;
  };
  struct Row {
    const char *what;
    std::function<std::string()> make;  // makes the target, gives the name saved to
    const char *said;                   // the error's words, "" for a save that works
    std::function<void()> check;        // what is on disk afterwards
  };
  const std::vector<Row> rows = {
      {"a link to a file",
       [&] {
         qtest::write_file(at("real.txt"), "old");
         chmod(at("real.txt").c_str(), 0600);
         symlink("real.txt", at("link.txt").c_str());
         return at("link.txt");
       },
       "",
       [&] {
         EXPECT_TRUE(S_ISLNK(mode_of(at("link.txt"))));
         EXPECT_EQ(text_of(at("real.txt")), text_of(at("plain.txt")));
         EXPECT_EQ(mode_of(at("real.txt")) & 07777, 0600u);
       }},
      {"a link to a file not there yet",
       [&] {
         symlink("made.txt", at("dangling.txt").c_str());
         return at("dangling.txt");
       },
       "",
       [&] {
         EXPECT_TRUE(S_ISLNK(mode_of(at("dangling.txt"))));
         EXPECT_EQ(text_of(at("made.txt")), text_of(at("plain.txt")));
       }},
      {"a FIFO",
       [&] {
         mkfifo(at("pipe").c_str(), 0600);
         return at("pipe");
       },
       "is a FIFO, not a regular file", [&] { EXPECT_TRUE(S_ISFIFO(mode_of(at("pipe")))); }},
      {"a link to a FIFO",
       [&] {
         mkfifo(at("pipe2").c_str(), 0600);
         symlink("pipe2", at("to_pipe").c_str());
         return at("to_pipe");
       },
       "is a FIFO, not a regular file", [&] { EXPECT_TRUE(S_ISFIFO(mode_of(at("pipe2")))); }},
      {"a character device",
       [&] {
         // The null device's numbers, made here: only root may make one.
         if (mknod(at("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) return std::string();
         return at("null");
       },
       "is a character device, not a regular file",
       [&] { EXPECT_TRUE(S_ISCHR(mode_of(at("null")))); }},
      {"a directory",
       [&] {
         mkdir(at("folder").c_str(), 0700);
         return at("folder");
       },
       "is a directory, not a regular file", [&] { EXPECT_TRUE(S_ISDIR(mode_of(at("folder")))); }},
      {"a missing folder", [&] { return at("none/values.txt"); }, "cannot be created: its folder",
       [] {}},
      {"a name of 255 characters", [&] { return at(std::string(255 - dir.size() - 1, 'n')); },
       "File and path name too long.", [] {}},
  };
  // What a save to a plain new file holds, for the saves through links.
  ASSERT_GE(cmd_process(("query_interact: save " + at("plain.txt")).c_str()), 0);
  ASSERT_NE(text_of(at("plain.txt")), "old");
  for (const Row &r : rows) {
    SCOPED_TRACE(r.what);
    const std::string name = r.make();
    if (name.empty()) {
      ASSERT_NE(geteuid(), 0u) << "the device could not be made";
      continue;  // not root: this row alone is skipped
    }
    Probe_errors.clear();
    const int result = cmd_process(("query_interact: save " + name).c_str());
    if (!*r.said) {
      EXPECT_GE(result, 0);
      EXPECT_TRUE(Probe_errors.empty()) << Probe_errors.front();
    } else {
      EXPECT_LT(result, 0);
      ASSERT_FALSE(Probe_errors.empty());
      EXPECT_NE(Probe_errors.front().find(r.said), std::string::npos) << Probe_errors.front();
    }
    r.check();
  }
  // Nothing else was left in the folder: no temporary file of a refused save.
  for (const char *name : {"plain.txt", "real.txt", "link.txt", "made.txt", "dangling.txt", "pipe", "pipe2",
                           "to_pipe", "null", "folder"}) {
    unlink(at(name).c_str());
  }
  rmdir(at("folder").c_str());
  EXPECT_EQ(rmdir(dir.c_str()), 0) << "something was left in " << dir;
}

// A deleted part's entries go; entries of parts after it in the table keep
// pointing at their own part.
TEST_F(Probe, DeletedPartTakesItsEntriesAlong) {
  model_part(1, "first");
  model_part(2, "second");
  CaseLink &c0 = connect_case(0);
  for (const char *line :
       {"query_interact: variable P", "query_interact: query xyz", "query_interact: #_displayed 3"})
    ASSERT_GE(cmd_process(line), 0) << line;
  ScriptedCase s0(&c0.peer, {{get_query({1, 0, 0}, 1), found(2, 1, 1)},
                             {get_query({2, 0, 0}, 0), found(1, 1, 2)},
                             {get_query({3, 0, 0}, 0), found(2, 1, 3)}});
  for (int k = 1; k <= 3; k++) {
    const float p[3] = {(float)k, 0, 0};
    EXPECT_EQ(query_interactive_xyzijk(p, k == 2 ? 1 : 2, IQ_XYZ), 1);
  }
  EXPECT_EQ(s0.finish(), "");
  ASSERT_EQ(Iq_count, 3);
  local_delete_part(1);
  ASSERT_EQ(Iq_count, 2);
  for (int e = 0; e < 2; e++) {
    ASSERT_GE(iq_entry(e)->part, 0);
    EXPECT_EQ(parts[iq_entry(e)->part]->number, 2) << e;
  }
  EXPECT_EQ(iq_entry(1)->output[0], 3.0f);
}

}  // namespace

namespace {

// Replies whose arrays do not hold three values add nothing, and the link
// stays in step for the next probe.
TEST_F(Probe, MalformedRepliesAddNothing) {
  model_part(1, "block");
  CaseLink &c0 = connect_case(0);
  for (const char *line : {"query_interact: variable P", "query_interact: query node"})
    ASSERT_GE(cmd_process(line), 0) << line;
  const Bytes locate = str("return xyz given node") + i32(7) + i32(1);
  ScriptedCase s0(&c0.peer,
                  {{locate, i32(1) + floats({1, 2})},
                   {locate, i32(1) + floats({1, 2, 3})},
                   {get_query({1, 2, 3}, 1), i32(1) + i32(1) + i32(4) + floats({1, 2, 3, 4})},
                   {locate, i32(1) + floats({1, 2, 3})},
                   {get_query({1, 2, 3}, 0), found(1, 4, 6.5f)}});
  EXPECT_NE(query_interactive_node(7, 1), 1);
  EXPECT_EQ(query_interactive_node(7, 1), 1);
  EXPECT_EQ(Iq_count, 0);
  EXPECT_EQ(query_interactive_node(7, 1), 1);
  EXPECT_EQ(s0.finish(), "");
  ASSERT_EQ(Iq_count, 1);
  EXPECT_EQ(iq_entry(0)->output[0], 6.5f);
}

}  // namespace

namespace {

// A given-entity probe on a part of another case than the current one asks
// that part's own server, with that server's id of the variable.
TEST_F(Probe, GivenProbeAsksThePartsOwnServer) {
  model_part(1, "zero", 0);
  model_part(2, "one", 1);
  CaseLink &c0 = connect_case(0);
  CaseLink &c1 = connect_case(1);
  Case_num = 0;
  for (const char *line : {"query_interact: variable P", "query_interact: query node"})
    ASSERT_GE(cmd_process(line), 0) << line;
  ScriptedCase s0(&c0.peer, {});
  const Bytes locate = str("return xyz given node") + i32(3) + i32(2);
  ScriptedCase s1(
      &c1.peer,
      {{locate, i32(1) + floats({0, 0, 1})},
       {str("point get query") + floats({0, 0, 1}) + i32(40) + i32(1) + i32(0), found(2, 1, 8.0f)},
       {locate, i32(1) + floats({0, 0, 1})},
       {str("point get query") + floats({0, 0, 1}) + i32(40) + i32(0) + i32(0),
        found(2, 1, 9.0f)}});
  // Two parts, or none, are refused before anything is sent.
  const float node[3] = {3, 0, 0};
  EXPECT_EQ(intrprobeq_getvals_probe(IQ_NODE, {1, 2}, node), -1);
  EXPECT_EQ(Probe_errors.back(), "Please select one part to do the probe query on.");
  EXPECT_EQ(intrprobeq_getvals_probe(IQ_NODE, {}, node), -1);
  EXPECT_EQ(Probe_errors.back(), "Please select only one part to do the probe query on.");
  // The settings as at start keep one entry: the second probe replaces the first.
  EXPECT_EQ(query_interactive_node(3, 2), 1);
  EXPECT_EQ(query_interactive_node(3, 2), 1);
  EXPECT_EQ(s1.finish(), "");
  EXPECT_EQ(s0.finish(), "");
  ASSERT_EQ(Iq_count, 1);
  EXPECT_EQ(iq_entry(0)->output[0], 9.0f);
  EXPECT_EQ(parts[iq_entry(0)->part]->number, 2);
}

}  // namespace

namespace {

// The panel's changes: checked, recorded and stored; the X, Y, Z report
// toggles of a coordinates variable set the coordinate words.
TEST_F(Probe, PanelChangesAreCheckedRecordedAndStored) {
  vars_[1].type = 2;  // T stands for the coordinates here
  const float t = (float)Var_t, off = 0, zero = 0, cursor = IQ_CURSOR;
  const float grey[3] = {0.5f, 0.5f, 0.5f}, bright[3] = {0.5f, 1.5f, 0};
  struct Case {
    int word;
    const float *values;
    int result;
    const char *lines;  // recorded
    const char *err;    // shown, "" none
  } cases[] = {
      {IQ_VARIABLE, &t, 1, "", ""},
      {IQ_VECTOR_BY, &off, 1, "query_interact: coord_report_by_x OFF\n", ""},
      {IQ_ACTION, &cursor, 1, "query_interact: query cursor\ntools: cursor ON\n", ""},
      {IQ_MARKER_RGB, grey, 1, "query_interact: marker_rgb 5.0000e-01 5.0000e-01 5.0000e-01\n", ""},
      {IQ_LABEL_RGB, bright, -1, "",
       "Illegal label color component, RGB should be in range: [0, 1]."},
      {IQ_MARKER_SIZE, &zero, -1, "", "Marker size should be > 0."},
      {IQ_DISPLAYED, &zero, -1, "", "Number of items displayed must be > 0."},
  };
  for (const Case &c : cases) {
    Probe_errors.clear();
    int result = 0;
    const std::string lines =
        recorded_lines([&] { result = intrprobeq_attr_updt(c.word, c.values); });
    EXPECT_EQ(result, c.result) << c.word;
    EXPECT_EQ(lines, c.lines) << c.word;
    EXPECT_EQ(Probe_errors.empty() ? "" : Probe_errors.back(), std::string(c.err)) << c.word;
  }
  float a[IQ_ATTRIBUTES];
  iq_attributes(a, 0);
  EXPECT_EQ(a[IQ_TYPE], 2.0f);
  EXPECT_EQ(a[IQ_VARIABLE], t);
  EXPECT_EQ(a[IQ_COORD_BY], 0.0f);
  EXPECT_EQ(a[IQ_VECTOR_BY], 0.0f);
  EXPECT_EQ(a[IQ_ACTION], (float)IQ_CURSOR);
  EXPECT_EQ(a[IQ_LABEL_RGB + 1], 1.0f);
  EXPECT_EQ(a[IQ_MARKER_RGB + 2], 0.5f);
  EXPECT_EQ(a[IQ_DISPLAYED], 1.0f);
  tools_manage_oneatatime(-1);  // the cursor tool off again
}

}  // namespace

// The label beside each probe marker: the id field and the value fields the
// settings ask for, each after three blanks.
TEST(ProbeLabel, FieldsFollowTheSettings) {
  const float undefined = -1234.5f;
  const float kept_undefined = Undefined;
  Undefined = undefined;
  struct Case {
    const char *what;
    int type, node, elem_id, i;
    float output[4];
    std::vector<int> on;  // settings words set to 1
    const char *label;
  } cases[] = {
      {"scalar outside the variable", 0, 7, -1, -1, {undefined}, {IQ_DISPLAY_ID},
       "   7   Undef. "},
      {"node with its I, J, K", 0, 12, -1, 2, {3.0f}, {IQ_DISPLAY_ID},
       "   12 (I=2, J=3, K=4)    3.00000e+00"},
      {"element id when no node", 0, -1, 41, -1, {0.5f}, {IQ_DISPLAY_ID},
       "   41   5.00000e-01"},
      {"id hidden", 0, 12, -1, -1, {3.0f}, {}, "   3.00000e+00"},
      {"coordinates, y alone", 2, 5, -1, -1, {1, 2, 3}, {IQ_DISPLAY_ID, IQ_COORD_BY + 1},
       "   5   2.00000e+00"},
      {"vector x and magnitude", 1, -1, -1, -1, {1, 2, 3, 4}, {IQ_VECTOR_BY, IQ_VECTOR_BY + 3},
       "   1.00000e+00   4.00000e+00"},
      {"vector outside the variable", 1, -1, -1, -1, {undefined, 2, 3, 4},
       {IQ_VECTOR_BY, IQ_VECTOR_BY + 1},
       "   Undef.    Undef. "},
      {"nothing asked", 2, -1, -1, -1, {1, 2, 3}, {}, ""},
  };
  for (const Case &c : cases) {
    float a[IQ_ATTRIBUTES] = {};
    a[IQ_TYPE] = (float)c.type;
    for (int w : c.on) a[w] = 1.0f;
    Iq_entry_rec e{};
    e.node = c.node;
    e.elem_id = c.elem_id;
    e.ijk[0] = c.i, e.ijk[1] = c.i + 1, e.ijk[2] = c.i + 2;
    for (int k = 0; k < 4; k++) e.output[k] = c.output[k];
    EXPECT_EQ(iq_label_text(e, a), c.label) << c.what;
  }
  Undefined = kept_undefined;
}
