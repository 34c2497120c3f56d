/*
 * Edits the shared search terms and category of a set of catalog products in one dialog. Show
 * takes a copy of the products, reduces each value to one text or "<<Various>>", refills the
 * category box and opens the host dialog. The box and editor callbacks then change only what the
 * controls display. Apply reads the controls back on OK and sends an edited copy of each product
 * to the library panel, or straight to the catalog when no panel is set. Whatever still reads
 * "<<Various>>" is left alone, so the products keep their own values.
 */
#include "librarybrowser/TagEditor.h"
#include "host/dialogs/SafeMsgDialog.h"
#include "web/OmbrixWeb.h"
#include "web/catalog/Catalog.h"
#include "platform/TranslationTable.h"

// Also a marker compared by value in Show, textEditorTextChanged and Apply: a field that holds
// exactly this text counts as not edited.
const char* const TagEditor::variousText = "<<Various>>";
const char* const TagEditor::defaultCategoryText = "Default Category";
const char* const TagEditor::newCategoryText = "Create New Category...";

namespace
{
    void StyleTagEditorLabel (juce::Label& label, juce::Justification justification)
    {
        label.setFont (juce::Font (15.0f, juce::Font::plain).withTypefaceStyle ("Regular"));
        label.setJustificationType (justification);
        label.setEditable (false, false, false);
        label.setColour (juce::TextEditor::textColourId, juce::Colours::black);
        label.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
    }
}

TagEditor::TagEditor (OmbrixObjects* objectsRecord, Catalog* catalogToUse)
    : objects (objectsRecord), catalog (catalogToUse)
{
    setName ("public Component");

    categoryLabel = std::make_unique<juce::Label> ("CatText", Translate ("Category:"));
    StyleTagEditorLabel (*categoryLabel, juce::Justification::centredRight);
    addAndMakeVisible (categoryLabel.get());
    categoryLabel->setBounds (38, 15, 80, 24);

    categoryBox = std::make_unique<juce::ComboBox> ("Category Drop");
    categoryBox->setEditableText (false);
    categoryBox->setJustificationType (juce::Justification::centredLeft);
    categoryBox->setTextWhenNothingSelected ({});
    categoryBox->setTextWhenNoChoicesAvailable (Translate ("(no choices)"));
    categoryBox->addListener (this);
    addAndMakeVisible (categoryBox.get());
    categoryBox->setBounds (120, 16, 280, 24);

    termsLabel = std::make_unique<juce::Label> ("Taginfo", Translate ("Module Search Terms"));
    StyleTagEditorLabel (*termsLabel, juce::Justification::centredLeft);
    addAndMakeVisible (termsLabel.get());
    termsLabel->setBounds (16, 46, 400, 24);

    termsEditor = std::make_unique<juce::TextEditor> ("Tags");
    // Long terms wrap inside the box, while Return puts no line break into them.
    termsEditor->setMultiLine (true, true);
    termsEditor->setReturnKeyStartsNewLine (false);
    termsEditor->setReadOnly (false);
    termsEditor->setScrollbarsShown (true);
    termsEditor->setCaretVisible (true);
    termsEditor->setPopupMenuEnabled (true);
    termsEditor->setColour (juce::TextEditor::textColourId, juce::Colour (0xffffffff));
    termsEditor->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff000000));
    termsEditor->setColour (juce::TextEditor::outlineColourId, juce::Colour (0xff808080));
    termsEditor->addListener (this);
    addAndMakeVisible (termsEditor.get());
    termsEditor->setBounds (16, 72, 384, 168);

    cancelButton = std::make_unique<juce::TextButton> ("Cancel");
    cancelButton->setButtonText ("Cancel");
    cancelButton->addShortcut (juce::KeyPress (juce::KeyPress::escapeKey));
    cancelButton->addListener (this);
    addAndMakeVisible (cancelButton.get());
    cancelButton->setBounds (216, 248, 88, 24);

    okButton = std::make_unique<juce::TextButton> ("Ok");
    okButton->setButtonText (Translate ("OK"));
    okButton->addShortcut (juce::KeyPress (juce::KeyPress::returnKey));
    okButton->addListener (this);
    addAndMakeVisible (okButton.get());
    okButton->setBounds (312, 248, 88, 24);

    // resized() does nothing, so the fixed bounds above fit this size only: the OK button ends at
    // 400 across and 272 down, which leaves margins of 15 and 13 pixels.
    setSize (415, 285);
}

TagEditor::~TagEditor()
{
    // The controls go first and the two dialogs, which were handed this component, go last, all
    // while the component itself is still whole.
    categoryLabel.reset();
    categoryBox.reset();
    termsLabel.reset();
    termsEditor.reset();
    cancelButton.reset();
    okButton.reset();
    messageDialog.reset();
    hostDialog.reset();
}

Catalog* TagEditor::GetCatalog() const
{
    // A catalog given to the constructor wins. Otherwise the web client's is used, but only while
    // a client is referenced; with none the result is null, which callers have to check.
    if (catalog != nullptr)
        return catalog;
    return OmbrixWeb::GetRefCount() > 0 ? &OmbrixWeb::GetInstance()->GetCatalog() : nullptr;
}

void TagEditor::Show (juce::Component* owner, juce::Array<CatalogProduct>& productsToEdit)
{
    // A copy, so the caller's array isn't touched by the edits.
    products = productsToEdit;
    // The same box serves every Show, so the items of the last use must go before the new ones are
    // added.
    categoryBox->clear (juce::sendNotificationAsync);
    if (messageDialog == nullptr)
        messageDialog = std::make_unique<SafeMsgDialog> (this, this);

    // The values the products share; the others read as "<<Various>>".
    juce::String terms, category;
    if (! products.isEmpty())
    {
        terms = products.getReference (0).metaTags;
        category = products.getReference (0).category;
        // Each product is compared with the running value. For the categories A, A, B the value
        // stays A until the third product turns it into "<<Various>>". Once both values read so,
        // further products can't change the outcome and the loop ends. An empty product list
        // leaves both texts empty.
        for (int i = 1; i < products.size(); ++i)
        {
            const auto& product = products.getReference (i);
            if (product.metaTags != terms)
                terms = variousText;
            if (product.category != category)
                category = variousText;
            if (terms == variousText && category == variousText)
                break;
        }
    }

    // The false keeps the editor from reporting this as a change, so textEditorTextChanged doesn't
    // take it for typing.
    termsEditor->setText (terms, false);
    termsEditor->setSelectAllWhenFocused (true);
    lastTermsText = terms;

    categoryBox->addItem (newCategoryText, newCategoryItem);
    categoryBox->addItem (defaultCategoryText, defaultCategoryItem);
    categoryBox->addSeparator();
    if (auto* source = GetCatalog())
    {
        // Ids run on from 3: two catalog categories get 3 and 4, clear of the ids 1 and 2 that
        // comboBoxChanged and Apply test for.
        int id = firstCatalogCategoryItem;
        for (auto& name : source->GetCategories())
            categoryBox->addItem (name, id++);
    }
    // A text that matches an item selects it; another text, such as "<<Various>>", is shown with
    // no item selected, so its id is 0 and Apply goes by the text.
    categoryBox->setText (category, juce::sendNotificationAsync);
    variousCleared = false;

    // The host dialog is built on the first Show and reused after that.
    if (hostDialog == nullptr)
    {
        hostDialog = std::make_unique<SafeDialog> (true, false, false);
        hostDialog->listener = this;
    }
    hostDialog->ShowCentred (owner, this, "Tag Editor", "edit_tag");
}

void TagEditor::textEditorTextChanged (juce::TextEditor& editor)
{
    if (&editor != termsEditor.get())
        return;
    // The first keystroke into a "<<Various>>" text replaces it whole.
    if (! variousCleared && lastTermsText == variousText)
    {
        variousCleared = true;
        termsEditor->setText ({}, false);
    }
    lastTermsText = termsEditor->getText();
}

void TagEditor::comboBoxChanged (juce::ComboBox* box)
{
    if (box != categoryBox.get() || categoryBox->getSelectedId() != newCategoryItem || messageDialog == nullptr)
        return;
    // The answer comes back through dialogButtonPressed under the same id, so the two strings must
    // stay equal.
    messageDialog->AskForText ("add_new_cat", SafeMsgDialog::noIcon, "Add New Category",
                               "Enter in the name of a new category.", {}, {}, {});
}

bool TagEditor::dialogButtonPressed (const juce::String& dialogId, int result)
{
    if (dialogId == "add_new_cat" && result == SafeMsgDialog::resultOk && messageDialog != nullptr)
    {
        const auto name = messageDialog->GetResultText();
        // An empty name leaves the box as it was.
        if (name.isNotEmpty())
            categoryBox->setText (name, juce::sendNotificationAsync);
    }
    return true;
}

void TagEditor::buttonClicked (juce::Button* button)
{
    if (button == okButton.get())
        Apply();
    else if (button == cancelButton.get() && hostDialog != nullptr)
        hostDialog->Close();
}

void TagEditor::Apply()
{
    const auto categoryText = categoryBox->getText();
    const auto terms = termsEditor->getText();
    // Decided by item id, not by text, so a category that merely has the same wording as the
    // default item isn't mistaken for it.
    const bool serverCategoryChosen = categoryBox->getSelectedId() == defaultCategoryItem;
    auto* target = GetCatalog();
    // The loop variable is a copy: the products member keeps the values it got in Show.
    for (auto product : products)
    {
        // The server's category has to be noted before category is overwritten. A product with
        // category "Synth" and no server category, moved to "Mine", keeps "Synth" as
        // serverCategory; choosing the default item later brings "Synth" back and empties
        // customCategory.
        if (product.serverCategory.isEmpty())
            product.serverCategory = product.category;
        if (serverCategoryChosen)
        {
            // With no server category known there is nothing to go back to, and the product keeps
            // the category it has.
            if (product.serverCategory.isNotEmpty())
            {
                product.category = product.serverCategory;
                product.customCategory = {};
            }
        }
        else if (categoryText != variousText)
        {
            product.category = categoryText;
            product.customCategory = categoryText;
        }
        if (terms != variousText)
            product.metaTags = terms;
        // The panel takes precedence; the catalog record is changed directly only when no panel is
        // set.
        if (libraryPanel != nullptr)
            libraryPanel->UpdateProductItem (product, false);
        else if (target != nullptr)
            target->UpdateProduct (product, false);
    }
    // Done once after the loop, when each product has been passed on, instead of once per product.
    if (target != nullptr)
    {
        target->BuildCategoryList();
        target->SaveCustomTags();
    }
    if (libraryPanel != nullptr)
        libraryPanel->RepaintViews();
    if (hostDialog != nullptr)
        hostDialog->Close();
}

void TagEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff282828));
}
