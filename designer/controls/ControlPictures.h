#pragma once

#include "platform/JuceIncludes.h"

class CGlobalsServer;

// Keys of a picture the image control and every animation frame keep.
namespace PictureKeys
{
    extern const juce::Identifier imageFileName;      // "imageFileName": the resource name the code uses
    extern const juce::Identifier imageFullPath;      // "imageFullPath"
    extern const juce::Identifier imageUUID;          // "imageUUID": 32 hex digits
    extern const juce::Identifier imageBuffer;        // "imageBuffer": the file's bytes
    extern const juce::Identifier aspectRatio;        // "aspectRatio"
    extern const juce::Identifier undoSetImageBegin;  // "undoSetImageBegin"
    extern const juce::Identifier undoSetImageEnd;    // "undoSetImageEnd"
}

// Pictures of the image and animation controls: stored as the file's bytes
// in the control tree, registered with the module as image resources from
// those bytes (never from a temporary copy), and named in the generated code
// by the author's file name.
namespace ControlPictures
{
    // The pixel size of picture bytes (PNG, JPEG, GIF or SVG); false when
    // they do not decode. Damaged and huge pictures are refused before the
    // framework decodes them, logged under the name (the picture's file).
    bool Decode (const juce::MemoryBlock& bytes, int& width, int& height, const juce::String& name = {});

    // Whether the bytes are in a picture trial that has not answered yet: a
    // control keeps them and shows them once it has (PicturesTried).
    bool IsBeingTried (const juce::MemoryBlock& bytes);

    // The file name part of a path.
    juce::String FileNamePart (const juce::String& path);

    // The name the module should know the picture by: the given file name,
    // unless the module already names different content so; then the first
    // free "stem (n).ext", n from 2. A name whose resource holds the same
    // bytes is shared.
    juce::String MakeDistinctResourceName (CGlobalsServer* server, const juce::String& fileName,
                                           const juce::MemoryBlock& bytes);

    // Stores the bytes as an image resource under a fresh id and registers
    // the name with the module; the new id (null without a resource store).
    juce::Uuid RegisterPicture (CGlobalsServer* server, const juce::String& name, const juce::MemoryBlock& bytes);

    // Gives one acquisition of the resource back; nothing for a zero id.
    void ReleasePicture (CGlobalsServer* server, const juce::String& idText);

    // The picture's size fitted into the module (kept when it fits; 0 x 0
    // for a module without width).
    juce::Point<int> FitIntoModule (CGlobalsServer* server, int width, int height);

    // Tells the author that the file is no picture, unless undo is
    // suspended (bulk work shows no alerts).
    void WarnNotAPicture (CGlobalsServer* server, const juce::String& path);
}

//==============================================================================
// The image resources a control holds for its pictures: one acquisition per
// picture. Sync acquires the picture of every tree given (a picture whose
// resource has gone, after an undo for instance, is stored again from the
// tree's own bytes under a fresh id, written into the tree without undo),
// registers each name with the module, shows nothing itself, and then gives
// back what was held before.
class CPictureHolds
{
public:
    CPictureHolds() = default;
    ~CPictureHolds() = default;

    // The ids now held, one per tree that has a picture, in order.
    juce::Array<juce::Uuid> Sync (CGlobalsServer* server, const juce::Array<juce::ValueTree>& pictures);
    void ReleaseAll (CGlobalsServer* server);
    const juce::Array<juce::Uuid>& GetHeld() const noexcept { return held; }

private:
    juce::Array<juce::Uuid> held;

    JUCE_DECLARE_NON_COPYABLE (CPictureHolds)
};
