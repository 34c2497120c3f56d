#!/usr/bin/env bash
# Installs what is missing, builds, and then either starts the designer
# ("run") or runs every test ("test"). Meant for a Debian 12 machine, as root.
set -euo pipefail

mode="${1:-test}"
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TRELLANE_BUILD_DIR:-$repo/build}"

packages=(
  build-essential cmake ninja-build pkg-config ccache mold
  juce-modules-source
  libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxcomposite-dev libxext-dev
  libfreetype-dev libfontconfig1-dev libasound2-dev libjack-jackd2-dev libcurl4-openssl-dev libgl-dev libgl1-mesa-dri libglx-mesa0
  libflac-dev libvorbis-dev libogg-dev libpng-dev libjpeg-dev
  openjdk-17-jdk-headless
  googletest libgtest-dev
  xvfb xauth fonts-dejavu-core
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
  export CCACHE_BASEDIR="$repo"
  export CCACHE_NOHASHDIR=1
  export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
  export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
  local jdk="${JAVA_HOME:-/usr/lib/jvm/java-17-openjdk-amd64}"
  [ -x "$jdk/bin/javac" ] && export JAVA_HOME="$jdk"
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
stop_xvfb() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap stop_xvfb EXIT

# Every test of the optimised build. Display tests share one X server and its
# pointer, so a test that a neighbour disturbed gets one more run.
run_tests() {
  (cd "$build" && ctest --output-on-failure -j "$(nproc)" --timeout 600 --repeat until-pass:2)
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
# message thread learns, binds and paints them.
tsan_job() {
  local tree="$build-tsan"
  build_tree "$tree" Debug -DTRELLANE_TSAN=ON -- controls_tests audio_tests javamodule_tests test_signals_tests mapping_tests presetdb_tests mapping_display_tests || return 1
  echo "Runtime control tests under ThreadSanitizer:"
  TSAN_OPTIONS="halt_on_error=1 exitcode=66" "$tree/bin/controls_tests" --gtest_brief=1 || return 1
  echo "Audio path tests under ThreadSanitizer:"
  TSAN_OPTIONS="halt_on_error=1 exitcode=66" "$tree/bin/audio_tests" --gtest_brief=1 || return 1
  echo "Preset database tests under ThreadSanitizer:"
  TSAN_OPTIONS="halt_on_error=1 exitcode=66" "$tree/bin/presetdb_tests" --gtest_brief=1 || return 1
  echo "Control mapping tests under ThreadSanitizer:"
  TSAN_OPTIONS="halt_on_error=1 exitcode=66" "$tree/bin/mapping_tests" --gtest_brief=1 || return 1
  echo "Java-backed module tests under ThreadSanitizer:"
  local status=0 test
  for test in $("$tree/bin/javamodule_tests" --gtest_list_tests | awk '/^[^ ]/ { suite = $1 } /^  / { print suite $1 }'); do
    TSAN_OPTIONS="halt_on_error=1 exitcode=66 suppressions=$repo/tools/tsan-jvm-suppressions.txt" \
      "$tree/bin/javamodule_tests" --gtest_filter="$test" --gtest_brief=1 || status=1
  done
  echo "Remote controls worked on from a Java thread under ThreadSanitizer:"
  TSAN_OPTIONS="halt_on_error=1 exitcode=66 suppressions=$repo/tools/tsan-jvm-suppressions.txt" \
    "$tree/bin/mapping_display_tests" --gtest_filter='RemoteRack.*' --gtest_brief=1 || status=1
  echo "The test-signal module on the audio path under ThreadSanitizer:"
  TSAN_OPTIONS="halt_on_error=1 exitcode=66 suppressions=$repo/tools/tsan-jvm-suppressions.txt" \
    "$tree/bin/test_signals_tests" --gtest_filter='*CallbacksRunWhile*' --gtest_brief=1 || status=1
  return "$status"
}

# Every test program runs once more under AddressSanitizer and
# UndefinedBehaviorSanitizer. The programs that embed a JVM add their own
# options (see trellane_test). The libraries are shared there: linked into
# each instrumented program, they would fill the disk (see CMakeLists.txt).
asan_job() {
  local tree="$build-asan"
  build_tree "$tree" Debug -DTRELLANE_ASAN=ON -DTRELLANE_SHARED_LIBRARIES=ON || return 1
  # Memory reports go to files of their own as well, and every test's output
  # is searched for reports: a report from a child process fails the run even
  # when its test does not notice.
  local reports="$tree/sanitizer-reports"
  rm -rf "$reports"
  mkdir -p "$reports"
  local status=0
  echo "Tests under AddressSanitizer and UndefinedBehaviorSanitizer:"
  (cd "$tree" && \
    UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$repo/tools/ubsan-suppressions.txt" \
    ASAN_OPTIONS="halt_on_error=1:exitcode=66:log_path=$reports/report:detect_leaks=1" \
    ctest --output-on-failure -j "$(nproc)" --timeout 900 --repeat until-pass:2) || status=1
  if compgen -G "$reports/report*" >/dev/null; then
    echo "Sanitizer reports:" >&2
    cat "$reports"/report* >&2
    status=1
  fi
  if grep -E "runtime error:|ERROR: (Address|Leak)Sanitizer" "$tree/Testing/Temporary/LastTest.log" >&2; then
    status=1
  fi
  return "$status"
}

# Layers never include upward: checked before the long build.
if [ "$mode" = test ]; then
  bash "$repo/tools/check-includes.sh"
fi

install_missing
build_all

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
    run_tests || status=1
    tsan_job || status=1
    asan_job || status=1
    exit "$status"
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
