#include "designer/controls/CEditableControl.h"
#include "designer/controls/CDesignerPrompts.h"
#include "platform/TranslationTable.h"
#include "platform/UuidText.h"
#include "runtime/controls/base/OmbrixComponent.h"

using namespace ControlKeys;

OmbrixComponent* CEditableControl::GetPanelControl() const
{
    // Only a found one is kept: a class whose panel-control part is made
    // after this one would not be found while this one is being made.
    if (knownPanelControl == nullptr)
        knownPanelControl = dynamic_cast<OmbrixComponent*> (component);
    return knownPanelControl;
}

void CEditableControl::ApplyDefaultSkin (int defaultWidth, int defaultHeight, bool withUndo)
{
    auto* server = GetGlobalsServer();
    auto* undoManager = (withUndo && server != nullptr) ? server->GetUndoManager (false) : nullptr;

    const auto defaultId = GetDefaultSkinId();
    // "DEFAULT" parses to the null id, which no skin has.
    const auto id = UuidText::Parse (defaultId);
    const auto appliedBefore = appliedSkinId;
    const bool skinChanges = controlTree[skin] != juce::var (defaultId);
    controlTree.setProperty (skin, defaultId, undoManager);
    // Unheard, the write's effect on the component comes from here.
    if (quietTreeWrites && skinChanges)
        ApplySkin (false);
    juce::Point<int> size (defaultWidth, defaultHeight);
    if (auto* panelControl = GetPanelControl())
    {
        // The control's own listener may have applied the id already: asked
        // for the skin it wears, the component answers at once. A skin that
        // cannot be loaded is not applied, so that the id is taken up again
        // once the store holds it.
        if (! id.isNull())
            appliedSkinId = panelControl->SetSkin (id) ? id : appliedBefore;
        size = { panelControl->skin.GetDefaultWidth(), panelControl->skin.GetDefaultHeight() };
    }
    if (size.x < 1 || size.y < 1)
        size = { defaultWidth, defaultHeight };

    SetNativeSize (size.x, size.y, undoManager, true);
    if (component != nullptr)
        component->setSize (size.x, size.y);
}

void CEditableControl::ApplySkin (bool fromPanel)
{
    const auto idText = (fromPanel ? panelTree : controlTree)[skin].toString();
    const auto id = UuidText::Parse (idText);
    if (id == appliedSkinId || idText.isEmpty())
        return;

    ClearSkin();
    SetSkinById (id);
    appliedSkinId = id;

    const auto native = GetNativeSkinSize();
    nativeWidth = native.x;
    nativeHeight = native.y;
    aspectRatio = nativeHeight < 1 ? 1.0 : (double) nativeWidth / (double) nativeHeight;

    auto* server = GetGlobalsServer();
    const bool suspended = IsUndoSuspended();
    if (fromPanel)
    {
        if (suspended)
            controlTree.setProperty (skin, idText, nullptr);
        else
            SetPropertyUndoable (skin, MakeUndoTransactionName ("control.skin"), panelTree.getPropertyAsValue (skin, nullptr), true);

        if (nativeWidth > 0 && nativeHeight > 0 && TakesSkinSize())
        {
            bool resize = true;
            const bool sizeDiffers = component != nullptr
                                     && (component->getWidth() != nativeWidth || component->getHeight() != nativeHeight);
            const int selected = server != nullptr ? server->GetNumSelectedControls() : 0;
            if (IsSizeLocked() && sizeDiffers && selected <= 1 && ! suspended)
                resize = CDesignerPrompts::Get().AskYesNo (Translate ("skin resize title"),
                                                           Translate ("skin resize body"));
            if (resize)
                SetControlSize (nativeWidth, nativeHeight,
                                (server != nullptr && ! suspended) ? server->GetUndoManager (false) : nullptr, false);
        }
    }
    else if (panelTree.isValid() && panelTree[skin].toString() != controlTree[skin].toString())
    {
        // A control still being made has no panel copy yet: the copy made
        // at its end takes the skin with every other key.
        panelTree.setProperty (skin, idText, nullptr);
    }

    const auto announced = id.toString();
    CallListeners ([this, &announced] (Listener& l) { l.OnControlSkinChanged (this, announced); });
    if (component != nullptr)
        component->repaint();
}

void CEditableControl::ClearSkin()
{
    if (auto* panelControl = GetPanelControl())
        panelControl->skin.Clear();
}

void CEditableControl::SetSkinById (const juce::Uuid& skinId)
{
    if (auto* panelControl = GetPanelControl())
        panelControl->SetSkin (skinId);
}

void CEditableControl::ReloadSkinPictures()
{
    if (auto* panelControl = GetPanelControl())
        panelControl->ReloadSkin();
}

juce::Uuid CEditableControl::GetWornSkinId() const
{
    if (auto* panelControl = GetPanelControl())
        return panelControl->skin.GetID();
    return juce::Uuid::null();
}

juce::Point<int> CEditableControl::GetNativeSkinSize() const
{
    if (auto* panelControl = GetPanelControl())
        return { panelControl->skin.GetDefaultWidth(), panelControl->skin.GetDefaultHeight() };
    return {};
}

bool CEditableControl::CreateSnapshotImage (juce::Image& holder, const Skin* skinRecord)
{
    if (component == nullptr || (skinRecord != nullptr && ! IsSkinTag (skinRecord->GetSkinType())))
        return false;

    if (skinRecord != nullptr)
    {
        SetSkinById (skinRecord->GetID());
        if (component->getWidth() < 1 || component->getHeight() < 1)
            return false;
        if (skinRecord->GetDefaultWidth() > 0 && skinRecord->GetDefaultHeight() > 0)
            component->setSize (skinRecord->GetDefaultWidth(), skinRecord->GetDefaultHeight());
    }
    if (component->getWidth() < 1 || component->getHeight() < 1)
        return false;

    auto w = component->getWidth(), h = component->getHeight();
    if (w > 100 || h > 100)
    {
        // The longer side becomes 100.
        const double scale = juce::jmax ((double) h / 100.0, (double) w / 100.0);
        component->setSize ((int) ((double) w / scale), (int) ((double) h / scale));
    }
    component->setTopLeftPosition (0, 0);

    juce::Image image (juce::Image::ARGB, component->getWidth(), component->getHeight(), true);
    {
        juce::Graphics g (image);
        component->paint (g);
    }
    holder = image;
    return true;
}
