#include "KindsTestFixture.h"

using namespace KindTests;

namespace KindMenuTests
{
    // A line reads id, text, a tab with the shortcut if there is one, then the marks for off and
    // ticked, as in "5 Lock Size (ticked)". A separator becomes "-".
    juce::StringArray MenuLines (const std::vector<TPrompts::TMenuEntry>& menu)
    {
        juce::StringArray lines;
        for (auto& e : menu)
            lines.add (e.separator ? juce::String ("-")
                                   : juce::String (e.id) + " " + e.text + (e.shortcut.isNotEmpty() ? "\t" + e.shortcut : juce::String())
                                         + (e.enabled ? "" : " (off)") + (e.ticked ? " (ticked)" : ""));
        return lines;
    }

    // The main window's Z-order commands, enabled as the module answers (the
    // menu draws their keys from the command manager itself).
    class TZOrderCommands : public juce::ApplicationCommandTarget
    {
    public:
        bool canGoForward = true, canGoBack = true;

        // Null ends the chain of targets here.
        juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
        void getAllCommands (juce::Array<juce::CommandID>& ids) override { ids.addArray ({ 10011, 10012, 10013, 10014 }); }
        void getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info) override
        {
            // This name differs from the menu's own wording, so "Bring to Front" in the expected
            // lines cannot come from the command info.
            info.setInfo ("z-order " + juce::String (id), {}, "Edit", 0);
            // 10011 and 10013 move forward and share one flag; 10012 and 10014 share the other.
            info.setActive ((id == 10011 || id == 10013) ? canGoForward : canGoBack);
        }
        bool perform (const InvocationInfo&) override { return true; }
    };
}

using namespace KindMenuTests;

TEST_F (KindsTest, EveryKindOffersTheControlMenu)
{
    const juce::String expected =
        "10011 Bring to Front\n10013 Bring Forward\n10012 Send to Back\n10014 Send Backwards\n-\n"
        "5 Lock Size\n6 Lock Position\n-\n7 Duplicate\tAlt+Drag\n8 Delete\tdel\n11 Save as Control Set...";

    // The order matters below, where indexes 0 and 2 pick the knob and the scroll bar.
    std::vector<CEditableControl*> kinds = { &Knob(), &Slider(), &Scrollbar() };
    for (auto* kind : kinds)
    {
        SCOPED_TRACE (kind->GetDisplayName());
        services.selection = { kind };
        kind->ShowContextMenu();
        EXPECT_EQ (MenuLines (prompts.menu).joinIntoString ("\n"), expected);
    }

    // A second selected control that is not linked yet brings the link entry.
    services.selection = { kinds[0], kinds[2] };
    kinds[0]->ShowContextMenu();
    EXPECT_TRUE (MenuLines (prompts.menu).contains ("9 Link Selected Controls"));
}

TEST_F (KindsTest, TheZOrderEntriesAreEnabledAsTheCommandsAre)
{
    // Declared before the manager, so it is destroyed after it.
    TZOrderCommands target;
    target.canGoForward = false;
    juce::ApplicationCommandManager commands;
    // Registering reads the command ids and infos from the target, so canGoForward is set
    // beforehand.
    commands.registerAllCommandsForTarget (&target);
    commands.setFirstCommandTarget (&target);
    services.commandManager = &commands;

    auto& knob = Knob();
    knob.GetControlTree().setProperty (ControlKeys::lockSize, true, nullptr);
    static_cast<CEditableControl&> (knob).ShowContextMenu();
    auto lines = MenuLines (prompts.menu);
    EXPECT_TRUE (lines.contains ("10011 Bring to Front (off)"));
    EXPECT_TRUE (lines.contains ("10013 Bring Forward (off)"));
    EXPECT_TRUE (lines.contains ("10012 Send to Back"));
    EXPECT_TRUE (lines.contains ("10014 Send Backwards"));
    EXPECT_TRUE (lines.contains ("5 Lock Size (ticked)"));
}
