#pragma once

#include "platform/JuceIncludes.h"

class OmbrixInterface;

// The main component's drops: presets and preset-collection zips dragged in
// from the desktop, the import of such a collection once its name is given,
// and the module and cabinet drags that start in its own library and are
// handed on to the rack. Owned by the main component, which it works on.
// Message thread only.
class HostFileDrops
{
public:
    using SourceDetails = juce::DragAndDropTarget::SourceDetails;

    explicit HostFileDrops (OmbrixInterface& owner);

    bool IsInterestedInFileDrag (const juce::StringArray& files) const;
    void FilesDropped (const juce::StringArray& files);
    // True when the drop is settled: a question was asked or the preset loaded.
    bool OnLoadFile (const juce::String& path);
    // Imports the zip that waits for a name under the name the dialog was
    // given; a failure is told once the name's dialog has closed.
    void ImportPresetCollection();

    bool IsInterestedInDragSource (const SourceDetails& details) const;
    void ItemDragEnter (const SourceDetails& details);
    void ItemDragMove (const SourceDetails& details);
    void ItemDragExit (const SourceDetails& details);
    void ItemDropped (const SourceDetails& details);

    // The zip waiting for a collection name.
    const juce::String& GetImportZipPath() const noexcept { return importZipPath; }
    // True while a module drag is being handed on to the rack.
    bool IsLibraryDragActive() const noexcept { return libraryDragActive; }

private:
    // The library-module product id in a drag description, or empty.
    static juce::String ModuleIdOf (const juce::String& description);
    // Whether the drag is over the viewport; forRack takes the drag at its
    // place in the rack.
    bool DragPositionInViewport (const SourceDetails& details, SourceDetails& forRack) const;

    OmbrixInterface& owner;
    juce::String importZipPath;
    bool libraryDragActive = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HostFileDrops)
};
