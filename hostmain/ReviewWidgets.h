#pragma once

#include "prefs/ReviewComponents.h"
#include "web/catalog/CatalogProduct.h"

// A one-line path of products, their names separated by ">", the crumb
// under the mouse highlighted; a click announces "cookie_crumb" with the
// hovered crumb.
class CookieCrumb : public juce::Component,
                    public juce::ActionBroadcaster
{
public:
    explicit CookieCrumb (const CatalogProduct& product);
    CookieCrumb (const CookieCrumb& other);
    // The other's products 0 … lastIndex (all when beyond the end).
    CookieCrumb (const CookieCrumb& other, int lastIndex);
    ~CookieCrumb() override;

    void paint (juce::Graphics& g) override;
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    int GetHoveredIndex() const noexcept { return hoveredIndex; }
    const juce::Array<CatalogProduct>& GetProducts() const noexcept { return products; }
    const juce::Array<int>& GetCrumbStarts() const noexcept { return crumbStarts; }

    int crumbGap = 2;

protected:
    // The path, from its first to its last crumb; the page that makes the
    // bar extends it.
    juce::Array<CatalogProduct> products;

private:
    int IndexAt (int x) const;

    juce::Array<int> crumbStarts;
    int hoveredIndex = -1;

    JUCE_DECLARE_WEAK_REFERENCEABLE (CookieCrumb)
};

// A scrolling list of one product's reviews, one item each, stacked by
// their heights; "No Reviews Found" when there are none.
class ReviewList : public juce::Viewport
{
public:
    ReviewList();
    ~ReviewList() override;

    // Takes the set (emptied) and rebuilds the items at the list's width.
    void SetReviews (WebProductReviews reviews);
    void ClearReviews();
    void paint (juce::Graphics& g) override;

    const juce::OwnedArray<ReviewItem>& GetItems() const noexcept { return items; }
    juce::Component& GetContent() noexcept { return content; }

private:
    WebProductReviews reviewSet;
    juce::OwnedArray<ReviewItem> items;
    juce::Component content;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ReviewList)
};
