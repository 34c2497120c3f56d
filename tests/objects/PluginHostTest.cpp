// The plug-in host driven by a real Java module, with the fixture plug-ins
// the build makes against the VST3 headers, and its editor window on the
// screen.

#include "ObjectsTestSupport.h"
#include "objects/OmbrixPluginHost.h"
#include "runtime/rack/Module.h"
#include <cmath>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#undef KeyPress
#undef KeyRelease

namespace
{
const juce::File pluginsFolder { TRELLANE_TEST_PLUGINS_DIR };

class PluginHostTest : public ObjectsPanel
{
protected:
    void SetUp() override
    {
        ObjectsPanel::SetUp();
        ASSERT_NE (Long (Module(), "MakeHost", "()J"), 0);
        javaHost = Field ("host", "Lombrix/core/OmbrixPluginHost;");
        host = dynamic_cast<OmbrixPluginHost*> (FindComponentForJavaObject (env, javaHost).get());
        ASSERT_NE (host, nullptr);
    }

    void TearDown() override
    {
        OmbrixPluginHost::ChoiceShown() = nullptr;
    }

    // Loads from a Java thread of the module's while this thread runs the
    // message loop; the load's result.
    bool LoadFromJava (const juce::File& file, int index)
    {
        Void (Module(), "StartLoad", "(Ljava/lang/String;I)V", env->NewStringUTF (file.getFullPathName().toRawUTF8()), index);
        EXPECT_TRUE (TestSupport::PumpUntil ([this] { return IntField ("loadState") >= 2; }, 20000));
        return IntField ("loadState") == 2;
    }

    // One block of `n` samples with `left` in channel 0; the four channels
    // as they came back.
    std::vector<std::vector<float>> Block (const std::vector<float>& left)
    {
        jfloatArray input = env->NewFloatArray ((jsize) left.size());
        env->SetFloatArrayRegion (input, 0, (jsize) left.size(), left.data());
        auto output = (jfloatArray) Object (Module(), "Block", "([F)[F", input);
        std::vector<std::vector<float>> channels (4, std::vector<float> (left.size()));
        if (output == nullptr)
            return channels;
        for (int c = 0; c < 4; ++c)
            env->GetFloatArrayRegion (output, c * (jsize) left.size(), (jsize) left.size(), channels[(size_t) c].data());
        return channels;
    }

    // The rack shown in a main window of its own, which the editor follows,
    // and the editor opened over it for a few of the window's checks.
    std::unique_ptr<juce::DocumentWindow> ShowEditorOverAMainWindow()
    {
        auto mainWindow = std::make_unique<juce::DocumentWindow> ("main", juce::Colours::black, 0, true);
        mainWindow->setContentNonOwned (&panel.cabinet, false);
        mainWindow->setBounds (100, 700, 300, 200);
        mainWindow->setVisible (true);
        Void (javaHost, "ShowEditor", "(Z)V", (jboolean) JNI_TRUE);
        ControlsDisplaySupport::Panel::Pump (250);
        return mainWindow;
    }

    static juce::File Gain() { return pluginsFolder.getChildFile ("FixtureGain.vst3"); }
    static juce::File Pair() { return pluginsFolder.getChildFile ("FixturePair.vst3"); }

    juce::StringArray Strings (const char* method)
    {
        juce::StringArray result;
        auto array = (jobjectArray) Object (javaHost, method, "()[Ljava/lang/String;");
        if (array == nullptr)
            return { "<null>" };
        for (jsize i = 0; i < env->GetArrayLength (array); ++i)
            result.add (JavaStringToString (env, (jstring) env->GetObjectArrayElement (array, i)));
        return result;
    }

    static juce::Image GrabScreen (juce::Rectangle<int> area)
    {
        juce::Image shot (juce::Image::RGB, area.getWidth(), area.getHeight(), true);
        auto* display = XOpenDisplay (nullptr);
        if (display == nullptr)
            return shot;
        if (auto* grabbed = XGetImage (display, DefaultRootWindow (display), area.getX(), area.getY(),
                                       (unsigned) area.getWidth(), (unsigned) area.getHeight(), AllPlanes, ZPixmap))
        {
            for (int y = 0; y < area.getHeight(); ++y)
                for (int x = 0; x < area.getWidth(); ++x)
                    shot.setPixelAt (x, y, juce::Colour ((juce::uint32) (0xff000000u | (XGetPixel (grabbed, x, y) & 0xffffffu))));
            XDestroyImage (grabbed);
        }
        XCloseDisplay (display);
        return shot;
    }

    jobject javaHost = nullptr;
    OmbrixPluginHost* host = nullptr;
};

TEST_F (PluginHostTest, LoadsByIndexAndRunsBlocksAtTheFixedRate)
{
    ASSERT_TRUE (Gain().getChildFile ("Contents").isDirectory()) << "the build makes the fixture bundles";
    // One plug-in in the file: loaded whatever the index, no dialog.
    ASSERT_TRUE (LoadFromJava (Gain(), 7));
    EXPECT_EQ (Int (javaHost, "GetPluginIndex", "()I"), 0);
    EXPECT_EQ (Text (javaHost, "GetName"), "Fixture Gain");
    EXPECT_EQ (Text (javaHost, "GetManufacturer"), "Trellane Fixtures");
    EXPECT_EQ (Int (javaHost, "GetBufferSize", "()I"), 128);
    EXPECT_EQ (Int (javaHost, "_GetNumChannels", "(Z)I", (jboolean) JNI_TRUE), 2);
    EXPECT_EQ (Int (javaHost, "_GetNumChannels", "(Z)I", (jboolean) JNI_FALSE), 2);

    std::vector<float> left (128, 0.25f);
    left[5] = 2.0f;  // the fixture answers this sample with NaN
    auto out = Block (left);
    EXPECT_FLOAT_EQ (out[0][0], 0.25f);
    EXPECT_EQ (out[0][5], 0.0f);
    EXPECT_FALSE (std::isnan (out[0][5]));
    EXPECT_FLOAT_EQ (out[1][1], 48.0f);   // kHz the plug-in was set up with
    EXPECT_FLOAT_EQ (out[1][2], 128.0f);  // block length
    // The play head plays from the load on, one block further each time.
    EXPECT_FLOAT_EQ (out[1][3], 0.0f);
    EXPECT_FLOAT_EQ (Block (std::vector<float> (128, 0.25f))[1][3], 128.0f);

    Void (javaHost, "SetBufferSize", "(I)V", 64);
    EXPECT_EQ (Int (javaHost, "GetBufferSize", "()I"), 64);
    out = Block (std::vector<float> (64, 0.5f));
    EXPECT_FLOAT_EQ (out[1][2], 64.0f);
    EXPECT_FLOAT_EQ (out[1][3], 256.0f);
    // A block size that cannot be is refused.
    Void (javaHost, "SetBufferSize", "(I)V", 0);
    EXPECT_EQ (Int (javaHost, "GetBufferSize", "()I"), 64);

    // The first set of a parameter after a load reaches the plug-in, 0 too
    // (the gain starts at 1).
    Void (javaHost, "SetParameterValue", "(IF)V", 0, 0.0f);
    out = Block (std::vector<float> (64, 0.5f));
    EXPECT_FLOAT_EQ (out[1][0], 1.0f);
    EXPECT_FLOAT_EQ (out[0][10], 0.0f);
}

TEST_F (PluginHostTest, ShortArraysAndRaggedMidiAreRefusedWithALogLine)
{
    ASSERT_TRUE (LoadFromJava (Gain(), 0));
    EngineTestSupport::Logger().Clear();
    std::vector<float> shortLeft (100, 0.5f);
    auto out = Block (shortLeft);
    EXPECT_TRUE (EngineTestSupport::Logger().Contains ("shorter than the block"));
    EXPECT_FLOAT_EQ (out[0][0], 0.5f);  // left as it was

    // Values and indexes of different lengths: only the pairs are set.
    jintArray indexes = env->NewIntArray (2);
    jint indexValues[] = { 0, 5 };
    env->SetIntArrayRegion (indexes, 0, 2, indexValues);
    jfloatArray values = env->NewFloatArray (1);
    jfloat valueValues[] = { 0.5f };
    env->SetFloatArrayRegion (values, 0, 1, valueValues);
    Void (javaHost, "SetParameters", "([I[F)V", indexes, values);
    EXPECT_FLOAT_EQ (Float (javaHost, "GetParameterValue", "(I)F", 0), 0.5f);
    EXPECT_TRUE (EngineTestSupport::Logger().Contains ("only the pairs are set"));

    jintArray ragged = env->NewIntArray (6);
    jint raggedValues[] = { 0x90, 60, 100, 3, 0x80, 60 };
    env->SetIntArrayRegion (ragged, 0, 6, raggedValues);
    Void (javaHost, "_SetMidiData", "([I)V", ragged);
    EXPECT_TRUE (EngineTestSupport::Logger().Contains ("not a whole number of events"));
    Block (std::vector<float> (128, 0.0f));
    auto midi = (jintArray) Object (javaHost, "_GetMidiData", "()[I");
    ASSERT_NE (midi, nullptr);
    EXPECT_EQ (env->GetArrayLength (midi), 4);
}

TEST_F (PluginHostTest, MidiEchoParametersProgramsAndStateRoundTrip)
{
    ASSERT_TRUE (LoadFromJava (Gain(), 0));

    // An offset beyond the block lands on its last sample; the echo returns.
    jintArray events = env->NewIntArray (8);
    jint eventValues[] = { 0x90, 60, 100, 5, 0x80, 60, 0, 1000 };
    env->SetIntArrayRegion (events, 0, 8, eventValues);
    Void (javaHost, "_SetMidiData", "([I)V", events);
    Block (std::vector<float> (128, 0.0f));
    auto midi = (jintArray) Object (javaHost, "_GetMidiData", "()[I");
    ASSERT_NE (midi, nullptr);
    ASSERT_EQ (env->GetArrayLength (midi), 8);
    jint echoed[8];
    env->GetIntArrayRegion (midi, 0, 8, echoed);
    EXPECT_EQ (echoed[0], 0x90);
    EXPECT_EQ (echoed[1], 60);
    EXPECT_EQ (echoed[3], 5);
    EXPECT_EQ (echoed[4], 0x80);
    EXPECT_EQ (echoed[7], 127);
    // The next block had no fresh MIDI.
    Block (std::vector<float> (128, 0.0f));
    EXPECT_EQ (env->GetArrayLength ((jintArray) Object (javaHost, "_GetMidiData", "()[I")), 0);

    // The same value twice reaches the plug-in once.
    Void (javaHost, "SetParameterValue", "(IF)V", 0, 0.5f);
    auto out = Block (std::vector<float> (128, 1.0f));
    Void (javaHost, "SetParameterValue", "(IF)V", 0, 0.5f);
    out = Block (std::vector<float> (128, 1.0f));
    EXPECT_FLOAT_EQ (out[1][0], 1.0f);
    EXPECT_FLOAT_EQ (out[0][10], 0.5f);
    EXPECT_FLOAT_EQ (Float (javaHost, "GetParameterValue", "(I)F", 0), 0.5f);
    EXPECT_EQ (Float (javaHost, "GetParameterValue", "(I)F", 99), 0.0f);
    EXPECT_EQ (Strings ("GetParameters")[0], "Gain");

    EXPECT_EQ (Strings ("GetPrograms").joinIntoString (","), "Quiet,Loud");
    EXPECT_EQ (Int (javaHost, "GetNumPrograms", "()I"), 2);
    EXPECT_EQ (Int (javaHost, "GetProgram", "()I"), 0);
    Void (javaHost, "SetProgram", "(I)V", 1);
    EXPECT_EQ (Int (javaHost, "GetProgram", "()I"), 1);
    Void (javaHost, "SetProgram", "(I)V", 5);
    EXPECT_EQ (Int (javaHost, "GetProgram", "()I"), 1);
    Block (std::vector<float> (128, 1.0f));

    auto saved = (jbyteArray) env->NewGlobalRef (Object (javaHost, "GetState", "()[B"));
    ASSERT_NE (saved, nullptr);
    Void (javaHost, "SetParameterValue", "(IF)V", 0, 0.9f);
    Block (std::vector<float> (128, 1.0f));
    Void (javaHost, "SetState", "([B)V", saved);
    env->DeleteGlobalRef (saved);
    EXPECT_NEAR (Float (javaHost, "GetParameterValue", "(I)F", 0), 0.5f, 1.0e-6f);
    EXPECT_EQ (Int (javaHost, "GetProgram", "()I"), 1);

    // The restored state changed the plug-in's parameters: the last one it
    // reported is kept until Java clears it.
    EXPECT_GE (Int (javaHost, "GetLastChangedParam", "()I"), 0);
    Void (javaHost, "ClearLastChangedParam", "()V");
    EXPECT_EQ (Int (javaHost, "GetLastChangedParam", "()I"), -1);
}

TEST_F (PluginHostTest, TheChoiceDialogListsSortedNamesAndCancelGivesFalse)
{
    struct Answer { bool ok; int row; bool loaded; int index; };
    const Answer answers[] = {
        { true, 0, true, 1 },    // "alpha Gain", second in the file
        { true, 1, true, 0 },    // "Zeta Gain"
        { false, 0, false, -1 },
    };
    for (auto& answer : answers)
    {
        juce::StringArray shown;
        juce::String title;
        OmbrixPluginHost::ChoiceShown() = [&] (SafeMsgDialog& dialog)
        {
            if (dialog.listModel != nullptr)
                shown = dialog.listModel->items;
            if (auto* window = dialog.GetWindow())
                title = window->title;
            // The user's answer arrives later, as a click would.
            juce::Component::SafePointer<SafeMsgDialog> safe (&dialog);
            juce::MessageManager::callAsync ([safe, answer]
            {
                if (safe == nullptr)
                    return;
                if (safe->listBox != nullptr)
                    safe->listBox->selectRow (answer.row);
                safe->owner->dialogButtonPressed ("plugin_choice", answer.ok ? SafeMsgDialog::resultOk : SafeMsgDialog::resultCancel);
            });
        };
        EXPECT_EQ (LoadFromJava (Pair(), -1), answer.loaded);
        EXPECT_EQ (shown.joinIntoString ("|"), "alpha Gain|Zeta Gain");
        EXPECT_EQ (title, "Select Plugin");
        EXPECT_EQ (Int (javaHost, "GetPluginIndex", "()I"), answer.index);
        EXPECT_EQ (Truth (javaHost, "WasLoadCanceled", "()Z"), ! answer.ok);
    }
    // Index 5 in a file of two: false, no dialog.
    OmbrixPluginHost::ChoiceShown() = [] (SafeMsgDialog&) { ADD_FAILURE() << "no dialog was wanted"; };
    EXPECT_FALSE (LoadFromJava (Pair(), 5));
    // The file was searched: its plug-ins count from the first again.
    EXPECT_EQ (Int (javaHost, "GetPluginIndex", "()I"), 0);
    EXPECT_TRUE (LoadFromJava (Pair(), 1));
    EXPECT_EQ (Text (javaHost, "GetName"), "alpha Gain");
}

TEST_F (PluginHostTest, BrokenFilesFailWithoutChangingAnything)
{
    const auto root = TestSupport::GetTestRoot().getChildFile ("plugins").getNonexistentChildFile ("broken", "");
    ASSERT_TRUE (root.createDirectory());
    const auto notAPlugin = root.getChildFile ("Text.vst3");
    notAPlugin.replaceWithText ("no plug-in here");
    const auto noBinary = root.getChildFile ("Empty.vst3");
    noBinary.getChildFile ("Contents").createDirectory();
    // A copy of the gain under a name that makes it refuse to start.
    const auto broken = root.getChildFile ("Broken.vst3");
    const auto arch = Gain().getChildFile ("Contents").findChildFiles (juce::File::findDirectories, false)[0].getFileName();
    const auto copy = broken.getChildFile ("Contents").getChildFile (arch).getChildFile ("Broken.so");
    ASSERT_TRUE (copy.getParentDirectory().createDirectory());
    ASSERT_TRUE (Gain().getChildFile ("Contents").getChildFile (arch).getChildFile ("FixtureGain.so").copyFileTo (copy));

    ASSERT_TRUE (LoadFromJava (Gain(), 0));
    for (auto& file : { notAPlugin, noBinary, root.getChildFile ("Missing.vst3") })
    {
        EngineTestSupport::Logger().Clear();
        EXPECT_FALSE (LoadFromJava (file, 0)) << file.getFullPathName();
        EXPECT_FALSE (EngineTestSupport::Logger().Contains ("Error loading plugin"));
        // A search that finds nothing keeps the loaded plug-in.
        EXPECT_EQ (Text (javaHost, "GetName"), "Fixture Gain");
    }
    EngineTestSupport::Logger().Clear();
    EXPECT_FALSE (LoadFromJava (broken, 0));
    EXPECT_TRUE (EngineTestSupport::Logger().Contains ("Error loading plugin.  Reason = "))
        << EngineTestSupport::Logger().GetLines().joinIntoString (" | ");
    EXPECT_FALSE (host->IsLoaded());
    EXPECT_EQ (Text (javaHost, "GetName"), "");
}

TEST_F (PluginHostTest, ALoadFromAnotherThreadWhileBlocksRunGivesSilenceNotAHang)
{
    ASSERT_TRUE (LoadFromJava (Gain(), 0));
    Void (Module(), "StartStreaming", "()V");
    ASSERT_TRUE (TestSupport::PumpUntil ([this] { return IntField ("processedBlocks") > 10; }, 5000));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE (LoadFromJava (Gain(), 0));
    const int before = IntField ("blocks");
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return IntField ("blocks") > before + 10; }, 5000));
    EXPECT_TRUE (Truth (Module(), "StopStreaming", "()Z"));
    EXPECT_EQ (IntField ("blocks"), IntField ("processedBlocks") + IntField ("silentBlocks"));
    // Processed or not, Java is answered false.
    EXPECT_EQ (IntField ("trueAnswers"), 0);
}

TEST_F (PluginHostTest, EditorWindowOpensClosesAndStepsAsideForDialogs)
{
    ASSERT_TRUE (LoadFromJava (Gain(), 0));
    // The preset manager's messages reach the window as the rack's do. The
    // open window leaves the broadcaster before it goes.
    juce::ActionBroadcaster presets;
    panel.cabinet.presetMessages = &presets;
    const juce::ScopeGuard leavePresets { [this]
    {
        if (auto* open = OmbrixPluginHost::GetCurrentPluginWindow())
            open->Close();
        host->Close();
        panel.cabinet.presetMessages = nullptr;
    } };
    EXPECT_FALSE (Truth (javaHost, "ShowingEditor", "()Z"));
    // A rectangle stored before the first opening places it.
    jclass rectangleClass = env->FindClass ("java/awt/Rectangle");
    jobject rectangle = env->NewObject (rectangleClass, env->GetMethodID (rectangleClass, "<init>", "(IIII)V"), 120, 90, 10, 10);
    Void (javaHost, "SetEditorRect", "(Ljava/awt/Rectangle;)V", rectangle);

    Void (javaHost, "ShowEditor", "(Z)V", (jboolean) JNI_TRUE);
    ASSERT_TRUE (Truth (javaHost, "ShowingEditor", "()Z"));
    EXPECT_EQ (host->getName(), "[OMH] Fixture Gain");
    EXPECT_EQ (host->getBounds().getPosition(), juce::Point<int> (120, 90));
    EXPECT_EQ (OmbrixPluginHost::GetCurrentPluginWindow(), host);
    EXPECT_EQ (host->getDesktopWindowStyleFlags(), juce::ComponentPeer::windowHasCloseButton);
    ControlsDisplaySupport::Panel::Pump (300);
    const auto where = host->getBounds();

    // From the screen: the plug-in's own view is a window of its own inside
    // ours, drawn once the server has shown both (later on a loaded machine).
    const auto content = host->getLocalArea (host->getContentComponent(), host->getContentComponent()->getLocalBounds());
    juce::Image shot;
    TestSupport::PumpUntil ([&]
    {
        shot = GrabScreen (where);
        return shot.getPixelAt (content.getCentreX(), content.getCentreY()).getARGB() == 0xff2a7fffu;
    }, 20000);
    EXPECT_EQ (shot.getPixelAt (content.getCentreX(), content.getCentreY()).getARGB(), 0xff2a7fffu);
    EXPECT_TRUE (TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "plugin-editor-window.png", shot));

    // A dialog opening and closing: hidden, then back at the same place.
    panel.cabinet.sendActionMessage ("safedialog_showing");
    ControlsDisplaySupport::Panel::Pump (100);
    EXPECT_FALSE (host->isVisible());
    EXPECT_TRUE (host->IsHiddenForDialog());
    panel.cabinet.sendActionMessage ("safedialog_closing");
    ControlsDisplaySupport::Panel::Pump (100);
    EXPECT_TRUE (host->isVisible());
    EXPECT_EQ (host->getBounds(), where);
    presets.sendActionMessage ("preset-drop-showing");
    ControlsDisplaySupport::Panel::Pump (100);
    EXPECT_FALSE (host->isVisible());
    EXPECT_TRUE (host->IsHiddenForDialog());
    presets.sendActionMessage ("preset-drop-hiding");
    ControlsDisplaySupport::Panel::Pump (100);
    EXPECT_TRUE (host->isVisible());
    EXPECT_EQ (host->getBounds(), where);

    // Closed while stepped aside, it opens normally afterwards, where it
    // was closed: its editor still exists, so a rectangle stored meanwhile
    // does not move it.
    panel.cabinet.sendActionMessage ("preset-drop-showing");
    ControlsDisplaySupport::Panel::Pump (100);
    EXPECT_FALSE (host->isVisible());
    Void (javaHost, "ShowEditor", "(Z)V", (jboolean) JNI_FALSE);
    EXPECT_FALSE (host->IsHiddenForDialog());
    EXPECT_EQ (host->GetHideCount(), 0);
    EXPECT_EQ (OmbrixPluginHost::GetCurrentPluginWindow(), nullptr);
    jobject elsewhere = env->NewObject (rectangleClass, env->GetMethodID (rectangleClass, "<init>", "(IIII)V"), 300, 250, 10, 10);
    Void (javaHost, "SetEditorRect", "(Ljava/awt/Rectangle;)V", elsewhere);
    Void (javaHost, "ShowEditor", "(Z)V", (jboolean) JNI_TRUE);
    EXPECT_TRUE (Truth (javaHost, "ShowingEditor", "()Z"));
    ControlsDisplaySupport::Panel::Pump (250);
    EXPECT_TRUE (host->isVisible());
    EXPECT_EQ (host->getBounds().getPosition(), where.getPosition());

    auto editorRect = Object (javaHost, "GetEditorRect", "()Ljava/awt/Rectangle;");
    ASSERT_NE (editorRect, nullptr);
    EXPECT_EQ (env->GetIntField (editorRect, env->GetFieldID (rectangleClass, "x", "I")), where.getX());

    // After a new load the editor is new: its first opening takes the
    // stored place.
    ASSERT_TRUE (LoadFromJava (Gain(), 0));
    EXPECT_FALSE (host->isVisible());
    Void (javaHost, "SetEditorRect", "(Ljava/awt/Rectangle;)V", elsewhere);
    Void (javaHost, "ShowEditor", "(Z)V", (jboolean) JNI_TRUE);
    ASSERT_TRUE (Truth (javaHost, "ShowingEditor", "()Z"));
    EXPECT_EQ (host->getBounds().getPosition(), juce::Point<int> (300, 250));

    // Another host's editor closes this one first.
    ASSERT_NE (Long (Module(), "MakeHost", "()J"), 0);
    jobject second = Field ("host", "Lombrix/core/OmbrixPluginHost;");
    Void (Module(), "StartLoad", "(Ljava/lang/String;I)V", env->NewStringUTF (Gain().getFullPathName().toRawUTF8()), 0);
    ASSERT_TRUE (TestSupport::PumpUntil ([this] { return IntField ("loadState") >= 2; }, 20000));
    Void (second, "ShowEditor", "(Z)V", (jboolean) JNI_TRUE);
    EXPECT_FALSE (host->isVisible());
    EXPECT_TRUE (Truth (second, "ShowingEditor", "()Z"));

    // A real click on the window's close button closes it.
    auto* secondWindow = OmbrixPluginHost::GetCurrentPluginWindow();
    ASSERT_NE (secondWindow, nullptr);
    ASSERT_NE (secondWindow->getCloseButton(), nullptr);
    ControlsDisplaySupport::Panel::Pump (250);
    const auto button = secondWindow->getCloseButton()->getScreenBounds().getCentre();
    auto* display = XOpenDisplay (nullptr);
    ASSERT_NE (display, nullptr);
    XTestFakeMotionEvent (display, -1, button.x, button.y, CurrentTime);
    XFlush (display);
    ControlsDisplaySupport::Panel::Pump (100);
    XTestFakeButtonEvent (display, 1, True, CurrentTime);
    XFlush (display);
    ControlsDisplaySupport::Panel::Pump (50);
    XTestFakeButtonEvent (display, 1, False, CurrentTime);
    XFlush (display);
    TestSupport::PumpUntil ([&] { return ! secondWindow->isVisible(); }, 5000);
    XCloseDisplay (display);
    EXPECT_FALSE (Truth (second, "ShowingEditor", "()Z"));
    EXPECT_EQ (OmbrixPluginHost::GetCurrentPluginWindow(), nullptr);
    Void (second, "ShowEditor", "(Z)V", (jboolean) JNI_FALSE);
}

TEST_F (PluginHostTest, PluginPathsAnswerOnlyForVst3)
{
    EXPECT_EQ (JavaStringToString (env, (jstring) Object (javaHost, "_GetPluginPath", "(I)Ljava/lang/String;", 0)), "");
    EXPECT_NE (JavaStringToString (env, (jstring) Object (javaHost, "_GetPluginPath", "(I)Ljava/lang/String;", 1)), "");
    EXPECT_EQ (JavaStringToString (env, (jstring) Object (javaHost, "_GetPluginPath", "(I)Ljava/lang/String;", 2)), "");
    EXPECT_EQ (JavaStringToString (env, (jstring) Object (javaHost, "_GetPluginPath", "(I)Ljava/lang/String;", 9)), "");
    // Nothing stored: a rectangle of zeros. No plug-in: no editor window.
    auto rectangle = Object (javaHost, "GetEditorRect", "()Ljava/awt/Rectangle;");
    ASSERT_NE (rectangle, nullptr);
    jclass rectangleClass = env->GetObjectClass (rectangle);
    for (const char* part : { "x", "y", "width", "height" })
        EXPECT_EQ (env->GetIntField (rectangle, env->GetFieldID (rectangleClass, part, "I")), 0) << part;
    Void (javaHost, "ShowEditor", "(Z)V", (jboolean) JNI_TRUE);
    EXPECT_FALSE (Truth (javaHost, "ShowingEditor", "()Z"));
    EXPECT_FALSE (host->isVisible());
    // Nothing loaded: the defaults of an empty host.
    EXPECT_FALSE (Truth (javaHost, "_ProcessSamples", "([F[F[F[F)Z", env->NewFloatArray (128), env->NewFloatArray (0),
                        env->NewFloatArray (0), env->NewFloatArray (0)));
    EXPECT_EQ (Strings ("GetParameters").size(), 0);
    EXPECT_EQ (Text (javaHost, "GetName"), "");
    EXPECT_EQ (Int (javaHost, "GetBufferSize", "()I"), 128);
}
}

namespace
{
TEST_F (PluginHostTest, EditorWindowClosesWhenTheMainWindowGoes)
{
    ASSERT_TRUE (LoadFromJava (Gain(), 0));
    auto mainWindow = ShowEditorOverAMainWindow();
    ASSERT_TRUE (host->isVisible());

    mainWindow->clearContentComponent();
    mainWindow.reset();
    EXPECT_TRUE (TestSupport::PumpUntil ([this] { return ! host->isVisible(); }, 2000));
    EXPECT_FALSE (Truth (javaHost, "ShowingEditor", "()Z"));
    EXPECT_EQ (OmbrixPluginHost::GetCurrentPluginWindow(), nullptr);
}

// The window-manager state a minimised window has, set on a window as a
// window manager would (the test display has none). The atom is made
// before the framework opens its connection, which only looks it up.
const bool wmStateAtomMade = []
{
    if (auto* display = XOpenDisplay (nullptr))
    {
        XInternAtom (display, "WM_STATE", False);
        XCloseDisplay (display);
    }
    return true;
}();

void SetWindowManagerState (juce::Component& window, long state)
{
    auto* peer = window.getPeer();
    auto* display = peer != nullptr ? XOpenDisplay (nullptr) : nullptr;
    if (display == nullptr)
        return;
    const Atom wmState = XInternAtom (display, "WM_STATE", False);
    const long data[2] = { state, 0 };
    XChangeProperty (display, (::Window) (juce::pointer_sized_uint) peer->getNativeHandle(), wmState, wmState, 32,
                     PropModeReplace, reinterpret_cast<const unsigned char*> (data), 2);
    XSync (display, False);
    XCloseDisplay (display);
}

TEST_F (PluginHostTest, MinimisingTheMainWindowClosesTheEditorWindowForGood)
{
    ASSERT_TRUE (wmStateAtomMade);
    ASSERT_TRUE (LoadFromJava (Gain(), 0));
    auto mainWindow = ShowEditorOverAMainWindow();
    ASSERT_TRUE (host->isVisible());
    const auto where = host->getBounds();

    SetWindowManagerState (*mainWindow, IconicState);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return mainWindow->isMinimised(); }, 2000));
    EXPECT_TRUE (TestSupport::PumpUntil ([this] { return ! host->isVisible(); }, 2000));
    EXPECT_FALSE (Truth (javaHost, "ShowingEditor", "()Z"));
    EXPECT_EQ (OmbrixPluginHost::GetCurrentPluginWindow(), nullptr);
    EXPECT_FALSE (host->isTimerRunning());

    // Restored, the main window does not bring the editor back; Java's next
    // Show opens it where it was.
    SetWindowManagerState (*mainWindow, NormalState);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! mainWindow->isMinimised(); }, 2000));
    ControlsDisplaySupport::Panel::Pump (300);
    EXPECT_FALSE (host->isVisible());
    Void (javaHost, "ShowEditor", "(Z)V", (jboolean) JNI_TRUE);
    EXPECT_TRUE (host->isVisible());
    EXPECT_EQ (host->getBounds().getPosition(), where.getPosition());
    Void (javaHost, "ShowEditor", "(Z)V", (jboolean) JNI_FALSE);
    mainWindow->clearContentComponent();
}
}
