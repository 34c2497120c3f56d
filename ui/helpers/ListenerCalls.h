#pragma once

#include "platform/JuceIncludes.h"

// Calls every listener of a list from the last added to the first. The index is
// clamped to the list before each call, so a listener may remove itself (or
// another) while it is being told.
template <class ListenerType, class Callback>
void CallListenersLastFirst (const juce::Array<ListenerType*>& listeners, Callback&& callback)
{
    for (int i = listeners.size(); --i >= 0;)
    {
        i = juce::jmin (i, listeners.size() - 1);

        if (i < 0)
            break;

        if (auto* listener = listeners.getUnchecked (i))
            callback (*listener);
    }
}
