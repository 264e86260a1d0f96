// The filled stroke font of annotation texts, legend labels and plot labels:
// the text font "quivane.font.newformat" and the symbol font
// "quivane.font.symbol" of the installation directory, read once on first
// use; the conversions between a text size (1..100) and pixels; measuring;
// and the drawing of one text, rotated and justified about its reference
// point, with its selection handles and pick names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#define ANNOT_FONT_FILE "quivane.font.newformat"
#define ANNOT_SYMBOL_FILE "quivane.font.symbol"
#define ANNOT_FONT_BUILTIN_DIR "/usr/local/bin/quivane70"

// One glyph: its advances and its stroke tokens (none: only advances).
struct Annot_glyph_rec {
  short x_advance, y_advance;  // thousandths of the em
  std::vector<short> tokens;   // 1/2/3 count pairs ..., ended by 4 or 5
};
struct Annot_font_rec {
  int loaded;                 // 1 once read
  short first, last;          // character codes of the first and last glyph
  std::vector<Annot_glyph_rec> glyphs;  // last - first + 1
};
extern Annot_font_rec Annot_text_font, Annot_symbol_font;

// Parses a font file's bytes into font.  1, or -1 (font emptied) when the
// header, a record or a glyph's data lies outside the bytes.
int annot_font_parse(const std::vector<uint8_t> &bytes, Annot_font_rec *font);
// Reads both fonts once: the text font missing reports its two lines on
// standard error once, and texts then draw and measure nothing; the symbol
// font missing only leaves escapes empty.  1 when the text font is loaded.
int annot_fonts_load();
// Forgets both fonts (the next use reads them again).
void annot_fonts_forget();

// Pixel width and height of the graphics display being drawn (1 when unknown).
void annot_display_size(int *W, int *H);
// Makes the projection 0..W x 0..H and an identity model-view current,
// both matrices pushed; annot_pop_window_projection pops them and leaves
// the model-view matrix current.
void annot_push_window_projection(int W, int H);
void annot_pop_window_projection();

// The size divisor of a text size: 4 at size 100, 80 at size 1.
float convert_char_size(float size);
float convert_back_char_size(float divisor);
// Replaces *value by int(W / *value), W the graphics display's width.
void adjust_point_size(int *value);

// The glyphs of a text: (font 0 text, 1 symbol; code) in order, an escape
// "//*NNN*//" being one symbol glyph.
std::vector<std::pair<int, int>> annot_text_glyphs(const char *text);
// Width of the text in pixels at scale (pixels per em), truncated.
int label_length(const char *text, float scale);

// The triangles of a glyph's strokes, in font units, three (x, y) pairs each.
std::vector<float> annot_glyph_triangles(const Annot_glyph_rec &glyph);

// Draws a text at (x, y), fractions of the current W x H pixel projection:
// selection state 0 none, 1 shown unselected, 2 selected (handles); pick
// set: only the pick areas with names 1000 + 10 x slot (+1 size handle, +2
// rotation handle).  The number of vertices drawn.
int annot_text_draw(const char *text, float size, float x, float y, int justification,
                    float rotation, float red, float green, float blue, int selection, int slot,
                    int pick, int W, int H, float alpha);
// One opaque text without handles in the graphics display (its own
// projection, restored afterwards).  0 for an empty text.
int show_one_text_string(const char *text, float size, float x, float y, int justification,
                         float rotation, float red, float green, float blue);
// The same in a caller's W x H area with alpha.
int show_viewport_one_text_string(const char *text, float size, float x, float y,
                                  int justification, float rotation, float red, float green,
                                  float blue, float alpha, int W, int H);
// The four corners (x, y pairs) of a text's box in window pixels of a W x H
// window.
void annot_text_box(const char *text, float size, float x, float y, int justification,
                    float rotation, int W, int H, int corners[8]);
// The size a drag of d pixels along the text gives, in a window W wide.
float annot_text_size_from_drag(const char *text, float size, int d, int W);
