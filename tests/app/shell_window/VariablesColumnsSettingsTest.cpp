#include "app/shell_window/ProjectWindowFixture.h"
#include "debugger/views/COutputPane.h"

namespace
{
    std::unique_ptr<juce::PropertiesFile> OpenSettings (const juce::File& file)
    {
        return std::make_unique<juce::PropertiesFile> (file, CMainInterface::MakeBaseFileOptions());
    }

    std::pair<int, int> Columns (CVariablesTreeView& view) { return { view.GetColumnWidth (0), view.GetColumnWidth (1) }; }
}

// The name and value columns of the debugger's class and locals views, as
// the author left them, come back in the next designer from its settings.
TEST_F (ProjectWindowTest, VariablesViewColumnWidthsRoundTripThroughTheSettingsFile)
{
    const auto file = folder.getChildFile ("columns.settings");
    {
        auto& output = *Controller().GetOutputPane();
        auto* classView = output.GetClassTab().view.get();
        auto* localsView = output.GetLocalsTab().view.get();
        ASSERT_TRUE (classView != nullptr && localsView != nullptr);
        classView->setSize (700, 200);
        localsView->setSize (700, 200);
        classView->SetColumnWidths (150, 220);
        localsView->SetColumnWidths (260, 130);
        ASSERT_EQ (Columns (*classView), std::make_pair (150, 220));

        auto props = OpenSettings (file);
        Controller().SaveToPropertiesFile (*props);
        ASSERT_TRUE (props->saveIfNeeded());
    }
    auto stored = OpenSettings (file);
    EXPECT_EQ (stored->getDoubleValue ("debugger vars col width.class.0"), 150.0);
    EXPECT_EQ (stored->getDoubleValue ("debugger vars col width.class.1"), 220.0);
    EXPECT_EQ (stored->getDoubleValue ("debugger vars col width.locals.0"), 260.0);
    EXPECT_EQ (stored->getDoubleValue ("debugger vars col width.locals.1"), 130.0);

    // Another designer reads them; its views take them at their size.
    window.reset();
    window = std::make_unique<CMainWindow> ("Ombrix Trellane", "", juce::StringArray());
    auto& output = *Controller().GetOutputPane();
    auto& classView = *output.GetClassTab().view;
    auto& localsView = *output.GetLocalsTab().view;
    classView.setSize (700, 200);
    localsView.setSize (900, 200);
    Controller().LoadFromPropertiesFile (*OpenSettings (file));
    EXPECT_EQ (Columns (classView), std::make_pair (150, 220));
    EXPECT_EQ (Columns (localsView), std::make_pair (260, 130));

    // Stored text that is no width keeps the view's columns.
    stored->setValue ("debugger vars col width.class.0", "wide");
    stored->setValue ("debugger vars col width.class.1", -40);
    classView.SetColumnWidths (180, 200);
    Controller().LoadFromPropertiesFile (*stored);
    EXPECT_EQ (Columns (classView), std::make_pair (180, 200));
}

// A view without a size yet (its tab never shown) keeps the restored widths
// for its first layout, and hands them back to the settings meanwhile.
TEST (VariablesTreeViewColumns, RestoredWidthsWaitForTheFirstLayout)
{
    CVariablesTreeView view ("locals tab", nullptr);
    view.SetColumnWidths (180, 140);
    EXPECT_EQ (view.GetStoredColumnWidth (0), 180.0);
    EXPECT_EQ (view.GetStoredColumnWidth (1), 140.0);

    view.setSize (800, 300);
    EXPECT_EQ (Columns (view), std::make_pair (180, 140));
    // From here on the columns follow the view's width, as after a drag.
    view.setSize (400, 300);
    EXPECT_EQ (Columns (view), std::make_pair (100, 100));
}
