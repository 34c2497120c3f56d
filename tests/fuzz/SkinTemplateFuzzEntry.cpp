// Fuzz entry point of the skin editor's reader, in the form coverage fuzzers
// call: any bytes are written as a skin project, opened by a skin editor
// (rows built, preview made), and converted to the project and skin forms.
// The process stops on a broken promise.

#include "designer/controls/CDesignerPrompts.h"
#include "designer/skineditor/SkinEditor.h"
#include "runtime/controls/skins/ResourceManager.h"

#include <cstdio>
#include <cstdlib>

namespace
{
    // Does not return, so the checks below need no early exit. Aborting, not returning a code, is
    // what makes a fuzzer record the input as a crash.
    [[noreturn]] void TemplateReaderBroken (const char* promise)
    {
        std::fprintf (stderr, "skin template reading broke its promise: %s\n", promise);
        std::abort();
    }

    // Every question is answered at once and nothing is shown.
    struct QuietPrompts : public CDesignerPrompts
    {
        bool AskYesNo (const juce::String&, const juce::String&) override { return false; }
        int AskYesNoCancel (const juce::String&, const juce::String&) override { return 2; }
        void ShowInformation (const juce::String&, const juce::String&) override {}
        void ShowWarning (const juce::String&, const juce::String&) override {}
        int ShowMenu (const juce::PopupMenu&, juce::Component*) override { return 0; }
        // Neither callback is run, so a colour question changes nothing and leaves nothing pending
        // for a later input.
        void ChooseColour (const juce::String&, juce::Colour, bool, std::function<void (juce::Colour)>,
                           std::function<void (juce::Colour)>) override {}
        juce::File ChooseFileToOpen (const juce::String&, const juce::File&, const juce::String&) override { return {}; }
    };

    // While this is the current logger, text sent through juce::Logger is dropped.
    struct SilentLogger : public juce::Logger
    {
        void logMessage (const juce::String&) override {}
    };

    struct EditorBench
    {
        EditorBench()
        {
            // JUCE keeps only a bare pointer here, so the destructor must take the logger back
            // before this member goes.
            juce::Logger::setCurrentLogger (&logger);
            juce::MessageManager::getInstance();
            // createTempFile only picks an unused name. The folder itself comes into being with
            // the first createDirectory below, which makes missing parents too.
            folder = juce::File::createTempFile ("skin-template-fuzz");
            folder.getChildFile ("templates").createDirectory();
            folder.getChildFile ("skins").createDirectory();
            // Installed before the editor is built, so a question asked during its construction is
            // answered quietly as well.
            CDesignerPrompts::Install (&prompts);
            editor = std::make_unique<SkinEditor> (nullptr, nullptr);
            editor->SetFolders (folder.getChildFile ("templates"), folder.getChildFile ("skins"));
            emptySkin = folder.getChildFile ("empty.skintemplate");
            emptySkin.replaceWithText ("<skin/>");
        }
        // The editor goes first, while the prompts, the resource manager and the folder it was
        // given still exist. The logger is taken back last, so messages from the earlier steps
        // stay silent.
        ~EditorBench()
        {
            editor.reset();
            CDesignerPrompts::Install (nullptr);
            ResourceManager::DeleteInstance();
            folder.deleteRecursively();
            juce::Logger::setCurrentLogger (nullptr);
        }
        SilentLogger logger;
        QuietPrompts prompts;
        juce::File folder, emptySkin;
        std::unique_ptr<SkinEditor> editor;
    };

    // Searches depth first and stops at the first hit. Only type and property names count, not
    // values: a property named "IDEName_a7" gives true, while one named "Name" with the value
    // "IDEName_a7" does not.
    bool HoldsEditorParts (const juce::ValueTree& tree)
    {
        const auto type = tree.getType().toString();
        if (type == "_IDEGroup_" || type.contains ("_RepeatSectionIncrementerFrom"))
            return true;
        for (int i = 0; i < tree.getNumProperties(); ++i)
        {
            const auto name = tree.getPropertyName (i).toString();
            if (name.contains ("DefaultVal_") || name.contains ("_OrigVal_") || name.contains ("IDEName_")
                || name.contains ("_group_name_"))
                return true;
        }
        for (const auto& child : tree)
            if (HoldsEditorParts (child))
                return true;
        return false;
    }
}

namespace
{
    // Made on the first input and ended by SkinTemplateFuzzEnd, while the
    // process-wide records that the preview controls use still exist.
    std::unique_ptr<EditorBench> editorBench;
}

extern "C" void SkinTemplateFuzzEnd()
{
    // Does nothing if no input ever ran. An input after this call would build a new bench.
    editorBench.reset();
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (editorBench == nullptr)
        editorBench = std::make_unique<EditorBench>();
    auto& bench = *editorBench;
    const auto file = bench.folder.getChildFile ("fuzz.skinproject");
    // For size 0 JUCE deletes the file and reports success, so an empty input has the editor open
    // a path where no file is.
    if (! file.replaceWithData (data, size))
        TemplateReaderBroken ("the project file can be written");

    // Each input starts from the same small tree, not from what the last
    // one left behind.
    auto& editor = *bench.editor;
    editor.Clear();
    editor.LoadTemplate (bench.emptySkin);
    // Comparing ValueTrees with != asks whether they are the same node, not whether their contents
    // match. A refused file must therefore leave this very tree in place, and an equal copy would
    // not pass.
    const auto before = editor.GetWorkingTree();
    editor.LoadTemplate (file);
    // Read a second time, apart from the editor, to learn whether the file holds a tree at all.
    const auto loaded = SkinTemplate::ReadFile (file);
    if (! loaded.isValid() && editor.GetWorkingTree() != before)
        TemplateReaderBroken ("a file that does not read leaves the working tree");

    // Each conversion gets its own deep copy, because a plain ValueTree assignment shares the node
    // and the project form's changes would reach the skin form and the preview.
    auto project = editor.GetWorkingTree().createCopy();
    editor.PrepareProjectTree (project);
    if (project.isValid() && SkinTemplate::ProjectText (project).isEmpty())
        TemplateReaderBroken ("a project form can be written");

    auto skin = editor.GetWorkingTree().createCopy();
    editor.ConvertToSkinTree (skin);
    if (skin.isValid() && HoldsEditorParts (skin))
        TemplateReaderBroken ("the skin form holds none of the editor's parts");

    editor.RefreshPreview();
    editor.ReleasePreviewResources();
    // Sizes are not negative, so a sum of 0 means both lists are empty.
    if (editor.GetConversionResources().added.size() + editor.GetConversionResources().referenced.size() != 0)
        TemplateReaderBroken ("released resources are gone from the lists");
    return 0;
}
