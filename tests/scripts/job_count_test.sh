#!/usr/bin/env bash
# The scripts' job count: taken from CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL when set,
# else the processors; a value that is no job count stops the script before it builds anything;
# and no script counts processors or gives a job count of its own beside the one helper.
# Argument: the source tree.
set -u
tree=$1
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

processors=$(nproc)
# build level, test level (unset when empty) -> expected "build test" or "exit 2"
while IFS='|' read -r build test expected; do
  levels=()
  [ -z "$build" ] || levels+=("CMAKE_BUILD_PARALLEL_LEVEL=$build")
  [ -z "$test" ] || levels+=("CTEST_PARALLEL_LEVEL=$test")
  got=$(env -u CMAKE_BUILD_PARALLEL_LEVEL -u CTEST_PARALLEL_LEVEL "${levels[@]}" bash -c 'set -euo pipefail; source "$1/scripts/lib/job_count.sh"
                   echo "$CMAKE_BUILD_PARALLEL_LEVEL $CTEST_PARALLEL_LEVEL"
                   bash -c "echo \$CMAKE_BUILD_PARALLEL_LEVEL \$CTEST_PARALLEL_LEVEL"' \
          job_count_test "$tree" 2>&1)
  status=$?
  expected=${expected//nproc/$processors}
  if [ "$expected" = "exit 2" ]; then
    [ "$status" -eq 2 ] && [[ $got == *"must be a number of jobs"* ]] ||
      fail "build '$build', test '$test': exit $status, '$got', expected a refusal with exit 2"
  else
    [ "$status" -eq 0 ] && [ "$got" = "$expected"$'\n'"$expected" ] ||
      fail "build '$build', test '$test': exit $status, '$got', expected '$expected' (and exported)"
  fi
done <<'CASES'
||nproc nproc
3||3 3
3|7|3 7
|2|nproc 2
0||exit 2
x||exit 2
4 2||exit 2
-1||exit 2
10000||exit 2
3|0|exit 2
CASES

# Every script that builds or tests takes the count from the helper and from nowhere else.
for script in "$tree"/scripts/*; do
  [ -f "$script" ] || continue
  name=${script##*/}
  if grep -nE '\bnproc\b|BENCH_JOBS|(^|[[:space:]])-j' "$script" | grep -v -- '-j"$CMAKE_BUILD_PARALLEL_LEVEL"'; then
    fail "$name counts its own jobs"
  fi
  if grep -qE '^[[:space:]]*(cmake --build|ctest|make) ' "$script" && ! grep -q 'lib/job_count.sh' "$script"; then
    fail "$name builds or tests without scripts/lib/job_count.sh"
  fi
done

((failures == 0)) && echo "job count: passed"
exit $((failures > 0))
