#include "app/shell_window/ProjectWindowFixture.h"

namespace
{
    struct TPaneMessages : public juce::ActionListener
    {
        juce::StringArray received;
        void actionListenerCallback (const juce::String& message) override { received.add (message); }
    };
}

TEST_F (ProjectWindowTest, TheParserTellsWhetherTheDefinitionsChanged)
{
    auto& pane = Pane();
    auto* editor = pane.GetModuleSourceEditor();
    auto userLine = LineWith ("Add your own variables and functions here");
    ASSERT_GE (userLine, 0);
    Source().insertText (COmbrixCodeDocument::Position (Source(), userLine + 1, 0),
                         "    int Pick()\n    {\n        return 1;\n    }\n");
    // The outline lists what the source holds now.
    pane.ParseSource (editor);
    pane.SetListedDefinitions (editor->GetEditorComponent()->GetBrowseInfoCopy());

    TPaneMessages messages;
    pane.addActionListener (&messages);
    const auto listedFirst = pane.GetListedDefinitions();

    // Typing inside the body, without a new line.
    auto bodyLine = LineWith ("return 1;");
    Source().insertText (COmbrixCodeDocument::Position (Source(), bodyLine, Source().getLine (bodyLine).indexOf ("1;")), "1");
    ASSERT_TRUE (Source().getLine (bodyLine).contains ("return 11;"));
    pane.RequestParse (editor);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return messages.received.size() == 1; }, 20000));
    EXPECT_EQ (messages.received[0], "source:parse complete, no func/class def changes");
    TestSupport::PumpUntil ([] { return false; }, 50);
    EXPECT_TRUE (TBrowseInfo::HasSameDefinitions (pane.GetListedDefinitions(), listedFirst)) << "a body edit leaves the outline alone";

    // A line above the method moves its definition.
    Source().insertText (COmbrixCodeDocument::Position (Source(), userLine + 1, 0), "    int added;\n");
    pane.RequestParse (editor);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return messages.received.size() == 2; }, 20000));
    EXPECT_EQ (messages.received[1], "source:parse complete");
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! TBrowseInfo::HasSameDefinitions (pane.GetListedDefinitions(), listedFirst); }, 2000))
        << "the outline lists the moved definitions";
    EXPECT_TRUE (TBrowseInfo::HasSameDefinitions (pane.GetListedDefinitions(), editor->GetEditorComponent()->GetBrowseInfoCopy()));

    // A request while a parse runs hands its copy over; closing ends the parser in time.
    pane.RequestParse (editor);
    pane.RequestParse (editor);
    auto started = juce::Time::getMillisecondCounter();
    EXPECT_TRUE (pane.StopParser (10000));
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, 10000u);
    EXPECT_FALSE (pane.IsParserRunning());
    TestSupport::PumpUntil ([] { return false; }, 200);
    pane.removeActionListener (&messages);
}

// The parser reads a copy of the text taken when the parse was asked for,
// never the document the author goes on editing meanwhile.
TEST_F (ProjectWindowTest, AParseReadsTheTextAsItStoodWhenItWasAskedFor)
{
    auto& pane = Pane();
    auto* editor = pane.GetModuleSourceEditor();
    auto userLine = LineWith ("Add your own variables and functions here");
    ASSERT_GE (userLine, 0);
    // Enough fields that the parse is still starting when the edit comes.
    juce::String fields;
    for (int i = 0; i < 3000; ++i)
        fields << "    int field" << i << ";\n";
    Source().insertText (COmbrixCodeDocument::Position (Source(), userLine + 1, 0), fields);

    TPaneMessages messages;
    pane.addActionListener (&messages);
    auto hasMethod = [editor] (const juce::String& name)
    {
        std::vector<TBrowseItem> found;
        for (auto& item : editor->GetEditorComponent()->GetBrowseInfoCopy().items)
            item.FindMethodsByName (name, found);
        return ! found.empty();
    };

    pane.RequestParse (editor);
    Source().insertText (COmbrixCodeDocument::Position (Source(), userLine + 1, 0), "    int Late()\n    {\n        return 2;\n    }\n");
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return messages.received.size() == 1; }, 20000));
    EXPECT_FALSE (hasMethod ("Late")) << "the method typed after the request is not in its parse";

    pane.RequestParse (editor);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return messages.received.size() == 2; }, 20000));
    EXPECT_TRUE (hasMethod ("Late"));
    EXPECT_TRUE (pane.StopParser (10000));
    pane.removeActionListener (&messages);
}

// The pointer resting over code typed since the project opened: the parse of
// the edit brings the tree and the token lines the hover lookups walk, so the
// tooltip names the declarations in the new lines (a field, a local of a
// method, a call of a method of a class of the source).
TEST_F (ProjectWindowTest, TooltipsOverTypedCodeComeFromTheParseOfTheEdit)
{
    auto& pane = Pane();
    auto& controller = Controller();
    auto* editor = pane.GetModuleSourceEditor();
    auto& component = *editor->GetEditorComponent();
    const auto userLine = LineWith ("Add your own variables and functions here");
    ASSERT_GE (userLine, 0);

    TPaneMessages messages;
    pane.addActionListener (&messages);
    Source().insertText (COmbrixCodeDocument::Position (Source(), userLine + 1, 0),
                         "    static class Doubler\n    {\n        int Twice (int v) { return v * 2; }\n    }\n"
                         "    int hoverField = 3;\n"
                         "    int UseTwice() { Doubler d = new Doubler(); return d.Twice (hoverField); }\n");
    pane.RequestParse (editor);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return messages.received.size() == 1; }, 20000));

    // Over the character after `skip` ones of the first `word` of the line.
    auto tooltipOver = [&] (const juce::String& lineText, const juce::String& word, int skip = 0)
    {
        const int line = LineWith (lineText);
        const COmbrixCodeDocument::Position at (Source(), line, Source().getLine (line).indexOf (word) + skip + 1);
        component.ScrollToShowLine (line);
        controller.mouseMovedSinceKey = true;
        return component.GetTooltipAt (component.getCharacterBounds (at).getCentre());
    };
    EXPECT_EQ (tooltipOver ("int hoverField = 3;", "hoverField"), "int hoverField");
    EXPECT_EQ (tooltipOver ("return d.Twice", "d.Twice", 2), "int Twice(int v)");
    EXPECT_EQ (tooltipOver ("return d.Twice", "d.Twice", -1), "Doubler d");
    pane.removeActionListener (&messages);
}
