/*
 * Carries edits between the property panel, the module tree and the rest of the designer. Rows
 * built in BuildPropertyPanel write to panelCopyTree; OnPanelCopyEdited checks the new value and
 * either commits it to moduleTree or has RefuseModuleProperty copy the old one back. In the other
 * direction, SyncPanelCopyProperty brings a module tree value into the copy and applies its side
 * effects, such as width and background rendering, while NotifyModulePropertyChanged tells the
 * listeners. A raised undoSuspendCount makes edits quiet: commits skip the undo history and
 * RefuseModuleProperty shows no warning.
 */
#include "designer/controls/CBooleanPropertyComponent.h"
#include "designer/controls/CButtonPropertyComponent.h"
#include "designer/controls/CChoicePropertyComponent.h"
#include "designer/controls/CDesignerPrompts.h"
#include "designer/controls/CPropertyPanel.h"
#include "designer/controls/CTextPropertyComponent.h"
#include "designer/controls/ControlPropertyKeys.h"
#include "designer/module/CEditableModule.h"
#include "platform/TranslationTable.h"
#include "ui/helpers/CImageFile.h"
#include "ui/helpers/TextValidation.h"
#include "runtime/controls/skins/Skin.h"

void CEditableModule::SetModulePropertyUndoable (const juce::Identifier& key, const juce::String& transactionName,
                                                 const juce::var& value)
{
    // Without an undo manager the change is dropped, not written directly. Otherwise the
    // transaction begins before setProperty, so that the change falls into the new step instead of
    // joining the previous one.
    auto* undoManager = CGlobalsClient::GetUndoManager (true);
    if (undoManager == nullptr)
        return;

    if (auto* services = GetGlobalsServer())
        services->BeginUndoTransaction (transactionName);
    moduleTree.setProperty (key, value, undoManager);
}

bool CEditableModule::IsBypassable() const
{
    return (bool) moduleTree.getProperty (ModuleKeys::bypassable, false);
}

void CEditableModule::SetZoomLevel (float zoom)
{
    // A zoom outside the limits is ignored rather than clamped.
    if (zoom < GetMinDesignZoom() || zoom > GetMaxDesignZoom())
        return;
    moduleTree.setProperty (ModuleKeys::zoomLevel, (double) zoom, nullptr);
}

void CEditableModule::ApplySkinUUIDToControls (const juce::Uuid& oldSkinId, const Skin* skin)
{
    if (skin != nullptr)
        ApplySkinUUIDToControls (oldSkinId, skin->GetID());
}

void CEditableModule::ApplySkinUUIDToControls (const juce::Uuid& oldSkinId, const juce::Uuid& newSkinId)
{
    const auto newText = newSkinId.toString();
    auto* services = GetGlobalsServer();
    // Raising the counts makes IsQuietEdit() true while the trees change. Both must come down
    // again at the end, so nothing in between may return early.
    if (services != nullptr)
    {
        ++services->undoSuspendCount;
        ++services->undoGroupCount;
    }

    auto retarget = [&] (CEditableControl* control)
    {
        auto& tree = control->GetControlTree();
        const auto text = tree.getProperty (ControlKeys::skin).toString();
        // Ids are compared as Uuid values, so a different spelling of the same id still matches.
        // An unset skin is skipped, because its empty text would otherwise read as the null id.
        if (text.isNotEmpty() && juce::Uuid (text) == oldSkinId)
            tree.setProperty (ControlKeys::skin, newText, nullptr);
    };

    for (auto* control : controls)
        retarget (control);
    // Removed controls are retargeted too; one that came back later would otherwise still name the
    // old skin.
    for (auto* control : removedControls)
        retarget (control);

    if (services != nullptr)
    {
        --services->undoSuspendCount;
        --services->undoGroupCount;
    }
}


//==============================================================================
// The module's own properties in the property panel. The panel edits a copy;
// an edit is checked and committed to the module tree as one undo step, or
// refused and put back. Every change of the module tree comes back to the
// copy through the mirror.

juce::StringArray CEditableModule::GetWidthChoiceValues()
{
    juce::StringArray values;
    // Integers build the text, so no rounding creeps in: whole 3 and step 4 give "3.8". The pair 0
    // and 0 is skipped, which makes the list run from "0.2" to "30.0" in 150 values.
    for (int whole = 0; whole < 30; ++whole)
        for (int step = 0; step < 5; ++step)
            if (whole > 0 || step > 0)
                values.add (juce::String (whole) + "." + juce::String (2 * step));
    values.add ("30.0");
    return values;
}

juce::String CEditableModule::GetWidthChoiceLabel (const juce::String& value)
{
    int pixels = 0;
    ParseModuleWidthInches (value, pixels);
    // One inch counts as 72 pixels and one HP as 0.2 inch, so "3.0" shows 216 pixels and 15HP.
    // Pixels are cut off, so "0.2" (14.4) shows 14, while HP is rounded because the division can
    // land just beside a whole number.
    const double inches = value.getDoubleValue();
    return value + " " + Translate ("inches") + " (" + juce::String ((int) (inches * 72.0)) + " "
         + Translate ("pixels") + ", " + juce::String (juce::roundToInt (inches / 0.2)) + "HP)";
}

void CEditableModule::BuildPropertyPanel (CPropertyPanel* panel)
{
    if (panel == nullptr)
        return;

    // The Value refers to a property of the copy, not of the module tree, so what a row writes
    // passes through OnPanelCopyEdited first. Rows bound with a null undo manager leave the undo
    // step to the commit.
    auto bind = [this] (const juce::Identifier& key, juce::UndoManager* undoManager)
    {
        return panelCopyTree.getPropertyAsValue (key, undoManager);
    };
    juce::Array<juce::PropertyComponent*> rows;

    auto name = bind (ModuleKeys::name, nullptr);
    rows.add (new CTextPropertyComponent (name, Translate ("props.moduleName"), 1, 512, {}, false,
                                          Translate ("props.tooltip.moduleName")));
    auto className = bind (ModuleKeys::className, nullptr);
    rows.add (new CTextPropertyComponent (className, Translate ("props.moduleClassName"), 1, 512, {}, false,
                                          Translate ("props.tooltip.moduleClassName")));
    auto package = bind (ModuleKeys::packageName, nullptr);
    rows.add (new CPackageTextPropertyComponent (package, Translate ("props.packageName"),
                                                 "_.0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ",
                                                 Translate ("props.tooltip.packageName")));

    juce::StringArray typeLabels;
    juce::Array<juce::var> typeValues;
    // Labels and values are matched by position, so both arrays must grow together.
    for (auto& row : ModuleKeys::moduleTypeValues)
    {
        typeLabels.add (Translate (row.translationKey));
        typeValues.add (row.value);
    }
    auto type = bind (ModuleKeys::moduleType, nullptr);
    rows.add (new CChoicePropertyComponent (type, Translate ("props.moduleType"), typeLabels, typeValues,
                                            Translate ("props.tooltip.moduleType")));

    juce::StringArray widthLabels;
    juce::Array<juce::var> widthValues;
    for (auto& value : GetWidthChoiceValues())
    {
        widthLabels.add (GetWidthChoiceLabel (value));
        widthValues.add (value);
    }
    auto width = bind (ModuleKeys::widthInches, nullptr);
    rows.add (new CChoicePropertyComponent (width, Translate ("props.moduleWidth"), widthLabels, widthValues,
                                            Translate ("props.tooltip.moduleWidth")));

    // The five dialogs of the module.
    const struct { const char* name; const char* tooltip; const char* text; const juce::Uuid* id; } buttons[] = {
        { "module.bg", "module.tooltip.bg", "runModuleBGDlg", &backgroundButtonId },
        { "extra resources", "module.tooltip.extraResources", "runRezDlg", &resourcesButtonId },
        { "extra skins", "module.tooltip.extraSkins", "runSkinsDlg", &skinsButtonId },
        { "jar files", "module.tooltip.jarFiles", "runJarFilesDlg", &jarFilesButtonId },
        { "java files", "module.tooltip.javaFiles", "runJavaFilesDlg", &javaFilesButtonId },
    };
    // OnNotifierButtonClicked tells the buttons apart by the id given here, so a new row in the
    // table also needs a branch there.
    for (auto& b : buttons)
    {
        auto* button = new CNotifierButtonPropertyComponent (Translate (b.name), Translate (b.text), *b.id,
                                                             Translate (b.tooltip));
        button->AddListener (this);
        rows.add (button);
    }

    auto bypass = bind (ModuleKeys::bypassable, nullptr);
    rows.add (new CBooleanPropertyComponent (bypass, " ", Translate ("props.bypassable"),
                                             Translate ("props.tooltip.bypassable")));
    auto copyright = bind (ModuleKeys::copyright, CGlobalsClient::GetUndoManager (false));
    rows.add (new CTextPropertyComponent (copyright, Translate ("props.copyright"), 0, 0x7fffffff, {}, false,
                                          Translate ("props.tooltip.copyright")));
    auto notes = bind (ModuleKeys::notes, CGlobalsClient::GetUndoManager (false));
    rows.add (new CTextPropertyComponent (notes, Translate ("props.notes"), 0, 0x7fffffff, {}, true,
                                          Translate ("module.tooltip.notes")));

    panel->addProperties (Translate ("module"), rows);
}

void CEditableModule::OnNotifierButtonClicked (CNotifierButtonPropertyComponent* component, const juce::Uuid& tag)
{
    juce::ignoreUnused (component);
    // Jar and Java files share one dialog, where true selects the Java files. A tag that matches
    // no button is remembered but opens nothing.
    lastModuleButtonClicked = tag;
    if (tag == skinsButtonId)
        ShowExtraSkinsDialog();
    else if (tag == backgroundButtonId)
        ShowBackgroundDialog();
    else if (tag == resourcesButtonId)
        ShowExtraResourcesDialog();
    else if (tag == jarFilesButtonId || tag == javaFilesButtonId)
        ShowExtraJarFilesDialog (tag == javaFilesButtonId);
}

bool CEditableModule::IsQuietEdit() const
{
    auto* services = GetGlobalsServer();
    return services != nullptr && services->undoSuspendCount > 0;
}

void CEditableModule::CommitModuleProperty (const juce::Identifier& key, const char* transactionKey)
{
    const auto value = panelCopyTree[key];
    if (IsQuietEdit())
        moduleTree.setProperty (key, value, nullptr);
    else
        SetModulePropertyUndoable (key, Translate (transactionKey), value);
}

void CEditableModule::RefuseModuleProperty (const juce::Identifier& key, const juce::String& titleKey,
                                            const juce::String& body)
{
    // The module tree still holds the old value, so syncing puts it back in the panel. The copy's
    // listener is off during that write, so the restored value is not handled as a new edit. An
    // empty titleKey means that no further message is wanted.
    SyncPanelCopyProperty (key);
    if (! IsQuietEdit() && titleKey.isNotEmpty())
        CDesignerPrompts::Get().ShowWarning (Translate (titleKey), body);
}

void CEditableModule::OnPanelCopyEdited (const juce::Identifier& key)
{
    // Name, class name and package name are checked before they are committed, while the plain
    // keys in the table at the end are committed as they are. A key that matches no branch changes
    // nothing.
    const auto text = panelCopyTree[key].toString();
    namespace K = ModuleKeys;

    if (key == K::name)
    {
        if (text.trim().isEmpty())
            return RefuseModuleProperty (key, "invalid module name title", Translate ("invalid module name body"));
        if (text == moduleTree[K::name].toString() || ! IsControlNameAvailable (text, nullptr, true))
            return RefuseModuleProperty (key, "unique control name title",
                                         Translate ("unique control name body").replace ("%NAME%", text));
        CommitModuleProperty (key, "module.name");
    }
    else if (key == K::className)
    {
        // Validity is checked before uniqueness, so a text that is no identifier gets the message
        // about invalid names, not the one about taken names.
        if (! IsValidJavaIdentifier (text))
            return RefuseModuleProperty (key, "invalid class name title", Translate ("invalid class name body"));
        if (text == moduleTree[K::className].toString() || ! IsVariableNameAvailable (text, nullptr, true))
            return RefuseModuleProperty (key, "unique variable name title",
                                         Translate ("unique variable name body").replace ("%NAME%", text));
        CommitModuleProperty (key, "module.className");
    }
    else if (key == K::packageName)
    {
        // The validation shows its own message for the first fault.
        if (! ValidatePackageName (text, false))
            return RefuseModuleProperty (key, {}, {});
        CommitModuleProperty (key, "module.packageName");
        // Read again after the commit, so the listeners receive what the copy holds by then.
        const auto fromCopy = panelCopyTree[key];
        CallListeners ([&fromCopy] (Listener& l) { l.PackageNameChanged (fromCopy); });
    }
    else if (key == K::widthInches)
    {
        int pixels = 0;
        if (! ParseModuleWidthInches (text, pixels))
            return;
        SetWidth (pixels);
        UpdateDesignPanelLayout();
        // The quiet path stores inches and pixels itself. The undoable path commits the inches
        // alone; SyncPanelCopyProperty then brings widthPixels in line outside the undo step,
        // since the pixels follow from the inches.
        if (IsQuietEdit())
        {
            moduleTree.setProperty (K::widthInches, text, nullptr);
            moduleTree.setProperty (K::widthPixels, pixels, nullptr);
        }
        else
        {
            CommitModuleProperty (key, "module.width");
        }
    }
    else if (key == K::backgroundColor)
    {
        bBackgroundColourChanged = true;
        CommitModuleProperty (key, "module.bgColor");
    }
    else if (key == K::hiResBackgroundImageFile)
    {
        // The hi-res holder is emptied before the new file is set. The normal one is emptied too
        // when the tree names no file for it, so that no picture from an earlier choice stays
        // behind there.
        backgroundImageFileHiRes->Clear();
        if (moduleTree[K::backgroundImageFile].toString().isEmpty())
            backgroundImageFile->Clear();
        SetBackgroundImageFile (text, true);
    }
    else if (! HandleUndoGroupMarker (key))
    {
        // Keys without a check of their own. The table pairs each with the name of its undo step;
        // a new property has to be added here or get its own branch, or panel edits of it are not
        // committed.
        static const struct { const juce::Identifier* key; const char* transaction; } plain[] = {
            { &K::manufacturer, "module.manufacturer" }, { &K::moduleType, "module.type" },
            { &K::notes, "module.notes" }, { &K::copyright, "module.copyright" },
            { &K::skin, "module.skin" }, { &K::showScrews, "module.showScrews" },
            { &K::useWornScrews, "module.screwStyle" }, { &K::bypassable, "module.bypass" },
        };
        for (auto& row : plain)
            if (key == *row.key)
                return CommitModuleProperty (key, row.transaction);
    }
}

bool CEditableModule::HandleUndoGroupMarker (const juce::Identifier& key)
{
    // The background group renders once, when it closes; the z-order markers
    // rebuild the constructor after the stacking was restored.
    if (key == ModuleKeys::bgUndoRedoGroup)
    {
        // The marker's value is ignored; its change flips the flag. The first change turns false
        // into true and opens the group, the second turns it back and renders. Markers must
        // therefore come in pairs, as a single one would leave rendering held back.
        const bool wasDeferred = std::exchange (bBackgroundUpdateDeferred, ! bBackgroundUpdateDeferred);
        if (wasDeferred)
            UpdateCustomBackgroundImage (false, false);
        return true;
    }
    if (key == ModuleKeys::zOrderStart || key == ModuleKeys::zOrderFinish)
    {
        OnZOrderMarkerChanged (key == ModuleKeys::zOrderStart);
        return true;
    }
    // False lets OnPanelCopyEdited go on to its table of plain keys.
    return false;
}

void CEditableModule::SyncPanelCopyProperty (const juce::Identifier& key)
{
    namespace K = ModuleKeys;
    // The listener is off while the copy is written, or the synced value would come back as a
    // panel edit. Every path must reach the addListener call at the end; an early return would
    // leave later panel edits unnoticed.
    panelCopyTree.removeListener (this);
    panelCopyTree.setProperty (key, moduleTree[key], nullptr);

    if (key == K::widthInches)
    {
        int pixels = 0;
        if (ParseModuleWidthInches (moduleTree[key].toString(), pixels))
        {
            SetWidth (pixels);
            UpdateDesignPanelLayout();
            panelCopyTree.setProperty (K::widthPixels, pixels, nullptr);
            // The pixels follow the inches in the document too, also through
            // undo and redo, so that a saved project never holds a stale width.
            if ((int) moduleTree[K::widthPixels] != pixels)
                moduleTree.setProperty (K::widthPixels, (double) pixels, nullptr);
            // Unlike the branches below, a width change renders even inside an open background
            // group; only loading holds it back.
            if (! bLoadingProject)
                UpdateCustomBackgroundImage (false, false);
        }
    }
    else if (key == K::backgroundImageFile || key == K::hiResBackgroundImageFile)
    {
        (key == K::backgroundImageFile ? bBackgroundFileChanged : bBackgroundFileHiResChanged) = true;
        // The flag above is raised even when loading or an open group holds the render back, so
        // the change stays on record.
        if (! bBackgroundUpdateDeferred && ! bLoadingProject)
            UpdateCustomBackgroundImage (false, false);
    }
    else if (key == K::skin || key == K::backgroundColor || key == K::showScrews || key == K::useWornScrews)
    {
        // Screw visibility changes at once, also when the render itself is held back.
        screwsLayer->setVisible ((bool) moduleTree[K::showScrews]);
        if (! bBackgroundUpdateDeferred && ! bLoadingProject)
            UpdateCustomBackgroundImage (false, false);
    }
    else if (key == K::bypassable)
    {
        RegenerateSourceAndRefreshOutline();
    }
    else
    {
        // Group markers can also change in the module tree itself, for example through undo.
        // Passing them on here opens and closes the groups on that way too.
        HandleUndoGroupMarker (key);
    }

    panelCopyTree.addListener (this);
}

void CEditableModule::NotifyModulePropertyChanged (const juce::Identifier& key)
{
    namespace K = ModuleKeys;
    // The value comes from the module tree, so the tree must already hold the change when this is
    // called. A key without a branch notifies nobody.
    const auto value = moduleTree[key];
    if (key == K::widthInches)
    {
        int pixels = 0;
        // Listeners get pixels, not the stored inches; a text that cannot be parsed sends nothing.
        if (ParseModuleWidthInches (value.toString(), pixels))
            CallListeners ([pixels] (Listener& l) { l.ModuleWidthChanged (pixels); });
    }
    else if (key == K::name)
        CallListeners ([&value] (Listener& l) { l.ModuleNameChanged (value); });
    else if (key == K::packageName)
        CallListeners ([&value] (Listener& l) { l.PackageNameChanged (value); });
    else if (key == K::className)
        CallListeners ([&value] (Listener& l) { l.ClassNameChanged (value); });
    else if (key == K::manufacturer)
        CallListeners ([&value] (Listener& l) { l.ManufacturerChanged (value); });
    else if (key == K::moduleType)
        CallListeners ([&value] (Listener& l) { l.ModuleTypeChanged (value); });
}
