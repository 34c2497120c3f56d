/*
 * Gives a pane a top-level window of its own and links that window to the application's commands.
 * Close and minimise events are handed to the pane; command queries and key presses go to the
 * command target and manager, which are set after construction and may be null, in which case
 * nothing is handled. CreateDetachedWindow assembles the parts in a fixed order: pane flags,
 * window, content, desktop, placement, and last the key listener.
 */
#include "ui/panes/CDetachedWindow.h"
#include "ui/panes/CBasePane.h"
#include "ui/panes/DetachedWindowOwner.h"
#include "ui/helpers/ValueTreeHelpers.h"

CDetachedWindow::CDetachedWindow (const juce::String& name, CBasePane* paneToHold)
    : juce::ResizableWindow (name, false),
      pane (paneToHold)
{
}

CDetachedWindow::~CDetachedWindow()
{
    removeKeyListener (this);
    // The pane was set as non-owned content, so this only lets go of it; the pane outlives the
    // window and can be put back in a row.
    clearContentComponent();
    pane = nullptr;
}

void CDetachedWindow::userTriedToCloseWindow()
{
    if (pane != nullptr)
        pane->userTriedToCloseWindow();
}

void CDetachedWindow::minimisationStateChanged (bool isNowMinimised)
{
    if (pane != nullptr)
        pane->minimisationStateChanged (isNowMinimised);
}

int CDetachedWindow::getDesktopWindowStyleFlags() const
{
    return styleFlags;
}

juce::ApplicationCommandTarget* CDetachedWindow::getNextCommandTarget()
{
    return commandTarget != nullptr ? commandTarget->getNextCommandTarget() : nullptr;
}

void CDetachedWindow::getAllCommands (juce::Array<juce::CommandID>& commands)
{
    if (commandTarget != nullptr)
        commandTarget->getAllCommands (commands);
}

void CDetachedWindow::getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result)
{
    if (commandTarget != nullptr)
        commandTarget->getCommandInfo (commandID, result);
}

bool CDetachedWindow::perform (const InvocationInfo& info)
{
    return commandTarget != nullptr && commandTarget->perform (info);
}

bool CDetachedWindow::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    if (commandTarget == nullptr || commandManager == nullptr)
        return false;

    auto* mappings = commandManager->getKeyMappings();
    if (mappings == nullptr)
        return false;

    const auto commandID = mappings->findCommandForKeyPress (key);
    // An unbound key gives 0, and returning false lets it travel on to other handlers. A bound
    // command runs before this call returns, since the second argument asks for no asynchronous
    // call.
    if (commandID > 0)
        return commandManager->invokeDirectly (commandID, false);

    return false;
}

//==============================================================================
void CreateDetachedWindow (CBasePane* pane, juce::Component* owner, const TDetachedPaneRecord& record,
                           juce::ApplicationCommandManager* commandManager,
                           juce::ApplicationCommandTarget* commandTarget)
{
    if (pane == nullptr)
        return;

    pane->SetDetached (true);
    pane->SetDetachedRecord (record);
    pane->SetWindowHidden (false);
    pane->setOpaque (true);

    const auto title = pane->GetTitle();
    pane->SetDetachedWindow (std::make_unique<CDetachedWindow> (title, pane));
    auto* window = pane->GetDetachedWindow();
    window->SetCommandManager (commandManager);
    window->SetCommandTarget (commandTarget);

    window->setUsingNativeTitleBar (false);
    // Fits the window to the pane's present size, which the centring below relies on.
    window->setContentNonOwned (pane, true);

    // A window of its own that the window manager frames, moves and closes;
    // it belongs to the owner without being its child window.
    window->addToDesktop (CDetachedWindow::styleFlags, nullptr);
    MarkAsWindowOf (*window, owner);
    window->setVisible (true);
    window->centreAroundComponent (owner, window->getWidth(), window->getHeight());
    window->toFront (true);

    if (auto* peer = window->getPeer())
        peer->setTitle (title);

    if (record.windowState.isNotEmpty())
    {
        window->restoreWindowStateFromString (record.windowState);

        // A saved position may lie on a monitor that is no longer connected. Shrinking the pane
        // shrinks the window with it, because the window fits its content, and the centring then
        // uses the new size.
        if (! IsRectangleOnScreen (window->getBounds()))
        {
            pane->setSize (pane->GetMinimumWidth(), pane->GetMinimumHeight());
            window->centreAroundComponent (owner, window->getWidth(), window->getHeight());
        }
    }

    pane->resized();

    if (record.bHidden)
    {
        window->setVisible (false);
        pane->SetWindowHidden (true);
    }
    else
    {
        window->setMouseClickGrabsKeyboardFocus (true);
        window->grabKeyboardFocus();
    }

    if (commandTarget != nullptr && commandManager != nullptr)
        window->addKeyListener (window);

    // Overwrites whatever was stored in the pane's record since the first call above, so the pane
    // ends up with the record as passed in.
    pane->SetDetachedRecord (record);
    pane->OnDetached();
}
