#!/usr/bin/env bash
# install-list-test.sh <repository>: the install list of tools/setup.sh names
# the package of every file the build links by name (the X libraries the
# programs link, the pkg-config modules the build asks for) and of every
# system file the program loads by its path (fonts): each is checked with
# dpkg against the list itself, not against what another package happens to
# bring along on this machine.
set -uo pipefail
repo="$1"
listed=$(sed -n '/^packages=(/,/^)/p' "$repo/tools/setup.sh" | sed '1d;$d' | tr -s ' \t' '\n' | grep -v '^$' | sort -u)
status=0
arch_dir="/usr/lib/$(gcc -print-multiarch 2>/dev/null || echo x86_64-linux-gnu)"

check() {
  local what="$1" file="$2" package
  if [ ! -e "$file" ]; then
    echo "FAIL: $what ($file) is not on this machine" >&2
    status=1
    return
  fi
  # The name as the build uses it first (a -dev package's link), then the
  # file it leads to.
  package=$(dpkg -S "$file" 2>/dev/null | head -n 1 | cut -d: -f1)
  [ -n "$package" ] || package=$(dpkg -S "$(readlink -f "$file")" 2>/dev/null | head -n 1 | cut -d: -f1)
  if [ -z "$package" ]; then
    echo "FAIL: no package holds $what ($file)" >&2
    status=1
  elif ! grep -qx "$package" <<<"$listed"; then
    echo "FAIL: $what ($file) comes from $package, which tools/setup.sh does not install" >&2
    status=1
  else
    echo "ok: $what from $package"
  fi
}

# Libraries linked by name.
for lib in $(grep -rhoE 'target_link_libraries\([^)]*\)' "$repo/CMakeLists.txt" "$repo/cmake" "$repo/tests/CMakeLists.txt" \
               | grep -oE '\b(X[A-Za-z0-9]*|GL|asound|jack|curl)\b' | sort -u); do
  check "the library $lib" "$arch_dir/lib$lib.so"
done
# The pkg-config modules the build asks for.
for module in $(grep -rhoE 'pkg_check_modules\([A-Z_]+ REQUIRED IMPORTED_TARGET [^)]*\)' "$repo/cmake" "$repo/CMakeLists.txt" \
                  | sed -E 's/.*IMPORTED_TARGET //; s/\)$//' | tr ' ' '\n' | sort -u); do
  pc=$(pkg-config --variable=pcfiledir "$module" 2>/dev/null)
  check "the pkg-config module $module" "${pc:-/nonexistent}/$module.pc"
done
# System files the program loads by their path.
for file in $(grep -rhoE '"/usr/share/fonts/[^"]+\.(ttf|otf|pfb)"' --include=*.cpp --include=*.h \
                "$repo/app" "$repo/host" "$repo/hostmain" "$repo/keyboardwindow" "$repo/ui" "$repo/runtime" "$repo/designer" \
                "$repo/librarybrowser" "$repo/objects" "$repo/presetbrowser" "$repo/source" "$repo/editor" 2>/dev/null | tr -d '"' | sort -u); do
  check "the font file" "$file"
done
exit "$status"
