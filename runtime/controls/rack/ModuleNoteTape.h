#pragma once

#include "platform/JuceIncludes.h"

class Module;

// A label tape a user sticks on a module: a strip with an editable text, a
// named style, and an ID that its undo records find it by.
class ModuleNoteTape : public juce::Component
{
public:
    // What an undo record keeps of a tape.
    struct State
    {
        juce::Rectangle<int> bounds;
        juce::String style;
        juce::String text;
    };

    ModuleNoteTape (Module& module, const juce::String& text);
    ~ModuleNoteTape() override;

    // "text", "style" and "bounds" ("x y w h").
    void SaveState (juce::ValueTree& tree) const;
    void LoadState (const juce::ValueTree& tree);
    void CaptureState (State& state) const;
    void ApplyState (const State& state);
    void ApplyStyle (const juce::String& styleName, bool repaintNow);

    juce::String GetText() const { return label.getText(); }
    const juce::String& GetStyle() const noexcept { return style; }
    // Opens the text editor so that the user types the text at once.
    void EditText() { label.showEditor(); }

    int tapeID;

    void paint (juce::Graphics& g) override;
    void resized() override;

    static constexpr int defaultWidth = 80, defaultHeight = 20;

private:
    juce::Label label;
    juce::String style;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModuleNoteTape)
};
