// Fuzz entry point of the class archives inside a module file: any bytes
// read as a module file, and the class archive of every "code" child indexed
// as a module load indexes them, against one budget for the module; lazily
// indexed classes are then read as the class loader would ask for them.
// Nothing past a class's limit or the module's is ever read, an archive is
// refused exactly when it says why, and every class name is valid text.

#include "runtime/engine/JavaEngine.h"
#include "platform/Utf8Text.h"
#include "platform/ValueTreeReader.h"

#include <cstdio>
#include <cstdlib>

namespace
{
    [[noreturn]] void Broken (const char* promise)
    {
        std::fprintf (stderr, "the class archive reader broke its promise: %s\n", promise);
        std::abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto module = ValueTreeReader::Read (data, size);
    const auto code = module.getChildWithName ("code");
    if (! code.isValid())
        return 0;

    juce::int64 left = ClassArchiveLimits::maxModuleClassBytes;
    juce::int64 read = 0;
    for (const auto& child : code)
    {
        auto* bytes = child["jarData"].getBinaryData();
        if (bytes == nullptr)
            continue;
        auto jar = std::make_shared<juce::MemoryBlock> (*bytes);
        juce::OwnedArray<ClassDataEntry> entries;
        const auto before = left;
        juce::String whyNot;
        const int added = ReadJarClasses (jar, "fuzz/Module", entries, left, whyNot);
        if ((added < 0) != whyNot.isNotEmpty())
            Broken ("an archive is refused exactly when it says why");
        if (added < 0 ? (left != before || ! entries.isEmpty()) : entries.size() != added)
            Broken ("a refused archive adds nothing and takes nothing of the budget");
        if (left < 0)
            Broken ("the module's budget is never overdrawn");

        for (auto* entry : entries)
        {
            const auto name = entry->classPath.toRawUTF8();
            if (! Utf8Text::IsValid (name, std::strlen (name)) || entry->key != "fuzz/Module")
                Broken ("a class is named by valid text under the module's key");
            if (entry->length < 0)
            {
                // Indexed lazily: read as the class loader's request reads it.
                int32_t length = -1;
                auto lazyBytes = ReadJarEntry (*entry->jarBlock, entry->entryName, length);
                if ((lazyBytes == nullptr) != (length < 0))
                    Broken ("a lazy read gives bytes exactly when it gives a length");
                if (length >= 0)
                    read += length;
                if (length > ClassArchiveLimits::maxClassBytes)
                    Broken ("a class read lazily holds no more than a class may");
            }
            else
            {
                if (entry->length == 0 || entry->length > ClassArchiveLimits::maxClassBytes)
                    Broken ("a class read at once holds something, and no more than a class may");
                read += entry->length;
            }
        }
        if (read > ClassArchiveLimits::maxModuleClassBytes - left)
            Broken ("no more is read than the archives declared within the module's budget");
    }
    return 0;
}
