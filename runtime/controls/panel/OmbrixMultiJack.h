#pragma once

#include "runtime/controls/base/OmbrixComponent.h"

class OmbrixJack;

// The least of a multi-jack that its sub-jacks need: a platter that holds
// jacks of one kind side by side, grows by one jack when all of them are
// patched and gives a free jack back when it holds more than it needs.
//
// Message thread.
class OmbrixMultiJack : public juce::Component,
                        public OmbrixComponent
{
public:
    OmbrixMultiJack (OmbrixObjects* globals, int jackKind);
    ~OmbrixMultiJack() override;

    // Takes the jack as a sub-jack: hidden while it moves in, held weakly,
    // a child of the platter, placed in the row and drawn with the platter's
    // jack skin.
    virtual void AttachJack (OmbrixJack* jack);
    // Adds a sub-jack through the Java peer's "AddJack" and returns the newest
    // sub-jack (null when none came).
    virtual OmbrixJack* AddJack (bool undoable);
    // Gives the sub-jack back: the Java peer's "RemoveJack" hears of it, the
    // jack leaves the platter and its module and the row closes up. The jack
    // itself is deleted later on the message thread, so a caller inside the
    // jack returns safely.
    virtual void RemoveJack (juce::uint32 jackComponentID, bool undoable);

    int GetNumJacks() const noexcept { return subJacks.size(); }
    OmbrixJack* GetJack (int index) const;
    int CountConnectedJacks() const;
    int GetJackKind() const noexcept { return jackKind; }

    juce::String GetSkinType() override { return "jackplatter"; }
    void ReleaseSkinAndDelete() override { delete this; }
    void paint (juce::Graphics& g) override;
    void resized() override { Layout(); }

    // The width and height of one sub-jack's cell.
    int cellSize = 31;

private:
    void Layout();

    const int jackKind;
    juce::Array<juce::WeakReference<OmbrixJack>> subJacks;

    JUCE_DECLARE_WEAK_REFERENCEABLE (OmbrixMultiJack)
    JUCE_DECLARE_NON_COPYABLE (OmbrixMultiJack)
};
