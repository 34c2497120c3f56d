#include "editor/COmbrixCodeDocument.h"
#include "editor/COmbrixCodeDocumentTagIndex.h"
#include "platform/SlicedRelease.h"
#include "platform/TranslationTable.h"

namespace
{
    // A line owns its tag: a tree that no one else holds (a tag made for the
    // line and handed over) is kept as it is, any other is copied, so that
    // later changes on either side stay apart. The generator tags most of its
    // lines, and a large module has hundreds of thousands.
    juce::ValueTree OwnedTag (juce::ValueTree&& tag)
    {
        if (! tag.isValid())
            return {};
        if (tag.getReferenceCount() == 1)
            return std::move (tag);
        return tag.createCopy();
    }

    // Cuts text into line records: after each "\n", each "\r\n" and each "\r"
    // not followed by "\n". A break at the very end makes no empty record.
    void CutIntoLines (juce::Array<COmbrixCodeDocumentLine*>& out, const juce::String& text,
                       bool readOnly, const juce::ValueTree& lineProperties)
    {
        auto t = text.getCharPointer();
        auto lineStart = t;
        int charsInLine = 0;
        int startInText = 0;

        auto finishLine = [&] (juce::String::CharPointerType end)
        {
            auto* record = new COmbrixCodeDocumentLine();
            record->line = juce::String (lineStart, end);
            record->lineStartInFile = startInText;
            record->readOnly = readOnly;
            if (lineProperties.isValid())
                record->lineProperties = lineProperties.createCopy();
            record->UpdateLength();
            out.add (record);
            startInText += charsInLine;
            charsInLine = 0;
            lineStart = end;
        };

        while (! t.isEmpty())
        {
            auto c = t.getAndAdvance();
            ++charsInLine;
            if (c == '\r' && *t == '\n')
            {
                ++t;
                ++charsInLine;
                finishLine (t);
            }
            else if (c == '\r' || c == '\n')
            {
                finishLine (t);
            }
        }
        if (charsInLine > 0)
            finishLine (t);
    }

    bool IsTokenCharacter (juce::juce_wchar c) noexcept
    {
        return juce::CharacterFunctions::isLetterOrDigit (c) || c == '_';
    }

    // Word breaks stop where the kind of character changes.
    int CharacterKind (juce::juce_wchar c) noexcept
    {
        if (IsTokenCharacter (c))
            return 2;
        return juce::CharacterFunctions::isWhitespace (c) ? 0 : 1;
    }

    bool IsLineBreak (juce::juce_wchar c) noexcept { return c == '\r' || c == '\n'; }
}

// Text whose only line break is a final "\n": one whole line.
bool COmbrixCodeDocument::IsOneWholeLine (const juce::String& text) noexcept
{
    const auto* bytes = text.toRawUTF8();
    const auto size = text.getNumBytesAsUTF8();
    if (size == 0 || bytes[size - 1] != '\n')
        return false;
    for (size_t i = 0; i + 1 < size; ++i)
        if (bytes[i] == '\r' || bytes[i] == '\n')
            return false;
    return true;
}

//==============================================================================
void COmbrixCodeDocumentLine::UpdateLength() noexcept
{
    lineLength = 0;
    lineLengthWithoutNewLines = 0;
    for (auto t = line.getCharPointer();;)
    {
        auto c = t.getAndAdvance();
        if (c == 0)
            break;
        ++lineLength;
        if (! IsLineBreak (c))
            lineLengthWithoutNewLines = lineLength;
    }
}

//==============================================================================
// A text step in an undo history reaches its document only through this link,
// so the document can retire all its steps at once: when it is destroyed
// (the external history outlives it) and when its text changes past the
// history, which leaves the steps' offsets pointing at the wrong text.
struct COmbrixCodeDocument::HistoryLink : public juce::ReferenceCountedObject
{
    explicit HistoryLink (COmbrixCodeDocument* d) : document (d) {}
    COmbrixCodeDocument* document;
};

// The part that insertion and deletion steps share: the document keeps a list
// of its live steps, so that it can tell what the next undo or redo would do
// to its lines before letting the history replay it.
struct COmbrixCodeDocument::TextStep : public juce::UndoableAction
{
    TextStep (HistoryLink* l, bool insertion, int start, const juce::String& t)
        : link (l), isInsertion (insertion), startIndex (start), text (t) {}

    ~TextStep() override
    {
        if (auto* d = link->document)
            d->liveSteps.removeFirstMatchingValue (this);
    }

    void Apply (bool forward)
    {
        if (auto* d = link->document)
        {
            const juce::ScopedValueSetter<bool> applying (d->applyingHistory, true);
            d->currentActionIndex += forward ? 1 : -1;
            applied = forward;
            if (isInsertion == forward)
                d->insert (text, startIndex, false);
            else
                d->remove (startIndex, startIndex + text.length(), false, false);
        }
    }

    // A retired step does nothing; it must not fail, or the history would
    // throw away every other step with it.
    bool perform() override { Apply (true); return true; }
    bool undo() override    { Apply (false); return true; }
    int getSizeInUnits() override { return text.length() + 32; }

    juce::ReferenceCountedObjectPtr<HistoryLink> link;
    const bool isInsertion;
    const int startIndex;
    const juce::String text;   // the inserted text, or the removed one
    bool applied = false;
    int group = 0;             // steps of one transaction share it
};

//==============================================================================
COmbrixCodeDocument::COmbrixCodeDocument()
    : historyLink (new HistoryLink (this))
{
}

COmbrixCodeDocument::~COmbrixCodeDocument()
{
    tagIndex.reset();
    historyLink->document = nullptr;
    for (auto* p : positionsToMaintain)
        p->owner = nullptr;
}

void COmbrixCodeDocument::RetireTextHistory()
{
    // Only steps hold the link besides the document: with none there is no
    // step to cut off, and a generator that writes line after line makes no
    // new link for each.
    if (historyLink->getReferenceCount() > 1)
    {
        historyLink->document = nullptr;
        historyLink = new HistoryLink (this);
    }
    liveSteps.clear();
    undoManager.clearUndoHistory();
}

void COmbrixCodeDocument::addListener (Listener* listener)
{
    listeners.addIfNotAlreadyThere (listener);
}

void COmbrixCodeDocument::removeListener (Listener* listener)
{
    listeners.removeAllInstancesOf (listener);
}

//==============================================================================
juce::String COmbrixCodeDocument::getAllContent() const
{
    juce::MemoryOutputStream text;
    for (auto* l : lines)
        text << l->line;
    return text.toString();
}

juce::String COmbrixCodeDocument::getTextBetween (const Position& start, const Position& end) const
{
    if (end.getPosition() <= start.getPosition())
        return {};

    auto startLine = start.getLineNumber();
    auto endLine = end.getLineNumber();
    if (startLine == endLine)
        return getLine (startLine).substring (start.getIndexInLine(), end.getIndexInLine());

    juce::MemoryOutputStream text;
    text << getLine (startLine).substring (start.getIndexInLine());
    for (int i = startLine + 1; i < endLine; ++i)
        text << getLine (i);
    text << getLine (endLine).substring (0, end.getIndexInLine());
    return text.toString();
}

juce::String COmbrixCodeDocument::getLine (int lineIndex) const noexcept
{
    if (auto* l = lines[lineIndex])
        return l->line;
    return {};
}

int COmbrixCodeDocument::getNumCharacters() const noexcept
{
    jassert (lines.isEmpty() ? numCharacters == 0 : numCharacters >= 0);
    return numCharacters;
}

int COmbrixCodeDocument::getMaximumLineLength() noexcept
{
    if (maximumLineLength < 0)
    {
        maximumLineLength = 0;
        for (auto* l : lines)
            maximumLineLength = juce::jmax (maximumLineLength, l->lineLength);
    }
    return maximumLineLength;
}

int COmbrixCodeDocument::GetLineStart (int lineIndex) const noexcept
{
    if (auto* l = lines[lineIndex])
        return StartOfLine (lineIndex);
    return getNumCharacters();
}

int COmbrixCodeDocument::GetEndOfLineText (int lineIndex) const noexcept
{
    if (auto* l = lines[lineIndex])
        return StartOfLine (lineIndex) + l->lineLengthWithoutNewLines;
    return getNumCharacters();
}

//==============================================================================
COmbrixCodeDocument::Position COmbrixCodeDocument::findWordBreakAfter (const Position& position) const noexcept
{
    constexpr int maximumDistance = 256;
    auto p = position;
    int moved = 0;

    // Blanks first (a line break only as the very first character); when
    // there were none, the run of one kind of character and the blanks after it.
    while (moved < maximumDistance && juce::CharacterFunctions::isWhitespace (p.getCharacter())
           && (moved == 0 || ! IsLineBreak (p.getCharacter())))
    {
        ++moved;
        p.moveBy (1);
    }

    if (moved == 0)
    {
        auto kind = CharacterKind (p.getCharacter());
        while (moved < maximumDistance && kind == CharacterKind (p.getCharacter()))
        {
            ++moved;
            p.moveBy (1);
        }
        while (moved < maximumDistance && juce::CharacterFunctions::isWhitespace (p.getCharacter())
               && ! IsLineBreak (p.getCharacter()))
        {
            ++moved;
            p.moveBy (1);
        }
    }
    return p;
}

COmbrixCodeDocument::Position COmbrixCodeDocument::findWordBreakBefore (const Position& position) const noexcept
{
    constexpr int maximumDistance = 256;
    auto p = position;
    int moved = 0;
    bool stoppedAtLineStart = false;

    while (moved < maximumDistance)
    {
        auto c = p.movedBy (-1).getCharacter();
        if (IsLineBreak (c))
        {
            stoppedAtLineStart = true;
            if (moved > 0)
                break;
        }
        if (! juce::CharacterFunctions::isWhitespace (c))
            break;
        p.moveBy (-1);
        ++moved;
    }

    if (moved < maximumDistance && ! stoppedAtLineStart)
    {
        auto kind = CharacterKind (p.movedBy (-1).getCharacter());
        while (moved < maximumDistance && kind == CharacterKind (p.movedBy (-1).getCharacter()))
        {
            p.moveBy (-1);
            ++moved;
        }
    }
    return p;
}

void COmbrixCodeDocument::findTokenContaining (const Position& pos, Position& start, Position& end) const noexcept
{
    end = pos;
    while (IsTokenCharacter (end.getCharacter()))
        end.moveBy (1);

    start = end;
    while (start.getIndexInLine() > 0 && IsTokenCharacter (start.movedBy (-1).getCharacter()))
        start.moveBy (-1);
}

void COmbrixCodeDocument::findLineContaining (const Position& pos, Position& start, Position& end) const noexcept
{
    start.setLineAndIndex (pos.getLineNumber(), 0);
    end.setLineAndIndex (pos.getLineNumber() + 1, 0);
}

//==============================================================================
void COmbrixCodeDocument::insertText (const Position& position, const juce::String& text)
{
    insert (text, position.getPosition(), true);
}

void COmbrixCodeDocument::insertText (int insertIndex, const juce::String& text)
{
    insert (text, insertIndex, true);
}

void COmbrixCodeDocument::deleteSection (const Position& startPosition, const Position& endPosition)
{
    remove (startPosition.getPosition(), endPosition.getPosition(), true, false);
}

void COmbrixCodeDocument::deleteSection (int startIndex, int endIndex)
{
    remove (startIndex, endIndex, true, false);
}

void COmbrixCodeDocument::replaceAllContent (const juce::String& newContent, bool undoable)
{
    remove (0, getNumCharacters(), undoable, false);
    insert (newContent, 0, undoable);
}

int COmbrixCodeDocument::insert (const juce::String& text, int insertIndex, bool undoable,
                                 bool readOnly, juce::ValueTree lineProperties)
{
    if (text.isEmpty())
        return -1;

    // Offsets past the end mean the end: the step recorded for undo must
    // name the place where the text really went.
    Position at (*this, insertIndex);

    if (undoable)
    {
        PerformStep (new TextStep (historyLink.get(), true, at.getPosition(), text));
        return at.getLineNumber();
    }

    if (! applyingHistory)
        RetireTextHistory();
    return InsertNow (text, at.getPosition(), readOnly, std::move (lineProperties));
}

void COmbrixCodeDocument::remove (int startIndex, int endIndex, bool undoable, bool keepEndLine)
{
    if (endIndex <= startIndex)
        return;
    auto start = Position (*this, startIndex).getPosition();
    auto end = Position (*this, endIndex).getPosition();
    if (end <= start)
        return;

    if (undoable)
    {
        PerformStep (new TextStep (historyLink.get(), false, start,
                                   getTextBetween (Position (*this, start), Position (*this, end))));
        return;
    }

    if (! applyingHistory)
        RetireTextHistory();
    RemoveNow (start, end, keepEndLine);
}

int COmbrixCodeDocument::InsertNow (const juce::String& text, int insertIndex,
                                    bool readOnly, juce::ValueTree lineProperties)
{
    Position at (*this, insertIndex);
    auto lineIndex = at.getLineNumber();
    auto* old = lines[lineIndex];

    if (old != nullptr && at.getIndexInLine() == 0 && IsOneWholeLine (text))
        return InsertWholeLineBefore (text, lineIndex, insertIndex, readOnly, std::move (lineProperties));

    juce::String combined = old == nullptr ? text
                                           : old->line.substring (0, at.getIndexInLine()) + text
                                                 + old->line.substring (at.getIndexInLine());

    juce::Array<COmbrixCodeDocumentLine*> newLines;
    CutIntoLines (newLines, combined,
                  old != nullptr && old->readOnly,
                  old != nullptr ? old->lineProperties : juce::ValueTree());

    // The longest line is known still unless the line cut up was it: the
    // editor asks after every change, and a generator inserts thousands.
    if (maximumLineLength >= 0 && (old == nullptr || old->lineLength < maximumLineLength))
    {
        for (auto* l : newLines)
            maximumLineLength = juce::jmax (maximumLineLength, l->lineLength);
    }
    else
    {
        maximumLineLength = -1;
    }

    auto* first = newLines.getFirst();
    first->lineStartInFile = old != nullptr ? StartOfLine (lineIndex) : 0;
    if (old != nullptr)
        UnindexTag (old);
    first->readOnly = readOnly;
    first->breakpoint = old != nullptr && old->breakpoint;
    first->lineProperties = OwnedTag (std::move (lineProperties));

    // A line whose text changes keeps its place, and so does every other:
    // only lines coming or going move those after them.
    if (old != nullptr)
        lines.set (lineIndex, first, true);
    else
        lines.add (first);
    first->lineIndex = lineIndex;
    for (int i = 1; i < newLines.size(); ++i)
        lines.insert (lineIndex + i, newLines.getUnchecked (i));
    if (newLines.size() > 1)
        countedLineIndices = juce::jmin (countedLineIndices, lineIndex + 1);

    for (auto* l : newLines)
    {
        UpdateSearchHits (*l);
        IndexTag (l);
    }

    auto length = text.length();
    numCharacters += length;
    UpdateLineStarts (lineIndex);
    CheckLastLineStatus();

    for (auto* p : positionsToMaintain)
        if (p->getPosition() >= insertIndex)
            p->setPosition (p->getPosition() + length);

    for (int i = listeners.size(); --i >= 0;)
        if (auto* l = listeners[i])
            l->codeDocumentTextInserted (text, insertIndex);

    return lineIndex;
}

// What the general insertion does when one whole line goes in front of a
// line, without cutting the joined text into lines again: the new line takes
// the old one's breakpoint, the old line keeps its text, flag and tag as its
// new record would (an empty last line becomes a fresh one), and no record
// but the new one is made. The generator writes every line this way.
int COmbrixCodeDocument::InsertWholeLineBefore (const juce::String& text, int lineIndex, int insertIndex,
                                                bool readOnly, juce::ValueTree lineProperties)
{
    auto* old = lines.getUnchecked (lineIndex);
    auto* added = new COmbrixCodeDocumentLine();
    added->line = text;
    added->UpdateLength();
    added->lineStartInFile = StartOfLine (lineIndex);
    added->readOnly = readOnly;
    added->breakpoint = old->breakpoint;
    added->lineProperties = OwnedTag (std::move (lineProperties));

    if (maximumLineLength >= 0 && old->lineLength < maximumLineLength)
        maximumLineLength = juce::jmax (maximumLineLength, added->lineLength);
    else
        maximumLineLength = -1;

    old->breakpoint = false;
    old->executionPoint = false;
    if (old->lineLength == 0 && lineIndex == lines.size() - 1)
    {
        UnindexTag (old);
        old->readOnly = false;
        old->lineProperties = {};
    }

    lines.insert (lineIndex, added);
    countedLineIndices = juce::jmin (countedLineIndices, lineIndex);
    numCharacters += added->lineLength;
    IndexTag (added);
    UpdateSearchHits (*added);
    UpdateSearchHits (*old);
    UpdateLineStarts (lineIndex);
    CheckLastLineStatus();

    // A kept position at or after the new line stays in its line, which has
    // moved down one: no search, since the lines after it may not be counted.
    const auto length = added->lineLength;
    for (auto* p : positionsToMaintain)
        if (p->characterPos >= insertIndex)
        {
            p->characterPos += length;
            ++p->line;
        }

    for (int i = listeners.size(); --i >= 0;)
        if (auto* l = listeners[i])
            l->codeDocumentTextInserted (text, insertIndex);

    return lineIndex;
}

void COmbrixCodeDocument::RemoveNow (int startIndex, int endIndex, bool keepEndLine)
{
    Position start (*this, startIndex);
    Position end (*this, endIndex);

    auto startLine = start.getLineNumber();
    auto endLine = end.getLineNumber();
    auto* first = lines.getUnchecked (startLine);

    // The longest line is known still unless a line that changes was it:
    // the editor asks after every edit, and a module has many lines.
    for (int i = startLine; i <= endLine && maximumLineLength >= 0; ++i)
        if (lines.getUnchecked (i)->lineLength >= maximumLineLength)
            maximumLineLength = -1;
    numCharacters -= endIndex - startIndex;

    if (startLine == endLine)
    {
        first->line = first->line.substring (0, start.getIndexInLine()) + first->line.substring (end.getIndexInLine());
        first->UpdateLength();
    }
    else
    {
        auto* last = lines.getUnchecked (endLine);
        auto joined = first->line.substring (0, start.getIndexInLine()) + last->line.substring (end.getIndexInLine());
        // Taking each of the lines out of the tag index costs a look-up of its
        // tag: when most of the document goes (a closing project empties a
        // module source of some hundred thousand lines), the index goes
        // instead, and what stays is indexed again when next asked for.
        if (2 * (endLine - startLine) > lines.size())
            DropTagIndex();

        if (keepEndLine)
        {
            last->line = joined;
            last->lineStartInFile = StartOfLine (startLine);
            last->UpdateLength();
            for (int i = startLine; i < endLine; ++i)
                UnindexTag (lines.getUnchecked (i));
            TakeOutLines (startLine, endLine - startLine);
            countedLineIndices = juce::jmin (countedLineIndices, startLine);
        }
        else
        {
            first->line = joined;
            first->UpdateLength();
            for (int i = startLine + 1; i <= endLine; ++i)
                UnindexTag (lines.getUnchecked (i));
            TakeOutLines (startLine + 1, endLine - startLine);
            countedLineIndices = juce::jmin (countedLineIndices, startLine + 1);
        }
    }

    if (maximumLineLength >= 0)
        maximumLineLength = juce::jmax (maximumLineLength, lines.getUnchecked (startLine)->lineLength);
    UpdateLineStarts (startLine);
    CheckLastLineStatus();

    auto total = getNumCharacters();
    auto removed = endIndex - startIndex;
    for (auto* p : positionsToMaintain)
    {
        if (p->getPosition() > startIndex)
            p->setPosition (juce::jmax (startIndex, p->getPosition() - removed));
        if (p->getPosition() > total)
            p->setPosition (total);
    }

    for (int i = listeners.size(); --i >= 0;)
        if (auto* l = listeners[i])
            l->codeDocumentTextDeleted (startIndex, endIndex);
}

void COmbrixCodeDocument::TakeOutLines (int start, int count)
{
    // A few hundred lines go at once; most of a big source (a closing
    // project empties it) goes a slice at a time.
    constexpr size_t linesPerSlice = 8192;
    if ((size_t) count <= linesPerSlice)
    {
        lines.removeRange (start, count);
        return;
    }
    std::vector<std::unique_ptr<COmbrixCodeDocumentLine>> records;
    records.reserve ((size_t) count);
    for (int i = start; i < start + count; ++i)
        records.emplace_back (lines.getUnchecked (i));
    lines.removeRange (start, count, false);
    ReleaseInSlices (std::move (records), linesPerSlice);
}

void COmbrixCodeDocument::UpdateLineStarts (int fromLine) noexcept
{
    countedLineStarts = juce::jlimit (0, countedLineStarts, fromLine);
}

int COmbrixCodeDocument::StartOfLine (int lineIndex) const noexcept
{
    countedLineStarts = juce::jmin (countedLineStarts, lines.size());
    for (; countedLineStarts <= lineIndex; ++countedLineStarts)
    {
        auto* previous = lines[countedLineStarts - 1];
        lines.getUnchecked (countedLineStarts)->lineStartInFile =
            previous == nullptr ? 0 : previous->lineStartInFile + previous->lineLength;
    }
    return lines.getUnchecked (lineIndex)->lineStartInFile;
}

int COmbrixCodeDocument::FindLineCountingOn (int characterIndex) const noexcept
{
    int line = juce::jmax (0, juce::jmin (countedLineStarts, lines.size()) - 1);
    StartOfLine (line);
    while (line + 1 < lines.size() && StartOfLine (line + 1) <= characterIndex)
        ++line;
    return line;
}

void COmbrixCodeDocument::CheckLastLineStatus()
{
    while (! lines.isEmpty())
    {
        auto* last = lines.getLast();
        auto* previous = lines[lines.size() - 2];
        if (last->lineLength == 0 && (previous == nullptr || ! previous->EndsWithLineBreak()))
        {
            UnindexTag (last);
            lines.removeLast();
            countedLineIndices = juce::jmin (countedLineIndices, lines.size());
        }
        else
            break;
    }
    countedLineStarts = juce::jmin (countedLineStarts, lines.size());

    if (auto* last = lines.getLast())
    {
        if (last->EndsWithLineBreak())
        {
            lines.add (new COmbrixCodeDocumentLine());
            lines.getLast()->lineIndex = lines.size() - 1;
            UpdateLineStarts (lines.size() - 1);
        }
    }
}

//==============================================================================
juce::UndoManager& COmbrixCodeDocument::GetActiveUndoManager() noexcept
{
    return externalUndoManager != nullptr ? *externalUndoManager : undoManager;
}

void COmbrixCodeDocument::newTransaction()
{
    GetActiveUndoManager().beginNewTransaction (Translate ("edit source"));
}

bool COmbrixCodeDocument::undo()
{
    newTransaction();
    if (UndoWouldChangeReadOnlyLine())
        return false;
    return GetActiveUndoManager().undo();
}

bool COmbrixCodeDocument::redo()
{
    if (RedoWouldChangeReadOnlyLine())
        return false;
    return GetActiveUndoManager().redo();
}

void COmbrixCodeDocument::PerformStep (TextStep* step)
{
    // A new step sends the steps that were undone out of reach of redo.
    for (int i = liveSteps.size(); --i >= 0;)
        if (! liveSteps.getUnchecked (i)->applied)
            liveSteps.remove (i);

    auto* previous = liveSteps.getLast();
    liveSteps.add (step);
    step->group = previous != nullptr ? previous->group : 0;

    auto& manager = GetActiveUndoManager();
    if (! manager.perform (step))
        return;   // the manager deleted the step, which left the list

    juce::Array<const juce::UndoableAction*> transaction;
    manager.getActionsInCurrentTransaction (transaction);
    if (previous == nullptr || ! transaction.contains (previous))
        step->group = ++lastStepGroup;
}

bool COmbrixCodeDocument::UndoWouldChangeReadOnlyLine() const
{
    // The latest transaction that is still applied is the one undo takes back.
    int group = -1;
    for (auto* step : liveSteps)
        if (step->applied)
            group = step->group;

    juce::Array<const TextStep*> steps;
    for (int i = liveSteps.size(); --i >= 0;)
        if (liveSteps.getUnchecked (i)->applied && liveSteps.getUnchecked (i)->group == group)
            steps.add (liveSteps.getUnchecked (i));
    return StepsChangeReadOnlyLine (steps, false);
}

bool COmbrixCodeDocument::RedoWouldChangeReadOnlyLine() const
{
    int group = -1;
    for (auto* step : liveSteps)
        if (! step->applied)
        {
            group = step->group;
            break;
        }

    juce::Array<const TextStep*> steps;
    for (auto* step : liveSteps)
        if (! step->applied && step->group == group)
            steps.add (step);
    return StepsChangeReadOnlyLine (steps, true);
}

bool COmbrixCodeDocument::StepsChangeReadOnlyLine (const juce::Array<const TextStep*>& steps, bool forward) const
{
    if (steps.isEmpty())
        return false;

    // Replays the steps on a copy of the text and its read-only flags; each
    // step is judged on the text that the steps before it leave.
    COmbrixCodeDocument scratch;
    if (getNumCharacters() > 0)
        scratch.InsertNow (getAllContent(), 0, false, {});
    for (int i = juce::jmin (lines.size(), scratch.lines.size()); --i >= 0;)
        scratch.lines.getUnchecked (i)->readOnly = lines.getUnchecked (i)->readOnly;

    for (auto* step : steps)
    {
        const int start = step->startIndex;
        const int end = start + step->text.length();

        if (step->isInsertion == forward)
        {
            const Position at (scratch, start);
            // Whole lines put in front of a line leave that line as it was.
            const bool beforeWholeLine = at.getIndexInLine() == 0 && IsLineBreak (step->text.getLastCharacter());
            if (scratch.IsLineReadOnly (at.getLineNumber()) && ! beforeWholeLine)
                return true;
            scratch.InsertNow (step->text, at.getPosition(), false, {});
        }
        else
        {
            // Removing a line break joins the next line into this one, so the
            // line where the removal ends changes too.
            const Position from (scratch, start), to (scratch, end);
            for (int line = from.getLineNumber(); line <= to.getLineNumber(); ++line)
                if (scratch.IsLineReadOnly (line))
                    return true;
            scratch.RemoveNow (from.getPosition(), to.getPosition(), false);
        }
    }
    return false;
}

void COmbrixCodeDocument::clearUndoHistory()
{
    GetActiveUndoManager().clearUndoHistory();
}

void COmbrixCodeDocument::setSavePoint() noexcept
{
    indexOfSavedState = currentActionIndex;
}

bool COmbrixCodeDocument::hasChangedSinceSavePoint() const noexcept
{
    return currentActionIndex != indexOfSavedState;
}
