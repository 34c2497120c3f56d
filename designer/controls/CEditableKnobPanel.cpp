/*
 * Fills the knob's property panel: rows are gathered in one array in the order they appear, then
 * handed to the panel in a single call. Toggles and text rows are bound to values from
 * GetPanelValue, so an edit goes through the bound value and not through code here. Which rows
 * exist is settled while the panel is built, so a change of the ring setting shows in the rows
 * after the next build. The ring's skin row comes from the skin library when that can supply
 * thumbnails, otherwise from the general skin chooser.
 */
#include "designer/controls/CEditableKnob.h"
#include "designer/controls/CBooleanPropertyComponent.h"
#include "designer/controls/CPropertyPanel.h"
#include "designer/controls/CTextPropertyComponent.h"
#include "designer/controls/CChoicePropertyComponent.h"
#include "platform/TranslationTable.h"
#include "services/TSkinThumb.h"
#include "runtime/controls/skins/Skin.h"

namespace KK = KnobKeys;

namespace
{
    void AddKnobToggle (CEditableKnob& knob, juce::Array<juce::PropertyComponent*>& components,
                        const juce::Identifier& key, const char* labelKey, const char* tooltipKey)
    {
        auto value = knob.GetPanelValue (key);
        components.add (new CBooleanPropertyComponent (value, " ", Translate (labelKey), Translate (tooltipKey)));
    }

    // The limits concern the characters typed, not a numeric range: 1 to 3 digits for the step
    // count span 0 to 999.
    void AddKnobText (CEditableKnob& knob, juce::Array<juce::PropertyComponent*>& components, const juce::Identifier& key,
                      const char* labelKey, const char* tooltipKey, int minimumLength, int maximumLength,
                      const juce::String& allowed)
    {
        auto value = knob.GetPanelValue (key);
        components.add (new CTextPropertyComponent (value, Translate (labelKey), minimumLength, maximumLength,
                                                    allowed, false, Translate (tooltipKey)));
    }
}

void CEditableKnob::BuildPropertyPanel (CPropertyPanel& panel)
{
    juce::Array<juce::PropertyComponent*> components;
    // This mask leaves bit 0x400 out; the later call passes that bit alone, so the two calls share
    // no bit.
    AddCommonProperties (components, 0x19FF);
    AddKnobToggle (*this, components, KK::displayPct, "props.displayInPct", "props.knob.tooltip.displayInPct");
    AddKnobText (*this, components, ControlKeys::tooltipUnits, "props.units", "props.knob.tooltip.units", 0, 128, {});
    AddSkinChoiceProperty (components);
    AddKnobToggle (*this, components, KK::hasKnobRing, "props.hasRing", "props.knob.tooltip.hasRing");
    if (HasKnobRing())
    {
        const auto label = Translate ("props.knobRingSkin");
        // False means that no row was added, so the general chooser can follow without giving two
        // rows of the same label.
        if (! AddRingSkinChoiceProperty (components, label))
        {
            // A juce::Value is a handle on a shared source, so this local one still refers to the
            // knob's own ring property.
            auto ringValue = GetPanelValue (KK::knobRingUUID);
            AddSkinChoiceProperty (components, "dial-ring", label, &ringValue);
        }
        AddKnobToggle (*this, components, KK::ringLevelAtCenter, "props.knobRingLevelsFromCenter",
                       "props.tooltip.knobRingLevelsFromCenter");
        AddKnobToggle (*this, components, KK::knobControlsRingValue, "props.knobValueControlsRingValue",
                       "props.tooltip.knobValueControlsRingValue");
    }
    // Seven characters have to hold sign and decimal point too: "-100.25" just fits.
    AddKnobText (*this, components, ControlKeys::minValueString, "props.minValue", "props.knob.tooltip.minValue", 1, 7, "0123456789-.");
    AddKnobText (*this, components, ControlKeys::maxValueString, "props.maxValue", "props.knob.tooltip.maxValue", 1, 7, "0123456789-.");
    AddKnobText (*this, components, ControlKeys::defaultValueString, "props.defaultValue", "props.knob.tooltip.defaultValue", 1, 7, "0123456789-.");
    AddKnobText (*this, components, KK::numDiscreteSteps, "props.knobNumSteps", "props.tooltip.knobNumSteps", 1, 3, "0123456789");
    AddKnobText (*this, components, KK::startAngle, "props.knobStartAngle", "props.tooltip.knobStartAngle", 1, 5, "0123456789-.");
    AddKnobText (*this, components, KK::endAngle, "props.knobEndAngle", "props.tooltip.knobEndAngle", 1, 5, "0123456789-.");
    AddRangeTypeProperties (components);
    AddCommonProperties (components, 0x400);
    panel.addProperties (GetDisplayName(), components);
}

// Adds a row and returns true, or returns false with the array untouched.
bool CEditableKnob::AddRingSkinChoiceProperty (juce::Array<juce::PropertyComponent*>& components, const juce::String& label)
{
    auto* server = GetGlobalsServer();
    if (server == nullptr)
        return false;

    // Held to the end of the method, because the skin, its ring list and the thumbnail pointers in
    // the items belong to the library and are used until the row is built.
    const juce::ScopedLock lock (server->SkinLock);
    auto* knobSkin = server->FindSkinByUUIDAndType (juce::Uuid (GetSkinIdText()), "knob");
    if (knobSkin == nullptr)
        return false;
    auto* rings = server->GetKnobRingThumbnails (knobSkin);
    if (rings == nullptr)
        return false;

    // This knob inside each ring: the pictures are the library's, kept
    // while it lives; the row copies them.
    juce::Array<TChoiceItem> items;
    // A ring without a skin is skipped; one without a valid picture keeps its entry, with a null
    // picture.
    for (auto* ring : *rings)
        if (ring->skin != nullptr)
            items.add ({ ring->skin->GetName(), ring->skin->GetID(), ring->thumbnail.isValid() ? &ring->thumbnail : nullptr });

    auto ringValue = GetPanelValue (KK::knobRingUUID);
    auto* row = new CChoicePropertyComponent (server, ringValue, label, Translate ("props.tooltip.skin"), items);
    components.add (row);
    // Shows the stored ring as the current choice. The row is already in the array, so without a
    // dropdown it merely lacks this preselection.
    if (auto* fancy = row->GetFancyComboBox())
        if (fancy->dropdown != nullptr)
            fancy->dropdown->SetSelectedId (juce::Uuid (ringValue.toString()));
    // Also reached when the list of rings is empty: the fallback is for a missing server, knob
    // skin or ring list.
    return true;
}
