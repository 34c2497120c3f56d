#pragma once

#include "designer/module/CTestModeModules.h"

class CMainInterface;

// The test road's modules for the design pane: the module under test comes
// from the module file the designer built; the saved positions come from the
// controller's test-mode state. The test-signal source is made elsewhere;
// without it the module under test plays alone.
class CTestRoadModules : public CTestModeModules
{
public:
    explicit CTestRoadModules (CMainInterface& controller) : owner (controller) {}

    std::unique_ptr<Module> MakeTestModeModule (OmbrixObjects* record, CGlobalsServer* services,
                                                const juce::String& moduleFile, const juce::Uuid& moduleId) override;
    std::unique_ptr<Module> MakeTestSignalsModule (OmbrixObjects* record, CGlobalsServer* services) override;
    void ResetPlayback (Module& testSignals, bool restart) override;
    int GetSavedModuleX (bool testSignals) override;

private:
    CMainInterface& owner;
};
