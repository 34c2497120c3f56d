/*
 * Maintains extraSkinsTree, the module's list of extra skins, and supplies skins and overlays to
 * the designer. An accepted dialog comes back through OnModalStateFinished, is turned into rows
 * and rebuilds the tree in ApplyExtraSkinsDialog; WriteExtraSkinResources, ReadExtraSkinResources
 * and CollectResources then carry the skins' resources in and out. Separately,
 * DetachSkinFromControls and ReattachSkinToControls work as a pair that shares detachedSkinId and
 * detachedControls. FillOverlayDropdown builds a property row from thumbnails, from the module's
 * overlay choices or from plain names, depending on what is available.
 */
#include "designer/module/CEditableModule.h"
#include "platform/TranslationTable.h"
#include "services/OverlayRecord.h"
#include "services/TimeStampLogger.h"
#include "designer/controls/CChoicePropertyComponent.h"
#include "designer/controls/CEditableButtonBase.h"
#include "runtime/controls/skins/ResourceManager.h"
#include "runtime/controls/skins/Skin.h"

// The module's extra skins, the skin detached around a skin edit, the skin
// thumbnails and the overlay choices of the buttons.

namespace ModuleSkinKeys
{
    const juce::Identifier skinName ("skin name");
    const juce::Identifier skinType ("skin type");
    const juce::Identifier resources ("resources");
    const juce::Identifier skinChild ("skin");
    const juce::Identifier rez ("rez");

    // A resource in its tree form, named "r" and its position.
    juce::ValueTree ResourceNode (const OmbResource& resource, int index)
    {
        juce::ValueTree node (juce::Identifier ("r" + juce::String (index)));
        resource.SaveToTree (node);
        return node;
    }

    // The value of the entry for no overlay in the list of names, used also for a name that has no
    // id.
    const char* const noOverlayIdText = "00000000000000000000000000000000";
}

namespace MSK = ModuleSkinKeys;

//==============================================================================
bool CEditableModule::ExtraSkinsMatchDialog (const juce::Array<TExtraSkinRow>& rows) const
{
    // Rows without a skin are dropped when the list is rebuilt, so they
    // change nothing.
    juce::Array<TExtraSkinRow> kept;
    for (auto& row : rows)
        if (! row.id.isNull())
            kept.add (row);

    // Rows are compared by position, so the same skins in another order count as a change.
    if (kept.size() != extraSkinsTree.getNumChildren())
        return false;
    for (int i = 0; i < kept.size(); ++i)
    {
        const auto child = extraSkinsTree.getChild (i);
        if (kept[i].id != juce::Uuid (child[ModuleKeys::skinID].toString())
            || kept[i].name != child[MSK::skinName].toString()
            || kept[i].type != child[MSK::skinType].toString())
            return false;
    }
    return true;
}

void CEditableModule::ShowExtraSkinsDialog()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (extraSkinsDialog == nullptr)
    {
        // Created on first use and kept, so this object is added as a listener once and not at
        // every launch.
        extraSkinsDialog = std::make_unique<ExtraSkinsDlg>();
        extraSkinsDialog->globalsServer = GetGlobalsServer();
        extraSkinsDialog->AddListener (this);
    }
    // A dialog that still has its window is left alone, so a second request does not replace rows
    // being edited.
    if (extraSkinsDialog->GetWindow() != nullptr)
        return;
    extraSkinsDialog->Launch (extraSkinsDialogId, this, extraSkinsTree);
}

void CEditableModule::OnModalStateFinished (int result, juce::Uuid dialogId)
{
    // The module's other dialogs get the result first. What is left must carry this dialog's id,
    // and a result other than 1 drops the rows.
    if (FinishModuleDialog (result, dialogId))
        return;
    if (dialogId != extraSkinsDialogId || extraSkinsDialog == nullptr || result != 1)
        return;
    juce::Array<TExtraSkinRow> rows;
    for (int i = 0; i < extraSkinsDialog->GetNumRows(); ++i)
        rows.add ({ extraSkinsDialog->GetRowSkinUUID (i), extraSkinsDialog->GetRowSkinName (i),
                    extraSkinsDialog->GetRowSkinType (i) });
    ApplyExtraSkinsDialog (rows);
}

void CEditableModule::ApplyExtraSkinsDialog (const juce::Array<TExtraSkinRow>& rows)
{
    auto* services = GetGlobalsServer();
    // An unchanged list returns before the transaction begins, so accepting the dialog without
    // edits adds no undo step.
    if (services == nullptr || ExtraSkinsMatchDialog (rows))
        return;

    services->BeginUndoTransaction (Translate ("extraSkins.undo"));
    // The old list is cleared and rebuilt inside one transaction, so a single undo brings it back.
    // A return added before the matching decrement would leave the count raised.
    ++services->undoGroupCount;
    auto* undo = services->GetUndoManager (false);
    extraSkinsTree.removeAllChildren (undo);
    extraSkinsTree.removeAllProperties (undo);

    for (auto& row : rows)
    {
        if (row.id.isNull())
            continue;
        const auto hex = row.id.toString();
        juce::ValueTree node { juce::Identifier (hex) };
        node.setProperty (ModuleKeys::skinID, hex, undo);
        node.setProperty (MSK::skinName, row.name, undo);
        node.setProperty (MSK::skinType, row.type, undo);

        Skin record;
        // A skin that cannot be loaded keeps its row with id, name and type; it just has no
        // resource list.
        if (record.LoadFromResource (row.id))
        {
            juce::Array<OmbResource*> found;
            record.CollectResources (found);
            if (! found.isEmpty())
            {
                juce::ValueTree list (MSK::resources);
                for (int j = 0; j < found.size(); ++j)
                    list.appendChild (MSK::ResourceNode (*found[j], j), undo);
                node.appendChild (list, undo);
            }
        }
        extraSkinsTree.appendChild (node, undo);
    }
    --services->undoGroupCount;
}

void CEditableModule::WriteExtraSkinResources (juce::ValueTree& target)
{
    for (int i = 0; i < extraSkinsTree.getNumChildren(); ++i)
    {
        const auto child = extraSkinsTree.getChild (i);
        // The number is the position in extraSkinsTree, so names can have gaps: if the second of
        // three skins does not load, SkinRezTree:0 and SkinRezTree:2 are written.
        // ReadExtraSkinResources walks the children without using their names.
        juce::ValueTree node (juce::Identifier ("SkinRezTree:" + juce::String (i)));
        Skin record;
        if (record.LoadFromResource (juce::Uuid (child[ModuleKeys::skinID].toString())))
        {
            juce::ValueTree saved (MSK::skinChild);
            record.SaveToTree (saved);
            node.appendChild (saved, nullptr);
            juce::ValueTree list (MSK::rez);
            juce::Array<OmbResource*> found;
            record.CollectResources (found);
            for (int j = 0; j < found.size(); ++j)
                list.appendChild (MSK::ResourceNode (*found[j], j), nullptr);
            node.appendChild (list, nullptr);
        }
        node.setProperty (MSK::skinType, child[MSK::skinType], nullptr);
        // The type is set in either case, so the children tell whether the skin was loaded; a node
        // without them is not written.
        if (node.getNumChildren() > 0)
            target.appendChild (node, nullptr);
    }
}

void CEditableModule::ReadExtraSkinResources (const juce::ValueTree& source)
{
    auto* services = GetGlobalsServer();
    auto* store = services != nullptr ? services->GetResourceManagerShared() : nullptr;
    if (store == nullptr)
        return;
    for (const auto& child : source)
    {
        const auto saved = child.getChildWithName (MSK::skinChild);
        const juce::Uuid id (saved["ID"].toString());
        // A skin whose id the store already holds is not read again, so the stored one wins over
        // the one in the tree.
        if (id.isNull() || store->FindResource (id, false) != nullptr)
            continue;
        Skin record;
        if (! record.LoadFromTree (saved))
            continue;
        const auto list = child.getChildWithName (MSK::rez);
        if (! list.isValid())
            continue;
        // The resources go into the store before the skin is registered, so they can already be
        // found there when AddUserSkin runs.
        store->AddResourcesFromTree (list);
        services->AddUserSkin (&record, child[MSK::skinType].toString());
    }
}

void CEditableModule::CollectResources (juce::Array<OmbResource*>& out)
{
    JavaModule::CollectResources (out);
    auto* store = ResourceManager::GetInstance();
    for (const auto& child : extraSkinsTree)
    {
        const juce::Uuid id (child[ModuleKeys::skinID].toString());
        // An overlay entry's id names a resource itself, so it is looked up directly; other
        // entries name a skin whose resources have to be gathered from its record.
        if (child[MSK::skinType].toString().equalsIgnoreCase ("overlay"))
        {
            if (auto found = store->FindResource (id, false))
                out.addIfNotAlreadyThere (found.get());
            continue;
        }
        Skin record;
        if (! record.LoadFromResource (id))
            continue;
        juce::Array<OmbResource*> found;
        record.CollectResources (found);
        // Two skins may share a resource, which is then listed once.
        for (auto* resource : found)
            out.addIfNotAlreadyThere (resource);
    }
}

juce::Image CEditableModule::GetSkinThumbnailById (const juce::Uuid& skinId)
{
    auto* services = GetGlobalsServer();
    if (services == nullptr)
        return {};
    // Held over both walks, so that an index still means the same skin when its thumbnail is
    // fetched. Factory skins are searched first and win if a user skin has the same id.
    const juce::ScopedLock lock (services->SkinLock);
    for (int i = 0; i < services->GetNumFactorySkins(); ++i)
        if (auto* record = services->GetFactorySkinAt (i); record != nullptr && record->GetID() == skinId)
            return services->GetFactorySkinThumbnail (i);
    for (int i = 0; i < services->GetNumUserSkins(); ++i)
        if (auto* record = services->GetUserSkinAt (i); record != nullptr && record->GetID() == skinId)
            return services->GetUserSkinThumbnail (i);
    return {};
}

//==============================================================================
void CEditableModule::DetachSkinFromControls (const juce::String& skinIdText)
{
    if (skinIdText.isEmpty())
        return;
    // Starts a new list, so an earlier detachment has to be ended with ReattachSkinToControls
    // first; otherwise its controls are forgotten and keep their default skin.
    detachedControls.clear();
    detachedSkinId = skinIdText;
    for (auto* control : controls)
    {
        // Compared as text, so the id must be written in the same form as in the control tree.
        if (control->GetControlTree()[ControlKeys::skin].toString() != skinIdText)
            continue;
        if (auto* runtime = dynamic_cast<OmbrixComponent*> (control->GetRuntimeComponent()))
        {
            // Just the runtime component changes to the default skin; the skin stored in the
            // control tree is not touched. Controls without such a component are not listed.
            runtime->SetSkin (juce::Uuid (control->GetDefaultSkinId()));
            detachedControls.add (control);
        }
    }
}

void CEditableModule::ReattachSkinToControls()
{
    if (detachedSkinId.isNotEmpty())
    {
        const juce::Uuid id (detachedSkinId);
        // A listed control may have left the module since the detachment, so the pointer is looked
        // up in controls before it is used.
        for (auto* control : detachedControls)
            if (controls.contains (control))
                if (auto* runtime = dynamic_cast<OmbrixComponent*> (control->GetRuntimeComponent()))
                    runtime->SetSkin (id);
    }
    detachedControls.clear();
    detachedSkinId.clear();
}

//==============================================================================
void CEditableModule::FillOverlayDropdown (juce::Array<juce::PropertyComponent*>& components, juce::Value& value,
                                           const juce::String& label, const juce::String& tooltip, Skin* skin,
                                           const juce::String& key, const juce::Uuid& currentOverlayId, CEditableControl* control)
{
    auto* services = GetGlobalsServer();
    const auto noOverlay = Translate ("props.dropdown.noOverlay");
    const auto browse = Translate ("props.dropdown.browse");
    const auto& browseId = CEditableButtonBase::browseEntryId;

    auto addSearchable = [&] (const juce::Array<TChoiceItem>& items, const juce::String& rowTooltip)
    {
        // The row is handed over through components, and nothing here deletes it. A null current
        // overlay leaves the row's selection as it was constructed.
        auto* row = new CChoicePropertyComponent (services, value, label, rowTooltip, items);
        components.add (row);
        if (auto* fancy = row->GetFancyComboBox(); fancy != nullptr && fancy->dropdown != nullptr && ! currentOverlayId.isNull())
            fancy->dropdown->SetSelectedId (currentOverlayId);
        return row;
    };

    if (skin != nullptr)
    {
        // With a skin but no control, no row is added.
        if (control == nullptr)
            return;
        auto* thumbnails = services != nullptr ? services->GetButtonOverlayThumbnails (skin, control->GetControlType() == 4) : nullptr;
        if (thumbnails != nullptr)
        {
            juce::Array<TChoiceItem> items;
            // Browsed overlays are left out of the items, though they still count towards the
            // limit tested below.
            for (auto* record : *thumbnails)
                if (! record->bBrowsed)
                    items.add ({ record->name, record->id, record->image.isValid() ? &record->image : nullptr });
            // The browse entry is offered up to 14 thumbnails and disappears at 15. It is inserted
            // at the front before the entry for no overlay, which therefore ends up first and
            // browse second.
            if (thumbnails->size() < 15)
                items.insert (0, { browse, browseId, nullptr });
            const auto skinThumbnail = services->GetSkinThumbnailByUUID (skin->GetID());
            items.insert (0, { noOverlay, juce::Uuid::null(), skinThumbnail.isValid() ? &skinThumbnail : nullptr });
            // The button gets the items before the row is built from them.
            if (auto* button = dynamic_cast<CEditableButtonBase*> (control))
                button->HandleOverlayChoice (key, items);
            addSearchable (items, Translate ("props.tooltip.skin"));
            return;
        }
    }

    if (skin != nullptr)
    {
        // No thumbnails to show: the module's own overlays by name.
        juce::Array<TChoiceItem> items;
        for (auto* choice : overlayChoices)
            items.add ({ choice->fileName, choice->id, choice->image.isValid() ? &choice->image : nullptr });
        items.insert (0, { browse, browseId, nullptr });
        items.insert (0, { noOverlay, juce::Uuid::null(), nullptr });
        addSearchable (items, tooltip);
        return;
    }

    juce::StringArray names;
    for (auto& entry : overlayNames)
        names.addIfNotAlreadyThere (entry.fileName);
    names.sortNatural();
    // This sort decides the order, ignoring case, so "b10" comes before "b2". Being stable, it
    // keeps the natural order just between names that differ in case alone.
    std::stable_sort (names.begin(), names.end(), [] (const juce::String& a, const juce::String& b) { return a.compareIgnoreCase (b) < 0; });

    juce::StringArray choices { noOverlay, browse };
    // Runs parallel to choices: the value at an index belongs to the text at the same index, so
    // both lists must grow together.
    juce::Array<juce::var> values { juce::String (MSK::noOverlayIdText), browseId.toString() };
    for (auto& name : names)
    {
        choices.add (name);
        const auto* entry = FindResourceName (overlayNames, name);
        // A name without a usable id gets the value for no overlay, which keeps the two lists the
        // same length.
        values.add (entry != nullptr && entry->idHex.isNotEmpty() ? entry->idHex : juce::String (MSK::noOverlayIdText));
    }
    components.add (new CChoicePropertyComponent (value, label, choices, values, tooltip));
}
