/*
 * Fills one cabinet of the shared rack with either the edited module or the test pair, and sizes,
 * scales and scrolls that rack inside the pane's body. A test starts in LaunchTestModeModule,
 * which makes the module and hands over to SetTestMode; that swaps the cabinet's contents in both
 * directions and then lays out again. The zoom is a transform on the rack, so positions given to
 * the rack are unscaled pixels, while the scroll area is measured in scaled ones. The two placed
 * flags tell whether the cabinet holds the test modules and must change together with its
 * contents.
 */
#include "designer/module/CGuiDesignerPanel.h"
#include "platform/TranslationTable.h"
#include "services/TimeStampLogger.h"

#include "runtime/rack/Cabinet.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/Module.h"
#include "runtime/engine/JavaEngine.h"
#include "runtime/engine/OmbrixObjects.h"
#include "ui/helpers/ListenerCalls.h"
#include "ui/lookandfeel/CTrellaneLookAndFeel.h"

CGuiDesignerPanel::CGuiDesignerPanel (OmbrixObjects* objects, CGlobalsServer* services)
    : CBasePane (250, 300, "design"),
      CGlobalsClient (services),
      record (objects)
{
    SetTitle (Translate ("tab:design"));
    if (auto* lookAndFeel = GetDesignerLookAndFeel())
        if (&getLookAndFeel() != lookAndFeel)
            setLookAndFeel (lookAndFeel);

    SetDesignZoom (1.0f);
    resized();

    if (services != nullptr && services->IsAnyClient())
        MakeTestSignalsModule();

    if (auto* rack = GetRack())
    {
        GetBody().addAndMakeVisible (rack);
        designerCabinet = rack->AddCabinet (-1, false);
        if (designerCabinet != nullptr)
        {
            designerCabinet->SetSelected (false);
            // A test client's rack presets come and go around the module
            // under test and its test signals: their cabinet stays through
            // a preset load and is never written into a preset.
            if (services != nullptr && services->IsAnyClient())
            {
                designerCabinet->clearedWithRack = false;
                designerCabinet->savesState = false;
            }
        }

        if (auto* module = GetDesignedModule(); module != nullptr && designerCabinet != nullptr)
        {
            designerCabinet->AddModule (module, 0, true);
            RelayoutKeepingScrollPosition();
        }
    }

    // Added whether or not a cabinet could be made, since width changes of the module are reported
    // through this listener.
    if (auto* module = GetDesignedModule())
        module->AddListener (this);

    resized();
}

CGuiDesignerPanel::~CGuiDesignerPanel()
{
    if (auto* module = GetDesignedModule())
        module->RemoveListener (this);

    // Taken out without being deleted, because the edited module belongs to the services' side and
    // outlives its place in the cabinet.
    DetachModuleFromCabinet();
    DeleteTestSignalsModule();
    DeleteTestModeModule();
    zoomListeners.clear();

    // The rack is shared, so it is only unhooked from the body, and only if no other parent has
    // taken it over meanwhile.
    if (auto* rack = GetRack(); rack != nullptr && rack->getParentComponent() == &GetBody())
        GetBody().removeChildComponent (rack);
    setLookAndFeel (nullptr);
}

void CGuiDesignerPanel::AddListener (Listener* listener)
{
    // Null and repeated listeners are dropped, so a listener added twice is still told once and
    // needs one removal.
    if (listener != nullptr)
        zoomListeners.addIfNotAlreadyThere (listener);
}

void CGuiDesignerPanel::RemoveListener (Listener* listener)
{
    zoomListeners.removeFirstMatchingValue (listener);
}

void CGuiDesignerPanel::SetTestModeModules (std::unique_ptr<CTestModeModules> modules)
{
    testModeModules = std::move (modules);
}

// Asked of the services on each call instead of being kept, so the pane follows a change of
// module. Null without services, which the callers check.
CEditableModule* CGuiDesignerPanel::GetDesignedModule() const
{
    auto* services = GetGlobalsServer();
    return services != nullptr ? services->GetModule() : nullptr;
}

CabinetMgr* CGuiDesignerPanel::GetRack() const
{
    return CabinetMgr::Of (record);
}

// Goes by the services' test phase and not by bTestModeOn, so the two can differ while a test is
// being started or ended. Without services the pane counts as idle.
bool CGuiDesignerPanel::IsBusy() const
{
    auto* services = GetGlobalsServer();
    return services != nullptr && services->GetTestModePhase() != 2;
}

//==============================================================================
// The test modules

void CGuiDesignerPanel::MakeTestSignalsModule()
{
    // The earlier module goes first, so that the pointer never drops one that still exists.
    DeleteTestSignalsModule();
    if (testModeModules == nullptr)
        return;

    // Released into a raw pointer because the cabinet may end up deleting it; from here on
    // DeleteTestSignalsModule settles who does.
    testSignalsModule = testModeModules->MakeTestSignalsModule (record, GetGlobalsServer()).release();
    if (testSignalsModule != nullptr)
        testSignalsModule->setSize (testSignalsWidth, testSignalsHeight);
}

// Never deletes the module, so the caller may put it back or delete it afterwards. A module that
// is not in the cabinet is skipped there but can still be struck from the rack's list.
void CGuiDesignerPanel::TakeOutOfCabinet (Module* module, bool alsoFromRackList)
{
    if (module == nullptr)
        return;
    if (designerCabinet != nullptr && designerCabinet->IndexOfModule (module) >= 0)
        designerCabinet->RemoveModule (module, false, false);
    if (alsoFromRackList)
        if (auto* rack = GetRack())
            rack->RemoveModuleFromList (module);
}

void CGuiDesignerPanel::DeleteTestSignalsModule()
{
    if (testSignalsModule != nullptr)
    {
        // A placed module is deleted by the cabinet as part of its removal (the first true); one
        // that was never placed, or is already out, is deleted here. Doing both would delete it
        // twice.
        if (designerCabinet != nullptr && bTestSignalsPlaced && designerCabinet->IndexOfModule (testSignalsModule) >= 0)
            designerCabinet->RemoveModule (testSignalsModule, true, false);
        else
            delete testSignalsModule;
        testSignalsModule = nullptr;
    }
    bTestSignalsPlaced = false;
}

void CGuiDesignerPanel::DeleteTestModeModule()
{
    if (testModeModule != nullptr)
    {
        // Out of the cabinet and the rack's list before the delete, so that neither is left with a
        // dangling pointer.
        TakeOutOfCabinet (testModeModule, true);
        delete testModeModule;
        testModeModule = nullptr;
    }
    bTestModePlaced = false;
}

bool CGuiDesignerPanel::LaunchTestModeModule (const juce::String& moduleFile)
{
    const juce::String quoted = "LaunchTestModeModule: fn = <" + moduleFile + ">";
    LogLine (quoted);

    // The absolute-path test stands before the juce::File is made, because JUCE expects a full
    // path there and asserts on a relative one in debug builds.
    if (moduleFile.isEmpty() || ! juce::File::isAbsolutePath (moduleFile) || ! juce::File (moduleFile).existsAsFile())
    {
        LogLine (quoted + " doesn't exist!");
        return false;
    }

    auto* services = GetGlobalsServer();
    const bool isClient = services != nullptr && services->IsAnyClient();
    if (! isClient)
    {
        // The freshly built class must be loaded anew, not found in a loader
        // of an earlier run.
        if (auto* engine = JavaEngine::GetExistingInstance())
            engine->ReleaseUnusedClassLoaders();
    }
    else
    {
        // A client may launch again while an earlier test module is still in place; that one goes
        // first, which also clears bTestModePlaced so that SetTestMode places the new one.
        DeleteTestModeModule();
    }

    if (testModeModules != nullptr)
        testModeModule = testModeModules->MakeTestModeModule (record, services, moduleFile,
                                                              services != nullptr ? services->GetTestModeModuleUUID()
                                                                                  : juce::Uuid()).release();
    if (testModeModule == nullptr)
    {
        // Without the module there is nothing to test: the author keeps
        // designing rather than facing an empty rack.
        LogLine ("LaunchTestModeModule: failed to create test-mode module");
        return false;
    }

    // Placing is left to SetTestMode; the module made above only waits in testModeModule until
    // then.
    SetTestMode (true);
    return true;
}

void CGuiDesignerPanel::PlaceTestSignalsModule()
{
    if (designerCabinet == nullptr || bTestSignalsPlaced)
        return;
    auto* services = GetGlobalsServer();
    const bool isClient = services != nullptr && services->IsAnyClient();
    // The edited module leaves the rack's list as well as the cabinet; SetTestMode (false) puts it
    // back into both.
    if (auto* module = GetDesignedModule())
        TakeOutOfCabinet (module, true);

    // A client goes on using the signal module it already has. Elsewhere a new one is made for
    // each test.
    if (! (isClient && testSignalsModule != nullptr))
        MakeTestSignalsModule();

    if (testSignalsModule != nullptr)
    {
        const int saved = testModeModules != nullptr ? testModeModules->GetSavedModuleX (true) : 0;
        // Only a saved position above 0 counts, so 0 or a negative one means the left end. The
        // flag takes the result of AddModule, so after a failed placement a later call tries
        // again.
        bTestSignalsPlaced = designerCabinet->AddModule (testSignalsModule, saved > 0 ? saved : 0, true);
        testModeModules->ResetPlayback (*testSignalsModule, true);
    }
}

void CGuiDesignerPanel::SetTestMode (bool on)
{
    auto* module = GetDesignedModule();
    auto* rack = GetRack();
    bTestModeOn = on;

    if (module != nullptr)
        module->SetControlsTestMode (on);

    if (designerCabinet != nullptr && on)
    {
        PlaceTestSignalsModule();

        if (! bTestModePlaced && testModeModule != nullptr)
        {
            // Starts directly right of the signal module, unless a place was saved: with a signal
            // module 172 pixels wide, x is 172, and a saved 400 makes it 400.
            int x = testSignalsModule != nullptr ? testSignalsModule->getWidth() : 0;
            const int saved = testModeModules != nullptr ? testModeModules->GetSavedModuleX (false) : 0;
            if (saved > 0)
                x = saved;
            bTestModePlaced = designerCabinet->AddModule (testModeModule, x, true);
        }
    }
    else if (designerCabinet != nullptr)
    {
        // Everything the test added to the rack goes, and every cabinet but
        // the first.
        if (rack != nullptr)
        {
            for (int i = 0; i < rack->GetCabinetCount(); ++i)
            {
                auto* cabinet = rack->GetCabinet (i);
                // Counts down because each removal shortens the cabinet's list. The edited module
                // and the two test modules are spared here, as the steps further down deal with
                // them.
                for (int m = cabinet->GetNumModules(); --m >= 0;)
                {
                    auto* other = cabinet->GetModule (m);
                    if (other == module || other == testSignalsModule || other == testModeModule)
                        continue;
                    rack->RemoveModuleFromList (other);
                    cabinet->RemoveModule (other, true, false);
                }
            }
            // Runs from the last cabinet and stops before index 0, so removals do not shift the
            // ones still to be visited. The designer's own cabinet is spared at whatever index it
            // stands.
            for (int i = rack->GetCabinetCount(); --i > 0;)
                if (auto* cabinet = rack->GetCabinet (i); cabinet != designerCabinet)
                    rack->RemoveCabinet (cabinet, true, false);
        }

        if (bTestSignalsPlaced)
        {
            // Only taken out, not deleted, so the signal module is still there for the playback
            // reset at the end of this branch.
            TakeOutOfCabinet (testSignalsModule, true);
            bTestSignalsPlaced = false;
        }
        if (bTestModePlaced)
            DeleteTestModeModule();

        // Looked up by component ID and added only when absent, so switching test mode off twice
        // does not add the module twice.
        if (module != nullptr && designerCabinet->FindModuleByComponentID (module->OmbrixComponent::componentID) == nullptr)
        {
            designerCabinet->AddModule (module, 0, true);
            if (rack != nullptr)
                rack->AddModuleToList (module);
        }

        if (testSignalsModule != nullptr && testModeModules != nullptr)
            testModeModules->ResetPlayback (*testSignalsModule, false);
    }

    // The cabinet's width comes first, then the layout that depends on it; the scroll area is last
    // because it is computed from the rack's final size.
    UpdateDesignPanelLayout();
    resized();
    RelayoutKeepingScrollPosition();
}

//==============================================================================
// The module in its cabinet

void CGuiDesignerPanel::AttachModuleToCabinet()
{
    auto* module = GetDesignedModule();
    // The listener is added together with the placing, as the counterpart of
    // DetachModuleFromCabinet, which removes both.
    if (module != nullptr && designerCabinet != nullptr && designerCabinet->IndexOfModule (module) < 0)
    {
        designerCabinet->AddModule (module, 0, true);
        module->AddListener (this);
    }
    SetDesignZoom (1.0f);
    resized();
}

void CGuiDesignerPanel::OnCollapsed()
{
    if (designerCabinet != nullptr)
        designerCabinet->setVisible (false);
}

void CGuiDesignerPanel::OnRestored()
{
    if (designerCabinet != nullptr)
        designerCabinet->setVisible (true);
}

void CGuiDesignerPanel::DetachModuleFromCabinet()
{
    auto* module = GetDesignedModule();
    if (module == nullptr)
        return;
    // Done even when the module is not in the cabinet, since the constructor listens to a module
    // it could not place.
    module->RemoveListener (this);
    if (designerCabinet != nullptr && designerCabinet->IndexOfModule (module) >= 0)
        designerCabinet->RemoveModule (module, false, false);
}

void CGuiDesignerPanel::RelayoutKeepingScrollPosition()
{
    auto* rack = GetRack();
    if (rack == nullptr)
        return;

    double px = 0.5, py = 0.5;
    // Read before the content size changes, as proportions and not pixels, so the same part of the
    // rack stays in view after a zoom.
    GetScrollProportions (px, py);
    // A component's own width leaves out its transform, so the zoom is multiplied in: a rack 1000
    // wide at zoom 1.5 needs 1500 pixels of content.
    SetContentSize ((int) ((float) rack->getWidth() * zoom), (int) ((float) rack->getHeight() * zoom));
    UpdateScrollBars();
    SetScrollProportions (px, py);
}

void CGuiDesignerPanel::CenterModule()
{
    auto* rack = GetRack();
    if (rack == nullptr)
        return;

    const float z = zoom > 0.0f ? zoom : 1.0f;
    float a = (float) ((designerCabinet != nullptr ? designerCabinet->getHeight() : 0)
                       + 2 * (designerCabinet != nullptr ? designerCabinet->GetMarginHeight() : 0));
    float b = (float) rack->GetCabinetWidth();
    if (z != 1.0f)
    {
        a *= z;
        b *= z;
    }
    // The free space is measured in scaled pixels and divided by the zoom, because the transform
    // scales the position too. With a pane 1000 wide, a cabinet 400 wide and zoom 2, b is 800 and
    // x is 50, which shows as 100 pixels on either side. A cabinet larger than the pane starts at
    // 0.
    const int x = juce::jmax (0, (int) (((float) getWidth() - b) * 0.5f / z));
    const int y = juce::jmax (0, (int) (((float) getHeight() - a) * 0.5f / z));
    rack->setTopLeftPosition (x, y);
    RelayoutKeepingScrollPosition();
}

//==============================================================================
// Layout

void CGuiDesignerPanel::resized()
{
    CBasePane::resized();
    LayoutRack();
}

void CGuiDesignerPanel::BodyResized()
{
    LayoutRack();
}

void CGuiDesignerPanel::LayoutRack()
{
    // Moving the rack and its scroll bars can come back here through resized or BodyResized; the
    // flag cuts that off, and the setter clears it on every way out.
    if (bLayingOut)
        return;
    const juce::ScopedValueSetter<bool> guard (bLayingOut, true);

    auto* services = GetGlobalsServer();
    const bool isClient = services != nullptr && services->IsAnyClient();
    Module* content = isClient && testModeModule != nullptr ? testModeModule : GetDesignedModule();
    auto* rack = GetRack();
    if (content == nullptr || rack == nullptr || designerCabinet == nullptr || designerCabinet->GetNumModules() == 0)
        return;

    // Measured once: the rack is laid out at the bare cabinet size, and whatever LayoutCabinets
    // adds is its frame. A width of 500 that becomes 520 gives a frame of 20. While either value
    // is negative the layout stops here and the next call measures again.
    if (rackFrameWidth < 0 || rackFrameHeight < 0)
    {
        const int h0 = rack->GetCabinetCount() > 0 ? rack->GetCabinetHeight() : 360;
        const int w0 = rack->GetRequiredWidth (false);
        rack->setBounds (0, 0, w0, h0);
        rack->LayoutCabinets (false);
        rackFrameWidth = rack->getWidth() - w0;
        rackFrameHeight = rack->getHeight() - h0;
        if (rackFrameWidth < 0 || rackFrameHeight < 0)
            return;
    }

    const int rails = designerCabinet->GetLeftRailWidth() + designerCabinet->GetRightRailWidth();
    int cw = content->getWidth() + rails;
    if (IsBusy() && testSignalsModule != nullptr)
        cw += testSignalsWidth;
    const int ch = rack->GetCabinetHeight();

    // The frame counts towards the size used for centring, but not towards the cabinet's own
    // bounds below.
    int tw = cw + rackFrameWidth;
    int th = ch + rackFrameHeight;
    if (zoom > 0.0f && zoom != 1.0f)
    {
        tw = (int) ((float) tw * zoom);
        th = (int) ((float) th * zoom);
    }

    designerCabinet->setBounds (0, 0, cw, ch);
    designerCabinet->SetCabinetWidth (cw);

    const float z = zoom > 0.0f ? zoom : 1.0f;
    const int bodyWidth = GetBody().getWidth();
    const int bodyHeight = GetBody().getHeight();
    // Half the spare room, turned back into unscaled pixels: a body of 1000 and a scaled width of
    // 600 leave 200, which is 100 at zoom 2. Without spare room the rack starts at 0 and is
    // reached by scrolling.
    const int ox = bodyWidth > tw ? (int) ((float) ((bodyWidth - tw) / 2) / z) : 0;
    const int oy = bodyHeight > th ? (int) ((float) ((bodyHeight - th) / 2) / z) : 0;

    rack->setBounds (ox, oy, juce::jmax (cw - ox, 0), ch);
    rack->LayoutCabinets (false);

    // Comes after the general placing because it overrides that position.
    if (isClient)
        CenterModule();

    UpdateScrollBars();
}

void CGuiDesignerPanel::UpdateDesignPanelLayout()
{
    int w = 0;
    if (IsBusy())
        w = (testSignalsModule != nullptr ? testSignalsModule->getWidth() : 0)
          + (testModeModule != nullptr ? testModeModule->getWidth() : 0);
    else if (auto* module = GetDesignedModule())
        w = module->getWidth();

    if (designerCabinet != nullptr)
        designerCabinet->SetCabinetWidth (w + designerCabinet->GetLeftRailWidth() + designerCabinet->GetRightRailWidth());
    resized();
}

// The new width is not used; the content size is read from the rack itself.
void CGuiDesignerPanel::ModuleWidthChanged (int)
{
    RelayoutKeepingScrollPosition();
}

//==============================================================================
// Zoom and scrolling

void CGuiDesignerPanel::SetDesignZoom (float newZoom)
{
    auto* rack = GetRack();
    if (GetGlobalsServer() == nullptr || rack == nullptr)
        return;

    // Taken as given: ZoomIn and ZoomOut keep to the limits before they call this.
    zoom = newZoom;
    rack->setTransform (zoom == 1.0f ? juce::AffineTransform() : juce::AffineTransform::scale (zoom));
    RelayoutKeepingScrollPosition();
    resized();
    if (auto* services = GetGlobalsServer(); services != nullptr && services->IsAnyClient())
        CenterModule();

    CallListenersLastFirst (zoomListeners, [this] (Listener& l) { l.OnDesignZoomChanged (this, zoom); });
}

void CGuiDesignerPanel::ZoomIn()
{
    if (zoom >= maxZoom)
        return;
    float next;
    // From below 0.3 the step lands on 0.3, then goes by 0.1 up to 1.5 and by 0.25 above it. The
    // last step is cut at the maximum: 4.9 would give 5.15 and becomes 5.
    if ((double) zoom < 0.3)
        next = 0.3f;
    else if (zoom < 1.5f)
        next = zoom + 0.1f;
    else
        next = zoom + 0.25f;
    SetDesignZoom (juce::jmin (next, maxZoom));
}

void CGuiDesignerPanel::ZoomOut()
{
    if (zoom <= minZoom)
        return;
    float next;
    if (zoom > 1.5f)
        next = juce::jmax (zoom - 0.25f, 1.5f);
    else if ((double) zoom <= 0.3)
        next = 0.25f;
    else
        next = zoom - 0.1f;
    SetDesignZoom (juce::jmax (next, minZoom));
}

void CGuiDesignerPanel::ScrollPositionChanged (bool vertical)
{
    auto* rack = GetRack();
    if (rack == nullptr)
        return;

    const float z = zoom > 0.0f ? zoom : 1.0f;
    // The bar counts scaled pixels and the rack's position is unscaled and runs the other way: a
    // start of 300 at zoom 2 puts the rack at -150, drawn 300 pixels up. The other axis keeps its
    // place.
    if (vertical)
        rack->setTopLeftPosition (rack->getX(), -(int) (GetVerticalScrollBar().getCurrentRangeStart() / z));
    else
        rack->setTopLeftPosition (-(int) (GetHorizontalScrollBar().getCurrentRangeStart() / z), rack->getY());
    repaint();
}

void CGuiDesignerPanel::BodyMouseDown (const juce::MouseEvent& e)
{
    CBasePane::BodyMouseDown (e);
    // A click on the empty body clears the selection, but a popup click leaves it alone, and so
    // does a click during a test.
    if (IsBusy() || e.mods.isPopupMenu())
        return;
    if (GetDesignedModule() != nullptr)
        if (auto* services = GetGlobalsServer())
            services->DeselectAll();
}

void CGuiDesignerPanel::paint (juce::Graphics& g)
{
    if (GetState() != stateCollapsed)
        g.fillAll (backgroundColour);
}

void CGuiDesignerPanel::PaintBody (juce::Graphics& g, int, int)
{
    g.fillAll (backgroundColour);
}

bool CGuiDesignerPanel::isInterestedInFileDrag (const juce::StringArray& files)
{
    auto* services = GetGlobalsServer();
    return services != nullptr && services->IsInterestedInFileDrag (files);
}

void CGuiDesignerPanel::filesDropped (const juce::StringArray& files, int x, int y)
{
    if (auto* services = GetGlobalsServer())
        services->FilesDropped (files, x, y);
}
