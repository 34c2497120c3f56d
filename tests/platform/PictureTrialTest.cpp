#include "platform/PictureTrial.h"
#include "platform/ImageDecodeCheck.h"
#include "platform/XmlInputCheck.h"
#include "support/HostilePictures.h"
#include "support/KeptLog.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <optional>
#include <thread>

namespace
{
    class PictureTrialTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            PictureTrial::GetVerdictFile().deleteFile();
            PictureTrial::ForgetKnownVerdicts();
            juce::Logger::setCurrentLogger (&log);
        }
        void TearDown() override { juce::Logger::setCurrentLogger (nullptr); }

        static PictureTrial::TRequest Request (PictureTrial::Kind kind, const juce::MemoryBlock& bytes, const juce::String& name)
        {
            return { kind, bytes, name };
        }

        // Bytes the framework's decoders take (a GIF's signature) with a mark
        // for the test program's own trial child.
        static juce::MemoryBlock Marked (const char* mark)
        {
            auto bytes = TestPictures::SoundGif();
            bytes.append (mark, std::strlen (mark));
            return bytes;
        }

        TKeptLog log;
    };
}

// Honest pictures of every kind pass, once: the second asking, and a start
// of the program with the same pictures (the verdicts read again from their
// file), start no trial. The hostile forms are each refused for what they
// cost the reader, in the same run of children as the honest ones.
TEST_F (PictureTrialTest, HonestPicturesPassOnceAndHostileFormsAreRefused)
{
    using PictureTrial::Kind;
    std::vector<PictureTrial::TRequest> requests {
        Request (Kind::picture, TestPictures::Png (300, 200), "honest.png"),
        Request (Kind::picture, TestPictures::Jpeg (640, 480), "honest.jpg"),
        Request (Kind::picture, TestPictures::SoundGif (8, 6), "honest.gif"),
        Request (Kind::drawing, HostilePictures::HonestSvg(), "honest.svg"),
    };
    const auto honest = requests.size();
    for (auto& form : HostilePictures::AllForms())
        requests.push_back (Request (form.drawing ? Kind::drawing : Kind::picture, form.bytes, form.name));

    const auto before = PictureTrial::GetNumChildrenStarted();
    const auto verdicts = PictureTrial::TryAll (requests);
    ASSERT_EQ (verdicts.size(), requests.size());
    for (size_t i = 0; i < honest; ++i)
        EXPECT_TRUE (verdicts[i].Passed()) << requests[i].name << ": " << verdicts[i].reason;
    // Most forms are refused by the checks the child runs first; the dense
    // stroked path passes them and costs the painting its limits.
    for (size_t i = honest; i < requests.size(); ++i)
    {
        EXPECT_FALSE (verdicts[i].Passed()) << requests[i].name;
        EXPECT_TRUE (verdicts[i].reason.isNotEmpty()) << requests[i].name;
        if (requests[i].name.startsWith ("dense"))
            EXPECT_TRUE (verdicts[i].reason.contains ("memory") || verdicts[i].reason.contains ("longer than")
                         || verdicts[i].reason.contains ("crashed"))
                << requests[i].name << ": " << verdicts[i].reason;
    }
    // One child for the honest ones, and at most one more after each form
    // that ended one.
    const auto started = PictureTrial::GetNumChildrenStarted() - before;
    EXPECT_GE (started, 1);
    EXPECT_LE (started, 1 + (int) (requests.size() - honest));

    // The honest ones again, in this process and in the next: no child.
    std::vector<PictureTrial::TRequest> again (requests.begin(), requests.begin() + (long) honest);
    const auto second = PictureTrial::GetNumChildrenStarted();
    for (const auto& verdict : PictureTrial::TryAll (again))
        EXPECT_TRUE (verdict.Passed());
    PictureTrial::ForgetKnownVerdicts();
    for (const auto& verdict : PictureTrial::TryAll (again))
        EXPECT_TRUE (verdict.Passed());
    EXPECT_EQ (PictureTrial::GetNumChildrenStarted(), second);

    // The verdicts are the user's alone.
    struct stat info {};
    ASSERT_EQ (::stat (PictureTrial::GetVerdictFile().getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_mode & 0777, 0600u);
}

// A child that crashes, one that hangs and one that takes address space
// until its limit refuses more: each picture is refused with its reason and
// the child is gone; the pictures after it are tried by a new child. Each
// verdict is kept.
TEST_F (PictureTrialTest, AChildThatCrashesHangsOrRunsOutOfMemoryRefusesOnlyItsPicture)
{
    using PictureTrial::Kind;
    struct TCase { const char* mark; const char* reason; };
    std::vector<TCase> cases {
        { TestSupport::trialCrashMark, "crashed the picture trial (signal 11)" },
        { TestSupport::trialHangMark, "took longer than" },
    };
    // A sanitizer's trial child has no address-space limit (HostilePictures).
#if ! defined (__SANITIZE_ADDRESS__) && ! defined (__SANITIZE_THREAD__)
    cases.push_back ({ TestSupport::trialAllocateMark, "ran out of memory in the picture trial" });
#endif
    int side = 7;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mark);
        const std::vector<PictureTrial::TRequest> requests {
            Request (Kind::picture, Marked (c.mark), "hostile.gif"),
            Request (Kind::picture, TestPictures::Png (side++, 5), "after.png"),
        };
        const auto before = PictureTrial::GetNumChildrenStarted();
        const auto verdicts = PictureTrial::TryAll (requests);
        EXPECT_FALSE (verdicts[0].Passed());
        EXPECT_TRUE (verdicts[0].reason.startsWith (c.reason)) << verdicts[0].reason;
        EXPECT_TRUE (verdicts[1].Passed()) << verdicts[1].reason;
        EXPECT_EQ (PictureTrial::GetNumChildrenStarted() - before, 2);

        const auto known = PictureTrial::KnownVerdict (Kind::picture, requests[0].bytes.getData(), requests[0].bytes.getSize());
        EXPECT_EQ (known.outcome, PictureTrial::Outcome::refused);
    }
}

// The checks' callers reach the trial: a picture or drawing from outside is
// refused, named in the log, before the designer's own process runs a
// reader on it; the program's built-in bytes are never tried.
TEST_F (PictureTrialTest, TheChecksCallersRefuseWhatTheTrialRefusesAndTryNothingBuiltIn)
{
    const auto gif = Marked (TestSupport::trialCrashMark);
    juce::String why;
    EXPECT_FALSE (ImageDecodeCheck::Decode (gif.getData(), gif.getSize(), "/skins/crashing.gif", &why).isValid());
    EXPECT_EQ (why, "it crashed the picture trial (signal 11)");
    EXPECT_TRUE (log.Has ("Picture /skins/crashing.gif refused: it ", "crashed the picture trial"));

    const auto dense = HostilePictures::DenseStrokedPath();
    EXPECT_EQ (XmlInputCheck::CreateDrawable (dense.getData(), dense.getSize(), &why, "/skins/dense-path.svg"), nullptr);
    EXPECT_TRUE (why.contains ("memory") || why.contains ("longer than") || why.contains ("crashed")) << why;
    EXPECT_TRUE (log.Has ("Picture /skins/dense-path.svg refused: it ", why.fromFirstOccurrenceOf ("it ", false, false)));

    const auto svg = HostilePictures::HonestSvg().toString();
    EXPECT_NE (XmlInputCheck::CreateSvgDrawable (svg, &why), nullptr) << why;

    static const char builtIn[] = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"9\" height=\"9\"><rect width=\"3\" height=\"3\"/></svg>";
    const auto before = PictureTrial::GetNumChildrenStarted();
    EXPECT_NE (XmlInputCheck::CreateDrawable (builtIn, sizeof (builtIn) - 1), nullptr);
    EXPECT_EQ (PictureTrial::GetNumChildrenStarted(), before);

    // The checks' own reading refuses first, without a child: sizes that
    // headers declare, a GIF walked as the framework's decoder reads it.
    const std::pair<juce::MemoryBlock, juce::String> first[] = {
        { TestPictures::BlackOneBitPng (20000, 20000), "is 20000 by 20000 pixels" },
        { TestPictures::JpegDeclaring (20000, 300), "is 20000 by 300 pixels" },
        { TestPictures::GifWithCodesInACircle(), "is a damaged GIF picture" },
    };
    for (const auto& [bytes, reason] : first)
    {
        EXPECT_FALSE (ImageDecodeCheck::Decode (bytes.getData(), bytes.getSize(), "/skins/first.pic", &why).isValid());
        EXPECT_TRUE (why.startsWith ("it " + reason)) << why;
    }
    EXPECT_EQ (PictureTrial::GetNumChildrenStarted(), before);
}

// A background trial hands its verdicts to the message thread and returns
// at once; a picture asked for meanwhile waits for that trial instead of
// starting one of its own.
TEST_F (PictureTrialTest, ABackgroundTrialAnswersOnTheMessageThread)
{
    using PictureTrial::Kind;
    const auto png = TestPictures::Png (11, 13);
    std::vector<PictureTrial::TRequest> requests { Request (Kind::picture, png, "late.png") };
    const auto before = PictureTrial::GetNumChildrenStarted();
    std::optional<std::vector<PictureTrial::TVerdict>> answered;
    PictureTrial::TryAllInBackground (requests, [&answered] (std::vector<PictureTrial::TVerdict> verdicts) { answered = verdicts; });
    EXPECT_FALSE (answered.has_value());
    // The message thread is never held by it: the picture is not loaded yet.
    // Another thread waits for the same trial.
    EXPECT_EQ (PictureTrial::Try (Kind::picture, png.getData(), png.getSize(), "late.png").outcome, PictureTrial::Outcome::pending);
    PictureTrial::TVerdict other;
    std::thread asker ([&other, &png] { other = PictureTrial::Try (Kind::picture, png.getData(), png.getSize(), "late.png"); });
    ASSERT_TRUE (TestSupport::PumpUntil ([&answered] { return answered.has_value(); }, 20000));
    asker.join();
    EXPECT_TRUE (answered->front().Passed());
    EXPECT_TRUE (other.Passed());
    EXPECT_TRUE (PictureTrial::Try (Kind::picture, png.getData(), png.getSize(), "late.png").Passed());
    EXPECT_EQ (PictureTrial::GetNumChildrenStarted() - before, 1);
}

// A batch gathers what the message thread asks for while joined to it,
// pending at once, and tries it all in one child off the message thread.
TEST_F (PictureTrialTest, ABatchTriesWhatTheMessageThreadAskedForInOneChildLater)
{
    using PictureTrial::Kind;
    const auto first = TestPictures::Png (17, 3), second = TestPictures::Png (3, 17);
    const auto before = PictureTrial::GetNumChildrenStarted();
    PictureTrial::BeginBatch();
    {
        const PictureTrial::ScopedJoin joined;
        for (const auto* bytes : { &first, &second, &first })
            EXPECT_EQ (PictureTrial::Try (Kind::picture, bytes->getData(), bytes->getSize(), "batched.png").outcome,
                       PictureTrial::Outcome::pending);
    }
    std::optional<std::vector<PictureTrial::TVerdict>> answered;
    ASSERT_TRUE (PictureTrial::EndBatch ([&answered] (std::vector<PictureTrial::TRequest> asked, std::vector<PictureTrial::TVerdict> verdicts)
    {
        EXPECT_EQ (asked.size(), 2u);
        answered = verdicts;
    }));
    EXPECT_FALSE (answered.has_value());
    ASSERT_TRUE (TestSupport::PumpUntil ([&answered] { return answered.has_value(); }, 20000));
    EXPECT_TRUE (answered->at (0).Passed() && answered->at (1).Passed());
    EXPECT_EQ (PictureTrial::GetNumChildrenStarted() - before, 1);
    PictureTrial::BeginBatch();
    EXPECT_FALSE (PictureTrial::EndBatch ({})) << "nothing asked for";
}

// A termination request ends a trial that hangs at once, not at its time
// limit: its picture is refused unkept for that reason, and later trials
// start no child.
TEST_F (PictureTrialTest, AnInterruptEndsARunningTrialAtOnceAndKeepsNothing)
{
    using PictureTrial::Kind;
    auto hanging = Marked (TestSupport::trialHangMark);
    hanging.append ("interrupted", 11);
    const std::vector<PictureTrial::TRequest> requests { Request (Kind::picture, hanging, "hanging.gif"),
                                                         Request (Kind::picture, TestPictures::Png (23, 2), "next.png") };
    const auto before = PictureTrial::GetNumChildrenStarted();
    std::vector<PictureTrial::TVerdict> verdicts;
    std::thread trying ([&] { verdicts = PictureTrial::TryAll (requests); });
    ASSERT_TRUE (TestSupport::PumpUntil ([before] { return PictureTrial::GetNumChildrenStarted() > before; }, 20000));
    const auto interruptedAt = juce::Time::getMillisecondCounterHiRes();
    PictureTrial::Interrupt();
    trying.join();
    // Well within the time limit that a trial left to hang would take.
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - interruptedAt, PictureTrial::timeLimitMs / 2.0);
    ASSERT_EQ (verdicts.size(), 2u);
    for (const auto& verdict : verdicts)
        EXPECT_EQ (verdict.reason, "could not be tried (the program is ending)");
    EXPECT_EQ (PictureTrial::KnownVerdict (Kind::picture, hanging.getData(), hanging.getSize()).outcome, PictureTrial::Outcome::pending);
    const auto started = PictureTrial::GetNumChildrenStarted();
    EXPECT_FALSE (PictureTrial::TryAll (requests).front().Passed());
    EXPECT_EQ (PictureTrial::GetNumChildrenStarted(), started);
    PictureTrial::ClearInterrupt();
}
