// How loaded the machine is over the CPUs a run may use: the reading behind
// qtest::patience(), in pieces that can be given the texts they read.
// tests/support/patience.sh makes the same reading for CTest and the shell
// scripts, which start before any test.
#pragma once

#include <sched.h>

#include <string>

namespace qtest {

// The load the text of a /proc/loadavg gives: its last minute's average, or
// the tasks runnable as it was read, less the one reading, when more (a load
// begun within the minute has not yet raised the average, which climbs to it
// over minutes).  0 when the text is not of that form.
double load_of(const std::string &loadavg);
// The CPUs a run may use: those of its affinity mask, or fewer when the text
// of its cgroup's cpu.max ("QUOTA PERIOD"; "max PERIOD" or "" when none)
// allows fewer (whole CPUs, rounded up).  At least 1.
int cpus_allowed(const cpu_set_t &affinity, const std::string &cpu_max);
// The whole times load stands over cpus, from 1 to 99: the patience a
// machine so loaded is given.
int load_factor(double load, int cpus);
// load_over_cores() with the files read under root instead of /
// (proc/loadavg, proc/self/cgroup, sys/fs/cgroup/...); the affinity is this
// process's.
double load_over_cores(const std::string &root);

}  // namespace qtest
