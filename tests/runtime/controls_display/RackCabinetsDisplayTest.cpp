#include "runtime/controls_display/ControlsDisplaySupport.h"
#include "runtime/rack/Cabinet.h"
#include "support/engine/EngineTestSupport.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>

namespace
{
// A module of the C++ test kind: a plain panel of a chosen width and colour.
class PlainModule : public Module
{
public:
    PlainModule (OmbrixObjects* record, int width, juce::Colour fill) : Module (record), colour (fill) { setSize (width, 360); }
    void paint (juce::Graphics& g) override { g.fillAll (colour); }
    juce::Colour colour;
};

// The rack of a record in a window of its own, with a Java module among
// modules of the test kind.
struct RackWindow
{
    RackWindow() : engine (EngineTestSupport::Engine())
    {
        rack = std::make_unique<CabinetMgr> (&record);
        rack->setBounds (40, 440, 900, 800);
        rack->addToDesktop (0);
        rack->setVisible (true);
        TestSupport::PumpUntil ([this] { return rack->isShowing() && rack->getPeer() != nullptr; }, 5000);
    }

    ~RackWindow()
    {
        if (javaObject != nullptr)
            engine.ReleaseModuleObject ("allcontrols/PanelModule", javaObject);
        if (javaModule != nullptr)
            javaModule->DeleteOmbrixComponents();
        rack->removeFromDesktop();
        rack.reset();
        record.cabinetManager = nullptr;
    }

    juce::Image Snapshot()
    {
        // Slides end first, then the paints they leave are done.
        TestSupport::PumpUntil ([] { return ! juce::Desktop::getInstance().getAnimator().isAnimating(); }, 5000);
        ControlsDisplaySupport::Panel::Pump (200);
        return rack->createComponentSnapshot (rack->getLocalBounds());
    }

    // A point of a component in the rack's coordinates.
    juce::Point<int> InRack (juce::Component& component, juce::Point<int> at)
    {
        return rack->getLocalPoint (&component, at);
    }

    JavaEngine& engine;
    const bool messagesReady = (juce::MessageManager::getInstance(), true);
    OmbrixObjects record;
    std::unique_ptr<CabinetMgr> rack;
    Module* javaModule = nullptr;
    jobject javaObject = nullptr;
};

bool Near (juce::Colour a, juce::Colour b, int tolerance = 6)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}
}

TEST (RackCabinetsDisplay, TwoCabinetsWithTestModulesAndAJavaModule)
{
    RackWindow window;
    auto& rack = *window.rack;
    auto& top = *rack.AddCabinet (-1, false);
    auto& bottom = *rack.AddCabinet (-1, false);

    top.AddModule (new PlainModule (&window.record, 120, juce::Colours::darkslateblue), 0, true);
    top.AddModule (new PlainModule (&window.record, 80, juce::Colours::darkolivegreen), 300, true);
    auto* javaModule = new Module (&window.record);
    javaModule->setSize (520, 360);
    juce::String failure;
    window.javaObject = ControlsDisplaySupport::LoadJavaModule (window.engine, window.record, *javaModule, "allcontrols/PanelModule", failure);
    ASSERT_NE (window.javaObject, nullptr) << failure;
    window.javaModule = javaModule;
    bottom.AddModule (javaModule, 10, true);
    bottom.AddModule (new PlainModule (&window.record, 100, juce::Colours::darkred), -1, true);
    rack.SelectCabinet (bottom.GetCabinetID(), true, true, false);
    rack.LayoutCabinets (true);

    auto shot = window.Snapshot();
    TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "rack-two-cabinets.png", shot);

    // Rails: the skin's rail image, the selected one in the selected cabinet.
    const auto skin = rack.GetCabinetSkinName();
    for (auto* cabinet : { &top, &bottom })
    {
        const bool selected = cabinet == &bottom;
        const int y = 180;
        const auto railImage = CabinetSkins::Get (skin, selected ? CabinetSkins::leftRailSelected : CabinetSkins::leftRail);
        const int railY = (y - cabinet->GetRailAnchorY() + railImage.getHeight() * 4) % railImage.getHeight();
        EXPECT_TRUE (Near (shot.getPixelAt (window.InRack (*cabinet, { 7, y }).x, window.InRack (*cabinet, { 7, y }).y),
                           railImage.getPixelAt (7, railY)))
            << "left rail, selected " << selected;
        // The light strips above and below the module area.
        const auto stripTop = window.InRack (*cabinet, { cabinet->getWidth() - 40, 0 });
        const auto stripBottom = window.InRack (*cabinet, { cabinet->getWidth() - 40, cabinet->getHeight() - 1 });
        EXPECT_TRUE (Near (shot.getPixelAt (stripTop.x, stripTop.y), juce::Colour (0xfff5f5f5)));
        EXPECT_TRUE (Near (shot.getPixelAt (stripBottom.x, stripBottom.y), juce::Colour (0xfff5f5f5)));
        // The tile, started at the cabinet's anchor, in the empty module area.
        auto& area = cabinet->GetBackground();
        const auto tile = CabinetSkins::Get (skin, selected ? CabinetSkins::selectedTile : CabinetSkins::normalTile);
        int tx = area.getWidth() - 1;
        while (tx > 0 && cabinet->IndexOfModuleIntersecting ({ tx, 100, 1, 1 }, false) >= 0)
            --tx;
        const auto at = window.InRack (area, { tx, 100 });
        EXPECT_TRUE (Near (shot.getPixelAt (at.x, at.y), tile.getPixelAt ((tx - area.GetTileAnchorX() + tile.getWidth()) % tile.getWidth(), 100)))
            << "tile, selected " << selected;
    }
    // The modules stand where the cabinets put them.
    const auto plain = window.InRack (top.GetBackground(), { 330, 50 });
    EXPECT_TRUE (Near (shot.getPixelAt (plain.x, plain.y), juce::Colours::darkolivegreen));
    EXPECT_EQ (bottom.GetModule (1)->getX(), javaModule->getRight() + 1);

    // Drop zones: translucent yellow over the tile, outlined in black.
    // A drag remembers where the modules stand before it previews a drop.
    top.RememberModulePositions();
    top.BeginDropPreview (nullptr);
    top.ComputeDropPosition ({ 450, 0, 60, 360 }, { 470, 10 });
    auto zoneShot = window.Snapshot();
    TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "rack-drop-zone.png", zoneShot);
    const auto outline = window.InRack (top.GetBackground(), { 450, 100 });
    const auto inside = window.InRack (top.GetBackground(), { 480, 100 });
    EXPECT_TRUE (Near (zoneShot.getPixelAt (outline.x, outline.y), juce::Colours::black));
    const auto before = shot.getPixelAt (inside.x, inside.y);
    const auto after = zoneShot.getPixelAt (inside.x, inside.y);
    EXPECT_GT (after.getRed() + after.getGreen(), before.getRed() + before.getGreen()) << "yellow over the tile";
    top.ClearDropTarget();
}
