#pragma once

#include "designer/controls/CSourceSyncLink.h"

class CCodeEditor;

//==============================================================================
// What the module under design asks of the source sync that follows it,
// beyond what its controls ask: whether the lock is held (the constructor
// block is not rebuilt meanwhile), the module source editor its generated
// blocks go into and that editor's indentation unit. Message thread only.
class CModuleSourceLink : public CSourceSyncLink
{
public:
    virtual bool IsSourceUpdateLocked() = 0;
    // Null while there is no module source editor.
    virtual CCodeEditor* GetModuleCodeEditor() = 0;
    virtual juce::String GetIndentString() = 0;
};
