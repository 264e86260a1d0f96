// The geometry exchange against a scripted case server, one row per reader
// format: the exact request bytes, a successful reply, and a failed one
// after which the next request on the channel is answered normally.
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <cstring>

#include "data_fixture.h"
#include "../anim/time_script.h"
#include "view/frames.h"
#include "parts/attribute.h"

using namespace qtest;

namespace {

// One reader format's part of the exchange, from the ignored int on. The requests before it come
// from opening, and the tests join the two into one script.
struct Format_row {
  const char *title;
  int format;
  Bytes to_server;      // what the client sends after the ignored int
  Bytes ok_reply;       // a successful reply from the status on
  std::vector<CaseStep> after_ok;  // requests the client makes after a success
  Bytes fail_reply;     // a failed reply from the status on
  int fail_result;
  // Formats whose reply starts with a status of its own leave 0 here after a failure. Those
  // answered by the flags alone leave 1, although the read itself reports the failure.
  int fail_gstatus;
};

// The tail of this reply is what the table test reads back: one bound, its condition 7, and its 2
// codes, 11 and 12. The names v0 to v19 follow, and all 20 must be there before the closing flags.
Bytes n3s_ok() {
  Bytes b = i32(0) + i32(0) + i32(0) + i32(0) + i32(1) + ints({4}) + i32(1) + ints({7}) + ints({2}) +
            ints({11, 12});
  for (int k = 0; k < 20; k++) b = b + str("v" + std::to_string(k));
  return b + flags(0);
}

std::vector<Format_row> rows() {
  Bytes single = i32(0) + one_part_block() + flags(0);
  // After a successful read the time steps are read again (the server has
  // none here); most formats first ask for the parts.
  std::vector<CaseStep> times_asked = {no_time_steps()};
  // The part request is answered with a count of 0, so no parts are described before the time
  // steps are asked for.
  std::vector<CaseStep> parts_asked = {{str("part info"), i32(0)}, no_time_steps()};
  // The PLOT3D request 0 0 1 2 is the settings record the tests pass in, and its reply describes
  // one zone of 5 by 6 by 7. The case and user-defined rows make no requests after a success,
  // because their time steps are read before "read geom".
  return {
      {"native", 0, i32(0), i32(0) + single, times_asked, i32(3) + flags(3), 3, 0},
      {"plot3d", 1, ints({0, 0, 1, 2}), i32(0) + i32(1) + i32(5) + i32(6) + i32(7) + i32(1) + flags(0),
       times_asked, i32(2) + flags(2), 2, 0},
      {"fidap", 2, {}, flags(0), parts_asked, flags(2), 2, 1},
      {"n3s", 3, i32(0), n3s_ok(), {}, i32(2) + i32(0) + flags(2), 2, 0},
      {"estet", 4, {}, i32(0) + i32(10) + i32(11) + i32(12) + i32(0) + flags(0), times_asked,
       i32(2) + flags(2), 2, 0},
      {"tarv4", 5, i32(0), flags(0), parts_asked, flags(2), 2, 1},
      {"movie", 6, {}, flags(0), parts_asked, flags(2), 2, 1},
      {"ansys", 7, {}, flags(0), parts_asked, flags(2), 2, 1},
      {"abaqus", 8, {}, flags(0), parts_asked, flags(2), 2, 1},
      {"fast", 9, i32(0), flags(0), parts_asked, flags(2), 2, 1},
      {"case", 10, {}, i32(0) + i32(0) + one_part_block() + i32(0) + flags(0), {},
       i32(3) + i32(0) + flags(3), 3, 0},
      {"userdef", 11, {}, i32(0) + single, {}, i32(3) + flags(3), 3, 0},
  };
}

// The steps of one exchange up to the ignored int.
// The requests every read of the format begins with. A case or
// user-defined format then reads its time steps (from a server that has
// none) and makes the one step's time current before "read geom"; without
// with_time those two steps are left out.
std::vector<CaseStep> opening(int format, bool with_time = true) {
  std::vector<CaseStep> s;
  // A case file is read first, and its reply names the geometry file, model.vtk. That name, not
  // model.case, is then sent with "read geom".
  if (format == 10) {
    s.push_back({common_requests("./", {10}) + str("read casefile") + str("model.case"),
                 i32(0) + str("model.vtk") + str("")});
  } else if (format >= 11) {
    s.push_back({common_requests("./", {11, 0}) + str("send userd files") + i32(9) + str("model.geo") +
                     i32(0),
                 i32(0)});
  } else {
    // For the other formats everything goes out in one step ending with "read geom", so with_time
    // makes no difference to them.
    s.push_back({common_requests("./", {format}) + str("read geom") + str("model.geo") + i32(0), i32(0)});
    return s;
  }
  if (with_time) {
    s.push_back(no_time_steps());
    s.push_back(active_time_nodata(0.0f));
  }
  // "read geom" is the last step for each format, and some tests rely on this when they drop it
  // with pop_back. Its reply is the int that the client reads and ignores.
  s.push_back({str("read geom") + str(format == 10 ? "model.vtk" : "model.geo") + i32(0), i32(0)});
  return s;
}

}  // namespace

class GeometryExchange : public ReadingTest {
 protected:
  void TearDown() override {
    frames_table_reset();  // the frame 0 a test made, as the graphics initialisation would
    ReadingTest::TearDown();
  }
};

TEST_F(GeometryExchange, EveryFormatSendsItsRequestsAndStaysInStepAfterAFailure) {
  CaseLink &s = connect_case(0);
  // These are the four ints that the PLOT3D row expects in its request.
  Plot3d_read_settings_rec p3d = {0, 0, 1, 2};
  for (const Format_row &row : rows()) {
    SCOPED_TRACE(row.title);
    // Both runs use the same connection, success first and failure second, so bytes left over from
    // one run would disturb the next.
    for (int failing = 0; failing < 2; failing++) {
      std::vector<CaseStep> steps = opening(row.format);
      steps.push_back({row.to_server, failing ? row.fail_reply : row.ok_reply});
      if (!failing)
        steps.insert(steps.end(), row.after_ok.begin(), row.after_ok.end());
      else
        steps.push_back(userd_reader_step());
      ScriptedCase server(&s.peer, steps);
      char geometry[DATA_NAME_LEN];
      snprintf(geometry, sizeof geometry, "%s", row.format == 10 ? "model.case" : "model.geo");
      // Neither outcome gives -5, so the checks below show that the status was really written.
      int gstatus = -5;
      int r = read_geometry(row.format, geometry, "", &gstatus, &p3d, -1);
      char name[USERD_NAME_LEN] = "";
      int two = -1;
      if (failing) {
        EXPECT_EQ(get_userd_reader_name(name, &two), 0);
      }
      // This one is an assertion because, once client and script have parted, the channel is out
      // of step and the remaining rows would only report false failures.
      ASSERT_EQ(server.finish(), "") << (failing ? "failing" : "succeeding");
      EXPECT_EQ(r, failing ? row.fail_result : 0) << failing;
      EXPECT_EQ(gstatus, failing ? row.fail_gstatus : 1) << failing;
      if (failing) {
        EXPECT_STREQ(name, "Custom VTK");
      }
    }
  }
  // Once all the rows are done, the client must not have sent anything beyond what the scripts
  // consumed.
  EXPECT_TRUE(s.peer.quiet(50));
}

TEST_F(GeometryExchange, SuccessfulRepliesFillTheCaseTables) {
  CaseLink &s = connect_case(0);
  Plot3d_read_settings_rec p3d = {0, 0, 1, 2};
  // Each check looks at values taken from the success reply of its format. For PLOT3D, the 5, 6
  // and 7 of the one zone must end up in the x, j and z limits.
  struct Check {
    int format;
    std::function<void()> check;
  } checks[] = {
      {1,
       [] {
         ASSERT_EQ(Plot3d_max_zones[0], 1);
         EXPECT_EQ(Plot3d_max_x[0][0], 5);
         EXPECT_EQ(Plot3d_max_z[0][0], 7);
         EXPECT_EQ(Plot3d_d_flag[0][0], 1);
         EXPECT_EQ(Struct_max_j[0], 6);
       }},
      {3,
       [] {
         ASSERT_EQ(N3snumbound[0], 1);
         EXPECT_EQ(N3sboundcon[0][0], 7);
         EXPECT_EQ(N3sbccodes[0][0][1], 12);
         EXPECT_STREQ(N3svarname[0][19], "v19");
       }},
      {4, [] { EXPECT_EQ(Struct_max_k[0], 12); }},
      {10,
       [] {
         EXPECT_EQ(Tot_num_quivane_parts[0], 1);
         ASSERT_NE(Pbuild[0], nullptr);
         EXPECT_STREQ(Pbuild[0][0].description, "wing");
         EXPECT_EQ(Node_labels[0], 1);
       }},
  };
  for (const Check &c : checks) {
    SCOPED_TRACE(c.format);
    // The rows are searched by format number, not by position, so the two tables may be ordered
    // independently.
    for (const Format_row &row : rows()) {
      if (row.format != c.format) continue;
      std::vector<CaseStep> steps = opening(row.format);
      steps.push_back({row.to_server, row.ok_reply});
      steps.insert(steps.end(), row.after_ok.begin(), row.after_ok.end());
      ScriptedCase server(&s.peer, steps);
      char geometry[DATA_NAME_LEN];
      snprintf(geometry, sizeof geometry, "%s", row.format == 10 ? "model.case" : "model.geo");
      int gstatus = 0;
      EXPECT_EQ(read_geometry(row.format, geometry, "", &gstatus, &p3d, -1), 0);
      ASSERT_EQ(server.finish(), "");
      // An assertion that fails inside the check leaves only that function, so the loop still goes
      // on with the next format.
      c.check();
      if (row.format == 10) {
        // The caller's buffer is overwritten: it went in as model.case and comes back holding the
        // geometry name from the case file reply.
        EXPECT_STREQ(geometry, "model.vtk");
      }
    }
  }
}

TEST_F(GeometryExchange, AnInvalidFormatReadsOnlyTheIgnoredInt) {
  CaseLink &s = connect_case(0);
  Plot3d_read_settings_rec p3d = {0, 0, 1, 2};
  // The opening requests are still sent for format 31 and the ignored int is still read. The
  // reader request after them shows that the channel stays usable, because the client waits for
  // nothing else.
  ScriptedCase server(&s.peer, {{common_requests("./", {31}) + str("read geom") + str("g") + i32(0),
                                 i32(0)},
                                userd_reader_step()});
  char geometry[DATA_NAME_LEN] = "g";
  // Starting from 1 makes it visible that the failed read sets the status to 0.
  int gstatus = 1;
  // This message goes to stdout, unlike the link error of a failed time step read, which goes to
  // stderr.
  testing::internal::CaptureStdout();
  EXPECT_EQ(read_geometry(31, geometry, "", &gstatus, &p3d, -1), -1);
  std::string out = testing::internal::GetCapturedStdout();
  char name[USERD_NAME_LEN];
  int two = 0;
  get_userd_reader_name(name, &two);
  EXPECT_EQ(server.finish(), "");
  EXPECT_EQ(gstatus, 0);
  EXPECT_EQ(out, "\n--------------------\nINVALID DATA FORMAT!\n--------------------\n\n");
}

TEST_F(GeometryExchange, CaseMapIsStoredZeroBasedAfterItsFirstEntry) {
  CaseLink &s = connect_case(0);
  // Three parts with a map of 4 entries, 0 1 2 3, indexed by the part number from 1 to 3.
  Bytes block = i32(0) + i32(3) + i32(4) + ints({0, 1, 2, 3});
  for (int id = 1; id <= 3; id++)
    block = block + i32(id) + str("p" + std::to_string(id)) + i32(1) + ints({2, 3, 4}) + i32(2);
  std::vector<CaseStep> steps = opening(10);
  steps.push_back({Bytes(), i32(0) + i32(0) + block + i32(0) + flags(0)});
  ScriptedCase server(&s.peer, steps);
  char geometry[DATA_NAME_LEN] = "model.case";
  int gstatus = 0;
  EXPECT_EQ(read_geometry(10, geometry, "", &gstatus, nullptr, -1), 0);
  ASSERT_EQ(server.finish(), "");
  ASSERT_EQ(Num_extpn_to_filepn[0], 4);
  // The first entry is kept and each later one is lowered by one, so 0 1 2 3 is stored as 0 0 1 2.
  EXPECT_EQ(std::vector<int>(Extpn_to_filepn[0], Extpn_to_filepn[0] + 4), (std::vector<int>{0, 0, 1, 2}));
  EXPECT_EQ(Num_struct[0], 3);
  EXPECT_EQ(Pbuild[0][2].dims[2], 4);
  // Part number 3 leads through the map to record 2, the last of the three records counted from
  // zero.
  EXPECT_EQ(pbuild_record_of(0, 3), 2);
}

// Rotational periodicity of pi: 180 degrees, and frame 0 follows case slot 0 only.
TEST_F(GeometryExchange, RotationalPeriodicityIsStoredInDegreesAndSetsFrameZeroForSlotZero) {
  // Frame 0 is made by the first graphics initialisation, which these
  // tests do not run.
  if (!does_frame_exist(0)) {
    // The default attributes are fetched with the frame number -1 and handed to new_frame. The
    // result must be 0, since the test is about that frame.
    float defaults[FRAME_ATTR_WORDS];
    frame_attributes(-1, defaults, nullptr, 0);
    ASSERT_EQ(new_frame(defaults, ""), 0);
  }
  // A copy of the frame's attributes, written back at the end so that both rounds start from the
  // same values.
  float before[FRAME_ATTR_WORDS];
  char fname[FRAME_NAME_LEN];
  ASSERT_EQ(frame_attributes(0, before, fname, 0), 1);
  // Case slot 1 goes first, while slot 0 has nothing read yet. It then stays connected during the
  // second round.
  for (int c : {1, 0}) {
    SCOPED_TRACE(c);
    CaseLink &s = connect_case(c);
    Case_num = c;
    float words[FRAME_ATTR_WORDS];
    memcpy(words, before, sizeof words);
    // The marker -1 is no angle this test sends, so a frame that was left alone can be told from
    // one that was updated.
    words[28] = -1;
    frame_attributes(0, words, fname, 1);
    std::vector<CaseStep> steps = opening(10);
    // The 2 and the angle pi at the end of the reply are the periodicity. They are stored as kind
    // 2 and 180 degrees.
    steps.push_back({Bytes(), i32(0) + i32(0) + i32(0) + i32(0) + i32(1) + i32(2) + f32((float)M_PI) + flags(0)});
    ScriptedCase server(&s.peer, steps);
    // Case 1, still connected, is told the time too.
    std::unique_ptr<ScriptedCase> other;
    // The first link made belongs to slot 1. Without a script for it, the time message sent to
    // that server would go unchecked.
    if (c == 0) other = std::make_unique<ScriptedCase>(&links_[0]->peer, std::vector<CaseStep>{active_time_nodata(0.0f)});
    char geometry[DATA_NAME_LEN] = "model.case";
    int gstatus = 0;
    EXPECT_EQ(read_geometry(10, geometry, "", &gstatus, nullptr, -1), 0);
    ASSERT_EQ(server.finish(), "");
    EXPECT_EQ(Kperio[c], 2);
    EXPECT_NEAR(Pasper[0][c], 180.0f, 1e-3);
    // The attributes are read again, since the array still holds the values written before the
    // exchange.
    frame_attributes(0, words, fname, 0);
    EXPECT_FLOAT_EQ(words[28], c == 0 ? Pasper[0][0] : -1.0f);
  }
  frame_attributes(0, before, fname, 1);
}

TEST_F(GeometryExchange, PathIsDotSlashOnlyForRelativeNamesWithNoPath) {
  // The prefix "./" is sent only when the path is empty and neither file name is absolute. An
  // absolute second name is enough to suppress it, as the third row shows, and a path that was
  // given is sent as it is.
  struct {
    const char *path, *geometry, *second, *sent;
  } cases[] = {
      {"", "model.geo", "", "./"},
      {"", "/abs/model.geo", "", ""},
      {"", "model.geo", "/abs/r.res", ""},
      {"/data", "model.geo", "", "/data"},
  };
  CaseLink &s = connect_case(0);
  for (auto &c : cases) {
    SCOPED_TRACE(c.geometry);
    char path[PATH_TEXT];
    snprintf(path, sizeof path, "%s", c.path);
    which_path(0, path, 1);
    // The reply reports failure 2 right after the ignored int, so each row ends there and no part
    // or time requests have to be scripted.
    ScriptedCase server(&s.peer, {{common_requests(c.sent, {7}) + str("read geom") + str(c.geometry) + i32(0),
                                   i32(0) + flags(2)}});
    char geometry[DATA_NAME_LEN];
    snprintf(geometry, sizeof geometry, "%s", c.geometry);
    int gstatus = 0;
    EXPECT_EQ(read_geometry(7, geometry, c.second, &gstatus, nullptr, -1), 2);
    EXPECT_EQ(server.finish(), "");
  }
}

TEST_F(GeometryExchange, UnwritableReadGeomGivesTwo) {
  CaseLink &s = connect_case(0);
  int ch = s.ch;
  std::vector<CaseStep> steps = opening(10);
  // With "read geom" taken off, the last scripted step is the one that makes the time current, and
  // the hook below belongs to it.
  steps.pop_back();
  // The link still delivers the last reply, but nothing more can be written.
  steps.back().on_match = [ch] { shutdown(ccpgfd(ch), SHUT_WR); };
  ScriptedCase server(&s.peer, steps);
  char geometry[DATA_NAME_LEN] = "model.case";
  int gstatus = 1;
  EXPECT_EQ(read_geometry(10, geometry, "", &gstatus, nullptr, -1), 2);
  // The failed write must also reset the status, which was set to 1 beforehand.
  EXPECT_EQ(gstatus, 0);
  EXPECT_EQ(server.finish(), "");
}

TEST_F(GeometryExchange, FailedTimeStepsEndTheReadBeforeReadGeom) {
  CaseLink &s = connect_case(0);
  std::vector<CaseStep> steps = opening(10, false);
  // Without the time steps only two requests remain. Dropping "read geom" leaves the case file
  // request, so the broken link is the next thing the client meets.
  steps.pop_back();
  // The server's link breaks as it is asked for its time steps.
  steps.push_back({str("get time steps")});
  steps.back().close_after = true;
  ScriptedCase server(&s.peer, steps);
  char geometry[DATA_NAME_LEN] = "model.case";
  int gstatus = 1;
  testing::internal::CaptureStderr();
  EXPECT_EQ(read_geometry(10, geometry, "", &gstatus, nullptr, -1), -1);
  std::string err = testing::internal::GetCapturedStderr();
  // The message counts cases from 1, so slot 0 appears as case 1.
  EXPECT_NE(err.find("get_time_steps: the link to the server of case 1 failed."), std::string::npos)
      << err;
  EXPECT_EQ(gstatus, 0);
  EXPECT_EQ(server.finish(), "");
}

// The start step picks the step of the time line the servers report whose
// time is made current; a server without time steps leaves the one step at
// time 0.
TEST_F(GeometryExchange, StartStepChoosesTheTimeMadeCurrent) {
  // The geometry has a single time, 0.5, while the other set has three. The merged time line is
  // therefore 0.5, 1.5 and 2.5.
  const Served_set geometry_set = {2, {0.5f}, {2, 2, 2}, 0.5f};
  const Served_set steps_set = {1, {0.5f, 1.5f, 2.5f}, {0, 3, 0}, 0.5f};
  // Steps count from 0, so start 1 gives 1.5. Both -1 and 7, which lies past the end, give the
  // last step, 2.5. Without served steps, start 1 still gives time 0.
  struct {
    bool served;  // the server reports the sets above
    int start;
    float current;
  } cases[] = {{true, 1, 1.5f}, {true, -1, 2.5f}, {true, 7, 2.5f}, {false, 1, 0.0f}};
  CaseLink &s = connect_case(0);
  for (auto &c : cases) {
    SCOPED_TRACE(c.start);
    clear_time_line();
    // None of the cases expects 99, so a read that leaves the current time alone is noticed.
    Current_time = 99.0f;
    // Opening without its time requests gives two steps, the file names and "read geom". The time
    // dialogue of each case is put between them.
    std::vector<CaseStep> open = opening(11, false), steps = {open[0]};
    if (c.served) {
      for (const CaseStep &t : time_steps_dialogue(geometry_set, {steps_set})) steps.push_back(t);
      steps.push_back({timespan_request({{2, 5, {2, 2, 2}}, {1, 9, {0, 3, 0}}})});
      // The geometry set stays at its only time, 0.5, while set 1 follows the chosen time.
      steps.push_back(active_time_step(c.current, 2, 0.5f, 1, c.current));
    } else {
      steps.push_back(no_time_steps());
      steps.push_back(active_time_nodata(0.0f));
    }
    steps.push_back(open[1]);
    // The geometry reply is a failure, which keeps the script short. The time has been made
    // current by then, so the result of the read is not checked.
    steps.push_back({Bytes(), i32(3) + flags(3)});
    ScriptedCase server(&s.peer, steps);
    char geometry[DATA_NAME_LEN] = "model.geo";
    int gstatus = 0;
    read_geometry(11, geometry, "", &gstatus, nullptr, c.start);
    EXPECT_EQ(server.finish(), "");
    // Exact comparison works here because 0, 1.5 and 2.5 have exact float values.
    EXPECT_EQ(Current_time, c.current);
  }
}
