#pragma once

#include "platform/JuceIncludes.h"

class OmbrixObjects;
class SearchEditBox;
class OmbrixButton;
class OmbrixToggle;

// The control strip of the preset drop list: the collection box, the type
// filter, the search field, the variations, rescan and pin buttons. It acts
// on no preset itself: each user action becomes an action message
// ("search_changed", "show_presets_fx", ...) that the drop list turns into
// preset-manager calls. Message thread.
class PresetSearchHeader : public juce::Component,
                           public juce::ActionBroadcaster,
                           public juce::TextEditor::Listener,
                           public juce::ComboBox::Listener,
                           public juce::Button::Listener
{
public:
    static constexpr int headerHeight = 93;

    explicit PresetSearchHeader (OmbrixObjects* objects);
    ~PresetSearchHeader() override;

    // Refills the collection box, keeping the collection shown before (or a
    // name set while the box was hidden) when it is still among the names.
    void SetCollections (const juce::StringArray& names);
    // While the box is hidden the name waits for the next SetCollections.
    void SetCurrentCollection (const juce::String& name);
    juce::String GetCurrentCollection() const { return currentCollection; }
    juce::String GetSearchText() const;
    // Sets the field's text without a change message.
    void SetSearchText (const juce::String& text);
    void FocusSearch();
    bool IsCollectionMenuOpen() const;

    juce::ComboBox& GetCollectionDrop() { return *collectionDrop; }
    juce::TextButton& GetAllButton() { return *allButton; }
    juce::TextButton& GetFxButton() { return *fxButton; }
    juce::TextButton& GetInstButton() { return *instButton; }
    juce::TextButton& GetVariationsButton() { return *variationsButton; }
    SearchEditBox& GetSearchBox() { return *searchBox; }
    OmbrixButton& GetRefreshButton();
    OmbrixToggle& GetPinToggle();

    void paint (juce::Graphics&) override;
    void resized() override;
    void textEditorTextChanged (juce::TextEditor&) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void buttonClicked (juce::Button*) override;

private:
    juce::String pendingCollection;
    juce::String currentCollection;
    OmbrixObjects* objects;

    std::unique_ptr<juce::ComboBox> collectionDrop;
    std::unique_ptr<juce::TextButton> allButton, fxButton, instButton;
    std::unique_ptr<SearchEditBox> searchBox;
    std::unique_ptr<juce::TextButton> variationsButton;
    std::unique_ptr<OmbrixButton> refreshButton;
    std::unique_ptr<OmbrixToggle> pinToggle;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetSearchHeader)
};
