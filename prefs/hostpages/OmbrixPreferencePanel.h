#pragma once

#include "host/ui/SafeDialog.h"

class OmbrixObjects;

// The host's preferences window: its pages (General, Interface, CPU,
// Audio/MIDI, Cables, Account) behind page buttons, shown in one modal
// "Settings" dialog over the host main component. Each page is made when its
// button is selected; every page is refreshed when the window opens and told
// when it closes, and closing has the host settings announce
// "Prefs_Changed". The record's main component must be set. Message thread.
class OmbrixPreferencePanel : public juce::PreferencesPanel,
                              public SafeDialogListener
{
public:
    explicit OmbrixPreferencePanel (OmbrixObjects* objects);
    ~OmbrixPreferencePanel() override;

    // Opens (or reopens) the dialog and refreshes the pages.
    void Show();
    void UpdateDialogBounds();

    juce::Component* createComponentForPage (const juce::String& pageName) override;
    // The pages are told, the page on show is remembered, "Prefs_Changed" is
    // sent; the dialog always closes.
    bool closeButtonPressed (const juce::String& dialogId) override;
    bool dialogButtonPressed (const juce::String& dialogId, int result) override { return true; }

    // The page that showed when the window last closed (empty before).
    const juce::String& GetLastPage() const noexcept { return lastPage; }
    SafeDialog* GetDialog() const { return dialog.get(); }

private:
    // The page buttons' icons, kept as long as the panel.
    juce::OwnedArray<juce::Drawable> owned;
    OmbrixObjects* objects;
    juce::WeakReference<SafeDialog> dialog;
    juce::String lastPage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OmbrixPreferencePanel)
};
