/*
 * Runs one hosted audio plug-in and shows its editor in a desktop window. A load passes through
 * BeginLoad, which scans a path into descriptions, then, if several are found and no index was
 * given, through a dialog answered in dialogButtonPressed and read by FinishChoice, and ends in
 * LoadDescription, which swaps the instance. ProcessSamples copies the callers' arrays into
 * processBuffer, runs the plug-in over it with the MIDI left by SetMidiData, and copies the result
 * back. The plug-in pointer, parameterCache and processBuffer change under the object's own lock,
 * while the loading flag lets audio blocks give up instead of queueing. The window opens in Show,
 * is steered by a timer and by broadcast messages, and goes away through HideWindowKeepingBounds.
 */
#include "objects/OmbrixPluginHost.h"
#include "objects/PluginFormatList.h"
#include "platform/TranslationTable.h"
#include "runtime/rack/natives/ControlNativeProcedures.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/engine/OmbrixObjects.h"

namespace
{
    // Shared by all hosts in the process. The SafePointer turns null by itself when the window it
    // names is destroyed, so a reader gets a live window or null.
    juce::Component::SafePointer<OmbrixPluginHost>& CurrentPluginWindow()
    {
        static juce::Component::SafePointer<OmbrixPluginHost> window;
        return window;
    }

    // The text of what a plug-in threw, when it is a C string.
    template <typename Work>
    bool RunGuarded (Work&& work, const juce::String& errorPrefix, const juce::String& warning)
    {
        // An exception from the work becomes one log line and a false result, so it does not
        // unwind into the caller. A thrown C string is logged after errorPrefix, with a null one
        // logged as empty text; a thrown value of another type gives just the warning.
        try
        {
            work();
            return true;
        }
        catch (const char* text)
        {
            juce::Logger::writeToLog (errorPrefix + juce::String (text != nullptr ? text : ""));
        }
        catch (...)
        {
            juce::Logger::writeToLog (warning);
        }
        return false;
    }
}

OmbrixPluginHost::OmbrixPluginHost (OmbrixObjects* record)
    : OmbrixComponent (record, nullptr),
      juce::DocumentWindow (juce::String(), juce::Colour (0xffffd700), juce::DocumentWindow::closeButton, false)
{
    setTitleBarTextCentred (false);
    // Put on the desktop here, where the window's own flags apply: a window
    // the base class adds is made with the base flags, which it keeps when it
    // is made anew (as for always-on-top).
    addToDesktop();
    owner = FindOwner();
    // Direct calls open as the last step, when the window and owner are set up; the destructor
    // closes them as its first.
    ControlNatives::OpenDirectCalls (*this, this, typeid (OmbrixPluginHost));
}

OmbrixPluginHost::~OmbrixPluginHost()
{
    // Java threads inside a native finish their call first.
    ControlNatives::CloseDirectCalls (*this);
    // A thread still waiting for the plug-in choice is woken here. It can hold its own shared_ptr
    // from GetChoiceEvent, so the event may outlive this object.
    if (choiceEvent != nullptr)
        choiceEvent->signal();
    Close();
    // The window lets go of the editor before UnloadPlugin deletes it. UnloadPlugin takes no lock
    // itself; its callers hold it.
    setContentNonOwned (nullptr, false);
    {
        const juce::ScopedLock hold (*this);
        UnloadPlugin();
    }
    choiceDialog.reset();
    midiBuffer.clear();
    masterReference.clear();
}

std::function<void (SafeMsgDialog&)>& OmbrixPluginHost::ChoiceShown()
{
    static std::function<void (SafeMsgDialog&)> hook;
    return hook;
}

bool OmbrixPluginHost::IsLoaded() const
{
    return plugin != nullptr;
}

//==============================================================================
// Loading

namespace
{
    // Searches depth first and stops at the first entry that yields something, so found holds the
    // plug-ins of a single file or bundle. The order of the registered formats decides which one
    // gets to answer first.
    void FindDescriptions (juce::AudioPluginFormatManager& formats, const juce::Array<juce::File>& entries,
                           juce::OwnedArray<juce::PluginDescription>& found)
    {
        for (auto& entry : entries)
        {
            for (auto* format : formats.getFormats())
            {
                if (! format->fileMightContainThisPluginType (entry.getFullPathName()))
                    continue;
                format->findAllTypesForFile (found, entry.getFullPathName());
                if (! found.isEmpty())
                    return;
            }
            // A directory is offered to the formats before it is opened, because a plug-in bundle
            // can itself be a directory. Just those that yield nothing are searched inside.
            if (entry.isDirectory())
            {
                FindDescriptions (formats, entry.findChildFiles (juce::File::findFilesAndDirectories, false, "*"), found);
                if (! found.isEmpty())
                    return;
            }
        }
    }
}

OmbrixPluginHost::LoadStep OmbrixPluginHost::BeginLoad (const juce::String& path, int index)
{
    // Cleared at the start of each load, so WasLoadCanceled speaks of the latest attempt.
    loadCanceled = false;
    Close();

    descriptions.clear();
    // juce::File expects an absolute path. A relative or empty one skips the search and ends as
    // failed, with no descriptions.
    if (juce::File::isAbsolutePath (path))
        FindDescriptions (PluginFormatList::Get(), { juce::File (path) }, descriptions);
    if (descriptions.isEmpty())
        return LoadStep::failed;

    // Whatever follows, a file that holds plug-ins starts from the first.
    pluginIndex = 0;
    // A single plug-in is taken whatever index was asked for: index 5 on such a file still loads
    // number 0.
    if (descriptions.size() == 1)
        return LoadStep::ready;
    if (index != -1)
    {
        if (index < 0 || index >= descriptions.size())
            return LoadStep::failed;
        pluginIndex = index;
        return LoadStep::ready;
    }

    choiceResult = -1;
    // Stays -1 until FinishChoice finds the answer, so a cancelled choice leaves no index behind.
    pluginIndex = -1;
    choiceNames.clear();
    for (auto* description : descriptions)
        choiceNames.add (description->name);
    // Sorted without regard to case for the list, so a row number is not an index into
    // descriptions. FinishChoice goes back by name.
    choiceNames.sort (true);

    juce::Component* parent = CabinetMgr::Of (globals);
    choiceDialog = std::make_unique<SafeMsgDialog> (this, parent);
    // The true makes this a manual-reset event: once signalled it stays so, and a thread that
    // starts to wait after the answer passes straight through.
    choiceEvent = std::make_shared<juce::WaitableEvent> (true);
    // Set before the dialog and the hook run, because the hook may answer at once through
    // dialogButtonPressed. Setting it afterwards would overwrite that answer and leave Load
    // looping.
    choosing = true;
    choiceDialog->ShowList ("plugin_choice", Translate ("Select Plugin"),
                            Translate ("This file contains multiple plug-ins. Please select one."),
                            choiceNames, juce::var(), {});
    // With no dialog on screen no answer could arrive, so the load ends here as cancelled instead
    // of waiting.
    if (! choiceDialog->IsShowing())
    {
        choosing = false;
        loadCanceled = true;
        return LoadStep::failed;
    }
    if (auto& hook = ChoiceShown())
        hook (*choiceDialog);
    return LoadStep::choosing;
}

bool OmbrixPluginHost::dialogButtonPressed (const juce::String& dialogId, int result)
{
    if (dialogId != "plugin_choice")
        return true;
    if (result == SafeMsgDialog::resultOk)
    {
        // The row is read now, while the dialog is still there, and kept in choiceResult for
        // FinishChoice. Without a dialog or list it becomes -1, which FinishChoice rejects.
        choiceResult = choiceDialog != nullptr && choiceDialog->listBox != nullptr ? choiceDialog->GetSelectedRow() : -1;
        loadCanceled = false;
    }
    else
    {
        choiceResult = -1;
        loadCanceled = true;
    }
    // The result is stored and choosing cleared before the signal. A woken thread that reached
    // FinishChoice with choosing still set would have its answer thrown away as a wait given up.
    choosing = false;
    if (choiceEvent != nullptr)
        choiceEvent->signal();
    return true;
}

int OmbrixPluginHost::FinishChoice()
{
    // Still choosing means the waiting thread gave up without an answer.
    if (choosing)
        choiceResult = -1;
    choosing = false;
    // After an abandoned wait the dialog can still be up; it is closed so that it does not outlive
    // the load it belongs to.
    if (choiceDialog != nullptr && choiceDialog->IsShowing())
        if (auto* window = choiceDialog->GetWindow())
            window->Close();
    if (choiceResult < 0 || choiceResult >= choiceNames.size())
        return -1;
    // Turns the sorted row back into an index by name. With descriptions Delay, Chorus the list
    // reads Chorus, Delay; row 0 gives Chorus, which is found at index 1. Of equal names the first
    // description is taken.
    const auto chosen = choiceNames[choiceResult];
    for (int i = 0; i < descriptions.size(); ++i)
        if (descriptions[i]->name == chosen)
            return pluginIndex = i;
    return -1;
}

bool OmbrixPluginHost::Load (const juce::String& path, int index)
{
    auto step = BeginLoad (path, index);
    if (step == LoadStep::choosing)
    {
        // Dispatches messages in slices of 50 ms, as the dialog needs this very thread to receive
        // its clicks. The exit signal is looked at between slices; on exit choosing is still true
        // and FinishChoice answers -1.
        while (choosing && ! ControlNatives::ExitSignalled (globals != nullptr ? globals->exitThread : nullptr))
            juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        if (FinishChoice() < 0)
            return false;
        step = LoadStep::ready;
    }
    return step == LoadStep::ready && LoadDescription (pluginIndex);
}

void OmbrixPluginHost::UnloadPlugin()
{
    if (plugin == nullptr)
        return;
    // The editor is deleted ahead of its processor, as JUCE requires, and is taken out of the
    // window first so that no content pointer to it remains. The listener is removed before the
    // resources go, so changes during teardown are no longer reported here.
    RunGuarded ([this]
                {
                    if (auto* editor = plugin->getActiveEditor())
                    {
                        if (getContentComponent() == editor)
                            setContentNonOwned (nullptr, false);
                        delete editor;
                    }
                    plugin->removeListener (this);
                    plugin->releaseResources();
                    plugin.reset();
                },
                "Error: Hosted Plug-in threw an exception on delete: ",
                "Warning: Hosted Plug-in threw an exception on delete.");
    // The old instance counts as gone whatever it did.
    plugin.release();
    parameterCache.clear();
}

bool OmbrixPluginHost::LoadDescription (int index)
{
    if (index < 0 || index >= descriptions.size())
        return false;
    // A copy, so the rest of the load does not lean on the descriptions array, which BeginLoad
    // clears.
    const auto description = *descriptions[index];

    // Blocks processed meanwhile come out silent instead of waiting.
    loading = true;
    const juce::ScopeGuard endLoading { [this] { loading = false; } };

    HideWindowKeepingBounds();
    {
        // The lock covers the unload and is let go before the new instance is created, which can
        // take long. Meanwhile the parameter and program calls find no plug-in and return their
        // defaults at once. A failed creation leaves the host empty, not with the old plug-in.
        const juce::ScopedLock hold (*this);
        UnloadPlugin();
    }

    juce::String error;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    const bool created = RunGuarded ([&]
                                     {
                                         instance = PluginFormatList::Get().createPluginInstance (description, sampleRate, blockSize, error);
                                     },
                                     "Error: Hosted Plug-in threw an exception on load: ",
                                     "Warning: Hosted Plug-in threw an exception on load.");
    if (! created)
        return false;
    if (instance == nullptr)
    {
        juce::Logger::writeToLog ("Error loading plugin.  Reason = " + error);
        return false;
    }

    const juce::ScopedLock hold (*this);
    parameterCache.clear();
    // JUCE parameter values run from 0 to 1, so -1 matches none of them and the first
    // SetParameterValue for each index reaches the plug-in.
    parameterCache.insertMultiple (0, -1.0f, instance->getParameters().size());
    plugin = std::move (instance);
    loadedDescription = description;
    // The log-once flags start anew, so each loaded plug-in can report its own first short array
    // and odd MIDI length.
    loggedShortArray = false;
    loggedMidiLength = false;
    samplesProcessed = 0;
    const bool prepared = RunGuarded ([this]
                                      {
                                          plugin->addListener (this);
                                          plugin->setPlayHead (this);
                                          // Enabling buses can change the channel totals, so it
                                          // comes before prepareToPlay and before the totals are
                                          // read.
                                          plugin->enableAllBuses();
                                          plugin->prepareToPlay (sampleRate, blockSize);
                                          // The plug-in needs room for its larger side, and
                                          // ProcessSamples touches the first four channels
                                          // regardless. Two inputs and six outputs give 6
                                          // channels; a stereo plug-in gives 4.
                                          numChannels = juce::jmax (processChannels, plugin->getTotalNumInputChannels(),
                                                                    plugin->getTotalNumOutputChannels());
                                          processBuffer.setSize (numChannels, blockSize);
                                          processBuffer.clear();
                                      },
                                      "Error: Hosted Plug-in threw an exception on load: ",
                                      "Warning: Hosted Plug-in threw an exception on load.");
    // A plug-in that threw while being prepared is not kept; the lock taken above is still held
    // for this unload.
    if (! prepared)
        UnloadPlugin();
    return prepared;
}

//==============================================================================
// Processing

bool OmbrixPluginHost::ProcessSamples (ChannelArray (&channels)[processChannels])
{
    // While a load deletes and creates, blocks come out silent rather than
    // waiting for it.
    auto silence = [&]
    {
        // Clears just the first block of each array that is long enough, the same span a processed
        // block would have written, and reports false.
        for (auto& channel : channels)
            if (channel.samples != nullptr && channel.length >= blockSize)
                juce::FloatVectorOperations::clear (channel.samples, blockSize);
        return false;
    };
    if (loading)
        return silence();
    // Short holders of the lock, such as a parameter call, are waited out by yielding. Looking at
    // loading in each round ends the wait as soon as a load begins.
    while (! tryEnter())
    {
        if (loading)
            return silence();
        juce::Thread::yield();
    }
    const juce::ScopeGuard unlock { [this] { exit(); } };
    // Asked again under the lock, since a load may have raised the flag between the last look and
    // the entry.
    if (loading)
        return silence();

    // The copies below move blockSize samples per channel, so a smaller buffer would be overrun.
    // Here the callers' arrays are left untouched, not silenced.
    if (plugin == nullptr || processBuffer.getNumSamples() < blockSize)
        return false;

    for (int c = 0; c < processChannels; ++c)
    {
        auto& channel = channels[c];
        if (channel.length == 0)
            continue;
        // An empty array is passed over quietly above; one that is too short, such as 64 samples
        // for a block of 128, is logged once per load.
        if (channel.length < blockSize)
        {
            LogOnce (loggedShortArray, "Plug-in host: a sample array of " + juce::String (channel.length)
                                           + " samples is shorter than the block of " + juce::String (blockSize)
                                           + " samples; its channel is not processed.");
            continue;
        }
        processBuffer.copyFrom (c, 0, channel.samples, blockSize);
    }

    // MIDI from SetMidiData serves one block. Without new data the buffer is emptied, because it
    // may still hold what the plug-in wrote into it during the last block, and that must not be
    // fed back as input.
    if (midiSet)
        midiSet = false;
    else
        midiBuffer.clear();

    RunGuarded ([this] { plugin->processBlock (processBuffer, midiBuffer); },
                "Warning: Hosted Plug-in threw an exception: ",
                "Warning: Hosted Plug-in threw an exception.");
    // Counted after the block, so that during processBlock getPosition tells the position of the
    // block's first sample.
    samplesProcessed += blockSize;

    for (int c = 0; c < processChannels; ++c)
    {
        auto& channel = channels[c];
        // This also covers empty arrays, so what is written back goes to the same channels that
        // were read.
        if (channel.length < blockSize)
            continue;
        const float* source = processBuffer.getReadPointer (c);
        // NaN samples are replaced by 0, so that they do not spread into whatever the caller mixes
        // or filters next.
        for (int i = 0; i < blockSize; ++i)
            channel.samples[i] = std::isnan (source[i]) ? 0.0f : source[i];
    }
    return true;
}

void OmbrixPluginHost::LogOnce (bool& logged, const juce::String& line)
{
    if (logged)
        return;
    logged = true;
    juce::Logger::writeToLog (line);
}

void OmbrixPluginHost::SetMidiData (const jint* values, int count)
{
    // Without values nothing changes: events set earlier and not yet played stay waiting.
    if (values == nullptr || count <= 0)
        return;
    if (count % 4 != 0)
        LogOnce (loggedMidiLength, "Plug-in host: MIDI data of " + juce::String (count)
                                       + " values is not a whole number of events; the last "
                                       + juce::String (count % 4) + " values are left out.");
    juce::MidiBuffer fresh;
    // Walks whole groups of four. A count of 10 gives events at 0 and 4, and the last 2 values are
    // dropped.
    for (int i = 0; i + 3 < count; i += 4)
    {
        // The offset is held inside the block: with 128 samples, 200 becomes 127 and -5 becomes 0.
        const int offset = juce::jlimit (0, juce::jmax (0, blockSize - 1), (int) values[i + 3]);
        const juce::uint8 bytes[3] = { (juce::uint8) values[i], (juce::uint8) values[i + 1], (juce::uint8) values[i + 2] };
        fresh.addEvent (bytes, 3, offset);
    }
    // The new events replace those of an earlier call that no block has consumed yet; they are not
    // added to them.
    midiBuffer.swapWith (fresh);
    midiSet = true;
}

juce::Array<jint> OmbrixPluginHost::GetMidiData() const
{
    juce::Array<jint> result;
    for (const auto metadata : midiBuffer)
    {
        // Longer events, such as system exclusive ones, do not fit a group of three bytes and an
        // offset, so they are left out. After a block this buffer holds what the plug-in left in
        // it.
        if (metadata.numBytes > 3)
            continue;
        // Missing bytes of shorter events read as 0.
        for (int i = 0; i < 3; ++i)
            result.add (i < metadata.numBytes ? (jint) metadata.data[i] : 0);
        result.add ((jint) metadata.samplePosition);
    }
    return result;
}

void OmbrixPluginHost::SetBufferSize (int samples)
{
    if (samples < 1)
    {
        juce::Logger::writeToLog ("Plug-in host: a block of " + juce::String (samples) + " samples is refused.");
        return;
    }
    if (samples == blockSize)
        return;
    // Size, preparation and buffer change under one hold of the lock, so no block runs with a mix
    // of old and new. With no plug-in just the size is kept, and LoadDescription uses it later.
    const juce::ScopedLock hold (*this);
    blockSize = samples;
    if (plugin != nullptr)
    {
        RunGuarded ([this] { plugin->prepareToPlay (sampleRate, blockSize); },
                    "Warning: Hosted Plug-in threw an exception: ",
                    "Warning: Hosted Plug-in threw an exception.");
        processBuffer.setSize (numChannels, blockSize);
        processBuffer.clear();
    }
}

//==============================================================================
// Parameters, programs, state

void OmbrixPluginHost::SetParameterValue (int index, float value)
{
    const juce::ScopedLock hold (*this);
    if (plugin == nullptr)
        return;
    auto& parameters = plugin->getParameters();
    if (index < 0 || index >= parameters.size() || index >= parameterCache.size())
        return;
    // A value equal to the last one set here is not sent again: setting 0.5 twice calls the
    // plug-in once.
    const float cached = parameterCache[index];
    if (cached == value && ! std::isnan (value))
        return;
    parameters[index]->setValue (value);
    parameterCache.set (index, value);
}

float OmbrixPluginHost::GetParameterValue (int index)
{
    const juce::ScopedLock hold (*this);
    if (plugin == nullptr)
        return 0.0f;
    auto& parameters = plugin->getParameters();
    return index >= 0 && index < parameters.size() ? parameters[index]->getValue() : 0.0f;
}

juce::StringArray OmbrixPluginHost::GetParameterNames()
{
    juce::StringArray names;
    const juce::ScopedLock hold (*this);
    // The names are cut to 512 characters afterwards, as a plug-in may return more than the length
    // it was asked for.
    if (plugin != nullptr)
        for (auto* parameter : plugin->getParameters())
            names.add (parameter->getName (512).substring (0, 512));
    return names;
}

int OmbrixPluginHost::GetNumChannels (bool inputs)
{
    const juce::ScopedLock hold (*this);
    if (plugin == nullptr)
        return 0;
    return inputs ? plugin->getTotalNumInputChannels() : plugin->getTotalNumOutputChannels();
}

juce::StringArray OmbrixPluginHost::GetProgramNames()
{
    juce::StringArray names;
    const juce::ScopedLock hold (*this);
    if (plugin != nullptr)
        for (int i = 0; i < plugin->getNumPrograms(); ++i)
            names.add (plugin->getProgramName (i));
    return names;
}

int OmbrixPluginHost::GetProgram()
{
    const juce::ScopedLock hold (*this);
    // No plug-in gives -1, which is not a valid index, while GetNumPrograms gives 0.
    return plugin != nullptr ? plugin->getCurrentProgram() : -1;
}

int OmbrixPluginHost::GetNumPrograms()
{
    const juce::ScopedLock hold (*this);
    return plugin != nullptr ? plugin->getNumPrograms() : 0;
}

void OmbrixPluginHost::SetProgram (int index)
{
    const juce::ScopedLock hold (*this);
    // Choosing the current program again does nothing, so the plug-in is not made to load it anew
    // over edited parameters.
    if (plugin == nullptr || index < 0 || index >= plugin->getNumPrograms() || index == plugin->getCurrentProgram())
        return;
    plugin->setCurrentProgram (index);
}

juce::MemoryBlock OmbrixPluginHost::GetState()
{
    juce::MemoryBlock state;
    const juce::ScopedLock hold (*this);
    if (plugin != nullptr)
        plugin->getStateInformation (state);
    return state;
}

void OmbrixPluginHost::SetState (const void* data, int size)
{
    const juce::ScopedLock hold (*this);
    if (plugin != nullptr && data != nullptr && size > 0)
        plugin->setStateInformation (data, size);
}

juce::String OmbrixPluginHost::GetName()
{
    const juce::ScopedLock hold (*this);
    // The description stays behind after an unload, so the pointer decides whether there is a name
    // to tell.
    return plugin != nullptr ? loadedDescription.descriptiveName : juce::String();
}

juce::String OmbrixPluginHost::GetManufacturer()
{
    const juce::ScopedLock hold (*this);
    return plugin != nullptr ? loadedDescription.manufacturerName : juce::String();
}

juce::String OmbrixPluginHost::GetPluginPath (int type)
{
    const char* wanted = type == 0 ? "VST" : type == 1 ? "VST3" : type == 2 ? "AudioUnit" : nullptr;
    if (wanted == nullptr)
        return {};
    // A known type still gives an empty path when its format is not among the registered ones.
    // Type 2 has a fixed folder, the others the first of their format's default locations.
    for (auto* format : PluginFormatList::Get().getFormats())
    {
        if (format->getName() != wanted)
            continue;
        if (type == 2)
            return "/Library/Audio/Plug-Ins/Components/";
        const auto folders = format->getDefaultLocationsToSearch();
        return folders.getNumPaths() > 0 ? folders[0].getFullPathName() : juce::String();
    }
    return {};
}

void OmbrixPluginHost::audioProcessorParameterChanged (juce::AudioProcessor*, int parameterIndex, float)
{
    // JUCE may call this on the audio thread in the middle of a block, so it just stores an
    // atomic. A later change overwrites an earlier one until ClearLastChangedParameter sets -1.
    lastChangedParameter = parameterIndex;
}

juce::Optional<juce::AudioPlayHead::PositionInfo> OmbrixPluginHost::getPosition() const
{
    if (globals == nullptr)
        return {};
    // A playing position needs its time in samples: the plug-in is told how
    // far the blocks it processed since its load have gone, at the fixed
    // rate. The host knows no tempo, so it tells none.
    const auto samples = samplesProcessed.load();
    PositionInfo position;
    position.setIsPlaying (true);
    position.setTimeInSamples (samples);
    position.setTimeInSeconds ((double) samples / sampleRate);
    return position;
}

//==============================================================================
// The editor window

juce::Component* OmbrixPluginHost::FindOwner() const
{
    if (globals == nullptr || globals->cabinetManager == nullptr)
        return nullptr;
    return CabinetMgr::Of (globals)->getTopLevelComponent();
}

OmbrixPluginHost* OmbrixPluginHost::GetCurrentPluginWindow()
{
    return CurrentPluginWindow().getComponent();
}

void OmbrixPluginHost::ListenToBroadcasters (bool listen)
{
    // The preset manager outlives the rack and its modules; the host leaves
    // the broadcaster it joined, whatever the rack says by then.
    if (listenedPresets != nullptr)
        listenedPresets->removeActionListener (this);
    listenedPresets = nullptr;
    auto* cabinets = globals != nullptr && globals->cabinetManager != nullptr ? CabinetMgr::Of (globals) : nullptr;
    if (cabinets == nullptr)
        return;
    auto* rack = static_cast<juce::ActionBroadcaster*> (cabinets);
    // Leaving before joining makes repeated calls harmless: Show may run again on an open window,
    // and hiding may come without a Show before it.
    rack->removeActionListener (this);
    if (! listen)
        return;
    rack->addActionListener (this);
    if (auto* presets = cabinets->presetMessages)
    {
        presets->addActionListener (this);
        listenedPresets = presets;
    }
}

void OmbrixPluginHost::Show()
{
    if (plugin == nullptr)
        return;
    auto* editor = plugin->getActiveEditor();
    // Close keeps the editor alive, so it is new just on the first Show after a load. A reopened
    // window therefore stays where it was.
    const bool isNew = editor == nullptr;
    if (isNew)
        editor = plugin->createEditorIfNeeded();
    if (editor == nullptr)
        return;

    // Closed before this window registers itself at the end, because closing clears the shared
    // pointer.
    if (auto* current = GetCurrentPluginWindow(); current != nullptr && current != this)
        current->Close();

    owner = FindOwner();
    setName ("[OMH] " + loadedDescription.name);
    // The true resizes the window to the editor, so it has to come before centring, which uses the
    // window's size. A kept rectangle supplies the position alone.
    setContentNonOwned (editor, true);
    ListenToBroadcasters (true);

    if (isNew)
    {
        if (editorRectValid)
            setTopLeftPosition (editorRect.getX(), editorRect.getY());
        else
            centreWithSize (getWidth(), getHeight());
    }

    setAlwaysOnTop (true);
    setVisible (true);
    setAlwaysOnTop (true);
    toFront (true);
    startTimer (100);
    CurrentPluginWindow() = this;
}

void OmbrixPluginHost::HideWindowKeepingBounds()
{
    stopTimer();
    ListenToBroadcasters (false);
    if (plugin != nullptr && plugin->getActiveEditor() != nullptr)
    {
        CurrentPluginWindow() = nullptr;
        // The bounds are taken while the editor still exists; LoadDescription comes through here
        // before its unload, so the next plug-in's editor opens at the same spot.
        editorRect = getBounds();
        editorRectValid = true;
    }
    // Nothing brings back a closed window but Show; a step aside for a dialog
    // must not outlive the close.
    hiddenForDialog = false;
    hideCount = 0;
    // Hiding a visible window calls visibilityChanged, which calls Close and runs these steps once
    // more. By then the window is invisible and setVisible does nothing, so the recursion ends.
    setVisible (false);
}

void OmbrixPluginHost::Close()
{
    HideWindowKeepingBounds();
}

bool OmbrixPluginHost::ShowingEditor() const
{
    return plugin != nullptr && isVisible();
}

void OmbrixPluginHost::SetEditorRect (juce::Rectangle<int> rectangle)
{
    editorRect = rectangle;
    editorRectValid = true;
}

juce::Rectangle<int> OmbrixPluginHost::GetEditorRect()
{
    // While an editor exists the window's real bounds win over a rectangle set earlier; otherwise
    // the last one kept or set is returned.
    if (plugin != nullptr && plugin->getActiveEditor() != nullptr)
    {
        editorRect = getBounds();
        editorRectValid = true;
    }
    return editorRect;
}

void OmbrixPluginHost::closeButtonPressed()
{
    Close();
}

void OmbrixPluginHost::visibilityChanged()
{
    juce::DocumentWindow::visibilityChanged();
    // A hide that is not a step aside for a dialog counts as a close, so the timer stops and the
    // broadcasters are left as well.
    if (! isVisible() && ! hiddenForDialog)
        Close();
}

int OmbrixPluginHost::getDesktopWindowStyleFlags() const
{
    // The base window's flags less a task-bar button, a native title bar, a
    // frame to resize and a shadow: only the close button is left.
    using Peer = juce::ComponentPeer;
    const int withheld = Peer::windowAppearsOnTaskbar | Peer::windowHasTitleBar | Peer::windowIsResizable
                       | Peer::windowHasMinimiseButton | Peer::windowHasMaximiseButton | Peer::windowHasDropShadow;
    return (juce::DocumentWindow::getDesktopWindowStyleFlags() & ~withheld) | Peer::windowHasCloseButton;
}

void OmbrixPluginHost::actionListenerCallback (const juce::String& message)
{
    if (message == "safedialog_showing" || message == "preset-drop-showing")
    {
        if (plugin != nullptr && isVisible())
        {
            ++hideCount;
            // The flag goes up before the window is hidden; otherwise visibilityChanged would take
            // the hide for a close, and leaving the broadcasters would lose the message that
            // brings the window back.
            hiddenForDialog = true;
            setVisible (false);
        }
    }
    else if (message == "safedialog_closing" || message == "preset-drop-hiding")
    {
        // A closing message is ignored unless this host stepped aside itself, so a window the user
        // closed does not reappear.
        if (hiddenForDialog && --hideCount <= 0)
        {
            hideCount = 0;
            setVisible (true);
            hiddenForDialog = false;
        }
    }
}

void OmbrixPluginHost::timerCallback()
{
    if (hiddenForDialog)
        return;
    auto* ownerComponent = owner.getComponent();
    // The SafePointer reads null once the owner is destroyed. Close also stops this timer, so the
    // check does not repeat.
    if (ownerComponent == nullptr)
    {
        Close();
        return;
    }
    if (dynamic_cast<juce::TopLevelWindow*> (ownerComponent) != nullptr)
    {
        if (plugin == nullptr || ! isVisible())
            return;
        if (auto* resizable = dynamic_cast<juce::ResizableWindow*> (ownerComponent); resizable != nullptr && resizable->isMinimised())
        {
            hiddenForMinimise = true;
            setVisible (false);
            return;
        }
        if (hiddenForMinimise)
        {
            hiddenForMinimise = false;
            setVisible (true);
        }
        // Stays on top just while the owner is the active window, so it does not cover other
        // windows once the owner is left.
        setAlwaysOnTop (juce::TopLevelWindow::getActiveTopLevelWindow() == ownerComponent);
        return;
    }
    // An owner that is not a top-level window has no active state to ask for, so the process being
    // in the foreground decides instead. Without a peer the owner is not on screen yet or any
    // more, and nothing changes.
    auto* peer = ownerComponent->getPeer();
    if (peer == nullptr)
        return;
    if (ownerComponent->isShowing())
        setAlwaysOnTop (juce::Process::isForegroundProcess());
    else
        Close();
}
