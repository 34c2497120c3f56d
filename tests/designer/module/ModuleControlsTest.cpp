/*
 * Checks that a module's control list, its list of removed controls, its "controls" ValueTree and
 * the undo history stay in step while controls are added, removed, dropped, tabbed through and
 * deleted. Changes arrive by direct calls, by edits to the tree, by drag details or by text
 * requests ending in a control id. The tests made with TEST_F share the fixture's module, services
 * and Add helper. The order of undo transactions matters, because a new one is begun wherever a
 * later Undo or action count must cover one step alone.
 */
#include "ModuleDocumentFixture.h"

#include "designer/controls/CDesignerPrompts.h"
#include "ui/lists/CIxoListbox.h"
#include "support/TestSupport.h"
#include "designer/controls/CControlSet.h"
#include "designer/controls/CEditableRectangle.h"

namespace
{
    // Looks at direct children only and compares ids as text. A child without the uuid property
    // reads as an empty string, so it adds nothing unless the id asked for is empty as well.
    int CountTreesWithUUID (const juce::ValueTree& controlsTree, const juce::String& uuid)
    {
        int count = 0;
        for (const auto& child : controlsTree)
            count += child[ControlKeys::uuid].toString() == uuid ? 1 : 0;
        return count;
    }

    // Answers every file chooser with one fixed file (or folder).
    struct TFixedChoice : public CDesignerPrompts
    {
        juce::File answer;
        // Counts the openings of the chooser, so a test can tell that one has not opened yet from
        // one that has opened and been answered.
        int asked = 0;
        bool AskYesNo (const juce::String&, const juce::String&) override { return true; }
        void ShowWarning (const juce::String&, const juce::String&) override {}
        int ShowMenu (const juce::PopupMenu&, juce::Component*) override { return 0; }
        void ChooseColour (const juce::String&, juce::Colour, bool, std::function<void (juce::Colour)>,
                           std::function<void (juce::Colour)>) override {}
        juce::File ChooseFileToOpen (const juce::String&, const juce::File&, const juce::String&) override
        {
            ++asked;
            return answer;
        }
    };
}

TEST_F (ModuleDocumentTest, AddingAndRemovingMovesTheSameObjectBetweenModuleAndRemovedList)
{
    auto* knob = Add (1, 10, 20);
    ASSERT_NE (knob, nullptr);
    EXPECT_EQ (knob->GetRuntimeComponent()->getParentComponent(), &module->GetForegroundLayer());
    EXPECT_EQ (knob->GetRuntimeComponent()->getPosition(), juce::Point<int> (10, 20));
    EXPECT_TRUE (module->GetModuleTree().getChildWithName ("controls").indexOf (knob->GetControlTree()) >= 0);
    EXPECT_TRUE (services.projectModified);

    // A type the factory does not make adds nothing.
    EXPECT_EQ (module->AddNewControl (5, { 0, 0 }, true, {}, true, false, true), nullptr);
    EXPECT_EQ (module->AddNewControl (40, { 0, 0 }, true, {}, true, false, true), nullptr);
    EXPECT_EQ (module->GetControls().size(), 1);

    // Puts the removal in a transaction of its own. The first Undo below then reverts just the
    // removal and the second reverts the addition; in one shared transaction a single Undo would
    // take back both.
    services.undoManager.beginNewTransaction();
    ASSERT_TRUE (module->RemoveControlByUUID (knob->GetUUID(), true));
    // The same id fails the second time because the control has left the list, although the object
    // itself lives on among the removed ones and knob stays usable.
    EXPECT_FALSE (module->RemoveControlByUUID (knob->GetUUID(), true));
    EXPECT_EQ (module->GetControls().size(), 0);
    EXPECT_EQ (module->GetRemovedControls().getFirst(), knob);
    EXPECT_EQ (knob->GetRuntimeComponent()->getParentComponent(), nullptr);

    ASSERT_TRUE (services.Undo());
    ASSERT_EQ (module->GetControls().size(), 1);
    // Pointers are compared on purpose: undo has to bring back the very object that was removed,
    // not an equal one rebuilt from its tree, since other code may still hold the pointer.
    EXPECT_EQ (module->GetControls().getFirst(), knob);
    EXPECT_TRUE (module->GetRemovedControls().isEmpty());
    EXPECT_EQ (knob->GetRuntimeComponent()->getParentComponent(), &module->GetForegroundLayer());

    // Undoing the addition takes it out again, redoing brings it back.
    ASSERT_TRUE (services.Undo());
    EXPECT_EQ (module->GetControls().size(), 0);
    ASSERT_TRUE (services.Redo());
    EXPECT_EQ (module->GetControls().getFirst(), knob);
}

// A source tree that undo has already put into the controls tree must not
// leave two trees with one id there.
TEST_F (ModuleDocumentTest, AddingFromATreeThatIsAlreadyAChildKeepsOneTreePerControl)
{
    auto* knob = Add (1, 10, 20);
    // The id and a deep copy of the tree are taken first, since knob is not used again after the
    // purge.
    const auto uuid = knob->GetUUIDString();
    auto saved = knob->GetControlTree().createCopy();
    module->RemoveControlByUUID (knob->GetUUID(), true);
    // Purging ends the removed control's claim on its id, so the control remade below can keep it.
    // While a removed control still holds an id, a control made from its tree gets a new one, as
    // AControlMadeFromADeletedControlsTreeTakesANewId shows.
    module->PurgeRemovedControls();

    auto controlsTree = module->GetModuleTree().getChildWithName ("controls");
    controlsTree.appendChild (saved, nullptr); // the tree reaction makes a new control from it

    ASSERT_EQ (module->GetControls().size(), 1);
    auto* remade = module->GetControls().getFirst();
    EXPECT_EQ (remade->GetUUIDString(), uuid);
    EXPECT_EQ (CountTreesWithUUID (controlsTree, uuid), 1);
    // ValueTree equality means the same underlying node, not equal contents. This proves that the
    // control works on the node inside the controls tree, where a detached copy with the same
    // properties would fail.
    EXPECT_EQ (controlsTree.getChild (0), remade->GetControlTree());
    EXPECT_EQ (remade->GetRuntimeComponent()->getPosition(), juce::Point<int> (10, 20));

    // The same when the caller hands the child over itself.
    auto second = remade->GetControlTree().createCopy();
    // With its own id the copy counts as another control, so appending it must give two trees and
    // two controls.
    second.setProperty (ControlKeys::uuid, juce::Uuid().toString(), nullptr);
    controlsTree.appendChild (second, nullptr);
    EXPECT_EQ (controlsTree.getNumChildren(), 2);
    EXPECT_EQ (module->GetControls().size(), 2);
}

TEST_F (ModuleDocumentTest, ABackgroundObjectIsInsertedBehindTheForegroundControls)
{
    // Makes a background control of type 32 at the given x. The tree is a copy, so it is
    // independent of the temporary control it came from, and it gets a new id on every call so
    // that no two of these controls share one.
    auto addBackground = [this] (int x)
    {
        auto tree = TDocControl (&services, 32).GetControlTree().createCopy();
        tree.setProperty (ControlKeys::isBackgroundObject, true, nullptr);
        tree.setProperty (ControlKeys::uuid, juce::Uuid().toString(), nullptr);
        tree.setProperty (ControlKeys::left, x, nullptr);
        return module->AddNewControl (32, { x, 0 }, true, tree, false, false, true);
    };

    // With only background objects, a new one is appended and nothing renumbered.
    auto* first = addBackground (0);
    auto* second = addBackground (30);
    EXPECT_EQ (module->GetControls().indexOf (second), 1);
    EXPECT_EQ (second->GetRuntimeComponent()->getParentComponent(), &module->GetBackgroundLayer());
    // Still -1, because adding behind nothing but background controls leaves zOrder alone.
    EXPECT_EQ ((int) second->GetControlTree()[ControlKeys::zOrder], -1);

    auto* knob = Add (1, 60, 0);
    // The list holds first, second, knob at this point. The third background control goes in at
    // index 2 and pushes knob to 3, after which zOrder has to equal the list index for all four:
    // 0, 1, 2, 3.
    auto* third = addBackground (90);
    EXPECT_EQ (module->GetControls().indexOf (third), 2);
    EXPECT_EQ (module->GetControls().indexOf (knob), 3);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ ((int) module->GetControls()[i]->GetControlTree()[ControlKeys::zOrder], i);
    juce::ignoreUnused (first);
}

TEST_F (ModuleDocumentTest, ATreeWithoutAValidIdRemovesNoControl)
{
    Add (1, 0, 0);
    auto controlsTree = module->GetModuleTree().getChildWithName ("controls");
    for (auto* id : { "", "not an id" })
    {
        juce::ValueTree stray ("control");
        stray.setProperty (ControlKeys::controlType, 99, nullptr); // not restored when added
        stray.setProperty (ControlKeys::uuid, id, nullptr);
        controlsTree.appendChild (stray, nullptr);
        // Taking the child out makes the module react to a lost tree whose id belongs to no
        // control. The reaction must find no match and leave the one real control where it is.
        controlsTree.removeChild (stray, nullptr);
    }
    EXPECT_EQ (module->GetControls().size(), 1);
}

//==============================================================================
// Drops from the controls list

class ModuleDropTest : public ModuleDocumentTest
{
protected:
    // The two ids are declared at the end of the class but are initialised before this body runs,
    // each to a new random value. Here they are registered as palette rows for control types 1 and
    // 23.
    ModuleDropTest()
    {
        services.paletteTypes[knobRow.toString()] = 1;
        services.paletteTypes[imageRow.toString()] = 23;
    }

    // Plays a whole drop: asks the module whether it wants the source and delivers the drop only
    // if it does. True means the source was accepted, not that a control was added. The list and
    // the item are locals that are gone on return, so work the module puts off until later must
    // not rely on them.
    bool Drop (const juce::String& listName, const juce::Uuid& rowId, juce::Point<int> at)
    {
        CIxoListbox list (listName);
        const int row = list.AddItem ("item", rowId);
        CIxoListBoxItem item (&list, row);
        const juce::DragAndDropTarget::SourceDetails details ({}, &item, at);
        if (! module->isInterestedInDragSource (details))
            return false;
        module->itemDropped (details);
        return true;
    }

    const juce::Uuid knobRow, imageRow;
};

TEST_F (ModuleDropTest, OnlyRowsOfThePaletteListsAreTaken)
{
    EXPECT_TRUE (Drop ("ControlsList", knobRow, { 30, 40 }));
    ASSERT_EQ (module->GetControls().size(), 1);
    auto* knob = module->GetControls().getFirst();
    EXPECT_EQ (knob->GetControlType(), 1);
    EXPECT_EQ (knob->GetRuntimeComponent()->getPosition(), juce::Point<int> (30, 40));
    EXPECT_EQ (module->GetCurrentControl(), knob);
    EXPECT_EQ ((int) knob->GetControlTree()[ControlKeys::zOrder], 0);
    EXPECT_EQ (services.sourceLock, 0);

    EXPECT_TRUE (Drop ("GraphicElementsList", knobRow, { 60, 40 }));
    // The row id is the same as in the accepted drops, so it is the name of the list that gets
    // this one refused.
    EXPECT_FALSE (Drop ("SkinsList", knobRow, { 90, 40 }));
    EXPECT_EQ (module->GetControls().size(), 2);

    // A drop near the edge is kept inside the module.
    EXPECT_TRUE (Drop ("ControlsList", knobRow, { 140, 400 }));
    // The whole rectangle is tested, so the right and bottom edges must lie inside the module too,
    // not just the drop point.
    EXPECT_TRUE (module->getLocalBounds().contains (module->GetControls().getLast()->GetRuntimeComponent()->getBounds()));
}

TEST_F (ModuleDropTest, AnImageDropAddsNothingWhenAFolderIsChosen)
{
    // The chooser is asked for from the message loop.
    juce::ScopedJuceInitialiser_GUI gui;
    TFixedChoice prompts;
    // A folder that exists, so the answer is a real path and yet not an image file.
    prompts.answer = juce::File::getSpecialLocation (juce::File::tempDirectory);
    // Declared after prompts and therefore destroyed before it, so it does not outlive the object
    // it refers to.
    ScopedDesignerPrompts installed (prompts);

    // The chooser opens once the drop (and the drag holding the pointer) is over.
    EXPECT_TRUE (Drop ("ControlsList", imageRow, { 30, 40 }));
    EXPECT_EQ (prompts.asked, 0);
    EXPECT_EQ (services.sourceLock, 0);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return prompts.asked == 1; }, 10000));
    EXPECT_TRUE (module->GetControls().isEmpty());
    // The lock must read zero on this path too, where the chooser was answered but no control was
    // made.
    EXPECT_EQ (services.sourceLock, 0);
}

//==============================================================================
// Requests posted by the controls

TEST_F (ModuleDocumentTest, TabAndShiftTabWalkTheControlsAndWrap)
{
    for (int i = 0; i < 3; ++i)
        Add (1, 25 * i, 0);
    auto& list = module->GetControls();

    struct TCase { int from; bool backwards; int to; };
    // With three controls, going on from 2 wraps to 0 and going back from 0 wraps to 2; the other
    // two cases are plain steps.
    const TCase cases[] = { { 0, false, 1 }, { 2, false, 0 }, { 0, true, 2 }, { 2, true, 1 } };
    for (auto& c : cases)
    {
        module->SelectControl (list[c.from], false);
        module->SelectControl (list[(c.from + 1) % 3], true); // the walk leaves one control selected
        // A request is a fixed text with the control's id joined directly to it, with no
        // separator. The id names the control the walk starts from.
        module->actionListenerCallback ((c.backwards ? "control: shift+tab key clicked" : "control: tab key clicked")
                                        + list[c.from]->GetUUIDString());
        EXPECT_EQ (module->GetCurrentControl(), list[c.to]) << c.from << (c.backwards ? " back" : " on");
        EXPECT_EQ (module->GetNumSelectedControls(), 1);
    }
}

TEST (ModuleRequests, TabWithASingleControlChangesNothing)
{
    TModuleTestServices services;
    TDocModule module (nullptr, &services);
    services.module = &module;
    auto* only = module.AddNewControl (1, { 0, 0 }, false, {}, false, false, true);
    module.actionListenerCallback ("control: tab key clicked" + only->GetUUIDString());
    // Nothing was selected beforehand, and tab must not select the lone control either.
    EXPECT_EQ (module.GetCurrentControl(), nullptr);
    // The module is declared after the services and so is destroyed first. Clearing the pointer
    // keeps the services from holding the address of a destroyed module.
    services.module = nullptr;
}

TEST_F (ModuleDocumentTest, DeleteRemovesTheSelectedControlsInOneUndoStep)
{
    juce::Array<CEditableControl*> made;
    for (int i = 0; i < 4; ++i)
        made.add (Add (1, 25 * i, 0));
    // Keeps the additions out of the deletion's transaction, so one Undo restores the three
    // deleted controls and leaves all four in place.
    services.undoManager.beginNewTransaction();

    // False starts a new selection and true extends it, so the first, third and fourth controls
    // are selected and knob2 is left out.
    module->SelectControl (made[0], false);
    module->SelectControl (made[2], true);
    module->SelectControl (made[3], true);

    int removedTold = 0;
    struct TCounter : public CEditableModule::Listener
    {
        int* count;
        CEditableModule* module;
        bool currentClearedFirst = true;
        void ControlRemoved (const juce::String&) override
        {
            // The count goes up before the test, so the first call is exempt and the second and
            // third check that no control is current any more. A listener must not find a current
            // control that is itself about to be removed.
            if (++*count > 1 && module->GetCurrentControl() != nullptr)
                currentClearedFirst = false;
        }
    } counter;
    counter.count = &removedTold;
    counter.module = module.get();
    module->AddListener (&counter);

    // The request names one control, but because that control is part of the selection all three
    // selected ones go.
    module->actionListenerCallback ("Delete Control" + made[3]->GetUUIDString());
    // The counter is a local, so it must be unregistered before it goes out of scope. Doing it
    // here also keeps the undo and redo below from reaching it.
    module->RemoveListener (&counter);

    EXPECT_EQ (NamesInOrder(), "knob2");
    EXPECT_EQ (removedTold, 3);
    EXPECT_TRUE (counter.currentClearedFirst);
    EXPECT_EQ (module->GetCurrentControl(), nullptr);
    EXPECT_EQ (module->GetNumSelectedControls(), 0);
    EXPECT_EQ (module->GetModuleTree().getChildWithName ("controls").getNumChildren(), 1);

    ASSERT_TRUE (services.Undo());
    EXPECT_EQ (module->GetControls().size(), 4);
    for (auto* control : made)
        EXPECT_TRUE (module->ContainsControl (control));
    // The order matters as well as the number: the controls return to their old places around
    // knob2 instead of being appended after it.
    EXPECT_EQ (NamesInOrder(), "knob1 knob2 knob3 knob4");
    EXPECT_TRUE (module->GetRemovedControls().isEmpty());

    // The step before was the last addition, not part of the deletion.
    ASSERT_TRUE (services.Redo());
    EXPECT_EQ (NamesInOrder(), "knob2");
}

TEST_F (ModuleDocumentTest, DeleteOfAControlThatIsGoneChangesNothing)
{
    auto* knob = Add (1, 0, 0);
    Add (1, 30, 0);
    const auto message = "Delete Control" + knob->GetUUIDString();
    module->actionListenerCallback (message);
    // Starts the action count at zero, so the check at the end covers just the three requests that
    // follow: an id already deleted, text that is no id, and an unknown request.
    services.undoManager.beginNewTransaction();
    module->actionListenerCallback (message);
    module->actionListenerCallback ("Delete Controlnot-an-id");
    module->actionListenerCallback ("Unknown request" + knob->GetUUIDString());
    EXPECT_EQ (NamesInOrder(), "knob2");
    EXPECT_EQ (services.undoManager.getNumActionsInCurrentTransaction(), 0);
}

// A deleted control is kept for undo with its id: a control made later from
// the same tree (a control set saved from it, a copy) takes a new id, or
// undoing the delete would bring back two controls whose lines carry one id.
TEST_F (ModuleDocumentTest, AControlMadeFromADeletedControlsTreeTakesANewId)
{
    auto* knob = Add (1, 10, 20);
    const auto saved = knob->GetControlTree().createCopy();
    const auto id = knob->GetUUID();
    services.undoManager.beginNewTransaction();
    // The removed control is deliberately not purged, so it still holds the id that the saved tree
    // carries.
    ASSERT_TRUE (module->RemoveControlByUUID (id, true));
    ASSERT_EQ (module->GetRemovedControls().getFirst(), knob);

    services.undoManager.beginNewTransaction();
    auto* again = module->AddNewControl (1, { 40, 20 }, true, saved, false, false, true);
    ASSERT_NE (again, nullptr);
    EXPECT_NE (again->GetUUID(), id);
}

// Reading a control set (at start-up, or a large one on first use) makes its
// controls apart from the module: they take their names from the file, and
// the module's next control is numbered as if no set had been read.
TEST_F (ModuleDocumentTest, ReadingAControlSetLeavesTheModulesNumberingAlone)
{
    const auto file = TestSupport::GetTestRoot().getChildFile ("numbering.ctrlSet");
    {
        CControlSet written (juce::String ("pair"));
        for (auto* name : { "left", "right" })
        {
            auto control = CreateControlOfType (nullptr, CEditableRectangle::typeId, nullptr);
            control->SetNames (name, name, name);
            // Calling release gives up ownership, so from here on the control belongs to the set.
            written.AddControl (control.release());
        }
        ASSERT_TRUE (written.SaveControlSet (file.getFullPathName(), nullptr, nullptr));
    }
    // Taken before the set is read, as the starting point for the number expected afterwards.
    const auto first = Add (CEditableRectangle::typeId, 5, 5)->GetName();

    CControlSet read (file.getFullPathName(), nullptr, &services);
    ASSERT_TRUE (read.LoadControlSet());
    ASSERT_EQ (read.controls.size(), 2);
    EXPECT_EQ (read.controls[1]->GetName(), "right");

    // Works from whatever number the first control got instead of a fixed one. A name such as
    // "box4" splits into "box" and 4, so the next must be "box5"; had the two controls read from
    // the file used up numbers, it would be higher. This relies on the name having digits only at
    // its end.
    const auto number = first.retainCharacters ("0123456789").getIntValue();
    EXPECT_EQ (Add (CEditableRectangle::typeId, 60, 5)->GetName(),
               first.trimCharactersAtEnd ("0123456789") + juce::String (number + 1));
    file.deleteFile();
}
