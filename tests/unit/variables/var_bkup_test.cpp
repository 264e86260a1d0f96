// The "variables frontend" archive section written and read back in a
// fresh process, its size, a restore that fell short, and constants files.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/bkup_section.h"
#include "client/command_dlog.h"
#include "forked.h"
#include "harness.h"
#include "model/time_steps.h"
#include "parts/read_bkup.h"
#include "variables/var_bkup.h"
#include "variables/var_table.h"

namespace {

std::string slurp(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Builds a row held by the server of case 0 alone: id 2 gets server id 12 there and -1 on the
// other cases.
Variable_rec row(const char *name, int type, int id, int order) {
  Variable_rec v;
  // Clears the whole struct, padding included, so that fields not set below are zero and the
  // definition pointers are null.
  memset(&v, 0, sizeof v);
  snprintf(v.name, sizeof v.name, "%s", name);
  v.type = type;
  v.id = id;
  v.uniq_id = id;
  v.order = order;
  v.spare = -1;
  v.real_valued = type == 5 || type == 6 ? 0 : 1;
  for (int c = 0; c < MAX_CASES; c++) {
    v.server_id[c] = c == 0 ? id + 10 : -1;
    v.model_timeset[c] = v.measured_timeset[c] = -1;
  }
  v.static_step = 1.5f;
  // Column k gets its value in row k % 4 and zeros in the other three: with id 2, k = 5 puts 10
  // into static_hist[1][5]. A restore that swapped rows or columns would show up in the byte
  // comparison.
  for (int k = 0; k < 100; k++) v.static_hist[k % 4][k] = (float)(k * id);
  v.complex_param = 0.125f * id;
  return v;
}

// Puts the global table and time line aside for the length of a test and brings them back
// afterwards. A test calls table() first, then save(). Definitions hung on a row must come from
// malloc or strdup, because TearDown frees them.
class VarBkup : public testing::Test {
 protected:
  void SetUp() override {
    keep_rows_ = Variables;
    keep_cnt_ = Var_avail_cnt;
    keep_steps_ = Time_steps;
    keep_tot_ = Time_tot_steps;
    keep_time_ = Current_time;
    Variables = nullptr;
    Time_steps = nullptr;
    Time_tot_steps = 0;
  }
  void TearDown() override {
    // SetUp clears the pointer but leaves the count of the table put aside, so the pointer has to
    // be tested before the count means anything.
    for (int r = 0; Variables && r < Var_avail_cnt; r++) {
      free(Variables[r].expression);
      free(Variables[r].computed_parts);
    }
    free(Variables);
    free(Time_steps);
    Variables = keep_rows_;
    Var_avail_cnt = keep_cnt_;
    Time_steps = keep_steps_;
    Time_tot_steps = keep_tot_;
    Current_time = keep_time_;
  }
  // Puts rows into a table of our own (malloc'd, as the variables code
  // grows it) and a time line of n steps.
  void table(const std::vector<Variable_rec> &rows, int steps) {
    Variables = static_cast<Variable_rec *>(malloc(sizeof(Variable_rec) * rows.size()));
    // A plain byte copy: pointers in the rows would be shared with the vector, so the tests attach
    // definitions to Variables after this call.
    memcpy(Variables, rows.data(), sizeof(Variable_rec) * rows.size());
    Var_avail_cnt = (int)rows.size();
    Var_avail_scl = Var_avail_vct = 0;
    Var_uniq_id_cnt = Var_avail_cnt;
    Time_tot_steps = steps;
    // Room for at least one step, so that a time line of no steps still has a pointer of its own.
    Time_steps = static_cast<float(*)[2]>(malloc(sizeof(float[2]) * (steps ? steps : 1)));
    for (int s = 0; s < steps; s++) {
      Time_steps[s][0] = (float)s;
      Time_steps[s][1] = 0.5f * (float)s;
    }
    // The value that step 1 holds in its second column.
    Current_time = 0.5f;
  }
  // Writes the current table as a section and returns the bytes of the file. It is closed before
  // being read back, since buffered bytes would otherwise be absent from the result.
  std::string save(const std::string &path) {
    FILE *fp = fopen(path.c_str(), "wb");
    EXPECT_EQ(variables_bkup(fp, BKUP_SAVE), 1);
    fclose(fp);
    return slurp(path);
  }
  qtest::TempDir dir_;
  Variable_rec *keep_rows_ = nullptr;
  int keep_cnt_ = 0, keep_tot_ = 0;
  float (*keep_steps_)[2] = nullptr;
  float keep_time_ = 0;
};

// The 24 in the expected size is three steps of two four-byte floats. The computed row adds 20
// bytes, 12 of them for its three part numbers.
TEST_F(VarBkup, SizeIsTheHeaderRowsDefinitionsAndTimeLine) {
  struct Case {
    const char *what;
    int computed_parts;  // -1: no computed row
    const char *expression;
    size_t extra;
  } cases[] = {{"plain rows", -1, nullptr, 0}, {"a computed row", 3, "a+b", 12 + 4 + 4}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Variable_rec> rows = {row("pressure", 0, 2, 4), row("Coordinates", 2, 0, 4)};
    table(rows, 3);
    if (c.computed_parts >= 0) {
      Variables[0].computed = 1;
      Variables[0].computed_part_cnt = c.computed_parts;
      Variables[0].computed_parts = static_cast<int *>(malloc(sizeof(int) * 3));
      for (int k = 0; k < 3; k++) Variables[0].computed_parts[k] = k + 1;
      Variables[0].expression = strdup(c.expression);
    }
    const std::string bytes = save(dir_.path() + "/size.bin");
    EXPECT_EQ(bytes.size(), (size_t)VAR_BKUP_HEAD_BYTES + 2 * VAR_BKUP_ROW_BYTES + 24 + c.extra);
    // The first row starts right behind the header, and its name comes first in it.
    EXPECT_EQ(bytes.compare(VAR_BKUP_HEAD_BYTES, 8, std::string("pressure", 8)), 0);
    // Run by hand so that the next case starts without the table and definitions of this one.
    // SetUp has to follow, because the framework calls TearDown once more at the end.
    TearDown();
    SetUp();
  }
}

// Saves in the parent, restores and saves again in a child, then compares the two files. The rows
// have six different types, and only the first has a definition.
TEST_F(VarBkup, ARestoreInAFreshProcessGivesBackTheSameSection) {
  std::vector<Variable_rec> rows = {row("pressure", 0, 2, 1), row("wave", 5, 3, 4),
                                    row("stress", 4, 4, 1),   row("area", -1, 5, 4),
                                    row("Coordinates", 2, 0, 4), row("Time", 3, 1, 4)};
  table(rows, 3);
  Variables[0].computed = 1;
  Variables[0].computed_part_cnt = 2;
  Variables[0].computed_parts = static_cast<int *>(malloc(sizeof(int) * 2));
  Variables[0].computed_parts[0] = -1;
  Variables[0].computed_parts[1] = 7;
  Variables[0].expression = strdup("temperature*2");
  // The section stores only the scalar and vector counts; these are wrong
  // on purpose, the restore must count again.
  Var_avail_scl = 1;
  Var_avail_vct = 0;
  const std::string first = dir_.path() + "/first.bin", again = dir_.path() + "/again.bin";
  const std::string saved = save(first);

  qtest::ForkedChild child([&] {
    // A new process: nothing of the table above.
    Variables = nullptr;
    // The child starts with a copy of the parent's globals. Without this clearing, the values
    // printed below could be leftovers instead of restored ones.
    Var_avail_cnt = Var_avail_tensor = Var_avail_cons = Var_avail_scl_complex = 0;
    Time_steps = nullptr;
    Time_tot_steps = 0;
    Current_time = 0;
    Element_variables_exist = 0;
    FILE *in = fopen(first.c_str(), "rb");
    if (variables_bkup(in, BKUP_RESTORE) != 1) return 1;
    fclose(in);
    // The parent compares this line with its expected text. The 7 is the second computed part, and
    // the last 0 shows that the row behind the computed one got no definition.
    printf("%d %d %d %d %d %d %g %d %s %d %d\n", Var_avail_cnt, Var_avail_scl, Var_avail_scl_complex,
           Var_avail_tensor, Var_avail_cons, Element_variables_exist, Current_time, Time_tot_steps,
           Variables[0].expression ? Variables[0].expression : "(none)",
           Variables[0].computed_parts ? Variables[0].computed_parts[1] : 0,
           Variables[1].expression || Variables[1].computed_parts ? 1 : 0);
    FILE *out = fopen(again.c_str(), "wb");
    const int r = variables_bkup(out, BKUP_SAVE);
    fclose(out);
    // The exit status tells the failures apart: 1 for the restore, 2 for the second save.
    return r == 1 ? 0 : 2;
  });
  ASSERT_EQ(child.wait(), 0) << child.err();
  EXPECT_EQ(child.out(), "6 1 1 1 1 1 0.5 3 temperature*2 7 0\n");
  EXPECT_EQ(slurp(again), saved) << "rows, definitions and time line byte for byte";
}

TEST_F(VarBkup, ARestoreThatFallsShortChangesNothing) {
  table({row("pressure", 0, 2, 4), row("Time", 3, 1, 4)}, 2);
  const std::string saved = save(dir_.path() + "/whole.bin");
  const std::string cut = dir_.path() + "/cut.bin";
  {
    std::ofstream out(cut, std::ios::binary);
    // Only the last six bytes are missing, so the trouble comes late, when most of the section has
    // already been read.
    out << saved.substr(0, saved.size() - 6);
  }
  // The live table differs from the saved one in row count, first name and number of steps, so a
  // partly applied restore would be noticed.
  table({row("velocity", 1, 2, 1)}, 0);
  FILE *in = fopen(cut.c_str(), "rb");
  testing::internal::CaptureStderr();
  EXPECT_EQ(variables_bkup(in, BKUP_RESTORE), -1);
  testing::internal::GetCapturedStderr();
  fclose(in);
  // Stops the test here if the count is wrong, as the next line reads the first row.
  ASSERT_EQ(Var_avail_cnt, 1);
  EXPECT_STREQ(Variables[0].name, "velocity");
  EXPECT_EQ(Time_tot_steps, 0);
  EXPECT_EQ(Current_time, 0.5f);
}

TEST_F(VarBkup, ConstantsFiles) {
  std::vector<Variable_rec> rows = {row("c1", -1, 5, 4), row("pressure", 0, 2, 4),
                                    row("c2", -1, 6, 4)};
  rows[0].active = rows[2].active = 1;
  table(rows, 0);
  // The fixture does not keep the constant values, so the test does. They are indexed by variable
  // id: 5 is c1 and 6 is c2.
  const float keep5 = Constant_values[5], keep6 = Constant_values[6];
  Constant_values[5] = 1.5f;
  Constant_values[6] = 0.0f;
  const std::string all = dir_.path() + "/all.txt";
  // With 1 as first argument the list is not needed: the constants go out in table order, and
  // pressure is passed over.
  ASSERT_EQ(dump_constants_to_file(1, 0, nullptr, all.c_str()), 1);
  EXPECT_EQ(slurp(all), "c1 = 1.500000\nc2 = 0.000000\n");
  // Row indexes, not ids: 2 is c2, -1 is no row, and 1 is pressure, which is no constant. The call
  // still succeeds and writes c2 alone.
  const int listed[] = {2, -1, 1};
  ASSERT_EQ(dump_constants_to_file(0, 3, listed, all.c_str()), 1);
  EXPECT_EQ(slurp(all), "c2 = 0.000000\n") << "emptied, then the listed constants only";
  EXPECT_EQ(dump_constants_to_file(1, 0, nullptr, (dir_.path() + "/no/such/dir").c_str()), -1);

  // A refused save leaves an existing file as it was.
  const std::string kept = dir_.path() + "/kept.txt";
  {
    std::ofstream out(kept);
    out << "old\n";
  }
  Cmd_var_wrking_cnt = 1;
  int ids[1] = {5};
  // Here the selection holds ids, so 5 means c1. The array is local, which is why the pointer is
  // cleared before the test ends.
  Cmd_var_wrking_extnumber = ids;
  // First refusal: c1 is selected but not active.
  Variables[0].active = 0;
  testing::internal::CaptureStderr();
  EXPECT_EQ(var_save_constants(0, kept.c_str(), 1), -1);
  Variables[0].active = 1;
  Variables[1].active = 1;
  ids[0] = 2;  // pressure: active, not a constant
  EXPECT_EQ(var_save_constants(0, kept.c_str(), 1), -1);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(slurp(kept), "old\n");
  // The same call with c1 active again now replaces the old text.
  ids[0] = 5;
  EXPECT_EQ(var_save_constants(0, kept.c_str(), 1), 1);
  EXPECT_EQ(slurp(kept), "c1 = 1.500000\n");
  Cmd_var_wrking_cnt = 0;
  Cmd_var_wrking_extnumber = nullptr;
  Constant_values[5] = keep5;
  Constant_values[6] = keep6;
}

}  // namespace
