#pragma once

#include "platform/JuceIncludes.h"
#include "host/ui/SafeDialog.h"

// The items of a list chooser.
class StringListModel : public juce::ListBoxModel
{
public:
    explicit StringListModel (const juce::StringArray& itemsIn) : items (itemsIn) {}

    int getNumRows() override { return items.size(); }
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;

    juce::StringArray items;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StringListModel)
};

// The host's message box: messages, yes/no(/cancel) questions, a question
// with a toggle box, a text input and a list chooser, all shown in one modal
// SafeDialog over the owner's component. No modal loop runs: the answer comes
// later through the owner's SafeDialogListener::dialogButtonPressed with the
// dialog id and a result code (OK 1, Cancel 0, Yes 3, No 2); the owner reads
// the text, row, toggle box or attached data and answers whether it closes.
// Message thread only.
class SafeMsgDialog : public juce::Component,
                      public juce::Button::Listener,
                      public SafeDialogListener,
                      public juce::KeyboardFocusTraverser,
                      public juce::AsyncUpdater
{
public:
    enum IconKind { noIcon = 0, questionIcon = 1, warningIcon = 2, informationIcon = 3 };
    enum Result { resultCancel = 0, resultOk = 1, resultNo = 2, resultYes = 3 };

    SafeMsgDialog (SafeDialogListener* owner, juce::Component* parentComponent);
    ~SafeMsgDialog() override;

    void ShowMessage (const juce::String& id, int iconKind, const juce::String& title, const juce::String& message,
                      const juce::String& okCaption, const juce::var& data);
    void AskYesNo (const juce::String& id, int iconKind, const juce::String& title, const juce::String& message,
                   const juce::String& yesCaption, const juce::String& noCaption, const juce::var& data);
    void AskYesNoCancel (const juce::String& id, const juce::String& title, const juce::String& message,
                         const juce::String& yesCaption, const juce::String& noCaption,
                         const juce::String& cancelCaption, const juce::var& data);
    void AskYesNoWithToggle (const juce::String& id, const juce::String& title, const juce::String& message,
                             const juce::String& toggleText, const juce::String& yesCaption,
                             const juce::String& noCaption, const juce::var& data);
    void AskForText (const juce::String& id, int iconKind, const juce::String& title, const juce::String& message,
                     const juce::String& defaultText, const juce::var& data, const juce::String& okCaption);
    void ShowList (const juce::String& id, const juce::String& title, const juce::String& message,
                   const juce::StringArray& items, const juce::var& data, const juce::String& okCaption);

    // The show step every kind ends with.
    void ShowDialog (const juce::String& title, const juce::String& id);
    // The input box's text, else the chosen list item, else empty.
    juce::String GetResultText() const;
    int GetSelectedRow() const;
    // True while the dialog's window is up.
    bool IsShowing() const;
    SafeDialog* GetWindow() const { return window.get(); }

    juce::Component* getDefaultComponent (juce::Component*) override { return focusTarget; }
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;

    void buttonClicked (juce::Button*) override;
    bool closeButtonPressed (const juce::String& id) override;
    void handleAsyncUpdate() override;

    float maxTextWidth = 500.0f;
    int margin = 10;
    int buttonWidth = 70;
    int buttonHeight = 24;
    juce::OwnedArray<juce::TextButton> buttons;
    juce::Component::SafePointer<juce::TextEditor> textField;
    juce::Label messageLabel;
    int contentHeight = 0;
    juce::ToggleButton toggleBox;
    juce::ImageComponent icon;
    juce::WeakReference<SafeDialog> window;
    juce::var userData;
    SafeDialogListener* owner = nullptr;
    juce::Component* parentComponent = nullptr;
    juce::Component* focusTarget = nullptr;
    juce::Component::SafePointer<juce::ListBox> listBox;
    std::unique_ptr<StringListModel> listModel;

    // The built-in 46 x 46 icon of a kind (invalid for other kinds).
    static juce::Image GetIconImage (int kind);

private:
    void Prepare (const juce::var& data, int iconKind, const juce::String& message);
    void SetIcon (int kind);
    void UpdateLayout();
    // Places buttons 0.. with the given captions (defaults when empty), result
    // codes and shortcut keys; the last one is rightmost.
    void PlaceButtons (const juce::StringArray& captions, const juce::StringArray& defaults,
                       const juce::Array<int>& results, const juce::Array<juce::KeyPress>& keys, bool centreSingle);
    void DeleteInputs();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SafeMsgDialog)
};

// Deletes the dialog frame a weak reference points to (which closes it).
void DeleteSafeDialog (juce::WeakReference<SafeDialog>& dialog);
