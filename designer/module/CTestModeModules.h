#pragma once

#include "platform/JuceIncludes.h"

#include <memory>

class Module;
class OmbrixObjects;
class CGlobalsServer;

//==============================================================================
// What the design pane needs of test mode: the module built from a compiled
// module file, the test-signal source beside it, and where the author last
// left each of them in the cabinet. The test road provides it; without it the
// design pane cannot switch into test mode.
class CTestModeModules
{
public:
    virtual ~CTestModeModules() = default;

    // The module of the module file with the id, its class loaded anew; null
    // when it cannot be made.
    virtual std::unique_ptr<Module> MakeTestModeModule (OmbrixObjects* record, CGlobalsServer* services,
                                                        const juce::String& moduleFile, const juce::Uuid& moduleId) = 0;
    // The test-signal source, 172 x 360 pixels; null when it cannot be made.
    virtual std::unique_ptr<Module> MakeTestSignalsModule (OmbrixObjects* record, CGlobalsServer* services) = 0;
    // Stops the source's file player and rewinds it; with `restart` it plays
    // again from the start.
    virtual void ResetPlayback (Module& testSignals, bool restart) = 0;
    // The saved x of the test-mode module (or of the test-signal source) in
    // the cabinet; 0 or less when none was saved.
    virtual int GetSavedModuleX (bool testSignals) = 0;
};
