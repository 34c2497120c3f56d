#!/usr/bin/env bash
# The include check on a small tree of three libraries: it passes while each
# includes only itself and what it declares, and fails with the file and line
# of an upward include, a sideways include, or an include of no library, and
# with the libraries of a link cycle; sub-folders of one library that include
# each other, and top-level folders that do, fail with the cycle.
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

# A file a generator writes counts as the library that owns its generated folder.
sed -i '$d' "$tree/cmake/TrellaneLayers.cmake"
cat > "$tree/cmake/TrellaneServices.cmake" <<'CMAKE'
set(TRELLANE_SERVICES_OUTPUTS "${TRELLANE_SERVICES_GENERATED_DIR}/Operations.inc")
target_include_directories(lib_high PUBLIC "${TRELLANE_SERVICES_GENERATED_DIR}")
CMAKE
printf '#include "Operations.inc"\n' >> "$tree/high/High.cpp"
out="$(bash "$check" "$tree" 2>&1)" || fail "a generated file of the library's own folder is refused: $out"
printf '#include "Operations.inc"\n' >> "$tree/side/Side.h"
out="$(bash "$check" "$tree" 2>&1)" && fail "a generated file of an undeclared library passes"
grep -q '^side/Side.h:2: includes "Operations.inc" of lib_high, which lib_side does not declare' <<< "$out" \
  || fail "the generated include is not named: $out"

# Sub-folders of one library stand in layers too: a both-ways include between
# two of them is a cycle, while one way is fine.
sed -i '$d' "$tree/side/Side.h"
mkdir -p "$tree/low/one" "$tree/low/two"
printf '#pragma once\n#include "low/two/Two.h"\n' > "$tree/low/one/One.h"
printf '#pragma once\n' > "$tree/low/two/Two.h"
out="$(bash "$check" "$tree" 2>&1)" || fail "a one-way include between sub-folders is refused: $out"
printf '#include "low/one/One.h"\n' >> "$tree/low/two/Two.h"
out="$(bash "$check" "$tree" 2>&1)" && fail "sub-folders that include each other pass"
grep -q 'sub-folders of one library include each other in a cycle: .*low/one.*low/two' <<< "$out" \
  || fail "the sub-folder cycle is not named: $out"
grep -q 'low/one.* -> .*low/two: low/one/One.h:2$' <<< "$out" && grep -q 'low/two.* -> .*low/one: low/two/Two.h:2$' <<< "$out" \
  || fail "the includes that make the cycle are not named: $out"
sed -i '$d' "$tree/low/two/Two.h"

# A folder that holds a library below another folder and one above it points
# both ways, although the libraries do not.
mkdir -p "$tree/high/top"
printf 'trellane_library(lib_top DIRS high/top DEPS lib_side)\n' >> "$tree/cmake/TrellaneLayers.cmake"
printf '#include "side/Side.h"\n' > "$tree/high/top/Top.cpp"
printf '#include "high/High.h"\n' >> "$tree/side/Side.h"
sed -i 's/^trellane_library(lib_side DIRS side DEPS lib_low)/trellane_library(lib_side DIRS side DEPS lib_low lib_high)/' "$tree/cmake/TrellaneLayers.cmake"
out="$(bash "$check" "$tree" 2>&1)" && fail "top-level folders that include each other pass"
grep -q 'top-level folders include each other in a cycle: .*/high.*/side\|top-level folders include each other in a cycle: .*/side.*/high' <<< "$out" \
  || fail "the folder cycle is not named: $out"
grep -q 'library cycle' <<< "$out" && fail "libraries without a cycle are said to have one: $out"

echo "include check: all cases behave"
