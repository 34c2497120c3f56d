// Fuzz entry point of the project reader, in the form coverage fuzzers call:
// any bytes, as a project file, are opened into a fresh module document. A
// refused file leaves the module as it was made; an accepted one leaves only
// values the designer can use. The process stops on a broken promise.

#include "designer/module/CEditableModule.h"
#include "ui/helpers/TextValidation.h"

#include <cstdio>
#include <cstdlib>

namespace
{
    [[noreturn]] void Broken (const char* promise)
    {
        std::fprintf (stderr, "the project reader broke its promise: %s\n", promise);
        std::abort();
    }

    // One scratch file for every input, removed when the program ends.
    struct TScratchFile
    {
        const juce::File file = juce::File::createTempFile (".obxm");
        ~TScratchFile() { file.deleteFile(); }
    };

    juce::File InputFile()
    {
        static const TScratchFile scratch;
        return scratch.file;
    }

    bool KnownModuleType (const juce::String& value)
    {
        for (auto& row : ModuleKeys::moduleTypeValues)
            if (value == row.value)
                return true;
        return false;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const bool framework = (juce::MessageManager::getInstance(), true);
    juce::ignoreUnused (framework);

    const auto file = InputFile();
    file.replaceWithData (data, size);

    CEditableModule module (nullptr, nullptr);
    const auto fresh = module.GetModuleTree().createCopy();
    const bool loaded = module.LoadFromProjectFile (file);
    const auto& tree = module.GetModuleTree();

    if (! loaded)
    {
        if (! tree.isEquivalentTo (fresh))
            Broken ("a refused file leaves the module as it was made");
        if (module.GetLastProjectFileError().isEmpty())
            Broken ("a refused file says why");
        return 0;
    }

    int pixels = 0;
    if (! ParseModuleWidthInches (tree[ModuleKeys::widthInches].toString(), pixels))
        Broken ("the width text is one the panel reads");
    if ((int) tree[ModuleKeys::widthPixels] < 14 || (int) tree[ModuleKeys::widthPixels] > 2160)
        Broken ("the width stays within 14 and 2160 pixels");
    if (! KnownModuleType (tree[ModuleKeys::moduleType].toString()))
        Broken ("the module type is one of the twenty");
    if (! IsValidJavaIdentifier (tree[ModuleKeys::className].toString()))
        Broken ("the class name is a Java name");
    if (! IsOneToNine ((int) tree[ModuleKeys::tabSize]))
        Broken ("the tab size is one to nine");
    if (tree[ModuleKeys::name].toString().trim().isEmpty())
        Broken ("the module has a name");
    return 0;
}
