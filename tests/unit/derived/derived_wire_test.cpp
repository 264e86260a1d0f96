// Parts the case servers compute as a whole, against scripted servers that
// check every byte: isosurfaces and isovolumes (one request per case and
// frame of the parents, names from "part info one"), plane clips in/out of
// a group, cuts with the current tool, and IJK sweeps with the validation
// of IJK values.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "case_peer.h"
#include "client/cmd_play.h"
#include "client/command_dlog.h"
#include "cmd_lines.h"
#include "data/part_create.h"
#include "derived/clip.h"
#include "derived/clip_cmds.h"
#include "derived/cutter.h"
#include "derived/derived_road.h"
#include "derived/ijk_sweep.h"
#include "derived/iso.h"
#include "derived/iso_cmds.h"
#include "interact/tool_feedback.h"
#include "model/anim_state.h"
#include "model/frames.h"
#include "model/part_attr.h"
#include "model/tools.h"
#include "parts/part_list_ops.h"
#include "record_capture.h"
#include "road_fixture.h"
#include "test_frame.h"
#include "test_variables.h"

namespace {

// Keyframing on with keyframe 1 current while it lives; what the message
// window got meanwhile.
struct Keyframing {
  // The capture starts last, after the animation is set up, so that whatever the setup prints is
  // not mistaken for the warning.
  Keyframing() {
    set_single_global_animation_attribute(1.0f, ANIM_KEYFRAMING);
    set_keyframe_number(1);
    check_interactive_surface_keyframe_ani(1);
    testing::internal::CaptureStdout();
  }
  // Ends the capture if warned() has not done so, since gtest allows only one capture of standard
  // output at a time. It then switches the animation off again for the code that follows.
  ~Keyframing() {
    if (!captured) testing::internal::GetCapturedStdout();
    animation_extra_init();
    Animon = 0;
  }
  // 1 when the message window was told the change is not animated.
  bool warned() {
    // Reading the captured text also ends the capture, so this is noted for the destructor. For
    // the same reason warned() can be called only once per object.
    captured = true;
    return testing::internal::GetCapturedStdout().find(
               "WARNING: A clip plane or iso surface change can not be part of the") !=
           std::string::npos;
  }
  bool captured = false;
};

using namespace qtest;


using DerivedWire = DerivedRoadTest;

// ---- isosurfaces --------------------------------------------------------------------

// The bytes of an iso request whose variable and component come from a.
Bytes iso_request(const std::string &keyword, const float *a, int var, int frame,
                  const std::vector<int> &parents, int number) {
  // The variable is passed separately because the settings hold the client's id while the wire
  // carries the server's own: id 5 in slot 50 goes out as 3 to the first case and as 8 to the
  // second.
  const Frame_rec *f = frame_record(frame);
  Bytes b = str(keyword) + i32(our_rint(a[46])) + i32(var) + f32(a[47]) + f32(a[48]) + f32(a[49]);
  // With type 1 in slot 55 the value sent is the lower limit in slot 56, not the one in slot 52.
  // The row "band of no width" thus sends 4 although the fixture's value is 2.5.
  if (keyword == "isosurf")
    b = b + f32(our_rint(a[55]) == 1 ? a[56] : a[52]);
  else
    b = b + i32(our_rint(a[58])) + floats({a[56], a[57]});
  // The frame goes along as its attribute 1 and the sixteen floats of its to_frame matrix, so
  // requests for parents in different frames differ even when the settings are the same.
  b = b + i32((int)f->attributes[1]) + floats(std::vector<float>(f->to_frame, f->to_frame + 16));
  // The parents are preceded by their count, and the number that the client has chosen for the new
  // part comes last.
  return b + i32((int)parents.size()) + ints(parents) + i32(number);
}

Bytes triple(const float *p) { return floats({p[0], p[1], p[2]}); }

// Offers a variable known to two cases and a minimal set of isosurface settings: active, variable
// 5, full weight on the first component and the value 2.5.
class IsoWire : public DerivedWire {
 protected:
  void SetUp() override {
    DerivedWire::SetUp();
    vars_.add(temperature_of_two_cases());
    memset(attr_, 0, sizeof attr_);
    // Has to be set after the memset. Inactive parts are not sent, as the recreation test shows,
    // and a zeroed row would count as one.
    attr_[SLOT_ACTIVE] = 1;
    attr_[ISO_SLOT_VARIABLE] = 5;
    attr_[ISO_SLOT_COMPONENT] = 1;
    attr_[ISO_SLOT_VALUE] = 2.5f;
  }
  TestVariables vars_;
  float attr_[PART_ATTR_SLOTS];
};

// Parents are grouped by case and frame, and each group becomes one part. Numbers run through all
// cases of a frame before the next frame begins: 5 and 6 for frame 0 of the two cases, then 7 for
// frame 1 of the first.
TEST_F(IsoWire, OnePartPerCaseAndFrameOfTheParents) {
  CaseLink &a = connect_case(0);
  CaseLink &b = connect_case(1);
  part(1, 0, "p1", 0);
  part(2, 0, "p2", 1);
  part(3, 0, "p3", 0);
  part(4, 1, "p4", 0);
  // The first sweep takes p1 and p3 (frame 0) of case 0 and p4 of case 1;
  // the second p2, in frame 1.
  ScriptedCase one(&a.peer, {{iso_request("isosurf", attr_, 3, 0, {1, 3}, 5)},
                             {info_one(5), named("isosurface of p1")},
                             {iso_request("isosurf", attr_, 3, 1, {2}, 7)},
                             {info_one(7), i32(-1)}});
  // The second server knows the variable as 8, and it gets no request for frame 1, since its only
  // parent lies in frame 0.
  ScriptedCase two(&b.peer, {{iso_request("isosurf", attr_, 8, 0, {4}, 6)},
                             {info_one(6), named("isosurface of p4")}});
  int list[] = {1, 2, 3, 4};
  // A null name asks for the default one. The text the server reports, "isosurface of p1", is not
  // used for it.
  iso_surf(4, list, attr_, nullptr);
  EXPECT_EQ(one.finish(), "");
  EXPECT_EQ(two.finish(), "");
  // Part 7, for which the server answered -1, gets its limits computed but is neither loaded nor
  // given results. The view is redrawn once, after both sweeps.
  EXPECT_EQ(log_, (std::vector<std::string>{"minmax 5 6", "load 5 6", "results 5", "results 6",
                                             "minmax 7", "redraw"}));
  EXPECT_STREQ(part_by_number(5)->name, "Isosurface part");
  EXPECT_STREQ(part_by_number(6)->name, "Isosurface part");
  EXPECT_STREQ(part_by_number(7)->name, "Isosurface part - empty");
  // The children list of a derived part holds the parts it was made from.
  EXPECT_EQ(children(5), (std::vector<int>{1, 3}));
  EXPECT_EQ(children(7), (std::vector<int>{2}));
  EXPECT_EQ(part_by_number(7)->attributes[SLOT_FRAME], 1.0f);
  for (int n : {5, 6, 7}) EXPECT_EQ(part_by_number(n)->type, PART_ISOSURFACE);
  // The work visited the second case, so the current case has to be put back afterwards.
  EXPECT_EQ(Case_num, 0);
  // A second isosurface of the same parents is named uniquely in its case.
  ScriptedCase again(&a.peer, {{iso_request("isosurf", attr_, 3, 0, {1}, 8)},
                               {info_one(8), named("x")}});
  int first = 1;
  iso_surf(1, &first, attr_, nullptr);
  EXPECT_EQ(again.finish(), "");
  // The default name is already taken in this case, so the new one must differ while still
  // beginning with the same words.
  EXPECT_STRNE(part_by_number(8)->name, "Isosurface part");
  EXPECT_EQ(std::string(part_by_number(8)->name).rfind("Isosurface part", 0), 0u);
}

// One combination of type, limits and constraint, with the request keyword it must lead to.
struct KeywordRow {
  const char *what;
  float type, min, max, constraint;
  const char *keyword;
};

class IsoKeywords : public IsoWire, public testing::WithParamInterface<KeywordRow> {};

// The request is built from the same attributes that iso_surf gets, so the rest of the message has
// to fit the chosen keyword too: one value for "isosurf", a constraint and two limits for
// "isosolid".
TEST_P(IsoKeywords, FollowTheIsoTypeAndTheBand) {
  const KeywordRow &row = GetParam();
  CaseLink &a = connect_case(0);
  part(1, 0, "p1");
  attr_[ISO_SLOT_TYPE] = row.type;
  attr_[ISO_SLOT_MIN] = row.min;
  attr_[ISO_SLOT_MAX] = row.max;
  attr_[ISO_SLOT_CONSTRAINT] = row.constraint;
  ScriptedCase one(&a.peer, {{iso_request(row.keyword, attr_, 3, 0, {1}, 2)},
                             {info_one(2), i32(-1)}});
  int list[] = {1};
  // A name given by the caller is kept as it is. Even though the server answers -1, no " - empty"
  // is appended.
  iso_surf(1, list, attr_, "mine");
  EXPECT_EQ(one.finish(), "") << row.what;
  EXPECT_STREQ(part_by_number(2)->name, "mine") << row.what;
}

// Limits of 4 and 4 make a band (14) collapse to a surface, while "low" (13) still encloses a
// volume and stays a solid. Tests are named by index because the descriptions contain blanks,
// which gtest does not allow in a test name.
INSTANTIATE_TEST_SUITE_P(
    Table, IsoKeywords,
    testing::Values(KeywordRow{"surface", 0, 1, 1, 14, "isosurf"},
                    KeywordRow{"band of no width", 1, 4, 4, 14, "isosurf"},
                    KeywordRow{"low with equal limits", 1, 4, 4, 13, "isosolid"},
                    KeywordRow{"band", 1, 1, 4, 14, "isosolid"},
                    KeywordRow{"high", 1, 1, 4, 12, "isosolid"}),
    [](const testing::TestParamInfo<KeywordRow> &i) { return "row" + std::to_string(i.index); });

// Part 2 is a copy, so the request names its source 1, but the new part's children name the copy.
// The second case is connected without a script because nothing is meant to be sent to it.
TEST_F(IsoWire, MissingVariableWarnsAndACopyIsSentAsItsSource) {
  CaseLink &a = connect_case(0);
  connect_case(2);
  part(1, 0, "p1");
  part(3, 2, "p3");  // case 2 lacks the variable
  Part_rec *copy = part(2, 0, "copy of p1");
  copy->copy_of = 1;
  ScriptedCase one(&a.peer, {{iso_request("isosurf", attr_, 3, 0, {1}, 4)},
                             {info_one(4), named("s")}});
  int list[] = {2, 3};
  // Captured and thrown away just to keep the expected warning out of the test's output.
  testing::internal::CaptureStdout();
  iso_surf(2, list, attr_, nullptr);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(one.finish(), "");
  EXPECT_EQ(children(4), (std::vector<int>{2}));  // the copy itself
  EXPECT_EQ(Num_p_loaded, 4);                      // nothing for case 2
}

// Asks for part 3 to be made again. As it is a copy of 2, the request carries the number of part 2
// and the parent of that part.
TEST_F(IsoWire, RecreationOfACopySendsItsSource) {
  CaseLink &a = connect_case(0);
  part(1, 0, "p1");
  Part_rec *iso = part(2, 0, "iso", 0, PART_ISOSURFACE);
  memcpy(iso->attributes, attr_, sizeof attr_);
  // The children array must be given room for one entry before the parent is written into it.
  resize_part_array(Part_cross[2], PA_CHILDREN, 1, 0);
  iso->children[0] = 1;
  iso->children_count = 1;
  Part_rec *copy = part(3, 0, "copy", 0, PART_ISOSURFACE);
  copy->copy_of = 2;
  ScriptedCase one(&a.peer, {{iso_request("isosurf", attr_, 3, 0, {1}, 2)},
                             {str("change iso value") + f32(2.5f) + i32(2) + i32(1)}});
  {
    // The inner block ends the keyframing before the next update, so that only the recreation runs
    // with it on.
    Keyframing keyframing;
    modify_iso_part(3);  // no isosurface is interactive: not part of the keyframes
    EXPECT_TRUE(keyframing.warned());
  }
  // Moving the value takes a short message in place of a full request: the value, the part number
  // and the second argument as given.
  update_iso_value(Part_cross[2], 1);
  EXPECT_EQ(one.finish(), "");
  // Dependants are handled for part 3, the number that was asked for, although part 2 was sent.
  // The value update adds no entry of its own.
  EXPECT_EQ(log_, (std::vector<std::string>{"dependency 3", "execute"}));
  // An inactive part is never sent.
  iso->attributes[SLOT_ACTIVE] = 0;
  modify_iso_part(2);
  update_iso_value(Part_cross[2], 0);
  // Both calls above return without a message, so the line has to stay silent for the waiting
  // time.
  EXPECT_TRUE(a.peer.quiet(50));
}


// Command lines and what the last one answers: its message, or a slot of
// the type's defaults afterwards.
struct LineRow {
  // Run together in one go, unlike the rows of a test that checks its last line separately. A
  // failure in an early line therefore also shows as the result of the row.
  std::vector<std::string> lines;
  const char *error;  // "" none
  int slot;           // a defaults slot checked afterwards, -1 none
  float value;
};

// Runs the rows one after another and checks either the message or one slot of the defaults. A row
// without an error must name a real slot, because it is used as an index without a check for -1.
void expect_line_rows(const std::vector<LineRow> &rows, int type) {
  for (const LineRow &row : rows) {
    // Clears the selection and any open batch, but not the defaults. Values set by one row are
    // still there in the next, and the fixtures restore them at the end.
    cmd_part_selection_set(0, nullptr);
    Cmd_partbatchmod_mode = 0;
    part_mod_clear();
    std::string err;
    const int r = run_lines(row.lines, &err);
    if (row.error[0]) {
      EXPECT_EQ(r, -1) << row.lines.back();
      EXPECT_NE(err.find(row.error), std::string::npos) << row.lines.back() << ": " << err;
    } else {
      EXPECT_GE(r, 0) << row.lines.back() << ": " << err;
      EXPECT_EQ(part_type_defaults(type)[row.slot], row.value) << row.lines.back();
    }
  }
}

// ---- the "isos:" commands -------------------------------------------------------------

class IsoCommands : public IsoWire {
 protected:
  // Adds a scalar that only the first case knows, under the server id 2, next to the temperature
  // of the base fixture. The defaults are saved last, before any test line can change them.
  void SetUp() override {
    IsoWire::SetUp();
    Variable_rec v{};
    snprintf(v.name, sizeof v.name, "pressure");
    v.type = 0;
    v.id = 7;
    v.active = 1;
    // Zero would look like a real server id, so the other cases are marked with -1.
    for (int &s : v.server_id) s = -1;
    v.server_id[0] = 2;
    vars_.add(v);
    cmd_part_selection_set(0, nullptr);
    part_mod_clear();
    Cmd_partbatchmod_mode = 0;
    memcpy(saved_defaults_, part_type_defaults(PART_ISOSURFACE), sizeof saved_defaults_);
  }
  // The defaults are process-wide, so they are restored here for tests that rely on the built-in
  // values.
  void TearDown() override {
    memcpy(part_type_defaults(PART_ISOSURFACE), saved_defaults_, sizeof saved_defaults_);
    Cmd_partbatchmod_mode = 0;
    part_mod_clear();
    IsoWire::TearDown();
  }
  float saved_defaults_[PART_ATTR_SLOTS];
};

// The expected request is built from the type's defaults with just the variable and the value
// replaced. This shows that settings the block does not mention come from the defaults.
TEST_F(IsoCommands, ABlockCreatesAnIsosurfaceOfTheSelectedParts) {
  CaseLink &a = connect_case(0);
  part(1, 0, "p1");
  float want[PART_ATTR_SLOTS];
  memcpy(want, part_type_defaults(PART_ISOSURFACE), sizeof want);
  want[ISO_SLOT_VARIABLE] = 7;
  want[ISO_SLOT_VALUE] = 2.5f;
  // No line sets this slot. It follows from choosing the variable, whose type is 0.
  want[ISO_SLOT_VARTYPE] = 0;
  // The request carries 2, the server's id of the pressure, while slot 50 of the new part keeps
  // the client's id 7.
  ScriptedCase one(&a.peer, {{iso_request("isosurf", want, 2, 0, {1}, 2)},
                             {info_one(2), named("isosurface of p1")}});
  std::string err;
  run_lines({"part: select_begin", " 1", "part: select_end", "isos: begin",
             "isos: variable pressure", "isos: value 2.5", "isos: create"},
            &err);
  EXPECT_EQ(Command_proc_err, 0) << err;
  EXPECT_EQ(one.finish(), "");
  ASSERT_NE(part_by_number(2), nullptr);
  EXPECT_EQ(part_by_number(2)->attributes[ISO_SLOT_VALUE], 2.5f);
  EXPECT_EQ(part_by_number(2)->attributes[ISO_SLOT_VARIABLE], 7.0f);
  // A successful create must leave the batch mode too, or later lines would only be collected.
  EXPECT_EQ(Cmd_partbatchmod_mode, 0);
}

// The rows without "select_default" act on nothing, so "isos: value 2.5" fails for lack of a
// selection and not for its value. The line of four bare numbers is a form without a keyword; its
// third number is the one found in the second component slot.
TEST_F(IsoCommands, LinesAreCheckedAndRefusedWithTheirMessages) {
  part(1, 0, "p1");
  const std::vector<LineRow> rows = {
      {{"part: select_begin", " 1", "part: select_end", "isos: begin", "isos: variable none",
        "isos: create"},
       "Must have a variable selected for this isosurface operation.", -1, 0},
      {{"isos: var_type scalar"}, "Bad data passed to iso_cmdproc()", -1, 0},
      {{"isos: frobnicate"}, "Illegal command.", -1, 0},
      {{"isos: variable nosuch"}, "variable: The variable doesn't exist.", -1, 0},
      {{"isos: type sideways"}, "iso type: Bad parameter", -1, 0},
      {{"isos: value 2.5"}, "No parts selected by commands to act on.", -1, 0},
      {{"isos: select_default", "isos: constraint high"}, "", ISO_SLOT_CONSTRAINT, 12},
      {{"isos: select_default", "isos: type isovolume"}, "", ISO_SLOT_TYPE, 1},
      {{"isos: select_default", "isos: 1 0 1 0"}, "", ISO_SLOT_COMPONENT + 1, 1},
  };
  expect_line_rows(rows, PART_ISOSURFACE);
  // Interactive isosurfaces are refused while an interactive clip runs.
  Do_realtime_clips = 0;
  expect_line_rows({{{"isos: interactive_type manual"},
                     "Must turn off interactive clips before doing interactive iso surfaces.", -1,
                     0}},
                   PART_ISOSURFACE);
  // Back to the value that means no interactive clip. It is a global, and with 0 left in it later
  // isosurface lines could be refused.
  Do_realtime_clips = -1;
  EXPECT_EQ(Num_p_loaded, 1);
}


// Only flagged slots of values count, which is why the rest can stay zero while base supplies the
// defaults.
TEST_F(IsoCommands, ADialogCreationRecordsLinesThatReplayToTheSameIsosurface) {
  float base[PART_ATTR_SLOTS], values[PART_ATTR_SLOTS] = {0};
  int flags[PART_ATTR_SLOTS] = {0};
  part_attributes(-1, PART_ISOSURFACE, base, nullptr, nullptr, nullptr, 0);
  values[ISO_SLOT_VARIABLE] = 7, flags[ISO_SLOT_VARIABLE] = 1;
  values[ISO_SLOT_VALUE] = 2.5f, flags[ISO_SLOT_VALUE] = 1;
  values[ISO_SLOT_TYPE] = 1, flags[ISO_SLOT_TYPE] = 1;
  values[ISO_SLOT_CONSTRAINT] = ISO_HIGH, flags[ISO_SLOT_CONSTRAINT] = 1;
  int parents[] = {1};
  std::string lines;
  expect_replay_makes_the_same(
      [&] {
        part_create(PART_ISOSURFACE, 1, parents, 0, base, values, nullptr, nullptr, flags, 0, 0);
      },
      &lines);
  // The parent selection, then the settings block.
  EXPECT_EQ(lines.rfind("part: select", 0), 0u) << lines;
  // The lines come in the recorder's fixed order with floats in exponent form, so they are
  // compared as one piece of text.
  EXPECT_NE(lines.find("isos: begin\nisos: variable pressure\nisos: value 2.5000e+00\n"
                       "isos: type isovolume\nisos: constraint high\nisos: end\nisos: create\n"),
            std::string::npos)
      << lines;
}

// ---- the "clip:" commands -------------------------------------------------------------

class ClipCommands : public DerivedWire {
 protected:
  // Clears what clip commands remember between lines, besides the selection and the batch: the
  // last tool is set to -99, the same value that clip_bkup leaves after its reset.
  void SetUp() override {
    DerivedWire::SetUp();
    cmd_part_selection_set(0, nullptr);
    part_mod_clear();
    Cmd_partbatchmod_mode = 0;
    Last_clip_tool = -99;
    memcpy(saved_defaults_, part_type_defaults(PART_CLIP), sizeof saved_defaults_);
    // Kept because the version is a global that steers how command lines are read, and TearDown
    // has to put back the one it found.
    keep_version_ = Current_cmdfile_version;
  }
  void TearDown() override {
    memcpy(part_type_defaults(PART_CLIP), saved_defaults_, sizeof saved_defaults_);
    Cmd_partbatchmod_mode = 0;
    // Lowered here as well, so that a test that stops in the middle of a creation does not leave
    // the next one in that state.
    Clip_cmd_creating = 0;
    Last_clip_tool = -99;
    part_mod_clear();
    Current_cmdfile_version = keep_version_;
    DerivedWire::TearDown();
  }
  float saved_defaults_[PART_ATTR_SLOTS];
  float keep_version_ = 0;
};

// The script holds a single request: an inside clip is named from its parent, "p1 +", and the
// server is not asked for a name.
TEST_F(ClipCommands, APlaneBlockCreatesAnInsideClipWithTheTypedCorners) {
  CaseLink &a = connect_case(0);
  part(1, 0, "p1");
  float want[PART_ATTR_SLOTS] = {0};
  const float corners[9] = {0, 0, 0, 1, 0, 0, 1, 1, 0};
  memcpy(&want[63], corners, sizeof corners);
  // Corner n takes slots 63 + 3 * (n - 1) onwards, so the three triples are the typed corners in
  // order. The request ends with the count and numbers of the parents, then those of the new
  // parts.
  Bytes request = str("clip") + i32(0) + i32(0) + i32(0) + i32(0) + triple(&want[63]) +
                  triple(&want[66]) + triple(&want[69]) + i32(CLIP_WIRE_INSIDE) + i32(1) +
                  ints({1}) + i32(1) + ints({2});
  ScriptedCase one(&a.peer, {{request}});
  std::string err;
  // The "clip: line" entry belongs to another tool. The corner sent as the second must still be 1
  // 0 0, so this line may not spill into the plane.
  run_lines({"part: select_begin", " 1", "part: select_end", "clip: begin", "clip: tool plane",
             "clip: plane 1 0 0 0", "clip: plane 2 1 0 0", "clip: plane 3 1 1 0",
             "clip: line 2 1 1 1", "clip: domain inside", "clip: create"},
            &err);
  EXPECT_EQ(Command_proc_err, 0) << err;
  EXPECT_EQ(one.finish(), "");
  const Part_rec *c = part_by_number(2);
  ASSERT_NE(c, nullptr);
  EXPECT_STREQ(c->name, "p1 +");
  EXPECT_EQ(c->attributes[CLIP_SLOT_KIND], (float)CLIP_TOOL_PLANE);
  EXPECT_EQ(c->attributes[CLIP_SLOT_DOMAIN], 1.0f);
  for (int k = 0; k < 9; k++) EXPECT_EQ(c->attributes[63 + k], corners[k]) << k;
  // Only turning interactive clips off is taken.
  EXPECT_EQ(run_lines({"clip: interactive ON"}, &err), -1);
  EXPECT_NE(err.find("Currently, only turning interactive clips off is supported."),
            std::string::npos);
}

// Several limits depend on the tool chosen first in the same row: a line needs two points or more,
// and "dimension2 5 2" fails because its minimum is above its maximum. "pts_on_line 3" alone is
// refused only because nothing is selected.
TEST_F(ClipCommands, LinesAreCheckedAndRefusedWithTheirMessages) {
  const std::vector<LineRow> rows = {
      {{"clip: frobnicate"}, "Illegal command.", -1, 0},
      {{"clip: tool hexagon"}, "clip: Bad parameter", -1, 0},
      {{"clip: data04 1 2 3"}, "clip: Bad parameter", -1, 0},
      {{"clip: pts_on_line 3"}, "No parts selected by commands to act on.", -1, 0},
      {{"clip: select_default", "clip: x_min_infinite ON"}, "", 102, 1},
      {{"clip: select_default", "clip: y_min_infinite OFF"}, "", 103, 0},
      {{"clip: select_default", "clip: tool sphere", "clip: radius 2.5"}, "", 72, 2.5f},
      {{"clip: select_default", "clip: tool line", "clip: pts_on_line 1"},
       "Illegal # of line pts, minimum of 2.", -1, 0},
      {{"clip: select_default", "clip: tool ijk", "clip: dimension2 5 2"},
       "Illegal dimension 2 min/max.", -1, 0},
      {{"clip: select_default", "clip: tool revolution", "clip: revolution_points 11"},
       "Illegal # of revolution pts, minimum of 2.", -1, 0},
      {{"clip: select_default", "clip: tool plane", "clip: plane 4 0 0 0"},
       "clip: Bad parameter", -1, 0},
      {{"clip: select_default", "clip: point 11 1 1"}, "clip: Bad parameter", -1, 0},
  };
  expect_line_rows(rows, PART_CLIP);
}

// Builds a sphere with centre 1 2 3, axis 0 0 1 and radius 0.5. These come back as separate origin
// and radius lines in the recording.
TEST_F(ClipCommands, ADialogCreationRecordsLinesThatReplayToTheSameClip) {
  // The editor's road: a sphere clip of the defaults, its kind's slots flagged.
  float base[PART_ATTR_SLOTS], values[PART_ATTR_SLOTS] = {0};
  int flags[PART_ATTR_SLOTS] = {0};
  part_attributes(-1, PART_CLIP, base, nullptr, nullptr, nullptr, 0);
  values[CLIP_SLOT_KIND] = CLIP_TOOL_SPHERE;
  values[CLIP_SLOT_DOMAIN] = 0;
  const float tool[7] = {1, 2, 3, 0, 0, 1, 0.5f};
  // The seven numbers are not contiguous in the attributes: centre and axis fill slots 63 to 68,
  // and the radius has its own slot, 72.
  memcpy(&values[63], tool, 6 * sizeof(float));
  values[72] = tool[6];
  // Flags the slots that belong to the sphere. The kind and the domain are flagged by hand on the
  // next line so that they are recorded as well.
  clip_setcreatechngflags_bytooltype(CLIP_TOOL_SPHERE, flags);
  flags[CLIP_SLOT_KIND] = flags[CLIP_SLOT_DOMAIN] = 1;
  int parents[] = {1};
  std::string lines;
  expect_replay_makes_the_same(
      [&] { part_create(PART_CLIP, 1, parents, 0, base, values, nullptr, nullptr, flags, 0, 0); },
      &lines);
  EXPECT_EQ(lines.rfind("part: select", 0), 0u) << lines;
  EXPECT_NE(lines.find("\nclip: begin\n"), std::string::npos) << lines;
  EXPECT_NE(lines.find("clip: tool sphere\n"), std::string::npos) << lines;
  EXPECT_NE(lines.find("clip: origin 1.0000e+00 2.0000e+00 3.0000e+00\n"), std::string::npos)
      << lines;
  EXPECT_NE(lines.find("clip: radius 5.0000e-01\n"), std::string::npos) << lines;
  EXPECT_NE(lines.find("clip: end\nclip: create"), std::string::npos) << lines;
}

// A domain that the kind offers is returned unchanged, any other is replaced. A box asked for 0
// shows 1, a line asked for 2 shows 0, and a plane keeps 3 only when the second argument is 1.
TEST(ClipDomains, AKindShowsADomainItOffers) {
  struct Row {
    int kind, defaults, shown, want;
  } rows[] = {
      {CLIP_TOOL_XYZ_BOX, 1, 0, 1},  // a box has no intersect
      {CLIP_TOOL_LINE, 1, 2, 0},     // a line only intersects
      {CLIP_TOOL_IJK, 1, 3, 0},
      {CLIP_TOOL_PLANE, 0, 3, 0},    // in/out only for the defaults
      {CLIP_TOOL_PLANE, 1, 3, 3},
      {CLIP_TOOL_SPHERE, 0, 2, 2},
  };
  for (const Row &r : rows)
    EXPECT_EQ(clip_domain_offered(r.kind, r.defaults, r.shown), r.want) << r.kind << " " << r.shown;
}

// Goes through the modes of clip_bkup on one temporary file: 0 writes, 2 reads and 4 resets the
// remembered tool.
TEST(ClipArchive, TheSectionIsOneFloat) {
  FILE *fp = tmpfile();
  ASSERT_NE(fp, nullptr);
  // A recognisable value, so that the reset to -99 at the end is visible. It does not show up in
  // the file, where the float is 7.0.
  Last_clip_tool = 3;
  EXPECT_EQ(clip_bkup(fp, 0), 1);
  EXPECT_EQ(ftell(fp), 4);
  // The C library requires a repositioning between writing and reading the same stream, and the
  // read has to start at the first byte anyway.
  rewind(fp);
  unsigned char b[4];
  ASSERT_EQ(fread(b, 1, 4, fp), 4u);
  EXPECT_EQ(Bytes(b, b + 4), f32(7.0f));
  rewind(fp);
  EXPECT_EQ(clip_bkup(fp, 2), 1);
  EXPECT_EQ(clip_bkup(fp, 2), -1);  // nothing more to read
  EXPECT_EQ(clip_bkup(fp, 4), 1);
  EXPECT_EQ(Last_clip_tool, -99);
  fclose(fp);
}

// ---- clips ---------------------------------------------------------------------------

// A finite mesh plane through z = 0.5.
void plane_settings(float *a, int domain) {
  // The size is spelled out because a is a pointer here, so sizeof a would clear only a few bytes.
  memset(a, 0, sizeof(float) * PART_ATTR_SLOTS);
  a[SLOT_ACTIVE] = 1;
  a[CLIP_SLOT_KIND] = CLIP_TOOL_PLANE;
  a[CLIP_SLOT_DOMAIN] = (float)domain;
  // This flag is what distinguishes the two plane requests of this file: it goes out as the 1
  // after the tool kind, where the typed plane of the command test has 0.
  a[CLIP_SLOT_FINITE] = 1;
  const float corners[9] = {0, 0, 0.5f, 1, 0, 0.5f, 1, 1, 0.5f};
  memcpy(&a[SLOT_TOOL_P1], corners, sizeof corners);
}

Bytes plane_clip(const float *a, int domain, const std::vector<int> &parents,
                 const std::vector<int> &numbers) {
  // The domain is passed in and not read from a, since the wire uses other numbers than the slot:
  // a stored 0 goes out as 1, and a stored 3 becomes two requests with 3 and 4.
  return str("clip") + i32(0) + i32(1) + i32(0) + i32(0) + triple(&a[63]) + triple(&a[66]) +
         triple(&a[69]) + i32(domain) + i32((int)parents.size()) + ints(parents) +
         i32((int)numbers.size()) + ints(numbers);
}

// Clips a group of three with domain 3. The inside pieces 4 to 6 are made first, the outside
// pieces 7 to 9 second, and each set is collected in a group of its own.
TEST_F(DerivedWire, InOutPlaneClipOfAGroupMakesPiecesAndGroups) {
  CaseLink &a = connect_case(0);
  const char *names[] = {"wing", "flap", "slat"};
  for (int n = 1; n <= 3; n++) {
    Part_rec *p = part(n, 0, names[n - 1]);
    p->parent_group = 10;
    p->attributes[SLOT_VISIBLE] = 1;
    // Each parent gets a different red, 0.1, 0.2 or 0.3, so that a piece coloured after the wrong
    // parent would be noticed.
    p->attributes[SLOT_RGB_R] = 0.1f * (float)n;
    p->attributes[SLOT_RGB_G] = 0.5f;
  }
  // The three members no longer count in the part list once they belong to a group, so their
  // entries are taken off before the group's own is added.
  Num_p_partlist -= 3;
  add_part({10, 0, PART_MODEL, "GROUP: airfoil", -1, {1, 2, 3}, true});
  float s[PART_ATTR_SLOTS];
  plane_settings(s, 3);
  ScriptedCase one(&a.peer, {{plane_clip(s, 3, {1, 2, 3}, {4, 5, 6})},
                             {plane_clip(s, 4, {1, 2, 3}, {7, 8, 9})}});
  // Only the group is listed. The request must name its members instead, since the server is sent
  // 1, 2 and 3.
  int list[] = {10};
  EXPECT_EQ(clip(1, list, s, nullptr), 1);
  EXPECT_EQ(one.finish(), "");
  EXPECT_EQ(log_, (std::vector<std::string>{"minmax 4 5 6", "load 4 5 6", "results 4",
                                             "results 5", "results 6", "minmax 7 8 9",
                                             "load 7 8 9", "results 7", "results 8", "results 9",
                                             "redraw"}));
  // Checks piece k of both sets against parent k: name, colour and origin carry over, and the
  // combined domain 3 is stored as 1 for the inside and 2 for the outside. The parents end up
  // hidden.
  for (int k = 0; k < 3; k++) {
    const Part_rec *in = part_by_number(4 + k), *out = part_by_number(7 + k);
    const Part_rec *parent = part_by_number(1 + k);
    EXPECT_EQ(std::string(in->name), std::string(names[k]) + " +");
    EXPECT_EQ(std::string(out->name), std::string(names[k]) + " -");
    EXPECT_EQ(children(in->number), std::vector<int>{parent->number});
    EXPECT_EQ(in->attributes[SLOT_RGB_R], parent->attributes[SLOT_RGB_R]);
    EXPECT_EQ(out->attributes[SLOT_RGB_R], parent->attributes[SLOT_RGB_R]);
    EXPECT_EQ(in->attributes[CLIP_SLOT_DOMAIN], 1.0f);
    EXPECT_EQ(out->attributes[CLIP_SLOT_DOMAIN], 2.0f);
    EXPECT_EQ(parent->attributes[SLOT_VISIBLE], 0.0f);
  }
  // The group numbers are not assumed. They are looked up through the first piece of each set.
  const Part_rec *gin = part_by_number(part_by_number(4)->parent_group);
  const Part_rec *gout = part_by_number(part_by_number(7)->parent_group);
  ASSERT_NE(gin, nullptr);
  ASSERT_NE(gout, nullptr);
  EXPECT_STREQ(gin->name, "GROUP: airfoil +");
  EXPECT_STREQ(gout->name, "GROUP: airfoil -");
  EXPECT_EQ(children(gin->number), (std::vector<int>{4, 5, 6}));
}

// The request is rebuilt from the part's own attributes and reuses its number 2. Moving the tool
// sends just the three corners, a radius of 0 for a plane, the part number and the second
// argument.
TEST_F(DerivedWire, RecreationSendsThePartsOwnToolAndNumberInADependencyPass) {
  CaseLink &a = connect_case(0);
  part(1, 0, "p1");
  Part_rec *c = part(2, 0, "plane clip", 0, PART_CLIP);
  plane_settings(c->attributes, 2);  // outside
  resize_part_array(Part_cross[2], PA_CHILDREN, 1, 0);
  c->children[0] = 1;
  c->children_count = 1;
  const float *t = c->attributes;
  ScriptedCase one(&a.peer, {{plane_clip(t, CLIP_WIRE_OUTSIDE, {1}, {2})},
                             {str("change clip coords") + triple(&t[63]) + triple(&t[66]) +
                              triple(&t[69]) + f32(0) + i32(2) + i32(0)}});
  {
    // The inner block limits the keyframing to the recreation, so the coordinate update after it
    // runs without animation.
    Keyframing keyframing;
    modify_clip_part(2);  // not through the interactive clip: not part of the keyframes
    EXPECT_TRUE(keyframing.warned());
  }
  update_clip_coords(Part_cross[2], 0);
  EXPECT_EQ(one.finish(), "");
  EXPECT_EQ(log_, (std::vector<std::string>{"dependency 2", "execute"}));
}

// Two parents in different frames give two requests, each followed by a question for the name.
// Unlike isosurfaces, these clips take the server's name, and an answer of -1 gives the "empty"
// default.
TEST_F(DerivedWire, IntersectPartsAreNamedByTheServerAndTheToolKeepsItsFrame) {
  CaseLink &a = connect_case(0);
  part(1, 0, "p1", 0);
  // Frame 2 lies 10 along x; its parent gets the tool in its own frame.
  const float origin[3] = {10, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
  Test_frame f2(2, origin, x, y);
  part(2, 0, "p2", 2);
  float s[PART_ATTR_SLOTS];
  plane_settings(s, 0);
  // Both requests carry the same corners, those of the settings as passed in. The conversion to
  // the parent's frame affects only what is stored in the new part.
  ScriptedCase one(&a.peer, {{plane_clip(s, 1, {1}, {3})},
                             {info_one(3), named("plane clip of p1")},
                             {plane_clip(s, 1, {2}, {4})},
                             {info_one(4), i32(-1)}});
  int list[] = {1, 2};
  EXPECT_EQ(clip(2, list, s, nullptr), 1);
  EXPECT_EQ(one.finish(), "");
  EXPECT_STREQ(part_by_number(3)->name, "plane clip of p1");
  EXPECT_STREQ(part_by_number(4)->name, "2D clip part - empty");
  const float *t = part_by_number(4)->attributes;
  EXPECT_EQ(t[SLOT_FRAME], 2.0f);
  // The corner at x = 0 is -10 when seen from a frame whose origin is at x = 10. The z value of
  // 0.5 is not affected by the shift.
  EXPECT_NEAR(t[SLOT_TOOL_P1], -10.0f, 1e-5);
  EXPECT_NEAR(t[SLOT_TOOL_P1 + 2], 0.5f, 1e-5);
  // The settings stay in their own frame for the next batch and call.
  EXPECT_EQ(s[SLOT_TOOL_P1], 0.0f);
}

// The axis 0 0 4 has length 4 and is reduced to 0 0 1. With centre 1 2 3 and radius 2 the two
// points on the sphere are then 1 2 1 and 1 2 5.
TEST_F(DerivedWire, SphereIsSentWithAUnitAxisAndPointsAtTheRadius) {
  CaseLink &a = connect_case(0);
  part(1, 0, "p1");
  float s[PART_ATTR_SLOTS] = {0};
  s[SLOT_ACTIVE] = 1;
  s[CLIP_SLOT_KIND] = CLIP_TOOL_SPHERE;
  const float centre[3] = {1, 2, 3}, axis[3] = {0, 0, 4};
  memcpy(&s[63], centre, sizeof centre);
  memcpy(&s[66], axis, sizeof axis);
  s[SLOT_TOOL_RADIUS] = 2;
  const float lo[3] = {1, 2, 1}, hi[3] = {1, 2, 5};
  ScriptedCase one(&a.peer, {{str("clip") + i32(5) + i32(0) + i32(0) + i32(0) + triple(centre) +
                                  triple(lo) + triple(hi) + f32(2) + i32(1) + i32(1) + ints({1}) +
                                  i32(1) + ints({2})},
                             {info_one(2), i32(-1)}});
  int list[] = {1};
  clip(1, list, s, nullptr);
  EXPECT_EQ(one.finish(), "");
  // Here the caller's own array is changed: the unit axis is written back into the settings, and
  // the expected message below relies on it.
  EXPECT_EQ(s[68], 1.0f);
  // Moving the tool sends the stored points and the radius.
  ScriptedCase move(&a.peer, {{str("change clip coords") + triple(&s[63]) + triple(&s[66]) +
                               triple(lo) + f32(2) + i32(2) + i32(1)}});
  // A move sends the centre, the unit axis, the lower point and the radius, which is not the same
  // triple order as in the creation request.
  update_clip_coords(Part_cross[2], 1);
  EXPECT_EQ(move.finish(), "");
}

// The profile enters through the interactive tool and is fetched back as clip defaults, so the
// test covers the storing of both arrays as well as the order in which they are sent.
TEST_F(DerivedWire, RevolutionToolSendsTheDistancesThenTheRadiiOfItsPoints) {
  CaseLink &a = connect_case(0);
  part(1, 0, "p1");
  // The tool's profile as the defaults store it: the revolution tool's
  // radii and distances read into the clip defaults of that kind.
  float radii[REVTOOL_POINTS] = {1, 2, 3}, dist[REVTOOL_POINTS] = {0, 0.5f, 1}, point[3] = {};
  const float origin[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
  // Radii come before distances in this call, while the request below has the distances first. The
  // values differ, so a swap would be seen.
  setfdbk_curve_tool(0, origin, axis, 0, radii, dist, 3, point, 0, CLIP_TOOL_REVOLUTION);
  float s[PART_ATTR_SLOTS];
  // Fills the settings for this kind from the tool. The slots for the active flag, the domain and
  // the part are set by hand afterwards.
  ASSERT_EQ(part_clip_defaults(CLIP_TOOL_REVOLUTION, s), 1);
  EXPECT_EQ(s[SLOT_REV_COUNT], 3.0f);
  EXPECT_EQ(s[CLIP_SLOT_REV_RADII + 2], 3.0f);
  EXPECT_EQ(s[CLIP_SLOT_REV_DIST + 1], 0.5f);
  s[SLOT_ACTIVE] = 1;
  s[CLIP_SLOT_DOMAIN] = 0;
  s[CLIP_SLOT_REV_PART] = 0;
  // All REVTOOL_POINTS entries go over the wire and not just the three in use. The initialisers
  // above leave the rest at zero, and the count of 3 is sent separately.
  std::vector<float> d(dist, dist + REVTOOL_POINTS), r(radii, radii + REVTOOL_POINTS);
  ScriptedCase one(&a.peer, {{str("clip") + i32(6) + i32(0) + i32(3) + i32(0) + triple(&s[63]) +
                                  triple(&s[66]) + triple(&s[73]) + floats(d) + floats(r) + i32(0) +
                                  i32(1) + i32(1) + ints({1}) + i32(1) + ints({2})},
                             {info_one(2), i32(-1)}});
  int list[] = {1};
  clip(1, list, s, nullptr);
  EXPECT_EQ(one.finish(), "");
}

// Numbers are handed out case by case: the first case gets 4 and 5 outside and 6 and 7 inside,
// then the second gets 8 and 9. This is the reverse of the in/out clip above, which starts with
// the inside.
TEST_F(DerivedWire, CutSplitSendsTheOutsideRequestFirstInEachCase) {
  CaseLink &a = connect_case(0);
  CaseLink &b = connect_case(1);
  // The trailing blanks are deliberate. They must be gone from the names of the pieces, "left -"
  // and "left +".
  part(1, 0, "left  ");
  part(2, 1, "right");
  part(3, 0, "mid");
  const float c1[3] = {0, 0, 1}, c2[3] = {1, 0, 1}, c3[3] = {1, 1, 1};
  setpln(c1, c2, c3);
  // The cut uses whichever tool is current, so it is switched to 0 for this test, whose request
  // has the layout of a plane, and put back later.
  const int keep_tool = Curve_clip_tool;
  Curve_clip_tool = 0;
  // Builds the request of one case and side. Domain 4 is the outside, whose piece gets " -", and 3
  // the inside, whose piece gets " +".
  auto cut = [&](int domain, const std::vector<int> &parts, const std::vector<int> &numbers) {
    return str("clip") + i32(0) + i32(0) + i32(2) + i32(2) + triple(c1) + triple(c2) +
           triple(c3) + i32(domain) + i32((int)parts.size()) + ints(parts) +
           i32((int)numbers.size()) + ints(numbers);
  };
  ScriptedCase one(&a.peer, {{cut(4, {1, 3}, {4, 5})}, {cut(3, {1, 3}, {6, 7})}});
  ScriptedCase two(&b.peer, {{cut(4, {2}, {8})}, {cut(3, {2}, {9})}});
  const float keep_version = Current_cmdfile_version;
  // Set for the one command run and restored right after it, because this fixture does not keep
  // the version.
  Current_cmdfile_version = 7;
  std::string err;
  EXPECT_GE(run_lines({"part: select_begin", " 1 2 3", "part: select_end", "part: cut_split"},
                      &err),
            0)
      << err;
  EXPECT_EQ(Command_proc_err, 0) << err;
  Current_cmdfile_version = keep_version;
  Curve_clip_tool = keep_tool;
  EXPECT_EQ(one.finish(), "");
  EXPECT_EQ(two.finish(), "");
  EXPECT_STREQ(part_by_number(4)->name, "left -");
  EXPECT_STREQ(part_by_number(6)->name, "left +");
  EXPECT_STREQ(part_by_number(9)->name, "right +");
  for (int n = 4; n <= 9; n++) EXPECT_EQ(part_by_number(n)->type, PART_CUT);
  // Cutting leaves the original part visible, whereas the in/out clip of the group hides its
  // parents.
  EXPECT_EQ(part_by_number(1)->attributes[SLOT_VISIBLE], 1.0f);
}

// ---- IJK sweeps ----------------------------------------------------------------------

class SweepWire : public DerivedWire {
 protected:
  // Gives the parent block the IJK ranges 1 to 10, 1 to 9 and 1 to 5, and prepares a sweep along J
  // at layer 7 with its own ranges for the other two directions.
  void SetUp() override {
    DerivedWire::SetUp();
    link_ = &connect_case(0);
    Part_rec *p = part(1, 0, "block");
    p->attributes[SLOT_ELT_REP] = ELT_REP_FULL;
    int r[12] = {1, 10, 1, 1, 9, 1, 1, 5, 1, 10, 9, 5};
    // The array is grouped by axis as minimum, maximum and step, but the call wants all the
    // minimum and maximum pairs first, then the steps and then the dimensions. Hence the mixed
    // indices.
    ijk_range_part(1, &r[0], &r[1], &r[3], &r[4], &r[6], &r[7], &r[2], &r[5], &r[8], &r[9],
                   &r[10], &r[11], 1);
    memset(s_, 0, sizeof s_);
    s_[SLOT_ACTIVE] = 1;
    s_[CLIP_SLOT_KIND] = CLIP_TOOL_IJK;
    s_[CLIP_SLOT_AXIS] = 1;  // J
    s_[CLIP_SLOT_VALUE] = 7;
    // Minimum and maximum of the second dimension, then of the third, then their steps: 2 to 10 by
    // 2 and 1 to 5 by 1.
    const float dims[6] = {2, 10, 1, 5, 2, 1};
    memcpy(&s_[SWEEP_SLOT_DIM2], dims, sizeof dims);
  }
  CaseLink *link_ = nullptr;
  float s_[PART_ATTR_SLOTS];
};

// The settings count from 1, the wire from 0. I 2 to 10 goes out as 1 to 9, layer 7 as 6 to 6 and
// K 1 to 5 as 0 to 4, followed by the steps 2, 1 and 1.
TEST_F(SweepWire, AxisJLayerSevenSendsItsRangesAndSteps) {
  Bytes make = str("ijk_sweep_make") + i32(1) + i32(2) + i32(1);
  for (int v : {1, 9, 6, 6, 0, 4, 2, 1, 1}) make = make + i32(v);
  ScriptedCase one(&link_->peer, {{make, i32(0)}, {info_one(2), named("sweep of block")}});
  int list[] = {1};
  EXPECT_EQ(clip(1, list, s_, nullptr), 1);
  EXPECT_EQ(one.finish(), "");
  const Part_rec *sweep = part_by_number(2);
  EXPECT_STREQ(sweep->name, "Sweep surface");
  EXPECT_EQ(sweep->type, PART_CLIP);
  EXPECT_EQ(sweep->structured, 1);
  EXPECT_EQ(children(2), std::vector<int>{1});
  // The stored range keeps counting from 1, so it shows 7 where the request had 6.
  EXPECT_EQ(sweep->attributes[66], 7.0f);  // its J range is the layer
  // A layer outside the parent's range is refused before any request.
  s_[CLIP_SLOT_VALUE] = 0;
  // The result -2 tells a bad layer apart from the -1 of a failed sweep in the next test.
  EXPECT_EQ(clip(1, list, s_, nullptr), -2);
  EXPECT_TRUE(link_->peer.quiet(50));
}

// The server's refusal, -1, is passed on as the result, and part 2 must not remain behind.
TEST_F(SweepWire, AFailedSweepMakesNoPart) {
  ScriptedCase one(&link_->peer, {{Bytes{}, i32(-1)}});
  int list[] = {1};
  EXPECT_EQ(clip(1, list, s_, nullptr), -1);
  one.finish();
  EXPECT_EQ(Num_p_loaded, 1);
  // Two parents are no sweep.
  part(3, 0, "other");
  int two[] = {1, 3};
  EXPECT_EQ(clip(2, two, s_, nullptr), -1);
}

// A parent step and a value, with the value expected afterwards and the expected return: 1 if the
// value was moved, 0 if it was already valid.
struct IjkRow {
  int step, value, want, changed;
};

// A value goes to the nearest valid one. With step 3, 5 becomes 4 and 6 becomes 7, while 8 lies
// halfway between 7 and 9 and goes up. Values outside the range end at 1 or 9.
TEST_F(SweepWire, ValuesSnapOntoTheParentsStepGrid) {
  Part_rec *sweep = part(2, 0, "sweep", 0, PART_CLIP);
  memcpy(sweep->attributes, s_, sizeof s_);
  sweep->attributes[CLIP_SLOT_AXIS] = 0;  // I: its layer walks the parent's I range
  resize_part_array(Part_cross[2], PA_CHILDREN, 1, 0);
  sweep->children[0] = 1;
  sweep->children_count = 1;
  part_by_number(1)->attributes[64] = 9;  // I 1..9
  // With step 3 the valid values are 1, 4, 7 and 9; a step below 1 walks as 1.
  const IjkRow rows[] = {{3, 5, 4, 1},  {3, 6, 7, 1}, {3, 8, 9, 1},  {3, 4, 4, 0},
                         {3, 9, 9, 0},  {3, 0, 1, 1}, {1, 12, 9, 1}, {1, 3, 3, 0},
                         {0, 12, 9, 1}, {-2, 4, 4, 0}};
  for (const IjkRow &r : rows) {
    part_by_number(1)->attributes[65] = (float)r.step;
    // The value is corrected in place, so a fresh copy is taken and the table row stays unchanged
    // for the messages.
    int v = r.value;
    EXPECT_EQ(check_valid_ijk_value(2, &v, 48), r.changed) << r.step << " " << r.value;
    EXPECT_EQ(v, r.want) << r.step << " " << r.value;
  }
}

}  // namespace
