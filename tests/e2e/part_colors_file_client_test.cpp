// The default part colours a person gives in "quivane.part.colors.default",
// in the real client with the real stand-in: the mixed model (three parts,
// drawn unlit in the default view) read at start with the site's file, the
// user's own file in ~/.quivane7 beside it, or a user's file too old to
// take.  The graphics area shows the parts in the colours the file that
// counts lists, in turn, and in no other.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "case_servers.h"
#include "client_proc.h"
#include "harness.h"
#include "model_client.h"
#include "screenshot.h"

namespace {

// The colours of a capture by the channels they light (bit 0 red, 1 green,
// 2 blue): a smoothed edge over the black ground keeps its line's channels.
std::set<int> channel_sets(const std::set<unsigned long> &colours) {
  std::set<int> sets;
  for (unsigned long p : colours) {
    int lit = 0;
    for (int k = 0; k < 3; k++)
      if ((p >> (8 * (2 - k))) & 0xff) lit |= 1 << k;
    if (lit) sets.insert(lit);
  }
  return sets;
}

constexpr int R = 1, G = 2, B = 4;
const char *const Colors_file = "quivane.part.colors.default";
// Magenta, yellow and cyan.
const char *const Site_colors = "Version 7.0\n3\n1 0 1\n1 1 0\n0 1 1\n";

TEST(PartColorsFileClient, PartsTakeTheColoursOfTheFileThatCounts) {
  struct Case {
    const char *what;
    const char *user;  // the user's file, or null
    std::set<int> shown;
  } cases[] = {
      {"the site's file alone", nullptr, {R | B, R | G, G | B}},
      // White then cyan: the three parts take white, cyan, white.
      {"the user's file before the site's", "Version 7.0\n2\n1 1 1\n0 1 1\n", {R | G | B, G | B}},
      // Read, refused for its version: the six colours built in, not the site's.
      {"a user's file of version 5", "Version 5.0\n2\n1 1 1\n0 1 1\n", {R, G, B}},
      {"a user's file with a colour missing", "Version 7.0\n3\n1 1 1\n0 1 1\n", {R, G, B}},
      // A component that is no number from 0 to 1 spoils the file as a
      // missing one does: no part is drawn unseen (nan) or unlit (1e999).
      {"a user's file with a colour of nan", "Version 7.0\n2\nnan 0 0\n0 1 1\n", {R, G, B}},
      {"a user's file with a colour of 1e999", "Version 7.0\n2\n1 1 1\n0 1 1e999\n", {R, G, B}},
  };
  const std::string D = qtest::test_data();
  for (const Case &k : cases) {
    SCOPED_TRACE(k.what);
    qtest::TempDir install("qcolinst"), files("qcolfiles");
    ASSERT_TRUE(qtest::make_installation(install.path(), {{Colors_file, Site_colors}}));
    qtest::write_file(files.file("build.cmd"),
                      "VERSION 7.1\ndata_partbuild: begin\ndata_partbuild: select_all\n"
                      "data_partbuild: create\ndata_partbuild: end\n");
    std::map<std::string, std::string> home_files;
    if (k.user) home_files[std::string(".quivane7/") + Colors_file] = k.user;
    qtest::DrivenClient c({"-c", "-case", D + "/vtk/mixed_unit.vtk", "-p", files.file("build.cmd")},
                          install.path(), 1280, 1024, home_files);
    ASSERT_TRUE(c.xvfb.ok());
    ASSERT_EQ(c.connect_driver(), "Hello Command Driver") << c.client->err();
    ASSERT_EQ(c.driver.send("command: delay 0", 60000), "ok") << c.client->err();
    std::set<unsigned long> colours;
    // Settled once every part has been drawn in a colour of its own.
    const qtest::Pixels pic =
        qtest::settled_graphics(c, files.file("parts.ppm"), &colours,
                                [&](const std::set<unsigned long> &cs) {
                                  return channel_sets(cs).size() >= k.shown.size();
                                });
    ASSERT_TRUE(pic.ok());
    EXPECT_EQ(channel_sets(colours), k.shown);
    EXPECT_TRUE(c.driver.send_only("quit"));
    EXPECT_EQ(c.client->wait_exit(std::chrono::seconds(30)), 0) << c.client->err();
  }
}

}  // namespace
