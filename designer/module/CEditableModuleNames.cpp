/*
 * Gives controls their names: numbered defaults such as knob0, and names made unique for a control
 * tree that already carries some. A default starts from a counter kept per control type in
 * moduleTree and moves on until the name is not taken as any of the three names. While many
 * controls are being added, BeginIndexedControlAdding and EndIndexedControlAdding bracket the work
 * and supply an index for that test; without a current index, controls is scanned. The
 * availability checks scan one property at a time and also keep clear of the module's own names.
 */
#include "designer/module/CEditableModule.h"

#include "designer/controls/ControlPropertyKeys.h"
#include "designer/module/ControlNames.h"

namespace
{
    // The counter and the first part of the default names of each control
    // type that gets default names.
    struct TNamingRow
    {
        int typeId;
        const juce::Identifier* counter;
        const char* baseName;
    };

    const TNamingRow namingRows[] = {
        { 1, &ModuleKeys::nextKnobID, "knob" },
        { 2, &ModuleKeys::nextSliderID, "slider" },
        { 3, &ModuleKeys::nextButtonID, "button" },
        { 4, &ModuleKeys::nextToggleButtonID, "toggleButton" },
        { 6, &ModuleKeys::nextListboxID, "listBox" },
        { 7, &ModuleKeys::nextInputJackID, "inputJack" },
        { 8, &ModuleKeys::nextOutputJackID, "outputJack" },
        { 9, &ModuleKeys::nextMidiInputJackID, "midiInputJack" },
        { 10, &ModuleKeys::nextMidiOutputJackID, "midiOutputJack" },
        { 12, &ModuleKeys::nextVUMeterID, "meter" },
        { 18, &ModuleKeys::nextLEDID, "LED" },
        { 19, &ModuleKeys::nextCanvasID, "canvas" },
        { 21, &ModuleKeys::nextCounterID, "counter" },
        { 22, &ModuleKeys::nextSwitchID, "switch" },
        { 23, &ModuleKeys::nextImageID, "image" },
        { 24, &ModuleKeys::nextAnimationID, "animation" },
        { 25, &ModuleKeys::nextTextLabelID, "textLabel" },
        { 26, &ModuleKeys::nextEditableTextID, "editableText" },
        { 27, &ModuleKeys::nextAnalogVUMeterID, "analogMeter" },
        { 28, &ModuleKeys::nextScrollbarID, "scrollbar" },
        { 29, &ModuleKeys::nextPolyInputJackID, "polyInputJack" },
        { 30, &ModuleKeys::nextPolyOutputJackID, "polyOutputJack" },
        { 31, &ModuleKeys::nextLineID, "line" },
        { 32, &ModuleKeys::nextRectangleID, "rectangle" },
        { 33, &ModuleKeys::nextEllipseID, "ellipse" },
        { 35, &ModuleKeys::nextCurveID, "curve" },
    };

    // Null for a type that is not in the table, such as 5 or 11; callers then use number 1 or
    // leave the names alone.
    const TNamingRow* FindNamingRow (int typeId)
    {
        for (auto& row : namingRows)
            if (row.typeId == typeId)
                return &row;
        return nullptr;
    }
}

//==============================================================================
int CEditableModule::TakeNextControlNumber (int controlType)
{
    const auto* row = FindNamingRow (controlType);
    if (row == nullptr)
        return 1;

    // A missing counter reads as 0, so the first knob gets 0 and 1 is stored. The write passes no
    // undo manager, so undo does not bring a used number back.
    const int number = moduleTree.getProperty (*row->counter, 0);
    moduleTree.setProperty (*row->counter, number + 1, nullptr);
    return number;
}

// Fills all three names with the same text. They are left as they came in when control is null or
// its type has no default name.
void CEditableModule::MakeDefaultControlNames (CEditableControl* control, juce::String& variableName,
                                               juce::String& controlName, juce::String& displayName)
{
    if (control == nullptr)
        return;

    // A control made for a stored tree took its number when it was made.
    auto number = control->TakeReservedNameNumber();
    if (number < 0)
        number = TakeNextControlNumber (control->GetControlType());
    const auto* row = FindNamingRow (control->GetControlType());
    if (row == nullptr)
        return;

    auto isTaken = [this] (const juce::String& candidate)
    {
        if (controlLookup != nullptr && controlLookup->IsCurrent())
            return controlLookup->IsNameTaken (candidate);
        return FindControlByProperty (ControlKeys::name, candidate) != nullptr
            || FindControlByProperty (ControlKeys::variableName, candidate) != nullptr
            || FindControlByProperty (ControlKeys::displayName, candidate) != nullptr;
    };

    auto candidate = juce::String (row->baseName) + juce::String (number);
    // Only the local number moves on. With counter 3 and knob3 and knob4 taken, this control
    // becomes knob5 while the stored counter is 4, so the next knob starts at knob4 and the loop
    // carries it past the taken ones.
    while (isTaken (candidate))
        candidate = juce::String (row->baseName) + juce::String (++number);

    variableName = controlName = displayName = candidate;
}

// Pair with EndIndexedControlAdding. Each call builds a fresh index over controls and
// removedControls; a count of zero or less still builds it but reserves no space.
void CEditableModule::BeginIndexedControlAdding (int expectedControls)
{
    JUCE_ASSERT_MESSAGE_THREAD
    controlLookup = std::make_unique<TControlLookupIndex> (controls, removedControls, expectedControls);
    if (expectedControls > 0)
    {
        controls.ensureStorageAllocated (controls.size() + expectedControls);
        ReserveControls (expectedControls);
    }
}

// Ends the batch: name tests go back to scanning controls, and the current bTestMode is passed on
// again through SetControlsTestMode.
void CEditableModule::EndIndexedControlAdding()
{
    JUCE_ASSERT_MESSAGE_THREAD
    controlLookup.reset();
    SetControlsTestMode (bTestMode);
}

// Returns the first match in list order. A missing property reads as an empty string, so empty
// text matches a control that lacks the key.
CEditableControl* CEditableModule::FindControlByProperty (const juce::Identifier& key, const juce::String& text) const
{
    for (auto* control : controls)
        if (control->GetControlTree()[key].toString() == text)
            return control;
    return nullptr;
}

//==============================================================================
bool CEditableModule::IsNameFree (const juce::Identifier& key, const juce::String& candidate,
                                  CEditableControl* control, bool includeBackgroundObjects) const
{
    for (auto* other : controls)
    {
        // The control being named is skipped so it may keep its own name; background objects count
        // only on request.
        if (other == control || (other->IsBackgroundObject() && ! includeBackgroundObjects))
            continue;
        if (other->GetControlTree()[key].toString() == candidate)
            return false;
    }
    return true;
}

// A variable name must differ from the module's class name, while display and control names are
// held against the module's name. Each is compared within its own property, so one control's
// display name may equal another's variable name.
bool CEditableModule::IsVariableNameAvailable (const juce::String& name, CEditableControl* control,
                                               bool includeBackgroundObjects)
{
    return name != moduleTree[ModuleKeys::className].toString()
        && IsNameFree (ControlKeys::variableName, name, control, includeBackgroundObjects);
}

bool CEditableModule::IsDisplayNameAvailable (const juce::String& name, CEditableControl* control,
                                              bool includeBackgroundObjects)
{
    return name != moduleTree[ModuleKeys::name].toString()
        && IsNameFree (ControlKeys::displayName, name, control, includeBackgroundObjects);
}

bool CEditableModule::IsControlNameAvailable (const juce::String& name, CEditableControl* control,
                                              bool includeBackgroundObjects)
{
    return name != moduleTree[ModuleKeys::name].toString()
        && IsNameFree (ControlKeys::name, name, control, includeBackgroundObjects);
}

// Passing nullptr exempts no control, and background objects are included, so a candidate is
// checked against the whole list.
juce::String CEditableModule::MakeUniqueName (const juce::String& name)
{
    return MakeUniqueNameWith (name, [this] (const juce::String& c) { return IsVariableNameAvailable (c, nullptr, true); });
}

juce::String CEditableModule::MakeUniqueName2 (const juce::String& name)
{
    return MakeUniqueNameWith (name, [this] (const juce::String& c) { return IsDisplayNameAvailable (c, nullptr, true); });
}

juce::String CEditableModule::MakeUniqueName3 (const juce::String& name)
{
    return MakeUniqueNameWith (name, [this] (const juce::String& c) { return IsControlNameAvailable (c, nullptr, true); });
}

// Works out all three names before writing any, so a false return leaves controlTree unchanged.
// The names are treated separately and can end up different from one another.
bool CEditableModule::MakeUniqueNamesForNewControl (juce::ValueTree& controlTree)
{
    const auto variableName = MakeUniqueName (controlTree[ControlKeys::variableName].toString());
    const auto displayName = MakeUniqueName2 (controlTree[ControlKeys::displayName].toString());
    const auto controlName = MakeUniqueName3 (controlTree[ControlKeys::name].toString());

    // An empty name would reach the generated source as a declaration
    // without a variable; such a control must not be made.
    if (variableName.isEmpty() || displayName.isEmpty() || controlName.isEmpty())
        return false;

    controlTree.setProperty (ControlKeys::variableName, variableName, nullptr);
    controlTree.setProperty (ControlKeys::displayName, displayName, nullptr);
    controlTree.setProperty (ControlKeys::name, controlName, nullptr);
    return true;
}
