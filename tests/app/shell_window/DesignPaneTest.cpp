#include "app/shell_window/ProjectWindowFixture.h"
#include "designer/controls/CControlsPane.h"
#include "designer/controls/CTextPropertyComponent.h"
#include "designer/module/CPropertiesPane.h"
#include "platform/TranslationTable.h"

#include "runtime/rack/Cabinet.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/Module.h"
#include "support/LogCapture.h"

namespace
{
    // Plain rack modules in place of the test road's: a module for any file,
    // a 172-pixel source, and saved positions as the test asks.
    struct TPlainTestModules : public CTestModeModules
    {
        int savedTestModuleX = 0, savedSignalsX = 0;
        int made = 0, resets = 0;
        bool failToMake = false;

        std::unique_ptr<Module> MakeTestModeModule (OmbrixObjects* record, CGlobalsServer*, const juce::String&,
                                                    const juce::Uuid&) override
        {
            if (failToMake)
                return {};
            ++made;
            auto module = std::make_unique<Module> (record);
            module->setSize (300, 360);
            return module;
        }
        std::unique_ptr<Module> MakeTestSignalsModule (OmbrixObjects* record, CGlobalsServer*) override
        {
            return std::make_unique<Module> (record);
        }
        void ResetPlayback (Module&, bool) override { ++resets; }
        int GetSavedModuleX (bool testSignals) override { return testSignals ? savedSignalsX : savedTestModuleX; }
    };

    juce::Array<float> Steps (CGuiDesignerPanel& pane, bool in, int count)
    {
        juce::Array<float> zooms;
        for (int i = 0; i < count; ++i)
        {
            in ? pane.ZoomIn() : pane.ZoomOut();
            zooms.add (pane.GetDesignZoom());
        }
        return zooms;
    }
}

// The zoom steps: tenths up to 1.5, then quarters up to 5; down again by
// quarters to 1.5, tenths to 0.3, then 0.25. Steps at a limit change nothing.
TEST_F (ProjectWindowTest, DesignPaneZoomSteps)
{
    auto& pane = *Controller().GetDesignPanel();
    pane.SetDesignZoom (1.0f);

    const auto up = Steps (pane, true, 25);
    const float expectedUp[] = { 1.1f, 1.2f, 1.3f, 1.4f, 1.5f, 1.75f, 2.0f, 2.25f, 2.5f, 2.75f, 3.0f, 3.25f,
                                 3.5f, 3.75f, 4.0f, 4.25f, 4.5f, 4.75f, 5.0f, 5.0f, 5.0f, 5.0f, 5.0f, 5.0f, 5.0f };
    for (int i = 0; i < up.size(); ++i)
        EXPECT_NEAR (up[i], expectedUp[i], 1.0e-4f) << i;

    const auto down = Steps (pane, false, 33);
    const float expectedDown[] = { 4.75f, 4.5f, 4.25f, 4.0f, 3.75f, 3.5f, 3.25f, 3.0f, 2.75f, 2.5f, 2.25f, 2.0f,
                                   1.75f, 1.5f, 1.4f, 1.3f, 1.2f, 1.1f, 1.0f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f,
                                   0.3f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f };
    for (int i = 0; i < down.size(); ++i)
        EXPECT_NEAR (down[i], expectedDown[i], 1.0e-4f) << i;

    // From below 0.3 the first step up is 0.3; the rack is drawn at the zoom.
    pane.ZoomIn();
    EXPECT_NEAR (pane.GetDesignZoom(), 0.3f, 1.0e-6f);
    pane.SetDesignZoom (2.0f);
    EXPECT_EQ (pane.GetRack()->getTransform(), juce::AffineTransform::scale (2.0f));
    EXPECT_EQ (pane.GetContentWidth(), pane.GetRack()->getWidth() * 2);

    // A zoom keeps the view where it was in the rack, as a proportion of how
    // far each bar can scroll.
    pane.SetDesignZoom (3.0f);
    ASSERT_TRUE (pane.GetVerticalScrollBar().isVisible() && pane.GetHorizontalScrollBar().isVisible());
    pane.SetScrollProportions (1.0, 0.25);
    pane.ZoomIn();
    double px = 0.0, py = 0.0;
    pane.GetScrollProportions (px, py);
    EXPECT_NEAR (px, 1.0, 0.02);
    EXPECT_NEAR (py, 0.25, 0.02);

    // Whoever listens hears each new zoom (the main window refreshes its
    // menus from it).
    struct TZoomHeard : CGuiDesignerPanel::Listener
    {
        juce::Array<float> zooms;
        void OnDesignZoomChanged (CGuiDesignerPanel*, float z) override { zooms.add (z); }
    } heard;
    pane.AddListener (&heard);
    pane.SetDesignZoom (2.0f);
    pane.RemoveListener (&heard);
    EXPECT_EQ (heard.zooms, juce::Array<float> (2.0f));

    // The zoom commands reach the pane.
    pane.SetDesignZoom (1.0f);
    EXPECT_TRUE (Controller().PerformMenuItem (CommandIds::viewZoomIn));
    EXPECT_NEAR (Controller().GetDesignZoom(), 1.1f, 1.0e-4f);
    EXPECT_TRUE (Controller().PerformMenuItem (CommandIds::viewUnzoom));
    EXPECT_EQ (Controller().GetDesignZoom(), 1.0f);
}

// Test mode in and out, twice: only the edited module stays, at x 0, in the
// only cabinet; modules the test added to the rack and extra cabinets go.
TEST_F (ProjectWindowTest, DesignPaneTestModeLeavesOnlyTheEditedModule)
{
    auto& pane = *Controller().GetDesignPanel();
    auto modules = std::make_unique<TPlainTestModules>();
    auto* testModules = modules.get();
    pane.SetTestModeModules (std::move (modules));
    auto* rack = pane.GetRack();
    auto* cabinet = pane.GetDesignerCabinet();

    const auto moduleFile = folder.getChildFile ("Test.module");
    moduleFile.replaceWithText ("module");

    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round);
        testModules->savedTestModuleX = round == 0 ? 0 : 500;
        ASSERT_TRUE (pane.LaunchTestModeModule (moduleFile.getFullPathName()));
        EXPECT_TRUE (pane.IsInTestMode());
        EXPECT_EQ (cabinet->IndexOfModule (&Module()), -1);
        ASSERT_NE (pane.GetTestModeModuleComponent(), nullptr);
        ASSERT_NE (pane.GetTestSignalsModule(), nullptr);
        EXPECT_EQ (pane.GetTestSignalsModule()->getWidth(), CGuiDesignerPanel::testSignalsWidth);
        // Without a saved place the module goes right after the source.
        EXPECT_EQ (pane.GetTestModeModuleComponent()->getX(),
                   round == 0 ? CGuiDesignerPanel::testSignalsWidth : 500);

        // What the test adds to the rack.
        cabinet->AddModule (new ::Module (rack->GetRecord()), 900, true);
        rack->AddCabinet (-1, false)->AddModule (new ::Module (rack->GetRecord()), 0, true);

        pane.SetTestMode (false);
        EXPECT_FALSE (pane.IsInTestMode());
        ASSERT_EQ (rack->GetCabinetCount(), 1);
        ASSERT_EQ (cabinet->GetNumModules(), 1);
        EXPECT_EQ (cabinet->GetModule (0), &Module());
        EXPECT_EQ (Module().getX(), 0);
        EXPECT_EQ (pane.GetTestModeModuleComponent(), nullptr);
    }
    EXPECT_EQ (testModules->made, 2);
}

// A missing file, a folder, or a module that cannot be made: false, logged,
// and design mode stays on with the edited module in its cabinet.
TEST_F (ProjectWindowTest, DesignPaneRefusesLaunchesThatCannotRun)
{
    auto& pane = *Controller().GetDesignPanel();
    auto modules = std::make_unique<TPlainTestModules>();
    modules->failToMake = true;
    pane.SetTestModeModules (std::move (modules));

    LogCapture log;
    EXPECT_FALSE (pane.LaunchTestModeModule (folder.getFullPathName()));
    EXPECT_TRUE (log.Contains ("LaunchTestModeModule: fn = <" + folder.getFullPathName() + "> doesn't exist!"));
    EXPECT_FALSE (pane.LaunchTestModeModule ({}));

    const auto moduleFile = folder.getChildFile ("Broken.module");
    moduleFile.replaceWithText ("module");
    EXPECT_FALSE (pane.LaunchTestModeModule (moduleFile.getFullPathName()));
    EXPECT_TRUE (log.Contains ("LaunchTestModeModule: failed to create test-mode module"));
    EXPECT_FALSE (pane.IsInTestMode());
    EXPECT_EQ (pane.GetDesignerCabinet()->GetModule (0), &Module());
}

// A press on the empty design background deselects every control, but not
// a right click.
TEST_F (ProjectWindowTest, DesignPaneBackgroundClickDeselectsButARightClickDoesNot)
{
    auto& controller = Controller();
    auto& pane = *controller.GetDesignPanel();
    ASSERT_NE (controller.AddControlAt (1, 40, 50, true), nullptr);
    ASSERT_EQ (controller.GetNumSelectedControls(), 1);

    auto press = [&pane] (juce::ModifierKeys mods)
    {
        const juce::Point<float> at (5.0f, 5.0f);
        const auto now = juce::Time::getCurrentTime();
        const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), at, mods,
                                  juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                  &pane.GetBody(), &pane.GetBody(), now, at, now, 1, false);
        pane.BodyMouseDown (e);
    };

    press (juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ (controller.GetNumSelectedControls(), 1);
    press (juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (controller.GetNumSelectedControls(), 0);
}

// A collapsed controls or design pane is a strip of its title: the palette
// and the module's cabinet go out of sight and come back, the same objects,
// when the pane opens again.
TEST_F (ProjectWindowTest, CollapsedPanesHideTheirPaletteAndCabinet)
{
    auto* controls = dynamic_cast<CControlsPane*> (Controller().GetControlsPaneHolder());
    auto* design = Controller().GetDesignPanel();
    ASSERT_TRUE (controls != nullptr && design != nullptr);
    auto& palette = controls->GetList();
    auto* cabinet = design->GetDesignerCabinet();
    ASSERT_NE (cabinet, nullptr);
    ASSERT_TRUE (palette.isVisible() && cabinet->isVisible());

    controls->GetTitleBar().PerformButton (CTitleBarButton::collapseKind);
    design->GetTitleBar().PerformButton (CTitleBarButton::collapseKind);
    EXPECT_FALSE (palette.isVisible());
    EXPECT_FALSE (cabinet->isVisible());

    controls->GetTitleBar().PerformButton (CTitleBarButton::restoreKind);
    design->GetTitleBar().PerformButton (CTitleBarButton::restoreKind);
    EXPECT_EQ (&controls->GetList(), &palette);
    EXPECT_TRUE (palette.isVisible());
    EXPECT_EQ (design->GetDesignerCabinet(), cabinet);
    EXPECT_TRUE (cabinet->isVisible());
}

// A control duplicated from its menu is selected with the property panel
// showing it: the panel follows the copy when it moves and its fields edit
// the copy (a panel built before the copy's panel tree was made afresh
// showed the place the copy was made at and took no edit).
TEST_F (ProjectWindowTest, ADuplicatedControlsPanelFollowsAndEditsTheCopy)
{
    auto* knob = AddKnob (20, 30);
    ASSERT_NE (knob, nullptr);
    Module().SetControlSelected (knob, false);
    ASSERT_TRUE (knob->HandleContextMenuResult (7));
    auto* copy = Module().FindControlByUUID (Controller().GetSelectedControlId());
    ASSERT_NE (copy, nullptr);
    ASSERT_NE (copy, knob);

    auto* properties = dynamic_cast<CPropertiesPane*> (Controller().GetPropertiesPaneHolder());
    ASSERT_NE (properties, nullptr);
    auto leftRow = [properties]() -> CTextPropertyComponent*
    {
        auto* panel = properties->GetPropertyPanel();
        for (int s = 0; s < panel->GetNumSections(); ++s)
            for (auto* row : panel->GetSection (s)->GetComponents())
                if (auto* text = dynamic_cast<CTextPropertyComponent*> (row); text != nullptr && row->getName() == Translate ("props.controlLeft"))
                    return text;
        return nullptr;
    };
    ASSERT_NE (leftRow(), nullptr);
    EXPECT_EQ (leftRow()->GetLabel().getText(), copy->GetLeftString());

    // A drag step moves the copy: the shown field follows.
    copy->SetControlPosition (copy->GetRuntimeComponent()->getX() + 7, copy->GetRuntimeComponent()->getY(), nullptr);
    EXPECT_EQ (leftRow()->GetLabel().getText(), copy->GetLeftString());

    // Typed into the field, a position moves the copy.
    auto& label = leftRow()->GetLabel();
    label.showEditor();
    auto* editor = label.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    editor->selectAll();
    editor->insertTextAtCaret ("33");
    label.hideEditor (false);
    EXPECT_EQ (copy->GetLeftString(), "33");
    EXPECT_EQ (copy->GetRuntimeComponent()->getX(), 33);
}
