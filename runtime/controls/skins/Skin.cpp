/*
 * Loads a skin from an XML file, a tree or a stored resource, and answers questions about its
 * sections, their states and the images those name. A load adopts the tree without copying it,
 * acquires the skin's own record and its state images in the resource store, and notes each
 * acquired id so that Clear can give it back. Skins loaded from one resource can share a
 * SkinReading, whose ready-made lists are used while it is not stale; otherwise the answers come
 * from walking the tree. Copies share the tree too but hold acquisitions of their own.
 */
#include "runtime/controls/skins/Skin.h"
#include "runtime/controls/skins/ResourceManager.h"
#include "platform/UuidText.h"
#include "platform/ValueTreeReader.h"
#include "platform/XmlInputCheck.h"

namespace
{
    const juce::Identifier skinTreeType ("skin");
    const char* const stateNodeNames[] = { "normal", "hover", "pushed", "disabled" };

    // "12px" gives 12; text that starts with anything but a digit, such as "-5", gives 0.
    int LeadingDecimal (const juce::String& text)
    {
        return text.initialSectionContainingOnly ("0123456789").getIntValue();
    }
}

SkinReading::SkinReading (const juce::ValueTree& skinTree)
    : tree (skinTree),
      sections (skinTree.getChildWithName (Skin::keySections)),
      id (UuidText::Parse (skinTree.getProperty (Skin::keyID).toString())),
      name (skinTree.getProperty (Skin::keyName).toString()),
      defaultSize (Skin::ReadDefaultSize (skinTree))
{
    // Repeated ids stay in the list: an image used by two states has to be acquired twice, just as
    // a walk of the tree would do.
    Skin::ForEachStateImageId (sections, [this] (const juce::Uuid& imageId) { stateImageIds.add (imageId); });
    for (const auto& section : sections)
    {
        const auto sectionName = section.getType().toString();
        // The first section of a name wins, as in IndexOfSection. Names and images are added in
        // pairs, so one index serves both lists.
        if (sectionNames.contains (sectionName, false))
            continue;
        sectionNames.add (sectionName);
        sectionImages.push_back (Skin::ReadSectionImages (section));
    }
    tree.addListener (this);
}

SkinReading::~SkinReading()
{
    tree.removeListener (this);
}

const juce::ValueTree& Skin::EmptyTree()
{
    // Made once and shared by every empty record, as a record never writes
    // to its tree: a control holds several skins, most of them empty, and a
    // project of many controls makes and clears thousands of them.
    static const juce::ValueTree empty = []
    {
        juce::ValueTree tree (skinTreeType);
        tree.setProperty ("ID", juce::String::repeatedString ("0", 32), nullptr);
        tree.appendChild (juce::ValueTree ("Sections"), nullptr);
        return tree;
    }();
    return empty;
}

Skin::Skin()
    : tree (EmptyTree()),
      sections (tree.getChild (0))
{
}

Skin::Skin (const Skin& other)
    : Skin()
{
    *this = other;
}

Skin& Skin::operator= (const Skin& other)
{
    if (this != &other)
    {
        Clear();
        tree = other.tree;
        id = other.id;
        name = other.name;
        skinType = other.skinType;
        defaultWidth = other.defaultWidth;
        defaultHeight = other.defaultHeight;
        sections = other.sections;
        reading = other.reading;
        fileTime = 0;
        // The copy takes its own acquisitions, so either skin can be cleared without removing
        // stored records that the other uses.
        RetainResources();
    }
    return *this;
}

Skin::Skin (const juce::ValueTree& skinTree)
{
    LoadFromTree (skinTree);
}

Skin::~Skin()
{
    Clear();
}

// Keeps one entry per acquisition, repeats included, so that Clear releases as often as was
// acquired: an image shared by two states is listed twice and released twice. A null, from a
// lookup or file read that failed, adds nothing.
void Skin::Hold (const OmbResource::Ptr& acquired)
{
    if (acquired != nullptr)
        heldReferences.add (acquired->GetId());
}

// Gives back the acquisitions, last one first. The name, type and default size stay as they were,
// which is why a later load that names no size still has the old one to keep.
void Skin::Clear()
{
    if (id.isNull() && heldReferences.isEmpty())
        return;

    if (auto* store = ResourceManager::GetInstance())
        for (int i = heldReferences.size(); --i >= 0;)
            store->ReleaseResource (heldReferences.getReference (i));
    heldReferences.clear();

    id = juce::Uuid::null();
    // The tree may be shared with a caller, with copies of this record or
    // with the other skins of its resource: only this record's hold on it
    // goes.
    tree = EmptyTree();
    sections = tree.getChild (0);
    reading = nullptr;
}

void Skin::AdoptTree_NoRetain (const juce::ValueTree& skinTree)
{
    tree = skinTree;
    id = UuidText::Parse (tree.getProperty (keyID).toString());
    name = tree.getProperty (keyName).toString();
    ParseDefaultSize();
    sections = tree.getChildWithName (keySections);
}

void Skin::AdoptReading_NoRetain (const SkinReading::Ptr& read)
{
    // What AdoptTree_NoRetain would find in the tree, found once for all.
    tree = read->tree;
    id = read->id;
    name = read->name;
    if (read->defaultSize.has_value())
    {
        defaultWidth = read->defaultSize->x;
        defaultHeight = read->defaultSize->y;
    }
    sections = read->sections;
    reading = read;
}

const SkinReading* Skin::FreshReading() const noexcept
{
    return reading != nullptr && ! reading->IsStale() ? reading.get() : nullptr;
}

// The checks that can refuse a file come before Clear, so a failed load leaves the skin as it was.
// After that the result is true even if some image file cannot be added.
bool Skin::LoadFromFile (const juce::String& path, const juce::Uuid& forcedId)
{
    auto* store = ResourceManager::GetInstance();
    juce::File file;
    if (juce::File::isAbsolutePath (path))
        file = juce::File (path);
    else
    {
        // A relative path is tried in the first search folder only, unlike resource names, which
        // are looked for in all of them.
        auto folders = store->GetSearchFolders();
        auto first = folders.isEmpty() ? juce::String() : folders[0];
        if (juce::File::isAbsolutePath (first))
            file = juce::File (first).getChildFile (path);
    }

    if (file == juce::File() || ! file.existsAsFile())
        return false;

    // The file's XML is checked before it is parsed: a file nested too deep
    // or too large for the parser is refused here, and the other skins load.
    juce::String refusal;
    const auto text = XmlInputCheck::ReadText (file, &refusal);
    if (refusal.isNotEmpty())
    {
        juce::Logger::writeToLog ("Skin file " + file.getFullPathName() + " refused: " + refusal);
        return false;
    }

    juce::XmlDocument document (text);
    auto element = document.getDocumentElement();
    if (element == nullptr || document.getLastParseError().isNotEmpty())
        return false;

    auto loaded = XmlInputCheck::ToValueTree (*element);
    if (! loaded.isValid())
        return false;

    // Cleared before AddResource, because the store keeps the bytes of an id it already has: if
    // this skin was the last user of that id, its old record leaves now and the newly read bytes
    // are stored.
    Clear();
    fileTime = file.getLastModificationTime().toMilliseconds();
    AdoptTree_NoRetain (loaded);
    if (! forcedId.isNull())
        id = forcedId;
    skinType = tree.getProperty ("type").toString().toLowerCase();

    // The record holds the tree's binary form, not the XML text, since OmbResource reads its bytes
    // back as a binary tree.
    juce::MemoryOutputStream bytes;
    tree.writeToStream (bytes);
    Hold (store->AddResource (id, ResourceKindSkin, bytes.getMemoryBlock()));

    for (const auto& section : sections)
        for (const auto& state : section)
        {
            juce::Uuid imageId (state.getProperty (keyID).toString());
            // The data of a state is taken as a file name here. A file that cannot be read gives
            // null, which Hold ignores.
            auto data = state.getProperty (keyData).toString();
            if (data.isNotEmpty())
                Hold (store->AddFileResource (imageId, ResourceKindFromTypeName (state.getProperty (keyType).toString()), data));
        }
    return true;
}

bool Skin::LoadFromTree (const juce::ValueTree& skinTree)
{
    Clear();
    AdoptTree_NoRetain (skinTree);
    RetainResources();
    return ! id.isNull();
}

bool Skin::LoadFromResource (const juce::Uuid& resourceId)
{
    auto resource = ResourceManager::GetInstance()->FindResource (resourceId, false);
    if (resource == nullptr || resource->GetKind() != ResourceKindSkin)
        return false;

    juce::String whyNot;
    auto read = resource->ReadSkin (&whyNot);
    if (read == nullptr)
    {
        juce::Logger::writeToLog ("Skin: resource " + resourceId.toString() + " is not a readable skin: " + whyNot);
        return false;
    }

    // The new reading is already in hand, so a resource that is missing, of another kind or
    // unreadable has left the present skin untouched.
    Clear();
    AdoptReading_NoRetain (read);
    RetainResources();
    return tree.isValid();
}

void Skin::ForEachStateImageId (const juce::ValueTree& skinSections, const std::function<void (const juce::Uuid&)>& visit)
{
    for (const auto& section : skinSections)
        for (const auto& state : section)
        {
            const auto imageId = UuidText::Parse (state.getProperty (keyID).toString());
            if (! imageId.isNull())
                visit (imageId);
        }
}

void Skin::ForEachStateImageId (const std::function<void (const juce::Uuid&)>& visit) const
{
    if (auto* read = FreshReading())
    {
        // The list was gathered by the same walk as the one below, so both ways visit the same ids
        // in the same order, repeats included.
        for (const auto& imageId : read->stateImageIds)
            visit (imageId);
        return;
    }
    ForEachStateImageId (sections, visit);
}

// Acquires only what the store already has; an id it lacks is passed over and nothing is loaded. A
// skin with a null id acquires nothing, not even its images.
void Skin::RetainResources()
{
    if (id.isNull())
        return;
    auto* store = ResourceManager::GetInstance();
    Hold (store->FindResource (id, true));
    ForEachStateImageId ([&] (const juce::Uuid& imageId)
    {
        Hold (store->FindResource (imageId, true));
    });
}

// Collects without acquiring. The array holds bare pointers, so the caller may use them only while
// something keeps the records alive, such as this skin's own acquisitions. A record used by
// several states is listed once.
void Skin::CollectResources (juce::Array<OmbResource*>& out) const
{
    if (id.isNull())
        return;
    auto* store = ResourceManager::GetInstance();
    if (auto own = store->FindResource (id, false))
        out.addIfNotAlreadyThere (own.get());
    ForEachStateImageId ([&] (const juce::Uuid& imageId)
    {
        if (auto image = store->FindResource (imageId, false))
            out.addIfNotAlreadyThere (image.get());
    });
}

void Skin::SaveToTree (juce::ValueTree& target) const
{
    target.setProperty (keyID, IdToText (id), nullptr);
    target.setProperty (keyName, name, nullptr);
    target.setProperty (keyType, skinType, nullptr);
    // A node can have only one parent, so a copy is appended and the skin's own sections stay in
    // its tree.
    target.appendChild (sections.createCopy(), nullptr);
}

juce::var Skin::GetProperty (const juce::String& key) const
{
    return tree.getProperty (key);
}

// An index out of range gives an invalid tree, which has no children and no properties:
// GetStateCount then returns 0 and GetSectionValue an empty value.
juce::ValueTree Skin::GetSection (int index) const
{
    return sections.getChild (index);
}

int Skin::GetSectionCount() const
{
    return sections.getNumChildren();
}

int Skin::GetStateCount (int sectionIndex) const
{
    return GetSection (sectionIndex).getNumChildren();
}

int Skin::IndexOfSection (const juce::String& sectionName) const
{
    for (int i = 0; i < sections.getNumChildren(); ++i)
        if (sections.getChild (i).getType().toString() == sectionName)
            return i;
    return -1;
}

juce::ValueTree Skin::GetSectionNamed (const juce::String& sectionName) const
{
    const int index = IndexOfSection (sectionName);
    return index >= 0 ? GetSection (index) : juce::ValueTree();
}

// Lists the image states packed from index 0, in the order of stateNodeNames whatever their order
// in the tree. With images for normal and pushed only, images[0] has state 0, images[1] has state
// 2 and count is 2. The found flag tells an existing section without images from a missing one.
SkinSectionImages Skin::ReadSectionImages (const juce::ValueTree& section)
{
    SkinSectionImages found;
    found.found = section.isValid();
    if (! found.found)
        return found;

    // The section's states are found in one walk (the first of each name).
    juce::ValueTree states[4];
    for (const auto& child : section)
    {
        const auto type = child.getType().toString();
        for (int state = 0; state < 4; ++state)
            if (! states[state].isValid() && type == stateNodeNames[state])
            {
                states[state] = child;
                break;
            }
    }

    for (int state = 0; state < 4; ++state)
    {
        const auto& stateTree = states[state];
        if (StateResourceType (stateTree) != 1)   // "image"
            continue;
        const auto imageId = StateResourceID (stateTree);
        if (imageId.isNull())
            continue;
        auto& image = found.images[found.count++];
        image.state = state;
        image.id = imageId;
        image.file = stateTree.getProperty (keyData).toString();
    }
    return found;
}

// The result refers either to the shared reading or to scratch, so it is good only while this skin
// keeps that reading and scratch is not reused.
const SkinSectionImages& Skin::GetSectionImages (const juce::String& sectionName, SkinSectionImages& scratch) const
{
    if (auto* read = FreshReading())
    {
        const int index = read->sectionNames.indexOf (sectionName);
        if (index >= 0)
            return read->sectionImages[(size_t) index];
        scratch = {};
        return scratch;
    }
    scratch = ReadSectionImages (GetSectionNamed (sectionName));
    return scratch;
}

juce::String Skin::GetSectionName (int sectionIndex) const
{
    auto section = GetSection (sectionIndex);
    return section.isValid() ? section.getType().toString() : juce::String();
}

juce::ValueTree Skin::GetStateTree (const juce::String& sectionName, const juce::String& stateName) const
{
    if (sectionName.isEmpty() || stateName.isEmpty())
        return {};
    // Compared by text: an identifier made from each name would look it up
    // in the process's string pool at every call, and the controls ask for
    // every state of every section as they take their skins.
    auto childNamed = [] (const juce::ValueTree& parent, const juce::String& type)
    {
        for (const auto& child : parent)
            if (child.getType().toString() == type)
                return child;
        return juce::ValueTree();
    };
    const auto section = childNamed (sections, sectionName);
    return section.isValid() ? childNamed (section, stateName) : juce::ValueTree();
}

juce::var Skin::GetSectionValue (const juce::String& sectionName, const juce::String& stateName, const juce::String& key) const
{
    // An empty key selects the data property, as an Identifier must not be made from empty text.
    return GetStateTree (sectionName, stateName).getProperty (key.isEmpty() ? keyData : juce::Identifier (key));
}

juce::var Skin::GetSectionValue (int sectionIndex, int stateIndex) const
{
    return GetSection (sectionIndex).getChild (stateIndex).getProperty (keyData);
}

int Skin::StateResourceType (const juce::ValueTree& state)
{
    return ResourceTypeFromName (state.getProperty (keyType).toString());
}

juce::Uuid Skin::StateResourceID (const juce::ValueTree& state)
{
    if (! state.hasProperty (keyID))
        return juce::Uuid::null();
    return UuidText::Parse (state.getProperty (keyID).toString());
}

int Skin::HasSectionImage (const juce::String& sectionName, const juce::String& stateName) const
{
    return StateResourceType (GetStateTree (sectionName, stateName));
}

int Skin::HasSectionImage (int sectionIndex, int stateIndex) const
{
    return StateResourceType (GetSection (sectionIndex).getChild (stateIndex));
}

juce::Uuid Skin::GetSectionImageID (const juce::String& sectionName, const juce::String& stateName) const
{
    return StateResourceID (GetStateTree (sectionName, stateName));
}

juce::Uuid Skin::GetSectionImageID (int sectionIndex, int stateIndex) const
{
    return StateResourceID (GetSection (sectionIndex).getChild (stateIndex));
}

// A known name gives its place in ResourceTypeNames; otherwise leading digits count, so "3" gives
// 3, while "7" is out of range and gives 0. Text without leading digits gives 0 too.
int Skin::ResourceTypeFromName (const juce::String& text)
{
    for (int i = 1; i < 5; ++i)
        if (text == ResourceTypeNames[i])
            return i;
    const int value = LeadingDecimal (text);
    return value >= 0 && value <= 4 ? value : 0;
}

// Gives the kind to store, which is numbered differently from the result of ResourceTypeFromName:
// "audio" is kind 5 here, while the other never goes above 4. Digits are not accepted.
int Skin::ResourceKindFromTypeName (const juce::String& text)
{
    if (text == "image") return ResourceKindImageFile;
    if (text == "data")  return ResourceKindData;
    if (text == "audio") return ResourceKindAudio;
    return ResourceKindNone;
}

juce::String Skin::IdToText (const juce::Uuid& value)
{
    return value.toString();
}

// One text with both numbers takes precedence over separate width and height: "320,240" gives 320
// by 240. Text with any other number of parts gives no size at all, and the separate properties
// are not tried.
std::optional<juce::Point<int>> Skin::ReadDefaultSize (const juce::ValueTree& skinTree)
{
    auto text = skinTree.getProperty ("defaultSize").toString();
    if (text.isEmpty())
        text = skinTree.getProperty ("DefaultSize").toString();
    if (text.isEmpty())
        text = skinTree.getProperty ("defaultsize").toString();

    if (text.isNotEmpty())
    {
        juce::StringArray tokens;
        tokens.addTokens (text, ",", "\"");
        if (tokens.size() == 2)
            return juce::Point<int> (LeadingDecimal (tokens[0]), LeadingDecimal (tokens[1]));
        return std::nullopt;
    }

    auto width = skinTree.getProperty ("defaultWidth").toString();
    auto height = skinTree.getProperty ("defaultHeight").toString();
    // The whole text must be digits here, so a width of "640px" gives no size, whereas the comma
    // form reads 640 from it.
    if (width.isNotEmpty() && height.isNotEmpty()
        && width.containsOnly ("0123456789") && height.containsOnly ("0123456789"))
        return juce::Point<int> (width.getIntValue(), height.getIntValue());
    return std::nullopt;
}

void Skin::ParseDefaultSize()
{
    // A tree that names no size keeps the size the record had.
    if (const auto size = ReadDefaultSize (tree))
    {
        defaultWidth = size->x;
        defaultHeight = size->y;
    }
}
