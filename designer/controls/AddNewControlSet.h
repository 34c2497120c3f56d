#pragma once

#include "platform/JuceIncludes.h"
#include "ui/helpers/CModalKnowAbouter.h"
#include <functional>

class CGlobalsServer;
class AddNewControlSet;

// The name field of the control-set name dialog: Return saves, Escape cancels.
class CSetNameTextEditor : public juce::TextEditor
{
public:
    CSetNameTextEditor() = default;

    void returnPressed() override;
    void escapePressed() override;

    AddNewControlSet* owner = nullptr;   // not owned
};

//==============================================================================
// The small modal dialog that asks for a control set's name, either for a new
// set (the module saves its selected controls) or to rename an existing set
// (the palette). It checks the name against the sets there are and ends with
// code 1 only for a name that may be used; the caller then saves or renames.
// The dialog never changes a control set itself. Message thread only.
class AddNewControlSet : public juce::Component,
                         public juce::Button::Listener,
                         private CModalKnowAbouter::Listener
{
public:
    AddNewControlSet();
    ~AddNewControlSet() override;

    // The text of the name field.
    juce::String GetName() const;
    // Puts a name into the field without change notification.
    void SetName (const juce::String& name);

    // Opens the dialog (360 x 200) and returns at once. New mode: the field
    // starts empty. Rename mode: it starts with the current name, which is
    // also the old name; an empty current name opens nothing. onChosen hears
    // the name when the dialog ends with code 1, and nothing otherwise.
    void Open (const juce::String& currentName, std::function<void (const juce::String&)> onChosen);

    // Save (button and Return): ends the window with 1 for a usable name, else
    // tells the author why and stays open. Cancel (button and Escape): ends it with 0.
    void OnSave();
    void OnCancel();

    void buttonClicked (juce::Button*) override;
    void paint (juce::Graphics&) override;

    CSetNameTextEditor& GetEditor() noexcept { return *nameEditor; }
    juce::DialogWindow* GetWindow() const noexcept { return window.getComponent(); }

    juce::String oldName;
    CGlobalsServer* globalsServer = nullptr;   // not owned
    bool renameMode = false;

private:
    void OnModalStateFinished (int result, juce::Uuid dialogId) override;
    void EndWith (int code);

    std::unique_ptr<CSetNameTextEditor> nameEditor;
    std::unique_ptr<juce::TextButton> saveButton, cancelButton;
    juce::Component::SafePointer<juce::DialogWindow> window;
    std::function<void (const juce::String&)> pendingChoice;
    const juce::Uuid dialogId;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AddNewControlSet)
};
