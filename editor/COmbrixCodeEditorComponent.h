#pragma once

#include "services/CGlobalsClient.h"
#include "debugger/TDebugLocation.h"
#include "editor/CJavaCodeTokenizer.h"
#include "editor/COmbrixCodeDocument.h"
#include "editor/CodeEditorLine.h"
#include "editor/TBrowseInfo.h"
#include "editor/TTokenPosition.h"
#include "platform/JuceIncludes.h"

class CJavaVariable;

// The word under the mouse pointer with the significant tokens around it, as
// the tooltips read it from the whole-document token lines.
struct THoverContext
{
    SyntaxToken token;
    juce::Array<SyntaxToken> previousTokens; // nearest first
    juce::Array<SyntaxToken> nextTokens;     // nearest first; may lie on later lines
    TTokenPosition position;
};

//==============================================================================
// The view in which the author reads and edits one Java source: the lines of
// a tagged code document, coloured by the Java tokenizer, with a gutter of
// line numbers and breakpoints. Generated read-only lines are never edited
// from here; one second after the last edit the listeners hear that the text
// changed, so the source is parsed once per pause in typing.
//
// The framework's code editor works only on its own document class, so this
// one is written for ours; what it shares with the framework's keeps the
// framework's names.
class COmbrixCodeEditorComponent : public juce::Component,
                                   public juce::ApplicationCommandTarget,
                                   public juce::TextInputTarget,
                                   public juce::DragAndDropTarget,
                                   public CGlobalsClient,
                                   public juce::Timer,
                                   public juce::SettableTooltipClient
{
public:
    using Position = COmbrixCodeDocument::Position;

    COmbrixCodeEditorComponent (COmbrixCodeDocument& document, CJavaCodeTokenizer* tokenizer, CGlobalsServer* services);
    ~COmbrixCodeEditorComponent() override;

    // For an editor that only collects generated lines and is never shown:
    // the view stops hearing the document's edits for good, which spares it
    // its caret, token and scroll bar work at each of thousands of lines.
    void StopFollowingDocument();

    //==========================================================================
    // Told of what happens in the editor; the pane that owns the editor is
    // its only listener in practice. Called last registered first.
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void BreakpointToggled (int line, bool isSet) { juce::ignoreUnused (line, isSet); }
        virtual void SourceTextChanged (COmbrixCodeEditorComponent* editor) { juce::ignoreUnused (editor); }
        virtual void CharacterTyped (COmbrixCodeEditorComponent* editor) { juce::ignoreUnused (editor); }
        virtual void EditorFocusLost (COmbrixCodeEditorComponent* editor) { juce::ignoreUnused (editor); }
        virtual void NonTypingInput() {}
        virtual void AutoCompleteKeyPressed (const juce::KeyPress& key, COmbrixCodeEditorComponent* editor)
        {
            juce::ignoreUnused (key, editor);
        }
        virtual void LinesRetokenized() {}
        // The caret stands on another line than when last told.
        virtual void CaretLineChanged (COmbrixCodeEditorComponent* editor) { juce::ignoreUnused (editor); }
    };

    // Adds the listener unless it is already registered; there is no removal,
    // the listener owns the editor.
    void AddListener (Listener* listener);

    //==========================================================================
    enum ColourIds
    {
        backgroundColourId = 0x1004500,
        highlightColourId = 0x1004502,
        defaultTextColourId = 0x1004503,
        lineNumberBackgroundId = 0x1004504,
        lineNumberTextId = 0x1004505,
        readOnlyLineColourId = 0x1004506,
        caretLineColourId = 0x1004507,
        breakpointColourId = 0x1004508,
        executionLineColourId = 0x1004509,
        executionPointColourId = 0x100450A,
        searchHitColourId = 0x103e807 // the look and feel's colour for search hits
    };

    struct ColourScheme
    {
        struct TokenType
        {
            juce::String name;
            juce::Colour colour;
        };

        juce::Array<TokenType> types;

        // Sets the colour of the named type, adding the type when it is new.
        void set (const juce::String& name, juce::Colour colour);
    };

    //==========================================================================
    // The gutter at the left edge: line numbers, breakpoint circles and the
    // execution arrow; a click toggles the line's breakpoint.
    class GutterComponent : public juce::Component
    {
    public:
        explicit GutterComponent (COmbrixCodeEditorComponent& ownerEditor) : owner (ownerEditor)
        {
            setInterceptsMouseClicks (true, false);
        }

        void paint (juce::Graphics& g) override;
        void mouseDown (const juce::MouseEvent& e) override;

        COmbrixCodeEditorComponent& owner;
        // What the gutter last drew, so that it repaints only when either changes.
        int firstLine = 0;
        int lastNumLines = 0;
    };

    //==========================================================================
    COmbrixCodeDocument& getDocument() const noexcept { return document; }

    // Replaces the whole text; with `undoable` the replacement can be undone
    // but the history before it is cleared. Caret and view go to the start.
    void loadContent (const juce::String& newContent, bool undoable);

    float getCharWidth() const noexcept { return charWidth; }
    int getLineHeight() const noexcept { return lineHeight; }
    int getNumLinesOnScreen() const noexcept { return linesOnScreen; }
    int getFirstLineOnScreen() const noexcept { return firstLineOnScreen; }
    int getNumColumnsOnScreen() const noexcept { return columnsOnScreen; }
    // The column shown at the left edge of the text.
    double getFirstColumnOnScreen() const noexcept { return xOffset; }

    Position getCaretPos() const { return caretPos; }
    void moveCaretTo (const Position& newPos, bool selecting);
    juce::Rectangle<int> getCharacterBounds (const Position& pos) const;
    Position getPositionAt (int x, int y) const;

    void insertTabAtCaret();
    bool indentSelection();
    bool unindentSelection();

    bool moveCaretLeft (bool moveInWholeWordSteps, bool selecting);
    bool moveCaretRight (bool moveInWholeWordSteps, bool selecting);
    bool moveCaretUp (bool selecting);
    bool moveCaretDown (bool selecting);
    bool scrollDown();
    bool scrollUp();
    bool pageUp (bool selecting);
    bool pageDown (bool selecting);
    bool moveCaretToTop (bool selecting);
    bool moveCaretToStartOfLine (bool selecting);
    bool moveCaretToEnd (bool selecting);
    bool moveCaretToEndOfLine (bool selecting);
    bool deleteBackwards (bool moveInWholeWordSteps);
    bool deleteForwards (bool moveInWholeWordSteps);
    virtual bool copyToClipboard();
    virtual bool cutToClipboard();
    virtual bool pasteFromClipboard();
    bool undo();
    bool redo();

    void selectRegion (const Position& start, const Position& end);
    bool selectAll();
    void deselectAll();

    void scrollToLine (int newFirstLineOnScreen);
    void scrollBy (int deltaLines);
    void scrollToColumn (int newFirstColumnOnScreen);
    void scrollToKeepCaretOnScreen();
    // Scrolls sideways as if the view had started at the line's start: the
    // line's start stays in view whenever the caret fits beside it, else the
    // caret just fits at the right edge.
    void ScrollToShowCaretFromLineStart();
    void scrollToKeepLinesOnScreen (juce::Range<int> linesToShow);

    // The tab size lives in the document; sizes below 1 count as 1.
    void setTabSize (int numSpacesPerTab, bool insertSpacesInsteadOfTabCharacters);
    int getTabSize() const noexcept { return document.GetTabSize(); }
    bool areSpacesInsertedForTabs() const noexcept { return useSpacesForTabs; }

    void setFont (const juce::Font& newFont);
    const juce::Font& getFont() const noexcept { return font; }

    bool isReadOnly() const noexcept { return readOnly; }
    void setReadOnly (bool shouldBeReadOnly) noexcept { readOnly = shouldBeReadOnly; }

    // Line numbers are always shown.
    void setLineNumbersShown();

    void setColourScheme (const ColourScheme& scheme);
    const ColourScheme& getColourScheme() const noexcept { return colourScheme; }
    juce::Colour getColourForTokenType (int tokenType) const;

    void setCommandManager (juce::ApplicationCommandManager* newManager) noexcept { appCommandManager = newManager; }

    // Puts the caret at the start of the line and takes the keyboard focus;
    // a line outside the document is ignored.
    void GoToLine (int lineIndex);
    // Scrolls a line outside the view to about the middle of it.
    void ScrollToShowLine (int lineIndex);
    // Repaints the row of a document line, its gutter included, when the line
    // is on the screen: a mark that moves changes nothing else.
    void RepaintDocumentLine (int lineIndex);

    //==========================================================================
    // Token lines

    // Fills `destination` with one token line per document line, or, without
    // a destination, the visible rows (`lines`) and updates the view. Holds
    // `lock` throughout. With `expandTabs` false each tab becomes one space.
    void TokenizeLines (juce::OwnedArray<CodeEditorLine>* destination, bool expandTabs);
    void updateCachedIterators (int maxLineNum);
    void clearCachedIterators (int firstLineToBeInvalid);
    // Whether the line ends a "case" label or holds nothing but white space
    // and comments, for the placing of breakpoints.
    bool LineIsSwitchLabel (int lineIndex, const juce::OwnedArray<CodeEditorLine>* tokenLines) const;
    // Selects the next (or previous) hit of the document's search text.
    void GoToNextSearchHit (bool forward, bool takeFirstHitOnLine);
    void SelectSearchHit (int line, int startIndex, int endIndex);
    void RebuildBrowseInfo (CDebugComm* debugComm);
    // The definitions of the whole text as a new tree, carrying over the
    // debugger's data of the current one; any thread. The editor's own tree
    // stays until InstallBrowseInfo hands it the new one.
    TBrowseInfo ParseBrowseInfo (CDebugComm* debugComm);
    // The same for token lines cut from the text before (TokenizeLines, on
    // the message thread): the text itself is not read, so any thread may
    // parse them while the text is edited.
    TBrowseInfo ParseTokenLines (const juce::OwnedArray<CodeEditorLine>& tokenLines, CDebugComm* debugComm);
    // The token lines of a copy of the text, as TokenizeLines gives them
    // with `expandTabs` false: the copy is cut into lines and tokens on the
    // calling thread, any thread, while the text itself may be edited. On a
    // thread asked to end it stops early, as the parse does. The copy is
    // the caller's: freeing the lines of a big source takes a while, and a
    // parse that gives way frees it after it has let go.
    static void TokenizeText (const juce::String& text, juce::OwnedArray<CodeEditorLine>& destination,
                              COmbrixCodeDocument& copy);
    void InstallBrowseInfo (const TBrowseInfo& tree);
    // The tree of a parse with the token lines it was read from, which
    // become the whole-document token lines; the replaced lines go back in
    // `tokenLines`.
    void InstallParsedSource (const TBrowseInfo& tree, juce::OwnedArray<CodeEditorLine>& tokenLines);
    TBrowseInfo GetBrowseInfoCopy();

    // The column at which character `index` of the line starts, tabs of
    // `tabSpaces` columns.
    static int indexToColumn (int index, const juce::String& lineText, int tabSpaces) noexcept;

    //==========================================================================
    // Gutter, breakpoints and read-only lines

    // Flips the breakpoint of the right-clicked line, or of the caret's line
    // when no right click is remembered; only while the editor holds the
    // keyboard focus, so the designer's key pressed elsewhere sets nothing.
    void ToggleBreakpointAtCaret();
    // The same for the editor's own menu, which has just been opened on this
    // editor and holds the display's focus while its choice is delivered.
    void ToggleBreakpointOfMenuOrCaretLine();
    bool ClipRangeToEditableLines (Position& start, Position& end);
    bool SelectionTouchesReadOnlyLine() const;
    bool IsCaretOrSelectionOnReadOnlyLine() const;
    bool CanClipSelection() const;
    // Narrows the selection to the editable lines it covers; false means that
    // the edit about to be made must not be made.
    bool ClipSelectionToEditableLines();
    bool CanCutOrDelete() const;
    bool CanPaste() const;
    // The undo manager has a step to take back (to replay) and the document
    // would not refuse it for changing a read-only line.
    bool CanUndoStep() const;
    bool CanRedoStep() const;
    static int FindTokenInLine (const juce::String& text, int lineIndex, const juce::OwnedArray<CodeEditorLine>* tokenLines);

    //==========================================================================
    // Keys and mouse

    bool keyPressed (const juce::KeyPress& key) override;
    virtual bool handleReturnKey();
    virtual bool handleTabKey();
    virtual bool handleEscapeKey();

    void GoToMatchingBracket();
    bool FindMatchingBracket (const Position& p, Position& match);
    bool FindBracketForward (const juce::OwnedArray<CodeEditorLine>& tokenLines, const juce::String& closing,
                             const juce::String& opening, const Position& start, Position& match);
    bool FindBracketBackward (const juce::OwnedArray<CodeEditorLine>& tokenLines, const juce::String& closing,
                              const juce::String& opening, const Position& start, Position& match);
    // Marks the lines that replacing the selection by `newText` touches for a
    // refresh of their search hits.
    void MarkLinesForSearchRefresh (const juce::String& newText);

    // A due text-change notification waits for another full second.
    void PostponeTextChange();

    //==========================================================================
    // Popup menu and commands

    virtual void addPopupMenuItems (juce::PopupMenu& menuToAddTo, const juce::MouseEvent* mouseClickEvent);
    virtual void performPopupMenuAction (int menuItemID);
    bool performCommand (juce::CommandID commandID);

    juce::ApplicationCommandTarget* getNextCommandTarget() override;
    void getAllCommands (juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result) override;
    bool perform (const InvocationInfo& info) override;

    //==========================================================================
    // Tooltips

    juce::String getTooltip() override;
    // The tooltip for the pointer at `position` (component coordinates); empty for none.
    juce::String GetTooltipAt (juce::Point<int> position);
    bool FindHoverContext (int line, int column, THoverContext& context);
    bool FillHoverContext (THoverContext& context, TTokenPosition position);
    // The paused program's value of the symbol, "name: value"; empty when the
    // debugger cannot tell.
    juce::String GetDebuggerValueText (const TBrowseSymbol& symbol, const std::vector<TBrowseItem>& chainItems,
                                       const juce::StringArray& chain);
    // The same for a word reached through one qualifier ('a.count').
    juce::String GetDebuggerMemberValueText (const TBrowseSymbol& symbol, const juce::StringArray& chain,
                                             const TStackFrame& frame);

    //==========================================================================
    // Drops of library items

    bool isInterestedInDragSource (const SourceDetails& dragSourceDetails) override;
    void itemDropped (const SourceDetails& dragSourceDetails) override;
    // The leading white space of the nearest line at or above `line` that
    // holds more than a line break.
    juce::String GetIndentForLine (int line) const;

    //==========================================================================
    // Component

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;

    virtual void editorViewportPositionChanged() {}

    //==========================================================================
    // Text input

    bool isTextInputActive() const override { return true; }
    juce::Range<int> getHighlightedRegion() const override;
    void setHighlightedRegion (const juce::Range<int>& newRange) override;
    void setTemporaryUnderlining (const juce::Array<juce::Range<int>>&) override {}
    juce::String getTextInRange (const juce::Range<int>& range) const override;
    void insertTextAtCaret (const juce::String& textToInsert) override;
    int getCaretPosition() const override { return caretPos.getPosition(); }
    juce::Rectangle<int> getCaretRectangleForCharIndex (int characterIndex) const override;
    int getTotalNumChars() const override { return document.getNumCharacters(); }
    int getCharIndexForPoint (juce::Point<int> point) const override;
    juce::RectangleList<int> getTextBounds (juce::Range<int> textRange) const override;

    //==========================================================================
    // The width of the gutter: 44 with line numbers, else 5.
    int getGutterSize() const noexcept { return showLineNumbers ? 44 : 5; }

    // Starts (or restarts) the one-second wait after which the listeners hear
    // that the text changed. `evenWhileOpeningProject` skips the test for a
    // project being opened (pastes and cuts always notify).
    void ArmTextChangeTimer (bool evenWhileOpeningProject);

    void timerCallback() override;

    // Calls `call` on each listener, last registered first.
    void CallListeners (const std::function<void (Listener&)>& call);

    //==========================================================================
    // Fields other parts of the editor read directly.

    bool textChangePending = false;

private:
    // The component lock never logs (empty name); the threshold only matters for named holds.
    static constexpr juce::uint32 lockThresholdMs = 60000;

    COmbrixCodeDocument& document;
    juce::Array<Listener*> listeners;

public:
    juce::Font font;
    int firstLineOnScreen = 0;
    float charWidth = 0.0f;
    int lineHeight = 0;
    int linesOnScreen = 0;
    int columnsOnScreen = 0;
    int scrollbarThickness = 16;
    int columnToTryToMaintain = -1;
    // The caret line the listeners were last told of.
    int reportedCaretLine = -1;
    bool readOnly = false;
    bool useSpacesForTabs = true;
    bool showLineNumbers = false;
    bool shouldFollowDocumentChanges = false;
    double xOffset = 0.0;
    Position caretPos, selectionStart, selectionEnd;
    // The line under the pointer at the last right-button press; -1 for none.
    int menuLine = -1;
    std::unique_ptr<juce::CaretComponent> caret;
    juce::ScrollBar verticalScrollBar { true }, horizontalScrollBar { false };
    juce::ApplicationCommandManager* appCommandManager = nullptr;

    class Pimpl;
    std::unique_ptr<Pimpl> pimpl;

    std::unique_ptr<GutterComponent> gutter;
    // Held while lines are tokenized and while text insertion edits the
    // document; every reader of `allLines` holds it until its reading is done.
    juce::CriticalSection lock;

    enum DragType
    {
        notDragging,
        draggingSelectionStart,
        draggingSelectionEnd
    };
    DragType dragType = notDragging;

    CJavaCodeTokenizer* codeTokeniser = nullptr;
    ColourScheme colourScheme;
    juce::OwnedArray<CodeEditorLine> lines;
    juce::OwnedArray<COmbrixCodeDocument::Iterator> cachedIterators;
    juce::OwnedArray<CodeEditorLine> allLines;
    TBrowseInfo browseInfo;
    // JNI type signature of the source's class, set when debugging starts.
    juce::String classSignature;

    // Hover and debugger context.
    juce::Point<int> mouseAtLastKey;
    juce::OwnedArray<CJavaVariable> debugThisFields;
    juce::OwnedArray<CJavaVariable> debugLocals;
    TDebugLocation debugLocation;
    int debugStopLine = -1;
    TCallStack debugCallStack;
    int debugFrameIndex = -1;

private:
    friend class Pimpl;

    void insertText (const juce::String& textToInsert);
    void updateCaretPosition();
    void updateScrollBars();
    void scrollToLineInternal (int line);
    void scrollToColumnInternal (double column);
    void newTransaction();
    void cut();
    void indentSelectedLines (int spacesToAdd);
    bool skipBackwardsToPreviousTab();
    bool moveLineDelta (int delta, bool selecting);
    // One undo (or redo) step of the document, with the search hits refreshed.
    bool StepHistory (bool backwards);
    void setSelection (Position newSelectionStart, Position newSelectionEnd);
    int indexToColumn (int line, int index) const noexcept;
    int columnToIndex (int line, int column) const noexcept;
    juce::String getTabString (int numSpaces) const;
    bool isHighlightActive() const noexcept;
    void codeDocumentChanged (int startIndex, int endIndex);
    void rebuildLineTokensAsync();
    int findFirstNonWhitespaceChar (const Position& pos) const noexcept;
    // The document's tab size, at least 1.
    int GetSafeTabSize() const noexcept;
    // Fills `debugThisFields` with the fields of the stopped method's object
    // and their values, unless it is filled already.
    bool FetchThisFields (CJavaVariable& thisLocal, const TStackFrame& frame);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (COmbrixCodeEditorComponent)
};
