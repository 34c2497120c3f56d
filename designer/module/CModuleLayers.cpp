/*
 * Builds the module panel's stacked layers and its timer. The screws layer owns its screw
 * components but only borrows their pictures, so replaced pictures need a new SetScrews call
 * before the old ones are freed. The selection layer and the timer hold plain listener pointers
 * and do no work of their own; a listener must remove itself before it is destroyed.
 */
#include "designer/module/CModuleLayers.h"
#include "ui/helpers/CImageFile.h"

CModuleLayer::CModuleLayer (const juce::String& layerName)
    : juce::Component (layerName)
{
    setInterceptsMouseClicks (false, true);
}

//==============================================================================
CScrew::CScrew (const CImageFile* screwImage)
    : image (screwImage)
{
    setInterceptsMouseClicks (false, false);
    setSize (CScrewsLayer::screwSize, CScrewsLayer::screwSize);
}

void CScrew::paint (juce::Graphics& g)
{
    if (image != nullptr)
        if (auto* drawable = image->GetDrawable())
            drawable->drawWithin (g, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit, 1.0f);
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

// A null picture still takes its slot, so the later screws keep their corners.
void CScrewsLayer::SetScrews (const juce::Array<const CImageFile*>& images)
{
    ClearScrews();
    for (int i = 0; i < juce::jmin (maxScrews, images.size()); ++i)
    {
        auto* screw = screws.add (new CScrew (images[i]));
        addAndMakeVisible (screw);
        screw->toFront (false);
    }
    // Adding children does not change the layer's size, so JUCE would not call this for the new
    // screws.
    resized();
}

void CScrewsLayer::ClearScrews()
{
    // Only detaches the screws; the owned array deletes them next.
    removeAllChildren();
    screws.clear();
}

void CScrewsLayer::resized()
{
    const int w = getWidth(), h = getHeight();
    // At width 90 the margin is 2 and a right screw starts at 90 - 2 - 13 = 75; at width 15 a left
    // one starts at (15 - 13) / 2 = 1.
    const int m = w < 30 ? 1 : 2;
    for (int i = 0; i < juce::jmin (maxScrews, screws.size()); ++i)
    {
        auto* screw = screws[i];
        if (i == 1 || i == 3)
            screw->setVisible (w >= 20);
        if (screw->GetImage() == nullptr || screw->GetImage()->GetDrawable() == nullptr)
            continue;
        const bool left = i == 0 || i == 2;
        const int x = left ? (w < 20 ? juce::jmax (0, (w - screwSize) / 2) : m) : w - m - screwSize;
        const int y = i < 2 ? 2 : h - 15;
        screw->setTopLeftPosition (x, y);
    }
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
    // Last added paints first, so the first added listener ends up on top.
    for (int i = listeners.size(); --i >= 0;)
        listeners.getUnchecked (i)->PaintSelectionRects (g);
}

//==============================================================================
CModuleTimer::~CModuleTimer()
{
    // Stopped while the listener array still exists, since members go before the base class.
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

// Walking backwards, a listener that removes itself shifts only those already told. The size check
// covers several leaving at once: if the last of three removes itself and the second, index 1 is
// skipped and index 0 is still told.
void CModuleTimer::timerCallback()
{
    // A listener may remove itself while being told.
    for (int i = listeners.size(); --i >= 0;)
        if (i < listeners.size())
            listeners.getUnchecked (i)->ModuleTimerFired (this);
}
