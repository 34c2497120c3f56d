#pragma once

#include "platform/JuceIncludes.h"

// The QWERTY keyboard window as the rack uses it: shown and hidden, playing
// into a note target (a control of the module under test), saving its place.
// The window itself comes with the keyboard; the rack makes it through the
// factory it is given and keeps it for its whole life.
class QJX
{
public:
    virtual ~QJX() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void SetNoteTarget (juce::Component* target) = 0;
    virtual bool IsShowing() const = 0;
    virtual void SetSustain (bool on) { juce::ignoreUnused (on); }
    virtual void SaveState (juce::PropertiesFile& settings) { juce::ignoreUnused (settings); }
};
