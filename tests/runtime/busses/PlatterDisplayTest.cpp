#include "BusBench.h"
#include "runtime/rack/ChooseBusDialog.h"
#include "runtime/rack/Module.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <cmath>

using namespace BusTests;

namespace
{
juce::Rectangle<int> InRack (Bench& b, OmbrixMultiJack& platter)
{
    return b.rack->getLocalArea (platter.getParentComponent(), platter.getBounds());
}

void PumpPlatter (int ms)
{
    TestSupport::PumpUntil ([] { return false; }, ms);
}

// A click through the rack window's peer, as the windowing system sends it.
void RightClick (Bench& b, juce::Component& target, juce::Point<int> at)
{
    auto* peer = b.rack->getPeer();
    const auto point = b.rack->getLocalPoint (&target, at).toFloat();
    static juce::int64 clock = 0;
    clock += 3000;
    const auto time = juce::Time::getMillisecondCounter() + clock;
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, point, {}, 1.0f, 0.0f, time);
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, point,
                            juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier), 1.0f, 0.0f, time + 10);
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, point, {}, 1.0f, 0.0f, time + 20);
}

double AngleOf (juce::Component& jack, juce::Point<int> centre, juce::Component& space)
{
    const auto c = space.getLocalPoint (&jack, jack.getLocalBounds().getCentre());
    return std::atan2 ((double) (c.y - centre.y), (double) (c.x - centre.x));
}
}

TEST (PlatterDisplay, OpensToItsBoundsStaysInsideTheRackAndCloses)
{
    Bench b;
    ASSERT_EQ (b.modules.size(), 2) << b.failure;
    b.Layer().GetCableSettingsForChange().bDoJackPlatterAnimations = false;
    auto* p = b.Platter (0, audioOut);
    const auto home = InRack (b, *p);

    // Without animations it jumps open; the sub-jacks take the slots in order
    // when none is connected, clockwise from the right.
    p->Expand (false);
    EXPECT_TRUE (p->IsOpen());
    EXPECT_FALSE (p->IsAnimating());
    EXPECT_EQ (p->getParentComponent(), b.rack.get());
    EXPECT_EQ (p->getBounds(), home.expanded (31));
    const auto centre = p->getBounds().getCentre();
    EXPECT_NEAR (AngleOf (*p->GetJack (0), centre, *b.rack), 0.0, 0.1);
    for (int i = 1; i < 6; ++i)
    {
        const double a = AngleOf (*p->GetJack (i - 1), centre, *b.rack), next = AngleOf (*p->GetJack (i), centre, *b.rack);
        EXPECT_NEAR (std::remainder (next - a, juce::MathConstants<double>::twoPi), juce::MathConstants<double>::twoPi / 6.0, 0.15) << i;
        EXPECT_TRUE (p->GetJack (i)->isVisible());
    }

    // The pointer is elsewhere: it closes within the short wait and goes home.
    const auto opened = juce::Time::getMillisecondCounter();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! p->IsOpen(); }, 3000));
    EXPECT_LT (juce::Time::getMillisecondCounter() - opened, 1500u);
    EXPECT_EQ (p->getParentComponent(), b.modules[0]);
    EXPECT_EQ (InRack (b, *p), home);
    EXPECT_FALSE (p->GetJack (0)->isVisible());

    // After a touch it waits longer.
    p->Expand (true);
    PumpPlatter (600);
    EXPECT_TRUE (p->IsOpen());
    p->Collapse();

    // More than six sub-jacks: the circle makes it wider still.
    auto* wide = b.Platter (0, audioIn);
    wide->EnsureJackCount (9);
    ASSERT_EQ (wide->GetNumJacks(), 9);
    const auto wideHome = InRack (b, *wide);
    wide->Expand (false);
    EXPECT_EQ (wide->getBounds(), wideHome.expanded (31 + 20));
    // Not six sub-jacks: a drawn platter, dark in its middle, in place of the
    // six-jack picture.
    {
        const auto drawn = wide->createComponentSnapshot (wide->getLocalBounds(), true, 1.0f);
        EXPECT_EQ (drawn.getPixelAt (drawn.getWidth() / 2, drawn.getHeight() / 2), juce::Colour (0xff232323));
    }
    wide->stopTimer (OmbrixMultiJack::closeTimer);
    wide->Collapse();

    // Moved while closed, it comes back to its new place when it closes.
    p->setTopLeftPosition (p->getX() + 40, p->getY());
    const auto movedHome = InRack (b, *p);
    p->Expand (false);
    EXPECT_EQ (p->getBounds(), movedHome.expanded (31));
    p->Collapse();
    EXPECT_EQ (p->getParentComponent(), b.modules[0]);
    EXPECT_EQ (InRack (b, *p), movedHome);

    // Near the right and bottom edges it shifts to stay inside.
    auto* edge = b.Platter (1, polyOut);
    const auto edgeHome = InRack (b, *edge);
    b.rack->setSize (edgeHome.getRight() + 10, edgeHome.getBottom() + 10);
    edge->Expand (false);
    EXPECT_EQ (edge->getRight(), b.rack->getWidth());
    EXPECT_EQ (edge->getBottom(), b.rack->getHeight());
    EXPECT_EQ (edge->getWidth(), 93);
    edge->stopTimer (OmbrixMultiJack::closeTimer);
    edge->Collapse();

    // Near the left and top edges too.
    const auto corner = InRack (b, *p);
    p->setTopLeftPosition (p->getX() - corner.getX() + 5, p->getY() - corner.getY() + 5);
    ASSERT_EQ (InRack (b, *p).getPosition(), juce::Point<int> (5, 5));
    p->Expand (false);
    EXPECT_EQ (p->getPosition(), juce::Point<int> (0, 0));
    p->stopTimer (OmbrixMultiJack::closeTimer);
    p->Collapse();
}

TEST (PlatterDisplay, SubJacksFaceTheirCablesAndARightClickOnlyShowsTheMenu)
{
    Bench b;
    ASSERT_EQ (b.modules.size(), 2) << b.failure;
    b.Layer().GetCableSettingsForChange().bDoJackPlatterAnimations = false;
    auto* p = b.Platter (0, audioOut);
    auto* far = b.Platter (1, audioIn);          // to the right
    auto* below = b.modules[0]->GetMultiJack (audioIn);
    below->setTopLeftPosition (p->getX(), p->getY() + 150);
    ASSERT_NE (b.Layer().CreateCableBetween ((int) p->GetJack (4)->OmbrixComponent::componentID,
                                             (int) far->GetJack (0)->OmbrixComponent::componentID, false), nullptr);
    ASSERT_NE (b.Layer().CreateCableBetween ((int) p->GetJack (1)->OmbrixComponent::componentID,
                                             (int) below->GetJack (0)->OmbrixComponent::componentID, false), nullptr);

    // A right click shows the menu and neither opens nor closes.
    RightClick (b, *p, { 15, 15 });
    EXPECT_EQ (b.rack->menus.size(), 1);
    EXPECT_FALSE (p->IsOpen());

    p->Expand (false);
    p->stopTimer (OmbrixMultiJack::closeTimer);
    const auto centre = p->getBounds().getCentre();
    EXPECT_NEAR (AngleOf (*p->GetJack (4), centre, *b.rack), 0.0, 0.1);                                   // right
    EXPECT_NEAR (AngleOf (*p->GetJack (1), centre, *b.rack), juce::MathConstants<double>::halfPi, 0.6);    // below
    PumpPlatter (100);

    // Busses on both: the labels are drawn by the cable drawer; then the
    // picture of an open platter, labels and the dialog for a person.
    auto info = b.Bus (7, "drums", 0xffff0000);
    b.Busses().AddBus (0, 7, info, false);
    far->AssignBus (7, false);
    b.modules[1]->GetMultiJack (audioOut)->AssignBus (7, false);
    PumpPlatter (100);
    auto picture = b.rack->createComponentSnapshot (b.rack->getLocalBounds());
    const auto labelCentre = InRack (b, *b.modules[1]->GetMultiJack (audioOut)).getCentre();
    int red = 0;
    for (int dy = -7; dy <= 7; ++dy)
        for (int dx = -7; dx <= 7; ++dx)
        {
            const auto c = picture.getPixelAt (labelCentre.x + dx, labelCentre.y + dy);
            red += (c.getRed() > 200 && c.getGreen() < 60 && c.getBlue() < 60) ? 1 : 0;
        }
    EXPECT_GT (red, 60);

    b.Busses().ShowBusDialogForJack (b.Platter (0, midiIn), -1);
    PumpPlatter (200);
    TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "busses-open-platter-labels-and-dialog.png",
                                  b.rack->createComponentSnapshot (b.rack->getLocalBounds()));
    if (auto* window = b.Busses().GetDialog().GetWindow())
        window->Close();
}

namespace
{
// A left click through the peer of the component's window.
void LeftClickThroughWindow (juce::Component& target, juce::Point<int> at)
{
    auto* top = target.getTopLevelComponent();
    auto* peer = top->getPeer();
    ASSERT_NE (peer, nullptr);
    const auto point = top->getLocalPoint (&target, at).toFloat();
    static juce::int64 clock = 500000;
    clock += 3000;
    const auto time = juce::Time::getMillisecondCounter() + clock;
    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, point, {}, 1.0f, 0.0f, time);
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, point, left, 1.0f, 0.0f, time + 10);
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, point, {}, 1.0f, 0.0f, time + 20);
}
}

TEST (PlatterDisplay, TheBusColourIsChosenWithTheDialogsSwatch)
{
    Bench b;
    ASSERT_EQ (b.modules.size(), 2) << b.failure;
    auto& busses = b.Busses();
    auto& dialog = busses.GetDialog();
    auto* jack = b.Platter (0, audioOut);
    busses.ShowBusDialogForJack (jack, -1);
    PumpPlatter (100);
    auto& square = dialog.GetColorSquare();
    ASSERT_TRUE (square.isShowing());
    auto& picker = square.GetPicker();

    // A click on the swatch opens the picker under it, over the window.
    LeftClickThroughWindow (square, square.getLocalBounds().getCentre());
    ASSERT_NE (picker.getParentComponent(), nullptr);
    auto* top = square.getTopLevelComponent();
    EXPECT_EQ (top->getLocalPoint (&picker, juce::Point<int>()), top->getLocalPoint (&square, juce::Point<int> (0, square.getHeight())));
    PumpPlatter (100);
    TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "busses-dialog-colour-picker-open.png",
                                  top->createComponentSnapshot (top->getLocalBounds()));

    // A click outside keeps the colour and still announces itself.
    const auto before = square.colour;
    struct Heard : juce::ChangeListener
    {
        int count = 0;
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    } heard;
    square.addChangeListener (&heard);
    LeftClickThroughWindow (*top, { 2, 2 });
    EXPECT_EQ (picker.getParentComponent(), nullptr);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return heard.count == 1; }));
    EXPECT_EQ (square.colour, before);

    // The swatch at row 4, column 11 becomes the bus's colour with OK.
    LeftClickThroughWindow (square, square.getLocalBounds().getCentre());
    ASSERT_NE (picker.getParentComponent(), nullptr);
    LeftClickThroughWindow (picker, { 5 + 18 * 10 + 8, 4 + 18 * 3 + 8 });
    EXPECT_EQ (picker.getParentComponent(), nullptr);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return heard.count == 2; }));
    square.removeChangeListener (&heard);
    EXPECT_EQ (square.colour, juce::Colour (0xFF193866));
    EXPECT_FALSE (square.randomColour);
    dialog.buttonClicked (&dialog.GetOkButton());
    BusInfo info;
    ASSERT_GE (busses.FindBus (0, jack->GetBusChannel(), info), 0);
    EXPECT_EQ (info.colour, 0xFF193866u);
}

namespace
{
// A mouse event on the platter at a point of its own, pressed at another.
juce::MouseEvent PlatterEvent (OmbrixMultiJack& platter, juce::Point<int> at, juce::Point<int> downAt,
                               juce::ModifierKeys mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at.toFloat(), mods, 0, 0, 0, 0, 0,
                             &platter, &platter, now, downAt.toFloat(), now, clicks, at != downAt);
}

void ClickPlatter (OmbrixMultiJack& platter, juce::ModifierKeys mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier))
{
    const auto centre = platter.getLocalBounds().getCentre();
    platter.mouseDown (PlatterEvent (platter, centre, centre, mods));
    platter.mouseUp (PlatterEvent (platter, centre, centre, mods));
}
}

TEST (PlatterDisplay, ClicksOpenOnReleaseAPressOnSeveralCablesOpensAtOnceAndShiftDragsThemAll)
{
    Bench b;
    ASSERT_EQ (b.modules.size(), 2) << b.failure;
    b.Layer().GetCableSettingsForChange().bDoJackPlatterAnimations = false;
    auto* p = b.Platter (0, audioOut);
    auto* far = b.Platter (1, audioIn);
    const auto centre = p->getLocalBounds().getCentre();
    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);

    // No cable: the press leaves it closed, the release opens it; a click on
    // the open platter closes it again, and so does a double click each way.
    p->mouseDown (PlatterEvent (*p, centre, centre));
    EXPECT_FALSE (p->IsOpen());
    p->mouseUp (PlatterEvent (*p, centre, centre));
    EXPECT_TRUE (p->IsOpen());
    ClickPlatter (*p);
    EXPECT_FALSE (p->IsOpen());
    EXPECT_EQ (p->getParentComponent(), b.modules[0]);
    p->mouseDoubleClick (PlatterEvent (*p, centre, centre, left, 2));
    EXPECT_TRUE (p->IsOpen());
    p->mouseDoubleClick (PlatterEvent (*p, centre, centre, left, 2));
    EXPECT_FALSE (p->IsOpen());

    // One cable: still only the release opens it.
    ASSERT_NE (b.Layer().CreateCableBetween ((int) p->GetJack (0)->OmbrixComponent::componentID,
                                             (int) far->GetJack (0)->OmbrixComponent::componentID, false), nullptr);
    p->mouseDown (PlatterEvent (*p, centre, centre));
    EXPECT_FALSE (p->IsOpen());
    p->mouseUp (PlatterEvent (*p, centre, centre));
    EXPECT_TRUE (p->IsOpen());
    p->Collapse();
    b.Layer().RemoveAllCables();

    // Two cables: the press opens it at once and its release keeps it open.
    for (int i = 0; i < 2; ++i)
        ASSERT_NE (b.Layer().CreateCableBetween ((int) p->GetJack (i)->OmbrixComponent::componentID,
                                                 (int) far->GetJack (i)->OmbrixComponent::componentID, false), nullptr);
    p->mouseDown (PlatterEvent (*p, centre, centre));
    EXPECT_TRUE (p->IsOpen());
    p->mouseUp (PlatterEvent (*p, centre, centre));
    EXPECT_TRUE (p->IsOpen());
    p->Collapse();

    // With Shift the press opens nothing; a drag takes every cable of the
    // platter, and dropped on an empty place they all go.
    const juce::ModifierKeys shift (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
    p->mouseDown (PlatterEvent (*p, centre, centre, shift));
    EXPECT_FALSE (p->IsOpen());
    const juce::Point<int> away (centre.x, centre.y + 150);
    p->mouseDrag (PlatterEvent (*p, { centre.x, centre.y + 2 }, centre, shift));
    EXPECT_FALSE (b.Layer().IsDraggingCable()) << "within two pixels of the press";
    p->mouseDrag (PlatterEvent (*p, away, centre, shift));
    ASSERT_TRUE (b.Layer().IsDraggingCable());
    p->mouseUp (PlatterEvent (*p, away, centre, shift));
    EXPECT_FALSE (b.Layer().IsDraggingCable());
    EXPECT_TRUE (b.Layer().GetCables().isEmpty());
    EXPECT_FALSE (p->IsOpen());
}

// Opened again while it still closes over the rack, the platter stays under
// the cables.
TEST (PlatterDisplay, APlatterOpenedAgainWhileClosingStaysUnderTheCables)
{
    Bench b;
    ASSERT_EQ (b.modules.size(), 2) << b.failure;
    b.Layer().GetCableSettingsForChange().bDoJackPlatterAnimations = true;
    auto* p = b.Platter (0, audioOut);
    auto below = [&] { return b.rack->getIndexOfChildComponent (p) < b.rack->getIndexOfChildComponent (&b.Layer()); };
    p->Expand (false);
    ASSERT_EQ (p->getParentComponent(), b.rack.get());
    EXPECT_TRUE (below());
    p->Collapse();
    ASSERT_TRUE (p->IsAnimating());
    ASSERT_EQ (p->getParentComponent(), b.rack.get());
    p->Expand (false);
    EXPECT_TRUE (p->IsOpen());
    EXPECT_TRUE (below());
    p->stopTimer (OmbrixMultiJack::closeTimer);
}

// The pointer over a platter on a bus grows the labels of its bus mates in
// quarter steps, and leaving shrinks them again.
TEST (PlatterDisplay, HoveringAPlatterOnABusHighlightsItsMates)
{
    Bench b;
    ASSERT_EQ (b.modules.size(), 2) << b.failure;
    b.AddBus (2, 6, "keys");
    auto* a = b.Platter (0, midiIn);
    auto* mate = b.Platter (1, midiIn);
    a->AssignBus (6, false);
    mate->AssignBus (6, false);
    const auto centre = a->getLocalBounds().getCentre();

    a->mouseEnter (PlatterEvent (*a, centre, centre, {}));
    EXPECT_TRUE (a->IsHovered());
    EXPECT_TRUE (mate->isTimerRunning (OmbrixMultiJack::highlightTimer));
    EXPECT_FALSE (a->isTimerRunning (OmbrixMultiJack::highlightTimer));
    juce::SortedSet<float> levels;
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { levels.add (mate->GetHighlightLevel()); return ! mate->isTimerRunning (OmbrixMultiJack::highlightTimer); }, 3000));
    EXPECT_EQ (mate->GetHighlightLevel(), 1.0f);
    for (float level : levels)
        EXPECT_EQ (level * 4.0f, std::floor (level * 4.0f)) << level;

    a->mouseExit (PlatterEvent (*a, { -20, -20 }, centre, {}));
    EXPECT_FALSE (a->IsHovered());
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! mate->isTimerRunning (OmbrixMultiJack::highlightTimer); }, 3000));
    EXPECT_EQ (mate->GetHighlightLevel(), 0.0f);
}
