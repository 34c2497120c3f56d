// What the controllers of the two processes do with the messages of the
// pipe, hostile ones first: nothing that arrives may close the designer, load
// code from elsewhere or drive deletion with a crafted package name.

#include "app/shell/ShellTestSupport.h"
#include "debugger/CDebugComm.h"
#include "platform/ProgramFolders.h"

namespace
{
juce::ValueTree PipeCode (const char* type, int code)
{
    juce::ValueTree tree (type);
    tree.setProperty ("commandName", code, nullptr);
    return tree;
}

juce::ValueTree AllSettingsWith (const juce::ValueTree& child)
{
    auto all = PipeCode ("dmcSendAllSettingsToClient", 1);
    all.appendChild (child, nullptr);
    return all;
}

void DeliverPostedMessages()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
}
} // namespace

TEST (PipeMessages, HostileMessagesToATestClientAreRefusedWithALogLine)
{
    auto inside = juce::File (ProgramFolders::GetTempFolder()).getChildFile ("Good.module");
    inside.replaceWithText ("x");
    auto outside = ShellTest::MakeFolder ("elsewhere").getChildFile ("Evil.module");
    outside.replaceWithText ("x");

    struct TCase
    {
        const char* what;
        juce::ValueTree message;
        juce::StringArray logged;   // lines of the log, in any order
        const char* notLogged;
    };
    auto child = [] (const char* type, int code, const char* key, const juce::var& value)
    {
        auto tree = PipeCode (type, code);
        tree.setProperty (key, value, nullptr);
        return tree;
    };
    juce::ValueTree noCommand ("stray");
    const char* garbageXml = "<DEVICESETUP unclosed";
    const TCase cases[] = {
        { "no commandName", noCommand, { "HandleMasterMessage: dropped a message: no commandName in <stray>" }, "close app" },
        { "code 99", PipeCode ("odd", 99), { "Debugger received undefined message 99" }, nullptr },
        { "a child without a command, an unknown child, then a good one",
          [&]
          {
              auto all = AllSettingsWith (juce::ValueTree ("bad"));
              all.appendChild (PipeCode ("unknown", 42), nullptr);
              all.appendChild (child ("test module package name", 14, "package name", "com.maker.osc"), nullptr);
              return all;
          }(),
          { "dmcAllSettings: skipped a child: no commandName in <bad>", "Received dmcPackageName from host via dmcAllSettings" },
          "Debug module file doesn't exist" },
        { "an empty module path", AllSettingsWith (child ("module file", 0, "module file name", "")),
          { "Debug module file doesn't exist, exiting <>", "MIActionmsg: close app" }, "launchTestModule" },
        { "a module path outside the program's folders",
          AllSettingsWith (child ("module file", 0, "module file name", outside.getFullPathName())),
          { "Debug module file is outside the program's folders, exiting <" + outside.getFullPathName() + ">",
            "MIActionmsg: close app" }, "launchTestModule" },
        { "a relative module path", AllSettingsWith (child ("module file", 0, "module file name", "../Good.module")),
          { "Debug module file doesn't exist, exiting <../Good.module>" }, "launchTestModule" },
        { "package ../x", AllSettingsWith (child ("test module package name", 14, "package name", "../x")),
          { "dmcPackageName: <../x> is no Java package name, ignored" }, nullptr },
        { "a module id that is no id", AllSettingsWith (child ("test module UUID", 13, "module UUID", "../../etc")),
          { "dmcSetTestModuleUUID: <../../etc> is no module id" }, nullptr },
        { "unparsable audio XML",
          AllSettingsWith (child ("audio settings", 2, "audio props", juce::MemoryBlock (garbageXml, strlen (garbageXml)))),
          { "received audio settings, but couldn't initialize pXML" }, "initialize device manager returns" },
        { "a garbage window state", AllSettingsWith (child ("window state", 16, "dmcWindowState", "fs 1e99 -- \x01")),
          { "Received dmcWindowState from host via dmcAllSettings" }, nullptr },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        LogCapture log;
        CMainInterface client (CMainInterface::ProcessRole::nonDebugClient);
        client.HandleMasterMessage (c.message);
        DeliverPostedMessages();
        for (auto& line : c.logged)
            EXPECT_TRUE (log.Contains (line)) << line << "\n" << log.Lines().joinIntoString ("\n");
        if (c.notLogged != nullptr)
        {
            EXPECT_FALSE (log.Text().contains (c.notLogged));
        }
        EXPECT_TRUE (client.GetModuleFilePath().isEmpty());
        EXPECT_NE (juce::String ("../x"), client.GetTestPackageName());
    }

    // The good ones are taken.
    LogCapture log;
    CMainInterface client (CMainInterface::ProcessRole::nonDebugClient);
    auto package = PipeCode ("test module package name", 14);
    package.setProperty ("package name", "com.maker.osc", nullptr);
    auto all = AllSettingsWith (package);
    auto id = PipeCode ("test module UUID", 13);
    id.setProperty ("module UUID", "0f1e2d3c4b5a69788796a5b4c3d2e1f0", nullptr);
    all.appendChild (id, nullptr);
    auto file = PipeCode ("module file", 0);
    file.setProperty ("module file name", inside.getFullPathName(), nullptr);
    all.appendChild (file, nullptr);
    client.HandleMasterMessage (all);
    DeliverPostedMessages();
    EXPECT_EQ (juce::String ("com.maker.osc"), client.GetTestPackageName());
    EXPECT_EQ (inside.getFullPathName(), client.GetModuleFilePath());
    EXPECT_EQ (juce::String ("0f1e2d3c4b5a69788796a5b4c3d2e1f0"), client.GetTestModeModuleUUID().toString());
    EXPECT_TRUE (log.Contains ("MIActionmsg: launchTestModule"));
}

TEST (PipeMessages, TheDesignerTakesTheClientsPortAndAnswersWithItsSettings)
{
    LogCapture log;
    CMainInterface designer;

    // Without a socket number: no port, forwarding as it was, code 1 all the same.
    designer.HandleClientMessage (PipeCode ("hi there", 6));
    DeliverPostedMessages();
    EXPECT_TRUE (log.Contains ("Received dmcHasLaunched from debug client"));
    EXPECT_TRUE (log.Contains ("MIActionmsg: dmcSendAllSettingsToClient"));

    struct TPort
    {
        juce::var value;
        int expected;
    };
    for (auto& p : { TPort { 9011, 9011 }, TPort { -3, 9011 }, TPort { 70000, 9011 }, TPort { "x", 9011 } })
    {
        auto hello = PipeCode ("hi there", 6);
        hello.setProperty ("socket number", p.value, nullptr);
        designer.HandleClientMessage (hello);
        EXPECT_EQ (p.expected, designer.GetDebugComm()->GetPort()) << p.value.toString();
    }
    EXPECT_EQ (-1, designer.GetDebuggerPort());
    EXPECT_FALSE (designer.IsLogForwardingOn());

    designer.HandleClientMessage (juce::ValueTree ("no command"));
    EXPECT_TRUE (log.Contains ("HandleClientMessage: dropped a message: no commandName in <no command>"));
}

TEST (PipeMessages, TheSettingsMessageCarriesItsChildrenInOrder)
{
    CMainInterface designer;
    auto codesOf = [] (const juce::ValueTree& message)
    {
        juce::Array<int> codes;
        for (auto child : message)
            codes.add ((int) child["commandName"]);
        return codes;
    };

    auto plain = designer.BuildAllSettingsMessage();
    EXPECT_EQ (1, (int) plain["commandName"]);
    EXPECT_TRUE (plain.hasProperty ("openGL"));
    EXPECT_EQ (juce::Array<int> ({ 2, 16, 14, 13, 0, 3 }), codesOf (plain));
    EXPECT_FALSE (plain.getChildWithName ("window state").hasProperty ("dmcWindowState")) << "no state known, none sent";

    auto flags = designer.GetRoadFlags();
    flags.profileRequested = true;
    designer.SetRoadFlagsForTest (flags);
    EXPECT_EQ (juce::Array<int> ({ 2, 16, 14, 13, 0, 19, 3 }), codesOf (designer.BuildAllSettingsMessage()));
}

TEST (PipeMessages, OnlyJavaPackageNamesCount)
{
    for (auto* good : { "a", "com.maker.osc", "_x.$y9", "com.Maker" })
        EXPECT_TRUE (CMainInterface::IsJavaPackageName (good)) << good;
    for (auto* bad : { "", "../x", "a..b", "a.b.", ".a", "class.x", "1a", "a/b", "a b", "x.null" })
        EXPECT_FALSE (CMainInterface::IsJavaPackageName (bad)) << bad;
}

TEST (PipeMessages, MessagesQueuedFromAnotherThreadAreHandledInArrivalOrderByOneDrain)
{
    LogCapture log;
    CMainInterface client (CMainInterface::ProcessRole::nonDebugClient);
    juce::Thread::launch ([&client]
    {
        for (int code : { 4, 5, 10 })
            client.QueueMessageFromMaster (PipeCode ("m", code));
    });
    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);

    auto lines = log.Lines();
    const int quit = lines.indexOf ("Debugger received quit request (dmcQuit) from host");
    const int debug = lines.indexOf ("received dmcMasterHasInitializedDebugging from host");
    const int breakpoints = lines.indexOf ("received dmcMasterHasInitializedBreakpoints from host");
    ASSERT_GE (quit, 0);
    EXPECT_LT (quit, debug);
    EXPECT_LT (debug, breakpoints);
}
