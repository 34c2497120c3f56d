#include "KindsTestFixture.h"

using namespace KindTests;

namespace
{
    using SwitchAndCanvasTest = KindsTest;
    const char* const fivePositionId = "5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a05";
    const char* const threePositionId = "3a3a3a3a3a3a3a3a3a3a3a3a3a3a3a03";
    const char* const otherThreeId = "3b3b3b3b3b3b3b3b3b3b3b3b3b3b3b03";
    const char* const noPositionId = "0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a00";

    // The items of the switch's position row; none when it has no such row.
    juce::StringArray PositionItems (CEditableSwitch& sw)
    {
        CPropertyPanel panel;
        sw.BuildPropertyPanel (panel);
        juce::StringArray items { "no row" };
        for (int s = 0; s < panel.GetNumSections(); ++s)
            for (auto* row : panel.GetSection (s)->GetComponents())
                if (auto* choice = dynamic_cast<CChoicePropertyComponent*> (row); choice != nullptr && row->getName() == "Initial Position")
                {
                    items.clear();
                    for (int i = 0; i < choice->GetComboBox().getNumItems(); ++i)
                        items.add (choice->GetComboBox().getItemText (i));
                }
        return items;
    }

    // Switch skins of a chosen number of positions, every position drawn
    // with the built-in switch's picture, in a folder of their own.
    void WriteSwitchSkin (const juce::File& folder, const char* id, int positions)
    {
        juce::String sections;
        for (int i = 0; i < positions; ++i)
            sections << "    <state" << i << "><normal ID=\"" << juce::Uuid().toString() << "\" Type=\"image\" Data=\"pos.svg\"/></state" << i << ">\n";
        folder.getChildFile (juce::String (id) + ".skin").replaceWithText (
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<skin ID=\"" + juce::String (id) + "\" Name=\"Switch " + id
            + "\" type=\"switch\" defaultSize=\"24,40\">\n  <Sections>\n" + sections + "  </Sections>\n</skin>\n");
    }

    // Switch skins of the given ids and position counts in a fresh folder of
    // the test root, on the resources' search path and installed for the test.
    void InstallSwitchSkins (juce::OwnedArray<Skin>& installed, const char* folderName,
                             std::initializer_list<std::pair<const char*, int>> skins)
    {
        const auto folder = TestSupport::GetTestRoot().getChildFile (folderName);
        folder.deleteRecursively();
        folder.createDirectory();
        auto picture = TestSupport::GetBuiltCommonData().getChildFile ("Ombrix Trellane/resources/switches/switch-down.svg");
        EXPECT_TRUE (picture.copyFileTo (folder.getChildFile ("pos.svg")));
        for (const auto& [id, positions] : skins)
            WriteSwitchSkin (folder, id, positions);
        ResourceManager::GetInstance()->AddSearchFolder (folder.getFullPathName());
        for (auto& file : folder.findChildFiles (juce::File::findFiles, false, "*.skin"))
            EXPECT_TRUE (installed.add (new Skin())->LoadFromFile (file.getFullPathName())) << file.getFullPathName();
    }
}

TEST_F (SwitchAndCanvasTest, DeclarationsOfTheSwitchAndTheCanvas)
{
    auto& sw = Switch ("s");
    sw.UpdateBaseCode (&code);
    EXPECT_EQ (LineWithTag (sw, "control.new"), "s = new OmbrixSwitch( \"s\", \"s\", this, 0 );");
    sw.GetControlTree().setProperty (SwitchKeys::initialState, 1, nullptr);
    sw.UpdateBaseCode (&code);
    EXPECT_EQ (LineWithTag (sw, "control.new"), "s = new OmbrixSwitch( \"s\", \"s\", this, 1 );");

    auto& canvas = Canvas ("c");
    canvas.UpdateBaseCode (&code);
    EXPECT_EQ (LineWithTag (canvas, "control.new"), "c = new OmbrixCanvas( \"c\", \"c\", this, 50, 50 );");
    EXPECT_TRUE (LineWithTag (canvas, "control.SetSkin").isEmpty());
    canvas.SetControlSize (120, 80, nullptr, true);
    canvas.UpdateBaseCode (&code);
    EXPECT_EQ (LineWithTag (canvas, "control.new"), "c = new OmbrixCanvas( \"c\", \"c\", this, 120, 80 );");
    EXPECT_FALSE (canvas.CanLockAspectRatio());
    EXPECT_FALSE (canvas.IsAspectRatioLocked());

    // The high-density line follows the flag.
    canvas.GetControlTree().setProperty (ControlKeys::isHighResolution, true, nullptr);
    canvas.UpdateBaseCode (&code);
    EXPECT_EQ (LineWithTag (canvas, "control.high resolution"), "c.SetHighDensity( true );");
}

// Kept for old projects only: neither has a Java class, so neither may put a
// line into the source, however its lines are asked for.
TEST_F (SwitchAndCanvasTest, ControlsWithoutAJavaClassWriteNoLines)
{
    const auto empty = Text();
    for (auto* control : std::initializer_list<CEditableControl*> { &Checkbox ("box"), &Listbox ("list") })
    {
        control->SetControlPosition (30, 40, nullptr);
        control->UpdateBaseCode (&code);
        control->UpdateBaseCode (&code);
        EXPECT_EQ (Text(), empty) << control->GetDisplayName();
        EXPECT_TRUE (control->GetJavaClassName().isEmpty());
        EXPECT_FALSE (control->HasSkins());
    }
    EXPECT_EQ ((int) Checkbox ("b2").GetControlTree()[ControlKeys::width], 120);
    EXPECT_EQ ((int) Listbox ("l2").GetControlTree()[ControlKeys::height], 150);
}

TEST_F (SwitchAndCanvasTest, SampleContentOfTheCheckboxAndListbox)
{
    auto& box = Checkbox();
    box.InitialiseNewControl();
    EXPECT_EQ (box.getButtonText(), "Checkbox");
    // Opaque, not the nearly transparent red.
    EXPECT_EQ (box.findColour (juce::ToggleButton::tickColourId), juce::Colour (0xFF000000u));
    EXPECT_EQ (box.findColour (juce::ToggleButton::textColourId), juce::Colour (0xFF000000u));

    auto& list = Listbox();
    list.InitialiseNewControl();
    ASSERT_NE (list.GetModel(), nullptr);
    EXPECT_EQ (list.GetModel()->getNumRows(), 3);
}

TEST_F (SwitchAndCanvasTest, CanvasRestoredWithoutMouseFlagWantsTheMouse)
{
    auto& canvas = Canvas ("c");
    auto saved = canvas.GetControlTree().createCopy();
    saved.removeProperty (ControlKeys::wantsMouseNotifications, nullptr);
    auto& other = Canvas ("d");
    ASSERT_TRUE (other.CopyFromTree (saved, nullptr));
    EXPECT_TRUE ((bool) other.GetControlTree()[ControlKeys::wantsMouseNotifications]);
}

// The starting position stays inside the positions of the skin: a skin with
// fewer positions puts it back to the first in one undo step and the panel
// lists the new positions; a skin with as many or more leaves it alone.
TEST_F (SwitchAndCanvasTest, InitialStateKeptValidWhenTheSkinChanges)
{
    InstallSwitchSkins (installedSkins, "switch-skins",
                        { { fivePositionId, 5 }, { threePositionId, 3 }, { otherThreeId, 3 }, { noPositionId, 0 } });

    auto& sw = Switch ("s");
    Edit (sw, ControlKeys::skin, juce::String (fivePositionId));
    ASSERT_EQ (sw.GetNumStates(), 5);
    Edit (sw, SwitchKeys::initialState, 4);
    EXPECT_EQ (sw.GetInitialState(), 4);
    EXPECT_EQ ((int) sw.getValue(), 4);

    // Undo of the position moves the shown switch back at once.
    EXPECT_TRUE (services.Undo());
    EXPECT_EQ ((int) sw.getValue(), 0);
    EXPECT_TRUE (services.Redo());
    EXPECT_EQ ((int) sw.getValue(), 4);

    EXPECT_EQ (PositionItems (sw).joinIntoString (" "), "0 1 2 3 4");
    services.undo.clearUndoHistory();
    TRecordingListener listener;
    sw.AddListener (&listener);
    Edit (sw, ControlKeys::skin, juce::String (threePositionId));
    sw.RemoveListener (&listener);
    EXPECT_EQ (sw.GetNumStates(), 3);
    EXPECT_EQ (sw.GetInitialState(), 0);
    EXPECT_EQ ((int) sw.getValue(), 0);
    EXPECT_TRUE (listener.events.contains ("message control setting")) << listener.events.joinIntoString ("|");
    EXPECT_EQ (PositionItems (sw).joinIntoString (" "), "0 1 2");
    EXPECT_TRUE (services.Undo());
    EXPECT_EQ (sw.GetControlTree()[ControlKeys::skin].toString(), fivePositionId);
    EXPECT_EQ (sw.GetInitialState(), 4);
    EXPECT_TRUE (services.Redo());
    EXPECT_EQ (sw.GetInitialState(), 0);

    // Same number of positions: untouched; more positions: kept.
    Edit (sw, SwitchKeys::initialState, 2);
    Edit (sw, ControlKeys::skin, juce::String (otherThreeId));
    EXPECT_EQ (sw.GetInitialState(), 2);
    Edit (sw, ControlKeys::skin, juce::String (fivePositionId));
    EXPECT_EQ (sw.GetInitialState(), 2);

    // A skin without positions offers no position row and takes the switch back to 0.
    Edit (sw, ControlKeys::skin, juce::String (noPositionId));
    EXPECT_EQ (sw.GetNumStates(), 0);
    EXPECT_EQ (sw.GetInitialState(), 0);
    EXPECT_EQ (PositionItems (sw).joinIntoString (" "), "no row");
}

TEST_F (SwitchAndCanvasTest, TheCanvasNamesItsHighResolutionRowAndShowsNothingInTestMode)
{
    auto& canvas = Canvas ("c");
    const auto rows = PanelRowNames (canvas);
    EXPECT_TRUE (rows.contains ("High Resolution")) << rows.joinIntoString ("|");
    EXPECT_FALSE (rows.contains ("Lock Aspect Ratio")) << rows.joinIntoString ("|");

    auto* component = canvas.GetRuntimeComponent();
    ASSERT_NE (component, nullptr);
    auto centre = [component]
    {
        juce::Image picture (juce::Image::ARGB, component->getWidth(), component->getHeight(), true);
        juce::Graphics g (picture);
        component->paintEntireComponent (g, true);
        return picture.getPixelAt (component->getWidth() / 2, component->getHeight() / 2).getARGB();
    };
    EXPECT_EQ (centre(), 0xFF5B5B5Bu);
    canvas.SetTestMode (true);
    EXPECT_EQ (centre(), 0u);
    canvas.SetTestMode (false);
}

// The switch under names of its own; a pasted switch shows its position; a
// position equal to the new skin's count goes back to 0 and the panel on
// show offers the new positions; a position edit is one named step and
// reaches the other selected switches.
TEST_F (SwitchAndCanvasTest, TheSwitchsNamesPasteSkinChangeAndSelection)
{
    InstallSwitchSkins (installedSkins, "switch-skins-2", { { fivePositionId, 5 }, { threePositionId, 3 } });

    auto& sw = Switch ("s");
    sw.SetNames ("sw", "Switch Name", "Shown Name");
    Edit (sw, ControlKeys::skin, juce::String (fivePositionId));
    services.undo.clearUndoHistory();
    Edit (sw, SwitchKeys::initialState, 3);
    EXPECT_EQ (services.undo.getUndoDescription(), "Set initial position of Switch Name");
    sw.UpdateBaseCode (&code);
    EXPECT_EQ (LineWithTag (sw, "control.new"), "sw = new OmbrixSwitch( \"Switch Name\", \"Shown Name\", this, 3 );");

    auto& pasted = Switch ("p");
    ASSERT_TRUE (pasted.CopyFromTree (sw.GetControlTree().createCopy(), nullptr));
    EXPECT_EQ ((int) pasted.getValue(), 3);

    CPropertyPanel shown;
    shown.setSize (300, 600);
    services.propertyPanel = &shown;
    services.selection = { &sw };
    sw.BuildPropertyPanel (shown);
    auto shownItems = [&shown]
    {
        for (int s = 0; s < shown.GetNumSections(); ++s)
            for (auto* row : shown.GetSection (s)->GetComponents())
                if (auto* choice = dynamic_cast<CChoicePropertyComponent*> (row); choice != nullptr && row->getName() == "Initial Position")
                    return choice->GetComboBox().getNumItems();
        return -1;
    };
    EXPECT_EQ (shownItems(), 5);
    Edit (sw, ControlKeys::skin, juce::String (threePositionId));
    EXPECT_EQ (sw.GetInitialState(), 0);
    for (int waited = 0; shownItems() != 3 && waited < 5000; waited += 10)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    EXPECT_EQ (shownItems(), 3);
    services.propertyPanel = nullptr;

    auto& other = Switch ("o");
    Edit (other, ControlKeys::skin, juce::String (threePositionId));
    services.selection = { &sw, &other };
    TSelectionCopier copier (services, { &sw, &other });
    sw.AddListener (&copier);
    Edit (sw, SwitchKeys::initialState, 2);
    sw.RemoveListener (&copier);
    EXPECT_EQ (other.GetInitialState(), 2);
    services.selection.clear();
}

// The canvas under names of its own, its panel with every row the base
// offers it (the mouse-notification switch among them), and the
// check box of an old project at its own size.
TEST_F (SwitchAndCanvasTest, TheCanvasNamesAndRowsAndTheCheckboxSize)
{
    auto& canvas = Canvas ("c");
    canvas.SetNames ("pad", "Pad Name", "Shown Pad");
    canvas.UpdateBaseCode (&code);
    EXPECT_EQ (LineWithTag (canvas, "control.new"), "pad = new OmbrixCanvas( \"Pad Name\", \"Shown Pad\", this, 50, 50 );");
    // Display name, control name, variable name, left, top, width, height,
    // size lock, position lock, mouse notifications, high resolution, notes.
    const auto rows = PanelRowNames (canvas);
    EXPECT_EQ (rows.size(), 12) << rows.joinIntoString ("|");

    auto& box = Checkbox ("box");
    EXPECT_EQ (box.GetControlTree()[ControlKeys::width].toString(), "120");
    EXPECT_EQ (box.GetControlTree()[ControlKeys::height].toString(), "35");
}
