// The HP-GL/2 and CGM back ends of the vector-print library: a small scene
// (a viewport with border and fill, a dashed line, a group of two edged
// triangles, a solid line, a text turned by 90 degrees) through the whole
// library matches the golden pages under tests/data/vek; the members alone
// on a memory stream give the listed pieces of each format; a CGM page in an
// encoding that is not written stays empty and fails.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "harness.h"
#include "output/vek_internal.h"
#include "vek_fake_gl.h"
#include "vek_recorder.h"

namespace {

using qtest::fb_polygon;
using qtest::fb_vertex;
using qtest::Tok_line;
using qtest::Tok_pass;
using qtest::Vek_fake;

// ---- the scene through the library ------------------------------------------------

class VekScene : public testing::Test {
 protected:
  void SetUp() override {
    Vek_fake = qtest::Vek_fake_rec();
    Vek_gl = qtest::vek_fake_gl();
    vekInit();
    dir_ = std::make_unique<qtest::TempDir>("qvekscene");
  }
  void TearDown() override {
    if (vekrContext()->state & 2) vekEnd();
    vekGetError();
    if (vekrContext()->state) vekEndPage();
    vekGetError();
    Vek_gl = vekrRealGl();
  }
  // Opens a page of device on a new file.
  void begin(int device) {
    file_ = dir_->file("page" + std::to_string(pages_++));
    FILE *fp = fopen(file_.c_str(), "w");
    ASSERT_NE(fp, nullptr);
    vekBeginPage(device, "creator", "scene", "for", fp);
    ASSERT_EQ(vekGetError(), 0);
  }
  static void capture(int kind, const std::vector<float> &values, int dash, float line_width) {
    Vek_fake.feedback = values;
    Vek_fake.line_width = line_width;
    vekBegin(kind, 10);
    vekSetStyle(0, 0, 1, 1.0f, dash);
    vekEnd();
  }
  // The scene on a page of device: the file's text.
  std::string scene(int device) {
    begin(device);
    vekSetFont(98, 106, 10.0f);
    vekSetStyle(0, 0, 0, 0.25f, 0);
    const float blue[3] = {0, 0, 1}, white[3] = {1, 1, 1}, green[3] = {0, 1, 0};
    vekSetViewport(VEK_VIEWPORT_BORDER_FILL, blue, white);
    // A dashed red line far back, then two green triangles of one group
    // (their shared edge hidden) outlined in dark grey.
    std::vector<float> a = {Tok_line};
    fb_vertex(a, 40, 400, 0.9f, 1, 0, 0);
    fb_vertex(a, 600, 400, 0.9f, 1, 0, 0);
    a.insert(a.end(), {Tok_pass, 1, Tok_pass, 0.2f, Tok_pass, 0.2f, Tok_pass, 0.2f});
    fb_polygon(a, {100, 100, 0.5f, 300, 100, 0.5f, 300, 300, 0.5f}, green);
    fb_polygon(a, {100, 100, 0.5f, 300, 300, 0.5f, 100, 300, 0.5f}, green);
    a.insert(a.end(), {Tok_pass, 2});
    capture(VEK_3D_COLOR, a, 1, 2.0f);
    // A solid blue line in front.
    std::vector<float> b = {Tok_line};
    fb_vertex(b, 40, 60, 0.1f, 0, 0, 1);
    fb_vertex(b, 600, 60, 0.1f, 0, 0, 1);
    capture(VEK_3D_COLOR, b, 0, 1.0f);
    // A red label turned by 90 degrees.
    Vek_fake.raster[0] = 320;
    Vek_fake.raster[1] = 240;
    Vek_fake.raster_valid = true;
    Vek_fake.color[0] = 1;
    vekText("Label", 90.0f);
    vekEndPage();
    EXPECT_EQ(vekGetError(), 0);
    return qtest::read_file(file_);
  }
  std::unique_ptr<qtest::TempDir> dir_;
  std::string file_;
  int pages_ = 0;
};

// The page against its golden text, line by line; the creation date of a
// metafile is the one line that may differ.
void expect_golden(const std::string &page, const std::string &golden_name) {
  const std::string golden = qtest::read_file(qtest::test_data() + "/vek/" + golden_name);
  ASSERT_FALSE(golden.empty()) << golden_name;
  std::vector<std::string> got = qtest::text_lines(page), want = qtest::text_lines(golden);
  for (std::string &l : got)
    if (l.rfind("MFDesc '", 0) == 0) l = "MFDesc 'DATE';";
  ASSERT_EQ(got.size(), want.size()) << page;
  for (size_t i = 0; i < got.size(); i++) EXPECT_EQ(got[i], want[i]) << "line " << i + 1;
  EXPECT_EQ(page.back(), '\n');
}

TEST_F(VekScene, HpglPageMatchesItsGoldenText) { expect_golden(scene(VEK_HPGL2), "scene.hpgl"); }

TEST_F(VekScene, CgmPageMatchesItsGoldenText) {
  const std::string page = scene(VEK_CGM);
  expect_golden(page, "scene.cgm");
  // The date is the ctime text of the moment.
  const size_t at = page.find("MFDesc '");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(page.find("';\n", at), at + 8 + 24) << page.substr(at, 40);
}

// A metafile in an encoding that is not written stays empty, the inserted
// commands included, and the page reports it.
TEST_F(VekScene, CgmInAnotherEncodingStaysEmptyAndFails) {
  for (int encoding : {145, 146}) {
    SCOPED_TRACE(encoding);
    begin(VEK_CGM);
    vekSetInteger(VEK_CGM_ENCODING, encoding);
    vekInsertCommand(VEK_CMD_BEFORE_HEADER, "before");
    vekInsertCommand(VEK_CMD_AFTER_TRAILER, "after");
    ASSERT_EQ(vekGetError(), 0);
    std::vector<float> v;
    const float grey[3] = {0.5f, 0.5f, 0.5f};
    fb_polygon(v, {10, 10, 0.5f, 20, 10, 0.5f, 20, 20, 0.5f}, grey);
    capture(VEK_3D_COLOR, v, 0, 1.0f);
    vekEndPage();
    EXPECT_EQ(vekGetError(), VEK_PARAM_ERROR);
    EXPECT_EQ(vekrContext()->state, 0);
    EXPECT_EQ(vekrContext()->output, nullptr);
    EXPECT_EQ(qtest::read_file(file_), "");
  }
  // Clear text again on the next page.
  begin(VEK_CGM);
  vekEndPage();
  EXPECT_EQ(vekGetError(), 0);
  EXPECT_EQ(qtest::read_file(file_).rfind("BegMF 'scene';\n", 0), 0u);
}

// What these devices refuse, and what they take.
TEST_F(VekScene, SettingsTheDevicesRefuse) {
  const struct {
    const char *name;
    int device;
    void (*call)();
    int error;
  } cases[] = {
      {"an image on HP-GL/2", VEK_HPGL2, [] { vekImage(0, 0, 2, 2); }, VEK_PARAM_ERROR},
      {"CMYK on HP-GL/2", VEK_HPGL2, [] { vekSetDevice(VEK_CMYK, 0); }, VEK_PARAM_ERROR},
      {"grey on HP-GL/2", VEK_HPGL2, [] { vekSetDevice(VEK_GRAY, 0); }, VEK_NO_ERROR},
      {"encoding 147", VEK_CGM, [] { vekSetInteger(VEK_CGM_ENCODING, 147); }, VEK_PARAM_ERROR},
      {"encoding 143", VEK_CGM, [] { vekSetInteger(VEK_CGM_ENCODING, 143); }, VEK_PARAM_ERROR},
      {"CMYK on CGM", VEK_CGM, [] { vekSetDevice(VEK_CMYK, 0); }, VEK_NO_ERROR},
      {"a preview on CGM", VEK_CGM, [] { vekEPSPreview(0, 0, 2, 2); }, VEK_PARAM_ERROR},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    begin(c.device);
    const int model = vekrContext()->color_model;
    c.call();
    EXPECT_EQ(vekGetError(), c.error);
    EXPECT_EQ(vekrContext()->cgm_encoding, 144);
    if (c.error) {
      EXPECT_EQ(vekrContext()->color_model, model);
    }
    vekEndPage();
    EXPECT_EQ(vekGetError(), 0);
  }
}

// ---- the members on a memory stream -----------------------------------------------

// A page context of device on a memory stream: a GL viewport of 100 x 100
// drawn onto 1000 x 1000 device units at (100, 200), so that a window
// point (x, y) is written as (10 x + 100, 10 y + 200).
class VekMembers : public testing::Test {
 protected:
  void open(int device, void (*setup)(Vek_context_rec *)) {
    page_.device = device;
    page_.color_model = VEK_RGB;
    page_.gl_color_mode = GL_RGBA_MODE;
    page_.inverse_gamma = 1.0;
    page_.cgm_encoding = 144;
    page_.hp_hardclip = 1;
    page_.copies = 1;
    page_.orientation = VEK_PORTRAIT;
    page_.gl_viewport[2] = page_.gl_viewport[3] = 100;
    page_.draw_width = page_.draw_height = 1000;
    page_.origin_x = 100;
    page_.origin_y = 200;
    vekrDefaultStyle(&page_, &page_.style, 1);
    page_.output = open_memstream(&text_, &size_);
    setup(&page_);
  }
  void TearDown() override {
    if (page_.output) fclose(page_.output);
    free(text_);
  }
  // What was written since the last call.
  std::string written() {
    fflush(page_.output);
    std::string s(text_ + taken_, size_ - taken_);
    taken_ = size_;
    return s;
  }
  // A buffer of kind (2 values a vertex for 32, 3 for 34, 7 with the colour
  // for 33 and 35).
  Vek_fb_buf_rec buffer(int kind) {
    Vek_fb_buf_rec b{};
    b.kind = kind;
    b.per_vertex = kind == VEK_2D ? 2 : kind == VEK_3D ? 3 : 7;
    vekrDefaultStyle(&page_, &b.style, 1);
    return b;
  }
  Vek_context_rec page_{};
  char *text_ = nullptr;
  size_t size_ = 0, taken_ = 0;
};

Vek_prim_rec polygon_prim(std::vector<float> &values) {
  return Vek_prim_rec{VEK_PRIM_POLYGON, 0, 0.5f, 0.5f, values.data()};
}

// A triangle (1, 1), (5, 1), (5, 5) of a kind-34 buffer: its count value
// and vertices, as GL feedback gives them.
std::vector<float> triangle_values() { return {3, 1, 1, 0.5f, 5, 1, 0.5f, 5, 5, 0.5f}; }

class VekHpgl : public VekMembers {
 protected:
  void SetUp() override { open(VEK_HPGL2, vekrHPSetupPage); }
};

TEST_F(VekHpgl, HeaderByPclOptionCopiesOrientationAndPens) {
  const std::string fixed =
      "PC0,255,255,255\nPC1,0,0,0\nPC2,255,0,0\nPC3,0,255,0\nPC4,255,255,0\nPC5,0,0,255\n"
      "PC6,255,0,255\nPC7,0,255,255\n";
  float mr[2] = {1, 1}, mg[2] = {1, 0.5f}, mb[2] = {1, 0};
  const struct {
    const char *name;
    int hardclip, copies, orientation, model, map;
    std::string want;
  } cases[] = {
      {"PCL, one copy, portrait, RGB", 1, 1, VEK_PORTRAIT, VEK_RGB, 0,
       "\033E\033%0B\nIN;WU;PP1;FT;\nLA1,1,2,5\nSS;\nRO0\nNP9;CR\n" + fixed},
      {"PCL, two copies, landscape, a map of white and orange", 1, 2, VEK_LANDSCAPE, VEK_RGB, 2,
       "\033E\033%0B\033&l2X\nIN;WU;PP1;FT;\nLA1,1,2,5\nSS;\nRO90\nNP11;CR\n" + fixed +
           "PC8,254,254,254\nPC9,255,127,0\n"},
      {"no PCL, style colour red", 0, 3, VEK_PORTRAIT, VEK_STYLE_COLOR, 0,
       "IN;WU;PP1;FT;\nLA1,1,2,5\nSS;\nRO0\nNP10;CR\n" + fixed + "PC8,254,254,254\nPC9,255,0,0\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    page_.header_written = 0;
    page_.hp_hardclip = (unsigned char)c.hardclip;
    page_.copies = c.copies;
    page_.orientation = c.orientation;
    page_.color_model = c.model;
    page_.color_map_size = c.map;
    page_.color_map[0] = mr, page_.color_map[1] = mg, page_.color_map[2] = mb;
    page_.style.color[0] = c.model == VEK_STYLE_COLOR ? 1.0f : 0.0f;
    vekrHPPageHeader(&page_);
    vekrHPPageHeader(&page_);  // once a page
    EXPECT_EQ(written(), c.want);
    vekrHPPageTrailer(&page_);
    EXPECT_EQ(written(), c.hardclip ? "PU;\n\033%0A\033E\n" : "PU;\n");
  }
  page_.color_map[0] = page_.color_map[1] = page_.color_map[2] = nullptr;
}

TEST_F(VekHpgl, ColoursAndStylesAreWrittenWhenTheyChange) {
  vekrHPPageHeader(&page_);
  written();
  const float white[3] = {1, 1, 1}, red[3] = {1, 0, 0};
  vekrHPSetColor(&page_, white, 0);
  vekrHPSetColor(&page_, white, 52);  // the attribute code does not matter
  vekrHPSetColor(&page_, red, 0);
  EXPECT_EQ(written(), "PC8,254,254,254SP8\nPC8,255,0,0SP8\n");
  page_.color_model = VEK_GRAY;
  vekrHPSetColor(&page_, white, 0);
  vekrHPSetColor(&page_, red, 0);
  EXPECT_EQ(written(), "PC8,254,254,254SP8\nPC8,76,76,76SP8\n");
  page_.color_model = VEK_STYLE_COLOR;
  vekrHPSetColor(&page_, red, 0);
  vekrHPSetColor(&page_, white, 0);
  EXPECT_EQ(written(), "SP9\n");
  page_.color_model = VEK_RGB;
  page_.gl_color_mode = GL_INDEX_MODE;
  const float index[3] = {2, 0, 0};
  vekrHPSetColor(&page_, index, 0);
  vekrHPSetColor(&page_, index, 0);
  EXPECT_EQ(written(), "SP10\n");
  page_.gl_color_mode = GL_RGBA_MODE;
  // Gamma 2: a component c becomes the table's c ^ (1 / 2).
  std::vector<float> table(1000);
  for (int i = 0; i < 1000; i++) table[i] = std::sqrt(i / 999.0f);
  page_.gamma_table = table.data();
  page_.inverse_gamma = 0.5;
  const float dim[3] = {0.25f, 0, 1};
  vekrHPSetColor(&page_, dim, 0);
  EXPECT_EQ(written(), "PC8,127,0,255SP8\n");
  page_.gamma_table = nullptr;
  page_.inverse_gamma = 1.0;

  // A dashed style, then a solid one twice, then a wider pen.
  Vek_style_rec s = page_.style;
  s.dash = 1;
  vekrHPSetStyle(&page_, &s);
  s.dash = 0;
  vekrHPSetStyle(&page_, &s);
  vekrHPSetStyle(&page_, &s);
  s.line_width = 2;
  s.width_scale = 0.5f;  // the same pen width
  vekrHPSetStyle(&page_, &s);
  s.line_width = 3;
  vekrHPSetStyle(&page_, &s);
  EXPECT_EQ(written(), "PC8,0,0,0SP8\nPW0.35\nLT6\nLT\nPW0.52\n");
}

TEST_F(VekHpgl, PolygonsEdgedPolygonsLinesAndPoints) {
  vekrHPPageHeader(&page_);
  written();
  Vek_fb_buf_rec b = buffer(VEK_3D);
  std::vector<float> tri = triangle_values();
  Vek_prim_rec plain = polygon_prim(tri);
  vekrHPDrawPrim(&page_, &b, &plain);
  EXPECT_EQ(written(), "PU110,210PMPU150,210,150,250PM2FP\n");
  // Only the first edge visible: pen down to vertex 1, up to vertex 2, up
  // to vertex 2 again closing and filling, then the edges stroked.
  Vek_group_poly_rec g{1u, tri.data(), {0, 0, 1}};
  Vek_prim_rec edged{VEK_PRIM_EDGED_POLYGON, 0, 0.5f, 0.5f, &g};
  vekrHPDrawPrim(&page_, &b, &edged);
  EXPECT_EQ(written(), "PU110,210PMPD150,210PU150,250PU150,250PM2FP\nEP\n");
  // In a colour buffer the polygon takes its mean colour and the edges the group's.
  Vek_fb_buf_rec c = buffer(VEK_3D_COLOR);
  std::vector<float> coloured = {3};
  fb_vertex(coloured, 1, 1, 0.5f, 1, 0, 0);
  fb_vertex(coloured, 5, 1, 0.5f, 1, 0, 0);
  fb_vertex(coloured, 5, 5, 0.5f, 0, 0, 0);
  g = Vek_group_poly_rec{0xFFFFFFFFu, coloured.data(), {0, 0, 1}};
  vekrHPDrawPrim(&page_, &c, &edged);
  EXPECT_EQ(written(),
            "PC8,170,0,0SP8\nPU110,210PMPD150,210PD150,250PD150,250PM2FP\nPC8,0,0,255SP8\nEP\n");
  // A line, a point, and a culled line of a depth-sorted buffer with the z-cull on.
  std::vector<float> line = {1, 1, 0.5f, 2, 3, 0.5f};
  Vek_prim_rec l{VEK_PRIM_LINE, 1, 0.5f, 0.5f, line.data()};
  Vek_prim_rec p{VEK_PRIM_POINT, 0, 0.5f, 0.5f, line.data()};
  vekrHPDrawPrim(&page_, &b, &l);
  vekrHPDrawPrim(&page_, &b, &p);
  page_.zcull = 1;
  vekrHPDrawPrim(&page_, &b, &l);
  page_.zcull = 0;
  EXPECT_EQ(written(), "PU110,210PD120,230\nPU110,210CI0.35\n");
}

// Segments that meet end to start make one pen-down path.
TEST_F(VekHpgl, ConnectedSegmentsShareOnePath) {
  Vek_fb_buf_rec b = buffer(VEK_2D);
  b.connect_lines = 1;
  std::vector<float> v = {1, 1, 2, 2, 2, 2, 3, 1, 7, 7, 8, 8};
  for (int i = 0; i < 3; i++) {
    Vek_prim_rec l{VEK_PRIM_LINE, 0, 0, 0, v.data() + 4 * i};
    vekrHPDrawPrim(&page_, &b, &l);
  }
  vekrHPEndGroup(&page_, &b);
  EXPECT_EQ(written(), "PU110,210PD120,220,130,210\nPU170,270PD180,280");
}

TEST_F(VekHpgl, LabelsAndFontDefinitions) {
  vekrHPPageHeader(&page_);
  written();
  char text[] = "a\003b";  // the end-of-text character cannot end the label early
  Vek_text_item_rec t{};
  t.text = text;
  t.x = 5;
  t.y = 5;
  t.r = 1;
  vekrHPDrawText(&page_, &t);
  t.angle = 90;
  vekrHPDrawText(&page_, &t);
  EXPECT_EQ(written(), "PC8,255,0,0SP8\nPU150,250LBab\003\nPU150,250DI0.0000,1.0000LBab\003DI\n");
  const struct {
    int family, style;
    float size;
    const char *sd;
  } fonts[] = {
      {97, 107, 12, "SD1,277,2,1,4,12.00,5,0,6,3,7,4148\n"},
      {98, 106, 10, "SD1,277,2,1,4,10.00,5,0,6,0,7,4101\n"},
      {99, 108, 10, "SD1,277,2,0,3,10.47,5,1,6,0,7,4101\n"},
      {100, 109, 12, "SD1,269,2,1,4,12.00,5,1,6,3,7,4101\n"},
      {101, 109, 8, "SD1,277,2,0,3,13.08,5,1,6,3,7,48\n"},
  };
  for (const auto &f : fonts) {
    t.family = f.family;
    t.style = f.style;
    t.size = f.size;
    vekrHPSetFont(&page_, &t);
    vekrHPSetFont(&page_, &t);  // the same font again writes nothing
    EXPECT_EQ(written(), f.sd);
  }
}

// The style-colour model fills a viewport with the near-white pen and
// selects the style pen again; a border is drawn at the next viewport.
TEST_F(VekHpgl, ViewportWindowsFillsAndBorders) {
  page_.color_model = VEK_STYLE_COLOR;
  vekrHPPageHeader(&page_);
  written();
  const int first[4] = {0, 0, 50, 100}, second[4] = {50, 0, 50, 100};
  const float red[3] = {1, 0, 0}, grey[3] = {0.5f, 0.5f, 0.5f};
  vekrHPBeginViewport(&page_, first, red, grey, VEK_VIEWPORT_BORDER_FILL);
  EXPECT_EQ(written(), "IW100,200,600,1200\nSP8\nPU100,200;RR500,1000\nSP9\n");
  vekrHPBeginViewport(&page_, second, red, grey, VEK_VIEWPORT);
  EXPECT_EQ(written(), "SP9\nIWPU100,200ER500,1000\nIW600,200,1100,1200\n");
  page_.color_model = VEK_RGB;
  vekrHPBeginViewport(&page_, second, red, grey, VEK_VIEWPORT_FILL);
  EXPECT_EQ(written(), "IW600,200,1100,1200\nPC8,127,127,127SP8\nPU600,200;RR500,1000\n");
}

TEST_F(VekHpgl, SubdividedPieces) {
  vekrHPPageHeader(&page_);
  written();
  const float a[2] = {110, 210}, b[2] = {150, 210}, c[2] = {150, 250}, blue[3] = {0, 0, 1};
  EXPECT_EQ(vekrHPAddSubdVertex(&page_, a, 0), 0);
  EXPECT_EQ(vekrHPAddSubdVertex(&page_, b, 0), 1);
  vekrHPFlushSubdPrim(&page_, VEK_PRIM_LINE, 2);
  for (const float *v : {a, b, c}) vekrHPAddSubdVertex(&page_, v, 0);
  vekrHPFlushSubdPrim(&page_, VEK_PRIM_POLYGON, 3);
  vekrHPAddSubdVertex(&page_, a, 1);
  vekrHPAddSubdVertex(&page_, b, 0);
  vekrHPAddSubdVertex(&page_, c, 1);
  const float *saved = vekrHPSetEdgeColor(&page_, blue);
  EXPECT_EQ(saved[2], 1.0f);
  vekrHPFlushSubdPrim(&page_, VEK_PRIM_EDGED_POLYGON, 3);
  EXPECT_EQ(written(),
            "PU110,210PD150,210\nPU110,210PMPU150,210,150,250PM2FP\n"
            "PU110,210PMPD150,210PU150,250PD110,210PM2FP\nPC8,0,0,255SP8\nEP\n");
  for (int i = 0; i < 8; i++) EXPECT_EQ(vekrHPAddSubdVertex(&page_, a, 0), i);
  EXPECT_EQ(vekrHPAddSubdVertex(&page_, a, 0), -1);  // full
  vekrHPFlushSubdPrim(&page_, VEK_PRIM_LINE, 2);
  written();
  // Images are not drawn on this device, and do not stop the page.
  Vek_image_item_rec im{0, 0, 1, 1, nullptr};
  EXPECT_EQ(vekrHPDrawImage(&page_, &im), 1);
  EXPECT_EQ(written(), "");
}

class VekCgm : public VekMembers {
 protected:
  void SetUp() override { open(VEK_CGM, vekrCGMSetupPage); }
  void header() {
    page_.header_written = 0;
    vekrCGMPageHeader(&page_);
    written();
  }
};

TEST_F(VekCgm, FontIndexesAndCharacterHeight) {
  header();
  const struct {
    int family, style;
    const char *index;
  } fonts[] = {{98, 109, "8"}, {100, 107, "13"}, {101, 108, "11"}, {97, 106, "1"},
               {99, 107, "10"}, {96, 109, "4"}};
  Vek_text_item_rec t{};
  t.size = 12;
  for (const auto &f : fonts) {
    t.family = f.family;
    t.style = f.style;
    vekrCGMSetFont(&page_, &t);
    vekrCGMSetFont(&page_, &t);
    EXPECT_EQ(written(), std::string("TextFontIndex ") + f.index + ";\nCharHeight 800;\n");
  }
}

TEST_F(VekCgm, EdgeVisibilityFollowsThePolygonKind) {
  header();
  Vek_fb_buf_rec b = buffer(VEK_3D);
  std::vector<float> tri = triangle_values();
  Vek_group_poly_rec g{5u, tri.data(), {0, 0, 0}};
  Vek_prim_rec edged{VEK_PRIM_EDGED_POLYGON, 0, 0.5f, 0.5f, &g};
  Vek_prim_rec plain = polygon_prim(tri);
  vekrCGMDrawPrim(&page_, &b, &edged);
  vekrCGMDrawPrim(&page_, &b, &plain);
  vekrCGMDrawPrim(&page_, &b, &plain);
  vekrCGMDrawPrim(&page_, &b, &edged);
  const std::string set = "PolygonSet (110,210) vis (150,210) invis (150,250) closevis;\n";
  const std::string polygon = "Polygon (110,210) (150,210) (150,250);\n";
  EXPECT_EQ(written(),
            "EdgeVis on;\n" + set + "EdgeVis off;\n" + polygon + polygon + "EdgeVis on;\n" + set);
}

TEST_F(VekCgm, CellArrayListsTheUpperRowFirst) {
  header();
  unsigned char px[12] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};  // bottom row first
  Vek_image_item_rec im{1, 1, 2, 2, px};
  EXPECT_EQ(vekrCGMDrawImage(&page_, &im), 1);
  EXPECT_EQ(written(),
            "CellArray (110,230) (130,210) (130,230) 2 2 255 70 80 90 100 110 120 10 20 30 40 50 "
            "60;\n");
  // Long lists are broken into lines of at most 19 values.
  std::vector<unsigned char> many(3 * 20 * 2, 7);
  Vek_image_item_rec wide{0, 0, 20, 2, many.data()};
  vekrCGMDrawImage(&page_, &wide);
  const std::vector<std::string> lines = qtest::text_lines(written());
  ASSERT_EQ(lines.size(), 7u);
  int values = 0;
  for (size_t i = 1; i < lines.size(); i++) {
    const int n = qtest::count_of(" " + lines[i], " 7");
    EXPECT_LE(n, 19) << lines[i];
    values += n;
  }
  EXPECT_EQ(values + qtest::count_of(lines[0], " 7"), 120);
  // No cell array under CMYK, nor of an item without pixels.
  Vek_image_item_rec empty{0, 0, 2, 2, nullptr};
  EXPECT_EQ(vekrCGMDrawImage(&page_, &empty), 1);
  page_.color_model = VEK_CMYK;
  EXPECT_EQ(vekrCGMDrawImage(&page_, &im), 1);
  EXPECT_EQ(written(), "");
}

TEST_F(VekCgm, ColoursByModelAndElement) {
  page_.gl_color_mode = GL_INDEX_MODE;
  float mr[2] = {1, 1}, mg[2] = {1, 0.5f}, mb[2] = {1, 0};
  page_.color_map_size = 2;
  page_.color_map[0] = mr, page_.color_map[1] = mg, page_.color_map[2] = mb;
  page_.color_model = VEK_GRAY;  // the colour table keeps its entries' r, g, b
  vekrCGMPageHeader(&page_);
  page_.color_model = VEK_RGB;
  const std::string head = written();
  EXPECT_NE(head.find("ColrMode indexed;\n"), std::string::npos);
  const std::string tail = "TextPrec stroke;\nColrTable 1 255 255 255;\nColrTable 2 255 127 0;\n";
  ASSERT_GT(head.size(), tail.size());
  EXPECT_EQ(head.substr(head.size() - tail.size()), tail) << head;
  const float index[3] = {2, 0, 0};
  vekrCGMSetColor(&page_, index, 39);
  vekrCGMSetColor(&page_, index, 39);  // no cache for indexes
  EXPECT_EQ(written(), "LineColr 3;\nLineColr 3;\n");
  page_.color_map[0] = page_.color_map[1] = page_.color_map[2] = nullptr;
  page_.color_map_size = 0;
  page_.gl_color_mode = GL_RGBA_MODE;

  const float red[3] = {1, 0, 0};
  const struct {
    int model;
    const char *want;
  } models[] = {{VEK_RGB, "255 0 0"}, {VEK_STYLE_COLOR, "255 0 0"}, {VEK_GRAY, "76 76 76"},
                {VEK_CMYK, "0 255 255 0"}};
  for (const auto &m : models) {
    SCOPED_TRACE(m.model);
    header();
    page_.color_model = m.model;
    vekrCGMSetColor(&page_, red, 49);
    vekrCGMSetColor(&page_, red, 49);  // once for an element
    vekrCGMSetColor(&page_, red, 52);  // each element its own
    vekrCGMSetColor(&page_, red, 0);   // not a colour element
    EXPECT_EQ(written(), std::string("FillColr ") + m.want + ";\nEdgeColr " + m.want + ";\n");
  }
}

// Texts and titles keep an apostrophe inside their string.
TEST_F(VekCgm, TextsAndTitlesInTheirStrings) {
  char title[] = "Tom's page";
  page_.title = title;
  vekrCGMPageHeader(&page_);
  page_.title = nullptr;
  const std::string head = written();
  EXPECT_EQ(head.rfind("BegMF 'Tom''s page';\n", 0), 0u) << head;
  EXPECT_NE(head.find("BegPic 'Tom''s page';\n"), std::string::npos);
  char text[] = "it's";
  Vek_text_item_rec t{};
  t.text = text;
  t.x = 5;
  t.y = 5;
  t.b = 1;
  t.angle = 30;
  vekrCGMDrawText(&page_, &t);
  EXPECT_EQ(written(),
            "TextColr 0 0 255;\nCharOri -499 866 866 499;\nText (150,250) final 'it''s';\n"
            "CharOri 0 1 1 0;\n");
}

// Joined segments make one Line element; anything else drawn from the
// same buffer ends the open element first.
TEST_F(VekCgm, JoinedSegmentsAndWhatEndsThem) {
  header();
  Vek_fb_buf_rec b = buffer(VEK_2D);
  b.connect_lines = 1;
  std::vector<float> v = {1, 1, 2, 2, 2, 2, 3, 1, 7, 7, 8, 8};
  for (int i = 0; i < 3; i++) {
    Vek_prim_rec l{VEK_PRIM_LINE, 0, 0, 0, v.data() + 4 * i};
    vekrCGMDrawPrim(&page_, &b, &l);
  }
  std::vector<float> tri = {3, 1, 1, 5, 1, 5, 5};
  Vek_prim_rec plain = polygon_prim(tri);
  vekrCGMDrawPrim(&page_, &b, &plain);
  vekrCGMEndGroup(&page_, &b);
  EXPECT_EQ(written(),
            "Line (110,210) (120,220) (130,210) ;\nLine (170,270) (180,280) ;\n"
            "Polygon (110,210) (150,210) (150,250);\n");
  vekrCGMDrawPrim(&page_, &b, &plain);
  Vek_prim_rec l{VEK_PRIM_LINE, 0, 0, 0, v.data()};
  vekrCGMDrawPrim(&page_, &b, &l);
  vekrCGMEndGroup(&page_, &b);
  vekrCGMEndGroup(&page_, &b);
  EXPECT_EQ(written(), "Polygon (110,210) (150,210) (150,250);\nLine (110,210) (120,220) ;\n");
}

TEST_F(VekCgm, PointsAndSubdividedPieces) {
  header();
  Vek_fb_buf_rec c = buffer(VEK_3D_COLOR);
  std::vector<float> v;
  fb_vertex(v, 1, 1, 0.5f, 0, 1, 0);
  Vek_prim_rec p{VEK_PRIM_POINT, 0, 0.5f, 0.5f, v.data()};
  vekrCGMDrawPrim(&page_, &c, &p);
  EXPECT_EQ(written(), "FillColr 0 255 0;\nCircle (110,210) 200;\n");
  const float a[2] = {110, 210}, b[2] = {150, 210}, d[2] = {150, 250}, blue[3] = {0, 0, 1};
  vekrCGMAddSubdVertex(&page_, a, 0);
  vekrCGMAddSubdVertex(&page_, b, 0);
  vekrCGMFlushSubdPrim(&page_, VEK_PRIM_LINE, 2);
  for (const float *x : {a, b, d}) vekrCGMAddSubdVertex(&page_, x, 0);
  vekrCGMFlushSubdPrim(&page_, VEK_PRIM_POLYGON, 3);
  vekrCGMAddSubdVertex(&page_, a, 1);
  vekrCGMAddSubdVertex(&page_, b, 0);
  vekrCGMAddSubdVertex(&page_, d, 1);
  vekrCGMSetEdgeColor(&page_, blue);
  vekrCGMFlushSubdPrim(&page_, VEK_PRIM_EDGED_POLYGON, 3);
  EXPECT_EQ(written(),
            "Line (110,210) (150,210);\nPolygon (110,210) (150,210) (150,250);\n"
            "EdgeColr 0 0 255;\nPolygonSet (110,210) vis (150,210) invis (150,250) closevis;\n");
}

}  // namespace
