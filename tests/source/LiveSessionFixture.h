#pragma once

#include "StandInSessionHost.h"
#include "services/CEmptyGlobalsServer.h"
#include "debugger/CDebugComm.h"
#include "debugger/jdwp/JdwpFixture.h"

#include <gtest/gtest.h>
#include <mutex>

// The designer around a session: the connection it debugs with, and the
// output pane's lines, from any thread.
class TLiveSessionServer : public CEmptyGlobalsServer
{
public:
    CDebugComm* comm = nullptr;
    CDebugComm* GetDebugComm() override { return comm; }
    void PostOutputPaneMessage (const juce::String& text) override
    {
        const std::lock_guard<std::mutex> hold (outputLock);
        output.add (text);
    }
    juce::StringArray Output() const
    {
        const std::lock_guard<std::mutex> hold (outputLock);
        return output;
    }

private:
    mutable std::mutex outputLock;
    juce::StringArray output;
};

// The pane's side of the debugger's events: each goes to the session.
struct TForwardToSession : public CDebugComm::Listener
{
    CSourceDebugSession* session = nullptr;
    void OnBreakpointHit (const TDebugLocation& l, const juce::Uuid& id) override { session->OnBreakpointHit (l, id); }
    void OnStepCompleted (const TDebugLocation& l) override { session->OnStepCompleted (l); }
    void OnExecutionResumed() override { session->OnExecutionResumed(); }
    void OnExecutionPaused() override { session->OnExecutionPaused(); }
};

// A session of the designer over a real program started suspended before
// main, with one source file in its one tab.
template <typename Server, typename Host>
class LiveSessionTest : public ::testing::Test
{
protected:
    void StartSession (const juce::String& mainClass, const char* sourceFile, const juce::String& tabName = {})
    {
        vm = std::make_unique<JdwpTests::TDebugSession> (mainClass, true, &server);
        ASSERT_TRUE (vm->IsReady()) << vm->problem;
        server.comm = &vm->comm;
        host.AddTab (server, JdwpTests::FixtureSource (sourceFile).loadFileAsString(), tabName);
        session = std::make_unique<CSourceDebugSession> (host, &server, &forward);
        forward.session = session.get();
        session->OnDebuggingStarting (false);
        ASSERT_TRUE (session->IsDebugging());
    }

    void TearDown() override
    {
        // The connection goes before the session that hears its events.
        if (vm != nullptr)
            vm->comm.StopThreads (2000);
        *host.open = false;
        session.reset();
        vm.reset();
    }

    juce::ScopedJuceInitialiser_GUI gui;
    Server server;
    Host host;
    TForwardToSession forward;
    std::unique_ptr<JdwpTests::TDebugSession> vm;
    std::unique_ptr<CSourceDebugSession> session;
};
