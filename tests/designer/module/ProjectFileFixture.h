#pragma once

#include <functional>

#include "ModuleTestFixture.h"
#include "designer/module/ProjectFileFormat.h"
#include "ui/helpers/CImageFile.h"

// The services a project save and open asks besides the module document's:
// the source pane's taking of a project's source into the module code editor,
// the save preferences, the temporary folder (a folder of the test) and the
// files to delete when the designer closes.
class TProjectServices : public TModuleServices
{
public:
    int compressionLevel = 0;
    bool backups = true;
    juce::File tempFolder;
    juce::StringArray filesToDelete;
    int sourceSets = 0;

    void SetSourceLineProperties (const juce::ValueTree& moduleCode) override
    {
        ++sourceSets;
        if (moduleEditor == nullptr)
            return;
        moduleEditor->ReplaceAllText (moduleCode["MODULE.SOURCE"].toString(), false);
        moduleEditor->GetDocument().ReadLineInfo (moduleCode.getChildWithName ("line properties"));
    }
    int GetCompressionLevel() override { return compressionLevel; }
    bool GetBackupFilesWhenSaving() override { return backups; }
    juce::String GetTempFolder() override { return tempFolder.getFullPathName(); }
    void AddFileToDeleteOnExit (const juce::String& path) override { filesToDelete.add (path); }
    int GetCodeEditorTabSize() override { return tabSize; }
    bool GetCodeEditorUsesTabs() override { return useTabs; }
    // The design view's zoom as an open sets it; -1 until one does.
    float designZoom = -1.0f;
    void SetDesignZoom (float zoom) override { designZoom = zoom; }
};

// A control of the knob kind that the test module's factory makes for every
// known type, so that the reader can rebuild controls from their trees.
class TProjectModule : public CEditableModule
{
public:
    using CEditableModule::CEditableModule;
    using CEditableModule::controls;
    using CEditableModule::codeTree;

protected:
    std::unique_ptr<CEditableControl> MakeControlOfType (int controlType) override
    {
        if (controlType != 1)
            return nullptr;
        // Numbered by the factory; a control read from a project takes the
        // stored names instead.
        return std::make_unique<TTestControl> (GetGlobalsServer(), "knob" + juce::String (++made), 0, 0);
    }

private:
    int made = 0;
};

// One open project: services (of the given kind), module code editor and
// module (the fixture's, or one making the palette's real controls).
template <class Services, class Module = TProjectModule>
struct TProjectDocumentWith
{
    Services services;
    std::unique_ptr<CCodeEditor> editor;
    std::unique_ptr<Module> module;

    explicit TProjectDocumentWith (const juce::File& tempFolder)
    {
        services.tempFolder = tempFolder;
        tempFolder.createDirectory();
        editor = std::make_unique<CCodeEditor> (&services);
        services.moduleEditor = editor.get();
        module = std::make_unique<Module> (nullptr, &services);
        services.module = module.get();
        editor->ReplaceAllText ({}, false);
        module->GenerateModuleSource (editor.get(), nullptr, false);
    }

    ~TProjectDocumentWith()
    {
        services.module = nullptr;
        module.reset();
        services.moduleEditor = nullptr;
        editor.reset();
    }

    juce::String Text() const { return editor->GetDocument().getAllContent(); }

    CEditableControl* AddKnob (juce::Point<int> at)
    {
        return module->AddNewControl (1, at, false, {}, false, false, true);
    }
};

using TProjectDocument = TProjectDocumentWith<TProjectServices>;

namespace ProjectTests
{
// The designer's answers that reach the module while controls are made:
// default names and the duplicate-id check, routed as the controller does.
class TRoutingProjectServices : public TProjectServices
{
public:
    void MakeDefaultControlNames (CEditableControl* c, juce::String& v, juce::String& n, juce::String& d) override
    {
        if (module != nullptr)
            module->MakeDefaultControlNames (c, v, n, d);
    }
    int TakeNextControlNumber (int type) override { return module != nullptr ? module->TakeNextControlNumber (type) : 1; }
    bool IsControlIdDuplicated (CEditableControl* c) override { return module != nullptr && module->IsControlIdDuplicated (c); }
    bool IsLoadingProject() override { return module != nullptr && module->IsLoadingProject(); }
    // The skin library's names, for the tests that wear skins.
    juce::String GetSkinNameForUUID (const juce::Uuid& id) override { return skinName != nullptr ? skinName (id) : juce::String(); }
    std::function<juce::String (const juce::Uuid&)> skinName;
};
}

namespace ProjectTests
{
// The tree a project file holds, read the framework's way (plain or zipped).
// The file is read once and parsed from memory: a zip reader opened on a
// plain tree file searches all of it for a directory, and a tree read
// straight from a file asks the system for each byte on its own.
inline juce::ValueTree ReadFileTree (const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes))
        return {};
    const auto* start = static_cast<const char*> (bytes.getData());
    if (bytes.getSize() >= 4 && start[0] == 'P' && start[1] == 'K' && start[2] == 3 && start[3] == 4)
    {
        juce::MemoryInputStream source (bytes, false);
        juce::ZipFile zip (source);
        if (zip.getNumEntries() > 0)
        {
            std::unique_ptr<juce::InputStream> entry (zip.createStreamForEntry (0));
            juce::MemoryBlock unpacked;
            if (entry != nullptr)
                entry->readIntoMemoryBlock (unpacked);
            return juce::ValueTree::readFromData (unpacked.getData(), unpacked.getSize());
        }
    }
    return juce::ValueTree::readFromData (bytes.getData(), bytes.getSize());
}

inline juce::File MakePng (const juce::File& file, int w, int h, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);
    g.fillAll (colour);
    g.setColour (juce::Colours::white);
    g.fillRect (0, 0, w / 2, h / 3);
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
    return file;
}

inline juce::File MakeSvg (const juce::File& file, int w, int h)
{
    file.replaceWithText ("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + juce::String (w) + "\" height=\""
                          + juce::String (h) + "\"><rect x=\"0\" y=\"0\" width=\"" + juce::String (w)
                          + "\" height=\"" + juce::String (h / 2) + "\" fill=\"#3060c0\"/></svg>");
    return file;
}
}
