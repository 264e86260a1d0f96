// The tables of function pointers through which the lower layers call the
// layers above them, walked in the started program (the real main window
// built in this process): every slot is filled, or marked as one that may
// stay empty with its reason; and every such table the sources declare is
// registered for the walk, so that a table added later is walked too.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "base/hooks.h"
#include "harness.h"
#include "inproc_main_window.h"

namespace {

TEST(HookTables, EverySlotIsFilledOnceTheProgramIsUp) {
  ASSERT_TRUE(qtest::inproc_main_window());
  ASSERT_GT(hook_tables(nullptr), 0);
  char report[16384];
  EXPECT_EQ(hook_tables_empty_slots(report, sizeof report), 0) << report;
}

// The global tables the headers declare: "extern T Name;" (or an array of
// them) where struct T holds function pointers only.
std::set<std::string> declared_tables() {
  namespace fs = std::filesystem;
  const fs::path src = fs::path(qtest::source_home()).parent_path() / "src";
  std::string all;
  for (const fs::directory_entry &e : fs::recursive_directory_iterator(src))
    if (e.path().extension() == ".h") {
      std::ifstream in(e.path());
      std::stringstream s;
      s << in.rdbuf();
      all += s.str() + "\n";
    }
  const std::regex comment("//[^\n]*"), body("\nstruct (\\w+) \\{([^{}]*)\n\\};"),
      fn_member("^[^;]*\\(\\s*\\*\\s*\\w+\\s*\\)\\s*\\([^;]*$");
  const std::string text = std::regex_replace(all, comment, "");
  std::set<std::string> types;
  for (std::sregex_iterator m(text.begin(), text.end(), body), end; m != end; ++m) {
    std::stringstream members((*m)[2].str());
    std::string member;
    int fns = 0, others = 0;
    while (std::getline(members, member, ';')) {
      if (member.find_first_not_of(" \n\t") == std::string::npos) continue;
      (std::regex_search(member, fn_member) ? fns : others)++;
    }
    if (fns > 0 && others == 0) types.insert((*m)[1].str());
  }
  std::set<std::string> names;
  const std::regex ext("\nextern (?:const )?(\\w+) (\\w+)(?:\\[\\w+\\])?;");
  for (std::sregex_iterator m(text.begin(), text.end(), ext), end; m != end; ++m)
    if (types.count((*m)[1].str())) names.insert((*m)[2].str());
  return names;
}

TEST(HookTables, EveryDeclaredTableIsWalked) {
  ASSERT_TRUE(qtest::inproc_main_window());
  const Hook_table_rec *list = nullptr;
  const int n = hook_tables(&list);
  std::set<std::string> registered;
  for (int k = 0; k < n; k++) registered.insert(list[k].name);
  const std::set<std::string> declared = declared_tables();
  EXPECT_GT(declared.size(), 40u) << "the headers were read";
  for (const std::string &name : declared)
    EXPECT_TRUE(registered.count(name) || name.find("_real_calls") != std::string::npos)
        << name << " is a table of function pointers that hook_tables_install does not register";
}

}  // namespace
