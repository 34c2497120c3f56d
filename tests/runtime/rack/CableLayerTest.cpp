/*
 * Tests the cable layer of a rack: the curve a cable takes and how it evades the pointer, the
 * animation settings, which jacks may be joined, undo, and saving and loading. CableRack builds
 * modules whose multi-jacks carry known names under known ids, and cables are then made between
 * jack ids through CreateCableBetween. Jack ids serve for live connections, while undo and records
 * find their ends by module id, multi-jack name and index, so these survive a module being made
 * again. The load tests read refusals from the log through LogCapture, as a refused record adds no
 * cable.
 */
#include "RackTestSupport.h"
#include "runtime/rack/CableMgr.h"
#include "runtime/rack/OmbrixJack.h"
#include "runtime/rack/OmbrixMultiJack.h"
#include "runtime/controls/panel/OmbrixKnob.h"
#include "runtime/controls/base/OmbrixComponentUndo.h"
#include <cmath>

using namespace RackTests;

namespace
{
// Catches the lines written to the current logger while it lives.
struct LogCapture : juce::Logger
{
    // Remembers the logger that was current and takes its place. Captures have to end in the
    // reverse order of their creation, or a finished one would be put back. The tests make theirs
    // after the rack, so it ends first and the rack's teardown logs to the earlier logger again.
    LogCapture() { previous = juce::Logger::getCurrentLogger(); juce::Logger::setCurrentLogger (this); }
    ~LogCapture() override { juce::Logger::setCurrentLogger (previous); }
    void logMessage (const juce::String& line) override { lines.add (line); }
    // Looks for the text anywhere in a line and minds case, so a test can name just the fixed part
    // of a message.
    bool Has (const juce::String& text) const
    {
        for (auto& l : lines)
            if (l.contains (text))
                return true;
        return false;
    }
    // Not owned, and null when no logger was set; setCurrentLogger accepts null.
    juce::Logger* previous = nullptr;
    juce::StringArray lines;
};

// A rack with modules that carry placeholder multi-jacks (six sub-jacks each).
struct CableRack : RackFixture
{
    // Makes the cabinet before the rack gets its size. The reference stays valid as long as the
    // rack keeps that cabinet.
    CableRack() : cabinet (NewCabinet()) { rack->setBounds (0, 0, 1400, 900); }
    // gtest declares TestBody pure virtual, so it needs a body here for the tests to create a
    // CableRack as a plain local and get a fresh one for each table row. gtest runs SetUp and
    // TearDown only on fixtures it makes itself, so the preparation has to happen in constructors.
    void TestBody() override {}

    // Dereferences the rack's layer without a check, so it may be used only while the rack has
    // one.
    CableMgr& Layer() { return *rack->GetCableMgr(); }

    // A module with an "outs" (audio output), an "ins" (audio input) and a
    // "midiIn" multi-jack, each of six sub-jacks, with the given id text.
    TestModule& Patchable (int x, const juce::String& idText)
    {
        auto& module = Put (cabinet, x, 200);
        module.SetModuleUUIDFromString (idText);
        AddPlatter (module, "outs", OmbrixJack::audioOutput, 10);
        AddPlatter (module, "ins", OmbrixJack::audioInput, 60);
        AddPlatter (module, "midiIn", OmbrixJack::midiInput, 110);
        return module;
    }

    // Builds a six-jack platter and hands it to the module. From release() until OwnedControl
    // wraps the pointer nothing owns the platter; after that it goes when the module's controls
    // go, and the returned pointer ends with it. The name is set last and is passed on to the
    // sub-jacks; PlatterOf, undo and cable records find the platter by it.
    static OmbrixMultiJack* AddPlatter (Module& module, const juce::String& name, int kind, int y)
    {
        auto platter = OmbrixMultiJack::CreatePlaceholder (module.globals, &module, kind);
        auto* p = platter.release();
        p->setBounds (10, y, 6 * p->cellSize, p->cellSize);
        module.addAndMakeVisible (p);
        module.AddOmbrixComponent (OwnedControl (p));
        p->SetName (name);
        return p;
    }

    // Gives null when no control has that name or when it is not a multi-jack. The callers use the
    // result unchecked, so the names have to match those passed to AddPlatter.
    static OmbrixMultiJack* PlatterOf (Module& module, const juce::String& name)
    {
        return dynamic_cast<OmbrixMultiJack*> (module.FindComponentByName (name));
    }

    static int IdOf (OmbrixJack* jack) { return (int) jack->OmbrixComponent::componentID; }

    // A module with an output at (10, 10) and an input at the offset from
    // it, one jack of the width each, joined by a cable in the given colour.
    Cable* JoinedPair (int width, juce::Point<int> offset, std::optional<juce::Colour> colour = {})
    {
        // The module is 600 wide so that both platters have room beside each other at the offsets
        // the tests use.
        auto& module = Put (cabinet, 20, 600);
        Layer().setBounds (rack->getLocalBounds());
        auto* outs = AddPlatter (module, "outs", OmbrixJack::audioOutput, 10);
        auto* ins = AddPlatter (module, "ins", OmbrixJack::audioInput, 10);
        for (auto* p : { outs, ins })
        {
            // A cell as large as the whole platter places jack 0 over all of it. As both platters
            // have the same size, the distance between the two jack centres is exactly the offset:
            // with width 30 and offset (100, 0) the centres are (25, 25) and (125, 25) in the
            // module.
            p->cellSize = width;
            p->setBounds (0, 0, width, width);
        }
        outs->setTopLeftPosition (10, 10);
        ins->setTopLeftPosition (10 + offset.x, 10 + offset.y);
        // The output is passed first, so end 1 is the output and end 2 the input. The result is
        // null if the layer refuses the pair, which the callers check.
        return Layer().CreateCableBetween (IdOf (outs->GetJack (0)), IdOf (ins->GetJack (0)), false, colour);
    }

    Cabinet& cabinet;
};

// Three different module ids of 32 lower-case hex digits. SaveCables writes an id in this same
// form, so records can be compared with these texts directly, and lookup by id minds case.
const juce::String idA = "000102030405060708090a0b0c0d0e0f";
const juce::String idB = "f0e0d0c0b0a090807060504030201000";
const juce::String idC = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
}

// ---- Geometry, thickness and direction

TEST (CableGeometry, RestControlPointThicknessAndDotDirection)
{
    // offset of the second centre from the first, width of both jacks,
    // first jack an output, expected control point relative to the first
    // centre, expected thickness, expected dot direction
    const struct { juce::Point<int> offset; int width; bool outputFirst; juce::Point<float> control; float thickness; float direction; } cases[] = {
        { { 100, 0 }, 30, true,  { 50.0f, 20.0f }, 7.5f, 1.0f },
        { { 0, 300 }, 30, false, { 0.0f, 360.0f }, 7.5f, -1.0f },
        { { 100, 0 }, 100, true, { 50.0f, 20.0f }, 16.0f, 1.0f },
        { { 100, 0 }, 2, true,   { 50.0f, 20.0f }, 1.0f, 1.0f },
    };
    // At rest the control point lies halfway between the ends in x, and in y a fifth of their
    // distance below the lower end: for (100, 0) that is (50, 100 / 5 = 20). The thickness is a
    // quarter of the jack width, kept between 1 and 16: 30 gives 7.5, 100 would give 25 and is cut
    // to 16, 2 would give 0.5 and is raised to 1.
    for (auto& c : cases)
    {
        CableRack f;
        auto& module = f.Put (f.cabinet, 20, 600);
        f.rack->GetCableMgr()->setBounds (f.rack->getLocalBounds());
        auto* outs = CableRack::AddPlatter (module, "outs", OmbrixJack::audioOutput, 10);
        auto* ins = CableRack::AddPlatter (module, "ins", OmbrixJack::audioInput, 10);
        for (auto* p : { outs, ins })
        {
            p->cellSize = c.width;
            p->setBounds (0, 0, c.width, c.width);
        }
        outs->setTopLeftPosition (10, 10);
        ins->setTopLeftPosition (10 + c.offset.x, 10 + c.offset.y);

        auto* out = outs->GetJack (0);
        auto* in = ins->GetJack (0);
        // The first id becomes end 1. Swapping the ids turns the cable round, and the dot
        // direction changes sign with it, since dots run from output to input whichever end was
        // given first.
        auto* cable = c.outputFirst ? f.Layer().CreateCableBetween (CableRack::IdOf (out), CableRack::IdOf (in), false)
                                    : f.Layer().CreateCableBetween (CableRack::IdOf (in), CableRack::IdOf (out), false);
        ASSERT_NE (cable, nullptr);
        auto first = cable->GetEnd1();
        if (! c.outputFirst)
            first = cable->GetEnd2() - c.offset.toFloat();
        const auto control = cable->GetRestControlPoint() - (c.outputFirst ? cable->GetEnd1() : cable->GetEnd2() - c.offset.toFloat());
        juce::ignoreUnused (first);
        if (c.outputFirst)
        {
            EXPECT_EQ (control, c.control) << c.width;
        }
        else
        {
            // In to out: from the input's centre down to the output, i.e. upwards.
            const auto up = cable->GetRestControlPoint() - cable->GetEnd1();
            // Here end 1 is the input, which is itself the lower end. The 360 below the output in
            // the table is therefore 360 - 300 = 60 below the input.
            EXPECT_EQ (up, juce::Point<float> (0.0f, 60.0f));
        }
        EXPECT_FLOAT_EQ (cable->GetThickness(), c.thickness) << c.width;
        EXPECT_EQ (cable->GetDotDirection(), c.direction) << c.width;
    }
}

TEST (CableGeometry, DownwardCableRestsBelowItsLowerEnd)
{
    // (0, 0) to (0, 300): L = 300, control (0, 300 + 60).
    CableRack f;
    auto& module = f.Put (f.cabinet, 20, 600);
    auto* outs = CableRack::AddPlatter (module, "outs", OmbrixJack::audioOutput, 0);
    auto* ins = CableRack::AddPlatter (module, "ins", OmbrixJack::audioInput, 300);
    for (auto* p : { outs, ins })
        p->cellSize = 30;
    // Equal sizes at y 0 and 300 put the two jack centres exactly 300 apart, straight above each
    // other.
    outs->setBounds (0, 0, 30, 30);
    ins->setBounds (0, 300, 30, 30);
    auto* cable = f.Layer().CreateCableBetween (CableRack::IdOf (outs->GetJack (0)), CableRack::IdOf (ins->GetJack (0)), false);
    ASSERT_NE (cable, nullptr);
    EXPECT_EQ (cable->GetRestControlPoint() - cable->GetEnd1(), juce::Point<float> (0.0f, 360.0f));
}

TEST (CableGeometry, APointerNearTheCurveBendsItAwayAndItEasesBackToRest)
{
    // offset of the input from the output; the pointer's offset from the
    // rest curve's middle; the expected target: x from the first end (or
    // from the nearest point when nearestX), y from the first end (or the
    // mirror of the rest control point's height when mirrored)
    const struct { juce::Point<int> offset; juce::Point<float> nudge; bool nearestX; float dx; bool mirrored; float dy; } cases[] = {
        { { 300, 0 }, { 0.0f, 5.0f }, true, 0.0f, false, -100.0f },   // flat: lifted 100 px
        { { 0, 300 }, { 5.0f, 0.0f }, false, -100.0f, false, 0.0f },  // upright: away from the pointer's side
        { { 200, 200 }, { 0.0f, 5.0f }, true, 0.0f, true, 0.0f },     // slanted: bowed the other way
    };
    for (auto& c : cases)
    {
        CableRack f;
        auto& layer = f.Layer();
        // The first switch lets a pointer bend the cable at all; the second belongs to the gradual
        // movement that the calls to Animate step through below.
        layer.GetCableSettingsForChange().CablesMoveAway = true;
        layer.GetCableSettingsForChange().AnimateCables = true;
        auto* cable = f.JoinedPair (30, c.offset);
        ASSERT_NE (cable, nullptr);
        // Copies of the resting shape, taken before any pointer event, since later expectations
        // are measured from it and not from the curve as drawn.
        const auto e1 = cable->GetEnd1(), e2 = cable->GetEnd2(), rest = cable->GetRestControlPoint();
        ASSERT_EQ (cable->GetDrawnControlPoint(), rest);

        auto moveTo = [&] (juce::Point<float> p)
        {
            // A move without buttons and with a click count of 0, given straight to the layer's
            // handler, so the result does not depend on the real mouse.
            const juce::MouseEvent move (juce::Desktop::getInstance().getMainMouseSource(), p, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                         &layer, &layer, juce::Time::getCurrentTime(), p, juce::Time::getCurrentTime(), 0, false);
            layer.HandleMouseMove (move);
        };
        // The point of a quadratic curve at t = 0.5 is a quarter of each end plus half of the
        // control point. For offset (300, 0) the control point is (150, 60) from end 1 and the
        // middle (150, 30), so the nudge puts the pointer at (150, 35).
        const auto middle = e1 * 0.25f + rest * 0.5f + e2 * 0.25f;
        moveTo (middle + c.nudge);
        ASSERT_TRUE (cable->IsMovedAway()) << c.offset.toString();
        // The nearest point of the rest curve lies within a few pixels of its middle.
        const auto target = cable->GetTargetControlPoint();
        if (c.nearestX)
            EXPECT_NEAR (target.x, middle.x, 5.0f) << c.offset.toString();
        else
            EXPECT_FLOAT_EQ (target.x, e1.x + c.dx) << c.offset.toString();
        // The slanted row has offset (200, 200), a length of about 282.8 and a control point about
        // 56.6 below the lower end. Mirrored, it lies the same 56.6 above the upper end: 0 + 200 -
        // 256.6 = -56.6 from end 1.
        if (c.mirrored)
            EXPECT_FLOAT_EQ (target.y, e1.y + e2.y - rest.y) << c.offset.toString();
        else if (c.nearestX)
            EXPECT_FLOAT_EQ (target.y, e1.y + c.dy) << c.offset.toString();
        else
            EXPECT_NEAR (target.y, middle.y, 5.0f) << c.offset.toString();

        // Ten ticks of waiting, then 15 % of the way at each tick, and a snap
        // once at most 2 px are left.
        for (int tick = 0; tick < 10; ++tick)
            cable->Animate (false);
        // The target is set at once by the pointer, but the drawn curve must not have moved yet: a
        // pointer that just passes by within these ten ticks causes no twitching.
        EXPECT_EQ (cable->GetDrawnControlPoint(), rest);
        cable->Animate (false);
        const auto step = rest + (target - rest) * 0.15f;
        EXPECT_NEAR (cable->GetDrawnControlPoint().getDistanceFrom (step), 0.0f, 0.01f);
        // In the flat row about 160 pixels have to be covered. Each tick leaves 85 % of the rest,
        // so some 27 ticks bring it to 2 pixels and the next one snaps. The limit of 200 just
        // keeps a curve that never arrives from hanging the test.
        int ticks = 0;
        while (cable->GetDrawnControlPoint() != target && ++ticks < 200)
        {
            const float before = cable->GetDrawnControlPoint().getDistanceFrom (target);
            cable->Animate (false);
            // A tick that began with at most 2 pixels to go must land exactly on the target;
            // without the snap the curve would creep towards it in ever smaller steps.
            if (cable->GetDrawnControlPoint() != target)
                EXPECT_GT (before, 2.0f);
        }
        EXPECT_EQ (cable->GetDrawnControlPoint(), target);

        // Far from the curve: back to rest after ten ticks of waiting.
        moveTo (middle + c.nudge * 8.0f);
        EXPECT_FALSE (cable->IsMovedAway());
        EXPECT_EQ (cable->GetTargetControlPoint(), rest);
        for (int tick = 0; tick < 10; ++tick)
            cable->Animate (false);
        // The way back has its own wait of ten ticks, so the counter has to start afresh when the
        // target changes.
        EXPECT_EQ (cable->GetDrawnControlPoint(), target);
        cable->Animate (false);
        EXPECT_NE (cable->GetDrawnControlPoint(), target);
    }
}

// A pointer 19 pixels from the curve bends it away; 20 pixels does not.
TEST (CableGeometry, ThePointerBendsACableFromNineteenPixelsOn)
{
    for (int wanted : { 20, 19 })
    {
        CableRack f;
        auto& layer = f.Layer();
        layer.GetCableSettingsForChange().CablesMoveAway = true;
        auto* cable = f.JoinedPair (30, { 300, 0 });
        ASSERT_NE (cable, nullptr);
        // Straight above the curve's middle, the first point that far away.
        const auto middle = cable->GetEnd1() * 0.25f + cable->GetRestControlPoint() * 0.5f + cable->GetEnd2() * 0.25f;
        // Climbs one pixel at a time until the cable itself reports the wanted distance. The
        // assertion after the loop makes sure that this exact value was met and not jumped over,
        // as the test is about the step from 19 to 20.
        auto p = middle;
        for (int up = 0; up < 200 && cable->DistanceFromPath (p) < wanted; ++up)
            p = middle - juce::Point<float> (0.0f, (float) up);
        ASSERT_EQ (cable->DistanceFromPath (p), wanted);
        const juce::MouseEvent move (juce::Desktop::getInstance().getMainMouseSource(), p, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                     &layer, &layer, juce::Time::getCurrentTime(), p, juce::Time::getCurrentTime(), 0, false);
        layer.HandleMouseMove (move);
        EXPECT_EQ (cable->IsMovedAway(), wanted == 19);
    }
}

TEST (CableGeometry, AThinRaisedCableShowsOnlyItsDarkenedEdge)
{
    // 16 px jacks give a 4 px cable: no room for the body inside the edge.
    CableRack f;
    auto& layer = f.Layer();
    // The raised look is what adds the darkened edge. Shadows are off so that nothing but the
    // cable colours the pixel.
    layer.GetCableSettingsForChange().b3DCables = true;
    layer.GetCableSettingsForChange().CableShadows = false;
    auto* cable = f.JoinedPair (16, { 200, 0 }, juce::Colour (0xffe0a070));
    ASSERT_NE (cable, nullptr);
    // 16 / 4 = 4, by the same quarter rule as in the table of thicknesses.
    ASSERT_FLOAT_EQ (cable->GetThickness(), 4.0f);

    juce::Image picture (juce::Image::ARGB, layer.getWidth(), layer.getHeight(), true);
    {
        // The inner scope ends the Graphics before any pixel is read, so its drawing is finished
        // by then.
        juce::Graphics g (picture);
        cable->Paint (g, 1.0f);
    }
    // Samples halfway along the path that was really drawn, well away from the jacks at both ends.
    const auto& path = cable->GetDrawnPath();
    const auto middle = path.getPointAlongPath (path.getLength() * 0.5f).toInt();
    const auto pixel = picture.getPixelAt (middle.x, middle.y);
    // The edge is the cable colour at 5/7 per channel in whole numbers: 224 gives 160, 160 gives
    // 114 and 112 gives 80. The lighter body colour here would mean that the body was painted over
    // the edge.
    EXPECT_EQ (pixel.getARGB(), juce::Colour ((juce::uint8) (0xe0 * 5 / 7), (juce::uint8) (0xa0 * 5 / 7), (juce::uint8) (0x70 * 5 / 7)).getARGB());
}

// ---- Settings: intensity, colours, undo limits

TEST (CableSettingsTable, IntensityGivesPeriodsSpeedsAndStopsTimers)
{
    // An intensity above 1 acts like 1, so the rows for 1.0 and 2.0 agree. One as small as 0.005
    // counts as off and stops both timers; the zeros in that row are not compared with anything.
    const struct { double intensity; bool running; int period; float speed; } cases[] = {
        { 0.5, true, 1290, 152.0f }, { 1.0, true, 489, 244.0f }, { 2.0, true, 489, 244.0f }, { 0.005, false, 0, 0.0f } };
    for (auto& c : cases)
    {
        CableRack f;
        auto& layer = f.Layer();
        // Emission has to be stopped first, because a running timer 1 keeps its old period, as the
        // second half of this test shows. Stopped, it is started again with the new period at
        // once.
        layer.stopTimer (1);
        layer.SetAnimationIntensity (c.intensity, true);
        EXPECT_EQ (layer.GetCableSettings().bAnimationRunning, c.running) << c.intensity;
        EXPECT_EQ (layer.isTimerRunning (0), c.running) << c.intensity;
        EXPECT_EQ (layer.isTimerRunning (1), c.running) << c.intensity;
        if (c.running)
        {
            EXPECT_EQ (layer.GetCableSettings().dotEmissionPeriodMs, c.period) << c.intensity;
            EXPECT_FLOAT_EQ (layer.GetCableSettings().dotSpeed, c.speed) << c.intensity;
            EXPECT_EQ (layer.getTimerInterval (1), c.period);
        }
        // The stored intensity is limited too, not just the values derived from it; the row with
        // 2.0 would show the difference.
        EXPECT_LE (layer.GetCableSettings().Antensity, 1.0);
    }

    // A running emission timer keeps its period until its next tick.
    CableRack f;
    auto& layer = f.Layer();
    EXPECT_EQ (layer.getTimerInterval (1), 1290);
    layer.SetAnimationIntensity (1.0, false);
    EXPECT_EQ (layer.getTimerInterval (1), 1290);
    // Plays one tick by hand instead of waiting for it; in that tick the emission timer takes up
    // the period set before.
    layer.timerCallback (1);
    EXPECT_EQ (layer.getTimerInterval (1), 489);
}

TEST (CableSettingsTable, RandomColoursAreBrightEnoughAndTheRackKeepsThirtySteps)
{
    CableRack f;
    // The colours are random, so a large number of picks stands in for a proof. The weights below
    // add up to 1, which makes white 1.0 and black 0.0; pure blue, at about 0.26, would be far too
    // dark.
    for (int i = 0; i < 2000; ++i)
    {
        const auto c = f.Layer().PickCableColour();
        const float r = c.getRed() / 255.0f, g = c.getGreen() / 255.0f, b = c.getBlue() / 255.0f;
        EXPECT_GE (std::sqrt (0.241f * r * r + 0.691f * g * g + 0.068f * b * b), 0.69f);
        EXPECT_EQ (c.getAlpha(), 255);
    }
    // With the random flag off a pick has to return the given colour unchanged, even one as dark
    // as this, so the brightness limit belongs to random picks.
    f.Layer().SetNewCableColour (false, juce::Colour (0xff123456));
    EXPECT_EQ (f.Layer().PickCableColour(), juce::Colour (0xff123456));

    // The rack's history keeps at least 30 steps of cable changes.
    auto& a = f.Patchable (0, idA);
    auto& b = f.Patchable (300, idB);
    auto& undo = f.rack->GetUndoManager();
    auto* out = CableRack::PlatterOf (a, "outs")->GetJack (0);
    auto* in = CableRack::PlatterOf (b, "ins")->GetJack (0);
    // 40 rounds of connecting and disconnecting are 80 transactions. beginNewTransaction has to
    // come before both actions, or the undo manager would gather them into one step and the count
    // would mean nothing.
    for (int i = 0; i < 40; ++i)
    {
        undo.beginNewTransaction ("Connect Cable");
        auto* cable = f.Layer().CreateCableBetween (CableRack::IdOf (out), CableRack::IdOf (in), true);
        ASSERT_NE (cable, nullptr);
        undo.beginNewTransaction ("Disconnect Cable");
        f.Layer().RemoveCable (cable->GetID(), true);
    }
    int steps = 0;
    // undo() returns false once no step is left, which ends the loop.
    while (undo.undo())
        ++steps;
    EXPECT_GE (steps, 30);
}

TEST (CableSettingsTable, TheLayerStateSetsLevelColourAndFlagAndKeepsWhatItLacks)
{
    // level stored, colour text or none, flag stored or none; expected level,
    // fixed colour and flag
    const juce::Colour amber ((juce::uint8) 255, (juce::uint8) 179, (juce::uint8) 0, (juce::uint8) 255);
    const struct { juce::var level; juce::var colour; juce::var random; float expectedLevel; juce::Colour expectedColour; bool expectedRandom; } cases[] = {
        { 0.6, "ff00ff00", false, 0.6f, juce::Colour (0xff00ff00), false },
        { 1.7, {}, {}, 1.0f, amber, false },
        { {}, "ff102030", true, 0.25f, {}, true },
    };
    for (auto& c : cases)
    {
        CableRack f;
        auto& layer = f.Layer();
        layer.SetTransparencyLevel (0.25f);
        layer.SetNewCableColour (false, juce::Colour (0xffff0000));
        // The settings are read from a child named "cableMgr" of the state passed to LoadState. A
        // void value in the table leaves its property out altogether, which is not the same as
        // storing an empty one.
        juce::ValueTree state ("state"), record ("cableMgr");
        if (! c.level.isVoid()) record.setProperty ("TransparencyLevel", c.level, nullptr);
        if (! c.colour.isVoid()) record.setProperty ("CableColor", c.colour, nullptr);
        if (! c.random.isVoid()) record.setProperty ("RandomCableColor", c.random, nullptr);
        state.appendChild (record, nullptr);
        layer.LoadState (state);
        EXPECT_FLOAT_EQ (layer.GetTransparencyLevel(), c.expectedLevel);
        EXPECT_EQ (layer.IsRandomColour(), c.expectedRandom);
        // With the flag off a pick shows the fixed colour.
        if (! c.expectedRandom)
            EXPECT_EQ (layer.PickCableColour(), c.expectedColour) << c.level.toString();
    }
}

// ---- Connecting: only partners, none left behind

TEST (CableLayer, OnlyPartnerKindsAreJoinedAndRefusedPairsLeaveNoCable)
{
    CableRack f;
    auto& a = f.Patchable (0, idA);
    auto& b = f.Patchable (300, idB);
    auto* out = CableRack::PlatterOf (a, "outs")->GetJack (0);
    auto* in = CableRack::PlatterOf (b, "ins")->GetJack (0);
    auto* midi = CableRack::PlatterOf (b, "midiIn")->GetJack (0);
    auto& layer = f.Layer();

    // Four ways to be refused: audio output to MIDI input, a jack with itself, id 0, and an id
    // that no jack has. The checks below make sure that neither a cable in the list nor an id on a
    // jack stays behind.
    EXPECT_EQ (layer.CreateCableBetween (CableRack::IdOf (out), CableRack::IdOf (midi), false), nullptr);
    EXPECT_EQ (layer.CreateCableBetween (CableRack::IdOf (in), CableRack::IdOf (in), false), nullptr);
    EXPECT_EQ (layer.CreateCableBetween (0, CableRack::IdOf (in), false), nullptr);
    EXPECT_EQ (layer.CreateCableBetween (123456789, CableRack::IdOf (in), false), nullptr);
    EXPECT_TRUE (layer.GetCables().isEmpty());
    EXPECT_EQ (midi->GetCableID(), 0);
    EXPECT_EQ (out->GetCableID(), 0);

    auto* cable = layer.CreateCableBetween (CableRack::IdOf (out), CableRack::IdOf (in), false);
    ASSERT_NE (cable, nullptr);
    EXPECT_EQ (out->GetCable(), cable);
    EXPECT_EQ (in->GetCable(), cable);
    // Type 0 is also what an audio platter returns from GetConnectableJackType.
    EXPECT_EQ (cable->GetType(), 0);

    // Two jacks of one kind are refused by the cable itself: both let go.
    auto* in2 = CableRack::PlatterOf (a, "ins")->GetJack (0);
    // The cable is already joined to out and in. The refused pair makes it let go of both ends,
    // but it stays in the layer's list, so it still has to be removed by its id below.
    EXPECT_FALSE (cable->ConnectJacks (CableRack::IdOf (in), CableRack::IdOf (in2), false));
    EXPECT_EQ (cable->GetJack1ID(), 0);
    EXPECT_EQ (cable->GetJack2ID(), 0);
    EXPECT_EQ (in->GetCableID(), 0);
    EXPECT_EQ (in2->GetCableID(), 0);

    // An id that belongs to no cable is answered with false and changes nothing.
    EXPECT_FALSE (layer.RemoveCable (987654, false));
    EXPECT_TRUE (layer.RemoveCable (cable->GetID(), false));
    EXPECT_TRUE (layer.GetCables().isEmpty());
}

TEST (CableLayer, OnlySelectedRefreshLeavesCablesBetweenUnselectedModulesWhereTheyWere)
{
    CableRack f;
    auto& a = f.Patchable (0, idA);
    auto& b = f.Patchable (300, idB);
    auto& c = f.Patchable (600, idC);
    // Lets the modules reach their final places first, so that the ends noted below do not change
    // for another reason.
    CableRack::Settle();
    auto& layer = f.Layer();
    auto* ab = layer.CreateCableBetween (CableRack::IdOf (CableRack::PlatterOf (a, "outs")->GetJack (0)),
                                         CableRack::IdOf (CableRack::PlatterOf (b, "ins")->GetJack (0)), false);
    auto* ac = layer.CreateCableBetween (CableRack::IdOf (CableRack::PlatterOf (a, "outs")->GetJack (1)),
                                         CableRack::IdOf (CableRack::PlatterOf (c, "ins")->GetJack (0)), false);
    ASSERT_TRUE (ab != nullptr && ac != nullptr);
    // Brings both cables up to date before their ends are noted; the first argument set to false
    // means that cables of unselected modules are included.
    layer.UpdateCablePositions (false, true);
    const auto abEnd = ab->GetEnd2(), acEnd = ac->GetEnd2();

    // Both far jacks drop by 40 px inside their modules (a module that moves
    // takes its cables along itself); only the selected module's cable
    // follows.
    c.SetSelected (true);
    for (auto* m : { &b, &c })
    {
        auto* jack = CableRack::PlatterOf (*m, "ins")->GetJack (0);
        jack->setTopLeftPosition (jack->getX(), jack->getY() + 40);
    }
    // Module a is at the near end of both cables and is not selected. One selected module at
    // either end is enough for a refresh, so ac follows c while ab keeps its old end although its
    // jack has moved.
    layer.UpdateCablePositions (true, false);
    EXPECT_EQ (ab->GetEnd2(), abEnd);
    EXPECT_EQ (ac->GetEnd2(), acEnd + juce::Point<float> (0.0f, 40.0f));

    layer.UpdateCablePositions (false, false);
    EXPECT_EQ (ab->GetEnd2(), abEnd + juce::Point<float> (0.0f, 40.0f));
    c.SetSelected (false);

    // A jack that leaves the registry (as its destructor has it) and a module
    // that goes each take their cables along; the far ends are free again.
    auto* out0 = CableRack::PlatterOf (a, "outs")->GetJack (0);
    auto* out1 = CableRack::PlatterOf (a, "outs")->GetJack (1);
    // The ids are copied now because the removals below take the cables away, after which ab and
    // ac must not be used. FindCable can still be asked with an id.
    const int abID = ab->GetID(), acID = ac->GetID();
    // Takes the jack out of the layer's registry while the jack object itself lives on in module
    // b.
    layer.RemoveJack (CableRack::PlatterOf (b, "ins")->GetJack (0));
    EXPECT_EQ (layer.FindCable (abID), nullptr);
    EXPECT_EQ (out0->GetCableID(), 0);
    // The delete flag is true, so the reference c is dead from here on.
    f.cabinet.RemoveModule (&c, true, false);
    EXPECT_EQ (layer.FindCable (acID), nullptr);
    EXPECT_EQ (out1->GetCableID(), 0);
    EXPECT_TRUE (layer.GetCables().isEmpty());
}

// ---- Undo by names

TEST (CableUndoTest, DisconnectSurvivesTheModuleMadeAgainUnderItsId)
{
    CableRack f;
    auto& a = f.Patchable (0, idA);
    f.Patchable (300, idB);
    auto* b = f.rack->FindModuleByID (idB);
    auto& layer = f.Layer();
    auto& undo = f.rack->GetUndoManager();

    // The indexes 2 and 3 differ from each other and from 0, so a mix-up of the ends or a fallback
    // to the first jack would show after the undo.
    auto* out = CableRack::PlatterOf (a, "outs")->GetJack (2);
    auto* in = CableRack::PlatterOf (*b, "ins")->GetJack (3);
    auto* cable = layer.CreateCableBetween (CableRack::IdOf (out), CableRack::IdOf (in), false, juce::Colour (0xff20c040));
    ASSERT_NE (cable, nullptr);

    undo.beginNewTransaction ("Disconnect Cable");
    // The true flag records the removal, and this is the step that undo() reverses below. The
    // cable was created with false, so its creation is not a step of its own.
    ASSERT_TRUE (layer.RemoveCable (cable->GetID(), true));
    EXPECT_TRUE (layer.GetCables().isEmpty());

    // Module b goes and comes back under the same id, with new jacks.
    f.cabinet.RemoveModule (b, true, false);
    EXPECT_EQ (f.rack->FindModuleByID (idB), nullptr);
    // The new module has the old id, but its jacks are new objects. Undo can find the end only by
    // module id, the name "ins" and index 3, so the id and the platter have to be in place before
    // undo() is called. The old pointers b and in are dead by now.
    auto& again = f.Put (f.cabinet, 300, 200);
    again.SetModuleUUIDFromString (idB);
    CableRack::AddPlatter (again, "outs", OmbrixJack::audioOutput, 10);
    auto* ins = CableRack::AddPlatter (again, "ins", OmbrixJack::audioInput, 60);

    ASSERT_TRUE (undo.undo());
    ASSERT_EQ (layer.GetCables().size(), 1);
    auto* back = layer.GetCables()[0];
    // Module a was never removed, so this end is the very same jack; the other end has to be the
    // fourth jack of the new platter.
    EXPECT_EQ (back->GetJack1(), out);
    EXPECT_EQ (back->GetJack2(), ins->GetJack (3));
    EXPECT_EQ (back->GetColour(), juce::Colour (0xff20c040));

    // Redo takes it out again.
    ASSERT_TRUE (undo.redo());
    EXPECT_TRUE (layer.GetCables().isEmpty());
}

TEST (CableUndoTest, RecolourAndMoveAreOneStepEach)
{
    CableRack f;
    auto& a = f.Patchable (0, idA);
    auto& b = f.Patchable (300, idB);
    auto& layer = f.Layer();
    auto& undo = f.rack->GetUndoManager();
    auto* out = CableRack::PlatterOf (a, "outs")->GetJack (0);
    auto* in1 = CableRack::PlatterOf (b, "ins")->GetJack (0);
    auto* in2 = CableRack::PlatterOf (b, "ins")->GetJack (1);
    auto* cable = layer.CreateCableBetween (CableRack::IdOf (out), CableRack::IdOf (in1), false, juce::Colour (0xff0000ff));
    ASSERT_NE (cable, nullptr);

    undo.beginNewTransaction ("Set Cable Color");
    // The undo manager takes ownership of the action and performs it right away, so the colour
    // changes here without a separate call.
    undo.perform (new CableUndo (&f.record, cable, juce::Colour (0xffff00ff)));
    EXPECT_EQ (cable->GetColour(), juce::Colour (0xffff00ff));

    undo.beginNewTransaction ("Connect Cable");
    // The new pair comes first, here input before output, and the old pair last, so that undo
    // knows what to go back to. The same cable object is moved, not replaced, which is why the
    // pointer stays valid throughout.
    ASSERT_NE (layer.ReconnectCable (cable, CableRack::IdOf (in2), CableRack::IdOf (out), true, cable->GetColour(),
                                     CableRack::IdOf (out), CableRack::IdOf (in1)), nullptr);
    EXPECT_EQ (in2->GetCable(), cable);
    EXPECT_EQ (in1->GetCableID(), 0);

    // Steps come back in reverse order: first the move, which frees in2 and takes in1 again, then
    // the colour. The redo after them repeats just the colour change.
    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (in1->GetCable(), cable);
    EXPECT_EQ (in2->GetCableID(), 0);
    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (cable->GetColour(), juce::Colour (0xff0000ff));
    ASSERT_TRUE (undo.redo());
    EXPECT_EQ (cable->GetColour(), juce::Colour (0xffff00ff));
}

TEST (CableUndoTest, AControlValueUndoesAndRedoesByName)
{
    CableRack f;
    auto& a = f.Patchable (0, idA);
    auto* knob = new OmbrixKnob (&f.record);
    // The undo step finds its knob again by module and name, so the owner and the name are set
    // before the step is made.
    knob->ownerModule = &a;
    knob->SetName ("level");
    a.addAndMakeVisible (knob);
    a.AddOmbrixComponent (OwnedControl (knob));
    // The starting value is set before the transaction begins, as the state that undo has to
    // return to.
    knob->SetValue (0.2, true, false);

    auto& undo = f.rack->GetUndoManager();
    undo.beginNewTransaction();
    // The knob already has the new value when the action is handed over, as after a turn by hand.
    // Performing the action sets 0.8 once more, so it must do no harm to repeat it.
    knob->SetValue (0.8, true, false);
    undo.perform (new OmbrixComponentUndo (&f.record, *knob, 0.2, 0.8, 1));
    EXPECT_DOUBLE_EQ (knob->GetValue(), 0.8);
    ASSERT_TRUE (undo.undo());
    EXPECT_DOUBLE_EQ (knob->GetValue(), 0.2);
    ASSERT_TRUE (undo.redo());
    EXPECT_DOUBLE_EQ (knob->GetValue(), 0.8);
}

// ---- Records

TEST (CableRecords, SaveWritesOnlyMultiJackCablesAndHonoursFilters)
{
    CableRack f;
    auto& a = f.Patchable (0, idA);
    auto& b = f.Patchable (300, idB);
    // The second cabinet gives the cabinet filter something to leave out: a cable from a to c has
    // an end in each cabinet.
    auto& other = f.NewCabinet();
    auto& c = f.Put (other, 0, 200);
    c.SetModuleUUIDFromString (idC);
    CableRack::AddPlatter (c, "ins", OmbrixJack::audioInput, 60);
    auto& layer = f.Layer();

    // A plain jack outside any multi-jack.
    auto* plain = new OmbrixJack (&a, OmbrixJack::audioInput);
    plain->SetName ("plain");
    a.addAndMakeVisible (plain);
    a.AddOmbrixComponent (OwnedControl (plain));

    auto* aOuts = CableRack::PlatterOf (a, "outs");
    ASSERT_NE (layer.CreateCableBetween (CableRack::IdOf (aOuts->GetJack (0)), CableRack::IdOf (CableRack::PlatterOf (b, "ins")->GetJack (1)), false, juce::Colour (0xffffb300)), nullptr);
    ASSERT_NE (layer.CreateCableBetween (CableRack::IdOf (CableRack::PlatterOf (b, "outs")->GetJack (0)), CableRack::IdOf (plain), false), nullptr);
    ASSERT_NE (layer.CreateCableBetween (CableRack::IdOf (aOuts->GetJack (1)), CableRack::IdOf (CableRack::PlatterOf (c, "ins")->GetJack (0)), false), nullptr);

    juce::ValueTree all ("cables");
    layer.SaveCables (all);
    // Three cables exist, but the one on the plain jack has no multi-jack name and index to be
    // stored under. The numbers in the record names are positions in the layer's list, so a gap
    // stays: cable_0 and cable_2.
    ASSERT_EQ (all.getNumChildren(), 2);
    EXPECT_EQ (all.getChild (0).getType().toString(), "cable_0");
    EXPECT_EQ (all.getChild (1).getType().toString(), "cable_2");
    const auto first = all.getChild (0);
    const char* names[] = { "j1mod", "mj1name", "j1mjindex", "j2mod", "mj2name", "j2mjindex", "color" };
    // Compares the order of the properties as well as their names, so the written form stays
    // fixed.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (first.getPropertyName (i).toString(), names[i]);
    EXPECT_EQ (first["j1mod"].toString(), idA);
    EXPECT_EQ (first["mj2name"].toString(), "ins");
    EXPECT_EQ ((int) first["j2mjindex"], 1);
    EXPECT_EQ (first["color"].toString(), "ffffb300");

    juce::ValueTree inCabinet ("cables");
    // With a cabinet given, both ends have to lie in it; cable_2 leaves it for module c and is
    // left out.
    layer.SaveCables (inCabinet, &f.cabinet);
    ASSERT_EQ (inCabinet.getNumChildren(), 1);
    EXPECT_EQ (inCabinet.getChild (0).getType().toString(), "cable_0");

    juce::ValueTree ofModule ("cables");
    // With a module given, one end on it is enough: the other end of cable_2 is on module a.
    layer.SaveCables (ofModule, nullptr, &c);
    ASSERT_EQ (ofModule.getNumChildren(), 1);
    EXPECT_EQ (ofModule.getChild (0).getType().toString(), "cable_2");
}

TEST (CableRecords, LoadReadsColoursGrowsMapsAndRoundTrips)
{
    CableRack f;
    auto& a = f.Patchable (0, idA);
    auto& b = f.Patchable (300, idB);
    auto& layer = f.Layer();
    LogCapture log;

    // Builds one cable record from module id, multi-jack name and index for each end, plus the
    // colour text. Every record gets the type name cable_0, and two such records in one tree both
    // load, so loading does not rely on the number.
    auto record = [] (const juce::String& m1, const juce::String& n1, int i1, const juce::String& m2, const juce::String& n2, int i2, const juce::String& colour)
    {
        juce::ValueTree r ("cable_0");
        r.setProperty ("j1mod", m1, nullptr).setProperty ("mj1name", n1, nullptr).setProperty ("j1mjindex", i1, nullptr)
         .setProperty ("j2mod", m2, nullptr).setProperty ("mj2name", n2, nullptr).setProperty ("j2mjindex", i2, nullptr)
         .setProperty ("color", colour, nullptr);
        return r;
    };

    juce::ValueTree tree ("cables");
    tree.appendChild (record (idA, "outs", 0, idB, "ins", 0, "ffffb300"), nullptr);
    tree.appendChild (record (idA, "outs", 1, idB, "ins", 1, "80ff0000"), nullptr);
    layer.LoadCables (tree, nullptr, false);
    ASSERT_EQ (layer.GetCables().size(), 2);
    EXPECT_EQ (layer.GetCables()[0]->GetColour(), juce::Colour (0xffffb300));
    // The record says alpha 80, but a loaded cable is made opaque; transparency is no property of
    // a single cable's colour.
    EXPECT_EQ (layer.GetCables()[1]->GetColour(), juce::Colour (0xffff0000));

    // Loading again finds the jacks taken.
    layer.LoadCables (tree, nullptr, false);
    EXPECT_EQ (layer.GetCables().size(), 2);
    EXPECT_TRUE (log.Has ("Jacks already have a cable."));

    // Two inputs never join.
    juce::ValueTree inputs ("cables");
    // Both jacks are still free, so it is the kind that refuses the pair and not an earlier cable.
    inputs.appendChild (record (idA, "ins", 0, idB, "ins", 2, ""), nullptr);
    layer.LoadCables (inputs, nullptr, false);
    EXPECT_TRUE (log.Has ("Jacks input/outputs don't match!"));
    EXPECT_EQ (layer.GetCables().size(), 2);

    // An id map moves an end onto the module that now stands for it.
    juce::StringPairArray map;
    // The key is the id written in the record, the value the id of the module to use in its place.
    // No module has the key's id, so without the map this end would not be found.
    map.set ("0123456789abcdef0123456789abcdef", idB);
    juce::ValueTree mapped ("cables");
    mapped.appendChild (record (idA, "outs", 2, "0123456789abcdef0123456789abcdef", "ins", 2, "ff00ff00"), nullptr);
    layer.LoadCables (mapped, &map, false);
    ASSERT_EQ (layer.GetCables().size(), 3);
    EXPECT_EQ (layer.GetCables()[2]->GetJack2(), CableRack::PlatterOf (b, "ins")->GetJack (2));

    // An empty colour keeps the colour new cables get.
    layer.SetNewCableColour (false, juce::Colour (0xff20c040));
    juce::ValueTree plain ("cables");
    plain.appendChild (record (idA, "outs", 5, idB, "ins", 3, {}), nullptr);
    layer.LoadCables (plain, nullptr, false);
    ASSERT_EQ (layer.GetCables().size(), 4);
    EXPECT_EQ (layer.GetCables()[3]->GetJack1(), CableRack::PlatterOf (a, "outs")->GetJack (5));
    EXPECT_EQ (layer.GetCables()[3]->GetColour(), juce::Colour (0xff20c040));

    // Save, clear and load give the same connections and colours.
    juce::ValueTree saved ("cables");
    layer.SaveCables (saved);
    juce::StringArray before;
    // Jack ids can be compared before and after because the modules and their jacks stay; just the
    // cables are made anew.
    for (auto* cable : layer.GetCables())
        before.add (juce::String (cable->GetJack1ID()) + ">" + juce::String (cable->GetJack2ID()) + ":" + cable->GetColour().toString());
    // The jacks have to be free first, or each record would be refused as already taken, as shown
    // above.
    layer.RemoveAllCables();
    EXPECT_TRUE (layer.GetCables().isEmpty());
    layer.LoadCables (saved, nullptr, false);
    juce::StringArray after;
    for (auto* cable : layer.GetCables())
        after.add (juce::String (cable->GetJack1ID()) + ">" + juce::String (cable->GetJack2ID()) + ":" + cable->GetColour().toString());
    // Compares the arrays element by element, so the order of the cables has to survive as well.
    EXPECT_EQ (before, after);
    juce::ignoreUnused (a);
}

TEST (CableRecords, HostileRecordsAreLoggedAndSkippedWhileTheOthersLoad)
{
    const juce::String good1 = idA, good2 = idB;
    // The fields are juce::var so that a row can hold values of different kinds or none; logged is
    // the part of a message that has to appear.
    struct Case { const char* what; juce::var j1mod; juce::var name1; juce::var index1; juce::var j2mod; juce::var index2; juce::var colour; const char* logged; };
    const Case cases[] = {
        { "empty record", {}, {}, {}, {}, {}, {}, "Could not find module " },
        { "module not hex", "zzzz0102030405060708090a0b0c0d0e", "outs", 0, good2, 0, "ff00ff00", "Could not find module zzzz" },
        { "module too short", "0001020304", "outs", 0, good2, 0, "ff00ff00", "Could not find module 0001020304" },
        { "negative index", good1, "outs", -4, good2, 0, "ff00ff00", "Failed to connect cable from" },
        { "huge index", good1, "outs", 2000000000, good2, 0, "ff00ff00", "beyond the largest multi-jack" },
        { "second huge index", good1, "outs", 0, good2, 64, "ff00ff00", "beyond the largest multi-jack" },
        { "unknown multi-jack", good1, "nosuch", 0, good2, 0, "ff00ff00", "Could not find multijack nosuch on module " },
        { "two inputs", good1, "ins", 0, good2, 0, "ff00ff00", "Jacks input/outputs don't match!" },
    };
    for (auto& c : cases)
    {
        // A fresh rack for each row, so no cable or log line from an earlier record can satisfy
        // the checks.
        CableRack f;
        auto& a = f.Patchable (0, idA);
        f.Patchable (300, idB);
        LogCapture log;

        juce::ValueTree tree ("cables");
        juce::ValueTree hostile ("cable_0");
        // The first row has no values at all and leaves the record without a single property.
        if (! c.j1mod.isVoid())
        {
            hostile.setProperty ("j1mod", c.j1mod, nullptr).setProperty ("mj1name", c.name1, nullptr)
                   .setProperty ("j1mjindex", c.index1, nullptr).setProperty ("j2mod", c.j2mod, nullptr)
                   .setProperty ("mj2name", "ins", nullptr).setProperty ("j2mjindex", c.index2, nullptr)
                   .setProperty ("color", c.colour, nullptr);
        }
        tree.appendChild (hostile, nullptr);
        // Follows the bad record on purpose: it has to load even so, which shows that one refusal
        // does not end the loop. It uses jack 5 at both ends, which no bad record names. Its
        // unreadable colour must not stop it either and must still give an opaque cable.
        juce::ValueTree fine ("cable_1");
        fine.setProperty ("j1mod", good1, nullptr).setProperty ("mj1name", "outs", nullptr).setProperty ("j1mjindex", 5, nullptr)
            .setProperty ("j2mod", good2, nullptr).setProperty ("mj2name", "ins", nullptr).setProperty ("j2mjindex", 5, nullptr)
            .setProperty ("color", "not a colour", nullptr);
        tree.appendChild (fine, nullptr);

        f.Layer().LoadCables (tree, nullptr, false);
        // On failure the lines that were logged are printed, since the exact wording is what a
        // changed message would break.
        EXPECT_TRUE (log.Has (c.logged)) << c.what << ": " << log.lines.joinIntoString (" / ");
        ASSERT_EQ (f.Layer().GetCables().size(), 1) << c.what;
        EXPECT_EQ (f.Layer().GetCables()[0]->GetJack1(), CableRack::PlatterOf (a, "outs")->GetJack (5)) << c.what;
        EXPECT_EQ (f.Layer().GetCables()[0]->GetColour().getAlpha(), 255) << c.what;
        // The huge index reached no multi-jack.
        EXPECT_EQ (CableRack::PlatterOf (a, "outs")->GetNumJacks(), 6) << c.what;
    }
}

// ---- Placeholder multi-jacks

TEST (MultiJackPlaceholder, AMovedPlatterKeepsItsPlaceAsHomeAndTakesItsCables)
{
    CableRack f;
    auto* cable = f.JoinedPair (30, { 100, 0 });
    ASSERT_NE (cable, nullptr);
    // JoinedPair passes the output first, so jack 2 is on the input platter, the one that is moved
    // here.
    auto* platter = cable->GetJack2()->GetMultiJack();
    ASSERT_NE (platter, nullptr);
    const auto end = cable->GetEnd2();
    const auto other = cable->GetEnd1();
    // No refresh of the layer is asked for: moving the platter has to carry the cable end along by
    // itself. The end shifts by exactly (40, 20), and the end on the platter that stayed must not
    // change.
    platter->setTopLeftPosition (platter->getX() + 40, platter->getY() + 20);
    EXPECT_EQ (platter->GetHomeBounds(), platter->getBounds());
    EXPECT_EQ (cable->GetEnd2(), end + juce::Point<float> (40.0f, 20.0f));
    EXPECT_EQ (cable->GetEnd1(), other);
}

TEST (MultiJackPlaceholder, OwnsItsSixJacksAndNamesThem)
{
    CableRack f;
    auto& a = f.Patchable (0, idA);
    auto* outs = CableRack::PlatterOf (a, "outs");
    ASSERT_EQ (outs->GetNumJacks(), 6);
    // Weak references turn null when their jack is deleted, so the end of this test can check for
    // that without touching freed memory.
    juce::Array<juce::WeakReference<OmbrixJack>> subs;
    for (int i = 0; i < 6; ++i)
    {
        subs.add (outs->GetJack (i));
        EXPECT_EQ (outs->GetJack (i)->name, "outs");
        EXPECT_EQ (outs->IndexOfJack (outs->GetJack (i)), i);
    }
    // Renaming the platter has to reach the sub-jacks, whose names always match it.
    outs->SetName ("renamed");
    for (auto& s : subs)
        EXPECT_EQ (s->name, "renamed");
    EXPECT_EQ (outs->GetSkinType(), "jack");
    EXPECT_EQ (CableRack::PlatterOf (a, "midiIn")->GetSkinType(), "midijack");
    EXPECT_EQ (outs->GetConnectableJackType(), 0);
    // Valid indexes are 0 to 5; one past the end and a negative one both give null instead of
    // reading outside the list.
    EXPECT_EQ (outs->GetJack (6), nullptr);
    EXPECT_EQ (outs->GetJack (-1), nullptr);

    // No Java peer: a full placeholder cannot grow, and nothing is asked.
    EXPECT_EQ (outs->AddJack (false), nullptr);
    // Asking for 9 is allowed and has no effect here, so a caller has to check the count
    // afterwards and not rely on it.
    outs->EnsureJackCount (9);
    EXPECT_EQ (outs->GetNumJacks(), 6);

    // The module's controls go, the platter goes, and it takes its jacks.
    f.cabinet.RemoveModule (&a, true, false);
    for (auto& s : subs)
        EXPECT_EQ (s.get(), nullptr);
}
