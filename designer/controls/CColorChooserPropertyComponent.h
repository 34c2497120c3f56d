#pragma once

#include "designer/controls/CPropertyComponentBase.h"

// A row whose button opens the colour chooser window (through the designer's
// prompts, which tests answer). It writes no value itself: listeners hear the
// colour while it changes and when the window closes, and write it. Without
// editable alpha every colour reported is opaque.
class CColorChooserPropertyComponent : public CPropertyComponentBase,
                                       private juce::Button::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        // The chooser is about to open with this colour.
        virtual void OnColorChooserShown (const juce::Uuid& tag, juce::Colour colour) { juce::ignoreUnused (tag, colour); }
        // The window has closed; the colour is final.
        virtual void OnColorCommitted (const juce::Uuid& tag, juce::Colour colour) { juce::ignoreUnused (tag, colour); }
        // The colour changed while the window is open.
        virtual void OnColorPreview (const juce::Uuid& tag, juce::Colour colour) { juce::ignoreUnused (tag, colour); }
    };

    CColorChooserPropertyComponent (const juce::String& name, juce::Colour colour, const juce::String& dialogTitle,
                                    const juce::Uuid& tag, bool showAlpha, const juce::String& tooltip);
    ~CColorChooserPropertyComponent() override;

    // Listeners are not owned; a null or repeated one is ignored. They are
    // told last added first.
    void AddListener (Listener* listener);

    // The colour the chooser opens with next: the last one it showed.
    juce::Colour GetCurrentColour() const noexcept { return currentColour; }
    bool IsChooserOpen() const noexcept { return chooserOpen; }
    juce::TextButton& GetButton() noexcept { return button; }

    void refresh() override;

private:
    void buttonClicked (juce::Button*) override;
    juce::Colour Reported (juce::Colour) const;

    juce::TextButton button;
    juce::Colour currentColour;
    bool showAlpha;
    juce::Uuid tag;
    juce::String dialogTitle;
    juce::String buttonText;
    juce::Array<Listener*> listeners;
    bool chooserOpen = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (CColorChooserPropertyComponent)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CColorChooserPropertyComponent)
};
