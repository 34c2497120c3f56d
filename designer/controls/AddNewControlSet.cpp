#include "designer/controls/AddNewControlSet.h"
#include "designer/controls/CDesignerPrompts.h"
#include "platform/TranslationTable.h"
#include "services/CGlobalsServer.h"
#include "ui/helpers/FileNameHelpers.h"
#include "ui/helpers/MessageBoxes.h"

void CSetNameTextEditor::returnPressed()
{
    juce::TextEditor::returnPressed();
    if (owner != nullptr)
        owner->OnSave();
}

void CSetNameTextEditor::escapePressed()
{
    juce::TextEditor::escapePressed();
    if (owner != nullptr)
        owner->OnCancel();
}

//==============================================================================
AddNewControlSet::AddNewControlSet()
{
    nameEditor = std::make_unique<CSetNameTextEditor>();
    nameEditor->setName ("control set text editor");
    nameEditor->setMultiLine (false);
    nameEditor->setReturnKeyStartsNewLine (false);
    nameEditor->setReadOnly (false);
    nameEditor->setScrollbarsShown (true);
    nameEditor->setCaretVisible (true);
    nameEditor->setPopupMenuEnabled (true);
    nameEditor->setBounds (48, 72, 240, 24);
    addAndMakeVisible (*nameEditor);

    saveButton = std::make_unique<juce::TextButton> ("Save");
    saveButton->setButtonText ("Save");
    saveButton->setBounds (48, 120, 96, 24);
    saveButton->addListener (this);
    addAndMakeVisible (*saveButton);

    cancelButton = std::make_unique<juce::TextButton> ("cancel");
    cancelButton->setButtonText (Translate ("Cancel"));
    cancelButton->setBounds (176, 120, 112, 24);
    cancelButton->addListener (this);
    addAndMakeVisible (*cancelButton);

    setSize (600, 400);
    nameEditor->owner = this;
}

AddNewControlSet::~AddNewControlSet()
{
    if (auto* w = window.getComponent())
        delete w;
    nameEditor->owner = nullptr;
}

juce::String AddNewControlSet::GetName() const
{
    return nameEditor != nullptr ? nameEditor->getText() : juce::String();
}

void AddNewControlSet::SetName (const juce::String& name)
{
    nameEditor->setText (name, juce::dontSendNotification);
}

void AddNewControlSet::Open (const juce::String& currentName, std::function<void (const juce::String&)> onChosen)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (renameMode && currentName.isEmpty())
        return;
    // One opening at a time: the window already shown keeps its question.
    if (window != nullptr)
        return;

    SetName (renameMode ? currentName : juce::String());
    oldName = renameMode ? currentName : juce::String();
    pendingChoice = std::move (onChosen);
    setSize (360, 200);
    window = LaunchModalDialog (Translate (renameMode ? "dlg.renameControlSet" : "dlg.controlSet"), this, nullptr,
                                this, dialogId);
    // The window takes the focus as it comes to the front; the name field
    // takes it from the window once that is done.
    juce::Component::SafePointer<juce::Component> field (nameEditor.get());
    juce::MessageManager::callAsync ([field]
    {
        if (field != nullptr && field->isShowing())
            field->grabKeyboardFocus();
    });
}

void AddNewControlSet::OnModalStateFinished (int result, juce::Uuid)
{
    auto choice = std::exchange (pendingChoice, nullptr);
    if (result == 1 && choice)
        choice (GetName());
}

void AddNewControlSet::EndWith (int code)
{
    if (auto* dialog = findParentComponentOfClass<juce::DialogWindow>())
        dialog->exitModalState (code);
}

void AddNewControlSet::OnSave()
{
    if (findParentComponentOfClass<juce::DialogWindow>() == nullptr || globalsServer == nullptr)
        return;

    auto& prompts = CDesignerPrompts::Get();
    const auto name = GetName();
    const auto encoded = EncodeFileNameChars (name);
    // A name made only of characters a file name cannot hold is refused
    // here, where the author is told, rather than dropped by the list later.
    if (encoded.isEmpty() || juce::File::createLegalFileName (name).isEmpty())
        return prompts.ShowInformation (Translate ("invalid control set.title"), Translate ("invalid control set.body"));

    if (renameMode)
    {
        if (name.equalsIgnoreCase (oldName) || encoded.equalsIgnoreCase (EncodeFileNameChars (oldName)))
            return prompts.ShowInformation (Translate ("same control set name.title"),
                                            Translate ("same control set name.body"));
        if (globalsServer->ControlSetNameExists (name))
            return prompts.ShowInformation (Translate ("control set exists.title"),
                                            Translate ("control set exists.body"));
        return EndWith (1);
    }

    if (globalsServer->ControlSetNameExists (name)
        && ! prompts.AskYesNo (Translate ("control set exists title"), Translate ("control set exists body")))
        return;
    EndWith (1);
}

void AddNewControlSet::OnCancel()
{
    EndWith (0);
}

void AddNewControlSet::buttonClicked (juce::Button* button)
{
    if (button == saveButton.get())
        OnSave();
    else if (button == cancelButton.get())
        OnCancel();
}

void AddNewControlSet::paint (juce::Graphics& g)
{
    auto& lookAndFeel = getLookAndFeel();
    g.fillAll (lookAndFeel.isColourSpecified (0x103e800) ? lookAndFeel.findColour (0x103e800) : juce::Colour (0xff282828));
    g.setColour (juce::Colour (0xffffffff));
    g.setFont (juce::Font (15.0f, juce::Font::plain).withTypefaceStyle ("Regular"));
    g.drawText (Translate ("Control Set Name"), juce::Rectangle<int> (52, 28, 200, 30),
                juce::Justification::centredLeft, true);
}
