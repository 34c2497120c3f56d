/*
 * Walks a token position forwards and backwards over lines of tokens. NextToken and PreviousToken
 * do the moving; StepUntil repeats one of them until a test accepts the token, and the
 * significant-token and bracket searches are StepUntil with different tests. A walk that runs off
 * either end leaves line outside the array, so later calls fail at IsValid.
 */
#include "editor/TTokenPosition.h"

namespace
{
bool HasLineBreak (const juce::String& text) noexcept
{
    return text.containsChar ('\n') || text.containsChar ('\r');
}
} // namespace

const CodeEditorLine* TTokenPosition::LineAt (int index) const noexcept
{
    if (lines == nullptr || ! juce::isPositiveAndBelow (index, lines->size()))
        return nullptr;
    return lines->getUnchecked (index);
}

// The token index has no upper check here, which lets PreviousToken start from an index past the
// line's end.
bool TTokenPosition::IsValid() const noexcept
{
    auto* l = LineAt (line);
    return l != nullptr && token >= 0 && ! l->tokens.isEmpty();
}

bool TTokenPosition::CurrentToken (SyntaxToken& result) const
{
    if (! IsValid())
        return false;

    result = LineAt (line)->GetToken (token);
    return true;
}

bool TTokenPosition::NextToken (SyntaxToken& result)
{
    if (! IsValid())
        return false;

    if (token + 1 < LineAt (line)->tokens.size())
    {
        ++token;
        result = LineAt (line)->tokens.getReference (token);
        return true;
    }

    // With 3 tokens on the line, index 2 fails the test above (3 < 3), so the search goes on to
    // the first token of a later line. When none is found, line ends equal to lines->size().
    token = 0;
    for (++line; line < lines->size(); ++line)
    {
        if (auto* l = LineAt (line); l != nullptr && ! l->tokens.isEmpty())
        {
            result = l->tokens.getReference (0);
            return true;
        }
    }
    return false;
}

bool TTokenPosition::PreviousToken (SyntaxToken& result)
{
    if (! IsValid())
        return false;

    if (token > 0)
    {
        // A position past the line's last token steps back onto the last one.
        token = juce::jmin (token, LineAt (line)->tokens.size()) - 1;
        // Index 7 on a line of 3 tokens has become min (7, 3) - 1 = 2.
        result = LineAt (line)->tokens.getReference (token);
        return true;
    }

    for (--line; line >= 0; --line)
    {
        if (auto* l = LineAt (line); l != nullptr && ! l->tokens.isEmpty())
        {
            token = l->tokens.size() - 1;
            result = l->tokens.getReference (token);
            return true;
        }
    }
    return false;
}

bool TTokenPosition::IsSignificant (const SyntaxToken& t, bool stringsCount) noexcept
{
    // Strings are decided first, because the line-break test below would reject one whose text
    // includes its line's end.
    if (t.tokenType == CJavaCodeTokenizer::tokenType_string)
        return stringsCount;

    // Relies on the tokenizer numbering errors and comments below tokenType_keyword.
    return t.tokenType >= CJavaCodeTokenizer::tokenType_keyword && ! HasLineBreak (t.text);
}

template <typename Step, typename Accept>
bool TTokenPosition::StepUntil (Step step, Accept accept, SyntaxToken& result)
{
    // Tokens land in a local, so result keeps its old value when the search fails. Each round
    // steps before it tests, so the token at the starting position is not considered.
    SyntaxToken t;
    while ((this->*step) (t))
    {
        if (accept (t))
        {
            result = t;
            return true;
        }
    }
    return false;
}

bool TTokenPosition::NextSignificantToken (SyntaxToken& result)
{
    return StepUntil (&TTokenPosition::NextToken, [] (const SyntaxToken& t) { return IsSignificant (t, true); }, result);
}

bool TTokenPosition::NextSignificantTokenSkippingStrings (SyntaxToken& result)
{
    return StepUntil (&TTokenPosition::NextToken, [] (const SyntaxToken& t) { return IsSignificant (t, false); }, result);
}

bool TTokenPosition::PreviousSignificantToken (SyntaxToken& result)
{
    return StepUntil (&TTokenPosition::PreviousToken, [] (const SyntaxToken& t) { return IsSignificant (t, true); }, result);
}

bool TTokenPosition::PreviousSignificantTokenSkippingStrings (SyntaxToken& result)
{
    return StepUntil (&TTokenPosition::PreviousToken, [] (const SyntaxToken& t) { return IsSignificant (t, false); }, result);
}

// Nesting is not counted: from the first brace of "{ { } }" a search for "}" stops at the inner
// one.
bool TTokenPosition::FindNextBracket (const juce::String& bracketText, SyntaxToken& result)
{
    return StepUntil (&TTokenPosition::NextToken,
                      [&bracketText] (const SyntaxToken& t) {
                          return t.tokenType == CJavaCodeTokenizer::tokenType_bracket && t.text.trim() == bracketText;
                      },
                      result);
}
