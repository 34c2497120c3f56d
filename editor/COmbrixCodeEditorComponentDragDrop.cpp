// Minimal drop target bodies; the drops of library items replace them.
#include "editor/COmbrixCodeEditorComponent.h"

bool COmbrixCodeEditorComponent::isInterestedInDragSource (const SourceDetails&)
{
    return false;
}

void COmbrixCodeEditorComponent::itemDropped (const SourceDetails&) {}

juce::String COmbrixCodeEditorComponent::GetIndentForLine (int) const
{
    return {};
}
