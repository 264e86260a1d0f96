// A client (or any program) running in the background while a test looks
// at it: its standard output and error go to files that the test reads; it
// is stopped (SIGKILL) on destruction if the test did not stop it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "harness.h"

namespace qtest {

class RunningProgram {
 public:
  RunningProgram(const std::vector<std::string> &argv, const RunOptions &opts);
  ~RunningProgram();
  RunningProgram(const RunningProgram &) = delete;
  RunningProgram &operator=(const RunningProgram &) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  std::string out() const;
  std::string err() const;
  // Waits until standard error (output) holds text, looking again at each
  // write; false on time-out or exit.
  bool wait_for_err(const std::string &text, std::chrono::milliseconds timeout);
  bool wait_for_out(const std::string &text, std::chrono::milliseconds timeout);
  // Waits for the program to end by itself; its status (as RunResult), or
  // -1 on time-out (the limit times patience()).
  int wait_exit(std::chrono::milliseconds timeout);
  // Sends signo and waits for the end; the status (128 + signal when killed).
  int stop(int signo);
  bool running();
  // The folder of the files its standard output and error go to (a wait
  // on their writes watches it).
  std::string output_dir() const { return dir_.path(); }

 private:
  bool wait_for_text(const std::string &file, const std::string &text,
                     std::chrono::milliseconds timeout);
  pid_t pid_ = -1;
  int status_ = -1;
  TempDir dir_{"qproc"};
};

// Client started the way the tests run it: QUIVANE7_HOME = the source home
// (or home_dir), HOME = home, DISPLAY = display, and extra_env besides.
RunningProgram *start_client(const std::vector<std::string> &args, const std::string &display,
                             const std::string &home,
                             const std::string &home_dir = source_home(),
                             const std::map<std::string, std::string> &extra_env = {});

// The environment that has a client note its frames in the file marks
// ("P <time>" at the first frame painted, "W <time>" at each buffer swap)
// and, when pointer is given, its reads of the pointer there.  Empty in a
// sanitized test program: a sanitized client refuses a library preloaded
// ahead of its runtime, so no frame is noted (the sanitizer run leaves out
// the tests that take screen pictures).
std::map<std::string, std::string> frame_marks_env(const std::string &marks,
                                                   const std::string &pointer = "");

// The environment that has a client write the places of its widgets to the
// file places after each event it handles (the preloaded widget places
// library); empty in a sanitized test program, as frame_marks_env.
std::map<std::string, std::string> widget_places_env(const std::string &places);

// A widget's place on the screen, as a client started with
// widget_places_env last wrote it.
struct WidgetPlace {
  int x = 0, y = 0, w = 0, h = 0;
  bool shown = false;
};
// Waits up to ms (times patience()) until the places file names a shown
// widget name for which ok holds (any shown one without ok): its place.
// false when none came.
bool wait_for_widget_place(const std::string &places, const std::string &name, WidgetPlace *at,
                           int ms, const std::function<bool(const WidgetPlace &)> &ok = nullptr);
// Waits up to ms (times patience()) until the places file shows the keyboard
// focus on the nth shown widget named name for which ok holds (0 the first,
// in the file's order: siblings of one name stand in the order they were
// made); false when it did not come there.
bool wait_for_widget_focus(const std::string &places, const std::string &name, int nth, int ms,
                           const std::function<bool(const WidgetPlace &)> &ok = nullptr);

}  // namespace qtest
