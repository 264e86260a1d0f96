// The keyframe and flipbook panels as real widgets in the real main
// window, over the numbered legacy-VTK series vtk/moving (four steps) read
// by the real stand-in server.  What the panels are driven to do is
// recorded; the recorded lines, played by a fresh client reading the same
// series, must give the same keyframes, pages and files.
#include <gtest/gtest.h>

#include <Xm/RowColumn.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <dirent.h>
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "anim/flipbook.h"
#include "anim/flipbook_cmds.h"
#include "anim/flipbook_files.h"
#include "anim/soltime.h"
#include "anim/timeset.h"
#include "anim/ui/qintr_flipbook_intf.h"
#include "anim/ui/qintr_keyframe_intf.h"
#include "anim/ui/qintr_soltime_intf.h"
#include "app/ui/feature_icons.h"
#include "client/command_dlog.h"
#include "cmd_lines.h"
#include "editor_marks.h"
#include "harness.h"
#include "model/anim_state.h"
#include "model/case_files.h"
#include "model/keyframes.h"
#include "model/solution_time.h"
#include "model/time_steps.h"
#include "model_window_test.h"
#include "number_sweep.h"
#include "output/image_settings.h"
#include "record_capture.h"
#include "xt_shell.h"
#include "ui/interf_init.h"
#include "ui/mainwin_state.h"
#include "ui/menus.h"
#include "ui/number_field.h"
#include "user_client.h"
#include "variables/var_time.h"

namespace {

// File name -> size of every file in dir.
std::map<std::string, long> files_in(const std::string &dir) {
  std::map<std::string, long> out;
  if (DIR *d = opendir(dir.c_str())) {
    while (dirent *e = readdir(d)) {
      const std::string n = e->d_name;
      if (n == "." || n == "..") continue;
      struct stat st;
      if (stat((dir + "/" + n).c_str(), &st) == 0) out[n] = (long)st.st_size;
    }
    closedir(d);
  }
  return out;
}
// Every picture in dir, by name.
std::map<std::string, qtest::Pixels> pictures_in(const std::string &dir) {
  std::map<std::string, qtest::Pixels> out;
  for (const auto &f : files_in(dir)) out[f.first] = qtest::read_pixels(dir + "/" + f.first);
  return out;
}
// The names of the pictures of dir that are not in want, or differ from
// want's picture of that name by more than one colour level anywhere; and
// those of want that dir lacks.
std::vector<std::string> pictures_unlike(const std::string &dir,
                                         const std::map<std::string, qtest::Pixels> &want) {
  std::vector<std::string> out;
  const auto got = pictures_in(dir);
  for (const auto &g : got) {
    const auto w = want.find(g.first);
    if (w == want.end() || qtest::largest_difference(w->second, g.second) > 1)
      out.push_back(g.first);
  }
  for (const auto &w : want)
    if (!got.count(w.first)) out.push_back(w.first + " (missing)");
  return out;
}
// The pictures of dir that show one colour alone (or cannot be read).
std::vector<std::string> blank_pictures(const std::string &dir) {
  std::vector<std::string> out;
  for (const auto &f : files_in(dir)) {
    const qtest::Pixels p = qtest::read_pixels(dir + "/" + f.first);
    bool one = true;
    for (size_t i = 3; one && i < p.rgb.size(); i++) one = p.rgb[i] == p.rgb[i % 3];
    if (!p.ok() || one) out.push_back(f.first);
  }
  return out;
}
// A fresh client reading the series plays the lines after building every
// part, then exits; true when it played them all and exited cleanly.
bool played_in_fresh_client(const std::vector<std::string> &lines) {
  std::string file = qtest::Build_all_parts;
  for (const std::string &l : lines) file += l + "\n";
  qtest::UserClient fresh(file + "exit\n", "/vtk/moving/moving_0000.vtk");
  if (!fresh.client || !fresh.client->started()) return false;
  const int status = fresh.client->wait_exit(std::chrono::seconds(120));
  EXPECT_EQ(status, 0) << fresh.record() << fresh.client->err();
  return status == 0;
}
void remove_files(const std::string &dir) {
  for (const auto &f : files_in(dir)) remove((dir + "/" + f.first).c_str());
}
void enter(Widget w, const std::string &text) {
  qtest::xt_enter_text(w, text.c_str());
}
void press(Widget w) { qtest::xt_activate(w); }
// Runs the lines in process; false at the first that fails.
bool run(const std::vector<std::string> &lines, std::string *err = nullptr) {
  for (const std::string &l : lines)
    if (qtest::run_lines({l}, err) == -1) return false;
  return true;
}
// The whole text of the error box, every line of it; the box is taken down.
std::string error_text() {
  if (!Err_dialog || !XtIsManaged(Err_dialog)) return "";
  XmString s = nullptr;
  XtVaGetValues(Disperr_errlabel, XmNlabelString, &s, nullptr);
  char *t = s ? (char *)XmStringUnparse(s, nullptr, XmCHARSET_TEXT, XmCHARSET_TEXT, nullptr, 0,
                                        XmOUTPUT_ALL)
              : nullptr;
  std::string out = t ? t : "";
  XtFree(t);
  XmStringFree(s);
  XtUnmanageChild(Err_dialog);
  return out;
}

class AnimPanels : public qtest::ModelResultsTest {
 protected:
  AnimPanels() { data_file_ = "/vtk/moving/moving_0000.vtk"; }
  void SetUp() override {
    ModelResultsTest::SetUp();
    if (HasFatalFailure()) return;
    Recrdr = 0;
    image_settings_io(0, &images_);
    get_screen_attributes(screen_);
    kept_ = true;
    ASSERT_EQ(get_time_steps(0), 1);
    ASSERT_EQ(Time_tot_steps, 4);
    Soltime_showtype = 0;
    ASSERT_EQ(soltime_zoomout(), 1);
    // The model in view in viewport 0, selected, as in a new session.
    float lo[3], hi[3];
    qtest::view_around_model(lo, hi);
    build_part_objects();
    // The series' plate moves from step to step.  A read tells the client
    // so; the fixture's server read the series at its start, so the client
    // is told here, and a time change brings the new coordinates.
    Geom_change[Case_num] = 1;
  }
  // A fresh client reading the series starts at its last step with its view
  // fitted to that step; these lines bring it (and this window) to the first
  // step in the view a read fits to it, so that both start alike.
  const std::vector<std::string> same_start_ = {
      "solution_time: show_as step", "solution_time: current_step 0",
      "solution_time: update_to_current", "view_transf: initialize_viewports"};
  void TearDown() override {
    run({"anim_keyframe: keyframing OFF", "anim_recorders: record OFF",
         "anim_flipbook: delete_all_pages"});
    // A movie save switches the image format, and a viewing window region
    // the part of the screen, that the recorders then write.
    if (kept_) {
      image_settings_io(1, &images_);
      set_screen_attributes(screen_);
    }
    Geom_change[Case_num] = 0;
    timeset_bkup(nullptr, 4);
    soltime_bkup(nullptr, 4);
    free(Time_steps);
    Time_steps = nullptr;
    Time_tot_steps = 0;
    ModelResultsTest::TearDown();
  }
  qtest::TempDir dir_{"animpanels"};
  qtest::TempDir keys_{"animkeys"};  // keyframe files, apart from the frames
  // As the test found them.
  Image_settings_rec images_ = {};
  float screen_[KEYF_SCREEN_WORDS] = {};
  bool kept_ = false;
};

struct Keyframe_shot {
  int count = 0, between = 0;
  float rotation[16] = {};
};
Keyframe_shot keyframes_now() {
  Keyframe_shot s;
  get_number_of_keyframes_defined(&s.count);
  if (s.count >= 2) {
    get_between_frames_single(&s.between, 1);
    for (int i = 0; i < 16; i++) s.rotation[i] = Keyframes[2].key.Vkey[0].rotation[i];
  }
  return s;
}

TEST_F(AnimPanels, KeyframePanelRecordsLinesThatReplayTheSameKeyframesAndFrames) {
  ASSERT_EQ(main_feature_manage(16, 1), 1);
  ASSERT_NE(Feature_tbl[16].panel, nullptr);
  const std::string prefix = dir_.file("kf");
  ASSERT_TRUE(run(same_start_));
  const std::string lines = qtest::recorded_lines([&] {
    press(XtNameToWidget(Feature_tbl[16].panel, "*IntrKeyfCreate"));
    ASSERT_TRUE(run({"view_transf: rotate 0 90 0"}));
    press(XtNameToWidget(Feature_tbl[16].panel, "*IntrKeyfCreate"));
    EXPECT_TRUE(XtIsSensitive(Featintr_keyfspdact_but));
    intrkeyf_spdact_manageinitCB(nullptr, nullptr, nullptr);
    EXPECT_EQ(XmTextFieldGetString(Featintr_keyfspdactto_text), std::string("   2"));
    enter(Featintr_keyfspdactbetw_text, "3");
    intrkeyf_rec_manageinitCB(nullptr, nullptr, nullptr);
    qtest::xt_toggle(Featintr_keyfrectype_tggl, True);
    EXPECT_TRUE(XtIsSensitive(Featintr_keyfrecfile_text));
    EXPECT_FALSE(XtIsSensitive(Featintr_keyfhold_text));
    enter(Featintr_keyfrecfile_text, prefix);
    press(XtNameToWidget(Feature_tbl[16].panel, "*IntrKeyfRun"));
  });
  EXPECT_EQ(lines, "anim_keyframe: keyframing ON\nanim_keyframe: create_keyframe\n"
                   "anim_keyframe: create_keyframe\nanim_keyframe: sub_frames 1 2 3\n"
                   "anim_recorders: record ON\nanim_recorders: file_prefix " + prefix +
                   "\nanim_keyframe: run\n");
  const auto frames = files_in(dir_.path());
  EXPECT_EQ(frames.size(), 5u);
  const Keyframe_shot driven = keyframes_now();
  EXPECT_EQ(driven.count, 2);
  EXPECT_EQ(driven.between, 3);

  EXPECT_EQ(blank_pictures(dir_.path()), std::vector<std::string>{});
  const auto driven_frames = pictures_in(dir_.path());
  remove_files(dir_.path());

  // A fresh client plays the recorded lines and saves its keyframes.  The
  // turn between the keyframes was made by a line of its own (not
  // recorded); the replay makes it at the same place.
  std::vector<std::string> replay = qtest::split_lines(lines);
  ASSERT_GE(replay.size(), 3u);
  replay.insert(replay.begin() + 2, "view_transf: rotate 0 90 0");
  replay.insert(replay.begin(), same_start_.begin(), same_start_.end());
  const std::string saved = keys_.file("replayed");
  replay.push_back("anim_keyframe: save " + saved);
  ASSERT_TRUE(played_in_fresh_client(replay));
  // The same frame files, picture for picture: the flat plate turning
  // until it is seen edge on.
  EXPECT_EQ(pictures_unlike(dir_.path(), driven_frames), std::vector<std::string>{});
  // Its keyframes, read back here, are the driven ones.
  ASSERT_TRUE(run({"anim_keyframe: keyframing OFF", "anim_keyframe: keyframing ON",
                   "anim_keyframe: restore " + saved}));
  const Keyframe_shot replayed = keyframes_now();
  EXPECT_EQ(replayed.count, driven.count);
  EXPECT_EQ(replayed.between, driven.between);
  // The second keyframe holds the quarter turn about y: x goes to -z.
  EXPECT_NEAR(replayed.rotation[0], 0.0f, 1e-5f);
  EXPECT_NEAR(std::fabs(replayed.rotation[2]), 1.0f, 1e-5f);
  // The turn itself is the driven one (the matrix's last row holds the turn
  // about the view's centre, which the fresh client fits by its own read).
  for (int i = 0; i < 12; i++) {
    if (i % 4 == 3) continue;
    EXPECT_NEAR(replayed.rotation[i], driven.rotation[i], 1e-5f) << i;
  }
}

// The user region of the viewing window: at least 10 pixels each way and on
// the screen.  A refused region changes nothing and records nothing.
TEST_F(AnimPanels, ViewingWindowRegionIsCheckedAgainstTheScreen) {
  ASSERT_EQ(main_feature_manage(16, 1), 1);
  intrkeyf_vwin_manageinitCB(nullptr, nullptr, nullptr);
  XtarvOptionMenuSetState(Featintr_keyfvwintype_optmen, Featintr_keyfvwintype_menu, 4, 1);
  EXPECT_TRUE(XtIsSensitive(Featintr_keyfvwin_grid));
  int w = 0, h = 0;
  displaysize(&w, &h);
  // (the box's lines come back joined)
  const std::string message =
      "ERROR: User defined region must have a location that fits on thescreen and is at least "
      "10 pixels in width and height.0 <= X <= " + std::to_string(w - 1) +
      " and 0 <= Y <= " + std::to_string(h - 1);
  struct Case {
    const char *max;
    bool accepted;
  } cases[] = {{"8", false}, {"9", true}};
  for (const Case &c : cases) {
    const std::string lines = qtest::recorded_lines([&] {
      XmTextFieldSetString(Featintr_keyfvwin_text[0], const_cast<char *>("0"));
      XmTextFieldSetString(Featintr_keyfvwin_text[1], const_cast<char *>("0"));
      XmTextFieldSetString(Featintr_keyfvwin_text[2], const_cast<char *>(c.max));
      enter(Featintr_keyfvwin_text[3], c.max);
    });
    float s[KEYF_SCREEN_WORDS];
    get_screen_attributes(s);
    if (c.accepted) {
      EXPECT_EQ(qtest::error_box_text(), "");
      EXPECT_EQ(lines, "anim_screens: x_min 0\nanim_screens: x_max 9\nanim_screens: y_min 0\n"
                       "anim_screens: y_max 9\n");
      EXPECT_EQ(s[KEYF_SCREEN_XMAX], 9.0f);
    } else {
      EXPECT_EQ(error_text(), message);
      EXPECT_EQ(lines, "");
      EXPECT_NE(s[KEYF_SCREEN_XMAX], 8.0f);
    }
  }
}

// Update Commands with a line too long stores nothing and records nothing,
// also for the lines before it.
TEST_F(AnimPanels, TooLongCommandLineLeavesKeyframeAndRecordUnchanged) {
  ASSERT_TRUE(run({"anim_keyframe: keyframing ON", "anim_keyframe: create_keyframe",
                              "anim_keyframe: create_keyframe"}));
  ASSERT_EQ(main_feature_manage(16, 1), 1);
  intrkeyf_spdact_manageinitCB(nullptr, nullptr, nullptr);
  const std::string text = "text: one\ntext: two\n" + std::string(326, 'x');
  const std::string lines = qtest::recorded_lines([&] {
    XmTextSetString(Featintr_keyfspdactcmd_text, const_cast<char *>(text.c_str()));
    press(XtNameToWidget(Featintr_keyfspdact_dialog, "*IntrKeyfSpdActUpdate"));
  });
  EXPECT_EQ(qtest::error_box_text(), "ERROR: Command 3 too long.");
  EXPECT_EQ(lines, "");
  char cmds[KEYF_COMMANDS][KEYF_COMMAND_BYTES];
  ASSERT_EQ(get_keyframe_commands(cmds, 1), 1);
  EXPECT_STREQ(cmds[0], "");
}

TEST_F(AnimPanels, FlipbookPanelRecordsLinesThatReplayTheSamePagesAndFiles) {
  ASSERT_TRUE(run({"anim_flipbook: load_type mode_shapes", "anim_flipbook: regen_all_pages ON"}));
  ASSERT_EQ(main_feature_manage(15, 1), 1);
  Widget panel = Feature_tbl[15].panel;
  ASSERT_NE(panel, nullptr);
  // No pages: the run type shows "Step" and cannot be changed.
  EXPECT_EQ(XtarvOptionMenuCurrentState(Featintr_flipruntype_optmen, Featintr_flipruntype_menu), 1);
  EXPECT_FALSE(XtIsSensitive(XmOptionButtonGadget(Featintr_flipruntype_optmen)));
  EXPECT_FALSE(XtIsSensitive(Featintr_fliprecord_but));

  const std::string prefix = dir_.file("fb");
  ASSERT_TRUE(run(same_start_));
  const std::string lines = qtest::recorded_lines([&] {
    XtarvOptionMenuSetState(Featintr_fliploadtype_optmen, Featintr_fliploadtype_menu, 0, 1);
    EXPECT_TRUE(XtIsManaged(Featintr_flipattr_forms[0]));
    enter(Featintr_flipincr_text, "1");
    press(Featintr_flipload_but);
    EXPECT_TRUE(XtIsSensitive(XmOptionButtonGadget(Featintr_flipruntype_optmen)));
    XtarvOptionMenuSetState(Featintr_flipruntype_optmen, Featintr_flipruntype_menu, 0, 1);
    press(Featintr_fliprecord_but);
    XmTextFieldSetString(Featintr_flipsavefile_text, const_cast<char *>(prefix.c_str()));
    press(Featintr_flipsaveokay_but);
  });
  const int pages = flipbook_is_loaded();
  EXPECT_EQ(pages, 4) << lines;
  float mn = 0, mx = 0;
  ASSERT_EQ(get_minmax_flipbook_time(&mn, &mx), 1);
  const auto files = files_in(dir_.path());
  EXPECT_EQ(files.size(), 4u) << lines;
  EXPECT_NE(lines.find("anim_flipbook: load_type transient_data\n"), std::string::npos) << lines;
  EXPECT_NE(lines.find("anim_flipbook: load\n"), std::string::npos) << lines;
  EXPECT_NE(lines.find("anim_flipbook: run_type auto\n"), std::string::npos) << lines;

  EXPECT_EQ(blank_pictures(dir_.path()), std::vector<std::string>{});
  const auto driven_pages = pictures_in(dir_.path());
  remove_files(dir_.path());

  // A fresh client with the load type and regeneration set as here plays
  // the recorded lines: the same pages saved in the same files.
  std::vector<std::string> replay = same_start_;
  replay.push_back("anim_flipbook: load_type mode_shapes");
  replay.push_back("anim_flipbook: regen_all_pages ON");
  for (const std::string &l : qtest::split_lines(lines)) replay.push_back(l);
  ASSERT_TRUE(played_in_fresh_client(replay));
  EXPECT_EQ(pictures_unlike(dir_.path(), driven_pages), std::vector<std::string>{});
}

// Cancel in the status dialog stops the load at its next progress call;
// the pages made so far stay and the panel shows them.  While the load
// runs, Delete and Load are greyed: they would free or change the pages
// the load works on.
int Progress_calls = 0;
bool Load_sensitive_while_loading = true;
int cancel_at_second_call(float value) {
  if (++Progress_calls == 2) {
    // Load and Delete are greyed while the pages load: no second load
    // nor a delete can be asked for then.
    Load_sensitive_while_loading = XtIsSensitive(Featintr_flipload_but) ||
                                   XtIsSensitive(Featintr_flipdelete_but);
    press(Featintr_flipstatus_cancel_but);
  }
  return intrflipb_updt(value);
}

TEST_F(AnimPanels, CancelInFlipbookStatusKeepsThePagesMade) {
  ASSERT_TRUE(run({"anim_flipbook: load_type transient_data",
                              "anim_flipbook: specify_time_as step", "anim_flipbook: begin_time_step 0",
                              "anim_flipbook: end_time_step 3", "anim_flipbook: step_by 1",
                              "anim_flipbook: regen_all_pages ON"}));
  ASSERT_EQ(main_feature_manage(15, 1), 1);
  Progress_calls = 0;
  auto *kept = Flipbook_neighbours.progress;
  Flipbook_neighbours.progress = cancel_at_second_call;
  press(Featintr_flipload_but);
  Flipbook_neighbours.progress = kept;
  EXPECT_FALSE(Load_sensitive_while_loading);
  EXPECT_TRUE(XtIsSensitive(Featintr_flipload_but));
  EXPECT_TRUE(XtIsSensitive(Featintr_flipdelete_but));
  const int pages = flipbook_is_loaded();
  EXPECT_GE(pages, 1);
  EXPECT_LT(pages, 4);
  EXPECT_FALSE(XtIsManaged(Featintr_flipstatus_dialog));
  EXPECT_TRUE(XtIsSensitive(XmOptionButtonGadget(Featintr_flipruntype_optmen)));
  float mn = 0, mx = 0;
  ASSERT_EQ(get_minmax_flipbook_time(&mn, &mx), 1);
  char want[32];
  snprintf(want, sizeof want, "%f", mx);
  EXPECT_EQ(XmTextFieldGetString(Featintr_flipmax_text), std::string(want));
}

}  // namespace

namespace {

// A movie save reports each frame in "Flipbook Status"; its Cancel ends the
// save at the next frame.
int Save_calls = 0;
std::string Save_title;
int (*Kept_save_status)(int, int) = nullptr;
int cancel_second_frame(int frame, int last) {
  const int stop = Kept_save_status(frame, last);
  if (++Save_calls == 1) Save_title = qtest::xt_label_text(Featintr_flipstatus_lbl);
  if (Save_calls == 2) press(Featintr_flipstatus_cancel_but);
  return stop;
}

TEST_F(AnimPanels, CancelInFlipbookStatusEndsAMovieSave) {
  ASSERT_EQ(main_feature_manage(15, 1), 1);
  ASSERT_TRUE(run({"anim_flipbook: load_type transient_data", "anim_flipbook: specify_time_as step",
                   "anim_flipbook: begin_time_step 0", "anim_flipbook: end_time_step 3",
                   "anim_flipbook: step_by 1", "anim_flipbook: regen_all_pages ON",
                   "anim_flipbook: load"}));
  ASSERT_EQ(flipbook_is_loaded(), 4);
  Save_calls = 0;
  Kept_save_status = Flipbook_save_status;
  ASSERT_NE(Kept_save_status, nullptr);
  Flipbook_save_status = cancel_second_frame;
  run({"anim_flipbook: save_images avi " + dir_.file("m")});
  Flipbook_save_status = Kept_save_status;
  EXPECT_EQ(Save_title, "Saving Flipbook Pages");
  EXPECT_EQ(Save_calls, 3);  // the third frame's call saw the cancel
  EXPECT_EQ(flipbook_is_loaded(), 4);
}

}  // namespace

namespace {

// Values typed into the keyframe panel's fields: a refused one shows its
// message and the field shows the stored value again.
TEST_F(AnimPanels, KeyframeFieldsRefuseValuesOutOfRange) {
  ASSERT_TRUE(run({"anim_keyframe: keyframing ON", "anim_keyframe: create_keyframe",
                   "anim_keyframe: create_keyframe", "anim_keyframe: create_keyframe"}));
  ASSERT_EQ(main_feature_manage(16, 1), 1);
  intrkeyf_spdact_manageinitCB(nullptr, nullptr, nullptr);
  struct Case {
    Widget *field;
    const char *typed;
    const char *error;  // "" accepted
    const char *shown;  // the field afterwards
  } cases[] = {
      {&Featintr_keyfrunfrom_text, "0",
       "ERROR: Run From must be < total number of keyframes and < Run To.", "1"},
      {&Featintr_keyfrunto_text, "4",
       "ERROR: Run To must be < total number of keyframes and > Run From.", "3"},
      {&Featintr_keyfrunto_text, "2", "", "2"},
      {&Featintr_keyfrunfrom_text, "3",
       "ERROR: Run From must be < total number of keyframes and < Run To.", "1"},
      {&Featintr_keyfspdactbetw_text, "-1", "ERROR: Sub-frames must be > 0.", "-1"},
      {&Featintr_keyfspdactbetw_text, "0", "", "   0"},
  };
  for (const Case &c : cases) {
    enter(*c.field, c.typed);
    EXPECT_EQ(error_text(), c.error) << c.typed;
    char *t = XmTextFieldGetString(*c.field);
    EXPECT_EQ(std::string(t), c.shown) << c.typed;
    XtFree(t);
  }
  float g[ANIM_GLOBAL_WORDS];
  get_global_animation_attributes(g);
  EXPECT_EQ(g[ANIM_RUN_FROM], 1.0f);
  EXPECT_EQ(g[ANIM_RUN_TO], 2.0f);
  int between = -5;
  get_between_frames_single(&between, 1);
  EXPECT_EQ(between, 0);
  // Keyframing switched off discards the keyframes: nothing left to set.
  qtest::xt_toggle(Featintr_keyfon_tggl, False);
  EXPECT_FALSE(XtIsSensitive(Featintr_keyfspdact_but));
  char *from = XmTextFieldGetString(Featintr_keyfrunfrom_text);
  EXPECT_EQ(std::string(from), "0");
  XtFree(from);
}

// The number fields of the Flipbook, Keyframe and Solution Time windows,
// each given "abc", "nan", "1e999" and an empty text as a person types
// them, then the action that uses it pressed without Enter (Enter where
// the field is its own action): refused by the field reader naming the
// field and the value, the field shows its last good value again, and no
// page, keyframe, setting or time is made, changed or recorded.
TEST_F(AnimPanels, NumberFieldsRefuseWhatIsNotANumberBeforeTheirAction) {
  ASSERT_TRUE(run({"anim_keyframe: keyframing ON", "anim_keyframe: create_keyframe",
                   "anim_keyframe: create_keyframe", "anim_keyframe: create_keyframe"}));
  ASSERT_EQ(main_feature_manage(14, 1), 1);
  ASSERT_EQ(main_feature_manage(15, 1), 1);
  ASSERT_EQ(main_feature_manage(16, 1), 1);
  number_fields_keep_last_good(XtWidgetToApplicationContext(Feature_tbl[15].panel));
  intrkeyf_spdact_manageinitCB(nullptr, nullptr, nullptr);
  intrkeyf_rec_manageinitCB(nullptr, nullptr, nullptr);
  intrkeyf_vwin_manageinitCB(nullptr, nullptr, nullptr);
  intrkeyf_trans_manageinitCB(nullptr, nullptr, nullptr);
  // The hold fields take values while a recorder other than a file is set.
  ASSERT_TRUE(run({"anim_recorders: record ON"}));
  keyf_rectype_sens(2);
  intrflipb_manage_runsettingCB(nullptr, (XtPointer)1, nullptr);
  // What a refused value must leave as it was.
  qtest::Number_sweep sweep;
  sweep.made = [] {
    std::string state;
    auto add = [&state](const float *v, int n) {
      for (int i = 0; i < n; i++) state += std::to_string(v[i]) + " ";
    };
    float c[FLIPBOOK_CREATE_VALUES], r[FLIPBOOK_RUN_VALUES], g[ANIM_GLOBAL_WORDS],
        s[KEYF_SCREEN_WORDS];
    flipbook_create_attribute(0, c);
    flipbook_run_attribute(0, r);
    get_global_animation_attributes(g);
    get_screen_attributes(s);
    add(c, FLIPBOOK_CREATE_VALUES);
    add(r, FLIPBOOK_RUN_VALUES);
    add(g, ANIM_GLOBAL_WORDS);
    add(s, KEYF_SCREEN_WORDS);
    int between = 0, hold = 0, cycles = 0;
    get_between_frames_single(&between, 1);
    get_hold_single(&hold, 1);
    number_time_cycles(&cycles, 0);
    const float t[] = {(float)flipbook_is_loaded(), (float)keyframes_now().count, (float)between,
                       (float)hold, (float)cycles, (float)Soltime_begstep, Soltime_curstep,
                       Soltime_begsimt, Soltime_cursimt, Soltime_endsimt, Soltime_increment};
    add(t, (int)(sizeof t / sizeof t[0]));
    return (int)std::hash<std::string>{}(state);
  };
  Widget run_but = XtNameToWidget(Feature_tbl[16].panel, "*IntrKeyfRun");
  Widget update_but = XtNameToWidget(Featintr_keyfspdact_dialog, "*IntrKeyfSpdActUpdate");
  ASSERT_NE(run_but, nullptr);
  ASSERT_NE(update_but, nullptr);
  struct Field {
    const char *window;
    Widget *field;
    std::vector<Widget *> actions;  // none: Enter in the field
    int load_type = -1;             // the flipbook load type that shows the field
    const char *name = nullptr;     // a field of a grid: the name its refusal gives
  };
  const std::vector<Field> fields = {
      {"Flipbook", &Featintr_flipincr_text, {&Featintr_flipload_but}, 0},
      {"Flipbook", &Featintr_flipcount_text[0], {&Featintr_flipload_but}, 1},
      {"Flipbook", &Featintr_flipcount_text[1], {&Featintr_flipload_but}, 2},
      {"Flipbook", &Featintr_flipcount_text[2], {&Featintr_flipload_but}, 3},
      {"Flipbook", &Featintr_flipframe_text, {}},
      {"Flipbook", &Featintr_fliptime_text, {}},
      {"Flipbook Run", &Featintr_flipshowfrom_text, {}},
      {"Flipbook Run", &Featintr_flipshowto_text, {}},
      {"Flipbook Run", &Featintr_flipspeed_text, {}},
      {"Keyframe", &Featintr_keyfrunfrom_text, {&run_but}},
      {"Keyframe", &Featintr_keyfrunto_text, {&run_but}},
      {"Keyframe Speed/Actions", &Featintr_keyfspdactkey_text, {&update_but}},
      {"Keyframe Speed/Actions", &Featintr_keyfspdactbetw_text, {&update_but}},
      {"Keyframe Recorder", &Featintr_keyfholdkey_text, {}},
      {"Keyframe Recorder", &Featintr_keyfhold_text, {}},
      {"Keyframe Viewing Window", &Featintr_keyfvwin_text[0], {}, -1, "Min X"},
      {"Keyframe Viewing Window", &Featintr_keyfvwin_text[1], {}, -1, "Min Y"},
      {"Keyframe Viewing Window", &Featintr_keyfvwin_text[2], {}, -1, "Max X"},
      {"Keyframe Viewing Window", &Featintr_keyfvwin_text[3], {}, -1, "Max Y"},
      {"Keyframe Transient", &Featintr_keyfincr_text, {}},
      {"Solution Time", &Featintr_soltimbeg_text, {}},
      {"Solution Time", &Featintr_soltimcur_text, {}},
      {"Solution Time", &Featintr_soltimend_text, {}},
      {"Solution Time", &Featintr_soltimincr_text, {&Featintr_soltimplus_aro}},
      {"Solution Time", &Featintr_soltimcycle_text, {}},
  };
  for (const Field &f : fields) {
    ASSERT_NE(*f.field, nullptr) << f.window;
    if (f.load_type >= 0)
      XtarvOptionMenuSetState(Featintr_fliploadtype_optmen, Featintr_fliploadtype_menu,
                              f.load_type, 1);
    std::vector<Widget> actions;
    for (Widget *a : f.actions) {
      ASSERT_NE(*a, nullptr) << f.window;
      actions.push_back(*a);
    }
    const size_t before = sweep.faults.size();
    qtest::sweep_number_field(f.window, XtParent(*f.field), *f.field, actions, &sweep);
    // A field under the heads of a grid has no label of its own: its
    // refusal names it by its row and column.
    for (size_t k = before; f.name && k < sweep.faults.size();) {
      if (sweep.faults[k].find("does not name the field: ERROR: " + std::string(f.name) + ":") !=
          std::string::npos)
        sweep.faults.erase(sweep.faults.begin() + k);
      else
        k++;
    }
    // A field too short for a value never holds it as a person types it:
    // it holds the value's first characters, which must be refused too.
    int length = 0;
    XtVaGetValues(*f.field, XmNmaxLength, &length, nullptr);
    for (const std::string &value : qtest::number_sweep_values()) {
      if ((size_t)length >= value.size()) continue;
      for (size_t k = before; k < sweep.faults.size();) {
        if (sweep.faults[k].find("given \"" + value + "\"") != std::string::npos)
          sweep.faults.erase(sweep.faults.begin() + k);
        else
          k++;
      }
      const std::string typed = value.substr(0, length);
      const std::string good = qtest::xt_field_text(*f.field);
      ASSERT_TRUE(qtest::type_as_user(*f.field, typed)) << f.window;
      error_text();
      const std::string rec = qtest::recorded_lines([&] {
        for (Widget a : actions) press(a);
        if (actions.empty()) qtest::press(*f.field);
      });
      EXPECT_EQ(rec, "") << f.window << " given " << typed;
      EXPECT_NE(error_text().find("\"" + typed + "\""), std::string::npos) << f.window << typed;
      EXPECT_EQ(qtest::xt_field_text(*f.field), good) << f.window << typed;
    }
  }
  EXPECT_EQ(sweep.walked.size(), fields.size());
  for (const std::string &fault : sweep.faults) ADD_FAILURE() << fault;
  std::string walked;
  for (const std::string &w : sweep.walked) walked += w + "\n";
  RecordProperty("walked", walked);
}

}  // namespace
