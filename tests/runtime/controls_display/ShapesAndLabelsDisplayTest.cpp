// A Java module, compiled with the real javac against ombrix.jar, creates one
// control of each kind through the natives in a real JVM, on a module shown
// in a window; the test drives them from Java and with mouse and wheel
// events, and checks what Java hears and what is drawn.

#include "runtime/controls_display/ControlsDisplaySupport.h"
#include "runtime/engine/OmbrixObjects.h"
#include "runtime/controls/ControlTestSupport.h"
#include "runtime/controls/panel/OmbrixShapes.h"
#include "runtime/controls/panel/OmbrixScrollbar.h"
#include "runtime/controls/panel/OmbrixImage.h"
#include "runtime/controls/panel/OmbrixLabel.h"
#include "runtime/controls/skins/ResourceManager.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>

using ControlsDisplaySupport::MethodOf;

namespace
{
template <typename Control>
Control* FindChild (juce::Component& parent, int skip = 0)
{
    for (auto* child : parent.getChildren())
        if (auto* control = dynamic_cast<Control*> (child))
            if (skip-- == 0)
                return control;
    return nullptr;
}

juce::MouseEvent MouseAt (juce::Component& c, float x, float y, juce::ModifierKeys mods)
{
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { x, y }, mods, 0.0f, 0.0f, 0.0f,
                             0.0f, 0.0f, &c, &c, juce::Time::getCurrentTime(), { x, y },
                             juce::Time::getCurrentTime(), 1, false);
}

juce::MemoryBlock PngBytes (juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, 8, 8, true);
    image.clear (image.getBounds(), colour);
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

juce::Uuid IdOf (int n)
{
    return juce::Uuid (juce::String::toHexString (n).paddedLeft ('0', 32));
}
}

TEST (ShapesDisplay, AJavaModuleDrivesShapesScrollBarImageAndLabels)
{
    ControlsDisplaySupport::Panel java;
    juce::String failure;
    ASSERT_TRUE (java.LoadModule ("shapecontrols/ControlsModule", failure)) << failure;
    auto& engine = java.engine;
    auto* env = engine.GetJNIEnv();
    jobject module = java.moduleObject;

    auto call = [&] (const char* name) { java.Call (name); };
    auto events = [&] { return java.CallString ("TakeEvents"); };
    auto intCall = [&] (const char* name) { return java.CallInt (name); };

    auto& panel = *java.module;
    auto* ellipse = FindChild<OmbrixEllipse> (panel);
    auto* rectangle = FindChild<OmbrixRectangle> (panel);
    auto* line = FindChild<OmbrixLine> (panel);
    auto* bar = FindChild<OmbrixScrollbar> (panel);
    auto* image = FindChild<OmbrixImage> (panel);
    auto* label = FindChild<OmbrixLabel> (panel);
    auto* number = FindChild<OmbrixLabel> (panel, 1);
    ASSERT_TRUE (ellipse && rectangle && line && bar && image && label && number);
    EXPECT_EQ (panel.getNumChildComponents(), 7);            // the stray ellipse found no module
    EXPECT_EQ (java.CallLong ("MissingID"), 0);
    EXPECT_EQ (ellipse->name, "ellipse");
    EXPECT_EQ (ellipse->ownerModule.get(), java.module.get());
    EXPECT_EQ (label->getText(), "Hello");
    EXPECT_EQ (panel.getIndexOfChildComponent (number), 6);  // each new control on top
    EXPECT_NE (line->setRectangleMethod, nullptr);
    EXPECT_NE (bar->onChangeMethod, nullptr);
    EXPECT_NE (label->setTextMethodID, nullptr);

    // ---- Shapes, set on the message thread: applied at once, the line
    // reports its bounds to Java after every geometry change.
    call ("DrawShapes");
    EXPECT_EQ (ellipse->ellipseColor.getARGB(), 0xff2c0000u);
    EXPECT_EQ (rectangle->borderColor.getARGB(), 0xffffff00u);
    EXPECT_EQ (line->getBounds(), juce::Rectangle<int> (9, 59, 42, 2));
    EXPECT_EQ (events(), "rect -1 -1 2 2;rect 9 59 42 2;");   // the width alone: a point at (0, 0)

    auto snapshot = panel.createComponentSnapshot (panel.getLocalBounds());
    EXPECT_EQ (snapshot.getPixelAt (30, 25).getARGB(), 0xff2c0000u);     // fill
    EXPECT_EQ (snapshot.getPixelAt (11, 25).getARGB(), 0xff0000ffu);     // border inside the bounds
    EXPECT_EQ (snapshot.getPixelAt (61, 25).getARGB(), 0xffffff00u);     // square border
    EXPECT_EQ (snapshot.getPixelAt (80, 25).getARGB(), 0xff00ff00u);
    EXPECT_EQ (snapshot.getPixelAt (30, 60).getARGB(), 0xffffffffu);     // the line
    EXPECT_NE (snapshot.getPixelAt (30, 62).getARGB(), 0xffffffffu);

    call ("ArrowLine");
    EXPECT_EQ (line->margin, 5.0f);
    EXPECT_EQ (line->getBounds(), juce::Rectangle<int> (5, 55, 50, 30));
    // The arrow counts once it has a width; its length reports nothing.
    EXPECT_EQ (events(), "rect 9 59 42 2;rect 5 55 50 10;rect 5 55 50 30;");

    // ---- Scroll bar: Java's own calls are never echoed back.
    call ("SetUpBar");
    EXPECT_TRUE (bar->isVisible());
    EXPECT_EQ (bar->getCurrentRange(), juce::Range<double> (30.0, 40.0));
    EXPECT_EQ (bar->getBounds(), juce::Rectangle<int> (10, 100, 200, 16));
    auto barCalls = [&] (int low, int high, int thumb, int position)
    {
        engine.CallVoidMethod (module, MethodOf (engine, module, "BarCalls", "(IIII)V"), (jint) low, (jint) high, (jint) thumb, (jint) position);
    };
    barCalls (0, 100, 10, 200);
    EXPECT_EQ (bar->getCurrentRangeStart(), 90.0);
    barCalls (0, 100, 10, -20);
    EXPECT_EQ (bar->getCurrentRangeStart(), 0.0);
    barCalls (50, 10, 10, 0);
    EXPECT_EQ (bar->getRangeLimit(), juce::Range<double> (50.0, 50.0));
    barCalls (0, 100, 10, 0);
    TestSupport::PumpUntil ([] { return false; }, 100);
    EXPECT_EQ (events(), "");

    // The user drags the thumb: 25 pixels are 12.5 steps, Java hears 12.
    bar->mouseMove (MouseAt (*bar, 10.0f, 8.0f, {}));
    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
    bar->mouseDown (MouseAt (*bar, 10.0f, 8.0f, left));
    bar->mouseDrag (MouseAt (*bar, 35.0f, 8.0f, left));
    bar->mouseUp (MouseAt (*bar, 35.0f, 8.0f, left));
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return bar->getCurrentRangeStart() == 12.5; }));
    juce::String heard;
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { heard += events(); return heard.isNotEmpty(); }));
    EXPECT_EQ (heard, "change 12;");

    // While a module's file dialog is open the bar still moves under the
    // pointer and the label still takes a text, but Java hears neither: its
    // thread waits inside the dialog's call. The bar's report comes by a
    // message of its own, which the marker posted after it waits for.
    {
        const juce::ScopedValueSetter<bool> dialogOpen (java.cabinet.nativeDialogOpen, true);
        bar->mouseDown (MouseAt (*bar, 35.0f, 8.0f, left));
        bar->mouseDrag (MouseAt (*bar, 55.0f, 8.0f, left));
        bar->mouseUp (MouseAt (*bar, 55.0f, 8.0f, left));
        label->setText ("Typed", juce::sendNotificationSync);
        auto flushed = std::make_shared<bool> (false);
        juce::MessageManager::callAsync ([flushed] { *flushed = true; });
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return *flushed; }));
        EXPECT_EQ (bar->getCurrentRangeStart(), 22.5);
        EXPECT_EQ (label->getText(), "Typed");
        EXPECT_EQ (events(), "");
    }
    label->setText ("Hello", juce::dontSendNotification);

    // With the rack's controls locked a drag leaves the thumb where it is
    // and Java hears nothing.
    {
        const juce::ScopedValueSetter<bool> locked (java.cabinet.controlsLocked, true);
        bar->mouseDown (MouseAt (*bar, 55.0f, 8.0f, left));
        bar->mouseDrag (MouseAt (*bar, 75.0f, 8.0f, left));
        bar->mouseUp (MouseAt (*bar, 75.0f, 8.0f, left));
        auto flushed = std::make_shared<bool> (false);
        juce::MessageManager::callAsync ([flushed] { *flushed = true; });
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return *flushed; }));
        EXPECT_EQ (bar->getCurrentRangeStart(), 22.5);
        EXPECT_EQ (events(), "");
    }

    // The wheel scrolls with notification too; mouse callbacks reach Java
    // once it asks for them, while the bar takes clicks regardless.
    juce::MouseWheelDetails wheel {};
    wheel.deltaX = -0.5f;
    bar->mouseWheelMove (MouseAt (*bar, 100.0f, 8.0f, {}), wheel);
    heard = {};
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { heard += events(); return heard.startsWith ("change"); }));
    EXPECT_GT (bar->getCurrentRangeStart(), 12.5);
    bool self = false, children = false;
    bar->getInterceptsMouseClicks (self, children);
    EXPECT_TRUE (self);
    engine.CallVoidMethod (module, MethodOf (engine, module, "WantMouse", "(Z)V"), (jboolean) JNI_TRUE);
    bar->mouseDown (MouseAt (*bar, 150.0f, 8.0f, left));
    bar->mouseUp (MouseAt (*bar, 150.0f, 8.0f, left));
    heard = {};
    TestSupport::PumpUntil ([&] { heard += events(); return false; }, 300);
    EXPECT_TRUE (heard.startsWith ("barDown 150;")) << heard;

    // Look: colours do not repaint by themselves; the corner size stays >= 0.
    call ("BarLook");
    EXPECT_EQ (bar->GetScrollbarLookAndFeel().thumbCornerSize, 0.0f);
    EXPECT_EQ (bar->GetScrollbarLookAndFeel().findColour (juce::ScrollBar::thumbColourId).getARGB(), 0xffc80000u);
    barCalls (0, 100, 50, 0);
    snapshot = panel.createComponentSnapshot (panel.getLocalBounds());
    EXPECT_EQ (snapshot.getPixelAt (60, 108).getARGB(), 0xffc80000u);   // thumb over the first half
    EXPECT_EQ (snapshot.getPixelAt (180, 108).getARGB(), 0xff000050u);  // background

    // A thumb as long as the range hides the bar.
    barCalls (0, 100, 200, 0);
    EXPECT_FALSE (bar->isVisible());
    barCalls (0, 100, 10, 0);
    EXPECT_TRUE (bar->isVisible());

    // ---- Image frames: by resource name, from memory; unknown names add nothing.
    auto red = ResourceManager::GetInstance()->AddResource (IdOf (0x7001), 1, PngBytes (juce::Colours::red));
    auto green = ResourceManager::GetInstance()->AddResource (IdOf (0x7002), 1, PngBytes (juce::Colours::green));
    panel.AddResourceLookup ("red", "image", IdOf (0x7001));
    panel.AddResourceLookup ("green", "image", IdOf (0x7002));
    // A picture of another kind under the name the module asks for is no image.
    panel.AddResourceLookup ("nothing by this name", "sound", IdOf (0x7001));
    auto blue = PngBytes (juce::Colours::blue);
    jbyteArray bytes = env->NewByteArray ((jsize) blue.getSize());
    env->SetByteArrayRegion (bytes, 0, (jsize) blue.getSize(), static_cast<const jbyte*> (blue.getData()));
    engine.CallVoidMethod (module, MethodOf (engine, module, "Images", "([B)V"), bytes);
    env->DeleteLocalRef (bytes);
    EXPECT_EQ (intCall ("Frames"), 3);
    EXPECT_EQ (intCall ("Frame"), 1);
    snapshot = panel.createComponentSnapshot (panel.getLocalBounds());
    EXPECT_EQ (snapshot.getPixelAt (224, 14).getARGB(), juce::Colours::green.getARGB());
    juce::Array<OmbResource*> collected;
    image->CollectResources (collected);
    EXPECT_EQ (collected.size(), 2);

    call ("Animate");
    EXPECT_TRUE (image->IsAnimating());
    juce::Array<int> framesSeen;
    ASSERT_TRUE (TestSupport::PumpUntil ([&]
    {
        framesSeen.addIfNotAlreadyThere (image->currentFrame.load());
        return framesSeen.size() == 3;
    }));
    engine.CallVoidMethod (module, MethodOf (engine, module, "StopAt", "(I)V"), (jint) 2);
    TestSupport::PumpUntil ([] { return false; }, 50);
    EXPECT_EQ (env->CallIntMethod (module, MethodOf (engine, module, "FrameFromThread", "()I")), 2);

    // ---- Labels: Java's text comes back to the peer once per change.
    events();
    call ("Labels");
    EXPECT_EQ (label->getText(), "World");
    EXPECT_EQ (label->getJustificationType().getFlags(), 34);
    EXPECT_EQ (label->getBorderSize(), juce::BorderSize<int> (2));
    EXPECT_TRUE (label->isEditableOnDoubleClick());
    EXPECT_TRUE (label->SavesState());
    // Turning the number editor on puts its start value in; the range clamps it.
    EXPECT_EQ (events(), "label World false;number -1;number 0;");
    EXPECT_EQ (number->getText(), "0");
    number->getInterceptsMouseClicks (self, children);
    EXPECT_TRUE (self);

    // Dragging the number editor up 100 pixels moves half the range; the
    // wheel steps by the interval; Java hears each value as text.
    number->mouseDown (MouseAt (*number, 10.0f, 12.0f, left));
    number->mouseDrag (MouseAt (*number, 10.0f, -88.0f, left));
    number->mouseUp (MouseAt (*number, 10.0f, -88.0f, left));
    EXPECT_EQ (number->value, 50);
    EXPECT_EQ (number->getText(), "50");
    wheel.deltaY = 0.3f;
    engine.CallVoidMethod (module, MethodOf (engine, module, "Interval", "(I)V"), (jint) 5);
    number->mouseWheelMove (MouseAt (*number, 5.0f, 5.0f, {}), wheel);
    engine.CallVoidMethod (module, MethodOf (engine, module, "Interval", "(I)V"), (jint) -3);   // ignored
    number->mouseWheelMove (MouseAt (*number, 5.0f, 5.0f, {}), wheel);
    EXPECT_EQ (number->value, 60);
    EXPECT_EQ (events(), "number 50;number 55;number 60;");

    // The label keeps its text in the module state.
    juce::ValueTree state ("state");
    label->SaveState (state);
    number->SaveState (state);
    EXPECT_EQ (state["title"].toString(), "World");
    EXPECT_EQ (state["amount"].toString(), "60");
    // Restored, the text the label shows already tells Java nothing; another
    // text reaches Java at once and the label when its update runs.
    label->RestoreState (state);
    EXPECT_EQ (events(), "");
    state.setProperty ("title", "Restored", nullptr);
    label->RestoreState (state);
    EXPECT_EQ (events(), "label Restored false;");
    EXPECT_EQ (label->getText(), "World");
    label->handleUpdateNowIfNeeded();
    EXPECT_EQ (label->getText(), "Restored");
    EXPECT_EQ (events(), "");

    // ---- From a Java thread: posted, applied later on the message thread.
    call ("FromThread");
    EXPECT_EQ (ellipse->ellipseColor.getARGB(), 0xff2c0000u);
    ASSERT_TRUE (TestSupport::PumpUntil ([&]
    {
        return ellipse->ellipseColor == juce::Colours::black && label->getText() == "Thread" && number->getText() == "77"
            && bar->getCurrentRangeStart() == 5.0 && image->currentFrame.load() == 0;
    }));
    heard = {};
    TestSupport::PumpUntil ([&] { heard += events(); return false; }, 200);
    EXPECT_EQ (heard, "label Thread false;number 77;");
    EXPECT_EQ (number->value, 77);

    // A change posted for a control deleted before it runs is dropped.
    call ("FromThread");
    panel.RemoveOmbrixComponent (ellipse).reset();
    ellipse = nullptr;
    TestSupport::PumpUntil ([] { return false; }, 200);
    call ("EllipseRed");   // the Java object names no control any more

    // After the exit signal, setters leave the controls alone.
    java.objects.exitThread->signalThreadShouldExit();
    call ("DrawShapes");
    EXPECT_EQ (rectangle->rectangleColor.getARGB(), 0xff00ff00u);
    barCalls (0, 100, 10, 70);
    EXPECT_EQ (bar->getCurrentRangeStart(), 5.0);
    EXPECT_EQ (intCall ("Frames"), 0);

    for (auto* c : juce::Array<OmbrixComponent*> { rectangle, line, bar, image, label, number })
        panel.RemoveOmbrixComponent (c).reset();
    red = nullptr;
    green = nullptr;
    ResourceManager::DeleteInstance();
}

namespace
{
// An image on the screen that notes the frame each of its paints showed.
struct PaintedImage : OmbrixImage
{
    PaintedImage() : OmbrixImage (nullptr, true) {}
    void paint (juce::Graphics& g) override
    {
        OmbrixImage::paint (g);
        painted.add (currentFrame.load());
    }
    juce::Array<int> painted;
};
}

// What the author sees: frames given from memory, each step of a running
// animation and a frame chosen reach the screen without another repaint.
TEST (ImageDisplay, NewFramesEveryAnimationStepAndAChosenFrameArePainted)
{
    PaintedImage image;
    image.setBounds (40, 40, 8, 8);
    image.addToDesktop (0);
    image.setVisible (true);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return image.isShowing() && ! image.painted.isEmpty(); }));

    image.painted.clear();
    for (auto colour : { juce::Colours::red, juce::Colours::green, juce::Colours::blue })
        image.AddImageFromMemory (PngBytes (colour));
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return ! image.painted.isEmpty(); })) << "frames from memory";

    image.StartAnimation (OmbrixImage::forward, true, 20, 0);
    image.painted.clear();
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return image.painted.contains (0) && image.painted.contains (1)
                                                      && image.painted.contains (2); }))
        << "the animation's steps";

    // Stopped on its first frame, then a frame chosen.
    image.StartAnimation (OmbrixImage::forward, false, 100000, 0);
    image.painted.clear();
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return image.painted.contains (0); })) << "the animation's start";
    image.painted.clear();
    image.SetCurrentFrame (2);
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return image.painted.contains (2); })) << "a chosen frame";
    image.removeFromDesktop();
}

// A label edited on a single click, on the screen: a click opens its editor,
// a drag that ends on the label does not.
TEST (LabelDisplay, ASingleClickOpensTheEditorAndADragDoesNot)
{
    OmbrixLabel label (nullptr);
    label.setBounds (40, 40, 120, 30);
    label.SetEditable (true, false);
    label.addToDesktop (0);
    label.setVisible (true);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return label.isShowing(); }));

    auto release = [&] (bool dragged)
    {
        const auto now = juce::Time::getCurrentTime();
        label.mouseUp (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 10.0f, 10.0f }, {}, 0.0f,
                                         0.0f, 0.0f, 0.0f, 0.0f, &label, &label, now, { 10.0f, dragged ? 25.0f : 10.0f },
                                         now, 1, dragged));
        const bool opened = label.getCurrentTextEditor() != nullptr;
        label.hideEditor (true);
        return opened;
    };
    EXPECT_FALSE (release (true));
    EXPECT_TRUE (release (false));
    label.removeFromDesktop();
}
