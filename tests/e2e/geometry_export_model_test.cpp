// Geometry export against the real stand-in server.  Two parts of the
// mixed model, shaded and coloured by temperature through its palette, are
// saved as a VRML scene and as Wavefront files and parsed back: every
// part's points, faces and colours are there.  Over the numbered series, a
// VRML export of three steps makes each step current on the server between
// "front animate on" and "front animate off", and a case-format export of
// two steps is read back by a stand-in started afresh with the same parts,
// counts and values.  A part of every kind that lines make, all visible
// at once, is written by each geometry export.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "anim/timeset.h"
#include "base/ccp.h"
#include "client/cases.h"
#include "client/conect.h"
#include "render/disobj.h"
#include "client/command_dlog.h"
#include "cmd_lines.h"
#include "fresh_variables.h"
#include "harness.h"
#include "save_targets.h"
#include "journey_geom.h"
#include "model/palette.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/time_steps.h"
#include "model/variables.h"
#include "model_case.h"
#include "model_window_test.h"
#include "parts/part_rebuild.h"
#include "readers/readers.h"
#include "render/active.h"
#include "test_parts.h"
#include "xt_shell.h"
#include "variables/var_time.h"
#include "variables/variables.h"

namespace {

using qtest::Vrml_shape;
using qtest::vrml_shapes;

// The colour the palette gives node n of part p by temperature.
void palette_colour(int key, const Part_rec *p, int var, int n, float rgb[3]) {
  int interval;
  float fraction;
  false_color(key, 0, p->scalars[var][n], rgb, 0, &interval, &fraction);
}

class GeometryExportModel : public qtest::ModelResultsTest {
 protected:
  void TearDown() override {
    Fringt = saved_fringt_;
    Solidt = saved_solidt_;
    reset_active_objects();
    qtest::ModelResultsTest::TearDown();
  }
  std::string run(const std::string &l) {
    Command_proc_err = 0;
    return cmd_process(l.c_str()) >= 0 ? "ok" : "failed";
  }
  int saved_fringt_ = Fringt, saved_solidt_ = Solidt;
};

TEST_F(GeometryExportModel, ShadedPartsComeBackFromTheirVrmlAndWavefrontFiles) {
  ASSERT_EQ(run("variables: activate temperature"), "ok");
  const int r = varindx_by_name("temperature");
  ASSERT_GE(r, 0);
  const int var = Variables[r].id, key = Variables[r].palette_id;
  Fringt = 1;
  Solidt = 1;
  // Two parts with faces, shaded and coloured by temperature.
  std::vector<int> shown;
  for (int i = 0; i < Num_p_loaded && shown.size() < 2; i++) {
    Part_rec *p = parts[i];
    if (p->group || p->node_count == 0 || !p->scalars[var]) continue;
    qtest::plain_solid_attributes(p->attributes);
    p->attributes[SLOT_COLORBY_PALETTE] = (float)key;
    p->attributes[SLOT_HIDDEN_SURFACE] = 1;
    make_solid_part_if_needed(p->number);
    ASSERT_EQ(p->solid_built, 1) << p->name;
    shown.push_back(p->number);
  }
  ASSERT_EQ(shown.size(), 2u);
  reset_active_objects();
  for (int n : shown) actobj(n);

  qtest::TempDir dir("qgeomvrml");
  ASSERT_EQ(run("savegeom: format vrml"), "ok");
  ASSERT_EQ(run("savegeom: save_geometric_entities " + dir.file("s")), "ok");
  const std::vector<Vrml_shape> shapes = vrml_shapes(qtest::read_file(dir.file("s") + ".wrl"));
  for (int n : shown) {
    SCOPED_TRACE(n);
    const Part_rec *p = part_by_number(n);
    int faces = 0, bars = 0;
    for (int e = 0; e < p->element_count; e++) {
      const int k = p->elem_offsets[e + 1] - p->elem_offsets[e];
      faces += k > 2;
      bars += k == 2;
    }
    int shapes_of_part = 0;
    for (const Vrml_shape &s : shapes) {
      if (s.part != n) continue;
      shapes_of_part++;
      ASSERT_EQ(s.points.size(), 3u * p->node_count);
      EXPECT_EQ((int)s.entries.size(), s.faces ? faces : bars);
      // Every point is its node; every colour the palette's for its value.
      ASSERT_EQ(s.colours.size(), 3u * p->node_count);
      for (int j = 1; j <= p->node_count; j++) {
        for (int c = 0; c < 3; c++) EXPECT_FLOAT_EQ(s.points[3 * (j - 1) + c], p->coords[j][c]) << j;
        float rgb[3];
        palette_colour(key, p, var, j, rgb);
        for (int c = 0; c < 3; c++) EXPECT_NEAR(s.colours[3 * (j - 1) + c], rgb[c], 1e-5) << j;
      }
      for (const auto &entry : s.entries)
        for (int v : entry) EXPECT_LT(v, p->node_count);
    }
    EXPECT_EQ(shapes_of_part, (faces > 0) + (bars > 0));
  }

  // The same parts as Wavefront files.
  const std::string w = dir.file("w");
  ASSERT_EQ(run("test: wave " + w), "ok");
  const std::string mtl = qtest::read_file(w + ".mtl"), obj = qtest::read_file(w + ".obj");
  std::map<int, std::vector<float>> material;  // fringe material -> Kd
  std::istringstream m(mtl);
  std::string word;
  int current = 0;
  while (m >> word) {
    if (word == "newmtl") {
      m >> word;
      current = word.rfind("quivane_mat_part_", 0) == 0 ? 0 : atoi(word.c_str() + 12);
    } else if (word == "Kd" && current > 0) {
      std::vector<float> kd(3);
      m >> kd[0] >> kd[1] >> kd[2];
      material[current] = kd;
    }
  }
  std::vector<std::vector<float>> vertices;
  std::vector<int> vertex_material;
  std::map<int, int> elements_of;  // part -> f and l lines
  std::istringstream o(obj);
  std::string l;
  int usemtl = 0, group = 0;
  while (std::getline(o, l)) {
    if (l.rfind("usemtl quivane_mat_", 0) == 0 && l.find("part") == std::string::npos) {
      usemtl = atoi(l.c_str() + 19);
    } else if (l.rfind("v ", 0) == 0) {
      std::istringstream in(l.substr(2));
      std::vector<float> v(3);
      in >> v[0] >> v[1] >> v[2];
      vertices.push_back(v);
      vertex_material.push_back(usemtl);
      usemtl = 0;
    } else if (l.rfind("g Part_", 0) == 0) {
      group = atoi(l.c_str() + 7);
    } else if (l.rfind("f ", 0) == 0 || l.rfind("l ", 0) == 0) {
      elements_of[group]++;
    }
  }
  size_t first = 0;
  for (int n : shown) {
    SCOPED_TRACE(n);
    const Part_rec *p = part_by_number(n);
    EXPECT_EQ(elements_of[n], p->element_count);
    for (int j = 1; j <= p->node_count; j++) {
      ASSERT_LT(first + j - 1, vertices.size());
      const std::vector<float> &v = vertices[first + j - 1];
      for (int c = 0; c < 3; c++) EXPECT_NEAR(v[c], p->coords[j][c], 1e-5) << j;
      float rgb[3];
      palette_colour(key, p, var, j, rgb);
      const int mat = vertex_material[first + j - 1];
      // The vertex's material is the first one made within 0.01 of its colour.
      int expected = 0;
      for (int k = 1; expected == 0 && material.count(k); k++)
        if (std::fabs(material[k][0] - rgb[0]) <= 0.01f && std::fabs(material[k][1] - rgb[1]) <= 0.01f &&
            std::fabs(material[k][2] - rgb[2]) <= 0.01f)
          expected = k;
      EXPECT_NE(expected, 0) << j;
      EXPECT_EQ(mat, expected) << j;
    }
    first += p->node_count;
  }
  EXPECT_EQ(vertices.size(), first);
}

// Every kind of part (each part type code) is either made by lines here or
// named with the reason it is not; every part made is visible and each
// geometry export writes it: a VRML shape with entries, an OBJ group with
// bars or faces.
TEST_F(GeometryExportModel, EveryKindOfVisiblePartIsWrittenByEachExport) {
  for (const char *v : {"temperature", "velocity", "stress"})
    ASSERT_EQ(run(std::string("variables: activate ") + v), "ok") << v;
  int shell = -1, block = -1;
  for (int i = 0; i < Num_p_loaded; i++) {
    if (std::string(parts[i]->name) == "Shell") shell = parts[i]->number;
    if (std::string(parts[i]->name) == "Hex block") block = parts[i]->number;
  }
  ASSERT_GT(shell, 0);
  ASSERT_GT(block, 0);
  auto on = [](int n) {
    return std::vector<std::string>{"part: select_begin", " " + std::to_string(n), "part: select_end"};
  };
  auto all = std::vector<std::string>{"part: select_begin", " 1 2 3", "part: select_end"};
  auto plus = [](std::vector<std::string> a, const std::vector<std::string> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  int contour = -1;  // the profile is made on the contour
  const struct Kind {
    int type;
    std::function<std::vector<std::string>()> lines;  // null: not made here
    const char *why;                                  // why not
  } kinds[] = {
      {PART_MODEL, [] { return std::vector<std::string>{}; }, ""},
      {PART_CLIP,
       [&] {
         return plus(all, {"clip: begin", "clip: tool plane", "clip: plane 1 0 0 1", "clip: plane 2 2 0 1",
                           "clip: plane 3 2 2 1", "clip: plane_extents infinite", "clip: domain in_out",
                           "clip: create"});
       },
       ""},
      {PART_CONTOUR,
       [&] { return plus(on(shell), {"contour: begin", "contour: variable temperature", "contour: create"}); },
       ""},
      {PART_DISCRETE, nullptr, "the model holds no measured particles"},
      {PART_FRAME, nullptr, "a row of the part editor: no part record has it"},
      {PART_ISOSURFACE,
       [&] {
         return plus(all, {"isos: begin", "isos: variable temperature", "isos: value 6.5", "isos: create"});
       },
       ""},
      {PART_TRACE,
       [&] {
         return plus(on(1), {"ptrace: begin", "ptrace: variable velocity",
                             "ptrace: elt_rake 3 0.5 0.2 0.5 0.5 0.8 0.5", "ptrace: create"});
       },
       ""},
      {PART_PROFILE,
       [&] {
         return plus(on(contour), {"profile: begin", "profile: variable temperature",
                                   "profile: scale_factor 0.01", "profile: offset 1",
                                   "profile: in_plane 1 0 0 0", "profile: in_plane 2 1 0 0",
                                   "profile: in_plane 3 0 1 0", "profile: create"});
       },
       ""},
      {PART_ARROW,
       [&] {
         return plus(on(shell), {"vctarrow: begin", "vctarrow: variable velocity",
                                 "vctarrow: scale_factor 0.2", "vctarrow: create"});
       },
       ""},
      {PART_ELEVATED,
       [&] {
         return plus(on(shell), {"elevsurf: begin", "elevsurf: variable temperature",
                                 "elevsurf: scale_factor 0.1", "elevsurf: sidewall OFF",
                                 "elevsurf: create"});
       },
       ""},
      {PART_DEVELOPED, nullptr, "the model has no surface of revolution to develop"},
      {PART_EXTRACT, [&] { return plus(on(block), {"part: extract"}); }, ""},
      {PART_CUT,
       [&] {
         return plus(on(block), {"view_transf: plane 1 0.9 -1 -1", "view_transf: plane 2 0.9 3 -1",
                                 "view_transf: plane 3 0.9 3 3", "tools: quadric none",
                                 "part: cut_split"});
       },
       ""},
      {PART_BOUNDARY, nullptr, "made only by the structured-part reader's boundary choice"},
      {PART_ISOVOLUME, nullptr,
       "no line makes one: \"isos: type isovolume\" keeps an isosurface record (type 5)"},
      {PART_SUBSET,
       [&] {
         return plus(on(block), {"subset: begin", "subset: begin_subsetdesc",
                                 "part_num " + std::to_string(block), "nodes", "elements", "2",
                                 "subset: end_subsetdesc", "subset: create"});
       },
       ""},
      {PART_TENSOR,
       [&] { return plus(on(block), {"tensor: begin", "tensor: variable stress", "tensor: create"}); },
       ""},
      {PART_MULTIPLE, nullptr, "a label of a mixed selection: no part record has it"},
  };
  // One row for each type code, in order: a kind added later needs its row.
  ASSERT_EQ(sizeof kinds / sizeof kinds[0], (size_t)PART_MULTIPLE + 1);
  std::map<int, int> made;  // part number -> type
  for (int t = 0; t <= PART_MULTIPLE; t++) {
    const Kind &k = kinds[t];
    ASSERT_EQ(k.type, t);
    if (!k.lines) {
      EXPECT_STRNE(k.why, "") << t;
      continue;
    }
    SCOPED_TRACE(t);
    if (t == PART_MODEL) {
      made[shell] = made[block] = PART_MODEL;
      continue;
    }
    const int before = Num_p_loaded;
    std::string err;
    ASSERT_GE(qtest::run_lines(k.lines(), &err), 0) << err;
    ASSERT_GT(Num_p_loaded, before) << err;
    // Every part made that holds geometry (a clip on both sides may leave
    // one side empty); an arrow part's lines are its generator's.
    for (int i = before; i < Num_p_loaded; i++) {
      const Part_rec *p = parts[i];
      ASSERT_EQ(p->type, t);
      if (t == PART_CONTOUR) contour = p->number;
      if (p->node_count > 0 || t == PART_ARROW) made[p->number] = t;
    }
    ASSERT_TRUE(made.size() > 0 && made.rbegin()->second == t) << "a part with geometry";
  }
  reset_active_objects();
  for (const auto &m : made) actobj(m.first);

  qtest::TempDir dir("qgeomkinds");
  ASSERT_EQ(run("savegeom: format vrml"), "ok");
  ASSERT_EQ(run("savegeom: save_geometric_entities " + dir.file("s")), "ok");
  const std::vector<Vrml_shape> shapes = vrml_shapes(qtest::read_file(dir.file("s") + ".wrl"));
  ASSERT_EQ(run("test: wave " + dir.file("w")), "ok");
  const qtest::Obj_counts obj = qtest::obj_counts(qtest::read_file(dir.file("w") + ".obj"));
  for (const auto &m : made) {
    SCOPED_TRACE("part " + std::to_string(m.first) + " of type " + std::to_string(m.second));
    size_t entries = 0;
    for (const Vrml_shape &s : shapes)
      if (s.part == m.first) {
        entries += s.entries.size();
        for (const auto &e : s.entries)
          for (int v : e) EXPECT_LT(3 * (size_t)v, s.points.size());
      }
    EXPECT_GT(entries, 0u) << "VRML";
    EXPECT_GT(obj.elements.count(m.first) ? obj.elements.at(m.first) : 0, 0) << "OBJ";
  }
}

// The numbered series of five steps read by the real stand-in.
class GeometryExportSeries : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::make_unique<qtest::TempDir>("qgeomseries");
    variables_.keep();
    model_ = std::make_unique<qtest::ModelCase>(qtest::test_data() + "/vtk/series/mixed_0000.vtk");
    ASSERT_TRUE(model_->ok());
    ASSERT_NE(get_time_steps(1), -1);
    ASSERT_EQ(get_the_results(), 1);
    ASSERT_GE(Time_tot_steps, 4);
  }
  void TearDown() override {
    reset_active_objects();
    model_.reset();
    variables_.restore();
    qtest::forget_time_line();
  }
  // The server's log once it has answered everything sent before: a
  // request with a reply goes last.
  std::string log() {
    float undefined = 0;
    EXPECT_EQ(ccsstr(Isockt[Case_num], "send undef value", 0), 0);
    EXPECT_EQ(ccrflt(Isockt[Case_num], 1, &undefined), 0);
    return model_->servers().log_of(model_->servers().started().back());
  }
  void lines(const std::vector<std::string> &ls) {
    for (const std::string &l : ls) ASSERT_GE(cmd_process(l.c_str()), 0) << l;
  }
  std::unique_ptr<qtest::TempDir> dir_;  // made before the server's own, and outlives it
  std::unique_ptr<qtest::ModelCase> model_;
  qtest::Variables_kept variables_;
};

TEST_F(GeometryExportSeries, VrmlOverThreeStepsMakesEachStepCurrentOnTheServer) {
  reset_active_objects();
  actobj(parts[0]->number);
  actobj(parts[1]->number);
  const float before = Current_time;
  const size_t from = log().size();
  lines({"savegeom: format vrml", "savegeom: begin_step 1", "savegeom: end_step 3", "savegeom: step_by 1",
         "savegeom: save_geometric_entities " + dir_->file("t")});
  const std::string wrl = qtest::read_file(dir_->file("t") + ".wrl");
  EXPECT_NE(wrl.find("DEF TRANSIENT Switch { \n"), std::string::npos);
  EXPECT_EQ(qtest::count_of(wrl, "    Group {  # time step = "), 3);
  EXPECT_EQ(qtest::count_of(wrl, "        DEF TOUCH TouchSensor { }\n"), 1);
  EXPECT_EQ(qtest::count_of(wrl, "        USE TOUCH\n"), 2);
  EXPECT_NE(wrl.find("    current = (current == 2) ? 0 : current+1;\n"), std::string::npos);
  EXPECT_EQ(qtest::count_of(wrl, "DEF Part"), 6);
  const std::string l = log().substr(from);
  char t[3][64];
  for (int k = 0; k < 3; k++) snprintf(t[k], sizeof t[k], "active time %g", Time_steps[k + 1][1]);
  EXPECT_TRUE(qtest::in_order(l, {"front animate on", t[0], t[1], t[2], "front animate off"})) << l;
  EXPECT_EQ(Current_time, before);
}

// An end step before the begin step, each given on its own line, leaves no
// step to save: the save is refused, in either format, and writes nothing,
// rather than telling of a save that made no file.
TEST_F(GeometryExportSeries, AnEndBeforeTheBeginIsRefused) {
  reset_active_objects();
  actobj(parts[0]->number);
  lines({"savegeom: select_begin", std::to_string(parts[0]->number), "savegeom: select_end"});
  for (const char *format : {"vrml", "case"}) {
    SCOPED_TRACE(format);
    const std::string prefix = dir_->file(format);
    lines({std::string("savegeom: format ") + format, "savegeom: begin_step 3", "savegeom: end_step 1"});
    Command_proc_err = 0;
    const std::string said = qtest::said_by([&] {
      EXPECT_EQ(cmd_process(("savegeom: save_geometric_entities " + prefix).c_str()), -1);
    });
    EXPECT_NE(said.find("Beg Time Step is greater than End Time Step."), std::string::npos) << said;
    EXPECT_EQ(Command_proc_err, 1);
    EXPECT_EQ(qtest::run_program({"/bin/ls", "-A", dir_->path()}).out, "");
  }
}

// The stand-in writes the case format: a file of the export that a FIFO, a
// directory or a device stands in place of, or a prefix in a missing
// folder, is refused with a message that says what the target is, as the
// client's own saves do, and left as it was.
TEST_F(GeometryExportSeries, CaseFormatRefusalsSayWhatTheTargetIs) {
  reset_active_objects();
  actobj(parts[0]->number);
  lines({"savegeom: select_begin", std::to_string(parts[0]->number), "savegeom: select_end",
         "savegeom: format case", "savegeom: begin_step 1", "savegeom: end_step 1"});
  int row = 0;
  for (const qtest::SaveTarget &t : qtest::save_targets()) {
    if (!t.refused) continue;
    SCOPED_TRACE(t.name);
    const std::string folder = dir_->file("g" + std::to_string(row++));
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    const std::string prefix = (t.missing_folder() ? folder + "/no-such-folder" : folder) + "/out";
    const qtest::TargetState made = qtest::make_target(t, prefix + "_0000.vtk");
    Command_proc_err = 0;
    int r = 0;
    const std::string said = qtest::said_by(
        [&] { r = cmd_process(("savegeom: save_geometric_entities " + prefix).c_str()); });
    qtest::expect_target_outcome(t, made, r >= 0, said);
    EXPECT_NE(qtest::unfolded(said).find(t.missing_folder() ? prefix : prefix + "_0000.vtk"), std::string::npos)
        << "the refusal does not name the target:\n" << said;
  }
}

TEST_F(GeometryExportSeries, CaseFormatStepsReadBackInAFreshClient) {
  // What the first client holds: every part's counts and nodes.
  struct Held {
    std::string name;
    int nodes, elements;
    std::vector<float> xyz;
  };
  std::vector<Held> held;
  std::vector<std::string> selection = {"savegeom: select_begin"};
  for (int i = 0; i < Num_p_loaded; i++) {
    const Part_rec *p = parts[i];
    if (p->group) continue;
    Held h{p->name, p->node_count, p->element_count, {}};
    for (int n = 1; n <= p->node_count; n++) h.xyz.insert(h.xyz.end(), p->coords[n], p->coords[n] + 3);
    held.push_back(h);
    selection.push_back(std::to_string(p->number));
  }
  selection.push_back("savegeom: select_end");
  const std::string prefix = dir_->file("c");
  lines(selection);
  lines({"savegeom: format case", "savegeom: begin_step 1", "savegeom: end_step 2",
         "savegeom: save_geometric_entities " + prefix});
  const float t1 = Time_steps[1][1], t2 = Time_steps[2][1];
  TearDown();

  // A fresh client and stand-in on the files written.
  variables_.keep();
  model_ = std::make_unique<qtest::ModelCase>(prefix + "_0000.vtk");
  ASSERT_TRUE(model_->ok());
  ASSERT_NE(get_time_steps(1), -1);
  ASSERT_EQ(Time_tot_steps, 2);
  EXPECT_FLOAT_EQ(Time_steps[0][1], t1);
  EXPECT_FLOAT_EQ(Time_steps[1][1], t2);
  std::vector<const Part_rec *> back;
  for (int i = 0; i < Num_p_loaded; i++)
    if (!parts[i]->group) back.push_back(parts[i]);
  ASSERT_EQ(back.size(), held.size());
  for (size_t k = 0; k < held.size(); k++) {
    SCOPED_TRACE(held[k].name);
    EXPECT_EQ(back[k]->name, held[k].name);
    EXPECT_EQ(back[k]->node_count, held[k].nodes);
    EXPECT_EQ(back[k]->element_count, held[k].elements);
    std::vector<float> xyz;
    for (int n = 1; n <= back[k]->node_count; n++) xyz.insert(xyz.end(), back[k]->coords[n], back[k]->coords[n] + 3);
    EXPECT_EQ(xyz, held[k].xyz);
  }
  // The values of each step, as the stand-in reads both files.
  Ds_case_rec original, written;
  std::string err;
  ASSERT_EQ(read_dataset(&original, qtest::test_data() + "/vtk/series/mixed_0000.vtk", "", &err), 0) << err;
  ASSERT_EQ(read_dataset(&written, prefix + "_0000.vtk", "", &err), 0) << err;
  int compared = 0;
  for (int id = 0; id < (int)original.vars.size(); id++) {
    const Ds_var_rec &v = original.vars[id];
    if (v.kind != DS_SCALAR && v.kind != DS_VECTOR) continue;
    const int wid = ds_find_var(written, v.name);
    ASSERT_GE(wid, 0) << v.name;
    for (int step = 0; step < 2; step++) {
      ASSERT_EQ(ds_step_load(&original, step + 1, &err), 0) << err;
      ASSERT_EQ(ds_step_load(&written, step, &err), 0) << err;
      for (size_t k = 0; k < original.parts.size(); k++) {
        const Ds_field_rec *a = ds_field_if(original.parts[k], id, step + 1);
        const Ds_field_rec *b = ds_field_if(written.parts[k], wid, step);
        if (!a) continue;
        ASSERT_NE(b, nullptr) << v.name;
        ASSERT_EQ(a->data.size(), b->data.size()) << v.name;
        EXPECT_EQ(a->data, b->data) << v.name << " step " << step;
        compared++;
      }
    }
  }
  EXPECT_GT(compared, 0);
}

}  // namespace
