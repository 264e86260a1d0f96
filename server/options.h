// The stand-in server's command line: one table of its options, read into
// Srv_opts and the fault modes.  Every option that takes words says what
// they must be; a word that is not of its kind ends the start with a
// message naming the option and the word, the usage text and status 1.
#pragma once

#include <string>

// A request at whose N-th coming the server fails on purpose (-die, -silent).
struct Request_fault {
  std::string keyword;  // "" none
  int count = 0;        // the time it fails at (1 or more), counted down
  // KEYWORD or KEYWORD:N; false when it names no request or no time.
  bool parse(const char *text);
  // Counts a request; true at the time it fails.
  bool now(const char *kw) { return !keyword.empty() && keyword == kw && --count == 0; }
};
extern Request_fault Die_at;     // -die: the request whose reply it dies in
extern Request_fault Silent_at;  // -silent: the request it never begins to answer

// One option.  words: how many words it takes after it (0 to 2), each
// non-empty; a numeric option's word is a whole number from low to high.
// apply sets what the option sets from its words; false when a word is
// not of the option's kind (wants says what it must be).
struct Srv_option_rec {
  const char *name;
  int words;
  bool number;
  long long low, high;
  const char *wants;
  bool (*apply)(char **words, long long number);
};

// The options, and their count.
const Srv_option_rec *srv_option_table(int *count);

// Fills Srv_opts and the fault modes from argv; 0, or -1 when the line
// cannot be used (the refusal is on standard error).
int parse_options(int argc, char **argv);
void server_usage();
