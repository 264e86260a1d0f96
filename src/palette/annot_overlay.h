// The annotation overlay over the scene of a graphics display: logos,
// lines with arrowheads, marker bars, texts and the heads-up macro panel
// (showtext, annotate.h), and its picking pass for annotation mode.
#pragma once

// Pick names of the overlay's items (slot = store slot).
#define ANNOT_PICK_TEXT 1000     // + 10 x slot; +1 size handle, +2 rotation handle
#define ANNOT_PICK_LINE 2000     // + 10 x slot; +1 first end, +2 second end
#define ANNOT_PICK_LOGO 4000     // + slot
#define ANNOT_PICK_MARKER 5000   // + 10 x slot; +1 top and right edges (resize)
#define ANNOT_PICK_HUM 6000      // heads-up macro panel; +1 its resize mark
#define ANNOT_HIDDEN_ALPHA 0.25f // alpha of hidden items in annotation mode
#define ANNOT_SELECT_WORDS 10

extern int Annot_pick_flag;                             // 1 around one picking call of showtext
extern unsigned int Annot_select_buffer[ANNOT_SELECT_WORDS];  // GL selection records of that call
extern int Force_logo_display;  // 1 = logos drawn while texts are off (image printing)

// The reference point of text slot as drawn: its location, or for a text
// tied to a viewport that point of the viewport's area; fractions of the
// graphics window.
void annot_text_reference(int slot, float *x, float *y);
// One line in window pixels of a W x H window (ends as fractions); the
// number of vertices drawn.  arrow: 1 head at (x2, y2), 2 at (x1, y1), 3 both.
int annot_line_draw(int arrow, float width, float x1, float y1, float x2, float y2,
                    const float rgb[3], int selection, int slot, float alpha, int pick, int W,
                    int H);
// One marker bar of marker record attrs (MARKER_* order); the vertex count
// (0 when it is not a shown constant of style 0).
int annot_marker_draw(const float *attrs, int selection, int slot, float alpha, int pick, int W,
                      int H);
// The heads-up macro panel in a W x H window; resize mark with mark set,
// only its named pick areas with pick set.
void annot_hum_draw(int W, int H, int mark, int pick);
