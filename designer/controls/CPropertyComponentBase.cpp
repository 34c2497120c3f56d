#include "designer/controls/CPropertyComponentBase.h"
#include "ui/lookandfeel/CTrellaneLookAndFeel.h"
#include "ui/lookandfeel/DesignerColours.h"

namespace
{
    // The designer look and feel asks one process-wide question to decide a
    // row's background; rows of this family answer it by their parity, and
    // any other row is left to whatever answered before.
    struct RowParityQuestion
    {
        std::function<bool (const juce::PropertyComponent&)> previous;

        bool operator() (const juce::PropertyComponent& component) const
        {
            if (auto* row = dynamic_cast<const CPropertyComponentBase*> (&component))
                return row->IsEvenRow();
            return previous != nullptr && previous (component);
        }
    };

    void EnsureRowParityQuestion()
    {
        auto& question = CTrellaneLookAndFeel::UsesDesignerRowBackgroundHook();
        if (question != nullptr && question.target<RowParityQuestion>() != nullptr)
            return;
        question = RowParityQuestion { question };
    }
}

CPropertyComponentBase::CPropertyComponentBase (const juce::String& name, int height)
    : juce::PropertyComponent (name, height)
{
    EnsureRowParityQuestion();
}

CPropertyComponentBase::~CPropertyComponentBase() = default;

juce::Colour CPropertyComponentBase::FindRowColour (int index) const
{
    return DesignerColours::Find (*this, (index & 1) != 0 ? (int) juce::PropertyComponent::backgroundColourId
                                                          : (int) alternateBackgroundColourId);
}

void CPropertyComponentBase::SetRowIndex (int index)
{
    rowIndex = index;
    setColour (juce::Label::outlineColourId, FindRowColour (index));
    repaint();
}
