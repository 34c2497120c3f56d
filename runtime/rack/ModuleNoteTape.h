#pragma once

#include "platform/JuceIncludes.h"

class Module;

// A label tape a user sticks on a module: a strip with an editable text in
// one of nine styles. It is dragged by its middle, stretched by either end,
// and every change is one undo step found again by the tape's ID. Message
// thread only.
class ModuleNoteTape : public juce::Component,
                       public juce::Label::Listener,
                       public juce::TextEditor::Listener
{
public:
    // What an undo record keeps of a tape.
    struct State
    {
        juce::Rectangle<int> bounds;
        juce::String style;
        juce::String text;
    };

    // One look of a tape: a typeface, colours and three pictures.
    struct TapeStyle
    {
        juce::Font font;
        int fontHeight = 12;
        juce::uint32 textColour = 0xffffffff;
        juce::uint32 highlightColour = 0xffffff00;
        const void* leftImageData = nullptr;
        const void* middleImageData = nullptr;
        const void* rightImageData = nullptr;
        int leftImageSize = 0, middleImageSize = 0, rightImageSize = 0;
    };

    ModuleNoteTape (Module& module, const juce::String& text);
    ~ModuleNoteTape() override;

    // Sets the text quietly; it becomes the committed text.
    void SetText (const juce::String& text);
    juce::String GetText() const { return label.getText(); }
    const juce::String& GetStyle() const noexcept { return styleName; }
    const juce::StringArray& GetStyleNames() const noexcept { return styleNames; }

    // "text", "style" and "bounds" ("x y w h").
    void SaveState (juce::ValueTree& tree) const;
    void LoadState (const juce::ValueTree& tree);
    void CaptureState (State& state) const;
    // An unknown name, or the current one, changes nothing.
    void ApplyStyle (const juce::String& name, bool withUndo);
    void ShowContextMenu (juce::Point<int> position);
    // Opens the text editor so that the user types the text at once.
    void EditText() { label.showEditor(); }
    juce::Label& GetLabel() noexcept { return label; }
    int GetZone() const noexcept { return zone; }

    int tapeID;

    void mouseMove (const juce::MouseEvent&) override {}
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    void labelTextChanged (juce::Label* changed) override;
    void editorShown (juce::Label*, juce::TextEditor& editor) override;
    void editorHidden (juce::Label*, juce::TextEditor& editor) override;
    void textEditorTextChanged (juce::TextEditor& editor) override;

    enum Zone { noZone = 0, middleZone = 1, leftZone = 2, rightZone = 3 };
    static constexpr int height = 19, widestNew = 90, narrowest = 40;
    static constexpr const char* defaultStyle = "Pressel Red";

private:
    void InitStyles();
    void RecordChange (const State& before);
    // Widens the tape (never narrows it) to the width, up to the module's edge.
    void WidenTo (int textWidth);
    juce::UndoManager* GetUndoManager() const;

    juce::Label label;
    juce::WeakReference<Module> module;
    juce::Rectangle<int> boundsAtMouseDown, boundsWhenEditing;
    bool dragging = false;
    int zone = noZone;
    bool hovered = false;
    juce::String committedText;
    juce::String styleName;
    juce::StringArray styleNames;
    juce::HashMap<juce::String, TapeStyle> styles;
    juce::Image leftImage, rightImage, middleImage;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ModuleNoteTape)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModuleNoteTape)
};
