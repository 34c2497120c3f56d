#include "platform/LockFreeAddressSet.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace
{
struct TTrackedObject
{
    std::atomic<bool> alive { true };
};
} // namespace

TEST(LockFreeAddressSet, HoldsWhatIsInsertedUntilErasedThroughGrowth)
{
    LockFreeAddressSet set;
    std::vector<std::unique_ptr<TTrackedObject>> objects;
    for (int i = 0; i < 20000; ++i)
        objects.push_back (std::make_unique<TTrackedObject>());

    EXPECT_FALSE(set.Contains (nullptr));
    set.Insert (nullptr);
    EXPECT_EQ(set.Size(), 0u);

    for (auto& o : objects)
        set.Insert (o.get());
    set.Insert (objects.front().get());   // twice is once
    EXPECT_EQ(set.Size(), objects.size());

    // Every other one leaves; erased marks must not hide those behind them.
    for (size_t i = 0; i < objects.size(); i += 2)
        set.Erase (objects[i].get());
    set.Erase (objects[0].get());   // not there any more: nothing
    for (size_t i = 0; i < objects.size(); ++i)
        ASSERT_EQ(set.Contains (objects[i].get()), i % 2 == 1) << i;

    // Back in, into the marks or a rebuilt table.
    for (size_t i = 0; i < objects.size(); i += 2)
        set.Insert (objects[i].get());
    for (auto& o : objects)
        ASSERT_TRUE(set.Contains (o.get()));
    EXPECT_EQ(set.Size(), objects.size());

    TTrackedObject stranger;
    EXPECT_FALSE(set.Contains (&stranger));
    int used = 0;
    EXPECT_FALSE(set.WhileContained (&stranger, [&] { ++used; }));
    EXPECT_TRUE(set.WhileContained (objects[3].get(), [&] { ++used; }));
    EXPECT_EQ(used, 1);
}

// Readers on other threads look up addresses while one writer inserts,
// erases and grows the table: a member that stays is always found, and an
// address found by WhileContained is not destroyed while its use runs.
TEST(LockFreeAddressSet, ReadersNeverMissAStayingMemberNorUseAnErasedOne)
{
    LockFreeAddressSet set;
    constexpr int stayingCount = 64, churnCount = 512, rounds = 200;
    std::vector<std::unique_ptr<TTrackedObject>> staying, churn;
    for (int i = 0; i < stayingCount; ++i)
    {
        staying.push_back (std::make_unique<TTrackedObject>());
        set.Insert (staying.back().get());
    }
    for (int i = 0; i < churnCount; ++i)
        churn.push_back (std::make_unique<TTrackedObject>());

    std::atomic<bool> writerDone { false };
    std::atomic<long> missed { 0 }, usedDead { 0 }, lookUps { 0 };
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r)
        readers.emplace_back ([&, r] {
            size_t i = (size_t) r;
            // At least a full pass after the writer is done, whatever the pace.
            for (bool last = false; ! last; ++i)
            {
                last = writerDone.load();
                for (auto& o : staying)
                    if (! set.Contains (o.get()))
                        ++missed;
                auto* o = churn[i % churn.size()].get();
                set.WhileContained (o, [&] {
                    if (! o->alive.load())
                        ++usedDead;
                });
                ++lookUps;
            }
        });

    // The writer: in, then out and "destroyed" (marked dead) once erased, in
    // waves that make the table grow, fill with erased marks and rebuild.
    for (int round = 0; round < rounds; ++round)
    {
        for (auto& o : churn)
        {
            o->alive = true;
            set.Insert (o.get());
        }
        for (auto& o : churn)
        {
            set.Erase (o.get());
            o->alive = false;
        }
    }
    writerDone = true;
    for (auto& t : readers)
        t.join();

    EXPECT_EQ(missed.load(), 0);
    EXPECT_EQ(usedDead.load(), 0);
    EXPECT_GT(lookUps.load(), 0);
    EXPECT_EQ(set.Size(), (size_t) stayingCount);
}
