#include "app/shell/CMainWindow.h"
#include "app/shell_window/ShellWindowFixture.h"
#include "platform/PlatformFolders.h"
#include "support/LogCapture.h"
#include "ui/panes/PaneTestSupport.h"
#include <gtest/gtest.h>

using namespace ShellWindowFixture;

namespace
{
    // The designer's own settings file, which each main window reads when it
    // is built and writes when it goes.
    juce::File DesignerSettingsFile()
    {
        auto options = CMainInterface::MakeBaseFileOptions();
        options.applicationName = "Ombrix Trellane";
        options.folderName = "Ombrix Trellane";
        options.filenameSuffix = "settings";
        return PlatformFolders::GetPropertiesFileFor (options);
    }

    // Every shown pane's bounds, row by row.
    juce::Array<juce::Rectangle<int>> PaneBounds (CMainWindow& window)
    {
        juce::Array<juce::Rectangle<int>> bounds;
        auto& panes = *window.GetMainInterface().GetPaneManager();
        for (int r = 0; r < panes.GetNumRows(); ++r)
            for (int i = 0; i < panes.GetRow (r)->GetNumShownPanes(); ++i)
                bounds.add (panes.GetRow (r)->GetShownPane (i)->getBounds());
        return bounds;
    }

    void Settle() { TestSupport::PumpUntil ([] { return false; }, 300); }
}

// A first start shares the panes out by their fractions; the layout the
// author then makes comes back, pane for pane, in the next designer window,
// which reads it from the settings file.
TEST (MainWindowLayout, AFreshDesignerUsesTheFractionsAndTheNextOneRestoresTheLayout)
{
    if (! HasDisplay()) GTEST_SKIP() << "needs an X display";
    Gui gui;
    LogCapture log;
    const auto settings = DesignerSettingsFile();
    settings.deleteFile();

    juce::Array<juce::Rectangle<int>> arranged;
    {
        CMainWindow window ("Ombrix Trellane", "", {});
        auto& controller = window.GetMainInterface();
        auto& panes = *controller.GetPaneManager();
        auto& top = *panes.GetRow (0);
        ASSERT_EQ (top.GetNumShownPanes(), 4);
        const int width = controller.getWidth();
        const int height = controller.getHeight();

        // Controls 15 %, design 35 %, properties 15 %, source the rest of the
        // width less three bars; the output row 20 % of the height less one.
        const int shared = width - 3 * CPaneResizerBar::thickness;
        EXPECT_NEAR (top.GetShownPane (0)->getWidth(), 0.15 * shared, 1.0);
        EXPECT_NEAR (top.GetShownPane (1)->getWidth(), 0.35 * shared, 1.0);
        EXPECT_NEAR (top.GetShownPane (2)->getWidth(), 0.15 * shared, 1.0);
        EXPECT_EQ (top.GetShownPane (3)->getRight(), width);
        EXPECT_NEAR (panes.GetRow (1)->GetHeight(), 0.2 * (height - CPaneResizerBar::thickness), 1.0);

        // The author's own layout, in a larger window.
        window.setSize (1400, 860);
        Settle();
        DragComponent (*top.GetPaneBar (1), { 2.0f, 50.0f }, -70, 0);
        DragComponent (*panes.GetRowBar (0), { 50.0f, 2.0f }, 0, -90);
        arranged = PaneBounds (window);
        EXPECT_EQ (arranged[2].getWidth(), top.GetShownPane (0)->getWidth() + 70) << "the properties pane was widened";
    }

    ASSERT_TRUE (settings.existsAsFile());
    {
        CMainWindow window ("Ombrix Trellane", "", {});
        Settle();
        EXPECT_EQ (window.getWidth(), 1400);
        EXPECT_EQ (window.getHeight(), 860);
        EXPECT_EQ (PaneBounds (window), arranged);
        for (auto& line : log.Lines())
            EXPECT_FALSE (line.startsWith ("PaneManager initialization mismatch")) << line;

        auto shot = window.createComponentSnapshot (window.getLocalBounds());
        TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "main-window-restored-layout.png", shot);
    }
    settings.deleteFile();
}

// A window comes back at its saved size, but never below the minimum that
// its panes ask for.
TEST (MainWindowLayout, ASavedSizeBelowTheMinimumKeepsTheMinimum)
{
    if (! HasDisplay()) GTEST_SKIP() << "needs an X display";
    Gui gui;
    const auto settings = DesignerSettingsFile();
    struct TCase { const char* state; int width, height; };
    for (const auto& c : { TCase { "40 50 1200 700", 1200, 700 }, TCase { "40 50 400 300", -1, -1 } })
    {
        settings.deleteFile();
        {
            juce::PropertiesFile file (settings, CMainInterface::MakeBaseFileOptions());
            file.setValue ("main window state", c.state);
        }
        CMainWindow window ("Ombrix Trellane", "", {});
        const auto minimum = window.ComputeMinimumSize();
        EXPECT_EQ (window.getWidth(), c.width > 0 ? juce::jmax (c.width, minimum.getWidth()) : minimum.getWidth()) << c.state;
        EXPECT_EQ (window.getHeight(), c.height > 0 ? juce::jmax (c.height, minimum.getHeight()) : minimum.getHeight()) << c.state;
    }
    settings.deleteFile();
}

TEST (MainWindowLayout, SavedWindowSizeReadsTheSizeOfAState)
{
    struct TCase { const char* state; juce::Rectangle<int> size; };
    for (const auto& c : { TCase { "10 20 1300 800", { 1300, 800 } }, TCase { "fs 0 0 1600 1200", { 1600, 1200 } },
                           TCase { "1 20 1600 1175 frame 20 1 5 1", { 1600, 1175 } }, TCase { "", {} },
                           TCase { "10 20 0 800", {} }, TCase { "fs 10 20", {} } })
        EXPECT_EQ (CMainWindow::SavedWindowSize (c.state), c.size) << c.state;
}

// The designer takes a debugger port at start-up only when auto-complete is
// on in its settings (its class information comes from a virtual machine);
// a debugging test client always takes one.
TEST (MainWindowLayout, TheDebuggerPortIsTakenAtStartUpForAutoCompleteOrADebuggingClient)
{
    if (! HasDisplay()) GTEST_SKIP() << "needs an X display";
    Gui gui;
    const auto settings = DesignerSettingsFile();
    for (bool autoComplete : { false, true })
    {
        settings.deleteFile();
        {
            juce::PropertiesFile file (settings, CMainInterface::MakeBaseFileOptions());
            file.setValue ("enable auto complete", autoComplete);
        }
        CMainWindow window ("Ombrix Trellane", "", {});
        if (autoComplete)
            EXPECT_GE (window.GetMainInterface().GetDebuggerPort(), 9010);
        else
            EXPECT_EQ (window.GetMainInterface().GetDebuggerPort(), -1);
    }
    settings.deleteFile();

    CMainWindow client ("Ombrix Trellane", "DEBUG_CLIENT9", { "DEBUG_CLIENT9" });
    EXPECT_GE (client.GetMainInterface().GetDebuggerPort(), 9009);
}
