#pragma once

#include "prefs/AccountPrefs.h"

struct CableSettings;
class CableMgr;

// The "Cables" page of the host preferences: which cables are drawn
// transparent, 3D drawing and shadows, thickness, the signal animation and
// its speed, cables moving away from the mouse, jack animations and hiding
// cables while modules are dragged. Every change reaches the rack's cable
// layer at once, which recomputes and repaints its cables. Message thread.
class CablePrefPage : public juce::Component,
                      public juce::ChangeListener,
                      public PrefPage,
                      public juce::Button::Listener,
                      public juce::Slider::Listener
{
public:
    explicit CablePrefPage (OmbrixObjects* objects);
    ~CablePrefPage() override;

    // Reads the host settings' cable block, whichever settings the layer uses.
    void RefreshFromSettings() override;
    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}
    void paint (juce::Graphics&) override;
    void resized() override {}

private:
    CableMgr* GetLayer() const;

    OmbrixObjects* objects;
    std::unique_ptr<juce::GroupComponent> transparencyGroup;
    std::unique_ptr<juce::ToggleButton> animationToggle;
    std::unique_ptr<juce::Slider> speedSlider;
    std::unique_ptr<juce::ToggleButton> threeDToggle, shadowToggle, animateToggle, allButModule, allCables;
    std::unique_ptr<juce::Label> thicknessCaption;
    std::unique_ptr<juce::Slider> thicknessSlider;
    std::unique_ptr<juce::Label> speedCaption;
    std::unique_ptr<juce::ToggleButton> moveAwayToggle, jackAnimationToggle, hideWhileDragging, allButJack;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CablePrefPage)
};
