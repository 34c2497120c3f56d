/*
 * Exercises CCodeEditor on its own: how it follows a file on disk, calls its listeners, limits the
 * font height, searches, and answers questions about its lines and tabs. The file tests share a
 * fixture that creates a real file, loads its text into the pane and records each question about
 * reloading. Because the watch runs on a timer, these tests pump the message loop until the
 * expected state or a time limit is reached. A test starts the watch with SetWatchedFile before it
 * changes the file, so that the change is new to the pane.
 */
#include "EditorPaneServices.h"
#include "editor/CCodeEditor.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>

using PaneTests::TEditorServices;

namespace
{
// A pane in a desktop window, as the source pane shows it.
struct TPaneWindow
{
    // Showing a window can take some turns of the message loop, so the constructor pumps until the
    // editor is showing, for at most two seconds.
    explicit TPaneWindow (TEditorServices& services) : editor (&services)
    {
        editor.setBounds (40, 40, 640, 420);
        editor.addToDesktop (0);
        editor.setVisible (true);
        TestSupport::PumpUntil ([this] { return editor.isShowing(); }, 2000);
    }
    // Runs before the editor member is destroyed, so the editor leaves the desktop while it is
    // still whole.
    ~TPaneWindow() { editor.removeFromDesktop(); }

    CCodeEditor editor;
};

class CodeEditorPaneFileWatch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The watch's timer reports through the message queue.
        juce::MessageManager::getInstance();
        pane = std::make_unique<CCodeEditor> (&services);
        // A name not yet in use gives each test its own folder, so files left by an earlier run
        // cannot be mistaken for this one's.
        folder = TestSupport::GetTestRoot().getChildFile ("pane-watch").getNonexistentChildFile ("case", "");
        ASSERT_TRUE (folder.createDirectory().wasOk());
        file = folder.getChildFile ("Extra.java");
        ASSERT_TRUE (file.replaceWithText ("class Extra {}\r\n"));
        // The document starts equal to the file, "class Extra {}" with its line end, which is the
        // text later tests expect when nothing was reloaded.
        editor().ReplaceAllText (file.loadFileAsString(), false);
        // Stands in for the author's dialog. It reads `answer` at the moment of the question, so a
        // test can change its reply between two changes on disk.
        editor().askToReload = [this] (const juce::File& f)
        {
            questions.add (f.getFullPathName());
            return answer;
        };
    }

    // Writes new text with a modification time safely after anything the pane noted.
    void ChangeOnDisk (const juce::String& text)
    {
        ASSERT_TRUE (file.replaceWithText (text));
        // Two seconds ahead stay later even when the file system drops fractions: 10.9 + 2 is kept
        // as 12, still after 10.9.
        ASSERT_TRUE (file.setLastModificationTime (juce::Time::getCurrentTime() + juce::RelativeTime::seconds (2)));
    }

    // Generous: the watch ticks once a second, and a loaded machine delays ticks.
    bool WaitForText (const juce::String& text, int ms = 15000)
    {
        return TestSupport::PumpUntil ([&] { return editor().GetDocument().getAllContent() == text; }, ms);
    }

    // Until the watch has looked at the file `looks` more times from now:
    // what it did not take in by then, it has seen and left.
    bool WaitForLooks (int looks, int ms = 15000)
    {
        // Counted from the present value: at 7 looks, a call with 2 waits for 9. The test is ">="
        // because more than one tick may pass between two checks.
        const int target = editor().GetFileWatchLooks() + looks;
        return TestSupport::PumpUntil ([&] { return editor().GetFileWatchLooks() >= target; }, ms);
    }

    // Declared before the pane, and so destroyed after it, because the pane is given a pointer to
    // it.
    TEditorServices services;
    // Held by pointer so that SetUp can create the message manager before the pane exists.
    std::unique_ptr<CCodeEditor> pane;
    CCodeEditor& editor() { return *pane; }
    juce::File folder, file;
    juce::StringArray questions;
    bool answer = false;
};
} // namespace

TEST_F (CodeEditorPaneFileWatch, UnmodifiedEditorReloadsAChangeOnDiskOnceWithoutAsking)
{
    editor().SetWatchedFile (file.getFullPathName());
    ChangeOnDisk ("class Extra { int a; }\r\n");

    EXPECT_TRUE (WaitForText ("class Extra { int a; }\r\n"));
    EXPECT_TRUE (questions.isEmpty());
    // The reloaded text has to count as saved; if it were an unsaved edit, the second change would
    // lead to a question, and the default answer declines.
    EXPECT_FALSE (editor().GetDocument().hasChangedSinceSavePoint());
    // The reload started the watch again, so a second change is loaded too.
    ChangeOnDisk ("class Extra { int b; }\r\n");
    EXPECT_TRUE (WaitForText ("class Extra { int b; }\r\n"));
}

TEST_F (CodeEditorPaneFileWatch, UnsavedEditsAreReplacedOnlyWhenTheAuthorAgrees)
{
    editor().SetWatchedFile (file.getFullPathName());
    // Typed after the watch began, this makes the document differ from its save point, which is
    // what turns a silent reload into a question.
    editor().GetDocument().insertText (0, "// mine\r\n");
    const auto edited = editor().GetDocument().getAllContent();
    ASSERT_TRUE (editor().GetDocument().hasChangedSinceSavePoint());

    answer = false;
    ChangeOnDisk ("class Extra { int a; }\r\n");
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return questions.size() == 1; }, 15000));
    EXPECT_EQ (questions[0], file.getFullPathName());
    ASSERT_TRUE (WaitForLooks (1)) << "the watch looks again after the answer";
    EXPECT_EQ (editor().GetDocument().getAllContent(), edited) << "declined: the edits stay";
    EXPECT_EQ (questions.size(), 1) << "one change is asked about once";

    // Declining covers one change only. The edits are still unsaved, so the next change asks
    // again, and this time the file's text replaces them.
    answer = true;
    ChangeOnDisk ("class Extra { int b; }\r\n");
    EXPECT_TRUE (WaitForText ("class Extra { int b; }\r\n"));
    EXPECT_EQ (questions.size(), 2);
}

TEST_F (CodeEditorPaneFileWatch, TaggedSourceIsNeverReplacedByThePlainFileText)
{
    juce::ValueTree tag ("line tag");
    tag.setProperty ("ID", "control.declaration", nullptr);
    editor().InsertLine ("    OmbrixKnob knob1;", 0, true, tag);
    const auto before = editor().GetDocument().getAllContent();
    editor().SetWatchedFile (file.getFullPathName());

    // With a willing answer, a pane that did ask would reload and lose the tagged line, so the
    // unchanged text shows that the refusal does not depend on the author.
    answer = true;
    ChangeOnDisk ("class Other {}\r\n");
    // One look sees the change, the next one (after the refusal) sees no other.
    ASSERT_TRUE (WaitForLooks (2));
    EXPECT_EQ (editor().GetDocument().getAllContent(), before);
    EXPECT_TRUE (editor().GetDocument().IsLineReadOnly (0));
    EXPECT_TRUE (questions.isEmpty());
}

TEST_F (CodeEditorPaneFileWatch, OwnWritesBetweenSuspendAndResumeAreNotTakenForExternalChanges)
{
    editor().SetWatchedFile (file.getFullPathName());
    const auto suspendedAt = editor().SuspendFileWatching();
    ASSERT_TRUE (file.replaceWithText ("class Extra { int mine; }\r\n"));
    // The own write is stamped after the suspension began, as a slower write
    // would be, and the watch resumes later still.
    // (The file system keeps whole seconds.)
    ASSERT_TRUE (file.setLastModificationTime (juce::Time (suspendedAt + 1000)));
    const auto stamped = file.getLastModificationTime().toMilliseconds();
    // Adding a full second survives the cut to whole seconds: 5.3 + 1 is kept as 6, still after
    // 5.3.
    ASSERT_GT (stamped, suspendedAt);
    // Waits until the clock has passed the file's time, so that the watch resumes later than the
    // write.
    while (juce::Time::currentTimeMillis() <= stamped)
        juce::Thread::sleep (5);
    EXPECT_FALSE (editor().isTimerRunning()) << "a suspended watch does not look";
    editor().ResumeFileWatching();
    // A change it took would be loaded before its next look.
    ASSERT_TRUE (WaitForLooks (2));
    // The file now holds other text than the document, so the old text here shows that the pane
    // did not load its own write.
    EXPECT_EQ (editor().GetDocument().getAllContent(), "class Extra {}\r\n");
}

TEST_F (CodeEditorPaneFileWatch, WithAutoUpdateOffTheFirstTickStopsTheWatchUntilItIsStartedAgain)
{
    services.autoUpdateExternalSource = false;
    editor().SetWatchedFile (file.getFullPathName());
    // The watch does start with the setting off; its first tick reads the setting and stops the
    // timer.
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! editor().isTimerRunning(); }, 15000));

    services.autoUpdateExternalSource = true;
    ChangeOnDisk ("class Extra { int a; }\r\n");
    // The stopped watch does not look, so nothing comes in.
    EXPECT_FALSE (editor().isTimerRunning());
    EXPECT_EQ (editor().GetDocument().getAllContent(), "class Extra {}\r\n");

    // Turning the setting on does not restart the timer, this call does. The change written in
    // between is still noticed.
    editor().SetFileWatching (true);
    EXPECT_TRUE (WaitForText ("class Extra { int a; }\r\n"));
}

TEST_F (CodeEditorPaneFileWatch, OnlyAnExistingFileIsWatched)
{
    for (auto path : { juce::String(), folder.getFullPathName(), folder.getChildFile ("Missing.java").getFullPathName(),
                       juce::String ("relative/Name.java") })
    {
        // Each round starts from a running watch, so the stopped timer below is the work of the
        // rejected path and not left from the round before.
        editor().SetWatchedFile (file.getFullPathName());
        ASSERT_TRUE (editor().isTimerRunning());
        editor().SetWatchedFile (path);
        EXPECT_FALSE (editor().isTimerRunning()) << path;
        // Starting the watch by hand must not bring back the file watched before, nor watch the
        // rejected path.
        editor().SetFileWatching (true);
        EXPECT_FALSE (editor().isTimerRunning()) << path;
    }
}

//==============================================================================
TEST (CodeEditorPane, ListenersAreCalledLastRegisteredFirstAndMayLeaveWhileCalled)
{
    TEditorServices services;
    CCodeEditor editor (&services);
    juce::StringArray order;

    struct TLeaving : public CCodeEditor::Listener
    {
        TLeaving (CCodeEditor& e, juce::StringArray& o, juce::String n) : editor (e), order (o), name (n) {}
        void NonTypingInput() override
        {
            order.add (name);
            // Leaves from inside its own call. Going from the last to the first, this does not
            // shift those still to be called: once the third has gone, the second is still at
            // index 1.
            editor.RemoveListener (this);
        }
        CCodeEditor& editor;
        juce::StringArray& order;
        juce::String name;
    } first (editor, order, "first"), second (editor, order, "second"), third (editor, order, "third");

    editor.AddListener (&first);
    editor.AddListener (&second);
    editor.AddListener (&third);
    // The pane is itself a listener of its editor component, so a call through that base reports
    // the event as the component would, and the pane passes it on.
    static_cast<COmbrixCodeEditorComponent::Listener&> (editor).NonTypingInput();
    EXPECT_EQ (order.joinIntoString (","), "third,second,first");
}

TEST (CodeEditorPane, FontHeightOutsideFourToAHundredIsIgnored)
{
    TEditorServices services;
    CCodeEditor editor (&services);
    auto& component = *editor.GetEditorComponent();

    // The cases build on each other: a refused height leaves the one before it in place, so 3.9
    // still expects 20 and 100.5 still expects 4. Both limits themselves are accepted.
    const struct { float height; float expected; } cases[] = {
        { 20.0f, 20.0f }, { 3.9f, 20.0f }, { 4.0f, 4.0f }, { 100.5f, 4.0f }, { 100.0f, 100.0f },
    };
    for (auto& c : cases)
    {
        editor.SetFontHeight (c.height);
        EXPECT_FLOAT_EQ (component.getFont().getHeight(), c.expected) << c.height;
    }
}

TEST (CodeEditorPane, SearchFromThePaneWrapsAroundToTheFirstHit)
{
    TEditorServices services;
    TPaneWindow window (services);
    auto& editor = window.editor;
    editor.ReplaceAllText ("int gain;\r\nint level;\r\nint other;\r\n// end\r\n", false);
    auto& component = *editor.GetEditorComponent();
    // The caret stands in the comment on the last line of text, after which there is no "int" left
    // to find.
    component.moveCaretTo (COmbrixCodeDocument::Position (editor.GetDocument(), 3, 2), false);

    editor.SetSearchText ("int");
    auto start = component.getHighlightedRegion();
    EXPECT_EQ (start.getStart(), 0) << "past the last hit the search starts again at the top";
    EXPECT_EQ (start.getLength(), 3);

    // A new search text takes the first hit of the caret's line, also one
    // before the caret: the author sees the hit nearest to where they were.
    component.moveCaretTo (COmbrixCodeDocument::Position (editor.GetDocument(), 1, 8), false);
    editor.SetSearchText ("in");
    const auto onLine = component.getHighlightedRegion();
    EXPECT_EQ (onLine.getStart(), COmbrixCodeDocument::Position (editor.GetDocument(), 1, 0).getPosition());
    EXPECT_EQ (onLine.getLength(), 2);

    editor.ClearSearchText();
    EXPECT_TRUE (editor.GetDocument().GetSearchText().isEmpty());
}

TEST (CodeEditorPane, AnswersTheEditorServicesItself)
{
    TEditorServices services;
    CCodeEditor editor (&services);
    // The false says that the tab key does not insert spaces, which is why the pane reports below
    // that it uses tabs.
    editor.GetEditorComponent()->setTabSize (4, false);
    EXPECT_EQ (editor.GetCodeEditorTabSize(), 4);
    EXPECT_TRUE (editor.GetCodeEditorUsesTabs());

    juce::ValueTree tag ("line tag");
    tag.setProperty ("ID", "x", nullptr);
    editor.InsertLine ("int x;", 0, true, tag);
    juce::ValueTree info ("line properties");
    editor.WriteCodeEditorLineInfo (info);
    // One tagged line was inserted, so one child is written; the same tag then finds that line by
    // its zero-based number.
    EXPECT_EQ (info.getNumChildren(), 1);
    EXPECT_EQ (editor.FindLineWithProperty ("ID", "x"), 0);
}
