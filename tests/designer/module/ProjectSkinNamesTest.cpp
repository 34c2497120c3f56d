#include "ProjectFileFixture.h"
#include "designer/controls/CEditableKnob.h"
#include "runtime/controls/skins/ResourceManager.h"
#include "runtime/controls/skins/Skin.h"

namespace
{
    const juce::String orangeRingId = "ad9307a8d6cc76183716ed7129dc3b4d";

    // The designer's answers about skins: the skins it has installed first,
    // then the names the open module has registered, as the skin library does.
    class TSkinNameServices : public TProjectServices
    {
    public:
        std::map<juce::String, juce::String> installedNames;   // id text -> name

        ResourceManager* GetResourceManagerShared() override { return ResourceManager::GetInstance(); }
        juce::String GetSkinNameForUUID (const juce::Uuid& id) override
        {
            auto found = installedNames.find (id.toString());
            if (found != installedNames.end())
                return found->second;
            return module != nullptr ? module->FindResourceNameForId (id.toString()) : juce::String();
        }
    };

    // One open project whose module makes the real controls.
    using TRealControlsDocument = TProjectDocumentWith<TSkinNameServices, CEditableModule>;

    juce::File RingsTestFolder()
    {
        auto folder = TestSupport::GetTestRoot().getChildFile ("project-skin-names");
        folder.createDirectory();
        return folder;
    }
}

// A knob's ring goes into the project's skin list with its name and type, so
// that a designer without that skin registers it on opening and the knob
// wears it there.
TEST (ProjectSkinNames, ARingSkinTravelsWithTheProject)
{
    const auto rings = TestSupport::GetBuiltCommonData().getChildFile ("Ombrix Trellane/resources/knobs/rings");
    auto* store = ResourceManager::GetInstance();
    const auto project = RingsTestFolder().getChildFile ("ringed.obxm");

    {
        store->AddSearchFolder (rings.getFullPathName());
        Skin ring;
        bool loaded = false;
        for (auto& file : rings.findChildFiles (juce::File::findFiles, false, "*.skin"))
            if (file.loadFileAsString().contains (orangeRingId))
                loaded = ring.LoadFromFile (file.getFullPathName());
        ASSERT_TRUE (loaded);

        TRealControlsDocument doc (RingsTestFolder().getChildFile ("temp"));
        doc.services.installedNames[orangeRingId] = "Orange Ring";
        auto* knob = dynamic_cast<CEditableKnob*> (doc.module->AddNewControl (CEditableKnob::typeId, { 30, 30 }, false,
                                                                              {}, false, false, true));
        ASSERT_NE (knob, nullptr);
        knob->GetControlTree().setProperty (KnobKeys::hasKnobRing, true, nullptr);
        knob->GetControlTree().setProperty (KnobKeys::knobRingUUID, orangeRingId, nullptr);
        ASSERT_EQ (knob->GetNumExtraSkins(), 1);
        ASSERT_TRUE (doc.module->SaveProjectFile (project, false)) << doc.module->GetLastProjectFileError();
    }

    const auto stored = ProjectTests::ReadFileTree (project).getChildWithName (ProjectFileFormat::skinNames);
    const auto use = stored.getChildWithName (orangeRingId);
    ASSERT_TRUE (use.isValid()) << stored.toXmlString();
    EXPECT_EQ (use[ProjectFileFormat::skinUseId].toString(), orangeRingId);
    EXPECT_EQ (use[ProjectFileFormat::skinUseName].toString(), "Orange Ring");
    EXPECT_EQ (use[ProjectFileFormat::skinUseType].toString(), "dial-ring");

    // Another designer: the skin is neither installed nor in the store.
    const juce::Uuid ringId (orangeRingId);
    while (store->FindResource (ringId, false) != nullptr)
        store->ReleaseResource (ringId);
    ASSERT_EQ (store->FindResource (ringId, false), nullptr);

    TRealControlsDocument opened (RingsTestFolder().getChildFile ("temp2"));
    ASSERT_TRUE (opened.module->LoadFromProjectFile (project));
    EXPECT_EQ (opened.module->FindResourceID ("Orange Ring", "dial-ring"), ringId);
    EXPECT_NE (store->FindResource (ringId, false), nullptr) << "the ring comes with the project's resources";
    ASSERT_EQ (opened.module->GetControls().size(), 1);
    juce::String idText, name, type;
    ASSERT_TRUE (opened.module->GetControls()[0]->GetExtraSkinInfo (0, idText, name, type));
    EXPECT_EQ (idText + "|" + name + "|" + type, orangeRingId + "|Orange Ring|dial-ring");
}
