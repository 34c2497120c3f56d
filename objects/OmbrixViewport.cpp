/*
 * Hosts a module's controls inside one content component, which the framework's viewport scrolls
 * and a transform zooms. Controls are added to and removed from that content under the
 * message-manager lock, and are found again through the content's child list, so no separate list
 * has to be kept in step. Sizes and positions are in the content's own units, before zoom.
 */
#include "objects/OmbrixViewport.h"
#include "runtime/rack/OmbrixJack.h"
#include "runtime/rack/OmbrixMultiJack.h"

OmbrixViewport::OmbrixViewport (OmbrixObjects* record)
    : juce::Viewport (juce::String()), OmbrixComponent (record, this)
{
    // The content is a member, so the viewport must not delete it.
    setViewedComponent (&content, false);
    content.SetColor (0xff000000);
    content.repaint();
    setViewportIgnoreDragFlag (true);
}

OmbrixViewport::~OmbrixViewport()
{
    // Members are destroyed before the Viewport base, so the content is detached while it still
    // exists.
    setViewedComponent (nullptr, false);
    masterReference.clear();
}

bool OmbrixViewport::AddOmbrixComponent (OmbrixComponent* control, int x, int y)
{
    // A module's jack shows as a platter: neither belongs in a viewport.
    if (dynamic_cast<OmbrixJack*> (control) != nullptr || dynamic_cast<OmbrixMultiJack*> (control) != nullptr)
    {
        juce::Logger::writeToLog ("Cannot add jacks to viewports.  Does not makes sense!");
        return false;
    }
    if (control == nullptr || control->component == nullptr)
        return false;

    const juce::MessageManagerLock lock;
    auto& child = *control->component;
    child.setVisible (true);
    // Adding the child to the content also takes it away from its former parent.
    content.addAndMakeVisible (child);
    // Relative to the content and unscaled: at a zoom of 2, x = 10 appears 20 pixels from the
    // content's left edge.
    child.setTopLeftPosition (x, y);
    return true;
}

void OmbrixViewport::RemoveOmbrixComponent (OmbrixComponent* control)
{
    if (control == nullptr || control->component == nullptr)
        return;
    const juce::MessageManagerLock lock;
    // The index is -1 for a component that is not a direct child of this content, which is then
    // left where it is.
    const int index = content.getIndexOfChildComponent (control->component);
    if (index >= 0)
        content.removeChildComponent (index);
}

int OmbrixViewport::NumOmbrixComponents() const
{
    return content.getNumChildComponents();
}

OmbrixComponent* OmbrixViewport::GetOmbrixComponent (int index) const
{
    if (index < 0 || index >= content.getNumChildComponents())
        return nullptr;
    // A cast across to the other base of the child's class; null when the child is a plain
    // component.
    return dynamic_cast<OmbrixComponent*> (content.getChildComponent (index));
}

void OmbrixViewport::SetViewedSize (int width, int height)
{
    content.setSize (width, height);
}

int OmbrixViewport::GetViewedWidth() const
{
    return content.getWidth();
}

int OmbrixViewport::GetViewedHeight() const
{
    return content.getHeight();
}

void OmbrixViewport::SetZoomFactors (float horizontal, float vertical)
{
    // NaN fails the comparison too.
    horizontalZoom = horizontal > 0.0f ? horizontal : smallestZoom;
    verticalZoom = vertical > 0.0f ? vertical : smallestZoom;
    // Replaces the former transform, so zooms do not multiply: 2 followed by 3 gives 3.
    content.setTransform (juce::AffineTransform::scale (horizontalZoom, verticalZoom));
}

void OmbrixViewport::SetShowScrollbarsIfNeeded (bool vertical, bool horizontal)
{
    setScrollBarsShown (vertical, horizontal, true, true);
}

void OmbrixViewport::SetScrollBarColour (int colourId, juce::Colour colour)
{
    getVerticalScrollBar().setColour (colourId, colour);
    getHorizontalScrollBar().setColour (colourId, colour);
}
