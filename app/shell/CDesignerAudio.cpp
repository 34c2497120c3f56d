// The designer's audio device and MIDI inputs: opening and closing the
// device, the chosen MIDI inputs, and the inputs that are absent for now but
// kept in the stored device state until they come back.

#include "app/shell/CDesignerAudio.h"
#include "platform/TranslationTable.h"
#include "platform/XmlInputCheck.h"
#include "services/TimeStampLogger.h"

namespace
{
const char* const midiInputTag = "MIDIINPUT";

juce::String MidiInputIdentifierFor (const juce::String& name)
{
    for (const auto& input : juce::MidiInput::getAvailableDevices())
        if (input.name == name)
            return input.identifier;
    return {};
}

bool MidiInputIsPresent (const juce::String& name)
{
    for (const auto& input : juce::MidiInput::getAvailableDevices())
        if (input.name == name)
            return true;
    return false;
}
} // namespace

juce::String CDesignerAudio::ComponentDevice::OpenDevice (int inputChannels, int outputChannels, const juce::XmlElement* state)
{
    const auto error = owner.SetAudioChannels (inputChannels, outputChannels, state);
    return owner.deviceManager.getCurrentAudioDevice() != nullptr ? juce::String() : error;
}

CDesignerAudio::CDesignerAudio (Device& audioDevice, juce::MidiInputCallback& midiCollector)
    : device (audioDevice), collector (midiCollector)
{
}

void CDesignerAudio::StartAudio()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (storedAudioState == nullptr)
        device.OpenDevice (0, 2, nullptr);
    lastOpenError = device.OpenDevice (2, 2, storedAudioState.get());
    EnableChosenMIDIDevices();
    audioRunning = true;
}

juce::String CDesignerAudio::DescribeMissingOutput()
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto& manager = device.GetDeviceManager();
    if (auto* open = manager.getCurrentAudioDevice(); open != nullptr && ! open->getActiveOutputChannels().isZero())
        return {};

    auto type = manager.getCurrentAudioDeviceType();
    if (type.isEmpty())
    {
        // No type was chosen: every type the program knows was tried.
        juce::StringArray types;
        for (auto* known : manager.getAvailableDeviceTypes())
            types.add (known->getTypeName());
        type = types.isEmpty() ? Translate ("audio.noOutput.noType") : types.joinIntoString (", ");
    }

    // The framework's texts run over several lines; the author gets one.
    auto reason = lastOpenError.replaceCharacters ("\r\n\t", "   ").trim();
    while (reason.contains ("  "))
        reason = reason.replace ("  ", " ");
    if (reason.isEmpty())
    {
        auto* deviceType = manager.getCurrentDeviceTypeObject();
        if (deviceType == nullptr || deviceType->getDeviceNames (false).isEmpty())
            reason = Translate ("audio.noOutput.noDevice");
        else
            reason = Translate ("audio.noOutput.noChannels");
    }
    if (! reason.endsWithChar ('.') && ! reason.endsWithChar ('!') && ! reason.endsWithChar ('?'))
        reason << ".";
    return Translate ("audio.noOutput").replace ("%TYPE%", type).replace ("%REASON%", reason);
}

void CDesignerAudio::StopAudio()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (! audioRunning)
        return;
    device.CloseDevice();
    DisableChosenMIDIDevices();
    audioRunning = false;
}

void CDesignerAudio::EnableChosenMIDIDevices()
{
    juce::Logger::writeToLog ("Enter EnableChosenMIDIDevices, " + juce::String (chosenMidiInputs.size()) + " devices");
    auto& deviceManager = device.GetDeviceManager();
    for (const auto& name : chosenMidiInputs)
    {
        juce::Logger::writeToLog ("Enabling MIDI Device " + name);
        // By identifier: the name-based switch is gone from the framework.
        // A name with no present device is left chosen and gets no callback.
        if (name.isEmpty())
        {
            // Registering twice would deliver every message twice.
            deviceManager.removeMidiInputDeviceCallback ({}, &collector);
            deviceManager.addMidiInputDeviceCallback ({}, &collector);
            continue;
        }
        const auto identifier = MidiInputIdentifierFor (name);
        if (identifier.isEmpty())
            continue;
        deviceManager.setMidiInputDeviceEnabled (identifier, true);
        deviceManager.removeMidiInputDeviceCallback (identifier, &collector);
        deviceManager.addMidiInputDeviceCallback (identifier, &collector);
    }
}

void CDesignerAudio::DisableChosenMIDIDevices()
{
    auto& deviceManager = device.GetDeviceManager();
    deviceManager.removeMidiInputDeviceCallback ({}, &collector);
    for (const auto& input : juce::MidiInput::getAvailableDevices())
    {
        juce::Logger::writeToLog ("Disabling MIDI Device " + input.name);
        deviceManager.removeMidiInputDeviceCallback (input.identifier, &collector);
        deviceManager.setMidiInputDeviceEnabled (input.identifier, false);
    }
}

void CDesignerAudio::StoreEnabledMIDIDevices()
{
    auto& deviceManager = device.GetDeviceManager();
    chosenMidiInputs.clear();
    for (const auto& input : juce::MidiInput::getAvailableDevices())
        if (deviceManager.isMidiInputDeviceEnabled (input.identifier))
            chosenMidiInputs.add (input.name);
    juce::Logger::writeToLog ("StoreEnabledMIDIDevices: " + juce::String (chosenMidiInputs.size()) + " devices");
}

juce::StringArray CDesignerAudio::CollectMidiInputNames (juce::XmlElement* state)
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
        auto* next = child->getNextElement();
        if (child->getTagName().equalsIgnoreCase (midiInputTag)
            && child->getStringAttribute ("identifier").isEmpty()
            && names.contains (child->getStringAttribute ("name"), true))
            state->removeChildElement (child, true);
        child = next;
    }
    return names;
}

void CDesignerAudio::EnableMidiInputsByName (juce::StringArray& names)
{
    auto& deviceManager = device.GetDeviceManager();
    const auto devices = juce::MidiInput::getAvailableDevices();
    for (const auto& name : names)
        for (const auto& input : devices)
            if (input.name.equalsIgnoreCase (name))
                deviceManager.setMidiInputDeviceEnabled (input.identifier, true);
    names.clear();
}

void CDesignerAudio::ReadMidiInputNames (const juce::XmlElement* state)
{
    if (state == nullptr)
        return;
    storedStateMidiInputNames.clear();
    for (auto* child : state->getChildIterator())
        if (child->getTagName().equalsIgnoreCase (midiInputTag) && child->getStringAttribute ("name").isNotEmpty())
            storedStateMidiInputNames.add (child->getStringAttribute ("name"));
}

void CDesignerAudio::RememberAbsentMidiInputs()
{
    for (const auto& name : storedStateMidiInputNames)
        if (! MidiInputIsPresent (name) && ! rememberedAbsentMidiInputs.contains (name))
            rememberedAbsentMidiInputs.add (name);
}

void CDesignerAudio::AddRememberedMidiInputs (juce::XmlElement* state)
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
        if (! present)
            state->createNewChildElement (midiInputTag)->setAttribute ("name", name);
    }
}

void CDesignerAudio::LogAudioManagerSettings (const juce::XmlElement* state)
{
    if (state == nullptr)
        return;
    juce::MemoryOutputStream text;
    juce::XmlElement::TextFormat format;
    format.customEncoding = "UTF-8";
    format.lineWrapLength = 10000;
    state->writeTo (text, format);
    juce::Logger::writeToLog ("********* LogAudioManagerSettings start");
    juce::Logger::writeToLog (text.toString());
    juce::Logger::writeToLog ("********* LogAudioManagerSettings finish");
}

void CDesignerAudio::PreferencesPanelClosed (bool buildStateBusy)
{
    StoreEnabledMIDIDevices();
    if (auto state = device.GetDeviceManager().createStateXml())
    {
        storedAudioState = std::move (state);
        juce::Logger::writeToLog ("closed preferences dialog, new audio settings:");
        LogAudioManagerSettings (storedAudioState.get());
    }
    if (! buildStateBusy)
        StopAudio();
}

bool CDesignerAudio::SetStoredAudioState (const juce::String& xmlText)
{
    // The text comes from the settings file: it is checked before it is parsed.
    if (XmlInputCheck::FindProblem (xmlText).isNotEmpty())
    {
        juce::Logger::writeToLog ("Audio settings that do not parse were ignored");
        return false;
    }
    juce::XmlDocument document (xmlText);
    auto state = document.getDocumentElement();
    // The framework's device state; anything else would open nothing useful.
    if (state == nullptr || document.getLastParseError().isNotEmpty() || ! state->hasTagName ("DEVICESETUP"))
    {
        juce::Logger::writeToLog ("Audio settings that do not parse were ignored");
        return false;
    }
    storedAudioState = std::move (state);
    ReadMidiInputNames (storedAudioState.get());
    return true;
}

std::unique_ptr<juce::XmlElement> CDesignerAudio::CreateStateToSend()
{
    if (storedAudioState != nullptr)
    {
        auto state = std::make_unique<juce::XmlElement> (*storedAudioState);
        AddRememberedMidiInputs (state.get());
        return state;
    }
    EnableChosenMIDIDevices();
    auto state = device.GetDeviceManager().createStateXml();
    DisableChosenMIDIDevices();
    return state;
}

void CDesignerAudio::ApplyReceivedState (const juce::XmlElement& state)
{
    LogAudioManagerSettings (&state);
    auto error = device.GetDeviceManager().initialise (2, 2, &state, true, {}, nullptr);
    LogLine ("initialize device manager returns <" + error + ">");
    ReadMidiInputNames (&state);
    StoreEnabledMIDIDevices();
    if (chosenMidiInputs.size() < storedStateMidiInputNames.size())
        chosenMidiInputs = storedStateMidiInputNames;
    storedAudioState = std::make_unique<juce::XmlElement> (state);
    DisableChosenMIDIDevices();
    device.CloseDevice();
}
