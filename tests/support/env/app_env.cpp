// Linked into every test program (not through the support library, whose
// unreferenced objects the linker would drop): the program's registrations
// are installed once before the first test, as main does at start-up.
#include <gtest/gtest.h>

#include "app/app_init.h"

namespace {
class App_environment : public ::testing::Environment {
 public:
  void SetUp() override { app_init(); }
};
const ::testing::Environment *const Installed =
    ::testing::AddGlobalTestEnvironment(new App_environment);
}  // namespace
