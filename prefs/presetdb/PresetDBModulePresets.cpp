// Module presets: one module's state under a name, kept per Java package in
// "__Module_Presets__" below the user preset folder.

#include "prefs/presetdb/PresetDB.h"
#include "platform/SafeFileReplace.h"
#include "platform/ValueTreeReader.h"
#include "runtime/rack/Module.h"
#include "runtime/rack/CabinetMgr.h"
#include "platform/TranslationTable.h"
#include "web/client/BrowserSeam.h"

namespace
{
// SaveModulePreset spells the same extension out for itself, so the two must change together or
// saved presets drop out of the listing.
constexpr const char* modulePresetPattern = "*.modpreset";
}

// The folder is made on demand. Whether that worked is not reported, so GetModulePresetFiles asks
// isDirectory again before it lists anything.
juce::File PresetDB::GetModulePresetFolder() const
{
    const auto folder = juce::File (GetUserPresetFolder()).getChildFile (moduleFolderName);
    if (! folder.isDirectory())
        folder.createDirectory();
    return folder;
}

juce::Array<juce::File> PresetDB::GetModulePresetFiles (const juce::String& packageName) const
{
    juce::Logger::writeToLog ("PresetDB::GetModulePresetFiles - enter");
    juce::Array<juce::File> files;
    const auto folder = GetModulePresetFolder();
    // The package name has to be a single folder name. getChildFile resolves "..", so "../x" would
    // otherwise lead out of the module preset folder.
    if (folder.getFullPathName().isNotEmpty() && folder.isDirectory() && packageName.isNotEmpty()
        && ! packageName.containsAnyOf ("/\\") && packageName != "." && packageName != "..")
    {
        juce::Logger::writeToLog ("PresetDB::GetModulePresetFiles - moduleFolder = " + folder.getFullPathName());
        const auto package = folder.getChildFile (packageName);
        if (package.isDirectory())
        {
            juce::Logger::writeToLog ("PresetDB::GetModulePresetFiles - Sub folder exists = " + packageName);
            // Only the package's own folder is searched, not folders below it. The list is not
            // sorted here, and the index given to LoadModulePreset counts in this order.
            files = package.findChildFiles (juce::File::findFiles, false, modulePresetPattern);
        }
    }
    return files;
}

// Yields one name per file in the order of GetModulePresetFiles, without sorting or dropping any.
// LoadModulePresetByName relies on this when it uses a name's position as a file index.
juce::StringArray PresetDB::GetModulePresets (const juce::String& packageName) const
{
    juce::Logger::writeToLog ("PresetDB::GetModulePresets - enter");
    const auto files = GetModulePresetFiles (packageName);
    juce::Logger::writeToLog ("PresetDB::GetModulePresets - after GetModulePresetFiles()");
    juce::StringArray names;
    for (auto& file : files)
        names.add (file.getFileNameWithoutExtension());
    juce::Logger::writeToLog ("PresetDB::GetModulePresets - exit");
    return names;
}

// The name becomes part of a file name. ".." is refused anywhere, so "a..b" fails too. Trimming is
// only for the test: "   " is refused, but " Lead " passes and is saved with its spaces.
bool PresetDB::IsUsableModulePresetName (const juce::String& name)
{
    return name.trim().isNotEmpty() && ! name.containsAnyOf ("/\\") && ! name.contains ("..")
           && ! name.containsChar (0);
}

bool PresetDB::SaveModulePreset (Module& module, const juce::String& presetName)
{
    const auto package = module.GetPackageName();
    // Both names are checked before any folder is made, so a refused save leaves nothing on disk.
    if (! IsUsableModulePresetName (presetName) || package.isEmpty() || package.containsAnyOf ("/\\")
        || package == "." || package == "..")
    {
        juce::Logger::writeToLog ("PresetDB::SaveModulePreset: refused the name \"" + presetName + "\" for package \""
                                  + package + "\"");
        return false;
    }
    const auto folder = GetModulePresetFolder().getChildFile (package);
    folder.createDirectory();

    juce::ValueTree tree ("module preset");
    module.SaveState (tree);

    // The extension is appended, not exchanged: "Lead.v2" becomes "Lead.v2.modpreset". The listing
    // strips only the last extension, so the name comes back as "Lead.v2".
    const auto file = folder.getChildFile (presetName + ".modpreset");
    juce::String whyNot;
    // Written beside the old preset and renamed over it: a failed save keeps
    // the old one.
    const bool written = SafeFileReplace::Write (file, false, [&tree] (juce::OutputStream& out)
    {
        tree.writeToStream (out);
        return true;
    }, &whyNot);
    if (! written)
        juce::Logger::writeToLog ("PresetDB::SaveModulePreset: " + file.getFullPathName() + " not written: " + whyNot);
    return written;
}

// The index counts in a listing made afresh by this call, so it should come from one made just
// before. Each failure returns before the module is touched and leaves its state as it was.
bool PresetDB::LoadModulePreset (Module& module, int index)
{
    const auto files = GetModulePresetFiles (module.GetPackageName());
    // Also covers an empty list: with no files, no index is in range.
    if (! juce::isPositiveAndBelow (index, files.size()))
        return false;
    juce::FileInputStream stream (files[index]);
    if (! stream.openedOk())
        return false;
    juce::String whyNot;
    auto tree = ValueTreeReader::Read (stream, &whyNot);
    if (! tree.isValid())
    {
        juce::Logger::writeToLog ("PresetDB::LoadModulePreset: " + files[index].getFullPathName() + " refused: " + whyNot);
        return false;
    }

    // The module may have no cabinet; the restore then runs without the tooltip calls.
    auto* rack = module.GetCabinetMgr();
    if (rack != nullptr)
        rack->SetTooltipsSuspended (true);
    // The flag is up only while RestoreState runs, so code called from there can tell a preset
    // load from another restore.
    module.isLoadingModulePreset = true;
    module.RestoreState (tree);
    module.isLoadingModulePreset = false;
    if (rack != nullptr)
        rack->SetTooltipsSuspended (false);
    return true;
}

// The match is case sensitive and the first one counts. An unknown name gives -1 and returns
// false.
bool PresetDB::LoadModulePresetByName (Module& module, const juce::String& presetName)
{
    const auto names = GetModulePresets (module.GetPackageName());
    const int index = names.indexOf (presetName);
    return index >= 0 && LoadModulePreset (module, index);
}

// Picks what to show in falling order: the package's first preset, its folder when it has no
// presets, or nothing when the package name cannot be a folder name.
void PresetDB::RevealModulePresets (const juce::String& packageName) const
{
    const auto folder = GetModulePresetFolder();
    const auto files = GetModulePresetFiles (packageName);
    juce::File shown;
    if (! files.isEmpty())
        shown = files.getFirst();
    else if (folder.isDirectory() && packageName.isNotEmpty() && ! packageName.containsAnyOf ("/\\"))
        shown = folder.getChildFile (packageName);
    if (shown == juce::File())
        return;
    // A callback that is set gets the preset file itself and replaces both the desktop opener and
    // the message box.
    if (revealFile)
    {
        revealFile (shown);
        return;
    }
    // The desktop's opener shows a folder; it cannot select a file in it.
    const auto folderShown = shown.isDirectory() ? shown : shown.getParentDirectory();
    juce::Logger::writeToLog ("RevealModulePresets: " + folderShown.getFullPathName());
    if (BrowserSeam::HasDesktopOpener())
    {
        BrowserSeam::Open (juce::URL (folderShown).toString (false));
        return;
    }
    // Without a file browser the command would otherwise do nothing at all.
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::InfoIcon, Translate ("Module Presets"),
                                            Translate ("No file browser was found to show the module presets. They are kept in:")
                                                + "\n" + folderShown.getFullPathName());
}
