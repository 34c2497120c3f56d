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
#include "runtime/controls/panel/OmbrixJack.h"
#include "runtime/controls/panel/OmbrixShapes.h"
#include "runtime/controls/panel/OmbrixScrollbar.h"
#include "runtime/controls/panel/OmbrixImage.h"
#include "runtime/controls/panel/OmbrixLabel.h"
#include "runtime/controls/skins/Skin.h"
#include "runtime/controls/skins/ResourceManager.h"
#include "host/engine/SvgDrawableCache.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>

using ControlsDisplay::Panel;

namespace
{
// A module as an author writes it: one control of each kind, made with the
// constructors that generated module code uses, each skinned with a built-in
// skin, every callback into Java written to one event line.
const char* panelSource = R"(
package allcontrols;
import ombrix.core.*;

public class PanelModule extends OmbrixModule
{
    private final StringBuilder events = new StringBuilder();
    public OmbrixVUMeter vu;
    public OmbrixAnalogVUMeter needle;
    public OmbrixDigitalCounter counter;
    public OmbrixLED led;

    public PanelModule(long id, OmbrixObjects objects) { super(id, objects); }

    synchronized void Note(String text) { events.append(text).append(';'); }
    public synchronized String TakeEvents() { String s = events.toString(); events.setLength(0); return s; }

    static void Place(OmbrixComponent c, int x, int y, int w, int h) { c._SetPosition(x, y); c._SetSize(w, h); }

    @Override
    public void Initialize()
    {
        OmbrixKnob knob = new OmbrixKnob("knob", "Cutoff", this, 0, 10, 5)
        {
            @Override public void SetValue(double v, boolean f) { super.SetValue(v, f); Note("knob"); }
        };
        knob._SetSkin("Classic Knob");
        Place(knob, 20, 20, 48, 48);

        OmbrixSlider slider = new OmbrixSlider("slider", "Level", this, true, 0, 1, 0.5, 0)
        {
            @Override public void SetValue(double v, boolean f) { super.SetValue(v, f); Note("slider"); }
        };
        slider._SetSkin("Vertical Slider");
        Place(slider, 90, 10, 30, 120);

        OmbrixButton button = new OmbrixButton("button", "Go", this)
        {
            @Override public void SetValue(double v, boolean f) { super.SetValue(v, f); Note("button " + v); }
        };
        button._SetSkin("Plain Button");
        Place(button, 140, 20, 50, 24);

        OmbrixToggle toggle = new OmbrixToggle("toggle", "Power", this, false, 0)
        {
            @Override public void SetValue(double v, boolean f) { super.SetValue(v, f); Note("toggle " + v); }
        };
        toggle._SetSkin("Plain Toggle");
        Place(toggle, 140, 60, 50, 24);

        OmbrixSwitch selector = new OmbrixSwitch("switch", "Mode", this, 0)
        {
            @Override public void SetValue(double v, boolean f) { super.SetValue(v, f); Note("switch " + v); }
        };
        selector._SetSkin("Two Way Switch");
        Place(selector, 210, 20, 24, 40);

        vu = new OmbrixVUMeter("vu", "Meter", this);
        vu._SetSkin("LED Meter");
        Place(vu, 250, 10, 16, 100);

        needle = new OmbrixAnalogVUMeter("needle", "Needle", this);
        needle._SetSkin("Analog Meter");
        Place(needle, 280, 10, 100, 60);

        counter = new OmbrixDigitalCounter("counter", "Count", this, 4);
        counter._SetSkin("Red Readout");
        Place(counter, 280, 80, 90, 30);

        led = new OmbrixLED("led", "Light", this);
        led._SetSkin("Red LED");
        Place(led, 390, 20, 16, 16);

        OmbrixCurve curve = new OmbrixCurve("curve", "Envelope", this)
        {
            @Override public void OnValueEdited(float a, float b, float c, float d) { Note("curve"); }
        };
        Place(curve, 20, 150, 160, 90);
        curve.SetRange(0f, 1f);
        curve.SetBackgroundColorNative(240, 240, 230, 255, 4);
        curve.SetBorderColorNative(60, 60, 60, 255, 4);
        curve.SetCurveColorNative(200, 40, 40, 255, 4);
        curve.SetDottedLineColorNative(120, 120, 120, 255, 4);
        curve.SetBorderSizeNative(1.0f);
        curve.SetCurveThicknessNative(2.0f);

        OmbrixAudioJack audio = new OmbrixAudioJack("audio", "In", this, Jack.JackType.JackType_AudioInput);
        audio._SetSkin("Audio Jack");
        Place(audio, 200, 150, 24, 24);
        OmbrixMidiJack midi = new OmbrixMidiJack("midi", "Midi", this, Jack.JackType.JackType_MidiOutput);
        midi._SetSkin("MIDI Jack");
        Place(midi, 240, 150, 30, 24);
        OmbrixPolyJack poly = new OmbrixPolyJack("poly", "Poly", this, Jack.JackType.JackType_PolyOutput);
        poly._SetSkin("Poly Jack");
        Place(poly, 290, 150, 24, 24);

        OmbrixEllipse ellipse = new OmbrixEllipse("ellipse", "Ellipse", this);
        Place(ellipse, 340, 150, 40, 30);
        OmbrixRectangle rectangle = new OmbrixRectangle("rectangle", "Rectangle", this);
        Place(rectangle, 400, 150, 40, 30);
        OmbrixLine line = new OmbrixLine("line", "Line", this);
        line.SetLineColorNative(30, 90, 200, 255);
        line.SetLineWidthNative(2.0f);
        line.SetHasArrowNative(true);
        line.SetPositionNative(200, 210, 430, 230);

        OmbrixScrollbar bar = new OmbrixScrollbar("bar", "Scroll", this, false, false)
        {
            @Override public void OnChange(int position) { Note("bar " + position); }
        };
        Place(bar, 200, 260, 200, 16);
        bar._SetRange(0, 100);
        bar._SetThumbSize(20);

        OmbrixImage image = new OmbrixImage("image", "Picture", this, false);
        Place(image, 420, 60, 40, 40);

        OmbrixLabel label = new OmbrixLabel("label", "Title", this, "All controls");
        label.SetTextColor(20, 20, 20, 255);
        Place(label, 20, 260, 160, 20);
        OmbrixLabel number = new OmbrixLabel("number", "Amount", this, "42");
        number._SetIsNumberEditor(true);
        number._SetNumberEditorRange(0, 99);
        number.SetTextColor(20, 20, 20, 255);
        number.SetBackgroundColor(220, 230, 250, 255);
        Place(number, 20, 290, 60, 20);
    }

    // Levels as a module's processing thread sets them.
    public void ShowLevels()
    {
        vu.UpdateGUIValue(0.7);
        needle.UpdateGUIValue(0.5);
        counter.UpdateGUIValue(1234);
        led.UpdateGUIValue(1.0);
    }
}
)";

// Every built-in skin, made known to the module under its name and type, as
// a module's resource lookup would.
void LoadBuiltInSkins (Module& module, juce::OwnedArray<Skin>& skins)
{
    auto resources = TestSupport::GetBuiltCommonData().getChildFile ("Ombrix Trellane/resources");
    for (const auto& folder : resources.findChildFiles (juce::File::findDirectories, true))
        ResourceManager::GetInstance()->AddSearchFolder (folder.getFullPathName());
    for (const auto& file : resources.findChildFiles (juce::File::findFiles, true, "*.skin"))
    {
        auto xml = juce::parseXML (file);
        auto* skin = skins.add (new Skin());
        if (xml != nullptr && skin->LoadFromFile (file.getFullPathName()))
            module.AddResourceLookup (xml->getStringAttribute ("Name"), xml->getStringAttribute ("type"), skin->GetID());
    }
}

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
    LoadBuiltInSkins (*panel.module, skins);
    ASSERT_GE (skins.size(), 14);

    juce::String failure;
    ASSERT_TRUE (panel.LoadModule ("allcontrols/PanelModule", panelSource, failure)) << failure;

    auto* knob = panel.Find<OmbrixKnob> ("knob");
    auto* slider = panel.Find<OmbrixSlider> ("slider");
    auto* button = panel.Find<OmbrixButton> ("button");
    auto* toggle = panel.Find<OmbrixToggle> ("toggle");
    auto* selector = panel.Find<OmbrixSwitch> ("switch");
    auto* curve = panel.Find<OmbrixCurveControl> ("curve");
    auto* bar = panel.Find<OmbrixScrollbar> ("bar");
    ASSERT_TRUE (knob != nullptr && slider != nullptr && button != nullptr && toggle != nullptr
                 && selector != nullptr && curve != nullptr && bar != nullptr);
    EXPECT_NE (panel.Find<OmbrixVUMeter> ("vu"), nullptr);
    EXPECT_NE (panel.Find<OmbrixAnalogVUMeter> ("needle"), nullptr);
    EXPECT_NE (panel.Find<OmbrixDigitalCounter> ("counter"), nullptr);
    EXPECT_NE (panel.Find<OmbrixLED> ("led"), nullptr);
    EXPECT_NE (panel.Find<OmbrixJack> ("audio"), nullptr);
    EXPECT_NE (panel.Find<OmbrixJack> ("midi"), nullptr);
    EXPECT_NE (panel.Find<OmbrixJack> ("poly"), nullptr);
    EXPECT_NE (panel.Find<OmbrixEllipse> ("ellipse"), nullptr);
    EXPECT_NE (panel.Find<OmbrixRectangle> ("rectangle"), nullptr);
    EXPECT_NE (panel.Find<OmbrixLine> ("line"), nullptr);
    EXPECT_NE (panel.Find<OmbrixImage> ("image"), nullptr);
    EXPECT_NE (panel.Find<OmbrixLabel> ("label"), nullptr);
    EXPECT_NE (panel.Find<OmbrixLabel> ("number"), nullptr);
    Panel::Pump (200);
    panel.CallString ("TakeEvents");

    // The user's gestures reach the module's Java code.
    const auto knobCentre = knob->getLocalBounds().getCentre();
    panel.Press (*knob, knobCentre);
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
    const auto point = curve->GetControlPoint1Bounds().getCentre();
    panel.Press (*curve, point);
    for (int d = 5; d <= 20; d += 5)
        panel.Drag (*curve, point.translated (d, -d));
    panel.Release (*curve, point.translated (20, -20));
    Panel::Pump (200);

    const auto events = juce::StringArray::fromTokens (panel.CallString ("TakeEvents"), ";", {});
    EXPECT_TRUE (events.contains ("knob")) << events.joinIntoString (";");
    EXPECT_TRUE (events.contains ("slider")) << events.joinIntoString (";");
    EXPECT_TRUE (events.contains ("button 1.0") && events.contains ("button 0.0")) << events.joinIntoString (";");
    EXPECT_TRUE (events.contains ("toggle 1.0")) << events.joinIntoString (";");
    EXPECT_TRUE (events.contains ("switch 1.0")) << events.joinIntoString (";");
    EXPECT_TRUE (events.contains ("curve")) << events.joinIntoString (";");
    EXPECT_TRUE (events.joinIntoString (";").contains ("bar ")) << events.joinIntoString (";");

    // Levels from Java, then a picture of the whole panel for a person to
    // look at.
    panel.Call ("ShowLevels");
    Panel::Pump (400);
    auto picture = panel.module->createComponentSnapshot (panel.module->getLocalBounds());
    EXPECT_TRUE (HasSeveralColours (picture, knob->getBounds()));
    EXPECT_TRUE (HasSeveralColours (picture, slider->getBounds()));

    auto folder = juce::File (TRELLANE_SCREENSHOT_DIR);
    folder.createDirectory();
    auto file = folder.getChildFile ("runtime-controls.png");
    file.deleteFile();
    {
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        juce::PNGImageFormat().writeImageToStream (picture, out);
    }
    EXPECT_GT (file.getSize(), 1000);
}
