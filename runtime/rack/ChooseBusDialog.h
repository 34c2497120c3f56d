#pragma once

#include "platform/JuceIncludes.h"
#include "host/ui/SafeDialog.h"
#include <optional>

class OmbrixObjects;
class OmbrixMultiJack;
class BusManager;
class ColorSquare;

// The small form in which the user adds or edits a bus: a free channel of
// the bus's kind, a name and a colour. OK hands the bus to the bus manager
// and puts the multi-jack it was opened for on it. The bus manager owns one
// and shows it in a framed dialog "chooseBusDlg" over the rack.
//
// Message thread.
class ChooseBusDialog : public juce::Component,
                        public SafeDialogListener,
                        public juce::Button::Listener,
                        public juce::ComboBox::Listener
{
public:
    ChooseBusDialog (OmbrixObjects* objects, BusManager& manager);
    ~ChooseBusDialog() override;

    // For a multi-jack: channel -1 (or 0) proposes the first free channel.
    void ShowForJack (juce::Component* owner, OmbrixMultiJack* jack, int channel);
    // For an existing bus, optionally at a point of the owner.
    void ShowForBus (juce::Component* owner, int busType, int channel, std::optional<juce::Point<int>> position);
    void ShowDialog (juce::Component* owner, std::optional<juce::Point<int>> position);
    // What OK does, before the window closes.
    void ApplyBus();

    void paint (juce::Graphics& g) override;
    void resized() override {}
    bool closeButtonPressed (const juce::String&) override { return true; }
    void dialogShown() override;
    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox*) override {}

    SafeDialog* GetWindow() const { return window.getComponent(); }
    juce::ComboBox& GetChannelChooser() noexcept { return *channelChooser; }
    juce::TextEditor& GetNameEditor() noexcept { return *nameEditor; }
    juce::TextButton& GetOkButton() noexcept { return *okButton; }
    juce::Label& GetTypeLabel() noexcept { return *typeLabel; }
    ColorSquare& GetColorSquare() noexcept { return *colorSquare; }
    juce::String GetTitle() const { return title; }
    int GetChannel() const noexcept { return channel; }

    static constexpr int dialogWidth = 276, dialogHeight = 190;
    static constexpr juce::uint32 backgroundARGB = 0xff282828;

private:
    OmbrixObjects* objects;
    BusManager& manager;
    juce::WeakReference<OmbrixMultiJack> multiJack;
    int channel = 0;
    int busType = 0;
    juce::String defaultName;
    juce::String title;
    juce::Component::SafePointer<SafeDialog> window;
    std::unique_ptr<SafeDialog> ownedWindow;

    std::unique_ptr<juce::Label> channelLabel, nameLabel, colorLabel;
    std::unique_ptr<juce::TextEditor> nameEditor;
    std::unique_ptr<juce::Label> typeCaptionLabel, typeLabel;
    std::unique_ptr<juce::TextButton> okButton;
    std::unique_ptr<ColorSquare> colorSquare;
    std::unique_ptr<juce::ComboBox> channelChooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChooseBusDialog)
};
