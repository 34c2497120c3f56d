#include "editor/CodeEditorLine.h"

#include <gtest/gtest.h>

TEST (CodeEditorLine, TokensCompareByContentAndOutOfRangeGivesTheEmptyToken)
{
    EXPECT_EQ (SyntaxToken ("int", 3, 2, 0), SyntaxToken ("int", 3, 2, 7));
    EXPECT_NE (SyntaxToken ("int", 3, 2), SyntaxToken ("int", 4, 2));
    EXPECT_NE (SyntaxToken ("int", 3, 2), SyntaxToken ("int", 3, 4));

    CodeEditorLine line;
    line.tokens.add ({ "a", 1, 4, 0 });
    line.readOnly = true;
    line.highlightColumnEnd = 3;
    EXPECT_EQ (line.GetToken (0).indexInLine, 0);
    for (int outside : { -1, 1, 100 })
    {
        auto t = line.GetToken (outside);
        EXPECT_TRUE (t.text.isEmpty());
        EXPECT_EQ (t.length, 0);
        EXPECT_EQ (t.tokenType, 0);
        EXPECT_EQ (t.indexInLine, -1);
    }
    line.Clear();
    EXPECT_TRUE (line.tokens.isEmpty());
    EXPECT_FALSE (line.readOnly);
    EXPECT_EQ (line.highlightColumnEnd, 0);
}
