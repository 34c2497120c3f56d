// Fuzz entry point of a skin file, in the form coverage fuzzers call: any
// bytes are written as a skin file in a skins folder of its own and loaded as
// the designer loads its skins, and each of its sections' pictures is read
// as a control shows it. The process stops on a broken promise.

#include "platform/XmlInputCheck.h"
#include "runtime/controls/skins/ResourceManager.h"
#include "runtime/controls/skins/Skin.h"
#include "runtime/controls/skins/SkinImageSet.h"
#include "platform/ImageDecodeCheck.h"

#include <cstdio>
#include <cstdlib>

namespace
{
    [[noreturn]] void SkinFileBroken (const char* promise)
    {
        std::fprintf (stderr, "skin file loading broke its promise: %s\n", promise);
        std::abort();
    }

    // Every refused file is logged; thousands of runs need none of it.
    struct SilentLogger : public juce::Logger
    {
        void logMessage (const juce::String&) override {}
    };

    struct SkinsFolder
    {
        SkinsFolder()
        {
            juce::Logger::setCurrentLogger (&logger);
            juce::MessageManager::getInstance();
            folder = juce::File::createTempFile ("skin-file-fuzz");
            folder.createDirectory();
            ResourceManager::GetInstance()->AddSearchFolder (folder.getFullPathName());
        }
        ~SkinsFolder()
        {
            ResourceManager::DeleteInstance();
            folder.deleteRecursively();
            juce::Logger::setCurrentLogger (nullptr);
        }
        SilentLogger logger;
        juce::File folder;
    };
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static SkinsFolder skins;
    const auto file = skins.folder.getChildFile ("fuzz.skin");
    if (! file.replaceWithData (data, size))
        SkinFileBroken ("the skin file can be written");

    juce::String why;
    XmlInputCheck::ReadText (file, &why);

    Skin skin;
    const bool loaded = skin.LoadFromFile ("fuzz.skin");
    if (loaded && why.isNotEmpty())
        SkinFileBroken ("a file the check refuses never loads");
    if (loaded && ! skin.GetTree().isValid())
        SkinFileBroken ("a loaded skin has a tree");

    // Every section's pictures, as a control of the skin shows them: none
    // larger than a picture may be.
    if (loaded)
        for (const auto& section : skin.GetTree().getChildWithName ("Sections"))
        {
            SkinImageSet images;
            images.LoadFromSkin (skin, section.getType().toString());
            for (int state = 0; state < 4; ++state)
                for (const bool normalSet : { true, false })
                    if (const auto& picture = images.GetEntry (state, normalSet).image)
                        if (picture->getWidth() > ImageDecodeCheck::maximumSide || picture->getHeight() > ImageDecodeCheck::maximumSide
                            || (juce::int64) picture->getWidth() * picture->getHeight() > ImageDecodeCheck::maximumPixels)
                            SkinFileBroken ("a skin's pictures stay within a picture's bounds");
        }

    // A loaded skin took references on its store entries; clearing gives
    // every one of them back.
    const auto id = skin.GetID();
    const int before = id.isNull() ? 0 : ResourceManager::GetInstance()->GetUseCount (id);
    skin.Clear();
    if (before > 0 && ResourceManager::GetInstance()->GetUseCount (id) >= before)
        SkinFileBroken ("clearing a skin gives its reference back");
    return 0;
}
