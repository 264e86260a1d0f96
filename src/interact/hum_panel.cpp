// The heads-up macro panel (see hum_panel.h).  Owns the Hum_* settings and
// the grid; def_hum (0) replaces the grid, the panel mover changes the
// location and asks def_hum (1) to write it back.  The definition file is
// rewritten through a temporary file in its own directory, renamed over it,
// so a failed write leaves the old file whole.
#include "interact/hum_panel.h"

#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/real_text.h"
#include "base/screen.h"
#include "base/whole_file.h"
#include "client/cmd_play.h"
#include "client/file_select_comm.h"
#include "interact/mouse_roles.h"
#include "render/display.h"

float Hum_origin_x = 0.1f, Hum_origin_y = 0.9f, Hum_width = 0.8f, Hum_height = 0.065f;
int Hum_rows = 2, Hum_cols = 5;
float Hum_background_red = 0.8f, Hum_background_grn = 0.8f, Hum_background_blu = 0.8f,
      Hum_background_alpha = 0.5f;
float Hum_foreground_red = 1.0f, Hum_foreground_grn = 1.0f, Hum_foreground_blu = 1.0f,
      Hum_foreground_alpha = 1.0f;
Hum_cell_rec *Hum_macro_defines = nullptr;

static std::string Hum_file_read;  // the definition file of the last read; empty: none read

// The directory part of path ("." when it has none).
static std::string directory_of(const std::string &path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

// "%s %d %d" then the label in double quotes, then the file name.
static void macro_line(const char *line, const std::string &dir) {
  int row = 0, col = 0;
  char word[80];
  const char *q1 = strchr(line, '"');
  const char *q2 = q1 ? strchr(q1 + 1, '"') : nullptr;
  if (!q1 || !q2) {
    printf("parsing error for macro line in hum.define....\n");
    fflush(stdout);
    Hum_option_available = 0;
    return;
  }
  if (sscanf(line, "%79s %d %d", word, &row, &col) < 3) return;
  // A macro line before any size line has no grid to go into.
  if (!Hum_macro_defines || row < 1 || col < 1 || row > Hum_rows || col > Hum_cols) return;
  char name[HUM_PATH + 1] = "";
  if (sscanf(q2 + 1, "%254s", name) < 1) return;
  Hum_cell_rec &c = Hum_macro_defines[(row - 1) * Hum_cols + (col - 1)];
  size_t len = (size_t)(q2 - q1 - 1);
  if (len > HUM_LABEL) len = HUM_LABEL;
  memcpy(c.label, q1 + 1, len);
  c.label[len] = '\0';
  const int n = snprintf(c.file, sizeof c.file, "%s/%s", dir.c_str(), name);
  if (n < 0 || n > HUM_PATH) {
    fprintf(stderr, "W> hum.define: the path of cell %d %d is longer than %d characters\n", row,
            col, HUM_PATH);
    c.defined = 0;
    return;
  }
  c.defined = 1;
}

static void size_line(const char *line) {
  int rows = 0, cols = 0;
  char word[80];
  if (sscanf(line, "%79s %d %d", word, &rows, &cols) < 3) return;
  free(Hum_macro_defines);
  Hum_macro_defines = nullptr;
  if (rows < 1 || cols < 1 || rows > HUM_MAX_CELLS || cols > HUM_MAX_CELLS / rows) {
    fprintf(stderr, "E> hum.define: size %d %d is not a grid of 1 to %d cells\n", rows, cols,
            HUM_MAX_CELLS);
    Hum_rows = Hum_cols = 0;
    return;
  }
  Hum_macro_defines = static_cast<Hum_cell_rec *>(calloc((size_t)rows * cols, sizeof(Hum_cell_rec)));
  if (!Hum_macro_defines) {
    report_alloc_failure(__LINE__, "hum_panel", "def_hum");
    Hum_rows = Hum_cols = 0;
    return;
  }
  Hum_rows = rows, Hum_cols = cols;
}

static void four_floats(const char *line, float *a, float *b, float *c, float *d) {
  char word[80];
  sscanf(line, "%79s %f %f %f %f", word, a, b, c, d);
}

// The first word of line matches keyword by its prefix, in any case.
static int keyword_is(const char *line, const char *keyword) {
  size_t n = strcspn(line, " \t\r\n");
  return n > 0 && n <= strlen(keyword) && strncasecmp(line, keyword, n) == 0;
}

static void read_definition(const std::string &path) {
  FILE *fp = read_stream_open(path.c_str(), nullptr);
  if (!fp) {
    Hum_option_available = 0;
    return;
  }
  Hum_file_read = path;
  const std::string dir = directory_of(path);
  char line[80];
  for (int r; (r = get_aline(fp, 79, line)) != GET_ALINE_EOF;) {
    if (r == GET_ALINE_LONG) {
      line[79] = '\0';
      for (int c; (c = fgetc(fp)) != EOF && c != '\n';) {
      }
    }
    if (r == GET_ALINE_EMPTY || line[0] == '#') continue;
    if (keyword_is(line, "location"))
      four_floats(line, &Hum_origin_x, &Hum_origin_y, &Hum_width, &Hum_height);
    else if (keyword_is(line, "size"))
      size_line(line);
    else if (keyword_is(line, "background"))
      four_floats(line, &Hum_background_red, &Hum_background_grn, &Hum_background_blu,
                  &Hum_background_alpha);
    else if (keyword_is(line, "foreground"))
      four_floats(line, &Hum_foreground_red, &Hum_foreground_grn, &Hum_foreground_blu,
                  &Hum_foreground_alpha);
    else if (keyword_is(line, "macro"))
      macro_line(line, dir);
  }
  fclose(fp);
}

// Copies the file line by line, each "location" line replaced by the
// current location, into a new file beside it that then takes its name.
static void rewrite_location() {
  if (Hum_file_read.empty()) return;
  FILE *in = read_stream_open(Hum_file_read.c_str(), nullptr);
  if (!in) return;
  Whole_file w;
  FILE *out = whole_file_open(&w, Hum_file_read.c_str()) == 0 ? whole_file_stream(&w) : nullptr;
  if (!out) {
    fprintf(stderr, "E> hum.define: could not rewrite %s%s%s\n", Hum_file_read.c_str(),
            w.why.empty() ? "" : ": ", w.why.c_str());
    fclose(in);
    return;
  }
  std::string line;
  int ok = 1;
  for (int c = 0; c != EOF;) {
    line.clear();
    while ((c = fgetc(in)) != EOF) {
      line += (char)c;
      if (c == '\n') break;
    }
    if (line.empty()) break;
    if (strncasecmp(line.c_str(), "location", 8) == 0) {
      char loc[200];
      snprintf(loc, sizeof loc, "location %s %s %s %s\n", real_text(Hum_origin_x, "%.3f").c,
               real_text(Hum_origin_y, "%.3f").c, real_text(Hum_width, "%.3f").c,
               real_text(Hum_height, "%.3f").c);
      line = loc;
    }
    if (fwrite(line.data(), 1, line.size(), out) != line.size()) ok = 0;
  }
  fclose(in);
  if (!ok || whole_file_commit(&w) != 0)
    fprintf(stderr, "E> hum.define: could not rewrite %s\n", Hum_file_read.c_str());
}

void def_hum(int mode) {
  if (mode == 1) {
    rewrite_location();
    return;
  }
  if (mode != 0) return;
  char site[512], user[512];
  macro_directories(site, user, sizeof site);
  const std::string user_file = std::string(user) + "/hum.define";
  const std::string site_file = std::string(site) + "/hum.define";
  int rmode = 0, report = 0;
  Hum_file_read.clear();
  if (chkfil(user_file.c_str(), &rmode, &report) == 1)
    read_definition(user_file);
  else if (chkfil(site_file.c_str(), &rmode, &report) == 1)
    read_definition(site_file);
  else
    Hum_option_available = 0;
}

int hum_panel_cell(float fx, float fy, int *row, int *col) {
  if (!Hum_macro_defines || Hum_rows < 1 || Hum_cols < 1) return -1;
  const float cw = Hum_width / Hum_cols, ch = Hum_height / Hum_rows;
  const float top = Hum_origin_y + Hum_height;
  for (int i = 0; i < Hum_rows; i++)
    for (int j = 0; j < Hum_cols; j++) {
      if (!Hum_macro_defines[i * Hum_cols + j].defined) continue;
      if (Hum_origin_x + j * cw <= fx && fx <= Hum_origin_x + (j + 1) * cw &&
          top - (i + 1) * ch <= fy && fy <= top - i * ch) {
        *row = i, *col = j;
        return 1;
      }
    }
  return -1;
}

int hum_panel_pick(int x, int y) {
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  grasal(&x0, &x1, &y0, &y1, Dpy_input, 0);
  const float fx = (float)(x - x0) / (float)(x1 - x0 + 1);
  const float fy = (float)(y - y0) / (float)(y1 - y0 + 1);
  int row = 0, col = 0;
  if (hum_panel_cell(fx, fy, &row, &col) < 0) return 0;
  cmdplay(Hum_macro_defines[row * Hum_cols + col].file, 1);
  return 1;
}
