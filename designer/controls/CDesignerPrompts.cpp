/*
 * Answers the designer's questions with real windows, unless other prompts have been installed.
 * CDesignerPrompts::Get chooses between the two at every call by one file-wide pointer, which
 * Install sets and ScopedDesignerPrompts sets and later puts back. Questions, menus and file
 * choosers return their answer directly and so wait for the author. The warning box and the colour
 * chooser return at once, and the chooser reports through callbacks.
 */
#include "designer/controls/CDesignerPrompts.h"
#include "ui/helpers/MessageBoxes.h"
#include "ui/helpers/ModalWindowStacking.h"

namespace
{
    // The colour chooser window: reports each change and, once, the colour it
    // closed on.
    class ColourChooserContent : public juce::Component,
                                 private juce::ChangeListener
    {
    public:
        // The flags come from the argument and not from the alpha member, because selector is
        // declared first and is built before alpha has a value.
        ColourChooserContent (juce::Colour initial, bool alphaEditable,
                              std::function<void (juce::Colour)> changed,
                              std::function<void (juce::Colour)> closed)
            : selector (juce::ColourSelector::showColourAtTop | juce::ColourSelector::showSliders
                        | juce::ColourSelector::showColourspace
                        | (alphaEditable ? juce::ColourSelector::showAlphaChannel : 0)),
              onChange (std::move (changed)), onClosed (std::move (closed)), alpha (alphaEditable)
        {
            // Set silently and before listening starts, so opening the window does not count as a
            // change.
            selector.setCurrentColour (initial, juce::dontSendNotification);
            selector.addChangeListener (this);
            addAndMakeVisible (selector);
            setSize (300, 300);
        }

        ~ColourChooserContent() override
        {
            // Listening ends before the closing report, so onClosed is the last call made. It is
            // called even when the author changed nothing.
            selector.removeChangeListener (this);
            if (onClosed)
                onClosed (Reported());
        }

        void resized() override { selector.setBounds (getLocalBounds()); }

    private:
        juce::Colour Reported() const
        {
            auto colour = selector.getCurrentColour();
            // Without the alpha slider the initial colour's transparency is dropped: 0x80ff0000 is
            // reported as 0xffff0000.
            return alpha ? colour : colour.withAlpha ((juce::uint8) 0xff);
        }

        void changeListenerCallback (juce::ChangeBroadcaster*) override
        {
            if (onChange)
                onChange (Reported());
        }

        juce::ColourSelector selector;
        std::function<void (juce::Colour)> onChange, onClosed;
        bool alpha;
    };

    class WindowPrompts : public CDesignerPrompts
    {
    public:
        bool AskYesNo (const juce::String& title, const juce::String& message) override
        {
            return ShowYesNoBox (1, title, message);
        }

        void ShowWarning (const juce::String& title, const juce::String& message) override
        {
            KeepModalWindowsInNestingOrder();
            juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, message);
        }

        void ShowInformation (const juce::String& title, const juce::String& message) override
        {
            ShowMessageBox (3, title, message);
        }

        int ShowMenu (const juce::PopupMenu& menu, juce::Component* target) override
        {
           #if JUCE_MODAL_LOOPS_PERMITTED
            auto options = juce::PopupMenu::Options();
            if (target != nullptr)
                options = options.withTargetComponent (target);
            // showMenu is not const, so a copy of the caller's menu is shown.
            juce::PopupMenu shown (menu);
            return shown.showMenu (options);
           #else
            // Without modal loops nothing can wait for a choice, so the menu counts as dismissed.
            juce::ignoreUnused (menu, target);
            return 0;
           #endif
        }

        void ChooseColour (const juce::String& title, juce::Colour initial, bool alphaEditable,
                           std::function<void (juce::Colour)> onChange,
                           std::function<void (juce::Colour)> onClosed) override
        {
            juce::DialogWindow::LaunchOptions options;
            // The dialog window owns the content and deletes it on closing; that destructor is
            // what calls onClosed. Both callbacks run after this method has returned, so whatever
            // they capture must live until the window closes.
            options.content.setOwned (new ColourChooserContent (initial, alphaEditable,
                                                                std::move (onChange), std::move (onClosed)));
            options.dialogTitle = title;
            options.escapeKeyTriggersCloseButton = true;
            options.useNativeTitleBar = false;
            options.resizable = false;
            options.launchAsync();
        }

        juce::File ChooseFileToOpen (const juce::String& title, const juce::File& start,
                                     const juce::String& patterns) override
        {
           #if JUCE_MODAL_LOOPS_PERMITTED
            juce::FileChooser chooser (title, start, patterns);
            if (chooser.browseForFileToOpen())
                return chooser.getResult();
           #else
            juce::ignoreUnused (title, start, patterns);
           #endif
            return {};
        }

        juce::Array<juce::File> ChooseFilesToOpen (const juce::String& title, const juce::File& start,
                                                   const juce::String& patterns) override
        {
           #if JUCE_MODAL_LOOPS_PERMITTED
            juce::FileChooser chooser (title, start, patterns);
            if (chooser.browseForMultipleFilesToOpen())
                return chooser.getResults();
           #else
            juce::ignoreUnused (title, start, patterns);
           #endif
            return {};
        }

        juce::File ChooseFolder (const juce::String& title, const juce::File& start) override
        {
           #if JUCE_MODAL_LOOPS_PERMITTED
            juce::FileChooser chooser (title, start, "*");
            if (chooser.browseForDirectory())
                return chooser.getResult();
           #else
            juce::ignoreUnused (title, start);
           #endif
            return {};
        }
    };

    // Not owned: whoever installs prompts must replace the pointer before they are destroyed.
    CDesignerPrompts* installed = nullptr;
}

CDesignerPrompts& CDesignerPrompts::Get()
{
    static WindowPrompts windows;
    // A reference taken here does not follow a later Install, so ask again for each question
    // rather than keep it.
    return installed != nullptr ? *installed : windows;
}

void CDesignerPrompts::Install (CDesignerPrompts* prompts) noexcept
{
    installed = prompts;
}

// Saves the current pointer before replacing it. Nested scopes must end in reverse order, or a
// later destructor would reinstall prompts that may be gone.
ScopedDesignerPrompts::ScopedDesignerPrompts (CDesignerPrompts& prompts)
    : previous (installed)
{
    CDesignerPrompts::Install (&prompts);
}

ScopedDesignerPrompts::~ScopedDesignerPrompts()
{
    CDesignerPrompts::Install (previous);
}

// Not pure virtual: installed prompts that do not override it open the real box, even in a test.
int CDesignerPrompts::AskYesNoCancel (const juce::String& title, const juce::String& message)
{
    return ShowYesNoCancelBox (title, message);
}

