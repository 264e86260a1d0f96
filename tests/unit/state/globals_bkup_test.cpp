// The "globals_view" section: the size and layout of an empty session's
// body, a session of parts, values, reader tables, a frame and viewers
// written and read back into a cleared state, the chunks of long float
// sequences, the reset, and bodies cut short or carrying impossible counts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "../parts/parts_fixture.h"
#include "forked.h"
#include "fresh_variables.h"
#include "harness.h"
#include "model/camera.h"
#include "model/case_files.h"
#include "client/cmd_play.h"
#include "flow/anim_trace.h"
#include "model/palette.h"
#include "model/frames.h"
#include "model/time_steps.h"
#include "model/variables.h"
#include "model/viewports.h"
#include "render/disobj.h"
#include "render/display.h"
#include "seeded_rng.h"
#include "state/backup.h"
#include "state/globals_bkup.h"
#include "test_frame.h"
#include "variables/variables.h"
#include "view/viewer_state.h"

using namespace qtest;

namespace {

// Gives back what has been written to the stream so far. The size is the current position, so call
// it straight after a save, before any seek; a rewound stream would give an empty string. The read
// leaves the position at the end again, so a test that restores from the same stream has to rewind
// first.
std::string bytes_of(FILE *fp) {
  fflush(fp);
  long n = ftell(fp);
  std::string b((size_t)n, '\0');
  rewind(fp);
  EXPECT_EQ(fread(&b[0], 1, b.size(), fp), b.size());
  return b;
}

std::string be(const Bytes &b) { return std::string(b.begin(), b.end()); }

// Reads the big-endian int at a byte offset. Each byte goes through unsigned char first, because a
// plain char of 0x98 may be negative and would spread its sign over the higher bytes. The bytes 00
// 00 00 98 give 152 and ff ff ff ff give -1. The offset must leave four bytes in the string.
int be_int(const std::string &b, size_t at) {
  return (int)((uint32_t)(unsigned char)b[at] << 24 | (uint32_t)(unsigned char)b[at + 1] << 16 |
               (uint32_t)(unsigned char)b[at + 2] << 8 | (unsigned char)b[at + 3]);
}

// The values view_param passes in or out for one viewport, held so that the fixture can put every
// viewport back.
struct Viewer {
  float at[3], from[3], m[16], d;
};

// Keeps the program globals these tests overwrite and puts them back, since the section under test
// reads and writes globals directly and they outlive a test. Every test gets one frame and an
// empty temporary stream in fp_.
class GlobalsTest : public PartsTest {
 protected:
  void SetUp() override {
    PartsTest::SetUp();
    globals_bkup(nullptr, BKUP_RESET);  // reader tables an earlier test left behind
    variables_.keep();
    // Comes before the frame count is kept and before frame 0 is copied below, because that copy
    // dereferences Ctm_part[0].
    ensure_frame_zero();
    keep_frames_ = Num_frames;
    Num_frames = 1;
    keep_gl_ = Display_gl_ready[0];
    Display_gl_ready[0] = 1;  // no graphics set-up in these tests
    keep_viewport_ = Viewport_current;
    // view_param has no viewport argument and works on Viewport_current, so the loop has to move
    // that global through the slots. A last argument of 0 reads the viewer out and 1, as in
    // TearDown, writes it in.
    for (int v = 0; v < MAX_VIEWPORTS; v++) {
      Viewport_current = v;
      view_param(viewers_[v].at, viewers_[v].from, viewers_[v].m, &viewers_[v].d, 0);
    }
    Viewport_current = keep_viewport_;
    // A copy of the record by value: TearDown assigns it back into the same record, so the pointer
    // in Ctm_part[0] stays as it is.
    frame0_ = *Ctm_part[0];
    keep_baccol_[0] = baccol[0], keep_baccol_[1] = baccol[1], keep_baccol_[2] = baccol[2];
    keep_time_ = Current_time;
    // The file disappears when TearDown closes it, so nothing is left on disk whichever way the
    // test ends.
    fp_ = tmpfile();
  }
  // The parts are taken down while the test's variable table is still in place, and the kept table
  // comes back last. The viewers are written back slot by slot before Viewport_current gets its
  // own value again.
  void TearDown() override {
    if (fp_) fclose(fp_);
    globals_bkup(nullptr, BKUP_RESET);  // frees the reader tables a test made
    for (int v = 0; v < MAX_VIEWPORTS; v++) {
      Viewport_current = v;
      view_param(viewers_[v].at, viewers_[v].from, viewers_[v].m, &viewers_[v].d, 1);
    }
    Viewport_current = keep_viewport_;
    *Ctm_part[0] = frame0_;
    Num_frames = keep_frames_;
    Display_gl_ready[0] = keep_gl_;
    baccol[0] = keep_baccol_[0], baccol[1] = keep_baccol_[1], baccol[2] = keep_baccol_[2];
    Current_time = keep_time_;
    PartsTest::TearDown();
    variables_.restore();
  }

  // Three variables: node scalar id 0, element scalar id 1, complex node vector id 2.
  void three_variables() {
    // The new table replaces the pointer without freeing the old one, which variables_ took charge
    // of in SetUp. It comes from calloc, so the fields not set here are zero, and the damaged
    // archive test can later shrink it with realloc.
    Variables = (Variable_rec *)calloc(3, sizeof(Variable_rec));
    // Each id equals its row, so the tests can use one number for both. The orders tell node
    // values (4) from element values (1), and the types tell a scalar (0) from a complex vector
    // (6).
    const int ids[3] = {0, 1, 2}, orders[3] = {4, 1, 4}, types[3] = {0, 0, 6};
    for (int r = 0; r < 3; r++) {
      snprintf(Variables[r].name, sizeof Variables[r].name, "v%d", r);
      Variables[r].id = ids[r];
      Variables[r].order = orders[r];
      Variables[r].type = types[r];
    }
    Var_avail_cnt = 3;
  }

  FILE *fp_ = nullptr;
  Variables_kept variables_;

 private:
  int keep_frames_ = 0, keep_gl_ = 0, keep_viewport_ = 0;
  Viewer viewers_[MAX_VIEWPORTS];
  Frame_rec frame0_;
  float keep_baccol_[3];
  float keep_time_ = 0;
};

// The blocks follow one another, so each offset comes from the one before. The 198 words from byte
// 8 end at 8 + 4 * 198 = 800, the part-number table of 5000 ints ends at 20800, and the 152 counts
// from 20804 end at 20804 + 608 = 21412. A change in any block moves all that come after it.
TEST_F(GlobalsTest, AnEmptySessionsBodyIs33916BytesInItsBlocks) {
  ASSERT_EQ(globals_bkup(fp_, BKUP_SAVE), 1);
  std::string b = bytes_of(fp_);
  ASSERT_EQ(b.size(), 33916u);
  EXPECT_EQ(b.substr(0, 4), be(f32(GLOBALS_VERSION)));
  EXPECT_EQ(be_int(b, 4), 198);
  EXPECT_EQ(be_int(b, 8 + 4 * 10), Viewport_current);  // position 10 of the modes block
  EXPECT_EQ(be_int(b, 800), -1);                        // Part_cross[0]
  EXPECT_EQ(be_int(b, 20800), 152);
  EXPECT_EQ(be_int(b, 20804 + 4 * 18), 1);              // Num_frames
  EXPECT_EQ(be_int(b, 21412), 20);
  EXPECT_EQ(b.substr(21416, 4), be(f32(7.1f)));
  // Counted from the end: the length word and its 368 words take 4 + 1472 = 1476 bytes, which
  // makes this the last block of the body.
  EXPECT_EQ(be_int(b, 33916 - 1476), 368);              // the viewer block
  EXPECT_EQ(be_int(b, 33916 - 1476 - 4544), 1115);      // the global frame
  // Modes that are neither save, restore nor reset leave the stream alone.
  for (int mode : {1, 3, 7}) {
    // The stream stood at its end after the read above. From the start, a position still at 0
    // shows that the call neither read nor wrote.
    rewind(fp_);
    EXPECT_EQ(globals_bkup(fp_, mode), 1);
    EXPECT_EQ(ftell(fp_), 0);
  }
}

// A session of every kind of record the section carries.
class GlobalsSessionTest : public GlobalsTest {
 protected:
  // Builds four part records, numbered 5 to 8 at indices 0 to 3, plus reader tables, a frame and a
  // viewer. Values differ from place to place, so an array restored in the wrong slot or shifted
  // by a row shows up in the checks.
  void SetUp() override {
    GlobalsTest::SetUp();
    three_variables();
    // 2000 nodes make 2001 rows with the unused row 0, so the coordinates come to 6003 floats,
    // more than one chunk of the stream holds. The elements name just the first 11 nodes.
    std::vector<float> xyz;
    for (int k = 1; k <= 2000; k++) xyz.insert(xyz.end(), {(float)k, k + 0.5f, -(float)k});
    add_mesh_part(5, PART_MODEL, xyz, {{1, 2, 3}, {2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11}});
    Part_rec *p = parts[0];
    // The arguments are the record index, the kind of array, its length and the variable id. Node
    // variables need 2001 rows because node numbers start at 1, while the element variable has one
    // value for each of the 4 elements.
    resize_part_array(0, PA_SCALARS, 2001, 0);
    resize_part_array(0, PA_SCALARS, 4, 1);
    resize_part_array(0, PA_VECTORS_CPLX, 2001, 2);
    for (int k = 0; k < 2001; k++) {
      p->scalars[0][k] = 0.5f * k;
      for (int c = 0; c < 3; c++) p->vectors[2][k][c] = k + c, p->vectors_imag[2][k][c] = -k - c;
    }
    for (int e = 0; e < 4; e++) p->scalars[1][e] = 100.0f + e;
    p->sclmax[1] = 103.0f;
    p->var_defined[2] = 1;
    // Twelve characters and the ending null make 13, an exact fit. The build text below needs 24
    // bytes and gets 40, so both a full and a partly used array are carried.
    resize_part_array(0, PA_CREATION, 13, 0);
    strcpy(p->creation_desc, "made by hand");
    resize_part_array(0, PA_BUILD_TEXT, 40, 0);
    strcpy(p->build_text, "# data_partbuild: begin");
    p->xmin = -3.0f;

    // The copy gets no arrays of its own; copy_of names part number 5, not record index 0. The
    // restore tests expect its pointers to equal those of part 5 afterwards.
    add_part({6, 0, PART_MODEL, "copy", -1, {}, false})->copy_of = 5;
    // This part belongs to case 1 and has a child but no geometry, which covers the short form of
    // a part record.
    Part_rec *q = add_part({7, 1, PART_MODEL, "unread", -1, {5}, false});
    q->attributes[33] = 4.0f;
    Part_rec *t = add_part({8, 0, PART_TRACE, "trace", -1, {5}, false});
    t->node_count = 3;
    t->trace_count = 2;
    // Node rows 1..3 as the trace builder fills them (row 0 unused).
    resize_part_array(3, PA_POINT_TIMES, 4, 0);
    resize_part_array(3, PA_POINT_VECTORS, 4, 0);
    for (int k : {PA_TRACE_A, PA_TRACE_B, PA_TRACE_C, PA_TRACE_D}) resize_part_array(3, k, 2, 0);
    resize_part_array(3, PA_COORDS, 4, 0);
    for (int k = 1; k <= 3; k++) {
      t->point_times[k] = 0.25f * k;
      t->point_vectors[k][1] = 9.0f + k;
      t->coords[k][2] = 7.0f * k;
    }
    // Negative values and one past 16 bits (70000) show whether the ints keep their full width and
    // sign in the stream.
    t->trace_a[1] = -300, t->trace_b[0] = 12, t->trace_c[1] = 70000, t->trace_d[0] = -5;

    N3snumcol[2] = 2;
    N3scolors[2] = (int *)calloc(2, sizeof(int));
    N3scolors[2][1] = 44;
    N3snumbound[2] = 2;
    N3sboundcon[2] = (int *)calloc(2, sizeof(int));
    N3snumbccodes[2] = (int *)calloc(2, sizeof(int));
    // The two rows have different counts, 1 and 3, so the second row can be read correctly only
    // with its own count. The value checked later, 31, is the last of that row.
    N3snumbccodes[2][0] = 1, N3snumbccodes[2][1] = 3;
    N3sbccodes[2] = (int **)calloc(2, sizeof(int *));
    N3sbccodes[2][0] = (int *)calloc(3, sizeof(int));
    N3sbccodes[2][1] = (int *)calloc(3, sizeof(int));
    N3sbccodes[2][1][2] = 31;
    // The name fills 20 characters, and its comparison after the restore holds only if the ending
    // null has room as well.
    snprintf(N3svarname[2][19], N3S_VARNAME_LEN, "%s", "twenty_char_name_xyz");
    Plot3d_max_zones[1] = 2;
    for (int **a : {&Plot3d_max_x[1], &Plot3d_max_y[1], &Plot3d_max_z[1], &Plot3d_d_flag[1]})
      *a = (int *)calloc(2, sizeof(int));
    Plot3d_max_z[1][1] = 17;
    Max_x_node[5] = 9;
    Gexist[4] = 1;
    Which_fun_window = 7;
    Time_step_begin = 2;
    baccol[1] = 0.3f;
    Current_time = 2.5f;
    Ctm_part[0]->selected = 1;
    Ctm_part[0]->attributes[FRAME_POINTS + 4] = 2.5f;
    Ctm_part[0]->rotation[5][7] = 0.25f;
    // The viewer is written into viewport 2 and then viewport 3 is made current. The restore
    // therefore has to keep the viewers apart from the choice of the current one.
    Viewport_current = 2;
    float at[3] = {1, 2, 3}, from[3] = {4, 5, 6}, m[16] = {0}, d = 8.0f;
    m[13] = 11.0f;
    view_param(at, from, m, &d, 1);
    Viewport_current = 3;
  }
  // Empties what the section restores, as a fresh client holds it.
  void clear_all() {
    // Frees by hand what SetUp allocated. The pointers are set to null and the counts to 0
    // afterwards, so that neither the restore nor the reset in TearDown meets a freed table. The
    // variable table is left alone.
    clear_parts();
    free(N3scolors[2]);
    free(N3sboundcon[2]);
    free(N3snumbccodes[2]);
    // The rows go before the table that holds their pointers.
    for (int b = 0; b < 2; b++) free(N3sbccodes[2][b]);
    free(N3sbccodes[2]);
    N3scolors[2] = N3sboundcon[2] = N3snumbccodes[2] = nullptr;
    N3sbccodes[2] = nullptr;
    N3snumcol[2] = N3snumbound[2] = 0;
    for (int **a : {&Plot3d_max_x[1], &Plot3d_max_y[1], &Plot3d_max_z[1], &Plot3d_d_flag[1]})
      free(*a), *a = nullptr;
    Plot3d_max_zones[1] = Max_x_node[5] = Gexist[4] = Which_fun_window = Time_step_begin = 0;
    N3svarname[2][19][0] = 0;
    baccol[1] = 0.0f;
    Current_time = 0;
    Ctm_part[0]->selected = 0;
    Ctm_part[0]->attributes[FRAME_POINTS + 4] = 0;
    Ctm_part[0]->rotation[5][7] = 0;
    Viewport_current = 0;
  }
};

TEST_F(GlobalsSessionTest, ARestoreIntoAClearedStateGivesBackTheSession) {
  const int keep_play = Play_file_no_update;
  Play_file_no_update = 1;  // saved while a command file held redraws back
  ASSERT_EQ(globals_bkup(fp_, BKUP_SAVE), 1);
  const long size = ftell(fp_);
  clear_all();
  Play_file_no_update = 0;
  rewind(fp_);
  ASSERT_EQ(globals_bkup(fp_, BKUP_RESTORE), 1);
  EXPECT_EQ(Play_file_no_update, 0) << "a flag of the running program stays";
  Play_file_no_update = keep_play;
  // The restore must stop exactly where the save did. In a whole archive another section may
  // follow, and a byte too few or too many would put its reading out of step.
  EXPECT_EQ(ftell(fp_), size);

  ASSERT_EQ(Num_p_loaded, 4);
  EXPECT_EQ(Part_cross[5], 0);
  EXPECT_EQ(Part_cross[8], 3);
  const Part_rec *p = parts[0];
  EXPECT_STREQ(p->name, "p");
  EXPECT_EQ(p->node_count, 2000);
  // Row 0 is unused, so row k holds node k: k + 0.5 gives 2000.5 here. In the same way 0.5 * 1234
  // gives the 617 below, and -17 - 1 gives the -18 of the imaginary part.
  EXPECT_EQ(p->coords[2000][1], 2000.5f);
  EXPECT_EQ(p->connectivity[p->elem_offsets[2] + 3], 8);
  EXPECT_EQ(p->scalars[0][1234], 617.0f);
  EXPECT_EQ(p->scalars[1][3], 103.0f);  // element values: 4 of them
  EXPECT_EQ(p->vectors[2][2000][2], 2002.0f);
  EXPECT_EQ(p->vectors_imag[2][17][1], -18.0f);
  EXPECT_EQ(p->sclmax[1], 103.0f);
  EXPECT_EQ(p->var_defined[2], 1);
  EXPECT_EQ(p->xmin, -3.0f);
  EXPECT_STREQ(p->creation_desc, "made by hand");
  EXPECT_STREQ(p->build_text, "# data_partbuild: begin");
  // The copy shares its source's arrays.
  const Part_rec *c = parts[1];
  EXPECT_EQ(c->copy_of, 5);
  // These compare pointers, not contents: separate arrays with equal values would fail.
  EXPECT_EQ(c->coords, p->coords);
  EXPECT_EQ(c->scalars[0], p->scalars[0]);
  EXPECT_EQ(c->connectivity, p->connectivity);
  EXPECT_EQ(c->vectors_imag[2], p->vectors_imag[2]);
  // A part whose geometry is not loaded ends after its children.
  const Part_rec *u = parts[2];
  EXPECT_EQ(u->attributes[33], 4.0f);
  ASSERT_EQ(u->children_count, 1);
  EXPECT_EQ(u->children[0], 5);
  EXPECT_EQ(u->coords, nullptr);
  EXPECT_EQ(u->case_index, 1);
  const Part_rec *t = parts[3];
  for (int k = 1; k <= 3; k++) {
    EXPECT_EQ(t->point_times[k], 0.25f * k) << "node " << k;
    EXPECT_EQ(t->point_vectors[k][1], 9.0f + k) << "node " << k;
  }
  EXPECT_EQ(t->trace_a[1], -300);
  EXPECT_EQ(t->trace_b[0], 12);
  EXPECT_EQ(t->trace_c[1], 70000);
  EXPECT_EQ(t->trace_d[0], -5);
  EXPECT_EQ(t->coords[3][2], 21.0f);

  EXPECT_EQ(N3scolors[2][1], 44);
  EXPECT_EQ(N3sbccodes[2][1][2], 31);
  EXPECT_EQ(N3snumbccodes[2][1], 3);
  EXPECT_STREQ(N3svarname[2][19], "twenty_char_name_xyz");
  EXPECT_EQ(Plot3d_max_z[1][1], 17);
  EXPECT_EQ(Max_x_node[5], 9);
  EXPECT_EQ(Gexist[4], 1);
  EXPECT_EQ(Which_fun_window, 7);
  EXPECT_EQ(Time_step_begin, 2);
  EXPECT_EQ(baccol[1], 0.3f);
  EXPECT_EQ(Current_time, 2.5f);
  EXPECT_EQ(Ctm_part[0]->selected, 1);
  EXPECT_EQ(Ctm_part[0]->attributes[FRAME_POINTS + 4], 2.5f);
  EXPECT_EQ(Ctm_part[0]->rotation[5][7], 0.25f);
  EXPECT_EQ(Viewport_current, 3);
  // view_param reads the current viewport, so the test steps into 2 to see the viewer that SetUp
  // put there, then goes back to the restored 3.
  Viewport_current = 2;
  float at[3], from[3], m[16], d;
  view_param(at, from, m, &d, 0);
  EXPECT_EQ(from[1], 5.0f);
  EXPECT_EQ(m[13], 11.0f);
  EXPECT_EQ(d, 8.0f);
  Viewport_current = 3;

  // The reset empties the part-number table and every reader table.
  EXPECT_EQ(globals_bkup(nullptr, BKUP_RESET), 1);
  // The two ends of the table and two numbers that were in use.
  for (int n : {0, 5, 8, 4999}) EXPECT_EQ(Part_cross[n], -1);
  EXPECT_EQ(N3snumcol[2], 0);
  EXPECT_EQ(N3scolors[2], nullptr);
  EXPECT_EQ(N3sbccodes[2], nullptr);
  EXPECT_EQ(Plot3d_max_zones[1], 0);
  EXPECT_EQ(Plot3d_max_x[1], nullptr);
  EXPECT_EQ(Max_x_node[5], 0);
}

TEST_F(GlobalsSessionTest, AWholeArchiveOfEverySectionReadsBackAfterTheReset) {
  const int keep_once = Connected_server_once;
  Connected_server_once = 1;
  TempDir dir("globals");
  const std::string path = dir.file("whole.archive");
  static const char none[MAX_CASES][BKUP_SERVER_NAME] = {};
  testing::internal::CaptureStderr();
  ASSERT_EQ(file_backup_exec(path.c_str(), none, BKUP_SAVE, "whole"), 1);
  clear_all();
  file_backup_reinitializeall();
  // Set again after the reinitialisation, so that the restore runs without graphics set-up
  // whatever that call did to the flag.
  Display_gl_ready[0] = 1;
  EXPECT_EQ(Num_p_loaded, 0);
  const int restored = file_backup_exec(path.c_str(), none, BKUP_RESTORE, nullptr);
  std::string err = testing::internal::GetCapturedStderr();
  // Put back before the assertion on the next line, which would leave the test early on a failure.
  // The end of the capture stands above it for the same reason.
  Connected_server_once = keep_once;
  ASSERT_EQ(restored, 1) << err;
  ASSERT_EQ(Num_p_loaded, 4);
  EXPECT_EQ(parts[0]->coords[1999][0], 1999.0f);
  EXPECT_EQ(parts[0]->scalars[1][2], 102.0f);
  EXPECT_EQ(parts[1]->coords, parts[0]->coords);
  EXPECT_EQ(N3sbccodes[2][1][2], 31);
  EXPECT_EQ(Ctm_part[0]->rotation[5][7], 0.25f);
  EXPECT_EQ(Current_time, 2.5f);
}

TEST_F(GlobalsSessionTest, LongSequencesTravelInChunksThatNeverSplitAnElement) {
  ASSERT_EQ(globals_bkup(fp_, BKUP_SAVE), 1);
  std::string b = bytes_of(fp_);
  // Coordinates of 2001 rows of 3: 4998 floats (1666 rows), then 1005 (335).
  std::string head = be(i32(4998) + f32(0) + f32(0) + f32(0) + f32(1) + f32(1.5f) + f32(-1));
  // The search pattern is the chunk length, the zero row 0 and then node 1 (1, 1.5, -1), which
  // together pick out the coordinates of part 5. Past the length word and 4998 floats stands the
  // length of the second chunk: 6003 - 4998 = 1005.
  size_t at = b.find(head);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(be_int(b, at + 4 + 4998 * 4), 1005);
  // The complex vector (2001 values of 6): chunks close before size + 7
  // passes 5000: 4998, 4998, 2010.
  std::string vec = be(i32(2) + i32(1) + i32(4) + i32(6) + i32(4998));
  at = b.find(vec);
  ASSERT_NE(at, std::string::npos);
  // Steps over the four ints before the first chunk length. Each pass of the loop then reads a
  // length and jumps over it and its floats to the next one. The three lengths add up to 12006,
  // which is 2001 * 6.
  at += 16;
  std::vector<int> sizes;
  while (sizes.size() < 3) {
    sizes.push_back(be_int(b, at));
    at += 4 + 4 * (size_t)sizes.back();
  }
  EXPECT_EQ(sizes, (std::vector<int>{4998, 4998, 2010}));
}

TEST_F(GlobalsSessionTest, BodiesCutShortOrWithImpossibleCountsFailWithoutHarm) {
  ASSERT_EQ(globals_bkup(fp_, BKUP_SAVE), 1);
  std::string b = bytes_of(fp_);
  struct Case {
    const char *what;
    size_t cut;         // bytes kept; 0 = all
    size_t patch_at;    // an int put in, or 0
    int patch;
  } cases[] = {
      {"cut in the part records", b.size() / 2, 0, 0},
      {"cut in the viewers", b.size() - 10, 0, 0},
      {"6000 part records", 0, 20804 + 4 * 16, 6000},
      {"a negative frame count", 0, 20804 + 4 * 18, -1},
      {"a block count past the stage", 0, 20800, 100000},
      {"a huge N3S colour count", 0, 20804 + 4 * 34, 1 << 30},
  };
  // Each case works on its own damaged copy in a fresh stream. The patches are written big-endian,
  // like the words they replace, at offsets within the block of counts that starts at byte 20804.
  for (const Case &k : cases) {
    std::string body = k.cut ? b.substr(0, k.cut) : b;
    if (k.patch_at) body.replace(k.patch_at, 4, be(i32(k.patch)));
    FILE *f = tmpfile();
    fwrite(body.data(), 1, body.size(), f);
    rewind(f);
    testing::internal::CaptureStderr();
    EXPECT_EQ(globals_bkup(f, BKUP_RESTORE), -1) << k.what;
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("globals_bkup:"), std::string::npos) << k.what << ": " << err;
    // The refusal may leave some records loaded, but no more than the session has. They are
    // cleared at the end of the pass so that the next case does not start with them.
    EXPECT_LE(Num_p_loaded, 4) << k.what;
    fclose(f);
    clear_parts();
  }
}

// A whole archive of the session, damaged as a disk, a transfer or an editor
// damages files, restored into a session of fewer variables with nothing
// checking the archive first: every section
// reads only what it allocated and what the file holds.  A refusal names
// the section that met the damage, and the intact archive then gives the
// session back whole.  Each table runs in a child, so a crash or a
// sanitizer report shows as the child's death with the last case named.
TEST_F(GlobalsSessionTest, DamagedArchivesAreRefusedByTheirSectionsAndTheSessionComesBack) {
  // One way to damage the archive bytes. The generator is passed in when the damage is applied, so
  // the random places are drawn then and not while the table is built.
  struct Damage {
    const char *what;
    std::function<void(std::string &, Rng &)> apply;
  };
  // Section bodies: each name found in the archive, up to the next one.
  auto bodies = [](const std::string &b) {
    std::vector<std::pair<std::string, size_t>> at;
    for (const Bkup_section_rec *r = Bkup_tbl; r->name[0]; r++) {
      // The name is padded with nulls to its full width before the search, so a longer name that
      // starts the same way does not match. A section not found in the archive is left out, and
      // the offset kept is that of the first byte after the name.
      std::string name(BKUP_NAME_BYTES, '\0');
      memcpy(&name[0], r->name, strlen(r->name));
      size_t k = b.find(name);
      if (k != std::string::npos) at.push_back({r->name, k + BKUP_NAME_BYTES});
    }
    return at;
  };
  // The child changes its own copy of the globals, so nothing here needs putting back. It returns
  // 0 when all cases hold, 1 when some do not and 100 when the first save fails.
  ForkedChild child([&] {
    Connected_server_once = 1;
    Time_steps = (float(*)[2])calloc(3, sizeof(float[2]));
    for (int s = 0; s < 3; s++) Time_steps[s][0] = (float)s, Time_steps[s][1] = 0.5f * s;
    Time_tot_steps = 3;
    // Gives variable 0 an expression and a part list, so the archive also holds strings and arrays
    // that a damaged count can upset. The recovery check looks for this expression.
    Variables[0].computed = 1;
    Variables[0].expression = strdup("v1*2");
    Variables[0].computed_part_cnt = 1;
    Variables[0].computed_parts = (int *)calloc(1, sizeof(int));
    TempDir dir("damaged");
    const std::string whole = dir.file("whole.archive"), hurt = dir.file("hurt.archive");
    static const char none[MAX_CASES][BKUP_SERVER_NAME] = {};
    if (file_backup_exec(whole.c_str(), none, BKUP_SAVE, "whole") != 1) return 100;
    std::string b;
    {
      FILE *f = fopen(whole.c_str(), "rb");
      char chunk[65536];
      for (size_t n; (n = fread(chunk, 1, sizeof chunk, f)) > 0;) b.append(chunk, n);
      fclose(f);
    }
    std::vector<Damage> table = {
        {"cut at 25%", [](std::string &s, Rng &) { s.resize(s.size() / 4); }},
        {"cut at 50%", [](std::string &s, Rng &) { s.resize(s.size() / 2); }},
        {"cut at 90%", [](std::string &s, Rng &) { s.resize(s.size() * 9 / 10); }},
        {"last byte cut", [](std::string &s, Rng &) { s.pop_back(); }},
        {"garbage appended", [](std::string &s, Rng &) { s += "garbage\n\x01\x02"; }},
    };
    for (int k = 0; k < 24; k++) {
      table.push_back({"one bit flipped", [](std::string &s, Rng &g) {
                         s[(size_t)g.pick((int)s.size())] ^= (char)(1 << g.pick(8));
                       }});
      table.push_back({"8 random bytes", [](std::string &s, Rng &g) {
                         // The start is drawn from the size less 8 so that all eight bytes fall
                         // inside the string; the loss of 40 bytes below leaves the same kind of
                         // room.
                         size_t at = (size_t)g.pick((int)s.size() - 8);
                         for (int i = 0; i < 8; i++) s[at + i] = (char)g.next();
                       }});
      table.push_back({"40 bytes lost", [](std::string &s, Rng &g) {
                         s.erase((size_t)g.pick((int)s.size() - 40), 40);
                       }});
    }
    // Words set to a huge and a negative value: the leading words of every
    // section, and every count of this section's block of counts.
    std::vector<std::pair<std::string, size_t>> words;
    for (const auto &sec : bodies(b)) {
      for (size_t w = 0; w < 8; w++) words.push_back({sec.first, sec.second + 4 * w});
      if (sec.first != "globals_view") continue;
      // The number of words to damage is read from the intact archive itself, at the offsets the
      // empty-session test pins down, here relative to the start of the section.
      const size_t counts = (size_t)be_int(b, sec.second + 20800);
      for (size_t w = 0; w < counts; w++) words.push_back({sec.first, sec.second + 20804 + 4 * w});
      // Every mode and index of the first table (the current viewport among
      // them; the table's length is the word before it), and the record index
      // of each part number in use.
      const size_t modes = (size_t)be_int(b, sec.second + 4);
      for (size_t w = 0; w < modes; w++) words.push_back({sec.first, sec.second + 8 + 4 * w});
      // Unused part numbers hold -1 and are skipped. That leaves the four in use, where trying all
      // 5000 would add two restores for each.
      for (size_t n = 0; n < MAX_PART_NUMBER; n++)
        if (be_int(b, sec.second + 800 + 4 * n) != -1)
          words.push_back({sec.first, sec.second + 800 + 4 * n});
    }
    for (const auto &w : words)
      for (int value : {2147483647, -5}) {
        // The first eight words are listed for each section without looking at its length, so a
        // short last section can give offsets beyond the end of the archive.
        if (w.second + 4 > b.size()) continue;
        const size_t at = w.second;
        // The table keeps a bare pointer to the label, so the text is copied out of the temporary
        // string; the copies last as long as the child.
        table.push_back({strdup((w.first + " byte " + std::to_string(at) + " = " +
                                 std::to_string(value)).c_str()),
                         [at, value](std::string &s, Rng &) { s.replace(at, 4, be(i32(value))); }});
      }
    // The fixed seed is shared by all cases in turn. A case added in the middle that draws numbers
    // changes the random damage of those after it.
    Rng rng(109);
    int bad = 0;
    for (const Damage &d : table) {
      printf("%s\n", d.what);
      // Without the flush, the name of the case could still sit in the buffer when the child dies,
      // and the output would point to an earlier case.
      fflush(stdout);
      std::string s = b;
      d.apply(s, rng);
      FILE *f = fopen(hurt.c_str(), "wb");
      fwrite(s.data(), 1, s.size(), f);
      fclose(f);
      // The session loaded before the restore holds fewer variables than the archive.
      for (int r = 1; r < Var_avail_cnt; r++) free(Variables[r].expression), free(Variables[r].computed_parts);
      Variables = (Variable_rec *)realloc(Variables, sizeof(Variable_rec));
      Var_avail_cnt = 1;
      file_backup_reinitializeall();
      const int got = file_backup_exec(hurt.c_str(), none, BKUP_RESTORE, nullptr);
      // What an accepted archive leaves is used as indices from then on.
      for (int n = 0; got >= 0 && n < MAX_PART_NUMBER; n++)
        if (Part_cross[n] < -1 || Part_cross[n] >= Num_p_loaded) {
          // An entry may be -1 or an index below Num_p_loaded. With 4 records loaded, 3 is
          // accepted and 4 is not. The break counts an archive once, however many of its entries
          // are out of range.
          printf("BAD %s: part %d left at record %d of %d\n", d.what, n, Part_cross[n],
                 Num_p_loaded);
          bad++;
          break;
        }
      if (got >= 0 && (Viewport_current < 0 || Viewport_current >= MAX_VIEWPORTS)) {
        printf("BAD %s: left in viewport %d\n", d.what, Viewport_current);
        bad++;
      }
      if (got < 0) {
        if (std::string(bkup_failed_section()).empty()) {
          printf("BAD %s: refused without naming the part\n", d.what);
          bad++;
        }
        // The refused restore may have filled part of the state, so it is emptied again before the
        // intact archive is read. In the condition below, the counts are tested before
        // Variables[2] and parts[0] are touched, because a failed recovery might not have them.
        file_backup_reinitializeall();
        if (file_backup_exec(whole.c_str(), none, BKUP_RESTORE, nullptr) != 1 ||
            Num_p_loaded != 4 || Var_avail_cnt != 3 || Time_tot_steps != 3 ||
            strcmp(Variables[2].name, "v2") != 0 || parts[0]->coords[1999][0] != 1999.0f ||
            strcmp(Variables[0].expression, "v1*2") != 0) {
          printf("BAD %s: the intact archive did not give the session back\n", d.what);
          bad++;
        }
      }
      var_map_resetall();
    }
    printf("END %d\n", bad);
    return bad == 0 ? 0 : 1;
  });
  const int status = child.wait(240000);
  const std::string out = child.out();
  // Finds where the last line starts. The output ends with a newline, so the search begins one
  // character before it. With no earlier newline, or no output at all, the result is npos and the
  // text is taken from 0.
  const size_t last = out.rfind('\n', out.size() - 2);
  EXPECT_EQ(status, 0) << "last case: " << out.substr(last == std::string::npos ? 0 : last + 1)
                       << "\n"
                       << child.err().substr(0, 4000);
  EXPECT_NE(out.find("END 0"), std::string::npos) << out.substr(0, 4000);
}


// The scenario form: parts travel as their display objects, and only the
// animated trace carries its geometry and its head variable's values.
TEST_F(GlobalsSessionTest, TheScenarioFormReadsBackWithOnlyTheAnimatedTracesGeometry) {
  Part_rec *t = parts[3];
  // Three nodes and the unused row 0. The save needs these values because the settings below
  // choose variable 0 for the heads.
  resize_part_array(3, PA_SCALARS, 4, 0);
  for (int k = 0; k < 4; k++) t->scalars[0][k] = 10.0f + k;
  // The list holds part numbers, so this is part 8, at record index 3.
  const int list[1] = {8};
  set_ani_trace_list(1, list);
  float settings[18] = {0}, kept_settings[18];
  // A last argument of 0 reads the settings out and 1 writes them in. The test changes a copy of
  // the current settings and puts the originals back at its end.
  ani_trace_attribute(kept_settings, 0);
  memcpy(settings, kept_settings, sizeof settings);
  settings[8] = 1, settings[13] = 1, settings[17] = 0;  // heads sized by variable id 0
  ani_trace_attribute(settings, 1);
  const int keep_dl = Quivane_display_list;
  // Starts from 0, so that the 1 expected after the read is not simply the value the test found.
  Quivane_display_list = 0;

  ASSERT_EQ(globals_bkup(fp_, BKUP_SCENARIO_SAVE), 1);
  std::string b = bytes_of(fp_);
  EXPECT_EQ(b.substr(0, 4), be(f32(10.0f)));
  EXPECT_EQ(be_int(b, 4), 35);
  EXPECT_EQ(be_int(b, 8 + 4 * 30), 4);  // Num_p_loaded in table S
  // The part whose geometry is not loaded: its name and attribute 33, 84 bytes.
  const size_t unread = b.find(std::string("unread\0", 7));
  ASSERT_NE(unread, std::string::npos);
  EXPECT_EQ(b.substr(unread + 80, 4), be(f32(4.0f)));
  EXPECT_EQ(b.substr(unread + 84, 5), std::string("trace"));

  clear_all();
  rewind(fp_);
  ASSERT_EQ(globals_bkup(fp_, BKUP_SCENARIO_READ), 1);
  EXPECT_EQ(Quivane_display_list, 1);
  ASSERT_EQ(Num_p_loaded, 4);
  EXPECT_EQ(Part_cross[8], 3);
  EXPECT_STREQ(parts[0]->name, "p");
  EXPECT_EQ(parts[0]->node_count, 2000);
  EXPECT_EQ(parts[0]->coords, nullptr) << "a part that is not an animated trace has no geometry";
  EXPECT_EQ(parts[0]->xmin, -3.0f);
  EXPECT_EQ(parts[2]->attributes[33], 4.0f);
  const Part_rec *r = parts[3];
  EXPECT_EQ(r->coords[3][2], 21.0f);
  EXPECT_EQ(r->point_times[2], 0.5f);
  EXPECT_EQ(r->point_vectors[3][1], 12.0f);
  EXPECT_EQ(r->trace_c[1], 70000);
  EXPECT_EQ(r->trace_a[1], -300);
  ASSERT_NE(r->scalars[0], nullptr);
  EXPECT_EQ(r->scalars[0][3], 13.0f);
  EXPECT_EQ(r->vectors[2], nullptr) << "a variable that is neither chosen stays empty";
  EXPECT_EQ(Ctm_part[0]->rotation[5][7], 0.25f);
  EXPECT_EQ(parts[0]->vectors, nullptr) << "only an animated trace gets value tables";
  EXPECT_EQ(parts[0]->var_defined, nullptr);

  // A value table of the animated trace that cannot be had is reported by
  // its own name; the read fails and the table stays null.
  static int fail_at, calls;
  Scenario_table_calloc = [](size_t n, size_t size) -> void * {
    return calls++ == fail_at ? nullptr : calloc(n, size);
  };
  // The names stand in the order in which the reader allocates the tables, and the list of
  // pointers below follows the same order. With fail_at at 2, the third allocation fails,
  // backup_size_scalars is reported and scalar_caps stays null.
  const char *const names[] = {"backup_vectors",      "backup_scalars",
                               "backup_size_scalars", "backup_size_vectors",
                               "backup_var_some_defined", "backup_var_some_undefined"};
  for (fail_at = 0; fail_at < 6; fail_at++) {
    calls = 0;
    rewind(fp_);
    testing::internal::CaptureStderr();
    EXPECT_EQ(globals_bkup(fp_, BKUP_SCENARIO_READ), -1) << names[fail_at];
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(std::string(names[fail_at]) + ":  Memory(d1calloc) allocation failed."),
              std::string::npos)
        << err;
    ASSERT_NE(parts[3], nullptr);
    void *const tables[] = {parts[3]->vectors,     parts[3]->scalars,     parts[3]->scalar_caps,
                            parts[3]->vector_caps, parts[3]->var_defined, parts[3]->var_undefined};
    EXPECT_EQ(tables[fail_at], nullptr) << names[fail_at];
  }
  // The hook is a global, so the reads below and later tests would go on using the failing one if
  // it were not put back.
  Scenario_table_calloc = calloc;

  // Counts that do not hold are refused before anything is read with them.
  struct {
    const char *what;
    size_t at;
    int value;
  } bad[] = {{"6000 parts", 8 + 4 * 30, 6000},
             {"more list rows than parts", 8 + 4 * 31, 5},
             {"a negative frame count", 8 + 4 * 32, -1},
             {"variables past the record's room", 8 + 4 * 33, 100000}};
  // The patched words are numbers 30 to 33 of the table that starts at byte 8. Five list rows are
  // one more than the four parts. Unlike a failed table allocation, such a refusal leaves no part
  // loaded.
  for (auto &k : bad) {
    std::string body = b;
    body.replace(k.at, 4, be(i32(k.value)));
    FILE *f = tmpfile();
    fwrite(body.data(), 1, body.size(), f);
    rewind(f);
    testing::internal::CaptureStderr();
    EXPECT_EQ(globals_bkup(f, BKUP_SCENARIO_READ), -1) << k.what;
    EXPECT_NE(testing::internal::GetCapturedStderr().find("globals_bkup:"), std::string::npos);
    EXPECT_EQ(Num_p_loaded, 0) << k.what;
    fclose(f);
  }
  FILE *f = tmpfile();
  fwrite(b.data(), 1, b.size() / 2, f);
  rewind(f);
  testing::internal::CaptureStderr();
  EXPECT_EQ(globals_bkup(f, BKUP_SCENARIO_READ), -1) << "cut short";
  // The text is not checked, but the capture has to be ended before another one can start.
  testing::internal::GetCapturedStderr();
  fclose(f);
  // Parts, trace list, trace settings and the display list flag are put back by hand, since the
  // fixtures shown here do not keep the last three. A count of 0 empties the list.
  clear_parts();
  set_ani_trace_list(0, list);
  ani_trace_attribute(kept_settings, 1);
  Quivane_display_list = keep_dl;
}

}  // namespace
