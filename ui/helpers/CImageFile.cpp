/*
 * Holds one picture, either raster pixels or an SVG drawing, and moves it between files, memory
 * blocks and value trees. Bytes from memory are written to a temporary file and then take the same
 * road as LoadFromFile, where the content and not the file name decides the kind. Replacing the
 * picture goes through Clear(), which also deletes the temporary copy the holder owns, so at most
 * one of sourcePath and temporaryPath is set. SaveToFile and ImportFile use the bytes of that file
 * where they can and encode the pixels otherwise. The free functions detect kinds, measure and
 * scale sizes, open file choosers and sort files into resource kinds.
 */
#include "ui/helpers/CImageFile.h"
#include "ui/helpers/FileNameHelpers.h"
#include "platform/PlatformFolders.h"
#include "platform/ProgramFolders.h"
#include "platform/ImageDecodeCheck.h"
#include "platform/XmlInputCheck.h"
#include "services/TimeStampLogger.h"

namespace
{
    // Indexed by image kind, so the order must match the kinds DetectImageFileType returns: 0
    // gives ".png", 2 gives ".gif".
    const char* const kindExtensions[] = { ".png", ".jpg", ".gif", ".svg" };

    // The extension from the last full stop after the last separator, or empty.
    juce::String ExtensionOf (const juce::String& path)
    {
        auto separator = path.lastIndexOfChar (juce::File::getSeparatorChar());
        auto dot = path.lastIndexOfChar ('.');
        // The full stop is kept and the case is left as it is. In "/a.b/c" the last full stop (2)
        // lies before the last separator (4), so the result is empty.
        return dot > separator ? path.substring (dot) : juce::String();
    }

    std::unique_ptr<juce::Drawable> LoadSvgDrawable (const juce::File& file)
    {
        return XmlInputCheck::CreateSvgDrawable (file);
    }

    // Whether a stream's first visible character is '<' (past a byte-order
    // mark and white space, in UTF-8 or UTF-16): only such content is taken
    // for markup whose refusal is worth a reason.
    bool StartsWithMarkup (juce::InputStream& in)
    {
        in.setPosition (0);
        char head[64] = {};
        const auto got = in.read (head, (int) sizeof (head));
        for (int i = 0; i < got; ++i)
        {
            const auto c = (unsigned char) head[i];
            if (c == '<')
                return true;
            // Zero bytes are skipped because UTF-16 pairs each plain character with one: in FE FF
            // 00 3C the first three bytes are passed over and the fourth is the '<'.
            if (! (c == 0 || c == 0xef || c == 0xbb || c == 0xbf || c == 0xfe || c == 0xff || juce::CharacterFunctions::isWhitespace ((char) c)))
                return false;
        }
        return false;
    }

    bool CopyThroughTemporary (const juce::File& source, const juce::File& destination)
    {
        // Copying a file over itself counts as done; the file already has the wanted content.
        if (source == destination)
            return true;
        juce::TemporaryFile temporary (destination, juce::TemporaryFile::useHiddenFile);
        // The size check catches a short copy before the target is replaced, so a failed copy
        // leaves the old target in place.
        return source.copyFileTo (temporary.getFile())
               && temporary.getFile().getSize() == source.getSize()
               && temporary.overwriteTargetFileWithTemporary();
    }

    bool EncodeThroughTemporary (const juce::Image& image, juce::ImageFileFormat& format,
                                 const juce::File& destination)
    {
        destination.getParentDirectory().createDirectory();
        // Encoding goes to memory first, so an encoder that fails or yields nothing leaves an
        // existing destination untouched.
        juce::MemoryOutputStream encoded;
        if (! format.writeImageToStream (image, encoded) || encoded.getDataSize() == 0)
            return false;
        return WriteFileThroughTemporary (destination, encoded.getData(), encoded.getDataSize());
    }
}

CImageFile::CImageFile() = default;

// The temporary copy lives no longer than its holder.
CImageFile::~CImageFile()
{
    Clear();
}

void CImageFile::Clear()
{
    image.reset();
    drawable.reset();
    type = imageKindNone;
    // Only temporaryPath is ever deleted. The file in sourcePath belongs to the user and is merely
    // forgotten.
    if (temporaryPath.isNotEmpty() && juce::File::isAbsolutePath (temporaryPath))
    {
        juce::File temporary (temporaryPath);
        if (temporary.existsAsFile())
            temporary.deleteFile();
    }
    sourcePath = {};
    temporaryPath = {};
    currentSlot = 0;
}

// Slot 1 hands the file over to the holder, which deletes it at the next Clear(); with any other
// slot the file is only remembered as the source. The previous picture is gone even when the load
// fails.
bool CImageFile::LoadFromFile (const juce::String& path, int slot)
{
    // Reloading the holder's own temporary copy must not delete it first.
    if (path.isNotEmpty() && path == temporaryPath)
        temporaryPath = {};
    Clear();

    if (! IsAbsolutePath (path))
        return false;
    juce::String refusal;
    auto kind = DetectImageFileType (path, &refusal);
    if (kind == imageKindNone)
    {
        if (refusal.isNotEmpty())
            LogLine ("Image file " + path + " refused: " + refusal);
        return false;
    }
    type = kind;

    juce::File file (path);
    if (kind == imageKindSvg)
    {
        drawable = LoadSvgDrawable (file);
        if (drawable == nullptr)
        {
            type = imageKindNone;
            return false;
        }
    }
    else
    {
        // Damaged and huge pictures are refused (and logged) before the
        // framework's decoder sees them.
        auto decoded = ImageDecodeCheck::Decode (file);
        if (! decoded.isValid())
        {
            Clear();
            return false;
        }
        image = std::make_unique<juce::Image> (decoded);
    }

    // The path is recorded only after the picture has loaded, so a failed load never makes the
    // holder the owner of the file.
    if (slot == 1)
        temporaryPath = path;
    else
        sourcePath = path;
    currentSlot = (juce::uint8) (slot == 1 ? 1 : 0);
    return true;
}

// Unlike LoadFromFile, a path that is not absolute leaves the present picture in place.
void CImageFile::LoadIfAbsolutePath (const juce::String& path)
{
    if (IsAbsolutePath (path))
        LoadFromFile (path, 0);
}

// Writes the bytes out and loads them with slot 1, so the holder owns the copy. The copy carries
// the extension of the detected kind, which lets SaveToFile later match it and copy it unchanged.
bool CImageFile::LoadFromMemory (const juce::MemoryBlock& bytes)
{
    Clear();
    juce::String refusal;
    auto kind = DetectImageDataType (&bytes, &refusal);
    if (kind == imageKindNone)
    {
        if (refusal.isNotEmpty())
            LogLine ("Image data refused: " + refusal);
        return false;
    }

    // In this user's own temporary folder: the copy read back is the one written.
    auto copy = PlatformFolders::NewFileIn (ProgramFolders::GetTempFolder(), "tempImage", kindExtensions[kind]);
    if (copy == juce::File() || ! copy.replaceWithData (bytes.getData(), bytes.getSize()))
    {
        copy.deleteFile();
        return false;
    }

    if (LoadFromFile (copy.getFullPathName(), 1))
        return true;

    // A copy that did not load is not recorded, so it is removed here.
    copy.deleteFile();
    return false;
}

bool CImageFile::LoadFromResourceList (const juce::ValueTree& tree, const juce::Identifier& key)
{
    auto* value = tree.getPropertyPointer (key);
    // Null when the property holds something other than binary data. A missing, non-binary or
    // empty value leaves the present picture as it was.
    auto* bytes = value != nullptr ? value->getBinaryData() : nullptr;
    if (bytes == nullptr || bytes->isEmpty())
        return false;
    return LoadFromMemory (*bytes);
}

bool CImageFile::SetImage (const juce::Image& newImage)
{
    if (! newImage.isValid())
        return false;
    Clear();
    image = std::make_unique<juce::Image> (newImage);
    // Pixels that come without a file count as PNG, the format ImportFile encodes them in. An
    // invalid image was turned away above, before the old picture was cleared.
    type = imageKindPng;
    return true;
}

// The old drawing is freed before the new one is copied, so the argument must not be the drawing
// this holder owns. If the copy fails, the holder ends up empty.
bool CImageFile::SetDrawable (const juce::Drawable& newDrawable)
{
    Clear();
    drawable = newDrawable.createCopy();
    type = drawable != nullptr ? imageKindSvg : imageKindNone;
    return drawable != nullptr;
}

bool CImageFile::CopyFrom (const CImageFile& other)
{
    // Without this test SetDrawable would free the very drawing it is about to copy.
    if (&other == this)
        return true;

    bool copied = false;
    if (other.image != nullptr)
        copied = SetImage (*other.image);
    else if (other.drawable != nullptr)
        copied = SetDrawable (*other.drawable);
    else
        Clear();

    // Set last, because SetImage and SetDrawable clear the paths. The other holder's temporaryPath
    // is not taken over: that file has one owner and goes when the owner clears it.
    if (copied)
        sourcePath = other.sourcePath;
    return copied;
}

int CImageFile::GetWidth() const
{
    if (image != nullptr)
        return image->getWidth();
    // The content area is the drawing's declared area, so an SVG whose shapes fill only a part of
    // it still reports the whole. Fractions are cut off: 24.9 gives 24.
    if (auto* composite = dynamic_cast<juce::DrawableComposite*> (drawable.get()))
        return (int) composite->getContentArea().getWidth();
    if (drawable != nullptr)
        return (int) drawable->getDrawableBounds().getWidth();
    return 0;
}

int CImageFile::GetHeight() const
{
    if (image != nullptr)
        return image->getHeight();
    if (auto* composite = dynamic_cast<juce::DrawableComposite*> (drawable.get()))
        return (int) composite->getContentArea().getHeight();
    if (drawable != nullptr)
        return (int) drawable->getDrawableBounds().getHeight();
    return 0;
}

double CImageFile::GetAspectRatio() const
{
    auto height = GetHeight();
    // Width over height, so 200 x 100 gives 2.0. An empty holder gives 1.0, which avoids a
    // division by zero.
    return height > 0 ? (double) GetWidth() / (double) height : 1.0;
}

juce::String CImageFile::GetTypeExtension() const
{
    return type >= imageKindPng && type <= imageKindSvg ? juce::String (kindExtensions[type]) : juce::String();
}

bool CImageFile::SaveToFile (const juce::String& destination) const
{
    if (destination.isEmpty() || ! juce::File::isAbsolutePath (destination))
        return false;

    auto extension = ExtensionOf (destination);
    bool svg = extension == ".svg";
    bool raster = extension == ".png" || extension == ".jpg" || extension == ".jpeg" || extension == ".gif";
    if (! svg && ! raster)
        return false;
    // A drawing is not turned into pixels here, nor pixels into a drawing. One raster kind may
    // become another, such as a loaded JPEG saved as ".png".
    if (svg != (type == imageKindSvg) || type == imageKindNone)
        return false;

    juce::File target (destination);
    for (auto& candidate : { temporaryPath, sourcePath })
    {
        // Copying keeps the original bytes and avoids a second lossy encoding. The extensions must
        // be equal as text: a ".jpg" source saved as ".jpeg" is encoded again.
        if (candidate.isNotEmpty() && juce::File::isAbsolutePath (candidate)
            && juce::File (candidate).existsAsFile() && ExtensionOf (candidate) == extension)
            return CopyThroughTemporary (juce::File (candidate), target);
    }

    // A drawing has no encoder here, so an SVG is saved only by the copy above.
    if (image == nullptr)
        return false;

    if (extension == ".png")
    {
        juce::PNGImageFormat png;
        return EncodeThroughTemporary (*image, png, target);
    }
    if (extension == ".jpg" || extension == ".jpeg")
    {
        juce::JPEGImageFormat jpeg;
        return EncodeThroughTemporary (*image, jpeg, target);
    }
    return false; // GIF cannot be encoded
}

bool CImageFile::ImportFile (juce::ValueTree tree, juce::UndoManager* undoManager) const
{
    if (type == imageKindNone)
        return false;

    juce::File source;
    // Set only when the file was written here, so that the clean-up below never removes the user's
    // file or the holder's own copy.
    std::unique_ptr<juce::File> madeHere;
    if (sourcePath.isNotEmpty() && juce::File::isAbsolutePath (sourcePath) && juce::File (sourcePath).existsAsFile())
        source = juce::File (sourcePath);
    else if (temporaryPath.isNotEmpty() && juce::File::isAbsolutePath (temporaryPath)
             && juce::File (temporaryPath).existsAsFile())
        source = juce::File (temporaryPath);
    else
    {
        source = PlatformFolders::NewFileIn (ProgramFolders::GetTempFolder(), "tempImage", type == imageKindSvg ? ".svg" : ".png");
        if (source == juce::File() || ! SaveToFile (source.getFullPathName()))
            return false;
        madeHere = std::make_unique<juce::File> (source);
    }

    juce::MemoryBlock bytes;
    // Sizes are compared while the file still exists; an empty or partly read file is not stored.
    bool ok = source.getSize() > 0 && source.loadFileAsData (bytes)
              && (juce::int64) bytes.getSize() == source.getSize();
    if (madeHere != nullptr)
        madeHere->deleteFile();
    if (! ok)
        return false;

    // A ValueTree is a handle to shared data, so the caller's tree changes although it is passed
    // by value.
    tree.setProperty ("imageBuffer", juce::var (std::move (bytes)), undoManager);
    return true;
}

int DetectImageFileType (const juce::String& path, juce::String* refusal)
{
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return imageKindNone;
    juce::File file (path);
    if (! file.existsAsFile())
        return imageKindNone;

    juce::FileInputStream in (file);
    if (! in.openedOk())
        return imageKindNone;

    juce::PNGImageFormat png;
    juce::JPEGImageFormat jpeg;
    juce::GIFImageFormat gif;
    juce::ImageFileFormat* formats[] = { &png, &jpeg, &gif };
    for (int kind = 0; kind < 3; ++kind)
    {
        // Each test reads from the stream, so the next must start again at the first byte.
        in.setPosition (0);
        if (formats[kind]->canUnderstand (in))
            return kind;
    }

    juce::String why;
    if (XmlInputCheck::CreateSvgDrawable (file, &why) != nullptr)
        return imageKindSvg;
    // The reason is handed out only for content that looks like markup; for other files the kind
    // alone is the answer, and refusal stays as the caller set it.
    if (refusal != nullptr && StartsWithMarkup (in))
        *refusal = why;
    return imageKindNone;
}

int DetectImageDataType (const juce::MemoryBlock* bytes, juce::String* refusal)
{
    if (bytes == nullptr)
        return imageKindNone;

    // The detection works on files, so the bytes go into a short-lived one. Its neutral extension
    // does no harm, as the content decides.
    auto probe = PlatformFolders::NewFileIn (ProgramFolders::GetTempFolder(), "imageTypeTest", ".img");
    int kind = imageKindNone;
    if (probe != juce::File() && probe.replaceWithData (bytes->getData(), bytes->getSize()))
        kind = DetectImageFileType (probe.getFullPathName(), refusal);
    probe.deleteFile();
    return kind;
}

juce::Rectangle<int> GetImageFileDimensions (const juce::String& path)
{
    if (DetectImageFileType (path) == imageKindSvg)
    {
        if (auto drawing = LoadSvgDrawable (juce::File (path)))
        {
            auto bounds = drawing->getBounds();
            // A drawing with empty bounds falls through to the raster decoder below.
            if (! bounds.isEmpty())
                return { bounds.getWidth(), bounds.getHeight() };
        }
    }
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return {};
    auto decoded = ImageDecodeCheck::Decode (juce::File (path));
    return decoded.isValid() ? juce::Rectangle<int> (decoded.getWidth(), decoded.getHeight())
                             : juce::Rectangle<int>();
}

juce::Rectangle<int> ScaleToFit (int width, int height, int maxWidth, int maxHeight)
{
    // A picture that already fits keeps its size; nothing is enlarged.
    if (width <= maxWidth && height <= maxHeight)
        return { width, height };
    if (maxWidth <= 0 || maxHeight < 0)
        return {};
    // The larger ratio wins, so both sides fit and the proportions stay. For 400 x 300 in 200 x
    // 200 the ratios are 1.5 and 2, which gives 200 x 150.
    auto ratio = juce::jmax ((double) height / (double) maxHeight, (double) width / (double) maxWidth);
    return { (int) (width / ratio), (int) (height / ratio) };
}

namespace
{
    const char* const imageFilePatterns = "*.jpg;*.jpeg;*.png;*.svg;*.gif";

    juce::File StartFolder (const juce::String& startFolder)
    {
        // juce::File expects an absolute path; any other text gives an empty File, which leaves
        // the starting folder to the chooser.
        return juce::File::isAbsolutePath (startFolder) ? juce::File (startFolder) : juce::File();
    }
}

juce::String BrowseForImageFile (const juce::String& startFolder, const juce::String& title)
{
    juce::FileChooser chooser (title, StartFolder (startFolder), imageFilePatterns, true);
    // Blocks until the user closes the dialog; cancelling gives an empty string.
    if (! chooser.browseForFileToOpen())
        return {};
    auto chosen = chooser.getResult();
    return chosen.existsAsFile() ? chosen.getFullPathName() : juce::String();
}

juce::StringArray BrowseForImageFiles (const juce::String& startFolder, const juce::String& title)
{
    juce::FileChooser chooser (title, StartFolder (startFolder), imageFilePatterns, true);
    juce::StringArray paths;
    if (chooser.browseForMultipleFilesToOpen())
        for (auto& file : chooser.getResults())
            paths.add (file.getFullPathName());
    return paths;
}

// Gives 1 for a picture that really loads, 5 for a file an audio format can open, and 2 for the
// rest. An image extension settles the matter: a damaged ".png" gives 2 and is not tried as audio.
int GetResourceKindForFile (const juce::String& path)
{
    auto extension = ExtensionOf (path);
    if (extension.isEmpty())
        return 2;

    if (extension == ".jpg" || extension == ".jpeg" || extension == ".png" || extension == ".svg"
        || extension == ".gif")
    {
        CImageFile probe;
        // Slot 0 matters: with slot 1 the probe's destructor would delete the user's file.
        if (IsAbsolutePath (path) && probe.LoadFromFile (path, 0))
            return 1;
        return 2;
    }

    if (! juce::File::isAbsolutePath (path))
        return 2;
    juce::File file (path);
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    for (int i = 0; i < formats.getNumKnownFormats(); ++i)
    {
        auto* format = formats.getKnownFormat (i);
        if (! format->canHandleFile (file))
            continue;
        if (auto in = file.createInputStream())
        {
            // The stream passes to the reader; the true makes the format delete it when no reader
            // can be made.
            std::unique_ptr<juce::AudioFormatReader> reader (format->createReaderFor (in.release(), true));
            if (reader != nullptr)
                return 5;
        }
    }
    return 2;
}
