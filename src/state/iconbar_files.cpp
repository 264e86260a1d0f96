// Icon-bar preference files (see iconbar_files.h).  Owns Iconbar_tbl (the
// registered views of the seven bars); the rows themselves belong to the
// interface's icon tables, which only this module's apply functions change
// after start-up.
#include "state/iconbar_files.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/screen.h"
#include "base/whole_file.h"
#include "client/file_select_comm.h"
#include "state/prefs.h"

Iconbar_rec Iconbar_tbl[ICONBAR_COUNT] = {
    {"quivane_feat_panel.def", {}, 0},  {"quivane_view_panel.def", {}, 0},
    {"quivane_part_panel.def", {}, 0},  {"quivane_annot_panel.def", {}, 0},
    {"quivane_plot_panel.def", {}, 0},  {"quivane_viewp_panel.def", {}, 0},
    {"quivane_frame_panel.def", {}, 0},
};
void (*Iconbar_reconfig_windep)(int code) = nullptr;

static Iconbar_rec *bar_of(int code) {
  return code >= 0 && code < ICONBAR_COUNT ? &Iconbar_tbl[code] : nullptr;
}

static bool blank(char c) { return c == ' ' || c == '\t'; }

// ---- item lines ------------------------------------------------------------------

int iconpanel_parse_pref(const char *line, Iconbar_item *item) {
  const char *p = line;
  while (blank(*p)) p++;
  const char *id = p;
  while (*p && !blank(*p) && *p != '\'') p++;
  const size_t id_len = static_cast<size_t>(p - id);
  if (id_len == 0 || id_len > ICONBAR_ID_MAX || !*p) return -1;
  memcpy(item->id, id, id_len);
  item->id[id_len] = '\0';

  p = strchr(p, '\'');
  if (!p) return -2;
  p++;
  size_t n = 0;
  while (n <= ICONBAR_LABEL_MAX && p[n] && p[n] != '\'') n++;
  if (n > ICONBAR_LABEL_MAX || p[n] != '\'') return -2;
  memcpy(item->label, p, n);
  item->label[n] = '\0';
  p += n + 1;

  while (blank(*p)) p++;
  char word[4] = "";
  for (n = 0; n < 3 && *p && !blank(*p); n++) word[n] = *p++;
  word[n] = '\0';
  if (strcasecmp(word, "on") == 0) item->visible = 1;
  else if (strcasecmp(word, "off") == 0) item->visible = 0;
  else return -3;

  while (blank(*p)) p++;
  char digits[3] = "";
  for (n = 0; n < 2 && *p && !blank(*p); n++) digits[n] = *p++;
  digits[n] = '\0';
  item->order = atoi(digits);
  if (n == 0 || item->order < 1 || item->order > 99) return -4;

  p = strchr(p, '\'');
  if (!p) return -5;
  p++;
  n = 0;
  while (n < ICONBAR_DESC_TEXT && p[n] && p[n] != '\'') n++;
  if (n >= ICONBAR_DESC_TEXT || p[n] != '\'') return -5;
  memcpy(item->description, p, n);
  item->description[n] = '\0';
  return 1;
}

// text with every backslash-n pair turned into a newline, into out (size bytes).
static void unescape(const char *text, char *out, size_t size) {
  size_t k = 0;
  for (const char *c = text; *c && k + 1 < size; c++) {
    if (c[0] == '\\' && c[1] == 'n') {
      out[k++] = '\n';
      c++;
    } else {
      out[k++] = *c;
    }
  }
  out[k] = '\0';
}

static std::string escape(const char *text) {
  std::string s;
  for (const char *c = text; *c; c++) s += *c == '\n' ? std::string("\\n") : std::string(1, *c);
  return s;
}

int iconpanel_apply_pref(int code, const Iconbar_item *item) {
  Iconbar_rec *bar = bar_of(code);
  if (!bar) return 1;
  for (int i = 0; i < bar->count; i++) {
    Iconbar_row &r = bar->rows[i];
    if (strcmp(r.id, item->id) != 0) continue;
    unescape(item->label, r.label, ICONBAR_LABEL_TEXT);
    *r.visible = item->visible;
    *r.order = item->order;
    unescape(item->description, r.description, ICONBAR_DESC_TEXT);
    return 1;
  }
  fputs("Panel item not found. Please make sure not to change the Menu ID field.\n", stderr);
  return -1;
}

int iconpanel_parseapply_pref(int code, const char *line) {
  Iconbar_item item;
  const int r = iconpanel_parse_pref(line, &item);
  if (r != 1 || !bar_of(code)) return r;
  return iconpanel_apply_pref(code, &item) == 1 ? 1 : -6;
}

// What is wrong with an item line iconpanel_parse_pref gave result r for
// (-2 to -5), or "" for the other results.
static const char *item_fault(int r) {
  switch (r) {
    case -2: return "its button name is not given in quotes";
    case -3: return "its Visible word is not ON or OFF";
    case -4: return "its Order is not a number from 1 to 99";
    case -5: return "its description is not given in quotes";
    default: return "";
  }
}

// ---- orders ------------------------------------------------------------------------

void iconpanel_mark_tblentries(int code) {
  Iconbar_rec *bar = bar_of(code);
  if (bar)
    for (int i = 0; i < bar->count; i++) *bar->rows[i].order = 0;
}

static void renumber(Iconbar_rec *bar) {
  for (int i = 0; i < bar->count; i++) *bar->rows[i].order = i + 1;
}

int iconpanel_reorder_items(int code) {
  Iconbar_rec *bar = bar_of(code);
  if (!bar) return 1;
  const int n = bar->count;
  for (int k = 1; k <= n; k++) {
    int holder = -1;
    for (int i = 0; i < n && holder < 0; i++)
      if (*bar->rows[i].order == k) holder = i;
    if (holder >= 0) {
      for (int i = holder + 1; i < n; i++)
        if (*bar->rows[i].order == k) *bar->rows[i].order = 0;
      continue;
    }
    int free_row = -1;
    for (int i = 0; i < n && free_row < 0; i++)
      if (*bar->rows[i].order == 0) free_row = i;
    if (free_row < 0) {
      renumber(bar);
      return -1;
    }
    *bar->rows[free_row].order = k;
  }
  return 1;
}

int iconpanel_check_order(int code) {
  Iconbar_rec *bar = bar_of(code);
  if (!bar) return 1;
  for (int k = 1; k <= bar->count; k++) {
    bool found = false;
    for (int i = 0; i < bar->count && !found; i++) found = *bar->rows[i].order == k;
    if (!found) {
      renumber(bar);
      return -1;
    }
  }
  return 1;
}

// ---- writing -------------------------------------------------------------------------

std::string iconpanel_item_lines(int code) {
  Iconbar_rec *bar = bar_of(code);
  std::string text;
  if (!bar) return text;
  for (int i = 0; i < bar->count; i++) {
    const Iconbar_row &r = bar->rows[i];
    const std::string label = "'" + escape(r.label) + "'";
    const std::string description = escape(r.description);
    char line[512];
    snprintf(line, sizeof line, "%-*s %-*s %3s %2d '%s'\n", ICONBAR_ID_MAX, r.id, 26,
             label.c_str(), *r.visible == 1 ? "ON" : "OFF", *r.order, description.c_str());
    text += line;
  }
  return text;
}

int iconpanel_save_preferences(int code) {
  Iconbar_rec *bar = bar_of(code);
  if (!bar) return 0;
  const std::string path = prefs_user_path(bar->file);
  char version[32];
  snprintf(version, sizeof version, "Version %.2f\n", PREFS_VERSION);
  const std::string text = std::string(version) +
                           "#Menu ID    Button Name            Visible Order  Description\n"
                           "#---------- -----------            ------- -----  -----------\n" +
                           iconpanel_item_lines(code);
  // The message says why: what the target is (a FIFO, a directory ...), a
  // missing folder, or what the write met.
  std::string why;
  const int r = write_whole_file(path, text, &why);
  if (r == -1) {
    disperr(("Can't create the icon panel preference file " + path + "\n" + why).c_str());
    return -1;
  }
  if (r == -2) {
    disperr(("Error writing panel preference file.\n" + why).c_str());
    return -1;
  }
  return 0;
}

// ---- reading at start-up ---------------------------------------------------------

static void report_long_line(const std::string &path) {
  fprintf(stderr,
          "Icon Panel preference line > %d maximum characters in '%s'. Ignoring rest of file.\n",
          ICONBAR_LINE_MAX, path.c_str());
}

// The files are read before the main window exists: their message-window
// lines are kept here and written once the window is up.
static std::vector<std::string> Startup_messages;

static void say_at_startup(const std::string &text) { Startup_messages.push_back(text); }

void iconpanel_show_startup_messages() {
  std::vector<std::string> kept;
  kept.swap(Startup_messages);
  for (const std::string &text : kept) caddtxt(text.c_str());
}

// Reads one file into its bar: 1 to go on with this location, 0 to skip
// the rest of its files.
static int read_bar_file(int code, const std::string &path) {
  int mode = 0, report = 0;
  if (chkfil(path.c_str(), &mode, &report) != 1) return 1;
  FILE *fp = read_stream_open(path.c_str(), nullptr);
  if (!fp) return 1;
  char line[ICONBAR_LINE_MAX + 1];
  int n = get_aline(fp, ICONBAR_LINE_MAX, line);
  if (n == GET_ALINE_LONG) {
    report_long_line(path);
    fclose(fp);
    return 0;
  }
  iconpanel_mark_tblentries(code);
  for (bool first = true; n >= 0; first = false) {
    const int r = line[0] != '#' && n > 0 ? iconpanel_parseapply_pref(code, line) : 1;
    if (r == -1) break;
    // A line left out is said, so that the user knows which setting did not
    // hold; the file's first line is its "Version" line, no item.
    if (*item_fault(r) && !(first && strncmp(line, "Version", 7) == 0))
      say_at_startup("WARNING: icon bar preference file " + path + ": a line was left out, as " +
                     item_fault(r) + ": " + line);
    n = get_aline(fp, ICONBAR_LINE_MAX, line);
    if (n == GET_ALINE_LONG) {
      report_long_line(path);
      break;
    }
  }
  fclose(fp);
  if (iconpanel_reorder_items(code) == -1) {
    const char *file = Iconbar_tbl[code].file;
    char msg[200];
    snprintf(msg, sizeof msg, "ERROR in preference file %s: Items out of order.", file);
    say_at_startup(msg);
    say_at_startup("The order has been set to be sequential.");
  }
  return 1;
}

void iconpanel_get_startup_prefs() {
  static const int Read_order[ICONBAR_COUNT] = {0, 3, 6, 2, 4, 1, 5};
  for (int location = 0; location < 2; location++)
    for (int code : Read_order) {
      const char *file = Iconbar_tbl[code].file;
      const std::string path = location == 0 ? prefs_site_path(file) : prefs_user_path(file);
      if (Iconbar_tbl[code].count > 0 && read_bar_file(code, path) == 0) break;
    }
}

// ---- the dialog's text -------------------------------------------------------------

int iconpanel_apply_text(int code, const char *text) {
  if (!bar_of(code) || !text) return -1;
  // Only whole lines count: text after the last newline is not applied.
  std::vector<std::string> lines;
  for (const char *p = text, *nl; (nl = strchr(p, '\n')); p = nl + 1) {
    lines.emplace_back(p, static_cast<size_t>(nl - p));
    if (lines.back().size() > ICONBAR_LINE_MAX) {
      char msg[160];
      snprintf(msg, sizeof msg,
               "Icon Panel preference line > %d maximum characters. Nothing was applied.",
               ICONBAR_LINE_MAX);
      disperr(msg);
      return -1;
    }
  }
  // A refused text is said in an error box too: Save As Default writes no
  // icon bar file then, and the user must know the edit was not kept.
  std::string left_out;
  for (const std::string &line : lines) {
    const int r = iconpanel_parseapply_pref(code, line.c_str());
    if (r == -1) {
      disperr(("Icon bar line not understood, so no icon bar file was written:\n" + line).c_str());
      return -1;
    }
    if (*item_fault(r)) left_out += line + "\n  (" + item_fault(r) + ")\n";
  }
  if (iconpanel_check_order(code) == -1) {
    fputs("Error in order of panel items. Resetting order.\n", stderr);
    disperr("Error in order of panel items: each order from 1 to the number of items must be "
            "given once. The order was reset and no icon bar file was written.");
    return -1;
  }
  if (Iconbar_reconfig_windep) Iconbar_reconfig_windep(code);
  // The other lines hold; the ones left out are named, so that an edit
  // that did not take is not taken for done.
  if (!left_out.empty())
    disperr(("These icon bar lines were left out and their items keep their settings:\n" +
             left_out)
                .c_str());
  return 1;
}
