#include "SourcePaneFixture.h"

#include "designer/controls/ControlPropertyKeys.h"

// A new pane holds one tab, the module source, numbered 1, with the class
// the module generates; closing the project leaves exactly that tab with its
// text generated again.
TEST_F (SourcePaneTest, ANewPaneHoldsTheModuleSourceAsTabOne)
{
    ASSERT_EQ (pane->GetEditorTabs().size(), 1);
    auto* editor = pane->GetModuleSourceEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->tabIndex, 1);
    EXPECT_EQ (editor->editorId, pane->GetModuleSourceId());
    EXPECT_EQ (editor->tabName, juce::translate ("module.source"));
    EXPECT_EQ (pane->GetTitle(), juce::translate ("tab:code"));
    EXPECT_EQ (pane->GetActiveEditor(), editor);
    EXPECT_EQ (pane->GetNumSourceTabs(), 1);
    EXPECT_FALSE (pane->GetTabChooser().isVisible());
    EXPECT_TRUE (pane->GetModuleSourceText().contains ("extends OmbrixModule"));

    // The neutral answers of lookups that find nothing.
    EXPECT_EQ (pane->FindSourceLineWithId ("no such line"), -1);
    EXPECT_EQ (pane->GetControlSourceLine (nullptr, "control.SetPosition"), -1);
}

// Each change of the module rewrites exactly the line tagged for it; the
// author's code and every other line stay as they were.
TEST_F (SourcePaneTest, ModuleChangesRewriteOnlyTheirTaggedLines)
{
    struct TCase
    {
        juce::Identifier key;
        juce::var value;
        juce::StringArray expectedChanges;
    };
    const TCase cases[] = {
        { ModuleKeys::className, "Renamed", { "public class Renamed extends OmbrixModule",
                                              "public Renamed( long moduleID, OmbrixObjects ombrixObjects )" } },
        { ModuleKeys::packageName, "org.example.synth", { "package org.example.synth;" } },
        { ModuleKeys::name, "Other Name", {} },
        { ModuleKeys::manufacturer, "Someone Else", {} },
        { ModuleKeys::moduleType, "ModuleType.ModuleType_Filters", {} },
        { ModuleKeys::widthInches, "3.0", {} },
    };

    // The author's own line inside the class.
    const int openBracket = pane->FindSourceLineWithId ("class open bracket");
    ASSERT_GE (openBracket, 0);
    Document().InsertLine ("    int authorsOwn = 1;", openBracket + 1, false, {}, true);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key.toString());
        const auto before = Lines();
        // Only the pane's reaction: the module's own (a new background for a
        // new width, say) is left out.
        module->GetModuleTree().setPropertyExcludingListener (module.get(), c.key, c.value, nullptr);
        TellPaneOf (c.key);
        const auto after = Lines();
        ASSERT_EQ (before.size(), after.size());
        auto changed = ChangedLines (before, after);

        if (c.expectedChanges.isEmpty())
        {
            // Name, type and width live in the super call, which the maker's
            // change rewrites as well (to the same text).
            ASSERT_EQ (changed.size(), c.key == ModuleKeys::manufacturer ? 0 : 1);
            if (! changed.isEmpty())
            {
                EXPECT_TRUE (changed[0].trim().startsWith ("super( moduleID, ombrixObjects,"));
            }
            EXPECT_EQ (Document().GetLineRecord (LineWith ("super("))->lineProperties["ID"].toString(), "super");
        }
        else
        {
            for (auto& line : changed)
                line = line.trim();
            EXPECT_EQ (changed, c.expectedChanges);
        }
    }

    EXPECT_EQ (LineWith ("int authorsOwn = 1;"), openBracket + 1);
}

// A property edit in the panel rewrites exactly that control's lines, and a
// breakpoint on one of them stays on it. A removed control leaves no line
// behind, also where its lines are not next to each other.
TEST_F (SourcePaneTest, AControlsEditRewritesItsOwnLinesAndKeepsItsBreakpoint)
{
    auto* first = Add (1, 10, 20);
    auto* second = Add (1, 50, 60);
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);

    const auto secondPosition = second->GetVariableName() + ".SetPosition( 50, 60 );";
    const int positionLine = LineWith (secondPosition);
    ASSERT_GE (positionLine, 0) << pane->GetModuleSourceText();
    Document().SetBreakpoint (positionLine, true);

    const auto before = Lines();
    EditInPanel (second, ControlKeys::left, 70);
    const auto after = Lines();

    ASSERT_EQ (before.size(), after.size());
    const auto changed = ChangedLines (before, after);
    ASSERT_EQ (changed.size(), 1);
    EXPECT_EQ (changed[0].trim(), second->GetVariableName() + ".SetPosition( 70, 60 );");
    EXPECT_TRUE (Document().HasBreakpoint (positionLine));

    // Removal: declaration and creation lines stand apart in the class.
    const auto uuid = second->GetUUIDString();
    int tagged = 0;
    for (int i = 0; i < Document().getNumLines(); ++i)
        if (Document().GetLineRecord (i)->lineProperties["Control ID"].toString() == uuid)
            ++tagged;
    EXPECT_GE (tagged, 4);

    services.undoManager.beginNewTransaction();
    ASSERT_TRUE (module->RemoveControlByUUID (second->GetUUID(), true));
    for (int i = 0; i < Document().getNumLines(); ++i)
        EXPECT_NE (Document().GetLineRecord (i)->lineProperties["Control ID"].toString(), uuid) << i;
    EXPECT_GE (LineWith (first->GetVariableName() + ".SetPosition( 10, 20 );"), 0);
}

// While the source-update lock is held, a moved control changes no line and
// is only marked; the release of the outermost lock writes it once. A
// z-order notice alone never rewrites a control.
TEST_F (SourcePaneTest, HeldUpdatesAreMarkedAndWrittenWhenTheLockEnds)
{
    auto* control = Add (1, 10, 20);
    ASSERT_NE (control, nullptr);
    const auto before = Lines();

    pane->AdjustSourceUpdateLock (false, "outer");
    pane->AdjustSourceUpdateLock (false, "inner");
    control->GetControlTree().setProperty (ControlKeys::left, 33, nullptr);
    EXPECT_EQ (Lines(), before);
    EXPECT_TRUE (control->IsCodeChangePending());

    pane->AdjustSourceUpdateLock (true, "inner");
    EXPECT_EQ (Lines(), before);
    pane->AdjustSourceUpdateLock (true, "outer");
    EXPECT_FALSE (control->IsCodeChangePending());
    EXPECT_GE (LineWith (control->GetVariableName() + ".SetPosition( 33, 20 );"), 0);

    // A z-order notice for a marked control writes nothing; the end of the
    // batch does.
    const auto beforeZOrder = Lines();
    pane->AdjustSourceUpdateLock (false, "z");
    control->GetControlTree().setProperty (ControlKeys::top, 44, nullptr);
    EXPECT_TRUE (control->IsCodeChangePending());
    pane->AdjustSourceUpdateLock (false, "z2");
    pane->AdjustSourceUpdateLock (true, "z2");
    pane->OnControlMessage (control, "Z-Order changed");
    EXPECT_EQ (Lines(), beforeZOrder);
    pane->AdjustSourceUpdateLock (true, "z");
    EXPECT_FALSE (control->IsCodeChangePending());
    EXPECT_GE (LineWith (control->GetVariableName() + ".SetPosition( 33, 44 );"), 0);
}

// Adding controls while a project is being opened writes nothing: the
// stored text already holds their lines.
TEST_F (SourcePaneTest, ControlsAddedWhileOpeningAProjectWriteNoLines)
{
    const auto before = Lines();
    module->SetLoadingProject (true);
    Add (1, 10, 20);
    module->SetLoadingProject (false);
    EXPECT_EQ (Lines(), before);
}

// The editors take 70 % of the body beside a 4-pixel bar; saved fractions
// outside (0, 1) change nothing, one inside moves the bar; a pane too narrow
// for the search bar's width moves the bar left instead.
TEST_F (SourcePaneTest, TheColumnLayoutAndItsSavedFraction)
{
    pane->setSize (1016, 600);
    auto* editor = pane->GetModuleSourceEditor();
    const int bodyWidth = pane->GetBody().getWidth();
    const int editorWidth = editor->getWidth();
    EXPECT_NEAR ((double) editorWidth / bodyWidth, 0.7, 0.01);
    EXPECT_EQ (editor->getX() + editorWidth, bodyWidth);

    juce::PropertiesFile::Options options;
    options.applicationName = "source pane layout test";
    juce::PropertiesFile file (juce::File::createTempFile (".settings"), options);
    for (double ignored : { 0.0, 1.0, -0.5, 2.0 })
    {
        file.setValue ("source pane funcs area width", ignored);
        pane->LoadState (file, "test");
        EXPECT_EQ (editor->getWidth(), editorWidth) << ignored;
    }
    file.setValue ("source pane funcs area width", 0.5);
    pane->LoadState (file, "test");
    EXPECT_NEAR ((double) editor->getWidth() / bodyWidth, 0.5, 0.02);

    pane->setSize (pane->GetMinimumWidth(), 600);
    EXPECT_GE (editor->getWidth(), 200);
    EXPECT_EQ (editor->getRight(), pane->GetBody().getWidth());
}
