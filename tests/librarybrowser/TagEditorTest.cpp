/*
 * Opens the tag editor on a few catalogued products and checks what its OK button writes back.
 * SetUp fills the catalog with three products that agree only in part, so the ids a test picks
 * decide which field opens with a shared value and which as "<<Various>>". The first test sets no
 * library and reads the outcome from the catalog, while the others collect it from a recording
 * library. Button clicks are only posted by JUCE, so results are awaited by pumping messages
 * before they are compared.
 */
#include "SaveCabinetDialogFixture.h"
#include "librarybrowser/TagEditor.h"
#include "host/dialogs/SafeMsgDialog.h"

namespace
{
class TagEditorTest : public DialogWindowFixture
{
protected:
    void SetUp() override
    {
        DialogWindowFixture::SetUp();
        // Products 1 and 2 share their terms but not their category, 1 and 3 share their category
        // but not their terms, so either pair leaves just one of the two fields differing.
        AddListedProduct ("1", "Filters", "warm");
        AddListedProduct ("2", "Delays", "warm");
        AddListedProduct ("3", "Filters", "bright");
        // Called once the products are in, so that the list holds Filters and Delays, the two
        // categories the first test counts in the box.
        catalog->BuildCategoryList();
    }

    // Keeps the order of the ids, so position 0 of the library's updated array can be matched to
    // the first id given.
    juce::Array<CatalogProduct> Products (std::initializer_list<const char*> ids)
    {
        juce::Array<CatalogProduct> out;
        for (auto* id : ids)
            out.add (Stored (id));
        return out;
    }

    // The library panel's side: the records handed over and the refreshes.
    struct RecordingLibrary : public TagEditorLibrary
    {
        // The flag is only ever raised, so a single notifying call among several shows; clearing
        // updated between two dialogs resets neither the flag nor the repaint count.
        void UpdateProductItem (const CatalogProduct& product, bool notify) override { updated.add (product); notified |= notify; }
        void RepaintViews() override { ++repaints; }
        juce::Array<CatalogProduct> updated;
        bool notified = false;
        int repaints = 0;
    };

    // The whole string goes in as one insertion, so "lush" is a single change and not four.
    static void Type (juce::TextEditor& editor, const juce::String& text)
    {
        editor.grabKeyboardFocus();
        // Passing false drops any selection, so the insertion is added after the present text and
        // does not replace it.
        editor.moveCaretToEnd (false);
        editor.insertTextAtCaret (text);
    }
};
}

// Shared values show as they are, differing ones as "<<Various>>"; OK without
// touching the category keeps each product's own and sets both terms, which
// reach the catalog's records and its custom tags file.
TEST_F (TagEditorTest, CommonValuesAndVariousCategoryKeptOnOk)
{
    TagEditor editor (nullptr, catalog.get());
    auto products = Products ({ "1", "2" });
    editor.Show (&window, products);
    ASSERT_NE (editor.GetHostDialog(), nullptr);
    EXPECT_TRUE (editor.GetHostDialog()->IsOpen());
    EXPECT_EQ (editor.GetHostDialog()->dialogId, "edit_tag");
    EXPECT_EQ (editor.termsEditor->getText(), "warm");
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return editor.categoryBox->getText() == "<<Various>>"; }, 2000));
    // JUCE's combo box returns 0 when no item is selected, so the marker is free text and not an
    // entry of the list.
    EXPECT_EQ (editor.categoryBox->getSelectedId(), 0);

    // The items: the new-category entry, the server's category, then the
    // catalog's categories.
    ASSERT_EQ (editor.categoryBox->getNumItems(), 4);
    EXPECT_EQ (editor.categoryBox->getItemText (0), "Create New Category...");
    EXPECT_EQ (editor.categoryBox->getItemText (1), "Default Category");
    // Positions and ids are separate here: position 2, after the two fixed entries, carries the
    // first id of the catalog's categories.
    EXPECT_EQ (editor.categoryBox->getItemId (2), TagEditor::firstCatalogCategoryItem);
    EXPECT_TRUE (catalog->GetCategories().contains (editor.categoryBox->getItemText (2)));

    // With false no change message is sent, so the new terms do not pass for a keystroke.
    editor.termsEditor->setText ("warm, analog", false);
    TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "tag-editor.png",
                                  window.createComponentSnapshot (window.getLocalBounds()));
    editor.okButton->triggerClick();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! editor.GetHostDialog()->IsOpen(); }, 2000));
    EXPECT_EQ (Stored ("1").category, "Filters");
    EXPECT_EQ (Stored ("2").category, "Delays");
    EXPECT_EQ (Stored ("1").metaTags, "warm, analog");
    EXPECT_EQ (Stored ("2").metaTags, "warm, analog");
    // Product 3 was not handed to the dialog and must keep its terms.
    EXPECT_EQ (Stored ("3").metaTags, "bright");
    // The category before any change is remembered as the server's.
    EXPECT_EQ (Stored ("2").serverCategory, "Delays");
    EXPECT_TRUE (Stored ("2").customCategory.isEmpty());
    EXPECT_TRUE (SettingsFile ("customtags.xml").existsAsFile());
}

// A "<<Various>>" terms text empties at the first keystroke, which is
// dropped; untouched, each product keeps its own terms.
TEST_F (TagEditorTest, VariousTermsClearOnTheFirstKeystrokeOnly)
{
    TagEditor editor (nullptr, catalog.get());
    RecordingLibrary library;
    editor.SetLibrary (&library);

    auto products = Products ({ "1", "3" });
    editor.Show (&window, products);
    EXPECT_EQ (editor.termsEditor->getText(), "<<Various>>");
    editor.okButton->triggerClick();
    // OK hands over both products even though nothing was edited.
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return library.updated.size() == 2; }, 2000));
    EXPECT_EQ (library.updated[0].metaTags, "warm");
    EXPECT_EQ (library.updated[1].metaTags, "bright");
    // Neither update asks for a notification; one repaint serves the whole batch.
    EXPECT_FALSE (library.notified);
    EXPECT_EQ (library.repaints, 1);

    // Emptied so that the next wait for two updates cannot be met by those of the first round.
    library.updated.clear();
    editor.Show (&window, products);
    Type (*editor.termsEditor, "x");
    // The wait is for empty text and not for "x", because the typed character goes away together
    // with the marker.
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return editor.termsEditor->getText().isEmpty(); }, 2000));
    Type (*editor.termsEditor, "lush");
    // Later keystrokes stay.
    TestSupport::PumpUntil ([&] { return editor.termsEditor->getText() != "lush"; }, 300);
    // The pump above waits for a change that must not come, which gives a late clearing 300 ms to
    // show itself.
    EXPECT_EQ (editor.termsEditor->getText(), "lush");
    editor.okButton->triggerClick();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return library.updated.size() == 2; }, 2000));
    EXPECT_EQ (library.updated[0].metaTags, "lush");
    EXPECT_EQ (library.updated[1].metaTags, "lush");
}

// "Default Category" gives each product back its server category and clears
// the custom one; a new category typed into the prompt becomes the box's text
// with no item selected and both the category and the custom category of
// every product.
TEST_F (TagEditorTest, DefaultCategoryAndANewCategory)
{
    TagEditor editor (nullptr, catalog.get());
    RecordingLibrary library;
    editor.SetLibrary (&library);
    // A copy, edited here and not in the catalog: it stands for a product already moved to a
    // custom category, while product 2 goes in as stored.
    auto product = Stored ("1");
    product.serverCategory = "Filters";
    product.category = product.customCategory = "Mine";
    juce::Array<CatalogProduct> products { product, Stored ("2") };

    editor.Show (&window, products);
    // The synchronous notification runs the box's listeners inside this call, so the choice has
    // been handled before OK is clicked.
    editor.categoryBox->setSelectedId (TagEditor::defaultCategoryItem, juce::sendNotificationSync);
    editor.okButton->triggerClick();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return library.updated.size() == 2; }, 2000));
    EXPECT_EQ (library.updated[0].category, "Filters");
    EXPECT_TRUE (library.updated[0].customCategory.isEmpty());
    EXPECT_EQ (library.updated[1].category, "Delays");
    EXPECT_EQ (library.updated[1].serverCategory, "Delays");

    library.updated.clear();
    editor.Show (&window, products);
    // The condition is never true, so this simply runs messages for the full 50 ms before the next
    // choice.
    TestSupport::PumpUntil ([] { return false; }, 50);
    editor.categoryBox->setSelectedId (TagEditor::newCategoryItem, juce::sendNotificationSync);
    auto* prompt = editor.GetMessageDialog();
    ASSERT_NE (prompt, nullptr);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return prompt->IsShowing(); }, 2000));
    EXPECT_EQ (prompt->GetWindow()->dialogId, "add_new_cat");
    ASSERT_NE (prompt->textField.getComponent(), nullptr);
    prompt->textField->setText ("Space Echoes");
    TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "tag-editor-new-category.png",
                                  window.createComponentSnapshot (window.getLocalBounds()));
    // The OK button is found by the result number kept in its component id, whatever its place in
    // the row.
    for (auto* button : prompt->buttons)
        if (button->getComponentID().getIntValue() == SafeMsgDialog::resultOk)
            button->triggerClick();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return editor.categoryBox->getText() == "Space Echoes"; }, 2000));
    EXPECT_EQ (editor.categoryBox->getSelectedId(), 0);
    editor.okButton->triggerClick();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return library.updated.size() == 2; }, 2000));
    for (auto& p : library.updated)
    {
        EXPECT_EQ (p.category, "Space Echoes");
        EXPECT_EQ (p.customCategory, "Space Echoes");
    }
}
