/*
 * Defines the rack's undo records for cabinets and modules. The constructors keep what they are
 * given, while the perform and undo methods report success and change nothing in the rack. The
 * result matters to the undo manager: a true perform lets the action into the history, and a false
 * undo would clear it.
 */
#include "runtime/controls/rack/RackUndo.h"

CabinetAddRemoveUndo::CabinetAddRemoveUndo (OmbrixObjects* r, int k, int id, int i, bool selected)
    : record (r), kind (k), cabinetId (id), index (i), wasSelected (selected) {}
bool CabinetAddRemoveUndo::perform() { return true; }
bool CabinetAddRemoveUndo::undo() { return true; }
void CabinetAddRemoveUndo::Remove() {}
void CabinetAddRemoveUndo::ReAdd() {}

CabinetPosition::CabinetPosition (OmbrixObjects* r) : record (r) {}
// Copies the recorder's order and moves into a separate action, so the recorder can live on the
// stack while the undo manager owns the copy. The base is started afresh, and the copy is marked
// to skip its first perform.
CabinetPosition::CabinetPosition (const CabinetPosition& recorder)
    : juce::UndoableAction(), record (recorder.record), order (recorder.order), moves (recorder.moves), skipFirstPerform (true) {}
void CabinetPosition::RecordOrder() {}
void CabinetPosition::RecordNewOrder() {}
bool CabinetPosition::perform() { return true; }
bool CabinetPosition::undo() { return true; }
void CabinetPosition::Apply (bool) {}

ModulePosition::ModulePosition (OmbrixObjects* r) : record (r) {}
// Same pattern as CabinetPosition, with the start positions in place of the order.
ModulePosition::ModulePosition (const ModulePosition& recorder)
    : juce::UndoableAction(), record (recorder.record), startPositions (recorder.startPositions), moves (recorder.moves), skipFirstPerform (true) {}
void ModulePosition::RecordStartPositions() {}
void ModulePosition::RecordEndPositions() {}
bool ModulePosition::perform() { return true; }
bool ModulePosition::undo() { return true; }
void ModulePosition::Apply (bool) {}

// The module pointer is not kept; only the record, kind, x and cabinet id are.
ModuleAddDelUndo::ModuleAddDelUndo (OmbrixObjects* r, Module*, int k, int atX, int fallbackCabinetId)
    : record (r), kind (k), cabinetId (fallbackCabinetId), x (atX) {}
// This form starts from a class name instead of a module. Its kind is fixed to added, and it is
// marked as a fresh add whose first perform is not to be skipped.
ModuleAddDelUndo::ModuleAddDelUndo (OmbrixObjects* r, const juce::String& className, int cabinet, int atX)
    : record (r), kind (added), packageClassName (className), cabinetId (cabinet), x (atX), freshAdd (true), skipFirstPerform (false) {}
Cabinet* ModuleAddDelUndo::FindCabinet() const { return nullptr; }
bool ModuleAddDelUndo::perform() { return true; }
bool ModuleAddDelUndo::undo() { return true; }
bool ModuleAddDelUndo::Delete() { return true; }
bool ModuleAddDelUndo::Add() { return true; }
