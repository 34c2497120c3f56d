/*
 * Builds, clears, paints and tears down the rack, and answers the lookups that controls make
 * through the record. The constructor makes the layers and managers first and then sizes and skins
 * the rack; the destructor empties it while those helpers still exist and frees them afterwards.
 * ClearRack serves both the teardown and preset loading, with beingDestroyed telling the two
 * apart. The remaining callbacks handle layout, downloaded products, deferred repaints and pending
 * undo names.
 */
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/Cabinet.h"
#include "runtime/rack/CableMgr.h"
#include "runtime/rack/Module.h"
#include "runtime/rack/DragModContainer.h"
#include "runtime/rack/RackUndo.h"
#include "runtime/rack/RackSkins.h"
#include "runtime/rack/BusManager.h"
#include "runtime/rack/SnapshotManager.h"
#include "runtime/rack/OmbrixToolTipManager.h"
#include "runtime/rack/QJX.h"
#include "runtime/engine/OmbrixObjects.h"
#include "runtime/engine/JavaEngine.h"

namespace
{
// The area behind the cabinets: a plain fill that takes no keyboard focus.
class RackBackground : public juce::Component
{
public:
    explicit RackBackground (juce::Colour fill) : colour (fill)
    {
        setWantsKeyboardFocus (false);
        setOpaque (true);
    }
    void paint (juce::Graphics& g) override { g.fillAll (colour); }

private:
    juce::Colour colour;
};
}

CabinetMgr::CabinetMgr (OmbrixObjects* globals)
    : juce::Viewport (juce::String())
{
    record = globals;
    rackServices = this;

    setOpaque (true);
    setWantsKeyboardFocus (false);

    // Only the first rack of a record enters itself; a later one leaves the entry alone, and the
    // destructor makes the matching test.
    if (record != nullptr && record->cabinetManager == nullptr)
        record->cabinetManager = this;

    dragModContainer = std::make_unique<DragModContainer>();
    dragModContainer->setOpaque (false);

    background = std::make_unique<RackBackground> (juce::Colour (backgroundARGB));
    moduleMoveRecord = std::make_unique<ModulePosition> (record);
    cabinetMoveRecord = std::make_unique<CabinetPosition> (record);

    // The rack first shows the mahogany rails; the default skin replaces them
    // below.
    topRail = RackSkins::GetRailImage ("Mahogany Wood", true);
    bottomRail = RackSkins::GetRailImage ("Mahogany Wood", false);
    // The top image's height stands for both rails in layout and painting; without a valid image
    // it is 0.
    railHeight = topRail.isValid() ? topRail.getHeight() : 0;
    addAndMakeVisible (*background);

    cableMgr = std::make_unique<CableMgr> (record, this);
    addAndMakeVisible (*cableMgr);
    cableMgr->setTopLeftPosition (0, 0);
    // The drag container borrows the cable layer through a raw pointer, so the layer has to exist
    // by now.
    dragModContainer->SetCableMgr (cableMgr.get());
    busManager = new BusManager (record, *this);
    snapshotManager = new SnapshotManager (record, *this);
    CreateMappingParts();
    ConnectVariationsToMappings();

    minimumCabinetWidth = defaultMinimumCabinetWidth;
    // Sizing calls resized, which places the cable layer and the background, so both are made
    // before this.
    setSize (600, 400);

    SetCabinetTheme ("Vinyl");

    displayScale = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr
                       ? juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->scale
                       : 1.0;
    setComponentID ("CABINET_MGR");
    toolTipManager = std::make_unique<OmbrixToolTipManager> (this);
}

CabinetMgr::~CabinetMgr()
{
    // The keyboard window plays into a module of the rack: it goes while
    // every module it may still reach is there.
    beingDestroyed = true;
    qwertyKeyboard.reset();
    lassoRectangle.reset();
    saveCabinetDialog.reset();
    // Bubbles are stopped and deleted before the modules they may belong to. The tooltip manager
    // itself outlives ClearRack, which suspends tooltips once more.
    SetTooltipsSuspended (true);
    if (toolTipManager != nullptr)
        toolTipManager->DeleteAll();
    // This still uses the cable layer and the bus manager, so both are freed only further down.
    ClearRack (false);
    toolTipManager.reset();

    // What the cabinets' modules reached goes after them.
    delete std::exchange (busManager, nullptr);
    // The variation steps of the history hold the manager and its controls.
    undoManager.clearUndoHistory();
    // The exchange empties the member before the destructor runs, so GetSnapshotManager already
    // returns null meanwhile.
    delete std::exchange (snapshotManager, nullptr);
    background.reset();
    dragModContainer.reset();
    cableMgr.reset();
    moduleMoveRecord.reset();
    cabinetMoveRecord.reset();
    // Nothing queued, posted or timed may call back into a rack that is half gone.
    updateQueue.ClearPending();
    cancelPendingUpdate();
    stopTimer();
    DestroyMappingParts();

    if (record != nullptr && record->cabinetManager == this)
        record->cabinetManager = nullptr;
    // Weak references to the rack read null from here on, before its remaining members are
    // destroyed.
    masterReference.clear();
}

//==============================================================================
void CabinetMgr::CreateSpecialCabinets()
{
    auto* io = AddCabinet (-1, false);
    io->acceptsNewModules = false;
    io->duplicable = false;
    // This flag is what lets the cabinet survive ClearRack (true): its modules are then reset
    // instead of deleted.
    io->clearedWithRack = false;
    io->SetMarginHeight (0);
    // Only the input/output cabinet's id is kept; the perform panel's cabinet is told apart by its
    // flags.
    specialCabinetID = io->GetCabinetID();
    if (makeIoModule)
        if (auto* module = makeIoModule (record))
        {
            io->AddModule (module, 0, true);
            ioModule = module;
        }

    auto* perform = AddCabinet (-1, false);
    perform->savesState = false;
    perform->clearedWithRack = false;
    perform->acceptsNewModules = false;
    perform->duplicable = false;
    perform->SetMarginHeight (0);
    if (makePerformPanelModule)
        if (auto* module = makePerformPanelModule (record))
        {
            perform->AddModule (module, 0, true);
            performPanelModule = module;
        }
    // AddCabinet selects each cabinet it makes, so the selection is dropped again here.
    DeselectAllCabinets();
    RefreshLayout();
}

void CabinetMgr::ClearRack (bool keepSpecialCabinets)
{
    // No value bubble opens over a module that is going.
    SetTooltipsSuspended (true);
    // Sustain is let go while the cables and modules it may be sounding through are still in
    // place.
    if (qwertyKeyboard != nullptr && qwertyKeyboard->IsShowing())
        qwertyKeyboard->SetSustain (false);
    if (auto* cables = GetCableMgr())
        cables->RemoveAllCables();

    // The ids go before their cabinets, so the selection never names a deleted one.
    selectedCabinets.clear();
    selectedCabinets.minimiseStorageOverheads();

    // Counting down keeps the remaining indices valid as cabinets leave: taking out 2 of three
    // does not move 0 and 1.
    for (int i = GetCabinetCount(); --i >= 0;)
    {
        auto* cabinet = GetCabinet (i);
        if (cabinet == nullptr)
            continue;
        if (! keepSpecialCabinets || cabinet->clearedWithRack)
        {
            // Deleted outside the list's lock: its modules reach the rack.
            delete DetachCabinet (cabinet);
        }
        else
        {
            cabinet->ResetModules();
        }
    }

    if (busManager != nullptr)
        busManager->Clear();
    LayoutAndRefreshCables();
    // During teardown the tooltips stay suspended, as nothing is left to show them for.
    if (! beingDestroyed)
        SetTooltipsSuspended (false);
}

void CabinetMgr::ClearForPresetLoad()
{
    if (auto* io = ioModule.get())
        io->HoldForPresetLoad (true);
    ClearRack (true);
    selectedModules.clear();
    selectedModules.minimiseStorageOverheads();
    repaint();

    // The cleared modules' Java objects are collected before the preset
    // makes new ones.
    auto* engine = JavaEngine::GetExistingInstance();
    // Only an engine that already runs is used; clearing a rack does not start Java just to
    // collect garbage.
    if (auto* env = engine != nullptr ? engine->GetJNIEnv() : nullptr)
        if (jclass system = env->FindClass ("java/lang/System"))
        {
            if (jmethodID gc = env->GetStaticMethodID (system, "gc", "()V"))
                env->CallStaticVoidMethod (system, gc);
            // A failed lookup or call leaves a Java exception pending, and most JNI calls are not
            // allowed until it is cleared.
            if (env->ExceptionCheck())
                env->ExceptionClear();
            env->DeleteLocalRef (system);
        }
    // The weak reference is read again instead of reusing the first pointer, since the module may
    // have gone during the clearing.
    if (auto* io = ioModule.get())
        io->HoldForPresetLoad (false);
}

//==============================================================================
CableMgr* CabinetMgr::CableMgrOf (const OmbrixObjects* globals)
{
    // Going through GetCableMgr means that a layer set with SetCableMgr takes precedence over the
    // rack's own.
    auto* rack = Of (globals);
    return rack != nullptr ? rack->GetCableMgr() : nullptr;
}

// The cast is unchecked, so whatever is stored as a record's cabinetManager has to be a
// CabinetMgr.
CabinetMgr* CabinetMgr::Of (const OmbrixObjects* globals) noexcept
{
    // Every rack a record names is a cabinet manager.
    return globals != nullptr ? static_cast<CabinetMgr*> (globals->cabinetManager) : nullptr;
}

void CabinetMgr::HandleCableMouseMove (const juce::MouseEvent& e)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (auto* cables = GetCableMgr())
        cables->HandleMouseMove (e);
}

// The control's bounds are converted to the cable layer's coordinates, so the control may sit at
// any depth below the rack.
void CabinetMgr::SetCablesHiddenOver (juce::Component& control, bool hidden)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (auto* layer = GetCableMgr())
        layer->SetCablesHiddenOver (layer->getLocalArea (&control, control.getLocalBounds()), hidden);
}

ControlOwner* CabinetMgr::FindOwnerByID (const juce::String& moduleIdText) const
{
    return FindModuleByID (moduleIdText);
}

ControlOwner* CabinetMgr::FindOwnerByComponentID (juce::uint32 id) const
{
    return FindModuleByComponentID (id);
}

//==============================================================================
void CabinetMgr::paint (juce::Graphics& g)
{
    const int width = getWidth();
    g.setTiledImageFill (topRail, 0, 0, 1.0f);
    g.fillRect (0, 0, width, railHeight);
    g.setTiledImageFill (bottomRail, 0, contentHeight - railHeight, 1.0f);
    g.fillRect (0, contentHeight - railHeight, width, railHeight);

    // Covers what the stack leaves free. At height 400, content of 300 leaves a strip of 100 from
    // y 300, while content of 500 gives a strip of height 0.
    const int below = juce::jmin (getHeight(), contentHeight);
    g.setColour (juce::Colour (belowContentARGB));
    g.fillRect (0, below, width, getHeight() - below);

    if (showNewCabinetPreview)
        for (auto& area : newCabinetPreviewRects)
        {
            g.setColour (juce::Colour (0x50fee600));
            g.fillRect (area);
            g.setColour (juce::Colour (0xff000000));
            g.drawRect (area, 1);
        }
}

void CabinetMgr::resized()
{
    if (cableMgr != nullptr)
        cableMgr->setBounds (0, 0, getWidth(), getHeight());
    // The background fills the space between the rails: content 800 with rails of 20 gives 760
    // from y 20. While contentHeight is still 0 the result would be negative, hence the clamp.
    if (background != nullptr)
        background->setBounds (0, railHeight, juce::jmax (getWidth(), 0), juce::jmax (contentHeight - 2 * railHeight, 0));
    StackCabinets();
}

void CabinetMgr::timerCallback()
{
    // The host viewport that would scroll during drags never exists here.
}

void CabinetMgr::actionListenerCallback (const juce::String& message)
{
    if (! message.contains ("downloaded_file_"))
        return;
    // The message "downloaded_file_42" gives the id "42". An id the catalog does not know, or a
    // product of another type, is ignored.
    const auto productID = message.replace ("downloaded_file_", {}).trim();
    TRackProduct product;
    if (GetCatalog().FindProductByID (productID, product) && product.productType == "modules")
        ReloadModulesOfProduct (productID);
}

void CabinetMgr::handleAsyncUpdate()
{
    // JUCE delivers this on the message thread, which is how a repaint requested on another thread
    // gets done. The flag is atomic because both threads touch it.
    if (repaintControlsPending)
        RepaintAllControls();
}

void CabinetMgr::BeginPendingUndoTransaction()
{
    if (! pendingUndo)
        return;
    // The name is used before it is cleared, and with the flag down further calls do nothing until
    // a new name is left pending. Actions in between join the same transaction.
    undoManager.beginNewTransaction (pendingUndoName);
    pendingUndo = false;
    pendingUndoName.clear();
}

juce::String CabinetMgr::FindProductHelpURL (const juce::String& classPath)
{
    TRackProduct product;
    // The empty path is tested first, so the catalog is not searched for it.
    if (classPath.isEmpty() || ! GetCatalog().FindProductByFullyQualifiedPackage (classPath, product))
        return {};
    return product.helpURL.isNotEmpty() ? product.helpURL : product.url;
}
