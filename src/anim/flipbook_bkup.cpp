// The "transient_view" archive section (see flipbook_bkup.h).  The page
// record keeps its fixed 25,736-byte file image with 4-byte pointer slots:
// only the pixel slot means anything (non-zero when pixels follow).  A
// restore checks every count it reads against the limits of the tables and
// the size of the file before it allocates by it.
#include "anim/flipbook_bkup.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "anim/flipbook.h"
#include "anim/flipbook_dynamic.h"
#include "base/bkup_section.h"
#include "base/bkup_words.h"
#include "model/anim_state.h"
#include "render/display_list.h"
#include "state/backup.h"

namespace {

// Saves and restores the flipbook as one stream of words in a fixed order: version, dynamic value
// tables, dynamic line and plane records, playback state with settings, then the pages. The put
// and get functions of a block must agree word for word, since no marker tells a reader that it
// has lost its place. A scenario adds a running word and leaves the records out. A restore clears
// the globals first and fills them while reading, so the state block must come before the pages,
// which rely on its pixel count.
#define STATE_WORDS 10
#define ATTR_WORDS 16
#define IMAGE_WORDS 4
#define LINE_FLOATS 12
#define PLANE_FLOATS 24
#define MAX_SIDE 16384  // widest and highest pixel page accepted

// Pointer slots of the page record: next, prev (before the part count),
// objects, part numbers (after the time value), 25 curve and 25 marker
// objects (before the texts); the pixel slot ends the record.
#define SLOTS_BEFORE 2
// 1 + 1 + 25 + 25 = 52. With the 2 slots before and three value words that makes 57 words, or 228
// bytes; the reserved bytes and the pixel slot add 6, which leaves 25,502 of the 25,736 bytes for
// the texts.
#define SLOTS_AFTER 52
#define RESERVED_BYTES 2

bool put_bytes(FILE *fp, const void *p, size_t n) { return fwrite(p, 1, n, fp) == n; }
bool get_bytes(FILE *fp, void *p, size_t n) { return fread(p, 1, n, fp) == n; }

// perror prints the text for errno, so a check that refuses a value read from the file sets EINVAL
// first; no system call has failed there.
int fail() {
  perror("transient_bkup:");
  return -1;
}

// Bytes left to read in the file; a count that needs more is not trusted.
long long bytes_left(FILE *fp) {
  struct stat st;
  if (fstat(fileno(fp), &st) != 0) return 0;
  const long at = ftell(fp);
  return at < 0 ? 0 : (long long)st.st_size - at;
}

// ---- the dynamic-surface tables -----------------------------------------------------------

bool put_value_tables(FILE *fp) {
  if (!bkup_put_ints(fp, Flipbook_dynamic_flag, MAX_PARTS)) return false;
  // The outer loop runs over k, so the first values of the parts are written together and then the
  // second values; get_value_tables has to loop the same way.
  for (int k = 0; k < 2; k++)
    for (int i = 0; i < MAX_PARTS; i++)
      if (!bkup_put_float(fp, Flipbook_dynamic_value[i][k])) return false;
  return true;
}

bool get_value_tables(FILE *fp) {
  if (!bkup_get_ints(fp, Flipbook_dynamic_flag, MAX_PARTS)) return false;
  for (int k = 0; k < 2; k++)
    for (int i = 0; i < MAX_PARTS; i++)
      if (!bkup_get_float(fp, &Flipbook_dynamic_value[i][k])) return false;
  return true;
}

// Writes a presence word per table entry, lines first and then planes. A plane without moves comes
// out as 1, 24 floats, 0 for the moves slot and the 0 that ends its move list.
bool put_records(FILE *fp) {
  for (int i = 0; i < MAX_PARTS; i++) {
    const Flipbook_dynamic_line_rec *l = Flipbook_dynamic_line[i];
    if (!l) {
      if (!bkup_put_int(fp, 0)) return false;
      continue;
    }
    float v[LINE_FLOATS];
    memcpy(v, l->start1, 12), memcpy(v + 3, l->start2, 12);
    memcpy(v + 6, l->end1, 12), memcpy(v + 9, l->end2, 12);
    if (!bkup_put_int(fp, 1) || !bkup_put_floats(fp, v, LINE_FLOATS)) return false;
  }
  for (int i = 0; i < MAX_PARTS; i++) {
    const Flipbook_dynamic_plane_rec *p = Flipbook_dynamic_plane[i];
    if (!p) {
      if (!bkup_put_int(fp, 0)) return false;
      continue;
    }
    if (!bkup_put_int(fp, 1) || !bkup_put_floats(fp, &p->start[0][0], 12) ||
        !bkup_put_floats(fp, &p->end[0][0], 12) || !bkup_put_int(fp, p->moves ? 1 : 0))
      return false;
    // A move takes 24 bytes: the word 1 that announces it, a word telling whether another follows,
    // its kind and three amounts. The reader goes by the announcing word, so the list closes with
    // 0 even when empty.
    for (const Flipbook_plane_move_rec *m = p->moves; m; m = m->next)
      if (!bkup_put_int(fp, 1) || !bkup_put_int(fp, m->next ? 1 : 0) || !bkup_put_int(fp, m->kind) ||
          !bkup_put_floats(fp, m->amounts, 3))
        return false;
    if (!bkup_put_int(fp, 0)) return false;
  }
  return true;
}

// Must run after clear_for_restore, because it overwrites the table pointers without freeing what
// they held. A presence word other than 1 counts as absent.
bool get_records(FILE *fp) {
  for (int i = 0; i < MAX_PARTS; i++) {
    int there;
    if (!bkup_get_int(fp, &there)) return false;
    if (there != 1) continue;
    float v[LINE_FLOATS];
    if (!bkup_get_floats(fp, v, LINE_FLOATS)) return false;
    auto *l = (Flipbook_dynamic_line_rec *)calloc(1, sizeof(Flipbook_dynamic_line_rec));
    if (!l) return false;
    memcpy(l->start1, v, 12), memcpy(l->start2, v + 3, 12);
    memcpy(l->end1, v + 6, 12), memcpy(l->end2, v + 9, 12);
    Flipbook_dynamic_line[i] = l;
  }
  for (int i = 0; i < MAX_PARTS; i++) {
    int there, slot;
    if (!bkup_get_int(fp, &there)) return false;
    if (there != 1) continue;
    auto *p = (Flipbook_dynamic_plane_rec *)calloc(1, sizeof(Flipbook_dynamic_plane_rec));
    if (!p) return false;
    // The plane goes into the table before its floats and moves are read, so a failure from here
    // on leaves it reachable instead of leaked.
    Flipbook_dynamic_plane[i] = p;
    if (!bkup_get_floats(fp, &p->start[0][0], 12) || !bkup_get_floats(fp, &p->end[0][0], 12) ||
        !bkup_get_int(fp, &slot))
      return false;
    // tail points at the link to fill next, first p->moves and then the next field of the last
    // move, which keeps file order without a special case.
    Flipbook_plane_move_rec **tail = &p->moves;
    for (;;) {
      int more;
      if (!bkup_get_int(fp, &more)) return false;
      if (more != 1) break;
      int words[2];
      float amounts[3];
      if (!bkup_get_ints(fp, words, 2) || !bkup_get_floats(fp, amounts, 3)) return false;
      auto *m = (Flipbook_plane_move_rec *)calloc(1, sizeof(Flipbook_plane_move_rec));
      if (!m) return false;
      m->kind = words[1];
      memcpy(m->amounts, amounts, sizeof amounts);
      *tail = m;
      tail = &m->next;
    }
  }
  return true;
}

// ---- state, settings and pages ------------------------------------------------------------

bool put_state(FILE *fp) {
  const Flipbook_state_rec &s = Flipbook_state;
  const int state[STATE_WORDS] = {s.page_count, s.run_part_count, s.repeat, s.counter,
                                  Flipbook_image.pixel_count, s.direction, Flipbook_capture_on,
                                  Flipbook_dynamic_present, Loading_flippix, 0};
  float attr[ATTR_WORDS];
  memcpy(attr, Flipbook_attr.create, sizeof Flipbook_attr.create);
  memcpy(attr + FLIPBOOK_CREATE_VALUES, Flipbook_attr.run, sizeof Flipbook_attr.run);
  // The last of the 16 floats is the shown time, so the create and run settings together must fit
  // in the 15 before it.
  attr[ATTR_WORDS - 1] = s.shown_time;
  const Flipbook_image_rec &im = Flipbook_image;
  const int image[IMAGE_WORDS] = {im.width, im.height, im.x_origin, im.y_origin};
  if (!bkup_put_ints(fp, state, STATE_WORDS) || !bkup_put_floats(fp, attr, ATTR_WORDS) ||
      !bkup_put_ints(fp, image, IMAGE_WORDS) || !put_bytes(fp, Init_text, sizeof Init_text))
    return false;
  if (s.page_count == 0 || !s.first) return bkup_put_int(fp, 0);
  if (!bkup_put_int(fp, 1)) return false;
  int n = 0;
  for (const Flipbook_page_rec *p = s.first; p; p = p->next, n++)
    if (!bkup_put_float(fp, p->time_value)) return false;
  // The reader takes page_count floats here, so a list of another length fails the save rather
  // than putting the rest of the section out of step.
  return n == s.page_count;
}

bool put_zero_words(FILE *fp, int n) {
  for (int k = 0; k < n; k++)
    if (!bkup_put_int(fp, 0)) return false;
  return true;
}

// The page record in its file image.
bool put_page_record(FILE *fp, const Flipbook_page_rec *p) {
  static const char reserved[RESERVED_BYTES] = {0, 0};
  return put_zero_words(fp, SLOTS_BEFORE) && bkup_put_int(fp, p->part_count) &&
         bkup_put_float(fp, p->step_value) && bkup_put_float(fp, p->time_value) &&
         put_zero_words(fp, SLOTS_AFTER) && put_bytes(fp, p->texts, sizeof p->texts) &&
         put_bytes(fp, reserved, RESERVED_BYTES) && bkup_put_int(fp, p->pixels ? 1 : 0);
}

// Writes the word 1, the record, a word marking the current page, the parts and last the pixels.
// get_pages takes the leading word as the sign that a page follows, and put_pages ends the pages
// with 0.
bool put_page(FILE *fp, const Flipbook_page_rec *p) {
  if (!bkup_put_int(fp, 1) || !put_page_record(fp, p) ||
      !bkup_put_int(fp, p == Flipbook_state.current ? 1 : 0))
    return false;
  if (p->part_count > 0) {
    if (!bkup_put_ints(fp, p->part_numbers, p->part_count)) return false;
    // An object is a presence word followed by its blocks, each led by 1, with a 0 after the last.
    // A present object without blocks is therefore 1, 0 and a missing one just 0.
    for (int j = 0; j < p->part_count; j++) {
      const Display_object_rec *o = p->objects[j];
      if (!bkup_put_int(fp, o ? 1 : 0)) return false;
      if (!o) continue;
      for (const Display_list_block_rec *b = o->first; b; b = b->next) {
        const int words[4] = {0, b->reserved1, b->used, b->reserved2};
        if (!bkup_put_int(fp, 1) || !bkup_put_ints(fp, words, 4) ||
            !put_bytes(fp, b->records, DL_RECORD_BYTES))
          return false;
      }
      if (!bkup_put_int(fp, 0)) return false;
    }
  }
  if (p->pixels && !put_bytes(fp, p->pixels, 4 * (size_t)Flipbook_image.pixel_count)) return false;
  return true;
}

bool put_pages(FILE *fp) {
  for (const Flipbook_page_rec *p = Flipbook_state.first; p; p = p->next)
    if (!put_page(fp, p)) return false;
  return bkup_put_int(fp, 0);
}

// The state block's page count, read for the page values block only: the
// pages are counted as they are read.
bool get_state(FILE *fp, int *listed_pages) {
  int state[STATE_WORDS], image[IMAGE_WORDS];
  float attr[ATTR_WORDS];
  if (!bkup_get_ints(fp, state, STATE_WORDS) || !bkup_get_floats(fp, attr, ATTR_WORDS) ||
      !bkup_get_ints(fp, image, IMAGE_WORDS) || !get_bytes(fp, Init_text, sizeof Init_text))
    return false;
  for (auto &t : Init_text) t[ANNOT_TEXT_LEN - 1] = 0;
  // Pixel pages need a geometry that matches their pixel count.
  const int pixels = state[4], w = image[0], h = image[1];
  // The sides are held to MAX_SIDE before they are multiplied. A 640 by 480 page must come with
  // 307,200 pixels, while 0 by 0 with 0 pixels passes.
  if (pixels < 0 || w < 0 || h < 0 || w > MAX_SIDE || h > MAX_SIDE || (long long)w * h != pixels ||
      state[0] < 0) {
    errno = EINVAL;
    return false;
  }
  Flipbook_state_rec &s = Flipbook_state;
  *listed_pages = state[0];
  s.run_part_count = state[1];
  s.repeat = state[2] >= 1 ? state[2] : 1;
  // The counter must lie between 1 and repeat, so repeat is settled first: with repeat 3, a
  // counter of 5 falls back to 1.
  s.counter = state[3] >= 1 && state[3] <= s.repeat ? state[3] : 1;
  s.direction = state[5] >= -1 && state[5] <= 1 ? state[5] : 1;
  Flipbook_capture_on = state[6] != 0;
  Flipbook_dynamic_present = state[7] != 0;
  // state[8], the pixel-load flag, is not taken: a restored flipbook is
  // never in the middle of a load.
  memcpy(Flipbook_attr.create, attr, sizeof Flipbook_attr.create);
  memcpy(Flipbook_attr.run, attr + FLIPBOOK_CREATE_VALUES, sizeof Flipbook_attr.run);
  s.shown_time = attr[ATTR_WORDS - 1];
  Flipbook_image = {pixels, w, h, image[2], image[3]};
  int flag;
  if (!bkup_get_int(fp, &flag)) return false;
  if (flag != 1) return true;
  // The product is made in 64 bits: a count of 2,000,000,000 needs 8,000,000,000 bytes, which
  // would overflow an int and defeat the test.
  if ((long long)state[0] * 4 > bytes_left(fp)) {
    errno = EINVAL;
    return false;
  }
  // The values are made again from the pages read.
  for (int k = 0; k < state[0]; k++) {
    float v;
    if (!bkup_get_float(fp, &v)) return false;
  }
  return true;
}

// Builds an object by chaining its blocks in file order. If a read fails it still returns the
// object, with ok false, so that the caller can hang it on the page and keep hold of the blocks;
// null means that the allocation failed.
Display_object_rec *get_object(FILE *fp, bool *ok) {
  auto *o = (Display_object_rec *)calloc(1, sizeof(Display_object_rec));
  if (!o) {
    *ok = false;
    return nullptr;
  }
  Display_list_block_rec *last = nullptr;
  for (;;) {
    int more;
    if (!bkup_get_int(fp, &more)) break;
    if (more != 1) return o;
    Display_object_rec one = {};
    if (display_list_object_read(fp, 1, &one) != 1) break;
    if (last)
      last->next = one.first;
    else
      o->first = one.first;
    last = one.first;
  }
  *ok = false;
  return o;
}

// Appends the page to the end of the list as soon as its record is read,
// so that a failure further on leaves a consistent list.
bool get_page(FILE *fp, Flipbook_page_rec **last) {
  static char texts[ANNOT_SLOTS][ANNOT_TEXT_LEN];
  int slots[SLOTS_AFTER], parts = 0, pixel_slot = 0;
  float step = 0, time = 0;
  char reserved[RESERVED_BYTES];
  // slots is read over twice and its values dropped, since pointers of the saving process mean
  // nothing here; the reads just move the file on.
  if (!bkup_get_ints(fp, slots, SLOTS_BEFORE) || !bkup_get_int(fp, &parts) ||
      !bkup_get_float(fp, &step) || !bkup_get_float(fp, &time) ||
      !bkup_get_ints(fp, slots, SLOTS_AFTER) || !get_bytes(fp, texts, sizeof texts) ||
      !get_bytes(fp, reserved, RESERVED_BYTES) || !bkup_get_int(fp, &pixel_slot))
    return false;
  const bool has_pixels = pixel_slot != 0;
  if (parts < 0 || parts > MAX_PARTS || (has_pixels && Flipbook_image.pixel_count <= 0)) {
    errno = EINVAL;
    return false;
  }
  Flipbook_page_rec *p = flipbook_page_new(time, step);
  if (!p) return false;
  memcpy(p->texts, texts, sizeof p->texts);
  for (auto &t : p->texts) t[ANNOT_TEXT_LEN - 1] = 0;
  p->prev = *last;
  if (*last)
    (*last)->next = p;
  else
    Flipbook_state.first = p;
  *last = p;
  // The count goes up together with the link, so it matches the list wherever reading stops.
  Flipbook_state.page_count++;
  int current;
  if (!bkup_get_int(fp, &current)) return false;
  if (current == 1) Flipbook_state.current = p;
  if (parts > 0) {
    p->part_numbers = (int32_t *)calloc((size_t)parts, sizeof(int32_t));
    p->objects = (Display_object_rec **)calloc((size_t)parts, sizeof(Display_object_rec *));
    if (!p->part_numbers || !p->objects) {
      free(p->part_numbers), free(p->objects);
      p->part_numbers = nullptr, p->objects = nullptr;
      return false;
    }
    // Set once both arrays exist. calloc has zeroed them, so objects not yet read are null if a
    // later read fails.
    p->part_count = parts;
    if (!bkup_get_ints(fp, p->part_numbers, parts)) return false;
    for (int j = 0; j < parts; j++) {
      int there;
      if (!bkup_get_int(fp, &there)) return false;
      if (there != 1) continue;
      bool ok = true;
      p->objects[j] = get_object(fp, &ok);
      if (!ok) return false;
    }
  }
  if (has_pixels) {
    const size_t bytes = 4 * (size_t)Flipbook_image.pixel_count;
    if ((long long)bytes > bytes_left(fp)) {
      errno = EINVAL;
      return false;
    }
    p->pixels = (unsigned char *)malloc(bytes);
    if (!p->pixels || !get_bytes(fp, p->pixels, bytes)) return false;
  }
  return true;
}

bool get_pages(FILE *fp) {
  Flipbook_page_rec *last = nullptr;
  for (;;) {
    int more;
    if (!bkup_get_int(fp, &more)) return false;
    if (more == 0) return true;
    if (!get_page(fp, &last)) return false;
  }
}

// Everything the section held before a restore goes first.
void clear_for_restore() {
  flipbook_reset();
  flipbook_dynamic_clear();
}

// Returns 1, or the -1 of fail. A scenario without a running flipbook ends after the version and a
// 0, and restore looks for the same early end.
int save(FILE *fp, bool scenario) {
  if (!bkup_put_float(fp, FLIPBOOK_BKUP_VERSION)) return fail();
  if (scenario) {
    if (!bkup_put_int(fp, Flprun)) return fail();
    if (!Flprun) return 1;
  }
  if (!put_value_tables(fp)) return fail();
  if (!scenario && !put_records(fp)) return fail();
  if (!put_state(fp) || !put_pages(fp)) return fail();
  return 1;
}

int restore(FILE *fp, bool scenario) {
  float version;
  if (!bkup_get_float(fp, &version)) return fail();
  int running = 0;
  if (scenario) {
    if (!bkup_get_int(fp, &running)) return fail();
    // This return comes before clear_for_restore, so pages already in memory stay and just the
    // running flag is turned off.
    if (!running) {
      Flprun = 0;
      return 1;
    }
  }
  clear_for_restore();
  int listed = 0;
  bool ok = get_value_tables(fp) && (scenario || get_records(fp)) && get_state(fp, &listed) &&
            get_pages(fp);
  // Runs after a failure too, because the pages read up to then are kept and the page values must
  // match them.
  flipbook_rebuild_page_values();
  if (!ok) return fail();
  // The saved running word is not enough by itself: without a page there is nothing to run.
  if (scenario) Flprun = Flipbook_state.first ? 1 : 0;
  return 1;
}

}  // namespace

int transient_bkup(FILE *fp, int mode) {
  switch (mode) {
    case BKUP_SAVE: return save(fp, false);
    case BKUP_SCENARIO_SAVE: return save(fp, true);
    case BKUP_RESTORE: return restore(fp, false);
    case BKUP_SCENARIO_READ: return restore(fp, true);
    case BKUP_RESET:
      flipbook_attr_defaults(1);
      Flipbook_state.shown_time = FLIPBOOK_NO_TIME;
      flipbook_reset();
      Flplod = 0;
      Flppix = 0;
      return 1;
    default: return 1;
  }
}
