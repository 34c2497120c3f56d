#pragma once

#include "platform/JuceIncludes.h"
#include "runtime/engine/OmbrixObjects.h"

class OmbrixComponent;

// What the rack's parts ask of the host application's main component when
// the record names one: its message box (a question comes back through the
// main component's own dialog answers), the colour of new cables, the
// preset's changed mark, the scrolling of its rack viewport and its zoom. The
// designer and the test client have no main component; callers then skip
// the call or use the rack's own dialog. Message thread.
class HostMainServices
{
public:
    virtual ~HostMainServices() = default;

    // A yes/no question when ask is set, else a message with one button; the
    // data comes back with the answer.
    virtual void ShowMessageOrAsk (const juce::String& dialogID, const juce::String& title, const juce::String& body,
                                   int iconKind, bool ask, const juce::String& data) = 0;
    // The colour (ARGB) and random flag for new cables.
    virtual void SetGlobalCableColour (juce::uint32 argb, bool random) = 0;
    // A control of the rack's own (a mapping's range knob) changed the
    // preset: marked changed unless a preset is being loaded.
    virtual void MarkPresetChangedByControl() = 0;
    // The rack changed in a way the preset file keeps (the variations): the
    // preset is marked changed, during a load as at any other time.
    virtual void MarkPresetChanged() = 0;
    // Scrolls the main component's rack viewport the least way that brings
    // the area (rack coordinates) into view, its top left first when it is
    // larger than the view. Nothing without a viewport.
    virtual void ScrollRackToShow (juce::Rectangle<int> areaInRack) = 0;
    // Whether a value typed into a control's bubble records an undo step
    // (the host setting "AddUndoForControls").
    virtual bool AddsUndoForControls() const { return true; }
    // A value typed into a control's bubble was set: a control of the rack's
    // perform panel passes it on to the perform mappings.
    virtual void ControlValueTyped (OmbrixComponent& control, double newValue)
    {
        juce::ignoreUnused (control, newValue);
    }

    // The zoom of the main component's rack viewport in percent (100: none).
    virtual int GetRackZoomPercent() { return 100; }

    // The record's main component, when it has one.
    static HostMainServices* Of (const OmbrixObjects* record)
    {
        return record != nullptr ? dynamic_cast<HostMainServices*> (record->hostInterface) : nullptr;
    }
};
