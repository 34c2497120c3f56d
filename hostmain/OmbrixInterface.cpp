/*
 * Builds and runs the main window content: toolbar, rack viewport, library panel, preferences and
 * notices around one rack record. Toolbar items, key commands, dialogs and the web client report
 * here, and the actions go on to the preset manager, the rack or the cable manager, which may be
 * missing and are tested first. presetState carries the edited flag: undo changes set it, preset
 * changes clear it and UpdatePresetDisplay shows it. Work that has to wait is marked with a
 * pending flag and done in handleAsyncUpdate. The destructor takes the listeners off before it
 * lets go of the shared web client.
 */
#include "hostmain/OmbrixInterface.h"
#include "platform/TranslationTable.h"
#include "hostmain/HostFileDrops.h"
#include "hostmain/HostProjectState.h"
#include "hostmain/HostWebStatus.h"
#include "hostmain/HostPreferences.h"
#include "hostmain/IOModule.h"
#include "hostmain/ToolbarButtons.h"
#include "hostmain/ToolbarColorPicker.h"
#include "hostmain/ToolbarPresetDisplay.h"
#include "hostmain/ToolbarTempoControl.h"
#include "host/engine/SvgDrawableCache.h"
#include "platform/PageOpener.h"
#include "prefs/AccountPrefs.h"
#include "prefs/OmbrixPrefs.h"
#include "prefs/hostpages/AboutBox.h"
#include "presetmanager/PresetManager.h"
#include "runtime/engine/JavaEngine.h"
#include "runtime/engine/OmbrixObjects.h"
#include "runtime/rack/Cabinet.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/CableMgr.h"
#include "runtime/rack/Module.h"
#include "runtime/rack/OmbrixToolTipManager.h"
#include "runtime/rack/QJX.h"
#include "runtime/rack/mapping/ControlMappingManager.h"
#include "runtime/rack/mapping/PerformPanelModule.h"
#include "services/TimeStampLogger.h"
#include "web/catalog/ModulePropertiesStore.h"

#ifndef TRELLANE_USER_GUIDE_URL
 // Used when the build does not define the address itself.
 #define TRELLANE_USER_GUIDE_URL "https://docs.ombrix.com/ombrix-modular-user-guide"
#endif

namespace
{
// Set by the first paint of any main component in the process.
bool firstPaintDone = false;

// Drawn for the 15 by 15 view box that StarDrawable sets up.
const char* const filledStar = "M7.5 0.8 L9.4 5.4 L14.3 5.7 L10.5 8.9 L11.7 13.7 L7.5 11.1 L3.3 13.7 L4.5 8.9 L0.7 5.7 L5.6 5.4 Z";

// An empty stroke leaves the outline out. The result is null when the text does not parse as XML.
std::unique_ptr<juce::Drawable> StarDrawable (const juce::String& fill, const juce::String& stroke)
{
    const auto svg = juce::String ("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 15 15\" width=\"15\" height=\"15\">"
                                   "<path d=\"") + filledStar + "\" fill=\"" + fill + "\""
                     + (stroke.isNotEmpty() ? " stroke=\"" + stroke + "\" stroke-width=\"1\"" : juce::String())
                     + "/></svg>";
    auto xml = juce::parseXML (svg);
    return xml != nullptr ? juce::Drawable::createFromSVG (*xml) : nullptr;
}
} // namespace

//==============================================================================
OmbrixInterface::OmbrixInterface (OmbrixObjects* record, HostMainParts partsIn,
                                  std::function<std::unique_ptr<juce::XmlElement>()> audioDeviceState)
    : standalone (juce::JUCEApplicationBase::isStandaloneApp()),
      objects (record),
      audioDeviceHolder (std::move (audioDeviceState)),
      parts (std::move (partsIn)),
      cabinetMgr (CabinetMgr::Of (record)),
      toolbarFactory (record),
      msgDialog (this, this),
      fileDrops (std::make_unique<HostFileDrops> (*this)),
      projectState (std::make_unique<HostProjectState> (*this)),
      webStatus (std::make_unique<HostWebStatus> (*this))
{
    setWantsKeyboardFocus (true);
    // Comes before the first GetInstance below and is matched by the Release at the end of the
    // destructor. The count tells the destructor whether anyone else still holds the web client.
    OmbrixWeb::AddRef();

    // Without a rack there is no viewport either; the methods below test both for null.
    if (cabinetMgr != nullptr)
    {
        viewport = std::make_unique<CabinetMgrViewport> (cabinetMgr, objects);
        addAndMakeVisible (*viewport);
    }

    toolbar.setVertical (false);
    toolbar.addDefaultItems (toolbarFactory);
    addAndMakeVisible (toolbar);
    // Runs after the default items exist, since it goes through the items now on the toolbar.
    ListenToToolbarItems();

    // A host may leave the library out; libraryPanel then stays null and IsLibraryShowing stays
    // false.
    if (parts.makeLibraryPanel)
        libraryPanel = parts.makeLibraryPanel (*this);
    // The host's own preference pages unless the host gives others.
    preferencesPanel = parts.makePreferencesPanel ? parts.makePreferencesPanel (*this) : MakeHostPreferencesPanel (objects);

    auto* prefs = OmbrixPrefs::GetInstance();
    prefs->addActionListener (this);
    auto* web = OmbrixWeb::GetInstance();
    web->addActionListener (this);
    web->GetCatalog().addActionListener (this);
    // Held through a pointer that turns null if the window is deleted elsewhere; otherwise the
    // destructor deletes it.
    noticeWindow = new WebStatusNoticeWindow (this);
    noticeWindow->SetDownloadState (web);
    noticeWindow->addActionListener (this);

    // The module and maker properties are held while a main component is.
    // A store made here reads its files first, since the last holder writes
    // the maps back whole at the end.
    ModulePropertiesStore::Acquire();
    if (auto* store = ModulePropertiesStore::GetInstance(); store != nullptr && store->GetReferenceCount() == 1)
        store->Load();

    if (auto* presets = GetPresetManager())
    {
        // The manager gets a pointer into this object, so the destructor has to clear it.
        presets->hostState = &presetState;
        presets->addChangeListener (this);
        // Remembered so that the destructor can tell whether the record still has the manager that
        // was listened to.
        watchedPresetManager = presets;
    }
    WatchUndoManager (true);
    if (viewport != nullptr)
        viewport->addActionListener (this);

    // The registered commands also supply the key names that RenewUndoTips and BuildAddMenu show.
    commandManager.registerAllCommandsForTarget (this);
    if (cabinetMgr != nullptr)
        commandManager.registerAllCommandsForTarget (cabinetMgr);

    // The column limits come first: ShowLibrary ends in resized, which lays the columns out by
    // them.
    ApplyLibraryLayout();
    if (prefs->settings.ShowingLibrary && libraryPanel != nullptr)
        ShowLibrary (true);
    tooltipWindow->setMillisecondsBeforeTipAppears (prefs->settings.tooltipDelayMils);
    UpdatePresetDisplay();
}

OmbrixInterface::~OmbrixInterface()
{
    // Components must be taken apart under the message manager's lock; on the message thread it is
    // granted at once.
    const juce::MessageManagerLock lock;
    juce::PopupMenu::dismissAllActiveMenus();
    // An update still queued is dropped first; AsyncUpdater expects none to be pending when it is
    // destroyed.
    cancelPendingUpdate();

    auto* web = OmbrixWeb::GetInstance();
    // A count of 1 means that nobody else holds the web client. Saving comes before the panels and
    // the viewport are deleted, while their state can still be read.
    if (OmbrixWeb::GetRefCount() == 1)
        SaveHostState();

    OmbrixPrefs::GetInstance()->removeActionListener (this);
    if (viewport != nullptr)
    {
        viewport->removeActionListener (this);
        // The children are detached, not deleted, before the viewport goes. Counting down keeps
        // the remaining indices right as the list shrinks.
        for (int i = viewport->getNumChildComponents(); --i >= 0;)
            viewport->removeChildComponent (i);
        viewport.reset();
    }
    if (libraryPanel != nullptr)
        removeChildComponent (&libraryPanel->GetComponent());
    libraryPanel.reset();
    preferencesPanel.reset();
    aboutBox.reset();
    if (auto* notice = noticeWindow.getComponent())
    {
        notice->removeActionListener (this);
        delete notice;
    }
    audioDeviceSnapshot.reset();
    WatchUndoManager (false);
    // If the record now has another manager, or none, the remembered pointer may be stale and is
    // not followed.
    if (watchedPresetManager != nullptr && objects != nullptr && objects->presetManager == watchedPresetManager)
    {
        watchedPresetManager->removeChangeListener (this);
        // Another main component may have put its own state there; in that case the pointer is
        // left as it is.
        if (watchedPresetManager->hostState == &presetState)
            watchedPresetManager->hostState = nullptr;
    }
    web->removeActionListener (this);
    web->GetCatalog().removeActionListener (this);
    // Cleared only when it points here, so another main component that has become the active one
    // stays active.
    if (web->GetActiveMainComponent() == this)
        web->SetActiveMainComponent (nullptr);
    if (objects != nullptr && objects->hostInterface == this)
        objects->hostInterface = nullptr;
    if (auto* store = ModulePropertiesStore::GetInstance())
    {
        // The last holder writes the maps back before its Release. A failed save is logged and
        // does not stop the destruction.
        if (store->GetReferenceCount() == 1 && ! store->Save())
            LogLine ("The module properties could not be saved");
        ModulePropertiesStore::Release();
    }

    // The last main component takes the web client with it.
    OmbrixWeb::Release();
    // JUCE wants components to let go of a look and feel before that look and feel is destroyed.
    setLookAndFeel (nullptr);
}

//==============================================================================
// Services

void OmbrixInterface::AskToDownloadModuleUpdates (int updateCount)
{
    // A dialog already on screen is not replaced; this question is dropped.
    if (msgDialog.IsShowing())
        return;
    // Counts of 0 and 1 both take the singular wording.
    const bool one = updateCount <= 1;
    msgDialog.AskYesNo ("askToDownloadModule", SafeMsgDialog::questionIcon,
                        one ? "Download Update?" : "Download Updates?",
                        one ? "There is an update to a module.  Would you like to download it?"
                            : "There are updates to your modules.  Would you like to download them?",
                        {}, {}, {});
}

// The id comes back with the answer in dialogButtonPressed, which reads data from
// msgDialog.userData.
void OmbrixInterface::ShowMessageOrAsk (const juce::String& dialogID, const juce::String& title,
                                        const juce::String& body, int iconKind, bool ask, const juce::String& data)
{
    if (ask)
        msgDialog.AskYesNo (dialogID, iconKind, title, body, {}, {}, juce::var (data));
    else
        msgDialog.ShowMessage (dialogID, iconKind, title, body, {}, juce::var (data));
}

void OmbrixInterface::AskYesNoQuestion (const juce::String& dialogID, const juce::String& title,
                                        const juce::String& message)
{
    ShowMessageOrAsk (dialogID, title, message, SafeMsgDialog::questionIcon, true, {});
}

// argb holds alpha, red, green and blue from the top byte down: 0xFFFF0000 is opaque red.
void OmbrixInterface::SetGlobalCableColour (juce::uint32 argb, bool random)
{
    const juce::Colour colour (argb);
    if (auto* cables = CabinetMgr::CableMgrOf (objects))
    {
        cables->SetNewCableColour (random, colour);
        // A stand-alone program also keeps the choice in the cable settings; in a plug-in it
        // reaches the cable manager and the picker alone.
        if (standalone)
        {
            auto& settings = cables->GetCableSettingsForChange();
            settings.RandomCableColor = random;
            settings.CableColor = colour;
        }
    }
    // The picker's fields are set directly and no change message is sent, so this does not come
    // back through changeListenerCallback.
    if (auto* picker = ToolbarItem<CustomToolbarColorPicker> (MainToolbarItemFactory::cableColour))
    {
        picker->circle.colour = colour;
        picker->circle.randomColour = random;
        picker->circle.repaint();
        picker->repaint();
    }
}

//==============================================================================
// Structure and views

HostSettings& OmbrixInterface::ActiveOrDefaultSettings()
{
    if (auto* settings = GetOmbrixSettingsIfActive())
        return *settings;
    // Reset at each call, so a change made through one returned reference does not reach the next
    // caller. The callers share this one object, so the reference should be used at once and not
    // kept.
    static HostSettings defaults;
    defaults = HostSettings();
    return defaults;
}

PresetManager* OmbrixInterface::GetPresetManager() const
{
    return objects != nullptr ? objects->presetManager : nullptr;
}

juce::UndoManager* OmbrixInterface::GetUndoManager() const
{
    return cabinetMgr != nullptr ? &cabinetMgr->GetUndoManager() : nullptr;
}

// Remembers the manager it joined, so that it later leaves that same one without asking the rack
// again. Both directions do nothing when there is no manager to join or leave.
void OmbrixInterface::WatchUndoManager (bool watch)
{
    if (watch && cabinetMgr != nullptr)
    {
        watchedUndoManager = &cabinetMgr->GetUndoManager();
        watchedUndoManager->addChangeListener (this);
    }
    else if (! watch && watchedUndoManager != nullptr)
    {
        watchedUndoManager->removeChangeListener (this);
        watchedUndoManager = nullptr;
    }
}

// Items that are no ChangeBroadcaster, such as spacers, are passed over. The transparency value
// comes from a slider in the item's popup, which is not on the toolbar and needs a registration of
// its own.
void OmbrixInterface::ListenToToolbarItems()
{
    for (int i = 0; i < toolbar.getNumItems(); ++i)
        if (auto* broadcaster = dynamic_cast<juce::ChangeBroadcaster*> (toolbar.getItemComponent (i)))
            broadcaster->addChangeListener (this);
    if (auto* transparency = ToolbarItem<CustomTransparencyButton> (MainToolbarItemFactory::transparency))
        transparency->GetPopupSlider().addChangeListener (this);
}

// Null when the toolbar does not have the item, as with the tempo field in a plug-in, so callers
// have to test the result.
juce::ToolbarItemComponent* OmbrixInterface::FindToolbarItem (int itemId) const
{
    for (int i = 0; i < toolbar.getNumItems(); ++i)
        if (toolbar.getItemId (i) == itemId)
            return toolbar.getItemComponent (i);
    return nullptr;
}

// Having a parent is the mark of a shown library: ShowLibrary adds and removes the panel and does
// not just hide it.
bool OmbrixInterface::IsLibraryShowing() const
{
    return libraryPanel != nullptr && libraryPanel->GetComponent().getParentComponent() != nullptr;
}

// Pages are numbered 0 to 2; any other number, like a missing library, gives null.
juce::Component* OmbrixInterface::GetLibraryPage (int kind) const
{
    if (libraryPanel == nullptr || kind < 0 || kind > 2)
        return nullptr;
    return libraryPanel->GetPage (kind);
}

ControlMappingManager* OmbrixInterface::GetControlMappingManager() const
{
    return cabinetMgr != nullptr ? cabinetMgr->GetControlMappingManager() : nullptr;
}

// Adds or removes the panel together with its resizer bar, then brings the toggle button, the
// mapping timer and the layout in line. Without a library panel the button and the timer still
// follow the request.
void OmbrixInterface::ShowLibrary (bool show)
{
    if (libraryPanel != nullptr)
    {
        if (show)
        {
            addAndMakeVisible (resizerBar);
            addAndMakeVisible (libraryPanel->GetComponent());
        }
        else
        {
            removeChildComponent (&libraryPanel->GetComponent());
            removeChildComponent (&resizerBar);
        }
    }
    // Set without a notification, because this method also runs in answer to that button and a
    // message could lead back here.
    if (auto* toggle = ToolbarItem<CustomToolbarToggle> (MainToolbarItemFactory::showLibrary))
        toggle->toggle.setToggleState (show, juce::dontSendNotification);
    if (auto* mappings = GetControlMappingManager())
    {
        // The mapping manager's timer runs at 20 ms while the library is shown and is stopped with
        // it.
        if (show)
            mappings->startTimer (20);
        else
            mappings->stopTimer();
    }
    // Needed after the panel was added or removed, as resized decides by IsLibraryShowing whether
    // to lay out three columns or the rack alone.
    resized();
    if (noticeWindow != nullptr)
        noticeWindow->toFront (false);
}

void OmbrixInterface::ShowCables (bool show)
{
    // The cables are touched only on a real change. The button is set in either case, so a click
    // that already flipped it cannot leave it out of step.
    if (auto* cables = CabinetMgr::CableMgrOf (objects); cables != nullptr && cables->IsShowingCables() != show)
    {
        cables->SetShowingCables (show);
        cables->UpdateCablePositions();
    }
    if (auto* toggle = ToolbarItem<CustomToolbarToggle> (MainToolbarItemFactory::showCables))
        toggle->toggle.setToggleState (show, juce::dontSendNotification);
}

void OmbrixInterface::ApplyLibraryLayout()
{
    layout.clearAllItems();
    const bool libraryOnLeft = ActiveOrDefaultSettings().LibraryOnLeft;
    // Limits belong to positions: 0 is the left column, 1 the resizer bar and 2 the right column.
    // The library may be 400 to 550 wide and prefers 450, on whichever side it stands.
    layout.setItemLayout (libraryOnLeft ? 0 : 2, 400, 550, 450);
    // Negative sizes are shares of the whole width. In 1000 pixels the rack prefers 800 and may
    // take up to 1000, but it gets no less than 100 as its lower limit.
    layout.setItemLayout (libraryOnLeft ? 2 : 0, 100, -1.0, -0.8);
    layout.setItemLayout (1, 3, 3, 3);
    resized();
}

void OmbrixInterface::ApplyInterfaceScale()
{
    const float scale = ActiveOrDefaultSettings().HiDefMode ? 2.0f : 1.0f;
    // The transform doubles the drawn size when HiDefMode is on. resized then works with the
    // inverse of it, so the contents still fit the window.
    setTransform (juce::AffineTransform::scale (scale));
    resized();
    if (noticeWindow != nullptr)
        noticeWindow->resized();
    if (preferencesPanel != nullptr)
        preferencesPanel->UpdateDialogBounds();
}

// Hands the stored preferences to the objects that act on them. It runs when the Prefs_Changed
// message arrives, so a new preference with a live effect has to be passed on here as well.
void OmbrixInterface::ApplySettings()
{
    auto& settings = OmbrixPrefs::GetInstance()->settings;
    tooltipWindow->setMillisecondsBeforeTipAppears (settings.tooltipDelayMils);
    OmbrixWeb::GetInstance()->GetCatalog().SetAskBeforeUpdating (settings.bAskToUpdateModules);
    // The engine is given one fewer than the setting: 4 threads give 3, and with the option off it
    // gets 0. Without an existing engine this step is left out.
    if (auto* engine = JavaEngine::GetExistingInstance())
        engine->SetNumberOfMixThreads (objects, settings.bUseMultipleThreadsForMixingV2 ? settings.numThreadsForMixingV2 - 1 : 0);
    if (settings.LastPrefPage.isNotEmpty() && preferencesPanel != nullptr)
        preferencesPanel->SetCurrentPage (settings.LastPrefPage);
    if (auto* cables = CabinetMgr::CableMgrOf (objects))
        cables->ApplyCablePrefs (settings.cables);
    if (cabinetMgr != nullptr)
        cabinetMgr->SetKnobStyleForAll (settings.KnobStyle);
}

// The delay lives in three places: the settings, the framework's tooltip window and the rack's own
// tips. Setting fewer of them would leave some tips on the old delay.
void OmbrixInterface::SetTooltipDelay (int milliseconds)
{
    if (auto* settings = GetOmbrixSettingsIfActive())
        settings->tooltipDelayMils = milliseconds;
    tooltipWindow->setMillisecondsBeforeTipAppears (milliseconds);
    if (auto* tips = cabinetMgr != nullptr ? cabinetMgr->GetToolTipManager() : nullptr)
        tips->hoverDelayMs = milliseconds;
}

void OmbrixInterface::SetAskToUpdateModules (bool ask)
{
    AccountPrefs::SetAskToUpdateModules (ask);
}

// With skip set, the next change of the undo manager passes without marking the preset as edited;
// changeListenerCallback uses the flag up. The display is not renewed here.
void OmbrixInterface::SetPresetDirty (bool dirty, bool skip)
{
    presetState.skipNextUndoDirty = skip;
    presetState.presetModified = dirty;
}

void OmbrixInterface::MarkPresetChangedByControl()
{
    // A load sets the controls itself; the preset it loads is unchanged.
    auto* presets = GetPresetManager();
    if (presets != nullptr && presets->IsLoadingPreset())
        return;
    SetPresetDirty (true, false);
}

bool OmbrixInterface::AddsUndoForControls() const
{
    if (auto* settings = GetOmbrixSettingsIfActive())
        return settings->AddUndoForControls;
    // Without active settings, control moves can be undone.
    return true;
}

// Passes a typed value on to the mappings, but only for a control that belongs to the perform
// panel. The mapping is found by the control's tooltip text, so a control without one is ignored.
void OmbrixInterface::ControlValueTyped (OmbrixComponent& control, double newValue)
{
    if (cabinetMgr == nullptr)
        return;
    auto* perform = dynamic_cast<PerformPanelModule*> (cabinetMgr->GetPerformPanelModule());
    auto* mappings = cabinetMgr->GetControlMappingManager();
    if (perform == nullptr || mappings == nullptr || Module::OwnerOf (control) != perform)
        return;
    const auto name = perform->GetPerformControlTooltip (&control);
    if (name.isNotEmpty())
        mappings->PerformControlChanged (name, newValue);
}

// Unlike SetPresetDirty this leaves skipNextUndoDirty alone and shows the edited mark at once.
void OmbrixInterface::MarkPresetChanged()
{
    presetState.presetModified = true;
    UpdatePresetDisplay();
}

void OmbrixInterface::ScrollRackToShow (juce::Rectangle<int> areaInRack)
{
    if (viewport != nullptr)
        viewport->ScrollToShow (areaInRack);
}

void OmbrixInterface::CaptureAudioDeviceState()
{
    // Cleared first, so that without a holder function no old snapshot is left behind.
    audioDeviceSnapshot.reset();
    if (audioDeviceHolder)
        audioDeviceSnapshot = audioDeviceHolder();
}

bool OmbrixInterface::IsPerformPanelShowing() const
{
    auto* panel = cabinetMgr != nullptr ? cabinetMgr->GetPerformPanelModule() : nullptr;
    return panel != nullptr && panel->isVisible();
}

// The panel is hidden and not removed, so its visible flag is the state that IsPerformPanelShowing
// reads.
void OmbrixInterface::ShowPerformPanel (bool show)
{
    if (auto* panel = cabinetMgr != nullptr ? cabinetMgr->GetPerformPanelModule() : nullptr)
        panel->setVisible (show);
}

void OmbrixInterface::TogglePerformPanel()
{
    // Read before the change, because afterwards the same call would give the new state and the
    // button would be set the wrong way round.
    const bool showing = IsPerformPanelShowing();
    ShowPerformPanel (! showing);
    if (auto* toggle = ToolbarItem<CustomToolbarToggle> (MainToolbarItemFactory::showPerformer))
        toggle->toggle.setToggleState (! showing, juce::dontSendNotification);
}

void OmbrixInterface::ToggleQwertyKeyboard()
{
    if (cabinetMgr == nullptr)
        return;
    // Stays null when the rack's panel is not an IOModule; the keyboard is then shown without a
    // target.
    juce::Component* target = nullptr;
    if (auto* io = dynamic_cast<IOModule*> (cabinetMgr->GetIOModule()))
        target = io;
    auto* keyboard = cabinetMgr->GetQJXKeyboard();
    const bool showing = keyboard != nullptr && keyboard->IsShowing();
    cabinetMgr->ShowQJXKeyboard (! showing, target);
}

juce::URL OmbrixInterface::GetUserGuideURL()
{
    return juce::URL (TRELLANE_USER_GUIDE_URL);
}

//==============================================================================
// Framework: layout, painting, focus

void OmbrixInterface::resized()
{
    // The local bounds are divided by the interface scale: 1600 by 1000 at scale 2 is laid out as
    // 800 by 500.
    auto area = getLocalBounds().toFloat().transformedBy (getTransform().inverted()).getSmallestIntegerContainer();
    // The toolbar takes 37 pixels, or the whole height of a lower window, so that the area left
    // for the rest does not become negative.
    const int toolbarHeight = juce::jmin (37, area.getHeight());
    toolbar.setBounds (area.removeFromTop (toolbarHeight));
    // The star follows its preset display as the toolbar lays it out.
    if (favouriteButton != nullptr)
        if (auto* display = favouriteButton->getParentComponent())
            favouriteButton->setBounds (2, display->getHeight() / 2 - 13 / 2 - 1, 13, 13);

    // Room for the notice window is kept at the bottom while it has a parent. No more than the
    // remaining height is taken off, so the rack may shrink to 0 but not below.
    if (noticeWindow != nullptr && noticeWindow->getParentComponent() != nullptr)
        area.setHeight (area.getHeight() - juce::jmin (area.getHeight(), noticeWindow->getHeight()));

    if (IsLibraryShowing())
    {
        const bool libraryOnLeft = ActiveOrDefaultSettings().LibraryOnLeft;
        // The same positions as in ApplyLibraryLayout, so both must read LibraryOnLeft alike. The
        // viewport may be null here; the layout manager passes over a null column.
        juce::Component* columns[3] = { libraryOnLeft ? &libraryPanel->GetComponent() : viewport.get(), &resizerBar,
                                        libraryOnLeft ? viewport.get() : &libraryPanel->GetComponent() };
        layout.layOutComponents (columns, 3, area.getX(), area.getY(), area.getWidth(), area.getHeight(), false, true);
        // The last column takes whatever the rounding of the others left.
        if (auto* last = columns[2])
            last->setBounds (last->getX(), area.getY(), juce::jmax (last->getWidth(), area.getRight() - last->getX()),
                             area.getHeight());
    }
    else if (viewport != nullptr)
    {
        viewport->setBounds (area);
    }

    if (getParentComponent() != nullptr)
    {
        // A full-screen size is not remembered, so windowWidth and windowHeight keep the size from
        // before.
        auto* window = findParentComponentOfClass<juce::DocumentWindow>();
        if (window != nullptr && window->isFullScreen())
            return;
        windowWidth = getParentComponent()->getWidth();
        windowHeight = getParentComponent()->getHeight();
    }
}

void OmbrixInterface::paint (juce::Graphics&)
{
    // The notification waits for the async update and is not shown inside the paint call. As
    // firstPaintDone belongs to the whole process, a second main component does not show it again.
    if (! firstPaintDone)
    {
        firstPaintPending = true;
        triggerAsyncUpdate();
    }
    firstPaintDone = true;
}

bool OmbrixInterface::HasFirstPaintHappened() noexcept
{
    return firstPaintDone;
}

void OmbrixInterface::mouseMove (const juce::MouseEvent& e)
{
    if (auto* cables = CabinetMgr::CableMgrOf (objects))
        cables->HandleMouseMove (e);
}

void OmbrixInterface::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // Ctrl and the wheel zoom only when the event began on this component itself. Wheel events
    // that children pass up go on to the base class, as do those without Ctrl.
    if (e.mods.isCtrlDown() && wheel.deltaY != 0.0f && e.originalComponent == this && viewport != nullptr)
    {
        const int step = wheel.deltaY < 0.0f ? -10 : 10;
        // Steps of 10 within 30 to 150: from 145 the zoom goes up to 150, and from 35 down to 30.
        const int percent = juce::jlimit (30, 150, viewport->GetZoomPercent() + step);
        viewport->SetZoom ((float) percent / 100.0f, e.getPosition());
        viewport->SetZoomPercent (percent);
        return;
    }
    juce::Component::mouseWheelMove (e, wheel);
}

void OmbrixInterface::focusGained (FocusChangeType)
{
    // Tells the web client which main component is in use; with several plug-in windows open the
    // focus decides.
    OmbrixWeb::GetInstance()->SetActiveMainComponent (this);
}

// The framework calls these as the focus leaves one component, before the
// next one gains it, and tells a parent only when focus enters or leaves its
// children as a whole: focus that moves from this component onto a child, or
// from a child to somewhere else, is decided by where the focus now is.
void OmbrixInterface::focusOfChildComponentChanged (FocusChangeType)
{
    OmbrixWeb::GetInstance()->SetActiveMainComponent (hasKeyboardFocus (true) ? this : nullptr);
}

void OmbrixInterface::focusLost (FocusChangeType)
{
    OmbrixWeb::GetInstance()->SetActiveMainComponent (hasKeyboardFocus (true) ? this : nullptr);
}

//==============================================================================
// Commands

juce::ApplicationCommandTarget* OmbrixInterface::getNextCommandTarget()
{
    // Commands not handled here are offered to the rack next; null means that there is none.
    return cabinetMgr;
}

void OmbrixInterface::getAllCommands (juce::Array<juce::CommandID>& commands)
{
    commands.addArray ({ newPresetCommand, newPresetNoAskCommand, savePresetCommand, savePresetInPlaceCommand,
                         undoCommand, redoCommand, showPerformCommand, showLibraryCommand, zoomToFitCommand,
                         zoomNormalCommand, zoomInCommand, zoomOutCommand, nextPresetCommand,
                         previousPresetCommand, qwertyCommand, searchBarCommand, showCablesCommand });
}

// Worked out anew at each request, so the enabled state follows the edited flag and the undo
// history at that moment. An id outside the switch leaves the result untouched.
void OmbrixInterface::getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result)
{
    const auto command = juce::ModifierKeys::commandModifier;
    const auto shift = juce::ModifierKeys::shiftModifier;
    auto set = [&result] (const char* name, const char* description, const char* category, bool enabled,
                          juce::KeyPress key)
    {
        result.setInfo (Translate (name), Translate (description), category, 0);
        // The command manager does not carry out an inactive command, so the condition given here
        // also blocks the key.
        result.setActive (enabled);
        // The whole key, its text character included.
        result.defaultKeypresses.add (key);
    };
    PresetInfo current;
    if (auto* presets = GetPresetManager())
        presets->GetCurrentPresetInfo (current);
    auto* undo = GetUndoManager();
    const bool dirty = presetState.presetModified;

    switch (commandID)
    {
        case newPresetCommand:
            set ("New Preset", "Create a blank preset", "Presets", true, juce::KeyPress ('n', command, 0)); break;
        case newPresetNoAskCommand:
            set ("New Preset", "Create a blank preset", "Presets", true, juce::KeyPress ('n', command | shift, 0)); break;
        case savePresetCommand:
            set ("Save Preset", "Save the current preset", "Presets", dirty, juce::KeyPress ('s', command, 0)); break;
        case savePresetInPlaceCommand:
            // Saving in place needs a location to save to, so a preset without one stays disabled
            // here even when it is edited.
            set ("Save Preset", "Save the current preset", "Presets", dirty && current.location.isNotEmpty(),
                 juce::KeyPress ('s', command | shift, 0));
            break;
        case undoCommand:
            set ("Undo", "Undo the last operation", "Application", undo != nullptr && undo->canUndo(),
                 juce::KeyPress ('z', command, 0));
            break;
        case redoCommand:
        {
            // Redo is shift and z with the command key on the Mac, and y with the command key
            // elsewhere.
            const bool mac = (juce::SystemStats::getOperatingSystemType() & juce::SystemStats::MacOSX) != 0;
            set ("Redo", "Redo the last undone operation", "Application", undo != nullptr && undo->canRedo(),
                 mac ? juce::KeyPress ('z', command | shift, 0) : juce::KeyPress ('y', command, 0));
            break;
        }
        case showPerformCommand:
            set ("Show/Hide Performance Module", "Show/Hide the perform module.", "Application", true,
                 juce::KeyPress ('2', command, 0));
            break;
        case showLibraryCommand:
            set ("Show/Hide Library", "Show/Hide the library.", "Application", true, juce::KeyPress ('1', command, 0)); break;
        case zoomToFitCommand:
            set ("Zoom to Fit", "Zoom to fit", "Application", true, juce::KeyPress ('`', 0, 0)); break;
        case zoomNormalCommand:
            set ("Zoom to 100%", "Zoom To default of 100%.", "Application", true, juce::KeyPress ('0', 0, 0)); break;
        case zoomInCommand:
            set ("Zoom In", "Zoom in.", "Application", true, juce::KeyPress ('=', command, 0)); break;
        case zoomOutCommand:
            set ("Zoom Out", "Zoom out.", "Application", true, juce::KeyPress ('-', command, 0)); break;
        case nextPresetCommand:
            set ("Next Preset", "Move to next preset.", "Presets", true,
                 juce::KeyPress (juce::KeyPress::rightKey, command, 0));
            break;
        case previousPresetCommand:
            set ("Previous Preset", "Move to the previous preset.", "Presets", true,
                 juce::KeyPress (juce::KeyPress::leftKey, command, 0));
            break;
        case qwertyCommand:
            set ("Show/Hide QWERTY Keyboard", "Show/Hide QWERTY Keyboard.", "Application", true,
                 juce::KeyPress ('k', command, 'k'));
            break;
        case searchBarCommand:
            set ("Highlight Search Bar", "Highlight the Search Bar.", "Application", true, juce::KeyPress ('f', command, 0)); break;
        case showCablesCommand:
            set ("Show/Hide Cables", "Show/Hide all cables.", "Application", true, juce::KeyPress ('d', command, 0)); break;
        default:
            break;
    }
}

// The answer arrives in dialogButtonPressed under the given id, so a new id needs a branch there.
// The attached value travels with it as userData.
void OmbrixInterface::AskToSaveChanges (const juce::String& dialogID, const juce::var& attached)
{
    msgDialog.AskYesNoCancel (dialogID, Translate ("Save Your Changes?"),
                              Translate ("Would you like to save your changes before proceeding?"), {}, {}, {},
                              attached);
}

void OmbrixInterface::AskNewPreset()
{
    AskToSaveChanges ("newDoc", {});
}

void OmbrixInterface::QuitApplication()
{
    // The host's own way of quitting has priority. In a plug-in there is no JUCE application, so
    // without that function nothing happens.
    if (parts.quitApplication)
        parts.quitApplication();
    else if (auto* app = juce::JUCEApplicationBase::getInstance())
        app->systemRequestedQuit();
}

void OmbrixInterface::ShowSaveWindow (bool newPresetAfterwards)
{
    if (auto* presets = GetPresetManager())
        presets->ShowSavePresetWindow (newPresetAfterwards, {}, nullptr);
}

// A known command counts as handled even when the object it needs is missing; false is left for
// ids that are not in the switch.
bool OmbrixInterface::perform (const InvocationInfo& info)
{
    auto* presets = GetPresetManager();
    auto* undo = GetUndoManager();
    switch (info.commandID)
    {
        case newPresetCommand:
            // An edited preset is asked about first; the blank one is then made from the answer to
            // newDoc. The command below skips this question.
            if (presetState.presetModified)
                AskNewPreset();
            else if (presets != nullptr)
                presets->NewPreset();
            return true;
        case newPresetNoAskCommand:
            if (presets != nullptr)
                presets->NewPreset();
            return true;
        case savePresetCommand:
            ShowSaveWindow (false);
            return true;
        case savePresetInPlaceCommand:
        {
            PresetInfo current;
            if (presets != nullptr)
                presets->GetCurrentPresetInfo (current);
            // A preset without a location cannot be written in place and falls back to the save
            // window.
            if (presets != nullptr && current.location.isNotEmpty())
                presets->SavePreset (current);
            else
                ShowSaveWindow (false);
            return true;
        }
        case undoCommand: if (undo != nullptr) undo->undo(); return true;
        case redoCommand: if (undo != nullptr) undo->redo(); return true;
        case showPerformCommand: TogglePerformPanel(); return true;
        case showLibraryCommand: ShowLibrary (! IsLibraryShowing()); return true;
        case zoomToFitCommand: if (viewport != nullptr) viewport->ZoomToFit (CabinetMgrViewport::fitBoth); return true;
        case zoomNormalCommand: if (viewport != nullptr) viewport->ZoomToFit (CabinetMgrViewport::fitNormal); return true;
        case zoomInCommand:
            // Stops at the same limits as the mouse wheel: 145 becomes 150 here, and 35 becomes 30
            // in the case below.
            if (viewport != nullptr)
                viewport->SetZoomPercent (juce::jmin (viewport->GetZoomPercent() + 10, 150));
            return true;
        case zoomOutCommand:
            if (viewport != nullptr)
                viewport->SetZoomPercent (juce::jmax (viewport->GetZoomPercent() - 10, 30));
            return true;
        case nextPresetCommand: if (presets != nullptr) presets->StepPreset (1); return true;
        case previousPresetCommand: if (presets != nullptr) presets->StepPreset (-1); return true;
        case qwertyCommand: ToggleQwertyKeyboard(); return true;
        case searchBarCommand:
            // The library has to be on screen, with its first tab chosen, before the search field
            // can take the keyboard focus.
            if (! IsLibraryShowing())
                ShowLibrary (true);
            if (libraryPanel != nullptr)
            {
                libraryPanel->SelectTab (0);
                libraryPanel->FocusSearchField();
            }
            return true;
        case showCablesCommand:
            if (auto* cables = CabinetMgr::CableMgrOf (objects))
                ShowCables (! cables->IsShowingCables());
            return true;
        default:
            return false;
    }
}

//==============================================================================
// Toolbar, presets and the undo manager

void OmbrixInterface::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Serves three kinds of sender: toolbar items, told apart by their item id, then the preset
    // manager and the undo manager.
    auto* presets = GetPresetManager();
    auto* undo = GetUndoManager();

    // The popup slider is no toolbar item, so its message is treated as one from the transparency
    // button it belongs to.
    if (auto* transparency = ToolbarItem<CustomTransparencyButton> (MainToolbarItemFactory::transparency);
        transparency != nullptr && source == &transparency->GetPopupSlider())
    {
        source = transparency;
    }

    if (auto* item = dynamic_cast<juce::ToolbarItemComponent*> (source))
    {
        // Held during the click, the command key skips the question for New Preset and saves in
        // place for Save Preset.
        const bool ctrl = juce::ModifierKeys::currentModifiers.isCommandDown();
        switch (item->getItemId())
        {
            case MainToolbarItemFactory::newPreset:
                if (presetState.presetModified && ! ctrl)
                    AskNewPreset();
                else if (presets != nullptr)
                    presets->NewPreset();
                break;
            case MainToolbarItemFactory::loadPreset:
            {
                juce::FileChooser chooser ("Choose a file to open...", juce::File::getCurrentWorkingDirectory(),
                                           "*.ombrixpreset");
                if (chooser.browseForFileToOpen() && presets != nullptr)
                    presets->LoadPresetFile (chooser.getResult().getFullPathName(), true);
                break;
            }
            case MainToolbarItemFactory::savePreset:
            {
                PresetInfo current;
                if (presets != nullptr)
                    presets->GetCurrentPresetInfo (current);
                if (ctrl && presets != nullptr && current.location.isNotEmpty())
                    presets->SavePreset (current);
                else
                    ShowSaveWindow (false);
                break;
            }
            case MainToolbarItemFactory::presetDisplay:
                // A click while the list is open does not ask for a second one.
                if (presets != nullptr && ! presets->IsPresetListShowing())
                    presets->ShowPresetList (item, 0);
                break;
            case MainToolbarItemFactory::previousPreset: if (presets != nullptr) presets->StepPreset (-1); break;
            case MainToolbarItemFactory::nextPreset: if (presets != nullptr) presets->StepPreset (1); break;
            case MainToolbarItemFactory::undo: if (undo != nullptr) undo->undo(); break;
            case MainToolbarItemFactory::redo: if (undo != nullptr) undo->redo(); break;
            case MainToolbarItemFactory::zoom:
                if (auto* button = dynamic_cast<CustomToolbarButton*> (item); button != nullptr && viewport != nullptr)
                {
                    // Set just for the time that ShowZoomMenu runs, and taken back when it
                    // returns.
                    button->keepPushed = true;
                    viewport->ShowZoomMenu (button->localPointToGlobal (juce::Point<int> (0, button->getHeight())));
                    button->keepPushed = false;
                }
                break;
            case MainToolbarItemFactory::settings:
                if (preferencesPanel != nullptr)
                    preferencesPanel->Show();
                break;
            case MainToolbarItemFactory::transparency:
                if (auto* button = dynamic_cast<CustomTransparencyButton*> (item))
                {
                    // The slider value is used directly as the level, held within 0 to 1.
                    const float level = (float) juce::jlimit (0.0, 1.0, button->GetPopupSlider().GetValue());
                    if (auto* cables = CabinetMgr::CableMgrOf (objects))
                    {
                        cables->SetTransparencyLevel (level);
                        // As with the cable colour, the level goes into the cable settings only in
                        // a stand-alone program.
                        if (standalone)
                            cables->GetCableSettingsForChange().TransparencyLevel = level;
                        cables->UpdateCablePositions();
                    }
                }
                break;
            case MainToolbarItemFactory::cableColour:
                if (auto* picker = dynamic_cast<CustomToolbarColorPicker*> (item))
                    if (auto* cables = CabinetMgr::CableMgrOf (objects))
                        cables->SetNewCableColour (picker->circle.randomColour, picker->circle.colour);
                break;
            case MainToolbarItemFactory::showCables:
                if (auto* cables = CabinetMgr::CableMgrOf (objects))
                    ShowCables (! cables->IsShowingCables());
                break;
            case MainToolbarItemFactory::showLibrary: ShowLibrary (! IsLibraryShowing()); break;
            case MainToolbarItemFactory::showPerformer: TogglePerformPanel(); break;
            case MainToolbarItemFactory::tempo:
                if (auto* tempo = dynamic_cast<ToolbarTempoControl*> (item))
                    if (auto* io = dynamic_cast<IOModule*> (cabinetMgr != nullptr ? cabinetMgr->GetIOModule() : nullptr))
                        io->SetTempo (tempo->GetTempo());
                break;
            case MainToolbarItemFactory::qwertyKeyboard: ToggleQwertyKeyboard(); break;
            case MainToolbarItemFactory::help:
                if (parts.openInBrowser)
                    parts.openInBrowser (GetUserGuideURL());
                else
                    PageOpener::Open (GetUserGuideURL().toString (true));
                break;
            case MainToolbarItemFactory::logo:
                if (parts.showAboutBox)
                {
                    parts.showAboutBox (*this);
                }
                else
                {
                    // Made at the first click and then kept for later ones until the destructor.
                    if (aboutBox == nullptr)
                        aboutBox = std::make_unique<AboutBox> (objects);
                    aboutBox->Show();
                }
                break;
            default:
                break;
        }
        return;
    }

    if (presets != nullptr && source == presets)
    {
        // ignoreNextPresetChange lets one message from the preset manager pass without clearing
        // the edited flag. It is reset below in either case, so the next message counts again.
        if (! ignoreNextPresetChange)
        {
            presetState.skipNextUndoDirty = false;
            presetState.presetModified = false;
        }
        ignoreNextPresetChange = false;
        if (standalone)
        {
            // Noted for ReloadLastPreset, so that a later stand-alone session can begin with this
            // preset; the user's setting must allow it.
            auto* settings = GetOmbrixSettingsIfActive();
            if (settings != nullptr && settings->LoadLastPresetStandalone)
                settings->LastPresetLoadedForStandalone = presets->GetCurrentPresetLocation();
        }
        UpdatePresetDisplay();
        return;
    }

    if (undo != nullptr && source == undo)
    {
        // The flag covers a single undo message: that change passes without marking the preset as
        // edited, and the following one counts again.
        const bool skip = presetState.skipNextUndoDirty;
        presetState.skipNextUndoDirty = false;
        if (! skip)
        {
            presetState.presetModified = true;
            RenewUndoTips();
        }
        UpdatePresetDisplay();
    }
}

// Writes the name of the next step and its key into both tips and disables a button that has
// nothing to do. If either button is missing, neither is changed.
void OmbrixInterface::RenewUndoTips()
{
    auto* undoButton = ToolbarItem<CustomToolbarButton> (MainToolbarItemFactory::undo);
    auto* redoButton = ToolbarItem<CustomToolbarButton> (MainToolbarItemFactory::redo);
    auto* undo = GetUndoManager();
    if (undoButton == nullptr || redoButton == nullptr || undo == nullptr)
        return;

    // Takes the command's first default key and not a key the user has assigned. Without a default
    // the tip has no key part.
    auto keyText = [this] (int commandID) -> juce::String
    {
        const auto* info = commandManager.getCommandForID (commandID);
        if (info == nullptr || info->defaultKeypresses.isEmpty())
            return {};
        return " (" + info->defaultKeypresses.getReference (0).getTextDescription() + ")";
    };
    const auto undoKey = keyText (undoCommand);
    // For a step described as Add Empty Cabinet the tip reads Undo Add Empty Cabinet, followed by
    // the key in brackets. With nothing to undo, just the key part is left.
    undoButton->SetTipText (undo->canUndo() ? Translate ("Undo") + " " + undo->getUndoDescription() + undoKey : undoKey);
    undoButton->setEnabled (undo->canUndo());
    const auto redoKey = keyText (redoCommand);
    redoButton->SetTipText (undo->canRedo() ? Translate ("Redo") + " " + undo->getRedoDescription() + redoKey : redoKey);
    redoButton->setEnabled (undo->canRedo());
}

// Brings the preset name, the edited mark and the favourite star up to date from the preset
// manager and presetState. Code that changes either of them calls this afterwards, since the
// display does not watch them.
void OmbrixInterface::UpdatePresetDisplay()
{
    auto* display = ToolbarItem<ToolbarPresetDisplay> (MainToolbarItemFactory::presetDisplay);
    if (display == nullptr)
        return;

    PresetInfo current;
    auto* presets = GetPresetManager();
    if (presets != nullptr)
        presets->GetCurrentPresetInfo (current);
    auto text = current.displayName;
    bool favourite = false;
    // A main preset id means that the current entry is a variation, which is looked up by the main
    // preset's id together with its own name. A plain preset is looked up by its own id alone.
    if (current.mainPresetID.isNotEmpty())
    {
        favourite = presets != nullptr && presets->IsFavoritePreset (current.mainPresetID, current.displayName);
    }
    else
    {
        favourite = presets != nullptr && presets->IsFavoritePreset (current.presetID, {});
        // This asterisk is part of the name text; the edited flag goes to the display separately.
        if (current.bIsEditedFactoryPreset)
            text << "*";
    }

    if (display->edited != presetState.presetModified)
    {
        display->edited = presetState.presetModified;
        display->repaint();
    }
    display->SetLabelText (text);

    // The star is made anew each time, as its pictures and tooltip depend on the favourite state.
    // The assignment deletes the old button, which thereby also leaves the display.
    if (favouriteButton != nullptr)
        favouriteButton->removeListener (this);
    favouriteButton = CreateFavouriteButton (favourite);
    display->addAndMakeVisible (*favouriteButton);
    // Placed here as well, without waiting for the next resized, by the same formula: in a display
    // 37 high the top is 18 - 6 - 1 = 11.
    favouriteButton->setBounds (2, display->getHeight() / 2 - 13 / 2 - 1, 13, 13);
    favouriteButton->addListener (this);
    // Without a location the star cannot be clicked; buttonClicked makes the same test.
    favouriteButton->setEnabled (current.location.isNotEmpty());
}

std::unique_ptr<juce::DrawableButton> OmbrixInterface::CreateFavouriteButton (bool favourite) const
{
    auto button = std::make_unique<juce::DrawableButton> ("fav", juce::DrawableButton::ImageStretched);
    button->setEdgeIndent (3);
    button->setSize (15, 15);
    // The pressed picture shows what the click leads to: gray when it removes the favourite,
    // yellow when it sets it.
    std::unique_ptr<juce::Drawable> normal, over, down;
    if (favourite)
    {
        normal = StarDrawable ("#fde500", {});
        over = StarDrawable ("#96871e", {});
        down = StarDrawable ("gray", {});
        button->setTooltip ("Unfavorite");
    }
    else
    {
        normal = StarDrawable ("#333", "gray");
        over = StarDrawable ("gray", {});
        down = StarDrawable ("#fde500", {});
        button->setTooltip ("Set As Favorite");
    }
    // setImages makes its own copies, so the local drawables may be deleted on return.
    button->setImages (normal.get(), over.get(), down.get());
    return button;
}

void OmbrixInterface::buttonClicked (juce::Button* button)
{
    auto* presets = GetPresetManager();
    if (button != favouriteButton.get() || presets == nullptr)
        return;
    PresetInfo current;
    presets->GetCurrentPresetInfo (current);
    if (current.location.isEmpty())
        return;
    const bool variation = current.mainPresetID.isNotEmpty();
    // The state is read again from the manager, by the same rule as in UpdatePresetDisplay, and
    // then reversed. The button itself holds no state to rely on.
    const bool favourite = variation ? presets->IsFavoritePreset (current.mainPresetID, current.displayName)
                                     : presets->IsFavoritePreset (current.presetID, {});
    presets->SetPresetFavorite (current, ! favourite);
}

void OmbrixInterface::mouseUp (const juce::MouseEvent& e)
{
    if (cabinetMgr == nullptr)
        return;
    // A click on the free area drops the selection with either mouse button; just the popup click
    // goes on to the menu.
    cabinetMgr->DeselectAllCabinets();
    cabinetMgr->DeselectAllModules();
    if (! e.mods.isPopupMenu())
        return;

    auto menu = BuildAddMenu();
    const auto screen = localPointToGlobal (e.getPosition());
    // The menu runs its own message loop, in which this component may be deleted. The pointer then
    // reads null and the choice is dropped.
    juce::Component::SafePointer<OmbrixInterface> self (this);
    const int result = menu.showMenu (juce::PopupMenu::Options().withTargetScreenArea ({ screen.x, screen.y, 1, 1 }));
    if (self != nullptr)
        PerformAddMenuChoice (result);
}

juce::PopupMenu OmbrixInterface::BuildAddMenu()
{
    juce::PopupMenu menu;
    if (cabinetMgr == nullptr)
        return menu;
    menu.addSubMenu (Translate ("Add Module..."), cabinetMgr->BuildAddModuleMenu());
    juce::PopupMenu::Item addCabinet (Translate ("Add Empty Cabinet"));
    // PerformAddMenuChoice knows this entry by the id 2; it takes ids from 1000 up as modules.
    addCabinet.itemID = 2;
    if (const auto* info = commandManager.getCommandForID (CabinetMgr::addEmptyCabinetCommand);
        info != nullptr && ! info->defaultKeypresses.isEmpty())
        addCabinet.shortcutKeyDescription = info->defaultKeypresses.getReference (0).getTextDescription();
    menu.addItem (addCabinet);
    return menu;
}

void OmbrixInterface::PerformAddMenuChoice (int result)
{
    // A dismissed menu gives 0. That and the other ids below 1000, except 2, end here before an
    // undo step is begun.
    if (cabinetMgr == nullptr || (result != 2 && result < 1000))
        return;
    // Starts a new undo step, so that this choice is not joined to the operation before it.
    cabinetMgr->GetUndoManager().beginNewTransaction (Translate ("Add Empty Cabinet"));
    // A module chosen from the menu goes with a new cabinet, so one is added in both cases. A
    // result of 1003 then passes the text 3 to AddModuleFromCatalog.
    cabinetMgr->AddCabinet (-1, true);
    if (result >= 1000)
        cabinetMgr->AddModuleFromCatalog (juce::String (result - 1000));
}

//==============================================================================
// File drops and library drags

bool OmbrixInterface::isInterestedInFileDrag (const juce::StringArray& files)
{
    return fileDrops->IsInterestedInFileDrag (files);
}

void OmbrixInterface::filesDropped (const juce::StringArray& files, int, int)
{
    fileDrops->FilesDropped (files);
}

bool OmbrixInterface::OnLoadFile (const juce::String& path)
{
    return fileDrops->OnLoadFile (path);
}

const juce::String& OmbrixInterface::GetImportZipPath() const noexcept
{
    return fileDrops->GetImportZipPath();
}

bool OmbrixInterface::IsLibraryDragActive() const noexcept
{
    return fileDrops->IsLibraryDragActive();
}

bool OmbrixInterface::isInterestedInDragSource (const SourceDetails& details)
{
    return fileDrops->IsInterestedInDragSource (details);
}

void OmbrixInterface::itemDragEnter (const SourceDetails& details)
{
    fileDrops->ItemDragEnter (details);
}

void OmbrixInterface::itemDragMove (const SourceDetails& details)
{
    fileDrops->ItemDragMove (details);
}

void OmbrixInterface::itemDragExit (const SourceDetails& details)
{
    fileDrops->ItemDragExit (details);
}

void OmbrixInterface::itemDropped (const SourceDetails& details)
{
    fileDrops->ItemDropped (details);
}

//==============================================================================
// Project state and pending work

void OmbrixInterface::handleAsyncUpdate()
{
    OmbrixPrefs::GetInstance();
    // Several requests can share one async update, so each kind of work has its own flag. The flag
    // is cleared before the work starts, so a request made meanwhile stays pending. The project
    // comes first, and a waiting program change then acts on the restored state.
    if (projectStreamPending)
    {
        projectStreamPending = false;
        if (projectStream != nullptr)
        {
            RestoreProjectState (*projectStream);
            projectStream.reset();
        }
    }
    if (firstPaintPending)
    {
        firstPaintPending = false;
        ShowNotification();
    }
    if (focusRequestPending)
    {
        focusRequestPending = false;
        // The focus can be taken only by a component that is showing; otherwise the request is
        // dropped and not tried again.
        if (isShowing())
            grabKeyboardFocus();
    }
    if (programChangePending)
    {
        programChangePending = false;
        ProgramChange (programChangeNumber, programChangeAsk);
    }
    if (updateCheckPending)
    {
        updateCheckPending = false;
        // The host may leave this question out; the host state is saved in either case.
        if (parts.askToUpdateSoftware)
            parts.askToUpdateSoftware();
        SaveHostState();
    }
    if (restoreLastPresetPending)
    {
        restoreLastPresetPending = false;
        projectState->ReloadLastPreset();
    }
}

bool OmbrixInterface::RestoreProjectState (juce::InputStream& stream)
{
    return projectState->RestoreProjectState (stream);
}

void OmbrixInterface::ProgramChange (int program, bool askWhenDirty)
{
    projectState->ProgramChange (program, askWhenDirty);
}

void OmbrixInterface::SaveHostState()
{
    projectState->SaveHostState();
}

//==============================================================================
// Web status, notifications and dialog answers

void OmbrixInterface::ShowNotification()
{
    webStatus->ShowNotification();
}

// The preferences, the web client, its catalog, the notice window and the viewport report through
// this one callback, told apart by their text alone.
void OmbrixInterface::actionListenerCallback (const juce::String& message)
{
    webStatus->HandleMessage (message);
}

// Carries out the answer to a question, chosen by the id under which it was asked. Cancel is
// neither yes nor no and so changes nothing.
bool OmbrixInterface::dialogButtonPressed (const juce::String& dialogID, int result)
{
    auto* presets = GetPresetManager();
    auto* web = OmbrixWeb::GetInstance();
    const bool yes = result == SafeMsgDialog::resultYes, no = result == SafeMsgDialog::resultNo;
    // Copied at the start, because a branch may open another dialog that puts its own value there.
    const auto attached = msgDialog.userData;

    if (dialogID == "newDoc")
    {
        if (yes)
            ShowSaveWindow (true);
        else if (no && presets != nullptr)
            presets->NewPreset();
    }
    else if (dialogID == "delete-item")
    {
        // The attached text names the product; an empty one removes nothing.
        if (yes && attached.toString().isNotEmpty())
            web->GetCatalog().RemoveProduct (attached.toString(), true);
    }
    else if (dialogID == "quitSave")
    {
        if (yes)
            ShowSaveWindow (false);
        else if (no)
            QuitApplication();
    }
    else if (dialogID == "droppedPresetFile" || dialogID == "programChangeSwitchDirty")
    {
        if (yes)
            ShowSaveWindow (false);
        else if (no && presets != nullptr)
        {
            // Here the edits are given up. The blank preset and the cleared flags come before the
            // load, so that the load does not start from an edited preset. The attached value is a
            // path for a dropped file and a preset number for a program change.
            presets->NewPreset();
            presetState.skipNextUndoDirty = false;
            presetState.presetModified = false;
            if (dialogID == "droppedPresetFile")
                presets->LoadPresetFile (attached.toString(), true);
            else
                presets->SelectPreset ((int) attached);
        }
    }
    else if (dialogID == "unlearnall")
    {
        if (yes)
            if (auto* mappings = GetControlMappingManager())
            {
                // Begun before UnlearnAll, so that its changes do not join the undo step that came
                // before.
                if (auto* undo = GetUndoManager())
                    undo->beginNewTransaction (Translate ("Unlearn MIDI"));
                mappings->UnlearnAll();
            }
    }
    else if (dialogID == "askToDownloadModule")
    {
        if (yes)
            web->GetCatalog().QueueNeededDownloads (false);
        else if (no)
            web->GetCatalog().QueueNeededDownloads (true);
    }
    else if (dialogID == "updateSoftwareNeeded")
    {
        if (yes)
        {
            const juce::URL page (web->GetBaseURL() + "/my/library");
            if (parts.openInBrowser)
                parts.openInBrowser (page);
            else
                web->OpenServicePage (page.toString (false));
        }
    }
    else if (dialogID == "delModuleFiles")
    {
        if (yes)
            web->DeleteAllModuleFiles (true, false);
    }
    else if (dialogID == "importPresetName")
    {
        // This dialog is answered with Ok and not with yes, so it tests the result itself.
        if (result == SafeMsgDialog::resultOk)
            fileDrops->ImportPresetCollection();
    }
    // Ids without a branch get true as well.
    return true;
}
