#include "app/shell/OmbrixDevEnvApplication.h"
#include "app/shell/CEngineEarlyStart.h"
#include "app/shell/TerminationSignals.h"
#include "callbacks/OmbrixCallbacks.h"
#include "host/audio/JackMessages.h"
#include "host/ui/FontListPreload.h"
#include "platform/DisplayCheck.h"
#include "platform/ParentProcessWatch.h"
#include "platform/PictureTrial.h"
#include "platform/PlatformFolders.h"
#include "platform/ProcessAllocator.h"
#include "platform/ProgramFolders.h"
#include "source/ApiCatalogue.h"
#include "ui/helpers/ModalWindowStacking.h"
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
    // A user the system does not know, run without HOME, has no home folder:
    // every folder of the user's then comes from one fallback in the
    // temporary folder, which HOME names from here on, so that the
    // framework, the virtual machine and the test client find the same
    // folders. The user is told where they are, and that the system may
    // empty it. Without even the fallback the program says why and ends:
    // its settings, log and work would have no place. Before any thread.
    bool TakeUserHome (const juce::String& program)
    {
        const auto home = PlatformFolders::FindUserHome();
        if (home.source == PlatformFolders::THome::TSource::environment
            || home.source == PlatformFolders::THome::TSource::passwordDatabase)
            return true;
        juce::String text;
        if (home.source == PlatformFolders::THome::TSource::fallback)
        {
            ::setenv ("HOME", home.folder.getFullPathName().toRawUTF8(), 1);
            text << program << ": no home folder (" << home.whyNot << "): the user's folders are kept in "
                 << home.folder.getFullPathName() << ", which the system may empty.\n";
        }
        else
        {
            text << program << ": no home folder: " << home.whyNot << ".\n"
                 << program << " keeps its settings, log and work in the user's home folder.\n"
                 << "Set HOME to a folder of this user's own and start it again.\n";
        }
        std::fputs (text.toRawUTF8(), stderr);
        std::fflush (stderr);
        return home.source == PlatformFolders::THome::TSource::fallback;
    }
}


int RunProgramMain (int argc, char* argv[], juce::JUCEApplicationBase* (*createApplication)())
{
    if (argc > 1 && std::strcmp (argv[1], PictureTrial::childArgument) == 0)
        return PictureTrial::RunChild (argc, argv);
    PictureTrial::TurnOn();
    juce::JUCEApplicationBase::createInstance = createApplication;
    return juce::JUCEApplicationBase::main (argc, (const char**) argv);
}

OmbrixDevEnvApplication::OmbrixDevEnvApplication()
{
    ProcessAllocator::MergeFreedBlocksAtOnce();
    InstallTerminationHandlers();
    InstallOmbrixCallbacks();
    // Requests are looked for from the start: the start-up itself may wait in
    // an alert (an unreadable project on the command line) long after they
    // begin to be queued, and its modal loop runs this timer too.
    startTimer (terminationPollMs);
}

OmbrixDevEnvApplication::~OmbrixDevEnvApplication()
{
    mainWindow.reset();
    // A program that quits before any font is used still waits for the
    // fonts' look-through it began.
    FontListPreload::WaitUntilDone();
}

const juce::String OmbrixDevEnvApplication::getApplicationName()    { return "Ombrix Trellane"; }
const juce::String OmbrixDevEnvApplication::getApplicationVersion() { return CMainInterface::versionText; }

void OmbrixDevEnvApplication::initialise (const juce::String& commandLine)
{
    // This process is the program: as a test client, its own output is its log's.
    CMainInterface::SetClientStreamsGoToLog (true);
    // Before any audio device is looked for: the sound server's library
    // would otherwise print into the middle of a module's own lines.
    JackMessages::SendToLog();
    // The desktop is asked for its screens and theme through child processes
    // that the framework forks and that allocate before they run their
    // program. An allocator that is not fork-safe (a sanitizer's) leaves such
    // a child stuck for good when another thread allocated at that moment, so
    // under a sanitizer the desktop is asked before any other thread runs.
    // The designer asks first too: its first paint waits for the desktop's
    // answer (the framework sleeps until the theme's child process ends) and
    // for the fonts, never for its engine, and begun beside the engine's
    // start that child shared a small machine's processors with it and took
    // twice as long. A test client's rack needs its engine, which begins
    // first there, the desktop's questions running beside it.
#if defined (__SANITIZE_ADDRESS__) || defined (__SANITIZE_THREAD__)
    constexpr bool sanitized = true;
#else
    constexpr bool sanitized = false;
#endif
    const auto role = CMainInterface::ParseRoleArguments (getCommandLineParameterArray());
    // The launcher proxy only runs its command and hands back its status: it
    // makes no window and opens no display (a display that does not answer
    // would hold every background build that runs through it, and one that
    // refuses would fill its output with the display library's complaints).
    if (role.launcherProxy)
    {
        stopTimer();
        setApplicationReturnValue (CMainInterface::RunProxiedCommand (role.proxyCommand));
        quit();
        return;
    }
    // A test client ends in order when its designer goes (a termination
    // request), and at once when the designer went before it could watch.
    if (role.role != CMainInterface::ProcessRole::designer && ! ParentProcessWatch::EndWithParent (SIGTERM))
    {
        std::fputs ("The designer that started this test client has gone; the test client ends.\n", stderr);
        quit();
        return;
    }
    if (! TakeUserHome (PlatformFolders::GetExecutableFile().getFileName()))
    {
        setApplicationReturnValue (PlatformFolders::noHomeExitStatus);
        quit();
        return;
    }
    // A program started without a display (over ssh, from a service) says so
    // and ends before it builds anything that needs one, and before its
    // virtual machine starts.
    if (! DisplayCheck::RequireDisplay (PlatformFolders::GetExecutableFile().getFileName(),
                                                        DisplayCheck::DesignerAdvice()))
    {
        setApplicationReturnValue (DisplayCheck::noDisplayExitStatus);
        quit();
        return;
    }
    const bool desktopBeforeThreads = sanitized || role.role == CMainInterface::ProcessRole::designer;
    if (desktopBeforeThreads)
        juce::Desktop::getInstance().getDisplays();
    // The fonts are looked through while the window, the log and the rack
    // are made, which use none; the first use of a font waits for the end.
    FontListPreload::Start();
    // The designer's library tree is built from the SDK's API tables: they
    // are read while the window, the rack and the module are made.
    if (role.role == CMainInterface::ProcessRole::designer)
        CApiTables::StartPreload (juce::File (ProgramFolders::GetHelpFolder()));
    // The engine of the designer or of a test client starts while its window
    // is made.
    CEngineEarlyStart::BeginForArguments (getCommandLineParameterArray());
    if (! desktopBeforeThreads)
        juce::Desktop::getInstance().getDisplays();
    // An alert opened from a modal dialog stays above it in either program.
    // It makes the desktop, whose theme question waits for a child process:
    // the threads above begin first.
    KeepModalWindowsInNestingOrder();
    mainWindow = std::make_unique<CMainWindow> (getApplicationName(), commandLine, getCommandLineParameterArray());
    mainWindow->SetApplication (this);
}

void OmbrixDevEnvApplication::shutdown()
{
    stopTimer();
    mainWindow.reset();
    // Faces made for a look and feel that was never built go while the
    // framework's font library still stands.
    FontListPreload::DropUntakenFaces();
    CApiTables::DropPreload();
}

void OmbrixDevEnvApplication::systemRequestedQuit()
{
    if (mainWindow != nullptr && ! mainWindow->GetMainInterface().CanQuit())
        return;
    quit();
}

void OmbrixDevEnvApplication::anotherInstanceStarted (const juce::String& commandLine)
{
    if (mainWindow != nullptr)
        mainWindow->AnotherInstanceStarted (commandLine);
}

void OmbrixDevEnvApplication::timerCallback()
{
    // A termination signal cannot be asked whether to save: it ends the
    // program in order, as it always did, and the designer's test client
    // is told to quit as on every other way out.
    if (! TakeTerminationRequest())
        return;
    if (mainWindow != nullptr)
        mainWindow->GetMainInterface().CloseApp (false);
    else
        quit();
}
