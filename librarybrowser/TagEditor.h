#pragma once

#include "host/ui/SafeDialog.h"
#include "web/catalog/CatalogProduct.h"

class OmbrixObjects;
class SafeMsgDialog;
class Catalog;

// What the tag editor changes in the library that shows the products: each
// edited record, then one refresh of the views.
class TagEditorLibrary
{
public:
    virtual ~TagEditorLibrary() = default;
    virtual void UpdateProductItem (const CatalogProduct& product, bool notify) = 0;
    virtual void RepaintViews() = 0;
};

// Changes, for one or several catalog products at once, the module search
// terms and the category the library lists them under, a category of the
// user's own included. Shown in a SafeDialog; nothing is written until OK.
// Message thread only.
class TagEditor : public juce::Component,
                  public SafeDialogListener,
                  public juce::TextEditor::Listener,
                  public juce::Button::Listener,
                  public juce::ComboBox::Listener
{
public:
    // The texts that stand for "the products differ" and for the server's
    // own category, and the item that asks for a new category.
    static const char* const variousText;
    static const char* const defaultCategoryText;
    static const char* const newCategoryText;
    enum CategoryItem { newCategoryItem = 1, defaultCategoryItem = 2, firstCatalogCategoryItem = 3 };

    // Without a catalog, the web client's is used.
    explicit TagEditor (OmbrixObjects* objects, Catalog* catalog = nullptr);
    ~TagEditor() override;

    // The library whose records OK changes; without one the catalog's
    // records are changed directly.
    void SetLibrary (TagEditorLibrary* library) noexcept { libraryPanel = library; }

    void Show (juce::Component* owner, juce::Array<CatalogProduct>& products);

    void paint (juce::Graphics& g) override;
    void resized() override {}
    void buttonClicked (juce::Button* button) override;
    void textEditorTextChanged (juce::TextEditor& editor) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    bool dialogButtonPressed (const juce::String& dialogId, int result) override;

    SafeDialog* GetHostDialog() const noexcept { return hostDialog.get(); }
    SafeMsgDialog* GetMessageDialog() const noexcept { return messageDialog.get(); }
    const juce::Array<CatalogProduct>& GetProducts() const noexcept { return products; }

    std::unique_ptr<juce::Label> categoryLabel;
    std::unique_ptr<juce::ComboBox> categoryBox;
    std::unique_ptr<juce::Label> termsLabel;
    std::unique_ptr<juce::TextEditor> termsEditor;
    std::unique_ptr<juce::TextButton> cancelButton;
    std::unique_ptr<juce::TextButton> okButton;

private:
    Catalog* GetCatalog() const;
    void Apply();

    OmbrixObjects* objects;
    Catalog* catalog;
    TagEditorLibrary* libraryPanel = nullptr;
    std::unique_ptr<SafeDialog> hostDialog;
    std::unique_ptr<SafeMsgDialog> messageDialog;
    juce::Array<CatalogProduct> products;
    juce::String lastTermsText;
    bool variousCleared = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TagEditor)
};
