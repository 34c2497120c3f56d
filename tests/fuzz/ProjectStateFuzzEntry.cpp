// Fuzz entry point of the host main component's project state, in the form
// coverage fuzzers call: any bytes as the stream the host hands over, read
// into a main component over a rack whose catalog knows no class. Bytes that
// hold no tree return false and change nothing; a tree is applied with every
// value inside its limits. The process stops on a broken promise.

#include "FuzzFixture.h"
#include "PresetFuzzSupport.h"
#include "hostmain/OmbrixInterface.h"
#include "presetmanager/PresetManager.h"
#include "platform/ValueTreeReader.h"
#include "runtime/engine/OmbrixObjects.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/CableMgr.h"

namespace
{
    [[noreturn]] void ProjectStateBroken (const char* promise)
    {
        std::fprintf (stderr, "the project state reader broke its promise: %s\n", promise);
        std::abort();
    }

    struct ProjectStateHost
    {
        ProjectStateHost()
        {
            PresetFuzz::FreshUserFolder();
            juce::MessageManager::getInstance();
            rack = std::make_unique<CabinetMgr> (&record);
            manager = std::make_unique<PresetManager> (&record, nullptr);
            record.presetManager = manager.get();
            host = new OmbrixInterface (&record);
            record.hostInterface = host;
            host->setSize (1000, 600);
        }
        // The main component goes first: it shows the rack and the presets.
        ~ProjectStateHost()
        {
            delete std::exchange (record.hostInterface, nullptr);
            manager.reset();
            record.presetManager = nullptr;
            rack.reset();
            record.cabinetManager = nullptr;
        }
        OmbrixObjects record;
        std::unique_ptr<CabinetMgr> rack;
        std::unique_ptr<PresetManager> manager;
        OmbrixInterface* host = nullptr;
    };
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // Kept to the end of the run, as the rack preset entry keeps its rack.
    auto& fixture = FuzzFixture::Kept<ProjectStateHost>();
    auto& host = *fixture.host;
    auto* viewport = host.GetViewport();
    viewport->SetZoomPercent (70);
    host.ShowCables (false);
    const int widthBefore = host.GetRememberedWidth();

    const auto tree = ValueTreeReader::Read (data, size);
    juce::MemoryInputStream stream (data, size, false);
    const bool restored = host.RestoreProjectState (stream);
    fixture.manager->handleUpdateNowIfNeeded();
    if (host.GetMessageDialog().IsShowing())
        if (auto* window = host.GetMessageDialog().GetWindow())
            window->Close();

    if (! tree.isValid())
    {
        if (restored)
            ProjectStateBroken ("bytes without a tree are refused");
        if (viewport->GetZoomPercent() != 70 || fixture.rack->GetCableMgr()->IsShowingCables()
            || host.GetRememberedWidth() != widthBefore)
            ProjectStateBroken ("a refused stream changes nothing");
        return 0;
    }
    if (! restored)
        ProjectStateBroken ("a tree is restored");
    if (viewport->GetZoomPercent() < 30 || viewport->GetZoomPercent() > 150)
        ProjectStateBroken ("the zoom stays within 30 .. 150");
    const auto ui = tree.getChildWithName ("boringStuff");
    const int width = ui.hasProperty ("Window Width") ? (int) ui["Window Width"] : 1265;
    if (host.GetRememberedWidth() != width)
        ProjectStateBroken ("the window width is the stream's or the default");
    return 0;
}
