#pragma once

#include "runtime/controls/skins/SkinImageSet.h"
#include "web/catalog/CatalogProduct.h"

class OmbLibrary;

// The drawings of the library views: the favourite star's four states and the
// category header's icons.
namespace LibraryViewImages
{
// A favourite button ("fav", 15 x 15) drawn for the flag.
std::unique_ptr<juce::DrawableButton> MakeFavouriteButton (bool favourite);
}

// The list model of one category's tiles. Message thread.
class BigLibModel : public juce::ListBoxModel
{
public:
    BigLibModel (OmbLibrary* panel, const juce::String& categoryKey);

    int getNumRows() override;
    bool GetItem (int row, CatalogProduct& product);
    juce::Component* refreshComponentForRow (int row, bool selected, juce::Component* existing) override;
    void listBoxItemClicked (int row, const juce::MouseEvent& e) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent& e) override;
    juce::var getDragSourceDescription (const juce::SparseSet<int>& rows) override;
    void paintListBoxItem (int, juce::Graphics&, int, int, bool) override {}
    void deleteKeyPressed (int) override {}
    void returnKeyPressed (int) override {}

    // Adds the first row of the product to the selection and shows it; false
    // when no row holds it.
    bool SelectProduct (const juce::String& productID);
    void SetListBox (juce::ListBox* box) noexcept { listBox = box; }
    juce::ListBox* GetListBox() const noexcept { return listBox; }
    const juce::String& GetCategoryKey() const noexcept { return categoryKey; }
    OmbLibrary* GetPanel() const noexcept { return panel; }

    // The drag description of a product: "library-module " or "cabinet " with
    // its id for an owned product whose file exists, else empty.
    static juce::String DragDescriptionFor (const CatalogProduct& product);
    // The tile's action on a product (button, double click).
    static void ActOn (OmbLibrary& panel, CatalogProduct product, juce::ListBox* box);

    juce::Font nameFont { 16.0f, juce::Font::bold };
    juce::Font detailFont { 12.0f, juce::Font::plain };

private:
    OmbLibrary* panel = nullptr;
    juce::String categoryKey;
    juce::ListBox* listBox = nullptr;

    JUCE_DECLARE_WEAK_REFERENCEABLE (BigLibModel)
};

// The tiles of one category: a list box of 60 px rows with multiple
// selection (the framework's list box already takes a tooltip). It owns its
// model.
class BigLibView : public juce::ListBox
{
public:
    explicit BigLibView (BigLibModel* model);
    ~BigLibView() override;

    bool GetItem (int row, CatalogProduct& product);
    juce::String GetCategoryKey() const;
    BigLibModel* GetLibModel() const noexcept { return libModel.get(); }
    juce::ScaledImage createSnapshotOfRows (const juce::SparseSet<int>& rows, int& x, int& y) override;

    // The drag picture of a product for a view of the panel (invalid: none).
    static juce::Image DragImageFor (OmbLibrary& panel, const CatalogProduct& product);

private:
    std::unique_ptr<BigLibModel> libModel;

    JUCE_DECLARE_WEAK_REFERENCEABLE (BigLibView)
};

// One tile: image, name, details, tags, the action button, the favourite star
// (modules tab) and, while the product downloads, a progress bar.
class BigLibItem : public juce::Component,
                   public juce::Button::Listener,
                   public juce::ActionListener,
                   public juce::Timer
{
public:
    BigLibItem (BigLibModel* model, OmbLibrary* panel, const CatalogProduct& product, int row);
    ~BigLibItem() override;

    void SetProduct (const CatalogProduct& product);
    void SetRow (int newRow) noexcept { row = newRow; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void actionListenerCallback (const juce::String& message) override;
    void timerCallback() override;

    // For tests and the API.
    const CatalogProduct& GetProduct() const noexcept { return product; }
    juce::TextButton& GetActionButton() noexcept { return actionButton; }
    juce::DrawableButton* GetFavouriteButton() const noexcept { return favouriteButton.get(); }
    juce::ProgressBar* GetProgressBar() const noexcept { return progressBar.get(); }
    double GetProgress() const noexcept { return progress; }
    juce::String GetStatusText() const noexcept { return statusText; }
    int GetImageWidth() const noexcept { return imageWidth; }
    juce::ImageComponent& GetImageComponent() noexcept { return image; }
    bool IsListeningToWeb() const noexcept { return bListening; }
    bool IsShowingPercentage() const noexcept { return bShowsPercentage; }

private:
    bool InModulesTab() const;
    void ListenToWeb();
    void StopListeningToWeb();
    void MakeFavouriteButton();
    void ShowImage (const juce::Image& picture);

    juce::ImageComponent image;
    juce::TextButton actionButton;
    std::unique_ptr<juce::DrawableButton> favouriteButton;
    CatalogProduct product;
    int row = 0;
    bool bImageLoaded = false;
    juce::String loadedImageID;
    BigLibModel* model = nullptr;
    juce::WeakReference<OmbLibrary> panel;
    int imageWidth = 50;
    std::unique_ptr<juce::ProgressBar> progressBar;
    double progress = 0.0;
    int downloadPercent = 0;
    juce::String statusText;
    bool bListening = false;
    bool bShowsPercentage = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BigLibItem)
};

// The header of a category in the panel's stack: the title, the count and a
// chevron; a single click opens a collapsed category.
class SingleClickConcertinaPanelHeader : public juce::Component
{
public:
    SingleClickConcertinaPanelHeader (juce::ConcertinaPanel* stack, juce::Component* content, const juce::String& title);

    void SetItemCount (int count);
    int GetItemCount() const noexcept { return itemCount; }
    const juce::String& GetTitle() const noexcept { return title; }

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

private:
    juce::ConcertinaPanel* stack = nullptr;
    juce::WeakReference<juce::Component> content;
    juce::String title;
    int itemCount = -1;
    bool bMouseOver = false, bPressed = false, bDragged = false;
    SkinImageSet listIcon, collapsedIcon, expandedIcon;

    JUCE_DECLARE_WEAK_REFERENCEABLE (SingleClickConcertinaPanelHeader)
};

// One state image of a skin image set, which the component owns.
class MyImageComponent : public juce::Component
{
public:
    MyImageComponent();
    void paint (juce::Graphics& g) override;

    SkinImageSet images;
    int stateIndex = 0;
};
