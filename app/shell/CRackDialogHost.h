#pragma once

#include "host/dialogs/SafeMsgDialog.h"
#include "runtime/rack/CabinetMgr.h"

// The rack's questions in the program's message dialog, shown over the main
// controller; an answer confirmed with the dialog's first button goes back
// to the rack with the data it was asked with. Message thread only.
class CRackDialogHost : public RackDialogHost,
                        private SafeDialogListener
{
public:
    CRackDialogHost (CabinetMgr& rack, juce::Component& parent);
    ~CRackDialogHost() override;

    void AskForText (const juce::String& dialogID, int iconKind, const juce::String& title,
                     const juce::String& prompt, const juce::String& defaultText, const juce::var& data,
                     const juce::String& confirmLabel) override;
    void ShowMessage (const juce::String& dialogID, int iconKind, const juce::String& title,
                      const juce::String& message) override;

    SafeMsgDialog& GetDialog() noexcept { return dialog; }
    // Messages have a dialog of their own: one may follow a question's
    // answer while the question's dialog is still closing.
    SafeMsgDialog& GetMessageDialog() noexcept { return messageDialog; }

private:
    bool dialogButtonPressed (const juce::String& dialogID, int result) override;

    juce::WeakReference<CabinetMgr> rack;
    SafeMsgDialog dialog, messageDialog;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CRackDialogHost)
};
