#include "support/TestSupport.h"
#include "support/WindowManagerAtoms.h"
#include <gtest/gtest.h>
#include <cstdlib>

namespace TestSupport { juce::File& TestRootStorage(); }

// Every test process gets its own home, configuration and temporary folders,
// so that no test reads or writes the real ones, and two tests never share.
int main (int argc, char** argv)
{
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

    // Marked as a stand-alone application, the framework installs its own
    // forgiving X error handlers: a window that is already gone when the
    // server answers (a loaded machine, no window manager) would otherwise
    // end the test program through Xlib's default handler.
    juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };

    ::testing::InitGoogleTest (&argc, argv);
    int result = 0;
    {
        WindowManagerAtoms atoms;
        result = RUN_ALL_TESTS();
    }

    // The framework's timer thread and message queue end here, not among the
    // static destructors, where the timer thread could still be running.
    juce::DeletedAtShutdown::deleteAll();
    juce::MessageManager::deleteInstance();

    if (std::getenv ("TRELLANE_KEEP_TEST_ROOT") == nullptr)
        root.deleteRecursively();
    return result;
}
