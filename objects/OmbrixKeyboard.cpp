#include "objects/OmbrixKeyboard.h"
#include "runtime/engine/JavaEngine.h"

OmbrixKeyboard::OmbrixKeyboard (OmbrixObjects* record, int orientation)
    : OmbrixComponent (record, this)
{
    keys = std::make_unique<MyKeyboardComponent> (state, orientation);
    setWantsKeyboardFocus (false);
    addAndMakeVisible (*keys);
    keys->clearKeyMappings();
    // The framework keyboard listens to the state from its construction
    // until its deletion.
    keys->listener = this;
}

OmbrixKeyboard::~OmbrixKeyboard()
{
    keys->listener = nullptr;
    keys.reset();
    masterReference.clear();
}

void OmbrixKeyboard::resized()
{
    keys->setBounds (0, 0, getWidth(), getHeight());
}

void OmbrixKeyboard::SetKeyboardColours (const juce::uint32 (&colours)[10])
{
    using K = juce::MidiKeyboardComponent;
    keys->setColour (K::whiteNoteColourId, juce::Colour (colours[0]));
    keys->setColour (K::blackNoteColourId, juce::Colour (colours[1]));
    keys->setColour (K::keySeparatorLineColourId, juce::Colour (colours[2]));
    keys->setColour (K::mouseOverKeyOverlayColourId, juce::Colour (colours[3]));
    keys->setColour (K::keyDownOverlayColourId, juce::Colour (colours[4]));
    keys->setColour (K::textLabelColourId, juce::Colour (colours[5]));
    keys->keyTextColour = colours[6];
    keys->setColour (K::upDownButtonBackgroundColourId, juce::Colour (colours[7]));
    // Stored only: the scroll buttons draw their arrows in fixed colours.
    scrollArrowColour = colours[8];
    keys->setColour (K::upDownButtonArrowColourId, juce::Colour (colours[8]));
    keys->setColour (K::shadowColourId, juce::Colour (colours[9]));
    repaint();
}

void OmbrixKeyboard::SetDefaultKeyMap()
{
    const char* letters = "awsedftgyhujkolp";
    for (int offset = 0; letters[offset] != 0; ++offset)
        keys->SetKeyPressForNote (juce::KeyPress (letters[offset], juce::ModifierKeys(), 0), offset);
}

void OmbrixKeyboard::SetNoteFromJava (bool on, int channel, int note, float velocity)
{
    // The state keeps one bit per channel 1 to 16 and shifts by the channel
    // number: another channel has no key to show and would shift out of range.
    if (channel < 1 || channel > 16)
        return;
    if (on)
    {
        noteOnEcho = true;
        state.noteOn (channel, note, velocity);
        noteOnEcho = false;
    }
    else
    {
        noteOffEcho = true;
        state.noteOff (channel, note, velocity);
        noteOffEcho = false;
    }
}

juce::MidiMessage OmbrixKeyboard::NoteMessage (bool on, int midiChannel, int note, float velocity)
{
    const int status = (on ? 0x90 : 0x80) + midiChannel - 1;
    const int velocityByte = juce::jlimit (0, 127, juce::roundToInt (velocity * 127.0f));
    return juce::MidiMessage (status & 0xff, note & 0x7f, velocityByte);
}

void OmbrixKeyboard::Report (jmethodID method, int note)
{
    if (method == nullptr || javaPeer == nullptr)
        return;
    if (auto* engine = JavaEngine::GetInstance())
        engine->CallVoidMethod (javaPeer, method, (jint) note);
}

void OmbrixKeyboard::HandleNoteOn (juce::MidiKeyboardState*, int midiChannel, int note, float velocity)
{
    ReportNote (true, midiChannel, note, velocity);
}

void OmbrixKeyboard::HandleNoteOff (juce::MidiKeyboardState*, int midiChannel, int note, float velocity)
{
    ReportNote (false, midiChannel, note, velocity);
}

void OmbrixKeyboard::ReportNote (bool on, int midiChannel, int note, float velocity)
{
    // The state's report of a note Java switched itself goes no further.
    auto& echo = on ? noteOnEcho : noteOffEcho;
    if (echo)
    {
        echo = false;
        return;
    }
    if (noteTarget != nullptr)
        noteTarget->HandleMidiMessage (NoteMessage (on, midiChannel, note, velocity));
    Report (on ? noteOnMethod : noteOffMethod, note);
}
