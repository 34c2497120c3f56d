#pragma once

#include "platform/JuceIncludes.h"

class Module;

// What a module asks of the rack around it beyond the cabinet manager's own
// data: selection and dragging of modules, duplication and removal, the
// rack's dialogs, the mapping manager, the value tooltips, a host setting and
// the pop-up menu. The rack implements it and hands it to its cabinet
// manager; without one, a module does none of these things.
class ModuleRackServices
{
public:
    virtual ~ModuleRackServices() = default;

    // Selection and dragging (positions in the rack's coordinates).
    virtual void SelectModule (juce::uint32 componentID, bool selectCabinetWhenSelected, bool deselectOthers) = 0;
    virtual void BeginModuleDrag (Module& dragged, juce::Point<int> pressInModule, juce::Point<int> pressInRack) = 0;
    virtual void MoveDraggedModules (juce::Point<int> positionInRack) = 0;
    virtual void FinishModuleDrag (juce::Point<int> positionInRack) = 0;
    // The component in whose coordinates the rack places modules; null
    // converts to screen coordinates.
    virtual juce::Component* GetRackComponent() = 0;

    // Duplicates the selection as one undo step; the duplicate of the given
    // module (null when none was given or made).
    virtual Module* DuplicateSelectedModules (bool forDrag, Module* module) = 0;
    // Removes the selected modules that can be removed, as one undo step.
    virtual void RemoveSelectedModules() = 0;
    virtual void ShowTextInputDialog (const juce::String& dialogID, const juce::String& title,
                                      const juce::String& prompt, const juce::var& context,
                                      const juce::String& text) = 0;

    // The mapping manager: every mapping that targets the module's controls;
    // the automation parameters (0 to 127), each with the component ID of the
    // module that owns its live target (0 when none).
    virtual void RemoveMappingsOfModule (Module& module, bool withUndo) = 0;
    virtual juce::uint32 GetAutomationTargetModule (int parameterIndex) = 0;
    virtual void UnassignAutomationParameter (int parameterIndex) = 0;

    // The value tooltips are not shown while suspended.
    virtual void SetTooltipsSuspended (bool suspended) = 0;
    // The host setting "bAllowDraggingOfModulesFromAnySpot".
    virtual bool AllowsDraggingFromAnySpot() = 0;
    // The help page of the catalog product with that package, else its page;
    // empty when the product is not in the catalog.
    virtual juce::String FindProductHelpURL (const juce::String& package) = 0;

    // What the catalog knows of the module, in the rack's information box;
    // a rack without one shows nothing.
    virtual void ShowAboutModule (Module& module) { juce::ignoreUnused (module); }

    // Shows a menu at a point on the screen and waits for the choice (0 when
    // dismissed), inside the parent when one is given (the host's main
    // component, where a menu has no window of its own to open over). A rack
    // shows it as a pop-up; tests answer in its place.
    virtual int ShowMenu (const juce::PopupMenu& menu, juce::Rectangle<int> targetOnScreen,
                          juce::Component* parent = nullptr)
    {
        juce::PopupMenu shown (menu);
        auto options = juce::PopupMenu::Options().withTargetScreenArea (targetOnScreen);
        if (parent != nullptr)
            options = options.withParentComponent (parent);
        return shown.showMenu (options);
    }
};

// The module presets and the variations of the rack.
class ModulePresetServices
{
public:
    virtual ~ModulePresetServices() = default;

    // Module presets of a Java package.
    virtual juce::StringArray GetModulePresets (const juce::String& package) = 0;
    virtual bool LoadModulePresetByName (Module& module, const juce::String& presetName) = 0;
    virtual void RevealModulePresets (const juce::String& package) = 0;
    // False when the preset was not saved (the rack then says so).
    virtual bool SaveModulePreset (Module& module, const juce::String& presetName) = 0;

    // Variations: names in order, the current index (outside the list means
    // none), and the operations that change them.
    virtual juce::StringArray GetVariationNames() = 0;
    virtual int GetCurrentVariationIndex() = 0;
    virtual int FindVariationIndex (const juce::String& variationName) = 0;
    virtual bool LoadVariation (int index) = 0;
    virtual bool SaveVariation (const juce::String& variationName) = 0;
    virtual bool DeleteVariation (int index, bool withUndo) = 0;
    virtual bool DeleteVariationByName (const juce::String& variationName, bool withUndo) = 0;
};
