/*
 * Binds a combo box to a property by translating between the box's 1-based item ids and a list of
 * values. A choice goes from the box through RemapperValueSource into the property, and a change
 * of the property comes back the same way, so neither variant needs refresh. Both constructors
 * fill the box before connecting it, because the box looks up the text of the current id at that
 * moment. When items carry pictures, a second Value on the same source triggers the repaint of the
 * picture under the box.
 */
#include "designer/controls/CChoicePropertyComponent.h"
#include "services/CGlobalsServer.h"

//==============================================================================
CChoicePropertyComponent::RemapperValueSource::RemapperValueSource (const juce::Value& source,
                                                                    const juce::Array<juce::var>& map)
    : sourceValue (source), mappings (map)
{
    // The copied Value shares its source with the property, so changes made elsewhere arrive in
    // valueChanged.
    sourceValue.addListener (this);
}

CChoicePropertyComponent::RemapperValueSource::~RemapperValueSource()
{
    sourceValue.removeListener (this);
}

juce::var CChoicePropertyComponent::RemapperValueSource::getValue() const
{
    // The exact pass runs first because var compares loosely across types: with the values "1" and
    // 1 and a property of 1, a loose search would stop at id 1, while this finds id 2.
    const auto current = sourceValue.getValue();
    for (int i = 0; i < mappings.size(); ++i)
        if (mappings.getReference (i).equalsWithSameType (current))
            return i + 1;

    // The loose pass lets a property holding the text "2" match the number 2. With no match,
    // indexOf gives -1 and the result is 0, the box's id for no selection.
    return mappings.indexOf (current) + 1;
}

void CChoicePropertyComponent::RemapperValueSource::setValue (const juce::var& newValue)
{
    // A box that shows no entry chosen names no value: it writes nothing. It
    // comes to that when its key takes a value none of its entries holds (a
    // turned slider's skin of the other orientation, before the rebuilt
    // section lists it), and the box's echo of that would empty the key.
    const int index = (int) newValue - 1;
    if (! juce::isPositiveAndBelow (index, mappings.size()))
        return;
    const auto& mapped = mappings.getReference (index);
    // A value that is equal but of another type is still written, so the text "2" becomes the
    // number 2; an identical one causes no write and no change message.
    if (! mapped.equalsWithSameType (sourceValue.getValue()))
        sourceValue = mapped;
}

void CChoicePropertyComponent::RemapperValueSource::valueChanged (juce::Value&)
{
    // True sends the message synchronously, so the box has followed before the property's change
    // call returns.
    sendChangeMessage (true);
}

//==============================================================================
CChoicePropertyComponent::CChoicePropertyComponent (juce::Value& valueToControl, const juce::String& name,
                                                    const juce::StringArray& choicesIn,
                                                    const juce::Array<juce::var>& correspondingValues,
                                                    const juce::String& tooltip)
    : CPropertyComponentBase (name, 25), choices (choicesIn)
{
    comboBox = std::make_unique<juce::ComboBox> (juce::String());
    createComboBox();
    tooltipText = tooltip;
    // The Value takes shared ownership of the new source, which therefore lives as long as a Value
    // refers to it.
    comboBox->getSelectedIdAsValue().referTo (juce::Value (new RemapperValueSource (valueToControl, correspondingValues)));
}

CChoicePropertyComponent::CChoicePropertyComponent (CGlobalsServer* server, juce::Value& valueToControl,
                                                    const juce::String& name, const juce::String& tooltip,
                                                    const juce::Array<TChoiceItem>& items)
    : CPropertyComponentBase (name, 25)
{
    // One pass finds the largest icon and the widest text, so every row fits the same layout. Text
    // widths are rounded up and capped later: 163.2 becomes 164, while 250 ends as 200.
    int iconWidth = 0, iconHeight = 0, textWidth = 0;
    const auto font = CFancyDropdownModel::GetDefaultFont();
    for (auto& item : items)
    {
        if (item.icon != nullptr)
        {
            iconWidth = juce::jmax (iconWidth, item.icon->getWidth());
            iconHeight = juce::jmax (iconHeight, item.icon->getHeight());
        }
        textWidth = juce::jmax (textWidth, (int) std::ceil (font.getStringWidthFloat (item.text)));
    }

    auto fancy = std::make_unique<CFancyComboBox> (iconWidth, iconHeight, juce::jmin (textWidth, maxItemTextWidth));
    tooltipText = tooltip;
    fancy->showSearch = items.size() > maxItemsWithoutSearch;

    addAndMakeVisible (*fancy);
    fancy->AddListener (this);
    if (server != nullptr)
        fancy->host = server->GetMainComponent();

    // Ids are collected in the order in which the items are added; the mapping relies on item n of
    // the box standing for entry n here.
    juce::Array<juce::var> ids;
    for (auto& item : items)
    {
        fancy->AddItem (item.text, item.id, item.icon != nullptr ? *item.icon : juce::Image());
        ids.add (item.id.toString());
    }

    fancy->getSelectedIdAsValue().referTo (juce::Value (new RemapperValueSource (valueToControl, ids)));
    fancy->setEditableText (false);
    comboBox = std::move (fancy);

    if (iconHeight > 0)
    {
        for (auto& item : items)
            pictures.add (item.icon != nullptr ? *item.icon : juce::Image());
        // A 100 pixel high icon is limited to 48, giving 3 + 22 + 48 + 4 = 77; a 20 pixel one
        // gives 49.
        preferredHeight = 3 + boxHeight + juce::jmin (iconHeight, maxPictureHeight) + 4;
        // Must follow the box's own referTo above, or it would share the source that the box has
        // since dropped.
        shownSelection.referTo (comboBox->getSelectedIdAsValue());
        shownSelection.addListener (this);
    }
}

CChoicePropertyComponent::~CChoicePropertyComponent()
{
    shownSelection.removeListener (this);
}

void CChoicePropertyComponent::resized()
{
    auto content = getLookAndFeel().getPropertyComponentContentPosition (*this);
    if (pictures.isEmpty())
    {
        comboBox->setBounds (content);
        return;
    }
    comboBox->setBounds (content.removeFromTop (boxHeight));
    pictureArea = content.reduced (2);
}

void CChoicePropertyComponent::paint (juce::Graphics& g)
{
    CPropertyComponentBase::paint (g);
    // Id 0 gives index -1, for which the array returns an invalid image, so nothing is drawn when
    // nothing is selected or the row has no pictures.
    const auto picture = pictures[comboBox->getSelectedId() - 1];
    if (picture.isValid() && ! pictureArea.isEmpty())
        g.drawImageWithin (picture, pictureArea.getX(), pictureArea.getY(), pictureArea.getWidth(), pictureArea.getHeight(),
                           juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
}

void CChoicePropertyComponent::createComboBox()
{
    addAndMakeVisible (*comboBox);
    for (int i = 0; i < choices.size(); ++i)
    {
        // The id is the text's position plus one, with separators counted: "A", "", "B" get ids 1
        // and 3, so the value list needs an entry at the separator's place too. The texts should
        // differ, since the position is looked up by text.
        const auto& text = choices[i];
        if (text.isNotEmpty())
            comboBox->addItem (text, choices.indexOf (text) + 1);
        else
            comboBox->addSeparator();
    }
    comboBox->setEditableText (false);
}

void CChoicePropertyComponent::setIndex (int index)
{
    // Index and id differ once there are separators: in "A", "", "B" index 1 is the item with id
    // 3. Suppressing the notification silences the box's listeners, not the bound value.
    comboBox->setSelectedId (comboBox->getItemId (index), juce::dontSendNotification);
}

int CChoicePropertyComponent::getIndex() const
{
    return comboBox->getSelectedItemIndex();
}

void CChoicePropertyComponent::OnComboItemChosen (int index, juce::Uuid, juce::String)
{
    setIndex (index);
}
