// The open of a project as the designer does it, whole, against the bare
// read of the same file by the program's own reader, for projects of 1,000,
// 4,000 and 20,000 knobs, and of 20,000 sliders and 20,000 text labels (the
// largest size given), measured in the same run:
//
//   project_file_benchmark [rounds] [knobs...]
//
// (the sizes may be given after the rounds, for a profile of one size).
// The designer's side opens a project the designer saved as the open
// command does: the file read whole and checked, then a new module document
// with its module code editor filled from it (the controls' trees and the
// stored source read on threads of their own while the message thread makes
// the palette's real knobs with their components and factory skins), the
// stacking order applied from the stored keys and the constructor code
// regenerated into the editor, until the source names the last knob. The
// bare side is the least any open does: the file read whole into memory and
// its whole tree parsed by the program's bounded reader, on one thread, and
// nothing else. The sides
// alternate, their order swapping every round, so that a change of the
// machine's load reaches both alike. Prints, for each size, the medians in
// milliseconds, the open's time per knob, and the headline ratio: the median
// of the rounds' open / bare read, whose goal is 2 or less at every size of
// knobs.
// A second line for each size gives the median close of the opened document
// (its controls and their components freed; their trees go in slices from
// the message loop after it, untimed) and its time per knob, which stays
// flat from size to size, and the median drain after the open: the time the
// message loop takes, once the open is done, to reach a message posted at
// its end, through whatever the open posted before it. The framework's queue
// takes each message from the front of an array, so a message for each knob
// makes the drain grow with the square of the knobs; its time per knob stays
// flat (and near nothing) when the open posts no message per knob.

#include "ProjectFileFixture.h"
#include "designer/controls/CEditableKnob.h"
#include "designer/module/CModuleProjectReader.h"
#include "platform/ProgramFolders.h"
#include "platform/SlicedRelease.h"
#include "platform/ValueTreeReader.h"
#include "runtime/controls/base/OmbrixComponent.h"
#include "runtime/controls/skins/ResourceManager.h"
#include "runtime/controls/skins/Skin.h"
#include "platform/ProcessAllocator.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{
// The designer's answers that an open asks of the controller: control names
// and the duplicate-id check routed to the module, the shared resource store
// for the skins, and the source-update lock counted as the designer's source
// pane counts it (a control made while a load holds it writes no code).
class TBenchmarkServices : public ProjectTests::TRoutingProjectServices
{
public:
    int sourceLock = 0;
    void AdjustSourceUpdateLock (bool release, const juce::String&) override { sourceLock += release ? -1 : 1; }
    bool IsSourceUpdateLocked() override { return sourceLock > 0; }
    int GetSourceUpdateLockCount() override { return sourceLock; }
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
    ProcessAllocator::MergeFreedBlocksAtOnce();
    const int rounds = argc > 1 ? juce::jmax (1, juce::String (argv[1]).getIntValue()) : 5;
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
    bool failed = false;

    std::vector<int> sizes;
    for (int a = 2; a < argc; ++a)
        if (const int size = juce::String (argv[a]).getIntValue(); size > 0)
            sizes.push_back (size);
    if (sizes.empty())
        sizes = { 1000, 4000, 20000 };

    // Knobs at every size; sliders and text labels, whose property changes
    // once posted a message or more each as they opened, at the largest.
    struct TKind
    {
        int type;
        const char* plural;
        const char* javaClass;
    };
    std::vector<std::pair<TKind, int>> projects;
    for (const int count : sizes)
        projects.push_back ({ { CEditableKnob::typeId, "knobs", "OmbrixKnob" }, count });
    const int largest = *std::max_element (sizes.begin(), sizes.end());
    projects.push_back ({ { 2, "sliders", "OmbrixSlider" }, largest });
    projects.push_back ({ { 25, "labels", "OmbrixLabel" }, largest });

    for (const auto& [kind, count] : projects)
    {
        const auto project = folder.getChildFile ("Large" + juce::String (kind.type) + "-" + juce::String (count) + ".obxm");
        juce::String lastName;
        {
            TDesignerDocument source (temp);
            int skinned = 0;
            // Named in sets, as the reader makes them, so that making the
            // project does not take longer than measuring it.
            source.module->BeginIndexedControlAdding();
            for (int i = 0; i < count; ++i)
            {
                auto* knob = source.module->AddNewControl (kind.type, { (i * 7) % 120, (i * 13) % 300 }, false,
                                                           {}, false, false, true);
                if (auto* panelControl = dynamic_cast<OmbrixComponent*> (knob != nullptr ? knob->GetRuntimeComponent() : nullptr))
                    skinned += kind.type != CEditableKnob::typeId
                               || (panelControl->skin.HasID() && panelControl->skin.GetSectionCount() > 0) ? 1 : 0;
                if (knob != nullptr)
                    lastName = knob->GetVariableName();
            }
            source.module->EndIndexedControlAdding();
            if (source.module->GetControls().size() != count || skinned != count)
            {
                std::printf ("%d %s made, %d with a factory skin, of %d\n", source.module->GetControls().size(), kind.plural, skinned, count);
                failed = true;
            }
            source.module->RegenerateSourceKeepingUserCode (nullptr, nullptr, false);
            if (! source.module->SaveProjectFile (project, false))
            {
                std::printf ("save failed: %s\n", source.module->GetLastProjectFileError().toRawUTF8());
                failed = true;
                continue;
            }
        }

        auto bareRound = [&]
        {
            const auto start = Now();
            const auto tree = CModuleProjectReader::ReadProjectFileTree (project);
            const auto took = Now() - start;
            if (! tree.isValid())
            {
                std::printf ("bare read failed\n");
                failed = true;
            }
            return took;
        };

        std::vector<double> closeMs, drainMs;
        auto openRound = [&]
        {
            const auto start = Now();
            auto opened = std::make_unique<TDesignerDocument> (temp);
            auto& module = *opened->module;
            // The open command checks the file before it replaces the open
            // project, then reads the checked bytes.
            TCheckedProjectFile checked;
            juce::String whyNot;
            if (! CEditableModule::CheckProjectFile (project, checked, &whyNot))
            {
                std::printf ("check failed: %s\n", whyNot.toRawUTF8());
                failed = true;
            }
            else if (! module.LoadFromCheckedProjectFile (checked))
            {
                std::printf ("open failed: %s\n", module.GetLastProjectFileError().toRawUTF8());
                failed = true;
            }
            // The open command's steps after the reader.
            module.ClearSelection (true);
            if (module.ApplyZOrderFromProperties() || ! module.DidLoadWriteWholeConstructor())
                module.RegenerateConstructorCode (true);
            else
                module.UpdateModuleSkinLine (module.GetModuleCodeEditor());
            module.SetLoadingProject (false);
            const auto took = Now() - start;

            const auto text = opened->editor->GetDocument().getAllContent();
            const auto makesLast = text.contains (lastName + " = new " + kind.javaClass + "(");
            if (module.GetControls().size() != count || ! makesLast)
            {
                std::printf ("the open made %d %s, its source %s the last\n", module.GetControls().size(), kind.plural,
                             makesLast ? "makes" : "does not make");
                failed = true;
            }
            // The drain is no part of the open either: what the open left for
            // the message loop, run through before anything posted after it.
            const auto drainStart = Now();
            bool drained = false;
            juce::MessageManager::callAsync ([&drained] { drained = true; });
            while (! drained)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
            drainMs.push_back (Now() - drainStart);
            // Closing the project is no part of the open, and is timed on
            // its own; nor is the read tree, freed beside it, left to free
            // while the other side runs.
            const auto closeStart = Now();
            opened.reset();
            closeMs.push_back (Now() - closeStart);
            ValueTreeReader::WaitForReleasesAside();
            // What the close left to the message loop, as the designer's
            // loop frees it after a close.
            while (SlicedRelease::IsReleasing())
                juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
            return took;
        };

        // One round of each before measuring: the first touches of the skins,
        // the fonts and the file system.
        openRound();
        bareRound();
        closeMs.clear();
        drainMs.clear();

        std::vector<double> openMs, bareMs, ratios;
        for (int round = 0; round < rounds; ++round)
        {
            double open = 0, bare = 0;
            if (round % 2 == 0)
            {
                open = openRound();
                bare = bareRound();
            }
            else
            {
                bare = bareRound();
                open = openRound();
            }
            openMs.push_back (open);
            bareMs.push_back (bare);
            ratios.push_back (open / juce::jmax (0.001, bare));
        }

        std::printf ("%5d %s, file %lld bytes, %d rounds: open %.1f ms (%.0f us each), bare read %.1f ms, "
                     "ratio %.2f%s\n",
                     count, kind.plural, (long long) project.getSize(), rounds, Median (openMs), 1000.0 * Median (openMs) / count,
                     Median (bareMs), Median (ratios), kind.type == CEditableKnob::typeId ? " (goal: 2 or less)" : "");
        // The close has no bare side: freeing what the open made is linear
        // when each control is freed at a cost of its own.
        std::printf ("%5d %s: close %.1f ms (%.1f us each), drain after the open %.1f ms (%.2f us each)\n", count, kind.plural,
                     Median (closeMs), 1000.0 * Median (closeMs) / count, Median (drainMs), 1000.0 * Median (drainMs) / count);
        std::fflush (stdout);
    }

    folder.deleteRecursively();
    return failed ? 1 : 0;
}
