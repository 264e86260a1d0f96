#include "case_servers.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>

#include "client/cases.h"
#include "client/conect.h"
#include "data/partbuild.h"
#include "flow/surf_emitter.h"
#include "model/case_files.h"
#include "model_case.h"

namespace qtest {

void case_table_as_started() {
  for (int c = 0; c < MAX_CASES; c++) {
    Case_info[c] = Case_rec{c == 0 ? 1 : 0, ""};
    Gexist[c] = Rexist[c] = Mexist[c] = 0;
    Data_geom_file[c][0] = Data_result_file[c][0] = Data_meas_file[c][0] = '\0';
  }
  snprintf(Case_info[0].name, CASE_NAME_LEN, "%s", "Case 1");
  Case_cnt = 1;
  Case_num = 0;
  Con_prog = 1;
  // The part loaders' pending values (data type, ranges, domain) as no
  // "data_partbuild:" line set them: a block of an earlier test would give
  // its settings to this one's.
  partbld_vals_reset();
  // Nothing read into any case: no time sets and no time line.  A test
  // that ends with its servers stopped leaves the sets its reads made
  // under case 0 (or a second case); a read of this test would merge its
  // own steps into theirs.
  forget_time_line();
  // Nor a surface pick armed over an earlier case's parts, which the
  // product's removal of a case takes back: the pointer entering the
  // graphics area would start it, and it runs until the pointer leaves.
  surf_pick_disarm();
}

int connect_first_case(const CaseServers &servers) {
  case_table_as_started();
  Con_mode[1] = 0;
  snprintf(Con_mach[1], CON_TEXT, "localhost");
  snprintf(Con_exec[1], CON_TEXT, "%s/quivane7.server", servers.bin_dir().c_str());
  int r = conrout(1);
  if (r != 1) return r;
  Online[1] = 1;
  connect_copy_slot(0, 1);
  Connected_server_once = 1;
  return 1;
}

// A word quoted for the shell.
static std::string quoted(const std::string &w) {
  std::string q = "'";
  for (char ch : w) q += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return q + "'";
}

CaseServers::CaseServers(const std::vector<std::string> &server_args, const std::string &tmp_name) {
  std::string args;
  for (const std::string &a : server_args) args += " " + quoted(a);
  bin_ = dir_.file("bin");
  logs_ = dir_.file("logs");
  tmp_ = dir_.file(tmp_name);
  mkdir(bin_.c_str(), 0700);
  mkdir(logs_.c_str(), 0700);
  mkdir(tmp_.c_str(), 0700);
  std::string script = bin_ + "/quivane7.server";
  write_file(script, "#!/bin/sh\n"
                     "[ -e '" + dir_.file("fail") + "' ] && exit 1\n"
                     "echo $$ >> '" + dir_.file("started") + "'\n"
                     "extra=$(cat '" + dir_.file("args") + "' 2>/dev/null)\n"
                     "IFS='\n'\n"  // the extra options are one to a line
                     "exec '" + server_bin() + "' -log '" + logs_ + "'/server.$$.log" + args +
                     " $extra \"$@\"\n");
  chmod(script.c_str(), 0700);
}

static std::vector<std::string> names_in(const std::string &dir) {
  std::vector<std::string> names;
  DIR *d = opendir(dir.c_str());
  if (!d) return names;
  while (struct dirent *e = readdir(d)) {
    std::string n = e->d_name;
    if (n != "." && n != "..") names.push_back(n);
  }
  closedir(d);
  return names;
}

std::vector<pid_t> CaseServers::started() const {
  std::vector<pid_t> pids;
  std::string text = read_file(dir_.file("started"));
  size_t at = 0, nl;
  while ((nl = text.find('\n', at)) != std::string::npos) {
    pids.push_back((pid_t)atol(text.substr(at, nl - at).c_str()));
    at = nl + 1;
  }
  return pids;
}

std::string CaseServers::log_of(pid_t pid) const {
  return read_file(logs_ + "/server." + std::to_string(pid) + ".log");
}

bool CaseServers::wait_started(size_t n, int ms) const {
  // Looked at again at each write of the started list or of a log.
  return wait_for_files({dir_.path(), logs_}, [&] {
    std::vector<pid_t> pids = started();
    return pids.size() >= n && log_of(pids.back()).find("handshake") != std::string::npos;
  }, ms);
}

void CaseServers::set_extra_args(const std::string &args) const {
  std::vector<std::string> words;
  for (size_t at = 0; at < args.size();) {
    size_t end = args.find(' ', at);
    if (end == std::string::npos) end = args.size();
    if (end > at) words.push_back(args.substr(at, end - at));
    at = end + 1;
  }
  set_extra_args(words);
}

void CaseServers::set_extra_args(const std::vector<std::string> &args) const {
  std::string lines;
  for (const std::string &a : args) lines += a + "\n";
  if (lines.empty())
    unlink(dir_.file("args").c_str());
  else
    write_file(dir_.file("args"), lines);
}

void CaseServers::set_failing(bool failing) const {
  if (failing)
    write_file(dir_.file("fail"), "");
  else
    unlink(dir_.file("fail").c_str());
}

std::vector<std::string> CaseServers::leftovers() const {
  std::vector<std::string> left;
  for (const std::string &n : names_in(tmp_))
    if (n.rfind("quivane_", 0) != 0) left.push_back(n);
  return left;
}

std::unique_ptr<RunningProgram> start_user_client(
    const CaseServers &servers, const std::string &display, const std::string &home,
    const std::vector<std::string> &args, const std::string &home_dir,
    const std::map<std::string, std::string> &extra_env) {
  RunOptions o;
  o.env = extra_env;
  o.env["HOME"] = home;
  o.env["QUIVANE7_HOME"] = home_dir;
  o.env["DISPLAY"] = display;
  o.env["TMPDIR"] = servers.tmp_dir();
  const char *path = getenv("PATH");
  o.env["PATH"] = servers.bin_dir() + ":" + (path ? path : "/usr/bin:/bin");
  o.cwd = home;
  std::vector<std::string> argv{client_bin()};
  argv.insert(argv.end(), args.begin(), args.end());
  // "$DISPLAY" names the client's own display (a detached display on it).
  for (std::string &a : argv)
    if (a == "$DISPLAY") a = display;
  return std::unique_ptr<RunningProgram>(new RunningProgram(argv, o));
}

std::unique_ptr<RunningProgram> start_driven_client(const CaseServers &servers,
                                                    const std::string &display,
                                                    const std::string &home, int driver_port,
                                                    int server_port,
                                                    const std::vector<std::string> &extra,
                                                    const std::string &home_dir) {
  std::vector<std::string> args{"-externalcmds", "-externalcmdport", std::to_string(driver_port),
                                "-ports", std::to_string(server_port)};
  args.insert(args.end(), extra.begin(), extra.end());
  return start_user_client(servers, display, home, args, home_dir);
}

void write_home_files(const TempDir &home, const std::map<std::string, std::string> &files) {
  for (const auto &f : files) {
    for (size_t slash = f.first.find('/'); slash != std::string::npos;
         slash = f.first.find('/', slash + 1))
      mkdir(home.file(f.first.substr(0, slash)).c_str(), 0750);
    write_file(home.file(f.first), f.second);
  }
}

bool make_installation(const std::string &dir, const std::map<std::string, std::string> &site_files) {
  const std::string src = source_home();
  DIR *d = opendir(src.c_str());
  if (!d) return false;
  bool ok = true;
  while (dirent *e = readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == ".." || name == "site_preferences") continue;
    ok = symlink((src + "/" + name).c_str(), (dir + "/" + name).c_str()) == 0 && ok;
  }
  closedir(d);
  ok = mkdir((dir + "/site_preferences").c_str(), 0755) == 0 && ok;
  for (const auto &f : site_files) write_file(dir + "/site_preferences/" + f.first, f.second);
  return ok;
}

DrivenClient::DrivenClient(const std::vector<std::string> &extra, const std::string &home_dir,
                           int screen_width, int screen_height,
                           const std::map<std::string, std::string> &home_files,
                           const std::string &tmp_name)
    : xvfb(screen_width, screen_height), servers({}, tmp_name) {
  write_home_files(home, home_files);
  port = free_tcp_port();
  server_port = free_tcp_port();  // never the same port twice
  client = start_driven_client(servers, xvfb.display(), home.path(), port, server_port, extra,
                               home_dir);
}

std::string DrivenClient::connect_driver() {
  const auto guard = std::chrono::steady_clock::now() + std::chrono::milliseconds(patient_ms(300000));
  auto waiting = [&] {
    return client && client->running() && std::chrono::steady_clock::now() < guard;
  };
  // A try waits for the port to listen and bounds the channel handshake
  // (ten seconds and one); refused connections leave nothing behind.
  while (!driver.connect(port, 10000))
    if (!waiting()) return "<fail>";
  while (!driver.readable(1000))
    if (!waiting()) return "<fail>";
  return driver.greeting(1000);
}

std::string session_record_name(const std::string &err) {
  const std::string lead = "Backup file for this run of Quivane is ";
  size_t at = err.find(lead);
  if (at == std::string::npos) return "";
  at += lead.size();
  size_t end = err.find(".\n", at);
  return end == std::string::npos ? "" : err.substr(at, end - at);
}

std::string DrivenClient::send_all(const std::vector<std::string> &lines) {
  for (const std::string &l : lines) {
    const std::string answer = driver.send(l, 60000);
    if (answer != "ok") return l + ": " + answer;
  }
  return "ok";
}

int DrivenClient::first_free_part() {
  int n = 1;
  while (n < 100 && send_all({"part: select_begin", " " + std::to_string(n), "part: select_end"}) == "ok")
    n++;
  return n;
}

}  // namespace qtest
