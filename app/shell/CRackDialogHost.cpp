/*
 * Shows the rack's text questions and its messages in two separate dialogs and hands a confirmed
 * text back to the rack. The rack is held weakly, so an answer that arrives after it has gone is
 * dropped and the dialog still closes.
 */
#include "app/shell/CRackDialogHost.h"

CRackDialogHost::CRackDialogHost (CabinetMgr& rackToAnswer, juce::Component& parent)
    : rack (&rackToAnswer), dialog (this, &parent), messageDialog (this, &parent)
{
}

// Both dialogs were given this object as their owner, so that link is cut before the members are
// destroyed.
CRackDialogHost::~CRackDialogHost()
{
    // A question still showing closes without an answer.
    dialog.owner = nullptr;
    messageDialog.owner = nullptr;
}

void CRackDialogHost::AskForText (const juce::String& dialogID, int iconKind, const juce::String& title,
                                  const juce::String& prompt, const juce::String& defaultText, const juce::var& data,
                                  const juce::String& confirmLabel)
{
    dialog.AskForText (dialogID, iconKind, title, prompt, defaultText, data, confirmLabel);
}

void CRackDialogHost::ShowMessage (const juce::String& dialogID, int iconKind, const juce::String& title,
                                   const juce::String& message)
{
    messageDialog.ShowMessage (dialogID, iconKind, title, message, "OK", {});
}

bool CRackDialogHost::dialogButtonPressed (const juce::String& dialogID, int result)
{
    // Any other button closes the dialog, and the rack hears nothing.
    if (result != SafeMsgDialog::resultOk)
        return true;
    // A module preset needs a name: the question stays open until it has one.
    if (dialogID == "save_module_preset" && dialog.GetResultText().trim().isEmpty())
        return false;
    if (auto* answered = rack.get())
        answered->TextInputAnswered (dialogID, dialog.GetResultText(), dialog.userData);
    return true;
}
