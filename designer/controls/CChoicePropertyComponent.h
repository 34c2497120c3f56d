#pragma once

#include "designer/controls/CPropertyComponentBase.h"
#include "ui/widgets/CFancyComboBox.h"

class CGlobalsServer;

// One entry of a searchable choice: its text, its id, and an icon shown left
// of the text (not owned; may be null).
struct TChoiceItem
{
    juce::String text;
    juce::Uuid id;
    const juce::Image* icon = nullptr;
};

// A choice row bound to a property value. The plain variant offers texts in a
// framework combo box, each standing for a value given with it (empty texts
// are separators). The searchable variant offers items with ids and icons in
// the designer's fancy combo box (with a search field for long lists) and
// stores the chosen item's id as 32 lower-case hex digits.
//
// A searchable choice whose items carry pictures shows the chosen item's
// picture under its box, the row made tall enough for it: the box alone is
// too narrow in the property column to tell one skin from another.
class CChoicePropertyComponent : public CPropertyComponentBase,
                                 public CFancyComboBox::Listener,
                                 private juce::Value::Listener
{
public:
    // Maps the combo box's selected item id (1-based, 0 for none) to and from
    // the bound property: id n stands for the n-th value.
    class RemapperValueSource : public juce::Value::ValueSource,
                                private juce::Value::Listener
    {
    public:
        RemapperValueSource (const juce::Value& source, const juce::Array<juce::var>& mappings);
        ~RemapperValueSource() override;

        // 1 + the position of the first value equal to the property (same
        // type first, then loosely); 0 when none matches.
        juce::var getValue() const override;
        // Writes the value that the id stands for, unless the property already
        // holds it (same type).
        void setValue (const juce::var& newValue) override;

    private:
        void valueChanged (juce::Value&) override;

        juce::Value sourceValue;
        juce::Array<juce::var> mappings;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RemapperValueSource)
    };

    // Plain choice: texts and the values they stand for, matched by position.
    CChoicePropertyComponent (juce::Value& valueToControl, const juce::String& name, const juce::StringArray& choices,
                              const juce::Array<juce::var>& correspondingValues, const juce::String& tooltip);

    // Searchable choice. With a server the drop-down opens inside the main
    // window; more than 14 items switch the search field on.
    CChoicePropertyComponent (CGlobalsServer* server, juce::Value& valueToControl, const juce::String& name,
                              const juce::String& tooltip, const juce::Array<TChoiceItem>& items);
    ~CChoicePropertyComponent() override;

    // Selects the index-th item (separators not counted) without notification;
    // the selection writes through to the property. No such item: nothing.
    virtual void setIndex (int index);
    // The selected item's index, -1 when none.
    virtual int getIndex() const;

    // The selection follows the bound value by itself.
    void refresh() override {}

    void OnComboItemChosen (int index, juce::Uuid id, juce::String text) override;

    juce::ComboBox& GetComboBox() noexcept { return *comboBox; }
    // The fancy combo box of the searchable variant, null for the plain one.
    CFancyComboBox* GetFancyComboBox() noexcept { return dynamic_cast<CFancyComboBox*> (comboBox.get()); }

    // Box above, chosen item's picture below when the items carry pictures.
    void resized() override;
    void paint (juce::Graphics& g) override;
    // Where the chosen item's picture is drawn; empty without pictures.
    juce::Rectangle<int> GetPictureArea() const noexcept { return pictureArea; }

    // The widest text a searchable choice gives its rows.
    static constexpr int maxItemTextWidth = 200;
    // The tallest the chosen item's picture is shown in the row, and the
    // height of the box above it.
    static constexpr int maxPictureHeight = 48;
    static constexpr int boxHeight = 22;
    // Above this many items a searchable choice shows its search field.
    static constexpr int maxItemsWithoutSearch = 14;

private:
    void createComboBox();
    void valueChanged (juce::Value&) override { repaint(); }

    juce::StringArray choices;
    std::unique_ptr<juce::ComboBox> comboBox;
    // One per item by position (invalid for none); empty when no item has one.
    juce::Array<juce::Image> pictures;
    juce::Rectangle<int> pictureArea;
    juce::Value shownSelection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CChoicePropertyComponent)
};
