/*
 * Sets up the design-only list box with its native size and fills a newly placed one with sample
 * rows.
 */
#include "designer/controls/CEditableListbox.h"
#include "platform/TranslationTable.h"

CEditableListbox::CEditableListbox (CGlobalsServer* server)
    : CIxoListbox (juce::String()),
      CEditableControl (this, server, typeId)
{
    SetNativeSize (100, 150, nullptr, true);
    SyncPropertiesPanelTree();
}

CEditableListbox::~CEditableListbox() = default;

void CEditableListbox::InitialiseNewControl()
{
    // The rows are added here and not in the constructor; without a model the list stays empty.
    auto* model = GetModel();
    if (model == nullptr)
        return;
    for (auto* text : { "item 1", "item 2", "item 3" })
        model->AddItem (text, juce::Uuid());
    UpdateContent();
}

juce::String CEditableListbox::GetDisplayName() const
{
    return Translate ("listbox");
}
