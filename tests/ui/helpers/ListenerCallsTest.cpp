/*
 * Checks that listeners are told from the last added to the first, and that the walk holds up when
 * a listener changes the list while it is being told. One test goes through the notifier; the
 * other calls the walking function directly on an array, with an action hung on a listener to
 * alter that same array midway.
 */
#include "ui/helpers/CModalKnowAbouter.h"
#include "ui/helpers/ListenerCalls.h"
#include <gtest/gtest.h>

namespace
{
    // A listener that records each call in a shared log and may run one action
    // on the live list the first time it is told.
    struct LoggedListener : public CModalKnowAbouter::Listener
    {
        LoggedListener (juce::String n, juce::StringArray& l) : name (std::move (n)), log (l) {}

        void OnModalStateFinished (int result, juce::Uuid id) override
        {
            log.add (name + ":" + juce::String (result));
            lastId = id;
        }

        juce::String name;
        juce::StringArray& log;
        juce::Uuid lastId;
        std::function<void()> onTold;
    };

    // The list comes by reference, so an action that changes it changes the very array being
    // walked.
    juce::StringArray WalkNames (juce::Array<LoggedListener*>& list)
    {
        juce::StringArray told;
        CallListenersLastFirst (list, [&] (LoggedListener& l)
        {
            told.add (l.name);
            // The action is taken out of the listener before it runs, so it runs once even if a
            // faulty walk told the same listener twice.
            if (auto action = std::exchange (l.onTold, nullptr))
                action();
        });
        return told;
    }
}

TEST (ListenerCalls, NotifierTellsLastAddedFirstWithItsOwnIdAndIgnoresNullAndRepeats)
{
    juce::StringArray log;
    LoggedListener a ("A", log), b ("B", log);
    const juce::Uuid id;
    CModalKnowAbouter notifier (id);
    notifier.AddListener (&a);
    notifier.AddListener (nullptr);
    notifier.AddListener (&b);
    // The repeat neither adds A again nor moves it to the end: B, added after A, is still told
    // first, and A once.
    notifier.AddListener (&a);
    notifier.modalStateFinished (7);

    EXPECT_EQ (log, juce::StringArray ("B:7", "A:7"));
    EXPECT_EQ (a.lastId, id);
    EXPECT_EQ (b.lastId, id);

    CModalKnowAbouter empty (juce::Uuid::null());
    empty.modalStateFinished (1);   // nobody to tell: nothing happens
}

TEST (ListenerCalls, ChangesToTheListDuringTheWalkNeitherRepeatNorSkip)
{
    juce::StringArray unused;
    LoggedListener a ("A", unused), b ("B", unused), c ("C", unused), d ("D", unused);

    struct Case
    {
        const char* what;
        // Gets the list as an argument because each case builds a new one. The actions refer to
        // that list, so it has to live until the walk is over.
        std::function<void (juce::Array<LoggedListener*>&)> arrange;
        juce::StringArray expected;
    };
    // The rule behind the expected names: a listener removed before its turn is not told, one
    // already told is not told again, and one that joins during the walk waits for the next. When
    // C removes B, the list shrinks to A and C, and the walk goes on with A. When D takes A's
    // place, neither of the two is told.
    const Case cases[] = {
        { "untouched", [] (auto&) {}, { "C", "B", "A" } },
        // The walk as it once was told C twice here (C, C, B).
        { "C removes A", [&] (auto& list) { c.onTold = [&list, &a] { list.removeFirstMatchingValue (&a); }; },
          { "C", "B" } },
        { "C removes B", [&] (auto& list) { c.onTold = [&list, &b] { list.removeFirstMatchingValue (&b); }; },
          { "C", "A" } },
        { "C removes itself", [&] (auto& list) { c.onTold = [&list, &c] { list.removeFirstMatchingValue (&c); }; },
          { "C", "B", "A" } },
        { "B removes A and C", [&] (auto& list)
          { b.onTold = [&list, &a, &c] { list.removeFirstMatchingValue (&a); list.removeFirstMatchingValue (&c); }; },
          { "C", "B" } },
        { "C clears the list", [&] (auto& list) { c.onTold = [&list] { list.clear(); }; }, { "C" } },
        { "C adds D", [&] (auto& list) { c.onTold = [&list, &d] { list.add (&d); }; }, { "C", "B", "A" } },
        { "C swaps A for D", [&] (auto& list)
          { c.onTold = [&list, &d] { list.set (0, &d); }; }, { "C", "B" } },
    };

    for (auto& k : cases)
    {
        // The listeners are shared by all cases, so an action left from one case must not run in
        // the next.
        a.onTold = b.onTold = c.onTold = d.onTold = nullptr;
        juce::Array<LoggedListener*> list { &a, &b, &c };
        k.arrange (list);
        EXPECT_EQ (WalkNames (list), k.expected) << k.what;
    }
}
