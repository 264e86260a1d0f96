// The stand-in server's options (see options.h).  Owns Srv_opts, the -stall
// choice and the -die and -silent fault modes, set once at start-up.
#include "options.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/env_number.h"
#include "base/number_text.h"
#include "requests/requests.h"
#include "server.h"

// Turns the server's command line into global settings, driven by one table whose rows hold an
// option's name, its word count, its number range and a function that stores the result.
// parse_options finds the row for an argument, take checks the words after it and calls the row's
// function, and the index then jumps past those words. The environment is consulted after the
// loop, so it fills just what the command line left unset. Text settings are kept as pointers into
// argv, which must therefore outlive them.
Srv_options_rec Srv_opts = {nullptr, 1106,    nullptr, nullptr, 0, 0,   0,
                            nullptr, nullptr, nullptr, nullptr, nullptr, 0, -1.0f};
Request_fault Die_at;
Request_fault Silent_at;

static const char *Stall_at = nullptr;  // -stall: the value whose sending stops half-way; null none

// Splits at the last colon, so "a:b:3" gives keyword "a:b" and count 3, while a text without a
// colon keeps count 1. A text such as ":3" leaves an empty keyword and is refused.
bool Request_fault::parse(const char *text) {
  keyword = text;
  const size_t colon = keyword.rfind(':');
  count = 1;
  if (colon != std::string::npos) {
    double n = 0.0;
    if (read_number_text(keyword.c_str() + colon + 1, whole_range(1, INT_MAX), &n) != NUMBER_TEXT_OK)
      return false;
    count = (int)n;
    // Cut after the number is read, because the number is read from this same string.
    keyword.erase(colon);
  }
  return !keyword.empty();
}

// Gives 0 for every value while no -stall was given, since the null test comes before strcmp.
int srv_stalls_at(const char *what) { return Stall_at && !strcmp(Stall_at, what); }

// The functions capture nothing, which lets them convert to the plain pointer in apply. The short
// ones use the comma operator to assign and then return true.
static const Srv_option_rec Options[] = {
    {"-c", 1, false, 0, 0, "the client's host",
     [](char **w, long long) { return Srv_opts.host = w[0], true; }},
    {"-ports", 1, true, 1, 65535, "a port number",
     [](char **, long long n) { return Srv_opts.port = (int)n, true; }},
    {"-pipe", 2, false, 0, 0, "two named pipes",
     [](char **w, long long) {
       Srv_opts.pipe1 = w[0];
       Srv_opts.pipe2 = w[1];
       return true;
     }},
    {"-security", 1, true, 0, INT_MAX, "the security number",
     [](char **, long long n) {
       // A separate flag, because 0 is itself an accepted security number.
       Srv_opts.security = 1;
       Srv_opts.security_number = (int)n;
       return true;
     }},
    {"-readerdbg", 0, false, 0, 0, "", [](char **, long long) { return Srv_opts.reader_dbg = 1, true; }},
    {"-log", 1, false, 0, 0, "a log file", [](char **w, long long) { return Srv_opts.log_path = w[0], true; }},
    {"-version", 1, false, 0, 0, "a version text",
     [](char **w, long long) { return Srv_opts.version = w[0], true; }},
    {"-host", 1, false, 0, 0, "a host name",
     [](char **w, long long) { return Srv_opts.host_name = w[0], true; }},
    {"-data", 1, false, 0, 0, "a dataset file", [](char **w, long long) { return Srv_opts.data = w[0], true; }},
    {"-result", 1, false, 0, 0, "a solution file",
     [](char **w, long long) { return Srv_opts.result = w[0], true; }},
    {"-summary", 0, false, 0, 0, "", [](char **, long long) { return Srv_opts.summary = 1, true; }},
    {"-stall", 1, false, 0, 0, "version or ccp_set_cwd",
     [](char **w, long long) {
       Stall_at = w[0];
       return !strcmp(w[0], "version") || !strcmp(w[0], "ccp_set_cwd");
     }},
    {"-free_mb", 1, false, 0, 0, "a number of MB from 0",
     [](char **w, long long) {
       double mb = 0.0;
       // The lower bound 0 keeps a given value apart from the initial -1, which means unset; the
       // upper bound fits in a float.
       if (read_number_text(w[0], float_range(0.0, 1e30), &mb) != NUMBER_TEXT_OK) return false;
       Srv_opts.free_mb = (float)mb;
       return true;
     }},
    {"-die", 1, false, 0, 0, "KEYWORD or KEYWORD:N (N from 1)",
     [](char **w, long long) { return Die_at.parse(w[0]); }},
    {"-silent", 1, false, 0, 0, "KEYWORD or KEYWORD:N (N from 1)",
     [](char **w, long long) { return Silent_at.parse(w[0]); }},
};

const Srv_option_rec *srv_option_table(int *count) {
  *count = (int)(sizeof Options / sizeof Options[0]);
  return Options;
}

void server_usage() {
  fprintf(stderr,
          "USAGE: quivane7.server [-c host [-ports N]] [-pipe p1 p2] [-security N]\n"
          "                       [-readerdbg] [-log FILE] [-version TEXT] [-host NAME]\n"
          "                       [-data FILE [-result FILE]] [-summary] [-stall version|ccp_set_cwd]\n"
          "                       [-die KEYWORD[:N]] [-silent KEYWORD[:N]] [-free_mb MB]\n"
          "Without -c or -pipe it loads the -data file, prints the summary when asked\n"
          "and ends: 0 when the file was read.\n");
}

// The words of row o at argv[i + 1...], applied; false with the refusal.
static bool take(const Srv_option_rec &o, int argc, char **argv, int i) {
  // The last word sits at i + o.words and must lie below argc: "-pipe p1" has argc 3 and i 1, so 3
  // >= 3 refuses it.
  if (i + o.words >= argc) {
    fprintf(stderr, "quivane7.server: %s wants %s.\n", o.name, o.wants);
    return false;
  }
  char **words = argv + i + 1;
  for (int k = 0; k < o.words; k++)
    if (!words[k][0]) {
      fprintf(stderr, "quivane7.server: %s wants %s, not ''.\n", o.name, o.wants);
      return false;
    }
  double n = 0.0;
  const Number_range range = whole_range((long)o.low, (long)o.high);
  // Rows without a number skip the reading, so their function receives 0.
  if (o.number && read_number_text(words[0], range, &n) != NUMBER_TEXT_OK) {
    fprintf(stderr, "quivane7.server: %s wants %s from %lld to %lld, not '%s'.\n", o.name, o.wants,
            o.low, o.high, words[0]);
    return false;
  }
  if (!o.apply(words, (long long)n)) {
    fprintf(stderr, "quivane7.server: %s wants %s, not '%s'.\n", o.name, o.wants, words[0]);
    return false;
  }
  return true;
}

int parse_options(int argc, char **argv) {
  for (int i = 1; i < argc; i++) {
    const char *a = argv[i];
    // An empty argument in an option's place is skipped, whereas take refuses one in a word's
    // place.
    if (!*a) continue;
    const Srv_option_rec *row = nullptr;
    for (const Srv_option_rec &o : Options)
      if (!strcmp(a, o.name)) row = &o;
    if (!row) {
      fprintf(stderr, "quivane7.server: Unknown option %s.\n", a);
      return -1;
    }
    if (!take(*row, argc, argv, i)) return -1;
    // Skips the words just used; the loop's own i++ then steps over the option itself.
    i += row->words;
  }
  if (!Srv_opts.host_name && getenv("QUIVANE7_SERVER_HOST") && *getenv("QUIVANE7_SERVER_HOST"))
    Srv_opts.host_name = getenv("QUIVANE7_SERVER_HOST");
  // Still negative means -free_mb was not given, so the option wins over the environment.
  if (Srv_opts.free_mb < 0.0f) {
    double mb = 0.0;
    const int got = env_number("QUIVANE7_SERVER_FREE_MB", &mb);
    if (got < 0) return -1;
    if (got > 0) Srv_opts.free_mb = (float)mb;
  }
  // A start needs a host, a pipe pair or a dataset.
  if (!Srv_opts.host && !Srv_opts.pipe1 && !Srv_opts.data) return -1;
  return 0;
}
