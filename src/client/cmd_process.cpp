// The line processor: every command line, whatever its source, is executed
// by cmd_process. It owns the selection block state (select_begin ..
// select_end with the ids collected in between) and Cmd_passcat, the category
// that lines without a category word continue. The values of a numeric row
// (d or f) are checked here: a value that is not finite fails the line
// before any processor sees it, whichever way the processor reads its text;
// a word that is no number goes on to the processor, and when the line
// fails, its refusal naming the category, the keyword and the value follows
// the processor's own message. A line during which the server of a case
// stopped answering fails, whatever its processor returned.
#include <strings.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "base/hooks.h"
#include "base/number_text.h"
#include "client/command_dlog.h"
#include "client/conect.h"
#include "client/extdriver.h"

char Cmd_passcat[CMD_MAXCATWORD + 2] = "";
int (*Cmd_line_taker)(const char *line) = nullptr;

static int Call_processor = 1;        // 1 when the current line is to reach a processor
static int Selection_on = 0;          // 1 between select_begin and select_end
static std::vector<int> Selection_ids;  // ids collected inside the block
static char Selection_cat[CMD_MAXCATWORD + 2] = "";  // category word of the open block's select_begin

static void show_error(const char *fmt, const char *a, const char *b) {
  char msg[512];
  snprintf(msg, sizeof msg, fmt, a, b);
  disperr(msg);
}

// What a d row's value may be: an int that a float carries back (2^31-1
// rounds to 2^31), written whole or with a fraction.
static const Number_range Int_value_range = {-2147483648.0, 2147483520.0};

// Reads word as a d row's value into *v (see cmd_word_int).
static Number_text_verdict read_int_word(const std::string &word, double *v) {
  Number_text_verdict verdict = read_number_text(word.c_str(), float_range(), v);
  if (verdict != NUMBER_TEXT_OK) return verdict;
  // A whole number written with a fraction is taken as its whole part. The
  // value travels as a float: one that rounds beyond an int could not be
  // converted back.
  *v = std::trunc(*v);
  if (*v < Int_value_range.lo || (double)(float)*v > (double)INT_MAX)
    return NUMBER_TEXT_OUT_OF_RANGE;
  return NUMBER_TEXT_OK;
}

bool cmd_word_int(const std::string &word, int *value) {
  double v = 0.0;
  if (read_int_word(word, &v) != NUMBER_TEXT_OK) return false;
  *value = (int)v;
  return true;
}

// The refusal of a numeric row's value: the category, the keyword and the
// value as the line gave it, with why it is not taken.
static std::string value_refusal(int cat_index, const char *keyword, const std::string &word,
                                 Number_text_verdict verdict, const Number_range &range) {
  const char *cat = cat_index >= 0 && cat_index < CMD_NCATEGORIES ? Cmds_cat[cat_index].name : "";
  const std::string field = std::string(cat) + " " + (keyword ? keyword : "") + " - Bad parameter";
  return number_text_refusal(field.c_str(), word.c_str(), verdict, range);
}
static std::string value_refusal(int cat_index, const char *keyword, const std::string &word) {
  double v = 0.0;
  Number_text_verdict verdict = read_number_text(word.c_str(), float_range(), &v);
  if (verdict == NUMBER_TEXT_OK) verdict = NUMBER_TEXT_NOT_A_NUMBER;  // (never asked)
  return value_refusal(cat_index, keyword, word, verdict, float_range());
}

// While a line's processor runs, the first value refused by
// cmd_process_params; shown once the processor has failed the line, after
// whatever message the processor gave, so that the message names the
// keyword and the value.
static int Line_depth = 0;
static std::string Param_refusal;
void (*Cmd_line_pending_bracket)(int entering) = nullptr;

static void refuse_value(const std::string &msg) {
  if (Line_depth == 0)
    disperr(msg.c_str());
  else if (Param_refusal.empty())
    Param_refusal = msg;
}

int cmd_word_read(int cat_index, const char *keyword, const std::string &word,
                  const Number_range &range, double *value) {
  double v = 0.0;
  const Number_text_verdict verdict = read_number_text(word.c_str(), range, &v);
  if (verdict != NUMBER_TEXT_OK) {
    refuse_value(value_refusal(cat_index, keyword, word, verdict, range));
    return -1;
  }
  *value = v;
  return 1;
}

int cmd_word_number(int cat_index, const char *keyword, const std::string &word,
                    const Number_range &range, double *value) {
  if (cmd_word_read(cat_index, keyword, word, range, value) == 1) return 1;
  Command_proc_err = 1;
  return -1;
}

std::vector<std::string> cmd_words(const char *text) {
  std::vector<std::string> words;
  for (const char *q = text ? text : ""; *q;) {
    q += strspn(q, " \t");
    if (!*q) break;
    const size_t len = strcspn(q, " \t");
    words.emplace_back(q, len);
    q += len;
  }
  return words;
}

// While a line's processor runs, whether it took a keyword that no row of
// its category's table holds (cmd_keyword_taken).
static bool Keyword_taken = false;

void cmd_keyword_taken() { Keyword_taken = true; }

// The refusal of a keyword that no row of the category's table holds: its
// first word (a continuation line's keyword text is the whole line).
static std::string keyword_refusal(int cat_index, const std::string &keyword) {
  const char *cat = cat_index >= 0 && cat_index < CMD_NCATEGORIES ? Cmds_cat[cat_index].name : "";
  const size_t from = keyword.find_first_not_of(" \t");
  if (from == std::string::npos) return std::string(cat) + " - The line names no keyword.";
  const std::string word = keyword.substr(from, keyword.find_first_of(" \t", from) - from);
  return std::string(cat) + " " + word + " - There is no such keyword.";
}

int cmd_word_whole(int cat_index, const char *keyword, const std::string &word, int *value) {
  double v = 0.0;
  if (cmd_word_number(cat_index, keyword, word, whole_range(), &v) < 0) return -1;
  *value = (int)v;
  return 1;
}

// The first of the first n words of params that is not a number ("" when
// they all are), for a processor that read the words itself.
static std::string first_bad_value(const std::string &params, int n) {
  const char *q = params.c_str();
  for (int i = 0; *q && i < n; i++) {
    q += strspn(q, " \t");
    if (!*q) break;
    const size_t len = strcspn(q, " \t");
    const std::string word(q, len);
    double v = 0.0;
    if (read_number_text(word.c_str(), float_range(), &v) != NUMBER_TEXT_OK) return word;
    q += len;
  }
  return "";
}

// The first word of text that a float reads as no finite value (nan, inf,
// 1e999, 0x1p200); null when there is none.
static const char *not_finite_word(const char *text, size_t *len) {
  for (const char *p = text ? text : ""; *p;) {
    p += strspn(p, " \t");
    if (!*p) break;
    char *end = nullptr;
    float v = strtof(p, &end);  // an overflow reads as an infinity
    *len = strcspn(p, " \t");
    if (end != p && !std::isfinite(v)) return p;
    p += *len;
  }
  return nullptr;
}

static const Cmd_keyword_rec *keyword_row(int cat_index, int kw_row) {
  if (cat_index < 0 || cat_index >= CMD_NCATEGORIES || kw_row < 0) return nullptr;
  const Cmd_keyword_rec *table = Cmds_cat[cat_index].keywords;
  if (kw_row >= cmd_keyword_count(table)) return nullptr;
  return &table[kw_row];
}

// 1 when every blank-separated word of line is an id (an integer an int
// holds), or the line is blank: the only lines an open block takes.
static int is_id_line(const char *line) {
  for (const char *q = line;;) {
    q += strspn(q, " \t");
    if (!*q) return 1;
    const size_t len = strcspn(q, " \t");
    const std::string word(q, len);
    char *end = nullptr;
    errno = 0;
    const long l = strtol(word.c_str(), &end, 10);
    if (end == word.c_str() || *end || errno == ERANGE || l < INT_MIN || l > INT_MAX) return 0;
    q += len;
  }
}

// Reads the ids of an id line: blanks and tabs are skipped before each
// number, and reading goes on after the next blank. 1, or -1 when the list
// cannot grow.
static int read_id_line(const char *line) {
  const char *q = line;
  for (;;) {
    while (*q == ' ' || *q == '\t') q++;
    char *end = nullptr;
    errno = 0;
    long v = strtol(q, &end, 10);
    if (end == q || errno == ERANGE || v < INT_MIN || v > INT_MAX) return 1;
    try {
      Selection_ids.push_back((int)v);
    } catch (const std::bad_alloc &) {
      fprintf(stderr, "Memory allocation failed.\n");
      fprintf(stderr, "Error allocating selection array.\n");
      return -1;
    }
    q = strchr(end, ' ');
    if (!q) return 1;
  }
}

int cmd_select_open() { return Selection_on; }

int cmd_select_reset() {
  if (!Selection_on && Selection_ids.empty()) return 0;
  char msg[160];
  snprintf(msg, sizeof msg,
           "A selection was begun (select_begin) but never ended (select_end); "
           "its %d id(s) were dropped.",
           (int)Selection_ids.size());
  disperr(msg);
  Selection_on = 0;
  Call_processor = 1;
  Selection_ids.clear();
  Selection_cat[0] = '\0';
  cmd_record_block_dropped();  // the block's lines recorded so far did nothing
  return 1;
}

int cmd_line_control_char(const char *line, size_t length) {
  for (size_t i = 0; i < length; i++) {
    const unsigned char c = (unsigned char)line[i];
    if (c < 0x20 && c != '\t') return (int)i;
  }
  return -1;
}

std::string cmd_control_char_text(const char *what, int code, int at) {
  char text[512];
  snprintf(text, sizeof text,
           "%s holds a control character (code %d at character %d); a command line may hold "
           "no control character but tab. It is refused: neither run nor recorded.",
           what, code, at + 1);
  return text;
}

int cmd_process(const char *line) {
  if (!line) return -1;
  // A line feed or carriage return would split the line in a record or a
  // context file, and other control characters make names nobody can type.
  const int at = cmd_line_control_char(line, strlen(line));
  if (at >= 0) {
    disperr(cmd_control_char_text("The command line", (unsigned char)line[at], at).c_str());
    Command_proc_err = 1;
    return -1;
  }

  if (Cmd_drive_extapp == 1 && connect_sendmesgto_client(line) < 0)
    disperr("Command failed that was sent to external command driven application.");

  if (line[0] == '#') return Check_context_state == 1 ? cmd_context_header_line(line) : -100;
  if (Cmd_line_taker) {
    int taken = Cmd_line_taker(line);
    if (taken != CMD_LINE_NOT_TAKEN) return taken;
  }

  // Category word: at most CMD_MAXCATWORD characters before the colon.
  size_t n = 0;
  while (n < CMD_MAXCATWORD && line[n] && line[n] != ':') n++;
  int cat = 0;
  const char *catword = "";
  const char *p = line;
  bool continuation = false;
  char word[CMD_MAXCATWORD + 2];
  if (line[n] == ':') {
    memcpy(word, line, n + 1);
    word[n + 1] = '\0';
    int found = cmd_find_category(word);
    if (found >= 0) {
      snprintf(Cmd_passcat, sizeof Cmd_passcat, "%s", word);
      cat = found;
      catword = Cmd_passcat;
      p = line + n + 1;
    } else if (Selection_on) {
      catword = word;
      p = line + n + 1;
    } else if (strcasecmp(word, "interrupt:") == 0) {
      cmd_delay_refresh(0, 1);
      return -1;
    } else {
      continuation = true;
    }
  } else if (Selection_on) {
    p = line + n;
  } else {
    continuation = true;
  }

  std::string keyword;
  std::string params;
  int kw_row = CMD_NOT_FOUND, cmd_id = CMD_NOT_FOUND, slot = 0;
  if (continuation) {
    int c = cmd_find_category(Cmd_passcat);
    cat = c >= 0 ? c : 0;
    catword = Cmd_passcat;
    if (strlen(line) > CMD_MAXCONTINUE) {
      disperr("The length of this command is > the maximum command string allowed.");
      return -1;
    }
    keyword = line;
  } else {
    while (*p == ' ') p++;
    size_t len = strcspn(p, " ");
    if (len > CMD_MAXKEYWORD) {
      if (!Selection_on) {
        disperr("The length of this command is > the maximum command string allowed.");
        return -1;
      }
    } else {
      keyword.assign(p, len);
    }
    p += len;
    const Cmd_keyword_rec *table = Cmds_cat[cat].keywords;
    for (int i = 0; !keyword.empty() && table && table[i].keyword[0]; i++) {
      if (strcasecmp(table[i].keyword, keyword.c_str()) == 0) {
        kw_row = i;
        cmd_id = table[i].cmd_id;
        slot = (table[i].type == 'm' || table[i].type == 'u') ? 0 : table[i].slot;
        break;
      }
    }
    char type = kw_row >= 0 ? table[kw_row].type : '\0';
    if (type == 'b' || strcasecmp(keyword.c_str(), "select_begin") == 0) {
      Call_processor = 0;
      Selection_on = 1;
      Command_proc_err = 0;
      snprintf(Selection_cat, sizeof Selection_cat, "%s", Cmds_cat[cat].name);
    } else if (type == 'e' || strcasecmp(keyword.c_str(), "select_end") == 0) {
      Call_processor = 1;
      Selection_on = 0;
    } else if (Selection_on) {
      // Any other line would be swallowed without running: it is refused,
      // naming the block that waits for its end.
      if (!is_id_line(line)) {
        char msg[CMD_MAXCONTINUE + 300];
        snprintf(msg, sizeof msg,
                 "The line \"%s\" was not run: a selection block is open (%s select_begin "
                 "without its select_end), and only lines of ids may come before "
                 "\"%s select_end\".",
                 line, Selection_cat, Selection_cat);
        disperr(msg);
        Command_proc_err = 1;
        return -1;
      }
      if (read_id_line(line) < 0) return -1;
    } else {
      while (*p == ' ') p++;
      if (strlen(p) > CMD_MAXPARAMS) {
        disperr("Parameter list is greater than the maximum possible.");
        return -1;
      }
      params = p;
      Call_processor = 1;
    }
  }

  int result = cat;
  const Cmd_keyword_rec *row = keyword_row(cat, kw_row);
  size_t bad_len = 0;
  const char *bad = Call_processor == 1 && row && (row->type == 'd' || row->type == 'f')
                        ? not_finite_word(params.c_str(), &bad_len)
                        : nullptr;
  if (bad) {
    // A value beyond a float (inf, nan, 1e999) never reaches a processor.
    Selection_ids.clear();
    disperr(value_refusal(cat, row->keyword, std::string(bad, bad_len)).c_str());
    Command_proc_err = 1;
    return -1;
  }
  if (Call_processor == 1) {
    Cmd_proc_fn proc = slot == 1 ? Cmds_cat[cat].alt_proc : Cmds_cat[cat].proc;
    int nids = (int)Selection_ids.size();
    const int lost = Servers_lost_count;
    const int err_before = Command_proc_err;
    // A processor may run lines of its own: each keeps its own refusal.
    std::string outer_refusal;
    outer_refusal.swap(Param_refusal);
    const bool outermost = Line_depth == 0;
    if (outermost && Cmd_line_pending_bracket) Cmd_line_pending_bracket(1);
    const bool outer_taken = Keyword_taken;
    Keyword_taken = false;
    Line_depth++;
    int r = proc ? proc(line, catword, keyword.c_str(), params.c_str(), cat, kw_row, cmd_id,
                        nids ? Selection_ids.data() : nullptr, nids)
                 : -1;
    Line_depth--;
    const bool taken = Keyword_taken;
    Keyword_taken = outer_taken;
    if (outermost && Cmd_line_pending_bracket) Cmd_line_pending_bracket(0);
    if (r == -1 || (!err_before && Command_proc_err)) {
      // A processor that read the words itself refused none by name: the
      // first value that is no number is named after its message.
      if (Param_refusal.empty() && row && (row->type == 'd' || row->type == 'f') &&
          params.compare(0, 2, "??") != 0) {
        const std::string word = first_bad_value(params, row->nvalues);
        if (!word.empty()) Param_refusal = value_refusal(cat, row->keyword, word);
      }
      if (!Param_refusal.empty()) disperr(Param_refusal.c_str());
      // A mistyped category word is named: the processor's own message
      // names the category the line fell to.
      if (continuation && line[n] == ':')
        show_error("\"%s\" is not a command category; the line was taken as a continuation of "
                   "\"%s\".",
                   std::string(line, n + 1).c_str(), Cmd_passcat[0] ? Cmd_passcat : Cmds_cat[cat].name);
      // So is a keyword that the category has not, after whatever its
      // processor said (the selection block's words reach every processor
      // whether its table holds them or not).
      else if (kw_row == CMD_NOT_FOUND && !taken && strcasecmp(keyword.c_str(), "select_begin") != 0 &&
               strcasecmp(keyword.c_str(), "select_end") != 0)
        disperr(keyword_refusal(cat, keyword).c_str());
    }
    Param_refusal.swap(outer_refusal);
    Selection_ids.clear();
    // A server that stopped answering in the line's exchange left its work
    // undone, whatever the processor made of the rest: the line failed.
    if (Servers_lost_count != lost) {
      Command_proc_err = 1;
      r = -1;
    }
    if (r == -1) result = -1;
  }
  return result;
}

static int Last_line_refused = 0;

int cmd_last_line_refused() { return Last_line_refused; }

int cmd_process_and_refresh(const char *line) {
  const int err_before = Command_proc_err;
  const unsigned long owed = redraw_soon_work_held();
  int r = cmd_process(line);
  Last_line_refused = r == -1 || (!err_before && Command_proc_err);
  if (r == -1) {
    cmd_playinterrupt();
    snprintf(Cmd_lastcat, sizeof Cmd_lastcat, "%s", "nomatch");
    cmd_refresh();
    unset_working_cursor();
    return -1;
  }
  if (r == -100) return -100;
  // A line whose lists wait with its drawing (one of a run of part copies)
  // leaves the refresh of the dialogs to wait with them: it passes over
  // every part.
  if (redraw_soon_work_held() != owed) {
    cmd_checkrefresh(line);
    if (!Cmd_play_continue_flag) redraw_soon_work(cmd_refresh);
  } else {
    cmd_anirefresh(line);
  }
  return r;
}

char *cmd_process_question(const char *params) {
  std::string prompt;
  for (const char *q = params + 2; *q; q++) {
    if (q[0] == '\\' && q[1] == 'n') {
      prompt += " \n";
      q++;
    } else {
      prompt += *q;
    }
  }
  char answer[327] = "";
  screen_prompt(prompt.c_str(), "Interactive Command Prompt", answer, (int)sizeof answer, 0);
  if (!answer[0]) return nullptr;
  char *copy = strdup(answer);
  if (!copy) disperr("Error allocating memory for command value.");
  return copy;
}

int cmd_numbers_finite(const char *text) {
  size_t len = 0;
  return not_finite_word(text, &len) ? 0 : 1;
}

int cmd_value_int(float v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483648.0f) return INT_MAX;  // 2^31
  if (v <= -2147483648.0f) return INT_MIN;
  return (int)v;
}

const char *const Cmd_no_value_entered = "No value entered.  Error processing commands.";

int cmd_param_asked(const char **params, char **answer, const char *unanswered) {
  *answer = nullptr;
  if ((*params)[0] != '?' || (*params)[1] != '?') return 1;
  *answer = cmd_process_question(*params);
  if (*answer) {
    *params = *answer;
    return 1;
  }
  if (unanswered) {
    disperr(unanswered);
    return -1;
  }
  *params = "";
  return 1;
}

int cmd_param_text(const char *params, char *out, size_t size, const char *unanswered) {
  char *answer = nullptr;
  if (cmd_param_asked(&params, &answer, unanswered) < 0) return -1;
  while (*params == ' ' || *params == '\t') params++;
  snprintf(out, size, "%s", params);
  free(answer);
  size_t len = strlen(out);
  while (len > 0 && (out[len - 1] == ' ' || out[len - 1] == '\t' || out[len - 1] == '\n'))
    out[--len] = 0;
  return 1;
}

int cmd_process_params(int cat_index, int kw_row, const char *params, float *values) {
  const Cmd_keyword_rec *row = keyword_row(cat_index, kw_row);
  if (!row || !params || !values) {
    fprintf(stderr, "Internal Quivane error: bad partype value for this command: %s.\n", "");
    return -1;
  }
  char *answer = nullptr;
  if (cmd_param_asked(&params, &answer, Cmd_no_value_entered) < 0) return -1;
  int result = 1;
  const char *p = params;
  switch (row->type) {
    case 'd':
    case 'f':
      for (int i = 0; i < row->nvalues && result == 1; i++) {
        while (*p == ' ' || *p == '\t') p++;
        // The whole word is the number: "12abc" is not 12.
        const std::string word(p, strcspn(p, " \t"));
        p += word.size();
        double v = 0.0;
        const Number_text_verdict verdict =
            row->type == 'd' ? read_int_word(word, &v) : read_number_text(word.c_str(), float_range(), &v);
        if (verdict != NUMBER_TEXT_OK) {
          refuse_value(value_refusal(cat_index, row->keyword, word, verdict,
                                     row->type == 'd' ? Int_value_range : float_range()));
          result = -1;
        } else {
          values[i] = (float)v;
        }
      }
      break;
    case 'n':
      values[0] = strcasecmp(params, On) == 0 ? 1.0f : 0.0f;
      break;
    case 'o':
      values[0] = 1.0f;
      fprintf(stderr,
              "Internal Quivane error, cmd_process_params: Need to implement one of many commands.\n");
      break;
    case 'i':
      break;
    default:
      fprintf(stderr, "Internal Quivane error: bad partype value for this command: %s.\n",
              row->keyword);
      result = -1;
      break;
  }
  free(answer);
  return result;
}

int cmd_process_strparams(const char *params, int cat_index, int kw_row) {
  const Cmd_keyword_rec *row = keyword_row(cat_index, kw_row);
  if (!row || !params) {
    fprintf(stderr, "cmd_process_strparam: Internal Quivane command process error.\n");
    return -1;
  }
  char *answer = nullptr;
  if (cmd_param_asked(&params, &answer, Cmd_no_value_entered) < 0) return -1;
  int result = -1;
  if (!row->options) {
    fprintf(stderr, "cmd_process_strparam: Internal Quivane command process error.\n");
  } else {
    int i = 0;
    for (; row->options[i].keyword[0]; i++)
      if (strcasecmp(row->options[i].keyword, params) == 0) break;
    if (row->options[i].keyword[0])
      result = row->options[i].value;
    else
      show_error("%s %s -> Incorrect parameter.", Cmds_cat[cat_index].name, row->keyword);
  }
  free(answer);
  return result;
}
