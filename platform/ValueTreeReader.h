#pragma once

#include "platform/JuceIncludes.h"

#include <memory>
#include <vector>

// Reads the framework's binary ValueTree format (what juce::ValueTree::
// writeToStream writes) without trusting it. The framework's own reader takes
// every size and count at its word: a damaged or hostile file makes it
// allocate gigabytes, read past the data or recurse until the stack is gone.
// This reader checks each size and count against the bytes that are left,
// refuses nesting deeper than `maximumDepth` and more names or properties
// than `maximumNames` and `maximumPropertyPairs` allow (so that reading time
// grows with the bytes, not with their square), and on any fault returns an
// invalid tree with a short reason that the caller can log.
//
// Good data reads to the same tree as the framework's reader gives. Damaged
// data is refused as a whole: no partial tree is returned. Any thread.
namespace ValueTreeReader
{
    // Deepest nesting of trees inside trees (and arrays inside values) that is
    // read; the files of this program stay far below it.
    constexpr int maximumDepth = 128;

    // Most different names (tree types and property names) one read takes
    // in: each new name enters the framework's process-wide sorted pool of
    // names, at a cost that grows with the pool. Far above what the largest
    // projects and module files hold.
    constexpr int maximumNames = 65536;

    // Most comparisons of property names one read makes: each property a
    // tree is given is looked for among those it already has, so a tree of n
    // properties costs n (n - 1) / 2 of them (the framework's trees do so,
    // whoever reads them). About a second's work: a tree of some 46,000
    // properties, or any number of trees of the few dozen the program writes.
    constexpr juce::int64 maximumPropertyPairs = (juce::int64) 1 << 30;

    // Reads one tree from the start of the bytes; bytes after it are ignored.
    // An invalid tree when the bytes hold none; `whyNot`, when given, then
    // receives the reason (with the byte offset where reading stopped).
    juce::ValueTree Read (const void* data, size_t numBytes, juce::String* whyNot = nullptr);
    juce::ValueTree Read (const juce::MemoryBlock& block, juce::String* whyNot = nullptr);

    // Reads one tree from the stream's current position and leaves the stream
    // just after it. When the stream knows its length, sizes are checked
    // against it; when it does not (a decompressing stream), nothing larger
    // than the bytes actually read is ever allocated.
    juce::ValueTree Read (juce::InputStream& stream, juce::String* whyNot = nullptr);

    // Where a part of a tree's bytes stands: from its first byte to just
    // after its last, with its type where the survey notes it.
    struct TSpan
    {
        size_t start = 0, end = 0;
        juce::Identifier type;
    };

    // A tree's parts as Survey finds them in its bytes.
    struct TTreeSurvey
    {
        juce::Identifier type;                // the top tree's
        size_t end = 0;                       // just after its last byte
        std::vector<TSpan> children;          // the top tree's children, in order, with their types
        int listedChild = -1;                 // the first of them of the listed type, -1 when none is
        std::vector<TSpan> listedChildren;    // that child's own children, in order
    };

    // Checks that the bytes begin with one tree that Read would read (every
    // check Read makes, in the same order, with the same reason when one
    // fails), without building it, and notes where its parts stand, so that
    // they can be read apart, on several threads. A fraction of a read's
    // time: nothing is allocated for what is checked.
    bool Survey (const void* data, size_t numBytes, const juce::Identifier& listedType, TTreeSurvey& survey,
                 juce::String* whyNot = nullptr);

    // A property's value met on a walk, as it stands in the bytes. A text's
    // bytes (checked UTF-8, up to its terminator) stay where they are.
    struct TWalkedValue
    {
        enum class Kind { none, integer, boolean, real, text, other };
        Kind kind = Kind::none;      // none: an empty value (or one of a kind Read leaves empty); other: binary, array or undefined
        juce::int64 number = 0;      // an integer's (32 or 64 bits), a boolean's 0 or 1
        double real = 0;
        const char* text = nullptr;
        size_t textSize = 0;
    };

    // Told what a walk meets, in the order the bytes hold it. Depth 1 is the
    // walked part's own tree; offsets are those of the reader's bytes.
    class TWalker
    {
    public:
        virtual ~TWalker() = default;
        virtual void BeginTree (int depth, const char* type, size_t typeSize, size_t start) = 0;
        virtual void Property (int depth, const char* name, size_t nameSize, const TWalkedValue& value) = 0;
        virtual void EndTree (int depth, size_t end) = 0;
    };

    // Reads the parts of surveyed bytes, which must stay as they are while
    // it reads. A reader makes each name an identifier once however many
    // parts it reads. One thread at a time; readers of the same bytes on
    // several threads are independent.
    class TPartReader
    {
    public:
        TPartReader (const void* data, size_t numBytes);
        ~TPartReader();

        // The tree standing in the span, read as a tree of its own.
        juce::ValueTree Read (const TSpan& span, juce::String* whyNot = nullptr);
        // The top tree, with each of its children at these indices passed
        // over: an empty tree of the child's type stands in its place.
        juce::ValueTree ReadTopLeavingOut (const TTreeSurvey& survey, const std::vector<int>& leftOut,
                                           juce::String* whyNot = nullptr);
        // Walks the tree standing in the span without building it, making
        // every check Read makes: false with Read's reason where Read would
        // refuse it (the walker may have been told of a part by then). Far
        // cheaper than a read where only a few values of a big tree count.
        bool Walk (const TSpan& span, TWalker& walker, juce::String* whyNot = nullptr);

    private:
        struct TImpl;
        std::unique_ptr<TImpl> impl;
        JUCE_DECLARE_NON_COPYABLE (TPartReader)
    };

    // Lets go of a tree on a thread of the process's own, so that the caller
    // goes on at once: freeing a big file's tree takes a good part of the
    // time it took to read. Only the nodes that nothing else holds go there:
    // before handing the tree over, the caller's thread takes out of it every
    // node that another reference or a listener still holds (telling that
    // node its parent went, as dropping the tree would), so the thread frees
    // only what no one can see. The handle is invalid afterwards.
    // Message thread, as the framework's shutdown ends that thread.
    void ReleaseAside (juce::ValueTree& tree);
    // Returns once every tree handed to ReleaseAside so far is freed.
    // Message thread.
    void WaitForReleasesAside();
}
