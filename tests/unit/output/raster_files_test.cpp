// The raster files: the pixel-row conversions, the PackBits and SGI
// run-length encoders with their listed byte cases, the PICT layout, SGI
// files written and read back (also byte-swapped, truncated and hostile
// ones), and the Targa, TIFF and JPEG writers read back through their
// libraries.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <tiffio.h>

#include "harness.h"
#include "output/pict.h"
#include "output/pixel_rows.h"
#include "output/raster_writers.h"
#include "output/sgi_image.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Joins two bytes with the higher one first. The casts matter because plain char may be signed: a
// byte of 0xFF would otherwise widen to -1 and spoil every bit above it. The caller must make sure
// that at + 1 lies inside the string.
unsigned be16(const std::string &b, size_t at) {
  return (unsigned char)b[at] << 8 | (unsigned char)b[at + 1];
}
// The high half is widened to unsigned long before the shift and the low half comes from two bytes
// further on, so 00 00 03 08 reads as 776.
unsigned long be32(const std::string &b, size_t at) {
  return (unsigned long)be16(b, at) << 16 | be16(b, at + 2);
}

// A w x h block whose pixels all differ: red x, green y, blue x + y.
std::vector<uint32_t> pattern(int w, int h) {
  std::vector<uint32_t> px((size_t)w * h);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++)
      px[(size_t)y * w + x] = (x & 255) | (y & 255) << 8 | ((x + y) & 255) << 16 | 0xFF000000u;
  return px;
}

// Each conversion is called with a count of one or a short row, so every expected value can be
// worked out by hand.
TEST(PixelRows, ConversionsGiveTheListedValues) {
  // Red sits in the lowest byte and alpha in the highest, so 0x80402010 unpacks to 0x10, 0x20,
  // 0x40 and 0x80.
  const uint32_t packed = 0x80402010u;
  uint16_t r, g, b, a;
  cpacktorgba(&packed, &r, &g, &b, &a, 1);
  EXPECT_EQ(r, 0x10);
  EXPECT_EQ(g, 0x20);
  EXPECT_EQ(b, 0x40);
  EXPECT_EQ(a, 0x80);
  uint32_t back;
  rgbtocpack(&r, &g, &b, &back, 1);
  // The way back takes no alpha row. The top byte therefore comes out as 0xFF and the 0x80 of the
  // input is not restored.
  EXPECT_EQ(back, 0xFF402010u);

  // The weights are 79, 156 and 21 out of 256 and the division truncates: pure red gives 79 * 255
  // / 256 = 78.69, so 78. Rounding instead would turn the last two rows into 79 and 21 or the like
  // and fail here.
  struct {
    uint16_t r, g, b, grey;
  } greys[] = {{255, 255, 255, 255}, {255, 0, 0, 78}, {0, 255, 0, 155}, {0, 0, 255, 20}};
  for (auto &k : greys) {
    uint16_t out;
    rgbrowtobw(&k.r, &k.g, &k.b, &out, 1);
    EXPECT_EQ(out, k.grey);
  }
  // Narrowing keeps the low byte and does not clamp: 256 becomes 0, while 65535 becomes 255.
  const uint16_t samples[3] = {255, 256, (uint16_t)-1};
  unsigned char bytes[3];
  s2c(samples, bytes, 3);
  EXPECT_EQ(bytes[0], 255);
  EXPECT_EQ(bytes[1], 0);
  EXPECT_EQ(bytes[2], 255);

  // A dark sample sets its bit and the first sample takes the top bit, so 0, 200, 0, 200 and so on
  // gives 10101010, or 0xAA. Nine samples need two bytes, and the second is expected full although
  // only its top bit belongs to a requested sample.
  uint16_t sixteen[16] = {0, 200, 0, 200, 0, 200, 0, 200, 0, 0, 0, 0, 0, 0, 0, 0};
  unsigned char bits[2];
  EXPECT_EQ(rowtobits(sixteen, bits, 9), 2);
  EXPECT_EQ(bits[0], 0xAA);
  EXPECT_EQ(bits[1], 0xFF);

  // Full black and full white must come through unchanged for every y from 0 to 7. The row is
  // rebuilt on each pass because ditherrow works in place.
  for (int y = 0; y < 8; y++) {
    uint16_t row[8] = {255, 0, 255, 0, 255, 0, 255, 0};
    ditherrow(row, y, 8);
    for (int i = 0; i < 8; i++) EXPECT_EQ(row[i], i % 2 ? 0 : 255);
  }
}

// A control byte n below 128 announces n + 1 literal bytes, and one above 128 announces a run of
// 257 - n. So 0xFE is a run of 3, and 200 equal bytes split into 0x81 (128) and 0xB9 (72).
TEST(PackBits, EncodesTheListedRuns) {
  struct Case {
    const char *name;
    Bytes in, out;
  };
  Bytes b200(200, 7), d130(130), lit;
  for (int i = 0; i < 130; i++) d130[i] = (unsigned char)i;
  // The encoder is expected to stop a literal block at 127 bytes, hence the control byte 126. The
  // remaining three values follow under control byte 2.
  Bytes want130 = {126};
  for (int i = 0; i < 127; i++) want130.push_back((unsigned char)i);
  want130.insert(want130.end(), {2, 127, 128, 129});
  const Case cases[] = {
      {"three equal", {9, 9, 9}, {0xFE, 9}},
      {"200 equal", b200, {0x81, 7, 0xB9, 7}},
      {"130 distinct", d130, want130},
      {"a lone last byte", {1, 1, 1, 5}, {0xFE, 1, 0, 5}},
  };
  for (const Case &k : cases) {
    // The output buffer is allocated larger than the result and then cut to the returned length,
    // so one comparison checks both the length and the bytes.
    Bytes out(k.in.size() * 2 + 8);
    out.resize((size_t)pict_packbits(k.in.data(), (int)k.in.size(), out.data()));
    EXPECT_EQ(out, k.out) << k.name;
  }
}

// The low seven bits of a control byte are the count, a set top bit marks literals, and a zero
// ends the row. One run holds at most 126 samples here, so 300 equal ones become 126 + 126 + 48.
// The cases also pin where the encoder breaks its literals, as with four distinct values written
// as 2 + 1 + 1.
TEST(SgiRle, EncodesTheListedRows) {
  struct Case {
    const char *name;
    std::vector<uint16_t> in;
    Bytes out;
  };
  const Case cases[] = {
      {"one value", {42}, {0x01, 42, 0}},
      {"300 equal", std::vector<uint16_t>(300, 5), {126, 5, 126, 5, 48, 5, 0}},
      {"four distinct", {1, 2, 3, 4}, {0x82, 1, 2, 0x01, 3, 0x01, 4, 0}},
      {"three equal", {7, 7, 7}, {0x03, 7, 0}},
      {"pairs only", {1, 1, 2, 2, 3, 3}, {0x84, 1, 1, 2, 2, 0x02, 3, 0}},
  };
  for (const Case &k : cases) {
    Bytes enc(2 * k.in.size() + 8);
    enc.resize((size_t)rle_compact(k.in.data(), 2, enc.data(), 1, (int)k.in.size()));
    EXPECT_EQ(enc, k.out) << k.name;
    // The target starts as 0xFFFF, a value no case contains, so a sample that rle_expand fails to
    // write shows up in the comparison.
    std::vector<uint16_t> dec(k.in.size(), 0xFFFF);
    rle_expand(enc.data(), 1, dec.data(), 2, (int)enc.size(), (int)dec.size());
    EXPECT_EQ(dec, k.in) << k.name;
  }
}

// GoogleTest builds a new fixture object for each test, so each one gets its own TempDir and file
// names can be reused between tests.
class RasterFiles : public testing::Test {
 protected:
  qtest::TempDir dir{"qraster"};
  std::string path(const char *name) { return dir.file(name); }
};

TEST_F(RasterFiles, SgiFilesRoundTripWithTheirTables) {
  const int w = 37, h = 11;
  const std::vector<uint32_t> px = pattern(w, h);
  ASSERT_EQ(glsavergb(1, w, h, path("c.rgb").c_str(), px.data()), 0);
  const std::string f = qtest::read_file(path("c.rgb"));
  EXPECT_EQ(be16(f, 0), 474u);
  // Storage kind and bytes per channel are two single-byte fields, read here as one number: 1 for
  // run-length encoding and 1 byte per channel.
  EXPECT_EQ(be16(f, 2), 0x0101u);
  EXPECT_EQ(be16(f, 4), 3u);
  EXPECT_EQ(be16(f, 6), (unsigned)w);
  EXPECT_EQ(be16(f, 8), (unsigned)h);
  EXPECT_EQ(be16(f, 10), 3u);
  EXPECT_EQ(std::string(&f[24]), "no name");
  // Row 0 of channel 0 right after the tables; channel 1 of row 0 follows
  // it in the file and is listed at index h.
  EXPECT_EQ(be32(f, 512), 512ul + 24 * h);
  // The offset table has h * 3 four-byte entries and the size table follows at 512 + 12 * h. With
  // h = 11 the sizes start at 644 and the first row at 776. Offset plus size of one row must give
  // the offset of the next one written.
  EXPECT_EQ(be32(f, 512 + 4 * h), be32(f, 512) + be32(f, 512 + 12 * h));

  Sgi_image_rec *im = iopen(path("c.rgb").c_str(), "r", 0, 0, 0, 0, 0);
  ASSERT_NE(im, nullptr);
  std::vector<uint16_t> row(w);
  for (int y = 0; y < h; y++)
    for (int z = 0; z < 3; z++) {
      // Rows are fetched by y and channel z, and the return value is the number of samples.
      // Shifting the packed pixel by 8 * z picks the same channel from the source.
      ASSERT_EQ(getrow(im, row.data(), y, z), w);
      for (int x = 0; x < w; x++) ASSERT_EQ(row[x], (px[(size_t)y * w + x] >> (8 * z)) & 255);
    }
  EXPECT_EQ(iclose(im), 0);

  // One grey pixel: dimension 1 and the three-byte row.
  const uint32_t one = 0x00102030;
  ASSERT_EQ(glsavergb(0, 1, 1, path("g.rgb").c_str(), &one), 0);
  // With one row and one channel each table is a single four-byte entry, so the row data begins at
  // 512 + 4 + 4 = 520. The explicit length 3 keeps the closing zero in the expected string.
  const std::string g = qtest::read_file(path("g.rgb"));
  EXPECT_EQ(be16(g, 4), 1u);
  EXPECT_EQ(g.substr(520), std::string("\x01\x23\x00", 3));  // grey (79*48+156*32+21*16)/256 = 35
}

TEST_F(RasterFiles, ByteSwappedSgiFilesAreRead) {
  // A verbatim two-bytes-per-channel file of 2 x 1, written little-endian.
  std::string f(512, '\0');
  // Stores the low byte first, the reverse of be16, so that the reader meets the magic number 474
  // with its bytes exchanged.
  auto le16 = [&](size_t at, unsigned v) {
    f[at] = (char)(v & 255);
    f[at + 1] = (char)(v >> 8);
  };
  le16(0, 474), le16(2, 2), le16(4, 1), le16(6, 2), le16(8, 1), le16(10, 1);
  f += std::string("\x34\x12\xcd\xab", 4);
  qtest::write_file(path("s.rgb"), f);
  Sgi_image_rec *im = iopen(path("s.rgb").c_str(), "r", 0, 0, 0, 0, 0);
  ASSERT_NE(im, nullptr);
  // The reader notes the reversed order in dorev, and the samples then have to arrive swapped as
  // well: bytes 34 12 give 0x1234.
  EXPECT_EQ(im->dorev, 1);
  EXPECT_EQ(im->xsize, 2);
  uint16_t row[2];
  ASSERT_EQ(getrow(im, row, 0, 0), 2);
  EXPECT_EQ(row[0], 0x1234);
  EXPECT_EQ(row[1], 0xabcd);
  iclose(im);
  // A byte-swapped file can be read, but opening the same file for update is refused.
  EXPECT_EQ(iopen(path("s.rgb").c_str(), "r+", 0, 0, 0, 0, 0), nullptr);
}

TEST_F(RasterFiles, TruncatedOrHostileSgiFilesAreRefused) {
  const std::vector<uint32_t> px = pattern(9, 4);
  ASSERT_EQ(glsavergb(1, 9, 4, path("t.rgb").c_str(), px.data()), 0);
  const std::string whole = qtest::read_file(path("t.rgb"));
  testing::internal::CaptureStderr();
  // A hundred bytes do not even fill the 512-byte header.
  qtest::write_file(path("short.rgb"), whole.substr(0, 100));
  EXPECT_EQ(iopen(path("short.rgb").c_str(), "r", 0, 0, 0, 0, 0), nullptr);
  // Tables promised for 65535 x 65535 rows that the file cannot hold.
  std::string huge = whole.substr(0, 600);
  // Bytes 8 to 11 are the row count and the channel count. Both become 65535, which would need two
  // tables of about 17 GB each, while the file has 600 bytes.
  huge[8] = huge[9] = huge[10] = huge[11] = (char)0xff;
  qtest::write_file(path("huge.rgb"), huge);
  EXPECT_EQ(iopen(path("huge.rgb").c_str(), "r", 0, 0, 0, 0, 0), nullptr);
  // A row size beyond the row buffer: the row is refused, nothing overruns.
  std::string big = whole;
  // With 4 rows and 3 channels the size table starts at 512 + 48 = 560, so this sets the first
  // row's size to 0x7FFF = 32767. The open still succeeds, and the refusal comes from getrow.
  big[512 + 12 * 4 + 2] = 0x7f;  // the low half, which is what a row size is read as
  big[512 + 12 * 4 + 3] = (char)0xff;
  qtest::write_file(path("big.rgb"), big);
  Sgi_image_rec *im = iopen(path("big.rgb").c_str(), "r", 0, 0, 0, 0, 0);
  ASSERT_NE(im, nullptr);
  uint16_t row[9];
  EXPECT_EQ(getrow(im, row, 0, 0), -1);
  iclose(im);
  // A bad magic, and a file that cannot be created.
  EXPECT_EQ(iopen(path("c.pct").c_str(), "r", 0, 0, 0, 0, 0), nullptr);
  EXPECT_NE(glsavergb(1, 9, 4, (dir.path() + "/no/such/dir/x.rgb").c_str(), px.data()), 0);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("E>glsavergb: opening SGI RGB image file"), std::string::npos) << err;
}

// The cases sit on both sides of the 250-byte limit for one-byte row lengths: 62 colour pixels
// make 248 row bytes and 63 make 252. The one-pixel grey case shows the row width being rounded up
// to an even 2.
TEST_F(RasterFiles, PictLayoutAndSizeFields) {
  struct Case {
    int color, w;
    unsigned opcode, rowbytes;
    bool long_lengths;
  } cases[] = {{0, 1, 0x98, 2, false}, {1, 62, 0x9A, 248, false}, {1, 63, 0x9A, 252, true}};
  for (const Case &k : cases) {
    const std::vector<uint32_t> px = pattern(k.w, 3);
    ASSERT_EQ(glsavepict(k.color, k.w, 3, path("p.pct").c_str(), px.data()), 0);
    const std::string f = qtest::read_file(path("p.pct"));
    EXPECT_EQ(f.substr(0, 512), std::string(512, '\0'));
    // The 16-bit size field holds just the low half of the picture size, and the 32-bit field at
    // 528 holds it in full. Neither counts the 512 leading zero bytes.
    EXPECT_EQ(be16(f, 512), (f.size() - 512) & 0xffff) << k.w;
    EXPECT_EQ(be32(f, 528), f.size() - 512) << k.w;
    EXPECT_EQ(be16(f, 522), 0x0011u);
    EXPECT_EQ(be16(f, 524), 0x02FFu);
    EXPECT_EQ(be16(f, 526), 0x0C00u);
    EXPECT_EQ(be16(f, 564), k.opcode);
    // The colour form has four more bytes between its opcode and the row width, so the width is at
    // 570 instead of 566. The top bit of that field is a flag and has to be masked in when
    // comparing.
    const size_t rb = k.color ? 570 : 566;
    EXPECT_EQ(be16(f, rb), k.rowbytes | 0x8000) << k.w;
    EXPECT_EQ(be16(f, f.size() - 2), 0x00FFu);
    EXPECT_EQ(f.size() % 2, 0u);
    if (k.color) {
      // The first row's length: one byte below 251 row bytes, else two.
      const size_t first_row = rb + 2 + 8 + 2 + 2 + 4 + 8 + 2 + 2 + 2 + 2 + 12 + 16 + 2;
      // The limit allows three unpacked planes and ten bytes of overhead, 196 for a width of 62.
      // Reading the length with the wrong size, or at a wrong offset, is likely to land outside
      // it.
      const unsigned len = k.long_lengths ? be16(f, first_row) : (unsigned char)f[first_row];
      EXPECT_GT(len, 0u);
      EXPECT_LT(len, 3u * k.w + 10);
    }
  }
  // One black-and-white pixel: the inverted grey byte and the padding, unpacked.
  const uint32_t white = 0x00FFFFFF;
  ASSERT_EQ(glsavepict(0, 1, 1, path("w.pct").c_str(), &white), 0);
  const std::string f = qtest::read_file(path("w.pct"));
  // The grey form carries a colour table of 8 + 256 * 8 bytes that the colour form lacks, which
  // puts the rows at 2686.
  const size_t rows = 566 + 2 + 8 + 2 + 2 + 4 + 8 + 2 + 2 + 2 + 2 + 12 + 8 + 256 * 8 + 16 + 2;
  EXPECT_EQ(f.substr(rows, 2), std::string("\x00\x00", 2));
}

TEST_F(RasterFiles, TargaTiffAndJpegHoldThePixels) {
  const uint32_t one = 0x00332211;  // red 0x11, green 0x22, blue 0x33
  ASSERT_EQ(glsavetarga(1, 1, 1, path("one.tga").c_str(), &one), 0);
  // An 18-byte header and one pixel of three bytes, stored blue, green, red.
  EXPECT_EQ(qtest::read_file(path("one.tga")).size(), 21u);
  EXPECT_EQ(qtest::read_file(path("one.tga")).substr(18), "\x33\x22\x11");

  const int w = 23, h = 7;
  const std::vector<uint32_t> px = pattern(w, h);
  for (int color : {1, 0}) {
    ASSERT_EQ(glsavetiff(color, w, h, path("t.tif").c_str(), px.data()), 0);
    TIFF *tif = TIFFOpen(path("t.tif").c_str(), "r");
    ASSERT_NE(tif, nullptr);
    uint32_t tw = 0, th = 0;
    uint16_t spp = 0, comp = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &tw);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &th);
    TIFFGetField(tif, TIFFTAG_SAMPLESPERPIXEL, &spp);
    TIFFGetField(tif, TIFFTAG_COMPRESSION, &comp);
    EXPECT_EQ(tw, (uint32_t)w);
    EXPECT_EQ(th, (uint32_t)h);
    EXPECT_EQ(spp, 3);
    EXPECT_EQ(comp, COMPRESSION_PACKBITS);
    // Grey files also hold three samples a pixel, all equal, so the same line size serves both
    // passes.
    std::vector<unsigned char> line(3 * w), want(3 * w);
    for (int i = 0; i < h; i++) {
      ASSERT_EQ(TIFFReadScanline(tif, line.data(), (uint32_t)i, 0), 1);
      raster_rgb_row(color, w, px.data(), h - 1 - i, want.data());  // scanline 0 = top row
      EXPECT_EQ(line, want) << "row " << i;
      if (!color) {
        EXPECT_TRUE(line[0] == line[1] && line[1] == line[2]);
      }
    }
    TIFFClose(tif);
  }

  ASSERT_EQ(glsavejpeg(1, w, h, path("j.jpg").c_str(), px.data(), 100), 0);
  FILE *fp = fopen(path("j.jpg").c_str(), "rb");
  ASSERT_NE(fp, nullptr);
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_decompress(&cinfo);
  jpeg_stdio_src(&cinfo, fp);
  jpeg_read_header(&cinfo, TRUE);
  jpeg_start_decompress(&cinfo);
  EXPECT_EQ((int)cinfo.output_width, w);
  EXPECT_EQ(cinfo.output_components, 3);
  std::vector<unsigned char> top(3 * w), want(3 * w);
  JSAMPROW r = top.data();
  jpeg_read_scanlines(&cinfo, &r, 1);
  raster_rgb_row(1, w, px.data(), h - 1, want.data());
  double sum = 0;
  // JPEG is lossy, so the row is judged by its mean absolute difference, not byte by byte.
  for (size_t i = 0; i < top.size(); i++) sum += std::abs(top[i] - want[i]);
  EXPECT_LT(sum / top.size(), 6.0) << "the first scanline is the top row";
  // Only one of the seven scanlines was read. jpeg_finish_decompress treats unread lines as an
  // error, so the decompression is aborted instead.
  jpeg_abort_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  fclose(fp);
}

TEST_F(RasterFiles, AFailedWriteLeavesTheEarlierFileAlone) {
  qtest::write_file(path("keep.tga"), "earlier");
  qtest::write_file(path("keep.rgb"), "earlier");
  // A file-size limit makes every write past 1000 bytes fail.
  struct rlimit old;
  getrlimit(RLIMIT_FSIZE, &old);
  struct rlimit small = old;
  // Only the soft limit is lowered. The hard limit stays, which lets an unprivileged process raise
  // the soft one again afterwards.
  small.rlim_cur = 1000;
  // By default SIGXFSZ ends the process. Ignored, it lets the write return an error that the
  // writers can report.
  void (*was)(int) = signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  // Large enough for both formats to pass the limit: the Targa file needs 18 + 30000 bytes, and
  // the SGI header and tables alone take 2912.
  const std::vector<uint32_t> px = pattern(100, 100);
  testing::internal::CaptureStderr();
  const int targa = glsavetarga(1, 100, 100, path("keep.tga").c_str(), px.data());
  const int sgi = glsavergb(1, 100, 100, path("keep.rgb").c_str(), px.data());
  testing::internal::GetCapturedStderr();
  // The limit and the signal handler belong to the whole process, so both are put back before the
  // checks and the later tests run.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, was);
  EXPECT_EQ(targa, 1);
  EXPECT_EQ(sgi, 1);
  EXPECT_EQ(qtest::read_file(path("keep.tga")), "earlier");
  EXPECT_EQ(qtest::read_file(path("keep.rgb")), "earlier");
  // No temporary file is left beside them.
  EXPECT_EQ(qtest::run_program({"/bin/sh", "-c", "ls " + dir.path() + " | wc -l"}).out, "2\n");
}

}  // namespace
