#include "runtime/controls/OmbrixLabel.h"
#include "runtime/controls/TSUpdateRecords.h"

void CNumberEditor::SetNumberEditorRange (int newMinimum, int newMaximum)
{
    minimum = newMinimum;
    maximum = newMaximum;
    if (value < minimum || value > maximum)
    {
        value = juce::jlimit (juce::jmin (newMinimum, newMaximum), juce::jmax (newMinimum, newMaximum), value);
        ValueChanged (value);
    }
}

OmbrixLabel::OmbrixLabel (OmbrixObjects* globalsRecord)
    : juce::Label ({}, {}), OmbrixComponent (globalsRecord, this), CNumberEditor (this)
{
    setFont (font);
    setMinimumHorizontalScale (0.0f);
    addListener (this);
}

OmbrixLabel::~OmbrixLabel()
{
    masterReference.clear();
}

bool OmbrixLabel::SavesState()
{
    return isEditableOnSingleClick() || isEditableOnDoubleClick() || isNumberEditor;
}

bool OmbrixLabel::IsInteractive()
{
    return GetWantsMouseNotifications() || isEditableOnSingleClick() || isEditableOnDoubleClick()
        || isNumberEditor || hasCustomTextHoverColour;
}

void OmbrixLabel::SetHasCustomTextHoverColour (bool on)
{
    hasCustomTextHoverColour = on;
    const bool interactive = IsInteractive();
    setInterceptsMouseClicks (interactive, interactive);
}

void OmbrixLabel::SetText (const juce::String& text, bool notify)
{
    if (! juce::MessageManager::existsAndIsCurrentThread())
    {
        auto* update = new TSSetLabelText (this, text);
        if (auto* queue = GetUpdateQueue())
            queue->AddUpdate (update);
        else
        {
            std::shared_ptr<TSUpdaterBase> owned (update);
            juce::MessageManager::callAsync ([owned] { owned->Apply(); });
        }
        return;
    }
    setText (text, notify ? juce::sendNotification : juce::dontSendNotification);
    if (isNumberEditor)
        value = text.getIntValue();
}

void OmbrixLabel::ValueChanged (int newValue)
{
    if (isNumberEditor)
        SetText (juce::String (newValue), false);
}

void OmbrixLabel::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (isEditableOnDoubleClick() && isEnabled() && ! e.mods.isPopupMenu())
    {
        bool parentsEnabled = true;
        for (auto* p = getParentComponent(); p != nullptr; p = p->getParentComponent())
            parentsEnabled = parentsEnabled && p->isEnabled();
        if (parentsEnabled)
            showEditor();
    }
    NotifyJavaDoubleClick (e);
}

void OmbrixLabel::ReleaseSkinAndDelete()
{
    skin.Clear();
    delete this;
}
