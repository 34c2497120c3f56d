/*
 * Ties one source (a MIDI message, a key, a perform controller or an automation parameter) to one
 * control in the rack. The constructors or LoadFromTree fill the data, whose kind decides which
 * source fields count. The target is kept as a module uuid text and a control name, and
 * ResolveModule turns the uuid into a module when one is needed and remembers it. Parameter
 * mappings also touch state in the mapping manager: restoring one assigns the parameter there, and
 * the destructor may release it.
 */
#include "runtime/rack/mapping/OmbrixMapping.h"
#include "runtime/rack/mapping/ControlMappingManager.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/Module.h"
#include "runtime/controls/base/OmbrixComponent.h"
#include "platform/TranslationTable.h"

namespace
{
    // Null without a rack or when the rack has no manager, so callers test the result.
    ControlMappingManager* ManagerOf (OmbrixObjects* objects)
    {
        auto* rack = CabinetMgr::Of (objects);
        return rack != nullptr ? rack->GetControlMappingManager() : nullptr;
    }

    bool IsNoteMessage (const juce::MidiMessage& m)
    {
        if (m.getRawDataSize() < 1)
            return false;
        // The low four bits hold the channel and are masked off: 0x93 gives 0x90. Note on and note
        // off both count as notes.
        const int nibble = m.getRawData()[0] & 0xf0;
        return nibble == 0x80 || nibble == 0x90;
    }

    bool IsControllerMessage (const juce::MidiMessage& m)
    {
        return m.getRawDataSize() >= 1 && (m.getRawData()[0] & 0xf0) == 0xb0;
    }

    // Gives -1 for a byte the message is too short to have, which no real byte can equal.
    int DataByte (const juce::MidiMessage& m, int index)
    {
        return index < m.getRawDataSize() ? m.getRawData()[index] : -1;
    }
}

// Takes down how to find the control again later. A control whose owner is not a Module leaves the
// module fields at their defaults, and the range and curve are not taken from the control.
ControlTarget ControlTarget::Of (OmbrixComponent& control)
{
    ControlTarget target;
    target.controlName = control.name;
    target.componentId = (juce::int32) control.componentID;
    if (auto* module = dynamic_cast<Module*> (control.ownerModule.get()))
    {
        target.moduleId = (juce::int32) module->OmbrixComponent::componentID;
        target.moduleUuidHex = module->GetModuleIDText();
    }
    return target;
}

//==============================================================================
MappingData::MappingData (const MappingData& other)
{
    // The unique_ptr member rules out a generated copy, so the members start at their defaults and
    // the assignment does the copying.
    operator= (other);
}

MappingData& MappingData::operator= (const MappingData& other)
{
    if (this == &other)
        return *this;
    kind = other.kind;
    // Each object owns its message, so the bytes are duplicated and the copy may outlive its
    // source.
    midiMessage = other.midiMessage != nullptr ? std::make_unique<juce::MidiMessage> (*other.midiMessage) : nullptr;
    keyCode = other.keyCode;
    perfControllerName = other.perfControllerName;
    autoParamIndex = other.autoParamIndex;
    autoParamName = other.autoParamName;
    target = other.target;
    return *this;
}

bool MappingData::operator== (const MappingData& other) const
{
    return kind == other.kind && keyCode == other.keyCode
        && target.controllerMin == other.target.controllerMin && target.controllerMax == other.target.controllerMax
        && target.curve == other.target.curve && target.moduleUuidHex == other.target.moduleUuidHex
        && target.controlName == other.target.controlName && target.componentId == other.target.componentId
        && autoParamIndex == other.autoParamIndex && autoParamName == other.autoParamName
        && perfControllerName == other.perfControllerName && midiMessage.get() == other.midiMessage.get();
}

//==============================================================================
void OmbrixMapping::FillKindNames()
{
    // GetSourceText indexes this array with data.kind, so the order here has to follow the kind
    // values. The texts are translated at construction and stay as they were then.
    kindNames[0] = {};
    kindNames[1] = Translate ("MIDI");
    kindNames[2] = Translate ("Keyboard");
    kindNames[3] = Translate ("Perform");
    kindNames[4] = Translate ("Param");
}

// The copy must not release the automation parameter when it dies, as the source may still be
// using it. The remembered module is not carried over; the copy looks it up by uuid when first
// asked.
OmbrixMapping::OmbrixMapping (const OmbrixMapping& other)
    : objects (other.objects), data (other.data), releasesParameter (false)
{
    FillKindNames();
}

OmbrixMapping::OmbrixMapping (OmbrixObjects* record, const juce::MidiMessage& message, const ControlTarget& target)
    : objects (record)
{
    FillKindNames();
    data.kind = MappingData::midi;
    data.midiMessage = std::make_unique<juce::MidiMessage> (message);
    data.target = target;
}

OmbrixMapping::OmbrixMapping (OmbrixObjects* record, int keyCode, const ControlTarget& target)
    : objects (record)
{
    FillKindNames();
    data.kind = MappingData::keyboard;
    data.keyCode = keyCode;
    data.target = target;
}

OmbrixMapping::OmbrixMapping (OmbrixObjects* record, const juce::String& performName, const ControlTarget& target)
    : objects (record)
{
    FillKindNames();
    data.kind = MappingData::perform;
    data.perfControllerName = performName;
    data.target = target;
}

// Only records the parameter and its target; unlike the two restoring constructors it assigns
// nothing in the manager. A null control leaves the target at its defaults.
OmbrixMapping::OmbrixMapping (OmbrixObjects* record, int autoParamIndex, const juce::String& autoParamName,
                              OmbrixComponent* control)
    : objects (record)
{
    FillKindNames();
    data.kind = MappingData::param;
    data.autoParamIndex = autoParamIndex;
    data.autoParamName = autoParamName;
    if (control != nullptr)
    {
        data.target = ControlTarget::Of (*control);
        data.target.componentId = 0;
    }
}

OmbrixMapping::OmbrixMapping (OmbrixObjects* record, const juce::ValueTree& tree)
    : objects (record)
{
    FillKindNames();
    LoadFromTree (tree);
}

// Rebuilds a mapping from a snapshot of its data. For a parameter the assignment in the manager
// has to be made again, which needs the target control to exist at this moment; if it is not
// found, the data is kept and nothing is assigned.
OmbrixMapping::OmbrixMapping (OmbrixObjects* record, const MappingData& source)
    : objects (record), data (source)
{
    FillKindNames();
    if (data.kind == MappingData::param)
        if (auto* control = FindTargetComponent())
            if (auto* manager = ManagerOf (objects))
                manager->SetParameterAssignment (data.autoParamIndex, control, data.autoParamName);
}

OmbrixMapping::~OmbrixMapping()
{
    // Both conditions are needed: the index means something only for a parameter mapping, and the
    // flag marks whether this object is the one to give the parameter back.
    if (data.kind == MappingData::param && releasesParameter)
        if (auto* manager = ManagerOf (objects))
            manager->ReleaseAutomationParameter (data.autoParamIndex);
}

//==============================================================================
Module* OmbrixMapping::ResolveModule (bool clearIdWhenMissing)
{
    // A remembered module ends the search at once, without comparing it with the stored uuid.
    // Otherwise the rack is searched, and a hit refreshes both the remembered module and its
    // numeric id.
    if (auto* known = targetModule.get())
        return known;
    auto* rack = CabinetMgr::Of (objects);
    auto* module = rack != nullptr ? rack->FindModuleByID (data.target.moduleUuidHex) : nullptr;
    if (module != nullptr)
    {
        targetModule = module;
        data.target.moduleId = (juce::int32) module->OmbrixComponent::componentID;
    }
    else if (clearIdWhenMissing)
    {
        // Callers that compare or hand out the id ask for this, so that the id of a module no
        // longer found is not taken for a current one. The plain lookups leave the last id alone.
        data.target.moduleId = 0;
    }
    return module;
}

// Returns 0 when the module cannot be found.
int OmbrixMapping::GetTargetModuleID()
{
    ResolveModule (true);
    return data.target.moduleId;
}

Module* OmbrixMapping::FindTargetModule()
{
    return ResolveModule (false);
}

// The control is searched by name on each call and not remembered, so callers must expect null
// when either the module or the control is missing.
OmbrixComponent* OmbrixMapping::FindTargetComponent()
{
    auto* module = ResolveModule (false);
    return module != nullptr ? module->FindComponentByName (data.target.controlName) : nullptr;
}

bool OmbrixMapping::TargetsControl (int moduleId, const juce::String& controlName)
{
    ResolveModule (true);
    return data.target.moduleId == moduleId && data.target.controlName == controlName;
}

// Changes the remembered module and the id but not the uuid text. After a null, the next
// ResolveModule therefore searches again by the uuid already stored.
void OmbrixMapping::SetTargetModule (Module* module)
{
    targetModule = module;
    data.target.moduleId = module != nullptr ? (juce::int32) module->OmbrixComponent::componentID : 0;
}

//==============================================================================
bool OmbrixMapping::IsMachineControl (const juce::uint8* bytes, int size)
{
    // Recognises MIDI Machine Control, for instance F0 7F 7F 06 02 F7. The third byte is the
    // device id and is not compared, so commands to any device qualify. The length test also makes
    // sure that the command at index 4 can be read.
    return size >= 6 && bytes[0] == 0xf0 && bytes[1] == 0x7f && bytes[3] == 0x06;
}

// Decides whether two messages count as the same source. Channel, velocity and controller value
// are ignored: 90 3C 64 matches 83 3C 00 because both are note 3C, and B0 07 40 matches B5 07 7F
// because both are controller 07. A note off therefore matches a mapping learned from a note on.
bool OmbrixMapping::MessagesMatch (const juce::uint8* a, int aSize, const juce::uint8* b, int bSize)
{
    if (aSize < 1 || bSize < 1)
        return false;
    const int aNibble = a[0] & 0xf0, bNibble = b[0] & 0xf0;
    const bool aNote = aNibble == 0x80 || aNibble == 0x90, bNote = bNibble == 0x80 || bNibble == 0x90;
    const int aData = aSize > 1 ? a[1] : -1, bData = bSize > 1 ? b[1] : -1;
    if (aNote && bNote)
        return aData == bData;
    if (aNibble == 0xb0 && bNibble == 0xb0)
        return aData == bData;
    // Only the command byte counts, so the same command sent to another device id still matches.
    if (IsMachineControl (a, aSize) && IsMachineControl (b, bSize))
        return a[4] == b[4];
    // Other kinds, such as pitch bend or program change, do not match even when their bytes are
    // identical.
    return false;
}

bool OmbrixMapping::MatchesMidiBytes (const juce::uint8* bytes, int size) const
{
    // A MIDI mapping can lack its message, since LoadFromTree keeps the kind when the stored bytes
    // are refused. Such a mapping matches nothing.
    if (data.kind != MappingData::midi || data.midiMessage == nullptr)
        return false;
    return MessagesMatch (data.midiMessage->getRawData(), data.midiMessage->getRawDataSize(), bytes, size);
}

bool OmbrixMapping::MatchesMidiMessage (const juce::MidiMessage& message) const
{
    return MatchesMidiBytes (message.getRawData(), message.getRawDataSize());
}

//==============================================================================
juce::String OmbrixMapping::GetSourceText() const
{
    // Keeps the index inside the five names whatever number data.kind holds.
    const int kind = juce::jlimit (0, 4, data.kind);
    auto text = kindNames[kind];
    if (data.kind == MappingData::midi && data.midiMessage != nullptr)
    {
        const auto& m = *data.midiMessage;
        // Adds the message type, as in "MIDI CC". A message of another type shows the kind name
        // alone.
        if (IsNoteMessage (m))
            text << " " << Translate ("Note");
        else if (IsControllerMessage (m))
            text << " " << Translate ("CC");
        else if (IsMachineControl (m.getRawData(), m.getRawDataSize()))
            text << " " << Translate ("MMC");
    }
    return text;
}

juce::String OmbrixMapping::GetTargetText (bool shortForm) const
{
    switch (data.kind)
    {
        case MappingData::midi:
        {
            if (data.midiMessage == nullptr)
                return {};
            const auto& m = *data.midiMessage;
            // The last argument makes middle C octave 4, so note 60 reads "C4".
            if (IsNoteMessage (m))
                return juce::MidiMessage::getMidiNoteName (DataByte (m, 1), true, true, 4);
            if (IsControllerMessage (m))
            {
                const int number = DataByte (m, 1);
                juce::String text (number);
                // The long form adds the standard name where there is one: controller 7 reads "7
                // (Volume (coarse))", or just "7" in the short form. The framework returns null
                // for numbers without a name, and a message cut off before its data byte has
                // number -1.
                if (! shortForm && number >= 0)
                    if (const char* controllerName = juce::MidiMessage::getControllerName (number))
                        if (*controllerName != 0)
                            text << " (" << controllerName << ")";
                return text;
            }
            return m.getDescription();
        }
        case MappingData::keyboard:
            return juce::KeyPress (data.keyCode).getTextDescription();
        case MappingData::perform:
        {
            auto* manager = ManagerOf (objects);
            const auto label = manager != nullptr ? manager->GetPerformControlLabel (data.perfControllerName) : juce::String();
            // Shows the label with the controller's name behind it, or the name alone if there is
            // no label or no manager.
            if (label.isNotEmpty())
                return label + " (" + data.perfControllerName + ")";
            return data.perfControllerName;
        }
        case MappingData::param:
        {
            auto* manager = ManagerOf (objects);
            // The name comes from the manager by index, not from the autoParamName stored here.
            return manager != nullptr ? manager->GetAutomationParameterName (data.autoParamIndex) : juce::String();
        }
        default:
            return {};
    }
}

juce::String OmbrixMapping::GetTargetDisplayName()
{
    auto* control = FindTargetComponent();
    return control != nullptr ? control->displayName : juce::String();
}

//==============================================================================
void OmbrixMapping::SaveToTree (juce::ValueTree& tree)
{
    // A mapping whose module cannot be found writes nothing, and the caller's tree stays as it was
    // passed in.
    auto* module = ResolveModule (true);
    if (module == nullptr)
        return;
    // LoadFromTree reads these same property names, so the two must change together. The null undo
    // manager keeps the writes out of the undo history.
    tree.setProperty ("moduleUUID", module->GetModuleIDText(), nullptr);
    tree.setProperty ("controlName", data.target.controlName, nullptr);
    tree.setProperty ("controller_min", data.target.controllerMin, nullptr);
    tree.setProperty ("controller_max", data.target.controllerMax, nullptr);
    // The kind is stored as its plain number, so renumbering the kinds would change what saved
    // mappings mean.
    tree.setProperty ("controlType", data.kind, nullptr);
    tree.setProperty ("curve", data.target.curve, nullptr);
    if (data.kind == MappingData::midi && data.midiMessage != nullptr)
        tree.setProperty ("data", juce::MemoryBlock (data.midiMessage->getRawData(), (size_t) data.midiMessage->getRawDataSize()), nullptr);
    else if (data.kind == MappingData::keyboard)
        tree.setProperty ("keycode", data.keyCode, nullptr);
    else if (data.kind == MappingData::perform)
        tree.setProperty ("perfControllerName", data.perfControllerName, nullptr);
    else if (data.kind == MappingData::param)
    {
        tree.setProperty ("autoParamIndex", data.autoParamIndex, nullptr);
        tree.setProperty ("autoParamName", data.autoParamName, nullptr);
    }
}

namespace
{
    // A stored number: the default when missing, not a number or infinite.
    double StoredNumber (const juce::ValueTree& tree, const char* key, double fallback)
    {
        const auto& v = tree.getProperty (key);
        // juce::var would convert text to a number, so text is refused explicitly: a stored string
        // "0.5" gives the fallback. Whole numbers and booleans pass.
        if (v.isVoid() || v.isString() || v.isBinaryData() || v.isObject() || v.isArray())
            return fallback;
        const double number = (double) v;
        return std::isfinite (number) ? number : fallback;
    }

    int StoredInt (const juce::ValueTree& tree, const char* key, int fallback)
    {
        const auto& v = tree.getProperty (key);
        if (! (v.isInt() || v.isInt64() || v.isDouble() || v.isBool()))
            return fallback;
        const double number = (double) v;
        // The range is tested before the cast, because converting a double that does not fit an
        // int is undefined. 3e9 gives the fallback, while 2.9 is cut to 2.
        return std::isfinite (number) && std::abs (number) < 2147483647.0 ? (int) number : fallback;
    }

    // Longest MIDI message a mapping keeps: machine control commands with
    // their data fit; longer system exclusive is no mapping source.
    constexpr size_t maxStoredMessageBytes = 64;

    // The status byte a message must start with, and the length the framework
    // would read for it, so that a stored message is never shorter than its
    // status says.
    bool IsWholeMessage (const juce::uint8* bytes, size_t size)
    {
        // The top bit marks a status byte, so data that starts without one is refused. The size
        // test comes first, as bytes[0] may not exist.
        if (size < 1 || size > maxStoredMessageBytes || (bytes[0] & 0x80) == 0)
            return false;
        // System exclusive has no fixed length and must instead end with its closing byte.
        if (bytes[0] == 0xf0)
            return size >= 2 && bytes[size - 1] == 0xf7;
        // The bytes 90 3C are refused because a note on needs three; extra bytes at the end are
        // accepted.
        return (size_t) juce::MidiMessage::getMessageLengthFromFirstByte (bytes[0]) <= size;
    }
}

void OmbrixMapping::LoadFromTree (const juce::ValueTree& tree)
{
    // Stays none through both early returns below, so an entry whose module or control is missing
    // ends up without a source, even though part of its target may be filled in.
    data.kind = MappingData::none;
    auto* rack = CabinetMgr::Of (objects);
    auto* module = rack != nullptr ? rack->FindModuleByID (tree.getProperty ("moduleUUID").toString()) : nullptr;
    if (module == nullptr)
        return;
    targetModule = module;
    data.target.moduleId = (juce::int32) module->OmbrixComponent::componentID;
    data.target.moduleUuidHex = module->GetModuleIDText();
    data.target.controlName = tree.getProperty ("controlName").toString();
    auto* control = module->FindComponentByName (data.target.controlName);
    if (control == nullptr)
        return;
    data.target.componentId = (juce::int32) control->componentID;

    // The two ends treat a value above 1 differently: a minimum of 1.5 becomes 0, a maximum of 1.5
    // becomes 1. They are not put in order, so a stored 0.8 to 0.2 stays reversed.
    double low = StoredNumber (tree, "controller_min", 0.0);
    if (low > 1.0)
        low = 0.0;
    double high = StoredNumber (tree, "controller_max", 1.0);
    if (high > 1.0)
        high = 1.0;
    // Below 0 is kept as stored; what is not a number took the default.
    data.target.controllerMin = low;
    data.target.controllerMax = high;
    data.target.curve = juce::jlimit (-1.0, 1.0, StoredNumber (tree, "curve", 0.0));

    const int kind = StoredInt (tree, "controlType", 0);
    // A number outside the known kinds, such as 9, becomes none, and the switch then reads no
    // source fields.
    data.kind = kind >= MappingData::midi && kind <= MappingData::param ? kind : MappingData::none;
    switch (data.kind)
    {
        case MappingData::midi:
            if (auto* block = tree.getProperty ("data").getBinaryData())
            {
                const auto* bytes = static_cast<const juce::uint8*> (block->getData());
                // Bytes that fail the test leave midiMessage as it is while the kind remains MIDI.
                if (IsWholeMessage (bytes, block->getSize()))
                    data.midiMessage = std::make_unique<juce::MidiMessage> (bytes, (int) block->getSize(), 0.0);
            }
            break;
        case MappingData::keyboard:
            data.keyCode = StoredInt (tree, "keycode", 0);
            break;
        case MappingData::perform:
            data.perfControllerName = tree.getProperty ("perfControllerName").toString();
            break;
        case MappingData::param:
        {
            // The fallback of -1 lets a missing or unreadable index fail the range test below,
            // instead of passing as parameter 0.
            const int index = StoredInt (tree, "autoParamIndex", -1);
            if (index < 0 || index > 127)
            {
                // A parameter outside the 128 drives nothing: drop the entry.
                data.kind = MappingData::none;
                break;
            }
            data.autoParamIndex = index;
            data.autoParamName = tree.getProperty ("autoParamName").toString();
            // Loading also restores the link in the manager. The control is known to exist here,
            // as its absence returned earlier.
            if (auto* manager = ManagerOf (objects))
                manager->SetParameterAssignment (index, control, data.autoParamName);
            break;
        }
        default:
            break;
    }
}

//==============================================================================
void OmbrixMapping::DrawLabel (juce::Graphics& g, juce::Rectangle<int> area, bool highlighted) const
{
    // Trims a tall area to about a square and a wide one to about 25 pixels, keeping the centre.
    // Only one of the two applies: 30 by 40 becomes 30 by 30, not 25 wide.
    if (area.getHeight() > area.getWidth())
    {
        const int surplus = area.getHeight() - area.getWidth();
        // The odd pixel is kept so that the space left over splits evenly: 20 by 31 has a surplus
        // of 11 and becomes 20 by 21, with 5 pixels above and below.
        area = area.withSizeKeepingCentre (area.getWidth(), area.getWidth() + (surplus % 2));
    }
    else if (area.getWidth() > 25)
    {
        const int surplus = area.getWidth() - 25;
        // In the same way a width of 40 has a surplus of 15 and becomes 26, leaving 7 on each
        // side.
        area = area.withSizeKeepingCentre (25 + (surplus % 2), area.getHeight());
    }
    g.setColour (juce::Colour (highlighted ? 0xffffff00 : 0xffffffe0));
    g.fillRect (area);
    g.setColour (juce::Colour (0xff000000));
    g.drawRect (area, 1);
    // The short form leaves out the controller's name, which would hardly fit a box this small.
    g.drawFittedText (GetTargetText (true), area, juce::Justification::centred, 3);
}
