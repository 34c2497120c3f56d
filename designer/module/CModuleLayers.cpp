#include "designer/module/CModuleLayers.h"

CModuleLayer::CModuleLayer (const juce::String& layerName)
    : juce::Component (layerName)
{
    setInterceptsMouseClicks (false, true);
}

//==============================================================================
CScrewsLayer::CScrewsLayer()
    : juce::Component ("screws layer")
{
    setInterceptsMouseClicks (false, false);
}

CScrewsLayer::~CScrewsLayer()
{
    ClearScrews();
}

bool CScrewsLayer::AddScrew (const juce::Image& image, juce::Point<int> topLeft)
{
    if (screws.size() >= maxScrews)
        return false;

    auto* screw = screws.add (new juce::ImageComponent());
    screw->setImage (image, juce::RectanglePlacement::stretchToFit);
    screw->setInterceptsMouseClicks (false, false);
    screw->setBounds (topLeft.x, topLeft.y, screwSize, screwSize);
    addAndMakeVisible (screw);
    return true;
}

void CScrewsLayer::ClearScrews()
{
    removeAllChildren();
    screws.clear();
}

//==============================================================================
CSelectionRectLayer::CSelectionRectLayer()
    : juce::Component ("selection rectangle layer")
{
    setInterceptsMouseClicks (false, false);
    setAlwaysOnTop (true);
}

CSelectionRectLayer::~CSelectionRectLayer()
{
    listeners.clear();
}

void CSelectionRectLayer::AddListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void CSelectionRectLayer::RemoveListener (Listener* listener)
{
    listeners.removeAllInstancesOf (listener);
}

void CSelectionRectLayer::paint (juce::Graphics& g)
{
    for (int i = listeners.size(); --i >= 0;)
        listeners.getUnchecked (i)->PaintSelectionRects (g);
}

//==============================================================================
CModuleTimer::~CModuleTimer()
{
    stopTimer();
}

void CModuleTimer::AddListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void CModuleTimer::RemoveListener (Listener* listener)
{
    listeners.removeAllInstancesOf (listener);
}

void CModuleTimer::timerCallback()
{
    // A listener may remove itself while being told.
    for (int i = listeners.size(); --i >= 0;)
        if (i < listeners.size())
            listeners.getUnchecked (i)->ModuleTimerFired (this);
}
