// A running test client has no host main component: a free jack's menu
// offers the global cable colour greyed, and a Java module's message box
// shows in the rack's own message dialog.

#include "app/shell/CMainInterface.h"
#include "app/shell/CMainWindow.h"
#include "app/shell/CRackDialogHost.h"
#include "app/shell_window/ShellWindowFixture.h"
#include "runtime/engine/OmbrixObjects.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/CableMgr.h"
#include "runtime/rack/JavaModuleServices.h"
#include "runtime/rack/OmbrixJack.h"
#include "runtime/controls/panel/PopupColorPicker.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>

using namespace ShellWindowFixture;

TEST (ClientSkipPath, AFreeJacksGlobalColourIsGreyedAndAModuleBoxShowsInTheRacksDialog)
{
    if (! HasDisplay()) GTEST_SKIP() << "needs an X display";
    Gui gui;

    CMainWindow window ("Ombrix Trellane", "NON_DEBUG_CLIENT9", { "NON_DEBUG_CLIENT9" });
    auto& client = window.GetMainInterface();
    window.setVisible (true);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return window.isShowing(); }, 3000));

    auto* record = client.GetOmbrixObjects();
    auto* rack = client.GetCabinetManager();
    ASSERT_NE (record, nullptr);
    ASSERT_NE (rack, nullptr);
    EXPECT_EQ (record->hostInterface, nullptr);
    EXPECT_TRUE (JavaModuleServices::Get().IsTestClient());

    // A free jack: the global colour entry is there but greyed.
    OmbrixJack jack (record, OmbrixJack::polyOutput);
    jack.setBounds (10, 10, 24, 24);
    rack->addAndMakeVisible (jack);
    juce::ReferenceCountedObjectPtr<PopupColorPicker> picker (new PopupColorPicker());
    auto menu = jack.BuildJackMenu (picker.get());
    juce::PopupMenu::MenuItemIterator it (menu);
    ASSERT_TRUE (it.next());
    EXPECT_EQ (it.getItem().text, "Set Global Cable Color");
    EXPECT_FALSE (it.getItem().isEnabled);
    // Choosing it anyway changes nothing.
    const auto colourBefore = rack->GetCableMgr() != nullptr ? rack->GetCableMgr()->PickCableColour() : juce::Colour();
    jack.HandleJackMenuResult (OmbrixJack::menuCableColour, juce::Colours::cyan);
    if (rack->GetCableMgr() != nullptr && ! rack->GetCableMgr()->IsRandomColour())
        EXPECT_EQ (rack->GetCableMgr()->PickCableColour(), colourBefore);

    // The menu itself, on the screen of a running client, is pictured by the
    // test road's free-jack test.

    // A Java module's message box: the rack's message dialog, over the client.
    auto* dialogs = dynamic_cast<CRackDialogHost*> (rack->dialogHost);
    ASSERT_NE (dialogs, nullptr);
    JavaModuleServices::Get().ShowMessageBox (record, "modBox", 3, "Test Signals", "The module has something to say.");
    auto& box = dialogs->GetMessageDialog();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return box.IsShowing(); }, 3000));
    EXPECT_EQ (box.GetWindow()->dialogId, "modBox");
    EXPECT_EQ (box.messageLabel.getText(), "The module has something to say.");
    TestSupport::PumpUntil ([] { return false; }, 200);
    TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "client-module-message-box.png",
                                  box.GetWindow()->createComponentSnapshot (box.GetWindow()->getLocalBounds()));
    for (auto* button : box.buttons)
        button->triggerClick();
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return ! box.IsShowing(); }, 3000));
    rack->removeChildComponent (&jack);
}
