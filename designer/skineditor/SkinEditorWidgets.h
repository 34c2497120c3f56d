#pragma once

#include "platform/JuceIncludes.h"
#include "runtime/controls/skins/SkinImageSet.h"

class SkinEditor;

//==============================================================================
// A toolbar button of the skin editor drawn from built-in pictures (normal,
// hover, pushed). Its only notification is a change message, sent when the
// left button is released inside it. Message thread.
class SkinToolbarButton : public juce::ToolbarItemComponent,
                          public juce::ChangeBroadcaster
{
public:
    // Items 3, 4 and 5 get their pictures; any other id an empty set.
    SkinToolbarButton (int itemId, const juce::String& label);
    ~SkinToolbarButton() override;

    bool getToolbarItemSizes (int toolbarDepth, bool isVertical, int& preferredSize,
                              int& minSize, int& maxSize) override;
    void paintButtonArea (juce::Graphics& g, int width, int height, bool isMouseOver, bool isMouseDown) override;
    void contentAreaChanged (const juce::Rectangle<int>& newBounds) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    juce::String getTooltip() override { return label; }

    // The picture state paintButtonArea draws for these flags.
    int StateFor (bool isMouseOver, bool isMouseDown) const;
    const SkinImageSet& GetImageSet() const noexcept { return images; }

    // The SVG text of an item's picture in a state (0 normal, 1 hover, 2
    // pushed); empty for other items or states.
    static juce::String PictureSvg (int itemId, int state);

private:
    SkinImageSet images;
    juce::String label;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SkinToolbarButton)
};

//==============================================================================
// The skin editor's toolbar items: 3 New Skin, 4 Open Skin, 5 Save Skin.
class SkinEditorToolbarItemFactory : public juce::ToolbarItemFactory
{
public:
    explicit SkinEditorToolbarItemFactory (SkinEditor* editor) noexcept : skinEditor (editor) {}

    void getAllToolbarItemIds (juce::Array<int>& ids) override;
    void getDefaultItemSet (juce::Array<int>& ids) override;
    // A button for 3, 4 or 5 (the editor, when known, hears its change
    // messages); null for any other id.
    juce::ToolbarItemComponent* createItem (int itemId) override;

private:
    SkinEditor* skinEditor;
};

//==============================================================================
// A colour row: the button shows the colour as lower-case hex ARGB without
// leading zeros and opens a modal colour selector; every colour the selector
// shows is written to the value. A row destroyed while its selector is open
// closes that window first. Message thread.
class SkinColorButtonProp : public juce::ButtonPropertyComponent,
                            private juce::ChangeListener
{
public:
    SkinColorButtonProp (const juce::Value& value, const juce::String& propertyName, SkinEditor* editor);
    ~SkinColorButtonProp() override;

    juce::String getButtonText() const override;
    void buttonClicked() override;

    juce::ColourSelector& GetSelector() noexcept { return selector; }
    juce::DialogWindow* GetDialogWindow() const noexcept { return dialogWindow.getComponent(); }
    juce::Value& GetValue() noexcept { return value; }

    // Lower-case hex ARGB without leading zeros ("0" for transparent black).
    static juce::String ColourText (juce::uint32 argb);

private:
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    juce::Value value;
    SkinEditor* skinEditor;
    juce::ColourSelector selector;
    juce::uint32 currentColour = 0;
    juce::Component::SafePointer<juce::DialogWindow> dialogWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SkinColorButtonProp)
};

//==============================================================================
// An image row: the button shows "Edit..." or the chosen file's name; a left
// click picks an image file, a right click on a row with a file offers
// "Clear". Choosers and the menu go through CDesignerPrompts. Message thread.
class SkinImageButtonProp : public juce::ButtonPropertyComponent
{
public:
    SkinImageButtonProp (const juce::Value& value, const juce::String& propertyName, SkinEditor* editor);
    ~SkinImageButtonProp() override;

    juce::String getButtonText() const override;
    void buttonClicked() override;

    juce::Value& GetValue() noexcept { return value; }
    // The area the "Clear" menu is shown beside: the right half of the row.
    juce::Rectangle<int> GetMenuTargetArea() const;

    // Notes whether the click being made is a right click (the row hears
    // its button's mouse events too).
    void mouseDown (const juce::MouseEvent& e) override;

private:
    juce::Value value;
    juce::File currentFile;
    SkinEditor* skinEditor;
    bool rightClick = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SkinImageButtonProp)
};

//==============================================================================
// The row of a repeat section with "+" (add an instance) and "-" (remove the
// last one). Message thread.
class SkinSectionAdderButtonProp : public juce::PropertyComponent,
                                   private juce::Button::Listener
{
public:
    SkinSectionAdderButtonProp (const juce::ValueTree& section, const juce::String& displayName, SkinEditor* editor);
    ~SkinSectionAdderButtonProp() override;

    void refresh() override {}
    void resized() override;

    juce::TextButton& GetPlusButton() noexcept  { return plusButton; }
    juce::TextButton& GetMinusButton() noexcept { return minusButton; }

private:
    void buttonClicked (juce::Button* button) override;

    juce::ValueTree section;
    SkinEditor* skinEditor;
    juce::TextButton plusButton { "+" }, minusButton { "-" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SkinSectionAdderButtonProp)
};
