#pragma once

#include "designer/controls/CEditableControl.h"

class OmbrixObjects;

// One control set in memory: a named group of controls that are on no
// module, read from and written to the set's file (one ValueTree in the
// framework's stream format, of type "ControlSet:" + name, with the property
// "CControlSet.setName" and one "control" child per control).
//
// Message thread only.
class CControlSet
{
public:
    // A set named after the file (its name part, decoded); the file is not read.
    CControlSet (const juce::String& setFile, OmbrixObjects* owner, CGlobalsServer* server);
    // An empty set with a name and no file.
    explicit CControlSet (const juce::String& setName);
    ~CControlSet();

    // Remembers the file, owner and server and reads it; false, and nothing
    // changed, when the path is not an existing file.
    bool LoadControlSetFromFile (const juce::String& setFile, OmbrixObjects* owner, CGlobalsServer* server);
    // Reads filePath and rebuilds the controls; true when at least one was made.
    bool LoadControlSet();
    // Writes the set to the file through a temporary file beside it, which
    // then replaces the target: an old file stays whole until the new one is
    // complete. False for an empty name, no controls, or a failed write.
    bool SaveControlSet (const juce::String& setFile, OmbrixObjects* owner, CGlobalsServer* server);
    void ClearControls();

    // Takes ownership.
    void AddControl (CEditableControl* control) { if (control != nullptr) controls.add (control); }

    juce::Uuid id;
    juce::OwnedArray<CEditableControl> controls;
    juce::String name;
    juce::String filePath;
    OmbrixObjects* owner = nullptr;
    CGlobalsServer* server = nullptr;
    bool isLoaded = false;

    static const juce::Identifier setNameKey;   // "CControlSet.setName"

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CControlSet)
};
