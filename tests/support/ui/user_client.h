// A fresh client as a user starts it, on its own X server with its own
// HOME and stand-in servers, reading a dataset at start and playing a
// command file: the way a test checks that lines recorded in one client
// give the same picture or files in another.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "case_servers.h"
#include "client_proc.h"
#include "harness.h"
#include "screenshot.h"

namespace qtest {

// A start file's VERSION line and the lines that build every part of the
// dataset read at start, as a person's first session does.
extern const char *const Build_all_parts;

// How a UserClient starts, beyond the lines it plays: the dataset read at
// start, under the test data folder ("" none: the stand-in starts with
// nothing read), the user's key macros, the screen's size and further
// options (such as -smallscreen).
struct UserStart {
  std::string case_file = "/vtk/mixed.vtk";
  std::string macros;
  int width = 1280, height = 1024;
  std::vector<std::string> args;  // further options; "$DISPLAY" names the client's own server
  // Files written under HOME before the client starts (a path under HOME,
  // its folders made, to the text).
  std::map<std::string, std::string> home_files;
  // The user's folder (HOME) the client starts with, in place of a fresh
  // one of its own: a client started again on what another left there.
  std::string home_dir;
  // The client traces on standard error (QUIVANE_TRACE=1): the begin and
  // end of each run of its interaction loop among it (loop_running).
  bool trace = false;
  // The client writes where its widgets stand and which has the keyboard
  // focus to UserClient::places() (widget_places_env), for keys typed as a
  // person types them (keys_to_focused).
  bool widget_places = false;
};

struct UserClient {
  // play_lines: the command file played at start (its first line is the
  // VERSION line); case_file: the dataset read at start, under the test data
  // folder; macros: the user's key macro definitions ("" none; "b" may name
  // band.cmd, which switches the action to the band zoom).
  explicit UserClient(const std::string &play_lines, const std::string &case_file = "/vtk/mixed.vtk",
                      const std::string &macros = "");
  UserClient(const std::string &play_lines, const UserStart &start);
  ~UserClient();
  UserClient(const UserClient &) = delete;
  UserClient &operator=(const UserClient &) = delete;
  // The session record so far.
  std::string record() const;
  // Waits until the session record holds the lines of the start file: each
  // line played is recorded once it has run, so the start has been played.
  bool played() const;
  // The graphics area once the start is played, the model shows and no
  // frame has come for a while; kept as <name>.ppm in home.
  Pixels settled(const std::string &name);
  // Waits for the client's next frame (a buffer swap); false when none came
  // within timeout_ms.
  bool next_frame(int timeout_ms);
  // The client's reads of the pointer so far (a mark to wait from).
  long pointer_reads() const;
  // Waits until the client reads the pointer, after the reads counted in
  // mark, in a state read accepts (the button and modifier mask, the place
  // on the screen): the mark just after that read, -1 when no such read
  // came within timeout_ms.
  long pointer_read(long mark, const std::function<bool(unsigned mask, int x, int y)> &read,
                    int timeout_ms = 60000) const;
  // Whether a run of the interaction loop has begun and not ended (a
  // client started with UserStart::trace).
  bool loop_running() const;
  // Waits until the client has seen the pointer leave its graphics window
  // for the place (x, y) on the screen: a read of the pointer there after
  // the reads counted in mark, or no run of its interaction loop going (it
  // ends on the leave event itself, which may come before its next read
  // of the pointer, and a loop that had ended already reads it no more).
  // False when neither came.
  bool pointer_left(long mark, int x, int y, int timeout_ms = 60000) const;

  const std::string start_body;  // the start file's lines after its VERSION line
  Xvfb xvfb;
  TempDir home{"qdraghome"};
  // The client's frames: the preloaded marks library appends a line to a
  // file here at every buffer swap, so a test can wait for the next frame,
  // and one to another at every read of the pointer.
  TempDir frames{"qframes"};
  // The places file of UserStart::widget_places (rewritten at each event,
  // so in a folder of its own): "" when the client writes none.
  TempDir places_dir{"qplaces"};
  std::string places;
  CaseServers servers;
  std::unique_ptr<RunningProgram> client;
};

// The largest difference of one colour channel between two pictures (256
// when they cannot be compared).
int largest_difference(const Pixels &a, const Pixels &b);

// How far a fresh client's picture is from want once it settles on it: a
// redraw of the played lines may still come on a loaded machine, so the
// comparison is made again at each further frame until the picture matches
// or no frame comes for 15 s.  The last difference.
int replay_difference(UserClient &fresh, const Pixels &want);

}  // namespace qtest
