/*
 * Lets a button carry an overlay picture for its normal state and, on request, for further states,
 * and keeps the stored ids, names and file names in step with the server's resources. The id is
 * the value a user picks; name and file name are derived from it by UpdateOverlayRecord, or
 * settled by RestoreOverlayFromTree when a saved tree is loaded. The control tree holds the
 * committed values and the panel tree the ones being edited, so a pick is written to both.
 * appliedOverlayIds remembers per state which id was last resolved, and the copying flag holds
 * ApplyOverlayState back while the base class copies a tree.
 */
#include "designer/controls/CEditableButtonBase.h"
#include "designer/controls/CBooleanPropertyComponent.h"
#include "designer/controls/CDesignerPrompts.h"
#include "designer/controls/CPropertyPanel.h"
#include "designer/controls/ControlFactory.h"
#include "platform/TranslationTable.h"
#include "services/OverlayRecord.h"
#include "services/TimeStampLogger.h"
#include "platform/PlatformFolders.h"
#include "runtime/controls/skins/ResourceManager.h"
#include "runtime/controls/skins/Skin.h"

using namespace ControlKeys;
namespace BK = ButtonKeys;

namespace ButtonOverlayHelpers
{
    // The part of a path after its last separator (either kind of slash).
    juce::String LastPathPart (const juce::String& path)
    {
        // Without a match fromLastOccurrenceOf returns the whole string, so the two calls can be
        // chained: "C:\art/knob.png" becomes "art/knob.png" and then "knob.png", and a bare
        // "knob.png" passes through unchanged. A path ending in a separator gives an empty string.
        return path.fromLastOccurrenceOf ("\\", false, false).fromLastOccurrenceOf ("/", false, false);
    }

    // Type 4 is the toggle; HandleOverlayChoice builds its temporary control with the same number,
    // and with 3 for a plain button, so the two places must agree.
    bool IsToggleType (int typeId) { return typeId == 4; }
}

using namespace ButtonOverlayHelpers;

//==============================================================================
void CEditableButtonBase::AddOverlayChoice (juce::Array<juce::PropertyComponent*>& components, const juce::Identifier& key,
                                            const char* label, const char* tooltip, Skin* buttonSkin)
{
    auto* server = GetGlobalsServer();
    if (server == nullptr)
        return;
    auto value = GetPanelTree().getPropertyAsValue (key, nullptr);
    const auto current = ReadOverlayId (GetPanelTree()[key].toString());
    server->FillOverlayDropdown (components, value, Translate (label), Translate (tooltip), buttonSkin,
                                 key.toString(), current, this);
}

// The normal state's row comes first, then the switch for custom state overlays, then the rows of
// the other states if that switch is on. A non-empty key replaces the tree key of the normal row
// alone; its label and tooltip stay those of the normal state.
void CEditableButtonBase::AddButtonOverlayProperties (juce::Array<juce::PropertyComponent*>& components, const juce::String& key,
                                                      Skin* buttonSkin, const juce::Uuid& currentOverlayId)
{
    juce::ignoreUnused (currentOverlayId);
    // Kept in a member because the skin is otherwise known only for the length of this call.
    panelSkin = buttonSkin;
    const auto& normal = GetOverlayKeys (stateNormal);
    AddOverlayChoice (components, key.isNotEmpty() ? juce::Identifier (key) : *normal.id, normal.label, normal.tooltip, buttonSkin);

    auto value = GetPanelValue (BK::addCustomStateOverlays);
    components.add (new CBooleanPropertyComponent (value, " ", Translate ("props.hasCustomStateOverlays"),
                                                   Translate ("props.tooltip.hasCustomStateOverlays")));
    if (! HasCustomStateOverlays())
        return;
    // Relies on the state constants being consecutive, from hover up to disabled. The normal state
    // is left out as its row was added above.
    for (int state = stateHover; state <= stateDisabled; ++state)
    {
        const auto& k = GetOverlayKeys (state);
        AddOverlayChoice (components, *k.id, k.label, k.tooltip, buttonSkin);
    }
}

// Puts the browsed overlay that is currently chosen into the dropdown's entries, drawing a
// thumbnail for it the first time. An overlay that is unknown to the server or was not browsed
// leaves the entries untouched.
void CEditableButtonBase::HandleOverlayChoice (const juce::String& key, juce::Array<TChoiceItem>& entries)
{
    auto* server = GetGlobalsServer();
    if (server == nullptr || key.isEmpty())
        return;
    const auto id = ReadOverlayId (GetPanelTree()[juce::Identifier (key)].toString());
    auto* known = id.isNull() ? nullptr : server->FindButtonOverlayByUUID (id);
    if (known == nullptr || ! known->bBrowsed)
        return;

    const bool toggle = IsToggleType (GetControlType());
    // Thumbnails belong to a skin and a button kind, so the same overlay can need a separate
    // picture for a toggle and for a plain button.
    auto* skinRecord = server->FindSkinByUUIDAndType (juce::Uuid (GetSkinIdText()), toggle ? "toggle" : "button");
    if (skinRecord == nullptr)
        return;
    auto* thumbnails = server->GetButtonOverlayThumbnails (skinRecord, toggle);
    if (thumbnails == nullptr)
        return;

    auto insertAt = [&entries] (const OverlayRecord& record)
    {
        // The entry goes to index 2, or to the end of a shorter list: with five entries it becomes
        // the third, with one it becomes the second. The entry points at the image inside the
        // record, so the record must outlive the entries.
        entries.insert (juce::jmin (2, entries.size()), { record.name, record.id, record.image.isValid() ? &record.image : nullptr });
    };
    // A thumbnail already in the list is reused, which also keeps the list from gaining a second
    // record with the same id.
    for (auto* record : *thumbnails)
        if (record->id == id)
        {
            insertAt (*record);
            return;
        }

    // The unique_ptr owns the record until it joins the list. Path and name are filled in
    // beforehand, so the entry still has a text if no control can be created or no thumbnail is
    // drawn.
    auto record = std::make_unique<OverlayRecord>();
    record->path = server->GetResourceFileName (id);
    record->name = LastPathPart (record->path);
    record->id = id;
    record->bUser = record->bBrowsed = true;
    // A stand-in that only draws the picture: it takes no name from the module.
    ++server->temporaryControlCount;
    auto temporary = CreateControlOfType (server->GetOmbrixObjects(), toggle ? 4 : 3, server);
    // The count covers the creation alone and has to be lowered even when no control came back,
    // which is why this stands before the null test.
    --server->temporaryControlCount;
    if (temporary != nullptr)
    {
        server->ApplySkinToControl (skinRecord, temporary.get());
        // The drawn record is ours; its picture and names go to the list's record.
        if (std::unique_ptr<OverlayRecord> drawn { server->MakeButtonOverlayThumbnail (skinRecord, record.get(), toggle, temporary.get()) })
        {
            record->path = drawn->path;
            record->name = drawn->name;
            record->id = drawn->id;
            record->image = drawn->image;
        }
    }
    record->bUser = record->bBrowsed = true;
    // Ownership passes to the list here. The entry is made afterwards because insertAt looks at
    // the image at the time of the call and must point into the record that stays.
    auto* kept = thumbnails->add (record.release());
    insertAt (*kept);
}

//==============================================================================
void CEditableButtonBase::BrowseCustomOverlay (const juce::Identifier& key, const juce::String& transactionKey)
{
    browsePending = false;
    auto* server = GetGlobalsServer();
    auto& tree = GetControlTree();
    auto& panel = GetPanelTree();
    // Undoes a pick that came to nothing: the panel gets the committed value again, or loses the
    // property if the control has none. No undo step is recorded, since nothing was committed.
    auto putBack = [&]
    {
        if (tree.hasProperty (key))
            panel.setProperty (key, tree[key], nullptr);
        else
            panel.removeProperty (key, nullptr);
    };
    if (server == nullptr || key.isNull())
    {
        putBack();
        return;
    }

    const auto file = CDesignerPrompts::Get().ChooseFileToOpen (Translate ("image.load"), PlatformFolders::GetPicturesFolder(),
                                                                "*.svg;*.png;*.jpg;*.jpeg");
    auto* resources = server->GetResourceManagerShared();
    // A default-constructed juce::Uuid is a new random id, not the null one, so the imported file
    // gets an identity of its own.
    const juce::Uuid id;
    // The tests run from left to right, so the image is added only when the file exists and there
    // is a resource manager. A file chooser that yields no file ends here too.
    if (! file.existsAsFile() || resources == nullptr || resources->AddImageFile (file.getFullPathName(), id) == nullptr)
    {
        putBack();
        return;
    }

    auto* record = new OverlayRecord();
    record->path = file.getFullPathName();
    record->name = LastPathPart (record->path);
    record->id = id;
    record->bUser = record->bBrowsed = true;
    // Copied before the record is handed to the server, so that nothing below has to read the
    // record again.
    const auto name = record->name;
    server->AddButtonOverlay (record);
    server->RegisterResource (id.toString(), name, "overlay");

    CPropertyPanel* propertyPanel = nullptr;
    juce::Point<int> scroll;
    // The panel pointer is assigned inside the condition and stays null unless this control is the
    // selected one. The refresh at the end depends on that null.
    if (server->GetSelectedControlId() == GetUUID() && (propertyPanel = server->GetPropertyPanel()) != nullptr)
    {
        // The position has to be read before clear(), which takes away the content that is being
        // scrolled.
        scroll = propertyPanel->GetViewport().getViewPosition();
        propertyPanel->clear();
    }

    // The pick is one named step of its own.
    server->BeginUndoTransaction (MakeUndoTransactionName (transactionKey));
    auto* undo = server->GetUndoManager (true);
    // Both trees are written with the same undo manager inside one transaction, so a single undo
    // takes the control and the panel back together.
    tree.setProperty (key, id.toString(), undo);
    panel.setProperty (key, id.toString(), undo);

    // Resolves the new id into name and file name and updates the images, which must be done
    // before the overlay rectangle is fitted to the picture.
    ApplyOverlayState (tree);
    FitOverlayRectToImage (true, true);
    ShowColourPreview();

    if (propertyPanel != nullptr)
    {
        // Called directly instead of being left to the message loop, so that its work is finished
        // before the scroll position is set again.
        handleAsyncUpdate();
        if (scroll.y != 0)
            propertyPanel->GetViewport().setViewPosition (scroll);
    }
}

//==============================================================================
void CEditableButtonBase::ApplyOverlayState (juce::ValueTree& tree)
{
    // While the base class copies, the tree may hold a mix of old and new values. CopyFromTree
    // does its own restore and image update once the copy is complete.
    if (copying)
        return;
    // With overlays switched off the records stay as they are, but the area, the code and the
    // images are still brought up to date.
    if ((bool) tree[hasOverlays])
        for (int state = stateDisabled; state >= stateNormal; --state)
        {
            const auto& k = GetOverlayKeys (state);
            UpdateOverlayRecord (*k.name, *k.fileName, ReadOverlayId (tree[*k.id].toString()), appliedOverlayIds[state]);
        }
    ApplyOverlayAreaToRuntime();
    NotifyCodeChangedUnlessPreviewing();
    UpdateOverlayImages();
}

void CEditableButtonBase::NotifyCodeChangedUnlessPreviewing()
{
    if (! IsColourPreviewRunning())
        NotifyCodeChanged();
}

// Derives file name and name from an id and stores them in both trees without an undo step. If the
// id equals the applied one nothing is done, so repeated calls are cheap.
void CEditableButtonBase::UpdateOverlayRecord (const juce::Identifier& nameKey, const juce::Identifier& fileKey,
                                               const juce::Uuid& newId, juce::Uuid& appliedId)
{
    if (newId == appliedId)
        return;
    // Cleared first and set again only when a name was found. An id that has no name yet therefore
    // stays unapplied and is looked up again on the next call, while a null id blanks both texts.
    appliedId = juce::Uuid::null();
    auto* server = GetGlobalsServer();
    const auto fileName = newId.isNull() || server == nullptr ? juce::String() : server->GetResourceFileName (newId);
    GetControlTree().setProperty (fileKey, fileName, nullptr);
    GetPanelTree().setProperty (fileKey, fileName, nullptr);

    auto name = newId.isNull() || server == nullptr ? juce::String() : server->GetOverlayName (newId);
    // The absolute-path test has to come before a juce::File is built, as that class expects an
    // absolute path.
    if (name.isEmpty() && fileName.isNotEmpty() && juce::File::isAbsolutePath (fileName) && juce::File (fileName).existsAsFile())
        name = LastPathPart (fileName);
    GetControlTree().setProperty (nameKey, name, nullptr);
    GetPanelTree().setProperty (nameKey, name, nullptr);
    if (name.isNotEmpty())
        appliedId = newId;
}

// Forgets which ids were resolved, without touching the trees. Any non-null id then counts as new
// to UpdateOverlayRecord.
void CEditableButtonBase::ReleaseOverlays()
{
    for (auto& id : appliedOverlayIds)
        id = juce::Uuid::null();
}

//==============================================================================
bool CEditableButtonBase::CopyFromTree (const juce::ValueTree& saved, juce::UndoManager* undoManager)
{
    bool copied = true;
    if (! skipBaseCopy)
    {
        // Raised for the base copy alone and lowered before the result is tested, so a failed copy
        // does not leave ApplyOverlayState blocked.
        copying = true;
        copied = CEditableControl::CopyFromTree (saved, undoManager);
        copying = false;
        if (! copied)
            return false;
    }

    auto& tree = GetControlTree();
    // Keys absent from the tree get a default here and in the two loops below; values that are
    // present are kept. No undo step is recorded for these defaults.
    for (auto* key : { &BK::addCustomStateOverlays, &BK::addCustomStateTextColorOverlays })
        if (! tree.hasProperty (*key))
            tree.setProperty (*key, false, nullptr);
    for (auto* key : { &BK::hoverOverlayId, &BK::pushedOverlayId, &BK::disabledOverlayId, &BK::hoverOverlayFileName,
                       &BK::pushedOverlayFileName, &BK::disabledOverlayFileName, &BK::hoverOverlayName, &BK::pushedOverlayName,
                       &BK::disabledOverlayName })
        if (! tree.hasProperty (*key))
            tree.setProperty (*key, juce::String(), nullptr);
    for (auto* key : { &BK::hoverTextColor, &BK::pushedTextColor, &BK::disabledTextColor })
        if (! tree.hasProperty (*key))
            tree.setProperty (*key, "0", nullptr);

    // Must precede the restore, which sets an applied id only on success. A state that cannot be
    // resolved is then left at null instead of keeping the id from before the copy.
    ReleaseOverlays();
    for (int state = stateDisabled; state >= stateNormal; --state)
    {
        const auto& k = GetOverlayKeys (state);
        RestoreOverlayFromTree (saved, *k.name, *k.id, appliedOverlayIds[state], undoManager);
    }
    // The restore writes to the control tree alone, so the panel's tree is synchronised after it.
    SyncPropertiesPanelTree();
    UpdateOverlayImages();
    FitOverlayRectToImage (false, false);
    ShowColourPreview();
    ApplyOverlayAreaToRuntime();
    return copied;
}

// Resolves one state's overlay, by name first and by id second. If the name is known to the
// server, the id found there replaces the saved one: with "Play" saved under id A but registered
// under B, the tree ends up with B.
void CEditableButtonBase::RestoreOverlayFromTree (const juce::ValueTree& source, const juce::Identifier& nameKey,
                                                  const juce::Identifier& idKey, juce::Uuid& appliedId,
                                                  juce::UndoManager* undoManager)
{
    const auto name = source[nameKey].toString();
    const auto idText = source[idKey].toString();
    auto& tree = GetControlTree();
    if (name.isNotEmpty() || idText.isNotEmpty())
    {
        LogLine ("Button:CopyFromTree: overlay name: <" + name + ">, id: <" + idText + ">, var name: <" + GetVariableName() + ">");
        if ((bool) tree[hasOverlays] && (name.isEmpty() || idText.isEmpty()))
            LogLine ("Button:CopyFromTree: suspicious overlay name/id combo, name <" + name + ">, id <" + idText + ">");
    }

    auto* server = GetGlobalsServer();
    if (name.isNotEmpty() && server != nullptr)
    {
        const auto byName = server->GetUUIDOfButtonOverlay (name, false);
        if (! byName.isNull())
        {
            tree.setProperty (idKey, byName.toString(), undoManager);
            appliedId = byName;
            return;
        }
    }

    const auto id = ReadOverlayId (idText);
    if (id.isNull())
        return;
    // A missing server also gives null resources and so leaves through the next test, which is why
    // the code below it can use server without checking.
    auto* resources = server != nullptr ? server->GetResourceManagerShared() : nullptr;
    if (resources == nullptr || resources->FindResource (id, false) == nullptr)
    {
        LogLine ("Button:CopyFromTree, UUID not in resources: overlay name: <" + name + ">, id: <" + idText
                 + ">, var name: <" + GetVariableName() + ">");
        return;
    }

    const auto hex = id.toString();
    tree.setProperty (idKey, hex, undoManager);
    appliedId = id;
    // A saved name that the lookup above did not find is registered for this id, so later lookups
    // have a name to go by.
    if (name.isNotEmpty())
    {
        server->RegisterResource (hex, name, "overlay");
        return;
    }
    const auto known = server->GetOverlayName (id);
    if (known.isNotEmpty())
    {
        tree.setProperty (nameKey, known, undoManager);
        return;
    }
    // With no name from either source the id's own text serves as the name, so that the name is
    // not left empty.
    server->RegisterResource (hex, hex, "overlay");
    tree.setProperty (nameKey, hex, undoManager);
}
