#include "editor/COmbrixCodeEditorComponent.h"
#include "editor/COmbrixCodeEditorComponentPimpl.h"

#include "services/CAutoCriticalSection.h"
#include "debugger/CJavaVariable.h"
#include "ui/helpers/ListenerCalls.h"

#include <limits>

namespace
{
constexpr int maxIndex = std::numeric_limits<int>::max();

// A second without edits before the listeners hear that the text changed.
constexpr int textChangeDelayMs = 1000;
// Typing within this time of the previous edit joins the same undo step.
constexpr int transactionTimeoutMs = 600;

// A character the clipboard may carry that must never reach the source.
constexpr juce::juce_wchar zeroWidthSpace = 0x200b;
} // namespace

//==============================================================================
void COmbrixCodeEditorComponent::ColourScheme::set (const juce::String& name, juce::Colour colour)
{
    for (auto& type : types)
    {
        if (type.name == name)
        {
            type.colour = colour;
            return;
        }
    }

    types.add ({ name, colour });
}

//==============================================================================
COmbrixCodeEditorComponent::COmbrixCodeEditorComponent (COmbrixCodeDocument& doc, CJavaCodeTokenizer* tokenizer,
                                                        CGlobalsServer* services)
    : CGlobalsClient (services),
      document (doc),
      caretPos (doc, 0, 0),
      selectionStart (doc, 0, 0),
      selectionEnd (doc, 0, 0),
      codeTokeniser (tokenizer)
{
    pimpl = std::make_unique<Pimpl> (*this);

    if (services != nullptr)
        browseInfo.debugComm = GetDebugComm();

    caretPos.setPositionMaintained (true);
    selectionStart.setPositionMaintained (true);
    selectionEnd.setPositionMaintained (true);

    setOpaque (true);
    // The text is drawn once into an image and the image is shown: a paint
    // of the window over the editor (a debugger stop, a tab shown) draws
    // again only the rows that changed, each change having asked for its own
    // repaint.
    setBufferedToImage (true);
    setMouseCursor (juce::MouseCursor::IBeamCursor);
    setWantsKeyboardFocus (true);

    caret.reset (getLookAndFeel().createCaretComponent (this));
    addAndMakeVisible (caret.get());

    addAndMakeVisible (verticalScrollBar);
    verticalScrollBar.setSingleStepSize (1.0);
    addAndMakeVisible (horizontalScrollBar);
    horizontalScrollBar.setSingleStepSize (1.0);

    setFont (juce::Font (juce::Font::getDefaultMonospacedFontName(), 12.0f, juce::Font::plain));

    if (codeTokeniser != nullptr)
    {
        ColourScheme scheme;
        for (int type = 0; type < CJavaCodeTokenizer::GetNumTokenTypes(); ++type)
            scheme.set (CJavaCodeTokenizer::GetTokenTypeName (type),
                        juce::Colour (CJavaCodeTokenizer::GetDefaultTokenColour (type)));
        setColourScheme (scheme);
    }

    setLineNumbersShown();

    verticalScrollBar.addListener (pimpl.get());
    horizontalScrollBar.addListener (pimpl.get());
    document.addListener (pimpl.get());
}

void COmbrixCodeEditorComponent::StopFollowingDocument()
{
    document.removeListener (pimpl.get());
}

COmbrixCodeEditorComponent::~COmbrixCodeEditorComponent()
{
    stopTimer();
    document.removeListener (pimpl.get());
    verticalScrollBar.removeListener (pimpl.get());
    horizontalScrollBar.removeListener (pimpl.get());
    debugThisFields.clear();
    debugLocals.clear();
    caret.reset();
    pimpl.reset();
    gutter.reset();
}

void COmbrixCodeEditorComponent::AddListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void COmbrixCodeEditorComponent::CallListeners (const std::function<void (Listener&)>& call)
{
    CallListenersLastFirst (listeners, call);
}

//==============================================================================
void COmbrixCodeEditorComponent::loadContent (const juce::String& newContent, bool undoable)
{
    clearCachedIterators (0);
    document.remove (0, document.getNumCharacters(), undoable, false);
    document.insert (newContent, 0, undoable);

    if (undoable)
        document.clearUndoHistory();

    document.setSavePoint();
    caretPos.setPosition (0);
    selectionStart.setPosition (0);
    selectionEnd.setPosition (0);
    scrollToLine (0);
}

//==============================================================================
void COmbrixCodeEditorComponent::setLineNumbersShown()
{
    showLineNumbers = true;

    if (gutter == nullptr)
    {
        gutter = std::make_unique<GutterComponent> (*this);
        addAndMakeVisible (gutter.get());
    }

    resized();
}

void COmbrixCodeEditorComponent::setFont (const juce::Font& newFont)
{
    font = newFont;
    charWidth = font.getStringWidthFloat ("0");
    lineHeight = juce::roundToInt (font.getHeight());
    resized();
}

void COmbrixCodeEditorComponent::setTabSize (int numSpacesPerTab, bool insertSpacesInsteadOfTabCharacters)
{
    useSpacesForTabs = insertSpacesInsteadOfTabCharacters;
    const int newSize = juce::jmax (1, numSpacesPerTab);

    if (document.GetTabSize() != newSize)
    {
        document.SetTabSize (newSize);
        rebuildLineTokensAsync();
    }
}

int COmbrixCodeEditorComponent::GetSafeTabSize() const noexcept
{
    return juce::jmax (1, document.GetTabSize());
}

void COmbrixCodeEditorComponent::setColourScheme (const ColourScheme& scheme)
{
    colourScheme = scheme;
    repaint();
}

juce::Colour COmbrixCodeEditorComponent::getColourForTokenType (int tokenType) const
{
    return juce::isPositiveAndBelow (tokenType, colourScheme.types.size())
               ? colourScheme.types.getReference (tokenType).colour
               : (isColourSpecified (defaultTextColourId) || getLookAndFeel().isColourSpecified (defaultTextColourId)
                      ? findColour (defaultTextColourId)
                      : juce::Colours::black);
}

//==============================================================================
void COmbrixCodeEditorComponent::resized()
{
    const int gutterSize = getGutterSize();
    const int visibleWidth = getWidth() - scrollbarThickness - gutterSize;

    linesOnScreen = lineHeight > 0 ? juce::jmax (1, (getHeight() - scrollbarThickness) / lineHeight) : 1;
    columnsOnScreen = charWidth > 0.0f ? juce::jmax (1, (int) ((float) visibleWidth / charWidth)) : 1;

    lines.clear();
    TokenizeLines (nullptr, true);
    updateCaretPosition();

    if (gutter != nullptr)
        gutter->setBounds (0, 0, gutterSize - 2, getHeight());

    verticalScrollBar.setBounds (getWidth() - scrollbarThickness, 0, scrollbarThickness, getHeight() - scrollbarThickness);
    horizontalScrollBar.setBounds (gutterSize, getHeight() - scrollbarThickness, juce::jmax (0, visibleWidth),
                                   scrollbarThickness);
    updateScrollBars();
}

//==============================================================================
// Columns and positions

int COmbrixCodeEditorComponent::indexToColumn (int index, const juce::String& lineText, int tabSpaces) noexcept
{
    const int tab = juce::jmax (1, tabSpaces);
    int column = 0;
    auto t = lineText.getCharPointer();

    for (int i = 0; i < index && ! t.isEmpty(); ++i)
    {
        if (t.getAndAdvance() == '\t')
            column += tab - (column % tab);
        else
            ++column;
    }

    return column;
}

int COmbrixCodeEditorComponent::indexToColumn (int line, int index) const noexcept
{
    return indexToColumn (index, document.getLine (line), GetSafeTabSize());
}

int COmbrixCodeEditorComponent::columnToIndex (int line, int column) const noexcept
{
    const int tab = GetSafeTabSize();
    const auto text = document.getLine (line);
    auto t = text.getCharPointer();
    int col = 0;
    int index = 0;

    while (! t.isEmpty())
    {
        const auto c = t.getAndAdvance();
        if (c == '\t')
            col += tab - (col % tab);
        else
            ++col;

        if (col > column)
            break;

        ++index;
    }

    return index;
}

juce::Rectangle<int> COmbrixCodeEditorComponent::getCharacterBounds (const Position& pos) const
{
    const float left = (float) getGutterSize() - (float) xOffset * charWidth;
    const int column = indexToColumn (pos.getLineNumber(), pos.getIndexInLine());

    return { juce::roundToInt (left + (float) column * charWidth),
             (pos.getLineNumber() - firstLineOnScreen) * lineHeight,
             juce::roundToInt (charWidth),
             lineHeight };
}

COmbrixCodeEditorComponent::Position COmbrixCodeEditorComponent::getPositionAt (int x, int y) const
{
    const int line = (lineHeight > 0 ? y / lineHeight : 0) + firstLineOnScreen;
    const float left = (float) getGutterSize() - (float) xOffset * charWidth;
    const int column = charWidth > 0.0f ? juce::roundToInt (((float) x - left) / charWidth) : 0;

    return Position (document, line, columnToIndex (line, column));
}

int COmbrixCodeEditorComponent::findFirstNonWhitespaceChar (const Position& pos) const noexcept
{
    const auto text = pos.getLineText();
    int i = 0;

    for (auto t = text.getCharPointer(); ! t.isEmpty(); ++i)
    {
        const auto c = t.getAndAdvance();
        if (c != ' ' && c != '\t')
            break;
    }

    return i;
}

juce::String COmbrixCodeEditorComponent::getTabString (int numSpaces) const
{
    return juce::String::repeatedString (useSpacesForTabs ? " " : "\t",
                                         useSpacesForTabs ? numSpaces : numSpaces / GetSafeTabSize());
}

bool COmbrixCodeEditorComponent::isHighlightActive() const noexcept
{
    return selectionStart != selectionEnd;
}

//==============================================================================
// Caret and selection

void COmbrixCodeEditorComponent::updateCaretPosition()
{
    if (caret != nullptr)
        caret->setCaretPosition (getCharacterBounds (caretPos));

    // Every move of the caret, by keys, mouse, typing or a jump, passes here.
    if (const int line = caretPos.getLineNumber(); line != reportedCaretLine)
    {
        reportedCaretLine = line;
        CallListeners ([this] (Listener& l) { l.CaretLineChanged (this); });
    }
}

void COmbrixCodeEditorComponent::setSelection (Position newSelectionStart, Position newSelectionEnd)
{
    if (selectionStart != newSelectionStart || selectionEnd != newSelectionEnd)
    {
        selectionStart = newSelectionStart;
        selectionEnd = newSelectionEnd;
        rebuildLineTokensAsync();
    }
}

void COmbrixCodeEditorComponent::moveCaretTo (const Position& newPos, bool selecting)
{
    const int oldLine = caretPos.getLineNumber();
    const int oldCaret = caretPos.getPosition();
    const bool hadSelection = isHighlightActive();

    caretPos = newPos;
    columnToTryToMaintain = -1;

    if (selecting)
    {
        if (dragType == notDragging)
        {
            // The end of the selection where the caret stood is the one dragged.
            dragType = std::abs (oldCaret - selectionStart.getPosition()) < std::abs (oldCaret - selectionEnd.getPosition())
                           ? draggingSelectionStart
                           : draggingSelectionEnd;
        }

        if (dragType == draggingSelectionStart)
        {
            if (selectionEnd.getPosition() < caretPos.getPosition())
            {
                setSelection (selectionEnd, caretPos);
                dragType = draggingSelectionEnd;
            }
            else
            {
                setSelection (caretPos, selectionEnd);
            }
        }
        else
        {
            if (caretPos.getPosition() < selectionStart.getPosition())
            {
                setSelection (caretPos, selectionStart);
                dragType = draggingSelectionStart;
            }
            else
            {
                setSelection (selectionStart, caretPos);
            }
        }

        rebuildLineTokensAsync();
    }
    else
    {
        deselectAll();
    }

    updateCaretPosition();
    scrollToKeepCaretOnScreen();
    updateScrollBars();

    // The caret row has its own background.
    if (caretPos.getLineNumber() != oldLine)
        repaint();

    if (appCommandManager != nullptr && hadSelection != isHighlightActive())
        appCommandManager->commandStatusChanged();
}

void COmbrixCodeEditorComponent::selectRegion (const Position& start, const Position& end)
{
    moveCaretTo (start, false);
    moveCaretTo (end, true);
}

bool COmbrixCodeEditorComponent::selectAll()
{
    newTransaction();
    selectRegion (Position (document, maxIndex, maxIndex), Position (document, 0, 0));
    return true;
}

void COmbrixCodeEditorComponent::deselectAll()
{
    if (isHighlightActive())
        rebuildLineTokensAsync();

    setSelection (caretPos, caretPos);
    dragType = notDragging;
}

bool COmbrixCodeEditorComponent::moveLineDelta (int delta, bool selecting)
{
    const int line = caretPos.getLineNumber();

    if (columnToTryToMaintain < 0)
        columnToTryToMaintain = indexToColumn (line, caretPos.getIndexInLine());

    const int newLine = juce::jlimit (0, juce::jmax (0, document.getNumLines() - 1), line + delta);
    const int column = columnToTryToMaintain;
    moveCaretTo (Position (document, newLine, columnToIndex (newLine, column)), selecting);
    columnToTryToMaintain = column;

    repaint();
    return true;
}

bool COmbrixCodeEditorComponent::moveCaretLeft (bool moveInWholeWordSteps, bool selecting)
{
    auto newPos = caretPos;

    if (moveInWholeWordSteps)
        newPos = document.findWordBreakBefore (newPos);
    else
        newPos.moveBy (-1);

    moveCaretTo (newPos, selecting);
    return true;
}

bool COmbrixCodeEditorComponent::moveCaretRight (bool moveInWholeWordSteps, bool selecting)
{
    auto newPos = caretPos;

    if (moveInWholeWordSteps)
        newPos = document.findWordBreakAfter (newPos);
    else
        newPos.moveBy (1);

    moveCaretTo (newPos, selecting);
    return true;
}

bool COmbrixCodeEditorComponent::moveCaretUp (bool selecting)
{
    newTransaction();

    if (caretPos.getLineNumber() == 0)
        moveCaretTo (Position (document, 0, 0), selecting);
    else
        moveLineDelta (-1, selecting);

    return true;
}

bool COmbrixCodeEditorComponent::moveCaretDown (bool selecting)
{
    newTransaction();

    if (caretPos.getLineNumber() >= document.getNumLines() - 1)
        moveCaretTo (Position (document, maxIndex, maxIndex), selecting);
    else
        moveLineDelta (1, selecting);

    return true;
}

bool COmbrixCodeEditorComponent::pageDown (bool selecting)
{
    newTransaction();
    scrollBy (juce::jlimit (0, linesOnScreen, document.getNumLines() - firstLineOnScreen - linesOnScreen));
    moveLineDelta (linesOnScreen, selecting);
    return true;
}

bool COmbrixCodeEditorComponent::pageUp (bool selecting)
{
    newTransaction();
    scrollBy (-linesOnScreen);
    moveLineDelta (-linesOnScreen, selecting);
    return true;
}

bool COmbrixCodeEditorComponent::scrollUp()
{
    newTransaction();
    scrollBy (1);

    if (caretPos.getLineNumber() < firstLineOnScreen)
        moveLineDelta (1, false);

    return true;
}

bool COmbrixCodeEditorComponent::scrollDown()
{
    newTransaction();
    scrollBy (-1);

    if (caretPos.getLineNumber() >= firstLineOnScreen + linesOnScreen)
        moveLineDelta (-1, false);

    return true;
}

bool COmbrixCodeEditorComponent::moveCaretToTop (bool selecting)
{
    newTransaction();
    moveCaretTo (Position (document, 0, 0), selecting);
    return true;
}

bool COmbrixCodeEditorComponent::moveCaretToStartOfLine (bool selecting)
{
    newTransaction();

    // Home goes to the first word of the line, and from there to column 0.
    int index = findFirstNonWhitespaceChar (caretPos);
    if (index >= caretPos.getIndexInLine() && caretPos.getIndexInLine() > 0)
        index = 0;

    moveCaretTo (Position (document, caretPos.getLineNumber(), index), selecting);
    return true;
}

bool COmbrixCodeEditorComponent::moveCaretToEnd (bool selecting)
{
    newTransaction();
    moveCaretTo (Position (document, maxIndex, maxIndex), selecting);
    return true;
}

bool COmbrixCodeEditorComponent::moveCaretToEndOfLine (bool selecting)
{
    newTransaction();
    moveCaretTo (Position (document, caretPos.getLineNumber(), maxIndex), selecting);
    return true;
}

//==============================================================================
// Scrolling

void COmbrixCodeEditorComponent::updateScrollBars()
{
    verticalScrollBar.setRangeLimits (0, juce::jmax (document.getNumLines(), firstLineOnScreen + linesOnScreen));
    verticalScrollBar.setCurrentRange (firstLineOnScreen, linesOnScreen);

    horizontalScrollBar.setRangeLimits (0, juce::jmax ((double) document.getMaximumLineLength(), xOffset + columnsOnScreen));
    horizontalScrollBar.setCurrentRange (xOffset, columnsOnScreen);
}

void COmbrixCodeEditorComponent::scrollToLineInternal (int newFirstLineOnScreen)
{
    newFirstLineOnScreen = juce::jlimit (0, juce::jmax (0, document.getNumLines() - 1), newFirstLineOnScreen);

    if (newFirstLineOnScreen != firstLineOnScreen)
    {
        firstLineOnScreen = newFirstLineOnScreen;
        updateCaretPosition();
        updateCachedIterators (firstLineOnScreen);
        rebuildLineTokensAsync();
        pimpl->handleUpdateNowIfNeeded();
        editorViewportPositionChanged();
    }
}

void COmbrixCodeEditorComponent::scrollToColumnInternal (double column)
{
    const double newOffset = juce::jlimit (0.0, (double) document.getMaximumLineLength() + 3, column);

    if (newOffset != xOffset)
    {
        xOffset = newOffset;
        updateCaretPosition();
        repaint();
    }
}

void COmbrixCodeEditorComponent::scrollToLine (int newFirstLineOnScreen)
{
    scrollToLineInternal (newFirstLineOnScreen);
    updateScrollBars();
}

void COmbrixCodeEditorComponent::scrollToColumn (int newFirstColumnOnScreen)
{
    scrollToColumnInternal (newFirstColumnOnScreen);
    updateScrollBars();
}

void COmbrixCodeEditorComponent::scrollBy (int deltaLines)
{
    scrollToLine (firstLineOnScreen + deltaLines);
}

void COmbrixCodeEditorComponent::scrollToKeepLinesOnScreen (juce::Range<int> linesToShow)
{
    if (linesToShow.getStart() < firstLineOnScreen)
        scrollBy (linesToShow.getStart() - firstLineOnScreen);
    else if (linesToShow.getEnd() >= firstLineOnScreen + linesOnScreen)
        scrollBy (linesToShow.getEnd() - (firstLineOnScreen + linesOnScreen - 1));
}

void COmbrixCodeEditorComponent::scrollToKeepCaretOnScreen()
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    const int caretLine = caretPos.getLineNumber();
    scrollToKeepLinesOnScreen ({ caretLine, caretLine });

    const int column = indexToColumn (caretLine, caretPos.getIndexInLine());
    if (column >= xOffset + columnsOnScreen - 1)
        scrollToColumn (column + 1 - columnsOnScreen);
    else if (column < xOffset)
        scrollToColumn (column);
}

void COmbrixCodeEditorComponent::ScrollToShowCaretFromLineStart()
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    const int column = indexToColumn (caretPos.getLineNumber(), caretPos.getIndexInLine());
    scrollToColumn (column < columnsOnScreen - 1 ? 0 : column + 1 - columnsOnScreen);
}

void COmbrixCodeEditorComponent::GoToLine (int lineIndex)
{
    if (lineIndex < 0 || lineIndex >= document.getNumLines())
        return;

    // Only an editor on the screen can take the focus.
    if (isShowing())
        grabKeyboardFocus();
    moveCaretTo (Position (document, lineIndex, 0), false);
    scrollToKeepCaretOnScreen();
    repaint();
}

void COmbrixCodeEditorComponent::ScrollToShowLine (int lineIndex)
{
    const int shown = linesOnScreen;
    const int numLines = document.getNumLines();

    int start = lineIndex - shown / 2;
    int end = lineIndex + (shown - shown / 2);

    if (start < 0)
    {
        start = 0;
        end = shown - 1;
    }
    else if (end >= numLines)
    {
        end = numLines - 1;
        start = juce::jmax (0, end - shown);
    }

    const int last = juce::jmax (start, end);

    if (start < firstLineOnScreen)
        scrollToLineInternal (start);
    else if (last >= firstLineOnScreen + shown)
        scrollToLineInternal (last - shown + 1);
    else
        return;

    updateScrollBars();
}

void COmbrixCodeEditorComponent::RepaintDocumentLine (int lineIndex)
{
    const int row = lineIndex - firstLineOnScreen;
    if (lineHeight > 0 && row >= 0 && row <= linesOnScreen)
        repaint (0, row * lineHeight, getWidth(), lineHeight);
}

//==============================================================================
// Editing

void COmbrixCodeEditorComponent::newTransaction()
{
    document.newTransaction();
    pimpl->startTimer (transactionTimeoutMs);
}

void COmbrixCodeEditorComponent::insertTextAtCaret (const juce::String& textToInsert)
{
    insertText (textToInsert);
}

void COmbrixCodeEditorComponent::cut()
{
    insertText ({});
}

void COmbrixCodeEditorComponent::insertText (const juce::String& newText)
{
    CAutoCriticalSection hold (&lock, {}, lockThresholdMs);

    if (! ClipSelectionToEditableLines())
        return;

    MarkLinesForSearchRefresh (newText);

    document.remove (selectionStart.getPosition(), selectionEnd.getPosition(), true, false);

    if (newText.isNotEmpty())
        document.insert (newText, caretPos.getPosition(), true);

    scrollToKeepCaretOnScreen();
    ArmTextChangeTimer (false);
}

void COmbrixCodeEditorComponent::ArmTextChangeTimer (bool evenWhileOpeningProject)
{
    if (! evenWhileOpeningProject && IsLoadingProject())
        return;

    stopTimer();
    textChangePending = true;
    startTimer (textChangeDelayMs);
}

void COmbrixCodeEditorComponent::PostponeTextChange()
{
    if (textChangePending)
        startTimer (textChangeDelayMs);
}

void COmbrixCodeEditorComponent::timerCallback()
{
    stopTimer();
    textChangePending = false;
    CallListeners ([this] (Listener& l) { l.SourceTextChanged (this); });
}

bool COmbrixCodeEditorComponent::copyToClipboard()
{
    newTransaction();
    const auto selection = document.getTextBetween (selectionStart, selectionEnd);

    if (selection.isNotEmpty())
        juce::SystemClipboard::copyTextToClipboard (selection);

    return true;
}

bool COmbrixCodeEditorComponent::cutToClipboard()
{
    copyToClipboard();
    cut();
    newTransaction();
    ArmTextChangeTimer (true);
    return true;
}

bool COmbrixCodeEditorComponent::pasteFromClipboard()
{
    newTransaction();

    // Text copied from web pages and some editors carries zero-width spaces,
    // which javac rejects and nobody can see.
    auto text = juce::SystemClipboard::getTextFromClipboard();
    text = text.removeCharacters (juce::String::charToString (zeroWidthSpace));

    if (text.isNotEmpty())
    {
        insertText (text);
        ArmTextChangeTimer (true);
    }

    newTransaction();
    return true;
}

bool COmbrixCodeEditorComponent::undo()
{
    return StepHistory (true);
}

bool COmbrixCodeEditorComponent::redo()
{
    return StepHistory (false);
}

bool COmbrixCodeEditorComponent::StepHistory (bool backwards)
{
    if (readOnly)
        return false;

    bool stepped = false;
    {
        // The caret follows the text that the step brings back.
        const juce::ScopedValueSetter<bool> follow (shouldFollowDocumentChanges, true);
        stepped = backwards ? document.undo() : document.redo();
    }

    // The document's own steps leave the hits of the lines they touched stale.
    document.SetSearchText (document.GetSearchText(), document.GetTabSize());
    scrollToKeepCaretOnScreen();
    // A step the document refuses (it would rewrite a read-only line) or an
    // empty history is not reported as done.
    return stepped;
}

bool COmbrixCodeEditorComponent::skipBackwardsToPreviousTab()
{
    // At the end of a line that ends in blanks, Backspace takes back the
    // blanks up to the previous tab stop at once.
    const auto lineText = caretPos.getLineText().trimCharactersAtEnd ("\r\n");
    const int index = caretPos.getIndexInLine();

    if (lineText.isEmpty() || lineText.length() != index)
        return false;

    const int line = caretPos.getLineNumber();
    const int column = indexToColumn (line, index);
    if (column == 0)
        return false;

    const int tab = GetSafeTabSize();
    const int previousStop = (column - 1) - ((column - 1) % tab);
    const int previousIndex = columnToIndex (line, previousStop);

    if (previousIndex >= index || lineText.substring (previousIndex, index).containsNonWhitespaceChars())
        return false;

    selectionStart.moveBy (previousIndex - index);
    return true;
}

bool COmbrixCodeEditorComponent::deleteBackwards (bool moveInWholeWordSteps)
{
    if (moveInWholeWordSteps)
    {
        cut();
        moveCaretTo (document.findWordBreakBefore (caretPos), true);
    }
    else if (selectionStart == selectionEnd && ! skipBackwardsToPreviousTab())
    {
        selectionStart.moveBy (-1);
    }

    cut();
    return true;
}

bool COmbrixCodeEditorComponent::deleteForwards (bool moveInWholeWordSteps)
{
    if (moveInWholeWordSteps)
    {
        cut();
        moveCaretTo (document.findWordBreakAfter (caretPos), true);
    }
    else if (selectionStart == selectionEnd)
    {
        selectionEnd.moveBy (1);
    }
    else
    {
        newTransaction();
    }

    cut();
    return true;
}

void COmbrixCodeEditorComponent::insertTabAtCaret()
{
    if (! ClipSelectionToEditableLines())
        return;

    // Tab on the blanks before a word moves to the word first.
    if (juce::CharacterFunctions::isWhitespace (caretPos.getCharacter())
        && caretPos.getLineNumber() == caretPos.movedBy (1).getLineNumber())
    {
        moveCaretTo (document.findWordBreakAfter (caretPos), false);
    }

    if (useSpacesForTabs)
    {
        const int column = indexToColumn (caretPos.getLineNumber(), caretPos.getIndexInLine());
        const int tab = GetSafeTabSize();
        insertTextAtCaret (juce::String::repeatedString (" ", tab - (column % tab)));
    }
    else
    {
        insertTextAtCaret ("\t");
    }
}

bool COmbrixCodeEditorComponent::indentSelection()
{
    indentSelectedLines (GetSafeTabSize());
    return true;
}

bool COmbrixCodeEditorComponent::unindentSelection()
{
    indentSelectedLines (-GetSafeTabSize());
    return true;
}

void COmbrixCodeEditorComponent::indentSelectedLines (int spacesToAdd)
{
    if (! ClipSelectionToEditableLines())
        return;

    newTransaction();

    Position oldSelectionStart (selectionStart), oldSelectionEnd (selectionEnd), oldCaret (caretPos);
    oldSelectionStart.setPositionMaintained (true);
    oldSelectionEnd.setPositionMaintained (true);
    oldCaret.setPositionMaintained (true);

    const int first = selectionStart.getLineNumber();
    int last = selectionEnd.getLineNumber();
    if (last > first && selectionEnd.getIndexInLine() == 0)
        --last;

    document.searchRefreshFirstLine = first;
    document.searchRefreshLastLine = last;

    for (int line = first; line <= last; ++line)
    {
        const auto lineText = document.getLine (line);
        const int nonWhitespace = findFirstNonWhitespaceChar (Position (document, line, 0));

        if (lineText.trimCharactersAtEnd ("\r\n").length() <= nonWhitespace)
            continue; // blank lines stay as they are

        const Position wsStart (document, line, 0);
        const Position wsEnd (document, line, nonWhitespace);

        const int numLeading = indexToColumn (line, nonWhitespace);
        const int newNumLeading = juce::jmax (0, numLeading + spacesToAdd);

        if (newNumLeading != numLeading)
        {
            document.deleteSection (wsStart, wsEnd);
            document.insertText (wsStart, getTabString (newNumLeading));
        }
    }

    selectionStart = oldSelectionStart;
    selectionEnd = oldSelectionEnd;
    caretPos = oldCaret;
    rebuildLineTokensAsync();
    updateCaretPosition();
}

//==============================================================================
// Changes of the document

void COmbrixCodeEditorComponent::codeDocumentChanged (int startIndex, int endIndex)
{
    const Position affectedTextStart (document, startIndex);

    clearCachedIterators (affectedTextStart.getLineNumber());
    rebuildLineTokensAsync();
    updateCaretPosition();
    columnToTryToMaintain = -1;

    if (endIndex >= selectionStart.getPosition() && startIndex <= selectionEnd.getPosition())
        deselectAll();

    if (shouldFollowDocumentChanges)
        if (caretPos.getPosition() > endIndex || caretPos.getPosition() < startIndex)
            moveCaretTo (affectedTextStart, false);

    updateScrollBars();
}

void COmbrixCodeEditorComponent::rebuildLineTokensAsync()
{
    if (pimpl != nullptr)
        pimpl->triggerAsyncUpdate();
}

//==============================================================================
// Text input target

juce::Range<int> COmbrixCodeEditorComponent::getHighlightedRegion() const
{
    return { selectionStart.getPosition(), selectionEnd.getPosition() };
}

void COmbrixCodeEditorComponent::setHighlightedRegion (const juce::Range<int>& newRange)
{
    selectRegion (Position (document, newRange.getStart()), Position (document, newRange.getEnd()));
}

juce::String COmbrixCodeEditorComponent::getTextInRange (const juce::Range<int>& range) const
{
    return document.getTextBetween (Position (document, range.getStart()), Position (document, range.getEnd()));
}

juce::Rectangle<int> COmbrixCodeEditorComponent::getCaretRectangleForCharIndex (int characterIndex) const
{
    return getCharacterBounds (Position (document, characterIndex));
}

int COmbrixCodeEditorComponent::getCharIndexForPoint (juce::Point<int> point) const
{
    return getPositionAt (point.x, point.y).getPosition();
}

juce::RectangleList<int> COmbrixCodeEditorComponent::getTextBounds (juce::Range<int> textRange) const
{
    juce::RectangleList<int> result;
    const Position start (document, textRange.getStart());
    const Position end (document, textRange.getEnd());

    for (int line = start.getLineNumber(); line <= end.getLineNumber(); ++line)
    {
        const int from = line == start.getLineNumber() ? start.getIndexInLine() : 0;
        const int to = line == end.getLineNumber() ? end.getIndexInLine()
                                                   : document.getLine (line).trimCharactersAtEnd ("\r\n").length();
        const auto a = getCharacterBounds (Position (document, line, from));
        const auto b = getCharacterBounds (Position (document, line, to));
        result.add (a.withRight (juce::jmax (a.getRight(), b.getX())));
    }

    return result;
}
