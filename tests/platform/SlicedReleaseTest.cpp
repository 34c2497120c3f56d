#include "platform/SlicedRelease.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <thread>
#include <utility>

// Many objects go a slice at a time from the message loop, and the window's
// own messages run between the slices; few objects, or objects let go of on
// another thread, go at once.

namespace
{
    struct TCounted
    {
        explicit TCounted (int& count) : freed (&count) {}
        TCounted (TCounted&& other) noexcept : freed (std::exchange (other.freed, nullptr)) {}
        TCounted& operator= (TCounted&& other) noexcept
        {
            std::swap (freed, other.freed);
            return *this;
        }
        ~TCounted()
        {
            if (freed != nullptr)
                ++*freed;
        }
        int* freed;
    };

    std::vector<TCounted> Make (size_t count, int& freed)
    {
        std::vector<TCounted> made;
        made.reserve (count);
        for (size_t i = 0; i < count; ++i)
            made.emplace_back (freed);
        return made;
    }
}

TEST (SlicedRelease, ManyObjectsGoASliceAtATimeWithTheLoopsMessagesBetween)
{
    int freed = 0;
    ReleaseInSlices (Make (2500, freed), 1000);
    EXPECT_EQ (freed, 0) << "nothing goes before the loop runs";

    // A message sent now runs after the first slice and before the next.
    int freedWhenTheMessageRan = -1;
    juce::MessageManager::callAsync ([&] { freedWhenTheMessageRan = freed; });
    EXPECT_TRUE (SlicedRelease::IsReleasing());
    ASSERT_TRUE (TestSupport::PumpUntil ([] { return ! SlicedRelease::IsReleasing(); }, 20000));
    EXPECT_EQ (freed, 2500);
    EXPECT_EQ (freedWhenTheMessageRan, 1000);
}

TEST (SlicedRelease, FewObjectsOrAnotherThreadsGoAtOnce)
{
    struct TCase
    {
        const char* what;
        size_t count, perSlice;
        bool onAnotherThread;
    };
    const TCase cases[] = {
        { "one slice's worth", 1000, 1000, false },
        { "none", 0, 1000, false },
        { "no slice size", 5000, 0, false },
        { "let go of on another thread", 5000, 1000, true },
    };
    for (const auto& c : cases)
    {
        int freed = 0;
        auto objects = Make (c.count, freed);
        if (c.onAnotherThread)
            std::thread ([&] { ReleaseInSlices (std::move (objects), c.perSlice); }).join();
        else
            ReleaseInSlices (std::move (objects), c.perSlice);
        EXPECT_EQ (freed, (int) c.count) << c.what;
        EXPECT_FALSE (SlicedRelease::IsReleasing()) << c.what;
    }
}
