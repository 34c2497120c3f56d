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

class CImageFile;

// One screw head over the background: 13 pixels square, drawing a screw
// picture the module owns; it never takes clicks.
class CScrew : public juce::Component
{
public:
    explicit CScrew (const CImageFile* screwImage);
    void paint (juce::Graphics& g) override;
    const CImageFile* GetImage() const noexcept { return image; }

private:
    const CImageFile* image;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CScrew)
};

// The layer of the screw heads drawn over the background; it never takes
// clicks. Its screws sit in the corners: top left, top right, bottom left,
// bottom right, one or two pixels in; on a panel narrower than 20 pixels
// only the left ones show, centred.
class CScrewsLayer : public juce::Component
{
public:
    CScrewsLayer();
    ~CScrewsLayer() override;

    static constexpr int maxScrews = 4;
    static constexpr int screwSize = 13;

    // Replaces the screws with one for each of the first four pictures.
    void SetScrews (const juce::Array<const CImageFile*>& images);
    void ClearScrews();
    int GetNumScrews() const noexcept { return screws.size(); }
    CScrew* GetScrew (int index) const noexcept { return screws[index]; }
    void resized() override;

private:
    juce::OwnedArray<CScrew> screws;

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
