// The number format table and "format:" (see numformat.h).  The table's
// rows keep their kind for ever; only numformat_modify_format changes a
// format, after the check of valid_format.
#include "palette/numformat.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/screen.h"
#include "base/textutil.h"
#include "client/command_dlog.h"
#include "palette/annotate.h"

Number_format_rec Number_formats[NUMBER_FORMAT_ROWS + 1] = {
    {NUMFORMAT_FLOAT, "%.2e"},  {NUMFORMAT_FLOAT, "%.4e"}, {NUMFORMAT_FLOAT, "%12.5e"},
    {NUMFORMAT_FLOAT, "%.2f"},  {NUMFORMAT_FLOAT, "%.4f"}, {NUMFORMAT_FLOAT, "%f"},
    {NUMFORMAT_FLOAT, "%g"},    {NUMFORMAT_INT, "%d"},     {NUMFORMAT_INT, "%2d"},
    {NUMFORMAT_INT, "%4d"},     {NUMFORMAT_INT, ""},
};

static int format_rows() {
  int n = 0;
  while (n < NUMBER_FORMAT_ROWS && Number_formats[n].format[0]) n++;
  return n;
}

int numformat_kind(const char *format) {
  for (int r = 0; r < NUMBER_FORMAT_ROWS && Number_formats[r].format[0]; r++)
    if (strcmp(Number_formats[r].format, format) == 0) return Number_formats[r].kind;
  return NUMFORMAT_FLOAT;
}

// One conversion is a '%', digits, at most one point and digits, and the
// letter; anything else between the '%' and the letter (a second point, a
// flag, a length) would make the format unsafe to print a value with.
static bool plain_conversion(const char *format) {
  const char *c = strchr(format, '%');
  if (!c) return false;
  c++;
  c += strspn(c, "0123456789");
  if (*c == '.') c += 1 + strspn(c + 1, "0123456789");
  return *c && strchr("efgdox", *c);
}

int numformat_check(const char *format, int kind) {
  if (!format) return -3;
  int v = valid_format(format, 1, kind, NUMBER_FORMAT_FIELD);
  if (v == 1 && !plain_conversion(format)) return -2;
  return v;
}

int numformat_modify_format(int index, const char *format, int from_command) {
  if (index < 0) {
    disperr("Please select a format to change.");
    return -1;
  }
  if (index >= format_rows()) {
    disperr("Format index out of range.");
    return -1;
  }
  if (!format) format = "";
  Number_format_rec &row = Number_formats[index];
  switch (numformat_check(format, row.kind)) {
    case 1:
      break;
    case -3:
      disperr("Only 1 format specifier(%d,%e,etc.) allowed.");
      return 0;
    case -2: {
      char text[64];
      snprintf(text, sizeof text, "Total variable field size must be <= %d.", NUMBER_FORMAT_FIELD);
      disperr(text);
      return 0;
    }
    default:
      disperr(
          "Can not change a integer format table location\n"
          "to a floating point format or vice-versa.            ");
      return 0;
  }
  // The row holds 11 characters; a longer format would be cut into another.
  if (strlen(format) >= sizeof row.format) {
    char text[64];
    snprintf(text, sizeof text, "A format may hold at most %d characters.",
             NUMBER_FORMAT_LEN - 1);
    disperr(text);
    return 0;
  }
  snprintf(row.format, sizeof row.format, "%s", format);
  if (!from_command && Recrdr) {
    char line[64];
    snprintf(line, sizeof line, "%s %s %d %s", "format:", "replace", index + 1, format);
    cmdrec(line);
  }
  return 1;
}

void numformat_sample(int index, char *buf, int size) {
  if (!buf || size <= 0) return;
  buf[0] = '\0';
  if (index < 0 || index >= format_rows()) return;
  // The rows hold checked formats of one conversion of their kind.
  const Number_format_rec &row = Number_formats[index];
  if (row.kind == NUMFORMAT_INT)
    snprintf(buf, (size_t)size, row.format, 1);
  else
    snprintf(buf, (size_t)size, row.format, 1.0);
}

int format_cmdproc(const char *, const char *category, const char *keyword, const char *params,
                   int cat_index, int kw_row, int, const int *, int) {
  if (kw_row < 0) {
    disperr("Illegal format command.");
    return -1;
  }
  char *answer = nullptr;
  if (cmd_param_asked(&params, &answer, Cmd_no_value_entered) < 0) return -1;
  // The row's number and the format, each a blank-free word.
  const std::vector<std::string> words = cmd_words(params);
  free(answer);
  const std::string number = words.empty() ? "" : words[0];
  const std::string format = words.size() < 2 ? "" : words[1].substr(0, 255);
  double value = 0.0;
  if (cmd_word_read(cat_index, keyword, number, whole_range(-1000000, 1000000), &value) < 0 ||
      format.empty()) {
    char said[128];
    snprintf(said, sizeof said, "%s %s - Bad parameter", category, keyword);
    disperr(said);
    return -1;
  }
  return numformat_modify_format((int)value - 1, format.c_str(), 1) < 0 ? -1 : 1;
}

// After "format:" lines the annotation editor's shown format lists and
// fields follow the table.
void format_ref(int cat_index) {
  annot_annotattr_init();
  cmd_clear_refresh(cat_index);
}
