// The raster PostScript writer: the exact page text of a 100 x 100 grey
// page, its hexadecimal rows decoded back into the picture's grey, the
// colour page's three separate rows, the page placement of portrait and
// landscape pages at two scales, the refusals that change nothing, and
// the forms the image save does not select (interleaved, CMYK, fewer bits,
// raw bytes, the proxy).  Ghostscript renders the pages: the ink at every
// picture pixel's centre is the picture's.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "harness.h"
#include "output/glsaveimg.h"
#include "output/image_display.h"
#include "output/ps_image.h"
#include "ppm.h"
#include "ps_page.h"

namespace {

// Red goes into the lowest byte and alpha is fixed at 255, the layout that the writers take.
uint32_t packed(int r, int g, int b) { return (uint32_t)r | (uint32_t)g << 8 | (uint32_t)b << 16 | 0xff000000u; }

// A picture whose every pixel differs from its neighbours: bottom row first.
std::vector<uint32_t> picture(int w, int h) {
  std::vector<uint32_t> px((size_t)w * h);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++)
      px[(size_t)y * w + x] = packed((x * 5 + y) & 255, (y * 3 + 40) & 255, (x * y + 7) & 255);
  return px;
}

// The weights add up to 256, so a pixel with r = g = b = v gives exactly v. The tests with flat
// grey pixels rely on this.
int grey_of(uint32_t p) { return (79 * (p & 255) + 156 * (p >> 8 & 255) + 21 * (p >> 16 & 255)) / 256; }

// Everything but the creation date.
std::string dateless(const std::string &text) {
  // Cuts from the start of the date comment to the end of its line, since that text changes from
  // run to run. Text without the comment is returned as it is.
  const size_t at = text.find("%%CreationDate: ");
  if (at == std::string::npos) return text;
  return text.substr(0, at) + text.substr(text.find('\n', at) + 1);
}

// This is compared character by character, indentation included. Where the interpreter has no
// colorimage, the text defines one that drops the two top operands, keeps the data procedure as
// rgbproc and feeds image through bwproc, which reduces three bytes to one by summing their
// thirds.
const char *const Prologue =
    "/bwproc {\n"
    "    rgbproc\n"
    "    dup length 3 idiv string 0 3 0\n"
    "    5 -1 roll {\n"
    "    add 2 1 roll 1 sub dup 0 eq\n"
    "    { pop 3 idiv 3 -1 roll dup 4 -1 roll dup\n"
    "      3 1 roll 5 -1 roll put 1 add 3 0 }\n"
    "    { 2 1 roll } ifelse\n"
    "    } forall\n"
    "    pop pop pop\n"
    "} def\n"
    "systemdict /colorimage known not {\n"
    "    /colorimage {\n"
    "      pop\n"
    "      pop\n"
    "      /rgbproc exch def\n"
    "      { bwproc } image\n"
    "    } def\n"
    "} if\n";

class RasterPostScript : public testing::Test {
 protected:
  // Pagesf is a global that glsaveps reads as the page scale. It is reset on both sides of each
  // test because some tests change it and may stop early on a failed assertion.
  void SetUp() override { Pagesf = 1.0f; }
  void TearDown() override { Pagesf = 1.0f; }
  qtest::TempDir dir_{"qrasterps"};
};

TEST_F(RasterPostScript, AGreyPageOfAHundredSquareHasTheExactTextAndRendersThePicture) {
  const std::vector<uint32_t> px = picture(100, 100);
  const std::string file = dir_.file("grey.ps");
  ASSERT_EQ(glsaveps(0, 0, 0, 100, 100, file.c_str(), px.data()), 0);
  const std::string text = qtest::read_file(file);
  // The printable area is 540 x 720 points with margins of 36. A square picture is limited by the
  // width, so it is 540 high and hangs from the top: 756 - 540 = 216 is the lower edge of the
  // bounding box.
  const std::string head = std::string("%!PS-Adobe-3.0\n%%BoundingBox: 36 216 576 756\n") +
                           "%%Orientation: Portrait\n%%Creator: Quivane\n%%Title: " + file +
                           "\n%%For: \n%%EndComments\ngsave\n36.000000 756.000000 translate\n"
                           "540.000000 -540.000000 scale\n" +
                           Prologue +
                           "/picstr 100 string def\n100 100 8\n[100 0 0 -100 0 100]\n"
                           "{currentfile picstr readhexstring pop}\nimage\n";
  // The date line is removed first and then only the leading part is compared, because the
  // hexadecimal data follows it.
  EXPECT_EQ(dateless(text).substr(0, head.size()), head);
  EXPECT_NE(text.find("\n%%CreationDate: "), std::string::npos);
  const std::string tail = "\ngrestore\nshowpage\n%%EOF\n";
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);

  const qtest::Ps_hex_data hex = qtest::ps_hex_data(text, "image");
  const std::vector<int> &data = hex.bytes;
  EXPECT_EQ(hex.digits, 20000u);
  EXPECT_TRUE(hex.lines_ok) << "lines of 70 digits";
  ASSERT_EQ(data.size(), 10000u);
  int wrong = 0;
  // The data follows px in order, bottom row first. Both the page scale and the image matrix flip
  // the vertical axis, so the first data row still lands at the bottom of the page.
  for (size_t i = 0; i < data.size(); i++) wrong += data[i] != grey_of(px[i]);
  EXPECT_EQ(wrong, 0) << "the grey of every pixel, bottom row first";

  // 72 dots per inch: picture pixel (x, y from the top) covers 5.4 dots
  // from (36, 36) of the rendered letter page.
  std::string err;
  // Letter paper at 72 dots per inch is 612 x 792 dots, one dot per point, so page coordinates can
  // be used as dot positions directly.
  const qtest::Ppm page = qtest::gs_render(file, dir_.file("grey.ppm"), "72",
                                                 {"-sPAPERSIZE=letter", "-dFIXEDMEDIA"}, &err);
  ASSERT_EQ(page.w, 612) << err;
  ASSERT_EQ(page.h, 792);
  wrong = 0;
  for (int y = 0; y < 100; y++)
    for (int x = 0; x < 100; x++) {
      // Samples the dot at the centre of the pixel, away from its edges: pixel 0 is read at 36 +
      // 2.7, so dot 38.
      const unsigned char *got = page.at((int)(36 + (x + 0.5) * 5.4), (int)(36 + (y + 0.5) * 5.4));
      // The rendered page counts rows from the top and px counts from the bottom, hence 99 - y.
      const int want = grey_of(px[(size_t)(99 - y) * 100 + x]);
      // One level of difference is allowed for the rounding in the renderer.
      for (int k = 0; k < 3; k++) wrong += std::abs(got[k] - want) > 1;
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(page.at(20, 400)[0], 255) << "nothing outside the picture";
}

// Both files are written from the same pixels. The data is checked on the PostScript one, then the
// texts are compared, and the EPS one is rendered.
TEST_F(RasterPostScript, AColourPageHasThreeSeparateRowsAndTheEpsDiffersOnlyInItsFirstLine) {
  const int w = 30, h = 20;
  const std::vector<uint32_t> px = picture(w, h);
  const std::string ps = dir_.file("colour.ps"), eps = dir_.file("colour.eps");
  ASSERT_EQ(glsaveps(1, 0, 0, w, h, ps.c_str(), px.data()), 0);
  ASSERT_EQ(glsaveps(1, 0, 1, w, h, eps.c_str(), px.data()), 0);
  const std::string text = qtest::read_file(ps);
  EXPECT_NE(text.find("/rstr 30 string def\n/gstr 30 string def\n/bstr 30 string def\n30 20 8\n"
                      "[30 0 0 -20 0 20]\n{currentfile rstr readhexstring pop}\n"
                      "{currentfile gstr readhexstring pop}\n{currentfile bstr readhexstring pop}\n"
                      "true 3\ncolorimage\n"),
            std::string::npos)
      << text;
  const qtest::Ps_hex_data hex = qtest::ps_hex_data(text, "colorimage");
  const std::vector<int> &data = hex.bytes;
  EXPECT_TRUE(hex.lines_ok);
  ASSERT_EQ(data.size(), 3u * w * h);
  int wrong = 0;
  for (int y = 0; y < h; y++)
    for (int c = 0; c < 3; c++)
      for (int x = 0; x < w; x++)
        wrong += data[(size_t)(3 * y + c) * w + x] != (int)(px[(size_t)y * w + x] >> (8 * c) & 255);
  EXPECT_EQ(wrong, 0) << "the red row, the green row, the blue row of each picture row";

  std::string t = dateless(text), e = dateless(qtest::read_file(eps));
  const std::string first_ps = "%!PS-Adobe-3.0\n", first_eps = "%!PS-Adobe-3.0 EPSF-3.0\n";
  ASSERT_EQ(t.substr(0, first_ps.size()), first_ps);
  ASSERT_EQ(e.substr(0, first_eps.size()), first_eps);
  t = t.substr(first_ps.size());
  e = e.substr(first_eps.size());
  // The title holds the file path, which differs between the two. The name ending in .eps is one
  // character longer, so s == &e adds 1 to the length replaced.
  for (std::string *s : {&t, &e}) {
    const size_t at = s->find(dir_.file("colour."));
    s->replace(at, dir_.file("colour.ps").size() + (s == &e), "TITLE");
  }
  EXPECT_EQ(t, e);

  // Rendered at 72 dots per inch the picture fills 540 points: 18 dots a pixel.
  std::string err;
  // Cropping to the bounding box removes the margins, so the picture starts at dot 0 and no offset
  // of 36 is needed below.
  const qtest::Ppm page = qtest::gs_render(eps, dir_.file("colour.ppm"), "72", {"-dEPSCrop"}, &err);
  ASSERT_EQ(page.w, 540) << err;
  wrong = 0;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      const unsigned char *got = page.at(x * 18 + 9, y * 18 + 9);
      // Turns the row counted from the top of the page into the row of px, which is counted from
      // the bottom.
      const uint32_t want = px[(size_t)(h - 1 - y) * w + x];
      for (int k = 0; k < 3; k++) wrong += std::abs(got[k] - (int)(want >> (8 * k) & 255)) > 1;
    }
  EXPECT_EQ(wrong, 0);
}

// Landscape swaps the sides in the bounding box because the picture is rotated by 90 degrees. At
// scale 0.5, 640 x 480 becomes 360 x 270 points, so the box runs from 36 to 36 + 270 = 306 across
// and to 36 + 360 = 396 upwards.
TEST_F(RasterPostScript, PagesArePlacedByOrientationAndScale) {
  struct Case {
    int w, h, landscape;
    float scale;
    const char *placement;
  } cases[] = {
      {100, 100, 0, 1.0f,
       "%%BoundingBox: 36 216 576 756\n|36.000000 756.000000 translate\n540.000000 -540.000000 scale\n"},
      {640, 480, 1, 1.0f,
       "%%BoundingBox: 36 36 576 756\n|36.000000 36.000000 translate\n90 rotate\n"
       "720.000000 -540.000000 scale\n"},
      {640, 480, 1, 0.5f,
       "%%BoundingBox: 36 36 306 396\n|36.000000 36.000000 translate\n90 rotate\n"
       "360.000000 -270.000000 scale\n"},
      {200, 400, 0, 1.0f,
       "%%BoundingBox: 36 36 396 756\n|36.000000 756.000000 translate\n360.000000 -720.000000 scale\n"},
  };
  // Each placement string holds two pieces split at the bar: the bounding box from the header, and
  // the transform that must come directly after gsave. They are searched for separately because
  // other text stands between them.
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " " + std::to_string(c.scale));
    const std::vector<uint32_t> px((size_t)c.w * c.h, packed(9, 9, 9));
    const std::string file = dir_.file("placed.ps");
    Pagesf = c.scale;
    ASSERT_EQ(glsaveps(0, c.landscape, 0, c.w, c.h, file.c_str(), px.data()), 0);
    const std::string text = qtest::read_file(file);
    const std::string placement = c.placement;
    const std::string bbox = placement.substr(0, placement.find('|'));
    EXPECT_NE(text.find(bbox), std::string::npos) << text.substr(0, 200);
    EXPECT_NE(text.find("gsave\n" + placement.substr(placement.find('|') + 1)), std::string::npos);
    EXPECT_NE(text.find(std::string("%%Orientation: ") + (c.landscape ? "Landscape" : "Portrait")),
              std::string::npos);
  }
}

TEST_F(RasterPostScript, RefusalsGiveTheirMessageAndChangeNothing) {
  const std::vector<uint32_t> px(16, packed(1, 2, 3));
  const std::string file = dir_.file("kept.ps");
  // The earlier content is what shows that a refused call left the target alone.
  qtest::write_file(file, "an earlier page");
  // A null file name stands for the existing kept.ps. The NAN case matters because every ordered
  // comparison with it is false: a check for below 0 or above 1 would let it through.
  struct Case {
    int eps;
    float pagesf;
    const char *file;
    std::string message;
  } cases[] = {
      {2, 1.0f, nullptr, "E>glsaveps: eps(2) != {0,1}\n"},
      {0, 0.0f, nullptr, "E>glsaveps: range of pagesf(0.000000) !in [0.,1].\n"},
      {1, 1.5f, nullptr, "E>glsaveps: range of pagesf(1.500000) !in [0.,1].\n"},
      {0, NAN, nullptr, "E>glsaveps: range of pagesf(nan) !in [0.,1].\n"},
      {0, 1.0f, "no/such/dir.ps", "E>glsaveps: opening PS image file `"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.message);
    Pagesf = c.pagesf;
    const std::string target = c.file ? dir_.file(c.file) : file;
    testing::internal::CaptureStderr();
    EXPECT_EQ(glsaveps(0, 0, c.eps, 4, 4, target.c_str(), px.data()), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    // Only the beginning is compared, because the message of a failed open goes on after the
    // opening quote.
    EXPECT_EQ(err.substr(0, c.message.size()), c.message);
    EXPECT_EQ(qtest::read_file(file), "an earlier page");
  }
  EXPECT_EQ(qtest::run_program({"/bin/ls", "-A", dir_.path()}).out, "kept.ps\n") << "no leftover";

  // The widest picture is written; one pixel more is refused.
  Pagesf = 1.0f;
  // One buffer serves both calls: 8192 pixels are accepted and 8193 are refused, so it has to hold
  // the larger number.
  const std::vector<uint32_t> wide(8193, packed(0, 0, 0));
  EXPECT_EQ(glsaveps(0, 0, 0, 8192, 1, file.c_str(), wide.data()), 0);
  EXPECT_NE(qtest::read_file(file).find("/picstr 8192 string def\n8192 1 8\n"), std::string::npos);
  testing::internal::CaptureStderr();
  EXPECT_EQ(glsaveps(0, 0, 0, 8193, 1, dir_.file("wider.ps").c_str(), wide.data()), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("out of range"), std::string::npos);
  struct stat st;
  // A failing stat means that the refused call created no file under the requested name.
  EXPECT_NE(stat(dir_.file("wider.ps").c_str(), &st), 0);
}

// The page text of putpsimage for a layout, as a string.
std::string page_of(const Ps_image_layout_rec &l, int w, int h, const std::vector<uint32_t> &px,
                    int *result) {
  // open_memstream sets the buffer and its size when the stream is flushed or closed, so fclose
  // has to come before they are read. The buffer then belongs to the caller and is freed after the
  // copy.
  char *buf = nullptr;
  size_t size = 0;
  FILE *fp = open_memstream(&buf, &size);
  *result = putpsimage(fp, &l, w, h, px.data());
  fclose(fp);
  std::string text(buf, size);
  free(buf);
  return text;
}

// The values are given by position and must follow the field order of the record. In the calls
// below, model 1 is grey, 2 is RGB and 3 is CMYK, and planar 1 means interleaved samples.
Ps_image_layout_rec layout(int model, int planar, int bits) {
  Ps_image_layout_rec l{-1.0f, -1.0f, 1.0f, 540.0f, 720.0f, 36.0f, 36.0f, 1.0f,
                        bits, 0,     model, planar, 0,    0,    "t"};
  return l;
}

TEST_F(RasterPostScript, TheUnselectedFormsWriteTheirOwnBlocks) {
  const std::vector<uint32_t> px = {packed(255, 128, 0), packed(2, 2, 2), packed(0x12, 0xab, 0xff)};
  int result;
  // RGB interleaved: one string of triples.
  std::string text = page_of(layout(2, 1, 8), 3, 1, px, &result);
  EXPECT_EQ(result, 0);
  // Three pixels of three samples need a string of 9 bytes, and the data is simply the pixels in
  // order: ff8000, 020202, 12abff.
  EXPECT_NE(text.find("/istr 9 string def\n3 1 8\n[3 0 0 -1 0 1]\n{currentfile istr readhexstring "
                      "pop}\nfalse 3\ncolorimage\nff8000020202"
                      "12abff\ngrestore\n"),
            std::string::npos)
      << text;
  // CMYK separate: cyan, magenta, yellow and black rows of the converted pixels.
  text = page_of(layout(3, 4, 8), 3, 1, px, &result);
  // Each row collects one ink from all three pixels. The first pixel (255, 128, 0) gives 00, 7f,
  // ff, 00, which are the leading bytes of the four rows.
  EXPECT_NE(text.find("/cstr 3 string def\n/mstr 3 string def\n/ystr 3 string def\n/kstr 3 string "
                      "def\n3 1 8\n[3 0 0 -1 0 1]\n{currentfile cstr readhexstring pop}\n"
                      "{currentfile mstr readhexstring pop}\n{currentfile ystr readhexstring pop}\n"
                      "{currentfile kstr readhexstring pop}\ntrue 4\ncolorimage\n"
                      "0050ed" "7f5054" "ff0000" "00fd00\n"),
            std::string::npos)
      << text;
  // CMYK interleaved.
  text = page_of(layout(3, 1, 8), 3, 1, px, &result);
  EXPECT_NE(text.find("/istr 12 string def\n"), std::string::npos);
  // The same inks as in the separate form, now grouped by pixel, so the string needs 3 * 4 = 12
  // bytes.
  EXPECT_NE(text.find("false 4\ncolorimage\n007fff00" "505000fd" "ed540000\n"), std::string::npos)
      << text;
  // Four, two and one bits a sample: each row ends on a whole byte.
  const std::vector<uint32_t> grey3 = {packed(0x12, 0x12, 0x12), packed(0xab, 0xab, 0xab),
                                       packed(0xff, 0xff, 0xff)};
  // The string length is the row's bits rounded up to bytes: 3 samples of 4 bits are 12 bits, so 2
  // bytes, while 6 bits and 3 bits take 1 byte each.
  for (auto c : {std::make_pair(4, "/picstr 2 string def\n3 1 4\n"),
                 std::make_pair(2, "/picstr 1 string def\n3 1 2\n"),
                 std::make_pair(1, "/picstr 1 string def\n3 1 1\n")}) {
    text = page_of(layout(1, 1, c.first), 3, 1, grey3, &result);
    EXPECT_EQ(result, 0);
    EXPECT_NE(text.find(c.second), std::string::npos) << text;
  }
  // Every sample keeps its top bits, packed from the left and padded with zeros. 0x12, 0xab and
  // 0xff give 1, a, f at four bits, then 00 10 11 00 = 2c at two bits and 0110 0000 = 60 at one
  // bit.
  EXPECT_NE(page_of(layout(1, 1, 4), 3, 1, grey3, &result).find("image\n1af0\n"), std::string::npos);
  EXPECT_NE(page_of(layout(1, 1, 2), 3, 1, grey3, &result).find("image\n2c\n"), std::string::npos);
  EXPECT_NE(page_of(layout(1, 1, 1), 3, 1, grey3, &result).find("image\n60\n"), std::string::npos);
  testing::internal::CaptureStderr();
  // Three bits do not divide a byte evenly. The writer reports this through the result as well as
  // on the error stream.
  page_of(layout(1, 1, 3), 3, 1, grey3, &result);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "E>putpsascrow: bits per pixel must be a power of 2!!\n");
  // Raw bytes: readstring, the operator line ends in a carriage return.
  Ps_raw_bytes = 1;
  text = page_of(layout(1, 1, 8), 3, 1, grey3, &result);
  EXPECT_NE(text.find("{currentfile picstr readstring pop}\nimage\r\x12\xab\xff\n"), std::string::npos);
  testing::internal::CaptureStderr();
  page_of(layout(1, 1, 4), 3, 1, grey3, &result);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "E>putpsbinrow: BLAT bits per pixel must be 8.\n");
  Ps_raw_bytes = 0;
  EXPECT_EQ(result, 1);
}

TEST_F(RasterPostScript, TheProxyIsAPointSampledGreyImageOfFiftyPixels) {
  // Each row of the 100 x 100 picture has its own grey: its row number.
  std::vector<uint32_t> px(100 * 100);
  for (int y = 0; y < 100; y++)
    for (int x = 0; x < 100; x++) px[(size_t)y * 100 + x] = packed(y, y, y);
  Ps_image_layout_rec l = layout(1, 1, 8);
  l.proxy = 1;
  l.title = "pic";
  int result;
  const std::string text = page_of(l, 100, 100, px, &result);
  ASSERT_EQ(result, 0);
  // The 100 x 100 picture shrinks to 50 x 50 samples but keeps its 540-point size on the page.
  // Marker strings that are popped at once surround it and carry the title.
  EXPECT_NE(text.find("540.000000 -540.000000 scale\n( QuivaneImageIncludeBegin pic ) pop\n"
                      "/picstr 50 string def\n50 50 8\n[50 0 0 -50 0 50]\n"),
            std::string::npos)
      << text.substr(0, 600);
  const std::string end = "\n( QuivaneImageIncludeEnd pic ) pop\ngrestore\n";
  EXPECT_EQ(text.substr(text.size() - end.size()), end);
  // A page from this layout is only a fragment: it neither ends the page nor brings the colour
  // prologue.
  EXPECT_EQ(text.find("showpage"), std::string::npos);
  EXPECT_EQ(text.find("bwproc"), std::string::npos);
  const std::vector<int> data = qtest::ps_hex_data(text, "image").bytes;
  ASSERT_EQ(data.size(), 2500u);
  // The rows the point sampling takes; every proxy row holds its source
  // row's grey in every column.
  const int taken[] = {1, 3, 5, 49, 51, 52, 55, 57, 58, 61, 63, 99};
  const int at[] = {0, 1, 2, 24, 25, 26, 27, 28, 29, 30, 31, 49};
  for (int k = 0; k < 12; k++)
    for (int x : {0, 17, 49}) EXPECT_EQ(data[(size_t)at[k] * 50 + x], taken[k]) << at[k];
  // A wide picture gives a proxy 50 pixels wide; a title with parentheses
  // and a backslash stays inside its string.
  const std::vector<uint32_t> wide(200 * 40, packed(0, 0, 0));
  l.title = "a(b\\";
  const std::string named = page_of(l, 200, 40, wide, &result);
  EXPECT_NE(named.find("( QuivaneImageIncludeBegin a\\(b\\\\ ) pop\n/picstr 50 string def\n50 10 8\n"),
            std::string::npos)
      << named.substr(0, 700);
  EXPECT_NE(named.find("( QuivaneImageIncludeEnd a\\(b\\\\ ) pop\n"), std::string::npos);
}

// With both parameters at 1 the input is returned. Raising the second to 2 squares it, 0.5 to
// 0.25, while lowering the first to 0.5 lifts the middle and leaves the end point 1 in place.
TEST(RasterTransfer, TheCurveIsTheIdentityAtOneAndBendsOtherwise) {
  EXPECT_EQ(transcurve(1.0f, 1.0f, 0.0f), 0.0f);
  EXPECT_FLOAT_EQ(transcurve(1.0f, 1.0f, 0.5f), 0.5f);
  EXPECT_FLOAT_EQ(transcurve(1.0f, 2.0f, 0.5f), 0.25f);
  EXPECT_FLOAT_EQ(transcurve(0.5f, 1.0f, 1.0f), 1.0f);
  EXPECT_GT(transcurve(0.5f, 1.0f, 0.5f), 0.5f);
}

}  // namespace
