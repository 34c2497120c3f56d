#pragma once

#include "host/engine/ThreadSafeOmbrixComponentManager.h"
#include "runtime/controls/base/OmbrixComponent.h"

// The update records of the control changes that other threads make. Each
// carries its values by copy and the control by weak reference; applied on
// the message thread, it does nothing when the control has gone.

class TSRepainter : public TSUpdaterBase
{
public:
    TSRepainter (TSTarget control, juce::Rectangle<int> areaToRepaint);
    int GetType() const override { return TSKindRepaint; }
    bool Apply() override;
    TSUpdaterBase* Clone() const override { return new TSRepainter (*this); }
    juce::Rectangle<int> GetRepaintArea() const override { return area; }
    // Repaints the older pending area too.
    void MergeWith (const TSUpdaterBase& older) override;

    juce::Rectangle<int> area;
};

class TSEnable : public TSUpdaterBase
{
public:
    TSEnable (TSTarget control, bool shouldBeEnabled);
    int GetType() const override { return TSKindEnable; }
    bool Apply() override;
    TSUpdaterBase* Clone() const override { return new TSEnable (*this); }

    bool enabled;
};

class TSSetVisible : public TSUpdaterBase
{
public:
    TSSetVisible (TSTarget control, bool shouldBeVisible);
    int GetType() const override { return TSKindVisible; }
    bool Apply() override;
    TSUpdaterBase* Clone() const override { return new TSSetVisible (*this); }

    bool visible;
};

class TSUpdateSkin : public TSUpdaterBase
{
public:
    TSUpdateSkin (TSTarget control, const juce::Uuid& skin);
    int GetType() const override { return TSKindSkin; }
    bool Apply() override;
    TSUpdaterBase* Clone() const override { return new TSUpdateSkin (*this); }

    juce::Uuid skinId;
};

class TSSetValue : public TSUpdaterBase
{
public:
    TSSetValue (TSTarget control, double newValue, bool shouldNotifyJava, bool shouldUpdateDisplay);
    int GetType() const override { return TSKindValue; }
    bool Apply() override;
    TSUpdaterBase* Clone() const override { return new TSSetValue (*this); }

    double value;
    bool notifyJava;
    bool updateDisplay;
};

class TSSetNormalizedValue : public TSUpdaterBase
{
public:
    TSSetNormalizedValue (TSTarget control, double proportion, bool shouldNotifyJava,
                          bool shouldUpdateDisplay, bool shouldNotifyListeners);
    int GetType() const override { return TSKindNormalizedValue; }
    bool Apply() override;
    TSUpdaterBase* Clone() const override { return new TSSetNormalizedValue (*this); }

    double value;
    bool notifyJava;
    bool updateDisplay;
    bool notifyListeners;
};

// A named property's value. Pending updates of different properties of one
// control are kept apart: each property's newest value is applied.
class TSSetDoublePropertyValue : public TSSetValue
{
public:
    TSSetDoublePropertyValue (TSTarget control, double newValue, const juce::String& property,
                              bool shouldNotifyJava, bool shouldUpdateDisplay);
    int GetType() const override { return TSKindDoubleProperty; }
    bool Apply() override;
    TSUpdaterBase* Clone() const override { return new TSSetDoublePropertyValue (*this); }
    juce::String GetReplaceKey() const override { return propertyName; }

    juce::String propertyName;
};
