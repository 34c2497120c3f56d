// What the host does to a module's controls and to the module itself reaches
// the module's Notify through the SDK classes, once, with the values the
// generated template documents, on the thread of the host's call; what the
// module does itself is not reported back. A real Java module in a window.
#include "ObjectsTestSupport.h"
#include "host/audio/OmbSoundManager.h"
#include "objects/OmbrixCanvas.h"
#include "objects/OmbrixKeyboard.h"
#include "runtime/controls/panel/OmbrixButton.h"
#include "runtime/controls/panel/OmbrixCurveControl.h"
#include "runtime/controls/panel/OmbrixKnob.h"
#include "runtime/controls/panel/OmbrixLabel.h"
#include "runtime/controls/panel/OmbrixScrollbar.h"
#include "runtime/controls/panel/OmbrixShapes.h"
#include "runtime/controls/panel/OmbrixSlider.h"
#include "runtime/controls/panel/OmbrixSwitch.h"
#include "runtime/controls/panel/OmbrixToggle.h"
#include "runtime/rack/Module.h"
#include <functional>

namespace
{
// Loads one Java module that writes down each notification it receives, and compares that text
// with what a test did. An entry gives the callback, the sender's name or "-", a decimal value,
// three whole numbers and then any details, and ends in a semicolon: "Knob_Changed knob 0.25 0 0 0
// -;".
class ModuleNotify : public ObjectsPanel
{
protected:
    void SetUp() override
    {
        // Set before the module is loaded, so the manager is in place for whatever the module does
        // while loading.
        panel.objects.soundManager = &manager;
        // Blocks of 480 frames at 48000 Hz last 10 ms each; the sound test mixes blocks of this
        // same size.
        manager.prepareToPlay (480, 48000.0);
        juce::String failure;
        ASSERT_TRUE (panel.LoadModule ("objectstest/NotifyModule", failure)) << failure;
        env = panel.engine.GetJNIEnv();
        // Messages run before the check, so that a report queued during loading would be caught as
        // well.
        ControlsDisplaySupport::Panel::Pump (100);
        // The controls the module makes tell it nothing of their first values.
        EXPECT_EQ (Calls(), "");
    }

    void TearDown() override
    {
        // The components go while the sound manager is still set. The pointer is then cleared
        // because the manager is a member of this class and is destroyed before the inherited
        // panel.
        panel.module->DeleteOmbrixComponents();
        panel.objects.soundManager = nullptr;
    }

    // Goes from a field of the Java module to the native control behind it. The signature is a JNI
    // type descriptor such as "Lombrix/core/OmbrixKnob;". The result is null if the control is of
    // another class, and it is a plain pointer that does not keep the control alive.
    template <typename Control>
    Control* Live (const char* field, const char* signature)
    {
        return dynamic_cast<Control*> (FindComponentForJavaObject (env, Field (field, signature)).get());
    }

    // For controls that a test only points at: the JUCE component is enough to send mouse events
    // to, so no C++ class has to be named.
    juce::Component& Widget (const char* field, const char* signature)
    {
        auto control = FindComponentForJavaObject (env, Field (field, signature));
        EXPECT_NE (control.get(), nullptr) << field;
        return *control->component;
    }

    // Reading also empties the module's record. Each call returns only what came since the last
    // one, and a bare Calls() throws away what has gathered so far.
    juce::String Calls() { return Text (Module(), "TakeCalls"); }

    // The host's own Java calls on the objects record, as the shell makes them.
    void CallOnRecord (const char* name, const char* signature, jvalue argument)
    {
        jobject record = panel.objects.javaObjects;
        ASSERT_NE (record, nullptr);
        // This JNI call takes its arguments as an array of jvalue, and the address of a single one
        // serves as an array of length one. Only Java methods with exactly one parameter can be
        // called this way.
        env->CallVoidMethodA (record, MethodOf (record, name, signature), &argument);
        Check();
    }

    // An unused file name is chosen for the database, so nothing left by an earlier run is picked
    // up.
    OmbSoundManager manager { TestSupport::GetTestRoot().getChildFile ("thumbs").getNonexistentChildFile ("NotifyThumb", ".db") };
};

// A jvalue is a union, so the member that is set must match the signature: d for "(D)V", i for
// "(I)V".
jvalue DoubleArgument (double d) { jvalue v; v.d = d; return v; }
jvalue IntArgument (int i) { jvalue v; v.i = i; return v; }

TEST_F (ModuleNotify, EachChangeTheHostMakesReachesNotifyOnceWithTheDocumentedValues)
{
    auto& knob = *Live<OmbrixKnob> ("knob", "Lombrix/core/OmbrixKnob;");
    auto& slider = *Live<OmbrixSlider> ("slider", "Lombrix/core/OmbrixSlider;");
    auto& threeWay = *Live<OmbrixSwitch> ("threeWay", "Lombrix/core/OmbrixSwitch;");
    auto& label = *Live<OmbrixLabel> ("label", "Lombrix/core/OmbrixLabel;");
    auto& scrollbar = *Live<OmbrixScrollbar> ("scrollbar", "Lombrix/core/OmbrixScrollbar;");
    auto& button = Widget ("button", "Lombrix/core/OmbrixButton;");
    auto& toggle = Widget ("toggle", "Lombrix/core/OmbrixToggle;");
    auto& pad = Widget ("pad", "Lombrix/core/OmbrixRectangle;");
    auto& sweepFrom = Widget ("sweepFrom", "Lombrix/core/OmbrixButton;");
    auto& sweepOver = Widget ("sweepOver", "Lombrix/core/OmbrixButton;");
    const juce::Point<int> middle (20, 10);

    // An empty expected text means that the act must not be reported at all.
    struct TCase
    {
        const char* what;
        std::function<void()> hostDoes;
        juce::String expected;
    };
    // In the mouse entries the flags tell the button held at that moment: 16 for the left, 32 for
    // the right and 0 for none, as after a release.
    const std::vector<TCase> cases {
        { "knob from the host", [&] { knob.SetValue (0.25, true, true); },
          "Knob_Changed knob 0.25 0 0 0 -;" },
        { "slider from the host", [&] { slider.SetValue (7.0, true, true); },
          "Slider_Changed slider 7.0 0 0 0 -;" },
        { "switch from the host", [&] { threeWay.SetValue (2.0, true, true); },
          "Switch_Changed switch 2.0 0 0 0 -;" },
        { "button pressed and released", [&] { panel.Click (button, middle); },
          "Button_Changed button 1.0 0 0 0 -;Button_Changed button 0.0 0 0 0 -;" },
        { "toggle clicked on", [&] { panel.Click (toggle, middle); },
          "Button_Changed toggle 1.0 0 0 0 -;" },
        { "label edited", [&] { label.setText ("typed", juce::sendNotificationSync); },
          "Label_Changed label 0.0 0 0 0 text typed;" },
        { "scroll bar moved", [&] { scrollbar.setCurrentRangeStart (40.0, juce::sendNotificationSync); },
          "Scrollbar_Position scrollbar 40.0 40 0 0 -;" },
        { "pointer over an object that wants mouse notifications", [&] { panel.Move (pad, { 5, 6 }); },
          "Object_MouseMove pad 0.0 0 5 6 flags 0;" },
        { "double click", [&] { panel.DoubleClick (pad, { 3, 3 }); },
          "Object_MouseMove pad 0.0 0 3 3 flags 0;Object_LeftButtonDown pad 0.0 0 3 3 flags 16;Object_LeftButtonUp pad 0.0 0 3 3 flags 0;"
          "Object_LeftButtonDown pad 0.0 0 3 3 flags 16;Object_LeftButtonUp pad 0.0 0 3 3 flags 0;Object_LeftButtonDoubleClick pad 0.0 0 3 3 flags 16;" },
        { "left press and release", [&] { panel.Click (pad, { 7, 8 }); },
          "Object_MouseMove pad 0.0 0 7 8 flags 0;Object_LeftButtonDown pad 0.0 0 7 8 flags 16;Object_LeftButtonUp pad 0.0 0 7 8 flags 0;" },
        { "right press and release", [&] { panel.Press (pad, { 9, 4 }, true); panel.Release (pad, { 9, 4 }); },
          "Object_MouseMove pad 0.0 0 9 4 flags 0;Object_RightButtonDown pad 0.0 0 9 4 flags 32;Object_RightButtonUp pad 0.0 0 9 4 flags 0;" },
        { "pointer leaves", [&] { panel.Move (button, middle); },
          "Object_MouseLeave pad 0.0 0 0 0 flags 0;" },
        { "drag sweep over a second button", [&] {
              // The button that took the press keeps receiving the drag, so each position is given
              // in its own coordinates, wherever the pointer is.
              panel.Press (sweepFrom, middle);
              // Converts the middle of the second button into the first one's coordinates, which
              // puts the pointer over the second and brings the DragOn report.
              panel.Drag (sweepFrom, sweepFrom.getLocalPoint (&sweepOver, middle));
              // Going back to the first button leaves the second, so DragOff comes before the
              // release and not because of it.
              panel.Drag (sweepFrom, middle);
              panel.Release (sweepFrom, middle); },
          "Button_Changed sweep from 1.0 0 0 0 -;"
          "Control_DragStart sweep from 0.0 0 0 0 -;"
          "Control_DragOn sweep over 0.0 0 0 0 of sweep from;"
          "Control_DragOff sweep over 0.0 0 0 0 of sweep from;"
          "Button_Changed sweep from 0.0 0 0 0 -;"
          "Control_DragEnd sweep from 0.0 0 0 0 -;" },
        { "tempo", [&] { CallOnRecord ("SetTempo", "(D)V", DoubleArgument (133.5)); },
          "Tempo_Changed - 133.5 0 0 0 -;" },
        { "the same tempo again", [&] { CallOnRecord ("SetTempo", "(D)V", DoubleArgument (133.5)); }, "" },
        { "poly voices", [&] { CallOnRecord ("SetNumberOfPolyVoices", "(I)V", IntArgument (6)); },
          "PolyVoices_Changed - 6.0 6 0 0 -;" },
        { "key press", [&] { EXPECT_TRUE (Truth (Module(), "_NotifyKeyPress", "(IIII)Z", 65, 97, 0, 1)); },
          "Key_Press - 0.0 0 0 0 key 65 97 0 1;" },
        { "the host's first key call, which only asks", [&] {
              // With four zeros the module answers false and nothing is recorded, whereas the key
              // press before it answers true and is reported.
              EXPECT_FALSE (Truth (Module(), "_NotifyKeyPress", "(IIII)Z", 0, 0, 0, 0)); }, "" },
        { "reset", [&] { Void (Module(), "OnReset", "()V"); }, "Reset - 0.0 0 0 0 -;" },
        { "randomized", [&] { Void (Module(), "OnRandomized", "()V"); }, "Randomized - 0.0 0 0 0 -;" },
        { "file dropped", [&] {
              // Native code that does not return to Java has to free its local references itself,
              // hence the delete after the call.
              jstring path = env->NewStringUTF ("/tmp/take 1.wav");
              Void (Module(), "OnFileDropped", "(Ljava/lang/String;)V", path);
              env->DeleteLocalRef (path); },
          "File_Dropped - 0.0 0 0 0 text /tmp/take 1.wav;" },
    };

    // The framework moves the pointer again over a control that repainted
    // under it, and the host passes such a move on like any other.
    auto withoutRepeatedMoves = [] (const juce::String& calls)
    {
        // The text ends in a semicolon, which leaves an empty last token to be removed. The joined
        // result has no semicolon at its end.
        auto list = juce::StringArray::fromTokens (calls, ";", "");
        list.removeEmptyStrings();
        // Runs from the end, so a removal does not shift the entries still to be looked at.
        for (int i = list.size(); --i >= 0;)
            if (list[i].startsWith ("Object_MouseMove "))
                list.remove (i);
        return list.joinIntoString (";");
    };

    // Anything found at the top of the loop was caused by the case before, so that is the name a
    // failure has to show.
    const char* previous = "loading";
    for (auto& c : cases)
    {
        // Also empties the record, so the comparison after the act sees that act alone.
        EXPECT_EQ (withoutRepeatedMoves (Calls()), "") << previous << ": nothing more afterwards";
        // Delivered inside the host's call, on its thread: read before any
        // message runs.
        c.hostDoes();
        // Compared in full, moves included, since no message has run that could repeat one.
        EXPECT_EQ (Calls(), c.expected) << c.what;
        // Gives late or doubled reports time to arrive, to be caught by the check that opens the
        // next round.
        ControlsDisplaySupport::Panel::Pump (30);
        previous = c.what;
    }
    // The last case has no round after it, so the check is made once more here.
    ControlsDisplaySupport::Panel::Pump (30);
    EXPECT_EQ (withoutRepeatedMoves (Calls()), "") << previous << ": nothing more afterwards";
}

TEST_F (ModuleNotify, KnobTurnedWithTheMouseReportsTheValueItShows)
{
    auto& knob = *Live<OmbrixKnob> ("knob", "Lombrix/core/OmbrixKnob;");
    panel.Press (knob, { 20, 20 });
    // Dragging up by 15 pixels has to raise the value, which is checked below against 0.5.
    panel.Drag (knob, { 20, 5 });
    panel.Release (knob, { 20, 5 });
    const auto calls = juce::StringArray::fromTokens (Calls(), ";", "");
    // The final semicolon adds an empty token, so two tokens mean at least one report.
    ASSERT_GE (calls.size(), 2) << calls.joinIntoString (";");
    EXPECT_GT (knob.GetValue(), 0.5);
    for (auto& call : calls)
        if (call.isNotEmpty())
            EXPECT_TRUE (call.startsWith ("Knob_Changed knob ")) << call;
    // The entry before the empty last token is the latest report. The text after "knob " up to the
    // next space is its value: "Knob_Changed knob 0.25 0 0 0 -" gives 0.25. It must equal the
    // knob's value exactly, so nothing may be lost on the way through text.
    EXPECT_EQ (calls[calls.size() - 2].fromFirstOccurrenceOf ("knob ", false, false).upToFirstOccurrenceOf (" ", false, false).getDoubleValue(),
               knob.GetValue());
}

TEST_F (ModuleNotify, CurveDraggedReportsItsControlPoints)
{
    auto& curve = *Live<OmbrixCurveControl> ("curve", "Lombrix/core/OmbrixCurve;");
    // The press has to land on the handle, so its place is taken from the curve and not written as
    // fixed numbers.
    const auto handle = curve.GetControlPoint1Bounds().getCentre();
    panel.Press (curve, handle);
    panel.Drag (curve, handle + juce::Point<int> (10, -20));
    panel.Release (curve, handle + juce::Point<int> (10, -20));
    const auto point1 = curve.GetControlPoint1(), point2 = curve.GetControlPoint2();
    // Without this a drag that missed the handle could still pass, as the reports would agree with
    // an unmoved curve.
    ASSERT_NE (point1, juce::Point<float> (0.5f, 0.5f)) << "the drag moved the point";

    // One report per drag step, each with the points the curve then held.
    auto calls = juce::StringArray::fromTokens (Calls(), ";", "");
    // With the empty token gone, the last entry is the latest report and can be compared with the
    // points as they are now.
    calls.removeEmptyStrings();
    ASSERT_FALSE (calls.isEmpty());
    for (auto& call : calls)
        EXPECT_TRUE (call.startsWith ("Curve_Changed curve 0.0 0 0 0 points ")) << call;
    // Four numbers follow "points ": x and y of the first control point, then x and y of the
    // second.
    const auto last = juce::StringArray::fromTokens (calls[calls.size() - 1].fromFirstOccurrenceOf ("points ", false, false), " ", "");
    ASSERT_EQ (last.size(), 4);
    EXPECT_FLOAT_EQ (last[0].getFloatValue(), point1.x);
    EXPECT_FLOAT_EQ (last[1].getFloatValue(), point1.y);
    EXPECT_FLOAT_EQ (last[2].getFloatValue(), point2.x);
    EXPECT_FLOAT_EQ (last[3].getFloatValue(), point2.y);
}

TEST_F (ModuleNotify, KeyboardCanvasAndSoundReportTheirEvents)
{
    // The module makes this control only when asked, and zero would mean that it made none.
    ASSERT_NE (Long (Module(), "MakeKeyboard", "()J"), 0);
    auto* keyboard = Live<OmbrixKeyboard> ("keyboard", "Lombrix/core/OmbrixKeyboard;");
    ASSERT_NE (keyboard, nullptr);
    keyboard->setBounds (10, 300, 500, 80);
    auto area = keyboard->GetKeys().GetKeyRectangle (60);
    // Aims 8 pixels above the lower edge of the key, where no black key covers a white one such as
    // 60, and converts the point from the keys' coordinates to the keyboard's.
    panel.Click (*keyboard, keyboard->getLocalPoint (&keyboard->GetKeys(), area.getCentre().withY (area.getBottom() - 8.0f).toInt()));
    juce::String notes;
    // Each read empties the record, so the pieces are joined until the note off is in; the two
    // notes may come in different rounds.
    TestSupport::PumpUntil ([&] { notes += Calls(); return notes.contains ("NoteOff"); }, 2000);
    EXPECT_EQ (notes, "Keyboard_NoteOn keyboard 60.0 60 0 0 -;Keyboard_NoteOff keyboard 60.0 60 0 0 -;");

    ASSERT_NE (Long (Module(), "MakeCanvas", "()J"), 0);
    auto* canvas = Live<OmbrixCanvas> ("canvas", "Lombrix/core/OmbrixCanvas;");
    ASSERT_NE (canvas, nullptr);
    canvas->setTopLeftPosition (400, 200);
    // Its first paint, however late, is out of the way before the one asked for.
    TestSupport::PumpUntil ([this] { return Calls().contains ("Canvas_Painted"); }, 3000);
    ControlsDisplaySupport::Panel::Pump (50);
    // Drops the reports of earlier paints, so that the text gathered next begins with the paint
    // asked for.
    Calls();
    // Painted on the message thread, the area first, then the end, once per
    // paint. Another program's window on the shared display may expose the
    // canvas and paint it once more; that paint reports its own pair.
    const juce::String onePaint ("Canvas_Painting canvas 0.0 0 0 0 area 0 0 40 30;Canvas_Painted canvas 0.0 0 0 0 -;");
    // Strips complete pairs from the front and accepts only if nothing is left. Two pairs in a row
    // pass, and so does empty text, but a Canvas_Painting without its Canvas_Painted does not.
    auto wholePaints = [&onePaint] (const juce::String& calls)
    {
        juce::String rest = calls;
        while (rest.startsWith (onePaint))
            rest = rest.substring (onePaint.length());
        return rest.isEmpty();
    };
    canvas->repaint();
    juce::String painted;
    TestSupport::PumpUntil ([&] { painted += Calls(); return painted.contains ("Canvas_Painted"); }, 3000);
    // Checked apart from wholePaints, which would also accept no paint at all.
    EXPECT_TRUE (painted.startsWith (onePaint)) << painted;
    // A further paint may have begun, so its second half gets time to arrive before the text is
    // judged.
    ControlsDisplaySupport::Panel::Pump (50);
    painted += Calls();
    EXPECT_TRUE (wholePaints (painted)) << painted;
    // The pointer on the canvas reaches Java, the drag as moves with the
    // button held (moves without a button may repeat, so they are left out).
    auto pointerCalls = [] (const juce::String& calls)
    {
        // Drops paint reports and moves with flags 0, while a drag's move with flags 16 stays. The
        // result is joined without a final semicolon, which is why the expected text has none.
        auto list = juce::StringArray::fromTokens (calls, ";", "");
        list.removeEmptyStrings();
        for (int i = list.size(); --i >= 0;)
            if (list[i].startsWith ("Canvas_Paint") || (list[i].startsWith ("Object_MouseMove ") && list[i].endsWith (" flags 0")))
                list.remove (i);
        return list.joinIntoString (";");
    };
    Calls();
    panel.Press (*canvas, { 5, 6 });
    panel.Drag (*canvas, { 8, 9 });
    panel.Release (*canvas, { 8, 9 });
    // Moving to another control is what makes the canvas report that the pointer left.
    panel.Move (Widget ("button", "Lombrix/core/OmbrixButton;"), { 20, 10 });
    EXPECT_EQ (pointerCalls (Calls()), "Object_LeftButtonDown canvas 0.0 0 5 6 flags 16;Object_MouseMove canvas 0.0 0 8 9 flags 16;"
                                        "Object_LeftButtonUp canvas 0.0 0 8 9 flags 0;Object_MouseLeave canvas 0.0 0 0 0 flags 0");
    // A double click reaches Java as one, after its two presses.
    panel.DoubleClick (*canvas, { 7, 7 });
    panel.Move (Widget ("button", "Lombrix/core/OmbrixButton;"), { 20, 10 });
    EXPECT_TRUE (pointerCalls (Calls()).contains ("Object_LeftButtonDoubleClick canvas 0.0 0 7 7"));

    // Hidden, it paints no more into the sound's reports below.
    canvas->setVisible (false);
    ControlsDisplaySupport::Panel::Pump (50);
    // Empties the record for the sound's reports and accepts only complete paints in what was
    // left.
    EXPECT_TRUE (wholePaints (Calls()));

    ASSERT_NE (Long (Module(), "MakeSound", "()J"), 0);
    ASSERT_TRUE (Truth (Module(), "LoadSilence", "(I)Z", 960));
    jobject sound = Field ("sound", "Lombrix/core/OmbrixSound;");
    Void (sound, "Play", "(Z)V", JNI_FALSE);
    // Read without running messages first: the start is reported before Play returns.
    EXPECT_EQ (Calls(), "SoundPlayback_Start sound 0.0 0 0 0 -;");
    // Four blocks of 480 make 1920 frames, twice the 960 given to LoadSilence, so the sound runs
    // out inside the loop.
    for (int i = 0; i < 4; ++i)
    {
        juce::AudioBuffer<float> block (2, 480);
        // A new AudioBuffer holds undefined samples, so it is cleared before anything is mixed
        // into it.
        block.clear();
        // Asked before each block, because the sound may have ended in the one before.
        if (manager.HasPlayingSounds())
            manager.MixInto (block.getWritePointer (0), block.getWritePointer (1), 480);
    }
    juce::String ended;
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { ended += Calls(); return ended.isNotEmpty(); }, 2000));
    // The wait above stops at the first text to arrive; reading on for 100 ms shows whether the
    // end is reported a second time.
    ControlsDisplaySupport::Panel::Pump (100);
    ended += Calls();
    EXPECT_EQ (ended, "SoundPlayback_End sound 0.0 0 0 0 -;");
}

TEST_F (ModuleNotify, TheModulesOwnChangesShowOnThePanelAndAreNotEchoed)
{
    Void (Module(), "SetOwnValues", "()V");
    // Leaves time for the values to reach the controls and for a delayed echo to turn up, so the
    // empty text below covers both direct and queued reports.
    ControlsDisplaySupport::Panel::Pump (100);
    EXPECT_EQ (Calls(), "");
    EXPECT_DOUBLE_EQ (Live<OmbrixKnob> ("knob", "Lombrix/core/OmbrixKnob;")->GetValue(), 0.75);
    EXPECT_DOUBLE_EQ (Live<OmbrixSwitch> ("threeWay", "Lombrix/core/OmbrixSwitch;")->GetValue(), 1.0);
    EXPECT_EQ (Live<OmbrixLabel> ("label", "Lombrix/core/OmbrixLabel;")->getText(), "own");
    EXPECT_DOUBLE_EQ (Live<OmbrixScrollbar> ("scrollbar", "Lombrix/core/OmbrixScrollbar;")->getCurrentRangeStart(), 30.0);
    EXPECT_TRUE (Live<OmbrixToggle> ("toggle", "Lombrix/core/OmbrixToggle;")->getToggleState());
    EXPECT_DOUBLE_EQ (Live<OmbrixSlider> ("slider", "Lombrix/core/OmbrixSlider;")->GetValue(), 4.0);

    // A host change after them is still heard.
    Live<OmbrixKnob> ("knob", "Lombrix/core/OmbrixKnob;")->SetValue (0.5, true, true);
    // The exact text also shows that none of the module's own earlier changes came out along with
    // this one.
    EXPECT_EQ (Calls(), "Knob_Changed knob 0.5 0 0 0 -;");
}

TEST_F (ModuleNotify, NamedTimersTickOnTheirOwnThreadUntilStopped)
{
    jstring name = env->NewStringUTF ("blink");
    Void (Module(), "StartNamedTimer", "(Ljava/lang/String;I)V", name, 20);
    EXPECT_TRUE (Truth (Module(), "IsNamedTimerRunning", "(Ljava/lang/String;)Z", name));
    juce::String ticks;
    // The semicolon in front matches only a tick that follows another, so the wait ends after at
    // least two ticks and a timer that fires just once fails.
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { ticks += Calls(); return ticks.contains (";Named_Timer"); }, 3000));
    for (auto& tick : juce::StringArray::fromTokens (ticks, ";", ""))
        if (tick.isNotEmpty())
            EXPECT_EQ (tick, "Named_Timer - 0.0 0 0 0 text blink");
    // The name is that of the thread the ticks ran on, so they did not come through the message
    // thread.
    EXPECT_EQ (Text (Module(), "TimerThread"), "Named Timers");

    Void (Module(), "StopNamedTimer", "(Ljava/lang/String;)V", name);
    EXPECT_FALSE (Truth (Module(), "IsNamedTimerRunning", "(Ljava/lang/String;)Z", name));
    ControlsDisplaySupport::Panel::Pump (60);
    // A tick already under way when the timer was stopped may still be recorded; it is dropped
    // here, and the next 100 ms must stay silent.
    Calls();
    ControlsDisplaySupport::Panel::Pump (100);
    EXPECT_EQ (Calls(), "");
    // Freed last, since the start, the stop and both queries use the same Java string.
    env->DeleteLocalRef (name);
}
}
