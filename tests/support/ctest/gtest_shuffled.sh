#!/usr/bin/env bash
# Runs a GoogleTest program whole in one process, its suites and tests in a
# shuffled order: no test may depend on what another left.  The seed
# follows the checked-out commit, so each commit tries another order and a
# failure can be replayed; it is printed first with the command that
# replays it.  QTEST_SHUFFLE_SEED=N runs under seed N instead.
#
# Usage: gtest_shuffled.sh SOURCE_DIR PROGRAM [GTEST_FILTER [SHARD SHARDS]]
#   SOURCE_DIR    the checkout whose commit gives the seed (1 when it is no
#                 git checkout)
#   GTEST_FILTER  the tests to run (--gtest_filter), all when left out or "*"
#   SHARD SHARDS  run only shard SHARD (0 to SHARDS-1) of the tests, a stable
#                 split that GoogleTest makes by the tests' places in the
#                 program; the shard's tests are shuffled under the seed.
#                 The shards run side by side, so a loaded machine is not
#                 given one process that has to run every test in turn.
set -euo pipefail
src=$1 prog=$2 filter=${3:-} shard=${4:-} shards=${5:-}
seed=${QTEST_SHUFFLE_SEED:-} commit=""
if [ -z "$seed" ]; then
  commit=$(git -C "$src" rev-parse HEAD 2>/dev/null || true)
  # GoogleTest takes seeds 1 to 99999 (0 would pick one from the clock).
  if [ -n "$commit" ]; then seed=$(( 16#${commit:0:7} % 99999 + 1 )); else seed=1; fi
fi
args=(--gtest_shuffle "--gtest_random_seed=$seed")
[ -z "$filter" ] || [ "$filter" = "*" ] || args+=("--gtest_filter=$filter")
env_words=""
if [ -n "$shards" ]; then
  export GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$shard
  env_words="GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$shard "
fi
echo "gtest_shuffled: seed $seed${commit:+ (commit ${commit:0:12})}${shards:+, shard $shard of $shards}; replay with:"
echo "  $env_words$prog ${args[*]}"
exec "$prog" "${args[@]}"
