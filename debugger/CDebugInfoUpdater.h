#pragma once

#include "platform/JuceIncludes.h"

class CDebugComm;

// The thread that gathers what the debugged virtual machine knows about the
// module's classes into the debugger's class tables, one pass per start
// (CDebugComm::UpdateDebugBrowseInfo).
class CDebugInfoUpdater : public juce::Thread
{
public:
    explicit CDebugInfoUpdater (CDebugComm& owner);
    ~CDebugInfoUpdater() override;

    void run() override;

private:
    CDebugComm& owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CDebugInfoUpdater)
};
