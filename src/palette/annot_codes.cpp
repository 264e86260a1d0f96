// Coded annotation texts (see annot_codes.h).  Nothing is kept between two
// expansions: the description lines are asked for anew each time and the
// displayed texts of the text store are the only result.
//
// A code is the opener "<\\", a keyword, its fields separated by blanks and
// the closer "\\>"; its first word decides its kind:
//   cnst Cn "fmt" name   value of the constant variable name
//   date                 the local date and time, as ctime gives it
//   geom Cn k            geometry description line k (1, 2) of case n
//   vari Cn name         description line of variable name on case n
//   pval "fmt" p         characteristic value of part p (iso value, clip value)
//   pdes p               the name of part p
//   vers                 the program's version
//   meas Cn              description line of the measured data of case n
// Missing data gives a blank; a code of no kind, or of a case without a
// connected server, also prints "could not parse annotation code....".
#include "palette/annot_codes.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "base/ccp.h"
#include "client/cases.h"
#include "client/command_dlog.h"
#include "client/conect.h"
#include "client/context_map.h"
#include "model/annotation.h"
#include "model/case_files.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/variables.h"
#include "palette/numformat.h"
#include "variables/var_table.h"

const Annot_text_code_rec Annot_text_codes[ANNOT_CODE_KINDS] = {
    {"Constant Variable", "cnst", 0}, {"Date", "date", 1},
    {"Geometry Header", "geom", 2},   {"Measured Header", "meas", 7},
    {"Variable Header", "vari", 3},   {"Part Value", "pval", 4},
    {"Part Description", "pdes", 5},  {"Version", "vers", 6},
};

namespace {

const char *const Opener = ANNOT_CODE_OPEN;
const char *const Closer = ANNOT_CODE_CLOSE;
const char *const Blank = " ";

// The description lines of every case, fetched for one expansion: empty
// vectors for cases not asked.
typedef std::vector<std::string> Header_lines;

bool case_connected(int c) {
  return c >= 0 && c < MAX_CASES && Case_info[c].active && Online[c + 1];
}

// "send strings" on case c's channel:
//   -> int 12, "send strings"
//   <- 311 times: int flag; when not 0, int length and that many bytes
// Entries longer than 81 characters are cut; a broken link leaves the
// remaining entries empty.
Header_lines fetch_headers(int c) {
  Header_lines lines(ANNOT_HEADER_ENTRIES);
  const int ch = Isockt[c];
  if (ccsstr(ch, "send strings", 12) != 0) return lines;
  for (std::string &entry : lines) {
    int flag = 0;
    if (ccrint(ch, 1, &flag) != 0) break;
    if (flag == 0) continue;
    char buf[ANNOT_HEADER_LEN];
    int len = 0;
    if (ccrstr_keep(ch, 1, buf, ANNOT_HEADER_LEN, &len) != 0) break;
    entry.assign(buf, (size_t)(len < ANNOT_HEADER_LEN ? len : ANNOT_HEADER_LEN));
  }
  return lines;
}

// Entry e of case c when it holds at least 2 characters, else a blank.
std::string header_entry(const std::vector<Header_lines> &headers, int c, int e) {
  if (e < 0 || e >= ANNOT_HEADER_ENTRIES || headers[c].empty()) return Blank;
  const std::string &s = headers[c][e];
  return s.size() >= 2 ? s : Blank;
}

std::vector<std::string> words_of(const std::string &code) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < code.size()) {
    while (i < code.size() && code[i] == ' ') i++;
    size_t j = code.find(' ', i);
    if (j == std::string::npos) j = code.size();
    if (j > i) words.push_back(code.substr(i, j - i));
    i = j;
  }
  return words;
}

// The table row of a variable name: by name, else through a restored
// context file's variable map; -1 when neither knows it.
int variable_row(const std::string &name) { return varindx_by_command_name(name.c_str()); }

// value printed with the format token ("fmt" with its quotes); a format
// that is not one safe conversion gives a blank.
std::string print_value(const std::string &token, double value) {
  std::string format = token.size() >= 2 ? token.substr(1, token.size() - 2) : "";
  if (format.empty()) format = " ";
  const int kind = numformat_kind(format.c_str());
  if (numformat_check(format.c_str(), kind) != 1 || !std::isfinite(value)) return Blank;
  char out[128];
  if (kind == NUMFORMAT_INT)
    snprintf(out, sizeof out, format.c_str(), cmd_value_int((float)value));
  else
    snprintf(out, sizeof out, format.c_str(), value);
  return out;
}

// The coordinate the three points of a plane share along axis, if any.
bool common_coordinate(const float *a, int axis, double *value) {
  const double p[3] = {a[SLOT_TOOL_P1 + axis], a[SLOT_TOOL_P2 + axis], a[SLOT_TOOL_P3 + axis]};
  const double tiny = 1e-7;
  bool same;
  if (p[0] != 0.0)
    same = std::fabs((p[1] - p[0]) / p[0]) < tiny && std::fabs((p[2] - p[0]) / p[0]) < tiny;
  else
    same = std::fabs(p[0]) < tiny && std::fabs(p[1]) < tiny && std::fabs(p[2]) < tiny;
  if (same) *value = p[0];
  return same;
}

enum { ISO_TYPE_SLOT = 55, ISO_VALUE_SLOT = 52, ISO_MIN_SLOT = 56, ISO_MAX_SLOT = 57,
       ISO_CONSTRAINT_SLOT = 58, ISO_CONSTRAINT_HIGH = 12, ISO_CONSTRAINT_LOW = 13 };

// The characteristic value of an active part: false when it has none.
bool part_value(const Part_rec *p, double *value) {
  const float *a = p->attributes;
  if (!a || a[SLOT_ACTIVE] == 0.0f) return false;
  if (p->type == PART_ISOSURFACE || p->type == PART_ISOVOLUME) {
    const int type = (int)a[ISO_TYPE_SLOT];
    const int constraint = (int)a[ISO_CONSTRAINT_SLOT];
    *value = type == 0 ? a[ISO_VALUE_SLOT]
             : type != 1 ? 0.0
             : constraint == ISO_CONSTRAINT_HIGH ? a[ISO_MAX_SLOT]
             : constraint == ISO_CONSTRAINT_LOW  ? a[ISO_MIN_SLOT]
                                                 : 0.0;
    return true;
  }
  if (p->type != PART_CLIP) return false;
  const int tool = (int)a[SLOT_CLIP_TOOL];
  if (tool == CLIP_TOOL_IJK || tool == CLIP_TOOL_XYZ) {
    *value = a[SLOT_CLIP_PLANE_VALUE];
    return true;
  }
  if (tool != CLIP_TOOL_PLANE) return false;
  bool any = false;
  for (int axis = 0; axis < 3; axis++) {
    double v;
    if (common_coordinate(a, axis, &v)) {
      *value = v;
      any = true;
    }
  }
  return any;
}

// The part of a number field, null outside 1..4999 or without a record.
const Part_rec *part_of(const std::string &word) {
  int p = 0;
  char extra;
  if (sscanf(word.c_str(), "%d%c", &p, &extra) != 1 || p < 1 || p > 4999) return nullptr;
  return part_by_number(p);
}

std::string unparsed() {
  fputs("could not parse annotation code....\n", stdout);
  fflush(stdout);
  return Blank;
}

// The case of a "Cn" field, -1 when it names no connected case.
int case_field(const std::vector<std::string> &w) {
  int n = 0;
  char extra;
  if (w.size() < 2 || sscanf(w[1].c_str(), "C%d%c", &n, &extra) != 1) return -1;
  return case_connected(n - 1) ? n - 1 : -1;
}

std::string expand_code(const std::string &code, const std::vector<Header_lines> &headers) {
  std::vector<std::string> w = words_of(code);
  const std::string key = w.empty() ? "" : w[0];
  if (key == "geom" || key == "vari" || key == "meas" || key == "cnst") {
    const int c = case_field(w);
    if (c < 0) return unparsed();
    if (key == "geom") {
      int k = 0;
      if (w.size() < 3 || sscanf(w[2].c_str(), "%d", &k) != 1 || k == 0 || !Gexist[c])
        return Blank;
      return header_entry(headers, c, k - 1);
    }
    if (key == "meas") return Mexist[c] ? header_entry(headers, c, 0) : Blank;
    if (key == "vari") {
      // the name is the rest of the code after the case field
      size_t at = code.find(w[1]) + w[1].size();
      std::string name = code.substr(at);
      name.erase(0, name.find_first_not_of(' '));
      name.erase(name.find_last_not_of(' ') + 1);
      const int r = variable_row(name);
      if (r < 0) return Blank;
      const int v = Variables[r].server_id[c];
      return v < 0 ? Blank : header_entry(headers, c, v + ANNOT_HEADER_FIRST_VAR);
    }
    // cnst
    if (w.size() < 4) return Blank;
    const int r = variable_row(w[3]);
    if (r < 0 || !Variables[r].active || Variables[r].type != -1) return Blank;
    float value = 0;
    if (what_are_constants(Variables[r].id, &value, 0) < 0) return Blank;
    return print_value(w[2], value);
  }
  if (key == "pval") {
    const Part_rec *p = w.size() >= 3 ? part_of(w[2]) : nullptr;
    double value;
    if (!p || !part_value(p, &value)) return Blank;
    return print_value(w[1], value);
  }
  if (key == "pdes") {
    const Part_rec *p = w.size() >= 2 ? part_of(w[1]) : nullptr;
    if (!p || !p->attributes || p->attributes[SLOT_ACTIVE] == 0.0f) return Blank;
    return p->name;
  }
  if (key == "vers") return "Quivane Version 7.1.0";
  if (key == "date") {
    time_t now = time(nullptr);
    char buf[64];
    if (!ctime_r(&now, buf)) return Blank;
    buf[strcspn(buf, "\n")] = '\0';
    return buf;
  }
  return unparsed();
}

// Puts fn(code) in the place of every code of text, in order.  A result
// is not searched for codes again (a description line holding a code
// cannot make the expansion loop), and an opener without a closer after it
// stays as it is.
template <typename Fn>
std::string replace_codes(std::string w, Fn fn) {
  size_t from = 0;
  for (;;) {
    size_t open = w.find(Opener, from);
    if (open == std::string::npos) break;
    size_t close = w.find(Closer, open + 3);
    if (close == std::string::npos) break;
    std::string result = fn(w.substr(open + 3, close - open - 3));
    w.replace(open, close + 3 - open, result);
    from = open + result.size();
  }
  return w;
}

bool needs_headers() {
  bool needed = false;
  for (const Annot_text_rec &t : Annot_texts) {
    if (!t.raw[0] || needed) continue;
    replace_codes(t.raw, [&](const std::string &code) {
      std::vector<std::string> w = words_of(code);
      if (!w.empty() && (w[0] == "geom" || w[0] == "vari" || w[0] == "meas")) needed = true;
      return std::string();
    });
  }
  return needed;
}

// The displayed form of one raw text.
std::string expand_text(const std::string &raw, const std::vector<Header_lines> &headers) {
  std::string w =
      replace_codes(raw, [&](const std::string &code) { return expand_code(code, headers); });
  if (w.size() > ANNOT_SHOWN_LEN) w.resize(ANNOT_SHOWN_LEN);
  return w;
}

}  // namespace

void load_dynamic_strings() {
  if (!Txtdyn) return;
  std::vector<Header_lines> headers(MAX_CASES);
  if (needs_headers())
    for (int c = 0; c < MAX_CASES; c++)
      if (case_connected(c)) headers[c] = fetch_headers(c);
  for (Annot_text_rec &t : Annot_texts) {
    if (!t.raw[0]) continue;
    std::string shown = expand_text(t.raw, headers);
    snprintf(t.text, sizeof t.text, "%s", shown.c_str());
  }
}

void check_part_strings() { load_dynamic_strings(); }

void sub_string_in_string(const char *text, const char *pattern, int *start, int *end) {
  const char *at = text && pattern && *pattern ? strstr(text, pattern) : nullptr;
  *start = at ? (int)(at - text) : -1;
  *end = at ? *start + (int)strlen(pattern) - 1 : -1;
}
