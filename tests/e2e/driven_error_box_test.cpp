// A client run by an external driver keeps the refusal of a driven line off
// the screen (its driver gets the answer, nobody need be there to close a
// box), but what a person does with the pointer in its window between the
// driven lines gets its error box.
#include <gtest/gtest.h>
#include <memory>
#include <map>
#include <cstdlib>
#include <chrono>

#include <string>
#include <vector>

#include "case_servers.h"
#include "client_proc.h"
#include "harness.h"
#include "screenshot.h"
#include "toplevel_windows.h"
#include "xtest_pointer.h"

namespace {

class DrivenErrorBox : public testing::Test {
 protected:
  bool xdotool(const std::vector<std::string> &words, std::string *out = nullptr) {
    std::vector<std::string> argv{"/usr/bin/xdotool"};
    argv.insert(argv.end(), words.begin(), words.end());
    qtest::RunOptions o;
    o.env["DISPLAY"] = c_.xvfb.display();
    qtest::RunResult r = qtest::run_program(argv, o);
    if (out) *out = r.out.substr(0, r.out.find('\n'));
    return r.status == 0;
  }
  bool error_box_shown() {
    for (const std::string &t : qtest::viewable_window_titles(c_.xvfb.display()))
      if (t == "Error") return true;
    return false;
  }
  // The client with nothing read, its driver connected.
  qtest::DrivenClient c_{std::vector<std::string>{}};
};

TEST_F(DrivenErrorBox, APersonsMenuChoiceGetsTheBoxADrivenLineDoesNot) {
  ASSERT_TRUE(c_.xvfb.ok());
  ASSERT_EQ(c_.connect_driver(), "Hello Command Driver") << c_.client->err();
  ASSERT_EQ(c_.driver.send("command: delay 0", 30000), "ok");

  // A driven line refused: answered ERROR, with no box on the screen (the
  // box would be up before the answer: the line's drawing is settled first).
  EXPECT_EQ(c_.driver.send("data_partbuild: select_all", 30000), "ERROR");
  EXPECT_FALSE(error_box_shown());

  // File > Data (Part Loader)... chosen by a person with nothing read: the
  // pointer on "File" at the main window's top left, then the row's mnemonic.
  std::string main_window;
  ASSERT_TRUE(xdotool({"search", "--sync", "--onlyvisible", "--name", "^Quivane$"}, &main_window));
  ASSERT_TRUE(qtest::menu_row_by_mnemonic(c_.xvfb.display(), main_window, 15, 10, "a"));
  qtest::Toplevel_rect box;
  ASSERT_TRUE(qtest::wait_for_viewable_window(c_.xvfb.display(), "Error", &box, 60000))
      << c_.client->err();
  EXPECT_GT(box.width, 200);
  EXPECT_GT(box.height, 50);
  // What it says, on the screen.
  const std::string shot = c_.home.file("error_box.png");
  ASSERT_TRUE(qtest::capture_root(c_.xvfb.display(), shot));
  qtest::RunResult r = qtest::run_program(
      {"/usr/bin/convert", shot, "-crop",
       std::to_string(box.width) + "x" + std::to_string(box.height) + "+" + std::to_string(box.x) +
           "+" + std::to_string(box.y),
       "+repage", "-format", "%k", "info:"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_GT(std::stoi(r.out), 2) << "the box is drawn, not blank";
  EXPECT_TRUE(c_.client->running());
  // The driver is still served with the box up.
  EXPECT_EQ(c_.driver.send("command: delay 0", 30000), "ok");
}


// The Command dialog's Play toggle after a driver's "play:": the person has
// the dialog open while the driver plays a file; once the file has ended
// the person's press with the real pointer switches Play on, which asks for
// the file to play.


class DrivenPlayToggle : public testing::Test {
 protected:
  void SetUp() override {
    if (qtest::under_address_sanitizer()) GTEST_SKIP() << "no widget places in a sanitized run";
    // The client started now inherits the widget places' environment; the
    // test's own is given back.
    const std::map<std::string, std::string> env = qtest::widget_places_env(places_);
    for (const auto &kv : env) setenv(kv.first.c_str(), kv.second.c_str(), 1);
    c_ = std::make_unique<qtest::DrivenClient>(std::vector<std::string>{});
    for (const auto &kv : env) unsetenv(kv.first.c_str());
  }
  std::string display() const { return c_->xvfb.display(); }
  // A press of button 1 in the middle of p with the real pointer.
  bool press(const qtest::WidgetPlace &p) {
    const int x = p.x + p.w / 2, y = p.y + p.h / 2;
    return qtest::xdotool_on(display(), {"mousemove", "--sync", std::to_string(x), std::to_string(y)}) &&
           qtest::xdotool_on(display(), {"click", "1"});
  }

  // The driver connected, then File > Command... chosen by the person
  // ("File" at the main window's top left, then the row's mnemonic): the
  // place of the Play toggle, the "cmdplaytggl" on the row of the play
  // file's field (the Delay Refresh toggle below has the same name).
  void command_dialog_by_person(qtest::WidgetPlace *toggle) {
    ASSERT_TRUE(c_->xvfb.ok());
    ASSERT_EQ(c_->connect_driver(), "Hello Command Driver") << c_->client->err();
    ASSERT_EQ(c_->driver.send("command: delay 0", 30000), "ok");
    std::string main_window;
    ASSERT_TRUE(qtest::xdotool_on(display(), {"search", "--sync", "--onlyvisible", "--name", "^Quivane$"},
                                  &main_window));
    ASSERT_TRUE(qtest::menu_row_by_mnemonic(display(), main_window, 15, 10, "c"));
    qtest::WidgetPlace field;
    ASSERT_TRUE(qtest::wait_for_widget_place(places_, "cmdplayfile", &field, 60000))
        << "no Command dialog\n" << c_->client->err();
    ASSERT_TRUE(qtest::wait_for_widget_place(places_, "cmdplaytggl", toggle, 60000,
                                             [&field](const qtest::WidgetPlace &p) {
                                               const int mid = p.y + p.h / 2;
                                               return mid >= field.y && mid < field.y + field.h &&
                                                      p.x < field.x;
                                             }));
  }

  qtest::TempDir dir_{"qplaytggl"};
  std::string places_ = dir_.file("places.txt");
  std::unique_ptr<qtest::DrivenClient> c_;
};

TEST_F(DrivenPlayToggle, PlayIsOffAfterTheDriversFileAndAPressSwitchesItOn) {
  qtest::WidgetPlace toggle;
  command_dialog_by_person(&toggle);
  if (HasFatalFailure()) return;
  const std::string played = dir_.file("driven.cmd");
  qtest::write_file(played, "VERSION 7.1\ncommand: delay 0\n");
  ASSERT_EQ(c_->driver.send("play: " + played, 60000), "ok") << c_->client->err();
  // Nothing plays: the person's press switches Play on, and the File
  // Selection dialog asks for the file to play (a toggle left on would be
  // switched off by the press, asking for nothing).
  ASSERT_TRUE(press(toggle));
  qtest::Toplevel_rect asked;
  EXPECT_TRUE(qtest::wait_for_viewable_window(display(), "File Selection", &asked, 30000))
      << "the press did not ask for a file to play\n" << c_->client->err();
  EXPECT_TRUE(c_->driver.send_only("quit"));
  EXPECT_EQ(c_->client->wait_exit(std::chrono::seconds(30)), 0) << c_->client->err();
}

// A file the person plays by pointer in a driven client (Play toggle, the
// file typed into the File Selection, Okay) is the person's: its refused
// line shows the error box, as a menu choice does.
TEST_F(DrivenPlayToggle, APersonsPlayedFileGetsTheErrorBox) {
  qtest::WidgetPlace toggle;
  command_dialog_by_person(&toggle);
  if (HasFatalFailure()) return;
  const std::string played = dir_.file("mine.cmd");
  qtest::write_file(played, "VERSION 7.1\ncommand: delay 0\ncommand: frobnicate\n");
  ASSERT_TRUE(press(toggle));
  qtest::WidgetPlace fsb, text, okay;
  ASSERT_TRUE(qtest::wait_for_widget_place(places_, "FileSelectDialog", &fsb, 60000))
      << "no File Selection\n" << c_->client->err();
  const auto in_fsb = [&](const qtest::WidgetPlace &p) {
    return p.x >= fsb.x && p.y >= fsb.y && p.x + p.w <= fsb.x + fsb.w && p.y + p.h <= fsb.y + fsb.h;
  };
  ASSERT_TRUE(qtest::wait_for_widget_place(places_, "Text", &text, 30000, in_fsb));
  ASSERT_TRUE(press(text));
  std::vector<std::string> erase{"key", "--clearmodifiers"};
  for (int k = 0; k < 200; k++) erase.insert(erase.end(), {"BackSpace", "Delete"});
  ASSERT_TRUE(qtest::keys_to_focused(display(), places_, "Text", 0, erase, in_fsb));
  ASSERT_TRUE(qtest::keys_to_focused(display(), places_, "Text", 0, {"type", "--delay", "0", played}, in_fsb));
  ASSERT_TRUE(qtest::wait_for_widget_place(places_, "OK", &okay, 30000, in_fsb));
  ASSERT_TRUE(press(okay));
  qtest::Toplevel_rect box;
  EXPECT_TRUE(qtest::wait_for_viewable_window(display(), "Error", &box, 30000))
      << "the person's refused line showed no box\n" << c_->client->err();
  EXPECT_TRUE(c_->client->running());
  EXPECT_TRUE(c_->driver.send_only("quit"));
  EXPECT_EQ(c_->client->wait_exit(std::chrono::seconds(30)), 0) << c_->client->err();
}

}  // namespace
