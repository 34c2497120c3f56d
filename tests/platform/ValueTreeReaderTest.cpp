#include "platform/ValueTreeReader.h"
#include "fuzz/UnknownLengthStream.h"
#include "fuzz/WalkTranscript.h"
#include "fuzz/WideForms.h"

#include <gtest/gtest.h>

namespace
{
    juce::ValueTree RichTree()
    {
        juce::ValueTree root ("module");
        root.setProperty ("int", -123456, nullptr)
            .setProperty ("int64", (juce::int64) 0x123456789abcLL, nullptr)
            .setProperty ("double", 2.5e-300, nullptr)
            .setProperty ("yes", true, nullptr)
            .setProperty ("no", false, nullptr)
            .setProperty ("text", juce::String::fromUTF8 ("caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb9"), nullptr)
            .setProperty ("empty", juce::String(), nullptr)
            .setProperty ("nothing", juce::var(), nullptr)
            .setProperty ("undefined", juce::var::undefined(), nullptr);

        // Filled in place: appending three bytes at a time reallocates the
        // block each time, which under a sanitizer took minutes.
        juce::MemoryBlock binary (600000);
        auto* bytes = static_cast<char*> (binary.getData());
        for (int i = 0; i < 200000; ++i)
        {
            bytes[3 * i] = 0;
            bytes[3 * i + 1] = 1;
            bytes[3 * i + 2] = (char) 0xff;
        }
        root.setProperty ("image", binary, nullptr);

        juce::Array<juce::var> inner { 1, "two", 3.0 };
        juce::Array<juce::var> outer { juce::var (inner), juce::var(), juce::MemoryBlock ("xy", 2) };
        root.setProperty ("array", outer, nullptr);

        auto child = juce::ValueTree ("line info");
        child.setProperty ("line number", 4, nullptr);
        child.appendChild (juce::ValueTree ("TAG").setProperty ("ID", "TAG", nullptr), nullptr);
        root.appendChild (child, nullptr);
        root.appendChild (juce::ValueTree ("empty child"), nullptr);
        return root;
    }

    juce::MemoryBlock Bytes (const juce::ValueTree& tree)
    {
        juce::MemoryOutputStream out;
        tree.writeToStream (out);
        return out.getMemoryBlock();
    }

    juce::MemoryBlock Raw (std::initializer_list<int> bytes)
    {
        juce::MemoryBlock block;
        for (auto b : bytes)
            block.append (&b, 1);
        return block;
    }

    juce::MemoryBlock Concat (juce::MemoryBlock a, const juce::MemoryBlock& b)
    {
        a.append (b.getData(), b.getSize());
        return a;
    }

    // The fewest properties on one tree whose comparisons pass the bound.
    int PropertiesPastTheBound()
    {
        int n = 2;
        while ((juce::int64) n * (n - 1) / 2 <= ValueTreeReader::maximumPropertyPairs)
            ++n;
        return n;
    }

    juce::ValueTree Nested (int depth)
    {
        juce::ValueTree root ("n");
        auto t = root;
        for (int i = 1; i < depth; ++i)
        {
            juce::ValueTree child ("n");
            t.appendChild (child, nullptr);
            t = child;
        }
        return root;
    }
}

TEST (ValueTreeReader, GoodDataReadsAsTheFrameworkReadsIt)
{
    auto tree = RichTree();
    auto bytes = Bytes (tree);

    juce::String why = "stale";
    auto read = ValueTreeReader::Read (bytes, &why);
    ASSERT_TRUE (read.isValid());
    EXPECT_TRUE (why.isEmpty());
    EXPECT_TRUE (read.isEquivalentTo (juce::ValueTree::readFromData (bytes.getData(), bytes.getSize())));
    EXPECT_TRUE (read.isEquivalentTo (tree));
    EXPECT_TRUE (read["undefined"].isUndefined());
    EXPECT_TRUE (read["nothing"].isVoid());
    EXPECT_TRUE (read["int64"].isInt64());
    EXPECT_EQ (Bytes (read), bytes);

    // Bytes after the tree are not read; a stream is left just after it.
    auto twice = Concat (bytes, Bytes (Nested (3)));
    EXPECT_TRUE (ValueTreeReader::Read (twice).isEquivalentTo (tree));
    juce::MemoryInputStream stream (twice, false);
    EXPECT_TRUE (ValueTreeReader::Read (stream).isEquivalentTo (tree));
    EXPECT_EQ (stream.getPosition(), (juce::int64) bytes.getSize());
    EXPECT_TRUE (ValueTreeReader::Read (stream).isEquivalentTo (Nested (3)));

    UnknownLengthStream unknown (bytes);
    EXPECT_TRUE (ValueTreeReader::Read (unknown).isEquivalentTo (tree));

    EXPECT_TRUE (ValueTreeReader::Read (Bytes (Nested (ValueTreeReader::maximumDepth))).isValid());
}

TEST (ValueTreeReader, DamagedDataIsRefusedWithAReason)
{
    auto good = Bytes (RichTree());
    auto tail = [] (std::initializer_list<int> after) { return Concat (Raw ({ 'T', 0 }), Raw (after)); };
    const int hugeCount[] = { 4, 0xff, 0xff, 0xff, 0x7f };

    struct Case { const char* what; juce::MemoryBlock bytes; const char* reasonHas; };
    const Case cases[] = {
        { "no bytes", {}, "no data" },
        { "type without terminator", Raw ({ 'a', 'b' }), "type" },
        { "empty type", Raw ({ 0, 0, 0 }), "no type" },
        { "missing counts", tail ({}), "property count" },
        { "huge property count", tail ({ hugeCount[0], hugeCount[1], hugeCount[2], hugeCount[3], hugeCount[4], 0 }), "cannot fit" },
        { "huge child count", tail ({ 0, 4, 0xff, 0xff, 0xff, 0x7f }), "cannot fit" },
        { "negative count", tail ({ 0x81, 1, 0 }), "negative" },
        { "count of five bytes", tail ({ 5, 1, 0, 0, 0, 0 }), "malformed" },
        { "text value claiming 2 GB", tail ({ 1, 1, 'p', 0, 4, 0xff, 0xff, 0xff, 0x7f, 5, 'x', 0 }), "claims" },
        { "binary value larger than the data", tail ({ 1, 1, 'p', 0, 4, 0, 0, 0, 1, 8, 1, 2, 3 }), "claims" },
        { "integer value too short", tail ({ 1, 1, 'p', 0, 1, 3, 1, 0, 0 }), "integer" },
        { "empty property name", tail ({ 1, 1, 0, 0, 0 }), "no name" },
        { "invalid UTF-8 name", tail ({ 1, 1, 0xc3, 0x28, 0, 0, 0 }), "UTF-8" },
        { "invalid UTF-8 text", tail ({ 1, 1, 'p', 0, 1, 4, 5, 0xff, 0xfe, 0, 0 }), "UTF-8" },
        { "array count larger than its value", tail ({ 1, 1, 'p', 0, 1, 3, 7, 1, 50, 0 }), "cannot fit" },
        { "child cut short", tail ({ 0, 1, 'c', 0 }), "child count" },
        { "nested too deep", Bytes (Nested (ValueTreeReader::maximumDepth + 1)), "deeper" },

        // Reading time may grow with the bytes only: each new name enters the
        // framework's sorted pool, each property is looked for among its
        // tree's others.
        { "too many different names", WideForms::Tree (0, false, ValueTreeReader::maximumNames), "different names" },
        { "too many different names after one repeated",
          WideForms::Tree (1000, false, ValueTreeReader::maximumNames), "different names" },
        { "too many properties on one tree", WideForms::Tree (PropertiesPastTheBound(), false, 0), "in good time" },
        { "too many properties on many trees",
          WideForms::ManyTrees (1100, 1400),
          "in good time" },
    };

    for (auto& c : cases)
    {
        juce::String why;
        auto tree = ValueTreeReader::Read (c.bytes, &why);
        EXPECT_FALSE (tree.isValid()) << c.what;
        EXPECT_TRUE (why.contains (c.reasonHas)) << c.what << ": " << why;
        EXPECT_TRUE (why.contains ("at byte")) << c.what << ": " << why;

        UnknownLengthStream unknown (c.bytes);
        EXPECT_FALSE (ValueTreeReader::Read (unknown).isValid()) << c.what << " (stream of unknown length)";

        // A survey refuses the same bytes for the same reason, at the same byte.
        ValueTreeReader::TTreeSurvey survey;
        juce::String surveyWhy;
        EXPECT_FALSE (ValueTreeReader::Survey (c.bytes.getData(), c.bytes.getSize(), "C", survey, &surveyWhy)) << c.what;
        EXPECT_EQ (surveyWhy, why) << c.what;
        EXPECT_TRUE (survey.children.empty() && survey.listedChildren.empty()) << c.what;

        // So does a walk of the bytes as a part (which holds at least a byte;
        // the transcript of the wide trees' walks would be larger than they).
        if (c.bytes.getSize() > 0 && c.bytes.getSize() < 100000)
        {
            ValueTreeReader::TPartReader reader (c.bytes.getData(), c.bytes.getSize());
            TWalkTranscript walk;
            juce::String walkWhy;
            EXPECT_FALSE (reader.Walk ({ 0, c.bytes.getSize(), {} }, walk, &walkWhy)) << c.what;
            EXPECT_EQ (walkWhy, why) << c.what;
        }
    }

    // Up to the bounds, wide trees read.
    {
        juce::String why;
        const auto widest = ValueTreeReader::Read (WideForms::Tree (PropertiesPastTheBound() - 1, false, 0), &why);
        EXPECT_TRUE (widest.isValid() && widest.getNumProperties() == 1) << why;
        const auto named = ValueTreeReader::Read (WideForms::Tree (3000, true, 3000), &why);
        EXPECT_TRUE (named.isValid() && named.getNumProperties() == 3000 && named.getNumChildren() == 3000) << why;
    }

    // Arrays nested beyond the limit inside one value.
    juce::var deep = 1;
    for (int i = 0; i < ValueTreeReader::maximumDepth + 2; ++i)
        deep = juce::Array<juce::var> { deep };
    juce::ValueTree holder ("h");
    holder.setProperty ("deep", deep, nullptr);
    juce::String why;
    EXPECT_FALSE (ValueTreeReader::Read (Bytes (holder), &why).isValid());
    EXPECT_TRUE (why.contains ("deeper")) << why;

    // Every truncation of good data is refused, by a survey too.
    for (size_t size = 0; size < good.getSize(); size += (size < 2000 ? 1 : 997))
    {
        juce::String readWhy, surveyWhy;
        ASSERT_FALSE (ValueTreeReader::Read (good.getData(), size, &readWhy).isValid()) << "cut at " << size;
        ValueTreeReader::TTreeSurvey survey;
        ASSERT_FALSE (ValueTreeReader::Survey (good.getData(), size, "line info", survey, &surveyWhy)) << "cut at " << size;
        ASSERT_EQ (surveyWhy, readWhy) << "cut at " << size;
        if (size > 0)
        {
            ValueTreeReader::TPartReader reader (good.getData(), size);
            TWalkTranscript walk;
            juce::String walkWhy;
            ASSERT_FALSE (reader.Walk ({ 0, size, {} }, walk, &walkWhy)) << "cut at " << size;
            ASSERT_EQ (walkWhy, readWhy) << "cut at " << size;
        }
    }
}

// A survey finds the top tree's children and the listed child's own, and the
// parts read apart make the tree the whole read makes.
TEST (ValueTreeReader, SurveyedPartsReadAsTheWholeTree)
{
    auto tree = RichTree();
    juce::ValueTree listed ("controls");
    for (int i = 0; i < 5; ++i)
    {
        juce::ValueTree control ("control");
        control.setProperty ("n", i, nullptr).setProperty ("name", "knob" + juce::String (i), nullptr);
        if (i == 3)
            control.appendChild (Nested (4), nullptr);
        listed.appendChild (control, nullptr);
    }
    tree.addChild (listed, 1, nullptr);
    // A second child of the listed type is not the one listed.
    tree.appendChild (juce::ValueTree ("controls").setProperty ("second", true, nullptr), nullptr);
    const auto bytes = Concat (Bytes (tree), Bytes (Nested (2)));

    ValueTreeReader::TTreeSurvey survey;
    juce::String why = "stale";
    ASSERT_TRUE (ValueTreeReader::Survey (bytes.getData(), bytes.getSize(), "controls", survey, &why)) << why;
    EXPECT_TRUE (why.isEmpty());
    EXPECT_EQ (survey.type, juce::Identifier ("module"));
    EXPECT_EQ (survey.end, Bytes (tree).getSize());
    ASSERT_EQ ((int) survey.children.size(), tree.getNumChildren());
    EXPECT_EQ (survey.listedChild, 1);
    ASSERT_EQ ((int) survey.listedChildren.size(), listed.getNumChildren());

    ValueTreeReader::TPartReader reader (bytes.getData(), bytes.getSize());
    for (int i = 0; i < tree.getNumChildren(); ++i)
    {
        EXPECT_EQ (survey.children[(size_t) i].type, tree.getChild (i).getType());
        EXPECT_TRUE (reader.Read (survey.children[(size_t) i]).isEquivalentTo (tree.getChild (i))) << i;
    }
    for (int i = 0; i < listed.getNumChildren(); ++i)
        EXPECT_TRUE (reader.Read (survey.listedChildren[(size_t) i]).isEquivalentTo (listed.getChild (i))) << i;

    // The rest: the top tree with the listed child and the first child left
    // empty in their places.
    auto rest = reader.ReadTopLeavingOut (survey, { 0, 1 }, &why);
    ASSERT_TRUE (rest.isValid()) << why;
    auto expected = tree.createCopy();
    for (const int i : { 0, 1 })
    {
        const auto type = expected.getChild (i).getType();
        expected.removeChild (i, nullptr);
        expected.addChild (juce::ValueTree (type), i, nullptr);
    }
    EXPECT_TRUE (rest.isEquivalentTo (expected));
    EXPECT_TRUE (reader.ReadTopLeavingOut (survey, {}).isEquivalentTo (tree));

    // A span the bytes do not hold is refused, never read past.
    for (const auto& outside : { ValueTreeReader::TSpan { 0, bytes.getSize() + 1, {} },
                                                  ValueTreeReader::TSpan { 5, 5, {} },
                                                  ValueTreeReader::TSpan { bytes.getSize(), bytes.getSize() + 9, {} } })
    {
        juce::String refusal;
        EXPECT_FALSE (reader.Read (outside, &refusal).isValid());
        EXPECT_TRUE (refusal.contains ("outside the bytes")) << refusal;
    }

    // A walk meets in order what the read builds, with every value, and
    // tells where each tree's bytes stand.
    TWalkTranscript walk;
    ASSERT_TRUE (reader.Walk ({ 0, survey.end, {} }, walk, &why)) << why;
    EXPECT_TRUE (why.isEmpty());
    EXPECT_EQ (walk.Text(), TWalkTranscript::Of (tree));
    EXPECT_EQ (walk.top.start, (size_t) 0);
    EXPECT_EQ (walk.top.end, survey.end);
    ASSERT_EQ ((int) walk.childSpans.size(), tree.getNumChildren());
    for (size_t i = 0; i < walk.childSpans.size(); ++i)
    {
        EXPECT_EQ (walk.childSpans[i].start, survey.children[i].start) << i;
        EXPECT_EQ (walk.childSpans[i].end, survey.children[i].end) << i;
    }
    // A part walked alone, and the read after the walk, are as before.
    TWalkTranscript listedWalk;
    ASSERT_TRUE (reader.Walk (survey.children[1], listedWalk));
    EXPECT_EQ (listedWalk.Text(), TWalkTranscript::Of (listed));
    EXPECT_TRUE (reader.Read (survey.children[1]).isEquivalentTo (listed));

    // Without a child of the listed type, none is listed.
    ASSERT_TRUE (ValueTreeReader::Survey (bytes.getData(), bytes.getSize(), "absent", survey));
    EXPECT_EQ (survey.listedChild, -1);
    EXPECT_TRUE (survey.listedChildren.empty());
}

TEST (ValueTreeReader, ValueSizesKeepDamageInsideTheValue)
{
    // A value of an unknown kind is passed over by its size, and a known
    // value with spare bytes does not lend them to what follows.
    // Counts and sizes are a byte count followed by the little-endian bytes.
    auto bytes = Concat (Raw ({ 'T', 0, 1, 2,
                                'u', 0, 1, 3, 42, 7, 7,
                                'i', 0, 1, 6, 1, 9, 0, 0, 0, 0xee }),
                         Raw ({ 1, 1, 'C', 0, 0, 0 }));
    auto tree = ValueTreeReader::Read (bytes);
    ASSERT_TRUE (tree.isValid());
    EXPECT_TRUE (tree["u"].isVoid());
    EXPECT_EQ (tree["i"], juce::var (9));
    EXPECT_EQ (tree.getNumChildren(), 1);
}

namespace
{
    // A value that notes the thread it is freed on.
    struct TFreedMark : public juce::ReferenceCountedObject
    {
        explicit TFreedMark (std::atomic<void*>& where) : freedOn (where) {}
        ~TFreedMark() override { freedOn = juce::Thread::getCurrentThreadId(); }
        std::atomic<void*>& freedOn;
    };

    struct TParentWatch : public juce::ValueTree::Listener
    {
        void valueTreeParentChanged (juce::ValueTree&) override { calls.push_back (juce::Thread::getCurrentThreadId()); }
        std::vector<void*> calls;
    };
}

// A tree let go of aside: what nothing else holds is freed on another thread
// before the wait returns, while a node held from outside and listened to
// stays whole with its own children, its listener told on the caller's
// thread that its parent went.
TEST (ValueTreeReader, ATreeLetGoOfAsideFreesOnlyWhatNothingElseHolds)
{
    std::atomic<void*> freedOn { nullptr };
    juce::ValueTree root ("project");
    juce::ValueTree held;
    for (int c = 0; c < 50; ++c)
    {
        juce::ValueTree control ("control");
        for (int d = 0; d < 4; ++d)
        {
            juce::ValueTree section ("section");
            section.appendChild (juce::ValueTree ("state").setProperty ("n", d, nullptr), nullptr);
            control.appendChild (section, nullptr);
        }
        if (c == 7)
            held = control.getChild (2);
        root.appendChild (control, nullptr);
    }
    root.getChild (40).getChild (3).getChild (0).setProperty ("mark", juce::var (new TFreedMark (freedOn)), nullptr);
    TParentWatch watch;
    held.addListener (&watch);

    ValueTreeReader::ReleaseAside (root);
    EXPECT_FALSE (root.isValid());
    EXPECT_FALSE (held.getParent().isValid());
    ASSERT_EQ (held.getNumChildren(), 1);
    EXPECT_EQ ((int) held.getChild (0)["n"], 2);
    ASSERT_EQ (watch.calls.size(), 1u);
    EXPECT_EQ (watch.calls[0], juce::Thread::getCurrentThreadId());

    ValueTreeReader::WaitForReleasesAside();
    ASSERT_NE (freedOn.load(), nullptr);
    EXPECT_NE (freedOn.load(), juce::Thread::getCurrentThreadId());
    held.removeListener (&watch);
}
