/*
 * Supplies the control tests with the texts a control shows and with skins to wear. ControlTest
 * installs the texts in its constructor, before any control exists, and removes the table in its
 * destructor. Skins take the longer way round: a small XML file is written under the test root and
 * read back by Skin itself, so the tests depend on real loading and not on a hand-filled record.
 */
#include "ControlTestSupport.h"
#include "support/TestSupport.h"
#include "platform/TranslationTable.h"

// Tests compare undo names and questions word for word, so changing a text here changes what they
// must expect. Each entry is a quoted key and its text, and %NAME% marks where a name goes:
// "Change %NAME% Skin" becomes "Change knob1 Skin".
const char* ControlTests::EnglishTexts()
{
    // In a raw string the backslashes before inner quotes stay in the text and reach the table as
    // they stand. The language line follows the opening bracket directly, so no blank line comes
    // before it.
    return R"TEXTS(language: English
"move control.1" = "Move %NAME%"
"move control.multi" = "Move Selected Controls"
"resize control.1" = "Resize %NAME%"
"resize control.multi" = "Resize Selected Controls"
"control.automation.1" = "Toggle %NAME% Automatable Flag"
"control.automation.multi" = "Toggle Automatable Flag for Selected Controls"
"control.notes.1" = "Edit %NAME% Notes"
"control.props.1" = "Edit %NAME% Properties"
"control.name.1" = "Change Control Name to %NAME%"
"control.displayName.1" = "Edit %NAME% Display Name"
"control.variableName.1" = "Edit %NAME% Variable Name"
"control.lockPosition.1" = "Lock %NAME% Position"
"control.unlockPosition.1" = "Unlock %NAME% Position"
"control.lockSize.1" = "Lock %NAME% Size"
"control.unlockSize.1" = "Unlock %NAME% Size"
"control.lockAspectRatio.1" = "Lock Aspect Ratio for %NAME%"
"control.unlockAspectRatio.1" = "Unlock Aspect Ratio for %NAME%"
"control.textOverlay.1" = "Edit Text Overlay Properties for %NAME%"
"control.overlay.1" = "Edit Overlay Properties for %NAME%"
"control.tooltipUnits.1" = "Change Tooltip Units for %NAME%"
"control.backgroundObject.1" = "Toggle background-object property for %NAME%"
"control.mouseNotify.1" = "Toggle wants-mouse-notifications setting for %NAME%"
"control.highRes.1" = "Toggle high-resolution property for %NAME%"
"unlock position title" = "Position is Locked"
"unlock position body" = "This control's position is locked. Do you want to unlock it?"
"unlock size title" = "Size is Locked"
"unlock size body" = "This control's size is locked. Do you want to unlock it?"
"unique control name title" = "Name Already In Use"
"unique control name body" = "There's another object already using the name \"%NAME%\"."
"invalidOverlayRect.title" = "Invalid Value"
"invalidOverlayRect.body" = "Overlay rectangle offsets must be integers."
"invalid variable name title" = "Invalid Variable Name"
"unique variable name title" = "Variable Name Already In Use"
"unique variable name body" = "There's already an object with the variable name \"%NAME%\"."
"unlink.controls" = "Unlink controls"
"control.skin.1" = "Change %NAME% Skin"
"control.skin.multi" = "Change Skin for Selected Knobs"
"skin resize title" = "Resize to Fit Skin?"
"skin resize body" = "This control's size is locked. Do you want to resize it anyway to fit the new skin's recommended size?"
"menu_popup:bring to front" = "Bring to Front"
"menu_popup:bring forward" = "Bring Forward"
"menu_popup:send to back" = "Send to Back"
"menu_popup:send backwards" = "Send Backwards"
"props.lockSize" = "Lock Size"
"props.lockPosition" = "Lock Position"
"menu_popup:dupe_control" = "Duplicate"
"menu_popup_win:dupe_control" = "Alt+Drag"
"menu_popup:delete_control" = "Delete"
"menu_popup:link" = "Link Selected Controls"
"menu_popup:unlink" = "Unlink"
"menu_popup:save_set" = "Save as Control Set..."
"dupe.controls" = "Duplicate selected controls"
"props.displayName" = "Display Name"
"props.controlName" = "Internal Name"
"props.controlVariableName" = "Variable Name"
"props.controlLeft" = "Left"
"props.controlTop" = "Top"
"props.controlWidth" = "Width"
"props.controlHeight" = "Height"
"props.lockAspectRatio" = "Lock Aspect Ratio"
"props.notes" = "Notes"
"props.wantMouseNotify" = "Wants Mouse Notifications"
"invalid control pos title" = "Invalid Control Position"
"invalid control pos body" = "A control's left and top positions must be integers >= 0."
"invalid control size title" = "Invalid Control Size"
"invalid control size body" = "Control widths and heights must be positive integers."
)TEXTS";
}

void ControlTests::InstallEnglishTexts()
{
    // Each call builds a new table, which the shared pointer keeps alive for as long as it is in
    // use.
    TranslationTable::SetCurrent (std::make_shared<const TranslationTable> (EnglishTexts()));
}

// The id serves both as the skin's ID attribute and as its file name, so loading the same id again
// replaces the earlier file. The caller owns the returned record.
std::unique_ptr<Skin> ControlTests::LoadTestSkin (const juce::String& id, const juce::String& name, const juce::String& type,
                                                 const juce::String& defaultSize)
{
    juce::XmlElement root ("skin");
    root.setAttribute ("ID", id);
    root.setAttribute ("Name", name);
    root.setAttribute ("type", type);
    // Without a size the attribute is left out altogether, not written as an empty text.
    if (defaultSize.isNotEmpty())
        root.setAttribute ("defaultSize", defaultSize);
    root.createNewChildElement ("Sections");

    auto file = TestSupport::GetTestRoot().getChildFile ("skins").getChildFile (id + ".skin");
    // Must come before the write, which needs the folder to exist; it also makes missing parent
    // folders and does no harm when the folder is already there.
    file.getParentDirectory().createDirectory();
    root.writeTo (file);
    auto skin = std::make_unique<Skin>();
    // The file is complete by now, since writeTo has finished with it before returning.
    skin->LoadFromFile (file.getFullPathName());
    return skin;
}
