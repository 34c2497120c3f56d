#include "host/GuiTestKit.h"
#include "hostmain/MainToolbarItemFactory.h"
#include "hostmain/HostMainComponent.h"
#include "hostmain/ToolbarArtwork.h"
#include "hostmain/ToolbarButtons.h"
#include "hostmain/ToolbarColorPicker.h"
#include "hostmain/ToolbarPresetDisplay.h"
#include "hostmain/ToolbarTempoControl.h"
#include "runtime/engine/OmbrixObjects.h"

using namespace GuiTestKit;

namespace
{
// Counts the change messages of one broadcaster, as the main component
// would hear them.
struct ChangeCount : juce::ChangeListener
{
    explicit ChangeCount (juce::ChangeBroadcaster& b) : source (b) { source.addChangeListener (this); }
    ~ChangeCount() override { source.removeChangeListener (this); }
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    // Lets pending messages arrive, then the count.
    int Settled()
    {
        TestSupport::PumpUntil ([] { return false; }, 60);
        return count;
    }
    juce::ChangeBroadcaster& source;
    int count = 0;
};

// A toolbar 37 high in a window, filled by the factory.
struct ToolbarBench
{
    explicit ToolbarBench (int width = 1500)
        : window (width, 80)
    {
        toolbar.setBounds (0, 0, width, 37);
        window.addAndMakeVisible (toolbar);
    }
    template <typename Item>
    Item& Add (int itemId)
    {
        toolbar.addItem (factory, itemId);
        auto* item = dynamic_cast<Item*> (toolbar.getItemComponent (toolbar.getNumItems() - 1));
        EXPECT_NE (item, nullptr);
        toolbar.resized();
        return *item;
    }
    TestWindow window;
    OmbrixObjects record;
    MainToolbarItemFactory factory { &record };
    juce::Toolbar toolbar;
};

// Releases the left button at a point of the item after a press in its middle.
void PressThenRelease (juce::Component& item, juce::Point<int> release,
                       juce::ModifierKeys button = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier))
{
    auto& top = *item.getTopLevelComponent();
    const auto middle = PointIn (top, item, item.getLocalBounds().getCentre());
    SendMouse (top, middle, {});
    SendMouse (top, middle, button);
    SendMouse (top, PointIn (top, item, release), button);
    SendMouse (top, PointIn (top, item, release), {});
}

struct PaintRecorder : MyBorderToolbarItem
{
    PaintRecorder() : MyBorderToolbarItem (99, "Label") {}
    bool getToolbarItemSizes (int, bool, int& p, int& mn, int& mx) override { p = mn = mx = 60; return true; }
    void paintButtonArea (juce::Graphics&, int w, int h, bool, bool) override { painted.add ({ w, h }); }
    void contentAreaChanged (const juce::Rectangle<int>& area) override { changes.add (area); }
    juce::Array<juce::Rectangle<int>> painted, changes;
};
}

TEST (ToolbarItemBase, ContentAreaFollowsTheStyleAndKeysPassOn)
{
    TestWindow window (200, 60);
    PaintRecorder item;
    window.addAndMakeVisible (item);
    struct Case { juce::Toolbar::ToolbarItemStyle style; juce::Rectangle<int> area; };
    for (auto c : { Case { juce::Toolbar::iconsOnly, { 0, 0, 60, 37 } },
                    Case { juce::Toolbar::iconsWithText, { 0, 0, 60, 20 } },
                    Case { juce::Toolbar::textOnly, {} } })
    {
        item.setStyle (c.style);
        item.setBounds (0, 0, 60, 37);
        item.resized();
        EXPECT_EQ (item.GetContentArea(), c.area) << (int) c.style;
        EXPECT_EQ (item.changes.getLast(), c.area);
        item.painted.clear();
        juce::Image image (juce::Image::ARGB, 60, 37, true);
        juce::Graphics g (image);
        item.paintButton (g, false, false);
        EXPECT_EQ (item.painted.size(), c.style == juce::Toolbar::textOnly ? 0 : 1);
    }
    EXPECT_FALSE (item.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
}

TEST (ToolbarButtons, OneMessagePerLeftClickReleasedInsideAndNoneWhileKeptPushed)
{
    ToolbarBench b;
    auto& undo = b.Add<CustomToolbarButton> (MainToolbarItemFactory::undo);
    EXPECT_EQ (undo.getWidth(), 38);
    EXPECT_EQ (undo.getTooltip(), "Undo");
    ChangeCount heard (undo);

    Click (undo, { 19, 18 });
    EXPECT_EQ (heard.Settled(), 1);
    PressThenRelease (undo, { 60, 18 });                                 // released outside
    PressThenRelease (undo, { 19, 18 }, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ (heard.Settled(), 1);

    undo.keepPushed = true;
    Click (undo, { 19, 18 });
    EXPECT_EQ (heard.Settled(), 1);
    undo.keepPushed = false;
    Click (undo, { 19, 18 });
    EXPECT_EQ (heard.Settled(), 2);

    undo.SetTipText ("Undo Move Module");
    EXPECT_EQ (undo.getTooltip(), "Undo Move Module");
}

TEST (ToolbarButtons, ADisabledButtonIsDrawnDimmed)
{
    ToolbarBench b;
    auto& zoom = b.Add<CustomToolbarButton> (MainToolbarItemFactory::zoom);
    const auto before = Snapshot (zoom);
    b.toolbar.setEnabled (false);
    const auto after = Snapshot (zoom);
    // The symbol's grey at the magnifier's ring gets darker.
    int darker = 0;
    for (int y = 0; y < 37; ++y)
        for (int x = 0; x < 38; ++x)
            if (after.getPixelAt (x, y).getBrightness() + 0.05f < before.getPixelAt (x, y).getBrightness())
                ++darker;
    EXPECT_GT (darker, 20);
}

TEST (ToolbarButtons, TransparencyPopupOpensAndClosesAndStepsInTenths)
{
    ToolbarBench b;
    auto& button = b.Add<CustomTransparencyButton> (MainToolbarItemFactory::transparency);
    auto& popup = button.GetPopupSlider();
    ChangeCount heard (button);

    Click (button, { 19, 18 });
    ASSERT_TRUE (popup.isShowing());
    EXPECT_EQ (popup.getParentComponent(), &b.window);
    EXPECT_EQ (b.window.getLocalPoint (&popup, juce::Point<int>()), b.window.getLocalPoint (&button, juce::Point<int> (0, 37)));
    EXPECT_EQ (heard.Settled(), 0);

    // Dragging the slider moves in tenths; each change is announced.
    auto& slider = popup.GetSlider();
    for (double v : { 0.0, 0.34, 0.36, 0.99 })
    {
        slider.setValue (v, juce::sendNotificationSync);
        const double stepped = slider.getValue();
        EXPECT_NEAR (stepped * 10.0, std::round (stepped * 10.0), 1e-9);
        EXPECT_EQ (button.getTooltip(), "Transparency (" + juce::String ((int) std::round (stepped * 100.0)) + "%)");
    }
    EXPECT_GE (heard.Settled(), 1);
    popup.SetValue (0.4);
    const int afterSet = heard.Settled();
    EXPECT_EQ (button.getTooltip(), "Transparency (40%)");
    EXPECT_EQ (heard.Settled(), afterSet);

    // A click on the button while it is open closes it without reopening.
    Click (button, { 19, 18 });
    EXPECT_FALSE (popup.isShowing());
    Click (button, { 19, 18 });
    EXPECT_TRUE (popup.isShowing());
    // One pixel right of its edge closes it.
    Click (popup, { popup.getWidth(), 10 });
    EXPECT_FALSE (popup.isShowing());
}

TEST (ToolbarButtons, LogoSendsOnALeftPressAndTogglesFlipBeforeTheirMessage)
{
    ToolbarBench b;
    auto& logo = b.Add<CustomToolbarImage> (MainToolbarItemFactory::logo);
    int p = 0, mn = 0, mx = 0;
    EXPECT_TRUE (logo.getToolbarItemSizes (37, false, p, mn, mx));
    EXPECT_EQ (juce::Array<int> ({ p, mn, mx }), juce::Array<int> ({ 181, 181, 10000 }));
    ChangeCount logoHeard (logo);
    auto& top = b.window;
    const auto at = PointIn (top, logo, { 30, 18 });
    SendMouse (top, at, {});
    SendMouse (top, at, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    SendMouse (top, at, {});
    EXPECT_EQ (logoHeard.Settled(), 0);
    SendMouse (top, at, Left());
    EXPECT_EQ (logoHeard.Settled(), 1);       // before the release
    SendMouse (top, at, {});
    EXPECT_EQ (logoHeard.Settled(), 1);

    auto& cables = b.Add<CustomToolbarToggle> (MainToolbarItemFactory::showCables);
    EXPECT_EQ (cables.toggle.getWidth(), 38);
    struct StateAtMessage : juce::ChangeListener
    {
        CustomToolbarToggle* item = nullptr;
        juce::Array<bool> states;
        void changeListenerCallback (juce::ChangeBroadcaster*) override { states.add (item->toggle.getToggleState()); }
    } listener;
    listener.item = &cables;
    cables.addChangeListener (&listener);
    const auto offLook = Snapshot (cables);
    Click (cables.toggle, { 19, 18 });
    TestSupport::PumpUntil ([&] { return listener.states.size() == 1; });
    ASSERT_EQ (listener.states.size(), 1);
    EXPECT_TRUE (listener.states[0]);
    EXPECT_NE (Snapshot (cables).getPixelAt (19, 25), offLook.getPixelAt (19, 25));   // the on artwork
    cables.removeChangeListener (&listener);
    EXPECT_EQ (cables.getTooltip(), "");
    EXPECT_EQ (cables.toggle.getTooltip(), "Show/Hide Cables");
}

TEST (ToolbarPresetDisplay, TextTooltipPressedLookAndClicks)
{
    ToolbarBench b;
    auto& display = b.Add<ToolbarPresetDisplay> (MainToolbarItemFactory::presetDisplay);
    EXPECT_EQ (display.getWidth(), 275);
    EXPECT_EQ (display.getName(), "Preset");
    EXPECT_EQ (display.getTooltip(), "");
    // The grey field with black text in it.
    const auto idle = Snapshot (display);
    EXPECT_TRUE (Near (idle.getPixelAt (260, 12), juce::Colour (0xff79797a)));
    EXPECT_TRUE (ImageHasColour (idle, juce::Colours::black, { 20, 10, 100, 18 }, 2));

    const juce::String longName ("A preset with a name far too long for the field of the toolbar display");
    display.SetLabelText (longName);
    EXPECT_EQ (display.getTooltip(), longName);

    // Pressed: the field turns black.
    auto& top = b.window;
    const auto at = PointIn (top, display, { 250, 18 });
    SendMouse (top, at, {});
    SendMouse (top, at, Left());
    EXPECT_TRUE (Near (Snapshot (display).getPixelAt (260, 12), juce::Colours::black));
    ChangeCount heard (display);
    SendMouse (top, at, {});
    EXPECT_EQ (heard.Settled(), 1);

    // Without a preset manager the list is never open: every click asks.
    Click (display, { 100, 18 });
    EXPECT_EQ (heard.Settled(), 2);

    // Wider room changes nothing.
    int p = 0, mn = 0, mx = 0;
    EXPECT_TRUE (display.getToolbarItemSizes (37, false, p, mn, mx));
    EXPECT_EQ (juce::Array<int> ({ p, mn, mx }), juce::Array<int> ({ 275, 275, 275 }));
    EXPECT_FALSE (display.getToolbarItemSizes (37, true, p, mn, mx));
}

TEST (ToolbarTempoControl, EntriesInRangeAreTakenOthersPutTheOldValueBack)
{
    ToolbarBench b;
    b.factory.standalone = true;
    auto& field = b.Add<ToolbarTempoControl> (MainToolbarItemFactory::tempo);
    int p = 0, mn = 0, mx = 0;
    EXPECT_TRUE (field.getToolbarItemSizes (37, false, p, mn, mx));
    EXPECT_EQ (juce::Array<int> ({ p, mn, mx }), juce::Array<int> ({ 139, 139, 10000 }));
    field.setBounds (0, 0, 139, 37);
    EXPECT_EQ (field.GetLabel().getBounds(), juce::Rectangle<int> (71, 8, 59, 21));
    EXPECT_EQ (field.GetLabel().getText(), "120.00");
    ChangeCount heard (field);

    struct Entry { const char* typed; bool taken; const char* shown; float stored; };
    const Entry entries[] = {
        { "90", true, "90.00", 90.0f }, { "90.456", true, "90.46", 90.456f }, { "0", false, "90.46", 90.456f },
        { "451", false, "90.46", 90.456f }, { "-5", false, "90.46", 90.456f }, { "fast", false, "90.46", 90.456f },
        { "1", true, "1.00", 1.0f }, { "450", true, "450.00", 450.0f },
    };
    int expected = 0;
    for (const auto& e : entries)
    {
        field.GetLabel().setText (e.typed, juce::sendNotificationSync);
        expected += e.taken ? 1 : 0;
        EXPECT_EQ (field.GetLabel().getText(), e.shown) << e.typed;
        EXPECT_EQ (field.GetTempo(), e.stored) << e.typed;
        EXPECT_EQ (heard.Settled(), expected) << e.typed;
    }

    // The editor shows the tempo without fixed decimals, all selected.
    for (auto c : { std::pair<float, const char*> { 120.0f, "120" }, { 100.0f / 3.0f, "33.3333" } })
    {
        field.SetTempo (c.first);
        field.GetLabel().showEditor();
        auto* editor = field.GetLabel().getCurrentTextEditor();
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getText(), c.second);
        EXPECT_EQ (editor->getHighlightedRegion().getLength(), editor->getText().length());
        field.GetLabel().hideEditor (true);
    }

    // The pointer over the label lights the value box.
    auto& top = b.window;
    SendMouse (top, PointIn (top, field, { 5, 30 }), {});
    EXPECT_FALSE (field.IsLabelHovered());
    const auto before = Snapshot (field).getPixelAt (73, 18);
    SendMouse (top, PointIn (top, field.GetLabel(), { 20, 10 }), {});
    EXPECT_TRUE (field.IsLabelHovered());
    const auto lit = Snapshot (field).getPixelAt (73, 18);
    EXPECT_TRUE (Near (before, juce::Colour (0xff79797a))) << before.toDisplayString (true);
    EXPECT_TRUE (Near (lit, juce::Colour (0xfffee600))) << lit.toDisplayString (true);
}

TEST (ColourSwatches, ToolbarCircleSitsInItsItemAndItsPickerClosesWithoutReopening)
{
    ToolbarBench b;
    auto& item = b.Add<CustomToolbarColorPicker> (MainToolbarItemFactory::cableColour);
    int p = 0, mn = 0, mx = 0;
    EXPECT_TRUE (item.getToolbarItemSizes (37, false, p, mn, mx));
    EXPECT_EQ (juce::Array<int> ({ p, mn, mx }), juce::Array<int> ({ 40, 40, 10000 }));
    EXPECT_FALSE (item.getToolbarItemSizes (37, true, p, mn, mx));
    item.setBounds (0, 0, 40, 37);
    EXPECT_EQ (item.circle.getBounds(), juce::Rectangle<int> (11, 10, 16, 16));
    EXPECT_EQ (item.getTooltip(), "Cable Color");
    auto& picker = item.circle.GetPicker();
    ChangeCount heard (item);

    Click (item, { 20, 18 });
    ASSERT_NE (picker.getParentComponent(), nullptr);
    EXPECT_EQ (b.window.getLocalPoint (&picker, juce::Point<int>()), b.window.getLocalPoint (&item, juce::Point<int> (0, 37)));
    // A click on the item while it is open closes it (a change) and does not reopen it.
    Click (item, { 20, 18 });
    EXPECT_EQ (picker.getParentComponent(), nullptr);
    EXPECT_EQ (heard.Settled(), 1);
    Click (item, { 20, 18 });
    EXPECT_NE (picker.getParentComponent(), nullptr);
    Click (b.window, { 1400, 70 });
    EXPECT_EQ (picker.getParentComponent(), nullptr);
    EXPECT_EQ (heard.Settled(), 2);
}

TEST (ColourSwatches, HoverRepaintsOnlyWithAnOutlineAndRandomShowsTheIcon)
{
    struct CountingCircle : ColorCircle
    {
        void paint (juce::Graphics& g) override { ++paints; ColorCircle::paint (g); }
        int paints = 0;
    };
    TestWindow window (100, 60, juce::Colour (0xff404040));
    CountingCircle circle;
    circle.setBounds (20, 20, 17, 17);
    window.addAndMakeVisible (circle);
    // The window's first paints come first, later on a loaded machine.
    TestSupport::PumpUntil ([&] { return circle.paints > 0; }, 5000);
    TestSupport::PumpUntil ([] { return false; }, 200);
    for (int thickness : { 0, 2 })
    {
        circle.outlineThickness = thickness;
        SendMouse (window, { 2.0f, 2.0f }, {});
        TestSupport::PumpUntil ([] { return false; }, 80);
        circle.paints = 0;
        SendMouse (window, { 28.0f, 28.0f }, {});
        TestSupport::PumpUntil ([&] { return circle.paints > 0; }, thickness == 0 ? 150 : 3000);
        EXPECT_TRUE (circle.hovered);
        EXPECT_EQ (circle.paints > 0, thickness > 0) << thickness;
    }
    EXPECT_EQ (circle.colour, juce::Colour (0xffff0000));
    EXPECT_EQ (circle.hoverOutlineColour, juce::Colour (0xffffffff));

    // Random: the sectors' colours instead of the red disc; the square
    // swatch shows black and white checks.
    circle.randomColour = true;
    circle.outlineThickness = 0;
    const auto icon = Snapshot (circle);
    EXPECT_TRUE (ImageHasColour (icon, juce::Colour (0xfffee600), { 4, 1, 9, 5 }));
    EXPECT_TRUE (ImageHasColour (icon, juce::Colour (0xff4b9bd5), { 1, 9, 8, 7 }));
    EXPECT_FALSE (ImageHasColour (icon, juce::Colour (0xffff0000), icon.getBounds(), 2));
    ColorSquare square (juce::Colours::green, juce::Colours::white);
    square.setSize (20, 20);
    square.randomColour = true;
    const auto checks = Snapshot (square);
    // Checks of 5: (3, 3) and (7, 3) lie in neighbouring ones.
    const auto a = checks.getPixelAt (3, 3), b = checks.getPixelAt (7, 3);
    EXPECT_NE (a, b);
    for (auto c : { a, b })
        EXPECT_TRUE (c == juce::Colours::white || c == juce::Colours::black) << c.toDisplayString (true);
    EXPECT_FALSE (ImageHasColour (checks, juce::Colours::green, { 3, 3, 14, 14 }, 2));
}

TEST (ToolbarFactory, IdsDefaultsAndItems)
{
    OmbrixObjects record;
    MainToolbarItemFactory factory (&record);
    const juce::Array<int> offered { 3, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 22, 23, -1, -2, -3 };
    const juce::Array<int> defaults { 3, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 22, -3, 23 };
    for (bool standalone : { true, false })
    {
        factory.standalone = standalone;
        juce::Array<int> all, set, expectAll (offered), expectSet (defaults);
        factory.getAllToolbarItemIds (all);
        factory.getDefaultItemSet (set);
        if (! standalone)
        {
            expectAll.removeFirstMatchingValue (19);
            expectSet.removeFirstMatchingValue (19);
        }
        EXPECT_EQ (all, expectAll) << standalone;
        EXPECT_EQ (set, expectSet) << standalone;
    }
    for (int id : { 0, 1, 2, 21, 24, -1, -2, -3 })
        EXPECT_EQ (std::unique_ptr<juce::ToolbarItemComponent> (factory.createItem (id)), nullptr) << id;

    // Each id's class and label; 4 and 5 carry the folder bitmap.
    for (int id = 3; id <= 23; ++id)
    {
        std::unique_ptr<juce::ToolbarItemComponent> item (factory.createItem (id));
        if (id == 21)
            continue;
        ASSERT_NE (item, nullptr) << id;
        EXPECT_EQ (item->getItemId(), id);
        if (id == 4 || id == 5)
        {
            auto* button = dynamic_cast<CustomToolbarButton*> (item.get());
            ASSERT_NE (button, nullptr);
            EXPECT_TRUE (button->GetImages().GetEntry (0, true).isBitmap);
            EXPECT_EQ (button->GetImages().GetNormalBounds(), juce::Rectangle<int> (39, 37));
            EXPECT_FALSE (button->GetImages().GetEntry (1, true).present);
        }
    }
    EXPECT_EQ (std::unique_ptr<juce::ToolbarItemComponent> (factory.createItem (23))->getButtonText(), "");
    EXPECT_EQ (std::unique_ptr<juce::ToolbarItemComponent> (factory.createItem (19))->getButtonText(), "TempoControl");
    EXPECT_EQ (ToolbarArtwork::TitleOf (ToolbarArtwork::Button (3, 1)), "toolbar-button-new-hover");
    EXPECT_EQ (ToolbarArtwork::TitleOf (ToolbarArtwork::Toggle (16, true, 2)), "toolbar-button-cable-view-on-push");
    EXPECT_EQ (ToolbarArtwork::TitleOf (ToolbarArtwork::Toggle (17, true, 0)), "toolbar-button-hide-library-normal");
}

TEST (ToolbarFactory, AToolbarWithEveryItem)
{
    ToolbarBench b (1700);
    b.factory.standalone = true;
    for (int id : { 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 22, -3, 23 })
        b.toolbar.addItem (b.factory, id);
    b.toolbar.setBounds (0, 0, 1700, 37);
    b.window.setSize (1700, 37);
    auto* display = dynamic_cast<ToolbarPresetDisplay*> (b.toolbar.getItemComponent (4));
    ASSERT_NE (display, nullptr);
    display->SetLabelText ("Warm Pad");
    display->edited = true;
    auto* toggle = dynamic_cast<CustomToolbarToggle*> (b.toolbar.getItemComponent (14));
    ASSERT_NE (toggle, nullptr);
    toggle->toggle.setToggleState (true, juce::dontSendNotification);
    b.toolbar.resized();
    const auto image = Snapshot (b.window);
    TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "host-toolbar-every-item.png", image);
    // Every item got its room; the logo at the far end.
    for (int i = 0; i < b.toolbar.getNumItems(); ++i)
        EXPECT_GT (b.toolbar.getItemComponent (i)->getWidth(), 0) << i;
    EXPECT_GT (b.toolbar.getItemComponent (b.toolbar.getNumItems() - 1)->getX(), 1400);
}

TEST (PopupSlider, ShowsInsideTheHostMainComponentAboveItsAnchor)
{
    struct Host : HostMainComponent {};
    TestWindow window (400, 200);
    Host host;
    host.setBounds (10, 10, 380, 180);
    window.addAndMakeVisible (host);
    juce::Component anchor;
    anchor.setBounds (50, 20, 40, 37);
    host.addAndMakeVisible (anchor);
    PopupSlider popup (0.0, 1.0);
    PopupSlider::ShowPopupComponent (&popup, &anchor, { 0, anchor.getHeight() });
    EXPECT_EQ (popup.getParentComponent(), &host);
    EXPECT_EQ (popup.getPosition(), juce::Point<int> (50, 57));
    // A press on it keeps it; a press beside it closes it.
    Click (popup, { 5, 5 });
    EXPECT_EQ (popup.getParentComponent(), &host);
    Click (window, { 395, 195 });
    EXPECT_EQ (popup.getParentComponent(), nullptr);
}
