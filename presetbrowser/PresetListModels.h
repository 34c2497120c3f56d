#pragma once

#include "platform/JuceIncludes.h"
#include "runtime/controls/skins/SkinImageSet.h"

class OmbrixObjects;
class PresetManager;
class MultiColumnListBox;

// The category list of the drop list. The drop list keeps hoverRow (-1 when
// no row is under the mouse); the category model reads it when painting.
class CategoryListBox : public juce::ListBox
{
public:
    using juce::ListBox::ListBox;
    ~CategoryListBox() override = default;

    int hoverRow = -1;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CategoryListBox)
};

// The rows of the preset columns: the presets of the preset manager's
// current category, read from the manager at every call. A click or Return
// loads a row's preset, a right click opens its menu; arrow keys only move
// the highlight (selectedIndex), so stepping through the list never replaces
// the rack. Message thread.
class PresetListBoxModel : public juce::ListBoxModel
{
public:
    // Neither is owned. The model sets the owner's highlight-moved call.
    PresetListBoxModel (OmbrixObjects* objects, MultiColumnListBox* owner);
    ~PresetListBoxModel() override;

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void deleteKeyPressed (int) override {}
    void returnKeyPressed (int row) override;

    // The text a row shows: its display name, with "*" after an edited
    // factory preset (not after its variations).
    juce::String GetRowText (int row) const;

    // The highlighted row, apart from the list boxes' selections; -1 none.
    int selectedIndex = -1;

    SkinImageSet starIcon, starIconDark;

private:
    PresetManager* GetManager() const;
    void LoadRow (int row);

    OmbrixObjects* objects;
    MultiColumnListBox* owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetListBoxModel)
};

// The rows of the category list: the preset manager's category names, with
// the number of matches while a search text is set. A click or Return makes
// the row's category current and sends a change message; a right click
// opens the category's menu. Message thread.
class CategoryListBoxModel : public juce::ListBoxModel,
                             public juce::ChangeBroadcaster,
                             public juce::MouseListener
{
public:
    // Neither is owned.
    CategoryListBoxModel (OmbrixObjects* objects, CategoryListBox* owner);
    ~CategoryListBoxModel() override = default;

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void deleteKeyPressed (int) override {}
    void returnKeyPressed (int row) override;

    // The row's name; empty beyond the end of the list.
    juce::String GetRowName (int row) const;
    // The text a row shows: its name, with " (count)" while a search is set.
    juce::String GetRowLabel (int row) const;

private:
    PresetManager* GetManager() const;
    void ChooseCategory (int row);

    OmbrixObjects* objects;
    CategoryListBox* owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CategoryListBoxModel)
};
