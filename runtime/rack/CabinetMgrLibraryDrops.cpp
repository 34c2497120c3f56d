// Modules dragged into the rack out of a library view.

#include "platform/TranslationTable.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/Cabinet.h"
#include "runtime/rack/CableMgr.h"
#include "runtime/rack/JavaModule.h"
#include "runtime/rack/RackUndo.h"

namespace RackLibraryDrops
{
// Strips the marker from the drag description to leave the ID: "library-module 42" gives "42".
juce::String ProductIDOf (const juce::var& description)
{
    return description.toString().replace ("library-module ", {}).trim();
}
}

// Accepts a drag only if its source still exists and sits in the same top-level window as the
// rack, and the catalog knows the product with a revision above 0.
bool CabinetMgr::isInterestedInDragSource (const SourceDetails& details)
{
    if (! details.description.toString().contains ("library-module"))
        return false;
    auto* source = details.sourceComponent.get();
    if (source == nullptr || source->getTopLevelComponent() != getTopLevelComponent())
        return false;
    TRackProduct product;
    return GetCatalog().FindProductByID (RackLibraryDrops::ProductIDOf (details.description), product)
           && product.revision > 0;
}

// The pointer holds the top right corner of the area. With a size of 120 by 380 and the pointer at
// (300, 50), the area starts at (180, 50). The size is the one itemDragEnter stored, so that call
// has to come first.
juce::Rectangle<int> CabinetMgr::LibraryDropArea (juce::Point<int> pointer) const
{
    return { pointer.x - libraryDragSize.x, pointer.y, libraryDragSize.x, libraryDragSize.y };
}

void CabinetMgr::itemDragEnter (const SourceDetails& details)
{
    if (auto* cables = GetCableMgr())
        cables->UpdateCablePositions (! cables->GetCableSettings().HideCablesDuringModuleDrag, true);
    DeselectAllModules();
    // Bounds and start positions are saved before the first preview below, which may already shift
    // modules in the cabinet under the pointer.
    SaveAllModuleBounds();
    moduleMoveRecord->RecordStartPositions();
    // Holds LayoutCabinets off until EndLibraryDrag clears the flag, so the preview is not laid
    // out away in the middle of a drag.
    moduleDragActive = true;
    SetDragAutoRepeat (true);

    TRackProduct product;
    GetCatalog().FindProductByID (RackLibraryDrops::ProductIDOf (details.description), product);
    // The size comes from the module's file, as no module exists yet to be measured.
    const auto size = JavaModule::ReadModuleFileSize (product.filePath);
    libraryDragSize = { size.first, size.second };

    auto area = LibraryDropArea (details.localPosition);
    UpdateLibraryDropPreview (FindDropCabinet (area), area, details.localPosition);
}

void CabinetMgr::itemDragMove (const SourceDetails& details)
{
    auto area = LibraryDropArea (details.localPosition);
    UpdateLibraryDropPreview (FindDropCabinet (area), area, details.localPosition);
    if (auto* cables = GetCableMgr())
        cables->UpdateCablePositions (false, false);
}

void CabinetMgr::itemDragExit (const SourceDetails& details)
{
    auto area = LibraryDropArea (details.localPosition);
    // Passing null restores the modules of the last target but also brings up the new cabinet
    // preview, which EndLibraryDrag then hides. Hence this order.
    UpdateLibraryDropPreview (nullptr, area, details.localPosition);
    EndLibraryDrag (false);
}

// Adds the product to the cabinet under the pointer, or to a new one at the end if
// newCabinetOnDrop is set. An unknown product or one without a file path adds nothing, but the
// drag state is cleaned up all the same.
void CabinetMgr::itemDropped (const SourceDetails& details)
{
    TRackProduct product;
    const bool known = GetCatalog().FindProductByID (RackLibraryDrops::ProductIDOf (details.description), product);
    if (known)
        juce::Logger::writeToLog ("CabinetMgr::itemDropped :" + product.name + " ID:" + product.productID
                                  + " Build=" + juce::String (product.revision) + "\r\n");

    auto area = LibraryDropArea (details.localPosition);
    auto* target = FindDropCabinet (area);
    if ((target != nullptr || newCabinetOnDrop) && known && product.filePath.isNotEmpty())
    {
        // The new cabinet and the module go into this one transaction, so a single undo takes back
        // both.
        undoManager.beginNewTransaction (Translate ("Add") + " " + product.name);
        auto* receiving = target;
        int x = 0;
        if (target != nullptr)
        {
            // Run once more for the final pointer position, so that the drop x read next belongs
            // to where the module was let go.
            UpdateLibraryDropPreview (target, area, details.localPosition);
            x = target->GetDropX();
        }
        else
        {
            // Turns the preview's rack x into a cabinet x by taking off the left rail: 60 with a
            // rail of 20 becomes 40. Without a preview the result can be negative, which the jmax
            // below raises to 0.
            x = (newCabinetPreviewRects.isEmpty() ? 0 : newCabinetPreviewRects.getFirst().getX()) - GetFirstCabinetLeftRail();
            receiving = AddCabinet (-1, true);
        }
        if (receiving != nullptr)
        {
            auto* adding = new ModuleAddDelUndo (record, product.fullyQualifiedPackage, (int) receiving->GetCabinetID(),
                                                 juce::jmax (0, x));
            // The undo manager owns the action and deletes it if it fails, so its module ID may be
            // read only after success.
            if (undoManager.perform (adding))
                if (auto* module = FindModuleByID (adding->GetModuleId()))
                    SelectModule (module->OmbrixComponent::componentID, true, false);
        }
    }
    if (target != nullptr)
    {
        // The layout is still held off here, so the receiving cabinet is widened directly.
        target->SetCabinetWidth (GetRequiredWidth (true));
        DeselectAllCabinets();
        SelectCabinet (target->GetCabinetID(), true, false, false);
    }

    // Must come before the closing layout, which would return at once with the drag flag still
    // set.
    EndLibraryDrag (true);
    if (auto* previewed = dropTarget.get())
        previewed->ClearDropTarget();
    dropTarget = nullptr;
    if (target != nullptr && target->autoAlign)
        target->AlignModules (false, false);
    LayoutAndRefreshCables();
}

// A null cabinet means the pointer is over none, and a new cabinet is previewed below the rack
// instead. The area is changed in place, so callers see the adjusted position.
void CabinetMgr::UpdateLibraryDropPreview (Cabinet* cabinet, juce::Rectangle<int>& area, juce::Point<int> pointer)
{
    if (cabinet != dropTarget.get())
    {
        if (auto* previous = dropTarget.get())
        {
            // The cabinet being left gets its modules back before the next one starts its preview,
            // so at most one cabinet shows shifted modules.
            previous->RestoreModulePositions (true);
            previous->ClearDropTarget();
        }
        if (cabinet != nullptr)
        {
            cabinet->SetDragContainer (nullptr);
            cabinet->SetDropX (juce::jmax (0, area.getX()));
            cabinet->SetShowDropZones (true);
            cabinet->ResetDropPreview();
        }
        if (showNewCabinetPreview)
            HideNewCabinetPreview();
        dropTarget = cabinet;
    }

    const int rail = GetFirstCabinetLeftRail();
    if (cabinet != nullptr)
    {
        // From rack to cabinet coordinates, kept between the rails. In a rack 1000 wide with rails
        // of 20, an area 200 wide at x 900 becomes 880 and is limited to 760. The inner jmax keeps
        // the upper limit from going below 0 when the module is wider than the rack.
        area.setX (juce::jlimit (0, juce::jmax (0, getWidth() - 2 * rail - area.getWidth()), area.getX() - rail));
        cabinet->ComputeDropPosition (area, cabinet->GetBackground().getLocalPoint (this, pointer));
        return;
    }
    // The old rectangles are repainted before they are cleared, or their outline would stay on
    // screen.
    for (auto& shown : newCabinetPreviewRects)
        repaint (shown);
    showNewCabinetPreview = true;
    // Stays in rack coordinates, so the rail is part of both limits: 20 to 780 with the same
    // numbers. itemDropped takes the rail off later.
    area.setX (juce::jlimit (rail, juce::jmax (rail, getWidth() - area.getWidth() - rail), area.getX()));
    area.setY (railHeight + (background != nullptr ? background->getHeight() : 0) + 1);
    newCabinetPreviewRects.clearQuick();
    newCabinetPreviewRects.add (area);
    repaint (area);
}

void CabinetMgr::EndLibraryDrag (bool recordMoves)
{
    SetDragAutoRepeat (false);
    moduleDragActive = false;
    SaveAllModuleBounds();
    // Moves are recorded only after a drop; a drag that leaves the rack passes false.
    if (recordMoves)
        RecordModuleMoveUndo (false);
    HideNewCabinetPreview();
}
