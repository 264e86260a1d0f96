// A full backup archive of a session of the real client with the real
// stand-in server, restored in a fresh client: the mixed model read at
// start, coloured by its temperature and turned, is saved with
// "file: save_full_backup"; a new client (its own X server, HOME and
// servers) restores it with "file: restore_full_backup", its stand-in
// reading its own archive back, and shows the same picture within one
// colour level.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "case_servers.h"
#include "client_proc.h"
#include "driver_client.h"
#include "harness.h"
#include "model_client.h"
#include "screenshot.h"

namespace {

// Pixels whose colours differ by more than one level of a five-level palette
// (a quarter of the full scale in one channel), and those that are not
// background in a.
struct Picture_diff {
  long differing = 0, model = 0;
};

Picture_diff compare(const qtest::Pixels &a, const qtest::Pixels &b) {
  Picture_diff d;
  for (int y = 0; y < a.h; y++)
    for (int x = 0; x < a.w; x++) {
      const unsigned char *p = a.at(x, y), *q = b.at(x, y);
      if (p[0] + p[1] + p[2] > 24) d.model++;
      for (int k = 0; k < 3; k++)
        if (std::abs(p[k] - q[k]) > 64) {
          d.differing++;
          break;
        }
    }
  return d;
}

// Distinct colours of the model's pixels.
size_t model_colours(const qtest::Pixels &a) {
  std::vector<int> seen;
  for (int y = 0; y < a.h; y++)
    for (int x = 0; x < a.w; x++) {
      const unsigned char *p = a.at(x, y);
      if (p[0] + p[1] + p[2] <= 24) continue;
      int c = p[0] << 16 | p[1] << 8 | p[2];
      bool known = false;
      for (int s : seen) known = known || s == c;
      if (!known && seen.size() < 64) seen.push_back(c);
    }
  return seen.size();
}

class FullBackupClient : public qtest::ModelClientTest {};

TEST_F(FullBackupClient, ColouredTurnedModelComesBackInAFreshClient) {
  for (const char *line :
       {"variables: activate temperature", "part: select_all", "part: modify_begin",
        "part: colorby_palette temperature", "part: modify_end", "view_transf: rotate 35 -25 0"})
    ASSERT_EQ(send(line), "ok") << line << "\n" << c_->client->err();
  qtest::Pixels before = shot("before");
  ASSERT_TRUE(before.ok());
  ASSERT_GT(model_colours(before), 3u) << "the model shows coloured by its temperature";

  const std::string archive = files_->file("session.archive");
  ASSERT_EQ(send("file: save_full_backup " + archive), "ok") << c_->client->err();
  std::string archived = qtest::read_file(archive);
  ASSERT_FALSE(archived.empty());
  // The information file names the server's archive (relative to the
  // server's directory, which it also gives), and the server wrote it.
  size_t at = archived.find(".serverbkup");
  ASSERT_NE(at, std::string::npos) << archived;
  size_t from = archived.find_last_of(" \n", at) + 1;
  std::string server_archive = archived.substr(from, at + 11 - from);
  const std::string dir_key = "case_connect_directory ";
  size_t d = archived.find(dir_key);
  ASSERT_NE(d, std::string::npos) << archived;
  d += dir_key.size();
  if (server_archive[0] != '/')
    server_archive = archived.substr(d, archived.find('\n', d) - d) + "/" + server_archive;
  EXPECT_EQ(qtest::read_file(server_archive).rfind("QUIVANE7 SERVER ARCHIVE 2\n", 0), 0u)
      << server_archive << "\n" << archived;

  // A fresh client: its own display, home and servers, nothing read.
  qtest::DrivenClient fresh({"-c"});
  ASSERT_TRUE(fresh.xvfb.ok());
  ASSERT_TRUE(fresh.driver.connect(fresh.port, 30000)) << fresh.client->err();
  ASSERT_EQ(fresh.driver.greeting(), "Hello Command Driver");
  ASSERT_EQ(fresh.driver.send("command: delay 0", 30000), "ok");
  // The information file names the client archive relative to the directory
  // the client ran in: the fresh client runs in a directory of its own, so
  // the client archive goes there as a user would carry it along.
  const std::string client_key = "client ";
  size_t cl = archived.find("\n" + client_key);
  ASSERT_NE(cl, std::string::npos) << archived;
  cl += 1 + client_key.size();
  const std::string client_file = archived.substr(cl, archived.find('\n', cl) - cl);
  if (client_file[0] != '/')
    qtest::write_file(fresh.home.file(client_file),
                      qtest::read_file(c_->home.file(client_file)));
  ASSERT_EQ(fresh.driver.send("file: restore_full_backup " + archive, 60000), "ok")
      << fresh.client->err();
  // The fresh client's server read its archive back.
  ASSERT_FALSE(fresh.servers.started().empty());
  const std::string log = fresh.servers.log_of(fresh.servers.started().back());
  EXPECT_NE(log.find("data backup restored " + server_archive + " -> 1"), std::string::npos)
      << log;
  qtest::Pixels after = qtest::settled_graphics(fresh, files_->file("after.ppm"));
  ASSERT_TRUE(after.ok());
  ASSERT_EQ(after.w, before.w);
  ASSERT_EQ(after.h, before.h);
  Picture_diff diff = compare(before, after);
  EXPECT_GT(diff.model, 500) << "the model shows";
  EXPECT_LE(diff.differing, before.w * before.h / 1000)
      << "pixels off by more than one colour level; model pixels " << diff.model;

  EXPECT_TRUE(fresh.driver.send_only("quit"));
  EXPECT_EQ(fresh.client->wait_exit(std::chrono::seconds(30)), 0) << fresh.client->err();
}

}  // namespace
