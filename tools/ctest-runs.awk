# Reads CTest's Testing/Temporary/LastTest.log, which holds every run of
# every test (a retried test's runs one after another), and prints one line
# a run, tab-separated:
#   name  run  passed|failed  failed-gtest-tests  lost-check
# where failed-gtest-tests names the gtest tests the run's output reports as
# failed (comma-separated, empty when none: the program failed outside its
# tests, at its start or its exit) and lost-check is 1 when a sanitizer says
# it could not make its check (its leak check's tracer crashed, or it met a
# fatal error of its own), else 0.
function finish() {
    if (name == "")
        return
    printf "%s\t%d\t%s\t%s\t%d\n", name, runs[name], result, failedTests, lost
    name = ""
}
/^[0-9]+\/[0-9]+ Testing: / {
    finish()
    name = $3
    runs[name]++
    inOutput = 0; result = "failed"; failedTests = ""; lost = 0
    delete seen
    next
}
name != "" && /^Output:$/ { inOutput = 1; next }
name != "" && /^<end of output>$/ { inOutput = 0; next }
name != "" && inOutput {
    if (match($0, /^\[  FAILED  \] [A-Za-z_][A-Za-z0-9_\/.]*\.[A-Za-z0-9_\/.]+/)) {
        test = substr($0, 14, RLENGTH - 13)
        if (!(test in seen)) {
            seen[test] = 1
            failedTests = failedTests (failedTests == "" ? "" : ",") test
        }
    }
    if ($0 ~ /(Leak|Address|Thread|UndefinedBehavior|Memory)Sanitizer has encountered a fatal error|Tracer caught signal/)
        lost = 1
    next
}
name != "" && /^Test Passed\.$/ { result = "passed"; next }
name != "" && /^"[^"]*" end time: / { finish(); next }
END { finish() }
