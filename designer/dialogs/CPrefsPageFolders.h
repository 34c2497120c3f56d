#pragma once

#include "platform/JuceIncludes.h"

class CGlobalsServer;

// The "Miscellaneous" page: the JDK folder, the selection rectangle's
// opacity, project backup and compression, automatic updates, the log
// folder and the main window's default size. It loads its controls from the
// services without writing anything back; each edit of the author is written
// at once. Message thread only.
class CPrefsPageFolders : public juce::Component,
                          public juce::TextEditor::Listener,
                          public juce::Button::Listener,
                          public juce::Slider::Listener
{
public:
    CPrefsPageFolders();
    ~CPrefsPageFolders() override;

    // Null leaves the controls as they start and makes every edit go nowhere.
    void InitFromServer (CGlobalsServer* services);

    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override {}
    void sliderValueChanged (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;
    void paint (juce::Graphics&) override;
    void resized() override {}

private:
    void StoreJdkFolder();

    CGlobalsServer* services = nullptr;
    std::unique_ptr<juce::TextEditor> jdkField;
    std::unique_ptr<juce::Label> jdkLabel;
    std::unique_ptr<juce::TextButton> jdkButton;
    std::unique_ptr<juce::Slider> opacitySlider;
    std::unique_ptr<juce::Label> opacityLabel;
    std::unique_ptr<juce::ToggleButton> backupBox, autoUpdateBox, compressionBox;
    std::unique_ptr<juce::TextButton> logFolderButton, windowSizeButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CPrefsPageFolders)
};
