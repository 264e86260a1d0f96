// A server started by hand with the wrong security number: the refusal's
// error box stands alone on the screen (the box asking for a server has
// gone), the person's click on its Okay is taken, and only then is a server
// asked for again; the right server is then accepted.  The real client,
// the real stand-in and the real pointer.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client_proc.h"
#include "harness.h"
#include "toplevel_windows.h"
#include "xtest_pointer.h"

namespace {

bool viewable(const std::string &display, const std::string &title) {
  for (const std::string &t : qtest::viewable_window_titles(display))
    if (t == title) return true;
  return false;
}

TEST(ConnectRefusalBox, TheRefusalIsAcknowledgedBeforeTheServerIsAskedForAgain) {
  if (qtest::under_address_sanitizer()) GTEST_SKIP() << "no widget places in a sanitized run";
  qtest::Xvfb xvfb;
  ASSERT_TRUE(xvfb.ok()) << xvfb.start_report();
  const std::string display = xvfb.display();
  qtest::TempDir home("qrefhome"), dir("qrefusal");
  const std::string places = dir.file("places.txt");
  const std::string port = std::to_string(qtest::free_tcp_port());
  std::unique_ptr<qtest::RunningProgram> client(qtest::start_client(
      {"-cm", "-security", "42", "-ports", port}, display, home.path(), qtest::source_home(),
      qtest::widget_places_env(places)));
  ASSERT_TRUE(client->started());

  // The box asking for a server started by hand, then one with another number.
  qtest::Toplevel_rect asked;
  ASSERT_TRUE(qtest::wait_for_viewable_window(display, "Working", &asked, 60000))
      << client->err();
  const std::string server = qtest::server_bin();
  qtest::RunResult wrong = qtest::run_program(
      {server, "-c", "localhost", "-ports", port, "-security", "7", "-log", dir.file("1.log")});
  EXPECT_EQ(qtest::read_file(dir.file("1.log")), "handshake 1 0 security 1 accept 0 readerdbg 0\n")
      << wrong.err;

  // The refusal stands alone: the box asking for a server is down.
  qtest::Toplevel_rect box;
  ASSERT_TRUE(qtest::wait_for_viewable_window(display, "Error", &box, 60000)) << client->err();
  EXPECT_FALSE(viewable(display, "Working"))
      << "the box asking for a server stands over the refusal";
  qtest::WidgetPlace okay;
  const auto in_box = [&box](const qtest::WidgetPlace &p) {
    return p.x >= box.x && p.y >= box.y && p.x + p.w <= box.x + box.width &&
           p.y + p.h <= box.y + box.height;
  };
  ASSERT_TRUE(qtest::wait_for_widget_place(places, "Okay", &okay, 30000, in_box))
      << "no Okay in the error box";

  // The person's click is taken: the box goes and the client asks again.
  ASSERT_TRUE(qtest::xdotool_on(display, {"mousemove", "--sync", std::to_string(okay.x + okay.w / 2),
                                          std::to_string(okay.y + okay.h / 2)}));
  ASSERT_TRUE(qtest::xdotool_on(display, {"click", "1"}));
  ASSERT_TRUE(qtest::wait_for_viewable_window(display, "Working", &asked, 60000))
      << "no server asked for after the refusal was acknowledged\n" << client->err();
  EXPECT_FALSE(viewable(display, "Error")) << "the click on Okay was not taken";

  // The right server is accepted.
  qtest::RunningProgram right({server, "-c", "localhost", "-ports", port, "-security", "42", "-log",
                               dir.file("2.log")},
                              qtest::RunOptions{});
  const std::string accepted = "handshake 1 0 security 1 accept 1";
  EXPECT_TRUE(qtest::wait_for_files(
      {dir.path()},
      [&] { return qtest::read_file(dir.file("2.log")).rfind(accepted, 0) == 0; }, 60000))
      << qtest::read_file(dir.file("2.log")) << client->err();
  EXPECT_TRUE(client->running());
  client->stop(SIGTERM);
  right.wait_exit(std::chrono::seconds(30));
}

}  // namespace
