// A case whose coordinates lie beyond what the views can scale (+-1e20),
// read beside a normal one in the real client with the real stand-in: the
// read is refused with the part and the count of its coordinates named,
// and the normal case draws as before.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "../../server/model/model.h"
#include "harness.h"
#include "model_client.h"
#include "screenshot.h"

namespace {

// Pixels brighter than the black background.
long lit_pixels(const qtest::Pixels &p) {
  return qtest::count_pixels(p, [](const unsigned char *c) { return c[0] + c[1] + c[2] > 24; });
}

// One tetrahedron with three coordinates at +-1e20.
const char Huge_tet[] =
    "# vtk DataFile Version 3.0\nhuge\nASCII\nDATASET UNSTRUCTURED_GRID\n"
    "POINTS 4 float\n0 0 0\n1e20 0 0\n0 -1e20 0\n0 0 1e20\n"
    "CELLS 1 5\n4 0 1 2 3\nCELL_TYPES 1\n10\n";

// One tetrahedron reaching +-c on each axis from the origin.
std::string tet_reaching(float c) {
  char text[400];
  snprintf(text, sizeof text,
           "# vtk DataFile Version 3.0\nfar\nASCII\nDATASET UNSTRUCTURED_GRID\n"
           "POINTS 4 float\n0 0 0\n%.9g 0 0\n0 %.9g 0\n0 0 %.9g\n"
           "CELLS 1 5\n4 0 1 2 3\nCELL_TYPES 1\n10\n",
           (double)c, (double)-c, (double)c);
  return text;
}

class CoordinateLimit : public qtest::ModelClientTest {
 protected:
  // Reads file (in files_) as a new case named name: the answer of "data: read".
  std::string read_case(const std::string &name, const std::string &file) {
    EXPECT_EQ(send("case: add " + name), "ok") << c_->client->err();
    for (const std::string &line : {std::string("data: format case"), "data: path " + files_->path(),
                                    "data: geometry " + file})
      EXPECT_EQ(send(line), "ok") << line;
    return send("data: read");
  }
};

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

namespace {

// The largest model the stand-in accepts is drawn: a tetrahedron reaching
// the limit on every axis, read beside the mixed model, lights pixels the
// mixed model left dark once its parts are built; a coordinate one step
// beyond the limit is refused.
TEST_F(CoordinateLimit, TheLargestAcceptedModelIsOnTheScreen) {
  const qtest::Pixels before = shot("before");
  ASSERT_TRUE(before.ok());
  qtest::write_file(files_->file("beyond.vtk"),
                    tet_reaching(std::nextafter(DS_COORD_LIMIT, INFINITY)));
  EXPECT_EQ(read_case("Beyond", "beyond.vtk"), "ERROR");
  EXPECT_NE(c_->client->err().find("part \"far\" has 3 coordinates that are not finite or beyond"),
            std::string::npos)
      << c_->client->err();

  qtest::write_file(files_->file("largest.vtk"), tet_reaching(DS_COORD_LIMIT));
  ASSERT_EQ(read_case("Largest", "largest.vtk"), "ok") << c_->client->err();
  for (const char *line : {"data_partbuild: begin", "data_partbuild: select_all",
                           "data_partbuild: create", "data_partbuild: end"})
    ASSERT_EQ(send(line), "ok") << line;
  const qtest::Pixels shown = shot("largest");
  ASSERT_TRUE(shown.ok());
  ASSERT_EQ(shown.w, before.w);
  ASSERT_EQ(shown.h, before.h);
  // Pixels lit now that the mixed model alone left dark: the tetrahedron.
  long newly_lit = 0;
  for (int y = 0; y < shown.h; y++)
    for (int x = 0; x < shown.w; x++) {
      const unsigned char *a = shown.at(x, y), *b = before.at(x, y);
      newly_lit += a[0] + a[1] + a[2] > 24 && b[0] + b[1] + b[2] <= 24;
    }
  EXPECT_GT(newly_lit, 1000) << "the tetrahedron shows";
}

}  // namespace
