// Keeping a rectangle clear of another on a screen (see keep_clear.h).
#include "base/keep_clear.h"

#include <algorithm>
#include <cstdlib>

bool boxes_overlap(const Screen_box &a, const Screen_box &b) {
  // The comparisons are strict, so boxes that only share an edge do not overlap; a place right
  // beside keep therefore counts as clear.
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

int onto_screen_axis(int pos, int size, int extent) {
  if (pos + size > extent) pos = extent - size;
  // Comes last so that a box larger than the extent starts at 0 and overhangs the far end.
  return pos < 0 ? 0 : pos;
}

static long covered(const Screen_box &a, const Screen_box &b) {
  if (!boxes_overlap(a, b)) return 0;
  const long w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
  const long h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
  return w * h;
}

int keep_box_clear(Screen_box *box, int sw, int sh, const Screen_box &keep) {
  if (!box || box->w <= 0 || box->h <= 0 || keep.w <= 0 || keep.h <= 0 ||
      !boxes_overlap(*box, keep))
    return 0;
  const Screen_box beside[4] = {
      {keep.x - box->w, box->y, box->w, box->h},
      {keep.x + keep.w, box->y, box->w, box->h},
      {box->x, keep.y - box->h, box->w, box->h},
      {box->x, keep.y + keep.h, box->w, box->h},
  };
  Screen_box best = *box;
  long best_cover = -1, best_move = 0;
  for (const Screen_box &b : beside) {
    const Screen_box on{onto_screen_axis(b.x, b.w, sw), onto_screen_axis(b.y, b.h, sh), b.w,
                        b.h};
    const long cover = covered(on, keep);
    const long move = labs((long)on.x - box->x) + labs((long)on.y - box->y);
    // Cover is compared first, distance only between equals. Box (90, 0, 50, 50) and keep (100, 0,
    // 100, 100) on a 200 x 200 screen: left and below both cover 0, and left wins with a move of
    // 40 against 100.
    if (best_cover < 0 || cover < best_cover || (cover == best_cover && move < best_move)) {
      best = on;
      best_cover = cover;
      best_move = move;
    }
  }
  // The least covering place can be where the box already stands, so 0 does not prove that keep is
  // clear.
  if (best.x == box->x && best.y == box->y) return 0;
  *box = best;
  return 1;
}
