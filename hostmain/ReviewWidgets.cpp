/*
 * Draws a trail of product names and a scrolling stack of reviews. Painting the trail records
 * where each name starts; the mouse handlers turn those positions into the hovered index, and a
 * release over a crumb broadcasts an action message. The review list rebuilds its items from each
 * new set and paints a placeholder text while it has none.
 */
#include "hostmain/ReviewWidgets.h"

CookieCrumb::CookieCrumb (const CatalogProduct& product)
{
    products.add (product);
}

CookieCrumb::CookieCrumb (const CookieCrumb& other)
    : juce::Component(), juce::ActionBroadcaster(), products (other.products)
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

// The last index is inclusive: of three products, 1 keeps the first two. A negative index gives an
// empty trail, one past the end the whole trail.
CookieCrumb::CookieCrumb (const CookieCrumb& other, int lastIndex)
{
    for (int i = 0; i < other.products.size() && i <= lastIndex; ++i)
        products.add (other.products.getReference (i));
}

CookieCrumb::~CookieCrumb()
{
    masterReference.clear();
}

void CookieCrumb::paint (juce::Graphics& g)
{
    crumbStarts.clearQuick();
    const auto font = g.getCurrentFont().withStyle (g.getCurrentFont().getStyleFlags() | juce::Font::italic);
    g.setFont (font);
    int x = 0;
    for (int i = 0; i < products.size(); ++i)
    {
        const auto& name = products.getReference (i).name;
        const int width = (int) std::ceil (font.getStringWidthFloat (name));
        g.setColour (i == hoveredIndex ? juce::Colour (0xffffffff) : juce::Colour (0xffffff00));
        g.drawText (name, x, 0, width, getHeight(), juce::Justification::centredLeft, true);
        crumbStarts.add (x);
        // With a gap of 4, a name 30 wide and a separator 6 wide, the second crumb starts at 44.
        x += width + crumbGap;
        if (i < products.size() - 1)
        {
            const int separatorWidth = (int) std::ceil (font.getStringWidthFloat (">"));
            g.setColour (juce::Colour (0xffffffff));
            g.drawText (">", x, 0, separatorWidth, getHeight(), juce::Justification::centredLeft, false);
            x += separatorWidth + crumbGap;
        }
    }
}

int CookieCrumb::IndexAt (int x) const
{
    // The last start at or left of x wins, so a separator belongs to the name before it: with
    // starts 0 and 44, x 40 gives 0. Without recorded starts the result is also 0.
    int index = 0;
    for (int i = 0; i < crumbStarts.size(); ++i)
        if (crumbStarts[i] <= x)
            index = i;
    return index;
}

void CookieCrumb::mouseMove (const juce::MouseEvent& event)
{
    const int index = IndexAt (event.x);
    if (index != hoveredIndex)
    {
        hoveredIndex = index;
        repaint();
    }
}

void CookieCrumb::mouseEnter (const juce::MouseEvent& event)
{
    hoveredIndex = IndexAt (event.x);
    repaint();
}

void CookieCrumb::mouseExit (const juce::MouseEvent&)
{
    hoveredIndex = -1;
    repaint();
}

void CookieCrumb::mouseUp (const juce::MouseEvent&)
{
    // The range check matters for an empty trail, where hovering still yields index 0.
    if (hoveredIndex >= 0 && hoveredIndex < products.size())
        sendActionMessage ("cookie_crumb");
}

//==============================================================================
ReviewList::ReviewList() : juce::Viewport (juce::String())
{
    setViewedComponent (&content, false);
}

ReviewList::~ReviewList()
{
    // Detached while the content member still exists, since members are destroyed before the
    // Viewport base.
    setViewedComponent (nullptr, false);
    items.clear();
}

void ReviewList::SetReviews (WebProductReviews reviews)
{
    reviewSet = reviews;
    reviews.reviews.clear();
    items.clear();
    const int width = getWidth();
    int y = 0;
    for (auto& review : reviewSet.reviews)
    {
        auto* item = items.add (new ReviewItem());
        item->SetReview (review, width);
        content.addAndMakeVisible (item);
        item->setTopLeftPosition (0, y);
        // Items of heights 60 and 40 sit at 0 and 60, making the content 100 high.
        y += item->getHeight();
    }
    content.setSize (width, y);
    repaint();
}

void ReviewList::ClearReviews()
{
    reviewSet.reviews.clear();
    items.clear();
    repaint();
}

void ReviewList::paint (juce::Graphics& g)
{
    if (! items.isEmpty())
        return;
    g.setColour (juce::Colour (0xffffffff));
    // The clamp keeps the text area from going negative when the list is under 10 pixels wide or
    // high.
    g.drawText ("No Reviews Found", juce::Rectangle<int> (5, 5, juce::jmax (0, getWidth() - 10), juce::jmax (0, getHeight() - 10)),
                juce::Justification::topLeft, true);
}
