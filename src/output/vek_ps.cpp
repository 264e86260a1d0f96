// The PostScript and EPS back end of the vector-print library (devices 16
// and 17): a one-page, DSC-conforming document of language level 1 to 3
// with a small prolog dictionary "vekdict" of drawing procedures, the page
// body in integer device units (1/7200 inch) under a scale of 0.01, and
// the raster images of the page (hexadecimal at level 1, ASCII85 with an
// optional run-length filter at levels 2 and 3).
//
// Owns the back end's state for the page being written (statics below):
// the window-to-device mapping, the caches of what was last written, the
// pending viewport border, the saved edge colour and the store of
// subdivision vertices.  The page header resets all of it.
#include <cmath>
#include <cstring>

#include "output/vek_internal.h"

namespace {

// Turns window-space points, lines, polygons, texts and images into PostScript operators written
// straight to ctx->output. vekrPSOutputHandles hands the drawing functions out as a table:
// vekrPSSetupPage fills the mapping, vekrPSPageHeader writes the prolog and opens the page,
// vekrPSBeginViewport opens a clipped gsave level for the primitives that follow, and
// vekrPSPageTrailer closes what is open. Colour, font and style setters compare with the values
// cached in Ps and write only on a change, so code that emits a grestore must also forget those
// caches. Ps is a single static record, so only one page can be under way at a time.
struct Ps_state_rec {
  Vek_map_rec map;            // window to device units
  int viewport_open;          // 1 once a viewport's "gsave setcp" is out
  int border[4];              // pending border rectangle, border[0] -1 when none
  float border_color[3];      // its colour
  float color[3];             // last colour written, -1 unknown
  float style_color[3];       // last style colour passed to setStyle, -1 unknown
  int line_width;             // last line width written, -1 unknown
  int dot_radius;             // last dot radius written, -1 unknown
  int dash_on;                // a dash pattern is active
  char dash_text[66];         // the dash last written
  int font_family, font_style;  // last font written, 0 unknown
  float font_size;
  float edge_color[3];        // saved by setEdgeColor
  float subd[8][2];           // subdivision vertices, device x and y
  int subd_edge[8];           // their edge-visible flags
  int subd_count;
};
// Static storage starts as zeros, and a border[0] of 0 counts as a pending border, so
// vekrPSPageHeader has to run before a viewport is begun or the trailer is written.
Ps_state_rec Ps;

// Marks a cached value that no real colour component, line width or dot radius should equal, so
// the next setter call writes its operator.
const int Unknown = -1;

// Forgets what the interpreter's graphics state holds. It is needed after a grestore, which brings
// back an older colour, width, dash and font without the caches noticing; a stale cache would then
// suppress an operator the page needs. The pending border, the mapping and the subdivision
// vertices are left alone.
void reset_caches() {
  for (int i = 0; i < 3; i++) Ps.color[i] = Ps.style_color[i] = (float)Unknown;
  Ps.line_width = Ps.dot_radius = Unknown;
  Ps.dash_on = 0;
  Ps.dash_text[0] = '\0';
  Ps.font_family = Ps.font_style = 0;
  Ps.font_size = 0.0f;
}

// Tells whether primitives are drawn in their own vertex colours. With VEK_STYLE_COLOR the answer
// is false even for colour buffers, so the colour set from the style stays in force.
bool colour_buffer(const Vek_context_rec *ctx, const Vek_fb_buf_rec *buf) {
  return (buf->kind == VEK_2D_COLOR || buf->kind == VEK_3D_COLOR) &&
         ctx->color_model != VEK_STYLE_COLOR;
}

// Maps a window point to device units and prints it. The format must hold exactly two %d
// conversions, for x and then y; callers put operators and spacing into the same string.
void point(Vek_context_rec *ctx, const float *v, const char *format) {
  int d[2];
  vekrMapPoint(&Ps.map, v[0], v[1], d);
  fprintf(ctx->output, format, d[0], d[1]);
}

// The page-level definitions of a viewport rectangle.
void viewport_defs(Vek_context_rec *ctx, const int r[4]) {
  // These four names are shared by setcp, vpborder and vpfill in the prolog, so they must be
  // written right before the operator that is meant to use them.
  fprintf(ctx->output, "/vekVPX %d def\n/vekVPY %d def\n/vekVPW %d def\n/vekVPH %d def\n", r[0],
          r[1], r[2], r[3]);
}

// Strokes the border that vekrPSBeginViewport put aside. It runs once the viewport's contents are
// out and its clip is gone, so the border lies on top of the contents and is not cut by the clip.
// Callers must have written the closing grestore first.
void draw_pending_border(Vek_context_rec *ctx) {
  if (Ps.border[0] == -1) return;
  viewport_defs(ctx, Ps.border);
  // The caches are dropped before the colour is set, so the border colour is written even if it
  // equals the last colour used inside the closed viewport.
  reset_caches();
  vekrPSSetColor(ctx, ctx->color_model == VEK_STYLE_COLOR ? ctx->style.color : Ps.border_color, 0);
  fputs("vpborder\n", ctx->output);
  Ps.border[0] = -1;
}

// The dash text of a style: the runs of the 16 pattern bits from bit 0
// up, at most 5 of them, each in hundredths of a point.
void build_dash_text(Vek_style_rec *s) {
  // Each run gives a dash and gap pair, so on and off lengths keep their places in the array
  // whichever comes first. With pattern 0x00FF and repeat 1, bits 0 to 7 give "800 0 " and bits 8
  // to 15 give "0 800 ", so the text is "[800 0 0 800 ]".
  char *t = s->dash_text;
  size_t n = 0;
  const size_t cap = sizeof s->dash_text;
  n += (size_t)snprintf(t + n, cap - n, "[");
  int bit = 0, runs = 0;
  while (bit < 16 && runs < 5) {
    const int on = (s->dash_pattern >> bit) & 1;
    int len = 0;
    while (bit < 16 && (((s->dash_pattern >> bit) & 1) == on)) {
      len++;
      bit++;
    }
    const int units = len * s->dash_repeat * 100;
    n += (size_t)snprintf(t + n, cap - n, on ? "%d 0 " : "0 %d ", units);
    // snprintf returns the length it wanted, not what it stored, so n is pulled back inside the
    // buffer; otherwise cap - n would wrap around to a huge size in the next call.
    if (n >= cap) n = cap - 1;
    runs++;
  }
  snprintf(t + n, cap - n, "]");
}

// Builds the PostScript font name from the family and style codes. Symbol takes no suffix, Times
// has its own words for upright and slanted faces, and an unlisted style gives the bare family
// name; family 98 with style 109 gives Times-BoldItalic, family 97 with the same style
// Helvetica-BoldOblique.
void font_name(int family, int style, char *out, size_t cap) {
  const char *base = family == 98 ? "Times"
                     : family == 99 || family == 101 ? "Courier"
                     : family == 100 ? "Symbol"
                                     : "Helvetica";  // 97, and 96 which has no face of its own
  const bool times = family == 98;
  const char *suffix = "";
  if (family != 100) {
    switch (style) {
      case 106: suffix = times ? "-Roman" : ""; break;
      case 107: suffix = "-Bold"; break;
      case 108: suffix = times ? "-Italic" : "-Oblique"; break;
      case 109: suffix = times ? "-BoldItalic" : "-BoldOblique"; break;
    }
  }
  snprintf(out, cap, "%s%s", base, suffix);
}

// A text as a PostScript string body: parentheses and backslashes
// escaped, bytes outside printable ASCII as octal.
void write_ps_string(FILE *f, const char *text) {
  for (const unsigned char *p = (const unsigned char *)text; *p; p++) {
    if (*p == '(' || *p == ')' || *p == '\\')
      fprintf(f, "\\%c", *p);
    else if (*p < 32 || *p > 126)
      fprintf(f, "\\%03o", *p);
    else
      fputc(*p, f);
  }
}

// A polygon of any vertex count: the prolog's operators for 3 to 5
// vertices, an explicit path for more.
void write_polygon(Vek_context_rec *ctx, const float *v, int n, int pv, int kind) {
  // The prolog has no operator for more than five vertices, so the path is spelled out and filled
  // at once, without going through vekrPSPrimOperator.
  if (n > 5) {
    fputs("newpath", ctx->output);
    for (int i = 0; i < n; i++) point(ctx, v + (size_t)i * pv, i ? " %d %d lineto" : " %d %d moveto");
    fputs(" closepath fill\n", ctx->output);
    return;
  }
  // Vertices are pushed as operands before the operator. T, Q and P take them from the top of the
  // stack, so the path starts at the last vertex; the filled shape is the same.
  for (int i = 0; i < n; i++) point(ctx, v + (size_t)i * pv, "%d %d ");
  vekrPSPrimOperator(ctx, n, kind);
}

// Writes one segment whose two vertices lie per_vertex floats apart. In a buffer with
// connect_lines it keeps a path open across calls, with path_open and path_end carrying the state
// in the buffer; vekrPSEndGroup must then be called to stroke the last path.
void draw_line(Vek_context_rec *ctx, Vek_fb_buf_rec *buf, float *a) {
  const int pv = buf->per_vertex;
  float *b = a + pv;
  if (buf->connect_lines) {
    int p0[2], p1[2];
    vekrMapPoint(&Ps.map, a[0], a[1], p0);
    vekrMapPoint(&Ps.map, b[0], b[1], p1);
    if (!buf->path_open) {
      fprintf(ctx->output, "%d %d %d %d PS\n", p0[0], p0[1], p1[0], p1[1]);
      // Ends are compared as mapped integers, not as floats, so two window points that round to
      // the same device unit count as joined.
      buf->path_open = 1;
    } else if (p0[0] == buf->path_end[0] && p0[1] == buf->path_end[1]) {
      fprintf(ctx->output, "%d %d PC\n", p1[0], p1[1]);
    } else {
      fprintf(ctx->output, "PE\n%d %d %d %d PS\n", p0[0], p0[1], p1[0], p1[1]);
    }
    buf->path_end[0] = p1[0];
    buf->path_end[1] = p1[1];
    return;
  }
  if (colour_buffer(ctx, buf)) {
    // The colour is read from the first vertex after the averaging call, so the vertex data in the
    // buffer is working space here and not a constant input.
    vekrAvgColor(ctx, buf, a, 2);
    vekrPSSetColor(ctx, a + 3, 0);
  }
  point(ctx, a, "%d %d");
  point(ctx, b, " %d %d L\n");
}

// ---- images -----------------------------------------------------------------------

int components(const Vek_context_rec *ctx, bool filtered) {
  switch (ctx->color_model) {
    case VEK_RGB: return 3;
    case VEK_CMYK: return 4;
    case VEK_STYLE_COLOR: return filtered ? 3 : 1;  // the page's colour space is RGB then
    default: return 1;
  }
}

// Weighted luminance, rounded down: the pixel 200, 100, 50 gives 59.8 + 58.7 + 5.7 = 124.2, stored
// as 124.
unsigned char gray_of(const unsigned char *p) {
  return (unsigned char)std::floor(0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]);
}

// Takes the part common to cyan, magenta and yellow out as black. The pixel 200, 100, 50 has
// complements 55, 155, 205, so black is 55 and the result is 0, 100, 150, 55.
void cmyk_of(const unsigned char *p, unsigned char out[4]) {
  const int c = 255 - p[0], m = 255 - p[1], y = 255 - p[2];
  const int k = std::min(std::min(c, m), std::min(y, 255));
  const int v[4] = {c - k, m - k, y - k, k};
  for (int i = 0; i < 4; i++) out[i] = (unsigned char)std::min(255, std::max(0, v[i]));
}

// The ASCII85 encoder: 4 bytes at a time, lines of 78 characters.
struct Ascii85 {
  FILE *out = nullptr;
  unsigned char group[4] = {};
  int have = 0;
  // The counter is shared by every encoder object and goes back to 0 in finish, so two streams
  // must not be interleaved.
  static int line;  // characters on the current output line

  void emit(char c) {
    fputc(c, out);
    if (++line == 78) {
      fputc('\n', out);
      line = 0;
    }
  }
  void put(unsigned char b) {
    group[have++] = b;
    if (have < 4) return;
    have = 0;
    const unsigned long v = ((unsigned long)group[0] << 24) | ((unsigned long)group[1] << 16) |
                            ((unsigned long)group[2] << 8) | group[3];
    // The format shortens a full group of four zero bytes to the single letter z. finish does not
    // use this form, since z always stands for four bytes.
    if (v == 0) {
      emit('z');
      return;
    }
    digits(v, 5);
  }
  // Writes the first n of the five base-85 digits of v, highest first, each shifted by 33 into
  // printable ASCII. The digits are worked out from the lowest up, hence the buffer. The bytes of
  // "Man " make 1298230816, which comes out as 9jqo^.
  void digits(unsigned long v, int n) {
    char d[5];
    for (int i = 4; i >= 0; i--) {
      d[i] = (char)(v % 85 + 33);
      v /= 85;
    }
    for (int i = 0; i < n; i++) emit(d[i]);
  }
  void finish() {
    if (have > 0) {
      unsigned long v = 0;
      // A partial group is padded with zero bytes and one digit more than its byte count is
      // written, which tells the decoder how many bytes are real. A lone byte 255 gives the two
      // characters rr.
      for (int i = 0; i < 4; i++) v = (v << 8) | (i < have ? group[i] : 0);
      digits(v, have + 1);
      have = 0;
    }
    fputs("~>\n", out);
    line = 0;
  }
};
int Ascii85::line = 0;

// The run-length encoder of the RunLengthDecode filter: literal runs of up
// to 128 bytes, repeats of 2 to 128 equal bytes, the end byte 128.
struct RunLength {
  Ascii85 *sink = nullptr;
  unsigned char literal[128] = {};
  int literal_count = 0;
  // No input byte equals -1, so the first byte after a flush always starts a new run.
  int repeat_byte = -1;
  int repeat_count = 0;

  void flush_literal() {
    if (!literal_count) return;
    // The length byte of a literal run is its count less one, 0 to 127, so an empty run cannot be
    // expressed and is skipped above.
    sink->put((unsigned char)(literal_count - 1));
    for (int i = 0; i < literal_count; i++) sink->put(literal[i]);
    literal_count = 0;
  }
  void flush_repeat() {
    if (repeat_count == 0) return;
    if (repeat_count == 1) {
      // A full buffer has to go out before the single byte is added, both for the array's bounds
      // and because 128 is the longest literal run the format allows.
      if (literal_count == 128) flush_literal();
      literal[literal_count++] = (unsigned char)repeat_byte;
    } else {
      flush_literal();
      // Counts 2 to 128 become length bytes 255 down to 129, which keeps clear of 128, the end
      // byte.
      sink->put((unsigned char)(257 - repeat_count));
      sink->put((unsigned char)repeat_byte);
    }
    repeat_count = 0;
    repeat_byte = -1;
  }
  void put(unsigned char b) {
    // The 129th equal byte falls through to flush the full run and starts a new one with the same
    // value.
    if (b == repeat_byte && repeat_count < 128) {
      repeat_count++;
      return;
    }
    flush_repeat();
    repeat_byte = b;
    repeat_count = 1;
  }
  void finish() {
    // The pending run goes first because a run of one is moved into the literal buffer, which the
    // next call then writes.
    flush_repeat();
    flush_literal();
    sink->put(128);
  }
};

}  // namespace

// ---- the sixteen members ----------------------------------------------------------

void vekrPSPageHeader(Vek_context_rec *ctx) {
  // Later calls for the same page do nothing, neither writing nor resetting state. The window
  // mapping is not set here; vekrPSSetupPage must have filled it before anything is drawn.
  if (ctx->header_written) return;
  ctx->header_written = 1;
  FILE *f = ctx->output;
  const bool eps = ctx->device == VEK_EPS;
  const bool landscape = ctx->orientation == VEK_LANDSCAPE;
  auto text = [](const char *s) { return s ? s : ""; };
  fprintf(f, "%%!PS-Adobe-3.0%s\n", eps ? " EPSF-3.0" : "");
  fprintf(f, "%%%%Title: %s\n", text(ctx->title));
  fprintf(f, "%%%%Creator: %s\n", text(ctx->creator));
  fprintf(f, "%%%%CreationDate: %s\n", vekrGetDate());
  fprintf(f, "%%%%For: %s\n", text(ctx->for_whom));
  fprintf(f, "%%%%LanguageLevel: %d\n", ctx->ps_level);
  fprintf(f, "%%%%Pages: 1\n");
  fprintf(f, "%%%%DocumentData: Clean7Bit\n");
  fprintf(f, "%%%%PageOrder: Ascend\n");
  fprintf(f, "%%%%Orientation: %s\n", landscape ? "Landscape" : "Portrait");
  fprintf(f, "%%%%DocumentMedia: Default %d %d 0 () ()\n", (int)(ctx->page_width / 100),
          (int)(ctx->page_height / 100));
  // These are device units, so dividing by 100 gives points. In landscape the drawing is turned on
  // the sheet, hence the swap of width and height in the bounding box.
  const float l = ctx->origin_x, b = ctx->origin_y, w = ctx->draw_width, h = ctx->draw_height;
  fprintf(f, "%%%%BoundingBox: %d %d %d %d\n", (int)(l / 100), (int)(b / 100),
          (int)((l + (landscape ? h : w)) / 100), (int)((b + (landscape ? w : h)) / 100));
  fprintf(f, "%%%%VekLibraryVersion: 1.12\n");
  fprintf(f, "%%%%EndComments\n%%%%BeginProlog\n");
  fprintf(f, "/vekdict 64 dict def vekdict begin \n");
  fprintf(f, "/vekPageWidth %d def\n", (int)(ctx->page_width / 100));
  fprintf(f, "/vekPageHeight %d def\n", (int)(ctx->page_height / 100));
  fprintf(f, "/vekVPX %d def\n", (int)l);
  fprintf(f, "/vekVPY %d def\n", (int)b);
  fprintf(f, "/vekVPW %d def\n", (int)w);
  fprintf(f, "/vekVPH %d def\n", (int)h);
  // Brings device units to points: 7200 units become 72 points, or one inch. The page applies it
  // inside its outer gsave, so widths, radii and font sizes written later must be in hundredths of
  // a point too.
  fprintf(f, "/vekScale %f def\n", 0.01);
  static const char *const prolog[] = {
      "1 setlinecap 1 setlinejoin /bd {bind def} bind def /Cg {setgray} bd /Cr ",
      "{setrgbcolor} bd /Ck {setcmykcolor} bd /slw {setlinewidth} bd /sd {.01 ",
      "setdash} bd /sdoff {[] 0 setdash} bd /vekPortrait {} bd /vekLandscape ",
      "{vekPageHeight 0 translate 90 rotate} bd /setcp { newpath vekVPX vekVPY ",
      "moveto vekVPW 0 rlineto 0 vekVPH rlineto 0 vekVPW sub 0 rlineto closepath ",
      "clip } bd /vpborder { newpath vekVPX vekVPY moveto vekVPW 0 rlineto 0 vekVPH ",
      "rlineto 0 vekVPW sub 0 rlineto closepath stroke } bd /vpfill { newpath ",
      "vekVPX vekVPY moveto vekVPW 0 rlineto 0 vekVPH rlineto 0 vekVPW sub 0 ",
      "rlineto closepath fill } bd /D { newpath vekDR 0 360 arc fill } bd /L { ",
      "newpath moveto lineto stroke } bd /PS { newpath moveto lineto } bd /PC { ",
      "lineto } bd /PE { stroke } bd /T { newpath moveto lineto lineto closepath ",
      "fill } bd /Q { newpath moveto lineto lineto lineto closepath fill } bd /P { ",
      "newpath moveto lineto lineto lineto lineto closepath fill } bd /S { moveto ",
      "show } bd /Sr { moveto gsave rotate show grestore } bd /FC { findfont exch ",
      "scalefont setfont } bd end "};
  // The definitions are made inside vekdict and the last prolog line ends with "end"; the setup
  // section opens the dictionary again for the page body.
  for (const char *line : prolog) fprintf(f, "%s\n", line);
  fprintf(f, "%%%%EndProlog\n%%%%BeginSetup\n");
  char copies[64] = "";
  // An EPS file is placed inside another document and must not change the page device, so it gets
  // an empty line here. Level 1 has no setpagedevice and sets #copies instead.
  if (!eps)
    snprintf(copies, sizeof copies,
             ctx->ps_level == 1 ? "/#copies %d def" : "<< /NumCopies %d  >> setpagedevice",
             ctx->copies);
  fprintf(f, "%s\n", copies);
  const char *space = "";
  if (ctx->ps_level >= 2)
    space = ctx->color_model == VEK_GRAY   ? "/DeviceGray setcolorspace"
            : ctx->color_model == VEK_CMYK ? "/DeviceCMYK setcolorspace"
                                           : "/DeviceRGB setcolorspace";
  fprintf(f, "%s\n", space);
  fprintf(f, "vekdict begin\n%s\n%%%%EndSetup\n", landscape ? "vekLandscape" : "vekPortrait");
  // The mark lets the trailer's cleartomark drop operands left on the stack, and the gsave is the
  // outer level that its last grestore closes.
  fprintf(f, "%%%%Page: 1 1\n%%%%BeginPageSetup\n%%%%EndPageSetup\nmark\ngsave\n"
             "vekScale vekScale scale\n");
  // A fresh page knows nothing of the previous one's graphics state, so cached values left in Ps
  // would wrongly suppress the first operators.
  reset_caches();
  Ps.viewport_open = 0;
  Ps.border[0] = -1;
  Ps.subd_count = 0;
}

void vekrPSPageTrailer(Vek_context_rec *ctx) {
  FILE *f = ctx->output;
  // Closes the last viewport's clip before its border is drawn; the grestore that follows the
  // border ends the page level opened by the header.
  if (Ps.viewport_open) fputs("grestore\n", f);
  Ps.viewport_open = 0;
  draw_pending_border(ctx);
  fprintf(f, "grestore\n%s\ncleartomark\n%%%%PageTrailer\n%%%%Trailer\nend\n%%%%EOF\n",
          ctx->device == VEK_PS ? "showpage" : "");
}

// Resolves a colour index, applies the gamma correction and writes the operator of the colour
// model unless the result equals the last colour. In index mode only color[0] is read. The unnamed
// last argument has no effect here.
void vekrPSSetColor(Vek_context_rec *ctx, const float *color, int) {
  float c[3];
  if (ctx->gl_color_mode == GL_INDEX_MODE) {
    const int i = (int)color[0];
    const bool in_map = i >= 0 && i < ctx->color_map_size;  // any other index draws black
    for (int k = 0; k < 3; k++) c[k] = in_map ? ctx->color_map[k][i] : 0.0f;
  } else {
    for (int k = 0; k < 3; k++) c[k] = color[k];
  }
  for (float &v : c) v = vekrGammaComponent(ctx, v);
  // The comparison is made on the corrected RGB before the conversion to gray or CMYK, so the
  // cache stays independent of the colour model.
  if (c[0] == Ps.color[0] && c[1] == Ps.color[1] && c[2] == Ps.color[2]) return;
  for (int k = 0; k < 3; k++) Ps.color[k] = c[k];
  switch (ctx->color_model) {
    case VEK_GRAY: {
      float g[3] = {c[0], c[1], c[2]};
      vekrGrayColor(g);
      fprintf(ctx->output, "%.3f Cg\n", g[0]);
      break;
    }
    case VEK_CMYK: {
      float k[4] = {c[0], c[1], c[2], 0.0f};
      vekrCMYKColor(k);
      fprintf(ctx->output, "%.3f %.3f %.3f %.3f Ck\n", k[0], k[1], k[2], k[3]);
      break;
    }
    default: fprintf(ctx->output, "%.3f %.3f %.3f Cr\n", c[0], c[1], c[2]);
  }
}

// Keeps the colour for the edges that vekrPSFlushSubdPrim draws later. In index mode only the
// first component is stored, which is all vekrPSSetColor reads then. The returned pointer is to
// the static record and its contents change with the next call.
const float *vekrPSSetEdgeColor(Vek_context_rec *ctx, const float *color) {
  if (ctx->gl_color_mode == GL_INDEX_MODE) {
    Ps.edge_color[0] = color[0];
  } else {
    for (int k = 0; k < 3; k++) Ps.edge_color[k] = color[k];
  }
  return Ps.edge_color;
}

// Ends a line of operands that the caller has already written. A polygon with other than 3 to 5
// vertices gets no operator, only the line end, which is why write_polygon handles larger ones
// itself.
void vekrPSPrimOperator(Vek_context_rec *ctx, int count, int kind) {
  char op = 0;
  if (kind == VEK_PRIM_POINT) op = 'D';
  if (kind == VEK_PRIM_LINE) op = 'L';
  if (kind == VEK_PRIM_POLYGON || kind == VEK_PRIM_EDGED_POLYGON)
    op = count == 3 ? 'T' : count == 4 ? 'Q' : count == 5 ? 'P' : 0;
  if (op) fputc(op, ctx->output);
  fputc('\n', ctx->output);
}

void vekrPSDrawPrim(Vek_context_rec *ctx, Vek_fb_buf_rec *buf, Vek_prim_rec *prim) {
  const bool sorted = buf->kind == VEK_3D || buf->kind == VEK_3D_COLOR;
  // The culled flag counts only for the 3D buffer kinds; in other buffers the primitive is drawn
  // whatever the flag says.
  if (ctx->zcull && prim->culled && sorted) return;
  const bool colour = colour_buffer(ctx, buf);
  // Smooth shading splits a primitive into pieces of nearly one colour. It needs real vertex
  // colours, and an index is left out because values between two map indices are not colours
  // between them.
  const bool subdivide = (ctx->smooth || buf->smooth) && colour &&
                         ctx->gl_color_mode != GL_INDEX_MODE;
  const int pv = buf->per_vertex;
  switch (prim->kind) {
    case VEK_PRIM_POINT: {
      float *v = (float *)prim->data;
      if (colour) vekrPSSetColor(ctx, v + 3, 0);
      point(ctx, v, "%d %d D\n");
      break;
    }
    case VEK_PRIM_LINE:
      if (subdivide)
        vekrLineSubd(ctx, buf, prim);
      else
        draw_line(ctx, buf, (float *)prim->data);
      break;
    case VEK_PRIM_POLYGON:
    case VEK_PRIM_EDGED_POLYGON: {
      if (subdivide) {
        vekrPolySubd(ctx, buf, prim);
        break;
      }
      float *v = vekrPolyVertices(prim);
      const int n = vekrPolyCount(prim);
      if (n <= 0) break;
      if (colour) {
        // Without subdivision the whole polygon gets one flat colour, read from the first vertex
        // after the averaging call.
        vekrAvgColor(ctx, buf, v, n);
        vekrPSSetColor(ctx, v + 3, 0);
      }
      write_polygon(ctx, v, n, pv, prim->kind);
      if (prim->kind != VEK_PRIM_EDGED_POLYGON) break;
      const Vek_group_poly_rec *g = (const Vek_group_poly_rec *)prim->data;
      // Edges are drawn after the fill, so they lie over it, and the group's own colour replaces
      // the averaged one.
      if (colour) vekrPSSetColor(ctx, g->color, 0);
      for (int i = 0; i < n; i++) {
        // Bit i stands for the edge from vertex i to the next, the last one returning to vertex 0.
        // A mask of 5 on a triangle draws edges 0-1 and 2-0. The mask has 32 bits, so edges from
        // 32 on are drawn without a test, which also avoids an invalid shift.
        if (i < 32 && !(g->edge_mask & (1u << i))) continue;
        point(ctx, v + (size_t)i * pv, "%d %d");
        point(ctx, v + (size_t)((i + 1) % n) * pv, " %d %d L\n");
      }
      break;
    }
    case VEK_PRIM_TEXT: {
      Vek_text_item_rec *t = (Vek_text_item_rec *)prim->data;
      vekrPSSetFont(ctx, t);
      vekrPSDrawText(ctx, t);
      break;
    }
  }
}

void vekrPSSetStyle(Vek_context_rec *ctx, const Vek_style_rec *style) {
  FILE *f = ctx->output;
  if (style->color[0] != Ps.style_color[0] || style->color[1] != Ps.style_color[1] ||
      style->color[2] != Ps.style_color[2]) {
    vekrPSSetColor(ctx, style->color, 0);
    for (int k = 0; k < 3; k++) Ps.style_color[k] = style->color[k];
  }
  // Compared and written as whole hundredths of a point, so changes below that size produce no
  // output: a width of 1.5 at scale 1 gives 150.
  const int lw = (int)(style->line_width * style->width_scale * 100);
  if (lw != Ps.line_width) {
    fprintf(f, "%d slw\n", lw);
    Ps.line_width = lw;
  }
  const int dr = (int)(style->point_size * style->width_scale * 100);
  if (dr != Ps.dot_radius) {
    fprintf(f, "/vekDR %d def\n", dr);
    Ps.dot_radius = dr;
  }
  if (style->dash) {
    // An unbuilt dash text is empty and so differs from any active dash, which leads to the build
    // below. With no dash active the text is written even if it matches the last one, since sdoff
    // has cleared it on the page.
    if (!Ps.dash_on || strcmp(style->dash_text, Ps.dash_text) != 0) {
      // The style record keeps its dash text once built.
      Vek_style_rec *s = const_cast<Vek_style_rec *>(style);
      if (!s->dash_text[0]) build_dash_text(s);
      fprintf(f, "%s sd\n", s->dash_text);
      Ps.dash_on = 1;
      snprintf(Ps.dash_text, sizeof Ps.dash_text, "%s", s->dash_text);
    }
  } else if (Ps.dash_on) {
    fputs("sdoff\n", f);
    Ps.dash_on = 0;
  }
}

void vekrPSBeginViewport(Vek_context_rec *ctx, const int viewport[4], const float *border,
                         const float *fill, int code) {
  FILE *f = ctx->output;
  // Leaves the previous viewport's clip. The first viewport has nothing to close and only marks
  // that one is now open for later calls and the trailer.
  if (Ps.viewport_open)
    fputs("grestore\n", f);
  else
    Ps.viewport_open = 1;
  // Must come before the pending border and the fill, as both set colours and the grestore above
  // has undone what the caches describe.
  reset_caches();
  draw_pending_border(ctx);
  int r[4];
  vekrMapRect(&Ps.map, (float)viewport[0], (float)viewport[1], (float)viewport[2],
              (float)viewport[3], r);
  int defs[4] = {r[0], r[1], r[2], r[3]};
  if (ctx->at_origin) {
    defs[0] = (int)ctx->origin_x;
    defs[1] = (int)ctx->origin_y;
  }
  // Written after the pending border of the previous viewport, which uses the same four names for
  // its own rectangle.
  viewport_defs(ctx, defs);
  if (code == VEK_VIEWPORT_BORDER || code == VEK_VIEWPORT_BORDER_FILL) {
    // The border is only noted here and drawn when the next viewport begins or the page ends,
    // after this viewport's contents.
    memcpy(Ps.border, r, sizeof r);
    for (int k = 0; k < 3; k++) Ps.border_color[k] = border[k];
  }
  if (code == VEK_VIEWPORT_FILL || code == VEK_VIEWPORT_BORDER_FILL) {
    static const float white[3] = {1.0f, 1.0f, 1.0f};
    vekrPSSetColor(ctx, ctx->color_model == VEK_STYLE_COLOR ? white : fill, 0);
    fputs("vpfill\n", f);
  }
  // The fill comes before this gsave, so its colour is inherited inside the viewport and the
  // cached colour stays true.
  fputs("gsave setcp\n", f);
}

// Returns 0 only when the filtered path runs out of memory. A language level other than 1 to 3
// writes nothing and still reports 1.
int vekrPSDrawImage(Vek_context_rec *ctx, Vek_image_item_rec *image) {
  if (ctx->ps_level == 1) return vekrPSImageHex(ctx, image);
  if (ctx->ps_level == 2 || ctx->ps_level == 3) return vekrPSImageFiltered(ctx, image);
  return 1;
}

void vekrPSDrawText(Vek_context_rec *ctx, Vek_text_item_rec *text) {
  FILE *f = ctx->output;
  const float color[3] = {text->r, text->g, text->b};
  vekrPSSetColor(ctx, color, 42);
  int d[2];
  vekrMapPoint(&Ps.map, text->x, text->y, d);
  fputc('(', f);
  write_ps_string(f, text->text ? text->text : "");
  // Upright text uses the plain operator. Otherwise the angle sits under the position, as Sr first
  // moves to the point, then turns the axes and shows the text from there, restoring them
  // afterwards.
  if (text->angle == 0.0f)
    fprintf(f, ") %d %d S\n", d[0], d[1]);
  else
    fprintf(f, ") %.2f %d %d Sr\n", text->angle, d[0], d[1]);
}

void vekrPSSetFont(Vek_context_rec *ctx, Vek_text_item_rec *text) {
  if (text->family == Ps.font_family && text->style == Ps.font_style &&
      text->size == Ps.font_size)
    return;
  Ps.font_family = text->family;
  Ps.font_style = text->style;
  Ps.font_size = text->size;
  char name[64];
  font_name(text->family, text->style, name, sizeof name);
  // Sizes are in points and the page scale is 0.01, so 12 is written as 1200.00. The size precedes
  // the name because FC looks up the font and then swaps the two.
  fprintf(ctx->output, "%.2f /%s FC\n", text->size * 100, name);
}

void vekrPSSetupPage(Vek_context_rec *ctx) { vekrMapSetup(ctx, &Ps.map); }

// Gives subdivision code the device position of a window vertex, as whole numbers held in floats.
// vekrPSAddSubdVertex expects this space, and its vertices are not mapped again.
void vekrPSPageCoord(const float *vertex, float *out) {
  int d[2];
  vekrMapPoint(&Ps.map, vertex[0], vertex[1], d);
  out[0] = (float)d[0];
  out[1] = (float)d[1];
}

int vekrPSAddSubdVertex(Vek_context_rec *, const float *device_xy, int edge_visible) {
  if (Ps.subd_count >= 8) return -1;  // callers store at most 3 between flushes
  const int i = Ps.subd_count++;
  Ps.subd[i][0] = device_xy[0];
  Ps.subd[i][1] = device_xy[1];
  Ps.subd_edge[i] = edge_visible;
  return i;
}

// The only stroke of the last connected path comes from here. Clearing path_open makes the next
// line start a new path, and a second call writes nothing.
void vekrPSEndGroup(Vek_context_rec *ctx, Vek_fb_buf_rec *buf) {
  if (buf->connect_lines && buf->path_open) {
    fputs("PE\n", ctx->output);
    buf->path_open = 0;
  }
}

// Writes the stored vertices as one primitive and empties the store, so the next vertex goes to
// slot 0. The fill colour must already be set, and the edge colour must have been given to
// vekrPSSetEdgeColor.
void vekrPSFlushSubdPrim(Vek_context_rec *ctx, int kind, int count) {
  FILE *f = ctx->output;
  const int n = std::min(count, Ps.subd_count);
  for (int i = 0; i < n; i++) fprintf(f, "%d %d ", (int)Ps.subd[i][0], (int)Ps.subd[i][1]);
  vekrPSPrimOperator(ctx, n, kind);
  // Edges are drawn for triangles only; flag i belongs to the side from vertex i to the next, so
  // flag 2 draws the side from vertex 2 back to vertex 0.
  if (kind == VEK_PRIM_EDGED_POLYGON && n == 3 &&
      (Ps.subd_edge[0] || Ps.subd_edge[1] || Ps.subd_edge[2])) {
    vekrPSSetColor(ctx, Ps.edge_color, 52);
    for (int i = 0; i < 3; i++) {
      if (!Ps.subd_edge[i]) continue;
      const int j = (i + 1) % 3;
      fprintf(f, "%d %d %d %d L\n", (int)Ps.subd[i][0], (int)Ps.subd[i][1], (int)Ps.subd[j][0],
              (int)Ps.subd[j][1]);
    }
  }
  Ps.subd_count = 0;
}

// The table is filled by position, so the order here must match the members of
// Vek_output_handles_rec; functions of the same signature could be swapped without a compile
// error.
void vekrPSOutputHandles(Vek_output_handles_rec *t) {
  *t = Vek_output_handles_rec{vekrPSPageHeader,   vekrPSPageTrailer,  vekrPSSetColor,
                              vekrPSSetEdgeColor, vekrPSPrimOperator, vekrPSDrawPrim,
                              vekrPSSetStyle,     vekrPSBeginViewport, vekrPSDrawImage,
                              vekrPSDrawText,     vekrPSSetFont,      vekrPSSetupPage,
                              vekrPSPageCoord,    vekrPSAddSubdVertex, vekrPSEndGroup,
                              vekrPSFlushSubdPrim};
}

// ---- images -----------------------------------------------------------------------

int vekrPSImageHex(Vek_context_rec *ctx, Vek_image_item_rec *image) {
  if (!image->pixels || image->width <= 0 || image->height <= 0) return 1;
  FILE *f = ctx->output;
  const int w = image->width, h = image->height, nc = components(ctx, false);
  int r[4];
  vekrMapRect(&Ps.map, (float)image->x, (float)image->y, (float)w, (float)h, r);
  fprintf(f, "gsave\n/hexstr %d string def\n%d %d translate\n%d %d scale\n%d %d 8\n"
             "[%d 0 0 %d 0 0]\n{currentfile hexstr readhexstring pop}\nfalse %d\ncolorimage\n",
          w * nc, r[0], r[1], r[2], r[3], w, h, w, h, nc);
  // Gives 36, 12 or 9 pixels for 1, 3 or 4 components, which is 72 hex digits a line in each case.
  // The breaks need not match image rows, since readhexstring skips them.
  const int per_line = 72 / (2 * nc);
  const size_t n = (size_t)w * h;
  for (size_t k = 0; k < n; k++) {
    const unsigned char *p = image->pixels + 3 * k;
    if (nc == 1) {
      fprintf(f, "%02x", gray_of(p));
    } else if (nc == 3) {
      fprintf(f, "%02x%02x%02x", p[0], p[1], p[2]);
    } else {
      unsigned char c[4];
      cmyk_of(p, c);
      fprintf(f, "%02x%02x%02x%02x", c[0], c[1], c[2], c[3]);
    }
    if ((k + 1) % (size_t)per_line == 0) fputc('\n', f);
  }
  fputs("\ngrestore\n", f);
  return 1;
}

// Writes the image through an ASCII85 stream, with run lengths inside it if asked. Gamma
// correction and the gray conversion overwrite image->pixels, so the buffer no longer holds the
// original RGB afterwards and should not be drawn a second time.
int vekrPSImageFiltered(Vek_context_rec *ctx, Vek_image_item_rec *image) {
  if (!image->pixels || image->width <= 0 || image->height <= 0) return 1;
  FILE *f = ctx->output;
  const int w = image->width, h = image->height, nc = components(ctx, true);
  const size_t n = (size_t)w * h;
  unsigned char *cmyk = nullptr;
  if (nc == 4) {
    // Allocated before anything is written, so a failure returns with the page text untouched.
    cmyk = (unsigned char *)vekrMalloc(n * 4);
    if (!cmyk) return 0;
  }
  int r[4];
  vekrMapRect(&Ps.map, (float)image->x, (float)image->y, (float)w, (float)h, r);
  fputs("gsave\n", f);
  if (ctx->at_origin)
    fputs("0 0 translate\n", f);
  else
    fprintf(f, "%d %d translate\n", r[0], r[1]);
  fprintf(f, "%d %d scale\n10 dict begin\n  /ImageType 1 def\n  /Width %d def\n  /Height %d def\n"
             "  /BitsPerComponent 8 def\n  /Interpolate true def\n",
          r[2], r[3], w, h);
  fprintf(f, "%s\n", nc == 1   ? "  /Decode [0 1] def"
                     : nc == 3 ? "  /Decode [0 1 0 1 0 1] def"
                               : "  /Decode [0 1 0 1 0 1 0 1] def");
  fprintf(f, "  /ImageMatrix [%d 0 0 %d 0 0] def\n", w, h);
  fprintf(f, "  /DataSource currentfile %s\n",
          ctx->rle_images ? "/ASCII85Decode filter /RunLengthDecode filter def"
                          : "/ASCII85Decode filter def");
  // Ending the dictionary leaves it on the operand stack for image. The encoded data must follow
  // directly, because DataSource reads from the current file.
  fputs("currentdict end\nimage\n", f);
  unsigned char *px = image->pixels;
  if (ctx->inverse_gamma != 1.0 && ctx->gamma_table)
    for (size_t k = 0; k < 3 * n; k++) {
      const unsigned char c = px[k];
      if (c == 0 || c == 255) continue;
      // The table is indexed from 0 to 999 over the range 0 to 1. A byte of 128 reads entry 501,
      // and the highest byte that gets here, 254, reads entry 995.
      px[k] = (unsigned char)std::floor(ctx->gamma_table[(int)(c / 255.0 * 999)] * 255);
    }
  const unsigned char *data = px;
  if (nc == 1) {
    // Byte k is written only after pixel k, at 3k and up, has been read, so unread pixels are
    // never overwritten.
    for (size_t k = 0; k < n; k++) px[k] = gray_of(px + 3 * k);  // in place, front to back
  } else if (nc == 4) {
    for (size_t k = 0; k < n; k++) cmyk_of(px + 3 * k, cmyk + 4 * k);
    data = cmyk;
  }
  Ascii85 a85;
  a85.out = f;
  const size_t bytes = n * (size_t)nc;
  if (ctx->rle_images) {
    RunLength rle;
    rle.sink = &a85;
    for (size_t k = 0; k < bytes; k++) rle.put(data[k]);
    // The run-length end byte has to pass through the ASCII85 encoder, so this finish must come
    // before a85.finish writes the end mark.
    rle.finish();
  } else {
    for (size_t k = 0; k < bytes; k++) a85.put(data[k]);
  }
  a85.finish();
  vekrFree(cmyk);
  fputs("grestore\n", f);
  return 1;
}

// Writes the bytes as one complete ASCII85 stream including the end mark. A count of 0 writes just
// the mark.
void vekrPSASCII85(Vek_context_rec *ctx, const unsigned char *bytes, size_t count) {
  Ascii85 a85;
  a85.out = ctx->output;
  for (size_t k = 0; k < count; k++) a85.put(bytes[k]);
  a85.finish();
}
