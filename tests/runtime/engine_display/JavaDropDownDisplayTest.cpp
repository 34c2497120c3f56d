#include "support/engine/EngineTestSupport.h"
#include "runtime/engine/JavaDropDownMenu.h"
#include "runtime/engine/JavaEngineProcessFlags.h"
#include "runtime/engine/NativeObjectRegistry.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <thread>

using namespace EngineTestSupport;

namespace
{
// Waits for the drop-down's window and then works it like a user: each
// action runs once the menu is on screen.
class MenuDriver : private juce::Timer
{
public:
    explicit MenuDriver (std::function<void (juce::Component& menuWindow)> actionToRun)
        : action (std::move (actionToRun))
    {
        startTimer (20);
    }

    juce::Rectangle<int> menuBounds;

private:
    void timerCallback() override
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
        {
            auto* window = desktop.getComponent (i);
            if (window != nullptr && window != ignored && window->isShowing() && window->getWidth() > 0)
            {
                stopTimer();
                menuBounds = window->getScreenBounds();
                action (*window);
                return;
            }
        }
        // Never leave the test waiting on a menu that nobody closes.
        if (++ticks > 250)
        {
            stopTimer();
            juce::PopupMenu::dismissAllActiveMenus();
        }
    }

    int ticks = 0;

public:
    juce::Component* ignored = nullptr;

private:
    std::function<void (juce::Component&)> action;
};

jobjectArray Strings (JNIEnv* env, std::initializer_list<const char*> texts)
{
    jclass stringClass = env->FindClass ("java/lang/String");
    auto array = env->NewObjectArray ((jsize) texts.size(), stringClass, nullptr);
    jsize i = 0;
    for (auto* text : texts)
    {
        jstring s = env->NewStringUTF (text);
        env->SetObjectArrayElement (array, i++, s);
        env->DeleteLocalRef (s);
    }
    env->DeleteLocalRef (stringClass);
    return array;
}
}

TEST (JavaDropDownDisplay, MenuUnderAControlReturnsTheChosenIndex)
{
    juce::ScopedJuceInitialiser_GUI gui;
    testClientProcess = true;
    auto& engine = Engine();
    ASSERT_TRUE (engine.initialized);
    auto* env = engine.GetJNIEnv();

    juce::Component target;
    target.setBounds (200, 150, 60, 40);
    target.addToDesktop (0);
    target.setVisible (true);
    target.setWantsKeyboardFocus (true);
    // Menus close when no window of the program has the focus.
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { target.grabKeyboardFocus(); return target.hasKeyboardFocus (true); }));
    NativeObjectRegistry::Register (&target, &target);

    jclass componentClass = engine.FindClass ("ombrix/core/OmbrixComponent");
    jobject control = env->NewObject (componentClass, env->GetMethodID (componentClass, "<init>", "()V"));
    env->SetLongField (control, env->GetFieldID (componentClass, "nativePointer", "J"), (jlong) reinterpret_cast<intptr_t> (&target));

    auto items = Strings (env, { "One", "Two", "Three" });

    // Choosing the third entry with the keyboard returns 2. Outside the test
    // client the same call shows no menu at all.
    for (bool inTestClient : { false, true })
    {
        testClientProcess = inTestClient;
        MenuDriver driver ([] (juce::Component& menu)
        {
            for (int i = 0; i < 3; ++i)
                menu.keyPressed (juce::KeyPress (juce::KeyPress::downKey));
            menu.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        });
        driver.ignored = &target;
        Logger().Clear();
        const int chosen = ShowJavaDropDownMenu (env, items, 1, control);
        if (! inTestClient)
        {
            EXPECT_EQ (chosen, -1);
            EXPECT_TRUE (driver.menuBounds.isEmpty());
            EXPECT_FALSE (Logger().Contains ("Show menu under object"));
            continue;
        }
        EXPECT_EQ (chosen, 2);
        EXPECT_TRUE (Logger().Contains ("Show menu under object " + juce::String ((juce::int64) (juce::pointer_sized_int) &target)));
        // The menu opens at the control's centre.
        EXPECT_LE (std::abs (driver.menuBounds.getX() - target.getScreenBounds().getCentreX()), 30)
            << driver.menuBounds.toString() << " / " << target.getScreenBounds().toString();
    }
    {
        // Dismissing the menu returns -1.
        MenuDriver driver ([] (juce::Component&) { juce::PopupMenu::dismissAllActiveMenus(); });
        driver.ignored = &target;
        EXPECT_EQ (ShowJavaDropDownMenu (env, items, -1, nullptr), -1);
    }

    // Off the message thread nothing is shown.
    int fromWorker = 0;
    std::thread worker ([&] { fromWorker = ShowJavaDropDownMenu (engine.GetJNIEnv(), items, 0, nullptr); });
    worker.join();
    EXPECT_EQ (fromWorker, -1);

    // A control whose native object is gone leaves the menu at the mouse.
    NativeObjectRegistry::Unregister (&target);
    {
        MenuDriver driver ([] (juce::Component&) { juce::PopupMenu::dismissAllActiveMenus(); });
        driver.ignored = &target;
        Logger().Clear();
        EXPECT_EQ (ShowJavaDropDownMenu (env, items, 0, control), -1);
        EXPECT_TRUE (Logger().Contains ("Show menu under object 0"));
        EXPECT_TRUE (Logger().Contains ("ERROR: A Java object names an unknown native object"));
    }

    env->DeleteLocalRef (items);
    env->DeleteLocalRef (control);
    env->DeleteLocalRef (componentClass);
    testClientProcess = false;
}
