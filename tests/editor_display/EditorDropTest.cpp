#include "EditorPaneServices.h"
#include "editor/CCodeEditor.h"
#include "ui/trees/CValueTreeItem.h"
#include <gtest/gtest.h>

using PaneTests::TEditorServices;

namespace
{
// The library tree as the source pane shows it, with one selected item.
struct TLibraryTree
{
    explicit TLibraryTree (const juce::ValueTree& node)
    {
        tree.setRootItem (item = new CValueTreeItem (node));
        item->setSelected (true, true);
    }
    ~TLibraryTree() { tree.deleteRootItem(); }

    ZATreeView tree;
    CValueTreeItem* item = nullptr;
};

juce::ValueTree Item (std::initializer_list<std::pair<const char*, const char*>> properties)
{
    juce::ValueTree node ("function");
    for (auto& [key, value] : properties)
        node.setProperty (key, value, nullptr);
    return node;
}

const char* const panelSource =
    "class Panel {\n"                                   // 0
    "    void Init() {\n"                               // 1
    "    {\n"                                           // 2
    "\n"                                                // 3  a blank line is skipped
    "    int x = ;\n"                                   // 4
    "    OmbrixKnob knob1;\n";                          // 5  read-only

class EditorDrop : public ::testing::Test
{
protected:
    void SetUp() override
    {
        editor.setSize (800, 400);
        editor.GetEditorComponent()->setTabSize (4, true);
        editor.ReplaceAllText (panelSource, false);
        editor.GetDocument().RemoveLine (5);
        editor.InsertLine ("    OmbrixKnob knob1;", 5, true, {});
    }

    // Drops the item at line and index and answers the line's text afterwards.
    juce::String Drop (const juce::ValueTree& node, int line, int index, const juce::String& description = "library function")
    {
        TLibraryTree library (node);
        auto& c = *editor.GetEditorComponent();
        const COmbrixCodeDocument::Position pos (editor.GetDocument(), line, index);
        auto point = c.getCharacterBounds (pos).getPosition() + juce::Point<int> (1, c.getLineHeight() / 2);
        juce::DragAndDropTarget::SourceDetails details (description, &library.tree, point);
        if (c.isInterestedInDragSource (details))
            c.itemDropped (details);
        return editor.GetDocument().getLine (line).trimCharactersAtEnd ("\r\n");
    }

    TEditorServices services;
    CCodeEditor editor { &services };
};
} // namespace

TEST_F (EditorDrop, FunctionsAndEnumValuesInsertTheirCode)
{
    const struct
    {
        std::initializer_list<std::pair<const char*, const char*>> properties;
        int line, index;
        const char* expected;
    } cases[] = {
        { { { "signature", "GetValue()" }, { "prefix", "knob1" } }, 4, 12, "    int x = knob1.GetValue();" },
        { { { "signature", "GetValue()" } }, 4, 12, "    int x = GetValue();" },
        { { { "signature", "GetValue()" } }, 3, 0, "        GetValue()" },        // below "{": one level deeper
        { { { "signature", "GetValue()" } }, 2, 0, "    GetValue()    {" },        // above is "void Init() {": its lead
        { { { "itemType", "enum" }, { "code", "Waveform.SINE" } }, 3, 0, "Waveform.SINE" },
        { { { "itemType", "enum" }, { "code", "" }, { "signature", "X()" } }, 4, 12, "    int x = ;" },
        { { { "signature", "" } }, 4, 12, "    int x = ;" },
    };
    for (auto& c : cases)
    {
        SetUp();
        EXPECT_EQ (Drop (Item (c.properties), c.line, c.index), c.expected);
    }
}

TEST_F (EditorDrop, ConstructorDropsADeclarationWithTheNameSelected)
{
    auto ctor = Item ({ { "signature", "OmbrixKnob( ... )" }, { "name", "OmbrixKnob" }, { "return type", "" }, { "parent", "OmbrixKnob" } });
    EXPECT_EQ (Drop (ctor, 3, 0), "        OmbrixKnob <name> = new OmbrixKnob( ... );");

    auto& c = *editor.GetEditorComponent();
    const int lineStart = COmbrixCodeDocument::Position (editor.GetDocument(), 3, 0).getPosition();
    EXPECT_EQ (c.getHighlightedRegion(), juce::Range<int> (lineStart + 19, lineStart + 25));
    EXPECT_EQ (c.getCaretPos().getPosition(), lineStart + 25);
    EXPECT_EQ (editor.GetDocument().getTextBetween (c.selectionStart, c.selectionEnd), "<name>");
    {
        // For a person to look at: the dropped declaration with its name selected.
        c.TokenizeLines (nullptr, true);
        const juce::File dir (TRELLANE_SCREENSHOT_DIR);
        dir.createDirectory();
        auto shot = dir.getChildFile ("editor-drop-constructor.png");
        shot.deleteFile();
        juce::FileOutputStream out (shot);
        juce::PNGImageFormat().writeImageToStream (c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f), out);
    }

    // Without a parent the signature goes in as it is; only its own "<name>" is selected.
    SetUp();
    EXPECT_EQ (Drop (Item ({ { "signature", "Make( ... )" }, { "name", "Make" }, { "return type", "" } }), 4, 12), "    int x = Make( ... );");
    EXPECT_TRUE (c.getHighlightedRegion().isEmpty());
}

TEST_F (EditorDrop, DropsOutsideTheEditableLinesOrFromOtherSourcesInsertNothing)
{
    const auto before = editor.GetDocument().getAllContent();
    EXPECT_EQ (Drop (Item ({ { "signature", "GetValue()" } }), 5, 4), "    OmbrixKnob knob1;");
    EXPECT_EQ (editor.GetDocument().getAllContent(), before);

    // Below the last line: the drop point lies under the text.
    {
        TLibraryTree library (Item ({ { "signature", "GetValue()" } }));
        auto& c = *editor.GetEditorComponent();
        juce::DragAndDropTarget::SourceDetails details ("library function", &library.tree,
                                                        { 60, c.getLineHeight() * 12 });
        c.itemDropped (details);
    }
    EXPECT_EQ (editor.GetDocument().getAllContent(), before);

    juce::Label notATree;
    juce::DragAndDropTarget::SourceDetails fromLabel ("library function", &notATree, { 60, 5 });
    editor.GetEditorComponent()->itemDropped (fromLabel);
    EXPECT_FALSE (editor.GetEditorComponent()->isInterestedInDragSource ({ "file", &notATree, { 0, 0 } }));
    EXPECT_EQ (editor.GetDocument().getAllContent(), before);
}

TEST_F (EditorDrop, IndentForALineLooksUpToTheNearestLineWithContent)
{
    auto& c = *editor.GetEditorComponent();
    EXPECT_EQ (c.GetIndentForLine (0), "");
    EXPECT_EQ (c.GetIndentForLine (3), "        ");
    EXPECT_EQ (c.GetIndentForLine (4), "        ") << "the blank line 3 is skipped";
    EXPECT_EQ (c.GetIndentForLine (99), "");

    editor.GetEditorComponent()->setTabSize (4, false);
    EXPECT_EQ (c.GetIndentForLine (3), "\t    ");

    editor.ReplaceAllText ("  \t\nx", false);
    EXPECT_EQ (c.GetIndentForLine (1), "  \t") << "a line of blanks gives its blanks";
}

// An enumeration value comes with its own drag description; a drop is one
// step of the document's history; an item without text leaves a line's
// start as it was, indentation included.
TEST_F (EditorDrop, EnumDescriptionsUndoAndEmptyTexts)
{
    EXPECT_EQ (Drop (Item ({ { "itemType", "enum" }, { "code", "Waveform.SINE" } }), 4, 12, "enum"),
               "    int x = Waveform.SINE;");
    editor.GetDocument().undo();
    EXPECT_EQ (editor.GetDocument().getLine (4).trimCharactersAtEnd ("\r\n"), "    int x = ;");
    EXPECT_EQ (Drop (Item ({ { "signature", "" } }), 3, 0), "");
}

// A constructor dropped into an editor on the screen leaves the editor with
// the keyboard focus, so the name can be typed over "<name>", also when the
// drag's image takes the focus back as the drag ends.
TEST_F (EditorDrop, TheEditorKeepsTheFocusAfterTheDragEnds)
{
    editor.addToDesktop (0);
    editor.setVisible (true);
    juce::Component dragImage;
    dragImage.setWantsKeyboardFocus (true);
    dragImage.setBounds (0, 0, 20, 20);
    dragImage.addToDesktop (0);
    dragImage.setVisible (true);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return editor.isShowing() && dragImage.isShowing(); }));

    auto ctor = Item ({ { "signature", "OmbrixKnob( ... )" }, { "name", "OmbrixKnob" }, { "return type", "" }, { "parent", "OmbrixKnob" } });
    Drop (ctor, 3, 0);
    dragImage.grabKeyboardFocus();
    auto& c = *editor.GetEditorComponent();
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return c.hasKeyboardFocus (true); }, 2000));
    EXPECT_EQ (editor.GetDocument().getTextBetween (c.selectionStart, c.selectionEnd), "<name>");
    editor.removeFromDesktop();
}
