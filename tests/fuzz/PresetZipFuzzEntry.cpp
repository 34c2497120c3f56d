// Fuzz entry point of the collection zip checks and imports: any bytes as a
// zip. The check answers with a message exactly when it refuses; a user and
// a factory import write only inside their own collection folders.

#include "PresetFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace PresetFuzz;
    const auto user = FreshUserFolder();
    const auto input = Home().getChildFile ("input.zip");
    WriteInput (input, data, size);

    PresetDB db;
    juce::String message;
    int count = -1;
    const bool ok = db.CheckPresetZip (input.getFullPathName(), message, count);
    if (count < 0 || ok == message.isNotEmpty())
        Broken ("the check says why exactly when it refuses");
    db.GetCollectionNameOfZip (input.getFullPathName());

    juce::ZipFile zip (input);
    db.ImportCollection (zip, "Fuzz", false);
    juce::ZipFile again (input);
    db.ImportCollection (again, "Fuzz", true);
    const auto factory = juce::File (PresetDB::GetFactoryPresetsFolder()).getChildFile ("Fuzz");
    if (WroteOutside (user, input, factory))
        Broken ("nothing is written outside the collection's folders");
    return 0;
}
