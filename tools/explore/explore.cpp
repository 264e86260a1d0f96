// quivane_explore: walks random sessions of the real client, driven over its
// external command link with the real stand-in server under a private Xvfb,
// and checks each session against the program itself.
//
//   quivane_explore [--seed N] [--minutes M] [--setup plain|small|mgd]
//                   [--out DIR] [--steps N]     explore; report in DIR
//   quivane_explore --list                      the actions there are
//   quivane_explore --check FILE                plays a finding's lines and
//                                               says whether it still shows
//
// The actions are read from the client's own command tables (every category
// and keyword, as the client registers them at start), so a keyword added
// later is walked without a change here; the values of each keyword come
// from generators by the keyword's type letter and option list: good
// values, edge values and bad ones, and the selections (parts, frames,
// viewports, ...) from the tables' select_begin rows with random numbers.
//
// Checks: every line is answered within a bounded wait, the client runs
// and no sanitizer report appears; a save answered ok wrote its file and
// the file reads back; a refused line leaves the picture and the part count
// as they were; the session record played in a fresh client gives the same
// picture, every line answered; a context saved now and restored in a fresh
// client on the same model gives the same picture and the same parts.
// A finding is shrunk to the fewest actions that still show it and written
// as a file of lines (tests/data/explore_findings style).
//
// The explorer acts only through the driver's lines and reads back only the
// screen and the files.
#include <dirent.h>
#include <sys/stat.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_init.h"
#include "case_servers.h"
#include "client/cmd_tables.h"
#include "client_proc.h"
#include "driver_client.h"
#include "harness.h"
#include "model_client.h"
#include "screenshot.h"

namespace {

using Clock = std::chrono::steady_clock;

// ---- set-ups and models ---------------------------------------------------

struct Setup {
  std::string name;
  std::vector<std::string> args;
  int width, height;
};

const std::vector<Setup> &setups() {
  static const std::vector<Setup> all = {
      {"plain", {}, 1280, 1024},
      {"small", {"-smallscreen"}, 1024, 768},
      {"mgd", {"-smallscreen", "-mgd", "$DISPLAY", "-mgdpos", "500x768+524+0"}, 1024, 768},
  };
  return all;
}

const Setup *find_setup(const std::string &name) {
  for (const Setup &s : setups())
    if (s.name == name) return &s;
  return nullptr;
}

// A small model whose results are known: the lines that read it and build
// its parts ("{data}" the test data folder), and its variables.
struct Model {
  std::string name;
  std::vector<std::string> build;
  std::vector<std::string> variables;
};

std::vector<std::string> case_lines(const std::string &folder, const std::string &file) {
  return {"data: format case",      "data: path {data}/" + folder, "data: geometry " + file,
          "data: read",             "data_partbuild: begin",       "data_partbuild: select_all",
          "data_partbuild: create", "data_partbuild: end"};
}

std::vector<std::string> plot3d_lines(const std::string &geometry, const std::string &result,
                                      const std::string &read_as, bool iblank, int zones,
                                      int nodes, int step) {
  std::vector<std::string> l = {"data: format plot3d",
                                "data: path {data}/plot3d",
                                "data: geometry " + geometry,
                                "data: result " + result,
                                std::string("data: plot3diblank ") + (iblank ? "ON" : "OFF"),
                                "data: plot3dmulti_zone " + std::string(zones > 1 ? "ON" : "OFF"),
                                "data: plot3dread_as " + read_as,
                                "data: plot3ddimension 3d",
                                "data: read",
                                "data_partbuild: plot3ddomain inside",
                                "data_partbuild: plot3dselect_zone_begin"};
  std::string z;
  for (int i = 1; i <= zones; i++) z += (i > 1 ? " " : "") + std::to_string(i);
  l.push_back(z);
  const std::string s = std::to_string(step);
  l.push_back("data_partbuild: plot3dselect_zone_end");
  if (nodes > 0)
    for (const char *index : {"i", "j", "k"})
      l.push_back(std::string("data_partbuild: plot3dnoderange_") + index + " 1 " +
                  std::to_string(nodes));
  l.push_back("data_partbuild: plot3dstep " + s + " " + s + " " + s);
  l.push_back("data_partbuild: create");
  l.push_back("data_partbuild: end");
  return l;
}

const std::vector<Model> &models() {
  static const std::vector<Model> all = {
      {"mixed", case_lines("vtk", "mixed.vtk"), {"temperature", "velocity", "pressure", "stress"}},
      {"series",
       case_lines("vtk/series", "mixed_0000.vtk"),
       {"temperature", "velocity", "pressure", "stress"}},
      {"two_blocks", case_lines("vtk", "two_blocks.vtk"), {"f"}},
      {"grid", case_lines("vtk", "grid4.vtk"), {"f"}},
      {"block", plot3d_lines("demo16.xyz", "demo16.q", "fortran_binary", false, 1, 16, 1),
       {"Density", "Energy", "Momentum"}},
      {"block_steps", plot3d_lines("demo16.xyz", "demo16.q", "fortran_binary", false, 1, 16, 2),
       {"Density", "Energy", "Momentum"}},
      {"zones", plot3d_lines("zones3_c.xyz", "zones3_c.q", "c_binary", true, 3, 0, 1),
       {"Density", "Energy", "Momentum"}},
  };
  return all;
}

const Model *find_model(const std::string &name) {
  for (const Model &m : models())
    if (m.name == name) return &m;
  return nullptr;
}

// ---- the actions, from the client's tables ---------------------------------

struct Keyword {
  std::string category;  // with its colon
  std::string keyword;
  int nvalues = 0;
  char type = 'z';
  std::vector<std::string> options;
  bool selection = false;  // the category's select_begin row
};

struct Category {
  std::string name;
  std::set<std::string> keywords;
};

// Lines the explorer does not walk: they end the session on purpose, run
// programs of the user's choosing, or set the delay the explorer's own
// bounded waits rely on.
bool left_out(const std::string &category, const std::string &keyword) {
  static const std::set<std::string> categories = {"shell:"};
  static const std::set<std::string> lines = {
      "command: delay",    "connect: machine",  "connect: executable",
      "connect: login_id", "connect: directory", "file: quit",
      "file: exit"};
  return categories.count(category) || lines.count(category + " " + keyword);
}

struct Tables {
  std::vector<Keyword> keywords;  // every walkable keyword
  std::map<std::string, Category> categories;
  int left_out = 0;
};

Tables read_tables() {
  app_init();  // the command tables of this process, as the client has them
  Tables t;
  for (int k = 0; k < CMD_NCATEGORIES; k++) {
    const Cmd_category_rec &cat = Cmds_cat[k];
    Category &c = t.categories[cat.name];
    c.name = cat.name;
    for (const Cmd_keyword_rec *kw = cat.keywords; kw && kw->keyword[0]; kw++) {
      if (kw->keyword[0] == '.' || kw->type == 'e') continue;
      if (c.keywords.count(kw->keyword)) continue;  // a table shared by two rows
      c.keywords.insert(kw->keyword);
      if (left_out(cat.name, kw->keyword)) {
        t.left_out++;
        continue;
      }
      Keyword w;
      w.category = cat.name;
      w.keyword = kw->keyword;
      w.nvalues = kw->nvalues;
      w.type = kw->type;
      w.selection = kw->type == 'b';
      for (const Cmd_option_rec *o = kw->options; o && o->keyword[0]; o++)
        w.options.push_back(o->keyword);
      t.keywords.push_back(w);
    }
  }
  return t;
}

// An action: one or a few lines sent together (a selection block, an
// edit between its begin and end), named by the keyword it walks.
struct Action {
  std::vector<std::string> lines;
  std::string key;         // "category keyword"
  std::string file;        // the file a save names ("{out}/..."), or ""
  bool single = true;      // one line alone: a refusal of it must change nothing
};

class Generator {
 public:
  Generator(const Tables &t, unsigned long seed) : tables_(t), rng_(seed) {}
  std::mt19937_64 &rng() { return rng_; }
  int pick(int n) { return n <= 0 ? 0 : (int)(rng_() % (unsigned long)n); }
  bool chance(int percent) { return pick(100) < percent; }
  template <class T>
  const T &one(const std::vector<T> &v) { return v[pick((int)v.size())]; }

  Action next(const Model &m) {
    const Keyword &k = tables_.keywords[pick((int)tables_.keywords.size())];
    return action(k, m);
  }

  Action action(const Keyword &k, const Model &m) {
    Action a;
    a.key = k.category + " " + k.keyword;
    if (k.selection) {
      a.single = false;
      a.lines.push_back(a.key);
      const int n = 1 + pick(3);
      std::string ids;
      for (int i = 0; i < n; i++) ids += " " + number();
      a.lines.push_back(ids);
      a.lines.push_back(k.category + " select_end");
      return a;
    }
    std::string line = a.key;
    const std::string v = values(k, m, &a.file);
    if (!v.empty()) line += " " + v;
    const Category &cat = tables_.categories.at(k.category);
    const bool modify = cat.keywords.count("modify_begin") && cat.keywords.count("modify_end") &&
                        k.keyword.find("modify_") != 0;
    const bool block = cat.keywords.count("begin") && cat.keywords.count("end") &&
                       k.keyword != "begin" && k.keyword != "end";
    if (modify && chance(60)) {
      a.single = false;
      a.lines = {k.category + " modify_begin", line, k.category + " modify_end"};
    } else if (block && chance(50)) {
      a.single = false;
      a.lines = {k.category + " begin", line};
      if (cat.keywords.count("create") && k.keyword != "create" && chance(50))
        a.lines.push_back(k.category + " create");
      a.lines.push_back(k.category + " end");
    } else {
      a.lines = {line};
    }
    return a;
  }

 private:
  // Numbers: parts, frames, viewports, steps, counts.
  std::string number() {
    const int r = pick(100);
    if (r < 80) return std::to_string(pick(6));
    static const char *edge[] = {"-1", "99", "100000", "2147483647", "0"};
    if (r < 95) return edge[pick(5)];
    static const char *bad[] = {"x", "1.5", "--"};
    return bad[pick(3)];
  }
  std::string real() {
    const int r = pick(100);
    if (r < 80) {
      char t[32];
      snprintf(t, sizeof t, "%g", (double)(pick(41) - 20) / 4.0);
      return t;
    }
    static const char *edge[] = {"0", "1e30", "-1e30", "1e-30", "360", "-360"};
    if (r < 95) return edge[pick(6)];
    static const char *bad[] = {"nan", "inf", "abc", "1e999"};
    return bad[pick(4)];
  }
  std::string variable(const Model &m) {
    const int r = pick(100);
    if (r < 85) return one(m.variables);
    static const char *other[] = {"none", "no_such_variable", "coordinates"};
    return other[pick(3)];
  }
  // Free text: a file in the session's folder for keywords that name one,
  // else a word; an edge or a bad text now and then.
  std::string text(const Keyword &k, std::string *file) {
    static const char *file_words[] = {"file", "save", "print", "path", "dir", "export",
                                       "restore", "macro", "write", "name"};
    bool names_file = false;
    for (const char *w : file_words) names_file |= k.keyword.find(w) != std::string::npos;
    const int r = pick(100);
    if (names_file && r < 80) {
      static const char *ext[] = {"", ".txt", ".ctx", ".tif", ".jpg", ".ps", ".cmd"};
      const std::string f = "{out}/f" + std::to_string(pick(1000)) + ext[pick(7)];
      *file = f;
      return f;
    }
    if (r < 80) {
      static const char *words[] = {"abc", "Title", "1", "x y", "part"};
      return words[pick(5)];
    }
    if (r < 90) return std::string(200 + pick(100), 'w');
    static const char *bad[] = {"/no/such/folder/x", "\"", "{out}/../../x"};
    return bad[pick(3)];
  }
  std::string values(const Keyword &k, const Model &m, std::string *file) {
    std::string out;
    auto add = [&](const std::string &v) { out += (out.empty() ? "" : " ") + v; };
    const int n = std::max(1, k.nvalues);
    switch (k.type) {
      case 'z':
      case 'o':
        if (chance(5)) add(real());  // a value where none is taken
        break;
      case 'd':
        for (int i = 0; i < n; i++) add(number());
        if (chance(5)) add(number());  // one too many
        if (chance(5) && !out.empty()) out = "";  // none
        break;
      case 'f':
        for (int i = 0; i < n; i++) add(real());
        if (chance(5)) out = out.substr(0, out.rfind(' ') == std::string::npos ? 0 : out.rfind(' '));
        break;
      case 'n': {
        static const char *w[] = {"ON", "OFF", "on", "off"};
        add(chance(90) ? w[pick(4)] : "maybe");
        break;
      }
      case 's':
        if (!k.options.empty() && chance(85)) {
          add(one(k.options));
        } else if (!k.options.empty() && chance(50)) {
          add("no_such_option");
        } else {
          add(text(k, file));
        }
        break;
      case 'v':
        add(variable(m));
        break;
      case 'p':
        add(variable(m));
        if (chance(50)) add(std::to_string(pick(4) - 1));
        break;
      case 'm':
      case 'u':
      case 'i':
      default:
        for (int i = 0; i < n; i++) add(chance(50) ? number() : chance(50) ? real() : variable(m));
        break;
    }
    return out;
  }

  const Tables &tables_;
  std::mt19937_64 rng_;
};

// ---- a session of the real client ------------------------------------------

std::string replaced(std::string s, const std::string &from, const std::string &to) {
  for (size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size())
    s.replace(at, from.size(), to);
  return s;
}


// Pixels of a and b whose colours differ by more than 40 in a byte; -1
// when they cannot be compared.
long pixels_off(const qtest::Pixels &a, const qtest::Pixels &b) {
  if (!a.ok() || !b.ok() || a.w != b.w || a.h != b.h) return -1;
  long n = 0;
  for (size_t i = 0; i + 2 < a.rgb.size(); i += 3)
    for (int c = 0; c < 3; c++)
      if (std::abs((int)a.rgb[i + c] - (int)b.rgb[i + c]) > 40) {
        n++;
        break;
      }
  return n;
}

// Where the pictures of a difference are kept ("" nowhere).
std::string Keep_dir, Keep_tag;
int Kept = 0;

// Keeps the two pictures of a difference in Keep_dir; their names, for the report.
std::string keep_pair(const std::string &a, const std::string &b) {
  if (Keep_dir.empty()) return "";
  const std::string n = Keep_dir + "/diff-" + Keep_tag + std::to_string(++Kept);
  qtest::write_file(n + "-want.ppm", qtest::read_file(a));
  qtest::write_file(n + "-got.ppm", qtest::read_file(b));
  return " (pictures " + n + "-want.ppm, " + n + "-got.ppm)";
}

// Whether two pictures agree within the tolerance (a two-thousandth of the area).
bool same_picture(const qtest::Pixels &a, const qtest::Pixels &b, long *off) {
  *off = pixels_off(a, b);
  return *off >= 0 && *off <= (long)a.w * a.h / 2000;
}

bool sanitizer_report(const std::string &err) {
  return err.find("runtime error:") != std::string::npos ||
         err.find("AddressSanitizer") != std::string::npos ||
         err.find("LeakSanitizer") != std::string::npos;
}

class Session {
 public:
  Session(const Setup &s, const Model &m, const std::string &extra_arg = "")
      : setup_(s), model_(m) {
    std::vector<std::string> args = {"-c"};
    args.insert(args.end(), s.args.begin(), s.args.end());
    if (!extra_arg.empty()) args.push_back(extra_arg);
    // A user who has read this version's release notes: their viewer,
    // opened at the first start of a version, would cover the pictures.
    c_ = std::make_unique<qtest::DrivenClient>(
        args, qtest::source_home(), s.width, s.height,
        std::map<std::string, std::string>{{".quivane7/.quivane_releasenotes_read", "7.10\n"}});
    if (!c_->xvfb.ok()) {
      why_ = "the display did not start";
      return;
    }
    if (c_->connect_driver() != "Hello Command Driver") {
      why_ = "the driver was not served: " + c_->client->err();
      return;
    }
    if (send("command: delay 0") != "ok") {
      why_ = "command: delay 0 refused";
      return;
    }
    ok_ = true;
  }
  ~Session() {
    if (c_ && c_->client && c_->client->running() && c_->driver.connected()) {
      c_->driver.send_only("quit");
      if (c_->client->wait_exit(std::chrono::seconds(20)) < 0) c_->client->stop(SIGKILL);
    }
  }
  bool ok() const { return ok_; }
  const std::string &why() const { return why_; }
  bool build() {
    for (const std::string &l : model_.build) {
      const size_t from = err().size();
      if (send(l) != "ok") {
        why_ = "the model's line " + l + " was refused: " + err_since(from);
        return false;
      }
    }
    return true;
  }
  // What the client wrote on its standard error from offset from on (at
  // most its first n characters).
  std::string err_since(size_t from, size_t n = 1500) const {
    const std::string e = err();
    if (from > e.size()) from = e.size();
    return e.substr(from, n);
  }
  std::string path(const std::string &line) const {
    return replaced(replaced(line, "{out}", files_.path()), "{data}", qtest::test_data());
  }
  // One line, its answer ("ok", "ERROR", "<fail>" when none came in time).
  std::string send(const std::string &line) {
    return c_->driver.send(path(line), 60000);
  }
  bool running() { return c_->client->running(); }
  std::string err() const { return c_->client->err(); }
  std::string tail_of_err(size_t n = 1500) const {
    const std::string e = err();
    return e.size() > n ? e.substr(e.size() - n) : e;
  }
  qtest::Pixels picture(const std::string &name) {
    return qtest::settled_graphics(*c_, files_.file(name + ".ppm"));
  }
  int parts() { return c_->first_free_part() - 1; }
  std::string record() const { return qtest::read_file(qtest::session_record_name(err())); }
  const std::string &display() const { return c_->xvfb.display(); }
  const qtest::TempDir &files() const { return files_; }
  const Setup &setup() const { return setup_; }
  const Model &model() const { return model_; }
  int exit_status() { return c_->client->wait_exit(std::chrono::seconds(5)); }

 private:
  const Setup &setup_;
  const Model &model_;
  qtest::TempDir files_{"qexplore"};
  std::unique_ptr<qtest::DrivenClient> c_;
  bool ok_ = false;
  std::string why_;
};

// ---- findings --------------------------------------------------------------

// What a finding is of; each kind is checked the same way when found and
// when its shrunk lines are played again.
// In the order their findings are shrunk.
enum class Kind { Crash, Hang, Sanitizer, NoFile, RestoreDiffers, ReplayDiffers, RefusalChanged };

const char *kind_name(Kind k) {
  switch (k) {
    case Kind::Crash: return "crash";
    case Kind::Hang: return "hang";
    case Kind::Sanitizer: return "sanitizer";
    case Kind::NoFile: return "save-wrote-nothing";
    case Kind::RefusalChanged: return "refusal-changed";
    case Kind::ReplayDiffers: return "replay-differs";
    case Kind::RestoreDiffers: return "restore-differs";
  }
  return "?";
}

bool kind_of(const std::string &name, Kind *k) {
  for (Kind c : {Kind::Crash, Kind::Hang, Kind::Sanitizer, Kind::NoFile, Kind::RefusalChanged,
                 Kind::ReplayDiffers, Kind::RestoreDiffers})
    if (name == kind_name(c)) {
      *k = c;
      return true;
    }
  return false;
}

// The key of an action that is the explorer's count of the parts.
const char *const Part_count = "explore: count the parts";

struct Finding {
  Kind kind = Kind::Crash;
  std::string setup, model, what, shot;
  std::vector<Action> actions;  // the walk up to it; the last one shows it
  std::vector<Action> shrunk;
  bool tried = false, reproduced = false;
  double shrink_s = 0;
};

// Whether a keyword saves into the file it names: one that begins with
// "save", "print" or "export" (not a setting such as "image_printer_command";
// not "file: save_geometric_entities", which the "file:" category accepts
// and leaves to "savegeom:").
bool is_save(const std::string &key) {
  if (key == "file: save_geometric_entities") return false;
  const std::string kw = key.substr(key.find(' ') + 1);
  for (const char *w : {"save", "print", "export"})
    if (kw.compare(0, strlen(w), w) == 0 && (kw.size() == strlen(w) || kw[strlen(w)] == '_'))
      return true;
  return false;
}


// After a save answered ok: "" when it wrote the file it names (or files or
// a folder beginning with its name, its own endings put on) and a picture
// saved reads back; else what is wrong.
std::string save_missing(const std::string &f, const Action &a) {
  const size_t slash = f.rfind('/');
  const std::string dir = f.substr(0, slash), base = f.substr(slash + 1);
  const std::string stem = base.substr(0, base.find('.'));
  std::vector<std::string> written;
  if (DIR *d = opendir(dir.c_str())) {
    while (dirent *e = readdir(d)) {
      const std::string name = e->d_name;
      if (name.compare(0, stem.size(), stem) == 0 && (name.size() == stem.size() || name[stem.size()] == '.' || name[stem.size()] == '_'))
        written.push_back(dir + "/" + name);  // (a file of no constants is empty)
    }
    closedir(d);
  }
  if (written.empty()) return a.lines.back() + " answered ok and wrote no file " + f + "[.*]";
  if (a.key.find("image") != std::string::npos)
    for (const std::string &w : written) {
      const std::string ext = w.substr(w.rfind('.') + 1);
      if ((ext == "tif" || ext == "jpg" || ext == "ppm" || ext == "png") && !qtest::read_pixels(w).ok())
        return a.lines.back() + " answered ok and " + w + " does not read back as a picture";
    }
  return "";
}

// Plays the actions in a session: the answer of each line, stopping at the
// first "<fail>" or when the client is gone.
struct Played {
  bool all_sent = true;
  bool gone = false, silent = false, sanitized = false;
  std::string last_answer;
};

Played play(Session &s, const std::vector<Action> &actions, size_t count) {
  Played p;
  for (size_t i = 0; i < count && i < actions.size(); i++) {
    // The explorer's own count of the parts (selections by number, lines
    // of the session too), made again where the walk made it.
    if (actions[i].key == Part_count) s.parts();
    for (const std::string &l : actions[i].lines) {
      p.last_answer = s.send(l);
      if (p.last_answer == "<fail>") {
        p.all_sent = false;
        p.gone = !s.running();
        p.silent = !p.gone;
        p.sanitized = sanitizer_report(s.err());
        return p;
      }
    }
  }
  p.sanitized = sanitizer_report(s.err());
  return p;
}

// The session's record played in a fresh client: empty when it gives the
// same picture with every line answered, else what differed.
std::string replay_differs(Session &s, const std::string &tag) {
  const qtest::Pixels want = s.picture(tag + "-before-replay");
  const std::string rec = s.record();
  if (rec.compare(0, 8, "VERSION ") != 0) return "no session record";
  const std::string copy = s.files().file(tag + "-record.cmd");
  qtest::write_file(copy, rec);
  Session fresh(s.setup(), s.model());
  if (!fresh.ok()) return "";  // not the session's fault
  const size_t from = fresh.err().size();
  const std::string a = fresh.send("play: " + copy);
  if (a != "ok") {
    std::string kept;
    if (!Keep_dir.empty()) {
      kept = Keep_dir + "/record-" + Keep_tag + std::to_string(++Kept) + ".cmd";
      qtest::write_file(kept, rec);
      kept = " (record " + kept + ")";
    }
    return "the record played in a fresh client was answered " + a + kept + ": " +
           fresh.err_since(from, 600);
  }
  const qtest::Pixels got = fresh.picture(tag + "-replayed");
  long off = 0;
  if (!same_picture(want, got, &off))
    return std::to_string(off) + " pixels of the replayed picture differ (" +
           std::to_string(want.w) + "x" + std::to_string(want.h) + " against " +
           std::to_string(got.w) + "x" + std::to_string(got.h) + ")" +
           keep_pair(s.files().file(tag + "-before-replay.ppm"),
                     fresh.files().file(tag + "-replayed.ppm"));
  return "";
}

// A context saved now and restored in a fresh client on the same model:
// empty when the picture and the part count agree, else what differed.
std::string restore_differs(Session &s, const std::string &tag) {
  const std::string ctx = s.files().file(tag + ".ctx");
  if (s.send("file: save_context " + ctx) != "ok") return "";  // a refusal is checked elsewhere
  if (qtest::read_file(ctx).empty()) return "file: save_context answered ok and wrote nothing";
  const qtest::Pixels want = s.picture(tag + "-before-restore");
  const int parts = s.parts();
  Session fresh(s.setup(), s.model());
  if (!fresh.ok() || !fresh.build()) return "";
  const size_t from = fresh.err().size();
  const std::string a = fresh.send("file: restore_context " + ctx);
  if (a != "ok")
    return "the context restored in a fresh client was answered " + a + ": " +
           fresh.err_since(from, 600);
  const int got_parts = fresh.parts();
  if (got_parts != parts)
    return "the restored context holds " + std::to_string(got_parts) + " parts, the session " +
           std::to_string(parts);
  // The part count's selection made in both, the pictures compared.
  const qtest::Pixels again = s.picture(tag + "-session");
  const qtest::Pixels got = fresh.picture(tag + "-restored");
  long off = 0;
  if (!same_picture(again, got, &off))
    return std::to_string(off) + " pixels of the restored picture differ" +
           keep_pair(s.files().file(tag + "-session.ppm"), fresh.files().file(tag + "-restored.ppm"));
  (void)want;
  return "";
}

// Whether the picture goes on changing by itself (an animation running, a
// pulse): then a difference after a refused line is not the line's.
bool moving(Session &s, const qtest::Pixels &after) {
  long off = 0;
  const qtest::Pixels again = s.picture("again");
  return !same_picture(after, again, &off);
}

// Whether the finding's kind shows after the actions, in a fresh session:
// what showed, or "" when it did not.
std::string shows(Kind kind, const Setup &setup, const Model &model,
                  const std::vector<Action> &actions) {
  Session s(setup, model);
  if (!s.ok() || !s.build()) {
    fprintf(stderr, "[explore] a session to check did not start: %s\n", s.why().c_str());
    return "";
  }
  const size_t n = actions.size();
  switch (kind) {
    case Kind::Crash: {
      const Played p = play(s, actions, n);
      return p.gone ? "the client ended (status " + std::to_string(s.exit_status()) + "): " +
                          s.tail_of_err(800)
                    : "";
    }
    case Kind::Hang: {
      const Played p = play(s, actions, n);
      return p.silent ? "no answer within the wait, the client running" : "";
    }
    case Kind::Sanitizer: {
      const Played p = play(s, actions, n);
      return p.sanitized ? s.tail_of_err(1500) : "";
    }
    case Kind::NoFile: {
      const Played p = play(s, actions, n);
      if (!p.all_sent || p.last_answer != "ok" || n == 0) return "";
      return save_missing(s.path(actions.back().file), actions.back());
    }
    case Kind::RefusalChanged: {
      if (n == 0) return "";
      const Played p = play(s, actions, n - 1);
      if (!p.all_sent) return "";
      const int before_parts = s.parts();
      const qtest::Pixels before = s.picture("refusal-before");
      const std::string answer = s.send(actions.back().lines.front());
      if (answer != "ERROR") return "";
      const qtest::Pixels after = s.picture("refusal-after");
      const int after_parts = s.parts();
      long off = 0;
      if (after_parts != before_parts)
        return "a refused line changed the part count from " + std::to_string(before_parts) +
               " to " + std::to_string(after_parts);
      if (!same_picture(before, after, &off) && !moving(s, after))
        return "a refused line changed " + std::to_string(off) + " pixels of the picture";
      return "";
    }
    case Kind::ReplayDiffers: {
      const Played p = play(s, actions, n);
      if (!p.all_sent) return "";
      return replay_differs(s, "shrink");
    }
    case Kind::RestoreDiffers: {
      const Played p = play(s, actions, n);
      if (!p.all_sent) return "";
      return restore_differs(s, "shrink");
    }
  }
  return "";
}

// What a finding says, without what changes from one run to the next: its
// numbers, texts in quotes (the line named) and paths.
std::string signature(const std::string &what) {
  std::string out, word;
  bool quoted = false;
  auto flush = [&] {
    if (word.find('/') == std::string::npos) out += word;
    word.clear();
  };
  for (char c : what.substr(0, 200)) {
    if (c == '"') quoted = !quoted;
    if (quoted || c == '"' || isdigit((unsigned char)c)) continue;
    if (c == ' ' || c == '\n') {
      flush();
      out += ' ';
    } else {
      word += c;
    }
  }
  flush();
  return out.substr(0, 100);
}

// The fewest actions that still show the finding: chunks dropped, halves
// first, then single actions, while it still shows; the last action (the
// one a finding of an answer is about) is kept. Bounded by limit.
std::vector<Action> shrink(Kind kind, const Setup &setup, const Model &model,
                           std::vector<Action> actions, const std::string &what,
                           Clock::time_point limit) {
  // Fewer actions still show it when they show the same (another fault of
  // the same kind met on the way is not this one).
  const std::string want = signature(what);
  const bool keep_last = kind != Kind::ReplayDiffers && kind != Kind::RestoreDiffers;
  if (actions.size() <= (keep_last ? 1u : 0u)) return actions;
  for (size_t chunk = std::max<size_t>(1, actions.size() / 2); chunk >= 1; chunk /= 2) {
    bool dropped = true;
    while (dropped) {
      dropped = false;
      // (the actions kept shrink as chunks are dropped)
      for (size_t at = 0; at + chunk + (keep_last ? 1 : 0) <= actions.size() && Clock::now() < limit;) {
        std::vector<Action> fewer(actions.begin(), actions.begin() + at);
        fewer.insert(fewer.end(), actions.begin() + at + chunk, actions.end());
        if (signature(shows(kind, setup, model, fewer)) == want) {
          actions = fewer;
          dropped = true;
        } else {
          at += chunk;
        }
      }
      if (Clock::now() >= limit) return actions;
    }
    if (chunk == 1) break;
  }
  return actions;
}

std::string finding_text(const Finding &f, const std::vector<Action> &actions) {
  std::ostringstream o;
  o << "# kind: " << kind_name(f.kind) << "\n# setup: " << f.setup << "\n# model: " << f.model
    << "\n";
  std::string what = f.what;
  for (char &c : what)
    if (c == '\n') c = ' ';
  o << "# what: " << what.substr(0, 400) << "\n";
  for (const Action &a : actions) {
    o << "# step " << a.key << (a.file.empty() ? "" : " -> " + a.file) << "\n";
    for (const std::string &l : a.lines) o << l << "\n";
  }
  return o.str();
}

// Reads a finding file back: false when it is not one.
bool read_finding(const std::string &path, Finding *f) {
  std::istringstream in(qtest::read_file(path));
  std::string line;
  bool any = false;
  while (std::getline(in, line)) {
    auto field = [&](const char *name, std::string *to) {
      const std::string lead = std::string("# ") + name + ": ";
      if (line.compare(0, lead.size(), lead) != 0) return false;
      *to = line.substr(lead.size());
      return true;
    };
    std::string kind;
    if (field("kind", &kind)) {
      any = kind_of(kind, &f->kind);
    } else if (field("setup", &f->setup) || field("model", &f->model) || field("what", &f->what)) {
    } else if (line.compare(0, 7, "# step ") == 0) {
      Action a;
      a.key = line.substr(7);
      const size_t arrow = a.key.find(" -> ");
      if (arrow != std::string::npos) {
        a.file = a.key.substr(arrow + 4);
        a.key = a.key.substr(0, arrow);
      }
      f->actions.push_back(a);
    } else if (!f->actions.empty()) {
      f->actions.back().lines.push_back(line);
      f->actions.back().single = f->actions.back().lines.size() == 1;
    }
  }
  return any && find_setup(f->setup) && find_model(f->model);
}

// ---- the exploration ---------------------------------------------------------

struct Options {
  unsigned long seed = 1;
  double minutes = 5;
  std::string setup = "plain";
  std::string out = "build/explore";
  int steps = 40;  // actions a session walks before a new one starts
};

class Explorer {
 public:
  Explorer(const Options &o, const Tables &t) : o_(o), tables_(t), gen_(t, o.seed) {}

  void run() {
    const Setup &setup = *find_setup(o_.setup);
    const auto start = Clock::now();
    const auto end = start + std::chrono::milliseconds((long)(o_.minutes * 60000));
    mkdir(o_.out.c_str(), 0755);
    Keep_dir = o_.out;
    Keep_tag = std::to_string(o_.seed) + "-";
    while (Clock::now() < end) {
      const Model &model = gen_.one(models());
      sessions_++;
      log("session " + std::to_string(sessions_) + " on " + model.name);
      Session s(setup, model);
      if (!s.ok() || !s.build()) {
        log("  the session did not start: " + s.why().substr(0, 300));
        starts_failed_++;
        continue;
      }
      walk(s, setup, model, end);
    }
    seconds_ = std::chrono::duration<double>(Clock::now() - start).count();
    write_report();  // the walk's findings as they are, before the shrinking
    // The findings shrunk, after the walk (bounded per finding).
    const auto shrink_end =
        Clock::now() + std::chrono::milliseconds((long)(std::max(5.0, o_.minutes) * 60000));
    // The answers' findings first (a crash, a hang, a save that wrote
    // nothing), then restores and replays, then refusals.
    std::stable_sort(findings_.begin(), findings_.end(), [](const Finding &a, const Finding &b) {
      return (int)a.kind < (int)b.kind;
    });
    for (Finding &f : findings_) {
      const auto t0 = Clock::now();
      if (t0 >= shrink_end) {
        f.shrunk = f.actions;
        continue;
      }
      const Model &model = *find_model(f.model);
      f.tried = true;
      f.reproduced = signature(shows(f.kind, setup, model, f.actions)) == signature(f.what);
      f.shrunk = f.reproduced ? shrink(f.kind, setup, model, f.actions, f.what,
                                       std::min(shrink_end, t0 + std::chrono::minutes(3)))
                              : f.actions;
      f.shrink_s = std::chrono::duration<double>(Clock::now() - t0).count();
      log(std::string(kind_name(f.kind)) + (f.reproduced ? " shrunk to " : " did not show again; ") +
          std::to_string(f.shrunk.size()) + " actions");
    }
    write_report();
  }

 private:
  void log(const std::string &s) {
    printf("[explore %lu] %s\n", o_.seed, s.c_str());
    fflush(stdout);
  }

  // A finding seen: kept once for each kind and keyword.
  void found(Kind kind, Session &s, const std::vector<Action> &actions, const std::string &what) {
    // A difference on replay or restore is kept once for each message
    // (its numbers and paths aside): the walk's last action need not be
    // what made it.
    const std::string said = signature(what);
    const std::string key =
        std::string(kind_name(kind)) + " " +
        (kind == Kind::ReplayDiffers || kind == Kind::RestoreDiffers
             ? said
             : (actions.empty() ? "" : actions.back().key));
    if (!seen_.insert(key).second) return;
    Finding f;
    f.kind = kind;
    f.setup = s.setup().name;
    f.model = s.model().name;
    f.what = what;
    f.actions = actions;
    f.shot = o_.out + "/finding-" + std::to_string(o_.seed) + "-" +
             std::to_string(findings_.size() + 1) + ".png";
    if (!qtest::capture_root(s.display(), f.shot)) f.shot.clear();
    log("FOUND " + key + ": " + what.substr(0, 300));
    // The whole walk kept at once, whatever happens to the shrinking.
    qtest::write_file(o_.out + "/walk-" + std::to_string(o_.seed) + "-" +
                          std::to_string(findings_.size() + 1) + ".txt",
                      finding_text(f, f.actions));
    findings_.push_back(f);
  }

  // A session either watches refusals and restores (their part counts
  // select parts by number, lines of its own in the record) or is played
  // again at its end, by turns.
  void walk(Session &s, const Setup &setup, const Model &model, Clock::time_point end) {
    (void)setup;
    const bool replayed = sessions_ % 2 == 0;
    std::vector<Action> done;
    size_t err_seen = 0;
    for (int i = 0; i < o_.steps && Clock::now() < end; i++) {
      Action a = gen_.next(model);
      // Now and then, a single line is watched for a refusal that changes
      // something: the part count and picture before it.
      const bool watch = !replayed && a.single && gen_.chance(25);
      int before_parts = 0;
      qtest::Pixels before;
      if (watch) {
        before_parts = s.parts();
        before = s.picture("before");
        done.push_back(Action{{}, Part_count, "", false});
      }
      std::string answer;
      for (const std::string &l : a.lines) {
        answer = s.send(l);
        steps_++;
        if (answer == "<fail>") break;
      }
      done.push_back(a);
      reached_.insert(a.key);
      if (answer == "ok") answered_ok_.insert(a.key);
      if (answer == "<fail>") {
        if (!s.running())
          found(Kind::Crash, s, done,
                "the client ended (status " + std::to_string(s.exit_status()) + "): " +
                    s.tail_of_err(800));
        else
          found(Kind::Hang, s, done, "no answer within the wait, the client running");
        return;
      }
      const std::string err = s.err();
      if (err.size() > err_seen && sanitizer_report(err.substr(err_seen))) {
        found(Kind::Sanitizer, s, done, s.tail_of_err(1500));
        return;
      }
      err_seen = err.size();
      if (answer == "ok" && !a.file.empty() && a.single && is_save(a.key)) {
        const std::string why = save_missing(s.path(a.file), a);
        if (!why.empty()) found(Kind::NoFile, s, done, why);
      }
      if (watch && answer == "ERROR") {
        const qtest::Pixels after = s.picture("after");
        const int after_parts = s.parts();
        const Action count{{}, Part_count, "", false};
        long off = 0;
        if (after_parts != before_parts)
          found(Kind::RefusalChanged, s, done,
                "a refused line changed the part count from " + std::to_string(before_parts) +
                    " to " + std::to_string(after_parts));
        else if (!same_picture(before, after, &off) && !moving(s, after))
          found(Kind::RefusalChanged, s, done,
                "a refused line changed " + std::to_string(off) + " pixels of the picture");
        done.push_back(count);
      }
      if (!replayed && (i + 1) % 20 == 0 && Clock::now() < end) {
        restores_++;
        const std::string why = restore_differs(s, "r" + std::to_string(i));
        if (!why.empty()) found(Kind::RestoreDiffers, s, done, why);
        // The save and the count it made are part of the session from now on.
        done.push_back(Action{{"file: save_context {out}/r" + std::to_string(i) + ".ctx"},
                              "file: save_context", "", true});
        done.push_back(Action{{}, Part_count, "", false});
        if (!s.running()) return;
      }
    }
    if (replayed && Clock::now() < end && s.running()) {
      replays_++;
      const std::string why = replay_differs(s, "replay");
      if (!why.empty()) found(Kind::ReplayDiffers, s, done, why);
    }
  }

  void write_report() {
    const std::string name = o_.out + "/report-" + std::to_string(o_.seed) + ".md";
    std::ostringstream o;
    o << "# Exploration, seed " << o_.seed << ", set-up " << o_.setup << "\n\n";
    o << "- minutes walked: " << (int)(seconds_ / 60) << " (" << (int)seconds_ << " s)\n";
    o << "- sessions: " << sessions_ << " (" << starts_failed_ << " did not start)\n";
    o << "- lines sent: " << steps_ << "\n";
    o << "- actions reached: " << reached_.size() << " of " << tables_.keywords.size()
      << " walkable keywords (" << answered_ok_.size() << " answered ok at least once; "
      << tables_.left_out << " keywords left out on purpose)\n";
    o << "- restores checked: " << restores_ << ", replays checked: " << replays_ << "\n";
    o << "- findings: " << findings_.size() << "\n\n";
    int n = 0;
    for (const Finding &f : findings_) {
      o << "## Finding " << ++n << ": " << kind_name(f.kind) << " (model " << f.model << ")\n\n";
      o << f.what.substr(0, 1500) << "\n\n";
      o << (!f.tried && f.shrunk.empty() ? std::string("Not shrunk yet")
            : f.reproduced ? "Shrunk from " + std::to_string(f.actions.size()) + " to " +
                               std::to_string(f.shrunk.size()) + " actions in " +
                               std::to_string((int)f.shrink_s) + " s"
                         : f.tried ? "Did not show again in a fresh session (the whole walk is kept)"
                                   : "Not shrunk: the run's time for shrinking was spent (the whole walk is kept)")
        << "; screenshot: " << (f.shot.empty() ? "none" : f.shot) << "\n\n";
      const std::string file = o_.out + "/finding-" + std::to_string(o_.seed) + "-" +
                               std::to_string(n) + ".txt";
      const std::string text = finding_text(f, f.shrunk.empty() ? f.actions : f.shrunk);
      qtest::write_file(file, text);
      o << "Reproduction (" << file << "):\n\n```\n" << text << "```\n\n";
    }
    o << "## Keywords not reached\n\n";
    std::string missing;
    for (const Keyword &k : tables_.keywords)
      if (!reached_.count(k.category + " " + k.keyword))
        missing += k.category + " " + k.keyword + ", ";
    o << (missing.empty() ? "none" : missing.substr(0, missing.size() - 2)) << "\n";
    qtest::write_file(name, o.str());
    log("report: " + name);
  }

  Options o_;
  const Tables &tables_;
  Generator gen_;
  std::vector<Finding> findings_;
  std::set<std::string> seen_, reached_, answered_ok_;
  long steps_ = 0;
  int sessions_ = 0, starts_failed_ = 0, restores_ = 0, replays_ = 0;
  double seconds_ = 0;
};

int usage() {
  fprintf(stderr,
          "usage: quivane_explore [--seed N] [--minutes M] [--setup plain|small|mgd] [--out DIR] "
          "[--steps N]\n       quivane_explore --list\n       quivane_explore --check FILE\n");
  return 2;
}

}  // namespace

int main(int argc, char **argv) {
  Options o;
  std::string check;
  bool list = false;
  for (int i = 1; i < argc; i++) {
    const std::string a = argv[i];
    const bool has = i + 1 < argc;
    if (a == "--seed" && has) o.seed = strtoul(argv[++i], nullptr, 10);
    else if (a == "--minutes" && has) o.minutes = atof(argv[++i]);
    else if (a == "--setup" && has) o.setup = argv[++i];
    else if (a == "--out" && has) o.out = argv[++i];
    else if (a == "--steps" && has) o.steps = atoi(argv[++i]);
    else if (a == "--check" && has) check = argv[++i];
    else if (a == "--list") list = true;
    else return usage();
  }
  if (!find_setup(o.setup) || o.steps < 1) return usage();
  const Tables tables = read_tables();
  if (list) {
    for (const Keyword &k : tables.keywords)
      printf("%s %s %d %c%s\n", k.category.c_str(), k.keyword.c_str(), k.nvalues, k.type,
             k.options.empty() ? "" : " (options)");
    printf("%zu walkable keywords, %d left out\n", tables.keywords.size(), tables.left_out);
    return 0;
  }
  if (!check.empty()) {
    Finding f;
    if (!read_finding(check, &f)) {
      fprintf(stderr, "%s is not a finding file\n", check.c_str());
      return 2;
    }
    mkdir(o.out.c_str(), 0755);
    Keep_dir = o.out;
    const std::string why = shows(f.kind, *find_setup(f.setup), *find_model(f.model), f.actions);
    printf("%s: %s\n", check.c_str(), why.empty() ? "holds (the finding does not show)"
                                                  : ("shows: " + why).c_str());
    return why.empty() ? 0 : 1;
  }
  Explorer(o, tables).run();
  return 0;
}
