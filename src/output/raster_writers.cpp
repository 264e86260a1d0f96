// JPEG (libjpeg), Targa (direct, little-endian) and TIFF (libtiff) writers
// (see raster_writers.h).
#include "output/raster_writers.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <tiffio.h>

#include "base/screen.h"
#include "output/glsaveimg.h"
#include "output/pixel_rows.h"
#include "base/whole_file.h"

// Turns a bottom-up block of packed pixels into JPEG, Targa or TIFF files. The three savers share
// one row converter, which unpacks a row into 16-bit channels, swaps in grey when colour is off
// and narrows the result to 8-bit triples; its static scratch rows hold MAXIMAGEWIDTH samples, so
// width must not exceed that and calls must not overlap. Each saver encodes row by row into a
// temporary opened through Whole_file and commits only after the encoder has finished. libjpeg
// errors come back to glsavejpeg through a longjmp.
void raster_rgb_row(int color, int width, const uint32_t *pixels, int y, unsigned char *out) {
  static uint16_t r[MAXIMAGEWIDTH], g[MAXIMAGEWIDTH], b[MAXIMAGEWIDTH], grey[MAXIMAGEWIDTH];
  cpacktorgb(pixels + (size_t)y * width, r, g, b, width);
  if (!color) rgbrowtobw(r, g, b, grey, width);
  for (int i = 0; i < width; i++) {
    out[3 * i] = (unsigned char)(color ? r[i] : grey[i]);
    out[3 * i + 1] = (unsigned char)(color ? g[i] : grey[i]);
    out[3 * i + 2] = (unsigned char)(color ? b[i] : grey[i]);
  }
}

namespace {

struct Jpeg_error {
  jpeg_error_mgr mgr;  // first: the library sees this record as its error manager
  jmp_buf recover;     // the writer's recovery point
};

// Takes the place of libjpeg's own handler, which prints to standard error. jpeg_error_exit
// reaches it through the output_message pointer.
void jpeg_show_message(j_common_ptr cinfo) {
  char text[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, text);
  image_save_reason(text);
}

// libjpeg requires that error_exit does not return, and its default ends the process. The message
// goes out first, while cinfo is still intact; the jump then lands in the setjmp branch of
// glsavejpeg.
void jpeg_error_exit(j_common_ptr cinfo) {
  (*cinfo->err->output_message)(cinfo);
  longjmp(((Jpeg_error *)cinfo->err)->recover, 1);
}

}  // namespace

int glsavejpeg(int color, int width, int height, const char *file, const uint32_t *pixels,
               int quality) {
  Whole_file w;
  FILE *fp = whole_file_open(&w, file) == 0 ? whole_file_stream(&w) : nullptr;
  if (!fp) {
    fprintf(stderr, "E>glsavejpeg: opening JPEG image file `%s'\n", file);
    return 1;
  }
  jpeg_compress_struct cinfo;
  Jpeg_error err;
  // jpeg_std_error fills in all the handlers, so the two replacements must come after it.
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.output_message = jpeg_show_message;
  err.mgr.error_exit = jpeg_error_exit;
  // Built before setjmp, so a longjmp does not bypass its destructor.
  std::vector<unsigned char> row(3 * (size_t)width);
  if (setjmp(err.recover)) {
    jpeg_destroy_compress(&cinfo);
    whole_file_discard(&w);
    return -1;
  }
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, fp);
  cinfo.image_width = (JDIMENSION)width;
  cinfo.image_height = (JDIMENSION)height;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, and jpeg_set_quality then rescales the tables they set
  // up, so this order matters.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  for (int y = height - 1; y >= 0; y--) {
    raster_rgb_row(color, width, pixels, y, row.data());
    JSAMPROW line = row.data();
    jpeg_write_scanlines(&cinfo, &line, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  if (whole_file_commit(&w) != 0) {
    fprintf(stderr, "E>glsavejpeg: writing JPEG image file `%s'\n", file);
    return 1;
  }
  return 0;
}

int glsavetarga(int color, int width, int height, const char *file, const uint32_t *pixels) {
  Whole_file w;
  FILE *fp = whole_file_open(&w, file) == 0 ? whole_file_stream(&w) : nullptr;
  if (!fp) {
    fprintf(stderr, "E>glsavetarga: opening TARGA image file `%s'\n", file);
    return 1;
  }
  unsigned char head[18] = {0};
  head[2] = 2;
  // Low byte first: a width of 1000 (0x3E8) is stored as 0xE8, 0x03.
  head[12] = (unsigned char)width, head[13] = (unsigned char)(width >> 8);
  head[14] = (unsigned char)height, head[15] = (unsigned char)(height >> 8);
  head[16] = 24;
  bool ok = fwrite(head, 1, sizeof head, fp) == sizeof head;
  std::vector<unsigned char> rgb(3 * (size_t)width), bgr(3 * (size_t)width);
  // The zero descriptor byte, head[17], means a bottom-left origin, so the rows go out in block
  // order without a flip.
  for (int y = 0; ok && y < height; y++) {
    raster_rgb_row(color, width, pixels, y, rgb.data());
    for (int i = 0; i < width; i++) {
      bgr[3 * i] = rgb[3 * i + 2];
      bgr[3 * i + 1] = rgb[3 * i + 1];
      bgr[3 * i + 2] = rgb[3 * i];
    }
    ok = fwrite(bgr.data(), 1, bgr.size(), fp) == bgr.size();
  }
  if (!ok || whole_file_commit(&w) != 0) {
    whole_file_discard(&w);
    fprintf(stderr, "E>glsavetarga: writing TARGA image file `%s'\n", file);
    return 1;
  }
  return 0;
}

int glsavetiff(int color, int width, int height, const char *file, const uint32_t *pixels) {
  Whole_file w;
  TIFF *tif = nullptr;
  if (whole_file_open(&w, file) == 0) tif = TIFFFdOpen(w.fd, w.temp.c_str(), "w");
  if (!tif) {
    fprintf(stderr, "error, can't open tiff file <%s>\n", file);
    return 1;
  }
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, (uint32_t)width);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, (uint32_t)height);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_PACKBITS);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  // The default strip size is worked out from the scanline size, so the width, bits and samples
  // tags must already be set.
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, (uint32_t)-1));
  std::vector<unsigned char> row(3 * (size_t)width);
  for (int i = 0; i < height; i++) {
    // TIFF row 0 is the top one: with height 100, i = 0 reads block row 99.
    raster_rgb_row(color, width, pixels, height - 1 - i, row.data());
    if (TIFFWriteScanline(tif, row.data(), (uint32_t)i, 0) < 0) {
      fprintf(stderr, "error, can't write scanline %d\n", i);
      TIFFClose(tif);  // closes the descriptor
      w.fd = -1;
      whole_file_discard(&w);
      return 1;
    }
  }
  // TIFFCleanup returns nothing, so the flush is done separately to learn whether the last data
  // and the directory were written.
  const bool ok = TIFFFlush(tif) == 1;
  TIFFCleanup(tif);  // frees the handle, leaves the descriptor to whole_file_commit
  if (!ok || whole_file_commit(&w) != 0) {
    whole_file_discard(&w);
    fprintf(stderr, "error, can't write tiff file <%s>\n", file);
    return 1;
  }
  return 0;
}
