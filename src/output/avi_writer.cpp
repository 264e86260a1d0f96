// The AVI writer (see avi_writer.h).  The header is assembled field by field
// into a byte array (AVItemplate) and written at once.
#include "output/avi_writer.h"

#include <cstring>

// Writes an uncompressed AVI movie front to back, with no seeking. Call avi_write_header first,
// then avi_write_image once per frame, then avi_end_file if the header was written with index set.
// The header already holds the final sizes, so the frame count, dimensions and pixel type must be
// the same in all these calls.
static unsigned char AVItemplate[AVI_HEADER_BYTES];  // the header of the movie being started

static void le32(unsigned char *b, unsigned long v) {
  for (int i = 0; i < 4; i++) b[i] = (unsigned char)(v >> (8 * i));
}
static void le16(unsigned char *b, unsigned v) {
  b[0] = (unsigned char)v;
  b[1] = (unsigned char)(v >> 8);
}
static void fourcc(unsigned char *b, const char *c) { memcpy(b, c, 4); }

// Rows are padded to a multiple of 4 bytes: 5 pixels of 3 bytes make 15, stored as 16, and 3 such
// rows give a size of 48.
long long avi_image_size(int pixel_type, int width, int height, long long *size) {
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  long long row = (long long)width * (pixel_type == 0 ? 3 : 4);
  row = (row + 3) & ~3LL;
  *size = row * height;
  return row;
}

int avi_write_header(FILE *fp, int pixel_type, int index, int frame_count, int fps, int width,
                     int height) {
  long long S = 0;
  avi_image_size(pixel_type, width, height, &S);
  const unsigned long F = (unsigned long)frame_count;
  unsigned char *h = AVItemplate;
  // Clears the previous movie's values and leaves the fields not set below at 0.
  memset(h, 0, sizeof AVItemplate);
  fourcc(h + 0, "RIFF");
  // The RIFF size leaves out its own 8 bytes. With F 2 and S 48 it is 320, or 360 with the index,
  // which adds 8 bytes and 16 per frame.
  le32(h + 4, index ? F * (S + 24) + 216 : F * (S + 8) + 208);
  fourcc(h + 8, "AVI ");
  fourcc(h + 12, "LIST");
  le32(h + 16, 184);
  fourcc(h + 20, "hdrl");
  fourcc(h + 24, "avih");
  le32(h + 28, 56);
  le32(h + 32, fps > 0 ? 1000000 / fps : 0);
  le32(h + 40, 2048);
  // This flag announces the idx1 chunk that avi_end_file writes.
  le32(h + 44, index ? 16 : 0);
  le32(h + 48, F);
  le32(h + 56, 1);
  le32(h + 60, S + 8);
  le32(h + 64, width);
  le32(h + 68, height);
  fourcc(h + 88, "LIST");
  le32(h + 92, 108);
  fourcc(h + 96, "strl");
  fourcc(h + 100, "strh");
  le32(h + 104, 48);
  fourcc(h + 108, "vids");
  fourcc(h + 112, "DIB ");
  le32(h + 128, 1);
  le32(h + 132, fps);
  le32(h + 140, F);
  le32(h + 144, S + 8);
  fourcc(h + 156, "strf");
  le32(h + 160, 40);
  le32(h + 164, 40);
  le32(h + 168, width);
  le32(h + 172, height);
  le16(h + 176, 1);
  le16(h + 178, pixel_type == 0 ? 24 : 32);
  le32(h + 184, S);
  fourcc(h + 204, "LIST");
  // The 4 counts the "movi" word itself.
  le32(h + 208, F * (S + 8) + 4);
  fourcc(h + 212, "movi");
  if (fwrite(h, 1, sizeof AVItemplate, fp) != sizeof AVItemplate) {
    fprintf(stderr, "error writing AVI file\r\n");
    return -1;
  }
  return 0;
}

// The pixels must hold S bytes, row padding included, and are written as they stand.
int avi_write_image(FILE *fp, int pixel_type, const unsigned char *pixels, int width, int height) {
  long long S = 0;
  avi_image_size(pixel_type, width, height, &S);
  unsigned char chunk[8];
  fourcc(chunk, "00dc");
  le32(chunk + 4, S);
  if (fwrite(chunk, 1, 8, fp) != 8) return -1;
  return fwrite(pixels, 1, (size_t)S, fp) == (size_t)S ? 0 : -1;
}

int avi_end_file(FILE *fp, int pixel_type, int frame_count, int width, int height) {
  long long S = 0;
  avi_image_size(pixel_type, width, height, &S);
  unsigned char b[16];
  fourcc(b, "idx1");
  le32(b + 4, 16ul * frame_count);
  if (fwrite(b, 1, 8, fp) != 8) return -1;
  for (int i = 0; i < frame_count; i++) {
    fourcc(b, "00dc");
    le32(b + 4, 16);
    // Offsets count from the "movi" word, so the first frame is at 4 and, with S 48, the second at
    // 60.
    le32(b + 8, 4ul + (unsigned long)i * (S + 8));
    le32(b + 12, S);
    if (fwrite(b, 1, 16, fp) != 16) return -1;
  }
  return 0;
}

void avi_swap_RGB(unsigned char *p, int width, int height) {
  // Same padded row length as avi_image_size gives for pixel type 0; the padding is left alone.
  const int row = ((width * 3) + 3) & ~3;
  for (int y = 0; y < height; y++) {
    unsigned char *r = p + (size_t)y * row;
    for (int x = 0; x < width; x++) {
      const unsigned char t = r[3 * x];
      r[3 * x] = r[3 * x + 2];
      r[3 * x + 2] = t;
    }
  }
}

// Four-byte pixels need no row padding, so the image is one run; the fourth byte stays.
void avi_swap_RGBA(unsigned char *p, int width, int height) {
  const size_t n = (size_t)width * height;
  for (size_t i = 0; i < n; i++) {
    const unsigned char t = p[4 * i];
    p[4 * i] = p[4 * i + 2];
    p[4 * i + 2] = t;
  }
}
