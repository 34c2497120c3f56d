#include "RackManagerFixture.h"
#include "runtime/controls/panel/OmbrixKnob.h"
#include "support/TestSupport.h"
#include <thread>

using namespace RackManagerTests;

namespace
{
struct PlainControl : public juce::Component, public OmbrixComponent
{
    explicit PlainControl (OmbrixObjects* record) : OmbrixComponent (record, this) {}
};
}

TEST (RackLookups, AnEmptyRackFindsNothing)
{
    RackManagerFixture f;
    EXPECT_EQ (f.rack.FindModuleByID ("00000000000000000000000000000000"), nullptr);
    EXPECT_EQ (f.rack.FindComponentByID (100), nullptr);
    EXPECT_EQ (f.rack.GetModuleAtIndex (0), nullptr);
    EXPECT_EQ (f.rack.FindModuleAt ({ 10, 30 }), nullptr);
    EXPECT_EQ (f.rack.GetLastClickedModule(), nullptr);
    EXPECT_EQ (f.rack.FindModuleByComponentID (100), nullptr);
    EXPECT_EQ (f.rack.CountModules (true), 0);
}

// Modules by index run over the cabinets in order and, inside each, from the
// right-most module leftwards; counts may leave special cabinets out.
TEST (RackLookups, ModulesByIndexAndCount)
{
    RackManagerFixture f;
    auto* first = f.rack.AddCabinet (-1, false);
    auto* second = f.rack.AddCabinet (-1, false);
    auto* special = f.rack.AddCabinet (-1, false);
    special->acceptsNewModules = false;
    auto* a = f.Add (first, 0);
    auto* c = f.Add (first, 400);
    auto* b = f.Add (first, 200);
    auto* d = f.Add (second, 0);
    auto* e = f.Add (second, 300);
    f.Add (special, 0);

    struct Case { int index; Module* expected; };
    for (auto t : { Case { 0, c }, Case { 1, b }, Case { 2, a }, Case { 3, e }, Case { 4, d },
                    Case { -1, nullptr }, Case { 6, nullptr } })
        EXPECT_EQ (f.rack.GetModuleAtIndex (t.index), t.expected) << t.index;
    EXPECT_NE (f.rack.GetModuleAtIndex (5), nullptr);

    EXPECT_EQ (f.rack.CountModules (true), 6);
    EXPECT_EQ (f.rack.CountModules (false), 5);
}

// The id text must match exactly: the upper-case form names nothing.
TEST (RackLookups, ModulesByIdText)
{
    RackManagerFixture f;
    auto* cabinet = f.rack.AddCabinet (-1, false);
    auto* module = f.Add (cabinet, 0);
    module->SetModuleUUIDFromString ("00112233445566778899aabbccddeeff");
    f.Add (cabinet, 200);

    EXPECT_EQ (f.rack.FindModuleByID ("00112233445566778899aabbccddeeff"), module);
    EXPECT_EQ (f.rack.FindModuleByID ("00112233445566778899AABBCCDDEEFF"), nullptr);
    EXPECT_EQ (f.rack.FindModuleByID ({}), nullptr);
    EXPECT_EQ (f.rack.FindModuleByComponentID (f.IdOf (module)), module);
}

// A point finds the module whose bounds in the rack hold it: left and top
// edges count, right and bottom edges do not.
TEST (RackLookups, ModuleUnderAPoint)
{
    RackManagerFixture f;
    f.rack.AddCabinet (-1, false);
    auto* cabinet = f.rack.AddCabinet (-1, false);
    auto* module = f.Add (cabinet, 50, 100);
    f.rack.LayoutCabinets (true);

    const auto area = f.rack.getLocalArea (module, module->getLocalBounds());
    ASSERT_EQ (area.getWidth(), 100);
    EXPECT_EQ (f.rack.FindModuleAt (area.getTopLeft()), module);
    EXPECT_EQ (f.rack.FindModuleAt (area.getBottomRight() - juce::Point<int> (1, 1)), module);
    EXPECT_EQ (f.rack.FindModuleAt ({ area.getRight(), area.getY() + 5 }), nullptr);
    EXPECT_EQ (f.rack.FindModuleAt ({ area.getX() + 5, area.getBottom() }), nullptr);
    EXPECT_EQ (f.rack.FindModuleAt (area.getTopLeft() - juce::Point<int> (1, 0)), nullptr);
}

// Controls by component id, the last clicked module, and a rack-wide repaint
// asked from another thread, which waits for the message loop.
TEST (RackLookups, ControlsLastClickAndRepaint)
{
    RackManagerFixture f;
    auto* cabinet = f.rack.AddCabinet (-1, false);
    auto* module = f.Add (cabinet, 0);
    PlainControl learning (&f.record), plain (&f.record);
    for (auto* control : { &learning, &plain })
    {
        control->setBounds (0, 0, 20, 20);
        module->addAndMakeVisible (*control);
        module->AddBorrowedComponent (*control);
    }
    EXPECT_EQ (f.rack.FindComponentByID (plain.OmbrixComponent::componentID), &plain);
    EXPECT_EQ (f.rack.FindComponentByID (module->OmbrixComponent::componentID + 100000), nullptr);

    f.rack.SetLastClickedModule (module, { 3, 4 });
    EXPECT_EQ (f.rack.GetLastClickedModule(), module);
    EXPECT_EQ (f.rack.lastClickPoint, juce::Point<int> (3, 4));
    f.rack.SetLastClickedModule (nullptr, {});
    EXPECT_EQ (f.rack.lastClickedModule, 0u);
    EXPECT_EQ (f.rack.GetLastClickedModule(), nullptr);

    // From another thread the repaint waits for the message loop.
    std::thread other ([&] { f.rack.RepaintAllControls(); });
    other.join();
    EXPECT_TRUE (f.rack.isUpdatePending());
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return ! f.rack.isUpdatePending(); }));

    module->RemoveOmbrixComponent (&learning);
    module->RemoveOmbrixComponent (&plain);
    module->removeAllChildren();
}

// Every knob of every module takes the rack-wide knob style, also a knob
// inside a group of the panel; a knob already in that style is left alone.
TEST (RackLookups, KnobStyleForAllReachesNestedKnobs)
{
    RackManagerFixture f;
    auto* cabinet = f.rack.AddCabinet (-1, false);
    auto* first = f.Add (cabinet, 0);
    auto* second = f.Add (cabinet, 200);
    OmbrixKnob direct (&f.record), nested (&f.record);
    juce::Component group;
    first->addAndMakeVisible (direct);
    group.addAndMakeVisible (nested);
    second->addAndMakeVisible (group);
    direct.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    nested.setSliderStyle (juce::Slider::LinearHorizontal);

    f.rack.SetKnobStyleForAll ((int) juce::Slider::RotaryHorizontalDrag);
    EXPECT_EQ (direct.getSliderStyle(), juce::Slider::RotaryHorizontalDrag);
    EXPECT_EQ (nested.getSliderStyle(), juce::Slider::RotaryHorizontalDrag);

    first->removeAllChildren();
    group.removeAllChildren();
    second->removeAllChildren();
}
