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

    // Typing inside the body, without a new line.
    auto bodyLine = LineWith ("return 1;");
    Source().insertText (COmbrixCodeDocument::Position (Source(), bodyLine, Source().getLine (bodyLine).indexOf ("1;")), "1");
    ASSERT_TRUE (Source().getLine (bodyLine).contains ("return 11;"));
    pane.RequestParse (editor);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return messages.received.size() == 1; }, 20000));
    EXPECT_EQ (messages.received[0], "source:parse complete, no func/class def changes");

    // A line above the method moves its definition.
    Source().insertText (COmbrixCodeDocument::Position (Source(), userLine + 1, 0), "    int added;\n");
    pane.RequestParse (editor);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return messages.received.size() == 2; }, 20000));
    EXPECT_EQ (messages.received[1], "source:parse complete");

    // A request while a parse runs waits for it; closing ends the parser in time.
    pane.RequestParse (editor);
    pane.RequestParse (editor);
    auto started = juce::Time::getMillisecondCounter();
    EXPECT_TRUE (pane.StopParser (10000));
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, 10000u);
    EXPECT_FALSE (pane.IsParserRunning());
    TestSupport::PumpUntil ([] { return false; }, 200);
    pane.removeActionListener (&messages);
}
