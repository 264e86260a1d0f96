// The CGM back end of the vector-print library (device 19): the page as a
// metafile of one picture in the clear-text encoding, coordinates as VDC
// integers in units of 1/7200 inch.  The other encodings the library
// accepts (145, 146) are not written: such a page stays empty and its
// header records a parameter error, so that the caller does not take the
// empty file for a picture.
//
// Owns the back end's state for the page being written (statics below):
// the window-to-device mapping, the colours last written per colour
// element, the last line width, line type and font, whether polygon edges
// are shown, the pending viewport border, the saved edge colour, the store
// of subdivision vertices and the count of colour values on the current
// line.  The page header resets it.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <vector>

#include "output/vek_internal.h"

namespace {

// The metafile elements the writer can emit, by index; only their
// clear-text names are written.
const char *const Cgm_elements[59] = {
    "BegMF",       "EndMF",         "BegPic",        "BegPicBody",     "EndPic",
    "MFVersion",   "MFDesc",        "VDCType",       "IntegerPrec",    "RealPrec",
    "IndexPrec",   "ColrPrec",      "ColrIndexPrec", "MaxColrIndex",   "ColrValueExt",
    "MFElemList",  "BegMFDefaults", "EndMFDefaults", "FontList",       "ColrModel",
    "ColrMode",    "LineWidthMode", "EdgeWidthMode", "VDCExt",         "BackColr",
    "VDCIntegerPrec", "VDCRealPrec", "ClipRect",     "MitreLimit",     "Line",
    "Text",        "Polygon",       "PolygonSet",    "CellArray",      "Rect",
    "Circle",      "Tile",          "LineType",      "LineWidth",      "LineColr",
    "TextFontIndex", "TextPrec",    "TextColr",      "CharHeight",     "CharOri",
    "TextPath",    "TextAlign",     "FillIndex",     "IntStyle",       "FillColr",
    "EdgeType",    "EdgeWidth",     "EdgeColr",      "EdgeVis",        "ColrTable",
    "LineCap",     "LineJoin",      "EdgeCap",       "EdgeJoin"};
enum {
  BEGMF = 0, ENDMF = 1, BEGPIC = 2, BEGPICBODY = 3, ENDPIC = 4, MFVERSION = 5, MFDESC = 6,
  VDCTYPE = 7, COLRPREC = 11, COLRVALUEEXT = 14, MFELEMLIST = 15, BEGMFDEFAULTS = 16,
  ENDMFDEFAULTS = 17, FONTLIST = 18, COLRMODEL = 19, COLRMODE = 20, LINEWIDTHMODE = 21,
  EDGEWIDTHMODE = 22, VDCEXT = 23, CLIPRECT = 27, LINE = 29, TEXT = 30, POLYGON = 31,
  POLYGONSET = 32, CELLARRAY = 33, RECT = 34, CIRCLE = 35, LINETYPE = 37, LINEWIDTH = 38,
  LINECOLR = 39, TEXTFONTINDEX = 40, TEXTPREC = 41, TEXTCOLR = 42, CHARHEIGHT = 43,
  CHARORI = 44, INTSTYLE = 48, FILLCOLR = 49, EDGEWIDTH = 51, EDGECOLR = 52, EDGEVIS = 53,
  COLRTABLE = 54, LINECAP = 55, LINEJOIN = 56, EDGECAP = 57, EDGEJOIN = 58,
};

const char *const Font_list[13] = {
    "Helvetica",   "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique",
    "Times-Roman", "Times-Bold",     "Times-Italic",      "Times-BoldItalic",
    "Courier",     "Courier-Bold",   "Courier-Oblique",   "Courier-BoldOblique",
    "Symbol"};

struct Cgm_state_rec {
  Vek_map_rec map;            // window to VDC
  float colors[4][3];         // last line, text, fill and edge colour written; -1 unknown
  float line_width;           // last LineWidth written, -1 unknown
  int line_type;              // last LineType written, -1 unknown
  Vek_font_rec font;          // last font written, 0 unknown
  int edges_visible;          // EdgeVis currently on
  int border[4];              // pending border x, y, width, height; border[0] -1 when none
  float border_color[3];      // its colour
  float edge_color[3];        // saved by setEdgeColor (the index in [0] in colour-index mode)
  Vek_subd_store_rec subd;    // subdivision vertices
  int line_values;            // colour values written since the last line break, 0..18
};
Cgm_state_rec Cgm;

// ---- element syntax: nothing is written outside the clear-text encoding ----------

bool clear_text(const Vek_context_rec *ctx) { return ctx->cgm_encoding == 144; }

void put(Vek_context_rec *ctx, const char *format, ...) {
  if (!clear_text(ctx)) return;
  va_list ap;
  va_start(ap, format);
  vfprintf(ctx->output, format, ap);
  va_end(ap);
}

const char *after(bool last, const char *more) { return last ? ";\n" : more; }

void element(Vek_context_rec *ctx, int e, bool params) {
  put(ctx, "%s%s", Cgm_elements[e], params ? " " : ";\n");
}

// A string between apostrophes; an apostrophe inside it is doubled, so
// that a text cannot end its string early.
void string_param(Vek_context_rec *ctx, const char *s, bool last) {
  put(ctx, "'");
  for (const char *p = s ? s : ""; *p; p++) put(ctx, *p == '\'' ? "''" : "%c", *p);
  put(ctx, "'%s", after(last, ", "));
}
void keyword_param(Vek_context_rec *ctx, const char *k, bool last) {
  put(ctx, "%s%s", k, after(last, ""));
}
void int_param(Vek_context_rec *ctx, int v, bool last) { put(ctx, "%d%s", v, after(last, " ")); }
void real_param(Vek_context_rec *ctx, float v, bool last) {
  put(ctx, "%.2f%s", v, after(last, ""));
}
void point_param(Vek_context_rec *ctx, int x, int y, bool last) {
  put(ctx, "(%d,%d)%s", x, y, after(last, " "));
}
// A colour value 0..255; long lists are broken into lines.
void colour_byte(Vek_context_rec *ctx, int v, bool last) {
  put(ctx, "%d%s", v, after(last, " "));
  if (last) Cgm.line_values = 0;
  if (Cgm.line_values == 18) {
    put(ctx, "\n");
    Cgm.line_values = 0;
  } else {
    Cgm.line_values++;
  }
}
void colour_value(Vek_context_rec *ctx, float v, bool last) {
  colour_byte(ctx, (int)(v * 255.0f), last);
}

// An element of one keyword or one integer.
void keyword_element(Vek_context_rec *ctx, int e, const char *k) {
  element(ctx, e, true);
  keyword_param(ctx, k, true);
}
void int_element(Vek_context_rec *ctx, int e, int v) {
  element(ctx, e, true);
  int_param(ctx, v, true);
}
// Points given as x, y pairs, the last one ending the element.
void points_element(Vek_context_rec *ctx, int e, const int *xy, int n) {
  element(ctx, e, true);
  for (int i = 0; i < n; i++) point_param(ctx, xy[2 * i], xy[2 * i + 1], i == n - 1);
}
void rect_element(Vek_context_rec *ctx, int e, int x, int y, int w, int h) {
  const int corners[4] = {x, y, x + w, y + h};
  points_element(ctx, e, corners, 2);
}

// The colour values of an output colour (gamma-corrected r, g, b) by the
// colour model: RGB, grey three times (unless the colour is a colour-table
// entry, which stays RGB), or CMYK.
void colour_values(Vek_context_rec *ctx, const float *rgb, bool table_entry = false) {
  float c[4] = {rgb[0], rgb[1], rgb[2], 0.0f};
  int n = 3;
  if (ctx->color_model == VEK_GRAY && !table_entry) {
    vekrGrayColor(c);
    c[1] = c[2] = c[0];
  } else if (ctx->color_model == VEK_CMYK) {
    vekrCMYKColor(c);
    n = 4;
  }
  for (int i = 0; i < n; i++) colour_value(ctx, c[i], i == n - 1);
}

void gamma_corrected(const Vek_context_rec *ctx, const float *in, float out[3]) {
  for (int k = 0; k < 3; k++) out[k] = vekrGammaComponent(ctx, in[k]);
}

void reset_state() {
  for (auto &c : Cgm.colors) c[0] = c[1] = c[2] = -1.0f;
  Cgm.line_width = -1.0f;
  Cgm.line_type = -1;
  Cgm.font = Vek_font_rec{0, 0, 0.0f};
  Cgm.edges_visible = 0;
  Cgm.border[0] = -1;
  Cgm.subd.count = 0;
}

void show_edges(Vek_context_rec *ctx, int on) {
  if (Cgm.edges_visible == on) return;
  keyword_element(ctx, EDGEVIS, on ? "on" : "off");
  Cgm.edges_visible = on;
}

void draw_pending_border(Vek_context_rec *ctx) {
  if (Cgm.border[0] == -1) return;
  rect_element(ctx, CLIPRECT, (int)ctx->origin_x, (int)ctx->origin_y,
               (int)(ctx->origin_x + ctx->draw_width) - (int)ctx->origin_x,
               (int)(ctx->origin_y + ctx->draw_height) - (int)ctx->origin_y);
  keyword_element(ctx, INTSTYLE, "hollow");
  vekrCGMSetColor(ctx, ctx->color_model == VEK_STYLE_COLOR ? ctx->style.color : Cgm.border_color,
                  FILLCOLR);
  rect_element(ctx, RECT, Cgm.border[0], Cgm.border[1], Cgm.border[2], Cgm.border[3]);
  keyword_element(ctx, INTSTYLE, "solid");
  Cgm.border[0] = -1;
}

void map_point(const float *v, int out[2]) { vekrMapPoint(&Cgm.map, v[0], v[1], out); }

// The points of a polygon with "vis " or "invis " after each but the last,
// whose "closevis" or "closeinvis" ends the element.
template <class Visible>
void polygon_set(Vek_context_rec *ctx, const int *xy, int n, Visible visible) {
  element(ctx, POLYGONSET, true);
  for (int i = 0; i < n; i++) {
    point_param(ctx, xy[2 * i], xy[2 * i + 1], false);
    if (i < n - 1)
      keyword_param(ctx, visible(i) ? "vis " : "invis ", false);
    else
      keyword_param(ctx, visible(i) ? "closevis" : "closeinvis", true);
  }
}

// A segment of a buffer that joins its lines: one Line element while the
// segments meet end to start.
void joined_line(Vek_context_rec *ctx, Vek_fb_buf_rec *buf, const float *a) {
  int p0[2], p1[2];
  map_point(a, p0);
  map_point(a + buf->per_vertex, p1);
  const int how = vekrJoinSegment(buf, p0, p1);
  if (how == 1) {
    point_param(ctx, p1[0], p1[1], false);
    return;
  }
  if (how == 2) put(ctx, ";\n");
  element(ctx, LINE, true);
  point_param(ctx, p0[0], p0[1], false);
  point_param(ctx, p1[0], p1[1], false);
}

}  // namespace

// ---- the sixteen members ----------------------------------------------------------

void vekrCGMPageHeader(Vek_context_rec *ctx) {
  if (ctx->header_written) return;
  ctx->header_written = 1;
  Cgm.line_values = 0;
  if (!clear_text(ctx)) vekrSetError(ctx, VEK_PARAM_ERROR);
  const char *title = ctx->title ? ctx->title : "";
  element(ctx, BEGMF, true);
  string_param(ctx, title, true);
  int_element(ctx, MFVERSION, 1);
  element(ctx, MFDESC, true);
  string_param(ctx, vekrGetDate(), true);
  int_element(ctx, COLRPREC, 255);
  element(ctx, COLRVALUEEXT, true);
  for (int i = 0; i < 6; i++) colour_value(ctx, i < 3 ? 0.0f : 1.0f, i == 5);
  keyword_element(ctx, VDCTYPE, "integer");
  element(ctx, MFELEMLIST, true);
  string_param(ctx, "DRAWINGPLUS", true);

  element(ctx, BEGMFDEFAULTS, false);
  keyword_element(ctx, INTSTYLE, "solid");
  int_element(ctx, COLRMODEL, ctx->color_model == VEK_CMYK ? 4 : 1);
  keyword_element(ctx, COLRMODE, ctx->gl_color_mode == GL_INDEX_MODE ? "indexed" : "direct");
  const float l = ctx->origin_x, b = ctx->origin_y, w = ctx->draw_width, h = ctx->draw_height;
  const int extent[4] = {(int)(l - 3), (int)(b - 3), (int)(l + w + 3), (int)(b + h + 3)};
  points_element(ctx, VDCEXT, extent, 2);
  keyword_element(ctx, LINEWIDTHMODE, "scaled");
  int_element(ctx, LINECAP, 2);
  int_element(ctx, LINEJOIN, 4);
  keyword_element(ctx, EDGEWIDTHMODE, "scaled");
  int_element(ctx, EDGECAP, 2);
  int_element(ctx, EDGEJOIN, 4);
  keyword_element(ctx, EDGEVIS, "off");
  element(ctx, ENDMFDEFAULTS, false);

  element(ctx, FONTLIST, true);
  for (int i = 0; i < 13; i++) string_param(ctx, Font_list[i], i == 12);

  element(ctx, BEGPIC, true);
  string_param(ctx, title, true);
  element(ctx, BEGPICBODY, false);
  keyword_element(ctx, TEXTPREC, "stroke");

  if (ctx->gl_color_mode == GL_INDEX_MODE)
    for (int i = 0; i < ctx->color_map_size; i++) {
      const float entry[3] = {ctx->color_map[0][i], ctx->color_map[1][i], ctx->color_map[2][i]};
      float c[3];
      gamma_corrected(ctx, entry, c);
      element(ctx, COLRTABLE, true);
      int_param(ctx, i + 1, false);
      colour_values(ctx, c, true);
    }
  reset_state();
}

void vekrCGMPageTrailer(Vek_context_rec *ctx) {
  draw_pending_border(ctx);
  element(ctx, ENDPIC, false);
  element(ctx, ENDMF, false);
}

void vekrCGMSetColor(Vek_context_rec *ctx, const float *color, int e) {
  // Only the four colour elements take a colour.
  const int slot = e == LINECOLR ? 0 : e == TEXTCOLR ? 1 : e == FILLCOLR ? 2 : e == EDGECOLR ? 3 : -1;
  if (slot < 0) return;
  if (ctx->gl_color_mode == GL_INDEX_MODE) {
    int_element(ctx, e, (int)color[0] + 1);
    return;
  }
  float c[3];
  gamma_corrected(ctx, color, c);
  float *cache = Cgm.colors[slot];
  if (c[0] == cache[0] && c[1] == cache[1] && c[2] == cache[2]) return;
  for (int k = 0; k < 3; k++) cache[k] = c[k];
  element(ctx, e, true);
  colour_values(ctx, c);
}

const float *vekrCGMSetEdgeColor(Vek_context_rec *ctx, const float *color) {
  const int n = ctx->gl_color_mode == GL_INDEX_MODE ? 1 : 3;
  for (int k = 0; k < n; k++) Cgm.edge_color[k] = color[k];
  return Cgm.edge_color;
}

void vekrCGMPrimOperator(Vek_context_rec *, int, int) {}

void vekrCGMDrawPrim(Vek_context_rec *ctx, Vek_fb_buf_rec *buf, Vek_prim_rec *prim) {
  if (vekrSkipsCulled(ctx, buf, prim)) return;
  const bool colour = vekrColourBuffer(ctx, buf);
  const bool subdivide = vekrSubdivides(ctx, buf);
  const int pv = buf->per_vertex;
  // An open Line element of joined segments ends before anything else.
  if (buf->path_open && !(prim->kind == VEK_PRIM_LINE && buf->connect_lines && !subdivide))
    vekrCGMEndGroup(ctx, buf);
  switch (prim->kind) {
    case VEK_PRIM_POINT: {
      float *v = (float *)prim->data;
      if (colour) vekrCGMSetColor(ctx, v + 3, FILLCOLR);
      const Vek_style_rec *s = vekrPrimStyle(ctx, buf);
      int p[2];
      map_point(v, p);
      element(ctx, CIRCLE, true);
      point_param(ctx, p[0], p[1], false);
      int_param(ctx, (int)(s->point_size * s->width_scale * 200.0f), true);
      break;
    }
    case VEK_PRIM_LINE: {
      float *a = (float *)prim->data;
      if (subdivide) {
        vekrLineSubd(ctx, buf, prim);
      } else if (buf->connect_lines) {
        joined_line(ctx, buf, a);
      } else {
        if (colour) {
          vekrAvgColor(ctx, buf, a, 2);
          vekrCGMSetColor(ctx, a + 3, LINECOLR);
        }
        const std::vector<int> xy = vekrMapVertices(&Cgm.map, a, 2, pv);
        points_element(ctx, LINE, xy.data(), 2);
      }
      break;
    }
    case VEK_PRIM_POLYGON:
    case VEK_PRIM_EDGED_POLYGON: {
      const bool edged = prim->kind == VEK_PRIM_EDGED_POLYGON;
      show_edges(ctx, edged ? 1 : 0);
      if (subdivide) {
        vekrPolySubd(ctx, buf, prim);
        break;
      }
      float *v = vekrPolyVertices(prim);
      const int n = vekrPolyCount(prim);
      if (n <= 0) break;
      const Vek_group_poly_rec *g = edged ? (const Vek_group_poly_rec *)prim->data : nullptr;
      if (colour) {
        vekrAvgColor(ctx, buf, v, n);
        vekrCGMSetColor(ctx, v + 3, FILLCOLR);
        if (edged) vekrCGMSetColor(ctx, g->color, EDGECOLR);
      }
      const std::vector<int> xy = vekrMapVertices(&Cgm.map, v, n, pv);
      if (edged)
        polygon_set(ctx, xy.data(), n, [g](int i) { return vekrEdgeVisible(g->edge_mask, i); });
      else
        points_element(ctx, POLYGON, xy.data(), n);
      break;
    }
    case VEK_PRIM_TEXT: {
      Vek_text_item_rec *t = (Vek_text_item_rec *)prim->data;
      vekrCGMSetFont(ctx, t);
      vekrCGMDrawText(ctx, t);
      break;
    }
  }
}

void vekrCGMSetStyle(Vek_context_rec *ctx, const Vek_style_rec *style) {
  for (int e : {LINECOLR, FILLCOLR, EDGECOLR}) vekrCGMSetColor(ctx, style->color, e);
  const float w = style->line_width * style->width_scale;
  if (w != Cgm.line_width) {
    element(ctx, LINEWIDTH, true);
    real_param(ctx, w, true);
    element(ctx, EDGEWIDTH, true);
    real_param(ctx, w, true);
    Cgm.line_width = w;
  }
  const int type = style->dash ? 5 : 1;
  if (type != Cgm.line_type) {
    int_element(ctx, LINETYPE, type);
    Cgm.line_type = type;
  }
}

void vekrCGMBeginViewport(Vek_context_rec *ctx, const int viewport[4], const float *border,
                          const float *fill, int code) {
  draw_pending_border(ctx);
  int r[4];
  vekrMapRect(&Cgm.map, (float)viewport[0], (float)viewport[1], (float)viewport[2],
              (float)viewport[3], r);
  rect_element(ctx, CLIPRECT, r[0], r[1], r[2], r[3]);
  if (code == VEK_VIEWPORT_BORDER || code == VEK_VIEWPORT_BORDER_FILL) {
    for (int k = 0; k < 4; k++) Cgm.border[k] = r[k];
    for (int k = 0; k < 3; k++) Cgm.border_color[k] = border[k];
  }
  if (code == VEK_VIEWPORT_FILL || code == VEK_VIEWPORT_BORDER_FILL) {
    static const float white[3] = {1.0f, 1.0f, 1.0f};
    show_edges(ctx, 0);
    vekrCGMSetColor(ctx, ctx->color_model == VEK_STYLE_COLOR ? white : fill, FILLCOLR);
    const int corners[8] = {r[0], r[1], r[0] + r[2], r[1], r[0] + r[2], r[1] + r[3], r[0], r[1] + r[3]};
    points_element(ctx, POLYGON, corners, 4);
  }
}

int vekrCGMDrawImage(Vek_context_rec *ctx, Vek_image_item_rec *image) {
  if (ctx->color_model == VEK_CMYK || !image->pixels || image->width <= 0 || image->height <= 0)
    return 1;
  const int w = image->width, h = image->height;
  int r[4];
  vekrMapRect(&Cgm.map, (float)image->x, (float)image->y, (float)w, (float)h, r);
  element(ctx, CELLARRAY, true);
  point_param(ctx, r[0], r[1] + r[3], false);
  point_param(ctx, r[0] + r[2], r[1], false);
  point_param(ctx, r[0] + r[2], r[1] + r[3], false);
  int_param(ctx, w, false);
  int_param(ctx, h, false);
  int_param(ctx, 255, false);
  const size_t row = 3 * (size_t)w;
  for (int y = h - 1; y >= 0; y--) {  // the stored rows begin at the bottom
    const unsigned char *p = image->pixels + (size_t)y * row;
    for (size_t k = 0; k < row; k++) colour_byte(ctx, p[k], y == 0 && k == row - 1);
  }
  return 1;
}

void vekrCGMDrawText(Vek_context_rec *ctx, Vek_text_item_rec *text) {
  const float color[3] = {text->r, text->g, text->b};
  vekrCGMSetColor(ctx, color, TEXTCOLR);
  const bool turned = text->angle != 0.0f;
  if (turned) {
    const double a = text->angle * M_PI / 180.0, up = a + M_PI / 2;
    element(ctx, CHARORI, true);
    int_param(ctx, (int)(1000 * std::cos(up)), false);
    int_param(ctx, (int)(1000 * std::sin(up)), false);
    int_param(ctx, (int)(1000 * std::cos(a)), false);
    int_param(ctx, (int)(1000 * std::sin(a)), true);
  }
  int p[2];
  vekrMapPoint(&Cgm.map, text->x, text->y, p);
  element(ctx, TEXT, true);
  point_param(ctx, p[0], p[1], false);
  keyword_param(ctx, "final ", false);
  string_param(ctx, text->text, true);
  if (turned) {
    element(ctx, CHARORI, true);
    const int upright[4] = {0, 1, 1, 0};
    for (int i = 0; i < 4; i++) int_param(ctx, upright[i], i == 3);
  }
}

void vekrCGMSetFont(Vek_context_rec *ctx, Vek_text_item_rec *text) {
  if (vekrSameFont(&Cgm.font, text)) return;
  // Family 96 names no face of its own: it is drawn as Helvetica, the
  // default family, as on the PostScript page.
  int index = 0;
  switch (text->family) {
    case 96: case 97: index = 1; break;
    case 98: index = 5; break;
    case 99: case 101: index = 9; break;
    case 100: index = 13; break;
  }
  if (text->family != 100 && text->style >= 107 && text->style <= 109) index += text->style - 106;
  int_element(ctx, TEXTFONTINDEX, index);
  int_element(ctx, CHARHEIGHT, (int)(text->size * 66.667f));
}

void vekrCGMSetupPage(Vek_context_rec *ctx) { vekrMapSetup(ctx, &Cgm.map); }

void vekrCGMPageCoord(const float *vertex, float *out) { vekrMapCoord(&Cgm.map, vertex, out); }

int vekrCGMAddSubdVertex(Vek_context_rec *, const float *device_xy, int edge_visible) {
  return vekrSubdStoreAdd(&Cgm.subd, device_xy, edge_visible);
}

void vekrCGMEndGroup(Vek_context_rec *ctx, Vek_fb_buf_rec *buf) {
  if (!buf->path_open) return;
  put(ctx, ";\n");
  buf->path_open = 0;
}

void vekrCGMFlushSubdPrim(Vek_context_rec *ctx, int kind, int count) {
  const Vek_subd_store_rec stored = Cgm.subd;
  int xy[16];
  const int n = vekrSubdStoreTake(&Cgm.subd, count, xy);
  if (kind == VEK_PRIM_LINE && n >= 2) {
    points_element(ctx, LINE, xy, 2);
  } else if (kind == VEK_PRIM_POLYGON && n > 0) {
    points_element(ctx, POLYGON, xy, n);
  } else if (kind == VEK_PRIM_EDGED_POLYGON && n > 0) {
    vekrCGMSetColor(ctx, Cgm.edge_color, EDGECOLR);
    polygon_set(ctx, xy, n, [&stored](int i) { return stored.edge[i]; });
  }
}

void vekrCGMOutputHandles(Vek_output_handles_rec *t) {
  *t = Vek_output_handles_rec{vekrCGMPageHeader,   vekrCGMPageTrailer,  vekrCGMSetColor,
                              vekrCGMSetEdgeColor, vekrCGMPrimOperator, vekrCGMDrawPrim,
                              vekrCGMSetStyle,     vekrCGMBeginViewport, vekrCGMDrawImage,
                              vekrCGMDrawText,     vekrCGMSetFont,      vekrCGMSetupPage,
                              vekrCGMPageCoord,    vekrCGMAddSubdVertex, vekrCGMEndGroup,
                              vekrCGMFlushSubdPrim};
}
