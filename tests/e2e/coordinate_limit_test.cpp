// A case whose coordinates lie beyond what the views can scale (+-1e20),
// read beside a normal one in the real client with the real stand-in: the
// read is refused with the part and the count of its coordinates named,
// and the normal case draws as before.
#include <gtest/gtest.h>

#include <string>

#include "harness.h"
#include "model_client.h"

namespace {

// Pixels brighter than the black background.
long lit_pixels(const qtest::Pixels &p) {
  long n = 0;
  for (int y = 0; y < p.h; y++)
    for (int x = 0; x < p.w; x++) {
      const unsigned char *c = p.at(x, y);
      n += c[0] + c[1] + c[2] > 24;
    }
  return n;
}

// One tetrahedron with three coordinates at +-1e20.
const char Huge_tet[] =
    "# vtk DataFile Version 3.0\nhuge\nASCII\nDATASET UNSTRUCTURED_GRID\n"
    "POINTS 4 float\n0 0 0\n1e20 0 0\n0 -1e20 0\n0 0 1e20\n"
    "CELLS 1 5\n4 0 1 2 3\nCELL_TYPES 1\n10\n";

class CoordinateLimit : public qtest::ModelClientTest {};

TEST_F(CoordinateLimit, HugeCoordinatesAreRefusedAndTheOtherCaseStillDraws) {
  const qtest::Pixels before = shot("before");
  ASSERT_TRUE(before.ok());
  const long lit = lit_pixels(before);
  ASSERT_GT(lit, 1000) << "the mixed model shows";

  qtest::write_file(files_->file("huge.vtk"), Huge_tet);
  ASSERT_EQ(send("case: add Huge"), "ok") << c_->client->err();
  for (const std::string &line : {std::string("data: format case"), "data: path " + files_->path(),
                                  std::string("data: geometry huge.vtk")})
    ASSERT_EQ(send(line), "ok") << line;
  EXPECT_EQ(send("data: read"), "ERROR");
  // As a user would go on: the part loader has nothing to load.
  for (const char *line : {"data_partbuild: begin", "data_partbuild: select_all",
                           "data_partbuild: create", "data_partbuild: end"})
    send(line);
  const std::string err = c_->client->err();
  EXPECT_NE(err.find("part \"huge\" has 3 coordinates that are not finite or beyond"), std::string::npos)
      << err;

  ASSERT_EQ(send("case: select Case 1"), "ok");
  const qtest::Pixels after = shot("after");
  ASSERT_TRUE(after.ok());
  EXPECT_EQ(lit_pixels(after), lit) << "the mixed model draws as before";
}

}  // namespace
