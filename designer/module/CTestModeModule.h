#pragma once

#include "services/CGlobalsClient.h"
#include "runtime/rack/JavaModule.h"

// The module under test: the author's compiled class, loaded from the module
// file the designer has just built, with the designed module's id. Right
// after loading it runs the module's own state save and restore once, so
// that every control starts from the value the module's code gives it. It can
// be neither duplicated nor removed. A file that does not load still makes
// the object (it logs "0"); the creator decides what to do with it.
class CTestModeModule : public JavaModule,
                        public CGlobalsClient
{
public:
    CTestModeModule (CGlobalsServer* services, OmbrixObjects* record, const juce::String& moduleFile,
                     const juce::Uuid& moduleId);
    ~CTestModeModule() override;

    bool CanBeRemoved() override { return false; }
    bool IsTestModule() override { return true; }
    bool IsLoaded() const noexcept { return bLoaded; }

private:
    bool bLoaded = false;

    JUCE_DECLARE_NON_COPYABLE (CTestModeModule)
};
