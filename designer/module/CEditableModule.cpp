/*
 * Holds the module being designed: its property, code and control trees, the controls themselves,
 * the layers drawn over it and the mouse work on its empty area. Property changes in moduleTree
 * are carried to panelCopyTree and to the listeners, while edits of panelCopyTree take their own
 * way through OnPanelCopyEdited. Project files are read and written by separate reader and writer
 * objects that work on this module. The mouse methods share the lasso state: a press starts it, a
 * drag moves its end, and the release turns it into a selection. In test mode neither the lasso
 * nor the context menu is available.
 */
#include "designer/module/CEditableModule.h"

#include "designer/controls/ControlPropertyKeys.h"
#include "designer/module/CModuleProjectReader.h"
#include "designer/module/CModuleProjectWriter.h"
#include "runtime/controls/skins/ResourceManager.h"
#include "ui/helpers/CImageFile.h"

//==============================================================================
CEditableModule::CEditableModule (OmbrixObjects* record, CGlobalsServer* services)
    : JavaModule (record, 0, 360, {}, false),
      CGlobalsClient (services)
{
    addActionListener (this);
    backgroundImageFile = std::make_unique<CImageFile>();
    backgroundImageFileHiRes = std::make_unique<CImageFile>();

    extraSkinsTree = juce::ValueTree (ModuleKeys::extraSkinsType);
    moduleTree = juce::ValueTree (ModuleKeys::moduleType_);
    extraResourcesTree = juce::ValueTree (ModuleKeys::extraResourcesType);
    extraJarFilesTree = juce::ValueTree (ModuleKeys::extraJarFilesType);
    extraJavaFilesTree = juce::ValueTree (ModuleKeys::extraJavaFilesType);

    // One id serves as the module's own and as the one its test client runs it under.
    const juce::Uuid moduleId;
    ModuleKeys::SetNewModuleProperties (moduleTree, moduleId);
    SetModuleUUIDFromString (moduleId.toString());

    // The copy is made before the code and controls children are appended, so the panel's tree
    // holds the module's properties alone.
    panelCopyTree = moduleTree.createCopy();
    panelCopyTree.setProperty (ControlKeys::function, kPropertiesPanelFunction, nullptr);

    codeTree = juce::ValueTree (ModuleKeys::codeType);
    controlsTree = juce::ValueTree (ModuleKeys::controlsType);
    moduleTree.appendChild (codeTree, nullptr);
    moduleTree.appendChild (controlsTree, nullptr);

    // Listening starts once the trees are built, so setting them up causes no callbacks.
    moduleTree.addListener (this);
    panelCopyTree.addListener (this);
    panelRebuildTimer.AddListener (this);
    extraJarFilesTree.addListener (this);
    extraJavaFilesTree.addListener (this);
    extraResourcesTree.addListener (this);

    backgroundLayer = std::make_unique<CModuleLayer> ("background layer");
    foregroundLayer = std::make_unique<CModuleLayer> ("foreground layer");
    screwsLayer = std::make_unique<CScrewsLayer>();
    // Later children lie on top of earlier ones, which puts the selection rectangle above the
    // screws, the foreground and the background.
    addAndMakeVisible (*backgroundLayer);
    addAndMakeVisible (*foregroundLayer);
    addAndMakeVisible (*screwsLayer);
    selectionRectLayer.AddListener (this);
    addAndMakeVisible (selectionRectLayer);

    // Comes after the layers are created, because resized() uses them without a null check.
    setSize (144, 360);
    // The module under design never offers the rack's module menu.
    contextMenuEnabled = false;
}

CEditableModule::~CEditableModule()
{
    auto* services = GetGlobalsServer();
    // Held for the whole teardown and given back on the last line. Raising the count before
    // returning the background dialog's share keeps it above zero in between: with only that
    // dialog holding it, it goes 1, 2, 1 and finally 0.
    if (services != nullptr)
        ++services->undoSuspendCount;
    // A background visit still open when the module goes ends without its step.
    if (services != nullptr && backgroundDialogOpen)
        --services->undoSuspendCount;
    backgroundDialogOpen = false;
    backgroundDialog.reset();
    resourcesDialog.reset();
    jarFilesDialog.reset();
    javaFilesDialog.reset();

    // From here on, changes to these trees, such as removing all children of extraResourcesTree
    // below, no longer call back into an object that is being taken apart.
    moduleTree.removeListener (this);
    panelCopyTree.removeListener (this);
    extraJarFilesTree.removeListener (this);
    extraJavaFilesTree.removeListener (this);
    extraResourcesTree.removeListener (this);
    panelRebuildTimer.RemoveListener (this);
    panelRebuildTimer.stopTimer();

    // The document owns its controls; the rack base only borrows those that
    // are runtime controls as well, and lets them go here.
    DetachFromModuleBase (juce::Array<CEditableControl*> (controls.begin(), controls.size()));
    DetachFromModuleBase (juce::Array<CEditableControl*> (removedControls.begin(), removedControls.size()));
    DeleteOmbrixComponents();

    // The selection lets go of its controls before they are deleted, so it is not left with
    // pointers to dead ones.
    selection.ForgetAll();
    DeleteDetachedControls();
    PurgeDetachedRemovedControls();

    screwsLayer->ClearScrews();

    if (services != nullptr)
    {
        if (auto* resources = ResourceManager::GetInstance())
        {
            for (int i = 0; i < extraResourcesTree.getNumChildren(); ++i)
            {
                const juce::Uuid id (extraResourcesTree.getChild (i)[ModuleKeys::extraFileUUID].toString());
                // A record without an id gives a null Uuid, which names no resource to release.
                if (! id.isNull())
                    resources->ReleaseResource (id);
            }
        }
        extraResourcesTree.removeAllChildren (nullptr);
    }
    ReleaseUsedResources();
    OmbrixComponent::skin.Clear();
    ReleaseBackgroundResources();

    selectionRectLayer.RemoveListener (this);
    listeners.clear();

    if (services != nullptr)
        --services->undoSuspendCount;
}

//==============================================================================
// Project files

bool CEditableModule::SaveProjectFile (const juce::File& file, bool writeBackup, const TFileStamp& projectAsSeen,
                                       const std::function<bool (const juce::File&)>& whileWaiting)
{
    // Cleared first, so that a file noted by an earlier save is not taken for the result of this
    // one.
    fileChangedOnDisk = juce::File();
    // The wait for another writer runs the message loop; a save started from
    // there would add its children to the tree this one is writing.
    if (savingProjectFile)
    {
        lastProjectFileError = "another save of this project is still under way";
        return false;
    }
    // Restores the flag on every way out of the method, so a failed save does not block the next
    // one.
    const juce::ScopedValueSetter<bool> saving (savingProjectFile, true);
    return CModuleProjectWriter (*this).Write (file, writeBackup, projectAsSeen, lastProjectFileError, fileChangedOnDisk,
                                               whileWaiting);
}

bool CEditableModule::LoadFromProjectFile (const juce::File& file)
{
    return CModuleProjectReader (*this).Read (file, lastProjectFileError);
}

juce::ValueTree CEditableModule::ReadProjectFileTree (const juce::File& file, juce::String* whyNot)
{
    return CModuleProjectReader::ReadProjectFileTree (file, whyNot);
}

bool CEditableModule::CheckProjectFile (const juce::File& file, TCheckedProjectFile& checked, juce::String* whyNot)
{
    // Works on the file and the given record only and leaves this module's state alone;
    // LoadFromCheckedProjectFile applies the record later.
    return CModuleProjectReader::CheckProjectFile (file, checked, whyNot);
}

bool CEditableModule::LoadFromCheckedProjectFile (const TCheckedProjectFile& checked,
                                                  const std::function<void (double)>& progress)
{
    CModuleProjectReader reader (*this);
    // Has to be set before Read, which runs the whole load in this one call.
    reader.progress = progress;
    return reader.Read (checked, lastProjectFileError);
}

void CEditableModule::ResetPanelCopyTree()
{
    // With the listener off, neither the new tree nor the property set below looks like an edit
    // made in the panel. The deep copy matters as well: a plain assignment would share
    // moduleTree's node, and panel edits would change the module directly.
    panelCopyTree.removeListener (this);
    panelCopyTree = moduleTree.createCopy();
    panelCopyTree.removeAllChildren (nullptr);
    panelCopyTree.setProperty (ControlKeys::function, kPropertiesPanelFunction, nullptr);
    panelCopyTree.addListener (this);
}

//==============================================================================
void CEditableModule::AddListener (Listener* listener)
{
    // The pointers are not owned, so a listener must remove itself before it is destroyed.
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void CEditableModule::RemoveListener (Listener* listener)
{
    listeners.removeAllInstancesOf (listener);
}

void CEditableModule::CallListeners (const std::function<void (Listener&)>& call)
{
    // A listener may remove itself or others during the call. If there are three and the first one
    // called, at index 2, removes two, the size is 1: index 1 is skipped and index 0 is still
    // called.
    for (int i = listeners.size(); --i >= 0;)
        if (i < listeners.size())
            call (*listeners.getUnchecked (i));
}

//==============================================================================
void CEditableModule::AttachToModuleBase (CEditableControl* control)
{
    // Controls that are not runtime components are unknown to the rack base, so they are passed
    // over here and when detaching.
    if (auto* runtime = dynamic_cast<OmbrixComponent*> (control))
        AddBorrowedComponent (*runtime);
}

void CEditableModule::DetachFromModuleBase (CEditableControl* control)
{
    if (auto* runtime = dynamic_cast<OmbrixComponent*> (control))
        RemoveOmbrixComponent (runtime);
}

void CEditableModule::DetachFromModuleBase (const juce::Array<CEditableControl*>& list)
{
    // Collects the runtime components first, so the base takes them all out in one call.
    juce::Array<OmbrixComponent*> runtimes;
    runtimes.ensureStorageAllocated (list.size());
    for (auto* control : list)
        if (auto* runtime = dynamic_cast<OmbrixComponent*> (control))
            runtimes.add (runtime);
    RemoveOmbrixComponents (runtimes);
}

void CEditableModule::RepaintControl (CEditableControl* control)
{
    if (control != nullptr)
        if (auto* component = control->GetRuntimeComponent())
            component->repaint();
}

bool CEditableModule::ContainsControl (const CEditableControl* control) const
{
    // Compares pointers only and does not look into the control, so it can be asked about a
    // control that has already left the module.
    return control != nullptr && controls.contains (control);
}

//==============================================================================
void CEditableModule::resized()
{
    const auto area = getLocalBounds();
    backgroundLayer->setBounds (area);
    screwsLayer->setBounds (area);
    foregroundLayer->setBounds (area);
    selectionRectLayer.setBounds (area);
}

void CEditableModule::paint (juce::Graphics& g)
{
    Module::paint (g);
    PaintDesignGrid (g);
}

void CEditableModule::PaintDesignGrid (juce::Graphics& g)
{
    const float grid = GetGlobalsServer() != nullptr ? GetGlobalsServer()->GetGridSize() : 0.0f;
    // A size of zero means no grid, and it must not reach the loops below, which would never
    // advance. The return also covers a missing server, so the server can be used without a check
    // from here on.
    if (grid <= 0.0f)
        return;

    g.setColour (GetGlobalsServer()->GetDefaultDesignBackgroundColour());
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();

    // No line is drawn at the left edge or within the last pixel at the right: with a width of 144
    // and a grid of 12 the lines run from 12 to 132, eleven in all.
    for (float x = grid; width > x + 1.0f; x += grid)
        g.drawLine (x, 0.0f, x, height, 1.0f);
    for (float y = grid; height > y + 1.0f; y += grid)
        g.drawLine (0.0f, y, width, y, 1.0f);
}

bool CEditableModule::keyPressed (const juce::KeyPress& key)
{
    // Tab picks the first control only while there is no current one; otherwise the key goes to
    // the base class.
    if (key.getKeyCode() == juce::KeyPress::tabKey && selection.GetCurrentControl() == nullptr && ! controls.isEmpty())
    {
        SelectControl (controls.getFirst(), false);
        return true;
    }
    return JavaModule::keyPressed (key);
}

//==============================================================================
void CEditableModule::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& key)
{
    // Lets code that changes the trees in bulk keep these reactions from running.
    if (bSuspendTreeReactions)
        return;

    if (tree == panelCopyTree && IsPropertiesPanelTree (tree))
    {
        OnPanelCopyEdited (key);
        return;
    }
    // A ValueTree also reports property changes of its descendants to its listeners; those of the
    // code and control children end here, as do those of the extra file trees.
    if (tree != moduleTree)
        return;

    SyncPanelCopyProperty (key);
    NotifyModulePropertyChanged (key);
}

void CEditableModule::ModuleTimerFired (CModuleTimer* timer)
{
    if (timer != nullptr)
        timer->stopTimer();
}

//==============================================================================
// Mouse handling of the empty module area: the lasso.

void CEditableModule::mouseDown (const juce::MouseEvent& e)
{
    if (e.eventComponent != this)
        return;

    if (e.mods.isPopupMenu())
    {
        if (! bTestMode)
            ShowModuleContextMenu();
        return;
    }

    // Remembered at the press, so pressing or releasing Ctrl during the drag does not change what
    // the lasso does at its end.
    bLassoAdds = e.mods.isCtrlDown();
    if (selection.GetCurrentControl() != nullptr && ! e.mods.isCtrlDown() && ! bTestMode)
    {
        // The current control may no longer be one of the module's controls, so it is repainted
        // only if it is still in the list.
        if (ContainsControl (selection.GetCurrentControl()))
            RepaintControl (selection.GetCurrentControl());
        selection.ForgetCurrentControl();
        ClearSelection (true);
        CallListeners ([] (Listener& l) { l.SelectedControlChanged (nullptr); });
    }

    // No lasso while the controls are tried: it would change the selection.
    if (e.mods.isLeftButtonDown() && ! bTestMode)
    {
        bLassoActive = true;
        // Start and end are equal until the mouse moves, and PaintSelectionRects draws nothing
        // while they are.
        lassoStart = lassoEnd = e.getPosition();
    }
}

void CEditableModule::mouseDrag (const juce::MouseEvent& e)
{
    if (e.eventComponent != this || ! bLassoActive)
        return;

    const auto end = e.getPosition();
    if (end != lassoEnd)
    {
        lassoEnd = end;
        repaint();
    }
}

void CEditableModule::mouseUp (const juce::MouseEvent& e)
{
    if (e.eventComponent != this)
        return;

    Module::mouseUp (e);
    // Runs for a release without a lasso too, so that held undo groups are given back in either
    // case.
    EndMouseOperation();

    if (! bLassoActive)
        return;

    // Cleared first, so the repaint at the end of FinishLasso draws no rectangle.
    bLassoActive = false;
    FinishLasso();
}

void CEditableModule::FinishLasso()
{
    // The drag may go in any direction: from (50, 80) to (20, 30) the area is 30 wide and 50 high,
    // starting at (20, 30). A plain click, or a drag exactly along one axis, gives an empty area
    // that touches no control.
    const auto area = juce::Rectangle<int>::leftTopRightBottom (juce::jmin (lassoStart.x, lassoEnd.x),
                                                                juce::jmin (lassoStart.y, lassoEnd.y),
                                                                juce::jmax (lassoStart.x, lassoEnd.x),
                                                                juce::jmax (lassoStart.y, lassoEnd.y));
    if (! bLassoAdds)
    {
        selection.ClearSelection (false);
        selection.ForgetCurrentControl();
    }

    // Walks over a copy of the list, so changes to controls during the calls do not disturb the
    // loop. The flag is true only while the selection has no current control, so with Ctrl held an
    // existing one is left in place.
    for (auto* control : juce::Array<CEditableControl*> (controls.begin(), controls.size()))
        if (ControlIntersects (control, area))
            AddControlToSelection (control, selection.GetCurrentControl() == nullptr);

    repaint();
}

bool CEditableModule::ControlIntersects (CEditableControl* control, juce::Rectangle<int> area) const
{
    auto* component = control != nullptr ? control->GetRuntimeComponent() : nullptr;
    // A control without a runtime component has no bounds to test and cannot be caught by the
    // lasso.
    if (component == nullptr)
        return false;

    // The layers cover the module from its origin, so a control's bounds
    // are module coordinates.
    // Both must have an area, as the framework's test demands.
    return component->getBounds().intersects (area);
}

void CEditableModule::PaintSelectionRects (juce::Graphics& g)
{
    if (! bLassoActive || lassoStart == lassoEnd)
        return;

    const float x = (float) juce::jmin (lassoStart.x, lassoEnd.x);
    const float y = (float) juce::jmin (lassoStart.y, lassoEnd.y);
    const float w = (float) std::abs (lassoEnd.x - lassoStart.x);
    const float h = (float) std::abs (lassoEnd.y - lassoStart.y);
    g.setColour (juce::Colour (0xfff07878));
    g.drawRect (x, y, w, h, 1.0f);
}

void CEditableModule::EndMouseOperation()
{
    mouseForwardControl = nullptr;
    selection.ForgetDragOrigins();

    if (auto* services = GetGlobalsServer())
    {
        // Takes back no more than is there, so the count does not fall below zero: with 2 held and
        // a count of 1, it drops to 0. Setting the held number to zero makes a second call
        // harmless.
        services->undoGroupCount -= juce::jmin (heldUndoGroupCount, services->undoGroupCount);
        heldUndoGroupCount = 0;
    }
}

//==============================================================================
void CEditableModule::SetControlsTestMode (bool isTestMode)
{
    // The mouse methods read this flag, while each control is told separately.
    bTestMode = isTestMode;
    for (auto* control : controls)
        control->SetTestMode (isTestMode);
}
