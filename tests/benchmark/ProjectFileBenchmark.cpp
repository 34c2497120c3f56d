// Save and open of a project of 1000 knobs against writing and reading the
// same tree with the framework's bare calls, measured in the same run:
//
//   project_file_benchmark [rounds]
//
// The project side opens as the designer does: a new module document with
// its module code editor, the palette's real knobs with their components
// and factory skins, the source regenerated into the editor. Project and
// bare rounds alternate (the order swaps every round) so that a change of
// the machine's load reaches both sides alike. Prints the medians in
// milliseconds and the headline ratio: the median of the rounds' (save +
// open) / (bare write + read), whose goal is 2 or less.

#include "ProjectFileFixture.h"
#include "designer/controls/CEditableKnob.h"
#include "designer/module/CModuleProjectReader.h"
#include "platform/ProgramFolders.h"
#include "runtime/controls/base/OmbrixComponent.h"
#include "runtime/controls/skins/ResourceManager.h"
#include "runtime/controls/skins/Skin.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{
// The designer's answers that an open asks of the controller: control names
// and the duplicate-id check routed to the module, the shared resource store
// for the skins.
class TBenchmarkServices : public TProjectServices
{
public:
    void MakeDefaultControlNames (CEditableControl* c, juce::String& v, juce::String& n, juce::String& d) override
    {
        if (module != nullptr)
            module->MakeDefaultControlNames (c, v, n, d);
    }
    bool IsControlIdDuplicated (CEditableControl* c) override { return module != nullptr && module->IsControlIdDuplicated (c); }
    bool IsLoadingProject() override { return module != nullptr && module->IsLoadingProject(); }
    ResourceManager* GetResourceManagerShared() override { return ResourceManager::GetInstance(); }
};

using TDesignerDocument = TProjectDocumentWith<TBenchmarkServices, CEditableModule>;

double Median (std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort (values.begin(), values.end());
    const auto middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}

double Now() { return juce::Time::getMillisecondCounterHiRes(); }
}

int main (int argc, char** argv)
{
    const int rounds = argc > 1 ? juce::jmax (1, juce::String (argv[1]).getIntValue()) : 9;
    juce::ScopedJuceInitialiser_GUI framework;

    // The factory knob skins, loaded and kept as the designer's skin library
    // does at start, so that every knob wears its default skin.
    juce::OwnedArray<Skin> knobSkins;
    if (const auto knobs = ProgramFolders::GetFactoryKnobsFolder(); juce::File::isAbsolutePath (knobs))
    {
        ResourceManager::GetInstance()->AddSearchFolder (knobs);
        for (const auto& file : juce::File (knobs).findChildFiles (juce::File::findFiles, true, "*.skin"))
            if (auto skin = std::make_unique<Skin>(); skin->LoadFromFile (file.getFullPathName()))
                knobSkins.add (skin.release());
    }

    const auto folder = juce::File::createTempFile ("project-benchmark");
    folder.createDirectory();
    const auto temp = folder.getChildFile ("temp");
    const auto project = folder.getChildFile ("Large.obxm");
    const auto raw = folder.getChildFile ("Large.tree");

    std::vector<double> saveMs, openMs, projectMs, rawMs, ratios, floorMs, floorRatios;
    bool failed = false;
    {
        TDesignerDocument source (temp);
        int skinned = 0;
        for (int i = 0; i < 1000; ++i)
        {
            auto* knob = source.module->AddNewControl (CEditableKnob::typeId, { (i * 7) % 120, (i * 13) % 300 }, false,
                                                       {}, false, false, true);
            if (auto* panelControl = dynamic_cast<OmbrixComponent*> (knob != nullptr ? knob->GetRuntimeComponent() : nullptr))
                skinned += panelControl->skin.HasID() && panelControl->skin.GetSectionCount() > 0 ? 1 : 0;
        }
        if (source.module->GetControls().size() != 1000)
        {
            std::printf ("only %d knobs were made\n", source.module->GetControls().size());
            failed = true;
        }
        std::printf ("knobs with a factory skin: %d of %d\n", skinned, source.module->GetControls().size());
        source.module->RegenerateSourceKeepingUserCode (nullptr, nullptr, false);

        // The tree the project holds, written and read back by the bare calls
        // through a buffer: the baseline of the headline. Beside it, as a
        // floor, the same tree read whole into memory first, which spares the
        // framework's buffered stream its question for the file's size at
        // every binary value.
        if (! source.module->SaveProjectFile (project, false))
            failed = true;
        const auto tree = CModuleProjectReader::ReadProjectFileTree (project);
        auto bareRound = [&] (bool wholeInMemory)
        {
            const auto start = Now();
            raw.deleteFile();
            {
                juce::FileOutputStream out (raw, 16384);
                tree.writeToStream (out);
            }
            juce::ValueTree back;
            if (wholeInMemory)
            {
                juce::MemoryBlock bytes;
                raw.loadFileAsData (bytes);
                juce::MemoryInputStream in (bytes, false);
                back = juce::ValueTree::readFromStream (in);
            }
            else
            {
                juce::FileInputStream file (raw);
                juce::BufferedInputStream in (file, 16384);
                back = juce::ValueTree::readFromStream (in);
            }
            const auto took = Now() - start;
            if (! back.isValid())
            {
                std::printf ("bare read failed\n");
                failed = true;
            }
            return took;
        };

        auto projectRound = [&] (double& save, double& open)
        {
            auto start = Now();
            if (! source.module->SaveProjectFile (project, false))
            {
                std::printf ("save failed: %s\n", source.module->GetLastProjectFileError().toRawUTF8());
                failed = true;
            }
            save = Now() - start;

            start = Now();
            auto opened = std::make_unique<TDesignerDocument> (temp);
            if (! opened->module->LoadFromProjectFile (project))
            {
                std::printf ("open failed: %s\n", opened->module->GetLastProjectFileError().toRawUTF8());
                failed = true;
            }
            open = Now() - start;
            if (opened->module->GetControls().size() != 1000)
            {
                std::printf ("the open made %d knobs\n", opened->module->GetControls().size());
                failed = true;
            }
            // Closing the project is no part of the open.
            opened.reset();
        };

        // One round of each before measuring: the first touches of the skins,
        // the fonts and the file system.
        {
            double save = 0, open = 0;
            projectRound (save, open);
            bareRound (false);
            bareRound (true);
        }

        for (int round = 0; round < rounds; ++round)
        {
            double save = 0, open = 0, bare = 0, floor = 0;
            if (round % 2 == 0)
            {
                projectRound (save, open);
                bare = bareRound (false);
                floor = bareRound (true);
            }
            else
            {
                floor = bareRound (true);
                bare = bareRound (false);
                projectRound (save, open);
            }
            floorMs.push_back (floor);
            floorRatios.push_back ((save + open) / juce::jmax (0.001, floor));
            saveMs.push_back (save);
            openMs.push_back (open);
            projectMs.push_back (save + open);
            rawMs.push_back (bare);
            ratios.push_back ((save + open) / juce::jmax (0.001, bare));
        }
    }

    std::printf ("project file: %lld bytes, %d rounds (project and bare alternating)\n",
                 (long long) project.getSize(), rounds);
    std::printf ("median save of 1000 knobs: %.1f ms\n", Median (saveMs));
    std::printf ("median open of 1000 knobs (new document, real knobs and skins, source): %.1f ms\n", Median (openMs));
    std::printf ("median project save + open: %.1f ms\n", Median (projectMs));
    std::printf ("median bare tree write + read of the same tree: %.1f ms\n", Median (rawMs));
    std::printf ("median bare write + read with the file read whole into memory first (floor): %.1f ms, ratio %.2f\n",
                 Median (floorMs), Median (floorRatios));
    std::printf ("headline ratio (median of the rounds' save + open / bare): %.2f (goal: 2 or less)\n", Median (ratios));
    folder.deleteRecursively();
    return failed ? 1 : 0;
}
