# Reads the runs tools/ctest-runs.awk printed and names each test that
# passed only on a later run, with what failed in its first failed run: the
# gtest tests its output reported as failed, or "at exit" when none was (the
# program failed outside its tests: at its start, at its exit or in its
# sanitizer's check). Set tree to the build folder's name.
BEGIN { FS = "\t" }
$3 == "failed" && !($1 in first) {
    first[$1] = $4 == "" ? "at exit" : $4
    if ($5 == 1)
        first[$1] = first[$1] " (its sanitizer could not make its check)"
}
$3 == "passed" && ($1 in first) { passed[$1] = 1 }
END { for (name in passed) print name " (" tree "): " first[name] }
