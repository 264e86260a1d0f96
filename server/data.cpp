// The case this server holds, and its loading from a dataset named at
// start-up (-data) or, later, by the client's read requests.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "readers/readers.h"
#include "requests/requests.h"
#include "server.h"

Ds_case_rec Srv_case;
unsigned Srv_step_reads = 0;

int srv_load_data(const char *name, const char *result) {
  std::string err;
  Ds_case_rec read;
  if (read_dataset(&read, name, result ? result : "", &err) < 0 ||
      ds_check_coordinates(read, &err) < 0) {
    fprintf(stderr, "quivane7.server: %s\n", err.c_str());
    srv_log("load %s -> %s", name, err.c_str());
    return -1;
  }
  Srv_case = std::move(read);
  Srv_step_reads++;
  srv_log("load %s -> %zu parts %zu variables %zu steps", name, Srv_case.parts.size(),
          Srv_case.vars.size(), Srv_case.times.size());
  return 0;
}

// The log shows the step cache at work: one line per step read from its
// file, with the steps held after it, and one per step dropped to keep
// within the bound.
int srv_load_step(int step) {
  std::string err;
  std::vector<int> before = Srv_case.held_steps;
  if (ds_step_load(&Srv_case, step, &err) != 0) {
    srv_log("step %d: %s", step, err.c_str());
    fprintf(stderr, "The server's reader: %s\n", err.c_str());
    return -1;
  }
  const std::vector<int> &after = Srv_case.held_steps;
  // A step dropped from a case whose geometry changes took its parts along,
  // with the values the calculator made on them: they are made again when
  // the step is read again.
  if (Srv_case.geometry_changes)
    for (int s : before)
      if (std::find(after.begin(), after.end(), s) == after.end()) srv_calc_step_dropped(s);
  srv_calc_at_step(step);  // the calculator's variables get their values at the step
  if (!Srv_case.read_step || std::find(before.begin(), before.end(), step) != before.end()) return 0;
  Srv_step_reads++;
  std::string held;
  for (int s : after) held += " " + std::to_string(s);
  srv_log("step %d read, held%s", step, held.c_str());
  for (int s : before)
    if (std::find(after.begin(), after.end(), s) == after.end()) srv_log("step %d dropped", s);
  return 0;
}
