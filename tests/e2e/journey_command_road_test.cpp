// A person's road through what the command lines carry, in the real main
// window on the real stand-in server, driven by the real pointer and keys:
// the moving plate's four steps read as a series; its flipbook loaded from
// the flipbook panel with a time increment typed that the usual "%f" would
// round, run there, then stepped to a page's time typed into the panel's
// Time field (the record must keep both whole, or the replay finds no page
// of that time); a command file played from File > Command...'s Play field,
// which turns the view and saves the picture as TIFF.  The session record
// then plays in a fresh client to the same picture (ImageMagick's compare)
// and the same saved file.  The road runs at 1280 x 1024 and at 1024 x 768
// with -smallscreen.  A flipbook loaded by typed lines replays the same
// pages too.
#include <gtest/gtest.h>

#include <Xm/ToggleB.h>

#include <atomic>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "anim/flipbook.h"
#include "app/ui/qedit_icons.h"
#include "anim/ui/qintr_flipbook_intf.h"
#include "app/ui/feature_icons.h"
#include "base/real_text.h"
#include "harness.h"
#include "journey.h"
#include "inproc_main_window.h"
#include "journey_session.h"
#include "loop_pointer_reads.h"
#include "model/part_table.h"
#include "model/tools.h"
#include "state/ui/backup_dialog.h"
#include "ui/command_dialog.h"
#include "ui/file_select.h"
#include "ui/interf_init.h"
#include "ui/window_codes.h"
#include "view/viewports.h"
#include "xt_shell.h"
#include "xtest_pointer.h"

namespace {

using qtest::JourneyTest;

const int Flipbook_feature = 15;

// The pixels of a and b that ImageMagick's compare counts as different
// (fuzz 6%): -1 when compare cannot read them.
long compare_counts(const std::string &a, const std::string &b) {
  const qtest::RunResult r =
      qtest::run_program({"/usr/bin/compare", "-metric", "AE", "-fuzz", "6%", a, b, "null:"});
  // (compare answers 0 for the same, 1 for different pictures, 2 when it failed)
  if (r.status != 0 && r.status != 1) return -1;
  try {
    return std::stol(r.err);
  } catch (...) {
    return -1;
  }
}

class JourneyCommandRoad : public JourneyTest {};

TEST_P(JourneyCommandRoad, TypedValuesAFlipbookAndAPlayedFileReplayToTheSamePicture) {
  if (alone()) return;
  qtest::journey_load_model(qtest::test_data() + "/vtk/moving", "moving_0000.vtk");
  ASSERT_FALSE(HasFatalFailure());
  const qtest::Pixels model = graphics("model");

  // ---- the flipbook: loaded and run from its panel ----
  feature(Flipbook_feature);
  Widget flip = Feature_tbl[Flipbook_feature].panel;
  ASSERT_TRUE(wait_for([flip] { return flip && up(flip); })) << "no flipbook panel";
  // Transient pages a step of time apart that the usual "%f" would round
  // (0.500000): the pages' times are then no step's time, and only the
  // whole value finds them again.
  choose(Featintr_fliploadtype_optmen, "Transient");
  type_into(Featintr_flipincr_text, "0.5000001");
  ASSERT_EQ(qtest::xt_take_error(), "");
  click(Featintr_flipload_but);
  ASSERT_EQ(qtest::xt_take_error(), "");
  ASSERT_GE(Flipbook_state.page_count, 3);
  // Auto: the pages follow each other on the screen.
  choose(Featintr_flipruntype_optmen, "Auto");
  const float first_shown = Flipbook_state.shown_time;
  EXPECT_TRUE(wait_for([first_shown] { return Flipbook_state.shown_time != first_shown; }))
      << "the run shows no other page";
  // Step, and a time typed into the panel's Time field: the page of that
  // time shows, and the record keeps the time as typed.
  choose(Featintr_flipruntype_optmen, "Step");
  type_into(Featintr_fliptime_text, "0.75000006");
  std::string times;
  for (int k = 0; k < Flipbook_state.page_count; k++)
    times += " " + std::string(real_text(Flipbook_state.page_values[k]).c);
  ASSERT_EQ(qtest::xt_take_error(), "") << "the pages' times:" << times;
  EXPECT_EQ(Flipbook_state.shown_time, 0.75000006f);
  EXPECT_TRUE(std::regex_search(record(), std::regex("\nanim_flipbook: [a-z_]+ 0\\.5000001\n")))
      << "the increment is not recorded whole:\n" << record();
  EXPECT_NE(record().find("\nanim_flipbook: time 0.75000006\n"), std::string::npos)
      << "the time is not recorded whole:\n" << record();
  const qtest::Pixels stepped = graphics("stepped");

  // ---- a command file played from the Command dialog's Play field ----
  const std::string shot = work("played");
  const std::string played = work("turn.cmd");
  qtest::write_file(played, "VERSION 7.6\nview_transf: rotate 20 35 0\n"
                            "file: image_format tiff\nfile: image_file " + shot + "\n"
                            "file: save_image\n");
  menu("File", {"Command..."});
  ASSERT_TRUE(wait_for([] { return up(Command_dialog); })) << "no Command dialog";
  type_into(Cmd_playfile_text, played, false);
  click(Cmd_play_tggl);
  // The File Selection dialog asks for the file, the name typed shown in it.
  ASSERT_TRUE(wait_for([] { return Fileselect_dialog && up(Fileselect_dialog); }))
      << "no File Selection for the file to play";
  type_into(Fileselect_file_text, played, false);
  click(Fileselect_okay_but);
  ASSERT_TRUE(wait_for([&shot] { return !qtest::read_file(shot + ".tif").empty(); }, 30000))
      << "the played file saved no picture\n" << record();
  EXPECT_EQ(qtest::xt_take_error(), "");
  EXPECT_TRUE(wait_for([] { return !XmToggleButtonGetState(Cmd_play_tggl); }))
      << "Play stays on after the file ended";
  // (closed before the picture: on a small screen it stands over the graphics area)
  click(showing(Command_dialog, "Close"));
  EXPECT_TRUE(wait_for([] { return !up(Command_dialog); }));
  const qtest::Pixels turned = graphics("turned");
  EXPECT_GT(pixels_off(stepped, turned, 16), 50) << "the played file did not turn the view";
  EXPECT_GT(pixels_off(model, turned, 16), 50);
  // The saved picture is the scene as the graphics area shows it.
  const long allowed = (long)turned.w * turned.h / 2000;
  const long saved_off = compare_counts(shot + ".tif", work("turned.ppm"));
  EXPECT_GE(saved_off, 0) << "compare cannot read " << shot << ".tif";
  EXPECT_LE(saved_off, allowed) << "the saved picture is not the scene shown";

  // ---- the replay: the record in a fresh client, the same picture and file ----
  keep_file(shot + ".tif");
  expect_replay(turned, {shot + ".tif"});
  // The picture the replay saved is the road's scene, by ImageMagick too.
  const long replayed_off = compare_counts(work("turned.ppm"), shot + ".tif");
  EXPECT_GE(replayed_off, 0);
  EXPECT_LE(replayed_off, allowed) << "the replay saved another picture";
}

// A flipbook loaded by lines typed into File > Command...'s entry takes the
// solution time's range (all four steps of the moving plate), whatever
// range the lines gave before (from step 2).  The record must hold the
// range taken: a replay (a file of this version) loads the range its lines
// give, and with only the typed lines it made two pages, its first one the
// plate at step 2.
TEST_P(JourneyCommandRoad, AFlipbookLoadTypedOverAnotherRangeReplaysTheSamePages) {
  if (alone()) return;
  qtest::journey_load_model(qtest::test_data() + "/vtk/moving", "moving_0000.vtk");
  ASSERT_FALSE(HasFatalFailure());
  const qtest::Pixels model = graphics("model");
  menu("File", {"Command..."});
  ASSERT_TRUE(wait_for([] { return up(Command_dialog); })) << "no Command dialog";
  for (const char *line : {"anim_flipbook: load_type transient_data",
                           "anim_flipbook: specify_time_as step",
                           "anim_flipbook: begin_time_step 2", "anim_flipbook: load",
                           "anim_flipbook: run_type step", "anim_flipbook: page 3",
                           "anim_flipbook: page 0"}) {
    type_into(Cmd_entry_text, line);
    ASSERT_EQ(qtest::xt_take_error(), "") << line;
  }
  click(showing(Command_dialog, "Close"));
  EXPECT_TRUE(wait_for([] { return !up(Command_dialog); }));
  // The first page: the plate flat, as at step 0 (the model as read shows
  // it tilted, at a later step).
  const qtest::Pixels first = graphics("first page");
  EXPECT_GT(pixels_off(model, first, 16), (long)model.w * model.h / 2000)
      << "the first page is not the first step";
  expect_replay(first);
}

INSTANTIATE_TEST_SUITE_P(Screens, JourneyCommandRoad,
                         testing::Values(qtest::Journey_large, qtest::Journey_small),
                         qtest::journey_screen_name);

// Control+A typed with the real keys into a dialog's text field, the
// dialog then closed: the graphics area afterwards takes Control as not
// held.  F5 there recalls the view kept under F5 (and does not store over
// it), and a click in viewport-editing mode selects the viewport clicked
// alone (a Control-click would take it out of the selection).  Each field
// a dialog offers for typing is walked: File > Command...'s entry and the
// full backup dialog's three.
class JourneyControlKey : public JourneyTest {
 protected:
  struct Field {
    const char *name;
    std::function<Widget()> open;  // opens its dialog, gives the field
    std::function<void()> close;
  };
  static std::vector<Field> fields() {
    const auto command = [] {
      menu("File", {"Command..."});
      EXPECT_TRUE(wait_for([] { return up(Command_dialog); })) << "no Command dialog";
      return Cmd_entry_text;
    };
    const auto close_command = [] {
      click(showing(Command_dialog, "Close"));
      EXPECT_TRUE(wait_for([] { return !up(Command_dialog); }));
    };
    const auto backup = [](Widget *field) {
      return [field] {
        menu("File", {"Save", "Full Backup..."});
        EXPECT_TRUE(wait_for([] { return up(Bkup_save_dialog); })) << "no Full Backup dialog";
        return *field;
      };
    };
    const auto close_backup = [] {
      click(showing(Bkup_save_dialog, "BkupSaveCancel"));
      EXPECT_TRUE(wait_for([] { return !up(Bkup_save_dialog); }));
    };
    return {{"the Command entry", command, close_command},
            {"the backup's information file", backup(&Bkup_saveinfofile_text), close_backup},
            {"the backup's client directory", backup(&Bkup_savefendfile_text), close_backup},
            {"the backup's server directory", backup(&Bkup_savebendfile_text), close_backup}};
  }
  // Control+A typed into the field of f, and its dialog closed.
  static void control_a_in(const Field &f) {
    Widget w = f.open();
    ASSERT_NE(w, nullptr);
    click(w);
    keys({"ctrl+a"}, w);
    f.close();
  }
  // The pointer on the graphics area, the real key typed there; the record
  // of what the interaction loop did with it.
  static std::string key_in_graphics(const std::string &key) {
    const size_t had = record().size();
    bool typed = false;
    EXPECT_TRUE(in_graphics_loop(120, 120, [&](int, int, int) {
      if (!typed) typed = qtest::xdotool({"key", key});
      return record().find("view_transf: view_", had) != std::string::npos;
    })) << "the key did not reach the graphics area";
    return record().substr(had);
  }
  // A click of the real pointer on pixel (column, row up) of the graphics
  // area in viewport-editing mode, each step taken once the mode's loop has
  // read the pointer where the step before left it; then the pointer leaves.
  static void click_in_viewport_editing(int column, int row_up) {
    ASSERT_TRUE(qtest::xdotool({"mousemove", "0", "0"}));
    settle();
    qtest::loop_pointer_reads_install();
    qtest::loop_pointer_reads_reset();
    std::atomic<bool> done{false};
    std::thread driver([&done, column, row_up] {
      qtest::xdotool(qtest::pointer_to(Dpys[0], Gwxmain[0], column, row_up));
      qtest::let_loop_read(4);
      qtest::xdotool({"click", "1"});
      qtest::let_loop_read(6);
      qtest::xdotool({"mousemove", "0", "0"});
      done = true;
    });
    EXPECT_TRUE(qtest::inproc_main_loop_for([&done] { return done.load(); }, 60000));
    driver.join();
    EXPECT_GT(qtest::loop_pointer_reads(), 0) << "the viewport-editing loop never ran";
    qtest::loop_pointer_reads_remove();
    settle();
  }
  static std::vector<int> selected_viewports() {
    int n = 0, list[MAX_VIEWPORTS];
    current_selected_viewports(&n, list, 0);
    return std::vector<int>(list, list + n);
  }
};

TEST_P(JourneyControlKey, IsNotHeldAfterControlATypedInADialogField) {
  if (alone()) return;
  qtest::journey_load_model(qtest::test_data() + "/vtk", "two_blocks.vtk");
  ASSERT_FALSE(HasFatalFailure());
  for (const Field &f : fields()) {
    SCOPED_TRACE(f.name);
    control_a_in(f);
    ASSERT_FALSE(HasFatalFailure());
    const std::string lines = key_in_graphics("F5");
    EXPECT_NE(lines.find("view_transf: view_recall F5\n"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("view_store"), std::string::npos) << lines;
  }

  // In viewport-editing mode: the one viewport, selected, stays selected
  // when clicked.
  ASSERT_EQ(selected_viewports(), std::vector<int>{0});
  click(Qedit_selectbut_tbl[3].button);
  ASSERT_EQ(Current_mode, 5);
  for (const Field &f : fields()) {
    SCOPED_TRACE(f.name);
    control_a_in(f);
    ASSERT_FALSE(HasFatalFailure());
    click_in_viewport_editing(120, 120);
    EXPECT_EQ(selected_viewports(), std::vector<int>{0}) << "the click acted as a Control-click";
  }
  click(Qedit_selectbut_tbl[0].button);
}

INSTANTIATE_TEST_SUITE_P(Screens, JourneyControlKey, testing::Values(qtest::Journey_large),
                         qtest::journey_screen_name);

}  // namespace
