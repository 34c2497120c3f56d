#pragma once

#include "platform/JuceIncludes.h"

// Hears the notes a keyboard reports: those the user switched on or off.
class OmbrixKeyboardListener
{
public:
    virtual ~OmbrixKeyboardListener() = default;
    virtual void HandleNoteOn (juce::MidiKeyboardState* source, int midiChannel, int note, float velocity) {}
    virtual void HandleNoteOff (juce::MidiKeyboardState* source, int midiChannel, int note, float velocity) {}
};

// The piano keys: the framework keyboard drawn our way, with texts and
// computer-key captions on the keys, a sustain mode in which a key press
// toggles its note, and the notes it reported as on kept until they go off.
class MyKeyboardComponent : public juce::MidiKeyboardComponent
{
public:
    // Orientation: 0 horizontal, 1 vertical facing left, 2 vertical facing right.
    MyKeyboardComponent (juce::MidiKeyboardState& state, int orientation);

    void SetNoteText (int note, const juce::String& text);
    void ClearNoteText (int note);
    void ClearAllNoteText();
    juce::String GetNoteText (int note) const { return noteTexts[note]; }

    void SetKeyPressForNote (const juce::KeyPress& key, int noteOffset);
    void RemoveKeyPressForNote (int noteOffset);
    void SetKeyPressBaseOctave (int octave);
    int GetKeyPressBaseOctave() const noexcept { return keyPressBaseOctave; }
    void SetKeyMappingDisplay (bool show);
    bool GetKeyMappingDisplay() const noexcept { return showKeyCaptions; }
    void ClearKeyMappings();
    int GetLowestMappedNote() const;
    int GetHighestMappedNote() const;
    juce::Rectangle<float> GetKeyRectangle (int note) const { return getRectangleForKey (note); }
    // The caption drawn on a key: the description of the computer key mapped
    // to it, or empty.
    juce::String GetKeyCaption (int note) const;

    void SetSustain (bool sustainOn);
    bool GetSustain() const noexcept { return sustain; }
    bool IsHeld (int note) const;
    const juce::Array<juce::MidiMessage>& GetHeldNotes() const noexcept { return heldNotes; }

    juce::uint32 keyTextColour = 0xffffffff;
    juce::Component* wheelTarget = nullptr;
    OmbrixKeyboardListener* listener = nullptr;
    juce::Font customFont;
    bool useCustomFont = false;

    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void drawUpDownButton (juce::Graphics& g, int w, int h, bool isMouseOver, bool isButtonPressed, bool movesOctavesUp) override;
    void drawWhiteNote (int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                        juce::Colour lineColour, juce::Colour textColour) override;
    void drawBlackNote (int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                        juce::Colour noteFillColour) override;
    juce::String getWhiteNoteText (int note) override;
    void handleNoteOn (juce::MidiKeyboardState* source, int midiChannel, int note, float velocity) override;
    void handleNoteOff (juce::MidiKeyboardState* source, int midiChannel, int note, float velocity) override;

private:
    void RepaintKey (int note);
    void RemoveHeld (int note);
    void DrawCaption (juce::Graphics& g, int note, juce::Rectangle<int> area);

    int orientation = 0;
    juce::HashMap<int, juce::String> noteTexts;
    bool showKeyCaptions = false;
    juce::HashMap<int, juce::KeyPress> captionKeys;
    int keyPressBaseOctave = 6;
    bool sustain = false;
    juce::Array<juce::MidiMessage> heldNotes;
};
