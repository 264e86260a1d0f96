// The "plotters_view" archive section (see plotter_bkup.h).  A restore
// starts a new list and links a plotter only once its whole record has been
// read; texts read are cut at their field.  The older layout's 75 words map
// onto the 81 slots with linear scales and logarithmic grid counts of 10.
#include "query/plotter_bkup.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "base/bkup_section.h"
#include "base/bkup_words.h"
#include "query/plot_cmds.h"
#include "query/plot_draw.h"
#include "query/plotter.h"
#include "state/backup.h"

namespace {

// The whole field: the text, then zeros (no stale bytes of an older text).
bool put_text(FILE *fp, const char *text, size_t size) {
  // The buffer has PLOTTER_TEXT bytes, so size must not exceed that. Copying at most size - 1
  // bytes keeps the last one zero: "%g" in a 30-byte field is 2 characters and 28 zeros.
  char field[PLOTTER_TEXT] = {};
  memcpy(field, text, strnlen(text, size - 1));
  return fwrite(field, 1, size, fp) == size;
}

bool get_text(FILE *fp, char *text, size_t size) {
  if (fread(text, 1, size, fp) != size) return false;
  // Ends the text even when the stored field is full, so later string calls stay inside the
  // buffer.
  text[size - 1] = '\0';
  return true;
}

// Returns -1 so that callers can report and leave in one statement. A short read may leave errno
// at 0, and EIO then stands in so perror does not report success; save and restore clear errno
// first for this reason.
int fail(const char *reason = nullptr) {
  if (reason) fprintf(stderr, "plotter_bkup: %s\n", reason);
  else {
    if (errno == 0) errno = EIO;
    perror("plotter_bkup:");
  }
  return -1;
}

// The attribute words of a plotter or the defaults: 81, or 75 mapped.
bool get_slots(FILE *fp, bool wide, float out[PLOTTER_ATTRIBUTES]) {
  if (wide) return bkup_get_floats(fp, out, PLOTTER_ATTRIBUTES);
  float old[PLOTTER_BKUP_OLD_SLOTS];
  if (!bkup_get_floats(fp, old, PLOTTER_BKUP_OLD_SLOTS)) return false;
  // Old words 0 to 56 keep their places. The three X slots 57 to 59 did not exist, so old words 57
  // to 74 move to slots 60 to 77, and slots 78 to 80 are filled in like their X counterparts.
  memcpy(out, old, sizeof(float) * 57);
  out[PLT_AXIS_X_SCALE] = 0;
  out[PLT_AXIS_X_LOGGRID] = out[PLT_AXIS_X_LOGSUBGRID] = 10;
  memcpy(out + PLT_AXIS_Y_ORIGIN, old + 57, sizeof(float) * 18);
  out[PLT_AXIS_Y_SCALE] = 0;
  out[PLT_AXIS_Y_LOGGRID] = out[PLT_AXIS_Y_LOGSUBGRID] = 10;
  return true;
}

// The leading 1 announces a record. The order and sizes here must match the reads in restore, and
// a scenario leaves out the selection in both.
bool put_plotter(FILE *fp, const Plotter_rec *p, bool scenario) {
  return bkup_put_int(fp, 1) && bkup_put_floats(fp, p->attributes, PLOTTER_ATTRIBUTES) &&
         put_text(fp, p->name, PLOTTER_TEXT) && put_text(fp, p->title, PLOTTER_TEXT) &&
         put_text(fp, p->x_title, PLOTTER_TEXT) && put_text(fp, p->y_title, PLOTTER_TEXT) &&
         put_text(fp, p->x_label_format, PLOTTER_FORMAT) &&
         put_text(fp, p->y_label_format, PLOTTER_FORMAT) && bkup_put_int(fp, p->time_follow) &&
         (scenario || bkup_put_int(fp, p->selected));
}

// Writes the version, the defaults unless this is a scenario, the two counts, the records and a
// closing 0. The first failed write stops everything after it.
int save(FILE *fp, bool scenario) {
  errno = 0;
  bool ok = bkup_put_float(fp, PLOTTER_BKUP_VERSION);
  if (ok && !scenario)
    ok = bkup_put_floats(fp, Plotter_default_attr, PLOTTER_ATTRIBUTES) &&
         put_text(fp, Plotter_default_xformat, PLOTTER_FORMAT) &&
         put_text(fp, Plotter_default_yformat, PLOTTER_FORMAT);
  ok = ok && bkup_put_int(fp, Plotter_visible_count) && bkup_put_int(fp, Plotter_vertex_count);
  for (const Plotter_rec *p = First_plotter; ok && p; p = p->next) ok = put_plotter(fp, p, scenario);
  ok = ok && bkup_put_int(fp, 0);
  return ok ? 1 : fail();
}

// Leaves p->next alone, so the caller must pass a record whose next is already null.
void append(Plotter_rec *p) {
  p->prev = Plotter_last;
  if (Plotter_last) Plotter_last->next = p;
  else First_plotter = p;
  Plotter_last = p;
}

int restore(FILE *fp, bool scenario) {
  errno = 0;
  float version = 0;
  if (!bkup_get_float(fp, &version)) return fail();
  // The version decides the number of attribute words for the defaults and for every plotter
  // record alike.
  const bool wide = version >= PLOTTER_BKUP_WIDE;
  float defaults[PLOTTER_ATTRIBUTES];
  char xformat[PLOTTER_FORMAT], yformat[PLOTTER_FORMAT];
  // Read into locals first, so a file that ends here or in the counts leaves the present defaults
  // and plotters unchanged.
  if (!scenario && (!get_slots(fp, wide, defaults) || !get_text(fp, xformat, PLOTTER_FORMAT) ||
                    !get_text(fp, yformat, PLOTTER_FORMAT)))
    return fail();
  int counts[2];
  if (!bkup_get_ints(fp, counts, 2)) return fail();
  if (!scenario) {
    memcpy(Plotter_default_attr, defaults, sizeof defaults);
    memcpy(Plotter_default_xformat, xformat, sizeof xformat);
    memcpy(Plotter_default_yformat, yformat, sizeof yformat);
  }
  // From here the old list is gone; a later failure returns -1 and keeps the plotters read so far.
  plotter_list_reset();
  plot_working_lists_clear();
  // Must come after plotter_list_reset, which sets both counts to 0.
  Plotter_visible_count = counts[0];
  Plotter_vertex_count = counts[1];
  for (int n = 0;; n++) {
    int marker;
    if (!bkup_get_int(fp, &marker)) return fail();
    if (marker == 0) return 1;
    if (marker != 1) return fail("a plotter record does not begin with its marker");
    // Tested only after a marker of 1, so a full list of PLOTTER_MAX records can still be closed
    // by its 0.
    if (n >= PLOTTER_MAX) return fail("more plotters than the list can hold");
    Plotter_rec r;
    // Gives null links, as append requires, and leaves selected at 0 for a scenario, which does
    // not store it.
    memset(&r, 0, sizeof r);
    if (!get_slots(fp, wide, r.attributes) || !get_text(fp, r.name, PLOTTER_TEXT) ||
        !get_text(fp, r.title, PLOTTER_TEXT) || !get_text(fp, r.x_title, PLOTTER_TEXT) ||
        !get_text(fp, r.y_title, PLOTTER_TEXT) ||
        !get_text(fp, r.x_label_format, PLOTTER_FORMAT) ||
        !get_text(fp, r.y_label_format, PLOTTER_FORMAT) || !bkup_get_int(fp, &r.time_follow) ||
        (!scenario && !bkup_get_int(fp, &r.selected)))
      return fail();
    // Allocated only once the record is complete, so a failed read has nothing to free. It must
    // come from malloc because unlink_and_free releases it with free.
    auto *p = static_cast<Plotter_rec *>(malloc(sizeof(Plotter_rec)));
    if (!p) return fail("out of memory");
    *p = r;
    append(p);
  }
}

// The built-in defaults; the logarithmic grid counts keep their values.
void reset() {
  const int kept_slots[] = {PLT_AXIS_X_LOGGRID, PLT_AXIS_X_LOGSUBGRID, PLT_AXIS_Y_LOGGRID,
                            PLT_AXIS_Y_LOGSUBGRID};
  float kept[4];
  // plotter_defaults_init overwrites every slot, so these four are set aside and put back
  // afterwards.
  for (int k = 0; k < 4; k++) kept[k] = Plotter_default_attr[kept_slots[k]];
  plotter_defaults_init(1);
  for (int k = 0; k < 4; k++) Plotter_default_attr[kept_slots[k]] = kept[k];
  plotter_list_reset();
  plot_working_lists_clear();
  Plotter_visible_count = 0;
  Plotter_vertex_count = 0;
}

}  // namespace

// Saving and reading need a file and give -1 without one; a reset does not use it. Other modes do
// nothing and count as success.
int plotter_bkup(FILE *fp, int mode) {
  switch (mode) {
    case BKUP_SAVE: return fp ? save(fp, false) : -1;
    case BKUP_RESTORE: return fp ? restore(fp, false) : -1;
    case BKUP_RESET: reset(); return 1;
    case BKUP_SCENARIO_SAVE: return fp ? save(fp, true) : -1;
    case BKUP_SCENARIO_READ: return fp ? restore(fp, true) : -1;
    default: return 1;
  }
}
