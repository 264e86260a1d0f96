// The refusals of lines that write or read a file a person names, in the
// real client with the real stand-in server: each says what failed, naming
// the file and the reason, after the program's own message.  A measured
// file the server cannot read, a context or a VRML export whose name is too
// long for its companion files, a scenario directory whose files' names
// would be too long; and a save line inside an open scenario description
// block, which is taken as text and says so instead of passing for a save.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "harness.h"
#include "model_client.h"

namespace {

class FailureMessages : public qtest::ModelClientTest {
 protected:
  // The lines sent in turn, each answered as expected in turn; what the
  // client printed meanwhile, as one line (a long message is broken into
  // lines).
  std::string said_by(const std::vector<std::pair<std::string, std::string>> &lines) {
    const size_t before = c_->client->err().size();
    for (const auto &l : lines) EXPECT_EQ(send(l.first), l.second) << l.first << "\n" << c_->client->err();
    std::string said = c_->client->err().substr(before);
    for (char &c : said)
      if (c == '\n') c = ' ';
    return said;
  }
  // A path under the test's folder of exactly length characters.
  std::string path_of_length(size_t length, char fill) {
    const std::string dir = files_->file("");
    return dir + std::string(length - dir.size(), fill);
  }
};

TEST_F(FailureMessages, EachRefusalNamesTheFileAndWhatIsWrong) {
  const std::string D = qtest::test_data();
  const std::string missing = D + "/vtk/no_such_particles.vtk";
  const std::string context = path_of_length(240, 'c');
  const std::string vrml = path_of_length(252, 'v');
  const std::string scenario = path_of_length(200, 's');
  // Its files are named DIR//NAME.ext: the last part again, with its "/".
  const std::string scenario_tail = scenario.substr(scenario.rfind('/'));
  struct Case {
    const char *what;
    std::vector<std::pair<std::string, std::string>> lines;
    std::vector<std::string> says;
  } cases[] = {
      {"a measured file that does not exist",
       {{"data: measured " + missing, "ok"}, {"data: read", "ERROR"}},
       {"Failed opening the measured or related file.", "The measured file: '" + missing + "'.",
        "cannot be opened for reading"}},
      {"a measured file of no particles",
       {{"data: measured " + D + "/vtk/mixed.vtk", "ok"}, {"data: read", "ERROR"}},
       {"Failed reading from measured related file.", "mixed.vtk'.", "no particle data"}},
      {"a context whose palette file's name is too long",
       {{"file: save_context " + context, "ERROR"}},
       {"Error opening context palette file.",
        "The file '" + context + "_palettes' could not be written: File and path name too long."}},
      {"a VRML export of a name too long",
       {{"savegeom: format vrml", "ok"}, {"savegeom: save_geometric_entities " + vrml, "ERROR"}},
       {"Failed to write geometric information.", "'" + vrml + ".wrl' is too long",
        "at most 249 may be given"}},
      {"a scenario directory whose files' names would be too long",
       {{"file: save_scenario " + scenario, "ERROR"}},
       {"Directory name too long. Must be < 254", "The directory '" + scenario + "' has 200 characters",
        "/" + scenario_tail + ".gls' would have " +
            std::to_string(scenario.size() + 1 + scenario_tail.size() + 4) +
            " characters, more than 254"}},
      {"a save inside an open description block",
       {{"file: scenario_desc_begin", "ok"}, {"file: save_image", "ok"}, {"file: scenario_desc_end", "ok"}},
       {"Message: the line \"file: save_image\" was taken as scenario description text and not run"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const std::string said = said_by(c.lines);
    printf("%s:\n  %s\n", c.what, said.c_str());
    for (const std::string &s : c.says)
      EXPECT_NE(said.find(s), std::string::npos) << "not said: " << s << "\nsaid: " << said;
  }
  struct stat st;
  EXPECT_NE(stat(scenario.c_str(), &st), 0) << "the refused scenario's directory was made";
}

}  // namespace
