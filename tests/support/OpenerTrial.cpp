/*
 * Runs an action in a forked child whose search path begins with a shell script standing in for
 * the opener, and gathers what each run of that script saw. Child, scripts and parent exchange
 * results through files in a fresh folder, besides the child's exit status. The scripts write one
 * report each, the child records what it held and how many children it left defunct, and the
 * parent reads it all after the child has ended. The helpers above Run read process states and
 * descriptor targets from /proc.
 */
#include "support/OpenerTrial.h"
#include "support/TestSupport.h"

#include <cerrno>
#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
    // State and parent of a process ("Z" for an ended, uncollected one);
    // an empty state when it is gone.
    struct TProcessState
    {
        juce::String state;
        int parent = -1;
    };

    TProcessState StateOf (const juce::File& procEntry)
    {
        // The name may itself hold spaces and parentheses, so the fields are counted from the last
        // ")": "12 (a) b) S 7 1" gives state "S" and parent 7.
        const juce::String stat (TestSupport::ReadProcBytes (procEntry.getChildFile ("stat")));
        // pid (name) state ppid ...
        const auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false).trim(), " ", {});
        // Too few fields give the default, whose parent of -1 matches no process.
        if (fields.size() < 3)
            return {};
        return { fields[0], fields[1].getIntValue() };
    }

    // The children of this process: living ones, or ended and uncollected.
    int ChildrenOfThisProcess (bool defunct)
    {
        int count = 0;
        const int self = (int) ::getpid();
        for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc"), false, "*", juce::File::findDirectories))
        {
            const auto process = StateOf (entry.getFile());
            // One comparison serves both counts: a sleeping child ("S") counts when defunct is
            // false, a "Z" one when it is true.
            if (process.parent == self && process.state.isNotEmpty() && (process.state == "Z") == defunct)
                ++count;
        }
        return count;
    }

    // An uncollected process counts as ended, since its parent may never wait for it.
    bool HasEnded (int pid)
    {
        const auto state = StateOf (juce::File ("/proc/" + juce::String (pid))).state;
        return state.isEmpty() || state == "Z";
    }

    // Polls every 10 ms for about 10 s, with one last check after the final sleep.
    bool WaitFor (const std::function<bool()>& condition)
    {
        for (int waited = 0; waited < 10000; waited += 10)
        {
            if (condition())
                return true;
            juce::Thread::sleep (10);
        }
        return condition();
    }

    // The reports written whole (a report being written ends in ".part").
    juce::Array<juce::File> FinishedReports (const juce::File& reports)
    {
        juce::Array<juce::File> finished;
        for (const auto& report : reports.findChildFiles (juce::File::findFiles, false, "*"))
            if (report.getFileName().containsOnly ("0123456789"))
                finished.add (report);
        return finished;
    }

    // For a pipe or socket this is text such as "pipe:[71]", the same in whichever process holds
    // it, so the child's list can be compared with a script's report.
    juce::String TargetOf (int fd)
    {
        char text[512] = {};
        const auto length = ::readlink (("/proc/self/fd/" + std::to_string (fd)).c_str(), text, sizeof (text) - 1);
        return length > 0 ? juce::String (text, (size_t) length) : juce::String();
    }
}

// An early return leaves allStarted false and defunctChildren at -1.
OpenerTrial::TResult OpenerTrial::Run (int expectedStarts, const std::function<void()>& action)
{
    TResult result;
    const auto folder = TestSupport::GetTestRoot().getChildFile ("opener-trial").getNonexistentSibling (false);
    if (! folder.createDirectory())
        return result;
    // Each start writes its own report in one step, named by its process id:
    // its address, its id, the targets of its descriptors, its signal mask.
    const auto opener = folder.getChildFile ("xdg-open");
    const auto reports = folder.getChildFile ("reports");
    reports.createDirectory();
    // The shell's process id names the report, and the child later reads it back from there to
    // wait for that process. The renaming at the end keeps a half-written report from being
    // counted.
    if (! opener.replaceWithText ("#!/bin/sh\nout=\"" + reports.getFullPathName() + "/$$\"\n"
                                  "{ printf '%s\\n%s\\n' \"$1\" \"$$\"; grep '^SigIgn:' /proc/$$/status;"
                                  " for f in /proc/$$/fd/*; do case ${f##*/} in 0|1|2) ;; *) readlink \"$f\";; esac; done; } > \"$out.part\"\n"
                                  "mv \"$out.part\" \"$out\"\n", false, false, "\n")
        || ! opener.setExecutePermission (true))
        return result;
    const auto heldList = folder.getChildFile ("held");
    const auto defunctCount = folder.getChildFile ("defunct");
    const auto heldFile = folder.getChildFile ("held-file");
    heldFile.replaceWithText ("held");

    const auto child = ::fork();
    if (child < 0)
        return result;
    if (child == 0)
    {
        // It ends with the test program, at the latest.
        ::prctl (PR_SET_PDEATHSIG, SIGKILL);
        int pipeEnds[2] = { -1, -1 };
        juce::StreamingSocket listener;
        juce::FileInputStream openFile (heldFile);
        // Port 0 lets the system choose a free one. Exit status 2 reaches the parent as allStarted
        // false.
        if (::pipe (pipeEnds) != 0 || ! listener.createListener (0, "127.0.0.1") || ! openFile.openedOk())
            ::_exit (2);
        heldList.replaceWithText (juce::StringArray { TargetOf (pipeEnds[0]), TargetOf (pipeEnds[1]),
                                                      TargetOf (listener.getRawSocketHandle()), heldFile.getFullPathName() }
                                      .joinIntoString ("\n"));
        ::signal (SIGPIPE, SIG_IGN);
        // Changed in the child alone; the test program keeps its own search path.
        const auto path = juce::SystemStats::getEnvironmentVariable ("PATH", {});
        ::setenv ("PATH", (folder.getFullPathName() + ":" + path).toRawUTF8(), 1);

        action();

        // With no starts expected this holds at the first check, so there is no wait for a late
        // one.
        const auto started = [&] { return FinishedReports (reports).size() >= expectedStarts; };
        const bool allStarted = WaitFor (started);
        // Every opener has ended, and so has every child of this process that
        // waited for one: what is left defunct then stays so.
        for (const auto& report : FinishedReports (reports))
            WaitFor ([pid = report.getFileName().getIntValue()] { return HasEnded (pid); });
        // Must come before the count below, as a child still running could yet become defunct.
        WaitFor ([] { return ChildrenOfThisProcess (false) == 0; });
        defunctCount.replaceWithText (juce::String (ChildrenOfThisProcess (true)));
        ::_exit (allStarted ? 0 : 1);
    }
    int status = 0;
    // A signal can interrupt the wait, which is then taken up again.
    while (::waitpid (child, &status, 0) < 0 && errno == EINTR) {}

    result.allStarted = WIFEXITED (status) && WEXITSTATUS (status) == 0;
    result.held = juce::StringArray::fromLines (heldList.loadFileAsString());
    // -1 tells a child that ended before counting from one that counted none.
    result.defunctChildren = defunctCount.existsAsFile() ? defunctCount.loadFileAsString().getIntValue() : -1;
    for (const auto& report : FinishedReports (reports))
    {
        // Trimming the end keeps the last line break from adding an empty descriptor.
        auto lines = juce::StringArray::fromLines (report.loadFileAsString().trimEnd());
        TStart start;
        start.address = lines[0];
        // Signal n is bit n - 1, so ignoring SIGPIPE (13) alone reads 0000000000001000.
        start.ignoredSignals = lines[2].fromFirstOccurrenceOf ("SigIgn:", false, false).trim();
        // Past address, process id and mask, the remaining lines are descriptor targets.
        lines.removeRange (0, 3);
        start.descriptors = lines;
        result.starts.add (start);
    }
    folder.deleteRecursively();
    return result;
}
