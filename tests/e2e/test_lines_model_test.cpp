// The developer "test:" lines run through the command processor of the
// client in this process, against the real stand-in server holding the
// three-zone PLOT3D case: the requests each keyword sends as the server logs
// them, the answers typed on standard input, refused lines that change
// nothing, and the reports and dumps written and read back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "anim/flipbook.h"
#include "anim/timeset.h"
#include "app/test_lines.h"
#include "base/ccp.h"
#include "base/screen.h"
#include "client/cases.h"
#include "client/command_dlog.h"
#include "client/conect.h"
#include "client/testcmd.h"
#include "fresh_variables.h"
#include "harness.h"
#include "model/case_files.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/time_steps.h"
#include "model/variables.h"
#include "model_case.h"
#include "parts/part_apply.h"
#include "parts/periodic.h"
#include "query/query.h"
#include "render/display.h"
#include "render/transparent.h"
#include "variables/var_table.h"
#include "variables/var_time.h"
#include "variables/variables.h"
#include "variables/variables_dlog.h"
#include "view/view_matrix.h"
#include "view/viewer_state.h"

namespace {

// Runs fn with standard input reading text (then its end), and gives what
// fn wrote on standard error.
std::string with_input(const std::string &text, const std::function<void()> &fn) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  EXPECT_EQ(write(fds[1], text.data(), text.size()), (ssize_t)text.size());
  close(fds[1]);
  const int kept = dup(0);
  dup2(fds[0], 0);
  close(fds[0]);
  clearerr(stdin);
  testing::internal::CaptureStderr();
  fn();
  const std::string err = testing::internal::GetCapturedStderr();
  while (getchar() != EOF) {
  }
  dup2(kept, 0);
  close(kept);
  clearerr(stdin);
  return err;
}

// The main part list of these tests: the numbers in Listed.
std::vector<int> Listed;
int listed_parts(int, int *count, int **internal, int **numbers) {
  *count = (int)Listed.size();
  *internal = (int *)malloc(sizeof(int) * (Listed.size() + 1));
  *numbers = (int *)malloc(sizeof(int) * (Listed.size() + 1));
  for (size_t i = 0; i < Listed.size(); i++) (*internal)[i] = 1 + (int)i, (*numbers)[i] = Listed[i];
  return 0;
}

class TestLinesModel : public testing::Test {
 protected:
  void SetUp() override {
    kept_screen_ = screen_installed();
    screen_install(nullptr);
    variables_.keep();
    const std::string dir = qtest::test_data() + "/plot3d/";
    model_ = std::make_unique<qtest::ModelCase>(dir + "zones3_c.xyz", dir + "zones3_c.q");
    ASSERT_TRUE(model_->ok());
    ASSERT_NE(get_time_steps(1), -1);
    ASSERT_EQ(get_the_results(), 1);
    kept_list_ = part_selected_parts_windep;
    part_selected_parts_windep = listed_parts;
    Listed.clear();
    Command_proc_err = 0;
  }
  void TearDown() override {
    part_selected_parts_windep = kept_list_;
    model_.reset();
    variables_.restore();
    qtest::forget_time_line();
    screen_install(kept_screen_);
  }
  // The server's log once it has answered everything sent before: a
  // request with a reply goes last.
  std::string log() {
    const int ch = Isockt[Case_num];
    float undefined = 0;
    EXPECT_EQ(ccsstr(ch, "send undef value", 0), 0);
    EXPECT_EQ(ccrflt(ch, 1, &undefined), 0);
    return model_->servers().log_of(model_->servers().started().back());
  }
  // A line through the command processor with input on standard input: 0
  // when it ran, -1 when it failed; err gets its standard error.
  int run(const std::string &line, const std::string &input, std::string *err = nullptr) {
    int r = 0;
    std::string e = with_input(input, [&] { r = cmd_process(line.c_str()); });
    if (err) *err = e;
    return r >= 0 ? 0 : -1;
  }
  // Runs the lines of a feature's creation with the first zone selected;
  // at_centre is the line's keyword, given the zone's centre as its values.
  void create_on_first_zone(const std::string &at_centre, const std::vector<std::string> &before,
                            const std::vector<std::string> &after) {
    const Part_rec *zone = parts[0];
    char centre[200];
    snprintf(centre, sizeof centre, "%s %.9g %.9g %.9g", at_centre.c_str(), 0.5 * (zone->xmin + zone->xmax),
             0.5 * (zone->ymin + zone->ymax), 0.5 * (zone->zmin + zone->zmax));
    std::vector<std::string> lines = {"part: select_begin", std::to_string(zone->number), "part: select_end"};
    lines.insert(lines.end(), before.begin(), before.end());
    lines.push_back(centre);
    lines.insert(lines.end(), after.begin(), after.end());
    for (const std::string &line : lines) ASSERT_GE(cmd_process(line.c_str()), 0) << line;
  }
  const Screen_ops *kept_screen_ = nullptr;
  int (*kept_list_)(int, int *, int **, int **) = nullptr;
  std::unique_ptr<qtest::ModelCase> model_;
  qtest::Variables_kept variables_;
};

TEST_F(TestLinesModel, EachRequestReachesTheServerWithItsValues) {
  Listed = {2, 3};
  const struct {
    const char *line, *input, *logged;
  } cases[] = {
      {"test: datacheck_on", "", "datacheck 1"},
      {"test:datacheck_off", "", "datacheck 0"},
      {"test: order_2d", "", "order 2d part 2: 2 3"},
      {"test: trace_stop_element_on", "", "trace_stop_element 1"},
      {"test: trace_stop_numele 25", "", "trace_stop_numele 25"},
      {"test:trace_stop_numele 3", "", "trace_stop_numele 3"},
      {"test: vel_min", "0.5\n", "velocity min 0.5"},
      {"test: max_skin_segments", "40\n", "max_skin_segs 40"},
      {"test: partial_cells_on", "", "partial_elements 1"},
      {"test: fidap_entities_off", "", "fidap_entities 0"},
      {"test: toggle_both_orders", "", "both orders 1"},
      {"test: toggle_other_order", "", "other order 1"},
      {"test: toggle raw isos", "", "toggle raw isos 1"},
      {"test:toggle raw isos", "", "toggle raw isos 0"},
      {"test: toggle_debug_node_ids", "", "toggle debug node ids 1"},
      {"test: rem_shared_bord_off", "", "shared border removal 0"},
      {"test: rem_shared_bord_on", "", "shared border removal 1"},
      {"test: plot3d_grid_double", "", "plot3d_grid_precision 1"},
      {"test: plot3d_grid_single", "", "plot3d_grid_precision 0"},
      {"test: plot3d_qr_double", "", "plot3d_qr_precision 1"},
      {"test: degen_hex8_check_on", "", "degen_hex8_check 1"},
      {"test: replace", "", "abaqus shell side 1"},
      {"test: attach", "", "attach"},
      {"test: simple_grid_on", "", "simple grid 1"},
      {"test: better_border_off", "", "better_border 0"},
      {"test: change_undef_value", "abc\n-7.5\n", "change_undef_value -7.5"},
      {"test: free_geom_temps", "", "free_geom_temps"},
      {"test: free_var_temps", "", "free_var_temps"},
      {"test: nvcstuff", "", "var depend info 0"},
      {"test: set_threads 4", "", "set_threads 4"},
      {"test: float_hash_digits", "5\n", "float hash digits 5 -> 5"},
  };
  std::vector<std::string> order;
  std::string err;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(run(c.line, c.input, &err), 0) << err;
    EXPECT_NE(err.find(std::string("command string: ") + c.line + "\r\n"), std::string::npos) << err;
    order.push_back(c.logged);
  }
  EXPECT_NE(err.find("  Float Hashing Digits currently set at: 6\r\n"), std::string::npos) << err;
  EXPECT_NE(err.find("Float Hashing Digits now set at: 5\r\n"), std::string::npos) << err;
  EXPECT_EQ(Shared_border_removal, 1);
  EXPECT_EQ(Command_proc_err, 0);
  const std::string l = log();
  EXPECT_TRUE(qtest::in_order(l, order)) << l;
  // What the keywords say on the terminal.
  EXPECT_EQ(run("test: rem_shared_bord_off", "", &err), 0);
  EXPECT_NE(err.find("Periodic shared border removal is now set to OFF\r\n"), std::string::npos) << err;
  EXPECT_EQ(Shared_border_removal, 0);
  EXPECT_EQ(run("test: rem_shared_bord_on", "", &err), 0);
  EXPECT_EQ(run("test: partial_cells_off", "", &err), 0);
  EXPECT_NE(err.find("\r\nBlock iblanked cells will NOT be subdivided - all or nothing\r\n\r\n"),
            std::string::npos)
      << err;
}

// "reload time" asks every case read from a case file; the name goes as it
// is, the server answers its step count, and the time steps are read again.
TEST_F(TestLinesModel, ReloadTimeAsksTheCasesReadFromCaseFiles) {
  const int c = Case_num;
  const int kept_format = Data_format[c];
  char kept_name[sizeof Data_geom_file[0]];
  memcpy(kept_name, Data_geom_file[c], sizeof kept_name);
  Data_format[c] = 10;
  snprintf(Data_geom_file[c], sizeof Data_geom_file[c], "%s", "flow.case");
  EXPECT_EQ(run("test: reload time", ""), 0);
  Data_format[c] = kept_format;
  memcpy(Data_geom_file[c], kept_name, sizeof kept_name);
  const std::string l = log();
  EXPECT_NE(l.find("reload case time flow.case -> 1"), std::string::npos) << l;
  EXPECT_TRUE(qtest::in_order(l, {"reload case time", "get time steps"})) << l;
  EXPECT_EQ(Time_tot_steps, 1);
}

// Unknown keywords, missing or unreadable values and answers that are not
// numbers fail the line with the message, and nothing reaches the server.
TEST_F(TestLinesModel, BadLinesFailAndChangeNothing) {
  const std::string before = log();
  const int kept_case = Case_num;
  int port = 0, baud = 0, vlan = 0;
  video_control_parameters(&port, &baud, &vlan, 0);
  const struct {
    const char *line, *input, *message;
  } cases[] = {
      {"test: trace_stop_numele", "", "ERROR: test: trace_stop_numele - Bad parameter"},
      {"test: trace_stop_numele many", "", "ERROR: test: trace_stop_numele - Bad parameter"},
      {"test: set_threads 4x", "", "ERROR: test: set_threads - Bad parameter"},
      {"test: vel_min", "fast\n", "ERROR: test: vel_min - Bad parameter"},
      {"test: max_skin_segments", "", "ERROR: test: max_skin_segments - Bad parameter"},
      {"test: change_undef_value", "none\n", "ERROR: test: change_undef_value - Bad parameter"},
      {"test: case_num", "7\n", "ERROR: test: case_num - Bad parameter"},
      {"test: video baudrate", "9\n", "ERROR: test: video baudrate - Bad parameter"},
      {"test: userd x", "", "ERROR: test: userd - Bad parameter"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.line);
    std::string err;
    Command_proc_err = 0;
    EXPECT_EQ(run(c.line, c.input, &err), -1) << err;
    EXPECT_EQ(Command_proc_err, 1);
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
  }
  EXPECT_EQ(Case_num, kept_case);
  int port2 = 0, baud2 = 0, vlan2 = 0;
  video_control_parameters(&port2, &baud2, &vlan2, 0);
  EXPECT_EQ(baud2, baud);
  // Only the log's own round trips were logged since.
  const std::string after = log();
  std::string added = after.substr(before.size());
  EXPECT_EQ(qtest::count_of(added, "\n"), qtest::count_of(added, "send undef value")) << added;

  // With the current case's server gone, a request is refused and no flag
  // flips.
  Online[Case_num + 1] = 0;
  std::string err;
  EXPECT_EQ(run("test: toggle raw isos", "", &err), -1);
  Online[Case_num + 1] = 1;
  EXPECT_NE(err.find("ERROR: test: The current case has no server connected."), std::string::npos) << err;
  EXPECT_EQ(run("test: toggle raw isos", ""), 0);
  EXPECT_NE(log().find("toggle raw isos 1"), std::string::npos);
  EXPECT_EQ(run("test: toggle raw isos", ""), 0);
}

// The terminal keywords of the client: the video values, the case number,
// the timer and the help list.
TEST_F(TestLinesModel, TerminalAnswersSetTheClientsValues) {
  std::string err;
  EXPECT_EQ(run("test: video baudrate", "3\n", &err), 0);
  EXPECT_NE(err.find("The video drivers are currently communicating at 9600 baud\r\n\r\n0 - 300\r\n"),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("7 - 19200\r\nEnter number [0-7] for the new baudrate: \r\n"
                     "The video driver baudrate is now set to 1800\r\n"),
            std::string::npos)
      << err;
  EXPECT_EQ(run("test:video tty", "5\n", &err), 0);
  EXPECT_NE(err.find("The video drivers are now set to communicate on /dev/ttyd5\n"), std::string::npos);
  int port = 0, baud = 0, vlan = 0;
  video_control_parameters(&port, &baud, &vlan, 0);
  EXPECT_EQ(port, 5);
  EXPECT_EQ(baud, 3);
  port = 2, baud = 6;
  video_control_parameters(&port, &baud, &vlan, 1);

  EXPECT_EQ(run("test: case_num", std::to_string(Case_num) + "\n"), 0);

  Test_timer_start = 0;
  EXPECT_EQ(run("test: print_timer", "", &err), 0);
  double t = 0;
  ASSERT_EQ(sscanf(err.c_str() + err.find("time: "), "time: %lf\r\n", &t), 1) << err;
  EXPECT_GT(t, 1e9);  // no start: the time of day
  EXPECT_EQ(run("test: start_timer", ""), 0);
  EXPECT_EQ(run("test: print_timer", "", &err), 0);
  ASSERT_EQ(sscanf(err.c_str() + err.find("time: "), "time: %lf\r\n", &t), 1) << err;
  EXPECT_LT(t, 1e8);

  EXPECT_EQ(run("test: list", "", &err), 0);
  EXPECT_NE(err.find("Float hashing accuracy:\r\n     test: float_hash_digits\r\n"
                     "Shared border element removal (periodicity):\r\n"),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("     test: trace_stop_numele #\r\n\r\nVelocity limit"), std::string::npos);
  EXPECT_NE(err.find("     test: simple_grid_off     (this is the default)\r\n"), std::string::npos);

  EXPECT_EQ(run("test: cp_plot on", "", &err), 0);
  EXPECT_EQ(Do_cord_distance, 1);
  EXPECT_NE(err.find("Turned the cord distance devide ON for query functions\r\n"), std::string::npos);
  EXPECT_EQ(run("test:cp_plot off", ""), 0);
  EXPECT_EQ(Do_cord_distance, 0);
}

// The reports: part statistics, the window size, the constants and the
// session record copy, each read back.
TEST_F(TestLinesModel, ReportsAndDumpsAreWrittenAndReadBack) {
  std::string err;
  EXPECT_EQ(run("test: part_info", "", &err), 0);
  // Each zone as its border of four-noded faces: 2 (4*3 + 3*2 + 4*2) = 52
  // of the 5 x 4 x 3 zone, the 4 x 4 x 4 zone's 54 less the 13 its blanked
  // nodes take, 2 (5*2 + 2*1 + 5*1) = 34 of the 6 x 3 x 2 zone.
  const char *const kinds[] = {"   # quad4  = 52\n", "   # quad4  = 41\n", "   # quad4  = 34\n"};
  size_t shown = 0;
  for (int r = 0; r < Num_p_loaded; r++) {
    const Part_rec *p = parts[r];
    if (p->group || p->copy_of || (int)p->attributes[SLOT_ELT_REP] == ELT_REP_NOT_LOADED) continue;
    const std::string head = "\npart " + std::to_string(p->number) + "\n   # nodes  = " +
                             std::to_string(p->node_count) + "\n";
    const size_t at = err.find(head);
    ASSERT_NE(at, std::string::npos) << err;
    ASSERT_LT(shown, sizeof kinds / sizeof kinds[0]) << err;
    // The count of each kind, and no other kind.
    size_t end = at + head.size();
    while (err.compare(end, 5, "   # ") == 0) end = err.find('\n', end) + 1;
    EXPECT_EQ(err.substr(at + head.size(), end - at - head.size()), kinds[shown]) << p->number;
    shown++;
  }
  EXPECT_EQ(shown, sizeof kinds / sizeof kinds[0]);

  int x0 = 10, x1 = 109, y0 = 20, y1 = 69;
  int kept[4];
  grasal(&kept[0], &kept[1], &kept[2], &kept[3], 0, 0);
  grasal(&x0, &x1, &y0, &y1, 0, 1);
  EXPECT_EQ(run("test:size_of_window", "", &err), 0);
  grasal(&kept[0], &kept[1], &kept[2], &kept[3], 0, 1);
  EXPECT_NE(err.find("The graphics window size is currently (WxH) = 100 X 50\r\n"
                     "The aspect ratio (W/H) = 2.000000\r\n"),
            std::string::npos)
      << err;

  // A constant that was never activated has no value in the client: it is
  // marked, not written as 0; once activated it has the case's value.
  qtest::TempDir dir("qtestlines");
  const std::string constants = dir.file("constants.txt");
  // "variables: save_all_constants" writes the same lines, each ended by a
  // line feed alone.
  const std::string saved = dir.file("saved.txt");
  auto dumped = [&] {
    EXPECT_EQ(run("test: dump_constants", constants + "\n"), 0);
    const std::string text = qtest::read_file(constants);
    EXPECT_GE(cmd_process(("variables: save_all_constants " + saved).c_str()), 0);
    std::string lf = text;
    for (size_t at = lf.find("\r\n"); at != std::string::npos; at = lf.find("\r\n", at))
      lf.erase(at, 1), at++;
    EXPECT_EQ(qtest::read_file(saved), lf);
    return text;
  };
  std::string want;
  for (int v = 0; v < Var_avail_cnt; v++)
    if (Variables[v].type == -1) want += std::string(Variables[v].name) + " = not loaded\r\n";
  ASSERT_NE(want.find("FreeMach = not loaded\r\n"), std::string::npos) << want;
  EXPECT_EQ(dumped(), want);
  ASSERT_GE(cmd_process("variables: activate FreeMach"), 0);
  const size_t at = want.find("FreeMach = not loaded\r\n");
  want.replace(at, strlen("FreeMach = not loaded\r\n"), "FreeMach = 0.500000\r\n");
  EXPECT_EQ(dumped(), want);
  EXPECT_EQ(run("test: dump_constants", dir.file("no/such/dir/c.txt") + "\n", &err), -1);
  EXPECT_NE(err.find("Can not write to given filename - constants not saved!\r\n"), std::string::npos);

  char *kept_record = Cmd_backupfilename;
  const std::string record = dir.file("record.cmd");
  qtest::write_file(record, "VERSION 7.10\ncommand: delay 0\n");
  Cmd_backupfilename = strdup(record.c_str());
  // A name longer than the name buffer is refused whole, not cut.
  const std::string long_name = dir.file(std::string(1100, 'n'));
  EXPECT_EQ(run("test: save_playfile", long_name + "\n", &err), -1);
  EXPECT_NE(err.find("ERROR: test: save_playfile - Bad parameter"), std::string::npos) << err;
  EXPECT_EQ(access(long_name.substr(0, 1023).c_str(), F_OK), -1);
  const std::string plain = dir.file("copy.cmd");
  EXPECT_EQ(run("test: save_playfile", plain + "\n", &err), 0);
  free(Cmd_backupfilename);
  Cmd_backupfilename = kept_record;
  EXPECT_EQ(qtest::read_file(plain), "VERSION 7.10\ncommand: delay 0\n");
  EXPECT_NE(err.find(" Saved " + plain + "\r\n"), std::string::npos) << err;
}

// "old_time" turns the model about x step by step and leaves it at the last
// turn, 359 degrees from where it stood.
TEST_F(TestLinesModel, OldTimeLeavesTheModelAtItsLastTurn) {
  float look_at[3], look_from[3], view[16], distance, before[16], s[16], r[16], t[16];
  view_param(look_at, look_from, view, &distance, 0);
  current_ctm(before, 0);
  ctm_transforms(s, r, t, 0);
  Performance_alpha = 1;
  std::string err;
  EXPECT_EQ(run("test:old_time", "", &err), 0);
  EXPECT_NE(err.find("time in seconds = "), std::string::npos) << err;
  EXPECT_EQ(Performance_alpha, 0);
  float after[16], want[16];
  current_ctm(after, 0);
  ctm_transforms(s, r, t, 1);
  current_ctm(before, 1);
  rotvew(359, 0, 0, look_at, want, view);
  current_ctm(before, 1);
  for (int k = 0; k < 16; k++) EXPECT_NEAR(after[k], want[k], 1e-5 * (1 + std::fabs(want[k]))) << k;
  float turn = std::fabs(after[5] - before[5]) + std::fabs(after[6] - before[6]);
  EXPECT_GT(turn, 1e-3);  // 359 degrees is not the start
}

// The Variables Detail Editor's selection of these tests: position Picked
// of list 0.
int Picked = 0;
int picked_positions(int, int **positions, int *count) {
  *positions = (int *)malloc(sizeof(int));
  **positions = Picked;
  *count = 1;
  return 1;
}

// The clip sweep on a cylinder clip of radius r (an eighth of the zone's
// width, about its middle) with a radius change of r in 5 samples, of a
// constant computed over the clip (its area): the radii r .. 2r with the
// area the clip has at each, the clip made again at each, and left at
// radius r; a model part or one sample is refused.
TEST_F(TestLinesModel, ClipSweepWritesTheClipsConstantAgainstTheRadius) {
  const Part_rec *zone = parts[0];
  const float r = 0.125f * std::min(zone->xmax - zone->xmin, zone->ymax - zone->ymin);
  char radius[64], twice[64];
  snprintf(radius, sizeof radius, "%.6f", r);
  snprintf(twice, sizeof twice, "%.6f", 2 * r);
  create_on_first_zone("clip: origin", {"clip: begin", "clip: tool cylinder"},
                       {"clip: axis 0 0 1", std::string("clip: radius ") + radius, "clip: create"});
  ASSERT_FALSE(HasFatalFailure());
  Part_rec *c = parts[Num_p_loaded - 1];
  ASSERT_EQ(c->type, PART_CLIP);
  ASSERT_EQ((int)c->attributes[SLOT_CLIP_TOOL], CLIP_TOOL_CYLINDER);
  const float r0 = c->attributes[SLOT_TOOL_RADIUS];
  ASSERT_NEAR(r0, r, 1e-5f * r);
  const int clip = c->number;
  ASSERT_EQ(cmd_part_selection_set(1, &clip), 1);
  ASSERT_GE(cmd_process("variables: evaluate ClipArea = Area(plist)"), 0);
  const int row = varindx_by_name("ClipArea");
  ASSERT_GE(row, 0);
  ASSERT_EQ(Variables[row].type, -1) << "a constant";
  // The area at each end of the sweep, the clip made at that radius by the
  // part editor's lines.
  const auto area_at = [&](const char *at) {
    for (const std::string &line : {std::string("part: select_begin"), std::to_string(clip),
                                   std::string("part: select_end"), std::string("part: modify_begin"),
                                   std::string("clip: radius ") + at, std::string("part: modify_end")})
      EXPECT_GE(cmd_process(line.c_str()), 0) << line;
    float value = 0;
    what_are_constants(Variables[row].id, &value, 0);
    return value;
  };
  const float at_two = area_at(twice), at_one = area_at(radius);
  ASSERT_NEAR(c->attributes[SLOT_TOOL_RADIUS], r0, 1e-5f * r);
  ASSERT_GT(at_one, 0.0f);
  ASSERT_GT(at_two, 1.5f * at_one) << "the wider clip is larger";
  const Var_windep_rec kept = Var_windep;
  Var_windep.selected = picked_positions;
  Var_windep.release = [](int *positions) { free(positions); };
  Picked = var_pos_from_uniqid(Variables[row].uniq_id, 5, Var_listbycase) + 1;

  std::string err;
  Listed = {zone->number};
  EXPECT_EQ(run("test: special 2d plot", "", &err), -1);
  EXPECT_NE(err.find("The selected part must be the clip plane or cylinder\r\n"), std::string::npos);
  Listed = {clip};
  EXPECT_EQ(run("test: special 2d plot", "2\n1\n", &err), -1);
  EXPECT_NE(err.find("ERROR: test: special 2d plot - Bad parameter"), std::string::npos) << err;
  const int clips_before = qtest::count_of(log(), "\nclip ");
  const int queries_before = how_many_query_entities();
  EXPECT_EQ(run("test:special 2d plot", std::string(radius) + "\n5\n", &err), 0);
  Var_windep = kept;
  const size_t at = err.find("Curve file: ");
  ASSERT_NE(at, std::string::npos) << err;
  const std::string path = err.substr(at + 12, err.find("\r\n", at) - at - 12);
  const std::string curve = qtest::read_file(path);
  unlink(path.c_str());
  const std::string head = "1\r\nRadius vs. ClipArea\r\nRadius\r\nClipArea\r\n1\r\n5\r\n";
  ASSERT_EQ(curve.substr(0, head.size()), head) << curve;
  // The samples: each radius, and an area growing with it from the one
  // radius r has to the one radius 2r has.
  std::vector<std::pair<float, float>> samples;
  std::istringstream rows(curve.substr(head.size()));
  for (float at = 0, v = 0; rows >> at >> v;) samples.emplace_back(at, v);
  ASSERT_EQ(samples.size(), 5u) << curve;
  const float tol = 1e-5f * at_two + 1e-6f;  // written with "%f"
  for (size_t k = 0; k < 5; k++) {
    EXPECT_NEAR(samples[k].first, r0 * (1 + 0.25f * k), 1e-5f * r + 1e-6f) << curve;
    if (k > 0) {
      EXPECT_GT(samples[k].second, samples[k - 1].second) << curve;
    }
  }
  EXPECT_NEAR(samples[0].second, at_one, tol) << curve;
  EXPECT_NEAR(samples[4].second, at_two, tol) << curve;
  // The sweep came back as a query curve of its own.
  ASSERT_EQ(how_many_query_entities(), queries_before + 1);
  const Query_rec *q = Query_last;
  EXPECT_STREQ(q->description, "Radius vs. ClipArea");
  EXPECT_STREQ(q->x_label, "Radius");
  EXPECT_STREQ(q->y_label, "ClipArea");
  EXPECT_EQ(our_rint(q->create_attr[QC_TYPE]), QUERY_FROM_FILE);
  ASSERT_EQ(q->num_points, 5);
  EXPECT_NEAR(q->x_res[4], 2 * r0, 1e-5f * r + 1e-6f);
  EXPECT_NEAR(q->y_res[4], at_two, tol);
  query_list_reset();
  EXPECT_FLOAT_EQ(c->attributes[SLOT_TOOL_RADIUS], r0);
  EXPECT_EQ(qtest::count_of(log(), "\nclip "), clips_before + 5);  // four moves and the return
  float back = 0;
  what_are_constants(Variables[row].id, &back, 0);
  EXPECT_NEAR(back, at_one, tol) << "the constant of the clip where it was left";
}

// A trace dump of a model part and a trace part: the one said not to be a
// trace, the other's points with their time and variables.
TEST_F(TestLinesModel, TraceDumpWritesEveryPointOfTheTracePart) {
  ASSERT_GE(cmd_process("variables: activate Momentum"), 0);
  const Part_rec *zone = parts[0];
  create_on_first_zone("ptrace: elt_point", {"ptrace: begin", "ptrace: variable Momentum"},
                       {"ptrace: create"});
  ASSERT_FALSE(HasFatalFailure());
  const Part_rec *t = parts[Num_p_loaded - 1];
  ASSERT_EQ(t->type, PART_TRACE);
  ASSERT_GE(t->trace_count, 1);
  Listed = {zone->number, t->number};
  qtest::TempDir dir("qtracedump");
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  std::string err;
  EXPECT_EQ(run("test: trace_dump", "", &err), 0);
  ASSERT_EQ(chdir(cwd), 0);
  EXPECT_NE(err.find("You are requesting a dump for 2 parts\r\n"
                     "The resulting file will be called p_trace_dump.file\r\n"),
            std::string::npos);
  const std::string dump = qtest::read_file(dir.file("p_trace_dump.file"));
  std::string want = "There are 2 selected parts\r\nPart " + std::to_string(zone->number) +
                     "\r\nThis part is not a particle trace part\r\nPart " +
                     std::to_string(t->number) + "\r\nThis part is a particle trace part\r\n" +
                     "Part has " + std::to_string(t->trace_count) + " number of traces\r\n";
  ASSERT_EQ(dump.compare(0, want.size(), want), 0) << dump;
  // Each point: x y z time and the Momentum vector the part holds.
  int node = 1, vectors = 0;
  for (int v = 0; v < Var_avail_cnt; v++) {
    const int id = Variables[v].id;
    vectors += id >= 0 && id < Var_array_size && t->vectors && t->vectors[id];
  }
  EXPECT_EQ(vectors, 1);
  size_t at = want.size();
  for (int k = 0; k < t->trace_count; k++) {
    const std::string head = "Trace " + std::to_string(k + 1) + " has " + std::to_string(t->trace_c[k]) +
                             " number of points\r\n";
    ASSERT_EQ(dump.compare(at, head.size(), head), 0) << dump.substr(at, 200);
    at += head.size();
    for (int q = 0; q < t->trace_c[k]; q++, node++) {
      float x, y, z, time, a, b, c;
      ASSERT_EQ(sscanf(dump.c_str() + at, "%f %f %f %f %f %f %f", &x, &y, &z, &time, &a, &b, &c), 7);
      EXPECT_NEAR(x, t->coords[node][0], 1e-4 * (1 + std::fabs(x)));
      EXPECT_NEAR(time, t->point_times[node], 1e-4 * (1 + std::fabs(time)));
      at = dump.find("\r\n", at) + 2;
    }
  }
  EXPECT_EQ(at, dump.size());
}

TEST_F(TestLinesModel, FlipbookSpeedStepsAndStaysWithinItsBounds) {
  const struct {
    float from;
    const char *line;
    float to;
  } cases[] = {{0.5f, "test: increase flipbook speed", 0.6f},
               {0.9f, "test:increase flipbook speed", 1.0f},
               {1.0f, "test: increase flipbook speed", 1.0f},
               {0.5f, "test: decrease flipbook speed", 0.4f},
               {0.011f, "test:decrease flipbook speed", 0.01f}};
  float kept[FLIPBOOK_RUN_VALUES];
  flipbook_run_attribute(0, kept);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.line);
    float run[FLIPBOOK_RUN_VALUES];
    flipbook_run_attribute(0, run);
    run[FLB_SPEED] = c.from;
    flipbook_run_attribute(1, run);
    EXPECT_EQ(placom(c.line), 1);
    flipbook_run_attribute(0, run);
    EXPECT_NEAR(run[FLB_SPEED], c.to, 1e-6);
    EXPECT_EQ(run[FLB_SHOW_FROM], kept[FLB_SHOW_FROM]);
    EXPECT_EQ(run[FLB_CYCLE], kept[FLB_CYCLE]);
  }
  flipbook_run_attribute(1, kept);
}

TEST(TestLines, TextureRampRunsFromBlueThroughCyanGreenAndYellowToRed) {
  unsigned char rgb[TEST_RAMP_ENTRIES * 3];
  test_texture_ramp(rgb);
  const struct {
    int entry;
    unsigned char r, g, b;
  } cases[] = {{0, 0, 0, 255},     {63, 0, 252, 255},  {64, 0, 255, 255}, {127, 0, 255, 3},
               {128, 0, 255, 0},   {191, 252, 255, 0}, {192, 255, 255, 0}, {255, 255, 3, 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.entry);
    EXPECT_EQ(rgb[3 * c.entry], c.r);
    EXPECT_EQ(rgb[3 * c.entry + 1], c.g);
    EXPECT_EQ(rgb[3 * c.entry + 2], c.b);
  }
}

}  // namespace
