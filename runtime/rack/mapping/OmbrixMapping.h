#pragma once

#include "platform/JuceIncludes.h"

class OmbrixObjects;
class OmbrixComponent;
class Module;

// The control one mapping drives, with the mapping's output range and curve.
struct ControlTarget
{
    juce::int32 moduleId = 0;          // the module's integer id; 0 unknown
    juce::String controlName;          // the control's component name
    juce::int32 componentId = 0;       // the control's component id; 0 unknown
    juce::String moduleUuidHex;        // 32 lower-case hex digits; survives a reload
    double controllerMin = 0.0;        // value the lowest source value gives
    double controllerMax = 1.0;        // value the highest source value gives
    double curve = 0.0;                // -1..1; 0 linear

    // The target of a control: its module's ids, its names, range 0..1, linear.
    static ControlTarget Of (OmbrixComponent& control);
};

// What one mapping is; undo steps keep copies of it.
struct MappingData
{
    enum Kind { none = 0, midi = 1, keyboard = 2, perform = 3, param = 4 };

    MappingData() = default;
    MappingData (const MappingData& other);
    MappingData& operator= (const MappingData& other);

    // Equal sources, ranges and targets; MIDI messages compare as the same
    // object, so two held copies of a message never compare equal.
    bool operator== (const MappingData& other) const;
    bool operator!= (const MappingData& other) const { return ! operator== (other); }

    int kind = none;
    std::unique_ptr<juce::MidiMessage> midiMessage;
    int keyCode = 0;
    juce::String perfControllerName;
    int autoParamIndex = -1;
    juce::String autoParamName;
    ControlTarget target;
};

// One live mapping of a rack, owned by the rack's mapping manager. Message
// thread, except MatchesMidiMessage and the cached target that the manager
// hands to its audio-thread hook under its lock.
class OmbrixMapping
{
public:
    explicit OmbrixMapping (const OmbrixMapping& other);
    OmbrixMapping (OmbrixObjects* objects, const juce::MidiMessage& message, const ControlTarget& target);
    OmbrixMapping (OmbrixObjects* objects, int keyCode, const ControlTarget& target);
    OmbrixMapping (OmbrixObjects* objects, const juce::String& performName, const ControlTarget& target);
    OmbrixMapping (OmbrixObjects* objects, int autoParamIndex, const juce::String& autoParamName, OmbrixComponent* control);
    // Reads a stored mapping; the kind stays none when its module or control
    // is missing from the rack.
    OmbrixMapping (OmbrixObjects* objects, const juce::ValueTree& tree);
    // A copy of undo data; a Param mapping relinks its parameter.
    OmbrixMapping (OmbrixObjects* objects, const MappingData& data);
    virtual ~OmbrixMapping();

    int GetTargetModuleID();
    OmbrixComponent* FindTargetComponent();
    Module* FindTargetModule();
    bool TargetsControl (int moduleId, const juce::String& controlName);

    bool MatchesMidiMessage (const juce::MidiMessage& message) const;
    bool IsKeyMappingFor (int keyCode) const { return data.kind == MappingData::keyboard && data.keyCode == keyCode; }
    bool IsPerformMappingFor (const juce::String& name) const { return data.kind == MappingData::perform && data.perfControllerName == name; }
    bool IsParamMappingFor (int index) const { return data.kind == MappingData::param && data.autoParamIndex == index; }

    int GetKind() const noexcept { return data.kind; }
    bool HasValidKind() const noexcept { return data.kind >= MappingData::midi && data.kind <= MappingData::param; }
    juce::String GetPerformControllerName() const { return data.perfControllerName; }
    void SetTargetModule (Module* module);

    juce::String GetSourceText() const;
    juce::String GetTargetText (bool shortForm) const;
    juce::String GetTargetDisplayName();

    void SaveToTree (juce::ValueTree& tree);
    void LoadFromTree (const juce::ValueTree& tree);

    // The small label the learn overlay shows on a mapped control.
    void DrawLabel (juce::Graphics& g, juce::Rectangle<int> area, bool highlighted) const;

    // The MIDI rule on raw bytes: what the audio thread matches with, so
    // that no message has to be built there.
    static bool MessagesMatch (const juce::uint8* learnt, int learntSize, const juce::uint8* incoming, int incomingSize);
    bool MatchesMidiBytes (const juce::uint8* bytes, int size) const;
    static bool IsMachineControl (const juce::uint8* bytes, int size);

    juce::String kindNames[5];
    OmbrixObjects* objects = nullptr;
    juce::WeakReference<Module> targetModule;
    MappingData data;
    double lastValue = -1.0;
    // False for a copy: only the listed mapping gives its parameter back.
    bool releasesParameter = true;

    // The target control as the mapping manager last resolved it on the
    // message thread, for the audio thread; cleared under the manager's lock
    // when the control is deleted.
    OmbrixComponent* cachedTarget = nullptr;
    class AutoParameter* cachedParameter = nullptr;

private:
    void FillKindNames();
    Module* ResolveModule (bool clearIdWhenMissing);

    JUCE_LEAK_DETECTOR (OmbrixMapping)
};
