#include "SourcePaneDisplayFixture.h"

// The search bar over the module source: hits in any case, next and previous
// with wrap-around, Escape and reopening, and its drawn images.
namespace
{
juce::String Selected (COmbrixCodeEditorComponent& c)
{
    return c.getTextInRange (c.getHighlightedRegion());
}
}

class SearchBar : public SourcePaneDisplayTest {};

TEST_F (SearchBar, FindsEveryCaseAndWrapsBothWays)
{
    const int first = AddUserLines ("\tint oscA = 0; // OSC\n\tint Osc2 = 1;\n");
    Component().moveCaretTo (COmbrixCodeDocument::Position (Document(), first, 0), false);

    EXPECT_FALSE (pane->IsSearchBarVisible());
    pane->FindInSource();
    ASSERT_TRUE (pane->IsSearchBarVisible());
    auto& bar = pane->GetSearchBar();
    EXPECT_EQ (bar.getHeight(), 24);
    EXPECT_FALSE (bar.GetClearButton().isVisible());

    bar.GetTextField().setText ("osc", true);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return Selected (Component()).isNotEmpty(); }, 3000));
    EXPECT_TRUE (bar.GetClearButton().isVisible());
    EXPECT_EQ (pane->GetSearchText(), "osc");

    // The first hit from the caret's line, then the others in order.
    const auto start = Component().getHighlightedRegion();
    EXPECT_EQ (Selected (Component()), "osc");
    juce::StringArray seen;
    for (int i = 0; i < 3; ++i)
    {
        pane->OnSearchNext();
        seen.add (Selected (Component()));
    }
    EXPECT_EQ (seen[0], "OSC");
    EXPECT_EQ (seen[1], "Osc");

    // Forwards from the last hit wraps to the document's first; backwards
    // from the first wraps to the last.
    int guard = 0;
    while (Component().getHighlightedRegion() != start && ++guard < 50)
        pane->OnSearchNext();
    EXPECT_LT (guard, 50) << "next never came back to the first hit";
    pane->OnSearchPrevious();
    pane->OnSearchNext();
    EXPECT_EQ (Component().getHighlightedRegion(), start);

    // Shift+Return goes back, Return forwards.
    bar.keyPressed (juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::shiftModifier, 0), &bar.GetTextField());
    EXPECT_NE (Component().getHighlightedRegion(), start);
    bar.keyPressed (juce::KeyPress (juce::KeyPress::returnKey), &bar.GetTextField());
    EXPECT_EQ (Component().getHighlightedRegion(), start);

    Save (window.createComponentSnapshot (window.getLocalBounds()), "source-search-bar.png");

    // Escape hides the bar and empties the field; Find brings the text back.
    bar.GetTextField().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    Pump (50);
    EXPECT_FALSE (pane->IsSearchBarVisible());
    EXPECT_EQ (bar.GetTextField().getText(), "");
    Component().setHighlightedRegion ({});
    pane->FindInSource();
    Pump (50);
    EXPECT_TRUE (pane->IsSearchBarVisible());
    EXPECT_EQ (bar.GetTextField().getText(), "osc");

    // A one-line selection replaces the field's text; one over several lines does not.
    const COmbrixCodeDocument::Position a (Document(), first, 5), b (Document(), first, 9);
    Component().selectRegion (a, b);
    pane->FindInSource();
    EXPECT_EQ (bar.GetTextField().getText(), "oscA");
    Component().selectRegion (COmbrixCodeDocument::Position (Document(), first, 1), COmbrixCodeDocument::Position (Document(), first + 1, 3));
    pane->FindInSource();
    EXPECT_EQ (bar.GetTextField().getText(), "oscA");

    pane->HideSearchBar (true);
    EXPECT_FALSE (pane->IsSearchBarVisible());
}

TEST_F (SearchBar, ItsDrawnImagesAndColoursAreTheLookAndFeels)
{
    pane->FindInSource();
    Pump (50);
    auto& bar = pane->GetSearchBar();
    const auto shot = bar.createComponentSnapshot (bar.getLocalBounds(), true, 1.0f);
    Save (shot, "source-search-bar-strip.png");

    EXPECT_EQ (shot.getPixelAt (5, 12).getARGB(), 0xff282828u);                       // the bar
    EXPECT_EQ (shot.getPixelAt (40, 12).getARGB(), 0xffffffffu);                      // the field
    EXPECT_EQ (shot.getPixelAt (40, 0).getARGB(), 0xff010101u);                       // its outline

    struct Probe { juce::ImageButton* button; int x, y; };
    for (auto p : { Probe { &bar.GetPreviousButton(), 9, 6 }, Probe { &bar.GetNextButton(), 2, 6 },
                    Probe { &bar.GetCloseButton(), 0, 0 } })
    {
        EXPECT_EQ (p.button->getNormalImage().getPixelAt (p.x, p.y).getARGB(), 0xff7b7b7bu);
        EXPECT_EQ (p.button->getOverImage().getPixelAt (p.x, p.y).getARGB(), 0xfffee600u);
        EXPECT_EQ (p.button->getDownImage().getPixelAt (p.x, p.y).getARGB(), 0xffd3d3d3u);
        // The corners the arrows leave empty stay transparent.
        if (p.button != &bar.GetCloseButton())
        {
            EXPECT_EQ (p.button->getNormalImage().getPixelAt (p.x == 9 ? 0 : 11, 0).getAlpha(), 0);
        }
    }

    // The clear button's own images: 15 pixels, a white cross on a grey, red
    // or dark red disc.
    auto& clear = bar.GetClearButton();
    ASSERT_EQ (clear.getWidth(), 15);
    const auto normal = clear.getNormalImage(), over = clear.getOverImage(), down = clear.getDownImage();
    for (auto& image : { normal, over, down })
    {
        ASSERT_EQ (image.getWidth(), 15);
        EXPECT_EQ (image.getPixelAt (7, 7).getARGB(), 0xffffffffu);
        EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
    }
    auto disc = [] (const juce::Image& image) { return image.getPixelAt (2, 7); };
    EXPECT_TRUE (disc (normal).getRed() == disc (normal).getGreen() && disc (normal).getRed() > 100);
    EXPECT_GT (disc (over).getRed(), 180);
    EXPECT_LT (disc (over).getGreen(), 80);
    EXPECT_LT (disc (down).getRed(), disc (over).getRed());
    EXPECT_LT (disc (down).getGreen(), 40);

    EXPECT_EQ (bar.GetPreferredWidth(), 3 * 12 + 15 + 32 + 4 * 12 + 2 * 8 + 75);
}

// The bar's own buttons: the text marks its hits in every open tab and moves
// each tab's caret to its first hit, next moves only the tab in front, the
// clear button and the close button take every mark away (the close button
// keeps the text for the next Find), and hiding the bar without clearing
// keeps the marks.
TEST_F (SearchBar, ItsButtonsReachEveryTabAndOnlyTheShownOneMoves)
{
    AddUserLines ("\tint osc1 = 0;\n\tint osc2 = 0;\n");
    pane->OpenExtraFileTab (SourcePaneSupport::ExtraFileRecord ("Helper.java", "class Helper\n{\n\tint osc;\n\tint osc3;\n}\n"));
    ASSERT_EQ (pane->GetEditorTabs().size(), 2);
    auto* extra = pane->GetEditorTabs()[1];
    auto& extraComponent = *extra->GetEditorComponent();
    pane->SelectSourceTab (&Editor(), false);
    auto& bar = pane->GetSearchBar();
    auto click = [] (juce::Button& button) { button.triggerClick(); Pump (50); };

    pane->FindInSource();
    bar.GetTextField().setText ("osc", true);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return Selected (Component()).isNotEmpty(); }, 3000));
    EXPECT_EQ (extra->GetDocument().GetSearchText(), "osc");
    EXPECT_EQ (Selected (extraComponent), "osc");
    const auto extraHit = extraComponent.getHighlightedRegion();

    const auto shownHit = Component().getHighlightedRegion();
    click (bar.GetNextButton());
    EXPECT_NE (Component().getHighlightedRegion(), shownHit);
    EXPECT_EQ (extraComponent.getHighlightedRegion(), extraHit) << "the tab behind stays";
    click (bar.GetPreviousButton());
    EXPECT_EQ (Component().getHighlightedRegion(), shownHit);

    ASSERT_TRUE (bar.GetClearButton().isVisible());
    click (bar.GetClearButton());
    EXPECT_EQ (bar.GetTextField().getText(), "");
    EXPECT_FALSE (bar.GetClearButton().isVisible());
    EXPECT_EQ (Document().GetSearchText(), "");
    EXPECT_EQ (extra->GetDocument().GetSearchText(), "");
    EXPECT_TRUE (pane->IsSearchBarVisible());

    bar.GetTextField().setText ("o", true);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return bar.GetClearButton().isVisible(); }, 3000));
    bar.GetTextField().setText ("", true);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! bar.GetClearButton().isVisible(); }, 3000)) << "emptied, the field hides its clear button";
    bar.GetTextField().setText ("osc", true);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return extra->GetDocument().GetSearchText() == "osc"; }, 3000));
    click (bar.GetCloseButton());
    EXPECT_FALSE (pane->IsSearchBarVisible());
    EXPECT_EQ (bar.GetTextField().getText(), "");
    EXPECT_EQ (Document().GetSearchText(), "");
    EXPECT_EQ (extra->GetDocument().GetSearchText(), "");
    Component().setHighlightedRegion ({});
    pane->FindInSource();
    EXPECT_EQ (bar.GetTextField().getText(), "osc");
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return extra->GetDocument().GetSearchText() == "osc"; }, 3000));

    bar.GetTextField().setText ("int", true);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return extra->GetDocument().GetSearchText() == "int"; }, 3000));
    pane->HideSearchBar (false);
    EXPECT_EQ (extra->GetDocument().GetSearchText(), "int") << "hidden without clearing, the marks stay";
    Component().setHighlightedRegion ({});
    pane->FindInSource();
    EXPECT_EQ (bar.GetTextField().getText(), "int");
    pane->HideSearchBar (true);
    EXPECT_EQ (extra->GetDocument().GetSearchText(), "");
}
