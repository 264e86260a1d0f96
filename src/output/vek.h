// The vector-print library: OpenGL drawing captured in feedback mode and
// written as a vector page (PostScript, EPS, HP-GL/2 or CGM) through the
// back end of the page's device.
//
// One page at a time: vekBeginPage opens it on a stream that the library
// closes at vekEndPage; each vekSetViewport and the final vekEndPage write
// what was captured since the previous one.  Between vekBegin and vekEnd GL
// is in feedback mode and the ordinary drawing code fills the capture.
// Errors are sticky: the first one stays until vekGetError reads it, and
// until then every call but the six named below does nothing.
#pragma once

#include <cstdio>

// ---- error codes (vekGetError, vekGetErrorMsg) ------------------------------------
#define VEK_NO_ERROR 0
#define VEK_PARAM_ERROR 1
#define VEK_RESOURCE_ERROR 2
#define VEK_STATE_ERROR 3
#define VEK_IO_ERROR 4
#define VEK_GL_ERROR 5

// ---- tokens -----------------------------------------------------------------------
// Devices.
#define VEK_PS 16
#define VEK_EPS 17
#define VEK_HPGL2 18
#define VEK_CGM 19
// Colour models (vekSetDevice).
#define VEK_STYLE_COLOR 65
#define VEK_GRAY 66
#define VEK_RGB 67
#define VEK_CMYK 68
// Orientations (vekSetPage).
#define VEK_PORTRAIT 74
#define VEK_LANDSCAPE 75
// Capture kinds (vekBegin): 2-D kinds are drawn in capture order after the
// depth-sorted 3-D kinds; the COLOR kinds carry a colour per vertex.
#define VEK_2D 32
#define VEK_2D_COLOR 33
#define VEK_3D 34
#define VEK_3D_COLOR 35
// Group code (vekBeginGroup): the group's polygons are outlined along the
// group's boundary in the colour current at vekBeginGroup.
#define VEK_POLYGON_GROUP 80
// Viewport modes (vekSetViewport).
#define VEK_VIEWPORT 160
#define VEK_VIEWPORT_BORDER 161
#define VEK_VIEWPORT_FILL 162
#define VEK_VIEWPORT_BORDER_FILL 163
// Options (vekEnable, vekDisable).
#define VEK_SMOOTH 112
#define VEK_ZCULL 114
#define VEK_RLE_IMAGES 117
#define VEK_HP_HARDCLIP 118
#define VEK_BUFFER_ORDER 119
#define VEK_EPS_PREVIEW 123
#define VEK_AT_ORIGIN 124
#define VEK_CONNECT_LINES 126
// Integer settings (vekSetInteger).
#define VEK_SUBDIV_DEPTH 113
#define VEK_PS_LEVEL 115
#define VEK_CGM_ENCODING 116
#define VEK_PREVIEW_STEP 125
// Float settings (vekSetFloat).
#define VEK_ZCULL_RES 120
#define VEK_HP_UNITS 121
#define VEK_GAMMA 122
// Insertion points of vekInsertCommand.
#define VEK_CMD_BEFORE_HEADER 48
#define VEK_CMD_AFTER_HEADER 49
#define VEK_CMD_BEFORE_BUFFER 50
#define VEK_CMD_AFTER_BUFFER 51
#define VEK_CMD_BEFORE_TRAILER 52
#define VEK_CMD_AFTER_TRAILER 53

// ---- operations -------------------------------------------------------------------
// Makes context 0 current and resets it; called once by the graphics set-up.
void vekInit();
// The pending error code (0 none), cleared by the call.
int vekGetError();
// The text of an error code ("no error", "parameter error", ...).
const char *vekGetErrorMsg(int code);
// 0, or 8 once a flush of the page met a polygon too small for the z-cull raster.
int vekGetPageStatus();
// Opens a page on file (opened write-only, not for appending) for device
// 16..19; the strings name the document's creator, title and recipient.
// The library owns the stream from here and closes it at vekEndPage.
void vekBeginPage(int device, const char *creator, const char *title, const char *for_whom,
                  FILE *file);
// Writes the rest of the page and closes its stream.
void vekEndPage();
// Page size in inches, orientation 74 or 75, copies, margins in inches.
void vekSetPage(float width, float height, int orientation, int copies, float left, float right,
                float top, float bottom);
// Colour model (0 keeps the current one) and a device integer (not below 0).
void vekSetDevice(int model, int device_integer);
void vekEnable(int option);
void vekDisable(int option);
void vekSetInteger(int token, int value);
void vekSetFloat(int token, float value);
// Writes what was captured so far, then starts a viewport from the current
// GL viewport: mode 160..163, border and fill colours (r, g, b; may be null
// where the mode does not use them).
void vekSetViewport(int mode, const float *border, const float *fill);
// Style of the page (outside a capture) or of the capture: flags take the
// current GL colour, point size, line width and line stipple; width_scale
// multiplies point sizes and line widths.
void vekSetStyle(int colour, int point_size, int line_width, float width_scale, int dash);
// Starts a capture of a kind (32..35) for about size vertices.
void vekBegin(int kind, int size);
void vekEnd();
void vekBeginGroup(int code);
void vekEndGroup();
void vekSetColorMapSize(int n);
void vekSetColorMapEntry(int index, float red, float green, float blue);
// Font family 96..101, style 106..109, size in points, for text added later.
void vekSetFont(int family, int style, float size);
// A window rectangle as an image item, read at once: from the window's
// picture when one is given (vekWindowPicture), else from the window.
void vekImage(int x, int y, int width, int height);
// The window's picture, rendered by the caller (width x height RGBA bytes,
// bottom row first), from which the image items and the EPS preview are
// read in place of the window: what is on the screen over the window (a
// dialog) is then not in the page.  It must stay valid until the page is
// ended or another picture (null for none) is given.
void vekWindowPicture(const unsigned char *rgba, int width, int height);
// The picture the EPS preview is read from in place of the window's picture
// (the same form and lifetime; null for none): the whole scene, where the
// window's picture leaves out what the page draws over it.
void vekPreviewPicture(const unsigned char *rgba, int width, int height);
// A text item at the current raster position, at angle degrees.
void vekText(const char *text, float angle);
// Text copied into the output at an insertion point (48..53); the text must
// stay valid until the page is written.
void vekInsertCommand(int point, const char *text);
// Device coordinates of a window point.
void vekGetPageCoord(const float *x, const float *y, float *out);
// Window rectangle of the EPS preview picture (device 17).
void vekEPSPreview(int x, int y, int width, int height);
