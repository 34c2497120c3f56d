// Fuzz entry point of the collection database file reader: any bytes as a
// ".presetdb" at start-up. The file is taken whole or deleted, and only a
// record with a name and a preset tree enters the database.

#include "PresetFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace PresetFuzz;
    const auto user = FreshUserFolder();
    const auto file = user.getChildFile ("Input.presetdb");
    WriteInput (file, data, size);

    PresetDB db;
    const bool loaded = db.LoadDatabase();
    if (loaded != file.existsAsFile())
        Broken ("a file is loaded exactly when it is kept");
    if (db.FindCollection ("User Presets") < 0)
        Broken ("\"User Presets\" is always there");
    for (int i = 0; i < db.GetNumCollections(); ++i)
    {
        const auto record = db.GetCollection (i);
        if (record.name.isEmpty() || ! record.presetTree.isValid())
            Broken ("every record has a name and a tree");
        for (int k = 0; k < db.GetNumCategories (i); ++k)
            for (int p = 0; p < db.GetNumPresets (i, k); ++p)
            {
                PresetInfo info;
                if (! db.GetPresetInfo (i, k, p, info))
                    Broken ("every node in range reads");
            }
    }
    db.SaveDatabase();
    if (WroteOutside (user, file))
        Broken ("nothing is written outside the user preset folder");
    return 0;
}
