/*
 * Builds a small folder tree under the test root and holds FindChildFolders to what
 * juce::File::findChildFiles returns for it, element by element, so order counts as well as
 * content. An empty folder, a missing path and a plain file must each give an empty list. The tree
 * is deleted before the test as well as after, so remains of a run that stopped early do not
 * disturb the next.
 */
#include "platform/FolderListing.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <unistd.h>

TEST (FolderListing, ChildFoldersAreTheFrameworksInItsOrder)
{
    auto root = TestSupport::GetTestRoot().getChildFile ("folder-listing");
    root.deleteRecursively();
    auto folder = root.getChildFile ("resources");
    for (auto name : { "knobs", ".hidden", "with space", "b", "a" })
        ASSERT_TRUE (folder.getChildFile (name).createDirectory().wasOk());
    ASSERT_TRUE (folder.getChildFile ("knobs/inner").createDirectory().wasOk());
    for (auto name : { "picture.png", "skin.xml", ".hidden-file" })
        ASSERT_TRUE (folder.getChildFile (name).replaceWithText ("x"));
    // Links: to a folder (listed), to a file and to nothing (not listed).
    ASSERT_EQ (::symlink (root.getChildFile ("outside").getFullPathName().toRawUTF8(),
                          folder.getChildFile ("link-to-folder").getFullPathName().toRawUTF8()), 0);
    ASSERT_TRUE (root.getChildFile ("outside").createDirectory().wasOk());
    ASSERT_EQ (::symlink ("picture.png", folder.getChildFile ("link-to-file").getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (::symlink ("missing", folder.getChildFile ("broken-link").getFullPathName().toRawUTF8()), 0);

    const auto expected = folder.findChildFiles (juce::File::findDirectories, false, "*");
    const auto found = FindChildFolders (folder);
    // Five plain folders and link-to-folder make six; knobs/inner lies one level deeper and is
    // left out.
    ASSERT_EQ (found.size(), 6);
    EXPECT_EQ (found, expected);

    EXPECT_TRUE (FindChildFolders (folder.getChildFile ("a")).isEmpty());
    EXPECT_TRUE (FindChildFolders (folder.getChildFile ("missing")).isEmpty());
    EXPECT_TRUE (FindChildFolders (folder.getChildFile ("picture.png")).isEmpty());
    root.deleteRecursively();
}
