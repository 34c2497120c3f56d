#pragma once

#include "platform/JuceIncludes.h"

#include <functional>
#include <vector>

// The framework's picture decoders and its SVG reader are not ours: each
// wave of bounds in front of them is followed by new forms they pay for in
// memory or time, some of which crash the process. So a picture or drawing
// from outside the program (the user's skins and overlays, a project's
// pictures, a module or product file, a dropped file) is first opened and
// painted in a child process of the program's own, under limits of address
// space and time, at the largest size the program draws it; the program
// opens it only when that trial passed. The checks (ImageDecodeCheck,
// XmlInputCheck) still come first: they refuse the known forms before any
// child starts.
//
// The verdict is kept by the content's digest in the user's private cache
// folder, so each picture is tried once. The child is this same program,
// started with `childArgument` as its first argument; it needs no display,
// no engine and no window. Any thread.
namespace PictureTrial
{
    // The first argument that makes the program a trial child.
    constexpr const char* childArgument = "--try-pictures";

    // The address space a child may have, in all (its program and libraries
    // included), and the time each picture may take to open and paint.
    constexpr juce::int64 memoryLimitBytes = (juce::int64) 512 * 1024 * 1024;
    // A sanitizer's build runs the readers unoptimised and instrumented,
    // some four times slower; it has no address-space limit (its shadow
    // memory takes terabytes of address space at its start).
#if defined (__SANITIZE_ADDRESS__) || defined (__SANITIZE_THREAD__)
    constexpr int timeLimitMs = 4 * 3000;
#else
    constexpr int timeLimitMs = 3000;
#endif
    // Drawings are painted at their own size times the largest scale the
    // designer draws at (its largest zoom at high resolution), but no larger
    // than fits a square of the widest panel at high resolution, their
    // proportions kept; pictures at their own size.
    constexpr int largestDrawnSide = 4320;
    constexpr float largestDrawnScale = 10.0f;

    enum class Kind { picture, drawing };

    struct TRequest
    {
        Kind kind = Kind::picture;
        juce::MemoryBlock bytes;
        // For the log: the file's path or the resource's name.
        juce::String name;
    };

    enum class Outcome { passed, refused, pending };

    struct TVerdict
    {
        Outcome outcome = Outcome::refused;
        // Why not, worded to follow "it ", when refused.
        juce::String reason;
        bool Passed() const noexcept { return outcome == Outcome::passed; }
    };

    // Turns trials on: called by a main that answers `childArgument` (the
    // program's, a test program's). A program that cannot be its own trial
    // child (a fuzz driver, which runs the checks and readers under limits
    // of its own) tries nothing.
    void TurnOn() noexcept;
    // Off again: for a test of the checks alone.
    void TurnOff() noexcept;
    bool IsOn() noexcept;

    // The verdict on one picture: the one kept for its content, else that of
    // a trial in a child, which is waited for. A picture already being tried
    // in the background is waited for on any thread but the message thread,
    // where it is pending at once: the caller shows it as not loaded yet and
    // takes it when that trial's answer comes. Inside a trial child, or while
    // trials are off, every picture passes.
    TVerdict Try (Kind kind, const void* data, size_t size, const juce::String& name);

    // The verdicts on many, in their order: those not yet known are tried
    // together in one child (a new child takes over after a picture that
    // ended the last).
    std::vector<TVerdict> TryAll (const std::vector<TRequest>& requests);

    // The same on a thread of its own; `finished` is called on the message
    // thread with the verdicts. Until then a Try of one of these pictures
    // waits for this trial instead of starting its own (on the message
    // thread it is pending at once).
    void TryAllInBackground (std::vector<TRequest> requests, std::function<void (std::vector<TVerdict>)> finished);

    // A batch gathers the pictures that readers on the message thread ask
    // for while it is open and that are joined to it (ScopedJoin): each is
    // pending at once, and all are tried together in one child, off the
    // message thread, once the batch ends. Message thread only; one batch at
    // a time.
    void BeginBatch();
    // Ends the batch: false when it gathered nothing. Otherwise `finished`
    // comes on the message thread with the pictures and their verdicts.
    bool EndBatch (std::function<void (std::vector<TRequest>, std::vector<TVerdict>)> finished);
    // While one stands, the message thread's Try of a picture not yet known
    // joins the open batch instead of waiting for a trial.
    struct ScopedJoin
    {
        ScopedJoin() noexcept;
        ~ScopedJoin();
        ScopedJoin (const ScopedJoin&) = delete;
        ScopedJoin& operator= (const ScopedJoin&) = delete;
    };
    // Whether this content is being tried in the background (or waits in a
    // batch).
    bool IsBeingTried (Kind kind, const void* data, size_t size);

    // The kept verdict on this content, without trying it: pending when none.
    TVerdict KnownVerdict (Kind kind, const void* data, size_t size);

    // The request for a picture's or drawing's bytes as the program's
    // readers ask for them later: bytes that begin with mark-up are a
    // drawing, tried as the text the SVG reader is given; any others are a
    // picture for the decoders.
    TRequest RequestFor (const void* data, size_t size, const juce::String& name);

    // Ends every trial at once, those running and those to come, each
    // refused unkept ("could not be tried"): the program is ending. Safe in
    // a signal handler.
    void Interrupt() noexcept;
    bool IsInterrupted() noexcept;
    // For a test: trials run again.
    void ClearInterrupt() noexcept;

    // Whether the bytes or the named file are the program's own, never
    // tried: bytes built into the program, and files of its data folder and
    // of its own picture caches.
    bool IsOwn (const void* data, const juce::String& name);
    // A folder of pictures the program writes itself (skin pictures).
    void AddOwnFolder (const juce::File& folder);
    // Bytes the program made itself and keeps for good (a drawing's text
    // built at run time).
    void AddOwnBytes (const void* data, size_t size);

    // Bytes the program made or copied out of its own built-in files (a
    // background it drew and wrote to a file, a resource of a module file
    // built into the program): as a picture or a drawing, as RequestFor
    // tells them apart, they pass without a trial.
    void KnowOwnContent (const void* data, size_t size);

    // The file the verdicts are kept in; none without a user data folder.
    juce::File GetVerdictFile();
    // Forgets the verdicts held in memory (the file is read again).
    void ForgetKnownVerdicts();

    // How many children have been started in this process.
    int GetNumChildrenStarted() noexcept;

    //==========================================================================
    // The child's side, run from the program's main when its first argument
    // is `childArgument`: reads the requests from standard input, opens and
    // paints each with the framework's readers, and writes a verdict line
    // for each on standard output. Returns the process's exit status.
    int RunChild (int argc, char** argv);
    // Whether this process is a trial child (the checks' own callers skip
    // the trial there).
    bool IsChild() noexcept;
    // Run in the child before each picture is opened, with its
    // bytes: a test program's own child may crash, hang or allocate there.
    void SetChildHook (std::function<void (const juce::MemoryBlock& bytes)> hook);
}
