/*
 * Runs a library drag against the rack by calling its drag-and-drop callbacks directly, with no
 * real mouse. The fixture puts the rack and the library view under one parent and gives the rack a
 * catalog; the tests then hand it made-up drag details. One test checks which drags are accepted,
 * the other follows a single drag through enter, move and exit and reads the rack's preview state
 * after each call.
 */
#include "RackTestSupport.h"

using namespace RackTests;

namespace
{
// A rack inside a window-like parent with a library view beside it, and a
// catalog that knows one installed and one uninstalled product.
struct LibraryDrags : public RackFixture
{
    LibraryDrags()
    {
        top.addAndMakeVisible (*rack);
        // The third component, elsewhere, is never added to top, so a drag from it comes from
        // outside the rack's window.
        top.addAndMakeVisible (library);
        TRackProduct installed;
        installed.productID = "7";
        installed.name = "Osc";
        installed.revision = 3;
        // The module file the drag size is read from: 150 wide.
        juce::ValueTree file ("module");
        file.appendChild (juce::ValueTree ("info", { { "width", 150 }, { "height", 360 } }), nullptr);
        // The stream buffers its output and flushes when it is destroyed at the end of the
        // constructor, so the file is complete once a test body runs.
        juce::FileOutputStream out (moduleFile.getFile());
        file.writeToStream (out);
        installed.filePath = moduleFile.getFile().getFullPathName();
        catalog.AddProduct (installed);
        // The copy keeps the name and the file path, so product 8 differs from 7 only in its ID
        // and its revision of 0.
        TRackProduct notInstalled = installed;
        notInstalled.productID = "8";
        notInstalled.revision = 0;
        catalog.AddProduct (notInstalled);
        rack->SetCatalog (&catalog);
    }
    ~LibraryDrags() override { top.removeAllChildren(); }

    juce::DragAndDropTarget::SourceDetails Drag (const juce::String& description, juce::Component* source,
                                                 juce::Point<int> at = {})
    {
        return { description, source, at };
    }

    juce::TemporaryFile moduleFile { ".module" };
    TableRackCatalog catalog;
    juce::Component top, library, elsewhere;
};
}

TEST_F (LibraryDrags, OnlyInstalledLibraryModulesOfTheSameWindowAreTaken)
{
    struct Case { const char* description; juce::Component* source; bool taken; };
    const Case cases[] = {
        { "library-module 7", &library, true },
        { "library-module  7 ", &library, true },
        { "module 7", &library, false },
        { "7", &library, false },
        { "library-module 7", &elsewhere, false },
        { "library-module 7", nullptr, false },
        { "library-module 8", &library, false },
        { "library-module 9", &library, false },
    };
    for (auto& c : cases)
        EXPECT_EQ (rack->isInterestedInDragSource (Drag (c.description, c.source)), c.taken) << c.description;
}

// Over a cabinet the drag previews there; below the stack, with new cabinets
// on drop, it previews a new cabinet; leaving takes every preview away and
// changes nothing.
TEST_F (LibraryDrags, PreviewsFollowThePointerAndLeaveNothingBehind)
{
    auto& first = NewCabinet();
    Put (first, 10, 100);
    rack->newCabinetOnDrop = true;
    // Drag positions are in the rack's coordinates. The module covers x 10 to 110 of the cabinet,
    // so 300 is over free space.
    const auto overFirst = rack->getLocalPoint (&first, juce::Point<int> (300, 40));
    rack->itemDragEnter (Drag ("library-module 7", &library, overFirst));
    EXPECT_TRUE (rack->IsModuleDragActive());
    EXPECT_EQ (rack->GetDropTargetCabinet(), &first);
    EXPECT_TRUE (first.IsShowingDropZones());
    EXPECT_FALSE (rack->showNewCabinetPreview);
    EXPECT_EQ (rack->GetLibraryDragSize(), juce::Point<int> (150, 360));

    const auto below = juce::Point<int> (200, rack->GetRackHeight() + 50);
    // No exit comes between the two positions, so the move itself has to clear the first cabinet's
    // drop zones.
    rack->itemDragMove (Drag ("library-module 7", &library, below));
    EXPECT_EQ (rack->GetDropTargetCabinet(), nullptr);
    EXPECT_FALSE (first.IsShowingDropZones());
    ASSERT_TRUE (rack->showNewCabinetPreview);
    // Asserted, not just expected, because the next check reads element 0.
    ASSERT_EQ (rack->newCabinetPreviewRects.size(), 1);
    EXPECT_GT (rack->newCabinetPreviewRects[0].getY(), first.getBottom());

    rack->itemDragExit (Drag ("library-module 7", &library, below));
    EXPECT_FALSE (rack->IsModuleDragActive());
    EXPECT_FALSE (rack->showNewCabinetPreview);
    EXPECT_TRUE (rack->newCabinetPreviewRects.isEmpty());
    EXPECT_EQ (rack->GetCabinetCount(), 1);
    EXPECT_EQ (first.GetNumModules(), 1);
    EXPECT_FALSE (rack->GetUndoManager().canUndo());
}
