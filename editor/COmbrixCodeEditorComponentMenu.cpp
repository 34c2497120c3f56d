// Minimal command target bodies; the popup menu and the editor's commands
// replace them.
#include "editor/COmbrixCodeEditorComponent.h"

void COmbrixCodeEditorComponent::addPopupMenuItems (juce::PopupMenu&, const juce::MouseEvent*) {}

void COmbrixCodeEditorComponent::performPopupMenuAction (int menuItemID)
{
    performCommand (menuItemID);
}

bool COmbrixCodeEditorComponent::performCommand (juce::CommandID)
{
    return false;
}

juce::ApplicationCommandTarget* COmbrixCodeEditorComponent::getNextCommandTarget()
{
    return findFirstTargetParentComponent();
}

void COmbrixCodeEditorComponent::getAllCommands (juce::Array<juce::CommandID>&) {}

void COmbrixCodeEditorComponent::getCommandInfo (juce::CommandID, juce::ApplicationCommandInfo&) {}

bool COmbrixCodeEditorComponent::perform (const InvocationInfo& info)
{
    return performCommand (info.commandID);
}
