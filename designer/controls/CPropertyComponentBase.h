#pragma once

#include "platform/JuceIncludes.h"

// The common base of the designer's property rows. A row knows its index in
// its panel section, which decides its background: even rows take
// alternateBackgroundColourId, odd rows the framework's
// PropertyComponent::backgroundColourId (the designer look and feel paints
// them so). A row also carries its own tooltip text. Message thread only.
class CPropertyComponentBase : public juce::PropertyComponent
{
public:
    enum ColourIds
    {
        alternateBackgroundColourId = 0x1008308, // background of even rows
        separatorColourId = 0x1008309            // label/editor divider and the line under the last row
    };

    explicit CPropertyComponentBase (const juce::String& name, int preferredHeight = 25);
    ~CPropertyComponentBase() override;

    // Called by the panel when it places the row; 0 until then. Derived rows
    // recolour their editors here.
    virtual void SetRowIndex (int index);
    int GetRowIndex() const noexcept { return rowIndex; }
    bool IsEvenRow() const noexcept { return (rowIndex & 1) == 0; }

    void SetTooltipText (const juce::String& text) { tooltipText = text; }
    const juce::String& GetTooltipText() const noexcept { return tooltipText; }

    // The row's own text; the tooltip client's stored string is never used.
    juce::String getTooltip() override { return tooltipText; }

    // The background colour that belongs to a row index.
    juce::Colour FindRowColour (int index) const;

protected:
    // Tells the listeners, last added first, and stops as soon as one of them
    // deletes this row (a listener may rebuild the panel). False when the row
    // is gone.
    template <class ListenerType, class Callback>
    bool TellListenersLastFirst (const juce::Array<ListenerType*>& listeners, Callback&& callback)
    {
        const auto toTell = listeners;
        juce::Component::SafePointer<juce::Component> alive (this);
        for (int i = toTell.size(); --i >= 0;)
        {
            if (alive == nullptr)
                return false;
            if (auto* listener = toTell.getUnchecked (i))
                callback (*listener);
        }
        return alive != nullptr;
    }

    int rowIndex = 0;
    juce::String tooltipText;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CPropertyComponentBase)
};
