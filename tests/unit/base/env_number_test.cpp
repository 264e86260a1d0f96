// The environment's numbers: every variable of the table refuses a text
// that is not a number of its range with a message naming it and the text,
// and the sources read a variable for a number through the table alone.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "base/env_number.h"
#include "harness.h"

namespace {

// Every row given texts that are not a number of its range: each refused
// with a message on standard error naming the variable and the text, and
// the value left as it was; an empty text is no value.
TEST(EnvNumber, EveryVariableRefusesWhatIsNotANumberOfItsRange) {
  size_t count = 0;
  const Env_number_rec *table = env_numbers(&count);
  ASSERT_GT(count, 0u);
  for (size_t k = 0; k < count; k++) {
    const Env_number_rec &row = table[k];
    SCOPED_TRACE(row.name);
    const std::string above = std::to_string(row.range.hi * 2 + 1);
    for (const std::string &text : {std::string("abc"), std::string("nan"), std::string("inf"),
                                    std::string("1e999"), std::string("2.5abc"), above}) {
      SCOPED_TRACE(text);
      setenv(row.name, text.c_str(), 1);
      double value = 42.0;
      testing::internal::CaptureStderr();
      EXPECT_EQ(env_number(row.name, &value), -1);
      const std::string said = testing::internal::GetCapturedStderr();
      EXPECT_EQ(value, 42.0);
      EXPECT_EQ(said.rfind(std::string("ERROR: Environment variable ") + row.name + ": \"" + text +
                               "\"",
                           0),
                0u)
          << said;
    }
    setenv(row.name, "", 1);
    double value = 42.0;
    EXPECT_EQ(env_number(row.name, &value), 0);
    unsetenv(row.name);
    EXPECT_EQ(env_number(row.name, &value), 0);
    EXPECT_EQ(value, 42.0);
  }
  double value = 0.0;
  testing::internal::CaptureStderr();
  EXPECT_EQ(env_number("NOT_A_ROW", &value), -1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("NOT_A_ROW"), std::string::npos);
}

void sources_under(const std::string &dir, std::vector<std::string> *out) {
  DIR *d = opendir(dir.c_str());
  if (!d) return;
  while (dirent *e = readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    const std::string path = dir + "/" + name;
    struct stat st;
    if (stat(path.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode))
      sources_under(path, out);
    else if (std::regex_search(name, std::regex(R"(\.(cpp|h)$)")))
      out->push_back(path);
  }
  closedir(d);
}

// The client's and the stand-in's sources, looked through: every variable
// a getenv call reads is one of the texts listed here (a variable read for
// a number is read by env_number), every env_number call names a row of
// the table, and every row is read.
TEST(EnvNumber, TheSourcesReadNumbersFromTheEnvironmentThroughTheTableAlone) {
  const std::set<std::string> texts = {
      "TMPDIR", "HOME", "PATH", "QUIVANE7_HOME", "QUIVANE7_SERVER_HOST", "OMP_WAIT_POLICY",
      // a section's name; the names of programs and files
      "BACKUP_TEST_SECT", "STEREO_MONITOR_ENV", "USRDEF_DEVICE_ENV",
      // findonpath's variable of directories
      "variable"};
  size_t count = 0;
  const Env_number_rec *table = env_numbers(&count);
  std::set<std::string> rows, read;
  for (size_t k = 0; k < count; k++) rows.insert(table[k].name);
  const std::string top = qtest::source_home() + "/..";
  std::vector<std::string> files;
  sources_under(top + "/src", &files);
  sources_under(top + "/server", &files);
  ASSERT_GT(files.size(), 100u);
  const std::regex getenv_call(R"re(getenv\(\s*"?([A-Za-z_0-9]+)"?\s*\))re");
  const std::regex number_call(R"re(env_number\(\s*"([A-Za-z_0-9]+)")re");
  for (const std::string &f : files) {
    // The table's reader itself reads the variable it is asked for.
    const std::string own = "/src/base/env_number.cpp";
    const bool reader = f.size() >= own.size() && f.compare(f.size() - own.size(), own.size(), own) == 0;
    std::ifstream in(f);
    for (std::string s; std::getline(in, s);) {
      if (s.find("getenv(") != std::string::npos && !reader)
        for (std::sregex_iterator m(s.begin(), s.end(), getenv_call), end; m != end; ++m)
          EXPECT_TRUE(texts.count((*m)[1])) << f << " reads " << (*m)[1]
                                            << " by getenv: a number goes through env_number";
      if (s.find("env_number(") != std::string::npos)
        for (std::sregex_iterator m(s.begin(), s.end(), number_call), end; m != end; ++m) {
          EXPECT_TRUE(rows.count((*m)[1])) << f << " reads " << (*m)[1] << ", no row of the table";
          read.insert((*m)[1]);
        }
    }
  }
  for (const std::string &r : rows) EXPECT_TRUE(read.count(r)) << r << " is read nowhere";
  printf("numeric environment variables walked: %zu\n", rows.size());
}

}  // namespace
