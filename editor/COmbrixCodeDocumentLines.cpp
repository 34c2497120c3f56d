#include "editor/COmbrixCodeDocument.h"
#include "editor/COmbrixCodeDocumentTagIndex.h"
#include "platform/ValueTreeWriter.h"

using namespace LineInfoKeys;

namespace
{

    bool SameTypeAndValue (const juce::var& a, const juce::var& b)
    {
        return a.equalsWithSameType (b);
    }

    // A property a tag lacks reads as the empty text in the tag searches.
    // Compared where it stands: the searches walk every tagged line, and a
    // module of many controls tags hundreds of thousands.
    bool HasPropertyValue (const juce::ValueTree& tag, const juce::Identifier& name, const juce::var& value)
    {
        static const juce::var emptyText { juce::String() };
        const auto* held = tag.getPropertyPointer (name);
        return SameTypeAndValue (held != nullptr ? *held : emptyText, value);
    }

    bool IsBlankOrTab (juce::juce_wchar c) noexcept { return c == ' ' || c == '\t'; }
}

//==============================================================================
// Whole lines

int COmbrixCodeDocument::InsertLine (juce::String text, int lineIndex, bool readOnly,
                                     juce::ValueTree lineProperties, bool appendNewline)
{
    int at = 0;
    int before = -1;   // the line the text goes in front of, when it starts one
    if (lineIndex == 0 || lines.isEmpty())
    {
        before = lines.isEmpty() ? -1 : 0;
    }
    else if (lineIndex > 0 && lineIndex < lines.size())
    {
        at = StartOfLine (lineIndex);
        before = lineIndex;
    }
    else
    {
        const int last = lines.size() - 1;
        at = GetEndOfLineText (last);
        if (lines.getUnchecked (last)->lineLength == 0)
            before = last;
    }

    // Generated lines end with a single LF, whatever the editor types. The
    // text given is usually made for the line alone, and takes it in place.
    if (appendNewline)
        text += "\n";

    // One whole line in front of a line goes straight in, as the general
    // insertion would put it, without finding the line again from the offset
    // twice: a generator writes every line of a module this way.
    if (before >= 0 && IsOneWholeLine (text))
    {
        if (! applyingHistory)
            RetireTextHistory();
        return InsertWholeLineBefore (text, before, at, readOnly, std::move (lineProperties));
    }
    return insert (text, at, false, readOnly, std::move (lineProperties));
}

void COmbrixCodeDocument::InsertBlankLines (int count, int lineIndex, bool readOnly, const juce::ValueTree& lineProperties)
{
    for (int i = 0; i < count; ++i)
        InsertLine ({}, lineIndex, readOnly, lineProperties, true);
}

void COmbrixCodeDocument::ReplaceLine (int lineIndex, const juce::String& text)
{
    auto* l = lines[lineIndex];
    if (l == nullptr)
        return;
    // A control rewrites all its lines after each edit, most of them as they
    // were: a line that keeps its text is left alone, so that the line
    // starts after it stay counted.
    if (text.length() == l->lineLengthWithoutNewLines && l->line.startsWith (text))
        return;

    auto start = StartOfLine (lineIndex);
    auto oldLength = l->lineLengthWithoutNewLines;
    // The old and new text stand together for a moment; unless the old line
    // was the longest, the longest stays known through it.
    const int longest = maximumLineLength >= 0 && l->lineLength < maximumLineLength && ! text.containsAnyOf ("\r\n")
                            ? maximumLineLength : -1;
    auto readOnly = l->readOnly;
    auto tag = l->lineProperties;
    auto newLength = text.length();

    insert (text, start, false, readOnly, tag);
    remove (start + newLength, start + newLength + oldLength, false, false);

    if (auto* replaced = lines[lineIndex])
    {
        replaced->executionPoint = false;
        if (longest >= 0)
            maximumLineLength = juce::jmax (longest, replaced->lineLength);
        // The deletion leaves the hits found while old and new text stood
        // together; the line's hits should be those of its final text.
        UpdateSearchHits (*replaced);
    }
}

void COmbrixCodeDocument::RemoveLine (int lineIndex)
{
    auto* l = lines[lineIndex];
    if (l == nullptr)
        return;
    auto end = lineIndex + 1 < lines.size() ? StartOfLine (lineIndex + 1) : GetEndOfLineText (lineIndex);
    remove (StartOfLine (lineIndex), end, false, true);
}

void COmbrixCodeDocument::RemoveLines (int firstLine, int lastLine)
{
    if (! juce::isPositiveAndBelow (firstLine, lines.size()) || ! juce::isPositiveAndBelow (lastLine, lines.size())
        || firstLine > lastLine)
        return;
    auto end = lastLine + 1 < lines.size() ? StartOfLine (lastLine + 1) : GetEndOfLineText (lastLine);
    remove (StartOfLine (firstLine), end, false, true);
}

void COmbrixCodeDocument::AppendReadOnlySpace()
{
    InsertLine (" ", lines.size(), true, {}, false);
}

void COmbrixCodeDocument::TakeAllLines (COmbrixCodeDocument& source, const juce::String* sourceText)
{
    jassert (&source != this);
    if (&source == this)
        return;

    remove (0, getNumCharacters(), false, false);
    jassert (sourceText == nullptr || *sourceText == source.getAllContent());
    const auto text = sourceText != nullptr ? *sourceText : source.getAllContent();
    if (text.isEmpty())
        return;

    // The records move over whole, so their flags and tags come along
    // without the text being cut into lines a second time.
    RetireTextHistory();
    DropTagIndex();
    lines.clear();
    lines.swapWith (source.lines);
    countedLineIndices = 0;
    mayHaveBreakpoints = source.mayHaveBreakpoints;
    source.mayHaveBreakpoints = false;
    maximumLineLength = -1;
    UpdateLineStarts (0);
    if (searchText != source.searchText || tabSize != source.tabSize)
        for (auto* l : lines)
            UpdateSearchHits (*l);
    CheckLastLineStatus();

    const auto length = text.length();
    numCharacters = length;
    source.LinesWereTaken (length);

    for (auto* p : positionsToMaintain)
        p->setPosition (p->getPosition() + length);
    for (int i = listeners.size(); --i >= 0;)
        if (auto* l = listeners[i])
            l->codeDocumentTextInserted (text, 0);
}

void COmbrixCodeDocument::LinesWereTaken (int textLength)
{
    RetireTextHistory();
    DropTagIndex();
    maximumLineLength = -1;
    countedLineStarts = 0;
    countedLineIndices = 0;
    numCharacters = 0;
    for (auto* p : positionsToMaintain)
        p->setPosition (0);
    for (int i = listeners.size(); --i >= 0;)
        if (auto* l = listeners[i])
            l->codeDocumentTextDeleted (0, textLength);
}

bool COmbrixCodeDocument::InsertLinesOf (COmbrixCodeDocument& source, int lineIndex)
{
    jassert (&source != this);
    if (&source == this || ! juce::isPositiveAndBelow (lineIndex, lines.size()))
        return false;

    // Only whole lines move: the empty line after the source's last break
    // stays behind, and a last line without a break moves nothing at all.
    int count = source.lines.size();
    if (count > 0 && source.lines.getLast()->lineLength == 0)
        --count;
    for (int i = 0; i < count; ++i)
        if (! source.lines.getUnchecked (i)->EndsWithLineBreak())
            return false;
    if (count == 0)
        return true;

    if (! applyingHistory)
        RetireTextHistory();

    const int insertIndex = StartOfLine (lineIndex);
    // The text is put together only for listeners to hear: a generator
    // writing into a document of its own has none, and a big module's lines
    // would be copied twice for nothing.
    juce::String text;
    if (! listeners.isEmpty())
    {
        juce::MemoryOutputStream block;
        for (int i = 0; i < count; ++i)
            block << source.lines.getUnchecked (i)->line;
        text = block.toString();
    }

    // What inserting the lines one by one in front of the line would do:
    // the first takes over that line's breakpoint, none keeps its own, and
    // the empty last line gives up its flag and tag.
    auto* old = lines.getUnchecked (lineIndex);
    juce::OwnedArray<COmbrixCodeDocumentLine> moved;
    moved.swapWith (source.lines);
    int length = 0;
    for (int i = 0; i < count; ++i)
    {
        auto* line = moved.getUnchecked (i);
        line->breakpoint = i == 0 && old->breakpoint;
        line->executionPoint = false;
        length += line->lineLength;
        UpdateSearchHits (*line);
    }
    old->breakpoint = false;
    old->executionPoint = false;
    if (old->lineLength == 0 && lineIndex == lines.size() - 1)
    {
        UnindexTag (old);
        old->readOnly = false;
        old->lineProperties = {};
    }
    while (moved.size() > count)
        moved.removeLast();
    lines.insertArray (lineIndex, moved.begin(), count);
    countedLineIndices = juce::jmin (countedLineIndices, lineIndex);
    for (int i = 0; i < count; ++i)
        IndexTag (moved.getUnchecked (i));
    moved.clearQuick (false);

    maximumLineLength = -1;
    UpdateSearchHits (*old);
    UpdateLineStarts (lineIndex);
    CheckLastLineStatus();

    numCharacters += length;
    source.LinesWereTaken (length);

    for (auto* p : positionsToMaintain)
        if (p->characterPos >= insertIndex)
        {
            p->characterPos += length;
            p->line += count;
        }
    for (int i = listeners.size(); --i >= 0;)
        if (auto* l = listeners[i])
            l->codeDocumentTextInserted (text, insertIndex);
    return true;
}

//==============================================================================
// Flags and tags

bool COmbrixCodeDocument::IsLineReadOnly (int lineIndex) const noexcept
{
    auto* l = lines[lineIndex];
    return l != nullptr && l->readOnly;
}

void COmbrixCodeDocument::SetBreakpoint (int lineIndex, bool on) noexcept
{
    if (auto* l = lines[lineIndex])
    {
        l->breakpoint = on;
        mayHaveBreakpoints = mayHaveBreakpoints || on;
    }
}

bool COmbrixCodeDocument::HasAnyBreakpoint() const noexcept
{
    if (! mayHaveBreakpoints)
        return false;
    for (auto* l : lines)
        if (l->breakpoint)
            return true;
    mayHaveBreakpoints = false;
    return false;
}

bool COmbrixCodeDocument::HasBreakpoint (int lineIndex) const noexcept
{
    auto* l = lines[lineIndex];
    return l != nullptr && l->breakpoint;
}

int COmbrixCodeDocument::ClearAllBreakpoints() noexcept
{
    int cleared = 0;
    for (auto* l : lines)
    {
        if (l->breakpoint)
            ++cleared;
        l->breakpoint = false;
    }
    mayHaveBreakpoints = false;
    return cleared;
}

void COmbrixCodeDocument::SetExecutionLine (int lineIndex) noexcept
{
    if (auto* l = lines[lineIndex])
        l->executionPoint = true;
}

void COmbrixCodeDocument::ClearExecutionLines() noexcept
{
    for (auto* l : lines)
        l->executionPoint = false;
}

bool COmbrixCodeDocument::LinePropertyEquals (int lineIndex, const juce::Identifier& name, const juce::var& value) const
{
    auto* l = lines[lineIndex];
    if (l == nullptr || ! l->IsTagged())
        return false;
    return SameTypeAndValue (l->lineProperties.getProperty (name), value);
}

int COmbrixCodeDocument::FindTaggedLine (const juce::Identifier& name1, const juce::var& value1,
                                         const juce::Identifier& name2, const juce::var& value2) const
{
    juce::uint64 hash1 = 0, hash2 = 0;
    if (! TagIndex::HashOf (value1, hash1) || ! TagIndex::HashOf (value2, hash2))
    {
        for (int i = 0; i < lines.size(); ++i)
        {
            auto& tag = lines.getUnchecked (i)->lineProperties;
            if (tag.isValid() && HasPropertyValue (tag, name1, value1) && HasPropertyValue (tag, name2, value2))
                return i;
        }
        return -1;
    }

    if (tagIndex == nullptr || tagIndex->name1 != name1 || tagIndex->name2 != name2)
    {
        tagIndex = std::make_unique<TagIndex>();
        tagIndex->name1 = name1;
        tagIndex->name2 = name2;
        for (auto* l : lines)
            tagIndex->Add (l);
    }

    // A tag may stand on several lines (a tagged line split in two): the
    // first of them is the one asked for.
    int found = -1;
    tagIndex->ForEachWithKey (TagIndex::Combine (hash1, hash2), [&] (const COmbrixCodeDocumentLine* line)
    {
        if (HasPropertyValue (line->lineProperties, name1, value1) && HasPropertyValue (line->lineProperties, name2, value2))
        {
            const int at = IndexOfRecord (line);
            if (found < 0 || at < found)
                found = at;
        }
    });
    return found;
}

void COmbrixCodeDocument::IndexTag (COmbrixCodeDocumentLine* line) const
{
    if (tagIndex != nullptr)
        tagIndex->Add (line);
}

void COmbrixCodeDocument::UnindexTag (COmbrixCodeDocumentLine* line) const
{
    if (tagIndex != nullptr)
        tagIndex->Remove (line);
}

void COmbrixCodeDocument::DropTagIndex() const noexcept
{
    tagIndex.reset();
}

int COmbrixCodeDocument::IndexOfRecord (const COmbrixCodeDocumentLine* line) const noexcept
{
    // Where the record stood when last counted is where it stands unless
    // lines came or went before it; then it stands past the lines whose
    // places are known, and those after them are counted on to it.
    const int known = line->lineIndex;
    if (juce::isPositiveAndBelow (known, lines.size()) && lines.getUnchecked (known) == line)
        return known;
    for (countedLineIndices = juce::jmin (countedLineIndices, lines.size()); countedLineIndices < lines.size();)
    {
        auto* counted = lines.getUnchecked (countedLineIndices);
        counted->lineIndex = countedLineIndices++;
        if (counted == line)
            return counted->lineIndex;
    }
    jassertfalse;   // an indexed record that is not among the lines
    return -1;
}

int COmbrixCodeDocument::FindLineWithProperty (const juce::Identifier& name, const juce::var& value, int endLine) const
{
    const int end = endLine < 0 ? lines.size() : juce::jmin (endLine, lines.size());
    for (int i = 0; i < end; ++i)
    {
        auto& tag = lines.getUnchecked (i)->lineProperties;
        if (tag.isValid() && HasPropertyValue (tag, name, value))
            return i;
    }
    return -1;
}

int COmbrixCodeDocument::FindLineStartingWith (const juce::String& text) const
{
    for (int i = 0; i < lines.size(); ++i)
    {
        auto t = lines.getUnchecked (i)->line.getCharPointer();
        while (IsBlankOrTab (*t))
            ++t;
        if (t.compareUpTo (text.getCharPointer(), text.length()) == 0)
            return i;
    }
    return -1;
}

juce::String COmbrixCodeDocument::GetLineIndentation (int lineIndex) const
{
    auto* l = lines[lineIndex];
    if (l == nullptr)
        return {};
    auto start = l->line.getCharPointer();
    auto t = start;
    while (IsBlankOrTab (*t))
        ++t;
    return juce::String (start, t);
}

//==============================================================================
// Search hits

void COmbrixCodeDocument::UpdateSearchHits (COmbrixCodeDocumentLine& line) const
{
    line.searchHitIndexRanges.clearQuick();
    line.searchHitColumnRanges.clearQuick();
    if (searchText.isEmpty())
        return;

    auto length = searchText.length();
    int column = 0, columnIndex = 0;
    auto columnPointer = line.line.getCharPointer();

    for (int from = 0;;)
    {
        auto hit = line.line.indexOfIgnoreCase (from, searchText);
        if (hit < 0)
            break;

        // Columns are counted on from the previous hit; a tab goes to the
        // next multiple of the tab size (a size below one counts as one).
        for (; columnIndex < hit; ++columnIndex)
        {
            if (columnPointer.getAndAdvance() == '\t' && tabSize > 1)
                column += tabSize - (column % tabSize);
            else
                ++column;
        }

        line.searchHitIndexRanges.add ({ hit, hit + length });
        line.searchHitColumnRanges.add ({ column, column + length });
        from = hit + length;
    }
}

void COmbrixCodeDocument::SetSearchText (const juce::String& text, int newTabSize)
{
    searchText = text;
    SetTabSize (newTabSize);
    for (auto* l : lines)
        UpdateSearchHits (*l);
}

void COmbrixCodeDocument::RefreshMarkedSearchHits()
{
    if (searchRefreshFirstLine < 0 || searchRefreshLastLine < searchRefreshFirstLine)
        return;
    if (searchText.isNotEmpty())
        for (int i = searchRefreshFirstLine; i <= searchRefreshLastLine && i < lines.size(); ++i)
            UpdateSearchHits (*lines.getUnchecked (i));
    searchRefreshFirstLine = -1;
    searchRefreshLastLine = -1;
}

//==============================================================================
// Line info

void COmbrixCodeDocument::WriteLineInfo (juce::ValueTree& parent) const
{
    for (int i = 0; i < lines.size(); ++i)
    {
        auto* l = lines.getUnchecked (i);
        if (! (l->IsTagged() || l->readOnly || l->breakpoint))
            continue;

        juce::ValueTree node (lineInfoType);
        node.setProperty (lineNumberKey, i, nullptr);
        node.setProperty (readOnlyKey, l->readOnly ? 1 : 0, nullptr);
        if (l->breakpoint)
        {
            node.setProperty (breakpointKey, 1, nullptr);
            node.setProperty (lineTextKey, l->line, nullptr);
        }
        // A copy: the line keeps its own tag, and a later write cannot take
        // the tag away from this node.
        if (l->IsTagged())
            node.appendChild (l->lineProperties.createCopy(), nullptr);

        if (parent.isValid())
            parent.appendChild (node, nullptr);
    }
}

void COmbrixCodeDocument::WriteLineInfo (juce::OutputStream& out, const juce::Identifier& parentType) const
{
    auto written = [] (const COmbrixCodeDocumentLine& l) { return l.IsTagged() || l.readOnly || l.breakpoint; };

    int count = 0;
    for (auto* l : lines)
        count += written (*l) ? 1 : 0;

    ValueTreeWriter::WriteHead (out, parentType, 0);
    ValueTreeWriter::WriteChildCount (out, count);
    for (int i = 0; i < lines.size(); ++i)
    {
        const auto& l = *lines.getUnchecked (i);
        if (! written (l))
            continue;

        // The properties in the order the tree form sets them.
        ValueTreeWriter::WriteHead (out, lineInfoType, l.breakpoint ? 4 : 2);
        ValueTreeWriter::WriteProperty (out, lineNumberKey, i);
        ValueTreeWriter::WriteProperty (out, readOnlyKey, l.readOnly ? 1 : 0);
        if (l.breakpoint)
        {
            ValueTreeWriter::WriteProperty (out, breakpointKey, 1);
            ValueTreeWriter::WriteProperty (out, lineTextKey, l.line);
        }
        ValueTreeWriter::WriteChildCount (out, l.IsTagged() ? 1 : 0);
        if (l.IsTagged())
            l.lineProperties.writeToStream (out);
    }
}

int COmbrixCodeDocument::ReadLineInfo (const juce::ValueTree& parent)
{
    DropTagIndex();
    for (auto* l : lines)
    {
        l->readOnly = false;
        l->lineProperties = {};
    }

    int notApplied = 0;
    for (const auto& node : parent)
    {
        // A node that names no line, or a line the text no longer has, must
        // not land on some other line; the caller learns how many did not fit.
        auto* number = node.getPropertyPointer (lineNumberKey);
        auto* l = number != nullptr ? lines[(int) *number] : nullptr;
        if (l == nullptr)
        {
            ++notApplied;
            continue;
        }

        if ((int) node.getProperty (readOnlyKey) == 1)
            l->readOnly = true;
        if ((int) node.getProperty (breakpointKey) != 0)
        {
            l->breakpoint = true;
            mayHaveBreakpoints = true;
        }
        if (node.getNumChildren() > 0)
            l->lineProperties = node.getChild (0).createCopy();
    }
    return notApplied;
}
