// The palette editor's logic (see fncedt_dlog.h).  Every edit works on the
// working palette of function.h; apply copies it into the selected
// palettes and records the "function:" lines that repeat the change.
#include "palette/fncedt_dlog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/whole_file.h"
#include "base/real_text.h"
#include "base/screen.h"
#include "base/textutil.h"
#include "client/command_dlog.h"
#include "client/file_select_comm.h"
#include "model/palette.h"
#include "model/variables.h"
#include "palette/fringe_colors.h"
#include "palette/function.h"
#include "palette/palette_file.h"
#include "variables/var_table.h"
#include "variables/variables_dlog.h"

// Keeps one working palette in step with the editor's fields and the palettes of the selected
// variables. A selection puts their keys into Fncedt_cur_pal and loads the first one into W, whose
// key of -1 means nothing is loaded. An edit takes its input from Fncedt_fields or its arguments,
// changes W, sets its slot in Fncedt_change_flags, and then applies at once or waits, as
// Fncedt_immed_mode says. Apply checks W, merges the flagged attributes into each selected
// palette, rebuilds the functions and clears the flags. Saving and restoring files bypass W and
// work from the variable table.
int *Fncedt_cur_pal = nullptr;
int Fncedt_cur_palcnt = 0;
int Fncedt_cur_spal = 0;
int Fncedt_change_flags[FNCEDT_FLAGS] = {0};
int Fncedt_immed_mode = 1;
Fncedt_fields_rec Fncedt_fields = {0, 1, 5, 0.0f, 0, 0, 0, {0, 0, 0}, 0.0f, 0.0f, 0, 0};
Fncedt_section_rec Fncedt_section = {nullptr, nullptr, nullptr};

namespace {

Fncedt_wrking_pal_rec &W = Fncedt_wrking_pal;

// Types outside 0..3, such as the -1 of constants, can be neither edited nor saved.
bool has_palette(int type) { return type >= 0 && type <= 3; }

void error_box(const char *format, int value) {
  char text[256];
  snprintf(text, sizeof text, format, value);
  disperr(text);
}

void record(const char *keyword) {
  char line[64];
  snprintf(line, sizeof line, "%s %s", "function:", keyword);
  cmdrec(line);
}
void record_word(const char *keyword, const char *word) {
  char line[512];
  snprintf(line, sizeof line, "%s %s %s", "function:", keyword, word);
  cmdrec(line);
}
void record_int(const char *keyword, int v) {
  char line[64];
  snprintf(line, sizeof line, "%s %s %d", "function:", keyword, v);
  cmdrec(line);
}
// The format asks for four decimals in exponent form, so about five significant digits of the
// float reach the record.
void record_float(const char *keyword, float v) {
  char line[96];
  snprintf(line, sizeof line, "%s %s %s", "function:", keyword, real_text(v, "%.4e").c);
  cmdrec(line);
}
void record_rgb(const float c[3]) {
  char line[128];
  snprintf(line, sizeof line, "%s %s %s %s %s", "function:", "RGB", real_text(c[0], "%.4e").c,
           real_text(c[1], "%.4e").c, real_text(c[2], "%.4e").c);
  cmdrec(line);
}

void mark(int slot, int on) {
  if (Fncedt_section.mark) Fncedt_section.mark(slot, on);
}

void redraw_windows() {
  draw_function_dialog_gl();
  update_function_hist();
}

// The fields that show the working palette: levels, ends, the edit level's
// value and colour, the scale.
void fields_from_working() {
  Fncedt_fields_rec &f = Fncedt_fields;
  // With nothing loaded the fields keep what they show, since W holds no palette to copy from.
  if (W.key == -1) return;
  f.levels = W.levels;
  f.min = W.values[0];
  f.max = W.values[W.levels - 1];
  f.scale_shown = W.scale;
  // The edit level is brought into range before it indexes the arrays: level 9 of a palette with 5
  // levels falls back to 1. Levels count from 1 and the arrays from 0, hence the - 1 below.
  if (f.edit_level < 1 || f.edit_level > W.levels) f.edit_level = 1;
  f.value = W.values[f.edit_level - 1];
  memcpy(f.rgb, W.colors[f.edit_level - 1], sizeof f.rgb);
  if (Fncedt_section.fields_refresh) Fncedt_section.fields_refresh();
}

// The end of every edit: apply at once in immediate mode, else show it.
int edit_done() {
  // fncedt_apply redraws by itself in immediate mode, so only the waiting case redraws here. The 1
  // returned says that W took the edit, not that the apply was accepted.
  if (Fncedt_immed_mode)
    fncedt_apply(0, 0);
  else
    redraw_windows();
  return 1;
}

// Guards the L - 1 indexing in the value and colour edits, so it must run before them.
bool edit_level_ok(int level) {
  if (level >= 1 && level <= W.levels) return true;
  error_box("Edit Level must be from 1 to the number of levels (%d).", W.levels);
  return false;
}

}  // namespace

// ---- selection ---------------------------------------------------------------------------

int fncedt_save_savvals(int key, int component) {
  char name[PALETTE_NAME_LEN], format[PALETTE_FORMAT_LEN];
  int vt, vid, type, limit, scale, undef, levels;
  float wx, wy, wz, values[PALETTE_LEVELS], colors[PALETTE_LEVELS][3], legend[LEGEND_SETTINGS];
  // The 0 after the component reads here, and the 1 in the next call writes. W is touched only
  // after a successful read, so a failure leaves the former working palette loaded.
  if (palette(key, component, 0, name, &vt, &vid, &wx, &wy, &wz, &type, &limit, &scale, &undef,
              &levels, values, colors, legend, format) < 0) {
    error_box("Couldn't internally save palette info for %d.\n", key);
    return -1;
  }
  wrking_palette(key, component, 1, name, &vt, &vid, &wx, &wy, &wz, &type, &limit, &scale, &undef,
                 &levels, values, colors, legend, format);
  return 1;
}

static void clear_selection() {
  if (Fncedt_section.sensitive) Fncedt_section.sensitive(0, 0);
  // The key of -1 is what makes the later edits return -1 and fields_from_working do nothing. It
  // is set before the redraw, so the windows are drawn for the cleared state.
  W.key = -1;
  W.component = 0;
  redraw_windows();
  free(Fncedt_cur_pal);
  // Nulling the pointer after the free lets the next selection hand it to realloc, and a second
  // clear free it again, without harm.
  Fncedt_cur_pal = nullptr;
  Fncedt_cur_palcnt = 0;
}

void fncedt_varpal_reinit(const int *rows, int count, int no_record) {
  // One unsuitable row clears the whole selection. The tests run left to right, so a row number is
  // known to be inside the table before Variables is indexed with it.
  bool eligible = count > 0 && rows && Variables;
  for (int i = 0; eligible && i < count; i++)
    eligible = rows[i] >= 0 && rows[i] < Var_avail_cnt && Variables[rows[i]].active &&
               has_palette(Variables[rows[i]].type);
  if (!eligible) {
    clear_selection();
    return;
  }
  // A failed realloc leaves the old block allocated and Fncedt_cur_pal still pointing at it, so
  // clear_selection can free it. The size is not zero, because count > 0 was tested above.
  int *keys = static_cast<int *>(realloc(Fncedt_cur_pal, sizeof(int) * (size_t)count));
  if (!keys) {
    report_alloc_failure(__LINE__, "fncedt_dlog", "fncedt_varpal_reinit");
    clear_selection();
    return;
  }
  Fncedt_cur_pal = keys;
  Fncedt_cur_palcnt = count;
  for (int i = 0; i < count; i++) keys[i] = Variables[rows[i]].palette_id;
  // The first row alone decides whether a component is edited. For a vector the toggle is held to
  // 0..3, so a 5 would become 3; otherwise the component is 0 whatever the toggle says.
  const bool vector = Variables[rows[0]].type == PAL_VAR_VECTOR;
  Fncedt_cur_spal = vector ? std::min(std::max(Fncedt_fields.component, 0), 3) : 0;
  if (Fncedt_section.sensitive) Fncedt_section.sensitive(1, vector ? 1 : 0);
  // Only the first palette is loaded. What is edited from it is later copied to the others too.
  fncedt_save_savvals(keys[0], Fncedt_cur_spal);
  if (Recrdr && !no_record) {
    static const char *const letters[] = {"", "x", "y", "z"};
    // One line is recorded for each selected palette. A vector at component 2 gives its name
    // followed by "y"; component 0 adds no letter.
    for (int i = 0; i < count; i++) {
      char name[PALETTE_NAME_LEN] = "";
      int type = -1;
      getpaltype(keys[i], 0, name, &type);
      char line[160];
      if (type == PAL_VAR_VECTOR && Fncedt_cur_spal > 0)
        snprintf(line, sizeof line, "%s %s %s %s", "function:", "palette", name,
                 letters[Fncedt_cur_spal]);
      else
        snprintf(line, sizeof line, "%s %s %s", "function:", "palette", name);
      cmdrec(line);
    }
  }
  redraw_windows();
  fields_from_working();
}

// A level of 0 or less keeps the current edit level and just refreshes the fields. A level above
// the palette's count is reset to 1 by fields_from_working.
void fncedt_palcurlev_set(int level) {
  if (W.key == -1) return;
  if (level > 0) Fncedt_fields.edit_level = level;
  fields_from_working();
}

// ---- edits -------------------------------------------------------------------------------

int fncedt_genattr_apply(int slot, int value, const char *) {
  // Both tests are needed: the list says where an apply would go, the key whether W holds a
  // palette.
  if (Fncedt_cur_palcnt <= 0 || W.key == -1) {
    disperr("Please select a palette first.");
    return -1;
  }
  // The change is built in next, so an early return leaves W alone. fncedt_check_values reads W
  // itself, so next must be put in place before the check, and previous undoes it when the check
  // refuses.
  const Fncedt_wrking_pal_rec previous = W;
  Fncedt_wrking_pal_rec next = W;
  // The slot indexes the flags before the switch looks at it, so the caller must pass 0..15.
  Fncedt_change_flags[slot] = 1;
  switch (slot) {
    case FNC_SLOT_TYPE: next.type = value; break;
    case FNC_SLOT_LIMIT: next.limit_fringes = value; break;
    case FNC_SLOT_UNDEFINED: next.undefined_display = value; break;
    case FNC_SLOT_SCALE:
      next.scale = value;
      // The first and last values are passed as they stand, so the new scale respaces the levels
      // between them.
      if (interpolate(value, 1, next.values[0], next.levels, next.values[next.levels - 1],
                      next.values) < 0) {
        disperr("Palette Scale: Interpolation failed.");
        Fncedt_change_flags[FNC_SLOT_SCALE] = 0;
        return -1;
      }
      // A new scale moves the values as well, so they are flagged too; otherwise apply would copy
      // the scale without them.
      Fncedt_change_flags[FNC_SLOT_VALUES] = 1;
      break;
    default:
      // Slots with an edit function of their own, such as levels, values and colours, end here
      // too, and the flag set above is taken back.
      Fncedt_change_flags[slot] = 0;
      return -1;
  }
  W = next;
  if (!fncedt_check_values(slot)) {
    W = previous;
    return -1;
  }
  // True for type, scale and limit (slots 0 to 2). Undefined display is slot 15, so it skips the
  // redraw and the field refresh.
  if (slot <= FNC_SLOT_LIMIT) {
    if (!Fncedt_immed_mode) redraw_windows();
    fields_from_working();
  }
  if (Fncedt_immed_mode) fncedt_apply(0, 0);
  return 1;
}

int fncedt_palfuncs_chng() {
  if (W.key == -1) return -1;
  const int n = Fncedt_fields.levels;
  Fncedt_change_flags[FNC_SLOT_LEVELS] = 1;
  if (n < PALETTE_MIN_LEVELS || n > PALETTE_LEVELS) {
    error_box("Function Levels Must Be >= 2 and <= %d", PALETTE_LEVELS);
    Fncedt_change_flags[FNC_SLOT_LEVELS] = 0;
    // The refused number is replaced in the field record by the count still in use, and W stays as
    // it was.
    Fncedt_fields.levels = W.levels;
    return -1;
  }
  if (new_num_levels(n) < 0) {
    error_box("Couldn't set working palette info for %d.\n", Fncedt_cur_palcnt ? Fncedt_cur_pal[0] : W.key);
    Fncedt_change_flags[FNC_SLOT_LEVELS] = 0;
    return -1;
  }
  // Cutting 10 levels to 5 while level 8 is edited moves the edit to level 5. Without this,
  // fields_from_working would find 8 out of range and jump to level 1.
  if (n < Fncedt_fields.edit_level) Fncedt_fields.edit_level = n;
  fields_from_working();
  return edit_done();
}

int fncedt_palsimplelevval_chng(int is_minimum) {
  if (W.key == -1) return -1;
  const int n = W.levels;
  const float v = is_minimum ? Fncedt_fields.min : Fncedt_fields.max;
  float values[PALETTE_LEVELS];
  // The interpolation works on a copy, so a failure leaves the working values whole.
  memcpy(values, W.values, sizeof values);
  // The opposite end is the anchor: a new minimum interpolates from level n down to level 1, a new
  // maximum from level 1 up to level n. The anchor's value comes from W, the new one from the
  // field.
  const int got = is_minimum ? interpolate(W.scale, n, W.values[n - 1], 1, v, values)
                             : interpolate(W.scale, 1, W.values[0], n, v, values);
  if (got < 0) {
    disperr("Interpolation failed.");
    return -1;
  }
  memcpy(W.values, values, sizeof values);
  Fncedt_change_flags[FNC_SLOT_VALUES] = 1;
  fields_from_working();
  return edit_done();
}

int fncedt_pallevval_chng() {
  if (W.key == -1) return -1;
  const int L = Fncedt_fields.edit_level, n = W.levels;
  const float v = Fncedt_fields.value;
  if (!edit_level_ok(L)) return -1;
  // T is the level to interpolate to, the fixed end of the range that the new value stretches or
  // shrinks.
  int T;
  if (Fncedt_fields.interp_on) {
    if (!Fncedt_fields.interp_valid) {
      disperr("Interpolate to value is not valid.");
      return -1;
    }
    T = Fncedt_fields.interp_level;
  } else {
    // Without interpolation T is the level below, or L itself at level 1. The distance is then at
    // most 1, so the test below takes the branch that sets a single value.
    T = L < 2 ? L : L - 1;
  }
  float values[PALETTE_LEVELS];
  memcpy(values, W.values, sizeof values);
  // Only a gap of 2 or more has levels between to fill: L = 5 and T = 2 gives 3 and 4 new values.
  // For a neighbouring T just level L changes, and T is not used as an index, so its range is
  // checked only in here.
  if (std::abs(L - T) >= 2) {
    if (T > n) {
      disperr("Interpolation level is > the number of defined levels.");
      return -1;
    }
    if (T <= 0) {
      disperr("Interpolation level must be > 0.");
      return -1;
    }
    // Keeps the values rising with the level. With 10 at level 2, a value of 8 for level 5 is
    // refused, while 10 itself passes.
    if (T < L && v < values[T - 1]) {
      disperr("When the level to interpolate to is less than the\nlevel being edited, the new "
              "value must be > the value to interpolate to.");
      return -1;
    }
    // The mirror case: the edited level lies below T, so its value may not exceed the one at T.
    if (T > L && v > values[T - 1]) {
      disperr("When the level to interpolate to is greater than the\nlevel being edited, the new "
              "value must be < the value to interpolate to.");
      return -1;
    }
    if (interpolate(Fncedt_fields.scale_shown, T, values[T - 1], L, v, values) < 0) {
      disperr("Interpolation failed.");
      return -1;
    }
  } else {
    values[L - 1] = v;
  }
  memcpy(W.values, values, sizeof values);
  Fncedt_change_flags[FNC_SLOT_VALUES] = 1;
  fields_from_working();
  return edit_done();
}

int fncedt_palgetcol_chng() {
  if (W.key == -1) return -1;
  const int L = Fncedt_fields.edit_level, n = W.levels;
  if (!edit_level_ok(L)) return -1;
  // With T equal to L the loop below has no levels to visit, so its division by hi - lo is not
  // reached with zero.
  int T = L;
  if (Fncedt_fields.interp_on) {
    if (!Fncedt_fields.interp_valid) {
      disperr("Interpolate back to value is not valid.");
      return -1;
    }
    T = Fncedt_fields.interp_level;
  }
  // Tested before W is touched, because T picks the other end colour out of W.colors.
  if (T < 1 || T > n) {
    disperr("Must interpolate to a level > 0 and < # of Levels.");
    return -1;
  }
  // The new colour has to be stored first, since the loop reads both end colours from W.
  memcpy(W.colors[L - 1], Fncedt_fields.rgb, sizeof W.colors[0]);
  const int lo = std::min(L, T), hi = std::max(L, T);
  // Fills the levels strictly between the two ends, each channel on its own, in a straight line.
  // With red 0.0 at level 1 and 1.0 at level 5, level 3 gets 0.0 + 1.0 * 2 / 4 = 0.5.
  for (int k = lo + 1; k < hi; k++)
    for (int c = 0; c < 3; c++)
      W.colors[k - 1][c] = W.colors[lo - 1][c] +
                           (W.colors[hi - 1][c] - W.colors[lo - 1][c]) * (float)(k - lo) / (float)(hi - lo);
  Fncedt_change_flags[FNC_SLOT_COLORS] = 1;
  fields_from_working();
  return edit_done();
}

// ---- checks ------------------------------------------------------------------------------

int fncedt_check_values(int slot) {
  // The full check stops at 14 because slot 15, undefined display, has no test of its own. Asked
  // for alone, it gets just the order check at the end.
  const int from = slot == FNC_CHECK_ALL ? 0 : slot, to = slot == FNC_CHECK_ALL ? 14 : slot;
  for (int s = from; s <= to; s++) {
    // The level count and the colours are tested only when flagged, and a refusal also drops the
    // flag.
    if (s == FNC_SLOT_LEVELS && Fncedt_change_flags[s]) {
      if (W.levels < PALETTE_MIN_LEVELS || W.levels > PALETTE_LEVELS) {
        Fncedt_change_flags[s] = 0;
        error_box("Function Levels Must Be >= 2 and <= %d", PALETTE_LEVELS);
        return 0;
      }
    }
    if (s == FNC_SLOT_COLORS && Fncedt_change_flags[s]) {
      // The test is written as "not inside 0..1", so a NaN, for which both comparisons are false,
      // is refused as well.
      for (int l = 0; l < W.levels; l++)
        for (int c = 0; c < 3; c++)
          if (!(W.colors[l][c] >= 0.0f && W.colors[l][c] <= 1.0f)) {
            Fncedt_change_flags[s] = 0;
            disperr("The function color values must be between 0 and 1 inclusive.");
            return 0;
          }
    }
    // Unlike levels and colours, the format is tested whether or not its slot is flagged.
    if (s == FNC_SLOT_FORMAT && valid_format(W.format, 1, 1, 13) != 1) {
      // The text passes through snprintf in error_box, so "%%" shows as one percent sign and "%d"
      // takes the 13.
      error_box("Format incorrect.  The format must:                           \n"
                "1) Have one and only one Variable specifier(%%)                \n"
                "2) Only contain a floating point specifier(f, g, or e)        \n"
                "3) Have a total variable field size not greater than %d.      ",
                13);
      return 0;
    }
  }
  // Runs whichever slot was asked for. Equal neighbours are accepted. With i = 3 it compares the
  // values of levels 3 and 4, and the message names those two.
  for (int i = 1; i < W.levels; i++)
    if (W.values[i] < W.values[i - 1]) {
      char text[256];
      snprintf(text, sizeof text,
               "The value of level %d is greater than the value of level %d.\nThe values must "
               "increase as the levels increase.              ",
               i, i + 1);
      disperr(text);
      return 0;
    }
  return 1;
}

// ---- apply -------------------------------------------------------------------------------

void fncedt_apply(void *, void *) { fncedt_apply(0, 0); }

// The overload taking pointers calls this one and not itself, because a literal 0 matches int
// exactly but needs a conversion to become a pointer.
void fncedt_apply(int force, int no_record) {
  if (Fncedt_cur_palcnt <= 0 || !Fncedt_cur_pal) return;
  // Each return after this point must be preceded by unset_working_cursor.
  set_working_cursor("**Working...**");
  // A new number of levels carries every value and colour with it, so they
  // are checked before anything is copied.
  if (Fncedt_change_flags[FNC_SLOT_LEVELS])
    Fncedt_change_flags[FNC_SLOT_VALUES] = Fncedt_change_flags[FNC_SLOT_COLORS] = 1;
  if (!fncedt_check_values(FNC_CHECK_ALL)) {
    unset_working_cursor();
    return;
  }
  int *flags = Fncedt_change_flags;
  const bool rec = !no_record && Recrdr;
  // A single attribute changed in immediate mode is recorded as a bare line. Levels, values and
  // colours can take many lines, and a deferred or forced apply can mix attributes, so those are
  // enclosed in modify_begin and modify_end.
  const bool bracket =
      rec && (!Fncedt_immed_mode || force || flags[FNC_SLOT_LEVELS] || flags[FNC_SLOT_VALUES] ||
              flags[FNC_SLOT_COLORS]);
  const bool unmark = !Fncedt_immed_mode && !no_record;
  if (bracket) record("modify_begin");
  bool copied = false, values_changed = false, colors_changed = false;
  // These outlive the palette loop, so a level's value and colour are recorded once however many
  // palettes are selected.
  bool value_recorded[PALETTE_LEVELS] = {false}, color_recorded[PALETTE_LEVELS] = {false};
  for (int i = 0; i < Fncedt_cur_palcnt; i++) {
    const int key = Fncedt_cur_pal[i];
    char name[PALETTE_NAME_LEN], format[PALETTE_FORMAT_LEN];
    int vt, vid, type, limit, scale, undef, levels;
    float wx, wy, wz, values[PALETTE_LEVELS], colors[PALETTE_LEVELS][3], legend[LEGEND_SETTINGS];
    // The complete palette is read first because the write at the end of the loop passes the
    // complete set: attributes that are not flagged go back as they were read.
    if (palette(key, Fncedt_cur_spal, 0, name, &vt, &vid, &wx, &wy, &wz, &type, &limit, &scale,
                &undef, &levels, values, colors, legend, format) < 0) {
      fprintf(stderr, "fncedt_apply: Couldn't get palette info for %d.\n", key);
      continue;
    }
    // The same W goes into each palette, so the single attributes are recorded, and their marks
    // taken off, only on the first pass.
    const bool first = i == 0;
    if (flags[FNC_SLOT_TYPE] || force) {
      type = W.type, copied = true;
      if (first && rec) record_word("type", fn_option_word(fn_type, type));
      if (first && unmark) mark(FNC_SLOT_TYPE, 0);
    }
    if (flags[FNC_SLOT_SCALE] || force) {
      scale = W.scale, copied = true;
      if (first && rec) record_word("scale", fn_option_word(fn_scale, scale));
      if (first && unmark) mark(FNC_SLOT_SCALE, 0);
    }
    if (flags[FNC_SLOT_LIMIT] || force) {
      static const char *const limit_words[] = {"no", "by_model_color", "by_invisible"};
      limit = W.limit_fringes, copied = true;
      // The range test protects the index into limit_words. A limit outside 0..2 is still copied,
      // but gets no line.
      if (first && rec && limit >= 0 && limit <= 2) record_word("limit_fringes", limit_words[limit]);
      if (first && unmark) mark(FNC_SLOT_LIMIT, 0);
    }
    if (flags[FNC_SLOT_UNDEFINED] || force) {
      undef = W.undefined_display, copied = true;
      if (first && rec && (undef == 1 || undef == 2))
        record_word("display_undefined", undef == 1 ? "by_model_color" : "by_invisible");
      if (first && unmark) mark(FNC_SLOT_UNDEFINED, 0);
    }
    if (flags[FNC_SLOT_LEVELS] || force) {
      levels = W.levels, copied = true;
      if (first && rec) record_int("#_of_levels", levels);
      if (first && unmark) mark(FNC_SLOT_LEVELS, 0);
      // A new count needs a value and a colour for each of its levels, so the two blocks below
      // must run as well.
      flags[FNC_SLOT_VALUES] = flags[FNC_SLOT_COLORS] = 1;
    }
    if (flags[FNC_SLOT_VALUES] || force) {
      for (int l = 0; l < W.levels; l++) {
        if (force || values[l] != W.values[l]) {
          values[l] = W.values[l];
          values_changed = copied = true;
        }
        // values_changed stays set once a difference is found. If only level 3 of 5 differs in the
        // first palette, levels 3, 4 and 5 are recorded; a second palette then adds levels 1 and
        // 2.
        if (values_changed && !value_recorded[l]) {
          value_recorded[l] = true;
          if (rec) {
            // The edit_level line goes first because the value line does not itself say which
            // level it belongs to.
            record_int("edit_level", l + 1);
            record_float("value", W.values[l]);
          }
          if (unmark) mark(FNC_SLOT_VALUES, 0);
        }
      }
    }
    if (flags[FNC_SLOT_COLORS] || force) {
      for (int l = 0; l < W.levels; l++) {
        if (force || memcmp(colors[l], W.colors[l], sizeof colors[l]) != 0) {
          memcpy(colors[l], W.colors[l], sizeof colors[l]);
          colors_changed = copied = true;
        }
        // colors_changed carries on in the same way, so the levels after the first differing
        // colour are recorded too, each once.
        if (colors_changed && !color_recorded[l]) {
          color_recorded[l] = true;
          if (rec) {
            record_int("edit_level", l + 1);
            record_rgb(W.colors[l]);
          }
          if (unmark) mark(FNC_SLOT_COLORS, 0);
        }
      }
    }
    if (palette(key, Fncedt_cur_spal, 1, name, &vt, &vid, &wx, &wy, &wz, &type, &limit, &scale,
                &undef, &levels, values, colors, legend, format) < 0)
      fprintf(stderr, "fncedt_apply: Couldn't set palette info for %d.\n", key);
  }
  if (bracket) record("modify_end");
  if (copied) {
    // The functions are updated only after the loop above has written the palettes, and not at all
    // when nothing was copied.
    for (int i = 0; i < Fncedt_cur_palcnt; i++) update_new_function(Fncedt_cur_pal[i], Fncedt_cur_spal);
    fncedt_clear_chngflags();
    if (Fncedt_immed_mode) redraw_windows();
  }
  unset_working_cursor();
}

void fncedt_trigger_attrchng(int slot, int record_it) {
  // Recrdr is global, so setting it to 0 for the length of the call also silences recording
  // further down. The saved value must be put back before returning.
  const int saved = Recrdr;
  if (!record_it) Recrdr = 0;
  if (slot >= 0 && slot < FNCEDT_FLAGS) Fncedt_change_flags[slot] = 1;
  if (Fncedt_immed_mode) {
    // record_it also goes in as force, so a non-zero value copies every attribute of W and not
    // just the slot marked here.
    fncedt_apply(record_it, 0);
    if (Fncedt_cur_palcnt > 0) fields_from_working();
  }
  Recrdr = saved;
}

void fncedt_clear_chngflags() {
  for (int &f : Fncedt_change_flags) f = 0;
}

// Only the marks on the fields go; Fncedt_change_flags keeps its contents, so a pending change can
// still be applied.
void fncedt_clear_changeindicators() {
  if (Fncedt_immed_mode || !Fncedt_section.mark) return;
  for (int slot : {FNC_SLOT_TYPE, FNC_SLOT_SCALE, FNC_SLOT_LIMIT, FNC_SLOT_UNDEFINED,
                   FNC_SLOT_LEVELS, FNC_SLOT_VALUES, FNC_SLOT_COLORS})
    mark(slot, 0);
}

// ---- palette files -----------------------------------------------------------------------

// A refusal of a save: shown unless quiet, kept in why when given.
static void save_refused(const std::string &text, int quiet, std::string *why) {
  // A quiet caller sees no box but can still get the text through why.
  if (!quiet) disperr(text.c_str());
  if (why) *why = text;
}

// The expanded file name into path (256 bytes); false after the message.
static bool expand(const char *name, char *path, int quiet, std::string *why = nullptr) {
  // The capacity must match the 256 byte buffers that the save and restore functions pass in.
  int n = (int)strlen(name), capacity = 256;
  const int got = expfnam(name, &n, path, &capacity);
  if (got >= 0) return true;
  save_refused(got == -2 ? expfnam_long_text(name, "File and path name too long when expanding '~'.")
                         : "Could not expand '~', try full name.",
               quiet, why);
  return false;
}

int fncedt_save(int all, const char *name, int, int quiet, std::string *why) {
  int single = -1, *several = nullptr, count = 0;
  const int *rows = nullptr;
  if (!all) {
    if (var_index_from_list(0, 5, Var_listbycase, &single, &several, &count) < 0) count = 0;
    // A single selected row comes back in single, more than one in the heap array several. That
    // array is freed on each way out, and freeing it while null does nothing.
    rows = count == 1 ? &single : several;
    if (count <= 0) {
      save_refused("First select the variable or variables to save palette(s) for.", quiet, why);
      free(several);
      return -1;
    }
  }
  char path[256];
  // From here ok carries the outcome: once it is false the later steps are skipped and control
  // falls to the common exit that frees the list.
  bool ok = name && expand(name, path, quiet, why);
  // Every selected variable is checked before the file is touched, so a
  // refused save leaves an existing file as it was.
  for (int i = 0; ok && i < count; i++) {
    const Variable_rec &v = Variables[rows[i]];
    if (!v.active) {
      save_refused("Variable must be active before it's palette can be saved.", quiet, why);
      ok = false;
    } else if (v.type == -1) {
      save_refused("Constant Variables do not have a palette andcannot be saved.", quiet, why);
      ok = false;
    }
  }
  int mode = 1, report = quiet ? 0 : 1;
  if (ok && !chkfil(path, &mode, &report)) {
    if (why) *why = whole_file_refusal(path);
    ok = false;
  }
  std::vector<int> keys;
  // When saving all, the loop walks the whole variable table instead of the selection.
  const int n = all ? Var_avail_cnt : count;
  for (int i = 0; ok && i < n; i++) {
    const int r = all ? i : rows[i];
    const Variable_rec &v = Variables[r];
    // Saving all passes over inactive variables silently, whereas an inactive one in a selection
    // was already refused above. Types without a palette are left out in both cases.
    if ((all && !v.active) || !has_palette(v.type)) continue;
    keys.push_back(v.palette_id);
  }
  // A person's save of nothing is refused: the file would restore nothing.
  // The context writer's companion is made all the same.
  int unsaved = 0;
  std::string failed;
  if (ok && keys.empty() && !quiet) {
    save_refused(palettes_file_empty_text(path), quiet, why);
    ok = false;
  }
  if (ok && save_palettes_file(path, keys, &unsaved, &failed) < 0) {
    save_refused(failed, quiet, why);
    ok = false;
  }
  if (!ok) {
    free(several);
    return -1;
  }
  // Palettes that could not be saved are reported here, yet the call still returns 1 because the
  // file itself was written.
  if (unsaved && !quiet) disperr("Error saving chosen palette(s).");
  if (Recrdr && !quiet) {
    if (all) {
      record_word("save_all", name);
    } else {
      // The selection is recorded ahead of the save line, since a selected save depends on which
      // variables are chosen when it is replayed.
      var_rec_selvarnames(count, rows, -1);
      var_rec_selvarnames(count, rows, -2);
      record_word("save", name);
    }
  }
  free(several);
  return 1;
}

int fncedt_restore(const char *name) {
  // An empty or null name counts as nothing to do and returns 1, so success does not prove that a
  // file was read.
  if (!name || !*name) return 1;
  char path[256];
  if (!expand(name, path, 0)) return -1;
  int mode = 0, report = 1;
  if (!chkfil(path, &mode, &report)) return -1;
  if (restore_palette(path) < 0) return -1;
  // Recorded only after the restore succeeded, and with the name as given: a "~" stays in the line
  // and is expanded again on replay.
  if (Recrdr) record_word("restore", name);
  var_avail_select(1);
  return 1;
}
