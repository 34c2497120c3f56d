#pragma once

#include "platform/JuceIncludes.h"
#include <functional>

//==============================================================================
// Everything through which the designer's controls and property rows ask the
// author something: yes/no questions, warning boxes, pop-up menus, the colour
// chooser window and file choosers. The controls never open these windows
// themselves, so that a test can install answers of its own. Without an
// installed instance the real windows are shown. Message thread only.
class CDesignerPrompts
{
public:
    virtual ~CDesignerPrompts() = default;

    // A modal question with a question icon; true for Yes.
    virtual bool AskYesNo (const juce::String& title, const juce::String& message) = 0;

    // A Yes/No/Cancel question: 1 Yes, 2 No, 0 Cancel (also Escape).
    virtual int AskYesNoCancel (const juce::String& title, const juce::String& message);

    // A warning box (icon 2) that does not wait for the author.
    virtual void ShowWarning (const juce::String& title, const juce::String& message) = 0;

    // An information box (icon 3) that waits until the author closed it. By
    // default shown as ShowWarning shows its box.
    virtual void ShowInformation (const juce::String& title, const juce::String& message)
    {
        ShowWarning (title, message);
    }

    // Shows the menu at the mouse (or beside the target) and waits; the chosen
    // item id, 0 when dismissed.
    virtual int ShowMenu (const juce::PopupMenu& menu, juce::Component* target) = 0;

    // Opens the colour chooser window: a 300 x 300 selector in a modal window
    // with that title, with an opacity slider when alpha is editable. Calls
    // onChange with every colour the selector shows and onClosed with the
    // chosen colour when the window closes. Returns at once.
    virtual void ChooseColour (const juce::String& title, juce::Colour initial, bool alphaEditable,
                               std::function<void (juce::Colour)> onChange,
                               std::function<void (juce::Colour)> onClosed) = 0;

    // A file to open; a file that does not exist when the author cancels.
    virtual juce::File ChooseFileToOpen (const juce::String& title, const juce::File& start,
                                         const juce::String& patterns) = 0;

    // Files to open, in the order chosen; none when the author cancels. By
    // default the one file of ChooseFileToOpen.
    virtual juce::Array<juce::File> ChooseFilesToOpen (const juce::String& title, const juce::File& start,
                                                       const juce::String& patterns)
    {
        const auto file = ChooseFileToOpen (title, start, patterns);
        return file.existsAsFile() ? juce::Array<juce::File> { file } : juce::Array<juce::File>();
    }

    // A folder chosen in the system's folder chooser; a file that does not
    // exist when the author cancels. By default none is chosen.
    virtual juce::File ChooseFolder (const juce::String& title, const juce::File& start)
    {
        juce::ignoreUnused (title, start);
        return {};
    }

    // The installed prompts, else the ones that show real windows.
    static CDesignerPrompts& Get();

    // Makes the given prompts answer from now on (not owned; null restores the
    // real windows). Tests install theirs for their lifetime.
    static void Install (CDesignerPrompts* prompts) noexcept;
};

//==============================================================================
// Installs prompts for the lifetime of the object and restores the previous ones.
class ScopedDesignerPrompts
{
public:
    explicit ScopedDesignerPrompts (CDesignerPrompts& prompts);
    ~ScopedDesignerPrompts();

private:
    CDesignerPrompts* previous;
    JUCE_DECLARE_NON_COPYABLE (ScopedDesignerPrompts)
};
