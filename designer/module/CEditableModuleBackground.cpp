/*
 * Produces the module's background at normal and double size and installs it as a skin.
 * UpdateCustomBackgroundImage picks the pictures from the image holders, the chosen files or their
 * temporary copies, and falls back to a drawing in the background colour. Both routes end in
 * UpdateBackgroundSkin, which writes rendered pictures to temporary PNGs, replaces the records in
 * the resource store and loads the skin. The changed flags decide whether a held picture is reused
 * or read again, and the resource ids kept here must be released once for each time they were
 * added. The last part moves the pictures into and out of the project file.
 */
#include "platform/QuickPngWriter.h"
#include "platform/PlatformFolders.h"
#include "platform/TranslationTable.h"
#include "services/TimeStampLogger.h"
#include "designer/module/CEditableModule.h"
#include "designer/module/ProjectFileFormat.h"
#include "runtime/controls/skins/ResourceManager.h"
#include "runtime/controls/skins/SkinImageSet.h"
#include "ui/helpers/CImageFile.h"
#include "platform/PictureTrial.h"

namespace
{
bool IsExistingBackgroundFile (const juce::String& path)
{
    // juce::File expects an absolute path, so empty and relative text is turned away before a File
    // is made from it.
    return path.isNotEmpty() && juce::File::isAbsolutePath (path) && juce::File (path).existsAsFile();
}

bool HolderHasContent (const CImageFile& holder)
{
    return holder.GetImage() != nullptr || holder.GetDrawable() != nullptr;
}

// The file the holder's picture came from: its source, else its copy.
juce::String HolderFile (const CImageFile& holder)
{
    return holder.GetSourcePath().isNotEmpty() ? holder.GetSourcePath() : holder.GetTemporaryPath();
}

juce::Colour ParseBackgroundColour (const juce::var& value)
{
    // Reads the text as hexadecimal ARGB and keeps the low 32 bits: "ff336699" is opaque with red
    // 0x33, green 0x66 and blue 0x99. The first two digits are the alpha, so "336699" alone would
    // be fully transparent.
    return juce::Colour ((juce::uint32) value.toString().getHexValue64());
}

juce::String Flag (bool value)
{
    return value ? "1" : "0";
}

// Scales the source to cover the target and cuts the middle out of what
// stands over.
juce::Image CoverTarget (const juce::Image& source, int targetWidth, int targetHeight)
{
    // A 400 x 200 source for a 100 x 100 target has aspect 2: width 100 would give height 50,
    // which is too low, so it is scaled to 200 x 100 and cut from x = 50. The source must not have
    // zero height; the caller checks that.
    const double aspect = (double) source.getWidth() / (double) source.getHeight();
    int w1 = targetWidth;
    int h1 = (int) (targetWidth / aspect);
    if (h1 < targetHeight)
    {
        w1 = (int) (aspect * targetHeight);
        h1 = targetHeight;
    }
    auto scaled = source.rescaled (w1, h1, juce::Graphics::highResamplingQuality);
    const int x0 = w1 > targetWidth ? (w1 - targetWidth) / 2 : 0;
    const int y0 = h1 > targetHeight ? (h1 - targetHeight) / 2 : 0;
    // A clipped image still shares the pixels of the large one, so the copy lets the scaled
    // picture go.
    if (x0 > 0 || y0 > 0)
        return scaled.getClippedImage ({ x0, y0, targetWidth, targetHeight }).createCopy();
    return scaled;
}

// One colour over part of a row, each pixel as setPixelColour writes it: a
// module's background is rendered at every open and every change of its
// colour, and a call per pixel took most of that time.
void FillRowSpan (const juce::Image::BitmapData& pixels, int y, int fromX, int toX, juce::Colour colour)
{
    if (y < 0 || y >= pixels.height)
        return;
    // The span is cut to the image, and an empty or reversed one draws nothing.
    fromX = juce::jmax (0, fromX);
    toX = juce::jmin (pixels.width, toX);
    if (pixels.pixelFormat != juce::Image::RGB)
    {
        for (int x = fromX; x < toX; ++x)
            pixels.setPixelColour (x, y, colour);
        return;
    }
    // The RGB pixel drops the alpha after the colour was premultiplied with it, so a translucent
    // colour would come out darkened. The callers pass opaque colours. The step is the bitmap's
    // own stride, which need not be three bytes.
    const auto argb = colour.getPixelARGB();
    auto* pixel = pixels.getPixelPointer (fromX, y);
    for (int x = fromX; x < toX; ++x, pixel += pixels.pixelStride)
        reinterpret_cast<juce::PixelRGB*> (pixel)->set (argb);
}

// A PNG in the temporary folder, named background.png, background(2).png …;
// nothing without a temporary folder.
juce::String WriteTemporaryPng (const juce::String& folder, const juce::Image& image)
{
    const auto target = PlatformFolders::NewFileIn (folder, "background", ".png");
    // Encoded in memory first, because the same bytes are written to the file and then handed to
    // the image cache and PictureTrial.
    juce::MemoryOutputStream encoded;
    if (target == juce::File() || ! QuickPngWriter::Write (image, encoded))
        return {};
    {
        // Unbuffered, so that a failed write is seen here, and never forced
        // to the disk: the file is read back through the system's cache and
        // deleted when the designer closes, and waiting for the disk held a
        // new module (the designer's start among them) up to 14 ms.
        juce::FileOutputStream stream (target, 0);
        if (stream.failedToOpen() || ! stream.write (encoded.getData(), encoded.getDataSize())
            || stream.getStatus().failed())
        {
            target.deleteFile();
            return {};
        }
    }
    // The skin made from the file next would decode these very bytes again;
    // they are the program's own drawing, never tried.
    SkinImageSet::KeepDecodedImage (encoded.getData(), (int) encoded.getDataSize(), image);
    PictureTrial::KnowOwnContent (encoded.getData(), encoded.getDataSize());
    return target.getFullPathName();
}
}

//==============================================================================
juce::Image CEditableModule::MakeColourBackgroundImage (juce::Colour colour, bool hiRes)
{
    // The factor is also the thickness of the frame: one pixel at normal size and two at double
    // size, so both look the same on screen.
    const int s = hiRes ? 2 : 1;
    const int w = s * getWidth(), h = s * getHeight();
    // A module without a size gives an invalid image, which the callers test for.
    if (w <= 0 || h <= 0)
        return {};

    juce::Image image (juce::Image::RGB, w, h, true);
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    const auto black = juce::Colour (0xff000000);
    for (int frame = 0; frame < s; ++frame)
    {
        FillRowSpan (pixels, frame, 0, w, black);
        FillRowSpan (pixels, h - 1 - frame, 0, w, black);
        for (int y = 0; y < h; ++y)
        {
            pixels.setPixelColour (frame, y, black);
            pixels.setPixelColour (w - 1 - frame, y, black);
        }
    }

    // With a normal height of 100, row 0 and row 99 are frame, rows 1 to 59 have the plain colour
    // and rows 60 to 98 the shade. The smaller limit keeps the plain part off the bottom frame
    // when the module is very low.
    const int top = (int) (h * 0.6);
    // The stored colour may have an alpha, but the background is drawn opaque.
    const auto opaque = colour.withAlpha ((juce::uint8) 255);
    for (int y = s; y < juce::jmin (top, h - s); ++y)
        FillRowSpan (pixels, y, s, w - s, opaque);

    // The shade falls linearly to about 90 % of the colour at the bottom.
    for (int y = top; y < h - s; ++y)
    {
        // The factor is exactly 1 in the first shaded row, so there is no visible edge to the
        // plain part. For a height of 100 it ends at 1 - 38 / 40 * 0.1 = 0.905 in row 98.
        const double f = 1.0 - ((double) (y - top) / (double) (h - top)) * 0.09999999999999998;
        const auto shaded = juce::Colour ((juce::uint8) (colour.getRed() * f), (juce::uint8) (colour.getGreen() * f),
                                          (juce::uint8) (colour.getBlue() * f), (juce::uint8) 255);
        FillRowSpan (pixels, y, s, w - s, shaded);
    }
    return image;
}

void CEditableModule::AddBackgroundObjectsToBackgroundImage (juce::Image& image, bool hiRes)
{
    if (! image.isValid() || CountBackgroundObjects() == 0)
        return;
    juce::Graphics g (image);
    // Positions and sizes of the controls stay in normal units: one at (10, 20) lands at pixel
    // (20, 40) of the double-size picture.
    if (hiRes)
        g.addTransform (juce::AffineTransform::scale (2.0f));
    // Painted in array order, so a later control covers an earlier one where they overlap.
    for (auto* control : controls)
    {
        auto* component = control->IsBackgroundObject() ? control->GetRuntimeComponent() : nullptr;
        if (component == nullptr)
            continue;
        const auto at = component->getPosition();
        {
            // Restores the origin after each control; otherwise the offsets would add up from one
            // to the next.
            juce::Graphics::ScopedSaveState state (g);
            g.setOrigin (at);
            // Only the control's own painting: its children stay out.
            component->paint (g);
        }
        LogLine ("AddBackgroundObjectsToBackgroundImage: added object at x = " + juce::String (at.x) + ", y = " + juce::String (at.y)
                 + ", hi-res = " + juce::String (hiRes ? 1 : 0) + ", w = " + juce::String (component->getWidth())
                 + ", h = " + juce::String (component->getHeight()));
    }
}

//==============================================================================
void CEditableModule::UpdateCustomBackgroundImage (bool bForce, bool bAddBG)
{
    bBackgroundColourChanged = false;
    LogLine ("UpdateCustomBackgroundImage: bForce " + Flag (bForce) + ", bAddBG " + Flag (bAddBG));

    // Any skin setting other than "custom" ignores the picture files and draws from the colour.
    if (moduleTree[ModuleKeys::skin].toString() != "custom")
    {
        UpdateCustomBackgroundImageFromColor (bAddBG);
        return;
    }

    auto& normal = *backgroundImageFile;
    auto& hiRes = *backgroundImageFileHiRes;
    // Emptying the holders makes the steps below load the pictures again instead of reusing what
    // is held.
    if (bForce)
    {
        normal.Clear();
        hiRes.Clear();
    }

    // These two follow the file behind each holder. A bitmap that already fits is used straight
    // from that file further down.
    auto d = HolderFile (normal);
    auto e = HolderFile (hiRes);

    // The high-resolution picture is settled first because the normal one may be copied from it.
    // After a change it is read from the chosen file, and the remembered path is replaced once
    // that file has given a picture.
    if (bBackgroundFileHiResChanged)
    {
        bBackgroundFileHiResChanged = false;
        e = moduleTree[ModuleKeys::hiResBackgroundImageFile].toString();
        hiRes.Clear();
        hiRes.LoadIfAbsolutePath (e);
        if (HolderHasContent (hiRes))
            customBackgroundFileHiRes = e;
    }
    else if (! HolderHasContent (hiRes))
    {
        // Nothing is held and no new file was chosen, so the temporary copy named in the module
        // tree is tried. If that fails too, there is no high-resolution file.
        const auto temp = moduleTree[ModuleKeys::hiResBgImageTempFile].toString();
        hiRes.LoadIfAbsolutePath (temp);
        e = HolderHasContent (hiRes) ? temp : juce::String();
        customBackgroundFileHiRes = e;
    }

    // A held picture is reused unless its file was changed. Otherwise the sources are tried in
    // turn: the temporary copy if nothing was changed, then the chosen file, the temporary copy
    // again and last the high-resolution picture.
    bool normalReady = ! bBackgroundFileChanged && HolderHasContent (normal);
    if (! normalReady && ! bBackgroundFileChanged)
    {
        const auto temp = moduleTree[ModuleKeys::bgImageTempFile].toString();
        normal.LoadIfAbsolutePath (temp);
        if (HolderHasContent (normal))
        {
            d = temp;
            customBackgroundFile = d;
            normalReady = true;
        }
    }
    if (! normalReady)
    {
        bBackgroundFileChanged = false;
        d = moduleTree[ModuleKeys::backgroundImageFile].toString();
        normal.Clear();
        normal.LoadIfAbsolutePath (d);
        if (! HolderHasContent (normal))
            normal.LoadIfAbsolutePath (moduleTree[ModuleKeys::bgImageTempFile].toString());
        if (! HolderHasContent (normal))
        {
            // The normal picture is derived from the high-resolution one.
            normal.Clear();
            normal.CopyFrom (hiRes);
        }
        if (! HolderHasContent (normal))
        {
            // Neither resolution has a picture, so both are cleared and the colour takes over.
            ClearBackgroundImages (true, true);
            UpdateCustomBackgroundImageFromColor (false);
            return;
        }
        d = HolderFile (normal);
        customBackgroundFile = d;
    }

    // An image that stays invalid after the passes tells the call at the end that nothing was
    // rendered for that size.
    customBackgroundImage = {};
    customBackgroundImageHiRes = {};
    juce::String skinPaths[2];
    bool rendered[2] = { false, false };

    for (int pass = 0; pass < 2; ++pass)
    {
        const int factor = pass + 1;
        const CImageFile* source = pass == 0 ? &normal : &hiRes;
        const int W = factor * getWidth(), H = factor * getHeight();
        auto sizeOf = [] (const CImageFile& holder)
        {
            if (auto* image = holder.GetImage())
                return juce::Point<int> (image->getWidth(), image->getHeight());
            // Measured from the origin to the bottom right corner, so a drawable that spans x = 10
            // to 110 counts as 110 wide.
            if (auto* drawable = holder.GetDrawable())
                return drawable->getDrawableBounds().getSmallestIntegerContainer().getBottomRight();
            return juce::Point<int>();
        };
        auto size = sizeOf (*source);

        if (size.x < 1 || size.y < 1 || W < 1 || H < 1)
        {
            // The normal size is required: without it the whole background falls back to the
            // colour. The high-resolution size may be missing.
            if (pass == 0)
            {
                ClearBackgroundImages (true, true);
                UpdateCustomBackgroundImageFromColor (false);
                return;
            }
            // A drawable can be rendered larger without loss, so the normal one stands in. A
            // normal bitmap is not enlarged; the loop ends and the skin gets no high-resolution
            // picture.
            if (normal.GetDrawable() == nullptr || sizeOf (normal).x < 1 || sizeOf (normal).y < 1)
                break;
            source = &normal;
            size = sizeOf (normal);
        }

        juce::Image image;
        if (auto* drawable = source->GetDrawable())
        {
            image = juce::Image (juce::Image::RGB, W, H, true);
            juce::Graphics g (image);
            // The colour goes down first and shows through where the drawable is transparent. The
            // drawable is stretched to the module's size without keeping its proportions.
            g.fillAll (ParseBackgroundColour (moduleTree[ModuleKeys::backgroundColor]));
            drawable->drawWithin (g, juce::Rectangle<float> (0.0f, 0.0f, (float) W, (float) H),
                                  juce::RectanglePlacement::stretchToFit, 1.0f);
            rendered[pass] = true;
        }
        else if (size.x == W && size.y == H)
        {
            const auto candidate = pass == 0 ? d : e;
            // A bitmap of the exact size with nothing to draw on it needs no rendering, and the
            // skin uses its file directly. If that file has gone, the held picture is passed on as
            // an image instead.
            if (! (bool) moduleTree[ModuleKeys::showScrews] && ! bAddBG)
            {
                skinPaths[pass] = candidate;
                if (IsExistingBackgroundFile (candidate))
                    continue;
            }
            // juce::Image shares its pixels between copies, so drawing without createCopy would
            // put the screws and objects into the holder's own picture.
            image = source->GetImage()->createCopy();
        }
        else
        {
            image = CoverTarget (*source->GetImage(), W, H);
        }

        if (bAddBG)
            AddBackgroundObjectsToBackgroundImage (image, pass == 1);
        // Drawn after the background objects, so the screws lie on top of them.
        if ((bool) moduleTree[ModuleKeys::showScrews])
            DrawScrews (image, pass == 1);
        (pass == 0 ? customBackgroundImage : customBackgroundImageHiRes) = image;
    }

    // For each size a path to an existing file wins over an image, and a null image means there is
    // none.
    UpdateBackgroundSkin (rendered[0] ? juce::String() : skinPaths[0],
                          customBackgroundImage.isValid() ? &customBackgroundImage : nullptr,
                          rendered[1] ? juce::String() : skinPaths[1],
                          customBackgroundImageHiRes.isValid() ? &customBackgroundImageHiRes : nullptr);
    repaint();
}

void CEditableModule::UpdateCustomBackgroundImageFromColor (bool bAddBG)
{
    LogLine ("UpdateCustomBackgroundImageFromColor: bAddBG " + Flag (bAddBG));
    juce::Image images[2];
    const auto colour = ParseBackgroundColour (moduleTree[ModuleKeys::backgroundColor]);
    for (int pass = 0; pass < 2; ++pass)
    {
        images[pass] = MakeColourBackgroundImage (colour, pass == 1);
        // An invalid image is still passed on; UpdateBackgroundSkin leaves without changes when
        // the normal one is invalid.
        if (! images[pass].isValid())
            continue;
        if (bAddBG)
            AddBackgroundObjectsToBackgroundImage (images[pass], pass == 1);
        if ((bool) moduleTree[ModuleKeys::showScrews])
            DrawScrews (images[pass], pass == 1);
    }
    UpdateBackgroundSkin ({}, &images[0], {}, &images[1]);
    repaint();
}

void CEditableModule::UpdateBackgroundSkin (const juce::String& normalPath, const juce::Image* normalImage,
                                            const juce::String& hiResPath, const juce::Image* hiResImage)
{
    LogLine ("entering UpdateBackgroundSkin");
    const auto tempFolder = GetTempFolder();
    auto* services = GetGlobalsServer();

    // A rendered picture goes to a temporary PNG that the designer deletes
    // when it closes; empty when it cannot be written.
    auto writeRendered = [&] (const juce::Image& image, const char* what)
    {
        const auto path = WriteTemporaryPng (tempFolder, image);
        if (path.isEmpty())
            return path;
        // Listed twice on purpose: the services delete the file at exit, and
        // ReleaseBackgroundResources deletes it earlier when the module gives up its background.
        if (services != nullptr)
            services->AddFileToDeleteOnExit (path);
        temporaryBackgroundFiles.add (path);
        LogLine (juce::String ("UpdateBackgroundSkin: created temp ") + what + " file " + path);
        return path;
    };

    juce::String normalFile;
    if (IsExistingBackgroundFile (normalPath))
    {
        LogLine ("UpdateBackgroundSkin: existing normal-res file " + normalPath);
        normalFile = normalPath;
    }
    else if (normalImage == nullptr || ! normalImage->isValid())
    {
        // The skin cannot do without a normal picture. Leaving at this stage has not touched the
        // store or the current skin, so the old background stays.
        LogLine ("leaving UpdateBackgroundSkin, no file or image");
        return;
    }
    else if ((normalFile = writeRendered (*normalImage, "normal-res")).isEmpty())
    {
        LogLine ("leaving UpdateBackgroundSkin, couldn't write temp file");
        return;
    }

    juce::String hiResFile;
    if (IsExistingBackgroundFile (hiResPath))
    {
        LogLine ("UpdateBackgroundSkin: existing high-res file " + hiResPath);
        hiResFile = hiResPath;
    }
    else if (hiResImage != nullptr && hiResImage->isValid()
             && (hiResFile = writeRendered (*hiResImage, "high-res")).isEmpty())
    {
        // A missing high-resolution image is accepted and leaves the path empty, but one that
        // cannot be written stops the update.
        LogLine ("leaving UpdateBackgroundSkin, couldn't write high-res temp file");
        return;
    }

    // A default juce::Uuid is a new random one, so each update stores its pictures under new ids
    // while the skin keeps its own.
    const juce::Uuid newNormalId, newHiResId;
    // The skin keeps the module's id from one rendering to the next (and
    // from the project file), so the source's SetSkin line stays as saved;
    // its record is replaced whole below, so an old one never stands in for
    // the new picture.
    const juce::Uuid previousSkinId = backgroundSkinId;
    {
        const auto storedText = moduleTree[ModuleKeys::skinID].toString();
        const juce::Uuid stored (storedText);
        // The stored text must come back unchanged from the parsed id: 32 hexadecimal digits
        // without dashes. Text with dashes can be parsed but does not match, and the module then
        // keeps its current id or makes one if it has none.
        if (! stored.isNull() && stored.toString() == storedText.toLowerCase())
            backgroundSkinId = stored;
        else if (backgroundSkinId.isNull())
            backgroundSkinId = juce::Uuid();
    }

    juce::ValueTree skin ("skin");
    skin.setProperty ("ID", backgroundSkinId.toString(), nullptr);
    skin.setProperty ("Name", backgroundSkinId.toString(), nullptr);
    skin.setProperty ("Type", "module", nullptr);
    juce::ValueTree sections ("Sections"), background ("background");
    // A ValueTree is a reference to shared data, so entries added to "background" after this still
    // end up in the skin.
    skin.appendChild (sections, nullptr);
    sections.appendChild (background, nullptr);
    auto addImage = [&background] (const char* state, const juce::Uuid& id, const juce::String& path)
    {
        juce::ValueTree entry (state);
        entry.setProperty ("ID", id.toString(), nullptr);
        entry.setProperty ("Type", "image", nullptr);
        entry.setProperty ("Data", path, nullptr);
        entry.setProperty ("Mode", "Stretched", nullptr);
        background.appendChild (entry, nullptr);
    };
    addImage ("back", newNormalId, normalFile);
    if (hiResFile.isNotEmpty())
        addImage ("back hi-res", newHiResId, hiResFile);
    for (auto* side : { "left", "right" })
    {
        juce::ValueTree entry (side);
        entry.setProperty ("Type", "color", nullptr);
        entry.setProperty ("Data", "0x000000", nullptr);
        entry.setProperty ("Opacity", "0", nullptr);
        entry.setProperty ("Overlaps", "true", nullptr);
        background.appendChild (entry, nullptr);
    }

    LogLine ("UpdateBackgroundSkin normal-res new ID=" + newNormalId.toString() + ", file=" + normalFile
             + ", old ID=" + backgroundResourceId.toString());
    LogLine ("UpdateBackgroundSkin high-res new ID=" + newHiResId.toString() + ", file=" + hiResFile
             + ", old ID=" + backgroundResourceIdHiRes.toString());

    auto* resources = ResourceManager::GetInstance();
    if (resources == nullptr)
        return;

    // The new picture is added before the old one is released, and the member then takes the new
    // id, so it names a picture that was handed to the store.
    resources->AddImageFile (normalFile, newNormalId);
    if (! backgroundResourceId.isNull())
        resources->ReleaseResource (backgroundResourceId);
    backgroundResourceId = newNormalId;
    if (hiResFile.isNotEmpty())
    {
        resources->AddImageFile (hiResFile, newHiResId);
        if (! backgroundResourceIdHiRes.isNull())
            resources->ReleaseResource (backgroundResourceIdHiRes);
        backgroundResourceIdHiRes = newHiResId;
    }

    // The component lets go of its skin before the record behind it is replaced.
    OmbrixComponent::skin.Clear();
    ClearBackground();

    int releases = 0;
    // The old id is released here if it differs from the new one and this module had added it.
    if (previousSkinId != backgroundSkinId && backgroundSkinIds.contains (previousSkinId))
    {
        resources->ReleaseResource (previousSkinId);
        backgroundSkinIds.removeFirstMatchingValue (previousSkinId);
        ++releases;
    }
    // Whatever still holds the old record keeps its own reference; the store
    // forgets it, so the skin added below carries the new picture.
    while (resources->GetUseCount (backgroundSkinId) > 0)
    {
        resources->ReleaseResource (backgroundSkinId);
        ++releases;
    }
    // Taken off the list here and put back below once the store really has the new record. The
    // list thus holds the id once, and ReleaseBackgroundResources releases it once.
    backgroundSkinIds.removeAllInstancesOf (backgroundSkinId);
    LogLine ("UpdateBackgroundSkin: removed previous skin, count = " + juce::String (releases));

    juce::MemoryOutputStream bytes;
    skin.writeToStream (bytes);
    resources->AddResource (backgroundSkinId, ResourceKindSkin, bytes.getMemoryBlock());
    if (resources->FindResource (backgroundSkinId, false) != nullptr)
        backgroundSkinIds.add (backgroundSkinId);

    const auto idText = backgroundSkinId.toString();
    LogLine ("UpdateBackgroundSkin: Loading new background skin: UUID <" + idText + ">");
    // The skin is looked up by its id, so this has to follow AddResource.
    const bool loaded = SetSkin (backgroundSkinId);
    LogLine ("UpdateBackgroundSkin: LoadSkin returns " + juce::String (loaded ? 1 : 0));

    AddResourceLookupEntry (idText, idText, "module");
    // Written without an undo step. The next update reads the id back from here, which keeps it
    // the same from one rendering to the next. The listeners are called after this, so they find
    // the new id in place.
    moduleTree.setProperty (ModuleKeys::skinID, idText, nullptr);
    CallListeners ([] (Listener& l) { l.ModuleSkinChanged(); });
    LogLine ("exiting UpdateBackgroundSkin");
}

void CEditableModule::ClearBackgroundImages (bool normal, bool hiRes)
{
    // The skin goes even when one resolution is cleared, and no new one is made here. The caller
    // has to follow with an update for the module to get a background again.
    OmbrixComponent::skin.Clear();
    ClearBackground();

    auto* resources = ResourceManager::GetInstance();
    if (resources != nullptr)
    {
        if (normal && ! backgroundResourceId.isNull())
        {
            resources->ReleaseResource (backgroundResourceId);
            // Set to null after the release so that a later update or clean-up does not release
            // the same picture twice.
            backgroundResourceId = juce::Uuid::null();
        }
        if (hiRes && ! backgroundResourceIdHiRes.isNull())
        {
            resources->ReleaseResource (backgroundResourceIdHiRes);
            backgroundResourceIdHiRes = juce::Uuid::null();
        }
    }

    if (normal)
    {
        backgroundImageFile->Clear();
        customBackgroundImage = {};
        customBackgroundFile.clear();
        // The path of the temporary copy is emptied as an undoable change, since the next update
        // would otherwise load the cleared picture from it. While updates are deferred the
        // property keeps its value.
        if (! bBackgroundUpdateDeferred)
            moduleTree.setProperty (ModuleKeys::bgImageTempFile, juce::String(), CGlobalsClient::GetUndoManager (true));
    }
    if (hiRes)
    {
        backgroundImageFileHiRes->Clear();
        customBackgroundImageHiRes = {};
        customBackgroundFileHiRes.clear();
        if (! bBackgroundUpdateDeferred)
            moduleTree.setProperty (ModuleKeys::hiResBgImageTempFile, juce::String(), CGlobalsClient::GetUndoManager (true));
    }
    repaint();
}

void CEditableModule::SetBackgroundImageFile (const juce::String& path, bool hiRes)
{
    // An empty path means that the picture is removed. A path to a file that does not exist is
    // ignored before anything has changed.
    if (path.isNotEmpty() && ! IsExistingBackgroundFile (path))
        return;

    auto* services = GetGlobalsServer();
    // While undo is suspended the changes join whatever transaction is already open.
    if (services != nullptr && services->undoSuspendCount <= 0)
        services->BeginUndoTransaction (Translate ("module.background"));

    // Without the flag the next update would keep the held picture. It is raised before the
    // property is written, so code that reacts to the change already finds it set.
    auto* undoManager = CGlobalsClient::GetUndoManager (true);
    (hiRes ? bBackgroundFileHiResChanged : bBackgroundFileChanged) = true;
    moduleTree.setProperty (hiRes ? ModuleKeys::hiResBackgroundImageFile : ModuleKeys::backgroundImageFile, path, undoManager);
    // Both separators are handled, since a project may come from another system: "C:\pics\a.png"
    // becomes "a.png". Text without a separator stays whole.
    moduleTree.setProperty (hiRes ? ModuleKeys::hiResBackgroundFileName : ModuleKeys::backgroundFileName,
                            path.fromLastOccurrenceOf ("/", false, false).fromLastOccurrenceOf ("\\", false, false),
                            undoManager);

    if (path.isEmpty())
    {
        ClearBackgroundImages (! hiRes, hiRes);
    }
    else
    {
        const auto parent = juce::File (path).getParentDirectory();
        if (parent.isDirectory() && services != nullptr)
            services->SetLastImagesFolder (parent.getFullPathName());
        // With no normal file chosen, the normal picture may be derived from the previous
        // high-resolution one. Clearing it makes the update derive it from the new file.
        if (hiRes && HasNoBackgroundImageFile())
            ClearBackgroundImages (true, false);
    }

    // A deferred update loses nothing, because the changed flag stays up until the next one reads
    // the file.
    if (! bBackgroundUpdateDeferred)
        UpdateCustomBackgroundImage (false, false);
}

int CEditableModule::CountBackgroundObjects() const
{
    int count = 0;
    for (auto* control : controls)
        if (control->IsBackgroundObject())
            ++count;
    return count;
}

bool CEditableModule::HasNoBackgroundImageFile() const
{
    // A file name without a path still counts as a chosen picture.
    return moduleTree[ModuleKeys::backgroundImageFile].toString().isEmpty()
        && moduleTree[ModuleKeys::backgroundFileName].toString().isEmpty();
}

void CEditableModule::ReleaseBackgroundResources()
{
    auto* resources = ResourceManager::GetInstance();
    if (resources != nullptr)
    {
        // One release for each id matches the one time it was added. The list and the ids are
        // emptied below, so a second call releases nothing, and the files are deleted even without
        // a store.
        for (auto& id : backgroundSkinIds)
            resources->ReleaseResource (id);
        for (auto* id : { &backgroundResourceId, &backgroundResourceIdHiRes })
            if (! id->isNull())
                resources->ReleaseResource (*id);
    }
    backgroundSkinIds.clear();
    backgroundResourceId = backgroundResourceIdHiRes = juce::Uuid::null();

    // The store holds the pictures' bytes; the rendered files are not needed
    // once the module that made them is gone.
    for (auto& path : temporaryBackgroundFiles)
        juce::File (path).deleteFile();
    temporaryBackgroundFiles.clear();
}

//==============================================================================
// The background in the project file

bool CEditableModule::SaveBGImageFile (juce::ValueTree& tree, bool hiRes)
{
    const auto& holder = hiRes ? *backgroundImageFileHiRes : *backgroundImageFile;
    if (holder.GetImage() == nullptr && holder.GetDrawable() == nullptr)
        return false;

    // Prefers the holder's source file when slot 0 is current and has one, else its temporary
    // copy.
    const auto holderFile = holder.GetCurrentSlot() == 0 && holder.GetSourcePath().isNotEmpty()
                              ? holder.GetSourcePath() : holder.GetTemporaryPath();
    juce::String chosen;
    // The first candidate that still exists is taken: the file last used for this resolution, then
    // the holder's file, then the temporary copy named in the module tree.
    for (const auto& candidate : { hiRes ? customBackgroundFileHiRes : customBackgroundFile, holderFile,
                                   moduleTree[hiRes ? ModuleKeys::hiResBgImageTempFile : ModuleKeys::bgImageTempFile].toString() })
        if (IsExistingBackgroundFile (candidate))
        {
            chosen = candidate;
            break;
        }
    if (chosen.isEmpty())
        return false;

    const juce::File source (chosen);
    juce::MemoryBlock bytes;
    // The byte count is compared with the file size so that a partly read picture is not saved. On
    // failure the tree is left as it was.
    if (source.getSize() <= 0 || ! source.loadFileAsData (bytes) || (juce::int64) bytes.getSize() < source.getSize())
        return false;

    // The block is moved into the property, which spares a second copy of the whole picture.
    tree.setProperty (hiRes ? ProjectFileFormat::hiResBackgroundImage : ProjectFileFormat::backgroundImage,
                      juce::var (std::move (bytes)), nullptr);
    LogLine ("SaveBGImageFile: fn = <" + chosen + ">, " + (hiRes ? "hi-res" : "normal res"));
    return true;
}

juce::String CEditableModule::ExtractBackgroundImage (const juce::ValueTree& child, bool hiRes)
{
    auto& holder = hiRes ? *backgroundImageFileHiRes : *backgroundImageFile;
    // The holder is filled from the project's data first, and its temporary file is then copied to
    // a new name in the temporary folder. An empty result after a failed copy does not mean an
    // empty holder: the picture stays loaded.
    holder.Clear();
    holder.LoadFromResourceList (child, hiRes ? ProjectFileFormat::hiResBackgroundImage : ProjectFileFormat::backgroundImage);
    if (holder.GetImage() == nullptr && holder.GetDrawable() == nullptr)
        return {};

    const auto target = PlatformFolders::NewFileIn (GetTempFolder(), hiRes ? "hi-res module background" : "module background",
                                                    holder.GetTypeExtension());
    const auto current = holder.GetTemporaryPath();
    // No free name, no file behind the holder or a failed copy all end here, before anything is
    // listed for deletion.
    if (target == juce::File() || ! IsExistingBackgroundFile (current) || ! juce::File (current).copyFileTo (target))
        return {};
    if (auto* services = GetGlobalsServer())
        services->AddFileToDeleteOnExit (target.getFullPathName());
    temporaryBackgroundFiles.add (target.getFullPathName());
    return target.getFullPathName();
}

bool CEditableModule::IsBackgroundFileNewerThanProject (const juce::String& imagePath, const juce::File& projectFile)
{
    if (! IsExistingBackgroundFile (imagePath))
        return false;
    // Files in the temporary folder are the designer's own copies and are usually younger than the
    // project, so they do not count as changed by the user.
    const auto tempFolder = GetTempFolder();
    if (tempFolder.isNotEmpty() && imagePath.startsWith (juce::File (tempFolder).getFullPathName()))
        return false;
    if (! projectFile.existsAsFile())
        return false;
    // Equal times count as not newer. A project that has not been saved yet has already returned
    // false above.
    return juce::File (imagePath).getLastModificationTime().toMilliseconds()
         > projectFile.getLastModificationTime().toMilliseconds();
}

juce::StringArray CEditableModule::GetRenderedBackgroundIds() const
{
    // Lists the same ids that ReleaseBackgroundResources would give back: the skins first, then
    // the pictures that are set.
    juce::StringArray ids;
    for (auto& id : backgroundSkinIds)
        ids.add (id.toString());
    for (auto* id : { &backgroundResourceId, &backgroundResourceIdHiRes })
        if (! id->isNull())
            ids.add (id->toString());
    return ids;
}

void CEditableModule::MarkBackgroundFileChanged (bool hiRes, bool changed) noexcept
{
    (hiRes ? bBackgroundFileHiResChanged : bBackgroundFileChanged) = changed;
}

void CEditableModule::ClearBackgroundImageHolders()
{
    // Empties the holders alone; the skin, the stored resources and the paths in the module tree
    // stay. The next update with a custom skin therefore loads the pictures again.
    backgroundImageFile->Clear();
    backgroundImageFileHiRes->Clear();
}
