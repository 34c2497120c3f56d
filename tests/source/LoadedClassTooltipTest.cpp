// The call tooltip over a method of a class that only the running program
// knows, reached as the designer reaches it after a background build: the
// launcher thread starts the session, the debugger's class-information pass
// reads the classes of a real virtual machine, and the module's tab takes
// them in before the pointer rests on the call.

#include "StandInSessionHost.h"
#include "services/CEmptyGlobalsServer.h"
#include "debugger/CDebugComm.h"
#include "debugger/jdwp/JdwpFixture.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <thread>

namespace LoadedClassTooltip
{
const char* const tipsFile = "com/example/tips/Tips.java";

class TServer : public CEmptyGlobalsServer
{
public:
    CDebugComm* comm = nullptr;
    juce::String GetModulePackageName() override { return "com.example.tips"; }
    juce::String GetMainSourceClassSignature() override { return "Lcom/example/tips/Tips;"; }
    CDebugComm* GetDebugComm() override { return comm; }
    bool GetShouldEditorDisplayTypeTooltips() override { return true; }
    bool GetShouldEditorDisplayDebuggerTooltips() override { return true; }
};

// The pane hears the pass's end as an action message of the connection.
struct TPassEnd : public juce::ActionListener
{
    CSourceDebugSession* session = nullptr;
    bool ended = false;
    void actionListenerCallback (const juce::String& message) override
    {
        if (message == "debugger browse info updated")
        {
            session->OnDebuggerBrowseInfoUpdated();
            ended = true;
        }
    }
};
} // namespace LoadedClassTooltip



// Built with variable tables, the call shows the helper's parameters; built
// without, the method's name only, and the methods that have no table write
// no line of their own to the log.
TEST (LoadedClassTooltip, ACallOfAHelperMethodShowsItsParametersAfterABackgroundBuild)
{
    struct Case { bool withDebugInfo; const char* twice; const char* scaled; };
    const Case cases[] = {
        { true, "int twice(int x)", "long scaled(long value, int by)" },   // two words, one variable
        { false, "int twice()", "long scaled()" },
    };
    for (const auto& c : cases)
    {
        juce::ScopedJuceInitialiser_GUI gui;
        LogCapture log;
        LoadedClassTooltip::TServer server;
        TStandInSessionHost host;
        JdwpTests::TDebugSession vm ("com.example.tips.Tips", c.withDebugInfo, &server);
        ASSERT_TRUE (vm.IsReady()) << vm.problem;
        server.comm = &vm.comm;
        vm.comm.Resume();
        // Each class the resumed program loads first stops it for the
        // debugger's class-prepare request, one round trip each: on a loaded
        // machine its first line takes a while.
        ASSERT_TRUE (vm.vm.WaitForOutput ("ready 6", 60000)) << vm.vm.GetOutput();

        auto* editor = host.tabs.add (new CCodeEditor (&server));
        editor->setSize (900, 400);
        editor->ReplaceAllText (JdwpTests::FixtureSource (LoadedClassTooltip::tipsFile).loadFileAsString(), false);
        // As the pane's parser leaves it.
        editor->RebuildBrowseInfo (&vm.comm);

        CSourceDebugSession session (host, &server, nullptr);
        LoadedClassTooltip::TPassEnd passEnd;
        passEnd.session = &session;
        vm.comm.addActionListener (&passEnd);

        session.LaunchDebugger (true);
        std::thread launcher ([&session] { session.OnDebuggingStarting (true); });
        launcher.join();
        EXPECT_TRUE (TestSupport::PumpUntil ([&] { return passEnd.ended; }, 60000));

        const int line = JdwpTests::MarkerLine (LoadedClassTooltip::tipsFile, "call");
        const auto text = editor->GetDocument().getLine (line);
        auto& component = *editor->GetEditorComponent();
        const COmbrixCodeDocument::Position at (editor->GetDocument(), line, text.indexOf ("twice") + 2);
        EXPECT_EQ (component.GetTooltipAt (component.getCharacterBounds (at).getCentre()), c.twice);

        {
            const juce::ScopedLock hold (vm.comm.commLock);
            auto* doubler = vm.comm.FindClassInfo ("Lcom/example/tips/Doubler;");
            ASSERT_NE (doubler, nullptr);
            for (auto* method : doubler->methods)
                if (method->methodInfo.methodName == "scaled")
                    EXPECT_EQ (method->GetDisplayText(), c.scaled);
        }
        EXPECT_TRUE (log.Contains ("added Ljava/lang/String; to perm browse info array"));
        EXPECT_FALSE (log.Text().contains ("ABSENT_INFORMATION")) << log.Text();

        vm.comm.removeActionListener (&passEnd);
        vm.comm.StopThreads (2000);
        *host.open = false;
    }
}
