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
// with -smallscreen.
#include <gtest/gtest.h>

#include <Xm/ToggleB.h>

#include <regex>
#include <string>
#include <vector>

#include "anim/flipbook.h"
#include "anim/ui/qintr_flipbook_intf.h"
#include "app/ui/feature_icons.h"
#include "base/real_text.h"
#include "harness.h"
#include "journey.h"
#include "journey_session.h"
#include "model/part_table.h"
#include "ui/command_dialog.h"
#include "ui/file_select.h"
#include "xt_shell.h"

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

INSTANTIATE_TEST_SUITE_P(Screens, JourneyCommandRoad,
                         testing::Values(qtest::Journey_large, qtest::Journey_small),
                         qtest::journey_screen_name);

}  // namespace
