#include "app/shell/CEngineEarlyStart.h"
#include "app/shell/CMainInterface.h"
#include "app/shell/TerminationSignals.h"
#include "runtime/engine/JavaEngine.h"
#include "runtime/engine/JavaEngineProcessFlags.h"
#include "services/TimeStampLogger.h"
#include <mutex>

namespace
{
std::mutex earlyStartLock;
bool earlyStartWaiting = false;
// Set by the take-over while the start runs, or the engine once it ended
// before the take-over.
std::function<void (JavaEngine&)> earlyStartFinished;
bool earlyStartEnded = false;
}

bool CEngineEarlyStart::BeginForArguments (const juce::StringArray& arguments)
{
    JUCE_ASSERT_MESSAGE_THREAD
    const auto request = CMainInterface::ParseRoleArguments (arguments);
    if (request.launcherProxy || (request.role != CMainInterface::ProcessRole::nonDebugClient
                                  && request.role != CMainInterface::ProcessRole::profileClient))
        return false;
    if (JavaEngine::IsStartingInBackground() || JavaEngine::GetExistingInstance() != nullptr || GetProcessLogger() != nullptr)
        return false;

    // The flags the controller sets for this role, which the engine reads.
    testClientProcess = true;
    profileClientProcess = request.role == CMainInterface::ProcessRole::profileClient;

    KeepFrameworkLinesUntilReleased();
    earlyStartWaiting = true;
    JavaEngine::StartInBackground ([]
    {
        // The JVM has just put its own handlers on the termination signals.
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
