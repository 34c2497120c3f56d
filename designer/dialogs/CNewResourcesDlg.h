#pragma once

#include "platform/JuceIncludes.h"
#include "ui/helpers/CModalKnowAbouter.h"
#include "ui/widgets/CIxoTableListBox.h"

class CGlobalsServer;

// The module's extra resources: a table of name, type and size, "+" and "-",
// OK and Cancel. Every edit goes to a copy of the module's list; the module
// reads the copy and the modified flag when the dialog ended with OK. One
// object serves every opening. Message thread only.
class CNewResourcesDlg : public juce::Component,
                         public juce::Button::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        // The dialog is being destroyed; okPressed tells whether OK was ever pressed.
        virtual void ResourcesDialogDestroyed (CNewResourcesDlg*, bool okPressed) {}
    };

    CNewResourcesDlg();
    ~CNewResourcesDlg() override;

    // Shows the module's resources (597 x 470) modally and returns at once.
    void Launch (const juce::Uuid& dialogId, CModalKnowAbouter::Listener* listener, const juce::ValueTree& moduleList,
                 juce::UndoManager* undoManager, const juce::String& chooserTitle, const juce::String& patterns);

    // Adds one file: nothing unless it is an existing file. A listed name
    // (letter case counts) is replaced only when the author says yes.
    void AddResourceFile (const juce::String& path);
    // Removes the record and the row with that id; nothing for an unknown id.
    void RemoveResource (const juce::Uuid& id);

    const juce::ValueTree& GetWorkingList() const noexcept { return workingList; }
    bool IsModified() const noexcept { return modified; }
    juce::DialogWindow* GetWindow() const noexcept { return window.getComponent(); }
    CIxoTableListBox& GetTable() noexcept { return *table; }
    void AddListener (Listener* l) { if (l != nullptr) listeners.addIfNotAlreadyThere (l); }

    // The shown text of a resource type.
    static juce::String TypeText (int resourceType);

    void buttonClicked (juce::Button*) override;
    void paint (juce::Graphics&) override;
    void resized() override {}

    CGlobalsServer* globalsServer = nullptr;   // not owned, set by the module

private:
    void ShowRecord (const juce::ValueTree& record);

    juce::ValueTree workingList { "extra resources" };
    juce::Array<Listener*> listeners;
    bool okPressed = false;
    juce::Component::SafePointer<juce::DialogWindow> window;
    juce::String chooserTitle, filePatterns;
    bool modified = false;
    std::unique_ptr<CIxoTableListBox> table;
    std::unique_ptr<juce::TextButton> newButton, okButton, cancelButton, deleteButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CNewResourcesDlg)
};
