#pragma once

#include "platform/JuceIncludes.h"
#include <memory>

class CEditableControl;
class CGlobalsServer;
class OmbrixObjects;

// One row of the control type table: what a control type is called, the Java
// class its declaration names, the skin type it takes and the built-in skin a
// new control starts with. Empty texts mean none.
struct TControlTypeInfo
{
    int typeId;
    const char* editableClass;
    const char* displayNameKey;  // translated where shown
    const char* javaClass;
    const char* skinTag;         // a new (vertical) slider's tag
    const char* defaultSkinId;   // 32 hexadecimal digits, or "DEFAULT"
};

// Ids 1 to 35 without 5, 11, 14, 15, 16, 17, 20 and 34: the one test that the
// palette, the module and the project reader share.
bool IsKnownControlType (int typeId) noexcept;

// The table's row for the id; null for an unknown id.
const TControlTypeInfo* FindControlTypeInfo (int typeId) noexcept;

// A new control of that type, carrying its type id and a fresh panel copy,
// not yet placed, named or given code; none for an unknown id.
std::unique_ptr<CEditableControl> CreateControlOfType (OmbrixObjects* objects, int typeId, CGlobalsServer* server);
