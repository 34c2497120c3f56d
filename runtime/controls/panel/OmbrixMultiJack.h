#pragma once

#include "runtime/controls/base/OmbrixComponent.h"
#include "runtime/controls/skins/SkinImageSet.h"

class OmbrixJack;
class Module;

// A platter that bundles jacks of one kind, its sub-jacks. It grows by one
// sub-jack (through its Java peer) when the last free one is patched and
// gives one back when it has more than six and two are free. Records and
// undo steps name a sub-jack by the platter's name and the sub-jack's index.
//
// Sub-jacks that Java made are controls of the module, which deletes them;
// the six of a placeholder platter belong to the platter.
//
// Message thread, except the create native (which holds the lock).
class OmbrixMultiJack : public juce::Component,
                        public OmbrixComponent,
                        public juce::MultiTimer
{
public:
    // The platter a Java module makes: no sub-jacks until Java adds them.
    OmbrixMultiJack (OmbrixObjects* globals, Module* module, int jackKind);
    OmbrixMultiJack (OmbrixObjects* globals, int jackKind) : OmbrixMultiJack (globals, nullptr, jackKind) {}
    // The placeholder form: six sub-jacks of its own.
    static std::unique_ptr<OmbrixMultiJack> CreatePlaceholder (OmbrixObjects* globals, Module* module, int jackKind);
    ~OmbrixMultiJack() override;

    // The way in for every sub-jack: hidden while it moves in, held weakly,
    // a child of the platter, placed in the row and given the platter's skin.
    virtual void AddJackComponent (OmbrixJack* jack);
    // Asks the Java peer for one more sub-jack; the new one, or null.
    virtual OmbrixJack* AddJack (bool withUndo);
    // Gives the sub-jack back: the Java peer hears of it and the jack leaves
    // the platter and its module at once; it is deleted a little later on
    // the message thread, so a caller inside the jack returns safely. False
    // when no sub-jack has the ID (or Java answered false).
    virtual bool RemoveJack (juce::uint32 jackComponentID, bool withUndo);
    // The first sub-jack without a cable; one more from Java when all have one.
    OmbrixJack* FindFreeJack();
    // Asks Java for as many sub-jacks as are missing up to n.
    void EnsureJackCount (int n);

    int GetNumJacks() const noexcept { return subJacks.size(); }
    OmbrixJack* GetJack (int index) const;
    int IndexOfJack (const OmbrixJack* jack) const;
    bool MoveJack (OmbrixJack* jack, int newIndex);
    OmbrixJack* FindJackByID (juce::uint32 componentID) const;
    int CountConnectedJacks() const;
    OmbrixJack* GetFirstConnectedJack() const;
    bool HasConnectedJack() const { return GetFirstConnectedJack() != nullptr; }
    int GetJackKind() const noexcept { return jackKind; }
    // The kind that takes a cable from the first sub-jack.
    int GetConnectableJackType() const;
    // The platter opens with its own part of the program; until then it is
    // always closed.
    bool IsOpen() const noexcept { return open; }
    // Repaints the cables of every sub-jack.
    void RepaintCables();

    // Set by the cable layer while it greys the platter during a gesture.
    bool dragDisabled = false;
    // The peer's "AssignBus", "AddJack" and "RemoveJack".
    jmethodID javaAssignBus = nullptr, javaAddJack = nullptr, javaRemoveJack = nullptr;
    // The width and height of one sub-jack's cell.
    int cellSize = 31;

    // ---- OmbrixComponent
    bool SavesState() override { return true; }
    void ApplySkin (Skin& newSkin) override;
    juce::String GetSkinType() override;
    void ReleaseSkinAndDelete() override { delete this; }
    void SetName (const juce::String& newName) override;

    // ---- juce::Component, juce::MultiTimer
    void paint (juce::Graphics& g) override;
    void resized() override { Layout(); }
    void enablementChanged() override { repaint(); }
    bool hitTest (int x, int y) override;
    void timerCallback (int timerID) override;

private:
    void Layout();
    jlong CallJavaAddJack();

    const int jackKind;
    bool open = false;
    SkinImageSet closedImages;
    juce::Array<juce::WeakReference<OmbrixJack>> subJacks;
    juce::Array<juce::WeakReference<OmbrixJack>> pendingDeletion;
    juce::OwnedArray<OmbrixJack> ownJacks;

    JUCE_DECLARE_WEAK_REFERENCEABLE (OmbrixMultiJack)
    JUCE_DECLARE_NON_COPYABLE (OmbrixMultiJack)
};
