#include "SourcePaneFixture.h"
#include "platform/TranslationTable.h"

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
    EXPECT_EQ (editor->tabName, Translate ("module.source"));
    EXPECT_EQ (pane->GetTitle(), Translate ("tab:code"));
    EXPECT_EQ (pane->GetActiveEditor(), editor);
    EXPECT_EQ (pane->GetNumSourceTabs(), 1);
    EXPECT_FALSE (pane->GetTabChooser().isVisible());
    EXPECT_TRUE (pane->GetModuleSourceText().contains ("extends OmbrixModule"));

    // The neutral answers of lookups that find nothing.
    EXPECT_EQ (pane->FindSourceLineWithId ("no such line"), -1);
    EXPECT_EQ (pane->GetControlSourceLine (nullptr, "control.SetPosition"), -1);
}

// The pane's source sync follows the module it is attached to: a property
// edit reaches the pane's module source, and the pane's lock operations are
// the sync's.
TEST_F (SourcePaneTest, APropertyEditReachesThePanesSourceThroughItsSync)
{
    auto* control = Add (1, 10, 20);
    ASSERT_NE (control, nullptr);
    EXPECT_EQ (&control->GetSourceSync(), static_cast<CSourceSyncLink*> (&pane->GetModuleSourceSync()));
    EXPECT_EQ (module->GetSourceSync(), &pane->GetModuleSourceSync());

    EditInPanel (control, ControlKeys::top, 45);
    const int line = pane->GetControlSourceLine (control, "control.SetPosition");
    ASSERT_GE (line, 0);
    EXPECT_EQ (Document().getLine (line).trim(), control->GetVariableName() + ".SetPosition( 10, 45 );");

    pane->AdjustSourceUpdateLock (false, "held");
    EXPECT_EQ (pane->GetModuleSourceSync().GetSourceUpdateLockCount(), 1);
    EXPECT_TRUE (pane->IsSourceUpdateLocked());
    pane->CloseProject();
    EXPECT_EQ (pane->GetSourceUpdateLockCount(), 0);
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

    // Saved as the column's share of the two, the bar left out.
    pane->setSize (1016 + 150, 600);
    file.removeValue ("source pane funcs area width");
    pane->SaveState (file, "test");
    const int column = pane->GetFunctionsAndVariablesPane()->getWidth();
    ASSERT_GT (column, 0);
    EXPECT_NEAR (file.getDoubleValue ("source pane funcs area width"), (double) column / (column + editor->getWidth()), 1.0e-9);

    pane->setSize (pane->GetMinimumWidth(), 600);
    EXPECT_GE (editor->getWidth(), 200);
    EXPECT_EQ (editor->getRight(), pane->GetBody().getWidth());
}
