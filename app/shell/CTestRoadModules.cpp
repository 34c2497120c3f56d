/*
 * Loads the module under test from its module file and looks up the saved x positions of that
 * module and the test signals in the controller's test-mode state.
 */
#include "app/shell/CTestRoadModules.h"

#include "app/shell/CMainInterface.h"
#include "designer/module/CTestModeModule.h"

std::unique_ptr<Module> CTestRoadModules::MakeTestModeModule (OmbrixObjects* record, CGlobalsServer* services,
                                                              const juce::String& moduleFile, const juce::Uuid& moduleId)
{
    auto module = std::make_unique<CTestModeModule> (services, record, moduleFile, moduleId);
    // A file that did not load leaves nothing to test.
    if (! module->IsLoaded())
        return {};
    return module;
}

std::unique_ptr<Module> CTestRoadModules::MakeTestSignalsModule (OmbrixObjects*, CGlobalsServer*)
{
    return {};
}

void CTestRoadModules::ResetPlayback (Module&, bool) {}

int CTestRoadModules::GetSavedModuleX (bool testSignals)
{
    // A profiling client reads its own copy, so the positions of ordinary and profiling runs stay
    // apart.
    auto& state = owner.IsProfileClient() ? *owner.GetProfilingTestModeState() : *owner.GetTestModeState();
    return testSignals ? state.testSignalsModuleX : state.testModuleX;
}
