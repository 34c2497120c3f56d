#pragma once

#include "CRecordingGlobalsServer.h"

// A server that answers every operation with the empty value of its row in
// the services table and records the name of each operation called, in order
// (the recording server is generated from the table). Tests give it an undo
// manager and recent files when they need them.
class CEmptyGlobalsServer : public CRecordingGlobalsServer
{
public:
    juce::UndoManager* undoManager = nullptr;
    juce::StringArray recentFiles;

    juce::UndoManager* GetUndoManager (bool respectSuspension) override
    {
        CRecordingGlobalsServer::GetUndoManager (respectSuspension);
        return ApplyUndoSuspension (undoManager, respectSuspension);
    }

    juce::StringArray& GetRecentFiles() override
    {
        CRecordingGlobalsServer::GetRecentFiles();
        return recentFiles;
    }
};
