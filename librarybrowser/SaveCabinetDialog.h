#pragma once

#include "host/ui/SafeDialog.h"
#include <functional>

class OmbrixObjects;
class SafeMsgDialog;
class Cabinet;
class CabinetMgr;

// Asks for the category and name under which one cabinet of the rack is kept
// as a saved cabinet (a local product), and whether the cables between its
// modules go with it; the rack's cabinet manager writes the file. Built once
// per rack on the first "Save Cabinet", it keeps the category, the name and
// the cables switch between uses. Message thread only.
class SaveCabinetDialog : public juce::Component,
                          public juce::AsyncUpdater,
                          public SafeDialogListener,
                          public juce::Button::Listener,
                          public juce::ComboBox::Listener
{
public:
    static constexpr int dialogWidth = 315;
    static constexpr int dialogHeight = 180;

    explicit SaveCabinetDialog (OmbrixObjects* objects);
    ~SaveCabinetDialog() override;

    // Shows the dialog for the cabinet over the owner at the position (in
    // the owner's coordinates), with the local categories listed afresh.
    void Show (Cabinet* cabinet, juce::Component* owner, juce::Point<int> position);
    // Saves when both the category and the name hold text: asks first when a
    // saved cabinet of the name exists.
    void SaveCabinet();

    // Whether a name gives a file of its own: the legal-name rule must leave
    // more than blanks and dots, which would make a hidden file.
    static bool NameGivesFile (const juce::String& name);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void handleAsyncUpdate() override;
    bool closeButtonPressed (const juce::String& dialogId) override;
    bool dialogButtonPressed (const juce::String& dialogId, int result) override;
    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox*) override {}

    SafeDialog* GetHostDialog() const noexcept { return dialogHost.get(); }
    // The categories of the saved local products, in the catalog's order;
    // the web client's catalog unless a test gives its own.
    std::function<juce::StringArray()> listLocalCategories;
    SafeMsgDialog* GetMessageDialog() const noexcept { return messageDialog.get(); }

    std::unique_ptr<juce::TextButton> saveButton;
    std::unique_ptr<juce::TextButton> cancelButton;
    std::unique_ptr<juce::Label> nameBackground;
    std::unique_ptr<juce::Label> categoryBackground;
    std::unique_ptr<juce::ComboBox> categoryDrop;
    std::unique_ptr<juce::Label> categoryLabel;
    std::unique_ptr<juce::Label> nameLabel;
    std::unique_ptr<juce::TextEditor> nameField;
    std::unique_ptr<juce::ToggleButton> cablesToggle;

private:
    CabinetMgr* GetRack() const;
    void Write();
    // Puts the message dialog over the host main component, or over the
    // rack's top-level window when there is none.
    void PlaceMessageDialog();

    OmbrixObjects* objects;
    std::unique_ptr<SafeDialog> dialogHost;
    juce::Component::SafePointer<Cabinet> cabinet;
    std::unique_ptr<SafeMsgDialog> messageDialog;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SaveCabinetDialog)
};
