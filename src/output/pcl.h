// PCL raster output for LaserJet and DeskJet printers: the picture of the
// graphics window scaled to the printable area of the chosen model, turned
// into ink amounts through a gamma table, dithered by error diffusion to one
// bit per dot and colour plane, and sent row by row with the model's row
// compression (0 raw, 2 run-length, 3 delta row, 9 replacement delta row).
// The writer's settings are module values; the image buffer and the
// dithering buffers are kept and grown from one file to the next until
// FreePclImage / FreePclOutputBufs.
#pragma once

#include <cstdint>
#include <cstdio>

// The picture being printed: width x height x 3 bytes, rows top row first.
// Red, green, blue per pixel when loaded; cyan, magenta, yellow ink (or the
// black ink in the third byte) after AdjustImage.
struct Pcl_image_rec {
  int width;            // pixels per row
  int height;           // rows
  unsigned char *data;  // width x height x 3 bytes
};

// One row of the printer model table.
struct Pcl_model_rec {
  int id;              // model id (10 .. 1201)
  int planes;          // the model's own planes: 0 cyan-magenta-yellow, 2 black only
  int method;          // PCL row compression method: 0, 2, 3 or 9
  int dpi;             // resolution
  int copies;          // 1 when the printer makes the copies itself
  int size[4][2];      // printable width x height in decipoints: letter, legal, executive, A4
};

#define PCL_MODELS 13    // printer models offered ("image_printer_model" 0..12)
#define PCL_ROW_BYTES 600  // widest plane row: 4800 dots, 8 inches at 600 dpi

// Module values: set per file from the call and the model row, or fixed.
extern int PrinterModel;       // model id of the current file
extern int OutputType;         // first plane in use: 0 colour (planes 0..2), 2 black only
extern int OutputMode;         // row compression method of the current model
extern int OutputDpi;          // resolution of the current model
extern int OutputOrient;       // 0 portrait, 1 landscape
extern int OutputMedia;        // 0 paper, 1 transparency
extern float OutputGamma;      // gamma of the ink table (outside (0, 20): the display's own)
extern int OutputFlip;         // 1 mirrors along the rows, 2 mirrors the order of the rows
extern char OutputPages[16];   // "CxR": the picture split into columns x rows of pages
extern int OutputCopies;       // copies
extern int PaperSize;          // PCL paper size: 2 letter, 3 legal, 1 executive, 26 A4
extern int PaperSource;        // PCL paper source: 1 upper, 4 lower, 2 manual, 0 none sent
extern int PaperWidth;         // printable width in decipoints (1/720 inch)
extern int PaperHeight;        // printable height in decipoints

// Writes file as one PCL job: 0, or 1 after a message on standard error.
// colour 1 / 0 black and white, landscape 0 / 1, media 0 paper / 1
// transparency, model index 0..12, gamma, and the packed pixel block
// (bottom row first).  The file is written whole or not at all.
int glsavepcl(int colour, int landscape, int media, int model_index, int width, int height,
              float gamma, const char *file, const uint32_t *pixels);

// The picture of the packed block in the image buffer, top row first.
Pcl_image_rec *LoadScreenImage(int width, int height, const uint32_t *pixels);
Pcl_image_rec *AllocPclImage(int width, int height);
void FreePclImage();
// Black only: the third byte becomes the grey of the pixel.  0, or 1.
int GreyImage(Pcl_image_rec *image);
// Light into ink through the gamma table (OutputMedia, OutputType).  0, or 1.
int AdjustImage(Pcl_image_rec *image, float gamma);
// The ink table of gamma for the media (0 paper, 1 transparency).
void pcl_ink_table(float gamma, int media, unsigned char table[256]);
// Finds the row of PrinterModel and takes its method, resolution and
// printable size: the row, or null.
const Pcl_model_rec *SetupPrinterModel(Pcl_image_rec *image);
// Prints the region [x0, x1] x [y0, y1] of image (either order) as one page.
int OutputImage(FILE *fp, Pcl_image_rec *image, int x0, int y0, int x1, int y1);
int AllocPclOutputBufs(int error_row, int row_bytes);
void FreePclOutputBufs();
// The display gamma printed by "/usr/sbin/gamma"; 1.0 without it.
float GetSystemGamma();

// Writes one packed plane row (length bytes, plane 0..2) with the
// compression method OutputMode, and keeps the seed rows of the delta
// methods.
void OutputPclRow(FILE *fp, const unsigned char *row, int length, int plane);
// A new raster block: seed rows zero, no method announced yet.
void pcl_rows_begin();
