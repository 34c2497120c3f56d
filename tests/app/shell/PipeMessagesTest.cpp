// What the test-mode roads of the two processes do with the messages of the
// pipe, hostile ones first: nothing that arrives may close the designer, load
// code from elsewhere or drive deletion with a crafted package name.

#include "app/shell/ShellTestSupport.h"
#include "app/shell/RecordingRoadHost.h"
#include "debugger/CDebugComm.h"
#include "platform/ProgramFolders.h"
#include "web/OmbrixWeb.h"

namespace
{
// The road picks its handler by the number in commandName, not by the tree's type, so tests may
// use types such as "odd" or "m".
juce::ValueTree PipeCode (const char* type, int code)
{
    juce::ValueTree tree (type);
    tree.setProperty ("commandName", code, nullptr);
    return tree;
}

// Wraps a child in the message with code 1. A ValueTree is a shared handle, so callers can append
// further children to the result. A child can have one parent, so each message needs a freshly
// made child.
juce::ValueTree AllSettingsWith (const juce::ValueTree& child)
{
    auto all = PipeCode ("dmcSendAllSettingsToClient", 1);
    all.appendChild (child, nullptr);
    return all;
}
} // namespace

TEST (PipeMessages, HostileMessagesToATestClientAreRefusedWithALogLine)
{
    auto inside = juce::File (ProgramFolders::GetTempFolder()).getChildFile ("Good.module");
    inside.replaceWithText ("x");
    // This file exists too, so its location is the one reason left to refuse it.
    auto outside = ShellTest::MakeFolder ("elsewhere").getChildFile ("Evil.module");
    outside.replaceWithText ("x");

    // One row of the table below: the message and what has to follow from it. A null in notLogged
    // or posted skips that check.
    struct TCase
    {
        const char* what;
        juce::ValueTree message;
        juce::StringArray logged;   // lines of the log, in any order
        const char* notLogged;      // neither logged nor posted
        // The complete list of posted actions, not just one that must be among them.
        const char* posted;
    };
    auto child = [] (const char* type, int code, const char* key, const juce::var& value)
    {
        auto tree = PipeCode (type, code);
        tree.setProperty (key, value, nullptr);
        return tree;
    };
    // An absent property converts to the number 0, and 0 is the code of the module file message.
    // The road therefore has to test for the property before it reads the code.
    juce::ValueTree noCommand ("stray");
    // The tag is never closed, so parsing fails. The block is made with strlen and carries no
    // terminating zero, so its length has to come from the block.
    const char* garbageXml = "<DEVICESETUP unclosed";
    // Most rows wrap their child in the settings message, because a client gets its module path,
    // package name and id that way. The three refused module paths end in "close app" alone, with
    // no launch.
    const TCase cases[] = {
        { "no commandName", noCommand, { "HandleMasterMessage: dropped a message: no commandName in <stray>" }, "close app", nullptr },
        { "code 99", PipeCode ("odd", 99), { "Debugger received undefined message 99" }, nullptr, nullptr },
        { "a child without a command, an unknown child, then a good one",
          [&]
          {
              // The loop over the children has to go on after a bad one: the package name comes
              // third and must still be taken. Were <bad> read as code 0, it would be handled as a
              // module file with no path, and the forbidden log line would appear.
              auto all = AllSettingsWith (juce::ValueTree ("bad"));
              all.appendChild (PipeCode ("unknown", 42), nullptr);
              all.appendChild (child ("test module package name", 14, "package name", "com.maker.osc"), nullptr);
              return all;
          }(),
          { "dmcAllSettings: skipped a child: no commandName in <bad>", "Received dmcPackageName from host via dmcAllSettings" },
          "Debug module file doesn't exist", nullptr },
        { "an empty module path", AllSettingsWith (child ("module file", 0, "module file name", "")),
          { "Debug module file doesn't exist, exiting <>" }, "launchTestModule", "close app" },
        { "a module path outside the program's folders",
          AllSettingsWith (child ("module file", 0, "module file name", outside.getFullPathName())),
          { "Debug module file is outside the program's folders, exiting <" + outside.getFullPathName() + ">" },
          "launchTestModule", "close app" },
        { "a relative module path", AllSettingsWith (child ("module file", 0, "module file name", "../Good.module")),
          { "Debug module file doesn't exist, exiting <../Good.module>" }, "launchTestModule", "close app" },
        { "package ../x", AllSettingsWith (child ("test module package name", 14, "package name", "../x")),
          { "dmcPackageName: <../x> is no Java package name, ignored" }, nullptr, nullptr },
        { "a module id that is no id", AllSettingsWith (child ("test module UUID", 13, "module UUID", "../../etc")),
          { "dmcSetTestModuleUUID: <../../etc> is no module id" }, nullptr, nullptr },
        { "unparsable audio XML",
          AllSettingsWith (child ("audio settings", 2, "audio props", juce::MemoryBlock (garbageXml, strlen (garbageXml)))),
          { "received audio settings, but couldn't initialize pXML" }, "initialize device manager returns", nullptr },
        { "a garbage window state", AllSettingsWith (child ("window state", 16, "dmcWindowState", "fs 1e99 -- \x01")),
          { "Received dmcWindowState from host via dmcAllSettings" }, nullptr, nullptr },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Log, host and road are new for each case, so a line or action left by one row can't
        // satisfy or fail the next.
        LogCapture log;
        RecordingRoadHost host;
        host.client = true;
        CTestModeRoad client (host, nullptr);
        client.HandleMasterMessage (c.message);
        for (auto& line : c.logged)
            EXPECT_TRUE (log.Contains (line)) << line << "\n" << log.Lines().joinIntoString ("\n");
        if (c.notLogged != nullptr)
        {
            // The text is looked for in the log and among the posted actions, since a launch could
            // show in either.
            EXPECT_FALSE (log.Text().contains (c.notLogged));
            EXPECT_FALSE (host.HasAction (c.notLogged));
        }
        if (c.posted != nullptr)
        {
            EXPECT_EQ (juce::StringArray (c.posted), host.Actions());
        }
        // A refused path must not be stored either, or a later step could still pick it up.
        EXPECT_TRUE (client.GetModuleFilePath().isEmpty());
        // Compares with the refused name instead of expecting an empty one, because the third case
        // rightly leaves com.maker.osc behind.
        EXPECT_NE (juce::String ("../x"), client.GetTestPackageName());
    }

    // The good ones are taken.
    RecordingRoadHost host;
    host.client = true;
    CTestModeRoad client (host, nullptr);
    auto package = PipeCode ("test module package name", 14);
    package.setProperty ("package name", "com.maker.osc", nullptr);
    auto all = AllSettingsWith (package);
    // 32 hex digits without dashes is also the form Uuid's toString returns, so the check below
    // can compare the text directly.
    auto id = PipeCode ("test module UUID", 13);
    id.setProperty ("module UUID", "0f1e2d3c4b5a69788796a5b4c3d2e1f0", nullptr);
    all.appendChild (id, nullptr);
    auto file = PipeCode ("module file", 0);
    // An absolute path to an existing file in the program's temp folder, which passes the checks
    // that the refused paths fail.
    file.setProperty ("module file name", inside.getFullPathName(), nullptr);
    all.appendChild (file, nullptr);
    client.HandleMasterMessage (all);
    EXPECT_EQ (juce::String ("com.maker.osc"), client.GetTestPackageName());
    EXPECT_EQ (inside.getFullPathName(), client.GetModuleFilePath());
    EXPECT_EQ (juce::String ("0f1e2d3c4b5a69788796a5b4c3d2e1f0"), client.GetReceivedModuleId().toString());
    // Three children arrive but one action is posted: the module file starts the launch, while
    // package name and id are just stored.
    EXPECT_EQ (juce::StringArray ("launchTestModule"), host.Actions());
}

TEST (PipeMessages, TheDesignerTakesTheClientsPortAndAnswersWithItsSettings)
{
    LogCapture log;
    RecordingRoadHost host;
    host.logForwarding = true;
    CTestModeRoad designer (host, nullptr);
    // setProperty returns a reference to the temporary tree. The lambda's deduced return type
    // drops the reference, so the caller gets its own handle to the same data.
    auto logLine = [] (const char* text) { return PipeCode ("logMsg", 11).setProperty ("log message", text, nullptr); };
    designer.HandleClientMessage (logLine ("before the port"));

    // Without a socket number: no port, forwarding as it was, code 1 all the same.
    designer.HandleClientMessage (PipeCode ("hi there", 6));
    EXPECT_TRUE (log.Contains ("Received dmcHasLaunched from debug client"));
    EXPECT_EQ (juce::StringArray ("dmcSendAllSettingsToClient"), host.Actions());
    EXPECT_TRUE (host.clientPorts.isEmpty());
    EXPECT_TRUE (host.logForwarding);

    // Only a port that can be one reaches the debugger.
    for (auto& value : { juce::var (9011), juce::var (-3), juce::var (70000), juce::var ("x") })
    {
        auto hello = PipeCode ("hi there", 6);
        hello.setProperty ("socket number", value, nullptr);
        designer.HandleClientMessage (hello);
    }
    EXPECT_EQ (juce::Array<int> ({ 9011 }), host.clientPorts);
    EXPECT_TRUE (log.Contains ("dmcHasLaunched: socket number 70000 ignored"));
    // The accepted port switched forwarding off; the greeting without a number had left it on.
    EXPECT_FALSE (host.logForwarding);
    // The client's log lines reach the output only while forwarding is on.
    designer.HandleClientMessage (logLine ("after the port"));
    EXPECT_EQ (host.clientLines, juce::StringArray ("before the port"));

    // A message without a command is dropped on this side as well, and the log names its type.
    designer.HandleClientMessage (juce::ValueTree ("no command"));
    EXPECT_TRUE (log.Contains ("HandleClientMessage: dropped a message: no commandName in <no command>"));
}

// The controller's side of a client's port: its debugger connects there,
// its own port is given up, and the client's log stops being forwarded.
TEST (PipeMessages, TheControllerHandsTheClientsPortToItsDebugger)
{
    // Uses the real interface in place of the recording host, so the effects of the announcement
    // show on the debugger connection itself.
    CMainInterface designer;
    auto hello = PipeCode ("hi there", 6);
    hello.setProperty ("socket number", 9011, nullptr);
    designer.HandleClientMessage (hello);
    EXPECT_EQ (9011, designer.GetDebugComm()->GetPort());
    // -1 means no port is held. The client's port is kept by the debug connection instead.
    EXPECT_EQ (-1, designer.GetDebuggerPort());
    EXPECT_FALSE (designer.IsLogForwardingOn());
}

TEST (PipeMessages, TheSettingsMessageCarriesItsChildrenInOrder)
{
    RecordingRoadHost host;
    CTestModeRoad designer (host, nullptr);
    // Collects the children's codes in the order they stand, so comparing two lists checks the
    // order too. A child without a code would count as 0, like the module file.
    auto codesOf = [] (const juce::ValueTree& message)
    {
        juce::Array<int> codes;
        for (auto child : message)
            codes.add ((int) child["commandName"]);
        return codes;
    };

    // Has to exist before the message is built, since the lines checked below are written during
    // the build.
    LogCapture log;
    host.moduleId = juce::Uuid ("00112233445566778899aabbccddeeff");
    auto plain = designer.BuildAllSettingsMessage();
    EXPECT_EQ (1, (int) plain["commandName"]);
    // Each child is announced in the log, in the order the children go.
    juce::StringArray sent;
    // The filter ignores case because the lines differ in "Sending" and "sending". Four lines
    // match for six children: those with the codes 2, 13, 0 and 3.
    for (auto& line : log.Lines())
        if (line.containsIgnoreCase ("sending dmc"))
            sent.add (line);
    EXPECT_EQ (sent, juce::StringArray ({ " Sending dmcAudioSettings",
                                          "sending dmcSetTestModuleUUID, id = 00112233445566778899aabbccddeeff",
                                          "Sending dmcSetModuleFile", "Sending dmcTestModeSettings to client" }));
    EXPECT_TRUE (plain.hasProperty ("openGL"));
    // The package name (14) and id (13) go before the module file (0), whose arrival makes the
    // client launch. A client working through the children in order then has both when it posts
    // the launch.
    EXPECT_EQ (juce::Array<int> ({ 2, 16, 14, 13, 0, 3 }), codesOf (plain));
    // The child is there even when there is nothing to report; it just lacks the property. The
    // list of codes therefore doesn't depend on a state being known.
    EXPECT_FALSE (plain.getChildWithName ("window state").hasProperty ("dmcWindowState")) << "no state known, none sent";

    // Requesting a profile adds code 19 between the module file and the settings with code 3,
    // which stay last. The rest keeps its order.
    designer.Flags().profileRequested = true;
    EXPECT_EQ (juce::Array<int> ({ 2, 16, 14, 13, 0, 19, 3 }), codesOf (designer.BuildAllSettingsMessage()));
}

TEST (PipeMessages, OnlyJavaPackageNamesCount)
{
    // A single part is enough, and a part may start with an underscore or a dollar sign. Capitals
    // are allowed.
    for (auto* good : { "a", "com.maker.osc", "_x.$y9", "com.Maker" })
        EXPECT_TRUE (CTestModeRoad::IsJavaPackageName (good)) << good;
    // Each part between dots is checked by itself: an empty part, a leading digit, a character
    // outside Java identifiers or a reserved word such as class or null spoils the whole name.
    for (auto* bad : { "", "../x", "a..b", "a.b.", ".a", "class.x", "1a", "a/b", "a b", "x.null" })
        EXPECT_FALSE (CTestModeRoad::IsJavaPackageName (bad)) << bad;
}

TEST (PipeMessages, MessagesQueuedFromAnotherThreadAreHandledInArrivalOrderByOneDrain)
{
    LogCapture log;
    RecordingRoadHost host;
    host.client = true;
    CTestModeRoad client (host, nullptr);
    juce::WaitableEvent queued;
    juce::Thread::launch ([&client, &queued]
    {
        for (int code : { 4, 5, 10 })
            client.QueueMessageFromMaster (PipeCode ("m", code));
        // Signalled after the last message is queued, so once the wait returns all three are in
        // the queue.
        queued.signal();
    });
    ASSERT_TRUE (queued.wait (5000));
    // Queueing posts one action per message and handles nothing yet. The handling is left to the
    // thread that drains.
    EXPECT_EQ (juce::StringArray ({ "queuedMsgFromMaster", "queuedMsgFromMaster", "queuedMsgFromMaster" }), host.Actions());
    // One call empties the queue, although three actions were posted for it. Codes 4, 5 and 10
    // give the last three actions below, in that order.
    client.DrainMasterMessages();
    EXPECT_EQ (juce::StringArray ({ "queuedMsgFromMaster", "queuedMsgFromMaster", "queuedMsgFromMaster",
                                    "dmcQuit sent", "master debug initialized", "master breakpoints set" }), host.Actions());

    auto lines = log.Lines();
    const int quit = lines.indexOf ("Debugger received quit request (dmcQuit) from host");
    const int debug = lines.indexOf ("received dmcMasterHasInitializedDebugging from host");
    const int breakpoints = lines.indexOf ("received dmcMasterHasInitializedBreakpoints from host");
    // indexOf gives -1 for a missing line. With quit at 0 or above, the two comparisons below also
    // prove that the other lines exist.
    ASSERT_GE (quit, 0);
    EXPECT_LT (quit, debug);
    EXPECT_LT (debug, breakpoints);
}

// A client's "dmcCatalogRefreshed" makes the designer read the cache its
// downloads rewrote.
TEST (PipeMessages, ACatalogRefreshedByTheClientIsReadAgain)
{
    LogCapture log;
    // The instance is counted: this reference has to come before GetInstance is used and is given
    // back by Release at the end.
    OmbrixWeb::AddRef();
    auto& catalog = OmbrixWeb::GetInstance()->GetCatalog();
    catalog.InitFolders ("Ombrix Trellane");
    // The counted pointer keeps the object alive while the var made from it shares it.
    juce::DynamicObject::Ptr object = new juce::DynamicObject();
    object->setProperty ("id", "155");
    catalog.ParseProductJSON (juce::var (object.get()));
    ASSERT_TRUE (catalog.WriteCatalog());
    // Empties the catalog in memory, so the one product found later can come only from the file
    // just written.
    catalog.Clear();

    RecordingRoadHost host;
    CTestModeRoad designer (host, nullptr);
    designer.HandleClientMessage (PipeCode ("refresh catalog", 15));
    EXPECT_TRUE (log.Contains ("Received dmcCatalogRefreshed from client"));
    EXPECT_EQ (catalog.GetNumProducts(), 1);
    // Clears the memory and deletes the file, so the product doesn't turn up in tests that run
    // later.
    catalog.Clear();
    juce::File (catalog.GetCatalogFile (false)).deleteFile();
    OmbrixWeb::Release();
}

// A client's engine lines reach the designer's output only while forwarding
// is on: a debugging client's announcement stops them until the debugger
// has set its breakpoints.
TEST (PipeMessages, ClientLinesAreShownOnlyWhileForwardingIsOn)
{
    RecordingRoadHost host;
    host.logForwarding = true;
    CTestModeRoad designer (host, nullptr);
    auto line = [] (const char* text)
    {
        auto message = PipeCode ("logMsg", 11);
        message.setProperty ("log message", text, nullptr);
        return message;
    };
    designer.HandleClientMessage (line ("before the announcement"));
    auto hello = PipeCode ("hi there", 6);
    hello.setProperty ("socket number", 9011, nullptr);
    // The announcement with a usable port turns forwarding off in the host.
    designer.HandleClientMessage (hello);
    designer.HandleClientMessage (line ("while the debugger connects"));
    // The test turns forwarding on again itself, since no debugger runs here to do it.
    host.logForwarding = true;
    designer.HandleClientMessage (line ("once the breakpoints are set"));
    // The middle line is missing for good: what arrives while forwarding is off is dropped, not
    // held back and shown later.
    EXPECT_EQ (juce::StringArray ({ "before the announcement", "once the breakpoints are set" }), host.clientLines);
}
