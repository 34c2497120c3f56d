#include "ProjectFileFixture.h"
#include "designer/controls/CEditableKnob.h"

#include <functional>
#include <sched.h>

using namespace ModuleTests;

// A big module's control lines are written on several threads, each into a
// document of its own, and put into the module's document afterwards. The
// source must come out exactly as one thread writing in place leaves it:
// the same text, and on every line the same read-only flag, breakpoint and
// line properties (their types, values and order).

namespace
{
// The processors this process may run on, which the automatic count follows.
int ProcessorsOfThisProcess()
{
    cpu_set_t allowed;
    CPU_ZERO (&allowed);
    return sched_getaffinity (0, sizeof (allowed), &allowed) == 0 ? CPU_COUNT (&allowed)
                                                                   : juce::SystemStats::getNumCpus();
}

// Every line of the document as text with its break, flags and the binary
// form of its tag, which keeps the values' types.
juce::StringArray DescribeLines (COmbrixCodeDocument& document)
{
    juce::StringArray out;
    for (int i = 0; i < document.getNumLines(); ++i)
    {
        const auto* line = document.GetLineRecord (i);
        juce::MemoryOutputStream tag;
        if (line->IsTagged())
            line->lineProperties.writeToStream (tag);
        out.add (line->line.quoted() + (line->readOnly ? " ro" : " rw") + (line->breakpoint ? " bp " : " - ")
                 + juce::String::toHexString (tag.getData(), (int) tag.getDataSize(), 0));
    }
    return out;
}

// Counts the document's insertion notices: written in place, each line is
// one; a chunk put in at once is one for all its lines.
struct TInsertCounter : public COmbrixCodeDocument::Listener
{
    int inserts = 0;
    void codeDocumentTextInserted (const juce::String&, int) override { ++inserts; }
    void codeDocumentTextDeleted (int, int) override {}
};

// The whole class written into a new editor with that many workers (0: as
// the machine and the module's size decide), described line by line.
struct TGenerated
{
    juce::StringArray lines;
    juce::String text;
    int inserts = 0;
};

TGenerated GenerateWith (CEditableModule& module, CGlobalsServer& services, int workers)
{
    module.SetCodeGenerationWorkers (workers);
    CCodeEditor editor (&services);
    TInsertCounter counter;
    editor.GetDocument().addListener (&counter);
    module.GenerateModuleSource (&editor, nullptr, false);
    editor.GetDocument().removeListener (&counter);
    return { DescribeLines (editor.GetDocument()), editor.GetDocument().getAllContent(), counter.inserts };
}

void ExpectSameLines (const juce::StringArray& actual, const juce::StringArray& expected)
{
    ASSERT_EQ (actual.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        ASSERT_EQ (actual[i], expected[i]) << "line " << i;
}

// The palette's answers, with a name for every skin so that skin lines say one.
struct TPaletteServices : public ProjectTests::TRoutingProjectServices
{
    TPaletteServices()
    {
        skinName = [] (const juce::Uuid& id) { return "Skin " + id.toString().substring (0, 6); };
    }
};}

//==============================================================================
// Several hundred controls of every kind of the palette, among them
// background objects (some of them standing between the others), controls in
// high resolution, resized ones, ones wearing a named skin and knobs with a
// ring: the class comes out the same line for line with any number of
// threads, also when the declarations are rebuilt in the middle of the
// document in front of a line with a breakpoint.
TEST (ControlLinesOnThreads, EveryKindInABigModuleIsWrittenAsOnOneThread)
{
    const juce::TemporaryFile temp;
    TProjectDocumentWith<TPaletteServices, CEditableModule> doc (temp.getFile());
    auto& module = *doc.module;

    module.BeginIndexedControlAdding();
    for (int round = 0; round < 20; ++round)
        for (int type = 1; type <= 40; ++type)
            module.AddNewControl (type, { 5 + 3 * type, 7 + 11 * round }, false, {}, false, false, true);
    module.EndIndexedControlAdding();
    const auto& controls = module.GetControls();
    ASSERT_GT (controls.size(), 500);

    int background = 0, skinned = 0;
    for (int i = 0; i < controls.size(); ++i)
    {
        auto& tree = controls[i]->GetControlTree();
        if (i % 13 == 4)
            tree.setProperty (ControlKeys::isBackgroundObject, true, nullptr);
        if (i % 5 == 1)
            tree.setProperty (ControlKeys::isHighResolution, true, nullptr);
        if (i % 4 == 2)
        {
            tree.setProperty (ControlKeys::width, 31 + i % 17, nullptr);
            tree.setProperty (ControlKeys::height, 23 + i % 29, nullptr);
        }
        if (i % 3 == 0 && controls[i]->HasSkins())
        {
            tree.setProperty (ControlKeys::skin, juce::Uuid().toString(), nullptr);
            ++skinned;
        }
        if (i % 6 == 5)
            tree.setProperty (ControlKeys::wantsMouseNotifications, true, nullptr);
        if (i % 7 == 3)
            tree.setProperty (ControlKeys::tooltipUnits, "Hz", nullptr);
        if (dynamic_cast<CEditableKnob*> (controls[i]) != nullptr && i % 2 == 0)
        {
            tree.setProperty (KnobKeys::hasKnobRing, true, nullptr);
            tree.setProperty (KnobKeys::knobRingUUID, juce::Uuid().toString(), nullptr);
        }
        background += controls[i]->IsBackgroundObject() ? 1 : 0;
    }
    ASSERT_GT (background, 30);
    ASSERT_GT (module.CountCodeControls(), 400);
    ASSERT_GT (skinned, 50);

    const auto serial = GenerateWith (module, doc.services, 1);
    ASSERT_GT (serial.lines.size(), 4000);
    EXPECT_TRUE (serial.text.contains ("SetSkin( \"Skin "));
    EXPECT_TRUE (serial.text.contains ("SetRingSkin( \"Skin "));
    EXPECT_TRUE (serial.text.contains ("InitializeControls6()"));

    for (const int workers : { 2, 3, 4, 7, 0 })
    {
        SCOPED_TRACE ("workers " + juce::String (workers));
        const auto threaded = GenerateWith (module, doc.services, workers);
        EXPECT_EQ (threaded.text, serial.text);
        ExpectSameLines (threaded.lines, serial.lines);
        // The lines went in by the chunk, not one by one.
        if (workers != 0 || ProcessorsOfThisProcess() > 1)
        {
            EXPECT_LT (threaded.inserts, serial.inserts / 2);
        }
    }

    // The declarations rebuilt in place, in front of the block's end marker
    // and the class's remaining lines, with a breakpoint on that marker.
    auto rebuilt = [&] (int workers)
    {
        module.SetCodeGenerationWorkers (1);
        doc.editor->ReplaceAllText ({}, false);
        module.GenerateModuleSource (doc.editor.get(), nullptr, false);
        auto& document = doc.editor->GetDocument();
        document.SetBreakpoint (FindTag (*doc.editor, "auto-generated variables end"), true);
        module.SetCodeGenerationWorkers (workers);
        module.RebuildAutoGeneratedVariables();
        return DescribeLines (document);
    };
    const auto rebuiltSerially = rebuilt (1);
    ASSERT_TRUE (rebuiltSerially.joinIntoString ("\n").contains (" bp "));
    for (const int workers : { 2, 4 })
    {
        SCOPED_TRACE ("rebuilt with workers " + juce::String (workers));
        ExpectSameLines (rebuilt (workers), rebuiltSerially);
    }
}

//==============================================================================
// The InitializeControls methods are the threads' parts and the controls
// (read last first) the declarations': fewer parts than threads, a last
// method holding a single control, background objects and controls without
// a Java class in between (which still take their place in a method's
// share), and a name holding a line break, whose lines cut up differently
// in a document of their own and so are written in place.
TEST (ControlLinesOnThreads, MethodSharesAndOddControlsStayAsOnOneThread)
{
    struct TCase
    {
        const char* what;
        int controls;
        int workers;
        std::function<void (TTestControl&, int)> shape;
    };
    const TCase cases[] = {
        { "two methods, the last with one control", 76, 2, {} },
        { "three methods for four threads", 151, 4, {} },
        { "more threads than methods and declarations of a few", 8, 7, {} },
        { "background objects and classless controls in between", 460, 4,
          [] (TTestControl& c, int i)
          {
              if (i % 9 == 2)
                  c.MakeBackgroundObject();
              if (i % 11 == 5)
                  c.javaClass = {};
              c.skinned = i % 2 == 0;
              c.positioned = i % 3 != 0;
          } },
        { "a name with a line break", 300, 3,
          [] (TTestControl& c, int i)
          {
              if (i == 170)
                  c.SetNames ("broken\nname", "broken", "broken");
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ModuleFixture f;
        for (int i = 0; i < c.controls; ++i)
        {
            auto* control = f.AddControl ("knob" + juce::String (i + 1), i % 50, i / 50);
            if (c.shape)
                c.shape (*control, i);
        }

        const auto serial = GenerateWith (f.module, f.services, 1);
        const auto threaded = GenerateWith (f.module, f.services, c.workers);
        EXPECT_EQ (threaded.text, serial.text);
        ExpectSameLines (threaded.lines, serial.lines);
    }
}
