#include "PaneTestSupport.h"

namespace
{
    std::unique_ptr<juce::PropertiesFile> OpenSettings (const juce::File& file)
    {
        juce::PropertiesFile::Options options;
        options.applicationName = "Ombrix Trellane";
        options.filenameSuffix = "settings";
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        options.millisecondsBeforeSaving = -1;
        return std::make_unique<juce::PropertiesFile> (file, options);
    }

    // Every pane's bounds and visibility, in a form that prints on failure.
    juce::String Describe (PaneHost& host)
    {
        juce::StringArray parts;
        for (auto* pane : host.panes)
            parts.add (pane->GetPaneName() + " state " + juce::String (pane->GetState())
                       + (pane->isVisible() ? " " + pane->getBounds().toString() : " hidden"));
        return parts.joinIntoString ("; ");
    }

    juce::File SettingsFile()
    {
        return TestSupport::GetTestRoot().getChildFile ("Ombrix Trellane/Ombrix Trellane.settings");
    }
}

TEST (PaneSettings, ALayoutRoundTripsThroughTheSettingsFile)
{
    juce::ScopedJuceInitialiser_GUI gui;
    juce::String saved;
    {
        PaneHost host (1004, 704);
        host.BuildDesigner();
        DragComponent (*host.manager->GetRow (0)->GetPaneBar (1), { 2, 50 }, 30, 0);
        DragComponent (*host.manager->GetRowBar (0), { 50, 2 }, 0, -100);
        host.manager->TogglePaneVisibility (host.properties);
        saved = Describe (host);

        auto file = OpenSettings (SettingsFile());
        host.manager->SaveLayout (*file);
        ASSERT_TRUE (file->save());
    }

    auto file = OpenSettings (SettingsFile());
    EXPECT_EQ (file->getIntValue ("prev paneManager width"), 1004);
    EXPECT_EQ (file->getIntValue ("main.0.pane.row.height"), 460);
    EXPECT_EQ (file->getIntValue ("main.design.pane.index"), 1);
    EXPECT_EQ (file->getValue ("main.Properties.pane.visible"), "");
    EXPECT_EQ (file->getIntValue ("main.Properties.pane.pre-hide-index"), 2);
    EXPECT_EQ (file->getIntValue ("main.source code.pane.state"), 0);
    EXPECT_EQ (file->getIntValue ("main.output.pane.detached", -1), 0);

    PaneHost host (1004, 704);
    host.BuildDesigner();
    host.manager->LoadLayout (*file);
    host.manager->UpdateLayout();
    EXPECT_EQ (Describe (host), saved);

    // A collapsed pane comes back collapsed at the end of its row, the others
    // within a pixel of their saved widths.
    {
        host.source->GetTitleBar().PerformButton (CTitleBarButton::collapseKind);
        const int controlsWidth = host.controls->getWidth();
        auto again = OpenSettings (SettingsFile().getSiblingFile ("collapsed.settings"));
        host.manager->SaveLayout (*again);

        PaneHost other (1004, 704);
        other.BuildDesigner();
        other.manager->LoadLayout (*again);
        other.manager->UpdateLayout();
        EXPECT_EQ (other.source->GetState(), CBasePane::stateCollapsed);
        EXPECT_EQ (other.source->getBounds(), juce::Rectangle<int> (980, 0, 24, 460));
        EXPECT_NEAR (other.controls->getWidth(), controlsWidth, 1);
        EXPECT_EQ (other.design->getRight(), 980);
    }

    // The restored hidden pane comes back where it was.
    host.manager->TogglePaneVisibility (host.properties);
    EXPECT_EQ (host.manager->GetRow (0)->IndexOfPane (host.properties), 2);
}

TEST (PaneSettings, ALayoutSavedForAnotherSizeIsNotRestored)
{
    juce::ScopedJuceInitialiser_GUI gui;
    LogCapture log;
    {
        PaneHost host (1200, 800);
        host.BuildDesigner();
        host.manager->TogglePaneVisibility (host.controls);
        auto file = OpenSettings (SettingsFile());
        host.manager->SaveLayout (*file);
        ASSERT_TRUE (file->save());
    }

    PaneHost fresh (1000, 700);
    fresh.BuildDesigner();
    const auto built = Describe (fresh);

    PaneHost host (1000, 700);
    host.BuildDesigner();
    host.manager->LoadLayout (*OpenSettings (SettingsFile()));
    EXPECT_EQ (Describe (host), built);
    EXPECT_TRUE (log.Contains ("PaneManager initialization mismatch: prevWidth 1200, prevHeight 800 compW 1000, compH 700"));

    // No parent: nothing to restore into.
    CPaneManager orphan (nullptr, "main", nullptr);
    orphan.LoadLayout (*OpenSettings (SettingsFile()));
    EXPECT_TRUE (log.Contains ("pane manager restore error, parent component null"));
}

TEST (PaneSettings, MissingOrDamagedSettingsKeepTheBuiltLayout)
{
    juce::ScopedJuceInitialiser_GUI gui;
    LogCapture log;
    PaneHost fresh (1004, 704);
    fresh.BuildDesigner();
    const auto built = Describe (fresh);

    // No file at all.
    {
        PaneHost host (1004, 704);
        host.BuildDesigner();
        host.manager->LoadLayout (*OpenSettings (SettingsFile().getSiblingFile ("none.settings")));
        EXPECT_EQ (Describe (host), built);
    }

    // A file that is not XML.
    SettingsFile().getParentDirectory().createDirectory();
    ASSERT_TRUE (SettingsFile().replaceWithText ("<PROPERTIES><VALUE name=\"prev paneManager width\" val=\"1004\"/><VAL"));
    {
        PaneHost host (1004, 704);
        host.BuildDesigner();
        host.manager->LoadLayout (*OpenSettings (SettingsFile()));
        EXPECT_EQ (Describe (host), built);
    }
}

TEST (PaneSettings, ALayoutNamingUnknownRowsOrPanesIsNotRestored)
{
    juce::ScopedJuceInitialiser_GUI gui;
    LogCapture log;
    PaneHost fresh (1004, 704);
    fresh.BuildDesigner();
    const auto built = Describe (fresh);

    auto saveWith = [] (std::function<void (juce::PropertiesFile&)> change)
    {
        PaneHost host (1004, 704);
        host.BuildDesigner();
        host.manager->TogglePaneVisibility (host.design);
        auto file = OpenSettings (SettingsFile());
        file->clear();
        host.manager->SaveLayout (*file);
        change (*file);
        file->save();
    };

    auto loaded = []
    {
        PaneHost host (1004, 704);
        host.BuildDesigner();
        host.manager->LoadLayout (*OpenSettings (SettingsFile()));
        return Describe (host);
    };

    struct Case { const char* what; std::function<void (juce::PropertiesFile&)> change; };
    const Case cases[] = {
        { "a pane that no longer exists", [] (juce::PropertiesFile& f) { f.setValue ("main.library.pane.visible", 1); } },
        { "a row that no longer exists", [] (juce::PropertiesFile& f) { f.setValue ("main.2.pane.row.height", 100); } },
        { "a pane the layout does not know", [] (juce::PropertiesFile& f) { f.removeValue ("main.output.pane.width"); } },
        { "a row the layout does not know", [] (juce::PropertiesFile& f) { f.removeValue ("main.1.pane.row.height"); } },
    };

    for (auto& c : cases)
    {
        saveWith (c.change);
        EXPECT_EQ (loaded(), built) << c.what;
    }
    EXPECT_TRUE (log.Contains ("pane layout restore skipped: the saved layout names rows or panes that do not exist"));

    // Unrelated keys of the settings file do not matter.
    saveWith ([] (juce::PropertiesFile& f) { f.setValue ("main window state", "x"); f.setValue ("mainly.x.pane.y", 1); });
    EXPECT_NE (loaded(), built);
}

TEST (PaneSettings, BadValuesAreIgnoredOneByOne)
{
    juce::ScopedJuceInitialiser_GUI gui;
    LogCapture log;
    {
        PaneHost host (1004, 704);
        host.BuildDesigner();
        auto file = OpenSettings (SettingsFile());
        host.manager->SaveLayout (*file);
        file->setValue ("main.design.pane.state", 5);
        file->setValue ("main.Controls.pane.width", 40);          // below its minimum width
        file->setValue ("main.1.pane.row.height", 20);            // below the row's minimum height
        file->setValue ("main.output.pane.visible", 0);
        file->save();
    }

    PaneHost host (1004, 704);
    host.BuildDesigner();
    host.design->SetState (CBasePane::stateNormal);
    host.manager->LoadLayout (*OpenSettings (SettingsFile()));

    EXPECT_EQ (host.design->GetState(), CBasePane::stateNormal);
    EXPECT_TRUE (log.Contains ("Loading: invalid state for pane: 5"));
    EXPECT_GE (host.controls->getWidth(), 100);
    // The low row keeps its panes as built: the output pane stays visible.
    EXPECT_TRUE (host.output->isVisible());
    EXPECT_EQ (host.manager->GetRow (1)->GetNumShownPanes(), 1);
}

TEST (PaneSettings, NumbersBeyondTheParentKeepTheLayoutInRange)
{
    // Indices and sizes at the ends of the int range, as a damaged file may
    // hold them: the rows' arithmetic must neither overflow nor lay a pane
    // out beyond the parent.
    juce::ScopedJuceInitialiser_GUI gui;
    {
        PaneHost host (1004, 704);
        host.BuildDesigner();
        auto file = OpenSettings (SettingsFile());
        host.manager->SaveLayout (*file);
        file->setValue ("main.design.pane.index", "2147483647");
        file->setValue ("main.Controls.pane.index", "-2147483648");
        file->setValue ("main.source code.pane.width", "2147483647");
        file->setValue ("main.0.pane.row.height", "2147483647");
        file->setValue ("main.1.pane.row.height", "2147483000");
        file->save();
    }

    PaneHost host (1004, 704);
    host.BuildDesigner();
    host.manager->LoadLayout (*OpenSettings (SettingsFile()));
    host.manager->UpdateLayout();

    for (auto* pane : host.panes)
    {
        if (! pane->isVisible())
            continue;
        EXPECT_LE (pane->getRight(), 1004) << Describe (host);
        EXPECT_LE (pane->getBottom(), 704) << Describe (host);
        EXPECT_GE (pane->getX(), 0) << Describe (host);
    }
    EXPECT_EQ (host.manager->GetRow (0)->GetShownPane (0), host.controls) << "the lowest index comes first";
}

TEST (PaneSettings, PaneStateKeysAreWrittenAndReadForEachPane)
{
    juce::ScopedJuceInitialiser_GUI gui;
    auto file = OpenSettings (SettingsFile());
    TestPane pane ("design", 250, 300);
    pane.setSize (400, 500);
    pane.SetState (CBasePane::stateCollapsed);
    pane.SaveState (*file, "main");
    EXPECT_EQ (file->getIntValue ("main.design.pane.width"), 400);
    EXPECT_EQ (file->getIntValue ("main.design.pane.state"), 1);
    EXPECT_EQ (file->getIntValue ("main.design.pane.detached", -1), 0);
    EXPECT_FALSE (file->containsKey ("main.design.pane.detachedRow"));

    TestPane other ("design", 250, 300);
    other.setSize (300, 300);
    other.LoadState (*file, "main");
    EXPECT_EQ (other.getWidth(), 400);
    EXPECT_EQ (other.GetState(), CBasePane::stateCollapsed);

    // Missing keys leave width and state alone.
    TestPane stranger ("stranger", 100, 100);
    stranger.setSize (150, 150);
    stranger.LoadState (*file, "main");
    EXPECT_EQ (stranger.getWidth(), 150);
    EXPECT_EQ (stranger.GetState(), CBasePane::stateNormal);
}

TEST (PaneSettings, AMaximizedPaneComesBackMaximizedAndRestores)
{
    juce::ScopedJuceInitialiser_GUI gui;
    {
        PaneHost host (1004, 704);
        host.BuildDesigner();
        host.design->GetTitleBar().PerformButton (CTitleBarButton::maximizeKind);
        auto file = OpenSettings (SettingsFile());
        host.manager->SaveLayout (*file);
        ASSERT_TRUE (file->save());
    }

    PaneHost host (1004, 704);
    host.BuildDesigner();
    host.manager->LoadLayout (*OpenSettings (SettingsFile()));
    host.manager->UpdateLayout();
    EXPECT_EQ (host.design->GetState(), CBasePane::stateMaximized);
    EXPECT_EQ (host.design->getBounds(), juce::Rectangle<int> (0, 0, 1004, 704));
    EXPECT_FALSE (host.output->isVisible());
    EXPECT_FALSE (host.controls->isVisible());

    host.design->GetTitleBar().PerformButton (CTitleBarButton::restoreKind);
    EXPECT_TRUE (host.output->isVisible());
    EXPECT_TRUE (host.controls->isVisible());
    EXPECT_EQ (host.output->getBottom(), 704);
    EXPECT_EQ (host.source->getRight(), 1004);
}
