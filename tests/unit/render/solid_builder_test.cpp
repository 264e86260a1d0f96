// The solid object builder on small fixture parts, recorded (the
// "-no_display_list" road) and read back by our own decoder: the exact
// stream of a plain part, then the faces, colours, glyphs, thinning and
// fall-backs through stand-in palettes, time sets and trace representations.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "palette/function.h"
#include "parts/attribute.h"
#include "parts/part_rebuild.h"
#include "recorded_stream.h"
#include "render/closed_surface.h"
#include "render/disobj.h"
#include "render/display_list.h"
#include "render/fringe.h"
#include "render/solid.h"
#include "test_parts.h"
#include "variables/variables.h"
#include "fresh_variables.h"

namespace {

using qtest::Record;

// ---- stand-ins ---------------------------------------------------------------------------

// The palette of key 1: levels 0, 2.5, 5, 7.5, 10 of scalar 0.
struct Palette_double {
  // While this is false fake_palette finds nothing, and the part is drawn as not coloured; the
  // fixture's values() turns it on.
  bool exists = false;
  int type = 0, limit = 0, undefined_display = 0, var_type = 0;
  bool undefined_now = false;
  std::vector<std::pair<int, int>> banded_calls;  // corners a, b handed to the band splitter
} Pal;

// Answers for key 1 alone, and returns -1 when there is no palette. The type, limit and undefined
// mode come from Pal, so a test can change them just before it builds.
int fake_palette(int key, int, int, char *, int *var_type, int *var_id, float *wx, float *wy,
                 float *wz, int *type, int *limit, int *, int *undefined_display, int *levels,
                 float values[PALETTE_LEVELS], float (*)[3], float *, char *) {
  if (!Pal.exists || key != 1) return -1;
  *var_type = Pal.var_type;
  *var_id = 0;
  *wx = *wy = *wz = 0.0f;
  *type = Pal.type;
  *limit = Pal.limit;
  *undefined_display = Pal.undefined_display;
  *levels = 5;
  // The levels run 0, 2.5, 5, 7.5, 10, so a test picks values between them to get bands, or above
  // 10 to get past the limit.
  for (int k = 0; k < 5; k++) values[k] = 2.5f * k;
  return 1;
}

// Value v is red v/100, in interval floor(v/10); band n is (0, 0, n/10).
void fake_false_color(int, int, float v, float rgb[3], int, int *interval, float *fraction) {
  // Red is not clamped, but the interval is: a value below zero falls in interval 0 and not in a
  // negative one.
  rgb[0] = v / 100.0f;
  rgb[1] = rgb[2] = 0.0f;
  *interval = v < 0 ? 0 : (int)std::floor(v / 10.0f);
  *fraction = 0.5f;
}
void fake_banded_constant(float rgb[3], int band) {
  rgb[0] = rgb[1] = 0.0f;
  rgb[2] = band / 10.0f;
}

// The value itself comes from the real fringe_node_value, so these colours follow the scalars that
// a test stores in the part. The result is 1 for a defined value and 0 for an undefined one.
int fake_node_fringe_color(int part, int node, int kind, int magnitude, float w0, float w1,
                           float w2, int key, int component, int var_id, float rgb[3], int mode,
                           float *value) {
  const float w[3] = {w0, w1, w2};
  bool defined = true;
  *value = fringe_node_value(part, kind, var_id, magnitude, w, node, &defined);
  // The interval and fraction are required by the colour call but not used here.
  int interval;
  float fraction;
  fake_false_color(key, component, *value, rgb, mode, &interval, &fraction);
  return defined ? 1 : 0;
}

void fake_banded(int, int, int, int, int, int, float, float, float, int, int, int a, int b, int,
                 const float *, float, const float *, int, const float (*)[3], float, int, int,
                 const float *, const float (*)[3], const float *, const float *,
                 int *vertex_count) {
  // Only the corner pair is kept and three vertices are added to the count. Nothing is drawn, so a
  // banded triangle leaves no vertices in the recorded stream.
  Pal.banded_calls.push_back({a, b});
  *vertex_count += 3;
}

int fake_undefined_now(int, int) { return Pal.undefined_now ? 1 : 0; }

// Ribbons: a temporary part of one triangle appended to the table.
int Ribbon_part = -1;
// Returns the table index of the new part, or 0 when it could not be added. Zero is free for that
// use because the fixture's own part holds index 0.
int fake_ribbon(int) {
  Part_rec *t = qtest::add_part({90, 0, PART_TRACE, "ribbon", -1, {}, false});
  if (!t) return 0;
  Ribbon_part = Part_cross[90];
  // The ribbon takes over the trace's attributes, so it is drawn with the same colouring and
  // visibility settings.
  memcpy(t->attributes, parts[0]->attributes, PART_ATTR_SLOTS * sizeof(float));
  qtest::set_mesh(Ribbon_part, {0, 0, 0, 1, 0, 0, 0, 1, 0}, {{1, 2, 3}});
  return Ribbon_part;
}

// The entries are positional and must keep the order of the fields in Solid_builder_calls; the
// last two are left null.
const Solid_builder_calls Doubles = {fake_palette,       fake_node_fringe_color, fake_banded,
                                     fake_false_color,   fake_undefined_now,     fake_ribbon,
                                     nullptr,            nullptr};
// The same colour function serves both call tables, so a value gets one colour whichever of them
// is asked.
const Fringe_palette_calls Fake_palette = {fake_false_color, fake_banded_constant};

// ---- decoding ----------------------------------------------------------------------------

std::string gl_name(uint32_t v) {
  static const std::map<uint32_t, std::string> names = {
      {GL_LIGHTING, "LIGHTING"},     {GL_TRIANGLES, "TRIANGLES"},
      {GL_QUADS, "QUADS"},           {GL_POLYGON, "POLYGON"},
      {GL_LINES, "LINES"},           {GL_POINTS, "POINTS"},
      {GL_NORMALIZE, "NORMALIZE"},   {GL_COLOR_MATERIAL, "COLOR_MATERIAL"},
      {GL_TEXTURE_1D, "TEXTURE_1D"}};
  auto it = names.find(v);
  // A constant that is not in the table appears as its number, so an unexpected one still shows up
  // readably in a failed comparison.
  return it == names.end() ? std::to_string(v) : it->second;
}

// A record in words: "enable LIGHTING", "begin QUADS", "mark 10", "normal", ...
std::string word(const Record &r) {
  // Colours, normals and vertices lose their arguments here, so expected streams can be compared
  // by structure alone. Tests that need the numbers go back to the records.
  switch (r.op) {
    case DL_ENABLE: return "enable " + gl_name(r.words[0]);
    case DL_DISABLE: return "disable " + gl_name(r.words[0]);
    case DL_BEGIN: return "begin " + gl_name(r.words[0]);
    case DL_END: return "end";
    case DL_LOD_MARK: return "mark " + std::to_string(r.words[0]);
    case DL_NORMAL: return "normal";
    case DL_VERTEX: return "vertex";
    case DL_COLOR3: return "rgb";
    case DL_COLOR4: return "rgba";
    case DL_COLOR_MATERIAL: return "colour material";
    default: return "op " + std::to_string(r.op);
  }
}

std::vector<std::string> words(const std::vector<Record> &rs) {
  std::vector<std::string> out;
  for (const Record &r : rs) out.push_back(word(r));
  return out;
}

int count(const std::vector<std::string> &w, const std::string &what) {
  int n = 0;
  for (const auto &s : w) n += s == what;
  return n;
}

// The stream holds coordinates as raw 32-bit words; as_float reads them back as floats.
std::vector<float> vertex_of(const Record &r) {
  return {qtest::as_float(r.words[0]), qtest::as_float(r.words[1]), qtest::as_float(r.words[2])};
}

// ---- fixture -----------------------------------------------------------------------------

class SolidBuilder : public testing::Test {
 protected:
  // Table-driven tests also call this by hand for every row, so it sets each piece of state afresh
  // and relies on nothing left by an earlier build.
  void SetUp() override {
    saved_undefined_ = Undefined;
    Undefined = -1234.5f;
    Pal = Palette_double();
    Ribbon_part = -1;
    // Both call tables must be in place before anything is built, since the builder asks for
    // palettes and colours through them.
    solid_builder_calls(&Doubles);
    fringe_palette_calls(&Fake_palette);
    qtest::fill_parts({{1, 0, PART_MODEL, "body", -1, {}, false}});
    float *a = attributes();
    qtest::plain_solid_attributes(a);
    // Three different components, so a colour found in the stream can be recognised as the part
    // colour and a swapped channel would show.
    a[SLOT_RGB_R] = 0.2f;
    a[SLOT_RGB_G] = 0.4f;
    a[SLOT_RGB_B] = 0.6f;
    Quivane_display_list = 1;
    Software_light = 0;
    How_many_pipes = 1;
    Resort_transparent = 0;
    Fringt = 1;
  }
  void TearDown() override {
    solid_builder_calls(nullptr);
    fringe_palette_calls(nullptr);
    Quivane_display_list = 0;
    Compile_Quivane_display_list = 0;
    Reverse_normal = 0;
    qtest::variables_as_started(Variables);  // the test's own rows, not freed
    Undefined = saved_undefined_;
    qtest::clear_parts();
  }
  static float *attributes(int i = 0) { return parts[i]->attributes; }
  // Builds part i's solid object through the part rebuild and decodes it.
  static std::vector<Record> build(int i = 0) {
    // The rebuild takes the part's number, not its table index, so the index is translated first.
    make_part_solid(parts[i]->number);
    return qtest::decode(parts[i]->solid_object);
  }
  // A face coloured by scalar 0 with these node values (node k+1 gets values[k]).
  static void values(const std::vector<float> &v) {
    // One entry more than there are values, because node numbers start at 1 and entry 0 stays
    // unused.
    resize_part_array(0, PA_SCALARS, (int)v.size() + 1, 0);
    for (size_t k = 0; k < v.size(); k++) parts[0]->scalars[0][k + 1] = v[k];
    // Key 1 is the one fake_palette answers to. Both this slot and Pal.exists are needed before
    // the faces are coloured.
    attributes()[SLOT_COLORBY_PALETTE] = 1;
    Pal.exists = true;
  }
  // A flat n-gon in z = 1 (nodes 1..n).
  static void polygon(int n) {
    // The corners go anticlockwise round the unit circle, so the face normal points to +z. For n =
    // 4 they are (1, 0), (0, 1), (-1, 0) and (0, -1), up to rounding.
    std::vector<float> xyz;
    std::vector<int> nodes;
    for (int k = 0; k < n; k++) {
      double t = 2 * M_PI * k / n;
      xyz.insert(xyz.end(), {(float)std::cos(t), (float)std::sin(t), 1.0f});
      nodes.push_back(k + 1);
    }
    qtest::set_mesh(0, xyz, {nodes});
  }
  float saved_undefined_;
};

// One triangle in z = 0, one quadrilateral in x = 0.
void triangle_and_quad() {
  // Nodes 1 to 3 belong to the triangle and 4 to 7 to the quadrilateral. They share none, so the
  // part draws exactly seven vertices.
  qtest::set_mesh(0, {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 1, 2, 0, 0, 2},
                  {{1, 2, 3}, {4, 5, 6, 7}});
}

TEST_F(SolidBuilder, APlainPartRecordsItsFacesExactly) {
  triangle_and_quad();
  auto rs = build();
  const std::vector<std::string> expected = {
      "enable LIGHTING", "begin TRIANGLES", "mark 10", "normal", "vertex", "vertex", "vertex",
      "end", "begin QUADS", "mark 20", "normal", "vertex", "vertex", "vertex", "vertex", "end"};
  EXPECT_EQ(words(rs), expected);
  // 176 bytes are 44 words of four bytes. That fits one opcode word for each of the 16 records
  // plus 28 argument words: 21 for the seven vertices and one each for the enable, the begins, the
  // marks and the normals.
  EXPECT_EQ(qtest::bytes_of(parts[0]->solid_object), 176);
  EXPECT_EQ(parts[0]->solid_object_size, 7);
  EXPECT_EQ(parts[0]->solid_built, 0);  // its callers mark the solid object built
  // Record 11 is the first vertex of the quadrilateral, node 4, after eight records for lighting
  // and the triangle and three that open the second block.
  EXPECT_EQ(vertex_of(rs[11]), (std::vector<float>{0, 0, 1}));
}

TEST_F(SolidBuilder, FacesByNodeCountAndColouring) {
  // The triangle and quadrilateral blocks are opened and closed even when no face falls in them,
  // so every case starts with this sequence.
  const std::vector<std::string> empty_passes = {"enable LIGHTING", "begin TRIANGLES", "end",
                                                 "begin QUADS", "end"};
  struct Case {
    const char *what;
    int nodes;
    std::vector<float> values;  // empty: not coloured
    int palette_type;
    bool faces_visible;
    std::vector<std::string> pass2;  // what follows the two block pairs
    int banded_calls;
  } cases[] = {
      {"a hexagon is its own polygon", 6, {}, 0, true,
       {"mark 10", "begin POLYGON", "normal", "vertex", "vertex", "vertex", "vertex", "vertex",
        "vertex", "end"}, 0},
      {"faces hidden: two empty block pairs", 6, {}, 0, false, {}, 0},
      {"a 24-node face is one polygon of 24 corners", 24, {}, 0, true, {}, 0},
      {"a banded triangle of three values is a fan of three", 3, {1, 4, 8}, 1, true,
       {"mark 10"}, 3},
  };
  for (const Case &c : cases) {
    // Each row needs a fresh part and an empty list of banded calls, so the fixture is run by hand
    // round it.
    SetUp();
    polygon(c.nodes);
    if (!c.values.empty()) {
      values(c.values);
      Pal.type = c.palette_type;
    }
    attributes()[SLOT_VIS_ELT] = c.faces_visible ? 1.0f : 0.0f;
    auto w = words(build());
    std::vector<std::string> head = empty_passes;
    // Colouring adds two records straight after the lighting and one disable at the very end, so
    // the head grows here and the tail is checked and removed below.
    if (!c.values.empty()) {
      head.insert(head.begin() + 1, {"colour material", "enable COLOR_MATERIAL"});
    }
    ASSERT_GE(w.size(), head.size()) << c.what;
    EXPECT_EQ(std::vector<std::string>(w.begin(), w.begin() + head.size()), head) << c.what;
    std::vector<std::string> rest(w.begin() + head.size(), w.end());
    if (!c.values.empty()) {
      ASSERT_FALSE(rest.empty());
      EXPECT_EQ(rest.back(), "disable COLOR_MATERIAL") << c.what;
      rest.pop_back();
    }
    // Only the outline is checked for the large face: the mark is at rest[0], the polygon begins
    // at rest[1], and 24 vertices follow.
    if (c.nodes == 24) {
      EXPECT_EQ(count(rest, "vertex"), 24) << c.what;
      EXPECT_EQ(rest[1], "begin POLYGON") << c.what;
      EXPECT_EQ(parts[0]->solid_object_size, 24) << c.what;
    } else {
      EXPECT_EQ(rest, c.pass2) << c.what;
    }
    EXPECT_EQ((int)Pal.banded_calls.size(), c.banded_calls) << c.what;
    if (c.banded_calls == 3) {
      // The fan goes round the triangle's edges as corners (0, 1), (1, 2) and (2, 0), so the third
      // call has to wrap back to the first corner. At three vertices a call, the object size comes
      // to 9.
      EXPECT_EQ(Pal.banded_calls[2], std::make_pair(2, 0));
      EXPECT_EQ(parts[0]->solid_object_size, 9) << "the splitter's vertices are counted";
    }
    TearDown();
  }
}

TEST_F(SolidBuilder, EqualBandedValuesDrawTheTriangleWhole) {
  polygon(3);
  // With one value at all corners no band boundary can cross the face, so it stays in the ordinary
  // triangle block with a single colour, although the palette is banded.
  values({4, 4, 4});
  Pal.type = 1;
  auto w = words(build());
  const std::vector<std::string> expected = {
      "enable LIGHTING", "colour material", "enable COLOR_MATERIAL", "begin TRIANGLES",
      "mark 10", "rgba", "normal", "vertex", "vertex", "vertex", "end", "begin QUADS", "end",
      "disable COLOR_MATERIAL"};
  EXPECT_EQ(w, expected);
  EXPECT_TRUE(Pal.banded_calls.empty());
}

// The vertices of every block of the primitive, in order.
std::vector<std::vector<std::vector<float>>> blocks_of(const std::vector<Record> &rs,
                                                      uint32_t primitive) {
  // Each matching begin starts a new list, even if no vertex follows, so an empty block still
  // counts. Vertices in blocks of another primitive are dropped.
  std::vector<std::vector<std::vector<float>>> blocks;
  bool open = false;
  for (const Record &r : rs) {
    if (r.op == DL_BEGIN) {
      open = r.words[0] == primitive;
      if (open) blocks.emplace_back();
    } else if (r.op == DL_END) {
      open = false;
    } else if (open && r.op == DL_VERTEX) {
      blocks.back().push_back(vertex_of(r));
    }
  }
  return blocks;
}

TEST_F(SolidBuilder, ContinuousQuadKeepsFourColoursAndAnOctagonIsAFan) {
  polygon(4);
  values({1, 3, 5, 7});
  auto w = words(build());
  auto quads = std::find(w.begin(), w.end(), "begin QUADS");
  // The range stops before the end record, so the counts cover this one block and nothing drawn
  // later.
  std::vector<std::string> block(quads, std::find(quads, w.end(), "end"));
  // The four values all differ, so the recorder has no repeated colour to leave out.
  EXPECT_EQ(count(block, "rgba"), 4);
  EXPECT_EQ(count(block, "vertex"), 4);
  EXPECT_EQ(count(block, "normal"), 1) << "flat: one normal";

  polygon(8);
  values({1, 2, 3, 4, 5, 6, 7, 8});
  const auto rs = build();
  w = words(rs);
  EXPECT_EQ(count(w, "begin TRIANGLES"), 1 + 1) << "pass 0's block and the fan's";
  // Eight triangles of three corners make 24 vertices; the quadrilateral and triangle blocks of
  // the first passes stay empty.
  EXPECT_EQ(count(w, "vertex"), 24);
  const auto fan = blocks_of(rs, GL_TRIANGLES);
  // Block 0 is the empty one of pass 0, and block 1 holds the fan.
  ASSERT_EQ(fan.size(), 2u);
  ASSERT_EQ(fan[1].size(), 24u) << "eight triangles in the one block";
  // The first corner of triangle a must be the second corner of the one before it. Adding 7 modulo
  // 8 makes triangle 0 look back at triangle 7, which proves that the ring closes.
  for (int a = 0; a < 8; a++) {
    // Corner a, corner a + 1 and the centre, round the octagon.
    EXPECT_EQ(fan[1][3 * a], fan[1][3 * ((a + 7) % 8) + 1]) << "triangle " << a;
    EXPECT_EQ(fan[1][3 * a + 2], fan[1][2]) << "triangle " << a;
  }
  EXPECT_EQ(parts[0]->solid_object_size, 24);
}

TEST_F(SolidBuilder, StaticLightingColoursEveryCornerAndSendsNoNormals) {
  polygon(8);
  values({10, 20, 30, 40, 50, 60, 70, 80});
  attributes()[SLOT_LIGHT_DIFF] = 1;  // fully lit whatever the angle: the colours stay apart
  attributes()[SLOT_LIGHT_HINT] = 0;
  // Software_light is on only during the build and is reset before the checks.
  Software_light = 1;
  auto rs = build();
  Software_light = 0;
  auto w = words(rs);
  EXPECT_EQ(w.front(), "disable LIGHTING");
  EXPECT_EQ(count(w, "enable COLOR_MATERIAL"), 0) << "the colours are lit already";
  EXPECT_EQ(count(w, "normal"), 0);
  EXPECT_EQ(count(w, "begin TRIANGLES"), 1 + 1);
  EXPECT_EQ(count(w, "vertex"), 24);
  // The fan's one block: its eight triangles, a lit colour before each
  // corner (the recorder leaves out a colour equal to the one before).
  auto fan = std::find(w.begin(), w.end(), "begin TRIANGLES");
  // The first match is the empty block of pass 0, so the search goes on from the record after it
  // to find the fan.
  fan = std::find(fan + 1, w.end(), "begin TRIANGLES");
  ASSERT_NE(fan, w.end());
  const std::vector<std::string> block(fan + 1, std::find(fan, w.end(), "end"));
  EXPECT_EQ(count(block, "vertex"), 24);
  // Vertices and colours together fill the block, so nothing else, a normal for instance, can be
  // hidden among them.
  EXPECT_EQ(count(block, "vertex") + count(block, "rgba"), (int)block.size());
  EXPECT_EQ(block.front(), "rgba");
}

TEST_F(SolidBuilder, HalfOpaqueColoursCarryAlpha127) {
  polygon(4);
  values({1, 3, 5, 7});
  attributes()[SLOT_OPAQUENESS] = 0.5f;
  auto rs = build();
  int rgba = 0;
  for (const Record &r : rs)
    if (r.op == DL_COLOR4) {
      // Alpha sits in the top byte of the colour word. Half of 255 is 127.5, which is cut down to
      // 127 and not rounded up.
      rgba++;
      EXPECT_EQ(r.words[0] >> 24, 127u);
    }
  EXPECT_EQ(rgba, 4);
  // SetUp cleared this flag, so the build itself must have raised it on finding a part that is not
  // fully opaque.
  EXPECT_EQ(Resort_transparent, 1);
}

TEST_F(SolidBuilder, ReverseNormalTurnsFacesNotGlyphs) {
  polygon(3);
  float *a = attributes();
  a[SLOT_VIS_NODE] = 1;
  a[SLOT_NODE_TYPE] = 1;
  a[SLOT_NODE_SCALE] = 2;
  // The triangle's own normal is +z. Reversing must turn it to -z while the node crosses keep +z.
  Reverse_normal = 1;
  auto rs = build();
  bool in_faces = false;
  int glyph_normals = 0, face_normals = 0;
  for (const Record &r : rs) {
    // The flag is set at the first triangle block and stays set, which works because the node
    // glyphs are recorded before the faces.
    if (r.op == DL_BEGIN && r.words[0] == GL_TRIANGLES) in_faces = true;
    if (r.op != DL_NORMAL) continue;
    float n[3];
    display_list_unpack_normal(r.words[0], n);
    if (in_faces) {
      face_normals++;
      EXPECT_LT(n[2], -0.99f);
    } else {
      glyph_normals++;
      EXPECT_GT(n[2], 0.99f);
    }
  }
  EXPECT_EQ(face_normals, 1);
  EXPECT_EQ(glyph_normals, 1) << "one packed normal, repeats elided";
}

TEST_F(SolidBuilder, CrossesAreThreeSegmentsSizedAlikeInBothPasses) {
  // Nodes 1-3 make a face (pass 1), node 4 stands alone (pass 2).
  qtest::set_mesh(0, {0, 0, 0, 1, 0, 0, 0, 1, 0, 5, 5, 5}, {{1, 2, 3}});
  float *a = attributes();
  a[SLOT_VIS_NODE] = 1;
  a[SLOT_NODE_TYPE] = 1;
  a[SLOT_NODE_SCALE] = 2;
  for (float scalar : {0.0f, 2.0f}) {
    // Scalar 0 of value 2 at every node, its order reported as per node.
    Variable_rec var = {};
    // The variable record lives on the stack, so the global table has to let go of it before this
    // loop round ends; variables_as_started does that right after the build.
    var.id = 0;
    var.order = 0;
    Variables = &var;
    Var_avail_cnt = 1;
    // With 0 the glyph has a constant size taken from the node scale, and with 1 it is scaled by
    // the value of variable 0 at the node.
    a[SLOT_NODE_SIZE_BY] = scalar == 0.0f ? 0.0f : 1.0f;
    a[SLOT_NODE_VARIABLE] = 0;
    resize_part_array(0, PA_SCALARS, 5, 0);
    for (int k = 1; k <= 4; k++) parts[0]->scalars[0][k] = scalar;
    auto blocks = blocks_of(build(), GL_LINES);
    qtest::variables_as_started(Variables);  // the test's own rows, not freed
    // One block of lines a pass, its crosses six vertices each.
    ASSERT_EQ(blocks.size(), 2u);
    // Three nodes of the face at six vertices each give 18 in the first pass, and the single free
    // node gives 6 in the second.
    ASSERT_EQ(blocks[0].size(), 18u);
    ASSERT_EQ(blocks[1].size(), 6u);
    std::vector<std::vector<std::vector<float>>> crosses;
    for (const auto &block : blocks)
      for (size_t at = 0; at < block.size(); at += 6)
        crosses.emplace_back(block.begin() + at, block.begin() + at + 6);
    const float length = scalar == 0.0f ? 2.0f : 4.0f;  // node scale, or |2 x half scale| x 2
    for (const auto &b : crosses) {
      for (int axis = 0; axis < 3; axis++) {
        // Vertices 2 x axis and 2 x axis + 1 are the two ends of the segment along that axis, so
        // they may differ in that coordinate alone.
        const auto &p = b[2 * axis], &q = b[2 * axis + 1];
        EXPECT_FLOAT_EQ(q[axis] - p[axis], length) << "axis " << axis;
        for (int i = 0; i < 3; i++) {
          if (i != axis) {
            EXPECT_FLOAT_EQ(p[i], q[i]);
          }
        }
      }
    }
    // Cross 3 belongs to node 4 at (5, 5, 5), and the middle of its x segment must fall on the
    // node.
    EXPECT_FLOAT_EQ((crosses[3][0][0] + crosses[3][1][0]) / 2, 5.0f) << "centred on the node";
  }
}

TEST_F(SolidBuilder, ThinningDrawsTheSameNodesOnEveryRebuild) {
  // 20 triangles' nodes (60) and 60 free nodes.
  std::vector<float> xyz;
  std::vector<std::vector<int>> tris;
  // Every node has its own x, so equal vertex lists in two builds mean that the very same nodes
  // were chosen.
  for (int k = 0; k < 120; k++) xyz.insert(xyz.end(), {(float)k, (float)(k % 3), 0.0f});
  for (int t = 0; t < 20; t++) tris.push_back({3 * t + 1, 3 * t + 2, 3 * t + 3});
  qtest::set_mesh(0, xyz, tris);
  float *a = attributes();
  a[SLOT_VIS_NODE] = 1;
  a[SLOT_NODE_TYPE] = 0;
  // The faces are hidden, but their nodes are still drawn in the first pass and the free nodes in
  // the second.
  a[SLOT_VIS_ELT] = 0;
  auto all = blocks_of(build(), GL_POINTS);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].size(), 60u);
  EXPECT_EQ(all[1].size(), 60u);

  std::vector<std::vector<std::vector<float>>> first;
  for (int rebuild = 0; rebuild < 2; rebuild++) {
    display_object_open(0, 1);
    // The builder is called directly, between opening and closing the object, to pass it 2 as the
    // second argument. That leaves out about half the nodes, so some 30 of 60 are expected in each
    // pass and the bounds of 15 and 45 leave room.
    build_solid(0, 2);
    display_object_close(0, 1);
    auto thinned = blocks_of(qtest::decode(parts[0]->solid_object), GL_POINTS);
    ASSERT_EQ(thinned.size(), 2u);
    for (const auto &pass : thinned) {
      EXPECT_GT(pass.size(), 15u);
      EXPECT_LT(pass.size(), 45u);
    }
    if (rebuild == 0) {
      first = thinned;
    } else {
      EXPECT_EQ(thinned, first) << "the same nodes on every rebuild";
    }
  }
  // The size counts all 120 nodes, including those that thinning left out of the stream.
  EXPECT_EQ(parts[0]->solid_object_size, 120) << "one vertex per node counted";
}

TEST_F(SolidBuilder, NothingToDrawLeavesAnEmptyObject) {
  struct Case {
    const char *what;
    bool no_nodes;
    int undefined_display;
    bool drawn;
  } cases[] = {
      {"no nodes: empty, count kept", true, 0, false},
      {"undefined now, mode 2: empty, count kept", false, 2, false},
      {"undefined now, mode 1: the part colour", false, 1, true},
  };
  for (const Case &c : cases) {
    SetUp();
    triangle_and_quad();
    values({1, 2, 3, 4, 5, 6, 7});
    Pal.undefined_now = true;
    Pal.undefined_display = c.undefined_display;
    if (c.no_nodes) parts[0]->node_count = 0;
    // 99 is a marker: it survives only if the builder leaves before it writes a new vertex count.
    parts[0]->solid_object_size = 99;
    auto w = words(build());
    if (c.drawn) {
      // In mode 1 the undefined palette is ignored altogether: no colour records, and all seven
      // vertices drawn as in a plain part.
      EXPECT_EQ(count(w, "rgba"), 0) << c.what;
      EXPECT_EQ(count(w, "enable COLOR_MATERIAL"), 0) << c.what;
      EXPECT_EQ(count(w, "vertex"), 7) << c.what;
      EXPECT_EQ(parts[0]->solid_object_size, 7) << c.what;
    } else {
      EXPECT_TRUE(w.empty()) << c.what;
      EXPECT_EQ(parts[0]->solid_object_size, 99) << c.what;
    }
    TearDown();
  }
}

TEST_F(SolidBuilder, LimitByPartColourDrawsTheFaceButNotTheLine) {
  // The second element has two nodes, 3 and 4, and would be drawn as a line.
  qtest::set_mesh(0, {0, 0, 0, 1, 0, 0, 0, 1, 0, 2, 2, 2}, {{1, 2, 3}, {3, 4}});
  // All values lie above 10, the highest level of the palette, so every corner is past the limit.
  values({21, 22, 23, 24});
  Pal.limit = 1;
  auto rs = build();
  EXPECT_EQ(count(words(rs), "begin LINES"), 0);
  int rgba = 0;
  for (const Record &r : rs)
    if (r.op == DL_COLOR4) {
      rgba++;
      EXPECT_EQ(r.words[0], display_list_color_word(0.2f, 0.4f, 0.6f, 1.0f));
    }
  EXPECT_EQ(rgba, 1) << "the part colour, repeats elided";
  EXPECT_EQ(count(words(rs), "vertex"), 3);
}

TEST_F(SolidBuilder, ATemporaryTracePartIsDrawnAndRemovedOnEveryWayOut) {
  // Mode 0 goes on to draw the ribbon, while mode 2 leaves early with nothing to draw. The
  // temporary part must be removed on both paths.
  for (int undefined_display : {0, 2}) {
    SetUp();
    parts[0]->type = PART_TRACE;
    qtest::set_mesh(0, {0, 0, 0, 1, 1, 1}, {{1, 2}});
    attributes()[97] = 1;  // ribbons
    attributes()[SLOT_COLORBY_PALETTE] = 1;
    Pal.exists = true;
    Pal.undefined_now = true;
    Pal.undefined_display = undefined_display;
    auto w = words(build());
    // The part table, the number lookup and the counts per case and in the list must all be back
    // to one part, as if the ribbon had never been added.
    EXPECT_EQ(Num_p_loaded, 1);
    EXPECT_EQ(parts[1], nullptr);
    EXPECT_EQ(Part_cross[90], -1);
    EXPECT_EQ(Num_parts_cases[0], 1);
    EXPECT_EQ(Num_p_partlist, 1);
    if (undefined_display == 0) {
      EXPECT_EQ(count(w, "begin LINES"), 0) << "the ribbon, not the trace";
      // Three vertices are the ribbon's triangle; the trace itself would have given two, as a
      // line.
      EXPECT_EQ(count(w, "vertex"), 3);
      EXPECT_EQ(parts[0]->solid_object_size, 3) << "written to the trace part";
    } else {
      EXPECT_TRUE(w.empty());
    }
    TearDown();
  }
}

TEST_F(SolidBuilder, TheRecordedRoadKeepsTheFacePassesInPerformanceMode) {
  triangle_and_quad();
  attributes()[SLOT_SHADING] = 2;
  // Together with shading 2 this asks for the strip road, which the recorder cannot follow, so the
  // builder has to stay with the ordinary face passes.
  Performance_mode = 1;
  Software_light = 1;
  auto w = words(build());
  // Neither SetUp nor TearDown touches Performance_mode, so it has to be cleared here or it would
  // carry over into later tests.
  Performance_mode = Software_light = 0;
  EXPECT_EQ(w.front(), "disable LIGHTING");
  EXPECT_EQ(count(w, "vertex"), 7) << "the strips would have gone straight to OpenGL";
  EXPECT_GT(count(w, "rgba"), 0) << "lit colours";
  EXPECT_EQ(count(w, "normal"), 0) << "static lighting sends no normals";
}

TEST_F(SolidBuilder, TracesWithoutRepresentationsDrawAsLines) {
  solid_builder_calls(nullptr);
  parts[0]->type = PART_TRACE;
  qtest::set_mesh(0, {0, 0, 0, 1, 1, 1, 2, 0, 0}, {{1, 2}, {2, 3}});
  attributes()[97] = 2;  // tubes, not built
  auto w = words(build());
  EXPECT_EQ(count(w, "begin LINES"), 1);
  // The two segments share node 3 - 1 = 2 but are sent as separate lines, so that node is sent
  // twice and four vertices are recorded.
  EXPECT_EQ(count(w, "vertex"), 4);
  EXPECT_EQ(Num_p_loaded, 1);
}

// A cube's corners and its six faces turned outward: the builder notes it
// as closed, so that it may be culled, only while every face is drawn whole,
// in place, for a model part shown as its border.
TEST_F(SolidBuilder, OnlyAWholeBorderOfFacesClosingRoundAVolumeIsNotedClosed) {
  const std::vector<float> corners = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0,
                                      0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1};
  // Each face lists its corners anticlockwise as seen from outside. The first, 1, 4, 3, 2, lies in
  // z = 0 and its normal points to -z, away from the cube.
  const std::vector<std::vector<int>> faces = {{1, 4, 3, 2}, {5, 6, 7, 8}, {1, 2, 6, 5},
                                               {2, 3, 7, 6}, {3, 4, 8, 7}, {4, 1, 5, 8}};
  // Each row changes one thing in a cube that would otherwise be noted as closed. The lambdas
  // capture nothing, which lets them be stored as plain function pointers.
  struct Case {
    const char *name;
    bool closed;
    void (*change)(float *a, std::vector<std::vector<int>> &f);
  } cases[] = {
      {"the border of a volume", true, [](float *, std::vector<std::vector<int>> &) {}},
      {"3-D border, 2-D full", true,
       [](float *a, std::vector<std::vector<int>> &) { a[SLOT_ELT_REP] = ELT_REP_3D_BORDER_2D_FULL; }},
      {"an open surface", false,
       [](float *, std::vector<std::vector<int>> &f) { f.pop_back(); }},
      {"faces turned inward", false,
       [](float *, std::vector<std::vector<int>> &f) {
         // Reversing the corner order flips a face's normal, so the surface still has no gap but
         // encloses the volume from the wrong side.
         for (auto &v : f) std::reverse(v.begin(), v.end());
       }},
      {"every element shown", false, [](float *a, std::vector<std::vector<int>> &) { a[SLOT_ELT_REP] = 3; }},
      {"shrunk elements", false, [](float *a, std::vector<std::vector<int>> &) { a[SLOT_SHRINK] = 0.2f; }},
      {"faces not shown", false, [](float *a, std::vector<std::vector<int>> &) { a[SLOT_VIS_ELT] = 0; }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each row, because some changes edit the face list itself.
    auto f = faces;
    attributes()[SLOT_ELT_REP] = ELT_REP_BORDER;
    c.change(attributes(), f);
    qtest::set_mesh(0, corners, f);
    build();
    EXPECT_EQ(closed_surface_noted(parts[0]), c.closed);
    // The attributes go back to their plain state here, so a shrink factor or hidden faces do not
    // carry over into the next row.
    qtest::plain_solid_attributes(attributes());
  }
  // Faces that their colours leave out make holes: an undefined value at a
  // corner, undefined values not shown.
  attributes()[SLOT_ELT_REP] = ELT_REP_BORDER;
  qtest::set_mesh(0, corners, faces);
  // Only node 8 is undefined, but three of the six faces meet there, so mode 2 leaves half the
  // cube open.
  values({1, 1, 1, 1, 1, 1, 1, Undefined});
  Pal.undefined_display = 2;
  build();
  EXPECT_FALSE(closed_surface_noted(parts[0]));
  // Only the display mode changes between the two builds, so the second also shows that the note
  // is worked out afresh each time and can go back from open to closed.
  Pal.undefined_display = 1;  // drawn in the part colour
  build();
  EXPECT_TRUE(closed_surface_noted(parts[0]));
}

}  // namespace
