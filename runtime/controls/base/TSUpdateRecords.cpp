/*
 * Carries out control changes on the message thread from values stored when the change was
 * requested. Each Apply first resolves the weak reference, then passes the stored values to the
 * control or to its JUCE component, and answers true even when the target has gone. Repaints are
 * the exception in how they combine: MergeWith widens the newer record's area by the older one's.
 */
#include "runtime/controls/base/TSUpdateRecords.h"

TSRepainter::TSRepainter (TSTarget control, juce::Rectangle<int> areaToRepaint)
    : TSUpdaterBase (std::move (control)), area (areaToRepaint) {}

bool TSRepainter::Apply()
{
    if (auto* control = component.get())
        if (control->component != nullptr)
            control->component->repaint (area);
    return true;
}

void TSRepainter::MergeWith (const TSUpdaterBase& older)
{
    // An older area without width or height adds nothing. Otherwise it replaces an empty own area
    // or is joined to it as a bounding box: (0, 0, 10, 10) and (20, 0, 10, 10) give (0, 0, 30,
    // 10), the gap included.
    const auto queued = older.GetRepaintArea();
    if (queued.getWidth() >= 1 && queued.getHeight() >= 1)
        area = (area.getWidth() <= 0 || area.getHeight() <= 0) ? queued : queued.getUnion (area);
}

TSEnable::TSEnable (TSTarget control, bool shouldBeEnabled)
    : TSUpdaterBase (std::move (control)), enabled (shouldBeEnabled) {}

bool TSEnable::Apply()
{
    if (auto* control = component.get())
        if (control->component != nullptr)
            control->component->setEnabled (enabled);
    return true;
}

TSSetVisible::TSSetVisible (TSTarget control, bool shouldBeVisible)
    : TSUpdaterBase (std::move (control)), visible (shouldBeVisible) {}

bool TSSetVisible::Apply()
{
    if (auto* control = component.get())
        if (control->component != nullptr)
            control->component->setVisible (visible);
    return true;
}

TSUpdateSkin::TSUpdateSkin (TSTarget control, const juce::Uuid& skin)
    : TSUpdaterBase (std::move (control)), skinId (skin) {}

bool TSUpdateSkin::Apply()
{
    auto* control = component.get();
    if (control == nullptr || control->component == nullptr)
        return true;

    // A skin that cannot be loaded leaves the control's current skin alone.
    if (control->skin.LoadFromResource (skinId))
    {
        control->ApplySkin (control->skin);
        // The weak reference is asked again because applying a skin may run code that deletes the
        // control; the raw pointer is used only if it still resolves.
        if (component.get() != nullptr && control->component->isShowing())
            control->component->repaint();
    }
    return true;
}

TSSetValue::TSSetValue (TSTarget control, double newValue, bool shouldNotifyJava, bool shouldUpdateDisplay)
    : TSUpdaterBase (std::move (control)), value (newValue), notifyJava (shouldNotifyJava), updateDisplay (shouldUpdateDisplay) {}

bool TSSetValue::Apply()
{
    // SetValue takes the display flag before the Java flag, the reverse of this record's
    // constructor. Both are bool, so a swap would compile unnoticed.
    if (auto* control = component.get())
        control->SetValue (value, updateDisplay, notifyJava);
    return true;
}

TSSetNormalizedValue::TSSetNormalizedValue (TSTarget control, double proportion, bool shouldNotifyJava,
                                            bool shouldUpdateDisplay, bool shouldNotifyListeners)
    : TSUpdaterBase (std::move (control)), value (proportion), notifyJava (shouldNotifyJava),
      updateDisplay (shouldUpdateDisplay), notifyListeners (shouldNotifyListeners) {}

bool TSSetNormalizedValue::Apply()
{
    // The stored value is a proportion here, and the listener flag travels along as a fourth
    // argument.
    if (auto* control = component.get())
        control->SetNormalizedValue (value, updateDisplay, notifyJava, notifyListeners);
    return true;
}

TSSetDoublePropertyValue::TSSetDoublePropertyValue (TSTarget control, double newValue, const juce::String& property,
                                                    bool shouldNotifyJava, bool shouldUpdateDisplay)
    : TSSetValue (std::move (control), newValue, shouldNotifyJava, shouldUpdateDisplay), propertyName (property) {}

bool TSSetDoublePropertyValue::Apply()
{
    // Replaces the base class's Apply rather than extending it, so the control's main value is not
    // set; the inherited value and flags go to the named property.
    if (auto* control = component.get())
        control->SetDoublePropertyValue (value, propertyName, updateDisplay, notifyJava);
    return true;
}
