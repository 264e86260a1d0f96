// The "contour:", "profile:", "elevsurf:", "vctarrow:" and "tensor:" lines
// against the real stand-in server on the mixed model: each block of
// begin, variable, settings and create makes a part of its type whose
// settings are the typed values (the contour and the profile made on it by
// the client, the elevated surface and the tensor glyphs by the server);
// a refused value makes nothing; and each creation made on the editor's
// road records lines that, played again, make a part with the same
// settings.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/screen.h"
#include "client/command_dlog.h"
#include "cmd_lines.h"
#include "fresh_variables.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/variables.h"
#include "model_window_test.h"
#include "parts/attribute.h"
#include "parts/part_apply.h"
#include "record_capture.h"
#include "variables/variables.h"

namespace {

class CreationCommandsModel : public qtest::ModelWindowTest {
 protected:
  void SetUp() override {
    qtest::ModelWindowTest::SetUp();
    if (HasFatalFailure()) return;
    variables_.keep();
    ASSERT_EQ(get_the_results(), 1);
    for (const char *v : {"temperature", "velocity", "stress"}) {
      std::string err;
      ASSERT_GE(qtest::run_lines({std::string("variables: activate ") + v}, &err), 0) << err;
    }
    for (int i = 0; i < Num_p_loaded; i++) {
      if (std::string(parts[i]->name) == "Shell") shell_ = parts[i]->number;
      if (std::string(parts[i]->name) == "Hex block") block_ = parts[i]->number;
    }
    ASSERT_GT(shell_, 0);
    ASSERT_GT(block_, 0);
    cmd_part_selection_set(0, nullptr);
    part_mod_clear();
    Cmd_partbatchmod_mode = 0;
  }
  void TearDown() override {
    Cmd_partbatchmod_mode = 0;
    part_mod_clear();
    variables_.restore();
    qtest::ModelWindowTest::TearDown();
  }
  std::string log() const {
    const qtest::CaseServers &s = model_->servers();
    return s.log_of(s.started()[0]);
  }
  static float id_of(const char *variable) {
    const int r = varindx_by_name(variable);
    return r >= 0 ? (float)Variables[r].id : -2.0f;
  }
  // fn's result with error boxes on the console form (standard error),
  // where the lines' runner reads them.
  template <typename Fn>
  static int on_console(Fn fn) {
    const Screen_ops *window = screen_installed();
    Screen_ops console = *window;
    console.error = nullptr;
    screen_install(&console);
    const int r = fn();
    screen_install(window);
    return r;
  }
  static std::vector<std::string> selecting(int parent) {
    return {"part: select_begin", " " + std::to_string(parent), "part: select_end"};
  }
  qtest::Variables_kept variables_;
  int shell_ = -1, block_ = -1;
};

struct Block {
  const char *category;                        // "contour:" ...
  int type;
  std::vector<std::string> settings;           // the lines between begin and create
  std::vector<std::pair<int, float>> slots;    // what the part then holds
  const char *request;                         // the server request it makes, or ""
};

TEST_F(CreationCommandsModel, EachBlockMakesAPartWithTheTypedSettings) {
  const float temperature = id_of("temperature"), velocity = id_of("velocity"),
              stress = id_of("stress");
  const Block blocks[] = {
      {"contour:", PART_CONTOUR,
       {"variable temperature", "subcontours 2", "label_visible ON", "label_spacing 0.5",
        "label_rgb 1 0 0.5", "component x"},
       {{50, temperature}, {90, 2}, {91, 1}, {92, 0.5f}, {93, 1}, {94, 0}, {95, 0.5f}, {89, 1}},
       ""},
      // On the contour part just made (its bars lie in the shell's plane z = 0).
      {"profile:", PART_PROFILE,
       {"variable temperature", "scale_factor 0.01", "offset 1", "in_plane 1 0 0 0",
        "in_plane 2 1 0 0", "in_plane 3 0 1 0"},
       {{50, temperature}, {78, 0.01f}, {51, 1}, {66, 1}, {70, 1}, {71, 0}},
       ""},
      {"elevsurf:", PART_ELEVATED,
       {"variable temperature", "scale_factor 0.1", "offset 1", "sidewall OFF"},
       {{50, temperature}, {78, 0.1f}, {51, 1}, {99, 1}, {100, 0}},
       "elevsurf"},
      {"vctarrow:", PART_ARROW,
       {"variable velocity", "scale_factor 0.2", "density 1", "arrow_type rectilian",
        "tip_shape triangle", "tip_rgb 0 1 0"},
       {{50, velocity}, {78, 0.2f}, {66, 1}, {82, 0}, {83, 2}, {88, 0}, {89, 1}},
       ""},
      {"tensor:", PART_TENSOR,
       {"variable stress", "color_by direction", "compression_line_width 2", "tip_size 0.2",
        "display_middle OFF"},
       {{50, stress}, {51, 1}, {59, 2}, {85, 0.2f}, {64, 0}},
       "tensor glyph"},
  };
  for (const Block &b : blocks) {
    SCOPED_TRACE(b.category);
    const int parent = b.type == PART_PROFILE   ? parts[Num_p_loaded - 1]->number
                       : b.type == PART_TENSOR ? block_
                                               : shell_;
    std::vector<std::string> lines = selecting(parent);
    const std::string cat = b.category;
    lines.push_back(cat + " begin");
    for (const std::string &s : b.settings) lines.push_back(cat + " " + s);
    lines.push_back(cat + " create");
    const int before = Num_p_loaded;
    std::string err;
    ASSERT_GE(qtest::run_lines(lines, &err), 0) << err << log();
    ASSERT_EQ(Num_p_loaded, before + 1) << err << log();
    const Part_rec *p = parts[before];
    EXPECT_EQ(p->type, b.type);
    ASSERT_EQ(p->children_count, 1);
    EXPECT_EQ(p->children[0], parent);
    for (const auto &s : b.slots) EXPECT_EQ(p->attributes[s.first], s.second) << "slot " << s.first;
    if (b.request[0]) {
      EXPECT_NE(log().find(b.request), std::string::npos) << log();
    }
    // Client-made lines and surfaces hold geometry; arrows and glyphs their lines.
    if (b.type == PART_ARROW)
      EXPECT_GT(p->line_object_size, 0);
    else
      EXPECT_GT(p->node_count, 0) << log();
  }

  // A refused value makes nothing, and the server is not asked.
  const std::string before_log = log();
  const int before = Num_p_loaded;
  const struct {
    int parent;
    std::vector<std::string> block;
    const char *error;
  } refused[] = {
      {block_,
       {"tensor: begin", "tensor: variable stress", "tensor: compression_line_width 5",
        "tensor: create"},
       "Compression Line Width must be >= 1 and <= 4"},
      {shell_,
       {"elevsurf: begin", "elevsurf: variable temperature", "elevsurf: surface OFF",
        "elevsurf: sidewall OFF", "elevsurf: create"},
       "Must have either Surface or Sidewalls ON."},
  };
  for (const auto &r : refused) {
    std::vector<std::string> lines = selecting(r.parent);
    lines.insert(lines.end(), r.block.begin(), r.block.end());
    std::string err;
    EXPECT_EQ(on_console([&] { return qtest::run_lines(lines, &err); }), -1);
    EXPECT_NE(err.find(r.error), std::string::npos) << err;
  }
  EXPECT_EQ(Num_p_loaded, before);
  EXPECT_EQ(log(), before_log);
}

TEST_F(CreationCommandsModel, EditorCreationsRecordLinesThatReplayToTheSameParts) {
  const struct {
    int type;
    bool on_block;
    std::vector<std::pair<int, float>> changes;
    const char *recorded;  // a line the record holds
  } rows[] = {
      {PART_CONTOUR, false, {{50, id_of("temperature")}, {90, 3}, {65, 0.01f}},
       "contour: subcontours 3"},
      {PART_ELEVATED, false, {{50, id_of("temperature")}, {78, 0.2f}, {99, 0}},
       "elevsurf: surface OFF"},
      {PART_ARROW, false, {{50, id_of("velocity")}, {82, 2}, {86, 2}},
       "vctarrow: arrow_location element_center"},
      {PART_TENSOR, true, {{50, id_of("stress")}, {58, 1}, {60, 4}},
       "tensor: tension_line_width 4"},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.type);
    float base[PART_ATTR_SLOTS], values[PART_ATTR_SLOTS];
    int flags[PART_ATTR_SLOTS] = {0};
    part_attributes(-1, row.type, base, nullptr, nullptr, nullptr, 0);
    memcpy(values, base, sizeof values);
    for (const auto &c : row.changes) values[c.first] = c.second, flags[c.first] = 1;
    int parent = row.on_block ? block_ : shell_;
    const int before = Num_p_loaded;
    const std::string lines = qtest::recorded_lines([&] {
      part_create(row.type, 1, &parent, 0, base, values, nullptr, nullptr, flags, 0, 0);
    });
    ASSERT_EQ(Num_p_loaded, before + 1) << lines << log();
    EXPECT_NE(lines.find(row.recorded), std::string::npos) << lines;
    std::string err;
    EXPECT_GE(qtest::run_lines(qtest::split_lines(lines), &err), 0) << err;
    ASSERT_EQ(Num_p_loaded, before + 2) << lines << err << log();
    const Part_rec *a = parts[before], *b = parts[before + 1];
    EXPECT_EQ(b->type, row.type);
    EXPECT_EQ(b->children_count, a->children_count);
    for (int s = SLOT_FIRST_CREATION; s < PART_ATTR_SLOTS; s++)
      EXPECT_EQ(a->attributes[s], b->attributes[s]) << "slot " << s << "\n" << lines;
  }
}

}  // namespace
