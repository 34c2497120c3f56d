#include "runtime/controls/base/TSUpdateRecords.h"
#include "runtime/controls/panel/OmbrixLabel.h"
#include "ControlTestSupport.h"
#include "SkinFixtures.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <thread>

namespace
{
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
    queue.AddUpdate (std::make_unique<TSSetValue> (b, 0.5, false, true));
    queue.AddUpdate (std::make_unique<TSSetDoublePropertyValue> (a, 8.0, "height", false, true));
    queue.AddUpdate (std::make_unique<TSSetDoublePropertyValue> (a, 7.0, "width", false, true));
    queue.AddUpdate (std::make_unique<TSSetValue> (a, 0.2, false, true));
    queue.AddUpdate (std::make_unique<TSSetValue> (a, 0.3, false, true));
    queue.AddUpdate (std::make_unique<TSSetDoublePropertyValue> (a, 9.0, "height", false, true));
    queue.AddUpdate (std::make_unique<TSEnable> (a, false));
    queue.AddUpdate (std::make_unique<TSRepainter> (a, juce::Rectangle<int> (0, 0, 5, 5)));
    queue.AddUpdate (std::make_unique<TSSetVisible> (b, false));
    EXPECT_EQ (queue.GetNumPending(), 7);

    queue.ApplyPendingNow();
    auto calls = ValueCalls (*a);
    ASSERT_EQ (calls.size(), 3u);
    EXPECT_EQ (calls[0].property, "width");
    EXPECT_EQ (calls[0].value, 7.0);
    EXPECT_TRUE (calls[0].onMessageThread);
    EXPECT_EQ (calls[1].property, "");
    EXPECT_EQ (calls[1].value, 0.3);
    EXPECT_EQ (calls[2].property, "height");
    EXPECT_EQ (calls[2].value, 9.0);
    EXPECT_FALSE (a->isEnabled());          // a repaint did not displace the enable
    EXPECT_FALSE (b->isVisible());
    ASSERT_EQ (ValueCalls (*b).size(), 1u);
    EXPECT_EQ (queue.GetNumPending(), 0);

    // The timer applies the next batch on its own.
    queue.AddUpdate (std::make_unique<TSSetValue> (b, 0.9, false, true));
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return ValueCalls (*b).size() == 2; }));
}

TEST (UpdateQueue, RecordsForDeletedControlsAndOtherKindsDoNothing)
{
    TestRack rack;
    auto* gone = rack.AddControl ("gone");
    auto& queue = rack.cabinet.GetUpdateQueue();
    queue.AddUpdate (std::make_unique<TSSetValue> (gone, 1.0, false, true));
    queue.AddUpdate (std::make_unique<TSUpdateSkin> (gone, juce::Uuid()));
    queue.AddUpdate (std::make_unique<TSEnable> (gone, false));
    rack.owned.removeObject (gone);
    queue.ApplyPendingNow();   // nothing to touch, nothing crashes

    auto* plain = rack.AddControl ("plain");
    queue.AddUpdate (std::make_unique<TSSetLabelText> (plain, "text"));
    queue.ApplyPendingNow();
    EXPECT_EQ (plain->getName(), "plain");

    OmbrixLabel label (&rack.objects);
    queue.AddUpdate (std::make_unique<TSSetLabelText> (&label, "hello"));
    queue.ApplyPendingNow();
    EXPECT_EQ (label.getText(), "hello");
}

TEST (UpdateQueue, SkinUpdateKeepsTheSkinWhenTheResourceIsNoSkin)
{
    SkinFixtures::Folder f;
    SkinFixtures::WriteKnobSkin (f);
    Skin onDisk;
    ASSERT_TRUE (onDisk.LoadFromFile ("knob.skin"));

    TestRack rack;
    auto* control = rack.AddControl ("k");
    auto& queue = rack.cabinet.GetUpdateQueue();
    const juce::Uuid skinId (SkinFixtures::Id (0x5111));

    queue.AddUpdate (std::make_unique<TSUpdateSkin> (control, skinId));
    queue.ApplyPendingNow();
    EXPECT_EQ (control->skin.GetID(), skinId);
    EXPECT_EQ (control->skinsApplied, 1);

    queue.AddUpdate (std::make_unique<TSUpdateSkin> (control, juce::Uuid (SkinFixtures::Id (0xa1))));
    queue.ApplyPendingNow();
    EXPECT_EQ (control->skin.GetID(), skinId);
    EXPECT_EQ (control->skinsApplied, 1);
}

TEST (ControlBase, ThreadRuleForValuesPropertiesAndRepaints)
{
    TestRack rack;
    auto* control = rack.AddControl ("v");
    auto& queue = rack.cabinet.GetUpdateQueue();

    std::thread ([&]
    {
        control->SetValueThreadSafe (0.5, true, true);
        control->SetDoublePropertyValueThreadSafe (3.0, "angle", true, false);
    }).join();
    auto calls = control->Calls();
    ASSERT_EQ (calls.size(), 1u);   // Java heard of the value at once
    EXPECT_FALSE (calls[0].onMessageThread);
    EXPECT_FALSE (calls[0].update);
    EXPECT_TRUE (calls[0].notify);

    queue.ApplyPendingNow();
    calls = control->Calls();
    ASSERT_EQ (calls.size(), 3u);
    EXPECT_TRUE (calls[1].onMessageThread);
    EXPECT_TRUE (calls[1].update);
    EXPECT_FALSE (calls[1].notify);
    EXPECT_EQ (calls[2].property, "angle");

    // On the message thread the value is set at once.
    control->SetValueThreadSafe (0.25, true, true);
    EXPECT_EQ (control->Calls().size(), 4u);

    // Deferred repaints merge into one area; an empty area is the whole control.
    juce::Rectangle<int> first (0, 0, 10, 10), second (20, 20, 5, 5);
    control->RepaintThreadSafe (first, true);
    control->RepaintThreadSafe (second, true);
    EXPECT_EQ (queue.GetPendingValue (control), juce::Rectangle<int> (0, 0, 25, 25));
    EXPECT_EQ (queue.GetNumPending(), 1);
    juce::Rectangle<int> whole;
    control->RepaintThreadSafe (whole, true);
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
    EXPECT_EQ (OmbrixComponent::PeekNextComponentID(), next + 401);
    control->SetComponentID (50, true);
    EXPECT_EQ (OmbrixComponent::PeekNextComponentID(), next + 401);
    EXPECT_EQ (rack.AddControl ("second")->OmbrixComponent::componentID, next + 401);

    struct Watcher : OmbrixComponentListener
    {
        void ComponentBeingDeleted (OmbrixComponent* c) override { seen = c; }
        OmbrixComponent* seen = nullptr;
    } watcher, other;
    control->AddListener (&watcher);
    control->AddListener (&other);
    control->RemoveListener (&other);
    control->RemoveListener (&other);

    EXPECT_EQ (control->getName(), "first");
    EXPECT_EQ (rack.module->FindComponentByName ("first"), control);

    SkinFixtures::Folder f;
    SkinFixtures::WriteKnobSkin (f);
    Skin onDisk;
    ASSERT_TRUE (onDisk.LoadFromFile ("knob.skin"));
    const juce::Uuid skinId (SkinFixtures::Id (0x5111));
    EXPECT_TRUE (control->SetSkin (skinId));
    EXPECT_EQ (control->skinsApplied, 1);
    EXPECT_TRUE (control->SetSkin (skinId));       // the same skin is not reloaded
    EXPECT_EQ (control->skinsApplied, 1);
    EXPECT_FALSE (control->SetSkin (juce::Uuid (SkinFixtures::Id (0x4444))));
    EXPECT_EQ (control->skin.GetID(), skinId);

    rack.owned.removeObject (control);
    EXPECT_EQ (watcher.seen, control);
    EXPECT_EQ (other.seen, nullptr);
}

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
        juce::Random random (seed);
        while (! stop.load())
        {
            std::vector<TSTarget> now;
            {
                std::lock_guard<std::mutex> hold (shared);
                now = targets;
            }
            for (auto& t : now)
            {
                switch (random.nextInt (4))
                {
                    case 0:  queue.AddUpdate (std::make_unique<TSSetValue> (t, random.nextDouble(), false, true)); break;
                    case 1:  queue.AddUpdate (std::make_unique<TSRepainter> (t, juce::Rectangle<int> (0, 0, 3, 3))); break;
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
        TestSupport::PumpUntil ([] { return false; }, 5);
        queue.ApplyPendingNow();
        // Delete while the producers keep posting for them.
        for (auto* c : made)
            rack.owned.removeObject (c);
        queue.ApplyPendingNow();
    }

    stop = true;
    for (auto& t : producers)
        t.join();
    queue.ApplyPendingNow();
    EXPECT_GT (posted.load(), 0);
    EXPECT_EQ (queue.GetNumPending(), 0);
}
