#pragma once

#include "source/CSourcePane.h"

// The source pane's parser thread and the timer that starts it; the pane
// owns one of each.

// The "parser" thread: one parse per start.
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

    void run() override { owner.RunParse (*this); }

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

