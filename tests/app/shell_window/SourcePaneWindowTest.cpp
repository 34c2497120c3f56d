#include "app/shell/CMainWindow.h"
#include "app/shell/CommandIds.h"
#include "app/shell_window/ShellWindowFixture.h"
#include "debugger/CDebugComm.h"
#include "source/CSourcePane.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>

using namespace ShellWindowFixture;

// The source pane in the designer's window: its outline, the library tree
// and the search bar that the Find command opens, for a person to look at.
TEST (SourcePaneWindow, OutlineLibraryAndSearchInTheDesignerWindow)
{
    if (! HasDisplay()) GTEST_SKIP() << "needs an X display";
    Gui gui;

    CMainWindow window ("Ombrix Trellane", "", {});
    auto& controller = window.GetMainInterface();
    auto* pane = controller.GetSourcePane();
    ASSERT_NE (pane, nullptr);
    window.setSize (1600, 1000);
    TestSupport::PumpUntil ([] { return false; }, 200);

    auto* functions = pane->GetFunctionsAndVariablesPane();
    ASSERT_NE (functions, nullptr);
    EXPECT_TRUE (functions->isVisible());
    EXPECT_GE (functions->GetModuleFunctionsTree().GetRootNode().getNumChildren(), 13);
    EXPECT_EQ (functions->GetLibraryPane().GetRootItem()->getNumSubItems(), 7);

    // The debugger knows the SDK classes from the same tables, under their
    // JNI signatures (the audio device's with its closing ";").
    auto* debugger = controller.GetDebugComm();
    ASSERT_NE (debugger, nullptr);
    for (auto* signature : { "Lombrix/core/OmbrixKnob;", "Lombrix/core/OmbrixAudioDevice;", "Lombrix/core/Values;" })
        EXPECT_NE (debugger->FindClassInfo (signature), nullptr) << signature;
    auto* knob = debugger->FindClassInfo ("Lombrix/core/OmbrixKnob;");
    ASSERT_NE (knob, nullptr);
    EXPECT_GT (knob->methods.size(), 10) << "the knob's own rows and the component's";

    // Find opens the search bar; the main window's next and previous reach it.
    EXPECT_TRUE (controller.PerformMenuItem (CommandIds::editFind));
    EXPECT_TRUE (pane->IsSearchBarVisible());
    pane->GetSearchBar().GetTextField().setText ("Notify", true);
    TestSupport::PumpUntil ([] { return false; }, 200);
    EXPECT_TRUE (controller.PerformMenuItem (CommandIds::findNext));
    EXPECT_TRUE (controller.PerformMenuItem (CommandIds::findPrevious));

    // A component's request to scroll the code editor reaches the module
    // source through the services: the line and the column become the first
    // shown, the caret goes there when asked, and a line past the end is
    // taken as the last.
    auto* source = pane->GetModuleSourceEditor();
    ASSERT_TRUE (source != nullptr && source->GetEditorComponent() != nullptr);
    auto& view = *source->GetEditorComponent();
    auto* module = controller.GetModule();
    ASSERT_NE (module, nullptr);
    const int lines = source->GetDocument().getNumLines();
    ASSERT_GT (lines, 30);
    const auto caret = view.getCaretPos().getPosition();
    module->ScrollCodeEditorTo (20, 4, false);
    EXPECT_EQ (view.getFirstLineOnScreen(), 20);
    EXPECT_EQ (view.getFirstColumnOnScreen(), 4.0);
    EXPECT_EQ (view.getCaretPos().getPosition(), caret) << "the caret stays without moveCaret";
    module->ScrollCodeEditorTo (25, 0, true);
    EXPECT_EQ (view.getFirstLineOnScreen(), 25);
    EXPECT_EQ (view.getFirstColumnOnScreen(), 0.0);
    EXPECT_EQ (view.getCaretPos().getLineNumber(), 25);
    EXPECT_EQ (view.getCaretPos().getIndexInLine(), 0);
    controller.ScrollCodeEditorTo (lines + 100, -3, true);
    EXPECT_EQ (view.getFirstLineOnScreen(), lines - 1);
    EXPECT_EQ (view.getCaretPos().getLineNumber(), lines - 1);
    controller.ScrollCodeEditorTo (0, 0, true);

    // Open a class of each kind so the picture shows the tree's levels.
    auto* controls = functions->GetLibraryPane().GetControlsCategoryItem();
    controls->setOpen (true);
    for (int i = 0; i < controls->getNumSubItems(); ++i)
        if (controls->getSubItem (i)->getUniqueName() == "OmbrixKnob")
            controls->getSubItem (i)->setOpen (true);
    TestSupport::PumpUntil ([] { return false; }, 300);

    ASSERT_TRUE (TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "designer-window-source-pane.png",
                                               window.createComponentSnapshot (window.getLocalBounds())));
}
