#pragma once

#include "app/shell_window/ProjectWindowFixture.h"
#include "app/shell/CMainMenuBarModel.h"

// The designer window worked with the display's own pointer and keyboard, as
// an author works it. Its tests run on an X server of their own
// (TRELLANE_OWN_DISPLAY), where no other window takes the focus.
class AuthorPointerTest : public ProjectWindowTest
{
protected:
    // Answers the designer's file choosers and records where each started.
    struct TChooserPrompts : TScriptedDesignerPrompts
    {
        juce::Array<juce::File> started;
        juce::Array<juce::File> ChooseFilesToOpen (const juce::String&, const juce::File& start, const juce::String&) override
        {
            started.add (start);
            return filesAnswer;
        }
        juce::File ChooseFileToOpen (const juce::String&, const juce::File& start, const juce::String&) override
        {
            started.add (start);
            return fileAnswer;
        }
    };

    // The window shown and in front, with the pointer and keys at hand;
    // false (the test skips) without xdotool.
    bool StartPointer()
    {
        if (! TestSupport::RunXdotool ({ "key", "shift" }))
            return false;
        EXPECT_TRUE (WaitUntilShowing());
        window->toFront (true);
        TestSupport::PumpUntil ([this] { return window->isActiveWindow(); }, 5000);
        return true;
    }

    static bool ClickAt (juce::Point<int> screen)
    {
        return TestSupport::RunXdotool ({ "mousemove", juce::String (screen.x), juce::String (screen.y), "click", "1" });
    }

    static bool ClickOn (juce::Component* c)
    {
        return c != nullptr && ClickAt (c->getScreenBounds().getCentre());
    }

    static bool Keys (const juce::StringArray& keys)
    {
        juce::StringArray arguments { "key", "--delay", "40" };
        arguments.addArray (keys);
        return TestSupport::RunXdotool (arguments);
    }

    static bool TypeText (const juce::String& text)
    {
        return TestSupport::RunXdotool ({ "type", "--delay", "30", text });
    }

    static bool AnyModal() { return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0; }

    // Opens a menu of the menu bar with a click on its title.
    bool OpenMenu (const juce::String& title)
    {
        const auto at = TestSupport::FindMenuBarItemOnScreen (*window, title);
        if (at.isOrigin() || ! ClickAt (at))
            return false;
        // The window's keys reach the menu once it shows.
        return TestSupport::PumpUntil ([]
        {
            auto* menu = juce::ModalComponentManager::getInstance()->getModalComponent (0);
            return menu != nullptr && menu->isShowing();
        }, 5000);
    }

    // Closes whatever menu is open and waits until none is.
    static void CloseMenus()
    {
        juce::PopupMenu::dismissAllActiveMenus();
        TestSupport::PumpUntil ([] { return ! AnyModal(); }, 5000);
    }

    // The items of the menu bar's menu of that title, sub-menus flattened.
    juce::Array<juce::PopupMenu::Item> MenuItems (const juce::String& title)
    {
        juce::Array<juce::PopupMenu::Item> items;
        auto* model = window->GetMenuBarModel();
        const int index = model->getMenuBarNames().indexOf (title);
        const auto menu = model->getMenuForIndex (index, title);
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
            if (! it.getItem().isSeparator && it.getItem().subMenu == nullptr)
                items.add (it.getItem());
        return items;
    }

    juce::StringArray TickedItems (const juce::String& title)
    {
        juce::StringArray ticked;
        for (auto& item : MenuItems (title))
            if (item.isTicked)
                ticked.add (item.text);
        return ticked;
    }

    static juce::Component* FindChildNamed (juce::Component& parent, const juce::String& name)
    {
        for (auto* c : parent.getChildren())
            if (c->getName() == name)
                return c;
        return nullptr;
    }

    // The screen as the author sees it, around the window.
    void ShootScreen (const char* fileName)
    {
        TestSupport::PumpUntil ([] { return false; }, 300);
        EXPECT_TRUE (TestSupport::ShootScreenArea (window->getScreenBounds(),
                                                   juce::File (TRELLANE_SCREENSHOT_DIR).getChildFile (fileName)));
    }

    TChooserPrompts designerPrompts;
    ScopedDesignerPrompts designerInstalled { designerPrompts };
};
