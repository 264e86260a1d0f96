// A shaded surface under the lights in the real client with the real
// stand-in server: a white, uncoloured isosurface of a ball-shaped field
// (a sphere), drawn smoothly shaded and lit from the front, keeps its shape in the
// picture: a spread of intensities from its bright middle to its dim rim,
// not a white disc.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "model_client.h"

namespace {

class ShadedLighting : public qtest::ModelClientTest {
 protected:
  std::string model_file() const override { return "/vtk/ball_spaced.vtk"; }
};

TEST_F(ShadedLighting, AWhiteSphereShowsItsShapeNotAWhiteDisc) {
  const char *lines[] = {
      "part: select_begin", " 1", "part: select_end",
      "isos: begin", "isos: variable Nodal Stress-normed", "isos: value 0.3", "isos: create",
      // the block hidden, the sphere white and uncoloured
      "part: select_begin", " 1", "part: select_end",
      "part: modify_begin", "part: visible OFF", "part: modify_end",
      "part: select_begin", " 2", "part: select_end",
      "part: modify_begin", "part: colorby_palette none", "part: colorby_rgb 1 1 1",
      "part: shading smooth", "part: modify_end",
      "view: hidden_surface ON"};
  for (const char *line : lines) ASSERT_EQ(send(line), "ok") << line << "\n" << c_->client->err();
  const qtest::Pixels px = shot("sphere");
  ASSERT_TRUE(px.ok());
  long surface = 0, white = 0;
  std::set<int> greys;
  for (int y = 0; y < px.h; y++)
    for (int x = 0; x < px.w; x++) {
      const unsigned char *p = px.at(x, y);
      if (p[0] + p[1] + p[2] <= 24) continue;  // the black background
      surface++;
      if (p[0] >= 254 && p[1] >= 254 && p[2] >= 254) white++;
      greys.insert((p[0] + p[1] + p[2]) / 3);
    }
  ASSERT_GT(surface, 2000) << "the sphere shows";
  // Smoothly shaded, the sphere reaches its own colour only where it faces
  // the light squarely; around that it darkens towards the ambient level
  // at the rim.
  EXPECT_LT(white, surface / 20) << white << " of " << surface << " pixels pure white";
  EXPECT_GT(greys.size(), 40u) << "intensities from the middle to the rim";
}

}  // namespace
