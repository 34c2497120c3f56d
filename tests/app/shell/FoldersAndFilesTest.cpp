/*
 * Checks how the main controller treats the disk and the debugger port: program folders, sweeping
 * of temporary files, port choice, button overlays and screw heads, and a whole designer start.
 * The tests use real files, sockets and processes, and most of them create a controller, act on it
 * and often look again after its destructor has run. They share process-wide state: an environment
 * variable, the two JVM debug globals, the resource store and the user's application data folder.
 * A test that changes such state therefore sets it up first and puts it back at the end. Overlay
 * tests open the ids file before they load overlays.
 */
#include "ShellTestSupport.h"
#include "runtime/engine/JavaEngineProcessFlags.h"
#include "platform/ProgramFolders.h"
#include "runtime/controls/skins/ResourceManager.h"
#include "support/LogCapture.h"
#include <sys/stat.h>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

using namespace ShellTest;

namespace
{
    // Points the product data root at a fresh folder for one test.
    struct CommonDataRoot
    {
        // Declare this before the controller, so that the variable is set while the controller is
        // built and still set when it is destroyed.
        CommonDataRoot() : root (MakeFolder ("common"))
        {
            ::setenv ("TRELLANE_COMMON_DATA", root.getFullPathName().toRawUTF8(), 1);
        }
        ~CommonDataRoot() { ::unsetenv ("TRELLANE_COMMON_DATA"); }

        juce::File Resources() const { return root.getChildFile ("Ombrix Trellane/resources"); }
        juce::File root;
    };

    // Writes the same small SVG text whatever the extension, so a .png or .jpg made here has the
    // right name but no such picture data. Missing parent folders are created first.
    juce::File WriteImage (const juce::File& file)
    {
        file.getParentDirectory().createDirectory();
        file.replaceWithText ("<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
        return file;
    }

    // Lies in the user's application data folder, outside CommonDataRoot, so a test that needs a
    // fresh start has to delete it itself.
    juce::File OverlayIdsPath()
    {
        return PlatformFolders::GetUserApplicationDataFolder().getChildFile ("Ombrix Trellane/overlay IDs.settings");
    }
}

TEST (ProgramFolders, TheServicesFoldersAreTheProgramFolders)
{
    CommonDataRoot common;
    CMainInterface controller;
    EXPECT_EQ (controller.GetHelpFolder(), ProgramFolders::GetHelpFolder());
    EXPECT_EQ (controller.GetControlSetsFolder(), ProgramFolders::GetControlSetsFolder());
    EXPECT_EQ (controller.GetSkinsFolder(), ProgramFolders::GetSkinsFolder());
    EXPECT_EQ (controller.GetTempFolder(), ProgramFolders::GetTempFolder());
    // Without this check the comparisons above would also pass if both sides ignored the
    // redirected root.
    EXPECT_TRUE (controller.GetHelpFolder().startsWith (common.root.getFullPathName()));
}

TEST (TemporaryFiles, CleaningRemovesOnlyImagesAndModulesAWeekOld)
{
    CMainInterface controller;
    juce::File temp (controller.GetTempFolder());
    auto now = juce::Time::currentTimeMillis();
    auto hoursAgo = [now] (double hours) { return juce::Time (now - (juce::int64) (hours * 3600.0 * 1000.0)); };

    struct Case { const char* name; double ageHours; bool kept; };
    // The limit of a week is 168 hours: 167 stays, 168.5 and 169 go. Age alone is not enough, as
    // the .java file shows, and files in subfolders are left alone however old they are.
    const Case cases[] = {
        { "old.png", 169.0, false },
        { "young.png", 167.0, true },
        { "old.jpg", 500.0, false },
        { "old.module", 168.5, false },
        { "old.java", 500.0, true },
        { "nested/old.png", 500.0, true },
    };
    for (const auto& c : cases)
    {
        auto file = temp.getChildFile (c.name);
        file.getParentDirectory().createDirectory();
        file.replaceWithText ("x");
        ASSERT_TRUE (file.setLastModificationTime (hoursAgo (c.ageHours)));
    }
    // A folder that has an image's name and is old enough must survive, so the sweep has to tell
    // files from folders.
    auto folderLikeImage = temp.getChildFile ("folder.png");
    folderLikeImage.createDirectory();
    folderLikeImage.setLastModificationTime (hoursAgo (500.0));

    controller.CleanTempFolder();

    for (const auto& c : cases)
        EXPECT_EQ (temp.getChildFile (c.name).existsAsFile(), c.kept) << c.name;
    EXPECT_TRUE (folderLikeImage.isDirectory());
    temp.deleteRecursively();
}

// A link planted where the temporary folder goes, or another user's folder
// open to all there, is never swept: the start names it and sweeps the
// user's own folder beside it instead.
TEST (TemporaryFiles, TheSweepNeverReachesThroughALinkOrIntoAnotherUsersFolder)
{
    const auto tmp = MakeFolder ("tmp-of-its-own");
    // Moves the temporary folder for this test only, so that the planted link and folders never
    // touch the real one.
    TestSupport::ScopedTemporaryFolder scoped (tmp);
    // The usual folder has a fixed name that any user could take first; the fallback beside it
    // ends in the user's number, for example OmbrixTrellane-1000.
    const auto shared = tmp.getChildFile ("OmbrixTrellane");
    const auto own = tmp.getChildFile ("OmbrixTrellane-" + juce::String ((int) ::geteuid()));
    const auto weekAgo = juce::Time (juce::Time::currentTimeMillis() - (juce::int64) 500 * 3600 * 1000);
    // Makes a file that the sweep would delete if it reached it, so that survival can only mean
    // the folder was not swept. 500 hours is almost 21 days.
    auto oldFile = [&weekAgo] (const juce::File& file)
    {
        EXPECT_TRUE (file.replaceWithText ("x"));
        EXPECT_TRUE (file.setLastModificationTime (weekAgo));
        return file;
    };

    const auto pictures = MakeFolder ("home-pictures");
    const auto picture = oldFile (pictures.getChildFile ("a.jpg"));
    // The temporary folder's name now leads to the pictures folder, where an old .jpg waits that
    // matches the sweep's rules.
    ASSERT_TRUE (pictures.createSymbolicLink (shared, true));
    ASSERT_TRUE (own.createDirectory());
    ::chmod (own.getFullPathName().toRawUTF8(), 0700);
    // The private mode set just above matters: a folder that others may enter is not swept, as the
    // end of this test shows.
    const auto ownOld = oldFile (own.getChildFile ("old.png"));
    {
        LogCapture log;
        CMainInterface controller;
        controller.CleanTempFolder();
        EXPECT_TRUE (log.Contains ("Temporary folder: folder <" + shared.getFullPathName() + "> is a symbolic link; using <"
                                   + own.getFullPathName() + ">")) << log.Lines().joinIntoString ("\n");
    }
    EXPECT_TRUE (picture.existsAsFile()) << "nothing is deleted through the link";
    EXPECT_FALSE (ownOld.exists()) << "the user's own folder is swept";

    // Deletes the link itself and not the folder it points to, which frees the name for the next
    // arrangement.
    ASSERT_TRUE (shared.deleteFile());
    // Giving a folder to another user takes root rights, hence the message if this fails.
    ASSERT_TRUE (TestSupport::PlantForeignFolder (shared)) << "the tests run as root";
    const auto theirs = oldFile (shared.getChildFile ("b.module"));
    {
        LogCapture log;
        CMainInterface controller;
        controller.CleanTempFolder();
        EXPECT_TRUE (log.Lines().joinIntoString ("\n").contains ("Temporary folder: folder <" + shared.getFullPathName()
                                                                + "> belongs to another user")) << log.Lines().joinIntoString ("\n");
        EXPECT_EQ (controller.GetTempFolder(), own.getFullPathName());
    }
    EXPECT_TRUE (theirs.existsAsFile()) << "another user's folder is not swept";

    // Nor is a folder of this user's that others may enter, whoever asks.
    const auto open = MakeFolder ("open-to-all");
    ::chmod (open.getFullPathName().toRawUTF8(), 0777);
    const auto kept = oldFile (open.getChildFile ("c.jpg"));
    // Called directly on the folder, past the choice of the temporary folder, to show that the
    // sweep makes this check itself.
    CMainInterface::CleanFolderOfOldFiles (open, juce::Time::currentTimeMillis());
    EXPECT_TRUE (kept.existsAsFile());
}

TEST (TemporaryFiles, FilesRegisteredForExitAreDeletedOnce)
{
    auto folder = MakeFolder ("exit");
    auto a = folder.getChildFile ("a.png"), b = folder.getChildFile ("b.png"), kept = folder.getChildFile ("kept.png");
    for (auto& f : { a, b, kept })
        f.replaceWithText ("x");
    auto subFolder = folder.getChildFile ("sub");
    subFolder.createDirectory();

    {
        // The controller deletes them as it goes.
        CMainInterface controller;
        // Covers the awkward entries: a file registered twice, a file already gone by the time of
        // deletion, a folder, and a path that never existed. None may disturb the deletion of the
        // others.
        controller.AddFileToDeleteOnExit (a.getFullPathName());
        controller.AddFileToDeleteOnExit (a.getFullPathName());
        controller.AddFileToDeleteOnExit (b.getFullPathName());
        controller.AddFileToDeleteOnExit (subFolder.getFullPathName());
        controller.AddFileToDeleteOnExit (folder.getChildFile ("never-there.png").getFullPathName());
        b.deleteFile();
        // Registering alone deletes nothing; the file goes only with the controller.
        EXPECT_TRUE (a.existsAsFile());
    }

    EXPECT_FALSE (a.exists());
    EXPECT_TRUE (kept.existsAsFile());
    EXPECT_TRUE (subFolder.isDirectory());
}

TEST (DebuggerPort, SearchSkipsHeldPortsOnLoopback)
{
    // Find three consecutive free ports, hold the first two, and expect the third.
    for (int attempt = 0; attempt < 20; ++attempt)
    {
        // Gives a base from 20000 to 49999, so that the ports above it stay well below the limit
        // of 65535.
        auto base = 20000 + juce::Random::getSystemRandom().nextInt (30000);
        juce::StreamingSocket first, second;
        // Binding proves that a port was free and holds it as well. If either is taken, the next
        // attempt tries another base.
        if (! first.createListener (base, "127.0.0.1") || ! second.createListener (base + 1, "127.0.0.1"))
            continue;

        auto found = CMainInterface::FindFreePort (base);
        if (found != base + 2)
        {
            // Tells a wrong answer from bad luck: if the third port can be bound here, the search
            // passed over a free port. If not, another program holds it and the attempt says
            // nothing.
            juce::StreamingSocket third;
            if (third.createListener (base + 2, "127.0.0.1"))
                FAIL() << "port " << base + 2 << " was free but the search answered " << found;
            continue; // someone else holds it: try another range
        }
        SUCCEED();
        return;
    }
    FAIL() << "no free range of three ports found";
}

// Two designers starting at the same moment both find the first port free;
// the one that chose it first keeps it until its process ends, and the other
// passes over it although nothing is bound there yet.
TEST (DebuggerPort, APortAnotherProcessChoseIsPassedOverUntilThatProcessEnds)
{
    for (int attempt = 0; attempt < 20; ++attempt)
    {
        const auto base = 20000 + juce::Random::getSystemRandom().nextInt (30000);
        {
            // Bound only to see that both ports are free. The sockets close with this block, so
            // nothing listens on either port when the search runs.
            juce::StreamingSocket first, second;
            if (! first.createListener (base, "127.0.0.1") || ! second.createListener (base + 1, "127.0.0.1"))
                continue;
        }

        // The other designer: a process of its own, which chooses and then
        // waits until it is told to end.
        int answer[2], hold[2];
        // The first pipe carries the child's choice to the parent. Nothing is ever written to the
        // second; closing its writing end is the signal to end.
        ASSERT_EQ (::pipe (answer), 0);
        ASSERT_EQ (::pipe (hold), 0);
        const pid_t other = ::fork();
        ASSERT_GE (other, 0);
        // The child first closes the pipe ends it does not use. If it kept its own copy of the
        // writing end of hold, its last read would never see the end of the pipe.
        if (other == 0)
        {
            ::close (answer[0]);
            ::close (hold[1]);
            const int chosen = CMainInterface::FindFreePort (base);
            if (::write (answer[1], &chosen, sizeof (chosen)) != (ssize_t) sizeof (chosen))
                ::_exit (1);
            char end;
            // Blocks while the parent keeps its end open and returns 0 once that is closed. The
            // child then leaves through _exit, which skips the exit handlers and destructors it
            // inherited from the test process.
            while (::read (hold[0], &end, 1) > 0) {}
            ::_exit (0);
        }
        ::close (answer[1]);
        ::close (hold[0]);
        int otherChose = -1;
        // The parent has closed its copy of the writing end, so a child that dies early makes this
        // read return short instead of waiting for ever.
        const bool heard = ::read (answer[0], &otherChose, sizeof (otherChose)) == (ssize_t) sizeof (otherChose);
        ::close (answer[0]);

        // Must run before hold is closed, while the child still lives and its claim counts.
        const int whileOtherLives = heard ? CMainInterface::FindFreePort (base) : -1;
        ::close (hold[1]);
        // Waiting for the child makes sure that its process has ended before the last search
        // expects the port to be free again.
        int status = 0;
        ::waitpid (other, &status, 0);

        if (otherChose != base)
            continue;   // someone else took the port in between: another range
        // The child has claimed base, so the next port is the right answer. Any other is a failure
        // only if that next port can be bound now.
        if (whileOtherLives != base + 1)
        {
            juce::StreamingSocket next;
            if (next.createListener (base + 1, "127.0.0.1"))
                FAIL() << "port " << base << " was chosen by another process, " << base + 1
                       << " was free, and the search answered " << whileOtherLives;
            continue;
        }
        EXPECT_EQ (CMainInterface::FindFreePort (base), base) << "the claim ends with its process";
        return;
    }
    FAIL() << "no free range of two ports found";
}

TEST (DebuggerPort, SearchRefusesAStartThatWouldOverflow)
{
    // This start lies 9999 below the largest int, so adding 10000 would already overflow. The
    // second start is the largest int itself.
    EXPECT_EQ (CMainInterface::FindFreePort (2147473648), -1);
    EXPECT_EQ (CMainInterface::FindFreePort (std::numeric_limits<int>::max()), -1);
}

TEST (DebuggerPort, AssignmentSetsTheEngineSettingsOnce)
{
    LogCapture log;
    struct Case { CMainInterface::ProcessRole role; int start; };
    for (auto c : { Case { CMainInterface::ProcessRole::designer, 9010 }, Case { CMainInterface::ProcessRole::debugClient, 9009 } })
    {
        // These are globals that outlive a controller, so each role starts from the unassigned
        // state and not from what the previous one left.
        jvmDebugPort = -1;
        jvmDebugAgentEnabled = false;
        CMainInterface controller (c.role);
        EXPECT_EQ (controller.GetDebuggerPort(), -1);
        controller.AssignDebuggerPort();
        auto port = controller.GetDebuggerPort();
        // Not an exact match, because the first port of the range may be in use on the machine
        // that runs the tests.
        EXPECT_GE (port, c.start);
        EXPECT_EQ (jvmDebugPort, port);
        EXPECT_TRUE (jvmDebugAgentEnabled);
        EXPECT_TRUE (log.Text().contains ("assigning debugger port " + juce::String (port) + "\r\n"));

        controller.AssignDebuggerPort();
        EXPECT_EQ (controller.GetDebuggerPort(), port);
    }
    jvmDebugPort = -1;
    jvmDebugAgentEnabled = false;
}

TEST (Overlays, IdsPersistBetweenRunsAndBuiltInOverlaysWin)
{
    CommonDataRoot common;
    OverlayIdsPath().deleteFile();
    auto labels = common.Resources().getChildFile ("buttons/labels");
    CMainInterface probe;
    juce::File userOverlays (ProgramFolders::GetUserOverlaysFolder());
    // Lies outside the redirected root, so files from an earlier run could still be there and
    // change the count.
    userOverlays.deleteRecursively();

    WriteImage (labels.getChildFile ("Play.svg"));
    WriteImage (labels.getChildFile ("stop.png"));
    labels.getChildFile ("notes.txt").replaceWithText ("not an image");
    WriteImage (userOverlays.getChildFile ("play.SVG"));
    WriteImage (userOverlays.getChildFile ("mine.jpg"));

    juce::HashMap<juce::String, juce::String> firstIds;
    {
        CMainInterface controller;
        controller.OpenOverlayIdsFile();
        controller.LoadOverlays();
        // Five files give three overlays: the text file is not an image, and the user's play.SVG
        // loses to the built-in Play.svg because names are compared ignoring case.
        ASSERT_EQ (controller.GetNumButtonOverlays(), 3);
        for (int i = 0; i < controller.GetNumButtonOverlays(); ++i)
        {
            auto* overlay = controller.GetButtonOverlay (i);
            firstIds.set (overlay->name, overlay->id.toString());
            EXPECT_EQ (ResourceManager::GetInstance()->GetUseCount (overlay->id), 1);
            EXPECT_EQ (overlay->bUser, overlay->name == "mine.jpg") << overlay->name;
        }
        EXPECT_TRUE (firstIds.contains ("Play.svg"));
        EXPECT_FALSE (firstIds.contains ("play.SVG"));

        // A picture the user browsed for. It can be found by name like the others but must not get
        // a line in the ids file, as checked after the controller is gone.
        auto* browsed = new OverlayRecord();
        browsed->path = WriteImage (MakeFolder ("browsed").getChildFile ("picked.svg")).getFullPathName();
        browsed->name = "picked.svg";
        browsed->bUser = browsed->bBrowsed = true;
        ResourceManager::GetInstance()->AddImageFile (browsed->path, browsed->id);
        controller.AddButtonOverlay (browsed);
        // Null is accepted and must leave the list usable.
        controller.AddButtonOverlay (nullptr);
        EXPECT_EQ (controller.GetUUIDOfButtonOverlay ("PICKED.svg", false), browsed->id);
    }
    EXPECT_EQ (ResourceManager::GetInstance()->GetNumResources(), 0) << "every use given back at teardown";

    // Read only after the controller has gone, so this sees what is really on disk for the next
    // run.
    auto ids = OpenFile (OverlayIdsPath());
    EXPECT_EQ (ids->getAllProperties().size(), 3);
    EXPECT_FALSE (ids->containsKey ("picked.svg"));
    // A juce::Uuid is written as 32 hex digits without dashes.
    EXPECT_EQ (ids->getValue ("stop.png").length(), 32);

    {
        CMainInterface controller;
        controller.OpenOverlayIdsFile();
        controller.LoadOverlays();
        for (int i = 0; i < controller.GetNumButtonOverlays(); ++i)
        {
            auto* overlay = controller.GetButtonOverlay (i);
            // The map answers an unknown name with an empty string, so an overlay that was not
            // there in the first run fails here too.
            EXPECT_EQ (overlay->id.toString(), firstIds[overlay->name]) << overlay->name;
        }
    }

    // With the file gone there is nothing to read the ids from, so the same images must get new
    // ones. This shows that ids come from the file and are not derived from names or paths.
    OverlayIdsPath().deleteFile();
    CMainInterface controller;
    controller.OpenOverlayIdsFile();
    controller.LoadOverlays();
    for (int i = 0; i < controller.GetNumButtonOverlays(); ++i)
        EXPECT_NE (controller.GetButtonOverlay (i)->id.toString(), firstIds[controller.GetButtonOverlay (i)->name]);
    userOverlays.deleteRecursively();
}

TEST (Overlays, LookupsByNameIdAndPath)
{
    CommonDataRoot common;
    auto labels = common.Resources().getChildFile ("buttons/labels");
    auto play = WriteImage (labels.getChildFile ("play.svg"));

    LogCapture log;
    CMainInterface controller;
    controller.OpenOverlayIdsFile();
    controller.LoadOverlays();
    ASSERT_EQ (controller.GetNumButtonOverlays(), 1);
    auto id = controller.GetButtonOverlay (0)->id;

    EXPECT_EQ (controller.GetUUIDOfButtonOverlay ("no such overlay", true), juce::Uuid::null());
    EXPECT_EQ (controller.GetUUIDOfButtonOverlay (play.getFullPathName(), true), id);
    // Passing true asks for a use of the image on the caller's behalf: the count rises from the
    // controller's 1 to 2, and the caller has to release it, as the next line does.
    EXPECT_EQ (ResourceManager::GetInstance()->GetUseCount (id), 2);
    ResourceManager::GetInstance()->ReleaseResource (id);
    EXPECT_FALSE (log.Text().contains ("GetUUIDOfButtonOverlay"));

    // The store lost the image: it is added again under the same id.
    ResourceManager::GetInstance()->ReleaseResource (id);
    EXPECT_EQ (controller.GetUUIDOfButtonOverlay ("PLAY.SVG", false), id);
    EXPECT_NE (ResourceManager::GetInstance()->FindResource (id, false), nullptr);
    EXPECT_TRUE (log.Text().contains ("GetUUIDOfButtonOverlay: adding resource that should have already been added, <"
                                      + play.getFullPathName() + ">, id = <" + id.toString() + ">"));

    EXPECT_EQ (controller.GetOverlayName (id), "play.svg");
    EXPECT_EQ (controller.GetResourceFileName (id, false), play.getFullPathName());
    // A default-made juce::Uuid is random, not null, so this looks up an id that no overlay has.
    EXPECT_EQ (controller.GetOverlayName (juce::Uuid()), juce::String());
    EXPECT_EQ (controller.GetResourceFileName (juce::Uuid(), false), juce::String());
}

TEST (ScrewHeads, OnlyPresentFilesAreListed)
{
    CommonDataRoot common;
    auto screws = common.Resources().getChildFile ("screws");
    WriteImage (screws.getChildFile ("screw-head-02-new.svg"));
    WriteImage (screws.getChildFile ("screw-head-05-worn.svg"));
    // Present and named like the others, yet not counted below, so the loader does not take every
    // file that fits the pattern.
    WriteImage (screws.getChildFile ("screw-head-07-new.svg"));

    CMainInterface controller;
    controller.LoadScrewHeads();
    ASSERT_EQ (controller.GetNumNewScrewHeads(), 1);
    ASSERT_EQ (controller.GetNumWornScrewHeads(), 1);
    EXPECT_EQ (controller.GetNewScrewHead (0)->path, screws.getChildFile ("screw-head-02-new.svg").getFullPathName());
    EXPECT_TRUE (controller.GetNewScrewHead (0)->name.isEmpty());
    // An index outside the list, at either end, answers null. Index 1 is the first one past the
    // single worn head.
    EXPECT_EQ (controller.GetWornScrewHead (1), nullptr);
    EXPECT_EQ (controller.GetNewScrewHead (-1), nullptr);
}

TEST (DesignerStartUp, LogsPortAndResourcesAreSetUpAndTornDown)
{
    CommonDataRoot common;
    WriteImage (common.Resources().getChildFile ("buttons/labels/play.svg"));
    WriteImage (common.Resources().getChildFile ("screws/screw-head-01-worn.svg"));
    common.Resources().getChildFile ("knobs/round").createDirectory();

    auto productFolder = PlatformFolders::GetUserApplicationDataFolder().getChildFile ("Ombrix Trellane");
    productFolder.deleteRecursively();
    productFolder.createDirectory();
    // Written before the controller is created, so that the start finds an existing settings file.
    OpenFile (productFolder.getChildFile ("Ombrix Trellane.settings"))->setValue ("enable auto complete", true);
    jvmDebugPort = -1;
    jvmDebugAgentEnabled = false;

    auto log = productFolder.getChildFile ("Trellane.log");
    {
        CMainInterface controller (CMainInterface::ProcessRole::designer, "project.obxm");
        controller.StartDesigner();
        EXPECT_NE (GetProcessLogger(), nullptr);
        EXPECT_EQ (juce::Logger::getCurrentLogger(), GetProcessLogger());
        EXPECT_GE (controller.GetDebuggerPort(), 9010);
        EXPECT_TRUE (jvmDebugAgentEnabled);
        EXPECT_EQ (controller.GetNumButtonOverlays(), 1);
        EXPECT_EQ (controller.GetNumWornScrewHeads(), 1);
        // The folder is empty, so subfolders of the resources are searched whether or not they
        // hold images yet.
        EXPECT_TRUE (controller.GetResourceManager()->GetSearchFolders()
                         .contains (common.Resources().getChildFile ("knobs/round").getFullPathName()));
    }
    // The controller installed the logger and must remove it as well. JUCE keeps only a plain
    // pointer, which would otherwise lead to a destroyed object.
    EXPECT_EQ (GetProcessLogger(), nullptr);
    EXPECT_EQ (juce::Logger::getCurrentLogger(), nullptr);

    // Read after the controller has gone, when its logger can write nothing more.
    auto text = log.loadFileAsString();
    for (auto* line : { " Trellane version : 2.9.2\r\n", " command line = <project.obxm>\r\n", " assigning debugger port " })
        EXPECT_TRUE (text.contains (line)) << line;
    EXPECT_TRUE (OpenFile (productFolder.getChildFile ("overlay IDs.settings"))->containsKey ("play.svg"));

    jvmDebugPort = -1;
    jvmDebugAgentEnabled = false;
}

// Once a port is chosen, asking again (each background build does) neither
// searches nor re-makes the engine: the log names the port once.
TEST (DebuggerPort, ASecondAssignmentChoosesNothingAgain)
{
    LogCapture log;
    jvmDebugPort = -1;
    jvmDebugAgentEnabled = false;
    {
        CMainInterface controller (CMainInterface::ProcessRole::designer);
        controller.AssignDebuggerPort();
        const auto port = controller.GetDebuggerPort();
        ASSERT_GT (port, 0);
        // Cleared by hand as a trap: an assignment that wrote the engine's settings again would
        // turn it back to true, and the last expectation would see it.
        jvmDebugAgentEnabled = false;
        controller.AssignDebuggerPort();
        controller.AssignDebuggerPort();
        int lines = 0;
        // Counts lines instead of searching the text, because a repeated assignment would log the
        // same port and a plain search could not tell one line from three.
        for (auto& line : log.Lines())
            lines += line.startsWith ("assigning debugger port") ? 1 : 0;
        EXPECT_EQ (1, lines);
        EXPECT_FALSE (jvmDebugAgentEnabled) << "the engine's settings were written again";
    }
    jvmDebugPort = -1;
    jvmDebugAgentEnabled = false;
}
