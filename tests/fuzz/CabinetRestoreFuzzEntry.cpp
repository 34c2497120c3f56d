// Fuzz entry point of restoring a cabinet, in the form coverage fuzzers call:
// any bytes are read by the bounded value tree reader and restored into a
// cabinet whose catalog knows no class, both as a preset restores it and as a
// saved cabinet loads under new ids. The process stops on a broken promise.

#include "FuzzFixture.h"
#include "platform/ValueTreeReader.h"
#include "runtime/rack/Cabinet.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/MissingModule.h"
#include "runtime/engine/OmbrixObjects.h"

#include <cstdio>
#include <cstdlib>

namespace
{
    [[noreturn]] void Broken (const char* promise)
    {
        std::fprintf (stderr, "cabinet restore broke its promise: %s\n", promise);
        std::abort();
    }

    juce::MemoryBlock Write (const juce::ValueTree& tree)
    {
        juce::MemoryOutputStream out;
        tree.writeToStream (out);
        return out.getMemoryBlock();
    }

    struct Rack
    {
        Rack()
        {
            juce::MessageManager::getInstance();
            rack = std::make_unique<CabinetMgr> (&record);
            cabinet = rack->AddCabinet (-1, false);
        }
        ~Rack()
        {
            rack.reset();
            record.cabinetManager = nullptr;
        }

        OmbrixObjects record;
        std::unique_ptr<CabinetMgr> rack;
        Cabinet* cabinet = nullptr;
    };

    void CheckModules (Cabinet& cabinet)
    {
        juce::StringArray ids;
        for (int i = 0; i < cabinet.GetNumModules(); ++i)
        {
            auto* module = cabinet.GetModule (i);
            if (dynamic_cast<MissingModule*> (module) == nullptr)
                Broken ("a catalog that knows nothing makes only placeholders");
            const auto bounds = module->getBounds();
            if (bounds.getWidth() <= 0 || bounds.getWidth() > MissingModule::maxDisplaySize
                || bounds.getHeight() != cabinet.GetInnerHeight())
                Broken ("a placeholder is neither empty nor huge, and as tall as the module area");
            if (std::abs (bounds.getX()) > 2000000)
                Broken ("a placeholder stands within the limited positions");
            const auto id = module->GetModuleIDText();
            if (ids.contains (id))
                Broken ("no two modules share an id");
            ids.add (id);
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& rack = FuzzFixture::Kept<Rack>();
    auto tree = ValueTreeReader::Read (data, size);
    if (! tree.isValid())
        return 0;
    const auto before = Write (tree);
    auto& cabinet = *rack.cabinet;

    cabinet.RestoreState (tree);
    CheckModules (cabinet);
    cabinet.DeleteAllModules();

    juce::HashMap<juce::String, juce::String> idMap;
    cabinet.LoadModulesFromTree (tree, &idMap, false);
    CheckModules (cabinet);
    cabinet.DeleteAllModules();

    if (Write (tree) != before)
        Broken ("the caller's tree is never changed");
    return 0;
}
