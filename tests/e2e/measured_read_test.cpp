// Measured particles read by commands into the real main window built in
// this process, from a real stand-in server: after the model's parts are
// built, a measured read of a file of points adds the "Measured/Particle"
// part to the main part list by itself, and the server holds the particles
// with the values of the file's point data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/ui/main_window.h"
#include "case_servers.h"
#include "client/command_dlog.h"
#include "client/cases.h"
#include "harness.h"
#include "inproc_main_window.h"
#include "model/part_table.h"
#include "readers/readers.h"
#include "state/backup.h"
#include "test_part_list.h"
#include "variables/orig_scalars.h"
#include "xm_lists.h"

TEST(MeasuredRead, ParticlesJoinTheListOfABuiltModelWithTheirValues) {
  ASSERT_TRUE(qtest::inproc_main_window());
  qtest::clear_parts_and_list();
  qtest::CaseServers servers;
  ASSERT_EQ(qtest::connect_first_case(servers), 1);
  const std::string D = qtest::test_data();
  const std::vector<std::string> lines = {
      "data: format case", "data: path " + D, "data: geometry vtk/mixed.vtk", "data: read",
      "data_partbuild: begin", "data_partbuild: select_all", "data_partbuild: create",
      "data_partbuild: end", "data: measured vtk/particles.vtk", "data: read"};
  std::vector<std::string> rows_before;
  for (const std::string &line : lines) {
    if (line == "data: measured vtk/particles.vtk") rows_before = qtest::xm_list_items(Main_part_list);
    Command_proc_err = 0;
    EXPECT_GE(cmd_process(line.c_str()), 0) << line;
    EXPECT_EQ(Command_proc_err, 0) << line;
  }

  // The list gained one row, the particles, numbered after the model's parts.
  Ds_case_rec particles;
  std::string err;
  ASSERT_EQ(vtk_read_case(&particles, D + "/vtk/particles.vtk", &err), 0) << err;
  ASSERT_FALSE(rows_before.empty());
  std::vector<std::string> rows = qtest::xm_list_items(Main_part_list);
  ASSERT_EQ(rows.size(), rows_before.size() + 1);
  EXPECT_TRUE(std::equal(rows_before.begin(), rows_before.end(), rows.begin()));
  char row[96];
  int number = (int)rows_before.size() + 1;
  snprintf(row, sizeof row, "%2d-(X/C1) Measured/Particle", number);
  EXPECT_EQ(rows.back(), row);
  Part_rec *p = part_by_number(number);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->node_count, ds_node_count(particles.parts[0]));

  // The server made the part of every point with the file's values, and
  // lists the particles' scalar among the case's.
  std::string log = servers.log_of(servers.started().at(0));
  EXPECT_NE(log.find("read meas " + D + "/vtk/particles.vtk -> 0\n"), std::string::npos) << log;
  std::string built = "build measured part " + std::to_string(number) + " -> 0: " +
                      std::to_string(p->node_count) + " particles;";
  for (size_t v = 0; v < particles.vars.size(); v++) {
    const Ds_values &d = particles.parts[0].values[v][0].data;
    auto mm = std::minmax_element(d.begin(), d.end());
    char range[96];
    snprintf(range, sizeof range, " %s %g..%g", particles.vars[v].name.c_str(), *mm.first,
             *mm.second);
    built += range;
  }
  EXPECT_NE(log.find(built + "\n"), std::string::npos) << built << "\n" << log;
  int count = 0;
  char(*names)[ORIG_SCALAR_LEN] = nullptr;
  ASSERT_EQ(orig_avail_scalars(&count, &names), 1);
  std::vector<std::string> scalars(names, names + count);
  free(names);
  for (const Ds_var_rec &v : particles.vars) {
    if (v.kind != DS_SCALAR) continue;
    EXPECT_NE(std::find(scalars.begin(), scalars.end(), v.name), scalars.end()) << v.name;
  }
  quit_server(0);
  qtest::clear_parts_and_list();
}
