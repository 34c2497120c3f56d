#pragma once

#include "platform/JuceIncludes.h"

class CGlobalsServer;
class OmbrixKnob;

// The test client's tempo: a field that takes a tempo on Return and a knob
// from 40 to 240 beats per minute (120 in the middle and on a double-click).
// Each accepted tempo goes to the services at once; a text that is no tempo
// in range is replaced by the current one. Message thread only.
class TempoEditorDlg : public juce::Component,
                       public juce::TextEditor::Listener,
                       public juce::Slider::Listener
{
public:
    explicit TempoEditorDlg (CGlobalsServer* owner);
    ~TempoEditorDlg() override;

    // Shows the tempo in the field and on the knob without telling anyone.
    void SetTempo (double beatsPerMinute);

    // A tempo as the field shows it: up to six significant digits, no
    // trailing zeros.
    static juce::String TempoText (double beatsPerMinute);

    juce::TextEditor& GetField() noexcept { return *field; }
    OmbrixKnob& GetKnob() noexcept { return *knob; }

    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void sliderValueChanged (juce::Slider*) override;
    void paint (juce::Graphics&) override;
    void visibilityChanged() override {}
    void resized() override {}

private:
    CGlobalsServer* owner;
    std::unique_ptr<OmbrixKnob> knob;
    std::unique_ptr<juce::TextEditor> field;
    std::unique_ptr<juce::Label> label;
    std::unique_ptr<juce::Slider> placeholder;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TempoEditorDlg)
};
