// The inside of the vector-print library (see vek.h): the context record,
// the feedback buffers and their primitives, the item lists, the back-end
// table that every output format fills, and the GL entry points the
// library calls (a table, so that a test can stand in for GL where Mesa
// cannot go, such as colour-index mode).
//
// The context array, the back-end table and the GL table are owned by the
// library; the generator and the back ends read the context and write only
// what their own sections below say.
#pragma once

#include <GL/gl.h>

#include <cstddef>
#include <cstdio>
#include <vector>

#include "output/vek.h"

// ---- allocation -------------------------------------------------------------------
// Every block of the library comes from these (through the allocation gate,
// so that the failure paths can be reached on purpose).
void *vekrMalloc(size_t size);
void *vekrRealloc(void *block, size_t size);  // null block: a new one
void vekrFree(void *block);                    // null: nothing
char *vekrStrdup(const char *text);            // null for null or no memory

// ---- style ------------------------------------------------------------------------
struct Vek_style_rec {
  float color[3];      // r, g, b in 0..1
  float point_size;    // GL point size
  float line_width;    // GL line width
  float width_scale;   // multiplies point size and line width, not negative
  unsigned char dash;  // 1: lines are dashed
  int dash_repeat;     // GL line stipple repeat factor
  unsigned short dash_pattern;  // 16-bit stipple, bit 0 the first sixteenth
  char dash_text[66];  // the PostScript back end's text form of the dash, "" until built
};

// ---- item lists -------------------------------------------------------------------
struct Vek_text_item_rec {
  int family;         // font family 96..101
  int style;          // font style 106..109
  float size;         // points
  char *text;         // own copy
  float x, y, z;      // raster position, window coordinates
  float r, g, b;      // colour
  float angle;        // degrees
};
struct Vek_text_list_rec {
  Vek_text_item_rec **items;  // 16 pointers per block, every slot with its record
  int last;                   // index of the last item, -1 when empty
  int blocks;                 // blocks allocated
};

struct Vek_image_item_rec {
  int x, y;            // lower-left corner, window pixels
  int width, height;   // size in pixels (after subsampling the reduced size)
  unsigned char *pixels;  // width x height x 3 bytes RGB, bottom row first; null until read
};
struct Vek_image_list_rec {
  Vek_image_item_rec **items;  // 4 pointers per block
  int last;                    // index of the last item, -1 when empty
  int blocks;                  // blocks allocated
};

struct Vek_cmd_item_rec {
  int point;         // insertion point 48..53, 0 once written
  const char *text;  // the caller's text, not copied
};
struct Vek_cmd_list_rec {
  Vek_cmd_item_rec **items;  // 4 pointers per block
  int last;                  // index of the last item, -1 when empty
  int blocks;                // blocks allocated
};

// ---- feedback buffers and primitives ----------------------------------------------
enum {
  VEK_PRIM_POINT = 1,
  VEK_PRIM_LINE = 2,
  VEK_PRIM_POLYGON = 3,
  VEK_PRIM_EDGED_POLYGON = 4,  // a polygon of a group, its outline edges drawn separately
  VEK_PRIM_TEXT = 5,           // a text item captured inside the buffer
};

struct Vek_group_poly_rec {
  unsigned int edge_mask;  // bit i: edge from vertex i to i + 1 visible (last: the closing
                           // edge); edges from the 33rd on have no bit and are always drawn
  float *count;            // the polygon's vertex-count value in the feedback values
  float color[3];          // edge colour, the group's colour
};

struct Vek_prim_rec {
  unsigned char kind;    // VEK_PRIM_*
  unsigned char culled;  // 1 until the z-cull proves the primitive visible (lines, polygons)
  float min_depth;       // window z range, kinds 34 and 35 only
  float max_depth;
  void *data;  // point, line: its first vertex; polygon: its count value then the vertices;
               // edged polygon: its Vek_group_poly_rec; text: its Vek_text_item_rec
};

struct Vek_fb_buf_rec {
  int kind;                   // VEK_2D .. VEK_3D_COLOR
  Vek_style_rec style;        // the buffer's own style
  unsigned char own_style;    // 1 once vekSetStyle set the style in this capture
  unsigned char smooth;       // VEK_SMOOTH enabled in this capture
  float *values;              // feedback values, owned
  int per_vertex;             // values per vertex: 2, 3, 7 (RGBA) or 4 (colour index)
  int capacity;               // floats in values, as given to glFeedbackBuffer
  int filled;                 // values GL returned; 0 when none or on overflow
  Vek_prim_rec **prim_table;  // the primitives in capture order, owned
  int prim_count;
  int position;               // merge position of the generator, -1 when drained
  unsigned char connect_lines;  // VEK_CONNECT_LINES enabled (kind 32 only)
  unsigned char path_open;      // back ends: a joined line path is open
  int path_end[2];              // back ends: the last end point written
  Vek_prim_rec *prims;          // the primitive records, owned
  Vek_group_poly_rec *groups;   // one per polygon captured inside a group, owned
  int group_count;
  Vek_text_list_rec texts;      // items added while this buffer was captured
  Vek_image_list_rec images;
  Vek_cmd_list_rec commands;
};

// ---- the context ------------------------------------------------------------------
struct Vek_output_handles_rec;

struct Vek_context_rec {
  int state;              // 0 no page; 1 page open; +2 capturing; +4 group open
  int error;              // sticky error code, 0 none
  FILE *output;           // the page's stream, closed by the library
  int device;             // 16..19
  int gl_color_mode;      // GL_RGBA_MODE or GL_INDEX_MODE, read at vekBeginPage
  unsigned char header_written;  // the back end's document header is out
  int page_status;        // 0, or 8 after a z-cull met a polygon below one cell
  unsigned char zcull;         // option 114
  unsigned char buffer_order;  // option 119
  unsigned char smooth;        // option 112 for the whole page
  int subdiv_depth;            // setting 113, > 0
  int ps_level;                // setting 115, 1..3
  int cgm_encoding;            // setting 116, 144..146
  unsigned char rle_images;    // option 117
  unsigned char hp_hardclip;   // option 118
  float zcull_res;             // setting 120, cells per window pixel, > 0
  unsigned char eps_preview;   // option 123
  unsigned char at_origin;     // option 124
  int preview_step;            // setting 125, > 0
  float hp_units;              // setting 121, plotter units per inch, > 0
  double inverse_gamma;        // 1 / setting 122
  float *gamma_table;          // 1000 entries once a gamma other than 1 is set; owned
  float gl_viewport[4];        // x, y, width, height of the GL viewport at vekBeginPage
  float preview_rect[4];       // window rectangle of the EPS preview
  float sort_scale, inverse_sort_scale;  // working values of the depth sort
  int color_model;             // 65..68
  int orientation;             // 74, 75
  float origin_x, origin_y;    // lower-left corner of the drawable area, device units
  float draw_width, draw_height;  // drawable area, device units
  float page_width, page_height;  // whole page after orientation, device units
  float page_width_in, page_height_in;  // page size, inches
  float margins[4];            // left, right, top, bottom, inches
  int copies;
  Vek_style_rec style;         // default style of the page
  int color_map_size;
  float *color_map[3];         // red, green, blue arrays; owned
  char *creator, *title, *for_whom;  // header strings; owned
  int font_family, font_style;
  float font_size;
  Vek_fb_buf_rec **buffers;    // feedback buffers since the last flush; owned
  int buffer_blocks;           // capacity in blocks of 8, -1 when there is no list
  int current_buffer;          // index of the last buffer, -1 when none
  Vek_text_list_rec texts;     // page items added outside a capture
  Vek_image_list_rec images;
  Vek_cmd_list_rec commands;
  int *work;                   // scratch ints of the group processing; owned
  size_t work_bytes;
  // Beyond the page's own fields: the GL attributes pushed at vekBeginPage
  // are popped once, and a page whose flush failed has lost its stream.
  unsigned char attrib_pushed;  // 1 while the page's glPushAttrib is not undone
  unsigned char abandoned;      // 1 after a failed flush: calls are no-ops until the next page
  Vek_output_handles_rec *handles;  // the back-end table of the page
};

#define VEK_CONTEXTS 3
extern Vek_context_rec Vek_contexts[VEK_CONTEXTS];
extern int Vek_current;  // index of the current context, -1 before vekInit
// The current context, or null before vekInit.
Vek_context_rec *vekrContext();
void vekrSetError(Vek_context_rec *ctx, int code);
void vekrResetContext(Vek_context_rec *ctx);
void vekrComputePageLayout(Vek_context_rec *ctx);
void vekrGetCurrentColor(Vek_context_rec *ctx, float color[3]);
// The current capture buffer, null when not capturing.
Vek_fb_buf_rec *vekrCurrentBuffer(Vek_context_rec *ctx);

// ---- the back-end table -----------------------------------------------------------
// Sixteen members, in this order; every back end fills all of them.
struct Vek_output_handles_rec {
  void (*pageHeader)(Vek_context_rec *ctx);   // writes once a page, sets header_written
  void (*pageTrailer)(Vek_context_rec *ctx);
  void (*setColor)(Vek_context_rec *ctx, const float *color, int attribute);
  const float *(*setEdgeColor)(Vek_context_rec *ctx, const float *color);
  void (*primOperator)(Vek_context_rec *ctx, int count, int kind);
  void (*drawPrim)(Vek_context_rec *ctx, Vek_fb_buf_rec *buf, Vek_prim_rec *prim);
  void (*setStyle)(Vek_context_rec *ctx, const Vek_style_rec *style);
  void (*beginViewport)(Vek_context_rec *ctx, const int viewport[4], const float *border,
                        const float *fill, int mode);
  int (*drawImage)(Vek_context_rec *ctx, Vek_image_item_rec *image);  // 0 on failure
  void (*drawText)(Vek_context_rec *ctx, Vek_text_item_rec *text);
  void (*setFont)(Vek_context_rec *ctx, Vek_text_item_rec *text);
  void (*setupPage)(Vek_context_rec *ctx);
  void (*pageCoord)(const float *vertex, float *out);
  int (*addSubdVertex)(Vek_context_rec *ctx, const float *device_xy, int edge_visible);
  void (*endGroup)(Vek_context_rec *ctx, Vek_fb_buf_rec *buf);
  void (*flushSubdPrim)(Vek_context_rec *ctx, int kind, int count);
};

// Fills the table with one back end's sixteen functions.
typedef void (*Vek_fill_handles_fn)(Vek_output_handles_rec *table);
// The back end of a device (16..19): installs the filler used by the pages
// of that device and returns the one it replaces.  A device without a back
// end cannot open a page (resource error).  The built-in back ends are
// listed in vek_backend.cpp.
Vek_fill_handles_fn vekrSetBackEnd(int device, Vek_fill_handles_fn fill);
// Fills the table for the context's device; returns the device, or 0 when
// the device has no back end (the table is then unchanged).
int vekrOutputHandles(Vek_context_rec *ctx);
Vek_output_handles_rec *vekrGetOutputHandles();

// The window-to-device mapping every back end keeps for its page.
struct Vek_map_rec {
  float sx, tx, sy, ty;  // device = trunc(window * s + t), per axis
};
// The mapping of the context's page: the GL viewport at vekBeginPage onto
// the drawable area.
void vekrMapSetup(const Vek_context_rec *ctx, Vek_map_rec *map);
// A window point and a window rectangle in device units; rectangles that
// touch in the window touch on the page.
void vekrMapPoint(const Vek_map_rec *map, float x, float y, int out[2]);
void vekrMapRect(const Vek_map_rec *map, float x, float y, float w, float h, int out[4]);
// A colour component through the page gamma (0..1).
float vekrGammaComponent(const Vek_context_rec *ctx, float c);

// What the back ends' drawPrim decide alike: a primitive hidden by the
// z-cull (a depth-sorted buffer with the option on) is skipped; a colour
// buffer (kinds 33, 35 outside the style-colour model) colours each
// primitive from its vertices; a smooth one (page or buffer option, RGBA)
// is cut into pieces by the colour subdivision; a primitive's style is its
// buffer's own or the page's.
bool vekrSkipsCulled(const Vek_context_rec *ctx, const Vek_fb_buf_rec *buf,
                     const Vek_prim_rec *prim);
bool vekrColourBuffer(const Vek_context_rec *ctx, const Vek_fb_buf_rec *buf);
bool vekrSubdivides(const Vek_context_rec *ctx, const Vek_fb_buf_rec *buf);
const Vek_style_rec *vekrPrimStyle(const Vek_context_rec *ctx, const Vek_fb_buf_rec *buf);
// Bit k of an edged polygon's mask; edges past the 32nd have none and show.
int vekrEdgeVisible(unsigned int mask, int k);

// The store of subdivision vertices a back end keeps between
// addSubdVertex and flushSubdPrim.
struct Vek_subd_store_rec {
  float xy[8][2];  // device x, y
  int edge[8];     // 1: the edge from this vertex to the next is visible
  int count;       // vertices stored, 0..8
};
// Stores a vertex: its index, or -1 when the store is full.
int vekrSubdStoreAdd(Vek_subd_store_rec *store, const float *device_xy, int edge_visible);
// The first count stored vertices (at most those stored) as device ints,
// x and y of each, and empties the store: how many.
int vekrSubdStoreTake(Vek_subd_store_rec *store, int count, int xy[16]);

// The device points of n vertices (pv values apart), x and y of each.
std::vector<int> vekrMapVertices(const Vek_map_rec *map, const float *v, int n, int pv);
// pageCoord of every back end: the device point of a vertex, as floats.
void vekrMapCoord(const Vek_map_rec *map, const float *vertex, float *out);
// A segment (device points) of a buffer that joins its lines: 0 when it
// opens the buffer's path, 1 when it continues it (it starts where the
// last one ended), 2 when the open path ends and a new one opens.  The
// segment's end becomes the path's end.
int vekrJoinSegment(Vek_fb_buf_rec *buf, const int p0[2], const int p1[2]);

// The font a back end wrote last; false, and it takes the text's font,
// when the text's differs.
struct Vek_font_rec {
  int family, style;  // 0 unknown
  float size;
};
bool vekrSameFont(Vek_font_rec *last, const Vek_text_item_rec *text);

// ---- feedback buffers (vek_fbbuf.cpp) ---------------------------------------------
// Adds a buffer of kind for *size vertices; *size becomes the floats given to GL.
int vekrNewFBBuf(Vek_context_rec *ctx, int kind, int *size);
int vekrPrepFBBuf(Vek_context_rec *ctx, Vek_fb_buf_rec *buf);
void vekrFreeFBBufList(Vek_context_rec *ctx);
void vekrDefaultStyle(Vek_context_rec *ctx, Vek_style_rec *style, int black);
// The vertex count of a polygon primitive and its first vertex.
int vekrPolyCount(const Vek_prim_rec *prim);
float *vekrPolyVertices(const Vek_prim_rec *prim);

// ---- item lists (vek_items.cpp) ---------------------------------------------------
int vekrAddImageItem(Vek_image_list_rec *list, int x, int y, int width, int height);
void vekrClearImageList(Vek_image_list_rec *list);
int vekrReadPixels(Vek_context_rec *ctx, Vek_image_item_rec *item, int x_step, int y_step);
// The preview's pixels, every step-th of each row and column: from the
// preview's picture when one is given (vekPreviewPicture), else as
// vekrReadPixels reads them.
int vekrReadPreviewPixels(Vek_context_rec *ctx, Vek_image_item_rec *item, int step);
int vekrAddCmdItem(Vek_context_rec *ctx, Vek_cmd_list_rec *list, int point, const char *text);
void vekrClearCmdList(Vek_cmd_list_rec *list);
int vekrAddTextItem(Vek_context_rec *ctx, Vek_text_list_rec *list, const char *text, float angle,
                    const float position[3], const float color[3]);
void vekrClearTextList(Vek_text_list_rec *list);

// ---- generation (vek_generate.cpp) ------------------------------------------------
int vekrGenerate(Vek_context_rec *ctx, bool final);
void vekrWriteCommands(Vek_context_rec *ctx, int point, Vek_cmd_list_rec *list);
void vekrEndPageOutput(Vek_context_rec *ctx);
int vekrGenerateOrdered(Vek_context_rec *ctx);
// The buffers interleaved by the far depth of the primitive at each one's
// position, equal depths to the buffer begun first: a heap of the buffers
// with a position (every buffer looked at in turn when a depth is not a
// number).  After the top buffer's position moved (to -1 when it has no
// more), vekrMergeMoved puts it back in its place.
struct Vek_merge_rec {
  int *heap;  // buffer indices
  int count;
  bool scan;
};
int vekrMergeStart(Vek_context_rec *ctx, Vek_merge_rec *merge);  // 0 when memory ran out
Vek_fb_buf_rec *vekrMergeTop(Vek_context_rec *ctx, Vek_merge_rec *merge);  // null: none left
void vekrMergeMoved(Vek_context_rec *ctx, Vek_merge_rec *merge);
void vekrMergeEnd(Vek_merge_rec *merge);
// The drawing steps both orders share (images and commands of the buffers,
// the depth-ordered primitives that next hands out: 1 one more, 0 none
// left, -1 failure; then the in-order buffers, after their own styles, or
// after the own style of every buffer with every_own_style).  0 on failure.
int vekrDrawBuffers(Vek_context_rec *ctx, int (*prepare)(Vek_context_rec *),
                    int (*next)(Vek_context_rec *, Vek_fb_buf_rec **, Vek_prim_rec **),
                    bool every_own_style);
int vekrGenerateSorted(Vek_context_rec *ctx);
int vekrZcull(Vek_context_rec *ctx);
void vekrSubdOhSetup();  // vek_color.cpp
// The EPS preview (vek_preview.cpp): the 32-byte placeholder at the start
// of the stream (1 written, 0 not); at the end of the page the TIFF picture
// of the preview rectangle appended and the header filled in (1, or 0).
int vekrWritePreviewHeader(Vek_context_rec *ctx);
int vekrWritePreview(Vek_context_rec *ctx);
// One 12-byte little-endian TIFF directory entry.
void vekrWriteTiffEntry(FILE *fp, int tag, int type, unsigned int count, unsigned int value);

// ---- colour and subdivision (vek_color.cpp) ---------------------------------------
// A vertex of the colour subdivision.
struct Vek_subd_vertex_rec {
  float x, y;     // window coordinates
  float r, g, b;  // colour
};
// The mean colour of count vertices (RGBA) into the first vertex's colour.
void vekrAvgColor(Vek_context_rec *ctx, Vek_fb_buf_rec *buf, float *vertices, int count);
void vekrGrayColor(float *color);  // r, g, b in; the grey value in color[0]
void vekrCMYKColor(float *color);  // r, g, b in; c, m, y, k out (4 floats)
// The local time as ctime gives it, without the newline (static storage).
const char *vekrGetDate();
void vekrLineSubd(Vek_context_rec *ctx, Vek_fb_buf_rec *buf, Vek_prim_rec *prim);
void vekrPolySubd(Vek_context_rec *ctx, Vek_fb_buf_rec *buf, Vek_prim_rec *prim);
void vekrLineSubdStep(Vek_context_rec *ctx, Vek_fb_buf_rec *buf, int depth,
                      const Vek_subd_vertex_rec *v0, const Vek_subd_vertex_rec *v1);
void vekrTriSubdStep(Vek_context_rec *ctx, Vek_fb_buf_rec *buf, int depth,
                     const Vek_subd_vertex_rec *a, const Vek_subd_vertex_rec *b,
                     const Vek_subd_vertex_rec *c, int kind, int flag1, int flag2, int flag3);
void vekrCopyColor(Vek_subd_vertex_rec *vertex, const float *color);

// ---- depth sort (vek_sort.cpp) ----------------------------------------------------
// One primitive taking part in the depth sort of a flush.
struct Vek_sort_node_rec {
  unsigned char piece;   // 1: made for a split piece (owns its primitive)
  unsigned char moved;   // 1: once moved to the front
  unsigned char dead;    // 1: its primitive was replaced by split pieces (the flag byte, kept here)
  float depth;           // its primitive's far depth, kept here for the list walks
  Vek_prim_rec *prim;
  Vek_fb_buf_rec *buf;
  float xmin, ymin, xmax, ymax;  // 2-D extent; xmin 1000000 until computed
  Vek_sort_node_rec *next;
  Vek_sort_node_rec *prev;       // the node before it in the list
  unsigned char passed;          // 1: the head went past it (drawn or replaced)
  long long order;               // its place among the nodes of equal depth
  unsigned long long seen;       // the last screen-grid search that met it
};
// A point of the geometric tests: x, y, z.
struct Vek_point_rec {
  double x, y, z;
};
int vekrCompareDepth(const Vek_prim_rec *a, const Vek_prim_rec *b);
int vekrOverlapTest(Vek_context_rec *ctx, Vek_sort_node_rec *p, Vek_sort_node_rec *q);
void vekrMoveToFront(Vek_sort_node_rec *q);
void vekrInsertByDepth(Vek_sort_node_rec *start, Vek_sort_node_rec *node);
int vekrFindCrossingEdge(const Vek_point_rec *a, int na, const Vek_point_rec *b, int nb);
int vekrVertexInside(const Vek_point_rec *a, int na, const Vek_point_rec *b, int nb, int *marks);
int vekrSegmentsCross(const Vek_point_rec &a, const Vek_point_rec &b, const Vek_point_rec &c,
                      const Vek_point_rec &d);
int vekrChordInside(const Vek_point_rec &a, const Vek_point_rec &b, const Vek_point_rec *poly,
                    int n);
int vekrPointOnSegment(const Vek_point_rec &p, const Vek_point_rec &s0, const Vek_point_rec &s1);
int vekrPlane(const Vek_prim_rec *prim, int per_vertex, double plane[4]);
void vekrExtent2D(Vek_sort_node_rec *node, int per_vertex);
void vekrScaleXY(float factor, Vek_prim_rec *prim, int per_vertex);
// x, y, z of the vertices, the first repeated at the end (room for count + 1).
int vekrCopyVertices(const Vek_prim_rec *prim, int per_vertex, Vek_point_rec *out);
// The vertex count of a line, polygon or edged polygon (others 0).
int vekrPrimVertexCount(const Vek_prim_rec *prim);

// ---- z-cull and partition (vek_zcull.cpp) -----------------------------------------
// A vertex of a partition chain.
struct Vek_part_node_rec {
  double x, y, z;        // window coordinates
  float r, g, b;         // colour (kind 35), the index in r in colour-index mode
  int side;              // -1, 0, +1 against the current plane
  int edge;              // the edge from this node to the next is visible
  Vek_part_node_rec *next;
};
// A piece cut from a primitive.
struct Vek_piece_rec {
  unsigned char kind;        // VEK_PRIM_LINE, _POLYGON or _EDGED_POLYGON
  int count;                 // vertices, the closing node not counted
  Vek_part_node_rec *chain;  // polygons end with a closing node at the first vertex
  Vek_prim_rec *source;      // the primitive it was cut from
};
int vekrPartition(Vek_prim_rec *a, int pva, const double plane_a[4], Vek_prim_rec *b, int pvb,
                  const double plane_b[4], Vek_piece_rec **pieces);
int vekrEdgePartition(Vek_prim_rec *p, int pv, const Vek_point_rec &e1, const Vek_point_rec &e2,
                      Vek_piece_rec **pieces);
int vekrAddPiece(Vek_piece_rec *piece, Vek_prim_rec *source, Vek_fb_buf_rec *buf);

// ---- the PostScript and EPS back end (vek_ps.cpp) ---------------------------------
void vekrPSOutputHandles(Vek_output_handles_rec *table);
void vekrPSPageHeader(Vek_context_rec *ctx);
void vekrPSPageTrailer(Vek_context_rec *ctx);
void vekrPSSetColor(Vek_context_rec *ctx, const float *color, int attribute);
const float *vekrPSSetEdgeColor(Vek_context_rec *ctx, const float *color);
void vekrPSPrimOperator(Vek_context_rec *ctx, int count, int kind);
void vekrPSDrawPrim(Vek_context_rec *ctx, Vek_fb_buf_rec *buf, Vek_prim_rec *prim);
void vekrPSSetStyle(Vek_context_rec *ctx, const Vek_style_rec *style);
void vekrPSBeginViewport(Vek_context_rec *ctx, const int viewport[4], const float *border,
                         const float *fill, int code);
int vekrPSDrawImage(Vek_context_rec *ctx, Vek_image_item_rec *image);
void vekrPSDrawText(Vek_context_rec *ctx, Vek_text_item_rec *text);
void vekrPSSetFont(Vek_context_rec *ctx, Vek_text_item_rec *text);
void vekrPSSetupPage(Vek_context_rec *ctx);
void vekrPSPageCoord(const float *vertex, float *out);
int vekrPSAddSubdVertex(Vek_context_rec *ctx, const float *device_xy, int edge_visible);
void vekrPSEndGroup(Vek_context_rec *ctx, Vek_fb_buf_rec *buf);
void vekrPSFlushSubdPrim(Vek_context_rec *ctx, int kind, int count);
// The page's raster images: hexadecimal colorimage (level 1), image
// dictionary through ASCII85 and optionally RunLength (levels 2, 3).
int vekrPSImageHex(Vek_context_rec *ctx, Vek_image_item_rec *image);
int vekrPSImageFiltered(Vek_context_rec *ctx, Vek_image_item_rec *image);
void vekrPSASCII85(Vek_context_rec *ctx, const unsigned char *bytes, size_t count);

// ---- the HP-GL/2 back end (vek_hpgl.cpp) ------------------------------------------
void vekrHPOutputHandles(Vek_output_handles_rec *table);
void vekrHPPageHeader(Vek_context_rec *ctx);
void vekrHPPageTrailer(Vek_context_rec *ctx);
void vekrHPSetColor(Vek_context_rec *ctx, const float *color, int attribute);
const float *vekrHPSetEdgeColor(Vek_context_rec *ctx, const float *color);
void vekrHPPrimOperator(Vek_context_rec *ctx, int count, int kind);
void vekrHPDrawPrim(Vek_context_rec *ctx, Vek_fb_buf_rec *buf, Vek_prim_rec *prim);
void vekrHPSetStyle(Vek_context_rec *ctx, const Vek_style_rec *style);
void vekrHPBeginViewport(Vek_context_rec *ctx, const int viewport[4], const float *border,
                         const float *fill, int code);
int vekrHPDrawImage(Vek_context_rec *ctx, Vek_image_item_rec *image);
void vekrHPDrawText(Vek_context_rec *ctx, Vek_text_item_rec *text);
void vekrHPSetFont(Vek_context_rec *ctx, Vek_text_item_rec *text);
void vekrHPSetupPage(Vek_context_rec *ctx);
void vekrHPPageCoord(const float *vertex, float *out);
int vekrHPAddSubdVertex(Vek_context_rec *ctx, const float *device_xy, int edge_visible);
void vekrHPEndGroup(Vek_context_rec *ctx, Vek_fb_buf_rec *buf);
void vekrHPFlushSubdPrim(Vek_context_rec *ctx, int kind, int count);

// ---- the CGM back end (vek_cgm.cpp) -----------------------------------------------
void vekrCGMOutputHandles(Vek_output_handles_rec *table);
void vekrCGMPageHeader(Vek_context_rec *ctx);
void vekrCGMPageTrailer(Vek_context_rec *ctx);
void vekrCGMSetColor(Vek_context_rec *ctx, const float *color, int element);
const float *vekrCGMSetEdgeColor(Vek_context_rec *ctx, const float *color);
void vekrCGMPrimOperator(Vek_context_rec *ctx, int count, int kind);
void vekrCGMDrawPrim(Vek_context_rec *ctx, Vek_fb_buf_rec *buf, Vek_prim_rec *prim);
void vekrCGMSetStyle(Vek_context_rec *ctx, const Vek_style_rec *style);
void vekrCGMBeginViewport(Vek_context_rec *ctx, const int viewport[4], const float *border,
                          const float *fill, int code);
int vekrCGMDrawImage(Vek_context_rec *ctx, Vek_image_item_rec *image);
void vekrCGMDrawText(Vek_context_rec *ctx, Vek_text_item_rec *text);
void vekrCGMSetFont(Vek_context_rec *ctx, Vek_text_item_rec *text);
void vekrCGMSetupPage(Vek_context_rec *ctx);
void vekrCGMPageCoord(const float *vertex, float *out);
int vekrCGMAddSubdVertex(Vek_context_rec *ctx, const float *device_xy, int edge_visible);
void vekrCGMEndGroup(Vek_context_rec *ctx, Vek_fb_buf_rec *buf);
void vekrCGMFlushSubdPrim(Vek_context_rec *ctx, int kind, int count);

// ---- the GL entry points ----------------------------------------------------------
struct Vek_gl_rec {
  void (*FeedbackBuffer)(GLsizei size, GLenum type, GLfloat *buffer);
  GLint (*RenderMode)(GLenum mode);
  void (*PassThrough)(GLfloat token);
  void (*Finish)();
  void (*GetIntegerv)(GLenum name, GLint *out);
  void (*GetFloatv)(GLenum name, GLfloat *out);
  void (*GetBooleanv)(GLenum name, GLboolean *out);
  void (*PushAttrib)(GLbitfield mask);
  void (*PopAttrib)();
  void (*Disable)(GLenum cap);
  void (*PixelStorei)(GLenum name, GLint value);
  void (*ReadBuffer)(GLenum mode);
  void (*ReadPixels)(GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type,
                     GLvoid *pixels);
  // Reads the RGB pixels of the window rectangle at (x, y) (from the lower
  // left) as the screen shows them, rows from the bottom, packed: 1, or 0
  // when it cannot and the GL read of the front buffer serves.  May be null.
  int (*ReadShown)(int x, int y, int w, int h, unsigned char *rgb) = nullptr;
};
// The table the library calls; the real GL unless a test replaced it.
extern Vek_gl_rec Vek_gl;
// The real GL entry points.
Vek_gl_rec vekrRealGl();
