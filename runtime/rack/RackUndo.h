#pragma once

#include "platform/JuceIncludes.h"

class OmbrixObjects;
class CabinetMgr;
class Cabinet;
class Module;

// Undo steps of the rack's cabinets and modules. Each names cabinets by their
// id and modules by their id text and finds them again at every step through
// the record's rack, so that an object deleted and made again by undo and redo
// is still found. None merges with another step.

// A cabinet added (kind added) or removed (kind removed).
class CabinetAddRemoveUndo : public juce::UndoableAction
{
public:
    enum Kind { added = 0, removed = 1 };

    CabinetAddRemoveUndo (OmbrixObjects* record, int kind, int cabinetId, int index, bool wasSelected);

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 24; }

private:
    void Remove();
    void ReAdd();

    OmbrixObjects* record;
    int kind;
    int cabinetId;
    int index;
    bool wasSelected;
    bool skipFirstPerform = true;
};

// Cabinets that changed their place in the rack's order. The rack keeps one
// as its recorder (never performed) and hands a copy to the undo manager.
class CabinetPosition : public juce::UndoableAction
{
public:
    explicit CabinetPosition (OmbrixObjects* record);
    CabinetPosition (const CabinetPosition& recorder);

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 24; }

    // Recorder: the order when a drag begins, and the moves when it ends.
    void RecordOrder();
    void RecordNewOrder();
    bool HasMoves() const { return ! moves.isEmpty(); }
    int GetNumMoves() const { return moves.size(); }

private:
    struct Place { int cabinetId, index; };
    struct Move { int cabinetId, oldIndex, newIndex; };
    void Apply (bool toOld);

    OmbrixObjects* record;
    juce::Array<Place> order;
    juce::Array<Move> moves;
    bool skipFirstPerform = false;
};
using CabinetMoveRecord = CabinetPosition;

// Modules that moved to other places or cabinets. The rack keeps one as its
// recorder (never performed) and hands a copy to the undo manager.
class ModulePosition : public juce::UndoableAction
{
public:
    explicit ModulePosition (OmbrixObjects* record);
    ModulePosition (const ModulePosition& recorder);

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 24; }

    void RecordStartPositions();
    void RecordEndPositions();
    bool HasMoves() const { return ! moves.isEmpty(); }
    int GetNumMoves() const { return moves.size(); }

private:
    struct Place { int cabinetId; juce::String moduleId; int x; };
    struct Move { Place from, to; };
    void Apply (bool toOld);

    OmbrixObjects* record;
    juce::Array<Place> startPositions;
    juce::Array<Move> moves;
    bool skipFirstPerform = false;
};
using ModuleMoveRecord = ModulePosition;

// A module added to a cabinet (kind added) or deleted from it (kind deleted).
class ModuleAddDelUndo : public juce::UndoableAction
{
public:
    enum Kind { added = 0, deleted = 1 };

    // For a module that exists: a deletion (the first perform deletes it) or
    // the addition of a module already in place (the first perform does
    // nothing). A negative x takes the module's own.
    ModuleAddDelUndo (OmbrixObjects* record, Module* module, int kind, int x, int fallbackCabinetId);
    // A module of the catalog to be made by the first perform.
    ModuleAddDelUndo (OmbrixObjects* record, const juce::String& packageClassName, int cabinetId, int x);

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 80; }

    const juce::String& GetModuleId() const noexcept { return moduleId; }
    void SetModuleId (const juce::String& id) { moduleId = id; }
    // The entry a redo restores the module from.
    void SetState (const juce::ValueTree& entry) { state = entry.createCopy(); }

private:
    bool Add();
    bool Delete();
    Cabinet* FindCabinet() const;

    OmbrixObjects* record;
    int kind;
    juce::String packageClassName;
    int cabinetId = 0;
    int x = 0;
    bool wasSelected = false;
    juce::ValueTree state;
    juce::String moduleId;
    bool freshAdd = false;
    bool skipFirstPerform = true;
};
