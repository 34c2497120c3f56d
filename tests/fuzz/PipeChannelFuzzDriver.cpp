// Runs the pipe channel's fuzz entry over a seed corpus of real frames (the
// application messages of both ends, acknowledgements, segmented messages and
// large-message notices) and over damaged forms of every seed: cuts, bit
// flips and counts made huge.
//
//   pipe_channel_fuzz <corpus folder>
//   pipe_channel_fuzz --write-seeds <corpus folder>   (remakes the seeds)

#include "debugger/PipeWire.h"
#include "FuzzDriver.h"

namespace
{
// The code is stored as an int because the entry stops the process if a message is delivered whose
// commandName is not one.
juce::ValueTree PipeSeedMessage (const char* type, int code)
{
    juce::ValueTree tree (type);
    tree.setProperty ("commandName", code, nullptr);
    return tree;
}

// Frames are joined end to end with nothing added between them, so one seed can hold several
// messages and the reader must find each boundary from the frames themselves.
void AppendFrame (juce::MemoryBlock& stream, const juce::ValueTree& tree)
{
    auto frame = PipeWire::MakeFrame (PipeWire::Serialise (tree));
    stream.append (frame.getData(), frame.getSize());
}

std::vector<std::pair<juce::String, juce::MemoryBlock>> MakePipeSeeds()
{
    std::vector<std::pair<juce::String, juce::MemoryBlock>> seeds;

    // The designer's settings message with its children, as the road sends it.
    auto all = PipeSeedMessage ("dmcSendAllSettingsToClient", 1);
    all.setProperty ("openGL", false, nullptr);
    auto audio = PipeSeedMessage ("audio settings", 2);
    const char* xml = "<DEVICESETUP deviceType=\"ALSA\" audioOutputDeviceName=\"\" audioDeviceRate=\"44100.0\"/>\r\n";
    // The XML travels as a binary property, and strlen leaves its terminating zero out of the
    // block.
    audio.setProperty ("audio props", juce::MemoryBlock (xml, strlen (xml)), nullptr);
    audio.setProperty ("audio props tag name", "DEVICESETUP", nullptr);
    all.appendChild (audio, nullptr);
    all.appendChild (PipeSeedMessage ("window state", 16).setProperty ("dmcWindowState", "10 20 800 600", nullptr), nullptr);
    all.appendChild (PipeSeedMessage ("test module package name", 14).setProperty ("package name", "com.maker.osc", nullptr), nullptr);
    all.appendChild (PipeSeedMessage ("test module UUID", 13).setProperty ("module UUID", "0f1e2d3c4b5a69788796a5b4c3d2e1f0", nullptr), nullptr);
    all.appendChild (PipeSeedMessage ("module file", 0).setProperty ("module file name", "/tmp/OmbrixTrellane/Osc.module", nullptr), nullptr);
    auto manufacturers = PipeSeedMessage ("manufacturers", 19);
    // The entries inside carry no commandName; only the message around them does. The id is text,
    // not a number.
    manufacturers.appendChild (juce::ValueTree ("manufacturer0").setProperty ("id", "7", nullptr)
                                   .setProperty ("companyName", "Maker", nullptr).setProperty ("slug", "maker", nullptr)
                                   .setProperty ("companyWebsite", "https://maker.example", nullptr), nullptr);
    all.appendChild (manufacturers, nullptr);
    auto settings = PipeSeedMessage ("test settings", 3);
    juce::ValueTree parent ("test mode parent");
    parent.setProperty ("test module x", 200, nullptr).setProperty ("polyphony", 8, nullptr).setProperty ("test.tempo", 120.0, nullptr);
    juce::ValueTree cables ("test mode cables");
    cables.appendChild (juce::ValueTree ("cable_0").setProperty ("from", 1, nullptr).setProperty ("to", 2, nullptr), nullptr);
    parent.appendChild (cables, nullptr);
    settings.appendChild (parent, nullptr);
    // A ValueTree is a handle to shared data, so settings still refers to this child afterwards
    // and is framed again, on its own, in the second seed.
    all.appendChild (settings, nullptr);

    juce::MemoryBlock whole;
    AppendFrame (whole, all);
    seeds.push_back ({ "all-settings.frames", whole });

    // Every other code on its own, one stream.
    juce::MemoryBlock codes;
    // The type does not identify a message by itself: "module file" has code 4 here and code 0 in
    // the settings message above.
    const std::pair<const char*, int> single[] = {
        { "module file", 4 }, { "debugInitialized", 5 }, { "ready for debug init", 8 },
        { "deleted dummy module", 9 }, { "Breakpoints Initialized", 10 }, { "closing", 12 },
        { "refresh catalog", 15 }, { "execution resumed", 17 }, { "debug resume ack", 18 },
    };
    AppendFrame (codes, PipeSeedMessage ("hi there", 6).setProperty ("socket number", 9009, nullptr));
    AppendFrame (codes, PipeSeedMessage ("logMsg", 11).setProperty ("log message", "first sample", nullptr));
    for (auto& [type, code] : single)
        AppendFrame (codes, PipeSeedMessage (type, code));
    AppendFrame (codes, settings);
    seeds.push_back ({ "codes.frames", codes });

    // A segmented message (3 segments), an acknowledgement and a notice.
    juce::MemoryBlock segmented;
    auto big = PipeSeedMessage ("test settings", 3);
    // The payload alone needs three segments of 2000 bytes; the type and property names add a
    // little more.
    big.setProperty ("payload", juce::MemoryBlock (4500, true), nullptr);
    auto bytes = PipeWire::Serialise (big);
    // Rounds up, so a partly filled last segment is counted. A size of 4560, for example, gives
    // (4560 + 1999) / 2000 = 3.
    const int size = (int) bytes.getSize(), count = (size + 1999) / 2000;
    // Segment numbers start at 1, so the data of segment n starts at (n - 1) * 2000. With 4560
    // bytes, the segments start at 0, 2000 and 4000, and jmin cuts the last to 560 bytes so that
    // it does not read past the end.
    for (int n = 1; n <= count; ++n)
    {
        juce::ValueTree segment ("PartialMessage");
        // Each segment repeats the message's ID, segment count and total length, while its own
        // segment ID ends in n. That ID keeps its 32 characters only while n is a single digit.
        segment.setProperty ("PartialMessageID", 1, nullptr).setProperty ("PartialMessageCurrentSegmentNum", n, nullptr)
               .setProperty ("PartialMessageTotalSegments", count, nullptr).setProperty ("PartialMessageTotalLength", size, nullptr)
               .setProperty ("PartialMessageSegmentID", "00112233445566778899aabbccddee0" + juce::String (n), nullptr)
               .setProperty ("PartialMessageData", juce::MemoryBlock (static_cast<const char*> (bytes.getData()) + (n - 1) * 2000,
                                                                      (size_t) juce::jmin (2000, size - (n - 1) * 2000)), nullptr);
        AppendFrame (segmented, segment);
    }
    // Acknowledges the first segment above: the ID is the one the loop builds for n = 1.
    AppendFrame (segmented, juce::ValueTree ("segAck").setProperty ("messageSegmentAck", 1, nullptr)
                                .setProperty ("PartialMessageSegmentID", "00112233445566778899aabbccddee01", nullptr));
    // The notice carries only a file name, not the message, and the driver creates no file under
    // that name here.
    AppendFrame (segmented, juce::ValueTree ("tempFileMessage")
                                .setProperty ("largeMessageFileName", "/run/user/1/0123456789abcdef0123456789abcdef.tmp", nullptr));
    seeds.push_back ({ "segments.frames", segmented });
    return seeds;
}
} // namespace

int FuzzMain (int argc, char** argv)
{
    // The function itself is passed, not its result, so building the seeds is left to the shared
    // driver.
    return FuzzDriver::Main (argc, argv, MakePipeSeeds);
}
