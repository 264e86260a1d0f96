// The annotation font: a tiny synthetic font file parsed as far as its
// bytes go, the strip decomposition of its tokens, the symbol escape, the
// size conversions, measuring, the text box and the size a drag gives.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "client/startup.h"
#include "palette/annot_font.h"

namespace {

typedef std::vector<uint8_t> Bytes;

void put16(Bytes *b, int v) {
  b->push_back((uint8_t)((unsigned)v >> 8));
  b->push_back((uint8_t)v);
}
void put32(Bytes *b, int v) {
  for (int s = 24; s >= 0; s -= 8) b->push_back((uint8_t)((unsigned)v >> s));
}

struct Glyph {
  int advance;
  std::vector<int> tokens;
};

// A font file of the glyphs for codes first.. in order.
Bytes font_file(int first, const std::vector<Glyph> &glyphs) {
  Bytes b(4, 0);
  for (int v : {0, first, first + (int)glyphs.size() - 1, (int)glyphs.size(), 0}) put16(&b, v);
  for (const Glyph &g : glyphs) {
    put16(&b, g.advance);
    put16(&b, 0);
    for (int k = 0; k < 4; k++) put16(&b, 0);
    put32(&b, (int)g.tokens.size() * 2);
  }
  for (const Glyph &g : glyphs)
    for (int t : g.tokens) put16(&b, t);
  return b;
}

// 'A' a square of two triangles, 'B' advance only, 'C' a five-vertex strip.
const std::vector<Glyph> Text_glyphs = {
    {600, {1, 4, 0, 0, 500, 0, 0, 500, 500, 500, 4}},
    {400, {}},
    {700, {1, 5, 0, 0, 100, 0, 0, 100, 100, 100, 0, 200, 5}},
};

class AnnotFont : public testing::Test {
 protected:
  void SetUp() override {
    annot_fonts_forget();
    ASSERT_EQ(annot_font_parse(font_file('A', Text_glyphs), &Annot_text_font), 1);
    ASSERT_EQ(annot_font_parse(font_file('A', {{1000, {1, 3, 0, 0, 10, 0, 0, 10, 4}}}),
                               &Annot_symbol_font),
              1);
  }
  void TearDown() override { annot_fonts_forget(); }
};

TEST_F(AnnotFont, SizesConvertBothWays) {
  EXPECT_FLOAT_EQ(convert_char_size(100), 4.0f);
  EXPECT_NEAR(convert_char_size(1), 80.0f, 1e-3);
  EXPECT_NEAR(convert_char_size(50), 23.39f, 0.01);
  for (float size : {1.0f, 20.0f, 50.0f, 99.0f})
    EXPECT_NEAR(convert_back_char_size(convert_char_size(size)), size, 1e-3) << size;
}

TEST_F(AnnotFont, EscapesAreOneSymbolGlyphOnlyWhenWhole) {
  auto g = annot_text_glyphs("A//*065*//B");
  ASSERT_EQ(g.size(), 3u);
  EXPECT_EQ(g[1], std::make_pair(1, 65));
  EXPECT_EQ(annot_text_glyphs("A//*65*//B").size(), 10u);
  // A 600 + symbol 1000 + B 400 at 10 pixels per em
  EXPECT_EQ(label_length("A//*065*//B", 10), 20);
  // codes outside the font add nothing
  EXPECT_EQ(label_length("AzA", 10), 12);
}

TEST_F(AnnotFont, StripsGiveTheirTrianglesAndTokensStayInsideTheGlyph) {
  const Annot_glyph_rec &c = Annot_text_font.glyphs[2];
  std::vector<float> t = annot_glyph_triangles(c);
  ASSERT_EQ(t.size(), 3u * 6);  // five vertices: three triangles
  // the fourth vertex replaces slot 0, the fifth slot 1
  EXPECT_EQ(std::vector<float>(t.begin() + 6, t.begin() + 12),
            (std::vector<float>{100, 100, 100, 0, 0, 100}));
  EXPECT_EQ(std::vector<float>(t.begin() + 12, t.end()),
            (std::vector<float>{100, 100, 0, 200, 0, 100}));
  // a count beyond the data and no end token read nothing past the glyph
  Annot_glyph_rec broken{100, 0, {1, 50, 0, 0, 10, 0, 0, 10, 7}};
  EXPECT_EQ(annot_glyph_triangles(broken).size(), 6u);
}

TEST_F(AnnotFont, DamagedFilesAreRefused) {
  Bytes good = font_file('A', Text_glyphs);
  Annot_font_rec f;
  struct Case {
    const char *what;
    Bytes bytes;
  } cases[] = {
      {"cut in the records", Bytes(good.begin(), good.begin() + 30)},
      {"cut in the strokes", Bytes(good.begin(), good.end() - 4)},
      {"last before first", font_file('B', {})},
      {"empty", Bytes{}},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(annot_font_parse(c.bytes, &f), -1) << c.what;
    EXPECT_EQ(f.loaded, 0) << c.what;
  }
}

TEST_F(AnnotFont, TheBoxFollowsJustificationAndRotation) {
  // size 100: divisor 4, P = 100 / 4 = 25 pixels in a 100-pixel window
  int c[8];
  annot_text_box("AB", 100, 0.5f, 0.5f, 0, 0, 100, 100, c);
  const int L = label_length("AB", 25);
  EXPECT_EQ(std::vector<int>(c, c + 8),
            (std::vector<int>{50, 50, 50 + L + 5, 50, 50 + L + 5, 80, 50, 80}));
  annot_text_box("AB", 100, 0.5f, 0.5f, 2, 90, 100, 100, c);
  // right-justified and turned a quarter: the box lies below the point
  EXPECT_EQ(c[0], 50);
  EXPECT_EQ(c[1], 50 - L);
}

TEST_F(AnnotFont, ADragKeepsGrowsOrShrinksTheSize) {
  const int W = 1000;
  EXPECT_NEAR(annot_text_size_from_drag("AAAA", 50, 0, W), 50.0f, 0.6f);
  EXPECT_NEAR(annot_text_size_from_drag("AAAA", 50, -100000, W), 1.0f, 1e-3);
  EXPECT_NEAR(annot_text_size_from_drag("AAAA", 50, 100000, W), 100.0f, 1e-3);
  const float bigger = annot_text_size_from_drag("AAAA", 50, 40, W);
  EXPECT_GT(bigger, 50.5f);
  EXPECT_LT(bigger, 100.0f);
}

}  // namespace

namespace {

TEST(AnnotFontFiles, AMissingTextFontIsReportedOnceAndDrawsNothing) {
  annot_fonts_forget();
  char saved[sizeof Quivane_home_directory];
  memcpy(saved, Quivane_home_directory, sizeof saved);
  snprintf(Quivane_home_directory, sizeof Quivane_home_directory, "%s", "/nonexistent-quivane");
  testing::internal::CaptureStderr();
  EXPECT_EQ(label_length("AB", 10), 0);
  EXPECT_EQ(annot_text_draw("AB", 50, 0.5f, 0.5f, 0, 0, 1, 1, 1, 0, 0, 0, 100, 100, 1), 0);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err,
            "ERROR**** can not find Quivane font file!!!!\n"
            "Please check your QUIVANE7_HOME environment variable and try again\n");
  memcpy(Quivane_home_directory, saved, sizeof saved);
  annot_fonts_forget();
}

}  // namespace
