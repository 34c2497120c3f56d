#pragma once

#include "platform/JuceIncludes.h"

//==============================================================================
// Paints the window of a component that changed at the next turn of the
// message loop, instead of at the display's next frame: for a change the
// author waits for (a debugger stop shown, a tab of its views chosen), which
// would otherwise wait up to a frame, some 16 ms, before it is painted. What
// changed in the same turn, or in the messages queued before the paint's
// turn, is painted with it; several requests before that turn make one
// paint. Message thread only.
class CPromptPaint : private juce::AsyncUpdater
{
public:
    CPromptPaint() = default;
    ~CPromptPaint() override;

    // The component's window paints what its components have asked to have
    // painted again, soon; nothing when it has no window.
    void PaintSoon (juce::Component& changed);

private:
    void handleAsyncUpdate() override;

    juce::Component::SafePointer<juce::Component> window;

    JUCE_DECLARE_NON_COPYABLE (CPromptPaint)
};
