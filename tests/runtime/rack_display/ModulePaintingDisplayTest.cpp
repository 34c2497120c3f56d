/*
 * Renders rack modules to images and compares single pixels with computed colours, covering skin
 * backgrounds, overlays and the drag strip. The helpers build a skin tree in memory and store
 * one-colour images as resources, so a test feeds a tree through Skin and ApplySkin and then reads
 * the result from GetBackground and from a Bench snapshot. Probe points depend on the bench module
 * being 200 by 360 pixels and on where each test places its controls. Module state such as bypass,
 * selection and pointer position persists between snapshots, so the order of steps within a test
 * matters.
 */
#include "RackBench.h"
#include "runtime/controls/panel/OmbrixShapes.h"
#include "runtime/controls/skins/ResourceManager.h"
#include "runtime/controls/skins/Skin.h"
#include <gtest/gtest.h>

using namespace RackDisplay;

namespace
{
    // A "background" section with the given states, each (state, type, data,
    // mode, id); empty texts leave a property out.
    struct StateSpec { const char* state; const char* type; const char* data; const char* mode; juce::Uuid id; };

    juce::ValueTree BackgroundSkin (std::initializer_list<StateSpec> states)
    {
        juce::ValueTree skin ("skin");
        skin.setProperty ("ID", juce::Uuid().toString(), nullptr);
        skin.setProperty ("Type", "module", nullptr);
        juce::ValueTree sections ("Sections");
        juce::ValueTree section ("background");
        for (auto& spec : states)
        {
            juce::ValueTree state (spec.state);
            state.setProperty ("Type", spec.type, nullptr);
            // Only the first character is looked at, so the texts may be empty but must not be
            // null.
            if (*spec.data != 0)
                state.setProperty ("Data", spec.data, nullptr);
            if (*spec.mode != 0)
                state.setProperty ("Mode", spec.mode, nullptr);
            // A default-constructed juce::Uuid is a fresh random id, so a spec written with {}
            // still gets an ID property; only a null Uuid leaves it out.
            if (! spec.id.isNull())
                state.setProperty ("ID", spec.id.toString(), nullptr);
            section.appendChild (state, nullptr);
        }
        sections.appendChild (section, nullptr);
        skin.appendChild (sections, nullptr);
        return skin;
    }

    // A PNG of one colour, stored as an image resource.
    juce::Uuid StoreImage (juce::Colour colour, int width, int height)
    {
        juce::Image picture (juce::Image::ARGB, width, height, true);
        // The temporary Graphics ends with this statement, so the drawing is complete before the
        // picture is encoded.
        juce::Graphics (picture).fillAll (colour);
        juce::MemoryOutputStream bytes;
        juce::PNGImageFormat().writeImageToStream (picture, bytes);
        // A fresh random id keeps the images of different calls apart in the shared
        // ResourceManager.
        juce::Uuid id;
        ResourceManager::GetInstance()->AddResource (id, ResourceKindImageFile, bytes.getMemoryBlock());
        return id;
    }

    // A rectangle control of one colour on the module.
    void AddRectangle (Bench& bench, Module& module, juce::Colour colour, juce::Rectangle<int> bounds)
    {
        auto* shape = new OmbrixRectangle (&bench.objects);
        shape->SetRectangleColor (colour);
        shape->setBounds (bounds);
        // addAndMakeVisible only makes the shape a child for display; ownership passes to the
        // module with the OwnedControl on the next line.
        module.addAndMakeVisible (shape);
        module.AddOmbrixComponent (OwnedControl (shape));
    }

    // The cast selects the 0 to 255 overload of withAlpha; the other one takes a float from 0 to
    // 1.
    juce::Colour Opaque (juce::Colour c) { return c.withAlpha ((juce::uint8) 255); }

    // The expected pixel of a translucent fill over an opaque one.
    juce::Colour Over (juce::Colour base, juce::uint32 argb)
    {
        // The base must be opaque. Grey 0x69 (105) under 0x82000000 keeps 125/255 of its value,
        // which gives about 51 per channel.
        return Opaque (base.overlaidWith (juce::Colour (argb)));
    }

    // Alpha is not compared. The channels are unsigned bytes but are promoted to int before the
    // subtraction, so a darker actual value gives a negative difference and not a wrapped one.
    void ExpectNear (juce::Colour actual, juce::Colour expected, const juce::String& where)
    {
        // Over and the renderer may round a blend differently, so an exact match would be too
        // strict.
        const int tolerance = 2;
        EXPECT_LE (std::abs (actual.getRed() - expected.getRed()), tolerance) << where << ": " << actual.toDisplayString (false) << " vs " << expected.toDisplayString (false);
        EXPECT_LE (std::abs (actual.getGreen() - expected.getGreen()), tolerance) << where;
        EXPECT_LE (std::abs (actual.getBlue() - expected.getBlue()), tolerance) << where;
    }

    // The panel colour expected when a skin sets none; SideSettingsOfTheSkin checks the same value
    // in the background's colourARGB.
    const juce::Colour grey (0xff696969);
}

// Each background mode of the skin paints the panel, behind the controls.
TEST (ModulePainting, BackgroundModesPaintThePanelBehindTheControls)
{
    Bench bench;
    // The image has the size of the module and a single colour, so stretched and tiled painting
    // give the same pixel. The check of the mode is what tells those two cases apart.
    const auto red = StoreImage (juce::Colour (0xffcc2020), 200, 360);
    struct Case { const char* name; juce::ValueTree skin; int mode; juce::Colour probe; };
    const Case cases[] = {
        { "no background states", BackgroundSkin ({}), ModuleBackground::colourMode, grey },
        { "colour", BackgroundSkin ({ { "back", "color", "ff2060a0", "", {} } }), ModuleBackground::colourMode, juce::Colour (0xff2060a0) },
        { "later colour wins", BackgroundSkin ({ { "back", "color", "ff2060a0", "", {} }, { "back hi-res", "color", "ff10a040", "", {} } }),
          ModuleBackground::colourMode, juce::Colour (0xff10a040) },
        { "image", BackgroundSkin ({ { "back hi-res", "image", "", "", red } }), ModuleBackground::imageMode, juce::Colour (0xffcc2020) },
        { "tiled image", BackgroundSkin ({ { "back", "image", "", "tiled", red } }), ModuleBackground::tiledMode, juce::Colour (0xffcc2020) },
    };
    for (auto& c : cases)
    {
        // Each case gets its own module, so no background carries over from the case before.
        auto& module = bench.AddModule();
        AddRectangle (bench, module, juce::Colour (0xff30c0c0), { 60, 200, 40, 40 });

        Skin skin;
        ASSERT_TRUE (skin.LoadFromTree (c.skin)) << c.name;
        module.ApplySkin (skin);
        EXPECT_EQ (module.GetBackground().mode, c.mode) << c.name;
        auto picture = bench.Snapshot (module);
        // (150, 100) lies clear of the rectangle, which covers x 60 to 99 and y 200 to 239; (80,
        // 220) is in its middle.
        ExpectNear (picture.getPixelAt (150, 100), c.probe, c.name);
        ExpectNear (picture.getPixelAt (80, 220), juce::Colour (0xff30c0c0), juce::String (c.name) + " control");
        // This deletes the module, so the reference must not be used afterwards.
        bench.modules.removeObject (&module);
    }
}

// Without side states the sides take mode 0; their settings are read as text.
TEST (ModulePainting, SideSettingsOfTheSkin)
{
    Bench bench;
    auto& module = bench.AddModule();
    Skin plain;
    ASSERT_TRUE (plain.LoadFromTree (BackgroundSkin ({})));
    module.ApplySkin (plain);
    // The sides default to imageMode, unlike the panel itself, which defaults to colourMode.
    EXPECT_EQ (module.GetBackground().leftMode, ModuleBackground::imageMode);
    EXPECT_EQ (module.GetBackground().rightMode, ModuleBackground::imageMode);
    EXPECT_EQ (module.GetBackground().leftOpacity, 1.0f);
    EXPECT_EQ (module.GetBackground().leftWidth, 0);
    EXPECT_FALSE (module.GetBackground().leftOverlaps);

    auto tree = BackgroundSkin ({ { "left", "color", "ff112233", "", {} }, { "right", "image", "", "tiled", {} } });
    // A ValueTree is a handle to shared data, so the properties set through states below also
    // appear in tree.
    auto states = tree.getChildWithName ("Sections").getChildWithName ("background");
    states.getChildWithName ("left").setProperty ("Width", "12", nullptr);
    states.getChildWithName ("left").setProperty ("Opacity", "0.5", nullptr);
    states.getChildWithName ("left").setProperty ("Overlaps", true, nullptr);
    // An empty width must read as 0, just as a missing one does.
    states.getChildWithName ("right").setProperty ("Width", "", nullptr);
    Skin sides;
    ASSERT_TRUE (sides.LoadFromTree (tree));
    // The second skin goes onto the same module, so its values have to replace those left by the
    // plain skin.
    module.ApplySkin (sides);
    const auto& background = module.GetBackground();
    EXPECT_EQ (background.leftMode, ModuleBackground::colourMode);
    EXPECT_EQ (background.leftColour, 0xff112233u);
    EXPECT_EQ (background.leftWidth, 12);
    EXPECT_FLOAT_EQ (background.leftOpacity, 0.5f);
    EXPECT_TRUE (background.leftOverlaps);
    EXPECT_EQ (background.rightMode, ModuleBackground::tiledMode);
    EXPECT_EQ (background.rightWidth, 0);
    // The panel itself keeps its default grey.
    EXPECT_EQ (background.mode, ModuleBackground::colourMode);
    EXPECT_EQ (background.colourARGB, 0xff696969u);
}

// The overlays lie over the controls, in their order: bypass shade, drop
// highlight, selection outline, drag strip.
TEST (ModulePainting, OverlaysOverTheControls)
{
    Bench bench;
    auto& module = bench.AddModule();
    // The rectangle spans the full width from y 100 to 139, so (100, 50) shows bare panel and
    // (100, 120) the control.
    AddRectangle (bench, module, juce::Colour (0xff30c0c0), { 0, 100, 200, 40 });
    const juce::Colour teal (0xff30c0c0);

    auto plain = bench.Snapshot (module);
    ExpectNear (plain.getPixelAt (100, 50), grey, "panel");
    ExpectNear (plain.getPixelAt (100, 120), teal, "control");

    module.bypassed = true;
    auto shaded = bench.Snapshot (module);
    ExpectNear (shaded.getPixelAt (100, 50), Over (grey, 0x82000000), "bypassed panel");
    ExpectNear (shaded.getPixelAt (100, 120), Over (teal, 0x82000000), "bypassed control");
    // Cleared so that the drop highlight is measured over plain teal and not over shaded teal.
    module.bypassed = false;

    // The hover is set by calling the handler directly, so no accepted file types need to be
    // configured first.
    module.fileDragEnter ({ "/tmp/a.wav" }, 10, 10);
    auto hovered = bench.Snapshot (module);
    // 0x33 is 51 of 255, a 20 percent black: teal (48, 192, 192) darkens to about (38, 153, 153).
    ExpectNear (hovered.getPixelAt (100, 120), Over (teal, 0x33000000), "drop highlight");
    module.fileDragExit ({ "/tmp/a.wav" });
    ExpectNear (bench.Snapshot (module).getPixelAt (100, 120), teal, "after the drop left");

    // A bypassed, selected module: the shade, then the outlines on top of it.
    module.bypassed = true;
    module.SetSelected (true);
    auto selected = bench.Snapshot (module);
    // Pure yellow on a bypassed module shows that the outline is painted after the shade; under
    // it, the yellow would be darkened.
    ExpectNear (selected.getPixelAt (0, 180), juce::Colour (0xffffff00), "outer outline");
    ExpectNear (selected.getPixelAt (1, 180), juce::Colour (0xffffff00), "outer outline, second pixel");
    // The last pixel of a 200 by 360 module, which fails if the outline stops short on the right
    // or at the bottom.
    ExpectNear (selected.getPixelAt (199, 359), juce::Colour (0xffffff00), "outer outline, far corner");
    ExpectNear (selected.getPixelAt (2, 180), juce::Colour (0xff808080), "inner outline");
    ExpectNear (selected.getPixelAt (3, 180), Over (grey, 0x82000000), "inside the outlines");
    Bench::SaveScreenshot (selected, "module-bypassed-selected.png");
}

// The strip at the top highlights while the pointer is within 25 pixels of
// the top, or anywhere when the host lets modules be dragged from any spot.
TEST (ModulePainting, DragStripFollowsThePointer)
{
    Bench bench;
    auto& module = bench.AddModule();
    struct Case { int y; bool anySpot; bool inStrip; };
    // Both sides of the limit are covered: y 25 still counts as in the strip, y 26 does not.
    const Case cases[] = { { 10, false, true }, { 25, false, true }, { 26, false, false }, { 200, false, false }, { 200, true, true } };
    for (auto& c : cases)
    {
        bench.rack.dragFromAnySpot = c.anySpot;
        // The pointer leaves the module before each case. The last two cases use the same position
        // and differ only in anySpot, so without this step the pointer would not move between
        // them.
        bench.Move (bench.window, { 5, 5 });
        bench.Move (module, { 100, c.y });
        const juce::String where ("y " + juce::String (c.y) + (c.anySpot ? " any spot" : ""));
        EXPECT_EQ (module.IsInDragStrip(), c.inStrip) << where;
        auto picture = bench.Snapshot (module);
        // The painted strip covers rows 0 to 24, wherever the pointer is. With the pointer at y
        // 200 and any spot allowed, the highlight still appears only at the top, at about 94 per
        // channel over the grey.
        ExpectNear (picture.getPixelAt (100, 24), c.inStrip ? Over (grey, 0x32323232) : grey, where + " in the strip");
        ExpectNear (picture.getPixelAt (100, 25), grey, where + " below the strip");
        EXPECT_EQ (module.getMouseCursor() == juce::MouseCursor (juce::MouseCursor::DraggingHandCursor), c.inStrip) << where;
    }
    // With the flag still on, the strip would not depend on the pointer's height. The pointer then
    // enters the strip first, so that leaving it has a highlight to clear.
    bench.rack.dragFromAnySpot = false;
    bench.Move (module, { 100, 10 });
    bench.Move (bench.window, { 5, 5 });
    EXPECT_FALSE (module.IsInDragStrip());
    ExpectNear (bench.Snapshot (module).getPixelAt (100, 10), grey, "after the pointer left");
}

// A module for a person to look at: a skin colour, controls, a tape, the
// selection and the drag strip.
TEST (ModulePainting, ScreenshotOfAModule)
{
    Bench bench;
    auto& module = bench.AddModule();
    Skin skin;
    ASSERT_TRUE (skin.LoadFromTree (BackgroundSkin ({ { "back", "color", "ff3a4a5a", "", {} } })));
    module.ApplySkin (skin);
    const juce::Colour colours[] = { juce::Colour (0xffe0a030), juce::Colour (0xff30c0c0), juce::Colour (0xffc04080) };
    // The columns start at x 20, 80 and 140 and are 40 wide, so the last one ends at 180, inside
    // the module.
    for (int i = 0; i < 3; ++i)
    {
        auto* ellipse = new OmbrixEllipse (&bench.objects);
        ellipse->setBounds (20 + i * 60, 80, 40, 40);
        module.addAndMakeVisible (ellipse);
        module.AddOmbrixComponent (OwnedControl (ellipse));
        AddRectangle (bench, module, colours[i], { 20 + i * 60, 160, 40, 120 });
    }
    module.AddNoteTape ("Lead", { 60, 300 }, false);
    module.SetSelected (true);
    // Puts the pointer in the strip so that its highlight appears in the picture.
    bench.Move (module, { 100, 10 });
    auto picture = bench.Snapshot (module);
    // Row 60 is below the strip and above the ellipses, which start at y 80, so only the skin
    // colour shows there.
    ExpectNear (picture.getPixelAt (100, 60), juce::Colour (0xff3a4a5a), "skin colour");
    Bench::SaveScreenshot (picture, "rack-module.png");
    EXPECT_TRUE (juce::File (TRELLANE_SCREENSHOT_DIR).getChildFile ("rack-module.png").existsAsFile());
}
