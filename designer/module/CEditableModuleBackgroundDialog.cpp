/*
 * Picks four screw pictures at random and paints them into the corners of a background image, and
 * turns one session of the background dialog into one undo step. While the dialog is open its
 * callbacks write to panelCopyTree without undo history and mark the project modified.
 * OpenBackgroundDialog takes a snapshot of moduleTree, and FinishBackgroundDialog compares that
 * snapshot with the tree as it then stands and records the differences. The two must be paired, as
 * the first raises the services' undoSuspendCount and the second lowers it.
 */
#include "designer/module/CEditableModule.h"
#include "platform/TranslationTable.h"
#include "services/OverlayRecord.h"
#include "services/TimeStampLogger.h"
#include "ui/helpers/CImageFile.h"

// The screws of the background and the module's side of the background
// dialog.

namespace ModuleBackgroundDialogHelpers
{
    // Leading zeros are not written: 0xff336699 gives "ff336699", but 0x00ff0000 gives "ff0000".
    // GetBackgroundSettings reads both back to the same number.
    juce::String ColourText (juce::uint32 argb) { return juce::String::toHexString ((int) argb); }
    juce::String SkinText (bool useDefault) { return useDefault ? "default" : "custom"; }
}

using namespace ModuleBackgroundDialogHelpers;

bool CEditableModule::GetShowScrews() const   { return (bool) moduleTree[ModuleKeys::showScrews]; }
bool CEditableModule::GetUseWornScrews() const { return (bool) moduleTree[ModuleKeys::useWornScrews]; }

//==============================================================================
void CEditableModule::CreateScrews()
{
    // The old pictures go first, so a return for want of services or installed screws leaves the
    // list empty and DrawScrews paints nothing.
    screwImages.clear();
    juce::Random random (juce::Time::currentTimeMillis());
    auto* services = GetGlobalsServer();
    const bool worn = GetUseWornScrews();
    const int count = services == nullptr ? 0 : worn ? services->GetNumWornScrewHeads() : services->GetNumNewScrewHeads();
    if (count < 1)
        return;

    for (int i = 0; i < 4; ++i)
    {
        // Every installed picture may come up, the last one included.
        const int index = random.nextInt (count);
        auto* record = GetUseWornScrews() ? services->GetWornScrewHead (index) : services->GetNewScrewHead (index);
        auto image = std::make_unique<CImageFile>();
        // A picture that fails to load is dropped and leaves no gap: later ones move up a corner,
        // and DrawScrews chooses anew while the list holds fewer than four.
        if (record != nullptr && juce::File::isAbsolutePath (record->path) && image->LoadFromFile (record->path, 0))
            screwImages.add (image.release());
    }
    // Remembers which kind was chosen, so that DrawScrews notices when the worn setting has
    // changed since.
    screwsChosenWorn = worn;

    if (screwsLayer != nullptr)
    {
        juce::Array<const CImageFile*> shown;
        for (auto* image : screwImages)
            shown.add (image);
        screwsLayer->SetScrews (shown);
    }
}

void CEditableModule::DrawScrews (juce::Image& image, bool hiRes)
{
    if (! image.isValid())
        return;
    if (screwImages.size() < 4 || GetUseWornScrews() != screwsChosenWorn)
        CreateScrews();

    // Sizes are in image pixels and double for the high resolution picture: a screw is 13 pixels
    // wide there or 26, with 2 or 4 above it. W stays in the component's own units, so the width
    // limits below hold for both resolutions.
    const int s = hiRes ? 2 : 1;
    const int W = getWidth();
    const int size = 13 * s, v = 2 * s, m = W < 30 ? s : 2 * s;
    juce::Graphics g (image);
    for (int i = 0; i < juce::jmin (4, screwImages.size()); ++i)
    {
        auto* drawable = screwImages[i]->GetDrawable();
        if (drawable == nullptr)
            continue;
        // Screws 0 and 1 go to the top, 2 and 3 to the bottom; the odd ones stand on the right.
        const int y = i < 2 ? v : image.getHeight() - size - v;
        int x;
        if (i == 1 || i == 3)
        {
            if (W < 20)
                continue;
            x = image.getWidth() - size - m;
        }
        else
        {
            // A module narrower than 20 has one centred column: W = 15 at normal scale gives (15 -
            // 13) / 2 = 1. Below the screw's width the result would be negative, so it is held at
            // 0.
            x = W < 20 ? juce::jmax (0, (s * W - size) / 2) : m;
        }
        drawable->drawWithin (g, juce::Rectangle<int> (x, y, size, size).toFloat(), juce::RectanglePlacement::stretchToFit, 1.0f);
    }
}

//==============================================================================
void CEditableModule::GetBackgroundSettings (TBackgroundSettings& settings) const
{
    namespace K = ModuleKeys;
    // Anything but "custom" counts as the default skin, a missing property included.
    settings.useDefault = moduleTree[K::skin].toString() != "custom";
    settings.showScrews = (bool) moduleTree[K::showScrews];
    settings.colour = (juce::uint32) moduleTree[K::backgroundColor].toString().getHexValue64();
    settings.imageFile = moduleTree[K::backgroundImageFile].toString();
    settings.imageFileName = moduleTree[K::backgroundFileName].toString();
    settings.imageTempFile = moduleTree[K::bgImageTempFile].toString();
    settings.hiResImageFile = moduleTree[K::hiResBackgroundImageFile].toString();
    settings.hiResImageFileName = moduleTree[K::hiResBackgroundFileName].toString();
    settings.hiResTempFile = moduleTree[K::hiResBgImageTempFile].toString();
}

void CEditableModule::OpenBackgroundDialog()
{
    if (auto* services = GetGlobalsServer())
        ++services->undoSuspendCount;
    GetBackgroundSettings (settingsAtDialogOpen);
    backgroundDialogOpen = true;
}

void CEditableModule::BackgroundColourChosen (juce::uint32 argb)
{
    panelCopyTree.setProperty (ModuleKeys::backgroundColor, ColourText (argb), nullptr);
    SetProjectModified (true);
}

void CEditableModule::BackgroundImageChosen (const juce::String& path)
{
    SetBackgroundImageFile (path, false);
    SetProjectModified (true);
}

void CEditableModule::HiResBackgroundImageChosen (const juce::String& path)
{
    // Set before the property, because setProperty calls the tree's listeners at once.
    bBackgroundFileHiResChanged = true;
    panelCopyTree.setProperty (ModuleKeys::hiResBackgroundImageFile, path, nullptr);
    SetProjectModified (true);
}

void CEditableModule::ShowScrewsChanged (bool show)
{
    panelCopyTree.setProperty (ModuleKeys::showScrews, show, nullptr);
    SetProjectModified (true);
}

void CEditableModule::UseDefaultBackgroundChanged (bool useDefault)
{
    panelCopyTree.setProperty (ModuleKeys::skin, SkinText (useDefault), nullptr);
    SetProjectModified (true);
}

void CEditableModule::UseWornScrewsChanged (bool worn)
{
    panelCopyTree.setProperty (ModuleKeys::useWornScrews, worn, nullptr);
    SetProjectModified (true);
}

void CEditableModule::FinishBackgroundDialog()
{
    namespace K = ModuleKeys;
    auto* services = GetGlobalsServer();
    // Without an open dialog there is no suspension to take back, so a second call must not lower
    // the count again.
    if (services == nullptr || ! backgroundDialogOpen)
        return;
    backgroundDialogOpen = false;
    --services->undoSuspendCount;

    TBackgroundSettings now;
    GetBackgroundSettings (now);
    const auto& was = settingsAtDialogOpen;

    // File names are compared as the file system does: a change of letter
    // case names another file on Linux.
    struct TChange { const juce::Identifier* key; juce::var before, after; };
    juce::Array<TChange> changes;
    // Keeps the address of the key, so it must be given a lasting Identifier such as those of
    // ModuleKeys, never a temporary.
    auto text = [&changes] (const juce::Identifier& key, const juce::String& before, const juce::String& after)
    {
        if (before != after)
            changes.add ({ &key, before, after });
    };
    if (was.useDefault != now.useDefault)
        changes.add ({ &K::skin, SkinText (was.useDefault), SkinText (now.useDefault) });
    if (was.showScrews != now.showScrews)
        changes.add ({ &K::showScrews, was.showScrews, now.showScrews });
    if (was.colour != now.colour)
        changes.add ({ &K::backgroundColor, ColourText (was.colour), ColourText (now.colour) });
    // The order of this list is the order of a redo; an undo runs through it backwards.
    text (K::bgImageTempFile, was.imageTempFile, now.imageTempFile);
    text (K::hiResBgImageTempFile, was.hiResTempFile, now.hiResTempFile);
    text (K::backgroundImageFile, was.imageFile, now.imageFile);
    text (K::backgroundFileName, was.imageFileName, now.imageFileName);
    text (K::hiResBackgroundImageFile, was.hiResImageFile, now.hiResImageFile);
    text (K::hiResBackgroundFileName, was.hiResImageFileName, now.hiResImageFileName);
    // Closing the dialog with nothing changed adds no undo step.
    if (changes.isEmpty())
        return;

    services->BeginUndoTransaction (Translate ("module.background"));
    ++services->undoGroupCount;
    // The loop below moves each property back and forward again, which calls the tree's listeners
    // both times; the flag stays up throughout.
    bSuspendTreeReactions = true;
    auto* undo = services->GetUndoManager (false);
    // Cleared outside the undo history so that the start marker is a real change: setProperty
    // records nothing when the value stays the same.
    moduleTree.setProperty (K::bgUndoRedoGroup, juce::String(), nullptr);
    moduleTree.setProperty (K::bgUndoRedoGroup, "bg undo start", undo);
    for (auto& change : changes)
    {
        // The tree already holds the new value, so setting it with undo would record nothing.
        // Putting the old one back first, unrecorded, makes the next line a change from old to
        // new, for example from "ff000000" to "ff336699", which an undo can reverse.
        moduleTree.setProperty (*change.key, change.before, nullptr);
        moduleTree.setProperty (*change.key, change.after, undo);
    }
    moduleTree.setProperty (K::bgUndoRedoGroup, "bg undo end", undo);
    bSuspendTreeReactions = false;
    --services->undoGroupCount;
}
