// A server start that fails says why: "-c nosuchhost.invalid" with no
// remote shell on this machine (the default /usr/bsd/rsh is missing and no
// ssh is on PATH), and "-cm" on a port another program listens on.  The
// client runs in this process with the real main window; its first expose
// makes the start, as the program does.
#include <gtest/gtest.h>
// After gtest: X defines None.
#include <Xm/Label.h>
#include <Xm/Text.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "app/ui/main_window.h"
#include "client/testcmd.h"
#include "harness.h"
#include "inproc_main_window.h"
#include "ui/general_windep.h"
#include "ui/interf_init.h"
#include "ui/message_window.h"
#include "ui/textc_windep.h"
#include "xm_lists.h"

namespace {

std::string message_window_text() {
  char *t = Main_textport ? XmTextGetString(Main_textport) : nullptr;
  std::string text = t ? t : "";
  XtFree(t);
  return text;
}

// PATH as the test found it is put back when the test ends, however it
// ends: the later tests of the process run programs (xdotool) from it.
struct KeepPath {
  KeepPath() {
    const char *p = getenv("PATH");
    had = p != nullptr;
    if (p) path = p;
  }
  ~KeepPath() {
    if (had) setenv("PATH", path.c_str(), 1);
    else unsetenv("PATH");
  }
  bool had = false;
  std::string path;
};

TEST(StartFailure, TheCauseReachesTheMessageWindowAtErrorSeverity) {
  const KeepPath keep_path;
  if (access("/usr/bsd/rsh", X_OK) == 0) GTEST_SKIP() << "this machine has /usr/bsd/rsh";
  // PATH holds only the X server the harness starts: no ssh to fall back on.
  qtest::TempDir bin("qnossh");
  std::string xvfb;
  for (const char *dir : {"/usr/bin", "/usr/local/bin", "/bin"})
    if (access((std::string(dir) + "/Xvfb").c_str(), X_OK) == 0) {
      xvfb = std::string(dir) + "/Xvfb";
      break;
    }
  ASSERT_FALSE(xvfb.empty());
  ASSERT_EQ(symlink(xvfb.c_str(), bin.file("Xvfb").c_str()), 0);
  setenv("PATH", bin.path().c_str(), 1);
  char shell[RSH_TEXT];
  remote_shell_in_use(shell);
  ASSERT_STREQ(shell, "/usr/bsd/rsh");

  if (qtest::inproc_test_ran_alone(1024, 768, {"-c", "nosuchhost.invalid"})) return;
  ASSERT_TRUE(qtest::inproc_main_window(1024, 768, {"-c", "nosuchhost.invalid"}));
  // The first expose starts the server; the error box tells the end of it.
  ASSERT_TRUE(qtest::inproc_wait_for(
      [] { return Err_dialog && XtIsManaged(Err_dialog); }, 20000));

  std::string lines = message_window_text();
  EXPECT_NE(lines.find("ERROR: sh: "), std::string::npos) << lines;
  EXPECT_NE(lines.find("/usr/bsd/rsh"), std::string::npos) << lines;
  EXPECT_NE(lines.find("ERROR: The started server ended before it connected."),
            std::string::npos)
      << lines;
  EXPECT_EQ(Main_info_curlevel, 3);
  Pixel info = 0;
  XtVaGetValues(Main_info_button, XmNbackground, &info, nullptr);
  EXPECT_EQ(info, Red.pixel);
  EXPECT_TRUE(Main_message_dialog && XtIsManaged(Main_message_dialog));

  // The box: its own text first, then the causes.
  std::string box = qtest::xm_label_text(Disperr_errlabel);
  EXPECT_EQ(box.rfind("ERROR: Error starting up the Quivane server.\n", 0), 0u) << box;
  EXPECT_NE(box.find("/usr/bsd/rsh"), std::string::npos) << box;
  EXPECT_NE(box.find("The started server ended before it connected."), std::string::npos) << box;
}

// The port the client is told to listen on is taken by another program:
// the reason the channel could not be made (the system's words) is in the
// error box the person sees, not only on standard error.
TEST(StartFailure, AServerPortInUseIsNamedInTheBox) {
  // The run that builds the window of these options may be a new process
  // of this program: the port is held here and handed on by its number.
  static const char *const Env = "QTEST_HELD_SERVER_PORT";
  int held = -1;
  if (!getenv(Env)) {
    held = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(held, 0);
    const int port = qtest::free_tcp_port();
    struct sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    a.sin_port = htons((uint16_t)port);
    ASSERT_EQ(bind(held, (struct sockaddr *)&a, sizeof a), 0);
    ASSERT_EQ(listen(held, 1), 0);
    setenv(Env, std::to_string(port).c_str(), 1);
  }
  const std::vector<std::string> args = {"-cm", "-ports", getenv(Env)};
  struct Release {
    int fd;
    ~Release() {
      if (fd >= 0) close(fd);
      if (fd >= 0) unsetenv("QTEST_HELD_SERVER_PORT");
    }
  } release{held};

  if (qtest::inproc_test_ran_alone(1024, 768, args)) return;
  ASSERT_TRUE(qtest::inproc_main_window(1024, 768, args));
  ASSERT_TRUE(qtest::inproc_wait_for(
      [] { return Err_dialog && XtIsManaged(Err_dialog); }, 20000));
  EXPECT_EQ(qtest::xm_label_text(Disperr_errlabel),
            "ERROR: Error starting up the Quivane server.\nccstrt: Address already in use");
  std::string lines = message_window_text();
  EXPECT_NE(lines.find("ERROR: ccstrt: Address already in use"), std::string::npos) << lines;
}

}  // namespace
