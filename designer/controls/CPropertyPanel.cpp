/*
 * Shows property rows in titled sections that open and close inside a scrolling viewport.
 * addProperties wraps the rows in a section, and the holder stacks the sections from top to
 * bottom. Adding, clearing, opening, closing and resizing all end in updatePropHolderLayout, which
 * asks the sections for their heights again. The panel itself paints only the message shown when
 * it is empty and a line under the last row.
 */
#include "designer/controls/CPropertyPanel.h"
#include "platform/TranslationTable.h"

//==============================================================================
CPropertyPanel::SectionComponent::SectionComponent (const juce::String& title,
                                                    const juce::Array<juce::PropertyComponent*>& components)
    : juce::Component (title),
      titleHeight (getLookAndFeel().getPropertyPanelSectionHeaderHeight (title))
{
    propertyComps.addArray (components);

    // Indexes start again at 0 in each section, so its first row counts as even. The index is set
    // before refresh, so a row has its colours when it fills in its content. Rows of other classes
    // are placed the same way but get no index.
    for (int i = 0; i < propertyComps.size(); ++i)
    {
        auto* component = propertyComps.getUnchecked (i);
        if (auto* row = dynamic_cast<CPropertyComponentBase*> (component))
            row->SetRowIndex (i);
        addAndMakeVisible (component);
        component->refresh();
    }
}

CPropertyPanel::SectionComponent::~SectionComponent()
{
    propertyComps.clear();
}

void CPropertyPanel::SectionComponent::setOpen (bool open)
{
    // An unchanged state returns early and saves a full layout.
    if (isOpen == open)
        return;

    isOpen = open;
    for (auto* component : propertyComps)
        component->setVisible (open);

    // A section that is not yet in a panel finds no parent here; its new state is picked up when
    // addProperties lays it out.
    if (auto* panel = findParentComponentOfClass<CPropertyPanel>())
        panel->resized();
}

// With a 22-pixel header and three rows of 25, an open section is 97 high and a closed one 22.
int CPropertyPanel::SectionComponent::GetPreferredHeight() const
{
    int height = titleHeight;
    if (isOpen)
        for (auto* component : propertyComps)
            height += component->getPreferredHeight();
    return height;
}

void CPropertyPanel::SectionComponent::paint (juce::Graphics& g)
{
    if (titleHeight > 0)
        getLookAndFeel().drawPropertyPanelSectionHeader (g, getName(), isOpen, getWidth(), titleHeight);
}

void CPropertyPanel::SectionComponent::resized()
{
    int y = titleHeight;
    for (auto* component : propertyComps)
    {
        // One pixel stays free on either side, and a section narrower than 2 gets rows of width 0
        // instead of a negative one. Rows are placed even when the section is closed, which does
        // no harm because setOpen has hidden them.
        component->setBounds (1, y, juce::jmax (0, getWidth() - 2), juce::jmax (0, component->getPreferredHeight()));
        y = component->getBottom();
    }
}

// The header height also serves as the width of the clickable part, and both press and release
// must fall within it. A second click is left out because the framework calls mouseDoubleClick for
// it, and handling it here too would toggle the section twice.
void CPropertyPanel::SectionComponent::mouseUp (const juce::MouseEvent& e)
{
    // A single click on the left part of the header opens or closes it too.
    if (e.getMouseDownX() < titleHeight && e.x < titleHeight && e.getNumberOfClicks() != 2)
        mouseDoubleClick (e);
}

void CPropertyPanel::SectionComponent::mouseDoubleClick (const juce::MouseEvent& e)
{
    // Shared by both kinds of click, so the vertical limit to the header is tested only here.
    if (e.y < titleHeight)
        setOpen (! isOpen);
}

//==============================================================================
void CPropertyPanel::PropertyHolderComponent::UpdateLayout (int width)
{
    // Each section starts where the one before ends: heights of 97 and 22 put them at 0 and 97 and
    // make the holder 119 high, the extent that the viewport scrolls over.
    int y = 0;
    for (auto* section : sections)
    {
        section->setBounds (0, y, width, section->GetPreferredHeight());
        y = section->getBottom();
    }
    setSize (width, y);
    repaint();
}

//==============================================================================
void CPropertyPanel::PropertyPanelViewport::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // A wheel turned during a drag would move the rows under the pointer.
    if (e.mods.isAnyMouseButtonDown())
        return;
    juce::Viewport::mouseWheelMove (e, wheel);
}

//==============================================================================
CPropertyPanel::CPropertyPanel()
    : propertyHolderComponent (new PropertyHolderComponent()),
      messageWhenEmpty (Translate ("(nothing selected)"))
{
    addAndMakeVisible (viewport);
    // Passing true makes the viewport delete the holder, so nothing else may delete it.
    viewport.setViewedComponent (propertyHolderComponent, true);
    viewport.setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
}

CPropertyPanel::~CPropertyPanel()
{
    clear();
}

void CPropertyPanel::addProperties (const juce::String& title, const juce::Array<juce::PropertyComponent*>& components)
{
    // Tested before the section is added, because the message for an empty panel is still on
    // screen and has to be painted away.
    if (isEmpty())
        repaint();

    auto* section = new SectionComponent (title, components);
    propertyHolderComponent->sections.add (section);
    // The 0 is only the stacking depth; the order on screen follows the sections array.
    propertyHolderComponent->addAndMakeVisible (section, 0);
    updatePropHolderLayout();
}

void CPropertyPanel::clear()
{
    if (isEmpty())
        return;

    propertyHolderComponent->sections.clear();
    updatePropHolderLayout();
}

bool CPropertyPanel::isEmpty() const
{
    return propertyHolderComponent->sections.isEmpty();
}

int CPropertyPanel::GetNumSections() const
{
    return propertyHolderComponent->sections.size();
}

CPropertyPanel::SectionComponent* CPropertyPanel::GetSection (int index) const
{
    // An index out of range gives nullptr, so callers must test the result.
    return propertyHolderComponent->sections[index];
}

void CPropertyPanel::paint (juce::Graphics& g)
{
    if (isEmpty())
    {
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x80));
        g.setFont (14.0f);
        g.drawText (messageWhenEmpty, 0, 0, getWidth(), 30, juce::Justification::centred, true);
        return;
    }

    auto* lastSection = propertyHolderComponent->sections.getLast();
    // A section without rows gives nullptr here, which the cast passes on and the test below
    // catches.
    auto* lastRow = lastSection->GetComponents().getLast();
    auto* row = dynamic_cast<CPropertyComponentBase*> (lastRow);
    // Only an odd last index gets the line: two rows end at index 1 and have it, three end at
    // index 2 and do not.
    if (row == nullptr || (row->GetRowIndex() & 1) == 0)
        return;

    // One pixel under the last row, wherever the scrolled holder puts it.
    const float y = (float) (getLocalPoint (lastSection, juce::Point<int> (0, row->getBottom())).y + 1);
    g.setColour (findColour (CPropertyComponentBase::separatorColourId));
    g.drawLine (0.0f, y, (float) getWidth(), y, 0.5f);
}

void CPropertyPanel::resized()
{
    viewport.setBounds (getLocalBounds());
    updatePropHolderLayout();
}

void CPropertyPanel::updatePropHolderLayout()
{
    const int width = viewport.getMaximumVisibleWidth();
    propertyHolderComponent->UpdateLayout (width);

    // The first pass can make a vertical scroll bar appear or go. If that turns a width of 300
    // into 292, the rows are laid out again at 292. One repeat is enough, as section heights do
    // not depend on the width.
    const int widthAfter = viewport.getMaximumVisibleWidth();
    if (widthAfter != width)
        propertyHolderComponent->UpdateLayout (widthAfter);
}
