/*
 * Turns document text into token lines, for the visible rows or for the whole document, and keeps
 * cached reading positions that let the view start near its first row. Lines of the whole document
 * feed the browse tree: they are tokenized, then parsed, then installed with the tree, and the
 * editor's lock guards what is shared. This can be done on private lines and installed afterwards,
 * or in place in one locked run. Moves between search hits use the hit ranges in the document's
 * line records and end in a new caret and selection.
 */
#include "editor/COmbrixCodeEditorComponent.h"
#include "editor/COmbrixCodeEditorComponentPimpl.h"
#include "editor/JavaSourceParser.h"

#include "services/CAutoCriticalSection.h"

#include <algorithm>

//==============================================================================
void COmbrixCodeEditorComponent::TokenizeLines (juce::OwnedArray<CodeEditorLine>* destination, bool expandTabs)
{
    // Held to the end of the method, so the listeners called last run under it too.
    CAutoCriticalSection hold (&lock, {}, lockThresholdMs);

    // This run does what a pending asynchronous one would.
    if (destination == nullptr && pimpl != nullptr)
        pimpl->cancelPendingUpdate();

    const int count = destination != nullptr ? document.getNumLines() : linesOnScreen + 1;
    auto& target = destination != nullptr ? *destination : lines;
    // The range of changed rows starts out empty: with 40 lines on screen it runs from 41 to 0. It
    // stays empty if no row changes, and then nothing is repainted.
    int minChanged = linesOnScreen + 1;
    int maxChanged = 0;

    // Entries are reused while the count fits, because update detects an unchanged row by
    // comparing it with its old tokens. After a rebuild there is nothing to compare with, so all
    // rows count as changed.
    if (target.size() != count)
    {
        target.clear();
        target.ensureStorageAllocated (count);
        for (int i = 0; i < count; ++i)
            target.add (new CodeEditorLine());

        minChanged = 0;
        maxChanged = count;
    }

    const int first = destination != nullptr ? 0 : firstLineOnScreen;
    const int startPos = Position (document, first, 0).getPosition();

    COmbrixCodeDocument::Iterator source (document);

    // The whole document is read from its start; the cached positions are
    // the view's and are never touched from the parse thread.
    if (codeTokeniser != nullptr && destination == nullptr)
    {
        // Entries lie in document order, so the first match from the end is the closest one at or
        // before the first row. It is copied into source, which leaves the cached entry where it
        // stands.
        for (int i = cachedIterators.size(); --i >= 0;)
        {
            if (cachedIterators.getUnchecked (i)->getPosition() <= startPos)
            {
                source = *cachedIterators.getUnchecked (i);
                break;
            }
        }

        // Read on to the token boundary at or just before the first line.
        while (source.getPosition() < startPos)
        {
            // If the first row starts at 120 and a token runs from 110 to 135, the reader goes
            // back to 110, and update then cuts off the ten characters before the row. A read that
            // makes no progress ends the loop as well.
            const auto before = source;
            CJavaCodeTokenizer::ReadToken (source);

            if (source.getPosition() > startPos || source.getPosition() <= before.getPosition())
            {
                source = before;
                break;
            }
        }
    }

    // A width of 1 turns each tab into one space, so offsets in the token text stay equal to
    // character indexes in the document line.
    const int tabSpaces = expandTabs ? GetSafeTabSize() : 1;
    const int selStartLine = selectionStart.getLineNumber();
    const int selEndLine = selectionEnd.getLineNumber();
    TCarriedToken carried;

    // The rows must be done in order, since each update leaves source and carried ready for the
    // next one.
    for (int i = 0; i < count; ++i)
    {
        const int lineNum = first + i;
        auto& line = *target.getUnchecked (i);
        bool changed = line.update (document, lineNum, source, tabSpaces, codeTokeniser != nullptr, &carried);

        int newStart = 0;
        int newEnd = 0;

        // Rows outside the selection get 0 and 0, which also clears an earlier highlight. Inside
        // it, the selection is cut to the row: for a row starting at 200 and a selection starting
        // at 150, the start index is 0, not -50.
        if (selStartLine <= lineNum && lineNum <= selEndLine)
        {
            const int lineStart = Position (document, lineNum, 0).getPosition();
            const int nextStart = Position (document, lineNum + 1, 0).getPosition();
            const auto lineText = document.getLine (lineNum);

            newStart = indexToColumn (juce::jmax (0, selectionStart.getPosition() - lineStart), lineText, tabSpaces);
            newEnd = indexToColumn (juce::jmin (nextStart - lineStart, selectionEnd.getPosition() - lineStart),
                                    lineText, tabSpaces);
        }

        // A moved selection has to repaint the row even when its tokens are the same.
        if (newStart != line.highlightColumnStart || newEnd != line.highlightColumnEnd)
        {
            line.highlightColumnStart = newStart;
            line.highlightColumnEnd = newEnd;
            changed = true;
        }

        if (changed)
        {
            minChanged = juce::jmin (minChanged, i);
            maxChanged = juce::jmax (maxChanged, i);
        }
    }

    if (destination != nullptr)
        return;

    // Rows 3 to 5 with a line height of 16 give y 47 and height 50, which is the rows and one
    // pixel more above and below.
    if (minChanged <= maxChanged)
        repaint (0, lineHeight * minChanged - 1, verticalScrollBar.getX(), lineHeight * (maxChanged - minChanged + 1) + 2);

    // The gutter remembers what it last showed, so an edit that keeps the line count does not
    // repaint it unless the view has scrolled.
    if (gutter != nullptr
        && (gutter->lastNumLines != document.getNumLines() || gutter->firstLine != firstLineOnScreen))
    {
        gutter->lastNumLines = document.getNumLines();
        gutter->firstLine = firstLineOnScreen;
        gutter->repaint();
    }

    CallListeners ([] (Listener& l) { l.LinesRetokenized(); });
}

// Works on the given document and array and takes no lock. When the parser is asked to end, the
// loop stops early and destination holds fewer lines than copy, so its size must be checked before
// it is taken as complete.
void COmbrixCodeEditorComponent::TokenizeText (const juce::String& text, juce::OwnedArray<CodeEditorLine>& destination,
                                               COmbrixCodeDocument& copy)
{
    copy.replaceAllContent (text, false);
    const int count = copy.getNumLines();
    destination.clear();
    destination.ensureStorageAllocated (count);
    COmbrixCodeDocument::Iterator source (copy);
    TCarriedToken carried;
    for (int i = 0; i < count && ! JavaSourceParser::CallerAskedToEnd(); ++i)
        destination.add (new CodeEditorLine())->update (copy, i, source, 1, true, &carried);
}

//==============================================================================
void COmbrixCodeEditorComponent::updateCachedIterators (int maxLineNum)
{
    // The first entry stands at the document start, so a search for a position at or before some
    // row has something to find.
    if (cachedIterators.isEmpty())
        cachedIterators.add (new COmbrixCodeDocument::Iterator (document));

    if (codeTokeniser == nullptr)
        return;

    // Few lines apart near the top, further apart in very long sources, so
    // that the cache stays near 5000 entries.
    const int step = juce::jmax (10, document.getNumLines() / 5000);

    // Each new entry begins as a copy of the last one and reads on by about step lines: 10 in a
    // document of 1000 lines, 40 in one of 200000.
    for (;;)
    {
        const auto& last = *cachedIterators.getLast();
        if (last.getLine() >= maxLineNum)
            break;

        auto* next = cachedIterators.add (new COmbrixCodeDocument::Iterator (last));
        const int targetLine = juce::jmin (maxLineNum, next->getLine() + step);

        for (;;)
        {
            const int before = next->getPosition();
            CJavaCodeTokenizer::ReadToken (*next);

            if (next->getLine() >= targetLine)
                break;

            // At the end of the text the target line can no longer be reached, and without this
            // exit the inner loop would not end.
            if (next->isEOF() || next->getPosition() <= before)
                return;
        }
    }
}

void COmbrixCodeEditorComponent::clearCachedIterators (int firstLineToBeInvalid)
{
    int i = cachedIterators.size();

    while (--i >= 0)
        if (cachedIterators.getUnchecked (i)->getLine() < firstLineToBeInvalid)
            break;

    cachedIterators.removeRange (juce::jmax (0, i - 1), cachedIterators.size());
}

//==============================================================================
bool COmbrixCodeEditorComponent::LineIsSwitchLabel (int lineIndex, const juce::OwnedArray<CodeEditorLine>* tokenLines) const
{
    if (tokenLines == nullptr || ! juce::isPositiveAndBelow (lineIndex, tokenLines->size()))
        return false;

    const auto* entry = tokenLines->getUnchecked (lineIndex);
    if (entry == nullptr)
        return false;
    // The white space of a blank line is the start of the next line's token,
    // not a token of its own: such a line holds none. A line of comment
    // alone holds no code either.
    if (std::all_of (entry->tokens.begin(), entry->tokens.end(), [] (const SyntaxToken& t) {
            return t.text.trim().isEmpty() || t.tokenType == CJavaCodeTokenizer::tokenType_comment;
        }))
        return true;

    TTokenPosition cursor (tokenLines, lineIndex, entry->tokens.size() - 1);

    // "case X: {" is counted from its brace.
    const int brace = FindTokenInLine ("{", lineIndex, tokenLines);
    if (brace >= 0)
        cursor.token = brace;

    // Going backwards, "case X: {" counts the brace, X and case, which makes 3, and "case X:"
    // makes 2. In "case X: i = 1;" the semicolon, the 1 and the equals sign already exceed 2
    // before case is reached, so the line counts as code.
    const int limit = brace >= 0 ? 3 : 2;
    int counted = 0;

    SyntaxToken token;
    cursor.CurrentToken (token);

    for (;;)
    {
        if (token.tokenType != CJavaCodeTokenizer::tokenType_comment && ! token.text.containsChar ('\n'))
        {
            if (token.tokenType == CJavaCodeTokenizer::tokenType_string)
            {
                if (++counted > limit)
                    return false;
            }
            else
            {
                const auto text = token.text.trim();

                if (text != ":")
                {
                    if (++counted > limit)
                        return false;
                    // "default:" is a label as much as "case X:"; neither
                    // holds code a breakpoint could stop at.
                    if (text == "case" || text == "default")
                        return true;
                }
            }
        }

        if (! cursor.PreviousToken (token))
            return false;
    }
}

//==============================================================================
void COmbrixCodeEditorComponent::GoToNextSearchHit (bool forward, bool takeFirstHitOnLine)
{
    const int numLines = document.getNumLines();
    if (numLines == 0)
        return;

    const int caretLine = caretPos.getLineNumber();
    const int startLine = juce::isPositiveAndBelow (caretLine, numLines) ? caretLine : 0;
    const int caretIndex = caretPos.getIndexInLine();

    int line = startLine;
    bool wrapped = false;
    bool moved = false;

    // Each line is visited at most twice: once before and once after wrapping.
    for (int visits = 0; visits <= 2 * numLines + 2; ++visits)
    {
        if (forward && line >= numLines)
        {
            line = 0;
            wrapped = true;
        }
        else if (! forward && line < 0)
        {
            line = numLines - 1;
            wrapped = true;
        }

        const auto* record = document.GetLineRecord (line);
        const auto hits = record != nullptr ? record->searchHitIndexRanges : juce::Array<juce::Range<int>>();

        if (! hits.isEmpty())
        {
            // Once the search has left the caret's line, the nearest hit is the line's first one,
            // or its last when going backwards. This also holds for the caret's own line when it
            // is reached again after wrapping, so a single hit behind the caret is still found.
            if (moved || takeFirstHitOnLine)
            {
                const auto hit = forward ? hits.getFirst() : hits.getLast();
                SelectSearchHit (line, hit.getStart(), hit.getEnd());
                return;
            }

            // On the caret's line, the next hit is one that starts after the
            // caret (the previous one ends before it), however many hits the
            // line holds.
            if (forward)
            {
                for (const auto& hit : hits)
                {
                    if (hit.getStart() > caretIndex)
                    {
                        SelectSearchHit (line, hit.getStart(), hit.getEnd());
                        return;
                    }
                }
            }
            else
            {
                for (int i = hits.size(); --i >= 0;)
                {
                    const auto hit = hits.getReference (i);
                    // The caret stands at the end of a hit just selected, and the strict
                    // comparison passes over that hit. With hits at 4 to 7 and 12 to 15 and the
                    // caret at 15, the first one is chosen.
                    if (hit.getEnd() < caretIndex)
                    {
                        SelectSearchHit (line, hit.getStart(), hit.getEnd());
                        return;
                    }
                }
            }

            line += forward ? 1 : -1;
            moved = true;
            continue;
        }

        // Lines without hits are passed over until the search has wrapped and is back at its start
        // line.
        if (forward ? (line < startLine || ! wrapped) : (line > startLine || ! wrapped))
        {
            line += forward ? 1 : -1;
            moved = true;
            continue;
        }

        return;
    }
}

void COmbrixCodeEditorComponent::SelectSearchHit (int line, int startIndex, int endIndex)
{
    const Position start (document, line, startIndex);
    const Position end (document, line, endIndex);

    // The start has to be set first, without selecting, so that the second move extends the
    // selection from there to the end of the hit.
    moveCaretTo (start, false);
    moveCaretTo (end, true);
    // Typing the search text visits hits far to the right on the way; a hit
    // near the line's start shows the line from its start again.
    ScrollToShowCaretFromLineStart();
    repaint();
}

//==============================================================================
TBrowseInfo COmbrixCodeEditorComponent::ParseBrowseInfo (CDebugComm* debugComm)
{
    // These lines are private to the call, so allLines and browseInfo stay as they are until a
    // result is installed.
    juce::OwnedArray<CodeEditorLine> tokenLines;
    TokenizeLines (&tokenLines, false);
    return ParseTokenLines (tokenLines, debugComm);
}

TBrowseInfo COmbrixCodeEditorComponent::ParseTokenLines (const juce::OwnedArray<CodeEditorLine>& tokenLines,
                                                         CDebugComm* debugComm)
{
    TBrowseInfo tree (debugComm);
    // The parse comes before the lock, so a long one does not hold up other users of the editor's
    // data. The lock is needed only to read the old tree, whose state is carried over.
    tree.ParseVariables (tokenLines);
    CAutoCriticalSection hold (&lock, {}, lockThresholdMs);
    tree.CopyStateFromOld (browseInfo);
    return tree;
}

void COmbrixCodeEditorComponent::InstallBrowseInfo (const TBrowseInfo& tree)
{
    CAutoCriticalSection hold (&lock, {}, lockThresholdMs);
    browseInfo = tree;
}

void COmbrixCodeEditorComponent::InstallParsedSource (const TBrowseInfo& tree,
                                                      juce::OwnedArray<CodeEditorLine>& tokenLines)
{
    // Tree and lines are exchanged under one lock, so a reader that holds it cannot see one
    // without the other. The swap leaves the former lines in tokenLines for the caller.
    CAutoCriticalSection hold (&lock, {}, lockThresholdMs);
    browseInfo = tree;
    allLines.swapWith (tokenLines);
}

TBrowseInfo COmbrixCodeEditorComponent::GetBrowseInfoCopy()
{
    // The copy is complete before the lock is released, so the caller can read it while another
    // tree is being installed.
    CAutoCriticalSection hold (&lock, {}, lockThresholdMs);
    return browseInfo;
}

void COmbrixCodeEditorComponent::RebuildBrowseInfo (CDebugComm* debugComm)
{
    // Held over the whole rebuild because allLines is rewritten in place. TokenizeLines takes the
    // same lock again, so the lock must allow nesting on one thread.
    CAutoCriticalSection hold (&lock, {}, lockThresholdMs);

    TokenizeLines (&allLines, false);

    TBrowseInfo tree (debugComm);
    tree.ParseVariables (allLines);
    // The state must be taken from the old tree before the assignment below replaces it.
    tree.CopyStateFromOld (browseInfo);
    browseInfo = tree;
}
