#pragma once

#include "platform/JuceIncludes.h"
#include "host/ui/MultiColumnListBox.h"
#include "ui/lookandfeel/ListboxAppearance.h"

// One item of a drop-down list, used as a record only (never shown).
class CFancyDropdownItem : public juce::Component
{
public:
    CFancyDropdownItem (const juce::String& t, const juce::Image& i, const juce::Uuid& u) : text (t), icon (i), id (u) {}

    juce::String text;
    juce::Image icon;
    juce::Uuid id;
};

// The rows of a drop-down list: all items, and the visible (filtered) ones.
class CFancyDropdownModel : public juce::ListBoxModel
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void OnModelItemClicked (int row, juce::Uuid id, juce::String text) {}
    };

    CFancyDropdownModel() = default;

    void AddItem (const juce::String& text, const juce::Image& icon, const juce::Uuid& id);
    void ClearItems();
    // Visible items = all items whose text contains the search text, ignoring
    // case, in insertion order; an empty text shows them all.
    void ApplyFilter (const juce::String& searchText);
    // The font rows are drawn with; hosts measure item texts with it.
    static juce::Font GetDefaultFont();

    void AddListener (Listener* l) { if (l != nullptr) listeners.addIfNotAlreadyThere (l); }
    void RemoveListener (Listener* l) { listeners.removeFirstMatchingValue (l); }

    int getNumRows() override { return visibleItems.size(); }
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;

    juce::OwnedArray<CFancyDropdownItem> allItems;
    juce::Array<CFancyDropdownItem*> visibleItems;
    ListboxAppearance style;
    juce::Array<Listener*> listeners;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CFancyDropdownModel)
};

// The designer's searchable multi-column drop-down list: items with text,
// optional icon and 16-byte id; the choice is reported by id. Shown by a host
// inside a pop-up container. Message thread only.
class CFancyDropdown : public MultiColumnListBox,
                       public CFancyDropdownModel::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void OnDropdownItemChosen (int row, juce::Uuid id, juce::String text) {}
        virtual void OnDropdownFocusLost (juce::Component::FocusChangeType cause) {}
        virtual void OnDropdownMouseDownOutside (const juce::MouseEvent& e) {}
    };

    CFancyDropdown (int iconWidth, int iconHeight, int textWidth, bool withSearch);
    ~CFancyDropdown() override;

    void AddItem (const juce::String& text, const juce::Image& icon, const juce::Uuid& id);
    void ClearItems();
    // Stores the id and selects its first visible row (an all-zero id clears
    // the selection); no chosen notification follows.
    void SetSelectedId (const juce::Uuid& id);
    // Shows only the items that match the search text and selects the stored
    // id again among them.
    void ApplySearchText (const juce::String& searchText);
    void SetItemSizes (int iconWidth, int iconHeight, int textWidth);
    void AddListener (Listener* l) { if (l != nullptr) listeners.addIfNotAlreadyThere (l); }
    void RemoveListener (Listener* l) { listeners.removeFirstMatchingValue (l); }
    bool HasListener (Listener* l) const { return listeners.contains (l); }
    int GetOutlineThickness() const noexcept { return outlineThickness; }

    void mouseDown (const juce::MouseEvent&) override;
    void focusLost (juce::Component::FocusChangeType) override;
    void OnModelItemClicked (int row, juce::Uuid id, juce::String text) override;

    bool withSearch;
    CFancyDropdownModel model;
    ListboxAppearance style;
    juce::Uuid selectedId;
    juce::Array<Listener*> listeners;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CFancyDropdown)
};
