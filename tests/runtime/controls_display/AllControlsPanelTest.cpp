/*
 * Loads a Java module into a native panel and finds its controls by name and C++ type, then checks
 * the traffic both ways. Simulated mouse gestures go in through the controls and come back as a
 * semicolon-separated event string from the Java side. After that, Java sets the levels and the
 * panel is drawn to an image, which is sampled for colour and saved. The order matters: skins are
 * registered before the module loads, and the picture is taken only after the gestures and the
 * level call.
 */
#include "runtime/controls_display/ControlsDisplaySupport.h"
#include "runtime/controls/panel/OmbrixKnob.h"
#include "runtime/controls/panel/OmbrixSlider.h"
#include "runtime/controls/panel/OmbrixButton.h"
#include "runtime/controls/panel/OmbrixToggle.h"
#include "runtime/controls/panel/OmbrixSwitch.h"
#include "runtime/controls/panel/OmbrixVUMeter.h"
#include "runtime/controls/panel/OmbrixAnalogVUMeter.h"
#include "runtime/controls/panel/OmbrixDigitalCounter.h"
#include "runtime/controls/panel/OmbrixLED.h"
#include "runtime/controls/panel/OmbrixCurveControl.h"
#include "runtime/rack/OmbrixJack.h"
#include "runtime/rack/OmbrixMultiJack.h"
#include "runtime/controls/panel/OmbrixShapes.h"
#include "runtime/controls/panel/OmbrixScrollbar.h"
#include "runtime/controls/panel/OmbrixImage.h"
#include "runtime/controls/panel/OmbrixLabel.h"
#include "runtime/controls/skins/Skin.h"
#include "runtime/controls/skins/ResourceManager.h"
#include "host/engine/SvgDrawableCache.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>

using ControlsDisplaySupport::Panel;

namespace
{
// Every built-in skin, made known to the module under its name and type, as
// a module's resource lookup would.
void LoadBuiltInSkins (Module& module, juce::OwnedArray<Skin>& skins)
{
    auto resources = TestSupport::GetBuiltCommonData().getChildFile ("Ombrix Trellane/resources");
    // The recursive search yields the folders below resources, not resources itself. They are
    // registered before the first skin loads, so a lookup made during loading can already use
    // them.
    for (const auto& folder : resources.findChildFiles (juce::File::findDirectories, true))
        ResourceManager::GetInstance()->AddSearchFolder (folder.getFullPathName());
    for (const auto& file : resources.findChildFiles (juce::File::findFiles, true, "*.skin"))
    {
        auto xml = juce::parseXML (file);
        // The array owns the skin before loading is tried, so its size counts the skin files
        // found. A file that fails to parse or load keeps its entry but gets no lookup.
        auto* skin = skins.add (new Skin());
        if (xml != nullptr && skin->LoadFromFile (file.getFullPathName()))
            module.AddResourceLookup (xml->getStringAttribute ("Name"), xml->getStringAttribute ("type"), skin->GetID());
    }
}

// Samples every second pixel in both directions and stops at the first that differs from the top
// left one. A 40 by 40 area takes at most 400 samples. An empty area gives false, as does one of a
// single flat colour.
bool HasSeveralColours (const juce::Image& image, juce::Rectangle<int> area)
{
    const auto first = image.getPixelAt (area.getX(), area.getY());
    for (int y = area.getY(); y < area.getBottom(); y += 2)
        for (int x = area.getX(); x < area.getRight(); x += 2)
            if (image.getPixelAt (x, y) != first)
                return true;
    return false;
}
}

TEST (AllControlsPanel, AJavaModuleMakesOneControlOfEachKindAndDrivesThem)
{
    // Declared before the skins and the panel, so it is destroyed after both, and no control is
    // left that could still use the cache. As a destructor it also runs when a failed ASSERT
    // returns early.
    struct SvgCacheRelease
    {
        ~SvgCacheRelease()
        {
            if (auto* cache = SvgDrawableCache::GetInstance (false))
            {
                SvgDrawableCache::DeleteAll (cache);
                delete cache;
            }
        }
    } svgCacheRelease;
    juce::OwnedArray<Skin> skins;   // outlives the panel whose controls use them
    Panel panel;
    // Must come before LoadModule, so that the lookups are in place when the Java code builds its
    // controls.
    LoadBuiltInSkins (*panel.module, skins);
    ASSERT_GE (skins.size(), 14);

    juce::String failure;
    ASSERT_TRUE (panel.LoadModule ("allcontrols/PanelModule", failure)) << failure;

    auto* knob = panel.Find<OmbrixKnob> ("knob");
    auto* slider = panel.Find<OmbrixSlider> ("slider");
    auto* button = panel.Find<OmbrixButton> ("button");
    auto* toggle = panel.Find<OmbrixToggle> ("toggle");
    auto* selector = panel.Find<OmbrixSwitch> ("switch");
    auto* curve = panel.Find<OmbrixCurveControl> ("curve");
    auto* bar = panel.Find<OmbrixScrollbar> ("bar");
    // Fatal, because the gestures below dereference these seven pointers. The controls checked
    // next are only tested for presence, so a missing one lets the test go on.
    ASSERT_TRUE (knob != nullptr && slider != nullptr && button != nullptr && toggle != nullptr
                 && selector != nullptr && curve != nullptr && bar != nullptr);
    EXPECT_NE (panel.Find<OmbrixVUMeter> ("vu"), nullptr);
    EXPECT_NE (panel.Find<OmbrixAnalogVUMeter> ("needle"), nullptr);
    EXPECT_NE (panel.Find<OmbrixDigitalCounter> ("counter"), nullptr);
    EXPECT_NE (panel.Find<OmbrixLED> ("led"), nullptr);
    // A module's jack shows as a platter of its name holding its sub-jack.
    for (auto* jackName : { "audio", "midi", "poly" })
    {
        auto* platter = panel.Find<OmbrixMultiJack> (jackName);
        ASSERT_NE (platter, nullptr) << jackName;
        // Checked before GetJack (0), whose result is dereferenced at once.
        ASSERT_EQ (platter->GetNumJacks(), 1) << jackName;
        EXPECT_EQ (platter->GetJack (0)->name, jackName);
    }
    EXPECT_NE (panel.Find<OmbrixEllipse> ("ellipse"), nullptr);
    EXPECT_NE (panel.Find<OmbrixRectangle> ("rectangle"), nullptr);
    EXPECT_NE (panel.Find<OmbrixLine> ("line"), nullptr);
    EXPECT_NE (panel.Find<OmbrixImage> ("image"), nullptr);
    EXPECT_NE (panel.Find<OmbrixLabel> ("label"), nullptr);
    EXPECT_NE (panel.Find<OmbrixLabel> ("number"), nullptr);
    Panel::Pump (200);
    // The result is dropped; the checks below look only at what the second call returns after the
    // gestures.
    panel.CallString ("TakeEvents");

    // The user's gestures reach the module's Java code.
    const auto knobCentre = knob->getLocalBounds().getCentre();
    panel.Press (*knob, knobCentre);
    // Eight steps of 5 pixels; y grows downwards, so a negative offset drags up. The release
    // repeats the last position, 40 above the centre, and so adds no movement.
    for (int dy = 5; dy <= 40; dy += 5)
        panel.Drag (*knob, knobCentre.translated (0, -dy));
    panel.Release (*knob, knobCentre.translated (0, -40));
    const auto sliderCentre = slider->getLocalBounds().getCentre();
    panel.Press (*slider, sliderCentre);
    for (int dy = 5; dy <= 30; dy += 5)
        panel.Drag (*slider, sliderCentre.translated (0, -dy));
    panel.Release (*slider, sliderCentre.translated (0, -30));
    panel.Click (*button, button->getLocalBounds().getCentre());
    panel.Click (*toggle, toggle->getLocalBounds().getCentre());
    panel.Click (*selector, selector->getLocalBounds().getCentre());
    panel.Press (*bar, { 10, 8 });
    for (int x = 20; x <= 60; x += 10)
        panel.Drag (*bar, { x, 8 });
    panel.Release (*bar, { 60, 8 });
    // Copied once before the press, so the later positions stay relative to the starting point
    // even if the handle moves during the drag.
    const auto point = curve->GetControlPoint1Bounds().getCentre();
    panel.Press (*curve, point);
    for (int d = 5; d <= 20; d += 5)
        panel.Drag (*curve, point.translated (d, -d));
    panel.Release (*curve, point.translated (20, -20));
    Panel::Pump (200);

    // Each token must match whole in the contains checks: "knob" is not satisfied by "knob 1.0".
    const auto events = juce::StringArray::fromTokens (panel.CallString ("TakeEvents"), ";", {});
    EXPECT_TRUE (events.contains ("knob")) << events.joinIntoString (";");
    EXPECT_TRUE (events.contains ("slider")) << events.joinIntoString (";");
    // One click must report both the press and the release, whereas the toggle is only checked for
    // turning on.
    EXPECT_TRUE (events.contains ("button 1.0") && events.contains ("button 0.0")) << events.joinIntoString (";");
    EXPECT_TRUE (events.contains ("toggle 1.0")) << events.joinIntoString (";");
    EXPECT_TRUE (events.contains ("switch 1.0")) << events.joinIntoString (";");
    EXPECT_TRUE (events.contains ("curve")) << events.joinIntoString (";");
    // The text after "bar " depends on the drag, so this searches the joined string for the prefix
    // instead of a whole token.
    EXPECT_TRUE (events.joinIntoString (";").contains ("bar ")) << events.joinIntoString (";");

    // Levels from Java, then a picture of the whole panel for a person to
    // look at.
    panel.Call ("ShowLevels");
    Panel::Pump (400);
    auto picture = panel.module->createComponentSnapshot (panel.module->getLocalBounds());
    // The snapshot starts at the module's origin at a scale of one, so bounds relative to the
    // module serve directly as pixel coordinates.
    EXPECT_TRUE (HasSeveralColours (picture, knob->getBounds()));
    EXPECT_TRUE (HasSeveralColours (picture, slider->getBounds()));

    // The colour checks above are not fatal, so the picture is still written for inspection when
    // one of them fails.
    auto file = juce::File (TRELLANE_SCREENSHOT_DIR).getChildFile ("runtime-controls.png");
    ASSERT_TRUE (TestSupport::WriteScreenshot (file.getParentDirectory(), file.getFileName(), picture));
    EXPECT_GT (file.getSize(), 1000);
}
