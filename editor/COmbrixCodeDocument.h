#pragma once

#include "platform/JuceIncludes.h"

// The keys of a line's record in the "line info" tree form and in the saved
// breakpoints, which the document and the editor read and write alike.
namespace LineInfoKeys
{
    inline const juce::Identifier lineInfoType ("line info");
    inline const juce::Identifier lineNumberKey ("line number");
    inline const juce::Identifier readOnlyKey ("read only");
    inline const juce::Identifier breakpointKey ("breakpoint");
    inline const juce::Identifier lineTextKey ("line text");
}

// One line of a code document: its text with the line break, where it starts,
// the author's and the debugger's flags, the tag that generated lines carry,
// and where the current search text occurs in it.
struct COmbrixCodeDocumentLine
{
    // Recounts both lengths from `line`.
    void UpdateLength() noexcept;

    bool EndsWithLineBreak() const noexcept { return lineLength > lineLengthWithoutNewLines; }
    bool IsTagged() const noexcept { return lineProperties.isValid(); }

    juce::String line;                 // the text, with "\r\n", "\r" or "\n" except on the last line
    int lineStartInFile = 0;           // index of the first character in the whole text
    int lineIndex = 0;                 // where it stood among the lines when last counted
    int lineLength = 0;                // characters, line break included
    int lineLengthWithoutNewLines = 0;
    bool readOnly = false;             // the author may not edit the line
    bool breakpoint = false;
    bool executionPoint = false;       // the debugged program stands here
    juce::ValueTree lineProperties;    // the line's tag, owned by the line; invalid when untagged
    juce::Array<juce::Range<int>> searchHitIndexRanges;   // [first character, one past the last)
    juce::Array<juce::Range<int>> searchHitColumnRanges;  // the same hits in display columns
};

// The text of one Java source as a list of line records. It reads and edits
// like the framework's code document (positions, iterators, undoable text
// operations, listeners) and adds what the code generator and the editor need:
// whole-line operations that keep tags and flags, lookups by tag, breakpoint
// and execution flags, per-line search hits and the "line info" tree form that
// the project file keeps.
//
// Message thread only, no lock of its own; readers on other threads hold the
// editor component's lock.
class COmbrixCodeDocument
{
public:
    COmbrixCodeDocument();
    ~COmbrixCodeDocument();

    //==========================================================================
    // A place in the document as line and index in the line. A maintained
    // position follows the document's edits.
    class Position
    {
    public:
        Position() noexcept = default;
        // Lines and indices outside the document are pulled to its nearest place.
        Position (const COmbrixCodeDocument& ownerDocument, int line, int indexInLine) noexcept;
        Position (const COmbrixCodeDocument& ownerDocument, int charactersFromStartOfDocument) noexcept;
        // A copy is never maintained, even when the source is.
        Position (const Position&) noexcept;
        ~Position();
        // Keeps this position's own maintained state.
        Position& operator= (const Position&);

        bool operator== (const Position&) const noexcept;
        bool operator!= (const Position&) const noexcept;

        void setPosition (int charactersFromStartOfDocument);
        int getPosition() const noexcept { return characterPos; }
        void setLineAndIndex (int newLineNumber, int newIndexInLine);
        int getLineNumber() const noexcept { return line; }
        int getIndexInLine() const noexcept { return indexInLine; }
        void setPositionMaintained (bool isMaintained);
        void moveBy (int characterDelta);
        Position movedBy (int characterDelta) const;
        Position movedByLines (int deltaLines) const;
        // The character at the position (a line break character at a line's end), 0 outside.
        juce::juce_wchar getCharacter() const;
        juce::String getLineText() const;

    private:
        friend class COmbrixCodeDocument;
        COmbrixCodeDocument* owner = nullptr;
        int characterPos = 0, line = 0, indexInLine = 0;
        bool positionMaintained = false;
    };

    //==========================================================================
    // Reads the characters of the document one by one, for the tokenizer. It
    // must not outlive an edit of the document.
    class Iterator
    {
    public:
        Iterator() noexcept = default;
        explicit Iterator (const COmbrixCodeDocument& document) noexcept;
        explicit Iterator (const Position& position) noexcept;

        // The next character, 0 at the end.
        juce::juce_wchar nextChar() noexcept;
        juce::juce_wchar peekNextChar() const noexcept;
        // The character before, 0 at the start.
        juce::juce_wchar previousChar() noexcept;
        juce::juce_wchar peekPreviousChar() const noexcept;
        void skip() noexcept;
        void skipWhitespace() noexcept;
        // To the start of the next line (past the line break).
        void skipToEndOfLine() noexcept;
        void skipToStartOfLine() noexcept;
        int getPosition() const noexcept { return position; }
        // The line of the next character.
        int getLine() const noexcept { return line; }
        bool isEOF() const noexcept;
        bool isSOF() const noexcept { return position == 0; }
        Position toPosition() const;

    private:
        bool PointAtLine() const noexcept;

        const COmbrixCodeDocument* document = nullptr;
        mutable juce::String::CharPointerType charPointer { nullptr };
        int line = 0, position = 0;
    };

    //==========================================================================
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void codeDocumentTextInserted (const juce::String& newText, int insertIndex) = 0;
        virtual void codeDocumentTextDeleted (int startIndex, int endIndex) = 0;
    };

    // Listeners are called last registered first.
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    //==========================================================================
    // Reading.
    juce::String getAllContent() const;
    juce::String getTextBetween (const Position& start, const Position& end) const;
    // The line's text with its line break; "" outside the document.
    juce::String getLine (int lineIndex) const noexcept;
    int getNumCharacters() const noexcept;
    int getNumLines() const noexcept { return lines.size(); }
    int getMaximumLineLength() noexcept;
    const juce::String& getNewLineCharacters() const noexcept { return newLineChars; }
    // The line's record, or null outside the document. Valid until the next edit.
    const COmbrixCodeDocumentLine* GetLineRecord (int lineIndex) const noexcept
    {
        if (juce::isPositiveAndBelow (lineIndex, lines.size()))
            StartOfLine (lineIndex);
        return lines[lineIndex];
    }

    Position findWordBreakAfter (const Position& position) const noexcept;
    Position findWordBreakBefore (const Position& position) const noexcept;
    // The run of letters, digits and '_' around the position ('.' ends it).
    void findTokenContaining (const Position& pos, Position& start, Position& end) const noexcept;
    void findLineContaining (const Position& pos, Position& start, Position& end) const noexcept;

    //==========================================================================
    // Text operations (character indices into the whole text).

    // Inserts the text; the part of the line before it takes `readOnly` and
    // `lineProperties` as its own (none when invalid: a tree that no one else
    // holds is kept as given, any other is copied) and keeps the line's
    // breakpoint, the lines after a break in the text keep the line's flag and
    // tag. Returns the index of the line where the text begins; -1 and no
    // change for empty text.
    int insert (const juce::String& text, int insertIndex, bool undoable,
                bool readOnly = false, juce::ValueTree lineProperties = {});
    // Removes [startIndex, endIndex). Across lines, the start line's record
    // takes the joined text; with `keepEndLine` the end line's record does, so
    // its flags and tag survive.
    void remove (int startIndex, int endIndex, bool undoable, bool keepEndLine);

    void insertText (const Position& position, const juce::String& text);
    void insertText (int insertIndex, const juce::String& text);
    void deleteSection (const Position& startPosition, const Position& endPosition);
    void deleteSection (int startIndex, int endIndex);
    void replaceAllContent (const juce::String& newContent, bool undoable = true);

    //==========================================================================
    // Undo. Edits go to the external undo manager when one is set (not owned;
    // it must outlive its use here), else to the document's own.
    void SetExternalUndoManager (juce::UndoManager* manager) noexcept { externalUndoManager = manager; }
    juce::UndoManager& GetActiveUndoManager() noexcept;
    void newTransaction();
    // Both refuse (answer false, change nothing) a step that would change a
    // line that is read-only now, so the history can never split, join or
    // delete a generated line.
    bool undo();
    bool redo();
    // Whether the step that undo (redo) would replay next changes a read-only line.
    bool UndoWouldChangeReadOnlyLine() const;
    bool RedoWouldChangeReadOnlyLine() const;
    void clearUndoHistory();
    void setSavePoint() noexcept;
    bool hasChangedSinceSavePoint() const noexcept;

    //==========================================================================
    // Whole lines, for the code generator. None of them is recorded for undo;
    // a change made here retires the document's text steps from the undo
    // history, since their offsets no longer hold.

    // Inserts at the start of the line; a negative index, or one at or past
    // the number of lines, appends at the end of the document. Returns what
    // `insert` returns.
    int InsertLine (juce::String text, int lineIndex, bool readOnly,
                    juce::ValueTree lineProperties, bool appendNewline);
    void InsertBlankLines (int count, int lineIndex, bool readOnly, const juce::ValueTree& lineProperties);
    // New text for the line; its break, flag, tag and breakpoint stay. The
    // line's own text again changes nothing.
    void ReplaceLine (int lineIndex, const juce::String& text);
    // The next line keeps its own record; the last line is only emptied.
    void RemoveLine (int lineIndex);
    // Both inclusive; nothing unless both are lines and first <= last.
    void RemoveLines (int firstLine, int lastLine);
    void AppendReadOnlySpace();
    // Replaces the whole text by the lines of `source`, with their read-only
    // flags, tags and breakpoints, in one edit: the listeners hear the old
    // text deleted and the new one inserted at 0, once each, and maintained
    // positions move as for that insertion. Search hits are found for this
    // document's search text. `source` is left empty (its listeners hear the
    // deletion). Not recorded for undo; retires the text history like the
    // other line operations. A caller that holds the source's whole text
    // already may hand it in, so that it is not put together again.
    void TakeAllLines (COmbrixCodeDocument& source, const juce::String* sourceText = nullptr);
    // Puts the whole lines of `source` (each ending with its break; the empty
    // line after the last break stays) in front of line `lineIndex`, with
    // their flags and tags, in one edit: the text, flags, tags, breakpoints
    // and maintained positions end as inserting each line there in turn would
    // leave them, and the listeners hear the text inserted once. `source` is
    // left empty, as TakeAllLines leaves it. False, with nothing changed,
    // when the index names no line or a line of `source` lacks its break.
    bool InsertLinesOf (COmbrixCodeDocument& source, int lineIndex);

    //==========================================================================
    // Flags and tags. Outside the document setters do nothing, tests answer
    // false and searches -1.
    bool IsLineReadOnly (int lineIndex) const noexcept;
    void SetBreakpoint (int lineIndex, bool on) noexcept;
    bool HasBreakpoint (int lineIndex) const noexcept;
    // Whether any line has one: at once while none was set since the last
    // look found none, so that an edit of a big module scans no lines for
    // breakpoints that the author has not set.
    bool HasAnyBreakpoint() const noexcept;
    // Returns how many lines had one.
    int ClearAllBreakpoints() noexcept;
    void SetExecutionLine (int lineIndex) noexcept;
    void ClearExecutionLines() noexcept;

    // A value matches when it has the asked value's type and equals it. A
    // property that a tag lacks reads as "" in the two searches and as void
    // in `LinePropertyEquals`. `FindTaggedLine` looks its pair up in an index
    // of the tagged lines, built when the pair of names is first asked for and
    // kept as lines come and go, so that an edit that finds its control's line
    // costs the same in a module of twenty thousand controls as in one of ten.
    bool LinePropertyEquals (int lineIndex, const juce::Identifier& name, const juce::var& value) const;
    int FindTaggedLine (const juce::Identifier& name1, const juce::var& value1,
                        const juce::Identifier& name2, const juce::var& value2) const;
    // The first line so tagged before `endLine` (every line when negative).
    int FindLineWithProperty (const juce::Identifier& name, const juce::var& value, int endLine = -1) const;
    // The first line whose text after its leading blanks and tabs begins with `text`.
    int FindLineStartingWith (const juce::String& text) const;
    juce::String GetLineIndentation (int lineIndex) const;

    //==========================================================================
    // Search hits: each line holds where `searchText` occurs in it (ignoring
    // case, never overlapping), as indices and as columns with tabs of
    // `tabSize` columns.
    void SetSearchText (const juce::String& text, int newTabSize);
    const juce::String& GetSearchText() const noexcept { return searchText; }
    int GetTabSize() const noexcept { return tabSize; }
    // The width of a tab in columns; anything below 1 counts as 1, since
    // tab stops and columns divide by it. The hits are not recomputed.
    void SetTabSize (int newTabSize) noexcept { tabSize = juce::jmax (1, newTabSize); }
    // Recomputes the hits of the lines from searchRefreshFirstLine to
    // searchRefreshLastLine and resets both to -1.
    void RefreshMarkedSearchHits();

    // Lines whose hits the editor component wants recomputed after its own edits.
    int searchRefreshFirstLine = -1;
    int searchRefreshLastLine = -1;

    //==========================================================================
    // Line info: one "line info" node for each tagged, read-only or breakpoint
    // line, appended to `parent`; each node carries a copy of the line's tag.
    void WriteLineInfo (juce::ValueTree& parent) const;
    // Writes, in the framework's binary tree form, the same bytes as an
    // empty tree of `parentType` filled by WriteLineInfo and written with
    // writeToStream, without building its nodes: for the project save, where
    // a module of many controls has tens of thousands of such lines.
    void WriteLineInfo (juce::OutputStream& out, const juce::Identifier& parentType) const;
    // Clears every line's read-only flag and tag, then applies the "line info"
    // children of `parent`. Nodes without a "line number" or naming a line
    // outside the document are skipped; returns how many were.
    int ReadLineInfo (const juce::ValueTree& parent);

private:
    struct TextStep;
    struct HistoryLink;
    struct TagIndex;
    friend class Position;
    friend class Iterator;

    int InsertNow (const juce::String& text, int insertIndex, bool readOnly, juce::ValueTree lineProperties);
    int InsertWholeLineBefore (const juce::String& text, int lineIndex, int insertIndex, bool readOnly,
                               juce::ValueTree lineProperties);
    static bool IsOneWholeLine (const juce::String& text) noexcept;
    void RemoveNow (int startIndex, int endIndex, bool keepEndLine);
    void RetireTextHistory();
    void PerformStep (TextStep* step);
    bool StepsChangeReadOnlyLine (const juce::Array<const TextStep*>& steps, bool forward) const;
    void CheckLastLineStatus();
    // The lines from `fromLine` on have moved: their starts are counted again
    // when next asked for, so that a generator inserting thousands of lines
    // does not renumber all those after each of them.
    void UpdateLineStarts (int fromLine) noexcept;
    // The start of a line in the whole text (the line must exist), counting
    // the starts of the lines before it that moved.
    int StartOfLine (int lineIndex) const noexcept;
    // The line whose span holds a character index that is past the lines
    // counted so far, counting on until it is reached.
    int FindLineCountingOn (int characterIndex) const noexcept;
    void UpdateSearchHits (COmbrixCodeDocumentLine& line) const;
    // The rest of a document whose line records another took: it holds no
    // line, and its listeners hear its text of that length deleted.
    void LinesWereTaken (int textLength);
    int GetLineStart (int lineIndex) const noexcept;
    // The tag index follows each record that joins or leaves the lines, or
    // whose tag changes (taken out before, put back after); a change of many
    // lines at once drops it, to be built again when next asked.
    void IndexTag (COmbrixCodeDocumentLine* line) const;
    void UnindexTag (COmbrixCodeDocumentLine* line) const;
    void DropTagIndex() const noexcept;
    // Removes the records; many at once are freed in slices later.
    void TakeOutLines (int start, int count);
    // Where the record stands, counting on past the lines counted so far.
    int IndexOfRecord (const COmbrixCodeDocumentLine* line) const noexcept;
    int GetEndOfLineText (int lineIndex) const noexcept;

    juce::OwnedArray<COmbrixCodeDocumentLine> lines;
    // The number of leading lines whose lineStartInFile is up to date.
    mutable int countedLineStarts = 0;
    // The number of leading lines whose lineIndex is up to date: lowered
    // only where lines come or go, not where a line's text changes, so that
    // an edit that rewrites a control's line leaves every place known.
    mutable int countedLineIndices = 0;
    mutable std::unique_ptr<TagIndex> tagIndex;
    // Kept with each edit, so that asking for it counts no line starts.
    int numCharacters = 0;
    // False only while no line has a breakpoint: a line gains one only from
    // the author, the line info or another document, never by an edit.
    mutable bool mayHaveBreakpoints = false;
    juce::Array<Position*> positionsToMaintain;
    juce::UndoManager undoManager { std::numeric_limits<int>::max(), 10000 };
    juce::UndoManager* externalUndoManager = nullptr;
    int currentActionIndex = 0;
    int indexOfSavedState = -1;
    int maximumLineLength = -1;
    juce::Array<Listener*> listeners;
    juce::String newLineChars { "\r\n" };
    juce::String searchText;
    // The preference's default until the source pane sets the user's choice.
    int tabSize = 3;

    // The document's text steps in an undo history reach it through this
    // link; cutting it makes them do nothing.
    juce::ReferenceCountedObjectPtr<HistoryLink> historyLink;
    bool applyingHistory = false;
    // The document's steps in the active history, oldest first.
    juce::Array<TextStep*> liveSteps;
    int lastStepGroup = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (COmbrixCodeDocument)
};
