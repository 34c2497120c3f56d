#include "host/ui/FontFolders.h"
#include "host/ui/FontFileTypeface.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <unistd.h>

// The framework's font path leaves out the Type 1 copies of faces installed
// in another format too, and nothing else: every face the framework would
// read from the configured folders it still reads.

namespace
{
    std::set<juce::String> Sorted (const juce::StringArray& folders)
    {
        return { folders.begin(), folders.end() };
    }

    juce::File Put (const juce::File& root, const juce::String& path)
    {
        auto file = root.getChildFile (path);
        file.getParentDirectory().createDirectory();
        file.replaceWithText ("not read");
        return file;
    }

    // Every face the framework reads below the folders, by family and style:
    // it reads the files of these endings, and FreeType names their faces.
    std::set<juce::String> FacesBelow (const juce::StringArray& folders)
    {
        std::set<juce::String> faces;
        for (const auto& folder : folders)
            for (const auto& entry : juce::RangedDirectoryIterator (juce::File (folder), true))
                if (entry.getFile().hasFileExtension ("ttf;pfb;pcf;otf"))
                    if (auto face = FontFileTypeface::CreateFromFile (entry.getFile()))
                        faces.insert (face->getName() + " / " + face->getStyle());
        return faces;
    }
}

TEST (FontFolders, OnlyFoldersOfDuplicateType1CopiesAreLeftOut)
{
    const auto root = TestSupport::GetTestRoot().getChildFile ("font-folders");
    root.deleteRecursively();
    Put (root, "fonts/opentype/urw/NimbusSans-Bold.otf");
    Put (root, "fonts/truetype/dejavu/DejaVuSans.ttf");
    // The X server's copies of the OpenType faces: the folder goes, its
    // sibling of bitmap fonts stays.
    Put (root, "fonts/X11/Type1/NimbusSans-Bold.pfb");
    Put (root, "fonts/X11/Type1/fonts.dir");
    Put (root, "fonts/X11/misc/6x13.pcf");
    // A Type 1 face of its own, and a folder that mixes a copy with a face
    // of its own: both are read as before.
    Put (root, "fonts/type1/Utopia-Regular.pfb");
    Put (root, "fonts/mixed/NimbusSans-Bold.pfb");
    Put (root, "fonts/mixed/Extra.ttf");
    // A folder whose own face must be read keeps the copies below it.
    Put (root, "fonts/own/Own.ttf");
    Put (root, "fonts/own/copies/NimbusSans-Bold.pfb");
    // Files the framework never reads do not keep a folder.
    Put (root, "fonts/X11/Type1/NimbusSans-Bold.afm");

    const auto fonts = root.getChildFile ("fonts").getFullPathName();
    const juce::StringArray configured { fonts, root.getChildFile ("missing").getFullPathName() };
    EXPECT_EQ (Sorted (FontFolders::WithoutDuplicateType1Copies (configured)),
               (std::set<juce::String> { fonts + "/opentype", fonts + "/truetype", fonts + "/X11/misc",
                                         fonts + "/type1", fonts + "/mixed", fonts + "/own" }));

    // Nothing to leave out: the framework's own reading stays.
    root.getChildFile ("fonts/X11/Type1").deleteRecursively();
    EXPECT_TRUE (FontFolders::WithoutDuplicateType1Copies (configured).isEmpty());
    root.deleteRecursively();
}

TEST (FontFolders, WhatThePathCannotSayOrTheWalkCannotEndLeavesTheFrameworksReading)
{
    const auto root = TestSupport::GetTestRoot().getChildFile ("font-folders-odd");
    struct TCase
    {
        const char* what;
        std::function<juce::StringArray (const juce::File&)> make;
    };
    const TCase cases[] = {
        { "a folder whose name holds the path's separator", [] (const juce::File& fonts)
          {
              Put (fonts, "a;b/Face.ttf");
              return juce::StringArray { fonts.getFullPathName() };
          } },
        { "a link back up the tree", [] (const juce::File& fonts)
          {
              EXPECT_EQ (::symlink (fonts.getFullPathName().toRawUTF8(),
                                    fonts.getChildFile ("opentype/loop").getFullPathName().toRawUTF8()), 0);
              return juce::StringArray { fonts.getFullPathName() };
          } },
        { "one configured folder inside another", [] (const juce::File& fonts)
          {
              return juce::StringArray { fonts.getFullPathName(), fonts.getChildFile ("opentype").getFullPathName() };
          } },
    };
    for (const auto& c : cases)
    {
        root.deleteRecursively();
        const auto fonts = root.getChildFile ("fonts");
        Put (fonts, "opentype/Face.otf");
        Put (fonts, "X11/Type1/Face.pfb");
        EXPECT_TRUE (FontFolders::WithoutDuplicateType1Copies (c.make (fonts)).isEmpty()) << c.what;
    }
    root.deleteRecursively();
}

// On this computer's own fonts: the faces read are the same with and without
// the copies.
TEST (FontFolders, TheInstalledFoldersWithoutTheCopiesGiveEveryFace)
{
    const auto configured = FontFolders::ConfiguredFolders();
    const auto kept = FontFolders::WithoutDuplicateType1Copies (configured);
    if (kept.isEmpty())
        GTEST_SKIP() << "no duplicate Type 1 copies installed";
    juce::StringArray resolved;
    for (const auto& folder : configured)
        if (juce::File::getCurrentWorkingDirectory().getChildFile (folder).isDirectory())
            resolved.add (juce::File::getCurrentWorkingDirectory().getChildFile (folder).getFullPathName());
    const auto before = FacesBelow (resolved);
    EXPECT_FALSE (before.empty());
    EXPECT_EQ (FacesBelow (kept), before);
}
