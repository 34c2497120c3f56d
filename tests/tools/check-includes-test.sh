#!/usr/bin/env bash
# The include check on a small tree of three libraries: it passes while each
# includes only itself and what it declares, and fails with the file and line
# of an upward include, a sideways include, or an include of no library, and
# with the libraries of a link cycle.
set -uo pipefail

check="$1"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT

mkdir -p "$tree/cmake" "$tree/low/sub" "$tree/high" "$tree/side" "$tree/loose"
cat > "$tree/cmake/TrellaneLayers.cmake" <<'CMAKE'
# comment trellane_library(ignored DIRS loose)
trellane_library(lib_low DIRS low)
trellane_library(lib_side DIRS side DEPS lib_low)
trellane_library(lib_high
  DIRS high
  DEPS lib_low)
CMAKE
printf '#pragma once\n' > "$tree/low/sub/Low.h"
printf '#include "low/sub/Low.h"\n#include "Near.h"\n#include <vector>\n' > "$tree/low/Low.cpp"
printf '#pragma once\n' > "$tree/low/Near.h"
printf '#include "low/sub/Low.h"\n#include "high/High.h"\n' > "$tree/high/High.cpp"
printf '#pragma once\n' > "$tree/high/High.h"
printf '#pragma once\n' > "$tree/side/Side.h"

fail() { echo "FAILED: $*"; exit 1; }

out="$(bash "$check" "$tree" 2>&1)" || fail "a clean tree is refused: $out"

printf '#include "high/High.h"\n' >> "$tree/low/Low.cpp"
out="$(bash "$check" "$tree" 2>&1)" && fail "an upward include passes"
grep -q '^low/Low.cpp:4: includes "high/High.h" of lib_high, which lib_low does not declare' <<< "$out" \
  || fail "the upward include is not named with its file and line: $out"
sed -i '4d' "$tree/low/Low.cpp"

printf '\n  #  include "side/Side.h"\n' >> "$tree/high/High.h"
out="$(bash "$check" "$tree" 2>&1)" && fail "a sideways include passes"
grep -q '^high/High.h:3: includes "side/Side.h" of lib_side, which lib_high does not declare' <<< "$out" \
  || fail "the sideways include is not named: $out"
printf '#pragma once\n' > "$tree/high/High.h"

printf '#include "loose/Loose.h"\n#include "Missing.h"\n' >> "$tree/high/High.cpp"
out="$(bash "$check" "$tree" 2>&1)" && fail "an include of no library passes"
grep -q '^high/High.cpp:3: includes "loose/Loose.h", which is in no library' <<< "$out" || fail "no-library include not named: $out"
grep -q '^high/High.cpp:4: includes "Missing.h", which is neither beside it' <<< "$out" || fail "missing bare include not named: $out"

sed -i '3,4d' "$tree/high/High.cpp"
printf 'target_link_libraries(lib_low INTERFACE lib_high)\n' >> "$tree/cmake/TrellaneLayers.cmake"
out="$(bash "$check" "$tree" 2>&1)" && fail "a link cycle passes"
grep -q 'library cycle: .*lib_low -> lib_high\|library cycle: .*lib_high -> lib_low' <<< "$out" || fail "the cycle is not named: $out"

echo "include check: all cases behave"
