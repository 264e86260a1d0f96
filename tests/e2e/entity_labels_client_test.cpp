// Node labels and their "annot_entlbl:" settings in the real client with
// the real stand-in: the two blocks of the two-block model (18 nodes each,
// numbered 1 to 18 in each block) drawn with their node labels on.  A
// colour given to node labels draws every label in it; a high threshold of
// 15 then takes away the labels of nodes 16 to 18 and leaves the others
// where they were.
#include <gtest/gtest.h>

#include <string>

#include "harness.h"
#include "model_client.h"
#include "screenshot.h"

namespace {

// Pixels of the graphics area in the label colour magenta (red and blue
// high, green low: smoothed edges keep that balance).
long magenta(const qtest::Pixels &p) {
  return qtest::count_pixels(
      p, [](const unsigned char *q) { return q[0] > 80 && q[2] > 80 && q[1] < q[0] / 3; });
}

class EntityLabelsClient : public qtest::ModelClientTest {
 protected:
  std::string model_file() const override { return "/vtk/two_blocks.vtk"; }
};

TEST_F(EntityLabelsClient, TheLabelColourAndThresholdShowOnScreen) {
  for (const char *line : {"part: select_all", "part: modify_begin", "part: entity_label_node ON",
                           "part: modify_end", "annotation: node_labeling ON"})
    ASSERT_EQ(send(line), "ok") << line << "\n" << c_->client->err();
  const qtest::Pixels plain = shot("plain");
  ASSERT_TRUE(plain.ok());
  EXPECT_EQ(magenta(plain), 0);

  ASSERT_EQ(send("annot_entlbl: node_rgb 1 0 1"), "ok") << c_->client->err();
  const qtest::Pixels coloured = shot("coloured");
  const long all = magenta(coloured);
  EXPECT_GT(all, 300) << "36 labels in magenta";

  for (const char *line : {"annot_entlbl: node_thresholds high", "annot_entlbl: node_threshold_high 15"})
    ASSERT_EQ(send(line), "ok") << line << "\n" << c_->client->err();
  const qtest::Pixels cut = shot("cut");
  const long kept = magenta(cut);
  // Six of the 36 labels go, two-digit ones: about a fifth of the colour.
  EXPECT_LT(kept, all * 9 / 10);
  EXPECT_GT(kept, all / 2);
  // Nothing is drawn that was not drawn before: labels went, none moved.
  long appeared = 0;
  for (int y = 0; y < cut.h; y++)
    for (int x = 0; x < cut.w; x++) {
      const unsigned char *a = coloured.at(x, y), *b = cut.at(x, y);
      if (b[0] + b[1] + b[2] > a[0] + a[1] + a[2] + 60) appeared++;
    }
  EXPECT_EQ(appeared, 0);
}

}  // namespace
