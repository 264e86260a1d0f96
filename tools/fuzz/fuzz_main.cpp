// quivane_fuzz [--seed S] [--runs N] [--cuts N] [--commands N] [--archives N]
//              [--only RUN] [--jobs J] [--modes files,archive,deaths,commands]
//              [--skip MODE] [--findings DIR] [--run-mb MB] [--run-seconds S]
//              [--verbose]
// Runs the modes in turn, prints a summary and ends with 1 when any run
// failed (a crash, hang, sanitizer report or broken result), else 0.
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "app/app_init.h"
#include "fuzz.h"

namespace fuzz {

void Tally::fail(const std::string &kind, const std::string &what) {
  count(kind);
  failed++;
  failures.push_back(kind + ": " + what);
  fprintf(stderr, "[%s] FAILED %s: %s\n", mode.c_str(), kind.c_str(), what.c_str());
}

std::string first_line(const std::string &text) { return text.substr(0, text.find('\n')); }

std::string sanitizer_report(const std::string &err) {
  for (const char *mark : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                           "ERROR: UndefinedBehaviorSanitizer", "WARNING: AddressSanitizer"}) {
    size_t at = err.find(mark);
    if (at == std::string::npos) continue;
    size_t from = err.rfind('\n', at);
    from = from == std::string::npos ? 0 : from + 1;
    return first_line(err.substr(from));
  }
  return "";
}

std::string judge_child(int status, const std::string &err) {
  std::string report = sanitizer_report(err);
  if (err.find("allocator is out of memory") != std::string::npos ||
      err.find("requested allocation size") != std::string::npos ||
      err.find("std::bad_alloc") != std::string::npos)
    return "memory";
  if (!report.empty()) return "sanitizer: " + report;
  if (WIFSIGNALED(status)) {
    int sig = WTERMSIG(status);
    if (sig == SIGALRM || sig == SIGXCPU) return "hang";
    return std::string("crash ") + strsignal(sig);
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "ok";
  return "exit " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
}

static long vm_size_bytes() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmSize:", 0) == 0) return atol(line.c_str() + 7) * 1024;
  return -1;
}

void limit_child(const Options &o) {
  struct rlimit none = {0, 0};
  setrlimit(RLIMIT_CORE, &none);
  // Soft limits only, from what the process has used so far, so that the
  // next run of a batch gets its own: the CPU time, and the address space
  // (the sanitizer's shadow is reserved at start and counts here).
  struct rusage used;
  getrusage(RUSAGE_SELF, &used);
  struct rlimit cpu;
  getrlimit(RLIMIT_CPU, &cpu);
  cpu.rlim_cur = (rlim_t)(used.ru_utime.tv_sec + used.ru_stime.tv_sec + 1 + o.run_seconds);
  setrlimit(RLIMIT_CPU, &cpu);
  long now = vm_size_bytes();
  struct rlimit as;
  getrlimit(RLIMIT_AS, &as);
  if (now > 0) {
    as.rlim_cur = (rlim_t)(now + o.run_bytes);
    setrlimit(RLIMIT_AS, &as);
  }
  alarm((unsigned)o.run_seconds);
}

std::string keep_finding(const Options &o, const std::string &name, const std::string &bytes) {
  if (o.findings.empty()) return "";
  mkdir(o.findings.c_str(), 0755);
  std::string path = o.findings + "/" + name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

}  // namespace fuzz

namespace {

std::vector<std::string> split_commas(const std::string &s) {
  std::vector<std::string> out;
  std::stringstream in(s);
  std::string w;
  while (std::getline(in, w, ','))
    if (!w.empty()) out.push_back(w);
  return out;
}

int usage() {
  fprintf(stderr,
          "USAGE: quivane_fuzz [--seed S] [--runs N] [--cuts N] [--commands N] [--archives N]\n"
          "                    [--only RUN] [--jobs J] [--modes files,archive,deaths,commands]\n"
          "                    [--skip MODE] [--findings DIR] [--run-mb MB] [--run-seconds S]\n"
          "                    [--verbose]\n");
  return 2;
}

}  // namespace

int main(int argc, char **argv) {
  fuzz::Options o;
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    bool more = i + 1 < argc;
    auto number = [&](long *v) {
      if (!more) return false;
      char *end = nullptr;
      *v = strtol(argv[++i], &end, 10);
      return *end == '\0';
    };
    long v = 0;
    if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--modes" && more) {
      o.modes = split_commas(argv[++i]);
    } else if (a == "--skip" && more) {
      std::string m = argv[++i];
      o.modes.erase(std::remove(o.modes.begin(), o.modes.end(), m), o.modes.end());
    } else if (a == "--findings" && more) {
      o.findings = argv[++i];
    } else if (a == "--seed" && number(&v)) {
      o.seed = (uint64_t)v;
    } else if (a == "--runs" && number(&v)) {
      o.runs = v;
    } else if (a == "--cuts" && number(&v)) {
      o.cuts = v;
    } else if (a == "--commands" && number(&v)) {
      o.commands = v;
    } else if (a == "--archives" && number(&v)) {
      o.archives = v;
    } else if (a == "--only" && number(&v)) {
      o.only = v;
    } else if (a == "--run-mb" && number(&v) && v > 0) {
      o.run_bytes = v << 20;
    } else if (a == "--run-seconds" && number(&v) && v > 0) {
      o.run_seconds = (int)v;
    } else if (a == "--jobs" && number(&v) && v > 0) {
      o.jobs = (int)v;
    } else {
      return usage();
    }
  }
  // Each run is a child of its own: one compute thread each, rather than a
  // pool of threads started again in every child.
  setenv("OMP_NUM_THREADS", "1", 0);
  // A link the far end closed is a failed write here, not the end.
  signal(SIGPIPE, SIG_IGN);
  // The command tables, as the client installs them at start.
  app_init();

  std::vector<fuzz::Tally> tallies;
  for (const std::string &m : o.modes) {
    fuzz::Tally t;
    t.mode = m;
    fprintf(stderr, "[%s] seed %llu\n", m.c_str(), (unsigned long long)o.seed);
    if (m == "files") {
      fuzz::fuzz_files(o, &t);
    } else if (m == "archive") {
      fuzz::fuzz_archive(o, &t);
    } else if (m == "deaths") {
      fuzz::fuzz_deaths(o, &t);
    } else if (m == "commands") {
      fuzz::fuzz_commands(o, &t);
    } else {
      fprintf(stderr, "quivane_fuzz: no mode %s\n", m.c_str());
      return usage();
    }
    tallies.push_back(t);
  }

  long failed = 0;
  printf("fuzz summary (seed %llu)\n", (unsigned long long)o.seed);
  for (const fuzz::Tally &t : tallies) {
    printf("  %-9s %7ld runs, %ld failed:", t.mode.c_str(), t.runs, t.failed);
    for (const auto &r : t.results) printf(" %s %ld;", r.first.c_str(), r.second);
    printf("\n");
    size_t shown = 0;
    for (const std::string &f : t.failures)
      if (shown++ < 20) printf("    %s\n", f.c_str());
    if (t.failures.size() > shown) printf("    ... and %zu more\n", t.failures.size() - shown);
    failed += t.failed;
  }
  printf("%s\n", failed ? "FAILED" : "passed");
  return failed ? 1 : 0;
}
