#!/usr/bin/env bash
# benchmark-runs.sh <pattern> <benchmark> [arguments...]: runs a benchmark
# once in a short mode and passes when it ends with status 0 and its output
# holds a line matching the pattern (its headline, or the figures of its last
# step). Its figures are printed and not judged: a short run on a busy
# machine says nothing of the goals; this only keeps the program working.
set -uo pipefail
pattern="$1"
shift
output=$("$@" 2>&1)
status=$?
printf '%s\n' "$output"
if [ "$status" -ne 0 ]; then
  echo "benchmark-runs: $(basename "$1") ended with status $status" >&2
  exit 1
fi
if ! grep -qE "$pattern" <<<"$output"; then
  echo "benchmark-runs: $(basename "$1") printed no line matching \"$pattern\"" >&2
  exit 1
fi
