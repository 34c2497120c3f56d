/*
 * Tells a juce::Toolbar which items it may show and builds them on request. The toolbar takes ids
 * from the two lists and calls createItem for those it uses, so an id of this class that is added
 * to a list needs a case in the switch. Load Preset and Load Module have a case but appear in
 * neither list.
 */
#include "hostmain/MainToolbarItemFactory.h"
#include "hostmain/ToolbarButtons.h"
#include "hostmain/ToolbarColorPicker.h"
#include "hostmain/ToolbarPresetDisplay.h"
#include "hostmain/ToolbarTempoControl.h"
#include "platform/TranslationTable.h"

MainToolbarItemFactory::MainToolbarItemFactory (OmbrixObjects* objects)
    : standalone (juce::JUCEApplicationBase::isStandaloneApp()),
      record (objects)
{
}

// Both lists begin alike: the preset, edit and view items, then the tempo
// field for a stand-alone program; each ends its own way.
void MainToolbarItemFactory::AppendCommonIds (juce::Array<int>& ids, std::initializer_list<int> ending) const
{
    // In the default set this is the order on the toolbar, so a new id goes where its item should
    // appear.
    for (int id : { newPreset, savePreset, presetDisplay, previousPreset, nextPreset, undo, redo, zoom, settings,
                    transparency, cableColour, showCables, showLibrary, showPerformer })
        ids.add (id);
    // Read at the time of the call, so setting standalone before the toolbar is filled changes
    // what it offers.
    if (standalone)
        ids.add (tempo);
    for (int id : ending)
        ids.add (id);
}

void MainToolbarItemFactory::getAllToolbarItemIds (juce::Array<int>& ids)
{
    // The separator and the spacers carry the framework's own ids; the toolbar makes those items
    // itself, so createItem has no case for them.
    AppendCommonIds (ids, { qwertyKeyboard, help, logo, separatorBarId, spacerId, flexibleSpacerId });
}

void MainToolbarItemFactory::getDefaultItemSet (juce::Array<int>& ids)
{
    // The flexible spacer takes up the free width and so pushes the logo to the far end.
    AppendCommonIds (ids, { qwertyKeyboard, help, flexibleSpacerId, logo });
}

juce::ToolbarItemComponent* MainToolbarItemFactory::createItem (int itemId)
{
    switch (itemId)
    {
        case newPreset:      return new CustomToolbarButton (itemId, Translate ("New Preset"));
        case loadPreset:     return new CustomToolbarButton (itemId, Translate ("Load Preset"));
        case loadModule:     return new CustomToolbarButton (itemId, Translate ("Load Module"));
        case savePreset:     return new CustomToolbarButton (itemId, Translate ("Save Preset"));
        case presetDisplay:  return new ToolbarPresetDisplay (record);
        case previousPreset: return new CustomToolbarButton (itemId, Translate ("Previous Preset"));
        case nextPreset:     return new CustomToolbarButton (itemId, Translate ("Next Preset"));
        case undo:           return new CustomToolbarButton (itemId, Translate ("Undo"));
        case redo:           return new CustomToolbarButton (itemId, Translate ("Redo"));
        case zoom:           return new CustomToolbarButton (itemId, Translate ("Zoom"));
        case settings:       return new CustomToolbarButton (itemId, Translate ("Settings"));
        case transparency:   return new CustomTransparencyButton (itemId, Translate ("Transparency"));
        case cableColour:    return new CustomToolbarColorPicker (itemId, Translate ("Cable Color"));
        case showCables:     return new CustomToolbarToggle (itemId, Translate ("Show/Hide Cables"));
        case showLibrary:    return new CustomToolbarToggle (itemId, Translate ("Show/Hide Library"));
        case showPerformer:  return new CustomToolbarToggle (itemId, Translate ("Show/Hide Performer"));
        case tempo:          return new ToolbarTempoControl (itemId, Translate ("TempoControl"));
        case qwertyKeyboard: return new CustomToolbarButton (itemId, Translate ("QWERTY Keyboard"));
        case help:           return new CustomToolbarButton (itemId, Translate ("Help"));
        case logo:           return new CustomToolbarImage (itemId, {});
        // Null for unknown ids; 21 is among them, as the table has a gap there.
        default:             return nullptr;
    }
}
