// Fuzz entry point of the rack preset reader, in the form coverage fuzzers
// call: any bytes as a preset file the preset manager loads into a rack
// whose catalog knows no class. Bytes that hold no tree change nothing of
// the rack; a tree with "cabinets" rebuilds it from its entries; no load is
// left running. The process stops on a broken promise.

#include "FuzzFixture.h"
#include "PresetFuzzSupport.h"
#include "presetmanager/PresetManager.h"
#include "runtime/rack/Cabinet.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/MissingModule.h"
#include "runtime/engine/OmbrixObjects.h"
#include "platform/ValueTreeReader.h"

namespace
{
    [[noreturn]] void RackPresetBroken (const char* promise)
    {
        std::fprintf (stderr, "the rack preset reader broke its promise: %s\n", promise);
        std::abort();
    }

    struct PresetRack
    {
        PresetRack()
        {
            PresetFuzz::FreshUserFolder();
            juce::MessageManager::getInstance();
            rack = std::make_unique<CabinetMgr> (&record);
            manager = std::make_unique<PresetManager> (&record, nullptr);
        }
        OmbrixObjects record;
        std::unique_ptr<CabinetMgr> rack;
        std::unique_ptr<PresetManager> manager;
    };
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // Kept to the end of the run and deleted before the framework's shutdown:
    // among the statics, it would go in no order this entry can choose.
    auto& fixture = FuzzFixture::Kept<PresetRack>();
    auto& rack = *fixture.rack;
    rack.ClearRack (false);
    auto* standing = rack.AddCabinet (-1, false);

    const auto tree = ValueTreeReader::Read (data, size);
    juce::MemoryInputStream stream (data, size, false);
    const bool loaded = fixture.manager->ReadPresetStream (stream, false);
    if (fixture.manager->IsLoadingPreset())
        RackPresetBroken ("no load is left running");

    const auto cabinets = tree.getChildWithName ("cabinets");
    if (! tree.isValid() || ! cabinets.isValid())
    {
        if (loaded)
            RackPresetBroken ("a file without a tree or without cabinets does not load");
        if (rack.GetCabinetCount() != 1 || rack.GetCabinet (0) != standing)
            RackPresetBroken ("a failed load leaves the rack's cabinets");
        return 0;
    }
    if (! loaded)
        RackPresetBroken ("a tree with cabinets loads");

    int expected = 0;
    for (const auto& entry : cabinets)
        expected += (bool) entry.getProperty ("isIoModuleCabinet", false) ? 0 : 1;
    if (rack.GetCabinetCount() != expected)
        RackPresetBroken ("one cabinet per entry, none for an I/O entry in a rack without that cabinet");

    juce::StringArray ids;
    for (auto* module : rack.GetModules())
    {
        if (dynamic_cast<MissingModule*> (module) == nullptr)
            RackPresetBroken ("a catalog that knows nothing makes only placeholders");
        if (ids.contains (module->GetModuleIDText()))
            RackPresetBroken ("no two modules share an id");
        ids.add (module->GetModuleIDText());
    }
    return 0;
}
