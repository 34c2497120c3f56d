#!/usr/bin/env bash
# Checks that the system's libraries never include upward: every quoted
# include in a library's sources must name a file of the library's own folders
# or of a library it declares (DEPS, or a target_link_libraries line) in
# cmake/TrellaneLayers.cmake. A header the natives or the services generator
# writes counts as the library that puts its generated folder on its include path. The declared
# libraries must not form a cycle, and neither may the sub-folders of one
# library nor the top-level folders (a folder stands for one layer, or for
# libraries side by side on one). Prints each offending file and line, and
# each cycle; exits 1 when there is any.
#
# Usage: check-includes.sh [repository root]
# Needs only bash, grep, find and a POSIX awk (a fresh Debian has them).
set -euo pipefail

root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
layers="$root/cmake/TrellaneLayers.cmake"
natives="$root/cmake/TrellaneNatives.cmake"
[ -f "$layers" ] || { echo "check-includes: $layers not found" >&2; exit 2; }

# One line per library: "lib <name> dirs <d>... deps <l>..."; and one per
# target_link_libraries call: "link <target> deps <item>..." (items that are
# not libraries of the system name no folder and close no cycle).
table="$(awk '
  { sub(/#.*/, "") }
  /trellane_library[ \t]*\(/ { text = ""; collecting = 1; kind = "lib" }
  /target_link_libraries[ \t]*\(/ { text = ""; collecting = 1; kind = "link" }
  collecting {
    text = text " " $0
    if (index($0, ")") > 0) {
      collecting = 0
      sub(/.*(trellane_library|target_link_libraries)[ \t]*\(/, "", text); sub(/\).*/, "", text)
      n = split(text, word, /[ \t]+/)
      out = ""; mode = "name"
      for (i = 1; i <= n; i++) {
        w = word[i]; if (w == "") continue
        if (mode == "name") { out = kind " " w; mode = (kind == "link" ? "deps" : "none"); if (kind == "link") out = out " deps"; continue }
        if (w == "DIRS") { out = out " dirs"; mode = "dirs"; continue }
        if (w == "DEPS") { out = out " deps"; mode = "deps"; continue }
        if (w ~ /^[A-Z_]+$/) { if (kind == "lib") mode = "none"; continue }
        if (mode != "none") out = out " " w
      }
      print out
    }
  }' "$layers")"

# The declared libraries must form no cycle (a static link would hide it).
cycles="$(printf '%s\n' "$table" | awk '
  { mode = ""; for (i = 3; i <= NF; i++) { if ($i == "dirs" || $i == "deps") { mode = $i; continue } if (mode == "deps") { edges[$2] = edges[$2] " " $i } } names[$2] = 1 }
  function visit(node, path,   n, i, next_, list) {
    if (state[node] == 1) { print "library cycle: " path; found = 1; return }
    if (state[node] == 2) return
    state[node] = 1
    n = split(edges[node], list, " ")
    for (i = 1; i <= n; i++) { next_ = list[i]; visit(next_, path " -> " next_) }
    state[node] = 2
  }
  END { for (name in names) visit(name, name); exit found }')" || { echo "$cycles"; result_cycles=1; }

# The generated headers and the library that owns each generated folder: one
# line "owner name..." per generator (the natives and the services interface).
generated=""
for spec in "$natives TRELLANE_GENERATED_DIR" "$root/cmake/TrellaneServices.cmake TRELLANE_SERVICES_GENERATED_DIR"; do
  file="${spec% *}"; var="${spec##* }"
  [ -f "$file" ] || continue
  generated="$generated$(awk -v dir="\${$var}" '
    {
      at = index($0, dir "/")
      if (at > 0) {
        s = substr($0, at + length(dir) + 1); sub(/".*/, "", s)
        if (s ~ /^[A-Za-z0-9_]+\.(h|inc)$/) names = names " " s
      }
    }
    /target_include_directories\(/ && /PUBLIC/ && index($0, "\"" dir "\"") > 0 {
      s = $0; sub(/.*target_include_directories\([ \t]*/, "", s); sub(/[ \t].*/, "", s); owner = s }
    END { if (owner != "") print owner names }' "$file")"$'\n'
done

# Every quoted include of every library folder: "file:line:text".
dirs="$(printf '%s\n' "$table" | awk '{ m = 0; for (i = 2; i <= NF; i++) { if ($i == "dirs") { m = 1; continue } if ($i == "deps") m = 0; else if (m) print $i } }')"
includes="$(cd "$root" && for d in $dirs; do
  [ -d "$d" ] || continue
  find "$d" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.def' \) -print0 \
    | xargs -0 -r grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' || true
done | sort -u)"

result=${result_cycles:-0}
printf '%s\n' "$includes" | awk -v table="$table" -v generated="$generated" -v root="$root" '
  function owner(path,   i, best, bestLength) {
    best = ""; bestLength = 0
    for (i = 1; i <= dirCount; i++)
      if ((path == dirName[i] || index(path, dirName[i] "/") == 1) && length(dirName[i]) > bestLength) {
        best = dirLib[i]; bestLength = length(dirName[i]) }
    return best
  }
  function folder(path) { if (path !~ /\//) return ""; sub(/\/[^\/]*$/, "", path); return path }
  function exists(path,   line, status) {
    status = (getline line < path); close(path); return status >= 0
  }
  BEGIN {
    n = split(table, rows, "\n")
    for (r = 1; r <= n; r++) {
      m = split(rows[r], w, " "); lib = w[2]; mode = ""
      if (w[1] == "link") { for (i = 4; i <= m; i++) declared[lib, w[i]] = 1; continue }
      for (i = 3; i <= m; i++) {
        if (w[i] == "dirs" || w[i] == "deps") { mode = w[i]; continue }
        if (mode == "dirs") { dirName[++dirCount] = w[i]; dirLib[dirCount] = lib }
        else if (mode == "deps") declared[lib, w[i]] = 1
      }
    }
    lines = split(generated, gl, "\n")
    for (l = 1; l <= lines; l++) {
      g = split(gl[l], gw, " ")
      for (i = 2; i <= g; i++) generatedOwner[gw[i]] = gw[1]
    }
    bad = 0
  }
  NF == 0 { next }
  {
    file = $0; sub(/:.*/, "", file)
    rest = substr($0, length(file) + 2); lineNo = rest; sub(/:.*/, "", lineNo)
    text = substr(rest, length(lineNo) + 2)
    name = text; sub(/^[^"]*"/, "", name); sub(/".*/, "", name)
    from = owner(file)
    if (from == "") next

    if (name !~ /\//) {
      here = folder(file)
      if (exists(root "/" (here == "" ? "" : here "/") name)) next
      if (name in generatedOwner) to = generatedOwner[name]
      else { print file ":" lineNo ": includes \"" name "\", which is neither beside it nor a generated header"; bad = 1; next }
    } else {
      to = owner(name)
      if (to == "") { print file ":" lineNo ": includes \"" name "\", which is in no library'"'"'s folder"; bad = 1; next }
    }
    if (to != from && ! ((from, to) in declared)) {
      print file ":" lineNo ": includes \"" name "\" of " to ", which " from " does not declare"
      bad = 1
    }
    target = (name !~ /\// ? (folder(file) == "" ? "" : folder(file) "/") name : name)
    # Sub-folders of one library, and the top-level folders, are layers too:
    # record who includes whom, to look for cycles at the end.
    if (to == from) {
      a = subfolder(file, from); b = subfolder(target, from)
      if (a != b) addEdge(from ":" a, from ":" b, file ":" lineNo)
    }
    a = top(file); b = top(target)
    if (a != b) addEdge("/" a, "/" b, file ":" lineNo)
  }
  function top(path) { sub(/\/.*/, "", path); return path }
  # The first folder below the own folder of the library that holds the path
  # ("." for the files of that folder itself).
  function subfolder(path, lib,   i, rest) {
    for (i = 1; i <= dirCount; i++)
      if (dirLib[i] == lib && index(path, dirName[i] "/") == 1) {
        rest = substr(path, length(dirName[i]) + 2)
        if (rest !~ /\//) return dirName[i] "/."
        sub(/\/.*/, "", rest); return dirName[i] "/" rest
      }
    return "?"
  }
  function addEdge(a, b, where) {
    if (! ((a, b) in edgeSeen)) { edgeSeen[a, b] = where; edgeList[a] = edgeList[a] " " b }
    nodes[a] = 1; nodes[b] = 1
  }
  function visit(node, path,   n, i, list, nextNode) {
    if (state[node] == 1) { cycle(path, node); return }
    if (state[node] == 2) return
    state[node] = 1
    n = split(edgeList[node], list, " ")
    for (i = 1; i <= n; i++) { nextNode = list[i]; visit(nextNode, path " -> " nextNode) }
    state[node] = 2
  }
  # Names the cycle from where it closes (the hop equal to the node, not a
  # name that merely contains it), then the include that makes each hop.
  function cycle(path, node,   kind, n, i, first, hops, ring) {
    kind = (node ~ /^\// ? "top-level folders" : "sub-folders of one library")
    n = split(path, hops, " -> ")
    for (first = 1; first < n && hops[first] != node; first++) {}
    ring = hops[first]
    for (i = first + 1; i <= n; i++) ring = ring " -> " hops[i]
    print kind " include each other in a cycle: " ring
    for (i = first; i < n; i++) print "  " hops[i] " -> " hops[i + 1] ": " edgeSeen[hops[i], hops[i + 1]]
    bad = 1
  }
  END {
    for (node in nodes) visit(node, node)
    exit bad
  }' || result=1

if [ "$result" -ne 0 ]; then
  echo "check-includes: a library includes a folder it does not stand on, or the libraries' declarations form a cycle (declare the library in cmake/TrellaneLayers.cmake, or move the code down)" >&2
  exit 1
fi
echo "check-includes: every library includes only its own folders and the libraries it declares"
