#pragma once

#include "host/dialogs/SafeMsgDialog.h"
#include "hostmain/CabinetMgrViewport.h"
#include "hostmain/HostMainComponent.h"
#include "hostmain/HostMainSeams.h"
#include "hostmain/MainToolbarItemFactory.h"
#include "prefs/hostpages/PrefsHost.h"
#include "presetmanager/PresetBrowser.h"
#include "runtime/controls/base/ControlLearning.h"
#include "runtime/rack/HostMainServices.h"
#include "web/OmbrixWeb.h"
#include "web/WebStatusStrip.h"

class OmbrixObjects;
class CabinetMgr;
class ControlMappingManager;
class PresetManager;
class HostFileDrops;
class HostProjectState;
class HostWebStatus;
class AboutBox;
struct HostSettings;

// The host application's main component: the toolbar over the rack in its
// zoomable viewport and the module library beside it, the message box whose
// answers come back here, the host's commands, file drops and library drags,
// its project state and deferred work. The drops, the project state and the
// answers to the web client are handed to collaborators it owns. The
// designer and the test client make none; tests do. It goes into the
// record's main-component slot, whose teardown deletes it. Message thread
// only.
class OmbrixInterface : public HostMainComponent,
                        public juce::ChangeListener,
                        public juce::DragAndDropContainer,
                        public juce::DragAndDropTarget,
                        public SafeDialogListener,
                        public juce::ActionListener,
                        public juce::FileDragAndDropTarget,
                        public juce::AsyncUpdater,
                        public juce::ApplicationCommandTarget,
                        public juce::Button::Listener,
                        public HostMainServices,
                        public HostQuestionAsker,
                        public ModuleUpdateAsker,
                        public PrefsHost
{
public:
    enum CommandIDs
    {
        newPresetCommand = 0x7000, newPresetNoAskCommand = 0x7001, savePresetCommand = 0x7002,
        savePresetInPlaceCommand = 0x7003, undoCommand = 0x7004, redoCommand = 0x7005,
        showPerformCommand = 0x7006, showLibraryCommand = 0x7007, zoomToFitCommand = 0x7008,
        zoomNormalCommand = 0x700B, zoomInCommand = 0x700C, zoomOutCommand = 0x700D,
        nextPresetCommand = 0x700E, previousPresetCommand = 0x700F, qwertyCommand = 0x7010,
        searchBarCommand = 0x7011, showCablesCommand = 0x7012
    };

    // Over the record's rack and preset manager (not owned); the parts made
    // above this library come from parts. The audio device holder gives the
    // device settings that are saved with the host state (may be empty).
    OmbrixInterface (OmbrixObjects* record, HostMainParts parts = {},
                     std::function<std::unique_ptr<juce::XmlElement>()> audioDeviceState = {});
    ~OmbrixInterface() override;

    // ---- Services other parts call
    void AskToDownloadModuleUpdates (int updateCount) override;
    void ShowMessageOrAsk (const juce::String& dialogID, const juce::String& title, const juce::String& body,
                           int iconKind, bool ask, const juce::String& data) override;
    void SetGlobalCableColour (juce::uint32 argb, bool random) override;
    void AskYesNoQuestion (const juce::String& dialogID, const juce::String& title, const juce::String& message) override;

    // ---- Structure and views
    void ShowLibrary (bool show);
    bool IsLibraryShowing() const;
    void ShowCables (bool show);
    void ApplyLibraryLayout() override;
    void ApplyInterfaceScale() override;
    void ApplySettings();
    void SetTooltipDelay (int milliseconds) override;
    juce::AudioDeviceManager* GetAudioDeviceManager() override { return parts.audioDevices; }
    const juce::XmlElement* GetStoredAudioDeviceState() const override { return audioDeviceSnapshot.get(); }
    void SetStoredAudioDeviceState (std::unique_ptr<juce::XmlElement> state) override { audioDeviceSnapshot = std::move (state); }
    static void SetAskToUpdateModules (bool ask);
    void SetPresetDirty (bool dirty, bool skip);
    void MarkPresetChangedByControl() override;
    void MarkPresetChanged() override;
    void ScrollRackToShow (juce::Rectangle<int> areaInRack) override;
    bool AddsUndoForControls() const override;
    void ControlValueTyped (OmbrixComponent& control, double newValue) override;
    bool IsPresetDirty() const noexcept { return presetState.presetModified; }
    bool IsSkippingNextUndoDirty() const noexcept { return presetState.skipNextUndoDirty; }
    juce::Component* GetLibraryPage (int kind) const;
    ControlMappingManager* GetControlMappingManager() const;
    void CaptureAudioDeviceState();
    juce::ToolbarItemComponent* FindToolbarItem (int itemId) const;
    juce::ApplicationCommandManager* GetCommandManager() override { return &commandManager; }
    int GetRackZoomPercent() override { return viewport != nullptr ? viewport->GetZoomPercent() : 100; }
    // The host's software updater comes with the host; none here.
    SoftwareUpdater* GetSoftwareUpdater() override { return nullptr; }

    // ---- Commands and toolbar
    void UpdatePresetDisplay();
    std::unique_ptr<juce::DrawableButton> CreateFavouriteButton (bool favourite) const;
    // The menu of a right click on the main component itself: "Add Module..."
    // with the rack's add-module menu, and "Add Empty Cabinet" (2) showing
    // the rack's key for it.
    juce::PopupMenu BuildAddMenu();
    // The add-module menu's choice: 2 adds an empty cabinet at the end, 1000
    // and above a cabinet with the catalog product (choice - 1000) in it.
    void PerformAddMenuChoice (int result);

    // ---- Project state and pending work
    // False, with nothing changed, for a stream that holds no value tree.
    bool RestoreProjectState (juce::InputStream& stream);
    void ProgramChange (int program, bool askWhenDirty);
    void SaveHostState();
    // The host's pending jobs; set one and trigger the update.
    std::unique_ptr<juce::InputStream> projectStream;
    bool projectStreamPending = false, firstPaintPending = false, focusRequestPending = false,
         programChangePending = false, programChangeAsk = false, updateCheckPending = false,
         restoreLastPresetPending = false;
    int programChangeNumber = 0;

    // ---- Web status and notifications
    void ShowNotification();
    // Whether the first paint of any main component has happened in this
    // process.
    static bool HasFirstPaintHappened() noexcept;

    // ---- Drops
    bool OnLoadFile (const juce::String& path);

    // ---- Framework
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;
    void focusOfChildComponentChanged (FocusChangeType cause) override;
    void resized() override;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails& details) override;
    void itemDragMove (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;
    bool shouldDrawDragImageWhenOver() override { return true; }

    bool closeButtonPressed (const juce::String&) override { return true; }
    bool dialogCloseButtonPressed (const juce::String&) { return true; }
    bool dialogButtonPressed (const juce::String& dialogID, int result) override;

    void actionListenerCallback (const juce::String& message) override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    void handleAsyncUpdate() override;

    juce::ApplicationCommandTarget* getNextCommandTarget() override;
    void getAllCommands (juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result) override;
    bool perform (const InvocationInfo& info) override;

    void buttonClicked (juce::Button* button) override;

    // ---- Parts, for the host and tests
    CabinetMgrViewport* GetViewport() const noexcept { return viewport.get(); }
    juce::Toolbar& GetToolbar() noexcept { return toolbar; }
    SafeMsgDialog& GetMessageDialog() noexcept { return msgDialog; }
    juce::StretchableLayoutResizerBar& GetResizerBar() noexcept { return resizerBar; }
    HostLibraryPanel* GetLibraryPanel() const noexcept { return libraryPanel.get(); }
    HostPreferencesPanel* GetPreferencesPanel() const noexcept { return preferencesPanel.get(); }
    AboutBox* GetAboutBox() const noexcept { return aboutBox.get(); }
    juce::DrawableButton* GetFavouriteButton() const noexcept { return favouriteButton.get(); }
    int GetRememberedWidth() const noexcept { return windowWidth; }
    int GetRememberedHeight() const noexcept { return windowHeight; }
    const juce::String& GetImportZipPath() const noexcept;
    bool IsLibraryDragActive() const noexcept;
    // The user guide's address (a build setting).
    static juce::URL GetUserGuideURL();
    // A stand-alone program writes the cable settings too; a test can pretend.
    bool standalone;
    // The web client's status strip, which puts itself over the foot of this
    // component while the client works; made and deleted with it.
    juce::Component::SafePointer<WebStatusNoticeWindow> noticeWindow;

private:
    friend class HostFileDrops;
    friend class HostProjectState;
    friend class HostWebStatus;

    // The host settings record when a host instance is active; else a record
    // of defaults that nothing stores.
    static HostSettings& ActiveOrDefaultSettings();
    PresetManager* GetPresetManager() const;
    juce::UndoManager* GetUndoManager() const;
    bool IsPerformPanelShowing() const;
    void ShowPerformPanel (bool show);
    void TogglePerformPanel();
    void ToggleQwertyKeyboard();
    void AskNewPreset();
    // Asks whether to save the changed preset first; the answer comes back
    // to dialogButtonPressed with the attached data.
    void AskToSaveChanges (const juce::String& dialogID, const juce::var& attached);
    void ShowSaveWindow (bool newPresetAfterwards);
    void QuitApplication();
    void RenewUndoTips();
    void ListenToToolbarItems();
    void WatchUndoManager (bool watch);
    template <typename ItemType> ItemType* ToolbarItem (int itemId) const
    {
        return dynamic_cast<ItemType*> (FindToolbarItem (itemId));
    }

    OmbrixObjects* objects = nullptr;
    std::function<std::unique_ptr<juce::XmlElement>()> audioDeviceHolder;
    HostMainParts parts;
    juce::StretchableLayoutManager layout;
    juce::StretchableLayoutResizerBar resizerBar { &layout, 1, true };
    CabinetMgr* cabinetMgr = nullptr;
    std::unique_ptr<CabinetMgrViewport> viewport;
    juce::Toolbar toolbar;
    std::unique_ptr<juce::DrawableButton> favouriteButton;
    juce::SharedResourcePointer<juce::TooltipWindow> tooltipWindow;
    MainToolbarItemFactory toolbarFactory;
    std::unique_ptr<HostLibraryPanel> libraryPanel;
    std::unique_ptr<HostPreferencesPanel> preferencesPanel;
    std::unique_ptr<AboutBox> aboutBox;
    int windowWidth = 1265, windowHeight = 700;
    int scrollX = 0, scrollY = 0;
    SafeMsgDialog msgDialog;
    bool ignoreNextPresetChange = false;
    std::unique_ptr<HostFileDrops> fileDrops;
    std::unique_ptr<HostProjectState> projectState;
    std::unique_ptr<HostWebStatus> webStatus;
    std::unique_ptr<juce::XmlElement> audioDeviceSnapshot;
    PresetHostState presetState;
    juce::ApplicationCommandManager commandManager;
    juce::UndoManager* watchedUndoManager = nullptr;
    PresetManager* watchedPresetManager = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OmbrixInterface)
};
