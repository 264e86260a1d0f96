// No endless waits on a link, with the real client driven over
// its driver link: a stand-in server that stops half-way through its
// version (or its "ccp_set_cwd" reply) fails the start within the stall
// limit, its case goes offline with the message and the server is stopped
// and reaped, and the next case works; a driver that announces an absurd
// line length is refused at once and the next driver is served on the same
// port.  A stand-in that never begins its reply holds the client no longer
// than the person or the driver wants: the status area says which request
// of which case is awaited and for how long, Escape stops the wait, and a
// driven line fails after the time-out; either way the case goes offline.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "case_servers.h"
#include "client_proc.h"
#include "driver_client.h"
#include "forked.h"
#include "harness.h"
#include "peer.h"
#include "screenshot.h"
#include "toplevel_windows.h"
#include "xtest_pointer.h"
#include "ui/textc_windep.h"

namespace {

using qtest::operator+;
using std::chrono::seconds;

void stalled_server_goes_offline(const std::string &stall_at) {
  qtest::DrivenClient c({"-c", "-timeout", "5"});
  ASSERT_TRUE(c.xvfb.ok());
  ASSERT_EQ(c.connect_driver(), "Hello Command Driver") << c.client->err();
  ASSERT_TRUE(c.servers.wait_started(1)) << c.client->err();
  qtest::TempDir work("qstallwd");
  if (stall_at == "ccp_set_cwd") {
    // Cases added from now on start in a working directory of their own.
    ASSERT_EQ(c.driver.send("connect: default"), "ok");
    ASSERT_EQ(c.driver.send("connect: directory " + work.path()), "ok");
  }

  c.servers.set_extra_args("-stall " + stall_at);
  // Answered within 15 s: the stall limit is the connection time-out, 5 s.
  EXPECT_EQ(c.driver.send("case: add Stalled", 15000), "ERROR") << c.client->err();
  EXPECT_NE(c.client->err().find(
                "Server for case 'Stalled' stopped answering; the case is now offline."),
            std::string::npos)
      << c.client->err();
  ASSERT_EQ(c.servers.started().size(), 2u);
  pid_t stalled = c.servers.started()[1];
  EXPECT_TRUE(qtest::wait_gone(stalled, 30000)) << "the stalled server is stopped and reaped";
  EXPECT_NE(c.servers.log_of(stalled).find("stalled\n"), std::string::npos)
      << c.servers.log_of(stalled);
  EXPECT_EQ(c.driver.send("case: select Stalled"), "ERROR");

  c.servers.set_extra_args("");
  EXPECT_EQ(c.driver.send("case: add Good", 30000), "ok") << c.client->err();
  ASSERT_TRUE(c.servers.wait_started(3)) << c.client->err();
  EXPECT_EQ(c.driver.send("case: select Good"), "ok");
  if (stall_at == "ccp_set_cwd") {
    EXPECT_NE(c.servers.log_of(c.servers.started()[2]).find("ccp_set_cwd " + work.path()),
              std::string::npos);
  }
  EXPECT_TRUE(c.driver.send_only("quit"));
  EXPECT_EQ(c.client->wait_exit(seconds(30)), 0) << c.client->err();
}

TEST(LinkStall, ServerStalledInItsVersionGoesOffline) { stalled_server_goes_offline("version"); }

TEST(LinkStall, ServerStalledInItsSetCwdReplyGoesOffline) {
  stalled_server_goes_offline("ccp_set_cwd");
}

// A server (a peer in this process, started by hand) that answers the
// handshake and then trickles its version a byte every 2 s: the client,
// under "-timeout 5", gives it up within 10 s of the first byte although
// no gap reaches the time-out, answers the driver and the case is offline.
TEST(LinkStall, ServerTricklingItsVersionIsGivenUp) {
  qtest::DrivenClient c({"-timeout", "5"});
  ASSERT_TRUE(c.xvfb.ok());
  ASSERT_EQ(c.connect_driver(), "Hello Command Driver") << c.client->err();
  for (const char *l : {"connect: default", "connect: type manual", "connect: backend"})
    ASSERT_EQ(c.driver.send(l), "ok") << l;

  qtest::Peer server;
  std::unique_ptr<qtest::Trickle> trickle;
  std::thread start([&] {
    // Connected once the client listens: it shows the box asking for a
    // server started by hand only then.
    qtest::Toplevel_rect box;
    if (!qtest::wait_for_viewable_window(c.xvfb.display(), "Working", &box, 60000)) return;
    const int fd = qtest::connect_loopback(c.server_port);
    if (fd < 0) return;
    server = qtest::Peer(fd, fd);
    if (server.recv(10, 10000).size() != 10 || !server.send(qtest::handshake_bytes())) return;
    std::string version("7.1.0", 6);  // with its NUL
    trickle = std::make_unique<qtest::Trickle>(
        &server, qtest::be32(6) + qtest::Bytes(version.begin(), version.end()), 2000);
  });
  std::string answer = c.driver.send("connect: connect", 60000);
  auto answered_at = std::chrono::steady_clock::now();
  start.join();
  ASSERT_TRUE(trickle) << "the client took the connection and the handshake";
  ASSERT_GT(trickle->sent(), 0u);
  EXPECT_EQ(answer, "ERROR") << c.client->err();
  EXPECT_LT(answered_at - trickle->first_sent(), seconds(10 * qtest::patience()));
  EXPECT_LT(trickle->sent(), 10u) << "given up before the version was complete";
  qtest::Bytes after;
  EXPECT_TRUE(server.closed_within(5000, &after)) << "the client closed the link";
  trickle->stop();
  EXPECT_NE(c.client->err().find("stopped answering; the case is now offline."), std::string::npos)
      << c.client->err();

  EXPECT_EQ(c.driver.send("command: delay 0"), "ok");
  EXPECT_TRUE(c.driver.send_only("quit"));
  EXPECT_EQ(c.client->wait_exit(seconds(30)), 0) << c.client->err();
}

// The font the client draws its status area with on display: the
// misc-fixed font nearest the menu font's size at start (13).
std::string status_font(const std::string &display) {
  Display *dpy = XOpenDisplay(display.c_str());
  if (!dpy) return "";
  int n = 0;
  char **names = XListFonts(dpy, FONT_PATTERN, 1000, &n);
  std::vector<int> sizes;
  for (int i = 0; i < n; i++) sizes.push_back(font_name_size(names[i]));
  const int at = font_nearest_index(sizes.data(), n, 13);
  std::string name = at >= 0 ? names[at] : "";
  if (names) XFreeFontNames(names);
  XCloseDisplay(dpy);
  return name;
}

// A stand-in that begins no reply to "add scalar", asked by the driver's
// "variables: activate temperature" on the model read: with Escape the
// person stops waiting (under a time-out far away), without it the driven
// line fails at the time-out.  Either way the line is answered ERROR, the
// case goes offline with the message, its server is stopped, and the
// client serves the next line.
void silent_server_is_given_up(bool escape) {
  qtest::DrivenClient c({"-timeout", escape ? "600" : "5"});
  ASSERT_TRUE(c.xvfb.ok());
  ASSERT_EQ(c.connect_driver(), "Hello Command Driver") << c.client->err();
  c.servers.set_extra_args(std::vector<std::string>{"-silent", "add scalar"});
  ASSERT_EQ(c.driver.send("connect: connect", 60000), "ok") << c.client->err();
  ASSERT_TRUE(c.servers.wait_started(1)) << c.client->err();
  const pid_t server = c.servers.started()[0];
  const std::vector<std::string> reading = {"data: format case",
                                            "data: path " + qtest::test_data(),
                                            "data: geometry vtk/mixed.vtk", "data: read"};
  for (const std::string &l : reading)
    ASSERT_EQ(c.driver.send(l, 60000), "ok") << l << "\n" << c.client->err();

  ASSERT_TRUE(c.driver.send_only("variables: activate temperature"));
  if (escape) {
    // The wait shows in the status area, its seconds counted on.
    const std::string font = status_font(c.xvfb.display());
    ASSERT_FALSE(font.empty());
    std::vector<std::string> texts;
    for (int s = 1; s <= 60; s++)
      texts.push_back("Waiting " + std::to_string(s) +
                      " s for 'Case 1': \"add scalar\" - Escape stops");
    const int first = qtest::screen_comes_to_show(c.xvfb.display(), font, texts, 60000);
    EXPECT_GE(first, 0) << "the status area shows the wait";
    const std::vector<std::string> later(texts.begin() + first + 1, texts.end());
    if (first >= 0) {
      EXPECT_GE(qtest::screen_comes_to_show(c.xvfb.display(), font, later, 60000), 0)
          << "the seconds waited go on from " << texts[first];
    }
    ASSERT_TRUE(qtest::key_over_graphics(c.xvfb.display(), "Escape"));
  }
  EXPECT_EQ(qtest::strip_nul(c.driver.recv(60000)), "ERROR") << c.client->err();
  const std::string err = c.client->err();
  EXPECT_NE(err.find(escape ? "the wait for the reply to \"add scalar\" was stopped"
                            : "no reply to \"add scalar\" began within 5.0 seconds"),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("Server for case 'Case 1' stopped answering; the case is now offline."),
            std::string::npos)
      << err;
  EXPECT_TRUE(qtest::wait_gone(server, 30000)) << "the silent server is stopped and reaped";
  EXPECT_NE(c.servers.log_of(server).find("silent in add scalar\n"), std::string::npos)
      << c.servers.log_of(server);
  if (escape) {
    EXPECT_FALSE(qtest::screen_shows_text(c.xvfb.display(), status_font(c.xvfb.display()),
                                          "- Escape stops"))
        << "the status area is put back";
  }
  // The case is offline: what needs its server fails; the client serves on.
  EXPECT_EQ(c.driver.send("variables: activate temperature", 30000), "ERROR");
  EXPECT_EQ(c.driver.send("command: delay 0"), "ok");
  EXPECT_TRUE(c.driver.send_only("quit"));
  EXPECT_EQ(c.client->wait_exit(seconds(30)), 0) << c.client->err();
}

TEST(LinkStall, EscapeStopsTheWaitForAServerThatBeginsNoReply) { silent_server_is_given_up(true); }

TEST(LinkStall, ADrivenLineWhoseServerBeginsNoReplyFailsAtTheTimeout) {
  silent_server_is_given_up(false);
}

// A tool tip up when a wait for a server begins goes once the pointer has
// left its icon during the wait: the pointer rests on the Color icon until
// its tip shows, the driver's line makes the client wait for a reply that
// never begins, the pointer moves onto the graphics area (the status area
// telling of the wait) and Escape stops the wait. The tip must then go.
TEST(LinkStall, ATipWhoseIconThePointerLeftDuringAWaitGoes) {
  qtest::DrivenClient c({"-timeout", "600"});
  ASSERT_TRUE(c.xvfb.ok());
  ASSERT_EQ(c.connect_driver(), "Hello Command Driver") << c.client->err();
  c.servers.set_extra_args(std::vector<std::string>{"-silent", "add scalar"});
  ASSERT_EQ(c.driver.send("connect: connect", 60000), "ok") << c.client->err();
  ASSERT_TRUE(c.servers.wait_started(1)) << c.client->err();
  for (const std::string &l : {std::string("data: format case"), "data: path " + qtest::test_data(),
                               std::string("data: geometry vtk/mixed.vtk"), std::string("data: read")})
    ASSERT_EQ(c.driver.send(l, 60000), "ok") << l << "\n" << c.client->err();
  const std::string display = c.xvfb.display();
  qtest::Toplevel_rect main_window;
  ASSERT_TRUE(qtest::viewable_window_rect(display, "Quivane", &main_window));
  // The Color icon, first of the icon strip below the menu bar.
  ASSERT_TRUE(qtest::xdotool_on(display, {"mousemove", std::to_string(main_window.x + 31),
                                          std::to_string(main_window.y + 52)}));
  qtest::Toplevel_rect tip;
  ASSERT_TRUE(qtest::wait_for_viewable_window(display, "Balloon Help", &tip, 30000))
      << "no tip on the icon";

  ASSERT_TRUE(c.driver.send_only("variables: activate temperature"));
  const std::string font = status_font(display);
  ASSERT_FALSE(font.empty());
  std::vector<std::string> texts;
  for (int s = 1; s <= 60; s++)
    texts.push_back("Waiting " + std::to_string(s) + " s for 'Case 1': \"add scalar\" - Escape stops");
  ASSERT_GE(qtest::screen_comes_to_show(display, font, texts, 60000), 0) << "no wait shown";
  // Off the icon onto the graphics area, and Escape there.
  ASSERT_TRUE(qtest::key_over_graphics(display, "Escape"));
  EXPECT_EQ(qtest::strip_nul(c.driver.recv(60000)), "ERROR") << c.client->err();
  // The client serves the driver again once the events of the wait are handled.
  EXPECT_EQ(c.driver.send("command: delay 0"), "ok");
  EXPECT_FALSE(qtest::viewable_window_rect(display, "Balloon Help", &tip))
      << "the tip stays up with the pointer away from its icon";
  EXPECT_TRUE(c.driver.send_only("quit"));
  EXPECT_EQ(c.client->wait_exit(seconds(30)), 0) << c.client->err();
}

TEST(LinkStall, AbsurdLineLengthIsRefusedAndTheNextDriverIsServed) {
  qtest::DrivenClient c({});
  ASSERT_TRUE(c.xvfb.ok());
  ASSERT_EQ(c.connect_driver(), "Hello Command Driver") << c.client->err();
  EXPECT_EQ(c.driver.send("command: delay 0"), "ok");
  // Answered and closed within a second.
  ASSERT_TRUE(c.driver.send_raw(std::string("\x7f\xff\xff\xff", 4)));
  EXPECT_EQ(c.driver.recv(1000), std::string("ERROR", 6));
  EXPECT_TRUE(c.driver.closed_by_peer(1000));
  c.driver.close();

  qtest::DriverClient next;
  ASSERT_TRUE(next.connect(c.port, 10000)) << c.client->err();
  EXPECT_EQ(next.greeting(), "Hello Command Driver");
  EXPECT_EQ(next.send("command: delay 0"), "ok");
  EXPECT_EQ(next.send("command: frobnicate"), "ERROR");
  EXPECT_TRUE(next.send_only("quit"));
  EXPECT_EQ(c.client->wait_exit(seconds(30)), 0) << c.client->err();
}

}  // namespace
