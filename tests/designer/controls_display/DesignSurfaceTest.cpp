/*
 * Drives editable controls with mouse, keys and painting in a real window and checks bounds,
 * property trees, undo history and pixels. A test adds controls through the fixture, puts them in
 * the services' selection, whose first entry is the primary, and sends a gesture. The control asks
 * the services about opacity, snapping, limits and undo, and reports to the listening module,
 * which logs the change and carries it to the rest of the selection. Because these objects hold
 * plain pointers to one another, teardown unhooks the listeners before it destroys the controls.
 */
#include "PanelFixture.h"
#include "../controls/SelectionServices.h"
#include "designer/controls/CDesignSurface.h"
#include "designer/controls/CTextPropertyComponent.h"
#include "designer/controls/ControlFactory.h"
#include "platform/TranslationTable.h"

// Editing controls on a design surface in a real window: the mouse through
// the window's peer, keys through the components' key callback, and the
// selection frame read back from the pixels.
namespace DesignSurfaceTests
{
    // The control paints nothing but this opaque colour, so a pixel that differs from it belongs
    // to the selection frame.
    const juce::Colour fill (0xff3a4a5a);

    // The runtime side: a plain component that fills itself.
    class CSurfaceControlBase : public juce::Component,
                                public CEditableControl
    {
    public:
        // The size is set without an undo manager, so building a control leaves no step in the
        // history. The panel tree is synchronised last, after the size and the lock have been
        // written.
        explicit CSurfaceControlBase (CGlobalsServer* server) : CEditableControl (this, server, 1)
        {
            SetNativeSize (100, 50, nullptr, false);
            SetControlSize (100, 50, nullptr, false);
            // With the ratio free, a drag on one edge changes one dimension. The arrow key test
            // turns the lock on again for the row that needs it.
            GetControlTree().setProperty (ControlKeys::lockAspectRatio, false, nullptr);
            SyncPropertiesPanelTree();
        }

        void paint (juce::Graphics& g) override { g.fillAll (fill); }
        bool SupportsTextOverlay() const override { return true; }
    };

    using CSurfaceControl = CDesignSurface<CSurfaceControlBase>;

    // The services as the module answers them for a gesture.
    class TSurfaceServices : public TSelectionServices
    {
    public:
        // The base class's pointer is aimed at this object's own history, so edits made through
        // the services can be counted and undone by the tests.
        TSurfaceServices() { undoManager = &undo; }

        juce::UndoManager undo;
        float opacity = 1.0f;
        bool framesShown = true;
        // Mouse moves are tested with the first flag, arrow keys with the other two, one for each
        // direction.
        bool snap = false, horizontalSnap = false, verticalSnap = false;
        int snapOptions = 0;
        // Also the step of a snapped arrow key: from 100 a press to the right gives 115, which is
        // 100 + 15 and not the next multiple of 15.
        float grid = 15.0f;
        // Left empty, DuplicateControl returns null. The Alt drag test fills it to make the copy
        // itself.
        std::function<CEditableControl* (CEditableControl*, int, int)> duplicate;

        void DeselectAll() override { selection.clear(); }
        // A null control without `additive` just empties the selection; with `additive` it changes
        // nothing.
        void SetControlSelected (CEditableControl* c, bool additive) override
        {
            if (! additive)
                selection.clear();
            if (c != nullptr)
                AddControlToSelection (c, true);
        }
        // Order carries meaning here: the front entry is the primary. The control is taken out
        // before it is put back, so it can't be listed twice. Making `c` primary in { other, c }
        // gives { c, other }.
        void AddControlToSelection (CEditableControl* c, bool primary) override
        {
            selection.erase (std::remove (selection.begin(), selection.end(), c), selection.end());
            if (primary)
                selection.insert (selection.begin(), c);
            else
                selection.push_back (c);
        }
        float GetSelectionRectOpacity() override { return opacity; }
        bool GetShowSelectionRects() override { return framesShown; }
        bool IsSnapEnabled() override { return snap; }
        int GetSnapOptions() override { return snapOptions; }
        bool IsHorizontalSnapOn() override { return horizontalSnap; }
        bool IsVerticalSnapOn() override { return verticalSnap; }
        float GetGridSize() override { return grid; }

        // Shrinks one shared offset control by control, so each later control is tried with what
        // the earlier ones left of it. If a control at x 50 is asked to move by 650 and
        // ConstrainPosition brings 700 back to 500, dx becomes 450 for the whole group.
        void ConstrainSelectionMove (int& dx, int& dy) override
        {
            for (auto* c : selection)
            {
                auto* component = c->GetRuntimeComponent();
                // A position-locked control stays where it is, so its place must not hold back the
                // others.
                if (c->IsPositionLocked() || component == nullptr)
                    continue;
                int x = component->getX() + dx, y = component->getY() + dy;
                c->ConstrainPosition (x, y);
                dx = x - component->getX();
                dy = y - component->getY();
            }
        }

        CEditableControl* DuplicateControl (CEditableControl* c, int x, int y, bool) override
        {
            return duplicate != nullptr ? duplicate (c, x, y) : nullptr;
        }
    };

    // The module's side of a gesture, as far as the tests need it.
    class TSurfaceModule : public CEditableControl::Listener
    {
    public:
        explicit TSurfaceModule (TSurfaceServices& s) : services (s) {}

        // Kept in order of arrival, so a test can compare the whole run of a gesture as one joined
        // string.
        juce::StringArray events;
        // The copy that takes over a drag. The test's duplicate function sets it, and the mouse-up
        // clears it.
        CEditableControl* redirectTarget = nullptr;
        // Where the followers stood when the drag began. OnControlDragged adds the offset to these
        // and not to the present positions.
        std::map<CEditableControl*, juce::Point<int>> origins;

        // State 0 means not selected. Pressing a control that is already selected leaves the
        // selection alone, otherwise a group could not be dragged by one of its members.
        void OnControlClicked (CEditableControl* c, const juce::MouseEvent&) override
        {
            if (services.GetControlSelectionState (c) == 0)
                services.selection = { c };
        }
        // The sizes are the growth of a single step, not the total since the press, so the
        // followers can apply them as they come. The sender is skipped because it has already been
        // resized.
        void OnControlResized (CEditableControl* c, int dw, int dh, int edge) override
        {
            events.add ("resized " + juce::String (dw) + "," + juce::String (dh) + "," + juce::String (edge));
            for (auto* other : services.selection)
                if (other != c)
                    other->MatchSizeChange (dw, dh, edge);
        }
        // Must run before OnControlDragged with the same selection: a control without an entry in
        // `origins` would be placed as if it had started at (0, 0).
        void OnControlDragStarted (CEditableControl* c) override
        {
            events.add ("drag started");
            for (auto* other : services.selection)
                if (other != c)
                    origins[other] = other->GetRuntimeComponent()->getPosition();
        }
        // The offset counts from the start of the drag, so a follower at 300 with dx 20 goes to
        // 320 however many moves came before. Position-locked followers stay put.
        void OnControlDragged (CEditableControl* c, int dx, int dy) override
        {
            for (auto* other : services.selection)
                if (other != c && ! other->IsPositionLocked())
                    other->SetControlPosition (origins[other] + juce::Point<int> (dx, dy), services.GetUndoManager (true));
        }
        // Unlike a drag, a key press has no start to count from, so the offset is added to the
        // follower's present position.
        void OnControlNudged (CEditableControl* c, int dx, int dy) override
        {
            events.add ("nudged " + juce::String (dx) + "," + juce::String (dy));
            for (auto* other : services.selection)
                if (other != c && ! other->IsPositionLocked())
                {
                    auto p = other->GetRuntimeComponent()->getPosition();
                    other->SetControlPosition (p.x + dx, p.y + dy, services.GetUndoManager (true));
                }
        }
        // Opens the transaction first and then raises the group count, which stays raised until
        // the mouse-up. The making of the copy and its later moves thus end up in one undo step.
        void OnDuplicateDragStarted (CEditableControl*) override
        {
            events.add ("duplicate started");
            services.BeginUndoTransaction (Translate ("dupe.controls"));
            ++services.undoGroupCount;
            holding = true;
        }
        // The window keeps sending the gesture to the control that was pressed, so the copy gets
        // its share from here. Code 4 is handed on as a drag and code 5 as a release; other codes
        // are dropped. The event is first converted to the copy's own coordinates, as its handlers
        // expect.
        void OnRedirectedMouseEvent (CEditableControl*, const juce::MouseEvent& e, int code) override
        {
            auto* target = redirectTarget != nullptr ? redirectTarget->GetRuntimeComponent() : nullptr;
            if (target == nullptr)
                return;
            auto relative = e.getEventRelativeTo (target);
            if (code == 4)
                target->mouseDrag (relative);
            else if (code == 5)
                target->mouseUp (relative);
        }
        // Ends the gesture for the whole module, not just for the sender: the source of a copy has
        // its redirection lifted here too.
        void OnControlMouseUp (CEditableControl*) override
        {
            events.add ("mouse up");
            // The count is lowered only if a duplicate drag raised it. A plain drag, or a second
            // call for the same gesture, finds `holding` false and leaves the count as it is.
            if (holding)
                --services.undoGroupCount;
            holding = false;
            for (auto* c : all)
            {
                c->SetMouseRedirected (false);
                c->SetDuplicatedInThisDrag (false);
            }
            // Without this the next gesture's redirected events would still go to the old copy.
            redirectTarget = nullptr;
        }

        // Plain pointers to controls that the fixture owns. Add fills the list, and the mouse-up
        // walks through it.
        std::vector<CEditableControl*> all;

    private:
        TSurfaceServices& services;
        bool holding = false;
    };

    // Action messages are delivered through the message loop, not during the key press, so a test
    // has to pump before it reads `messages`.
    struct TActionCatcher : public juce::ActionListener
    {
        juce::StringArray messages;
        void actionListenerCallback (const juce::String& m) override { messages.add (m); }
    };

    class DesignSurfaceTest : public ::testing::Test
    {
    protected:
        DesignSurfaceTest()
        {
            // Undo descriptions are built from translated text, so the table is fixed here and the
            // tests can compare whole strings, such as "Resize knob1" from "Resize %NAME%".
            TranslationTable::SetCurrent (std::make_shared<const TranslationTable> (
                "language: English\n"
                "\"resize control.1\" = \"Resize %NAME%\"\n"
                "\"resize control.multi\" = \"Resize Selected Controls\"\n"
                "\"move control.1\" = \"Move %NAME%\"\n"
                "\"move control.multi\" = \"Move Selected Controls\"\n"
                "\"dupe.controls\" = \"Duplicate selected controls\"\n"));
            window = std::make_unique<GuiTestKit::TestWindow> (600, 400);
            window->addAndMakeVisible (surface);
            // The surface fills the window from its top left corner. Its width sets the border for
            // moves: a control 100 wide stops at x 500.
            surface.setBounds (0, 0, 600, 400);
        }

        // The order matters. Listeners are removed while both the controls and the module exist,
        // then the controls go, then the window. The translation table is shared by the whole
        // process, so it is taken out again for the tests that follow.
        ~DesignSurfaceTest() override
        {
            for (auto& c : controls)
                c->RemoveListener (&module);
            controls.clear();
            window.reset();
            TranslationTable::SetCurrent (nullptr);
        }

        // Names follow the number of controls made so far: knob1, knob2 and so on. Size and
        // position are set without undo, so a test starts with an empty history.
        CSurfaceControl& Add (int x, int y, int w = 100, int h = 50)
        {
            // The vector holds pointers, so the returned reference stays valid when later calls
            // make it grow. The Alt drag test relies on this, as it adds a control in the middle
            // of a gesture.
            controls.push_back (std::make_unique<CSurfaceControl> (&services));
            auto& c = *controls.back();
            auto name = "knob" + juce::String ((int) controls.size());
            c.SetNames (name, name, name);
            surface.addAndMakeVisible (c);
            c.SetControlSize (w, h, nullptr, false);
            c.SetControlPosition (x, y, nullptr);
            c.SyncPropertiesPanelTree();
            // Hooked up after the size and position are set, so the setup can't put entries into
            // the event log.
            c.AddListener (&module);
            module.all.push_back (&c);
            return c;
        }

        // A control with a text overlay of its own rectangle: each text row
        // of its overlay section is edited in the window and given `text`
        // (in place of its value when `replace`); what each row then holds.
        std::map<juce::String, juce::String> TypeIntoTextOverlayFields (const juce::String& text, bool replace)
        {
            auto& c = Add (50, 50);
            // Both flags have to be set before the rows are asked for, since the rows are built
            // from the control's state at that moment.
            c.GetControlTree().setProperty (ControlKeys::hasTextOverlay, true, nullptr);
            c.GetControlTree().setProperty (ControlKeys::textOverlayHasCustomRect, true, nullptr);
            c.SyncPropertiesPanelTree();
            juce::Array<juce::PropertyComponent*> rows;
            c.AddTextOverlayProperties (rows);

            std::map<juce::String, juce::String> typed;
            for (auto* row : rows)
                if (auto* field = dynamic_cast<CTextPropertyComponent*> (row))
                {
                    // The row needs a place in a real window for its label to open an editor.
                    window->addAndMakeVisible (field);
                    field->setBounds (0, 300, 300, 25);
                    auto& label = field->GetLabel();
                    label.showEditor();
                    // A row whose editor does not open gets no entry. Looking it up later yields
                    // an empty string, which fails the comparison.
                    if (auto* editor = label.getCurrentTextEditor())
                    {
                        // With everything selected, the text takes the place of the old value;
                        // otherwise it joins that value, which then counts towards the length
                        // limit. The insertion passes the editor's input filter, as typing does.
                        if (replace)
                            editor->selectAll();
                        editor->insertTextAtCaret (text);
                        // Read while the editor is open, so this is what the filter let through
                        // and not what the property made of it.
                        typed[field->getName()] = editor->getText();
                    }
                    // True discards the text, so one row's typing does not reach the control
                    // before the next row is tried.
                    label.hideEditor (true);
                }
            // The rows belong to this function, and deleting them also takes them out of the
            // window.
            for (auto* row : rows)
                delete row;
            return typed;
        }

        void Send (juce::Component& c, juce::Point<int> local, juce::ModifierKeys mods)
        {
            GuiTestKit::SendMouse (*window, GuiTestKit::PointIn (*window, c, local), mods);
        }

        // An event for calling a handler directly, without the window. It carries no buttons or
        // modifiers, and its press point equals its position, so it reads as a pointer that
        // hovers.
        juce::MouseEvent EventAt (juce::Component& c, juce::Point<int> p)
        {
            auto now = juce::Time::getCurrentTime();
            return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p.toFloat(), {}, 0.0f, 0.0f, 0.0f,
                                     0.0f, 0.0f, &c, &c, now, p.toFloat(), now, 1, false);
        }

        // One description per transaction that can be undone, so undoing makes the number smaller.
        int UndoSteps() { return services.undo.getUndoDescriptions().size(); }
        static void Pump (int ms = 30) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

        // Declaration order matters: the module refers to the services and the installed prompts
        // refer to `prompts`, so the object referred to comes first and is destroyed later.
        TSurfaceServices services;
        TSurfaceModule module { services };
        TTestPrompts prompts;
        ScopedDesignerPrompts installPrompts { prompts };
        std::unique_ptr<GuiTestKit::TestWindow> window;
        juce::Component surface;
        std::vector<std::unique_ptr<CSurfaceControl>> controls;
    };
}

using namespace DesignSurfaceTests;
using GuiTestKit::Left;

TEST_F (DesignSurfaceTest, EdgesAreGrabbedWithinThreePixelsInTheirOrder)
{
    // State 1 is the primary, 2 is selected but not primary, 0 is unselected. Edges are 0 left, 1
    // right, 2 top, 3 bottom and 6 for none.
    struct TCase { int x, y, w; int state; bool positionLocked, sizeLocked; int edge; };
    // The limit includes the third pixel: at width 100, x 97 is 3 away and grabs the right edge,
    // while 96 is 4 away and grabs nothing. At width 5, x 2 is within reach of both sides and goes
    // to the right. A position lock takes away the left and top edges, which would move the
    // origin, and a size lock leaves no edge.
    const TCase cases[] = {
        { 98, 25, 100, 1, false, false, 1 }, { 97, 25, 100, 1, false, false, 1 }, { 96, 25, 100, 1, false, false, 6 },
        { 2, 25, 100, 1, false, false, 0 },  { 3, 25, 100, 1, false, false, 0 },  { 4, 25, 100, 1, false, false, 6 },
        { 50, 2, 100, 1, false, false, 2 },  { 50, 48, 100, 1, false, false, 3 },
        { 1, 1, 100, 1, false, false, 0 },   { 99, 1, 100, 1, false, false, 1 },   // corners go to the sides
        { 2, 25, 5, 1, false, false, 1 },                                          // narrow: the right edge wins
        { 2, 25, 100, 1, true, false, 6 },   { 50, 1, 100, 1, true, false, 6 },   { 98, 25, 100, 1, true, false, 1 },
        { 50, 48, 100, 1, true, false, 3 },
        { 98, 25, 100, 2, false, false, 1 }, { 98, 25, 100, 0, false, false, 6 }, { 98, 25, 100, 1, false, true, 6 },
    };
    auto& c = Add (50, 50);
    auto& other = Add (300, 50);
    for (auto& t : cases)
    {
        SCOPED_TRACE (juce::String (t.x) + "," + juce::String (t.y) + " w " + juce::String (t.w) + " state " + juce::String (t.state));
        // One control serves all the cases, so its size, both locks and the selection are set anew
        // each time.
        c.SetControlSize (t.w, 50, nullptr, false);
        c.GetControlTree().setProperty (ControlKeys::lockPosition, t.positionLocked, nullptr);
        c.GetControlTree().setProperty (ControlKeys::lockSize, t.sizeLocked, nullptr);
        services.selection.clear();
        if (t.state == 1) services.selection = { &c };
        if (t.state == 2) services.selection = { &other, &c };
        EXPECT_EQ (c.GetResizeEdge (EventAt (c, { t.x, t.y })), t.edge);
    }
}

TEST_F (DesignSurfaceTest, DraggingTheRightEdgeIsOneResizeStep)
{
    auto& c = Add (50, 50);
    services.selection = { &c };
    // The press is 2 pixels inside the right edge and that distance is kept, so the pointer at 108
    // means a width of 110.
    GuiTestKit::Drag (c, { 98, 25 }, { 108, 25 }, 1);
    EXPECT_EQ (c.getBounds(), juce::Rectangle<int> (50, 50, 110, 50));
    EXPECT_EQ ((int) c.GetControlTree()[ControlKeys::width], 110);
    EXPECT_EQ ((int) c.GetPanelTree()[ControlKeys::width], 110);
    EXPECT_TRUE (module.events.contains ("resized 10,0,1"));
    ASSERT_EQ (UndoSteps(), 1);
    EXPECT_EQ (services.undo.getUndoDescription(), "Resize knob1");

    // A drag of several steps is still one step in the history.
    GuiTestKit::Drag (c, { 108, 25 }, { 68, 25 }, 4);
    // Pressed at 108 with a width of 110, the control loses the 40 pixels travelled and ends at
    // 70.
    EXPECT_EQ (c.getWidth(), 70);
    EXPECT_EQ (UndoSteps(), 2);
    services.undo.undo();
    // A single undo returns to the width before the second drag, not to one of its four moves.
    EXPECT_EQ (c.getWidth(), 110);
}

TEST_F (DesignSurfaceTest, TheLeftEdgeKeepsTheRightEdgeInPlace)
{
    auto& c = Add (50, 50);
    services.selection = { &c };
    // Taken once, in window coordinates. The control moves under the pointer here, so a point
    // worked out from it again would move along.
    auto start = GuiTestKit::PointIn (*window, c, { 1, 25 });
    GuiTestKit::SendMouse (*window, start, Left());
    GuiTestKit::SendMouse (*window, start - juce::Point<float> (5.0f, 0.0f), Left());
    // The left side goes from 50 to 45 and the width from 100 to 105, so the right side stays at
    // 150.
    EXPECT_EQ (c.getBounds(), juce::Rectangle<int> (45, 50, 105, 50));
    GuiTestKit::SendMouse (*window, start - juce::Point<float> (10.0f, 0.0f), Left());
    EXPECT_EQ (c.getBounds(), juce::Rectangle<int> (40, 50, 110, 50));
    GuiTestKit::SendMouse (*window, start - juce::Point<float> (10.0f, 0.0f), {});
    EXPECT_EQ (c.getRight(), 150);
    EXPECT_EQ ((int) c.GetControlTree()[ControlKeys::left], 40);
    // Growth is positive although the pointer moves left. The two moves report 5 each, not 5 and
    // then 10, and the release at the same spot reports no resize.
    EXPECT_EQ (module.events.joinIntoString ("|"), "resized 5,0,0|resized 5,0,0|mouse up");
    EXPECT_EQ (UndoSteps(), 1);
}

TEST_F (DesignSurfaceTest, ShiftLocksTheAxisOfTheFirstMovement)
{
    auto& c = Add (50, 50);
    auto& follower = Add (300, 200);
    services.selection = { &c, &follower };
    auto start = GuiTestKit::PointIn (*window, c, { 50, 25 });
    const juce::ModifierKeys shifted (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
    GuiTestKit::SendMouse (*window, start, Left());
    // The first movement is mostly sideways, 20 against 3, which settles the axis. The next point
    // is further down than across and still must not change y.
    GuiTestKit::SendMouse (*window, start + juce::Point<float> (20.0f, 3.0f), shifted);
    EXPECT_EQ (c.getPosition(), juce::Point<int> (70, 50));
    GuiTestKit::SendMouse (*window, start + juce::Point<float> (20.0f, 40.0f), shifted);
    EXPECT_EQ (c.getPosition(), juce::Point<int> (70, 50));
    // Without the button flag this is the release, with Shift still held.
    GuiTestKit::SendMouse (*window, start + juce::Point<float> (20.0f, 40.0f), juce::ModifierKeys (juce::ModifierKeys::shiftModifier));
    EXPECT_EQ (c.getPosition(), juce::Point<int> (70, 50));
    // The follower gets the offset after the axis lock: 300 + 20 across and nothing down.
    EXPECT_EQ (follower.getPosition(), juce::Point<int> (320, 200));
    ASSERT_EQ (UndoSteps(), 1);
    EXPECT_EQ (services.undo.getUndoDescription(), "Move Selected Controls");
    // This is a static of the process, so a Shift left in it would leak into the next test.
    juce::ModifierKeys::currentModifiers = {};
}

TEST_F (DesignSurfaceTest, AMoveStopsAtTheModuleBorderAndOnTheGrid)
{
    struct TCase { bool snap; int x; };
    // The surface is 600 wide and the control 100, so the border lies at 500. With the grid on it
    // stops at 495, the last multiple of 15 before that.
    for (auto t : { TCase { false, 500 }, TCase { true, 495 } })
    {
        auto& c = Add (50, 50);
        services.selection = { &c };
        services.snap = t.snap;
        services.snapOptions = 1;
        GuiTestKit::Drag (c, { 50, 25 }, { 700, 25 }, 3);
        EXPECT_EQ (c.getX(), t.x);
    }
}

TEST_F (DesignSurfaceTest, AnAltDragDragsACopyInOneUndoStep)
{
    auto& c = Add (50, 50);
    services.selection = { &c };
    // Plays the module's part. The copy's position goes through the undo manager, so it belongs to
    // the open duplicate step.
    services.duplicate = [this] (CEditableControl*, int x, int y) -> CEditableControl*
    {
        auto& copy = Add (0, 0);
        copy.SetControlPosition (x, y, services.GetUndoManager (true));
        // From here on the rest of the drag is passed to the copy through OnRedirectedMouseEvent,
        // while the original stays in place.
        module.redirectTarget = &copy;
        services.selection = { &copy };   // the module selects the copy
        return &copy;
    };

    // Alt held without moving makes no copy.
    const juce::ModifierKeys alt (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);
    auto start = GuiTestKit::PointIn (*window, c, { 50, 25 });
    GuiTestKit::SendMouse (*window, start, Left());
    GuiTestKit::SendMouse (*window, start, alt);
    EXPECT_EQ (controls.size(), 1u);

    GuiTestKit::SendMouse (*window, start + juce::Point<float> (10.0f, 0.0f), alt);
    GuiTestKit::SendMouse (*window, start + juce::Point<float> (30.0f, 10.0f), alt);
    GuiTestKit::SendMouse (*window, start + juce::Point<float> (30.0f, 10.0f), juce::ModifierKeys (juce::ModifierKeys::altModifier));
    juce::ModifierKeys::currentModifiers = {};

    ASSERT_EQ (controls.size(), 2u);
    EXPECT_EQ (c.getPosition(), juce::Point<int> (50, 50));
    // The full offset from the press counts for the copy: (50, 50) + (30, 10).
    EXPECT_EQ (controls[1]->getPosition(), juce::Point<int> (80, 60));
    EXPECT_FALSE (c.IsMouseRedirected());
    // The mouse-up has lowered the count that the start of the duplicate drag raised.
    EXPECT_EQ (services.undoGroupCount, 0);
    ASSERT_EQ (UndoSteps(), 1);
    EXPECT_EQ (services.undo.getUndoDescription(), "Duplicate selected controls");

    // With Shift as well the copy keeps to the axis of the first movement.
    // The press lands on the first copy, which lies on top at (80, 60).
    const juce::ModifierKeys shiftAlt (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier
                                       | juce::ModifierKeys::shiftModifier);
    services.selection = { controls[1].get() };
    GuiTestKit::SendMouse (*window, start, Left());
    GuiTestKit::SendMouse (*window, start + juce::Point<float> (10.0f, 2.0f), shiftAlt);
    GuiTestKit::SendMouse (*window, start + juce::Point<float> (30.0f, 12.0f), shiftAlt);
    GuiTestKit::SendMouse (*window, start + juce::Point<float> (30.0f, 12.0f), juce::ModifierKeys (juce::ModifierKeys::altModifier
                                                                                                   | juce::ModifierKeys::shiftModifier));
    juce::ModifierKeys::currentModifiers = {};
    ASSERT_EQ (controls.size(), 3u);
    EXPECT_EQ (controls[1]->getPosition(), juce::Point<int> (80, 60));
    // The first movement, 10 across and 2 down, chose the horizontal axis, so of (30, 12) only the
    // 30 is applied to the copy's start at (80, 60).
    EXPECT_EQ (controls[2]->getPosition(), juce::Point<int> (110, 60));
}

TEST_F (DesignSurfaceTest, ArrowKeysMoveAndCtrlArrowsResize)
{
    // `used` is what keyPressed must return; a key that is not used stays available to others.
    struct TCase { int key; int mods; bool hSnap, vSnap, positionLocked, sizeLocked, ratioLocked; bool used; juce::Rectangle<int> bounds; };
    const int shift = juce::ModifierKeys::shiftModifier, ctrl = juce::ModifierKeys::ctrlModifier;
    // A plain arrow moves by 1 and with Shift by 10, but on the grid by 15 with or without Shift.
    // Ctrl changes the size instead, by the same 1 or 10. With the ratio locked, a height of 50 +
    // 10 = 60 takes the width to 120. A locked size still uses up the key, whereas a locked
    // position lets it through.
    const TCase cases[] = {
        { juce::KeyPress::rightKey, 0, false, false, false, false, false, true, { 101, 100, 100, 50 } },
        { juce::KeyPress::rightKey, shift, false, false, false, false, false, true, { 110, 100, 100, 50 } },
        { juce::KeyPress::rightKey, 0, true, false, false, false, false, true, { 115, 100, 100, 50 } },
        { juce::KeyPress::rightKey, shift, true, false, false, false, false, true, { 115, 100, 100, 50 } },
        { juce::KeyPress::downKey, 0, false, true, false, false, false, true, { 100, 115, 100, 50 } },
        { juce::KeyPress::upKey, shift, false, false, false, false, false, true, { 100, 90, 100, 50 } },
        { juce::KeyPress::leftKey, 0, false, false, false, false, false, true, { 99, 100, 100, 50 } },
        { juce::KeyPress::rightKey, 0, false, false, true, false, false, false, { 100, 100, 100, 50 } },
        { 'a', 0, false, false, false, false, false, false, { 100, 100, 100, 50 } },
        { juce::KeyPress::rightKey, ctrl, false, false, false, false, false, true, { 100, 100, 101, 50 } },
        { juce::KeyPress::leftKey, ctrl | shift, false, false, false, false, false, true, { 100, 100, 90, 50 } },
        { juce::KeyPress::downKey, ctrl | shift, false, false, false, false, true, true, { 100, 100, 120, 60 } },
        { juce::KeyPress::rightKey, ctrl, false, false, false, true, false, true, { 100, 100, 100, 50 } },
        { 'a', ctrl, false, false, false, false, false, false, { 100, 100, 100, 50 } },
    };
    for (auto& t : cases)
    {
        SCOPED_TRACE (juce::String (t.key) + " mods " + juce::String (t.mods));
        auto& c = Add (100, 100);
        services.selection = { &c };
        services.horizontalSnap = t.hSnap;
        services.verticalSnap = t.vSnap;
        c.GetControlTree().setProperty (ControlKeys::lockPosition, t.positionLocked, nullptr);
        c.GetControlTree().setProperty (ControlKeys::lockSize, t.sizeLocked, nullptr);
        c.GetControlTree().setProperty (ControlKeys::lockAspectRatio, t.ratioLocked, nullptr);
        // Clears the steps of earlier cases, so the count below belongs to this one key press.
        services.undo.clearUndoHistory();

        EXPECT_EQ (c.keyPressed (juce::KeyPress (t.key, juce::ModifierKeys (t.mods), 0)), t.used);
        EXPECT_EQ (c.getBounds(), t.bounds);
        // A key that changes nothing must not leave an empty step in the history either.
        EXPECT_EQ (UndoSteps(), c.getBounds() != juce::Rectangle<int> (100, 100, 100, 50) ? 1 : 0);
    }
}

TEST_F (DesignSurfaceTest, KeysMoveTheWholeSelectionAndOnlyThePrimaryTakesThem)
{
    auto& c = Add (100, 100);
    auto& other = Add (300, 100);
    services.selection = { &c, &other };
    // A secondary control turns the key down. It moves through the primary's nudge instead, and
    // would otherwise move twice.
    EXPECT_FALSE (other.keyPressed (juce::KeyPress (juce::KeyPress::rightKey)));
    EXPECT_TRUE (c.keyPressed (juce::KeyPress (juce::KeyPress::rightKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_EQ (c.getX(), 110);
    EXPECT_EQ (other.getX(), 310);
    ASSERT_EQ (UndoSteps(), 1);
    EXPECT_EQ (services.undo.getUndoDescription(), "Move Selected Controls");

    // Each resize key is a step of its own.
    EXPECT_TRUE (c.keyPressed (juce::KeyPress (juce::KeyPress::rightKey, juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_TRUE (c.keyPressed (juce::KeyPress (juce::KeyPress::rightKey, juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_EQ (c.getWidth(), 102);
    // The follower grows through OnControlResized, once for each key press: 100 + 1 + 1.
    EXPECT_EQ (other.getWidth(), 102);
    // One move and two resizes.
    EXPECT_EQ (UndoSteps(), 3);
}

TEST_F (DesignSurfaceTest, TabAndDeleteAreSentToTheModule)
{
    auto& c = Add (100, 100);
    auto& other = Add (300, 100);
    services.selection = { &c, &other };
    TActionCatcher catcher;
    c.addActionListener (&catcher);
    // Both controls report to the same catcher, so a message sent by the secondary would show up
    // in the joined text.
    other.addActionListener (&catcher);

    struct TCase { int key; int mods; const char* prefix; };
    for (auto t : { TCase { juce::KeyPress::tabKey, 0, "control: tab key clicked" },
                    TCase { juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, "control: shift+tab key clicked" },
                    TCase { juce::KeyPress::deleteKey, 0, "Delete Control" } })
    {
        catcher.messages.clear();
        EXPECT_TRUE (c.keyPressed (juce::KeyPress (t.key, juce::ModifierKeys (t.mods), 0)));
        EXPECT_FALSE (other.keyPressed (juce::KeyPress (t.key, juce::ModifierKeys (t.mods), 0)));
        // The message arrives through the loop, after keyPressed has returned.
        TestSupport::PumpUntil ([&] { return ! catcher.messages.isEmpty(); });
        Pump();   // a message the other control sent would come after
        EXPECT_EQ (catcher.messages.joinIntoString ("|"), t.prefix + c.GetUUIDString());
    }

    // In test mode the keys are the runtime control's.
    c.SetTestMode (true);
    EXPECT_FALSE (c.keyPressed (juce::KeyPress (juce::KeyPress::deleteKey)));
    // The catcher lives on this function's stack while the controls live on in the fixture, so it
    // has to be unhooked here.
    c.removeActionListener (&catcher);
    other.removeActionListener (&catcher);
}

TEST_F (DesignSurfaceTest, ARefusedGroupResizeStepIsNotAnnounced)
{
    auto& c = Add (100, 100, 6, 6);
    auto& other = Add (300, 100, 40, 40);
    services.selection = { &c, &other };
    // At x 5 of 6 the press is within 3 pixels of the right edge, which is tried before the
    // others.
    auto start = GuiTestKit::PointIn (*window, c, { 5, 3 });
    GuiTestKit::SendMouse (*window, start, Left());
    GuiTestKit::SendMouse (*window, start - juce::Point<float> (3.0f, 0.0f), Left());
    EXPECT_EQ (c.getWidth(), 6);
    // A step down to 37 is kept from the follower as well, so the group changes size together or
    // not at all.
    EXPECT_EQ (other.getWidth(), 40);
    EXPECT_FALSE (module.events.joinIntoString ("|").contains ("resized"));

    GuiTestKit::SendMouse (*window, start + juce::Point<float> (2.0f, 0.0f), Left());
    GuiTestKit::SendMouse (*window, start + juce::Point<float> (2.0f, 0.0f), {});
    // The refused step still moves the point from which the next one is measured: from -3 to +2 is
    // 5, so the width goes from 6 to 11 and not to 8.
    EXPECT_EQ (c.getWidth(), 11);
    EXPECT_EQ (other.getWidth(), 45);
    EXPECT_EQ (module.events.joinIntoString ("|"), "resized 5,0,1|mouse up");
}

TEST_F (DesignSurfaceTest, TheSelectionFrameIsDashedOnTheEdges)
{
    auto& primary = Add (40, 40);
    auto& other = Add (200, 40);
    auto& unselected = Add (360, 40);
    services.selection = { &primary, &other };

    // The primary and the other selected controls have frame colours of their own. The unselected
    // control expects the fill colour, which means no frame.
    struct TCase { CSurfaceControl* control; juce::Colour frame; };
    for (auto t : { TCase { &primary, juce::Colour (0xffff6262) }, TCase { &other, juce::Colour (0xffc0c0c0) },
                    TCase { &unselected, fill } })
    {
        auto pixels = GuiTestKit::Snapshot (*t.control);
        // Dashes of 8 on and 4 off, 3 thick with half of it clipped.
        EXPECT_TRUE (GuiTestKit::Near (pixels.getPixelAt (4, 0), t.frame, 8));
        // Along the edge, 0 to 8 is a dash, 8 to 12 a gap and 12 to 20 the next dash, so x 10
        // shows the control and 16 the frame again.
        EXPECT_TRUE (GuiTestKit::Near (pixels.getPixelAt (10, 0), fill, 8));
        EXPECT_TRUE (GuiTestKit::Near (pixels.getPixelAt (16, 0), t.frame, 8));
        EXPECT_TRUE (GuiTestKit::Near (pixels.getPixelAt (0, 4), t.frame, 8));
        EXPECT_TRUE (GuiTestKit::Near (pixels.getPixelAt (99, 4), t.frame, 8));
        EXPECT_TRUE (GuiTestKit::Near (pixels.getPixelAt (4, 49), t.frame, 8));
        // Half of the 3 pixels lies outside the control, so the frame reaches 1.5 pixels in and
        // the third row is untouched.
        EXPECT_TRUE (GuiTestKit::Near (pixels.getPixelAt (4, 2), fill, 8));
        EXPECT_TRUE (GuiTestKit::Near (pixels.getPixelAt (50, 25), fill, 8));
    }

    // The picture is written for people to look at; the checks above do not depend on it.
    TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "design-surface-selection.png",
                                  GuiTestKit::Snapshot (*window));

    // Half opacity mixes the frame with the control; hidden frames draw nothing.
    services.opacity = 0.5f;
    auto half = GuiTestKit::Snapshot (primary).getPixelAt (4, 0);
    EXPECT_TRUE (GuiTestKit::Near (half, fill.interpolatedWith (juce::Colour (0xffff6262), 0.5f), 10));
    services.framesShown = false;
    EXPECT_TRUE (GuiTestKit::Near (GuiTestKit::Snapshot (primary).getPixelAt (4, 0), fill, 8));
}

TEST_F (DesignSurfaceTest, AFaintFrameGrabsNoEdge)
{
    auto& c = Add (50, 50);
    services.selection = { &c };
    services.opacity = 0.1f;
    // The same press on a fully visible frame would resize. Here it moves the control by 20, from
    // 50 to 70, and the width stays as it was.
    GuiTestKit::Drag (c, { 98, 25 }, { 118, 25 }, 2);
    EXPECT_EQ (c.getWidth(), 100);
    EXPECT_EQ (c.getX(), 70);
    EXPECT_EQ (c.GetMouseCursorType (EventAt (c, { 98, 25 })), juce::MouseCursor::NormalCursor);
}

TEST_F (DesignSurfaceTest, TheOverlayTopAndHeightFieldsTakeThreeCharacters)
{
    // The text joins the value already in the row, so just the lengths are compared and not the
    // characters.
    auto typed = TypeIntoTextOverlayFields ("123456", false);
    EXPECT_EQ (typed["props.overlayLeft"].length(), 5);
    EXPECT_EQ (typed["props.overlayTop"].length(), 3);
    EXPECT_EQ (typed["props.overlayWidth"].length(), 5);
    EXPECT_EQ (typed["props.overlayHeight"].length(), 3);
    EXPECT_EQ (typed["props.fontHeight"].length(), 3);
}

TEST_F (DesignSurfaceTest, AKnobIsEditedInDesignModeAndTurnedInTestMode)
{
    auto made = CreateControlOfType (nullptr, 1, &services);
    ASSERT_NE (made, nullptr);
    // The selection and the locks belong to the editable side, while the mouse goes to the slider,
    // so both are needed here.
    auto* knob = dynamic_cast<juce::Slider*> (made->GetRuntimeComponent());
    ASSERT_NE (knob, nullptr);
    surface.addAndMakeVisible (*knob);
    made->SetControlSize (60, 60, nullptr, false);
    made->SetControlPosition (100, 100, nullptr);
    made->AddListener (&module);
    services.selection = { made.get() };
    const auto valueBefore = knob->getValue();
    EXPECT_EQ (knob->getTooltip(), made->GetTooltipText());
    // The tooltip gives the left and top corner and then the right and bottom one: 100 + 60 = 160.
    EXPECT_TRUE (knob->getTooltip().contains ("(100, 100 - 160, 160)"));

    // Design mode: a drag moves the knob and leaves its value.
    GuiTestKit::Drag (*knob, { 30, 30 }, { 50, 10 }, 4);
    // Moved by 20 to the right and 20 up. The upward part would also turn a live knob, so the
    // unchanged value shows that the slider did not see the drag.
    EXPECT_EQ (knob->getPosition(), juce::Point<int> (120, 80));
    EXPECT_EQ (knob->getValue(), valueBefore);

    // Test mode: the same drag turns the knob where it stands.
    made->SetTestMode (true);
    GuiTestKit::Drag (*knob, { 30, 30 }, { 30, 0 }, 4);
    EXPECT_EQ (knob->getPosition(), juce::Point<int> (120, 80));
    EXPECT_NE (knob->getValue(), valueBefore);
    // The fixture's teardown covers just the controls made by Add, so this one is unhooked by hand
    // before it goes.
    made->RemoveListener (&module);
}

namespace DesignSurfaceTests
{
    // A surface that records the wheel turns that reach it.
    struct TWheelSurface : public juce::Component
    {
        int turns = 0;
        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override { ++turns; }
    };

    // Prompts that count the menus shown.
    struct TMenuCountingPrompts : public TTestPrompts
    {
        int menus = 0;
        // Returns 0, the result of a menu closed without a choice, so no menu step runs and the
        // selection can be checked as the click left it.
        int ShowMenu (const juce::PopupMenu&, juce::Component*) override { ++menus; return 0; }
    };
}

// The right button selects the control before its menu opens, since the
// menu's steps act on the selection: an unselected control becomes the only
// one, a selected one the primary with the rest kept. It never arms a drag.
TEST_F (DesignSurfaceTest, TheRightButtonSelectsTheControlAndOpensItsMenu)
{
    TMenuCountingPrompts counting;
    ScopedDesignerPrompts install (counting);
    auto& c = Add (50, 50);
    auto& other = Add (300, 50);

    // The vectors are compared with their order, so `after` also states which control is the
    // primary.
    struct Case { const char* what; std::vector<CEditableControl*> before, after; };
    const Case cases[] = {
        { "unselected", { &other }, { &c } },
        { "selected, not primary", { &other, &c }, { &c, &other } },
        { "primary", { &c, &other }, { &c, &other } },
    };
    for (const auto& t : cases)
    {
        SCOPED_TRACE (t.what);
        services.selection = t.before;
        const int menusBefore = counting.menus;
        module.events.clear();
        GuiTestKit::Click (c, { 50, 25 }, {}, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
        EXPECT_EQ (counting.menus, menusBefore + 1);
        EXPECT_EQ (services.selection, t.after);
        EXPECT_FALSE (c.IsDragArmed());
        // Only a left-button gesture ends with the module's mouse-up.
        EXPECT_FALSE (module.events.contains ("mouse up")) << module.events.joinIntoString (", ");
    }
}

TEST_F (DesignSurfaceTest, CursorsLassoAndWheel)
{
    auto& c = Add (50, 50);
    services.selection = { &c };
    EXPECT_EQ (c.GetMouseCursorType (EventAt (c, { 98, 25 })), juce::MouseCursor::LeftRightResizeCursor);
    EXPECT_EQ (c.GetMouseCursorType (EventAt (c, { 50, 1 })), juce::MouseCursor::UpDownResizeCursor);
    EXPECT_EQ (c.GetMouseCursorType (EventAt (c, { 50, 25 })), juce::MouseCursor::NormalCursor);

    struct TCase { juce::Rectangle<int> area; bool hit; };
    // The control covers x 50 to 149 and y 50 to 99. An area of 51 by 51 from the origin shares
    // one pixel with it, one of 50 by 50 ends just before it. An area without width hits nothing,
    // even inside the control.
    for (auto t : { TCase { { 0, 0, 51, 51 }, true }, TCase { { 0, 0, 50, 50 }, false }, TCase { { 149, 99, 10, 10 }, true },
                    TCase { { 60, 60, 0, 10 }, false }, TCase { { 60, 60, 5, 5 }, true } })
        EXPECT_EQ (c.IntersectsRectangle (t.area), t.hit) << t.area.toString();

    // The wheel goes up to the surface unless a button is held.
    TWheelSurface wheelSurface;
    wheelSurface.setBounds (0, 0, 600, 400);
    window->addAndMakeVisible (wheelSurface);
    // This makes the wheel surface the control's parent, which is where an unused wheel turn goes.
    wheelSurface.addAndMakeVisible (c);
    juce::MouseWheelDetails wheel { 0.0f, 0.5f, false, false, false };
    c.mouseWheelMove (EventAt (c, { 10, 10 }), wheel);
    EXPECT_EQ (wheelSurface.turns, 1);
    auto held = EventAt (c, { 10, 10 }).withNewPosition (juce::Point<float> (10.0f, 10.0f));
    // The event is built anew from the parts of `held`, because the modifiers of an existing event
    // can't be changed.
    juce::MouseEvent pressed (held.source, held.position, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f,
                              0.0f, 0.0f, 0.0f, &c, &c, held.eventTime, held.mouseDownPosition, held.mouseDownTime, 1, false);
    c.mouseWheelMove (pressed, wheel);
    EXPECT_EQ (wheelSurface.turns, 1);
    // The wheel surface ends with this test, so the control goes back to the fixture's surface
    // first.
    surface.addAndMakeVisible (c);
}

// An overlay may sit left of or above the control: its left and top take a
// minus sign, its width and height do not.
TEST_F (DesignSurfaceTest, TheOverlayOffsetsTakeAMinusAndItsSizeDoesNot)
{
    // The old value is replaced, so the result shows the filter's work alone: the size rows drop
    // the minus and keep the digits.
    auto typed = TypeIntoTextOverlayFields ("-12", true);
    EXPECT_EQ (typed["props.overlayLeft"], "-12");
    EXPECT_EQ (typed["props.overlayTop"], "-12");
    EXPECT_EQ (typed["props.overlayWidth"], "12");
    EXPECT_EQ (typed["props.overlayHeight"], "12");
    EXPECT_EQ (typed["props.fontHeight"], "12");
}

// The pointer over a control's edge offers a resize only on a selected
// control: an unselected one is moved, never resized, by a drag.
TEST_F (DesignSurfaceTest, OnlyASelectedControlShowsTheResizeCursorAtItsEdge)
{
    auto& c = Add (50, 50);
    auto& other = Add (200, 50);
    services.selection = { &other };
    // The cursor is updated by the move handler, so each change of the selection needs a new move
    // before it shows.
    c.mouseMove (EventAt (c, { 98, 25 }));
    EXPECT_EQ (c.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));

    services.selection = { &c };
    c.mouseMove (EventAt (c, { 98, 25 }));
    EXPECT_EQ (c.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::LeftRightResizeCursor));
    // Leaving the edge has to bring the normal cursor back, though the control is still selected.
    c.mouseMove (EventAt (c, { 50, 25 }));
    EXPECT_EQ (c.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));
}
