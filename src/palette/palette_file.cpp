// Palette files and the palette archive section (see palette_file.h).
//
// Palette file, one block per variable:
//   variable_type scalar|vector|coordinate|time
//   variable 'name'                 (scalar and vector only)
//   component 'magnitude'           (vector only)
//   type <fn_type word>, limit_fringes <fn_limit word>, scale <fn_scale word>
//   number_of_levels n
//   colors, then n lines "r g b"
//   values, then n lines "v"       (this line ends the block)
// and for a vector the same from "component 'X'" (then 'Y', 'Z') on.
//
// Archive section "function_view", big-endian: float version 10.0, the 14
// legend defaults, the 80-byte default format, int 1 when palettes follow,
// then each record as its 616-byte image written field by field (the link
// words as 4-byte words: "next" is 0 only in the last record).
#include "palette/palette_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "base/bkup_section.h"
#include "base/bkup_words.h"
#include "base/real_text.h"
#include "base/screen.h"
#include "base/whole_file.h"
#include "model/palette.h"
#include "model/variables.h"
#include "palette/fringe_colors.h"
#include "palette/palette_range.h"
#include "state/backup.h"

const Cmd_option_rec vartype[] = {
    {"scalar", 0}, {"vector", 1}, {"coordinate", 2}, {"time", 3}, {"", -99}};
const Cmd_option_rec fn_type[] = {
    {"continuous", 0}, {"banded", 1}, {"constant", 2}, {"pattern", 3}, {"", -99}};
const Cmd_option_rec fn_limit[] = {
    {"no", 0}, {"by_part_color", 1}, {"by_invisible", 2}, {"by_model_color", 1}, {"", -99}};
const Cmd_option_rec fn_scale[] = {
    {"linear", 0}, {"quadratic", 1}, {"logarithmic", 2}, {"exponential", 1}, {"", -99}};
const Cmd_option_rec fn_undefined[] = {
    {"by_part_color", 1}, {"by_invisible", 2}, {"by_model_color", 1}, {"", -99}};

const char *fn_option_word(const Cmd_option_rec *list, int value) {
  for (const Cmd_option_rec *o = list; o->keyword[0]; o++)
    if (o->value == value) return o->keyword;
  return "";
}

// ---- writing -------------------------------------------------------------------------

static void write_levels(FILE *fp, const Palette_rec *p) {
  fprintf(fp, "type %s\n", fn_option_word(fn_type, p->type));
  fprintf(fp, "limit_fringes %s\n", fn_option_word(fn_limit, p->limit_fringes));
  fprintf(fp, "scale %s\n", fn_option_word(fn_scale, p->scale));
  fprintf(fp, "number_of_levels %d\n", p->levels);
  fprintf(fp, "colors\n");
  for (int i = 0; i < p->levels; i++)
    fprintf(fp, "%s %s %s\n", real_text(p->colors[i][0], "%f").c,
            real_text(p->colors[i][1], "%f").c, real_text(p->colors[i][2], "%f").c);
  fprintf(fp, "values\n");
  for (int i = 0; i < p->levels; i++) fprintf(fp, "%s\n", real_text(p->values[i], "%f").c);
}

// The name of the palette's variable in the table, else the palette's own.
static std::string variable_name(const Palette_rec *p) {
  for (int r = 0; Variables && r < Var_avail_cnt; r++)
    if (Variables[r].id == p->var_id && Variables[r].palette_id == p->key)
      return Variables[r].name;
  for (int r = 0; Variables && r < Var_avail_cnt; r++)
    if (Variables[r].palette_id == p->key) return Variables[r].name;
  return p->name;
}

int save_palette(FILE *fp, int key) {
  Palette_rec *p = nullptr;
  if (find_palette(key, 0, &p) < 0 || !fp) {
    fprintf(stderr, "save_palette: Couldn't get palette info for %d\n", key);
    return -1;
  }
  const bool vector = p->var_type == PAL_VAR_VECTOR;
  fprintf(fp, "variable_type %s\n", fn_option_word(vartype, p->var_type));
  if (p->var_type == PAL_VAR_SCALAR || vector)
    fprintf(fp, "variable '%s'\n", variable_name(p).c_str());
  if (vector) fprintf(fp, "component 'magnitude'\n");
  write_levels(fp, p);
  if (vector) {
    static const char *const letters[] = {"X", "Y", "Z"};
    for (int c = 1; c <= 3; c++) {
      Palette_rec *q = nullptr;
      if (find_palette(key, c, &q) < 0 || q->component != c) continue;
      fprintf(fp, "component '%s'\n", letters[c - 1]);
      write_levels(fp, q);
    }
  }
  return ferror(fp) ? -1 : 1;
}

// ---- reading -------------------------------------------------------------------------

// Characters of a palette file's line, its line end not counted.
#define PALETTE_LINE_MAX 1022

namespace {

// What the lines of the block being read set so far.
struct Block {
  int row = -1;  // variable row, -1 until a variable_type or variable line
  int var_type = -1;  // of the variable_type line, -1 before one
  int component = 0;
  int type = 0, limit = 0, scale = 0, levels = 0;
  bool have_levels = false;
  bool have_colors = false;
  float values[PALETTE_LEVELS] = {0};
  float colors[PALETTE_LEVELS][3] = {{0}};
};

bool starts(const char *line, const char *keyword) {
  return strncasecmp(line, keyword, strlen(keyword)) == 0;
}

// The second word of the line, "" when there is none.
std::string second_word(const char *line) {
  char a[256] = "", b[256] = "";
  if (sscanf(line, "%255s %255s", a, b) < 2) return "";
  return b;
}

// The text between the first pair of single quotes, at most max
// characters; false when there is no pair.
bool quoted(const char *line, size_t max, std::string *out) {
  const char *a = strchr(line, '\'');
  const char *b = a ? strchr(a + 1, '\'') : nullptr;
  if (!b) return false;
  *out = std::string(a + 1, std::min((size_t)(b - a - 1), max));
  return true;
}

int option_value(const Cmd_option_rec *list, const std::string &word, int keep) {
  for (const Cmd_option_rec *o = list; o->keyword[0]; o++)
    if (word == o->keyword) return o->value;
  return keep;
}

int not_found(const std::string &name) {
  char text[96];
  snprintf(text, sizeof text, "Couldn't find variable \"%s\".\n", name.c_str());
  disperr(text);
  return -1;
}

// The row of the variable of that name and of the block's variable type:
// a case may hold variables of one name and several types (a PLOT3D
// solution's constant "Time" beside the pseudo-variable Time), and only a
// variable of the block's type has the palette the block was written for.
// Without one of that type, the row of that name, through the context map
// when the table lacks it; -1 when neither has it.
int row_by_name(const char *name, int var_type) {
  for (int r = 0; Variables && r < Var_avail_cnt; r++)
    if (Variables[r].type == var_type && strcmp(Variables[r].name, name) == 0) return r;
  return varindx_by_command_name(name);
}

// Reads n numbers into out, then drops the rest of the line; false when a
// number is missing or the file ends inside the line of the last (a file
// cut there could have lost the end of that number).
bool read_numbers(FILE *fp, float *out, int n) {
  for (int i = 0; i < n; i++)
    if (fscanf(fp, "%f", &out[i]) != 1) return false;
  int c;
  while ((c = fgetc(fp)) != EOF && c != '\n') {
  }
  return c == '\n';
}

int bad_file(const char *why) {
  char text[160];
  snprintf(text, sizeof text, "Palette file: %s", why);
  disperr(text);
  return -1;
}

// The refusal of the whole file, naming it.
int bad_file(const char *path, const char *why) {
  disperr((std::string("Palette file '") + path + "' " + why + " Nothing was restored.").c_str());
  return -1;
}

// Writes the block into the palette of its variable and component.  A
// variable that has no palette here (not active in this session, or of a
// kind without one) passes its block over with a note: the rest of the
// file still applies.
int apply_block(const Block &b) {
  const int key = Variables[b.row].palette_id;
  if (key <= 0) {
    char note[160];
    snprintf(note, sizeof note, "The palette of variable \"%s\" was not restored: it has no palette.",
             Variables[b.row].name);
    caddtxt(note);
    fprintf(stderr, "%s\n", note);
    return 1;
  }
  char name[PALETTE_NAME_LEN], format[PALETTE_FORMAT_LEN];
  int var_type, var_id, type, limit, scale, undefined, levels;
  float wx, wy, wz, values[PALETTE_LEVELS], colors[PALETTE_LEVELS][3], legend[LEGEND_SETTINGS];
  if (palette(key, b.component, 0, name, &var_type, &var_id, &wx, &wy, &wz, &type, &limit, &scale,
              &undefined, &levels, values, colors, legend, format) < 0) {
    disperr("Error setting palette information.\n");
    return -1;
  }
  type = b.type, limit = b.limit, scale = b.scale, levels = b.levels;
  memcpy(values, b.values, sizeof values);
  memcpy(colors, b.colors, sizeof colors);
  if (palette(key, b.component, 1, name, &var_type, &var_id, &wx, &wy, &wz, &type, &limit, &scale,
              &undefined, &levels, values, colors, legend, format) < 0) {
    disperr("Error setting palette information.\n");
    return -1;
  }
  update_new_function(key, b.component);
  return 1;
}

// Reads every block of the file into blocks, each checked (its variable
// found, unless form_only, its levels, colors and values whole): 1, or -1
// after the message of the first fault.  Nothing is applied here.
int read_palette_file(FILE *fp, std::vector<Block> *blocks, bool form_only) {
  Block b;
  bool open = false;  // a block's lines came since the last values line
  char line[PALETTE_LINE_MAX + 2];
  while (fgets(line, sizeof line, fp)) {
    line[strcspn(line, "\r\n")] = '\0';
    const char *s = line;
    while (*s == ' ' || *s == '\t') s++;
    if (!*s) continue;
    if (starts(s, "variable_type")) {
      b = Block();
      const std::string word = second_word(s);
      const int t = option_value(vartype, word, -1);
      b.var_type = t;
      if (t == PAL_VAR_COORDS || t == PAL_VAR_TIME) {
        const char *pseudo = t == PAL_VAR_COORDS ? "Coordinates" : "Time";
        b.row = form_only ? 0 : row_by_name(pseudo, t);
        if (b.row < 0) return not_found(pseudo);
      }
    } else if (starts(s, "variable")) {
      std::string name;
      if (!quoted(s, VAR_NAME_LEN - 1, &name)) return bad_file("a variable line without a quoted name.");
      b.row = form_only ? 0 : row_by_name(name.c_str(), b.var_type);
      if (b.row < 0) return not_found(name);
      b.component = 0;
    } else if (starts(s, "component")) {
      std::string word;
      if (!quoted(s, 22, &word)) return bad_file("a component line without a quoted name.");
      const int c = word.empty() ? 0 : tolower((unsigned char)word[0]);
      b.component = strcasecmp(word.c_str(), "magnitude") == 0 ? 0
                    : c == 'x'                                 ? 1
                    : c == 'y'                                 ? 2
                    : c == 'z'                                 ? 3
                                                               : 0;
    } else if (starts(s, "type")) {
      b.type = option_value(fn_type, second_word(s), b.type);
    } else if (starts(s, "limit_fringes")) {
      b.limit = option_value(fn_limit, second_word(s), b.limit);
    } else if (starts(s, "scale")) {
      b.scale = option_value(fn_scale, second_word(s), b.scale);
    } else if (starts(s, "number_of_levels")) {
      char word[64];
      int n = 0;
      if (sscanf(s, "%63s %d", word, &n) != 2 || n < PALETTE_MIN_LEVELS || n > PALETTE_LEVELS)
        return bad_file("the number of levels must be from 2 to 21.");
      b.levels = n;
      b.have_levels = true;
      b.have_colors = false;
    } else if (starts(s, "colors")) {
      if (!b.have_levels) return bad_file("colors before number_of_levels.");
      if (!read_numbers(fp, &b.colors[0][0], 3 * b.levels))
        return bad_file(
            "fewer colors than levels, a color that is not a number, or a file that ends inside them.");
      b.have_colors = true;
    } else if (starts(s, "values")) {
      if (!b.have_levels || !b.have_colors) return bad_file("values before the levels and colors.");
      if (!read_numbers(fp, b.values, b.levels))
        return bad_file(
            "fewer values than levels, a value that is not a number, or a file that ends inside them.");
      if (b.row < 0) return bad_file("a palette block names no variable.");
      blocks->push_back(b);
      b.have_colors = false;
      open = false;
      continue;
    } else {
      continue;
    }
    open = true;
  }
  // A block begun and not ended in its values: the file was cut short.
  if (open) return bad_file("a palette block that does not end in its values line.");
  return 1;
}

}  // namespace

int save_palettes_file(const char *path, const std::vector<int> &keys, int *unsaved,
                       std::string *why) {
  Whole_file w;
  FILE *fp = whole_file_open(&w, path) == 0 ? whole_file_stream(&w) : nullptr;
  if (!fp) {
    *why = whole_file_failure_text(&w, path, errno);
    return -1;
  }
  *unsaved = 0;
  for (int key : keys)
    if (save_palette(fp, key) < 0) ++*unsaved;
  if (whole_file_commit(&w) == 0) return 1;
  *why = whole_file_failure_text(nullptr, path, errno);
  return -1;
}

std::string palettes_file_empty_text(const char *path) {
  return std::string("Nothing was saved to '") + (path ? path : "") +
         "': no palette of an active variable was chosen to save.";
}

namespace {

// Reads the whole file at path into blocks (see read_palette_file): 1, or
// -1 after the error box.
int read_palettes(const char *path, std::vector<Block> *blocks, bool form_only) {
  // A FIFO, device or directory is refused without waiting on it.
  std::string why;
  FILE *fp = read_stream_open(path, &why);
  if (!fp) {
    disperr(("Could not open the file.\n" + why).c_str());
    return -1;
  }
  // Bytes that are no text (a NUL, a control byte) show a file of another
  // kind, and a line longer than the reader's line a file that is none of
  // its own: refused before any block is applied, and read no further.
  int c;
  long column = 0;
  while ((c = getc(fp)) != EOF && !((c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7f)) {
    column = c == '\n' ? 0 : column + 1;
    if (column > PALETTE_LINE_MAX) break;
  }
  int result;
  if (column > PALETTE_LINE_MAX) {
    result = bad_file(path, ("has a line longer than " + std::to_string(PALETTE_LINE_MAX) +
                             " characters.").c_str());
  } else if (c != EOF) {
    result = bad_file(path, "is not a text file.");
  } else {
    rewind(fp);
    result = read_palette_file(fp, blocks, form_only);
    // A file with no block ending in its values restores nothing.
    if (result > 0 && blocks->empty()) result = bad_file(path, "holds no palette (no block ends in its values line).");
  }
  fclose(fp);
  return result;
}

}  // namespace

int palette_file_check(const char *path) {
  std::vector<Block> blocks;
  return read_palettes(path, &blocks, true);
}

int restore_palette(const char *path) {
  // Every block is read and checked before the first is applied: a file
  // refused, or cut short, changes no palette.
  std::vector<Block> blocks;
  int result = read_palettes(path, &blocks, false);
  for (size_t k = 0; result > 0 && k < blocks.size(); k++)
    if (apply_block(blocks[k]) < 0) result = -1;
  return result;
}

// ---- the archive section -------------------------------------------------------------

namespace {

struct Record_io {
  FILE *fp;
  bool save;
  bool ok = true;
  void i(int &v) { ok = ok && (save ? bkup_put_int(fp, v) : bkup_get_int(fp, &v)); }
  void f(float &v) { ok = ok && (save ? bkup_put_float(fp, v) : bkup_get_float(fp, &v)); }
  void bytes(char *b, size_t n) {
    ok = ok && (save ? fwrite(b, 1, n, fp) == n : fread(b, 1, n, fp) == n);
  }
  void word(uint32_t &w) { ok = ok && (save ? bkup_put_word(fp, w) : bkup_get_word(fp, &w)); }
};

// The record image after the two link words: 608 bytes.
void record_fields(Record_io &io, Palette_rec &p) {
  io.bytes(p.name, PALETTE_NAME_LEN);
  io.i(p.key), io.i(p.component), io.i(p.var_type), io.i(p.var_id);
  for (float &w : p.weights) io.f(w);
  io.i(p.type), io.i(p.limit_fringes), io.i(p.scale), io.i(p.levels);
  for (float &v : p.values) io.f(v);
  for (auto &c : p.colors)
    for (float &x : c) io.f(x);
  for (float &x : p.legend.value) io.f(x);
  io.bytes(p.format, PALETTE_FORMAT_LEN);
  io.f(p.spare);
  io.i(p.undefined_display);
  io.i(p.initialized);
}

int failed() {
  if (errno == 0) errno = EIO;
  perror("function_bkup:");
  return -1;
}

int save_section(FILE *fp, bool scenario) {
  Record_io io{fp, true};
  float version = FUNCTION_BKUP_VERSION;
  io.f(version);
  if (!scenario) {
    for (float &x : Legend_defaults.value) io.f(x);
    io.bytes(Legend_default_format, PALETTE_FORMAT_LEN);
  }
  int present = Colorpal ? 1 : 0;
  io.i(present);
  for (Palette_rec *p = Colorpal; p && io.ok; p = p->next) {
    uint32_t next = p->next ? 1u : 0u, prev = p->prev ? 1u : 0u;
    io.word(next);
    io.word(prev);
    record_fields(io, *p);
  }
  return io.ok ? 1 : failed();
}

// A record read from an archive is usable only with levels 2..21 and a
// component 0..3; its texts end within their fields.
bool sane(Palette_rec &p) {
  p.name[PALETTE_NAME_LEN - 1] = '\0';
  p.format[PALETTE_FORMAT_LEN - 1] = '\0';
  return p.levels >= PALETTE_MIN_LEVELS && p.levels <= PALETTE_LEVELS && p.component >= 0 &&
         p.component <= 3;
}

int restore_section(FILE *fp, bool scenario) {
  Record_io io{fp, false};
  float version = 0.0f;
  io.f(version);
  Legend_settings_rec defaults = Legend_defaults;
  char format[PALETTE_FORMAT_LEN];
  memcpy(format, Legend_default_format, sizeof format);
  if (!scenario) {
    for (float &x : defaults.value) io.f(x);
    io.bytes(format, PALETTE_FORMAT_LEN);
  }
  int present = 0;
  io.i(present);
  if (!io.ok) return failed();
  Legend_defaults = defaults;
  format[PALETTE_FORMAT_LEN - 1] = '\0';
  memcpy(Legend_default_format, format, sizeof format);
  remove_all_palettes();
  if (present != 1) return 1;
  for (;;) {
    Palette_rec r{};
    uint32_t next = 0, prev = 0;
    io.word(next);
    io.word(prev);
    record_fields(io, r);
    if (!io.ok) return failed();
    if (!sane(r)) {
      fprintf(stderr, "function_bkup: a palette record with %d levels, component %d, is left out.\n",
              r.levels, r.component);
    } else {
      if (new_palette(r.key, r.component, r.name) < 0) return -1;
      Palette_rec *p = Colorpal_last;
      r.next = p->next;
      r.prev = p->prev;
      *p = r;
    }
    if (next == 0) break;
  }
  return 1;
}

}  // namespace

int function_bkup(FILE *fp, int mode) {
  switch (mode) {
    case BKUP_SAVE:
    case BKUP_SCENARIO_SAVE:
      return fp ? save_section(fp, mode == BKUP_SCENARIO_SAVE) : -1;
    case BKUP_RESTORE:
    case BKUP_SCENARIO_READ:
      return fp ? restore_section(fp, mode == BKUP_SCENARIO_READ) : -1;
    case BKUP_RESET:
      remove_all_palettes();
      return 1;
    default:
      return 1;
  }
}

// ---- archives before component palettes ----------------------------------------------

static const double COMPONENT_PALETTES_VERSION = 6.017499999999999;

// Makes (key, c) after record `after` from the magnitude palette m; the new
// record, or null when it cannot be allocated.
static Palette_rec *component_after(Palette_rec *after, const Palette_rec *m, int c) {
  static const char *const suffix[] = {"[X]", "[Y]", "[Z]"};
  char name[PALETTE_NAME_LEN];
  snprintf(name, sizeof name, "%.76s%s", m->name, suffix[c - 1]);
  if (new_palette(m->key, c, name) < 0) return nullptr;
  Palette_rec *p = Colorpal_last;
  // Move it from the tail to just after `after` (the tail stays the tail
  // when `after` was the last record).
  if (after != p->prev) {
    p->prev->next = nullptr;
    Colorpal_last = p->prev;
    p->prev = after;
    p->next = after->next;
    if (after->next) after->next->prev = p;
    after->next = p;
    if (Colorpal_last == after) Colorpal_last = p;
  }
  p->var_type = m->var_type;
  p->var_id = m->var_id;
  for (int i = 0; i < 3; i++) p->weights[i] = i == c - 1 ? 1.0f : 0.0f;
  p->type = m->type;
  p->limit_fringes = m->limit_fringes;
  p->scale = m->scale;
  p->levels = m->levels;
  memcpy(p->format, m->format, sizeof p->format);
  memcpy(p->values, m->values, sizeof p->values);
  memcpy(p->colors, m->colors, sizeof p->colors);
  static const float legend[LEGEND_SETTINGS] = {0.0f, 0.96f, 0.06f, 0.03f, 0.85f, 0.0f, 2.0f,
                                                40.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f};
  memcpy(p->legend.value, legend, sizeof legend);
  p->spare = 1.0f;
  p->undefined_display = 0;
  p->initialized = 0;
  return p;
}

void initialize_vector_palettes_archive_of(double archive_version) {
  // Version 0: no archive was restored in this run.
  if (archive_version <= 0.0 || archive_version >= COMPONENT_PALETTES_VERSION) return;
  for (Palette_rec *m = Colorpal; m; m = m->next) {
    if (m->component != 0 || m->var_type != PAL_VAR_VECTOR) continue;
    Palette_rec *after = m;
    for (int c = 1; c <= 3; c++) {
      Palette_rec *have = nullptr;
      if (find_palette(m->key, c, &have) == 1 && have->component == c) {
        after = have;
        continue;
      }
      Palette_rec *p = component_after(after, m, c);
      if (!p) return;
      after = p;
      palette_val_update(m->key, c, -1, -1);
    }
    m = after;
  }
}

void initialize_vector_palettes_archive() {
  initialize_vector_palettes_archive_of((double)Backup_version);
}
