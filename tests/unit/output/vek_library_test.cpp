// The vector-print library without a display: GL stands in through the
// library's GL table (hand-made feedback values, a chosen GL viewport, a
// colour-index visual that Mesa does not offer), pages go to the recording
// back end.  Page layout and mapping, feedback buffer sizes and parsing,
// the item lists, inserted commands and gamma.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/alloc_gate.h"
#include "harness.h"
#include "output/vek_internal.h"
#include "vek_fake_gl.h"
#include "vek_recorder.h"

namespace {

using qtest::Vek_recorder;

using qtest::fb_vertex;
using qtest::Tok_line;
using qtest::Tok_pass;
using qtest::Tok_point;
using qtest::Tok_polygon;
using qtest::Vek_fake;

class VekLibrary : public testing::Test {
 protected:
  void SetUp() override {
    Vek_fake = qtest::Vek_fake_rec();
    Vek_gl = qtest::vek_fake_gl();
    vekInit();
    qtest::vek_recorder_install(VEK_PS);
    dir_ = std::make_unique<qtest::TempDir>("qveklib");
  }
  // The order matters: allocation is let through again first, then an open capture is ended (bit 2
  // of state), and only then the page. Errors left by the test or by these calls are read away in
  // between, so that they do not turn up in the next test's first vekGetError.
  void TearDown() override {
    alloc_gate_fail_after(-1);
    if (ctx()->state & 2) vekEnd();
    vekGetError();
    if (ctx()->state) vekEndPage();
    vekGetError();
    qtest::vek_recorder_remove();
    Vek_gl = vekrRealGl();
  }
  static Vek_context_rec *ctx() { return vekrContext(); }
  // Each page gets its own file name, so a test can open several. The ASSERTs leave only this
  // function when they fail, not the test that called it. The stream is not closed here; once
  // vekEndPage has run, the context no longer holds it.
  void begin(int device = VEK_PS) {
    qtest::vek_recorder_install(device);
    file_ = dir_->file("page" + std::to_string(pages_++));
    FILE *fp = fopen(file_.c_str(), "w");
    ASSERT_NE(fp, nullptr);
    vekBeginPage(device, "c", "t", "f", fp);
    ASSERT_EQ(vekGetError(), 0);
  }
  // One capture of kind that GL fills with values.
  static void capture(int kind, const std::vector<float> &values) {
    Vek_fake.feedback = values;
    vekBegin(kind, 10);
    vekEnd();
  }
  std::unique_ptr<qtest::TempDir> dir_;
  std::string file_;
  int pages_ = 0;
};

// The window is 640 by 480, so the drawable area keeps 4:3 inside the half-inch margins.
// PostScript counts in hundredths of a point: 8.5 inches are 61200, less two margins of 3600
// leaves 54000, and 54000 * 3 / 4 = 40500. HP-GL/2 counts 1016 units to the inch: 7.5 inches are
// 7620, and 7620 * 3 / 4 = 5715. With the hard clip the origin is 508 - 279.4 = 228.6 across and
// 508 - 508 = 0 up.
TEST_F(VekLibrary, PageLayoutFitsTheWindowsAspect) {
  const struct {
    const char *name;
    int device, orientation, hardclip;
    float page_w, page_h, origin_x, origin_y, draw_w, draw_h;
  } cases[] = {
      {"PostScript portrait", VEK_PS, 74, 1, 61200, 79200, 3600, 3600, 54000, 40500},
      {"PostScript landscape", VEK_PS, 75, 1, 79200, 61200, 3600, 3600, 72000, 54000},
      {"HP-GL/2 hard clip", VEK_HPGL2, 74, 1, 8636, 11176, 228.6f, 0, 7620, 5715},
      {"HP-GL/2 whole sheet", VEK_HPGL2, 74, 0, 8636, 11176, 508, 508, 7620, 5715},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    begin(c.device);
    if (!c.hardclip) vekDisable(VEK_HP_HARDCLIP);
    vekSetPage(8.5f, 11.0f, c.orientation, 1, 0.5f, 0.5f, 0.5f, 0.5f);
    ASSERT_EQ(vekGetError(), 0);
    EXPECT_FLOAT_EQ(ctx()->page_width, c.page_w);
    EXPECT_FLOAT_EQ(ctx()->page_height, c.page_h);
    EXPECT_NEAR(ctx()->origin_x, c.origin_x, 0.01);
    EXPECT_NEAR(ctx()->origin_y, c.origin_y, 0.01);
    EXPECT_NEAR(ctx()->draw_width, c.draw_w, 0.01);
    EXPECT_NEAR(ctx()->draw_height, c.draw_h, 0.01);
    vekEndPage();
    ASSERT_EQ(vekGetError(), 0);
  }
}

TEST_F(VekLibrary, WindowRectanglesMapOntoTheDrawableArea) {
  begin();
  Vek_map_rec map;
  vekrMapSetup(ctx(), &map);
  int r[4];
  vekrMapRect(&map, 0, 0, 640, 480, r);
  EXPECT_EQ(r[0], 3600);
  EXPECT_EQ(r[1], 3600);
  EXPECT_EQ(r[2], 54000);
  EXPECT_EQ(r[3], 40500);
  // Rectangles that touch in the window touch on the page.
  for (float split : {1.0f, 99.0f, 213.0f, 333.3f}) {
    int left[4], right[4];
    vekrMapRect(&map, 0, 7, split, 50, left);
    vekrMapRect(&map, split, 7, 640 - split, 50, right);
    // One window unit is 54000 / 640 = 84.375 page units, so the two widths cannot be cut to
    // integers one by one: for the split at 1 that gives 84 + 53915 = 53999, a gap of one unit.
    // Both sides have to use the same integer for the shared edge.
    EXPECT_EQ(left[0] + left[2], right[0]) << split;
    EXPECT_EQ(right[0] + right[2], r[0] + r[2]);
  }
  const float x = 320, y = 240;
  float out[2];
  vekGetPageCoord(&x, &y, out);
  EXPECT_EQ(out[0], 3600 + 27000);
  EXPECT_EQ(out[1], 3600 + 20250);
}

TEST_F(VekLibrary, GammaTableAndItsRemoval) {
  begin();
  vekSetFloat(VEK_GAMMA, 2.2f);
  ASSERT_EQ(vekGetError(), 0);
  // 0.5 * 999 = 499.5 is cut to table entry 499, so the result is 499 / 999 to the power 1 / 2.2,
  // about 0.729, and not exactly the power of 0.5. Input outside 0 to 1 gives the end values.
  EXPECT_FLOAT_EQ(vekrGammaComponent(ctx(), 0.5f), (float)std::pow(499 / 999.0, 1 / 2.2));
  EXPECT_EQ(vekrGammaComponent(ctx(), 1.5f), 1.0f);
  EXPECT_EQ(vekrGammaComponent(ctx(), -0.5f), 0.0f);
  vekSetFloat(VEK_GAMMA, 1.0f);
  EXPECT_EQ(vekrGammaComponent(ctx(), 0.5f), 0.5f) << "gamma 1 writes colours uncorrected";
}

TEST_F(VekLibrary, FeedbackBufferSizesAndTheirList) {
  begin();
  // For n vertices the size allows n - 2 triangles, each with a token, a count and three corners:
  // 2 * 498 + 21 * 498 = 11454 for 500 vertices of 3D colour, where a corner takes seven values.
  // Small requests are raised to 2048.
  const struct { int kind, vertices, values; } cases[] = {
      {VEK_3D_COLOR, 0, 2048}, {VEK_3D_COLOR, 1, 2048}, {VEK_3D_COLOR, 2, 2048},
      {VEK_3D_COLOR, 500, 11454}, {VEK_2D, 500, 2 * 500 - 4 + 6 * 498},
      {VEK_3D, 500, 2 * 500 - 4 + 9 * 498},
  };
  for (const auto &c : cases) {
    vekBegin(c.kind, c.vertices);
    EXPECT_EQ(Vek_fake.buffer_size, c.values) << c.kind << " " << c.vertices;
    vekEnd();
  }
  // The six captures so far fit the first block of eight buffers; the three that follow make nine,
  // so the last one has index 8.
  EXPECT_EQ(ctx()->buffer_blocks, 1);
  for (int i = 0; i < 3; i++) capture(VEK_3D, {});
  EXPECT_EQ(ctx()->current_buffer, 8);
  EXPECT_EQ(ctx()->buffer_blocks, 2) << "the ninth buffer adds a block";
  vekBegin(VEK_3D, INT32_MAX);
  EXPECT_EQ(vekGetError(), VEK_RESOURCE_ERROR) << "more values than GL can take";
  EXPECT_EQ(ctx()->buffers, nullptr) << "the captures since the last flush are lost";
  EXPECT_EQ(ctx()->state, 1);
  Vek_fake.overflow = true;
  // The list starts over at index 0 after the failed vekBegin, and a capture that GL reports as
  // overflowed keeps its buffer but counts no values in it.
  capture(VEK_3D, {Tok_point, 1, 2, 3});
  EXPECT_EQ(vekGetError(), VEK_RESOURCE_ERROR);
  EXPECT_EQ(ctx()->buffers[0]->filled, 0);
}

// Hand-made feedback values, parsed at the end of the page.
TEST_F(VekLibrary, FeedbackValuesBecomePrimitives) {
  struct Expect { int kind, culled, vertices; float min_depth, max_depth; };
  std::vector<float> all, bad, past_end, stray_end, bad_text;
  all.push_back(Tok_point);
  fb_vertex(all, 0, 0, 0.25f);
  all.push_back(Tok_line);
  fb_vertex(all, 0, 0, 0.75f);
  fb_vertex(all, 5, 5, 0.5f);
  all.insert(all.end(), {Tok_polygon, 3});
  for (float z : {0.3f, 0.1f, 0.2f}) fb_vertex(all, z * 10, z, z);
  all.insert(all.end(), {GL_BITMAP_TOKEN});
  fb_vertex(all, 1, 1, 1);
  bad = all;
  // This list repeats the three good primitives of the first one, so the empty result shows that
  // an unknown token discards the whole buffer and not just what follows it.
  bad.push_back(GL_POLYGON_TOKEN + 100);
  past_end = {Tok_polygon, 2};
  fb_vertex(past_end, 1, 1, 1);
  stray_end = {Tok_pass, 2, Tok_polygon, 3};
  for (int i = 0; i < 3; i++) fb_vertex(stray_end, (float)i, 0, 0.5f);
  bad_text = {Tok_pass, 3, Tok_pass, 4};
  std::vector<float> heptagon = {Tok_polygon, 7};  // as a clipped polygon can come from GL
  for (int i = 0; i < 7; i++) fb_vertex(heptagon, (float)i, (float)(i * i), 0.1f * (float)(i + 1));
  const struct {
    const char *name;
    std::vector<float> values;
    std::vector<Expect> prims;
  } cases[] = {
      {"point, line, polygon",
       all,
       {{VEK_PRIM_POINT, 0, 1, 0.25f, 0.25f},
        {VEK_PRIM_LINE, 1, 2, 0.5f, 0.75f},
        {VEK_PRIM_POLYGON, 1, 3, 0.1f, 0.3f}}},
      {"unknown token: nothing", bad, {}},
      {"polygon running past the end: nothing", past_end, {}},
      {"group end without a start", stray_end, {{VEK_PRIM_POLYGON, 1, 3, 0.5f, 0.5f}}},
      {"text marker of no text", bad_text, {}},
      {"polygon of seven corners", heptagon, {{VEK_PRIM_POLYGON, 1, 7, 0.1f, 0.7f}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    begin();
    // The depth sort would give line, polygon, point by their far depths 0.75, 0.3 and 0.25, while
    // the checks below go by index.
    vekEnable(VEK_BUFFER_ORDER);  // capture order within the one buffer
    capture(VEK_3D_COLOR, c.values);
    vekEndPage();
    ASSERT_EQ(vekGetError(), 0);
    ASSERT_EQ(Vek_recorder.prims.size(), c.prims.size());
    for (size_t i = 0; i < c.prims.size(); i++) {
      const auto &d = Vek_recorder.prims[i];
      EXPECT_EQ(d.kind, c.prims[i].kind) << i;
      EXPECT_EQ(d.vertices, c.prims[i].vertices) << i;
      EXPECT_FLOAT_EQ(d.min_depth, c.prims[i].min_depth) << i;
      EXPECT_FLOAT_EQ(d.max_depth, c.prims[i].max_depth) << i;
    }
  }
  // Before the z-cull a line or polygon counts as culled, a point does not.
  begin();
  capture(VEK_3D_COLOR, all);
  Vek_fb_buf_rec *buf = ctx()->buffers[0];
  ASSERT_EQ(vekrPrepFBBuf(ctx(), buf), 1);
  ASSERT_EQ(buf->prim_count, 3);
  EXPECT_EQ(buf->prim_table[0]->culled, 0);
  EXPECT_EQ(buf->prim_table[1]->culled, 1);
  EXPECT_EQ(buf->prim_table[2]->culled, 1);
}

// alloc_gate_held counts the allocations still held, which is how the test sees the block sizes:
// texts grow by 16 records, images by 4, and the records of a block are allocated together with
// it. 17 texts therefore hold 1 array, 32 records and 17 strings, and 5 images hold 1 array and 8
// records. An empty list has last at -1.
TEST_F(VekLibrary, ListsGrowInBlocksAndFreeEveryRecord) {
  const float at[3] = {1, 2, 3}, colour[3] = {0, 0, 0};
  const long held = alloc_gate_held();
  Vek_text_list_rec texts{nullptr, -1, 0};
  for (int i = 0; i < 17; i++)
    ASSERT_EQ(vekrAddTextItem(vekrContext(), &texts, "t", 0.0f, at, colour), i);
  EXPECT_EQ(texts.blocks, 2);
  EXPECT_EQ(alloc_gate_held() - held, 1 + 32 + 17) << "array, 32 records, 17 texts";
  vekrClearTextList(&texts);
  EXPECT_EQ(alloc_gate_held(), held);
  EXPECT_EQ(texts.last, -1);
  Vek_image_list_rec images{nullptr, -1, 0};
  for (int i = 0; i < 5; i++) ASSERT_EQ(vekrAddImageItem(&images, 0, 0, 1, 1), i);
  EXPECT_EQ(images.blocks, 2);
  EXPECT_EQ(alloc_gate_held() - held, 1 + 8);
  vekrClearImageList(&images);
  vekrClearImageList(&images);  // an empty list stays empty
  EXPECT_EQ(alloc_gate_held(), held);
  // No memory for a new block: the list stays as it was.
  Vek_cmd_list_rec cmds{nullptr, -1, 0};
  for (int i = 0; i < 4; i++) ASSERT_EQ(vekrAddCmdItem(vekrContext(), &cmds, 50, "x"), i);
  // Four commands fill the first block, so the fifth needs memory and is refused. The gate opens
  // again before the checks, which may allocate themselves.
  alloc_gate_fail_after(0);
  EXPECT_EQ(vekrAddCmdItem(vekrContext(), &cmds, 50, "x"), -1);
  alloc_gate_fail_after(-1);
  EXPECT_EQ(cmds.last, 3);
  EXPECT_EQ(cmds.blocks, 1);
  vekrClearCmdList(&cmds);
  EXPECT_EQ(alloc_gate_held(), held);
}

TEST_F(VekLibrary, ColourIndexPixelsThroughTheColourMap) {
  Vek_fake.rgba = false;
  begin();
  EXPECT_EQ(ctx()->gl_color_mode, GL_INDEX_MODE);
  vekSetColorMapSize(2);
  vekSetColorMapEntry(1, 1.0f, 0.5f, 0.0f);
  vekSetColorMapEntry(0, 2.0f, -1.0f, 0.25f);  // clamped
  ASSERT_EQ(vekGetError(), 0);
  Vek_fake.index_pixels = {1, 0, 7, 1};  // 7: outside the map
  vekImage(0, 0, 2, 2);
  ASSERT_EQ(vekGetError(), 0);
  const unsigned char *p = ctx()->images.items[0]->pixels;
  // A map value is scaled by 255 and cut: 0.5 gives 127 and 0.25 gives 63. Index 7 has no entry in
  // a map of two and comes out black.
  const std::vector<int> got(p, p + 12);
  EXPECT_EQ(got, (std::vector<int>{255, 127, 0, 255, 0, 63, 0, 0, 0, 255, 127, 0}));
  vekSetColorMapEntry(2, 0, 0, 0);
  EXPECT_EQ(vekGetError(), VEK_PARAM_ERROR);
}

// The user-command markers by device; a text gets a newline unless it ends with one.
TEST_F(VekLibrary, CommandMarkersByDevice) {
  const struct {
    int device, encoding;
    const char *expected;
  } cases[] = {
      {VEK_PS, 144, "% begin user command\none\n% end user command\n"
                    "% begin user command\ntwo\n% end user command\n"},
      {VEK_EPS, 144, "% begin user command\none\n% end user command\n"
                     "% begin user command\ntwo\n% end user command\n"},
      {VEK_HPGL2, 144, "one\ntwo\n"},
      {VEK_CGM, 144, "% begin user command %\none\n% end user command %\n"
                     "% begin user command %\ntwo\n% end user command %\n"},
      {VEK_CGM, 145, ""},  // a metafile not written gets no commands either
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.device * 1000 + c.encoding);
    Vek_context_rec page{};
    page.device = c.device;
    page.cgm_encoding = c.encoding;
    char *text = nullptr;
    size_t size = 0;
    page.output = open_memstream(&text, &size);
    Vek_cmd_list_rec list{nullptr, -1, 0};
    vekrAddCmdItem(&page, &list, 52, "one");
    vekrAddCmdItem(&page, &list, 53, "skipped");
    vekrAddCmdItem(&page, &list, 52, "two\n");
    vekrWriteCommands(&page, 52, &list);
    vekrWriteCommands(&page, 52, &list);  // written once only
    // The stream must be closed before text and size are read, since open_memstream only brings
    // them up to date on a flush or close.
    fclose(page.output);
    EXPECT_EQ(std::string(text, size), c.expected);
    free(text);
    EXPECT_EQ(list.items[1]->point, 53);
    vekrClearCmdList(&list);
  }
}

// No memory while parsing: the page still gets its trailer, and fails.
TEST_F(VekLibrary, NoMemoryForPrimitivesEndsThePageWithItsTrailer) {
  std::vector<float> v = {Tok_point};
  fb_vertex(v, 1, 1, 0.5f);
  begin();
  capture(VEK_3D_COLOR, v);
  // Parsing happens inside vekEndPage, so refusing memory from here on hits the parser and not the
  // capture before it.
  alloc_gate_fail_after(0);
  vekEndPage();
  alloc_gate_fail_after(-1);
  EXPECT_EQ(vekGetError(), VEK_RESOURCE_ERROR);
  EXPECT_EQ(ctx()->state, 0);
  EXPECT_EQ(ctx()->output, nullptr);
  const auto lines = qtest::file_lines(file_);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "pageHeader");
  EXPECT_EQ(lines.back(), "pageTrailer");
  begin();  // and the next page opens
}

}  // namespace
