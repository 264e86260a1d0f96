// A person's roads through the session's files, each in the real main
// window on the real stand-in server, driven by the real pointer and keys:
// a full backup saved from its dialog in plotter mode with a curve shown
// (the client stays in plotter mode) and restored by a fresh client started
// in another working directory, which shows the same picture; a scenario
// saved from its dialog, a view and a note added, each of its files read
// back; the window positions saved at 1280 x 1024, then a start at
// 1024 x 768 with -smallscreen and a detached display placed by -mgdpos,
// which must win over the saved file.  After each step the screen and the
// widgets are looked at; at the end the session record is played in a fresh
// client, which must answer every line and show the same picture and write
// the same files.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/ui/qedit_icons.h"
#include "client/startup.h"
#include "client_proc.h"
#include "harness.h"
#include "journey.h"
#include "journey_session.h"
#include "model/tools.h"
#include "model_client.h"
#include "query/plotter.h"
#include "state/ui/backup_dialog.h"
#include "state/ui/scenario_dialog.h"
#include "toplevel_windows.h"
#include "ui/interf_init.h"
#include "xt_shell.h"

namespace {

using qtest::JourneyTest;

// The big-endian 32-bit word at byte at of bytes.
int32_t session_be_word(const std::string &bytes, size_t at) {
  if (at + 4 > bytes.size()) return INT32_MIN;
  const auto b = [&](size_t k) { return (uint32_t)(unsigned char)bytes[at + k]; };
  return (int32_t)(b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3));
}

// Whether plotter mode's icons show: its "Plot Attrs..." icon is up.
bool session_plotter_icons_show() {
  for (const Qedit_icon_rec &r : Qedit_graph_tbl)
    if (std::string(r.tag) == "PLOT_PLATTR") return JourneyTest::up(r.button);
  return false;
}

// ---- the full backup ------------------------------------------------------------------

class JourneyFullBackup : public JourneyTest {};

TEST_P(JourneyFullBackup, SavedInPlotterModeRestoredInAnotherDirectory) {
  if (alone()) return;
  qtest::journey_load_model(qtest::test_data() + "/vtk", "two_blocks.vtk");
  ASSERT_FALSE(HasFatalFailure());
  qtest::journey_line_query_plotted();
  ASSERT_FALSE(HasFatalFailure());

  // Plotter mode, by its selector: the plotter's icons show, the curve
  // shows inside the plot area.
  click(Qedit_selectbut_tbl[2].button);
  ASSERT_EQ(Current_mode, 4) << "not in plotter mode";
  EXPECT_TRUE(session_plotter_icons_show()) << "the plotter's icons do not show";
  const qtest::Pixels plotted = graphics("plotter_mode");
  const qtest::Plot_box box = qtest::journey_plot_area();
  EXPECT_GT(qtest::journey_curve_pixels(plotted, box), 40) << "no curve in the plot area";

  // File > Save > Full Backup...: the information file typed, the client
  // directory left at its "." (beside the information file), the server's
  // archive put in the same folder (the stand-in runs on this machine),
  // Okay.
  menu("File", {"Save", "Full Backup..."});
  ASSERT_TRUE(wait_for([] { return up(Bkup_save_dialog); })) << "the backup dialog is not up";
  EXPECT_EQ(text_of(Bkup_savefendfile_text), ".");
  const std::string info = work("road.archive");
  type_into(Bkup_saveinfofile_text, info, false);
  type_into(Bkup_savebendfile_text, work(""), false);
  click(showing(Bkup_save_dialog, "BkupSaveOk"));
  ASSERT_EQ(qtest::xt_take_error(), "");
  EXPECT_TRUE(wait_for([] { return !up(Bkup_save_dialog); })) << "the dialog stays up";
  // Still in plotter mode, its icons showing, the same picture.
  EXPECT_EQ(Current_mode, 4) << "the save left plotter mode";
  EXPECT_TRUE(session_plotter_icons_show()) << "the plotter's icons went";
  const qtest::Pixels saved = graphics("saved");
  EXPECT_LE(pixels_off(plotted, saved, 16), (long)plotted.w * plotted.h / 2000)
      << "the save changed the picture";

  // Back to part mode (the edit mode is the quick-edit column's alone: no
  // line records it and no archive keeps it, so a restore or a replay shows
  // the scene as part mode does): the curve still shows.
  click(Qedit_selectbut_tbl[0].button);
  ASSERT_EQ(Current_mode, 1) << "not in part mode";
  const qtest::Pixels scene = graphics("part_mode");
  EXPECT_GT(qtest::journey_curve_pixels(scene, box), 40) << "no curve in the plot area";

  // The information file names the client archive relative to its own
  // folder, where the archive is; and the server's archive.
  const std::string text = qtest::read_file(info);
  ASSERT_FALSE(text.empty()) << info << " was not written";
  const std::string client = qtest::journey_line_value(text, "client");
  ASSERT_FALSE(client.empty()) << text;
  EXPECT_NE(client[0], '/') << text;
  EXPECT_FALSE(qtest::read_file(work(client)).empty()) << client << " not beside " << info;
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  EXPECT_NE(std::string(here) + "/", work("")) << "the client's directory is the archive's";
  const size_t server_end = text.find(".serverbkup");
  ASSERT_NE(server_end, std::string::npos) << text;
  const size_t server_from = text.find_last_of(" \n/", server_end) + 1;
  const std::string server = text.substr(server_from, server_end + 11 - server_from);
  EXPECT_EQ(qtest::read_file(work(server)).rfind("QUIVANE7 SERVER ARCHIVE 2\n", 0), 0u)
      << server << " is not the server's archive in " << work("") << "\n" << text;

  // A fresh client at the same screen, started in its own directory (its
  // home), nothing read: the restore brings back the same picture.
  const std::unique_ptr<qtest::DrivenClient> started = fresh_driven_client();
  ASSERT_TRUE(started);
  qtest::DrivenClient &fresh = *started;
  EXPECT_EQ(fresh.driver.send("file: restore_full_backup " + info, 60000), "ok")
      << fresh.client->err();
  {
    const qtest::Pixels restored = qtest::settled_graphics(fresh, work("restored.ppm"));
    // With the detached display both pictures are of its graphics window,
    // the largest on the screen: the whole of it, where -mgdpos put it.
    if (Dpy_cnt == 2) {
      EXPECT_EQ(std::to_string(scene.w) + "x" + std::to_string(scene.h), "500x768");
      EXPECT_EQ(std::to_string(restored.w) + "x" + std::to_string(restored.h), "500x768");
    }
    const long off = pixels_off(scene, restored, 16);
    EXPECT_GE(off, 0) << "the pictures cannot be compared";
    EXPECT_LE(off, (long)scene.w * scene.h / 2000)
        << off << " pixels of the restored picture differ (" << work("") << ")\n"
        << fresh.client->err();
  }
  EXPECT_TRUE(fresh.driver.send_only("quit"));
  fresh.client->wait_exit(std::chrono::seconds(30));

  expect_replay(scene);
}

// ---- the scenario ---------------------------------------------------------------------

class JourneyScenario : public JourneyTest {};

TEST_P(JourneyScenario, SavedWithAViewAndANoteAndReadBack) {
  if (alone()) return;
  qtest::journey_load_model(qtest::test_data() + "/vtk", "mixed.vtk");
  ASSERT_FALSE(HasFatalFailure());
  qtest::journey_colour_all_by("temperature");
  ASSERT_FALSE(HasFatalFailure());
  const qtest::Pixels coloured = graphics("coloured");

  // File > Save > Scenario...: the folder and a description typed, Save
  // Scenario.
  menu("File", {"Save", "Scenario..."});
  ASSERT_TRUE(wait_for([] { return up(File_savescenario_dialog); })) << "no Save Scenario";
  const std::string dir = work("run1");
  type_into(File_savescenariodir_text, dir, false);
  const std::string desc = "Mixed model coloured by temperature";
  type_into(File_savescenariodesc_text, desc, false);
  click(showing(File_savescenario_dialog, "Save Scenario"));
  ASSERT_EQ(qtest::xt_take_error(), "");
  const std::string base = dir + "/run1";
  // The scenario file: its header (1, then the keyframe, flipbook and
  // trace flags, none offered here, and the flipbook's run state), then
  // the sections.
  const std::string gls = qtest::read_file(base + ".gls");
  ASSERT_GT(gls.size(), 20u) << base << ".gls";
  EXPECT_EQ(session_be_word(gls, 0), 1);
  for (int k = 1; k < 5; k++) EXPECT_EQ(session_be_word(gls, 4 * k), 0) << "header word " << k;
  EXPECT_EQ(qtest::read_file(base + ".dsc"), desc + "\n");
  const std::string ctx = qtest::read_file(base + ".ctx");
  EXPECT_EQ(ctx.rfind("VERSION ", 0), 0u) << ctx;
  EXPECT_NE(ctx.find("colorby_palette temperature"), std::string::npos) << ctx;
  // The thumbnail: 160 x 120, the model coloured in it.
  const qtest::Pixels thumb = qtest::read_pixels(base + ".jpg");
  ASSERT_TRUE(thumb.ok()) << base << ".jpg cannot be read";
  EXPECT_EQ(thumb.w, 160);
  EXPECT_EQ(thumb.h, 120);
  EXPECT_GT(count_pixels(thumb, 0, 0, 1, 1,
                         [](const unsigned char *c) { return c[0] > 150 && c[2] < 100; }),
            20)
      << "no red of the model in the thumbnail";

  // Add Current View...: its prompt answered; the view file written.
  qtest::journey_answer_prompt("Top View");
  click(showing(File_savescenario_dialog, "ScenarioAddViewButton"));
  ASSERT_EQ(qtest::xt_take_error(), "");
  const std::string view = qtest::read_file(base + "__Top_View.glv");
  ASSERT_GT(view.size(), 8u) << base << "__Top_View.glv";
  EXPECT_EQ(session_be_word(view, 0), 65) << "the view file's version";

  // A note: subject and text typed, Save Note; the note file holds it.
  type_into(File_savescenarionotesubj_text, "Hot spot", false);
  type_into(File_savescenarionote_text, "The block is hottest at its top.", false);
  click(showing(File_savescenario_dialog, " Save Note "));
  ASSERT_EQ(qtest::xt_take_error(), "");
  const std::string note = qtest::read_file(base + ".gln");
  EXPECT_TRUE(std::regex_search(
      note, std::regex("^Scenario Note Date: [A-Z][a-z]{2} [0-9]{2}/[0-9]{2}/[0-9]{4} "
                       "[0-9]{2}:[0-9]{2}:[0-9]{2} [-+][0-9]{4}\nScenario Note Author: [^@\n]+@"
                       "[^\n]+\nScenario Note Subject: Hot spot\nThe block is hottest at its "
                       "top.\n$")))
      << note;
  click(showing(File_savescenario_dialog, " Close "));
  EXPECT_TRUE(wait_for([] { return !up(File_savescenario_dialog); }));
  const qtest::Pixels last = graphics("last");
  EXPECT_LE(pixels_off(coloured, last, 16), (long)last.w * last.h / 2000)
      << "the scenario's save changed the picture";

  // The replay writes the scenario's files again: the same bytes, and a
  // thumbnail of the same picture.
  const std::string thumb_kept = work("thumb.jpg");
  qtest::write_file(thumb_kept, qtest::read_file(base + ".jpg"));
  unlink((base + ".jpg").c_str());
  // (the view's writer records its own line, so the replay writes it too)
  const std::vector<std::string> files = {base + ".gls", base + ".dsc", base + ".ctx",
                                          base + ".ctx_view", base + "__Top_View.glv"};
  for (const std::string &f : files) keep_file(f);
  // The context's "File Information" lines (comments) come in the order the
  // read wrote them: the path before the file names from the Data Reader,
  // after them from a played "data:" read; the replay reads by command.
  const auto information = [](const std::string &line) { return line.rfind("# data: ", 0) == 0; };
  expect_replay(last, files, information);
  const auto information_lines = [&information](const std::string &text) {
    std::multiset<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
      if (information(line)) lines.insert(line);
    return lines;
  };
  EXPECT_EQ(information_lines(qtest::read_file(base + ".ctx")),
            information_lines(kept_[base + ".ctx"]));
  const qtest::Pixels again = qtest::read_pixels(base + ".jpg");
  EXPECT_LE(pixels_off(thumb, again, 16), 10) << "the replayed thumbnail differs";
}

// ---- the window positions -------------------------------------------------------------

class JourneyWindowPositions : public JourneyTest {};

TEST_P(JourneyWindowPositions, SavedLargeThenASmallStartWithTheDetachedDisplayAtMgdpos) {
  if (alone()) return;
  qtest::journey_load_model(qtest::test_data() + "/vtk", "mixed.vtk");
  ASSERT_FALSE(HasFatalFailure());
  const qtest::Pixels model = graphics("model");

  // Prefs > General User Interface > Save Window Positions, in a home of
  // the road's own with no copy in the working directory.
  const std::string home = work("home");
  ASSERT_EQ(mkdir(home.c_str(), 0700), 0);
  ASSERT_EQ(mkdir((home + "/.quivane7").c_str(), 0700), 0);
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  ASSERT_EQ(chdir(home.c_str()), 0);
  char saved_home[HOME_DIR_TEXT];
  memcpy(saved_home, User_home_directory, sizeof saved_home);
  snprintf(User_home_directory, HOME_DIR_TEXT, "%s", home.c_str());
  menu("Prefs", {"General User Interface", "Save Window Positions"});
  const std::string error = qtest::xt_take_error();
  memcpy(User_home_directory, saved_home, sizeof saved_home);
  ASSERT_EQ(chdir(here), 0);
  ASSERT_EQ(error, "");
  const std::string text = qtest::read_file(home + "/.quivane7/quivane7.winpos.default");
  ASSERT_TRUE(std::regex_search(text, std::regex("\nQuivane: [0-9]+x[0-9]+\\+[0-9]+\\+[0-9]+\n")))
      << "the main window as it is: " << text;
  // The detached display's line, which the start below must not follow.
  EXPECT_NE(text.find("\nQuivane Display: "), std::string::npos) << text;
  // A dialog built but never shown (the Command dialog, which the record
  // builds) keeps its own place, not the toolkit's sliver of a shell.
  EXPECT_TRUE(std::regex_search(text, std::regex("\nCommand: [0-9]+\\+[0-9]+\n"))) << text;

  // A start at 1024 x 768 on that home: -smallscreen, a detached display
  // on the same screen placed by -mgdpos, which wins over the saved file.
  qtest::Xvfb small(1024, 768);
  ASSERT_TRUE(small.ok());
  std::unique_ptr<qtest::RunningProgram> client(qtest::start_client(
      {"-smallscreen", "-mgd", small.display(), "-mgdpos", "500x768+524+0"}, small.display(),
      home));
  ASSERT_TRUE(client->wait_for_err("\n<Ready>\n", std::chrono::seconds(60))) << client->err();
  qtest::Toplevel_rect detached, main_window;
  ASSERT_TRUE(qtest::journey_window_rect(small.display(), "Quivane Detached Display", &detached))
      << client->err();
  EXPECT_EQ(std::to_string(detached.width) + "x" + std::to_string(detached.height) + "+" +
                std::to_string(detached.x) + "+" + std::to_string(detached.y),
            "500x768+524+0")
      << text;
  // The main window comes up on the small screen, clear of the detached
  // display: the saved place gives way.
  ASSERT_TRUE(qtest::journey_window_rect(small.display(), "Quivane", &main_window))
      << client->err();
  const std::string placed = std::to_string(main_window.width) + "x" +
                             std::to_string(main_window.height) + "+" +
                             std::to_string(main_window.x) + "+" + std::to_string(main_window.y);
  EXPECT_TRUE(main_window.x >= 0 && main_window.y >= 0 && main_window.x + main_window.width <= 1024 &&
              main_window.y + main_window.height <= 768)
      << "the main window at " << placed << " leaves the screen\n" << text;
  EXPECT_TRUE(main_window.x + main_window.width <= detached.x ||
              main_window.x >= detached.x + detached.width ||
              main_window.y + main_window.height <= detached.y ||
              main_window.y >= detached.y + detached.height)
      << "the main window at " << placed << " lies under the detached display\n" << text;
  EXPECT_TRUE(client->running()) << client->err();
  client->stop(SIGTERM);

  expect_replay(model);
}

// Saved where it stands, the main window comes back there in a new client
// at the same screen: at the small screen too, whose start shifts the main
// window's saved place left.
class JourneyWindowPlaces : public JourneyTest {};

TEST_P(JourneyWindowPlaces, TheMainWindowComesBackWhereItWasSaved) {
  if (alone()) return;
  const std::string home = work("home");
  ASSERT_EQ(mkdir(home.c_str(), 0700), 0);
  ASSERT_EQ(mkdir((home + "/.quivane7").c_str(), 0700), 0);
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  ASSERT_EQ(chdir(home.c_str()), 0);
  char saved_home[HOME_DIR_TEXT];
  memcpy(saved_home, User_home_directory, sizeof saved_home);
  snprintf(User_home_directory, HOME_DIR_TEXT, "%s", home.c_str());
  menu("Prefs", {"General User Interface", "Save Window Positions"});
  const std::string error = qtest::xt_take_error();
  memcpy(User_home_directory, saved_home, sizeof saved_home);
  ASSERT_EQ(chdir(here), 0);
  ASSERT_EQ(error, "");
  const std::string text = qtest::read_file(home + "/.quivane7/quivane7.winpos.default");

  const std::string display = DisplayString(XtDisplay(Main_win[0]));
  qtest::Toplevel_rect saved, again;
  ASSERT_TRUE(qtest::journey_window_rect(display, "Quivane", &saved));
  qtest::Xvfb screen(GetParam().width, GetParam().height);
  ASSERT_TRUE(screen.ok());
  std::unique_ptr<qtest::RunningProgram> client(
      qtest::start_client(GetParam().args, screen.display(), home));
  ASSERT_TRUE(client->wait_for_err("\n<Ready>\n", std::chrono::seconds(60))) << client->err();
  ASSERT_TRUE(qtest::journey_window_rect(screen.display(), "Quivane", &again)) << client->err();
  EXPECT_EQ(std::to_string(again.x) + "+" + std::to_string(again.y),
            std::to_string(saved.x) + "+" + std::to_string(saved.y))
      << "saved as:\n" << text;
  client->stop(SIGTERM);
}

INSTANTIATE_TEST_SUITE_P(Screens, JourneyWindowPlaces,
                         testing::Values(qtest::Journey_large, qtest::Journey_small),
                         qtest::journey_screen_name);

// The README's set-up too: its detached display, which is no dialog and
// cannot be closed, stops neither the save nor the restore.
INSTANTIATE_TEST_SUITE_P(Screens, JourneyFullBackup,
                         testing::Values(qtest::Journey_large, qtest::Journey_small,
                                         qtest::Journey_detached),
                         qtest::journey_screen_name);
INSTANTIATE_TEST_SUITE_P(Screens, JourneyScenario,
                         testing::Values(qtest::Journey_large, qtest::Journey_small),
                         qtest::journey_screen_name);
// Saved at the large screen; the small start is part of the road.
INSTANTIATE_TEST_SUITE_P(Screens, JourneyWindowPositions, testing::Values(qtest::Journey_large),
                         qtest::journey_screen_name);

}  // namespace
