/*
 * Drives one editor component with clicks, keys and commands, and checks the outcome in the
 * document's breakpoints, the listener's recorded text, the popup menu's items and the painted
 * pixels. The fixture adds a command manager that knows toggle.breakpoint, which the editor
 * reaches through the services when it builds its menu. Mouse events are mostly built by hand and
 * passed straight to the handlers; the last test moves the display's pointer instead. Load starts
 * a document with fresh text, read-only marks, undo history and event list. Within a test the
 * order of steps matters, because breakpoints, caret and menuLine carry over from one step to the
 * next.
 */
#include "EditorInputFixture.h"

// The gutter's markers and clicks, the breakpoint command and the popup
// menu with its enabling on read-only and editable lines.
namespace
{
// The tests pass this id to performPopupMenuAction and perform and expect a toggle, so it has to
// stay equal to the id the editor itself handles.
constexpr juce::CommandID toggleBreakpoint = 10010;

// The main window's side of the breakpoint command: it knows the command and
// answers menu invocations without acting, as the designer does.
struct TMainCommands : public juce::ApplicationCommandTarget
{
    // Counts invocations that end up here instead of in the editor. The breakpoint test expects 0:
    // the editor has to carry out its menu's command itself.
    int performed = 0;

    // Null ends the chain of targets here.
    juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
    void getAllCommands (juce::Array<juce::CommandID>& ids) override { ids.add (toggleBreakpoint); }
    void getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info) override
    {
        // The first argument is the name the menu shows, which the tests look for. Flags of 0
        // leave the command enabled, so Describe adds no "(off)" to it.
        if (id == toggleBreakpoint)
            info.setInfo ("toggle.breakpoint", "toggle.breakpoint", "Debug", 0);
    }
    bool perform (const InvocationInfo&) override
    {
        ++performed;
        // True tells the command manager that the command was handled.
        return true;
    }
};

// Gives "int v0 = 0;", "int v1 = 1;" and so on. The variable's number is the line's number, so
// selected text such as "v7" tells which line was hit.
juce::StringArray NumberedLineArray (int count)
{
    juce::StringArray lines;
    for (int i = 0; i < count; ++i)
        lines.add ("int v" + juce::String (i) + " = " + juce::String (i) + ";");
    return lines;
}

// "text" or "text (off)" for each item, "-" for separators.
juce::StringArray Describe (const juce::PopupMenu& menu)
{
    juce::StringArray out;
    // The iterator is not told to search recursively, so the items of a submenu would not be
    // listed.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        out.add (item.isSeparator ? juce::String ("-") : item.text + (item.isEnabled ? "" : " (off)"));
    }
    return out;
}

// Compares channel by channel and ignores alpha. The channels widen to int before the subtraction,
// so a negative difference does not wrap. With a tolerance of 40, red 0xff2d2d accepts 215 to 255
// for red and 5 to 85 for green and blue, which takes in softened edges.
bool IsNear (juce::Colour a, juce::Colour b, int tolerance = 8)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
        && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}
} // namespace

class EditorGutterAndMenuTest : public EditorInputTest
{
protected:
    void SetUp() override
    {
        // The base creates the editor, at a time when the services still answer null for the
        // command manager. That works because the editor asks for the manager when it builds a
        // menu.
        EditorInputTest::SetUp();
        // Registering gives the manager the command's name; the first target is where it begins to
        // look for someone to perform it.
        commands.registerAllCommandsForTarget (&mainCommands);
        commands.setFirstCommandTarget (&mainCommands);
        services.commandManager = &commands;
    }

    void TearDown() override
    {
        // The manager is a member of this class and is destroyed before the base's services, so
        // the pointer is taken back while both still exist.
        services.commandManager = nullptr;
        EditorInputTest::TearDown();
    }

    // Waits up to two seconds and ignores the outcome. A test that depends on the focus has to
    // assert it afterwards.
    void Focus()
    {
        editor->toFront (true);
        editor->grabKeyboardFocus();
        TestSupport::PumpUntil ([&] { return editor->hasKeyboardFocus (true); }, 2000);
    }

    // Builds a new menu on each call, so the enabling reflects the caret, selection and history of
    // that moment.
    juce::PopupMenu Menu()
    {
        juce::PopupMenu menu;
        editor->addPopupMenuItems (menu, nullptr);
        return menu;
    }

    // The middle of a row counted from the top of the view, not from the start of the document.
    // With rows of 12 pixels, row 3 gives 36 + 6 = 42.
    int RowY (int row) const { return row * editor->getLineHeight() + editor->getLineHeight() / 2; }

    // Declared before the manager, so that it is destroyed after the manager that points to it.
    TMainCommands mainCommands;
    juce::ApplicationCommandManager commands;
};

TEST_F (EditorGutterAndMenuTest, GutterClickTogglesTheBreakpointOfTheClickedRow)
{
    Load (NumberedLineArray (40));
    editor->scrollToLine (10);
    ASSERT_EQ (10, editor->getFirstLineOnScreen());
    auto& gutter = *editor->gutter;

    gutter.mouseDown (Mouse (gutter, { 10, RowY (3) }, Left()));
    EXPECT_TRUE (document.HasBreakpoint (13));
    gutter.mouseDown (Mouse (gutter, { 10, RowY (3) }, Left()));
    EXPECT_FALSE (document.HasBreakpoint (13));
    EXPECT_EQ (juce::StringArray ({ "breakpoint 13 on", "breakpoint 13 off" }), events.seen);

    events.seen.clear();
    gutter.mouseDown (Mouse (gutter, { 10, RowY (3) }, Right()));
    EXPECT_FALSE (document.HasBreakpoint (13));
    EXPECT_TRUE (events.seen.isEmpty()) << "a right click on the gutter does nothing";

    // Below the last line, and in an empty document, nothing happens.
    Load (NumberedLineArray (3));
    gutter.mouseDown (Mouse (gutter, { 10, RowY (5) }, Left()));
    Load ({});
    gutter.mouseDown (Mouse (gutter, { 10, RowY (0) }, Left()));
    EXPECT_TRUE (events.seen.isEmpty());
}

TEST_F (EditorGutterAndMenuTest, BreakpointCommandActsOnTheRightClickedLineUntilTheNextKey)
{
    Load (NumberedLineArray (12));
    Focus();
    ASSERT_TRUE (editor->hasKeyboardFocus (true));
    Caret (2, 0);

    // Index 4 of "int v7 = 7;" is the "v". The point lies a little inside that character, so the
    // click hits the word and not its border.
    editor->mouseDown (Mouse (*editor, editor->getCharacterBounds ({ document, 7, 4 }).getPosition() + juce::Point<int> (1, 3),
                              Right()));
    // Closes the menu the right click opened; the pumping lets the dismissal be delivered. The
    // remembered line has to survive this, since a chosen item is performed after its menu has
    // gone.
    juce::PopupMenu::dismissAllActiveMenus();
    Pump (50);
    EXPECT_EQ (7, editor->menuLine);
    EXPECT_EQ (juce::String ("v7"), document.getTextBetween (editor->selectionStart, editor->selectionEnd))
        << "the word under the pointer is selected";

    events.seen.clear();
    editor->performPopupMenuAction (toggleBreakpoint);
    EXPECT_TRUE (document.HasBreakpoint (7));
    EXPECT_FALSE (document.HasBreakpoint (2));
    EXPECT_EQ (juce::StringArray ("breakpoint 7 on"), events.seen);
    EXPECT_EQ (0, mainCommands.performed);

    // A key forgets the right-clicked line: the command takes the caret's.
    Caret (2, 0);
    Press (Code (juce::KeyPress::homeKey));
    EXPECT_EQ (-1, editor->menuLine);
    events.seen.clear();
    juce::ApplicationCommandTarget::InvocationInfo info (toggleBreakpoint);
    // This time the command goes through perform, the route of a command target, instead of the
    // popup menu's action.
    EXPECT_TRUE (editor->perform (info));
    EXPECT_TRUE (document.HasBreakpoint (2));
    EXPECT_EQ (juce::StringArray ("breakpoint 2 on"), events.seen);

    // Without the keyboard focus the command does nothing.
    juce::TextEditor elsewhere;
    elsewhere.setBounds (0, 0, 100, 20);
    elsewhere.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    elsewhere.setVisible (true);
    elsewhere.toFront (true);
    elsewhere.grabKeyboardFocus();
    TestSupport::PumpUntil ([&] { return ! editor->hasKeyboardFocus (true); }, 2000);
    events.seen.clear();
    editor->ToggleBreakpointAtCaret();
    EXPECT_TRUE (document.HasBreakpoint (2));
    EXPECT_FALSE (events.seen.contains ("breakpoint 2 off"));
}

TEST_F (EditorGutterAndMenuTest, MenuEnablingFollowsTheReadOnlyLines)
{
    const juce::StringArray lines { "class A", "{", "   int a = 1;", "   int b = 2;", "}" };
    // Undo and Redo are off because Load clears the history. The leading "-" becomes the fifth
    // item once this is joined to a case's four, each of which ends in a bar.
    const juce::String tail = "-|Select All|-|Undo (off)|Redo (off)|-|toggle.breakpoint";

    struct
    {
        const char* name;
        int line1, index1, line2, index2;
        const char* items;   // the first four items
    } cases[] = {
        { "caret on an editable line, nothing selected", 2, 3, 2, 3, "Cut (off)|Copy (off)|Paste|Delete (off)|" },
        { "caret on a read-only line, nothing selected", 0, 3, 0, 3, "Cut (off)|Copy (off)|Paste (off)|Delete (off)|" },
        { "selection lying wholly on read-only lines", 0, 0, 1, 1, "Cut (off)|Copy|Paste (off)|Delete (off)|" },
        { "selection on editable lines", 2, 3, 3, 5, "Cut|Copy|Paste|Delete|" },
        { "selection from an editable line into a read-only one", 3, 3, 4, 1, "Cut|Copy|Paste|Delete|" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Load (lines, { 0, 1, 4 });
        Select (c.line1, c.index1, c.line2, c.index2);
        EXPECT_EQ (juce::StringArray::fromTokens (juce::String (c.items) + tail, "|", ""), Describe (Menu()));

        juce::ApplicationCommandInfo cut (juce::StandardApplicationCommandIDs::cut);
        editor->getCommandInfo (cut.commandID, cut);
        // The menu and the command must agree. A disabled item reads "Cut (off)", which is not
        // equal to "Cut", so both sides are then false.
        EXPECT_EQ (Describe (Menu())[0] == "Cut", (cut.flags & juce::ApplicationCommandInfo::isDisabled) == 0);
    }

    // Without a command manager the breakpoint item is left out.
    services.commandManager = nullptr;
    EXPECT_FALSE (Describe (Menu()).contains ("toggle.breakpoint"));
}

TEST_F (EditorGutterAndMenuTest, AReadOnlyEditorOffersUndoInTheMenuButNotAsACommand)
{
    Load ({ "int a;" });
    Caret (0, 0);
    // The typed character gives the history a step. Without it Undo would be off for lack of
    // anything to undo, and the test would not show the effect of setReadOnly.
    Press (Char ('x'));
    editor->setReadOnly (true);

    // StringArray compares whole strings, so "Undo (off)" would not satisfy this.
    EXPECT_TRUE (Describe (Menu()).contains ("Undo"));

    juce::ApplicationCommandInfo undo (juce::StandardApplicationCommandIDs::undo);
    editor->getCommandInfo (undo.commandID, undo);
    EXPECT_NE (0, undo.flags & juce::ApplicationCommandInfo::isDisabled);
    EXPECT_EQ (juce::String ("Undo"), undo.shortName);
    EXPECT_EQ (juce::String ("Editing"), undo.categoryName);
    ASSERT_EQ (1, undo.defaultKeypresses.size());
    EXPECT_EQ (juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0), undo.defaultKeypresses[0]);
}

// A step that became a change of a read-only line (the line's information
// was read in after the typing) is refused by the document; the menu and the
// command do not offer it. Steps on editable lines stay on offer.
TEST_F (EditorGutterAndMenuTest, UndoAndRedoAreOffWhenTheirStepWouldChangeAReadOnlyLine)
{
    // Asks the menu and the command separately, reports a mismatch between them, and answers true
    // only when both offer the step. The item is looked up by its exact text, so an "(off)" item
    // counts as not offered.
    auto isOn = [this] (juce::CommandID id, const char* item)
    {
        juce::ApplicationCommandInfo info (id);
        editor->getCommandInfo (id, info);
        const bool commandOn = (info.flags & juce::ApplicationCommandInfo::isDisabled) == 0;
        const bool menuOn = Describe (Menu()).contains (item);
        EXPECT_EQ (menuOn, commandOn) << item;
        return menuOn && commandOn;
    };

    struct
    {
        const char* name;
        bool redo;                       // the step is replayed by redo, after an undo
        std::initializer_list<int> readOnlyAfterwards;
        bool offered;
    } cases[] = {
        { "undo of typing into a line now read-only", false, { 1 }, false },
        { "redo of typing into a line now read-only", true, { 1 }, false },
        { "undo of typing into an editable line", false, { 0 }, true },
        { "redo of typing into an editable line", true, { 0 }, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Load ({ "int a;", "int b;" });
        Caret (1, 0);
        Press (Char ('x'));
        document.newTransaction();
        if (c.redo)
            ASSERT_TRUE (editor->undo());
        // The marks are set after the step exists. Load could not be used for this, because it
        // clears the undo history.
        SetReadOnlyLines (c.readOnlyAfterwards);

        const auto id = c.redo ? juce::StandardApplicationCommandIDs::redo : juce::StandardApplicationCommandIDs::undo;
        EXPECT_EQ (c.offered, isOn (id, c.redo ? "Redo" : "Undo"));
        // What is offered is what the editor does.
        const auto before = document.getAllContent();
        editor->performCommand (id);
        EXPECT_EQ (c.offered, before != document.getAllContent());
    }
}

TEST_F (EditorGutterAndMenuTest, CommandsAreTheSevenEditingOnes)
{
    juce::Array<juce::CommandID> ids;
    editor->getAllCommands (ids);
    // Arrays compare element by element, so the order of the ids counts too. The breakpoint
    // command is not listed, although perform accepts it.
    EXPECT_EQ (juce::Array<juce::CommandID> ({ 0x1003, 0x1004, 0x1005, 0x1002, 0x1006, 0x1008, 0x1009 }), ids);
    // An id next to the breakpoint's that the editor does not know has to be answered with false.
    EXPECT_FALSE (editor->performCommand (toggleBreakpoint + 1));

    // Commands go through the editor's own operations.
    Load ({ "int alpha;", "int beta;" });
    editor->performCommand (juce::StandardApplicationCommandIDs::selectAll);
    editor->performCommand (juce::StandardApplicationCommandIDs::copy);
    EXPECT_EQ (juce::String ("int alpha;\r\nint beta;"), juce::SystemClipboard::getTextFromClipboard());
    // Replaces the copied text by a marker. If Delete were carried out as a cut, the marker would
    // be overwritten.
    juce::SystemClipboard::copyTextToClipboard ("kept");
    editor->performCommand (juce::StandardApplicationCommandIDs::del);
    EXPECT_EQ (juce::String (""), document.getAllContent());
    EXPECT_EQ (juce::String ("kept"), juce::SystemClipboard::getTextFromClipboard()) << "Delete leaves the clipboard alone";
    // A single undo has to bring back both lines, so the deletion counts as one step.
    editor->performCommand (juce::StandardApplicationCommandIDs::undo);
    EXPECT_EQ (juce::String ("int alpha;\r\nint beta;"), document.getAllContent());
}

TEST_F (EditorGutterAndMenuTest, GutterDrawsCirclesArrowsAndNumbersOverThem)
{
    // Rows of 20 pixels make the positions below plain sums: row n covers y from 20n to 20n + 19.
    // The assertion stops the test if the font gives another height, since the sampled pixels
    // would then mean nothing.
    editor->setFont (juce::Font (juce::Font::getDefaultMonospacedFontName(), 20.0f, juce::Font::plain));
    ASSERT_EQ (20, editor->getLineHeight());
    // Pure green differs clearly from the marker and background colours, so green pixels counted
    // later come from the digits.
    editor->setColour (COmbrixCodeEditorComponent::lineNumberTextId, juce::Colour (0xff00ff00));

    Load ({ "class Generated", "{", "   int gain = 1;", "   void Tick()", "   {", "   }", "}" }, { 0, 1, 6 });
    document.SetBreakpoint (1, true);
    document.SetExecutionLine (1);
    document.SetBreakpoint (3, true);
    editor->TokenizeLines (nullptr, true);
    editor->repaint();
    Pump (100);

    const auto image = Snapshot();
    SaveScreenshot (image, "editor-gutter-markers");

    const juce::Colour red (0xffff2d2d), yellow (0xfffee600), gutterBackground (0xff5e6568);

    // Row 3: a circle 16 pixels wide from x 4, across the row's middle.
    int firstRed = -1, lastRed = -1;
    // Walks along y 70, the middle of row 3, and keeps the first and last red pixel. A circle of
    // 20 - 4 = 16 pixels starting at x 4 ends at x 19; the right edge may be off by one because of
    // smoothing.
    for (int x = 0; x < 44; ++x)
        if (IsNear (image.getPixelAt (x, 3 * 20 + 10), red, 40))
        {
            if (firstRed < 0)
                firstRed = x;
            lastRed = x;
        }
    EXPECT_EQ (4, firstRed);
    EXPECT_NEAR (19, lastRed, 1);

    // Row 1 has both: the arrow over the circle, and the circle beside it.
    EXPECT_TRUE (IsNear (image.getPixelAt (8, 20 + 10), yellow)) << image.getPixelAt (8, 30).toDisplayString (true);
    EXPECT_TRUE (IsNear (image.getPixelAt (15, 20 + 4), red)) << image.getPixelAt (15, 24).toDisplayString (true);

    // Row 2 has no marker; its number is drawn right-aligned in the number colour.
    EXPECT_TRUE (IsNear (image.getPixelAt (10, 2 * 20 + 10), gutterBackground));
    // Counts number-coloured pixels in x 24 to 41 of row 2 instead of testing fixed points,
    // because the shape of the digits depends on the font. More than five rules out a stray pixel.
    int green = 0;
    for (int y = 2 * 20; y < 3 * 20; ++y)
        for (int x = 24; x < 42; ++x)
            green += IsNear (image.getPixelAt (x, y), juce::Colour (0xff00ff00), 60) ? 1 : 0;
    EXPECT_GT (green, 5);
}

TEST_F (EditorGutterAndMenuTest, ABreakpointSetInTheGutterStaysOnItsGeneratedLineWhenTheLineIsWrittenAgain)
{
    // Builds the tag that identifies a generated line by its kind and its control, so the line can
    // be found again after its number has changed.
    auto tag = [] (const char* id, const char* controlId)
    {
        juce::ValueTree t ("tag");
        t.setProperty ("ID", id, nullptr);
        t.setProperty ("Control ID", controlId, nullptr);
        return t;
    };

    Load ({});
    document.InsertLine ("class Generated", -1, true, tag ("class", ""), true);
    document.InsertLine ("   Knob gain;", -1, true, tag ("declaration", "gain"), true);
    document.InsertLine ("   Knob pan;", -1, true, tag ("declaration", "pan"), true);
    document.InsertLine ("   // user code", -1, false, {}, true);
    editor->TokenizeLines (nullptr, true);
    events.seen.clear();

    auto& gutter = *editor->gutter;
    gutter.mouseDown (Mouse (gutter, { 10, RowY (2) }, Left()));
    ASSERT_EQ (juce::StringArray ("breakpoint 2 on"), events.seen);

    // The generator adds a control above and writes the "pan" line again, by its tag.
    document.InsertLine ("   Knob level;", 1, true, tag ("declaration", "level"), true);
    const int pan = document.FindTaggedLine ("ID", "declaration", "Control ID", "pan");
    ASSERT_EQ (3, pan);
    document.ReplaceLine (pan, "   Knob pan = new Knob();");

    for (int i = 0; i < document.getNumLines(); ++i)
        EXPECT_EQ (i == pan, document.HasBreakpoint (i)) << "line " << i;

    editor->TokenizeLines (nullptr, true);
    editor->repaint();
    Pump (100);
    const auto image = Snapshot();
    const int middle = pan * editor->getLineHeight() + editor->getLineHeight() / 2;
    // The centre of the circle: with rows of 12 pixels, x is 4 + 8 / 2 = 8 and y is 36 + 6 = 42.
    EXPECT_TRUE (IsNear (image.getPixelAt (4 + (editor->getLineHeight() - 4) / 2, middle), juce::Colour (0xffff2d2d), 40))
        << "the gutter draws the circle on the line's new row";
}

// The author's road: a right click with the display's pointer opens the
// menu on the screen, and a click on its last item, "toggle.breakpoint",
// sets the right-clicked line's breakpoint once. The menu's window holds
// the display's keyboard focus while the choice is delivered.
TEST_F (EditorGutterAndMenuTest, ChoosingToggleBreakpointInTheShownMenuTogglesTheRightClickedLineOnce)
{
    Load (NumberedLineArray (12));
    Focus();
    ASSERT_TRUE (editor->hasKeyboardFocus (true));
    Caret (2, 0);

    // Right of line 7's text: no word to select there, so the caret stays on line 2.
    const auto blank = editor->localPointToGlobal (juce::Point<int> (editor->getWidth() - 80, RowY (7)));
    if (! TestSupport::RunXdotool ({ "mousemove", juce::String (blank.x), juce::String (blank.y), "click", "3" }))
        GTEST_SKIP() << "no xdotool";

    juce::Component* menu = nullptr;
    ASSERT_TRUE (TestSupport::PumpUntil ([&]
    {
        // Modal component 0 is the frontmost one, here the menu's window. It is looked up again in
        // each round until it is showing and has its items.
        menu = juce::ModalComponentManager::getInstance()->getModalComponent (0);
        return menu != nullptr && menu->isShowing() && menu->getNumChildComponents() > 0;
    }, 5000));
    EXPECT_EQ (7, editor->menuLine);
    EXPECT_EQ (2, editor->getCaretPos().getLineNumber());

    events.seen.clear();
    // A menu takes clicks once it has been open a moment and the pointer is
    // over the item.
    auto* last = menu->getChildComponent (menu->getNumChildComponents() - 1);
    const auto item = last->getScreenBounds().getCentre();
    ASSERT_TRUE (TestSupport::RunXdotool ({ "mousemove", juce::String (item.x), juce::String (item.y) }));
    Pump (400);
    ASSERT_TRUE (TestSupport::RunXdotool ({ "click", "1" }));
    ASSERT_TRUE (TestSupport::PumpUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }, 5000));
    // The menu's window can be gone before the chosen command has arrived, so the event is waited
    // for separately.
    TestSupport::PumpUntil ([&] { return ! events.seen.isEmpty(); }, 2000);
    // Leaves time for a second, unwanted toggle to arrive, which the counts below would reveal.
    Pump (100);

    EXPECT_TRUE (document.HasBreakpoint (7));
    EXPECT_FALSE (document.HasBreakpoint (2));
    EXPECT_EQ (1, events.Count ("breakpoint 7 on")) << events.seen.joinIntoString (", ");
    EXPECT_EQ (0, events.Count ("breakpoint 7 off"));

    // The other items act through the menu as well: "Select All".
    ASSERT_TRUE (TestSupport::RunXdotool ({ "mousemove", juce::String (blank.x), juce::String (blank.y), "click", "3" }));
    ASSERT_TRUE (TestSupport::PumpUntil ([&]
    {
        menu = juce::ModalComponentManager::getInstance()->getModalComponent (0);
        // Child 5 is used next, so at least six have to exist. The order is Cut, Copy, Paste,
        // Delete, a separator, then Select All at index 5.
        return menu != nullptr && menu->isShowing() && menu->getNumChildComponents() > 5;
    }, 5000));
    const auto selectAll = menu->getChildComponent (5)->getScreenBounds().getCentre();
    ASSERT_TRUE (TestSupport::RunXdotool ({ "mousemove", juce::String (selectAll.x), juce::String (selectAll.y) }));
    Pump (400);
    ASSERT_TRUE (TestSupport::RunXdotool ({ "click", "1" }));
    ASSERT_TRUE (TestSupport::PumpUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }, 5000));
    // Once the whole text is selected, the highlighted length equals the document's number of
    // characters.
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return editor->getHighlightedRegion().getLength() == document.getNumCharacters(); }, 2000));
}
