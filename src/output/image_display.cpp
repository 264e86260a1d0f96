// Image conversion and display routines (see image_display.h).  Owns the
// record of the image last shown by gldrawimg and the exported origin and
// size of the last drawing; the CMYK conversion keeps no state.
#include "output/image_display.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "output/sgi_image.h"
#include "base/whole_file.h"

// Written only by drawPi. The size is that of the whole image, so it can exceed the visible area
// when the screen limits the window.
int PiXorg = 0, PiYorg = 0, PiXsize = 0, PiYsize = 0;
int Pi_screen_xmax = 0, Pi_screen_ymax = 0;

namespace {

Pi_rec *Shown = nullptr;  // the record of gldrawimg, null when none

// Display modes by graphics version kind (row) and image kind (column).
const int Image_mode_tbl[7][3] = {{0, 0, 0}, {0, 1, 0}, {3, 3, 2}, {0, 3, 0},
                                  {0, 0, 0}, {3, 3, 2}, {3, 3, 2}};

const char *Graphics_version = "";  // this system has no graphics version text

// Clamps to 0..255, so -5 gives 0 and 300 gives 255; pixel_to_cmyk needs this to stay inside its
// 256-entry table.
int sample(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// A window side limited to the screen (a limit of 0 is no limit).
int limited(int size, int screen_max) {
  // The limit is a last coordinate, not a count: with 1279, a side of 1280 is kept and 1300
  // becomes 1280.
  return screen_max > 0 && size > screen_max + 1 ? screen_max + 1 : size;
}

}  // namespace

// Scales the channels by the brightest one and puts the lost brightness into black. Without a
// table, 200,100,50 has e = 200 and gives c 0, m 128, y 192, k 55. Table entries must not exceed
// 255, or the inks turn negative.
void pixel_to_cmyk(int r, int g, int b, const uint16_t *table, int *c, int *m, int *y, int *k) {
  r = sample(r), g = sample(g), b = sample(b);
  int e = r;
  if (g > e) e = g;
  if (b > e) e = b;
  // Pure black has to leave here, as the scaling below divides by e.
  if (e == 0) {
    *c = CMYK_BLACK_C, *m = CMYK_BLACK_M, *y = CMYK_BLACK_Y, *k = CMYK_BLACK_K;
    return;
  }
  if (table) {
    *c = 255 - table[r * 255 / e];
    *m = 255 - table[g * 255 / e];
    *y = 255 - table[b * 255 / e];
    *k = 255 - table[e];
  } else {
    *c = 255 - r * 255 / e;
    *m = 255 - g * 255 / e;
    *y = 255 - b * 255 / e;
    *k = 255 - e;
  }
  // Fades the coloured inks into the black point so that there is no jump at e = 0; k is left
  // alone. For 1,1,1 without a table f is 0.25, and c goes from 0 to 120. At the threshold f would
  // be 1, so the blend joins the plain result.
  if (e < CMYK_DARK_THRESHOLD) {
    const float f = (float)e / CMYK_DARK_THRESHOLD;
    *c = (int)(CMYK_BLACK_C * (1.0f - f) + *c * f);
    *m = (int)(CMYK_BLACK_M * (1.0f - f) + *m * f);
    *y = (int)(CMYK_BLACK_Y * (1.0f - f) + *y * f);
  }
}

int vrgb_to_cmyk(const uint16_t *r, const uint16_t *g, const uint16_t *b, uint16_t *c,
                 uint16_t *m, uint16_t *y, uint16_t *k, const uint16_t *table, int n) {
  for (int i = 0; i < n; i++) {
    int cc, mm, yy, kk;
    pixel_to_cmyk(r[i], g[i], b[i], table, &cc, &mm, &yy, &kk);
    c[i] = (uint16_t)cc, m[i] = (uint16_t)mm, y[i] = (uint16_t)yy, k[i] = (uint16_t)kk;
  }
  return 0;
}

// The level is truncated, and the mask wraps instead of clamping: 0.25 gives 63 and returns
// 0x3f3f3f, while 1.01 gives 257 and wraps to 1.
uint32_t greycolour(float level) {
  const unsigned v = (unsigned)(int)(255.0f * level) & 255u;
  glColor3ub((GLubyte)v, (GLubyte)v, (GLubyte)v);
  return v | v << 8 | v << 16;
}

void clearwin() {}

void *makedisprgn(const Sgi_image_rec *, int, int, int) { return nullptr; }

void *makewholedisprgn(const Sgi_image_rec *image) {
  return makedisprgn(image, 0, image->xsize - 1, 0);
}

void drawimage(void *, int, int) {}

// The channel count is tested first, so an image with three channels is kind 1 whatever its
// colormap field says.
int imagekind(const Sgi_image_rec *image) {
  if (image->zsize >= 3) return 1;
  if (image->colormap == 2) return 2;
  return 0;
}

int glversionkind() {
  if (strncmp(Graphics_version, "GL4D", 4) == 0) return 1;
  if (strncmp(Graphics_version, "GL3D", 4) == 0) return 0;
  return 6;
}

// Both indexes stay in the table: glversionkind yields 0, 1 or 6 and imagekind 0 to 2.
int setimagemode(const Sgi_image_rec *image) {
  return Image_mode_tbl[glversionkind()][imagekind(image)];
}

bool canread(const char *path) {
  FILE *fp = read_stream_open(path, nullptr);
  if (!fp) return false;
  fclose(fp);
  return true;
}

std::string findonpath(const char *name, const char *variable) {
  // A readable file in the current directory wins over the search path. Names starting with "/" or
  // "." are returned without any test.
  if (name[0] == '/' || name[0] == '.' || canread(name)) return name;
  const char *path = getenv(variable);
  if (!path) return name;
  for (const char *p = path; *p;) {
    const char *end = strchr(p, ':');
    const size_t len = end ? (size_t)(end - p) : strlen(p);
    // Empty entries are skipped, since they would turn the name into one in the root directory:
    // "/a::/b" tries only /a and /b.
    if (len > 0) {
      const std::string candidate = std::string(p, len) + "/" + name;
      if (canread(candidate.c_str())) return candidate;
    }
    if (!end) break;
    p = end + 1;
  }
  return name;
}

void *readdispimage(const char *name) {
  // When the search fails this is the bare name, so iopen still makes the final attempt and
  // reports the failure.
  const std::string path = findonpath(name, "GFXPATH");
  Sgi_image_rec *image = iopen(path.c_str(), "rb", 0, 0, 0, 0, 0);
  if (!image) {
    fprintf(stderr, "E>readdispimage: can't find image %s along GFXPATH.\n", name);
    return nullptr;
  }
  void *region = makewholedisprgn(image);
  iclose(image);
  return region;
}

Pi_rec *readPi(const char *file, int framed) {
  Sgi_image_rec *image = iopen(file, "rb", 0, 0, 0, 0, 0);
  if (!image) {
    fprintf(stderr, "E>readPi: openng gl input file `%s'\n", file);
    return nullptr;
  }
  // Zeroed memory matters: the wide unframed case below never sets an origin and relies on 0,0.
  Pi_rec *pi = (Pi_rec *)calloc(1, sizeof(Pi_rec));
  if (!pi) {
    iclose(image);
    return nullptr;
  }
  pi->width = image->xsize;
  pi->height = image->ysize;
  pi->framed = framed ? 1 : 0;
  // The frame takes 8 pixels left and right and 48 in height. An unlimited 100x50 image gets a
  // 116x98 window, origin 8,40 and a 100x50 view.
  if (framed) {
    pi->window_w = limited(pi->width + 16, Pi_screen_xmax);
    pi->window_h = limited(pi->height + 48, Pi_screen_ymax);
    pi->origin_x = 8, pi->origin_y = 40;
    pi->view_w = pi->window_w - 16;
    pi->view_h = pi->window_h - 48;
  } else if (pi->width >= 88) {
    pi->window_w = limited(pi->width, Pi_screen_xmax);
    pi->window_h = limited(pi->height, Pi_screen_ymax);
    pi->view_w = pi->window_w;
    pi->view_h = pi->window_h;
  } else {
    // Narrow images are centred in a window 88 wide: a width of 40 starts at x 24.
    pi->window_w = 88;
    pi->window_h = limited(pi->height, Pi_screen_ymax);
    pi->origin_x = (88 - pi->width) / 2;
    pi->view_w = pi->width;
    pi->view_h = pi->height;
  }
  setimagemode(image);
  greycolour(0.25f);
  clearwin();
  // Has to come before iclose, which ends the use of the image record.
  pi->region = makedisprgn(image, 0, pi->view_w - 1, 0);
  if (iclose(image) != 0) {
    free(pi);
    return nullptr;
  }
  return pi;
}

void drawPi() {
  if (!Shown) return;
  if (Shown->origin_x > 0) greycolour(0.25f);
  clearwin();
  PiXorg = Shown->origin_x;
  PiYorg = Shown->origin_y;
  PiXsize = Shown->width;
  PiYsize = Shown->height;
  drawimage(Shown->region, Shown->origin_x, Shown->origin_y);
}

// Clearing Shown makes a second call harmless and turns drawPi into a no-op.
void glclosewinPi() {
  if (!Shown) return;
  free(Shown->region);  // no region is ever made here: null
  free(Shown);
  Shown = nullptr;
}

int gldrawimg(int framed, int, int, int, int, const char *file) {
  // The new file is read before the old record is released, so a failed read leaves the previous
  // image in place.
  Pi_rec *pi = readPi(file, framed);
  if (!pi) return 1;
  glclosewinPi();
  Shown = pi;
  drawPi();
  return 0;
}
