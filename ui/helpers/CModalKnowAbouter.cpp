#include "ui/helpers/CModalKnowAbouter.h"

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
    for (int i = listeners.size(); --i >= 0;)
        if (auto* listener = listeners[i])
            listener->OnModalStateFinished (returnValue, dialogId);
}
