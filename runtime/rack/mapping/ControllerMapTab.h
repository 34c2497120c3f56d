#pragma once

#include "platform/JuceIncludes.h"

class ControlMappingManager;
class OmbrixObjects;

// The host window's tab that lists the rack's mappings in a table and
// switches MIDI learn on and off with one button, whose text follows the
// learn mode however it was switched. Message thread.
class ControllerMapTab : public juce::Component,
                         public juce::ChangeListener,
                         public juce::Button::Listener
{
public:
    ControllerMapTab (ControlMappingManager& manager, OmbrixObjects* objects);
    ~ControllerMapTab() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void buttonClicked (juce::Button* button) override;

    juce::TextButton& GetLearnButton() noexcept { return *learnButton; }
    juce::TableListBox& GetTable() noexcept { return *controllerTable; }

private:
    void ShowLearnMode();

    ControlMappingManager* mappingManager = nullptr;
    OmbrixObjects* objects = nullptr;
    std::unique_ptr<juce::TextButton> learnButton;
    std::unique_ptr<juce::TableListBox> controllerTable;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControllerMapTab)
};
