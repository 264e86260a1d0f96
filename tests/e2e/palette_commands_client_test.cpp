// The "function:" lines the palette editor records for an edit of level 2
// of the temperature palette, sent to the real client over the command
// driver, change that one level; the same lines replayed in a fresh run
// (its own X server, home and stand-in server) give the same palette, and
// a palette file saved in the first run restores onto the fresh run's
// temperature.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "case_servers.h"
#include "client_proc.h"
#include "driver_client.h"
#include "harness.h"
#include "model_client.h"

namespace {

// The level values of the first block of a palette file.
std::vector<float> file_levels(const std::string &text) {
  std::vector<float> out;
  std::istringstream in(text.substr(text.find("\nvalues\n") + 8));
  std::string line;
  while (std::getline(in, line)) {
    float v;
    if (sscanf(line.c_str(), "%f", &v) != 1) break;
    out.push_back(v);
  }
  return out;
}

class PaletteCommandsClient : public qtest::ModelClientTest {
 protected:
  static std::string send_to(qtest::DrivenClient &c, const std::string &line) {
    return c.driver.send(line, 30000);
  }
  // The lines an apply of level 2 set to value records: the levels from 2
  // up, each with its value, between modify_begin and modify_end.
  static std::vector<std::string> recorded_edit(const std::vector<float> &levels, float value) {
    std::vector<std::string> lines = {"function: palette temperature", "function: modify_begin"};
    for (size_t l = 1; l < levels.size(); l++) {
      char v[64];
      snprintf(v, sizeof v, "function: value %.4e", l == 1 ? value : levels[l]);
      lines.push_back("function: edit_level " + std::to_string(l + 1));
      lines.push_back(v);
    }
    lines.push_back("function: modify_end");
    return lines;
  }
};

TEST_F(PaletteCommandsClient, ARecordedEditReplaysInAFreshRunAndItsFileRestoresThere) {
  ASSERT_EQ(send("variables: activate temperature"), "ok") << c_->client->err();
  const std::string before = files_->file("before.pal"), edited = files_->file("edited.pal");
  ASSERT_EQ(send("function: save_all " + before), "ok") << c_->client->err();
  const std::vector<float> levels = file_levels(qtest::read_file(before));
  ASSERT_EQ(levels.size(), 5u) << qtest::read_file(before);
  const float value = (levels[0] + levels[1]) / 2;
  const std::vector<std::string> lines = recorded_edit(levels, value);
  for (const std::string &line : lines) ASSERT_EQ(send(line), "ok") << line << "\n" << c_->client->err();
  ASSERT_EQ(send("function: save_all " + edited), "ok");
  std::vector<float> want = levels;
  want[1] = value;
  const std::vector<float> got = file_levels(qtest::read_file(edited));
  ASSERT_EQ(got.size(), want.size());
  for (size_t l = 0; l < want.size(); l++) EXPECT_NEAR(got[l], want[l], 1e-4f) << "level " << l + 1;
  EXPECT_EQ(send("function: #_of_levels 30"), "ERROR") << "a count the palette cannot hold";

  // A fresh run of the same model.
  qtest::DrivenClient fresh(std::vector<std::string>{"-c", "-case", qtest::test_data() + model_file(),
                                                     "-p", files_->file("build.cmd")});
  ASSERT_TRUE(fresh.xvfb.ok());
  ASSERT_EQ(fresh.connect_driver(), "Hello Command Driver") << fresh.client->err();
  ASSERT_EQ(send_to(fresh, "command: delay 0"), "ok");
  ASSERT_EQ(send_to(fresh, "variables: activate temperature"), "ok") << fresh.client->err();
  for (const std::string &line : lines) ASSERT_EQ(send_to(fresh, line), "ok") << line;
  const std::string replayed = files_->file("replayed.pal");
  ASSERT_EQ(send_to(fresh, "function: save_all " + replayed), "ok");
  EXPECT_EQ(qtest::read_file(replayed), qtest::read_file(edited));
  // The first run's file before the edit, restored onto this run's variable.
  const std::string restored = files_->file("restored.pal");
  ASSERT_EQ(send_to(fresh, "function: restore " + before), "ok") << fresh.client->err();
  ASSERT_EQ(send_to(fresh, "function: save_all " + restored), "ok");
  EXPECT_EQ(qtest::read_file(restored), qtest::read_file(before));
  EXPECT_TRUE(fresh.driver.send_only("quit"));
  EXPECT_EQ(fresh.client->wait_exit(std::chrono::seconds(30)), 0) << fresh.client->err();
}

}  // namespace
