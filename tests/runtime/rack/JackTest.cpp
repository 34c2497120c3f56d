/*
 * Checks jacks together with the cable layer, the platters that hold several jacks, skins, menus
 * and the undo manager. Most tests build a JackRack, add jacks of given kinds to its one module
 * and join them with ConnectJacks, after which both jacks report the same cable. Plugging or
 * unplugging a platter's jack may make the platter ask for one jack more or fewer. Mouse and
 * modifier events are sent by calling the handlers directly. Jacks must go before the cable layer
 * and the module they belong to.
 */
#include "runtime/controls/ControlTestSupport.h"
#include "runtime/controls/SkinFixtures.h"
#include "runtime/rack/CableMgr.h"
#include "runtime/controls/panel/OmbrixKnob.h"
#include "runtime/controls/panel/OmbrixButton.h"
#include "runtime/rack/OmbrixJack.h"
#include "runtime/controls/panel/OmbrixLabel.h"
#include "runtime/rack/OmbrixMultiJack.h"
#include "runtime/controls/panel/PopupColorPicker.h"
#include <gtest/gtest.h>

namespace
{
// A rack with a cable layer over its one module.
struct JackRack : TestRack
{
    JackRack() : cables (&objects)
    {
        // The cabinet gets its cable layer before any jack is added. Giving the layer the module's
        // bounds makes a point in the module have the same coordinates in the layer, which the
        // position checks below count on.
        cabinet.SetCableMgr (&cables);
        cables.setBounds (module->getBounds());
    }
    ~JackRack()
    {
        // Jacks are deleted while the cabinet still has its cable layer, so that each can withdraw
        // its cable and its entry there. The cabinet belongs to the base and outlives the layer,
        // so its pointer must be cleared before the layer is destroyed.
        jacks.clear();
        cabinet.SetCableMgr (nullptr);
    }
    // The array owns the jack; the module only shows and borrows it. The returned pointer is good
    // until the jack is removed from the array or the rack goes.
    OmbrixJack* Add (int kind, int x = 0)
    {
        auto* jack = jacks.add (new OmbrixJack (module.get(), kind));
        jack->setBounds (x, 0, 30, 30);
        module->addAndMakeVisible (jack);
        module->AddBorrowedComponent (*jack);
        return jack;
    }

    CableMgr cables;
    juce::OwnedArray<OmbrixJack> jacks;
};

// A platter that counts what its jacks ask of it.
struct CountingPlatter : OmbrixMultiJack
{
    using OmbrixMultiJack::OmbrixMultiJack;
    // Only counts the request and makes no jack, so the platter keeps the size the test gave it.
    OmbrixJack* AddJack (bool) override { ++added; return nullptr; }
    // Reports success but removes nothing: the jacks belong to the test, which compares the noted
    // ID with the jack it unplugged.
    bool RemoveJack (juce::uint32 id, bool) override { removed.add (id); return true; }
    int added = 0;
    juce::Array<juce::uint32> removed;
};

// Builds a single click, without dragging, at (5, 5) inside the component, which is both the
// event's component and its originator.
juce::MouseEvent MouseAt (juce::Component& c, juce::ModifierKeys mods)
{
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f }, mods,
                             0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, juce::Time::getCurrentTime(),
                             { 5.0f, 5.0f }, juce::Time::getCurrentTime(), 1, false);
}
}

TEST (Jack, KindsGiveSkinTypesAndPartners)
{
    // Kinds 0 to 5 form pairs that name each other, such as 2 and 3. Any other number, here 9 and
    // -1, falls back to the "jack" skin type and partner 2.
    const struct { int kind; const char* skinType; int partner; } cases[] = {
        { 0, "jack", 1 }, { 1, "jack", 0 }, { 2, "midijack", 3 }, { 3, "midijack", 2 },
        { 4, "polyjack", 5 }, { 5, "polyjack", 4 }, { 9, "jack", 2 }, { -1, "jack", 2 } };
    juce::MessageManager::getInstance();
    OmbrixObjects objects;
    for (auto& c : cases)
    {
        OmbrixJack jack (&objects, c.kind);
        EXPECT_EQ (jack.GetSkinType(), c.skinType) << c.kind;
        EXPECT_EQ (jack.GetOppositeJackType(), c.partner) << c.kind;
        EXPECT_FALSE (jack.SavesState());
        EXPECT_EQ (jack.GetValue(), 0.0);
    }
}

TEST (Jack, SkinsComeFromTheJackSectionAndSetThePlugMetric)
{
    juce::MessageManager::getInstance();
    SkinFixtures::Folder folder;
    folder.WritePng ("socket.png", juce::Colour (0xff00ff00), 30, 30);
    juce::ValueTree tree ("skin");
    tree.setProperty ("ID", SkinFixtures::Id (0x7a), nullptr);
    // The type is in capitals, while GetSkinType() answers "midijack"; the skin must still reach
    // the jack. Its images sit in a section called "jack", not one named after the type.
    tree.setProperty ("type", "MIDIJACK", nullptr);
    juce::ValueTree state ("normal");
    state.setProperty ("ID", SkinFixtures::Id (0x7b), nullptr);
    state.setProperty ("Type", "image", nullptr);
    state.setProperty ("Data", "socket.png", nullptr);
    juce::ValueTree section ("jack");
    section.appendChild (state, nullptr);
    juce::ValueTree sections ("Sections");
    sections.appendChild (section, nullptr);
    tree.appendChild (sections, nullptr);

    OmbrixObjects objects;
    Skin skin;
    ASSERT_TRUE (skin.LoadFromTree (tree));

    OmbrixJack midi (&objects, OmbrixJack::midiOutput);
    midi.setSize (30, 30);
    // Without a skin the metric is half the size, 30 / 2 = 15. With one it is a third, 30 / 3 =
    // 10.
    EXPECT_EQ (midi.GetPlugMetric(), 15);
    midi.ApplySkin (skin);
    EXPECT_TRUE (midi.imageSet.HasNormal());
    EXPECT_EQ (midi.GetPlugMetric(), 10);

    OmbrixJack audio (&objects, OmbrixJack::audioInput);
    audio.setSize (31, 31);
    audio.ApplySkin (skin);
    // 31 / 3 is 10.33 and 11 is expected, so the result is not simply cut down to a whole number.
    EXPECT_EQ (audio.GetPlugMetric(), 11);
}

TEST (Jack, PlatterGrowsWhenFullAndShrinksOnlyAboveSix)
{
    // sub-jacks, already patched before the change, whether the change plugs
    // in, whether the platter is asked to grow, whether it gives the jack back
    const struct { int count; int patchedBefore; bool plugIn; bool grows; bool shrinks; } cases[] = {
        { 4, 3, true, true, false },    // the last free jack patched
        { 4, 2, true, false, false },
        { 8, 7, false, false, true },   // 6 + 1 < 8 after the unplug
        { 8, 8, false, false, false },  // 7 + 1 = 8
        { 6, 2, false, false, false },  // six or fewer never shrink
        { 7, 6, false, false, true },   // 5 + 1 < 7
        { 7, 7, false, false, false },  // 6 + 1 = 7
    };
    for (auto& c : cases)
    {
        JackRack rack;
        CountingPlatter platter (&rack.objects, OmbrixJack::audioInput);
        rack.module->addAndMakeVisible (platter);
        // Declared after the platter and the rack, so the jacks are destroyed first even if an
        // ASSERT leaves the test early.
        juce::OwnedArray<OmbrixJack> subs;
        for (int i = 0; i < c.count; ++i)
            platter.AddJackComponent (subs.add (new OmbrixJack (rack.module.get(), OmbrixJack::audioInput)));
        auto* source = rack.Add (OmbrixJack::audioOutput, 300);

        // Patch the jacks that start patched through real cables.
        const int firstFree = c.plugIn ? c.patchedBefore : c.patchedBefore - 1;
        for (int i = 0; i < c.patchedBefore; ++i)
        {
            // A new output for each cable, so that no connection takes the place of an earlier
            // one. That they all lie at the same spot does not matter, as no pointer is involved.
            auto* out = rack.Add (OmbrixJack::audioOutput, 340);
            ASSERT_NE (rack.cables.ConnectJacks (out, subs[i], false), nullptr);
        }
        // The set-up can itself make the platter ask for a jack, for example when all 8 of 8 are
        // patched. Only the change below may count.
        platter.added = 0;
        platter.removed.clear();

        if (c.plugIn)
        {
            ASSERT_NE (rack.cables.ConnectJacks (source, subs[firstFree], false), nullptr);
        }
        else
        {
            rack.cables.RemoveCable (subs[firstFree]->GetCableID(), false);
        }
        EXPECT_EQ (platter.added, c.grows ? 1 : 0) << c.count << " " << c.patchedBefore;
        EXPECT_EQ (platter.removed.size(), c.shrinks ? 1 : 0) << c.count << " " << c.patchedBefore;
        if (c.shrinks)
        {
            EXPECT_EQ (platter.removed[0], subs[firstFree]->OmbrixComponent::componentID);
        }

        // With resizing switched off the platter keeps its size.
        rack.cables.multiJackResize = false;
        platter.added = 0;
        // Unplugs and patches the same jack again. In the case of 4 jacks with 3 patched this
        // fills the platter once more, which would ask for a fifth jack if resizing were on.
        if (c.plugIn)
        {
            rack.cables.RemoveCable (subs[firstFree]->GetCableID(), false);
            rack.cables.ConnectJacks (source, subs[firstFree], false);
            EXPECT_EQ (platter.added, 0);
        }
        subs.clear();
    }
}

TEST (Jack, CableIDChangesAreReportedOnceAndUnknownCablesDoNothing)
{
    JackRack rack;
    CountingPlatter platter (&rack.objects, OmbrixJack::audioInput);
    rack.module->addAndMakeVisible (platter);
    auto* sub = new OmbrixJack (rack.module.get(), OmbrixJack::audioInput);
    platter.AddJackComponent (sub);

    // An ID the layer does not know: stored, but no cable, so no growth.
    sub->SetCableID (77, false);
    EXPECT_EQ (sub->GetCableID(), 77);
    EXPECT_EQ (sub->GetCable(), nullptr);
    EXPECT_EQ (platter.added, 0);
    // The first call changes 77 to 0 and the second changes nothing. Neither may ask the platter
    // to give up its only jack.
    sub->SetCableID (0, false);
    sub->SetCableID (0, false);
    EXPECT_TRUE (platter.removed.isEmpty());
    // The platter does not own the jack. Its slot remains, so the count is still 1, but reads as
    // null, and code that walks the slots has to allow for that.
    delete sub;
    EXPECT_EQ (platter.GetNumJacks(), 1);
    EXPECT_EQ (platter.GetJack (0), nullptr);
    EXPECT_EQ (platter.CountConnectedJacks(), 0);
}

TEST (Jack, MenuOffersColourAndDisconnectOnlyWithACable)
{
    JackRack rack;
    auto* out = rack.Add (OmbrixJack::polyOutput, 0);
    auto* in = rack.Add (OmbrixJack::polyInput, 40);
    // Undo steps find the jacks again by their names.
    out->SetName ("polyOut");
    in->SetName ("polyIn");

    // Flattens a menu into one string: "+" marks an enabled item, "-" a disabled one, and "[sub]"
    // an item with a submenu.
    auto items = [] (const juce::PopupMenu& menu)
    {
        juce::StringArray texts;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            auto& item = it.getItem();
            texts.add (item.text + (item.isEnabled ? "+" : "-") + (item.subMenu != nullptr ? "[sub]" : ""));
        }
        return texts.joinIntoString ("|");
    };
    // Held by reference count because a menu item shares ownership of its custom component; the
    // picker must not be deleted by hand.
    juce::ReferenceCountedObjectPtr<PopupColorPicker> picker (new PopupColorPicker());
    EXPECT_EQ (items (out->BuildJackMenu (picker.get())), "Set Global Cable Color-[sub]|Disconnect Cable-");
    // Choosing the command with no cable present must do nothing, even though the item is disabled
    // and could not be picked.
    out->HandleJackMenuResult (OmbrixJack::menuDisconnect, {});
    EXPECT_TRUE (rack.cables.GetCables().isEmpty());

    auto* cable = rack.cables.ConnectJacks (out, in, true);
    ASSERT_NE (cable, nullptr);
    const auto menu = out->BuildJackMenu (picker.get());
    EXPECT_EQ (items (menu), "Set Cable Color+[sub]|Disconnect Cable+");
    // The iterator stands before the first item, so next() has to succeed before getItem() is
    // used. The first item is the colour entry, and its submenu holds the picker.
    juce::PopupMenu::MenuItemIterator it (menu);
    ASSERT_TRUE (it.next());
    juce::PopupMenu::MenuItemIterator sub (*it.getItem().subMenu);
    ASSERT_TRUE (sub.next());
    EXPECT_EQ (sub.getItem().itemID, (int) OmbrixJack::menuCableColour);
    EXPECT_EQ (sub.getItem().customComponent.get(), picker.get());

    // A colour is one undo step; a disconnect another.
    const auto before = cable->GetColour();
    // The colour is set through the input although the cable was made from the output: either end
    // reaches the same cable.
    in->HandleJackMenuResult (OmbrixJack::menuCableColour, juce::Colours::cyan);
    EXPECT_EQ (cable->GetColour(), juce::Colours::cyan);
    rack.cabinet.GetUndoManager().undo();
    EXPECT_EQ (cable->GetColour(), before);

    // The undo manager gathers actions into one step until a new transaction begins. Without this
    // the step undone below could hold more than the disconnect.
    rack.cabinet.GetUndoManager().beginNewTransaction();
    in->HandleJackMenuResult (OmbrixJack::menuDisconnect, {});
    EXPECT_TRUE (rack.cables.GetCables().isEmpty());
    EXPECT_EQ (in->GetCableID(), 0);
    EXPECT_EQ (out->GetCableID(), 0);
    EXPECT_EQ (rack.cabinet.GetUndoManager().getCurrentTransactionName(), "Disconnect Cable");
    rack.cabinet.GetUndoManager().undo();
    ASSERT_EQ (rack.cables.GetCables().size(), 1);
    // Undo has to plug in both ends again. They are compared with each other, and the pointer from
    // before the disconnect is no longer used.
    EXPECT_EQ (in->GetCable(), out->GetCable());
}

TEST (Jack, CtrlPressStartsClickToConnectAndReleasingCtrlEndsIt)
{
    JackRack rack;
    auto* out = rack.Add (OmbrixJack::midiOutput, 0);
    auto* in = rack.Add (OmbrixJack::midiInput, 40);
    const juce::ModifierKeys ctrlLeft (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::leftButtonModifier);
    const juce::ModifierKeys ctrlRight (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::rightButtonModifier);

    // The right button with Ctrl held must not start the mode, so Ctrl alone is not enough.
    out->mouseDown (MouseAt (*out, ctrlRight));
    EXPECT_FALSE (rack.cables.IsClickToConnectActive());

    out->mouseDown (MouseAt (*out, ctrlLeft));
    EXPECT_TRUE (rack.cables.IsClickToConnectActive());
    // On release the event carries Ctrl but no button. The clicked jack stays pending, waiting for
    // the second click.
    out->mouseUp (MouseAt (*out, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier)));
    EXPECT_EQ (rack.cables.GetPendingClickJack(), out);
    in->mouseDown (MouseAt (*in, ctrlLeft));
    in->mouseUp (MouseAt (*in, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier)));
    ASSERT_NE (out->GetCable(), nullptr);
    EXPECT_EQ (out->GetCable(), in->GetCable());
    // Completing a cable does not end the mode; while Ctrl is held more cables can be started.
    EXPECT_TRUE (rack.cables.IsClickToConnectActive());

    // Empty modifiers mean Ctrl was let go. The second jack gets the news, not the one that began
    // the mode, and the mode must end all the same.
    in->modifierKeysChanged (juce::ModifierKeys());
    EXPECT_FALSE (rack.cables.IsClickToConnectActive());
}

TEST (Jack, DisabledJacksDrawDisabledAndIgnoreHovering)
{
    JackRack rack;
    auto* jack = rack.Add (OmbrixJack::audioInput);
    // The paint states met here are 0 for a jack at rest, 1 under the pointer and 3 when disabled.
    EXPECT_EQ (jack->GetPaintState(), 0);
    jack->mouseEnter (MouseAt (*jack, {}));
    EXPECT_EQ (jack->GetPaintState(), 1);
    EXPECT_EQ (rack.cables.GetHoveredJackID(), jack->OmbrixComponent::componentID);
    jack->mouseExit (MouseAt (*jack, {}));
    EXPECT_EQ (rack.cables.GetHoveredJackID(), 0u);

    // The jack's own flag is untouched: in JUCE a component counts as disabled when a parent is.
    // Further down the module is enabled again and the jack's own flag gives the same state.
    rack.module->setEnabled (false);
    EXPECT_EQ (jack->GetPaintState(), 3);
    jack->mouseEnter (MouseAt (*jack, {}));
    EXPECT_FALSE (jack->IsHovered());
    EXPECT_EQ (rack.cables.GetHoveredJackID(), 0u);
    rack.module->setEnabled (true);
    jack->setEnabled (false);
    EXPECT_EQ (jack->GetPaintState(), 3);
}

TEST (Jack, ADeletedJackLeavesNoCableOrGestureNamingIt)
{
    JackRack rack;
    auto* out = rack.Add (OmbrixJack::audioOutput, 0);
    auto* in = rack.Add (OmbrixJack::audioInput, 40);
    auto* spare = rack.Add (OmbrixJack::audioInput, 80);
    ASSERT_NE (rack.cables.ConnectJacks (out, in, false), nullptr);
    // Leaves a drag switched on and a clicked jack pending, so the deletions below meet unfinished
    // gestures as well as a cable.
    rack.cables.SetCableDragActive (true);
    rack.cables.JackClicked (spare);
    EXPECT_EQ (rack.module->GetNumJacks(), 3);
    EXPECT_EQ (rack.cables.GetNumJacks(), 3);

    // Removing the jack from the owning array deletes it, and its pointer must not be used
    // afterwards. The jack at the other end lives on and has to drop its cable ID to 0.
    rack.jacks.removeObject (out);
    EXPECT_TRUE (rack.cables.GetCables().isEmpty());
    EXPECT_EQ (in->GetCableID(), 0);
    EXPECT_EQ (rack.module->GetNumJacks(), 2);
    EXPECT_EQ (rack.cables.GetNumJacks(), 2);

    // This jack was the pending one, and a pointer kept to it would dangle.
    rack.jacks.removeObject (spare);
    EXPECT_EQ (rack.cables.GetPendingClickJack(), nullptr);

    // A jack made without a module is in no jack list, so no cable reaches it.
    std::unique_ptr<OmbrixJack> loose (new OmbrixJack (&rack.objects, OmbrixJack::audioOutput));
    EXPECT_EQ (rack.cables.ConnectJacks (loose.get(), in, false), nullptr);
    EXPECT_TRUE (rack.cables.GetCables().isEmpty());
    EXPECT_EQ (in->GetCableID(), 0);
}

// A module that moves takes the ends of its cables along at once.
TEST (Jack, CablesFollowAModuleThatMoves)
{
    JackRack rack;
    auto* out = rack.Add (OmbrixJack::audioOutput, 0);
    auto* in = rack.Add (OmbrixJack::audioInput, 40);
    auto* cable = rack.cables.ConnectJacks (out, in, false);
    ASSERT_NE (cable, nullptr);
    // (15, 15) is the middle of a 30 by 30 jack, converted to the layer's coordinates. It is
    // worked out anew at each call, so after the move the expected point has moved too.
    auto centre = [&] (OmbrixJack& jack) { return rack.cables.getLocalPoint (&jack, juce::Point<int> (15, 15)).toFloat(); };
    EXPECT_EQ (cable->GetEnd1(), centre (*out));

    // The ends are checked straight after this call with no messages run in between, so the update
    // cannot be left to a later callback.
    rack.module->setTopLeftPosition (rack.module->getX() + 100, rack.module->getY() + 7);
    EXPECT_EQ (cable->GetEnd1(), centre (*out));
    EXPECT_EQ (cable->GetEnd2(), centre (*in));
}

TEST (Jack, CablesOverAnEditedLabelAreHiddenUntilItsEditorCloses)
{
    JackRack rack;
    auto* over = rack.cables.ConnectJacks (rack.Add (OmbrixJack::audioOutput, 0), rack.Add (OmbrixJack::audioInput, 40), false);
    auto* away = rack.cables.ConnectJacks (rack.Add (OmbrixJack::audioOutput, 200), rack.Add (OmbrixJack::audioInput, 240), false);
    ASSERT_TRUE (over != nullptr && away != nullptr);
    // The cable sags from centre to centre and stays clear of the other pair.
    const auto bounds = rack.cables.GetCableBounds (*over);
    EXPECT_TRUE (bounds.contains (juce::Point<int> (15, 15)) && bounds.contains (juce::Point<int> (55, 15)));
    // The left 60 pixels of the other cable's bounds are ignored, so this compares only the rest
    // of that area with the first cable.
    EXPECT_FALSE (bounds.intersects (rack.cables.GetCableBounds (*away).withTrimmedLeft (60)));

    OmbrixLabel label (&rack.objects);
    // The label spans x from 25 to 45, between the first cable's ends at 15 and 55. The second
    // cable runs from 215 to 255 and must stay visible.
    label.setBounds (25, 5, 20, 20);
    rack.module->addAndMakeVisible (label);
    label.SetEditable (true, false);

    label.showEditor();
    EXPECT_TRUE (over->IsHidden());
    EXPECT_FALSE (away->IsHidden());
    label.hideEditor (true);
    EXPECT_FALSE (over->IsHidden());
}

// The value controls and the buttons tell the cable layer where the pointer
// moves over them (it tracks what lies under the pointer).
TEST (Jack, ControlsTellTheCableLayerOfPointerMoves)
{
    JackRack rack;
    // Both controls are declared after the rack, so they are destroyed before the module that
    // shows them.
    OmbrixKnob knob { &rack.objects };
    OmbrixButton button { &rack.objects };
    knob.setBounds (40, 0, 30, 30);
    button.setBounds (100, 20, 30, 20);
    for (juce::Component* c : { static_cast<juce::Component*> (&knob), static_cast<juce::Component*> (&button) })
        rack.module->addAndMakeVisible (c);

    auto moveOver = [] (juce::Component& c)
    {
        const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f }, {},
                                  0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, juce::Time::getCurrentTime(),
                                  { 5.0f, 5.0f }, juce::Time::getCurrentTime(), 0, false);
        c.mouseMove (e);
    };
    moveOver (knob);
    // The layer keeps the position in its own coordinates: the knob at (40, 0) plus (5, 5) gives
    // (45, 5), and the button at (100, 20) gives (105, 25).
    EXPECT_EQ (rack.cables.GetLastMousePosition(), juce::Point<int> (45, 5));
    moveOver (button);
    EXPECT_EQ (rack.cables.GetLastMousePosition(), juce::Point<int> (105, 25));
}

// Removing every cable unplugs both ends of each, records no undo step, and
// leaves the jacks free for new cables.
TEST (Jack, RemovingAllCablesUnplugsEveryJack)
{
    JackRack rack;
    auto* out1 = rack.Add (OmbrixJack::audioOutput, 0);
    auto* in1 = rack.Add (OmbrixJack::audioInput, 40);
    auto* out2 = rack.Add (OmbrixJack::midiOutput, 80);
    auto* in2 = rack.Add (OmbrixJack::midiInput, 120);
    ASSERT_NE (rack.cables.ConnectJacks (out1, in1, false), nullptr);
    ASSERT_NE (rack.cables.ConnectJacks (out2, in2, false), nullptr);
    // Starts from an empty history, so that canUndo() below can only be true if removing the
    // cables recorded something.
    rack.cabinet.GetUndoManager().clearUndoHistory();

    rack.cables.RemoveAllCables();
    EXPECT_TRUE (rack.cables.GetCables().isEmpty());
    for (auto* jack : { out1, in1, out2, in2 })
        EXPECT_EQ (jack->GetCableID(), 0);
    EXPECT_FALSE (rack.cabinet.GetUndoManager().canUndo());
    // Connecting the same pair again shows that neither end still counts as taken.
    EXPECT_NE (rack.cables.ConnectJacks (out1, in1, false), nullptr);
}
