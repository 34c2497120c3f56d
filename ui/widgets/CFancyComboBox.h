#pragma once

#include "platform/JuceIncludes.h"
#include "ui/widgets/CFancyDropdown.h"
#include "ui/widgets/CDropdownContainer.h"
#include "ui/widgets/CFancyDropdownSearchControl.h"

// A combo box whose pop-up is the fancy drop-down list: icons, several
// columns, and a search field for long lists. The choice is reported with its
// position among all items and its id. Message thread only.
class CFancyComboBox : public juce::ComboBox,
                       public CFancyDropdown::Listener,
                       public juce::ActionBroadcaster,
                       public juce::ActionListener,
                       public CFancyDropdownSearchControl::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void OnComboItemChosen (int index, juce::Uuid id, juce::String text) {}
        virtual void OnComboEntryChosen (FancyDropdownEntry entry) {}
    };

    CFancyComboBox (int iconWidth, int iconHeight, int textWidth);
    ~CFancyComboBox() override;

    void AddItem (const juce::String& text, const juce::Uuid& id, const juce::Image& icon);
    void AddSearchEntry (const juce::String& text, const juce::Uuid& id, const juce::String& extra);
    void HideDropdown();
    void AddListener (Listener* l) { if (l != nullptr) listeners.addIfNotAlreadyThere (l); }

    // Works out the pop-up's size and side for the combo box's screen bounds
    // inside the monitor area; outputs start as given.
    void ComputeDropdownSize (juce::Rectangle<int> monitor, juce::Rectangle<int> boxScreen, int searchHeight,
                              int& width, int& height, bool& leftAligned, bool& below) const;

    void showPopup() override;
    void focusLost (juce::Component::FocusChangeType) override;
    void actionListenerCallback (const juce::String&) override;
    void OnDropdownItemChosen (int row, juce::Uuid id, juce::String text) override;
    void OnDropdownFocusLost (juce::Component::FocusChangeType) override {}
    void OnDropdownMouseDownOutside (const juce::MouseEvent&) override;
    void OnSearchEntryChosen (FancyDropdownEntry entry) override;

    std::unique_ptr<CFancyDropdown> dropdown;
    std::unique_ptr<CFancyDropdownSearchControl> searchControl;
    std::unique_ptr<CDropdownContainer> container;
    int itemCount = 0;
    int iconWidth, iconHeight, textWidth;
    int maxIconRows = 5, maxColumns = 5, minRows = 3, minColumns = 3, maxTextRows = 20;
    bool closing = false;
    bool shown = false;
    juce::Component* host = nullptr;
    bool showSearch = false;
    juce::Array<FancyDropdownEntry> entries;
    juce::Array<Listener*> listeners;

private:
    void CreateDropdown (bool withSearch);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CFancyComboBox)
};
