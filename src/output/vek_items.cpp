// The item lists of the vector-print library: images read from the window,
// user commands copied into the output, and text items; and the library's
// allocation wrappers.  A list grows in blocks (4 images or commands, 16
// texts) whose item records stay allocated until the list is cleared.
#include <cstring>
#include <new>

#include "base/alloc_gate.h"
#include "output/vek_internal.h"

void *vekrMalloc(size_t size) { return gate_malloc(size ? size : 1); }
void *vekrRealloc(void *block, size_t size) { return gate_realloc(block, size ? size : 1); }
void vekrFree(void *block) { gate_free(block); }

char *vekrStrdup(const char *text) {
  if (!text) return nullptr;
  const size_t n = strlen(text) + 1;
  char *copy = (char *)vekrMalloc(n);
  if (copy) memcpy(copy, text, n);
  return copy;
}

namespace {

// Makes room for one more item in a list of item pointers growing by
// `block` at a time; new slots get zeroed records.  False when memory runs
// out (the list is then as it was).
template <class Item>
bool grow(Item ***items, int last, int *blocks, int block) {
  if (last + 1 < *blocks * block) return true;
  const size_t slots = (size_t)(*blocks + 1) * block;
  Item **array = (Item **)vekrRealloc(*items, slots * sizeof(Item *));
  if (!array) return false;
  *items = array;
  Item *records[16] = {};
  for (int k = 0; k < block; k++) {
    records[k] = (Item *)vekrMalloc(sizeof(Item));
    if (!records[k]) {
      for (int j = 0; j < k; j++) vekrFree(records[j]);
      return false;
    }
    memset((void *)records[k], 0, sizeof(Item));
  }
  for (int k = 0; k < block; k++) array[*blocks * block + k] = records[k];
  ++*blocks;
  return true;
}

template <class Item>
void free_records(Item **items, int blocks, int block) {
  if (!items) return;
  for (int k = 0; k < blocks * block; k++) vekrFree(items[k]);
  vekrFree(items);
}

const int Image_block = 4, Cmd_block = 4, Text_block = 16;

// The window's picture given by the caller (vekWindowPicture), or none.
struct Window_picture_rec {
  const unsigned char *rgba = nullptr;  // bottom row first, 4 bytes a pixel
  int width = 0, height = 0;            // pixels
} Window_picture, Preview_picture;

// The picture the pixels are read from: the window's, or the preview's
// while the preview is read.
const Window_picture_rec *Reading = &Window_picture;

// The rectangle of the item from the caller's picture, as packed RGB rows
// from the bottom; false when there is no picture or the rectangle is not
// wholly inside it.
bool read_window_picture(const Vek_image_item_rec *item, unsigned char *rgb) {
  const Window_picture_rec &p = *Reading;
  if (!p.rgba || item->x < 0 || item->y < 0 || item->x + item->width > p.width ||
      item->y + item->height > p.height)
    return false;
  for (int j = 0; j < item->height; j++) {
    const unsigned char *from = p.rgba + 4 * ((size_t)(item->y + j) * p.width + item->x);
    unsigned char *to = rgb + 3 * (size_t)j * item->width;
    for (int i = 0; i < item->width; i++) memcpy(to + 3 * i, from + 4 * i, 3);
  }
  return true;
}

}  // namespace

// ---- images -----------------------------------------------------------------------

void vekWindowPicture(const unsigned char *rgba, int width, int height) {
  const bool ok = rgba && width > 0 && height > 0;
  Window_picture = ok ? Window_picture_rec{rgba, width, height} : Window_picture_rec{};
}

void vekPreviewPicture(const unsigned char *rgba, int width, int height) {
  const bool ok = rgba && width > 0 && height > 0;
  Preview_picture = ok ? Window_picture_rec{rgba, width, height} : Window_picture_rec{};
}

int vekrReadPreviewPixels(Vek_context_rec *ctx, Vek_image_item_rec *item, int step) {
  if (Preview_picture.rgba) Reading = &Preview_picture;
  const int r = vekrReadPixels(ctx, item, step, step);
  Reading = &Window_picture;
  return r;
}

int vekrAddImageItem(Vek_image_list_rec *list, int x, int y, int width, int height) {
  if (!grow(&list->items, list->last, &list->blocks, Image_block)) return -1;
  Vek_image_item_rec *item = list->items[++list->last];
  vekrFree(item->pixels);
  *item = Vek_image_item_rec{x, y, width, height, nullptr};
  return list->last;
}

void vekrClearImageList(Vek_image_list_rec *list) {
  if (!list) return;
  if (list->items)
    for (int k = 0; k < list->blocks * Image_block; k++) vekrFree(list->items[k]->pixels);
  free_records(list->items, list->blocks, Image_block);
  *list = Vek_image_list_rec{nullptr, -1, 0};
}

int vekrReadPixels(Vek_context_rec *ctx, Vek_image_item_rec *item, int x_step, int y_step) {
  if (x_step < 1 || y_step < 1) return 0;
  const size_t w = (size_t)item->width, h = (size_t)item->height;
  unsigned char *pixels = (unsigned char *)vekrMalloc(w * h * 3);
  if (!pixels) return 0;
  Vek_gl.Disable(GL_TEXTURE_1D);
  Vek_gl.Disable(GL_TEXTURE_2D);
  GLint swap = 0, alignment = 4;
  Vek_gl.GetIntegerv(GL_PACK_SWAP_BYTES, &swap);
  Vek_gl.GetIntegerv(GL_PACK_ALIGNMENT, &alignment);
  Vek_gl.PixelStorei(GL_PACK_SWAP_BYTES, 0);
  Vek_gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
  Vek_gl.ReadBuffer(GL_FRONT);
  bool ok = true;
  if (read_window_picture(item, pixels)) {
    // the caller's rendering of the window
  } else if (ctx->gl_color_mode == GL_INDEX_MODE) {
    short *index = (short *)vekrMalloc(w * h * sizeof(short));
    if (!index) {
      ok = false;
    } else {
      memset(index, 0, w * h * sizeof(short));
      Vek_gl.ReadPixels(item->x, item->y, item->width, item->height, GL_COLOR_INDEX, GL_SHORT,
                        index);
      // An index outside the colour map gives black.
      for (size_t k = 0; k < w * h; k++) {
        const int i = index[k];
        const bool in_map = i >= 0 && i < ctx->color_map_size;
        for (int ch = 0; ch < 3; ch++)
          pixels[3 * k + ch] = in_map ? (unsigned char)(ctx->color_map[ch][i] * 255.0f) : 0;
      }
      vekrFree(index);
    }
  } else if (!Vek_gl.ReadShown ||
             !Vek_gl.ReadShown(item->x, item->y, item->width, item->height, pixels)) {
    memset(pixels, 0, w * h * 3);
    Vek_gl.ReadPixels(item->x, item->y, item->width, item->height, GL_RGB, GL_UNSIGNED_BYTE,
                      pixels);
  }
  Vek_gl.PixelStorei(GL_PACK_SWAP_BYTES, swap);
  Vek_gl.PixelStorei(GL_PACK_ALIGNMENT, alignment);
  if (!ok) {
    vekrFree(pixels);
    return 0;
  }
  if (x_step != 1 || y_step != 1) {
    const size_t nw = w / (size_t)x_step, nh = h / (size_t)y_step;
    unsigned char *sub = (unsigned char *)vekrMalloc(nw * nh * 3);
    if (!sub) {
      vekrFree(pixels);
      return 0;
    }
    for (size_t i = 0; i < nh; i++)
      for (size_t k = 0; k < nw; k++)
        memcpy(sub + 3 * (i * nw + k), pixels + 3 * (i * y_step * w + k * x_step), 3);
    vekrFree(pixels);
    pixels = sub;
    item->width = (int)nw;
    item->height = (int)nh;
  }
  vekrFree(item->pixels);
  item->pixels = pixels;
  return 1;
}

// ---- commands ---------------------------------------------------------------------

int vekrAddCmdItem(Vek_context_rec *, Vek_cmd_list_rec *list, int point, const char *text) {
  if (!grow(&list->items, list->last, &list->blocks, Cmd_block)) return -1;
  *list->items[++list->last] = Vek_cmd_item_rec{point, text};
  return list->last;
}

void vekrClearCmdList(Vek_cmd_list_rec *list) {
  if (!list) return;
  free_records(list->items, list->blocks, Cmd_block);
  *list = Vek_cmd_list_rec{nullptr, -1, 0};
}

// ---- texts ------------------------------------------------------------------------

int vekrAddTextItem(Vek_context_rec *ctx, Vek_text_list_rec *list, const char *text, float angle,
                    const float position[3], const float color[3]) {
  char *copy = vekrStrdup(text);
  if (!copy) return -1;
  if (!grow(&list->items, list->last, &list->blocks, Text_block)) {
    vekrFree(copy);
    return -1;
  }
  Vek_text_item_rec *item = list->items[++list->last];
  vekrFree(item->text);
  *item = Vek_text_item_rec{ctx->font_family, ctx->font_style, ctx->font_size, copy,
                            position[0],      position[1],     position[2],    color[0],
                            color[1],         color[2],        angle};
  return list->last;
}

void vekrClearTextList(Vek_text_list_rec *list) {
  if (!list) return;
  if (list->items)
    for (int k = 0; k < list->blocks * Text_block; k++) vekrFree(list->items[k]->text);
  free_records(list->items, list->blocks, Text_block);
  *list = Vek_text_list_rec{nullptr, -1, 0};
}
