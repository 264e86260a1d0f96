// The fuzz harness of make fuzz: damaged data files and series fed to the
// stand-in's readers, damaged full-backup archives restored into a client,
// server deaths at each cut point of a request exchange, and command lines
// of hostile values for every keyword of every category. Every run is drawn
// from a fixed seed and its run number, so one run can be done again alone.
// A run fails on a crash, a hang, a sanitizer report or a broken result.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace fuzz {

struct Options {
  uint64_t seed = 109;
  long runs = 40000;         // file runs (readers and series)
  long cuts = -1;            // server-death runs, -1 every cut point
  long commands = -1;        // command lines, -1 every keyword with every value
  long archives = -1;        // damaged archives, -1 every kind on every file
  long only = -1;            // the one run of each mode to do, -1 all
  int jobs = 2;              // children side by side (file runs)
  int run_seconds = 10;      // a run's time limit
  long run_bytes = 2L << 30; // memory a run may add
  std::vector<std::string> modes = {"files", "archive", "deaths", "commands"};
  std::string findings;      // where the inputs of failed runs are kept
  bool verbose = false;
};

// The outcome of one mode: runs by result, and the failures said.
struct Tally {
  std::string mode;
  long runs = 0;
  std::map<std::string, long> results;  // "refused", "loaded", "ok", "crash", ...
  std::vector<std::string> failures;    // one line each
  long failed = 0;
  void count(const std::string &result) {
    runs++;
    results[result]++;
  }
  void fail(const std::string &kind, const std::string &what);
};

// What a process's standard error shows of a sanitizer: "" none, else the
// report's first line.
std::string sanitizer_report(const std::string &err);

// The result of a forked child run under the limits: "ok" for exit 0, else
// "crash <signal>", "hang", "memory", "sanitizer: ...", "exit N".
std::string judge_child(int status, const std::string &err);

// Bounds the calling process (a forked child) for its next run: the CPU
// time and a wall-clock alarm of run_seconds, the address space to what it
// holds now plus run_bytes, no core files.
void limit_child(const Options &o);

// The first line of text (for summaries).
std::string first_line(const std::string &text);

void fuzz_files(const Options &o, Tally *t);
void fuzz_archive(const Options &o, Tally *t);
void fuzz_deaths(const Options &o, Tally *t);
void fuzz_commands(const Options &o, Tally *t);

// Keeps a failed run's input under the findings directory; the path.
std::string keep_finding(const Options &o, const std::string &name, const std::string &bytes);

}  // namespace fuzz
