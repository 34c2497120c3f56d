/*
 * Drives the main toolbar's items with simulated mouse input and label entries, then checks their
 * layout, drawing, tooltips and change messages. ToolbarBench has the factory make an item inside
 * a real toolbar and window, and its Add returns that item as its concrete class. Change messages
 * come through the message loop, so ChangeCount pumps before it reports its running total. Drawing
 * is checked on images, by single pixels, by a search for a colour or by comparing two pictures.
 * The factory tests compare ids, labels, sizes and artwork titles with tables.
 */
#include "host/GuiTestKit.h"
#include "hostmain/MainToolbarItemFactory.h"
#include "hostmain/HostMainComponent.h"
#include "hostmain/ToolbarArtwork.h"
#include "hostmain/ToolbarButtons.h"
#include "hostmain/ToolbarColorPicker.h"
#include "hostmain/ToolbarPresetDisplay.h"
#include "hostmain/ToolbarTempoControl.h"
#include "platform/TranslationTable.h"
#include "runtime/engine/OmbrixObjects.h"

using namespace GuiTestKit;

namespace
{
// Counts the change messages of one broadcaster, as the main component
// would hear them.
struct ChangeCount : juce::ChangeListener
{
    // Listens from construction to destruction, so the broadcaster has to outlive this object; the
    // tests declare it after the item it watches.
    explicit ChangeCount (juce::ChangeBroadcaster& b) : source (b) { source.addChangeListener (this); }
    ~ChangeCount() override { source.removeChangeListener (this); }
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    // Lets pending messages arrive, then the count.
    int Settled()
    {
        // Always waits the full 60 ms, as the condition is never true. The count is a running
        // total, and several changes sent before the loop runs can arrive as one callback, so
        // tests settle between the steps they want to tell apart.
        TestSupport::PumpUntil ([] { return false; }, 60);
        return count;
    }
    juce::ChangeBroadcaster& source;
    int count = 0;
};

// A toolbar 37 high in a window, filled by the factory.
struct ToolbarBench
{
    // The window is taller than the 37 high toolbar, which leaves a strip below it for clicks that
    // land beside the toolbar and its popups.
    explicit ToolbarBench (int width = 1500)
        : window (width, 80)
    {
        toolbar.setBounds (0, 0, width, 37);
        window.addAndMakeVisible (toolbar);
    }
    // addItem without an index appends, so the new component is the last one. The cast checks that
    // the factory made the expected class, and resized lays the toolbar out again so the item has
    // its final bounds before a test clicks on it.
    template <typename Item>
    Item& Add (int itemId)
    {
        toolbar.addItem (factory, itemId);
        auto* item = dynamic_cast<Item*> (toolbar.getItemComponent (toolbar.getNumItems() - 1));
        EXPECT_NE (item, nullptr);
        toolbar.resized();
        return *item;
    }
    // Members are destroyed from last to first: the toolbar with its items goes before the
    // factory, the factory before the record it points to, and the window last.
    TestWindow window;
    OmbrixObjects record;
    MainToolbarItemFactory factory { &record };
    juce::Toolbar toolbar;
};

// Releases the left button at a point of the item after a press in its middle.
void PressThenRelease (juce::Component& item, juce::Point<int> release,
                       juce::ModifierKeys button = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier))
{
    // The events go to the top-level component in its own coordinates, so the release point may
    // lie outside the item. The pointer first arrives without a button, is pressed in the middle,
    // dragged to the release point with the button held, and let go there.
    auto& top = *item.getTopLevelComponent();
    const auto middle = PointIn (top, item, item.getLocalBounds().getCentre());
    SendMouse (top, middle, {});
    SendMouse (top, middle, button);
    SendMouse (top, PointIn (top, item, release), button);
    SendMouse (top, PointIn (top, item, release), {});
}

// A bare item, always 60 wide, that records the sizes it is asked to paint and the content areas
// it is told about. Painted sizes are stored as rectangles at the origin, so they can be compared
// with the area's width and height.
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
    // The look and feel's parts that the item may ask for.
    struct LabelRecorder : juce::LookAndFeel_V4
    {
        void paintToolbarButtonLabel (juce::Graphics&, int x, int y, int w, int h, const juce::String& text,
                                      juce::ToolbarItemComponent&) override
        {
            labels.add ({ x, y, w, h });
            texts.add (text);
        }
        void paintToolbarButtonBackground (juce::Graphics&, int, int, bool, bool, juce::ToolbarItemComponent&) override
        {
            ++backgrounds;
        }
        juce::Array<juce::Rectangle<int>> labels;
        juce::StringArray texts;
        int backgrounds = 0;
    } lookAndFeel;
    TestWindow window (200, 60);
    PaintRecorder item;
    item.setLookAndFeel (&lookAndFeel);
    window.addAndMakeVisible (item);
    // The label goes below a 0.55 high content area, or fills the item.
    using Areas = juce::Array<juce::Rectangle<int>>;
    struct Case { juce::Toolbar::ToolbarItemStyle style; juce::Rectangle<int> area, label; };
    // At 37 high, 0.55 of the height is 20.35, rounded to 20, which leaves 17 rows for the label.
    // With icons only the content takes the whole item and no label is drawn; with text only the
    // content area is empty.
    for (auto c : { Case { juce::Toolbar::iconsOnly, { 0, 0, 60, 37 }, {} },
                    Case { juce::Toolbar::iconsWithText, { 0, 0, 60, 20 }, { 0, 20, 60, 17 } },
                    Case { juce::Toolbar::textOnly, {}, { 0, 0, 60, 37 } } })
    {
        item.setStyle (c.style);
        item.setBounds (0, 0, 60, 37);
        // From the second case on the bounds are already 60 by 37, so setBounds causes no resize;
        // the direct call lays the item out whatever has changed.
        item.resized();
        EXPECT_EQ (item.GetContentArea(), c.area) << (int) c.style;
        EXPECT_EQ (item.changes.getLast(), c.area);
        item.painted.clear();
        lookAndFeel.labels.clear();
        juce::Image image (juce::Image::ARGB, 60, 37, true);
        juce::Graphics g (image);
        item.paintButton (g, false, false);
        // An empty content area means paintButtonArea is not called at all, rather than called
        // with a size of zero.
        EXPECT_EQ (item.painted, c.area.isEmpty() ? Areas() : Areas ({ juce::Rectangle<int> (c.area.getWidth(), c.area.getHeight()) }));
        EXPECT_EQ (lookAndFeel.labels, c.label.isEmpty() ? Areas() : Areas ({ c.label })) << (int) c.style;
    }
    // Two labels from three paints: the style with icons only asks for none.
    EXPECT_EQ (lookAndFeel.texts, juce::StringArray ({ "Label", "Label" }));
    // 0.55 of the height is rounded to the nearest row: 41 high gives 23.
    item.setStyle (juce::Toolbar::iconsWithText);
    item.setBounds (0, 0, 60, 41);
    EXPECT_EQ (item.GetContentArea(), juce::Rectangle<int> (0, 0, 60, 23));
    // The item does not ask the look and feel for a button background in any of the styles.
    EXPECT_EQ (lookAndFeel.backgrounds, 0);
    // Returning false leaves the key unused, so it goes on to the parent component.
    EXPECT_FALSE (item.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    item.setLookAndFeel (nullptr);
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
    // The button is 38 wide, so a release at x 60 is outside it and the press is dropped.
    PressThenRelease (undo, { 60, 18 });                                 // released outside
    PressThenRelease (undo, { 19, 18 }, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    // Still one message: neither the release outside nor the right button has added to the total.
    EXPECT_EQ (heard.Settled(), 1);

    // While keepPushed is set a full click sends nothing; clearing it brings the messages back
    // without any other reset.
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
    // Only the toolbar is disabled. A component counts as disabled when its parent is, so the
    // button has to dim without being told itself.
    b.toolbar.setEnabled (false);
    const auto after = Snapshot (zoom);
    // The symbol's grey at the magnifier's ring gets darker.
    int darker = 0;
    // Compares all 38 by 37 pixels and counts those that lost more than 0.05 of brightness; the
    // margin keeps rounding differences from counting.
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
    // The popup's top left corner lies on the button's bottom left corner, 37 below its top.
    EXPECT_EQ (b.window.getLocalPoint (&popup, juce::Point<int>()), b.window.getLocalPoint (&button, juce::Point<int> (0, 37)));
    // Opening the popup is no change of value, so nothing has been announced yet.
    EXPECT_EQ (heard.Settled(), 0);

    // Dragging the slider moves in tenths; each change is announced.
    auto& slider = popup.GetSlider();
    // Values snap to the nearest tenth: 0.34 becomes 0.3, 0.36 becomes 0.4 and 0.99 becomes 1.0,
    // so the tooltips read 30%, 40% and 100%.
    for (double v : { 0.0, 0.34, 0.36, 0.99 })
    {
        // The synchronous notification has the button updated before the next lines read its
        // tooltip.
        slider.setValue (v, juce::sendNotificationSync);
        const double stepped = slider.getValue();
        // Most tenths have no exact binary form, so the check allows a tiny error and the
        // percentage is rounded instead of cut off.
        EXPECT_NEAR (stepped * 10.0, std::round (stepped * 10.0), 1e-9);
        EXPECT_EQ (button.getTooltip(), "Transparency (" + juce::String ((int) std::round (stepped * 100.0)) + "%)");
    }
    // Only a lower bound can be given, because changes made without pumping in between may be
    // merged into one message.
    EXPECT_GE (heard.Settled(), 1);
    // Each of the eleven levels shows its whole tens.
    for (int level = 0; level <= 10; ++level)
    {
        slider.setValue (level / 10.0, juce::sendNotificationSync);
        EXPECT_EQ (button.getTooltip(), "Transparency (" + juce::String (level * 10) + "%)") << level;
    }
    popup.SetValue (0.4);
    // This total takes in what the loop above and SetValue left pending; the second count below
    // shows that nothing goes on sending after that.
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
    // The preferred and minimum width are 181, while the large maximum lets the toolbar stretch
    // the logo.
    EXPECT_EQ (juce::Array<int> ({ p, mn, mx }), juce::Array<int> ({ 181, 181, 10000 }));
    ChangeCount logoHeard (logo);
    auto& top = b.window;
    const auto at = PointIn (top, logo, { 30, 18 });
    SendMouse (top, at, {});
    SendMouse (top, at, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    SendMouse (top, at, {});
    // A right press and its release are both ignored.
    EXPECT_EQ (logoHeard.Settled(), 0);
    SendMouse (top, at, Left());
    // The left button is still down here, so the message belongs to the press; the release below
    // adds no second one.
    EXPECT_EQ (logoHeard.Settled(), 1);       // before the release
    SendMouse (top, at, {});
    EXPECT_EQ (logoHeard.Settled(), 1);

    auto& cables = b.Add<CustomToolbarToggle> (MainToolbarItemFactory::showCables);
    EXPECT_EQ (cables.toggle.getWidth(), 38);
    // Reads the toggle while the message is being delivered, to show that a listener already finds
    // the new state.
    struct StateAtMessage : juce::ChangeListener
    {
        CustomToolbarToggle* item = nullptr;
        juce::Array<bool> states;
        void changeListenerCallback (juce::ChangeBroadcaster*) override { states.add (item->toggle.getToggleState()); }
    } listener;
    listener.item = &cables;
    // The plain listener does not remove itself, so it is taken off by hand once its state has
    // been checked.
    cables.addChangeListener (&listener);
    const auto offLook = Snapshot (cables);
    Click (cables.toggle, { 19, 18 });
    TestSupport::PumpUntil ([&] { return listener.states.size() == 1; });
    ASSERT_EQ (listener.states.size(), 1);
    EXPECT_TRUE (listener.states[0]);
    EXPECT_NE (Snapshot (cables).getPixelAt (19, 25), offLook.getPixelAt (19, 25));   // the on artwork
    cables.removeChangeListener (&listener);
    // In a wider item the toggle sits in the middle.
    cables.setBounds (cables.getX(), cables.getY(), 60, 37);
    // The spare width is split evenly: (60 - 38) / 2 = 11.
    EXPECT_EQ (cables.toggle.getBounds(), juce::Rectangle<int> (11, 0, 38, 37));
    // The tooltip sits on the inner toggle, the component under the pointer, and the item itself
    // has none.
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
    // The point (260, 12) lies near the field's right end, clear of the short text on the left, so
    // it shows the bare field colour.
    EXPECT_TRUE (Near (idle.getPixelAt (260, 12), juce::Colour (0xff79797a)));
    EXPECT_TRUE (ImageHasColour (idle, juce::Colours::black, { 20, 10, 100, 18 }, 2));
    // The words it shows while empty, drawn as a name would be; pressed, in
    // the list text colour on the black field.
    auto paintField = [&display] (bool down)
    {
        juce::Image image (juce::Image::ARGB, 275, 37, true);
        juce::Graphics g (image);
        display.paintButtonArea (g, 275, 37, false, down);
        return image;
    };
    // Taken before any label is set, as the reference for the empty display.
    const auto empty = paintField (false);
    display.SetLabelText ("<Select Preset>");
    EXPECT_TRUE (SamePixels (empty, paintField (false)));
    display.SetLabelText ("Select Preset");
    // Dropping the angle brackets has to change the picture, which shows that the comparison above
    // can tell two texts apart.
    EXPECT_FALSE (SamePixels (empty, paintField (false)));
    const auto listText = display.findColour (juce::ListBox::textColourId);
    // Pressed text is drawn on black, so a list colour close to black would make the next check
    // pass on the field alone.
    ASSERT_FALSE (Near (listText, juce::Colours::black, 40));
    EXPECT_TRUE (ImageHasColour (paintField (true), listText, { 20, 10, 100, 18 }, 2));

    // Edited: the badge at the field's right end, grey when idle, pale
    // yellow on hover, yellow pressed; not there otherwise.
    const juce::Rectangle<int> badge (222, 12, 45, 13);
    auto paintState = [&display] (bool over, bool down)
    {
        juce::Image image (juce::Image::ARGB, 275, 37, true);
        juce::Graphics g (image);
        display.paintButtonArea (g, 275, 37, over, down);
        return image;
    };
    const struct
    {
        bool over, down;
        juce::Colour badgeColour;
    } badges[] = { { false, false, juce::Colour (0xff999999) }, { true, false, juce::Colour (0xffffffb5) },
                   { false, true, juce::Colour (0xfffee600) } };
    // Each colour is first looked for with edited off, so finding it afterwards can only come from
    // the badge and not from the field in that state.
    for (auto& row : badges)
    {
        display.edited = false;
        EXPECT_FALSE (ImageHasColour (paintState (row.over, row.down), row.badgeColour, badge, 2)) << row.over << row.down;
        display.edited = true;
        EXPECT_TRUE (ImageHasColour (paintState (row.over, row.down), row.badgeColour, badge, 2)) << row.over << row.down;
    }
    display.edited = false;

    const juce::String longName ("A preset with a name far too long for the field of the toolbar display");
    display.SetLabelText (longName);
    // The field cannot show a name this long in full, so the tooltip carries the whole of it.
    EXPECT_EQ (display.getTooltip(), longName);

    // Pressed: the field turns black.
    auto& top = b.window;
    const auto at = PointIn (top, display, { 250, 18 });
    SendMouse (top, at, {});
    SendMouse (top, at, Left());
    EXPECT_TRUE (Near (Snapshot (display).getPixelAt (260, 12), juce::Colours::black));
    // Listening begins with the button already down; letting go inside completes the click and
    // gives one message.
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
    // In a vertical toolbar the display reports no sizes, which makes the toolbar leave it out.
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
    // Gives the field its minimum width, so the label's bounds below are those of the unstretched
    // item.
    field.setBounds (0, 0, 139, 37);
    EXPECT_EQ (field.GetLabel().getBounds(), juce::Rectangle<int> (71, 8, 59, 21));
    EXPECT_EQ (field.GetLabel().getText(), "120.00");
    ChangeCount heard (field);

    // One row per entry: the text typed, whether it is accepted, and what the label and the stored
    // tempo hold afterwards. The rows build on each other, since a refused entry has to leave the
    // values of the last accepted one.
    struct Entry { const char* typed; bool taken; const char* shown; float stored; };
    // The range includes both ends: 1 and 450 are taken, 0 and 451 refused. The label rounds to
    // two decimals but the stored value does not, so 90.456 is shown as 90.46 and kept as 90.456.
    // NaN compares false with both limits, so a test for being below 1 or above 450 would not
    // catch it.
    const Entry entries[] = {
        { "90", true, "90.00", 90.0f }, { "90.456", true, "90.46", 90.456f }, { "0", false, "90.46", 90.456f },
        { "451", false, "90.46", 90.456f }, { "-5", false, "90.46", 90.456f }, { "fast", false, "90.46", 90.456f },
        { "1", true, "1.00", 1.0f }, { "450", true, "450.00", 450.0f }, { "nan", false, "450.00", 450.0f },
        { "inf", false, "450.00", 450.0f }, { "-inf", false, "450.00", 450.0f },
    };
    int expected = 0;
    for (const auto& e : entries)
    {
        field.GetLabel().setText (e.typed, juce::sendNotificationSync);
        // The expected total grows only for accepted entries and ends at 4, for 90, 90.456, 1 and
        // 450; refused ones must put the text back without a message.
        expected += e.taken ? 1 : 0;
        EXPECT_EQ (field.GetLabel().getText(), e.shown) << e.typed;
        EXPECT_EQ (field.GetTempo(), e.stored) << e.typed;
        EXPECT_EQ (heard.Settled(), expected) << e.typed;
    }

    // Set from outside the same way: out of range or not a number, nothing.
    for (float refused : { 0.5f, 450.5f, std::numeric_limits<float>::quiet_NaN() })
    {
        field.SetTempo (refused);
        EXPECT_EQ (field.GetTempo(), 450.0f) << refused;
        EXPECT_EQ (field.GetLabel().getText(), "450.00") << refused;
    }

    // The editor shows the tempo without fixed decimals, all selected.
    for (auto c : { std::pair<float, const char*> { 120.0f, "120" }, { 100.0f / 3.0f, "33.3333" } })
    {
        field.SetTempo (c.first);
        field.GetLabel().showEditor();
        auto* editor = field.GetLabel().getCurrentTextEditor();
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getText(), c.second);
        // With everything selected, the first key typed replaces the old value.
        EXPECT_EQ (editor->getHighlightedRegion().getLength(), editor->getText().length());
        // Passing true discards the editor's text, so closing it cannot store the shortened
        // 33.3333 as a new tempo.
        field.GetLabel().hideEditor (true);
    }

    // A click beside the value neither edits nor announces anything.
    Click (field, { 30, 18 });
    EXPECT_FALSE (field.GetLabel().isBeingEdited());
    // The total is still that of the typed entries, so the SetTempo calls since then have
    // announced nothing either.
    EXPECT_EQ (heard.Settled(), expected);

    // The pointer over the label lights the value box.
    auto& top = b.window;
    // The point (5, 30) is inside the item but left of the label, which begins at x 71, so the
    // item is under the pointer and the label is not.
    SendMouse (top, PointIn (top, field, { 5, 30 }), {});
    EXPECT_FALSE (field.IsLabelHovered());
    // The point (73, 18) lies just inside the label's left edge, where the box shows without
    // digits over it.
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
    // Like the tempo field, the item keeps a minimum but lets the toolbar stretch it.
    EXPECT_EQ (juce::Array<int> ({ p, mn, mx }), juce::Array<int> ({ 40, 40, 10000 }));
    EXPECT_FALSE (item.getToolbarItemSizes (37, true, p, mn, mx));
    item.setBounds (0, 0, 40, 37);
    EXPECT_EQ (item.circle.getBounds(), juce::Rectangle<int> (11, 10, 16, 16));
    EXPECT_EQ (item.getTooltip(), "Cable Color");
    // The toolbar's circle is a plain disc: no outline ring at its edge.
    item.circle.colour = juce::Colours::red;
    const auto disc = Snapshot (item.circle);
    // Looks at the two leftmost columns halfway down the circle, where a black outline would have
    // to cross; the wide tolerance of 40 would find a softened one too.
    EXPECT_FALSE (ImageHasColour (disc, juce::Colours::black, { 0, 6, 2, 4 }, 40)) << "no ring on the left edge";
    auto& picker = item.circle.GetPicker();
    ChangeCount heard (item);

    Click (item, { 20, 18 });
    ASSERT_NE (picker.getParentComponent(), nullptr);
    EXPECT_EQ (b.window.getLocalPoint (&picker, juce::Point<int>()), b.window.getLocalPoint (&item, juce::Point<int> (0, 37)));
    // A click on the item while it is open closes it (a change) and does not reopen it.
    Click (item, { 20, 18 });
    EXPECT_EQ (picker.getParentComponent(), nullptr);
    // Closing counts as a change even though no colour was chosen, and opening did not add one.
    EXPECT_EQ (heard.Settled(), 1);
    // The picker opens with the circle's values; closed from outside, the
    // circle keeps them and still announces a change.
    item.circle.colour = juce::Colour (0xff3366cc);
    item.circle.randomColour = true;
    Click (item, { 20, 18 });
    EXPECT_NE (picker.getParentComponent(), nullptr);
    EXPECT_EQ (juce::Colour (picker.colour), juce::Colour (0xff3366cc));
    EXPECT_TRUE (picker.randomColour);
    // Below the toolbar and far to the right of the picker, so the press is outside both the
    // picker and its item.
    Click (b.window, { 1400, 70 });
    EXPECT_EQ (picker.getParentComponent(), nullptr);
    EXPECT_EQ (heard.Settled(), 2);
    EXPECT_EQ (item.circle.colour, juce::Colour (0xff3366cc));
    EXPECT_TRUE (item.circle.randomColour);
}

TEST (ColourSwatches, HoverRepaintsOnlyWithAnOutlineAndRandomShowsTheIcon)
{
    // Counts real paint calls, since a repaint request only shows once the window system has
    // carried it out.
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
    // Lets any further first paints pass, so that they are not taken for an answer to the hover
    // below.
    TestSupport::PumpUntil ([] { return false; }, 200);
    for (int thickness : { 0, 2 })
    {
        circle.outlineThickness = thickness;
        // Moves the pointer off the circle and resets the counter after a pause, so only the paint
        // caused by entering it is counted.
        SendMouse (window, { 2.0f, 2.0f }, {});
        TestSupport::PumpUntil ([] { return false; }, 80);
        circle.paints = 0;
        SendMouse (window, { 28.0f, 28.0f }, {});
        // Without an outline no paint is expected, so a short wait is enough. With one, the wait
        // ends at the first paint and allows three seconds for a slow machine.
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
    // The circle's own colour is still red, so finding none shows that the icon replaces the disc
    // instead of lying over it.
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
    // The search leaves out a border 3 wide and covers only the inside, where the checks have to
    // hide the swatch's green completely.
    EXPECT_FALSE (ImageHasColour (checks, juce::Colours::green, { 3, 3, 14, 14 }, 2));
}

TEST (ToolbarFactory, IdsDefaultsAndItems)
{
    OmbrixObjects record;
    MainToolbarItemFactory factory (&record);
    // The negative ids are JUCE's own: -1 the separator bar, -2 the spacer and -3 the flexible
    // spacer.
    const juce::Array<int> offered { 3, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 22, 23, -1, -2, -3 };
    // The flexible spacer stands before the logo, 23, and takes up the free width, which pushes
    // the logo to the far end.
    const juce::Array<int> defaults { 3, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 22, -3, 23 };
    for (bool standalone : { true, false })
    {
        factory.standalone = standalone;
        juce::Array<int> all, set, expectAll (offered), expectSet (defaults);
        factory.getAllToolbarItemIds (all);
        factory.getDefaultItemSet (set);
        if (! standalone)
        {
            // The tempo field, 19, is offered only when standalone, so a plug-in's lists are the
            // same ones without it.
            expectAll.removeFirstMatchingValue (19);
            expectSet.removeFirstMatchingValue (19);
        }
        EXPECT_EQ (all, expectAll) << standalone;
        EXPECT_EQ (set, expectSet) << standalone;
    }
    // The factory gives null for unknown ids and for the three special ones, which the toolbar
    // makes itself.
    for (int id : { 0, 1, 2, 21, 24, -1, -2, -3 })
        EXPECT_EQ (std::unique_ptr<juce::ToolbarItemComponent> (factory.createItem (id)), nullptr) << id;

    // Each id's class, label (translated, but for the display's own and the
    // logo's empty one), sizes in a toolbar lying flat and none standing up,
    // and the titles of its three drawings.
    enum Kind { button, transparency, colourItem, toggle, display, tempoField, logoItem };
    struct Item { int id; Kind kind; const char* label; int preferred, minimum, maximum; const char* drawing; };
    // The ids 4 and 5 are in neither of the lists above, yet the factory still makes them.
    const Item table[] = {
        { 3, button, "New Preset", 70, 70, 70, "new" },
        { 4, button, "Load Preset", 39, 39, 39, nullptr },
        { 5, button, "Load Module", 39, 39, 39, nullptr },
        { 6, button, "Save Preset", 64, 64, 64, "save" },
        { 7, display, "Preset", 275, 275, 275, nullptr },
        { 8, button, "Previous Preset", 27, 27, 27, "select-left" },
        { 9, button, "Next Preset", 27, 27, 27, "select-right" },
        { 10, button, "Undo", 38, 38, 38, "undo" },
        { 11, button, "Redo", 38, 38, 38, "redo" },
        { 12, button, "Zoom", 38, 38, 38, "zoom" },
        { 13, button, "Settings", 38, 38, 38, "preferences" },
        { 14, transparency, "Transparency", 38, 38, 38, "transparency" },
        { 15, colourItem, "Cable Color", 40, 40, 10000, nullptr },
        { 16, toggle, "Show/Hide Cables", 38, 38, 38, nullptr },
        { 17, toggle, "Show/Hide Library", 95, 95, 95, nullptr },
        { 18, toggle, "Show/Hide Performer", 95, 95, 95, nullptr },
        { 19, tempoField, "TempoControl", 139, 139, 10000, nullptr },
        { 20, button, "QWERTY Keyboard", 38, 38, 38, "keyboard" },
        { 22, button, "Help", 38, 38, 38, "help" },
        { 23, logoItem, "", 181, 181, 10000, nullptr },
    };
    // Builds a table that adds " (tr)" to every label, so a label that skips translation is
    // noticed.
    juce::String translations;
    for (const auto& t : table)
        translations << "\"" << t.label << "\" = \"" << t.label << " (tr)\"\n";
    TranslationTable::SetCurrent (std::make_shared<const TranslationTable> (translations));
    // Takes the table away again when the test ends, also when an ASSERT returns early, so later
    // tests see plain labels.
    struct TTranslationsBack { ~TTranslationsBack() { TranslationTable::SetCurrent (nullptr); } } translationsBack;
    const char* const suffixes[] = { "-normal", "-hover", "-pushed" };
    for (const auto& t : table)
    {
        std::unique_ptr<juce::ToolbarItemComponent> item (factory.createItem (t.id));
        ASSERT_NE (item, nullptr) << t.id;
        EXPECT_EQ (item->getItemId(), t.id);
        const juce::String label (t.label);
        const auto shown = t.kind == display || label.isEmpty() ? label : label + " (tr)";
        EXPECT_EQ (item->getButtonText(), shown) << t.id;
        EXPECT_EQ (item->getName(), shown) << t.id;
        auto* made = item.get();
        // The first entry rules out transparency buttons, so that each kind is matched by its own
        // entry.
        const bool rightClass[] = {
            dynamic_cast<CustomToolbarButton*> (made) != nullptr && dynamic_cast<CustomTransparencyButton*> (made) == nullptr,
            dynamic_cast<CustomTransparencyButton*> (made) != nullptr, dynamic_cast<CustomToolbarColorPicker*> (made) != nullptr,
            dynamic_cast<CustomToolbarToggle*> (made) != nullptr, dynamic_cast<ToolbarPresetDisplay*> (made) != nullptr,
            dynamic_cast<ToolbarTempoControl*> (made) != nullptr, dynamic_cast<CustomToolbarImage*> (made) != nullptr,
        };
        EXPECT_TRUE (rightClass[t.kind]) << t.id;
        int p = 0, mn = 0, mx = 0;
        EXPECT_FALSE (made->getToolbarItemSizes (37, true, p, mn, mx)) << t.id;
        ASSERT_TRUE (made->getToolbarItemSizes (37, false, p, mn, mx)) << t.id;
        EXPECT_EQ (juce::Array<int> ({ p, mn, mx }), juce::Array<int> ({ t.preferred, t.minimum, t.maximum })) << t.id;
        // States 0, 1 and 2 are normal, hover and pushed: id 10 in state 1 has to give
        // "toolbar-button-undo-hover". Rows without a drawing skip the loop.
        for (int state = 0; state < 3 && t.drawing != nullptr; ++state)
            EXPECT_EQ (ToolbarArtwork::TitleOf (ToolbarArtwork::Button (t.id, state)),
                       "toolbar-button-" + juce::String (t.drawing) + suffixes[state]);
        // 4 and 5 carry the folder bitmap in their normal state only.
        if (t.id == 4 || t.id == 5)
        {
            auto* loadButton = dynamic_cast<CustomToolbarButton*> (made);
            ASSERT_NE (loadButton, nullptr);
            EXPECT_TRUE (loadButton->GetImages().GetEntry (0, true).isBitmap);
            EXPECT_EQ (loadButton->GetImages().GetNormalBounds(), juce::Rectangle<int> (39, 37));
            EXPECT_FALSE (loadButton->GetImages().GetEntry (1, true).present);
        }
    }
    // The toggles' off and on drawings and the colour item's.
    struct Drawing { ToolbarArtwork::Picture picture; const char* title; };
    // The arguments are the id, whether the toggle is on, and the state. Cable titles end in
    // "push" but those of the library and performer in "pushed", and these two change from "show"
    // to "hide" when on.
    const Drawing drawings[] = {
        { ToolbarArtwork::Toggle (16, false, 0), "toolbar-button-cable-view-normal" },
        { ToolbarArtwork::Toggle (16, false, 1), "toolbar-button-cable-view-hover" },
        { ToolbarArtwork::Toggle (16, false, 2), "toolbar-button-cable-view-push" },
        { ToolbarArtwork::Toggle (16, true, 0), "toolbar-button-cable-view-on-normal" },
        { ToolbarArtwork::Toggle (16, true, 1), "toolbar-button-cable-view-on-hover" },
        { ToolbarArtwork::Toggle (16, true, 2), "toolbar-button-cable-view-on-push" },
        { ToolbarArtwork::Toggle (17, false, 0), "toolbar-button-show-library-normal" },
        { ToolbarArtwork::Toggle (17, false, 2), "toolbar-button-show-library-pushed" },
        { ToolbarArtwork::Toggle (17, true, 1), "toolbar-button-hide-library-hover" },
        { ToolbarArtwork::Toggle (18, false, 1), "toolbar-button-show-perform-hover" },
        { ToolbarArtwork::Toggle (18, true, 0), "toolbar-button-hide-perform-normal" },
        { ToolbarArtwork::Toggle (18, true, 2), "toolbar-button-hide-perform-pushed" },
        { ToolbarArtwork::ColourItem (0), "toolbar-button-color-normal" },
        { ToolbarArtwork::ColourItem (1), "toolbar-button-color-hover" },
        { ToolbarArtwork::ColourItem (2), "toolbar-button-color-pushed" },
        { { ColorCircle::RandomIconSvg(), (int) std::strlen (ColorCircle::RandomIconSvg()) }, "toolbar-random-color-icon" },
    };
    for (const auto& d : drawings)
        EXPECT_EQ (ToolbarArtwork::TitleOf (d.picture), d.title);
}

TEST (ToolbarFactory, AToolbarWithEveryItem)
{
    ToolbarBench b (1700);
    b.factory.standalone = true;
    for (int id : { 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 22, -3, 23 })
        b.toolbar.addItem (b.factory, id);
    b.toolbar.setBounds (0, 0, 1700, 37);
    b.window.setSize (1700, 37);
    // The ids run from 3 to 20 without a gap, so an item's index is its id less 3: index 4 is the
    // preset display, 7, and index 14 below is the library toggle, 17.
    auto* display = dynamic_cast<ToolbarPresetDisplay*> (b.toolbar.getItemComponent (4));
    ASSERT_NE (display, nullptr);
    display->SetLabelText ("Warm Pad");
    display->edited = true;
    auto* toggle = dynamic_cast<CustomToolbarToggle*> (b.toolbar.getItemComponent (14));
    ASSERT_NE (toggle, nullptr);
    // Sets the on look for the picture without sending a message.
    toggle->toggle.setToggleState (true, juce::dontSendNotification);
    b.toolbar.resized();
    const auto image = Snapshot (b.window);
    TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "host-toolbar-every-item.png", image);
    // Every item got its room; the logo at the far end.
    for (int i = 0; i < b.toolbar.getNumItems(); ++i)
        EXPECT_GT (b.toolbar.getItemComponent (i)->getWidth(), 0) << i;
    // The logo is 181 wide in a toolbar of 1700, so pushed to the end it starts near 1500; the
    // looser bound leaves room for the toolbar's margins.
    EXPECT_GT (b.toolbar.getItemComponent (b.toolbar.getNumItems() - 1)->getX(), 1400);
}

TEST (PopupSlider, ShowsInsideTheHostMainComponentAboveItsAnchor)
{
    // An empty subclass is enough here. In the toolbar tests no such component lies above the item
    // and the popup goes into the window; here it has to choose this one.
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
    // The position is in the host's coordinates: the anchor's (50, 20) plus the offset (0, 37)
    // gives (50, 57), and the host's own place in the window does not enter into it.
    EXPECT_EQ (popup.getPosition(), juce::Point<int> (50, 57));
    // A press on it keeps it; a press beside it closes it.
    Click (popup, { 5, 5 });
    EXPECT_EQ (popup.getParentComponent(), &host);
    // The host ends at (390, 190), so this press lands on the bare window and has to close the
    // popup even from outside its parent.
    Click (window, { 395, 195 });
    EXPECT_EQ (popup.getParentComponent(), nullptr);
}
