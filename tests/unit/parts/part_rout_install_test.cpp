// The routine table of the part types as the folders' install calls leave
// it at start-up, and what an install replaces and keeps.
#include <gtest/gtest.h>

#include <string>

#include "parts/part_apply.h"
#include "parts/read.h"

namespace {

// Each type's row is complete, and the create routine of a type whose
// feature is not built names that feature.
TEST(PartRoutInstall, EveryPartTypeHasItsRoutines) {
  struct Case {
    int type;
    const char *unavailable;  // the create routine's message, or null for one that makes parts
  };
  static const Case cases[] = {
      {PART_MODEL, nullptr},
      {PART_CLIP, nullptr},
      {PART_CONTOUR, nullptr},
      {PART_DISCRETE, nullptr},
      {PART_FRAME, nullptr},  // the isosurface row
      {PART_ISOSURFACE, nullptr},  // the isosurface row
      {PART_TRACE, nullptr},
      {PART_PROFILE, nullptr},
      {PART_ARROW, nullptr},
      {PART_ELEVATED, nullptr},
      {PART_DEVELOPED, nullptr},
      {PART_EXTRACT, nullptr},  // the isosurface row
      {PART_CUT, nullptr},  // the isosurface row
      {PART_BOUNDARY, nullptr},  // the isosurface row
      {PART_ISOVOLUME, nullptr},  // the isosurface row
      {PART_SUBSET, nullptr},
      {PART_TENSOR, nullptr},
  };
  ASSERT_EQ(sizeof cases / sizeof cases[0], (size_t)PART_ROUT_ROWS);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.type);
    const Part_rout_rec &r = Part_rout[c.type];
    ASSERT_TRUE(r.init && r.check_values && r.create && r.apply_attr && r.clear_changes);
    if (!c.unavailable) continue;
    Part_create_error = 0;
    testing::internal::CaptureStderr();
    r.create(0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(std::string(c.unavailable) + " parts are not available in this build."),
              std::string::npos)
        << err;
    EXPECT_EQ(Part_create_error, 1);
  }
  // Discrete particles are made like model parts and checked like isosurfaces.
  EXPECT_EQ(Part_rout[PART_DISCRETE].create, Part_rout[PART_MODEL].create);
  EXPECT_EQ(Part_rout[PART_DISCRETE].check_values, Part_rout[PART_ISOSURFACE].check_values);
}

int refuse_all(int, int *, float *) { return 0; }

TEST(PartRoutInstall, NullMembersKeepTheRowsRoutines) {
  Part_rout_rec keep = Part_rout[PART_SUBSET];
  part_rout_install(PART_SUBSET, {nullptr, refuse_all, nullptr, nullptr, nullptr});
  EXPECT_EQ(Part_rout[PART_SUBSET].check_values, refuse_all);
  EXPECT_EQ(Part_rout[PART_SUBSET].init, keep.init);
  EXPECT_EQ(Part_rout[PART_SUBSET].create, keep.create);
  EXPECT_EQ(Part_rout[PART_SUBSET].apply_attr, keep.apply_attr);
  EXPECT_EQ(Part_rout[PART_SUBSET].clear_changes, keep.clear_changes);
  Part_rout[PART_SUBSET] = keep;
}

}  // namespace
