#pragma once

#include "platform/JuceIncludes.h"
#include "ui/helpers/CModalKnowAbouter.h"
#include "ui/lists/CIxoListbox.h"

class CGlobalsServer;

//==============================================================================
// The animation control's frames dialog: adds picture files, deletes frames
// and changes their order, all on a copy of the control's frames. There is no
// OK: the window closes with 0, and the control takes the copy over when the
// dialog says it was modified. Message thread only.
class AnimationsDlg : public juce::Component,
                      public CIxoListbox::Listener,
                      public juce::Button::Listener
{
public:
    AnimationsDlg();
    ~AnimationsDlg() override;

    // Opens the dialog (319 x 288) on a deep copy of the frames and returns
    // at once; the listener hears the end with the dialog id.
    void Launch (const juce::ValueTree& frames, const juce::Uuid& dialogId, CModalKnowAbouter::Listener* listener,
                 const juce::String& title, const juce::String& filePatterns, const juce::String& chooserTitle,
                 const juce::String& initialFolder);

    // Adds the given paths as frames, as the "+" button does with the chosen
    // files: paths that are no existing files are skipped. Each file takes the
    // module resource of its name when that holds the same picture; a name
    // that holds another picture gives the file its own "stem (n).ext".
    void AddFiles (const juce::Array<juce::File>& files);
    // The "-" button: deletes the first selected frame; none selected, nothing.
    void DeleteSelectedFrame();
    // The row's menu (Move Up, Move Down, Delete), for a list of more than one.
    void ShowRowMenu (int row);

    // True after any change since the opening.
    bool IsModified() const noexcept { return modified; }
    // The edited frames, in row order.
    const juce::ValueTree& GetWorkingList() const noexcept { return workingList; }
    // Gives back the pictures the dialog stored while adding; the control
    // calls it after it has taken the frames over (which holds its own).
    void ReleaseAddedPictures();

    juce::DialogWindow* GetWindow() const noexcept { return window.getComponent(); }
    CIxoListbox& GetList() noexcept { return *list; }

    // CIxoListbox::Listener
    void ListboxItemClicked (CIxoListbox*, int row, const juce::MouseEvent& e) override;
    void ListboxItemMoved (int fromRow, int offset) override;
    // juce::Button::Listener
    void buttonClicked (juce::Button*) override;
    void paint (juce::Graphics&) override;

    CGlobalsServer* globalsServer = nullptr;   // not owned

private:
    void RebuildWorkingList();
    juce::ValueTree MakeFrame (const juce::File& file);

    juce::String filePatterns, chooserTitle, initialFolder;
    bool modified = false;
    juce::ValueTree workingList { "animation files" };
    juce::Array<juce::Uuid> addedPictures;
    juce::Component::SafePointer<juce::DialogWindow> window;
    std::unique_ptr<juce::TextButton> addButton, deleteButton;
    std::unique_ptr<CIxoListbox> list;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AnimationsDlg)
};
