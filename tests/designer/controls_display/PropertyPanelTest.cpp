#include "PanelFixture.h"
#include "designer/controls/CBooleanPropertyComponent.h"
#include "designer/controls/CButtonPropertyComponent.h"
#include "designer/controls/CChoicePropertyComponent.h"
#include "designer/controls/CColorChooserPropertyComponent.h"
#include "designer/controls/CTextPropertyComponent.h"
#include "platform/TranslationTable.h"

using namespace GuiTestKit;

namespace
{
const juce::Colour oddRow (0xff282828), evenRow (0xff363636), separator (0xff7b7b7b);

juce::Array<juce::PropertyComponent*> TextRows (juce::ValueTree tree, int count)
{
    juce::Array<juce::PropertyComponent*> rows;
    for (int i = 0; i < count; ++i)
    {
        auto value = tree.getPropertyAsValue ("p" + juce::String (i), nullptr);
        rows.add (new CTextPropertyComponent (value, "Row " + juce::String (i), 0, 512, {}, false, {}));
    }
    return rows;
}

// Whether the thin line under the last row shows: it falls on the pixel rows
// at and just under the rows' bottom, where nothing else is painted.
bool SeparatorShows (const juce::Image& pixels, int bottom, juce::Colour background)
{
    for (int y = bottom; y <= bottom + 1; ++y)
    {
        const auto c = pixels.getPixelAt (pixels.getWidth() / 2, y);
        if (! Near (c, background, 4) && c.getRed() > background.getRed())
            return true;
    }
    return false;
}
}

TEST_F (PanelTest, NewPanelShowsTheEmptyMessageInItsTopStrip)
{
    EXPECT_TRUE (panel->isEmpty());
    EXPECT_EQ (panel->GetMessageWhenEmpty(), Translate ("(nothing selected)"));

    window->colour = juce::Colours::white;
    window->repaint();
    auto pixels = PanelPixels();
    const auto dark = [&] (juce::Rectangle<int> area)
    {
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (pixels.getPixelAt (x, y).getBrightness() < 0.8f)
                    return true;
        return false;
    };
    EXPECT_TRUE (dark ({ panelWidth / 2 - 40, 0, 80, 30 }));  // centred text
    EXPECT_FALSE (dark ({ 0, 0, 40, 30 }));
    EXPECT_FALSE (dark ({ 0, 30, panelWidth, 100 }));

    // Clearing an empty panel lays nothing out again.
    panel->GetHolder().setSize (123, 7);
    panel->clear();
    EXPECT_EQ (panel->GetHolder().getBounds(), juce::Rectangle<int> (0, 0, 123, 7));

    panel->addProperties ("Knob", TextRows (tree, 1));
    EXPECT_FALSE (panel->isEmpty());
    panel->clear();
    EXPECT_TRUE (panel->isEmpty());
    EXPECT_EQ (panel->GetHolder().getHeight(), 0);
}

TEST_F (PanelTest, SeparatorIsDrawnOnlyUnderAnOddLastRowOfTheLastSection)
{
    struct Case { std::vector<int> sections; bool line; };
    const Case cases[] = {
        { { 0 }, false },     // a section without rows: only its title
        { { 1 }, false },
        { { 2 }, true },
        { { 3 }, false },
        { { 4 }, true },
        { { 3, 2 }, true },   // the last section decides, and the line is under it
        { { 2, 3 }, false },
    };

    const auto background = window->colour;
    for (auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << c.sections.size() << " sections, last with " << c.sections.back() << " rows");
        panel->clear();
        for (auto rows : c.sections)
            panel->addProperties ("Section", TextRows (tree, rows));

        auto* last = panel->GetSection (panel->GetNumSections() - 1);
        ASSERT_NE (last, nullptr);
        const int titleHeight = last->GetTitleHeight();
        EXPECT_GT (titleHeight, 0);
        EXPECT_EQ (last->getHeight(), titleHeight + 25 * c.sections.back());

        // Row indices restart in every section.
        for (int i = 0; i < last->GetComponents().size(); ++i)
            EXPECT_EQ (dynamic_cast<CPropertyComponentBase*> (last->GetComponents()[i])->GetRowIndex(), i);

        const auto pixels = PanelPixels();
        const int bottom = InPanel (*last, { 0, last->getHeight() }).y;
        EXPECT_EQ (SeparatorShows (pixels, bottom, background), c.line);
        if (panel->GetNumSections() > 1)
        {
            // Not under the first section, whatever its last index.
            auto* first = panel->GetSection (0);
            EXPECT_FALSE (SeparatorShows (pixels, InPanel (*first, { 0, first->getHeight() }).y + 1, evenRow));
        }
    }
}

TEST_F (PanelTest, RowsAlternateTheirColoursByIndexAndTheWholeSectionShows)
{
    auto& values = tree;
    values.setProperty ("name", "knob1", nullptr);
    values.setProperty ("visible", true, nullptr);
    values.setProperty ("font", "Arial", nullptr);

    auto name = ValueOf ("name");
    auto visible = ValueOf ("visible");
    auto font = ValueOf ("font");
    auto image = ValueOf ("image");
    juce::Array<juce::PropertyComponent*> rows;
    rows.add (new CTextPropertyComponent (name, "Name", 0, 512, {}, false, "The control's name"));
    rows.add (new CBooleanPropertyComponent (visible, "Visible", " ", {}));
    rows.add (new CChoicePropertyComponent (font, "Typeface", { "<Sans-Serif>", "Arial", "Verdana" },
                                            { "<Sans-Serif>", "Arial", "Verdana" }, {}));
    rows.add (new CBooleanPropertyComponent (visible, "Visible too", " ", {}));
    rows.add (new CColorChooserPropertyComponent ("Colour", juce::Colours::red, "Colour", {}, false, {}));
    rows.add (new CImageFileChooserButtonPropertyComponent (image, "Image", {}, {}, "Image", {}, {}));
    rows.add (new CNotifierButtonPropertyComponent ("Frames", "Edit...", {}, {}));
    rows.add (new CTextPropertyComponent (name, "Name again", 0, 512, {}, false, {}));
    panel->addProperties ("Knob", rows);

    const auto pixels = PanelPixels();
    for (int i = 0; i < rows.size(); ++i)
    {
        SCOPED_TRACE (rows[i]->getName());
        auto* row = rows[i];
        const auto expected = (i & 1) == 0 ? evenRow : oddRow;
        EXPECT_TRUE (Near (pixels.getPixelAt (InPanel (*row, { 4, 12 }).x, InPanel (*row, { 4, 12 }).y), expected));

        if (auto* text = dynamic_cast<CTextPropertyComponent*> (row))
        {
            // The empty part of the label takes the row's colour as well.
            auto& label = text->GetLabel();
            const auto p = InPanel (label, { label.getWidth() - 4, label.getHeight() / 2 });
            EXPECT_TRUE (Near (pixels.getPixelAt (p.x, p.y), expected));
        }
        if (auto* toggle = dynamic_cast<CBooleanPropertyComponent*> (row))
        {
            // The button area is filled by parity too (right of the tick box).
            auto& button = toggle->GetButton();
            const auto p = InPanel (button, { button.getWidth() - 4, button.getHeight() / 2 });
            EXPECT_TRUE (Near (pixels.getPixelAt (p.x, p.y), expected));
        }
    }
    EXPECT_TRUE (SeparatorShows (pixels, InPanel (*rows.getLast(), { 0, 25 }).y, window->colour)); // last index 7

    // The tooltip is the row's own text.
    EXPECT_EQ (rows[0]->getTooltip(), "The control's name");

    TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "property-panel.png", pixels);
}

TEST_F (PanelTest, ClosingASectionHidesItsRowsAndShrinksTheHolder)
{
    panel->addProperties ("First", TextRows (tree, 3));
    panel->addProperties ("Second", TextRows (tree, 2));
    auto* first = panel->GetSection (0);
    auto* second = panel->GetSection (1);
    const int title = first->GetTitleHeight();
    ASSERT_GT (title, 10);
    EXPECT_EQ (panel->GetHolder().getHeight(), 2 * title + 5 * 25);

    // A single click on the left part of the header closes it.
    Click (*first, { title / 2, title / 2 });
    EXPECT_FALSE (first->IsOpen());
    for (auto* row : first->GetComponents())
        EXPECT_FALSE (row->isVisible());
    EXPECT_EQ (panel->GetHolder().getHeight(), 2 * title + 2 * 25);
    EXPECT_EQ (second->getY(), title);

    // A single click further right does not; a double click there does.
    Click (*first, { 100, title / 2 });
    EXPECT_FALSE (first->IsOpen());
    Click (*first, { 160, title / 2 });   // far enough not to join the click before
    Click (*first, { 160, title / 2 });
    EXPECT_TRUE (first->IsOpen());
    EXPECT_TRUE (first->GetComponents()[2]->isVisible());
    EXPECT_EQ (panel->GetHolder().getHeight(), 2 * title + 5 * 25);
}

TEST_F (PanelTest, WheelDoesNotScrollWhileAMouseButtonIsHeld)
{
    panel->addProperties ("Many", TextRows (tree, 40));
    auto& viewport = panel->GetViewport();
    ASSERT_GT (panel->GetHolder().getHeight(), panel->getHeight());
    auto* section = panel->GetSection (0);

    juce::MouseWheelDetails wheel {};
    wheel.deltaY = -1.0f;
    auto* peer = window->getPeer();
    const auto at = PointIn (*window, *section, { 100, 5 });
    auto turn = [&]
    {
        peer->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, at,
                                juce::Time::currentTimeMillis(), wheel);
        Pump();
    };

    SendMouse (*window, at, {});
    SendMouse (*window, at, Left());
    turn();
    EXPECT_EQ (viewport.getViewPositionY(), 0);

    SendMouse (*window, at, {});
    turn();
    EXPECT_GT (viewport.getViewPositionY(), 0);
}

// Rows that overflow the panel bring its scroll bar: they are laid out again
// to the width the bar leaves, so that no row's right part lies under it.
TEST_F (PanelTest, RowsThatOverflowAreNarrowedToTheScrollBar)
{
    panel->addProperties ("Few", TextRows (tree, 2));
    auto& viewport = panel->GetViewport();
    EXPECT_EQ (panel->GetSection (0)->getWidth(), viewport.getWidth());

    panel->addProperties ("Many", TextRows (tree, 40));
    ASSERT_TRUE (viewport.isVerticalScrollBarShown());
    const int visible = viewport.getMaximumVisibleWidth();
    ASSERT_LT (visible, viewport.getWidth());
    for (int i = 0; i < panel->GetNumSections(); ++i)
        EXPECT_EQ (panel->GetSection (i)->getWidth(), visible) << i;
    EXPECT_EQ (panel->GetHolder().getWidth(), visible);
}

// A toggle row fills its button area by its own parity: on an even row with
// the alternate colour, on an odd row with the toggle rows' background.
TEST_F (PanelTest, ToggleRowsFillTheirButtonAreaByParity)
{
    tree.setProperty ("on", true, nullptr);
    auto on = ValueOf ("on");
    juce::Array<juce::PropertyComponent*> rows;
    for (auto* name : { "Even", "Odd", "Even again" })
        rows.add (new CBooleanPropertyComponent (on, name, " ", {}));
    panel->addProperties ("Toggles", rows);

    const auto pixels = PanelPixels();
    for (int i = 0; i < rows.size(); ++i)
    {
        auto& button = dynamic_cast<CBooleanPropertyComponent*> (rows[i])->GetButton();
        const auto p = InPanel (button, { button.getWidth() - 4, button.getHeight() / 2 });
        EXPECT_TRUE (Near (pixels.getPixelAt (p.x, p.y), (i & 1) == 0 ? evenRow : oddRow)) << i;
    }
}
