// The EPS preview wrapper of the vector-print library: with option 123 the
// page's file begins with a 32-byte header (C5 D0 D3 C6, then the start
// and length of the PostScript text, of a metafile section (none) and of a
// TIFF section, then FF FF FF FF in place of a checksum), all numbers
// little-endian; the PostScript text follows from byte 32, and an
// uncompressed RGB TIFF of the preview rectangle is appended at the end.
// The header is reserved at the first flush and filled in at the final
// one; the stream must therefore be seekable (vekBeginPage takes only
// streams opened write-only, not for appending).  Owns nothing.
#include <sys/stat.h>

#include <cstdint>
#include <cstring>

#include "output/vek_internal.h"

namespace {

const int Header_bytes = 32;
const int Tiff_head_bytes = 216;  // TIFF header, directory and values before the pixels
const int Tiff_entries = 15;
const uint32_t Largest_side = 65535;  // widths and heights stand in SHORT fields

void put16(unsigned char *p, unsigned v) {
  p[0] = (unsigned char)v;
  p[1] = (unsigned char)(v >> 8);
}
void put32(unsigned char *p, uint32_t v) {
  for (int i = 0; i < 4; i++) p[i] = (unsigned char)(v >> (8 * i));
}

bool write_bytes(FILE *fp, const void *bytes, size_t n) { return fwrite(bytes, 1, n, fp) == n; }

// The header with the PostScript section from 32 to ps_end and the TIFF
// section of tiff_length bytes after it; all zeros for a placeholder.
void header(unsigned char out[Header_bytes], uint32_t ps_end, uint32_t tiff_length) {
  memset(out, 0, Header_bytes);
  out[0] = 0xC5, out[1] = 0xD0, out[2] = 0xD3, out[3] = 0xC6;
  if (tiff_length) {
    put32(out + 4, Header_bytes);
    put32(out + 8, ps_end - Header_bytes);
    put32(out + 20, ps_end);
    put32(out + 24, tiff_length);
  }
  put16(out + 28, 0xFFFF);
  put16(out + 30, 0xFFFF);
}

}  // namespace

void vekrWriteTiffEntry(FILE *fp, int tag, int type, unsigned int count, unsigned int value) {
  unsigned char e[12] = {0};
  put16(e, (unsigned)tag);
  put16(e + 2, (unsigned)type);
  put32(e + 4, count);
  if (type == 3 && count == 1)
    put16(e + 8, value);  // a SHORT stands in the first two bytes of the value field
  else
    put32(e + 8, value);
  fwrite(e, 1, sizeof e, fp);
}

int vekrWritePreviewHeader(Vek_context_rec *ctx) {
  unsigned char h[Header_bytes];
  header(h, 0, 0);
  return write_bytes(ctx->output, h, sizeof h) ? 1 : 0;
}

int vekrWritePreview(Vek_context_rec *ctx) {
  FILE *fp = ctx->output;
  Vek_image_item_rec picture{(int)ctx->preview_rect[0], (int)ctx->preview_rect[1],
                             (int)ctx->preview_rect[2], (int)ctx->preview_rect[3], nullptr};
  if (picture.width < 1 || picture.height < 1) return 0;
  if (!vekrReadPreviewPixels(ctx, &picture, ctx->preview_step)) return 0;
  struct Free_pixels {
    Vek_image_item_rec *p;
    ~Free_pixels() { vekrFree(p->pixels); }
  } release{&picture};
  const uint32_t w = (uint32_t)picture.width, h = (uint32_t)picture.height;
  if (w < 1 || h < 1 || w > Largest_side || h > Largest_side) return 0;
  const uint64_t pixel_bytes = (uint64_t)w * h * 3;
  struct stat st;
  if (fflush(fp) != 0 || fstat(fileno(fp), &st) != 0) return 0;
  const uint64_t length = (uint64_t)st.st_size;
  if (length < Header_bytes || length + Tiff_head_bytes + pixel_bytes > UINT32_MAX) return 0;

  unsigned char head[Header_bytes];
  header(head, (uint32_t)length, (uint32_t)(pixel_bytes + Tiff_head_bytes));
  if (fseek(fp, 0, SEEK_SET) != 0 || !write_bytes(fp, head, sizeof head) ||
      fseek(fp, 0, SEEK_END) != 0)
    return 0;

  // TIFF header, one directory of 15 entries, the bits per sample and the
  // two resolutions, then the pixels from offset 216.
  unsigned char t[8] = {'I', 'I', 42, 0, 8, 0, 0, 0};
  if (!write_bytes(fp, t, sizeof t)) return 0;
  unsigned char count[2];
  put16(count, Tiff_entries);
  if (!write_bytes(fp, count, sizeof count)) return 0;
  vekrWriteTiffEntry(fp, 254, 4, 1, 0);      // NewSubfileType
  vekrWriteTiffEntry(fp, 256, 3, 1, w);      // ImageWidth
  vekrWriteTiffEntry(fp, 257, 3, 1, h);      // ImageLength
  vekrWriteTiffEntry(fp, 258, 3, 3, 194);    // BitsPerSample, at 194
  vekrWriteTiffEntry(fp, 259, 3, 1, 1);      // Compression: none
  vekrWriteTiffEntry(fp, 262, 3, 1, 2);      // PhotometricInterpretation: RGB
  vekrWriteTiffEntry(fp, 273, 4, 1, Tiff_head_bytes);  // StripOffsets
  vekrWriteTiffEntry(fp, 274, 3, 1, 1);      // Orientation: top left
  vekrWriteTiffEntry(fp, 277, 3, 1, 3);      // SamplesPerPixel
  vekrWriteTiffEntry(fp, 278, 3, 1, h);      // RowsPerStrip
  vekrWriteTiffEntry(fp, 279, 4, 1, (uint32_t)pixel_bytes);  // StripByteCounts
  vekrWriteTiffEntry(fp, 282, 5, 1, 200);    // XResolution, at 200
  vekrWriteTiffEntry(fp, 283, 5, 1, 208);    // YResolution, at 208
  vekrWriteTiffEntry(fp, 284, 3, 1, 1);      // PlanarConfiguration: interleaved
  vekrWriteTiffEntry(fp, 296, 3, 1, 2);      // ResolutionUnit: inch
  unsigned char tail[4 + 6 + 16] = {0};      // next directory 0, bits, resolutions
  put16(tail + 4, 8), put16(tail + 6, 8), put16(tail + 8, 8);
  put32(tail + 10, 72), put32(tail + 14, 1), put32(tail + 18, 72), put32(tail + 22, 1);
  if (!write_bytes(fp, tail, sizeof tail) || ferror(fp)) return 0;

  // The picture was read bottom row first; the TIFF's rows go from the top.
  const size_t row = (size_t)w * 3;
  for (uint32_t y = h; y-- > 0;)
    if (!write_bytes(fp, picture.pixels + y * row, row)) return 0;
  return fflush(fp) == 0 ? 1 : 0;
}
