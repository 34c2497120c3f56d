#include "app/shell_window/ProjectWindowFixture.h"
#include "app/shell/CommandIds.h"
#include "platform/ProgramFolders.h"
#include "platform/TranslationTable.h"
#include "designer/controls/CEditableKnob.h"
#include "designer/module/CPropertiesPane.h"
#include "designer/skineditor/SkinEditor.h"
#include "designer/skineditor/SkinEditorWidgets.h"
#include "designer/skineditor/SkinTemplate.h"
#include "runtime/controls/skins/Skin.h"

namespace SkinEditorCommandTests
{
    // The control kind whose skin list a saved skin of that type joins.
    const struct { const char* type; int controlType; } skinKinds[] = {
        { "knob", 1 }, { "vert-slider", 2 }, { "button", 3 }, { "toggle", 4 }, { "jack", 7 }, { "midijack", 9 },
        { "vert-vumeter", 12 }, { "led", 18 }, { "digital-counter", 21 }, { "switch", 22 }, { "analog-vumeter", 27 },
    };

    // Whether the control's skin list offers a skin of that name.
    bool OffersSkin (CEditableControl& control, const juce::String& name)
    {
        juce::Array<CEditableControl::TSkinChoice> choices;
        control.GetSkinChoices (control.GetSkinTag(), choices);
        for (auto& choice : choices)
            if (choice.name == name)
                return true;
        return false;
    }

    juce::Array<SkinImageButtonProp*> ImageRowsOf (juce::Component& parent)
    {
        juce::Array<SkinImageButtonProp*> rows;
        for (auto* child : parent.getChildren())
        {
            if (auto* row = dynamic_cast<SkinImageButtonProp*> (child))
                rows.add (row);
            else
                rows.addArray (ImageRowsOf (*child));
        }
        return rows;
    }

    // Closes the editor as its close button does and waits for its window to go.
    bool ClosedAndGone (SkinEditor& editor)
    {
        return editor.TryClose()
            && TestSupport::PumpUntil ([&editor] { return editor.GetDialogWindow() == nullptr; }, 20000);
    }

    // Writes a square picture of one colour and chooses it through the
    // editor's first picture row, as the row's file chooser would.
    void ChooseFirstRowPicture (SkinEditor& editor, TScriptedDesignerPrompts& answers, const juce::File& picture,
                                int size, juce::Colour colour)
    {
        {
            juce::Image image (juce::Image::ARGB, size, size, true);
            juce::Graphics (image).fillAll (colour);
            juce::FileOutputStream out (picture);
            ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
        }
        auto imageRows = ImageRowsOf (editor.GetRowsPanel());
        ASSERT_FALSE (imageRows.isEmpty());
        answers.fileAnswer = picture;
        imageRows.getFirst()->buttonClicked();
    }
}

using namespace SkinEditorCommandTests;

// Edit > Skin Editor opens the editor over the designer; a skin saved there
// joins the skin list of its kind, and closing the editor afterwards shows
// the current control afresh.
TEST_F (ProjectWindowTest, SkinEditorCommandSavesASkinThatJoinsTheSkinLists)
{
    auto& controller = Controller();
    TScriptedDesignerPrompts answers;
    ScopedDesignerPrompts installed (answers);
    ASSERT_TRUE (WaitUntilShowing());
    auto* knob = AddKnob (20, 30);
    ASSERT_NE (knob, nullptr);

    ASSERT_TRUE (controller.PerformMenuItem (CommandIds::editSkinEditor));
    auto* editor = controller.GetSkinEditor();
    ASSERT_NE (editor, nullptr);
    ASSERT_NE (editor->GetDialogWindow(), nullptr);
    EXPECT_TRUE (editor->GetDialogWindow()->isCurrentlyModal());
    const juce::File templates (ProgramFolders::GetFactoryTemplatesFolder());

    // The knob template, its back picture chosen through its row and drawn
    // by the preview.
    answers.fileAnswer = templates.getChildFile ("knob.skintemplate");
    editor->OpenSkin();
    ASSERT_EQ (editor->GetWorkingTree()["type"].toString(), "knob");
    const auto picture = folder.getChildFile ("back.png");
    ASSERT_NO_FATAL_FAILURE (ChooseFirstRowPicture (*editor, answers, picture, 48, juce::Colour (0xff2060d0)));
    auto* preview = editor->GetPreviewComponent();
    ASSERT_NE (preview, nullptr);
    EXPECT_EQ (preview->createComponentSnapshot (preview->getLocalBounds()).getPixelAt (24, 24).getARGB(), 0xff2060d0u);
    editor->GetSkinNameValue().setValue ("Command Knob");
    ShootDesignerWithDialogs (*window, { editor->GetDialogWindow() }, "skin-editor-knob-in-designer.png");

    const int before = controller.GetNumUserSkins();
    editor->SaveSkin();
    ASSERT_EQ (answers.informed, juce::StringArray ("Save Successful!"));
    EXPECT_EQ (controller.GetNumUserSkins(), before + 1);
    auto* saved = controller.FindUserSkin ("Command Knob", "knob");
    ASSERT_NE (saved, nullptr);
    EXPECT_TRUE (OffersSkin (*knob, "Command Knob"));
    EXPECT_TRUE (juce::File (controller.GetSkinsFolder()).getChildFile ("knob/Command Knob/Command Knob.skin").existsAsFile());

    // Saving again overwrites the same skin: still one, with the same id,
    // and still in the knob's list after the user skins were read again.
    const auto id = saved->GetID();
    editor->SetChanged (true);
    editor->SaveSkin();
    EXPECT_EQ (controller.GetNumUserSkins(), before + 1);
    ASSERT_NE (controller.FindUserSkin ("Command Knob", "knob"), nullptr);
    EXPECT_EQ (controller.FindUserSkin ("Command Knob", "knob")->GetID(), id);
    EXPECT_TRUE (OffersSkin (*knob, "Command Knob"));

    // Every other shipped template: its skin is a user skin of its type and
    // joins the list of the control of its kind.
    for (const auto& file : editor->GetTemplateFiles())
    {
        const auto type = SkinTemplate::BaseName (file.getFullPathName());
        if (type == "knob")
            continue;
        answers.fileAnswer = file;
        editor->OpenSkin();
        ASSERT_EQ (editor->GetWorkingTree()["type"].toString(), type);
        const auto name = "Command " + type;
        editor->GetSkinNameValue().setValue (name);
        answers.informed.clear();
        editor->SaveSkin();
        EXPECT_EQ (answers.informed, juce::StringArray ("Save Successful!")) << type;
        EXPECT_NE (controller.FindUserSkin (name, type), nullptr) << type;
        for (auto& kind : skinKinds)
            if (type == kind.type)
            {
                auto* control = Module().AddNewControl (kind.controlType, { 200, 40 }, true, {}, false, false, true);
                ASSERT_NE (control, nullptr) << type;
                EXPECT_TRUE (OffersSkin (*control, name)) << type;
            }
    }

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
    ASSERT_TRUE (ClosedAndGone (*editor));
    EXPECT_TRUE (TestSupport::PumpUntil ([&shownRow] { return shownRow == nullptr; }, 20000));
    TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "skin-editor-after-save-designer.png",
                                  window->getContentComponent()->createComponentSnapshot (window->getContentComponent()->getLocalBounds()));

    // The command again opens the same editor, not a second one.
    ASSERT_TRUE (controller.PerformMenuItem (CommandIds::editSkinEditor));
    ASSERT_EQ (controller.GetSkinEditor(), editor);
    ASSERT_NE (editor->GetDialogWindow(), nullptr);
    ASSERT_TRUE (ClosedAndGone (*editor));
}

// The editor's window as Edit > Skin Editor opens it: titled in the
// designer's language, over the middle of the designer, resizable down to
// 650 x 400 on its dark background; a picture chosen in it becomes the
// designer's last pictures folder; and each opening starts afresh from the
// template in use, dropping what was left unsaved at the last closing.
TEST_F (ProjectWindowTest, TheSkinEditorsWindowOpensOverTheDesignerOnItsTemplateAfresh)
{
    auto& controller = Controller();
    TScriptedDesignerPrompts answers;
    ScopedDesignerPrompts installed (answers);
    ASSERT_TRUE (WaitUntilShowing());
    struct TKeptTranslation
    {
        std::shared_ptr<const TranslationTable> kept = TranslationTable::GetCurrent();
        ~TKeptTranslation() { TranslationTable::SetCurrent (kept); }
    } keptTranslation;
    TranslationTable::SetCurrent (std::make_shared<const TranslationTable> ("\"Skin Editor\" = \"Skin Designer\""));

    ASSERT_TRUE (controller.PerformMenuItem (CommandIds::editSkinEditor));
    auto* editor = controller.GetSkinEditor();
    ASSERT_NE (editor, nullptr);
    auto* frame = editor->GetDialogWindow();
    ASSERT_NE (frame, nullptr);
    ASSERT_TRUE (TestSupport::PumpUntil ([frame] { return frame->isShowing(); }, 20000));
    EXPECT_EQ (frame->getName(), "Skin Designer");
    const auto centre = frame->getScreenBounds().getCentre();
    const auto designerCentre = controller.getScreenBounds().getCentre();
    EXPECT_LE (std::abs (centre.x - designerCentre.x), 1) << frame->getScreenBounds().toString();
    EXPECT_LE (std::abs (centre.y - designerCentre.y), 1) << frame->getScreenBounds().toString();
    EXPECT_TRUE (frame->isResizable());
    ASSERT_NE (frame->getConstrainer(), nullptr);
    EXPECT_EQ (frame->getConstrainer()->getMinimumWidth(), 650);
    EXPECT_EQ (frame->getConstrainer()->getMinimumHeight(), 400);
    EXPECT_GE (frame->getConstrainer()->getMaximumWidth(), 100000);
    EXPECT_EQ (frame->getBackgroundColour(), juce::Colour (0xff282827));

    // The knob template, with a name typed and a picture chosen, left unsaved.
    answers.fileAnswer = juce::File (ProgramFolders::GetFactoryTemplatesFolder()).getChildFile ("knob.skintemplate");
    editor->OpenSkin();
    ASSERT_EQ (editor->GetWorkingTree()["type"].toString(), "knob");
    const auto pictures = folder.getChildFile ("pictures");
    ASSERT_TRUE (pictures.createDirectory());
    const auto picture = pictures.getChildFile ("ring.png");
    ASSERT_NO_FATAL_FAILURE (ChooseFirstRowPicture (*editor, answers, picture, 32, juce::Colour (0xffd06020)));
    EXPECT_EQ (juce::File (controller.GetLastImagesFolder()), pictures);
    editor->GetSkinNameValue().setValue ("Half Done");
    EXPECT_EQ (frame->getName(), "Skin Designer *") << "unsaved";
    ShootDesignerWithDialogs (*window, { frame }, "skin-editor-window-over-designer.png");

    // Closed without saving ("No"), then opened again: the knob template
    // afresh, without the name typed before.
    answers.yesNoCancelAnswer = 2;
    ASSERT_TRUE (ClosedAndGone (*editor));
    ASSERT_TRUE (controller.PerformMenuItem (CommandIds::editSkinEditor));
    ASSERT_EQ (controller.GetSkinEditor(), editor);
    ASSERT_NE (editor->GetDialogWindow(), nullptr);
    EXPECT_EQ (editor->GetWorkingTree()["type"].toString(), "knob");
    EXPECT_EQ (editor->GetSkinNameValue().toString(), "");
    EXPECT_EQ (editor->GetDialogWindow()->getName(), "Skin Designer");
    ASSERT_TRUE (ClosedAndGone (*editor));
}

// A skin a control wears, saved again with another picture: the control is
// taken off the skin while the old one is let go, and wears the skin read
// again after it, so it draws the new picture.
TEST_F (ProjectWindowTest, AControlWearingASkinSavedAgainDrawsTheNewPicture)
{
    auto& controller = Controller();
    TScriptedDesignerPrompts answers;
    ScopedDesignerPrompts installed (answers);
    ASSERT_TRUE (WaitUntilShowing());
    auto* knob = AddKnob (20, 30);
    ASSERT_NE (knob, nullptr);

    ASSERT_TRUE (controller.PerformMenuItem (CommandIds::editSkinEditor));
    auto* editor = controller.GetSkinEditor();
    ASSERT_NE (editor, nullptr);
    answers.fileAnswer = juce::File (ProgramFolders::GetFactoryTemplatesFolder()).getChildFile ("knob.skintemplate");
    editor->OpenSkin();
    ASSERT_NO_FATAL_FAILURE (ChooseFirstRowPicture (*editor, answers, folder.getChildFile ("blue.png"), 48, juce::Colour (0xff2060d0)));
    editor->GetSkinNameValue().setValue ("Worn Knob");
    editor->SaveSkin();
    auto* saved = controller.FindUserSkin ("Worn Knob", "knob");
    ASSERT_NE (saved, nullptr);

    // Chosen in the knob's properties.
    knob->GetPanelTree().setProperty (ControlKeys::skin, saved->GetID().toString(), nullptr);
    auto* drawn = knob->GetRuntimeComponent();
    auto centreColour = [drawn]
    {
        return drawn->createComponentSnapshot (drawn->getLocalBounds()).getPixelAt (drawn->getWidth() / 2, drawn->getHeight() / 2).getARGB();
    };
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return centreColour() == 0xff2060d0u; }, 20000)) << juce::String::toHexString ((int) centreColour());

    ASSERT_NO_FATAL_FAILURE (ChooseFirstRowPicture (*editor, answers, folder.getChildFile ("red.png"), 48, juce::Colour (0xffd02020)));
    editor->SaveSkin();
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return centreColour() == 0xffd02020u; }, 20000)) << juce::String::toHexString ((int) centreColour());
    ASSERT_TRUE (ClosedAndGone (*editor));
}
