/*
 * Checks how a platter multi-jack is put on a bus, taken off again, saved, restored and shown in
 * menus and on the cable layer. The tests build a Bench and fetch platters from it by module index
 * and name. Assignments go in through the jack, its menu or an undo step, and are read back from
 * the jack, the BusManager, the undo manager and the log of calls to Java. Bus kinds are numbers
 * here: 0 for audio, 1 for poly and 2 for MIDI. Channels count from 1, and 0 means no bus.
 */
#include "BusBench.h"
#include "runtime/rack/Module.h"
#include "runtime/controls/panel/PopupColorPicker.h"
#include "runtime/rack/ChooseBusDialog.h"
#include "runtime/rack/MultiJackUndo.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>

using namespace BusTests;

TEST (MultiJackBus, AssignmentTellsJavaAndUndoesAsOneStep)
{
    Bench b;
    // An ASSERT, because the lines below index the modules and a failed setup must end the test
    // here.
    ASSERT_EQ (b.modules.size(), 2) << b.failure;
    auto* in = b.Platter (0, audioIn);
    b.AddBus (0, 3);
    // Empties the log, so that the next TakeCalls shows only what AssignBus sends and not what the
    // setup caused.
    b.TakeCalls();

    // The current channel again: nothing at all.
    const int steps = b.Undo().getNumActionsInCurrentTransaction();
    in->AssignBus (0, true);
    EXPECT_EQ (b.TakeCalls(), "");
    EXPECT_EQ (b.Undo().getNumActionsInCurrentTransaction(), steps);
    EXPECT_TRUE (b.Busses().GetRegisteredJacks().isEmpty());

    b.Undo().beginNewTransaction ("Set Bus");
    in->AssignBus (3, true);
    // Java counts busses from 0, so channel 3 is sent as 2, and no bus (channel 0) is sent as -1.
    EXPECT_EQ (b.TakeCalls(), "audioIn=2;");
    EXPECT_EQ (b.JavaBusIndex (0, audioIn), 2);
    EXPECT_EQ (in->GetValueText(), "Bus: (3) bus");
    ASSERT_TRUE (b.Undo().undo());
    EXPECT_EQ (in->GetBusChannel(), 0);
    // Undo has to tell Java as well as the jack, otherwise the two sides would disagree about the
    // bus.
    EXPECT_EQ (b.TakeCalls(), "audioIn=-1;");
    EXPECT_EQ (in->GetValueText(), "");
    ASSERT_TRUE (b.Undo().redo());
    EXPECT_EQ (in->GetBusChannel(), 3);
    EXPECT_EQ (b.TakeCalls(), "audioIn=2;");
}

TEST (MultiJackBus, ARemovedSubJackComesBackWithItsIdAndIndex)
{
    Bench b;
    ASSERT_EQ (b.modules.size(), 2) << b.failure;
    auto* platter = b.Platter (0, audioOut);
    ASSERT_EQ (platter->GetNumJacks(), 6);
    // The id is kept by value because the sub-jack is looked up by it after the removal, when the
    // old pointer may no longer be used.
    const auto id = platter->GetJack (2)->OmbrixComponent::componentID;
    b.Undo().beginNewTransaction();
    ASSERT_TRUE (platter->RemoveJack (id, true));
    EXPECT_EQ (platter->GetNumJacks(), 5);
    ASSERT_TRUE (b.Undo().undo());
    ASSERT_EQ (platter->GetNumJacks(), 6);
    // The same id at the same index 2: undo puts the sub-jack back in its old place and does not
    // append it as the sixth.
    EXPECT_EQ (platter->GetJack (2)->OmbrixComponent::componentID, id);
    ASSERT_TRUE (b.Undo().redo());
    EXPECT_EQ (platter->FindJackByID (id), nullptr);
}

TEST (MultiJackBus, SavedAssignmentsRestoreAndMakeMissingBusses)
{
    Bench b;
    ASSERT_EQ (b.modules.size(), 2) << b.failure;
    auto* poly = b.Platter (1, polyOut);
    juce::ValueTree state ("state");
    state.setProperty ("polyOut-busAssignment", 5, nullptr);
    // No bus exists on poly channel 5 yet, so restoring has to make one. It gets the multi-jack's
    // name and the restored-bus colour, and counts this jack as its one user.
    poly->RestoreState (state);
    BusInfo found;
    // FindBus gives a negative result when there is no such bus, so the fields of found are read
    // only after this check.
    ASSERT_GE (b.Busses().FindBus (1, 5, found), 0);
    EXPECT_EQ (found.name, "polyOut");
    EXPECT_EQ (found.colour, BusManager::restoredBusColour);
    EXPECT_EQ (found.jackCount, 1);
    EXPECT_EQ (poly->GetBusChannel(), 5);

    juce::ValueTree saved ("state");
    poly->SaveState (saved);
    EXPECT_EQ ((int) saved.getProperty ("polyOut-busAssignment"), 5);
    // While a cabinet is saved to a file, no assignment is written.
    b.rack->bSaveBusAssignments = false;
    juce::ValueTree cabinetState ("state");
    poly->SaveState (cabinetState);
    EXPECT_FALSE (cabinetState.hasProperty ("polyOut-busAssignment"));
    // Set back before the preset checks below. Left false, it would keep the assignment out of
    // presetState by itself, and that check would pass without testing the preset flag.
    b.rack->bSaveBusAssignments = true;

    // Zero or a missing property leaves the assignment.
    juce::ValueTree zero ("state");
    zero.setProperty ("polyOut-busAssignment", 0, nullptr);
    poly->RestoreState (zero);
    EXPECT_EQ (poly->GetBusChannel(), 5);

    // A module preset neither writes an assignment nor takes one.
    b.modules[1]->isLoadingModulePreset = true;
    juce::ValueTree presetState ("state");
    poly->SaveState (presetState);
    EXPECT_FALSE (presetState.hasProperty ("polyOut-busAssignment"));
    juce::ValueTree presetAssignment ("state");
    // Channel 7 differs from the current 5 and has no bus, so both a changed assignment and a
    // newly made bus would be noticed.
    presetAssignment.setProperty ("polyOut-busAssignment", 7, nullptr);
    poly->RestoreState (presetAssignment);
    EXPECT_EQ (poly->GetBusChannel(), 5);
    EXPECT_FALSE (b.Busses().HasBus (1, 7));
    b.modules[1]->isLoadingModulePreset = false;
}

// A step whose module or multi-jack is no longer found, or of a kind it does
// not know, answers false and changes nothing.
TEST (MultiJackBus, AStepThatFindsNoMultiJackDoesNothing)
{
    Bench b;
    ASSERT_EQ (b.modules.size(), 2) << b.failure;
    auto* in = b.Platter (0, audioIn);
    b.AddBus (0, 3);
    b.TakeCalls();

    // The last two arguments are the channel before and the channel after: undo goes to 0 and a
    // repeated perform to 3.
    MultiJackUndo otherModule (&b.record, *in, 0, 3);
    otherModule.moduleID = "ffffffffffffffffffffffffffffffff";
    MultiJackUndo renamed (&b.record, *in, 0, 3);
    renamed.multiJackName = "audioInGone";
    MultiJackUndo unknownKind (&b.record, 7, in->GetJack (0));
    // The first perform answers true even for a step that can find nothing, since it does not look
    // anything up. The lookup comes with the second perform, which stands for a redo, and with
    // undo.
    for (auto* step : { &otherModule, &renamed, &unknownKind })
    {
        EXPECT_TRUE (step->perform()) << "the first perform only records";
        EXPECT_FALSE (step->perform());
        EXPECT_FALSE (step->undo());
    }
    EXPECT_EQ (in->GetBusChannel(), 0);
    EXPECT_EQ (in->GetNumJacks(), 6);
    EXPECT_EQ (b.TakeCalls(), "");

    // Found under its own name, among sub-jacks of the same name.
    MultiJackUndo found (&b.record, *in, 0, 3);
    EXPECT_TRUE (found.perform());
    EXPECT_TRUE (found.perform());
    EXPECT_EQ (in->GetBusChannel(), 3);
    EXPECT_TRUE (found.undo());
    EXPECT_EQ (in->GetBusChannel(), 0);
}

// The assign submenu's choices, one after another on one multi-jack.
TEST (MultiJackBus, MenuChoicesAssignOrOpenTheDialog)
{
    Bench b;
    ASSERT_EQ (b.modules.size(), 2) << b.failure;
    auto* in = b.Platter (0, audioIn);
    // The dialog offers this name for a new bus, which the rows with "Audio In" rely on.
    in->SetDisplayName ("Audio In");
    b.AddBus (0, 2, "two");
    b.AddBus (0, 4, "four");
    auto& dialog = b.Busses().GetDialog();
    // The window pointer can be null as long as the dialog has not been shown, so it is tested
    // first.
    auto dialogOpen = [&] { return dialog.GetWindow() != nullptr && dialog.GetWindow()->IsOpen(); };

    // steps is the number of actions in the current transaction after the choice. It drops from 1
    // to 0 between the second and third rows, so ShowMenu has to begin a new transaction even when
    // the choice records nothing.
    struct Case { const char* what; int choice; int channelAfter; int steps; const char* dialogTitle; int dialogChannel; };
    const Case cases[] = {
        { "a bus of its kind", OmbrixMultiJack::menuBusOff + 2, 2, 1, nullptr, 0 },
        { "another bus", OmbrixMultiJack::menuBusOff + 4, 4, 1, nullptr, 0 },
        { "its own bus", OmbrixMultiJack::menuBusOff + 4, 4, 0, "Edit Bus", 4 },
        { "a channel without a bus", OmbrixMultiJack::menuBusOff + 9, 4, 0, "Add Bus", 9 },
        { "Add New Bus...", OmbrixMultiJack::menuAddBus, 4, 0, "Add Bus", 1 },
        { "Off", OmbrixMultiJack::menuBusOff, 0, 1, nullptr, 0 },
        { "Off when off", OmbrixMultiJack::menuBusOff, 0, 0, nullptr, 0 },
    };
    // The rows build on each other: "its own bus" means channel 4 only because the row before
    // assigned it. For "Add New Bus..." the dialog proposes channel 1, the lowest free one, as 2
    // and 4 are taken.
    for (auto& c : cases)
    {
        // The rack answers the next menu with this id, so no real pop-up has to be clicked.
        b.rack->nextChoice = c.choice;
        in->ShowMenu ({ 5, 5 });
        EXPECT_EQ (in->GetBusChannel(), c.channelAfter) << c.what;
        EXPECT_EQ (b.Undo().getNumActionsInCurrentTransaction(), c.steps) << c.what;
        if (c.steps > 0)
        {
            EXPECT_EQ (b.Undo().getUndoDescription(), "Set Bus") << c.what;
        }
        EXPECT_EQ (dialogOpen(), c.dialogTitle != nullptr) << c.what;
        if (c.dialogTitle != nullptr && dialogOpen())
        {
            EXPECT_EQ (dialog.GetTitle(), c.dialogTitle) << c.what;
            EXPECT_EQ (dialog.GetChannelChooser().getText(), juce::String (c.dialogChannel)) << c.what;
            // Channel 4 is the only row that edits an existing bus and so shows that bus's name.
            // The others start from the jack's display name.
            EXPECT_EQ (dialog.GetNameEditor().getText(), c.dialogChannel == 4 ? "four" : "Audio In") << c.what;
            dialog.GetWindow()->Close();
            // Closing may need the message loop to run. A window still open here would make the
            // next row's dialogOpen check wrong.
            ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! dialogOpen(); })) << c.what;
        }
    }
}

TEST (MultiJackBus, TheMenuListsTheBussesOfItsKind)
{
    Bench b;
    ASSERT_EQ (b.modules.size(), 2) << b.failure;
    auto* midi = b.Platter (0, midiIn);
    b.AddBus (2, 4, "keys");
    // A bus of another kind, which must not turn up in the MIDI submenu.
    b.AddBus (0, 1, "mono");
    midi->AssignBus (4, false);

    juce::ReferenceCountedObjectPtr<PopupColorPicker> picker (new PopupColorPicker());
    auto menu = midi->BuildMenu (picker.get());
    // In these descriptions + marks an enabled item, - a disabled one and * the ticked one, while
    // a lone - is a separator.
    EXPECT_EQ (Describe (menu), "0:Set Global Cable Color-[sub]|2:Disconnect Cables-|-|0:Assign To MIDI Bus+[sub]|5:Convert Bus To Cables-");
    auto* assign = Submenu (menu, "Assign To MIDI Bus");
    ASSERT_NE (assign, nullptr);
    // Item ids are menuBusOff plus the channel: 1000 + 4 = 1004 for this bus. The highest channel,
    // 32, gives 1032, so 1033 is free for "Add New Bus...".
    EXPECT_EQ (Describe (*assign), "1000:Off+|-|1004:4 (keys)+*|-|1033:Add New Bus...+");

    // Choosing "Off" through the menu seam takes it off as one "Set Bus" step.
    b.rack->nextChoice = OmbrixMultiJack::menuBusOff;
    midi->ShowMenu ({ 5, 5 });
    ASSERT_EQ (b.rack->menus.size(), 1);
    EXPECT_EQ (midi->GetBusChannel(), 0);
    EXPECT_EQ (b.Undo().getUndoDescription(), "Set Bus");

    // A jack of no type has no assign submenu.
    OmbrixMultiJack none (&b.record, b.modules[0], 6);
    EXPECT_EQ (Describe (none.BuildMenu (picker.get())), "0:Set Global Cable Color-[sub]|2:Disconnect Cables-|-|5:Convert Bus To Cables-");

    // With 32 busses of the kind, no new one.
    for (int c = 1; c <= 32; ++c)
        if (! b.Busses().HasBus (2, c))
            b.AddBus (2, c);
    // Built afresh, because the earlier menu shows the busses as they were when it was built.
    auto full = midi->BuildMenu (picker.get());
    EXPECT_TRUE (Describe (*Submenu (full, "Assign To MIDI Bus")).endsWith ("1033:Add New Bus...-"));
}

TEST (MultiJackBus, ColourAndDisconnectActOnEveryCableAndAGapChoosesNothing)
{
    Bench b;
    ASSERT_EQ (b.modules.size(), 2) << b.failure;
    auto* out = b.Platter (0, audioOut);
    auto* in = b.Platter (1, audioIn);
    // Two cables, so that an action reaching only the first one would fail the checks below.
    for (int i = 0; i < 2; ++i)
        ASSERT_NE (b.Layer().CreateCableBetween ((int) out->GetJack (i)->OmbrixComponent::componentID,
                                                 (int) in->GetJack (i)->OmbrixComponent::componentID, false, juce::Colour (0xff101010)), nullptr);
    juce::ReferenceCountedObjectPtr<PopupColorPicker> picker (new PopupColorPicker());
    EXPECT_TRUE (Describe (out->BuildMenu (picker.get())).startsWith ("0:Set Cable Color+[sub]|2:Disconnect Cables+"));

    // A click between swatches picked nothing: the item result changes nothing.
    b.Undo().beginNewTransaction();
    const int steps = b.Undo().getNumActionsInCurrentTransaction();
    out->HandleMenuResult (OmbrixMultiJack::menuCableColour, picker.get());
    EXPECT_EQ (b.Undo().getNumActionsInCurrentTransaction(), steps);
    for (auto* cable : b.Layer().GetCables())
        EXPECT_EQ (cable->GetColour(), juce::Colour (0xff101010));

    // A swatch: every cable, one step.
    auto& swatches = picker->GetPicker();
    swatches.setBounds (0, 0, 351, 100);
    // Swatches start at (5, 4) and repeat every 18 pixels, so (6, 5) lies in the first one, whose
    // colour is 0xFFF79979.
    const juce::MouseEvent press (juce::Desktop::getInstance().getMainMouseSource(), { 6.0f, 5.0f }, {}, 0, 0, 0, 0, 0,
                                  &swatches, &swatches, juce::Time::getCurrentTime(), { 6.0f, 5.0f }, juce::Time::getCurrentTime(), 1, false);
    swatches.mouseDown (press);
    // This flag is what separates the two calls with the same item id: without a choice the result
    // is ignored, with one the cables are coloured.
    ASSERT_TRUE (picker->HasChosen());
    out->HandleMenuResult (OmbrixMultiJack::menuCableColour, picker.get());
    for (auto* cable : b.Layer().GetCables())
        EXPECT_EQ (cable->GetColour(), juce::Colour (0xFFF79979));
    // A single undo brings both cables back, which shows that the colouring was one transaction.
    ASSERT_TRUE (b.Undo().undo());
    for (auto* cable : b.Layer().GetCables())
        EXPECT_EQ (cable->GetColour(), juce::Colour (0xff101010));

    out->HandleMenuResult (OmbrixMultiJack::menuDisconnect, picker.get());
    EXPECT_TRUE (b.Layer().GetCables().isEmpty());
    EXPECT_EQ (b.Undo().getUndoDescription(), "Disconnect Cables");
}

// A platter's bus label is drawn on the cable layer whatever hides the
// cables: with the cables not shown, and with cables shown only over a jack
// while the pointer is over none.
TEST (MultiJackBus, BusLabelsAreDrawnWhenTheCablesAreNot)
{
    Bench b;
    ASSERT_EQ (b.modules.size(), 2) << b.failure;
    auto* in = b.Platter (0, audioIn);
    b.AddBus (0, 3);
    in->AssignBus (3, false);
    ASSERT_EQ (b.Busses().GetRegisteredJacks().size(), 1);

    auto& layer = b.Layer();
    auto& drawer = layer.GetCableDrawer();
    // The platter's bounds in the drawer's coordinates, since the picture below is painted with
    // the drawer's origin at its top left.
    const auto labelArea = drawer.getLocalArea (in, in->getLocalBounds());
    // Paints the drawer into a clear image and counts the pixels in the platter's area that are
    // not fully transparent. The test creates no cables, so what is counted there comes from the
    // label.
    auto labelPixels = [&]
    {
        juce::Image picture (juce::Image::ARGB, drawer.getWidth(), drawer.getHeight(), true);
        {
            // The Graphics object ends with this block, so its drawing is finished before the
            // pixels are read.
            juce::Graphics g (picture);
            drawer.paint (g);
        }
        int lit = 0;
        for (int y = labelArea.getY(); y < labelArea.getBottom(); ++y)
            for (int x = labelArea.getX(); x < labelArea.getRight(); ++x)
                if (picture.getPixelAt (x, y).getAlpha() > 0)
                    ++lit;
        return lit;
    };
    // The normal case has to draw a label first, or the two checks below would have nothing to
    // compare with.
    ASSERT_GT (labelPixels(), 0);

    auto& s = layer.GetCableSettingsForChange();
    s.bJackOnly = true;
    EXPECT_GT (labelPixels(), 0) << "cables only over a jack, and no jack under the pointer";
    // Switched off again before the cables are hidden, so that each condition is tested alone.
    s.bJackOnly = false;
    layer.SetShowingCables (false);
    EXPECT_GT (labelPixels(), 0) << "cables not shown";
    layer.SetShowingCables (true);
}
