/*
 * Tests the queue that carries control changes from other threads to the message thread. A change
 * enters it either as a record passed to AddUpdate or as a value parked in a slot on the control,
 * which is then marked; GetNumPending counts both, and ApplyPendingNow or the queue's timer
 * applies them. The test body runs on the message thread: it joins its worker threads before it
 * looks, applies the batch, and reads back the calls that a RecordingControl logged. The rack owns
 * its controls, so removing one deletes it even while changes for it are still waiting.
 */
#include "runtime/controls/base/TSUpdateRecords.h"
#include "runtime/controls/panel/OmbrixLabel.h"
#include "runtime/controls/panel/OmbrixLED.h"
#include "ControlTestSupport.h"
#include "SkinFixtures.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <thread>

namespace
{
    // The test knob skin written to a folder the resource store searches,
    // and read once.
    struct KnobSkinOnDisk
    {
        // The file has to be written before the load, which finds it by its bare name. A failed
        // load only leaves the flag false, so each test asserts the flag before it relies on the
        // skin.
        KnobSkinOnDisk()
        {
            SkinFixtures::WriteKnobSkin (folder);
            loaded = onDisk.LoadFromFile ("knob.skin");
        }
        // Declared before the skin, so it is built first and destroyed last.
        SkinFixtures::Folder folder;
        Skin onDisk;
        bool loaded = false;
        // Must be the ID that the written skin carries, because tests compare it with the ID of
        // the skin a control ends up with.
        const juce::Uuid id { SkinFixtures::Id (0x5111) };
    };

    // The log comes back as a copy. A list fetched before an apply does not grow with it, so tests
    // fetch it again afterwards.
    std::vector<RecordingControl::Call> ValueCalls (RecordingControl& c)
    {
        return c.Calls();
    }
}

TEST (UpdateQueue, NewestOfEachKindAndPropertyPerControl)
{
    TestRack rack;
    auto* a = rack.AddControl ("a");
    auto* b = rack.AddControl ("b");
    auto& queue = rack.cabinet.GetUpdateQueue();

    // The value and the height are replaced after the width was queued: the
    // newest of each takes the place of the older one at the end of the
    // queue, so they are applied after the width.
    queue.AddUpdate (std::make_unique<TSSetValue> (a, 0.1, false, true));
    // The same kind of record as the one before, but for another control, so it replaces nothing.
    queue.AddUpdate (std::make_unique<TSSetValue> (b, 0.5, false, true));
    queue.AddUpdate (std::make_unique<TSSetDoublePropertyValue> (a, 8.0, "height", false, true));
    // Records for properties are told apart by property name as well: the width leaves the queued
    // height in place.
    queue.AddUpdate (std::make_unique<TSSetDoublePropertyValue> (a, 7.0, "width", false, false));
    queue.AddUpdate (std::make_unique<TSSetValue> (a, 0.2, false, true));
    queue.AddUpdate (std::make_unique<TSSetValue> (a, 0.3, false, false));
    queue.AddUpdate (std::make_unique<TSSetDoublePropertyValue> (a, 9.0, "height", false, true));
    queue.AddUpdate (std::make_unique<TSEnable> (a, false));
    queue.AddUpdate (std::make_unique<TSRepainter> (a, juce::Rectangle<int> (0, 0, 5, 5)));
    queue.AddUpdate (std::make_unique<TSSetVisible> (b, false));
    // Ten records went in and three were replaced: two values and one height of the first control.
    // That leaves five for it (width, value, height, enable, repaint) and two for the other
    // (value, visibility).
    EXPECT_EQ (queue.GetNumPending(), 7);

    queue.ApplyPendingNow();
    auto calls = ValueCalls (*a);
    // Five records were applied to this control, but enabling and repainting are not logged as
    // calls, which leaves the width, the value and the height.
    ASSERT_EQ (calls.size(), 3u);
    EXPECT_EQ (calls[0].property, "width");
    EXPECT_EQ (calls[0].value, 7.0);
    EXPECT_TRUE (calls[0].onMessageThread);
    EXPECT_EQ (calls[1].property, "");
    EXPECT_EQ (calls[1].value, 0.3);
    EXPECT_EQ (calls[2].property, "height");
    EXPECT_EQ (calls[2].value, 9.0);
    // Each record applies the display choice it was queued with, and none
    // tells Java again.
    for (size_t i = 0; i < calls.size(); ++i)
    {
        // Index 2 is the height, queued with true as its last argument. The final value 0.3 was
        // queued with false, and the true of the replaced 0.1 and 0.2 does not carry over to it.
        // Values in slots differ here: they remember a display request made earlier in the same
        // tick.
        EXPECT_EQ (calls[i].update, i == 2) << i;
        EXPECT_FALSE (calls[i].notify) << i;
    }
    EXPECT_FALSE (a->isEnabled());          // a repaint did not displace the enable
    EXPECT_FALSE (b->isVisible());
    ASSERT_EQ (ValueCalls (*b).size(), 1u);
    EXPECT_EQ (queue.GetNumPending(), 0);

    // The timer applies the next batch on its own.
    queue.AddUpdate (std::make_unique<TSSetValue> (b, 0.9, false, true));
    // The timer needs a running message loop, so the test pumps messages instead of applying by
    // hand. Two calls are expected: 0.5 from the first batch and 0.9 now.
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return ValueCalls (*b).size() == 2; }));
}

// A record can outlive its control or be aimed at a control of the wrong kind. In both cases
// applying it has to be a quiet no-op, since the thread that posted it cannot know what happens
// before the tick.
TEST (UpdateQueue, RecordsForDeletedControlsAndOtherKindsDoNothing)
{
    TestRack rack;
    auto* gone = rack.AddControl ("gone");
    auto& queue = rack.cabinet.GetUpdateQueue();
    queue.AddUpdate (std::make_unique<TSSetValue> (gone, 1.0, false, true));
    queue.AddUpdate (std::make_unique<TSUpdateSkin> (gone, juce::Uuid()));
    queue.AddUpdate (std::make_unique<TSEnable> (gone, false));
    // Deletes the control while three records for it are queued. They hold it weakly, so the apply
    // below finds no target.
    rack.owned.removeObject (gone);
    queue.ApplyPendingNow();   // nothing to touch, nothing crashes

    auto* plain = rack.AddControl ("plain");
    // A label text sent to a control that is not a label: neither its name nor anything else may
    // take the text.
    queue.AddUpdate (std::make_unique<TSSetLabelText> (plain, "text"));
    queue.ApplyPendingNow();
    EXPECT_EQ (plain->getName(), "plain");

    // Declared after the rack, so it is destroyed before the objects it was given a pointer to.
    OmbrixLabel label (&rack.objects);
    queue.AddUpdate (std::make_unique<TSSetLabelText> (&label, "hello"));
    queue.ApplyPendingNow();
    EXPECT_EQ (label.getText(), "hello");
}

// Cleared or left behind by their queue, pending changes are never applied:
// neither the queued records nor the values waiting in the controls' slots.
TEST (UpdateQueue, ClearedOrDestroyedQueuesApplyNothing)
{
    TestRack rack;
    auto* control = rack.AddControl ("c");
    auto& queue = rack.cabinet.GetUpdateQueue();
    // Called off the message thread without notification, this logs no call; it parks 0.75 in the
    // control's slot and marks it. The join makes sure the mark is there before the count below.
    std::thread ([&] { control->SetValueThreadSafe (0.75, true, false); }).join();
    queue.AddUpdate (std::make_unique<TSEnable> (control, false));
    queue.AddUpdate (std::make_unique<TSSetDoublePropertyValue> (control, 2.0, "angle", false, true));
    // One marked slot plus two records.
    EXPECT_EQ (queue.GetNumPending(), 3);

    queue.ClearPending();
    EXPECT_EQ (queue.GetNumPending(), 0);
    // With no repaint waiting, the area reported for a control is the empty rectangle.
    EXPECT_EQ (queue.GetPendingValue (control), juce::Rectangle<int>());
    // The return value tells whether there was anything to apply, so after a clear it is false.
    EXPECT_FALSE (queue.ApplyPendingNow());
    EXPECT_TRUE (control->Calls().empty());
    EXPECT_TRUE (control->isEnabled());

    {
        // A second queue with its own lifetime: the end of the block destroys it with two records
        // pending. The checks after the block would fail if its destructor flushed them.
        ThreadSafeOmbrixComponentManager own;
        own.AddUpdate (std::make_unique<TSEnable> (control, false));
        own.AddUpdate (std::make_unique<TSSetVisible> (control, false));
        EXPECT_EQ (own.GetNumPending(), 2);
    }
    EXPECT_TRUE (control->isEnabled());
    EXPECT_TRUE (control->isVisible());
}

TEST (UpdateQueue, SkinUpdateKeepsTheSkinWhenTheResourceIsNoSkin)
{
    KnobSkinOnDisk knobSkin;
    ASSERT_TRUE (knobSkin.loaded);

    TestRack rack;
    auto* control = rack.AddControl ("k");
    auto& queue = rack.cabinet.GetUpdateQueue();
    const auto skinId = knobSkin.id;

    queue.AddUpdate (std::make_unique<TSUpdateSkin> (control, skinId));
    queue.ApplyPendingNow();
    EXPECT_EQ (control->skin.GetID(), skinId);
    // Counts how often a skin was really applied, which shows a needless second application that
    // the skin's ID alone would hide.
    EXPECT_EQ (control->skinsApplied, 1);

    // This ID yields no skin. The record must then leave the control as it was, instead of
    // clearing the skin it already shows.
    queue.AddUpdate (std::make_unique<TSUpdateSkin> (control, juce::Uuid (SkinFixtures::Id (0xa1))));
    queue.ApplyPendingNow();
    EXPECT_EQ (control->skin.GetID(), skinId);
    EXPECT_EQ (control->skinsApplied, 1);
}

// Off the message thread a change is split in two: the notification goes out at once on the
// calling thread, while the change on screen waits for the tick. On the message thread both happen
// within the call.
TEST (ControlBase, ThreadRuleForValuesPropertiesAndRepaints)
{
    TestRack rack;
    auto* control = rack.AddControl ("v");
    auto& queue = rack.cabinet.GetUpdateQueue();

    std::thread ([&]
    {
        control->SetValueThreadSafe (0.5, true, true);
        // Queued without a notification, so this property adds nothing to the log until the tick.
        control->SetDoublePropertyValueThreadSafe (3.0, "angle", true, false);
    }).join();
    auto calls = control->Calls();
    ASSERT_EQ (calls.size(), 1u);   // Java heard of the value at once
    EXPECT_FALSE (calls[0].onMessageThread);
    EXPECT_FALSE (calls[0].update);
    EXPECT_TRUE (calls[0].notify);

    // The queued records come first, then the value from the control's slot.
    queue.ApplyPendingNow();
    calls = control->Calls();
    // The immediate notification, then the property record, then the value from the slot. The last
    // one has its notify flag off, or Java would hear of 0.5 twice.
    ASSERT_EQ (calls.size(), 3u);
    EXPECT_EQ (calls[1].property, "angle");
    EXPECT_TRUE (calls[2].onMessageThread);
    EXPECT_TRUE (calls[2].update);
    EXPECT_FALSE (calls[2].notify);
    EXPECT_EQ (calls[2].value, 0.5);

    // On the message thread the value is set at once.
    control->SetValueThreadSafe (0.25, true, true);
    // The fourth call is there without any apply or pumping in between.
    EXPECT_EQ (control->Calls().size(), 4u);

    // Deferred repaints merge into one area; an empty area is the whole control.
    juce::Rectangle<int> first (0, 0, 10, 10), second (20, 20, 5, 5);
    control->RepaintThreadSafe (first, true);
    control->RepaintThreadSafe (second, true);
    // The smallest rectangle around both areas: it starts at 0, 0 and reaches 20 + 5 = 25 each
    // way. The two requests share one pending entry, as the count on the next line shows.
    EXPECT_EQ (queue.GetPendingValue (control), juce::Rectangle<int> (0, 0, 25, 25));
    EXPECT_EQ (queue.GetNumPending(), 1);
    juce::Rectangle<int> whole;
    control->RepaintThreadSafe (whole, true);
    // The area is passed by reference and an empty one is filled in with the control's bounds, so
    // a caller must not expect its own rectangle to stay empty.
    EXPECT_EQ (whole, juce::Rectangle<int> (0, 0, 50, 50));
    queue.ApplyPendingNow();
}

TEST (ControlBase, IdsListenersNamesAndSkins)
{
    TestRack rack;
    auto* control = rack.AddControl ("first");
    const auto next = OmbrixComponent::PeekNextComponentID();
    EXPECT_GE (control->OmbrixComponent::componentID, OmbrixComponent::firstComponentID);
    EXPECT_EQ (control->getComponentID(), juce::String (control->OmbrixComponent::componentID));

    control->SetComponentID (next + 400, true);
    // An explicit ID beyond the counter pushes the counter to one past it, so IDs handed out later
    // cannot collide with it.
    EXPECT_EQ (OmbrixComponent::PeekNextComponentID(), next + 401);
    control->SetComponentID (50, true);
    // A lower ID leaves the counter alone; moving it back would hand out numbers already in use.
    EXPECT_EQ (OmbrixComponent::PeekNextComponentID(), next + 401);
    EXPECT_EQ (rack.AddControl ("second")->OmbrixComponent::componentID, next + 401);

    struct Watcher : OmbrixComponentListener
    {
        // Keeps the address only. The test compares it after the control is gone and never follows
        // it.
        void ComponentBeingDeleted (OmbrixComponent* c) override { seen = c; }
        OmbrixComponent* seen = nullptr;
    } watcher, other;
    control->AddListener (&watcher);
    control->AddListener (&other);
    control->RemoveListener (&other);
    // Removing a listener that is no longer registered has no effect.
    control->RemoveListener (&other);

    EXPECT_EQ (control->getName(), "first");
    EXPECT_EQ (rack.module->FindComponentByName ("first"), control);

    KnobSkinOnDisk knobSkin;
    ASSERT_TRUE (knobSkin.loaded);
    const auto skinId = knobSkin.id;
    // No skin asked of a control that has none is the skin it has.
    EXPECT_TRUE (control->SetSkin (juce::Uuid::null()));
    EXPECT_EQ (control->skinsApplied, 0);
    EXPECT_TRUE (control->SetSkin (skinId));
    EXPECT_EQ (control->skinsApplied, 1);
    EXPECT_TRUE (control->SetSkin (skinId));       // the same skin is not reloaded
    EXPECT_EQ (control->skinsApplied, 1);
    // An ID that cannot be loaded reports failure and keeps the current skin, as the next line
    // checks.
    EXPECT_FALSE (control->SetSkin (juce::Uuid (SkinFixtures::Id (0x4444))));
    EXPECT_EQ (control->skin.GetID(), skinId);

    rack.owned.removeObject (control);
    EXPECT_EQ (watcher.seen, control);
    EXPECT_EQ (other.seen, nullptr);
}

// Sets the pending fields by hand, as a deferred change would leave them, and lets the message
// loop deliver the asynchronous update that consumes them.
TEST (ControlBase, TheAsynchronousUpdateTakesThePendingRepaintAndSkin)
{
    KnobSkinOnDisk knobSkin;
    ASSERT_TRUE (knobSkin.loaded);
    const auto skinId = knobSkin.id;

    TestRack rack;
    auto* control = rack.AddControl ("a");
    control->repaintPending = true;
    control->pendingRepaintArea = { 1, 1, 4, 4 };
    control->skinChangePending = true;
    control->pendingSkinID = skinId;
    control->triggerAsyncUpdate();
    // The handler clears this flag itself, so the wait ends once it has run. The repaint flag is
    // cleared by then too.
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! control->skinChangePending; }));
    EXPECT_FALSE (control->repaintPending);
    EXPECT_EQ (control->skin.GetID(), skinId);
    EXPECT_EQ (control->skinsApplied, 1);

    // A skin that does not load is not applied, and the flag still clears.
    control->skinChangePending = true;
    control->pendingSkinID = juce::Uuid (SkinFixtures::Id (0x4444));
    control->triggerAsyncUpdate();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! control->skinChangePending; }));
    EXPECT_EQ (control->skinsApplied, 1);
    EXPECT_EQ (control->skin.GetID(), skinId);
}

// A stress test: three threads post records without pause while the message thread makes and
// deletes 30 rounds of 8 controls. It checks for survival and for an empty queue at the end, not
// for particular values.
TEST (ControlBase, ProducersPostWhileControlsAreDeleted)
{
    TestRack rack;
    auto& queue = rack.cabinet.GetUpdateQueue();

    constexpr int rounds = 30;
    constexpr int perRound = 8;
    std::atomic<bool> stop { false };
    std::atomic<int> posted { 0 };

    // The producers only ever hold the controls weakly, as Java threads do
    // through the registry of live controls.
    std::mutex shared;
    std::vector<TSTarget> targets;

    auto producer = [&] (int seed)
    {
        // Seeds 1 to 3 give each producer its own repeatable choices; how the threads interleave
        // still varies.
        juce::Random random (seed);
        while (! stop.load())
        {
            std::vector<TSTarget> now;
            {
                // The lock covers the copying of the list and nothing more. Posting happens
                // outside it, so controls can be deleted in the middle of a producer's pass.
                std::lock_guard<std::mutex> hold (shared);
                now = targets;
            }
            for (auto& t : now)
            {
                switch (random.nextInt (4))
                {
                    case 0:  queue.AddUpdate (std::make_unique<TSSetValue> (t, random.nextDouble(), false, true)); break;
                    case 1:  queue.AddUpdate (std::make_unique<TSRepainter> (t, juce::Rectangle<int> (0, 0, 3, 3))); break;
                    // Three property names keep both paths busy: new entries and replacements. One
                    // control can have at most six records waiting: value, repaint, enable and
                    // three properties.
                    case 2:  queue.AddUpdate (std::make_unique<TSSetDoublePropertyValue> (t, 1.0, "p" + juce::String (random.nextInt (3)), false, true)); break;
                    default: queue.AddUpdate (std::make_unique<TSEnable> (t, random.nextBool())); break;
                }
                ++posted;
            }
            queue.GetPendingValue (nullptr);
        }
    };

    std::vector<std::thread> producers;
    for (int i = 0; i < 3; ++i)
        producers.emplace_back (producer, i + 1);

    for (int round = 0; round < rounds; ++round)
    {
        // Plain pointers are enough here, because this thread alone creates and deletes the
        // controls.
        std::vector<RecordingControl*> made;
        {
            std::vector<TSTarget> fresh;
            for (int i = 0; i < perRound; ++i)
            {
                made.push_back (rack.AddControl ("c" + juce::String (i)));
                fresh.emplace_back (made.back());
            }
            std::lock_guard<std::mutex> hold (shared);
            targets = fresh;
        }
        // The condition is never true, so this pumps messages until the time limit and gives the
        // queue's timer a chance to run between the producers' posts.
        TestSupport::PumpUntil ([] { return false; }, 5);
        queue.ApplyPendingNow();
        // Delete while the producers keep posting for them.
        for (auto* c : made)
            rack.owned.removeObject (c);
        // Applies what was posted for controls that have just been deleted.
        queue.ApplyPendingNow();
    }

    // The order matters: stop, join, then the last apply. A producer still running after that
    // apply could leave a record behind and spoil the final count.
    stop = true;
    for (auto& t : producers)
        t.join();
    queue.ApplyPendingNow();
    EXPECT_GT (posted.load(), 0);
    EXPECT_EQ (queue.GetNumPending(), 0);
}

// Each control has one writer thread: thread 1, for example, writes controls 2 and 3. The last
// value per control is therefore known, while marking the slots in the shared queue is still
// contested between threads.
TEST (ValueSlots, TheNewestValueOfEachControlIsAppliedOnceAtTheTick)
{
    TestRack rack;
    auto& queue = rack.cabinet.GetUpdateQueue();
    std::vector<RecordingControl*> controls;
    for (int i = 0; i < 6; ++i)
        controls.push_back (rack.AddControl ("c" + juce::String (i)));

    // Each thread sets its two controls many times, alternately; only every
    // tenth value asks for the display, and the last one does not.
    constexpr int values = 2000;
    std::vector<std::thread> writers;
    for (int t = 0; t < 3; ++t)
        writers.emplace_back ([&, t]
        {
            for (int v = 1; v <= values; ++v)
                for (int c : { 2 * t, 2 * t + 1 })
                    controls[(size_t) c]->SetValueThreadSafe (c * 10000.0 + v, v % 10 == 0, false);
        });
    for (auto& w : writers)
        w.join();

    for (auto* c : controls)
        EXPECT_TRUE (c->Calls().empty());   // nothing before the tick
    // 12000 values were set, but each control is marked once until the tick, so six entries are
    // pending.
    EXPECT_EQ (queue.GetNumPending(), (int) controls.size());

    EXPECT_TRUE (queue.ApplyPendingNow());
    for (int c = 0; c < (int) controls.size(); ++c)
    {
        const auto calls = controls[(size_t) c]->Calls();
        ASSERT_EQ (calls.size(), 1u) << c;
        // For control 3 this is 30000 + 2000 = 32000; the 1999 values before it are never seen.
        EXPECT_EQ (calls[0].value, c * 10000.0 + values);
        EXPECT_TRUE (calls[0].update);      // some value since the last tick asked for it
        EXPECT_FALSE (calls[0].notify);
        EXPECT_TRUE (calls[0].onMessageThread);
    }
    EXPECT_EQ (queue.GetNumPending(), 0);
    // A tick with no holder marked looks at none: a panel of many controls
    // costs the message thread nothing while none of them changes.
    const auto lookedAt = queue.GetSlotHoldersLookedAt();
    EXPECT_GE (lookedAt, (juce::int64) controls.size());
    EXPECT_FALSE (queue.ApplyPendingNow());
    EXPECT_FALSE (queue.ApplyPendingNow());
    EXPECT_EQ (queue.GetSlotHoldersLookedAt(), lookedAt);

    // A normalised value has a slot of its own beside the value; without a
    // display request none is made, and the timer applies it by itself.
    std::thread ([&]
    {
        controls[0]->SetNormalizedValueThreadSafe (0.2, false, false, false);
        controls[0]->SetNormalizedValueThreadSafe (0.4, false, false, false);
        controls[0]->SetValueThreadSafe (7.0, false, false);
    }).join();
    // One call from the tick above plus two now. The 0.2 is missing because 0.4 replaced it in the
    // slot.
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return controls[0]->Calls().size() == 3; }));
    const auto calls = controls[0]->Calls();
    // The plain value is applied before the normalised one, although it was set after it.
    EXPECT_EQ (calls[1].value, 7.0);
    EXPECT_EQ (calls[2].value, 0.4);
    EXPECT_FALSE (calls[1].update || calls[2].update);
}

TEST (ValueSlots, ValuesAndQueuedRecordsOfOneTickKeepTheirEffect)
{
    KnobSkinOnDisk knobSkin;
    ASSERT_TRUE (knobSkin.loaded);
    const auto skinId = knobSkin.id;

    TestRack rack;
    auto* control = rack.AddControl ("k");
    OmbrixLabel label (&rack.objects);
    auto& queue = rack.cabinet.GetUpdateQueue();

    std::thread ([&]
    {
        control->SetValueThreadSafe (0.25, true, false);
        control->SetSkin (skinId);
        control->SetValueThreadSafe (0.75, true, false);
        label.SetText ("level", false);
        label.SetValueThreadSafe (3.0, true, false);
    }).join();
    EXPECT_EQ (queue.GetNumPending(), 4);   // two records, two marked slots

    queue.ApplyPendingNow();
    // Records are applied before slots, so the skin is in place when 0.75 arrives, even though
    // 0.25 was set before the skin was requested.
    EXPECT_EQ (control->skin.GetID(), skinId);
    EXPECT_EQ (control->skinsApplied, 1);
    ASSERT_EQ (control->Calls().size(), 1u);
    EXPECT_EQ (control->Calls()[0].value, 0.75);
    // The label's slot is applied after its text record, and the value 3.0 must not overwrite the
    // text.
    EXPECT_EQ (label.getText(), "level");
}

TEST (ValueSlots, AControlDeletedWhileItsSlotIsMarkedIsLeftAlone)
{
    TestRack rack;
    auto& queue = rack.cabinet.GetUpdateQueue();
    auto* gone = rack.AddControl ("gone");
    auto* kept = rack.AddControl ("kept");
    std::thread ([&]
    {
        gone->SetValueThreadSafe (1.0, true, false);
        kept->SetValueThreadSafe (2.0, true, false);
    }).join();
    rack.owned.removeObject (gone);
    // Deleting the control took its mark out of the queue, so the count falls from two to one
    // without a tick.
    EXPECT_EQ (queue.GetNumPending(), 1);
    queue.ApplyPendingNow();
    ASSERT_EQ (kept->Calls().size(), 1u);
    EXPECT_EQ (kept->Calls()[0].value, 2.0);

    // A control that outlives its rack's queue takes the posted path.
    juce::MessageManager::getInstance();
    OmbrixObjects objects;
    auto cabinet = std::make_unique<CabinetMgr>();
    objects.cabinetManager = cabinet.get();
    auto orphan = std::make_unique<RecordingControl> (&objects);
    EXPECT_TRUE (orphan->HasSlotQueue());
    std::thread ([&] { orphan->SetValueThreadSafe (4.0, true, false); }).join();
    // The queue goes while 4.0 still waits in the slot. That value is lost; the log below holds
    // 5.0 alone.
    cabinet.reset();
    // Cleared by hand, as the plain pointer would otherwise still point at the destroyed cabinet.
    objects.cabinetManager = nullptr;
    EXPECT_FALSE (orphan->HasSlotQueue());
    std::thread ([&] { orphan->SetValueThreadSafe (5.0, true, false); }).join();
    // There is no queue left to apply by hand, so the value arrives through the message loop.
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return orphan->Calls().size() == 1; }));
    EXPECT_EQ (orphan->Calls()[0].value, 5.0);
    orphan.reset();
}

TEST (ValueSlots, BlinksFromAnotherThreadComeAfterTheLevelAndTheNewestWins)
{
    TestRack rack;
    auto& queue = rack.cabinet.GetUpdateQueue();
    OmbrixLED led (&rack.objects);

    std::thread ([&]
    {
        led.SetValueThreadSafe (0.3, true, false);
        EXPECT_TRUE (led.QueueBlink (OmbrixLED::BlinkRequest::momentary, 10000));
    }).join();
    // Neither the level nor the blink has touched the LED before the tick.
    EXPECT_EQ (led.GetLevel(), 0.0);
    queue.ApplyPendingNow();
    EXPECT_EQ (led.GetLevel(), 0.3);       // lit at the level set before the blink
    EXPECT_TRUE (led.IsMomentary());
    EXPECT_TRUE (led.IsBlinking());

    std::thread ([&]
    {
        led.QueueBlink (OmbrixLED::BlinkRequest::momentary, 20);
        led.QueueBlink (OmbrixLED::BlinkRequest::every, 500, 600);
    }).join();
    queue.ApplyPendingNow();
    // Both requests came within one tick, and the later one, the periodic blink, replaced the
    // momentary one.
    EXPECT_FALSE (led.IsMomentary());
    EXPECT_EQ (led.GetPeriod(), 500);
    // An on time of 600 does not fit into a period of 500 and is cut to one less than the period,
    // so the LED still goes off in each cycle.
    EXPECT_EQ (led.GetOnTime(), 499);

    std::thread ([&] { led.QueueBlink (OmbrixLED::BlinkRequest::stop); }).join();
    queue.ApplyPendingNow();
    EXPECT_FALSE (led.IsBlinking());
    // Stopping also switches the light off; the earlier level of 0.3 does not come back.
    EXPECT_EQ (led.GetLevel(), 0.0);
}
