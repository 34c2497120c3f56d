/*
 * Checks which values the output pane's class and locals tabs show at three successive breakpoints
 * of a debuggee program named Gadget. The fixture starts the program, attaches the controller's
 * debugger connection, queues the breakpoints and hands each stop to the pane by calling its pause
 * and resume handlers itself. The stub controller supplies the class id, the field list and the
 * instance id, and the fixture fills these in as the session proceeds. Tests then find rows by
 * name and compare their text, so each step has to pump the message loop before its rows are read.
 */
#include "../jdwp/JdwpFixture.h"
#include "app/shell/CMainInterface.h"
#include "debugger/CDebugComm.h"
#include "debugger/views/COutputPane.h"
#include "support/TestSupport.h"
#include "platform/TranslationTable.h"

#include <gtest/gtest.h>

using namespace JdwpTests;

namespace
{
// The controller answering for the source tab of the module class "Gadget":
// its fields, its class, and the instance once it is caught (null before).
class TGadgetController : public CMainInterface
{
public:
    juce::String GetModuleClassName() override { return "Gadget"; }
    juce::uint8* GetSourceTabObjectID (int tab) override
    {
        // Tab 0 gets a non-null pointer even before the instance is caught; what says "not caught"
        // is the zero stored in objectID. The pointer leads to the member itself, so a later
        // assignment is visible through it.
        return tab == 0 ? reinterpret_cast<juce::uint8*> (&objectID) : nullptr;
    }
    juce::uint8* GetSourceTabRefTypeID (int tab) override
    {
        return tab == 0 ? reinterpret_cast<juce::uint8*> (&referenceTypeID) : nullptr;
    }
    juce::OwnedArray<CJavaVariable>* GetSourceTabClassVariables (const juce::String& name) override
    {
        return name == "Gadget" ? &classFields : nullptr;
    }

    TJdwpID objectID = 0;
    TJdwpID referenceTypeID = 0;
    // Filled by StartAtOwnMethod before the pane is told that debugging starts.
    juce::OwnedArray<CJavaVariable> classFields;
};

// Looks at direct children only and accepts a null parent, so a failed lookup can be passed
// straight on: ShownValue then gives "<no value>" and the expectation fails without a crash.
CVariablesValueTreeItem* GadgetRow (CVariablesValueTreeItem* parent, const juce::String& name)
{
    for (int i = 0; parent != nullptr && i < parent->getNumSubItems(); ++i)
        if (auto* item = parent->GetSubVariableItem (i); item != nullptr && item->GetNode()["name"].toString() == name)
            return item;
    return nullptr;
}

juce::StringArray GadgetRowNames (const juce::ValueTree& node)
{
    juce::StringArray names;
    for (int i = 0; i < node.getNumChildren(); ++i)
        names.add (node.getChild (i)["name"].toString());
    return names;
}

// A missing row, a row without a variable record and a record whose value is not current all give
// "<no value>". Text left from an earlier stop therefore can't pass for a fresh reading.
juce::String ShownValue (CVariablesValueTreeItem* row)
{
    auto* record = row != nullptr ? row->GetVariable() : nullptr;
    return record != nullptr && record->bValueCurrent ? record->valueText : juce::String ("<no value>");
}

// The object id as the virtual machine numbers its objects (ids are 8 bytes
// wide on this machine's JDK).
juce::String MachineNumber (TJdwpID id)
{
    // The id is kept in the byte order of the wire, which is big-endian. Bytes 00 00 00 00 00 00
    // 01 2C read as 0x2C01000000000000 on a little-endian host; swapped they are 0x12C, shown as
    // 300.
    return juce::String (juce::ByteOrder::swapIfLittleEndian ((juce::uint64) id));
}

class ClassTabValues : public ::testing::Test
{
protected:
    ClassTabValues()
    {
        // Members are constructed before this body runs, so the pane already exists when the table
        // is set; the table is in place before any debugging starts.
        TranslationTable::SetCurrent (std::make_shared<const TranslationTable> (
            TestSupport::GetBuiltCommonData().getChildFile ("Ombrix Trellane/english.tqs").loadFileAsString()));
    }

    ~ClassTabValues() override
    {
        // The window only borrows the pane, which is a member of the fixture, so the pane is
        // detached before the window goes.
        if (window != nullptr)
            window->clearContentComponent();
        window.reset();
        // Still null if the test failed before StartAtOwnMethod fetched it. The threads are
        // stopped first, then the listener is removed here, because events is declared after
        // controller and so is destroyed before it.
        if (comm != nullptr)
        {
            comm->StopThreads (2000);
            comm->RemoveListener (&events);
        }
        TranslationTable::SetCurrent (nullptr);
    }

    // Runs Gadget to its stop in a method of its own and starts debugging
    // the module as the designer does before the instance is caught.
    void StartAtOwnMethod()
    {
        ASSERT_TRUE (vm.Start ("Gadget", FixtureClasses(), problem)) << problem;
        comm = controller.GetDebugComm();
        // Registered before the thread starts, so that no event can arrive unrecorded.
        comm->AddListener (&events);
        comm->SetPort (vm.GetPort());
        comm->startThread();
        ASSERT_TRUE (WaitForAttach (*comm));
        for (auto* marker : { "gadget-own", "gadget-static" })
            comm->QueueRequest (std::make_unique<TBreakpointRequest> ("LGadget;", MarkerLine ("Gadget.java", marker), true));
        comm->QueueRequest (std::make_unique<TBreakpointRequest> ("LGadget$Inner;", MarkerLine ("Gadget.java", "gadget-nested"), true));
        // The program stays suspended until the queue has been emptied; resumed earlier, it could
        // run past the marked lines before the breakpoints were requested.
        ASSERT_TRUE (WaitUntil ([&] { const juce::ScopedLock hold (comm->commLock); return comm->incomingRequests.isEmpty(); }));
        comm->Resume();
        // A failed ASSERT only leaves the function it stands in, so callers need this wrapper to
        // stop as well.
        ASSERT_NO_FATAL_FAILURE (WaitForStop());

        TLoadedClass gadget;
        ASSERT_TRUE (comm->FindLoadedClass ("LGadget;", gadget));
        controller.referenceTypeID = gadget.typeID;
        // The pane asks the controller for these fields, so they and the type id are filled in
        // before OnDebuggingStarting.
        comm->GetVariablesForClass (gadget.typeID, controller.classFields, false, 1);
        pane.OnDebuggingStarting (false);
        // The pane builds its tabs from a queued message; this turn of the loop lets that happen
        // before the stop is announced.
        TestSupport::PumpUntil ([] { return false; }, 50);
        PauseHere();
    }

    void WaitForStop()
    {
        TEventRecorder::TEvent hit;
        ASSERT_TRUE (events.Next ("hit", hit));
        // Kept for PauseHere, which passes the thread and frame of this stop on to the pane.
        stop = hit.location;
    }

    void PauseHere()
    {
        pane.OnDebugExecutionPaused (stop);
        TestSupport::PumpUntil ([] { return false; }, 50);
    }

    void ResumeToNextStop()
    {
        // The pane hears of the resume before the machine runs on, so the next stop can't overtake
        // it.
        pane.OnDebugExecutionResumed();
        comm->Resume();
        ASSERT_NO_FATAL_FAILURE (WaitForStop());
        PauseHere();
    }

    void Open (CVariablesValueTreeItem* row)
    {
        ASSERT_NE (row, nullptr);
        row->setOpen (true);
        // Gives the opened row time to receive its children and their values.
        TestSupport::PumpUntil ([] { return false; }, 50);
    }

    CVariablesValueTreeItem* ClassRoot() { return pane.GetClassTab().root.get(); }
    CVariablesValueTreeItem* LocalsRoot() { return pane.GetLocalsTab().root.get(); }

    void Snapshot (int tab, const juce::String& fileName)
    {
        // Created at the first snapshot and reused by later ones, so tests without pictures open
        // no window.
        if (window == nullptr)
        {
            window = std::make_unique<juce::DocumentWindow> ("Output", juce::Colours::white, 0);
            window->setUsingNativeTitleBar (true);
            window->setContentNonOwned (&pane, false);
            window->setBounds (50, 50, 1000, 420);
            window->setVisible (true);
        }
        if (auto* tabs = pane.GetTitleBar().GetTabBar())
            tabs->setCurrentTabIndex (tab);
        TestSupport::PumpUntil ([] { return false; }, 200);
        const auto image = window->createComponentSnapshot (window->getLocalBounds());
        EXPECT_TRUE (TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), fileName, image));
    }

    // Declared before the pane, which keeps its address, and therefore destroyed after it.
    TGadgetController controller;
    COutputPane pane { &controller };
    std::unique_ptr<juce::DocumentWindow> window;
    TDebuggeeVM vm;
    juce::String problem;
    CDebugComm* comm = nullptr;
    TEventRecorder events;
    TDebugLocation stop;
};
} // namespace

// Before the instance is caught, a stop in the module's own method reads the
// class tab through that frame's "this"; a stop in a nested class's method
// or in a static method says the values are not available, without a
// request that is bound to fail.
TEST_F (ClassTabValues, ReadThroughThisOrSaidToBeUnavailable)
{
    // Captures from before the session starts, so the checks at the end cover the log of every
    // stop.
    LogCapture log;
    ASSERT_NO_FATAL_FAILURE (StartAtOwnMethod());
    auto* root = ClassRoot();
    ASSERT_NE (root, nullptr);

    // The superclass part first, then the fields by name.
    EXPECT_EQ (GadgetRowNames (root->GetNode()),
               juce::StringArray ({ "[GadgetBase]", "count", "knob", "level", "name", "noArray", "nothing", "samples" }));
    EXPECT_EQ (root->GetNode().getChild (0)["type"].toString(), "GadgetBase");
    // controller.objectID is still 0 here, so this object can only have come from the stopped
    // frame.
    EXPECT_NE (pane.GetClassTabObjectAtStop(), 0u);

    // Kept to compare with the local "here", which refers to the same object.
    const auto knobText = ShownValue (GadgetRow (root, "knob"));
    struct TRowCase { const char* row; juce::String value; bool expandable; };
    const TRowCase rows[] = {
        { "count",   "42",           false },
        { "level",   "0.5",          false },
        { "name",    "\"gadget\"",   true },
        { "nothing", "null",         false },
        { "noArray", "null",         false },
        { "samples", "",             true },
    };
    for (auto& c : rows)
    {
        auto* row = GadgetRow (root, c.row);
        ASSERT_NE (row, nullptr) << c.row;
        EXPECT_EQ (ShownValue (row), c.value) << c.row;
        EXPECT_EQ (row->mightContainSubItems(), c.expandable) << c.row;
    }
    EXPECT_TRUE (knobText.startsWith ("instance of Gadget$Knob (id=")) << knobText;
    EXPECT_TRUE (GadgetRow (root, "knob")->mightContainSubItems());

    pane.TitleBarTabSelected (COutputPane::classTabIndex);
    auto* super = GadgetRow (root, "[GadgetBase]");
    // Opened now so that "version" has a row whose text can be checked again at the later stops.
    Open (super);
    EXPECT_EQ (ShownValue (GadgetRow (super, "version")), "7");

    auto* knob = GadgetRow (root, "knob");
    Open (knob);
    EXPECT_EQ (GadgetRowNames (knob->GetNode()).joinIntoString (","), "[java.lang.Object],label,next,turns");
    EXPECT_EQ (ShownValue (GadgetRow (knob, "turns")), "3");
    EXPECT_EQ (ShownValue (GadgetRow (knob, "next")), "null");
    EXPECT_FALSE (GadgetRow (knob, "next")->mightContainSubItems());

    auto* samples = GadgetRow (root, "samples");
    Open (samples);
    auto sampleRows = GadgetRowNames (samples->GetNode());
    // Of 100 elements the first 50, [0] to [49], get rows, and one more row offers the remaining
    // 50: 51 in all.
    ASSERT_EQ (sampleRows.size(), 51);
    EXPECT_EQ (sampleRows[49], "[49]");
    EXPECT_EQ (sampleRows[50], "Show All (50 more)...");
    EXPECT_EQ (ShownValue (GadgetRow (samples, "[49]")), "98");
    // The length comes from the array object, so it appears only while that can be read; a null
    // array shows the bare "int[]".
    EXPECT_EQ (samples->GetDisplayedTypeText(), "int[100]");
    EXPECT_EQ (GadgetRow (root, "noArray")->GetDisplayedTypeText(), "int[]");

    // The locals of the same frame: null references show "null" and cannot
    // be opened; an object shows its class and the id the machine gives it.
    pane.TitleBarTabSelected (COutputPane::localsTabIndex);
    auto* locals = LocalsRoot();
    ASSERT_NE (locals, nullptr);
    for (auto* name : { "missing", "none" })
    {
        auto* row = GadgetRow (locals, name);
        ASSERT_NE (row, nullptr) << name;
        EXPECT_EQ (ShownValue (row), "null") << name;
        EXPECT_FALSE (row->mightContainSubItems()) << name;
        // Forces the row open although it reports no children, to show that even then none are
        // added.
        row->setOpen (true);
        EXPECT_EQ (row->getNumSubItems(), 0) << name;
    }
    auto* here = GadgetRow (locals, "here");
    ASSERT_NE (here, nullptr);
    EXPECT_EQ (ShownValue (here), knobText);
    EXPECT_EQ (ShownValue (here), "instance of Gadget$Knob (id=" + MachineNumber (here->GetVariable()->objectID) + ")");
    EXPECT_TRUE (here->mightContainSubItems());
    auto* self = GadgetRow (locals, "this");
    ASSERT_NE (self, nullptr);
    // Ties the two tabs together: the class tab reads the very object that the locals list as
    // "this".
    EXPECT_EQ (self->GetVariable()->objectID, pane.GetClassTabObjectAtStop());
    Snapshot (COutputPane::localsTabIndex, "debugger-null-and-object-locals.png");
    Snapshot (COutputPane::classTabIndex, "debugger-class-tab-through-this.png");

    // A nested class's method and a static method run on no module object.
    const auto unavailable = Translate ("classTab.noModuleObject");
    // The labels follow the order in which the program reaches its breakpoints and serve only as
    // failure text. The row pointers taken at the first stop are used again here, so the tree has
    // to keep its items, opened ones included, across a resume.
    for (auto* where : { "nested class", "static method" })
    {
        ASSERT_NO_FATAL_FAILURE (ResumeToNextStop());
        EXPECT_EQ (pane.GetClassTabObjectAtStop(), 0u) << where;
        for (auto* name : { "count", "knob", "nothing", "samples" })
            EXPECT_EQ (ShownValue (GadgetRow (root, name)), unavailable) << where << " " << name;
        EXPECT_EQ (ShownValue (GadgetRow (knob, "turns")), unavailable) << where;
        EXPECT_EQ (ShownValue (GadgetRow (super, "version")), unavailable) << where;
        // A superclass row is a heading with no value of its own to read, so it must not carry the
        // message; only the fields below it do.
        EXPECT_NE (ShownValue (super), unavailable) << where;
        EXPECT_EQ (GadgetRow (root, "samples")->GetDisplayedTypeText(), "int[]") << where;
    }
    // A row opened here reads nothing it cannot read, and says so too.
    auto* name = GadgetRow (root, "name");
    Open (name);
    // Without this check the loop below would pass on a row that received no children.
    ASSERT_GT (name->getNumSubItems(), 0);
    for (int i = 0; i < name->getNumSubItems(); ++i)
        if (auto* field = name->GetSubVariableItem (i); field != nullptr && ! (bool) field->GetNode()["superclass"])
            EXPECT_EQ (ShownValue (field), unavailable) << field->GetNode()["name"].toString();
    Snapshot (COutputPane::classTabIndex, "debugger-class-tab-unavailable.png");

    // Values could look right even after failed requests, so the log is searched for the errors
    // that a stale frame or object id would leave.
    for (auto& line : log.Lines())
    {
        EXPECT_FALSE (line.contains ("INVALID_FRAMEID")) << line;
        EXPECT_FALSE (line.startsWith ("GetValueOfLocalVariable")) << line;
        EXPECT_FALSE (line.contains ("INVALID_OBJECT")) << line;
    }
}

// Once the instance is caught, the class tab reads it wherever the program
// stops, a nested class's method included.
TEST_F (ClassTabValues, TheCaughtInstanceIsReadEverywhere)
{
    ASSERT_NO_FATAL_FAILURE (StartAtOwnMethod());
    const auto instance = pane.GetClassTabObjectAtStop();
    ASSERT_NE (instance, 0u);
    // The id is stored in the controller first and the pane is given the address of that member,
    // not of the local variable, so the storage outlives this call.
    controller.objectID = instance;
    pane.SetModuleInstanceID (reinterpret_cast<const juce::uint8*> (&controller.objectID));

    // This is the stop in the nested class's method, where the other test finds no object; now the
    // caught id has to supply the values.
    ASSERT_NO_FATAL_FAILURE (ResumeToNextStop());
    EXPECT_EQ (pane.GetClassTabObjectAtStop(), instance);
    EXPECT_EQ (ShownValue (GadgetRow (ClassRoot(), "count")), "42");
    EXPECT_EQ (ShownValue (GadgetRow (ClassRoot(), "nothing")), "null");
}
