/*
 * Keeps the list of control sets, their files and their palette rows in agreement. LoadControlSets
 * fills the list from a folder through AddControlSet; adding, renaming and deleting do the file
 * work first and touch the list or the palette only when that succeeded, so a failed write or
 * delete leaves the set listed as before. The pane and the module are asked for through getters at
 * each use and may be absent, in which case the palette work or the insertion is left out. The
 * sets are owned here, and their order in the list is not the palette's.
 */
#include "designer/module/CControlSetLibrary.h"
#include "designer/controls/CControlsPane.h"
#include "designer/controls/CDesignerPrompts.h"
#include "designer/module/CEditableModule.h"
#include "platform/TranslationTable.h"
#include "ui/helpers/FileNameHelpers.h"

namespace
{
    const char* const controlSetExtension = "ctrlSet";
    constexpr juce::int64 lazyControlSetSize = 1000000;

    int CompareSetNames (const CControlSet* a, const CControlSet* b)
    {
        return a->name.compareIgnoreCase (b->name);
    }

    // The position at which an item goes into a list sorted by name: after
    // every item whose name compares equal.
    template <typename Array>
    int SortedSetPosition (const Array& list, const CControlSet* set)
    {
        // Everything before lo sorts at or before the set, everything from hi on sorts after it.
        // Putting "button" into Amp, Button, Knob: mid 1 is equal, so lo becomes 2; mid 2 is
        // greater, so hi becomes 2, and the result is 2, right after Button.
        int lo = 0, hi = list.size();
        while (lo < hi)
        {
            const int mid = (lo + hi) / 2;
            if (CompareSetNames (list[mid], set) <= 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    }

    // Removes a file; a folder, or nothing, at the path is left alone.
    bool RemoveSetFile (const juce::String& path)
    {
        // True means that no file is left to remove, so a set that was never saved, or whose file
        // is already gone, can still be deleted from the list.
        if (path.isEmpty())
            return true;
        const juce::File file (path);
        if (! file.existsAsFile())
            return true;
        return file.deleteFile();
    }
}

CControlSetLibrary::CControlSetLibrary (CGlobalsServer* services, OmbrixObjects* objects,
                                        std::function<CControlsPane*()> paneGetter, std::function<CEditableModule*()> moduleGetter)
    : server (services), owner (objects), getPane (std::move (paneGetter)), getModule (std::move (moduleGetter))
{
    reportFailure = [] (const juce::String& title, const juce::String& message)
    {
        CDesignerPrompts::Get().ShowWarning (title, message);
    };
}

CControlSetLibrary::~CControlSetLibrary() = default;

void CControlSetLibrary::ReportFailure (const char* key, const juce::String& setName)
{
    // The key is the common stem of two translation entries, such as "control set not saved.title"
    // and "control set not saved.body". An empty reportFailure makes failures silent.
    if (reportFailure)
        reportFailure (Translate (juce::String (key) + ".title"),
                       Translate (juce::String (key) + ".body").replace ("%CONTROL_SET_NAME%", setName));
}

//==============================================================================
void CControlSetLibrary::LoadControlSets (const juce::File& setsFolder)
{
    folder = setsFolder;
    juce::Array<CControlSet*> sorted;
    for (auto& file : setsFolder.findChildFiles (juce::File::findFiles, false, juce::String ("*.") + controlSetExtension))
    {
        std::unique_ptr<CControlSet> set;
        if (file.getSize() >= lazyControlSetSize)
        {
            // A big file is only named here; its controls are read by LoadControlSet when the set
            // is renamed or inserted.
            set = std::make_unique<CControlSet> (file.getFullPathName(), owner, server);
        }
        else
        {
            set = std::make_unique<CControlSet> (juce::String());
            // A load that reports failure still counts when the set ends up marked as loaded.
            if (! set->LoadControlSetFromFile (file.getFullPathName(), owner, server) && ! set->isLoaded)
                continue;
        }
        const int position = SortedSetPosition (sorted, set.get());
        sorted.insert (position, set.release());
    }
    // With replace on, two files whose sets have the same name end up as one entry: the later one
    // takes over the earlier one's id. No file is written or removed, since save is off.
    for (auto* set : sorted)
        AddControlSet (set, true, false);
}

bool CControlSetLibrary::AddControlSet (CControlSet* set, bool replace, bool save)
{
    // Ownership is taken before the first check, so each early return below deletes the set and
    // the caller must not use the pointer again.
    std::unique_ptr<CControlSet> incoming (set);
    if (incoming == nullptr || incoming->name.isEmpty() || juce::File::createLegalFileName (incoming->name).isEmpty())
        return false;

    CControlSet* replaced = replace ? FindControlSetByName (incoming->name) : nullptr;
    // Without replace, a listed set of the same name counts as taken here too. The check matters
    // only for a save, because only then is a file written.
    if (replaced == nullptr && save && ControlSetNameExists (incoming->name))
    {
        // Another set's file has this name: writing would take it over.
        ReportFailure ("control set name taken", incoming->name);
        return false;
    }

    if (save)
    {
        const auto path = GetControlSetFilePath (incoming.get());
        if (path.isEmpty() || ! incoming->SaveControlSet (path, owner, server))
        {
            ReportFailure ("control set not saved", incoming->name);
            return false;
        }
    }

    auto* added = incoming.get();
    if (replaced != nullptr)
    {
        // The palette row refers to the set by id, so passing the id on lets the existing row lead
        // to the new set; that is why no row is added below for a replacement.
        added->id = replaced->id;
        // The old file goes only now that the new one is written, and only
        // when it is another file than the one just written.
        if (save && replaced->filePath.isNotEmpty()
            && juce::File (replaced->filePath) != juce::File (added->filePath))
            RemoveSetFile (replaced->filePath);
        sets.removeObject (replaced);
    }
    sets.add (incoming.release());
    if (replaced == nullptr)
        if (auto* pane = getPane ? getPane() : nullptr)
            pane->AddControlSet (added->id, added->name);
    return true;
}

bool CControlSetLibrary::DeleteControlSet (const juce::Uuid& setId)
{
    auto* set = FindControlSet (setId);
    if (set == nullptr)
    {
        juce::Logger::writeToLog ("CMI::DeleteControlSet: returning, couldn't find control set to delete");
        return false;
    }
    // The file goes first: if it cannot be deleted, the set keeps both its entry and its row.
    if (! RemoveSetFile (set->filePath))
    {
        ReportFailure ("control set not deleted", set->name);
        return false;
    }
    if (auto* pane = getPane ? getPane() : nullptr)
        pane->RemoveControlSet (setId);
    sets.removeObject (set);
    return true;
}

bool CControlSetLibrary::RenameControlSet (const juce::Uuid& setId, const juce::String& newName)
{
    auto* set = FindControlSet (setId);
    if (set == nullptr)
    {
        juce::Logger::writeToLog ("CMI::RenameControlSet: returning, can't find control set to rename to " + newName);
        return false;
    }
    if (newName.isEmpty() || juce::File::createLegalFileName (newName).isEmpty())
        return false;
    // The set itself is left out of the comparison, so changing only the case of its name is
    // allowed.
    if (ControlSetNameExists (newName, set))
    {
        ReportFailure ("control set name taken", newName);
        return false;
    }
    // A set that was not read yet has no controls in memory, and saving it under the new name
    // would write a file without them.
    if (! set->isLoaded && ! set->LoadControlSet() && set->controls.isEmpty())
    {
        ReportFailure ("control set not saved", set->name);
        return false;
    }

    const auto oldPath = set->filePath;
    const auto oldName = set->name;
    // The new name must be in place before the path is asked for, because GetControlSetFilePath
    // builds the path from set->name. A failed save puts the old name and path back.
    set->name = newName;
    const auto newPath = GetControlSetFilePath (set);
    if (newPath.isEmpty() || ! set->SaveControlSet (newPath, owner, server))
    {
        set->name = oldName;
        set->filePath = oldPath;
        ReportFailure ("control set not saved", oldName);
        return false;
    }
    // Where file names ignore case, "Knobs" and "knobs" are the same file to juce::File; deleting
    // the old path would then delete the file just saved.
    if (oldPath.isNotEmpty() && juce::File (oldPath) != juce::File (newPath))
        RemoveSetFile (oldPath);
    RelistPalette();
    return true;
}

void CControlSetLibrary::RelistPalette()
{
    auto* pane = getPane ? getPane() : nullptr;
    if (pane == nullptr)
        return;
    // All rows are taken out and put back in sorted order, which moves a renamed set to its new
    // place. The sets list itself is not reordered.
    juce::Array<CControlSet*> sorted;
    for (auto* set : sets)
    {
        pane->RemoveControlSet (set->id);
        sorted.insert (SortedSetPosition (sorted, set), set);
    }
    for (auto* set : sorted)
        pane->AddControlSet (set->id, set->name);
}

//==============================================================================
void CControlSetLibrary::InsertControlSet (const juce::String& name, juce::Point<int> point)
{
    auto* module = getModule ? getModule() : nullptr;
    auto* set = name.isNotEmpty() ? FindControlSetByName (name) : nullptr;
    if (module == nullptr || set == nullptr)
        return;
    if (! set->isLoaded)
        set->LoadControlSet();
    if (set->controls.isEmpty())
        return;

    // The transaction opens before the first change, so that all the copies are undone together.
    // Without a server undo stays null and the tree changes made here are simply not recorded.
    if (server != nullptr)
        server->BeginUndoTransaction (Translate ("add.control.set"));
    auto* undo = server != nullptr ? server->GetUndoManager (true) : nullptr;

    // Finds the top-left corner shared by all the set's controls; the set is known not to be
    // empty, so the starting maxima are always replaced.
    int left = std::numeric_limits<int>::max(), top = std::numeric_limits<int>::max();
    for (auto* control : set->controls)
    {
        left = juce::jmin (left, control->GetControlTree()[ControlKeys::left].toString().getIntValue());
        top = juce::jmin (top, control->GetControlTree()[ControlKeys::top].toString().getIntValue());
    }

    juce::Array<CEditableControl*> made;
    for (auto* control : set->controls)
    {
        auto tree = control->GetControlTree().createCopy();
        // The offsets between the controls are kept. For controls at (10, 20) and (40, 50)
        // inserted at (100, 100), the corner is (10, 20) and the copies land at (100, 100) and
        // (130, 130).
        const juce::Point<int> at (tree[ControlKeys::left].toString().getIntValue() + point.x - left,
                                   tree[ControlKeys::top].toString().getIntValue() + point.y - top);
        // Names the module already has get the module's unique form.
        module->MakeUniqueNamesForNewControl (tree);
        auto* copy = module->AddNewControl (control->GetControlType(), at, true, tree, false, false, false);
        if (copy == nullptr)
            continue;
        copy->SetControlPosition (at, undo);
        made.add (copy);
    }

    module->DeselectAll();
    for (auto* copy : made)
    {
        // Links that came along with the copied tree are dropped before the copies are linked to
        // one another.
        copy->GetLinkedControlsTree().removeAllProperties (undo);
        module->AddControlToSelection (copy, false);
    }
    // Each pair is linked in both directions, so three copies take six calls; a single copy has
    // nothing to link to.
    if (made.size() >= 2)
        for (auto* a : made)
            for (auto* b : made)
                if (a != b)
                    a->LinkControl (b);
    module->UpdateZOrderStuffToMatchControlsArray (undo);
    module->RestackControlComponents();
}

//==============================================================================
bool CControlSetLibrary::ControlSetNameExists (const juce::String& name, const CControlSet* except) const
{
    const auto legal = juce::File::createLegalFileName (name);
    for (auto* set : sets)
    {
        if (set == except)
            continue;
        if (set->name.equalsIgnoreCase (name))
            return true;
        // Different names can share a legal file name: "Knobs?" and "knobs" clash once the
        // question mark is gone. Two empty legal names do not count as a clash.
        const auto other = juce::File::createLegalFileName (set->name);
        if (legal.isNotEmpty() && other.isNotEmpty() && legal.equalsIgnoreCase (other))
            return true;
        // Another set's file stands at the path this name would write.
        if (set->filePath.isNotEmpty() && folder != juce::File()
            && juce::File (set->filePath) == folder.getChildFile (EncodeFileNameChars (name) + "." + controlSetExtension))
            return true;
    }
    return false;
}

juce::String CControlSetLibrary::GetControlSetName (const juce::Uuid& setId) const
{
    auto* set = FindControlSet (setId);
    return set != nullptr ? set->name : juce::String();
}

CControlSet* CControlSetLibrary::FindControlSet (const juce::Uuid& setId) const
{
    for (auto* set : sets)
        if (set->id == setId)
            return set;
    return nullptr;
}

CControlSet* CControlSetLibrary::FindControlSetByName (const juce::String& name) const
{
    for (auto* set : sets)
        if (set->name.equalsIgnoreCase (name))
            return set;
    return nullptr;
}

juce::String CControlSetLibrary::GetControlSetFilePath (const CControlSet* set) const
{
    // Callers that save treat the empty path as a failed save. Despite being const, this method
    // creates the sets folder when it does not exist yet.
    if (set == nullptr || folder == juce::File())
        return {};
    if (! folder.isDirectory())
        folder.createDirectory();
    return folder.getChildFile (EncodeFileNameChars (set->name) + "." + controlSetExtension).getFullPathName();
}
