// The way back after a case's server dies, with the real client driven over
// its driver link and the real stand-in: the server dies in the middle of
// its reply to an isosurface, the case goes offline with a message that says
// how to get it back, and connecting a server for it again reads the case's
// files again, so that its parts and the same isosurface are made again.
// The client's server child keeps the server's own name.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "case_servers.h"
#include "client_proc.h"
#include "driver_client.h"
#include "forked.h"
#include "harness.h"

namespace {

using std::chrono::seconds;

// The first line of /proc/<pid>/<what>, "" when it cannot be read.
std::string proc_line(pid_t pid, const char *what) {
  std::string text = qtest::read_file("/proc/" + std::to_string(pid) + "/" + what);
  return text.substr(0, text.find('\n'));
}

// The parent of pid, from the fourth field of /proc/<pid>/stat.
pid_t parent_of(pid_t pid) {
  std::string stat = proc_line(pid, "stat");
  size_t close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  int ppid = -1;
  char state = 0;
  return sscanf(stat.c_str() + close + 1, " %c %d", &state, &ppid) == 2 ? ppid : -1;
}

// "isosurf N: type ... -> E" of the first isosurface in a server log: the
// text from "type" to the end of the line (variable, value, parents and the
// element count), or "" when there is none.
std::string isosurface_made(const std::string &log) {
  size_t at = log.find("isosurf ");
  if (at == std::string::npos) return "";
  size_t type = log.find(": type", at), eol = log.find('\n', at);
  if (type == std::string::npos || type > eol) return "";
  return log.substr(type, eol - type);
}

// The element count after "-> " of an isosurface_made text; -1 none.
int elements_of(const std::string &made) {
  size_t arrow = made.rfind("-> ");
  return arrow == std::string::npos ? -1 : atoi(made.c_str() + arrow + 3);
}

// The isosurface lines: temperature 6.5 over parts 1 to 3; the driver's
// last answer, or the line that failed and its answer.
std::string make_isosurface(qtest::DrivenClient &c) {
  std::string answer;
  for (const char *line : {"part: select_begin", " 1 2 3", "part: select_end", "isos: begin",
                           "isos: variable temperature", "isos: value 6.5", "isos: create"}) {
    answer = c.driver.send(line, 60000);
    if (answer != "ok") return std::string(line) + ": " + answer;
  }
  return answer;
}

// Sends lines while they are answered "ok": "ok", or the line that was not
// and its answer.
std::string send_all(qtest::DrivenClient &c, const std::vector<std::string> &lines) {
  for (const std::string &line : lines) {
    std::string answer = c.driver.send(line, 60000);
    if (answer != "ok") return line + ": " + answer;
  }
  return "ok";
}

const std::vector<std::string> Load_parts = {"data_partbuild: begin", "data_partbuild: select_all",
                                             "data_partbuild: create", "data_partbuild: end"};

// Reads the mixed model and loads its three parts.
std::string read_model(qtest::DrivenClient &c) {
  std::string read = send_all(c, {"data: format case", "data: path " + qtest::test_data(),
                                  "data: geometry vtk/mixed.vtk", "data: read"});
  return read == "ok" ? send_all(c, Load_parts) : read;
}

// Reads the mixed model, loads its three parts and makes an isosurface of
// temperature over them; the driver's answer to the last line.
std::string read_and_make_isosurface(qtest::DrivenClient &c) {
  std::string read = read_model(c);
  return read == "ok" ? make_isosurface(c) : read;
}

}  // namespace

TEST(CaseRecovery, ServerDyingMidReplyIsReplacedAndTheSameIsosurfaceMadeAgain) {
  qtest::DrivenClient c({});
  ASSERT_TRUE(c.xvfb.ok());
  ASSERT_EQ(c.connect_driver(), "Hello Command Driver") << c.client->err();
  // The first server dies in its reply to the second isosurface it is asked for.
  c.servers.set_extra_args("-die isosurf:2");
  ASSERT_EQ(c.driver.send("connect: connect", 30000), "ok") << c.client->err();
  ASSERT_TRUE(c.servers.wait_started(1)) << c.client->err();
  const pid_t first = c.servers.started()[0];

  // The client's server child goes by the server's own name.
  EXPECT_EQ(proc_line(first, "comm"), "quivane7.server");
  EXPECT_EQ(proc_line(parent_of(first), "comm"), "quivane7");

  ASSERT_EQ(read_and_make_isosurface(c), "ok") << c.client->err();
  const std::string made = isosurface_made(c.servers.log_of(first));
  ASSERT_GT(elements_of(made), 0) << c.servers.log_of(first);

  c.servers.set_extra_args("");
  // The isosurface its server died making is a failed line, not "ok".
  EXPECT_EQ(make_isosurface(c), "isos: create: ERROR") << c.client->err();
  EXPECT_TRUE(qtest::wait_gone(first, 30000));
  EXPECT_NE(c.servers.log_of(first).find("died in isosurf"), std::string::npos);
  // The message wraps its lines: its sentences are looked for one by one.
  const std::string err = c.client->err();
  for (const char *text : {"Server for case 'Case 1' stopped answering; the case is now offline.",
                           "connect a server for it again", "its files are then read again."})
    EXPECT_NE(err.find(text), std::string::npos) << text << "\n" << err;
  // Nothing of the case is served while it is offline.
  EXPECT_EQ(c.driver.send("data: read", 30000), "ERROR");

  // A new server; the case's files are read again by their own names.
  ASSERT_EQ(c.driver.send("connect: connect", 60000), "ok") << c.client->err();
  ASSERT_TRUE(c.servers.wait_started(2)) << c.client->err();
  const pid_t second = c.servers.started()[1];
  EXPECT_NE(c.client->err().find("Case 'Case 1' has a new server and its files were read again."),
            std::string::npos)
      << c.client->err();
  const std::string log = c.servers.log_of(second);
  EXPECT_NE(log.find("mixed.vtk"), std::string::npos) << log;
  EXPECT_EQ(c.driver.send("connect: connect"), "ERROR") << "the case has its server";

  // The parts are loaded again and the same isosurface is made again.
  ASSERT_EQ(send_all(c, Load_parts), "ok") << c.client->err();
  ASSERT_EQ(make_isosurface(c), "ok") << c.client->err();
  const std::string again = isosurface_made(c.servers.log_of(second));
  EXPECT_EQ(elements_of(again), elements_of(made)) << made << "\n" << again;
  EXPECT_NE(again.find("value 6.5"), std::string::npos) << again;

  EXPECT_TRUE(c.driver.send_only("quit"));
  EXPECT_EQ(c.client->wait_exit(seconds(30)), 0) << c.client->err();
}

// A line whose server dies in the middle of its exchange is answered with
// an error, whatever the line made of the rest: each line below meets a
// server that dies in its reply to the request named, and after each the
// case is connected again and its parts loaded for the next.
TEST(CaseRecovery, LinesWhoseServerDiesInTheirExchangeAnswerError) {
  struct Row {
    const char *request;  // the request whose reply the server dies in
    std::vector<std::string> before;
    const char *line;
  } rows[] = {
      {"add scalar", {}, "variables: activate temperature"},
      {"isosurf",
       {"part: select_begin", " 1 2 3", "part: select_end", "isos: begin", "isos: variable temperature",
        "isos: value 6.5"},
       "isos: create"},
      {"clip",
       {"part: select_begin", " 1", "part: select_end", "clip: begin", "clip: tool plane",
        "clip: plane 1 0 0 1", "clip: plane 2 2 0 1", "clip: plane 3 2 2 1", "clip: plane_extents infinite",
        "clip: domain in_out"},
       "clip: create"},
      {"traces",
       {"variables: activate velocity", "part: select_begin", " 1", "part: select_end", "ptrace: begin",
        "ptrace: variable velocity", "ptrace: elt_point 0.5 0.5 0.5"},
       "ptrace: create"},
  };
  qtest::DrivenClient c({});
  ASSERT_TRUE(c.xvfb.ok());
  ASSERT_EQ(c.connect_driver(), "Hello Command Driver") << c.client->err();
  size_t started = 0;
  for (const Row &row : rows) {
    c.servers.set_extra_args(std::vector<std::string>{"-die", row.request});
    // The first server reads the model; a later one reads its files again.
    ASSERT_EQ(c.driver.send("connect: connect", 60000), "ok") << row.line << "\n" << c.client->err();
    ASSERT_TRUE(c.servers.wait_started(++started)) << c.client->err();
    const pid_t server = c.servers.started().back();
    ASSERT_EQ(started == 1 ? read_model(c) : send_all(c, Load_parts), "ok") << row.line << "\n" << c.client->err();
    ASSERT_EQ(send_all(c, row.before), "ok") << row.line << "\n" << c.client->err();
    EXPECT_EQ(c.driver.send(row.line, 60000), "ERROR") << row.line << "\n" << c.client->err();
    EXPECT_TRUE(qtest::wait_gone(server, 30000)) << row.line;
    EXPECT_NE(c.servers.log_of(server).find(std::string("died in ") + row.request), std::string::npos)
        << row.line << "\n" << c.servers.log_of(server);
  }
  // The client goes on.
  EXPECT_EQ(c.driver.send("command: delay 0"), "ok");
  EXPECT_TRUE(c.driver.send_only("quit"));
  EXPECT_EQ(c.client->wait_exit(seconds(30)), 0) << c.client->err();
}
