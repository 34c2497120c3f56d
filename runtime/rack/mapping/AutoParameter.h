#pragma once

#include "platform/JuceIncludes.h"

class OmbrixComponent;

// One of the rack's 128 automation parameters, numbered "1" to "128", which
// can drive one control under a name the user chose. The mapping manager owns
// them; no audio processor takes them in this program. The value may be set
// on the audio thread (a mapped MIDI message); the rest is message thread.
class AutoParameter : public juce::AudioProcessorParameter
{
public:
    explicit AutoParameter (const juce::String& number) : indexName (number) {}
    ~AutoParameter() override { masterReference.clear(); }

    float getValue() const override { return value.load(); }
    void setValue (float newValue) override;
    float getDefaultValue() const override { return isToggle ? 0.0f : 0.5f; }
    juce::String getName (int maximumLength) const override;
    juce::String getLabel() const override { return {}; }
    float getValueForText (const juce::String&) const override { return 0.0f; }

    // Back to unassigned: no names, no link either way, value 0.
    virtual void Clear();
    virtual void SetAssignedName (const juce::String& name) { assignedName = name; }
    void SetIndexName (const juce::String& name) { indexName = name; }

    std::atomic<float> value { 0.0f };
    bool isToggle = false;
    juce::String indexName;
    juce::String assignedName;
    std::atomic<float> lastSentValue { -1.0f };
    juce::WeakReference<OmbrixComponent> control;

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (AutoParameter)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AutoParameter)
};
