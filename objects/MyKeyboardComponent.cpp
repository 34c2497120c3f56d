/*
 * Extends the JUCE on-screen keyboard with texts per note, captions for the computer keys that
 * play notes, and a sustain mode that holds notes after release. Note events from the keyboard
 * state pass through handleNoteOn and handleNoteOff, which decide what the listener hears and keep
 * heldNotes in step. The drawing methods read that list, so a held key stays tinted when it is no
 * longer down. Key mappings are stored twice, here for the captions and in the base class for
 * playing, so they must be changed through the methods of this class.
 */
#include "objects/MyKeyboardComponent.h"

namespace
{
    juce::MidiKeyboardComponent::Orientation KeyboardOrientation (int orientation)
    {
        switch (orientation)
        {
            case 1:  return juce::MidiKeyboardComponent::verticalKeyboardFacingLeft;
            case 2:  return juce::MidiKeyboardComponent::verticalKeyboardFacingRight;
            // Values other than 1 and 2 give a horizontal keyboard. drawWhiteNote switches on the
            // same numbers with the same default, so the two must be changed together.
            default: return juce::MidiKeyboardComponent::horizontalKeyboard;
        }
    }
}

MyKeyboardComponent::MyKeyboardComponent (juce::MidiKeyboardState& state, int orientationIn)
    : juce::MidiKeyboardComponent (state, KeyboardOrientation (orientationIn)), orientation (orientationIn)
{
}

void MyKeyboardComponent::SetNoteText (int note, const juce::String& text)
{
    // Replaces a text already set for the note.
    noteTexts.set (note, text);
    repaint();
}

void MyKeyboardComponent::ClearNoteText (int note)
{
    noteTexts.remove (note);
    repaint();
}

void MyKeyboardComponent::ClearAllNoteText()
{
    noteTexts.clear();
    repaint();
}

void MyKeyboardComponent::SetKeyPressForNote (const juce::KeyPress& key, int noteOffset)
{
    // The base class plays the note, while captionKeys is the copy that captions are looked up in.
    // The offset counts from the base octave, not from MIDI note 0.
    captionKeys.set (noteOffset, key);
    setKeyPressForNote (key, noteOffset);
    repaint();
}

void MyKeyboardComponent::RemoveKeyPressForNote (int noteOffset)
{
    captionKeys.remove (noteOffset);
    removeKeyPressForNote (noteOffset);
    repaint();
}

void MyKeyboardComponent::SetKeyPressBaseOctave (int octave)
{
    // Kept here as well because GetKeyCaption has to turn notes back into offsets. The mappings
    // themselves stay as they are and move with the octave.
    keyPressBaseOctave = octave;
    setKeyPressBaseOctave (octave);
    repaint();
}

void MyKeyboardComponent::SetKeyMappingDisplay (bool show)
{
    showKeyCaptions = show;
    repaint();
}

void MyKeyboardComponent::ClearKeyMappings()
{
    captionKeys.clear();
    clearKeyMappings();
    repaint();
}

int MyKeyboardComponent::GetLowestMappedNote() const
{
    // The result is an offset from the base octave, as in captionKeys: for offsets 3 and 7 this
    // gives 3 and GetHighestMappedNote gives 7. With no mappings the results are 128 and 0, a
    // lowest above the highest.
    int lowest = 128;
    for (juce::HashMap<int, juce::KeyPress>::Iterator i (captionKeys); i.next();)
        lowest = juce::jmin (lowest, i.getKey());
    return lowest;
}

int MyKeyboardComponent::GetHighestMappedNote() const
{
    int highest = 0;
    for (juce::HashMap<int, juce::KeyPress>::Iterator i (captionKeys); i.next();)
        highest = juce::jmax (highest, i.getKey());
    return highest;
}

juce::String MyKeyboardComponent::GetKeyCaption (int note) const
{
    // With base octave 5 the offsets start at note 60: note 64 looks up offset 4, while note 59
    // lies below the mapped range and has no caption.
    if (! showKeyCaptions || note < 12 * keyPressBaseOctave)
        return {};
    const int offset = note - 12 * keyPressBaseOctave;
    if (! captionKeys.contains (offset))
        return {};
    const auto key = captionKeys[offset];
    // A key code of 0 is an empty KeyPress, which has nothing to show.
    return key.getKeyCode() != 0 ? key.getTextDescription() : juce::String();
}

bool MyKeyboardComponent::IsHeld (int note) const
{
    // Compares note numbers only, so the same note on another channel counts as held too.
    for (auto& message : heldNotes)
        if (message.getNoteNumber() == note)
            return true;
    return false;
}

void MyKeyboardComponent::RemoveHeld (int note)
{
    for (int i = 0; i < heldNotes.size(); ++i)
    {
        if (heldNotes.getReference (i).getNoteNumber() == note)
        {
            // Only the first match goes; a note entered twice needs two calls.
            heldNotes.remove (i);
            return;
        }
    }
}

void MyKeyboardComponent::RepaintKey (int note)
{
    repaint (getRectangleForKey (note).toNearestInt());
}

void MyKeyboardComponent::handleNoteOn (juce::MidiKeyboardState* source, int midiChannel, int note, float velocity)
{
    if (listener != nullptr)
    {
        // Under sustain a second press of a held key releases it. Pressing 60 sends a note-on,
        // letting go sends nothing, and pressing 60 again sends the note-off, with the velocity of
        // that press.
        if (sustain && IsHeld (note))
        {
            listener->HandleNoteOff (source, midiChannel, note, velocity);
            RemoveHeld (note);
        }
        else
        {
            listener->HandleNoteOn (source, midiChannel, note, velocity);
            // The whole message is stored because SetSustain later needs the channel as well as
            // the note. Without a listener nothing is recorded as held.
            heldNotes.add (juce::MidiMessage::noteOn (midiChannel, note, velocity));
        }
    }
    RepaintKey (note);
}

void MyKeyboardComponent::handleNoteOff (juce::MidiKeyboardState* source, int midiChannel, int note, float velocity)
{
    // Under sustain the release isn't passed on and the note stays in heldNotes until it is
    // pressed again or sustain ends.
    if (! sustain && listener != nullptr)
    {
        listener->HandleNoteOff (source, midiChannel, note, velocity);
        RemoveHeld (note);
    }
    RepaintKey (note);
}

void MyKeyboardComponent::SetSustain (bool sustainOn)
{
    if (sustainOn == sustain)
        return;
    // Must be set before the loop, since handleNoteOff passes a release on only when sustain is
    // off.
    sustain = sustainOn;
    if (! sustain)
    {
        for (int i = heldNotes.size(); --i >= 0;)
        {
            // Each pass can shorten the list, through RemoveHeld or through what the listener
            // does, so the index is checked again.
            if (i >= heldNotes.size())
                continue;
            // A copy, because the entry is removed during the call that uses its values. The
            // listener gets a null source for these releases.
            const auto message = heldNotes.getReference (i);
            handleNoteOff (nullptr, message.getChannel(), message.getNoteNumber(), 0.0f);
        }
        // Drops what the loop left behind, as when the listener has been taken away and
        // handleNoteOff removed nothing.
        heldNotes.clear();
        repaint();
    }
}

void MyKeyboardComponent::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // Replaces the base class's own scrolling by the wheel; with no target set the movement is
    // ignored.
    if (wheelTarget != nullptr)
        wheelTarget->mouseWheelMove (e, wheel);
}

void MyKeyboardComponent::drawUpDownButton (juce::Graphics& g, int w, int h, bool isMouseOver, bool isButtonPressed, bool movesOctavesUp)
{
    g.fillAll (findColour (upDownButtonBackgroundColourId));
    // The triangle takes 60 percent of the width and is centred. For a 20 by 60 button the size is
    // 12 and the margin 4, so the octave-up triangle has its corners at (4, 24), (16, 30) and (4,
    // 36).
    const float size = 0.6f * (float) w;
    const float margin = ((float) w - size) / 2.0f;
    const float centre = (float) h / 2.0f;
    juce::Path triangle;
    if (movesOctavesUp)
        triangle.addTriangle (margin, centre - size / 2.0f, margin + size, centre, margin, centre + size / 2.0f);
    else
        triangle.addTriangle (margin, centre, margin + size, centre - size / 2.0f, margin + size, centre + size / 2.0f);
    const juce::Colour lit (0xfffedc18), dim (0xff828182);
    // Pressing lights the fill and the outline, hovering the outline only.
    g.setColour (isButtonPressed ? lit : dim);
    g.fillPath (triangle);
    g.setColour (isButtonPressed || isMouseOver ? lit : dim);
    g.strokePath (triangle, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

juce::String MyKeyboardComponent::getWhiteNoteText (int note)
{
    return noteTexts.contains (note) ? noteTexts[note] : juce::String();
}

void MyKeyboardComponent::DrawCaption (juce::Graphics& g, int note, juce::Rectangle<int> area)
{
    const auto caption = GetKeyCaption (note);
    if (caption.isNotEmpty())
        g.drawText (caption, area, juce::Justification::centredBottom, true);
}

void MyKeyboardComponent::drawWhiteNote (int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                                         juce::Colour lineColour, juce::Colour textColour)
{
    if (useCustomFont)
        g.setFont (customFont);

    // Fully transparent, so a key that is neither down, hovered nor held lets the background show
    // through.
    auto fill = juce::Colour (0x00ffffff);
    const auto downOverlay = findColour (keyDownOverlayColourId);
    if (isDown)
        fill = downOverlay;
    if (isOver)
        fill = fill.overlaidWith (findColour (mouseOverKeyOverlayColourId));
    // Laid on last and apart from isDown, which keeps a sustained key marked after release. A key
    // both down and held gets the overlay twice.
    if (IsHeld (note))
        fill = fill.overlaidWith (downOverlay);
    g.setColour (fill);
    g.fillRect (area);

    const auto text = getWhiteNoteText (note);
    if (text.isNotEmpty())
    {
        // Narrow keys get smaller text: a key width of 10 gives a height of 9, and from about 13.3
        // upwards the height stays at 12.
        const float fontHeight = juce::jmin (12.0f, getKeyWidth() * 0.9f);
        g.setColour (textColour);
        g.setFont (juce::Font (fontHeight).withHorizontalScale (0.8f));
        switch (orientation)
        {
            case 1:  g.drawText (text, area.reduced (2.0f), juce::Justification::centredLeft, false); break;
            case 2:  g.drawText (text, area.reduced (2.0f), juce::Justification::centredRight, false); break;
            default: g.drawText (text, area.withTrimmedLeft (1.0f).withTrimmedBottom (2.0f), juce::Justification::centredBottom, false); break;
        }
    }

    if (! lineColour.isTransparent())
    {
        g.setColour (lineColour);
        // Each key draws the line on one side only, its neighbour supplying the other. The last
        // key of the range has no such neighbour and draws its far line itself.
        const bool highest = note == getRangeEnd();
        switch (orientation)
        {
            case 1:
                g.fillRect (area.withHeight (1.0f));
                if (highest)
                    g.fillRect (area.getX(), area.getBottom(), area.getWidth(), 1.0f);
                break;
            case 2:
                g.fillRect (area.withTrimmedTop (area.getHeight() - 1.0f));
                if (highest)
                    g.fillRect (area.getX(), area.getY() - 1.0f, area.getWidth(), 1.0f);
                break;
            default:
                g.fillRect (area.withWidth (1.0f));
                if (highest)
                    g.fillRect (area.getRight(), area.getY(), 1.0f, area.getHeight());
                break;
        }
    }

    const int height = juce::roundToInt (area.getHeight());
    // Ends the caption 2 pixels above the bottom edge: a height of 80 gives 78. The jmin keeps a
    // key lower than 2 pixels from getting a negative height.
    DrawCaption (g, note, { (int) area.getX(), (int) area.getY(), juce::roundToInt (area.getWidth()),
                            height - juce::jmin (height, 2) });
}

void MyKeyboardComponent::drawBlackNote (int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                                         juce::Colour noteFillColour)
{
    if (useCustomFont)
        g.setFont (customFont);
    // Mixed into the fill before the base class draws, so the held tint becomes part of the key's
    // own colour.
    if (IsHeld (note))
        noteFillColour = noteFillColour.overlaidWith (findColour (keyDownOverlayColourId));
    juce::MidiKeyboardComponent::drawBlackNote (note, g, area, isDown, isOver, noteFillColour);

    // Drawn after the base class has painted the key, which would otherwise cover the text.
    const auto text = noteTexts.contains (note) ? noteTexts[note] : juce::String();
    g.setColour (juce::Colour (keyTextColour));
    if (text.isNotEmpty())
        g.drawText (text, area.toNearestInt(), juce::Justification::centredBottom, true);
    // Leaves 5 pixels below the caption, so 50 becomes 45, and a key of 3 pixels gets height 0
    // instead of a negative one.
    DrawCaption (g, note, { (int) area.getX(), (int) area.getY(), juce::roundToInt (area.getWidth()),
                            juce::roundToInt (area.getHeight() - juce::jmin (area.getHeight(), 5.0f)) });
}
