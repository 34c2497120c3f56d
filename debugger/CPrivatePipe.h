#pragma once

#include "platform/JuceIncludes.h"

#include <atomic>

// One end of a named two-way pipe between the designer and its test client:
// two FIFOs, "<name>_in" (client to designer) and "<name>_out" (designer to
// client), in a folder only this user can enter. The framework's own pipe
// puts world-readable FIFOs with guessable names in the shared temporary
// folder and reuses old ones, which would let another user talk to a test
// client; these are made 0600 in a 0700 folder that both ends check.
//
// Reads and writes use separate descriptors: one thread may read while
// another writes. Close may be called from any thread; a read or write in
// progress returns within about 50 ms.
class CPrivatePipe
{
public:
    CPrivatePipe();
    ~CPrivatePipe();

    // The folder of the FIFOs and of the channel's large-message files, as
    // the designer's end takes it: $XDG_RUNTIME_DIR when it is set and this
    // user's alone; else "trellane-<uid>" in the temporary folder (created
    // 0700 when missing, tightened when it is this user's and others may only
    // enter it); else, when a link, a file or another user's folder stands
    // there, "trellane-<uid>-own" beside it, taken the same way. Empty when
    // none can be had, with why each was refused in whyNot (joined with
    // "; "); refused receives why each folder before the one answered (or
    // every folder, when none is) was refused, one reason each.
    static juce::File GetPrivateFolder (juce::String* whyNot = nullptr, juce::StringArray* refused = nullptr);
    // True when the folder is a real directory (not a link) owned by this
    // user with mode 0700.
    static bool IsPrivateFolder (const juce::File& folder, juce::String* whyNot = nullptr);

    // The designer's end: removes stale FIFOs of that name, then makes new ones.
    bool Create (const juce::String& pipeName);
    // The client's end: both FIFOs must exist, be FIFOs and belong to this
    // user, in the first of the designer's folders (as GetPrivateFolder
    // names them, none created here) that is this user's alone and holds them.
    bool OpenExisting (const juce::String& pipeName);

    bool IsOpen() const noexcept { return open.load(); }
    // True once the other end had connected and has gone (end of file on the
    // read side, or a broken pipe on the write side).
    bool IsPeerGone() const noexcept { return peerGone.load(); }
    // Reads up to `maxBytes`, waiting at most `timeoutMs` for the first byte;
    // returns what is already there after that. 0 on a time-out, -1 once the
    // pipe is closed or the peer has gone.
    int Read (void* dest, int maxBytes, int timeoutMs);
    // Writes all bytes or gives up after `timeoutMs`; the count written
    // (short on a time-out), -1 when closed or the peer has gone.
    int Write (const void* source, int numBytes, int timeoutMs);
    // Closes both FIFOs; the designer's end also removes them.
    void Close();

    juce::File GetReadFile() const { return readFile; }
    juce::File GetWriteFile() const { return writeFile; }
    // The folder the FIFOs are in once Create or OpenExisting succeeded.
    juce::File GetFolder() const { return folder; }
    // After Create or OpenExisting: why each folder passed over was refused
    // (none when the first was used), and, when no folder could be had, why
    // each was refused; one reason each, naming its folder.
    const juce::StringArray& GetFoldersPassedOver() const { return foldersPassedOver; }
    const juce::StringArray& GetFolderProblems() const { return folderProblems; }

private:
    bool OpenPair (const juce::String& pipeName, bool create);
    bool OpenReadSide();
    bool OpenWriteSide (int timeoutMs);

    juce::File folder, readFile, writeFile;
    juce::StringArray foldersPassedOver, folderProblems;
    bool isCreator = false;
    std::atomic<bool> open { false }, peerGone { false };
    std::atomic<int> readFd { -1 }, writeFd { -1 };
    // Reads and writes in progress, which Close waits for.
    std::atomic<int> busyCount { 0 };
    bool writerSeen = false;
    juce::CriticalSection closeLock;

    JUCE_DECLARE_NON_COPYABLE (CPrivatePipe)
};
