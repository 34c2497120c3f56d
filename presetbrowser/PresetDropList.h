#pragma once

#include "platform/JuceIncludes.h"
#include "host/ui/MultiColumnListBox.h"
#include "presetbrowser/PresetListModels.h"
#include "presetbrowser/PresetSearchHeader.h"
#include "presetmanager/PresetBrowser.h"

class OmbrixObjects;
class PresetManager;
class SavePresetWindow;

// The test client's drop-down preset browser: while shown it is a child of
// the given parent with the search header in its top-left corner, the
// categories below it and the presets of the chosen category in columns to
// the right. It holds no preset data: it reads and changes everything
// through the preset manager of the record, which it serves as that
// manager's PresetBrowser (the save window included). A left click outside
// it, or a loaded preset while the pin is off, closes it. Message thread.
class PresetDropList : public juce::Component,
                       public juce::ChangeListener,
                       public juce::ActionListener,
                       public juce::ComponentListener,
                       public juce::ActionBroadcaster,
                       public PresetBrowser
{
public:
    explicit PresetDropList (OmbrixObjects* objects);
    ~PresetDropList() override;

    // Opens the list in the parent with its top-left corner at the point
    // (parent coordinates), fitted into the parent. Nothing while shown.
    void ShowDropList (juce::Component* parent, juce::Point<int> topLeft);
    void HideDropList (bool clearSearch);
    bool IsShown() const { return getParentComponent() != nullptr; }

    void SelectPresetRow (int index);
    void ScrollToCategory (int row);
    void RefreshPresetList();
    void SetCurrentCollection (const juce::String& name);
    juce::String GetCurrentCollection() const;

    // Passed as do-not-scroll whenever the list selects a preset row.
    bool keepScrollPosition = false;
    int GetDropWidth() const noexcept { return dropWidth; }
    int GetDropHeight() const noexcept { return dropHeight; }

    CategoryListBox& GetCategoryList() { return categoryList; }
    CategoryListBoxModel& GetCategoryModel() { return categoryModel; }
    MultiColumnListBox& GetPresetColumns() { return presetColumns; }
    PresetListBoxModel& GetPresetModel() { return presetModel; }
    PresetSearchHeader& GetHeader() { return header; }
    SavePresetWindow& GetSaveWindow();

    //==========================================================================
    // PresetBrowser: what the preset manager asks of its browser
    juce::String GetShownCollection() const override { return GetCurrentCollection(); }
    void SetShownCollection (const juce::String& collection) override { SetCurrentCollection (collection); }
    void RefreshCollections() override;
    void SelectCategoryRow (int row) override;
    void SelectPresetRow (int row, bool keepScroll) override;
    void UpdatePresetListContent (bool rebuild) override;
    // Opens the list in the anchor's window just below the anchor, moved
    // right by the position.
    bool ShowDropList (juce::Component* anchor, int position) override;
    // Shown in its parent and that parent on the screen (a window not
    // minimised).
    bool IsDropListShowing() const override { return isShowing(); }
    void ShowSaveWindow (bool newPresetAfterSave, const juce::String& pathToLoad,
                         const PresetInfo* presetToLoad) override;
    juce::ActionBroadcaster* GetBroadcaster() override { return this; }
    juce::ActionListener* GetListener() override { return this; }

    //==========================================================================
    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void actionListenerCallback (const juce::String& message) override;
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;

private:
    PresetManager* GetManager() const;
    juce::Rectangle<int> ParentArea() const;
    int CategoryRowForIndex (int categoryIndex) const;

    OmbrixObjects* objects;
    CategoryListBox categoryList { "Category List Box" };
    CategoryListBoxModel categoryModel { objects, &categoryList };
    MultiColumnListBox presetColumns { &presetModel, 225, 22 };
    PresetListBoxModel presetModel { objects, &presetColumns };
    PresetSearchHeader header { objects };
    int dropWidth = 700;
    int dropHeight = 600;
    juce::Point<int> shownAt;
    juce::Component::SafePointer<juce::Component> listenedParent;
    bool globalMouseListener = false;
    std::unique_ptr<SavePresetWindow> saveWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetDropList)
};
