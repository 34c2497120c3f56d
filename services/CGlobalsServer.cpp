#include "services/CGlobalsServer.h"

CGlobalsServer::CGlobalsServer() = default;

CGlobalsServer::~CGlobalsServer() = default;

bool CGlobalsServer::IsDebuggerActive()
{
    return IsDebugging();
}

bool CGlobalsServer::BeginUndoTransaction (const juce::String& transactionName)
{
    auto* undoManager = GetUndoManager (false);

    // While undo is suspended or a caller is grouping edits, the next change
    // has to join the transaction that is already open.
    if (undoManager == nullptr || undoSuspendCount > 0 || undoGroupCount > 0)
        return false;

    undoManager->beginNewTransaction (transactionName);
    return true;
}

bool CGlobalsServer::IsDebuggingAndPaused()
{
    return IsDebugging() && ! IsDebuggeeRunning();
}

bool CGlobalsServer::IsDebuggingAndRunning()
{
    return IsDebugging() && IsDebuggeeRunning();
}

juce::UndoManager* CGlobalsServer::ApplyUndoSuspension (juce::UndoManager* undoManager,
                                                        bool respectSuspension) const noexcept
{
    if (respectSuspension && undoSuspendCount > 0)
        return nullptr;

    return undoManager;
}
