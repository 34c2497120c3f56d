#pragma once

#include "platform/JuceIncludes.h"

class CabinetMgr;
class OmbrixObjects;

// A component that keeps itself over the area of another component (the
// followed one's bounds, through every transform between them, in its own
// parent's coordinates) whenever that one is resized. Message thread.
class CabContentHolder : public juce::Component,
                         public juce::ComponentListener
{
public:
    CabContentHolder() = default;
    ~CabContentHolder() override;

    void Follow (juce::Component* component);
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;

private:
    juce::WeakReference<juce::Component> followed;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CabContentHolder)
};

// The scrolling, zooming window on the host's rack: a whole-percent zoom
// from 30 to 150 applied as a scale of the rack, kept about a point, from
// Ctrl with + and -, Ctrl and the wheel, a pinch and the zoom menu. Each
// applied zoom is announced with "Zoom_Change" and stored as the host
// settings' "DefaultZoom" while they are active. The viewport shows its
// content holder, which holds the rack. Message thread.
class CabinetMgrViewport : public juce::Viewport,
                           public juce::KeyListener,
                           public juce::Timer,
                           public juce::ActionBroadcaster
{
public:
    static constexpr int minimumZoom = 30, maximumZoom = 150;
    enum MenuIDs { fitItem = 28680, fitHorizontalItem = 28681, fitVerticalItem = 28682, normalItem = 28683 };
    enum FitModes { fitBoth = 0, fitHorizontal = 1, fitVertical = 2, fitNormal = 3 };

    // The rack goes into the content holder; neither is owned.
    CabinetMgrViewport (CabinetMgr* rack, OmbrixObjects* record);
    ~CabinetMgrViewport() override;

    // Scales the rack with the anchor (viewport coordinates) kept in place;
    // leaves the zoom percentage as it is. A rack with no area is left alone.
    void SetZoom (float scale, juce::Point<int> anchor);
    void SetZoomPercent (int percent);
    void ZoomToFit (int mode);
    int GetZoomPercent() const noexcept { return zoomPercent; }
    // The rack's scale now (1 without a transform).
    float GetCurrentScale() const;

    // Scrolls the least way that brings the area (rack coordinates, at any
    // zoom) into view; an area larger than the view shows from its top left.
    void ScrollToShow (juce::Rectangle<int> areaInRack);

    void ShowZoomMenu (juce::Point<int> screenPosition);
    // The menu as ShowZoomMenu shows it, and what a choice does (0: none).
    juce::PopupMenu BuildZoomMenu() const;
    void HandleZoomMenuChoice (int itemId);

    CabContentHolder& GetContentHolder() noexcept { return contentHolder; }

    using juce::Viewport::keyPressed;
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void mouseMagnify (const juce::MouseEvent& e, float amount) override;
    void scrollBarMoved (juce::ScrollBar* bar, double newRangeStart) override;
    void resized() override;
    void timerCallback() override;

private:
    // Clamps, stores and applies a zoom step about the anchor.
    void ApplyZoomStep (int percent, juce::Point<int> anchor);
    static void StoreDefaultZoom (int percent);

    CabinetMgr* rack = nullptr;
    CabContentHolder contentHolder;
    int zoomPercent = 100;
    OmbrixObjects* record = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CabinetMgrViewport)
};
