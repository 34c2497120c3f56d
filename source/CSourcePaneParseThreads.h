#pragma once

#include "source/CSourcePane.h"

// The source pane's parser thread and the timer that starts it; the pane
// owns one of each.

// The "parser" thread: it parses the copies handed to it until none waits.
class CSourcePane::CParserThread : public juce::Thread
{
public:
    explicit CParserThread (CSourcePane& ownerPane) : juce::Thread ("parser"), owner (ownerPane) {}
    ~CParserThread() override { StopWithin (10000); }

    // Asks the parse to end and waits; never kills it.
    bool StopWithin (int timeoutMs)
    {
        signalThreadShouldExit();
        return waitForThreadToExit (timeoutMs);
    }

    void run() override { owner.RunParses (*this); }

private:
    CSourcePane& owner;
};

// "Load Java Browse Info": reads the library's browse info once a Java
// version is known; the globals service does the reading and tells the pane.
class CSourcePane::CLoadBrowseInfoThread : public juce::Thread
{
public:
    explicit CLoadBrowseInfoThread (CSourcePane& ownerPane) : juce::Thread ("Load Java Browse Info"), owner (ownerPane) {}
    // A load half-way through a class record is not cut off; it is quick.
    ~CLoadBrowseInfoThread() override { waitForThreadToExit (-1); }

    void run() override
    {
        if (auto* server = owner.GetGlobalsServer())
            server->LoadJavaBrowseInfo();
    }

private:
    CSourcePane& owner;
};

// Parses the editor in front once the typing has paused.
class CSourcePane::CParseTimer : public juce::Timer
{
public:
    explicit CParseTimer (CSourcePane& ownerPane) : owner (ownerPane) {}
    void timerCallback() override
    {
        stopTimer();
        owner.RequestParse (owner.GetActiveEditor() != nullptr ? owner.GetActiveEditor() : owner.GetModuleSourceEditor());
    }

private:
    CSourcePane& owner;
};

