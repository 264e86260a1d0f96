// A typed line's value that is not a number the keyword takes: the line is
// refused (the driver gets ERROR) with the category's own message where it
// has one, followed by a message that names the category, the keyword and
// the value as typed, whichever category reads it; the client serves the
// next line. A whole number written with a fraction, as older record files
// write them, is taken.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "case_servers.h"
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
    const char *own;  // the category's own message, shown first ("" none)
    const char *message;
  } rows[] = {
      {"isos: value abc", "value: Bad parameter",
       "isos: value - Bad parameter: \"abc\" is not a number."},
      {"isos: value 1e999", "", "isos: value - Bad parameter: \"1e999\" is too large a number."},
      {"clip: value nan", "", "clip: value - Bad parameter: \"nan\" is not a number."},
      {"clip: value 1.5x", "clip: Bad parameter",
       "clip: value - Bad parameter: \"1.5x\" is not a number."},
      {"view_transf: rotate 1 1e999 0", "",
       "view_transf: rotate - Bad parameter: \"1e999\" is too large a number."},
      {"view_transf: rotate 1 abc 0", "view_transf: Incorrect transform parameter.",
       "view_transf: rotate - Bad parameter: \"abc\" is not a number."},
      {"command: delay soon", "command:  incorrect delay value",
       "command: delay - Bad parameter: \"soon\" is not a number."},
      {"function: value twelve", "",
       "function: value - Bad parameter: \"twelve\" is not a number."},
      {"function: #_of_levels inf", "",
       "function: #_of_levels - Bad parameter: \"inf\" is not a number."},
      {"varextcfd: gas_constant -nan", "",
       "varextcfd: gas_constant - Bad parameter: \"-nan\" is not a number."},
      {"varextcfd: gas_constant R", "",
       "varextcfd: gas_constant - Bad parameter: \"R\" is not a number."},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.line);
    const size_t from = c.client->err().size();
    EXPECT_EQ(c.driver.send(r.line), "ERROR") << c.client->err();
    // (a long message is broken at a blank)
    std::string err = c.client->err().substr(from);
    for (char &ch : err)
      if (ch == '\n') ch = ' ';
    const size_t named = err.find(r.message);
    EXPECT_NE(named, std::string::npos) << err;
    if (r.own[0]) {
      const size_t own = err.find(r.own);
      EXPECT_NE(own, std::string::npos) << err;
      EXPECT_LT(own, named) << err;
    }
  }
  // A whole number written with a fraction is taken as the whole number.
  EXPECT_EQ(c.driver.send("command: delay 0.000000"), "ok") << c.client->err();
  EXPECT_EQ(c.driver.send("file: image_window_xy 640.000000 480.000000"), "ok") << c.client->err();
  EXPECT_EQ(c.driver.send("file: image_window_xy 640.5x 480"), "ERROR") << c.client->err();
  EXPECT_NE(c.client->err().find("file: image_window_xy - Bad parameter: \"640.5x\" is not a number."),
            std::string::npos) << c.client->err();
  EXPECT_EQ(c.driver.send("command: delay 0"), "ok") << "the next line is served";
  EXPECT_TRUE(c.driver.send_only("quit"));
  EXPECT_EQ(c.client->wait_exit(seconds(30)), 0) << c.client->err();
}

}  // namespace
