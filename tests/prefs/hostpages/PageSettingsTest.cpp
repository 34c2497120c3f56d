/*
 * Clicks real toggles, boxes, a slider and a button on the settings pages and compares three
 * places with the expected value: the host settings file, the live settings object and what the
 * main component or the rack was given. A table drives the toggles, and its test runs once with
 * the gate open and once with it closed. Each row starts from fresh defaults, because the prefs
 * singleton, the file and the cable layer's copy would otherwise carry one click into the next.
 * The remaining tests set the live settings first and build the page afterwards.
 */
#include "HostPagesFixture.h"
#include "prefs/hostpages/CablePrefPage.h"
#include "prefs/hostpages/GeneralPrefs.h"
#include "prefs/hostpages/InterfacePrefs.h"
#include "runtime/rack/CableMgr.h"
#include <map>

// Each toggle of the General, Interface and Cables pages, clicked in a real
// window, against the key the host settings file holds afterwards; with the
// host settings' gate open and closed.
namespace PageSettingsTests
{
    enum class TPage { general, interface, cables };

    struct TRow
    {
        TPage page;
        const char* control;
        const char* key;
        const char* stored;   // the file's value after one click from the defaults
    };

    // A click flips the default, so "0" marks a setting that starts on and "1" one that starts
    // off; changing a default means changing its row. The control string goes to Child as it
    // stands, so its spelling has to follow the page's.
    const TRow rows[] = {
        { TPage::general, "Add Undo On Mouse Edits Of Controls", "AddUndoForControls", "0" },
        { TPage::general, "askToSavePresets", "bAskToSavePresets", "0" },
        { TPage::general, "Log File", "LoggingOn", "0" },
        { TPage::interface, "Library Right", "LibraryOnLeft", "0" },
        { TPage::interface, "Center Value", "DoubleClickToEdit", "0" },
        { TPage::interface, "Hidef Mode", "HiDefMode", "1" },
        { TPage::interface, "Show Tooltips on Change", "bShowTooltipsWhenAdjustingAControl", "1" },
        { TPage::interface, "Mouse Wheeel Moves Control Option", "bMouseWheelingOverControlsAdjustsValue", "1" },
        { TPage::interface, "ProgramChangesToPreset", "bProgramChangesChangePresets", "0" },
        { TPage::interface, "delayPlayUntilMeasure", "bDelayPlayUntilMeasure", "0" },
        { TPage::interface, "auto align new cabs", "bAutoAlignNewCabinets", "1" },
        { TPage::interface, "Show Tooltips On Mouse Down", "bShowTooltipsOnMouseDown", "0" },
        { TPage::interface, "Allow Dragging From Any Part Of Module", "bAllowDraggingOfModulesFromAnySpot", "1" },
        { TPage::cables, "3DCables", "3DCables", "0" },
        { TPage::cables, "Draw Shadow", "CableShadows", "0" },
        { TPage::cables, "Animate Cables", "AnimateCables", "0" },
        { TPage::cables, "Move Cables Away", "CablesMoveAway", "1" },
        { TPage::cables, "Enable Animations", "bDoJackPlatterAnimations", "0" },
        { TPage::cables, "hideCablesDuringModuleDrag", "HideCablesDuringModuleDrag", "0" },
        { TPage::cables, "All But Current", "TransButCurModule", "1" },
        { TPage::cables, "All Cables", "TransButCurJack", "0" },
    };

    class PageSettingsTest : public HostPagesFixture, public ::testing::WithParamInterface<bool> {};

    // The switch has no default branch, so a compiler that checks enum switches can point out a
    // page added without a case. The empty pointer is reached only by a value outside the enum.
    std::unique_ptr<juce::Component> MakePage (TPage page, OmbrixObjects* record)
    {
        switch (page)
        {
            case TPage::general:   return std::make_unique<GeneralPrefs> (record);
            case TPage::interface: return std::make_unique<InterfacePrefs> (record);
            case TPage::cables:    return std::make_unique<CablePrefPage> (record);
        }
        return {};
    }

    TEST_P (PageSettingsTest, EachToggleWritesItsKey)
    {
        const bool gateOpen = GetParam();
        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.control);
            OmbrixPrefs::DeleteInstance();
            HostSettingsFile().deleteFile();
            OpenGate (gateOpen);
            auto* layer = rack->GetCableMgr();
            // The rack lives through the whole loop, so its cable settings are put back by hand;
            // dropping the prefs instance and the file does not replace this copy.
            layer->GetCableSettingsForChange() = CableSettings();

            auto page = MakePage (row.page, &record);
            Show (page);
            // Read after the page is built and shown, so that only the click can account for a
            // difference. With the gate closed, "3DCables" must still read as it did here, while
            // "Log File" must read "0" in both runs.
            const auto before = Stored (row.key);
            auto& toggle = Child<juce::ToggleButton> (*page, row.control);
            Click (toggle);

            // The cable toggles write the settings the layer uses: the host
            // block behind an open gate, the layer's own copy behind a closed one.
            const bool reachesFile = row.page != TPage::cables || gateOpen;
            EXPECT_EQ (Stored (row.key), reachesFile ? juce::String (row.stored) : before);
            if (row.page == TPage::cables)
            {
                // Maps a row's file key to the field it stands for. A cable row whose key is not
                // listed makes at() throw, so a new one needs an entry here too.
                const std::map<juce::String, bool CableSettings::*> fields {
                    { "3DCables", &CableSettings::b3DCables }, { "CableShadows", &CableSettings::CableShadows },
                    { "AnimateCables", &CableSettings::AnimateCables }, { "CablesMoveAway", &CableSettings::CablesMoveAway },
                    { "bDoJackPlatterAnimations", &CableSettings::bDoJackPlatterAnimations },
                    { "HideCablesDuringModuleDrag", &CableSettings::HideCablesDuringModuleDrag },
                    { "TransButCurModule", &CableSettings::TransButCurModule }, { "TransButCurJack", &CableSettings::TransButCurJack } };
                // The layer draws from its own copy, which follows the click either way.
                EXPECT_EQ (layer->GetCableSettings().*fields.at (row.key), juce::String (row.stored) == "1");
            }
            page.reset();
        }
        // The screen-changing settings went to the main component at once.
        EXPECT_EQ (host->layoutApplied, 1);
        // The host's counters are not reset between rows, so 1 means a single call over the whole
        // table, whichever way the gate stands.
        EXPECT_EQ (host->scaleApplied, 1);
    }

    INSTANTIATE_TEST_SUITE_P (Gate, PageSettingsTest, ::testing::Values (true, false),
                              [] (const auto& info) { return info.param ? std::string ("Open") : std::string ("Closed"); });

    TEST_F (HostPagesFixture, InterfaceBoxesSliderAndRefresh)
    {
        auto& s = OmbrixPrefs::GetInstance()->settings;
        s.KnobStyle = juce::Slider::LinearBar;     // none of the three: the box keeps no selection
        s.tooltipDelayMils = 5000;
        s.CabinetTheme = "Steel";
        auto page = std::make_unique<InterfacePrefs> (&record);
        Show (page);
        auto& knob = Child<juce::ComboBox> (*page, "Knob Style");
        auto& theme = Child<juce::ComboBox> (*page, "Cabinet Theme");
        auto& delay = Child<juce::Slider> (*page, "Tooltip delay time");
        EXPECT_EQ (knob.getSelectedItemIndex(), -1);
        EXPECT_EQ (delay.getValue(), 2000.0);           // shown clamped, stored as it was
        EXPECT_EQ (s.tooltipDelayMils, 5000);
        s.tooltipDelayMils = 3;
        // The slider follows the settings only when told to. The 3 stored above is then shown as
        // 10, the lower end, as 5000 was shown as 2000, the upper end.
        page->RefreshFromSettings();
        EXPECT_EQ (delay.getValue(), 10.0);
        EXPECT_EQ (theme.getNumItems(), 10);
        EXPECT_EQ (theme.getText(), "Steel");
        // The stored theme reaches the rack again through the box's async change.
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return rack->GetCabinetSkinName() == "Steel"; }));

        // Combo box ids start at 1, since 0 means no selection. The synchronous notification runs
        // the page's handler inside this call, so the checks below need no message loop.
        theme.setSelectedId (1, juce::sendNotificationSync);
        EXPECT_EQ (s.CabinetTheme, "Black Gloss");
        EXPECT_EQ (rack->GetCabinetSkinName(), "Black Gloss");

        struct TKnob { int index; int style; const char* stored; };
        // The file gets the box's index as text, not the slider style's enum value. The order 1,
        // 2, 0 makes every step a real change from the empty selection onwards; choosing the
        // current item again would notify nobody.
        for (auto k : { TKnob { 1, juce::Slider::RotaryHorizontalDrag, "1" }, TKnob { 2, juce::Slider::Rotary, "2" },
                        TKnob { 0, juce::Slider::RotaryVerticalDrag, "0" } })
        {
            knob.setSelectedItemIndex (k.index, juce::sendNotificationSync);
            EXPECT_EQ (s.KnobStyle, k.style);
            EXPECT_EQ (Stored ("KnobStyle"), k.stored);
        }

        // The delay goes through the main component, which stores it only
        // behind an open gate.
        for (bool open : { false, true })
        {
            OpenGate (open);
            // 700 is neither slider value, so a delay that was not stored shows up as 700. The two
            // passes use different delays because a slider set to the value it already has sends
            // no change.
            s.tooltipDelayMils = 700;
            delay.setValue (open ? 1230.0 : 450.0, juce::sendNotificationSync);
            EXPECT_EQ (host->tooltipDelay, open ? 1230 : 450);
            EXPECT_EQ (s.tooltipDelayMils, open ? 1230 : 700);
        }
    }

    TEST_F (HostPagesFixture, WindowSizeButtonResizesTheDocumentWindowAroundTheHost)
    {
        juce::DocumentWindow frame ("host", juce::Colours::black, 0);
        frame.setUsingNativeTitleBar (false);
        // Both sides differ from the expected 1265 by 700, so the wait below cannot succeed before
        // the button has acted.
        frame.setBounds (60, 60, 600, 400);
        // A component has one parent at a time, so the host leaves the fixture's window first. The
        // frame does not own it, and false keeps the frame at 600 by 400 instead of fitting it to
        // the host.
        window.removeChildComponent (host);
        frame.setContentNonOwned (host, false);
        auto page = std::make_unique<InterfacePrefs> (&record);
        // The page is never put in a window and receives nothing but the record. triggerClick
        // posts the click, hence the pumping.
        Child<juce::TextButton> (*page, "SetDefaultWindowSize").triggerClick();
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return frame.getWidth() == 1265; }));
        EXPECT_EQ (frame.getHeight(), 700);
        // Detaches the host before the frame is destroyed; the host itself lives on.
        frame.clearContentComponent();
    }
}
