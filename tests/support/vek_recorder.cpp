// The recording back end of the vector-print library (see vek_recorder.h).
#include "vek_recorder.h"

#include <fstream>

namespace qtest {

Vek_recorder_rec Vek_recorder;

namespace {

// Zero means that no recorder is installed; Previous has a meaning only while this is not zero.
int Device = 0;
Vek_fill_handles_fn Previous = nullptr;

// The line is recorded even without a context or an open stream, so a test can check calls made
// before any output exists.
void call(Vek_context_rec *ctx, const std::string &line) {
  Vek_recorder.calls.push_back(line);
  if (ctx && ctx->output) fprintf(ctx->output, "%s\n", line.c_str());
}

// Integers pass through here as floats. %g drops trailing zeros (640 gives "640", 0.25 gives
// "0.25") and keeps six significant digits, so 1234567 would read "1.23457e+06".
std::string num(float v) {
  char t[32];
  snprintf(t, sizeof t, "%g", v);
  return t;
}

void page_header(Vek_context_rec *ctx) {
  // A repeated header goes into the call list under its own text but not into the stream, so the
  // test sees the call while the file holds one header line.
  if (ctx->header_written) {
    Vek_recorder.calls.push_back("pageHeader (written)");
    return;
  }
  call(ctx, "pageHeader");
  ctx->header_written = 1;
}
void page_trailer(Vek_context_rec *ctx) { call(ctx, "pageTrailer"); }
void set_color(Vek_context_rec *ctx, const float *c, int a) {
  call(ctx, "setColor " + num(c[0]) + " " + num(c[1]) + " " + num(c[2]) + " " + num(a));
}
const float *set_edge_color(Vek_context_rec *ctx, const float *c) {
  // Static because the caller gets a pointer to it; the next call overwrites the colour returned
  // before.
  static float saved[3];
  for (int i = 0; i < 3; i++) saved[i] = c[i];
  call(ctx, "setEdgeColor");
  return saved;
}
void prim_operator(Vek_context_rec *, int, int) {}
// Flattens the primitive into a Vek_drawn_prim, reading prim->data according to the kind.
// Coordinates and text are copied, so the record does not depend on the feedback buffer staying
// alive.
void draw_prim(Vek_context_rec *ctx, Vek_fb_buf_rec *buf, Vek_prim_rec *prim) {
  // Positional: the values follow the field order of Vek_drawn_prim, so a field added in the
  // middle of the struct shifts them.
  Vek_drawn_prim d{buf->kind, prim->kind, prim->culled, prim->min_depth, prim->max_depth,
                   0, {0, 0, 0}, 0, {}, {}, {0, 0, 0}};
  // Floats per vertex, used as the stride. Only 7 (x, y, z, r, g, b, alpha) carries a colour at
  // offset 3; with another size rgb stays 0.
  const int pv = buf->per_vertex;
  auto colour = [&](const float *v) {
    if (pv == 7)
      for (int i = 0; i < 3; i++) d.rgb[i] = v[3 + i];
  };
  auto vertex = [&](const float *v) {
    d.xyz.push_back(v[0]);
    d.xyz.push_back(v[1]);
    d.xyz.push_back(pv >= 3 ? v[2] : 0.0f);
  };
  switch (prim->kind) {
    case VEK_PRIM_POINT:
      d.vertices = 1;
      vertex((float *)prim->data);
      colour((float *)prim->data);
      break;
    case VEK_PRIM_LINE:
      d.vertices = 2;
      colour((float *)prim->data);
      vertex((float *)prim->data);
      vertex((float *)prim->data + pv);
      break;
    case VEK_PRIM_EDGED_POLYGON: {
      // Only the edge data is read here. The fall through then records the corners as for a plain
      // polygon, since the two vekr helpers take the primitive itself and serve both kinds.
      auto *g = (Vek_group_poly_rec *)prim->data;
      d.edge_mask = g->edge_mask;
      for (int i = 0; i < 3; i++) d.edge_color[i] = g->color[i];
    }
      [[fallthrough]];
    case VEK_PRIM_POLYGON: {
      d.vertices = vekrPolyCount(prim);
      const float *v = vekrPolyVertices(prim);
      colour(v);
      for (int i = 0; i < d.vertices; i++) vertex(v + i * pv);
      break;
    }
    case VEK_PRIM_TEXT: d.text = ((Vek_text_item_rec *)prim->data)->text; break;
  }
  Vek_recorder.prims.push_back(d);
  call(ctx, "drawPrim " + num(buf->kind) + " " + num(prim->kind) + " far " + num(prim->max_depth));
}
void set_style(Vek_context_rec *ctx, const Vek_style_rec *s) {
  call(ctx, "setStyle " + num(s->width_scale) + " dash " + num(s->dash));
}
void begin_viewport(Vek_context_rec *ctx, const int vp[4], const float *border, const float *fill,
                    int mode) {
  call(ctx, "beginViewport " + num(mode) + " " + num(vp[0]) + " " + num(vp[1]) + " " +
                num(vp[2]) + " " + num(vp[3]) + " border " + num(border[0]) + " " +
                num(border[1]) + " " + num(border[2]) + " fill " + num(fill[0]) + " " +
                num(fill[1]) + " " + num(fill[2]));
}
// The call is recorded before the result is chosen, so a forced failure still shows in the list.
int draw_image(Vek_context_rec *ctx, Vek_image_item_rec *im) {
  call(ctx, "drawImage " + num(im->width) + "x" + num(im->height));
  return Vek_recorder.fail_draw_image ? 0 : 1;
}
void draw_text(Vek_context_rec *ctx, Vek_text_item_rec *t) { call(ctx, std::string("drawText ") + t->text); }
void set_font(Vek_context_rec *ctx, Vek_text_item_rec *t) {
  call(ctx, "setFont " + num(t->family) + " " + num(t->style) + " " + num(t->size));
}
// Kept in the call list only; the page's stream gets no line for it.
void setup_page(Vek_context_rec *) { Vek_recorder.calls.push_back("setupPage"); }
// Uses the library's own mapping, set up afresh from the current context on each call, so a
// changed viewport or page takes effect at once. The results are whole device units handed back as
// floats.
void page_coord(const float *v, float *out) {
  Vek_map_rec map;
  vekrMapSetup(vekrContext(), &map);
  int d[2];
  vekrMapPoint(&map, v[0], v[1], d);
  out[0] = (float)d[0];
  out[1] = (float)d[1];
}
int add_subd_vertex(Vek_context_rec *, const float *, int) { return 0; }
void end_group(Vek_context_rec *ctx, Vek_fb_buf_rec *buf) { call(ctx, "endGroup " + num(buf->kind)); }
void flush_subd_prim(Vek_context_rec *, int, int) {}

// The members are filled by position, so this order must match Vek_output_handles_rec. Swapping
// two of the same signature, such as page_header and page_trailer, would still compile and record
// the wrong names.
void fill(Vek_output_handles_rec *t) {
  *t = Vek_output_handles_rec{page_header, page_trailer,  set_color,    set_edge_color,
                              prim_operator, draw_prim,   set_style,    begin_viewport,
                              draw_image,  draw_text,     set_font,     setup_page,
                              page_coord,  add_subd_vertex, end_group, flush_subd_prim};
}

}  // namespace

void vek_recorder_install(int device) {
  Vek_recorder = Vek_recorder_rec();
  // An earlier installation is undone first. Otherwise installing twice on one device would save
  // this recorder's own fill as Previous, and the original back end could not be put back.
  if (Device) vek_recorder_remove();
  Device = device;
  Previous = vekrSetBackEnd(device, fill);
}

// Returns at once when nothing is installed. What was recorded stays readable after the removal;
// only the next install empties it.
void vek_recorder_remove() {
  if (!Device) return;
  vekrSetBackEnd(Device, Previous);
  Device = 0;
  Previous = nullptr;
}

// A file that cannot be opened gives an empty list, the same as an empty file.
std::vector<std::string> file_lines(const std::string &path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

std::vector<std::string> text_lines(const std::string &text) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at < text.size()) {
    size_t nl = text.find('\n', at);
    // The last line may lack its line end; at then moves past the size and the loop stops.
    // "a\n\nb\n" gives "a", "" and "b", with no empty line after the final line end.
    if (nl == std::string::npos) nl = text.size();
    out.push_back(text.substr(at, nl - at));
    at = nl + 1;
  }
  return out;
}

}  // namespace qtest
