// A client run by an external driver keeps the refusal of a driven line off
// the screen (its driver gets the answer, nobody need be there to close a
// box), but what a person does with the pointer in its window between the
// driven lines gets its error box.
#include <gtest/gtest.h>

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

}  // namespace
