#include "app/shell_window/ProjectWindowFixture.h"
#include "app/shell/CommandIds.h"
#include "platform/ProgramFolders.h"
#include "designer/controls/CDesignerPrompts.h"
#include "designer/controls/CEditableKnob.h"
#include "designer/module/CPropertiesPane.h"
#include "designer/skineditor/SkinEditor.h"
#include "runtime/controls/skins/Skin.h"

namespace
{
    // Answers the skin editor's questions at once, as an author who saves.
    class TSkinEditorAnswers : public CDesignerPrompts
    {
    public:
        juce::StringArray informed;
        bool AskYesNo (const juce::String&, const juce::String&) override { return true; }
        int AskYesNoCancel (const juce::String&, const juce::String&) override { return 2; }
        void ShowInformation (const juce::String& t, const juce::String&) override { informed.add (t); }
        void ShowWarning (const juce::String&, const juce::String&) override {}
        int ShowMenu (const juce::PopupMenu&, juce::Component*) override { return 0; }
        void ChooseColour (const juce::String&, juce::Colour, bool, std::function<void (juce::Colour)>,
                           std::function<void (juce::Colour)>) override {}
        juce::File ChooseFileToOpen (const juce::String&, const juce::File&, const juce::String&) override { return file; }
        juce::File file;
    };
}

// Edit > Skin Editor opens the editor over the designer; a skin saved there
// joins the knob's skin list, and closing the editor afterwards shows the
// current control afresh.
TEST_F (ProjectWindowTest, SkinEditorCommandSavesASkinThatJoinsTheSkinLists)
{
    auto& controller = Controller();
    TSkinEditorAnswers answers;
    ScopedDesignerPrompts installed (answers);
    auto* knob = AddKnob (20, 30);
    ASSERT_NE (knob, nullptr);

    ASSERT_TRUE (controller.PerformMenuItem (CommandIds::editSkinEditor));
    auto* editor = controller.GetSkinEditor();
    ASSERT_NE (editor, nullptr);
    ASSERT_NE (editor->GetDialogWindow(), nullptr);
    EXPECT_TRUE (editor->GetDialogWindow()->isCurrentlyModal());

    answers.file = juce::File (ProgramFolders::GetFactoryTemplatesFolder()).getChildFile ("knob.skintemplate");
    editor->OpenSkin();
    ASSERT_EQ (editor->GetWorkingTree()["type"].toString(), "knob");
    const int before = controller.GetNumUserSkins();
    editor->GetSkinNameValue().setValue ("Command Knob");
    editor->SaveSkin();
    ASSERT_EQ (answers.informed, juce::StringArray ("Save Successful!"));
    EXPECT_EQ (controller.GetNumUserSkins(), before + 1);
    auto* saved = controller.FindUserSkin ("Command Knob", "knob");
    ASSERT_NE (saved, nullptr);
    EXPECT_TRUE (juce::File (controller.GetSkinsFolder()).getChildFile ("knob/Command Knob/Command Knob.skin").existsAsFile());

    // Saving again overwrites the same skin: still one, with the same id.
    const auto id = saved->GetID();
    editor->SetChanged (true);
    editor->SaveSkin();
    EXPECT_EQ (controller.GetNumUserSkins(), before + 1);
    ASSERT_NE (controller.FindUserSkin ("Command Knob", "knob"), nullptr);
    EXPECT_EQ (controller.FindUserSkin ("Command Knob", "knob")->GetID(), id);

    // Closing after a save shows the current control's properties afresh:
    // the rows shown before are replaced.
    controller.GetModule()->SetControlSelected (knob, false);
    auto* properties = dynamic_cast<CPropertiesPane*> (controller.GetPropertiesPaneHolder());
    ASSERT_NE (properties, nullptr);
    properties->ShowPropertiesOf (knob);
    auto* panel = properties->GetPropertyPanel();
    ASSERT_GT (panel->GetNumSections(), 0);
    ASSERT_FALSE (panel->GetSection (0)->GetComponents().isEmpty());
    juce::Component::SafePointer<juce::Component> shownRow (panel->GetSection (0)->GetComponents().getFirst());
    ASSERT_TRUE (editor->TryClose());
    ASSERT_TRUE (TestSupport::PumpUntil ([editor] { return editor->GetDialogWindow() == nullptr; }, 20000));
    EXPECT_TRUE (TestSupport::PumpUntil ([&shownRow] { return shownRow == nullptr; }, 20000));
    TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "skin-editor-after-save-designer.png",
                                  window->getContentComponent()->createComponentSnapshot (window->getContentComponent()->getLocalBounds()));
}
