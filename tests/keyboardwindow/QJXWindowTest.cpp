// The QWERTY keyboard window on the screen over a real rack: its defaults and
// key mapping, octave and step limits, the bend glide and controller bytes,
// overlays, the size limits, its state keys and its drawing.

#include "keyboardwindow/QJXWindow.h"
#include "keyboardwindow/QJXKeyNames.h"
#include "keyboardwindow/QJXLook.h"
#include "objects/OmbrixKeyboard.h"
#include "runtime/engine/OmbrixObjects.h"
#include "runtime/rack/CabinetMgr.h"
#include "support/rack/HostMainServicesStub.h"
#include "presetmanager/PresetManager.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>

namespace
{
struct RecordingNotes : public OM_MidiMessageListener
{
    void HandleMidiMessage (const juce::MidiMessage& message) override { messages.add (message); }
    juce::Array<juce::MidiMessage> messages;
};

juce::String BytesOf (const juce::MidiMessage& m)
{
    return juce::String::toHexString (m.getRawData(), m.getRawDataSize());
}

juce::File QJXScreenshotFolder() { return juce::File (TRELLANE_SCREENSHOT_DIR); }

// The host application's main component as the window sees it: its zoom.
struct ZoomingHost : public HostMainServicesStub
{
    int GetRackZoomPercent() override { return zoom; }
    int zoom = 100;
};

template <typename Type>
Type* FindNamed (juce::Component& root, const juce::String& name)
{
    if (root.getName() == name)
        if (auto* found = dynamic_cast<Type*> (&root))
            return found;
    for (auto* child : root.getChildren())
        if (auto* found = FindNamed<Type> (*child, name))
            return found;
    return nullptr;
}
} // namespace

class QJXWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The framework's timer thread starts through the message queue.
        juce::MessageManager::getInstance();
        rack = std::make_unique<CabinetMgr> (&record);
        host.setSize (900, 500);
        host.addAndMakeVisible (*rack);
        rack->setBounds (host.getLocalBounds());
        host.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        host.setVisible (true);
        window = std::make_unique<QJXWindow> (record);
        window->SetNoteListener (&notes);
    }

    void TearDown() override
    {
        window.reset();
        rack.reset();
        record.cabinetManager = nullptr;
        host.removeFromDesktop();
    }

    OmbrixObjects record;
    juce::Component host;
    std::unique_ptr<CabinetMgr> rack;
    std::unique_ptr<QJXWindow> window;
    RecordingNotes notes;
};

TEST (QJXKeyNamesTest, UsTableAndTheServerAgreeOnTheLetterRows)
{
    EXPECT_EQ (QJXUsKeyCharForScanCode (0x10), 'q');
    EXPECT_EQ (QJXUsKeyCharForScanCode (0x1A), '[');
    EXPECT_EQ (QJXUsKeyCharForScanCode (0x1E), 'a');
    EXPECT_EQ (QJXUsKeyCharForScanCode (0x27), ';');
    EXPECT_EQ (QJXUsKeyCharForScanCode (0x28), '\'');
    EXPECT_EQ (QJXUsKeyCharForScanCode (0x1B), 0);
    EXPECT_EQ (QJXUsKeyCharForScanCode (0x0F), 0);

    // The test display has the US layout: the server answers as the table does.
    juce::Array<int> codes;
    for (int c = 0x10; c <= 0x1A; ++c)
        codes.add (c);
    for (int c = 0x1E; c <= 0x28; ++c)
        codes.add (c);
    const auto chars = QJXKeyCharsForScanCodes (codes);
    ASSERT_EQ (chars.size(), codes.size());
    for (int i = 0; i < codes.size(); ++i)
        EXPECT_EQ (chars[i], QJXUsKeyCharForScanCode (codes[i])) << "scan code " << codes[i];
}

TEST_F (QJXWindowTest, FreshWindowHasItsDefaultsAndPlaysSixtyToSeventySixFromTheLetterKeys)
{
    EXPECT_EQ (window->getWidth(), 518);
    EXPECT_EQ (window->getHeight(), 115);
    EXPECT_EQ (window->GetOctave(), 5);
    EXPECT_EQ (window->GetVelocity(), 90);
    EXPECT_EQ (window->GetLowestMappedOffset(), 0);
    EXPECT_FALSE (window->IsSustainOn());
    EXPECT_FALSE (window->IsShowing());
    EXPECT_EQ (window->GetBendCurrent(), 0.0f);
    EXPECT_EQ (window->GetModValue(), 0.0f);
    // Expanded: the panel that holds the collapse tab shows, the strip with
    // the expand tab does not.
    auto* collapse = FindNamed<juce::Component> (*window, "tabButtonClose");
    auto* expand = FindNamed<juce::Component> (*window, "tabButtonExpand");
    ASSERT_TRUE (collapse != nullptr && expand != nullptr);
    EXPECT_TRUE (collapse->getParentComponent()->isVisible());
    EXPECT_FALSE (expand->getParentComponent()->isVisible());

    auto& keys = window->GetKeyboard().GetKeys();
    const juce::String expected = "awsedftgyhujkolp;";
    for (int j = 0; j < expected.length(); ++j)
        EXPECT_TRUE (keys.GetKeyCaption (60 + j).equalsIgnoreCase (expected.substring (j, j + 1)))
            << "note " << 60 + j << " captioned " << keys.GetKeyCaption (60 + j);
    EXPECT_EQ (keys.GetHighestMappedNote(), 16);

    // The mapped range lies in the view, about centred.
    window->Show();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return window->IsShowing(); }));
    const auto visible = window->GetViewport().getViewArea();
    const auto low = keys.GetKeyRectangle (60), high = keys.GetKeyRectangle (76);
    EXPECT_GE ((int) low.getX(), visible.getX());
    EXPECT_LE ((int) high.getRight(), visible.getRight());
    EXPECT_NEAR (low.getX() - (float) visible.getX(), (float) visible.getRight() - high.getRight(), 20.0f);
    // From a view right of the mapped keys they come back centred as well.
    window->GetViewport().setViewPosition (1000, 0);
    window->ScrollToMappedKeys();
    const auto back = window->GetViewport().getViewArea();
    EXPECT_NEAR (low.getX() - (float) back.getX(), (float) back.getRight() - high.getRight(), 20.0f);
    ASSERT_NE (window->GetDialog(), nullptr);
    EXPECT_EQ (window->GetDialog()->title, "QWERTY Keyboard");

    // A note from the mouse reaches the target with the window's velocity.
    keys.setVelocity (90.0f / 127.0f, false);
    window->GetKeyboard().GetState().noteOn (1, 60, 90.0f / 127.0f);
    window->GetKeyboard().GetState().noteOff (1, 60, 0.0f);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return notes.messages.size() >= 2; }));
    EXPECT_EQ (BytesOf (notes.messages[0]), "90 3c 5a");

    host.repaint();
    TestSupport::PumpUntil ([] { return false; }, 300);
    auto shot = window->GetDialog()->createComponentSnapshot (window->GetDialog()->getLocalBounds());
    EXPECT_TRUE (TestSupport::WriteScreenshot (QJXScreenshotFolder(), "qwerty-keyboard-window.png", shot));
}

TEST_F (QJXWindowTest, StepAndOctaveStayInsideTheirLimits)
{
    struct Case { int octave; int offset; int delta; bool step; int octaveAfter; int offsetAfter; };
    const Case cases[] = {
        { 0, 0, -1, true, 0, 0 },    // start note would be -1
        { 8, 11, 1, true, 8, 0 },    // 107 -> 96: passes 108, wraps in its octave
        { 5, 11, 1, true, 6, 0 },
        { 5, 0, -1, true, 4, 11 },
        { 8, 0, 1, false, 8, 0 },    // octave up at the top
        { 0, 0, -1, false, 0, 0 },   // octave down at the bottom
        { 5, 3, 2, true, 5, 5 },
    };
    for (const auto& c : cases)
    {
        window->Reset();
        window->ChangeOctave (c.octave - window->GetOctave());
        window->SetKeyMapping (c.offset);
        if (c.step)
            window->StepKeyMapping (c.delta);
        else
            window->ChangeOctave (c.delta);
        EXPECT_EQ (window->GetOctave(), c.octaveAfter) << c.octave << "/" << c.offset << " by " << c.delta;
        EXPECT_EQ (window->GetLowestMappedOffset(), c.offsetAfter) << c.octave << "/" << c.offset << " by " << c.delta;
    }

    // At the top an octave up changes nothing but still brings the mapped
    // keys into the view.
    window->Reset();
    window->ChangeOctave (3);
    ASSERT_EQ (window->GetOctave(), 8);
    window->GetViewport().setViewPosition (0, 0);
    window->ChangeOctave (1);
    EXPECT_EQ (window->GetOctave(), 8);
    const auto visible = window->GetViewport().getViewArea();
    EXPECT_GE ((int) window->GetKeyboard().GetKeys().GetKeyRectangle (96).getX(), visible.getX());
}

TEST_F (QJXWindowTest, PitchBendGlidesInTwentyStepsAndModulationSendsControllerOne)
{
    window->SendPitchBend (1.0f);
    window->SendPitchBend (0.0f);
    window->SendPitchBend (-1.0f);
    ASSERT_EQ (notes.messages.size(), 3);
    EXPECT_EQ (BytesOf (notes.messages[0]), "e0 7f 7f");
    EXPECT_EQ (BytesOf (notes.messages[1]), "e0 00 40");
    EXPECT_EQ (BytesOf (notes.messages[2]), "e0 00 00");
    auto* bend = FindNamed<juce::Slider> (*window, "bendSlider");
    ASSERT_NE (bend, nullptr);
    EXPECT_EQ (bend->getValue(), -1.0) << "the slider shows the bend sent";

    notes.messages.clear();
    window->SetPitchBend (1.0f, false);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return window->GetBendCurrent() == 1.0f; }))
        << notes.messages.size() << " sent, at " << window->GetBendCurrent() << " towards " << window->GetBendTarget();
    EXPECT_EQ (notes.messages.size(), 20);
    EXPECT_EQ (BytesOf (notes.messages.getLast()), "e0 7f 7f");

    notes.messages.clear();
    window->SendModulation (0.55f);
    window->SendModulation (0.55f); // unchanged: nothing sent
    window->SendModulation (1.0f);
    ASSERT_EQ (notes.messages.size(), 2);
    EXPECT_EQ (BytesOf (notes.messages[0]), "b0 01 45");
    EXPECT_EQ (BytesOf (notes.messages[1]), "b0 01 7f");

    // Without a target nothing goes out and the value stays.
    window->SetNoteListener (nullptr);
    window->SendModulation (0.22f);
    EXPECT_EQ (window->GetModValue(), 1.0f);
}

TEST_F (QJXWindowTest, OverlaysHideTheWindowUntilAsManyHaveClosed)
{
    window->actionListenerCallback ("safedialog_showing"); // hidden: nothing changes
    EXPECT_EQ (window->GetOverlayCount(), 0);

    window->Show();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return window->GetDialog() != nullptr && window->GetDialog()->isShowing(); }));
    // The rack's own broadcast reaches the window.
    rack->sendActionMessage ("safedialog_showing");
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return window->IsHiddenForOverlay(); }));
    window->actionListenerCallback ("preset-drop-showing");
    EXPECT_EQ (window->GetOverlayCount(), 2);
    EXPECT_FALSE (window->GetDialog()->isShowing());
    EXPECT_TRUE (window->IsShowing());
    EXPECT_FALSE (window->keyStateChanged (true, nullptr));

    window->actionListenerCallback ("safedialog_closing");
    EXPECT_FALSE (window->GetDialog()->isShowing());
    window->actionListenerCallback ("preset-drop-hiding");
    EXPECT_TRUE (window->GetDialog()->isShowing());
    EXPECT_FALSE (window->IsHiddenForOverlay());

    window->Hide();
    EXPECT_FALSE (window->IsShowing());
}

// The preset manager passes the drop list's messages on to the window.
TEST_F (QJXWindowTest, ThePresetManagersDropListMessagesHideAndShowIt)
{
    PresetManager presets (&record, nullptr);
    record.presetManager = &presets;
    window->Show();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return window->GetDialog() != nullptr && window->GetDialog()->isShowing(); }));
    presets.actionListenerCallback ("preset-drop-showing");
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return window->IsHiddenForOverlay(); }));
    EXPECT_FALSE (window->GetDialog()->isShowing());
    presets.actionListenerCallback ("preset-drop-hiding");
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! window->IsHiddenForOverlay(); }));
    EXPECT_TRUE (window->GetDialog()->isShowing());
    window->Hide();
    record.presetManager = nullptr;
}

TEST_F (QJXWindowTest, WidthStaysBetweenFourHundredAnd1530AndTheViewWidens)
{
    EXPECT_EQ (window->getMinimumSize().getWidth(), 400);
    EXPECT_EQ (window->getMaximumSize().getWidth(), 1530);
    EXPECT_EQ (window->getMinimumSize().getHeight(), 115);
    EXPECT_EQ (window->getMaximumSize().getHeight(), 115);
    const int before = window->GetViewport().getViewWidth();
    window->contentResized ({ 0, 0, 1000, 115 });
    EXPECT_EQ (window->getWidth(), 1000);
    EXPECT_EQ (window->GetViewport().getViewWidth(), before + 482);

    window->ShowControls (false);
    EXPECT_EQ (window->GetViewport().getViewWidth(), before + 482 + 145);

    // A width change keeps the view's scroll proportion.
    auto& view = window->GetViewport();
    const int content = window->GetKeyboard().getWidth();
    ASSERT_EQ (content, 1344);
    view.setViewPosition (300, 0);
    const double proportion = 300.0 / (content - view.getViewWidth());
    window->contentResized ({ 0, 0, 600, 115 });
    EXPECT_NEAR ((double) view.getViewPositionX() / (content - view.getViewWidth()), proportion, 0.002);

    // The wheel over the keys moves the view a key to the right when turned
    // down, to the left otherwise, and the scroll bar follows.
    auto& keys = window->GetKeyboard().GetKeys();
    auto turn = [&] (float deltaY)
    {
        juce::MouseWheelDetails wheel {};
        wheel.deltaY = deltaY;
        const auto now = juce::Time::getCurrentTime();
        keys.mouseWheelMove (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f }, {}, 0.0f,
                                               0.0f, 0.0f, 0.0f, 0.0f, &keys, &keys, now, { 5.0f, 5.0f }, now, 0, false),
                             wheel);
    };
    const int x = view.getViewPositionX();
    turn (-0.5f);
    EXPECT_EQ (view.getViewPositionX(), x + 18);
    turn (0.0f);
    turn (0.5f);
    EXPECT_EQ (view.getViewPositionX(), x - 18);
    juce::ScrollBar* bar = nullptr;
    for (auto* child : window->getChildren())
        if (auto* own = dynamic_cast<juce::ScrollBar*> (child))
            bar = own;
    ASSERT_NE (bar, nullptr);
    EXPECT_EQ ((int) bar->getCurrentRangeStart(), x - 18);
}

// The dialog comes back where it was last moved to, unless the host's zoom
// changed meanwhile; its own close button ends sustain and keeps the note
// target; a hide while an overlay is up ends the wait for it.
TEST_F (QJXWindowTest, ItComesBackWhereItWasLeftUnlessTheHostZoomChanged)
{
    ZoomingHost main;
    record.hostInterface = &main;
    window->Show();
    auto* dialog = window->GetDialog();
    ASSERT_NE (dialog, nullptr);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return dialog->isShowing(); }));
    EXPECT_TRUE (dialog->centred);
    dialog->setTopLeftPosition (50, 40);
    EXPECT_EQ (window->GetRememberedBounds(),
               juce::Rectangle<int> (50, 40, dialog->getWidth() - 2 * dialog->resizeMargin, dialog->getHeight() - dialog->resizeMargin));

    window->SetSustain (true);
    dialog->GetCloseButton()->triggerClick();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! dialog->isShowing(); }));
    EXPECT_FALSE (window->IsShowing());
    EXPECT_FALSE (window->IsSustainOn());
    const int sent = notes.messages.size();
    window->SendModulation (0.33f);
    EXPECT_EQ (notes.messages.size(), sent + 1);

    window->Show();
    EXPECT_TRUE (dialog->isShowing());
    EXPECT_EQ (dialog->getPosition(), juce::Point<int> (50, 40));
    window->Hide();

    main.zoom = 120;
    window->Show();
    EXPECT_TRUE (dialog->isShowing());
    EXPECT_TRUE (dialog->centred);
    EXPECT_NE (dialog->getPosition(), juce::Point<int> (50, 40));

    window->actionListenerCallback ("safedialog_showing");
    ASSERT_TRUE (window->IsHiddenForOverlay());
    window->Hide();
    EXPECT_FALSE (window->IsShowing());
    window->Show();
    EXPECT_TRUE (dialog->isShowing());
    window->Hide();
    record.hostInterface = nullptr;
}

// Clicking the sustain button switches sustain and leaves the latch alone;
// once switched, the button's transparent corners no longer take clicks.
TEST_F (QJXWindowTest, TheSustainButtonSwitchesSustainAndItsCornersLetClicksThrough)
{
    auto* button = FindNamed<juce::ImageButton> (*window, "sustainButton");
    ASSERT_NE (button, nullptr);
    auto paintButton = [button] { button->createComponentSnapshot (button->getLocalBounds()); };
    // The button's own hit test, reached as any component's.
    juce::Component& asComponent = *button;
    paintButton();
    EXPECT_TRUE (asComponent.hitTest (0, 0));

    button->triggerClick();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return window->IsSustainOn(); }));
    EXPECT_FALSE (window->IsSustainLocked());
    button->triggerClick();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! window->IsSustainOn(); }));
    EXPECT_FALSE (window->IsSustainLocked());

    paintButton();
    EXPECT_FALSE (asComponent.hitTest (0, 0));
    EXPECT_TRUE (asComponent.hitTest (button->getWidth() / 2, button->getHeight() / 2));
}

// Clearing the rack (a preset load) ends a sustain the shown window holds: the
// notes it kept would sound on into the next preset.
TEST_F (QJXWindowTest, ClearingTheRackEndsTheShownWindowsSustain)
{
    auto* shown = window.get();
    rack->makeKeyboardWindow = [this] (OmbrixObjects*) -> std::unique_ptr<QJX> { return std::move (window); };
    ASSERT_EQ (rack->ShowQJXKeyboard (true, nullptr), shown);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return shown->IsShowing(); }));
    shown->SetSustain (true);
    ASSERT_TRUE (shown->IsSustainOn());
    rack->ClearRack (true);
    EXPECT_FALSE (shown->IsSustainOn());
    rack->ShowQJXKeyboard (false, nullptr);
}

TEST_F (QJXWindowTest, StateKeysGoToTheSettingsFile)
{
    window->ChangeOctave (-2);
    window->StepKeyMapping (1);
    juce::PropertiesFile::Options options;
    options.applicationName = "qjx-state";
    options.filenameSuffix = ".settings";
    options.folderName = "qjx-test";
    juce::PropertiesFile file (options);
    rack->makeKeyboardWindow = [this] (OmbrixObjects*) -> std::unique_ptr<QJX> { return std::move (window); };
    rack->ShowQJXKeyboard (false, nullptr);
    rack->tapeStyleName = "Masking";
    rack->SaveUIState (file);
    EXPECT_EQ (file.getValue ("ModuleNoteStyle"), "Masking");
    EXPECT_EQ (file.getIntValue ("QJX_Octave"), 3);
    EXPECT_EQ (file.getIntValue ("QJX_KeyOffset"), 1);
    EXPECT_EQ (file.getIntValue ("QJX_Velocity"), 90);
    EXPECT_EQ (file.getValue ("QJX_ContentRect"), "0 0 518 115");
    EXPECT_EQ (file.getValue ("QJX_Rect"), "0 0 0 0");
    EXPECT_FALSE (file.getBoolValue ("QJX_Showing", true));
    EXPECT_TRUE (file.getBoolValue ("QJX_Controls_Showing", false));
    EXPECT_EQ (file.getIntValue ("QJX_LastZoom"), 100);
    EXPECT_TRUE (file.containsKey ("QJX_ScrollX"));
}

TEST (QJXLookTest, SliderBarsAndTheirPixels)
{
    struct Case { bool bipolar; double lo, hi, value; int x, width; };
    // Inner width of a 56-pixel slider: 52; its centre pixel is x 2 + 26.
    const Case cases[] = {
        { false, 1.0, 127.0, 1.0, 2, 1 },     // minimum: 1 pixel
        { false, 1.0, 127.0, 127.0, 2, 52 },  // maximum: the inner width
        { true, -1.0, 1.0, 0.0, 28, 1 },      // centre pixel alone
        { true, -1.0, 1.0, -1.0, 2, 27 },     // left half and the centre
        { true, -1.0, 1.0, 1.0, 28, 26 },     // centre to the right end
    };
    for (const auto& c : cases)
    {
        YellowSlider slider ("s", c.bipolar);
        slider.setRange (c.lo, c.hi, 0.0);
        slider.setValue (c.value, juce::dontSendNotification);
        const auto bar = slider.GetBarBounds (56, 16);
        EXPECT_EQ (bar.getX(), c.x) << c.value;
        EXPECT_EQ (bar.getWidth(), c.width) << c.value;
        EXPECT_EQ (bar.getHeight(), 12);

        // Drawn: yellow exactly over the bar, black beside it.
        slider.setSize (56, 16);
        juce::Image image (juce::Image::ARGB, 56, 16, true);
        juce::Graphics g (image);
        slider.paint (g);
        EXPECT_EQ (image.getPixelAt (bar.getX(), 8).getARGB(), 0xfffdf050u) << c.value;
        EXPECT_EQ (image.getPixelAt (bar.getRight() - 1, 8).getARGB(), 0xfffdf050u) << c.value;
        if (bar.getRight() < 54)
            EXPECT_EQ (image.getPixelAt (bar.getRight(), 8).getARGB(), 0xff000000u) << c.value;
        // The two-pixel outline round the whole slider.
        for (auto [px, py] : { std::pair<int, int> { 0, 8 }, { 1, 8 }, { 55, 8 }, { 20, 0 }, { 20, 15 } })
            EXPECT_EQ (image.getPixelAt (px, py).getARGB(), 0xff282828u) << px << "," << py;
    }

    YellowSlider narrow ("n", false);
    narrow.setRange (0.0, 1.0, 0.0);
    narrow.setValue (1.0);
    EXPECT_EQ (narrow.GetBarBounds (4, 16), juce::Rectangle<int> (2, 2, 1, 12));
}

// The strip over the keys: grey, a yellow band over the keys the computer
// keyboard plays (none when nothing is mapped) and the octave names from C-1
// at the very left.
TEST_F (QJXWindowTest, TheLabelStripMarksTheMappedKeysAndNamesTheOctaves)
{
    auto& keyboard = window->GetKeyboard();
    auto* frame = dynamic_cast<SpecialQJXFrame*> (keyboard.getParentComponent());
    ASSERT_NE (frame, nullptr);
    ASSERT_EQ (keyboard.getY(), 18);
    auto& keys = keyboard.GetKeys();
    auto paintStrip = [frame]
    {
        juce::Image image (juce::Image::ARGB, frame->getWidth(), frame->getHeight(), true);
        juce::Graphics g (image);
        frame->paint (g);
        return image;
    };
    // Mapped: notes 60 to 76 at the default octave 5; D4 and D2 carry no name.
    const int inBand = (int) keys.GetKeyRectangle (62).getCentreX();
    const int outside = (int) keys.GetKeyRectangle (38).getCentreX();
    auto image = paintStrip();
    EXPECT_EQ (image.getPixelAt (inBand, 9).getARGB(), 0xfff5ed6au);
    EXPECT_EQ (image.getPixelAt (outside, 9).getARGB(), 0xffa7a4a4u);
    EXPECT_EQ (image.getPixelAt (outside, 30).getARGB(), 0xff000000u);
    bool named = false;
    for (int px = 2; px < 16 && ! named; ++px)
        for (int py = 1; py < 17 && ! named; ++py)
            named = image.getPixelAt (px, py).getBrightness() < 0.3f;
    EXPECT_TRUE (named) << "no C-1 over the first key";

    keys.ClearKeyMappings();
    image = paintStrip();
    EXPECT_EQ (image.getPixelAt (inBand, 9).getARGB(), 0xffa7a4a4u);

    frame->keyboard = nullptr;
    image = paintStrip();
    EXPECT_EQ (image.getPixelAt (outside, 9).getARGB(), 0xff000000u);
    frame->keyboard = &keyboard;
}

TEST (QJXLookTest, ScrollThumbStaysInsideTheTrack)
{
    QJXScrollbarLF look;
    juce::ScrollBar bar (false);
    bar.setSize (100, 10);
    for (auto [start, size] : { std::pair<int, int> { 0, 30 }, { 2, 10 }, { 80, 40 } })
    {
        juce::Image image (juce::Image::ARGB, 100, 10, true);
        juce::Graphics g (image);
        look.drawScrollbar (g, bar, 0, 0, 100, 10, false, start, size, false, false);
        EXPECT_EQ (image.getPixelAt (1, 5).getARGB(), 0xff282828u);
        EXPECT_EQ (image.getPixelAt (98, 5).getARGB(), 0xff282828u);
        EXPECT_EQ (image.getPixelAt (50, 1).getARGB(), 0xff282828u);
        const int first = juce::jmax (start, 2), last = juce::jmin (start + size, 98) - 1;
        EXPECT_EQ (image.getPixelAt (first, 5).getARGB(), 0xfffdf050u) << start;
        EXPECT_EQ (image.getPixelAt (last, 5).getARGB(), 0xfffdf050u) << start;
        if (first > 3)
            EXPECT_EQ (image.getPixelAt (first - 1, 5).getARGB(), 0xff060606u) << "before the thumb at " << start;
        if (last < 96)
            EXPECT_EQ (image.getPixelAt (last + 1, 5).getARGB(), 0xff060606u) << "after the thumb at " << start;
    }
    EXPECT_EQ (look.getScrollbarButtonSize (bar), 2);
}

// Real keys at the window on the screen: the performance keys need their
// exact modifiers, Tab holds sustain and Shift+Tab latches it.
TEST_F (QJXWindowTest, PerformanceKeysTypedAtTheWindow)
{
    if (! TestSupport::RunXdotool ({ "version" }))
        GTEST_SKIP() << "needs xdotool";
    window->Show();
    auto& keys = window->GetKeyboard().GetKeys();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return keys.hasKeyboardFocus (false); }, 10000));
    host.toFront (true);
    const auto windowId = juce::String ((juce::pointer_sized_int) host.getWindowHandle());
    ASSERT_TRUE (TestSupport::RunXdotool ({ "windowfocus", "--sync", windowId }));
    keys.grabKeyboardFocus();
    auto pump = [] (std::function<bool()> condition) { return TestSupport::PumpUntil (std::move (condition), 10000); };

    ASSERT_TRUE (TestSupport::RunXdotool ({ "keydown", "Tab" }));
    EXPECT_TRUE (pump ([&] { return window->IsSustainOn(); })) << "Tab held does not sustain";
    ASSERT_TRUE (TestSupport::RunXdotool ({ "keyup", "Tab" }));
    EXPECT_TRUE (pump ([&] { return ! window->IsSustainOn(); }));

    ASSERT_TRUE (TestSupport::RunXdotool ({ "key", "shift+Tab" }));
    EXPECT_TRUE (pump ([&] { return window->IsSustainLocked() && window->IsSustainOn(); }));
    // Tab is ignored while latched. The window handles its keys in order:
    // once the X typed after it has acted, Tab has been handled too.
    ASSERT_TRUE (TestSupport::RunXdotool ({ "key", "Tab", "x" }));
    EXPECT_TRUE (pump ([&] { return window->GetOctave() == 6; }));
    EXPECT_TRUE (window->IsSustainOn());
    EXPECT_TRUE (window->IsSustainLocked());
    ASSERT_TRUE (TestSupport::RunXdotool ({ "key", "z" }));
    EXPECT_TRUE (pump ([&] { return window->GetOctave() == 5; }));
    ASSERT_TRUE (TestSupport::RunXdotool ({ "key", "shift+Tab" }));
    EXPECT_TRUE (pump ([&] { return ! window->IsSustainOn() && ! window->IsSustainLocked(); }));

    // Alt+1 and Ctrl+Z do not act; plain X and 5 do. X, typed after the two
    // others, takes the octave from 5 to 6 only when neither of them acted
    // (Ctrl+Z would have lowered it), and no note or controller was sent
    // before it.
    notes.messages.clear();
    ASSERT_TRUE (TestSupport::RunXdotool ({ "key", "alt+1", "ctrl+z", "x" }));
    EXPECT_TRUE (pump ([&] { return window->GetOctave() == 6; }));
    EXPECT_TRUE (notes.messages.isEmpty());
    ASSERT_TRUE (TestSupport::RunXdotool ({ "key", "5" }));
    ASSERT_TRUE (pump ([&] { return ! notes.messages.isEmpty(); }));
    EXPECT_EQ (BytesOf (notes.messages.getLast()), "b0 01 45");

    // A letter plays its note in the new octave: A is C5 now.
    notes.messages.clear();
    ASSERT_TRUE (TestSupport::RunXdotool ({ "key", "a" }));
    ASSERT_TRUE (pump ([&] { return notes.messages.size() >= 2; }));
    EXPECT_EQ (BytesOf (notes.messages[0]), "90 48 5a");
    EXPECT_TRUE (notes.messages[1].isNoteOff());

    // "=" bends up while held and "-" pressed meanwhile turns the glide down;
    // released, the bend goes back to the centre. "+" typed with Shift is
    // not "=": the bend stays.
    ASSERT_TRUE (TestSupport::RunXdotool ({ "keydown", "equal" }));
    EXPECT_TRUE (pump ([&] { return window->GetBendTarget() == 1.0f; }));
    ASSERT_TRUE (TestSupport::RunXdotool ({ "keydown", "minus" }));
    EXPECT_TRUE (pump ([&] { return window->GetBendTarget() == -1.0f; }));
    ASSERT_TRUE (TestSupport::RunXdotool ({ "keyup", "minus" }));
    ASSERT_TRUE (TestSupport::RunXdotool ({ "keyup", "equal" }));
    EXPECT_TRUE (pump ([&] { return window->GetBendTarget() == 0.0f && window->GetBendCurrent() == 0.0f; }));
    ASSERT_TRUE (TestSupport::RunXdotool ({ "key", "shift+equal", "x" }));
    EXPECT_TRUE (pump ([&] { return window->GetOctave() == 7; }));
    EXPECT_EQ (window->GetBendTarget(), 0.0f);
}
