/*
 * Finds the host's main component through the record and casts it, yielding null at whichever step
 * fails.
 */
#include "prefs/hostpages/PrefsHost.h"
#include "runtime/engine/OmbrixObjects.h"

PrefsHost* PrefsHost::Of (const OmbrixObjects* record)
{
    return dynamic_cast<PrefsHost*> (ComponentOf (record));
}

juce::Component* PrefsHost::ComponentOf (const OmbrixObjects* record)
{
    return record != nullptr ? record->hostInterface : nullptr;
}
