// The placement rules of straight arrows (vertex walk, nodes of no element,
// the component projection), their colours by a palette, arrow parts over
// several cases and frames and their parents as the lists show them, the
// arrows that follow a realtime clip, and the arrows handed to VRML.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "arrow_fixture.h"
#include "flow/vctarrow.h"
#include "model/palette.h"
#include "output/vrml_buffer.h"

namespace {

using namespace qtest;

const int TEMP = 3;  // client id of a scalar variable
const int KEY = 6;   // its palette

class ArrowRules : public ArrowTest {
 protected:
  void SetUp() override {
    ArrowTest::SetUp();
    Variable_rec t = test_variable("temperature", 0, TEMP);
    t.palette_id = KEY;
    vars_.add(t);
  }
  void TearDown() override {
    delete_palette(KEY, 0);
    vrml_buffer_free();
    ArrowTest::TearDown();
  }
  // A continuous palette of temperature over 0..10 (levels 0, 10; blue to
  // red), with the undefined mode given.
  void temperature_palette(int undefined_display) {
    ASSERT_EQ(new_palette(KEY, 0, "temperature"), 1);
    char name[PALETTE_NAME_LEN] = "temperature", format[PALETTE_FORMAT_LEN] = "%g";
    int type = 0, id = TEMP, kind = PAL_CONTINUOUS, limit = 0, scale = 0, levels = 2;
    float w[3] = {1, 1, 1}, values[PALETTE_LEVELS] = {0, 10}, legend[LEGEND_SETTINGS] = {};
    float colors[PALETTE_LEVELS][3] = {{0, 0, 1}, {1, 0, 0}};
    ASSERT_EQ(palette(KEY, 0, 1, name, &type, &id, &w[0], &w[1], &w[2], &kind, &limit, &scale,
                      &undefined_display, &levels, values, colors, legend, format),
              1);
    Fringt = 1;
    settings_[SLOT_COLORBY_PALETTE] = KEY;
    settings_[SLOT_COLORBY_SUBPALETTE] = 0;
  }
  // The colours recorded in part n's line object, in order.
  static std::vector<uint32_t> colours_of(int n) {
    std::vector<uint32_t> out;
    for (const Record &r : decode(part_by_number(n)->line_object))
      if (r.op == DL_COLOR3) out.push_back(r.words[0]);
    return out;
  }
  int make(std::vector<int> list) {
    const int before = Num_p_loaded;
    vector_arrow((int)list.size(), list.data(), settings_, nullptr);
    return Num_p_loaded > before ? parts[before]->number : -1;
  }
  // Gives part number n the vector v at every node.
  static void vectors(int n, float x, float y, float z) {
    const int i = Part_cross[n];
    resize_part_array(i, PA_VECTORS, parts[i]->node_count + 1, VAR);
    for (int k = 1; k <= parts[i]->node_count; k++) {
      parts[i]->vectors[VAR][k][0] = x;
      parts[i]->vectors[VAR][k][1] = y;
      parts[i]->vectors[VAR][k][2] = z;
    }
  }
};

TEST_F(ArrowRules, VertexWalkTakesTheEvenCornersOfEightNodeElements) {
  // One 8-node quad: corners at positions 0, 2, 4, 6, mid-sides between.
  add_mesh_part(1, PART_MODEL,
                {0, 0, 0, 0.5f, 0, 0, 1, 0, 0, 1, 0.5f, 0, 1, 1, 0, 0.5f, 1, 0, 0, 1, 0, 0, 0.5f, 0},
                {{1, 2, 3, 4, 5, 6, 7, 8}});
  vectors(1, 0, 0, 1);
  settings_[ARROW_SLOT_LOCATION] = 1;
  const int a = make({1});
  std::vector<Point> got = vertices_of(a);
  ASSERT_EQ(got.size(), 4u * 6);
  const float corner_x[4] = {0, 1, 1, 0}, corner_y[4] = {0, 0, 1, 1};
  for (int k = 0; k < 4; k++) {
    EXPECT_EQ(got[6 * k].x, corner_x[k]);
    EXPECT_EQ(got[6 * k].y, corner_y[k]);
  }
  settings_[ARROW_SLOT_LOCATION] = 0;
  EXPECT_EQ(vertices_of(make({1})).size(), 8u * 6);
}

TEST_F(ArrowRules, NodesOfNoElementGetArrowsOnModelPartsNotOnClips) {
  for (int type : {PART_MODEL, PART_CLIP}) {
    clear_parts();
    // The quad mesh and a tenth node in no element.
    std::vector<float> xyz;
    for (int j = 0; j < 3; j++)
      for (int i = 0; i < 3; i++) xyz.insert(xyz.end(), {(float)i, (float)j, 0.0f});
    xyz.insert(xyz.end(), {5, 5, 5});
    add_mesh_part(1, type, xyz, {{1, 2, 5, 4}, {2, 3, 6, 5}, {4, 5, 8, 7}, {5, 6, 9, 8}});
    parts[Part_cross[1]]->attributes[SLOT_ELT_REP] = ELT_REP_FULL;
    vectors(1, 1, 0, 0);
    const std::vector<Point> got = vertices_of(make({1}));
    if (type == PART_MODEL) {
      ASSERT_EQ(got.size(), 10u * 6);
      EXPECT_EQ(got[54].z, 5.0f);  // after the element walk
    } else {
      EXPECT_EQ(got.size(), 9u * 6);
    }
  }
}

TEST_F(ArrowRules, ComponentProjectionGivesANormalAndAnInPlaneArrow) {
  // A quad in the x-z plane; the vector (0, 1, 1) splits into (0, 1, 0)
  // along its normal and (0, 0, 1) in it.
  add_mesh_part(1, PART_MODEL, {0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1}, {{1, 2, 3, 4}});
  vectors(1, 0, 1, 1);
  settings_[ARROW_SLOT_PROJECTION] = 3;
  const std::vector<Point> got = vertices_of(make({1}));
  ASSERT_EQ(got.size(), 4u * 12);
  for (int node = 0; node < 4; node++) {
    const Point *normal = &got[12 * node], *tangent = normal + 6;
    EXPECT_NEAR(normal[1].y - normal[0].y, 1, 1e-6);
    EXPECT_NEAR(normal[1].z - normal[0].z, 0, 1e-6);
    EXPECT_NEAR(tangent[1].z - tangent[0].z, 1, 1e-6);
    EXPECT_NEAR(tangent[1].y - tangent[0].y, 0, 1e-6);
    // The tangential arrow's barbs lie in the quad's plane (y = 0), across x.
    EXPECT_NEAR(tangent[3].y, 0, 1e-6);
    EXPECT_NEAR(std::fabs(tangent[3].x - tangent[1].x), 0.05f, 1e-6);
  }
}

TEST_F(ArrowRules, BarsGetNeitherProjectionNorOffset) {
  // A bar after a quad: the quad's normal must not act on the bar's nodes.
  add_mesh_part(1, PART_MODEL, {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 5, 0, 0, 6, 0, 0},
                {{1, 2, 3, 4}, {5, 6}});
  vectors(1, 1, 0, 1);
  settings_[ARROW_SLOT_PROJECTION] = 1;
  settings_[ARROW_SLOT_OFFSET] = 0.5f;
  const std::vector<Point> got = vertices_of(make({1}));
  ASSERT_EQ(got.size(), 6u * 6);
  for (int k = 4; k < 6; k++) {
    const Point *bar = &got[6 * k];
    EXPECT_EQ(bar[0].z, 0.0f) << k;              // no offset
    EXPECT_EQ(bar[1].x - bar[0].x, 1.0f) << k;   // the whole vector
    EXPECT_EQ(bar[1].z - bar[0].z, 1.0f) << k;
  }
  // The quad's nodes: moved along the normal, showing its component only.
  EXPECT_EQ(got[0].z, 0.5f);
  EXPECT_EQ(got[1].x - got[0].x, 0.0f);
}

TEST_F(ArrowRules, HeadsIgnoreTheShiftOfTheScaleMatrix) {
  // Scaling about a centre carries a shift; a head offset is no position.
  float m[16];
  scale_matrix(2, 1, 1, m);
  m[12] = 7, m[13] = -3, m[14] = 4;
  const int i = Part_cross[add_part({90, 0, PART_ARROW, "g", -1, {}, false})->number];
  const float b[3] = {0, 0, 0}, v[3] = {10, 0, 0}, n[3] = {0, 0, 1};
  display_object_open(i, 0);
  make_one_arrow(i, b, v, settings_, n, 0, m, 0);
  display_object_close(i, 0);
  const std::vector<Point> got = vertices_of(90);
  ASSERT_EQ(got.size(), 6u);
  // h = (1, 0, 0) scaled by 2 in x: the barbs stand 2 behind the tip.
  EXPECT_FLOAT_EQ(got[3].x, 8);
  EXPECT_FLOAT_EQ(got[3].y, 0.5f);
  EXPECT_FLOAT_EQ(got[3].z, 0);
}

TEST_F(ArrowRules, AnElementDisplacementPutsNodalArrowsAtDisplacedCentres) {
  const int SHIFT = 4;
  Variable_rec d = test_variable("shift", 1, SHIFT);
  d.order = 1;  // per element
  vars_.add(d);
  Part_rec *mesh = quad_mesh();
  resize_part_array(Part_cross[1], PA_VECTORS, 4, SHIFT);
  for (int e = 0; e < 4; e++) {
    mesh->vectors[SHIFT][e][0] = mesh->vectors[SHIFT][e][1] = 0;
    mesh->vectors[SHIFT][e][2] = 1;
  }
  settings_[SLOT_DISPLACE_BY] = SHIFT;
  settings_[SLOT_DISPLACE_FACTOR] = 2;
  const std::vector<Point> got = vertices_of(make({1}));
  ASSERT_EQ(got.size(), 4u * 6);
  // Element 0 (nodes 1, 2, 5, 4): centre (0.5, 0.5), moved up by 2; its
  // arrow the mean of its nodes' vectors (1, k / 4, 0).
  EXPECT_FLOAT_EQ(got[0].x, 0.5f);
  EXPECT_FLOAT_EQ(got[0].y, 0.5f);
  EXPECT_FLOAT_EQ(got[0].z, 2);
  EXPECT_FLOAT_EQ(got[1].x - got[0].x, 1);
  EXPECT_FLOAT_EQ(got[1].y - got[0].y, (1 + 2 + 5 + 4) / 16.0f);
}

TEST_F(ArrowRules, PaletteColoursAndTheUndefinedModes) {
  Part_rec *mesh = quad_mesh();
  const int i = Part_cross[1];
  resize_part_array(i, PA_SCALARS, 10, TEMP);
  for (int k = 1; k <= 9; k++) mesh->scalars[TEMP][k] = (float)(k - 1);
  mesh->scalars[TEMP][5] = Undefined;  // the centre node
  settings_[SLOT_RGB_R] = 0.5f;
  settings_[SLOT_RGB_G] = 0.5f;
  settings_[SLOT_RGB_B] = 0.5f;
  const uint32_t part_grey = display_list_color_word(0.5f, 0.5f, 0.5f, 0);
  const uint32_t blue = display_list_color_word(0, 0, 1, 0);
  struct Case {
    int undefined_display;
    size_t arrows;
    bool centre_grey;
  } cases[] = {{2, 8, false}, {1, 9, true}};
  for (const Case &c : cases) {
    temperature_palette(c.undefined_display);
    const int a = make({1});
    EXPECT_EQ(vertices_of(a).size(), c.arrows * 6) << c.undefined_display;
    const std::vector<uint32_t> colours = colours_of(a);
    ASSERT_FALSE(colours.empty());
    EXPECT_EQ(colours[0], blue);  // node 1, value 0
    bool grey = false;
    for (uint32_t w : colours) grey = grey || w == part_grey;
    EXPECT_EQ(grey, c.centre_grey) << c.undefined_display;
    delete_palette(KEY, 0);
  }
}

TEST_F(ArrowRules, AParentWithoutThePaletteValuesGetsPlainArrowsAndKeepsItsSettings) {
  quad_mesh()->attributes[SLOT_COLORBY_PALETTE] = KEY;  // coloured, holds no temperature
  temperature_palette(0);
  const int a = make({1});
  EXPECT_EQ(vertices_of(a).size(), 9u * 6);
  EXPECT_TRUE(colours_of(a).empty());
  EXPECT_EQ(part_by_number(1)->attributes[SLOT_COLORBY_PALETTE], (float)KEY);
}

TEST_F(ArrowRules, OnePartPerCaseWithItsOwnParentsAndTheirFrame) {
  quad_mesh(1);
  quad_mesh(3);
  quad_mesh(4);
  parts[Part_cross[4]]->case_index = 1;
  parts[Part_cross[1]]->attributes[SLOT_FRAME] = 2;
  parts[Part_cross[3]]->attributes[SLOT_FRAME] = 2;
  parts[Part_cross[4]]->attributes[SLOT_FRAME] = 1;
  settings_[SLOT_FRAME] = 0;
  vector_arrow(3, std::vector<int>{1, 3, 4}.data(), settings_, "wind");
  ASSERT_EQ(Num_p_loaded, 5);
  const Part_rec *a = parts[3], *b = parts[4];
  EXPECT_EQ(a->case_index, 0);
  EXPECT_EQ(b->case_index, 1);
  EXPECT_STREQ(a->name, "wind");
  ASSERT_EQ(a->children_count, 2);
  EXPECT_EQ(a->children[1], 3);
  ASSERT_EQ(b->children_count, 1);
  EXPECT_EQ(b->children[0], 4);
  EXPECT_EQ(a->attributes[SLOT_FRAME], 2.0f);
  EXPECT_EQ(b->attributes[SLOT_FRAME], 1.0f);
  EXPECT_EQ(vertices_of(a->number).size(), 2u * 9 * 6);
  // Parents in two frames leave the settings' frame.
  parts[Part_cross[3]]->attributes[SLOT_FRAME] = 1;
  const int c = make({1, 3});
  EXPECT_EQ(part_by_number(c)->attributes[SLOT_FRAME], 0.0f);
}

TEST_F(ArrowRules, ParentsInAGroupAreListedAsTheGroupOnce) {
  add_part({10, 0, PART_MODEL, "group", -1, {1, 3}, true});
  quad_mesh(1)->parent_group = 10;
  quad_mesh(3)->parent_group = 10;
  const int a = make({1, 3});
  ASSERT_GT(a, 0);
  int count = 0, *list = nullptr;
  ASSERT_EQ(get_created_part_list(a, &count, &list), 1);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(list[0], 10);
  free(list);
}

// ---- realtime clips ------------------------------------------------------------------------

TEST_F(ArrowRules, AClipCarriesTheFirstVisibleArrowPartMadeOnItAlone) {
  add_part({5, 0, PART_CLIP, "clip", -1, {}, false});
  struct Row {
    int number;
    float visible;
    std::vector<int> parents;
  } rows[] = {{20, 0, {5}}, {21, 1, {5, 1}}, {22, 1, {5}}, {23, 1, {5}}};
  for (const Row &r : rows) {
    Part_rec *p = add_part({r.number, 0, PART_ARROW, "a", -1, r.parents, false});
    p->attributes[SLOT_VISIBLE] = r.visible;
    p->attributes[ARROW_SLOT_VARIABLE] = (float)(r.number - 10);
  }
  int var = 99, colour = 99;
  EXPECT_EQ(check_realtime_clip_arrow(5, &var, &colour), 22);
  EXPECT_EQ(var, 12);
  EXPECT_EQ(colour, -1);
  add_part({30, 0, PART_CLIP, "group", -1, {}, true});
  var = colour = 99;
  EXPECT_EQ(check_realtime_clip_arrow(30, &var, &colour), -1);
  EXPECT_EQ(var, 99);
}

TEST_F(ArrowRules, FastArrowsTakeEachNodesOwnVector) {
  Part_rec *arrow = add_part({20, 0, PART_ARROW, "a", -1, {5}, false});
  memcpy(arrow->attributes, settings_, sizeof settings_);
  // Two triangles over nodes 1..4 (entry 0 unused); node k's vector (k, 0, 0).
  float x[5] = {0, 0, 1, 1, 0}, y[5] = {0, 0, 0, 1, 1}, z[5] = {0, 0, 0, 0, 0};
  float *coord[3] = {x, y, z};
  const int con[6] = {1, 2, 3, 1, 3, 4};
  float vec[5][3], scalars[5] = {0, 1, 2, 3, 4};
  for (int k = 0; k < 5; k++) vec[k][0] = (float)k, vec[k][1] = vec[k][2] = 0;
  auto run = [&] {
    const int i = Part_cross[20];
    display_object_open(i, 0);
    build_arrows_fast(i, 5, 2, coord, con, 3, scalars, vec, 5, 5);
    display_object_close(i, 0);
    return vertices_of(20);
  };
  std::vector<Point> got = run();
  ASSERT_EQ(got.size(), 4u * 6);
  for (int k = 0; k < 4; k++) EXPECT_EQ(got[6 * k + 1].x - got[6 * k].x, (float)(k + 1));
  // Coloured by a per-element variable: arrows at each element's nodes,
  // each with its node's own vector.
  temperature_palette(0);
  memcpy(arrow->attributes, settings_, sizeof settings_);
  for (int r = 0; r < Var_avail_cnt; r++)
    if (Variables[r].id == TEMP) Variables[r].order = 1;
  got = run();
  ASSERT_EQ(got.size(), 6u * 6);
  const int nodes[6] = {1, 2, 3, 1, 3, 4};
  for (int k = 0; k < 6; k++) {
    EXPECT_EQ(got[6 * k].x, x[nodes[k]]) << k;
    EXPECT_EQ(got[6 * k + 1].x - got[6 * k].x, (float)nodes[k]) << k;
  }
}

// ---- VRML ----------------------------------------------------------------------------------

TEST_F(ArrowRules, VrmlRowsOfStraightAndCurvedArrows) {
  quad_mesh();
  settings_[SLOT_RGB_R] = 1;
  settings_[SLOT_RGB_G] = settings_[SLOT_RGB_B] = 0;
  const int a = make({1});
  vrml_vector_arrow(Part_cross[a]);
  ASSERT_EQ(Vrml_vector_arrow_num_vertex, 54);
  const std::vector<Point> drawn = vertices_of(a);
  for (int r = 0; r < 54; r++) {
    EXPECT_EQ(Vrml_info.vertices[3 * r], drawn[r].x) << r;
    EXPECT_EQ(Vrml_info.colors[3 * r], 1.0f) << r;  // the part colour
    EXPECT_EQ(Vrml_info.colors[3 * r + 1], 0.0f) << r;
  }
  // A curved part: its held curve, nodes 1..3 as traces are kept, as
  // segments.
  Part_rec *p = parts[Part_cross[a]];
  p->attributes[ARROW_SLOT_TYPE] = ARROW_CURVED;
  p->attributes[ARROW_SLOT_TIP_SHAPE] = ARROW_TIP_NONE;
  const int i = Part_cross[a];
  resize_part_array(i, PA_COORDS, 4, 0);
  resize_part_array(i, PA_TRACE_C, 1, 0);
  p = parts[i];
  for (int k = 0; k < 3; k++)
    p->coords[k + 1][0] = (float)k, p->coords[k + 1][1] = p->coords[k + 1][2] = 0;
  p->trace_c[0] = 3;
  p->trace_count = 1;
  p->node_count = 3;
  vrml_vector_arrow(i);
  ASSERT_EQ(Vrml_vector_arrow_num_vertex, 4);
  const float xs[4] = {0, 1, 1, 2};
  for (int r = 0; r < 4; r++) EXPECT_EQ(Vrml_info.vertices[3 * r], xs[r]);
  // No curves, no rows.
  p->trace_count = 0;
  vrml_vector_arrow(i);
  EXPECT_EQ(Vrml_vector_arrow_num_vertex, 0);
}

}  // namespace
