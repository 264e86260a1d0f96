// The folders' own resets run with the global defaults: in both modes for
// the view settings, in full mode only for the per-case data settings.
#include <gtest/gtest.h>

#include "client/globals.h"
#include "data/data_format.h"
#include "view/observer.h"

namespace {

TEST(ResetHooks, ArchiveResetKeepsPerCaseDataSettingsButNotTheViewSettings) {
  globals_init(1);
  const int changed[4] = {1, 1, 0, 0};
  const int start[4] = {0, 0, 1, 2};
  struct Mode {
    int mode;
    const int *plot3d_after;
  } modes[] = {{0, changed}, {1, start}};
  for (const Mode &m : modes) {
    SCOPED_TRACE(m.mode);
    for (int k = 0; k < 4; k++) Data_plot3d_rflags[3][k] = changed[k];
    Vewvalues[0] = 5.0f;  // rotate increment
    EXPECT_EQ(globals_init(m.mode), 1);
    for (int k = 0; k < 4; k++) EXPECT_EQ(Data_plot3d_rflags[3][k], m.plot3d_after[k]) << k;
    EXPECT_FLOAT_EQ(Vewvalues[0], 1.0f);
  }
  globals_init(1);
}

}  // namespace
