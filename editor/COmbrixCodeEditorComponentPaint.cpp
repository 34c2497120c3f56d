/*
 * Paints the editor in layers from back to front: background, row colours, search hits, selection,
 * then text. The paint method turns the clip area into a range of screen rows, gathers the
 * rectangles to fill and leaves each row's text to CodeEditorLine::draw. Screen rows and document
 * lines are numbered separately, and firstLineOnScreen converts between them. Each line keeps its
 * last text layout in `drawn` and rebuilds it only when tokens, colours, font or width differ, so
 * drawing updates that cache although the method is const.
 */
#include "editor/COmbrixCodeEditorComponent.h"

namespace
{
// The colour set on the editor or its look and feel; a look and feel that does
// not know the editor's own ids gets the designer's defaults.
juce::Colour EditorColour (const juce::Component& editor, int colourId, juce::uint32 fallback)
{
    // Asking first matters because findColour on an ID that nobody has set yields black.
    if (editor.isColourSpecified (colourId) || editor.getLookAndFeel().isColourSpecified (colourId))
        return editor.findColour (colourId);
    return juce::Colour (fallback);
}

// The rectangle over columns [startColumn, endColumn) of a row, a little
// larger than the glyphs so that neighbouring hits do not touch.
juce::Rectangle<float> ColumnRect (int startColumn, int endColumn, float x0, float charWidth, int row, int lineHeight)
{
    // For columns 3 to 5 with x0 40, charWidth 8, row 2 and lineHeight 16, this gives x 63, y
    // 31.5, width 17.5 and height 17, around glyphs that span 64 to 80.
    return { (float) startColumn * charWidth + x0 - 1.0f,
             (float) (row * lineHeight) - 0.5f,
             (float) (endColumn - startColumn) * charWidth + 1.5f,
             (float) lineHeight + 1.0f };
}
} // namespace

void CodeEditorLine::draw (const COmbrixCodeEditorComponent& editor, juce::Graphics& g, const juce::Font& fontToUse,
                           float rightClip, float x, int y, int lineH, float characterWidth) const
{
    // The tokens that start left of the clip's right edge are drawn.
    int count = 0, column = 0;
    for (const auto& token : tokens)
    {
        // A token that begins before the edge is taken whole. With x 0, a width of 8 and the clip
        // at 40, a token at column 5 is still drawn and one at column 6 ends the loop.
        if (x + (float) column * characterWidth > rightClip)
            break;
        column += token.length;
        ++count;
    }
    if (count == 0)
        return;

    // The 10 spare pixels keep small differences in measured text width from wrapping the last
    // word.
    const juce::Rectangle<float> area (x, (float) y, (float) column * characterWidth + 10.0f, (float) lineH);
    if (! g.clipRegionIntersects (area.getSmallestIntegerContainer()))
        return;

    // Laying a line's glyphs out costs more than drawing them; an unchanged
    // line (the rows around a debugger stop, a repaint of the caret's row)
    // draws the layout it made last time.
    bool same = drawn != nullptr && drawn->tokens.size() == count && drawn->width == area.getWidth()
                && drawn->font == fontToUse;
    // Colours are compared as well as token types, so a changed colour scheme rebuilds the layout.
    // Position is not compared, because it is applied only when drawing; a line that merely
    // scrolls to another row keeps its layout.
    for (int i = 0; same && i < count; ++i)
        same = drawn->tokens.getReference (i) == tokens.getReference (i)
               && drawn->colours.getReference (i) == editor.getColourForTokenType (tokens.getReference (i).tokenType);

    if (! same)
    {
        if (drawn == nullptr)
            drawn = std::make_unique<TDrawnLayout>();
        drawn->tokens.clearQuick();
        drawn->colours.clearQuick();
        juce::AttributedString text;
        text.setJustification (juce::Justification::centredLeft);
        for (int i = 0; i < count; ++i)
        {
            const auto& token = tokens.getReference (i);
            const auto colour = editor.getColourForTokenType (token.tokenType);
            // Line endings are cut off, since the layout would otherwise start a second line.
            text.append (token.text.initialSectionNotContaining ("\r\n"), fontToUse, colour);
            drawn->tokens.add (token);
            drawn->colours.add (colour);
        }
        drawn->font = fontToUse;
        drawn->width = area.getWidth();
        drawn->layout.createLayout (text, area.getWidth());
    }
    drawn->layout.draw (g, area);
}

void COmbrixCodeEditorComponent::paint (juce::Graphics& g)
{
    // Filled before the clip is narrowed, so the background also covers the gutter and the scroll
    // bar area, which the later layers leave alone.
    g.fillAll (EditorColour (*this, backgroundColourId, 0xffffffff));

    const int gutterSize = getGutterSize();
    g.reduceClipRegion (gutterSize, 0, verticalScrollBar.getX() - gutterSize, horizontalScrollBar.getY());

    // The row calculations below divide by lineHeight.
    if (lineHeight <= 0)
        return;

    g.setFont (font);

    const auto clip = g.getClipBounds();
    // With lineHeight 16 and a clip from y 40 to 100, the rows are 2 to 6. The cap at lines.size()
    // is what allows getUnchecked in the loops below.
    const int firstRow = juce::jmax (0, clip.getY() / lineHeight);
    const int endRow = juce::jmin (lines.size(), clip.getBottom() / lineHeight + 1);
    // The x position of column 0: with a gutter of 40, charWidth 8 and xOffset 3 it is 16, so
    // three columns lie hidden behind the gutter.
    const float x0 = (float) gutterSize - charWidth * (float) xOffset;
    const int caretLine = caretPos.getLineNumber();

    const bool showHits = GetGlobalsServer() != nullptr
                          && IsSearchBarVisible()
                          && GetSearchText().isNotEmpty();

    juce::RectangleList<float> hitRects;
    // -1 equals no row, so nothing is filled when no visible line holds the execution point.
    int executionRow = -1;

    // Covers the whole screen, not just the clip; the cap gives -1 for an empty document, and the
    // loop does not run.
    const int lastLine = juce::jmin (firstLineOnScreen + 1 + getHeight() / lineHeight, document.getNumLines() - 1);
    for (int i = firstLineOnScreen; i <= lastLine; ++i)
    {
        const auto* record = document.GetLineRecord (i);
        if (record == nullptr)
            continue;

        for (const auto& range : record->searchHitColumnRanges)
            hitRects.add (ColumnRect (range.getStart(), range.getEnd(), x0, charWidth, i - firstLineOnScreen, lineHeight));

        if (record->executionPoint)
            executionRow = i - firstLineOnScreen;
    }

    const auto executionColour = EditorColour (*this, executionLineColourId, 0xfffee600);
    const auto readOnlyColour = EditorColour (*this, readOnlyLineColourId, 0xfff0f0f0);
    const auto caretLineColour = EditorColour (*this, caretLineColourId, 0xffdcdcff);

    juce::RectangleList<float> selectionRects;

    for (int row = firstRow; row < endRow; ++row)
    {
        const auto& line = *lines.getUnchecked (row);
        const juce::Rectangle<float> rowRect (x0, (float) (row * lineHeight), (float) getWidth() - x0, (float) lineHeight);
        const int docLine = firstLineOnScreen + row;

        // The execution point outranks the other fills, and the caret's colour outranks the
        // read-only one.
        if (row == executionRow)
        {
            g.setColour (executionColour);
            g.fillRect (rowRect);
        }
        else if (line.readOnly)
        {
            g.setColour (docLine == caretLine ? caretLineColour : readOnlyColour);
            g.fillRect (rowRect);
        }
        else if (docLine == caretLine)
        {
            g.setColour (caretLineColour);
            g.fillRect (rowRect);
        }

        if (line.highlightColumnStart < line.highlightColumnEnd)
            selectionRects.add (ColumnRect (line.highlightColumnStart, line.highlightColumnEnd, x0, charWidth, row, lineHeight));
    }

    if (showHits && ! hitRects.isEmpty())
    {
        g.setColour (EditorColour (*this, searchHitColourId, 0xfff6b94d));
        g.fillRectList (hitRects);
    }

    if (! selectionRects.isEmpty())
    {
        // Drawn over the hits; the fallback colour is partly transparent, so a selected hit still
        // shows.
        g.setColour (EditorColour (*this, highlightColourId, 0x6642a2c8));
        g.fillRectList (selectionRects);
    }

    const float rightClip = (float) clip.getRight();
    // Text needs its own pass after all the fills, because the hit and selection rectangles reach
    // half a pixel into the neighbouring rows.
    for (int row = firstRow; row < endRow; ++row)
        lines.getUnchecked (row)->draw (*this, g, font, rightClip, x0, row * lineHeight, lineHeight, charWidth);
}
