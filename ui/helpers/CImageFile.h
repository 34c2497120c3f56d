#pragma once

#include "platform/JuceIncludes.h"

// What a picture file or block of bytes holds, by its content.
enum ImageKind
{
    imageKindPng = 0,
    imageKindJpg = 1,
    imageKindGif = 2,
    imageKindSvg = 3,
    imageKindNone = 4
};

// One of the author's pictures: a decoded raster image (PNG, JPEG, GIF) or an
// SVG drawing, remembering the file its bytes came from so that saving can
// copy that file instead of encoding again. A load from bytes goes through a
// temporary copy that the holder deletes when it is cleared. Message thread;
// not shared between threads.
class CImageFile
{
public:
    CImageFile();
    ~CImageFile();

    // Drops the picture and deletes the holder's temporary copy, if any.
    void Clear();

    // Loads an absolute path and records it in slot 0 (source) or 1 (temporary
    // copy). False, leaving the holder empty, when the file is not a picture;
    // an SVG file refused as unsafe to parse is logged with the reason.
    bool LoadFromFile (const juce::String& path, int slot);
    void LoadIfAbsolutePath (const juce::String& path);

    // Loads bytes through a temporary copy; a copy whose load fails is deleted.
    // SVG data refused as unsafe to parse is logged with the reason.
    bool LoadFromMemory (const juce::MemoryBlock& bytes);
    bool LoadFromResourceList (const juce::ValueTree& tree, const juce::Identifier& key);

    bool SetImage (const juce::Image& image);
    bool SetDrawable (const juce::Drawable& drawable);
    bool CopyFrom (const CImageFile& other);

    int GetWidth() const;
    int GetHeight() const;
    double GetAspectRatio() const;

    // ".png", ".jpg", ".gif", ".svg", or empty when the holder is empty.
    juce::String GetTypeExtension() const;

    // Writes the picture to a file whose extension chooses the format: a source
    // file of the same extension is copied, otherwise PNG and JPEG are encoded.
    // The destination is replaced only by a complete new file.
    bool SaveToFile (const juce::String& destination) const;

    // Stores the picture's file bytes in the tree's binary property "imageBuffer".
    bool ImportFile (juce::ValueTree tree, juce::UndoManager* undoManager) const;

    int GetType() const { return type; }
    const juce::Image* GetImage() const { return image.get(); }
    const juce::Drawable* GetDrawable() const { return drawable.get(); }
    const juce::String& GetSourcePath() const { return sourcePath; }
    const juce::String& GetTemporaryPath() const { return temporaryPath; }
    int GetCurrentSlot() const { return currentSlot; }

private:
    std::unique_ptr<juce::Image> image;
    std::unique_ptr<juce::Drawable> drawable;
    int type = imageKindNone;
    juce::String sourcePath;
    juce::String temporaryPath;
    juce::uint8 currentSlot = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CImageFile)
};

// The kind of a file by its content; none for an empty path or a missing file.
// Markup is checked (XmlInputCheck) before it is parsed as an SVG drawing;
// when markup is refused, `refusal` (when given) receives the reason.
int DetectImageFileType (const juce::String& path, juce::String* refusal = nullptr);

// The kind of a block of bytes (checked through a temporary file that is deleted).
int DetectImageDataType (const juce::MemoryBlock* bytes, juce::String* refusal = nullptr);

// Width and height of an image file (x and y are 0); 0 x 0 when nothing decodes.
juce::Rectangle<int> GetImageFileDimensions (const juce::String& path);

// The size shrunk to fit the box, keeping its proportions (x and y are 0).
juce::Rectangle<int> ScaleToFit (int width, int height, int maxWidth, int maxHeight);

// File choosers for pictures; empty when cancelled. Message thread only.
juce::String BrowseForImageFile (const juce::String& startFolder, const juce::String& title);
juce::StringArray BrowseForImageFiles (const juce::String& startFolder, const juce::String& title);

// How a file offered as an extra resource is stored: 1 image, 5 audio, 2 other
// binary data (the resource store's kinds).
int GetResourceKindForFile (const juce::String& path);
