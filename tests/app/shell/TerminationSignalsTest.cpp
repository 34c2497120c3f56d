#include "app/shell/TerminationSignals.h"
#include "platform/PictureTrial.h"
#include "support/TestPictures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <csignal>
#include <thread>

// A termination signal, once requests are queued for the message thread,
// is taken as a request, and it ends a picture trial that the message
// thread might be waiting for at once (a real signal, a real trial child
// that hangs): the quit is never held for the trial's time limit.
TEST (TerminationSignals, ASignalIsARequestAndEndsARunningPictureTrialAtOnce)
{
    InstallTerminationHandlers();
    QueueTerminationRequests();
    const juce::ScopeGuard restore { []
    {
        std::signal (SIGTERM, SIG_DFL);
        std::signal (SIGINT, SIG_DFL);
        std::signal (SIGHUP, SIG_DFL);
        PictureTrial::ClearInterrupt();
    } };
    EXPECT_FALSE (TakeTerminationRequest());

    auto hanging = TestPictures::SoundGif();
    hanging.append (TestSupport::trialHangMark, std::strlen (TestSupport::trialHangMark));
    const auto unique = juce::Uuid().toString();
    hanging.append (unique.toRawUTF8(), (size_t) unique.length());
    PictureTrial::TVerdict verdict;
    const auto before = PictureTrial::GetNumChildrenStarted();
    std::thread trying ([&] { verdict = PictureTrial::Try (PictureTrial::Kind::picture, hanging.getData(), hanging.getSize(), "hanging.gif"); });
    ASSERT_TRUE (TestSupport::PumpUntil ([before] { return PictureTrial::GetNumChildrenStarted() > before; }, 20000));
    const auto sentAt = juce::Time::getMillisecondCounterHiRes();
    ASSERT_EQ (::raise (SIGTERM), 0);
    trying.join();
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - sentAt, PictureTrial::timeLimitMs / 2.0);
    EXPECT_EQ (verdict.reason, "could not be tried (the program is ending)");
    EXPECT_TRUE (TakeTerminationRequest());
    EXPECT_FALSE (TakeTerminationRequest());
}
