#include "designer/controls/CEditableControl.h"

using namespace ControlKeys;

bool CEditableControl::CopyFromTree (const juce::ValueTree& saved, juce::UndoManager* undoManager)
{
    // An empty or broken tree would leave a control without identity, whose
    // declaration names no variable: the caller skips it instead.
    if (! saved.isValid())
        return false;

    // Heard key by key, the copy mirrors each change into the panel copy,
    // which must then be there; a class restoring quietly left it unmade.
    const bool quiet = quietTreeWrites;
    if (! quiet && ! panelTree.isValid())
        SyncPropertiesPanelTree();

    controlTree.copyPropertiesFrom (saved, undoManager);
    controlTree.setProperty (function, juce::String(), nullptr);
    // The stored skin, and with it the native size the size fills below
    // read, as the listener would have applied it during the copy.
    if (quiet)
        ApplySkin (false);

    auto* server = GetGlobalsServer();
    if (GetUUID().isNull() || (server != nullptr && server->IsControlIdDuplicated (this)))
        controlTree.setProperty (uuid, juce::Uuid().toString(), undoManager);

    auto fill = [this, undoManager] (const juce::Identifier& key, const juce::var& v)
    {
        if (! controlTree.hasProperty (key))
            controlTree.setProperty (key, v, undoManager);
    };
    // Written only where the text is missing: a number to text is dear, and
    // every control of a project passes here as it opens.
    auto fillAsTwoDecimals = [this, undoManager] (const juce::Identifier& key, const juce::Identifier& number)
    {
        if (! controlTree.hasProperty (key))
            controlTree.setProperty (key, juce::String ((double) controlTree[number], 2), undoManager);
    };

    fill (lockAspectRatio, true);
    fillAsTwoDecimals (minValueString, minValue);
    fillAsTwoDecimals (maxValueString, maxValue);
    fillAsTwoDecimals (defaultValueString, defaultValue);
    if (controlTree.getNumProperties() > 0 && controlTree.hasProperty (legacyName))
        fill (name, controlTree[legacyName].toString());
    fill (hasTextOverlay, false);
    fill (textOverlayText, juce::String());
    fill (textOverlayTypeface, "<Sans-Serif>");
    fill (textOverlayFontHeight, 14);
    fill (textOverlayBold, false);
    fill (textOverlayItalics, false);
    fill (textOverlayTextColor, "ff000000");
    fill (textOverlayHorizontalJustification, 1);
    fill (textOverlayVerticalJustification, 1);
    fill (textOverlayRectLeft, 0);
    fill (textOverlayRectTop, 0);
    fill (textOverlayRectWidth, 0);
    fill (textOverlayRectHeight, 0);
    fill (textOverlayHasCustomRect, false);
    fill (preserveAspectRatioInImageOverlayRect, true);
    fill (tooltipUnits, juce::String());
    if (controlTree.hasProperty (name))
        fill (displayName, controlTree[name].toString());
    fill (isBackgroundObject, false);
    fill (wantsMouseNotifications, WantsMouseNotificationsByDefault());
    fill (isHighResolution, false);

    // A tree without identity keys gets fresh ones rather than an unnamed
    // control: the class's type, names from the module, a skin and a size.
    fill (ControlKeys::controlType, controlType);
    if (GetName().isEmpty() || GetDisplayNameProperty().isEmpty() || GetVariableName().isEmpty())
    {
        juce::String freshVariable, freshName, freshDisplay;
        if (server != nullptr)
            server->MakeDefaultControlNames (this, freshVariable, freshName, freshDisplay);
        auto fillName = [this, undoManager] (const juce::Identifier& key, const juce::String& fresh)
        {
            if (controlTree[key].toString().isEmpty() && fresh.isNotEmpty())
                controlTree.setProperty (key, fresh, undoManager);
        };
        fillName (name, freshName);
        fillName (displayName, freshDisplay);
        fillName (variableName, freshVariable);
    }
    // A tree that came with its names leaves the number unused.
    TakeReservedNameNumber();
    fill (skin, GetDefaultSkinId());
    if (quiet)
        ApplySkin (false);
    fill (width, juce::jmax (GetMinimumWidth(), nativeWidth));
    fill (height, juce::jmax (GetMinimumHeight(), nativeHeight));

    if (component != nullptr)
    {
        component->setTopLeftPosition ((int) controlTree[left], (int) controlTree[top]);
        component->setSize ((int) controlTree[width], (int) controlTree[height]);
    }

    linkedControlsTree.removeAllProperties (undoManager);
    auto savedLinks = saved.getChildWithName (linkedControls);
    for (int i = 0; i < savedLinks.getNumProperties(); ++i)
    {
        auto key = savedLinks.getPropertyName (i);
        linkedControlsTree.setProperty (key, savedLinks[key], undoManager);
    }
    if (! controlTree.getChildWithName (linkedControls).isValid())
        controlTree.appendChild (linkedControlsTree, undoManager);

    if (HasSkins())
        ApplySkin (false);

    if (juce::Logger::getCurrentLogger() != nullptr)
        juce::Logger::writeToLog ("CopyFromTree: varName = <" + GetVariableName() + ">");
    return true;
}
