/*
 * Creates the rows of a control's property panel and refills the panel when it has to change. The
 * Add functions append rows to an array from the caller, using small helpers that bind a row to a
 * key of the panel copy of the control's tree. Some rows depend on flags or on a toggle in that
 * copy, and these conditions are read just while the rows are being built, so a changed toggle
 * shows its dependent rows after RebuildPropertyPanel. Skin rows get their entries from the
 * server's factory and user skins. Rows are made with new and not deleted here, so the caller has
 * to pass them to an owner.
 */
#include "designer/controls/CEditableControl.h"
#include "designer/controls/CBooleanPropertyComponent.h"
#include "designer/controls/CChoicePropertyComponent.h"
#include "designer/controls/CPropertyPanel.h"
#include "designer/controls/CTextPropertyComponent.h"
#include "designer/controls/PropertyBuilders.h"
#include "platform/TranslationTable.h"
#include "runtime/controls/skins/Skin.h"

using namespace ControlKeys;

// Refills the panel from the class's sections, keeping the author's place in
// a long panel.
void CEditableControl::RebuildPropertyPanel (CPropertyPanel& panel)
{
    auto& viewport = panel.GetViewport();
    // Read before clear, which empties the content and with it the scroll position. It is set
    // again after the rows are back, because a viewport cannot scroll further than its content
    // reaches. At the top there is nothing to restore.
    auto position = viewport.getViewPosition();
    panel.clear();
    BuildPropertyPanel (panel);
    if (position.y != 0)
        viewport.setViewPosition (position);
}

//==============================================================================
namespace ControlPanelRows
{
    // A row of text bound to a key of the panel copy.
    CTextPropertyComponent* MakeText (CEditableControl& control, const juce::Identifier& key, const char* label,
                                      const char* tooltip, int minimum, int maximum, const juce::String& allowed,
                                      bool multiLine = false, juce::UndoManager* undoManager = nullptr)
    {
        // The Value refers to the tree's property, so an edit in the row is written straight to
        // the panel copy. With the default null undo manager, that write is not recorded for undo.
        auto value = control.GetPanelTree().getPropertyAsValue (key, undoManager);
        return new CTextPropertyComponent (value, Translate (label), minimum, maximum, allowed, multiLine,
                                           Translate (tooltip));
    }

    // A toggle row: a single blank as the row's name, the property's name on the toggle.
    CBooleanPropertyComponent* MakeToggle (CEditableControl& control, const juce::Identifier& key, const char* label,
                                           const char* tooltip)
    {
        auto value = control.GetPanelValue (key);
        return new CBooleanPropertyComponent (value, " ", Translate (label), Translate (tooltip));
    }

    // The four fields of an overlay's own rectangle.
    void AddOverlayRectangle (CEditableControl& control, juce::Array<juce::PropertyComponent*>& components)
    {
        components.add (MakeText (control, textOverlayRectLeft, "props.overlayLeft", "props.tooltip.overlayLeft", 0, 5, "0123456789-"));
        // Top and height take 3 characters where left and width take 5.
        components.add (MakeText (control, textOverlayRectTop, "props.overlayTop", "props.tooltip.overlayTop", 0, 3, "0123456789-"));
        // The sizes leave out the minus sign that left and top accept, so an overlay can be
        // shifted to a negative offset but a negative size cannot be typed.
        components.add (MakeText (control, textOverlayRectWidth, "props.overlayWidth", "props.tooltip.overlayWidth", 0, 5, "0123456789"));
        components.add (MakeText (control, textOverlayRectHeight, "props.overlayHeight", "props.tooltip.overlayHeight", 0, 3, "0123456789"));
    }
}

// Adds the rows whose bits are set in flags. They appear in the order of the tests below, whatever
// order the caller combined the bits in.
void CEditableControl::AddCommonProperties (juce::Array<juce::PropertyComponent*>& components, int flags)
{
    using namespace ControlPanelRows;
    auto* server = GetGlobalsServer();
    // The module's check asks the control itself; without a module there is none.
    CInputChecker* checker = (server != nullptr && server->GetModule() != nullptr) ? this : nullptr;
    const auto id = GetUUID();

    auto checked = [&] (CTextPropertyComponent* row, const juce::Identifier& key, const char* title, const char* body)
    {
        // The checker is attached before the row is added, along with the key and control id that
        // tell it what is being edited. A null title or body becomes an empty text, as for the
        // variable name.
        row->SetInputChecker (checker, title != nullptr ? Translate (title) : juce::String(),
                              body != nullptr ? Translate (body) : juce::String(), key, id);
        components.add (row);
    };

    // Controls without size properties lose four rows whatever the flags say: width, height, size
    // lock and aspect ratio lock.
    const bool sized = HasSizeProperties();

    if ((flags & commonDisplayName) != 0)
        components.add (MakeText (*this, displayName, "props.displayName", "props.tooltip.displayName", 0, 512, {}));
    if ((flags & commonInternalName) != 0)
        components.add (MakeText (*this, name, "props.controlName", "props.tooltip.controlName", 0, 512, {}));
    if ((flags & commonVariableName) != 0)
        checked (MakeText (*this, variableName, "props.controlVariableName", "props.tooltip.controlVariableName", 0, 512, {}),
                 variableName, nullptr, nullptr);
    // One to five digits with no minus sign, so neither an empty nor a negative position can be
    // entered here. Top, width and height follow the same limits.
    if ((flags & commonLeft) != 0)
        checked (MakeText (*this, left, "props.controlLeft", "props.tooltip.controlLeft", 1, 5, "0123456789"),
                 left, "invalid control pos title", "invalid control pos body");
    if ((flags & commonTop) != 0)
        checked (MakeText (*this, top, "props.controlTop", "props.tooltip.controlTop", 1, 5, "0123456789"),
                 top, "invalid control pos title", "invalid control pos body");
    if ((flags & commonWidth) != 0 && sized)
        checked (MakeText (*this, width, "props.controlWidth", "props.tooltip.controlWidth", 1, 5, "0123456789"),
                 width, "invalid control size title", "invalid control size body");
    if ((flags & commonHeight) != 0 && sized)
        checked (MakeText (*this, height, "props.controlHeight", "props.tooltip.controlHeight", 1, 5, "0123456789"),
                 height, "invalid control size title", "invalid control size body");
    if ((flags & commonLockSize) != 0 && sized)
        components.add (MakeToggle (*this, lockSize, "props.lockSize", "props.tooltip.lockSize"));
    if ((flags & commonLockPosition) != 0)
        components.add (MakeToggle (*this, lockPosition, "props.lockPosition", "props.tooltip.lockPosition"));
    if ((flags & commonLockAspectRatio) != 0 && CanLockAspectRatio() && sized)
        components.add (MakeToggle (*this, lockAspectRatio, "props.lockAspectRatio", "props.tooltip.lockAspectRatio"));
    // Notes take several lines and are the one row here whose Value gets the server's undo
    // manager, so edits to them can be undone directly.
    if ((flags & commonNotes) != 0)
        components.add (MakeText (*this, notes, "props.notes", "props.control.tooltip.notes", 0, 0, {}, true,
                                  server != nullptr ? server->GetUndoManager (false) : nullptr));
    if ((flags & commonMouseNotifications) != 0)
        components.add (MakeToggle (*this, wantsMouseNotifications, "props.wantMouseNotify", "props.tooltip.wantMouseNotify"));
}

//==============================================================================
void CEditableControl::GetSkinChoices (const juce::String& tagFilter, juce::Array<TSkinChoice>& result)
{
    auto* server = GetGlobalsServer();
    if (server == nullptr)
        return;

    // Held until the function returns, so the skin counts, the indexes and the returned skin
    // pointers stay valid together while both lists are read.
    const juce::ScopedLock lock (server->SkinLock);
    // Collected apart from result, so that sorting touches the new entries alone and whatever the
    // caller already had in the array keeps its place at the front.
    juce::Array<TSkinChoice> found;

    // One loop serves both lists; the callbacks hide which one is read. The skin and its thumbnail
    // are fetched with the same index and so belong together.
    auto collect = [&] (int count, std::function<Skin* (int)> skinAt, std::function<juce::Image (int)> thumbnailAt)
    {
        for (int i = 0; i < count; ++i)
        {
            auto* skinRecord = skinAt (i);
            if (skinRecord == nullptr)
                continue;
            // With a filter the skin type must equal it, ignoring case. Without one, IsSkinTag
            // decides whether the type fits this control.
            const bool fits = tagFilter.isNotEmpty() ? skinRecord->GetSkinType().equalsIgnoreCase (tagFilter)
                                                     : IsSkinTag (skinRecord->GetSkinType());
            // A skin with no name could not be shown in the list, and one with no id could not be
            // stored as a choice.
            if (! fits || skinRecord->GetName().isEmpty() || ! skinRecord->HasID())
                continue;
            found.add ({ skinRecord->GetName(), skinRecord->GetID(), thumbnailAt (i) });
        }
    };

    collect (server->GetNumFactorySkins(), [server] (int i) { return server->GetFactorySkinAt (i); },
             [server] (int i) { return server->GetFactorySkinThumbnail (i); });
    collect (server->GetNumUserSkins(), [server] (int i) { return server->GetUserSkinAt (i); },
             [server] (int i) { return server->GetUserSkinThumbnail (i); });

    // Names are compared without case. The stable sort keeps the order of collection for equal
    // names, so a factory skin "Blue" stays ahead of a user skin "blue".
    std::stable_sort (found.begin(), found.end(), [] (const TSkinChoice& a, const TSkinChoice& b)
    {
        return a.name.compareIgnoreCase (b.name) < 0;
    });
    result.addArray (found);
}

void CEditableControl::AddSkinChoiceProperty (juce::Array<juce::PropertyComponent*>& components, const juce::String& tagFilter,
                                              const juce::String& rowName, juce::Value* value)
{
    juce::Array<TSkinChoice> choices;
    GetSkinChoices (tagFilter, choices);

    // Each item points to the thumbnail held inside choices, so the loop below has to take its
    // elements by reference, and choices must not change while items is in use. An invalid
    // thumbnail is passed as null.
    juce::Array<TChoiceItem> items;
    for (auto& choice : choices)
        items.add ({ choice.name, choice.id, choice.thumbnail.isValid() ? &choice.thumbnail : nullptr });

    // A caller can bind the row to a value of its own; otherwise it edits the control's skin in
    // the panel copy.
    auto bound = value != nullptr ? *value : GetPanelValue (skin);
    auto* row = new CChoicePropertyComponent (GetGlobalsServer(), bound,
                                              rowName.isNotEmpty() ? rowName : Translate ("props.skin"),
                                              Translate ("props.tooltip.skin"), items);
    // The row is in the array before the preselection below, so it is delivered even if it has no
    // fancy combo box or dropdown.
    components.add (row);

    // The row's current value is preselected: the control's skin, or what
    // the caller's value holds (a knob's ring). "DEFAULT" parses to the null
    // id, which selects nothing.
    if (auto* fancy = row->GetFancyComboBox())
        if (fancy->dropdown != nullptr)
            fancy->dropdown->SetSelectedId (juce::Uuid (bound.toString()));
}

void CEditableControl::AddSkinChoicePropertyDefault (juce::Array<juce::PropertyComponent*>& components,
                                                     const juce::String& tagFilter, const juce::String& rowName,
                                                     juce::Value* value)
{
    AddSkinChoiceProperty (components, tagFilter, rowName, value);
}

//==============================================================================
void CEditableControl::AddButtonOverlayProperties (juce::Array<juce::PropertyComponent*>& components, const juce::String& key,
                                                   Skin* buttonSkin, const juce::Uuid& currentOverlayId)
{
    // Only buttons offer overlay images; their base fills this in.
    juce::ignoreUnused (components, key, buttonSkin, currentOverlayId);
}

void CEditableControl::AddOverlayProperties (juce::Array<juce::PropertyComponent*>& components, Skin* buttonSkin,
                                             const juce::Uuid& currentOverlayId)
{
    using namespace ControlPanelRows;
    components.add (MakeToggle (*this, hasOverlays, "props.hasOverlays", "props.tooltip.hasOverlays"));
    // The toggle above is always added, since it is the way to switch overlays on. The rows that
    // depend on it are left out while it is off.
    if (! (bool) panelTree[hasOverlays])
        return;

    // The key is passed as text so that a button class can tell which overlay property the rows
    // are for.
    AddButtonOverlayProperties (components, overlay.toString(), buttonSkin, currentOverlayId);
    components.add (MakeToggle (*this, textOverlayHasCustomRect, "props.hasOverlayCustomRect", "props.tooltip.hasOverlayCustomRect"));
    if ((bool) panelTree[textOverlayHasCustomRect])
        AddOverlayRectangle (*this, components);
    components.add (MakeToggle (*this, preserveAspectRatioInImageOverlayRect, "props.preserveOverlayRectAspectRatio",
                                "props.tooltip.preserveOverlayRectAspectRatio"));
}

void CEditableControl::AddTextOverlayProperties (juce::Array<juce::PropertyComponent*>& components)
{
    using namespace ControlPanelRows;
    components.add (MakeToggle (*this, hasTextOverlay, "props.hasTextOverlay", "props.tooltip.hasTextOverlay"));
    // The state comes from the panel copy, the same tree that the toggle above writes to.
    if (! (bool) panelTree[hasTextOverlay])
        return;

    components.add (MakeText (*this, textOverlayText, "props.overlayText", "props.tooltip.overlayText", 0, 10193, {}));
    auto typeface = GetPanelValue (textOverlayTypeface);
    CreateTypefaceChoiceProperty (components, typeface);
    components.add (MakeText (*this, textOverlayFontHeight, "props.fontHeight", "props.tooltip.fontHeight", 0, 3, "0123456789"));
    components.add (MakeToggle (*this, textOverlayBold, "props.bold", "props.tooltip.bold"));
    components.add (MakeToggle (*this, textOverlayItalics, "props.italic", "props.tooltip.italic"));
    auto horizontal = GetPanelValue (textOverlayHorizontalJustification);
    CreateHorizontalJustificationProperty (components, horizontal, true, Translate ("props.textOverlay.tooltip.horzOrient"));
    auto vertical = GetPanelValue (textOverlayVerticalJustification);
    CreateVerticalJustificationProperty (components, vertical, Translate ("props.textOverlay.tooltip.vertOrient"));

    // The colour is stored as hexadecimal text in ARGB order: "ff336699" gives alpha ff, red 33,
    // green 66 and blue 99. It is read from the control tree and not from the panel copy.
    auto colour = juce::Colour ((juce::uint32) controlTree[textOverlayTextColor].toString().getHexValue64());
    auto* chooser = new CColorChooserPropertyComponent (Translate ("props.textColor"), colour,
                                                        Translate ("color dlg title"), colourChooserId, false,
                                                        Translate ("props.tooltip.textColor"));
    // The chooser gets a plain colour and no bound Value, so a new choice reaches the control
    // through this listener call, with colourChooserId to identify the row.
    chooser->AddListener (this);
    components.add (chooser);

    // Lets a derived class put rows of its own between the text colour and the custom rectangle.
    AddExtraTextOverlayProperties (components);

    components.add (MakeToggle (*this, textOverlayHasCustomRect, "props.hasOverlayCustomRect", "props.tooltip.text.hasOverlayCustomRect"));
    if ((bool) panelTree[textOverlayHasCustomRect])
        AddOverlayRectangle (*this, components);
}

int CEditableControl::GetTextOverlayHorizontalJustification() const
{
    const int h = controlTree[textOverlayHorizontalJustification];
    // Values from 0 to 3 are accepted and others become 1, so a stored 7 gives 1. A missing
    // property reads as 0, which is in range and is returned as 0.
    return h >= 0 && h <= 3 ? h : 1;
}

int CEditableControl::GetTextOverlayVerticalJustification() const
{
    const int v = controlTree[textOverlayVerticalJustification];
    // The vertical range ends at 2, one less than the horizontal one, so a stored 3 gives 1 here.
    return v >= 0 && v <= 2 ? v : 1;
}

juce::String CEditableControl::GetTextOverlayJustificationName (const juce::String& prefix, int horizontal, int vertical)
{
    // The numbers are passed on without a range test. The two getters above return values that are
    // already limited.
    return TextOverlayJustificationToJavaName (prefix, horizontal, vertical);
}
