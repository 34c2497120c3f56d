#include "ModuleDocumentFixture.h"

#include <functional>

namespace
{
    juce::MouseEvent MakeMouseEvent (juce::Component& component, juce::Point<int> position, juce::ModifierKeys mods)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position.toFloat(), mods,
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &component, &component, now, position.toFloat(), now, 1, false);
    }

    const auto leftButton = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    const auto ctrlLeftButton = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
}

class ModuleSelectionTest : public ModuleDocumentTest
{
protected:
    ModuleSelectionTest()
    {
        for (int i = 0; i < 5; ++i)
            Add (1, 25 * i, 10);
    }

    CEditableControl* At (int index) const { return module->GetControls()[index]; }

    void Click (int index, juce::ModifierKeys mods)
    {
        module->OnControlClicked (At (index), MakeMouseEvent (*At (index)->GetRuntimeComponent(), { 2, 2 }, mods));
    }

    // A press and release of the left button on the control, as the pointer
    // makes it on the design surface.
    void Press (int index, juce::ModifierKeys mods)
    {
        auto* control = At (index);
        const auto event = MakeMouseEvent (*control->GetRuntimeComponent(), { 2, 2 }, mods);
        control->OnMouseDown (event);
        control->OnMouseUp (event);
    }

    // The selection as control numbers in selection order, the primary marked with "*".
    juce::String Selection() const
    {
        juce::Array<CEditableControl*> selected;
        module->GetSelectedControls (selected);
        juce::StringArray parts;
        for (auto* control : selected)
            parts.add (juce::String (module->GetControls().indexOf (control) + 1)
                       + (module->GetControlSelectionState (control) == 1 ? "*" : ""));
        return parts.joinIntoString (" ");
    }
};

TEST_F (ModuleSelectionTest, ClicksCtrlClicksAndSelectAllChangeTheSelection)
{
    struct TStep { const char* action; int index; const char* selection; };
    const TStep steps[] = {
        { "click", 0, "1*" },
        { "click", 2, "3*" },
        { "ctrl", 0, "3 1*" },
        { "ctrl", 3, "3 1 4*" },
        { "click", 2, "3* 1 4" },       // a plain click on a selected control keeps the selection
        { "ctrl", 0, "3* 4" },          // a Ctrl press deselects when several are selected
        { "deselect", 0, "" },
        { "ctrl", 1, "2*" },
        { "ctrl", 1, "2*" },            // ... but not the only selected control
        { "click", 2, "3*" },
        { "all", 0, "1 2 3 4 5*" },     // the remembered primary and every later control become primary in turn
        { "deselect", 0, "" },
        { "all", 0, "1* 2 3 4 5" },     // without a primary the first becomes primary
    };

    for (auto& step : steps)
    {
        const juce::String action (step.action);
        if (action == "click")
            Click (step.index, leftButton);
        else if (action == "ctrl")
            Click (step.index, ctrlLeftButton);
        else if (action == "all")
            module->SelectAllControls();
        else
            module->DeselectAll();
        EXPECT_EQ (Selection(), step.selection) << step.action << " " << step.index;
    }
}

TEST_F (ModuleSelectionTest, LinkedControlsJoinAndLeaveTheSelectionTogether)
{
    At (1)->LinkControl (At (3));
    At (3)->LinkControl (At (1));

    Click (1, leftButton);
    EXPECT_EQ (Selection(), "2* 4");
    Click (0, ctrlLeftButton);
    EXPECT_EQ (Selection(), "2 4 1*");

    // A Ctrl press on a linked control removes its group with it.
    Click (3, ctrlLeftButton);
    EXPECT_EQ (Selection(), "1*");
}

// A Ctrl press takes a selected control out with its whole linked group, and
// the primary control passes to the first control left outside the group, or
// to none. Making a group member primary again brought its partners back and
// the deselection never ended.
TEST_F (ModuleSelectionTest, ACtrlPressTakesTheWholeLinkedGroupOutAndEnds)
{
    struct TCase
    {
        const char* what;
        std::vector<std::vector<int>> groups;   // control numbers linked together
        const char* presses;                    // "c" a plain press, "k" a Ctrl press, each with a number
        const char* before;                     // the selection before the last Ctrl press
        int ctrlPressed;                        // the control pressed with Ctrl last
        const char* after;
    };
    const TCase cases[] = {
        { "a pair, its primary",                 { { 2, 4 } }, "c2", "2* 4", 2, "" },
        { "a pair, its secondary",               { { 2, 4 } }, "c2", "2* 4", 4, "" },
        { "a pair and a loose control, primary", { { 2, 4 } }, "c1 k2", "1 2* 4", 2, "1*" },
        { "a pair and a loose control, partner", { { 2, 4 } }, "c1 k2", "1 2* 4", 4, "1*" },
        { "a pair and a loose primary",          { { 2, 4 } }, "c2 k1", "2 4 1*", 4, "1*" },
        { "three linked, the primary",           { { 1, 3, 5 } }, "c3", "3* 1 5", 3, "" },
        { "three linked, a secondary",           { { 1, 3, 5 } }, "c3", "3* 1 5", 5, "" },
        { "three linked and a loose one",        { { 1, 3, 5 } }, "c2 k3", "2 3* 1 5", 3, "2*" },
        { "three linked, a secondary of them",   { { 1, 3, 5 } }, "c2 k3", "2 3* 1 5", 1, "2*" },
        { "two pairs, the primary's",            { { 1, 2 }, { 4, 5 } }, "c1 k4", "1 2 4* 5", 5, "1* 2" },
        { "two pairs, the other pair",           { { 1, 2 }, { 4, 5 } }, "c1 k4", "1 2 4* 5", 2, "4* 5" },
        { "two pairs and a loose one",           { { 1, 2 }, { 4, 5 } }, "c4 k3 k1", "4 5 3 1* 2", 2, "4* 5 3" },
    };

    for (auto& k : cases)
    {
        module->UnlinkAllControls();
        for (auto& group : k.groups)
        {
            module->DeselectAll();
            for (auto number : group)
                Press (number - 1, ctrlLeftButton);
            module->LinkSelectedControls (false);
        }
        module->DeselectAll();

        for (auto& press : juce::StringArray::fromTokens (k.presses, " ", {}))
            Press (press.substring (1).getIntValue() - 1, press[0] == 'k' ? ctrlLeftButton : leftButton);
        EXPECT_EQ (Selection(), juce::String (k.before)) << k.what;
        Press (k.ctrlPressed - 1, ctrlLeftButton);
        EXPECT_EQ (Selection(), juce::String (k.after)) << k.what;
        if (juce::String (k.after).isEmpty())
            EXPECT_EQ (module->GetCurrentControl(), nullptr) << k.what;
    }
}

// Every road that changes the selection leaves it alone while the controls
// are tried, with a primary control and without one.
TEST_F (ModuleSelectionTest, TestModeFreezesTheSelection)
{
    const std::pair<const char*, std::function<void()>> roads[] = {
        { "click", [this] { Click (2, leftButton); } },
        { "deselect all", [this] { module->DeselectAll(); } },
        { "select all", [this] { module->SelectAllControls(); } },
        { "add to selection", [this] { module->GetSelection().AddControlToSelection (At (3), false); } },
        { "lasso", [this]
          {
              module->mouseDown (MakeMouseEvent (*module, { 0, 0 }, leftButton));
              module->mouseDrag (MakeMouseEvent (*module, { 140, 40 }, leftButton));
              module->mouseUp (MakeMouseEvent (*module, { 140, 40 }, leftButton));
          } },
    };

    for (const bool withPrimary : { true, false })
        for (auto& road : roads)
        {
            module->SetControlsTestMode (false);
            module->DeselectAll();
            if (withPrimary)
                Click (0, leftButton);
            const auto before = Selection();
            module->SetControlsTestMode (true);
            road.second();
            EXPECT_EQ (Selection(), before) << road.first << (withPrimary ? ", with a primary" : "");
        }
}

TEST_F (ModuleSelectionTest, LassoSelectsTouchedControlsAndCtrlAddsToTheSelection)
{
    auto drawLasso = [this] (juce::Point<int> from, juce::Point<int> to, juce::ModifierKeys mods)
    {
        module->mouseDown (MakeMouseEvent (*module, from, mods));
        module->mouseDrag (MakeMouseEvent (*module, to, mods));
        module->mouseUp (MakeMouseEvent (*module, to, mods));
    };

    // Controls stand at x = 0, 25, 50, 75, 100, 20 pixels wide, at y = 10.
    drawLasso ({ 30, 0 }, { 60, 40 }, leftButton);
    EXPECT_EQ (Selection(), "2 3*");
    drawLasso ({ 110, 40 }, { 105, 25 }, ctrlLeftButton);
    EXPECT_EQ (Selection(), "2 3 5*");
    drawLasso ({ 0, 100 }, { 140, 200 }, leftButton);
    EXPECT_EQ (Selection(), "");
    EXPECT_EQ (module->GetCurrentControl(), nullptr);
}

TEST_F (ModuleSelectionTest, TabSelectsTheFirstControlOnlyWhenNoneIsCurrent)
{
    const juce::KeyPress tab (juce::KeyPress::tabKey);
    EXPECT_TRUE (module->keyPressed (tab));
    EXPECT_EQ (Selection(), "1*");
    // With a current control the key goes to the module's Java handling.
    Click (2, leftButton);
    module->keyPressed (tab);
    EXPECT_EQ (Selection(), "3*");
}

// The selection tells the module's listeners of every change of the primary
// control, and bookkeeping for controls leaving the module tells nobody.
TEST_F (ModuleSelectionTest, ListenersHearEachChangeOfThePrimaryControl)
{
    struct TListener : CEditableModule::Listener
    {
        juce::StringArray heard;
        CEditableModule* module = nullptr;
        void SelectedControlChanged (CEditableControl* control) override
        {
            heard.add (control != nullptr ? juce::String (module->GetControls().indexOf (control) + 1) : "none");
        }
    } listener;
    listener.module = module.get();
    module->AddListener (&listener);

    auto& selection = module->GetSelection();
    selection.SelectControl (At (0), false);
    selection.AddControlToSelection (At (2), true);
    selection.DeselectControl (At (2));       // the other selected control becomes primary
    selection.ForgetCurrentControl();
    selection.ForgetAll();
    EXPECT_EQ (Selection(), "");
    selection.SelectAllControls();
    module->SetControlsTestMode (true);
    selection.DeselectAll();                  // frozen in test mode
    module->SetControlsTestMode (false);
    selection.DeselectAll();

    EXPECT_EQ (listener.heard.joinIntoString (" "), "1 3 1 none 1 none");
    module->RemoveListener (&listener);
}

//==============================================================================
// Moves and sizes of the selection

TEST_F (ModuleSelectionTest, DraggingMovesTheUnlockedSelectedControlsFromWhereTheyStarted)
{
    Click (0, leftButton);
    Click (1, ctrlLeftButton);
    Click (2, ctrlLeftButton);
    At (1)->GetControlTree().setProperty (ControlKeys::lockPosition, true, nullptr);

    module->OnControlDragStarted (At (2));
    module->OnControlDragged (At (2), 3, 4);
    module->OnControlDragged (At (2), 5, 7); // the total movement since the drag started

    EXPECT_EQ (At (0)->GetRuntimeComponent()->getPosition(), juce::Point<int> (5, 17));
    EXPECT_EQ (At (1)->GetRuntimeComponent()->getPosition(), juce::Point<int> (25, 10));
    EXPECT_EQ (At (2)->GetRuntimeComponent()->getPosition(), juce::Point<int> (50, 10)); // moved by itself
}

TEST_F (ModuleSelectionTest, AGroupMoveIsLimitedSoThatNoSelectedControlLeavesTheModule)
{
    // Controls are 20 wide in a module 144 wide: the last one (x = 100) may move 24.
    Click (0, leftButton);
    Click (4, ctrlLeftButton);
    int dx = 50, dy = -30;
    module->ConstrainSelectionMove (dx, dy);
    EXPECT_EQ (dx, 24);
    EXPECT_EQ (dy, -10);
}

// With snapping, a later control of the selection may snap the move further
// than an earlier one has room for: the earlier one would leave the module.
TEST_F (ModuleSelectionTest, ASnappedGroupMoveNeverPushesAnEarlierControlOut)
{
    services.snap = true;
    services.gridSize = 10.0f;
    services.snapOptions = 1 | 4; // left and top edges

    At (0)->GetRuntimeComponent()->setSize (23, 20);
    At (0)->SetControlPosition (100, 10, nullptr); // may stand at most at 121: snaps to 120
    At (1)->SetControlPosition (6, 10, nullptr);   // 6 + 20 snaps up to 30
    Click (0, leftButton);
    Click (1, ctrlLeftButton);

    int dx = 30, dy = 0;
    module->ConstrainSelectionMove (dx, dy);
    EXPECT_EQ (dx, 20);
    EXPECT_EQ (dy, 0);

    for (auto* control : { At (0), At (1) })
    {
        const auto bounds = control->GetRuntimeComponent()->getBounds().translated (dx, dy);
        EXPECT_TRUE (module->getLocalBounds().contains (bounds)) << control->GetVariableName();
    }
}

TEST_F (ModuleSelectionTest, ASizeStepReachesTheOtherSelectedControls)
{
    Click (0, leftButton);
    Click (1, ctrlLeftButton);
    module->OnControlResized (At (0), 6, 4, 1);
    EXPECT_EQ (At (1)->GetRuntimeComponent()->getWidth(), 26);
    EXPECT_EQ (At (2)->GetRuntimeComponent()->getWidth(), 20);
    // The control that made the step has made it already.
    EXPECT_EQ (At (0)->GetRuntimeComponent()->getWidth(), 20);
}

//==============================================================================
// A property passed to the selection

TEST_F (ModuleDocumentTest, APropertyReachesTheSelectedControlsOfItsKindOrAllForCommonKeys)
{
    auto* knob = Add (1, 0, 0);
    auto* otherKnob = Add (1, 30, 0);
    auto* slider = Add (2, 60, 0);
    module->SelectControl (knob, false);
    module->SelectControl (otherKnob, true);
    module->SelectControl (slider, true);

    module->ChangePropertyForSelectedControls (knob, ControlKeys::width, 33);
    EXPECT_EQ ((int) otherKnob->GetControlTree()[ControlKeys::width], 33);
    EXPECT_EQ ((int) slider->GetControlTree()[ControlKeys::width], 33);

    module->ChangePropertyForSelectedControls (knob, ControlKeys::maxValue, 7.0);
    EXPECT_EQ ((double) otherKnob->GetControlTree()[ControlKeys::maxValue], 7.0);
    EXPECT_EQ ((double) slider->GetControlTree()[ControlKeys::maxValue], 1.0);

    EXPECT_EQ (services.sourceLock, 0);
    EXPECT_EQ (services.undoGroupCount, 0);
}

//==============================================================================
// Drawing: the lasso and the design grid

TEST_F (ModuleDocumentTest, TheGridIsDrawnInsideTheModuleOnly)
{
    services.gridSize = 10.0f;
    // A line needs a column beyond it: at 141 pixels the line at 140 would
    // stand on the module's last column.
    for (auto [width, last] : { std::pair<int, int> { 144, 140 }, { 141, 130 } })
    {
        SCOPED_TRACE (width);
        module->setSize (width, 60);
        juce::Image image (juce::Image::RGB, width, 60, true);
        {
            juce::Graphics g (image);
            g.fillAll (juce::Colours::black);
            module->paint (g);
        }

        // Lines are one pixel wide on pixel boundaries: each touches the two
        // columns beside its x, so a run of touched columns is centred on it.
        const auto background = image.getPixelAt (3, 5);
        juce::Array<int> columns;
        for (int x = 0; x < width;)
        {
            if (image.getPixelAt (x, 5) == background)
            {
                ++x;
                continue;
            }
            int end = x;
            while (end + 1 < width && image.getPixelAt (end + 1, 5) != background)
                ++end;
            columns.add ((x + end + 1) / 2);
            x = end + 1;
        }

        juce::Array<int> expected;
        for (int x = 10; x <= last; x += 10)
            expected.add (x);
        EXPECT_EQ (columns, expected);
    }
}

