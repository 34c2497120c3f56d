/*
 * Builds a fresh pane for each row of a table, hands it two finished parses and checks whether it
 * asked for a background build. The services object gives the pane its answers and takes back the
 * pending mark, while the captured log shows how far the request went. The first two rows meet
 * every condition, and each later row breaks exactly one.
 */
#include "SourcePaneFixture.h"
#include "support/LogCapture.h"

// What the source pane does with its own messages: a finished parse asks for
// a background build only while auto-complete can use one.
namespace
{
class TBackgroundBuildServices : public TPaneTestServices
{
public:
    bool autoComplete = true;
    int debuggerPort = 9010;
    bool clientRunning = false;
    // Written only through SetCompilePending, so true after the parses means the pane set the mark
    // and did not take it back.
    bool compilePending = false;
    juce::String projectFileName;

    bool GetAutoComplete() override { return autoComplete; }
    int GetDebuggerPort() override { return debuggerPort; }
    bool IsTestClientRunning() override { return clientRunning; }
    void SetCompilePending (bool pending) override { compilePending = pending; }
    juce::String GetProjectFileName() override { return projectFileName; }
};
}

TEST (SourcePaneNotifications, AParseStartsABackgroundBuildOnlyWhileAutoCompleteCanUseIt)
{
    juce::ScopedJuceInitialiser_GUI gui;
    struct TCase
    {
        const char* name;
        bool autoComplete;
        int debuggerPort;
        bool clientRunning;
        bool loading;
        const char* projectFileName;
        const char* logged;   // "" when no build is asked for
    };
    const TCase cases[] = {
        { "all hold, unnamed",  true,  9010, false, false, "",          "<debug> Starting background compile for unnamed project" },
        { "all hold, named",    true,  9010, false, false, "Synth.obxm", "<debug> Starting background compile for Synth.obxm" },
        { "auto-complete off",  false, 9010, false, false, "",          "" },
        { "no debugger port",   true,  0,    false, false, "",          "" },
        { "a client runs",      true,  9010, true,  false, "",          "" },
        { "a project opens",    true,  9010, false, true,  "",          "" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Declared ahead of the pane so that it is destroyed after it.
        TBackgroundBuildServices services;
        services.autoComplete = c.autoComplete;
        services.debuggerPort = c.debuggerPort;
        services.clientRunning = c.clientRunning;
        services.projectFileName = c.projectFileName;
        SourcePaneSupport::TOwnPane own (services);
        auto& pane = own.pane;
        // The one condition kept in the module instead of the services, so it can be set only once
        // the module exists.
        own.module->SetLoadingProject (c.loading);

        // Capturing starts after the set-up, so lines logged while the pane is built do not count.
        LogCapture log;
        // The checks follow both calls: a row without a build needs both to stay silent.
        for (bool changed : { false, true })
            pane->OnParseComplete (changed);
        const bool asked = juce::String (c.logged).isNotEmpty();
        EXPECT_EQ (services.compilePending, asked);
        EXPECT_EQ (log.Lines().indexOf (c.logged) >= 0, asked) << log.Text();
        // No compiler version is known here: the asked build goes no further.
        EXPECT_EQ (log.Contains ("Not running compile, don't know compiler version yet"), asked);
    }
}
