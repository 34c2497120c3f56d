#pragma once

// What the generators of the program's built-in modules share: the resources
// tree of a module file with its skins and images, the resource lookup by
// category, and the writing of the module file with the C++ source that
// holds its bytes for the program.

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>
#include <iostream>

namespace ModuleFileParts
{
struct TResources
{
    juce::ValueTree tree { "resources" };
    juce::StringArray ids;

    void Add (const juce::String& id, int kind, const juce::MemoryBlock& data)
    {
        if (ids.contains (id))
            return;
        juce::ValueTree child ("r" + juce::String (ids.size()));
        child.setProperty ("id", id, nullptr);
        child.setProperty ("type", kind, nullptr);
        child.setProperty ("data", data, nullptr);
        tree.appendChild (child, nullptr);
        ids.add (id);
    }

    void AddText (const juce::String& id, const juce::String& text)
    {
        Add (id, 1, juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()));
    }

    // A skin tree and the images its states name.
    void AddSkin (const juce::ValueTree& skin, const juce::File& imageFolder)
    {
        for (const auto& section : skin.getChildWithName ("Sections"))
            for (const auto& state : section)
            {
                const auto imageId = state["ID"].toString();
                const auto file = imageFolder.getChildFile (state["Data"].toString());
                if (imageId.isNotEmpty() && file.existsAsFile())
                {
                    juce::MemoryBlock bytes;
                    file.loadFileAsData (bytes);
                    Add (imageId, 1, bytes);
                }
            }
        juce::MemoryOutputStream data;
        skin.writeToStream (data);
        Add (skin["ID"].toString(), 4, data.getMemoryBlock());
    }
};

// A module skin of one stretched background picture, whose drawing goes into
// the resources under the picture's id.
inline juce::ValueTree PlateSkin (TResources& resources, const juce::String& skinId, const juce::String& imageId,
                                  const juce::String& drawing, const juce::String& fileName)
{
    resources.AddText (imageId, drawing);
    juce::ValueTree skin ("skin");
    skin.setProperty ("ID", skinId, nullptr);
    skin.setProperty ("Name", skinId, nullptr);
    skin.setProperty ("Type", "module", nullptr);
    juce::ValueTree sections ("Sections"), background ("background"), back ("back");
    back.setProperty ("ID", imageId, nullptr);
    back.setProperty ("Type", "image", nullptr);
    back.setProperty ("Data", fileName, nullptr);
    back.setProperty ("Mode", "Stretched", nullptr);
    background.appendChild (back, nullptr);
    sections.appendChild (background, nullptr);
    skin.appendChild (sections, nullptr);
    return skin;
}

// The lookup's child of a category, made when missing.
inline juce::ValueTree Category (juce::ValueTree& lookup, const juce::String& name)
{
    auto child = lookup.getChildWithName (name);
    if (! child.isValid())
    {
        child = juce::ValueTree (name);
        lookup.appendChild (child, nullptr);
    }
    return child;
}

// A built-in skin file added to the resources and named in the lookup.
inline bool AddSkinFile (TResources& resources, juce::ValueTree& lookup, const juce::File& file,
                         const juce::String& category, const juce::String& name, const char* tool)
{
    auto xml = juce::parseXML (file);
    if (xml == nullptr)
    {
        std::cerr << tool << ": cannot read the skin " << file.getFullPathName() << "\n";
        return false;
    }
    const auto skin = juce::ValueTree::fromXml (*xml);
    resources.AddSkin (skin, file.getParentDirectory());
    Category (lookup, category).setProperty (juce::Identifier (name), skin["ID"].toString(), nullptr);
    return true;
}

// The declarations and definitions of <symbol>Data, the bytes, and
// <symbol>Size, their number, as C++ source.
inline juce::String ByteArraySource (const juce::String& symbol, const void* bytes, size_t size)
{
    juce::MemoryOutputStream source;
    source << "extern const unsigned char " << symbol << "Data[];\n"
           << "extern const std::size_t " << symbol << "Size;\n\n"
           << "const unsigned char " << symbol << "Data[] = {";
    const auto* data = static_cast<const juce::uint8*> (bytes);
    for (size_t i = 0; i < size; ++i)
        source << (i % 24 == 0 ? "\n    " : "") << (int) data[i] << ",";
    source << "\n};\n\nconst std::size_t " << symbol << "Size = " << (juce::int64) size << ";\n";
    return source.toString();
}

// Writes the module tree as a module file and as a C++ source that defines
// <symbol>Data and <symbol>Size with its bytes.
inline bool WriteModule (const juce::ValueTree& module, const juce::File& moduleFile, const juce::File& sourceFile,
                         const juce::String& symbol, const char* tool)
{
    juce::MemoryOutputStream bytes;
    module.writeToStream (bytes);
    if (! moduleFile.replaceWithData (bytes.getData(), bytes.getDataSize()))
    {
        std::cerr << tool << ": cannot write " << moduleFile.getFullPathName() << "\n";
        return false;
    }
    juce::MemoryOutputStream source;
    source << "// Generated by " << tool << ". Do not edit.\n"
           << "#include <cstddef>\n\n"
           << ByteArraySource (symbol, bytes.getData(), bytes.getDataSize());
    if (! sourceFile.replaceWithText (source.toString()))
    {
        std::cerr << tool << ": cannot write " << sourceFile.getFullPathName() << "\n";
        return false;
    }
    return true;
}

// The generators' arguments are <jar> <module file> <cpp file> <api level>
// <skins folder>. Reads the jar; 0 when all is well, else the exit status,
// after saying what was wrong.
inline int ReadArguments (int argc, char** argv, const char* tool, juce::MemoryBlock& jar)
{
    if (argc != 6)
    {
        std::cerr << "usage: " << tool << " <jar> <module file> <cpp file> <api level> <skins folder>\n";
        return 2;
    }
    if (! juce::File (argv[1]).loadFileAsData (jar) || jar.getSize() == 0)
    {
        std::cerr << tool << ": cannot read " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
}
