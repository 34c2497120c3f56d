/*
 * Checks the Java lines a designer control keeps in a real code editor: which ones it writes,
 * where they land and how they change with its properties. The fixture fills the editor with a
 * small class, some of whose lines carry ids that serve as anchors. A test then changes a
 * control's tree, calls UpdateBaseCode on the shared code object and finds the control's lines
 * again by tag through the services. The services are given the editor before any line is looked
 * up.
 */
#include "ControlTestSupport.h"

using namespace ControlTests;
using namespace ControlKeys;

namespace
{
    // LinesOf sees only lines whose tag is in this table, so a new kind of base line needs its tag
    // here or the counts below pass it by. A plain control has eight of these nine; the high
    // resolution line comes only with its property.
    const char* const allTags[] = { "control.declaration", "blank line", "control.new", "AddComponent",
                                    "wants mouse notifications", "control.high resolution",
                                    "control.SetPosition", "control.SetSize", "control.SetSkin" };

    // A module source in a real code editor, with the anchors the controls'
    // lines are placed by.
    class BaseCodeTest : public ControlTest
    {
    protected:
        BaseCodeTest()
        {
            services.editor = &editor;
            // The quotes in the name are deliberate: the expected SetSkin line shows them escaped,
            // so a name written into Java unescaped would fail the first test.
            services.skinNames["5b03a1dcf89f4f9dad05f22ff125ff00"] = "Big \"Silver\" Knob";
            AppendLine ("public class TestModule extends OmbrixModule", {});
            AppendLine ("{", {});
            AppendLine ("    // end of generated variables", "auto-generated variables end");
            AppendLine ("    public TestModule()", {});
            AppendLine ("    {", {});
            AppendLine ("        super();", "ctor variable init end");
            // This reads the default of withBracket, since members are initialised before the
            // constructor's body runs. A test that wants other anchors has to replace the text
            // itself, as the last one does.
            AppendLine ("    }", withBracket ? "control.init.bracket" : "");
            AppendLine ("}", {});
        }

        // An empty id gives a plain line without properties; any other id makes the line an anchor
        // that can be looked up.
        void AppendLine (const juce::String& text, const juce::String& id)
        {
            juce::ValueTree properties;
            if (id.isNotEmpty())
            {
                // The id serves both as the tree's type and as its lineId property. An Identifier
                // must not be made from an empty string, hence the check around this.
                properties = juce::ValueTree (juce::Identifier (id));
                properties.setProperty (lineId, id, nullptr);
            }
            // Inserting at the index of the last line puts each new line after the earlier ones,
            // so the calls read in document order.
            editor.InsertLine (text, editor.GetDocument().getNumLines() - 1, id.isNotEmpty(), properties);
        }

        // The control's lines in document order: "tag: text".
        juce::StringArray LinesOf (CEditableControl& control)
        {
            // Keyed by line number, the map sorts the lines by position whatever the order of the
            // tags. Two tags on one line would share an entry, so an expected count of 8 also
            // shows that each tag has a line of its own.
            std::map<int, juce::String> found;
            for (auto* tag : allTags)
            {
                auto line = services.GetControlSourceLine (&control, tag);
                if (line >= 0)
                {
                    found[line] = juce::String (tag) + ": " + editor.GetDocument().getLine (line).trimEnd();
                    // Every test that lists a control's lines thereby also checks that the author
                    // cannot type in them.
                    EXPECT_TRUE (editor.GetDocument().IsLineReadOnly (line)) << tag;
                }
            }
            juce::StringArray result;
            for (auto& entry : found)
                result.add (entry.second);
            return result;
        }

        juce::String Text() { return editor.GetDocument().getAllContent(); }

        bool withBracket = true;
        CCodeEditor editor { &services };
        // Holds the editor above, so it has to be declared after it.
        CEditorCodeLines code { editor };
    };
}

TEST_F (BaseCodeTest, ANewControlsLinesGoBeforeTheMarkersInOrder)
{
    auto& knob = Add();
    knob.SetControlPosition (10, 20, nullptr);
    knob.UpdateBaseCode (&code);

    EXPECT_EQ (LinesOf (knob), juce::StringArray ({
        "control.declaration: private OmbrixKnob knob1;",
        "blank line: ",
        "control.new:     knob1 = new OmbrixKnob( \"knob1\", 0.0, 1.0 );",
        "AddComponent:     AddComponent( knob1 );",
        "wants mouse notifications:     knob1.SetWantsMouseNotifications( false );",
        "control.SetPosition:     knob1.SetPosition( 10, 20 );",
        "control.SetSize:     knob1.SetSize( 100, 50 );",
        "control.SetSkin:     knob1.SetSkin( \"Big \\\"Silver\\\" Knob\" );" }));

    auto lines = juce::StringArray::fromLines (Text());
    // The declaration sits directly in front of the variables marker and the last call directly in
    // front of the constructor's closing bracket. The insert index for further code is the line
    // after SetSkin, which is that bracket.
    EXPECT_EQ (lines.indexOf ("private OmbrixKnob knob1;") + 1, lines.indexOf ("    // end of generated variables"));
    EXPECT_EQ (lines.indexOf ("    knob1.SetSkin( \"Big \\\"Silver\\\" Knob\" );") + 1, lines.indexOf ("    }"));
    EXPECT_EQ (knob.GetInitCodeInsertIndex(), services.GetControlSourceLine (&knob, "control.SetSkin") + 1);

    // Two controls never share a line.
    auto& other = Add();
    other.UpdateBaseCode (&code);
    EXPECT_EQ (LinesOf (other).size(), 8);
    EXPECT_EQ (LinesOf (knob).size(), 8);
}

TEST_F (BaseCodeTest, UpdatesReplaceInPlaceAndTheHighDensityLineComesAndGoes)
{
    auto& knob = Add();
    knob.UpdateBaseCode (&code);
    auto position = services.GetControlSourceLine (&knob, "control.SetPosition");

    knob.SetControlPosition (7, 8, nullptr);
    knob.GetControlTree().setProperty (isHighResolution, true, nullptr);
    knob.UpdateBaseCode (&code);
    auto mouse = services.GetControlSourceLine (&knob, "wants mouse notifications");
    EXPECT_EQ (services.GetControlSourceLine (&knob, "control.high resolution"), mouse + 1);
    EXPECT_EQ (editor.GetDocument().getLine (mouse + 1).trimEnd(), "    knob1.SetHighDensity( true );");
    // The high density line goes in ahead of the position, which therefore moves down by one; the
    // new position text replaces the old line there instead of adding another.
    EXPECT_EQ (services.GetControlSourceLine (&knob, "control.SetPosition"), position + 1);
    EXPECT_EQ (editor.GetDocument().getLine (position + 1).trimEnd(), "    knob1.SetPosition( 7, 8 );");

    knob.GetControlTree().setProperty (isHighResolution, false, nullptr);
    knob.GetControlTree().setProperty (variableName, "cutoff", nullptr);
    // One update has to handle both changes: the line that goes and the new name in all those that
    // stay. The count of 8 at the end shows that renaming left no second set behind.
    knob.UpdateBaseCode (&code);
    EXPECT_EQ (services.GetControlSourceLine (&knob, "control.high resolution"), -1);
    EXPECT_EQ (services.GetControlSourceLine (&knob, "control.SetPosition"), position);
    EXPECT_TRUE (Text().contains ("private OmbrixKnob cutoff;"));
    EXPECT_TRUE (Text().contains ("AddComponent( cutoff );"));
    EXPECT_FALSE (Text().contains ("knob1."));
    EXPECT_EQ (LinesOf (knob).size(), 8);
}

TEST_F (BaseCodeTest, ABackgroundObjectKeepsOnlyItsBlankLine)
{
    auto& shape = Add();
    shape.GetControlTree().setProperty (isHighResolution, true, nullptr);
    shape.UpdateBaseCode (&code);
    // Eight plain lines and the high density one, so the next update has the optional line to
    // remove too.
    EXPECT_EQ (LinesOf (shape).size(), 9);

    shape.GetControlTree().setProperty (isBackgroundObject, true, nullptr);
    shape.UpdateBaseCode (&code);
    EXPECT_EQ (LinesOf (shape), juce::StringArray ("blank line: "));
    EXPECT_EQ (shape.GetVariableDeclarationLine(), "");
}

TEST_F (BaseCodeTest, SkinsWithoutAParticularSkinAndClassesWithoutOne)
{
    auto& knob = Add();
    knob.GetControlTree().setProperty (skin, "DEFAULT", nullptr);
    knob.UpdateBaseCode (&code);
    auto skinLine = services.GetControlSourceLine (&knob, "control.SetSkin");
    ASSERT_GE (skinLine, 0);
    // Only the line ending is trimmed, because the indent is what is checked: the default skin
    // keeps its line but leaves it empty after four spaces. An id without a known name, by
    // contrast, writes a call with an empty string.
    EXPECT_EQ (editor.GetDocument().getLine (skinLine).trimCharactersAtEnd ("\r\n"), "    ");

    knob.GetControlTree().setProperty (skin, "00000000000000000000000000000042", nullptr);
    EXPECT_EQ (knob.GetSetSkinLine(), "knob1.SetSkin( \"\" );");

    // A class without skins, position or size: its lines name neither.
    owned.push_back (std::make_unique<CTestControl> (&services, 31, "DEFAULT"));
    auto& line = *owned.back();
    line.positionAndSizeCode = false;
    line.UpdateBaseCode (&code);
    auto tags = LinesOf (line);
    // Without this the two checks below would also pass for a control that wrote nothing at all.
    EXPECT_GT (tags.size(), 0);
    EXPECT_FALSE (tags.joinIntoString ("\n").contains ("SetPosition"));
    EXPECT_FALSE (tags.joinIntoString ("\n").contains ("SetSkin"));

    // Without a Java class (a check box) there is no field: no line at all,
    // and lines it had before go.
    owned.push_back (std::make_unique<CTestControl> (&services, 13, "DEFAULT"));
    auto& box = *owned.back();
    box.UpdateBaseCode (&code);
    ASSERT_GT (LinesOf (box).size(), 0);
    box.javaClass = {};
    box.UpdateBaseCode (&code);
    EXPECT_EQ (LinesOf (box).joinIntoString ("|"), "");
}

TEST_F (BaseCodeTest, WithoutAnAnchorNothingIsInserted)
{
    editor.GetDocument().RemoveLines (0, editor.GetDocument().getNumLines() - 1);
    withBracket = false;
    AppendLine ("class Bare {}", {});
    auto before = Text();

    auto& knob = Add();
    knob.InsertNewCode (&code);
    knob.UpdateAddComponentCode (&code);
    knob.UpdateSetSizeCode (&code);
    knob.InsertDeclarationCode (&code);
    // Each of the four calls looks for an anchor that is gone, and has to leave the text alone
    // rather than pick a line of its own.
    EXPECT_EQ (Text(), before);
    knob.UpdateBaseCode (nullptr);

    // The constructor's last line serves when there is no closing-bracket marker.
    AppendLine ("        init();", "ctor variable init end");
    knob.UpdateBaseCode (&code);
    auto lines = juce::StringArray::fromLines (Text());
    // The lines go in front of the marker line, so the last call stands one line above init().
    EXPECT_EQ (lines.indexOf ("        init();") - 1, lines.indexOf ("    knob1.SetSkin( \"Big \\\"Silver\\\" Knob\" );"));
}
