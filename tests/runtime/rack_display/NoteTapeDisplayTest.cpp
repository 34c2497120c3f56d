#include "RackBench.h"
#include "runtime/rack/ModuleNoteTape.h"
#include "runtime/rack/ModuleUndo.h"
#include "platform/TranslationTable.h"
#include <gtest/gtest.h>
#include <algorithm>

using namespace RackDisplay;

namespace
{
// A tape of 90 × 19 at (50, 100) on a module 200 wide, the history empty.
struct TapeBench
{
    TapeBench()
    {
        tape = module.AddNoteTape ("Bass", { 50, 100 }, false);
        bench.cabinet.GetUndoManager().clearUndoHistory();
    }
    juce::UndoManager& Undo() { return bench.cabinet.GetUndoManager(); }

    Bench bench;
    BenchModule& module = bench.AddModule();
    ModuleNoteTape* tape = nullptr;
};
}

// Tapes count their ids up one by one; every new tape gets a default look.
TEST (NoteTapes, IdsCountUpAndNewTapesTakeTheDefaultLook)
{
    TapeBench b;
    auto* next = b.module.AddNoteTape ({}, {}, false);
    EXPECT_GE (b.tape->tapeID, 100);
    EXPECT_EQ (next->tapeID, b.tape->tapeID + 1);
    EXPECT_EQ (next->GetText(), "Edit Me");
    EXPECT_EQ (next->GetStyle(), "Pressel Red");
    EXPECT_EQ (next->GetStyleNames().size(), 9);
    EXPECT_TRUE (next->isAlwaysOnTop());
}

// Drags by the middle and stretches from either end stop at the module's
// edges and at the narrowest width; each finished gesture is one step.
TEST (NoteTapes, DragsAndStretchesStopAtTheEdges)
{
    struct Case { const char* what; int grabX; juce::Point<int> by; juce::Rectangle<int> expected; };
    const Case cases[] = {
        { "middle past the right edge", 45, { 300, 0 }, { 110, 100, 90, 19 } },
        { "middle above the top", 45, { 0, -300 }, { 50, 0, 90, 19 } },
        { "right end far left", 85, { -80, 0 }, { 50, 100, 40, 19 } },
        { "right end past the left end", 85, { -120, 0 }, { 20, 100, 40, 19 } },
        { "left end past the right end", 1, { 80, 0 }, { 130, 100, 40, 19 } },
        { "left end past the module's left edge", 1, { -100, 0 }, { 0, 100, 140, 19 } },
    };
    for (auto& c : cases)
    {
        TapeBench b;
        // Pointer positions in the module, which stays where it is.
        const auto grab = b.tape->getPosition() + juce::Point<int> (c.grabX, 9);
        b.bench.Move (b.module, grab);
        b.bench.Press (b.module, grab, juce::ModifierKeys::leftButtonModifier);
        for (int step = 1; step <= 4; ++step)
            b.bench.Drag (b.module, grab + c.by * step / 4);
        b.bench.Release (b.module, grab + c.by);
        EXPECT_EQ (b.tape->getBounds(), c.expected) << c.what;
        EXPECT_EQ (b.Undo().getUndoDescription(), "Edit Label") << c.what;
        ASSERT_TRUE (b.Undo().undo());
        ASSERT_EQ (b.module.GetNumNoteTapes(), 1);
        EXPECT_EQ (b.module.GetNoteTape (0)->getBounds(), juce::Rectangle<int> (50, 100, 90, 19)) << c.what;
    }
}

TEST (NoteTapes, APressWithoutAMoveRecordsNothing)
{
    TapeBench b;
    b.bench.Move (*b.tape, { 45, 9 });
    b.bench.Press (*b.tape, { 45, 9 }, juce::ModifierKeys::leftButtonModifier);
    b.bench.Release (*b.tape, { 45, 9 });
    EXPECT_FALSE (b.Undo().canUndo());
}

// Typing grows the tape to the text plus a margin, never past the module's
// edge and never narrower; a committed new text is one step, an unchanged one none.
// Each typed text reaches the tape as the editor's change notice; it is handed
// over here at once rather than through the message loop, because the label
// commits and closes its editor at a change whenever its window lacks the
// keyboard focus, which another program's window on the display can take at
// any moment.
TEST (NoteTapes, TypingGrowsTheTapeAndCommitsOneStep)
{
    TapeBench b;
    b.tape->EditText();
    juce::Component::SafePointer<juce::TextEditor> editor (b.tape->GetLabel().getCurrentTextEditor());
    ASSERT_NE (editor, nullptr);
    auto type = [&] (const juce::String& text)
    {
        editor->setText (text, false);
        b.tape->textEditorTextChanged (*editor);
    };
    // The selected text shows in the style's highlight colour.
    EXPECT_EQ (editor->findColour (juce::TextEditor::highlightColourId).getARGB(), 0xffffff00u);
    type ("A");
    EXPECT_EQ (b.tape->getWidth(), 90);
    ASSERT_NE (editor, nullptr);
    const juce::String medium ("Bass drum and snare");
    type (medium);
    EXPECT_EQ (b.tape->getWidth(), (int) std::ceil (editor->getFont().getStringWidthFloat (medium)) + 20);
    ASSERT_NE (editor, nullptr);
    type ("A much longer label than fits on this tape");
    EXPECT_EQ (b.tape->getRight(), 200);
    ASSERT_NE (editor, nullptr);
    b.tape->GetLabel().hideEditor (false);
    EXPECT_EQ (b.Undo().getUndoDescription(), "Edit Label");
    ASSERT_TRUE (b.Undo().undo());
    ASSERT_EQ (b.module.GetNumNoteTapes(), 1);
    EXPECT_EQ (b.module.GetNoteTape (0)->GetText(), "Bass");
    EXPECT_EQ (b.module.GetNoteTape (0)->getBounds(), juce::Rectangle<int> (50, 100, 90, 19));

    b.Undo().clearUndoHistory();
    auto* again = b.module.GetNoteTape (0);
    again->EditText();
    again->GetLabel().hideEditor (false);
    EXPECT_FALSE (b.Undo().canUndo());
}

// The saved form, and the defaults and limits of what is read back.
TEST (NoteTapes, SavedFormAndDamagedTrees)
{
    TapeBench b;
    b.tape->setBounds (10, 20, 90, 19);
    juce::ValueTree saved ("note0");
    b.tape->SaveState (saved);
    EXPECT_EQ (saved["bounds"].toString(), "10 20 90 19");
    EXPECT_EQ (saved["style"].toString(), "Pressel Red");
    EXPECT_EQ (saved["text"].toString(), "Bass");

    struct Case { const char* what; juce::ValueTree tree; juce::Rectangle<int> bounds; const char* style; };
    const Case cases[] = {
        { "no bounds", juce::ValueTree ("n", { { "text", "x" }, { "style", "Tape Gray" } }), { 0, 0, 40, 19 }, "Tape Gray" },
        { "no style", juce::ValueTree ("n", { { "bounds", "5 6 50 19" } }), { 5, 6, 50, 19 }, "Pressel Red" },
        { "unknown style", juce::ValueTree ("n", { { "style", "Plaid" }, { "bounds", "5 6 50 19" } }), { 5, 6, 50, 19 }, "Pressel Red" },
        { "fewer numbers", juce::ValueTree ("n", { { "bounds", "7 8" } }), { 7, 8, 0, 0 }, "Pressel Red" },
        { "negative and huge", juce::ValueTree ("n", { { "bounds", "-50 -9 99999 99999" } }), { 0, 0, 200, 360 }, "Pressel Red" },
    };
    for (auto& c : cases)
    {
        ModuleNoteTape loaded (b.module, {});
        loaded.LoadState (c.tree);
        EXPECT_EQ (loaded.getBounds(), c.bounds) << c.what;
        EXPECT_EQ (loaded.GetStyle(), c.style) << c.what;
    }
    ModuleNoteTape longText (b.module, {});
    longText.LoadState (juce::ValueTree ("n", { { "text", juce::String::repeatedString ("x", 100000) } }));
    EXPECT_EQ (longText.GetText().length(), 100000);
}

// Undo of an added tape deletes it; redo makes it again as it was, also
// after the module itself was made again from its state.
TEST (NoteTapes, AddUndoAndRedoKeepIdTextStyleAndBounds)
{
    TapeBench b;
    b.bench.cabinet.tapeStyleName = "Tape White";
    auto* tape = b.module.AddNoteTape ({}, { 30, 40 }, true);
    tape->GetLabel().hideEditor (true);
    const int id = tape->tapeID;
    const auto bounds = tape->getBounds();
    EXPECT_EQ (b.Undo().getUndoDescription(), "Add Label");
    ASSERT_TRUE (b.Undo().undo());
    EXPECT_EQ (b.module.GetNumNoteTapes(), 1);

    juce::ValueTree state ("state");
    b.module.SaveState (state);
    b.module.RestoreState (state);
    ASSERT_TRUE (b.Undo().redo());
    ASSERT_EQ (b.module.GetNumNoteTapes(), 2);
    auto* back = b.module.GetNoteTape (1);
    EXPECT_EQ (back->tapeID, id);
    EXPECT_EQ (back->GetText(), "Edit Me");
    EXPECT_EQ (back->GetStyle(), "Tape White");
    EXPECT_EQ (back->getBounds(), bounds);
}

// The tape's menu: the styles ticked by name; a chosen style is a step and
// the next tape's style, the current one again no step.
TEST (NoteTapes, ColourMenuTicksTheStyleAndRemembersTheChoice)
{
    TapeBench b;
    b.bench.rack.nextChoice = 1000 + 7;
    b.tape->ShowContextMenu ({ 10, 5 });
    ASSERT_EQ (b.bench.rack.menus.size(), 1);
    const auto colours = SubmenuEntriesOf (b.bench.rack.menus[0], "Color");
    ASSERT_EQ (colours.size(), 9u);
    EXPECT_TRUE (colours[3].ticked);
    EXPECT_EQ (b.tape->GetStyle(), "Tape Cream");
    EXPECT_EQ (b.bench.cabinet.tapeStyleName, "Tape Cream");
    EXPECT_EQ (b.Undo().getUndoDescription(), "Edit Label");
    ASSERT_TRUE (b.Undo().undo());
    EXPECT_EQ (b.module.GetNoteTape (0)->GetStyle(), "Pressel Red");

    b.Undo().clearUndoHistory();
    auto* current = b.module.GetNoteTape (0);
    b.bench.rack.nextChoice = 1000 + 3;
    current->ShowContextMenu ({ 10, 5 });
    EXPECT_FALSE (b.Undo().canUndo());
    EXPECT_EQ (b.bench.cabinet.tapeStyleName, "Pressel Red");
}

// The parts of a tape under the pointer: the middle moves it, the ends
// stretch it, and outside them the pointer goes to the module beneath.
TEST (NoteTapes, ZonesAndTheirCursors)
{
    TapeBench b;
    struct Case { int x, y, zone; juce::MouseCursor::StandardCursorType cursor; };
    const Case cases[] = {
        { 45, 9, 1, juce::MouseCursor::DraggingHandCursor }, { 5, 0, 1, juce::MouseCursor::DraggingHandCursor },
        { 84, 18, 1, juce::MouseCursor::DraggingHandCursor }, { 4, 9, 2, juce::MouseCursor::LeftEdgeResizeCursor },
        { -5, 9, 2, juce::MouseCursor::LeftEdgeResizeCursor }, { 85, 9, 3, juce::MouseCursor::RightEdgeResizeCursor },
        { 89, 9, 3, juce::MouseCursor::RightEdgeResizeCursor }, { 90, 9, 0, juce::MouseCursor::NormalCursor },
        { -6, 9, 0, juce::MouseCursor::NormalCursor }, { 45, -1, 0, juce::MouseCursor::NormalCursor },
        { 45, 19, 0, juce::MouseCursor::NormalCursor },
    };
    for (auto& c : cases)
    {
        EXPECT_EQ (b.tape->hitTest (c.x, c.y), c.zone != 0) << c.x << "," << c.y;
        EXPECT_EQ (b.tape->GetZone(), c.zone) << c.x << "," << c.y;
        EXPECT_TRUE (b.tape->getMouseCursor() == juce::MouseCursor (c.cursor)) << c.x << "," << c.y;
    }
}

// A right-button release shows the tape's menu at the press and moves
// nothing; each answer then does its own work.
TEST (NoteTapes, TheMenuOpensAtThePressAndEachAnswerActs)
{
    {
        TapeBench b;
        b.bench.Move (*b.tape, { 30, 7 });
        // Released a little away from the press, as a hand does.
        b.bench.Press (*b.tape, { 30, 7 }, juce::ModifierKeys::rightButtonModifier);
        b.bench.Release (*b.tape, { 34, 9 });
        ASSERT_EQ (b.bench.rack.menus.size(), 1);
        EXPECT_EQ (b.bench.rack.menuTargets[0].getPosition(), b.tape->localPointToGlobal (juce::Point<int> (30, 7)));
        EXPECT_EQ (b.tape->getBounds(), juce::Rectangle<int> (50, 100, 90, 19));
        EXPECT_FALSE (b.Undo().canUndo());
        juce::StringArray shown;
        for (auto& e : EntriesOf (b.bench.rack.menus[0]))
            shown.add (juce::String (e.id) + " " + e.text);
        EXPECT_EQ (shown.joinIntoString ("|"), "1 Edit|0 Color|0 |4 Remove|5 Remove All");
    }
    struct Case { const char* what; int choice; int tapesLeft; const char* style; const char* step; bool editing; };
    const Case cases[] = {
        { "dismissed", 0, 2, "Pressel Red", "", false },
        { "edit", 1, 2, "Pressel Red", "", true },
        { "remove", 4, 1, "", "Remove Label", false },
        { "remove all", 5, 0, "", "Remove Labels", false },
        { "a style beyond the list", 1000 + 99, 2, "Pressel Black", "Edit Label", false },
    };
    for (auto& c : cases)
    {
        TapeBench b;
        b.module.AddNoteTape ("Other", { 10, 10 }, false);
        b.Undo().clearUndoHistory();
        b.bench.rack.nextChoice = c.choice;
        b.tape->ShowContextMenu ({ 10, 5 });
        EXPECT_EQ (b.module.GetNumNoteTapes(), c.tapesLeft) << c.what;
        EXPECT_EQ (b.Undo().getUndoDescription(), juce::String (c.step)) << c.what;
        if (c.tapesLeft == 2)
        {
            EXPECT_EQ (b.tape->GetStyle(), c.style) << c.what;
            EXPECT_EQ (b.tape->GetLabel().isBeingEdited(), c.editing) << c.what;
        }
    }
}

// Removing every tape is one step whose undo brings each back with its id,
// text, style and bounds; a tape made again goes to the end of the list (the
// removals are undone last first, so the order turns round), and keeps its
// recorded bounds where the module has become too small for them.
TEST (NoteTapes, TapeStepsRestoreEachTapeAsItWas)
{
    TapeBench b;
    auto* second = b.module.AddNoteTape ("Two", { 10, 10 }, false);
    second->ApplyStyle ("Tape Gray", false);
    auto* third = b.module.AddNoteTape ("Three", { 20, 300 }, false);
    third->setBounds (20, 300, 150, 19);
    auto describe = [&b]
    {
        juce::StringArray out;
        for (int i = 0; i < b.module.GetNumNoteTapes(); ++i)
        {
            auto* t = b.module.GetNoteTape (i);
            out.add (juce::String (t->tapeID) + " " + t->GetText() + " " + t->GetStyle() + " " + t->getBounds().toString());
        }
        return out.joinIntoString ("|");
    };
    juce::StringArray reversed;
    reversed.addTokens (describe(), "|", {});
    std::reverse (reversed.begin(), reversed.end());
    b.Undo().clearUndoHistory();
    b.module.RemoveAllNoteTapes (true);
    ASSERT_EQ (b.module.GetNumNoteTapes(), 0);
    ASSERT_TRUE (b.Undo().undo());
    EXPECT_EQ (describe(), reversed.joinIntoString ("|"));
    EXPECT_FALSE (b.Undo().canUndo());

    // A step of the first tape, now "Three", makes it again last.
    b.module.GetNoteTape (0)->ApplyStyle ("Tape White", true);
    b.module.setSize (100, 200);
    ASSERT_TRUE (b.Undo().undo());
    ASSERT_EQ (b.module.GetNumNoteTapes(), 3);
    EXPECT_EQ (b.module.GetNoteTape (2)->GetText(), "Three");
    EXPECT_EQ (b.module.GetNoteTape (2)->GetStyle(), "Pressel Red");
    EXPECT_EQ (b.module.GetNoteTape (2)->getBounds(), juce::Rectangle<int> (20, 300, 150, 19));

    // A module that has left the rack leaves a step that still counts as done.
    ModuleNoteTape::State state;
    ModuleTapeUndo gone (&b.bench.objects, ModuleTapeUndo::changed, juce::Uuid().toString(), 1, state, state);
    EXPECT_TRUE (gone.perform());
    EXPECT_TRUE (gone.perform());
    EXPECT_TRUE (gone.undo());
    EXPECT_EQ (gone.getSizeInUnits(), 80);
    EXPECT_EQ (gone.createCoalescedAction (&gone), nullptr);
}

// Adding and removing tapes keep their steps' English names, whatever the
// language; a tape's edit is named in the author's language.
TEST (NoteTapes, TapeStepsKeepTheirNamesUntranslatedButTheEdit)
{
    TranslationTable::SetCurrent (std::make_shared<const TranslationTable> (
        "\"Add Label\" = \"Etikett anbringen\"\n\"Remove Label\" = \"Etikett entfernen\"\n"
        "\"Remove Labels\" = \"Etiketten entfernen\"\n\"Edit Label\" = \"Etikett bearbeiten\"\n"));
    struct TTableBack { ~TTableBack() { TranslationTable::SetCurrent (nullptr); } } tableBack;
    TapeBench b;
    b.module.AddNoteTape ({}, { 10, 10 }, true);
    EXPECT_EQ (b.Undo().getUndoDescription(), "Add Label");
    b.tape->ApplyStyle ("Tape Cream", true);
    EXPECT_EQ (b.Undo().getUndoDescription(), "Etikett bearbeiten");
    b.module.RemoveNoteTape (b.tape);
    EXPECT_EQ (b.Undo().getUndoDescription(), "Remove Label");
    b.module.RemoveAllNoteTapes (true);
    EXPECT_EQ (b.Undo().getUndoDescription(), "Remove Labels");
}

// A tape edited while the pointer was over it shows no hover outline once
// its editor closes.
TEST (NoteTapes, AClosedEditorLeavesNoHoverOutline)
{
    TapeBench b;
    auto look = [&] { return b.tape->createComponentSnapshot (b.tape->getLocalBounds()); };
    const auto plain = look();
    b.tape->mouseEnter (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 20.0f, 9.0f }, {}, 0.0f,
                                          0.0f, 0.0f, 0.0f, 0.0f, b.tape, b.tape, juce::Time::getCurrentTime(),
                                          { 20.0f, 9.0f }, juce::Time::getCurrentTime(), 0, false));
    EXPECT_NE (look().getPixelAt (2, 9), plain.getPixelAt (2, 9)) << "the outline while hovered";
    b.tape->EditText();
    b.tape->GetLabel().hideEditor (true);
    EXPECT_EQ (look().getPixelAt (2, 9), plain.getPixelAt (2, 9));
}
