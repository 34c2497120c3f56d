// The keyboard, viewport and canvas a Java module puts on its panel, driven
// through their natives by a real Java module in a window on the screen.

#include "ObjectsTestSupport.h"
#include "objects/OmbrixCanvas.h"
#include "objects/OmbrixKeyboard.h"
#include "objects/OmbrixViewport.h"
#include "runtime/rack/Module.h"
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#undef KeyPress
#undef KeyRelease

namespace
{
// Adds the way from a Java field to the native object behind it, and real clicks on single keys.
// The native pointers it hands out are borrowed; a test must not delete them.
class PanelObjectsTest : public ObjectsPanel
{
protected:
    template <typename Object>
    Object* Live (const char* field, const char* signature)
    {
        // The cast gives null both when nothing is found and when the object found has another
        // type, so callers assert on the result before using it.
        return dynamic_cast<Object*> (FindComponentForJavaObject (env, Field (field, signature)).get());
    }

    // Uses EXPECT because a googletest ASSERT can only stand in a function returning void. Null
    // can therefore come back, and each test asserts on it. The bounds give the keys a place on
    // the panel where they can be clicked.
    OmbrixKeyboard* MakeKeyboard()
    {
        EXPECT_NE (Long (Module(), "MakeKeyboard", "(I)J", 0), 0);
        auto* keyboard = Live<OmbrixKeyboard> ("keyboard", "Lombrix/core/OmbrixKeyboard;");
        if (keyboard != nullptr)
            keyboard->setBounds (10, 300, 500, 80);
        return keyboard;
    }
    jobject JavaKeyboard() { return Field ("keyboard", "Lombrix/core/OmbrixKeyboard;"); }

    // Takes a point 8 pixels above the key's bottom edge, since the black keys cover the upper
    // part of the white ones and a click at the true centre could hit a neighbour. The result is
    // in the keyboard's own coordinates, which Click and PlacePointer are given together with the
    // keyboard.
    juce::Point<int> KeyCentre (OmbrixKeyboard& keyboard, int note)
    {
        auto area = keyboard.GetKeys().GetKeyRectangle (note);
        return keyboard.getLocalPoint (&keyboard.GetKeys(), area.getCentre().withY (area.getBottom() - 8.0f).toInt());
    }

    void ClickKey (OmbrixKeyboard& keyboard, int note)
    {
        panel.Click (keyboard, KeyCentre (keyboard, note));
        // Lets the message loop run after the click, so that a test can read the reported notes
        // straight away.
        ControlsDisplaySupport::Panel::Pump (30);
    }
};

// Keeps a copy of each message in order of arrival. The keyboard holds only a pointer to it, so a
// test has to clear noteTarget before the recorder goes out of scope.
struct NoteRecorder : public OM_MidiMessageListener
{
    void HandleMidiMessage (const juce::MidiMessage& message) override { messages.add (message); }
    juce::Array<juce::MidiMessage> messages;
};

//==============================================================================
// Keyboard

TEST_F (PanelObjectsTest, NotesFromJavaShowWithoutEchoAndUserNotesStillReachJava)
{
    auto* keyboard = MakeKeyboard();
    ASSERT_NE (keyboard, nullptr);
    jobject java = JavaKeyboard();

    // The key goes down in the keyboard's state, yet Java hears nothing of a note it set itself.
    // TakeNotes also empties the record, so each later check sees only what came since the one
    // before.
    Void (java, "SetNoteOn", "(IIF)V", 1, 60, 0.8f);
    EXPECT_TRUE (Truth (java, "IsNoteOn", "(II)Z", 1, 60));
    EXPECT_EQ (Text (Module(), "TakeNotes"), "");

    // A note-off for a note that is not on withholds nothing afterwards.
    Void (java, "SetNoteOff", "(IIF)V", 1, 61, 0.0f);
    ClickKey (*keyboard, 64);
    EXPECT_EQ (Text (Module(), "TakeNotes"), "on64;off64;");

    Void (java, "SetNoteOff", "(IIF)V", 1, 60, 0.0f);
    EXPECT_FALSE (Truth (java, "IsNoteOn", "(II)Z", 1, 60));
    EXPECT_EQ (Text (Module(), "TakeNotes"), "");
    // Note 60 was just switched on and off by Java without a report. The user's click on the same
    // key must still report both halves, so the withholding may not outlast the Java call.
    ClickKey (*keyboard, 60);
    EXPECT_EQ (Text (Module(), "TakeNotes"), "on60;off60;");

    // Channels the keys do not have switch nothing on and hold nothing.
    for (int channel : { 0, -3, 17 })
        Void (java, "SetNoteOn", "(IIF)V", channel, 62, 1.0f);
    Void (java, "SetAllNotesOff", "(I)V", 40);
    EXPECT_FALSE (keyboard->GetKeys().IsHeld (62));
    // Looks at all sixteen MIDI channels, so a channel such as 17 that was clamped or wrapped to a
    // real one instead of being refused would show up here.
    for (int channel = 1; channel <= 16; ++channel)
        EXPECT_FALSE (keyboard->GetState().isNoteOn (channel, 62)) << channel;
    ClickKey (*keyboard, 62);
    EXPECT_EQ (Text (Module(), "TakeNotes"), "on62;off62;");
}

// Channel 0 stands for all channels here. Unlike SetNoteOff, which stays silent, this call reports
// each note it ends to Java.
TEST_F (PanelObjectsTest, AllNotesOffOnEveryChannelReportsEachNote)
{
    ASSERT_NE (MakeKeyboard(), nullptr);
    jobject java = JavaKeyboard();
    Void (java, "SetNoteOn", "(IIF)V", 1, 60, 1.0f);
    Void (java, "SetNoteOn", "(IIF)V", 2, 64, 1.0f);
    Void (java, "SetAllNotesOff", "(I)V", 0);
    // The order of the two reports is left open, so the text is split and sorted before comparing.
    // The semicolon at the end of "off60;off64;" leaves an empty last token, which has to go
    // first.
    auto notes = juce::StringArray::fromTokens (Text (Module(), "TakeNotes"), ";", "");
    notes.removeEmptyStrings();
    notes.sort (false);
    EXPECT_EQ (notes.joinIntoString (" "), "off60 off64");
    EXPECT_FALSE (Truth (java, "IsNoteOn", "(II)Z", 2, 64));
}

TEST_F (PanelObjectsTest, KeyboardSettersClampAndWheelIsIgnored)
{
    auto* keyboard = MakeKeyboard();
    ASSERT_NE (keyboard, nullptr);
    jobject java = JavaKeyboard();
    // Both ends are out of the MIDI note range and are pulled in separately: -5 becomes 0 and 200
    // becomes 127. Likewise channel 40 becomes 16 below.
    Void (java, "SetKeyRange", "(II)V", -5, 200);
    EXPECT_EQ (keyboard->GetKeys().getRangeStart(), 0);
    EXPECT_EQ (keyboard->GetKeys().getRangeEnd(), 127);
    Void (java, "SetMidiChannel", "(I)V", 40);
    EXPECT_EQ (keyboard->GetKeys().getMidiChannel(), 16);
    Void (java, "SetOctaveForMiddleC", "(I)V", 4);
    EXPECT_EQ (Int (java, "GetOctaveForMiddleC", "()I"), 4);

    // Starts the view away from both ends of the range, so there is room to scroll either way. The
    // position is read back instead of taking 48 for granted.
    keyboard->GetKeys().setLowestVisibleKey (48);
    const float lowest = keyboard->GetKeys().getLowestVisibleKey();
    panel.Wheel (*keyboard, { 200, 40 }, -1.0f);
    panel.Wheel (*keyboard, { 200, 40 }, 1.0f);
    ControlsDisplaySupport::Panel::Pump (30);
    EXPECT_EQ (keyboard->GetKeys().getLowestVisibleKey(), lowest);
}

TEST_F (PanelObjectsTest, NoteTargetGetsStatusChannelAndRoundedVelocity)
{
    struct Case { bool on; int channel; int note; float velocity; int status; int data1; int data2; };
    // The status byte is 0x90 for on or 0x80 for off, plus the channel less one: on at channel 3
    // gives 0x92, off at channel 16 gives 0x8f. A note keeps its low seven bits, so 200 becomes
    // 72. Velocity is scaled by 127 and rounded: 0.5 gives 63.5 and so 64, 0.1 gives 12.7 and so
    // 13.
    const Case cases[] = {
        { true, 1, 60, 1.0f, 0x90, 60, 127 },
        { true, 3, 60, 0.5f, 0x92, 60, 64 },
        { false, 16, 200, 0.0f, 0x8f, 200 & 0x7f, 0 },
        { false, 2, 61, 0.1f, 0x81, 61, 13 },
    };
    for (auto& c : cases)
    {
        const auto message = OmbrixKeyboard::NoteMessage (c.on, c.channel, c.note, c.velocity);
        SCOPED_TRACE (juce::String (c.status) + " " + juce::String (c.note));
        ASSERT_EQ (message.getRawDataSize(), 3);
        EXPECT_EQ (message.getRawData()[0], c.status);
        EXPECT_EQ (message.getRawData()[1], c.data1);
        EXPECT_EQ (message.getRawData()[2], c.data2);
    }

    // A note the user plays reaches the note target on the keyboard's channel.
    auto* keyboard = MakeKeyboard();
    ASSERT_NE (keyboard, nullptr);
    NoteRecorder recorder;
    keyboard->noteTarget = &recorder;
    Void (JavaKeyboard(), "SetMidiChannel", "(I)V", 5);
    // The velocity has to stay at 0.5 wherever on the key the click lands, or the 64 expected
    // below would depend on the pointer's height.
    Void (JavaKeyboard(), "SetVelocity", "(FZ)V", 0.5f, (jboolean) JNI_FALSE);
    ClickKey (*keyboard, 62);
    // The recorder is a local that dies before the fixture's keyboard. Clearing the pointer here,
    // ahead of the assertions, covers the early return of a failed ASSERT too.
    keyboard->noteTarget = nullptr;
    ASSERT_EQ (recorder.messages.size(), 2);
    // Channel 5 gives a low nibble of 4, so the pair is 0x94 for the press and 0x84 for the
    // release.
    EXPECT_EQ (recorder.messages[0].getRawData()[0], 0x94);
    EXPECT_EQ (recorder.messages[0].getRawData()[1], 62);
    EXPECT_EQ (recorder.messages[0].getRawData()[2], 64);
    EXPECT_EQ (recorder.messages[1].getRawData()[0], 0x84);
}

// With sustain on, a click toggles its key: the press switches the note on or off and the release
// says nothing. Switching sustain off ends whatever is still held.
TEST_F (PanelObjectsTest, SustainTogglesNotesAndReleasesThemLastHeldFirst)
{
    auto* keyboard = MakeKeyboard();
    ASSERT_NE (keyboard, nullptr);
    auto& keys = keyboard->GetKeys();
    keys.SetSustain (true);

    struct Step { int note; const char* expected; };
    const Step steps[] = {
        { 60, "on60;" },   // first click: on, the release reports nothing
        { 60, "off60;" },  // second click: off
        { 62, "on62;" },
        { 64, "on64;" },
    };
    for (auto& step : steps)
    {
        ClickKey (*keyboard, step.note);
        EXPECT_EQ (Text (Module(), "TakeNotes"), step.expected) << step.note;
    }
    EXPECT_TRUE (keys.IsHeld (62));

    // Held keys show the key-down overlay, white and black ones: here an
    // opaque red over white keys and dark grey black ones.
    ClickKey (*keyboard, 61);
    EXPECT_EQ (Text (Module(), "TakeNotes"), "on61;");
    // The order is the one SetKeyboardColours takes. The second is the black key fill, the fourth
    // the mouse-over overlay and the fifth the key-down overlay. The mouse-over overlay is fully
    // transparent because the pointer may still rest on key 61 and would otherwise tint it.
    const juce::uint32 colours[10] = { 0xffffffff, 0xff202020, 0xff000000, 0x00000000, 0xffff0000,
                                       0xff000000, 0xffffffff, 0xff808080, 0xff000000, 0x00000000 };
    keyboard->SetKeyboardColours (colours);
    const auto shot = keyboard->createComponentSnapshot (keyboard->getLocalBounds());
    // White keys below the black ones, black keys at their centre.
    auto colourAt = [&] (int note)
    {
        const auto area = keys.GetKeyRectangle (note);
        // Black keys have nothing lying over them, so their centre will do. For a white key the
        // point is moved down to where no black key covers it.
        const auto at = juce::MidiMessage::isMidiNoteBlack (note) ? area.getCentre() : area.getCentre().withY (area.getBottom() - 8.0f);
        const auto local = keyboard->getLocalPoint (&keys, at.toInt());
        return shot.getPixelAt (local.x, local.y);
    };
    EXPECT_EQ (colourAt (62), juce::Colours::red) << "held white key";
    EXPECT_EQ (colourAt (65), juce::Colours::white) << "white key not held";
    // For black keys only the balance of red and green is compared, not an exact colour: a held
    // one must be clearly red, a free one stays grey with both equal.
    EXPECT_GT (colourAt (61).getRed() - colourAt (61).getGreen(), 0x80) << "held black key";
    EXPECT_EQ (colourAt (63).getRed(), colourAt (63).getGreen()) << "black key not held";
    // Neither recolouring the keyboard nor painting it may produce notes.
    EXPECT_EQ (Text (Module(), "TakeNotes"), "");

    keys.SetSustain (false);
    // The keys were held in the order 62, 64, 61, so they are released as 61, 64, 62. Note 60 is
    // absent because its second click had already switched it off.
    EXPECT_EQ (Text (Module(), "TakeNotes"), "off61;off64;off62;");
    EXPECT_TRUE (keys.GetHeldNotes().isEmpty());
}

// A mapping stores a note offset, and the base octave places it: offset 3 with base octave 6 plays
// 6 * 12 + 3 = 75. The first half checks the captions, the second presses the real key.
TEST_F (PanelObjectsTest, MappedComputerKeyPlaysItsNoteAndCaptionsOnlyItsKey)
{
    auto* keyboard = MakeKeyboard();
    ASSERT_NE (keyboard, nullptr);
    jobject java = JavaKeyboard();
    Void (java, "SetKeyRange", "(II)V", 60, 90);
    keyboard->GetKeys().setLowestVisibleKey (66);
    Void (java, "SetKeyPressForNote", "(II)V", (jint) 'q', 3);
    Void (java, "SetKeyPressBaseOctave", "(I)V", 6);
    Void (java, "SetShowKeyPressMappingsOnKeys", "(Z)V", (jboolean) JNI_TRUE);

    auto& keys = keyboard->GetKeys();
    EXPECT_TRUE (keys.GetKeyCaption (75).isNotEmpty());
    // Candidates for a wrong caption: the bare offset 3, the same offset in the octaves below and
    // above (63 and 87), the start of the base octave (72) and both neighbours of 75.
    for (int note : { 3, 63, 72, 74, 76, 87 })
        EXPECT_TRUE (keys.GetKeyCaption (note).isEmpty()) << note;
    // No caption below the base octave, whatever the map holds.
    Void (java, "SetKeyPressForNote", "(II)V", (jint) 'w', -10);
    // Offset -10 works out as 72 - 10 = 62. That note lies inside the key range set above, so it
    // is the base octave alone that rules the caption out.
    EXPECT_TRUE (keys.GetKeyCaption (62).isEmpty());

    // The key pressed on the windowing system's keyboard.
    auto* display = XOpenDisplay (nullptr);
    ASSERT_NE (display, nullptr);
    // The module takes the focus when it can; here the keys keep it.
    panel.module->setWantsKeyboardFocus (false);
    panel.PlacePointer (*keyboard, KeyCentre (*keyboard, 80));
    // On X11 JUCE hands out the window's ID as its native handle, hence the cast. XSync waits
    // until the server has handled the request before the loop below starts looking for its
    // effect.
    XSetInputFocus (display, (Window) (uintptr_t) panel.module->getPeer()->getNativeHandle(), RevertToParent, CurrentTime);
    XSync (display, False);
    TestSupport::PumpUntil ([&] { return panel.module->getPeer()->isFocused(); }, 3000);
    ControlsDisplaySupport::Panel::Pump (100);
    // The window must have the focus before a component inside it can take the keyboard focus, so
    // this follows the wait for the peer.
    keys.grabKeyboardFocus();
    ControlsDisplaySupport::Panel::Pump (100);
    ASSERT_TRUE (keys.hasKeyboardFocus (false));
    // XTest sends key codes, not characters, so the code for q is looked up in the server's
    // current keyboard layout.
    const auto code = XKeysymToKeycode (display, XStringToKeysym ("q"));
    XTestFakeKeyEvent (display, code, True, CurrentTime);
    XFlush (display);
    // Waits for the note to start before the key is let go, so that press and release are seen one
    // after the other. The release also has to be sent because the server would otherwise go on
    // treating q as pressed.
    TestSupport::PumpUntil ([&] { return keyboard->GetState().isNoteOn (1, 75); }, 3000);
    XTestFakeKeyEvent (display, code, False, CurrentTime);
    XFlush (display);
    TestSupport::PumpUntil ([&] { return ! keyboard->GetState().isNoteOn (1, 75); }, 3000);
    XCloseDisplay (display);
    panel.ParkPointer();
    EXPECT_EQ (Text (Module(), "TakeNotes"), "on75;off75;");
}

// Each colour differs from the others in all four components: the first is (10, 20, 30, 255), the
// last (19, 29, 39, 246). A swapped argument, a swapped component or a lost alpha value therefore
// shows.
TEST_F (PanelObjectsTest, KeyboardColoursFromJavaReachTheirKeysInArgumentOrder)
{
    auto* keyboard = MakeKeyboard();
    ASSERT_NE (keyboard, nullptr);
    jclass colorClass = env->FindClass ("java/awt/Color");
    ASSERT_NE (colorClass, nullptr);
    jmethodID makeColour = env->GetMethodID (colorClass, "<init>", "(IIII)V");
    jobject c[10];
    for (int i = 0; i < 10; ++i)
        c[i] = env->NewObject (colorClass, makeColour, 10 + i, 20 + i, 30 + i, 255 - i);
    Void (JavaKeyboard(), "SetKeyboardColors",
          "(Ljava/awt/Color;Ljava/awt/Color;Ljava/awt/Color;Ljava/awt/Color;Ljava/awt/Color;Ljava/awt/Color;"
          "Ljava/awt/Color;Ljava/awt/Color;Ljava/awt/Color;Ljava/awt/Color;)V",
          c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9]);

    using K = juce::MidiKeyboardComponent;
    // The seventh colour is the text colour of the black keys, kept apart.
    const int ids[] = { K::whiteNoteColourId, K::blackNoteColourId, K::keySeparatorLineColourId,
                        K::mouseOverKeyOverlayColourId, K::keyDownOverlayColourId, K::textLabelColourId, -1,
                        K::upDownButtonBackgroundColourId, K::upDownButtonArrowColourId, K::shadowColourId };
    auto& keys = keyboard->GetKeys();
    for (int i = 0; i < 10; ++i)
    {
        const auto expected = juce::Colour ((juce::uint8) (10 + i), (juce::uint8) (20 + i), (juce::uint8) (30 + i),
                                            (juce::uint8) (255 - i)).getARGB();
        // The entry -1 marks the colour without a JUCE colour ID; it is read from keyTextColour
        // instead.
        EXPECT_EQ (ids[i] < 0 ? keys.keyTextColour : keys.findColour (ids[i]).getARGB(), expected) << "colour " << i;
    }
}

TEST_F (PanelObjectsTest, KeyboardSizesScrollButtonsTextsAndKeyMapsFromJava)
{
    auto* keyboard = MakeKeyboard();
    ASSERT_NE (keyboard, nullptr);
    auto& keys = keyboard->GetKeys();
    jobject java = JavaKeyboard();

    Void (java, "SetKeySizes", "(FFF)V", 20.0f, 0.5f, 0.6f);
    EXPECT_EQ (keys.getKeyWidth(), 20.0f);
    EXPECT_EQ (keys.getBlackNoteWidthProportion(), 0.5f);
    EXPECT_EQ (keys.getBlackNoteLengthProportion(), 0.6f);
    // Note 61 is a black key, so its width is 20 * 0.5 = 10. Reading it from the key's rectangle
    // shows that the layout was redone and not just the setting stored.
    EXPECT_FLOAT_EQ (keys.GetKeyRectangle (61).getWidth(), 10.0f) << "laid out again";

    // Counts visible children of the keys component, which works as long as the scroll buttons are
    // its only child components.
    auto visibleButtons = [&keys]
    {
        int shown = 0;
        for (auto* child : keys.getChildren())
            shown += child->isVisible() ? 1 : 0;
        return shown;
    };
    EXPECT_EQ (visibleButtons(), 2);
    Void (java, "SetScrollButtonsVisible", "(Z)V", (jboolean) JNI_FALSE);
    EXPECT_EQ (visibleButtons(), 0);
    Void (java, "SetScrollButtonWidth", "(I)V", 30);
    Void (java, "SetScrollButtonsVisible", "(Z)V", (jboolean) JNI_TRUE);
    // Hidden, the keys went back to the lowest note: only the upward button
    // has somewhere to go.
    auto* upward = keys.getChildComponent (1);
    EXPECT_TRUE (upward->isVisible());
    // The width was set while the buttons were hidden and has to hold once they are shown again.
    EXPECT_EQ (upward->getWidth(), 30);

    // The keys show this module's texts, never the framework's note names.
    EXPECT_EQ (keys.getWhiteNoteText (72), "");
    Void (java, "SetNoteText", "(ILjava/lang/String;)V", 60, env->NewStringUTF ("Do"));
    Void (java, "SetNoteText", "(ILjava/lang/String;)V", 62, env->NewStringUTF ("Re"));
    EXPECT_EQ (keys.getWhiteNoteText (60), "Do");
    // Clears one note's text; the text of 62 has to survive until ClearAllNoteText.
    Void (java, "ClearNoteText", "(I)V", 60);
    EXPECT_EQ (keys.getWhiteNoteText (60), "");
    EXPECT_EQ (keys.getWhiteNoteText (62), "Re");
    Void (java, "ClearAllNoteText", "()V");
    EXPECT_EQ (keys.getWhiteNoteText (62), "");

    // A keyboard made by Java plays no computer key until one is mapped; a
    // second key for the same note replaces the first.
    const juce::KeyPress q ('q', juce::ModifierKeys(), 0), a ('a', juce::ModifierKeys(), 0);
    // JUCE's own keyboard component maps the letter a by default, so this fails if those default
    // mappings are left in place. keyPressed returns true only for a key it used.
    EXPECT_FALSE (keys.keyPressed (a));
    Void (java, "SetKeyPressForNote", "(II)V", (jint) 'q', 3);
    EXPECT_TRUE (keys.keyPressed (q));
    Void (java, "SetKeyPressForNote", "(II)V", (jint) 'a', 3);
    EXPECT_FALSE (keys.keyPressed (q));
    EXPECT_TRUE (keys.keyPressed (a));
    Void (java, "SetShowKeyPressMappingsOnKeys", "(Z)V", (jboolean) JNI_TRUE);
    // No base octave was set in this test, so the caption on 75 shows that it starts at 6: 6 * 12
    // + 3.
    EXPECT_TRUE (keys.GetKeyCaption (75).isNotEmpty());
    Void (java, "RemoveKeyPressForNote", "(I)V", 3);
    EXPECT_FALSE (keys.keyPressed (a));
    EXPECT_TRUE (keys.GetKeyCaption (75).isEmpty());
}

// Calls the drawing methods directly on small images, without a window or Java, so that single
// pixels can be compared with exact colours.
TEST (KeyboardDrawing, HeldKeysTakeTheKeyDownOverlayAgainAndSeparatorsAndButtonsTheirPlaces)
{
    using K = juce::MidiKeyboardComponent;
    // Both overlays are translucent, so laying one over the other, or the same one twice, gives a
    // colour different from a single layer.
    const juce::Colour down (0x80ff0000), over (0x4000ff00), line (0xff0000ff), blackFill (0xff202020);
    // Overrides nothing. It is declared before the keys that point to it, so it outlives them.
    struct Hears : public OmbrixKeyboardListener {} hears;
    auto makeKeys = [&] (juce::MidiKeyboardState& state, int orientation)
    {
        auto keys = std::make_unique<MyKeyboardComponent> (state, orientation);
        keys->listener = &hears;
        keys->setColour (K::keyDownOverlayColourId, down);
        keys->setColour (K::mouseOverKeyOverlayColourId, over);
        keys->setColour (K::upDownButtonBackgroundColourId, juce::Colour (0xff101010));
        return keys;
    };
    // The colour a fill of this colour leaves on a cleared ARGB pixel.
    auto asDrawn = [] (juce::Colour colour)
    {
        // An ARGB image stores premultiplied pixels, which can round a translucent colour. Sending
        // the expected colour through an image as well gives it the same rounding, so the
        // comparison can be exact.
        juce::Image image (juce::Image::ARGB, 1, 1, true);
        {
            juce::Graphics g (image);
            g.fillAll (colour);
        }
        return image.getPixelAt (0, 0);
    };

    juce::MidiKeyboardState state;
    auto keys = makeKeys (state, 0);
    // Notes 62 and 61 are the held white and black key; 64 and 63 stay free for comparison.
    state.noteOn (1, 62, 1.0f);
    state.noteOn (1, 61, 1.0f);
    ASSERT_TRUE (keys->IsHeld (62));

    struct White { int note; bool isDown, isOver; juce::Colour fill; };
    // Note 62 is held in the state, so it gets the key-down overlay even when isDown is false, and
    // a second layer when it is true. The free note 64 gets the overlay only from isDown, with the
    // mouse-over overlay on top of it.
    const White whites[] = {
        { 64, false, false, juce::Colours::transparentBlack },
        { 64, true, false, down },
        { 64, true, true, down.overlaidWith (over) },
        { 62, false, false, down },
        { 62, true, false, down.overlaidWith (down) },
    };
    for (auto& w : whites)
    {
        juce::Image image (juce::Image::ARGB, 20, 60, true);
        {
            // The inner block ends the Graphics object before a pixel is read, so that all drawing
            // has reached the image. The separator colour passed is transparent and leaves no line
            // of its own.
            juce::Graphics g (image);
            keys->drawWhiteNote (w.note, g, { 0.0f, 0.0f, 16.0f, 60.0f }, w.isDown, w.isOver, juce::Colours::transparentBlack,
                                 juce::Colours::black);
        }
        EXPECT_EQ (image.getPixelAt (8, 30), asDrawn (w.fill)) << w.note << " down " << w.isDown << " over " << w.isOver;
    }

    // A held black key is filled with the key-down overlay over its colour.
    for (int note : { 61, 63 })
    {
        juce::Image image (juce::Image::ARGB, 10, 40, true);
        {
            juce::Graphics g (image);
            // isDown is false for both notes, so the difference between them can only come from 61
            // being held.
            keys->drawBlackNote (note, g, { 0.0f, 0.0f, 10.0f, 40.0f }, false, false, blackFill);
        }
        EXPECT_EQ (image.getPixelAt (5, 38), asDrawn (note == 61 ? blackFill.overlaidWith (down) : blackFill)) << note;
    }

    // The separator runs along the key's first edge; the highest key gets a
    // second one just past its far edge.
    struct Edge { int orientation; juce::Rectangle<float> area; juce::Point<int> first, past; };
    // Orientation 0 puts the edges at x = 2 and x = 2 + 16 = 18. Orientation 1 does the same
    // downwards, at y = 2 and y = 18. Orientation 2 runs upwards: its first edge is the bottom
    // row, y = 2 + 16 - 1 = 17, and the far one is y = 1, just above the key.
    const Edge edges[] = {
        { 0, { 2.0f, 2.0f, 16.0f, 40.0f }, { 2, 20 }, { 18, 20 } },
        { 1, { 2.0f, 2.0f, 40.0f, 16.0f }, { 20, 2 }, { 20, 18 } },
        { 2, { 2.0f, 2.0f, 40.0f, 16.0f }, { 20, 17 }, { 20, 1 } },
    };
    for (auto& e : edges)
    {
        juce::MidiKeyboardState edgeState;
        // A new state with no notes on keeps the keys free of any overlay, so only the separators
        // leave pixels behind.
        auto edgeKeys = makeKeys (edgeState, e.orientation);
        for (int note : { 64, 127 })
        {
            juce::Image image (juce::Image::ARGB, 48, 48, true);
            {
                juce::Graphics g (image);
                edgeKeys->drawWhiteNote (note, g, e.area, false, false, line, juce::Colours::black);
            }
            SCOPED_TRACE (juce::String ("orientation ") + juce::String (e.orientation) + " note " + juce::String (note));
            EXPECT_EQ (image.getPixelAt (e.first.x, e.first.y), line);
            EXPECT_EQ (image.getPixelAt (e.past.x, e.past.y), note == 127 ? line : juce::Colours::transparentBlack);
        }
    }

    // Scroll buttons: the background, then a triangle pointing right (up) or
    // left (down), filled lit only while pressed, outlined lit while pressed
    // or under the mouse.
    const juce::Colour lit (0xfffedc18), dim (0xff828182), background (0xff101010);
    struct Button { bool up, over, pressed; juce::Colour fill, outline; };
    // The mouse alone lights just the outline; pressing lights the fill as well, whether or not
    // the mouse counts as over the button.
    const Button buttons[] = {
        { true, false, false, dim, dim },
        { true, true, false, dim, lit },
        { true, false, true, lit, lit },
        { false, false, false, dim, dim },
        { false, false, true, lit, lit },
    };
    for (auto& b : buttons)
    {
        juce::Image image (juce::Image::ARGB, 40, 80, true);
        {
            juce::Graphics g (image);
            keys->drawUpDownButton (g, 40, 80, b.over, b.pressed, b.up);
        }
        SCOPED_TRACE (juce::String (b.up ? "up" : "down") + (b.over ? " over" : "") + (b.pressed ? " pressed" : ""));
        // The triangle is high at its vertical side and narrow towards its tip. Seven pixels above
        // the middle row, x = 12 is inside a triangle pointing right and x = 28 is already above
        // its slope. For the one pointing left the two change places.
        const juce::Point<int> inside = b.up ? juce::Point<int> (12, 33) : juce::Point<int> (28, 33);
        const juce::Point<int> outside = b.up ? juce::Point<int> (28, 33) : juce::Point<int> (12, 33);
        EXPECT_EQ (image.getPixelAt (1, 1), background);
        EXPECT_EQ (image.getPixelAt (inside.x, inside.y), b.fill);
        EXPECT_EQ (image.getPixelAt (outside.x, outside.y), background);
        // On the vertical side of the triangle.
        EXPECT_EQ (image.getPixelAt (b.up ? 8 : 31, 40), b.outline);
    }
}

//==============================================================================
// Viewport

TEST_F (PanelObjectsTest, ViewportTakesAKnobScrollsItAndRefusesAJack)
{
    ASSERT_NE (Long (Module(), "MakeViewport", "()J"), 0);
    Void (Module(), "MakeKnobAndJack", "()V");
    auto* viewport = Live<OmbrixViewport> ("viewport", "Lombrix/core/OmbrixViewport;");
    ASSERT_NE (viewport, nullptr);
    viewport->setBounds (20, 20, 200, 150);
    jobject java = Field ("viewport", "Lombrix/core/OmbrixViewport;");
    auto* jack = FindComponentForJavaObject (env, Field ("jack", "Lombrix/core/Jack;")).get();
    auto* knob = FindComponentForJavaObject (env, Field ("knob", "Lombrix/core/OmbrixKnob;")).get();
    ASSERT_NE (jack, nullptr);
    ASSERT_NE (knob, nullptr);

    // Empties the log so that the message looked for can only come from the call that follows.
    EngineTestSupport::Logger().Clear();
    EXPECT_FALSE (Truth (Module(), "AddJack", "(II)Z", 5, 5));
    EXPECT_TRUE (EngineTestSupport::Logger().Contains ("Cannot add jacks to viewports.  Does not makes sense!"));
    // The refused jack must stay where it was, as a child of the module, and not be left without a
    // parent.
    EXPECT_EQ (jack->component->getParentComponent(), panel.module.get());

    // Removing what was never added changes nothing.
    Void (java, "RemoveOmbrixComponent", "(Lombrix/core/OmbrixComponent;)V", Field ("knob", "Lombrix/core/OmbrixKnob;"));
    EXPECT_EQ (knob->component->getParentComponent(), panel.module.get());

    // The viewport may already count components of its own, so the counts are compared with this
    // one and not with fixed numbers.
    const int before = Int (java, "NumOmbrixComponents", "()I");
    EXPECT_TRUE (Truth (Module(), "AddKnob", "(II)Z", 10, 20));
    EXPECT_EQ (Int (java, "NumOmbrixComponents", "()I"), before + 1);
    EXPECT_TRUE (Truth (Module(), "LastChildIsKnob", "()Z"));
    // Adding moves the knob out of the module and into the viewport's content component, and its
    // position then counts from the content's corner.
    EXPECT_EQ (knob->component->getParentComponent(), &viewport->GetContent());
    EXPECT_EQ (knob->component->getPosition(), juce::Point<int> (10, 20));
    // With one component added, the valid indexes run from 0 to before, so before + 1 is the first
    // one past the end.
    for (int index : { -1, before + 1 })
        EXPECT_EQ (Object (java, "GetOmbrixComponent", "(I)Lombrix/core/OmbrixComponent;", index), nullptr) << index;

    // Far larger than the 200 by 150 view, so there is room to scroll in both directions.
    Void (java, "SetViewedSize", "(II)V", 1000, 800);
    EXPECT_EQ (Int (java, "GetViewedWidth", "()I"), 1000);
    EXPECT_TRUE (Truth (java, "CanScrollVertically", "()Z"));
    const auto shownBefore = viewport->getLocalPoint (knob->component, juce::Point<int>());
    Void (java, "SetViewedPosition", "(II)V", 5, 8);
    EXPECT_EQ (Int (java, "GetViewedPositionX", "()I"), 5);
    EXPECT_EQ (Int (java, "GetViewedPositionY", "()I"), 8);
    // Scrolling moves the content the opposite way: a knob shown at (10, 20) is shown at (5, 12)
    // after scrolling to (5, 8).
    EXPECT_EQ (viewport->getLocalPoint (knob->component, juce::Point<int>()), shownBefore - juce::Point<int> (5, 8));

    // Without scroll bars the wheel still scrolls the content.
    Void (java, "SetShowScrollbarsIfNeeded", "(ZZ)V", (jboolean) JNI_FALSE, (jboolean) JNI_FALSE);
    EXPECT_FALSE (viewport->getVerticalScrollBar().isVisible());
    EXPECT_FALSE (viewport->getHorizontalScrollBar().isVisible());
    panel.Wheel (*viewport, { 100, 70 }, -1.0f);
    ControlsDisplaySupport::Panel::Pump (30);
    EXPECT_GT (Int (java, "GetViewedPositionY", "()I"), 8);

    // This content is smaller than the view, so there is nothing left to scroll in either
    // direction.
    Void (java, "SetViewedSize", "(II)V", 100, 80);
    Void (java, "SetViewedPosition", "(II)V", 0, 0);
    EXPECT_FALSE (Truth (java, "CanScrollVertically", "()Z"));
    EXPECT_FALSE (Truth (java, "CanScrollHorizontally", "()Z"));
    EXPECT_EQ (Int (java, "GetViewedHeight", "()I"), 80);

    // Taken out again, the knob has no parent until it is placed somewhere.
    Void (java, "RemoveOmbrixComponent", "(Lombrix/core/OmbrixComponent;)V", Field ("knob", "Lombrix/core/OmbrixKnob;"));
    EXPECT_EQ (Int (java, "NumOmbrixComponents", "()I"), before);
    EXPECT_EQ (knob->component->getParentComponent(), nullptr);
}

TEST_F (PanelObjectsTest, ViewportZoomColoursAndThickness)
{
    ASSERT_NE (Long (Module(), "MakeViewport", "()J"), 0);
    auto* viewport = Live<OmbrixViewport> ("viewport", "Lombrix/core/OmbrixViewport;");
    ASSERT_NE (viewport, nullptr);
    jobject java = Field ("viewport", "Lombrix/core/OmbrixViewport;");

    struct Zoom { const char* setter; float value; float horizontal; float vertical; };
    // The rows build on each other. The second keeps the horizontal zoom of 2 set by the first,
    // and the last keeps the vertical zoom left by the row before. Zero and negative values end at
    // smallestZoom.
    const Zoom zooms[] = {
        { "SetHorizontalZoom", 2.0f, 2.0f, 1.0f },
        { "SetVerticalZoom", 3.0f, 2.0f, 3.0f },
        { "SetZoom", 0.5f, 0.5f, 0.5f },
        { "SetZoom", 0.0f, OmbrixViewport::smallestZoom, OmbrixViewport::smallestZoom },
        { "SetHorizontalZoom", -4.0f, OmbrixViewport::smallestZoom, OmbrixViewport::smallestZoom },
    };
    for (auto& zoom : zooms)
    {
        Void (java, zoom.setter, "(F)V", zoom.value);
        EXPECT_EQ (Float (java, "GetHorizontalZoom", "()F"), zoom.horizontal) << zoom.setter << zoom.value;
        EXPECT_EQ (Float (java, "GetVerticalZoom", "()F"), zoom.vertical) << zoom.setter << zoom.value;
        // A zoom of zero would leave a transform that cannot be inverted, and a negative one would
        // mirror the content.
        EXPECT_GT (viewport->GetContent().getTransform().mat00 * viewport->GetContent().getTransform().mat11, 0.0f);
    }

    const auto trackBefore = viewport->getVerticalScrollBar().findColour (juce::ScrollBar::trackColourId);
    Void (java, "SetScrollThumbColor", "(III)V", 300, 0, 0);
    // Only the low eight bits of each component count, and the colour is opaque: 300 is 0x12c,
    // which leaves 0x2c. In the background colour below, 0x112 becomes 0x12 and -1 becomes 0xff.
    EXPECT_EQ (viewport->getVerticalScrollBar().findColour (juce::ScrollBar::thumbColourId).getARGB(), 0xff2c0000u);
    EXPECT_EQ (viewport->getHorizontalScrollBar().findColour (juce::ScrollBar::thumbColourId).getARGB(), 0xff2c0000u);
    EXPECT_EQ (viewport->getVerticalScrollBar().findColour (juce::ScrollBar::trackColourId), trackBefore);
    Void (java, "SetBackgroundColor", "(III)V", 0x112, 0x34, -1);
    EXPECT_EQ (viewport->GetContent().GetColor(), 0xff1234ffu);
    Void (java, "SetScrollBackColor", "(III)V", 1, 2, 3);
    Void (java, "SetScrollTrackColor", "(III)V", 4, 5, 6);
    // The three scroll bar colours must not overwrite each other, so the thumb colour set earlier
    // is checked again along with the two new ones, on both bars.
    for (auto* bar : { &viewport->getVerticalScrollBar(), &viewport->getHorizontalScrollBar() })
    {
        EXPECT_EQ (bar->findColour (juce::ScrollBar::backgroundColourId).getARGB(), 0xff010203u);
        EXPECT_EQ (bar->findColour (juce::ScrollBar::trackColourId).getARGB(), 0xff040506u);
        EXPECT_EQ (bar->findColour (juce::ScrollBar::thumbColourId).getARGB(), 0xff2c0000u);
    }
    Void (java, "SetScrollSingleStep", "(II)V", 7, 9);
    EXPECT_EQ (viewport->getHorizontalScrollBar().getSingleStepSize(), 7.0);
    EXPECT_EQ (viewport->getVerticalScrollBar().getSingleStepSize(), 9.0);

    Void (java, "SetScrollThickness", "(I)V", 22);
    EXPECT_EQ (Int (java, "GetScrollThickness", "()I"), 22);
    Void (java, "SetScrollThickness", "(I)V", 0);
    // A thickness of 0 means the default of the look and feel, not bars without width.
    EXPECT_EQ (Int (java, "GetScrollThickness", "()I"), viewport->getLookAndFeel().getDefaultScrollbarWidth());
}

//==============================================================================
// Canvas

TEST_F (PanelObjectsTest, CanvasConvertsPixelsToPremultipliedArgb)
{
    struct Pixel { int r, g, b, a; juce::uint32 argb; };
    // The expected values fit (c * a + 127) >> 8. So 255 at alpha 128 gives 127, and even at full
    // alpha 255 drops to 254 and 128 to 127, while 10 stays 10. The last row shows that only the
    // low eight bits count: 0x1ff acts as 255.
    const Pixel pixels[] = {
        { 255, 128, 0, 128, 0x807f4000u },
        { 255, 255, 255, 255, 0xfffefefeu },
        { 0, 0, 0, 0, 0x00000000u },
        { 10, 10, 128, 255, 0xff0a0a7fu },
        { 0x1ff, 0, 0, 0x1ff, 0xfffe0000u },
    };
    for (auto& p : pixels)
        EXPECT_EQ (OmbrixCanvas::ToPremultipliedArgb (p.r, p.g, p.b, p.a), p.argb) << p.r << " " << p.a;
}

TEST_F (PanelObjectsTest, CanvasFetchesOnlyTheClipAndDrawsWhatJavaPainted)
{
    ASSERT_NE (Long (Module(), "MakeCanvas", "(II)J", 100, 50), 0);
    auto* canvas = Live<OmbrixCanvas> ("canvas", "Lombrix/core/OmbrixCanvas;");
    ASSERT_NE (canvas, nullptr);
    // One int for each of the four components of a pixel: 100 * 50 * 4.
    EXPECT_EQ (env->GetArrayLength (canvas->GetPixelArray()), 20000);
    // Reads and drops the areas recorded so far, so the next result holds only those of the paint
    // call below.
    Text (Module(), "TakeAreas");

    juce::Image target (juce::Image::ARGB, 100, 50, true);
    {
        juce::Graphics g (target);
        g.reduceClipRegion (10, 10, 20, 5);
        canvas->paint (g);
    }
    // The area is given as left, top, right and bottom, the last two exclusive: x = 10 with width
    // 20 ends at 30, y = 10 with height 5 ends at 15.
    EXPECT_EQ (Text (Module(), "TakeAreas"), "10,10,30,15;");
    // The painter puts x in red and y in green, with blue 128 that converts to 0x7f. Pixel (10,
    // 10) is therefore 0a0a7f and (29, 14), the last one inside the clip, is 1d0e7f.
    EXPECT_EQ (canvas->GetImage().getPixelAt (10, 10).getARGB(), 0xff0a0a7fu);
    EXPECT_EQ (canvas->GetImage().getPixelAt (29, 14).getARGB(), 0xff1d0e7fu);
    // Outside the clip nothing was converted.
    EXPECT_EQ (canvas->GetImage().getPixelAt (40, 30).getARGB(), 0u);

    // A painter that throws is logged; what it wrote is drawn all the same.
    Void (Module(), "SetThrowInPaint", "(Z)V", (jboolean) JNI_TRUE);
    EngineTestSupport::Logger().Clear();
    {
        juce::Graphics g (target);
        g.reduceClipRegion (40, 30, 2, 2);
        canvas->paint (g);
    }
    // The native side must have cleared the exception, since a pending one would upset the next
    // JNI call.
    EXPECT_FALSE (env->ExceptionCheck());
    EXPECT_TRUE (EngineTestSupport::Logger().Contains ("Exception occurred calling void method."));
    EXPECT_EQ (canvas->GetImage().getPixelAt (41, 31).getARGB(), 0xff291f7fu);
    // The pixel has to reach the drawing target too, not only the canvas's own image.
    EXPECT_EQ (target.getPixelAt (41, 31).getARGB(), 0xff291f7fu);
}

TEST_F (PanelObjectsTest, CanvasHighDensityDoublesPixelsAndKeepsItsPlace)
{
    ASSERT_NE (Long (Module(), "MakeCanvas", "(II)J", 100, 50), 0);
    auto* canvas = Live<OmbrixCanvas> ("canvas", "Lombrix/core/OmbrixCanvas;");
    ASSERT_NE (canvas, nullptr);
    canvas->setTopLeftPosition (40, 20);
    jobject java = Field ("canvas", "Lombrix/core/OmbrixCanvas;");

    Void (java, "_SetHighDensity", "(Z)V", (jboolean) JNI_TRUE);
    // The canvas is twice as large and scaled by 0.5 from the panel's origin, so its position has
    // to double as well: 80 * 0.5 shows it at 40 again.
    EXPECT_EQ (canvas->getPosition(), juce::Point<int> (80, 40));
    EXPECT_EQ (canvas->GetImage().getWidth(), 200);
    EXPECT_EQ (canvas->GetImage().getHeight(), 100);
    // Twice the width and twice the height make four times the ints: 200 * 100 * 4.
    EXPECT_EQ (env->GetArrayLength (canvas->GetPixelArray()), 80000);
    EXPECT_EQ (canvas->getTransform().mat00, 0.5f);
    // The size is given in panel pixels, so in this mode 100 by 50 has to come out as 200 by 100
    // and leave the position alone.
    canvas->SetSize (100, 50);
    EXPECT_EQ (canvas->getBounds(), juce::Rectangle<int> (80, 40, 200, 100));

    // Java's place is in panel pixels, doubled on the canvas's own.
    canvas->SetPosition (10, 15);
    EXPECT_EQ (canvas->getPosition(), juce::Point<int> (20, 30));
    canvas->SetPosition (40, 20);

    // The same mode again changes only the transform.
    canvas->setTransform ({});
    Void (java, "_SetHighDensity", "(Z)V", (jboolean) JNI_TRUE);
    EXPECT_EQ (canvas->getPosition(), juce::Point<int> (80, 40));
    EXPECT_EQ (canvas->getTransform().mat00, 0.5f);
    Void (java, "_SetHighDensity", "(Z)V", (jboolean) JNI_FALSE);
    EXPECT_EQ (canvas->getPosition(), juce::Point<int> (40, 20));
    // Leaving the mode halves the position, but the image keeps its doubled width.
    EXPECT_EQ (canvas->GetImage().getWidth(), 200);
}

TEST_F (PanelObjectsTest, CanvasSizesThatCannotExistAreRefused)
{
    // The first two have a side that is not positive. The others need more ints than a Java array
    // can hold. A product in 32 bits would not reveal that reliably: 100000 * 100000 wraps to
    // 1410065408, which still looks like a usable count.
    const int sizes[][2] = { { 0, 10 }, { 10, -1 }, { 100000, 100000 }, { 2000000000, 2 } };
    for (auto& size : sizes)
    {
        EngineTestSupport::Logger().Clear();
        EXPECT_EQ (Long (Module(), "MakeCanvas", "(II)J", size[0], size[1]), 0) << size[0] << " x " << size[1];
        EXPECT_TRUE (EngineTestSupport::Logger().Contains ("Canvas not created"));
    }
    // After every refusal the Java object must still be bound to nothing.
    EXPECT_EQ (LongField (Field ("canvas", "Lombrix/core/OmbrixCanvas;"), "nativePointer"), 0);
}

//==============================================================================

TEST_F (PanelObjectsTest, ScreenshotOfAKeyboardAViewportWithAKnobAndACanvas)
{
    // Keyboard, viewport and canvas get places that do not overlap, so each one shows in full in
    // the picture.
    auto* keyboard = MakeKeyboard();
    ASSERT_NE (keyboard, nullptr);
    Void (JavaKeyboard(), "SetNoteText", "(ILjava/lang/String;)V", 60, env->NewStringUTF ("C4"));
    Void (JavaKeyboard(), "SetNoteOn", "(IIF)V", 1, 64, 1.0f);
    ASSERT_NE (Long (Module(), "MakeViewport", "()J"), 0);
    Void (Module(), "MakeKnobAndJack", "()V");
    auto* viewport = Live<OmbrixViewport> ("viewport", "Lombrix/core/OmbrixViewport;");
    ASSERT_NE (viewport, nullptr);
    viewport->setBounds (10, 10, 220, 160);
    jobject javaViewport = Field ("viewport", "Lombrix/core/OmbrixViewport;");
    Void (javaViewport, "SetViewedSize", "(II)V", 400, 300);
    Void (javaViewport, "SetBackgroundColor", "(III)V", 30, 60, 90);
    EXPECT_TRUE (Truth (Module(), "AddKnob", "(II)Z", 30, 30));
    ASSERT_NE (Long (Module(), "MakeCanvas", "(II)J", 200, 120), 0);
    auto* canvas = Live<OmbrixCanvas> ("canvas", "Lombrix/core/OmbrixCanvas;");
    ASSERT_NE (canvas, nullptr);
    canvas->setTopLeftPosition (260, 20);
    // Gives posted changes and repaints time to run before the picture is taken.
    ControlsDisplaySupport::Panel::Pump (200);

    const auto shot = panel.module->createComponentSnapshot (panel.module->getLocalBounds());
    // The canvas starts at (260, 20), so this is its own pixel (100, 60), its centre. 100 is 0x64
    // and 60 is 0x3c, drawn by the same painter as in the clip test.
    EXPECT_EQ (shot.getPixelAt (260 + 100, 20 + 60).getARGB(), 0xff643c7fu);
    EXPECT_TRUE (TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "module-keyboard-viewport-canvas.png", shot));
}
}
