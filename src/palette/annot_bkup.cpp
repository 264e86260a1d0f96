// The archive section "annotate_view" (annotate_bkup, annotate.h): the
// annotation stores, their marks (the legends' too) and the defaults of
// texts, lines and logos, in the full form or the smaller scenario form.
// Marker bars are not archived.  Everything is big-endian: marks as 16-bit
// words, floats and ints as 32-bit words, texts as their whole 82-byte
// fields, logo images as R, G, B, A bytes per pixel.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/bkup_section.h"
#include "base/bkup_words.h"
#include "base/screen.h"
#include "palette/annotate.h"
#include "render/disobj.h"

#define ANNOT_BKUP_VERSION 10.1f
// Archives up to this version hold each logo pixel as one 32-bit word, red
// in the most significant byte: written big-endian that is the same four
// bytes in the same order, so both read the same way.
#define ANNOT_BKUP_WORD_IMAGES 10.0025f
// A logo image read from an archive may have at most this many pixels.
#define ANNOT_BKUP_MAX_PIXELS (16L * 1024 * 1024)

namespace {

// One pass over the section, writing (save) or reading; stops at the first
// short transfer.
struct Io {
  FILE *fp;
  bool save;
  bool ok = true;
  void bytes(void *b, size_t n) {
    if (!ok || n == 0) return;
    ok = save ? fwrite(b, 1, n, fp) == n : fread(b, 1, n, fp) == n;
  }
  void floats(float *v, int n) {
    if (ok) ok = save ? bkup_put_floats(fp, v, n) : bkup_get_floats(fp, v, n);
  }
  void ints(int *v, int n) {
    if (ok) ok = save ? bkup_put_ints(fp, v, n) : bkup_get_ints(fp, v, n);
  }
  void marks(short *m, int n) {
    unsigned char b[2 * ANNOT_SLOTS];
    for (int i = 0; save && i < n; i++) {
      const uint16_t v = (uint16_t)m[i];
      b[2 * i] = (unsigned char)(v >> 8);
      b[2 * i + 1] = (unsigned char)(v & 0xff);
    }
    bytes(b, 2 * (size_t)n);
    for (int i = 0; ok && !save && i < n; i++) m[i] = (short)(uint16_t)(b[2 * i] << 8 | b[2 * i + 1]);
  }
  void text(char *t) {
    bytes(t, ANNOT_TEXT_LEN);
    if (!save) t[ANNOT_TEXT_LEN - 1] = '\0';
  }
};

int failed() {
  if (errno == 0) errno = EIO;
  perror("annotate_bkup:");
  return -1;
}

// The logo block of a defined slot: five floats, width, height and both
// images.  Reading frees the slot's old images first; sizes outside the
// bounds above are refused.  False on a failure (reported).
bool logo_block(Io &io, int slot) {
  Annot_logo_rec &g = Annot_logos[slot];
  io.floats(g.attr, LOGO_ATTRS);
  int wh[2] = {g.width, g.height};
  io.ints(wh, 2);
  if (!io.ok) return false;
  if (io.save) {
    const size_t bytes = (size_t)g.width * (size_t)g.height * 4;
    // a defined logo without images keeps its place with transparent pixels
    if (g.image && g.image_faint) {
      io.bytes(g.image, bytes);
      io.bytes(g.image_faint, bytes);
    } else {
      for (size_t i = 0; io.ok && i < 2 * bytes; i++) io.ok = putc(0, io.fp) != EOF;
    }
    return io.ok;
  }
  annot_logo_free_images(slot);
  g.width = g.height = 0;
  if (wh[0] <= 0 || wh[1] <= 0 || (long)wh[0] * wh[1] > ANNOT_BKUP_MAX_PIXELS) {
    fprintf(stderr, "annotate_bkup: the logo of slot %d has a bad size %d x %d.\n", slot, wh[0],
            wh[1]);
    Annot_logo_defined[slot] = 0;
    return false;
  }
  const size_t bytes = (size_t)wh[0] * (size_t)wh[1] * 4;
  unsigned char *image = static_cast<unsigned char *>(malloc(bytes));
  if (!image) report_alloc_failure(__LINE__, "annotate", " ");
  unsigned char *faint = static_cast<unsigned char *>(malloc(bytes));
  if (!faint) report_alloc_failure(__LINE__, "annotate", " ");
  // an image that could not be allocated is read past
  for (unsigned char *dst : {image, faint}) {
    if (dst) {
      io.bytes(dst, bytes);
    } else if (io.ok) {
      io.ok = fseek(io.fp, (long)bytes, SEEK_CUR) == 0;
    }
  }
  if (!io.ok || !image || !faint) {
    free(image);
    free(faint);
    if (!io.ok) Annot_logo_defined[slot] = 0;
    return io.ok;
  }
  g.image = image;
  g.image_faint = faint;
  g.width = wh[0];
  g.height = wh[1];
  return true;
}

int section(FILE *fp, bool save, bool scenario) {
  Io io{fp, save};
  float version = ANNOT_BKUP_VERSION;
  io.floats(&version, 1);
  if (!scenario) {
    io.marks(Annot_logo_selected, ANNOT_SLOTS);
    io.marks(Annot_text_selected, ANNOT_SLOTS);
    io.marks(Annot_line_selected, ANNOT_SLOTS);
    for (short *component : Annot_legend_selected) io.marks(component, LEGEND_MARK_KEYS);
  }
  io.marks(Annot_logo_defined, ANNOT_SLOTS);
  io.marks(Annot_text_defined, ANNOT_SLOTS);
  io.marks(Annot_line_defined, ANNOT_SLOTS);
  if (!scenario) {
    io.floats(Annot_line_default.attr, LINE_ATTRS);
    io.floats(Annot_text_default.attr, TEXT_ATTRS);
    io.floats(Annot_logo_default, LOGO_ATTRS);
  }
  if (!io.ok) return failed();
  for (int i = 0; i < ANNOT_SLOTS; i++) {
    Annot_text_rec &t = Annot_texts[i];
    io.text(t.text);
    if (!scenario) {
      io.text(t.raw);
      io.text(Annot_lines[i].description);
    } else if (!save) {
      // the scenario form keeps no raw text: the displayed one stands for it,
      // so that expanding the codes again cannot bring back an older text
      memcpy(t.raw, t.text, sizeof t.raw);
    }
    io.floats(t.attr, TEXT_ATTRS);
    io.floats(Annot_lines[i].attr, LINE_ATTRS);
    if (!io.ok) return failed();
    if (Annot_logo_defined[i]) {
      if (!logo_block(io, i)) return io.ok ? -1 : failed();
    } else if (!save) {
      annot_logo_free_images(i);
      Annot_logos[i].width = Annot_logos[i].height = 0;
    }
  }
  return 1;
}

}  // namespace

int annotate_bkup(FILE *fp, int mode) {
  switch (mode) {
    case BKUP_SAVE:
    case BKUP_RESTORE:
    case 5:  // scenario save
    case 6:  // scenario read
      if (!fp) return -1;
      errno = 0;
      return section(fp, mode == BKUP_SAVE || mode == 5, mode == 5 || mode == 6);
    case BKUP_RESET:
      Initial_screen = 0;
      text_line_init();  // frees every logo's images too
      return 1;
    default:
      return 1;
  }
}
