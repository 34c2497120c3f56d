// The messages between the designer and its test client: the inbound queue
// that the pipe's reader thread fills, the two dispatchers that the message
// thread runs, and the designer's settings message (code 1).
//
// What the peer sends is checked before it is acted on: child messages
// without a command are skipped, the module file must lie in the program's
// temporary folder or the user's work folder, the package must be a Java
// package name, and a window state must be one the screens can hold.

#include "app/shell/CMainInterface.h"
#include "app/shell/CDebuggerEndpoints.h"
#include "app/shell/CMainWindow.h"
#include "services/TimeStampLogger.h"
#include "debugger/PipeWire.h"
#include "platform/ProgramFolders.h"
#include "ui/helpers/JavaKeywords.h"

namespace
{
// The channel's own check; the children of a settings message are read here
// with the same rule.
juce::String ReadCommandName (const juce::ValueTree& message, int& code)
{
    // An empty reason means the message passed, and only then is code written. Callers start code
    // at 0, which is itself a valid command, so they must look at the reason before they look at
    // the code.
    auto why = PipeWire::CheckApplicationMessage (message);
    if (why.isEmpty())
        code = (int) message.getProperty ("commandName");
    return why;
}
} // namespace

//==============================================================================
bool CMainInterface::IsJavaPackageName (const juce::String& name)
{
    if (name.isEmpty() || name.length() > 512)
        return false;
    // Splitting at the dots keeps empty parts, so "com..synth" and "com.synth." are both refused
    // by the empty test below. "com.d2" passes, while "com.2d" fails because a part may not begin
    // with a digit.
    juce::StringArray parts;
    parts.addTokens (name, ".", {});
    for (auto& part : parts)
    {
        if (part.isEmpty() || IsJavaKeyword (part.toRawUTF8(), (int) part.getNumBytesAsUTF8()))
            return false;
        auto first = part[0];
        if (! (juce::CharacterFunctions::isLetter (first) || first == '_' || first == '$'))
            return false;
        for (auto c : part)
            if (! (juce::CharacterFunctions::isLetterOrDigit (c) || c == '_' || c == '$'))
                return false;
    }
    return true;
}

// The extension is tested on the path as given, the place on the file it links to.
bool CMainInterface::IsAcceptableModuleFile (const juce::File& file)
{
    if (file.getFullPathName().isEmpty() || ! file.hasFileExtension ("module"))
        return false;
    // The real place counts: a link out of the folders is not inside them.
    auto real = file.getLinkedTarget();
    // Each folder is resolved too, so one that is itself a link is compared by its target. A file
    // at any depth below either folder is accepted; an empty folder name is passed over.
    for (auto& folder : { ProgramFolders::GetTempFolder(), ProgramFolders::GetUserWorkFolder() })
        if (folder.isNotEmpty() && real.isAChildOf (juce::File (folder).getLinkedTarget()))
            return true;
    return false;
}

//==============================================================================
void CMainInterface::QueueMessageFromClient (const juce::ValueTree& message)
{
    {
        // A ValueTree is a handle to shared data, so the queue takes a deep copy that the sending
        // thread cannot change afterwards. The inner block releases the lock before the action
        // message goes out.
        const juce::ScopedLock sl (inboundLock);
        inboundMessages.add (message.createCopy());
    }
    // Sent once the message is in the queue; the other way round, the drain could run first and
    // find nothing.
    sendActionMessage ("queuedMsgFromClient");
}

// Uses the same queue as the client's messages. Only the action text tells the two directions
// apart, so it decides which dispatcher has to drain the queue.
void CMainInterface::QueueMessageFromMaster (const juce::ValueTree& message)
{
    {
        const juce::ScopedLock sl (inboundLock);
        inboundMessages.add (message.createCopy());
    }
    sendActionMessage ("queuedMsgFromMaster");
}

// Takes the oldest message first and answers false, leaving the argument untouched, when the queue
// is empty.
bool CMainInterface::TakeInboundMessage (juce::ValueTree& message)
{
    const juce::ScopedLock sl (inboundLock);
    if (inboundMessages.isEmpty())
        return false;
    message = inboundMessages.getReference (0).createCopy();
    inboundMessages.remove (0);
    // Gives back the memory of a burst once fewer than 8 messages remain, which spares a long
    // queue a reallocation at each take.
    if (inboundMessages.size() < 8)
        inboundMessages.minimiseStorageOverheads();
    return true;
}

void CMainInterface::DrainClientMessages()
{
    juce::ValueTree message;
    // The lock is held for each take and not while a message is handled, so the reader thread can
    // go on queuing. Messages that arrive during the loop are handled in it too, and the action
    // message sent for them may then find the queue empty and do nothing.
    while (TakeInboundMessage (message))
        HandleClientMessage (message);
}

void CMainInterface::DrainMasterMessages()
{
    juce::ValueTree message;
    while (TakeInboundMessage (message))
        HandleMasterMessage (message);
}

// Client to designer. Without a connection the message is dropped, and the caller is not told.
void CMainInterface::SendMessageToPeer (const juce::ValueTree& message)
{
    if (debuggerClient != nullptr)
        debuggerClient->SendMessage (message);
}

bool CMainInterface::SendToClient (const juce::ValueTree& message)
{
    // False means either that there is no connection or that the send failed.
    return debuggerMaster != nullptr && debuggerMaster->SendMessage (message);
}

//==============================================================================
void CMainInterface::HandleClientMessage (const juce::ValueTree& message)
{
    int code = 0;
    auto why = ReadCommandName (message, code);
    if (why.isNotEmpty())
    {
        LogLine ("HandleClientMessage: dropped a message: " + why);
        return;
    }

    // Runs in the designer. An unknown code is passed over without a log line, whereas
    // HandleMasterMessage logs one.
    switch (code)
    {
        case 3:
        {
            LogLine ("Received dmcTestModeSettings from client");
            LogTestModeSettings (message);
            // The loader gets a copy, so nothing it does to the tree reaches the received message.
            auto copy = message.createCopy();
            LoadTestModeStateFromTree (copy, road.lastClientProfiling);
            // The flag that told the loader which state to fill must also choose the state read
            // here; otherwise a profiling run would set the polyphony from the ordinary test's
            // settings.
            auto& state = road.lastClientProfiling ? profilingTestModeState : testModeState;
            // SetPolyphony takes 1 to 16 voices and ignores other values, leaving the current
            // polyphony as it was.
            SetPolyphony (state.polyphony);
            LogLine ("Loaded test mode settings");
            LogTestModeState (state);
            break;
        }
        case 6:
            LogLine ("Received dmcHasLaunched from debug client");
            if (message.hasProperty ("socket number"))
            {
                const int port = (int) message.getProperty ("socket number");
                // Accepts 1 to 65535. A port of 0 or 65536 is logged and the earlier port stays,
                // but the client still counts as announced below.
                if (port > 0 && port < 65536)
                {
                    clientDebuggerPort = port;
                    if (debugComm != nullptr)
                        debugComm->SetPort (port);
                    debuggerPort = -1;
                    // Until this flag is set again, the client's log messages (code 11) are
                    // dropped.
                    bLogForwarding = false;
                }
                else
                    LogLine ("dmcHasLaunched: socket number " + message.getProperty ("socket number").toString() + " ignored");
            }
            // Reached with or without a socket number, because SendHasLaunched adds one only for a
            // debug client. The settings are asked for only now, when the client has shown that it
            // is there to receive them.
            bClientAnnounced = true;
            sendActionMessage ("dmcSendAllSettingsToClient");
            break;
        case 7:
            LogLine ("Received dmcHasLoadedModule from debug client");
            break;
        case 8:
            LogLine ("received dmcClientReadyForDebugInit from client");
            sendActionMessage ("dmcReadyForDebugInit");
            break;
        case 9:
            LogLine ("received dmcClientHasDeletedDummyModule from client");
            sendActionMessage ("dmcClientHasDeletedDummyModule");
            break;
        case 11:
            if (bLogForwarding.load() && outputPane != nullptr)
                outputPane->PostOutputPaneMessage (message.getProperty ("log message").toString());
            break;
        case 12:
            LogLine ("Received dmcQuitting from debug client");
            sendActionMessage ("debug client quitting");
            break;
        case 15:
            LogLine ("Received dmcCatalogRefreshed from client");
            break;
        case 16:
            LogLine ("Received dmcWindowState from client");
            // Kept in the module's tree under one key for profiling and another for ordinary
            // tests, the same two that BuildAllSettingsMessage reads back. The null undo manager
            // keeps the change out of the undo history.
            if (message.hasProperty ("dmcWindowState") && editableModule != nullptr)
                editableModule->GetModuleTree().setProperty (road.lastClientProfiling ? "CEditableModule.idProfilerTestModeWindowProperties"
                                                                               : "test mode window state",
                                                             message.getProperty ("dmcWindowState").toString(), nullptr);
            break;
        case 18:
            sendActionMessage ("masterReceivesDebugResumeAck");
            break;
        default:
            break;
    }
}

//==============================================================================
void CMainInterface::HandleMasterMessage (const juce::ValueTree& message)
{
    int code = 0;
    auto why = ReadCommandName (message, code);
    if (why.isNotEmpty())
    {
        LogLine ("HandleMasterMessage: dropped a message: " + why);
        return;
    }

    switch (code)
    {
        case 1:
            LogLine ("Received dmcAllSettings from host");
            // Queued before the children are read, so it stands ahead of the launchTestModule
            // action that a module file child queues. A message without the property counts as
            // false.
            if ((bool) message.getProperty ("openGL", false))
                sendActionMessage ("init openGL");
            for (auto child : message)
                HandleSettingsChild (child);
            break;
        case 4:
            LogLine ("Debugger received quit request (dmcQuit) from host");
            sendActionMessage ("dmcQuit sent");
            break;
        case 5:
            LogLine ("received dmcMasterHasInitializedDebugging from host");
            sendActionMessage ("master debug initialized");
            break;
        case 10:
            LogLine ("received dmcMasterHasInitializedBreakpoints from host");
            sendActionMessage ("master breakpoints set");
            break;
        case 17:
            sendActionMessage ("childReceivesDebugResume");
            break;
        // Known codes that do nothing at the top level; HandleSettingsChild acts on 0, 2, 3, 13,
        // 14 and 16 when they come as children of a code 1 message.
        case 0: case 2: case 3: case 13: case 14: case 16:
            break;
        default:
            LogLine ("Debugger received undefined message " + juce::String (code));
            break;
    }
}

void CMainInterface::HandleSettingsChild (const juce::ValueTree& child)
{
    int code = 0;
    auto why = ReadCommandName (child, code);
    if (why.isNotEmpty())
    {
        // Only this child is lost; the loop in HandleMasterMessage goes on with the next one.
        LogLine ("dmcAllSettings: skipped a child: " + why);
        return;
    }

    switch (code)
    {
        case 0:
        {
            LogLine ("Received dmcSetModuleFile from host via dmcAllSettings");
            const auto path = child.getProperty ("module file name").toString();
            // juce::File expects an absolute path, so a relative one is replaced by an empty file.
            // That fails the existence test below and closes the client just as a missing file
            // does.
            const juce::File file (juce::File::isAbsolutePath (path) ? path : juce::String());
            if (path.isEmpty() || ! file.existsAsFile())
            {
                LogLine ("Debug module file doesn't exist, exiting <" + path + ">");
                sendActionMessage ("close app");
                break;
            }
            // Tested after existence, so the log tells a missing file from a misplaced one. Either
            // way the client closes rather than running on without a module.
            if (! IsAcceptableModuleFile (file))
            {
                LogLine ("Debug module file is outside the program's folders, exiting <" + path + ">");
                sendActionMessage ("close app");
                break;
            }
            moduleFilePath = file.getFullPathName();
            if (javaEngine != nullptr)
                javaEngine->ReleaseUnusedClassLoaders();
            // Action messages are delivered later on the message loop, so the launch begins after
            // the remaining children have been applied. The designer puts the test settings after
            // the module file and relies on this.
            sendActionMessage ("launchTestModule");
            break;
        }
        case 2:
            LogLine ("Received dmcAudioSettings from host via dmcAllSettings");
            ApplyAudioSettingsMessage (child);
            break;
        case 3:
        {
            LogLine ("Received dmcTestModeSettings from host via dmcAllSettings");
            LogTestModeSettings (child);
            auto copy = child.createCopy();
            LoadTestModeStateFromTree (copy, IsProfileClient());
            // The client picks the state by its own kind, where the designer goes by the flag for
            // its last client.
            auto& state = IsProfileClient() ? profilingTestModeState : testModeState;
            SetPolyphony (state.polyphony);
            testTempo = state.tempo;
            LogLine ("Loaded test settings");
            LogTestModeState (state);
            break;
        }
        case 13:
        {
            const auto text = child.getProperty ("module UUID").toString();
            LogLine ("Received dmcSetTestModuleUUID from host via dmcAllSettings, id = " + text);
            // An id is 16 bytes written as 32 hex digits without separators, the form
            // BuildAllSettingsMessage sends. A dashed id has 36 characters and is refused, and the
            // previous id stays.
            if (text.length() == 32 && text.containsOnly ("0123456789abcdefABCDEF"))
                testModeModuleId = juce::Uuid (text);
            else
                LogLine ("dmcSetTestModuleUUID: <" + text + "> is no module id");
            break;
        }
        case 14:
        {
            LogLine ("Received dmcPackageName from host via dmcAllSettings");
            const auto name = child.getProperty ("package name").toString();
            // A refused name leaves testPackageName at its earlier value, and the other settings
            // still apply.
            if (! IsJavaPackageName (name))
            {
                LogLine ("dmcPackageName: <" + name + "> is no Java package name, ignored");
                break;
            }
            testPackageName = name;
            break;
        }
        case 16:
        {
            LogLine ("Received dmcWindowState from host via dmcAllSettings");
            const auto state = child.getProperty ("dmcWindowState").toString();
            if (state.isNotEmpty() && mainWindow != nullptr)
            {
                // One rectangle around all the screens, taskbars included: two screens of 1920 x
                // 1080 side by side give 3840 x 1080.
                auto screens = juce::Desktop::getInstance().getDisplays().getRectangleList (false).getBounds();
                auto limited = CMainWindow::LimitWindowState (state, screens);
                // An empty result from LimitWindowState means there is no usable state, so the
                // window keeps its place.
                if (limited.isEmpty() || ! mainWindow->restoreWindowStateFromString (limited))
                    LogLine ("dmcWindowState: <" + state + "> could not be restored");
            }
            break;
        }
        case 19:
            manufacturers = child.createCopy();
            // A list without children counts as having none, though the tree itself is kept.
            bHasManufacturers = manufacturers.getNumChildren() > 0;
            break;
        default:
            break;
    }
}

void CMainInterface::ApplyAudioSettingsMessage (const juce::ValueTree& child)
{
    // Null when the property is missing or holds no binary data, as when the designer had no audio
    // state to send; the current audio settings then stay.
    auto* bytes = child.getProperty ("audio props").getBinaryData();
    if (bytes == nullptr)
        return;

    auto xml = juce::parseXML (bytes->toString());
    if (xml == nullptr)
    {
        LogLine ("received audio settings, but couldn't initialize pXML");
        return;
    }
    audio->ApplyReceivedState (*xml);
}

//==============================================================================
void CMainInterface::BuildAudioSettingsMessage (juce::ValueTree& tree)
{
    // Set before the state is asked for, so the child carries a valid command even if there is no
    // state to add.
    tree.setProperty ("commandName", 2, nullptr);
    auto state = audio->CreateStateToSend();
    if (state == nullptr)
        return;

    juce::XmlElement::TextFormat format;
    format.newLineChars = "\r\n";
    auto text = state->toString (format);
    // The XML travels as its UTF-8 bytes without a terminating zero; ApplyAudioSettingsMessage
    // turns the block back into text by its size.
    tree.setProperty ("audio props", juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()), nullptr);
    tree.setProperty ("audio props tag name", state->getTagName(), nullptr);
}

// Gathers the settings as children of one code 1 message, each with a command of its own, since
// the receiver skips a child without one. The client applies them in the order they are appended
// here.
juce::ValueTree CMainInterface::BuildAllSettingsMessage()
{
    juce::ValueTree all ("dmcSendAllSettingsToClient");
    all.setProperty ("commandName", 1, nullptr);
    all.setProperty ("openGL", bUseOpenGL, nullptr);

    juce::ValueTree audio ("audio settings");
    BuildAudioSettingsMessage (audio);
    all.appendChild (audio, nullptr);

    juce::ValueTree window ("window state");
    window.setProperty ("commandName", 16, nullptr);
    if (editableModule != nullptr)
    {
        juce::String state;
        auto& tree = editableModule->GetModuleTree();
        // A profiling run falls back to the ordinary test window's state until it has one of its
        // own.
        if (road.profileRequested && tree.hasProperty ("CEditableModule.idProfilerTestModeWindowProperties"))
            state = tree["CEditableModule.idProfilerTestModeWindowProperties"].toString();
        else
            state = tree["test mode window state"].toString();
        // With no kept state the child goes out without the property, and the client leaves its
        // window alone.
        if (state.isNotEmpty())
            window.setProperty ("dmcWindowState", state, nullptr);
    }
    all.appendChild (window, nullptr);

    juce::ValueTree package ("test module package name");
    package.setProperty ("commandName", 14, nullptr);
    package.setProperty ("package name", GetModulePackageName(), nullptr);
    all.appendChild (package, nullptr);

    juce::ValueTree id ("test module UUID");
    id.setProperty ("commandName", 13, nullptr);
    auto uuid = GetTestModeModuleUUID();
    // A group size of 0 writes the 16 bytes without spaces, giving the 32 digits that the client
    // insists on.
    id.setProperty ("module UUID", juce::String::toHexString (uuid.getRawData(), 16, 0), nullptr);
    all.appendChild (id, nullptr);

    juce::ValueTree file ("module file");
    file.setProperty ("commandName", 0, nullptr);
    file.setProperty ("module file name", moduleFilePath, nullptr);
    all.appendChild (file, nullptr);

    if (road.profileRequested)
    {
        // Copied because a tree can have only one parent and the command number must not end up in
        // the kept list. Without a list an empty one is sent, which leaves bHasManufacturers false
        // in the client.
        auto list = manufacturers.isValid() ? manufacturers.createCopy() : juce::ValueTree ("manufacturers");
        list.setProperty ("commandName", 19, nullptr);
        all.appendChild (list, nullptr);
    }

    juce::ValueTree settings ("test settings");
    settings.setProperty ("commandName", 3, nullptr);
    // The same flag picks the state that is logged and the one that is saved, so the log shows
    // what is sent.
    LogTestModeState (road.profileRequested ? profilingTestModeState : testModeState);
    SaveTestModeStateToTree (settings, road.profileRequested);
    LogTestModeSettings (settings);
    all.appendChild (settings, nullptr);
    return all;
}

void CMainInterface::SendHasLaunched()
{
    // The designer's JDK probe already runs from its start-up.
    if (! IsAnyClient())
        return;

    LogLine ("sending dmcHasLaunched");
    juce::ValueTree hello ("hi there");
    hello.setProperty ("commandName", 6, nullptr);
    // Other clients leave the port out, and the designer then keeps the port it has.
    if (IsDebugClient())
        hello.setProperty ("socket number", debuggerPort, nullptr);
    SendMessageToPeer (hello);
    // Set whether or not the message got through, as SendMessageToPeer reports no result.
    testModePhase = 1;
    bTestModeDebugging = true;
}
