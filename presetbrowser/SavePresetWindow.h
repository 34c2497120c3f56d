#pragma once

#include "platform/JuceIncludes.h"
#include "host/ui/SafeDialog.h"
#include "prefs/presets/PresetInfo.h"

class OmbrixObjects;
class PresetManager;
class SafeMsgDialog;

// A combo box that lets its key presses go on to its parent.
class ComboBox_IgnoreKeys : public juce::ComboBox
{
public:
    using juce::ComboBox::ComboBox;
    bool keyPressed (const juce::KeyPress&) override { return false; }
};

// The form in which the test client's rack is saved as a preset:
// collection, category, name, keywords and type. On Save it works out the
// preset's file, asks before overwriting one, and has the preset manager
// write it; a follow-up given to Show (a new preset, or loading another one)
// runs only after a successful save. Collection and category names that
// would leave their folder (".", "..", a path separator) are refused with a
// message. Message thread.
class SavePresetWindow : public juce::Component,
                         public juce::AsyncUpdater,
                         public SafeDialogListener,
                         public juce::ComboBox::Listener,
                         public juce::Button::Listener
{
public:
    explicit SavePresetWindow (OmbrixObjects* objects);
    ~SavePresetWindow() override;

    // Fills the form from the current preset and opens the dialog over the
    // rack's top-level window. presetToLoad may be null.
    void Show (bool newPresetAfterSave, const juce::String& presetToLoadAfterSave, const PresetInfo* presetToLoad);
    void SelectCollection (const juce::String& name);
    void TrySave();
    void SaveAndContinue (PresetInfo& info);

    // A collection or category name that may become a preset folder.
    static bool IsAcceptableFolderName (const juce::String& name);

    SafeDialog* GetDialog() const { return dialog.get(); }
    SafeMsgDialog& GetMessageDialog() { return *messageDialog; }
    const PresetInfo& GetPendingInfo() const { return pendingInfo; }
    bool IsOpen() const;

    juce::ComboBox& GetCategoryDrop() { return *categoryDrop; }
    juce::ComboBox& GetCollectionDrop() { return *collectionDrop; }
    juce::TextEditor& GetNameEditor() { return *nameEditor; }
    juce::TextEditor& GetKeywordsEditor() { return *keywordsEditor; }
    juce::ToggleButton& GetEffectToggle() { return *effectToggle; }
    juce::ToggleButton& GetInstrumentToggle() { return *instrumentToggle; }
    juce::TextButton& GetSaveButton() { return *saveButton; }
    juce::TextButton& GetCancelButton() { return *cancelButton; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void handleAsyncUpdate() override;
    bool closeButtonPressed (const juce::String& dialogId) override;
    bool dialogButtonPressed (const juce::String& dialogId, int result) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void buttonClicked (juce::Button*) override;

private:
    PresetManager* GetManager() const;
    // The live component the dialogs open over: the host component when
    // one is set, else the rack's top-level window.
    juce::Component* GetDialogOwner() const;
    void CloseDialog();
    void ClearFollowUps();

    OmbrixObjects* objects;
    std::unique_ptr<SafeDialog> dialogHolder;
    juce::WeakReference<SafeDialog> dialog;
    std::unique_ptr<SafeMsgDialog> messageDialog;
    PresetInfo pendingInfo;
    PresetInfo shownInfo;
    bool newPresetAfterSave = false;
    juce::String presetToLoadAfterSave;
    PresetInfo presetToLoadInfo;

    juce::OwnedArray<juce::Label> separatorBands;
    std::unique_ptr<juce::ComboBox> categoryDrop;
    std::unique_ptr<juce::Label> categoryLabel, nameLabel;
    std::unique_ptr<juce::TextEditor> nameEditor;
    std::unique_ptr<juce::TextButton> saveButton, cancelButton;
    std::unique_ptr<juce::Label> keywordLabel;
    std::unique_ptr<juce::TextEditor> keywordsEditor;
    std::unique_ptr<juce::Label> typeLabel;
    std::unique_ptr<juce::ToggleButton> effectToggle, instrumentToggle;
    std::unique_ptr<ComboBox_IgnoreKeys> collectionDrop;
    std::unique_ptr<juce::Label> collectionLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SavePresetWindow)
};
