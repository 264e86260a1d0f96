// Image conversion and display routines: the RGB-to-CMYK row conversion of
// the raster PostScript writer, and the entry points that show an SGI image
// file in a window.  Nothing in the program calls the display entry points
// and their drawing steps are empty here: they read the file and fill the
// record.
#pragma once

#include <cstdint>
#include <string>

struct Sgi_image_rec;

// Black point of the CMYK conversion and the darkness below which the
// coloured inks are blended toward it.
#define CMYK_BLACK_C 160
#define CMYK_BLACK_M 160
#define CMYK_BLACK_Y 0
#define CMYK_BLACK_K 255
#define CMYK_DARK_THRESHOLD 4

// One pixel (samples 0..255) as cyan, magenta, yellow and black ink with
// grey-component replacement: the brightest channel carries no coloured
// ink, the darkness goes to black.  table (256 entries, or null for none)
// is the transfer curve applied to every sample.
void pixel_to_cmyk(int r, int g, int b, const uint16_t *table, int *c, int *m, int *y, int *k);
// pixel_to_cmyk over n samples of three rows into four rows: 0.
int vrgb_to_cmyk(const uint16_t *r, const uint16_t *g, const uint16_t *b, uint16_t *c,
                 uint16_t *m, uint16_t *y, uint16_t *k, const uint16_t *table, int n);

// An SGI image loaded for display.
struct Pi_rec {
  int width, height;         // image size in pixels (the file's x and y size)
  int origin_x, origin_y;    // where the image starts inside its window
  int framed;                // 1: the window has a frame border
  int window_w, window_h;    // window size
  int view_w, view_h;        // size of the area that shows the image
  void *region;              // display region (none here: null)
};

extern int PiXorg, PiYorg, PiXsize, PiYsize;  // origin and size of the image last drawn
// The screen's largest x and y coordinates that limit a display window;
// 0 (as nothing sets them) limits nothing.
extern int Pi_screen_xmax, Pi_screen_ymax;

// Loads the file for display: the record (the caller's, freed with
// free()), or null after "E>readPi: openng gl input file `%s'\n".
Pi_rec *readPi(const char *file, int framed);
// Loads the file and shows it, keeping the record until glclosewinPi
// (a previous one is released first): 0, or 1 when the file cannot be read.
int gldrawimg(int framed, int x, int y, int w, int h, const char *file);
void drawPi();
void glclosewinPi();
// The file name found along the colon-separated directories of the
// environment variable (the name unchanged when absolute, relative to
// ".", readable as it is, or found nowhere).
std::string findonpath(const char *name, const char *variable);
// Opens the image found along GFXPATH; its display region (none here:
// null, also after "E>readdispimage: can't find image %s along GFXPATH.\n").
void *readdispimage(const char *name);
// 1: the image has 3 or more channels; 2: its colour map field says screen; 0.
int imagekind(const Sgi_image_rec *image);
// 1 for a graphics version text beginning "GL4D", 0 for "GL3D", else 6.
int glversionkind();
int setimagemode(const Sgi_image_rec *image);
void *makedisprgn(const Sgi_image_rec *image, int x0, int x1, int y0);
void *makewholedisprgn(const Sgi_image_rec *image);
void drawimage(void *region, int x, int y);
// Sets the current GL colour to the grey of level (0..1): the grey repeated
// in three bytes.
uint32_t greycolour(float level);
void clearwin();
bool canread(const char *path);
