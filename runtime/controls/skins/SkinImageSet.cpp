/*
 * Fills the four state entries of a control's picture set from encoded bytes, stored resources,
 * skin sections or built-in SVG text, and draws the entry that suits a state and size. Bytes that
 * IsSvgData accepts become drawables shared through the SVG cache; other bytes are decoded through
 * JUCE's image cache under a key hashed from their content. Loading into an entry clears it first,
 * which gives back the texture, drawable and store reference it held. A store reference is taken
 * before the entry is filled and belongs to the entry once its resourceId is set; after a failed
 * fill, whoever took it must release it.
 */
#include "runtime/controls/skins/SkinImageSet.h"
#include "runtime/engine/OmbrixGLManager.h"
#include "runtime/engine/OmbrixObjects.h"
#include "runtime/controls/skins/ResourceManager.h"
#include "runtime/controls/skins/ImageData.h"
#include "host/engine/SvgDrawableCache.h"
#include "platform/ImageDecodeCheck.h"
#include <cmath>
#include <map>

namespace
{
    // Built-in jack socket (normal, hover, disabled) and multi-jack platter.
    // Static storage: the SVG cache keys drawables by the address of the text.
    const char jackNormalSvg[] =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 37 37\" width=\"37\" height=\"37\">"
        "<circle cx=\"18.5\" cy=\"18.5\" r=\"17\" fill=\"#5a5d63\" stroke=\"#2b2d31\" stroke-width=\"2\"/>"
        "<circle cx=\"18.5\" cy=\"18.5\" r=\"11\" fill=\"#9ba0a8\"/>"
        "<circle cx=\"18.5\" cy=\"18.5\" r=\"6\" fill=\"#111214\"/></svg>";
    // Keeps the view box and radii of the normal socket. The set's bounds come from the normal
    // image alone, so another size here would be drawn at the wrong scale.
    const char jackHoverSvg[] =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 37 37\" width=\"37\" height=\"37\">"
        "<circle cx=\"18.5\" cy=\"18.5\" r=\"17\" fill=\"#6f737a\" stroke=\"#e0a030\" stroke-width=\"2\"/>"
        "<circle cx=\"18.5\" cy=\"18.5\" r=\"11\" fill=\"#c2c6cc\"/>"
        "<circle cx=\"18.5\" cy=\"18.5\" r=\"6\" fill=\"#111214\"/></svg>";
    const char jackDisabledSvg[] =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 37 37\" width=\"37\" height=\"37\">"
        "<circle cx=\"18.5\" cy=\"18.5\" r=\"17\" fill=\"#3a3b3e\" stroke=\"#222326\" stroke-width=\"2\"/>"
        "<circle cx=\"18.5\" cy=\"18.5\" r=\"11\" fill=\"#55585d\"/>"
        "<circle cx=\"18.5\" cy=\"18.5\" r=\"6\" fill=\"#111214\"/></svg>";
    // The outer ring just touches the edge: radius 148 plus half the stroke of 5 is 150.5, half of
    // 301.
    const char jackPlatterSvg[] =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 301 301\" width=\"301\" height=\"301\">"
        "<circle cx=\"150.5\" cy=\"150.5\" r=\"148\" fill=\"#2e3035\" stroke=\"#15161a\" stroke-width=\"5\"/>"
        "<circle cx=\"150.5\" cy=\"150.5\" r=\"120\" fill=\"none\" stroke=\"#4a4d54\" stroke-width=\"3\"/>"
        "<circle cx=\"150.5\" cy=\"150.5\" r=\"24\" fill=\"#111214\"/></svg>";

    int SizeOfText (const char* text) { return (int) std::strlen (text); }

    // The image cache key of encoded image bytes, taken from the bytes
    // themselves: bytes handed in from Java or a released resource live in
    // memory that the next image may reuse, so an address would find the
    // image that was decoded there before.
    juce::int64 ImageCacheKey (const void* data, int size)
    {
        // Unsigned, because the products overflow 64 bits and have to wrap; signed overflow would
        // be undefined. Each byte is mixed in before the multiplication, so the order of the bytes
        // counts too.
        auto hash = (juce::uint64) 0xcbf29ce484222325ull;
        auto* bytes = static_cast<const juce::uint8*> (data);
        for (int i = 0; i < size; ++i)
            hash = (hash ^ bytes[i]) * 0x100000001b3ull;
        hash = (hash ^ (juce::uint64) size) * 0x100000001b3ull;
        return (juce::int64) hash;
    }

    // Skin pictures come from files, projects and modules: damaged or huge
    // pictures are refused before the framework decodes them, each once in
    // the process (every knob of a skin asks again, and the designer's
    // picture controls ask for their sizes first).
    juce::Image DecodeThroughCache (const void* data, int size, const juce::String& name, juce::String* whyNot = nullptr)
    {
        // Skins are made on any thread that builds controls: the refused
        // pictures, with their reasons, are shared under their own lock.
        static std::map<juce::int64, juce::String> refused;
        // Held for the lookup and the insert but not while decoding, so a slow picture does not
        // keep other threads spinning.
        static juce::SpinLock refusedLock;
        const auto key = ImageCacheKey (data, size);
        auto image = juce::ImageCache::getFromHashCode (key);
        juce::String why;
        if (image.isNull())
        {
            const juce::SpinLock::ScopedLockType held (refusedLock);
            if (auto known = refused.find (key); known != refused.end())
                why = known->second;
        }
        // Only bytes that are neither cached nor refused before get here. A known refusal skips
        // the decoder and still hands its stored reason to the caller.
        if (image.isNull() && why.isEmpty())
        {
            image = ImageDecodeCheck::Decode (data, (size_t) size, name.isNotEmpty() ? name : juce::String ("of a control"), &why);
            if (image.isValid())
            {
                juce::ImageCache::addImageToCache (image, key);
            }
            else if (why.isNotEmpty())
            {
                // A failure that gives no reason is not remembered, so the same bytes are decoded
                // again at the next request.
                const juce::SpinLock::ScopedLockType held (refusedLock);
                refused[key] = why;
            }
        }
        if (whyNot != nullptr)
            *whyNot = why;
        return image;
    }

    juce::String NameOf (const OmbResource& resource)
    {
        return resource.GetName().isNotEmpty() ? resource.GetName() : "resource " + resource.GetId().toString();
    }
}

juce::Image SkinImageSet::DecodePicture (const void* data, int size, const juce::String& name, juce::String* whyNot)
{
    // Cleared before the early return, so missing data gives a null image with an empty reason,
    // not one left over from an earlier call.
    if (whyNot != nullptr)
        whyNot->clear();
    if (data == nullptr || size <= 0)
        return {};
    return DecodeThroughCache (data, size, name, whyNot);
}

// The key is made as for decoding, so a later request finds the picture only with exactly the same
// bytes and size. The copy is needed because juce::Image handles share their pixels: drawing into
// the caller's image afterwards would otherwise change the cached one.
void SkinImageSet::KeepDecodedImage (const void* data, int size, const juce::Image& image)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (data != nullptr && size > 0 && image.isValid())
        juce::ImageCache::addImageToCache (image.createCopy(), ImageCacheKey (data, size));
}

SkinImageSet::SkinImageSet() = default;

SkinImageSet::SkinImageSet (juce::Component* ownerComponent, const juce::String& defaultImageKind)
    : owner (ownerComponent)
{
    if (defaultImageKind.isNotEmpty())
        SetDefaultImages (defaultImageKind);
}

SkinImageSet::~SkinImageSet()
{
    // Destroying an entry would free its image but not its texture, shared drawable or store
    // reference, so those are given back here. The texture record, if one is set, is still used at
    // this point.
    Clear();
}

juce::Rectangle<int> SkinImageSet::RoundedContentArea (const juce::Drawable& drawable)
{
    juce::Rectangle<float> area;
    if (auto* composite = dynamic_cast<const juce::DrawableComposite*> (&drawable))
        area = composite->getContentArea();
    else
        area = drawable.getDrawableBounds();
    // Halves round to even, as the default floating-point rounding mode does.
    return { (int) std::lrint (area.getX()), (int) std::lrint (area.getY()),
             (int) std::lrint (area.getWidth()), (int) std::lrint (area.getHeight()) };
}

bool SkinImageSet::LoadBitmapEntry (ImageEntry& entry, const void* data, int size, const juce::String& name)
{
    // Cleared before the data is checked, so a failed load leaves the entry empty and not showing
    // the previous picture.
    ClearEntry (entry);
    if (data == nullptr || size <= 0)
        return false;
    auto decoded = DecodeThroughCache (data, size, name);
    if (! decoded.isValid())
        return false;
    entry.present = true;
    entry.isBitmap = true;
    entry.ownsContent = true;
    // The image object lives on the heap so that its address stays the same: the texture is
    // requested and later released by this pointer. The pixels remain shared with the image cache.
    entry.image = std::make_unique<juce::Image> (decoded);
    RequestTextureOf (entry);
    return true;
}

void SkinImageSet::RequestTextureOf (ImageEntry& entry)
{
    OmbrixGLManager::RequestTexture (textureRecord, entry.image.get());
}

bool SkinImageSet::LoadSvgEntry (ImageEntry& entry, const void* data, int size, const juce::String& name)
{
    ClearEntry (entry);
    juce::String why;
    // The cache finds drawables by the address of the text, and its reference is given back in
    // ClearEntry.
    auto* drawable = SvgDrawableCache::GetSharedDrawable (data, size, &why, name);
    // A negative size is raised to 0 first, since converting it to size_t would turn -1 into the
    // largest possible size.
    if (drawable == nullptr)
        ImageDecodeCheck::LogRefusal (name, why, data, (size_t) juce::jmax (0, size));
    if (drawable != nullptr)
    {
        entry.drawable = drawable;
        // Marks the drawable as the cache's. ownsContent stays false, so ClearEntry returns it to
        // the cache and does not delete it.
        entry.sharedDrawable = drawable;
        entry.present = true;
        entry.opacity = 1.0f;
        return true;
    }
    return false;
}

bool SkinImageSet::SetBitmapEntry (const void* data, int size, int state, bool normalSet, float opacity, const juce::Uuid& id,
                                   const juce::String& name)
{
    // The mask keeps the index within 0 to 3 by wrapping: 4 lands on 0 and -1 on 3. Draw clamps
    // its state instead.
    auto& entry = normalSet ? normal[state & 3] : lowQuality[state & 3];
    if (! LoadBitmapEntry (entry, data, size, name))
        return false;
    entry.opacity = opacity;
    // Set only after the load, which resets the id as it clears the entry. From here on ClearEntry
    // releases the reference; when the load fails it stays with the caller.
    entry.resourceId = id;
    juce::Rectangle<int> bounds (0, 0, entry.image->getWidth(), entry.image->getHeight());
    // One size serves all states of a variant, and the last picture loaded sets it. After a 40 by
    // 40 normal image and a 50 by 50 hover image, the normal one is scaled as if it were 50 wide
    // too.
    if (normalSet)
    {
        hasNormal = true;
        normalBounds = bounds;
    }
    else
    {
        hasLowQuality = true;
        lowQualityBounds = bounds;
    }
    return true;
}

bool SkinImageSet::SetSvgEntry (int entryIndex, const void* data, int size, float opacity, const juce::Uuid& id,
                                const juce::String& name)
{
    auto& entry = normal[entryIndex & 3];
    if (! LoadSvgEntry (entry, data, size, name))
        return false;
    hasNormal = true;
    // The load has reset the opacity to 1 and the id to null, so both are written after it.
    entry.opacity = opacity;
    entry.resourceId = id;
    normalBounds = RoundedContentArea (*entry.drawable);
    return true;
}

// No stored resource stands behind these bytes, so the null id leaves the entry without a store
// reference to release.
bool SkinImageSet::SetImageData (const void* data, int size, int state)
{
    if (IsSvgData (data, size))
        return SetSvgEntry (state, data, size, 1.0f, juce::Uuid::null());
    return SetBitmapEntry (data, size, state, true, 1.0f, juce::Uuid::null());
}

// For a non-null id the caller must already have taken a store reference. On true the entry takes
// it over; on false it is still the caller's to release.
bool SkinImageSet::SetImageFromResource (OmbResource* resource, bool normalSet, float opacity, const juce::Uuid& id,
                                         const juce::String& name)
{
    if (resource == nullptr)
        return false;
    // This can release the entry's reference on the very resource being loaded, so the caller's
    // own reference has to keep the data alive.
    ClearEntry (normalSet ? normal[0] : lowQuality[0]);
    const auto* data = resource->GetDataPointer();
    const int size = (int) resource->GetDataSize();
    const auto logged = name.isNotEmpty() ? name : NameOf (*resource);
    if (IsSvgData (data, size))
        return SetSvgEntry (0, data, size, opacity, id, logged);
    return SetBitmapEntry (data, size, 0, normalSet, opacity, id, logged);
}

bool SkinImageSet::SetImageFromResourceID (const juce::Uuid& id, bool normalSet, float opacity)
{
    // The local pointer keeps the resource alive through the call, while the store reference taken
    // here passes to the entry on success.
    auto resource = ResourceManager::GetInstance()->FindResource (id, true);
    if (resource == nullptr)
        return false;
    if (SetImageFromResource (resource.get(), normalSet, opacity, id))
        return true;
    // Nothing shows the resource: give its reference back.
    ResourceManager::GetInstance()->ReleaseResource (id);
    return false;
}

// Takes a finished image, so neither the picture check nor the image cache is involved. No store
// reference is taken for the id, yet ClearEntry will release one: a caller passing a non-null id
// must have taken it.
bool SkinImageSet::SetNormalImage (const juce::Image& image, const juce::Uuid& id)
{
    auto& entry = normal[0];
    ClearEntry (entry);
    if (! image.isValid())
        return false;
    entry.present = true;
    entry.isBitmap = true;
    entry.ownsContent = true;
    entry.image = std::make_unique<juce::Image> (image);
    RequestTextureOf (entry);
    entry.opacity = 1.0f;
    entry.resourceId = id;
    hasNormal = true;
    normalBounds = { 0, 0, image.getWidth(), image.getHeight() };
    return true;
}

bool SkinImageSet::LoadFromSkin (const Skin& skin, const juce::String& sectionName)
{
    // Cleared before the section is looked up, so a skin without the section leaves the set empty
    // and not wearing the old skin.
    Clear();
    // Every knob of a project takes its skin this way as the project opens:
    // a skin loaded from a resource has its sections' images read already.
    SkinSectionImages normalScratch, lowQualityScratch;
    // The result may refer to the scratch record, which therefore has to live until the images are
    // placed. The low-quality pass has a record of its own so as not to overwrite this one.
    const auto& normalImages = skin.GetSectionImages (sectionName, normalScratch);
    if (! normalImages.found)
        return false;

    auto* store = ResourceManager::GetInstance();
    bool placed = false;
    auto place = [&] (const SkinSectionImages& images, bool normalPass)
    {
        for (int i = 0; i < images.count; ++i)
        {
            const auto& image = images.images[i];
            const auto& id = image.id;

            auto resource = store->FindResource (id, true);
            // An image that the store lacks is read from the state's file and registered under the
            // same id, so the release below and the one in ClearEntry find it.
            if (resource == nullptr && image.file.isNotEmpty())
                resource = store->AddImageFile (image.file, id);
            // A state without a picture is skipped; Draw shows the normal image in its place.
            if (resource == nullptr)
                continue;

            const auto* data = resource->GetDataPointer();
            const int size = (int) resource->GetDataSize();
            bool ok = false;
            // The content decides before the kind does: SVG text is accepted from a resource of
            // any kind, a bitmap only from an image resource. Anything else leaves ok false, and
            // its reference is given back.
            if (IsSvgData (data, size))
                ok = SetSvgEntry (image.state, data, size, 1.0f, id, NameOf (*resource));
            else if (resource->GetKind() == ResourceKindImageFile)
                ok = SetBitmapEntry (data, size, image.state, normalPass, 1.0f, id, NameOf (*resource));

            if (ok)
                placed = true;
            else
                store->ReleaseResource (id);   // the entry does not hold it
        }
    };

    place (normalImages, true);
    // Either pass can set placed, so a section with only low-quality pictures still counts as
    // loaded, provided the normal section exists.
    place (skin.GetSectionImages (sectionName + "-low-quality", lowQualityScratch), false);
    return placed;
}

// An unknown kind leaves the set empty and gives false, because Clear has reset hasNormal.
bool SkinImageSet::SetDefaultImages (const juce::String& kind)
{
    Clear();
    // The normal image gives the set its bounds; the others only add states.
    if (kind == "jackplatter")
    {
        SetSvgEntry (0, jackPlatterSvg, SizeOfText (jackPlatterSvg), 1.0f, juce::Uuid::null());
    }
    else if (kind == "jack")
    {
        SetSvgEntry (0, jackNormalSvg, SizeOfText (jackNormalSvg), 1.0f, juce::Uuid::null());
        // Loaded without SetSvgEntry, so the bounds stay those of the normal image. State 2
        // (pushed) gets no picture and falls back to normal when drawn.
        LoadSvgEntry (normal[1], jackHoverSvg, SizeOfText (jackHoverSvg));
        LoadSvgEntry (normal[3], jackDisabledSvg, SizeOfText (jackDisabledSvg));
    }
    return hasNormal;
}

// Copies pictures, flags and measured bounds. The owner, texture record, explicit bounds and
// overlay shape of this set stay as they are.
void SkinImageSet::CopyFrom (const SkinImageSet& other)
{
    // Copying a set onto itself would otherwise clear the source before reading it.
    if (&other == this)
        return;
    Clear();
    auto* store = ResourceManager::GetInstance();

    auto copyEntry = [store] (ImageEntry& to, const ImageEntry& from)
    {
        to.present = from.present;
        to.isBitmap = from.isBitmap;
        to.ownsContent = from.ownsContent;
        to.opacity = from.opacity;
        if (from.image != nullptr)
            to.image = std::make_unique<juce::Image> (*from.image);
        if (from.sharedDrawable != nullptr)
        {
            // Each entry returns its drawable to the cache once when cleared, so the copy needs a
            // reference of its own.
            to.sharedDrawable = SvgDrawableCache::RetainDrawable (from.sharedDrawable);
            to.drawable = to.sharedDrawable;
            // Without a drawable the state counts as missing, and Draw falls back to the normal
            // entry.
            if (to.drawable == nullptr)
                to.present = false;
        }
        // The lookup takes the copy's own store reference. If the store no longer has the
        // resource, the id stays null and ClearEntry will not release a reference that was never
        // taken.
        if (! from.resourceId.isNull() && store->FindResource (from.resourceId, true) != nullptr)
            to.resourceId = from.resourceId;
    };

    for (int state = 0; state < 4; ++state)
    {
        copyEntry (normal[state], other.normal[state]);
        copyEntry (lowQuality[state], other.lowQuality[state]);
    }
    hasLowQuality = other.hasLowQuality;
    hasNormal = other.hasNormal;
    stretchToFit = other.stretchToFit;
    normalBounds = other.normalBounds;
    lowQualityBounds = other.lowQualityBounds;
}

void SkinImageSet::ClearEntry (ImageEntry& entry)
{
    // A control's sets are cleared when its skin goes and again when they
    // go themselves: an entry with nothing in it has nothing to let go of.
    if (! entry.present && ! entry.ownsContent && entry.image == nullptr && entry.drawable == nullptr
        && entry.sharedDrawable == nullptr && entry.resourceId.isNull())
    {
        entry.isBitmap = false;
        entry.opacity = 1.0f;
        return;
    }

    if (entry.sharedDrawable != nullptr)
        SvgDrawableCache::ReleaseDrawable (entry.sharedDrawable);

    if (entry.ownsContent)
    {
        if (entry.isBitmap && entry.image != nullptr)
        {
            // The order matters: the texture is released while the image it is known by still
            // exists, and the entry's handle must go before the cache is purged, or that handle
            // would keep the picture in use.
            OmbrixGLManager::ReleaseTexture (textureRecord, entry.image.get());
            entry.image.reset();
            juce::ImageCache::releaseUnusedImages();
        }
        else if (! entry.isBitmap && entry.drawable != nullptr && entry.drawable != entry.sharedDrawable)
        {
            // Only for a drawable that the entry alone owns. Deleting a cached one would leave
            // other entries with dangling pointers.
            delete entry.drawable;
        }
    }

    // The store reference goes last, after the picture or drawable made from the resource's bytes
    // has been let go.
    if (! entry.resourceId.isNull())
        if (auto* store = ResourceManager::GetInstance())
            store->ReleaseResource (entry.resourceId);

    // With every field reset, a second clear takes the early return above and releases nothing
    // twice.
    entry.present = false;
    entry.isBitmap = false;
    entry.image.reset();
    entry.ownsContent = false;
    entry.drawable = nullptr;
    entry.sharedDrawable = nullptr;
    entry.opacity = 1.0f;
    entry.resourceId = juce::Uuid::null();
}

void SkinImageSet::Clear()
{
    for (auto& entry : normal)
        ClearEntry (entry);
    for (auto& entry : lowQuality)
        ClearEntry (entry);
    // While both flags are false Draw returns at once, so bounds left from earlier pictures are
    // not used for drawing.
    hasNormal = false;
    hasLowQuality = false;
}

void SkinImageSet::Draw (juce::Graphics& g, int state, bool rotate, float angle,
                         std::optional<juce::Rectangle<int>> destination) const
{
    if (! hasNormal && ! hasLowQuality)
        return;

    // With neither a destination nor an owner this stays empty, and the picture is not visible.
    juce::Rectangle<int> dest;
    if (destination.has_value())
        dest = *destination;
    else if (owner != nullptr)
        dest = owner->getLocalBounds();

    double displayScale = 1.0;
    if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        displayScale = display->scale;

    const ImageEntry* entries = normal;
    juce::Rectangle<int> imageBounds = normalBounds;
    bool forceStretch = false;

    if (hasLowQuality && ! hasNormal)
    {
        entries = lowQuality;
        imageBounds = lowQualityBounds;
    }
    else if (hasLowQuality && hasNormal)
    {
        // The variant is chosen by the size on screen, including any transforms of the parents,
        // and not by the destination, unless there is no owner.
        juce::Rectangle<int> onScreen = owner != nullptr ? owner->localAreaToGlobal (owner->getLocalBounds())
                                                         : dest;
        int width = onScreen.getWidth(), height = onScreen.getHeight();
        if (displayScale != 1.0)
        {
            width = (int) (width * displayScale);
            height = (int) (height * displayScale);
        }
        // Both sides must exceed the low-quality picture. With one of 64 by 64, a 40 by 40 control
        // at display scale 2 covers 80 pixels and takes the normal image; at 1.5 it covers 60 and
        // keeps the low-quality one.
        if (width > lowQualityBounds.getWidth() && height > lowQualityBounds.getHeight())
        {
            // Scales a normal bitmap to the destination even when stretchToFit is off. SVG entries
            // follow stretchToFit alone.
            forceStretch = true;
        }
        else
        {
            entries = lowQuality;
            imageBounds = lowQualityBounds;
        }
    }
    // Replaces only the size that the scale is worked out from; the choice of variant above has
    // already used the real bounds.
    if (useExplicitBounds)
        imageBounds = explicitBounds;

    const int wanted = juce::jlimit (0, 3, state);
    bool overlay = false;
    const ImageEntry* entry = &entries[wanted];
    if (! entry->present)
    {
        entry = &entries[0];
        // Only a missing disabled picture is darkened; missing hover and pushed pictures show the
        // normal one unchanged.
        overlay = wanted == 3;
    }

    // The bounds divide the destination below, so an empty size must not get through.
    if (entry->present && imageBounds.getWidth() > 0 && imageBounds.getHeight() > 0)
    {
        // A destination 60 wide and a picture 40 wide give a factor of 1.5. The two axes are
        // independent, so proportions are not kept.
        const float scaleX = (float) dest.getWidth() / (float) imageBounds.getWidth();
        const float scaleY = (float) dest.getHeight() / (float) imageBounds.getHeight();
        juce::AffineTransform transform;
        if (entry->isBitmap ? (stretchToFit || forceStretch)
                            : (stretchToFit && (scaleX != 1.0f || scaleY != 1.0f)))
            transform = transform.scaled (scaleX, scaleY);
        // Rotation comes after scaling and before the move: the pivot is the centre of the
        // destination measured from its own corner, and would be wrong once the picture had been
        // moved.
        if (rotate)
            transform = transform.rotated (angle, (float) dest.getWidth() * 0.5f, (float) dest.getHeight() * 0.5f);
        if (destination.has_value())
            transform = transform.translated ((float) dest.getX(), (float) dest.getY());

        if (entry->isBitmap)
            g.drawImageTransformed (*entry->image, transform, false);
        else if (entry->drawable != nullptr)
            entry->drawable->draw (g, entry->opacity, transform);
    }

    if (overlay)
    {
        // An alpha of 0x4c is 76 of 255, about 30 percent black.
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x4c));
        // The ellipse keeps the corners around a round control from being darkened.
        if (roundDisabledOverlay)
            g.fillEllipse (dest.toFloat());
        else
            g.fillRect (dest);
    }
}

void SkinImageSet::DrawClipped (juce::Rectangle<int> clip, juce::Graphics& g, float angle,
                                std::optional<juce::Rectangle<int>> destination) const
{
    // Puts the caller's clip region back when the function returns.
    juce::Graphics::ScopedSaveState save (g);
    // The clip only limits what is visible. Scale and position still come from the destination, so
    // a partial clip shows part of the picture and does not squeeze it.
    g.reduceClipRegion (clip);
    Draw (g, 0, false, angle, destination);
}
