#pragma once

#include "runtime/controls/skins/OmbResource.h"
#include <optional>
#include <vector>

// The images of one skin section as an image set takes them: in the first
// section of the name, the first state of each of the four state names, and
// of those the states whose resource type is an image and whose id is set,
// in state order.
struct SkinSectionImages
{
    struct Image
    {
        int state = 0;
        juce::Uuid id { juce::Uuid::null() };
        // The state's "Data": the file from which an image missing from the
        // store is read.
        juce::String file;
    };

    // Whether the skin has a section of the name at all.
    bool found = false;
    int count = 0;
    Image images[4];
};

// What a load takes from a stored skin's tree, read once for the resource and
// shared by every skin loaded from it: a project opens hundreds of controls
// that wear the same few skins.
//
// The tree is shared, not copied, so it is read-only for everyone. A write to
// it all the same marks the reading stale: the skins already wearing the tree
// then read it afresh wherever they would have used what was read, and the
// resource gives the next load a new tree from its own parse.
//
// Made by OmbResource under its lock; IsStale may be asked from any thread.
class SkinReading : public juce::ReferenceCountedObject,
                    private juce::ValueTree::Listener
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<SkinReading>;

    // Takes the tree as its own; nobody else may hold it.
    explicit SkinReading (const juce::ValueTree& skinTree);
    ~SkinReading() override;

    bool IsStale() const noexcept { return stale.load(); }

private:
    friend class Skin;

    void MarkStale() noexcept { stale.store (true); }
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { MarkStale(); }
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override { MarkStale(); }
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override { MarkStale(); }
    void valueTreeChildOrderChanged (juce::ValueTree&, int, int) override { MarkStale(); }
    void valueTreeParentChanged (juce::ValueTree&) override { MarkStale(); }

    juce::ValueTree tree, sections;
    juce::Uuid id { juce::Uuid::null() };
    juce::String name;
    std::optional<juce::Point<int>> defaultSize;
    // The ids of the state images a load takes references on, in tree order.
    juce::Array<juce::Uuid> stateImageIds;
    // Each section name's images, for the first section of each name.
    juce::StringArray sectionNames;
    std::vector<SkinSectionImages> sectionImages;
    std::atomic<bool> stale { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SkinReading)
};

// A named set of images for one kind of panel control, arranged in sections
// and, inside each section, in the states "normal", "hover", "pushed" and
// "disabled". The record holds the skin as a "skin" ValueTree; trees are
// shared, never deep-copied, and a record never writes to its tree: the skins
// loaded from one resource all wear that resource's one tree. While loaded it
// keeps one resource-store reference on its own resource and on every image
// its states name.
//
// Message thread only.
class Skin
{
public:
    Skin();
    Skin (const Skin& other);
    Skin& operator= (const Skin& other);
    explicit Skin (const juce::ValueTree& skinTree);
    ~Skin();

    // Loads a skin file (relative names are taken in the store's first search
    // folder). False, with the current skin kept, when the file holds no tree;
    // a file whose XML is refused as unsafe to parse is logged with the reason.
    bool LoadFromFile (const juce::String& path, const juce::Uuid& forcedId = juce::Uuid::null());
    // Adopts the caller's tree (shared); true when the skin has an id.
    bool LoadFromTree (const juce::ValueTree& skinTree);
    // Loads the stored skin resource (kind 4) with that id, wearing the tree
    // the resource shares with every skin loaded from it. A missing or
    // unreadable resource, or one of another kind, gives false and keeps the
    // current skin.
    bool LoadFromResource (const juce::Uuid& resourceId);

    // Writes "ID", "Name", "Type" and a deep copy of the sections.
    void SaveToTree (juce::ValueTree& target) const;
    // Appends the skin's own resource and every image it names, each once.
    void CollectResources (juce::Array<OmbResource*>& out) const;
    // Releases the record's own references and leaves it empty; a tree the
    // record shares with a caller is not touched.
    void Clear();
    // Takes one reference on the skin's resource and on every stored image.
    void RetainResources();

    juce::var GetProperty (const juce::String& key) const;
    const juce::String& GetName() const noexcept { return name; }
    // The name shown for the skin (a built-in skin's translated name); the
    // tree keeps the stored one.
    void SetName (const juce::String& shownName) { name = shownName; }
    const juce::Uuid& GetID() const noexcept     { return id; }
    bool HasID() const noexcept                  { return ! id.isNull(); }
    const juce::String& GetSkinType() const noexcept { return skinType; }
    // A skin carried by a project takes the type the project stored with it.
    void SetSkinType (const juce::String& type) { skinType = type; }
    int GetSectionCount() const;
    int GetStateCount (int sectionIndex) const;
    int IndexOfSection (const juce::String& sectionName) const;
    juce::String GetSectionName (int sectionIndex) const;
    juce::ValueTree GetStateTree (const juce::String& sectionName, const juce::String& stateName) const;
    // The first section of that name, whose states are its children; none
    // (an invalid tree) without one.
    juce::ValueTree GetSectionNamed (const juce::String& sectionName) const;
    // The images of the first section of that name, as an image set shows
    // them: those read with the skin's resource, else the scratch record
    // filled from the tree. Valid while the skin and the scratch record are.
    const SkinSectionImages& GetSectionImages (const juce::String& sectionName, SkinSectionImages& scratch) const;
    // What a state's tree holds (its resource type, as HasSectionImage
    // answers) and the id of its resource (null without one).
    static int StateResourceType (const juce::ValueTree& state);
    static juce::Uuid StateResourceID (const juce::ValueTree& state);

    juce::var GetSectionValue (const juce::String& sectionName, const juce::String& stateName,
                               const juce::String& key = {}) const;
    juce::var GetSectionValue (int sectionIndex, int stateIndex) const;
    int HasSectionImage (const juce::String& sectionName, const juce::String& stateName) const;
    int HasSectionImage (int sectionIndex, int stateIndex) const;
    juce::Uuid GetSectionImageID (const juce::String& sectionName, const juce::String& stateName) const;
    juce::Uuid GetSectionImageID (int sectionIndex, int stateIndex) const;

    // Index in ResourceTypeNames of a "Type" text, else its decimal value
    // when that lies in 0-4, else 0.
    static int ResourceTypeFromName (const juce::String& text);
    // The store kind of a state's "Type": image 1, data 2, audio 5, else 0.
    static int ResourceKindFromTypeName (const juce::String& text);
    // 32 lower-case hex digits without separators.
    static juce::String IdToText (const juce::Uuid& id);

    void ParseDefaultSize();

    const juce::ValueTree& GetTree() const noexcept { return tree; }
    int GetDefaultWidth() const noexcept  { return defaultWidth; }
    int GetDefaultHeight() const noexcept { return defaultHeight; }
    juce::int64 GetFileTime() const noexcept { return fileTime; }

    // Shared by every skin: a control wears several and a module has many.
    static inline const juce::Identifier keyID { "ID" }, keyName { "Name" }, keySections { "Sections" },
                                         keyType { "Type" }, keyData { "Data" };

private:
    friend class SkinReading;

    static const juce::ValueTree& EmptyTree();
    // The size a skin tree names, when it names one in a form that is read.
    static std::optional<juce::Point<int>> ReadDefaultSize (const juce::ValueTree& skinTree);
    static SkinSectionImages ReadSectionImages (const juce::ValueTree& section);
    static void ForEachStateImageId (const juce::ValueTree& skinSections, const std::function<void (const juce::Uuid&)>& visit);
    juce::ValueTree GetSection (int index) const;
    // What was read from the tree when it came from a resource and nobody
    // wrote to it since; null otherwise.
    const SkinReading* FreshReading() const noexcept;
    void ForEachStateImageId (const std::function<void (const juce::Uuid&)>& visit) const;
    void AdoptTree_NoRetain (const juce::ValueTree& skinTree);
    void AdoptReading_NoRetain (const SkinReading::Ptr& read);
    void Hold (const OmbResource::Ptr& acquired);

    juce::ValueTree tree;
    juce::Uuid id { juce::Uuid::null() };
    juce::String name, skinType;
    int defaultWidth = 0, defaultHeight = 0;
    juce::ValueTree sections;
    juce::int64 fileTime = 0;
    // The store references this record took, released exactly by Clear.
    juce::Array<juce::Uuid> heldReferences;
    // Set while the record wears a resource's shared tree.
    SkinReading::Ptr reading;

    JUCE_LEAK_DETECTOR (Skin)
};
