// The program as the edit-to-sound benchmark and the end-to-end test of the
// test-mode road run it as their test client: the same application, with one
// more audio device type, the offline device made to run by itself at the
// pace of a sound card, so that a machine without one plays the module under
// test (and, when asked, writes what it plays to a file).

#include "app/shell/OmbrixDevEnvApplication.h"
#include "support/audio/RealTimeOfflineDevice.h"

namespace
{
class TBenchmarkClientApplication : public OmbrixDevEnvApplication
{
public:
    void initialise (const juce::String& commandLine) override
    {
        OmbrixDevEnvApplication::initialise (commandLine);
        if (auto* window = GetMainWindow())
            if (auto* devices = window->GetMainInterface().GetAudioDeviceManager())
                devices->addAudioDeviceType (std::make_unique<trellane_test::RealTimeOfflineDeviceType>());
    }
};
} // namespace

JUCE_CREATE_APPLICATION_DEFINE (TBenchmarkClientApplication)

// As the program's own main: its pictures from outside are tried by a child
// of this same program.
int main (int argc, char* argv[])
{
    return RunProgramMain (argc, argv, &juce_CreateApplication);
}
