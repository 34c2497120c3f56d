/*
 * Checks the value tree helpers (stored object pointers, number text, saving and loading), the
 * screen and child bounds helpers, the sort, key and colour helpers, and the system banner with
 * its processor summary. Most tests build small inputs in memory and compare with exact results.
 * The banner tests also read this machine's processor file and displays, so they compare with what
 * JUCE reports instead of with fixed figures. Tests that create components or ask for displays
 * hold a ScopedJuceInitialiser_GUI for their whole length.
 */
#include "ui/helpers/ValueTreeHelpers.h"
#include "ui/helpers/SystemBanner.h"
#include "services/TimeStampLogger.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>

namespace
{
    // The weak reference macro lets a stored pointer notice the deletion of its object, which the
    // first test depends on.
    struct Variable
    {
        int value = 0;
        JUCE_DECLARE_WEAK_REFERENCEABLE (Variable)
    };
    // An unrelated type, used to ask for a stored Variable under the wrong type. The lookup must
    // then give null, not a pointer cast to Other.
    struct Other
    {
        JUCE_DECLARE_WEAK_REFERENCEABLE (Other)
    };
}

TEST (ValueTreeHelpers, PointerPropertiesNoticeWhenTheObjectHasGone)
{
    juce::ValueTree item ("item");
    auto variable = std::make_unique<Variable>();
    SetPointerProperty (variable.get(), item, "object");

    Variable* found = nullptr;
    EXPECT_TRUE (GetPointerProperty (item, "object", found));
    EXPECT_EQ (found, variable.get());
    EXPECT_EQ (FindPropertyPointer<Variable> (item, "object"), variable.get());
    EXPECT_EQ (FindPropertyPointer<Other> (item, "object"), nullptr);

    variable.reset();
    // A value that is neither null nor the old address, so the null check below passes only if the
    // call really wrote to the out parameter. It is never dereferenced.
    found = reinterpret_cast<Variable*> (0x1);
    EXPECT_FALSE (GetPointerProperty (item, "object", found));
    EXPECT_EQ (found, nullptr);
    EXPECT_EQ (FindPropertyPointer<Variable> (item, "object"), nullptr);

    // Text or a missing property: false and out untouched.
    item.setProperty ("text", "0123456789", nullptr);
    // A live object's address serves as the marker here: had either call cleared the out
    // parameter, the final comparison would fail.
    Variable marker;
    found = &marker;
    EXPECT_FALSE (GetPointerProperty (item, "text", found));
    EXPECT_FALSE (GetPointerProperty (item, "missing", found));
    EXPECT_EQ (found, &marker);

    // The two setters differ on null: this one leaves the tree without the property, while the
    // plain one below adds a property that reads back as null. Code that tests hasProperty sees
    // the difference.
    SetPointerPropertyIfNotNull<Variable> (nullptr, item, "none");
    EXPECT_FALSE (item.hasProperty ("none"));
    SetPointerProperty<Variable> (nullptr, item, "none");
    EXPECT_TRUE (item.hasProperty ("none"));
    EXPECT_EQ (FindPropertyPointer<Variable> (item, "none"), nullptr);
}

TEST (ValueTreeHelpers, NumbersAndStreams)
{
    juce::ValueTree tree ("t");
    tree.setProperty ("a", 1.5, nullptr);
    // An integer zero, not a double: the text must still have two decimals, and a missing property
    // reads the same, "0.00".
    tree.setProperty ("b", 0, nullptr);
    tree.setProperty ("c", 2.005, nullptr);
    EXPECT_EQ (GetDoublePropertyAsText (tree, "a"), "1.50");
    EXPECT_EQ (GetDoublePropertyAsText (tree, "b"), "0.00");
    EXPECT_EQ (GetDoublePropertyAsText (tree, "missing"), "0.00");

    tree.appendChild (juce::ValueTree ("child"), nullptr);
    juce::MemoryBlock block;
    // The block starts far larger than the saved tree. Saving has to cut it to the exact stream
    // length; otherwise the size check fails and old bytes would trail the data.
    block.setSize (10000, true);
    SaveValueTreeToMemory (tree, block);
    juce::MemoryOutputStream expected;
    tree.writeToStream (expected);
    EXPECT_EQ (block.getSize(), expected.getDataSize());

    juce::ValueTree loaded;
    LoadValueTreeFromMemory (loaded, block);
    EXPECT_TRUE (loaded.isEquivalentTo (tree));

    // Damaged data (a child count far beyond the bytes) leaves an invalid tree.
    juce::MemoryBlock damaged;
    // The length is given because the text contains zero bytes: measured as a C string it would
    // end after the first letter. The tree still holds the result of the good load, so the last
    // check also shows that a failed load does not keep the earlier content.
    damaged.append ("t\0\0\x04\xff\xff\xff\x7f", 8);
    LoadValueTreeFromMemory (loaded, damaged);
    EXPECT_FALSE (loaded.isValid());
}

TEST (ValueTreeHelpers, RectanglesOnDisplays)
{
    // Two displays side by side: the first ends at x = 1920, where the second begins, and the
    // second is 16 pixels less high.
    juce::Array<juce::Rectangle<int>> areas { juce::Rectangle<int> (0, 0, 1920, 1040), juce::Rectangle<int> (1920, 0, 1280, 1024) };
    EXPECT_TRUE (IsRectangleOnScreen ({ 0, 0, 1920, 1040 }, areas));
    // Touching the edges still counts as inside: 1920 + 1280 = 3200 and 24 + 1000 = 1024 are
    // exactly the second display's right and bottom.
    EXPECT_TRUE (IsRectangleOnScreen ({ 1920, 24, 1280, 1000 }, areas));
    // This one spans x 1800 to 2100, across the seam. The two displays cover it together, but it
    // must lie within a single one.
    EXPECT_FALSE (IsRectangleOnScreen ({ 1800, 10, 300, 300 }, areas));
    EXPECT_FALSE (IsRectangleOnScreen ({ -1, 0, 10, 10 }, areas));
    EXPECT_FALSE (IsRectangleOnScreen ({ 0, 0, 10, 10 }, {}));
}

TEST (ValueTreeHelpers, ChildrenBounds)
{
    juce::ScopedJuceInitialiser_GUI gui;
    juce::Component container, a, b;
    container.setSize (100, 100);
    container.addAndMakeVisible (a);
    a.setBounds (0, 0, 10, 10);
    EXPECT_EQ (GetChildrenBounds (container), juce::Rectangle<int> (0, 0, 10, 10));
    // The child reaches to 105 on both axes and is clipped to the container's 100, which leaves 5
    // by 5.
    a.setBounds (95, 95, 10, 10);
    EXPECT_EQ (GetChildrenBounds (container), juce::Rectangle<int> (95, 95, 5, 5));

    container.addChildComponent (b);
    b.setBounds (20, 20, 10, 10);
    EXPECT_EQ (GetChildrenBounds (container), juce::Rectangle<int> (95, 95, 5, 5)); // invisible
    b.setVisible (true);
    b.setBounds (20, 20, 0, 10);
    EXPECT_EQ (GetChildrenBounds (container), juce::Rectangle<int> (95, 95, 5, 5)); // no width
    // Clipped to the container, b covers x 0 to 5 and y 20 to 30. Joined with a's 95 to 100 on
    // both axes, that gives x 0 to 100 and y 20 to 100.
    b.setBounds (-5, 20, 10, 10);
    EXPECT_EQ (GetChildrenBounds (container), juce::Rectangle<int> (0, 20, 100, 80));

    a.setVisible (false);
    b.setVisible (false);
    // With no child to count, the result is this fixed rectangle and not an empty one, so callers
    // can't detect the case with isEmpty.
    EXPECT_EQ (GetChildrenBounds (container), juce::Rectangle<int> (-1, -1, 1, 1));
}

TEST (ValueTreeHelpers, SortOrderKeysAndColours)
{
    juce::ScopedJuceInitialiser_GUI gui;
    juce::String alpha ("Alpha"), beta ("beta"), upper ("Beta");
    // Null sorts before a name, and two nulls are equal. Sorting needs this strict order: nothing
    // may be less than itself.
    EXPECT_TRUE (SkinNameLessThan (nullptr, &alpha));
    EXPECT_FALSE (SkinNameLessThan (&alpha, nullptr));
    EXPECT_FALSE (SkinNameLessThan (nullptr, nullptr));
    EXPECT_TRUE (SkinNameLessThan (&alpha, &beta));
    EXPECT_TRUE (SkinNameLessThan (&upper, &beta)); // code-point order: capitals first
    EXPECT_FALSE (SkinNameLessThan (&beta, &beta));

    using K = juce::KeyPress;
    // Plain page up and insert count, but right and delete do not. Modifiers turn the answer
    // round: Ctrl takes home out, and Alt brings a letter in.
    EXPECT_TRUE (IsNavigationKeyPress (K (K::pageUpKey)));
    EXPECT_TRUE (IsNavigationKeyPress (K (K::insertKey)));
    EXPECT_FALSE (IsNavigationKeyPress (K (K::rightKey)));
    EXPECT_FALSE (IsNavigationKeyPress (K (K::deleteKey)));
    EXPECT_FALSE (IsNavigationKeyPress (K (K::homeKey, juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_TRUE (IsNavigationKeyPress (K ('f', juce::ModifierKeys::altModifier, 'f')));
    EXPECT_FALSE (IsNavigationKeyPress (K ('f', 0, 'f')));

    juce::LookAndFeel_V4 lf;
    lf.setColour (0x1032803, juce::Colours::hotpink);
    lf.setColour (juce::ListBox::backgroundColourId, juce::Colours::navy);
    // The target is never given lf as its look and feel, so it can find these colours only if they
    // were copied onto the component itself.
    juce::Component target;
    CopyListBoxColours (lf, &target);
    CopyListBoxColours (lf, nullptr);
    EXPECT_EQ (target.findColour (0x1032803), juce::Colours::hotpink);
    EXPECT_EQ (target.findColour (juce::ListBox::backgroundColourId), juce::Colours::navy);

    EXPECT_FALSE (CanMIDIDeviceBeEnabled ("No Such MIDI Device"));
}

TEST (SystemBanner, ProcessorFiguresFromOneReading)
{
    // Two packages of two cores each, every key repeated per processor: the
    // last line of a key counts, as in the framework's reading.
    const juce::String twoPackages =
        "processor\t: 0\nvendor_id\t: FirstVendor\nmodel name\t: Model A\ncpu MHz\t\t: 1000.000\n"
        "physical id\t: 0\ncpu cores\t: 2\nflags\t\t: fpu sse: odd\n\n"
        "processor\t: 3\nvendor_id\t: GenuineTest\nmodel name\t: Model B @ 2.0GHz\ncpu MHz\t\t: 2399.6\n"
        "physical id\t: 1\ncpu cores\t: 2\n";
    struct TCase { const char* name; juce::String text; const char* vendor; const char* model; int mhz, logical, physical; };
    // In the first case the last processor number, 3, gives 4 logical cores, the last physical id,
    // 1, gives two packages of 2 cores, and 2399.6 rounds to 2400. In the second the model stands
    // in for the missing vendor, BogoMIPS is not taken for a speed, and physical cores fall back
    // to the 8 logical ones. Empty text still gives one core of each kind.
    const TCase cases[] = {
        { "two packages", twoPackages, "GenuineTest", "Model B @ 2.0GHz", 2400, 4, 4 },
        { "no vendor, no cores", "processor : 7\nmodel name : ARMv8 Processor\nBogoMIPS : 50.00\n", "ARMv8 Processor",
          "ARMv8 Processor", 0, 8, 8 },
        { "empty", "", "", "", 0, 1, 1 },
    };
    for (const auto& c : cases)
    {
        const auto summary = TCpuSummary::FromText (c.text);
        EXPECT_EQ (summary.vendor, c.vendor) << c.name;
        EXPECT_EQ (summary.model, c.model) << c.name;
        EXPECT_EQ (summary.megahertz, c.mhz) << c.name;
        EXPECT_EQ (summary.logicalCores, c.logical) << c.name;
        EXPECT_EQ (summary.physicalCores, c.physical) << c.name;
    }

    // This machine's file gives what the framework's questions give (the
    // speed moves between readings).
    const auto here = TCpuSummary::FromText (juce::File ("/proc/cpuinfo").loadFileAsString());
    EXPECT_EQ (here.vendor, juce::SystemStats::getCpuVendor());
    EXPECT_EQ (here.model, juce::SystemStats::getCpuModel());
    EXPECT_EQ (here.logicalCores, juce::SystemStats::getNumCpus());
    EXPECT_EQ (here.physicalCores, juce::SystemStats::getNumPhysicalCpus());
}

TEST (SystemBanner, LinesAndLogger)
{
    juce::ScopedJuceInitialiser_GUI gui;
    LogSystemInformation(); // no logger: nothing happens

    auto lines = GetSystemInformationLines();
    auto displays = juce::Desktop::getInstance().getDisplays().displays.size();
    // Fatal on failure, because the fixed indices below rely on it. The display lines start at
    // index 4, so one display makes six lines, with the stars first and last.
    ASSERT_EQ (lines.size(), 5 + displays);
    EXPECT_EQ (lines[0], juce::String::repeatedString ("*", 36));
    EXPECT_EQ (lines[lines.size() - 1], lines[0]);
    EXPECT_TRUE (lines[1].endsWith (", 64-bit"));
    EXPECT_TRUE (lines[2].matchesWildcard ("* mhz, * logical cores, * physical cores, * mb RAM", false)) << lines[2];
    EXPECT_TRUE (lines[4].matchesWildcard ("Display 0: * dpi, * x *", false)) << lines[4];
    EXPECT_FALSE (lines[4].contains (".0 dpi"));
    // The display's dots per inch with no trailing zeros; the memory in whole
    // megabytes, plus one.
    const auto dpiText = lines[4].fromFirstOccurrenceOf (": ", false, false).upToFirstOccurrenceOf (" dpi", false, false);
    EXPECT_NEAR (dpiText.getDoubleValue(), juce::Desktop::getInstance().getDisplays().displays[0].dpi, 1.0e-3);
    EXPECT_FALSE (dpiText.containsChar ('.') && dpiText.endsWithChar ('0')) << dpiText;
    EXPECT_TRUE (lines[2].endsWith (", " + juce::String (juce::SystemStats::getMemorySizeInMegabytes() + 1) + " mb RAM")) << lines[2];

    auto file = TestSupport::GetTestRoot().getChildFile ("banner/test.log");
    {
        TimeStampLogger logger (file);
        InstallProcessLogger (&logger);
        LogSystemInformation();
        // The logger is uninstalled before it leaves the scope, so that no pointer to a destroyed
        // logger stays installed. The file is read only after that.
        InstallProcessLogger (nullptr);
    }
    auto text = file.loadFileAsString();
    for (auto& line : lines)
        EXPECT_TRUE (text.contains (line)) << line;
}
