/*
 * Checks, names, stores and releases the pictures that controls keep as raw file bytes. Decode
 * decides whether bytes are a usable picture and how large it is; the naming and registering
 * functions then put those bytes into the server's shared resource store under an id.
 * CPictureHolds keeps the ids that one control has acquired and swaps them for a new set when its
 * pictures change. Most functions accept a null server and then do nothing or return an empty
 * result.
 */
#include "designer/controls/ControlPictures.h"
#include "platform/TranslationTable.h"
#include "runtime/controls/skins/SkinImageSet.h"
#include "platform/XmlInputCheck.h"
#include "platform/ImageDecodeCheck.h"
#include "platform/PictureTrial.h"
#include "services/CGlobalsServer.h"
#include "designer/controls/CDesignerPrompts.h"
#include "runtime/controls/skins/ResourceManager.h"

namespace PictureKeys
{
    const juce::Identifier imageFileName ("imageFileName");
    const juce::Identifier imageFullPath ("imageFullPath");
    const juce::Identifier imageUUID ("imageUUID");
    const juce::Identifier imageBuffer ("imageBuffer");
    const juce::Identifier aspectRatio ("aspectRatio");
    const juce::Identifier undoSetImageBegin ("undoSetImageBegin");
    const juce::Identifier undoSetImageEnd ("undoSetImageEnd");
}

namespace ControlPictures
{
bool Decode (const juce::MemoryBlock& bytes, int& width, int& height, const juce::String& name)
{
    // Both sizes are cleared first, so a caller reads 0 x 0 after a refusal instead of old values.
    // The upper limit on the byte count is there because the decoder and the text conversion take
    // the size as an int.
    width = height = 0;
    if (bytes.getSize() == 0 || bytes.getSize() > (size_t) std::numeric_limits<int>::max())
        return false;

    // Through the skin's picture cache: the control shows the same bytes
    // next, and a picture the open asks about again is decoded once.
    juce::String refusal;
    auto image = SkinImageSet::DecodePicture (bytes.getData(), (int) bytes.getSize(),
                                              name.isNotEmpty() ? name : juce::String ("of an image control"), &refusal);
    if (image.isValid())
    {
        width = image.getWidth();
        height = image.getHeight();
        return true;
    }
    // A refusal text ends the attempt here. Without one the bytes were merely not recognised as a
    // pixel image, and they may still be SVG.
    if (refusal.isNotEmpty())
        return false;

    // SVG: a drawing with an outer <svg> element, tried as the text that
    // the control's own drawing reads later (one trial for both).
    const auto text = juce::String::createStringFromData (bytes.getData(), (int) bytes.getSize());
    // A cheap filter before the XML parser runs. Text that has "<svg" somewhere inside another
    // document passes it, but fails the test of the outer element below.
    if (! text.containsIgnoreCase ("<svg"))
        return false;
    juce::String why;
    auto xml = XmlInputCheck::Parse (text, &why);
    std::unique_ptr<juce::Drawable> drawable;
    if (xml != nullptr && xml->hasTagNameIgnoringNamespace ("svg"))
        drawable = XmlInputCheck::CreateSvgDrawable (text, &why, name);
    if (drawable == nullptr)
    {
        ImageDecodeCheck::LogRefusal (name, why, text.toRawUTF8(), text.getNumBytesAsUTF8());
        return false;
    }
    // Reading the number stops at the first character that is no digit, so "120px" gives 120, and
    // a missing attribute gives 0.
    width = xml->getStringAttribute ("width").getIntValue();
    height = xml->getStringAttribute ("height").getIntValue();
    // When either side is missing, both come from the drawing's bounds, so width and height always
    // stem from the same source. Bounds of 99.6 by 40.2 become 100 x 40.
    if (width < 1 || height < 1)
    {
        const auto bounds = drawable->getDrawableBounds();
        width = juce::roundToInt (bounds.getWidth());
        height = juce::roundToInt (bounds.getHeight());
    }
    return true;
}

bool IsBeingTried (const juce::MemoryBlock& bytes)
{
    // The trial is looked up by the kind and bytes of the request built from the picture, not by
    // the raw bytes passed in.
    const auto request = PictureTrial::RequestFor (bytes.getData(), bytes.getSize(), {});
    return PictureTrial::IsBeingTried (request.kind, request.bytes.getData(), request.bytes.getSize());
}

juce::String FileNamePart (const juce::String& path)
{
    // Names stored by other systems may carry backslashes.
    const auto slash = juce::jmax (path.lastIndexOfChar ('/'), path.lastIndexOfChar ('\\'));
    // The later of the two kinds of slash counts, so "a\b/knob.png" gives "knob.png". A path with
    // neither is returned whole.
    return slash < 0 ? path : path.substring (slash + 1);
}

juce::String MakeDistinctResourceName (CGlobalsServer* server, const juce::String& fileName,
                                       const juce::MemoryBlock& bytes)
{
    if (server == nullptr || fileName.isEmpty())
        return fileName;

    auto* store = server->GetResourceManagerShared();
    if (store == nullptr)
        return fileName;
    // True just when the name leads to a living resource with different bytes. An unknown name and
    // a name with equal bytes both count as usable.
    auto holdsOtherContent = [&] (const juce::String& candidate)
    {
        const auto id = server->GetResourceIdByName (candidate);
        if (id.isNull())
            return false;
        auto resource = store->FindResource (id, false);
        // A name whose resource is gone is free again.
        return resource != nullptr && resource->GetData() != bytes;
    };

    if (! holdsOtherContent (fileName))
        return fileName;

    // A dot at the very start is no extension: ".knob" becomes ".knob (2)", while "knob.a.png"
    // becomes "knob.a (2).png".
    const auto dot = fileName.lastIndexOfChar ('.');
    const auto stem = dot > 0 ? fileName.substring (0, dot) : fileName;
    const auto extension = dot > 0 ? fileName.substring (dot) : juce::String();
    // The same test applies to each numbered name, so adding the same second picture again finds
    // "knob (2).png" with equal bytes and reuses it instead of going on to 3.
    for (int n = 2;; ++n)
    {
        const auto candidate = stem + " (" + juce::String (n) + ")" + extension;
        if (! holdsOtherContent (candidate))
            return candidate;
    }
}

juce::Uuid RegisterPicture (CGlobalsServer* server, const juce::String& name, const juce::MemoryBlock& bytes)
{
    auto* store = server != nullptr ? server->GetResourceManagerShared() : nullptr;
    if (store == nullptr || bytes.getSize() == 0)
        return juce::Uuid::null();
    // A default-built Uuid is a fresh random one; the zero id has to be asked for with null().
    juce::Uuid id;
    store->AddResource (id, 1, bytes);
    server->RegisterResource (id.toString(), name, "image");
    return id;
}

void ReleasePicture (CGlobalsServer* server, const juce::String& idText)
{
    const juce::Uuid id (idText);
    if (server != nullptr && ! id.isNull())
        if (auto* store = server->GetResourceManagerShared())
            store->ReleaseResource (id);
}

juce::Point<int> FitIntoModule (CGlobalsServer* server, int width, int height)
{
    int mw = 0, mh = 0;
    if (server != nullptr)
        server->GetModuleSize (mw, mh);
    if (width <= mw && height <= mh)
        return { width, height };
    if (mw < 1 || mh < 0)
        return {};
    // The larger ratio wins so that both sides fit: 800 x 300 in a 400 x 200 module gives ratios 2
    // and 1.5, and dividing by 2 makes 400 x 150. The casts cut fractions off, so rounding can't
    // push a side past the module.
    const double f = juce::jmax ((double) height / (double) mh, (double) width / (double) mw);
    return { (int) ((double) width / f), (int) ((double) height / f) };
}

void WarnNotAPicture (CGlobalsServer* server, const juce::String& path)
{
    if (server != nullptr && server->undoSuspendCount > 0)
        return;
    CDesignerPrompts::Get().ShowWarning (Translate ("image.notAPicture.title"),
                                         Translate ("image.notAPicture.body").replace ("%FILE_NAME%", FileNamePart (path)));
}
}

//==============================================================================
juce::Array<juce::Uuid> CPictureHolds::Sync (CGlobalsServer* server, const juce::Array<juce::ValueTree>& pictures)
{
    juce::Array<juce::Uuid> now;
    auto* store = server != nullptr ? server->GetResourceManagerShared() : nullptr;
    if (store == nullptr)
        return now;

    // The loop variable is a copy, but a ValueTree copy refers to the same data, so the new id
    // written below reaches the caller's tree.
    for (auto picture : pictures)
    {
        const auto name = picture[PictureKeys::imageFileName].toString();
        juce::Uuid id (picture[PictureKeys::imageUUID].toString());
        if (id.isNull() || store->FindResource (id, true) == nullptr)
        {
            const auto* bytes = picture[PictureKeys::imageBuffer].getBinaryData();
            int w = 0, h = 0;
            // The size is not used; decoding serves as a test. A picture that fails is skipped, so
            // the result can be shorter than the list of trees.
            if (bytes == nullptr || ! ControlPictures::Decode (*bytes, w, h, name))
                continue;
            id = juce::Uuid();
            store->AddResource (id, 1, *bytes);
            picture.setProperty (PictureKeys::imageUUID, id.toString(), nullptr);
        }
        server->RegisterResource (id.toString(), name, "image");
        now.add (id);
    }

    // The old holds go back after the new ones are taken. A picture in both sets therefore stays
    // held throughout; released first, it could vanish from the store in between.
    for (auto& id : held)
        store->ReleaseResource (id);
    held = now;
    return now;
}

// The destructor gives nothing back, so the owner has to call this before the object goes. A
// second call finds an empty list and does nothing.
void CPictureHolds::ReleaseAll (CGlobalsServer* server)
{
    if (auto* store = server != nullptr ? server->GetResourceManagerShared() : nullptr)
        for (auto& id : held)
            store->ReleaseResource (id);
    held.clear();
}
