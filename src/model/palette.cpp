// Palettes (see palette.h).  Owns the list Colorpal with its last record,
// the legend defaults and default format new palettes copy, the default
// palette colours (loaded once a run), and the last-palette cache of the
// colour lookups.  Records are made by new_palette only and freed by
// delete_palette and remove_all_palettes only; both drop the cache, so no
// lookup reaches a freed record.  Everything else changes a palette through
// `palette` and `palette_attributes`.
#include "model/palette.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "base/defaults.h"
#include "client/startup.h"
#include "model/variables.h"
#include "base/whole_file.h"

// Keeps the colour palettes as a doubly linked list searched by key and component, and turns
// values into colours through them. A record from new_palette has no levels or colours until
// palette_default or a store through palette fills it, and false_color answers grey for it until
// then. Lookups go through find_palette, which falls back to component 0 unless the key holds a
// vector. false_color remembers the palette it found, and banded_constant reads that one, so
// false_color has to run first.
int Auto_legend_replace = 1;
int Legenf = 1;
int Fringt = 1;
int Use_10_range = 0;
static const Global_defaults Start_values(DEFAULTS_AT_START, Use_10_range);
static const Global_defaults Reset_values(DEFAULTS_AT_RESET, Auto_legend_replace, Legenf, Fringt);

int Fncedt_tot_pals = 0;
Palette_rec *Colorpal = nullptr;
Palette_rec *Colorpal_last = nullptr;
// New palettes take a copy of these settings, so a change through palette_attributes with key -1
// reaches only palettes made afterwards.
Legend_settings_rec Legend_defaults = {
    {0.0f, 0.96f, 0.06f, 0.03f, 0.85f, 0.0f, 2.0f, 40.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f}};
char Legend_default_format[PALETTE_FORMAT_LEN] = "%.4e";
float (*Default_palette_colors)[3] = nullptr;
// Zero means not loaded yet. It is set together with Default_palette_colors, so a count above 0
// implies that the rows exist.
int Default_palette_color_cnt = 0;
Palette_calls_rec Palette_calls = {nullptr, nullptr};

// The last-palette cache: the record false_color used last and the pair it
// was found for (-1 -1: none).
static Palette_rec *Fringe_palette = nullptr;
static int Fringe_palette_key = -1;
static int Fringe_palette_comp = -1;

static void drop_fringe_cache() {
  Fringe_palette = nullptr;
  Fringe_palette_key = Fringe_palette_comp = -1;
}

Palette_rec *fringe_palette() { return Fringe_palette; }

// ---- default palette colours -------------------------------------------------------

static const float Builtin_colors[5][3] = {
    {0, 0, 1}, {0, 1, 1}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};

// The rows of count colours, with the messages of a failed allocation.
static float (*color_rows(int count))[3] {
  auto *rows = static_cast<float(*)[3]>(calloc((size_t)count, sizeof(float[3])));
  if (!rows) {
    // Set by hand so that perror prints the out-of-memory text.
    errno = ENOMEM;
    perror("D2CALLOC(rows): Memory allocation failed:");
    fprintf(stderr, "E> At Line %d in File %s\n", __LINE__, "function");
    fprintf(stderr, "%s: Memory(d2calloc) allocation failed.\n", "default_part_colors");
  }
  return rows;
}

// Reads a default colours file: its count of colours into *rows, or 0 when
// the file is missing or rejected.  A file of more than 21 colours is
// rejected: a palette holds 21 levels at most.
static int read_colors_file(const char *path, float (**rows)[3]) {
  FILE *f = read_stream_open(path, nullptr);
  if (!f) return 0;
  // fgets keeps at most 81 characters plus the NUL, so the %81s below cannot overrun word.
  char line[82], word[82];
  float version = 0.0f;
  int count = 0;
  // The chain stops at the first failure, so the count line is read only after the version line
  // has passed. A first line "Version 6.0" followed by "5" is accepted and announces five colour
  // rows. The count is held within the level limits before anything is allocated from it.
  bool ok = fgets(line, sizeof line, f) && sscanf(line, "%81s %f", word, &version) == 2 &&
            strncmp(word, "Version", 7) == 0 && version >= 6.0f &&
            fgets(line, sizeof line, f) && sscanf(line, "%d", &count) == 1 &&
            count >= PALETTE_MIN_LEVELS && count <= PALETTE_LEVELS;
  float(*got)[3] = ok ? color_rows(count) : nullptr;
  // A missing row or one with fewer than three numbers discards the whole file, and the null
  // pointer also ends the loop. Lines after the announced count are not read.
  for (int i = 0; got && i < count; i++)
    if (!fgets(line, sizeof line, f) ||
        sscanf(line, "%f %f %f", &got[i][0], &got[i][1], &got[i][2]) != 3) {
      free(got);
      got = nullptr;
    }
  fclose(f);
  *rows = got;
  return got ? count : 0;
}

// Tries the user's file, then the site file, then the five built-in colours; a count of 0 from one
// source moves on to the next. Once a set is loaded, later calls return at once, so an edited file
// has no effect on the running program.
void load_default_palette_colors() {
  if (Default_palette_color_cnt != 0) return;
  char path[2 * HOME_DIR_TEXT + 64];
  float(*rows)[3] = nullptr;
  int count = 0;
  if (User_home_directory[0]) {
    snprintf(path, sizeof path, "%s/%s/quivane.false_color.default", User_home_directory,
             Quivane_resource_directory);
    count = read_colors_file(path, &rows);
  }
  if (count == 0 && Quivane_home_directory[0]) {
    snprintf(path, sizeof path, "%s/site_preferences/quivane.false_color.default",
             Quivane_home_directory);
    count = read_colors_file(path, &rows);
  }
  if (count == 0) {
    rows = color_rows(5);
    if (!rows) return;  // nothing loaded: palettes keep zero colours and 0 levels stay refused
    memcpy(rows, Builtin_colors, sizeof Builtin_colors);
    count = 5;
  }
  free(Default_palette_colors);
  Default_palette_colors = rows;
  Default_palette_color_cnt = count;
}

// ---- the list ----------------------------------------------------------------------

int new_palette(int key, int component, const char *name) {
  auto *p = static_cast<Palette_rec *>(calloc(1, sizeof(Palette_rec)));
  if (!p) return -1;
  snprintf(p->name, sizeof p->name, "%s", name ? name : "");
  p->key = key;
  p->component = component;
  p->legend = Legend_defaults;
  memcpy(p->format, Legend_default_format, sizeof p->format);
  // The copy above takes the whole buffer, so the last byte is forced to NUL whatever the default
  // held.
  p->format[PALETTE_FORMAT_LEN - 1] = '\0';
  p->spare = 1.0f;
  p->undefined_display = 1;
  p->prev = Colorpal_last;
  if (Colorpal_last)
    Colorpal_last->next = p;
  else
    Colorpal = p;
  Colorpal_last = p;
  return 1;
}

// The record of exactly (key, component), or null.
static Palette_rec *exact(int key, int component) {
  for (Palette_rec *p = Colorpal; p; p = p->next)
    if (p->key == key && p->component == component) return p;
  return nullptr;
}

// A component other than 0 counts only when the key's component 0 record is a vector. For key 7,
// component 2, a scalar yields (7, 0), while a vector yields (7, 2) if that exists and otherwise
// (7, 0). On failure *record is set to null.
int find_palette(int key, int component, Palette_rec **record) {
  Palette_rec *p = nullptr;
  if (component != 0) {
    Palette_rec *m = exact(key, 0);
    if (m && m->var_type == PAL_VAR_VECTOR) p = exact(key, component);
  }
  if (!p) p = exact(key, 0);
  if (record) *record = p;
  return p ? 1 : -1;
}

// Moves Colorpal or Colorpal_last when the record sits at an end of the list. The caller must drop
// the colour cache, which may still point to the freed record.
static void unlink_and_free(Palette_rec *p) {
  if (p->prev)
    p->prev->next = p->next;
  else
    Colorpal = p->next;
  if (p->next)
    p->next->prev = p->prev;
  else
    Colorpal_last = p->prev;
  free(p);
}

int delete_palette(int key, int component) {
  Palette_rec *p = nullptr;
  if (find_palette(key, component, &p) < 0) return -1;
  drop_fringe_cache();
  // A vector's four palettes are found by their pair, not by their place in
  // the list, so a list out of order loses nothing it should keep.
  const bool vector = p->var_type == PAL_VAR_VECTOR;
  // Taken from the record before the loop, because the loop frees it. The record's own component
  // is used since the search may have fallen back: asking for (7, 2) on a scalar deletes (7, 0).
  // For a vector, components 0 to 3 all go.
  const int first = vector ? 0 : p->component, last = vector ? 3 : first;
  for (int c = first; c <= last; c++) {
    Palette_rec *r = exact(key, c);
    if (!r) continue;
    unlink_and_free(r);
    // Runs after the record is freed, with key and component packed into one number: key 7,
    // component 2 gives 7002.
    if (Palette_calls.legend_deselect) Palette_calls.legend_deselect(key * 1000 + c);
  }
  return 1;
}

void remove_all_palettes() {
  while (Colorpal) unlink_and_free(Colorpal);
  drop_fringe_cache();
}

// ---- contents ----------------------------------------------------------------------

int palette_default(int key, int component, int var_type, int var_id, int, int, int,
                    int first_step, int last_step) {
  Palette_rec *p = nullptr;
  if (find_palette(key, component, &p) < 0) return -1;
  load_default_palette_colors();
  p->var_type = var_type;
  p->var_id = var_id;
  // Component 2 gets the weights 0, 1, 0; component 0 gets three zeros.
  for (int i = 0; i < 3; i++) p->weights[i] = p->component == i + 1 ? 1.0f : 0.0f;
  p->type = PAL_CONTINUOUS;
  p->limit_fringes = PAL_LIMIT_NO;
  p->scale = PAL_LINEAR;
  p->undefined_display = 1;
  p->initialized = 0;
  const int n = Default_palette_color_cnt;
  p->levels = n;
  for (int i = 0; i < PALETTE_LEVELS; i++) {
    // Fills all the entries, not just the first n, by repeating the defaults: with five colours,
    // entry 7 takes colour 2. The test on n avoids a remainder by zero when no defaults could be
    // loaded.
    if (n > 0) memcpy(p->colors[i], Default_palette_colors[i % n], sizeof p->colors[i]);
    // Rising placeholders 0, 1000, 2000 and so on, in place before range_update is called.
    p->values[i] = (float)i * 1000.0f;
  }
  // Passes the component of the record found, which is 0 when the lookup fell back.
  if (Palette_calls.range_update)
    Palette_calls.range_update(key, p->component, first_step, last_step);
  return 1;
}

// Mode 0 copies the record out, any other mode stores into it. Only name, format and legend may be
// null. A read writes the full values and colors arrays, so both need PALETTE_LEVELS entries
// whatever the level count.
int palette(int key, int component, int mode, char *name, int *var_type, int *var_id,
            float *weight_x, float *weight_y, float *weight_z, int *type, int *limit_fringes,
            int *scale, int *undefined_display, int *levels, float values[PALETTE_LEVELS],
            float colors[PALETTE_LEVELS][3], float legend[LEGEND_SETTINGS], char *format) {
  Palette_rec *p = nullptr;
  if (find_palette(key, component, &p) < 0) return -1;
  if (mode == 0) {
    if (name) memcpy(name, p->name, PALETTE_NAME_LEN);
    if (format) memcpy(format, p->format, PALETTE_FORMAT_LEN);
    *var_type = p->var_type;
    *var_id = p->var_id;
    *weight_x = p->weights[0];
    *weight_y = p->weights[1];
    *weight_z = p->weights[2];
    *type = p->type;
    *limit_fringes = p->limit_fringes;
    *scale = p->scale;
    *undefined_display = p->undefined_display;
    *levels = p->levels;
    memcpy(values, p->values, sizeof p->values);
    memcpy(colors, p->colors, sizeof p->colors);
    if (legend) memcpy(legend, p->legend.value, sizeof p->legend.value);
    return 1;
  }
  const int n = *levels;
  // Checked before the first write, so a refused store leaves the record as it was.
  if (n < PALETTE_MIN_LEVELS || n > PALETTE_LEVELS) return -1;
  if (name) snprintf(p->name, sizeof p->name, "%s", name);
  if (format) snprintf(p->format, sizeof p->format, "%s", format);
  p->var_id = *var_id;
  p->var_type = *var_type;
  // The variable table overrules the caller's type when it lists the id. With id -1, no table or
  // an unknown id, the caller's type stays.
  for (int r = 0; *var_id != -1 && Variables && r < Var_avail_cnt; r++)
    if (Variables[r].id == *var_id) {
      p->var_type = Variables[r].type;
      break;
    }
  p->weights[0] = *weight_x;
  p->weights[1] = *weight_y;
  p->weights[2] = *weight_z;
  p->type = *type;
  p->limit_fringes = *limit_fringes;
  p->scale = *scale;
  p->undefined_display = *undefined_display;
  p->levels = n;
  // Only the first n entries are replaced; entries above n keep their earlier contents.
  memcpy(p->values, values, sizeof(float) * n);
  memcpy(p->colors, colors, sizeof(float[3]) * n);
  if (legend) memcpy(p->legend.value, legend, sizeof p->legend.value);
  // Keeps check_palettes_initialized from asking for a range again; palette_default clears the
  // flag.
  p->initialized = 1;
  return 1;
}

// Key -1 addresses the defaults for new palettes instead of a record. Any of the three pointers
// may be null to skip that item. The title can only be read, and only from a record; a store
// ignores it.
int palette_attributes(int key, int component, float settings[LEGEND_SETTINGS], char *title,
                       char *format, int mode) {
  float *store = Legend_defaults.value;
  char *store_format = Legend_default_format;
  Palette_rec *p = nullptr;
  if (key != -1) {
    if (find_palette(key, component, &p) < 0) return -1;
    store = p->legend.value;
    store_format = p->format;
  }
  if (mode == 0) {
    if (settings) memcpy(settings, store, sizeof(float) * LEGEND_SETTINGS);
    if (format) memcpy(format, store_format, PALETTE_FORMAT_LEN);
    if (title && p) memcpy(title, p->name, PALETTE_NAME_LEN);
    return 1;
  }
  if (settings) memcpy(store, settings, sizeof(float) * LEGEND_SETTINGS);
  if (format) snprintf(store_format, PALETTE_FORMAT_LEN, "%s", format);
  return 1;
}

int from_palette_get_variable(int key, int component) {
  Palette_rec *p = nullptr;
  // A missing palette answers -2 because -1 can be a stored var_id, the one palette skips the
  // variable table for.
  return find_palette(key, component, &p) < 0 ? -2 : p->var_id;
}

int getpaltype(int key, int component, char *name, int *var_type) {
  Palette_rec *p = nullptr;
  if (find_palette(key, component, &p) < 0) {
    if (var_type) *var_type = -1;
    return -1;
  }
  if (name) memcpy(name, p->name, PALETTE_NAME_LEN);
  if (var_type) *var_type = p->var_type;
  return 1;
}

int getpaltypeonly(int key, int component) {
  Palette_rec *p = nullptr;
  return find_palette(key, component, &p) < 0 ? -1 : p->var_type;
}

// Does not set the flag itself, so a palette is asked for again on each call until a store through
// palette marks it. The callback must not free the record it is called for, since the loop reads
// its next pointer afterwards.
void check_palettes_initialized() {
  if (!Palette_calls.range_update) return;
  for (Palette_rec *p = Colorpal; p; p = p->next)
    if (!p->initialized && (p->var_type == PAL_VAR_SCALAR || p->var_type == PAL_VAR_VECTOR))
      Palette_calls.range_update(p->key, p->component, -1, -1);
}

// ---- colours -----------------------------------------------------------------------

static const float No_palette_rgb[3] = {0.5f, 0.5f, 0.5f};

// The cached palette of (key, component), looked up only when the pair changed.
static Palette_rec *cached(int key, int component) {
  if (key != Fringe_palette_key || component != Fringe_palette_comp) {
    Palette_rec *p = nullptr;
    find_palette(key, component, &p);
    Fringe_palette = p;
    // Keeps the pair asked for, not the record's own, so a lookup that fell back to component 0
    // also hits next time. A miss is not remembered, so a palette made later is found.
    Fringe_palette_key = p ? key : -1;
    Fringe_palette_comp = p ? component : -1;
  }
  return Fringe_palette;
}

// The fraction of x between low and high under the palette's scale; m is
// the palette's first level value.
static float scaled_fraction(int scale, float m, float x, float low, float high) {
  if (scale == PAL_QUADRATIC) {
    // Works on square roots of distances from m. With m and low 0, high 100 and x 25 this gives 5
    // / 10 = 0.5, where the linear scale gives 0.25.
    const float a = (float)(std::sqrt(std::fabs((double)x - m)) - std::sqrt(std::fabs((double)low - m)));
    const float b =
        (float)(std::sqrt(std::fabs((double)high - m)) - std::sqrt(std::fabs((double)low - m)));
    return b != 0.0f ? a / b : 0.0f;
  }
  if (scale == PAL_LOGARITHMIC) {
    // Shifts the values so that m becomes 1 when it is not positive, as a logarithm needs: m = -9
    // gives o = 10. With m and low 1, high 100 and x 10 the fraction is 1 / 2.
    const float o = m <= 0.0f ? 1.0f - m : 0.0f;
    const float k = (float)(1.0 / ((double)m + o));
    const double l = std::log10(((double)low + o) * k);
    const float a = (float)(std::log10(((double)x + o) * k) - l);
    const float b = (float)(std::log10(((double)high + o) * k) - l);
    return b != 0.0f && std::isfinite(a) ? a / b : 0.0f;
  }
  return high != low ? (x - low) / (high - low) : 0.0f;
}

void false_color(int key, int component, float value, float rgb[3], int mode, int *interval,
                 float *fraction) {
  *interval = 0;
  const Palette_rec *p = cached(key, component);
  const int n = p ? p->levels : 0;
  if (!p || n < PALETTE_MIN_LEVELS || n > PALETTE_LEVELS) {
    memcpy(rgb, No_palette_rgb, sizeof No_palette_rgb);
    *fraction = 0.0f;
    return;
  }
  const float *v = p->values;
  const bool banded = mode == 1;
  // Banded mode counts the gaps between levels. Five levels give bands 0 to 3: band 0 takes
  // everything up to v[1], band 3 everything from v[3] on. Otherwise the ends are v[0] and v[4].
  const int top = banded ? n - 2 : n - 1;
  int i = -1;
  // NaN fails every comparison, so it is caught first and given interval 0.
  if (std::isnan(value))
    i = 0;
  else if (value >= v[top])
    i = top;
  else if (value <= v[banded ? 1 : 0])
    i = 0;
  if (i >= 0) {
    memcpy(rgb, p->colors[i], sizeof(float[3]));
    *interval = i;
    *fraction = 0.5f;
    return;
  }
  // Here the value lies strictly between the end levels. With levels 0, 10, 20, 30, 40 on a linear
  // scale, 25 stops at i = 2 with t = 0.5, halfway between colours 2 and 3. A value equal to an
  // inner level stays in the interval below it.
  i = banded ? 1 : 0;
  while (value > v[i + 1] && i + 1 < top) i++;
  const float t = scaled_fraction(p->scale, v[0], value, v[i], v[i + 1]);
  for (int c = 0; c < 3; c++) rgb[c] = p->colors[i][c] + t * (p->colors[i + 1][c] - p->colors[i][c]);
  *interval = i;
  *fraction = t;
}

// Takes no key: the palette is the one the last false_color call looked up. After a deletion has
// dropped the cache it answers grey until false_color runs again.
void banded_constant(float rgb[3], int band) {
  const Palette_rec *p = Fringe_palette;
  if (!p || band < 0 || band >= PALETTE_LEVELS) {
    memcpy(rgb, No_palette_rgb, sizeof No_palette_rgb);
    return;
  }
  memcpy(rgb, p->colors[band], sizeof(float[3]));
}

// Fills the entries between two given levels, counted from 1, so level 1 is values[0]. The ends
// may come in either order; they are swapped together with their values.
int interpolate(int scale, int first, float first_value, int last, float last_value,
                float values[PALETTE_LEVELS]) {
  if (last < first) {
    std::swap(first, last);
    std::swap(first_value, last_value);
  }
  // Equal ends would make steps zero, and the divisions below need at least 1.
  if (first == last || first < 1 || last > PALETTE_LEVELS) return -1;
  values[first - 1] = first_value;
  values[last - 1] = last_value;
  const int steps = last - first;
  if (scale == PAL_LINEAR) {
    const float d = (last_value - first_value) / (float)steps;
    // Each value adds d to the one before it. The last level is not part of the sum, so it keeps
    // last_value exactly.
    for (int k = 1; k < steps; k++) values[first - 1 + k] = values[first - 2 + k] + d;
  } else if (scale == PAL_QUADRATIC) {
    // Even steps in the square root: levels 1 to 5 from 0 to 100 give r = 10 and the inner values
    // 6.25, 25 and 56.25.
    const double r = std::sqrt(std::fabs((double)last_value - first_value));
    for (int k = 1; k < steps; k++) {
      const double s = k * r / steps;
      values[first - 1 + k] = (float)(first_value + s * s);
    }
  } else if (scale == PAL_LOGARITHMIC) {
    // The same shift as in scaled_fraction, undone when each value is stored. Levels 1 to 4 from
    // -9 to 990 give o = 10, q = 1 and r = 3, so the inner values are 10 - 10 = 0 and 100 - 10 =
    // 90.
    const float o = first_value <= 0.0f ? 1.0f - first_value : 0.0f;
    const float q = (float)(1.0 / ((double)first_value + o));
    const float r = (float)std::log10(((double)last_value + o) * q);
    for (int k = 1; k < steps; k++)
      values[first - 1 + k] = (float)(std::pow(10.0, (double)k * r / steps) / q - o);
  } else {
    return -1;
  }
  return 1;
}
