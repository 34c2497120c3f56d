#pragma once

#include "platform/JuceIncludes.h"
#include "platform/ValueTreeReader.h"

// The framework's XML parser, its SVG reader and the trees built from their
// elements all recurse once per level of nesting, and the parser expands the
// entities a document declares without bound: a file nested some thousands of
// levels deep, or an entity that names itself, ends the process on a stack
// overflow, and a huge file or entity takes all memory. XML from outside the
// program (skin files, drawings in projects, resources and settings) is
// measured here first, by scans that build nothing and recurse nowhere, and
// refused with a short reason when it is too large, nested deeper than the
// bounded value tree reader reads, or declares entities that hold markup or
// other entities.
//
// The parse and drawing functions below check, then hand good text to the
// framework; nothing reaches the framework's parser when the check fails.
// Any thread (the drawings, like every component, on the message thread).
namespace XmlInputCheck
{
    // Deepest nesting of elements read: the bounded value tree reader's limit,
    // so that every tree an accepted document makes can also be read back.
    constexpr int maximumDepth = ValueTreeReader::maximumDepth;

    // Largest document read, counting what its entities expand to: far above
    // any skin or drawing, far below what the parsed elements would need in
    // memory at the framework's size per element.
    constexpr size_t maximumBytes = (size_t) 16 * 1024 * 1024;

    // Most different element and attribute names a document holds, and most
    // comparisons of attribute names its elements cost as trees (n (n - 1) / 2
    // for an element of n attributes): the bounded value tree reader's, for
    // the same reasons (the framework's pool of names, the trees' lookups).
    constexpr int maximumNames = ValueTreeReader::maximumNames;
    constexpr juce::int64 maximumAttributePairs = ValueTreeReader::maximumPropertyPairs;

    // Most steps of the SVG reader's work that a drawing may ask beyond its
    // elements (link searches, clip paths drawn again for each element they
    // clip, style look-ups; see CreateSvgDrawable): a few seconds' work.
    constexpr juce::int64 maximumSvgSteps = (juce::int64) 1 << 28;

    // Most pieces a drawing's dashed strokes are cut into (see
    // CreateSvgDrawable): a dotted outline all round a large drawing is some
    // thousands.
    constexpr juce::int64 maximumDashPieces = 200000;

    // Empty when the text may be parsed; otherwise why not, worded to follow
    // "it ", e.g. "nests elements deeper than 128 levels". Text is refused
    // when it is larger than `maximumBytes` (with its entities expanded), when
    // its elements nest deeper than the limit, when it holds more names or
    // attributes than the bounds above allow, and where the framework's
    // parser would read its markup otherwise than a reader of XML (a tag or
    // reference that is not well-formed), since the nesting measured there
    // could differ from what the parser builds, or where the parser would
    // never end (text after a processing instruction inside an element).
    // Comments, processing instructions, CDATA and quoted attribute values
    // hold no elements; a character reference must name a character. A
    // linear scan that builds nothing and recurses nowhere: safe on any input.
    // The names of a text it lets through are held for the process (the
    // framework's pool of names is one for the process): a text is refused
    // too when its new names would bring those held from the texts still in
    // use past `maximumNames`.
    juce::String FindProblem (const juce::String& text, int depthLimit = maximumDepth);

    // The document element of the text, or nullptr (with the reason in
    // `whyNot` when given) when the check refuses it or it does not parse.
    std::unique_ptr<juce::XmlElement> Parse (const juce::String& text, juce::String* whyNot = nullptr);

    // A file's text (read as the framework reads text files: UTF-8, or
    // UTF-16 with a byte-order mark), checked; its size is checked before it
    // is read. Empty, with the reason, when the file cannot be read or the
    // check refuses it: the caller hands only a returned text to the parser.
    juce::String ReadText (const juce::File& file, juce::String* whyNot);

    // The document element of a file's checked text (ReadText, then Parse).
    std::unique_ptr<juce::XmlElement> Parse (const juce::File& file, juce::String* whyNot = nullptr);

    // In place of juce::Drawable::createFromImageData: a picture for image
    // file data (PNG, JPEG, GIF, refused when damaged) or SVG text; nullptr
    // with a reason otherwise.
    // A picture or drawing from outside is tried first (PictureTrial), unless
    // its bytes are built into the program or `name` is the path of one of
    // the program's own files; a refusal is logged under `name` when given.
    std::unique_ptr<juce::Drawable> CreateDrawable (const void* data, size_t size, juce::String* whyNot = nullptr,
                                                    const juce::String& name = {});

    // A drawing of an SVG document (root element svg), from text or a file;
    // nullptr with a reason otherwise. Besides the text, the links between
    // its elements are checked, which the SVG reader follows by recursion:
    // use elements and clip paths that lead back to an element being read,
    // or chain deeper than `maximumDepth`, are refused; so is a drawing whose
    // links, clip paths and styles, each inherited by the elements below it,
    // its transform lists (read at a cost of their length for each of their
    // steps, a gradient's for each shape it fills) and its groups (fitted to
    // all their children as each child comes) ask more than
    // `maximumSvgSteps` of the reader (the reason names which of them). A
    // drawing with dash arrays is read first with them hidden, and refused
    // when its stroked outlines, cut by the shortest pattern of any, would
    // make more than `maximumDashPieces` pieces: the reader cuts them as it
    // reads.
    std::unique_ptr<juce::Drawable> CreateSvgDrawable (const juce::String& text, juce::String* whyNot = nullptr);
    // The same, its refusal logged under the name.
    std::unique_ptr<juce::Drawable> CreateSvgDrawable (const juce::String& text, juce::String* whyNot, const juce::String& name);
    // Empty when the SVG reader may read the element as a drawing; otherwise
    // why not, worded to follow "it ": the checks CreateSvgDrawable makes.
    juce::String FindSvgProblem (const juce::XmlElement& svg);
    // The same for an element that Parse gave (only such an element has been
    // measured): its root must be svg in any namespace, as for the
    // framework's SVG reader; its links are checked.
    std::unique_ptr<juce::Drawable> CreateSvgDrawable (const juce::XmlElement& svg, juce::String* whyNot = nullptr,
                                                       const juce::String& name = {});
    std::unique_ptr<juce::Drawable> CreateSvgDrawable (const juce::File& file, juce::String* whyNot = nullptr);

    // In place of juce::ValueTree::fromXml for a document from outside: a
    // value tree holds no text, so text between the elements (damaged or not
    // meant for the reader) is left out instead of becoming a child that is
    // no tree.
    juce::ValueTree ToValueTree (const juce::XmlElement& element);
}
