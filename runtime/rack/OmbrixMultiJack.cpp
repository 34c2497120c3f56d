/*
 * Manages the sub-jacks of a multi-jack: adding, removing, ordering and finding them, and passing
 * skin, name and cable updates on. The list holds weak references, so an entry can turn null and
 * the loops test each one. To add a jack, the platter asks the Java peer and looks up the ID it
 * answers with. To remove one, it records the undo step, tells Java, detaches the jack from module
 * and platter, and leaves the deletion to a later timer run.
 */
#include "runtime/rack/OmbrixMultiJack.h"
#include "runtime/rack/OmbrixJack.h"
#include "runtime/rack/Cable.h"
#include "runtime/rack/Module.h"
#include "runtime/controls/base/RuntimeHelpers.h"
#include "runtime/engine/JavaEngine.h"
#include "runtime/rack/MultiJackUndo.h"

OmbrixMultiJack::OmbrixMultiJack (OmbrixObjects* globalsRecord, Module* module, int kind)
    : OmbrixComponent (globalsRecord, this), jackKind (kind), closedImages (this, {}), platterImages (this, "jackplatter")
{
    ownerModule = module;
    addComponentListener (this);
    setBufferedToImage (true);
}

std::unique_ptr<OmbrixMultiJack> OmbrixMultiJack::CreatePlaceholder (OmbrixObjects* globalsRecord, Module* module, int kind)
{
    // Each jack enters ownJacks before AddJackComponent sees it, and that membership is what makes
    // it take cellSize as its size.
    auto platter = std::make_unique<OmbrixMultiJack> (globalsRecord, module, kind);
    // These sub-jacks are no controls of the module: the platter keeps them.
    for (int i = 0; i < 6; ++i)
        platter->AddJackComponent (platter->ownJacks.add (new OmbrixJack (module, kind)));
    return platter;
}

OmbrixMultiJack::~OmbrixMultiJack()
{
    // Off its bus first, while the bus manager can still count it out.
    AssignBus (0, false);
    // The listener and the timers go before the jacks, so that none of their callbacks meets a
    // platter that is half taken down.
    removeComponentListener (this);
    for (int id : { (int) hoverTimer, (int) animationTimer, (int) closeTimer, (int) highlightTimer })
        stopTimer (id);
    stopTimer (deletionTimer);
    for (auto& entry : subJacks)
        if (auto* jack = entry.get())
            removeChildComponent (jack);
    subJacks.clear();
    pendingDeletion.clear();
    ownJacks.clear();
    masterReference.clear();
}

// ---- Sub-jacks

void OmbrixMultiJack::AddJackComponent (OmbrixJack* jack)
{
    // A null jack or one already listed is ignored, which keeps the list free of duplicates.
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED
    if (jack == nullptr || IndexOfJack (jack) >= 0)
        return;
    jack->setVisible (false);
    const int before = subJacks.size();
    subJacks.add (jack);
    addChildComponent (jack, before);
    // A jack Java made takes the platter's size; one that arrives before the
    // platter has a size gets it when the platter is sized (resized), so that
    // a module's first sub-jack is as large as the jack the module placed.
    if (ownJacks.contains (jack))
        jack->setSize (cellSize, cellSize);
    else if (jack->getWidth() == 0)
        jack->setSize (getWidth(), getHeight());
    jack->setTopLeftPosition (0, 0);
    // Once there is a skin, the first sub-jack's size overrides the one chosen above. It is set
    // before ApplySkin because a MIDI jack works out its plug metric from its width there.
    if (skin.HasID())
    {
        if (auto* first = GetJack (0); first != nullptr && first != jack)
            jack->setSize (first->getWidth(), first->getHeight());
        jack->ApplySkin (skin);
    }
    // A sub-jack that arrives while the platter is open takes its place on
    // the circle at once.
    if (open || animating)
    {
        jack->setVisible (true);
        ArrangeOnCircle();
    }
}

jlong OmbrixMultiJack::CallJavaAddJack()
{
    // An answer of 0 means that no jack was made; AddJack turns it into null.
    if (javaAddJack == nullptr || javaPeer == nullptr)
        return 0;
    auto* env = PrepareJavaCall();
    if (env == nullptr)
        return 0;
    const jlong id = env->CallLongMethod (javaPeer, javaAddJack);
    LogJavaCallFailure (env, "Exception occurred calling long method.");
    return id;
}

OmbrixJack* OmbrixMultiJack::AddJack (bool withUndo)
{
    const jlong id = CallJavaAddJack();
    if (id == 0)
        return nullptr;
    // This finds the jack only if it joined the list during the Java call. Otherwise the answer is
    // null and no undo step is recorded.
    auto* jack = FindJackByID ((juce::uint32) id);
    if (jack != nullptr && withUndo)
        if (auto* undo = GetUndoManager())
            undo->perform (new MultiJackUndo (globals, MultiJackUndo::jackAdded, jack));
    return jack;
}

bool OmbrixMultiJack::RemoveJack (juce::uint32 jackComponentID, bool withUndo)
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED
    auto* jack = FindJackByID (jackComponentID);
    if (jack == nullptr)
        return false;
    // The step comes before any detaching, because MultiJackUndo reads the module, platter and
    // index from the jack. Its first perform changes nothing, so the removal itself still happens
    // below.
    if (withUndo)
        if (auto* undo = GetUndoManager())
            undo->perform (new MultiJackUndo (globals, MultiJackUndo::jackRemoved, jack));

    // This is Java's reply alone: the jack is taken off the platter even when the reply is false
    // or there is no engine to ask.
    bool answer = false;
    if (auto* engine = JavaEngine::GetExistingInstance(); engine != nullptr && javaRemoveJack != nullptr && javaPeer != nullptr)
        answer = engine->CallBooleanMethod (javaPeer, javaRemoveJack, (jlong) jackComponentID);

    juce::WeakReference<OmbrixJack> gone (jack);
    OwnedControl handedBack;
    if (auto* module = jack->GetModule())
    {
        module->RemoveJack (jack);
        handedBack = module->RemoveOmbrixComponent (jack);
    }
    // Leaving the module may have deleted the jack. Its pointer must not be used then, and its
    // list entry reads as null.
    if (gone == nullptr)
        return answer;
    removeChildComponent (jack);
    subJacks.removeFirstMatchingValue (gone);
    // A jack of the platter's own leaves ownJacks without being deleted, so handedBack becomes its
    // only owner.
    if (handedBack == nullptr && ownJacks.contains (jack))
        handedBack.reset (ownJacks.removeAndReturn (ownJacks.indexOf (jack)));
    // A jack can cause its own removal, from SetCableID through ResizeMultiJack, and deleting it
    // here would destroy an object whose method is still running. It waits for the timer, started
    // at 200 ms, and removals made meanwhile share that run.
    if (handedBack != nullptr)
        pendingDeletion.push_back (std::move (handedBack));
    if (! isTimerRunning (deletionTimer))
        startTimer (deletionTimer, 200);
    if (open || animating)
        ArrangeOnCircle();
    return answer;
}

void OmbrixMultiJack::DeletePendingJacks()
{
    stopTimer (deletionTimer);
    // The list is moved out before anything is destroyed, so a removal set off by a destructor
    // would add to a fresh list and not to the one being cleared.
    auto waiting = std::move (pendingDeletion);
    pendingDeletion.clear();
    waiting.clear();
}

OmbrixJack* OmbrixMultiJack::FindFreeJack()
{
    for (auto& entry : subJacks)
        if (auto* jack = entry.get())
            if (jack->GetCable() == nullptr)
                return jack;
    // With every jack patched a new one is made as an undoable step; the result is null if Java
    // makes none.
    return AddJack (true);
}

void OmbrixMultiJack::EnsureJackCount (int n)
{
    // The count is taken once, because the list can grow inside the loop. With 4 jacks and n = 6
    // Java is asked twice, and a failed call is not retried.
    const int count = subJacks.size();
    for (int i = count; i < n; ++i)
        CallJavaAddJack();
}

OmbrixJack* OmbrixMultiJack::GetJack (int index) const
{
    return juce::isPositiveAndBelow (index, subJacks.size()) ? subJacks.getReference (index).get() : nullptr;
}

int OmbrixMultiJack::IndexOfJack (const OmbrixJack* jack) const
{
    // Without this test a null argument would match the first entry whose jack has been deleted.
    if (jack == nullptr)
        return -1;
    for (int i = 0; i < subJacks.size(); ++i)
        if (subJacks.getReference (i).get() == jack)
            return i;
    return -1;
}

bool OmbrixMultiJack::MoveJack (OmbrixJack* jack, int newIndex)
{
    const int current = IndexOfJack (jack);
    if (newIndex == current || newIndex < 0 || newIndex >= subJacks.size())
        return false;
    if (current < 0)
        return true;
    // The jacks between the two places shift by one: moving index 5 to 2 pushes those at 2, 3 and
    // 4 to 3, 4 and 5.
    subJacks.move (current, newIndex);
    if (open || animating)
        ArrangeOnCircle();
    return true;
}

OmbrixJack* OmbrixMultiJack::FindJackByID (juce::uint32 id) const
{
    for (auto& entry : subJacks)
        if (auto* jack = entry.get())
            if (jack->OmbrixComponent::componentID == id)
                return jack;
    return nullptr;
}

int OmbrixMultiJack::CountConnectedJacks() const
{
    // A jack counts when its cable can be found, not merely when its ID is set.
    // OmbrixJack::ResizeMultiJack decides on growing and shrinking from this number.
    int count = 0;
    for (auto& entry : subJacks)
        if (auto* jack = entry.get())
            if (jack->GetCable() != nullptr)
                ++count;
    return count;
}

OmbrixJack* OmbrixMultiJack::GetFirstConnectedJack() const
{
    for (auto& entry : subJacks)
        if (auto* jack = entry.get())
            if (jack->GetCable() != nullptr)
                return jack;
    return nullptr;
}

int OmbrixMultiJack::GetConnectableJackType() const
{
    auto* first = GetJack (0);
    // The numbers are OmbrixJack::Kind values, and the first sub-jack speaks for all. An empty
    // platter uses 6, which falls to the default and gives 2, as midiOutput (3) does.
    switch (first != nullptr ? first->GetKind() : 6)
    {
        case 1: return 0;
        case 0: return 1;
        case 2: return 3;
        case 4: return 5;
        case 5: return 4;
        default: return 2;
    }
}

void OmbrixMultiJack::RepaintCables()
{
    repaint();
    for (auto& entry : subJacks)
        if (auto* jack = entry.get())
            if (auto* cable = jack->GetCable())
                cable->RepaintCable();
}

void OmbrixMultiJack::UpdateCableEnds()
{
    for (auto& entry : subJacks)
        if (auto* jack = entry.get())
            if (auto* cable = jack->GetCable())
                cable->UpdateEndPoints (true, true);
}

// ---- Skin and name

void OmbrixMultiJack::ApplySkin (Skin& newSkin)
{
    closedImages.LoadFromSkin (newSkin, "jack");
    for (auto& entry : subJacks)
        if (auto* jack = entry.get())
            jack->ApplySkin (newSkin);
    repaint();
}

juce::String OmbrixMultiJack::GetSkinType()
{
    // The platter's own kind is used here, so the skin type is known even before the first
    // sub-jack arrives.
    return OmbrixJack::SkinTypeForKind (jackKind);
}

void OmbrixMultiJack::SetName (const juce::String& newName)
{
    // MultiJackUndo finds the platter by this name, and the sub-jacks are kept in step with it.
    OmbrixComponent::SetName (newName);
    for (auto& entry : subJacks)
        if (auto* jack = entry.get())
            jack->SetName (newName);
}

// ---- Component

bool OmbrixMultiJack::hitTest (int x, int y)
{
    if (getLocalBounds().contains (x, y))
        return true;
    // Sub-jack bounds are in the platter's coordinates already, so x and y need no conversion.
    // Visibility is not tested: a hidden sub-jack's bounds count too.
    for (auto& entry : subJacks)
        if (auto* jack = entry.get())
            if (jack->getBounds().contains (x, y))
                return true;
    return false;
}
