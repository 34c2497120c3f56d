#pragma once

// A fixture that a fuzz entry keeps from its first input to the end of the
// run (a rack, a host, a cache): made on first use and deleted by the fuzz
// programs' main while the framework still stands, the last made first. A
// function's static object would go among the static destructors, after the
// framework's shutdown, and take framework objects it made again with it, or
// leave them alive at exit.

#include <functional>
#include <utility>
#include <vector>

namespace FuzzFixture
{
    inline std::vector<std::function<void()>>& Deleters()
    {
        static std::vector<std::function<void()>> deleters;
        return deleters;
    }

    // The entry's one T, made from the arguments of the first call.
    template <typename T, typename... Args>
    T& Kept (Args&&... args)
    {
        static T* const made = [&] {
            auto* fixture = new T (std::forward<Args> (args)...);
            Deleters().push_back ([fixture] { delete fixture; });
            return fixture;
        }();
        return *made;
    }

    inline void DeleteAll()
    {
        auto& deleters = Deleters();
        while (! deleters.empty())
        {
            auto last = std::move (deleters.back());
            deleters.pop_back();
            last();
        }
    }
}
