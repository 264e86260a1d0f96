// The real client driven over loopback by the test driver: greeting,
// answers, closing the link, and command files played with nested "play:"
// lines, whose lines reach the session record.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <string>

#include "case_servers.h"
#include "client_proc.h"
#include "driver_client.h"
#include "harness.h"

namespace {

using std::chrono::seconds;

using qtest::DrivenClient;

TEST(DriverClient, AnswersLinesAndClosesTheLinkWhileTheClientGoesOn) {
  DrivenClient c({});
  ASSERT_TRUE(c.xvfb.ok());
  ASSERT_TRUE(c.driver.connect(c.port, 30000)) << c.client->err();
  EXPECT_EQ(c.driver.greeting(), "Hello Command Driver");
  EXPECT_EQ(c.driver.send("command: delay 0"), "ok");
  EXPECT_EQ(c.driver.send("command: frobnicate"), "ERROR");
  EXPECT_NE(c.client->err().find("\nERROR: command: The command does not exist.\n"),
            std::string::npos)
      << c.client->err();
  EXPECT_TRUE(c.driver.send_only("Close Command Driver"));
  EXPECT_TRUE(c.driver.closed_by_peer(5000));
  // The client goes on: it listens again, greets a new driver and answers it.
  qtest::DriverClient again;
  ASSERT_TRUE(again.connect(c.port, 30000)) << c.client->err();
  EXPECT_EQ(again.greeting(), "Hello Command Driver");
  EXPECT_EQ(again.send("command: delay 0"), "ok");
  again.close();
  EXPECT_TRUE(c.client->running()) << c.client->err();
  EXPECT_EQ(c.client->stop(SIGTERM), 128 + SIGTERM);
}

// The file of -p plays a nested file; every executed line (not the "play:"
// lines themselves) is in the session record, in the order it ran.
TEST(DriverClient, NestedCommandFilesReachTheSessionRecord) {
  qtest::TempDir files("qcmdfiles");
  qtest::write_file(files.file("inner.cmd"),
                    "VERSION 7.1\ncommand: delay_refresh ON\ncommand: delay_refresh OFF\n");
  qtest::write_file(files.file("outer.cmd"), "VERSION 7.1\ncommand: delay 0\nplay: " +
                                                 files.file("inner.cmd") +
                                                 "\ncommand: part_selection_by name\n");
  DrivenClient c({"-p", files.file("outer.cmd")});
  ASSERT_TRUE(c.xvfb.ok());
  ASSERT_TRUE(c.driver.connect(c.port, 30000)) << c.client->err();
  EXPECT_EQ(c.driver.greeting(), "Hello Command Driver");
  std::string record = qtest::session_record_name(c.client->err());
  ASSERT_NE(record, "") << c.client->err();
  EXPECT_EQ(qtest::read_file(record),
            "VERSION 7.10\ncommand: delay 0\ncommand: delay_refresh ON\n"
            "command: delay_refresh OFF\ncommand: part_selection_by name\n");
  EXPECT_TRUE(c.driver.send_only("quit"));
  EXPECT_EQ(c.client->wait_exit(seconds(30)), 0) << c.client->err();
}

// Once the Command dialog exists (the -p file built it), every driven line
// is settled under X synchronisation before it is answered; switching it on
// and off prints nothing: the driven lines leave standard error as it was.
TEST(DriverClient, DrivenLinesPrintNothingOnceTheCommandDialogExists) {
  qtest::TempDir files("qcmdsync");
  qtest::write_file(files.file("start.cmd"), "VERSION 7.1\ncommand: delay 0\n");
  DrivenClient c({"-p", files.file("start.cmd")});
  ASSERT_TRUE(c.xvfb.ok());
  ASSERT_TRUE(c.driver.connect(c.port, 30000)) << c.client->err();
  EXPECT_EQ(c.driver.greeting(), "Hello Command Driver");
  // A line the client refuses prints its error before it is answered: what
  // the client printed before it has been printed once the answer came.
  const std::string refused =
      "ERROR: command: The command does not exist.\nERROR: command: frobnicate - There is no such keyword.\n";
  ASSERT_EQ(c.driver.send("command: frobnicate"), "ERROR");
  const std::string before = c.client->err();
  ASSERT_EQ(before.substr(before.size() - std::min(before.size(), refused.size())), refused)
      << before;
  ASSERT_NE(qtest::session_record_name(before), "") << before;  // the -p line was played
  for (const char *line : {"command: delay 0", "command: part_selection_by name",
                           "command: delay_refresh ON", "command: delay_refresh OFF",
                           "command: part_selection_by number"})
    EXPECT_EQ(c.driver.send(line), "ok") << line;
  ASSERT_EQ(c.driver.send("command: frobnicate"), "ERROR");
  const std::string after = c.client->err();
  EXPECT_EQ(after.substr(before.size()), refused);
  EXPECT_EQ(after.find("SYNCHRONIZATION"), std::string::npos) << after;
  EXPECT_TRUE(c.driver.send_only("quit"));
  EXPECT_EQ(c.client->wait_exit(seconds(30)), 0) << c.client->err();
}

// A developer line this client does not know, or one written without the
// blank its keyword needs, only gets the echo: a command file holding such
// lines plays to its end, and the driver gets ok for each.
TEST(DriverClient, UnknownDeveloperLinesOnlyEchoAndFilesPlayOn) {
  qtest::TempDir files("qtestlines");
  const std::string played = files.file("dev.cmd"), marker = files.file("reached");
  qtest::write_file(played, "VERSION 7.1\ntest:part_info\ntest: frobnicate\n"
                            "shell: touch " + marker + "\n");
  DrivenClient c({});
  ASSERT_TRUE(c.xvfb.ok());
  ASSERT_TRUE(c.driver.connect(c.port, 30000)) << c.client->err();
  EXPECT_EQ(c.driver.greeting(), "Hello Command Driver");
  EXPECT_EQ(c.driver.send("play: " + played), "ok") << c.client->err();
  EXPECT_EQ(access(marker.c_str(), F_OK), 0) << c.client->err();
  for (const char *line : {"test:part_info", "test: frobnicate", "test:wave x"})
    EXPECT_EQ(c.driver.send(line), "ok") << line << c.client->err();
  // A bad value of a known keyword is still refused.
  EXPECT_EQ(c.driver.send("test: set_threads 4x"), "ERROR");
  const std::string err = c.client->err();
  EXPECT_NE(err.find("command string: test:part_info\r\n"), std::string::npos) << err;
  EXPECT_EQ(err.find("does not exist"), std::string::npos) << err;
  EXPECT_TRUE(c.driver.send_only("quit"));
  EXPECT_EQ(c.client->wait_exit(seconds(30)), 0) << c.client->err();
}

// Lines that fail over the driver link, a play or a context restore that
// ends at a refused line, a play whose files nest too deep, and a line
// holding a line feed: each is answered
// ERROR, and the session record keeps the failed lines as comments and no
// line nobody sent, so that it replays whole.
TEST(DriverClient, FailedLinesAreAnsweredErrorAndTheRecordReplaysWhole) {
  qtest::TempDir files("qcmdfail");
  const std::string played = files.file("last.cmd"), ctx = files.file("last.ctx");
  const std::string body = "view_transf: rotate 5 0 0\nview_transf: no_such_keyword 1";
  qtest::write_file(played, "VERSION 7.1\n" + body + "\n");
  // A file that plays itself: the tenth file open at once is refused.
  const std::string deep = files.file("deep.cmd");
  qtest::write_file(deep, "VERSION 7.1\ncommand: delay 0\nplay: " + deep + "\n");
  qtest::write_file(ctx, "VERSION 7.1\n" + body + "\n");
  DrivenClient c({});
  ASSERT_TRUE(c.xvfb.ok());
  ASSERT_TRUE(c.driver.connect(c.port, 30000)) << c.client->err();
  EXPECT_EQ(c.driver.greeting(), "Hello Command Driver");
  struct Line {
    std::string line, answer;
  } lines[] = {
      {"command: delay 0", "ok"},
      {"file: restore_context " + files.file("missing.ctx"), "ERROR"},
      {"query_interact: save", "ERROR"},
      {"play: " + played, "ERROR"},
      {"play: " + deep, "ERROR"},
      {"file: restore_context " + ctx, "ERROR"},
      {"query_interact: save " + files.file("nl") + "\nfile: quit", "ERROR"},
      {"command: delay 0\rcommand: delay 3", "ERROR"},
      {"file: image_window_xy -1 -1", "ERROR"},
      {"file: image_window_xy 300 200", "ok"},
  };
  for (const Line &l : lines) EXPECT_EQ(c.driver.send(l.line), l.answer) << l.line;
  const std::string err = c.client->err();
  EXPECT_NE(err.find("Command file " + played + " stopped at its line 3, which was refused"),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("Command file " + ctx + " stopped at its line 3, which was refused"),
            std::string::npos)
      << err;
  EXPECT_EQ(qtest::count_of(err, "Too many recursive command files, max = 10."), 1) << err;
  EXPECT_NE(err.find("The command from the driver holds a control character (code 10 at"),
            std::string::npos)
      << err;
  EXPECT_NE(access((files.file("nl") + "\nfile: quit").c_str(), F_OK), 0);
  EXPECT_TRUE(c.client->running());

  const std::string record = qtest::session_record_name(err);
  ASSERT_NE(record, "") << err;
  const std::string text = qtest::read_file(record);
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);)
    EXPECT_TRUE(l[0] == '#' || l == "VERSION 7.10" || l.rfind("command: delay 0", 0) == 0 ||
                l.rfind("view_transf: rotate", 0) == 0 || l == "file: image_window_xy 300 200")
        << "a failed line is live in the record: " << l << "\n" << text;
  for (const char *refused : {"# refused: query_interact: save\n",
                              "# refused: view_transf: no_such_keyword 1\n"})
    EXPECT_NE(text.find(refused), std::string::npos) << text;
  // The record replays to its end (from a copy: the record grows as it plays).
  const std::string copy = files.file("record.cmd");
  qtest::write_file(copy, text);
  EXPECT_EQ(c.driver.send("play: " + copy), "ok") << c.client->err();
  EXPECT_TRUE(c.driver.send_only("quit"));
  EXPECT_EQ(c.client->wait_exit(seconds(30)), 0) << c.client->err();
}

}  // namespace

namespace {

// A command file may part its values with tabs. Its lines run through the
// Command dialog's entry, which keeps each tab: a delay of "0<tab>5" is a
// delay of 0 (the first number), and the session record holds the lines
// the file held, byte for byte, not "05".
TEST(DriverClient, TabsInPlayedLinesAreRunAndRecordedAsTheFileHoldsThem) {
  qtest::TempDir files("qcmdtabs");
  const std::string played = files.file("tabs.cmd");
  const std::string lines = "command: delay 0\t5\ncommand: part_selection_by name\n";
  qtest::write_file(played, "VERSION 7.1\n" + lines);
  DrivenClient c({});
  ASSERT_TRUE(c.xvfb.ok());
  ASSERT_TRUE(c.driver.connect(c.port, 30000)) << c.client->err();
  EXPECT_EQ(c.driver.greeting(), "Hello Command Driver");
  EXPECT_EQ(c.driver.send("play: " + played), "ok") << c.client->err();
  const std::string record = qtest::session_record_name(c.client->err());
  ASSERT_NE(record, "") << c.client->err();
  EXPECT_EQ(qtest::read_file(record), "VERSION 7.10\n" + lines);
  EXPECT_TRUE(c.driver.send_only("quit"));
  EXPECT_EQ(c.client->wait_exit(seconds(30)), 0) << c.client->err();
}

}  // namespace
