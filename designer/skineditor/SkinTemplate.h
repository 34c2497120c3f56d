#pragma once

#include "platform/JuceIncludes.h"
#include "runtime/controls/skins/OmbResource.h"

#include <functional>

// The skin template grammar and the two forms a skin is saved in, apart from
// any window: what a placeholder asks for, the items of a choice, the names of
// templates and repeat sections, the skin project form (placeholders kept,
// the author's values as defaults) and the skin form the runtime controls
// read. Message thread (the resource store is shared with Java threads, and
// takes its own lock).
namespace SkinTemplate
{
    // The kinds of placeholder, in the order a value is tested for them.
    enum class Placeholder { none, uuid, intValue, floatValue, colour, text, image, choice };

    // The first placeholder the attribute value holds ("{UUID}", "{Int",
    // "{Float", "{Color}", "{Text}", "{Image}", "{Choice"), none otherwise.
    Placeholder FindPlaceholder (const juce::String& value);

    // The items of a "{Choice" value: the text after the first "=", up to the
    // first "}" after it, split at every comma, untrimmed (empty items kept).
    // No "=" gives no items.
    juce::StringArray ChoiceItems (const juce::String& value);

    // A template's name: the file name of the path without its last extension
    // (both "\" and "/" end a folder).
    juce::String BaseName (const juce::String& path);

    // Repeat nodes: the start number of their instances (0 or 1), -1 for a
    // node that is no repeat node; and the name their instances are built on.
    int RepeatStart (const juce::String& nodeName);
    bool IsRepeatNode (const juce::ValueTree& node);
    juce::String RepeatBaseName (const juce::String& nodeName);

    // Reads a template or skin project from outside: the text is checked
    // before the framework parses it (see platform/XmlInputCheck). An invalid
    // tree when the file is missing, empty, refused or not XML.
    juce::ValueTree ReadFile (const juce::File& file);

    // Project form, in place: every placeholder attribute takes its
    // placeholder text back and its "DefaultVal_" the author's value.
    void PrepareProjectTree (juce::ValueTree& tree);

    // The image resources a conversion found or made, one reference each.
    struct TConversionResources
    {
        juce::ReferenceCountedArray<OmbResource> referenced;
        juce::ReferenceCountedArray<OmbResource> added;

        // Gives every reference back and empties both lists.
        void ReleaseAll();
    };

    // Skin form, in place: fresh ids for "{UUID}", image entries joined to
    // the resource store, "defaultSize" from "defaultWidth"/"defaultHeight"
    // (onDefaultSize hears the size), attributes of the editor removed,
    // repeat nodes dropped and groups dissolved into their parent, keeping
    // document order. Only files that decode as pictures become resources.
    void ConvertToSkinTree (juce::ValueTree& tree, TConversionResources& resources,
                            const std::function<void (int, int)>& onDefaultSize);

    // The texts written: the project in the framework's default XML form
    // (CR LF, attributes wrapped at 60), the skin file unwrapped.
    juce::String ProjectText (const juce::ValueTree& projectTree);
    juce::String SkinText (const juce::ValueTree& skinTree);

    // True when the trimmed name can be a folder and file name as it stands:
    // not empty, no path separator, not "." or "..", and unchanged by the
    // legal-file-name rule.
    bool IsUsableSkinName (const juce::String& name);
}
