// Page generation of the vector-print library: one flush turns what was
// captured since the previous flush into back-end calls, in a fixed order
// (header once a page, default style, page images, the buffers' primitives,
// page texts; at the end of the page the trailer between the commands of
// insertion points 52 and 53).  Keeps no state between flushes beyond what
// it changes in the context.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "output/vek_internal.h"

namespace {

bool in_order(const Vek_fb_buf_rec *buf) { return buf->kind == VEK_2D || buf->kind == VEK_2D_COLOR; }

const Vek_style_rec *style_of(Vek_context_rec *ctx, const Vek_fb_buf_rec *buf) {
  return buf->own_style ? &buf->style : &ctx->style;
}

void write_marker(Vek_context_rec *ctx, const char *what) {
  if (ctx->device == VEK_PS || ctx->device == VEK_EPS)
    fprintf(ctx->output, "%% %s user command\n", what);
  else if (ctx->device == VEK_CGM && ctx->cgm_encoding == 144)
    fprintf(ctx->output, "%% %s user command %%\n", what);
}

}  // namespace

// Steps shared by both drawing orders: buffer images and the commands
// before the buffers; `prepare`; then the depth-ordered primitives that
// `next` hands out one at a time; then the in-order buffers (each after its
// own style; the ordered merge sets the own style of every buffer there)
// and the commands after the buffers.
int vekrDrawBuffers(Vek_context_rec *ctx, int (*prepare)(Vek_context_rec *),
                    int (*next)(Vek_context_rec *, Vek_fb_buf_rec **, Vek_prim_rec **),
                    bool every_own_style) {
  Vek_output_handles_rec *oh = ctx->handles;
  const int n = ctx->current_buffer + 1;
  for (int b = 0; b < n; b++) {
    Vek_fb_buf_rec *buf = ctx->buffers[b];
    for (int i = 0; i <= buf->images.last; i++)
      if (!oh->drawImage(ctx, buf->images.items[i])) return 0;
    vekrClearImageList(&buf->images);
  }
  for (int b = 0; b < n; b++) {
    Vek_fb_buf_rec *buf = ctx->buffers[b];
    vekrWriteCommands(ctx, VEK_CMD_BEFORE_BUFFER, &buf->commands);
    buf->position = in_order(buf) || buf->prim_count == 0 ? -1 : 0;
  }
  if (prepare && !prepare(ctx)) return 0;
  const Vek_fb_buf_rec *previous = nullptr;
  Vek_fb_buf_rec *buf;
  Vek_prim_rec *prim;
  for (;;) {
    const int got = next(ctx, &buf, &prim);
    if (got < 0) return 0;
    if (got == 0) break;
    if (buf != previous) oh->setStyle(ctx, style_of(ctx, buf));
    previous = buf;
    oh->drawPrim(ctx, buf, prim);
  }
  oh->setStyle(ctx, &ctx->style);
  for (int b = 0; b < n; b++) {
    Vek_fb_buf_rec *buf = ctx->buffers[b];
    if (buf->own_style && (every_own_style || in_order(buf))) oh->setStyle(ctx, &buf->style);
    if (!in_order(buf)) continue;
    for (int i = 0; i < buf->prim_count; i++) oh->drawPrim(ctx, buf, buf->prim_table[i]);
    oh->endGroup(ctx, buf);
  }
  for (int b = 0; b < n; b++)
    vekrWriteCommands(ctx, VEK_CMD_AFTER_BUFFER, &ctx->buffers[b]->commands);
  return 1;
}

void vekrWriteCommands(Vek_context_rec *ctx, int point, Vek_cmd_list_rec *list) {
  // A metafile in an encoding the CGM back end does not write gets none of
  // the texts either: the page stays empty.
  const bool written = !(ctx->device == VEK_CGM && ctx->cgm_encoding != 144);
  for (int i = 0; i <= list->last; i++) {
    Vek_cmd_item_rec *item = list->items[i];
    if (item->point != point) continue;
    item->point = 0;
    if (!written) continue;
    write_marker(ctx, "begin");
    const size_t n = strlen(item->text);
    fputs(item->text, ctx->output);
    if (n == 0 || item->text[n - 1] != '\n') fputc('\n', ctx->output);
    write_marker(ctx, "end");
  }
}

void vekrEndPageOutput(Vek_context_rec *ctx) {
  vekrWriteCommands(ctx, VEK_CMD_BEFORE_TRAILER, &ctx->commands);
  ctx->handles->pageTrailer(ctx);
  vekrWriteCommands(ctx, VEK_CMD_AFTER_TRAILER, &ctx->commands);
}

int vekrGenerate(Vek_context_rec *ctx, bool final) {
  Vek_output_handles_rec *oh = ctx->handles;
  vekrSubdOhSetup();
  if (ctx->eps_preview && !ctx->header_written && !vekrWritePreviewHeader(ctx)) return 0;
  vekrWriteCommands(ctx, VEK_CMD_BEFORE_HEADER, &ctx->commands);
  oh->pageHeader(ctx);
  vekrWriteCommands(ctx, VEK_CMD_AFTER_HEADER, &ctx->commands);
  oh->setStyle(ctx, &ctx->style);
  auto fail = [&] {
    vekrEndPageOutput(ctx);
    return 0;
  };
  for (int i = 0; i <= ctx->images.last; i++)
    if (!oh->drawImage(ctx, ctx->images.items[i])) return fail();
  vekrClearImageList(&ctx->images);
  for (int b = 0; b <= ctx->current_buffer; b++) {
    Vek_fb_buf_rec *buf = ctx->buffers[b];
    if (buf->filled != 0 && !vekrPrepFBBuf(ctx, buf)) return fail();
  }
  if (ctx->zcull && !vekrZcull(ctx)) return fail();
  if (ctx->current_buffer >= 0 &&
      !(ctx->buffer_order ? vekrGenerateOrdered(ctx) : vekrGenerateSorted(ctx)))
    return fail();
  for (int i = 0; i <= ctx->texts.last; i++) {
    oh->setFont(ctx, ctx->texts.items[i]);
    oh->drawText(ctx, ctx->texts.items[i]);
  }
  vekrClearTextList(&ctx->texts);
  if (!final) return 1;
  vekrEndPageOutput(ctx);
  for (char **s : {&ctx->creator, &ctx->title, &ctx->for_whom}) {
    vekrFree(*s);
    *s = nullptr;
  }
  vekrClearCmdList(&ctx->commands);
  vekrFree(ctx->work);
  ctx->work = nullptr;
  ctx->work_bytes = 0;
  if (ctx->eps_preview && !vekrWritePreview(ctx)) return 0;
  return 1;
}

namespace {

const Vek_prim_rec *front(const Vek_context_rec *ctx, int b) {
  const Vek_fb_buf_rec *buf = ctx->buffers[b];
  return buf->prim_table[buf->position];
}

// Buffer a comes out after buffer b.
bool merged_after(const Vek_context_rec *ctx, int a, int b) {
  const float da = front(ctx, a)->max_depth, db = front(ctx, b)->max_depth;
  return da < db || (da == db && a > b);
}

void sift_down(const Vek_context_rec *ctx, Vek_merge_rec *m, int at) {
  for (;;) {
    const int left = 2 * at + 1, right = left + 1;
    int top = at;
    if (left < m->count && merged_after(ctx, m->heap[top], m->heap[left])) top = left;
    if (right < m->count && merged_after(ctx, m->heap[top], m->heap[right])) top = right;
    if (top == at) return;
    std::swap(m->heap[at], m->heap[top]);
    at = top;
  }
}

}  // namespace

int vekrMergeStart(Vek_context_rec *ctx, Vek_merge_rec *merge) {
  *merge = Vek_merge_rec{nullptr, 0, false};
  const int n = ctx->current_buffer + 1;
  for (int b = 0; b < n && !merge->scan; b++) {
    const Vek_fb_buf_rec *buf = ctx->buffers[b];
    if (buf->position < 0) continue;
    for (int i = buf->position; i < buf->prim_count; i++)
      if (std::isnan(buf->prim_table[i]->max_depth)) merge->scan = true;
  }
  if (merge->scan) return 1;
  merge->heap = (int *)vekrMalloc((size_t)(n > 0 ? n : 1) * sizeof(int));
  if (!merge->heap) return 0;
  for (int b = 0; b < n; b++)
    if (ctx->buffers[b]->position >= 0) merge->heap[merge->count++] = b;
  for (int at = merge->count / 2 - 1; at >= 0; at--) sift_down(ctx, merge, at);
  return 1;
}

Vek_fb_buf_rec *vekrMergeTop(Vek_context_rec *ctx, Vek_merge_rec *merge) {
  if (!merge->scan) return merge->count ? ctx->buffers[merge->heap[0]] : nullptr;
  Vek_fb_buf_rec *best = nullptr;
  for (int b = 0; b <= ctx->current_buffer; b++) {
    Vek_fb_buf_rec *buf = ctx->buffers[b];
    if (buf->position < 0) continue;
    if (!best ||
        buf->prim_table[buf->position]->max_depth > best->prim_table[best->position]->max_depth)
      best = buf;
  }
  return best;
}

void vekrMergeMoved(Vek_context_rec *ctx, Vek_merge_rec *merge) {
  if (merge->scan || merge->count == 0) return;
  if (ctx->buffers[merge->heap[0]]->position < 0) merge->heap[0] = merge->heap[--merge->count];
  sift_down(ctx, merge, 0);
}

void vekrMergeEnd(Vek_merge_rec *merge) {
  vekrFree(merge->heap);
  *merge = Vek_merge_rec{nullptr, 0, false};
}

// The buffers interleaved by the far depth of their next primitive, each
// in its capture order; equal depths go to the buffer begun first.
namespace {

Vek_merge_rec Ordered;

int start_ordered(Vek_context_rec *ctx) { return vekrMergeStart(ctx, &Ordered); }

int next_ordered(Vek_context_rec *ctx, Vek_fb_buf_rec **out, Vek_prim_rec **prim) {
  Vek_fb_buf_rec *best = vekrMergeTop(ctx, &Ordered);
  if (!best) return 0;
  *out = best;
  *prim = best->prim_table[best->position];
  if (++best->position >= best->prim_count) best->position = -1;
  vekrMergeMoved(ctx, &Ordered);
  return 1;
}

}  // namespace

int vekrGenerateOrdered(Vek_context_rec *ctx) {
  const int result = vekrDrawBuffers(ctx, start_ordered, next_ordered, true);
  vekrMergeEnd(&Ordered);
  return result;
}
