#pragma once

#include "designer/module/CEditableModule.h"
#include "designer/module/CTestModeModules.h"
#include "ui/panes/CBasePane.h"
#include "services/CGlobalsClient.h"

class Cabinet;
class CabinetMgr;

//==============================================================================
// The design pane: the module under design shown as a module in a cabinet of
// the program's rack, zoomed and scrolled. In test mode the edited module
// leaves the cabinet and the module built from the compiled module file takes
// its place beside the test-signal source. In a test client the pane is the
// whole window and centres the module under test. Message thread only.
class CGuiDesignerPanel : public CBasePane,
                          public CGlobalsClient,
                          public CEditableModule::Listener,
                          public juce::DragAndDropContainer,
                          public juce::FileDragAndDropTarget
{
public:
    // Told after every zoom change, the last added first.
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void OnDesignZoomChanged (CGuiDesignerPanel* pane, float zoom) { juce::ignoreUnused (pane, zoom); }
    };

    static constexpr float minZoom = 0.25f;
    static constexpr float maxZoom = 5.0f;
    static constexpr int testSignalsWidth = 172;
    static constexpr int testSignalsHeight = 360;

    CGuiDesignerPanel (OmbrixObjects* record, CGlobalsServer* services);
    ~CGuiDesignerPanel() override;

    void AddListener (Listener* listener);
    void RemoveListener (Listener* listener);

    // The test road's side of test mode; without it no test can be launched.
    void SetTestModeModules (std::unique_ptr<CTestModeModules> modules);

    //==========================================================================
    // Test mode

    // Builds the module of the module file and switches into test mode. False,
    // with design mode left on, when the file is missing or the module cannot
    // be made.
    bool LaunchTestModeModule (const juce::String& moduleFile);
    void SetTestMode (bool on);
    // Test mode: the test-signal module into the rack's first cabinet, made
    // first where needed; nothing once it is there.
    void PlaceTestSignalsModule();
    bool IsInTestMode() const noexcept { return bTestModeOn; }
    Module* GetTestModeModuleComponent() const noexcept { return testModeModule; }
    Module* GetTestSignalsModule() const noexcept { return testSignalsModule; }

    //==========================================================================
    // The module in its cabinet

    // Puts the module under design into the cabinet (when it is not there)
    // and resets the zoom.
    void AttachModuleToCabinet();
    // Takes the module under design out of the cabinet without deleting it;
    // the controller calls it before the module goes.
    void DetachModuleFromCabinet();
    Cabinet* GetDesignerCabinet() const noexcept { return designerCabinet; }
    CabinetMgr* GetRack() const;
    void RelayoutKeepingScrollPosition();
    void CenterModule();

    //==========================================================================
    // Zoom, routed here from the services
    float GetDesignZoom() override { return zoom; }
    float GetMinDesignZoom() override { return minZoom; }
    float GetMaxDesignZoom() override { return maxZoom; }
    void SetDesignZoom (float newZoom) override;
    void ZoomIn() override;
    void ZoomOut() override;
    void UpdateDesignPanelLayout() override;

    //==========================================================================
    void ModuleWidthChanged (int widthInPixels) override;
    void ScrollPositionChanged (bool vertical) override;
    void BodyMouseDown (const juce::MouseEvent& e) override;
    void BodyResized() override;
    // A collapsed pane is a strip: the module's cabinet is out of sight until
    // it opens.
    void OnCollapsed() override;
    void OnRestored() override;
    void paint (juce::Graphics& g) override;
    void PaintBody (juce::Graphics& g, int width, int height) override;
    void resized() override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

private:
    CEditableModule* GetDesignedModule() const;
    bool IsBusy() const;
    void MakeTestSignalsModule();
    void DeleteTestSignalsModule();
    void DeleteTestModeModule();
    void TakeOutOfCabinet (Module* module, bool alsoFromRackList);
    void LayoutRack();

    juce::Colour backgroundColour { 0xfff0f0f0 };
    // Owned by the pane; while placed, the cabinet holds them in its list and
    // the pane takes them out again before deleting them.
    Module* testSignalsModule = nullptr;
    Cabinet* designerCabinet = nullptr;   // owned by the rack
    bool bTestSignalsPlaced = false;
    bool bTestModePlaced = false;
    bool bTestModeOn = false;
    float zoom = 1.0f;
    int rackFrameHeight = -1, rackFrameWidth = -1;
    Module* testModeModule = nullptr;
    OmbrixObjects* record = nullptr;
    juce::Array<Listener*> zoomListeners;
    std::unique_ptr<CTestModeModules> testModeModules;
    bool bLayingOut = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CGuiDesignerPanel)
};
