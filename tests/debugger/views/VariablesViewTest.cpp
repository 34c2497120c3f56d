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
// The controller with the source pane's answers about the module class
// given by the test: the class "Views" of the fixture, its object and its
// fields.
class TViewsController : public CMainInterface
{
public:
    juce::String GetModuleClassName() override { return moduleClass; }
    juce::uint8* GetSourceTabObjectID (int tab) override
    {
        return tab == 0 && moduleClass.isNotEmpty() ? reinterpret_cast<juce::uint8*> (&objectID) : nullptr;
    }
    juce::uint8* GetSourceTabRefTypeID (int tab) override
    {
        return tab == 0 ? reinterpret_cast<juce::uint8*> (&referenceTypeID) : nullptr;
    }
    juce::OwnedArray<CJavaVariable>* GetSourceTabClassVariables (const juce::String& name) override
    {
        return name == moduleClass ? &classFields : nullptr;
    }

    juce::String moduleClass;
    TJdwpID objectID = 0;
    TJdwpID referenceTypeID = 0;
    juce::OwnedArray<CJavaVariable> classFields;
};

juce::StringArray ChildNames (const juce::ValueTree& node)
{
    juce::StringArray names;
    for (int i = 0; i < node.getNumChildren(); ++i)
        names.add (node.getChild (i)["name"].toString());
    return names;
}

CVariablesValueTreeItem* FindRow (CVariablesValueTreeItem* parent, const juce::String& name)
{
    for (int i = 0; parent != nullptr && i < parent->getNumSubItems(); ++i)
        if (auto* item = parent->GetSubVariableItem (i); item != nullptr && item->GetNode()["name"].toString() == name)
            return item;
    return nullptr;
}

// Opens the row and lets the pane handle what the opening posted.
void Open (CVariablesValueTreeItem* item)
{
    ASSERT_NE (item, nullptr);
    item->setOpen (true);
    TestSupport::PumpUntil ([] { return false; }, 50);
}

// "[0]" … "[n-1]" followed by the given placeholder rows.
juce::StringArray ElementRows (int count, juce::StringArray placeholders = {})
{
    juce::StringArray rows;
    for (int i = 0; i < count; ++i)
        rows.add ("[" + juce::String (i) + "]");
    rows.addArray (placeholders);
    return rows;
}

class VariablesView : public ::testing::Test
{
protected:
    VariablesView()
    {
        TranslationTable::SetCurrent (std::make_shared<const TranslationTable> (
            TestSupport::GetBuiltCommonData().getChildFile ("Ombrix Trellane/english.tqs").loadFileAsString()));
    }

    ~VariablesView() override
    {
        if (comm != nullptr)
        {
            comm->StopThreads (2000);
            comm->RemoveListener (&events);
        }
        window.reset();
        TranslationTable::SetCurrent (nullptr);
    }

    // Starts the fixture under the agent with breakpoints at both markers
    // and runs it to the first stop.
    void StartAndStop()
    {
        ASSERT_TRUE (vm.Start ("Views", FixtureClasses(), problem)) << problem;
        comm = controller.GetDebugComm();
        comm->AddListener (&events);
        comm->SetPort (vm.GetPort());
        comm->startThread();
        ASSERT_TRUE (WaitForAttach (*comm));
        for (auto* marker : { "views-stop", "views-other" })
            comm->QueueRequest (std::make_unique<TBreakpointRequest> ("LViews;", MarkerLine ("Views.java", marker), true));
        ASSERT_TRUE (WaitUntil ([&] { const juce::ScopedLock hold (comm->commLock); return comm->incomingRequests.isEmpty(); }));
        comm->Resume();
        NextStop();
    }

    void NextStop()
    {
        TEventRecorder::TEvent hit;
        ASSERT_TRUE (events.Next ("hit", hit));
        stop = hit.location;
        pane.OnDebugExecutionPaused (stop);
        TestSupport::PumpUntil ([] { return false; }, 50);
    }

    void Resume()
    {
        pane.OnDebugExecutionResumed();
        comm->Resume();
    }

    // The module object: "this" of the stopped method.
    void StartDebuggingTheModule()
    {
        juce::OwnedArray<CJavaVariable> locals;
        TCallStack stack;
        ASSERT_TRUE (comm->GetLocalVariables (stop, locals, false));
        ASSERT_TRUE (comm->GetCallStack (stop.threadID, stack, 2000));
        for (auto* local : locals)
            if (local->fieldName == "this")
            {
                ASSERT_TRUE (comm->GetValueOfLocalVariable (stop, &stack.frames[0]->frameID, local));
                controller.objectID = local->objectID;
            }
        TLoadedClass views;
        ASSERT_TRUE (comm->FindLoadedClass ("LViews;", views));
        controller.referenceTypeID = views.typeID;
        comm->GetVariablesForClass (views.typeID, controller.classFields, false, 1);
        controller.moduleClass = "Views";
        pane.OnDebuggingStarting (false);
        TestSupport::PumpUntil ([] { return false; }, 50);
    }

    CVariablesValueTreeItem* LocalsRoot() { return pane.GetLocalsTab().root.get(); }

    TViewsController controller;
    COutputPane pane { &controller };
    std::unique_ptr<juce::DocumentWindow> window;
    TDebuggeeVM vm;
    juce::String problem;
    CDebugComm* comm = nullptr;
    TEventRecorder events;
    TDebugLocation stop;
};
} // namespace

// The locals tab at two stops of one method and one of another: order,
// expand buttons, array chunks and their placeholder rows, what closing
// forgets, and what a second stop keeps or rebuilds.
TEST_F (VariablesView, LocalsTreeLoadsLazilyInChunksAndFollowsTheStops)
{
    StartAndStop();
    pane.TitleBarTabSelected (COutputPane::localsTabIndex);
    auto* root = LocalsRoot();
    ASSERT_NE (root, nullptr);

    auto locals = ChildNames (root->GetNode());
    ASSERT_GE (locals.size(), 4);
    locals.removeRange (4, locals.size());
    EXPECT_EQ (locals, juce::StringArray ({ "this", "A", "a", "b" }));

    // The loop's counter has left its scope at the stop; the locals declared
    // before the stop have their values.
    ASSERT_NE (FindRow (root, "n"), nullptr);
    EXPECT_EQ (FindRow (root, "n")->GetVariable()->valueText, "[out of scope]");
    EXPECT_EQ (FindRow (root, "a")->GetVariable()->valueText, "3");

    // Expand buttons: a String has fields, an object of a class without
    // fields whose superclass is java.lang.Object has none.
    EXPECT_TRUE (FindRow (root, "text")->mightContainSubItems());
    EXPECT_FALSE (FindRow (root, "nothing")->mightContainSubItems());

    struct TArrayCase { const char* name; juce::StringArray rows; };
    const TArrayCase opened[] = {
        { "hundredTwenty", ElementRows (50, { "Show More...", "Show All (70 more)..." }) },
        { "sixty",         ElementRows (50, { "Show All (10 more)..." }) },
        { "none",          { "<empty>" } },
        { "thirty",        ElementRows (30) },
        { "shrinking",     ElementRows (50, { "Show More...", "Show All (70 more)..." }) },
        { "shrunk",        ElementRows (50, { "Show All (10 more)..." }) },
    };
    for (auto& c : opened)
    {
        auto* row = FindRow (root, c.name);
        Open (row);
        EXPECT_EQ (ChildNames (row->GetNode()), c.rows) << c.name;
    }
    EXPECT_EQ (FindRow (root, "none")->GetDisplayedTypeText(), "int[0]");
    EXPECT_EQ (FindRow (root, "hundredTwenty")->GetDisplayedTypeText(), "int[120]");
    EXPECT_EQ (FindRow (FindRow (root, "hundredTwenty"), "[7]")->GetVariable()->valueText, "7");

    // "Show More..." adds the next 50 and leaves "expand all" with the rest.
    auto* big = FindRow (root, "hundredTwenty");
    Open (FindRow (big, "Show More..."));
    EXPECT_EQ (ChildNames (big->GetNode()), ElementRows (100, { "Show All (20 more)..." }));
    Open (FindRow (big, "Show All (20 more)..."));
    EXPECT_EQ (ChildNames (big->GetNode()), ElementRows (120));
    EXPECT_EQ (FindRow (big, "[119]")->GetVariable()->valueText, "119");

    // Closing an array forgets its elements; reopening loads the first 50.
    big->setOpen (false);
    Open (big);
    EXPECT_EQ (ChildNames (big->GetNode()), ElementRows (50, { "Show More...", "Show All (70 more)..." }));

    // Closing an object keeps its field nodes.
    auto* text = FindRow (root, "text");
    Open (text);
    ASSERT_GT (text->GetNode().getNumChildren(), 0);
    const auto firstField = text->GetNode().getChild (0);
    text->setOpen (false);
    Open (text);
    EXPECT_EQ (text->GetNode().getChild (0), firstField);

    // The second stop in the same method keeps the rows: the open array of
    // 30 that now has 40 is rebuilt; the one showing 50 of 120 that now has
    // 130 keeps its rows and has its values read, its placeholders naming
    // the new rest. Of arrays that shrank, one still longer than its rows
    // keeps them with fewer placeholders; one shorter is rebuilt.
    Resume();
    NextStop();
    pane.TitleBarTabSelected (COutputPane::localsTabIndex);
    ASSERT_EQ (LocalsRoot(), root);
    EXPECT_TRUE (FindRow (root, "thirty")->isOpen());
    EXPECT_EQ (ChildNames (FindRow (root, "thirty")->GetNode()), ElementRows (40));
    EXPECT_EQ (ChildNames (big->GetNode()), ElementRows (50, { "Show More...", "Show All (80 more)..." }));
    EXPECT_EQ (FindRow (big, "[7]")->GetVariable()->valueText, "8");
    EXPECT_EQ (ChildNames (FindRow (root, "shrinking")->GetNode()), ElementRows (50, { "Show All (5 more)..." }));
    EXPECT_EQ (ChildNames (FindRow (root, "shrunk")->GetNode()), ElementRows (20));
    EXPECT_EQ (FindRow (root, "A")->GetVariable()->valueText, "3");

    // A stop in another method rebuilds the tab with every row closed.
    Resume();
    NextStop();
    pane.TitleBarTabSelected (COutputPane::localsTabIndex);
    ASSERT_NE (LocalsRoot(), nullptr);
    EXPECT_EQ (ChildNames (LocalsRoot()->GetNode()), juce::StringArray ({ "this", "x" }));
    for (int i = 0; i < LocalsRoot()->getNumSubItems(); ++i)
        EXPECT_FALSE (LocalsRoot()->getSubItem (i)->isOpen());
}

// The class tab: the superclass row first, then the fields by name; a row
// opened while paused re-reads the tab; after the stop message both trees
// are empty.
TEST_F (VariablesView, ClassTabShowsTheModuleObjectAndEmptiesWhenDebuggingStops)
{
    StartAndStop();
    StartDebuggingTheModule();

    auto* root = pane.GetClassTab().root.get();
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (ChildNames (root->GetNode()), juce::StringArray ({ "[ViewsBase]", "A", "b" }));
    EXPECT_EQ (root->GetNode().getChild (0)["type"].toString(), "ViewsBase");

    pane.OnDebugExecutionPaused (stop);
    TestSupport::PumpUntil ([] { return false; }, 50);
    EXPECT_EQ (FindRow (root, "A")->GetVariable()->valueText, "1");

    pane.TitleBarTabSelected (COutputPane::classTabIndex);
    FindRow (root, "A")->GetVariable()->valueText = "stale";
    auto* superRow = FindRow (root, "[ViewsBase]");
    Open (superRow);
    EXPECT_EQ (FindRow (root, "A")->GetVariable()->valueText, "1");
    ASSERT_NE (FindRow (superRow, "inherited"), nullptr);
    EXPECT_EQ (FindRow (superRow, "inherited")->GetVariable()->valueText, "9");
    pane.TitleBarTabSelected (COutputPane::localsTabIndex);
    ASSERT_NE (LocalsRoot(), nullptr);

    pane.OnDebuggingStopped();
    TestSupport::PumpUntil ([] { return false; }, 50);
    EXPECT_EQ (pane.GetClassTab().root, nullptr);
    EXPECT_EQ (pane.GetLocalsTab().root, nullptr);
    EXPECT_TRUE (pane.GetClassTab().records.isEmpty());
}

// The designer's output pane stopped at the breakpoint with the locals tab
// open, in a window: a string of a million characters and one with a line
// break each take one row, cut for display; the picture is kept for a
// person to look at.
TEST_F (VariablesView, TheStopInAWindowWithLongValuesCutToTheirRows)
{
    StartAndStop();
    StartDebuggingTheModule();
    window = std::make_unique<juce::DocumentWindow> ("Output", juce::Colours::white, 0);
    window->setUsingNativeTitleBar (true);
    window->setContentNonOwned (&pane, false);
    window->setBounds (50, 50, 1000, 500);
    window->setVisible (true);

    pane.OnDebugExecutionPaused (stop);
    TestSupport::PumpUntil ([] { return false; }, 100);
    auto* tabs = pane.GetTitleBar().GetTabBar();
    ASSERT_NE (tabs, nullptr);
    tabs->setCurrentTabIndex (COutputPane::localsTabIndex);
    ASSERT_NE (LocalsRoot(), nullptr);
    EXPECT_TRUE (pane.GetLocalsTab().view->isVisible());
    Open (FindRow (LocalsRoot(), "sixty"));

    struct TCut { const char* local; const char* shownStart; };
    const TCut cuts[] = { { "huge", "\"xxxxxxxx" }, { "lines", "\"first" } };
    for (auto& cut : cuts)
    {
        auto* row = FindRow (LocalsRoot(), cut.local);
        ASSERT_NE (row, nullptr) << cut.local;
        ASSERT_NE (row->GetVariable(), nullptr);
        const auto shown = CVariablesValueTreeItem::DisplayValueText (row->GetVariable()->valueText);
        EXPECT_TRUE (shown.startsWith (cut.shownStart)) << shown;
        EXPECT_LE (shown.length(), 501);
        EXPECT_FALSE (shown.containsAnyOf ("\r\n"));
        EXPECT_TRUE (shown.endsWith (juce::String::fromUTF8 ("\xe2\x80\xa6")));
    }

    TestSupport::PumpUntil ([] { return false; }, 200);
    const auto image = window->createComponentSnapshot (window->getLocalBounds());
    EXPECT_TRUE (TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "debugger-stopped-locals.png", image));
    window->clearContentComponent();
}
