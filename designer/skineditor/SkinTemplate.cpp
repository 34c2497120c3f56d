/*
 * Reads skin templates, interprets the placeholders in their values, and turns a working tree into
 * the two forms that get saved. PrepareProjectTree puts the placeholders back beside the author's
 * values, so that a project can be edited again. ConvertToSkinTree removes the editing marks,
 * replaces id placeholders with fresh ids and registers pictures with the shared ResourceManager.
 * Both change the tree they are given, so a caller that still needs its own tree passes a copy.
 * The resources a conversion used are recorded in TConversionResources and stay there until
 * ReleaseAll or the next conversion with the same record.
 */
#include "designer/skineditor/SkinTemplate.h"

#include "platform/XmlInputCheck.h"
#include "runtime/controls/skins/ResourceManager.h"

namespace
{
    // Marks inside the names of properties and nodes. For a property Width, "_OrigVal_Width" holds
    // the template's placeholder and "DefaultVal_Width" the value entered. The texts are part of
    // the file format, so changing one breaks the reading of existing files.
    const char* const origValMark = "_OrigVal_";
    const char* const defaultValMark = "DefaultVal_";
    const char* const repeatMark = "_RepeatSectionIncrementerFrom";

    // A picture the runtime can draw: the bytes decode as an image or an SVG.
    bool IsPictureFile (const juce::File& file)
    {
        if (! file.existsAsFile() || file.getSize() <= 0)
            return false;
        juce::MemoryBlock bytes;
        if (! file.loadFileAsData (bytes))
            return false;
        // The decoded drawable is thrown away; only whether decoding worked matters here.
        return XmlInputCheck::CreateDrawable (bytes.getData(), bytes.getSize()) != nullptr;
    }

    juce::String LastPathPart (const juce::String& path)
    {
        // Cuts at both separators on every platform: "a/b\knob.png" gives "knob.png". A path that
        // ends in a separator gives an empty name.
        return path.fromLastOccurrenceOf ("/", false, false).fromLastOccurrenceOf ("\\", false, false);
    }

    void ConvertImageEntry (juce::ValueTree& node, SkinTemplate::TConversionResources& resources)
    {
        const auto data = node.getProperty ("Data").toString();
        if (data.isEmpty())
        {
            node.setProperty ("Data", juce::String(), nullptr);
            node.setProperty ("ID", juce::String(), nullptr);
            return;
        }

        auto* store = ResourceManager::GetInstance();
        // A picture the store already knows keeps its id, so entries naming the same file share
        // one resource.
        if (auto found = store->FindResourceByFileName (data))
        {
            node.setProperty ("ID", found->GetId().toString(), nullptr);
            resources.referenced.add (found.get());
        }
        else
        {
            const juce::Uuid id;
            const auto resolved = store->ResolveFileName (data);
            OmbResource::Ptr made;
            if (juce::File::isAbsolutePath (resolved) && IsPictureFile (juce::File (resolved)))
                made = store->AddImageFile (data, id);
            // The entry gets its new id even when no picture could be added; such an id then has
            // no counterpart in the added list.
            node.setProperty ("ID", id.toString(), nullptr);
            if (made != nullptr)
                resources.added.add (made.get());
        }
        const auto absolute = juce::File::isAbsolutePath (data) ? juce::File (data).getFullPathName() : data;
        // Shortened last, because the store lookups above need the full path. "/art/knob.png" is
        // saved as "knob.png".
        node.setProperty ("Data", LastPathPart (absolute), nullptr);
    }

    // The node is a handle to shared data, so the changes show in the caller's tree. Placeholders
    // are resolved first, then the children are converted, then the marked properties go, and a
    // group is dissolved last, when its children are finished.
    void ConvertNode (juce::ValueTree node, SkinTemplate::TConversionResources& resources,
                      const std::function<void (int, int)>& onDefaultSize)
    {
        // Names are collected and removed after the loops, since removing during them would shift
        // the indexes and skip properties.
        juce::Array<juce::Identifier> toRemove;
        juce::String defaultSize;

        for (int i = 0; i < node.getNumProperties(); ++i)
        {
            const auto name = node.getPropertyName (i);
            if (! node.getProperty (name).toString().contains ("{UUID}"))
                continue;

            if (node.hasProperty ("Data") && node.getProperty ("Type").toString() == "image")
                ConvertImageEntry (node, resources);
            else
                node.setProperty (name, juce::Uuid().toString(), nullptr);

            // Reached for nodes with an id placeholder, because others were skipped above. Sizes
            // below 1 or missing become 1: width "120" without a height gives "120,1".
            if (node.hasProperty ("defaultWidth"))
            {
                const int w = juce::jmax (1, node.getProperty ("defaultWidth").toString().getIntValue());
                const int h = juce::jmax (1, node.getProperty ("defaultHeight").toString().getIntValue());
                if (onDefaultSize)
                    onDefaultSize (w, h);
                toRemove.addIfNotAlreadyThere ("defaultWidth");
                toRemove.addIfNotAlreadyThere ("defaultHeight");
                defaultSize = juce::String (w) + "," + juce::String (h);
            }
        }

        for (int i = 0; i < node.getNumProperties(); ++i)
        {
            const auto name = node.getPropertyName (i).toString();
            if (name.contains (defaultValMark) || name.contains (origValMark) || name.contains ("IDEName_")
                || name.contains ("_group_name_"))
                toRemove.addIfNotAlreadyThere (name);
        }

        for (int i = 0; i < node.getNumChildren(); ++i)
        {
            auto child = node.getChild (i);
            if (child.getType().toString().contains (repeatMark))
            {
                // The repeat node is a pattern for instances and does not go into the skin.
                // Stepping back makes the loop visit the sibling that slid into its place.
                node.removeChild (i--, nullptr);
                continue;
            }
            // With four children and a group of three at index 1, the count grows to six and i
            // moves to 3, so the loop goes on with the old third child at 4. The group's children
            // are not converted twice.
            const int countBefore = node.getNumChildren();
            ConvertNode (child, resources, onDefaultSize);
            // A dissolved group put its converted children where it stood.
            if (! child.getParent().isValid())
                i += node.getNumChildren() - countBefore;
        }

        for (const auto& name : toRemove)
            node.removeProperty (name, nullptr);
        if (defaultSize.isNotEmpty())
            node.setProperty ("defaultSize", defaultSize, nullptr);

        auto parent = node.getParent();
        // A group without a parent stays, as there is nowhere to put its children.
        if (node.getType().toString() == "_IDEGroup_" && parent.isValid())
        {
            // The group's children take its place, in document order.
            int at = parent.indexOf (node);
            // Children go in behind the group: with the group at 1 they land at 2, 3 and so on,
            // and move down by one when it is removed. Each is detached first, because a tree can
            // have just one parent.
            while (node.getNumChildren() > 0)
            {
                auto child = node.getChild (0);
                node.removeChild (0, nullptr);
                parent.addChild (child, ++at, nullptr);
            }
            parent.removeChild (node, nullptr);
        }
    }

    juce::String WriteXml (const juce::ValueTree& tree, int lineWrap)
    {
        auto xml = tree.createXml();
        // An invalid tree gives no XML and so an empty text.
        if (xml == nullptr)
            return {};
        juce::XmlElement::TextFormat format;
        format.lineWrapLength = lineWrap;
        format.newLineChars = "\r\n";
        return xml->toString (format);
    }
}

// The first match wins, so a value with both "{UUID}" and "{Text}" counts as uuid. Int, Float and
// Choice are matched without a closing brace, which leaves room for parameters after the word.
SkinTemplate::Placeholder SkinTemplate::FindPlaceholder (const juce::String& value)
{
    if (value.contains ("{UUID}"))  return Placeholder::uuid;
    if (value.contains ("{Int"))    return Placeholder::intValue;
    if (value.contains ("{Float"))  return Placeholder::floatValue;
    if (value.contains ("{Color}")) return Placeholder::colour;
    if (value.contains ("{Text}"))  return Placeholder::text;
    if (value.contains ("{Image}")) return Placeholder::image;
    if (value.contains ("{Choice")) return Placeholder::choice;
    return Placeholder::none;
}

// "{Choice=Left,Right}" gives "Left" and "Right". Without an equals sign the list is empty;
// without a closing brace the last item runs to the end. Spaces around the commas are kept.
juce::StringArray SkinTemplate::ChoiceItems (const juce::String& value)
{
    juce::StringArray items;
    const int equals = value.indexOfChar ('=');
    if (equals < 0)
        return items;
    auto text = value.substring (equals + 1);
    const int close = text.indexOfChar ('}');
    if (close >= 0)
        text = text.substring (0, close);
    items.addTokens (text, ",", {});
    return items;
}

juce::String SkinTemplate::BaseName (const juce::String& path)
{
    const auto name = LastPathPart (path);
    // Only the last extension goes: "Knob.v2.xml" gives "Knob.v2".
    return name.containsChar ('.') ? name.upToLastOccurrenceOf (".", false, false) : name;
}

int SkinTemplate::RepeatStart (const juce::String& nodeName)
{
    if (nodeName.contains ("_RepeatSectionIncrementerFrom1_")) return 1;
    if (nodeName.contains ("_RepeatSectionIncrementerFrom0_")) return 0;
    // -1 marks an ordinary node; 0 is a valid start, which is why IsRepeatNode tests for >= 0.
    return -1;
}

bool SkinTemplate::IsRepeatNode (const juce::ValueTree& node)
{
    return RepeatStart (node.getType().toString()) >= 0;
}

juce::String SkinTemplate::RepeatBaseName (const juce::String& nodeName)
{
    // "Item_RepeatSectionIncrementerFrom1_" gives "Item"; a name without the mark comes back
    // unchanged.
    return nodeName.contains (repeatMark) ? nodeName.upToFirstOccurrenceOf (repeatMark, false, false) : nodeName;
}

juce::ValueTree SkinTemplate::ReadFile (const juce::File& file)
{
    // An empty path, a missing file and a file that does not parse all give an invalid tree, which
    // callers can test with isValid.
    if (file.getFullPathName().isEmpty() || ! file.existsAsFile())
        return {};
    auto xml = XmlInputCheck::Parse (file);
    if (xml == nullptr)
        return {};
    return XmlInputCheck::ToValueTree (*xml);
}

void SkinTemplate::PrepareProjectTree (juce::ValueTree& tree)
{
    for (auto child : tree)
        PrepareProjectTree (child);

    // Collected first and applied afterwards, because setting new properties while walking them
    // would change the list being walked.
    juce::Array<std::pair<juce::Identifier, juce::var>> changes;
    for (int i = 0; i < tree.getNumProperties(); ++i)
    {
        const auto name = tree.getPropertyName (i).toString();
        if (! name.contains (origValMark))
            continue;
        const auto base = name.fromFirstOccurrenceOf (origValMark, false, false);
        // A bare mark names no property, and an Identifier must not be empty.
        if (base.isEmpty())
            continue;
        // Width = "50" with _OrigVal_Width = "{Int}" becomes DefaultVal_Width = "50" and Width =
        // "{Int}". The entered value is read here, before the second change overwrites it.
        changes.add ({ juce::Identifier (defaultValMark + base), tree.getProperty (base).toString() });
        changes.add ({ juce::Identifier (base), tree.getProperty (name).toString() });
    }
    for (const auto& change : changes)
        tree.setProperty (change.first, change.second, nullptr);
}

void SkinTemplate::TConversionResources::ReleaseAll()
{
    auto* store = ResourceManager::GetInstance();
    for (auto* list : { &added, &referenced })
    {
        for (auto* resource : *list)
            store->ReleaseResource (resource->GetId());
        // Emptying the lists keeps a second call from releasing the same resources again.
        list->clear();
    }
}

void SkinTemplate::ConvertToSkinTree (juce::ValueTree& tree, TConversionResources& resources,
                                      const std::function<void (int, int)>& onDefaultSize)
{
    // Gives back what the previous conversion held, even if the new tree turns out to be invalid.
    resources.ReleaseAll();
    if (tree.isValid())
        ConvertNode (tree, resources, onDefaultSize);
}

juce::String SkinTemplate::ProjectText (const juce::ValueTree& projectTree)
{
    // The short wrap length spreads long attribute lists over several lines; SkinText's 10000 in
    // practice keeps an element on one.
    return WriteXml (projectTree, 60);
}

juce::String SkinTemplate::SkinText (const juce::ValueTree& skinTree)
{
    return WriteXml (skinTree, 10000);
}

bool SkinTemplate::IsUsableSkinName (const juce::String& name)
{
    const auto trimmed = name.trim();
    if (trimmed.isEmpty() || trimmed == "." || trimmed == "..")
        return false;
    if (name.containsAnyOf ("/\\"))
        return false;
    // createLegalFileName drops characters it does not allow and shortens long names, so a
    // difference means the name could not be used unchanged. "Knob #2" fails because the # is
    // dropped.
    return juce::File::createLegalFileName (name) == name;
}
