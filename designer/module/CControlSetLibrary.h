#pragma once

#include "designer/controls/CControlSet.h"
#include <functional>

class CControlsPane;
class CEditableModule;

// The author's control sets: the files "<name>.ctrlSet" in the control-sets
// folder, listed in the palette, inserted into the module, renamed and
// deleted. Files are written through a temporary file that then replaces the
// target, an old file is removed only once its replacement is written, a
// folder is never deleted, and a name whose file another set already has is
// refused; every failure is reported to the author.
//
// Message thread only.
class CControlSetLibrary
{
public:
    // The pane and module getters may answer null (no pane, no module).
    CControlSetLibrary (CGlobalsServer* server, OmbrixObjects* owner,
                        std::function<CControlsPane*()> getPane, std::function<CEditableModule*()> getModule);
    ~CControlSetLibrary();

    // Lists the folder's sets, sorted by name ignoring case. A set file of
    // 1,000,000 bytes or more is read on first use; a small file that cannot
    // be read is left out.
    void LoadControlSets (const juce::File& folder);

    // Takes ownership of the set. With replace, a listed set of the same name
    // (ignoring case) hands over its id and palette row; with save, the set
    // is written first and a replaced set's file goes only after that. False
    // (the set deleted, nothing changed) when refused or the write failed.
    bool AddControlSet (CControlSet* set, bool replace, bool save);
    // Places copies of the set's controls with their common top-left corner
    // at the point, linked to one another, as one undo step.
    void InsertControlSet (const juce::String& name, juce::Point<int> point);
    bool DeleteControlSet (const juce::Uuid& setId);
    bool RenameControlSet (const juce::Uuid& setId, const juce::String& newName);

    bool ControlSetExists (const juce::Uuid& setId) const { return FindControlSet (setId) != nullptr; }
    // True when a listed set has the name, or the same legal file name.
    bool ControlSetNameExists (const juce::String& name, const CControlSet* except = nullptr) const;
    juce::String GetControlSetName (const juce::Uuid& setId) const;
    CControlSet* FindControlSet (const juce::Uuid& setId) const;
    CControlSet* FindControlSetByName (const juce::String& name) const;
    // The set's file in the folder: the escaped name with ".ctrlSet".
    juce::String GetControlSetFilePath (const CControlSet* set) const;
    int GetNumControlSets() const noexcept { return sets.size(); }
    CControlSet* GetControlSet (int index) const { return sets[index]; }

    // Where the files live; the controller sets it from its folder getter.
    juce::File folder;
    // Tells the author of a failure (title, message); a warning box by default.
    std::function<void (const juce::String&, const juce::String&)> reportFailure;

private:
    void ReportFailure (const char* key, const juce::String& setName);
    void RelistPalette();

    CGlobalsServer* const server;
    OmbrixObjects* const owner;
    std::function<CControlsPane*()> getPane;
    std::function<CEditableModule*()> getModule;
    juce::OwnedArray<CControlSet> sets;

    JUCE_DECLARE_NON_COPYABLE (CControlSetLibrary)
};
