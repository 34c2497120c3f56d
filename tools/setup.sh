#!/usr/bin/env bash
# Installs what is missing, builds, and then either starts the designer
# ("run") or runs every test ("test"). Meant for a Debian 12 machine, as root.
set -euo pipefail

mode="${1:-test}"
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TRELLANE_BUILD_DIR:-$repo/build}"

packages=(
  build-essential cmake ninja-build pkg-config ccache
  juce-modules-source
  libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxcomposite-dev libxext-dev
  libfreetype-dev libfontconfig1-dev libasound2-dev libjack-jackd2-dev libcurl4-openssl-dev libgl-dev
  libflac-dev libvorbis-dev libogg-dev libpng-dev libjpeg-dev
  openjdk-17-jdk-headless
  googletest libgtest-dev
  xvfb xauth fonts-dejavu-core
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

build_all() {
  export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/trellane-ccache}"
  export CCACHE_BASEDIR="$repo"
  export CCACHE_NOHASHDIR=1
  export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
  export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
  local jdk="${JAVA_HOME:-/usr/lib/jvm/java-17-openjdk-amd64}"
  [ -x "$jdk/bin/javac" ] && export JAVA_HOME="$jdk"
  cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug
  cmake --build "$build" -j "$(nproc)"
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
    # The runtime controls' tests, whose producer threads post updates while
    # controls are deleted, once more under ThreadSanitizer (any report fails).
    tsan_build="$build-tsan"
    cmake -S "$repo" -B "$tsan_build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTRELLANE_TSAN=ON >/dev/null
    cmake --build "$tsan_build" --target controls_tests -j "$(nproc)"
    echo "Runtime control tests under ThreadSanitizer:"
    TSAN_OPTIONS="halt_on_error=1 exitcode=66" "$tsan_build/bin/controls_tests" --gtest_brief=1
    cd "$build"
    ctest --output-on-failure -j "$(nproc)" --timeout 600
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
