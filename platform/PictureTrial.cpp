/*
 * Has a child process open a picture first, so that one that crashes, hangs or runs out of memory
 * ends the child and not the program, and keeps the verdict under a digest of the content. Try,
 * TryAll and the background calls meet in TryAllHolding, which answers from known verdicts, waits
 * for another thread's trial, or runs its own through RunTrials and RunOneChild. Verdicts and
 * running trials are shared in one TTrialState under its lock, and kept verdicts also go to a
 * file. Until TurnOn is called, the calls that would try a picture answer passed.
 */
#include "platform/PictureTrial.h"
#include "platform/PlatformFolders.h"
#include "platform/ProgramFolders.h"
#include "platform/SafeFileReplace.h"
#include "platform/SpawnArguments.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <sys/socket.h>
#include <sys/wait.h>


namespace
{
    // The kept verdicts: the first line names the trial's settings (a change
    // of the limits tries every picture again), then one line per content:
    // "<digest> pass" or "<digest> refuse <reason>".
    constexpr const char* verdictFileName = "picture trials";
    constexpr int maximumKeptVerdicts = 4096;
    // A child that has not answered its start within this long is ended: a
    // loaded machine starts a program in well under it.
    constexpr int childStartLimitMs = 10000;

    juce::String SettingsLine()
    {
        // ParseVerdicts compares this line whole with the file's first line, so a difference in
        // one number drops all the verdicts in that file.
        return "trial 2 " + juce::String (PictureTrial::memoryLimitBytes) + " " + juce::String (PictureTrial::timeLimitMs)
               + " " + juce::String (PictureTrial::largestDrawnSide);
    }

    // The kind joins the content's digest: one text may be refused as a
    // drawing and pass as bytes that are no picture.
    juce::String DigestOf (PictureTrial::Kind kind, const void* data, size_t size)
    {
        // One letter and the 64 hexadecimal digits of a SHA-256 make 65 characters, the length
        // ParseVerdicts demands of a digest.
        return juce::String (kind == PictureTrial::Kind::picture ? "P" : "D") + juce::SHA256 (data, size).toHexString();
    }

    struct TKnown
    {
        juce::String reason;   // empty: passed
    };

    // Verdicts held in memory, read once from the file; the digests being
    // tried in a background trial, and those it has answered.
    struct TTrialState
    {
        std::mutex lock;
        std::condition_variable answered;
        bool read = false;
        // Holds the same digests as order, each once; Remember_NoLock changes the two together,
        // and the bound on their number relies on it.
        std::map<juce::String, TKnown> known;
        std::vector<juce::String> order;   // oldest first, for the bound
        // A digest in here makes other threads wait on `answered`, so whoever puts one in must see
        // to it that TryAllHolding takes it out again, on failure and interruption too.
        std::set<juce::String> beingTried;
        std::vector<juce::File> ownFolders;
        // Address ranges, not copies: IsOwn compares addresses and never reads the bytes. A range
        // is not removed again, so it has to be memory that lasts as long as the process.
        std::vector<std::pair<const char*, size_t>> ownBytes;
        // The open batch (message thread): its requests and the digests it
        // marked as being tried.
        bool batchOpen = false;
        std::vector<PictureTrial::TRequest> batch;
        std::set<juce::String> batchMarked;
    };

    // The message thread's joins to the open batch.
    int batchJoins = 0;

    // Never destroyed: a background trial may still run while the program
    // ends.
    TTrialState& State()
    {
        static auto* state = new TTrialState();
        return *state;
    }

    std::atomic<int> childrenStarted { 0 };
    // Read by any thread that asks for a trial; false until TurnOn, which makes the interrupt pipe
    // before it sets this.
    std::atomic<bool> trialsOn { false };

    // A termination request ends the trials: the flag, and a pipe that the
    // waits for a child's answer watch beside its channel. Nothing reads the
    // pipe, so that it wakes every later wait too.
    std::atomic<bool> interrupted { false };
    // The read end comes first. -1 means there is no pipe, and then a wait notices an interrupt
    // only when its own descriptor or its timeout ends it.
    int interruptPipe[2] = { -1, -1 };
    static_assert (std::atomic<bool>::is_always_lock_free, "the interrupt is set in a signal handler");

    const char* const endingReason = "could not be tried (the program is ending)";

    // Waits for the descriptor as poll does; 0 also when the trials were
    // interrupted meanwhile (or before), with `stopped` set.
    int PollUnlessInterrupted (int fd, short events, int timeoutMs, short& revents, bool& stopped)
    {
        // Looked at before the poll, for an interrupt that came earlier, and again after it, for
        // one that came during the wait; the pipe's byte is what cuts the wait short in between.
        stopped = interrupted.load();
        if (stopped)
            return 0;
        pollfd p[2] = { { fd, events, 0 }, { interruptPipe[0], POLLIN, 0 } };
        const int ready = ::poll (p, interruptPipe[0] >= 0 ? 2 : 1, timeoutMs);
        revents = p[0].revents;
        stopped = interrupted.load();
        if (stopped)
            return 0;
        // When the pipe alone woke the poll, the descriptor itself has nothing to offer, so the
        // caller is told 0 and does not go on to a send or a receive that could block.
        return ready > 0 && p[0].revents == 0 ? 0 : ready;
    }

    bool TrialsSkipped() noexcept
    {
        // A trial child answers true here as well: a trial asked for inside the child would
        // otherwise start a child of its own, and so on without end.
        return PictureTrial::IsChild() || ! trialsOn.load();
    }

    void Remember_NoLock (TTrialState& state, const juce::String& digest, const juce::String& reason)
    {
        // A digest known already keeps its place in the order and only has its reason replaced, so
        // order never names one twice. With 4096 kept, a 4097th new digest pushes out the oldest.
        if (state.known.find (digest) == state.known.end())
            state.order.push_back (digest);
        state.known[digest] = { reason };
        while ((int) state.order.size() > maximumKeptVerdicts)
        {
            state.known.erase (state.order.front());
            state.order.erase (state.order.begin());
        }
    }

    void ParseVerdicts (const juce::String& text, const std::function<void (const juce::String&, const juce::String&)>& take)
    {
        juce::StringArray lines;
        lines.addLines (text);
        // A file written under other settings, or an empty one, yields nothing at all; below, a
        // line that does not parse is skipped by itself and the rest still count.
        if (lines.isEmpty() || lines[0] != SettingsLine())
            return;
        for (int i = 1; i < lines.size(); ++i)
        {
            const auto& line = lines[i];
            const auto digest = line.upToFirstOccurrenceOf (" ", false, false);
            const auto rest = line.fromFirstOccurrenceOf (" ", false, false);
            if (digest.length() != 65 || ! (digest[0] == 'P' || digest[0] == 'D')
                || ! digest.substring (1).containsOnly ("0123456789abcdef"))
                continue;
            // "refuse " is 7 characters long, and something must follow it: an empty reason stands
            // for a pass in TKnown, so a bare refusal taken as it is would turn into one.
            if (rest == "pass")
                take (digest, {});
            else if (rest.startsWith ("refuse ") && rest.length() > 7)
                take (digest, rest.substring (7));
        }
    }

    void ReadVerdicts_NoLock (TTrialState& state)
    {
        if (state.read)
            return;
        // Set before the file is looked at, so that a missing or oversized file is not looked for
        // again at each question. ForgetKnownVerdicts clears it to have the file read anew.
        state.read = true;
        const auto file = PictureTrial::GetVerdictFile();
        // The file is small and the program's own; a much larger one is
        // not what it writes.
        if (file == juce::File() || ! file.existsAsFile() || file.getSize() > 4 * 1024 * 1024)
            return;
        ParseVerdicts (file.loadFileAsString(), [&] (const juce::String& digest, const juce::String& reason)
        {
            Remember_NoLock (state, digest, reason);
        });
    }

    // Writes the verdicts back, merged with those another process of the
    // program kept meanwhile.
    void WriteVerdicts_NoLock (TTrialState& state)
    {
        const auto file = PictureTrial::GetVerdictFile();
        if (file == juce::File() || ! PlatformFolders::CreateProgramDataFolder (file.getParentDirectory()))
            return;
        if (file.existsAsFile() && file.getSize() <= 4 * 1024 * 1024)
        {
            ParseVerdicts (file.loadFileAsString(), [&] (const juce::String& digest, const juce::String& reason)
            {
                // Where both have a verdict on the same content, the one in memory wins over the
                // one in the file.
                if (state.known.find (digest) == state.known.end())
                    Remember_NoLock (state, digest, reason);
            });
        }
        juce::String why;
        const bool written = SafeFileReplace::Write (file, false, [&state] (juce::OutputStream& out)
        {
            out << SettingsLine() << "\n";
            for (const auto& digest : state.order)
            {
                const auto& reason = state.known[digest].reason;
                // Each verdict must stay on one line, so line breaks within a reason become
                // spaces. ParseVerdicts would read the part after a break as a line of its own and
                // drop it.
                out << digest << (reason.isEmpty() ? juce::String (" pass") : " refuse " + reason.replaceCharacters ("\r\n", "  ")) << "\n";
            }
            return true;
        }, &why, 0600);
        // A failed write costs nothing in this process, which goes on with the verdicts in memory;
        // a later process has to try those pictures again.
        if (! written)
            juce::Logger::writeToLog ("The picture trials' verdicts could not be kept: " + why);
    }

    //==========================================================================
    // One child for a run of pictures: started, fed every request, and read
    // verdict by verdict, each within the time limit.
    struct TChildRun
    {
        // Verdicts for requests[first ...]; it stops at the first picture
        // that ended the child. `cacheable` says which of them are worth
        // keeping (not those of a child that could not run).
        std::vector<PictureTrial::TVerdict> verdicts;
        // Runs parallel to verdicts: both get an entry at the same time, and RunTrials reads them
        // by the same index.
        std::vector<bool> cacheable;
    };

    bool SendAll (int fd, const void* data, size_t size, std::chrono::steady_clock::time_point deadline)
    {
        auto* at = static_cast<const char*> (data);
        while (size > 0)
        {
            // Worked out afresh on each turn from a fixed end time, so that many small sends, or
            // several calls given the same deadline, share one limit instead of each starting a
            // new one.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (deadline - std::chrono::steady_clock::now()).count();
            if (left <= 0)
                return false;
            short revents = 0;
            bool stopped = false;
            const int ready = PollUnlessInterrupted (fd, POLLOUT, (int) left, revents, stopped);
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready <= 0 || (revents & (POLLERR | POLLHUP)) != 0)
                return false;
            // MSG_NOSIGNAL turns a send to a child that has gone into an error; without it the
            // system would raise SIGPIPE, which ends the program by default. A send may take just
            // part of the data, so the pointer and the size move on by what was taken.
            const auto sent = ::send (fd, at, size, MSG_NOSIGNAL);
            if (sent < 0)
            {
                if (errno == EINTR || errno == EAGAIN)
                    continue;
                return false;
            }
            at += sent;
            size -= (size_t) sent;
        }
        return true;
    }

    juce::String DescribeEnd (int state)
    {
        // Worded to follow "it ": a child ended by signal 11 gives "crashed the picture trial
        // (signal 11)", one that exited with 3 gives "ended the picture trial (exit status 3)".
        if (WIFSIGNALED (state))
            return "crashed the picture trial (signal " + juce::String (WTERMSIG (state)) + ")";
        return "ended the picture trial (exit status " + juce::String (WIFEXITED (state) ? WEXITSTATUS (state) : -1) + ")";
    }

    // Collects the child, which would otherwise stay defunct, and blocks until it has ended.
    // Without `kill` the caller counts on the child ending by itself, as it does after its last
    // answer or once its end of the channel has closed.
    void EndChild (pid_t child, bool kill, int* endState = nullptr)
    {
        if (kill)
            ::kill (child, SIGKILL);
        int state = 0;
        while (::waitpid (child, &state, 0) < 0 && errno == EINTR) {}
        if (endState != nullptr)
            *endState = state;
    }

    // Gives at least one verdict for a list that is not empty, which RunTrials needs to get ahead.
    // The requests are sent, the answers read line by line, and whatever stopped the reading is
    // then laid either on the picture that was open or on none.
    TChildRun RunOneChild (const std::vector<const PictureTrial::TRequest*>& requests)
    {
        using namespace std::chrono;
        TChildRun run;
        // Used where no picture can be blamed: what has no verdict yet is refused, and marked as
        // not worth keeping so that a later call tries it again.
        auto refuseAllLeft = [&run, &requests] (const juce::String& why)
        {
            while (run.verdicts.size() < requests.size())
            {
                run.verdicts.push_back ({ PictureTrial::Outcome::refused, why });
                run.cacheable.push_back (false);
            }
        };

        int fds[2] = { -1, -1 };
        // One socket pair carries both directions. Both ends close on a launch, so other programs
        // started meanwhile do not inherit them; the copies made for the child as its standard
        // input and output do stay open.
        if (::socketpair (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        {
            refuseAllLeft ("could not be tried (no channel to a trial process)");
            return run;
        }
        const juce::StringArray command { PlatformFolders::GetExecutableFile().getFullPathName(), PictureTrial::childArgument,
                                          juce::String ((int) ::getpid()) };
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_adddup2 (&actions, fds[1], STDIN_FILENO);
        posix_spawn_file_actions_adddup2 (&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen (&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
#if defined (__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
        // Nothing else of the program's is held open by the child (a pipe's
        // end would not see its peer go while a trial runs).
        posix_spawn_file_actions_addclosefrom_np (&actions, 3);
#endif
        const TSpawnArguments arguments (command);
        pid_t child = -1;
        const int failed = ::posix_spawn (&child, arguments.Program(), &actions, nullptr, arguments.Argv(), environ);
        // With the child started, this process gives up its copy of the child's end. If it stayed
        // open, the channel would not report its end when the child dies, and a crash would look
        // like a child that takes too long.
        posix_spawn_file_actions_destroy (&actions);
        ::close (fds[1]);
        const int channel = fds[0];
        if (failed != 0)
        {
            ::close (channel);
            refuseAllLeft ("could not be tried (the trial process did not start)");
            return run;
        }
        // Counted once the start has succeeded; a child that could not be started does not show in
        // GetNumChildrenStarted.
        ++childrenStarted;

        // Every request goes out first; the child reads them all before it
        // opens any.
        auto deadline = steady_clock::now() + milliseconds (childStartLimitMs);
        bool sent = true;
        for (const auto* request : requests)
        {
            // A picture of 1234 bytes goes out as "P 1234", a line break and then its bytes. The
            // length tells where they end, so they may hold line breaks themselves.
            const auto header = juce::String (request->kind == PictureTrial::Kind::picture ? "P " : "D ")
                                + juce::String ((juce::int64) request->bytes.getSize()) + "\n";
            // After a first failure the && chain sends nothing more: a request cut short would
            // make the child take the next header for picture data.
            sent = sent && SendAll (channel, header.toRawUTF8(), (size_t) header.getNumBytesAsUTF8(), deadline)
                        && SendAll (channel, request->bytes.getData(), request->bytes.getSize(), deadline);
        }
        // Marks the end of the list, since the channel itself stays open for the answers.
        sent = sent && SendAll (channel, "E\n", 2, deadline);

        // Received text not yet taken apart: one receive may bring several lines or part of one,
        // and the part waits here for its rest.
        juce::String pending;
        // The picture that has begun and has no verdict yet, or -1 between pictures. It decides
        // below whether an early end is laid on a picture or on the trial itself.
        int current = -1;
        bool childEnded = false;
        juce::String endReason;
        bool endCacheable = false;
        while (sent && run.verdicts.size() < requests.size())
        {
            // A line at a time; the picture being opened has the time limit
            // from its "begin".
            const auto newline = pending.indexOfChar ('\n');
            if (newline >= 0)
            {
                // "refuse 3 is damaged" splits into the word "refuse", the index 3 and the detail
                // "is damaged"; for "crash 3 11" the detail is the signal number.
                const auto line = pending.substring (0, newline);
                pending = pending.substring (newline + 1);
                const auto word = line.upToFirstOccurrenceOf (" ", false, false);
                const int index = line.fromFirstOccurrenceOf (" ", false, false).getIntValue();
                const auto detail = line.fromFirstOccurrenceOf (" ", false, false).fromFirstOccurrenceOf (" ", false, false);
                // Indexes count within this child's list, and answers must come in its order: with
                // two verdicts in, a line about any other index than 2 is ignored.
                if (index != (int) run.verdicts.size())
                    continue;
                if (word == "begin")
                {
                    current = index;
                    // The clock starts afresh for each picture, so a long list does not use up the
                    // time of the pictures at its end.
                    deadline = steady_clock::now() + milliseconds (PictureTrial::timeLimitMs);
                }
                else if (word == "pass" || word == "refuse")
                {
                    run.verdicts.push_back ({ word == "pass" ? PictureTrial::Outcome::passed : PictureTrial::Outcome::refused, detail });
                    run.cacheable.push_back (true);
                    current = -1;
                    // Between two pictures the longer start limit applies, and running out of it
                    // is not held against the next picture, as current is -1.
                    deadline = steady_clock::now() + milliseconds (childStartLimitMs);
                }
                else if (word == "memory")
                {
                    // Only the reason is noted here. The loop reads on until the channel closes,
                    // and the verdict itself is added after the child has been collected.
                    endReason = "ran out of memory in the picture trial (more than "
                                + juce::File::descriptionOfSizeInBytes (PictureTrial::memoryLimitBytes) + ")";
                    endCacheable = true;
                }
                else if (word == "crash")
                {
                    endReason = "crashed the picture trial (signal " + detail + ")";
                    endCacheable = true;
                }
                continue;
            }

            const auto left = duration_cast<milliseconds> (deadline - steady_clock::now()).count();
            short revents = 0;
            bool stopped = false;
            // A deadline already past skips the poll and gives 0, which is handled as a timeout
            // below. Lines received earlier have been dealt with by then, so an answer already in
            // `pending` still counts.
            const int ready = left > 0 ? PollUnlessInterrupted (channel, POLLIN, (int) left, revents, stopped) : 0;
            if (ready < 0 && errno == EINTR)
                continue;
            if (stopped)
            {
                // Not the picture's doing: nothing of it is kept.
                endReason = endingReason;
                endCacheable = false;
                current = -1;
                break;
            }
            if (ready == 0)
            {
                endReason = current >= 0 ? "took longer than " + juce::String (PictureTrial::timeLimitMs / 1000.0, 1)
                                               + " seconds to open and paint in the picture trial"
                                         : juce::String ("could not be tried (the trial process did not answer)");
                // A picture that held the reader past the limit is kept as
                // refused: trying it at every start would cost the limit again.
                endCacheable = current >= 0;
                break;
            }
            char buffer[4096];
            const auto got = ::recv (channel, buffer, sizeof (buffer), 0);
            if (got < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            // Nothing more to receive means that the child's end is closed. The child is then
            // collected without a kill, so that its state tells how it really ended.
            if (got <= 0)
            {
                childEnded = true;
                break;
            }
            pending += juce::String::fromUTF8 (buffer, (int) got);
        }
        ::close (channel);

        // Each request has its answer, so how the child ends no longer matters: it is left to exit
        // by itself and is just collected.
        if (run.verdicts.size() >= requests.size())
        {
            EndChild (child, false);
            return run;
        }
        int state = 0;
        // A child that still runs, after a timeout or an interrupt, is killed first; otherwise the
        // wait for it could last as long as the picture holds it.
        EndChild (child, ! childEnded, &state);
        // A terminal's interrupt can end the child before this process sees its own flag in the
        // loop. The end is then put down to the program's ending and not to a crash of the
        // picture.
        if (interrupted.load() && endReason.isEmpty())
        {
            endReason = endingReason;
            current = -1;
        }
        if (endReason.isEmpty())
        {
            // Ended without a word of its own (a signal from outside, as a
            // terminal's interrupt reaches its whole group): not the
            // picture's doing for sure, so not kept.
            endReason = DescribeEnd (state);
            endCacheable = false;
        }
        if (! sent && current < 0 && endReason.isEmpty())
            endReason = "could not be tried (the trial process did not take it)";
        if (current < 0)
        {
            // The child ended before it began a picture: nothing is known of
            // the rest, which is refused unkept.
            refuseAllLeft (endCacheable ? "could not be tried (" + endReason + ")" : endReason);
            return run;
        }
        // Only the picture that was open gets this verdict; those after it get none here. If the
        // child crashes on index 2 of 5, three verdicts go back, and RunTrials gives the last two
        // to a new child, where they are 0 and 1.
        run.verdicts.push_back ({ PictureTrial::Outcome::refused, endReason });
        run.cacheable.push_back (endCacheable);
        return run;
    }

    // Tries the requests, a new child after each picture that ended one.
    std::vector<PictureTrial::TVerdict> RunTrials (const std::vector<const PictureTrial::TRequest*>& requests,
                                                   std::vector<bool>& cacheable)
    {
        std::vector<PictureTrial::TVerdict> verdicts;
        while (verdicts.size() < requests.size())
        {
            const std::vector<const PictureTrial::TRequest*> rest (requests.begin() + (long) verdicts.size(), requests.end());
            auto run = RunOneChild (rest);
            // The start of the reason is compared as text, so the reasons RunOneChild gives when
            // no trial took place have to go on beginning with these words.
            const bool startFailed = ! run.verdicts.empty() && ! run.cacheable.front()
                                     && run.verdicts.front().reason.startsWith ("could not be tried");
            for (size_t i = 0; i < run.verdicts.size(); ++i)
            {
                verdicts.push_back (run.verdicts[i]);
                cacheable.push_back (run.cacheable[i]);
            }
            if (startFailed)
                break;
        }
        // One verdict for each request, in the same order, with `cacheable` just as long;
        // TryAllHolding pairs them by index.
        return verdicts;
    }

}

//==============================================================================
juce::File PictureTrial::GetVerdictFile()
{
    const auto appData = PlatformFolders::GetUserApplicationDataFolder();
    // Without a usable application data folder there is no file: reading and writing both stop at
    // the empty File, and verdicts last only as long as the process.
    if (appData.getFullPathName().isEmpty() || appData == juce::File ("/"))
        return {};
    return appData.getChildFile (ProgramFolders::productFolderName).getChildFile (verdictFileName);
}

void PictureTrial::ForgetKnownVerdicts()
{
    auto& state = State();
    const std::lock_guard<std::mutex> hold (state.lock);
    state.known.clear();
    state.order.clear();
    // The next question reads the file again, so kept verdicts come back unless the file was
    // removed. Digests being tried stay marked, as their trials still run.
    state.read = false;
}

void PictureTrial::TurnOn() noexcept
{
    // Made once and kept through TurnOff and a second TurnOn. Not blocking matters at both ends:
    // Interrupt must not hang on a full pipe, and ClearInterrupt's reading must stop when the pipe
    // is empty. If no pipe can be made, the flag alone still stops trials.
    if (interruptPipe[0] < 0 && ::pipe2 (interruptPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        interruptPipe[0] = interruptPipe[1] = -1;
    trialsOn = true;
}

void PictureTrial::Interrupt() noexcept
{
    // May run in a signal handler, hence just an atomic store and a write, with no lock or
    // allocation. The flag comes first, so that a wait woken by the byte finds it set.
    interrupted = true;
    if (interruptPipe[1] >= 0)
    {
        const auto written = ::write (interruptPipe[1], "x", 1);
        (void) written;
    }
}

bool PictureTrial::IsInterrupted() noexcept
{
    return interrupted.load();
}

void PictureTrial::ClearInterrupt() noexcept
{
    char drained[64];
    // The bytes must go as well as the flag: one left in the pipe would end each later wait at
    // once.
    while (interruptPipe[0] >= 0 && ::read (interruptPipe[0], drained, sizeof (drained)) > 0) {}
    interrupted = false;
}

PictureTrial::TRequest PictureTrial::RequestFor (const void* data, size_t size, const juce::String& name)
{
    const auto* bytes = static_cast<const char*> (data);
    size_t first = 0;
    // The first byte that is not white space decides the kind: spaces before "<svg" still give a
    // drawing, while a PNG, which starts with byte 0x89, is a picture. Empty data, or white space
    // alone, counts as a picture.
    while (first < size && juce::CharacterFunctions::isWhitespace ((juce::juce_wchar) (unsigned char) bytes[first]))
        ++first;
    TRequest request;
    request.name = name;
    request.kind = first < size && bytes[first] == '<' ? Kind::drawing : Kind::picture;
    if (request.kind == Kind::drawing)
    {
        // A drawing is digested as UTF-8 whatever encoding it came in, so that the same text held
        // as a string elsewhere has the same digest.
        const auto text = juce::String::createStringFromData (data, (int) size);
        request.bytes = juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
    }
    else
    {
        request.bytes = juce::MemoryBlock (data, size);
    }
    return request;
}

void PictureTrial::TurnOff() noexcept
{
    // Affects questions asked from now on; a trial that already runs goes on to its end, and its
    // verdict is kept as usual.
    trialsOn = false;
}

bool PictureTrial::IsOn() noexcept
{
    return trialsOn.load() && ! IsChild();
}

int PictureTrial::GetNumChildrenStarted() noexcept
{
    return childrenStarted.load();
}

void PictureTrial::AddOwnFolder (const juce::File& folder)
{
    auto& state = State();
    const std::lock_guard<std::mutex> hold (state.lock);
    // Compared as given, without following links; IsOwn follows them at each question, so a folder
    // may be named before it exists.
    if (std::find (state.ownFolders.begin(), state.ownFolders.end(), folder) == state.ownFolders.end())
        state.ownFolders.push_back (folder);
}

void PictureTrial::AddOwnBytes (const void* data, size_t size)
{
    auto& state = State();
    const std::lock_guard<std::mutex> hold (state.lock);
    const std::pair<const char*, size_t> range (static_cast<const char*> (data), size);
    if (std::find (state.ownBytes.begin(), state.ownBytes.end(), range) == state.ownBytes.end())
        state.ownBytes.push_back (range);
}

bool PictureTrial::IsOwn (const void* data, const juce::String& name)
{
    // Bytes inside the program's own image or one of its libraries are
    // built in (static texts, embedded resources); what comes from outside
    // lives in memory the program allocated.
    const auto* at = static_cast<const char*> (data);
    Dl_info info {};
    // dladdr finds the loaded program or library that an address lies in and answers 0 for heap
    // memory, which goes on to the tests below. The name is not looked at when this succeeds.
    if (at != nullptr && ::dladdr (at, &info) != 0)
        return true;
    if (at != nullptr)
    {
        auto& state = State();
        const std::lock_guard<std::mutex> hold (state.lock);
        // The end is exclusive: a range of 100 bytes covers offsets 0 to 99. Only the first byte
        // asked about is compared.
        for (const auto& range : state.ownBytes)
            if (at >= range.first && at < range.first + range.second)
                return true;
    }
    // From here on the name has to speak for the data, and a name that is no full path, a plain
    // title for instance, tells nothing about where it came from.
    if (! juce::File::isAbsolutePath (name))
        return false;
    // Named by its real path: a link in an own folder to a file elsewhere
    // is not the program's.
    const juce::File file = juce::File (name).getLinkedTarget();
    // Both sides of the comparison have their links followed; with just the file's followed, a
    // data folder that is itself reached through a link would not match its own files.
    const auto dataFolder = ProgramFolders::GetProgramDataFolder();
    if (juce::File::isAbsolutePath (dataFolder) && file.isAChildOf (juce::File (dataFolder).getLinkedTarget()))
        return true;
    auto& state = State();
    const std::lock_guard<std::mutex> hold (state.lock);
    for (const auto& folder : state.ownFolders)
        if (file.isAChildOf (folder.getLinkedTarget()))
            return true;
    return false;
}

void PictureTrial::KnowOwnContent (const void* data, size_t size)
{
    if (data == nullptr || size == 0)
        return;
    const auto request = RequestFor (data, size, {});
    const auto digest = DigestOf (request.kind, request.bytes.getData(), request.bytes.getSize());
    auto& state = State();
    const std::lock_guard<std::mutex> hold (state.lock);
    // The file comes first: read afterwards, a refusal of the same content in it would replace the
    // pass noted here. The pass goes to the file only when a later trial has the verdicts written.
    ReadVerdicts_NoLock (state);
    Remember_NoLock (state, digest, {});
}

PictureTrial::TVerdict PictureTrial::KnownVerdict (Kind kind, const void* data, size_t size)
{
    // The digest is worked out before the lock is taken, so that hashing a large picture holds
    // nobody up. Pending here means just that nothing is known; no trial is started.
    const auto digest = DigestOf (kind, data, size);
    auto& state = State();
    const std::lock_guard<std::mutex> hold (state.lock);
    ReadVerdicts_NoLock (state);
    const auto found = state.known.find (digest);
    if (found == state.known.end())
        return { Outcome::pending, {} };
    return { found->second.reason.isEmpty() ? Outcome::passed : Outcome::refused, found->second.reason };
}

namespace
{
    // Tries what is not known yet; `held` are digests this call marked as
    // being tried beforehand (a background trial), which it does not wait for.
    std::vector<PictureTrial::TVerdict> TryAllHolding (const std::vector<PictureTrial::TRequest>& requests,
                                                       const std::set<juce::String>& held)
    {
        using PictureTrial::Outcome;
        using PictureTrial::TVerdict;
        std::vector<TVerdict> verdicts (requests.size());
        auto& state = State();
        if (interrupted.load())
        {
            const std::lock_guard<std::mutex> hold (state.lock);
            // The marks go even though nothing was tried, and the waiting threads are woken:
            // otherwise a thread waiting for one of these digests would never go on.
            for (const auto& digest : held)
                state.beingTried.erase (digest);
            state.answered.notify_all();
            return std::vector<TVerdict> (requests.size(), TVerdict { Outcome::refused, endingReason });
        }
        // The message thread never waits for another thread's trial.
        const bool onMessageThread = juce::MessageManager::existsAndIsCurrentThread();
        std::vector<juce::String> digests;
        for (const auto& request : requests)
            digests.push_back (DigestOf (request.kind, request.bytes.getData(), request.bytes.getSize()));

        // toTry lists the requests this call runs itself, by index; `trying` holds their digests,
        // which tells repeats within the call from trials of other threads.
        std::vector<size_t> toTry;
        std::set<juce::String> trying;
        {
            std::unique_lock<std::mutex> hold (state.lock);
            ReadVerdicts_NoLock (state);
            for (size_t i = 0; i < requests.size(); ++i)
            {
                // A repeat within this call is left for the end. Going on would have it wait for a
                // mark that this very call has set.
                if (trying.count (digests[i]) != 0)
                    continue;
                // Marks made beforehand for this call are its own, so waiting for them would never
                // end; such a request goes straight to the trial.
                if (held.count (digests[i]) == 0)
                {
                    // Tested before the batch, so content already in the batch is not added a
                    // second time: its first request has marked it as being tried.
                    if (onMessageThread && state.beingTried.count (digests[i]) != 0)
                    {
                        verdicts[i] = { Outcome::pending, {} };
                        continue;
                    }
                    // batchJoins is a plain int that only the message thread touches, which is why
                    // the test of the thread stands before it. The request is copied, since the
                    // caller's data may be gone when EndBatch starts the trial.
                    if (onMessageThread && state.batchOpen && batchJoins > 0
                        && state.known.find (digests[i]) == state.known.end())
                    {
                        state.batch.push_back (requests[i]);
                        state.batchMarked.insert (digests[i]);
                        state.beingTried.insert (digests[i]);
                        verdicts[i] = { Outcome::pending, {} };
                        continue;
                    }
                    // Another thread's trial of the same content is waited for.
                    state.answered.wait (hold, [&] { return state.beingTried.count (digests[i]) == 0; });
                    // Looked up after the wait, because the other trial may have ended without a
                    // verdict worth keeping, such as a child that did not start. Nothing is known
                    // then, and this call tries the content itself.
                    const auto found = state.known.find (digests[i]);
                    if (found != state.known.end())
                    {
                        verdicts[i] = { found->second.reason.isEmpty() ? Outcome::passed : Outcome::refused, found->second.reason };
                        continue;
                    }
                }
                toTry.push_back (i);
                trying.insert (digests[i]);
                // From here other threads wait for this call's verdict; the mark is set under the
                // same hold of the lock as the look-up, so two threads cannot both take the
                // content on.
                state.beingTried.insert (digests[i]);
            }
        }

        std::vector<const PictureTrial::TRequest*> tried;
        for (auto i : toTry)
            tried.push_back (&requests[i]);
        std::vector<bool> cacheable;
        // Runs without the lock, as a trial may take seconds and questions about other content go
        // on meanwhile.
        const auto found = tried.empty() ? std::vector<TVerdict>() : RunTrials (tried, cacheable);

        const std::lock_guard<std::mutex> hold (state.lock);
        std::map<juce::String, TVerdict> answers;
        bool kept = false;
        for (size_t k = 0; k < toTry.size(); ++k)
        {
            const auto& digest = digests[toTry[k]];
            // Holds unkept verdicts too: repeats within this call get them, while another call
            // finds nothing known and tries again.
            answers[digest] = found[k];
            if (cacheable[k])
            {
                Remember_NoLock (state, digest, found[k].Passed() ? juce::String() : found[k].reason);
                kept = true;
            }
        }
        // Known verdicts are in place before the marks go, all under one hold of the lock, so a
        // waiting thread cannot find content whose trial gave a kept verdict neither known nor
        // being tried.
        for (const auto& digest : held)
            state.beingTried.erase (digest);
        for (const auto& digest : trying)
            state.beingTried.erase (digest);
        if (kept)
            WriteVerdicts_NoLock (state);
        // Threads waiting go on once the lock is released on return, after the file has been
        // written.
        state.answered.notify_all();

        // Repeats of content tried in this call take the verdict of its first.
        for (size_t i = 0; i < requests.size(); ++i)
            if (auto answer = answers.find (digests[i]); answer != answers.end())
                verdicts[i] = answer->second;
        return verdicts;
    }
}

std::vector<PictureTrial::TVerdict> PictureTrial::TryAll (const std::vector<TRequest>& requests)
{
    if (TrialsSkipped())
        return std::vector<TVerdict> (requests.size(), TVerdict { Outcome::passed, {} });
    return TryAllHolding (requests, {});
}

PictureTrial::TVerdict PictureTrial::Try (Kind kind, const void* data, size_t size, const juce::String& name)
{
    // TryAll asks the same, but asking here first spares the copy of the bytes when no trial takes
    // place.
    if (TrialsSkipped())
        return { Outcome::passed, {} };
    std::vector<TRequest> one (1);
    one[0].kind = kind;
    one[0].bytes = juce::MemoryBlock (data, size);
    one[0].name = name;
    return TryAll (one).front();
}

void PictureTrial::TryAllInBackground (std::vector<TRequest> requests, std::function<void (std::vector<TVerdict>)> finished)
{
    // The digests are marked as being tried before the thread starts, so
    // that a Try made meanwhile waits for this trial instead of its own (or,
    // on the message thread, is pending).
    auto& state = State();
    std::set<juce::String> marked;
    // Settled once, at the call: the thread must go by the same answer as the marking, even if
    // trials are turned on or off before it runs.
    const bool skipped = TrialsSkipped();
    if (! skipped)
    {
        const std::lock_guard<std::mutex> hold (state.lock);
        ReadVerdicts_NoLock (state);
        for (const auto& request : requests)
        {
            const auto digest = DigestOf (request.kind, request.bytes.getData(), request.bytes.getSize());
            // Marks set by another trial are left out of `marked`, since TryAllHolding would take
            // them away before that trial has its verdict. The thread waits for those like any
            // other caller.
            if (state.known.count (digest) == 0 && state.beingTried.count (digest) == 0)
            {
                state.beingTried.insert (digest);
                marked.insert (digest);
            }
        }
    }
    // Owns its copies of everything, as nothing joins it. The verdicts come back through the
    // message loop, so `finished` runs on the message thread and not before this call has
    // returned.
    std::thread ([requests = std::move (requests), finished = std::move (finished), marked = std::move (marked), skipped]
    {
        auto verdicts = skipped ? std::vector<TVerdict> (requests.size(), TVerdict { Outcome::passed, {} })
                                  : TryAllHolding (requests, marked);
        if (finished)
            juce::MessageManager::callAsync ([finished, verdicts = std::move (verdicts)] { finished (verdicts); });
    }).detach();
}

void PictureTrial::BeginBatch()
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto& state = State();
    const std::lock_guard<std::mutex> hold (state.lock);
    // Each batch has to be ended before the next begins: the requests and marks dropped below
    // would otherwise leave digests in beingTried with no trial to clear them.
    state.batchOpen = true;
    state.batch.clear();
    state.batchMarked.clear();
}

bool PictureTrial::EndBatch (std::function<void (std::vector<TRequest>, std::vector<TVerdict>)> finished)
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto& state = State();
    std::vector<TRequest> requests;
    std::set<juce::String> marked;
    {
        const std::lock_guard<std::mutex> hold (state.lock);
        // Closed and emptied under one hold of the lock; a question asked afterwards finds the
        // digests still marked and gets a pending answer on the message thread.
        state.batchOpen = false;
        requests.swap (state.batch);
        marked.swap (state.batchMarked);
    }
    // False also means that `finished` will not be called, so the caller must not wait for it.
    if (requests.empty())
        return false;
    std::thread ([requests = std::move (requests), finished = std::move (finished), marked = std::move (marked)]
    {
        // The batch's marks are handed over as held, so this thread tries them at once, in one
        // child as long as no picture ends it.
        auto verdicts = TryAllHolding (requests, marked);
        // The requests go back along with the verdicts, since they were gathered from several
        // callers and the one who ends the batch has no list of them.
        juce::MessageManager::callAsync ([finished, requests, verdicts = std::move (verdicts)]
        {
            if (finished)
                finished (requests, verdicts);
        });
    }).detach();
    return true;
}

PictureTrial::ScopedJoin::ScopedJoin() noexcept
{
    // Joins nest by counting, and on other threads they do nothing. The destructor makes the same
    // test, so a join must end on the thread that began it.
    if (juce::MessageManager::existsAndIsCurrentThread())
        ++batchJoins;
}

PictureTrial::ScopedJoin::~ScopedJoin()
{
    if (juce::MessageManager::existsAndIsCurrentThread())
        --batchJoins;
}

bool PictureTrial::IsBeingTried (Kind kind, const void* data, size_t size)
{
    if (TrialsSkipped())
        return false;
    const auto digest = DigestOf (kind, data, size);
    auto& state = State();
    const std::lock_guard<std::mutex> hold (state.lock);
    // True also for content that sits in an open batch and whose trial has not started yet, as
    // joining the batch sets the mark.
    return state.beingTried.count (digest) != 0;
}
