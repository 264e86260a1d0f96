// The palette editor and the "function:" commands: a deferred edit of
// level 2 of 5 records the levels from 2 up between "modify_begin" and
// "modify_end", and the recorded lines replayed on a fresh palette give the
// same palette; two selected palettes take one set of lines; the checks and
// the interpolations of the fields; the command lines' refusals; palette
// files saved and restored by commands and by the editor onto variables of
// the same name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "client/command_dlog.h"
#include "harness.h"
#include "palette_editor_fixture.h"
#include "record_capture.h"
#include "variables/var_bkup.h"
#include "variables/variables_dlog.h"

namespace {

using namespace qtest;

class PaletteEditor : public PaletteEditorTest {
 protected:
  void TearDown() override {
    Var_windep = saved_windep_;
    PaletteEditorTest::TearDown();
  }
  // Plays the lines through the command language; the failures' count.
  static int play(const std::string &lines) {
    // Empty lines are skipped, and a line counts as failed when cmd_process returns a negative
    // value; the rest are still played, so 0 means that every line was accepted.
    std::istringstream in(lines);
    std::string line;
    int failed = 0;
    while (std::getline(in, line))
      if (!line.empty() && cmd_process(line.c_str()) < 0) failed++;
    return failed;
  }
  static std::string err_of(const std::function<void()> &fn) {
    // GoogleTest allows one capture at a time, so fn must not call err_of again. An ASSERT inside
    // fn leaves only the lambda, and the capture is still closed.
    testing::internal::CaptureStderr();
    fn();
    return testing::internal::GetCapturedStderr();
  }
  // The detail editor's list shows the rows given as selected.
  void list_selects(std::vector<int> rows) {
    Selected_rows = std::move(rows);
    // Positions count from 1, so row 0 is handed out as 1. The caller owns the array and gives it
    // back through release, hence malloc here and free there; the extra element keeps an empty
    // selection from asking for zero bytes. The rows sit in a static member because the lambda
    // captures nothing.
    Var_windep.selected = [](int, int **positions, int *n) {
      *n = (int)Selected_rows.size();
      *positions = static_cast<int *>(malloc(sizeof(int) * (Selected_rows.size() + 1)));
      for (size_t k = 0; k < Selected_rows.size(); k++) (*positions)[k] = Selected_rows[k] + 1;
      return 1;
    };
    Var_windep.release = [](int *p) { free(p); };
  }
  static inline std::vector<int> Selected_rows;
  Var_windep_rec saved_windep_ = Var_windep;
};

TEST_F(PaletteEditor, ADeferredLevelEditRecordsTheLevelsFromItUpAndReplaysToTheSamePalette) {
  const int row = variable("temperature", 0, 7, 3);
  fncedt_varpal_reinit(&row, 1, 1);
  ASSERT_EQ(Fncedt_wrking_pal.key, 3);
  // Mode 0 holds edits in Fncedt_wrking_pal until fncedt_apply, which is also where the lines are
  // recorded.
  Fncedt_immed_mode = 0;
  Fncedt_fields.edit_level = 2;
  Fncedt_fields.value = 12.5f;
  ASSERT_EQ(fncedt_pallevval_chng(), 1);
  EXPECT_EQ(levels(3), (std::vector<float>{0, 10, 20, 30, 40})) << "deferred: not applied yet";
  const std::string lines = recorded_lines([] { fncedt_apply(0, 0); });
  // The edit of level 2 marks the levels from it to the top, so levels 2 to 5 are written and
  // level 1, unchanged at 0, is not. 12.5 is written as 1.2500e+01.
  EXPECT_EQ(lines,
            "function: modify_begin\n"
            "function: edit_level 2\nfunction: value 1.2500e+01\n"
            "function: edit_level 3\nfunction: value 2.0000e+01\n"
            "function: edit_level 4\nfunction: value 3.0000e+01\n"
            "function: edit_level 5\nfunction: value 4.0000e+01\n"
            "function: modify_end\n");
  const std::vector<float> edited = levels(3);
  EXPECT_EQ(edited, (std::vector<float>{0, 12.5f, 20, 30, 40}));

  // A fresh table: the same variable under another key, its palette as new.
  remove_all_palettes();
  rows_.clear();
  variable("pressure", 0, 1, 4);
  variable("temperature", 0, 2, 8);
  // The selection was made outside the recording, so a palette line is put in front. It finds the
  // variable by name, which is why key 8 takes the edit that was made on key 3.
  EXPECT_EQ(play("function: palette temperature\n" + lines), 0);
  EXPECT_EQ(levels(8), edited);
  EXPECT_EQ(levels(4), (std::vector<float>{0, 10, 20, 30, 40}));
  EXPECT_EQ(Cmd_funcbatchmod_mode, 0);
}

TEST_F(PaletteEditor, TwoPalettesTakeOneSetOfLinesAndBothChange) {
  int rows[2] = {variable("temperature", 0, 7, 3), variable("pressure", 0, 8, 4)};
  // Makes the second palette differ, so that it shows whether the first one's level 1 reaches it.
  pal(4)->values[0] = -5.0f;
  fncedt_varpal_reinit(rows, 2, 1);
  Fncedt_immed_mode = 0;
  ASSERT_EQ(fncedt_genattr_apply(0, PAL_BANDED, nullptr), 1);
  ASSERT_EQ(fncedt_genattr_apply(2, PAL_LIMIT_INVISIBLE, nullptr), 1);
  Fncedt_fields.edit_level = 5;
  Fncedt_fields.value = 45.0f;
  ASSERT_EQ(fncedt_pallevval_chng(), 1);
  const std::string lines = recorded_lines([] { fncedt_apply(0, 0); });
  // Level 5 was edited and comes from the first palette; levels 1 to 4 follow from the second,
  // with the working palette's values, so level 1 reads 0 and not -5.
  EXPECT_EQ(lines,
            "function: modify_begin\nfunction: type banded\nfunction: limit_fringes by_invisible\n"
            "function: edit_level 5\nfunction: value 4.5000e+01\n"
            "function: edit_level 1\nfunction: value 0.0000e+00\n"
            "function: edit_level 2\nfunction: value 1.0000e+01\n"
            "function: edit_level 3\nfunction: value 2.0000e+01\n"
            "function: edit_level 4\nfunction: value 3.0000e+01\n"
            "function: modify_end\n")
      << "the second palette records the levels the first one did not";
  for (int key : {3, 4}) {
    EXPECT_EQ(pal(key)->type, PAL_BANDED) << key;
    EXPECT_EQ(pal(key)->limit_fringes, PAL_LIMIT_INVISIBLE) << key;
    EXPECT_EQ(levels(key), (std::vector<float>{0, 10, 20, 30, 45})) << key;
  }
  // The first apply cleared the marks, so the pair of modify lines is left with nothing between
  // them.
  EXPECT_EQ(recorded_lines([] { fncedt_apply(0, 0); }), "function: modify_begin\nfunction: modify_end\n")
      << "nothing marked: nothing copied";
}

TEST_F(PaletteEditor, EditsAreCheckedAndARefusedOneChangesNothing) {
  const int row = variable("temperature", 0, 7, 3);
  fncedt_varpal_reinit(&row, 1, 1);
  Fncedt_immed_mode = 1;
  // The rows run in order on one palette, and each starts from the levels the row before left. For
  // example, setting level 4 to 33 with level 1 as target spreads 0 to 33 in steps of 11, giving
  // 11 and 22 between; level 5 stays at 40.
  struct Case {
    const char *what;
    int level, interp_on, target;
    float value;
    const char *message;  // "" accepted
    std::vector<float> want;
  } cases[] = {
      {"equal neighbours", 2, 0, 0, 20, "", {0, 20, 20, 30, 40}},
      {"lower than the level below", 3, 0, 0, 5,
       "The value of level 2 is greater than the value of level 3.", {0, 20, 20, 30, 40}},
      {"interpolate from level 1", 4, 1, 1, 33, "", {0, 11, 22, 33, 40}},
      {"interpolate down past its target", 4, 1, 1, -1, "the new value must be > the value", {0, 11, 22, 33, 40}},
      {"target past the levels", 2, 1, 9, 3, "Interpolation level is > the number", {0, 11, 22, 33, 40}},
      {"edit level past the levels", 9, 0, 0, 3, "Edit Level must be from 1", {0, 11, 22, 33, 40}},
  };
  for (const Case &c : cases) {
    Fncedt_fields.edit_level = c.level;
    Fncedt_fields.interp_on = c.interp_on;
    Fncedt_fields.interp_valid = 1;
    Fncedt_fields.interp_level = c.target;
    Fncedt_fields.value = c.value;
    const std::string err = err_of([] { fncedt_pallevval_chng(); });
    if (*c.message)
      EXPECT_NE(err.find(c.message), std::string::npos) << c.what << ": " << err;
    else
      EXPECT_EQ(err.find("ERROR"), std::string::npos) << c.what << ": " << err;
    EXPECT_EQ(levels(3), c.want) << c.what;
    if (*c.message) change_func_show(3, 0);  // the editor shows the palette again
  }
  // Colours: outside 0..1 refused by apply; a target level interpolates.
  Fncedt_fields.edit_level = 5;
  Fncedt_fields.interp_on = 1, Fncedt_fields.interp_level = 3;
  Fncedt_fields.rgb[0] = 1, Fncedt_fields.rgb[1] = 1, Fncedt_fields.rgb[2] = 1;
  ASSERT_EQ(fncedt_palgetcol_chng(), 1);
  EXPECT_FLOAT_EQ(pal(3)->colors[3][0], 0.5f);  // half way from green to white
  EXPECT_FLOAT_EQ(pal(3)->colors[3][2], 0.5f);
  Fncedt_fields.interp_on = 0;
  Fncedt_fields.rgb[0] = 1.5f;
  EXPECT_NE(err_of([] { fncedt_palgetcol_chng(); }).find("between 0 and 1"), std::string::npos);
  EXPECT_EQ(pal(3)->colors[4][0], 1.0f);
  change_func_show(3, 0);
  Fncedt_fields.levels = 25;
  EXPECT_NE(err_of([] { fncedt_palfuncs_chng(); }).find("Function Levels Must Be >= 2 and <= 21"),
            std::string::npos);
  EXPECT_EQ(pal(3)->levels, 5);
  // Fewer levels are spread evenly between the two ends, not picked from the old ones: the middle
  // is (0 + 40) / 2 = 20, where level 3 held 22.
  Fncedt_fields.levels = 3;
  ASSERT_EQ(fncedt_palfuncs_chng(), 1);
  EXPECT_EQ(levels(3), (std::vector<float>{0, 20, 40}));
}

TEST_F(PaletteEditor, SelectingAPaletteRecordsItAndAnIneligibleSelectionEmptiesTheEditor) {
  int rows[2] = {variable("velocity", 1, 7, 3), variable("stress", 4, 8, 4)};
  Fncedt_fields.component = 2;
  EXPECT_EQ(recorded_lines([&] { fncedt_varpal_reinit(rows, 1, 0); }), "function: palette velocity y\n");
  EXPECT_EQ(Fncedt_wrking_pal.component, 2);
  EXPECT_EQ(Fncedt_wrking_pal.values[0], 200.0f);
  // Taking in "stress" as well makes the whole selection ineligible: nothing is recorded, the key
  // goes to -1 and the count to 0, and a later edit asks for a palette.
  EXPECT_EQ(recorded_lines([&] { fncedt_varpal_reinit(rows, 2, 0); }), "");
  EXPECT_EQ(Fncedt_wrking_pal.key, -1);
  EXPECT_EQ(Fncedt_cur_palcnt, 0);
  EXPECT_NE(err_of([] { fncedt_genattr_apply(0, 1, nullptr); }).find("Please select a palette first."),
            std::string::npos);
}

TEST_F(PaletteEditor, CommandLinesAreRefusedWithTheirMessages) {
  variable("velocity", 1, 7, 3);
  variable("pressure", 0, 8, 4);
  // The order matters: the lines after "palette velocity" are refused for their parameters with a
  // palette selected, not for lack of one. An accepted line may have an empty message, which
  // find() matches in any output.
  struct Case {
    const char *line;
    int ok;
    const char *message;
  } cases[] = {
      {"function: palette nosuch", 0, "function: variable and palette do not exist."},
      {"function: palette averyveryverylongvariablename", 0, "do not exist"},
      {"function: palette", 0, "function: palette name not specified."},
      {"function: use_subpal a", 0, "Subpalettes are no longer supported."},
      {"function: nosuch 1", 0, "function: The command does not exist."},
      {"function: palette velocity", 1, ""},
      {"function: #_of_levels 25", 0, "Bad parameter"},
      {"function: value 3", 0, "Bad parameter"},
      {"function: edit_level 22", 0, "Bad parameter"},
      {"function: type sideways", 0, "Incorrect parameter"},
      {"function: over_time maybe", 0, "function: over_time incorrect on/off parameter."},
      {"function: over_time ON", 0, "function: over_time incorrect beg/end time."},
      {"function: copy_palette a", 1, "function: command not implemented yet."},
      {"function: restore", 0, "Bad palette file name."},
  };
  for (const Case &c : cases) {
    int got = 0;
    const std::string err = err_of([&] { got = cmd_process(c.line); });
    EXPECT_EQ(got >= 0, c.ok == 1) << c.line;
    EXPECT_NE(err.find(c.message), std::string::npos) << c.line << ": " << err;
  }
  EXPECT_EQ(levels(3), (std::vector<float>{0, 10, 20, 30, 40}));
  // The component letter counts in lower case only.
  struct Pick {
    const char *line;
    int key, component;
  } picks[] = {{"function: palette velocity y", 3, 2},
               {"function: palette velocity Y", 3, 0},
               {"function: palette pressure z", 4, 3}};
  for (const Pick &p : picks) {
    ASSERT_GE(cmd_process(p.line), 0) << p.line;
    // The letter is kept as given even for a scalar: pressure with z yields component 3, while the
    // capital Y is not taken and gives 0.
    EXPECT_EQ(Fncedt_cmd_key, p.key) << p.line;
    EXPECT_EQ(Fncedt_cmd_component, p.component) << p.line;
  }
  // "z" of a scalar acts on the scalar palette.
  EXPECT_EQ(play("function: edit_level 1\nfunction: value -3\nfunction: scale exponential\n"), 0);
  EXPECT_EQ(levels(4)[0], -3.0f);
  EXPECT_EQ(pal(4)->scale, PAL_QUADRATIC);
}

TEST_F(PaletteEditor, SaveAllAndRestoreByCommandsGoOntoVariablesOfTheSameName) {
  TempDir dir("qfncedt");
  const std::string path = dir.file("all.pal");
  variable("pressure", 0, 1, 3);
  variable("velocity", 1, 2, 4);
  variable("stress", 4, 3, 5);  // a tensor has no palette
  // Both values differ from the levels a new variable gets, so after the restore they can only
  // have come from the file. The second is in component 3 of the vector.
  pal(3)->values[4] = 77.0f;
  pal(4, 3)->values[0] = -9.0f;
  // save_all reports the tensor it cannot save and still succeeds with the others.
  const std::string err = err_of([&] { ASSERT_GE(cmd_process(("function: save_all " + path).c_str()), 0); });
  EXPECT_NE(err.find("function: Couldn't save palette."), std::string::npos);
  // "save" takes the last variable selection of the command language, in its order.
  int ids[2] = {2, 1};
  const int saved_cnt = Cmd_var_wrking_cnt;
  // The global is pointed at a local array, so the old pointer must be back before the test ends.
  int *saved_ids = Cmd_var_wrking_extnumber;
  Cmd_var_wrking_cnt = 2, Cmd_var_wrking_extnumber = ids;
  ASSERT_GE(cmd_process(("function: save " + dir.file("sel.pal")).c_str()), 0);
  const std::string sel = read_file(dir.file("sel.pal"));
  // "velocity" comes first because its number, 2, leads ids, although it was added second.
  EXPECT_EQ(sel.rfind("variable_type vector\nvariable 'velocity'\n", 0), 0u) << sel;
  EXPECT_NE(sel.find("variable 'pressure'"), std::string::npos);
  Cmd_var_wrking_cnt = 0;
  // No selection: nothing to save, refused, and the file left as it was
  // (an empty file would restore nothing).
  write_file(dir.file("none.pal"), "old\n");
  const std::string none = err_of([&] { EXPECT_LT(cmd_process(("function: save " + dir.file("none.pal")).c_str()), 0); });
  EXPECT_NE(qtest::unfolded(none).find("Nothing was saved to '" + dir.file("none.pal") + "'"), std::string::npos) << none;
  EXPECT_EQ(read_file(dir.file("none.pal")), "old\n");
  Cmd_var_wrking_cnt = saved_cnt, Cmd_var_wrking_extnumber = saved_ids;

  remove_all_palettes();
  rows_.clear();
  // The same names come back in the other order with new numbers and keys, so only a match by name
  // puts each palette where it belongs.
  variable("velocity", 1, 5, 11);
  variable("pressure", 0, 6, 12);
  ASSERT_GE(cmd_process(("function: restore " + path).c_str()), 0);
  EXPECT_EQ(levels(12), (std::vector<float>{0, 10, 20, 30, 77}));
  EXPECT_EQ(levels(11, 3)[0], -9.0f);
  EXPECT_EQ(levels(11, 1), (std::vector<float>{100, 110, 120, 130, 140}));
}

TEST_F(PaletteEditor, TheEditorSavesTheSelectionOnlyWhenItCanAndRestoresOrFails) {
  TempDir dir("qfncedt");
  const std::string path = dir.file("sel.pal");
  const int p = variable("pressure", 0, 1, 3);
  const int t = variable("temperature", 0, 2, 4);
  write_file(path, "kept\n");
  // One inactive variable is enough to refuse the whole save, and the check has to come before the
  // file is opened for writing, or "kept" would be lost.
  Variables[t].active = 0;
  const int saved_bycase = Var_listbycase;
  Var_listbycase = 0;
  list_selects({p, t});
  const std::string err = err_of([&] { EXPECT_EQ(fncedt_save(0, path.c_str(), 0, 0), -1); });
  EXPECT_NE(err.find("Variable must be active"), std::string::npos);
  EXPECT_EQ(read_file(path), "kept\n") << "a refused save leaves the file as it was";

  Variables[t].active = 1;
  pal(4)->values[2] = 25.0f;
  const std::string lines = recorded_lines([&] { EXPECT_EQ(fncedt_save(0, path.c_str(), 0, 0), 1); });
  // The selection is recorded by name ahead of the save, so that a replay saves the same
  // variables.
  EXPECT_EQ(lines, "variables: select_varname_begin\npressure\ntemperature\n"
                   "variables: select_varname_end\nfunction: save " + path + "\n");
  // Changed after the save, so that the 25 found later must come from the file.
  pal(4)->values[2] = 21.0f;
  EXPECT_EQ(recorded_lines([&] { EXPECT_EQ(fncedt_restore(path.c_str()), 1); }),
            "function: restore " + path + "\n");
  EXPECT_EQ(levels(4)[2], 25.0f);

  write_file(path, "variable_type scalar\nvariable 'pressure'\nnumber_of_levels 30\n");
  std::string rec;
  const std::string bad = err_of([&] {
    rec = recorded_lines([&] { EXPECT_EQ(fncedt_restore(path.c_str()), -1); });
  });
  EXPECT_EQ(rec, "") << "a failed restore is not recorded";
  EXPECT_NE(bad.find("number of levels"), std::string::npos);
  Var_listbycase = saved_bycase;
}

}  // namespace
