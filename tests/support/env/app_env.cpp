// Linked into every test program (not through the support library, whose
// unreferenced objects the linker would drop): the program's registrations
// are installed once before the first test, as main does at start-up.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/app_init.h"
#include "harness.h"

namespace {
class App_environment : public ::testing::Environment {
 public:
  void SetUp() override { app_init(); }
};
const ::testing::Environment *const Installed =
    ::testing::AddGlobalTestEnvironment(new App_environment);

// A test that failed because an X server under it ended says how it ended.
class X_server_end_reporter : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo &info) override {
    if (!info.result()->Failed()) return;
    const std::string ends = qtest::x_server_ends();
    if (!ends.empty()) fprintf(stderr, "%s", ends.c_str());
  }
};
const bool Reporter_installed = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new X_server_end_reporter);
  return true;
}();
}  // namespace
