// Loads one module file into a rack in its own process, with its own Java
// engine, and reports what the module built:
//
//   module_file_probe <module file>
//
// Prints "LOADED=B CONTROLS=N JACKS=N" and exits with 0 when the module loaded.

#include "callbacks/OmbrixCallbacks.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/JavaModule.h"
#include "runtime/engine/JavaEngine.h"
#include "runtime/engine/OmbrixObjects.h"
#include <cstdio>

int main (int argc, char** argv)
{
    if (argc < 2)
        return 2;

    juce::ScopedJuceInitialiser_GUI framework;
    InstallOmbrixCallbacks();
    auto* engine = JavaEngine::GetInstance();
    if (engine == nullptr || ! engine->initialized)
    {
        std::printf ("LOADED=0 CONTROLS=0 JACKS=0 (no engine)\n");
        return 3;
    }

    int result = 1;
    {
        OmbrixObjects record;
        CabinetMgr cabinet (&record);
        record.cabinetManager = &cabinet;
        {
            auto module = std::make_unique<JavaModule> (&record, false);
            cabinet.AddModuleToList (module.get());
            const bool loaded = module->LoadFromFile (juce::String (argv[1]));
            std::printf ("LOADED=%d CONTROLS=%d JACKS=%d\n", loaded ? 1 : 0, module->GetNumControls(), module->GetNumJacks());
            std::fflush (stdout);
            result = loaded ? 0 : 1;
            cabinet.RemoveModuleFromList (module.get());
        }
        record.cabinetManager = nullptr;
    }
    JavaEngine::DeleteInstance();
    return result;
}
