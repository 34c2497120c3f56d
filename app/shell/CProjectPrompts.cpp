/*
 * Supplies the dialogs through which the program asks about a project, and lets a caller swap
 * them. Get hands out the installed object if there is one, else a shared set that opens real
 * windows; ScopedProjectPrompts swaps in another for a scope and then puts the former back. One
 * plain pointer holds the choice, so all of this belongs on one thread.
 */
#include "app/shell/CProjectPrompts.h"

#include "platform/TranslationTable.h"
#include "ui/helpers/MessageBoxes.h"

namespace ProjectPromptWindows
{
    // The real windows.
    class CWindowPrompts : public CProjectPrompts
    {
    public:
        int AskYesNoCancel (const juce::String& title, const juce::String& message) override
        {
            return ShowYesNoCancelBox (title, message);
        }

        bool AskYesNo (const juce::String& title, const juce::String& message) override
        {
            return ShowYesNoBox (1, title, message);
        }

        int AskAboutChangedFile (const juce::String& title, const juce::String& message) override
        {
            // Return keeps both versions: the choice that overwrites is never
            // the one a key pressed in passing picks.
            return ShowChoiceBox (title, message, Translate ("changed file save as"), 2,
                                  Translate ("changed file overwrite"), 1);
        }

        void ShowError (const juce::String& title, const juce::String& message) override
        {
            ShowMessageBox (2, title, message);
        }

        juce::File ChooseFileToOpen (const juce::String& title, const juce::File& start,
                                     const juce::String& patterns) override
        {
            juce::FileChooser chooser (title, start, patterns, true);
            return chooser.browseForFileToOpen() ? chooser.getResult() : juce::File();
        }

        juce::File ChooseFileToSave (const juce::String& title, const juce::File& start,
                                     const juce::String& patterns) override
        {
            juce::FileChooser chooser (title, start, patterns, true);
            return chooser.browseForFileToSave (true) ? chooser.getResult() : juce::File();
        }
    };

    // An installed object must be replaced here before it is destroyed, or Get would return a
    // dangling reference.
    CProjectPrompts* installed = nullptr;
}

CProjectPrompts& CProjectPrompts::Get()
{
    if (ProjectPromptWindows::installed != nullptr)
        return *ProjectPromptWindows::installed;
    // Built on the first call that finds nothing installed, then kept until exit.
    static ProjectPromptWindows::CWindowPrompts windows;
    return windows;
}

void CProjectPrompts::Install (CProjectPrompts* prompts) noexcept
{
    ProjectPromptWindows::installed = prompts;
}

// The old pointer is read before the body replaces it; it may be null, which stands for the real
// windows.
ScopedProjectPrompts::ScopedProjectPrompts (CProjectPrompts& prompts)
    : previous (ProjectPromptWindows::installed)
{
    CProjectPrompts::Install (&prompts);
}

ScopedProjectPrompts::~ScopedProjectPrompts()
{
    // Nested scopes must end in reverse order: if the outer one ended first, the inner one would
    // bring the outer prompts back afterwards.
    CProjectPrompts::Install (previous);
}
