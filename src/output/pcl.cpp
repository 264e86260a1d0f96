// The PCL raster writer (see pcl.h).  Owns the module values, the printer
// model tables, the one image buffer and the dithering buffers (two error
// rows per plane in use and one packed plane row), all kept between files
// and grown when a larger picture comes.  Messages go to standard error.
#include "output/pcl.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/whole_file.h"
#include "output/glsaveimg.h"
#include "output/pixel_rows.h"

// Turns a block of packed pixels into a PCL print job. glsavepcl loads the block into the shared
// image buffer, sets the module values, converts light to ink in place and calls OutputImage for
// each page. OutputImage scales the region to the paper, has dither_row reduce each plane to one
// bit per dot in Lbuf and passes that row to OutputPclRow. The steps communicate through the
// module values, so SetupPrinterModel must run before OutputImage, and OutputType and OutputMedia
// must be set before AdjustImage. The buffers are shared too, so jobs must not overlap.
int PrinterModel = 20;
int OutputType = -1;
int OutputMode = -1;
int OutputDpi = -1;
int OutputOrient = -1;
int OutputMedia = 0;
float OutputGamma = -1.0f;
int OutputFlip = 0;
char OutputPages[16] = "1x1";
int OutputCopies = 1;
int PaperSize = 2;
int PaperSource = 0;
int PaperWidth = 0;
int PaperHeight = 0;

namespace {

struct Pcl_model_name_rec {
  int id;            // model id, -1 in the end row
  const char *name;  // short name
};

// Indexed by the image setting "image_printer_model"; the LaserJet 4L
// prints as a LaserJet III.
const Pcl_model_name_rec models[PCL_MODELS + 1] = {
    {10, "lj"},     {11, "lj+"},     {12, "lj500"},  {20, "lj2"},   {21, "lj2p"},
    {30, "lj3"},    {40, "lj4"},     {30, "lj4l"},   {500, "dj500"}, {501, "dj500c"},
    {550, "dj550"}, {551, "dj550c"}, {1201, "dj1200c"}, {-1, nullptr}};

#define LASER_SIZES {{5760, 7200}, {5760, 9360}, {4860, 6840}, {5611, 7697}}
#define DESK_SIZES {{5760, 7020}, {5760, 9180}, {4860, 6660}, {5611, 7517}}
// Rows are found by id, not by position, so the two names that share id 30 need one row here. A
// size of {0, 0} marks paper without a printable area: the dot count becomes 0 and OutputImage
// refuses the page.
const Pcl_model_rec PrinterModels[12] = {
    {10, 2, 0, 150, 1, {{5760, 7200}, {5760, 9360}, {4860, 6840}, {0, 0}}},
    {11, 2, 0, 150, 1, {{5760, 7200}, {5760, 9360}, {4860, 6840}, {0, 0}}},
    {12, 2, 0, 150, 1, {{5760, 7200}, {5760, 9360}, {4860, 6840}, {0, 0}}},
    {20, 2, 0, 300, 1, LASER_SIZES},
    {21, 2, 2, 300, 1, LASER_SIZES},
    {30, 2, 3, 300, 1, LASER_SIZES},
    {40, 2, 3, 600, 1, LASER_SIZES},
    {500, 2, 3, 300, 0, DESK_SIZES},
    {501, 0, 9, 300, 0, DESK_SIZES},
    {550, 2, 3, 300, 0, DESK_SIZES},
    {551, 0, 9, 300, 0, DESK_SIZES},
    {1201, 0, 9, 300, 0, DESK_SIZES},
};

Pcl_image_rec *Image = nullptr;  // the image buffer, null until the first file
size_t Image_capacity = 0;       // pixels its data holds

int *Pbuf[2][3];                // error rows (current, next) of each plane, null until needed
size_t Pbuf_bytes[2][3];        // bytes each error row holds
unsigned char *Lbuf = nullptr;  // one packed plane row
size_t Lbuf_bytes = 0;          // its bytes
std::vector<int> Source_map;   // per dot: the source column (portrait) or row (landscape)

}  // namespace

// The returned buffer belongs to this module and is reused, so a later call overwrites the earlier
// picture. It only grows: 800 x 600 after 1000 x 1000 keeps the larger block and changes just
// width and height.
Pcl_image_rec *AllocPclImage(int width, int height) {
  if (width <= 0 || height <= 0) {
    fprintf(stderr, "E>AllocPclImage: Illegal image dimensions %dx%d!\n", width, height);
    return nullptr;
  }
  const size_t pixels = (size_t)width * (size_t)height;
  if (!Image) {
    Image = (Pcl_image_rec *)calloc(1, sizeof(Pcl_image_rec));
    Image_capacity = 0;
  }
  if (Image && pixels > Image_capacity) {
    unsigned char *grown = (unsigned char *)realloc(Image->data, pixels * 3);
    if (!grown) {
      free(Image->data);
      free(Image);
      Image = nullptr;
    } else {
      Image->data = grown;
      Image_capacity = pixels;
    }
  }
  if (!Image) {
    fprintf(stderr, "E>AllocPclImage: Allocation of %dx%d image buffer failed - %s\n", width,
            height, strerror(errno));
    Image_capacity = 0;
    return nullptr;
  }
  Image->width = width;
  Image->height = height;
  return Image;
}

void FreePclImage() {
  if (Image) free(Image->data);
  free(Image);
  Image = nullptr;
  Image_capacity = 0;
}

Pcl_image_rec *LoadScreenImage(int width, int height, const uint32_t *pixels) {
  Pcl_image_rec *im = AllocPclImage(width, height);
  if (!im) return nullptr;
  std::vector<uint16_t> rgb(3 * (size_t)width);
  uint16_t *r = rgb.data(), *g = r + width, *b = g + width;
  for (int row = 0; row < height; row++) {
    cpacktorgb(pixels + (size_t)row * width, r, g, b, width);
    // The packed block starts with the bottom row, the image with the top one: in a picture 600
    // rows high, source row 0 lands in row 599.
    unsigned char *out = im->data + (size_t)(height - 1 - row) * width * 3;
    for (int x = 0; x < width; x++) {
      out[3 * x] = (unsigned char)r[x];
      out[3 * x + 1] = (unsigned char)g[x];
      out[3 * x + 2] = (unsigned char)b[x];
    }
  }
  return im;
}

// False after the missing or the damaged text when image has no data.
static bool image_present(const Pcl_image_rec *image, const char *missing, const char *damaged) {
  if (!image || !image->data) {
    fputs(!image ? missing : damaged, stderr);
    return false;
  }
  return true;
}

int GreyImage(Pcl_image_rec *image) {
  if (!image_present(image, "E>GreyImage: Program error; attempted to greyscale non-existent image!\n",
                     "E>GreyImage: Program error; attempted to greyscale damaged image!\n"))
    return 1;
  const size_t n = (size_t)image->width * image->height;
  for (size_t i = 0; i < n; i++) {
    unsigned char *p = image->data + 3 * i;
    // The weights add up to 100, so the result stays within 0 to 255; pure red (255, 0, 0) gives
    // 7650 / 100 = 76. The first two bytes keep their colour values, which black-only output does
    // not read afterwards.
    p[2] = (unsigned char)((30 * p[0] + 59 * p[1] + 11 * p[2]) / 100);
  }
  return 0;
}

float GetSystemGamma() {
  static const char program[] = "/usr/sbin/gamma";
  if (access(program, X_OK) != 0) return 1.0f;  // no program: no shell complaint either
  FILE *p = popen(program, "r");
  if (!p) return 1.0f;
  float gamma = 0.0f;
  const int got = fscanf(p, "%f", &gamma);
  pclose(p);
  return got == 1 ? gamma : 1.0f;
}

void pcl_ink_table(float gamma, int media, unsigned char table[256]) {
  const float exponent = 1.0f / gamma;  // rounded to single precision
  for (int v = 0; v < 256; v++) {
    // Bright light means little ink. With gamma 2, v = 128 becomes 181 after rounding, so ink 74,
    // and 58 on paper once 16 is taken off below. That subtraction also leaves near-white pixels
    // without ink and limits black on paper to 239.
    int ink = 255 - (int)(255.0 * pow(v / 255.0, (double)exponent) + 0.5);
    if (media == 0) ink = ink > 16 ? ink - 16 : 0;
    table[v] = (unsigned char)ink;
  }
}

int AdjustImage(Pcl_image_rec *image, float gamma) {
  if (!image_present(image, "E>AdjustImage: Program error; attempted to adjust non-existent image!\n",
                     "E>AdjustImage: Program error;  attempted to adjust damaged image!\n"))
    return 1;
  // Written as a negated range so that a NaN fails it too. The second test covers an unusable
  // value from the gamma program, since pcl_ink_table divides by gamma.
  if (!(gamma > 0.0f && gamma < 20.0f)) {
    gamma = GetSystemGamma();
    if (!(gamma > 0.0f && gamma < 20.0f)) gamma = 1.0f;
  }
  unsigned char t[256];
  pcl_ink_table(gamma, OutputMedia, t);
  const size_t n = (size_t)image->width * image->height;
  for (size_t i = 0; i < n; i++) {
    unsigned char *p = image->data + 3 * i;
    if (OutputType == 2) {
      p[2] = t[p[2]];
      continue;
    }
    int c = t[p[0]];
    const int m = t[p[1]], y = t[p[2]];
    const int mx = std::max(c, std::max(m, y)), mn = std::min(c, std::min(m, y));
    // Inks of 130 each give 130 * (1690 - 130) / 1690 = 120 cyan. When one ink is 0, mn is 0 and
    // cyan stays as it was; the mx test avoids a division by zero on white.
    if (mx > 0) c = c * (13 * mx - mn) / (13 * mx);  // a neutral grey loses 1/13 of its cyan
    p[0] = (unsigned char)c, p[1] = (unsigned char)m, p[2] = (unsigned char)y;
  }
  return 0;
}

const Pcl_model_rec *SetupPrinterModel(Pcl_image_rec *) {
  const Pcl_model_rec *row = nullptr;
  for (const Pcl_model_rec &m : PrinterModels)
    if (m.id == PrinterModel) row = &m;
  if (!row) {
    fprintf(stderr, "E>topcl: Internal program error during search for printer model!\n");
    return nullptr;
  }
  // Method and resolution are the current model's, whatever an earlier
  // file of the run used: a printer gets only rows it can decode.
  OutputMode = row->method;
  OutputDpi = row->dpi;
  const int sizes[4] = {2, 3, 1, 26};  // letter, legal, executive, A4
  for (int k = 0; k < 4; k++)
    if (PaperSize == sizes[k]) {
      PaperWidth = row->size[k][0];
      PaperHeight = row->size[k][1];
    }
  return row;
}

int AllocPclOutputBufs(int error_row, int row_bytes) {
  for (int p = OutputType < 0 ? 0 : OutputType; p < 3; p++)
    for (int k = 0; k < 2; k++) {
      void *row = Pbuf[k][p];
      const int r = grow_block(&row, &Pbuf_bytes[k][p], sizeof(int) * (size_t)error_row,
                               "E:AllocPclOutputBufs: callocing Pbuf[0:1][rgb]\n",
                               "E:AllocPclOutputBufs: reallocing Pbuf[0:1][rgb]\n");
      Pbuf[k][p] = (int *)row;
      if (r != 0) {  // every error row goes
        for (int q = 0; q < 3; q++)
          for (int j = 0; j < 2; j++) {
            free(Pbuf[j][q]);
            Pbuf[j][q] = nullptr;
            Pbuf_bytes[j][q] = 0;
          }
        return 1;
      }
    }
  void *row = Lbuf;
  const int r = grow_block(&row, &Lbuf_bytes, (size_t)row_bytes,
                           "E:AllocPclOutputBufs: callocing Lbuf\n",
                           "E:AllocPclOutputBufs: reallocing Lbuf\n");
  Lbuf = (unsigned char *)row;
  return r;
}

void FreePclOutputBufs() {
  for (int p = 0; p < 3; p++)
    for (int k = 0; k < 2; k++) {
      free(Pbuf[k][p]);
      Pbuf[k][p] = nullptr;
      Pbuf_bytes[k][p] = 0;
    }
  free(Lbuf);
  Lbuf = nullptr;
  Lbuf_bytes = 0;
  std::vector<int>().swap(Source_map);
}

// Error diffusion of one row of n dots of plane p into Lbuf, with the
// Burkes weights: dot j takes the ink at base[stride * Source_map[j]].
static void dither_row(const unsigned char *base, size_t stride, int n, int p, bool backwards) {
  // Two spare entries at each end let the error spread to x - 2 and x + 2 without edge tests;
  // hence the dots + 4 that OutputImage allocates.
  int *cur = Pbuf[0][p] + 2, *next = Pbuf[1][p] + 2;  // index -2 .. n + 1
  // After the swap in OutputImage this row holds errors already spent, so it is cleared before new
  // ones are added.
  memset(next - 2, 0, sizeof(int) * (size_t)(n + 4));
  memset(Lbuf, 0, (size_t)(n + 7) / 8);
  for (int x = 0; x < n; x++) {
    const int s = base[stride * (size_t)Source_map[(size_t)(backwards ? n - 1 - x : x)]] + cur[x];
    int error = 0;
    if (s >= 255) {
      Lbuf[x >> 3] |= (unsigned char)(0x80 >> (x & 7));
    } else if (s <= 0) {
    } else if (s <= 128) {
      error = s;
    } else {
      Lbuf[x >> 3] |= (unsigned char)(0x80 >> (x & 7));
      error = s - 255;
    }
    if (!error) continue;
    // For s = 200 a dot is printed and the error is 200 - 255 = -55, so q = -13, h = -7 and k =
    // -4, and the seven shares add up to -55 again. Errors of magnitude below 4 give q = 0 and are
    // dropped.
    const int q = error / 4, h = q >> 1, k = q >> 2;
    cur[x + 1] += q, cur[x + 2] += h;
    next[x - 2] += k, next[x - 1] += h, next[x] += q, next[x + 1] += h, next[x + 2] += k;
  }
}

int OutputImage(FILE *fp, Pcl_image_rec *image, int x0, int y0, int x1, int y1) {
  if (!image || !image->data) return 1;
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  if (x0 < 0 || y0 < 0 || x1 >= image->width || y1 >= image->height) return 1;
  const long long Ws = x1 - x0 + 1, Hs = y1 - y0 + 1;
  // Paper sizes are in 1/720 inch, so 5760 at 300 dpi is 2400 dots. In portrait on letter paper of
  // model 20, an 800 x 600 picture gives n = 2400 and count = 1800, within rows_max = 3000. A 600
  // x 800 picture would need 3200 rows, so count is held to 3000 and n shrinks to 2250, which
  // keeps the proportions.
  long long n = (long long)PaperWidth * OutputDpi / 720;
  const long long rows_max = (long long)PaperHeight * OutputDpi / 720;
  long long count;
  if (OutputOrient == 0) {
    count = n * Hs / Ws;
    if (rows_max < count) count = rows_max, n = rows_max * Ws / Hs;
  } else {
    count = n * Ws / Hs;
    if (rows_max < count) count = rows_max, n = rows_max * Hs / Ws;
  }
  // A very flat or narrow region can round down to 0 rows or dots. The widest table entry, 5760 at
  // 600 dpi, makes exactly the 4800 dots allowed.
  if (n <= 0 || count <= 0 || n > 8 * PCL_ROW_BYTES) {
    fprintf(stderr, "E>topcl: the picture does not fit the printable area\n");
    return 1;
  }
  const int dots = (int)n, bytes = (dots + 7) / 8;
  if (AllocPclOutputBufs(dots + 4, bytes) != 0) return 1;
  // Dot j reads source column x0 + floor(j Ws / n) (portrait) or source row
  // y1 - floor(j Hs / n) (landscape), stepped with a remainder.
  Source_map.resize((size_t)dots);
  {
    const long long span = OutputOrient == 0 ? Ws : Hs;
    const long long whole = span / n, part = span % n;
    long long at = 0, rest = 0;
    for (int j = 0; j < dots; j++) {
      // Landscape turns the picture a quarter clockwise: the left source column is printed first,
      // with its bottom pixel at dot 0.
      Source_map[(size_t)j] = OutputOrient == 0 ? (int)(x0 + at) : (int)(y1 - at);
      at += whole, rest += part;
      if (rest >= n) at++, rest -= n;
    }
  }
  if (OutputType == 0) fputs("\033*r-3U", fp);
  if (PrinterModel >= 500) fputs("\033*o2d2Q", fp);
  // The cursor position is counted in 1/300 inch whatever the raster resolution, and half of the
  // unused space goes before the picture. For 2250 dots on a 2400-dot line at 300 dpi, X is 75.
  fprintf(fp, "\033*p%dX\033*p%dY", (int)(((long long)PaperWidth * 30 / 72 - n * 300 / OutputDpi) / 2),
          (int)(((long long)PaperHeight * 30 / 72 - count * 300 / OutputDpi) / 2));
  fputs("\033*r1A", fp);
  // Must come before the first row: the printer begins a raster block with zero seed rows, and the
  // delta methods have to encode against the same.
  pcl_rows_begin();
  const int first = OutputType == 0 ? 0 : 2;
  for (int p = first; p < 3; p++)
    for (int k = 0; k < 2; k++) memset(Pbuf[k][p], 0, sizeof(int) * (size_t)(dots + 4));
  const bool backwards = (OutputFlip & 1) != 0;
  const long long lines = OutputOrient == 0 ? Hs : Ws;
  for (long long i = 0; i < count; i++) {
    const long long ii = (OutputFlip & 2) ? count - 1 - i : i;
    const long long at = lines * ii / count;
    for (int p = first; p < 3; p++) {
      // Portrait: a source row, its dots along it.  Landscape: a source
      // column, its dots down the rows.
      if (OutputOrient == 0)
        dither_row(image->data + (size_t)(y0 + at) * image->width * 3 + p, 3, dots, p, backwards);
      else
        dither_row(image->data + (size_t)(x0 + at) * 3 + p, 3 * (size_t)image->width, dots, p,
                   backwards);
      // Plane 2 has to be sent last, as its letter W completes the row for the printer; both
      // output types finish with it.
      OutputPclRow(fp, Lbuf, bytes, p);
    }
    for (int p = first; p < 3; p++) std::swap(Pbuf[0][p], Pbuf[1][p]);
  }
  fputs(OutputType == 0 ? "\033*rbC" : "\033*rB", fp);
  fputs("\033&l0H", fp);
  return 0;
}

int glsavepcl(int colour, int landscape, int media, int model_index, int width, int height,
              float gamma, const char *file, const uint32_t *pixels) {
  Whole_file w;
  FILE *fp = whole_file_open(&w, file) == 0 ? whole_file_stream(&w) : nullptr;
  if (!fp) {
    fprintf(stderr, "E>glsavepcl: opening PCL image file `%s'.\n", file);
    return 1;
  }
  Pcl_image_rec *image = LoadScreenImage(width, height, pixels);
  if (!image) return 1;
  PrinterModel = model_index >= 0 && model_index < PCL_MODELS ? models[model_index].id : -1;
  if (PrinterModel == -1) {
    fprintf(stderr, "E>glsaveps:  Unsupported printer model\n");
    return 1;
  }
  OutputGamma = gamma;
  OutputType = colour == 1 ? 0 : 2;
  OutputOrient = landscape ? 1 : 0;
  OutputMedia = media ? 1 : 0;
  const Pcl_model_rec *model = SetupPrinterModel(image);
  if (!model) return 1;
  // Grey must be computed from light, before AdjustImage turns the bytes into ink. Both change the
  // image in place, so each job has to load the pixels again.
  if (OutputType == 2 && GreyImage(image) != 0) return 1;
  if (AdjustImage(image, OutputGamma) != 0) return 1;
  int columns = 1, rows = 1;
  const int got = sscanf(OutputPages, "%dx%d", &columns, &rows);
  // "3x2" gives 3 columns and 2 rows, while a lone "2" means 2 x 2. Text without a number keeps
  // the initial 1 x 1.
  if (got < 2) rows = columns;
  if (columns < 1 || rows < 1) columns = rows = 1;
  fputs("\033E", fp);
  // Models that do not make copies themselves get the whole set of pages sent OutputCopies times.
  int passes = OutputCopies;
  if (model->copies) {
    fprintf(fp, "\033&l%dX", OutputCopies);
    passes = 1;
  }
  fprintf(fp, "\033&l%dA", PaperSize);
  if (PaperSource) fprintf(fp, "\033&l%dH", PaperSource);
  fprintf(fp, "\033*t%dR", OutputDpi);
  const int W = image->width, H = image->height;
  for (int pass = 0; pass < passes; pass++)
    for (int c = 0; c < columns; c++)
      for (int r = 0; r < rows; r++)
        if (OutputImage(fp, image, c * W / columns, r * H / rows, (c + 1) * (W - 1) / columns,
                        (r + 1) * (H - 1) / rows) != 0)
          return 1;
  fputs("\033E", fp);
  // A write that failed anywhere in the job shows up in ferror, and the commit is then not
  // attempted.
  if (ferror(fp) || whole_file_commit(&w) != 0) {
    fprintf(stderr, "E>glsavepcl: writing PCL image file `%s'.\n", file);
    return 1;
  }
  return 0;
}
