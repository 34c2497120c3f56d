#include "app/shell/CEngineEarlyStart.h"
#include "app/shell/CDesignerSettings.h"
#include "app/shell/CMainInterface.h"
#include "app/shell/TerminationSignals.h"
#include "runtime/engine/JavaEngine.h"
#include "runtime/engine/JavaEngineProcessFlags.h"
#include "services/TimeStampLogger.h"
#include <mutex>
#include <utility>

namespace
{
std::mutex earlyStartLock;
bool earlyStartWaiting = false;
// Set by the take-over while the start runs, or the engine once it ended
// before the take-over.
std::function<void (JavaEngine&)> earlyStartFinished;
bool earlyStartEnded = false;
// The debug agent's port of the designer's engine begun here.
std::optional<int> earlyDebuggerPort;
}

bool CEngineEarlyStart::BeginForArguments (const juce::StringArray& arguments)
{
    JUCE_ASSERT_MESSAGE_THREAD
    using Role = CMainInterface::ProcessRole;
    const auto request = CMainInterface::ParseRoleArguments (arguments);
    if (request.launcherProxy || request.role == Role::debugClient)
        return false;
    if (JavaEngine::IsStartingInBackground() || JavaEngine::GetExistingInstance() != nullptr || GetProcessLogger() != nullptr)
        return false;

    if (request.role == Role::designer)
    {
        // The designer's engine has the debug agent while auto-complete is on.
        const auto autoComplete = CDesignerSettings::ReadDesignerAutoCompleteEarly();
        if (! autoComplete.has_value())
            return false;
        if (*autoComplete)
        {
            earlyDebuggerPort = CMainInterface::FindFreePort (CMainInterface::designerDebuggerPortBase);
            jvmDebugPort = *earlyDebuggerPort;
            jvmDebugAgentEnabled = true;
        }
    }
    else
    {
        // The flags the controller sets for this role, which the engine reads.
        testClientProcess = true;
        profileClientProcess = request.role == Role::profileClient;
    }

    KeepFrameworkLinesUntilReleased();
    earlyStartWaiting = true;
    JavaEngine::StartInBackground ([]
    {
        // A profiling client's JVM has just put its own handlers on the
        // termination signals; every other keeps them off.
        InstallTerminationHandlers();
    },
    [] (JavaEngine& engine)
    {
        std::function<void (JavaEngine&)> finished;
        {
            const std::lock_guard<std::mutex> hold (earlyStartLock);
            earlyStartEnded = true;
            finished = std::move (earlyStartFinished);
        }
        if (finished)
            finished (engine);
    });
    return true;
}

std::optional<int> CEngineEarlyStart::TakeDebuggerPort() noexcept
{
    return std::exchange (earlyDebuggerPort, std::nullopt);
}

bool CEngineEarlyStart::IsWaiting() noexcept
{
    return earlyStartWaiting;
}

bool CEngineEarlyStart::TakeOver (std::function<void (JavaEngine&)> finished)
{
    JUCE_ASSERT_MESSAGE_THREAD
    jassert (earlyStartWaiting);
    earlyStartWaiting = false;
    ReleaseKeptLines();

    const std::lock_guard<std::mutex> hold (earlyStartLock);
    if (earlyStartEnded)
        return true;
    earlyStartFinished = std::move (finished);
    return false;
}
