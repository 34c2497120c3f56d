/*
 * Offers names to complete while the user types and puts the chosen one into the text. A typed
 * character is at first just recorded; LinesRetokenized later turns it into a list, since the
 * names depend on the tokens around the caret. UpdateCompletionList works out scope and prefix,
 * fills the shared completionList and hands over to PlaceCompletionList. Keys and row clicks end
 * in InsertCompletion, which relies on bMemberCompletion as the last update left it. dismissedLine
 * and dismissedColumn remember the token on which Escape was pressed, so the list stays away while
 * that token is edited.
 */
#include "source/CSourcePane.h"

#include "editor/TTokenPosition.h"

namespace CompletionHelpers
{
    constexpr int maxVisibleRows = 10;
    constexpr int listWidth = 250;

    bool IsIdentifierCharacter (juce::juce_wchar c)
    {
        // ASCII letters only: an accented letter does not count, so typing one hides the list.
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
    }

    // Where a token of a line begins and ends in the line's own characters
    // (the token texts have their tabs replaced).
    struct TTokenSpan
    {
        // Stays -1 when no token was found; callers must test it before using column or end.
        int index = -1;
        int column = 0;
        int end = 0;
    };

    TTokenSpan SpanOf (const CodeEditorLine& line, int tokenIndex, int lineLength)
    {
        TTokenSpan span;
        span.index = tokenIndex;
        span.column = line.tokens.getReference (tokenIndex).indexInLine;
        // Tokens carry no length of their own here, so a token ends where the next one starts, and
        // the last one ends at lineLength.
        span.end = tokenIndex + 1 < line.tokens.size() ? line.tokens.getReference (tokenIndex + 1).indexInLine : lineLength;
        return span;
    }

    // The first token whose column lies before the caret and whose end
    // reaches caret - slack.
    TTokenSpan FindTokenAtCaret (const CodeEditorLine& line, int caretIndex, int slack, int lineLength)
    {
        // In "foo.bar" with the caret at 4, slack 1 gives "foo", because its end 3 reaches 4 - 1.
        // Slack 0 rejects "foo" and gives the dot, which spans 3 to 4.
        for (int i = 0; i < line.tokens.size(); ++i)
        {
            const auto span = SpanOf (line, i, lineLength);
            if (span.column < caretIndex && span.end >= caretIndex - slack)
                return span;
        }
        return {};
    }
}

bool CSourcePane::IsAutoCompleteListVisible()
{
    return completionList.isVisible();
}

void CSourcePane::HideCompletionList()
{
    completionList.setVisible (false);
}

void CSourcePane::CharacterTyped (COmbrixCodeEditorComponent* component)
{
    // Stays 0 without a component or at the start of a line; UpdateCompletionList accepts 0 as a
    // request to refresh without a typed character.
    juce::juce_wchar c = 0;
    if (component != nullptr)
    {
        const auto& caret = component->caretPos;
        const auto line = component->getDocument().getLine (caret.getLineNumber());
        if (caret.getIndexInLine() > 0)
            c = line[caret.getIndexInLine() - 1];
    }
    OnCharacterTyped (component, c);
}

void CSourcePane::OnCharacterTyped (COmbrixCodeEditorComponent* component, juce::juce_wchar character)
{
    typedCharacter = character;
    typingComponent = component;
    bCharacterPending = true;
}

void CSourcePane::LinesRetokenized()
{
    auto* services = GetGlobalsServer();
    // The pending mark survives while auto-complete is off or the services are absent, so the
    // character is still waiting at a later call.
    if (bCharacterPending && services != nullptr && services->GetAutoComplete())
    {
        UpdateCompletionList();
        bCharacterPending = false;
    }
}

void CSourcePane::EditorFocusLost (COmbrixCodeEditorComponent*)
{
    HideCompletionList();
    dismissedLine = -1;
    dismissedColumn = -1;
}

void CSourcePane::AutoCompleteKeyPressed (const juce::KeyPress& key, COmbrixCodeEditorComponent* component)
{
    HandleCompletionKey (key, component);
}

bool CSourcePane::IsCompletionEnabled()
{
    auto* services = GetGlobalsServer();
    // Auto-complete also depends on a debugger port above zero, not just on the user's setting.
    return services != nullptr && services->GetAutoComplete() && services->GetDebuggerPort() > 0;
}

void CSourcePane::UpdateCompletionList()
{
    using namespace CompletionHelpers;

    bMemberCompletion = false;
    bCharacterPending = false;
    // The component is used up by this update. Another update without a new character finds
    // nullptr and hides the list.
    auto* component = typingComponent;
    typingComponent = nullptr;

    if (! IsCompletionEnabled())
        return;

    // Without a component the line is -1, which differs from any remembered line, so the dismissal
    // is dropped as well.
    const int caretLine = component != nullptr ? component->caretPos.getLineNumber() : -1;
    if (dismissedLine >= 0 && dismissedLine != caretLine)
    {
        dismissedLine = -1;
        dismissedColumn = -1;
    }

    // Spaces, brackets, operators and the like end a completion. Zero passes, because backspace is
    // reported that way.
    if (component == nullptr || ! (IsIdentifierCharacter (typedCharacter) || typedCharacter == '.' || typedCharacter == 0))
    {
        HideCompletionList();
        return;
    }

    completionList.ClearItems();
    completionList.UpdateContent();

    auto* activeComponent = activeEditor != nullptr ? activeEditor->GetEditorComponent() : nullptr;
    const int row = caretLine - component->firstLineOnScreen;
    if (activeComponent == nullptr || ! juce::isPositiveAndBelow (row, component->lines.size()))
    {
        HideCompletionList();
        return;
    }

    const auto& tokenLine = *component->lines.getUnchecked (row);
    if (tokenLine.tokens.isEmpty())
    {
        HideCompletionList();
        dismissedLine = -1;
        dismissedColumn = -1;
        return;
    }

    // The parser replaces the browse info as a whole under the editor's lock;
    // take a copy under it.
    TBrowseInfo info;
    {
        const juce::ScopedLock lock (activeComponent->lock);
        info = activeComponent->browseInfo;
    }

    TBrowseItem classItem, methodItem;
    // Outside a class there is no scope to take names from.
    if (! info.FindClassAndMethodAtLine (caretLine, classItem, methodItem) || classItem.name.isEmpty())
    {
        HideCompletionList();
        return;
    }

    const int caretIndex = component->caretPos.getIndexInLine();
    // The line break is cut off so that the last token's end is the end of the visible text.
    const int lineLength = component->getDocument().getLine (caretLine).trimCharactersAtEnd ("\r\n").length();
    juce::String prefix;
    juce::StringArray apiNames;
    bool fromApiTable = false;

    // The class that a dotted expression ending at the token denotes: from
    // this source's classes, else from the API tables by declared type.
    auto resolve = [&] (const TTokenSpan& span, TBrowseItem& scopeClass) -> bool
    {
        juce::StringArray chain;
        // On success either scopeClass is filled, or apiNames is filled and fromApiTable set with
        // scopeClass left untouched. The code that collects names must therefore test fromApiTable
        // first.
        if (! GetExpressionTokensAt (TTokenPosition (&component->lines, row, span.index), chain, true))
            return false;

        TBrowseItem declaration;
        if (info.FindDeclaration (caretLine, chain, classItem, methodItem, declaration))
        {
            scopeClass = declaration;
            return true;
        }

        // Without the debugger's types the declared type is read from the
        // source: a class of this source, or an SDK class of the tables.
        TBrowseSymbol symbol;
        // Reading the type from the source works for a single name. A chain such as a.b has two
        // entries and fails here unless FindDeclaration resolved it above.
        if (chain.size() != 1 || ! info.FindSymbolInItem (classItem, chain[0], {}, caretLine, symbol))
            return false;

        const auto type = symbol.variable.type.isNotEmpty() ? symbol.variable.type : symbol.parameter.type;
        if (FindClassByName (info.items, type, scopeClass))
            return true;

        apiNames = GetApiFunctionNames (type);
        fromApiTable = ! apiNames.isEmpty();
        // A type without API functions counts as unresolved.
        return fromApiTable;
    };

    if (typedCharacter == '.')
    {
        // Slack 1 reaches back over the dot just typed, so the token before it is found: in "foo."
        // with the caret at 4 that is "foo".
        const auto span = FindTokenAtCaret (tokenLine, caretIndex, 1, lineLength);
        if (span.index >= 0)
        {
            TBrowseItem scope;
            if (! resolve (span, scope))
            {
                HideCompletionList();
                return;
            }
            classItem = scope;
            // The method is blanked so that local variables are not offered as members of another
            // class.
            methodItem = {};
            // Switches off the prefix filter below and makes InsertCompletion add the name at the
            // caret instead of replacing a token.
            bMemberCompletion = true;
        }
    }
    else
    {
        const auto span = FindTokenAtCaret (tokenLine, caretIndex, 0, lineLength);
        if (span.index >= 0)
        {
            // The line needs no test here, as a dismissal from another line was cleared above.
            // Typing on in the same token keeps its start column, so the list stays hidden.
            if (dismissedColumn >= 0 && dismissedColumn == span.column)
            {
                HideCompletionList();
                return;
            }

            const auto text = tokenLine.tokens.getReference (span.index).text.trim();
            if (text != ".")
                prefix = text;

            // A name after a "." completes among the members of what stands before it.
            SyntaxToken previous;
            TTokenPosition before (&component->lines, row, span.index);
            if (prefix.isNotEmpty() && before.PreviousToken (previous) && previous.text.trim() == ".")
            {
                TBrowseItem scope;
                // Steps from the name over the dot to what precedes it: in "foo.ba" from token 2
                // to token 0. The lower limit matters because this runs before the test for index
                // 2.
                const auto previousSpan = SpanOf (tokenLine, juce::jmax (0, span.index - 2), lineLength);
                if (span.index >= 2 && resolve (previousSpan, scope))
                {
                    // bMemberCompletion stays false here: letters are already typed, so they
                    // filter the names and are later replaced.
                    classItem = scope;
                    methodItem = {};
                }
            }
        }
    }

    juce::StringArray names;
    auto offer = [&] (const juce::String& name)
    {
        // Names in angle brackets, such as "<clinit>", cannot be typed in Java source.
        if (name.isEmpty() || name.startsWith ("<"))
            return;
        if (! bMemberCompletion && ! name.startsWithIgnoreCase (prefix))
            return;
        // Overloads of a method, or a local variable named like a field, give one row.
        names.addIfNotAlreadyThere (name);
    };

    if (fromApiTable)
    {
        for (auto& n : apiNames)
            offer (n);
    }
    else
    {
        // Inner classes are left out; the children that remain are offered by name.
        for (auto& child : classItem.children)
            if (! child.bIsClass && child.name != "<init>")
                offer (child.name);
        for (auto& v : classItem.variables)
            offer (v.name);
        for (auto& v : methodItem.variables)
            offer (v.name);
    }

    names.sortNatural();
    for (auto& n : names)
        completionList.AddItem (n, juce::Uuid::null());
    completionList.UpdateContent();

    if (names.isEmpty())
    {
        HideCompletionList();
        return;
    }

    PlaceCompletionList (*component, names.size());
}

void CSourcePane::PlaceCompletionList (COmbrixCodeEditorComponent& component, int rowCount)
{
    auto* host = getTopLevelComponent();
    if (host == nullptr)
        return;
    // The list hangs on the top-level component, since a child of the pane would be clipped at the
    // pane's edges.
    if (completionList.getParentComponent() != host)
        host->addChildComponent (completionList);

    // With a row height of 18, 3 names give 54 pixels, while 25 names stop at 10 rows and 180
    // pixels.
    const int height = completionList.getRowHeight() * juce::jmin (rowCount, CompletionHelpers::maxVisibleRows);
    const int caretLine = component.caretPos.getLineNumber();
    // The added 1 gives the lower edge of the caret's line, so the list opens beneath it.
    const auto lineTop = host->getLocalPoint (&component, juce::Point<int> (0, (caretLine - component.firstLineOnScreen + 1)
                                                                                   * component.getLineHeight()));
    int y = lineTop.y;
    // Moves the list above the line if it would run off the bottom and there is room. With y 500,
    // height 180, row height 18 and a host of 600, y becomes 302; the extra row height leaves the
    // caret's line uncovered.
    if (y + height > host->getHeight() && y - height - completionList.getRowHeight() > 0)
        y = y - height - completionList.getRowHeight();

    // A visible list keeps its x, so it does not slide along with each typed letter.
    int x = completionList.getX();
    if (! completionList.isVisible())
    {
        const auto lineText = component.getDocument().getLine (caretLine);
        // The index counts characters; a column is needed because a tab takes up more than one
        // cell.
        const int column = COmbrixCodeEditorComponent::indexToColumn (component.caretPos.getIndexInLine(), lineText,
                                                                      component.getDocument().GetTabSize());
        const int gutter = component.gutter != nullptr ? 44 : 5;
        x = host->getLocalPoint (&component, juce::Point<int> ((int) (column * component.getCharWidth()) + gutter, 0)).x;
        if (x + CompletionHelpers::listWidth >= host->getWidth())
            x = host->getWidth() - CompletionHelpers::listWidth - 1;
    }

    completionList.setBounds (x, y, CompletionHelpers::listWidth, height);
    completionList.setVisible (true);
    // False leaves the keyboard focus in the editor, so typing goes on.
    completionList.toFront (false);
}

juce::StringArray CSourcePane::GetApiFunctionNames (const juce::String& className) const
{
    juce::StringArray names;
    const auto table = apiTables.GetTable (className);
    if (! table.isValid())
        return names;

    // Rows named like the class itself are its constructors, which cannot be called on an
    // instance.
    for (auto row : table)
        if (row["function name"].toString() != className)
            names.add (row["function name"].toString());

    // Classes with a component base also get the shared component functions, less those the entry
    // excludes; a null exclusion list excludes nothing.
    for (auto& entry : ApiCatalogue::GetClassRows())
        if (className == entry.className && entry.hasComponentBase)
            for (auto row : apiTables.GetTable ("component API"))
            {
                const auto name = row["function name"].toString();
                if (entry.excluded == nullptr || ! entry.excluded->contains (name))
                    names.add (name);
            }
    return names;
}

void CSourcePane::HandleCompletionKey (const juce::KeyPress& key, COmbrixCodeEditorComponent* component)
{
    const int code = key.getKeyCode();

    // Escape is handled even when no list is showing, so completion can be dismissed for a token
    // beforehand.
    if (code == juce::KeyPress::escapeKey || ! IsCompletionEnabled())
    {
        HideCompletionList();
        if (code == juce::KeyPress::escapeKey && component != nullptr)
        {
            const int caretLine = component->caretPos.getLineNumber();
            const int row = caretLine - component->firstLineOnScreen;
            if (juce::isPositiveAndBelow (row, component->lines.size()))
            {
                const auto lineLength = component->getDocument().getLine (caretLine).trimCharactersAtEnd ("\r\n").length();
                const auto span = CompletionHelpers::FindTokenAtCaret (*component->lines.getUnchecked (row),
                                                                       component->caretPos.getIndexInLine(), 0, lineLength);
                dismissedLine = caretLine;
                // With no token at the caret the column is -1, which suppresses nothing.
                dismissedColumn = span.index >= 0 ? span.column : -1;
            }
        }
        return;
    }

    if (! completionList.isVisible())
        return;

    const int rows = completionList.GetModel() != nullptr ? completionList.GetModel()->getNumRows() : 0;
    const int selected = completionList.getSelectedRow();

    if (code == juce::KeyPress::upKey)
    {
        if (rows == 0 || selected < 0)
            completionList.selectRow (0);
        else if (selected > 0)
            completionList.selectRow (selected - 1);
    }
    else if (code == juce::KeyPress::downKey)
    {
        if (rows == 0 || selected < 0)
            completionList.selectRow (0);
        else
            completionList.selectRow (juce::jmin (rows - 1, selected + 1));
    }
    else if (code == juce::KeyPress::returnKey)
    {
        // Return without a selected row just closes the list.
        if (component != nullptr && selected >= 0)
            InsertCompletion (completionList.GetItemText (selected), component);
        HideCompletionList();
    }
    else if (code == juce::KeyPress::backspaceKey)
    {
        // Nothing is refreshed yet: the zero waits for LinesRetokenized, when the tokens reflect
        // the deletion.
        OnCharacterTyped (component, 0);
    }
}

void CSourcePane::InsertCompletion (const juce::String& text, COmbrixCodeEditorComponent* component)
{
    if (component == nullptr || text.isEmpty() || activeEditor == nullptr)
        return;

    const int caretLine = component->caretPos.getLineNumber();
    const int row = caretLine - component->firstLineOnScreen;
    if (! juce::isPositiveAndBelow (row, component->lines.size()))
        return;
    const auto& tokenLine = *component->lines.getUnchecked (row);
    if (tokenLine.tokens.isEmpty())
        return;

    if (bMemberCompletion)
    {
        component->insertTextAtCaret (text);
        bMemberCompletion = false;
        return;
    }

    const auto lineText = component->getDocument().getLine (caretLine).trimCharactersAtEnd ("\r\n");
    const int caretIndex = component->caretPos.getIndexInLine();
    const auto span = CompletionHelpers::FindTokenAtCaret (tokenLine, caretIndex, 1, lineText.length());
    if (span.index < 0)
        return;

    // The token's leading blanks and tabs stay; its letters become the name.
    int start = span.column;
    juce::String indent;
    // A token can begin with blanks, which the replacement below would swallow. They are collected
    // here and put back in front of the name.
    while (start < caretIndex && (lineText[start] == ' ' || lineText[start] == '\t'))
        indent += lineText[start++];

    const COmbrixCodeDocument::Position from (component->getDocument(), caretLine, span.column);
    const COmbrixCodeDocument::Position to (component->getDocument(), caretLine, caretIndex);
    // Selecting first makes the insertion replace the text from the token's start to the caret.
    // With "  ge" as the token and the caret at 4, "  getName" takes its place; characters after
    // the caret stay.
    component->setHighlightedRegion ({ from.getPosition(), to.getPosition() });
    component->insertTextAtCaret (indent + text);
}

void CSourcePane::ListboxItemClicked (CIxoListbox* list, int row, const juce::MouseEvent&)
{
    OnCompletionRowClicked (list, row);
}

void CSourcePane::OnCompletionRowClicked (CIxoListbox* list, int row)
{
    if (list != &completionList || activeEditor == nullptr)
        return;
    const auto text = completionList.GetItemText (row);
    auto* component = activeEditor->GetEditorComponent();
    if (text.isEmpty() || component == nullptr)
        return;
    InsertCompletion (text, component);
    HideCompletionList();
    // The click may have moved the focus to the list, so it is handed back for further typing.
    component->grabKeyboardFocus();
}
