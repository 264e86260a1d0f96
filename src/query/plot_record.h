// Recorded plotter drawing for flipbooks: while a flipbook page is built as
// display objects, every drawing step of a plotter's curves and of its
// markers is executed and also appended to that plotter's curve or marker
// list (a head and a chain of display-list blocks of render/display_list.h);
// during playback the page's lists are replayed in place of the live
// drawing.  All curve and marker drawing goes through the one funnel
// quivane_opengl_flipbook_plotters.  The flipbook pages own the lists; the
// two tables here only point at the lists of the page built or shown.
#pragma once

#include <vector>

struct Display_object_rec;

#define PLOTTER_LISTS 25  // entries of each table, one per plotter index

// The operation codes of a recorded list (the first word of a record).
enum Plotter_record_op {
  PLR_DISABLE = 0,       // int capability
  PLR_ENABLE = 1,        // int capability
  PLR_BEGIN = 3,         // int primitive
  PLR_END = 4,
  PLR_COLOR3 = 5,        // 3 floats
  PLR_COLOR4 = 6,        // 4 floats
  PLR_OPEN = 15,         // opens the list; not stored
  PLR_CLOSE = 16,        // closes the list; not stored
  PLR_LINE_WIDTH = 17,   // float
  PLR_VERTEX = 18,       // 2 floats
  PLR_LINE_STIPPLE = 19, // int factor, 16-bit pattern
  PLR_POINT_SIZE = 20    // float
};

// Which list: the markers, the curves, or execute without recording.
enum { PLR_MARKERS = 0, PLR_CURVES = 1, PLR_NO_LIST = -1 };

// One decoded operation; operands a code does not use are 0.
struct Plotter_op {
  int code;
  int i1;    // capability, primitive or stipple factor
  int i2;    // stipple pattern
  float f[4];
  bool operator==(const Plotter_op &o) const;
};

extern Display_object_rec *Plotter_curve_lists[PLOTTER_LISTS];
extern Display_object_rec *Plotter_marker_lists[PLOTTER_LISTS];

// Where executed operations go: null (the default) makes the OpenGL call;
// a test may catch the stream instead.
extern void (*Plotter_op_sink)(const Plotter_op &op);

// The OpenGL call of an operation, whatever the sink.
void plotter_op_gl(const Plotter_op &op);

// The funnel.  Open (15) and close (16) act only while a flipbook is being
// built and which is not -1: open starts plotter i's list of the kind
// (a zero-filled head made when the table has none; earlier blocks of the
// list are written over in order), close ends it and gives back blocks
// left over from an earlier, longer recording.  Every other code is
// appended to the open list of plotter i while building, a record never
// spanning two blocks (a new block starts when fewer than 50 bytes remain),
// and executed.  An unknown code prints
// "wrong function received by quivane_opengl_flipbook_plotters\n".  When
// no block can be had the recording is abandoned (reported once) and the
// steps are still executed.
void quivane_opengl_flipbook_plotters(int i, int which, int code, int i1 = 0, int i2 = 0,
                                      float f1 = 0, float f2 = 0, float f3 = 0, float f4 = 0);
// While flipbook playback runs: executes plotter i's recorded list of the
// kind (1 curves, 0 markers).  The number of vertices replayed.
int replay_flipbook_plotters(int i, int which);
// The operations of a recorded list in order (decoding stops at a block
// whose used count or contents are not sound).
std::vector<Plotter_op> plotter_list_ops(const Display_object_rec *list);
// Mode 0 hands both tables over to the arrays (the tables are left empty),
// mode 1 installs the arrays as the tables.
void curve_object_on_plotter(Display_object_rec **curves, Display_object_rec **markers, int mode);
// Forgets the lists without freeing them (their owner is the flipbook).
void plotter_lists_forget();
