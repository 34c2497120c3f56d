// Fuzz entry point of the favourites reader: any bytes as
// "Favorites-And-Recents.xml" at start-up, beside one collection. A file
// that is read gives entries of that collection only; one that is not is
// kept aside, and the next save writes a file that reads back.

#include "PresetFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace PresetFuzz;
    const auto user = FreshUserFolder();
    const auto file = user.getChildFile ("Favorites-And-Recents.xml");
    WriteInput (file, data, size);

    PresetDB db;
    db.LoadDatabase();
    const auto aside = user.getChildFile ("Favorites-And-Recents.xml.unreadable");
    if (file.existsAsFile() == aside.existsAsFile())
        Broken ("the file is read or kept aside");
    for (int i = 0; i < db.GetNumRecents(); ++i)
    {
        RecentEntry entry;
        PresetInfo info;
        if (! db.GetRecent (i, entry) || ! db.FindPresetByID (entry.presetID, info))
            Broken ("every recent entry names a known preset");
    }
    db.SaveDatabase();
    PresetDB again;
    again.LoadDatabase();
    if (! file.existsAsFile())
        Broken ("a saved file reads back");
    if (WroteOutside (user, {}))
        Broken ("nothing is written outside the user preset folder");
    return 0;
}
