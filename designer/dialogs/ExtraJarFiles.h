#pragma once

#include "platform/JuceIncludes.h"
#include "ui/helpers/CModalKnowAbouter.h"
#include "ui/lists/CIxoListbox.h"

class CGlobalsServer;

// The module's extra JAR files or extra Java files: a list of the files, "+"
// and "-", OK and Cancel. Every edit goes to a copy of the module's list; the
// module reads the copy and the modified flag when the dialog ended with OK.
// One object serves every opening of its list. Message thread only.
class ExtraJarFiles : public juce::Component,
                      public juce::Button::Listener
{
public:
    ExtraJarFiles();
    ~ExtraJarFiles() override;

    // Shows the list's files (307 x 304) modally and returns at once.
    void Launch (const juce::ValueTree& moduleList, const juce::Uuid& dialogId, CModalKnowAbouter::Listener* listener,
                 const juce::String& title, const juce::String& patterns, const juce::String& chooserTitle,
                 const juce::String& initialFolder);

    // Adds the files as "+" does with the chosen ones: files that are not
    // existing files, and names already listed (letter case counts, as the
    // file system's does), are skipped.
    void AddFiles (const juce::Array<juce::File>& files);
    // "-": removes the selected file; nothing without a selection.
    void DeleteSelected();

    const juce::ValueTree& GetWorkingList() const noexcept { return workingList; }
    bool IsModified() const noexcept { return modified; }
    juce::DialogWindow* GetWindow() const noexcept { return window.getComponent(); }
    CIxoListbox& GetList() noexcept { return *list; }

    void buttonClicked (juce::Button*) override;
    void paint (juce::Graphics&) override;
    void resized() override {}

    CGlobalsServer* globalsServer = nullptr;   // not owned, set by the module

private:
    bool HasName (const juce::String& name) const;

    juce::ValueTree workingList { "extra files" };
    juce::Component::SafePointer<juce::DialogWindow> window;
    bool modified = false;
    juce::String filePatterns, chooserTitle, initialFolder;
    std::unique_ptr<CIxoListbox> list;
    std::unique_ptr<juce::TextButton> okButton, cancelButton, addButton, deleteButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExtraJarFiles)
};
