// Fuzz entry point of the scanner's preset-file reading: any bytes as one
// preset file of a category. A file that holds a tree gets its node; one
// that does not is left on disk and gets none.

#include "PresetFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace PresetFuzz;
    const auto user = FreshUserFolder();
    const auto file = user.getChildFile ("Fuzz/Cat/Input.ombrixpreset");
    file.getParentDirectory().createDirectory();
    WriteInput (file, data, size);

    PresetDB db;
    juce::ValueTree collection ("Collection_PresetTree");
    db.ScanFolder (user.getChildFile ("Fuzz"), collection, false);
    if (! file.existsAsFile())
        Broken ("a preset file is never deleted");
    const auto node = collection.getChildWithName ("Cat").getChildWithName ("Input");
    if (node.isValid() && node["location"].toString() != file.getFullPathName())
        Broken ("a node names its own file");
    const auto shown = PresetDB::ReadPresetDisplayName (file);
    if (! node.isValid() && shown != "Input")
        Broken ("a file without a tree shows its file name");
    if (WroteOutside (user, file))
        Broken ("nothing is written outside the user preset folder");
    return 0;
}
