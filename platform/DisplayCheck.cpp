#include "platform/DisplayCheck.h"

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <X11/Xlib.h>

namespace
{
    // What the trial of the display found, shared with the thread that
    // makes it: the thread may outlive the wait.
    struct TDisplayTrial
    {
        std::mutex mutex;
        std::condition_variable answered;
        bool done = false;
        bool opened = false;
    };
}

juce::String DisplayCheck::FindDisplayProblem()
{
    const juce::String name (std::getenv ("DISPLAY"));
    if (name.trim().isEmpty())
        return "DISPLAY is not set";

    // The display library waits without limit for a server that took the
    // connection and never answers (a stuck forwarded display): it is asked
    // on a thread of its own, and a display that has not answered in time
    // is one the program cannot use. Such a thread is left waiting; the
    // program ends soon after.
    auto trial = std::make_shared<TDisplayTrial>();
    std::thread ([trial]
    {
        bool opened = false;
        // Opened and closed again at once: the framework makes its own connection.
        if (auto* display = XOpenDisplay (nullptr))
        {
            XCloseDisplay (display);
            opened = true;
        }
        const std::lock_guard<std::mutex> lock (trial->mutex);
        trial->opened = opened;
        trial->done = true;
        trial->answered.notify_all();
    }).detach();

    std::unique_lock<std::mutex> lock (trial->mutex);
    if (! trial->answered.wait_for (lock, std::chrono::milliseconds (displayAnswerLimitMs), [&] { return trial->done; }))
        return "the display DISPLAY names (\"" + name + "\") did not answer within "
               + juce::String (displayAnswerLimitMs / 1000) + " seconds";
    if (trial->opened)
        return {};
    return "the display DISPLAY names (\"" + name + "\") could not be opened";
}

juce::String DisplayCheck::DescribeMissingDisplay (const juce::String& program, const juce::String& problem,
                                                   const juce::String& advice)
{
    const auto name = program.fromLastOccurrenceOf ("/", false, false);
    juce::String text;
    text << name << ": no X display can be opened: " << problem << ".\n"
         << name << " opens windows and needs an X display.\n"
         << advice;
    if (! text.endsWithChar ('\n'))
        text << "\n";
    return text;
}

bool DisplayCheck::RequireDisplay (const juce::String& program, const juce::String& advice)
{
    const auto problem = FindDisplayProblem();
    if (problem.isEmpty())
        return true;
    std::fputs (DescribeMissingDisplay (program, problem, advice).toRawUTF8(), stderr);
    std::fflush (stderr);
    return false;
}

juce::String DisplayCheck::DesignerAdvice()
{
    return "Set DISPLAY to the display to show it on (for example DISPLAY=:0), or start it under Xvfb,\n"
           "as the README's set-up does from the repository root: bash tools/setup.sh run\n";
}

juce::String DisplayCheck::TestProgramAdvice()
{
    return "Start one and point DISPLAY at it, for example:\n"
           "    Xvfb :99 -screen 0 1600x1200x24 -nolisten tcp &\n"
           "    export DISPLAY=:99\n"
           "or run every test with: bash tools/setup.sh test\n";
}
