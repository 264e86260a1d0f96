// The geometry exchange against the real stand-in server, started locally
// in the generated datasets' directory: what the client stores is what the
// server's reader made of the files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>

#include "client/command_dlog.h"
#include "data/partbuild.h"
#include "readers/readers.h"
#include "standin_fixture.h"
#include "variables/orig_scalars.h"
#include "view/recentre.h"
#include "view/viewer_state.h"

using namespace qtest;

class StandinRead : public StandinTest {
 protected:
  int read(int format, const char *name, int *gstatus, Plot3d_read_settings_rec *p3d = nullptr) {
    char geometry[DATA_NAME_LEN];
    snprintf(geometry, sizeof geometry, "%s", name);
    return read_geometry(format, geometry, "", gstatus, p3d, -1);
  }
  void link_serves_next_request() {
    char name[USERD_NAME_LEN];
    int two = -1;
    EXPECT_EQ(get_userd_reader_name(name, &two), 0);
    EXPECT_STREQ(name, Vtk_reader_name);
    EXPECT_EQ(two, 0);
  }
};

TEST_F(StandinRead, VtkModelAsCaseAndAsUserReaderGivesTheModelsParts) {
  Ds_case_rec model;
  std::string err;
  ASSERT_EQ(vtk_read_case(&model, test_data() + "/vtk/mixed.vtk", &err), 0) << err;
  for (int format : {10, 11}) {
    SCOPED_TRACE(format);
    int gstatus = 0;
    ASSERT_EQ(read(format, "vtk/mixed.vtk", &gstatus), 0);
    EXPECT_EQ(gstatus, 1);
    ASSERT_EQ(Tot_num_quivane_parts[0], (int)model.parts.size());
    ASSERT_NE(Pbuild[0], nullptr);
    int structured = 0;
    for (size_t k = 0; k < model.parts.size(); k++) {
      const Ds_part_rec &p = model.parts[k];
      EXPECT_EQ(Pbuild[0][k].id, (int)k + 1);
      EXPECT_EQ(Pbuild[0][k].description, p.name.substr(0, 79));
      EXPECT_EQ(Pbuild[0][k].kind, p.structured ? (p.iblank.empty() ? 1 : 2) : 0);
      EXPECT_EQ(pbuild_record_of(0, (int)k + 1), (int)k);
      structured += p.structured;
    }
    EXPECT_EQ(Num_struct[0], structured);
  }
  link_serves_next_request();
  std::string log = read_file(log_dir_.file("server.log"));
  EXPECT_NE(log.find("set file path ./\n"), std::string::npos) << log;
  EXPECT_NE(log.find("read casefile ./vtk/mixed.vtk -> 0\n"), std::string::npos) << log;
  EXPECT_NE(log.find("set data type 11 reader 0\n"), std::string::npos) << log;
  EXPECT_NE(log.find("get userd reader -> " + std::string(Vtk_reader_name)), std::string::npos);
}

TEST_F(StandinRead, ThreeZoneGridIsJudgedAndReadZoneByZone) {
  struct {
    const char *file;
    int read_as;
  } grids[] = {{"plot3d/zones3_c.xyz", 1}, {"plot3d/zones3_ascii.xyz", 0}};
  for (auto &g : grids) {
    SCOPED_TRACE(g.file);
    Ds_case_rec model;
    std::string err;
    ASSERT_EQ(p3d_read_case(&model, test_data() + "/" + g.file, "", P3d_auto, &err), 0) << err;
    Plot3d_read_settings_rec s;
    ASSERT_EQ(plot3d_test(g.file, "./", &s), 1);
    EXPECT_EQ(s.iblanked, 1);
    EXPECT_EQ(s.multizone, 1);
    EXPECT_EQ(s.read_as, g.read_as);
    EXPECT_EQ(s.dimension, 2);
    int gstatus = 0;
    ASSERT_EQ(read(1, g.file, &gstatus, &s), 0);
    ASSERT_EQ(Plot3d_max_zones[0], 3);
    for (int z = 0; z < 3; z++) {
      EXPECT_EQ(Plot3d_max_x[0][z], model.parts[z].ijk[0]) << z;
      EXPECT_EQ(Plot3d_max_y[0][z], model.parts[z].ijk[1]) << z;
      EXPECT_EQ(Plot3d_max_z[0][z], model.parts[z].ijk[2]) << z;
      EXPECT_EQ(Plot3d_d_flag[0][z], z == 1 ? 2 : 1) << z;  // zone 2 has a blanked hole
    }
    EXPECT_EQ(Struct_max_i[0], model.parts[0].ijk[0]);
  }
}

TEST_F(StandinRead, MissingFilesFailAndTheLinkServesTheNextRequest) {
  Plot3d_read_settings_rec s = {0, 0, 1, 2};
  struct {
    int format;
    int result;
  } cases[] = {{10, -1}, {1, 2}, {11, -1}};
  for (auto &c : cases) {
    SCOPED_TRACE(c.format);
    int gstatus = 1;
    EXPECT_EQ(read(c.format, "no/such.file", &gstatus, &s), c.result);
    EXPECT_EQ(gstatus, 0);
    link_serves_next_request();
  }
}

TEST_F(StandinRead, FormatsThisServerDoesNotReadFailInTheirOwnLayout) {
  Plot3d_read_settings_rec s = {0, 0, 1, 2};
  struct {
    int format;
    int result;
    int gstatus;
  } cases[] = {{0, 2, 0}, {2, 2, 1}, {3, 2, 0}, {4, 2, 0}, {5, 2, 1},
               {6, 2, 1}, {7, 2, 1}, {8, 2, 1}, {9, 2, 1}, {31, -1, 0}};
  for (auto &c : cases) {
    SCOPED_TRACE(c.format);
    int gstatus = -5;
    testing::internal::CaptureStdout();
    EXPECT_EQ(read(c.format, "vtk/mixed.vtk", &gstatus, &s), c.result);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(gstatus, c.gstatus);
    link_serves_next_request();
  }
}

TEST_F(StandinRead, ResultsAndBoundariesOfAReadGrid) {
  Data_format[0] = 1;
  Plot3d_read_settings_rec s = {1, 1, 1, 2};
  int gstatus = 0, rstatus = 0;
  ASSERT_EQ(read(1, "plot3d/zones3_c.xyz", &gstatus, &s), 0);
  EXPECT_EQ(read_result("plot3d/zones3_c.q", &rstatus, 0), 1);
  EXPECT_EQ(rstatus, 1);
  EXPECT_EQ(read_result("plot3d/none.q", &rstatus, 0), -1);
  EXPECT_EQ(rstatus, 0);
  int count = 0;
  char **names = nullptr;
  ASSERT_EQ(get_bnd_list(&count, &names), 1);
  EXPECT_EQ(count, 3);  // iblank values -3, 0 and 1
  free_bnd_list(names);
  int mstatus = 1, part = 0;
  EXPECT_EQ(read_measure("points.mres", &mstatus, &part), 2);
  EXPECT_EQ(mstatus, 0);
  link_serves_next_request();
  Data_format[0] = 10;
}

// The solution of the grid just read is read beside the grid's zones as the
// server holds them, while the grid file is as it was when read; once the
// file is written again its values are read anew.
TEST_F(StandinRead, ResultKeepsTheGridsZonesWhileItsFileIsUnchanged) {
  TempDir dir("qgridheld");
  const std::string grid = dir.file("zones.xyz"), q = test_data() + "/plot3d/zones3_c.q";
  const std::string bytes = read_file(test_data() + "/plot3d/zones3_c.xyz");
  ASSERT_FALSE(bytes.empty());
  write_file(grid, bytes);
  Data_format[0] = 1;
  Plot3d_read_settings_rec s = {1, 1, 1, 2};
  int gstatus = 0, rstatus = 0;
  ASSERT_EQ(read(1, grid.c_str(), &gstatus, &s), 0);
  EXPECT_EQ(read_result(q.c_str(), &rstatus, 0), 1);
  EXPECT_EQ(read_result(q.c_str(), &rstatus, 0), 1);
  write_file(grid, bytes);
  // A later modification time, whatever the clock's step.
  struct timespec later[2] = {{0, UTIME_OMIT}, {time(nullptr) + 60, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, grid.c_str(), later, 0), 0);
  EXPECT_EQ(read_result(q.c_str(), &rstatus, 0), 1);
  EXPECT_EQ(rstatus, 1);
  const std::string log = server_log(), line = "read result " + q + " -> 0";
  EXPECT_EQ(count_of(log, line + " (grid held)\n"), 2) << log;
  EXPECT_EQ(count_of(log, line + "\n"), 1) << log;
  Data_format[0] = 10;
}

// Measured particles: the fixture's points, as the stand-in's reader gives them.
class StandinMeasured : public StandinRead {
 protected:
  void SetUp() override {
    StandinRead::SetUp();
    std::string err;
    ASSERT_EQ(vtk_read_case(&particles_, test_data() + "/vtk/particles.vtk", &err), 0) << err;
    ASSERT_EQ(particles_.parts.size(), 1u);
    int gstatus = 0;
    ASSERT_EQ(read(10, "vtk/mixed.vtk", &gstatus), 0);
    Gexist[0] = 1;
    saved_recorded_ = Quivane_display_list;
    Quivane_display_list = 1;  // display objects recorded, with no GL context
    saved_centred_ = View_centred;
    View_centred = 0;
  }
  void TearDown() override {
    Quivane_display_list = saved_recorded_;
    View_centred = saved_centred_;
    Gexist[0] = 0;
    partbld_vals_reset();
    StandinRead::TearDown();
  }
  static void look_at(float at[3]) {
    float from[3], matrix[16], distance;
    view_param(at, from, matrix, &distance, 0);
  }
  // The scalars the server lists for the case.
  static std::vector<std::string> scalars() {
    int count = 0;
    char(*names)[ORIG_SCALAR_LEN] = nullptr;
    EXPECT_EQ(orig_avail_scalars(&count, &names), 1);
    std::vector<std::string> out(names, names + count);
    free(names);
    return out;
  }
  // The measured part made on the client, checked against the file's points.
  void expect_particles_part(int number) {
    const Ds_part_rec &file = particles_.parts[0];
    Part_rec *p = part_by_number(number);
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->name, "Measured/Particle");
    EXPECT_EQ(p->type, PART_DISCRETE);
    ASSERT_EQ(p->node_count, ds_node_count(file));
    EXPECT_EQ(p->element_count, ds_node_count(file));  // one point element per particle
    for (int i = 0; i < p->node_count; i++) {
      EXPECT_EQ(p->coords[i + 1][0], file.x[i]) << i;
      EXPECT_EQ(p->coords[i + 1][1], file.y[i]) << i;
      EXPECT_EQ(p->coords[i + 1][2], file.z[i]) << i;
    }
    EXPECT_NE(p->line_object, nullptr) << "no line object was built";
  }
  Ds_case_rec particles_;
  int saved_recorded_ = 0;
  int saved_centred_ = 0;
};

TEST_F(StandinMeasured, ParticlesAloneBecomeAPartWithTheirValuesAndTheViewFitsThem) {
  ASSERT_EQ(Num_p_loaded, 0);
  // The parts of an earlier model were deleted: the view stays centred on
  // where they were until something recentres it.
  View_centred = 1;
  float at[3], from[3], matrix[16], distance;
  view_param(at, from, matrix, &distance, 0);
  float old_at[3] = {-40.0f, 25.0f, 9.0f};
  view_param(old_at, from, matrix, &distance, 1);
  int mstatus = 0, number = 0;
  ASSERT_EQ(read_measure("vtk/particles.vtk", &mstatus, &number), 0);
  EXPECT_EQ(mstatus, 1);
  expect_particles_part(number);

  // The particles' point data joins the case's variables: its scalar is
  // listed beside the model's, and the server holds the values it read.
  std::vector<std::string> names = scalars();
  for (const Ds_var_rec &v : particles_.vars) {
    if (v.kind != DS_SCALAR) continue;
    EXPECT_NE(std::find(names.begin(), names.end(), v.name), names.end()) << v.name;
  }
  std::string log = server_log();
  for (size_t v = 0; v < particles_.vars.size(); v++) {
    const Ds_values &d = particles_.parts[0].values[v][0].data;
    auto mm = std::minmax_element(d.begin(), d.end());
    char range[96];
    snprintf(range, sizeof range, " %s %g..%g", particles_.vars[v].name.c_str(), *mm.first,
             *mm.second);
    EXPECT_NE(log.find(range), std::string::npos) << range << "\n" << log;
  }
  EXPECT_NE(log.find("build measured part " + std::to_string(number) + " -> 0: 5 particles"),
            std::string::npos)
      << log;

  // The first part of the client: the view is centred on the particles.
  float e[6];
  ds_extents(particles_.parts[0], e);
  look_at(at);
  for (int a = 0; a < 3; a++) EXPECT_FLOAT_EQ(at[a], (e[2 * a] + e[2 * a + 1]) / 2) << a;
  link_serves_next_request();
}

TEST_F(StandinMeasured, ParticlesBesideBuiltPartsLeaveTheViewAsItWas) {
  for (const char *l : {"begin", "select_all", "create", "end"})
    ASSERT_GE(cmd_process((std::string("data_partbuild: ") + l).c_str()), 0) << l;
  int before = Num_p_loaded;
  ASSERT_GT(before, 0);
  // A view the user moved away from the centred one.
  float at[3], from[3], matrix[16], distance;
  view_param(at, from, matrix, &distance, 0);
  float moved[3] = {at[0] + 7.5f, at[1] - 3.0f, at[2] + 1.25f};
  view_param(moved, from, matrix, &distance, 1);

  int mstatus = 0, number = 0;
  ASSERT_EQ(read_measure("vtk/particles.vtk", &mstatus, &number), 0);
  EXPECT_EQ(mstatus, 1);
  EXPECT_EQ(Num_p_loaded, before + 1);
  expect_particles_part(number);
  EXPECT_EQ(Part_cross[number], before);  // after the parts already loaded
  look_at(at);
  for (int a = 0; a < 3; a++) EXPECT_EQ(at[a], moved[a]) << a;
}

TEST_F(StandinMeasured, FilesThatAreNoParticleDataAreRefused) {
  struct {
    const char *file;
    int code;        // the server's status
    const char *why; // in the server's log
  } cases[] = {
      {"vtk/no_such_particles.vtk", 2, "read meas ./vtk/no_such_particles.vtk -> 2: "},
      {"vtk/mixed.vtk", 3, "read meas ./vtk/mixed.vtk -> 3: ./vtk/mixed.vtk: no particle data: "},
      {"plot3d/zones3_c.xyz", 3, "read meas ./plot3d/zones3_c.xyz -> 3: "},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.file);
    int mstatus = 1, number = -7;
    EXPECT_EQ(read_measure(c.file, &mstatus, &number), c.code);
    EXPECT_EQ(mstatus, 0);
    EXPECT_EQ(number, -7);
    EXPECT_EQ(Num_p_loaded, 0);
    EXPECT_NE(server_log().find(c.why), std::string::npos) << server_log();
    link_serves_next_request();
  }
}
