// The preset search header: its collection box across refills, the radio
// type buttons, the variations button and pin, and the messages each sends.

#include "presetbrowser/PresetBrowserTestSupport.h"
#include "host/ui/SearchEditBox.h"

using namespace PresetBrowserTests;

namespace
{
juce::StringArray ItemTexts (juce::ComboBox& box)
{
    juce::StringArray texts;
    for (int i = 0; i < box.getNumItems(); ++i)
        texts.add (juce::String (box.getItemId (i)) + ":" + box.getItemText (i));
    return texts;
}
}

TEST (PresetSearchHeader, CollectionBoxKeepsThePreviousCollectionOrFallsBackToAll)
{
    TestWindow window (400, 200);
    OmbrixObjects record;
    PresetSearchHeader header (&record);
    auto& box = header.GetCollectionDrop();
    EXPECT_EQ (box.getText(), "<All>");

    struct Case
    {
        const char* what;
        juce::String pendingBefore;
        juce::String picked; // chosen in the box before the refill
        juce::StringArray names;
        juce::StringArray items;
        juce::String shown, current;
    };
    const Case cases[] = {
        { "empty list", {}, {}, {}, { "1:<All Collections>" }, "<All Collections>", "" },
        { "name set while hidden", "Mine", {}, { "User Presets", "Mine" },
          { "1:<All Collections>", "2:User Presets", "3:Mine" }, "Mine", "Mine" },
        { "the shown one is kept", {}, {}, { "Mine", "Zeta" }, { "1:<All Collections>", "2:Mine", "3:Zeta" }, "Mine", "Mine" },
        { "the one picked since is kept", {}, "Zeta", { "Mine", "Zeta" }, { "1:<All Collections>", "2:Mine", "3:Zeta" }, "Zeta", "Zeta" },
        { "gone: back to all", {}, {}, { "Mine" }, { "1:<All Collections>", "2:Mine" }, "<All Collections>", "" },
        { "an empty name keeps its id", "Zeta", {}, { "A", "", "Zeta" }, { "1:<All Collections>", "2:A", "4:Zeta" }, "Zeta", "Zeta" },
        { "not among the names", "Gone", {}, { "A" }, { "1:<All Collections>", "2:A" }, "<All Collections>", "" },
    };
    for (const auto& c : cases)
    {
        if (c.pendingBefore.isNotEmpty())
        {
            // Not showing: the name only waits for the next refill.
            header.SetCurrentCollection (c.pendingBefore);
            EXPECT_EQ (header.GetCurrentCollection(), c.pendingBefore) << c.what;
        }
        if (c.picked.isNotEmpty())
        {
            // Picked by the author in the header on the screen, which then
            // gives the search field the focus.
            window.addAndMakeVisible (header);
            for (int i = 0; i < box.getNumItems(); ++i)
                if (box.getItemText (i) == c.picked)
                    box.setSelectedItemIndex (i, juce::sendNotificationSync);
            window.removeChildComponent (&header);
        }
        header.SetCollections (c.names);
        EXPECT_EQ (ItemTexts (box), c.items) << c.what;
        EXPECT_EQ (box.getText(), c.shown) << c.what;
        EXPECT_EQ (header.GetCurrentCollection(), c.current) << c.what;
    }
}

TEST (PresetSearchHeader, ButtonsSendTheirMessagesAndKeepTheirStates)
{
    TestWindow window (400, 200);
    OmbrixObjects record;
    PresetSearchHeader header (&record);
    window.addAndMakeVisible (header);
    header.setBounds (0, 0, 160, 93);
    ActionLog log (header);
    const bool pinBefore = OmbrixPrefs::GetInstance()->settings.bPinPresetDrop;
    OmbrixPrefs::GetInstance()->settings.bPinPresetDrop = false;

    EXPECT_EQ (header.GetSearchBox().getBounds(), juce::Rectangle<int> (0, 68, 160, 24));
    EXPECT_EQ (header.GetCollectionDrop().getBounds(), juce::Rectangle<int> (1, 0, 158, 20));
    EXPECT_TRUE (header.GetAllButton().getToggleState());

    // The type buttons are a radio group: exactly one is on.
    struct TypeCase { juce::TextButton* button; const char* message; };
    const TypeCase types[] = { { &header.GetFxButton(), "show_presets_fx" },
                               { &header.GetInstButton(), "show_presets_insts" },
                               { &header.GetAllButton(), "show_presets_all" } };
    for (const auto& t : types)
    {
        log.messages.clear();
        Click (*t.button, { 10, 10 });
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return log.messages.contains (t.message); }, 2000)) << t.message;
        int on = 0;
        for (auto* b : { &header.GetAllButton(), &header.GetFxButton(), &header.GetInstButton() })
            on += b->getToggleState() ? 1 : 0;
        EXPECT_EQ (on, 1);
        EXPECT_TRUE (t.button->getToggleState());
    }

    // Variations: off at first in a client (no host component); the message
    // names the state before the click; without active host settings it is
    // not stored.
    ASSERT_EQ (GetOmbrixSettingsIfActive(), nullptr);
    const bool storedBefore = OmbrixPrefs::GetInstance()->settings.bShowVariations;
    auto& variations = header.GetVariationsButton();
    EXPECT_FALSE (variations.getToggleState());
    log.messages.clear();
    Click (variations, { 10, 10 });
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return log.messages.size() == 1; }, 2000));
    EXPECT_EQ (log.messages[0], "hide_variations");
    EXPECT_TRUE (variations.getToggleState());
    Click (variations, { 10, 10 });
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return log.messages.size() == 2; }, 2000));
    EXPECT_EQ (log.messages[1], "show_variations");
    EXPECT_FALSE (variations.getToggleState());
    EXPECT_EQ (OmbrixPrefs::GetInstance()->settings.bShowVariations, storedBefore);

    // Refresh sends its message; the pin stores its state and no message.
    log.messages.clear();
    Click (header.GetRefreshButton(), { 10, 10 });
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return log.messages.contains ("refresh_presets"); }, 2000));
    log.messages.clear();
    Click (header.GetPinToggle(), { 10, 10 });
    juce::MessageManager::getInstance()->runDispatchLoopUntil (40);
    EXPECT_TRUE (header.GetPinToggle().getToggleState());
    EXPECT_TRUE (OmbrixPrefs::GetInstance()->settings.bPinPresetDrop);
    EXPECT_TRUE (log.messages.isEmpty());
    // A resize takes the pin's state from the settings.
    OmbrixPrefs::GetInstance()->settings.bPinPresetDrop = false;
    header.setSize (150, 93);
    EXPECT_FALSE (header.GetPinToggle().getToggleState());
    // The search field takes the header's width, the collections 2 px less.
    EXPECT_EQ (header.GetSearchBox().getBounds(), juce::Rectangle<int> (0, 68, 150, 24));
    EXPECT_EQ (header.GetCollectionDrop().getBounds(), juce::Rectangle<int> (1, 0, 148, 20));
    // The header's own grey between its rows.
    EXPECT_EQ (Snapshot (header).getPixelAt (100, 44).getARGB(), 0xff282828u);

    // Typing sends "search_changed"; setting the text through the header does not.
    header.SetSearchText ("quiet");
    juce::MessageManager::getInstance()->runDispatchLoopUntil (40);
    EXPECT_TRUE (log.messages.isEmpty());
    EXPECT_EQ (header.GetSearchText(), "quiet");
    header.GetSearchBox().GetEditor().setText ("loud", true);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return log.messages.contains ("search_changed"); }, 2000));

    // Each state shows its own picture: the square's colour tells them apart.
    struct IconCase { const char* what; SkinImageSet* set; int state; juce::uint32 square; };
    auto& pin = header.GetPinToggle();
    auto& refresh = header.GetRefreshButton();
    const IconCase icons[] = {
        { "refresh normal", &refresh.stateImages, 0, 0xff79797a }, { "refresh hover", &refresh.stateImages, 1, 0xff79797a },
        { "refresh pushed", &refresh.stateImages, 2, 0xffffe600 }, { "pin off", &pin.stateImages, 0, 0xff79797a },
        { "pin off hover", &pin.stateImages, 1, 0xff79797a }, { "pin off pushed", &pin.stateImages, 2, 0xfff8e700 },
        { "pin on", &pin.toggledStateImages, 0, 0xfff8e700 }, { "pin on hover", &pin.toggledStateImages, 1, 0xff79797a },
        { "pin on pushed", &pin.toggledStateImages, 2, 0xff79797a },
    };
    for (const auto& icon : icons)
    {
        juce::Image image (juce::Image::ARGB, 20, 20, true);
        {
            juce::Graphics g (image);
            icon.set->Draw (g, icon.state, false, 0.0f, juce::Rectangle<int> (0, 0, 20, 20));
        }
        EXPECT_TRUE (Near (image.getPixelAt (2, 2), juce::Colour (icon.square), 4)) << icon.what;
        const bool framed = icon.state == 1;
        EXPECT_EQ (Near (image.getPixelAt (0, 10), juce::Colour (icon.square), 30), ! framed) << icon.what;
    }

    auto shot = Snapshot (window);
    EXPECT_TRUE (TestSupport::WriteScreenshot (ScreenshotFolder(), "preset-search-header.png", shot));
    OmbrixPrefs::GetInstance()->settings.bPinPresetDrop = pinBefore;

    // In a host with its settings active, the variations button starts from
    // the stored switch.
    {
        ActiveHostSettings active;
        OmbrixPrefs::GetInstance()->settings.bShowVariations = true;
        OmbrixObjects hostRecord;
        hostRecord.hostInterface = new juce::Component(); // the record owns its host
        PresetSearchHeader hostHeader (&hostRecord);
        EXPECT_TRUE (hostHeader.GetVariationsButton().getToggleState());
    }
}
