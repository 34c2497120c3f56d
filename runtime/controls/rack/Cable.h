#pragma once

#include "platform/JuceIncludes.h"
#include <jni.h>

class OmbrixJack;
class OmbrixObjects;

// A patch cable between two jacks, as far as the jacks see it: its ID, the
// Java cable object that the jacks hand to their peers, its colour and its two
// ends. The ends are held weakly, so a cable never names a jack that is gone.
// Message thread, except reading the ID and the Java peer.
class Cable
{
public:
    // The cable type follows the jacks' kinds: 0 audio, 1 MIDI, 2 poly.
    static int CableTypeForJackKind (int jackKind) noexcept { return juce::jlimit (0, 2, jackKind / 2); }

    // Takes over the global reference of the Java cable object (may be null).
    Cable (int id, int type, jobject javaPeer, OmbrixJack* jack1, OmbrixJack* jack2, juce::Colour colour);
    ~Cable();

    int GetID() const noexcept { return id; }
    int GetType() const noexcept { return type; }
    jobject GetJavaPeer() const noexcept { return javaPeer; }

    OmbrixJack* GetJack1() const;
    OmbrixJack* GetJack2() const;
    void SetJack1 (OmbrixJack* jack);
    void SetJack2 (OmbrixJack* jack);
    // True when either end is the jack.
    bool IsPluggedInto (const OmbrixJack* jack) const;
    // The other end's jack, or null.
    OmbrixJack* GetOtherEnd (const OmbrixJack* jack) const;

    juce::Colour GetColour() const noexcept { return colour; }
    void SetColour (juce::Colour newColour);

    // A hidden cable is not drawn (while a text editor it would cover is in
    // use). Repaints the cable's area in its layer.
    bool IsHidden() const noexcept { return hidden; }
    void SetHidden (bool shouldBeHidden);

    // Draws the plug of the named end over the jack, in the jack's own
    // coordinates. The last flag asks for the plug's shading.
    void PaintPlugs (juce::Graphics& g, const OmbrixJack& jack, bool firstEnd, bool secondEnd, bool shaded) const;

private:
    const int id;
    const int type;
    jobject javaPeer = nullptr;
    juce::WeakReference<OmbrixJack> jack1, jack2;
    juce::Colour colour;
    bool hidden = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Cable)
};

// The undo step of a cable colour change: it finds the cable again by its ID
// in the cable layer of the record and sets the new colour, or the old one.
class CableUndo : public juce::UndoableAction
{
public:
    CableUndo (OmbrixObjects* globals, Cable* cable, juce::Colour newColour);

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 1; }

private:
    bool Apply (juce::Colour colourToSet);

    OmbrixObjects* globals;
    int cableID;
    juce::Colour oldColour, newColour;
};
