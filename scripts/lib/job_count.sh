# Sourced by the scripts that build or test: the number of parallel jobs, so that a user on a
# shared machine can hold the builds and test runs to a few cores. CMAKE_BUILD_PARALLEL_LEVEL, when
# set, counts for building and, unless CTEST_PARALLEL_LEVEL is set too, for testing; else the number
# of processors. Both are exported: cmake --build, ctest and the scripts called from here take them
# without a -j of their own; make is given $CMAKE_BUILD_PARALLEL_LEVEL.

: "${CMAKE_BUILD_PARALLEL_LEVEL:=$(nproc)}"
: "${CTEST_PARALLEL_LEVEL:=$CMAKE_BUILD_PARALLEL_LEVEL}"
for job_count_name in CMAKE_BUILD_PARALLEL_LEVEL CTEST_PARALLEL_LEVEL; do
  if ! [[ ${!job_count_name} =~ ^[1-9][0-9]{0,3}$ ]]; then
    echo "${0##*/}: $job_count_name must be a number of jobs from 1 to 9999, not" \
      "'${!job_count_name}'" >&2
    exit 2
  fi
done
unset job_count_name
export CMAKE_BUILD_PARALLEL_LEVEL CTEST_PARALLEL_LEVEL
