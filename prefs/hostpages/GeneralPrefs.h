#pragma once

#include "host/ui/SafeDialog.h"
#include "prefs/AccountPrefs.h"
#include <functional>

class SafeMsgDialog;

// The "General" page of the host preferences: undo for mouse edits of
// controls, the usage log, loading the last preset at start-up, asking to
// save presets and the user preset folder, with the maintenance buttons that
// clear the caches, delete the downloaded module files and show the log
// folder. Every control writes its host setting the moment it changes.
// Message thread only.
class GeneralPrefs : public juce::Component,
                     public PrefPage,
                     public SafeDialogListener,
                     public juce::Button::Listener,
                     public juce::Label::Listener
{
public:
    explicit GeneralPrefs (OmbrixObjects* objects);
    ~GeneralPrefs() override;

    void RefreshFromSettings() override;
    void buttonClicked (juce::Button*) override;
    void labelTextChanged (juce::Label*) override;
    // The preset-folder questions ("move-presets"): Yes moves the presets,
    // No only changes the folder, Cancel changes nothing.
    bool dialogButtonPressed (const juce::String& dialogId, int result) override;
    void paint (juce::Graphics&) override;
    void resized() override {}

    // The current preset folder: the preset database's user folder, or the
    // default folder while that is empty.
    static juce::String GetCurrentPresetFolder();

    // How the browse button asks for a folder: the title and the folder to
    // start in; an invalid file when cancelled. The system's folder chooser
    // unless a test replaces it.
    using FolderChooser = std::function<juce::File (const juce::String& title, const juce::File& start)>;
    static FolderChooser& GetFolderChooser();

    SafeMsgDialog& GetQuestionDialog() { return *question; }

private:
    void ClearCacheFiles();
    void OfferPresetFolder (const juce::String& folder, bool fromField);
    void ShowHostMessage (const juce::String& id, const juce::String& title, const juce::String& text, int iconKind,
                          bool ask);

    OmbrixObjects* objects;
    std::unique_ptr<SafeMsgDialog> question;
    std::unique_ptr<juce::GroupComponent> presetGroup;
    std::unique_ptr<juce::ToggleButton> undoToggle;
    std::unique_ptr<juce::TextButton> clearCacheButton, deleteModulesButton;
    std::unique_ptr<juce::ToggleButton> logToggle;
    std::unique_ptr<juce::TextButton> logFolderButton;
    std::unique_ptr<juce::Label> presetFolderField;
    std::unique_ptr<juce::TextButton> browseButton, defaultButton;
    std::unique_ptr<juce::ToggleButton> loadLastToggle, askSaveToggle;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GeneralPrefs)
};
