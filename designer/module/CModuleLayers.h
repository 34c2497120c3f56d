#pragma once

#include "platform/JuceIncludes.h"

//==============================================================================
// The components the module under design stacks above and below its controls.
// Message thread only.

// A layer that covers the whole module and holds control components: it takes
// no clicks itself, but its children do.
class CModuleLayer : public juce::Component
{
public:
    explicit CModuleLayer (const juce::String& layerName);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CModuleLayer)
};

// The layer of the screw heads drawn over the background; it never takes clicks.
class CScrewsLayer : public juce::Component
{
public:
    CScrewsLayer();
    ~CScrewsLayer() override;

    static constexpr int maxScrews = 4;
    static constexpr int screwSize = 13;

    // Adds a screw head of screwSize pixels square with its top left at the
    // point; false (and nothing added) once the layer holds maxScrews.
    bool AddScrew (const juce::Image& image, juce::Point<int> topLeft);
    void ClearScrews();
    int GetNumScrews() const noexcept { return screws.size(); }

private:
    juce::OwnedArray<juce::ImageComponent> screws;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CScrewsLayer)
};

// The topmost layer, on which the module draws the lasso. It takes no clicks;
// its painting is done by its listeners.
class CSelectionRectLayer : public juce::Component
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void PaintSelectionRects (juce::Graphics& g) = 0;
    };

    CSelectionRectLayer();
    ~CSelectionRectLayer() override;

    void AddListener (Listener* listener);
    void RemoveListener (Listener* listener);

    void paint (juce::Graphics& g) override;

private:
    juce::Array<Listener*> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CSelectionRectLayer)
};

// A timer that tells its listeners, last added first, each time it fires.
class CModuleTimer : public juce::Timer
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void ModuleTimerFired (CModuleTimer* timer) = 0;
    };

    CModuleTimer() = default;
    ~CModuleTimer() override;

    void AddListener (Listener* listener);
    void RemoveListener (Listener* listener);

    void timerCallback() override;

private:
    juce::Array<Listener*> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CModuleTimer)
};
