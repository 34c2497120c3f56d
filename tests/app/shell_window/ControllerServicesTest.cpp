#include "app/shell/CMainWindow.h"
#include "app/shell_window/ShellWindowFixture.h"
#include "runtime/engine/JavaEngine.h"
#include "runtime/engine/OmbrixObjects.h"
#include "web/OmbrixWeb.h"

#include <gtest/gtest.h>

using namespace ShellWindowFixture;

namespace
{
    // The voices the Java side of the record was told.
    int JavaVoices (OmbrixObjects& record)
    {
        auto* engine = JavaEngine::GetExistingInstance();
        if (engine == nullptr || record.javaObjects == nullptr)
            return -1;
        auto* env = engine->GetJNIEnv();
        auto* objectsClass = env->GetObjectClass (record.javaObjects);
        auto* getVoices = env->GetMethodID (objectsClass, "GetNumberOfPolyVoices", "()I");
        const int voices = getVoices != nullptr ? env->CallIntMethod (record.javaObjects, getVoices) : -1;
        env->DeleteLocalRef (objectsClass);
        return voices;
    }
}

// Polyphony: 1 to 16 voices. The designer stores the number for its tests;
// a test client tells its Java side, whose modules play with it.
TEST (ControllerServices, PolyphonyReachesTheTestClientsJavaSide)
{
    if (! HasDisplay()) GTEST_SKIP() << "needs an X display";
    Gui gui;

    {
        CMainWindow window ("Ombrix Trellane", "", {});
        auto& designer = window.GetMainInterface();
        designer.SetPolyphony (4);
        EXPECT_EQ (designer.GetPolyphony(), 4);
        for (int outside : { 0, 17, -3 })
        {
            designer.SetPolyphony (outside);
            EXPECT_EQ (designer.GetPolyphony(), 4) << outside;
        }
    }

    CMainWindow window ("Ombrix Trellane", "NON_DEBUG_CLIENT9", { "NON_DEBUG_CLIENT9" });
    auto& client = window.GetMainInterface();
    auto* record = client.GetOmbrixObjects();
    ASSERT_NE (record, nullptr);
    client.SetPolyphony (12);
    auto* engine = JavaEngine::GetExistingInstance();
    ASSERT_TRUE (engine != nullptr && engine->initialized) << "the test client starts its Java engine";

    EXPECT_EQ (client.GetPolyphony(), 12);
    EXPECT_EQ (JavaVoices (*record), 12);
    client.SetPolyphony (17);
    EXPECT_EQ (JavaVoices (*record), 12);
    EXPECT_TRUE (client.PerformMenuItem (13001 + 2));
    EXPECT_EQ (JavaVoices (*record), 3);
}

// Logged in means a stored account address; nothing is asked of the service.
TEST (ControllerServices, LoggedInFollowsTheStoredAddress)
{
    if (! HasDisplay()) GTEST_SKIP() << "needs an X display";
    Gui gui;
    CMainWindow window ("Ombrix Trellane", "", {});
    auto& controller = window.GetMainInterface();
    auto* web = OmbrixWeb::GetInstance();
    const auto kept = web->GetLoginInfo();

    LoginInfo info;
    web->SetLoginInfo (info);
    EXPECT_FALSE (controller.IsUserLoggedIn());
    info.email = "author@example.org";
    web->SetLoginInfo (info);
    EXPECT_TRUE (controller.IsUserLoggedIn());
    web->SetLoginInfo (kept);
}
