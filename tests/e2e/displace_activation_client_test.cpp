// A part displaced by a variable that is not active yet, in the real client
// with the mixed model read by the real stand-in server: activating the
// variable draws the part displaced at once, the same picture the part
// shows once it is rebuilt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "model_client.h"
#include "screenshot.h"

namespace {

class DisplaceByInactiveVariable : public qtest::ModelClientTest {
 protected:
  void lines(const std::vector<std::string> &ls) {
    for (const std::string &l : ls) ASSERT_EQ(send(l), "ok") << l << c_->client->err();
  }
};

TEST_F(DisplaceByInactiveVariable, ActivatingTheVariableDrawsThePartDisplaced) {
  // velocity is not active: the parts take it, and show no displacement yet.
  ASSERT_NO_FATAL_FAILURE(lines({"part: select_all", "part: modify_begin",
                                 "part: displace_by velocity", "part: displace_factor 0.4",
                                 "part: modify_end"}));
  const std::string before = files_->file("before.ppm");
  ASSERT_TRUE(qtest::settled_graphics(*c_, before).ok());

  ASSERT_NO_FATAL_FAILURE(lines({"variables: activate velocity"}));
  const std::string activated = files_->file("activated.ppm");
  ASSERT_TRUE(qtest::settled_graphics(*c_, activated).ok());
  EXPECT_GT(qtest::differing_pixels(before, activated, 5), 200)
      << "the parts are not drawn displaced";

  // Rebuilt with another factor and back: the picture activation drew.
  ASSERT_NO_FATAL_FAILURE(lines({"part: select_all", "part: modify_begin",
                                 "part: displace_factor 0.2", "part: modify_end",
                                 "part: modify_begin", "part: displace_factor 0.4",
                                 "part: modify_end"}));
  const std::string rebuilt = files_->file("rebuilt.ppm");
  ASSERT_TRUE(qtest::settled_graphics(*c_, rebuilt).ok());
  EXPECT_EQ(qtest::differing_pixels(activated, rebuilt, 5), 0);
}

}  // namespace
