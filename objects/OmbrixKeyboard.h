#pragma once

#include "runtime/controls/base/OmbrixComponent.h"
#include "objects/MyKeyboardComponent.h"

// Receives the notes a keyboard reports as MIDI messages (the QWERTY
// keyboard window's target).
class OM_MidiMessageListener
{
public:
    virtual ~OM_MidiMessageListener() = default;
    virtual void HandleMidiMessage (const juce::MidiMessage& message) = 0;
};

// The on-screen piano keyboard a Java module puts on its panel. Notes the
// user plays go to Java ("OnNoteOn", "OnNoteOff") and to the note target;
// notes Java switches itself show on the keys and are not reported back.
class OmbrixKeyboard : public juce::Component,
                       public OmbrixComponent,
                       public juce::SettableTooltipClient,
                       public OmbrixKeyboardListener
{
public:
    OmbrixKeyboard (OmbrixObjects* record, int orientation);
    ~OmbrixKeyboard() override;

    void resized() override;

    // White note, black note, separator line, mouse-over overlay, key-down
    // overlay, text label, key-text colour, scroll-button background,
    // scroll-button arrow, shadow.
    void SetKeyboardColours (const juce::uint32 (&colours)[10]);
    // The sixteen letter keys of a computer keyboard's two lower rows, from C.
    void SetDefaultKeyMap();

    // A note Java switches: shown, not reported.
    void SetNoteFromJava (bool on, int channel, int note, float velocity);

    void HandleNoteOn (juce::MidiKeyboardState* source, int midiChannel, int note, float velocity) override;
    void HandleNoteOff (juce::MidiKeyboardState* source, int midiChannel, int note, float velocity) override;

    // The MIDI message a reported note becomes for the note target.
    static juce::MidiMessage NoteMessage (bool on, int midiChannel, int note, float velocity);

    MyKeyboardComponent& GetKeys() noexcept { return *keys; }
    juce::MidiKeyboardState& GetState() noexcept { return state; }

    OM_MidiMessageListener* noteTarget = nullptr;
    jmethodID noteOnMethod = nullptr;
    jmethodID noteOffMethod = nullptr;
    juce::uint32 scrollArrowColour = 0;

private:
    void Report (jmethodID method, int note);
    void ReportNote (bool on, int midiChannel, int note, float velocity);

    juce::MidiKeyboardState state;
    bool noteOnEcho = false;
    bool noteOffEcho = false;
    std::unique_ptr<MyKeyboardComponent> keys;

    JUCE_DECLARE_WEAK_REFERENCEABLE (OmbrixKeyboard)
    JUCE_DECLARE_NON_COPYABLE (OmbrixKeyboard)
};
