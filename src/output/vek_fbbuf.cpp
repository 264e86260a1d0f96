// The feedback buffers of the vector-print library: one per capture, in a
// list owned by the context (grown 8 pointers at a time), each turned into
// primitive records that point into its own feedback values; and the
// default style.  The primitives live exactly as long as their buffer.
//
// The values come from GL, with the library's own pass-through markers
// among them: 1 r g b opens a polygon group, 2 closes it, 3 i marks the
// text item i of the buffer's text list.  Every read is bounded by the
// values GL filled: a stream that runs past its end or holds an unknown
// token gives no primitives at all.
#include <climits>
#include <algorithm>
#include <cstring>

#include "output/vek_internal.h"

namespace {

const int Min_values = 2048;
const int List_block = 8;
const float Far = 1000000.0f;

int values_per_vertex(const Vek_context_rec *ctx, int kind) {
  if (kind == VEK_2D) return 2;
  if (kind == VEK_3D) return 3;
  return ctx->gl_color_mode == GL_INDEX_MODE ? 4 : 7;
}

// One walk over the values: calls `on` for each primitive (and for each
// marker) in order.  False when a token is unknown or its data runs past
// the filled values.
struct Token {
  enum What { POINT, LINE, POLYGON, GROUP_BEGIN, GROUP_END, TEXT, SKIP } what;
  float *data;   // vertex, polygon count value, or the first marker value
  int count;     // polygon vertices
};

template <class On>
bool walk(const Vek_fb_buf_rec *buf, On on) {
  float *v = buf->values;
  const long n = buf->filled, pv = buf->per_vertex;
  long k = 0;
  while (k < n) {
    const int token = (int)v[k];
    long need = 0;
    Token t{Token::SKIP, v + k + 1, 0};
    switch (token) {
      case GL_PASS_THROUGH_TOKEN: {
        if (k + 2 > n) return false;
        const float marker = v[k + 1];
        need = 2;
        if (marker == 1.0f) {
          need = 8;
          t = {Token::GROUP_BEGIN, v + k + 3, 0};  // r at +3, g at +5, b at +7
        } else if (marker == 2.0f) {
          t.what = Token::GROUP_END;
        } else if (marker == 3.0f) {
          need = 4;
          t = {Token::TEXT, v + k + 3, 0};
        }
        break;
      }
      case GL_POINT_TOKEN: need = 1 + pv; t.what = Token::POINT; break;
      case GL_LINE_TOKEN:
      case GL_LINE_RESET_TOKEN: need = 1 + 2 * pv; t.what = Token::LINE; break;
      case GL_POLYGON_TOKEN: {
        if (k + 2 > n) return false;
        const float c = v[k + 1];
        if (!(c >= 0.0f) || c > (float)(n - k)) return false;
        t = {Token::POLYGON, v + k + 1, (int)c};
        need = 2 + (long)t.count * pv;
        break;
      }
      case GL_BITMAP_TOKEN:
      case GL_DRAW_PIXEL_TOKEN:
      case GL_COPY_PIXEL_TOKEN: need = 1 + pv; break;
      default: return false;
    }
    if (k + need > n) return false;
    on(t);
    k += need;
  }
  return true;
}

bool text_index(const Vek_fb_buf_rec *buf, const float *value, int *index) {
  const float i = *value;
  if (!(i >= 0.0f) || i > (float)buf->texts.last) return false;
  *index = (int)i;
  return true;
}

void release_primitives(Vek_fb_buf_rec *buf) {
  vekrFree(buf->prim_table);
  vekrFree(buf->prims);
  vekrFree(buf->groups);
  buf->prim_table = nullptr;
  buf->prims = nullptr;
  buf->groups = nullptr;
  buf->prim_count = buf->group_count = 0;
}

// Clears the bits of the edges that two polygons of one group share, so
// that the group is outlined along its boundary only.  Vertices are the
// same when their window x and y are exactly equal.  False when the
// scratch table cannot grow.
bool group_edges(Vek_context_rec *ctx, Vek_fb_buf_rec *buf, int first, int last) {
  const int p = last - first;
  if (p < 2) return true;
  const int pv = buf->per_vertex;
  long t = 0;
  for (int g = first; g < last; g++) t += (long)*buf->groups[g].count;
  const size_t bytes = (size_t)(3 * (long)p + t) * sizeof(int);
  if (ctx->work_bytes < bytes) {
    int *grown = (int *)vekrRealloc(ctx->work, bytes);
    if (!grown) return false;
    ctx->work = grown;
    ctx->work_bytes = bytes;
  }
  // Per polygon its offset into refs and its vertex count; refs hold for
  // each vertex the number of the first vertex of the group equal to it
  // (vertices numbered over the group in order), each polygon's list
  // closed by its first reference again.
  int *offset = ctx->work, *count = ctx->work + p, *refs = ctx->work + 2 * p;
  auto xy = [&](int j, int i) { return buf->groups[first + j].count + 1 + (long)i * pv; };
  int at = 0, number = 0;
  for (int j = 0; j < p; j++) {
    const int n = (int)*buf->groups[first + j].count;
    offset[j] = at;
    count[j] = n;
    for (int i = 0; i < n; i++) {
      const float *v = xy(j, i);
      int ref = number + i;
      for (int jj = 0; jj < j && ref == number + i; jj++)
        for (int ii = 0; ii < count[jj]; ii++) {
          const float *e = xy(jj, ii);
          if (e[0] == v[0] && e[1] == v[1]) {
            ref = refs[offset[jj] + ii];
            break;
          }
        }
      refs[at + i] = ref;
    }
    refs[at + n] = n > 0 ? refs[at] : -1;
    at += n + 1;
    number += n;
  }
  for (int i = 0; i < p; i++) {
    Vek_group_poly_rec &gi = buf->groups[first + i];
    for (int e = 0; e < count[i] && e < 32; e++) {
      if (!(gi.edge_mask & (1u << e))) continue;
      const int a = refs[offset[i] + e], b = refs[offset[i] + e + 1];
      for (int j = i + 1; j < p; j++) {
        Vek_group_poly_rec &gj = buf->groups[first + j];
        for (int f = 0; f < count[j] && f < 32; f++) {
          const int c = refs[offset[j] + f], d = refs[offset[j] + f + 1];
          if ((a == c && b == d) || (a == d && b == c)) {
            gi.edge_mask &= ~(1u << e);
            gj.edge_mask &= ~(1u << f);
          }
        }
      }
    }
  }
  return true;
}

}  // namespace

void vekrDefaultStyle(Vek_context_rec *ctx, Vek_style_rec *s, int black) {
  float color[3] = {0.0f, 0.0f, 0.0f};
  if (!black) memcpy(color, ctx->style.color, sizeof color);
  *s = Vek_style_rec{};
  memcpy(s->color, color, sizeof color);
  s->point_size = s->line_width = s->width_scale = 1.0f;
  s->dash = 0;
  s->dash_repeat = 1;
  s->dash_pattern = 0xFFFF;
  s->dash_text[0] = '\0';
}

int vekrNewFBBuf(Vek_context_rec *ctx, int kind, int *size) {
  const int index = ctx->buffers ? ctx->current_buffer + 1 : 0;
  if (!ctx->buffers) {
    ctx->buffers = (Vek_fb_buf_rec **)vekrMalloc(List_block * sizeof(Vek_fb_buf_rec *));
    if (!ctx->buffers) return 0;
    ctx->buffer_blocks = 1;
    ctx->current_buffer = -1;
  } else if (index == ctx->buffer_blocks * List_block) {
    const size_t slots = (size_t)(ctx->buffer_blocks + 1) * List_block;
    auto **grown = (Vek_fb_buf_rec **)vekrRealloc(ctx->buffers, slots * sizeof(Vek_fb_buf_rec *));
    if (!grown) return 0;
    ctx->buffers = grown;
    ctx->buffer_blocks++;
  }
  const long n = *size, v = values_per_vertex(ctx, kind);
  const long long wanted = 2LL * n - 4 + 3LL * v * (n - 2);
  if (wanted > INT_MAX) return 0;
  const int capacity = wanted < Min_values ? Min_values : (int)wanted;
  auto *buf = (Vek_fb_buf_rec *)vekrMalloc(sizeof(Vek_fb_buf_rec));
  if (!buf) return 0;
  *buf = Vek_fb_buf_rec{};
  buf->kind = kind;
  vekrDefaultStyle(ctx, &buf->style, 0);
  buf->per_vertex = (int)v;
  buf->capacity = capacity;
  buf->position = -1;
  buf->texts.last = buf->images.last = buf->commands.last = -1;
  buf->values = (float *)vekrMalloc((size_t)capacity * sizeof(float));
  if (!buf->values) {
    vekrFree(buf);
    return 0;
  }
  ctx->buffers[index] = buf;
  ctx->current_buffer = index;
  *size = capacity;
  return 1;
}

int vekrPrepFBBuf(Vek_context_rec *ctx, Vek_fb_buf_rec *buf) {
  release_primitives(buf);
  // Counting pass.
  int prims = 0, grouped = 0;
  bool open = false;
  const bool whole = walk(buf, [&](const Token &t) {
    int index;
    switch (t.what) {
      case Token::POINT: case Token::LINE: prims++; break;
      case Token::POLYGON: prims++; grouped += open; break;
      case Token::TEXT: prims += text_index(buf, t.data, &index); break;
      case Token::GROUP_BEGIN: open = true; break;
      case Token::GROUP_END: open = false; break;
      case Token::SKIP: break;
    }
  });
  if (!whole || prims == 0) return 1;
  buf->prim_table = (Vek_prim_rec **)vekrMalloc((size_t)prims * sizeof(Vek_prim_rec *));
  buf->prims = (Vek_prim_rec *)vekrMalloc((size_t)prims * sizeof(Vek_prim_rec));
  if (grouped) buf->groups = (Vek_group_poly_rec *)vekrMalloc(grouped * sizeof(Vek_group_poly_rec));
  if (!buf->prim_table || !buf->prims || (grouped && !buf->groups)) {
    release_primitives(buf);
    return 0;
  }
  // Building pass.
  int p = 0, g = 0, group_first = 0;
  float group_color[3] = {0.0f, 0.0f, 0.0f};
  bool ok = true;
  open = false;
  walk(buf, [&](const Token &t) {
    Vek_prim_rec *prim = &buf->prims[p];
    int index;
    switch (t.what) {
      case Token::GROUP_BEGIN:
        for (int i = 0; i < 3; i++) group_color[i] = t.data[2 * i];
        group_first = g;
        open = true;
        return;
      case Token::GROUP_END:
        if (open && !group_edges(ctx, buf, group_first, g)) ok = false;
        open = false;
        return;
      case Token::SKIP: return;
      case Token::TEXT:
        if (!text_index(buf, t.data, &index)) return;
        *prim = Vek_prim_rec{VEK_PRIM_TEXT, 0, 0.0f, 0.0f, buf->texts.items[index]};
        break;
      case Token::POINT: *prim = Vek_prim_rec{VEK_PRIM_POINT, 0, 0.0f, 0.0f, t.data}; break;
      case Token::LINE: *prim = Vek_prim_rec{VEK_PRIM_LINE, 1, 0.0f, 0.0f, t.data}; break;
      case Token::POLYGON:
        if (open) {
          Vek_group_poly_rec &gr = buf->groups[g++];
          gr = Vek_group_poly_rec{0xFFFFFFFFu, t.data, {group_color[0], group_color[1],
                                                        group_color[2]}};
          *prim = Vek_prim_rec{VEK_PRIM_EDGED_POLYGON, 1, 0.0f, 0.0f, &gr};
        } else {
          *prim = Vek_prim_rec{VEK_PRIM_POLYGON, 1, 0.0f, 0.0f, t.data};
        }
        break;
    }
    buf->prim_table[p++] = prim;
  });
  buf->prim_count = p;
  buf->group_count = g;
  if (!ok) {
    release_primitives(buf);
    return 0;
  }
  if (buf->kind != VEK_3D && buf->kind != VEK_3D_COLOR) return 1;
  const int pv = buf->per_vertex;
  for (int i = 0; i < p; i++) {
    Vek_prim_rec *prim = buf->prim_table[i];
    switch (prim->kind) {
      case VEK_PRIM_POINT:
        prim->min_depth = prim->max_depth = ((float *)prim->data)[2];
        break;
      case VEK_PRIM_LINE: {
        const float *a = (float *)prim->data, *b = a + pv;
        prim->min_depth = std::min(a[2], b[2]);
        prim->max_depth = std::max(a[2], b[2]);
        break;
      }
      case VEK_PRIM_POLYGON:
      case VEK_PRIM_EDGED_POLYGON: {
        prim->min_depth = Far;
        prim->max_depth = -Far;
        const float *v = vekrPolyVertices(prim);
        for (int k = vekrPolyCount(prim); k > 0; k--, v += pv) {
          prim->min_depth = std::min(prim->min_depth, v[2]);
          prim->max_depth = std::max(prim->max_depth, v[2]);
        }
        break;
      }
      case VEK_PRIM_TEXT:
        prim->min_depth = prim->max_depth = ((Vek_text_item_rec *)prim->data)->z;
        break;
    }
  }
  return 1;
}

int vekrPolyCount(const Vek_prim_rec *prim) {
  if (prim->kind == VEK_PRIM_EDGED_POLYGON)
    return (int)*((const Vek_group_poly_rec *)prim->data)->count;
  return (int)*(const float *)prim->data;
}

float *vekrPolyVertices(const Vek_prim_rec *prim) {
  if (prim->kind == VEK_PRIM_EDGED_POLYGON)
    return ((const Vek_group_poly_rec *)prim->data)->count + 1;
  return (float *)prim->data + 1;
}

void vekrFreeFBBufList(Vek_context_rec *ctx) {
  if (ctx->buffers) {
    for (int i = 0; i <= ctx->current_buffer; i++) {
      Vek_fb_buf_rec *buf = ctx->buffers[i];
      if (!buf) continue;
      vekrFree(buf->values);
      release_primitives(buf);
      vekrClearTextList(&buf->texts);
      vekrClearImageList(&buf->images);
      vekrClearCmdList(&buf->commands);
      vekrFree(buf);
    }
    vekrFree(ctx->buffers);
  }
  ctx->buffers = nullptr;
  ctx->buffer_blocks = -1;
  ctx->current_buffer = -1;
}
