// Image capture and save dispatch: the picture of the graphics window
// becomes a file of the chosen format or a print job.  The packed pixel
// block (Scrbuf) holds width x height 32-bit words, bottom row first, red in
// bits 0-7, green 8-15, blue 16-23, alpha 24-31.
#pragma once

#include <cstddef>
#include <cstdint>

extern uint32_t *Scrbuf;       // the scratch block, null until the first pixel save
extern size_t Scrbuf_bytes;    // its capacity in bytes
extern float Pagesf;           // page scale factor handed to the page-raster writers

// Saves or prints the window x min..x max, y min..y max (the graphics
// area's pixel bounds) with the current image settings: 0 done, 1 failed.
int glsaveimg(int xmin, int xmax, int ymin, int ymax);
// Shows text in the error box as the reason the save or print under way
// fails.  The box holds one text at a time: a caller that reports the
// failure afterwards adds its own words only when no reason was shown
// (image_save_reason_shown), so that the reason stays on the screen.
void image_save_reason(const char *text);
// 1 when the last save or print showed a reason of its own, else 0.
int image_save_reason_shown();
// Bounds a user-defined save window (sides of at least 1) to the screen
// the saves draw on.
void image_window_bound(int *width, int *height);
// Makes Scrbuf hold at least bytes: 0, or 1 (no buffer left).
int chkimgscrbuf(size_t bytes);
// Makes *block (of *capacity bytes, null when none) hold at least bytes;
// when that fails, prints first_text (no block yet) or growing_text, and
// releases the block: 0, or 1.
int grow_block(void **block, size_t *capacity, size_t bytes, const char *first_text,
               const char *growing_text);
// Releases Scrbuf.
void freeimgscrbuf();
// malloc that reports a failure on standard error.
void *chkmalloc(size_t size);
// The text with every character the shell treats specially quoted.
#include <string>
std::string shell_quoted(const std::string &text);
