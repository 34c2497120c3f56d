// The controller's audio device and MIDI inputs: opening and closing the
// device, the chosen MIDI inputs, and the inputs that are absent for now but
// kept in the stored device state until they come back.

#include "app/shell/CMainInterface.h"

namespace
{
// The tag that the framework's device state uses for an enabled MIDI input. Reading compares it
// without regard to case; AddRememberedMidiInputs writes it in this form.
const char* const midiInputTag = "MIDIINPUT";

// Matching is exact and case-sensitive. When two devices share a name, the first one listed wins;
// an empty result means no such device is present now.
juce::String MidiInputIdentifierFor (const juce::String& name)
{
    for (const auto& device : juce::MidiInput::getAvailableDevices())
        if (device.name == name)
            return device.identifier;
    return {};
}

bool MidiInputIsPresent (const juce::String& name)
{
    for (const auto& device : juce::MidiInput::getAvailableDevices())
        if (device.name == name)
            return true;
    return false;
}
} // namespace

void CMainInterface::prepareToPlay (int samplesPerBlockExpected, double sampleRate)
{
    audioPath.prepareToPlay (samplesPerBlockExpected, sampleRate);
}

// Runs on the audio device's thread, so nothing on this path may block or wait for the message
// thread.
void CMainInterface::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    audioPath.getNextAudioBlock (info);
}

void CMainInterface::releaseResources()
{
    audioPath.releaseResources();
}

void CMainInterface::StartAudio()
{
    if (storedAudioState == nullptr)
        setAudioChannels (0, 2, nullptr);
    setAudioChannels (2, 2, storedAudioState.get());
    // Must follow the opening of the device: loading a stored state into the device manager resets
    // which MIDI inputs are enabled, so an earlier choice would be lost.
    EnableChosenMIDIDevices();
    audioRunning = true;
}

void CMainInterface::StopAudio()
{
    // The flag makes a second call do nothing, so callers need not know whether the device is
    // open.
    if (! audioRunning)
        return;
    shutdownAudio();
    DisableChosenMIDIDevices();
    audioRunning = false;
}

void CMainInterface::EnableChosenMIDIDevices()
{
    juce::Logger::writeToLog ("Enter EnableChosenMIDIDevices, " + juce::String (chosenMidiInputs.size()) + " devices");
    auto& collector = audioPath.GetMidiCollector();
    for (const auto& name : chosenMidiInputs)
    {
        juce::Logger::writeToLog ("Enabling MIDI Device " + name);
        // By identifier: the name-based switch is gone from the framework.
        // A name with no present device is left chosen and gets no callback.
        if (name.isEmpty())
        {
            // Registering twice would deliver every message twice.
            deviceManager.removeMidiInputDeviceCallback ({}, &collector);
            // An empty identifier registers the collector for every enabled input, not for one
            // device.
            deviceManager.addMidiInputDeviceCallback ({}, &collector);
            continue;
        }
        const auto identifier = MidiInputIdentifierFor (name);
        if (identifier.isEmpty())
            continue;
        // Enabling comes first because the device manager ignores a callback for an identified
        // input that is not enabled.
        deviceManager.setMidiInputDeviceEnabled (identifier, true);
        deviceManager.removeMidiInputDeviceCallback (identifier, &collector);
        deviceManager.addMidiInputDeviceCallback (identifier, &collector);
    }
}

void CMainInterface::DisableChosenMIDIDevices()
{
    auto& collector = audioPath.GetMidiCollector();
    deviceManager.removeMidiInputDeviceCallback ({}, &collector);
    // Walks the present devices rather than the chosen names, so inputs that the stored state
    // switched on are switched off too.
    for (const auto& device : juce::MidiInput::getAvailableDevices())
    {
        juce::Logger::writeToLog ("Disabling MIDI Device " + device.name);
        deviceManager.removeMidiInputDeviceCallback (device.identifier, &collector);
        deviceManager.setMidiInputDeviceEnabled (device.identifier, false);
    }
}

// Replaces the chosen list with the names of the inputs enabled at this moment. It has to run
// before DisableChosenMIDIDevices, after which no present input would be found enabled.
void CMainInterface::StoreEnabledMIDIDevices()
{
    chosenMidiInputs.clear();
    for (const auto& device : juce::MidiInput::getAvailableDevices())
        if (deviceManager.isMidiInputDeviceEnabled (device.identifier))
            chosenMidiInputs.add (device.name);
    juce::Logger::writeToLog ("StoreEnabledMIDIDevices: " + juce::String (chosenMidiInputs.size()) + " devices");
}

// Takes the inputs known by name alone out of the state and returns their names, so the caller's
// XML is changed. For example, an element with the name "Pads" and no identifier is removed and
// "Pads" returned, while one that has an identifier stays.
juce::StringArray CMainInterface::CollectMidiInputNames (juce::XmlElement* state)
{
    juce::StringArray names;
    if (state == nullptr)
        return names;
    for (auto* child : state->getChildIterator())
        if (child->getTagName().equalsIgnoreCase (midiInputTag)
            && child->getStringAttribute ("name").isNotEmpty()
            && child->getStringAttribute ("identifier").isEmpty())
            names.add (child->getStringAttribute ("name"));

    // The device manager is handed only elements it can use.
    for (auto* child = state->getFirstChildElement(); child != nullptr;)
    {
        // Fetched before the removal, which deletes the child and its link to the next one.
        auto* next = child->getNextElement();
        if (child->getTagName().equalsIgnoreCase (midiInputTag)
            && child->getStringAttribute ("identifier").isEmpty()
            && names.contains (child->getStringAttribute ("name"), true))
            state->removeChildElement (child, true);
        child = next;
    }
    return names;
}

// Uses up the list: names is emptied even when some of them matched no device, so a caller that
// still needs those must keep a copy.
void CMainInterface::EnableMidiInputsByName (juce::StringArray& names)
{
    const auto devices = juce::MidiInput::getAvailableDevices();
    for (const auto& name : names)
        for (const auto& device : devices)
            if (device.name.equalsIgnoreCase (name))
                deviceManager.setMidiInputDeviceEnabled (device.identifier, true);
    names.clear();
}

// A null state keeps the names read earlier; any other state replaces them, even with an empty
// list.
void CMainInterface::ReadMidiInputNames (const juce::XmlElement* state)
{
    if (state == nullptr)
        return;
    storedStateMidiInputNames.clear();
    for (auto* child : state->getChildIterator())
        if (child->getTagName().equalsIgnoreCase (midiInputTag) && child->getStringAttribute ("name").isNotEmpty())
            storedStateMidiInputNames.add (child->getStringAttribute ("name"));
}

// Adds to the remembered names and takes none away. With "Keys" and "Pads" stored and only "Keys"
// plugged in, "Pads" is remembered, once however often this runs.
void CMainInterface::RememberAbsentMidiInputs()
{
    for (const auto& name : storedStateMidiInputNames)
        if (! MidiInputIsPresent (name) && ! rememberedAbsentMidiInputs.contains (name))
            rememberedAbsentMidiInputs.add (name);
}

void CMainInterface::AddRememberedMidiInputs (juce::XmlElement* state)
{
    if (state == nullptr)
        return;
    for (const auto& name : rememberedAbsentMidiInputs)
    {
        if (name.isEmpty())
            continue;
        bool present = false;
        for (auto* child : state->getChildIterator())
            present = present || (child->getTagName().equalsIgnoreCase (midiInputTag)
                                  && child->getStringAttribute ("name").equalsIgnoreCase (name));
        // The new element carries a name but no identifier, which is the form
        // CollectMidiInputNames looks for. A name already in the state, in whatever case, is not
        // added again.
        if (! present)
            state->createNewChildElement (midiInputTag)->setAttribute ("name", name);
    }
}

void CMainInterface::LogAudioManagerSettings (const juce::XmlElement* state)
{
    if (state == nullptr)
        return;
    juce::MemoryOutputStream text;
    juce::XmlElement::TextFormat format;
    format.customEncoding = "UTF-8";
    // A wide wrap limit keeps an element's attributes together on one log line.
    format.lineWrapLength = 10000;
    state->writeTo (text, format);
    juce::Logger::writeToLog ("********* LogAudioManagerSettings start");
    juce::Logger::writeToLog (text.toString());
    juce::Logger::writeToLog ("********* LogAudioManagerSettings finish");
}

void CMainInterface::PreferencesPanelClosed()
{
    // The inputs are read before StopAudio below switches them off.
    StoreEnabledMIDIDevices();
    // Without a new state from the device manager, the former stored state remains in force.
    if (auto state = deviceManager.createStateXml())
    {
        storedAudioState = std::move (state);
        juce::Logger::writeToLog ("closed preferences dialog, new audio settings:");
        LogAudioManagerSettings (storedAudioState.get());
    }
    // A running test mode keeps its sound; otherwise the device is closed with the dialog.
    if (! IsTestModeRunning())
        StopAudio();
}

// On failure the stored state and its MIDI names both stay as they were; on success both are
// replaced together.
bool CMainInterface::SetStoredAudioState (const juce::String& xmlText)
{
    juce::XmlDocument document (xmlText);
    auto state = document.getDocumentElement();
    // The framework's device state; anything else would open nothing useful.
    if (state == nullptr || document.getLastParseError().isNotEmpty() || ! state->hasTagName ("DEVICESETUP"))
    {
        juce::Logger::writeToLog ("Audio settings that do not parse were ignored");
        return false;
    }
    storedAudioState = std::move (state);
    // Reads through the member because the local pointer is empty after the move.
    ReadMidiInputNames (storedAudioState.get());
    return true;
}
