#include "ui/helpers/CModalKnowAbouter.h"
#include "ui/helpers/ListenerCalls.h"

CModalKnowAbouter::CModalKnowAbouter (juce::Uuid id)
    : dialogId (id)
{
}

void CModalKnowAbouter::AddListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void CModalKnowAbouter::modalStateFinished (int returnValue)
{
    // Last added first, so that a listener may drop out while it is called.
    CallListenersLastFirst (listeners, [&] (auto& l) { l.OnModalStateFinished (returnValue, dialogId); });
}
