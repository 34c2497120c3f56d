// The dialogs the controller opens itself: the about box and the test
// client's tempo window (the preferences window opens with its command).

#include "app/shell/CMainInterface.h"
#include "platform/TranslationTable.h"
#include "services/TimeStampLogger.h"
#include "ui/helpers/MessageBoxes.h"

void CMainInterface::OnPreferencesClosed()
{
    PreferencesPanelClosed();
    SaveSettingsNow();
}

SoftwareUpdater* CMainInterface::GetSoftwareUpdater() { return softwareUpdater.get(); }

void CMainInterface::OnCatalogArrived()
{
    if (softwareUpdater != nullptr && softwareUpdater->CheckForUpdate())
        softwareUpdater->AskToUpdate();
}

void CMainInterface::ShowAboutBox()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (aboutBox == nullptr)
    {
        aboutBox = std::make_unique<About>();
        aboutBox->setSize (400, 220);
    }
    if (aboutBox->isShowing())
        return;
    LaunchModalDialog (Translate ("about"), aboutBox.get(), nullptr, nullptr, juce::Uuid::null());
}

juce::DocumentWindow* CMainInterface::GetTempoWindow() const noexcept
{
    return tempoWindow.get();
}

void CMainInterface::StoreTempoWindowState()
{
    if (tempoWindow == nullptr)
        return;
    auto& state = testRoad->GetClientTestModeState();
    state.tempoDialogPosition = tempoWindow->getWindowStateAsString();
    state.tempoDialogVisible = tempoWindow->isVisible();
}

void CMainInterface::ShowTempoWindow()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (! IsAnyClient())
        return;
    if (tempoWindow != nullptr)
    {
        tempoWindow->setVisible (true);
        tempoWindow->toFront (true);
        StoreTempoWindowState();
        return;
    }

    // The kept place is read before the new window reports its first moves,
    // which come while it is not yet shown and would stand for it.
    const auto kept = testRoad->GetClientTestModeState().tempoDialogPosition;
    tempoDialog = std::make_unique<TempoEditorDlg> (this);
    tempoWindow = std::make_unique<CTempoWindow> (Translate ("tempoDlgTitle"), [this] { StoreTempoWindowState(); });
    tempoWindow->setContentNonOwned (tempoDialog.get(), true);
    // Without a kept place it opens over the middle of the client's window,
    // not at a corner of the screen.
    tempoWindow->centreAroundComponent (mainWindow, tempoWindow->getWidth(), tempoWindow->getHeight());

    // A kept place counts only while it is on one of the screens.
    auto tokens = juce::StringArray::fromTokens (kept, false);
    tokens.removeString ("fs");
    if (tokens.size() >= 2)
    {
        const juce::Point<int> place (tokens[0].getIntValue(), tokens[1].getIntValue());
        if (juce::Desktop::getInstance().getDisplays().getTotalBounds (true).contains (place))
            tempoWindow->setTopLeftPosition (place);
    }
    tempoWindow->setVisible (true);
    tempoWindow->toFront (true);
    tempoDialog->SetTempo (GetTempo());
    StoreTempoWindowState();
    LogLine ("ShowTempoWindow: tempo window shown at " + tempoWindow->getBounds().toString()
             + (kept.isNotEmpty() ? " (kept place " + kept + ")" : juce::String()));
}
