/*
 * These tests drive text rows and a toggle row inside a live property panel and check what reaches
 * the property tree. Text is typed into the row's own label editor and confirmed by a key or by a
 * click outside the panel, and the result is read back from the tree and the row. A checker stub
 * decides whether a changed text is accepted, while the fixture's prompts collect the warnings a
 * refusal raises. Messages have to be pumped between an action and its check wherever the editor
 * or a value reports through posted messages.
 */
#include "PanelFixture.h"
#include "designer/controls/CBooleanPropertyComponent.h"
#include "designer/controls/CTextPropertyComponent.h"

using namespace GuiTestKit;

namespace
{
// Refuses or accepts as told, filling the texts it is given, and records calls.
struct TChecker : public CInputChecker
{
    bool accept = true;
    juce::String message, title;
    juce::StringArray calls;

    bool IsInputValid (const juce::Identifier& id, const juce::String& text, const juce::Uuid& tag,
                       juce::String& messageOut, juce::String& titleOut) override
    {
        // One entry per question, such as "left:25:" followed by the tag, so a test can compare
        // both the number of calls and their arguments.
        calls.add (id.toString() + ":" + text + ":" + tag.toString());
        // Both texts are overwritten even when the answer is yes, so whatever the caller put there
        // beforehand is lost.
        messageOut = message;
        titleOut = title;
        return accept;
    }
};

const juce::Uuid checkTag ("0123456789abcdef0123456789abcdef");
}

class TextRowTest : public PanelTest
{
protected:
    // Binds the row to "left", so that property has to be set before the call if the row is to
    // start with a text.
    CTextPropertyComponent& AddRow (int minimumLength, bool multiLine = false, const juce::String& allowed = {},
                                    bool reportsLater = false)
    {
        // A control's panel copy reports its changes through the message loop.
        auto value = reportsLater ? tree.getPropertyAsValue ("left", nullptr) : ValueOf ("left");
        // The 5 is the longest text the editor takes, so typed values in these tests have to stay
        // within five characters.
        auto* row = new CTextPropertyComponent (value, "Left", minimumLength, 5, allowed, multiLine, {});
        panel->addProperties ("Knob", { row });
        Pump();
        return *row;
    }

    // Opens the editor, types the text and presses the key.
    void Type (CTextPropertyComponent& row, const juce::String& text, int key = juce::KeyPress::returnKey)
    {
        // The key goes straight to the editor, so no keyboard focus is needed. A failed ASSERT_NE
        // leaves only this helper, and the calling test carries on.
        auto& label = row.GetLabel();
        label.showEditor();
        auto* editor = label.getCurrentTextEditor();
        ASSERT_NE (editor, nullptr);
        editor->setText (text, true);
        editor->keyPressed (juce::KeyPress (key));
        Pump(); // the editor reports its keys through posted messages
    }
};

TEST_F (TextRowTest, ReturnCommitsOnlyAChangedAcceptedText)
{
    struct Case
    {
        const char* what;
        juce::String typed;
        bool withChecker, accepts;
        juce::String checkerMessage, checkerTitle;
        bool withDefaults;
        bool written;
        juce::String warningTitle, warningMessage; // empty: no warning
    };
    // The checker's own texts are used only when it supplies both; with just a message or just a
    // title, both defaults appear instead. Without texts from either side the refusal is silent.
    // "unchanged" has a refusing checker yet expects no warning, because an unchanged text is
    // never put to it.
    const Case cases[] = {
        { "unchanged", "10", true, false, "m", "t", true, false, {}, {} },
        { "accepted", "25", true, true, {}, {}, true, true, {}, {} },
        { "no checker", "25", false, true, {}, {}, true, true, {}, {} },
        { "too short", "", true, true, {}, {}, true, false, "Bad value", "Enter a number" },
        { "refused with texts", "99", true, false, "Too far right", "Position", true, false, "Position", "Too far right" },
        { "refused with a message only", "99", true, false, "Too far right", {}, true, false, "Bad value", "Enter a number" },
        { "refused with a title only", "99", true, false, {}, "Position", true, false, "Bad value", "Enter a number" },
        { "refused without any texts", "99", true, false, {}, {}, false, false, {}, {} },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        panel->clear();
        tree.setProperty ("left", "10", nullptr);
        prompts.warnings.clear();
        TChecker checker;
        checker.accept = c.accepts;
        checker.message = c.checkerMessage;
        checker.title = c.checkerTitle;

        // A minimum length of 1 makes the empty text of "too short" fail before the checker is
        // asked, which is why the default warning is expected although that checker would accept.
        auto& row = AddRow (1);
        if (c.withChecker)
            row.SetInputChecker (&checker, c.withDefaults ? "Bad value" : "", c.withDefaults ? "Enter a number" : "",
                                 "left", checkTag);
        // Attached after the property was reset to "10", so that only writes caused by typing are
        // counted.
        TWriteCounter writes (tree);
        Type (row, c.typed);

        EXPECT_FALSE (row.GetLabel().isBeingEdited());
        EXPECT_EQ (writes.written.size(), c.written ? 1 : 0);
        EXPECT_EQ (tree["left"].toString(), c.written ? c.typed : "10");
        EXPECT_EQ (row.getText(), c.written ? c.typed : "10");

        // The checker is asked only about a changed text long enough to count.
        const bool asked = c.withChecker && c.typed != "10" && c.typed.isNotEmpty();
        EXPECT_EQ (checker.calls.joinIntoString (","), asked ? "left:" + c.typed + ":" + checkTag.toString() : "");

        if (c.warningTitle.isEmpty())
            EXPECT_TRUE (prompts.warnings.empty());
        else
        {
            // Has to be an ASSERT, since the next lines index the first warning.
            ASSERT_EQ (prompts.warnings.size(), 1u);
            EXPECT_EQ (prompts.warnings[0].title, c.warningTitle);
            EXPECT_EQ (prompts.warnings[0].message, c.warningMessage);
        }
    }
}

// The click lands at x = 5, inside the 20 pixel margin around the panel, so it hits no row.
TEST_F (TextRowTest, EscapeAndFocusLossKeepTheEditorAndAClickOutsideCommits)
{
    tree.setProperty ("left", "10", nullptr);
    auto& row = AddRow (1);
    TWriteCounter writes (tree);

    Type (row, "42", juce::KeyPress::escapeKey);
    auto* editor = row.GetLabel().getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getText(), "42");
    EXPECT_TRUE (writes.written.isEmpty());

    // A click elsewhere while the label edits counts as Return.
    Click (*window, { 5, window->getHeight() - 5 });
    Pump();
    EXPECT_FALSE (row.GetLabel().isBeingEdited());
    EXPECT_EQ (tree["left"].toString(), "42");
}

TEST_F (TextRowTest, AChangeFromOutsideIsWhatReturnAndRefusalCompareWith)
{
    // The first pass uses a value that notifies its listeners at once, the second one that posts
    // its notification.
    for (bool reportsLater : { false, true })
    {
        SCOPED_TRACE (reportsLater ? "value reports later" : "value reports at once");
        panel->clear();
        prompts.warnings.clear();
        tree.setProperty ("left", "10", nullptr);
        auto& row = AddRow (1, false, {}, reportsLater);
        TChecker checker;
        row.SetInputChecker (&checker, "Bad value", "Enter a number", "left", checkTag);

        // An undo puts 20 back; typing the 10 that the field showed before is
        // a real change and must reach the property.
        tree.setProperty ("left", "20", nullptr);
        // Without this the row of the second pass would still show "10", and typing "10" would
        // count as no change.
        Pump();
        EXPECT_EQ (row.getText(), "20");
        Type (row, "10");
        EXPECT_EQ (tree["left"].toString(), "10");

        // A refused entry goes back to what the property holds now, and does
        // not write an older text over it.
        tree.setProperty ("left", "30", nullptr);
        Pump();
        // Switched only now, because the entry before had to be accepted; the single warning
        // expected below therefore belongs to "77".
        checker.accept = false;
        Type (row, "77");
        EXPECT_EQ (row.getText(), "30");
        EXPECT_EQ (tree["left"].toString(), "30");
        EXPECT_EQ (prompts.warnings.size(), 1u);
    }
}

TEST_F (TextRowTest, EditorTakesTheRowsLimits)
{
    tree.setProperty ("left", "10", nullptr);
    auto& row = AddRow (1, false, "0123456789");
    auto& label = row.GetLabel();
    label.showEditor();
    auto* editor = label.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    editor->setText ({}, false);
    // The letter is dropped before the length is cut: "12a34567" becomes "1234567", then "12345".
    // Cutting first would leave "1234".
    editor->insertTextAtCaret ("12a34567");
    EXPECT_EQ (editor->getText(), "12345");
    // The open editor takes the text-row colours.
    EXPECT_EQ (editor->findColour (juce::TextEditor::textColourId), row.findColour (juce::TextPropertyComponent::textColourId));
    // Passing true discards the editor's contents, so "12345" is not committed.
    label.hideEditor (true);
}

TEST_F (TextRowTest, DroppedFilesAreAppendedAndOpenTheEditor)
{
    struct Case { bool multiLine; const char* joined; int height; };
    // The first path follows "base" with no separator; only the paths themselves are joined, by a
    // comma and space or by a line break.
    const Case cases[] = { { false, "base/a/x.png, /b/y.png", 25 }, { true, "base/a/x.png\n/b/y.png", 150 } };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.multiLine ? "multi-line" : "single line");
        panel->clear();
        tree.setProperty ("text", "base", nullptr);
        auto value = ValueOf ("text");
        auto* row = new CTextPropertyComponent (value, "Text", 0, 512, {}, c.multiLine, {});
        panel->addProperties ("Label", { row });
        Pump();

        EXPECT_EQ (row->getPreferredHeight(), c.height);
        EXPECT_EQ (row->getHeight(), c.height);
        EXPECT_EQ (row->GetLabel().getJustificationType() == juce::Justification::topLeft, c.multiLine);
        EXPECT_TRUE (row->GetLabel().isInterestedInFileDrag ({ "/a/x.png" }));

        TChecker refusing;
        refusing.accept = false;
        row->SetInputChecker (&refusing, "Bad text", "Not here", "text", checkTag);

        // The drop writes the joined text at once, even with a refusing checker installed; the
        // checker is first asked when the editor is confirmed.
        row->GetLabel().filesDropped ({ "/a/x.png", "/b/y.png" }, 5, 5);
        EXPECT_EQ (tree["text"].toString(), c.joined);
        auto* editor = row->GetLabel().getCurrentTextEditor();
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getText(), c.joined);

        // The dropped text is checked on confirmation like typed text, and a
        // refusal takes the field back to the text it had.
        Click (*window, { 5, window->getHeight() - 5 });
        Pump();
        EXPECT_EQ (refusing.calls.size(), 1);
        // The refusal undoes the drop's own write too, going back to the text from before it.
        EXPECT_EQ (tree["text"].toString(), "base");
        EXPECT_EQ (prompts.warnings.size(), 1u);
        // The prompts outlive each case, so a warning left here would make the next case count
        // two.
        prompts.warnings.clear();
    }
}

TEST_F (PanelTest, BooleanRowWritesAndFollowsItsValue)
{
    tree.setProperty ("bold", false, nullptr);
    auto value = ValueOf ("bold");
    auto* row = new CBooleanPropertyComponent (value, "Bold", "yes", "Bold text");
    panel->addProperties ("Label", { row });
    Pump();
    EXPECT_EQ (row->GetButton().getButtonText(), "yes");

    Click (row->GetButton(), { 5, 5 });
    EXPECT_TRUE ((bool) tree["bold"]);
    EXPECT_TRUE (row->getState());

    // No pump is needed before the check, because this value notifies synchronously.
    tree.setProperty ("bold", false, nullptr);
    EXPECT_FALSE (row->getState());

    row->setState (true);
    EXPECT_TRUE ((bool) tree["bold"]);
}
