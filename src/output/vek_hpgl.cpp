// The HP-GL/2 back end of the vector-print library (device 18): a page of
// plotter commands in plotter units (1016 per inch unless the page says
// otherwise), optionally wrapped in the PCL escapes that switch a printer
// into HP-GL/2 and back.  No scaling command is written, so user units are
// the page's device units.
//
// Pens: 0 to 7 have fixed colours (white, black, red, green, yellow, blue,
// magenta, cyan).  Under the style-colour model pen 8 is near-white (for
// viewport fills) and pen 9 the style colour, which draws everything else;
// otherwise colour-map entry i is pen i + 8 (colour-index mode selects
// those) and in RGBA mode pen 8 is redefined for every colour set.
//
// Owns the back end's state for the page being written (statics below):
// the window-to-device mapping, what was last written (pen width, line
// type, pen, colour, font), the pending viewport border, the saved edge
// colour and the store of subdivision vertices.  The page header resets it.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "output/vek_internal.h"

namespace {

struct Hp_state_rec {
  Vek_map_rec map;            // window to plotter units
  float pen_width;            // last PW written, millimetres; -1 none yet
  int line_type;              // last line type written: 6 dashed, 0 solid; -1 none yet
  int pen;                    // last pen selected, -1 none yet
  float color[3];             // last colour written into pen 8 (corrected); -1 none yet
  Vek_font_rec font;          // last font defined, 0 none yet
  int border[4];              // pending border x, y, width, height; border[0] -1 when none
  float border_color[3];      // its colour
  float edge_color[3];        // saved by setEdgeColor (the index in [0] in colour-index mode)
  Vek_subd_store_rec subd;    // subdivision vertices
};
Hp_state_rec Hp;

const char End_of_text = 3;  // ends a label (LB)

void reset_state() {
  Hp.pen_width = -1.0f;
  Hp.line_type = -1;
  Hp.pen = -1;
  for (float &c : Hp.color) c = -1.0f;
  Hp.font = Vek_font_rec{0, 0, 0.0f};
  Hp.border[0] = -1;
  Hp.subd.count = 0;
}

bool style_colour(const Vek_context_rec *ctx) { return ctx->color_model == VEK_STYLE_COLOR; }

// A colour component as the plotter takes it: through the gamma, 0..255.
int component(const Vek_context_rec *ctx, float c) {
  return (int)(vekrGammaComponent(ctx, c) * 255.0f);
}

void map_point(const float *v, int out[2]) { vekrMapPoint(&Hp.map, v[0], v[1], out); }

void select_pen(Vek_context_rec *ctx, int pen) {
  if (Hp.pen == pen) return;
  fprintf(ctx->output, "SP%d\n", pen);
  Hp.pen = pen;
}

void draw_pending_border(Vek_context_rec *ctx) {
  if (Hp.border[0] == -1) return;
  vekrHPSetColor(ctx, style_colour(ctx) ? ctx->style.color : Hp.border_color, 0);
  fprintf(ctx->output, "IWPU%d,%dER%d,%d\n", Hp.border[0], Hp.border[1], Hp.border[2],
          Hp.border[3]);
  Hp.border[0] = -1;
}

// A filled polygon recorded in polygon mode with the pen up:
// "PU x0,y0PMPU x1,y1,...,x(n-1),y(n-1)PM2FP"; xy holds x and y of each corner.
void filled_polygon(FILE *f, const int *xy, int n) {
  fprintf(f, "PU%d,%dPMPU", xy[0], xy[1]);
  for (int i = 1; i < n - 1; i++) fprintf(f, "%d,%d,", xy[2 * i], xy[2 * i + 1]);
  fprintf(f, "%d,%dPM2FP\n", xy[2 * n - 2], xy[2 * n - 1]);
}

// The outline of an edged polygon in polygon mode, the pen down along the
// visible edges (visible(i): the edge from corner i on), then filled and
// edged; last is the corner written once more to give the closing edge its
// pen.
template <class Visible>
void edged_polygon(FILE *f, const int *xy, int n, Visible visible, int last) {
  auto pen = [&](int i) { return visible(i) ? "PD" : "PU"; };
  fprintf(f, "PU%d,%dPM", xy[0], xy[1]);
  for (int i = 1; i < n; i++) fprintf(f, "%s%d,%d", pen(i - 1), xy[2 * i], xy[2 * i + 1]);
  fprintf(f, "%s%d,%dPM2FP\n", pen(n - 1), xy[2 * last], xy[2 * last + 1]);
}

// A segment of a buffer that joins its lines: one pen-down path while the
// segments meet end to start.
void connect_line(Vek_context_rec *ctx, Vek_fb_buf_rec *buf, const float *a) {
  int p0[2], p1[2];
  map_point(a, p0);
  map_point(a + buf->per_vertex, p1);
  switch (vekrJoinSegment(buf, p0, p1)) {
    case 0: fprintf(ctx->output, "PU%d,%dPD%d,%d", p0[0], p0[1], p1[0], p1[1]); break;
    case 1: fprintf(ctx->output, ",%d,%d", p1[0], p1[1]); break;
    default: fprintf(ctx->output, "\nPU%d,%dPD%d,%d", p0[0], p0[1], p1[0], p1[1]);
  }
}

}  // namespace

// ---- the sixteen members ----------------------------------------------------------

void vekrHPPageHeader(Vek_context_rec *ctx) {
  if (ctx->header_written) return;
  ctx->header_written = 1;
  FILE *f = ctx->output;
  if (ctx->hp_hardclip) {
    fputs("\033E\033%0B", f);  // printer reset, HP-GL/2 mode
    if (ctx->copies > 1) fprintf(f, "\033&l%dX", ctx->copies);
    fputs("\n", f);
  }
  fputs("IN;WU;PP1;FT;\nLA1,1,2,5\nSS;\n", f);
  fputs(ctx->orientation == VEK_LANDSCAPE ? "RO90\n" : "RO0\n", f);
  const bool style = style_colour(ctx);
  if (style)
    fputs("NP10;CR\n", f);
  else
    fprintf(f, "NP%d;CR\n", ctx->color_map_size + 9);
  fputs("PC0,255,255,255\nPC1,0,0,0\nPC2,255,0,0\nPC3,0,255,0\nPC4,255,255,0\n"
        "PC5,0,0,255\nPC6,255,0,255\nPC7,0,255,255\n",
        f);
  if (style) {
    const float *c = ctx->style.color;
    fprintf(f, "PC8,254,254,254\nPC9,%d,%d,%d\n", component(ctx, c[0]), component(ctx, c[1]),
            component(ctx, c[2]));
  } else {
    for (int i = 0; i < ctx->color_map_size; i++) {
      const float r = ctx->color_map[0][i], g = ctx->color_map[1][i], b = ctx->color_map[2][i];
      if (r == 1.0f && g == 1.0f && b == 1.0f)
        fprintf(f, "PC%d,254,254,254\n", i + 8);
      else
        fprintf(f, "PC%d,%d,%d,%d\n", i + 8, component(ctx, r), component(ctx, g),
                component(ctx, b));
    }
  }
  reset_state();
}

void vekrHPPageTrailer(Vek_context_rec *ctx) {
  draw_pending_border(ctx);
  fputs("PU;\n", ctx->output);
  if (ctx->hp_hardclip) fputs("\033%0A\033E\n", ctx->output);  // back to PCL, reset
}

void vekrHPSetColor(Vek_context_rec *ctx, const float *color, int) {
  if (style_colour(ctx)) {
    select_pen(ctx, 9);
    return;
  }
  if (ctx->gl_color_mode == GL_INDEX_MODE) {
    select_pen(ctx, (int)color[0] + 8);
    return;
  }
  float c[3] = {color[0], color[1], color[2]};
  if (c[0] == 1.0f && c[1] == 1.0f && c[2] == 1.0f) c[0] = c[1] = c[2] = 0.997f;  // not paper
  for (float &v : c) v = vekrGammaComponent(ctx, v);
  if (c[0] == Hp.color[0] && c[1] == Hp.color[1] && c[2] == Hp.color[2]) return;
  for (int k = 0; k < 3; k++) Hp.color[k] = c[k];
  if (ctx->color_model == VEK_GRAY) {
    vekrGrayColor(c);
    c[1] = c[2] = c[0];
  }
  fprintf(ctx->output, "PC8,%d,%d,%dSP8\n", (int)(c[0] * 255.0f), (int)(c[1] * 255.0f),
          (int)(c[2] * 255.0f));
  Hp.pen = 8;
}

const float *vekrHPSetEdgeColor(Vek_context_rec *ctx, const float *color) {
  const int n = ctx->gl_color_mode == GL_INDEX_MODE ? 1 : 3;
  for (int k = 0; k < n; k++) Hp.edge_color[k] = color[k];
  return Hp.edge_color;
}

void vekrHPPrimOperator(Vek_context_rec *, int, int) {}

void vekrHPDrawPrim(Vek_context_rec *ctx, Vek_fb_buf_rec *buf, Vek_prim_rec *prim) {
  if (vekrSkipsCulled(ctx, buf, prim)) return;
  FILE *f = ctx->output;
  const bool colour = vekrColourBuffer(ctx, buf);
  const bool subdivide = vekrSubdivides(ctx, buf);
  const int pv = buf->per_vertex;
  switch (prim->kind) {
    case VEK_PRIM_POINT: {
      float *v = (float *)prim->data;
      if (colour) vekrHPSetColor(ctx, v + 3, 0);
      const Vek_style_rec *s = vekrPrimStyle(ctx, buf);
      int p[2];
      map_point(v, p);
      fprintf(f, "PU%d,%dCI%.2f\n", p[0], p[1], s->point_size * 0.35f * s->width_scale);
      break;
    }
    case VEK_PRIM_LINE: {
      float *a = (float *)prim->data;
      if (subdivide) {
        vekrLineSubd(ctx, buf, prim);
      } else if (buf->connect_lines) {
        connect_line(ctx, buf, a);
      } else {
        if (colour) {
          vekrAvgColor(ctx, buf, a, 2);
          vekrHPSetColor(ctx, a + 3, 0);
        }
        int p0[2], p1[2];
        map_point(a, p0);
        map_point(a + pv, p1);
        fprintf(f, "PU%d,%dPD%d,%d\n", p0[0], p0[1], p1[0], p1[1]);
      }
      break;
    }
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
        vekrAvgColor(ctx, buf, v, n);
        vekrHPSetColor(ctx, v + 3, 0);
      }
      const std::vector<int> xy = vekrMapVertices(&Hp.map, v, n, pv);
      if (prim->kind == VEK_PRIM_POLYGON) {
        filled_polygon(f, xy.data(), n);
        break;
      }
      const Vek_group_poly_rec *g = (const Vek_group_poly_rec *)prim->data;
      edged_polygon(f, xy.data(), n, [g](int i) { return vekrEdgeVisible(g->edge_mask, i); },
                    n - 1);
      if (colour) vekrHPSetColor(ctx, g->color, 0);
      fputs("EP\n", f);
      break;
    }
    case VEK_PRIM_TEXT: {
      Vek_text_item_rec *t = (Vek_text_item_rec *)prim->data;
      vekrHPSetFont(ctx, t);
      vekrHPDrawText(ctx, t);
      break;
    }
  }
}

void vekrHPSetStyle(Vek_context_rec *ctx, const Vek_style_rec *style) {
  vekrHPSetColor(ctx, style->color, 0);
  const float w = style->line_width * 0.35f * style->width_scale;  // millimetres
  if (w != Hp.pen_width) {
    fprintf(ctx->output, "PW%.2f\n", w);
    Hp.pen_width = w;
  }
  const int type = style->dash ? 6 : 0;
  if (type != Hp.line_type) {
    fputs(style->dash ? "LT6\n" : "LT\n", ctx->output);
    Hp.line_type = type;
  }
}

void vekrHPBeginViewport(Vek_context_rec *ctx, const int viewport[4], const float *border,
                         const float *fill, int code) {
  FILE *f = ctx->output;
  draw_pending_border(ctx);
  int r[4];
  vekrMapRect(&Hp.map, (float)viewport[0], (float)viewport[1], (float)viewport[2],
              (float)viewport[3], r);
  fprintf(f, "IW%d,%d,%d,%d\n", r[0], r[1], r[0] + r[2], r[1] + r[3]);
  if (code == VEK_VIEWPORT_BORDER || code == VEK_VIEWPORT_BORDER_FILL) {
    for (int k = 0; k < 4; k++) Hp.border[k] = r[k];
    for (int k = 0; k < 3; k++) Hp.border_color[k] = border[k];
  }
  if (code == VEK_VIEWPORT_FILL || code == VEK_VIEWPORT_BORDER_FILL) {
    // The near-white pen 8 of the style-colour model is selected literally
    // and pen 9 again after it: the pen cache stays true.
    if (style_colour(ctx))
      fputs("SP8\n", f);
    else
      vekrHPSetColor(ctx, fill, 0);
    fprintf(f, "PU%d,%d;RR%d,%d\n", r[0], r[1], r[2], r[3]);
    if (style_colour(ctx)) fputs("SP9\n", f);
  }
}

int vekrHPDrawImage(Vek_context_rec *, Vek_image_item_rec *) { return 1; }

void vekrHPDrawText(Vek_context_rec *ctx, Vek_text_item_rec *text) {
  const float color[3] = {text->r, text->g, text->b};
  vekrHPSetColor(ctx, color, 0);
  // The end-of-text character would end the label early and let the rest
  // of the text be read as commands: it is left out.
  std::string label = text->text ? text->text : "";
  label.erase(std::remove(label.begin(), label.end(), End_of_text), label.end());
  int p[2];
  vekrMapPoint(&Hp.map, text->x, text->y, p);
  if (text->angle == 0.0f) {
    fprintf(ctx->output, "PU%d,%dLB%s%c\n", p[0], p[1], label.c_str(), End_of_text);
    return;
  }
  const double a = text->angle * 0.01745329196438774;
  fprintf(ctx->output, "PU%d,%dDI%.4f,%.4fLB%s%cDI\n", p[0], p[1], std::cos(a), std::sin(a),
          label.c_str(), End_of_text);
}

void vekrHPSetFont(Vek_context_rec *ctx, Vek_text_item_rec *text) {
  if (vekrSameFont(&Hp.font, text)) return;
  const int symbol_set = text->family == 100 ? 269 : 277;
  bool proportional = true;
  int typeface = 4101;
  switch (text->family) {
    case 97: typeface = 4148; break;
    case 98: case 100: break;
    case 99: proportional = false; break;
    default: proportional = false, typeface = 48; break;  // 101 and any other
  }
  const int posture = text->style == 108 || text->style == 109 ? 1 : 0;
  const int weight = text->style == 107 || text->style == 109 ? 3 : 0;
  if (proportional)
    fprintf(ctx->output, "SD1,%d,2,%d,4,%.2f,5,%d,6,%d,7,%d\n", symbol_set, 1, text->size, posture,
            weight, typeface);
  else
    fprintf(ctx->output, "SD1,%d,2,%d,3,%.2f,5,%d,6,%d,7,%d\n", symbol_set, 0,
            72.0f / (text->size * 0.688f), posture, weight, typeface);
}

void vekrHPSetupPage(Vek_context_rec *ctx) { vekrMapSetup(ctx, &Hp.map); }

void vekrHPPageCoord(const float *vertex, float *out) { vekrMapCoord(&Hp.map, vertex, out); }

int vekrHPAddSubdVertex(Vek_context_rec *, const float *device_xy, int edge_visible) {
  return vekrSubdStoreAdd(&Hp.subd, device_xy, edge_visible);
}

void vekrHPEndGroup(Vek_context_rec *, Vek_fb_buf_rec *) {}

void vekrHPFlushSubdPrim(Vek_context_rec *ctx, int kind, int count) {
  FILE *f = ctx->output;
  const Vek_subd_store_rec stored = Hp.subd;
  int xy[16];
  const int n = vekrSubdStoreTake(&Hp.subd, count, xy);
  if (kind == VEK_PRIM_LINE && n >= 2) {
    fprintf(f, "PU%d,%dPD%d,%d\n", xy[0], xy[1], xy[2], xy[3]);
  } else if (kind == VEK_PRIM_POLYGON && n > 0) {
    filled_polygon(f, xy, n);
  } else if (kind == VEK_PRIM_EDGED_POLYGON && n > 0) {
    edged_polygon(f, xy, n, [&stored](int i) { return stored.edge[i]; }, 0);
    vekrHPSetColor(ctx, Hp.edge_color, 0);
    fputs("EP\n", f);
  }
}

void vekrHPOutputHandles(Vek_output_handles_rec *t) {
  *t = Vek_output_handles_rec{vekrHPPageHeader,   vekrHPPageTrailer,  vekrHPSetColor,
                              vekrHPSetEdgeColor, vekrHPPrimOperator, vekrHPDrawPrim,
                              vekrHPSetStyle,     vekrHPBeginViewport, vekrHPDrawImage,
                              vekrHPDrawText,     vekrHPSetFont,      vekrHPSetupPage,
                              vekrHPPageCoord,    vekrHPAddSubdVertex, vekrHPEndGroup,
                              vekrHPFlushSubdPrim};
}
