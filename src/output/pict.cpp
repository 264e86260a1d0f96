// The PICT writer (see pict.h).  Module state: the output stream and the
// count of bytes written to it, which the size fields are patched from.
#include "output/pict.h"

#include <cstdio>
#include <vector>

#include "output/pixel_rows.h"
#include "base/whole_file.h"

// Writes a raster as a big-endian picture and then goes back to fill in its two size fields.
// glsavepict opens the output, writes the fixed header, leaves the pixel data to putpict, and
// commits the file only after the sizes are patched; a failure in between discards it. The put
// helpers share one stream and one count and return 0 or 1, so callers or together the results of
// a group of fields and test once. Since both are static, one picture is written at a time, and
// glsavepict must set them before the first put.
static FILE *Pict_fp = nullptr;  // the file being written
static long Pict_count = 0;      // bytes written to it so far

static int putbyte(unsigned char c) {
  if (putc(c, Pict_fp) == EOF) {
    fprintf(stderr, "E>putbyte: writing byte(%c).\n", c);
    return 1;
  }
  Pict_count++;
  return 0;
}

static int putbytes(const unsigned char *b, size_t n) {
  if (fwrite(b, 1, n, Pict_fp) != n) {
    fprintf(stderr, "E>putbytes: writing bytes(%zu bytes).\n", n);
    return 1;
  }
  Pict_count += (long)n;
  return 0;
}

static int put16(unsigned v) { return putbyte((unsigned char)(v >> 8)) | putbyte((unsigned char)v); }
static int put32(unsigned long v) { return put16((unsigned)(v >> 16) & 0xffff) | put16(v & 0xffff); }
static int putrect(int top, int left, int bottom, int right) {
  return put16(top) | put16(left) | put16(bottom) | put16(right);
}
// Takes whole pixels and writes them as 16.16 fixed point: 480 goes out as 480 * 65536 =
// 0x01E00000.
static int putfrect(long top, long left, long bottom, long right) {
  return put32(top * 65536) | put32(left * 65536) | put32(bottom * 65536) | put32(right * 65536);
}

// Alternates literal stretches with runs. Two equal bytes stay inside a literal, since a run of
// two saves nothing; three or more start a run. For 5 5 5 5 7 8 the run of four gives 253 5 and
// the rest the literal 1 7 8, five bytes for six. With n 0 it writes nothing and returns 0.
int pict_packbits(const unsigned char *in, int n, unsigned char *out) {
  int o = 0, s = 0;
  while (s < n) {
    int k = s;
    while (k + 2 < n && !(in[k] == in[k + 1] && in[k + 1] == in[k + 2])) k++;
    if (k + 2 >= n) k = n;  // no three equal bytes left: the rest goes literal
    while (s < k) {
      int c = k - s > 127 ? 127 : k - s;
      out[o++] = (unsigned char)(c - 1);
      for (int i = 0; i < c; i++) out[o++] = in[s + i];
      s += c;
    }
    if (s >= n) break;
    const unsigned char v = in[s];
    int run = 1;
    while (s + run < n && in[s + run] == v) run++;
    s += run;
    while (run > 0) {
      // 129 equal bytes give the pair 129 v for the first 128 and then 0 v for the one left,
      // because 257 - 1 would not fit in the header byte.
      int c = run > 128 ? 128 : run;
      if (c == 1) {  // a lone byte after a long run goes literal
        out[o++] = 0;
        out[o++] = v;
      } else {
        out[o++] = (unsigned char)(257 - c);
        out[o++] = v;
      }
      run -= c;
    }
  }
  return o;
}

static int putpict(int color, int w, int h, const uint32_t *pixels) {
  // Grey rows are padded to an even length, so width 5 gives 6. The colour value counts four bytes
  // a pixel although only three planes are packed below.
  const int r = color ? 4 * w : w + (w & 1);
  if (color ? (put16(0x009A) | put32(0x000000FF)) : put16(0x0098)) {
    fprintf(stderr, "      putpict():  writing bit type or base address.\n");
    return 1;
  }
  // The high bit set in the row length marks a pixel map rather than a plain bitmap.
  if (put16(r | 0x8000) | putrect(0, 0, h, w) | put16(0)) {
    fprintf(stderr, "      putpict():  writing rowbytes, bounds, or version.\n");
    return 1;
  }
  if (put16(color ? 4 : 0) | put32(0) | put32(0x00480000) | put32(0x00480000)) {
    fprintf(stderr, "      putpict():  writing packtype, packsize, hres, or vres.\n");
    return 1;
  }
  if (put16(color ? 16 : 0) | put16(color ? 32 : 8) | put16(color ? 3 : 1)) {
    fprintf(stderr, "      putpict():  writing pixeltype, pixelsize, or cmpcount.\n");
    return 1;
  }
  if (put16(8) | put32(0) | put32(0) | put32(0)) {
    fprintf(stderr, "      putpict():  writing cmpsize, planebytes, pmtable, or pmreserved.\n");
    return 1;
  }
  if (!color) {
    if (put32(0) | put16(0) | put16(255)) {
      fprintf(stderr, "      putpict():  writing ct seed, ct flags, or color map size.\n");
      return 1;
    }
    for (int i = 0; i < 256; i++) {
      // Index 0 is white (65535) and index 255 black (65535 - 257 * 255 = 0), the reverse of a
      // grey sample, so the rows below are inverted to match.
      const unsigned v = 0xFFFF - 257 * i;
      if (put16(i) | put16(v) | put16(v) | put16(v)) {
        fprintf(stderr, "      putpict():  writing index(%d), red, green, or blue.\n", i);
        return 1;
      }
    }
  }
  if (putrect(0, 0, h, w) | putrect(0, 0, h, w)) {
    fprintf(stderr, "      putpict():  writing scr or dest rect.\n");
    return 1;
  }
  if (put16(color ? 64 : 0)) {
    fprintf(stderr, "E>putpict():  writing transfer mode.\n");
    return 1;
  }
  std::vector<uint16_t> red(w), green(w), blue(w);
  // Three planes a row also cover a padded grey row; packed follows the bound pict_packbits needs
  // for 3 * w bytes.
  std::vector<unsigned char> row(3 * (size_t)w + 2), packed(3 * (size_t)w + 3 * (size_t)w / 127 + 8);
  // The last row of pixels goes out first; k only numbers the rows for the message.
  for (int k = 0, y = h - 1; y >= 0; y--, k++) {
    cpacktorgb(pixels + (size_t)y * w, red.data(), green.data(), blue.data(), w);
    int n, bad = 0;
    const unsigned char *data;
    if (!color) {
      // red doubles as the grey output, which works because rgbrowtobw reads the three samples of
      // an index before writing it.
      rgbrowtobw(red.data(), green.data(), blue.data(), red.data(), w);
      s2c(red.data(), row.data(), w);
      for (int i = 0; i < w; i++) row[i] = (unsigned char)(255 - row[i]);
      if (w & 1) row[w] = 0;
      n = r;
      data = row.data();
      // Rows under 8 bytes go out unpacked, with no length in front.
      if (r >= 8) {
        n = pict_packbits(row.data(), r, packed.data());
        data = packed.data();
        // The size of the length field depends on r, not on n. At r 250 the worst case is 252
        // packed bytes, which still fits in one byte.
        bad |= r > 250 ? put16(n) : putbyte((unsigned char)n);
      }
    } else {
      s2c(red.data(), row.data(), w);
      s2c(green.data(), row.data() + w, w);
      s2c(blue.data(), row.data() + 2 * w, w);
      n = pict_packbits(row.data(), 3 * w, packed.data());
      data = packed.data();
      // The test is on 4 * w, not on the 3 * w bytes packed: width 62 (248) takes a one-byte
      // length, width 63 (252) two bytes.
      bad |= r > 250 ? put16(n) : putbyte((unsigned char)n);
    }
    if (bad | putbytes(data, (size_t)n)) {
      fprintf(stderr, "      putpict():  writing scan line %d.\n", k);
      return 1;
    }
  }
  // The opcode that follows must start at an even offset; the 512 leading bytes do not change the
  // parity.
  if ((Pict_count & 1) && putbyte(0)) {
    fprintf(stderr, "      putpict():  writing last byte.\n");
    return 1;
  }
  return 0;
}

int glsavepict(int color, int width, int height, const char *file, const uint32_t *pixels) {
  Whole_file w;
  if (whole_file_open(&w, file) < 0 || !(Pict_fp = whole_file_stream(&w))) {
    fprintf(stderr, "E>glsavepict: opening PICT image file `%s'.\n", file);
    Pict_fp = nullptr;
    return 1;
  }
  Pict_count = 0;
  auto fail = [&]() {
    Pict_fp = nullptr;
    whole_file_discard(&w);
    return 1;
  };
  static const unsigned char zeros[512] = {0};
  if (putbytes(zeros, sizeof zeros)) {
    fprintf(stderr, "E>glsavepict():  writing first byte.\n");
    return fail();
  }
  const long at_size16 = Pict_count;
  if (put16(0) | putrect(0, 0, height, width) | put16(0x0011) | put16(0x02FF) | put16(0x0C00)) {
    fprintf(stderr, "E>glsavepict: writing low 16 bits, bounding box, version, or header opcode\n");
    return fail();
  }
  const long at_size32 = Pict_count;
  if (put32(0) | putfrect(0, 0, height, width) | put32(0)) {
    fprintf(stderr, "E>glsavepict: writing file size, bounding box, or header\n");
    return fail();
  }
  if (put16(0x0001) | put16(10) | putrect(0, 0, height, width)) {
    fprintf(stderr, "E>glsavepict: writing clip region, 10, or xsize,ysize.\n");
    return fail();
  }
  if (putpict(color, width, height, pixels)) return fail();
  if (put16(0x00FF)) {
    fprintf(stderr, "E>glsavepict: writing end of pict.\n");
    return fail();
  }
  // Taken before the patching, because the put functions advance Pict_count again. A picture of
  // 70000 bytes stores 70000 & 0xffff = 4464 in the short field and the full value in the long
  // one.
  const long size = Pict_count - 512;
  if (fseek(Pict_fp, at_size16, SEEK_SET) != 0 || put16(size & 0xffff) ||
      fseek(Pict_fp, at_size32, SEEK_SET) != 0 || put32((unsigned long)size)) {
    fprintf(stderr, "E>glsavepict: writing short or long picsiz.\n");
    return fail();
  }
  Pict_fp = nullptr;
  if (whole_file_commit(&w) != 0) {
    fprintf(stderr, "E>glsavepict: closing PICT image file `%s'.\n", file);
    return 1;
  }
  return 0;
}
