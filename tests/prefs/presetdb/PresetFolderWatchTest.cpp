// The folder watch that answers the preset records' file questions: after
// every kind of change, made by this process or another, with no wait in
// between, its answers are the file system's, and a folder it knows is
// answered from memory.

#include "PresetDBTestSupport.h"
#include "prefs/presetdb/PresetFolderWatch.h"
#include "prefs/presetdb/PresetPaths.h"

#include <functional>

namespace
{
juce::File Touch (const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithText ("x");
    return file;
}

// Every path's answers, the watch's own (when it knows) and the combined
// one, against juce::File's.
void ExpectTheFileSystemsAnswers (const juce::Array<juce::File>& paths, const juce::String& step)
{
    for (auto& file : paths)
    {
        const auto* path = file.getFullPathName().toRawUTF8();
        const auto isFile = PresetFolderWatch::IsFile (path), isFolder = PresetFolderWatch::IsFolder (path);
        if (isFile != PresetFolderWatch::unknown)
        {
            EXPECT_EQ (isFile == PresetFolderWatch::yes, file.existsAsFile()) << step << ": " << path;
        }
        if (isFolder != PresetFolderWatch::unknown)
        {
            EXPECT_EQ (isFolder == PresetFolderWatch::yes, file.isDirectory()) << step << ": " << path;
        }
        EXPECT_EQ (PresetPaths::IsExistingFile (path), file.existsAsFile()) << step << ": " << path;
        EXPECT_EQ (PresetPaths::IsExistingFolder (path), file.isDirectory()) << step << ": " << path;
    }
}
}

TEST (PresetFolderWatch, AnswersFollowEveryChangeAtOnce)
{
    const auto root = TestSupport::GetTestRoot().getChildFile ("watched");
    root.deleteRecursively();
    const auto pads = root.getChildFile ("Pads"), warm = pads.getChildFile ("Warm");
    const auto soft = Touch (warm.getChildFile ("Soft.ombrixpreset"));
    const auto hard = warm.getChildFile ("Hard.ombrixpreset");
    const auto target = Touch (root.getChildFile ("target.ombrixpreset"));
    const auto link = warm.getChildFile ("Link.ombrixpreset");
    const juce::Array<juce::File> paths { soft, hard, link, warm, pads, target,
                                          pads.getChildFile ("Cold/Soft.ombrixpreset"),
                                          root.getChildFile ("Moved/Warm/Soft.ombrixpreset"),
                                          root.getChildFile ("Renamed/Soft.ombrixpreset") };
    ExpectTheFileSystemsAnswers (paths, "at first");
    // A file that stands still is answered from memory.
    EXPECT_EQ (PresetFolderWatch::IsFile (soft.getFullPathName().toRawUTF8()), PresetFolderWatch::yes);
    EXPECT_EQ (PresetFolderWatch::IsFile (hard.getFullPathName().toRawUTF8()), PresetFolderWatch::no);

    const auto shell = [] (const juce::String& command) { EXPECT_EQ (std::system (command.toRawUTF8()), 0) << command; };
    const auto quoted = [] (const juce::File& file) { return file.getFullPathName().quoted(); };
    const std::pair<const char*, std::function<void()>> changes[] = {
        { "a file deleted", [&] { soft.deleteFile(); } },
        { "a file made", [&] { Touch (hard); Touch (soft); } },
        { "a file replaced by a folder", [&] { hard.deleteFile(); hard.createDirectory(); } },
        { "a link to a file", [&] { EXPECT_TRUE (target.createSymbolicLink (link, true)); } },
        { "the link's target deleted", [&] { target.deleteFile(); } },
        { "the category renamed", [&] { warm.moveFileTo (root.getChildFile ("Renamed")); } },
        { "the category back", [&] { root.getChildFile ("Renamed").moveFileTo (warm); } },
        { "the collection renamed by another process", [&] { shell ("mv " + quoted (pads) + " " + quoted (root.getChildFile ("Moved"))); } },
        { "the collection back by another process", [&] { shell ("mv " + quoted (root.getChildFile ("Moved")) + " " + quoted (pads)); } },
        { "a file deleted by another process", [&] { shell ("rm " + quoted (soft)); } },
        { "the folder above the root renamed", [&] { root.moveFileTo (root.getSiblingFile ("watched-away")); } },
        { "and back", [&] { root.getSiblingFile ("watched-away").moveFileTo (root); } },
        { "the collection replaced by a file", [&] { pads.deleteRecursively(); pads.replaceWithText ("x"); } },
    };
    for (auto& [step, change] : changes)
    {
        change();
        ExpectTheFileSystemsAnswers (paths, step);
    }
    root.deleteRecursively();
}

TEST (PresetFolderWatch, CrowdedFoldersAndMissingOnesStayTrue)
{
    const auto root = TestSupport::GetTestRoot().getChildFile ("watched-crowd");
    root.deleteRecursively();
    const auto crowd = root.getChildFile ("Crowd");
    crowd.createDirectory();
    juce::Array<juce::File> paths;
    for (int i = 0; i < 300; ++i)
        paths.add (Touch (crowd.getChildFile ("A preset with a rather long name number " + juce::String (i) + ".ombrixpreset")));
    // A factory copy's place whose folders are all missing, asked about again
    // and again as the records do.
    const auto missing = root.getChildFile ("Factory/Pads/Warm/Soft.ombrixpreset");
    paths.add (missing);
    ExpectTheFileSystemsAnswers (paths, "at first");
    ExpectTheFileSystemsAnswers (paths, "asked again");

    // Most names go (their text is then given back), some come, one comes
    // back: every answer stays the file system's.
    for (int i = 0; i < 250; ++i)
        paths[(i * 7) % 300].deleteFile();   // scattered over the folder's table
    for (int i = 300; i < 320; ++i)
        paths.add (Touch (crowd.getChildFile ("A preset with a rather long name number " + juce::String (i) + ".ombrixpreset")));
    Touch (paths[7]);
    ExpectTheFileSystemsAnswers (paths, "after the removals");

    Touch (missing);
    ExpectTheFileSystemsAnswers (paths, "the missing copy made");
    root.getChildFile ("Factory").deleteRecursively();
    ExpectTheFileSystemsAnswers (paths, "its folders gone");
    root.deleteRecursively();
}
