// The connection defaults file as a person leaves it: the first case's
// server connected from File > Connect Server..., then the dialog opened
// again and other settings typed and applied with "Update Server
// Defaults". The file keeps the first case's settings, which the next
// start gives back to the first case; the typed ones are only the defaults
// of cases added later in this run. The real pointer and keys on the real
// main window, with the real stand-in server.
#include <gtest/gtest.h>
// After gtest: X defines None.
#include <Xm/RowColumn.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/ui/main_window.h"
#include "client/conect.h"
#include "harness.h"
#include "inproc_main_window.h"
#include "pointer_acts.h"
#include "state/ui/file_menu.h"
#include "ui/connect_dialog.h"
#include "xt_shell.h"

namespace {

// File > Connect Server... chosen with the pointer; true once the dialog shows.
bool open_connect_dialog() {
  if (!qtest::click_widget(qtest::main_menu_cascade("File"))) return false;
  if (!qtest::inproc_wait_for([] { return File_menu[1].widget && XtIsRealized(File_menu[1].widget) &&
                                          XtIsManaged(XtParent(File_menu[1].widget)); }))
    return false;
  if (!qtest::click_widget(File_menu[1].widget)) return false;
  return qtest::inproc_wait_for([] { return Connect_dialog && XtIsManaged(Connect_dialog); });
}

TEST(ConnectDefaultsFile, UpdateServerDefaultsKeepsTheFirstCasesSettingsInTheFile) {
  // A window of its own: the server connected here stays for the process.
  const std::vector<std::string> args = {"-nb"};
  if (qtest::inproc_test_ran_alone(1280, 1024, args)) return;
  ASSERT_TRUE(qtest::inproc_main_window(1280, 1024, args));
  ASSERT_EQ(Online[1], 0);
  const std::string file = std::string(getenv("HOME")) + "/.quivane7/" + CON_DEFAULT_FILE;
  ASSERT_NE(access(CON_DEFAULT_FILE, F_OK), 0) << "a defaults file in the working folder";

  char host[256] = "";
  gethostname(host, sizeof host - 1);
  const std::string server = qtest::server_bin();
  ASSERT_TRUE(open_connect_dialog());
  EXPECT_EQ(qtest::xt_label_text(Conn_connect_but), "Connect Server");
  ASSERT_TRUE(qtest::type_into(Conn_mach_text, "localhost", false));
  ASSERT_TRUE(qtest::type_into(Conn_exec_text, server, false));
  ASSERT_TRUE(qtest::click_widget(Conn_connect_but));
  ASSERT_TRUE(qtest::inproc_wait_for([] { return Online[1] == 1; }, 30000));
  const std::string first = "server\nmachine localhost\nexecutable " + server +
                            "\ndirectory \nlogin_id \n";
  EXPECT_EQ(qtest::read_file(file), first);

  ASSERT_TRUE(open_connect_dialog());
  EXPECT_EQ(qtest::xt_label_text(Conn_connect_but), "Update Server Defaults");
  ASSERT_TRUE(qtest::type_into(Conn_exec_text, "/opt/other.server", false));
  ASSERT_TRUE(qtest::type_into(Conn_workdir_text, "/data/later", false));
  ASSERT_TRUE(qtest::click_widget(Conn_connect_but));
  EXPECT_EQ(qtest::read_file(file), first);
  // The typed settings wait for the cases added later: Show Server
  // Defaults shows them.
  ASSERT_TRUE(qtest::click_widget(Conn_showdefault_but));
  EXPECT_EQ(qtest::field_text(Conn_exec_text), "/opt/other.server");
  EXPECT_EQ(qtest::field_text(Conn_workdir_text), "/data/later");
  connect_stop_server(0, 1);
}

}  // namespace
