// The breadcrumb bar under a pointer and the review list with none and with
// three reviews.

#include "hostmain/ReviewWidgets.h"
#include "host/GuiTestKit.h"

namespace
{
    // Keeps the action messages in order of arrival. They are delivered through the message queue,
    // so a test has to pump before it reads names.
    struct TCrumbClicks : juce::ActionListener
    {
        juce::StringArray names;
        void actionListenerCallback (const juce::String& m) override { names.add (m); }
    };

    // Sets only the id and the name, which is what the crumb tests read; the other fields keep
    // their defaults.
    CatalogProduct Product (const char* id, const char* name)
    {
        CatalogProduct p;
        p.productID = id;
        p.name = name;
        return p;
    }

    // A path as a browsing page makes it: one product, extended.
    struct TPath : CookieCrumb
    {
        // The root comes first, so Modules is crumb 0, Filters crumb 1 and Dual Filter crumb 2.
        TPath() : CookieCrumb (Product ("1", "Modules"))
        {
            products.add (Product ("2", "Filters"));
            products.add (Product ("3", "Dual Filter"));
        }
    };

    // Makes an event without buttons at height 5, in the component's own coordinates. The tests
    // pass it straight to a mouse handler, so x may lie outside the component, as 400 does on a
    // bar 300 wide.
    juce::MouseEvent PointerOver (juce::Component& c, int x)
    {
        const juce::Point<float> p ((float) x, 5.0f);
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p, {},
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c,
                                 juce::Time::getCurrentTime(), p, juce::Time::getCurrentTime(), 1, false);
    }

    // Counts the pixels of the area whose red, green and blue each differ from the colour by at
    // most 15; alpha is ignored. Yellow and white differ by 255 in blue, so neither is counted as
    // the other.
    int CountNear (const juce::Image& image, juce::Colour colour, juce::Rectangle<int> area)
    {
        int n = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto p = image.getPixelAt (x, y);
                n += std::abs (p.getRed() - colour.getRed()) < 16 && std::abs (p.getGreen() - colour.getGreen()) < 16
                     && std::abs (p.getBlue() - colour.getBlue()) < 16 ? 1 : 0;
            }
        return n;
    }
}

TEST (CookieCrumbBar, ClicksAnnounceTheHoveredCrumbAndLeavingForgetsIt)
{
    CookieCrumb one (Product ("1", "Modules"));
    one.setSize (300, 20);
    TCrumbClicks clicks;
    one.addActionListener (&clicks);

    // Never painted: every position is crumb 0.
    one.mouseMove (PointerOver (one, 250));
    EXPECT_EQ (one.GetHoveredIndex(), 0);

    // One crumb, not hovered: yellow, and no white separator.
    one.mouseExit (PointerOver (one, 400));
    const auto single = one.createComponentSnapshot (one.getLocalBounds());
    EXPECT_EQ (one.GetCrumbStarts(), juce::Array<int> ({ 0 }));
    EXPECT_GT (CountNear (single, juce::Colours::yellow, single.getBounds()), 10);
    EXPECT_EQ (CountNear (single, juce::Colours::white, single.getBounds()), 0);

    // The pointer has left, so this click belongs to no crumb; only the one after mouseEnter may
    // be announced.
    one.mouseUp (PointerOver (one, 400));
    one.mouseEnter (PointerOver (one, 3));
    one.mouseUp (PointerOver (one, 3));
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return clicks.names.size() == 1; }));
    EXPECT_EQ (clicks.names[0], "cookie_crumb");
    // The condition is never true, so this pumps for the full 100 ms and gives a second message
    // time to arrive before the count is checked again.
    TestSupport::PumpUntil ([] { return false; }, 100);
    EXPECT_EQ (clicks.names.size(), 1) << "the click after leaving sent nothing";
    // The listener is declared after the bar and is destroyed first, so it has to be taken off
    // here.
    one.removeActionListener (&clicks);
}

TEST (CookieCrumbBar, APathOfThreeHitTestsByItsPaintedStartsAndCopiesCutIt)
{
    TPath path;
    path.setSize (400, 20);
    // The snapshot paints the bar, and painting is what records the crumb starts read on the next
    // line.
    auto shot = path.createComponentSnapshot (path.getLocalBounds());
    const auto starts = path.GetCrumbStarts();
    ASSERT_EQ (starts.size(), 3);
    EXPECT_EQ (starts[0], 0);
    EXPECT_LT (starts[1], starts[2]);
    // Each crumb and each ">" takes its width and a gap of 2.
    const auto font = juce::Font().withStyle (juce::Font::italic);
    // Widths are rounded up to whole pixels. If "Modules" measured 50 and ">" 8, crumb 1 would
    // start at 50 + 2 + 8 + 2 = 62.
    auto width = [&font] (const char* text) { return (int) std::ceil (font.getStringWidthFloat (text)); };
    EXPECT_EQ (starts[1], width ("Modules") + 2 + width (">") + 2);
    EXPECT_EQ (starts[2], starts[1] + width ("Filters") + 2 + width (">") + 2);

    path.mouseMove (PointerOver (path, starts[2] + 1));
    EXPECT_EQ (path.GetHoveredIndex(), 2);
    // A crumb reaches up to the next start, so the last pixel of the gap behind the first ">"
    // still belongs to crumb 0.
    path.mouseMove (PointerOver (path, starts[1] - 1));
    EXPECT_EQ (path.GetHoveredIndex(), 0);
    path.mouseMove (PointerOver (path, starts[1]));
    EXPECT_EQ (path.GetHoveredIndex(), 1);
    shot = path.createComponentSnapshot (path.getLocalBounds());
    // The crumb's own name, without the ">" after it.
    const juce::Rectangle<int> hovered (starts[1], 0, width ("Filters"), 20);
    EXPECT_GT (CountNear (shot, juce::Colours::white, hovered), 10) << "the hovered crumb is white";
    EXPECT_EQ (CountNear (shot, juce::Colours::yellow, hovered), 0);
    EXPECT_GT (CountNear (shot, juce::Colours::yellow, { 0, 0, starts[1], 20 }), 10);

    // The last index is inclusive: 1 keeps products 0 and 1. An index past the end, such as 99,
    // keeps the whole path.
    struct Case { int lastIndex; int kept; };
    for (auto c : { Case { 0, 1 }, Case { 1, 2 }, Case { 99, 3 } })
        EXPECT_EQ (CookieCrumb (path, c.lastIndex).GetProducts().size(), c.kept) << c.lastIndex;
    CookieCrumb copy (path);
    EXPECT_EQ (copy.GetProducts().size(), 3);
    EXPECT_EQ (copy.GetProducts()[2].name, "Dual Filter");
    EXPECT_EQ (copy.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
}

TEST (ReviewListView, NoReviewsShowTheTextAndThreeStackWithoutAGap)
{
    ReviewList list;
    list.setSize (340, 400);
    list.SetReviews ({});
    auto shot = list.createComponentSnapshot (list.getLocalBounds());
    EXPECT_GT (CountNear (shot, juce::Colours::white, { 5, 5, 200, 20 }), 10) << "No Reviews Found";
    // What the list paints itself: the words in their inset box when empty,
    // nothing once it holds items.
    auto ownPaint = [&list]
    {
        // Calling paint directly leaves the child components out, so the image holds only what the
        // list draws itself.
        juce::Image image (juce::Image::ARGB, list.getWidth(), list.getHeight(), true);
        juce::Graphics g (image);
        list.paint (g);
        return image;
    };
    // The expected picture: the 340 by 400 list inset by 5 on each side gives a box of 330 by 390
    // at (5, 5).
    juce::Image words (juce::Image::ARGB, 340, 400, true);
    {
        juce::Graphics g (words);
        g.setColour (juce::Colours::white);
        g.drawText ("No Reviews Found", juce::Rectangle<int> (5, 5, 330, 390), juce::Justification::topLeft, true);
    }
    EXPECT_TRUE (GuiTestKit::SamePixels (ownPaint(), words));
    const juce::Image nothing (juce::Image::ARGB, 340, 400, true);

    WebProductReviews set;
    set.productId = "42";
    set.reviews.add ({ "Warm", 5, "Lovely filter.", "ann", "2026-12-01" });
    // repeatedString is a static function, so the comment is three copies of its argument, long
    // enough to wrap at this width and make a taller item.
    set.reviews.add ({ "Thin", 2, juce::String ("A longer comment that wraps over several lines of the list. ").repeatedString (
                                      "A longer comment that wraps over several lines of the list. ", 3), "bob", "2026-12-02" });
    set.reviews.add ({ "Fine", 3, "Does the job.", "cy", "2026-12-03" });
    list.SetReviews (set);
    const auto& items = list.GetItems();
    ASSERT_EQ (items.size(), 3);
    // Runs down the list: each item has to start where the one before it ended, and the final sum
    // has to be the content's height.
    int y = 0;
    for (auto* item : items)
    {
        EXPECT_EQ (item->getY(), y);
        EXPECT_EQ (item->getWidth(), 340);
        y += item->getHeight();
    }
    EXPECT_GT (items[1]->getHeight(), items[0]->getHeight());
    EXPECT_EQ (list.GetContent().getHeight(), y);
    EXPECT_TRUE (GuiTestKit::SamePixels (ownPaint(), nothing)) << "no text over the items";
    shot = list.createComponentSnapshot (list.getLocalBounds());
    TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "review-list.png", shot);

    list.ClearReviews();
    EXPECT_TRUE (list.GetItems().isEmpty());
}
