#include "app/shell_window/ProjectWindowFixture.h"
#include "designer/controls/CChoicePropertyComponent.h"
#include "designer/controls/CEditableButton.h"
#include "designer/module/ModuleKeys.h"

// The services the controller hands to the module under design: each call
// through the controller changes or reads the module itself.
TEST_F (ProjectWindowTest, TheControllersModuleRowsAreAnsweredByTheModule)
{
    auto& controller = Controller();
    EXPECT_FALSE (controller.IsModuleBypassable());
    Module().GetModuleTree().setProperty (ModuleKeys::bypassable, true, nullptr);
    EXPECT_TRUE (controller.IsModuleBypassable());

    const int foregroundBefore = controller.GetForegroundLayerCount();
    const int backgroundBefore = controller.GetBackgroundLayerCount();
    auto* placed = controller.AddControlAt (1, 40, 50, true);
    ASSERT_NE (placed, nullptr);
    EXPECT_EQ (placed->GetRuntimeComponent()->getPosition(), juce::Point<int> (40, 50));
    EXPECT_EQ (Module().GetCurrentControl(), placed);

    const int corner = controller.IsSnapEnabled() ? juce::roundToInt (controller.GetGridSize()) : 16;
    auto* cornered = controller.AddControlAtDefaultPosition (1, true);
    ASSERT_NE (cornered, nullptr);
    EXPECT_EQ (cornered->GetRuntimeComponent()->getPosition(), juce::Point<int> (corner, corner));
    EXPECT_EQ (controller.AddControlAt (-5, 0, 0, true), nullptr) << "no control of an unknown type";

    EXPECT_EQ (controller.GetForegroundLayerCount(), foregroundBefore + 2);
    EXPECT_EQ (controller.GetBackgroundLayerCount(), backgroundBefore);

    // Dropping the primary control keeps the selection set.
    const int selected = controller.GetNumSelectedControls();
    ASSERT_NE (Module().GetCurrentControl(), nullptr);
    controller.ClearPrimarySelection();
    EXPECT_EQ (Module().GetCurrentControl(), nullptr);
    EXPECT_EQ (controller.GetNumSelectedControls(), selected);
}

// The source rows reach the source pane: its tabs, their browse info and
// the kind of the last compile.
TEST_F (ProjectWindowTest, TheControllersSourceRowsAreAnsweredByTheSourcePane)
{
    auto& controller = Controller();
    auto* moduleSource = Pane().GetModuleSourceEditor();
    ASSERT_NE (moduleSource, nullptr);
    moduleSource->className = "KnobModule";
    EXPECT_EQ (controller.GetSourceTabClassName (0), "KnobModule");
    EXPECT_EQ (controller.GetSourceTabClassName (-1), "");
    EXPECT_EQ (controller.GetSourceTabClassName (Pane().GetNumSourceTabs()), "");
    EXPECT_TRUE (controller.FindSourceTab (moduleSource->tabName));
    EXPECT_FALSE (controller.FindSourceTab ("no such tab"));

    // The browse info goes out into a tree and comes back from it.
    Pane().ParseSource (moduleSource);
    juce::ValueTree saved ("browse info");
    controller.SaveBrowseInfoToTree (saved);
    ASSERT_EQ (saved.getNumChildren(), Pane().GetNumSourceTabs());
    auto child = saved.getChild (0);
    EXPECT_EQ (child.getType().toString(), moduleSource->editorId.toString());
    EXPECT_EQ (child["main module"].toString(), "1");
    ASSERT_GT (child.getNumChildren(), 0) << "the module class was parsed";

    moduleSource->GetEditorComponent()->InstallBrowseInfo (TBrowseInfo());
    juce::ValueTree emptied ("browse info");
    controller.SaveBrowseInfoToTree (emptied);
    EXPECT_EQ (emptied.getChild (0).getNumChildren(), 0);
    controller.LoadBrowseInfoFromTree (saved);
    juce::ValueTree restored ("browse info");
    controller.SaveBrowseInfoToTree (restored);
    EXPECT_TRUE (restored.isEquivalentTo (saved));

    // A compile for the debugger leaves the classes with their debug information.
    EXPECT_FALSE (controller.IsSourceCompiledWithDebugInfo());
    controller.SetJdkFolder (TRELLANE_TEST_JDK_HOME);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return controller.javacVersion.isNotEmpty(); }, 60000));
    auto& pipeline = Pane().GetBuildPipeline();
    Pane().QueueCompile (true, false);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! pipeline.IsBusy(); }, 120000));
    EXPECT_TRUE (controller.IsSourceCompiledWithDebugInfo());
}

// The rows a control asks of the services while it is edited on the surface:
// its names checked against the others', its copies, its links and its
// layer. In the designer the services are the controller, so each answer
// comes from the module through it.
TEST_F (ProjectWindowTest, TheControlsQuestionsThroughTheControllerAreAnsweredByTheModule)
{
    auto& controller = Controller();
    auto* first = AddKnob (40, 40);
    auto* second = AddKnob (120, 40);
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);

    EXPECT_FALSE (controller.IsControlNameAvailable (first->GetName(), second));
    EXPECT_TRUE (controller.IsControlNameAvailable ("freshName", second));
    EXPECT_FALSE (controller.IsDisplayNameAvailable (first->GetDisplayNameProperty(), second));
    EXPECT_TRUE (controller.IsDisplayNameAvailable ("Fresh Name", second));
    EXPECT_FALSE (controller.IsVariableNameAvailable (first->GetVariableName(), second));
    EXPECT_TRUE (controller.IsVariableNameAvailable ("freshVariable", second));

    EXPECT_EQ (controller.FindControlByUUID (second->GetUUID()), second);

    // A control restored from a stored tree takes the module's next number for its type.
    const int number = controller.TakeNextControlNumber (first->GetControlType());
    EXPECT_EQ (controller.TakeNextControlNumber (first->GetControlType()), number + 1);

    // The second was placed last, so it is in front; sent back it goes under the first.
    ASSERT_GT (Module().GetZOrderIndex (second), Module().GetZOrderIndex (first));
    controller.SendControlToBack (second, true, true);
    EXPECT_LT (Module().GetZOrderIndex (second), Module().GetZOrderIndex (first));
    controller.BringControlToFront (second, true, true);
    EXPECT_GT (Module().GetZOrderIndex (second), Module().GetZOrderIndex (first));

    // Copies: an Alt-drag's copy lands where the drag left it, the menu's
    // copy is a further control, and the selected pair links.
    controller.DeselectAll();
    controller.SetControlSelected (first, false);
    EXPECT_TRUE (controller.IsControlSelected (first));
    EXPECT_FALSE (controller.IsControlSelected (second));
    // A drag of the selection far past the panel's corner stops at its edge.
    int dx = -1000, dy = -1000;
    controller.ConstrainSelectionMove (dx, dy);
    EXPECT_GT (dx, -1000);
    EXPECT_GT (dy, -1000);
    EXPECT_GE (first->GetRuntimeComponent()->getX() + dx, 0);
    EXPECT_GE (first->GetRuntimeComponent()->getY() + dy, 0);
    const int before = Module().GetControls().size();
    auto* dragged = controller.DuplicateSelectionAt (first, 30, 20, false);
    ASSERT_NE (dragged, nullptr);
    EXPECT_EQ (dragged->GetRuntimeComponent()->getPosition(), first->GetRuntimeComponent()->getPosition() + juce::Point<int> (30, 20));
    EXPECT_EQ (Module().GetControls().size(), before + 1);
    controller.DeselectAll();
    controller.SetControlSelected (first, false);
    auto* copied = controller.DuplicateSelection (first, false);
    ASSERT_NE (copied, nullptr);
    EXPECT_EQ (Module().GetControls().size(), before + 2);

    controller.DeselectAll();
    controller.SetControlSelected (first, false);
    controller.SetControlSelected (second, true);
    // The control's menu offers to link what is selected and not yet linked to it.
    auto offersLink = [first]
    {
        juce::PopupMenu menu;
        first->AddContextMenuItems (menu);
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().text == Translate ("menu_popup:link"))
                return true;
        return false;
    };
    EXPECT_TRUE (offersLink());
    controller.LinkSelectedControls (true);
    EXPECT_FALSE (offersLink());
    EXPECT_TRUE (first->IsLinkedTo (second));
    EXPECT_TRUE (second->IsLinkedTo (first));

    // A rectangle, a background object when placed, comes to the controls'
    // layer when its tick is taken off, and goes behind them again with it.
    auto* rectangle = Module().AddNewControl (32, { 10, 120 }, true, {}, false, false, true);
    ASSERT_NE (rectangle, nullptr);
    ASSERT_EQ (rectangle->GetRuntimeComponent()->getParentComponent(), &Module().GetBackgroundLayer());
    rectangle->GetPanelTree().setProperty (ControlKeys::isBackgroundObject, false, nullptr);
    EXPECT_NE (rectangle->GetRuntimeComponent()->getParentComponent(), &Module().GetBackgroundLayer());
    rectangle->GetPanelTree().setProperty (ControlKeys::isBackgroundObject, true, nullptr);
    EXPECT_EQ (rectangle->GetRuntimeComponent()->getParentComponent(), &Module().GetBackgroundLayer());
}

// The source rows the module's code writing asks: the indent of a level,
// the tagged lines, the update lock and the search bar.
TEST_F (ProjectWindowTest, TheSourceQuestionsThroughTheControllerAreAnsweredByTheSourcePane)
{
    auto& controller = Controller();
    auto* knob = AddKnob (40, 40);
    ASSERT_NE (knob, nullptr);

    EXPECT_EQ (controller.GetIndentForLevel (2), Pane().GetIndentForLevel (2));
    EXPECT_GE (controller.GetIndentForLevel (2).length(), 2);
    controller.SetCodeEditorUsesTabs (false);
    ASSERT_TRUE (Pane().GetIndentString().containsOnly (" "));
    EXPECT_EQ (controller.GetIndentString(), Pane().GetIndentString());

    const int anchor = Pane().FindSourceLineWithId ("auto-generated variables end");
    ASSERT_GE (anchor, 0);
    EXPECT_EQ (controller.FindSourceLineWithId ("auto-generated variables end"), anchor);
    const int knobLine = Pane().GetControlSourceLine (knob, "control.SetPosition");
    ASSERT_GE (knobLine, 0);
    EXPECT_EQ (controller.GetControlSourceLine (knob, "control.SetPosition"), knobLine);
    EXPECT_EQ (controller.GetModuleCodeEditor(), Pane().GetModuleCodeEditor());

    const int locks = controller.GetSourceUpdateLockCount();
    controller.AdjustSourceUpdateLock (false, "test");
    EXPECT_TRUE (controller.IsSourceUpdateLocked());
    EXPECT_EQ (controller.GetSourceUpdateLockCount(), locks + 1);
    controller.AdjustSourceUpdateLock (true, "test");
    EXPECT_EQ (controller.GetSourceUpdateLockCount(), locks);

    controller.RequestFullCodeRegeneration (true);
    EXPECT_TRUE (controller.IsFullCodeRegenerationRequested());
    controller.RequestFullCodeRegeneration (false);

    controller.FindInSource();
    ASSERT_TRUE (controller.IsSearchBarVisible());
    controller.HideSearchBar (false);
    EXPECT_FALSE (controller.IsSearchBarVisible());
}

// A selected button's properties offer its overlays: the button asks the
// services for the list, which the module fills.
TEST_F (ProjectWindowTest, ASelectedButtonsPropertiesOfferItsOverlaysThroughTheController)
{
    auto* button = Module().AddNewControl (CEditableButton::typeId, { 40, 40 }, true, {}, false, false, true);
    ASSERT_NE (button, nullptr);
    Controller().DeselectAll();
    Controller().SetControlSelected (button, false);

    const auto label = Translate ("props.buttonOverlays");
    auto overlayRowShows = [&]
    {
        auto* pane = dynamic_cast<CPropertiesPane*> (Controller().GetPropertiesPaneHolder());
        if (pane == nullptr || pane->GetPropertyPanel() == nullptr)
            return false;
        auto* panel = pane->GetPropertyPanel();
        for (int s = 0; s < panel->GetNumSections(); ++s)
            for (auto* row : panel->GetSection (s)->GetComponents())
                if (dynamic_cast<CChoicePropertyComponent*> (row) != nullptr && row->getName() == label)
                    return true;
        return false;
    };
    // Its overlay rows show once the button has overlays, as its tick gives it.
    button->GetPanelTree().setProperty (ControlKeys::hasOverlays, true, nullptr);
    EXPECT_TRUE (TestSupport::PumpUntil (overlayRowShows, 20000));
}
