// Window positions, display-free part (see winpos.h).  Owns Wmanagers and
// the window manager's index and measured offsets.
#include "state/winpos.h"

#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/keep_clear.h"
#include "base/screen.h"
#include "client/file_select_comm.h"
#include "client/startup.h"
#include "base/whole_file.h"

// One axis: size (or -1) and place (or -1) on a screen extent.
static void fit_axis(int extent, int *size, int *pos, int size_used) {
  // The size is cut before the place is judged, so that the sum below uses a size that can fit.
  if (size_used && *size > extent) *size = extent;
  if (*pos == -1) return;
  // An unknown size counts as one pixel: on an extent of 1024 a place of 2000 then becomes 1023,
  // still on the screen.
  int known = size_used && *size > 0 ? *size : 1;
  // For example, a size of 600 at 700 on an extent of 1024 ends at 1300, so the place moves back
  // to 424.
  if (*pos + known > extent) *pos = extent - known;
  if (*pos < 0) *pos = 0;
}

void winpos_fit_row(Winpos_geometry *row, int sw, int sh) {
  if (!row) return;
  // The height counts only with a width, the y only with an x; a height
  // given alone (a dialog whose width the toolkit chooses) still bounds y.
  int width_used = row->width != -1;
  int height_used = row->height != -1;
  fit_axis(sw, &row->width, &row->x, width_used);
  if (row->x == -1) return;
  fit_axis(sh, &row->height, &row->y, height_used);
}

void winpos_small_screen(Winpos_geometry *rows, int count, char *font, int font_size) {
  for (int i = 0; rows && i < count; i++)
    winpos_fit_row(&rows[i], WINPOS_SMALL_WIDTH, WINPOS_SMALL_HEIGHT);
  // Fills in the small font just when the buffer is empty, so a font the user named is kept.
  if (font && font_size > 0 && !font[0]) snprintf(font, (size_t)font_size, "%s", WINPOS_SMALL_FONT);
}

void winpos_keep_clear(Winpos_geometry *row, int sw, int sh, const Winpos_geometry &keep) {
  // Without a place for both the row and the kept area there is nothing to compare, and a -1 must
  // not be taken for a coordinate.
  if (!row || row->x == -1 || keep.x == -1) return;
  Screen_box box{row->x, row->y, row->width, row->height};
  if (keep_box_clear(&box, sw, sh, Screen_box{keep.x, keep.y, keep.width, keep.height})) {
    // Only the place is taken over from the box; the row's size is not written.
    row->x = box.x;
    row->y = box.y;
  }
}

void winpos_scale_positions(Winpos_geometry *rows, int count, int width, int height) {
  for (int i = 0; rows && i < count; i++) {
    if (rows[i].x == -1) continue;
    // Multiplying before dividing keeps the integer result exact enough: 640 of 1280 on a screen
    // 1920 wide gives 960, while dividing first would give 0.
    rows[i].x = rows[i].x * width / WINPOS_BASE_WIDTH;
    rows[i].y = rows[i].y * height / WINPOS_BASE_HEIGHT;
  }
}

// ---- the window-positions file ----------------------------------------------------------

const Wmanager_rec Wmanagers[WINPOS_WMANAGERS + 1] = {
    {"4Dwm", 0, 0},    {"mwm", -32, 0},  {"olvwm", -32, 0}, {"olwm", -32, 0},
    {"vuewm", -32, 0}, {"twm", -32, 0},  {"dtwm", -6, -28}, {"fvwm", -4, -22},
    {"", 0, 0},
};

// The index into Wmanagers that get_winpos sets. The two offsets below are another matter:
// set_winmgr_offsets measures them from the windows at saving, while the fixed ones in Wmanagers
// serve at reading.
int Win_mgr = WM_NONE;
int Win_mgr_xoffset = 0;
int Win_mgr_yoffset = 0;

// Makes an index usable for Wmanagers: anything outside the listed managers, such as the -1 of a
// failed query, becomes WM_NONE.
static int known_wm(int wm) { return wm >= 0 && wm < WINPOS_WMANAGERS ? wm : WM_NONE; }

// Looks for the runs between the stars one after another in the text. Returns 0 when a run is
// missing, 1 when the pattern ends in a run and 2 when it ends in a star or is empty. For example,
// "*Color*Map" against "The Color Edit Map" finds "Color", then "Map" after it, and gives 1.
int match_win(const char *pattern, const char *text) {
  const char *p = pattern, *t = text;
  for (;;) {
    while (*p == '*') p++;
    if (!*p) return 2;  // what is left of the text is covered by the last "*"
    size_t run = strcspn(p, "*");
    std::string literal(p, run);
    // Taking the leftmost hit leaves the most text for the runs still to come, so no other hit
    // needs to be tried.
    const char *found = strstr(t, literal.c_str());
    if (!found) return 0;
    t = found + run;
    p += run;
    if (!*p) return 1;  // the text may go on after the last run
  }
}

// Without a star the title must be equal. With one, the part before the first star must match
// exactly and match_win judges the rest, with the end left open: "A*B" also matches "AxBy".
int winpos_matches(const char *pattern, const char *title) {
  if (!pattern || !title) return 0;
  const char *star = strchr(pattern, '*');
  if (!star) return strcmp(pattern, title) == 0;
  size_t head = (size_t)(star - pattern);
  // Equality over head characters also proves that the title is at least that long, so title +
  // head below stays inside it.
  if (strncmp(pattern, title, head) != 0) return 0;
  return match_win(star, title + head) != 0;
}

// With set 0 this is a plain lookup of the first matching row. With set 1 a pattern may place many
// rows at once, and the first of them is returned. A width of -1 leaves the sizes alone, height
// included; the place is written in either case. No match gives -1.
int win_pos_indx(Winpos_table *t, const char *pattern, int width, int height, int x, int y,
                 int set) {
  int first = -1;
  for (int r = 0; r < WINPOS_ROWS; r++) {
    if (!winpos_matches(pattern, t->rows[r].title)) continue;
    if (first < 0) first = r;
    if (!set) return r;
    Winpos_row &row = t->rows[r];
    if (width != -1) {
      row.width = width;
      row.height = height;
    }
    row.x = x;
    row.y = y;
  }
  return first;
}

// Searches from start_row on, which lets set_sectexp find a subsection after its parent when the
// same title occurs more than once.
int process_sect_patrn(const Winpos_table *t, const char *pattern, int dialog, int start_row) {
  for (int r = start_row < 0 ? 0 : start_row; r < WINPOS_SECTIONS; r++)
    if (t->sections[r].dialog == dialog && winpos_matches(pattern, t->sections[r].title)) return r;
  return -1;
}

static std::string trim_right(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  return s;
}

static const char *skip_blanks(const char *p) {
  while (*p == ' ' || *p == '\t') p++;
  return p;
}

// Reads a line of the form "Dialog->Section->Subsection: open" and sets the flag of the last
// section named. Returns -1 for a malformed line or value, and 1 when the flag was set or the
// dialog or section is not known here.
int set_sectexp(Winpos_table *t, const char *line) {
  const char *dash = strchr(line, '-');
  if (!dash) {
    fprintf(stderr, "Error processing section expansion line.\n");
    return -1;
  }
  std::string dialog_name = trim_right(std::string(line, (size_t)(dash - line)));
  // Called with set 0, so the zeros are not stored anywhere.
  const int dialog = win_pos_indx(t, dialog_name.c_str(), 0, 0, 0, 0, 0);
  if (dialog < 0) return 1;  // a dialog of another build: ignored
  const char *p = dash;
  int row = -1;
  for (;;) {
    // Each turn starts on the arrow before the next name; a lone '-' is an error.
    if (p[0] != '-' || p[1] != '>') {
      fprintf(stderr, "Error processing section expansion line.\n");
      return -1;
    }
    p = skip_blanks(p + 2);
    size_t n = strcspn(p, "-:");
    // The line ended before a ':' or another arrow, so there is no value to read.
    if (!p[n]) {
      fprintf(stderr, "Error processing section expansion line.\n");
      return -1;
    }
    std::string name = trim_right(std::string(p, n));
    // The first name is sought from row 0, since row starts at -1; later ones are sought below the
    // section just found. This relies on parents standing before their children in the table.
    row = process_sect_patrn(t, name.c_str(), dialog, row + 1);
    if (row < 0) {
      fprintf(stderr, "Could not locate section %s. Ignored.\n", name.c_str());
      return 1;
    }
    p += n;
    if (*p == ':') break;
  }
  // The line end may still be attached to the word and would spoil the comparison.
  std::string word = skip_blanks(p + 1);
  while (!word.empty() && (word.back() == '\r' || word.back() == '\n')) word.pop_back();
  if (strcasecmp(word.c_str(), "open") == 0) {
    t->sections[row].open = 1;
  } else if (strcasecmp(word.c_str(), "closed") == 0) {
    t->sections[row].open = 0;
  } else {
    fprintf(stderr, "Error in value for section expansion.\n");
    return -1;
  }
  return 1;
}

// Takes the command name from a line of ps output. In "1234 ? 00:00:05 mwm" the last colon is in
// the time, the "05" and the blanks are skipped, and "mwm" gives its index. Names are compared as
// prefixes, so "fvwm2" counts as fvwm. A line without a colon gives -1, an unknown command -2.
int winpos_wm_of_ps_line(const char *line) {
  const char *colon = strrchr(line, ':');
  if (!colon) return -1;
  const char *p = colon + 1;
  while (*p && *p != ' ' && *p != '\t' && *p != '\n') p++;  // the rest of the time column
  p = skip_blanks(p);
  for (int i = 0; Wmanagers[i].name[0]; i++)
    if (strncmp(p, Wmanagers[i].name, strlen(Wmanagers[i].name)) == 0) return i;
  return -2;
}

int query_win_manager_windep() {
  FILE *ps = popen("ps -e | grep wm", "r");
  if (!ps) {
    fprintf(stderr, "Error getting window manager info: %s\n", strerror(errno));
    return -1;
  }
  int found = -1;
  char line[512];
  while (fgets(line, sizeof line, ps)) {
    int r = winpos_wm_of_ps_line(line);
    // Some other process with "wm" in its line; the search goes on.
    if (r == -2) continue;
    found = r;
    break;
  }
  // Read to the end so that the pipeline is not cut short.
  while (fgets(line, sizeof line, ps)) {
  }
  pclose(ps);
  return found;
}

void winpos_start_offsets(Winpos_table *t, int wm) {
  const int dy = Wmanagers[known_wm(wm)].yoffset;
  // With fvwm's -22 a y of 100 becomes 78, while a y of 10 stays. An unknown -1 also stays,
  // because no offset in Wmanagers is positive.
  for (Winpos_row &r : t->rows)
    if (r.y + dy >= 0) r.y += dy;
}

// The end of reading: the manager's offsets where the sums are not negative
// (under dtwm only for the main window).
static void end_offsets(Winpos_table *t, int wm) {
  wm = known_wm(wm);
  const Wmanager_rec &m = Wmanagers[wm];
  for (int r = 0; r < WINPOS_ROWS; r++) {
    if (r > 0 && wm == WM_DTWM) break;
    Winpos_row &row = t->rows[r];
    // Under mwm an x of 100 becomes 68 and an x of 20 stays 20, since 20 - 32 would be off the
    // screen.
    if (row.x + m.xoffset >= 0) row.x += m.xoffset;
    if (row.y + m.yoffset >= 0) row.y += m.yoffset;
  }
}

// Tells that the name exists, not that it can be read or is a plain file; opening it shows that.
static bool file_exists(const char *path) { return access(path, F_OK) == 0; }

// Empty when no home directory is known, which the callers test before using the path.
static std::string user_file() {
  if (!User_home_directory[0]) return "";
  return std::string(User_home_directory) + "/" + Quivane_resource_directory + "/" + WINPOS_FILE;
}

int winpos_find_file(char *path, int size) {
  std::string found;
  // A file in the current directory goes before the user's own; winpos_save chooses its target in
  // the same order.
  if (file_exists(WINPOS_FILE))
    found = WINPOS_FILE;
  else if (!user_file().empty() && file_exists(user_file().c_str()))
    found = user_file();
  // A path that does not fit the buffer counts as not found, so a shortened path is not opened.
  if (found.empty() || (int)found.size() >= size) return 0;
  snprintf(path, (size_t)size, "%s", found.c_str());
  return 1;
}

// One geometry line; 1 applied, 0 bad name, -1 bad format.
static int geometry_line(Winpos_table *t, const char *line) {
  // The 99 in the formats below must leave room for the closing null here, so it has to follow
  // WINPOS_LINE_MAX.
  char name[WINPOS_LINE_MAX + 1];
  int w = 0, h = 0, x = 0, y = 0;
  // "Name: 300x200+10+20" fills all five. "Name: 10+20" stops at the missing 'x' and is taken by
  // the second form, whose -1 sizes tell win_pos_indx to keep the row's size.
  if (sscanf(line, "%99[^:]: %dx%d+%d+%d", name, &w, &h, &x, &y) == 5)
    return win_pos_indx(t, name, w, h, x, y, 1) >= 0 ? 1 : 0;
  if (sscanf(line, "%99[^:]: %d+%d", name, &x, &y) == 3)
    return win_pos_indx(t, name, -1, -1, x, y, 1) >= 0 ? 1 : 0;
  return -1;
}

// Returns 0 just when the first line is too long, before anything was applied. An empty file, or a
// stop further on, gives 1, and the rows set up to then keep their values.
int winpos_read_file(Winpos_table *t, FILE *fp, const char *path, int wm) {
  char buf[WINPOS_LINE_MAX + 2];
  int got = get_aline(fp, WINPOS_LINE_MAX, buf);
  if (got == GET_ALINE_LONG) {
    fprintf(stderr, "1st Line > 99 characters in '%s'. Ignoring file.\n", path);
    return 0;
  }
  int line_no = 1;
  bool pending = got != GET_ALINE_EOF;  // buf holds a line still to be applied
  // A font size is accepted on the first line alone; further down it would be taken for a geometry
  // line of bad format and end the reading.
  if (pending && strncmp(buf, "fontsize", 8) == 0) {
    const char *colon = strchr(buf, ':');
    char *end = nullptr;
    long size = colon ? strtol(colon + 1, &end, 10) : 0;
    if (!colon || end == colon + 1 || size < 4 || size > 34)
      fprintf(stderr, "Bad fontsize indicator in '%s', ignoring.\n", path);
    got = get_aline(fp, WINPOS_LINE_MAX, buf);
    line_no = 2;
    pending = got != GET_ALINE_EOF;
    if (got == GET_ALINE_LONG) {
      fprintf(stderr, "Line > 99 characters in '%s'.  Ignoring rest of file.\n", path);
      end_offsets(t, wm);
      return 1;
    }
  }
  bool sections = false;
  while (pending) {
    if (got == GET_ALINE_EMPTY) break;
    if (got == GET_ALINE_LONG) {
      fprintf(stderr, "File '%s': Line > 99 characters.  Ignoring rest of file.\n", path);
      break;
    }
    // Comments and lines of a single character are passed over but still counted, so the line
    // numbers in the messages agree with the file.
    if (buf[0] != '#' && strlen(buf) != 1) {
      if (sections) {
        // A bad section line prints its own message and reading goes on, unlike a bad geometry
        // line, which ends it.
        set_sectexp(t, buf);
      } else if (strncmp(buf, WINPOS_MARKER, strlen(WINPOS_MARKER)) == 0) {
        // Nothing switches this back, so the lines after the marker are all taken as section
        // lines.
        sections = true;
      } else {
        int r = geometry_line(t, buf);
        if (r <= 0) {
          fprintf(stderr,
                  r == 0 ? "File '%s': Illegal dialog name at line %d.  Ignoring rest of file.\n"
                         : "File '%s': Illegal line format at line %d.  Ignoring rest of file.\n",
                  path, line_no);
          break;
        }
      }
    }
    got = get_aline(fp, WINPOS_LINE_MAX, buf);
    line_no++;
    pending = got != GET_ALINE_EOF;
  }
  // Reached after a break too, so rows read before an error get the manager's offsets like the
  // others.
  end_offsets(t, wm);
  return 1;
}

// Measures how far the window manager shifts windows, from the first shown window that is near its
// asked place but not exactly on it. Asked at 100, 100 and found at 106, 128, it gives offsets of
// -6 and -28. A window more than 20 across or 35 down from its asked place is passed over. With no
// such window both offsets are 0.
void set_winmgr_offsets(const Winpos_table *t, const Winpos_shown shown[WINPOS_ROWS]) {
  Win_mgr_xoffset = Win_mgr_yoffset = 0;
  for (int r = 0; r < WINPOS_ROWS; r++) {
    const Winpos_shown &s = shown[r];
    if (!s.exists || !s.shown) continue;
    const Winpos_row &row = t->rows[r];
    if (abs(s.x - row.x) < 21 && abs(s.y - row.y) < 36) {
      Win_mgr_xoffset = row.x - s.x;
      Win_mgr_yoffset = row.y - s.y;
      if (Win_mgr_xoffset || Win_mgr_yoffset) return;
    }
  }
  Win_mgr_xoffset = Win_mgr_yoffset = 0;
}

// The corrections for a shown dialog: the place the manager put it within
// its offset of the asked place counts as the asked place.
static bool moved_by_user(int asked, int got, int offset) {
  const int d = abs(asked - got);
  return offset + 5 < asked || d < offset - 3 || d > offset + 3;
}

// The geometry written for row r (width -1 and x -1: no line).
static void row_geometry(const Winpos_table *t, const Winpos_shown &s, int r, int wm, int *w,
                         int *h, int *x, int *y) {
  // The registered values are the answer until the live window proves usable.
  const Winpos_row &row = t->rows[r];
  *w = row.width;
  *h = row.height;
  *x = row.x;
  *y = row.y;
  // A window never shown has the toolkit's first guess for its shell (a
  // sliver a few pixels high), not a place or size of its own.
  if (!(s.exists && s.was_shown && s.x < 1900 && s.y < 1400)) return;
  *x = s.x;
  *y = s.y;
  // Size is judged apart from the place: a window at x 50 with a width of 2000 keeps its live
  // place and is written with the registered size.
  if (s.width < 1900 && s.height < 1400) {
    *w = s.width;
    *h = s.height;
  }
  // The signed offsets are added to places, while moved_by_user compares distances and needs the
  // magnitudes.
  const int X = abs(Win_mgr_xoffset), Y = abs(Win_mgr_yoffset);
  // Adding the measured offset undoes the manager's shift: a main window found at 106 with an
  // offset of -6 is written as 100.
  if (r == 0) {
    if (wm == WM_MWM || wm == WM_OLWM || wm == WM_VUEWM) {
      *x += Win_mgr_xoffset;
      *y += Win_mgr_yoffset;
    }
  } else if (s.shown && (wm == WM_MWM || wm == WM_VUEWM || wm == WM_TWM || wm == WM_DTWM)) {
    *x = (moved_by_user(row.x, *x, X) ? *x : row.x) + Win_mgr_xoffset;
    *y = (moved_by_user(row.y, *y, Y) ? *y : row.y) + Win_mgr_yoffset;
  } else if (wm == WM_FVWM) {
    if (!moved_by_user(row.x, *x, X)) *x = row.x;
    *y = (moved_by_user(row.y, *y, Y) ? *y : row.y) + Y - 10;
  }
}

int winpos_write(FILE *fp, const Winpos_table *t, const Winpos_shown shown[WINPOS_ROWS],
                 const int sect_state[WINPOS_SECTIONS], int fontsize, int wm) {
  // Has to be the first line, the one place where winpos_read_file looks for it.
  bool ok = fprintf(fp, "fontsize: %d\n", fontsize) >= 0;
  for (int r = 0; r < WINPOS_ROWS; r++) {
    int w, h, x, y;
    row_geometry(t, shown[r], r, wm, &w, &h, &x, &y);
    // Neither size nor place is known, so the row gets no line and keeps its built-in values at
    // the next start.
    if (w == -1 && x == -1) continue;
    // A -1 in the file would be read back as an unknown place, so negative places are written as
    // 0.
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    // These are the two forms geometry_line reads; the short one carries no size.
    if (w == -1)
      ok = ok && fprintf(fp, "%s: %d+%d\n", t->rows[r].title, x, y) >= 0;
    else
      ok = ok && fprintf(fp, "%s: %dx%d+%d+%d\n", t->rows[r].title, w, h, x, y) >= 0;
  }
  ok = ok && fprintf(fp, "%s\n", WINPOS_MARKER) >= 0;
  for (int s = 0; s < WINPOS_SECTIONS; s++) {
    const Winpos_section &sec = t->sections[s];
    // The dialog number indexes the rows for the title below, so a section outside the table is
    // left out.
    if (sec.dialog < 0 || sec.dialog >= WINPOS_ROWS) continue;
    // The enclosing sections, innermost last.
    std::string path = sec.title;
    int depth = sec.depth;
    // Walks back to the nearest earlier section of the same dialog one level up, then on from
    // there. For C at depth 2 after B at depth 1 and A at depth 0, the path grows from "C" to
    // "B->C" to "A->B->C". Parents must therefore stand before their children.
    for (int k = s - 1; k >= 0 && depth > 0; k--) {
      if (t->sections[k].dialog != sec.dialog || t->sections[k].depth != depth - 1) continue;
      path = std::string(t->sections[k].title) + "->" + path;
      depth--;
    }
    // A built arrow shows the present state and goes before the table's flag, which may date from
    // the start.
    const int open = sect_state[s] >= 0 ? sect_state[s] : sec.open;
    ok = ok && fprintf(fp, "%s->%s: %s\n", t->rows[sec.dialog].title, path.c_str(),
                       open ? "open" : "closed") >= 0;
  }
  return ok ? 0 : -1;
}

int winpos_save(const Winpos_table *t, const Winpos_shown shown[WINPOS_ROWS],
                const int sect_state[WINPOS_SECTIONS], int fontsize) {
  std::string path;
  int mode = 1, report = 1;
  if (file_exists(WINPOS_FILE)) {
    path = std::string("./") + WINPOS_FILE;
    if (chkfil(path.c_str(), &mode, &report) != 1) return -1;
  } else {
    path = user_file();
    if (path.empty()) {
      disperr("Could not open file '~/.quivane7/" WINPOS_FILE "'.");
      return -1;
    }
    // The question before a file is replaced; a directory, FIFO or device is
    // refused by name without asking.
    if (file_exists(path.c_str()) && chkfil(path.c_str(), &mode, &report) != 1) return -1;
  }
  char text[600];
  std::string why;
  FILE *fp = save_stream_open(path.c_str(), false, &why);
  if (!fp) {
    disperr(why.c_str());
    return -1;
  }
  // Must come before winpos_write, whose row_geometry corrects the places by these offsets.
  set_winmgr_offsets(t, shown);
  int r = winpos_write(fp, t, shown, sect_state, fontsize, Win_mgr);
  // Buffered text may reach the disk only at closing, so a full disk can show up here and counts
  // as a failed write.
  if (fclose(fp) != 0) r = -1;
  if (r < 0) {
    snprintf(text, sizeof text, "Could not write file '%s'.", path.c_str());
    disperr(text);
    return -1;
  }
  snprintf(text, sizeof text, "Window information saved to '%s'.", path.c_str());
  caddtxt(text);
  return 1;
}

int winpos_check_dialogs(const Winpos_table *t, const Winpos_shown shown[WINPOS_ROWS]) {
  // Starts at 1 because row 0 is the main window. The first dialog found up ends the search, so
  // the message names one and warns of others.
  for (int r = 1; r < WINPOS_ROWS; r++) {
    // The Command dialog and the File Selection may stay up; the detached
    // graphics display is a window that cannot be closed, not a dialog.
    if (r == 2 || r == 13 || r == WINPOS_DETACHED_ROW || !shown[r].exists || !shown[r].shown)
      continue;
    char text[300];
    snprintf(text, sizeof text,
             "To do a backup operation all dialogs must be dismissed.\n'%s' is still up and other "
             "dialogs may be also.",
             t->rows[r].title);
    disperr(text);
    return -1;
  }
  return 1;
}
