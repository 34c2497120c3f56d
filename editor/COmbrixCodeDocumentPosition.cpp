#include "editor/COmbrixCodeDocument.h"

//==============================================================================
// Position

COmbrixCodeDocument::Position::Position (const COmbrixCodeDocument& ownerDocument, int lineNumber, int index) noexcept
    : owner (const_cast<COmbrixCodeDocument*> (&ownerDocument))
{
    setLineAndIndex (lineNumber, index);
}

COmbrixCodeDocument::Position::Position (const COmbrixCodeDocument& ownerDocument, int charactersFromStart) noexcept
    : owner (const_cast<COmbrixCodeDocument*> (&ownerDocument))
{
    setPosition (charactersFromStart);
}

COmbrixCodeDocument::Position::Position (const Position& other) noexcept
    : owner (other.owner), characterPos (other.characterPos), line (other.line), indexInLine (other.indexInLine)
{
}

COmbrixCodeDocument::Position::~Position()
{
    setPositionMaintained (false);
}

COmbrixCodeDocument::Position& COmbrixCodeDocument::Position::operator= (const Position& other)
{
    if (this != &other)
    {
        auto wasMaintained = positionMaintained;
        if (owner != other.owner)
            setPositionMaintained (false);
        owner = other.owner;
        line = other.line;
        indexInLine = other.indexInLine;
        characterPos = other.characterPos;
        setPositionMaintained (wasMaintained);
    }
    return *this;
}

bool COmbrixCodeDocument::Position::operator== (const Position& other) const noexcept
{
    return owner == other.owner && characterPos == other.characterPos
        && line == other.line && indexInLine == other.indexInLine;
}

bool COmbrixCodeDocument::Position::operator!= (const Position& other) const noexcept
{
    return ! operator== (other);
}

void COmbrixCodeDocument::Position::setLineAndIndex (int newLineNumber, int newIndexInLine)
{
    if (owner == nullptr || owner->lines.isEmpty())
    {
        line = indexInLine = characterPos = 0;
        return;
    }

    if (newLineNumber >= owner->lines.size())
    {
        line = owner->lines.size() - 1;
        auto* l = owner->lines.getUnchecked (line);
        indexInLine = l->lineLengthWithoutNewLines;
        characterPos = owner->StartOfLine (line) + indexInLine;
        return;
    }

    line = juce::jmax (0, newLineNumber);
    auto* l = owner->lines.getUnchecked (line);
    indexInLine = juce::jlimit (0, l->lineLengthWithoutNewLines, newIndexInLine);
    characterPos = owner->StartOfLine (line) + indexInLine;
}

void COmbrixCodeDocument::Position::setPosition (int newPosition)
{
    if (owner == nullptr || owner->lines.isEmpty() || newPosition <= 0)
    {
        line = indexInLine = characterPos = 0;
        return;
    }

    // Binary search among the lines whose starts are counted; past them the
    // lines are counted on to the position, which is where a generator
    // inserting line after line asks.
    const int counted = juce::jmin (owner->countedLineStarts, owner->lines.size());
    auto* lastCounted = owner->lines[counted - 1];
    if (counted < owner->lines.size()
        && (lastCounted == nullptr || lastCounted->lineStartInFile + lastCounted->lineLength <= newPosition))
    {
        line = owner->FindLineCountingOn (newPosition);
    }
    else
    {
        int low = 0, high = counted - 1;
        while (low < high)
        {
            auto middle = (low + high + 1) / 2;
            if (owner->lines.getUnchecked (middle)->lineStartInFile <= newPosition)
                low = middle;
            else
                high = middle - 1;
        }
        line = low;
    }

    auto* l = owner->lines.getUnchecked (line);
    // Inside or after a line break the position stands before the break.
    indexInLine = juce::jmin (l->lineLengthWithoutNewLines, newPosition - l->lineStartInFile);
    characterPos = l->lineStartInFile + indexInLine;
}

void COmbrixCodeDocument::Position::setPositionMaintained (bool isMaintained)
{
    if (isMaintained == positionMaintained)
        return;
    positionMaintained = isMaintained;
    if (owner == nullptr)
        return;
    if (isMaintained)
        owner->positionsToMaintain.add (this);
    else
        owner->positionsToMaintain.removeFirstMatchingValue (this);
}

void COmbrixCodeDocument::Position::moveBy (int characterDelta)
{
    if (owner == nullptr)
        return;

    // Single steps go by whole line breaks: a plain offset would land inside
    // a "\r\n" and be pulled back to where it started.
    if (characterDelta == 1)
    {
        auto* l = owner->lines[line];
        if (l != nullptr && indexInLine < l->lineLengthWithoutNewLines)
            setLineAndIndex (line, indexInLine + 1);
        else if (line < owner->lines.size() - 1)
            setLineAndIndex (line + 1, 0);
        return;
    }
    if (characterDelta == -1)
    {
        if (indexInLine > 0)
            setLineAndIndex (line, indexInLine - 1);
        else if (line > 0)
            setLineAndIndex (line - 1, std::numeric_limits<int>::max());
        return;
    }
    setPosition (characterPos + characterDelta);
}

COmbrixCodeDocument::Position COmbrixCodeDocument::Position::movedBy (int characterDelta) const
{
    Position p (*this);
    p.moveBy (characterDelta);
    return p;
}

COmbrixCodeDocument::Position COmbrixCodeDocument::Position::movedByLines (int deltaLines) const
{
    if (owner == nullptr)
        return *this;
    return Position (*owner, line + deltaLines, indexInLine);
}

juce::juce_wchar COmbrixCodeDocument::Position::getCharacter() const
{
    if (owner == nullptr)
        return 0;
    if (auto* l = owner->lines[line])
        return indexInLine < l->lineLength ? l->line[indexInLine] : 0;
    return 0;
}

juce::String COmbrixCodeDocument::Position::getLineText() const
{
    return owner != nullptr ? owner->getLine (line) : juce::String();
}

//==============================================================================
// Iterator

COmbrixCodeDocument::Iterator::Iterator (const COmbrixCodeDocument& d) noexcept
    : document (&d)
{
}

COmbrixCodeDocument::Iterator::Iterator (const Position& p) noexcept
    : document (p.owner), line (p.getLineNumber()), position (p.getPosition())
{
}

// Points `charPointer` at the next character of the current line; false past
// the last line.
bool COmbrixCodeDocument::Iterator::PointAtLine() const noexcept
{
    if (charPointer.getAddress() != nullptr)
        return true;
    if (document == nullptr)
        return false;
    auto* l = document->lines[line];
    if (l == nullptr)
        return false;
    charPointer = l->line.getCharPointer();
    for (auto skip = position - document->StartOfLine (line); skip > 0 && ! charPointer.isEmpty(); --skip)
        ++charPointer;
    return true;
}

juce::juce_wchar COmbrixCodeDocument::Iterator::nextChar() noexcept
{
    for (;;)
    {
        if (! PointAtLine())
            return 0;
        if (auto c = charPointer.getAndAdvance())
        {
            ++position;
            if (charPointer.isEmpty())
            {
                ++line;
                charPointer = nullptr;
            }
            return c;
        }
        // Only the empty last line gets here.
        ++line;
        charPointer = nullptr;
    }
}

juce::juce_wchar COmbrixCodeDocument::Iterator::peekNextChar() const noexcept
{
    if (! PointAtLine())
        return 0;
    return *charPointer;
}

void COmbrixCodeDocument::Iterator::skip() noexcept
{
    nextChar();
}

void COmbrixCodeDocument::Iterator::skipWhitespace() noexcept
{
    while (juce::CharacterFunctions::isWhitespace (peekNextChar()))
        skip();
}

void COmbrixCodeDocument::Iterator::skipToEndOfLine() noexcept
{
    if (! PointAtLine())
        return;
    position += (int) charPointer.length();
    ++line;
    charPointer = nullptr;
}

void COmbrixCodeDocument::Iterator::skipToStartOfLine() noexcept
{
    if (document == nullptr)
        return;
    if (document->lines[line] != nullptr)
    {
        position = document->StartOfLine (line);
        charPointer = nullptr;
    }
}

juce::juce_wchar COmbrixCodeDocument::Iterator::previousChar() noexcept
{
    if (document == nullptr || position <= 0)
        return 0;

    auto* l = document->lines[line];
    if (l == nullptr || position <= document->StartOfLine (line))
    {
        line = juce::jmin (line, document->lines.size()) - 1;
        l = document->lines[line];
        if (l == nullptr)
            return 0;
        charPointer = l->line.getCharPointer().findTerminatingNull();
    }
    else if (! PointAtLine())
    {
        return 0;
    }

    --charPointer;
    --position;
    return *charPointer;
}

juce::juce_wchar COmbrixCodeDocument::Iterator::peekPreviousChar() const noexcept
{
    auto copy = *this;
    return copy.previousChar();
}

bool COmbrixCodeDocument::Iterator::isEOF() const noexcept
{
    // As in the framework: standing on the empty last line is not yet the end.
    return document == nullptr || line >= document->lines.size();
}

COmbrixCodeDocument::Position COmbrixCodeDocument::Iterator::toPosition() const
{
    if (document == nullptr)
        return {};
    auto* l = document->lines[line];
    if (l == nullptr)
        return Position (*document, position);
    return Position (*document, line, position - document->StartOfLine (line));
}
