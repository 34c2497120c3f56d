// The message channel between two processes: a second process (the peer
// program) opens the client end and sends every message back, and raw pipe
// ends write what a hostile or broken peer would.

#include "debugger/CInterAppCommChannel.h"
#include "CollectingChannel.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <deque>
#include <sys/stat.h>

namespace
{
// The random number, below 2^30, makes it unlikely that two runs or two tests open the same FIFOs;
// nothing checks that the name is free.
juce::String FreshPipeName()
{
    return "ombrix trellane debugger pipe" + juce::String (juce::Random::getSystemRandom().nextInt (1 << 30));
}

// A message whose serialised form is exactly `size` bytes.
juce::ValueTree MessageOfSize (int size)
{
    // The payload starts 64 bytes below the target and grows by one until the whole tree fits, so
    // 2001 starts at 1937. This finds the size without knowing how many bytes the names and length
    // fields take.
    for (int payload = juce::jmax (0, size - 64);; ++payload)
    {
        juce::ValueTree message ("sized");
        message.setProperty ("commandName", 99, nullptr);
        juce::MemoryBlock bytes ((size_t) payload);
        // The pattern repeats every 256 bytes, and 2000 is not a multiple of 256, so neighbouring
        // 2000-byte segments start at different points of it. Segments put together in the wrong
        // order would therefore not compare equal.
        for (int i = 0; i < payload; ++i)
            bytes[i] = (char) (i * 7);
        message.setProperty ("payload", bytes, nullptr);
        const auto actual = (int) PipeWire::Serialise (message).getSize();
        if (actual == size)
            return message;
        // The size can step over the target where a length field grows by a byte. The caller then
        // gets an invalid tree.
        if (actual > size)
            return {};
    }
}

// This test's own private folder: tests that run side by side put their
// large-message files in the user's shared one, where a check that counts the
// folder's files would see the neighbours' files in flight.
struct TOwnPrivateFolder
{
    // The old value is read in the initialiser list, before the body overwrites the variable. The
    // variable belongs to the whole process and is inherited by a peer started later, which is how
    // both ends come to look in the same folder.
    TOwnPrivateFolder()
        : before (juce::SystemStats::getEnvironmentVariable ("XDG_RUNTIME_DIR", {})),
          folder (TestSupport::GetTestRoot().getNonexistentChildFile ("runtime", {}))
    {
        // Mode 0700 is needed: a runtime folder that others may enter is passed over, and the pipe
        // would then land somewhere else.
        folder.createDirectory();
        folder.setExecutePermission (true);
        ::chmod (folder.getFullPathName().toRawUTF8(), 0700);
        ::setenv ("XDG_RUNTIME_DIR", folder.getFullPathName().toRawUTF8(), 1);
    }
    ~TOwnPrivateFolder()
    {
        // The default given when reading was an empty string, so an empty value here stands for a
        // variable to be unset again.
        if (before.isEmpty())
            ::unsetenv ("XDG_RUNTIME_DIR");
        else
            ::setenv ("XDG_RUNTIME_DIR", before.toRawUTF8(), 1);
        folder.deleteRecursively();
    }
    const juce::String before;
    const juce::File folder;
};

// Polls about every 10 ms. The time is counted in sleeps and not by a clock, so a slow condition
// makes the real wait longer. A timeout of 0 still tests the condition once.
bool WaitUntil (const std::function<bool()>& condition, int timeoutMs)
{
    for (int waited = 0; waited < timeoutMs; waited += 10)
    {
        if (condition())
            return true;
        juce::Thread::sleep (10);
    }
    // One last look after the final sleep, so a change during that sleep still counts.
    return condition();
}

// Runs the peer program for the life of the object. The end that creates the FIFOs must exist
// first, because the peer opens the client end. Callers check started before they rely on an
// answer.
struct TPeerProcess
{
    TPeerProcess (const juce::String& pipeName)
        : log (TestSupport::GetTestRoot().getChildFile ("logs").getNonexistentChildFile ("peer", ".log"))
    {
        log.getParentDirectory().createDirectory();
        // The stream flags are 0, so the child's output is not collected here; what the peer
        // reports is read from its log file instead.
        started = process.start (juce::StringArray { TRELLANE_PIPE_PEER, pipeName, log.getFullPathName() }, 0);
    }
    ~TPeerProcess()
    {
        // A test that stops at a failed ASSERT may not have sent the quit message. The bounded
        // wait followed by kill keeps such a peer from outliving the test.
        if (! process.waitForProcessToFinish (10000))
            process.kill();
    }
    juce::File log;
    juce::ChildProcess process;
    bool started = false;
};
} // namespace

// The sizes sit on both sides of the two limits where the way of sending changes: up to 2000 bytes
// go as one frame, up to 20000 as segments of at most 2000, and anything larger through a file in
// the private folder.
TEST (InterAppChannel, MessagesOfEverySizeCrossToAnotherProcessAndBack)
{
    // Declared first so that it is destroyed last: the peer has ended and the channel has closed
    // its pipe before the folder goes and the variable is put back.
    TOwnPrivateFolder ownFolder;
    // The capture has to start before the channel, whose constructor already writes the connection
    // line checked below.
    LogCapture capture;
    const auto name = FreshPipeName();
    CollectingChannel designer (name, true);
    ASSERT_TRUE (designer.IsRunning());
    ASSERT_TRUE (capture.Contains ("CInterAppCommChannel: connection return = 1"));

    // The FIFOs are the user's alone, in a folder only the user can enter.
    struct stat info {};
    auto folder = designer.GetPipe().GetReadFile().getParentDirectory();
    ASSERT_EQ (0, ::stat (folder.getFullPathName().toRawUTF8(), &info));
    // The mask leaves just the permission bits; st_mode also holds the file type.
    EXPECT_EQ (0700u, info.st_mode & 0777u);
    ASSERT_EQ (0, ::stat (designer.GetPipe().GetReadFile().getFullPathName().toRawUTF8(), &info));
    EXPECT_TRUE (S_ISFIFO (info.st_mode));
    EXPECT_EQ (0600u, info.st_mode & 0777u);

    TPeerProcess peer (name);
    ASSERT_TRUE (peer.started);

    struct TCase
    {
        int size;
        juce::String sentLine;   // a line of this end's log
    };
    // A frame is the serialised tree behind a four-byte length, hence 104 bytes written for 100.
    // In the same way 2001 bytes need 2 parts, 20000 need exactly 10, and one byte more switches
    // to the file.
    const TCase cases[] = {
        { 100, "CInterAppCommChannel::SendMessage: wrote 104 of 104 bytes; isOpen=1" },
        { 2000, "CInterAppCommChannel::SendMessage: wrote 2004 of 2004 bytes; isOpen=1" },
        { 2001, ", part 2 of 2, 2001 bytes total buffer size, segment ID " },
        { 20000, ", part 10 of 10, 20000 bytes total buffer size, segment ID " },
        { 20001, "CInterAppCommChannel::SendMessage, temp file: wrote " },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.size);
        auto message = MessageOfSize (c.size);
        ASSERT_TRUE (message.isValid());
        ASSERT_TRUE (designer.SendMessage (message));
        auto echoed = designer.WaitForMessage();
        ASSERT_TRUE (echoed.isValid());
        EXPECT_TRUE (echoed.isEquivalentTo (message));
        // Looked for after the echo, when the send is long done. The captured text grows over the
        // cases, but each line holds its own size or wording, so an earlier case cannot satisfy a
        // later one.
        EXPECT_TRUE (capture.Text().contains (c.sentLine));
    }

    // Segments were acknowledged one by one, and no large-message file stays.
    EXPECT_TRUE (capture.Text().contains ("Read: received ack for "));
    EXPECT_TRUE (peer.log.loadFileAsString().contains ("CInterAppCommChannel::SendPartialMessageAck: id = "));
    // The removal is given up to 2 seconds. Counting files this way works because the folder is
    // this test's own.
    EXPECT_TRUE (WaitUntil ([&] { return folder.findChildFiles (juce::File::findFiles, false, "*.tmp").isEmpty(); }, 2000));

    // A commandName is needed even here, since a tree without one is dropped on arrival. The quit
    // property is what the peer ends on.
    juce::ValueTree quit ("bye");
    quit.setProperty ("commandName", 4, nullptr);
    quit.setProperty ("quit", true, nullptr);
    designer.SendMessage (quit);
    EXPECT_TRUE (peer.process.waitForProcessToFinish (10000));

    // The peer's end closing is noticed.
    EXPECT_TRUE (WaitUntil ([&] { return designer.IsPeerLost(); }, 2000));
}

// Goes through three ends that cannot send: a client with nothing to open, a channel after Reset,
// and a pipe whose creation fails halfway.
TEST (InterAppChannel, SendsFailWithoutARunningChannel)
{
    LogCapture capture;
    // With false the channel opens existing FIFOs and makes none. The name is fresh, so there are
    // none to open and the reader does not run.
    CollectingChannel unopened (FreshPipeName(), false);
    EXPECT_FALSE (unopened.IsRunning());
    EXPECT_TRUE (capture.Contains ("CInterAppCommChannel: connection return = 0"));
    juce::ValueTree message ("m");
    message.setProperty ("commandName", 6, nullptr);
    EXPECT_FALSE (unopened.SendMessage (message));
    EXPECT_TRUE (capture.Contains ("CInterAppCommChannel::SendMessage: returning, threadRunning is false"));

    CollectingChannel reset (FreshPipeName(), true);
    ASSERT_TRUE (reset.IsRunning());
    reset.Reset();
    EXPECT_TRUE (capture.Contains ("CInterAppCommChannel::Reset: closed pipe"));
    EXPECT_FALSE (reset.SendMessage (message));
    // Reset on the creating end also removes its FIFO from the folder, so nothing is left for a
    // later client to open.
    EXPECT_FALSE (reset.GetPipe().GetReadFile().exists());

    // A designer's end that cannot make its second FIFO leaves no first one.
    const auto blockedName = FreshPipeName();
    // A folder under the second FIFO's name makes that FIFO impossible to create, while the first
    // can still be made. Create must then undo its first step.
    auto blocker = CPrivatePipe::GetPrivateFolder().getChildFile (blockedName + "_out");
    ASSERT_TRUE (blocker.createDirectory());
    CPrivatePipe blocked;
    EXPECT_FALSE (blocked.Create (blockedName));
    EXPECT_FALSE (blocked.GetReadFile().exists());
    // The clean-up after the failure must not touch what Create did not make itself.
    EXPECT_TRUE (blocker.isDirectory());
    blocker.deleteRecursively();
}

// A runtime folder others may enter is never used for the pipe: the pipe's
// folder in the temporary folder is taken in its place, and the log says
// why. With that one and the name beside it taken too, the channel does not
// open, and the log names every folder and its reason.
TEST (InterAppChannel, AFolderOthersMayEnterIsPassedOverWithItsReason)
{
    const auto saved = juce::SystemStats::getEnvironmentVariable ("XDG_RUNTIME_DIR", {});
    // The saved string is empty both for an unset variable and for one set to nothing; this flag
    // tells the two apart when the environment is restored.
    const bool wasSet = ::getenv ("XDG_RUNTIME_DIR") != nullptr;
    // The fallback folder carries the user's id, so id 1000 gives trellane-1000, and
    // trellane-1000-own is the name tried after it.
    const auto uidName = "trellane-" + juce::String ((int) ::getuid());
    for (const bool tempTaken : { false, true })
    {
        SCOPED_TRACE (tempTaken ? "the temporary folder's names taken too" : "the temporary folder free");
        const auto root = TestSupport::GetTestRoot().getNonexistentChildFile ("pipe-folders", {});
        // Here shared is the runtime folder that must be refused for its mode, temp stands in for
        // the temporary folder, and aside is the target of a symbolic link. Both shared and aside
        // must still be empty at the end.
        const auto shared = root.getChildFile ("shared-run"), temp = root.getChildFile ("tmp"), aside = root.getChildFile ("aside");
        ASSERT_TRUE (shared.createDirectory() && temp.createDirectory() && aside.createDirectory());
        ::chmod (shared.getFullPathName().toRawUTF8(), 0755);
        // Points the temporary folder at this pass's own one, so the fallback names can be blocked
        // without touching the user's real folders.
        TestSupport::ScopedTemporaryFolder pointed (temp);
        const auto first = temp.getChildFile (uidName), second = temp.getChildFile (uidName + "-own");
        if (tempTaken)
        {
            // Two different obstacles: a plain file under the first name, and under the second a
            // link to a real folder. The link must be refused although its target is a directory.
            ASSERT_TRUE (first.replaceWithText ("not a folder"));
            ASSERT_TRUE (aside.createSymbolicLink (second, true));
        }

        // A new capture for each pass, so the lines of the first pass cannot satisfy the second.
        LogCapture capture;
        ::setenv ("XDG_RUNTIME_DIR", shared.getFullPathName().toRawUTF8(), 1);
        {
            // The inner block ends the peer and closes the channel before the variable is restored
            // and the folders are counted.
            const auto name = FreshPipeName();
            CollectingChannel designer (name, true);
            EXPECT_EQ (designer.IsRunning(), ! tempTaken);
            // The mode is written in octal without a leading zero, so 0755 reads 755. The reason
            // is the same in both passes and begins both log lines.
            const auto refusedRuntime = "folder <" + shared.getFullPathName() + "> is not private (mode 755)";
            if (tempTaken)
            {
                EXPECT_TRUE (capture.Contains ("CInterAppCommChannel: connection return = 0"));
                // The reasons stand in the order the folders were tried: runtime folder, first
                // fallback, second fallback.
                EXPECT_TRUE (capture.Contains ("CInterAppCommChannel: no private pipe folder: " + refusedRuntime + "; folder <"
                                               + first.getFullPathName() + "> is not a directory; folder <"
                                               + second.getFullPathName() + "> is a symbolic link")) << capture.Text();
                // A name that is taken is passed over, not cleared: the file keeps its content.
                EXPECT_EQ (first.loadFileAsString(), "not a folder");
            }
            else
            {
                EXPECT_EQ (designer.GetPipe().GetFolder(), first);
                EXPECT_TRUE (capture.Contains ("CInterAppCommChannel: pipe folder: " + refusedRuntime + "; using <"
                                               + first.getFullPathName() + ">")) << capture.Text();
                // The client's end, in the same environment, finds it there.
                TPeerProcess peer (name);
                ASSERT_TRUE (peer.started);
                juce::ValueTree ping ("ping");
                ping.setProperty ("commandName", 99, nullptr);
                ASSERT_TRUE (designer.SendMessage (ping));
                EXPECT_TRUE (designer.WaitForMessage().isEquivalentTo (ping));
                juce::ValueTree quit ("bye");
                quit.setProperty ("commandName", 4, nullptr);
                quit.setProperty ("quit", true, nullptr);
                designer.SendMessage (quit);
                EXPECT_TRUE (peer.process.waitForProcessToFinish (10000));
            }
        }
        if (wasSet)
            ::setenv ("XDG_RUNTIME_DIR", saved.toRawUTF8(), 1);
        else
            ::unsetenv ("XDG_RUNTIME_DIR");
        // A refused folder must not have received a FIFO, and nothing may have been written
        // through the link either.
        EXPECT_EQ (shared.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
        EXPECT_EQ (aside.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
        root.deleteRecursively();
    }
}

// What a broken or hostile peer writes, through a raw client end of the pipe.
TEST (InterAppChannel, BadBytesFromThePeerBreakTheChannelOrAreDropped)
{
    LogCapture capture;

    struct TCase
    {
        const char* what;
        // Called inside the loop, so the bytes are built when the case runs.
        std::function<juce::MemoryBlock()> bytes;
        // True when the stream can no longer be followed and the peer counts as lost; false when
        // one message is dropped and the channel goes on.
        bool breaks;
        const char* logLine;
    };
    auto frameOf = [] (const juce::ValueTree& tree) { return PipeWire::MakeFrame (PipeWire::Serialise (tree)); };
    // Writes just the four-byte length, so a case can announce a length that differs from the
    // bytes behind it.
    auto header = [] (int length)
    {
        juce::MemoryOutputStream out;
        out.writeInt (length);
        return out.getMemoryBlock();
    };
    // The first two lengths are refused as they stand: 2^20 + 1 is one over the limit, and -5 is
    // below zero. The third is legal but 97 of its 100 bytes never come. In the last two the frame
    // is whole, so the next one can still be found and only the content is dropped.
    const TCase cases[] = {
        { "a length over 1 MB", [&] { return header ((1 << 20) + 1); }, true, "frame length 1048577 is out of range" },
        { "a negative length", [&] { return header (-5); }, true, "frame length -5 is out of range" },
        { "a body that stops short", [&] { auto b = header (100); b.append ("abc", 3); return b; }, true,
          "the other end closed the pipe" },
        { "bytes that are no tree", [&] { auto b = header (5); b.append ("\x01\x02\x03\x04\x05", 5); return b; }, false,
          "dropped an unreadable message" },
        { "a tree without commandName", [&] { return frameOf (juce::ValueTree ("hello")); }, false,
          "no commandName in <hello>" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto name = FreshPipeName();
        CollectingChannel designer (name, true);
        CPrivatePipe raw;
        ASSERT_TRUE (raw.OpenExisting (name));
        auto bytes = c.bytes();
        ASSERT_EQ ((int) bytes.getSize(), raw.Write (bytes.getData(), (int) bytes.getSize(), 2000));
        // Closing matters most for the short body: until the end of the stream, a frame with 3 of
        // its 100 bytes is merely unfinished and not yet an error.
        if (c.breaks)
            raw.Close();
        else
        {
            juce::ValueTree good ("fine");
            good.setProperty ("commandName", 12, nullptr);
            auto after = frameOf (good);
            raw.Write (after.getData(), (int) after.getSize(), 2000);
            // The channel goes on: the good message after the bad one arrives.
            auto next = designer.WaitForMessage (3000);
            EXPECT_EQ (12, (int) next.getProperty ("commandName"));
        }
        // For a case that breaks the channel this waits up to 2 seconds for the loss. For the
        // others it watches for 300 ms and expects none, so the wait must end with false.
        EXPECT_EQ (c.breaks, WaitUntil ([&] { return designer.IsPeerLost(); }, c.breaks ? 2000 : 300));
        EXPECT_TRUE (capture.Text().contains (c.logLine));
        // The good message has been taken already, so anything still waiting would be a bad one
        // that was delivered.
        EXPECT_EQ (0, designer.NumWaiting());
    }
}

TEST (InterAppChannel, LargeMessageFilesAreTakenOnlyFromThePrivateFolder)
{
    LogCapture capture;
    const auto name = FreshPipeName();
    CollectingChannel designer (name, true);
    CPrivatePipe raw;
    ASSERT_TRUE (raw.OpenExisting (name));
    auto privateFolder = designer.GetPipe().GetReadFile().getParentDirectory();

    juce::ValueTree message ("big");
    message.setProperty ("commandName", 3, nullptr);
    // A FileOutputStream opens an existing file at its end. Going back to 0 and truncating
    // replaces what an earlier run left, where a plain write would append to it.
    auto writeTree = [&] (const juce::File& file)
    {
        juce::FileOutputStream out (file);
        out.setPosition (0);
        out.truncate();
        message.writeToStream (out);
    };
    // Writes the notice that normally announces a large message, but with a path of the test's
    // choosing. It has no commandName, because it is recognised by its type and not delivered as a
    // message.
    auto notice = [&] (const juce::String& path)
    {
        juce::ValueTree tree ("tempFileMessage");
        tree.setProperty ("largeMessageFileName", path, nullptr);
        auto frame = PipeWire::MakeFrame (PipeWire::Serialise (tree));
        raw.Write (frame.getData(), (int) frame.getSize(), 2000);
    };

    // Outside the private folder, or not named as the channel names its files:
    // neither read nor deleted.
    auto outside = TestSupport::GetTestRoot().getChildFile ("0123456789abcdef0123456789abcdef.tmp");
    // The two files fail for opposite reasons: the one outside has a proper name in the wrong
    // place, this one lies in the right folder under a name the channel does not use.
    auto oddName = privateFolder.getChildFile ("settings.xml");
    writeTree (outside);
    writeTree (oddName);
    // The third path begins with the private folder's own path and then climbs out of it, so
    // comparing the start of the path would not be enough to refuse it.
    for (auto path : { outside.getFullPathName(), oddName.getFullPathName(),
                       privateFolder.getFullPathName() + "/../" + outside.getFileName(), juce::String() })
        notice (path);
    // Well named and in the right folder, but no such file exists. It is logged as missing, not as
    // refused.
    notice (privateFolder.getChildFile ("00000000000000000000000000000000.tmp").getFullPathName());

    // A proper one is read and removed.
    auto proper = privateFolder.getChildFile (juce::Uuid().toString() + ".tmp");
    writeTree (proper);
    notice (proper.getFullPathName());

    // Notices are handled in the order written, so once this message is here the earlier ones have
    // been dealt with and the checks below mean something.
    auto received = designer.WaitForMessage (3000);
    EXPECT_TRUE (received.isEquivalentTo (message));
    // Checked without waiting: the file must be gone by the time its message is delivered.
    EXPECT_FALSE (proper.exists());
    EXPECT_TRUE (outside.existsAsFile());
    EXPECT_TRUE (oddName.existsAsFile());
    EXPECT_EQ (0, designer.NumWaiting());
    EXPECT_TRUE (capture.Text().contains ("refused large-message file <" + outside.getFullPathName() + ">"));
    EXPECT_TRUE (capture.Text().contains ("large-message file <" + privateFolder.getFullPathName()
                                          + "/00000000000000000000000000000000.tmp> is missing"));
    // This test works in the user's shared private folder, and the channel leaves this name alone,
    // so the test removes it itself.
    oddName.deleteFile();
}

namespace
{
// The next tree the channel writes to the raw end; invalid when none comes.
juce::ValueTree ReadTreeFromRawEnd (CPrivatePipe& raw, CPipeFrameDecoder& decoder, int reads = 20)
{
    // Alternates between asking the decoder and reading the pipe, with the number of tries as the
    // limit. One read may bring several frames; the rest stays in the decoder, so successive calls
    // on one pipe must pass the same decoder.
    juce::HeapBlock<char> buffer (65536);
    for (int tries = 0; tries < reads; ++tries)
    {
        juce::MemoryBlock body;
        juce::String why;
        // Asked before reading, because a whole frame may be left from the previous call, and
        // waiting for new bytes would then be pointless.
        if (decoder.Next (body, why) == CPipeFrameDecoder::Result::frame)
            return PipeWire::ReadTree (body.getData(), body.getSize(), why);
        const int got = raw.Read (buffer.get(), 65536, 200);
        // A negative count means the pipe is of no more use. Zero just means that nothing came,
        // and the loop tries again.
        if (got < 0)
            break;
        decoder.Push (buffer.get(), (size_t) got);
    }
    return {};
}

// The large-message file that the notice waiting in the raw end names; none
// when no notice comes.
juce::File ReadNoticedFile (CPrivatePipe& raw)
{
    // The decoder lives for this call alone, and bytes read past the notice are lost with it. Use
    // this where the notice is the one thing waiting.
    CPipeFrameDecoder decoder;
    auto notice = ReadTreeFromRawEnd (raw, decoder);
    return notice.isValid() ? juce::File (notice.getProperty ("largeMessageFileName").toString()) : juce::File();
}
} // namespace

// A large message's file that the peer never takes goes when the peer is lost
// and when this end closes. Files of the channel's naming that an earlier run
// left in the private folder go when a channel starts, once they are old; a
// fresh one (another channel's, in flight) and other names stay.
TEST (InterAppChannel, UntakenLargeMessageFilesDoNotOutliveTheChannel)
{
    TOwnPrivateFolder ownFolder;
    // Asked for after the variable has been changed, so this is the test's own folder and the one
    // the channels below will use.
    const auto privateFolder = CPrivatePipe::GetPrivateFolder();
    ASSERT_NE (privateFolder, juce::File());
    const auto stale = privateFolder.getChildFile (juce::Uuid().toString() + ".tmp");
    const auto fresh = privateFolder.getChildFile (juce::Uuid().toString() + ".tmp");
    // As old as the stale file and with the same ending, but the prefix takes it out of the
    // channel's naming. This shows that age alone does not get a file deleted.
    const auto otherName = privateFolder.getChildFile ("notes " + juce::Uuid().toString() + ".tmp");
    // Five minutes past the limit, so the result does not hang on the exact boundary.
    const auto old = juce::Time::getCurrentTime()
                     - juce::RelativeTime::minutes (CInterAppCommChannel::staleLargeMessageFileMinutes + 5);
    for (auto& file : { stale, fresh, otherName })
        ASSERT_TRUE (file.replaceWithText ("left over"));
    ASSERT_TRUE (stale.setLastModificationTime (old));
    ASSERT_TRUE (otherName.setLastModificationTime (old));

    for (const bool peerGoes : { true, false })
    {
        SCOPED_TRACE (peerGoes ? "the peer goes" : "this end closes");
        const auto name = FreshPipeName();
        CollectingChannel designer (name, true);
        // Gone as soon as the constructor has returned, with no peer connected: the clean-up
        // belongs to starting the channel. The second pass finds it already gone.
        EXPECT_FALSE (stale.exists());
        CPrivatePipe peer;
        ASSERT_TRUE (peer.OpenExisting (name));

        // 1000 bytes over the segment limit, so it goes by file. The send succeeds although nobody
        // has taken the file, which leaves this end responsible for it.
        ASSERT_TRUE (designer.SendMessage (MessageOfSize (PipeWire::largestSegmentedMessage + 1000)));
        // The peer reads the notice but neither opens nor deletes the file it names.
        const auto file = ReadNoticedFile (peer);
        ASSERT_TRUE (file.existsAsFile()) << file.getFullPathName();
        EXPECT_EQ (file.getParentDirectory(), privateFolder);

        if (peerGoes)
        {
            // A peer that has written once and then closes its end has gone.
            juce::ValueTree hello ("hello");
            hello.setProperty ("commandName", 1, nullptr);
            auto frame = PipeWire::MakeFrame (PipeWire::Serialise (hello));
            ASSERT_EQ (peer.Write (frame.getData(), (int) frame.getSize(), 2000), (int) frame.getSize());
            // Waiting for the message makes sure the channel has seen the peer write before the
            // peer closes.
            ASSERT_TRUE (designer.WaitForMessage().isValid());
            peer.Close();
            ASSERT_TRUE (WaitUntil ([&] { return designer.IsPeerLost(); }, 5000));
        }
        else
        {
            designer.Reset();
        }
        // Checked at once: the file must be gone by the time the loss is reported or Reset
        // returns.
        EXPECT_FALSE (file.exists());
    }
    EXPECT_TRUE (fresh.existsAsFile());
    EXPECT_TRUE (otherName.existsAsFile());
    fresh.deleteFile();
    otherName.deleteFile();
}

// A segmented send needs an answer to each segment before it goes on. 2001 bytes make two
// segments; the first stays unanswered, so SendMessage gives up there and returns false.
TEST (InterAppChannel, ASegmentNeverAcknowledgedFailsTheSend)
{
    LogCapture capture;
    const auto name = FreshPipeName();
    CollectingChannel designer (name, true);
    CPrivatePipe raw;
    ASSERT_TRUE (raw.OpenExisting (name));
    // The raw end reads nothing and answers nothing.
    EXPECT_FALSE (designer.SendMessage (MessageOfSize (2001)));
    EXPECT_TRUE (capture.Text().contains ("no acknowledgement for segment 1 of 2, message not sent"));
}

//==============================================================================
namespace
{
// Puts the values in as given and checks nothing, so the tests can build segments that contradict
// themselves. Numbers count from 1, and length is that of the whole message, not of this piece.
juce::ValueTree Segment (int id, int number, int count, int length, const juce::MemoryBlock& data)
{
    juce::ValueTree segment ("PartialMessage");
    segment.setProperty ("PartialMessageID", id, nullptr);
    segment.setProperty ("PartialMessageCurrentSegmentNum", number, nullptr);
    segment.setProperty ("PartialMessageTotalSegments", count, nullptr);
    segment.setProperty ("PartialMessageTotalLength", length, nullptr);
    // New for each segment. It is the id an acknowledgement names, while PartialMessageID is
    // shared by the segments of one message.
    segment.setProperty ("PartialMessageSegmentID", juce::Uuid().toString(), nullptr);
    segment.setProperty ("PartialMessageData", data, nullptr);
    return segment;
}

std::vector<juce::ValueTree> SegmentsOf (const juce::ValueTree& message, int id)
{
    auto bytes = PipeWire::Serialise (message);
    const int size = (int) bytes.getSize();
    // Rounds up: 4100 bytes give 6099 / 2000 = 3 segments, and exactly 4000 give 2.
    const int count = (size + 1999) / 2000;
    std::vector<juce::ValueTree> result;
    for (int n = 1; n <= count; ++n)
    {
        const int offset = (n - 1) * 2000;
        // The last piece takes what is left: for 4100 bytes it starts at 4000 and holds 100.
        result.push_back (Segment (id, n, count, size,
                                   juce::MemoryBlock (static_cast<const char*> (bytes.getData()) + offset,
                                                      (size_t) juce::jmin (2000, size - offset))));
    }
    return result;
}
} // namespace

TEST (SegmentAssembler, AssemblesInNumberOrderAndKeepsMessagesApart)
{
    auto first = MessageOfSize (6500), second = MessageOfSize (4100);
    auto a = SegmentsOf (first, 1), b = SegmentsOf (second, 2);
    ASSERT_EQ (4u, a.size());
    ASSERT_EQ (3u, b.size());

    // Out of order and interleaved.
    const std::vector<juce::ValueTree> arrival { a[3], b[1], a[0], b[2], a[2], b[0], a[1] };
    CSegmentAssembler assembler;
    std::vector<juce::ValueTree> completed;
    for (auto& s : arrival)
    {
        juce::ValueTree message;
        juce::String line;
        // The second argument is the arrival time. It stays 0 here, so lateness plays no part.
        auto result = assembler.Offer (s, 0, message, line);
        EXPECT_NE (CSegmentAssembler::Result::dropped, result) << line;
        if (result == CSegmentAssembler::Result::completed)
            completed.push_back (message);
    }
    ASSERT_EQ (2u, completed.size());
    // In this arrival order the second message gets its last missing piece sixth and the first
    // gets its own seventh, so they complete in that order and not in the order they began.
    EXPECT_TRUE (completed[0].isEquivalentTo (second));
    EXPECT_TRUE (completed[1].isEquivalentTo (first));
    EXPECT_EQ (0, assembler.GetNumPending());
}

TEST (SegmentAssembler, SegmentsThatBreakTheRulesDropTheirMessage)
{
    auto message = MessageOfSize (4100);
    // Well formed apart from the missing commandName, and long enough to need two segments. It can
    // be refused only once it has been put together.
    juce::ValueTree noCommand ("x");
    noCommand.setProperty ("payload", juce::MemoryBlock (3000), nullptr);

    struct TCase
    {
        const char* what;
        // Builds the segments anew on each call. A ValueTree is a handle to shared data, so
        // changing a common set would spoil the other cases.
        std::function<std::vector<juce::ValueTree>()> segments;
        const char* logPart;
    };
    // Most cases start from a sound 4100-byte message in 3 segments and break one rule. For the
    // oversized one, 1199000 bytes do give 600 segments, so the count agrees and the 1 MB limit is
    // what refuses it. The two pieces of 2000 and 500 bytes fit their length of 2500, so that
    // message fails only when its bytes are read as a tree.
    const TCase cases[] = {
        { "a segment twice", [&] { auto s = SegmentsOf (message, 1); return std::vector { s[0], s[0], s[1], s[2] }; },
          "came twice" },
        { "number 0", [&] { auto s = SegmentsOf (message, 1); s[0].setProperty ("PartialMessageCurrentSegmentNum", 0, nullptr);
                            return s; }, "do not fit" },
        { "a count that the length does not give",
          [&] { auto s = SegmentsOf (message, 1);
                for (auto& t : s) t.setProperty ("PartialMessageTotalSegments", 2, nullptr);
                return s; }, "do not fit" },
        { "a short middle segment",
          [&] { auto s = SegmentsOf (message, 1); s[1].setProperty ("PartialMessageData", juce::MemoryBlock (10), nullptr);
                return s; }, "holds 10 bytes, not 2000" },
        { "no data", [&] { auto s = SegmentsOf (message, 1); s[1].removeProperty ("PartialMessageData", nullptr); return s; },
          "no data in segment 2" },
        { "a length over 1 MB",
          [&] { return std::vector { Segment (1, 1, 600, 1199000, juce::MemoryBlock (2000)) }; }, "do not fit" },
        { "bytes that are no tree",
          [&] { return std::vector { Segment (1, 1, 2, 2500, juce::MemoryBlock (2000)), Segment (1, 2, 2, 2500, juce::MemoryBlock (500)) }; },
          "dropped: " },
        { "no commandName", [&] { return SegmentsOf (noCommand, 1); }, "no commandName in <x>" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A new assembler for each case, since they all use message id 1.
        CSegmentAssembler assembler;
        juce::StringArray lines;
        int completed = 0;
        for (auto& s : c.segments())
        {
            juce::ValueTree out;
            juce::String line;
            if (assembler.Offer (s, 0, out, line) == CSegmentAssembler::Result::completed)
                ++completed;
            // The lines of the whole case are gathered, because the fault may show at any segment
            // and the segments after it are still offered.
            if (line.isNotEmpty())
                lines.add (line);
        }
        EXPECT_EQ (0, completed);
        EXPECT_TRUE (lines.joinIntoString ("|").contains (c.logPart)) << lines.joinIntoString ("|");
    }
}

TEST (SegmentAssembler, TooManyUnfinishedMessagesDropTheOldestWithALogLine)
{
    auto message = MessageOfSize (4100);
    CSegmentAssembler assembler;
    juce::ValueTree out;
    juce::String line;
    for (int id = 1; id <= PipeWire::maximumPendingMessages; ++id)
    {
        // Only the first of three segments is offered for each id, so none completes and each one
        // takes up a place.
        EXPECT_EQ (CSegmentAssembler::Result::stored, assembler.Offer (SegmentsOf (message, id)[0], 0, out, line));
        EXPECT_TRUE (line.isEmpty()) << line;
    }

    const int newest = PipeWire::maximumPendingMessages + 1;
    // The result is still stored, as it speaks of the segment offered; the loss of the oldest
    // message shows only in the line.
    EXPECT_EQ (CSegmentAssembler::Result::stored, assembler.Offer (SegmentsOf (message, newest)[0], 0, out, line));
    EXPECT_EQ (juce::String ("message 1 dropped: more than 16 unfinished messages"), line);
    EXPECT_EQ (PipeWire::maximumPendingMessages, assembler.GetNumPending());

    // The newest still completes; the dropped one starts over from nothing.
    auto rest = SegmentsOf (message, newest);
    // These segments come from a second SegmentsOf call and carry new segment ids. They still join
    // the one stored earlier, because the message id and the segment number decide where a piece
    // belongs.
    line.clear();
    assembler.Offer (rest[1], 0, out, line);
    EXPECT_EQ (CSegmentAssembler::Result::completed, assembler.Offer (rest[2], 0, out, line));
    EXPECT_TRUE (out.isEquivalentTo (message));
}

TEST (SegmentAssembler, AnUnfinishedMessageIsDroppedWhenItsNextSegmentIsOverdue)
{
    auto segments = SegmentsOf (MessageOfSize (4100), 7);
    CSegmentAssembler assembler;
    juce::ValueTree out;
    juce::String line;
    assembler.Offer (segments[0], 1000, out, line);
    juce::StringArray lines;
    // The boundary is exact: a message whose age equals the timeout stays, and one millisecond
    // more drops it. Times are passed in, so the test need not sleep.
    assembler.DropOverdue (1000 + PipeWire::partialMessageTimeoutMs, lines);
    EXPECT_EQ (1, assembler.GetNumPending());
    assembler.DropOverdue (1001 + PipeWire::partialMessageTimeoutMs, lines);
    EXPECT_EQ (0, assembler.GetNumPending());
    EXPECT_EQ (juce::StringArray ("message 7 dropped: 1 of 3 segments came in time"), lines);
}

TEST (PipeFrameDecoder, CutsFramesFromAnyPiecesAndRefusesBadLengths)
{
    juce::ValueTree a ("a"), b ("b");
    a.setProperty ("commandName", 1, nullptr);
    b.setProperty ("commandName", 2, nullptr);
    auto stream = PipeWire::MakeFrame (PipeWire::Serialise (a));
    stream.append (PipeWire::MakeFrame ({}).getData(), 4); // an empty frame is skipped
    auto frameB = PipeWire::MakeFrame (PipeWire::Serialise (b));
    stream.append (frameB.getData(), frameB.getSize());

    CPipeFrameDecoder decoder;
    juce::StringArray types;
    // One byte at a time is the finest split possible, so the length field and the body are both
    // cut at each position. Next is asked after each byte and must give no frame before the last
    // byte is in.
    for (size_t i = 0; i < stream.getSize(); ++i)
    {
        decoder.Push (static_cast<const char*> (stream.getData()) + i, 1);
        juce::MemoryBlock body;
        juce::String why;
        while (decoder.Next (body, why) == CPipeFrameDecoder::Result::frame)
            types.add (PipeWire::ReadTree (body.getData(), body.getSize(), why).getType().toString());
    }
    EXPECT_EQ (juce::StringArray ({ "a", "b" }), types);
    EXPECT_FALSE (decoder.HasPartialFrame());

    const char oversized[] = { 0x01, 0x00, 0x10, 0x00 }; // 1 MB + 1
    // The length is enough for a refusal; no byte of the body has to arrive.
    decoder.Push (oversized, 4);
    juce::MemoryBlock body;
    juce::String why;
    EXPECT_EQ (CPipeFrameDecoder::Result::broken, decoder.Next (body, why));
    // A broken stream stays broken.
    decoder.Push (stream.getData(), stream.getSize());
    EXPECT_EQ (CPipeFrameDecoder::Result::broken, decoder.Next (body, why));
}


// A segment is acknowledged as soon as it is read, before its data is looked
// at, so a segment without data is answered and still not kept; an answer can
// also be asked for by action message. An acknowledgement of the null id is
// no acknowledgement and leaves no trace in the log.
TEST (InterAppChannel, SegmentsAreAcknowledgedAsTheyArriveAndTheNullIdIsIgnored)
{
    LogCapture capture;
    const auto name = FreshPipeName();
    CollectingChannel designer (name, true);
    CPrivatePipe raw;
    ASSERT_TRUE (raw.OpenExisting (name));
    CPipeFrameDecoder decoder;
    // True only when the whole frame was written; a partial write would leave the reader waiting
    // for the rest.
    auto writeTree = [&] (const juce::ValueTree& tree)
    {
        auto frame = PipeWire::MakeFrame (PipeWire::Serialise (tree));
        return raw.Write (frame.getData(), (int) frame.getSize(), 2000) == (int) frame.getSize();
    };
    // Takes the next tree from the pipe, so acknowledgements must be expected in the order they
    // were caused, with nothing else written in between.
    auto expectAckFor = [&] (const juce::String& id)
    {
        auto ack = ReadTreeFromRawEnd (raw, decoder);
        EXPECT_EQ (ack.getType().toString(), "segAck");
        EXPECT_EQ ((int) ack.getProperty ("messageSegmentAck"), 1);
        // The comparison above would also accept a true or the text 1, since the value is
        // converted; this pins the stored type.
        EXPECT_TRUE (ack.getProperty ("messageSegmentAck").isInt());
        EXPECT_EQ (ack.getProperty ("PartialMessageSegmentID").toString(), id);
        // The line follows the send.
        EXPECT_TRUE (WaitUntil ([&] { return capture.Contains ("CInterAppCommChannel::SendPartialMessageAck: id = " + id); },
                                2000));
    };

    const auto noData = juce::Uuid().toString();
    // The numbers agree, with 2001 bytes in 2 segments, so the missing PartialMessageData is the
    // one thing wrong with it.
    juce::ValueTree segment ("PartialMessage");
    segment.setProperty ("PartialMessageID", 7, nullptr);
    segment.setProperty ("PartialMessageCurrentSegmentNum", 1, nullptr);
    segment.setProperty ("PartialMessageTotalSegments", 2, nullptr);
    segment.setProperty ("PartialMessageTotalLength", 2001, nullptr);
    segment.setProperty ("PartialMessageSegmentID", noData, nullptr);
    ASSERT_TRUE (writeTree (segment));
    expectAckFor (noData);

    const auto asked = juce::Uuid().toString();
    // Called directly on the test's thread, with the segment id after the colon. The prefix is
    // matched by case, so the lower-case form two lines down gets no answer.
    designer.actionListenerCallback ("sendAck:" + asked);
    expectAckFor (asked);
    designer.actionListenerCallback ("sendack:" + juce::Uuid().toString());
    designer.actionListenerCallback ("Repaint Me");

    juce::ValueTree nullAck ("segAck");
    nullAck.setProperty ("messageSegmentAck", 1, nullptr);
    nullAck.setProperty ("PartialMessageSegmentID", juce::Uuid::null().toString(), nullptr);
    ASSERT_TRUE (writeTree (nullAck));
    // Serves as a marker behind the two trees before it; its arrival tells when their effects can
    // be checked.
    juce::ValueTree after ("after");
    after.setProperty ("commandName", 12, nullptr);
    ASSERT_TRUE (writeTree (after));

    // Frames are handled in order: once the message after them is here, the
    // segment and the null acknowledgement have been handled too.
    EXPECT_TRUE (designer.WaitForMessage (3000).isEquivalentTo (after));
    EXPECT_EQ (designer.NumWaiting(), 0);
    EXPECT_FALSE (capture.Text().contains ("Read: received ack for"));
    // Only the two acknowledgements went out: no answer to other action messages.
    EXPECT_FALSE (ReadTreeFromRawEnd (raw, decoder, 3).isValid());
}
