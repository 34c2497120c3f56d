#!/usr/bin/env bash
# ctest-runs-test.sh <tools folder>: the reader of CTest's log of every run
# (ctest-runs.awk) names, for each run of each test, its result, the gtest
# tests its output reported as failed and whether a sanitizer said it could
# not make its check, and the list of retried tests (ctest-retried.awk)
# names what failed first, on a log with a retried program whose first run
# failed one test, one whose leak check's tracer crashed at exit, and one
# whose output holds CTest's own words.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
runs=$(awk -f "$1/ctest-runs.awk" "$here/ctest-runs/LastTest.log")
got=$(printf '%s\n--\n' "$runs"; awk -v tree=build-asan -f "$1/ctest-retried.awk" <<<"$runs" | sort)
if [ "$got" != "$(cat "$here/ctest-runs/expected.txt")" ]; then
  echo "the runs read from the log differ from those expected:" >&2
  diff <(cat "$here/ctest-runs/expected.txt") <(printf '%s\n' "$got") >&2
  exit 1
fi
echo "ok: the runs and the retried tests read as expected"
