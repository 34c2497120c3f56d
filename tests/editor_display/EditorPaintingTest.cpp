#include "EditorDisplayFixture.h"

namespace
{
const juce::Colour white (0xffffffff);
const juce::Colour readOnlyRow (0xfff0f0f0);
const juce::Colour caretRow (0xffdcdcff);
const juce::Colour executionRow (0xfffee600);
const juce::Colour searchHit (0xfff6b94d);
const juce::Colour selection (0x6642a2c8);

bool Near (juce::Colour a, juce::Colour b)
{
    return std::abs (a.getRed() - b.getRed()) <= 3 && std::abs (a.getGreen() - b.getGreen()) <= 3
           && std::abs (a.getBlue() - b.getBlue()) <= 3;
}

// Lines 0 and 1 generated (read-only), 2 to 4 the author's, 5 generated.
const char* const source = "package demo;\r\n"
                           "public class Demo\r\n"
                           "   int a;\r\n"
                           "   int b;\r\n"
                           "   a == b;\r\n"
                           "}\r\n";
} // namespace

class EditorPaintingTest : public EditorDisplayTest
{
protected:
    void SetUp() override
    {
        EditorDisplayTest::SetUp();
        Load (source);
        MarkReadOnly ({ 0, 1, 5 });
    }

    void MarkReadOnly (std::initializer_list<int> lineIndexes)
    {
        juce::ValueTree info ("line properties");
        for (int line : lineIndexes)
        {
            juce::ValueTree node ("line info");
            node.setProperty ("line number", line, nullptr);
            node.setProperty ("read only", true, nullptr);
            info.appendChild (node, nullptr);
        }
        Document().ReadLineInfo (info);
        Editor().TokenizeLines (nullptr, true);
    }

    juce::Colour RowColour (const juce::Image& image, int row) const
    {
        const auto p = RowProbe (row, 500);
        return image.getPixelAt (p.x, p.y);
    }
};

TEST_F (EditorPaintingTest, RowBackgroundsShowReadOnlyCaretAndExecutionRows)
{
    Editor().moveCaretTo ({ Document(), 3, 0 }, false);
    auto image = Snapshot();
    EXPECT_EQ (RowColour (image, 0), readOnlyRow);
    EXPECT_EQ (RowColour (image, 2), white);
    EXPECT_EQ (RowColour (image, 3), caretRow);
    EXPECT_EQ (RowColour (image, 5), readOnlyRow);

    // The caret on a generated row shows the caret colour there.
    Editor().moveCaretTo ({ Document(), 1, 0 }, false);
    image = Snapshot();
    EXPECT_EQ (RowColour (image, 1), caretRow);
    EXPECT_EQ (RowColour (image, 3), white);

    // The execution row wins over the caret row.
    Document().SetExecutionLine (1);
    image = Snapshot();
    EXPECT_EQ (RowColour (image, 1), executionRow);
    Document().ClearExecutionLines();
    Document().SetExecutionLine (4);
    image = Snapshot();
    EXPECT_EQ (RowColour (image, 4), executionRow);
    EXPECT_EQ (RowColour (image, 1), caretRow);
}

// A row keeps its glyph layout from one paint to the next: a row whose text
// was edited, and a row whose token colours changed, are laid out anew.
TEST_F (EditorPaintingTest, AnEditedOrRecolouredRowIsNotDrawnFromItsKeptLayout)
{
    // Pixels of the row, right of the gutter, that match the test.
    const auto countInRow = [this] (const juce::Image& image, int row, std::function<bool (juce::Colour)> matches)
    {
        int count = 0;
        for (int y = row * 12 + 1; y < row * 12 + 11; ++y)
            for (int x = 50; x < 400; ++x)
                if (matches (image.getPixelAt (x, y)))
                    ++count;
        return count;
    };
    const auto ink = [] (juce::Colour c) { return c.getBrightness() < 0.7f; };
    const auto red = [] (juce::Colour c) { return c.getRed() > 180 && c.getGreen() < 90 && c.getBlue() < 90; };

    const auto before = Snapshot();
    Document().insertText (COmbrixCodeDocument::Position (Document(), 3, 8).getPosition(), " = 4242");
    Editor().TokenizeLines (nullptr, true);
    const auto edited = Snapshot();
    EXPECT_GT (countInRow (edited, 3, ink), countInRow (before, 3, ink) + 20);
    EXPECT_EQ (countInRow (edited, 2, ink), countInRow (before, 2, ink));

    EXPECT_EQ (countInRow (edited, 3, red), 0);
    auto scheme = Editor().getColourScheme();
    scheme.set (CJavaCodeTokenizer::GetTokenTypeName (CJavaCodeTokenizer::tokenType_keyword), juce::Colour (0xffff0000));
    Editor().setColourScheme (scheme);
    const auto recoloured = Snapshot();
    EXPECT_GT (countInRow (recoloured, 3, red), 10) << "\"int\" in the new keyword colour";
}

// The pane shows the editor's rows from the image they were last drawn
// into: a row whose mark changed and that was repainted is drawn anew there,
// as the debugger's stop and resume do it.
TEST_F (EditorPaintingTest, TheWindowShowsAMarkedRowOnceItIsRepainted)
{
    const auto paneRowColour = [this] (int row)
    {
        const auto image = pane->createComponentSnapshot (Editor().getBoundsInParent(), true, 1.0f);
        return RowColour (image, row);
    };
    EXPECT_EQ (paneRowColour (4), white);
    Document().SetExecutionLine (4);
    Editor().RepaintDocumentLine (4);
    EXPECT_EQ (paneRowColour (4), executionRow);
    Document().ClearExecutionLines();
    Editor().RepaintDocumentLine (4);
    EXPECT_EQ (paneRowColour (4), white);
}

TEST_F (EditorPaintingTest, SearchHitsShowOnlyWhileTheSearchBarHasText)
{
    Document().SetSearchText ("==", 3);
    ASSERT_EQ (Document().GetLineRecord (4)->searchHitColumnRanges.size(), 1);

    // The top edge of the hit's rectangle, above the glyphs.
    const auto hitColumn = Document().GetLineRecord (4)->searchHitColumnRanges[0].getStart();
    const juce::Point<int> probe (44 + juce::roundToInt ((hitColumn + 1.0f) * Editor().getCharWidth()), 4 * 12 + 1);

    services.searchText = "==";
    EXPECT_EQ (Snapshot().getPixelAt (probe.x, probe.y), white) << "search bar closed, its text kept";

    services.searchBarVisible = true;
    services.searchText = "";
    EXPECT_EQ (Snapshot().getPixelAt (probe.x, probe.y), white) << "search bar empty";

    services.searchText = "==";
    EXPECT_EQ (Snapshot().getPixelAt (probe.x, probe.y), searchHit);

    // The hit the search has selected shows the selection over its hit colour.
    Editor().selectRegion ({ Document(), 4, hitColumn }, { Document(), 4, hitColumn + 2 });
    Editor().TokenizeLines (nullptr, true);
    const auto selectedHit = Snapshot().getPixelAt (probe.x, probe.y);
    EXPECT_TRUE (Near (selectedHit, searchHit.overlaidWith (selection))) << selectedHit.toDisplayString (true);
}

TEST_F (EditorPaintingTest, SelectionIsDrawnOverTheReadOnlyBackground)
{
    Editor().selectRegion ({ Document(), 0, 0 }, { Document(), 1, 0 });
    Editor().TokenizeLines (nullptr, true);
    auto image = Snapshot();

    // Right of "package demo;" inside the selected line break.
    const int x = 44 + juce::roundToInt (14.5f * Editor().getCharWidth());
    EXPECT_TRUE (Near (image.getPixelAt (x, 6), readOnlyRow.overlaidWith (selection)))
        << image.getPixelAt (x, 6).toDisplayString (true);
    EXPECT_EQ (RowColour (image, 0), readOnlyRow) << "the selection ends with the line";
}

TEST_F (EditorPaintingTest, ScreenshotOfAGeneratedClassWhileDebugging)
{
    Load ("package demo;\r\n"
          "\r\n"
          "import ombrix.core.*;\r\n"
          "\r\n"
          "public class Demo extends OmbrixModule\r\n"
          "{\r\n"
          "   public Demo()\r\n"
          "   {\r\n"
          "      super (\"Demo\");\r\n"
          "   }\r\n"
          "\r\n"
          "   // user code\r\n"
          "   double gain = 0.5;\r\n"
          "   @Override\r\n"
          "   public void ProcessSample()\r\n"
          "   {\r\n"
          "      out.SetValue (in.GetValue() * gain);\r\n"
          "   }\r\n"
          "}\r\n");
    MarkReadOnly ({ 0, 2, 4, 5, 6, 7, 8, 9, 13, 14, 15, 17, 18 });
    // The breakpoint apart from the execution row, so that a person sees
    // both markers in the screenshot.
    Document().SetBreakpoint (12, true);
    Document().SetExecutionLine (16);
    Document().SetSearchText ("gain", 3);
    services.searchBarVisible = true;
    services.searchText = "gain";
    Editor().moveCaretTo ({ Document(), 12, 10 }, false);
    Editor().TokenizeLines (nullptr, true);
    Pump (50);

    const auto image = Snapshot();
    SaveScreenshot (image, "code_editor_debugging");
    EXPECT_EQ (RowColour (image, 16), executionRow);
    EXPECT_EQ (RowColour (image, 12), caretRow);
    EXPECT_EQ (RowColour (image, 4), readOnlyRow);
    EXPECT_EQ (RowColour (image, 11), white);
}

// The caret row has its own background, so a caret that changes lines
// repaints the whole view; moving along the line repaints at most its row.
// What is counted is the editor's own repaint requests, seen through a cached
// image: paint clips would also hold exposures by other windows on a shared
// display, which are not the editor's doing.
TEST_F (EditorDisplayTest, OnlyACaretThatChangesLinesRepaintsTheWholeView)
{
    struct RepaintRecorder : public juce::CachedComponentImage
    {
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override
        {
            wholeRequested = true;
            return true;
        }
        bool invalidate (const juce::Rectangle<int>& area) override
        {
            areas.add (area);
            return true;
        }
        void releaseResources() override {}

        bool wholeRequested = false;
        juce::Array<juce::Rectangle<int>> areas;
    };

    COmbrixCodeDocument document;
    CJavaCodeTokenizer tokenizer;
    document.insert ("int a = 1;\r\nint b = 2;\r\nint c = 3;\r\n", 0, false);
    COmbrixCodeEditorComponent editor (document, &tokenizer, &services);
    auto* recorder = new RepaintRecorder();
    editor.setCachedComponentImage (recorder); // owned by the editor
    editor.setSize (400, 200);
    editor.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    editor.setVisible (true);

    auto clear = [&] {
        recorder->wholeRequested = false;
        recorder->areas.clear();
    };
    auto requestedWholeView = [&] {
        bool whole = recorder->wholeRequested;
        for (const auto& area : recorder->areas)
            whole = whole || area.getHeight() > 2 * editor.getLineHeight();
        return whole;
    };

    // Waits until the whole-view repaints of opening are done (the caret's
    // blinking goes on).
    auto settle = [&] {
        for (int i = 0; i < 20; ++i)
        {
            clear();
            Pump (150);
            if (! requestedWholeView())
                return;
        }
    };

    settle();
    clear();
    editor.moveCaretTo ({ document, 1, 3 }, false);
    Pump (200);
    EXPECT_TRUE (requestedWholeView());

    settle();
    clear();
    editor.moveCaretTo ({ document, 1, 6 }, false);
    editor.moveCaretTo ({ document, 1, 2 }, false);
    Pump (200);
    EXPECT_FALSE (requestedWholeView());
}
