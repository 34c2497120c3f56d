#include "app/shell_window/ProjectWindowFixture.h"
#include "app/shell/CMainMenuBarModel.h"
#include "app/shell/CSkinLibrary.h"
#include "designer/controls/AddNewControlSet.h"
#include "designer/controls/AnimationsDlg.h"
#include "designer/controls/CButtonPropertyComponent.h"
#include "designer/controls/CControlsPane.h"
#include "designer/controls/CDesignerPrompts.h"
#include "designer/controls/CEditableAnimation.h"
#include "designer/controls/ExtraSkinsDlg.h"
#include "designer/module/CPropertiesPane.h"
#include "host/GuiTestKit.h"
#include "platform/TranslationTable.h"

// The module's dialogs opened from the running designer's own buttons and
// menus, each ending in what the author sees: a step under Edit > Undo, a
// set in the palette.
namespace ModuleDialogsWindowTests
{
    void LetWindowsSettle (int ms = 200) { TestSupport::PumpUntil ([] { return false; }, ms); }

    // The text of Edit > Undo as the menu bar shows it; empty while disabled.
    juce::String EditUndoText (CMainWindow& window)
    {
        auto* model = window.GetMenuBarModel();
        const auto names = model->getMenuBarNames();
        for (int m = 0; m < names.size(); ++m)
        {
            auto menu = model->getMenuForIndex (m, names[m]);
            for (juce::PopupMenu::MenuItemIterator i (menu); i.next();)
                if (i.getItem().itemID == CommandIds::editUndo)
                    return i.getItem().isEnabled ? i.getItem().text : juce::String();
        }
        return "(no Edit > Undo)";
    }

    juce::Button* FindRowButton (CMainInterface& controller, const juce::String& rowName)
    {
        return FindShownRowButton (controller, rowName);
    }

    juce::Component* FindChildNamed (juce::Component& parent, const juce::String& name)
    {
        for (auto* c : parent.getChildren())
            if (c->getName() == name)
                return c;
        return nullptr;
    }

    void ClickCentre (juce::Component& c, juce::ModifierKeys button = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier))
    {
        GuiTestKit::Click (c, c.getLocalBounds().getCentre(), {}, button);
    }

    const juce::ModifierKeys rightButton (juce::ModifierKeys::rightButtonModifier);

    // The controller's name dialog once it is up.
    AddNewControlSet* OpenNameDialog()
    {
        AddNewControlSet* found = nullptr;
        TestSupport::PumpUntil ([&found]
        {
            auto* modal = dynamic_cast<juce::DialogWindow*> (juce::Component::getCurrentlyModalComponent());
            found = modal != nullptr ? dynamic_cast<AddNewControlSet*> (modal->getContentComponent()) : nullptr;
            return found != nullptr && found->GetWindow()->isShowing();
        }, 20000);
        return found;
    }

    // Types into the name field key by key, as the keyboard does, ending with Return.
    void TypeName (AddNewControlSet& dialog, const juce::String& name)
    {
        auto& editor = dialog.GetEditor();
        editor.selectAll();
        for (auto c : name)
            editor.keyPressed (juce::KeyPress ((int) c, {}, c));
        editor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    }

    // The menu bar rebuilds its menus after the undo history's change
    // message: waits for the expected text, and answers what it shows.
    juce::String EditUndoTextOnceItIs (CMainWindow& window, const juce::String& expected)
    {
        TestSupport::PumpUntil ([&] { return EditUndoText (window) == expected; }, 20000);
        return EditUndoText (window);
    }

    // What Edit > Undo says for the history's latest step.
    juce::String UndoItemTextOf (juce::UndoManager& undo)
    {
        return undo.canUndo() ? Translate ("menu:undo") + " " + undo.getUndoDescription() : juce::String();
    }

    int PaletteRowOf (ControlsPanelListbox& list, const juce::String& text)
    {
        for (int i = 0; i < list.GetModel()->getNumRows(); ++i)
            if (list.GetItemText (i) == text)
                return i;
        return -1;
    }

    class ModuleDialogsWindowTest : public ProjectWindowTest
    {
    protected:
        void SetUp() override
        {
            ProjectWindowTest::SetUp();
            if (IsSkipped())
                return;
            ASSERT_TRUE (WaitUntilShowing());
        }

        TScriptedDesignerPrompts answers;
        ScopedDesignerPrompts answering { answers };
    };
}

using namespace ModuleDialogsWindowTests;

//==============================================================================
// The module's "extra skins" button opens the dialog; three rows made with
// "+", each given a type from its menu and a skin from its list (the third's
// type then changed, which takes its skin away), and OK is one step under
// Edit > Undo, which takes it back.
TEST_F (ModuleDialogsWindowTest, ExtraSkinsButtonOpensTheDialogAndOkIsOneUndoStep)
{
    auto& module = Module();
    const auto undoBefore = EditUndoTextOnceItIs (*window, UndoItemTextOf (*Controller().GetUndoManager (false)));
    // The skin library loads its skins and then draws their pictures one at
    // a time after the start; an author comes to the dialog once they are
    // there. (An empty queue alone is also the time before the loading.)
    ASSERT_TRUE (TestSupport::PumpUntil ([this] { return Controller().GetNumFactorySkins() > 0
                                                         && Controller().GetSkinLibrary().GetQueuedSkins().isEmpty(); }, 120000));

    // The row is looked for just before the click: the properties pane
    // builds its rows afresh while the designer settles after its start.
    juce::Button* skinsButton = nullptr;
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return (skinsButton = FindRowButton (Controller(), Translate ("extra skins"))) != nullptr; }, 20000))
        << "the module's properties show the extra skins row";
    ClickCentre (*skinsButton);
    auto* dialog = module.GetExtraSkinsDialog();
    ASSERT_NE (dialog, nullptr);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return dialog->GetWindow() != nullptr && dialog->GetWindow()->isShowing(); }, 20000));
    EXPECT_TRUE (dialog->GetWindow()->isCurrentlyModal());
    ASSERT_EQ (dialog->GetNumRows(), 0);

    auto& list = dialog->GetList();
    const std::pair<juce::String, const char*> rows[] = { { Translate ("knob"), "knob" }, { Translate ("light"), "led" },
                                                          { Translate ("horizontal slider"), "horiz-slider" } };
    for (int row = 0; row < 3; ++row)
    {
        ClickCentre (*FindChildNamed (*dialog, "new button"));
        ASSERT_EQ (dialog->GetNumRows(), row + 1);
        list.updateContent();

        // The type cell's menu opens; the item is answered as the menu
        // answers it. (The menu shows at the display's pointer and follows
        // it, so working it by keys or clicks would depend on where another
        // program left the pointer.)
        const auto typeText = rows[row].first;
        GuiTestKit::Click (list, list.getCellPosition (2, row, true).getCentre());
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return list.cellMenu != nullptr && list.cellMenu->GetCurrentWindow() != nullptr
                                                          && list.cellMenu->GetCurrentWindow()->isShowing(); }, 20000));
        // It stands over its column, inside the table.
        const auto menuArea = list.cellMenu->GetCurrentWindow()->getScreenBounds();
        const auto cellArea = list.localAreaToGlobal (list.getCellPosition (2, row, true));
        EXPECT_EQ (menuArea.getX(), cellArea.getX());
        EXPECT_LE (menuArea.getRight(), list.getScreenBounds().getRight());
        int chosenId = -1;
        for (auto& entry : list.menuEntries)
            if (entry.text == typeText)
                chosenId = entry.itemId;
        ASSERT_NE (chosenId, -1) << typeText;
        juce::PopupMenu::dismissAllActiveMenus();
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return list.cellMenu->GetCurrentWindow() == nullptr; }, 20000));
        list.OnCellMenuItemChosen (chosenId);
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return list.GetCellText (row, 2) == typeText; }, 20000))
            << "chosen: " << list.GetCellText (row, 2);
        EXPECT_EQ (dialog->GetRowSkinType (row), rows[row].second);

        // The skin from the name cell's list: its first entry.
        GuiTestKit::Click (list, list.getCellPosition (3, row, true).getCentre());
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return list.dropdownShown && list.cellDropdown != nullptr
                                                          && list.cellDropdown->isShowing(); }, 20000));
        GuiTestKit::Click (*list.cellDropdown->GetColumn (0), { 10, list.cellDropdown->GetRowHeight() / 2 });
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! list.dropdownShown; }, 20000));
        EXPECT_FALSE (dialog->GetRowSkinUUID (row).isNull()) << typeText;
        EXPECT_TRUE (dialog->GetRowSkinName (row).isNotEmpty()) << typeText;
        auto* pictureCell = list.model.GetCell (row, 1);
        EXPECT_TRUE (pictureCell != nullptr && pictureCell->originalImage.isValid()) << "the skin's picture: " << typeText;
        // The list offers skins of the row's own kind (a horizontal slider's
        // are not a vertical one's).
        EXPECT_NE (Controller().GetSkinLibrary().FindSkinByUUIDAndType (dialog->GetRowSkinUUID (row), rows[row].second), nullptr)
            << typeText;
    }

    // Another type for the slider's row empties its skin and its picture;
    // OK then leaves the row out.
    int knobId = -1;
    ASSERT_FALSE (list.menuEntries.isEmpty());
    for (auto& entry : list.menuEntries)
        if (entry.text == rows[0].first)
            knobId = entry.itemId;
    GuiTestKit::Click (list, list.getCellPosition (2, 2, true).getCentre());
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return list.cellMenu != nullptr && list.cellMenu->GetCurrentWindow() != nullptr
                                                      && list.cellMenu->GetCurrentWindow()->isShowing(); }, 20000));
    juce::PopupMenu::dismissAllActiveMenus();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return list.cellMenu->GetCurrentWindow() == nullptr; }, 20000));
    list.OnCellMenuItemChosen (knobId);
    EXPECT_EQ (list.GetCellText (2, 2), rows[0].first);
    EXPECT_TRUE (dialog->GetRowSkinUUID (2).isNull());
    EXPECT_EQ (dialog->GetRowSkinName (2), "");
    auto* clearedCell = list.model.GetCell (2, 1);
    EXPECT_TRUE (clearedCell == nullptr || ! clearedCell->originalImage.isValid()) << "the old skin's picture stays";
    ShootDesignerWithDialogs (*window, { dialog->GetWindow() }, "extra-skins-dialog-in-designer.png");

    const auto knobSkin = dialog->GetRowSkinName (0);
    ClickCentre (*FindChildNamed (*dialog, "ok button"));
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return dialog->GetWindow() == nullptr; }, 20000));
    ASSERT_EQ (module.GetExtraSkinsTree().getNumChildren(), 2);
    EXPECT_EQ (module.GetExtraSkinsTree().getChild (0)["skin name"].toString(), knobSkin);
    const auto stepText = Translate ("menu:undo") + " " + Translate ("extraSkins.undo");
    EXPECT_EQ (EditUndoTextOnceItIs (*window, stepText), stepText);
    EXPECT_NE (stepText, undoBefore);

    // Chosen from the menu, the one step takes both rows back.
    window->GetMenuBarModel()->menuItemSelected (CommandIds::editUndo, 0);
    EXPECT_EQ (module.GetExtraSkinsTree().getNumChildren(), 0);
    EXPECT_EQ (EditUndoTextOnceItIs (*window, undoBefore), undoBefore);
}

//==============================================================================
// An animation's frames button opens the frames dialog; three files added
// through the chooser, and closing the dialog is one step under Edit > Undo.
TEST_F (ModuleDialogsWindowTest, AnimationFramesButtonAddsThreeFramesAsOneUndoStep)
{
    const auto pictures = folder.getChildFile ("frames");
    const juce::Colour colours[] = { juce::Colours::red, juce::Colours::orange, juce::Colours::green };
    for (int i = 0; i < 3; ++i)
    {
        juce::Image image (juce::Image::ARGB, 48, 32, true);
        juce::Graphics (image).fillAll (colours[i]);
        const auto file = pictures.getChildFile ("frame" + juce::String (i + 1) + ".png");
        pictures.createDirectory();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
        answers.filesAnswer.add (file);
    }

    auto* control = Module().AddNewControl (CEditableAnimation::typeId, { 40, 40 }, true, {}, false, false, true);
    auto* animation = dynamic_cast<CEditableAnimation*> (control);
    ASSERT_NE (animation, nullptr);
    Controller().GetUndoManager (false)->beginNewTransaction();
    const auto undoBefore = EditUndoTextOnceItIs (*window, UndoItemTextOf (*Controller().GetUndoManager (false)));
    const int stepsBefore = Controller().GetUndoManager (false)->getUndoDescriptions().size();

    // Selected with a click, its rows show the frames button.
    ClickCentre (*animation->GetRuntimeComponent());
    juce::Button* framesButton = nullptr;
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return (framesButton = FindRowButton (Controller(), Translate ("animFiles.btnLabel"))) != nullptr; }, 20000));
    ClickCentre (*framesButton);
    auto* dialog = animation->GetFramesDialog();
    ASSERT_NE (dialog, nullptr);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return dialog->GetWindow() != nullptr && dialog->GetWindow()->isShowing(); }, 20000));

    ClickCentre (*FindChildNamed (*dialog, "Add Button"));
    ASSERT_EQ (dialog->GetList().GetModel()->getNumRows(), 3);
    ShootDesignerWithDialogs (*window, { dialog->GetWindow() }, "animation-frames-dialog-in-designer.png");
    EXPECT_EQ (animation->GetFrames().getNumChildren(), 0) << "the dialog edits a copy until it closes";

    // The window's own close: the Escape key.
    static_cast<juce::Component*> (dialog->GetWindow())->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return dialog->GetWindow() == nullptr; }, 20000));
    const auto frames = animation->GetFrames();
    ASSERT_EQ (frames.getNumChildren(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (frames.getChild (i)["imageFileName"].toString(), "frame" + juce::String (i + 1) + ".png");
    EXPECT_EQ (Controller().GetUndoManager (false)->getUndoDescriptions().size(), stepsBefore + 1);
    const auto stepText = Translate ("menu:undo") + " "
                          + Translate ("animation.edit").replace ("%NAME%", animation->GetVariableName());
    EXPECT_NE (stepText, undoBefore);
    EXPECT_EQ (EditUndoTextOnceItIs (*window, stepText), stepText);

    window->GetMenuBarModel()->menuItemSelected (CommandIds::editUndo, 0);
    EXPECT_EQ (animation->GetFrames().getNumChildren(), 0);
}

//==============================================================================
// "Save as Control Set" from a control's menu asks for the name and the set
// joins the palette; "Rename" from the set's menu in the palette asks again
// and the palette shows the new name.
TEST_F (ModuleDialogsWindowTest, SaveAsControlSetAndRenameGoThroughTheNameDialogIntoThePalette)
{
    auto* pane = dynamic_cast<CControlsPane*> (Controller().GetControlsPaneHolder());
    ASSERT_NE (pane, nullptr);
    auto& palette = pane->GetList();
    auto* knob = AddKnob (60, 50);
    ASSERT_NE (knob, nullptr);
    const juce::String setName = "Window Strip", newName = "Window Strip Two";
    ASSERT_EQ (PaletteRowOf (palette, setName), -1);

    // The control's menu, opened by the right button.
    answers.menuChoice = Translate ("menu_popup:save_set");
    ClickCentre (*knob->GetRuntimeComponent(), rightButton);
    ASSERT_EQ (answers.menusShown.size(), 1);
    EXPECT_TRUE (answers.menusShown[0].contains (answers.menuChoice));
    auto* nameDialog = OpenNameDialog();
    ASSERT_NE (nameDialog, nullptr);
    EXPECT_FALSE (nameDialog->renameMode);
    nameDialog->SetName (setName);
    ShootDesignerWithDialogs (*window, { nameDialog->GetWindow() }, "save-control-set-dialog-in-designer.png");
    TypeName (*nameDialog, setName);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return nameDialog->GetWindow() == nullptr; }, 20000));
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return PaletteRowOf (palette, setName) >= 0; }, 20000))
        << "the saved set is in the palette";

    // The set's row: its menu by the right button, "Rename".
    const int row = PaletteRowOf (palette, setName);
    palette.scrollToEnsureRowIsOnscreen (row);
    palette.updateContent();
    LetWindowsSettle();
    auto* rowComponent = palette.getComponentForRowNumber (row);
    ASSERT_NE (rowComponent, nullptr);
    juce::StringArray paletteMenu;
    palette.showMenu = [&paletteMenu] (juce::PopupMenu& menu)
    {
        int chosen = 0;
        for (juce::PopupMenu::MenuItemIterator i (menu); i.next();)
        {
            paletteMenu.add (i.getItem().text);
            if (i.getItem().text == Translate ("menu_popup:rename control set"))
                chosen = i.getItem().itemID;
        }
        return chosen;
    };
    ClickCentre (*rowComponent, rightButton);
    EXPECT_TRUE (paletteMenu.contains (Translate ("menu_popup:rename control set")));
    auto* renameDialog = OpenNameDialog();
    ASSERT_NE (renameDialog, nullptr);
    EXPECT_TRUE (renameDialog->renameMode);
    EXPECT_EQ (renameDialog->GetName(), setName);
    ShootDesignerWithDialogs (*window, { renameDialog->GetWindow() }, "rename-control-set-dialog-in-designer.png");
    TypeName (*renameDialog, newName);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return renameDialog->GetWindow() == nullptr; }, 20000));
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return PaletteRowOf (palette, newName) >= 0; }, 20000));
    EXPECT_EQ (PaletteRowOf (palette, setName), -1);
    palette.scrollToEnsureRowIsOnscreen (PaletteRowOf (palette, newName));
    ShootDesignerWithDialogs (*window, {}, "renamed-control-set-in-palette.png");
}
