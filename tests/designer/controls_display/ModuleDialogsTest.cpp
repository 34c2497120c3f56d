/*
 * Opens three module dialogs in real windows, clicks and types in them, and checks what they show
 * and hand back. TDialogServices answers their lookups from a map and a list, and TDialogPrompts
 * takes the place of the message, question, menu and file boxes: a test sets the answer, acts,
 * then reads what was recorded. Windows close and lists update while the message loop runs, so the
 * tests pump it before they look at the result. The fixture puts the English texts in force during
 * a test, because titles are compared word for word.
 */
#include "PanelFixture.h"
#include "../controls/SelectionServices.h"
#include "designer/controls/AddNewControlSet.h"
#include "designer/controls/AnimationsDlg.h"
#include "designer/controls/CEditableAnimation.h"
#include "designer/controls/ControlFactory.h"
#include "designer/controls/ExtraSkinsDlg.h"
#include "platform/TranslationTable.h"
#include "runtime/controls/skins/ResourceManager.h"
#include "support/TestSupport.h"
#include <map>

// The module's dialogs in real windows: the control-set name, the animation's
// frames and the extra skins.
namespace ModuleDialogsTests
{
    // Services that keep the module's resource names and the author's set names.
    class TDialogServices : public TSelectionServices
    {
    public:
        TDialogServices() { undoManager = &undo; }

        ResourceManager* GetResourceManagerShared() override { return ResourceManager::GetInstance(); }
        void GetModuleSize (int& w, int& h) override { w = 640; h = 380; }
        void RegisterResource (const juce::String& idHex, const juce::String& fileName, const juce::String&,
                               const juce::Image&) override
        {
            // A name holds one id, so registering the same file name again replaces the earlier
            // id. Two pictures that are both called dot.png can be told apart here only if one of
            // them gets another name.
            names[fileName] = juce::Uuid (idHex);
        }
        juce::Uuid GetResourceIdByName (const juce::String& fileName) override
        {
            auto found = names.find (fileName);
            return found != names.end() ? found->second : juce::Uuid::null();
        }
        bool ControlSetNameExists (const juce::String& name) override
        {
            for (auto& s : sets)
                if (s.equalsIgnoreCase (name))
                    return true;
            return false;
        }

        // The skin library's pictures: one skin's once it has been drawn.
        juce::Image GetSkinThumbnailById (const juce::Uuid& skinId) override
        {
            return skinId == drawnSkin ? drawnPicture : juce::Image();
        }

        juce::UndoManager undo;
        // A default juce::Uuid is a fresh random id, not the null one. Until a test assigns it, it
        // matches no row of the dialog, not even one whose skin id is null.
        juce::Uuid drawnSkin;
        juce::Image drawnPicture;
        std::map<juce::String, juce::Uuid> names;
        juce::StringArray sets { "Drums", "Filters" };
    };

    // Answers the dialogs' questions and remembers what was shown.
    class TDialogPrompts : public TTestPrompts
    {
    public:
        juce::StringArray informations, questions, menus;
        bool yes = true;
        // The item id handed back for the menus that follow; 0 is JUCE's result for a menu closed
        // without a choice.
        int menuAnswer = 0;
        juce::Array<juce::File> files;

        bool AskYesNo (const juce::String& title, const juce::String&) override { questions.add (title); return yes; }
        void ShowInformation (const juce::String& title, const juce::String&) override { informations.add (title); }
        juce::Component* menuTarget = nullptr;

        int ShowMenu (const juce::PopupMenu& menu, juce::Component* target) override
        {
            menuTarget = target;
            juce::StringArray items;
            for (juce::PopupMenu::MenuItemIterator i (menu); i.next();)
                items.add (i.getItem().text);
            // One string for each menu, with its item texts joined in order, for example "Move
            // Down|Delete". A click that shows no menu leaves no entry.
            menus.add (items.joinIntoString ("|"));
            return menuAnswer;
        }
        juce::Array<juce::File> ChooseFilesToOpen (const juce::String&, const juce::File&, const juce::String&) override
        {
            return files;
        }
    };

    juce::Component* FindChild (juce::Component& parent, const juce::String& name)
    {
        for (auto* c : parent.getChildren())
            if (c->getName() == name)
                return c;
        return nullptr;
    }

    void Shoot (juce::Component* window, const char* fileName)
    {
        // A fatal assertion in a helper leaves the helper, not the test that called it: a missing
        // window fails the test and skips the screenshot, but the test goes on.
        ASSERT_NE (window, nullptr);
        TestSupport::PumpUntil ([] { return false; }, 150);
        TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), fileName, GuiTestKit::Snapshot (*window));
    }

    // Escape as the window takes it from the keyboard.
    void PressEscape (juce::Component& window)
    {
        static_cast<juce::Component&> (window).keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    }

    juce::StringArray Texts (CIxoListbox& list)
    {
        juce::StringArray texts;
        for (int i = 0; i < list.GetModel()->getNumRows(); ++i)
            texts.add (list.GetItemText (i));
        return texts;
    }

    juce::File Picture (const juce::File& file, juce::Colour colour)
    {
        file.getParentDirectory().createDirectory();
        juce::Image image (juce::Image::ARGB, 30, 20, true);
        juce::Graphics (image).fillAll (colour);
        // juce::FileOutputStream appends to a file that exists, so an old picture has to go first,
        // or its bytes would stay in front of the new ones.
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
        return file;
    }

    class ModuleDialogsTest : public ::testing::Test
    {
    protected:
        // The dialogs' texts as the English translation gives them.
        void SetUp() override
        {
            // The current table is shared by the whole process. The old one is kept here and put
            // back in TearDown, so that the English texts do not leak into other tests.
            previous = TranslationTable::GetCurrent();
            const auto english = TestSupport::GetBuiltCommonData().getChildFile ("Ombrix Trellane").getChildFile ("english.tqs");
            TranslationTable::SetCurrent (std::make_shared<const TranslationTable> (english.loadFileAsString()));
        }
        void TearDown() override { TranslationTable::SetCurrent (previous); }

        std::shared_ptr<const TranslationTable> previous;
        TDialogServices services;
        TDialogPrompts prompts;
        // Declared after prompts because members are destroyed in reverse order: the installation
        // ends while the object it refers to still exists.
        ScopedDesignerPrompts installed { prompts };
    };
}

using namespace ModuleDialogsTests;

//==============================================================================
TEST_F (ModuleDialogsTest, ControlSetNameDialogChecksTheNameInBothModes)
{
    struct Case
    {
        bool rename;
        const char* typed;
        bool yes;
        const char* shown;       // the information box's title, or the question's
        bool chosen;             // the dialog ended with the name
    };
    const Case cases[] = {
        { false, "", true, "Invalid Control Set Name", false },
        { false, "  ", true, "", true },                           // blanks are a name
        { false, "Lead: 2?", true, "", true },
        { false, "??**", true, "Invalid Control Set Name", false },   // no file name in it
        { false, "drums", true, "Control Set Exists", true },       // overwrite? yes
        { false, "DRUMS", false, "Control Set Exists", false },     // overwrite? no: stays open
        { true, "", true, "Invalid Control Set Name", false },
        { true, "Drums", true, "Not a New Control Set Name", false },
        { true, "dRUMS", true, "Not a New Control Set Name", false },
        { true, "filters", true, "Control Set Exists", false },
        { true, "?|/", true, "Invalid Control Set Name", false },
        { true, "Bass", true, "", true },
    };

    // One object for each mode serves all the cases of that mode, so the loop also covers
    // reopening: after every Open the name and the callback must be those of the new call, not of
    // the previous one.
    AddNewControlSet newDialog, renameDialog;
    newDialog.globalsServer = renameDialog.globalsServer = &services;
    renameDialog.renameMode = true;

    for (auto& k : cases)
    {
        auto& dialog = k.rename ? renameDialog : newDialog;
        prompts.informations.clear();
        prompts.questions.clear();
        prompts.yes = k.yes;
        // The callback holds this by reference, so the dialog has to be closed before the
        // iteration ends; both branches below wait for that.
        juce::StringArray chosen;
        dialog.Open ("Drums", [&chosen] (const juce::String& name) { chosen.add (name); });
        ASSERT_NE (dialog.GetWindow(), nullptr) << k.typed;
        EXPECT_EQ (dialog.GetName(), k.rename ? "Drums" : "");
        EXPECT_EQ (dialog.GetWindow()->getName(), k.rename ? "Rename Control Set" : "Save as Control Set");

        dialog.GetEditor().setText (k.typed, false);
        // Return in the name field saves, as the Save button does (every
        // other case takes the button).
        if ((&k - cases) % 2 == 0)
            dialog.GetEditor().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        else
            GuiTestKit::Click (*FindChild (dialog, "Save"), { 5, 5 });
        // An information title takes precedence. Without one, the titles of the questions are
        // joined, so a second question would show up as a mismatch, and an empty result means that
        // nothing was told or asked.
        const juce::String shown = prompts.informations.isEmpty() ? prompts.questions.joinIntoString ("")
                                                                  : prompts.informations[0];
        EXPECT_EQ (shown, juce::String (k.shown)) << k.typed;
        EXPECT_EQ (prompts.questions.isEmpty(), ! (! k.rename && juce::String (k.shown) == "Control Set Exists"))
            << "only a new set is offered to overwrite: " << k.typed;

        if (k.chosen)
        {
            EXPECT_TRUE (TestSupport::PumpUntil ([&] { return dialog.GetWindow() == nullptr; }, 20000)) << k.typed;
            // The name arrives once and exactly as typed, so "Lead: 2?" keeps its colon and
            // question mark.
            EXPECT_EQ (chosen, juce::StringArray (k.typed));
        }
        else
        {
            // Still open; nothing is chosen.
            TestSupport::PumpUntil ([] { return false; }, 50);
            ASSERT_NE (dialog.GetWindow(), nullptr) << k.typed;
            if (k.rename && juce::String (k.typed) == "Drums")
                Shoot (dialog.GetWindow(), "control-set-name-rename.png");
            // Escape cancels, as the Cancel button does.
            if ((&k - cases) % 2 == 0)
                dialog.GetEditor().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
            else
                GuiTestKit::Click (*FindChild (dialog, "cancel"), { 5, 5 });
            EXPECT_TRUE (TestSupport::PumpUntil ([&] { return dialog.GetWindow() == nullptr; }, 20000)) << k.typed;
            EXPECT_TRUE (chosen.isEmpty()) << k.typed;
        }
    }

    // Rename mode opens nothing for a set without a name.
    renameDialog.Open ({}, [] (const juce::String&) { FAIL(); });
    EXPECT_EQ (renameDialog.GetWindow(), nullptr);
}

//==============================================================================
TEST_F (ModuleDialogsTest, FramesDialogAddsDeletesAndReordersAsOneUndoStep)
{
    const auto root = TestSupport::GetTestRoot().getChildFile ("frames-dialog");
    root.deleteRecursively();
    const auto redA = Picture (root.getChildFile ("a/dot.png"), juce::Colours::red);
    const auto blueB = Picture (root.getChildFile ("b/dot.png"), juce::Colours::blue);
    const auto green = Picture (root.getChildFile ("green.png"), juce::Colours::green);

    GuiTestKit::TestWindow host (300, 200, juce::Colour (0xffb4b8bf));
    auto control = CreateControlOfType (nullptr, CEditableAnimation::typeId, &services);
    auto& animation = dynamic_cast<CEditableAnimation&> (*control);
    host.addAndMakeVisible (control->GetRuntimeComponent());

    // Opened and closed without a change: the control is left alone.
    animation.OnNotifierButtonClicked (nullptr, animation.GetSourceFilesButtonId());
    auto* dialog = animation.GetFramesDialog();
    ASSERT_NE (dialog, nullptr);
    ASSERT_NE (dialog->GetWindow(), nullptr);
    EXPECT_EQ (dialog->getWidth(), 319);
    EXPECT_EQ (dialog->getHeight(), 288);
    PressEscape (*dialog->GetWindow());
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return dialog->GetWindow() == nullptr; }, 20000));
    EXPECT_EQ (services.undo.getNumActionsInCurrentTransaction() + services.undo.getUndoDescriptions().size(), 0);

    animation.OnNotifierButtonClicked (nullptr, animation.GetSourceFilesButtonId());
    ASSERT_NE (dialog->GetWindow(), nullptr);
    auto& list = dialog->GetList();

    // One frame: "-" still deletes it, and its row has no menu.
    prompts.files = { green };
    GuiTestKit::Click (*FindChild (*dialog, "Add Button"), { 5, 5 });
    ASSERT_EQ (list.GetModel()->getNumRows(), 1);
    auto* firstRow = list.getComponentForRowNumber (0);
    ASSERT_NE (firstRow, nullptr);
    GuiTestKit::Click (*firstRow, { 10, 5 }, {}, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    EXPECT_TRUE (prompts.menus.isEmpty());
    list.SelectRow (0);
    GuiTestKit::Click (*FindChild (*dialog, "delete button"), { 5, 5 });
    EXPECT_EQ (list.GetModel()->getNumRows(), 0);

    // Two files of one name from two folders keep their own pictures.
    prompts.files = { redA, blueB, green, root.getChildFile ("missing.png") };
    GuiTestKit::Click (*FindChild (*dialog, "Add Button"), { 5, 5 });
    ASSERT_EQ (list.GetModel()->getNumRows(), 3);
    EXPECT_EQ (Texts (list), juce::StringArray ("dot.png", "dot (2).png", "green.png"));
    EXPECT_NE (list.GetItemId (0), list.GetItemId (1));

    // The first row offers no "Move Up", the last no "Move Down".
    prompts.menuAnswer = 2;   // Move Down
    auto* clickedRow = list.getComponentForRowNumber (0);
    GuiTestKit::Click (*clickedRow, { 10, 5 }, {}, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ (prompts.menuTarget, clickedRow) << "the menu stands by its row";
    prompts.menuAnswer = 0;
    GuiTestKit::Click (*list.getComponentForRowNumber (2), { 10, 5 }, {},
                       juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ (prompts.menus, juce::StringArray ("Move Down|Delete", "Move Up|Delete"));
    // Leaves time for the move to reach the list, which goes from dot, dot (2), green to dot (2),
    // dot, green. The last row is green.png before and after, so the click on row 2 above meets
    // the same frame either way.
    TestSupport::PumpUntil ([] { return false; }, 100);
    EXPECT_EQ (list.GetItemText (0), "dot (2).png");

    // Dragging the last row onto the first puts it first.
    auto* last = list.getComponentForRowNumber (2);
    auto* first = list.getComponentForRowNumber (0);
    ASSERT_TRUE (last != nullptr && first != nullptr);
    // The drop point is given in the first row's coordinates and converted to those of the dragged
    // row, where the drag starts. With y = 2 it lies close to the top edge of the first row, so
    // that the frame lands above that row and not below it.
    GuiTestKit::Drag (*last, { 20, 5 }, last->getLocalPoint (first, juce::Point<int> (20, 2)), 8);
    TestSupport::PumpUntil ([&] { return list.GetItemText (0) == "green.png"; }, 5000);
    EXPECT_EQ (Texts (list), juce::StringArray ("green.png", "dot (2).png", "dot.png"));
    Shoot (dialog->GetWindow(), "animation-frames-dialog.png");

    // Escape closes this dialog and keeps the edits, as the frames read next show; in the
    // control-set name dialog it cancels.
    PressEscape (*dialog->GetWindow());
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return dialog->GetWindow() == nullptr; }, 20000));
    auto frames = animation.GetFrames();
    ASSERT_EQ (frames.getNumChildren(), 3);
    EXPECT_EQ (frames.getChild (0)["imageFileName"].toString(), "green.png");
    EXPECT_EQ (frames.getChild (1)["imageFileName"].toString(), "dot (2).png");
    EXPECT_EQ (frames.getChild (2)["imageFileName"].toString(), "dot.png");
    // The frame's shape comes with it: the pictures are 30 by 20.
    EXPECT_DOUBLE_EQ ((double) frames.getChild (0)["aspectRatio"], 1.5);
    // Each keeps its own picture: the blue file's bytes under its own resource.
    juce::MemoryBlock blueBytes;
    blueB.loadFileAsData (blueBytes);
    // Child 1 is the second of the two files called dot.png. Comparing the bytes, here in the
    // frame and below in the shared resource, would reveal the two pictures swapped or one of them
    // stored for both.
    EXPECT_EQ (*frames.getChild (1)["imageBuffer"].getBinaryData(), blueBytes);
    auto blueResource = ResourceManager::GetInstance()->FindResource (services.GetResourceIdByName ("dot (2).png"), false);
    ASSERT_NE (blueResource, nullptr);
    EXPECT_EQ (blueResource->GetData(), blueBytes);
    // A frame added and deleted, three more added, a menu move and a drag add up to one undo step,
    // because they were made within one opening of the dialog. The undo below therefore leads
    // straight back to no frames.
    EXPECT_EQ (services.undo.getUndoDescriptions().size(), 1);

    ++services.undoSuspendCount;
    services.undo.undo();
    --services.undoSuspendCount;
    EXPECT_EQ (animation.GetFrames().getNumChildren(), 0);
    control.reset();
    root.deleteRecursively();
}

// A frame without a file name has no row; deleting another frame keeps it.
TEST_F (ModuleDialogsTest, FramesDialogDeleteKeepsTheFramesWithoutARow)
{
    juce::ValueTree frames ("animation files");
    for (auto name : { juce::String ("one.png"), juce::String(), juce::String ("two.png") })
    {
        // A default-constructed Uuid is random, so each frame gets an id of its own, used both as
        // the tree's type and as its imageUUID.
        const juce::Uuid id;
        juce::ValueTree frame { juce::Identifier (id.toString()) };
        frame.setProperty ("imageUUID", id.toString(), nullptr);
        if (name.isNotEmpty())
            frame.setProperty ("imageFileName", name, nullptr);
        frames.appendChild (frame, nullptr);
    }

    AnimationsDlg dialog;
    dialog.globalsServer = &services;
    dialog.Launch (frames, juce::Uuid(), nullptr, "Frames", "*.png", "Frames", {});
    auto& list = dialog.GetList();
    ASSERT_EQ (Texts (list), juce::StringArray ("one.png", "two.png"));

    list.SelectRow (0);
    // Rows and children are numbered differently here: the rows are one.png and two.png, while the
    // tree has the unnamed frame between them. Deleting row 0 must take away child 0 and nothing
    // else.
    dialog.DeleteSelectedFrame();
    EXPECT_EQ (Texts (list), juce::StringArray ("two.png"));
    EXPECT_TRUE (dialog.IsModified());
    const auto& edited = dialog.GetWorkingList();
    ASSERT_EQ (edited.getNumChildren(), 2);
    // Children 1 and 2 of the original are now 0 and 1 of the working list. The original still has
    // its three frames, which shows that the dialog edits a copy.
    EXPECT_TRUE (edited.getChild (0).isEquivalentTo (frames.getChild (1)));
    EXPECT_TRUE (edited.getChild (1).isEquivalentTo (frames.getChild (2)));
}

//==============================================================================
TEST_F (ModuleDialogsTest, ExtraSkinsDialogRowsTypesAndButtons)
{
    juce::ValueTree skins ("extra skins");
    const juce::Uuid ledId, ringId;
    // The third entry has a null id and a type that is not among the known ones. The dialog keeps
    // its row and its name but reports an empty type for it.
    for (auto& e : { std::make_tuple (ledId, "Red LED", "led"), std::make_tuple (ringId, "Ring", "dial-ring"),
                     std::make_tuple (juce::Uuid::null(), "Odd", "no-such-type") })
    {
        juce::ValueTree child ("skin");
        child.setProperty ("skin ID", std::get<0> (e).toString(), nullptr);
        child.setProperty ("skin name", std::get<1> (e), nullptr);
        child.setProperty ("skin type", std::get<2> (e), nullptr);
        skins.appendChild (child, nullptr);
    }

    ExtraSkinsDlg dialog;
    dialog.globalsServer = &services;
    dialog.Launch (juce::Uuid(), nullptr, skins);
    ASSERT_NE (dialog.GetWindow(), nullptr);
    EXPECT_EQ (dialog.getWidth(), 597);
    EXPECT_EQ (dialog.getHeight(), 470);
    EXPECT_EQ (dialog.GetWindow()->getName(), "Extra Skins");
    ASSERT_EQ (dialog.GetNumRows(), 3);
    EXPECT_EQ (dialog.GetList().GetCellText (0, 2), "LED");
    EXPECT_EQ (dialog.GetRowSkinType (0), "led");
    EXPECT_EQ (dialog.GetRowSkinUUID (0), ledId);
    EXPECT_EQ (dialog.GetRowSkinName (1), "Ring");
    EXPECT_EQ (dialog.GetRowSkinType (1), "dial-ring");
    EXPECT_EQ (dialog.GetRowSkinType (2), "");
    EXPECT_TRUE (dialog.GetRowSkinUUID (2).isNull());
    EXPECT_TRUE (dialog.GetRowSkinUUID (7).isNull());
    EXPECT_EQ (dialog.GetRowSkinName (-1), "");

    // The LED's picture was not drawn yet when the dialog opened: the row
    // shows it as soon as the library has it.
    auto picture = [&dialog] (int row)
    {
        // Column 1 holds the picture and column 2 the text of the type. A missing cell counts as a
        // picture that is not there yet, so this can be polled.
        auto* cell = dialog.GetList().model.GetCell (row, 1);
        return cell != nullptr ? cell->originalImage : juce::Image();
    };
    EXPECT_FALSE (picture (0).isValid());
    services.drawnPicture = juce::Image (juce::Image::ARGB, 16, 16, true);
    juce::Graphics (services.drawnPicture).fillAll (juce::Colours::red);
    services.drawnSkin = ledId;
    // Nothing here tells the dialog that the picture has arrived; it has to look again by itself
    // while the message loop runs.
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return picture (0).isValid(); }, 20000));
    Shoot (dialog.GetWindow(), "extra-skins-dialog.png");

    // The fifteen types: each stored key shows its text and maps back.
    const std::pair<const char*, const char*> table[] = {
        { "analog-vumeter", "Analog VU Meter" }, { "button", "Button" }, { "overlay", "Button Overlay" },
        { "digital-counter", "Digital Counter" }, { "knob", "Knob" }, { "dial-ring", "Knob Dial Ring" },
        { "led", "LED" }, { "midijack", "MIDI Jack" }, { "jack", "Mono Jack" }, { "polyjack", "Poly Jack" },
        { "vert-slider", "Vertical Slider" }, { "horiz-slider", "Horizontal Slider" }, { "switch", "Switch" },
        { "toggle", "Toggle Button" }, { "vert-vumeter", "VU Meter" },
    };
    auto& model = dialog.GetList().model;
    juce::Array<CellMenuEntry> menu;
    dialog.GetList().FillCellMenu (menu, 0, 2);
    // The menu lists the types in the order of the table. Index 6 is "LED", the type of row 0, and
    // so it is the one entry that is ticked.
    ASSERT_EQ (menu.size(), 15);
    for (int i = 0; i < 15; ++i)
    {
        EXPECT_EQ (ExtraSkinsDlg::SkinTypeToDisplayName (table[i].first), table[i].second);
        EXPECT_EQ (menu[i].text, table[i].second);
        EXPECT_EQ (menu[i].ticked, i == 6) << "the row's own type is ticked";
        // Row 2 began without a known type. Setting each text in turn must store the matching key,
        // so the mapping is checked in both directions.
        model.SetCellText (2, 2, table[i].second);
        EXPECT_EQ (dialog.GetRowSkinType (2), table[i].first);
    }
    EXPECT_EQ (ExtraSkinsDlg::SkinTypeToDisplayName ("LED"), "");

    // Two types translated alike: the first of the match order wins.
    const auto before = TranslationTable::GetCurrent();
    TranslationTable::SetCurrent (std::make_shared<TranslationTable> (
        "\"knob ring\" = \"Dreh\"\n\"knob\" = \"Dreh\"\n\"meter\" = \"Anzeige\"\n\"light\" = \"Anzeige\"\n"));
    // The new table lists "knob ring" before "knob" and "meter" before "light", yet the knob and
    // the LED win: the match order is the dialog's own and does not follow the table. The results
    // are kept and compared after the earlier table is back in force.
    model.SetCellText (2, 2, "Dreh");
    const auto knobFirst = dialog.GetRowSkinType (2);
    model.SetCellText (2, 2, "Anzeige");
    const auto lightFirst = dialog.GetRowSkinType (2);
    TranslationTable::SetCurrent (before);
    EXPECT_EQ (knobFirst, "knob");
    EXPECT_EQ (lightFirst, "led");

    // A type change empties the picked skin.
    dialog.GetList().activeRow = 0;
    dialog.GetList().activeColumn = 2;
    dialog.GetList().menuEntries = menu;
    // The argument is not the position in the menu: "Button" stands at position 1 and "Knob" at 4,
    // yet 1 picks "Knob".
    dialog.GetList().OnCellMenuItemChosen (1);   // Knob
    EXPECT_EQ (dialog.GetList().GetCellText (0, 2), "Knob");
    EXPECT_EQ (dialog.GetRowSkinName (0), "");
    EXPECT_TRUE (dialog.GetRowSkinUUID (0).isNull());

    // "+" adds a row without a type or skin.
    GuiTestKit::Click (*FindChild (dialog, "new button"), { 5, 5 });
    ASSERT_EQ (dialog.GetNumRows(), 4);
    EXPECT_EQ (dialog.GetList().GetCellText (3, 2), "Choose Control Type...");
    EXPECT_EQ (dialog.GetRowSkinType (3), "");
    EXPECT_TRUE (dialog.GetRowSkinUUID (3).isNull());

    // "-": nothing without a selection; the last row goes and the selection
    // moves to the row now at its place, if any.
    dialog.GetList().deselectAllRows();
    // The model remembers the selected row by its id, apart from the list's own selection, so both
    // are cleared.
    model.selectedRowId = juce::Uuid::null();
    GuiTestKit::Click (*FindChild (dialog, "delete button"), { 5, 5 });
    EXPECT_EQ (dialog.GetNumRows(), 4);
    // Row 1 of the four is "Ring". Once it is gone, "Odd" moves up from 2 to 1 and becomes the
    // selected row.
    dialog.GetList().selectRow (1);
    GuiTestKit::Click (*FindChild (dialog, "delete button"), { 5, 5 });
    ASSERT_EQ (dialog.GetNumRows(), 3);
    EXPECT_EQ (dialog.GetRowSkinName (1), "Odd");
    EXPECT_EQ (dialog.GetList().getSelectedRow(), 1);

    GuiTestKit::Click (*FindChild (dialog, "ok button"), { 5, 5 });
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return dialog.GetWindow() == nullptr; }, 20000));
    EXPECT_EQ (dialog.GetResultCode(), 1);
}
