// Damaged data files fed to the stand-in's readers, each read in a forked
// child under the run limits: the fixtures of the test data (legacy VTK
// files, PLOT3D grids with their solutions, numbered series of both) are
// damaged byte by byte (bit flips, random bytes, truncation, deleted,
// repeated and inserted pieces, NULs, splices of two files) and in their
// structure (number tokens made hostile, keywords swapped, lines deleted,
// repeated or swapped, binary words set to extreme values; series given
// missing, repeated, odd or unreadable step files). A run passes when the
// reader refuses with a message or loads a case that is consistent, whose
// representations compute and whose steps all load or are refused.
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "case_consistency.h"
#include "compute/compute.h"
#include "fuzz.h"
#include "harness.h"
#include "readers/readers.h"
#include "seeded_rng.h"

namespace fuzz {
namespace {

using qtest::Rng;

// A dataset of the test data: its files (one, a grid and its solution, or
// a series' files) by name, and which file is read.
struct Seed {
  std::string name;                                   // for reports
  std::vector<std::pair<std::string, std::string>> files;  // file name, bytes
  std::string grid, result;                           // names read (result may be empty)
  bool plot3d = false;
  bool series = false;
};

std::vector<std::string> dir_files(const std::string &dir) {
  std::vector<std::string> out;
  if (DIR *d = opendir(dir.c_str())) {
    while (dirent *e = readdir(d)) {
      std::string n = e->d_name;
      struct stat st;
      if (stat((dir + "/" + n).c_str(), &st) == 0 && S_ISREG(st.st_mode)) out.push_back(n);
    }
    closedir(d);
  }
  std::sort(out.begin(), out.end());
  return out;
}

bool ends_with(const std::string &s, const std::string &e) {
  return s.size() >= e.size() && s.compare(s.size() - e.size(), e.size(), e) == 0;
}

std::vector<std::string> subdirs(const std::string &dir) {
  std::vector<std::string> out;
  if (DIR *d = opendir(dir.c_str())) {
    while (dirent *e = readdir(d)) {
      std::string n = e->d_name;
      struct stat st;
      if (n[0] != '.' && stat((dir + "/" + n).c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        out.push_back(n);
    }
    closedir(d);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The datasets of the test data: every legacy VTK file, every PLOT3D grid
// (with the solution of its name when there is one), every series folder.
std::vector<Seed> load_seeds() {
  std::vector<Seed> seeds;
  const std::string data = qtest::test_data();
  for (const std::string &n : dir_files(data + "/vtk"))
    if (ends_with(n, ".vtk"))
      seeds.push_back({"vtk/" + n, {{n, qtest::read_file(data + "/vtk/" + n)}}, n, "", false, false});
  for (const std::string &n : dir_files(data + "/plot3d")) {
    if (!ends_with(n, ".xyz")) continue;
    Seed s{"plot3d/" + n, {{n, qtest::read_file(data + "/plot3d/" + n)}}, n, "", true, false};
    std::string q = n.substr(0, n.size() - 4) + ".q";
    std::string qtext = qtest::read_file(data + "/plot3d/" + q);
    if (!qtext.empty()) {
      s.files.push_back({q, qtext});
      s.result = q;
    }
    seeds.push_back(s);
  }
  for (const char *kind : {"vtk", "plot3d"})
    for (const std::string &sub : subdirs(data + "/" + kind)) {
      std::string dir = data + "/" + kind + "/" + sub;
      Seed s{std::string(kind) + "/" + sub + "/", {}, "", "", std::string(kind) == "plot3d", true};
      for (const std::string &n : dir_files(dir)) {
        s.files.push_back({n, qtest::read_file(dir + "/" + n)});
        if (s.plot3d ? ends_with(n, ".xyz") : s.grid.empty()) s.grid = n;
        if (s.plot3d && ends_with(n, ".q") && s.result.empty()) s.result = n;
      }
      if (!s.grid.empty()) seeds.push_back(s);
    }
  return seeds;
}

const char *const Hostile_numbers[] = {
    "0",    "-1",   "-5",   "1",     "2147483647", "2147483648", "-2147483648", "4294967296",
    "nan",  "inf",  "-inf", "1e38",  "1e39",       "-1e300",     "1e-45",       "9223372036854775807",
    "18446744073709551616", "",      "0x10",       "1.5",        "99999999999999999999999999"};
const char *const Vtk_words[] = {
    "POINTS", "CELLS", "CELL_TYPES", "POINT_DATA", "CELL_DATA", "SCALARS", "VECTORS", "NORMALS",
    "TENSORS", "FIELD", "LOOKUP_TABLE", "DIMENSIONS", "ORIGIN", "SPACING", "ASCII", "BINARY",
    "DATASET", "UNSTRUCTURED_GRID", "POLYDATA", "STRUCTURED_GRID", "STRUCTURED_POINTS",
    "RECTILINEAR_GRID", "X_COORDINATES", "POLYGONS", "LINES", "VERTICES", "TRIANGLE_STRIPS",
    "float", "double", "int", "char", "unsigned_char", "long", "vtktypeint64", "bit", "string",
    "COLOR_SCALARS", "TEXTURE_COORDINATES", "METADATA", "OFFSETS", "CONNECTIVITY", "default"};
const uint32_t Hostile_words[] = {0x7fffffffu, 0xfffffffbu, 0x80000000u, 0u, 0xffffffffu, 1u,
                                  0x7f800000u, 0x7fc00000u};

// Positions of the tokens of a text: (start, length).
std::vector<std::pair<size_t, size_t>> tokens(const std::string &s, bool numbers_only) {
  std::vector<std::pair<size_t, size_t>> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && isspace((unsigned char)s[i])) i++;
    size_t b = i;
    while (i < s.size() && !isspace((unsigned char)s[i])) i++;
    if (i == b) continue;
    unsigned char c0 = (unsigned char)s[b];
    bool number = isdigit(c0) || c0 == '-' || c0 == '+' || c0 == '.';
    if (!numbers_only || number) out.push_back({b, i - b});
    if (out.size() > 200000) break;
  }
  return out;
}

std::vector<std::pair<size_t, size_t>> lines_of(const std::string &s) {
  std::vector<std::pair<size_t, size_t>> out;
  size_t b = 0;
  while (b < s.size()) {
    size_t e = s.find('\n', b);
    e = e == std::string::npos ? s.size() : e + 1;
    out.push_back({b, e - b});
    b = e;
  }
  return out;
}

size_t at(Rng &r, const std::string &s) { return s.empty() ? 0 : (size_t)r.pick((int)s.size()); }

// One damage to bytes; what was done into what.
void damage(Rng &r, std::string *s, const std::string &other, std::string *what) {
  std::string &b = *s;
  char buf[160];
  switch (r.pick(15)) {
    case 0: {  // bit flips
      int n = 1 + r.pick(4);
      for (int i = 0; i < n && !b.empty(); i++) b[at(r, b)] ^= (char)(1 << r.pick(8));
      snprintf(buf, sizeof buf, "%d bit flips", n);
      break;
    }
    case 1: {  // random bytes over
      size_t p = at(r, b);
      int n = 1 + r.pick(8);
      for (int i = 0; i < n && p + i < b.size(); i++) b[p + i] = (char)r.next();
      snprintf(buf, sizeof buf, "%d random bytes at %zu", n, p);
      break;
    }
    case 2: {  // truncation
      size_t p = r.pick(4) ? at(r, b) : (b.empty() ? 0 : b.size() - 1);
      b.resize(p);
      snprintf(buf, sizeof buf, "truncated at %zu", p);
      break;
    }
    case 3: {  // a piece deleted
      size_t p = at(r, b), n = std::min(b.size() - p, (size_t)1 + r.pick(64));
      b.erase(p, n);
      snprintf(buf, sizeof buf, "%zu bytes deleted at %zu", n, p);
      break;
    }
    case 4: {  // a piece repeated
      size_t p = at(r, b), n = std::min(b.size() - p, (size_t)1 + r.pick(256));
      b.insert(p, b.substr(p, n));
      snprintf(buf, sizeof buf, "%zu bytes repeated at %zu", n, p);
      break;
    }
    case 5: {  // NULs or random bytes inserted
      size_t p = at(r, b);
      int n = 1 + r.pick(8);
      bool nul = r.pick(2);
      std::string in;
      for (int i = 0; i < n; i++) in += nul ? '\0' : (char)r.next();
      b.insert(p, in);
      snprintf(buf, sizeof buf, "%d %s inserted at %zu", n, nul ? "NULs" : "random bytes", p);
      break;
    }
    case 6: {  // a splice: this file's head, another's tail
      size_t p = at(r, b), q = at(r, other);
      b = b.substr(0, p) + other.substr(q);
      snprintf(buf, sizeof buf, "spliced at %zu with another file from %zu", p, q);
      break;
    }
    case 7:
    case 8:
    case 9: {  // a number token made hostile
      auto t = tokens(b, true);
      if (t.empty()) return damage(r, s, other, what);
      auto k = t[r.pick((int)t.size())];
      const char *v = Hostile_numbers[r.pick((int)(sizeof Hostile_numbers / sizeof *Hostile_numbers))];
      b.replace(k.first, k.second, v);
      snprintf(buf, sizeof buf, "number at %zu -> '%s'", k.first, v);
      break;
    }
    case 10: {  // a word replaced by a keyword
      auto t = tokens(b, false);
      if (t.empty()) return damage(r, s, other, what);
      auto k = t[r.pick((int)t.size())];
      const char *v = Vtk_words[r.pick((int)(sizeof Vtk_words / sizeof *Vtk_words))];
      b.replace(k.first, k.second, v);
      snprintf(buf, sizeof buf, "word at %zu -> %s", k.first, v);
      break;
    }
    case 11: {  // a line deleted
      auto l = lines_of(b);
      if (l.empty()) return damage(r, s, other, what);
      auto k = l[r.pick((int)l.size())];
      b.erase(k.first, k.second);
      snprintf(buf, sizeof buf, "line at %zu deleted", k.first);
      break;
    }
    case 12: {  // a line repeated, or two lines swapped
      auto l = lines_of(b);
      if (l.size() < 2) return damage(r, s, other, what);
      auto k = l[r.pick((int)l.size())], m = l[r.pick((int)l.size())];
      if (r.pick(2)) {
        b.insert(k.first, b.substr(k.first, k.second));
        snprintf(buf, sizeof buf, "line at %zu repeated", k.first);
      } else {
        if (k.first > m.first) std::swap(k, m);
        if (k.first == m.first) return damage(r, s, other, what);
        std::string a = b.substr(k.first, k.second), c = b.substr(m.first, m.second);
        b.replace(m.first, m.second, a);
        b.replace(k.first, k.second, c);
        snprintf(buf, sizeof buf, "lines at %zu and %zu swapped", k.first, m.first);
      }
      break;
    }
    default: {  // a 4-byte word (aligned) set to an extreme value, either byte order
      if (b.size() < 4) return damage(r, s, other, what);
      size_t p = at(r, b) & ~(size_t)3;
      if (p + 4 > b.size()) p = b.size() - 4;
      uint32_t w = Hostile_words[r.pick((int)(sizeof Hostile_words / sizeof *Hostile_words))];
      bool big = r.pick(2);
      for (int i = 0; i < 4; i++) b[p + i] = (char)(w >> (big ? 24 - 8 * i : 8 * i));
      snprintf(buf, sizeof buf, "word at %zu -> 0x%08x %s", p, w, big ? "big-endian" : "little-endian");
      break;
    }
  }
  if (!what->empty()) *what += "; ";
  *what += buf;
}

// What a series may be given besides damaged files: step files missing,
// repeated under another number, named oddly, or not regular files.
void series_damage(Rng &r, Seed *s, const std::string &dir, std::string *what) {
  std::string stem = s->files.back().first;
  size_t us = stem.rfind('_');
  std::string base = us == std::string::npos ? "x" : stem.substr(0, us);
  std::string ext = stem.substr(stem.rfind('.'));
  auto name = [&](const std::string &num) { return base + "_" + num + ext; };
  std::string piece;
  switch (r.pick(6)) {
    case 0: {  // a step file removed
      size_t k = (size_t)r.pick((int)s->files.size());
      piece = "without " + s->files[k].first;
      if (s->files[k].first != s->grid) s->files.erase(s->files.begin() + k);
      break;
    }
    case 1:  // one step under two numbers
      s->files.push_back({name("1"), s->files.back().second});
      piece = "with " + name("1");
      break;
    case 2: {
      const char *nums[] = {"99999999999999999999", "2147483648", "-1", "", "0x2", "00000000000000000000007"};
      std::string n = nums[r.pick(6)];
      s->files.push_back({name(n), s->files.back().second});
      piece = "with " + name(n);
      break;
    }
    case 3:  // a folder by a step's name
      mkdir((dir + "/" + name("0009")).c_str(), 0755);
      piece = "with a folder " + name("0009");
      break;
    case 4:  // a FIFO by a step's name: never opened for reading
      mkfifo((dir + "/" + name("0010")).c_str(), 0644);
      piece = "with a FIFO " + name("0010");
      break;
    default:  // an empty step file
      s->files.push_back({name("0011"), ""});
      piece = "with an empty " + name("0011");
      break;
  }
  *what += (what->empty() ? "" : "; ") + piece;
}

// The files of run i of the seed, written into dir; what was damaged.
std::string make_run(const std::vector<Seed> &seeds, uint64_t seed, long i, const std::string &dir,
                     Seed *out) {
  Rng r(seed * 1000003u + (uint64_t)i);
  *out = seeds[r.pick((int)seeds.size())];
  std::string what;
  int n = 1 + (r.pick(4) == 0 ? r.pick(3) : 0);
  for (int k = 0; k < n; k++) {
    auto &f = out->files[r.pick((int)out->files.size())];
    const auto &other = seeds[r.pick((int)seeds.size())].files[0].second;
    std::string one;
    damage(r, &f.second, other, &one);
    what += (what.empty() ? "" : "; ") + f.first + ": " + one;
  }
  if (out->series && r.pick(3) == 0) series_damage(r, out, dir, &what);
  for (const auto &f : out->files) qtest::write_file(dir + "/" + f.first, f.second);
  return what;
}

// In the child: reads the case, then its steps and representations.
// READ_LOADED (consistent), READ_REFUSED (with a message), READ_INCONSISTENT
// or READ_SILENT (refused without a message), said on stderr.
enum { READ_LOADED = 0, READ_REFUSED = 1, READ_INCONSISTENT = 3, READ_SILENT = 4 };
int read_run(const Seed &s, const std::string &dir, Rng &r) {
  Ds_case_rec c;
  std::string err;
  std::string grid = dir + "/" + s.grid, result = s.result.empty() ? "" : dir + "/" + s.result;
  int got;
  if (s.plot3d && r.pick(2)) {
    // The settings a user may give, right or wrong.
    P3d_settings set = {r.pick(3) - 1, r.pick(3) - 1, r.pick(4) - 1, r.pick(4)};
    if (set.dims == 0) set.dims = -1;
    P3d_settings judged;
    std::string why;
    p3d_judge(grid, &judged, &why);
    got = read_format(&c, READ_PLOT3D, grid, result, set, &err);
  } else {
    got = read_dataset(&c, grid, result, &err);
  }
  if (got < 0) {
    if (err.empty()) {
      fprintf(stderr, "refused without a message\n");
      return READ_SILENT;
    }
    return READ_REFUSED;
  }
  std::string bad = qtest::case_inconsistency(c);
  for (size_t step = 0; step < c.times.size() && bad.empty(); step++) {
    std::string why;
    if (ds_step_load(&c, (int)step, &why) == 0) {
      bad = qtest::case_inconsistency(c);
    } else if (why.empty()) {
      bad = "step " + std::to_string(step) + " refused without a message";
    }
  }
  std::string why;
  for (int step : {-1, (int)c.times.size(), INT_MAX})
    if (bad.empty() && ds_step_load(&c, step, &why) == 0) bad = "step " + std::to_string(step) + " loaded";
  if (!bad.empty()) {
    fprintf(stderr, "loaded inconsistent: %s\n", bad.c_str());
    return READ_INCONSISTENT;
  }
  for (Ds_part_rec &p : c.parts)
    for (int kind : {0, 1, 2, 3, 5}) ds_rep(&p, kind, 30);
  return READ_LOADED;
}

int remove_entry(const char *path, const struct stat *, int, struct FTW *) { return remove(path); }

void remove_tree(const std::string &dir) { nftw(dir.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS); }

// Runs are read in batches, one forked child a batch: a fork of a program
// under the sanitizers costs more than most reads. The child says on its
// progress file when each run starts and how it ended; a child that dies
// names its run by the start it said last, and the batch goes on in a new
// child from the next run.
const long BATCH = 64;

struct Slot {
  pid_t pid = -1;
  long from = -1, to = -1;  // runs [from, to) of its batch
  std::string dir, err_path, progress_path;
};

// In the child: runs [from, to), each in a fresh folder under the limits.
[[noreturn]] void batch_child(const Options &o, const std::vector<Seed> &seeds, const Slot &sl) {
  int e = open(sl.err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  int nul = open("/dev/null", O_RDWR);
  dup2(nul, 0);
  dup2(nul, 1);
  dup2(e, 2);
  int progress = open(sl.progress_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644);
  for (long run = sl.from; run < sl.to; run++) {
    // A fresh folder for the run (a series may have left a FIFO or folder).
    remove_tree(sl.dir);
    mkdir(sl.dir.c_str(), 0755);
    Seed s;
    make_run(seeds, o.seed, run, sl.dir, &s);
    std::string line = "start " + std::to_string(run) + "\n";
    if (write(progress, line.data(), line.size()) < 0) _exit(5);
    limit_child(o);
    Rng r(o.seed * 7919u + (uint64_t)run);
    int code = read_run(s, sl.dir, r);
    line = "end " + std::to_string(run) + " " + std::to_string(code) + "\n";
    if (write(progress, line.data(), line.size()) < 0) _exit(5);
  }
  _exit(0);
}

}  // namespace

void fuzz_files(const Options &o, Tally *t) {
  std::vector<Seed> seeds = load_seeds();
  if (seeds.empty()) {
    t->fail("setup", "no test data under " + qtest::test_data());
    return;
  }
  qtest::TempDir work("qfuzzfiles");
  std::vector<Slot> slots((size_t)o.jobs);
  for (size_t k = 0; k < slots.size(); k++) {
    slots[k].dir = work.file("run" + std::to_string(k));
    slots[k].err_path = work.file("err" + std::to_string(k));
    slots[k].progress_path = work.file("progress" + std::to_string(k));
  }
  long first = o.only >= 0 ? o.only : 0, last = o.only >= 0 ? o.only + 1 : o.runs;
  long next = first, running = 0, done = 0;
  // A failed run: its files made again and kept, the failure said.
  auto failed = [&](long run, const std::string &label, const std::string &said) {
    qtest::TempDir again("qfuzzfail");
    Seed s;
    std::string what = make_run(seeds, o.seed, run, again.path(), &s);
    std::string kept;
    for (const auto &f : dir_files(again.path()))
      kept = keep_finding(o, "files-" + std::to_string(run) + "-" + f, qtest::read_file(again.file(f)));
    t->fail(label, "run " + std::to_string(run) + " (" + s.name + ": " + what + ") " + said +
                       (kept.empty() ? "" : " [kept in " + o.findings + "]"));
  };
  auto finish = [&](Slot &sl, int status) {
    std::string progress = qtest::read_file(sl.progress_path);
    std::string err = qtest::read_file(sl.err_path);
    long started = -1, ended = -1;
    size_t b = 0;
    while (b < progress.size()) {
      size_t e = progress.find('\n', b);
      if (e == std::string::npos) break;
      std::string line = progress.substr(b, e - b);
      b = e + 1;
      long run = 0;
      int code = 0;
      if (sscanf(line.c_str(), "start %ld", &run) == 1) {
        started = run;
      } else if (sscanf(line.c_str(), "end %ld %d", &run, &code) == 2) {
        ended = run;
        if (code == READ_LOADED || code == READ_REFUSED) {
          t->count(code == READ_LOADED ? "loaded" : "refused");
        } else {
          failed(run, code == READ_INCONSISTENT ? "inconsistent" : code == READ_SILENT ? "silent refusal"
                                                                                      : "exit " + std::to_string(code),
                 "");
        }
      }
    }
    std::string result = judge_child(status, err);
    if (result != "ok" || started != ended) {
      // The run it started last did not end.
      std::string report = sanitizer_report(err);
      if (started >= 0 && started != ended) {
        failed(started, result == "ok" ? "exit" : result, first_line(report.empty() ? err : report));
        if (!o.findings.empty()) keep_finding(o, "files-" + std::to_string(started) + ".stderr", err);
      } else {
        t->fail(result, "a batch child (runs " + std::to_string(sl.from) + " to " + std::to_string(sl.to) +
                            ") outside a run: " + first_line(report.empty() ? err : report));
      }
      // The rest of the batch in a new child.
      long resume = std::max(started, ended) + 1;
      if (resume > sl.from && resume < sl.to) {
        sl.from = resume;
        sl.pid = -1;
        running--;
        return true;
      }
    }
    sl.pid = -1;
    running--;
    return false;
  };
  auto pending = [&] {
    for (const Slot &sl : slots)
      if (sl.pid < 0 && sl.from >= 0 && sl.from < sl.to) return true;
    return false;
  };
  while (next < last || running > 0 || pending()) {
    for (Slot &sl : slots) {
      if (sl.pid > 0) continue;
      if (sl.from < 0 || sl.from >= sl.to) {
        if (next >= last) continue;
        sl.from = next;
        sl.to = std::min(last, next + BATCH);
        next = sl.to;
      }
      fflush(stdout);
      fflush(stderr);
      pid_t pid = fork();
      if (pid == 0) batch_child(o, seeds, sl);
      sl.pid = pid;
      running++;
    }
    int status = 0;
    pid_t ended = waitpid(-1, &status, 0);
    if (ended < 0) break;
    for (Slot &sl : slots)
      if (sl.pid == ended) {
        long before = t->runs;
        if (!finish(sl, status)) sl.from = sl.to;
        done += t->runs - before;
      }
    if (done / 1000 != (done - BATCH) / 1000 && done > 0) fprintf(stderr, "[files] %ld runs\n", done);
  }
}

}  // namespace fuzz
