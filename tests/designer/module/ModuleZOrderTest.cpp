#include "ModuleDocumentFixture.h"
#include "support/TestSupport.h"

class ModuleZOrderTest : public ModuleDocumentTest
{
protected:
    // Five knobs, knob1 backmost.
    void AddFive()
    {
        for (int i = 0; i < 5; ++i)
            Add (1, 25 * i, 10);
    }

    CEditableControl* Named (const juce::String& name) const { return module->FindControlByProperty (ControlKeys::variableName, name); }

    void SelectOnly (std::initializer_list<const char*> names)
    {
        module->DeselectAll();
        for (auto* name : names)
            module->SelectControl (Named (name), true);
    }

    // Every control's "Z-Order" is its place in the list.
    void ExpectZOrderMatchesList() const
    {
        for (int i = 0; i < module->GetControls().size(); ++i)
            EXPECT_EQ ((int) module->GetControls()[i]->GetControlTree()[ControlKeys::zOrder], i);
    }

    void SetBackground (const char* name)
    {
        Named (name)->GetControlTree().setProperty (ControlKeys::isBackgroundObject, true, nullptr);
    }
};

TEST_F (ModuleZOrderTest, OneStepMovesEverySelectedControlOnePlace)
{
    struct TCase { std::initializer_list<const char*> selected; bool forwards; const char* order; };
    const TCase cases[] = {
        { { "knob2", "knob4" }, true, "knob1 knob3 knob2 knob5 knob4" },
        { { "knob4", "knob5" }, true, "knob1 knob2 knob3 knob4 knob5" },   // already frontmost: no move
        { { "knob2", "knob4" }, false, "knob2 knob1 knob4 knob3 knob5" },
        { { "knob1", "knob3" }, false, "knob1 knob3 knob2 knob4 knob5" },
    };

    for (auto& c : cases)
    {
        module->DeleteAllControls();
        module->GetModuleTree().setProperty ("next knob ID", 1, nullptr);
        AddFive();
        SelectOnly (c.selected);
        module->BringSelectedControlsForwardsOrBackwards (module->GetCurrentControl(), c.forwards);
        EXPECT_EQ (NamesInOrder(), c.order);
        ExpectZOrderMatchesList();
    }
}

TEST_F (ModuleZOrderTest, GroupToFrontAndToBackKeepTheSelectionOrder)
{
    AddFive();
    SelectOnly ({ "knob4", "knob1" });
    module->BringSelectedControlsToFrontOrBack (Named ("knob2"), true);
    EXPECT_EQ (NamesInOrder(), "knob3 knob5 knob4 knob1 knob2");
    ExpectZOrderMatchesList();

    SelectOnly ({ "knob4", "knob1" });
    module->BringSelectedControlsToFrontOrBack (Named ("knob5"), false);
    EXPECT_EQ (NamesInOrder(), "knob5 knob1 knob4 knob3 knob2");
    ExpectZOrderMatchesList();
}

TEST_F (ModuleZOrderTest, BackgroundObjectsStayBehindEveryForegroundControl)
{
    AddFive();
    SetBackground ("knob1");
    SetBackground ("knob2");

    // To front of a background object: the frontmost background object.
    module->BringControlToFront (Named ("knob1"), false, false);
    EXPECT_EQ (NamesInOrder(), "knob2 knob1 knob3 knob4 knob5");
    EXPECT_TRUE (module->IsFrontmostBackgroundObject (Named ("knob1")));
    EXPECT_FALSE (module->CanBringControlForward (Named ("knob1")));

    // Forwards with the frontmost background object selected: it stays
    // behind the foreground controls.
    SelectOnly ({ "knob1" });
    module->BringSelectedControlsForwardsOrBackwards (Named ("knob1"), true);
    EXPECT_EQ (NamesInOrder(), "knob2 knob1 knob3 knob4 knob5");

    // Backwards with the backmost foreground control selected: no place to go.
    SelectOnly ({ "knob3" });
    module->BringSelectedControlsForwardsOrBackwards (Named ("knob3"), false);
    EXPECT_EQ (NamesInOrder(), "knob2 knob1 knob3 knob4 knob5");
    EXPECT_TRUE (module->IsBackmostForegroundControl (Named ("knob3")));

    // To back of a foreground control: directly in front of the background objects.
    module->SendControlToBack (Named ("knob5"), false, false);
    EXPECT_EQ (NamesInOrder(), "knob2 knob1 knob5 knob3 knob4");
    ExpectZOrderMatchesList();
}

TEST_F (ModuleZOrderTest, ToBackAmongOnlyBackgroundObjectsPutsTheControlInFront)
{
    AddFive();
    for (auto* name : { "knob1", "knob2", "knob3", "knob4" })
        SetBackground (name);
    module->SendControlToBack (Named ("knob5"), false, false);
    EXPECT_EQ (NamesInOrder(), "knob1 knob2 knob3 knob4 knob5");
}

TEST_F (ModuleZOrderTest, StoredOrderIsAppliedAndEqualValuesKeepTheirPlaces)
{
    // Controls come back from stored trees, as a project load makes them.
    auto reload = [this] (std::initializer_list<int> stored, bool moves)
    {
        module->GetModuleTree().setProperty ("next knob ID", 1, nullptr);
        AddFive();
        juce::Array<juce::ValueTree> trees;
        auto value = stored.begin();
        for (auto* control : module->GetControls())
            trees.add (control->GetControlTree().createCopy().setProperty (ControlKeys::zOrder, *value++, nullptr));
        module->DeleteAllControls();
        module->GetModuleTree().setProperty ("next knob ID", 1, nullptr);
        for (auto& tree : trees)
            module->AddNewControl (1, {}, false, tree, false, false, true);
        // Whether a control moved decides whether the open writes the
        // constructor again.
        EXPECT_EQ (module->ApplyZOrderFromProperties(), moves);
    };

    reload ({ 2, 0, 1, 4, 3 }, true);
    EXPECT_EQ (NamesInOrder(), "knob2 knob3 knob1 knob5 knob4");
    ExpectZOrderMatchesList();

    module->DeleteAllControls();
    reload ({ 7, 7, 7, 7, 7 }, false);
    EXPECT_EQ (NamesInOrder(), "knob1 knob2 knob3 knob4 knob5");
    ExpectZOrderMatchesList();
}

namespace
{
// The order an open has always given the stored keys: each place in turn
// swaps with the first later key below its own until none is.
std::vector<int> PairScanOrder (std::vector<int> keys)
{
    std::vector<int> order;
    for (int i = 0; i < (int) keys.size(); ++i)
        order.push_back (i);
    for (int j = 0; j < (int) keys.size(); ++j)
        for (int k = j + 1; k < (int) keys.size(); ++k)
            if (keys[(size_t) k] < keys[(size_t) j])
            {
                std::swap (keys[(size_t) j], keys[(size_t) k]);
                std::swap (order[(size_t) j], order[(size_t) k]);
                k = j;
            }
    return order;
}
}

// Opening a large project reads each key once and sorts; the places must be
// those of the old pair scan exactly, equal keys included, whatever the keys.
TEST (ModuleZOrderKeys, StoredKeysTakeThePlacesThePairScanGave)
{
    const std::vector<std::vector<int>> fixed = {
        {},
        { 5 },
        { 0, 1, 2, 3 },
        { 3, 2, 1, 0 },
        { 2, 2, 1 },
        { 7, 7, 7, 7, 7 },
        { -1, 4, -1, 2, -1 },
        { 1, 0, 1, 0, 1, 0 },
        { 3, 1, 3, 2, 1, 0, 2 },
    };
    for (const auto& keys : fixed)
        EXPECT_EQ (CModuleZOrder::OrderOfStoredZOrders (keys), PairScanOrder (keys)) << ::testing::PrintToString (keys);

    // Random keys from narrow ranges, so that most lists hold equal keys, and
    // wide ones, so that most do not; some missing (-1).
    juce::Random random (74);
    for (int round = 0; round < 400; ++round)
    {
        std::vector<int> keys ((size_t) random.nextInt ({ 1, 60 }));
        const int range = round % 2 == 0 ? 1 + random.nextInt (6) : 1000;
        for (auto& key : keys)
            key = random.nextInt (range + 1) - 1;
        ASSERT_EQ (CModuleZOrder::OrderOfStoredZOrders (keys), PairScanOrder (keys)) << ::testing::PrintToString (keys);
    }
}

TEST_F (ModuleZOrderTest, UndoAndRedoOfAGroupMoveRestoreTheOrderAndTheConstructor)
{
    AddFive();
    module->GenerateModuleSource (&editor, false);

    // The controls in the order the constructor creates them.
    auto creationOrder = [this]
    {
        juce::StringArray names;
        auto& document = editor.GetDocument();
        for (int line = 0; line < document.getNumLines(); ++line)
            if (auto* record = document.GetLineRecord (line))
                if (record->lineProperties[ControlKeys::lineId].toString() == "control.new")
                    if (auto* control = module->FindControlByUUID (juce::Uuid (record->lineProperties[ControlKeys::lineControlId].toString())))
                        names.add (control->GetVariableName());
        return names.joinIntoString (" ");
    };
    ASSERT_EQ (creationOrder(), "knob1 knob2 knob3 knob4 knob5");

    services.undoManager.beginNewTransaction();
    SelectOnly ({ "knob1", "knob3" });
    module->BringSelectedControlsToFrontOrBack (Named ("knob3"), true);
    EXPECT_EQ (NamesInOrder(), "knob2 knob4 knob5 knob1 knob3");
    EXPECT_EQ (creationOrder(), NamesInOrder());

    ASSERT_TRUE (services.Undo());
    EXPECT_EQ (NamesInOrder(), "knob1 knob2 knob3 knob4 knob5");
    EXPECT_EQ (creationOrder(), NamesInOrder());
    ExpectZOrderMatchesList();

    ASSERT_TRUE (services.Redo());
    EXPECT_EQ (NamesInOrder(), "knob2 knob4 knob5 knob1 knob3");
    EXPECT_EQ (creationOrder(), NamesInOrder());
    ExpectZOrderMatchesList();
}

// The markers bracket every z-order edit; only the one that an undo or redo
// passes last rebuilds the constructor code.
TEST_F (ModuleZOrderTest, MarkersRebuildTheConstructorOncePerUndoAndRedo)
{
    struct TCase { bool undoing, redoing; const juce::Identifier& marker; int rebuilds; };
    const TCase cases[] = {
        { true, false, ModuleKeys::zOrderStart, 1 },
        { true, false, ModuleKeys::zOrderFinish, 0 },
        { false, true, ModuleKeys::zOrderStart, 0 },
        { false, true, ModuleKeys::zOrderFinish, 1 },
        { false, false, ModuleKeys::zOrderStart, 0 },
        { false, false, ModuleKeys::zOrderFinish, 0 },
    };

    for (auto& c : cases)
    {
        module->constructorRebuilds = 0;
        services.undoing = c.undoing;
        services.redoing = c.redoing;
        module->GetModuleTree().setProperty (c.marker, juce::Uuid().toString(), nullptr);
        services.undoing = services.redoing = false;
        EXPECT_EQ (module->constructorRebuilds, c.rebuilds)
            << c.marker.toString() << " undo " << c.undoing << " redo " << c.redoing;
    }
}

// The main window's commands reach the primary selected control, whose own
// operation asks the module to move the selection and announces the change.
TEST_F (ModuleZOrderTest, TheCommandsRunThePrimaryControlsOwnMove)
{
    AddFive();
    struct TMessages : public CEditableControl::Listener
    {
        juce::StringArray texts;
        void OnControlMessage (CEditableControl*, const juce::String& text) override { texts.add (text); }
    } messages;

    SelectOnly ({ "knob2" });
    Named ("knob2")->AddListener (&messages);
    module->OnControlToFront();
    EXPECT_EQ (NamesInOrder(), "knob1 knob3 knob4 knob5 knob2");
    module->OnControlBackward();
    EXPECT_EQ (NamesInOrder(), "knob1 knob3 knob4 knob2 knob5");
    module->OnControlToBack();
    EXPECT_EQ (NamesInOrder(), "knob2 knob1 knob3 knob4 knob5");
    module->OnControlForward();
    EXPECT_EQ (NamesInOrder(), "knob1 knob2 knob3 knob4 knob5");
    ExpectZOrderMatchesList();
    EXPECT_TRUE (messages.texts.contains ("Z-Order changed"));
    Named ("knob2")->RemoveListener (&messages);
}

// The collaborator on its own: the first foreground place, the sort by the
// stored order, and a "Z-Order" write of its own that is no move.
TEST_F (ModuleZOrderTest, TheOrdersOwnWritesAreNoMoves)
{
    AddFive();
    auto& zOrder = module->GetZOrder();
    EXPECT_EQ (zOrder.FindFirstForegroundIndex(), 0);
    SetBackground ("knob1");
    SetBackground ("knob2");
    EXPECT_EQ (zOrder.FindFirstForegroundIndex(), 2);
    EXPECT_FALSE (zOrder.CanSendControlBackward (Named ("knob3")));
    EXPECT_FALSE (zOrder.CanBringControlForward (Named ("knob2")));

    juce::Array<CEditableControl*> list { Named ("knob4"), Named ("knob1"), Named ("knob5") };
    CModuleZOrder::SortControlsByZOrder (list);
    EXPECT_EQ (list, (juce::Array<CEditableControl*> { Named ("knob1"), Named ("knob4"), Named ("knob5") }));

    zOrder.SetUpdating (true);
    Named ("knob5")->GetControlTree().setProperty (ControlKeys::zOrder, 0, nullptr);
    zOrder.SetUpdating (false);
    EXPECT_EQ (NamesInOrder(), "knob1 knob2 knob3 knob4 knob5");

    // Outside the order's own writes the same change is a move.
    Named ("knob5")->GetControlTree().setProperty (ControlKeys::zOrder, 2, nullptr);
    EXPECT_EQ (NamesInOrder(), "knob1 knob2 knob5 knob3 knob4");
    ExpectZOrderMatchesList();
}

TEST_F (ModuleZOrderTest, TheBackgroundSwitchMovesTheControlBetweenTheLayersAndUndoMovesItBack)
{
    AddFive();
    auto* knob3 = Named ("knob3");
    auto* component = knob3->GetRuntimeComponent();
    ASSERT_EQ (component->getParentComponent(), &module->GetForegroundLayer());

    knob3->GetPanelValue (ControlKeys::isBackgroundObject) = true;
    EXPECT_TRUE (knob3->IsBackgroundObject());
    EXPECT_EQ (component->getParentComponent(), &module->GetBackgroundLayer());
    EXPECT_EQ (NamesInOrder(), "knob3 knob1 knob2 knob4 knob5");
    EXPECT_TRUE (component->isVisible());

    ASSERT_TRUE (services.Undo());
    EXPECT_FALSE (knob3->IsBackgroundObject());
    EXPECT_EQ (component->getParentComponent(), &module->GetForegroundLayer());
    EXPECT_EQ (NamesInOrder(), "knob1 knob2 knob3 knob4 knob5");

    ASSERT_TRUE (services.Redo());
    EXPECT_TRUE (knob3->IsBackgroundObject());
    EXPECT_EQ (component->getParentComponent(), &module->GetBackgroundLayer());

    // Back in front by the panel: the foreground layer again, at the back
    // of the foreground controls.
    knob3->GetPanelValue (ControlKeys::isBackgroundObject) = false;
    EXPECT_EQ (component->getParentComponent(), &module->GetForegroundLayer());
    EXPECT_EQ (NamesInOrder(), "knob3 knob1 knob2 knob4 knob5");
    ExpectZOrderMatchesList();
}

// Switching a control to a background object from the panel, with the move
// behind the foreground controls it brings, is one step that one undo takes
// back; so is the switch back with its move to the back.
TEST_F (ModuleZOrderTest, ABackgroundSwitchFromThePanelIsOneUndoStep)
{
    AddFive();
    services.undoManager.clearUndoHistory();
    auto* knob = Named ("knob3");

    knob->GetPanelTree().setProperty (ControlKeys::isBackgroundObject, true, nullptr);
    ASSERT_TRUE (knob->IsBackgroundObject());
    EXPECT_EQ (NamesInOrder(), "knob3 knob1 knob2 knob4 knob5");
    EXPECT_TRUE (services.Undo());
    EXPECT_FALSE (knob->IsBackgroundObject());
    EXPECT_EQ (NamesInOrder(), "knob1 knob2 knob3 knob4 knob5");
    EXPECT_FALSE (services.undoManager.canUndo());

    EXPECT_TRUE (services.Redo());
    ASSERT_TRUE (knob->IsBackgroundObject());
    services.undoManager.clearUndoHistory();
    knob->GetPanelTree().setProperty (ControlKeys::isBackgroundObject, false, nullptr);
    EXPECT_FALSE (knob->IsBackgroundObject());
    EXPECT_EQ (NamesInOrder(), "knob3 knob1 knob2 knob4 knob5");   // the back of the foreground
    EXPECT_TRUE (services.Undo());
    EXPECT_TRUE (knob->IsBackgroundObject());
    EXPECT_FALSE (services.undoManager.canUndo());
}

// A value below 0 moves nothing: a control whose "Z-Order" was never written
// holds -1, which an undo of its first numbering brings back.
TEST_F (ModuleZOrderTest, ANegativeZOrderMovesNothing)
{
    AddFive();
    Named ("knob2")->GetControlTree().setProperty (ControlKeys::zOrder, -1, nullptr);
    EXPECT_EQ (NamesInOrder(), "knob1 knob2 knob3 knob4 knob5");
}

// An opened project stacks its controls as they were saved: the stored
// values are read before anything renumbers the controls, also when a
// background object among them takes its place behind the others.
TEST_F (ModuleZOrderTest, AnOpenedProjectStacksItsControlsAsSaved)
{
    AddFive();
    module->BringControlToFront (Named ("knob1"), false, false);
    // Made a background object by the panel, as the author does: it is stored
    // after controls that stand in front of it.
    Named ("knob4")->GetPanelValue (ControlKeys::isBackgroundObject) = true;
    const auto saved = NamesInOrder();
    ASSERT_EQ (saved, "knob4 knob2 knob3 knob5 knob1");

    const auto folder = TestSupport::GetTestRoot().getChildFile ("z-order project");
    folder.createDirectory();
    const auto project = folder.getChildFile ("Stacked.obxm");
    ASSERT_TRUE (module->SaveProjectFile (project, false)) << module->GetLastProjectFileError();

    // Opened into a new module, as the open command does, which then orders
    // the controls by their stored values.
    services.module = nullptr;
    module = std::make_unique<TDocModule> (nullptr, &services);
    services.module = module.get();
    ASSERT_TRUE (module->LoadFromProjectFile (project));
    module->ApplyZOrderFromProperties();
    EXPECT_EQ (NamesInOrder(), saved);
}
