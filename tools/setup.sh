#!/usr/bin/env bash
# Installs what is missing, builds, and then either starts the designer
# ("run") or runs every test ("test"). Meant for a Debian 12 machine, as root.
set -euo pipefail

mode="${1:-test}"
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TRELLANE_BUILD_DIR:-$repo/build}"

# What the build and the program use, each by the package that holds it (not
# a dummy package that only depends on it, nor one that another package
# happens to bring): tests/tools/install-list-test.sh holds the list to the
# libraries the build links, its pkg-config modules and the fonts the program
# loads by path (the keyboard window's DejaVuSansCondensed.ttf is in
# fonts-dejavu-extra).
packages=(
  build-essential cmake ninja-build pkg-config ccache mold zlib1g-dev
  juce-modules-source
  libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxcomposite-dev libxext-dev libxtst-dev
  libfreetype-dev libfontconfig-dev libasound2-dev libjack-jackd2-dev libcurl4-openssl-dev libgl-dev libgl1-mesa-dri libglx-mesa0
  libflac-dev libvorbis-dev libogg-dev libpng-dev libjpeg62-turbo-dev
  openjdk-17-jdk-headless
  googletest libgtest-dev
  xvfb xauth fonts-dejavu-core fonts-dejavu-extra
  xdotool x11-apps imagemagick
)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

use_compiler_cache() {
  export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/trellane-ccache}"
  # A cache that holds nothing yet (a fresh machine, a CI run) can give back
  # nothing in this run, where no file is compiled twice with the same
  # flags, and each compile through it costs some tenths of a second more:
  # the builds then go without it.
  if [ -z "$(ls -A "$CCACHE_DIR" 2>/dev/null)" ]; then
    export CCACHE_DISABLE=1
  fi
  export CCACHE_BASEDIR="$repo"
  export CCACHE_NOHASHDIR=1
  export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
  export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
  local jdk="${JAVA_HOME:-/usr/lib/jvm/java-17-openjdk-amd64}"
  [ -x "$jdk/bin/javac" ] && export JAVA_HOME="$jdk"
}

# Each phase's wall time and the processor time of everything it ran, printed
# as the run goes and once more, with the total, at its end.
run_start=$EPOCHREALTIME
phase_lines=()
times_file="$(mktemp)"
# Sets children_cpu. The shell's "times" builtin must run in this shell, not
# in a command substitution: its second line is the time of every finished
# child process that was waited for, theirs included.
children_cpu=0
children_seconds() {
  times >"$times_file"
  children_cpu=$(awk 'NR == 2 { split($1, u, /[ms]/); split($2, s, /[ms]/); printf "%.1f", u[1] * 60 + u[2] + s[1] * 60 + s[2] }' "$times_file")
}
phase_name=""
phase_wall=""
phase_cpu=""
phase_begin() {
  phase_name="$1"
  phase_wall=$EPOCHREALTIME
  children_seconds
  phase_cpu=$children_cpu
  echo "== $phase_name begins ($(date -u +%H:%M:%S))"
}
phase_end() {
  local status="$1" wall cpu line
  wall=$(awk -v a="$phase_wall" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.0f", b - a }')
  children_seconds
  cpu=$(awk -v a="$phase_cpu" -v b="$children_cpu" 'BEGIN { printf "%.0f", b - a }')
  line=$(printf '%-40s %6s s wall %7s s CPU%s' "$phase_name" "$wall" "$cpu" "$([ "$status" = 0 ] || echo '  FAILED')")
  phase_lines+=("$line")
  echo "== $line"
}
# phase <name> <command...>: runs the command as a timed phase; its status.
phase() {
  local name="$1" status=0
  shift
  phase_begin "$name"
  "$@" || status=$?
  phase_end "$status"
  return "$status"
}
print_phases() {
  local total line
  # The lines of the phases that ran beside the others, after the rest.
  if [ -n "${sanitizer_logs:-}" ] && [ -e "$sanitizer_logs/phases" ]; then
    while IFS= read -r line; do phase_lines+=("$line"); done <"$sanitizer_logs/phases"
  fi
  total=$(awk -v a="$run_start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.0f", b - a }')
  echo "== Phases:"
  printf '   %s\n' "${phase_lines[@]}"
  children_seconds
  printf '   %-40s %6s s wall %7.0f s CPU\n' "total" "$total" "$children_cpu"
}

# Tests that failed once and passed on their second run: the run stays green
# (tests on the shared display can disturb each other), but each is named at
# the end with what failed in its first run (the gtest tests its output
# reports as failed, or "at exit" when it failed outside them: a program of
# the sanitizer trees is one CTest test), so that a flaky test is seen.
retried_tests=()
# run_ctest <folder> <ctest options...>: CTest there, its output kept, and
# its log of every run of every test read into <folder>/ctest-runs.txt
# (tools/ctest-runs.awk: name, run, result, failed gtest tests, lost check).
run_ctest() {
  local dir="$1" status=0 log
  shift
  log="$dir/ctest-output.log"
  (cd "$dir" && ctest "$@") 2>&1 | tee "$log" || status=1
  cp "$dir/Testing/Temporary/LastTest.log" "$dir/ctest-last-test.log" 2>/dev/null || : >"$dir/ctest-last-test.log"
  awk -f "$repo/tools/ctest-runs.awk" "$dir/ctest-last-test.log" >"$dir/ctest-runs.txt"
  local line
  while IFS= read -r line; do
    [ -n "$line" ] && retried_tests+=("$line")
  done < <(awk -v tree="$(basename "$dir")" -f "$repo/tools/ctest-retried.awk" "$dir/ctest-runs.txt" | sort)
  return "$status"
}
print_retried() {
  if [ ${#retried_tests[@]} -gt 0 ]; then
    echo "== Passed only on their retry (flaky, to be looked at), with what failed first:"
    printf '   %s\n' "${retried_tests[@]}"
  else
    echo "== No test needed a retry."
  fi
}

# Configures a build folder and builds targets in it (everything when none
# are named): build_tree <folder> <build type> [cmake options] [-- targets].
build_tree() {
  local dir="$1" type="$2"
  shift 2
  local options=() targets=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do options+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  targets=("$@")
  cmake -S "$repo" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "${options[@]}" >/dev/null
  if [ ${#targets[@]} -gt 0 ]; then
    cmake --build "$dir" -j "$(nproc)" --target "${targets[@]}"
  else
    cmake --build "$dir" -j "$(nproc)"
  fi
}

# The program as users run it: optimised, with debug information.
build_all() {
  use_compiler_cache
  build_tree "$build" RelWithDebInfo
}

# Starts Xvfb on a free display number; sets xvfb_display and xvfb_pid (in
# this shell, so that the exit trap can stop it).
start_xvfb() {
  local n
  for n in $(seq 90 140); do
    [ -e "/tmp/.X$n-lock" ] && continue
    # -noreset: the server keeps its atoms when the last client of one test
    # program disconnects, so the next program finds them.
    # In a session of its own: a signal to this script's process group does
    # not take the display away from a designer that is still saving.
    setsid Xvfb ":$n" -screen 0 1600x1200x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 1 50); do
      [ -e "/tmp/.X11-unix/X$n" ] && { xvfb_display=":$n"; return 0; }
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
  done
  return 1
}

xvfb_pid=""
xvfb_display=""
stop_xvfb() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  [ -n "${sanitizer_builds_pid:-}" ] && kill "$sanitizer_builds_pid" 2>/dev/null || true
  rm -f "$times_file"
}
trap stop_xvfb EXIT

# Every test of the optimised build; the fuzz entries read up to 1,000
# inputs of each batch, at places that move from run to run. Display tests
# share one X server and its pointer, so a test that a neighbour disturbed
# gets one more run.
# Tests that need the display to themselves start an X server of their own
# (tests/support/OwnDisplay.h).
run_tests() {
  TRELLANE_FUZZ_SAMPLE=1000 \
    run_ctest "$build" --output-on-failure -j "$(nproc)" --timeout 600 --repeat until-pass:2
}

# The runtime controls' tests, whose producer threads post updates while
# controls are deleted, the audio path's, whose device thread runs while the
# test-signal module is replaced, MIDI arrives and sounds end (also with the
# real module in its JVM), and the Java-backed module tests, whose Java threads
# call into the rack, once more under ThreadSanitizer (any report fails). The
# module tests run one JVM per process, as the program does; what the JVM does
# inside itself is left to it (tools/tsan-jvm-suppressions.txt). The control
# mappings' tests, whose second thread feeds the MIDI hook while the message
# thread learns, unlearns, undoes, saves and paints, run there too, and so do
# the remote controls, which a Java thread names, reads and clears while the
# message thread learns, binds and paints them. So does the opening of a
# project, whose controls' trees and stored source are read on threads of
# their own while the message thread makes the controls, and the writing of a
# big module's control lines on several threads. So do the debugger's
# programs, whose reader threads (the JDWP session's, against real virtual
# machines and a loopback stand-in, and the message channel's) run beside the
# message thread under their locks; the web client's, whose transfers run on
# its worker while watch threads end stalled ones and the catalog is read and
# written under its lock; and the source pane's, whose parser and build
# threads run beside the message thread, and whose launcher thread starts a
# debug session while the author closes a tab. Left out there: tests whose size is
# what they test (a catalog of huge pages, a 20-second walk of every kind of
# edit, answers of thousands of header lines, damaged value trees of tens of
# thousands of names), a child killed mid-write,
# tables held to the jar by a child JVM, and the count of the messages an open
# posts (an open there lasts seconds, in which the framework's timer thread
# posts its own wake-ups), none of which shares state between threads of its
# own.
tsan_build() {
  use_compiler_cache
  build_tree "$build-tsan" Debug -DTRELLANE_TSAN=ON -- controls_tests audio_tests javamodule_tests test_signals_tests mapping_tests presetdb_tests mapping_display_tests designer_module_tests platform_tests \
    debugger_tests jdwp_tests web_tests catalog_tests source_tests source_display_tests
}
# Each of these programs runs its tests one after another on one processor,
# in three streams side by side, their output shown after: the ones that
# start JVMs (a JVM to a test process, the Java-backed module tests in two
# halves), the ones that mostly wait (the JDWP session's replies, the web
# client's time limits), and the rest.
tsan_tests() {
  local tree="$build-tsan" jvm_log="$build-tsan/jvm-tests.log" waiting_log="$build-tsan/waiting-tests.log"
  local status=0
  tsan_jvm_tests >"$jvm_log" 2>&1 &
  local jvm_pid=$!
  tsan_waiting_tests >"$waiting_log" 2>&1 &
  local waiting_pid=$!
  tsan_other_tests || status=1
  wait "$jvm_pid" || status=1
  wait "$waiting_pid" || status=1
  cat "$jvm_log" "$waiting_log"
  return "$status"
}
# tsan_run <options> <program> [gtest options...]: one program of the tree
# under ThreadSanitizer, its tests one after another.
tsan_run() {
  local options="$1" program="$2"
  shift 2
  TSAN_OPTIONS="$options" "$build-tsan/bin/$program" --gtest_brief=1 "$@"
}
tsan_other_tests() {
  # The framework's own races (tools/tsan-framework-suppressions.txt).
  local options="halt_on_error=1 exitcode=66 suppressions=$repo/tools/tsan-framework-suppressions.txt"
  local source_log="$build-tsan/source-tests.log"
  # The source pane's two programs in a stream of their own.
  (
    echo "The source pane's parser and build threads under ThreadSanitizer:"
    tsan_run "$options" source_tests \
      --gtest_filter='-ModuleSourceSyncTest.EveryKindsEditsLeaveTheSourceAsARegenerationWritesIt:ApiTablesAgainstJar.*:CSVReader.*' || exit 1
    TRELLANE_OWN_DISPLAY=1 tsan_run "$options" source_display_tests || exit 1
  ) >"$source_log" 2>&1 &
  local source_pid=$! status=0
  {
    echo "Runtime control tests under ThreadSanitizer:"
    tsan_run "$options" controls_tests &&
    echo "Audio path tests under ThreadSanitizer:" &&
    tsan_run "$options" audio_tests &&
    echo "Preset database tests under ThreadSanitizer:" &&
    tsan_run "$options" presetdb_tests &&
    echo "Control mapping tests under ThreadSanitizer:" &&
    TRELLANE_OWN_DISPLAY=1 tsan_run "$options" mapping_tests &&
    echo "Project opening and threaded source writing under ThreadSanitizer:" &&
    tsan_run "$options" platform_tests --gtest_filter='ValueTreeReader.*-ValueTreeReader.DamagedDataIsRefusedWithAReason' &&
    tsan_run "$options" designer_module_tests \
      --gtest_filter='ProjectReader.*:ControlLinesOnThreads.*:ManyControlsOpen.*:ProjectSourceOnOpen.ManyControlsAreChecked*:ProjectSourceOnOpen.LineInformationInAnotherForm*-ManyControlsOpen.AnOpenPostsAFewMessagesWhateverItsControls' &&
    echo "The debugger's message channel under ThreadSanitizer:" &&
    tsan_run "$options" debugger_tests
  } || status=1
  wait "$source_pid" || status=1
  cat "$source_log"
  return "$status"
}
tsan_jvm_tests() {
  local options="halt_on_error=1 exitcode=66 suppressions=$repo/tools/tsan-jvm-suppressions.txt"
  echo "Java-backed module tests under ThreadSanitizer:"
  local status=0 i tests=() second_log="$build-tsan/jvm-tests-second-half.log"
  tests=($("$build-tsan/bin/javamodule_tests" --gtest_list_tests | awk '/^[^ ]/ { suite = $1 } /^  / { print suite $1 }'))
  # Every second test in a stream of its own.
  (
    half_status=0
    for ((i = 1; i < ${#tests[@]}; i += 2)); do
      tsan_run "$options" javamodule_tests --gtest_filter="${tests[i]}" || half_status=1
    done
    exit "$half_status"
  ) >"$second_log" 2>&1 &
  local second_pid=$!
  for ((i = 0; i < ${#tests[@]}; i += 2)); do
    tsan_run "$options" javamodule_tests --gtest_filter="${tests[i]}" || status=1
  done
  echo "Remote controls worked on from a Java thread under ThreadSanitizer:"
  tsan_run "$options" mapping_display_tests --gtest_filter='RemoteRack.*' || status=1
  echo "The test-signal module on the audio path under ThreadSanitizer:"
  tsan_run "$options" test_signals_tests --gtest_filter='*CallbacksRunWhile*' || status=1
  wait "$second_pid" || status=1
  echo "Java-backed module tests under ThreadSanitizer, the second half:"
  cat "$second_log"
  return "$status"
}
tsan_waiting_tests() {
  local options="halt_on_error=1 exitcode=66 suppressions=$repo/tools/tsan-jvm-suppressions.txt" status=0
  local jdwp_log="$build-tsan/jdwp-tests.log"
  # The JDWP session waits for its virtual machines' replies beside the web
  # client's waits.
  tsan_run "$options" jdwp_tests >"$jdwp_log" 2>&1 &
  local jdwp_pid=$!
  # Most of their time is the web client's waits for its time limits.
  local web_options="halt_on_error=1 exitcode=66 suppressions=$repo/tools/tsan-framework-suppressions.txt"
  echo "The web client's transfers and the catalog under ThreadSanitizer:"
  tsan_run "$web_options" web_tests --gtest_filter='-DownloadQueue.AHugeHeadIsRefused:WebLimits.AnswersWithHugeHeadsAreRefusedAsSuch' || status=1
  tsan_run "$web_options" catalog_tests \
    --gtest_filter='-CatalogUpdateTest.HugePagesAndOddElementsStayConsistent:CatalogCacheTest.AWriteKilledHalfWayLeavesAWholeFile' || status=1
  wait "$jdwp_pid" || status=1
  echo "The debugger's JDWP session against real virtual machines under ThreadSanitizer:"
  cat "$jdwp_log"
  return "$status"
}
# The test programs run once more under AddressSanitizer and
# UndefinedBehaviorSanitizer, built with light optimisation (-O1): every
# program whose code reads outside input, runs threads or embeds a JVM; the
# tree builds only those (TRELLANE_OPTIMISED_ONLY in tests/CMakeLists.txt
# names the others, left to the optimised run with the benchmarks). The
# programs that embed a JVM add their own options (see trellane_test). The
# libraries are shared there: linked into each instrumented program, they
# would fill the disk (see CMakeLists.txt).
asan_build() {
  use_compiler_cache
  build_tree "$build-asan" Debug -DTRELLANE_ASAN=ON -DTRELLANE_SHARED_LIBRARIES=ON
}
# The fuzz entries read a sample of each seed's damaged forms there, which
# moves from run to run and is repeated from the seed each run prints
# (TRELLANE_FUZZ_SAMPLE, tests/fuzz/FuzzDriver.h); the optimised run reads a
# larger sample, moving the same way.
asan_tests() {
  local tree="$build-asan" status=0
  rm -f "$tree/lost-checks.txt"
  echo "Tests under AddressSanitizer and UndefinedBehaviorSanitizer:"
  asan_run "$tree" "$tree/sanitizer-reports" || status=1
  asan_scan "$tree" "$tree/sanitizer-reports" || status=1
  asan_lost_checks_again "$tree" || status=1
  asan_fixture_tests || status=1
  return "$status"
}
# asan_run <folder> <reports folder>: CTest there under the sanitizers, with
# the options of the job. Memory reports go to files of their own as well,
# named after the program (report.<program>.<pid>), and every test's output
# is searched for reports: a report from a child process fails the run even
# when its test does not notice.
asan_run() {
  local dir="$1" reports="$2"
  shift 2
  rm -rf "$reports"
  mkdir -p "$reports"
  UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$repo/tools/ubsan-suppressions.txt" \
  ASAN_OPTIONS="halt_on_error=1:exitcode=66:log_path=$reports/report:log_exe_name=1:detect_leaks=1" \
  TRELLANE_FUZZ_SAMPLE=100 \
    run_ctest "$dir" --output-on-failure -j "$(nproc)" --timeout 900 --repeat until-pass:2 "$@"
}
# asan_scan <folder> <reports folder>: false when a run there left a report.
# A check that a sanitizer could not make (its leak check's tracer crashed,
# or it met a fatal error) is no pass: it is named, and forgiven only when
# the same program then ran again and passed with its check made (CTest's
# retry, or asan_lost_checks_again).
asan_scan() {
  local dir="$1" reports="$2" status=0 file program
  local lost_pattern='(Leak|Address|Thread|UndefinedBehavior|Memory)Sanitizer has encountered a fatal error|Tracer caught signal'
  for file in "$reports"/report*; do
    [ -e "$file" ] || continue
    if grep -qE "$lost_pattern" "$file" && ! grep -qE "ERROR: |runtime error:" "$file"; then
      # report.<program>.<pid>
      program=$(basename "$file" | sed -E 's/^report\.(.*)\.[0-9]+$/\1/')
      if awk -F '\t' -v p="$program" '$1 == p && $3 == "failed" { f = 1 } $1 == p && $3 == "passed" && $5 == 0 && f { ok = 1 } END { exit !ok }' "$dir/ctest-runs.txt"; then
        echo "The leak check of $program could not be made in one run ($(basename "$file")); it ran again and passed with its check made."
        continue
      fi
      echo "The leak check of $program could not be made ($(basename "$file")), and no run of it made it:" >&2
    else
      echo "Sanitizer report $(basename "$file"):" >&2
    fi
    cat "$file" >&2
    status=1
  done
  if grep -E "runtime error:|ERROR: (Address|Leak)Sanitizer" "$dir/ctest-last-test.log" >&2; then
    status=1
  fi
  local name run result
  while IFS=$'\t' read -r name run result _ _; do
    echo "The sanitizer could not make its check in run $run of $name (see its output above)." >&2
    if [ "$result" = passed ]; then
      # Its status said it passed: the check it could not make is run again.
      echo "$name" >>"$dir/lost-checks.txt"
    elif ! awk -F '\t' -v n="$name" -v r="$run" '$1 == n && $2 > r && $3 == "passed" && $5 == 0 { ok = 1 } END { exit !ok }' "$dir/ctest-runs.txt"; then
      status=1
    fi
  done < <(awk -F '\t' '$5 == 1' "$dir/ctest-runs.txt")
  return "$status"
}
# The tests whose runs passed although their sanitizer could not make its
# check run once more, alone; each must now pass with its check made.
asan_lost_checks_again() {
  local dir="$1" names status=0
  [ -s "$dir/lost-checks.txt" ] || return 0
  names=$(sort -u "$dir/lost-checks.txt" | sed 's/[][\.*^$+?(){}|]/\\&/g' | paste -sd '|')
  rm -f "$dir/lost-checks.txt"
  echo "Run again, their sanitizer's check not made before: $names"
  asan_run "$dir" "$dir/sanitizer-reports-again" -R "^($names)\$" || status=1
  asan_scan "$dir" "$dir/sanitizer-reports-again" || status=1
  if [ -s "$dir/lost-checks.txt" ]; then
    echo "Their sanitizer could not make its check again: $(sort -u "$dir/lost-checks.txt" | paste -sd ' ')" >&2
    status=1
  fi
  return "$status"
}
# The job's own check: two programs that must fail it (tests/sanitizer_fixtures),
# one leaving a block nothing points to at exit, one keeping an object of the
# framework's leak detector to its end. Each runs through the job's run and
# scan above; one that passes them means the job would pass a leak.
asan_fixture_tests() {
  local dir="$build-asan/sanitizer-fixtures" status=0 fixture
  echo "The job's own check: two programs that leak at exit must fail it:"
  for fixture in SanitizerFixture.LeakAtExit SanitizerFixture.LeakDetectorAtExit; do
    if (asan_run "$dir" "$dir/reports-$fixture" -R "^$fixture\$" && asan_scan "$dir" "$dir/reports-$fixture") >"$dir/$fixture.log" 2>&1; then
      echo "$fixture passed the AddressSanitizer job, which therefore misses what it leaks; its output:" >&2
      cat "$dir/$fixture.log" >&2
      status=1
    else
      echo "   $fixture fails the job, as it must."
    fi
  done
  return "$status"
}

# The sanitizer trees build beside the optimised tests, at the lowest
# priority: those tests wait for processes, windows and JVMs much of the time,
# and the builds take what they leave of the processors. Each build's output
# goes to its log, shown when it fails; its phase line is printed as it ends.
sanitizer_logs="$build/sanitizer-build-logs"
sanitizer_builds_pid=""
quietly() {
  local log="$1"
  shift
  "$@" >"$log" 2>&1
}
sanitizer_builds() {
  renice -n 19 -p "$BASHPID" >/dev/null 2>&1 || true
  local kind result
  # The AddressSanitizer tree first: its build and its tests are the
  # longest, and the ThreadSanitizer tree's build then takes what the
  # AddressSanitizer tests leave of the processors while they wait.
  for kind in asan tsan; do
    result=0
    if [ "$kind" = tsan ]; then
      phase "build (ThreadSanitizer, beside)" quietly "$sanitizer_logs/build-$kind.log" tsan_build || result=$?
    else
      phase "build (AddressSanitizer, beside)" quietly "$sanitizer_logs/build-$kind.log" asan_build || result=$?
    fi
    echo "${phase_lines[-1]}" >>"$sanitizer_logs/phases"
    echo "$result" >"$sanitizer_logs/$kind.status"
  done
}
start_sanitizer_builds() {
  rm -rf "$sanitizer_logs"
  mkdir -p "$sanitizer_logs"
  sanitizer_builds &
  sanitizer_builds_pid=$!
}
# Waits for a sanitizer tree's build; true when it passed.
sanitizer_build_passed() {
  local kind="$1"
  while [ ! -e "$sanitizer_logs/$kind.status" ] && kill -0 "$sanitizer_builds_pid" 2>/dev/null; do
    sleep 2
  done
  if [ "$(cat "$sanitizer_logs/$kind.status" 2>/dev/null)" = 0 ]; then
    return 0
  fi
  echo "The $kind tree did not build; the end of its log ($sanitizer_logs/build-$kind.log):" >&2
  tail -n 80 "$sanitizer_logs/build-$kind.log" >&2 || true
  return 1
}

# Layers never include upward: checked before the long build.
if [ "$mode" = test ]; then
  phase "include layers" bash "$repo/tools/check-includes.sh"
fi

phase "install" install_missing
phase "build (optimised)" build_all

case "$mode" in
  run)
    if [ -z "${DISPLAY:-}" ]; then
      start_xvfb || { echo "Xvfb could not be started" >&2; exit 1; }
      export DISPLAY="$xvfb_display"
      echo "No display: the designer runs under Xvfb on $DISPLAY"
    fi
    # A termination request goes to the designer, which saves and quits; the
    # display it runs on is stopped only after it has gone.
    "$build/bin/trellane" "${@:2}" &
    designer=$!
    trap 'kill -TERM "$designer" 2>/dev/null || true' TERM INT
    status=0
    while kill -0 "$designer" 2>/dev/null; do
      # A trapped signal ends a wait early; the designer's own status is the
      # one of the last wait.
      status=0
      wait "$designer" || status=$?
    done
    exit "$status"
    ;;
  test)
    start_xvfb || { echo "Xvfb could not be started" >&2; exit 1; }
    export DISPLAY="$xvfb_display"
    status=0
    start_sanitizer_builds
    phase "tests (optimised)" run_tests || status=1
    if sanitizer_build_passed asan; then
      phase "tests (AddressSanitizer)" asan_tests || status=1
    else
      status=1
    fi
    if sanitizer_build_passed tsan; then
      phase "tests (ThreadSanitizer)" tsan_tests || status=1
    else
      status=1
    fi
    wait "$sanitizer_builds_pid" || true
    sanitizer_builds_pid=""
    print_phases
    print_retried
    [ "$status" = 0 ] && echo "== All passed." || echo "== FAILED (see above)." >&2
    exit "$status"
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
