// The dialog registry once the program's parts are attached: manage_rout
// finds a window's row by the address of the global holding it, so every
// row needs its own holder.
#include <gtest/gtest.h>

#include <set>

#include "app/ui/screen_motif.h"
#include "ui/widgen.h"

namespace {

TEST(DialogRegistry, EveryRowHasItsOwnHolderOnceInstalled) {
  screen_motif_install();
  std::set<Widget *> holders;
  for (const Widgen_rec &row : Widgen_tbl) {
    EXPECT_NE(row.widget, nullptr) << row.title;
    EXPECT_TRUE(holders.insert(row.widget).second) << row.title << " shares its holder";
  }
}

}  // namespace
