#pragma once

#include "platform/JuceIncludes.h"

class CGlobalsServer;
class CPrefsPageCodeEditor;

// Carries the text changes of the code editor page's two number fields to it.
class CTextEditorListener : public juce::TextEditor::Listener
{
public:
    explicit CTextEditorListener (CPrefsPageCodeEditor* page) : page (page) {}
    void textEditorTextChanged (juce::TextEditor&) override;

private:
    CPrefsPageCodeEditor* page;
};

// The "Code Editor" page: font, font height, indentation, compiler switches,
// tooltips, auto-complete and the reloading of externally edited files. It
// loads its controls from the services without writing anything back; each
// edit of the author is written at once. Message thread only.
class CPrefsPageCodeEditor : public juce::Component,
                             public juce::ComboBox::Listener,
                             public juce::Button::Listener
{
public:
    CPrefsPageCodeEditor();
    ~CPrefsPageCodeEditor() override;

    // Null leaves the controls as they start and makes every edit go nowhere.
    void InitFromServer (CGlobalsServer* services);
    void OnTextChanged (juce::TextEditor& field);

    // A face whose narrow and wide letters take the same width.
    static bool IsMonospacedFont (const juce::Font& font);

    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void paint (juce::Graphics&) override;
    void resized() override {}

private:
    struct TCheckBox;

    CGlobalsServer* services = nullptr;
    juce::Font font;
    std::unique_ptr<CTextEditorListener> textListener;
    std::unique_ptr<juce::ComboBox> fontBox;
    std::unique_ptr<juce::Label> fontLabel;
    std::unique_ptr<juce::TextEditor> heightField;
    std::unique_ptr<juce::Label> heightLabel;
    std::unique_ptr<juce::ToggleButton> tabsButton, spacesButton;
    std::unique_ptr<juce::TextEditor> tabSizeField;
    std::unique_ptr<juce::Label> tabSizeLabel;
    juce::OwnedArray<juce::ToggleButton> checkBoxes;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CPrefsPageCodeEditor)
};
