// Stand-in servers started by a client under test, made observable: a
// wrapper named "quivane7.server" (found first on the client's PATH) starts
// the real stand-in with "-log <dir>/server.<pid>.log" and the client's
// arguments, so every server the client starts leaves a log named by its
// process id.  Extra start arguments (such as "-data FILE") given to the
// constructor go to every server, before the client's own.  A file "fail" in
// the directory makes the next starts fail; a file "args" gives the next
// starts extra options (a test option such as "-stall version").
#pragma once

#include <sys/types.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client_proc.h"
#include "driver_client.h"
#include "harness.h"

namespace qtest {

class CaseServers {
 public:
  // tmp_name: the name of the client's TMPDIR in the servers' folder.
  explicit CaseServers(const std::vector<std::string> &server_args = {},
                       const std::string &tmp_name = "tmp");
  const std::string &bin_dir() const { return bin_; }
  const std::string &tmp_dir() const { return tmp_; }  // the client's TMPDIR (FIFOs, record)
  // Process ids of the servers started so far, in the order they started
  // (the wrapper notes each one before it becomes the server).
  std::vector<pid_t> started() const;
  std::string log_of(pid_t pid) const;
  // The directory the servers' logs are written in.
  const std::string &log_dir() const { return logs_; }
  // Waits until n servers have started and the newest one logged its handshake.
  bool wait_started(size_t n, int ms = 60000) const;
  // Makes the following starts fail at once (or work again).
  void set_failing(bool failing) const;
  // Extra options of the following starts, blank-separated ("" none), or
  // as words that may hold blanks ("-die", "add scalar").
  void set_extra_args(const std::string &args) const;
  void set_extra_args(const std::vector<std::string> &args) const;
  // Names in the TMPDIR other than the session record files.
  std::vector<std::string> leftovers() const;

 private:
  TempDir dir_{"qcases"};
  std::string bin_, logs_, tmp_;
};

// The case table as the program starts, whatever cases an earlier test
// added, renamed, removed or read into: case 0 alone, "Case 1", nothing
// read, the connection dialog on slot 1, the part loaders' pending values
// empty.
void case_table_as_started();

// In this process, from the case table of a new run: case 1 connected to a stand-in started locally through
// the servers' wrapper, marked online as after "-c" at start.  conrout's
// result (1 when connected).
int connect_first_case(const CaseServers &servers);

// The real client as a user starts it: on display with HOME = home, the
// servers' wrapper directory first on PATH, TMPDIR in the servers'
// directory, the working directory home, the arguments args ("$DISPLAY"
// standing for display), and the variables of extra_env.
std::unique_ptr<RunningProgram> start_user_client(
    const CaseServers &servers, const std::string &display, const std::string &home,
    const std::vector<std::string> &args, const std::string &home_dir = source_home(),
    const std::map<std::string, std::string> &extra_env = {});

// The real client on display with a fresh HOME, driven on driver_port (with
// -externalcmds) and listening for servers on server_port, the wrapper's
// directory first on PATH, TMPDIR in the servers' directory; extra
// arguments after those.
std::unique_ptr<RunningProgram> start_driven_client(const CaseServers &servers,
                                                    const std::string &display,
                                                    const std::string &home, int driver_port,
                                                    int server_port,
                                                    const std::vector<std::string> &extra,
                                                    const std::string &home_dir = source_home());

// Writes each file (a path under home, its folders made, to the text).
void write_home_files(const TempDir &home, const std::map<std::string, std::string> &files);

// An installation directory at dir: the source one's entries linked into
// it, but for a site_preferences folder of its own that holds site_files
// (file name to text).  False when an entry could not be made.
bool make_installation(const std::string &dir, const std::map<std::string, std::string> &site_files);

// A driven client with its own X server, HOME, servers and driver (not yet
// connected), on free ports; home_dir is its installation directory.
struct DrivenClient {
  // The Xvfb screen is screen_width x screen_height pixels.
  // home_files (a path under HOME, its folders made, to the text) are
  // written before the client starts.
  // tmp_name: the name of its TMPDIR (CaseServers).
  explicit DrivenClient(const std::vector<std::string> &extra,
                        const std::string &home_dir = source_home(), int screen_width = 1280,
                        int screen_height = 1024,
                        const std::map<std::string, std::string> &home_files = {},
                        const std::string &tmp_name = "tmp");
  Xvfb xvfb;
  TempDir home{"qdrvhome"};
  CaseServers servers;
  int port = 0;         // driver port
  int server_port = 0;  // where the client listens for servers (-ports)
  std::unique_ptr<RunningProgram> client;
  DriverClient driver;
  // Connects the driver and returns the client's greeting, "<fail>" when
  // the client ended first.  The client accepts its driver after its
  // start-up tasks (the server, the case, the command file), as late as the
  // machine's load makes them: the driver waits for as long as the client
  // runs (five minutes at most, against a client that hangs).
  std::string connect_driver();
  // Sends the lines in turn, each given a minute: "ok", or the first line
  // not answered ok followed by its answer.
  std::string send_all(const std::vector<std::string> &lines);
  // The first part number from 1 that no part has: the driver's selection
  // of a number no part has is refused.
  int first_free_part();
};

// The session record's name from the client's standard error, "" when not printed.
std::string session_record_name(const std::string &err);

}  // namespace qtest
