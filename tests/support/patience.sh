#!/bin/sh
# Prints how many times over the CPUs a run may use the machine is loaded,
# from 1 to 99: the patience CTest's time-outs and the shell scripts' waits
# multiply their limits by.  The same reading as the tests' own
# (qtest::load_of, cpus_allowed and load_factor in tests/support/harness.cpp),
# for CTest and the scripts, which start before any test.
#
#   patience.sh                          this machine's load over the CPUs of
#                                        this process (its affinity, its
#                                        cgroup's quota)
#   patience.sh LOADAVG CPUS [CPU_MAX]   the text of a /proc/loadavg, the CPUs
#                                        of an affinity mask and the text of a
#                                        cgroup's cpu.max, read instead

if [ $# -ge 2 ]; then
  loadavg=$1 cpus=$2 cpu_max=${3-}
else
  loadavg=$(cat /proc/loadavg 2>/dev/null)
  # nproc counts the CPUs of this process's affinity (a run pinned to two
  # cores has two).
  cpus=$(nproc 2>/dev/null)
  cpu_max=
  cgroup=$(sed -n 's/^0:://p' /proc/self/cgroup 2>/dev/null)
  [ -n "$cgroup" ] && [ -r "/sys/fs/cgroup$cgroup/cpu.max" ] && cpu_max=$(cat "/sys/fs/cgroup$cgroup/cpu.max")
fi
case $cpus in '' | *[!0-9]* | 0) cpus=1 ;; esac

# The last minute's average, or the tasks runnable as it was read, less the
# one reading, when more: a load begun within the minute has not yet raised
# the average, which climbs to it over minutes.
set -- $loadavg
load=0
case ${1-} in [0-9]*) load=${1%%[!0-9]*} ;; esac
runnable=${4%%/*}
case $runnable in '' | *[!0-9]*) ;; *) [ $((runnable - 1)) -gt "$load" ] && load=$((runnable - 1)) ;; esac

# A cgroup's quota of fewer CPUs than the affinity gives: whole CPUs,
# rounded up.
set -- $cpu_max
case ${1-}/${2-} in
  *[!0-9/]* | /* | */ | 0/* | */0) ;;
  *) quota=$((($1 + $2 - 1) / $2)); [ "$quota" -lt "$cpus" ] && cpus=$quota ;;
esac

factor=$((load / cpus))
[ "$factor" -lt 1 ] && factor=1
[ "$factor" -gt 99 ] && factor=99
echo "$factor"
