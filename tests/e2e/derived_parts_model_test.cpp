// Parts made by the real stand-in server from the mixed model and from a
// PLOT3D grid, in the client's main graphics window: an isosurface of
// temperature (of density) comes back as a part with geometry on which the
// variable takes the iso value, and is drawn; an in/out plane clip of the
// largest part gives two pieces that meet at the plane, named after their
// parent, with the parent hidden; an IJK sweep of a zone is the layer; the
// shell raised by temperature with its default scale and offset lies where
// the data file puts it, a subset of one hexahedron keeps its corners, and
// a cylinder cut of the block unrolls flat into a 2-D viewport of its own.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <Xm/Text.h>
#include <Xm/TextF.h>

#include "app/ui/detail_editor.h"
#include "client/command_dlog.h"
#include "derived/ui/devsrf_section.h"
#include "derived/ui/subset_section.h"
#include "parts/ui/part_detedit_windep.h"
#include "data/part_create.h"
#include "derived/clip.h"
#include "derived/devsurf.h"
#include "derived/elevsurf.h"
#include "derived/ijk_sweep.h"
#include "derived/iso.h"
#include "derived/subset_cmds.h"
#include "derived/subset_part.h"
#include "cmd_lines.h"
#include "record_capture.h"
#include "fresh_variables.h"
#include "harness.h"
#include "model/part_attr.h"
#include "model/viewports.h"
#include "model/variables.h"
#include "model_view.h"
#include "model_window_test.h"
#include "plot3d_grid.h"
#include "parts/attribute.h"
#include "parts/part_apply.h"
#include "parts/part_rebuild.h"
#include "render/disobj.h"
#include "test_parts.h"
#include "variables/variables.h"
#include "vtk_ascii.h"
#include "xt_shell.h"

namespace {

const float Background[3] = {0, 0, 0};

class DerivedPartsModel : public qtest::ModelResultsTest {
 protected:
  void TearDown() override {
    // The subset section's list of parents a test filled: its parts go with the model.
    subset_delete_entirelinkedinfo(&Part_wrking_subset_linfo);
    for (int i = 0; i < Num_p_loaded; i++)
      if (parts[i]->solid_list) glDeleteLists(parts[i]->solid_list, 1);
    qtest::ModelResultsTest::TearDown();
  }
  std::string log() const {
    const qtest::CaseServers &s = model_->servers();
    return s.log_of(s.started()[0]);
  }
  static std::vector<int> model_parts() {
    std::vector<int> out;
    for (int i = 0; i < Num_p_loaded; i++)
      if (parts[i]->type == PART_MODEL && !parts[i]->group) out.push_back(parts[i]->number);
    return out;
  }
  static void box_of(const Part_rec *p, float lo[3], float hi[3]) {
    for (int c = 0; c < 3; c++) lo[c] = 1e30f, hi[c] = -1e30f;
    for (int n = 1; n <= p->node_count; n++)
      for (int c = 0; c < 3; c++) {
        lo[c] = std::min(lo[c], p->coords[n][c]);
        hi[c] = std::max(hi[c], p->coords[n][c]);
      }
  }
  // Activates the variable, makes its isosurface over every model part at
  // the middle of its range on the nodes, and checks the part that comes
  // back: geometry, the variable at the value on it, and pixels drawn.
  void isosurface_of(const char *variable) {
    Command_proc_err = 0;
    ASSERT_GE(cmd_process((std::string("variables: activate ") + variable).c_str()), 0);
    ASSERT_EQ(Command_proc_err, 0);
    const int r = varindx_by_name(variable);
    ASSERT_GE(r, 0);
    const int id = Variables[r].id;
    float lo = 1e30f, hi = -1e30f;
    for (int n : model_parts()) {
      const Part_rec *p = part_by_number(n);
      if (!p->scalars || !p->scalars[id]) continue;
      for (int k = 1; k <= p->node_count; k++)
        lo = std::min(lo, p->scalars[id][k]), hi = std::max(hi, p->scalars[id][k]);
    }
    ASSERT_LT(lo, hi);
    const float value = (lo + hi) / 2;
    float attr[PART_ATTR_SLOTS];
    memcpy(attr, part_type_defaults(PART_ISOSURFACE), sizeof attr);
    attr[SLOT_ACTIVE] = 1;
    attr[SLOT_VISIBLE] = 1;
    attr[ISO_SLOT_VARIABLE] = (float)id;
    attr[ISO_SLOT_VALUE] = value;
    attr[ISO_SLOT_TYPE] = 0;
    std::vector<int> list = model_parts();
    const int before = Num_p_loaded;
    iso_surf((int)list.size(), list.data(), attr, nullptr);
    ASSERT_EQ(Num_p_loaded, before + 1) << log();
    Part_rec *iso = parts[before];
    EXPECT_EQ(iso->type, PART_ISOSURFACE);
    EXPECT_STREQ(iso->name, "Isosurface part");
    ASSERT_GT(iso->element_count, 0) << log();
    ASSERT_GT(iso->node_count, 2);
    EXPECT_NE(log().find("isosurf " + std::to_string(iso->number) + ": type 0"), std::string::npos)
        << log();
    // The server's values on the surface, loaded with it, lie at the value.
    ASSERT_TRUE(iso->scalars && iso->scalars[id]);
    for (int k = 1; k <= iso->node_count; k++)
      EXPECT_NEAR(iso->scalars[id][k], value, 1e-3f * (hi - lo)) << k;

    // Drawn alone, shaded, the surface covers pixels of the window.
    float blo[3], bhi[3], plo[3], phi[3];
    box_of(parts[0], blo, bhi);
    for (int n : list) {
      box_of(part_by_number(n), plo, phi);
      for (int c = 0; c < 3; c++) blo[c] = std::min(blo[c], plo[c]), bhi[c] = std::max(bhi[c], phi[c]);
    }
    qtest::plain_solid_attributes(iso->attributes);
    make_part_solid(iso->number);
    ASSERT_TRUE(glIsList(iso->solid_list));
    qtest::ModelView v = qtest::set_model_view(blo, bhi, Background[0], Background[1], Background[2]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glColor3f(0.8f, 0.6f, 0.4f);
    glCallList(iso->solid_list);
    glDisable(GL_COLOR_MATERIAL);
    std::vector<unsigned char> rgb = qtest::model_view_pixels(v);
    int lit = 0;
    for (size_t k = 0; k + 2 < rgb.size(); k += 3) lit += rgb[k] + rgb[k + 1] + rgb[k + 2] > 30;
    EXPECT_GT(lit, 100);
  }
};

TEST_F(DerivedPartsModel, IsosurfaceOfTemperatureIsAPartWithGeometryAtTheValue) {
  isosurface_of("temperature");
}

TEST_F(DerivedPartsModel, InOutPlaneClipGivesTwoPiecesMeetingAtThePlane) {
  const int i = model_->largest_part();
  ASSERT_GE(i, 0);
  Part_rec *block = parts[i];
  const int number = block->number;
  const std::string name = block->name;
  block->attributes[SLOT_VISIBLE] = 1;
  float lo[3], hi[3];
  box_of(block, lo, hi);
  const float zm = (lo[2] + hi[2]) / 2;
  float s[PART_ATTR_SLOTS];
  const float corners[9] = {lo[0], lo[1], zm, hi[0], lo[1], zm, hi[0], hi[1], zm};
  qtest::plane_clip_settings(s, corners, 3);
  const int before = Num_p_loaded;
  ASSERT_EQ(clip(1, &number, s, nullptr), 1) << log();
  ASSERT_EQ(Num_p_loaded, before + 2) << log();
  const Part_rec *in = parts[before], *out = parts[before + 1];
  EXPECT_EQ(std::string(in->name), name + " +");
  EXPECT_EQ(std::string(out->name), name + " -");
  ASSERT_GT(in->element_count, 0) << log();
  ASSERT_GT(out->element_count, 0) << log();
  float ilo[3], ihi[3], olo[3], ohi[3];
  box_of(in, ilo, ihi);
  box_of(out, olo, ohi);
  // Inside lies below the plane, outside above it; they meet at the plane
  // and together span the parent.
  const float tol = 1e-4f * (hi[2] - lo[2]);
  EXPECT_NEAR(ihi[2], zm, tol);
  EXPECT_NEAR(olo[2], zm, tol);
  EXPECT_NEAR(ilo[2], lo[2], tol);
  EXPECT_NEAR(ohi[2], hi[2], tol);
  EXPECT_EQ(part_by_number(number)->attributes[SLOT_VISIBLE], 0.0f);
}

// The model part named name, or null.
Part_rec *model_part_named(const char *name) {
  for (int i = 0; i < Num_p_loaded; i++)
    if (parts[i]->type == PART_MODEL && strcmp(parts[i]->name, name) == 0) return parts[i];
  return nullptr;
}

TEST_F(DerivedPartsModel, TheShellRaisedByTemperatureLiesWhereTheFileSays) {
  Command_proc_err = 0;
  ASSERT_GE(cmd_process("variables: activate temperature"), 0);
  const int r = varindx_by_name("temperature");
  ASSERT_GE(r, 0);
  const int id = Variables[r].id;
  const Part_rec *shell = model_part_named("Shell");
  ASSERT_NE(shell, nullptr);
  const int parent = shell->number;
  const qtest::Vtk_ascii<float> file =
      qtest::read_vtk_ascii<float>(qtest::test_data() + data_file_, "temperature");
  // The default size from the servers' range and the model's extents.
  float lo = 1e30f, hi = -1e30f, box[6] = {1e30f, -1e30f, 1e30f, -1e30f, 1e30f, -1e30f};
  for (size_t n = 0; n < file.scalar.size(); n++) {
    lo = std::min(lo, file.scalar[n]), hi = std::max(hi, file.scalar[n]);
    for (int c = 0; c < 3; c++)
      box[2 * c] = std::min(box[2 * c], file.xyz[3 * n + c]),
      box[2 * c + 1] = std::max(box[2 * c + 1], file.xyz[3 * n + c]);
  }
  const float extent = std::max({box[1] - box[0], box[3] - box[2], box[5] - box[4]});
  float scale = 0, offset = -1;
  default_elev_surf_size(id, 0, 0, 0, &scale, &offset);
  EXPECT_FLOAT_EQ(scale, extent / (5 * std::max(std::fabs(lo), std::fabs(hi))));
  EXPECT_EQ(offset, lo < 0 ? -lo : 0.0f);

  float attr[PART_ATTR_SLOTS];
  memcpy(attr, part_type_defaults(PART_ELEVATED), sizeof attr);
  attr[SLOT_ACTIVE] = 1;
  attr[ELEV_SLOT_VARIABLE] = (float)id;
  attr[ELEV_SLOT_SCALE] = scale;
  attr[ELEV_SLOT_OFFSET] = offset + 1;
  attr[ELEV_SLOT_SIDEWALL] = 0;
  const int before = Num_p_loaded;
  ASSERT_EQ(elevated_surface(1, &parent, attr, 0, nullptr), 1) << log();
  ASSERT_EQ(Num_p_loaded, before + 1);
  const Part_rec *e = parts[before];
  EXPECT_EQ(e->type, PART_ELEVATED);
  EXPECT_STREQ(e->name, "Elevated surface");
  // Every node of the shell (the file's cells of part 3, flat at z = 0,
  // facing +z) once, raised by (temperature + offset) x scale: with the
  // default offset the coldest node would lie on the shell, here one scale above.
  std::vector<int> shell_nodes;
  for (size_t c = 0; c < file.cells.size(); c++)
    if (file.part[c] == 3)
      for (int n : file.cells[c])
        if (std::find(shell_nodes.begin(), shell_nodes.end(), n) == shell_nodes.end())
          shell_nodes.push_back(n);
  ASSERT_EQ(e->node_count, (int)shell_nodes.size()) << log();
  EXPECT_GT(e->element_count, 0);
  for (int k = 1; k <= e->node_count; k++) {
    const float *p = e->coords[k];
    int found = -1;
    for (int n : shell_nodes)
      if (std::fabs(p[0] - file.xyz[3 * n]) < 1e-5f && std::fabs(p[1] - file.xyz[3 * n + 1]) < 1e-5f)
        found = n;
    ASSERT_GE(found, 0) << "node " << k << " at " << p[0] << " " << p[1];
    EXPECT_NEAR(p[2], file.xyz[3 * found + 2] + scale * (file.scalar[found] + offset + 1), 1e-4f) << k;
  }
}

TEST_F(DerivedPartsModel, ASubsetOfOneHexahedronKeepsItsCorners) {
  const Part_rec *block = model_part_named("Hex block");
  ASSERT_NE(block, nullptr);
  const int parent = block->number;
  const qtest::Vtk_ascii<float> file =
      qtest::read_vtk_ascii<float>(qtest::test_data() + data_file_, "temperature");
  // The block's second element is the file's second cell.
  ASSERT_EQ(file.part[1], 1);
  ASSERT_EQ(file.types[1], 12);
  const std::string text = "part_num " + std::to_string(parent) + " nodes: elems: 2,\n";
  float attr[PART_ATTR_SLOTS];
  memcpy(attr, part_type_defaults(PART_SUBSET), sizeof attr);
  const int before = Num_p_loaded;
  ASSERT_EQ(create_subset_part(attr, text.c_str(), "one hexahedron"), 1) << Quivane_errbuf << log();
  ASSERT_EQ(Num_p_loaded, before + 1);
  const Part_rec *s = parts[before];
  EXPECT_EQ(s->type, PART_SUBSET);
  EXPECT_STREQ(s->name, "one hexahedron");
  EXPECT_STREQ(s->creation_desc, text.c_str());
  ASSERT_EQ(s->node_count, 8) << log();
  std::vector<bool> seen(8, false);
  for (int k = 1; k <= s->node_count; k++) {
    int found = -1;
    for (int c = 0; c < 8; c++) {
      const int n = file.cells[1][c];
      if (std::fabs(s->coords[k][0] - file.xyz[3 * n]) < 1e-6f &&
          std::fabs(s->coords[k][1] - file.xyz[3 * n + 1]) < 1e-6f &&
          std::fabs(s->coords[k][2] - file.xyz[3 * n + 2]) < 1e-6f)
        found = c;
    }
    ASSERT_GE(found, 0) << k;
    seen[found] = true;
  }
  EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 8);
  // "0-" passes the client's check, but node numbers start at 1: the
  // server refuses it and no part is made.
  const std::string bad = "part_num " + std::to_string(parent) + " nodes: 0- elems: ";
  EXPECT_EQ(create_subset_part(attr, bad.c_str(), nullptr), -1);
  EXPECT_STREQ(Quivane_errbuf, "Problems building the subset part");
  EXPECT_EQ(Num_p_loaded, before + 1);
}

TEST_F(DerivedPartsModel, ASubsetMadeInTheSectionRecordsABlockThatReplaysToTheSamePart) {
  const Part_rec *block = model_part_named("Hex block");
  ASSERT_NE(block, nullptr);
  const int parent = block->number;
  // The section: the block as parent, its second element.
  Part_default = 0;
  Part_wrking_cnt = 0;
  Subset_section = Subset_section_state{0, SUBSET_SHOW_NODES, ""};
  ASSERT_EQ(subset_add_frompart(parent), 1);
  ASSERT_EQ(subset_showwhich_chng(SUBSET_SHOW_ELEMENTS), 1);
  Subset_section.ranges = "2";
  ASSERT_EQ(subset_prepare_createdesc(0), 1);
  float base[PART_ATTR_SLOTS], values[PART_ATTR_SLOTS] = {0};
  int flags[PART_ATTR_SLOTS] = {0};
  part_attributes(-1, PART_SUBSET, base, nullptr, nullptr, nullptr, 0);
  const int before = Num_p_loaded;
  const std::string lines = qtest::recorded_lines([&] {
    part_create(PART_SUBSET, 0, nullptr, 0, base, values, nullptr, Part_wrking_createdesc, flags,
                0, 0);
  });
  subset_delete_entirelinkedinfo(&Part_wrking_subset_linfo);
  ASSERT_EQ(Num_p_loaded, before + 1) << lines << log();
  EXPECT_NE(lines.find("subset: begin_subsetdesc\npart_num " + std::to_string(parent) +
                       "\nnodes\nelements\n2\nsubset: end_subsetdesc\n"),
            std::string::npos)
      << lines;
  // Played again, the lines make a second part of the same eight corners.
  std::string err;
  EXPECT_GE(qtest::run_lines(qtest::split_lines(lines), &err), 0) << err;
  ASSERT_EQ(Num_p_loaded, before + 2) << err << log();
  const Part_rec *a = parts[before], *b = parts[before + 1];
  EXPECT_EQ(b->type, PART_SUBSET);
  ASSERT_EQ(a->node_count, 8);
  ASSERT_EQ(b->node_count, 8);
  for (int k = 1; k <= 8; k++)
    for (int c = 0; c < 3; c++) EXPECT_EQ(a->coords[k][c], b->coords[k][c]) << k;
  free(Part_wrking_createdesc);
  Part_wrking_createdesc = nullptr;
}

TEST_F(DerivedPartsModel, TheEditorsSubsetSectionMakesTheSubsetOfTheTypedParentAndElements) {
  const Part_rec *block = model_part_named("Hex block");
  ASSERT_NE(block, nullptr);
  Recrdr = 0;
  ASSERT_EQ(detedit_manage(2, 9), 1);
  ASSERT_NE(Subset_which_text, nullptr);
  Widget add = XtNameToWidget(Parts_detedit_topwidget, "*PartIntrSubsAddText");
  Widget elements = XtNameToWidget(Parts_detedit_topwidget, "*SubsDetEdWhichPulldown.Elements");
  ASSERT_NE(add, nullptr);
  ASSERT_NE(elements, nullptr);
  // A part that is not there is refused; the block is taken.
  qtest::xt_enter_text(add, "4321");
  const std::string number = std::to_string(block->number);
  qtest::xt_enter_text(add, number.c_str());
  int items = 0;
  XtVaGetValues(Subset_from_list, XmNitemCount, &items, nullptr);
  EXPECT_EQ(items, 1);
  qtest::xt_activate(elements);
  XmTextSetString(Subset_which_text, const_cast<char *>("2"));
  const int before = Num_p_loaded;
  qtest::xt_activate(Parts_create_button);
  ASSERT_EQ(Num_p_loaded, before + 1) << log();
  const Part_rec *s = parts[before];
  EXPECT_EQ(s->type, PART_SUBSET);
  EXPECT_EQ(std::string(s->creation_desc), "part_num " + number + " nodes: elems: 2 ");
  EXPECT_EQ(s->node_count, 8) << "the block's second hexahedron";
  detedit_closeCB(nullptr, nullptr, nullptr);
}

TEST_F(DerivedPartsModel, TheDevelopedSurfaceSectionSetsItsValuesAndRefusesAZeroScale) {
  Recrdr = 0;
  ASSERT_EQ(detedit_manage(2, 11), 1);
  ASSERT_NE(Devsrf_sclfctv_text, nullptr);
  const float v_before = Part_wrking_attr[DEV_SLOT_SCALE_V];
  qtest::xt_enter_text(Devsrf_sclfctv_text, "0");
  EXPECT_EQ(Part_wrking_attr[DEV_SLOT_SCALE_V], v_before) << "a zero factor is refused";
  qtest::xt_enter_text(Devsrf_sclfctu_text, "2");
  EXPECT_EQ(Part_wrking_attr[DEV_SLOT_SCALE_U], 2.0f);
  Widget mr = XtNameToWidget(Parts_detedit_topwidget, "*DevsDetEdProjtypePulldown.(m,r)");
  ASSERT_NE(mr, nullptr);
  qtest::xt_activate(mr);
  EXPECT_EQ(Part_wrking_attr[DEV_SLOT_PROJECTION], 4.0f);
  // Three seam fields go in together.
  const char *seam[3] = {"0", "1", "0"};
  for (int k = 0; k < 3; k++) XmTextFieldSetString(Devsrf_seamvct_text[k], const_cast<char *>(seam[k]));
  qtest::xt_activate(Devsrf_seamvct_text[0]);
  EXPECT_EQ(Part_wrking_attr[DEV_SLOT_SEAM + 1], 1.0f);
  detedit_closeCB(nullptr, nullptr, nullptr);
}

TEST_F(DerivedPartsModel, ACylinderCutOfTheBlockUnrollsFlatIntoItsOwnViewport) {
  const Part_rec *block = model_part_named("Hex block");
  ASSERT_NE(block, nullptr);
  const int parent = block->number;
  // The cylinder of radius 0.5 round the block's middle (1, 1), along z.
  float c[PART_ATTR_SLOTS];
  memcpy(c, part_type_defaults(PART_CLIP), sizeof c);
  c[SLOT_FRAME] = 0;
  c[SLOT_ACTIVE] = 1;
  c[CLIP_SLOT_KIND] = CLIP_TOOL_CYLINDER;
  c[CLIP_SLOT_DOMAIN] = 0;
  const float tool[10] = {1, 1, 0, 0, 0, 2, 1.5f, 1, 0, 0.5f};
  memcpy(&c[SLOT_TOOL_P1], tool, sizeof tool);
  int before = Num_p_loaded;
  ASSERT_EQ(clip(1, &parent, c, nullptr), 1) << log();
  ASSERT_EQ(Num_p_loaded, before + 1);
  const int cut = parts[before]->number;
  ASSERT_GT(parts[before]->element_count, 0) << log();

  float s[PART_ATTR_SLOTS];
  memcpy(s, part_type_defaults(PART_DEVELOPED), sizeof s);
  s[SLOT_ACTIVE] = 1;
  default_dev_surf(cut, &s[DEV_SLOT_ORIGIN], &s[DEV_SLOT_AXIS], &s[DEV_SLOT_SEAM]);
  EXPECT_EQ(s[DEV_SLOT_AXIS + 2], 1.0f);
  const int viewports = Num_active_viewports;
  before = Num_p_loaded;
  ASSERT_EQ(developed_surface(cut, s, 0, nullptr), 1) << log();
  ASSERT_EQ(Num_p_loaded, before + 1);
  const Part_rec *d = parts[before];
  EXPECT_EQ(d->type, PART_DEVELOPED);
  EXPECT_STREQ(d->name, "Developed surface");
  ASSERT_GT(d->element_count, 0) << log();
  // (theta, z): theta round the full turn, z over the block's height.
  float lo[3], hi[3];
  box_of(block, lo, hi);
  for (int k = 1; k <= d->node_count; k++) {
    EXPECT_EQ(d->coords[k][2], 0.0f) << k;
    EXPECT_GE(d->coords[k][0], -1e-5f) << k;
    EXPECT_LE(d->coords[k][0], 2 * M_PI + 1e-5f) << k;
    EXPECT_GE(d->coords[k][1], lo[2] - 1e-5f) << k;
    EXPECT_LE(d->coords[k][1], hi[2] + 1e-5f) << k;
  }
  // Shown in one new, two-dimensional viewport and in no other.
  ASSERT_EQ(Num_active_viewports, viewports + 1);
  const int mask = our_rint(d->attributes[SLOT_VIEWPORT_VIS]);
  int shown = 0;
  for (int v = 0; v < MAX_VIEWPORTS; v++)
    if (Viewports[v].in_use && (mask >> v & 1)) {
      shown++;
      EXPECT_EQ(Viewports[v].two_d, 1) << v;
      EXPECT_NE(v, 0);
    }
  EXPECT_EQ(shown, 1);
}

class DerivedPartsGrid : public DerivedPartsModel {
 protected:
  DerivedPartsGrid() {
    data_file_ = "/plot3d/zones3_c.xyz";
    result_file_ = "/plot3d/zones3_c.q";
  }
};

TEST_F(DerivedPartsGrid, IsosurfaceOfDensityIsAPartWithGeometryAtTheValue) {
  isosurface_of("Density");
}

TEST_F(DerivedPartsGrid, AnIjkSweepIsTheLayerOfTheZone) {
  const Part_rec *zone = parts[0];  // 5 x 4 x 3 nodes
  ASSERT_EQ(zone->structured, 1);
  const int number = zone->number;
  // Its whole range, as the part builder stores it.
  int r[12] = {1, 5, 1, 1, 4, 1, 1, 3, 1, 5, 4, 3};
  ijk_range_part(number, &r[0], &r[1], &r[3], &r[4], &r[6], &r[7], &r[2], &r[5], &r[8], &r[9],
                 &r[10], &r[11], 1);
  float s[PART_ATTR_SLOTS];
  memcpy(s, part_type_defaults(PART_CLIP), sizeof s);
  s[SLOT_ACTIVE] = 1;
  s[CLIP_SLOT_KIND] = CLIP_TOOL_IJK;
  s[CLIP_SLOT_AXIS] = 2;  // K
  s[CLIP_SLOT_VALUE] = 2;
  const float dims[6] = {1, 5, 1, 4, 1, 1};  // I 1..5, J 1..4, steps 1
  memcpy(&s[SWEEP_SLOT_DIM2], dims, sizeof dims);
  const int before = Num_p_loaded;
  ASSERT_EQ(clip(1, &number, s, "layer"), 1) << log();
  ASSERT_EQ(Num_p_loaded, before + 1);
  const Part_rec *sweep = parts[before];
  EXPECT_STREQ(sweep->name, "layer");
  EXPECT_EQ(sweep->node_count, 20) << log();
  EXPECT_EQ(sweep->element_count, 12) << log();
  // Every node is one of the grid file's nodes of layer K = 2 of the first
  // zone (I runs fastest); the zone part itself may hold its border only.
  const std::vector<qtest::P3d_zone> zones = qtest::p3d_read_cbin(qtest::test_data() + data_file_);
  ASSERT_FALSE(zones.empty());
  const std::vector<float> &xyz = zones[0].xyz;
  for (int k = 1; k <= sweep->node_count; k++) {
    bool found = false;
    for (int n = 20; n < 40 && !found; n++)
      found = std::fabs(sweep->coords[k][0] - xyz[3 * n]) < 1e-6f &&
              std::fabs(sweep->coords[k][1] - xyz[3 * n + 1]) < 1e-6f &&
              std::fabs(sweep->coords[k][2] - xyz[3 * n + 2]) < 1e-6f;
    EXPECT_TRUE(found) << k;
  }
}

}  // namespace
