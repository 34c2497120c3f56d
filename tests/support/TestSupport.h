#pragma once

#include <sys/types.h>

#include "platform/JuceIncludes.h"
#include <functional>
#include <optional>
#include <string>

namespace TestSupport
{
    // Marks that make a test program's own picture trial child crash (a
    // fatal signal), hang, or take address space until its limit stops it,
    // when the bytes it is given hold one.
    constexpr const char* trialCrashMark = "TRIAL-CRASH-HERE";
    constexpr const char* trialHangMark = "TRIAL-HANG-HERE";
    constexpr const char* trialAllocateMark = "TRIAL-ALLOCATE-HERE";
    void ChildTrialHook (const juce::MemoryBlock& bytes);

    // The whole of a file under /proc, empty when it cannot be read; a
    // process that ends meanwhile leaves what was read.
    std::string ReadProcBytes (const juce::File& file);

    // The temporary folder that stands for this test process's home; HOME,
    // XDG_CONFIG_HOME and TMPDIR point below it (set up by the test main).
    juce::File GetTestRoot();

    // Runs the message loop of the calling (message) thread until the
    // condition holds or the time runs out; answers whether it held.
    bool PumpUntil (std::function<bool()> condition, int timeoutMs = 5000);

    // The product data root laid out by the build (common/ beside the tests).
    juce::File GetBuiltCommonData();

    // Marks the test program as one that opens windows: without an X display
    // its main then ends it with a message that says so, before any test
    // runs. Called from a static initialiser of DisplayRequired.cpp, which the
    // build links into such programs.
    bool RequireDisplay();
    bool IsDisplayRequired();

    // Writes the image as a PNG file of that name into the folder (made when
    // missing), replacing an earlier one, for a person to look at. False when
    // the file cannot be written.
    bool WriteScreenshot (const juce::File& folder, const juce::String& fileName, const juce::Image& image);

    // The id of a process started by this one (its parent is this process)
    // whose program is the given path and whose first argument contains the
    // given text; -1 when there is none. Processes of other tests running at
    // the same time, or left over from earlier ones, are not seen. With a
    // parent given, a process that one started (a child's own child).
    int FindChildProcess (const juce::String& executable, const juce::String& firstArgumentPart, int parent = -1);

    // Runs the command (the program looked up on the path) to its end, its
    // output and errors thrown away; true when it exited with 0 within the
    // limit. One still running then is killed and waited for: a test leaves
    // nothing of it behind. Started with posix_spawn, which runs nothing of
    // this program in the child: a forked copy of a test program with many
    // threads (the framework's ChildProcess builds its argument list after
    // the fork) can hang on an allocator lock that another thread held at
    // the fork, and spin on after its test has ended. Any thread.
    bool RunToEnd (const juce::StringArray& command, int timeoutMs);

    // Writes what the display shows in the area (screen coordinates) to a PNG
    // file, through xwd and ImageMagick's convert, for pictures of another
    // program's windows; false when either is missing or fails (20 s limit).
    bool ShootScreenArea (const juce::Rectangle<int>& area, const juce::File& file);

    // Runs xdotool with the arguments, for the display's own pointer and
    // keyboard; true when it ran and succeeded within 10 s.
    bool RunXdotool (const juce::StringArray& arguments);

    // Where the menu bar inside the window puts the centre of the named menu,
    // on the screen; the origin when the window has no menu bar or no such
    // menu.
    juce::Point<int> FindMenuBarItemOnScreen (juce::Component& window, const juce::String& itemName);

    // Runs the action with HOME and XDG_CONFIG_HOME pointing into the home
    // folder (its .config below it), and sets both back as they were after
    // it, so that what the action writes lands where a child process of that
    // home will read it.
    void RunInHome (const juce::File& home, const std::function<void()>& action);

    // Points TMPDIR at the folder for the life of the object, and back after.
    struct ScopedTemporaryFolder
    {
        explicit ScopedTemporaryFolder (const juce::File& folder);
        ~ScopedTemporaryFolder();
        std::optional<std::string> previous;
    };

    // What another user leaves where the program wants a folder of its own:
    // a folder open to everyone (0777) that belongs to "nobody" (uid 65534).
    // False when this process may not give it away (not root).
    bool PlantForeignFolder (const juce::File& folder);

    // A user id that the password database does not know (no name, no home),
    // for a child process that runs as such a user; 0 when none was found.
    uid_t UnknownUserId();

    // Runs the look-up in a child process as that user, with HOME as given
    // (unset for none) and without XDG_CONFIG_HOME, its temporary folder the
    // one given; what the look-up returned, or why the child could not
    // become the user.
    juce::String RunAsUnknownUser (uid_t user, const char* home, const juce::File& temporary,
                                   const std::function<juce::String()>& lookUp);

    // A folder in the system's temporary folder that a child process of
    // another user may enter (0711), with a temporary folder of its own
    // inside that everyone may write into as into /tmp ("tmp", 1777); gone
    // with the object.
    struct ScopedOpenFolder
    {
        ScopedOpenFolder();
        ~ScopedOpenFolder();
        juce::File folder;
        juce::File temporary;
    };
}
