#pragma once

#include "platform/JuceIncludes.h"

#include <functional>

//==============================================================================
// The lock that every writer of a file holds while it compares the file with
// what it last saw and replaces it, so that the comparison and the
// replacement are one step against another writer: another designer's save
// of the same project, another thread. Without it two saves that both found
// the file as they left it would both replace it, and the first would be lost
// without a word.
//
// The lock is a hidden ".<name>.lock" beside the file, locked with flock(2)
// and removed again as it is released; the system lets a lock go with the
// process that held it, so a killed writer leaves nobody waiting. A waiter
// that finds the lock file replaced or removed once it holds it (the holder
// removed it as it let go) takes the new one. The file's folder must be
// writable, as it must be for any replacement. Any thread; the lock is the
// object's, not the thread's: a second lock of the same file in the same
// process waits for the first as another process would.
class FileWriteLock
{
public:
    // How long a writer waits for another to finish by default: far longer
    // than any save takes, short enough that a writer stuck elsewhere does
    // not hold this one for ever.
    static constexpr int defaultWaitMs = 30000;

    // Waits for the lock of the file up to the time; IsHeld says whether it
    // was taken. While another holds it, keepWaiting (when given) is called
    // between the tries in place of the pause, on this thread: it may run the
    // message loop for a moment (a window that shows the wait), and it ends
    // the wait by answering false.
    explicit FileWriteLock (const juce::File& file, int waitMs = defaultWaitMs,
                            const std::function<bool()>& keepWaiting = {});
    ~FileWriteLock();

    bool IsHeld() const noexcept { return fd >= 0; }
    // Why the lock is not held.
    const juce::String& GetError() const noexcept { return error; }
    // True when keepWaiting ended the wait.
    bool WasCancelled() const noexcept { return cancelled; }

    // The lock file of a file.
    static juce::File GetLockFile (const juce::File& file);

    // True when no live writer holds the file (an open descriptor of it
    // locked with flock): the test for a temporary whose writer is gone. The
    // caller may then remove it; a writer that is still starting cannot take
    // the lock of a file this test holds, and makes another.
    static bool RemoveIfNotHeld (const juce::File& file);

private:
    juce::File lockFile;
    int fd = -1;
    juce::String error;
    bool cancelled = false;

    JUCE_DECLARE_NON_COPYABLE (FileWriteLock)
};
