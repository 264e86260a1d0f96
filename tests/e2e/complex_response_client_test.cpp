// The transient response of a complex variable, as a user makes it and
// turns its phase angle, in the real client with the real stand-in: a plate
// of four quads whose complex node scalar cs is x + i y
// (vtk/complex_plate.vtk).  The calculator's CmplxTransResp at 30 degrees,
// then the angle changed to 90 by "variables: modify_parameter", give the
// values Re(cs e^(i phi)) = x cos(phi) - y sin(phi) at every node of a
// geometry export in the case format read back here; the plate coloured by
// the response is drawn anew; an angle outside 0 to 360 is refused and
// keeps the values.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "case_servers.h"
#include "client_proc.h"
#include "harness.h"
#include "model_client.h"
#include "screenshot.h"
#include "vtk_ascii.h"

namespace {

TEST(ComplexResponseClient, ThePhaseAngleGivesTheResponseExportedAndDrawn) {
  qtest::TempDir files("qcplx");
  qtest::DrivenClient c({"-c"});
  ASSERT_TRUE(c.xvfb.ok());
  ASSERT_EQ(c.connect_driver(), "Hello Command Driver") << c.client->err();
  ASSERT_TRUE(c.servers.wait_started(1)) << c.client->err();
  auto send = [&](const std::string &line) { return c.driver.send(line, 60000); };
  for (const std::string &l :
       {std::string("data: format case"), "data: path " + qtest::test_data() + "/vtk",
        std::string("data: geometry complex_plate.vtk"), std::string("data: read"),
        std::string("data_partbuild: begin"), std::string("data_partbuild: select_all"),
        std::string("data_partbuild: create"), std::string("data_partbuild: end"),
        std::string("part: select_all"),
        std::string("variables: evaluate tr = CmplxTransResp(plist, cs, 30)"),
        std::string("part: modify_begin"), std::string("part: colorby_palette tr"),
        std::string("part: modify_end")})
    ASSERT_EQ(send(l), "ok") << l << "\n" << c.client->err();

  // The response at every node of an export made now, against the angle.
  int exports = 0;
  auto expect_response = [&](double degrees) {
    const std::string prefix = files.file("e" + std::to_string(exports++));
    ASSERT_EQ(send("savegeom: format case"), "ok");
    ASSERT_EQ(send("savegeom: save_geometric_entities " + prefix), "ok") << c.client->err();
    const auto m = qtest::read_vtk_ascii<double>(prefix + "_0000.vtk", "tr");
    ASSERT_EQ(m.xyz.size(), 27u);
    ASSERT_EQ(m.scalar.size(), 9u) << "the export holds the response";
    const double phi = degrees * M_PI / 180;
    for (size_t n = 0; n < 9; n++) {
      const double x = m.xyz[3 * n], y = m.xyz[3 * n + 1];
      EXPECT_NEAR(m.scalar[n], x * cos(phi) - y * sin(phi), 1e-5) << "node at " << x << ", " << y;
    }
  };
  expect_response(30);
  qtest::settled_graphics(c, files.file("at30.ppm"));

  EXPECT_EQ(send("variables: modify_parameter tr param 3=90"), "ok") << c.client->err();
  expect_response(90);
  qtest::settled_graphics(c, files.file("at90.ppm"));
  EXPECT_GT(qtest::differing_pixels(files.file("at30.ppm"), files.file("at90.ppm"), 5), 200)
      << "the plate is coloured by the new response";

  EXPECT_EQ(send("variables: modify_parameter tr param 3=400"), "ERROR");
  EXPECT_NE(c.client->err().find("Error recomputing Transient Response variable."),
            std::string::npos)
      << c.client->err();
  expect_response(90);

  EXPECT_TRUE(c.driver.send_only("quit"));
  EXPECT_EQ(c.client->wait_exit(std::chrono::seconds(30)), 0) << c.client->err();
}

}  // namespace
