// Minimal tooltip bodies; the browse-info and debugger tooltips replace them.
#include "editor/COmbrixCodeEditorComponent.h"

juce::String COmbrixCodeEditorComponent::getTooltip()
{
    return SettableTooltipClient::getTooltip();
}

bool COmbrixCodeEditorComponent::FindHoverContext (int, int, THoverContext&)
{
    return false;
}

bool COmbrixCodeEditorComponent::FillHoverContext (THoverContext&, TTokenPosition)
{
    return false;
}

juce::String COmbrixCodeEditorComponent::GetDebuggerValueText (const TBrowseSymbol&, const juce::Array<TBrowseItem>&,
                                                               const juce::StringArray&)
{
    return {};
}
