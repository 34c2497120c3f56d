#pragma once

#include "platform/JuceIncludes.h"

class OmbrixObjects;

// The host toolbar's items: the ids it offers, its default layout and the
// item for an id. The tempo field (19) is offered only to a stand-alone
// program. Message thread.
class MainToolbarItemFactory : public juce::ToolbarItemFactory
{
public:
    enum ItemIds
    {
        newPreset = 3, loadPreset = 4, loadModule = 5, savePreset = 6, presetDisplay = 7,
        previousPreset = 8, nextPreset = 9, undo = 10, redo = 11, zoom = 12, settings = 13,
        transparency = 14, cableColour = 15, showCables = 16, showLibrary = 17, showPerformer = 18,
        tempo = 19, qwertyKeyboard = 20, help = 22, logo = 23
    };

    // The record goes to the preset display; not owned.
    explicit MainToolbarItemFactory (OmbrixObjects* record);

    void getAllToolbarItemIds (juce::Array<int>& ids) override;
    void getDefaultItemSet (juce::Array<int>& ids) override;
    // A new item the caller owns; null for an id outside the table.
    juce::ToolbarItemComponent* createItem (int itemId) override;

    // Whether the program runs as its own application; a test can pretend
    // otherwise.
    bool standalone;

private:
    void AppendCommonIds (juce::Array<int>& ids, std::initializer_list<int> ending) const;

    OmbrixObjects* record = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainToolbarItemFactory)
};
