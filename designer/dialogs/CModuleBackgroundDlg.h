#pragma once

#include "platform/JuceIncludes.h"
#include "ui/helpers/CModalKnowAbouter.h"

class CGlobalsServer;

// The module's background: a solid colour or a standard and a high-resolution
// picture, with or without screws. There is no OK or Cancel: every change is
// told to the listeners at once, and the module folds the whole visit into one
// undo step when the window closes. One object serves every opening. Message
// thread only.
class CModuleBackgroundDlg : public juce::Component,
                             public juce::ChangeListener,
                             public juce::Button::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void BackgroundColourChanged (juce::Colour) {}
        // The picture's full path; empty when it was cleared.
        virtual void BackgroundImageChanged (const juce::String&) {}
        virtual void HiResBackgroundImageChanged (const juce::String&) {}
        virtual void ShowScrewsChanged (bool) {}
        // True for the solid colour, false for the picture.
        virtual void UseColourBackgroundChanged (bool) {}
        virtual void UseWornScrewsChanged (bool) {}
    };

    CModuleBackgroundDlg();
    ~CModuleBackgroundDlg() override;

    // Shows the module's settings (529 x 367) modally and returns at once.
    void Launch (const juce::ValueTree& moduleState, const juce::Uuid& dialogId, CModalKnowAbouter::Listener* listener,
                 const juce::String& title);
    void UpdateEnabledStates (bool useColour);

    void AddListener (Listener* l) { if (l != nullptr) listeners.addIfNotAlreadyThere (l); }
    void RemoveListener (Listener* l) { listeners.removeFirstMatchingValue (l); }
    juce::ColourSelector& GetColourSelector() noexcept { return colourSelector; }
    juce::DialogWindow* GetWindow() const noexcept { return window.getComponent(); }

    void buttonClicked (juce::Button*) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void paint (juce::Graphics&) override;
    void resized() override {}

    CGlobalsServer* globalsServer = nullptr;   // not owned, set by the module

private:
    void ChooseImage (bool hiRes);
    // Tells every listener, in the order they were added.
    template <typename Call>
    void Tell (Call&& call)
    {
        for (int i = 0; i < listeners.size(); ++i)
            call (*listeners.getUnchecked (i));
    }
    void ClearImage (bool hiRes);

    juce::ColourSelector colourSelector;
    juce::Array<Listener*> listeners;
    juce::Component::SafePointer<juce::DialogWindow> window;
    std::unique_ptr<juce::ToggleButton> colourRadio, screwsBox, imageRadio, newScrewsRadio, wornScrewsRadio;
    std::unique_ptr<juce::TextButton> colourButton, standardButton, hiResButton, clearButton, clearHiResButton;
    std::unique_ptr<juce::Label> standardLabel, standardNameLabel, hiResLabel, hiResNameLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CModuleBackgroundDlg)
};
