#pragma once

#include "platform/JuceIncludes.h"

// Calls every listener of a list from the last added to the first. The walk
// goes over the list as it stood when it began, and a listener is told only
// while it is still in the live list: one that an earlier call removed is not
// told (nor told twice), and removing one never makes the walk skip another
// that is still listed. Listeners added during the walk hear the next call.
// Thread: the list's owner's.
template <class ListenerType, class Callback>
void CallListenersLastFirst (const juce::Array<ListenerType*>& listeners, Callback&& callback)
{
    const auto snapshot = listeners;

    for (int i = snapshot.size(); --i >= 0;)
    {
        auto* listener = snapshot.getUnchecked (i);
        if (listener == nullptr)
            continue;

        // The common case, an untouched list, needs no search.
        const bool stillListed = (listeners.size() == snapshot.size() && listeners.getUnchecked (i) == listener)
                                 || listeners.contains (listener);
        if (stillListed)
            callback (*listener);
    }
}
