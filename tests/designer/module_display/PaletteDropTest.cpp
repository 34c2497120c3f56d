/*
 * Drives the control palette and a module with simulated mouse input in one window, then checks
 * which controls, sets and undo steps result. The fixture builds pane, module and set library and
 * enters them in a shared services object, through which they reach one another. DragRowTo turns a
 * palette row and a point in the module into a press, a series of moves and a release, and pumping
 * the message loop in between lets the components react. TearDown takes the services' pointers
 * away before it destroys what they point to.
 */
#include "host/GuiTestKit.h"
#include "designer/module/ModuleTestFixture.h"
#include "designer/controls/CControlsPane.h"
#include "designer/controls/CDesignerPrompts.h"
#include "designer/controls/CEditableCurve.h"
#include "designer/controls/CEditableRectangle.h"
#include "designer/controls/ControlFactory.h"
#include "designer/module/CControlSetLibrary.h"
#include "platform/TranslationTable.h"

// Runs during static initialisation, so the environment is registered before the tests start.
// GoogleTest takes ownership of it, so this pointer must not be deleted.
static auto* const paletteDropGui = ::testing::AddGlobalTestEnvironment (new GuiTestKit::GuiEnvironment());

namespace
{
    // The palette and the module side by side in one window, with the
    // services that a drop reaches answered by the pane and the set library.
    class TPaletteDropServices : public TModuleServices
    {
    public:
        // Borrowed pointers; the fixture owns the objects. While one is null, the lookups below
        // that go through it answer 0, false or an empty string, and inserting or deleting a set
        // does nothing.
        CControlsPane* pane = nullptr;
        CControlSetLibrary* library = nullptr;

        CEditableModule* GetModule() override { return module; }
        CControlsPane* GetControlsPane() override { return pane; }
        int GetControlTypeIndex (const juce::Uuid& id) override { return pane != nullptr ? pane->GetControlTypeIndex (id) : 0; }
        bool ControlSetExists (const juce::Uuid& id) override { return library != nullptr && library->ControlSetExists (id); }
        juce::String GetControlSetName (const juce::Uuid& id) override { return library != nullptr ? library->GetControlSetName (id) : juce::String(); }
        void InsertControlSet (const juce::String& name, juce::Point<int> at) override { if (library != nullptr) library->InsertControlSet (name, at); }
        void DeleteControlSet (const juce::Uuid& id) override { if (library != nullptr) library->DeleteControlSet (id); }
        // What a control's own gestures ask of the module.
        CEditableControl* DuplicateControl (CEditableControl* c, int x, int y, bool t) override { return module->DuplicateControl (c, x, y, t); }
        CEditableControl* DuplicateSelectionAt (CEditableControl* c, int dx, int dy, bool t) override { return module->DuplicateSelectionAt (c, dx, dy, t); }
        void GetSelectedControls (juce::Array<CEditableControl*>& result) override { module->GetSelectedControls (result); }
        int GetNumSelectedControls() override { return module->GetNumSelectedControls(); }
        int GetControlSelectionState (const CEditableControl* c) override { return module->GetControlSelectionState (c); }
        bool IsControlSelected (const CEditableControl* c) override { return module->IsControlSelected (c); }
        void DeselectAll() override { module->DeselectAll(); }
        void AddControlToSelection (CEditableControl* c, bool primary) override { module->AddControlToSelection (c, primary); }
        void SetControlSelected (CEditableControl* c, bool additive) override { module->SetControlSelected (c, additive); }
        void EndCodeUpdateBatch (const juce::String& reason) override { module->EndCodeUpdateBatch (reason); }
        bool IsVariableNameAvailable (const juce::String& n, CEditableControl* c, bool b) override { return module->IsVariableNameAvailable (n, c, b); }
        bool IsControlNameAvailable (const juce::String& n, CEditableControl* c, bool b) override { return module->IsControlNameAvailable (n, c, b); }
        bool IsDisplayNameAvailable (const juce::String& n, CEditableControl* c, bool b) override { return module->IsDisplayNameAvailable (n, c, b); }
    };

    // The author says yes to every question.
    class TYesPrompts : public CDesignerPrompts
    {
    public:
        bool AskYesNo (const juce::String&, const juce::String&) override { return true; }
        void ShowWarning (const juce::String&, const juce::String&) override {}
        // 0 is what JUCE reports for a menu closed without a choice. No real menu or dialog opens,
        // so a test cannot get stuck waiting for a person.
        int ShowMenu (const juce::PopupMenu&, juce::Component*) override { return 0; }
        void ChooseColour (const juce::String&, juce::Colour, bool, std::function<void (juce::Colour)>,
                           std::function<void (juce::Colour)>) override {}
        juce::File ChooseFileToOpen (const juce::String&, const juce::File&, const juce::String&) override { return {}; }
    };

    class PaletteDropTest : public ::testing::Test
    {
    public:
        // Declaration order matters: scopedPrompts refers to prompts and editor to services.
        // Members are destroyed in reverse, so each one referred to outlives its user.
        TYesPrompts prompts;
        ScopedDesignerPrompts scopedPrompts { prompts };
        TPaletteDropServices services;
        CCodeEditor editor { &services };
        std::unique_ptr<GuiTestKit::TestWindow> window;
        std::unique_ptr<CControlsPane> pane;
        std::unique_ptr<TTestModule> module;
        std::unique_ptr<CControlSetLibrary> library;
        juce::File folder;

        void SetUp() override
        {
            // The palette's rows as a person reads them.
            auto texts = TestSupport::GetBuiltCommonData().getChildFile ("Ombrix Trellane").getChildFile ("english.tqs");
            if (texts.existsAsFile())
                TranslationTable::SetCurrent (std::make_shared<const TranslationTable> (texts.loadFileAsString()));
            folder = TestSupport::GetTestRoot().getChildFile ("palette-drop-sets");
            // Clears sets left by an interrupted run, which would otherwise be lying in the folder
            // the library is pointed at later.
            folder.deleteRecursively();
            window = std::make_unique<GuiTestKit::TestWindow> (640, 480, juce::Colour (0xff2a2d33));
            pane = std::make_unique<CControlsPane> (&services);
            module = std::make_unique<TTestModule> (nullptr, &services);
            services.moduleEditor = &editor;
            services.module = module.get();
            services.pane = pane.get();
            // The lambdas capture the fixture and read pane and module when called, so they follow
            // whatever the members hold at that moment.
            library = std::make_unique<CControlSetLibrary> (&services, nullptr, [this] { return pane.get(); },
                                                            [this] { return (CEditableModule*) module.get(); });
            services.library = library.get();
            window->addAndMakeVisible (*pane);
            pane->setBounds (0, 0, 200, 480);
            window->addAndMakeVisible (*module);
            // The module spans x 260 to 560 and the pane ends at 200, so a drag has to leave the
            // palette and cross a 60 pixel gap before it reaches its target.
            module->setBounds (260, 20, 300, 400);
            Pump();
        }

        void TearDown() override
        {
            // Each pointer in the services is cleared before its object is destroyed, so a call
            // made during destruction does not reach a half-destroyed one. The window goes after
            // its children, which take themselves out of it as they are deleted.
            services.library = nullptr;
            library.reset();
            services.module = nullptr;
            services.moduleEditor = nullptr;
            module.reset();
            services.pane = nullptr;
            pane.reset();
            window.reset();
            folder.deleteRecursively();
            TranslationTable::SetCurrent (nullptr);
        }

        // Asynchronous updates, timers and repaints in JUCE arrive through the message queue, so
        // their effects are not visible to a test until the loop has run.
        static void Pump (int ms = 60) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

        // The row component that the list shows for the row.
        CIxoListBoxItem* RowComponent (int row)
        {
            std::function<CIxoListBoxItem* (juce::Component&)> find = [&] (juce::Component& c) -> CIxoListBoxItem*
            {
                if (auto* item = dynamic_cast<CIxoListBoxItem*> (&c))
                    if (item->row == row && item->isShowing())
                        return item;
                for (auto* child : c.getChildren())
                    if (auto* found = find (*child))
                        return found;
                return nullptr;
            };
            return find (pane->GetList());
        }

        // Drags a row of the palette with the mouse and drops it on the module.
        void DragRowTo (int row, juce::Point<int> inModule)
        {
            // Without scrolling first, a row further down, such as 26, might have no component to
            // press on.
            pane->GetList().scrollToEnsureRowIsOnscreen (row);
            Pump();
            auto* item = RowComponent (row);
            ASSERT_NE (item, nullptr) << row;
            const auto from = GuiTestKit::PointIn (*window, *item, item->getLocalBounds().getCentre());
            const auto to = GuiTestKit::PointIn (*window, *module, inModule);
            // The first event moves the pointer over the row with no button down, and the second
            // presses there. Both ends of the drag are in window coordinates, since the events are
            // sent to the window.
            GuiTestKit::SendMouse (*window, from, {});
            GuiTestKit::SendMouse (*window, from, GuiTestKit::Left());
            for (int i = 1; i <= 8; ++i)
            {
                // Moves in eighths of the way: i = 4 is the midpoint and i = 8 the target itself.
                // The steps give the drag time to start on the palette and the module a chance to
                // see it arrive.
                GuiTestKit::SendMouse (*window, from + (to - from) * ((float) i / 8.0f), GuiTestKit::Left());
                Pump (20);
            }
            // No button in the modifiers means the mouse is released, which makes this the drop.
            GuiTestKit::SendMouse (*window, to, {});
            Pump();
        }
    };
}

TEST_F (PaletteDropTest, ARowDraggedOntoTheModuleCreatesItsKindAndASetRowInsertsTheSet)
{
    auto& list = pane->GetList();
    ASSERT_EQ (list.getName(), "ControlsList");
    ASSERT_EQ (list.GetModel()->getNumRows(), 25);

    // The curve's row (the fifth) becomes a curve where it is dropped.
    DragRowTo (4, { 80, 90 });
    ASSERT_EQ (module->controls.size(), 1);
    auto* curve = dynamic_cast<CEditableCurve*> (module->controls[0]);
    ASSERT_NE (curve, nullptr);
    // Asks only that the curve covers the drop point, leaving open which part of it is placed
    // there.
    EXPECT_TRUE (curve->GetRuntimeComponent()->getBounds().contains (80, 90)) << curve->GetRuntimeComponent()->getBounds().toString();

    // A set saved in the folder gets its row under the heading; dropping it
    // inserts its controls, linked.
    library->folder = folder;
    auto* set = new CControlSet ("pair");
    for (int i = 0; i < 2; ++i)
    {
        auto control = CreateControlOfType (nullptr, CEditableRectangle::typeId, &services);
        control->SetNames ("square" + juce::String (i), "square" + juce::String (i), "square" + juce::String (i));
        // Puts the two squares at x 40 and x 100. Their names differ too, square0 and square1.
        control->SetControlPosition (40 + 60 * i, 60, nullptr);
        // release() gives up the unique_ptr's ownership; from here on it no longer deletes the
        // control.
        set->AddControl (control.release());
    }
    ASSERT_TRUE (library->AddControlSet (set, true, true));
    // 25 rows of kinds, one heading and one set make 27. Rows count from 0, so the heading is row
    // 25 and the set row 26.
    ASSERT_EQ (list.GetModel()->getNumRows(), 27);
    EXPECT_EQ (list.GetItemText (25), Translate ("Control.Sets"));
    EXPECT_EQ (list.GetItemText (26), "pair");

    DragRowTo (26, { 20, 200 });
    ASSERT_EQ (module->controls.size(), 3);
    // Picks the squares out by type, so the check does not depend on where the curve stands in the
    // list of controls.
    juce::Array<CEditableControl*> squares;
    for (auto* c : module->controls)
        if (c->GetControlType() == CEditableRectangle::typeId)
            squares.add (c);
    ASSERT_EQ (squares.size(), 2);
    EXPECT_TRUE (squares[0]->IsLinkedTo (squares[1]));
    EXPECT_TRUE (squares[1]->IsLinkedTo (squares[0]));

    window->repaint();
    Pump();
    TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "palette-drop.png", GuiTestKit::Snapshot (*window));

    // The set's menu deletes it, row and file.
    list.showMenu = [] (juce::PopupMenu&) { return 2; };
    list.ShowControlSetMenu (library->GetControlSet (0)->id);
    EXPECT_EQ (library->GetNumControlSets(), 0);
    // Only the set's own row goes, 27 to 26; the heading stays although no set is left.
    EXPECT_EQ (list.GetModel()->getNumRows(), 26);
    EXPECT_FALSE (folder.getChildFile ("pair.ctrlSet").existsAsFile());
}

TEST_F (PaletteDropTest, AnAltDragLeavesACopyWhereTheMouseIsReleasedAsOneStep)
{
    DragRowTo (4, { 40, 40 });   // a curve
    ASSERT_EQ (module->controls.size(), 1);
    auto* source = module->controls[0];
    source->SetNames ("box", "box", "box");
    const auto start = source->GetRuntimeComponent()->getPosition();
    // Creating the curve may have left undo steps of its own. With the history empty, the count of
    // 1 below belongs to the Alt drag alone.
    services.designerUndo.clearUndoHistory();

    // Alt held from the press to the release.
    const juce::ModifierKeys alt (juce::ModifierKeys::altModifier);
    // Away from the curve's handles.
    const auto from = GuiTestKit::PointIn (*window, *source->GetRuntimeComponent(), { 30, 12 });
    GuiTestKit::SendMouse (*window, from, alt);
    GuiTestKit::SendMouse (*window, from, GuiTestKit::Left (alt));
    // Six steps of (10, 12) end at (60, 72), the same offset at which the button is released and
    // by which the copy must lie from the source.
    for (int i = 1; i <= 6; ++i)
    {
        GuiTestKit::SendMouse (*window, from + juce::Point<float> (10.0f * (float) i, 12.0f * (float) i), GuiTestKit::Left (alt));
        Pump (10);
    }
    GuiTestKit::SendMouse (*window, from + juce::Point<float> (60.0f, 72.0f), alt);
    // The current modifiers are static state in JUCE, so a simulated Alt left in place would still
    // count as held in later tests.
    juce::ModifierKeys::currentModifiers = {};
    Pump();

    ASSERT_EQ (module->controls.size(), 2);
    // Takes whichever control is not the source, so the order in which the module lists them does
    // not matter.
    auto* copy = module->controls[0] == source ? module->controls[1] : module->controls[0];
    EXPECT_EQ (source->GetRuntimeComponent()->getPosition(), start);
    EXPECT_EQ (copy->GetRuntimeComponent()->getPosition(), start + juce::Point<int> (60, 72));
    EXPECT_NE (copy->GetName(), "box");
    EXPECT_NE (copy->GetVariableName(), "box");
    EXPECT_EQ (module->GetDuplicateDragTarget(), nullptr);
    // A count of 0 means that no undo group is left open after the gesture. The single description
    // and the single undo that removes the copy show that the whole drag is one step.
    EXPECT_EQ (services.undoGroupCount, 0);
    EXPECT_EQ (services.designerUndo.getUndoDescriptions().size(), 1);
    services.designerUndo.undo();
    EXPECT_EQ (module->controls.size(), 1);
}
