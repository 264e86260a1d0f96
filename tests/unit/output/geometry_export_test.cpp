// Geometry export on small fixture parts: the VRML scene and shape writers
// and the Wavefront writer against golden files (the date line masked),
// the edge cases of their index lists, boxes and mirror copies, the
// "savegeom:" lines and the dialog's checks, and the exact "write_geom"
// exchange with a scripted case server.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "../parts/parts_fixture.h"
#include "anim/timeset.h"
#include "test_variables.h"
#include "time_line.h"
#include "app/test_lines.h"
#include "base/alloc_gate.h"
#include "base/screen.h"
#include "client/cmd_tables.h"
#include "client/command_dlog.h"
#include "model/palette.h"
#include "model/part_table.h"
#include "model/part_attr.h"
#include "model/time_steps.h"
#include "model/viewports.h"
#include "output/output_cmdproc.h"
#include "output/savegeom.h"
#include "output/vrml_scene.h"
#include "output/wavefront.h"
#include "render/active.h"

namespace {

using namespace qtest;

// What the screen was asked to show: error boxes and message-window lines.
std::mutex Shown_lock;
std::vector<std::string> Errors_shown, Lines_shown;
int capture_error(const char *shown, int) {
  std::lock_guard<std::mutex> l(Shown_lock);
  Errors_shown.push_back(shown);
  return 1;
}
int capture_message(const char *text, int) {
  std::lock_guard<std::mutex> l(Shown_lock);
  Lines_shown.push_back(text);
  return 1;
}
int capture_question(const char *, int *answer) {
  *answer = 1;
  return 1;
}

// The main part list's selection for the dialog road.
std::vector<int> Listed_for_dialog;
int dialog_selection(int, int *count, int **internal, int **numbers) {
  *count = (int)Listed_for_dialog.size();
  *internal = (int *)calloc(Listed_for_dialog.size() + 1, sizeof(int));
  *numbers = (int *)calloc(Listed_for_dialog.size() + 1, sizeof(int));
  for (size_t k = 0; k < Listed_for_dialog.size(); k++) (*numbers)[k] = Listed_for_dialog[k];
  return 0;
}

// The file with its date and title lines replaced, as the golden files hold it.
std::string undated(const std::string &path) {
  std::istringstream in(read_file(path));
  std::string out, line;
  while (std::getline(in, line)) {
    if (line.rfind("  info \"Written ", 0) == 0) line = "  info \"Written DATE by Quivane 7.1.0\"";
    if (line.rfind("# Written ", 0) == 0) line = "# Written DATE by Quivane 7.1.0";
    if (line.rfind("  title \"", 0) == 0) line = "  title \"NAME\"";
    out += line + "\n";
  }
  return out;
}
std::string golden(const std::string &name) { return read_file(test_data() + "/export/" + name); }

// The printed points of every "coord Coordinate" node, in order.
std::vector<std::vector<float>> coordinate_nodes(const std::string &text) {
  std::vector<std::vector<float>> nodes;
  for (size_t at = text.find("coord Coordinate {"); at != std::string::npos;
       at = text.find("coord Coordinate {", at + 1)) {
    size_t open = text.find("point [", at), close = text.find("]", open);
    std::istringstream in(text.substr(open + 7, close - open - 7));
    std::vector<float> v;
    std::string word;
    while (in >> word) v.push_back(strtof(word.c_str(), nullptr));
    nodes.push_back(v);
  }
  return nodes;
}

class GeometryExport : public PartsTest {
 protected:
  void SetUp() override {
    PartsTest::SetUp();
    kept_screen_ = screen_installed();
    Screen_ops ops = {};
    ops.error = capture_error;
    ops.message = capture_message;
    ops.question = capture_question;
    ops_ = ops;
    screen_install(&ops_);
    Errors_shown.clear();
    Lines_shown.clear();
    output_install_commands();
    test_lines_install();
    savegeom_settings_reset();
    reset_active_objects();
    Fringt = 0;
    for (float &c : baccol) c = 0;
    dir_ = std::make_unique<TempDir>("qgeom");
  }
  void TearDown() override {
    alloc_gate_fail_after(-1);
    part_selected_parts_windep = kept_list_;
    reset_active_objects();
    savegeom_settings_reset();
    screen_install(kept_screen_);
    PartsTest::TearDown();
  }
  // Part n (case 0) named name with the mesh, shaded in colour rgb and
  // shown (in the active list).
  float *part(int n, const char *name, const std::vector<float> &xyz,
              const std::vector<std::vector<int>> &elements, float r, float g, float b,
              bool solid = true) {
    add_part({n, 0, PART_MODEL, name, -1, {}, false});
    const int i = Part_cross[n];
    set_mesh(i, xyz, elements);
    float *a = parts[i]->attributes;
    plain_solid_attributes(a);
    for (int m = SLOT_MIRROR_Z; m <= SLOT_MIRROR_XYZ; m++) a[m] = 0;
    a[SLOT_FRAME] = 0;
    a[SLOT_LIGHT_DIFF] = 0.7f;
    a[SLOT_LIGHT_SHIN] = 50;
    a[SLOT_LIGHT_HINT] = 0.3f;
    a[SLOT_RGB_R] = r;
    a[SLOT_RGB_G] = g;
    a[SLOT_RGB_B] = b;
    parts[i]->solid_built = solid ? 1 : 0;
    actobj(n);
    return a;
  }
  // The two parts of the golden files: a quadrilateral of 4 nodes and a
  // triangle of 3.
  void two_parts() {
    part(1, "plate", {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, {{1, 2, 3, 4}}, 1, 0, 0);
    part(2, "wedge", {2, 0, 0, 3, 0, 0, 2, 1, 1}, {{1, 2, 3}}, 0, 0, 1);
  }
  // Steps 0 .. steps-1, half a time unit apart.
  void time_line(int steps) {
    std::vector<float> times;
    for (int k = 0; k < steps; k++) times.push_back(0.5f * k);
    time_line_.set(times);
  }
  int line(const std::string &l) { return cmd_process(l.c_str()); }
  std::string last_error() {
    std::lock_guard<std::mutex> l(Shown_lock);
    return Errors_shown.empty() ? "" : Errors_shown.back();
  }

  std::unique_ptr<TempDir> dir_;
  TimeLine time_line_;
  const Screen_ops *kept_screen_ = nullptr;
  Screen_ops ops_;
  int (*kept_list_)(int, int *, int **, int **) = part_selected_parts_windep;
};

TEST_F(GeometryExport, VrmlSnapshotAndSequenceMatchTheirGoldenFiles) {
  two_parts();
  const std::string g = dir_->file("g");
  ASSERT_EQ(mkdir(g.c_str(), 0700), 0);
  ASSERT_EQ(line("savegeom: format vrml"), 0 + cmd_find_category("savegeom:"));
  ASSERT_GE(line("savegeom: save_geometric_entities " + g + "/s"), 0) << last_error();
  EXPECT_EQ(undated(g + "/s.wrl"), golden("two_parts.wrl"));
  EXPECT_NE(read_file(g + "/s.wrl").find("  title \"" + g + "/s.wrl\"\n"), std::string::npos);
  EXPECT_EQ(Lines_shown.back(), "The save of geometric entities has been completed.");

  // A sequence of three steps: one switch choice per step.
  const std::string t = g + "/t.wrl";
  for (int k = 1; k <= 3; k++) {
    ASSERT_EQ(vrml_disobj(t.c_str(), k, 3), 1);
    EXPECT_EQ(access(t.c_str(), F_OK) == 0, k == 3) << "the file appears once complete, " << k;
  }
  EXPECT_EQ(undated(t), golden("two_parts_steps.wrl"));
}

TEST_F(GeometryExport, WaveLineWritesTheMaterialAndObjectGoldenFiles) {
  two_parts();
  const std::string w = dir_->file("w");
  testing::internal::CaptureStdout();
  ASSERT_GE(line("test: wave " + w), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "T> Wrote wavefront file:  " + w + "\n\n");
  EXPECT_EQ(read_file(w + ".mtl"), golden("two_parts.mtl"));
  const std::string obj = undated(w + ".obj");
  EXPECT_EQ(obj, golden("two_parts.obj"));
  EXPECT_EQ(count_of(obj, "\nv "), 7);
  // Without a name nothing is written.
  testing::internal::CaptureStdout();
  ASSERT_GE(line("test: wave"), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  // Nothing shown: an error and no file.
  reset_active_objects();
  testing::internal::CaptureStdout();
  EXPECT_EQ(line("test: wave " + dir_->file("none")), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "T> Error writing wavefront file:  " + dir_->file("none") + "\n\n");
  EXPECT_NE(access((dir_->file("none") + ".mtl").c_str(), F_OK), 0);
}

// The index lists and points of the shapes, one small part each.
TEST_F(GeometryExport, ShapesListTheirElementsAndMirrorCopies) {
  const struct {
    const char *name;
    std::vector<float> xyz;
    std::vector<std::vector<int>> elements;
    bool solid;
    int mirror_slot;  // 0 none
    const char *expected;
  } cases[] = {
      {"a quadrilateral as lines closes its loop", {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, {{1, 2, 3, 4}},
       false, 0, "coordIndex [\n        0,1,2,3,0,-1 \n                ] # end coordIndex\n"},
      {"two triangles as faces", {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}, {{1, 2, 3}, {2, 4, 3}}, true, 0,
       "coordIndex [\n \n        0,1,2,-1,\n        1,3,2,-1                ] # end coordIndex\n"},
      {"a bar of a solid part goes into a line shape", {0, 0, 0, 1, 0, 0, 0, 1, 0}, {{1, 2}, {1, 2, 3}},
       true, 0, "coordIndex [\n \n        0,1,-1                ] # end coordIndex\n              } # end IndexedLineSet"},
      {"a copy mirrored in x negates x", {1, 2, 3, 4, 5, 6}, {{1, 2}}, false, SLOT_MIRROR_X,
       "coord Coordinate { # X__\n                  point [\n                    -1 2 3,\n                    -4 5 6 \n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    clear_parts();
    reset_active_objects();
    float *a = part(7, "one", c.xyz, c.elements, 0.5f, 0.5f, 0.5f, c.solid);
    if (c.mirror_slot) a[c.mirror_slot] = 1;
    const std::string f = dir_->file("shape.wrl");
    ASSERT_EQ(vrml_disobj(f.c_str(), 0, 0), 1);
    const std::string text = read_file(f);
    EXPECT_NE(text.find(c.expected), std::string::npos) << text;
  }
  // Symmetry slots 15 and 21: the part itself, then (1 1 -1), then (-1 -1 -1).
  float *a = parts[Part_cross[7]]->attributes;
  a[SLOT_MIRROR_X] = 0;
  a[SLOT_MIRROR_Z] = a[SLOT_MIRROR_XYZ] = 1;
  const std::string f = dir_->file("mirrors.wrl");
  ASSERT_EQ(vrml_disobj(f.c_str(), 0, 0), 1);
  EXPECT_TRUE(in_order(read_file(f), {"mirror 1 1 1\n", "mirror 1 1 -1\n", "mirror -1 -1 -1\n"}));
  EXPECT_EQ(count_of(read_file(f), "            Shape {"), 3);
}

// A displacement variable that has no value at the current time moves no
// point of a line shape: the part is written where its nodes are, not by
// the vectors the part still holds from another time. With a value now the
// same part is written displaced.
TEST_F(GeometryExport, LinesDropADisplacementWithNoValueNow) {
  const float kept_undefined = Undefined;
  Undefined = -1.0e34f;
  TestVariables vars;
  Variable_rec row = variable_row("shift", 1, 4, 1);
  for (int c = 0; c < MAX_CASES; c++) row.model_timeset[c] = row.measured_timeset[c] = -1;
  int set = 3;
  create_new_timeset(&set, 0);
  ASSERT_GE(set, 0);
  row.model_timeset[0] = set;
  vars.add(row);
  float *a = part(7, "bar", {0, 0, 0, 1, 0, 0}, {{1, 2}}, 0.5f, 0.5f, 0.5f, false);
  const int i = Part_cross[7];
  resize_part_array(i, PA_VECTORS, 3, 4);
  for (int k = 1; k <= 2; k++) {
    parts[i]->vectors[4][k][0] = 0;
    parts[i]->vectors[4][k][1] = 10;
    parts[i]->vectors[4][k][2] = 0;
  }
  a[SLOT_DISPLACE_BY] = 4;
  a[SLOT_DISPLACE_FACTOR] = 1;
  const struct {
    const char *name;
    float time_at_current;
    std::vector<float> points;
  } cases[] = {{"a value now: displaced", 0.5f, {0, 10, 0, 1, 10, 0}},
               {"no value now: undisplaced", Undefined, {0, 0, 0, 1, 0, 0}}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Timesets[set]->time_at_current = c.time_at_current;
    const std::string f = dir_->file("shift.wrl");
    ASSERT_EQ(vrml_disobj(f.c_str(), 0, 0), 1);
    const auto nodes = coordinate_nodes(read_file(f));
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0], c.points);
  }
  timeset_bkup(nullptr, 4);
  Undefined = kept_undefined;
}

// Points no element of a shape uses print as 0 0 0 and stay out of the box
// that places the viewpoints, also after a part whose rows were longer.
TEST_F(GeometryExport, UnusedPointRowsStayEmptyAndOutOfTheBox) {
  part(1, "far", {50, 50, 50, 60, 50, 50, 50, 60, 50, 70, 70, 70}, {{1, 2, 3, 4}}, 1, 1, 1);
  part(2, "near", {0, 0, 0, 2, 0, 0, 0, 2, 0, 99, 99, 99}, {{1, 2, 3}}, 1, 1, 1);
  const std::string f = dir_->file("box.wrl");
  // The far part's rows as the scene sees them first; then only the near one.
  deaobj(1);
  ASSERT_EQ(vrml_disobj(f.c_str(), 0, 0), 1);
  const std::string text = read_file(f);
  const auto nodes = coordinate_nodes(text);
  ASSERT_EQ(nodes.size(), 1u) << text;
  ASSERT_EQ(nodes[0].size(), 12u);
  EXPECT_EQ(std::vector<float>(nodes[0].begin() + 9, nodes[0].end()), std::vector<float>({0, 0, 0}));
  // Box 0..2 x 0..2 x 0..0: the front viewpoint 4 in front of the centre.
  EXPECT_NE(text.find("Viewpoint {\n  position  1.000000 1.000000 4.000000\n"), std::string::npos) << text;

  // A file without points keeps the initial box: front at (0, 0, 40), speed 4.
  clear_parts();
  reset_active_objects();
  part(3, "empty", {}, {}, 1, 1, 1);
  parts[Part_cross[3]]->node_count = 0;
  Active_objects[Num_active_objects++] = Part_cross[3];
  ASSERT_EQ(vrml_disobj(f.c_str(), 0, 0), 1);
  const std::string none = read_file(f);
  EXPECT_NE(none.find("position  0.000000 0.000000 40.000000\n"), std::string::npos) << none;
  EXPECT_NE(none.find("  speed 4\n"), std::string::npos);
}

// A sequence whose last step finds nothing shown is still completed, and a
// file that cannot be made fails the line with nothing left behind.
TEST_F(GeometryExport, SequencesAreCompletedAndUnwritableFilesFail) {
  two_parts();
  const std::string f = dir_->file("seq.wrl");
  ASSERT_EQ(vrml_disobj(f.c_str(), 1, 2), 1);
  reset_active_objects();
  ASSERT_EQ(vrml_disobj(f.c_str(), 2, 2), 1);
  EXPECT_EQ(vrml_disobj_open(), 0);
  const std::string text = read_file(f);
  EXPECT_EQ(count_of(text, "    Group {"), 1);
  EXPECT_NE(text.find("current = (current == 0) ? 0 : current+1;"), std::string::npos);
  EXPECT_NE(text.find("NavigationInfo {"), std::string::npos);

  two_parts();
  ASSERT_EQ(line("savegeom: format vrml"), cmd_find_category("savegeom:"));
  const std::string nowhere = dir_->file("no/such/dir/s");
  EXPECT_EQ(line("savegeom: save_geometric_entities " + nowhere), -1);
  EXPECT_EQ(last_error(), "ERROR: Failed to write geometric information.");
  EXPECT_NE(access((nowhere + ".wrl").c_str(), F_OK), 0);
}

// The Wavefront writer names its material library, and a failed work array
// fails the export instead of being written through.
TEST_F(GeometryExport, WavefrontNamesItsMaterialsAndFailsWithoutMemory) {
  two_parts();
  const std::string w = dir_->file("m");
  ASSERT_EQ(wave_disobj(w.c_str()), 1);
  EXPECT_NE(read_file(w + ".obj").find("mtllib m.mtl\n"), std::string::npos);
  // The second part's face uses vertices 5 to 7.
  EXPECT_NE(read_file(w + ".obj").find("g Part_2\nc_interp off\nusemtl quivane_mat_part_2\nf 5 6 7\n"),
            std::string::npos);
  // A particle trace's segments use valid indices after the parts before it.
  add_part({4, 0, PART_TRACE, "trace", -1, {}, false});
  set_mesh(Part_cross[4], {0, 0, 5, 0, 0, 6, 0, 0, 7}, {{1, 2}, {2, 3}});
  plain_solid_attributes(parts[Part_cross[4]]->attributes);
  actobj(4);
  ASSERT_EQ(wave_disobj(w.c_str()), 1);
  EXPECT_NE(read_file(w + ".obj").find("g Part_4\nc_interp off\nusemtl quivane_mat_part_4\nl 8 9\nl 9 10\n"),
            std::string::npos)
      << read_file(w + ".obj");
  part(3, "big", std::vector<float>(3 * 400, 1.0f), {{1, 2, 3}}, 1, 1, 1);
  alloc_gate_fail_after(0);
  EXPECT_EQ(wave_disobj(dir_->file("big").c_str()), -1);
  alloc_gate_fail_after(-1);
  EXPECT_NE(access((dir_->file("big") + ".obj").c_str(), F_OK), 0);
}

TEST_F(GeometryExport, CommandValuesAreCheckedBeforeTheyAreKept) {
  time_line(6);
  const int cat = cmd_find_category("savegeom:");
  const struct {
    const char *line;
    const char *error;  // null: accepted
  } cases[] = {
      {"savegeom: begin_step 1", nullptr},
      {"savegeom: begin_step 6", "ERROR: savgeom: time value specified is out of range."},
      {"savegeom: end_step -1", "ERROR: savgeom: time value specified is out of range."},
      {"savegeom: step_by -2", "ERROR: savgeom: time value specified is out of range."},
      {"savegeom: step_by 0", nullptr},
      // (after the category's own "Parameters of the command were incorrect.")
      {"savegeom: end_step five", "ERROR: savegeom: end_step - Bad parameter: \"five\" is not a number."},
      {"savegeom: format lumo", "ERROR: save_geom: Incorrect format."},
      {"savegeom: format quivane_lumo", nullptr},
      {"savegeom: maximum_file_size 0.05",
       "ERROR: savgeom: Incorrect file size. Must be in range (0.1MBs - 1500.000000MBs)."},
      {"savegeom: maximum_file_size 1500", nullptr},
      // (The line processor names the keyword after the category's own message.)
      {"savegeom: no_such_keyword", "ERROR: savegeom: no_such_keyword - There is no such keyword."},
      {"savegeom: save_geometric_entities x", "ERROR: savegeom: no parts selected for save of geometric information."},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.line);
    Errors_shown.clear();
    const int r = line(c.line);
    if (c.error) {
      EXPECT_EQ(r, -1);
      EXPECT_EQ(last_error(), c.error);
    } else {
      EXPECT_EQ(r, cat);
      EXPECT_EQ(last_error(), "");
    }
  }
  EXPECT_EQ(Savegeom_settings.begin_step, 1);
  EXPECT_EQ(Savegeom_settings.step_by, 0);
  EXPECT_EQ(Savegeom_settings.format, SAVEGEOM_CASE);
  EXPECT_FLOAT_EQ(Savegeom_settings.max_size_mb, 1500.0f);
}

TEST_F(GeometryExport, DialogChecksItsFieldsInOrder) {
  time_line(6);
  model_part(1, "block");
  Savegeom_fields ok;
  ok.prefix = dir_->file("d");
  ok.begin = "1";
  ok.end = "5";
  ok.step = "1";
  ok.size = "0.5";
  const struct {
    const char *name;
    void (*change)(Savegeom_fields *);
    const char *error;
  } cases[] = {
      {"no begin", [](Savegeom_fields *f) { f->begin = " "; }, "ERROR: Beginning time not specified."},
      {"step 2.0", [](Savegeom_fields *f) { f->step = "2.0"; }, "ERROR: Step By time value must be an integer."},
      {"step 1e1", [](Savegeom_fields *f) { f->step = "1e1"; }, "ERROR: Step By time value must be an integer."},
      {"negative step", [](Savegeom_fields *f) { f->step = "-1"; }, "ERROR: Step By time value must not be negative."},
      {"end past the last", [](Savegeom_fields *f) { f->end = "6"; },
       "ERROR: Ending time step is greater than largest available time step."},
      {"end before begin", [](Savegeom_fields *f) { f->begin = "4"; f->end = "2"; },
       "ERROR: Beg Time Step is greater than End Time Step."},
      {"size too small", [](Savegeom_fields *f) { f->size = "0.05"; },
       "ERROR: savgeom: Incorrect file size. Must be in range (0.1MBs - 1500.000000MBs)."},
      {"nothing selected", [](Savegeom_fields *) {}, "ERROR: Backup->Geometric Entities: No parts selected."},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Savegeom_fields f = ok;
    c.change(&f);
    Errors_shown.clear();
    EXPECT_EQ(save_geometric(f), -1);
    EXPECT_EQ(last_error(), c.error);
  }
  Savegeom_fields empty = ok;
  empty.prefix = "";
  EXPECT_EQ(save_geometric(empty), 0);
}

// The exact exchange of a case-format save, and a final reply of 17 on the
// command and dialog roads.
TEST_F(GeometryExport, CaseFormatSendsTheWriteGeomFrame) {
  time_line(6);
  CaseLink &s = connect_case(0);
  model_part(1, "left");
  model_part(2, "right");
  for (const char *l : {"savegeom: select_begin", "1", "2", "savegeom: select_end", "savegeom: begin_step 1",
                        "savegeom: end_step 5", "savegeom: step_by 2"})
    ASSERT_GE(line(l), 0) << l << last_error();
  const std::string prefix = dir_->file("case");
  for (int final_reply : {1, 17}) {
    SCOPED_TRACE(final_reply);
    int r = 0;
    {
      ClientCall call(this, [&] { r = line("savegeom: save_geometric_entities " + prefix); });
      const Bytes head = str("write_geom") + str(prefix + std::string(1, '\0')) + ints({1, 2}) + i32(0) +
                         f32(0.0f) + i32(0) + i32(3);
      EXPECT_EQ(s.peer.recv(head.size()), head);
      ASSERT_TRUE(s.peer.send_int(0));
      const Bytes rest = floats({0.5f, 1.5f, 2.5f}) + str("left") + str("right");
      EXPECT_EQ(s.peer.recv(rest.size()), rest);
      ASSERT_TRUE(s.peer.send_int(final_reply));
      ASSERT_TRUE(call.finished_within(30000));
    }
    EXPECT_EQ(r, final_reply == 1 ? cmd_find_category("savegeom:") : -1);
    if (final_reply == 17) {
      EXPECT_EQ(last_error(), "ERROR: Write failed: maximum user-defined file size exceeded.\n");
    }
  }

  // The dialog road: one step (the time line is one step long), reply 17.
  time_line(1);
  Listed_for_dialog = {1};
  part_selected_parts_windep = dialog_selection;
  Savegeom_fields f;
  f.prefix = prefix;
  f.size = "10";
  int r = 0;
  {
    ClientCall call(this, [&] { r = save_geometric(f); });
    const Bytes ask = str(std::string("max_file_size") + '\0');
    EXPECT_EQ(s.peer.recv(ask.size()), ask);
    ASSERT_TRUE(s.peer.send(f32(100.0f)));
    const Bytes head = str("write_geom") + str(prefix + std::string(1, '\0')) + ints({1}) + i32(0) +
                       f32(10.0f) + i32(0) + i32(1);
    EXPECT_EQ(s.peer.recv(head.size()), head);
    ASSERT_TRUE(s.peer.send_int(0));
    const Bytes rest = floats({0.0f}) + str("left");
    EXPECT_EQ(s.peer.recv(rest.size()), rest);
    ASSERT_TRUE(s.peer.send_int(17));
    ASSERT_TRUE(call.finished_within(30000));
  }
  part_selected_parts_windep = nullptr;
  EXPECT_EQ(r, -1);
  EXPECT_EQ(last_error(), "ERROR: Write failed: maximum user-defined file size exceeded.\n");
}

}  // namespace
