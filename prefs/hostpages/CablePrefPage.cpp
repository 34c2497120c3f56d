/*
 * Edits the cable options in up to two records: the host settings' block and the cable layer's own
 * copy. The page is filled from the host block without notifications, so loading never counts as a
 * change. A toggle click writes the record in use and then brings the layer's copy into line; a
 * slider writes the host block directly and passes its value to the layer. The layer is looked up
 * for each event and may be missing, in which case just the stored settings change.
 */
#include "prefs/hostpages/CablePrefPage.h"
#include "host/ui/DialogControls.h"
#include "platform/TranslationTable.h"
#include "prefs/OmbrixPrefs.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/CableMgr.h"

namespace CablePageParts
{
    // Both sliders run from 0.1 to 1.0 in steps of 0.1, so a stored 0.43 shows as 0.4 and a stored
    // 0 as 0.1. Zero can't be chosen here; for the speed it is the animation toggle that stores
    // it. The text box is read-only.
    std::unique_ptr<juce::Slider> MakeSlider (juce::Component& page, juce::Slider::Listener* listener, const char* name,
                                              int textWidth, juce::uint32 thumb, juce::Rectangle<int> bounds)
    {
        auto slider = std::make_unique<juce::Slider> (name);
        slider->setSliderStyle (juce::Slider::LinearHorizontal);
        slider->setTextBoxStyle (juce::Slider::TextBoxRight, true, textWidth, 20);
        slider->setRange (0.1, 1.0, 0.1);
        slider->setColour (juce::Slider::thumbColourId, juce::Colour (thumb));
        slider->addListener (listener);
        slider->setBounds (bounds);
        page.addAndMakeVisible (*slider);
        return slider;
    }

    // The settings a click writes: the host settings' cable block while the
    // host settings are active, else the layer's own copy (none without a
    // layer).
    CableSettings* SettingsInUse (CableMgr* layer)
    {
        // The pointer refers to the live record, not to a copy, so writing through it changes the
        // settings at once. Callers must test for null.
        if (auto* active = GetOmbrixSettingsIfActive())
            return &active->cables;
        return layer != nullptr ? &layer->GetCableSettingsForChange() : nullptr;
    }
}

CablePrefPage::CablePrefPage (OmbrixObjects* record)
    : objects (record)
{
    using namespace DialogControls;
    auto toggle = [this] (const char* name, const juce::String& text, juce::Rectangle<int> bounds, int group = 0)
    {
        return AddToggleButton (*this, this, name, text, bounds, group);
    };

    // The frame spans y 104 to 200, over the radio toggles at 128 and 160. They are not its
    // children, so it is added before them to lie behind, and it lets mouse clicks through.
    transparencyGroup = std::make_unique<juce::GroupComponent> ("Transparent", Translate ("Transparent Cables"));
    transparencyGroup->setTextLabelPosition (juce::Justification::centredLeft);
    transparencyGroup->setInterceptsMouseClicks (false, false);
    transparencyGroup->setBounds (16, 104, 368, 96);
    addAndMakeVisible (*transparencyGroup);

    animationToggle = toggle ("Show Signal Animation", "Show Signal Animation", { 16, 216, 176, 24 });
    speedSlider = CablePageParts::MakeSlider (*this, this, "Signal Animation", 40, 0xffb9b012, { 264, 216, 120, 24 });
    threeDToggle = toggle ("3DCables", Translate ("3D Cables"), { 16, 40, 192, 24 });
    shadowToggle = toggle ("Draw Shadow", "Draw Shadow", { 224, 40, 192, 24 });
    animateToggle = toggle ("Animate Cables", "Animate Cables", { 16, 8, 224, 24 });
    allButModule = toggle ("All But Current", Translate ("All But Current Module"), { 32, 160, 248, 24 }, 1);
    allCables = toggle ("All Cables", "All Cables", { 32, 128, 112, 24 }, 1);
    thicknessCaption = AddLabel (*this, "Cable Thickness Label", Translate ("Cable Thickness:"), { 32, 72, 120, 24 },
                                 juce::Justification::centredRight);
    thicknessSlider = CablePageParts::MakeSlider (*this, this, "Cable Thickness", 30, 0xffd2c817, { 160, 72, 96, 24 });
    speedCaption = AddLabel (*this, "Speed Label", Translate ("Speed:") + "\n", { 200, 216, 55, 24 },
                             juce::Justification::centredRight);
    moveAwayToggle = toggle ("Move Cables Away", "Move Cables Away", { 224, 8, 160, 24 });
    jackAnimationToggle = toggle ("Enable Animations", Translate ("Enable Animations For Jacks"), { 16, 248, 400, 24 });
    hideWhileDragging = toggle ("hideCablesDuringModuleDrag", Translate ("Hide Cables When Dragging Modules"), { 16, 280, 352, 24 });
    allButJack = toggle ("All But Hover Jack", Translate ("All But Current Jack"), { 152, 128, 216, 24 }, 1);
    jackAnimationToggle->setToggleState (true, juce::dontSendNotification);

    setSize (450, 370);
    // This must stay last, since the refresh uses the controls made above without testing them.
    RefreshFromSettings();
}

CablePrefPage::~CablePrefPage() = default;

// The layer is not cached, so a null result or a different layer is picked up at the next event.
CableMgr* CablePrefPage::GetLayer() const
{
    return CabinetMgr::CableMgrOf (objects);
}

void CablePrefPage::RefreshFromSettings()
{
    const auto& c = OmbrixPrefs::GetInstance()->settings.cables;
    const auto quiet = juce::dontSendNotification;
    // Setting the values quietly keeps the page's own listeners from writing them back. For the
    // radio group, switching one toggle on switches the others off; if both flags are set, the
    // module option wins, and if neither is, all cables are transparent.
    speedSlider->setValue (c.Antensity, quiet);
    threeDToggle->setToggleState (c.b3DCables, quiet);
    shadowToggle->setToggleState (c.CableShadows, quiet);
    animateToggle->setToggleState (c.AnimateCables, quiet);
    (c.TransButCurModule ? allButModule : c.TransButCurJack ? allButJack : allCables)->setToggleState (true, quiet);
    moveAwayToggle->setToggleState (c.CablesMoveAway, quiet);
    thicknessSlider->setValue (c.CableThickness, quiet);
    jackAnimationToggle->setToggleState (c.bDoJackPlatterAnimations, quiet);
    // An intensity of exactly 0 means that the animation is off. The slider then rests at 0.1, its
    // minimum, so switching the animation on after such a load starts at 0.1.
    const bool animated = c.Antensity != 0.0;
    speedSlider->setEnabled (animated);
    speedCaption->setEnabled (animated);
    animationToggle->setToggleState (animated, quiet);
    hideWhileDragging->setToggleState (c.HideCablesDuringModuleDrag, quiet);
}

void CablePrefPage::buttonClicked (juce::Button* button)
{
    auto* layer = GetLayer();
    auto* settings = CablePageParts::SettingsInUse (layer);
    const bool on = button->getToggleState();

    if (button == animationToggle.get())
    {
        // Switching off stores 0 but leaves the slider where it is. With the slider at 0.6, off
        // stores 0.0 and on stores 0.6 again, as long as the page is not refreshed in between.
        const double intensity = on ? speedSlider->getValue() : 0.0;
        if (layer != nullptr)
            layer->SetAnimationIntensity (intensity, true);
        // The layer keeps its own record; while the host settings are in use
        // the stored intensity is theirs.
        if (auto* active = GetOmbrixSettingsIfActive())
        {
            // The running flag is derived from the intensity and must be written with it: 0.0
            // gives false, and the slider's lowest value, 0.1, gives true.
            active->cables.Antensity = intensity;
            active->cables.bAnimationRunning = intensity >= 0.01;
        }
        speedSlider->setEnabled (on);
        speedCaption->setEnabled (on);
    }
    else if (button == allButModule.get() || button == allCables.get() || button == allButJack.get())
    {
        // The option switched off by the radio group reports a click too.
        if (! on)
            return;
        // Writing the flags for an option being switched off would store the choice just left. Two
        // flags hold three choices: module is true/false, jack is false/true, and all cables is
        // false/false.
        if (settings != nullptr)
        {
            settings->TransButCurModule = button == allButModule.get();
            settings->TransButCurJack = button == allButJack.get();
        }
    }
    else if (settings != nullptr)
    {
        if (button == threeDToggle.get())                  settings->b3DCables = on;
        else if (button == shadowToggle.get())             settings->CableShadows = on;
        else if (button == animateToggle.get())            settings->AnimateCables = on;
        else if (button == moveAwayToggle.get())           settings->CablesMoveAway = on;
        else if (button == jackAnimationToggle.get())      settings->bDoJackPlatterAnimations = on;
        else if (button == hideWhileDragging.get())        settings->HideCablesDuringModuleDrag = on;
    }

    if (layer == nullptr)
        return;
    // The layer draws from its own record: while the host settings are in
    // use it follows their block, so the change shows at once.
    if (settings != &layer->GetCableSettingsForChange() && settings != nullptr)
    {
        // Just the eight on/off options are copied. Intensity and thickness are left out, as they
        // reach the layer through its own setters. A new toggle needs a line here as well as in
        // the chain above and in the refresh, or the layer won't follow it while the host settings
        // are in use.
        auto& own = layer->GetCableSettingsForChange();
        own.TransButCurModule = settings->TransButCurModule;
        own.TransButCurJack = settings->TransButCurJack;
        own.b3DCables = settings->b3DCables;
        own.CableShadows = settings->CableShadows;
        own.AnimateCables = settings->AnimateCables;
        own.CablesMoveAway = settings->CablesMoveAway;
        own.bDoJackPlatterAnimations = settings->bDoJackPlatterAnimations;
        own.HideCablesDuringModuleDrag = settings->HideCablesDuringModuleDrag;
    }
    layer->UpdateCablePositions (false, true);
    layer->repaint();
}

void CablePrefPage::sliderValueChanged (juce::Slider* slider)
{
    // Unlike the clicks, both sliders write the host block whether or not the host settings are
    // active.
    auto* layer = GetLayer();
    auto& hostCables = OmbrixPrefs::GetInstance()->settings.cables;
    if (slider == speedSlider.get())
    {
        if (layer != nullptr)
        {
            layer->SetAnimationIntensity (speedSlider->getValue(), true);
            // The layer takes the value first, and the host block then copies what the layer's
            // record holds, so the two agree on intensity and running flag.
            hostCables.Antensity = layer->GetCableSettings().Antensity;
            hostCables.bAnimationRunning = layer->GetCableSettings().bAnimationRunning;
        }
        else
        {
            // With no layer to ask, the pair is worked out here: 0.3 stores 0.3 and true.
            hostCables.Antensity = juce::jlimit (0.0, 1.0, speedSlider->getValue());
            hostCables.bAnimationRunning = hostCables.Antensity >= 0.01;
        }
    }
    else if (slider == thicknessSlider.get())
    {
        // The limits match the slider's range, so the stored thickness never drops to 0.
        const double thickness = juce::jlimit (0.1, 1.0, thicknessSlider->getValue());
        hostCables.CableThickness = thickness;
        if (layer != nullptr)
            layer->SetCableThickness (thickness);
    }
    if (layer != nullptr)
        layer->repaint();
}

void CablePrefPage::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff282828));
}
