#include "SourcePaneFixture.h"
#include "BuildPipelineFixture.h"

#include <cerrno>
#include <csignal>

// The source pane's layout above the editors, its saved proportions and what
// closing a project leaves of it.
namespace
{
struct TStackCase
{
    const char* name;
    bool chooser;
    bool searchBar;
    int bodyHeight;      // 0: the pane's own
    int chooserY;        // -1: not shown
    int searchBarY;      // -1: not shown
    int editorsY;
};
}

// The tab chooser comes first, 4 pixels down; the search bar follows it (6
// pixels down when it is alone) and the editors begin 8 pixels below it; a
// short body gives each what is left.
TEST_F (SourcePaneTest, TheChooserAndTheSearchBarStackAboveTheEditors)
{
    const TStackCase cases[] = {
        { "neither",           false, false, 0,  -1, -1, 0 },
        { "search bar alone",  false, true,  0,  -1, 6,  6 + 24 + 8 },
        { "chooser alone",     true,  false, 0,  4,  -1, 24 + 8 },
        { "both",              true,  true,  0,  4,  32, 32 + 24 + 8 },
        { "a body of 20",      false, true,  20, -1, 6,  20 },
        { "a body of 4",       false, true,  4,  -1, 4,  4 },
    };

    auto* editor = pane->GetModuleSourceEditor();
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        pane->setSize (1016, 600);
        const int titleArea = pane->getHeight() - pane->GetBody().getHeight();
        if (c.bodyHeight > 0)
            pane->setSize (1016, titleArea + c.bodyHeight);
        ASSERT_EQ (pane->GetBody().getHeight(), c.bodyHeight > 0 ? c.bodyHeight : 600 - titleArea);

        pane->GetTabChooser().setVisible (c.chooser);
        pane->GetSearchBar().setVisible (c.searchBar);
        pane->resized();

        if (c.chooserY >= 0)
        {
            EXPECT_EQ (pane->GetTabChooser().getY(), c.chooserY);
            EXPECT_EQ (pane->GetTabChooser().getX(), editor->getX() + 32);
        }
        if (c.searchBarY >= 0)
        {
            EXPECT_EQ (pane->GetSearchBar().getY(), c.searchBarY);
            EXPECT_EQ (pane->GetSearchBar().getX(), editor->getX());
            EXPECT_EQ (pane->GetSearchBar().getWidth(), editor->getWidth());
        }
        EXPECT_EQ (editor->getY(), c.editorsY);
        EXPECT_EQ (editor->getBottom(), pane->GetBody().getHeight());
    }
}

// The library's share of the outline column is saved and restored like the
// column's width; a share outside (0, 1) leaves the built-in halves.
TEST_F (SourcePaneTest, TheLibrarysShareOfTheColumnIsSavedAndRestored)
{
    pane->setSize (1016, 800);
    auto* functions = pane->GetFunctionsAndVariablesPane();
    auto& outline = functions->GetModuleFunctionsPane();
    auto& library = functions->GetLibraryPane();
    auto share = [&] { return (double) library.getHeight() / (outline.getHeight() + library.getHeight()); };
    const double builtIn = share();
    EXPECT_NEAR (builtIn, 0.5, 0.01);

    juce::PropertiesFile::Options options;
    options.applicationName = "source pane library share test";
    juce::PropertiesFile file (juce::File::createTempFile (".settings"), options);
    for (double ignored : { 0.0, 1.0, -0.25, 1.5 })
    {
        file.setValue ("source pane library height", ignored);
        pane->LoadState (file, "test");
        EXPECT_NEAR (share(), builtIn, 0.001) << ignored;
    }

    file.setValue ("source pane library height", 0.25);
    pane->LoadState (file, "test");
    EXPECT_NEAR (share(), 0.25, 0.01);

    file.removeValue ("source pane library height");
    pane->SaveState (file, "test");
    EXPECT_NEAR (file.getDoubleValue ("source pane library height"), share(), 1.0e-9);
    EXPECT_TRUE (file.containsKey ("source pane funcs area width"));
    file.getFile().deleteFile();
}

// Closing a project behind an extra file's tab shows the module source again
// and forgets the outline's definitions, so the same source opened again
// lists its functions.
TEST_F (SourcePaneTest, ClosingAProjectShowsTheModuleSourceAndForgetsItsOutline)
{
    auto* moduleSource = pane->GetModuleSourceEditor();
    pane->setSize (1016, 600);
    const juce::String userCode ("\tvoid Tick()\n\t{\n\t}\n");
    auto addUserCode = [&]
    {
        auto& document = moduleSource->GetDocument();
        const int userLine = moduleSource->FindLineWithProperty ("ID", "user code and variables");
        ASSERT_GT (userLine, 0);
        document.insertText (COmbrixCodeDocument::Position (document, userLine + 1, 0), userCode);
        pane->UpdateUserFunctionsList (moduleSource, SourcePaneSupport::ParseEditor (*moduleSource), false);
    };
    addUserCode();
    ASSERT_TRUE (SourcePaneSupport::OutlineNames (*pane).contains ("Tick"));

    pane->OpenExtraFileTab (SourcePaneSupport::ExtraFileRecord ("Helper.java", "class Helper {}\n"));
    ASSERT_EQ (pane->GetEditorTabs().size(), 2);
    pane->SelectSourceTab (pane->GetEditorTabs()[1], false);
    ASSERT_FALSE (moduleSource->isVisible());

    pane->CloseProject();
    ASSERT_EQ (pane->GetEditorTabs().size(), 1);
    EXPECT_EQ (pane->GetActiveEditor(), moduleSource);
    EXPECT_TRUE (moduleSource->isVisible());
    EXPECT_FALSE (SourcePaneSupport::OutlineNames (*pane).contains ("Tick"));
    EXPECT_TRUE (pane->GetListedDefinitions().items.empty());

    addUserCode();
    EXPECT_TRUE (SourcePaneSupport::OutlineNames (*pane).contains ("Tick"));
}

// A javac still running when the project closes is ended without a build
// notification; what was queued behind it goes too, and the controller no
// longer waits for it.
TEST_F (SourcePaneTest, ClosingAProjectEndsARunningCompiler)
{
    class TCompileServices : public TPaneTestServices
    {
    public:
        juce::String tempFolder, jdkFolder;
        bool compilePending = false, backgroundMark = false;
        juce::String GetTempFolder() override { return tempFolder; }
        juce::String GetJdkFolder() override { return jdkFolder; }
        void SetCompilePending (bool pending) override { compilePending = pending; }
        bool IsBackgroundBuild() override { return backgroundMark; }
        void SetBackgroundBuild (bool isBackground) override { backgroundMark = isBackground; }
        void StartBackgroundBuild (bool) override { backgroundMark = false; }
    };
    struct TRecorder : CSourcePane::Listener
    {
        int starts = 0, ends = 0;
        void CompileStarting() override { ++starts; }
        void BuildFinished (bool, const juce::String&) override { ++ends; }
    };

    auto dir = TestSupport::GetTestRoot().getChildFile ("source pane close").getNonexistentChildFile ("case", "");
    auto pidFile = dir.getChildFile ("javac.pid");
    MakeToolScript (dir.getChildFile ("jdk/bin/javac"), "echo $$ > '" + pidFile.getFullPathName() + "'; exec sleep 60");
    MakeToolScript (dir.getChildFile ("jdk/bin/jar"), "exit 0");

    TCompileServices compileServices;
    compileServices.tempFolder = dir.getChildFile ("OmbrixTrellane").getFullPathName();
    juce::File (compileServices.tempFolder).createDirectory();
    compileServices.jdkFolder = dir.getChildFile ("jdk").getFullPathName();
    compileServices.javacVersion = "17.0.1";
    TRecorder recorder;
    SourcePaneSupport::TOwnPane own (compileServices);
    auto& compilePane = own.pane;
    compilePane->AddListener (&recorder);

    compilePane->QueueCompile (false, false);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return pidFile.loadFileAsString().trim().getIntValue() > 0
                                                       && compilePane->GetBuildPipeline().GetBuildState() == 1; }, 30000));
    const auto pid = (pid_t) pidFile.loadFileAsString().trim().getIntValue();
    EXPECT_EQ (::kill (pid, 0), 0);
    // What the controller waits for from the build.
    compileServices.compilePending = true;
    compileServices.backgroundMark = true;

    compilePane->CloseProject();
    EXPECT_FALSE (compilePane->GetBuildPipeline().IsBusy());
    EXPECT_EQ (compilePane->GetBuildPipeline().GetBuildState(), 0);
    errno = 0;
    EXPECT_EQ (::kill (pid, 0), -1);
    EXPECT_EQ (errno, ESRCH);
    EXPECT_FALSE (compileServices.compilePending);
    EXPECT_FALSE (compileServices.backgroundMark);

    // Nothing already on its way ends the build that was ended.
    bool flushed = false;
    juce::MessageManager::callAsync ([&flushed] { flushed = true; });
    ASSERT_TRUE (TestSupport::PumpUntil ([&flushed] { return flushed; }));
    EXPECT_EQ (recorder.starts, 1);
    EXPECT_EQ (recorder.ends, 0);

    compilePane->RemoveListener (&recorder);
    dir.deleteRecursively();
}

// The title bar's collapse button hides the pane's editors, bar and outline
// column; its restore button shows them again, the tab in front only.
TEST_F (SourcePaneTest, CollapsingThePaneHidesItsContentsAndRestoringShowsThem)
{
    pane->setSize (1016, 600);
    pane->OpenExtraFileTab (SourcePaneSupport::ExtraFileRecord ("Helper.java", "class Helper {}\n"));
    ASSERT_EQ (pane->GetEditorTabs().size(), 2);
    auto* moduleSource = pane->GetModuleSourceEditor();
    auto* extra = pane->GetEditorTabs()[1];
    auto* column = pane->GetFunctionsAndVariablesPane();

    pane->GetTitleBar().PerformButton (CTitleBarButton::collapseKind);
    EXPECT_FALSE (moduleSource->isVisible());
    EXPECT_FALSE (extra->isVisible());
    EXPECT_FALSE (column->isVisible());

    pane->GetTitleBar().PerformButton (CTitleBarButton::restoreKind);
    EXPECT_TRUE (moduleSource->isVisible());
    EXPECT_FALSE (extra->isVisible());
    EXPECT_TRUE (column->isVisible());
}

// A parse of the closed project's text that is already on its way to the
// message thread when the project closes lists nothing of it.
TEST_F (SourcePaneTest, AParseOfTheClosedProjectsTextListsNothing)
{
    pane->setSize (1016, 600);
    auto* moduleSource = pane->GetModuleSourceEditor();
    auto& document = moduleSource->GetDocument();
    const int userLine = moduleSource->FindLineWithProperty ("ID", "user code and variables");
    ASSERT_GT (userLine, 0);
    document.insertText (COmbrixCodeDocument::Position (document, userLine + 1, 0), "\tvoid Stale()\n\t{\n\t}\n");

    // The parser thread parses and posts its result; the message thread has
    // not taken it yet when the project closes.
    pane->RequestParse (moduleSource);
    const auto started = juce::Time::getMillisecondCounter();
    while (pane->IsParserRunning() && juce::Time::getMillisecondCounter() - started < 10000)
        juce::Thread::sleep (2);
    ASSERT_FALSE (pane->IsParserRunning());
    pane->CloseProject();

    // The result's own message, and the one it would send on.
    for (int round = 0; round < 2; ++round)
    {
        bool flushed = false;
        juce::MessageManager::callAsync ([&flushed] { flushed = true; });
        ASSERT_TRUE (TestSupport::PumpUntil ([&flushed] { return flushed; }));
    }
    EXPECT_FALSE (SourcePaneSupport::OutlineNames (*pane).contains ("Stale"));
    EXPECT_TRUE (pane->GetListedDefinitions().items.empty());
}

// The tab chooser is at most 300 pixels wide, and closing a project hides
// it; the pane is never narrower than the bar, the search bar and 100.
TEST_F (SourcePaneTest, TheChoosersWidthItsClosingAndThePanesMinimumWidth)
{
    pane->setSize (1600, 600);
    pane->GetTabChooser().setVisible (true);
    pane->resized();
    auto* editor = pane->GetModuleSourceEditor();
    ASSERT_GT (editor->getWidth() - 24, 300);
    EXPECT_EQ (pane->GetTabChooser().getWidth(), 300);
    pane->setSize (700, 600);
    EXPECT_EQ (pane->GetTabChooser().getWidth(), juce::jmin (300, editor->getWidth() - 24));

    pane->CloseProject();
    EXPECT_FALSE (pane->GetTabChooser().isVisible());
    EXPECT_EQ (editor->getY(), 0);

    EXPECT_EQ (pane->GetMinimumWidth(), juce::jmax (250, 4 + pane->GetSearchBar().GetPreferredWidth() + 100));
}
