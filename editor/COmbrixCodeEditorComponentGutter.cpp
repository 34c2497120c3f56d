// The gutter with its breakpoint and execution markers, the breakpoint
// command, and the rules that keep the author's edits off read-only lines.
#include "editor/COmbrixCodeEditorComponent.h"

// Draws only the rows inside the clip area. Each row paints its markers at once but merely
// collects its number, and the numbers are drawn together after the loop.
void COmbrixCodeEditorComponent::GutterComponent::paint (juce::Graphics& g)
{
    const auto& editor = owner;
    const auto& doc = editor.getDocument();

    g.fillAll (editor.findColour (backgroundColourId).overlaidWith (editor.findColour (lineNumberBackgroundId)));

    const int lineH = editor.lineHeight;
    if (lineH <= 0)
        return;

    const auto clip = g.getClipBounds();
    const int firstRow = juce::jmax (0, clip.getY() / lineH);
    // Three limits apply: the token lines held for the view, the clip area, and the line count the
    // gutter last recorded. With 16-pixel rows a clip from 32 to 64 covers rows 2 to 4, as endRow
    // is exclusive.
    const int endRow = juce::jmin (editor.lines.size(), clip.getBottom() / lineH + 1,
                                   lastNumLines - editor.firstLineOnScreen);

    // Numbers shrink with small rows but stop growing at 13: a row of 15 gives 12, a row of 20
    // gives 13.
    const auto numberFont = editor.font.withHeight (juce::jmin (13.0f, (float) lineH * 0.8f));
    const float diameter = (float) (lineH - 4);

    juce::GlyphArrangement numbers;

    for (int row = firstRow; row < endRow; ++row)
    {
        const int line = editor.firstLineOnScreen + row;
        const int top = row * lineH;

        if (auto* record = doc.GetLineRecord (line))
        {
            if (record->breakpoint)
            {
                g.setColour (editor.findColour (breakpointColourId));
                g.fillEllipse (4.0f, (float) (top + 2), diameter, diameter);
            }

            // Drawn after the circle, so on a line with both marks the arrow lies over the
            // breakpoint. Its tip points right, at half the circle's height.
            if (record->executionPoint)
            {
                juce::Path arrow;
                arrow.addTriangle (4.0f, (float) (top + 2),
                                   (float) lineH, (float) top + 2.0f + diameter / 2.0f,
                                   4.0f, (float) (top + lineH - 2));
                g.setColour (editor.findColour (executionPointColourId));
                g.fillPath (arrow);
            }
        }

        // Lines count from 0 internally and from 1 on the screen.
        numbers.addFittedText (numberFont, juce::String (line + 1), 0.0f, (float) top, (float) (getWidth() - 2),
                               (float) lineH, juce::Justification::centredRight, 1, 0.2f);
    }

    // The numbers lie over the markers.
    g.setColour (editor.findColour (lineNumberTextId));
    numbers.draw (g);
}

void COmbrixCodeEditorComponent::GutterComponent::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isLeftButtonDown() || owner.lineHeight <= 0)
        return;

    const int line = juce::roundToInt (e.position.y) / owner.lineHeight + owner.firstLineOnScreen;
    auto& doc = owner.getDocument();

    if (! juce::isPositiveAndBelow (line, doc.getNumLines()) || doc.GetLineRecord (line) == nullptr)
        return;

    // Holds the new state, not the old one. The document is changed before the listeners are
    // called, so a listener that asks it sees the same state as the one it is passed.
    const bool isSet = ! doc.HasBreakpoint (line);
    doc.SetBreakpoint (line, isSet);
    owner.repaint();
    owner.CallListeners ([line, isSet] (Listener& l) { l.BreakpointToggled (line, isSet); });
}

void COmbrixCodeEditorComponent::ToggleBreakpointAtCaret()
{
    // Passing true lets focus in a child component count as the editor's own.
    if (! hasKeyboardFocus (true))
        return;
    ToggleBreakpointOfMenuOrCaretLine();
}

void COmbrixCodeEditorComponent::ToggleBreakpointOfMenuOrCaretLine()
{
    // The remembered line is not cleared here, so it stays in force for the next call; the range
    // test below covers a line that no longer exists.
    const int line = menuLine >= 0 ? menuLine : caretPos.getLineNumber();
    if (! juce::isPositiveAndBelow (line, document.getNumLines()))
        return;

    const bool isSet = ! document.HasBreakpoint (line);
    document.SetBreakpoint (line, isSet);
    CallListeners ([line, isSet] (Listener& l) { l.BreakpointToggled (line, isSet); });
    repaint();
}

bool COmbrixCodeEditorComponent::ClipRangeToEditableLines (Position& start, Position& end)
{
    if (readOnly)
        return false;

    const int numLines = document.getNumLines();
    int first = start.getLineNumber();
    const int last = end.getLineNumber();

    if (first < 0 || first >= numLines || last < 0 || last >= numLines || last < first)
        return false;

    if (document.IsLineReadOnly (first))
    {
        while (first <= last && document.IsLineReadOnly (first))
            ++first;
        if (first > last)
            return false;
        start = Position (document, first, 0);
    }

    // Only the first run of editable lines takes part in the edit.
    for (int line = first + 1; line <= last; ++line)
    {
        if (document.IsLineReadOnly (line))
        {
            const auto* before = document.GetLineRecord (line - 1);
            // The end stops before the line break, so an edit of the range cannot join the
            // read-only line to the one above it.
            end = Position (document, line - 1, before != nullptr ? before->lineLengthWithoutNewLines : 0);
            break;
        }
    }

    return true;
}

bool COmbrixCodeEditorComponent::SelectionTouchesReadOnlyLine() const
{
    const int numLines = document.getNumLines();
    const int first = selectionStart.getLineNumber();
    const int last = selectionEnd.getLineNumber();

    if (! juce::isPositiveAndBelow (first, numLines) || ! juce::isPositiveAndBelow (last, numLines))
        return false;

    // The end line counts even when the selection ends at its column 0, and an empty selection
    // still tests the line it stands on.
    for (int line = first; line <= last; ++line)
        if (document.IsLineReadOnly (line))
            return true;

    return false;
}

bool COmbrixCodeEditorComponent::IsCaretOrSelectionOnReadOnlyLine() const
{
    return readOnly || document.IsLineReadOnly (caretPos.getLineNumber()) || SelectionTouchesReadOnlyLine();
}

bool COmbrixCodeEditorComponent::CanClipSelection() const
{
    Position start (selectionStart), end (selectionEnd);
    // Works on copies, so asking leaves the selection alone. The cast is needed because the
    // clipping method is not const, though it writes only to its two arguments.
    return const_cast<COmbrixCodeEditorComponent*> (this)->ClipRangeToEditableLines (start, end);
}

bool COmbrixCodeEditorComponent::ClipSelectionToEditableLines()
{
    // With nothing read-only involved the selection is kept as it is, even when it is empty.
    if (! IsCaretOrSelectionOnReadOnlyLine())
        return true;

    Position start (selectionStart), end (selectionEnd);
    if (! ClipRangeToEditableLines (start, end))
        return false;

    selectionStart = start;
    selectionEnd = end;

    const int caretLine = caretPos.getLineNumber();
    const int caretIndex = caretPos.getIndexInLine();

    if (caretLine < start.getLineNumber()
        || (caretLine == start.getLineNumber() && caretIndex < start.getIndexInLine()))
        caretPos = start;
    else if (caretLine > end.getLineNumber()
             || (caretLine == end.getLineNumber() && caretIndex > end.getIndexInLine()))
        caretPos = end;

    return true;
}

bool COmbrixCodeEditorComponent::CanCutOrDelete() const
{
    return ! readOnly && selectionStart != selectionEnd && (! SelectionTouchesReadOnlyLine() || CanClipSelection());
}

bool COmbrixCodeEditorComponent::CanPaste() const
{
    // Unlike cutting, pasting needs no selected text. An empty selection on a read-only line is
    // still refused, because clipping that single line leaves nothing.
    return ! readOnly && (! SelectionTouchesReadOnlyLine() || CanClipSelection());
}

// Returns the index of the first matching token, or -1. Comments and strings are passed over, so a
// name that only appears in them is not found.
int COmbrixCodeEditorComponent::FindTokenInLine (const juce::String& text, int lineIndex,
                                                 const juce::OwnedArray<CodeEditorLine>* tokenLines)
{
    if (text.isEmpty() || tokenLines == nullptr || ! juce::isPositiveAndBelow (lineIndex, tokenLines->size()))
        return -1;

    const auto* line = tokenLines->getUnchecked (lineIndex);
    if (line == nullptr)
        return -1;

    for (int i = 0; i < line->tokens.size(); ++i)
    {
        const auto& token = line->tokens.getReference (i);
        if (token.tokenType == CJavaCodeTokenizer::tokenType_comment
            || token.tokenType == CJavaCodeTokenizer::tokenType_string)
            continue;
        // Only the token is trimmed; a search text with white space around it never matches.
        if (token.text.trim() == text)
            return i;
    }

    return -1;
}
