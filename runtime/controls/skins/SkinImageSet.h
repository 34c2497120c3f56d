#pragma once

#include "runtime/controls/skins/Skin.h"
#include <optional>

// The images of one skin section for the four control states (normal,
// hover, pushed, disabled), in a normal variant and an optional low-quality
// variant for small on-screen sizes. Bitmaps are shared through the
// framework's image cache, SVG drawables through the SVG drawable cache.
// Every entry that names a resource holds one store reference on it while it
// shows it.
//
// Message thread only.
class OmbrixObjects;

class SkinImageSet
{
public:
    struct ImageEntry
    {
        bool present = false;
        bool isBitmap = false;
        std::unique_ptr<juce::Image> image;
        bool ownsContent = false;
        juce::Drawable* drawable = nullptr;
        juce::Drawable* sharedDrawable = nullptr;
        float opacity = 1.0f;
        juce::Uuid resourceId { juce::Uuid::null() };
    };

    SkinImageSet();
    // With a kind ("jack", "jackplatter"), the built-in images of that kind.
    SkinImageSet (juce::Component* owner, const juce::String& defaultImageKind);
    ~SkinImageSet();

    void SetOwner (juce::Component* newOwner) noexcept { owner = newOwner; }
    // The record whose GL manager gets a texture for each bitmap entry (and
    // gives it up before the entry's image goes). None: no textures.
    void SetTextureRecord (OmbrixObjects* record) noexcept { textureRecord = record; }
    juce::Component* GetOwner() const noexcept { return owner; }

    // Fills the set from a skin section (and its "-low-quality" variant);
    // true when any image was placed.
    bool LoadFromSkin (const Skin& skin, const juce::String& sectionName);
    bool SetImageData (const void* data, int size, int state);
    // `name` is what a refusal of the picture is logged under (the name the
    // module knows it by); none takes the resource's own.
    bool SetImageFromResource (OmbResource* resource, bool normalSet, float opacity, const juce::Uuid& id,
                               const juce::String& name = {});
    bool SetImageFromResourceID (const juce::Uuid& id, bool normalSet, float opacity);
    bool SetNormalImage (const juce::Image& image, const juce::Uuid& id);
    // Bitmap bytes go through the picture check, SVG text through the SVG
    // check; a refused picture is logged under the name (its file, when it
    // has one; a bitmap once) and shows nothing.
    bool SetBitmapEntry (const void* data, int size, int state, bool normalSet, float opacity, const juce::Uuid& id,
                         const juce::String& name = {});
    bool SetSvgEntry (int entryIndex, const void* data, int size, float opacity, const juce::Uuid& id,
                      const juce::String& name = {});
    bool LoadBitmapEntry (ImageEntry& entry, const void* data, int size, const juce::String& name = {});
    bool LoadSvgEntry (ImageEntry& entry, const void* data, int size, const juce::String& name = {});
    bool SetDefaultImages (const juce::String& kind);
    void CopyFrom (const SkinImageSet& other);

    void Clear();
    void ClearEntry (ImageEntry& entry);

    ImageEntry* GetEntries() noexcept { return normal; }
    const ImageEntry& GetEntry (int state, bool normalSet) const { return normalSet ? normal[state & 3] : lowQuality[state & 3]; }

    // Draws the state's image into the destination (the owner's bounds when
    // none); a missing state falls back to normal, a missing disabled image
    // adds a dark overlay.
    void Draw (juce::Graphics& g, int state, bool rotate, float angle,
               std::optional<juce::Rectangle<int>> destination = std::nullopt) const;
    void DrawClipped (juce::Rectangle<int> clip, juce::Graphics& g, float angle,
                      std::optional<juce::Rectangle<int>> destination = std::nullopt) const;

    bool HasNormal() const noexcept { return hasNormal; }
    bool HasLowQuality() const noexcept { return hasLowQuality; }
    // Whether the set has anything to draw: a normal or a low-quality image.
    bool HasImages() const noexcept { return hasNormal || hasLowQuality; }
    juce::Rectangle<int> GetNormalBounds() const noexcept { return normalBounds; }
    juce::Rectangle<int> GetLowQualityBounds() const noexcept { return lowQualityBounds; }

    // The picture of encoded PNG, JPEG or GIF bytes as bitmap entries decode
    // it: checked, decoded once in the process and shared with every entry
    // made from the same bytes. A null image for bytes that are no picture
    // or that the check refuses (its reason, "it ...", goes to whyNot; the
    // refusal is logged the first time, under the name). Any thread.
    static juce::Image DecodePicture (const void* data, int size, const juce::String& name, juce::String* whyNot = nullptr);

    // Hands the decoding of bitmap entries the picture that the encoded bytes
    // hold, so that the next entry made from those bytes takes it without
    // decoding them (a picture that the program has just encoded itself).
    // The picture is copied. Message thread.
    static void KeepDecodedImage (const void* data, int size, const juce::Image& image);

    juce::Rectangle<int> explicitBounds;
    bool useExplicitBounds = false;
    bool stretchToFit = true;
    bool roundDisabledOverlay = false;

private:
    static juce::Rectangle<int> RoundedContentArea (const juce::Drawable& drawable);

    void RequestTextureOf (ImageEntry& entry);

    juce::Component* owner = nullptr;
    OmbrixObjects* textureRecord = nullptr;
    ImageEntry normal[4];
    ImageEntry lowQuality[4];
    juce::Rectangle<int> normalBounds, lowQualityBounds;
    bool hasLowQuality = false;
    bool hasNormal = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SkinImageSet)
};
