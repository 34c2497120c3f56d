// Keys and mouse: the framework's handling plus the text-change pause, the
// auto-complete keys, indentation, bracket jumps and the right-click line.
#include "editor/COmbrixCodeEditorComponent.h"
#include "editor/COmbrixCodeEditorComponentPimpl.h"

namespace
{
    // Both bracket searches skip these tokens, so a brace inside a string literal or a comment
    // never changes the nesting count.
    bool IsCommentOrString (const SyntaxToken& token) noexcept
    {
        return token.tokenType == CJavaCodeTokenizer::tokenType_comment
            || token.tokenType == CJavaCodeTokenizer::tokenType_string;
    }

    // Where in the token's text the bracket stands: `first` when it occurs,
    // else `second`; -1 for neither.
    int BracketOffset (const SyntaxToken& token, const juce::String& first, const juce::String& second)
    {
        // `first` wins even when `second` stands further left, so callers pass the bracket they
        // are looking for first. For the text "  }" and `first` "}" the result is 2.
        const int k = token.text.indexOf (first);
        return k >= 0 ? k : token.text.indexOf (second);
    }
}

// The key is offered in a fixed order: the auto-complete list, the key mapper, the application's
// commands, then the editor's own keys and plain text. Returning true consumes the key; false lets
// the parent components have it.
bool COmbrixCodeEditorComponent::keyPressed (const juce::KeyPress& key)
{
    auto* services = GetGlobalsServer();

    // mouseMove compares against this position, so a move event that arrives without a real change
    // of place does not count as movement.
    mouseAtLastKey = getMouseXYRelative();
    if (services != nullptr)
    {
        services->mouseMovedSinceKey = false;
        services->HideMainWindowTooltip();
    }
    // Forgets the line of the last right-click, which mouseDown had stored.
    menuLine = -1;

    const auto mods = key.getModifiers();
    const int code = key.getKeyCode();

    // Moving around does not change the text, so it only delays a pending
    // parse; everything else may have edited and starts the pause afresh.
    const bool moves = code == juce::KeyPress::pageUpKey || code == juce::KeyPress::pageDownKey
                    || code == juce::KeyPress::endKey || code == juce::KeyPress::homeKey
                    || code == juce::KeyPress::leftKey || code == juce::KeyPress::upKey
                    || code == juce::KeyPress::downKey || code == juce::KeyPress::insertKey;
    const bool altLetter = mods.isAltDown() && code >= 'a' && code <= 'z';

    // Ctrl rules out the postponing branch even for movement keys: Shift+Home only postpones,
    // while Ctrl+Home arms the timer.
    if (! mods.isCtrlDown() && (moves || altLetter))
        PostponeTextChange();
    else
        ArmTextChangeTimer (true);

    // Read before the key is handled, because the backspace test near the end needs to know
    // whether the list was showing when the key arrived.
    const bool listShowing = IsAutoCompleteListVisible();

    // While the list shows, these four keys belong to it alone: the early return keeps Return from
    // inserting a line and the arrows from moving the caret.
    if (listShowing
        && (code == juce::KeyPress::returnKey || code == juce::KeyPress::escapeKey
            || code == juce::KeyPress::upKey || code == juce::KeyPress::downKey))
    {
        CallListeners ([this, &key] (Listener& l) { l.AutoCompleteKeyPressed (key, this); });
        return true;
    }

    // Set once listeners have had CharacterTyped, so that the same key is not also reported as
    // NonTypingInput at the end.
    bool typed = false;

    // The mapper covers the standard caret, deletion and clipboard keys by calling back into this
    // editor. Only a key it does not handle enters this block.
    if (! juce::TextEditorKeyMapper<COmbrixCodeEditorComponent>::invokeKeyFunction (*this, key))
    {
        // Asked before the read-only test, so application shortcuts also work in an editor that
        // cannot be changed.
        if (services != nullptr && services->InvokeCommandForKeyPress (key))
        {
            CallListeners ([] (Listener& l) { l.NonTypingInput(); });
            return true;
        }

        if (readOnly)
        {
            CallListeners ([] (Listener& l) { l.NonTypingInput(); });
            return false;
        }

        const bool plain = ! mods.isShiftDown() && ! mods.isCtrlDown() && ! mods.isAltDown();

        // Shift is let through because it selects unindenting below. The second test catches a key
        // press that delivers a tab character under another key code.
        if ((code == juce::KeyPress::tabKey && ! mods.isCtrlDown() && ! mods.isAltDown())
            || key.getTextCharacter() == '\t')
        {
            const int first = selectionStart.getLineNumber();
            const int last = selectionEnd.getLineNumber();
            const bool severalLines = first >= 0 && last < document.getNumLines() && first < last;

            if (mods.isShiftDown())
            {
                // Shift+Tab without a multi-line selection changes nothing, yet the key still
                // counts as consumed.
                if (severalLines)
                    unindentSelection();
            }
            else if (severalLines)
            {
                indentSelection();
            }
            else
            {
                handleTabKey();
            }
        }
        else if (code == juce::KeyPress::returnKey && plain)
        {
            handleReturnKey();
        }
        else if (code == juce::KeyPress::escapeKey && plain)
        {
            handleEscapeKey();
        }
        else if (key == juce::KeyPress ('[', juce::ModifierKeys::commandModifier, 0)
                 || key == juce::KeyPress (']', juce::ModifierKeys::commandModifier, 0)
                 || key == juce::KeyPress ('}', juce::ModifierKeys::commandModifier, 0))
        {
            GoToMatchingBracket();
        }
        else
        {
            const auto c = key.getTextCharacter();
            // Keys that produce no text carry character 0, which is below the space (32) and so is
            // passed on unconsumed, as are control characters.
            if (c < ' ')
            {
                CallListeners ([] (Listener& l) { l.NonTypingInput(); });
                return false;
            }

            // The character goes in before the listeners are called, so they find it already in
            // the text.
            insertTextAtCaret (juce::String::charToString (c));
            CallListeners ([this] (Listener& l) { l.CharacterTyped (this); });
            typed = true;
        }
    }

    // Unlike Return and the arrows, Backspace is first left to the normal handling, and the list
    // hears of it afterwards, in place of NonTypingInput.
    if (code == juce::KeyPress::backspaceKey && listShowing)
        CallListeners ([this, &key] (Listener& l) { l.AutoCompleteKeyPressed (key, this); });
    else if (! typed)
        CallListeners ([] (Listener& l) { l.NonTypingInput(); });

    document.RefreshMarkedSearchHits();
    // Runs an update that is still pending now, rather than with a later message, so the view has
    // caught up before the key press ends.
    pimpl->handleUpdateNowIfNeeded();
    return true;
}

void COmbrixCodeEditorComponent::MarkLinesForSearchRefresh (const juce::String& newText)
{
    const int first = selectionStart.getLineNumber();
    int last = selectionEnd.getLineNumber();

    if (last > first && selectionEnd.getIndexInLine() == 0)
        --last;

    // Only '\n' counts, so a "\r\n" pair adds one line, not two.
    for (auto t = newText.getCharPointer(); ! t.isEmpty(); ++t)
        if (*t == '\n')
            ++last;

    document.searchRefreshFirstLine = first;
    document.searchRefreshLastLine = last;
}

bool COmbrixCodeEditorComponent::handleReturnKey()
{
    const int line = caretPos.getLineNumber();
    juce::String indent;

    // The indentation is cut at the caret. With 8 blanks and the caret at column 3, only 3 are
    // copied; the other 5 move down with the rest of the line, which keeps 8 in total.
    if (juce::isPositiveAndBelow (line, document.getNumLines()))
        indent = document.GetLineIndentation (line).substring (0, caretPos.getIndexInLine());

    insertTextAtCaret (document.getNewLineCharacters() + indent);
    repaint();
    return true;
}

bool COmbrixCodeEditorComponent::handleTabKey()
{
    insertTabAtCaret();
    return true;
}

bool COmbrixCodeEditorComponent::handleEscapeKey()
{
    // Ends the current undo transaction, so typing after Escape is undone separately from typing
    // before it.
    newTransaction();
    HideSearchBar (false);
    return true;
}

void COmbrixCodeEditorComponent::GoToMatchingBracket()
{
    Position match;

    if (FindMatchingBracket (caretPos, match))
    {
        moveCaretTo (match, false);
        return;
    }

    const auto c = caretPos.getCharacter();
    // An unmatched bracket at the caret ends the attempt here; without this test the jump could
    // start from a different bracket to its left.
    const bool onBracket = c == '(' || c == ')' || c == '{' || c == '}';

    // The caret often stands just after the bracket that was typed last.
    if (! onBracket && caretPos.getIndexInLine() > 0
        && FindMatchingBracket (Position (document, caretPos.getLineNumber(), caretPos.getIndexInLine() - 1), match))
        moveCaretTo (match, false);
}

// Reads the character at `p` and searches forward from an opening bracket or backward from a
// closing one. The search starts beside the bracket, so it is not counted itself, and `match` is
// written only on success.
bool COmbrixCodeEditorComponent::FindMatchingBracket (const Position& p, Position& match)
{
    const int line = p.getLineNumber();
    const int index = p.getIndexInLine();

    if (! juce::isPositiveAndBelow (line, document.getNumLines()) || index < 0
        || index >= document.getLine (line).length())
        return false;

    const auto c = p.getCharacter();

    if (c == '{' || c == '(')
    {
        juce::OwnedArray<CodeEditorLine> tokenLines;
        TokenizeLines (&tokenLines, false);
        // Only brackets of the same kind are counted: from the '{' in "{ ( }" the '}' is found,
        // whatever the parenthesis does.
        return FindBracketForward (tokenLines, c == '{' ? "}" : ")", c == '{' ? "{" : "(",
                                  Position (document, line, index + 1), match);
    }

    if (c == '}' || c == ')')
    {
        Position before;

        if (index > 0)
        {
            before = Position (document, line, index - 1);
        }
        else
        {
            // At column 0 the search starts at the last character of the line above, so a length
            // of 12 gives index 11. An empty line gives 0 instead of -1.
            const auto* previous = document.GetLineRecord (line - 1);
            if (previous == nullptr)
                return false;
            before = Position (document, line - 1, juce::jmax (0, previous->lineLengthWithoutNewLines - 1));
        }

        juce::OwnedArray<CodeEditorLine> tokenLines;
        TokenizeLines (&tokenLines, false);
        return FindBracketBackward (tokenLines, c == '}' ? "}" : ")", c == '}' ? "{" : "(", before, match);
    }

    return false;
}

// Starts just past the opening bracket with depth 0, so the match is the closing bracket that
// takes depth to -1. In "{ a { b } }" the depth runs 1, 0, -1 and the last brace is found. The
// array index serves as the document line number.
bool COmbrixCodeEditorComponent::FindBracketForward (const juce::OwnedArray<CodeEditorLine>& tokenLines,
                                                     const juce::String& closing, const juce::String& opening,
                                                     const Position& start, Position& match)
{
    int depth = 0;

    for (int line = juce::jmax (0, start.getLineNumber()); line < tokenLines.size(); ++line)
    {
        const auto* tokenLine = tokenLines.getUnchecked (line);
        if (tokenLine == nullptr)
            continue;

        for (const auto& token : tokenLine->tokens)
        {
            if (IsCommentOrString (token))
                continue;

            const int k = BracketOffset (token, closing, opening);
            // On the starting line the bracket's own column decides, not the token's start, since
            // the token may begin with blanks.
            if (k < 0 || (line == start.getLineNumber() && token.indexInLine + k < start.getIndexInLine()))
                continue;

            // Only a token that is a lone bracket apart from blanks counts. The decrement sits
            // behind &&, so depth falls only for a closing bracket.
            const auto t = token.text.trim();
            if (t == opening)
            {
                ++depth;
            }
            else if (t == closing && --depth < 0)
            {
                match = Position (document, line, token.indexInLine + k);
                return true;
            }
        }
    }

    return false;
}

// Mirror image of the forward search: lines and tokens run from last to first, closing brackets
// raise the depth, and the opening bracket that takes it to -1 is the match.
bool COmbrixCodeEditorComponent::FindBracketBackward (const juce::OwnedArray<CodeEditorLine>& tokenLines,
                                                      const juce::String& closing, const juce::String& opening,
                                                      const Position& start, Position& match)
{
    int depth = 0;

    // The start line is capped at the last tokenised line, because getUnchecked does not check its
    // index.
    for (int line = juce::jmin (start.getLineNumber(), tokenLines.size() - 1); line >= 0; --line)
    {
        const auto* tokenLine = tokenLines.getUnchecked (line);
        if (tokenLine == nullptr)
            continue;

        for (int i = tokenLine->tokens.size(); --i >= 0;)
        {
            const auto& token = tokenLine->tokens.getReference (i);
            if (IsCommentOrString (token))
                continue;

            const int k = BracketOffset (token, opening, closing);
            if (k < 0 || (line == start.getLineNumber() && token.indexInLine + k > start.getIndexInLine()))
                continue;

            const auto t = token.text.trim();
            if (t == closing)
            {
                ++depth;
            }
            else if (t == opening && --depth < 0)
            {
                match = Position (document, line, token.indexInLine + k);
                return true;
            }
        }
    }

    return false;
}

//==============================================================================
void COmbrixCodeEditorComponent::mouseMove (const juce::MouseEvent& e)
{
    auto* services = GetGlobalsServer();
    // Once set, the flag stays set until the next key press clears it.
    if (services != nullptr && ! services->mouseMovedSinceKey && e.getPosition() != mouseAtLastKey)
        services->mouseMovedSinceKey = true;
}

void COmbrixCodeEditorComponent::mouseDown (const juce::MouseEvent& e)
{
    CallListeners ([] (Listener& l) { l.NonTypingInput(); });

    // A click ends the undo transaction, so text typed at the new place is undone on its own.
    newTransaction();
    dragType = notDragging;

    if (e.mods.isPopupMenu())
    {
        stopTimer();

        const auto pos = getPositionAt (e.x, e.y);
        // The clicked line is kept apart from the caret's, which may be elsewhere; the next key
        // press or ordinary click resets it to -1.
        menuLine = pos.getLineNumber();
        setMouseCursor (juce::MouseCursor::NormalCursor);

        // An existing selection is kept for the menu to act on; otherwise the token under the
        // mouse is selected. This must precede addPopupMenuItems, which enables its items by the
        // selection.
        if (selectionStart == selectionEnd)
        {
            Position start (pos), end (pos);
            document.findTokenContaining (pos, start, end);
            if (start != end)
                selectRegion (start, end);
        }

        juce::PopupMenu menu;
        menu.setLookAndFeel (&getLookAndFeel());
        addPopupMenuItems (menu, &e);

        // The editor may be gone when the menu closes; the callback is bound to it.
        menu.showMenuAsync (juce::PopupMenu::Options(),
                            juce::ModalCallbackFunction::forComponent (
                                +[] (int result, COmbrixCodeEditorComponent* editor)
                                {
                                    // A result of 0 means that the menu was closed without a
                                    // choice.
                                    if (editor != nullptr && result != 0)
                                        editor->performPopupMenuAction (result);
                                },
                                this));

        // showMenuAsync returns at once, so this runs while the menu is still open.
        PostponeTextChange();
        return;
    }

    menuLine = -1;
    // Repeats drag events every 100 ms even when the mouse is held still, so a selection can go on
    // growing; mouseUp turns this off with 0.
    juce::Desktop::getInstance().beginDragAutoRepeat (100);
    moveCaretTo (getPositionAt (e.x, e.y), e.mods.isShiftDown());
}

void COmbrixCodeEditorComponent::mouseDrag (const juce::MouseEvent& e)
{
    // A drag with the right button must not change the selection that mouseDown prepared for the
    // menu.
    if (! e.mods.isRightButtonDown())
        moveCaretTo (getPositionAt (e.x, e.y), true);

    if (auto* services = GetGlobalsServer())
        services->mouseMovedSinceKey = true;
}

void COmbrixCodeEditorComponent::mouseUp (const juce::MouseEvent&)
{
    newTransaction();
    juce::Desktop::getInstance().beginDragAutoRepeat (0);
    dragType = notDragging;
    setMouseCursor (juce::MouseCursor::IBeamCursor);
    PostponeTextChange();
}

void COmbrixCodeEditorComponent::mouseDoubleClick (const juce::MouseEvent& e)
{
    const auto pos = getPositionAt (e.x, e.y);
    // Both ends start at the click, so the selection is empty if no token is found. A third click
    // arrives here too and takes the whole line.
    Position start (pos), end (pos);

    if (e.getNumberOfClicks() <= 2)
        document.findTokenContaining (pos, start, end);
    else
        document.findLineContaining (pos, start, end);

    selectRegion (start, end);
    dragType = notDragging;
    PostponeTextChange();
}

void COmbrixCodeEditorComponent::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // A wheel turned while dragging would move the text under the selection.
    if (e.mods.isAnyMouseButtonDown())
        return;

    // A wheel movement that no visible scroll bar can use goes to the base class, which passes it
    // to the parent so that an enclosing view can scroll.
    if ((verticalScrollBar.isVisible() && wheel.deltaY != 0.0f)
        || (horizontalScrollBar.isVisible() && wheel.deltaX != 0.0f))
    {
        auto vertical = wheel;
        vertical.deltaX = 0.0f;
        verticalScrollBar.mouseWheelMove (e, vertical);

        auto horizontal = wheel;
        horizontal.deltaY = 0.0f;
        horizontalScrollBar.mouseWheelMove (e, horizontal);
    }
    else
    {
        Component::mouseWheelMove (e, wheel);
    }

    PostponeTextChange();
}

void COmbrixCodeEditorComponent::focusGained (FocusChangeType)
{
    updateCaretPosition();
    repaint();
}

void COmbrixCodeEditorComponent::focusLost (FocusChangeType)
{
    updateCaretPosition();
    repaint();
    CallListeners ([this] (Listener& l) { l.EditorFocusLost (this); });
}
