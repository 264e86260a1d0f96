// Page generation of the vector-print library: one flush turns what was
// captured since the previous flush into back-end calls, in a fixed order
// (header once a page, default style, page images, the buffers' primitives,
// page texts; at the end of the page the trailer between the commands of
// insertion points 52 and 53).  Keeps no state between flushes beyond what
// it changes in the context.
#include <algorithm>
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

// Steps shared by both drawing orders: buffer images and the commands
// before the buffers; then the depth-ordered primitives that `next` hands
// out one at a time (false when none is left); then the in-order buffers
// and the commands after the buffers.
template <class Next>
int draw_buffers(Vek_context_rec *ctx, Next next) {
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
  const Vek_fb_buf_rec *previous = nullptr;
  Vek_fb_buf_rec *buf;
  Vek_prim_rec *prim;
  while (next(&buf, &prim)) {
    if (buf != previous) oh->setStyle(ctx, style_of(ctx, buf));
    previous = buf;
    oh->drawPrim(ctx, buf, prim);
  }
  oh->setStyle(ctx, &ctx->style);
  for (int b = 0; b < n; b++) {
    Vek_fb_buf_rec *buf = ctx->buffers[b];
    if (buf->own_style) oh->setStyle(ctx, &buf->style);
    if (!in_order(buf)) continue;
    for (int i = 0; i < buf->prim_count; i++) oh->drawPrim(ctx, buf, buf->prim_table[i]);
    oh->endGroup(ctx, buf);
  }
  for (int b = 0; b < n; b++)
    vekrWriteCommands(ctx, VEK_CMD_AFTER_BUFFER, &ctx->buffers[b]->commands);
  return 1;
}

Vek_output_handles_rec *Subd_handles = nullptr;  // the subdivision's table

}  // namespace

void vekrSubdOhSetup() { Subd_handles = vekrGetOutputHandles(); }

void vekrWriteCommands(Vek_context_rec *ctx, int point, Vek_cmd_list_rec *list) {
  for (int i = 0; i <= list->last; i++) {
    Vek_cmd_item_rec *item = list->items[i];
    if (item->point != point) continue;
    write_marker(ctx, "begin");
    const size_t n = strlen(item->text);
    fputs(item->text, ctx->output);
    if (n == 0 || item->text[n - 1] != '\n') fputc('\n', ctx->output);
    item->point = 0;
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

// The buffers interleaved by the far depth of their next primitive, each
// in its capture order; equal depths go to the buffer begun first.
int vekrGenerateOrdered(Vek_context_rec *ctx) {
  const int n = ctx->current_buffer + 1;
  return draw_buffers(ctx, [&](Vek_fb_buf_rec **out, Vek_prim_rec **prim) {
    Vek_fb_buf_rec *best = nullptr;
    for (int b = 0; b < n; b++) {
      Vek_fb_buf_rec *buf = ctx->buffers[b];
      if (buf->position < 0) continue;
      if (!best ||
          buf->prim_table[buf->position]->max_depth > best->prim_table[best->position]->max_depth)
        best = buf;
    }
    if (!best) return false;
    *out = best;
    *prim = best->prim_table[best->position];
    if (++best->position >= best->prim_count) best->position = -1;
    return true;
  });
}

// ---- parts of the generation that other modules complete --------------------------

// The depth-sorted order.  Until the depth sort with its overlap tests and
// splitting is in, every primitive of the depth-sorted buffers is drawn
// back to front by its far depth (a stable sort: equal depths keep buffer
// and capture order), without splitting.
int vekrGenerateSorted(Vek_context_rec *ctx) {
  std::vector<std::pair<Vek_fb_buf_rec *, Vek_prim_rec *>> order;
  for (int b = 0; b <= ctx->current_buffer; b++) {
    Vek_fb_buf_rec *buf = ctx->buffers[b];
    if (in_order(buf)) continue;
    for (int i = 0; i < buf->prim_count; i++) order.emplace_back(buf, buf->prim_table[i]);
  }
  std::stable_sort(order.begin(), order.end(), [](const auto &a, const auto &b) {
    return a.second->max_depth > b.second->max_depth;
  });
  size_t k = 0;
  return draw_buffers(ctx, [&](Vek_fb_buf_rec **out, Vek_prim_rec **prim) {
    if (k == order.size()) return false;
    *out = order[k].first;
    *prim = order[k].second;
    k++;
    return true;
  });
}

// The z-buffer cull.  Until its raster is in, every primitive counts as
// visible, so nothing is dropped from the page.
int vekrZcull(Vek_context_rec *ctx) {
  for (int b = 0; b <= ctx->current_buffer; b++) {
    Vek_fb_buf_rec *buf = ctx->buffers[b];
    for (int i = 0; i < buf->prim_count; i++) buf->prim_table[i]->culled = 0;
  }
  return 1;
}

// The EPS preview wrapper.  Until it is in, an EPS page has no preview
// picture: the page itself is complete without one.
int vekrWritePreviewHeader(Vek_context_rec *) { return 1; }
int vekrWritePreview(Vek_context_rec *) { return 1; }
