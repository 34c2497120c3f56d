#include "designer/module/CModuleProjectReader.h"
#include "platform/TranslationTable.h"
#include "platform/ZipEntryCheck.h"

#include "services/TimeStampLogger.h"
#include "designer/controls/ControlPropertyKeys.h"
#include "designer/module/CEditableModule.h"
#include "designer/module/ProjectFileFormat.h"
#include "designer/module/TUserSection.h"
#include "editor/CCodeEditor.h"
#include "editor/COmbrixCodeEditorComponent.h"
#include "platform/ValueTreeReader.h"
#include "runtime/controls/skins/ResourceManager.h"
#include "ui/helpers/TextValidation.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <unordered_map>

namespace
{
// A project is a "module" tree with its controls; a module file of the rack
// has the same root type but none of the project's children.
bool LooksLikeProject (const juce::ValueTree& tree)
{
    return tree.hasType (ModuleKeys::moduleType_)
        && (tree.getChildWithName (ModuleKeys::controlsType).isValid()
            || tree.getChildWithName (ModuleKeys::moduleCodeType).isValid());
}

// The file's bytes in one read, without the copying of a growing buffer.
bool ReadWholeFile (const juce::File& file, juce::MemoryBlock& bytes)
{
    juce::FileInputStream in (file);
    const auto size = in.openedOk() ? in.getTotalLength() : -1;
    if (size < 0 || size > (juce::int64) std::numeric_limits<int>::max())
        return false;
    bytes.setSize ((size_t) size);
    return size == 0 || in.read (bytes.getData(), (int) size) == (int) size;
}

// Whether the bytes end in what every zip archive ends with: the record
// that closes its directory, within the last 64 kB and 22 bytes (its
// comment may take up to 64 kB). Without it the archive reader finds no
// entry either, so a plain project need not be searched as an archive.
bool MayBeZipArchive (const juce::MemoryBlock& bytes)
{
    constexpr size_t endRecordSize = 22, longestComment = 65535;
    const auto size = bytes.getSize();
    if (size < endRecordSize)
        return false;
    const auto* data = static_cast<const unsigned char*> (bytes.getData());
    const size_t earliest = size > endRecordSize + longestComment ? size - endRecordSize - longestComment : 0;
    for (size_t at = size - endRecordSize + 1; at-- > earliest;)
        if (data[at] == 'P' && data[at + 1] == 'K' && data[at + 2] == 5 && data[at + 3] == 6)
            return true;
    return false;
}

bool IsExistingFileForLoad (const juce::String& path)
{
    return path.isNotEmpty() && juce::File::isAbsolutePath (path) && juce::File (path).existsAsFile();
}

juce::StringArray SplitSourceLines (const juce::String& text)
{
    juce::StringArray lines;
    lines.addLines (text);
    // addLines drops the empty line after a final break; the document has it.
    if (text.endsWithChar ('\n'))
        lines.add ({});
    return lines;
}

// Whether a line-info node names a line of the stored text and, for a
// breakpoint, the text it was set on.
bool NodeFitsText (const juce::ValueTree& node, const juce::StringArray& lines)
{
    if (! node.hasProperty (LineInfoKeys::lineNumberKey))
        return false;
    const int n = node[LineInfoKeys::lineNumberKey];
    if (! juce::isPositiveAndBelow (n, lines.size()))
        return false;
    return ! node.hasProperty (LineInfoKeys::lineTextKey)
        || node[LineInfoKeys::lineTextKey].toString().trimCharactersAtEnd ("\r\n") == lines[n].trimCharactersAtEnd ("\r\n");
}

bool LineInfoFitsText (const juce::ValueTree& lineInfo, const juce::StringArray& lines)
{
    for (const auto& node : lineInfo)
        if (! NodeFitsText (node, lines))
            return false;
    return true;
}

// The index of the user section a tag heads, or -1.
int UserSectionIndex (const juce::String& tag)
{
    for (int t = 0; t < (int) std::size (UserSections::collectOrder); ++t)
        if (tag == UserSections::collectOrder[t])
            return t;
    return -1;
}

int UserSectionIndex (const juce::var* id)
{
    return id != nullptr ? UserSectionIndex (id->toString()) : -1;
}

bool IsUserSectionTag (const juce::String& tag)
{
    return UserSectionIndex (tag) >= 0;
}

// A line as the generated lines are compared by: without its line break and,
// where asked, without its indentation. The designer that saved a project
// may have indented the class body otherwise, or with other units, than this
// one does; its generated lines are still the generator's.
juce::String ComparedText (const juce::String& line, bool besidesIndent)
{
    const auto text = line.trimCharactersAtEnd ("\r\n");
    return besidesIndent ? text.trimCharactersAtStart (" \t") : text;
}

// The generator's read-only lines in runs that stand together in every
// source it writes: a run ends before an editable line, and after the head
// of a user section, where the author's lines follow.
juce::Array<juce::Range<int>> GeneratedRuns (COmbrixCodeDocument& document)
{
    juce::Array<juce::Range<int>> runs;
    int start = -1;
    for (int i = 0; i < document.getNumLines(); ++i)
    {
        if (! document.IsLineReadOnly (i))
        {
            if (start >= 0)
                runs.add ({ start, i });
            start = -1;
            continue;
        }
        if (start < 0)
            start = i;
        const auto* record = document.GetLineRecord (i);
        if (record != nullptr && record->IsTagged() && IsUserSectionTag (record->lineProperties[ControlKeys::lineId].toString()))
        {
            runs.add ({ start, i + 1 });
            start = -1;
        }
    }
    if (start >= 0)
        runs.add ({ start, document.getNumLines() });
    return runs;
}

// Finds every run of generated lines whole among the stored lines, the last
// run first and each as late as the runs after it leave room for. The
// author's lines after a section head may repeat a generated line (a closing
// brace, the head's comment), but hardly the whole run that ends the section.
// For each generated line its stored line, -1 for editable ones; empty when
// a run is not found. Lines compare besides their indentation where asked.
juce::Array<int> MatchGeneratedRuns (COmbrixCodeDocument& document, const juce::StringArray& stored, bool besidesIndent)
{
    auto textOf = [&document, besidesIndent] (int i) { return ComparedText (document.getLine (i), besidesIndent); };
    auto sameLine = [&] (int generatedLine, int storedLine)
    {
        const auto text = textOf (generatedLine);
        const auto storedText = ComparedText (stored[storedLine], besidesIndent);
        return text.trim().isEmpty() ? storedText.trim().isEmpty() : storedText == text;
    };

    juce::Array<int> match;
    match.insertMultiple (0, -1, document.getNumLines());
    const auto runs = GeneratedRuns (document);
    int limit = stored.size();
    for (int r = runs.size(); --r >= 0;)
    {
        const auto run = runs.getReference (r);
        int found = -1;
        for (int at = limit - run.getLength(); at >= 0 && found < 0; --at)
        {
            bool whole = true;
            for (int k = 0; k < run.getLength() && whole; ++k)
                whole = sameLine (run.getStart() + k, at + k);
            if (whole)
                found = at;
        }
        if (found < 0)
            return {};
        for (int k = 0; k < run.getLength(); ++k)
            match.set (run.getStart() + k, found + k);
        limit = found;
    }
    return match;
}

// Finds the generator's read-only lines one by one, in their order, among
// the stored lines, for a text whose generated lines do not all stand
// together as this generator writes them. Empty when a generated line with
// text is missing. Going forwards, each line takes its first occurrence: an
// author's line that repeats the generated line before it (a head's comment)
// stays the author's. Going backwards, each takes its last occurrence: an
// author's line that repeats the generated line after the section (an
// opening brace) stays the author's. Which of the two keeps every author line
// is for the caller to judge. Lines compare besides their indentation where
// asked.
juce::Array<int> MatchGeneratedLinesInOrder (COmbrixCodeDocument& document, const juce::StringArray& stored,
                                             bool backwards, bool besidesIndent)
{
    const int count = document.getNumLines();
    auto textOf = [&document, besidesIndent] (int i) { return ComparedText (document.getLine (i), besidesIndent); };
    auto storedText = [&stored, besidesIndent] (int s) { return ComparedText (stored[s], besidesIndent); };
    auto isBlankGenerated = [&] (int i) { return document.IsLineReadOnly (i) && textOf (i).trim().isEmpty(); };
    const int step = backwards ? -1 : 1;

    // Generated lines with text are found in order; one that directly
    // follows (going backwards: precedes) another generated line is looked
    // for next to its match first. Blank generated lines take their place
    // from a neighbour with text when only generated lines stand between
    // them, else stay unplaced.
    juce::Array<int> match;
    match.insertMultiple (0, -1, count);
    int next = backwards ? stored.size() - 1 : 0;
    for (int i = backwards ? count - 1 : 0; i >= 0 && i < count; i += step)
    {
        if (! document.IsLineReadOnly (i) || textOf (i).trim().isEmpty())
            continue;
        const auto text = textOf (i);
        const int neighbour = i - step;
        int found = -1;
        if (neighbour >= 0 && neighbour < count && match[neighbour] >= 0
            && juce::isPositiveAndBelow (match[neighbour] + step, stored.size())
            && storedText (match[neighbour] + step) == text)
            found = match[neighbour] + step;
        for (int s = next; found < 0 && s >= 0 && s < stored.size(); s += step)
            if (storedText (s) == text)
                found = s;
        if (found < 0)
            return {};
        match.set (i, found);
        next = found + step;

        // Blank generated lines on the side already walked.
        for (int k = i - step, at = found - step; k >= 0 && k < count && isBlankGenerated (k) && match[k] < 0;
             k -= step, at -= step)
            if (juce::isPositiveAndBelow (at, stored.size()) && storedText (at).trim().isEmpty())
                match.set (k, at);
    }
    // Blank generated lines on the other side of one with text.
    for (int i = backwards ? count - 2 : 1; i >= 0 && i < count; i += (backwards ? -1 : 1))
    {
        const int neighbour = backwards ? i + 1 : i - 1;
        const int at = match[neighbour] + (backwards ? -1 : 1);
        if (match[i] < 0 && isBlankGenerated (i) && match[neighbour] >= 0
            && juce::isPositiveAndBelow (at, stored.size()) && storedText (at).trim().isEmpty())
            match.set (i, at);
    }
    return match;
}

// Whether a match keeps every author line: each stored line that no
// generated line took must stand in a user section, after a section's head
// with nothing but other author lines between. A line after any other
// generated line would be dropped by the regeneration. Matches must also
// rise with the generated lines, or lines would change places.
bool MatchKeepsEveryAuthorLine (COmbrixCodeDocument& document, const juce::Array<int>& match, int storedCount)
{
    juce::Array<int> generatedAt;
    generatedAt.insertMultiple (0, -1, storedCount);
    int last = -1;
    for (int i = 0; i < document.getNumLines(); ++i)
    {
        if (match[i] < 0)
            continue;
        if (match[i] <= last || match[i] >= storedCount)
            return false;
        last = match[i];
        generatedAt.set (match[i], i);
    }

    bool inSection = false;
    for (int s = 0; s < storedCount; ++s)
    {
        const int generated = generatedAt[s];
        if (generated >= 0)
        {
            const auto* record = document.GetLineRecord (generated);
            inSection = record != nullptr && record->IsTagged()
                     && IsUserSectionTag (record->lineProperties[ControlKeys::lineId].toString());
            continue;
        }
        if (! inSection)
            return false;
    }
    return true;
}

// For each generated line its stored line, -1 for editable ones: the first
// way of finding them that leaves every stored line that is not generated in
// a section. Failing that, the two orders agreeing leave no doubt which lines
// are generated: lines they leave outside the sections are generated code the
// author changed, which regeneration writes anew. Otherwise empty: the text
// cannot be read by its text.
juce::Array<int> MatchGeneratedLines (COmbrixCodeDocument& document, const juce::StringArray& stored, bool besidesIndent)
{
    auto match = MatchGeneratedRuns (document, stored, besidesIndent);
    if (match.isEmpty() || ! MatchKeepsEveryAuthorLine (document, match, stored.size()))
    {
        const auto forwards = MatchGeneratedLinesInOrder (document, stored, false, besidesIndent);
        const auto backwards = MatchGeneratedLinesInOrder (document, stored, true, besidesIndent);
        if (! forwards.isEmpty() && MatchKeepsEveryAuthorLine (document, forwards, stored.size()))
            match = forwards;
        else if (! backwards.isEmpty() && MatchKeepsEveryAuthorLine (document, backwards, stored.size()))
            match = backwards;
        else
            match = forwards == backwards ? forwards : juce::Array<int>();
    }
    return match;
}

// Finds the generator's read-only lines among the stored lines and gives
// each found line the tag and flag of its generated twin. Breakpoints stored
// with their text are kept where that text stands. An invalid tree when a
// generated line is missing from the stored text.
juce::ValueTree AlignLineInfo (CCodeEditor& generated, const juce::StringArray& stored, const juce::ValueTree& oldInfo)
{
    auto& document = generated.GetDocument();
    // Lines as they stand first; then besides their indentation, for a
    // text saved by a designer that indents the class otherwise. Its
    // generated lines are written anew with this one's indentation.
    auto match = MatchGeneratedLines (document, stored, false);
    if (match.isEmpty())
        match = MatchGeneratedLines (document, stored, true);
    if (match.isEmpty())
        return {};

    juce::ValueTree aligned (ModuleKeys::lineProperties);
    for (int i = 0; i < document.getNumLines(); ++i)
    {
        if (match[i] < 0)
            continue;
        juce::ValueTree node (LineInfoKeys::lineInfoType);
        node.setProperty (LineInfoKeys::lineNumberKey, match[i], nullptr);
        node.setProperty (LineInfoKeys::readOnlyKey, 1, nullptr);
        if (auto* record = document.GetLineRecord (i); record != nullptr && record->IsTagged())
            node.appendChild (record->lineProperties.createCopy(), nullptr);
        aligned.appendChild (node, nullptr);
    }

    for (const auto& old : oldInfo)
    {
        if ((int) old[LineInfoKeys::breakpointKey] == 0 || ! old.hasProperty (LineInfoKeys::lineTextKey))
            continue;
        const auto text = old[LineInfoKeys::lineTextKey].toString().trimCharactersAtEnd ("\r\n");
        const int at = stored.indexOf (text);
        if (at >= 0)
        {
            juce::ValueTree node (LineInfoKeys::lineInfoType);
            node.setProperty (LineInfoKeys::lineNumberKey, at, nullptr);
            node.setProperty (LineInfoKeys::readOnlyKey, 0, nullptr);
            node.setProperty (LineInfoKeys::breakpointKey, 1, nullptr);
            node.setProperty (LineInfoKeys::lineTextKey, old[LineInfoKeys::lineTextKey], nullptr);
            aligned.appendChild (node, nullptr);
        }
    }
    return aligned;
}

// A generated line's tag and the control it belongs to: every control's
// lines carry the same tags, told apart by the control.
struct TTagKey
{
    juce::String id, controlId;

    TTagKey (juce::String tagId, juce::String tagControlId) : id (std::move (tagId)), controlId (std::move (tagControlId)) {}
    bool operator== (const TTagKey& other) const noexcept { return id == other.id && controlId == other.controlId; }
};

struct TTagKeyHash
{
    size_t operator() (const TTagKey& key) const noexcept
    {
        // Unsigned, where the arithmetic wraps instead of overflowing.
        return (size_t) ((juce::uint64) key.id.hashCode64() * 31u + (juce::uint64) key.controlId.hashCode64());
    }
};

// Whether the tagged lines hold what the generator writes under those tags:
// the stored lines of each tag and control, in their order, against the
// generated ones. A generator of another version may word some lines
// differently, so only a majority of differing lines counts as misplaced tags.
// The line's text up to its line break, as bytes: "\r" and "\n" are one
// byte each in UTF-8, and equal texts are equal bytes.
size_t TextBytesWithoutBreak (const juce::String& text, const char*& bytes) noexcept
{
    bytes = text.toRawUTF8();
    // A text holds no zero character: its bytes end at the first zero byte,
    // found without decoding each character as counting them would.
    auto size = std::strlen (bytes);
    while (size > 0 && (bytes[size - 1] == '\r' || bytes[size - 1] == '\n'))
        --size;
    return size;
}

bool SameTextWithoutBreak (const juce::String& a, const juce::String& b) noexcept
{
    const char* aBytes = nullptr;
    const char* bBytes = nullptr;
    const auto aSize = TextBytesWithoutBreak (a, aBytes);
    const auto bSize = TextBytesWithoutBreak (b, bBytes);
    return aSize == bSize && std::memcmp (aBytes, bBytes, aSize) == 0;
}

// The same after the indentation of each: a tagged line is the generator's
// however the designer that saved it indented the class.
bool SameTextBesidesIndent (const juce::String& a, const juce::String& b) noexcept
{
    const char* aBytes = nullptr;
    const char* bBytes = nullptr;
    auto aSize = TextBytesWithoutBreak (a, aBytes);
    auto bSize = TextBytesWithoutBreak (b, bBytes);
    for (; aSize > 0 && (*aBytes == ' ' || *aBytes == '\t'); --aSize)
        ++aBytes;
    for (; bSize > 0 && (*bBytes == ' ' || *bBytes == '\t'); --bSize)
        ++bBytes;
    return aSize == bSize && std::memcmp (aBytes, bBytes, aSize) == 0;
}

// A tag's two keys where they stand in its tree (null when absent): a
// module of many controls tags tens of thousands of lines, each read twice.
struct TTagView
{
    const juce::var* id = nullptr;
    const juce::var* controlId = nullptr;

    TTagView() = default;
    TTagView (const juce::var* tagId, const juce::var* tagControlId) : id (tagId), controlId (tagControlId) {}
    explicit TTagView (const juce::ValueTree& tag)
        : id (tag.getPropertyPointer (ControlKeys::lineId)), controlId (tag.getPropertyPointer (ControlKeys::lineControlId))
    {
    }
    static juce::String Text (const juce::var* value) { return value != nullptr ? value->toString() : juce::String(); }
    bool HasId() const { return id != nullptr && Text (id).isNotEmpty(); }
    static bool SameText (const juce::var* a, const juce::var* b)
    {
        // Two texts compare in place; anything else as the text it gives.
        if (a != nullptr && b != nullptr && a->isString() && b->isString())
            return *a == *b;
        return Text (a) == Text (b);
    }
    bool SameAs (const TTagView& other) const { return SameText (id, other.id) && SameText (controlId, other.controlId); }
    TTagKey Key() const { return { Text (id), Text (controlId) }; }
};

struct TGeneratedTag
{
    int line;
    TTagView tag;
};

// The usual case of TagsFitGeneratedText: the stored tags come in the order
// the generator writes them, so the k-th stored line of a tag and control
// meets the k-th generated one by walking both lists side by side. The
// answer, or -1 as soon as the orders part.
int TagsFitInGeneratedOrder (const std::vector<std::pair<int, TTagView>>& storedTags, const juce::StringArray& stored,
                             const std::vector<TGeneratedTag>& generatedTags, COmbrixCodeDocument& document)
{
    int compared = 0, differing = 0;
    size_t next = 0;
    for (const auto& [lineNumber, tag] : storedTags)
    {
        if (next >= generatedTags.size() || ! tag.SameAs (generatedTags[next].tag))
            return -1;
        const auto* record = document.GetLineRecord (generatedTags[next++].line);
        ++compared;
        if (! SameTextBesidesIndent (stored[lineNumber], record->line))
            ++differing;
    }
    return differing * 2 <= compared ? 1 : 0;
}

// One node of the stored line information as a walk through the file's
// bytes finds it: what the open reads of a node, without the node. A module
// of many controls stores tens of thousands of them.
struct TWalkedLineNode
{
    int lineNumber = 0, readOnly = 0, breakpoint = 0;
    bool hasLineNumber = false, hasBreakpoint = false, hasLineText = false;
    juce::String lineText;
    int numChildren = 0;
    // Of the node's first child, its tag.
    juce::var tagId, tagControlId;
    bool hasTagId = false, hasTagControlId = false;
    // The node's bytes, read whole where the editor takes the node itself.
    ValueTreeReader::TSpan span;

    TTagView Tag() const
    {
        return numChildren > 0 ? TTagView (hasTagId ? &tagId : nullptr, hasTagControlId ? &tagControlId : nullptr)
                               : TTagView();
    }
    bool FitsText (const juce::StringArray& lines) const
    {
        return hasLineNumber && juce::isPositiveAndBelow (lineNumber, lines.size())
            && (! hasLineText || lineText.trimCharactersAtEnd ("\r\n") == lines[lineNumber].trimCharactersAtEnd ("\r\n"));
    }
};

// The stored nodes that carry a tag, with their lines, which user sections
// they head, and the nodes that hold a breakpoint. The keys point into the
// line information, which must outlive this.
struct TStoredTags
{
    std::vector<std::pair<int, TTagView>> tags;
    juce::uint32 sections = 0;
    std::vector<juce::ValueTree> breakpoints;

    void Read (const juce::ValueTree& lineInfo)
    {
        tags.clear();
        sections = 0;
        breakpoints.clear();
        tags.reserve ((size_t) lineInfo.getNumChildren());
        for (const auto& node : lineInfo)
        {
            if (node.hasProperty (LineInfoKeys::breakpointKey))
                breakpoints.push_back (node);
            const TTagView tag (node.getChild (0));
            if (const int section = UserSectionIndex (tag.id); section >= 0)
                sections |= 1u << section;
            if (tag.HasId())
                tags.emplace_back ((int) node[LineInfoKeys::lineNumberKey], tag);
        }
    }

    // The same from walked nodes; a node with a breakpoint is read whole
    // from its bytes, as the editor takes it.
    void Read (const std::vector<TWalkedLineNode>& nodes, ValueTreeReader::TPartReader& reader)
    {
        tags.clear();
        sections = 0;
        breakpoints.clear();
        tags.reserve (nodes.size());
        for (const auto& node : nodes)
        {
            if (node.hasBreakpoint)
                breakpoints.push_back (reader.Read (node.span));
            const auto tag = node.Tag();
            if (const int section = UserSectionIndex (tag.id); section >= 0)
                sections |= 1u << section;
            if (tag.HasId())
                tags.emplace_back (node.lineNumber, tag);
        }
    }
};

// Walks the module code's bytes for the stored text and its line
// information, in the form this designer writes them: the text, and one
// child of line information whose nodes hold numbers and, in their first
// child, their tag's texts. Any other form leaves `usual` false, and the
// caller reads the tree whole.
class TModuleCodeWalker : public ValueTreeReader::TWalker
{
public:
    using TValue = ValueTreeReader::TWalkedValue;

    bool usual = true;
    juce::String text;
    std::vector<TWalkedLineNode> nodes;

    void BeginTree (int depth, const char* type, size_t typeSize, size_t start) override
    {
        const std::string_view name (type, typeSize);
        if (depth == 1)
            usual = usual && name == moduleCodeName;
        else if (depth == 2)
        {
            usual = usual && ! lineInfoMet && name == lineInfoName;
            lineInfoMet = true;
        }
        else if (depth == 3)
        {
            nodes.emplace_back();
            nodes.back().span.start = start;
        }
        else if (depth == 4)
            ++nodes.back().numChildren;
    }

    void Property (int depth, const char* name, size_t nameSize, const TValue& value) override
    {
        const std::string_view key (name, nameSize);
        if (depth == 1)
        {
            if (key == sourceKey)
                usual = usual && TextOf (value, text);
        }
        else if (depth == 3)
        {
            auto& node = nodes.back();
            bool taken = true;
            if (key == lineNumberKey)
                taken = NumberOf (value, node.lineNumber, &node.hasLineNumber);
            else if (key == readOnlyKey)
                taken = NumberOf (value, node.readOnly);
            else if (key == breakpointKey)
                taken = NumberOf (value, node.breakpoint, &node.hasBreakpoint);
            else if (key == lineTextKey)
                taken = TextOf (value, node.lineText, &node.hasLineText);
            usual = usual && taken;
        }
        else if (depth == 4 && nodes.back().numChildren == 1)
        {
            auto& node = nodes.back();
            bool taken = true;
            if (key == tagIdKey)
                taken = InternedTextOf (value, node.tagId, &node.hasTagId);
            else if (key == tagControlIdKey)
                taken = InternedTextOf (value, node.tagControlId, &node.hasTagControlId);
            usual = usual && taken;
        }
    }

    void EndTree (int depth, size_t end) override
    {
        if (depth == 3)
            nodes.back().span.end = end;
    }

private:
    // Each taker notes, where asked, that the node has the key. False for a
    // value of a kind the tree's value would give otherwise.

    // A number as the tree's value would give it; a text would be parsed.
    static bool NumberOf (const TValue& value, int& number, bool* present = nullptr)
    {
        if (present != nullptr)
            *present = true;
        switch (value.kind)
        {
            case TValue::Kind::integer:
            case TValue::Kind::boolean: number = (int) value.number; return true;
            case TValue::Kind::real:    number = (int) value.real;   return true;
            case TValue::Kind::none:    number = 0;                  return true;
            default:                    return false;
        }
    }

    static bool TextOf (const TValue& value, juce::String& into, bool* present = nullptr)
    {
        if (present != nullptr)
            *present = true;
        if (value.kind == TValue::Kind::none)
            return (into = {}), true;
        if (value.kind != TValue::Kind::text)
            return false;
        into = juce::String::fromUTF8 (value.text, (int) value.textSize);
        return true;
    }

    // Tags repeat a few dozen ids and one id per control: each text is made
    // once and shared.
    bool InternedTextOf (const TValue& value, juce::var& into, bool* present)
    {
        *present = true;
        if (value.kind == TValue::Kind::none)
            return (into = juce::var()), true;
        if (value.kind != TValue::Kind::text)
            return false;
        const std::string_view bytes (value.text, value.textSize);
        auto found = interned.find (bytes);
        if (found == interned.end())
            found = interned.emplace (bytes, juce::var (juce::String::fromUTF8 (value.text, (int) value.textSize))).first;
        into = found->second;
        return true;
    }

    const std::string moduleCodeName = ModuleKeys::moduleCodeType.toString().toStdString();
    const std::string lineInfoName = ModuleKeys::lineProperties.toString().toStdString();
    const std::string sourceKey = ModuleKeys::moduleSource.toString().toStdString();
    const std::string lineNumberKey = LineInfoKeys::lineNumberKey.toString().toStdString();
    const std::string readOnlyKey = LineInfoKeys::readOnlyKey.toString().toStdString();
    const std::string breakpointKey = LineInfoKeys::breakpointKey.toString().toStdString();
    const std::string lineTextKey = LineInfoKeys::lineTextKey.toString().toStdString();
    const std::string tagIdKey = ControlKeys::lineId.toString().toStdString();
    const std::string tagControlIdKey = ControlKeys::lineControlId.toString().toStdString();
    // The texts point into the walked bytes, which outlive the walk.
    std::unordered_map<std::string_view, juce::var> interned;
    bool lineInfoMet = false;
};

// Whether the class came out exactly as it was stored, line for line. Then
// every stored tag stands where the generator puts it, or the author's
// sections found by the tags would have given other text, and no author line
// is lost or doubled, whatever the tags say.
bool SameLinesAsStored (const juce::StringArray& stored, COmbrixCodeDocument& document)
{
    if (document.getNumLines() != stored.size())
        return false;
    for (int i = 0; i < stored.size(); ++i)
        if (const auto* record = document.GetLineRecord (i); record == nullptr || ! SameTextWithoutBreak (stored[i], record->line))
            return false;
    return true;
}

// The tagged lines compare besides their indentation (see
// SameTextBesidesIndent above): the tags say which lines are generated.
bool TagsFitGeneratedText (const TStoredTags& storedInfo, const juce::StringArray& stored, CCodeEditor& generated)
{
    auto& document = generated.GetDocument();
    std::vector<TGeneratedTag> generatedTags;
    generatedTags.reserve ((size_t) document.getNumLines());
    for (int i = 0; i < document.getNumLines(); ++i)
        if (auto* record = document.GetLineRecord (i); record != nullptr && record->IsTagged())
            generatedTags.push_back ({ i, TTagView (record->lineProperties) });

    const auto& storedTags = storedInfo.tags;
    const auto storedSections = storedInfo.sections;

    // Every user section the regenerated source has must be tagged in the
    // stored information: an untagged one would not be found, and the
    // regeneration would put its default lines in place of the author's.
    for (const auto& generatedTag : generatedTags)
        if (const int section = UserSectionIndex (generatedTag.tag.id); section >= 0 && (storedSections & (1u << section)) == 0)
            return false;

    if (const auto inOrder = TagsFitInGeneratedOrder (storedTags, stored, generatedTags, document); inOrder >= 0)
        return inOrder == 1;

    struct TGeneratedLines
    {
        juce::Array<int> lines;
        int compared = 0;
    };
    std::unordered_map<TTagKey, TGeneratedLines, TTagKeyHash> generatedByTag;
    // A module of many controls tags thousands of lines: the table is sized
    // once rather than grown through its rehashes.
    generatedByTag.reserve (generatedTags.size());
    for (const auto& generatedTag : generatedTags)
        generatedByTag[generatedTag.tag.Key()].lines.add (generatedTag.line);

    int compared = 0, differing = 0;
    for (const auto& [lineNumber, tag] : storedTags)
    {
        const auto found = generatedByTag.find (tag.Key());
        if (found == generatedByTag.end())
            continue;
        auto& generatedLines = found->second;
        const int k = generatedLines.compared++;
        ++compared;
        if (k >= generatedLines.lines.size() || ! SameTextBesidesIndent (stored[lineNumber], document.getLine (generatedLines.lines[k])))
            ++differing;
    }
    return differing * 2 <= compared;
}

juce::String FirstNonEmpty (const juce::var& value, const juce::String& fallback)
{
    const auto text = value.toString();
    return text.trim().isNotEmpty() ? text : fallback;
}

bool IsKnownModuleType (const juce::String& value)
{
    for (auto& row : ModuleKeys::moduleTypeValues)
        if (value == row.value)
            return true;
    return false;
}

// Lower-case package names, as the panel accepts them, without its messages.
bool IsAcceptablePackageName (const juce::String& name)
{
    if (name.isEmpty())
        return true;
    if (! name.containsOnly (GetPackageNameCharacters()) || name.containsAnyOf ("ABCDEFGHIJKLMNOPQRSTUVWXYZ"))
        return false;
    juce::StringArray parts;
    parts.addTokens (name, ".", {});
    for (auto& part : parts)
        if (! IsValidJavaIdentifier (part))
            return false;
    return true;
}
}

//==============================================================================
// What the stored source says, read from the project tree alone before the
// controls it is regenerated around are made: the text cut into lines,
// whether the line information fits it, the author's sections (for a text
// without carriage returns) and the tags to check the regenerated lines by.
struct CModuleProjectReader::TStoredSource
{
    juce::String text;
    juce::ValueTree lineInfo;
    juce::StringArray lines;
    bool stored = false;
    bool linesFit = false;
    bool sectionsRead = false;
    juce::Array<TUserSection> sections;
    TStoredTags tags;
    // The line information as walked, when the tree was not made: the
    // tags point into it.
    std::vector<TWalkedLineNode> walkedNodes;

    void Read (const juce::ValueTree& moduleCode)
    {
        text = moduleCode[ModuleKeys::moduleSource].toString();
        lineInfo = moduleCode.getChildWithName (ModuleKeys::lineProperties);
        lines = SplitSourceLines (text);
        stored = moduleCode.isValid() && text.trim().isNotEmpty();
        if (! stored || ! LineInfoFitsText (lineInfo, lines))
            return;
        // Without any user section's head tagged no section is found again,
        // and regeneration would write every section's default lines in
        // place of the author's.
        tags.Read (lineInfo);
        linesFit = tags.sections != 0;
        if (! linesFit)
            return;
        // With carriage returns the editor's own cut of the lines counts.
        sectionsRead = ! text.containsChar ('\r');
        if (sectionsRead)
            CEditableModule::CollectStoredUserSections (sections, lines, lineInfo);
    }

    // The same from a walk through the module code's bytes, which leaves
    // `lineInfo` unmade. False, with nothing taken, where the walk met
    // another form: the caller reads the tree whole instead.
    bool ReadWalked (TModuleCodeWalker& walked, ValueTreeReader::TPartReader& reader)
    {
        if (! walked.usual)
            return false;
        text = std::move (walked.text);
        walkedNodes = std::move (walked.nodes);
        lines = SplitSourceLines (text);
        stored = text.trim().isNotEmpty();
        if (! stored || ! std::all_of (walkedNodes.begin(), walkedNodes.end(),
                                       [this] (const TWalkedLineNode& node) { return node.FitsText (lines); }))
            return true;
        tags.Read (walkedNodes, reader);
        linesFit = tags.sections != 0;
        if (! linesFit)
            return true;
        // With carriage returns the editor's own cut of the lines counts: the
        // tree is read for it then.
        sectionsRead = ! text.containsChar ('\r');
        if (! sectionsRead)
            return true;
        CEditableModule::TStoredLineMarks marks (lines.size());
        for (const auto& node : walkedNodes)
            marks.Take (node.lineNumber, node.readOnly, node.breakpoint, node.numChildren > 0, node.Tag().id);
        CEditableModule::CollectStoredUserSections (sections, lines, marks);
        return true;
    }
};

namespace
{
// Reads the module code's tree from checked bytes, and the stored source from
// it, on a thread of its own while the message thread makes the controls;
// each only reads its own part of the bytes. Where no thread can be started,
// the reading is done at the wait.
class TStoredSourceReading : private juce::Thread
{
public:
    TStoredSourceReading (const TCheckedProjectFile& checked, int child, CModuleProjectReader::TStoredSource& into)
        : juce::Thread ("project source reading"), storedSource (into)
    {
        if (child >= 0)
        {
            reader = std::make_unique<ValueTreeReader::TPartReader> (checked.bytes.getData(), checked.bytes.getSize());
            span = checked.survey.children[(size_t) child];
        }
        started = startThread();
    }

    ~TStoredSourceReading() override { Wait(); }

    void Wait()
    {
        if (started)
            waitForThreadToExit (-1);
        else if (! done)
            run();
        started = false;
    }

    // After the wait. A module code that was only walked is read whole the
    // first time its tree is asked for: only a source that cannot be taken
    // as the usual case asks.
    const juce::ValueTree& GetModuleCode()
    {
        if (walked && ! moduleCode.isValid() && reader != nullptr)
        {
            juce::String late;
            moduleCode = reader->Read (span, &late);
        }
        return moduleCode;
    }
    juce::ValueTree TakeModuleCode() noexcept { return std::move (moduleCode); }
    const juce::String& GetFault() const noexcept { return fault; }

private:
    void run() override
    {
        if (reader != nullptr)
        {
            // Most of a big project's bytes are line information, of which
            // the open needs a few numbers and texts a line: walked, not
            // made into a tree, in the usual case.
            TModuleCodeWalker walker;
            walked = reader->Walk (span, walker) && storedSource.ReadWalked (walker, *reader);
            if (! walked)
                moduleCode = reader->Read (span, &fault);
        }
        if (! walked)
            storedSource.Read (moduleCode);
        done = true;
    }

    juce::ValueTree moduleCode;
    CModuleProjectReader::TStoredSource& storedSource;
    std::unique_ptr<ValueTreeReader::TPartReader> reader;
    ValueTreeReader::TSpan span;
    juce::String fault;
    bool started = false;
    bool done = false;
    bool walked = false;
};

// Reads the controls' trees of checked bytes one after the other on a thread
// of its own, each handed to the message thread as soon as it is read, so
// that the controls are made while the rest are still read. The first few
// the message thread reads itself: it would otherwise only wait for the
// thread to start and hand over its first batch, and then for a processor to
// be woken on, while the thread and the stored source's walk hold both of a
// small machine's. Where no thread can be started, each is read when it is
// asked for.
class TControlReading : private juce::Thread
{
public:
    explicit TControlReading (const TCheckedProjectFile& checked)
        : juce::Thread ("project control reading"),
          spans (checked.survey.listedChildren),
          reader (checked.bytes.getData(), checked.bytes.getSize()),
          readerHere (checked.bytes.getData(), checked.bytes.getSize()),
          trees (spans.size()),
          readHere (juce::jmin (spans.size(), firstReadHere))
    {
        started = spans.size() > readHere && startThread();
    }

    ~TControlReading() override
    {
        signalThreadShouldExit();
        if (started)
            waitForThreadToExit (-1);
    }

    int GetCount() const noexcept { return (int) spans.size(); }

    // The tree of the control at the index, each taken once. Message thread.
    juce::ValueTree Take (int index)
    {
        if (! juce::isPositiveAndBelow (index, GetCount()))
            return {};
        if (! started || (size_t) index < readHere)
            return ReadOne (readerHere, (size_t) index);
        while (ready.load (std::memory_order_acquire) <= index)
            arrived.wait (20);
        return std::move (trees[(size_t) index]);
    }

    // After every tree was taken: why one could not be read, if one could not.
    juce::String GetFault() const
    {
        const juce::ScopedLock hold (faultLock);
        return fault;
    }

private:
    // Enough for the thread to have its first batch ready by the time the
    // message thread has made these controls.
    static constexpr size_t firstReadHere = 64;

    juce::ValueTree ReadOne (ValueTreeReader::TPartReader& partReader, size_t index)
    {
        juce::String why;
        auto tree = partReader.Read (spans[index], &why);
        if (! tree.isValid())
        {
            const juce::ScopedLock hold (faultLock);
            if (fault.isEmpty())
                fault = why;
        }
        return tree;
    }

    void run() override
    {
        for (size_t i = readHere; i < spans.size(); ++i)
        {
            // An early end still hands over every index, so that no take waits.
            if (! threadShouldExit())
                trees[i] = ReadOne (reader, i);
            ready.store ((int) i + 1, std::memory_order_release);
            // Told in batches: woken for every tree, the message thread would
            // take the processor from this one as often.
            if ((i + 1 - readHere) % 32 == 0 || i + 1 == spans.size())
                arrived.signal();
        }
    }

    const std::vector<ValueTreeReader::TSpan>& spans;
    // One each: a part reader serves one thread at a time.
    ValueTreeReader::TPartReader reader, readerHere;
    std::vector<juce::ValueTree> trees;
    size_t readHere = 0;
    std::atomic<int> ready { 0 };
    juce::WaitableEvent arrived;
    juce::CriticalSection faultLock;
    juce::String fault;
    bool started = false;
};

// The tree's bytes a project file holds: the file's own, or those of the
// archive's one entry, unpacked. False with the reason; `fromArchive` says
// which the bytes are.
bool ReadProjectBytes (const juce::File& file, juce::MemoryBlock& bytes, bool& fromArchive, juce::String& reason)
{
    fromArchive = false;
    if (! file.existsAsFile())
        return (reason = "the file does not exist"), false;
    if (file.getSize() == 0)
        return (reason = "the file is empty"), false;

    // The whole file is read at once and parsed from memory: reading a tree
    // straight from the file would ask the system for every byte on its own.
    if (! ReadWholeFile (file, bytes))
        return (reason = "the file cannot be read"), false;
    if (! MayBeZipArchive (bytes))
        return true;

    juce::MemoryInputStream source (bytes, false);
    juce::ZipFile archive (source);
    if (archive.getNumEntries() == 0)
        return true;
    if (! ZipEntryCheck::HasValidName (*archive.getEntry (0)))
        return (reason = juce::String ("the archive's entry is refused: ") + ZipEntryCheck::invalidNameReason), false;
    std::unique_ptr<juce::InputStream> entry (archive.createStreamForEntry (0));
    if (entry == nullptr)
        return (reason = "the archive's entry cannot be read"), false;
    // Far above any project, far below what would exhaust memory.
    constexpr juce::int64 largestProject = (juce::int64) 512 * 1024 * 1024;
    juce::MemoryBlock unpacked;
    {
        juce::MemoryOutputStream out (unpacked, false);
        juce::String tooLarge;
        if (! ZipEntryCheck::CopyWithinLimit (*entry, out, (juce::int64) archive.getEntry (0)->uncompressedSize,
                                              largestProject, &tooLarge))
            return (reason = "the archive's entry is refused: " + tooLarge), false;
    }
    entry.reset();
    bytes.swapWith (unpacked);
    fromArchive = true;
    return true;
}

// The refusal of bytes read from a project file, the tree's or the survey's
// verdict given: empty when they hold a project.
juce::String ProjectRefusal (bool fromArchive, bool readable, bool looksLikeProject, const juce::String& reason)
{
    if (readable && looksLikeProject)
        return {};
    if (fromArchive)
        return readable ? juce::String ("the archive holds no module project")
                        : "the archive's entry is damaged (" + reason + ")";
    return readable ? juce::String ("the file holds no module project")
                    : "the file is not a module project (" + reason + ")";
}
}

//==============================================================================
class CModuleProjectReader::TProjectParts
{
public:
    // The controls' trees and the module code of checked bytes, read beside.
    explicit TProjectParts (const TCheckedProjectFile& checked)
        : moduleCodeChild (ModuleCodeChild (checked.survey)),
          controlReading (checked),
          sourceReading (checked, moduleCodeChild, storedSource)
    {
    }

    int GetControlCount() const { return controlReading.GetCount(); }

    // In order, each once.
    juce::ValueTree TakeControl (int index)
    {
        auto tree = controlReading.Take (index);
        // Kept to be let go of aside with the rest of what was read.
        if (tree.isValid())
            takenControls.appendChild (tree, nullptr);
        return tree;
    }

    // Until the stored source has been read.
    void WaitForModuleCode() { sourceReading.Wait(); }

    // After the wait: the module code's tree, read whole if it was walked.
    const juce::ValueTree& GetModuleCode() { return sourceReading.GetModuleCode(); }

    const TStoredSource& GetStoredSource() const noexcept { return storedSource; }

    // Why a part could not be read; empty when all were.
    juce::String GetFault() const
    {
        const auto controlsFault = controlReading.GetFault();
        return controlsFault.isNotEmpty() ? controlsFault : sourceReading.GetFault();
    }

    // The index of the top tree's child that the module code is read from
    // beside, -1 without one.
    int GetModuleCodeChild() const noexcept { return moduleCodeChild; }

    // Lets go of what was read aside: the controls' trees and the module
    // code's (its line information is most of a big file).
    void ReleaseAside()
    {
        sourceReading.Wait();
        storedSource = {};
        auto moduleCode = sourceReading.TakeModuleCode();
        ValueTreeReader::ReleaseAside (moduleCode);
        ValueTreeReader::ReleaseAside (takenControls);
    }

private:
    static int ModuleCodeChild (const ValueTreeReader::TTreeSurvey& survey)
    {
        for (size_t i = 0; i < survey.children.size(); ++i)
            if (survey.children[i].type == ModuleKeys::moduleCodeType)
                return (int) i;
        return -1;
    }

    int moduleCodeChild = -1;
    TControlReading controlReading;
    juce::ValueTree takenControls { ModuleKeys::controlsType };
    TStoredSource storedSource;
    TStoredSourceReading sourceReading;
};

//==============================================================================
juce::ValueTree CModuleProjectReader::ReadProjectFileTree (const juce::File& file, juce::String* whyNot)
{
    juce::MemoryBlock bytes;
    bool fromArchive = false;
    juce::String reason;
    juce::ValueTree tree;
    if (ReadProjectBytes (file, bytes, fromArchive, reason))
    {
        tree = ValueTreeReader::Read (bytes, &reason);
        reason = ProjectRefusal (fromArchive, tree.isValid(), LooksLikeProject (tree), reason);
    }
    if (whyNot != nullptr)
        *whyNot = reason;
    return reason.isEmpty() ? tree : juce::ValueTree();
}

bool CModuleProjectReader::CheckProjectFile (const juce::File& file, TCheckedProjectFile& checked, juce::String* whyNot)
{
    checked.file = file;
    checked.survey = {};
    bool fromArchive = false;
    juce::String reason;
    if (ReadProjectBytes (file, checked.bytes, fromArchive, reason))
    {
        auto& survey = checked.survey;
        const bool readable = ValueTreeReader::Survey (checked.bytes.getData(), checked.bytes.getSize(),
                                                       ModuleKeys::controlsType, survey, &reason);
        // What LooksLikeProject asks of a tree, asked of its survey.
        const bool looksLikeProject = survey.type == ModuleKeys::moduleType_
            && std::any_of (survey.children.begin(), survey.children.end(), [] (const ValueTreeReader::TSpan& child)
               {
                   return child.type == ModuleKeys::controlsType || child.type == ModuleKeys::moduleCodeType;
               });
        reason = ProjectRefusal (fromArchive, readable, looksLikeProject, reason);
    }
    if (reason.isNotEmpty())
    {
        checked.bytes.reset();
        checked.survey = {};
    }
    if (whyNot != nullptr)
        *whyNot = reason;
    return reason.isEmpty();
}

bool CModuleProjectReader::Read (const juce::File& file, juce::String& whyNot)
{
    whyNot.clear();
    TCheckedProjectFile checked;
    if (! CheckProjectFile (file, checked, &whyNot))
    {
        LogLine ("Loading project " + file.getFullPathName() + " refused: " + whyNot);
        return false;
    }
    return Read (checked, whyNot);
}

bool CModuleProjectReader::Read (const TCheckedProjectFile& checked, juce::String& whyNot)
{
    whyNot.clear();
    const auto& survey = checked.survey;
    if (survey.type != ModuleKeys::moduleType_ || survey.end == 0 || survey.end > checked.bytes.getSize())
    {
        whyNot = "the file holds no module project";
        return false;
    }

    // The controls and the first module code, read beside, stand empty in
    // the tree read here; the rest is small.
    TProjectParts parts (checked);
    std::vector<int> readBeside;
    if (survey.listedChild >= 0)
        readBeside.push_back (survey.listedChild);
    if (const int code = parts.GetModuleCodeChild(); code >= 0)
        readBeside.push_back (code);
    ValueTreeReader::TPartReader reader (checked.bytes.getData(), checked.bytes.getSize());
    juce::String fault;
    auto project = reader.ReadTopLeavingOut (survey, readBeside, &fault);
    bool read = false;
    if (! project.isValid())
        whyNot = "the file is not a module project (" + fault + ")";
    else
        read = ReadParts (project, parts, checked.file, whyNot);

    // The trees of a big project take a good part of the open to free: the
    // author's window need not wait for that.
    parts.ReleaseAside();
    ValueTreeReader::ReleaseAside (project);
    return read;
}

bool CModuleProjectReader::ReadParts (const juce::ValueTree& project, TProjectParts& parts, const juce::File& file,
                                      juce::String& whyNot)
{
    whyNot.clear();

    auto* services = module.GetGlobalsServer();
    auto& moduleTree = module.GetModuleTree();
    module.SetLoadingProject (true);
    module.AdjustSourceUpdateLock (false, "LoadFromProjectFile");

    moduleTree.setProperty (ModuleKeys::zOrderStart, juce::String(), nullptr);
    moduleTree.setProperty (ModuleKeys::zOrderFinish, juce::String(), nullptr);

    // Values the file lacks, or holds in a form the designer cannot use, keep
    // the new module's own.
    auto take = [&moduleTree, &project] (const juce::Identifier& key, const juce::var& value)
    {
        juce::ignoreUnused (project);
        moduleTree.setProperty (key, value, nullptr);
    };
    auto copyIfPresent = [&] (const juce::Identifier& key)
    {
        if (project.hasProperty (key))
            take (key, project[key]);
    };

    // Width: the inches text decides; the pixels follow from it.
    {
        const auto inches = project[ModuleKeys::widthInches].toString();
        int pixels = 0;
        if (project.hasProperty (ModuleKeys::widthInches) && ParseModuleWidthInches (inches, pixels))
        {
            take (ModuleKeys::widthInches, inches);
            take (ModuleKeys::widthPixels, (double) pixels);
        }
        else
        {
            take (ModuleKeys::widthInches, "2.0");
            take (ModuleKeys::widthPixels, 144);
        }
    }

    {
        const auto& nameKey = project.hasProperty (ModuleKeys::name) ? ModuleKeys::name : ModuleKeys::oldName;
        take (ModuleKeys::name, FirstNonEmpty (project[nameKey], moduleTree[ModuleKeys::name].toString()));
    }

    const auto className = project[ModuleKeys::className].toString();
    if (IsValidJavaIdentifier (className))
        take (ModuleKeys::className, className);
    else if (project.hasProperty (ModuleKeys::className))
        LogLine ("Loading project: class name \"" + className + "\" is not a Java name, kept "
                 + moduleTree[ModuleKeys::className].toString());

    copyIfPresent (ModuleKeys::manufacturer);

    const auto packageName = project[ModuleKeys::packageName].toString();
    if (project.hasProperty (ModuleKeys::packageName) && IsAcceptablePackageName (packageName))
        take (ModuleKeys::packageName, packageName);

    if (IsKnownModuleType (project[ModuleKeys::moduleType].toString()))
        take (ModuleKeys::moduleType, project[ModuleKeys::moduleType].toString());

    if (project.hasProperty (ModuleKeys::skin))
        take (ModuleKeys::skin, project[ModuleKeys::skin]);
    else if (project.hasProperty (ModuleKeys::oldSkin))
        take (ModuleKeys::skin, project[ModuleKeys::oldSkin]);

    copyIfPresent (ModuleKeys::skinID);
    copyIfPresent (ModuleKeys::notes);

    // The stored editor settings are kept for the record only; a tab size
    // the editor cannot work with is not taken.
    {
        const auto& stored = project[ModuleKeys::tabSize];
        if ((stored.isInt() || stored.isInt64() || stored.isDouble()) && IsOneToNine ((int) stored))
            take (ModuleKeys::tabSize, (int) stored);
    }
    if (project.hasProperty (ModuleKeys::useTabs))
        take (ModuleKeys::useTabs, (bool) project[ModuleKeys::useTabs]);
    if (project.hasProperty (ModuleKeys::indentClass))
        take (ModuleKeys::indentClass, (bool) project[ModuleKeys::indentClass]);

    copyIfPresent (ModuleKeys::copyright);
    {
        const auto colour = project[ModuleKeys::backgroundColor].toString().trim();
        if (colour.isNotEmpty() && colour.length() <= 8 && colour.containsOnly ("0123456789abcdefABCDEF"))
            take (ModuleKeys::backgroundColor, colour);
    }
    if (project.hasProperty (ModuleKeys::showScrews))
        take (ModuleKeys::showScrews, (bool) project[ModuleKeys::showScrews]);
    copyIfPresent (ModuleKeys::testModeWindowState);
    if (project.hasProperty (ModuleKeys::useWornScrews))
        take (ModuleKeys::useWornScrews, (bool) project[ModuleKeys::useWornScrews]);
    module.SetUseWornScrewsFlag ((bool) moduleTree[ModuleKeys::useWornScrews]);

    for (auto* counter : { &ModuleKeys::nextPolyInputJackID, &ModuleKeys::nextPolyOutputJackID,
                           &ModuleKeys::nextScrollbarID, &ModuleKeys::nextKnobID, &ModuleKeys::nextInputJackID,
                           &ModuleKeys::nextOutputJackID, &ModuleKeys::nextButtonID })
        if (project[*counter].isInt() || project[*counter].isInt64())
            take (*counter, juce::jmax (1, (int) project[*counter]));

    copyIfPresent (ModuleKeys::lastModuleSourceExportFile);
    copyIfPresent (ModuleKeys::sourceFileWriteDate);
    copyIfPresent (ModuleKeys::sourceFileContent);

    {
        const auto idText = project[ModuleKeys::testModeModuleUUID].toString();
        if (idText.length() == 32 && idText.containsOnly ("0123456789abcdefABCDEF"))
        {
            LogLine ("Loading project: module ID is " + idText);
            take (ModuleKeys::testModeModuleUUID, idText.toLowerCase());
            module.SetModuleUUIDFromString (idText);
        }
    }

    if (services != nullptr)
    {
        // The test-mode state lives in these two children alone: a copy of
        // the whole project (every control, every embedded resource) would
        // only be made to be thrown away.
        juce::ValueTree copy (project.getType());
        for (auto* type : { &ProjectFileFormat::profilerSettings, &ProjectFileFormat::testModeParent })
            if (const auto child = project.getChildWithName (*type); child.isValid())
                copy.appendChild (child.createCopy(), nullptr);
        services->LoadTestModeStateFromTree (copy, true);
        services->LoadTestModeStateFromTree (copy, false);
    }

    module.bypassedSampleCode.Clear();
    if (auto bypassed = project.getChildWithName (ModuleKeys::bypassedSampleChild); bypassed.isValid())
        module.bypassedSampleCode.LoadFromTree (bypassed);

    // Backgrounds: a path inside the temporary folder belonged to an earlier
    // run and is never referenced again; the stored bytes stand in for it.
    const auto tempFolder = juce::File (module.GetTempFolder()).getFullPathName();
    for (const bool hiRes : { false, true })
    {
        const auto& fileKey = hiRes ? ModuleKeys::hiResBackgroundImageFile : ModuleKeys::backgroundImageFile;
        const auto& nameKey = hiRes ? ModuleKeys::hiResBackgroundFileName : ModuleKeys::backgroundFileName;
        const auto& tempKey = hiRes ? ModuleKeys::hiResBgImageTempFile : ModuleKeys::bgImageTempFile;

        module.SetTreeReactionsSuspended (true);
        auto path = project[fileKey].toString();
        if (tempFolder.isNotEmpty() && path.startsWith (tempFolder))
            path.clear();
        take (fileKey, path);
        take (nameKey, project[nameKey].toString());
        if (! hiRes)
            LogLine ("LoadFromProjectFile: set bgImageFile to " + path + ", " + project[nameKey].toString());
        take (tempKey, juce::String());
        module.SetTreeReactionsSuspended (false);
        module.MarkBackgroundFileChanged (hiRes, false);

        const auto child = project.getChildWithName (hiRes ? ProjectFileFormat::hiResBackgroundImage
                                                           : ProjectFileFormat::backgroundImage);
        if (child.isValid())
        {
            const auto extracted = module.ExtractBackgroundImage (child, hiRes);
            if (IsExistingFileForLoad (extracted))
            {
                module.SetTreeReactionsSuspended (true);
                take (tempKey, extracted);
                module.SetTreeReactionsSuspended (false);
            }
        }
    }

    // Side trees pass through whole; their records are handled by the dialogs
    // that make them.
    for (auto* side : { &module.GetExtraJarFilesTree(), &module.GetExtraJavaFilesTree(),
                       &module.GetExtraResourcesTree(), &module.GetExtraSkinsTree() })
    {
        side->removeAllChildren (nullptr);
        const auto stored = project.getChildWithName (side->getType());
        if (stored.isValid())
            side->copyPropertiesAndChildrenFrom (stored, nullptr);
    }
    module.TakeExtraFilesFromProject();
    if (const auto skinResources = project.getChildWithName (ProjectFileFormat::extraSkinsResources); skinResources.isValid())
        module.ReadExtraSkinResources (skinResources);
    LogLine ("load project: num extra skins: " + juce::String (module.GetExtraSkinsTree().getNumChildren()));

    if (project.hasProperty (ModuleKeys::bypassable))
        take (ModuleKeys::bypassable, (bool) project[ModuleKeys::bypassable]);
    if (services != nullptr)
    {
        const auto& zoom = project[ModuleKeys::zoomLevel];
        services->SetDesignZoom (zoom.isDouble() || zoom.isInt() ? (float) (double) zoom : 1.0f);
    }

    module.ResetPanelCopyTree();

    // Embedded resources, then the names the module knows them by.
    if (const auto art = project.getChildWithName (ProjectFileFormat::artResources); art.isValid())
    {
        auto* resources = ResourceManager::GetInstance();
        if (resources != nullptr)
        {
            resources->AddResourcesFromTree (art);
            module.ReleaseUsedResources();
            for (const auto& child : art)
            {
                const juce::Uuid id (child["id"].toString());
                if (id.isNull())
                    continue;
                if (resources->FindResource (id, false) != nullptr)
                    module.AddUsedResourceId (id);
                else
                    LogLine ("ResourceManager failed to load embedded resource <" + id.toString() + ">");
            }
        }
    }

    for (const auto& group : project.getChildWithName (ProjectFileFormat::resourceNames))
        for (int p = 0; p < group.getNumProperties(); ++p)
        {
            const auto key = group.getPropertyName (p);
            const auto idText = group[key].toString();
            if (key.toString().isNotEmpty() && idText.isNotEmpty())
                module.AddResourceLookupEntry (idText, key.toString(), group.getType().toString());
        }

    for (const auto& use : project.getChildWithName (ProjectFileFormat::skinNames))
    {
        const auto name = use[ProjectFileFormat::skinUseName].toString();
        const auto id = use[ProjectFileFormat::skinUseId].toString();
        const auto type = use[ProjectFileFormat::skinUseType].toString();
        if (name.isNotEmpty() && id.isNotEmpty() && type.isNotEmpty())
            module.AddResourceLookupEntry (id, name, type);
    }

    module.GetZOrder().SetUpdating (true);
    // The controls are made on a panel that is off the screen meanwhile:
    // placing each on a shown panel asked the display server whether the
    // window was minimised, a round trip per control, and repainted around it.
    const bool panelWasVisible = module.isVisible();
    module.setVisible (false);
    // Each control is named and its id checked against all before it: in
    // sets, a project of many controls opens in time linear in their number.
    const int controlCount = parts.GetControlCount();
    module.BeginIndexedControlAdding (controlCount);
    for (int made = 0; made < controlCount;)
    {
        const auto child = parts.TakeControl (made++);
        if (progress != nullptr && made % 500 == 0)
            progress (made / (double) controlCount);
        if (! child.isValid())
            continue;
        const int type = child.hasProperty (ControlKeys::controlType) ? (int) child[ControlKeys::controlType] : 37;
        if (type < 0 || type > 36)
            continue;
        module.AddNewControl (type, { (int) child[ControlKeys::left], (int) child[ControlKeys::top] }, false, child, false,
                       false, true);
    }
    module.EndIndexedControlAdding();
    module.setVisible (panelWasVisible);

    auto& codeTree = module.GetCodeTree();
    codeTree.removeAllProperties (nullptr);
    for (const auto& record : project.getChildWithName (ModuleKeys::codeType))
    {
        juce::ValueTree copy (ModuleKeys::codeType);
        for (auto* key : { "Function Name", "Function ID", "Category", "Code" })
            copy.setProperty (key, record[key].toString(), nullptr);
        codeTree.appendChild (copy, nullptr);
    }

    // The controls are all made. The lock that kept each from writing its
    // lines as it came is lifted for the source, so that the constructor is
    // written once, whole, with it (nothing is pending: the whole code is
    // written), unless an outer edit still holds the lock.
    module.ClearPendingSettingFlags();
    module.AdjustSourceUpdateLock (true, "LoadFromProjectFile");
    module.SetLoadWroteWholeConstructor (! module.IsSourceUpdateLocked() && module.GetModuleCodeEditor() != nullptr);
    parts.WaitForModuleCode();
    if (const auto fault = parts.GetFault(); fault.isNotEmpty())
    {
        // Checked before, the bytes changed in memory: nothing the author
        // can mend, and nothing to keep of a half-made module.
        whyNot = "the file is not a module project (" + fault + ")";
        module.GetZOrder().SetUpdating (false);
        return false;
    }
    LoadModuleSource (parts);
    module.AdjustSourceUpdateLock (false, "LoadFromProjectFile");

    if (services != nullptr)
        ++services->undoSuspendCount;

    module.ClearBackgroundImageHolders();
    if (module.IsBackgroundFileNewerThanProject (moduleTree[ModuleKeys::backgroundImageFile].toString(), file))
        module.MarkBackgroundFileChanged (false, true);
    if (module.IsBackgroundFileNewerThanProject (moduleTree[ModuleKeys::hiResBackgroundImageFile].toString(), file))
        module.MarkBackgroundFileChanged (true, true);
    module.UpdateCustomBackgroundImage (false, false);
    module.MarkBackgroundFileChanged (false, false);
    module.MarkBackgroundFileChanged (true, false);

    if (services != nullptr)
    {
        services->SetCodeEditorUsesTabs (services->GetCodeEditorUsesTabs(), false);
        services->SetCodeEditorTabSize (services->GetCodeEditorTabSize(), false);
    }

    module.ClearPendingSettingFlags();

    module.AdjustSourceUpdateLock (true, "LoadFromProjectFile");
    module.GetZOrder().SetUpdating (false);

    if (services != nullptr && services->GetAutoImportModuleSource())
        module.ImportSourceIfChanged();

    if (services != nullptr)
    {
        --services->undoSuspendCount;
        services->UpdateDesignPanelLayout();
        services->SetProjectModified (false);
    }
    return true;
}

void CModuleProjectReader::LoadModuleSource (TProjectParts& parts)
{
    auto* services = module.GetGlobalsServer();
    auto* editor = module.GetModuleCodeEditor();
    if (services == nullptr)
        return;

    const auto& storedSource = parts.GetStoredSource();
    const auto& lines = storedSource.lines;

    bool regenerate = true;
    const bool stored = storedSource.stored;
    const bool linesFit = storedSource.linesFit;
    if (linesFit && editor != nullptr)
    {
        // The usual case: the regenerated source answers whether the tags
        // stand on the lines the generator writes under them (the author's
        // sections add only untagged lines), so the class is generated once.
        // The author's sections are read from the stored lines as the editor
        // would give them after taking the stored text, so the editor need
        // not hold that text first: it takes the regenerated class at once.
        const auto bypassedBefore = module.bypassedSampleCode;
        auto sections = storedSource.sections;
        if (! storedSource.sectionsRead)
        {
            services->SetSourceLineProperties (parts.GetModuleCode());
            module.CollectUserSections (sections, editor);
        }
        module.TakeSectionsForRegeneration (sections, true, false);
        CCodeEditor generated (services);
        if (auto* view = generated.GetEditorComponent())
            view->StopFollowingDocument();
        module.GenerateModuleSource (&generated, &sections, false);
        // The usual case, a project saved by this designer with the same
        // settings, needs no look at the tags; and without carriage returns
        // the stored text is then the generated one.
        const bool asStored = SameLinesAsStored (lines, generated.GetDocument());
        if (asStored || TagsFitGeneratedText (storedSource.tags, lines, generated))
        {
            editor->ReplaceAllLines (generated.GetDocument(), asStored && storedSource.sectionsRead ? &storedSource.text : nullptr);
            editor->RestoreBreakpoints (storedSource.tags.breakpoints);
            return;
        }
        // The sections were read from misplaced tags: what they left behind
        // goes, and the text is read again below.
        module.bypassedSampleCode = bypassedBefore;
        module.ForgetExportedSections();
    }

    // The stored tree stays as read; what the editor is given may differ.
    const auto& moduleCode = parts.GetModuleCode();
    const auto lineInfo = moduleCode.getChildWithName (ModuleKeys::lineProperties);
    auto given = moduleCode.createCopy();
    if (! stored)
    {
        // Nothing of the author's is stored. The module code editor keeps
        // the new module's source (or takes the empty one), and regeneration
        // writes it around the controls just read, so that it declares and
        // creates every one of them.
        given.removeChild (given.getChildWithName (ModuleKeys::lineProperties), nullptr);
    }
    else
    {
        CCodeEditor scratch (services);
        module.GenerateModuleSource (&scratch, nullptr, false);
        if (! linesFit || editor != nullptr
            || ! (SameLinesAsStored (lines, scratch.GetDocument()) || TagsFitGeneratedText (storedSource.tags, lines, scratch)))
        {
            // The tags would land on the wrong lines, or there are none to
            // find the author's sections by, and regeneration would take the
            // author's code for generated lines or drop it. Find the
            // generated lines by their text instead; failing that, keep the
            // text exactly as stored.
            LogLine ("Loading project: the stored line information does not fit the stored source");
            auto aligned = AlignLineInfo (scratch, lines, lineInfo);
            if (aligned.isValid())
            {
                given.removeChild (given.getChildWithName (ModuleKeys::lineProperties), nullptr);
                given.appendChild (aligned, nullptr);
            }
            else
            {
                // No generated line is marked: only the breakpoints that
                // still stand on their text come back.
                juce::ValueTree fitting (ModuleKeys::lineProperties);
                for (const auto& node : lineInfo)
                    if ((int) node[LineInfoKeys::breakpointKey] != 0 && NodeFitsText (node, lines))
                    {
                        auto kept = node.createCopy();
                        kept.setProperty (LineInfoKeys::readOnlyKey, 0, nullptr);
                        kept.removeAllChildren (nullptr);
                        fitting.appendChild (kept, nullptr);
                    }
                given.removeChild (given.getChildWithName (ModuleKeys::lineProperties), nullptr);
                given.appendChild (fitting, nullptr);
                regenerate = false;
                module.PostOutputPaneMessage (Translate ("project.sourceKeptAsStored"));
            }
        }
    }

    if (moduleCode.isValid())
        services->SetSourceLineProperties (given);
    if (regenerate && editor != nullptr)
    {
        module.RegenerateSourceKeepingUserCode (editor, editor, false);
        if (given.getChildWithName (ModuleKeys::lineProperties).isValid())
            editor->RestoreBreakpoints (given);
    }
}
