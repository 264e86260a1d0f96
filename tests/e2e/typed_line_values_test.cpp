// A typed line's value that is not a number the keyword takes: the line is
// refused (the driver gets ERROR) with a message that names the category,
// the keyword and the value as typed, whichever category reads it, and the
// client serves the next line.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "client_proc.h"
#include "driver_client.h"
#include "harness.h"

namespace {

using std::chrono::seconds;

TEST(TypedLineValues, ARefusedValueIsNamedWithItsKeyword) {
  qtest::DrivenClient c({"-c"});
  ASSERT_TRUE(c.xvfb.ok());
  ASSERT_EQ(c.connect_driver(), "Hello Command Driver") << c.client->err();
  ASSERT_TRUE(c.servers.wait_started(1)) << c.client->err();
  struct Row {
    const char *line;
    const char *message;
  } rows[] = {
      {"isos: value abc", "isos: value - Bad parameter: \"abc\" is not a number."},
      {"isos: min 1.5x", "isos: min - Bad parameter: \"1.5x\" is not a number."},
      {"clip: value nan", "clip: value - Bad parameter: \"nan\" is not a number."},
      {"view_transf: rotate 1 1e999 0",
       "view_transf: rotate - Bad parameter: \"1e999\" is not a number."},
      {"command: delay soon", "command: delay - Bad parameter: \"soon\" is not a number."},
      {"function: value twelve",
       "function: value - Bad parameter: \"twelve\" is not a number."},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.line);
    EXPECT_EQ(c.driver.send(r.line), "ERROR") << c.client->err();
    EXPECT_NE(c.client->err().find(r.message), std::string::npos) << c.client->err();
  }
  EXPECT_EQ(c.driver.send("command: delay 0"), "ok") << "the next line is served";
  EXPECT_TRUE(c.driver.send_only("quit"));
  EXPECT_EQ(c.client->wait_exit(seconds(30)), 0) << c.client->err();
}

}  // namespace
