#pragma once

#include "runtime/controls/base/OmbrixComponent.h"
#include "ui/widgets/ColorComponent.h"

// A scrolling, zooming window on a module's panel. The module moves some of
// its controls into the content, a coloured area usually larger than the
// window; jacks stay on the panel, where cables can reach them.
class OmbrixViewport : public juce::Viewport,
                       public OmbrixComponent
{
public:
    explicit OmbrixViewport (OmbrixObjects* record);
    ~OmbrixViewport() override;

    // Places the control's component in the content at (x, y), taking it off
    // the panel. Refuses jacks (logged) and objects that show nothing. Any
    // thread: the insertion holds the message-manager lock.
    bool AddOmbrixComponent (OmbrixComponent* control, int x, int y);
    // Takes the control out of the content; it stays its module's.
    void RemoveOmbrixComponent (OmbrixComponent* control);
    int NumOmbrixComponents() const;
    // The control of the content's child at the index (back to front), or null.
    OmbrixComponent* GetOmbrixComponent (int index) const;
    void SetViewedSize (int width, int height);
    int GetViewedWidth() const;
    int GetViewedHeight() const;
    ColorComponent& GetContent() noexcept { return content; }

    // Factors of 0 or below would make the content vanish into a singular
    // scale that cannot be undone; they are raised to the smallest zoom.
    void SetZoomFactors (float horizontal, float vertical);
    float GetHorizontalZoom() const noexcept { return horizontalZoom; }
    float GetVerticalZoom() const noexcept { return verticalZoom; }
    static constexpr float smallestZoom = 0.01f;

    // Scroll bars shown when needed in each direction; scrolling by dragging
    // or wheel stays allowed either way.
    void SetShowScrollbarsIfNeeded (bool vertical, bool horizontal);
    // Colours of both scroll bars by the framework's scroll-bar colour id.
    void SetScrollBarColour (int colourId, juce::Colour colour);

private:
    ColorComponent content;
    float horizontalZoom = 1.0f;
    float verticalZoom = 1.0f;

    JUCE_DECLARE_WEAK_REFERENCEABLE (OmbrixViewport)
    JUCE_DECLARE_NON_COPYABLE (OmbrixViewport)
};
