#include "support/TestSupport.h"
#include "support/FrameworkAssertionCheck.h"
#include "support/OwnDisplay.h"
#include "support/WindowManagerAtoms.h"
#include "platform/DisplayCheck.h"
#include "platform/PictureTrial.h"
#include "platform/ProcessAllocator.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace TestSupport { juce::File& TestRootStorage(); }

// The framework keeps every name it has made in one sorted pool, which lets
// go of the names nobody holds only now and then; a test that makes many
// different names would slow every later test's new names in the same
// process. After each test the pool keeps only the names still held.
class NamePoolTrim : public ::testing::EmptyTestEventListener
{
    void OnTestEnd (const ::testing::TestInfo&) override { juce::StringPool::getGlobalPool().garbageCollect(); }
};

// Every test process gets its own home, configuration and temporary folders,
// so that no test reads or writes the real ones, and two processes never
// share. (A program that runs as one test runs its tests one after another
// in the same ones.)
int main (int argc, char** argv)
{
    // A test program is the picture trial's child of its own tests, as the
    // program is of itself; its child may crash, hang or run out of memory
    // on purpose (TestSupport::ChildTrialHook).
    if (argc > 1 && std::strcmp (argv[1], PictureTrial::childArgument) == 0)
    {
        PictureTrial::SetChildHook (TestSupport::ChildTrialHook);
        return PictureTrial::RunChild (argc, argv);
    }
    PictureTrial::TurnOn();
    ProcessAllocator::MergeFreedBlocksAtOnce();
    char pattern[] = "/tmp/trellane-test-XXXXXX";
    const char* made = ::mkdtemp (pattern);
    if (made == nullptr)
        return 2;

    juce::File root (made);
    auto home = root.getChildFile ("home");
    auto config = home.getChildFile (".config");
    auto tmp = root.getChildFile ("tmp");
    home.createDirectory();
    config.createDirectory();
    tmp.createDirectory();

    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    ::setenv ("XDG_CONFIG_HOME", config.getFullPathName().toRawUTF8(), 1);
    ::setenv ("TMPDIR", tmp.getFullPathName().toRawUTF8(), 1);
    TestSupport::TestRootStorage() = root;
    // The web client of every program a test runs, child processes included,
    // talks to a closed port on this computer unless the test points it at
    // its fake service: nothing ever reaches the maker's real service.
    ::setenv ("TRELLANE_WEB_PRODUCTION_URL", "http://127.0.0.1:9", 0);
    ::setenv ("TRELLANE_WEB_STAGING_URL", "http://127.0.0.1:9", 0);

    // Marked as a stand-alone application, the framework installs its own
    // forgiving X error handlers: a window that is already gone when the
    // server answers (a loaded machine, no window manager) would otherwise
    // end the test program through Xlib's default handler.
    juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };

    // The main thread is the message thread, as in the program, and the
    // framework stays initialised for the whole run: the framework's timers,
    // asynchronous updates and components expect its message queue before
    // the first of them is made. A test's own initialiser then only counts:
    // the last one to end would otherwise delete the message queue and the
    // desktop under every later test.
    auto framework = std::make_unique<juce::ScopedJuceInitialiser_GUI>();

    ::testing::InitGoogleTest (&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append (new NamePoolTrim());
    int result = 0;
    OwnDisplay ownDisplay;
    // From here on a framework assertion fails the test that raised it.
    if (! FrameworkAssertionCheck::Install (FrameworkAssertionCheck::ListFile()))
        result = 2;
    else if (! ::testing::GTEST_FLAG (list_tests) && ! ownDisplay.StartIfAsked())
        result = 1;
    else
    {
        // Without a display the framework's window code fails deep inside
        // the windowing library; a program that needs one says so instead.
        // Listing the tests needs no display (the build lists them).
        if (TestSupport::IsDisplayRequired() && ! ::testing::GTEST_FLAG (list_tests)
            && ! DisplayCheck::RequireDisplay (argv[0], DisplayCheck::TestProgramAdvice()))
        {
            result = DisplayCheck::noDisplayExitStatus;
        }
        else
        {
            WindowManagerAtoms atoms;
            result = RUN_ALL_TESTS();
        }
    }

    // The framework's timer thread and message queue end here, not among the
    // static destructors, where the timer thread could still be running.
    framework.reset();
    juce::DeletedAtShutdown::deleteAll();
    juce::MessageManager::deleteInstance();
    if (FrameworkAssertionCheck::Finish() > 0 && result == 0)
        result = 1;
    // What is still alive now is reported by the framework's leak detector
    // as the process ends, which fails the program too.
    FrameworkAssertionCheck::WatchExit();

    if (std::getenv ("TRELLANE_KEEP_TEST_ROOT") == nullptr)
        root.deleteRecursively();
    return result;
}
