/*
 * Keeps an ordered row of jacks as children of one platter, each held by weak reference, so a jack
 * deleted elsewhere reads as null. Growth goes through Java: CallJavaAddJack returns an ID, and
 * AddJack looks that ID up among the jacks that AddJackComponent has entered. Removal takes a jack
 * out of the row at once and parks it in pendingDeletion until timerCallback deletes it. List
 * order decides positions, indexes and which jack a search finds first, so AddJackComponent,
 * MoveJack and RemoveJack lay the row out again.
 */
#include "runtime/controls/panel/OmbrixMultiJack.h"
#include "runtime/controls/panel/OmbrixJack.h"
#include "runtime/controls/rack/Cable.h"
#include "runtime/controls/rack/Module.h"
#include "runtime/controls/base/RuntimeHelpers.h"
#include "runtime/engine/JavaEngine.h"

namespace MultiJackTimers
{
    constexpr int deletion = 13;
}

OmbrixMultiJack::OmbrixMultiJack (OmbrixObjects* globalsRecord, Module* module, int kind)
    : OmbrixComponent (globalsRecord, this), jackKind (kind), closedImages (this, {})
{
    ownerModule = module;
    // JUCE caches the platter's drawing in an image from here on, so a changed look shows only
    // after repaint().
    setBufferedToImage (true);
}

std::unique_ptr<OmbrixMultiJack> OmbrixMultiJack::CreatePlaceholder (OmbrixObjects* globalsRecord, Module* module, int kind)
{
    // ownJacks.add hands back the pointer it has just taken ownership of; AddJackComponent then
    // keeps only a weak reference to it.
    auto platter = std::make_unique<OmbrixMultiJack> (globalsRecord, module, kind);
    // These sub-jacks are no controls of the module: the platter keeps them.
    for (int i = 0; i < 6; ++i)
        platter->AddJackComponent (platter->ownJacks.add (new OmbrixJack (module, kind)));
    return platter;
}

OmbrixMultiJack::~OmbrixMultiJack()
{
    // Stopped first so that no deletion callback runs while the lists are taken apart.
    stopTimer (MultiJackTimers::deletion);
    // Jacks that the platter doesn't own can outlive it, so they are detached before it goes.
    for (auto& entry : subJacks)
        if (auto* jack = entry.get())
            removeChildComponent (jack);
    subJacks.clear();
    pendingDeletion.clear();
    ownJacks.clear();
    // Turns weak references to the platter null before its members and bases are destroyed.
    masterReference.clear();
}

// ---- Sub-jacks

void OmbrixMultiJack::AddJackComponent (OmbrixJack* jack)
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED
    if (jack == nullptr || IndexOfJack (jack) >= 0)
        return;
    jack->setVisible (false);
    // Read before the add, this is the index the jack gets in the list, and it is passed on as its
    // child index.
    const int before = subJacks.size();
    subJacks.add (jack);
    addChildComponent (jack, before);
    if (skin.HasID())
        jack->ApplySkin (skin);
    // The sub-jacks stand side by side until the platter can open.
    Layout();
    jack->setVisible (true);
}

jlong OmbrixMultiJack::CallJavaAddJack()
{
    // 0 means "no jack": AddJack turns it into null.
    if (javaAddJack == nullptr || javaPeer == nullptr)
        return 0;
    auto* env = PrepareJavaCall();
    if (env == nullptr)
        return 0;
    const jlong id = env->CallLongMethod (javaPeer, javaAddJack);
    LogJavaCallFailure (env, "Exception occurred calling long method.");
    return id;
}

// The lookup finds the new jack only if it went through AddJackComponent before the Java call
// returned; otherwise the result is null.
OmbrixJack* OmbrixMultiJack::AddJack (bool withUndo)
{
    juce::ignoreUnused (withUndo);
    const jlong id = CallJavaAddJack();
    if (id == 0)
        return nullptr;
    // The platter's undo step for an added sub-jack comes with its menu.
    return FindJackByID ((juce::uint32) id);
}

bool OmbrixMultiJack::RemoveJack (juce::uint32 jackComponentID, bool withUndo)
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED
    juce::ignoreUnused (withUndo);
    auto* jack = FindJackByID (jackComponentID);
    if (jack == nullptr)
        return false;

    // Java's answer only becomes the return value. The jack is removed whatever Java says.
    bool answer = false;
    if (auto* engine = JavaEngine::GetExistingInstance(); engine != nullptr && javaRemoveJack != nullptr && javaPeer != nullptr)
        answer = engine->CallBooleanMethod (javaPeer, javaRemoveJack, (jlong) jackComponentID);

    // The module calls below may delete the jack, so the raw pointer may be used again only after
    // this reference proves it still exists.
    juce::WeakReference<OmbrixJack> gone (jack);
    if (auto* module = jack->GetModule())
    {
        module->RemoveJack (jack);
        module->RemoveOmbrixComponent (jack);
    }
    if (gone == nullptr)
        return answer;
    removeChildComponent (jack);
    subJacks.removeFirstMatchingValue (gone);
    pendingDeletion.add (gone);
    // A running timer is not restarted, so later removals join the same batch: jacks removed at 0
    // and 150 ms are both deleted at about 200 ms.
    if (! isTimerRunning (MultiJackTimers::deletion))
        startTimer (MultiJackTimers::deletion, 200);
    Layout();
    return answer;
}

void OmbrixMultiJack::timerCallback (int timerID)
{
    if (timerID != MultiJackTimers::deletion)
        return;
    // JUCE timers repeat until stopped. Stopping before the deletions also lets a RemoveJack
    // reached from one of them start a new round.
    stopTimer (MultiJackTimers::deletion);
    // The list is moved out first, so a removal during the loop goes into the fresh member list
    // and not into the array being walked.
    auto waiting = std::move (pendingDeletion);
    pendingDeletion = {};
    for (auto& entry : waiting)
        if (auto* jack = entry.get())
        {
            // An owned jack must be deleted through ownJacks, or the array would keep a dangling
            // pointer and delete it again.
            if (ownJacks.contains (jack))
                ownJacks.removeObject (jack);
            else
                jack->ReleaseSkinAndDelete();
        }
}

OmbrixJack* OmbrixMultiJack::FindFreeJack()
{
    for (auto& entry : subJacks)
        if (auto* jack = entry.get())
            if (jack->GetCable() == nullptr)
                return jack;
    // Reached when every jack has a cable or the row is empty. The result can still be null, so
    // callers must check it.
    return AddJack (true);
}

void OmbrixMultiJack::EnsureJackCount (int n)
{
    // The number of calls is fixed up front, so a Java side that adds nothing can't keep the loop
    // going. With 4 jacks and n = 6 it calls twice; with n at or below the count it does nothing.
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
    // The jacks in between shift by one: moving index 0 to 2 turns A B C D into B C A D.
    subJacks.move (current, newIndex);
    Layout();
    return true;
}

OmbrixJack* OmbrixMultiJack::FindJackByID (juce::uint32 id) const
{
    // The base class is spelled out because juce::Component has a componentID of its own, which
    // would make the plain name ambiguous.
    for (auto& entry : subJacks)
        if (auto* jack = entry.get())
            if (jack->OmbrixComponent::componentID == id)
                return jack;
    return nullptr;
}

int OmbrixMultiJack::CountConnectedJacks() const
{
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
    // Kinds pair up as 0 with 1, 2 with 3 and 4 with 5. Kind 3 is answered by the default, and so
    // is the 6 that stands for an empty platter; both give 2.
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
    return OmbrixJack::SkinTypeForKind (jackKind);
}

void OmbrixMultiJack::SetName (const juce::String& newName)
{
    OmbrixComponent::SetName (newName);
    for (auto& entry : subJacks)
        if (auto* jack = entry.get())
            jack->SetName (newName);
}

// ---- Component

void OmbrixMultiJack::Layout()
{
    // x advances only for jacks that still exist, so a null entry leaves no gap. With cells of 31
    // the jacks sit at 0, 31, 62 and so on.
    int x = 0;
    for (auto& entry : subJacks)
        if (auto* jack = entry.get())
        {
            jack->setBounds (x, 0, cellSize, cellSize);
            x += cellSize;
        }
}

bool OmbrixMultiJack::hitTest (int x, int y)
{
    if (getLocalBounds().contains (x, y))
        return true;
    for (auto& entry : subJacks)
        if (auto* jack = entry.get())
            if (jack->getBounds().contains (x, y))
                return true;
    return false;
}

void OmbrixMultiJack::paint (juce::Graphics& g)
{
    // Without a skin image the platter falls back to a plain rounded rectangle, darker when
    // disabled.
    if (closedImages.HasNormal())
    {
        closedImages.Draw (g, isEnabled() ? 0 : 3, false, 0.0f);
        return;
    }
    g.setColour (isEnabled() ? juce::Colours::darkgrey : juce::Colours::darkgrey.darker (0.6f));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);
}
