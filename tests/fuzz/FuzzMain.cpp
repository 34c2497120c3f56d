// The main of every fuzz program: the framework-assertion check of the test
// programs, with the same list, around the driver's own run (FuzzMain). In
// the Debug trees an assertion the list does not name fails the program, as
// it fails a test; the optimised builds compile the assertions out.

#include "support/FrameworkAssertionCheck.h"
#include "FuzzFixture.h"

int FuzzMain (int argc, char** argv);

int main (int argc, char** argv)
{
    if (! FrameworkAssertionCheck::Install (FrameworkAssertionCheck::ListFile()))
        return 2;
    int result = 0;
    {
        // The framework set up as in the program, where the readers' objects
        // (broadcasters, timers) always find its message queue.
        const juce::ScopedJuceInitialiser_GUI framework;
        result = FuzzMain (argc, argv);
        FuzzFixture::DeleteAll();
    }
    const int unlisted = FrameworkAssertionCheck::Finish();
    FrameworkAssertionCheck::WatchExit();
    return result != 0 ? result : (unlisted > 0 ? 1 : 0);
}
