#pragma once

#include "platform/JuceIncludes.h"

//==============================================================================
// Everything through which the controller asks the author about the project:
// the save question, the file choosers of open, save as, export and
// screenshot, and the reports of files that could not be read or written.
// Without an installed instance the real windows are shown; tests install
// answers of their own. Message thread only.
class CProjectPrompts
{
public:
    virtual ~CProjectPrompts() = default;

    // 1 yes, 2 no, 0 cancel.
    virtual int AskYesNoCancel (const juce::String& title, const juce::String& message) = 0;
    virtual bool AskYesNo (const juce::String& title, const juce::String& message) = 0;
    // The project's file changed on disk since this designer read or wrote
    // it: 1 overwrite it, 2 save elsewhere (Save As), 0 cancel.
    virtual int AskAboutChangedFile (const juce::String& title, const juce::String& message) = 0;
    virtual void ShowError (const juce::String& title, const juce::String& message) = 0;

    // A file to open, or to save to (the chooser warns before an existing
    // file is replaced); a default File when the author cancels.
    virtual juce::File ChooseFileToOpen (const juce::String& title, const juce::File& start,
                                         const juce::String& patterns) = 0;
    virtual juce::File ChooseFileToSave (const juce::String& title, const juce::File& start,
                                         const juce::String& patterns) = 0;

    // The installed prompts, else the ones that show real windows.
    static CProjectPrompts& Get();
    // Not owned; null restores the real windows.
    static void Install (CProjectPrompts* prompts) noexcept;
};

// Installs prompts for the lifetime of the object and restores the previous ones.
class ScopedProjectPrompts
{
public:
    explicit ScopedProjectPrompts (CProjectPrompts& prompts);
    ~ScopedProjectPrompts();

private:
    CProjectPrompts* previous;
    JUCE_DECLARE_NON_COPYABLE (ScopedProjectPrompts)
};
