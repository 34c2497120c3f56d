/*
 * Shows one library category as a list of product rows, with the header that opens the category
 * and the drawings they use. BigLibModel asks the OmbLibrary panel for products by category key
 * and row, and hands each to a BigLibItem, which is reused as rows change. New data enters a row
 * through SetProduct. Downloads reach a row by two paths: web messages report finished images and
 * files, while a 250 ms timer polls progress as long as the bar is up. Clicks and button presses
 * go back to the panel.
 */
#include "librarybrowser/LibraryIconView.h"
#include "platform/PictureTrial.h"

#include "host/engine/SvgDrawableCache.h"
#include "hostmain/HostMainComponent.h"
#include "librarybrowser/OmbLibrary.h"
#include "runtime/engine/OmbrixObjects.h"
#include "web/OmbrixWeb.h"

namespace
{
const char* const starPoints = "7.5 0 9.82 4.7 15 5.45 11.25 9.1 12.13 14.27 7.5 11.83 2.87 14.27 3.75 9.1 0 5.45 5.18 4.7";

juce::String StarSvg (const char* fill, const char* stroke)
{
    return juce::String ("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 15 15\"><polygon points=\"") + starPoints
           + "\" fill=\"" + fill + "\" stroke=\"" + stroke + "\" stroke-width=\"0.8\"/></svg>";
}

// The star texts stay at one address for the drawable cache.
const juce::String& StarText (int which)
{
    // The order must match StarImages, whose values are the indexes; the texts are built on first
    // use and then kept.
    static const juce::String texts[] = { StarSvg ("#333", "grey"), StarSvg ("#fde500", "#fde500"),
                                          StarSvg ("#fde500", "#fde500"), StarSvg ("#fff8c7", "#fff8c7") };
    return texts[which];
}

enum StarImages
{
    favNormal = 0,
    unfavNormal,
    favActive,
    favHover
};

const char* const listIconSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 7 7\"><rect y=\"0\" width=\"7\" "
                                "height=\"1\" fill=\"#79797a\"/><rect y=\"3\" width=\"7\" height=\"1\" fill=\"#79797a\"/><rect y=\"6\" "
                                "width=\"7\" height=\"1\" fill=\"#79797a\"/></svg>";
const char* const collapsedIconSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 7 11\"><path d=\"M1 1l5 4.5L1 10\" "
                                     "fill=\"none\" stroke=\"#79797a\" stroke-width=\"1.5\"/></svg>";
const char* const expandedIconSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 11 7\"><path d=\"M1 1l4.5 5L10 1\" "
                                    "fill=\"none\" stroke=\"#ffe600\" stroke-width=\"1.5\"/></svg>";

bool HasExistingFile (const CatalogProduct& product)
{
    // The path test comes before the juce::File is made because that constructor expects an
    // absolute path and asserts on a relative one in debug builds.
    return product.filePath.isNotEmpty() && juce::File::isAbsolutePath (product.filePath)
           && juce::File (product.filePath).existsAsFile();
}

juce::String TypeText (const CatalogProduct& product)
{
    if (product.productType == "modules")
        return product.category;
    if (product.productType == "presets")
        return "Presets";
    if (product.productType == "bundles")
        return "Bundle";
    return product.productType;
}

juce::Drawable* StarDrawable (int which)
{
    const auto& text = StarText (which);
    // The program's own drawing, built once: never tried.
    PictureTrial::AddOwnBytes (text.toRawUTF8(), text.getNumBytesAsUTF8());
    return SvgDrawableCache::GetSharedDrawable (text.toRawUTF8(), (int) text.getNumBytesAsUTF8());
}
}

namespace LibraryViewImages
{
std::unique_ptr<juce::DrawableButton> MakeFavouriteButton (bool favourite)
{
    auto button = std::make_unique<juce::DrawableButton> ("fav", juce::DrawableButton::ImageStretched);
    button->setEdgeIndent (3);
    button->setSize (15, 15);
    button->setTooltip ("Add To/Remove From Favorites");
    auto* normal = StarDrawable (favourite ? favActive : favNormal);
    auto* over = StarDrawable (favourite ? favHover : unfavNormal);
    button->setImages (normal, over, over);
    // DrawableButton makes its own copies in setImages, so the shared drawables can be given back
    // at once; each one fetched through StarDrawable needs one release here.
    SvgDrawableCache::ReleaseDrawable (normal);
    SvgDrawableCache::ReleaseDrawable (over);
    return button;
}
}

// ---- BigLibModel

BigLibModel::BigLibModel (OmbLibrary* owner, const juce::String& key)
    : panel (owner), categoryKey (key)
{
}

int BigLibModel::getNumRows()
{
    return panel != nullptr ? panel->GetNumItems (categoryKey) : 0;
}

bool BigLibModel::GetItem (int row, CatalogProduct& product)
{
    return panel != nullptr && panel->GetItem (categoryKey, row, product);
}

// ListBox passes ownership of the existing component in and takes ownership of the one returned,
// so a component must be either returned or deleted, never both.
juce::Component* BigLibModel::refreshComponentForRow (int row, bool, juce::Component* existing)
{
    CatalogProduct product;
    if (! GetItem (row, product))
        return existing;
    if (auto* item = dynamic_cast<BigLibItem*> (existing))
    {
        // An old row is refilled rather than rebuilt, which keeps its picture when the product is
        // the same.
        item->SetProduct (product);
        item->SetRow (row);
        return item;
    }
    delete existing;
    return new BigLibItem (this, panel, product, row);
}

// The product comes by value so that the new flag can be cleared on a private copy. Modules go to
// AddItem and end there; other types run DoAction, and a success on a new product with a file
// clears its new mark.
void BigLibModel::ActOn (OmbLibrary& owner, CatalogProduct product, juce::ListBox* box)
{
    if (product.productType == "modules")
    {
        owner.AddItem (product, true);
        return;
    }
    // The SafePointer turns null if the box is deleted while DoAction or UpdateProductItem runs,
    // so it is tested before use.
    const juce::Component::SafePointer<juce::ListBox> view (box);
    if (owner.DoAction (product) && product.isNewProduct && product.filePath.isNotEmpty())
    {
        product.isNewProduct = false;
        owner.UpdateProductItem (product, false);
        if (view != nullptr)
            view->updateContent();
    }
}

void BigLibModel::listBoxItemClicked (int row, const juce::MouseEvent& e)
{
    if (panel == nullptr)
        return;
    panel->DeselectIconViewsExcept (listBox);
    CatalogProduct product;
    if (! GetItem (row, product))
        return;
    panel->ItemClicked (product, e, listBox, true);
}

void BigLibModel::listBoxItemDoubleClicked (int row, const juce::MouseEvent&)
{
    CatalogProduct product;
    if (panel != nullptr && GetItem (row, product))
        ActOn (*panel, product, listBox);
}

// An empty description keeps ListBox from starting a drag, so a product must be owned and its file
// must exist. A module with ID 42 gives "library-module 42", other types "cabinet 42".
juce::String BigLibModel::DragDescriptionFor (const CatalogProduct& product)
{
    if (! product.bOwnedByUser || ! HasExistingFile (product))
        return {};
    return (product.productType == "modules" ? "library-module " : "cabinet ") + product.productID;
}

juce::var BigLibModel::getDragSourceDescription (const juce::SparseSet<int>& rows)
{
    CatalogProduct product;
    if (rows.isEmpty() || ! GetItem (rows[0], product))
        return juce::String();
    return DragDescriptionFor (product);
}

bool BigLibModel::SelectProduct (const juce::String& productID)
{
    if (listBox == nullptr)
        return false;
    for (int row = 0; row < getNumRows(); ++row)
    {
        CatalogProduct product;
        if (GetItem (row, product) && product.productID == productID)
        {
            // The two false arguments let the list scroll to the row and leave other selected rows
            // selected.
            listBox->selectRow (row, false, false);
            return true;
        }
    }
    return false;
}

// ---- BigLibView

BigLibView::BigLibView (BigLibModel* model)
    : juce::ListBox ("BigListView" + (model != nullptr ? model->GetCategoryKey() : juce::String()), model),
      libModel (model)
{
    // BigLibItem's layout counts on 60: a picture of 48 with 6 above and below.
    setRowHeight (60);
    setMultipleSelectionEnabled (true);
    setColour (juce::ListBox::backgroundColourId, juce::Colour (0xff272727));
}

BigLibView::~BigLibView()
{
    // Detaching the model here means the ListBox base destructor has no model left to call.
    setModel (nullptr);
}

bool BigLibView::GetItem (int row, CatalogProduct& product)
{
    return libModel != nullptr && libModel->GetItem (row, product);
}

juce::String BigLibView::GetCategoryKey() const
{
    return libModel != nullptr ? libModel->GetCategoryKey() : juce::String();
}

// Prefers the placeholder picture at the rack's zoom, then the catalog picture unscaled; an
// invalid image tells the caller to use the default snapshot.
juce::Image BigLibView::DragImageFor (OmbLibrary& panel, const CatalogProduct& product)
{
    auto& catalog = OmbLibrary::GetCatalog();
    juce::Image picture;
    if (product.placeholder_id.isNotEmpty() && catalog.GetImage (product, product.placeholder_id, picture, false, false))
    {
        auto* main = panel.GetMainComponent();
        const int zoom = main != nullptr ? main->GetRackZoomPercent() : 100;
        // At 75 percent a picture 90 wide becomes 67, and jmax keeps a tiny one at 1 pixel or
        // more.
        if (zoom != 100 && zoom > 0)
            picture = picture.rescaled (juce::jmax (1, picture.getWidth() * zoom / 100),
                                        juce::jmax (1, picture.getHeight() * zoom / 100));
        return picture;
    }
    if (product.imageID.isNotEmpty() && catalog.GetImage (product, product.imageID, picture, false, false))
        return picture;
    return {};
}

juce::ScaledImage BigLibView::createSnapshotOfRows (const juce::SparseSet<int>& rows, int& x, int& y)
{
    CatalogProduct product;
    auto* panel = libModel != nullptr ? libModel->GetPanel() : nullptr;
    if (panel != nullptr && ! rows.isEmpty() && GetItem (rows[0], product))
    {
        const auto picture = DragImageFor (*panel, product);
        if (picture.isValid())
        {
            const auto mouse = getMouseXYRelative();
            // The picture hangs left of and below the pointer: with the mouse at x 150 and a width
            // of 90, it starts at 60.
            x = mouse.x - picture.getWidth();
            y = mouse.y;
            return juce::ScaledImage (picture, 1.0);
        }
    }
    return juce::ListBox::createSnapshotOfRows (rows, x, y);
}

// ---- BigLibItem

BigLibItem::BigLibItem (BigLibModel* ownerModel, OmbLibrary* owner, const CatalogProduct& shown, int shownRow)
    : model (ownerModel), panel (owner)
{
    image.setImagePlacement (juce::RectanglePlacement::centred);
    image.setBounds (6, 6, 48, 48);
    image.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (image);
    actionButton.getProperties().set ("style", "round");
    actionButton.getProperties().set ("curveSize", 12.0);
    actionButton.setSize (60, 24);
    actionButton.setTopLeftPosition (200, 40 - actionButton.getHeight() / 2);
    addAndMakeVisible (actionButton);
    actionButton.addListener (this);
    row = shownRow;
    // The row itself lets clicks through to the list underneath, which handles selection and
    // dragging, while its buttons still get theirs.
    setInterceptsMouseClicks (false, true);
    // The star is built from the default product here; SetProduct swaps it if the shown product's
    // flag differs.
    if (InModulesTab())
        MakeFavouriteButton();
    SetProduct (shown);
}

BigLibItem::~BigLibItem()
{
    stopTimer();
    actionButton.removeListener (this);
    if (favouriteButton != nullptr)
        favouriteButton->removeListener (this);
    StopListeningToWeb();
    // The bar keeps a reference to the progress field, so it goes before the fields do.
    progressBar.reset();
    favouriteButton.reset();
}

bool BigLibItem::InModulesTab() const
{
    return panel != nullptr && panel->GetTab() == LibraryCategories::modulesTab;
}

void BigLibItem::ListenToWeb()
{
    auto* web = OmbrixWeb::GetInstance();
    // Removing first leaves one registration however often SetProduct and paint call this.
    web->removeActionListener (this);
    web->addActionListener (this);
    bListening = true;
}

void BigLibItem::StopListeningToWeb()
{
    if (bListening)
        OmbrixWeb::GetInstance()->removeActionListener (this);
    bListening = false;
}

// The pictures are fixed when the button is made, so a changed flag needs a new button; the
// listener comes off the old one before the assignment deletes it.
void BigLibItem::MakeFavouriteButton()
{
    if (favouriteButton != nullptr)
        favouriteButton->removeListener (this);
    favouriteButton = LibraryViewImages::MakeFavouriteButton (product.bIsFavorite);
    addAndMakeVisible (*favouriteButton);
    favouriteButton->setTopLeftPosition (getWidth() - favouriteButton->getWidth() - 5, 5);
    favouriteButton->addListener (this);
}

void BigLibItem::SetProduct (const CatalogProduct& shown)
{
    // A different product clears the picture and progress, and paint then asks for the new
    // picture. The same product keeps both, so a refresh doesn't load it again.
    if (shown.productID != product.productID)
    {
        downloadPercent = 0;
        progress = 0.0;
        bImageLoaded = false;
        image.setImage ({});
    }
    const bool wasFavourite = product.bIsFavorite;
    product = shown;

    if (InModulesTab())
    {
        // Without the file on disk there is nothing to add, so the button waits for the
        // downloaded_file_ message.
        const bool hasFile = HasExistingFile (product);
        actionButton.setEnabled (hasFile);
        if (! hasFile)
            ListenToWeb();
    }
    actionButton.setButtonText ("Add");

    auto* web = OmbrixWeb::GetInstance();
    bool showsBar = false;
    if (web->IsLoggedIn() && web->IsProductQueuedForDownload (product.productID))
    {
        showsBar = true;
        statusText = "Queued";
        if (web->IsProductDownloading (product.productID))
        {
            // 35 percent gives progress 0.35. At 0 the text stays Queued, and timerCallback
            // changes it later.
            downloadPercent = web->GetDownloadPercent (product.productID);
            progress = downloadPercent / 100.0;
            if (downloadPercent > 0)
                statusText = product.filePath.isNotEmpty() ? "Updating" : "Downloading";
        }
        if (progressBar == nullptr)
        {
            // The bar watches the progress field itself, so later code moves it by writing there.
            // The timer starts with the bar and ends with it.
            progressBar = std::make_unique<juce::ProgressBar> (progress);
            progressBar->setBounds (60, 41, 110, 13);
            progressBar->setInterceptsMouseClicks (false, false);
            progressBar->setAlpha (0.666f);
            bShowsPercentage = downloadPercent > 0;
            progressBar->setPercentageDisplay (bShowsPercentage);
            addAndMakeVisible (*progressBar);
            startTimer (250);
        }
        // A text of its own turns the bar's percentage off.
        progressBar->setTextToDisplay (statusText);
        bShowsPercentage = false;
    }
    if (! showsBar)
    {
        progressBar.reset();
        stopTimer();
    }

    if (InModulesTab() && wasFavourite != product.bIsFavorite)
        MakeFavouriteButton();
    actionButton.setButtonText ("Add");
    repaint();
}

void BigLibItem::resized()
{
    // At a width of 300 the button sits at 235; below 265 it stays at 200.
    actionButton.setTopLeftPosition (juce::jmax (200, getWidth() - actionButton.getWidth() - 5), actionButton.getY());
    if (favouriteButton != nullptr)
        favouriteButton->setTopLeftPosition (getWidth() - favouriteButton->getWidth() - 5, 5);
}

void BigLibItem::ShowImage (const juce::Image& picture)
{
    if (product.productType == "cabinets" && picture.getHeight() > 0)
    {
        // The width follows the picture at a height of 50, at most 200: 600 by 200 gives 150. The
        // image is 2 narrower, leaving paint's black box as a 1 pixel border. The height test
        // above avoids a division by zero.
        imageWidth = juce::jmin (200, picture.getWidth() * 50 / picture.getHeight());
        image.setBounds (image.getX(), image.getY(), imageWidth - 2, 48);
    }
    image.setImage (picture);
    loadedImageID = product.imageID;
}

void BigLibItem::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    g.fillAll (juce::Colour (row % 2 == 0 ? 0xff3f3f3f : 0xff272727));
    if (model != nullptr && model->GetListBox() != nullptr && model->GetListBox()->isRowSelected (row))
    {
        g.setColour (juce::Colours::white);
        g.drawRect (1, 1, juce::jmax (0, w - 2), juce::jmax (0, h - 2), 1);
    }

    if (product.imageID.isNotEmpty() && ! bImageLoaded)
    {
        // Pictures are fetched on first paint, so rows that are never shown cost nothing. The flag
        // is set before the attempt, so a missing picture isn't requested on each repaint; its
        // downloaded_image_ message brings it in.
        bImageLoaded = true;
        juce::Image picture;
        if (OmbLibrary::GetCatalog().GetImage (product, product.imageID, picture, true, false))
            ShowImage (picture);
        else
            ListenToWeb();
    }

    g.setColour (juce::Colours::black);
    g.fillRect (5, 5, imageWidth, 50);

    const juce::Font nameFont (16.0f, juce::Font::bold);
    g.setFont (nameFont);
    g.setColour (juce::Colours::white);
    g.drawText (product.name, imageWidth + 10, 7, w, 25, juce::Justification::topLeft, true);
    if (product.isNewProduct && product.filePath.isNotEmpty())
    {
        g.setColour (juce::Colour (0xfffee600));
        // The dot sits 5 pixels after the name: a name 80 wide beside a 50 wide picture puts it at
        // x 145.
        g.fillEllipse ((float) (imageWidth + 10 + 5 + nameFont.getStringWidth (product.name)), 9.0f, 7.0f, 7.0f);
    }

    // At a width of 300 this is 173, so text starting at 60 ends at 233, just short of the button
    // at 235.
    const int detailWidth = w - actionButton.getWidth() - 67;
    if (! product.localProduct)
    {
        g.setFont (juce::Font (12.0f));
        g.setColour (juce::Colours::white);
        g.drawText (TypeText (product) + "  |  " + product.manufacturer, 60, 26, detailWidth, 25,
                    juce::Justification::topLeft, true);
    }
    // The tags share their place with the progress bar and give way while it shows.
    if (product.metaTags.isNotEmpty() && (progressBar == nullptr || ! progressBar->isVisible()))
    {
        g.setColour (juce::Colour (0xffd3d3d3));
        g.setFont (g.getCurrentFont().italicised());
        g.drawText (product.metaTags, 60, 42, detailWidth, 25, juce::Justification::topLeft, true);
    }
}

void BigLibItem::buttonClicked (juce::Button* button)
{
    if (panel == nullptr)
        return;
    if (button == favouriteButton.get())
    {
        auto copy = product;
        copy.bIsFavorite = ! copy.bIsFavorite;
        panel->UpdateProductItem (copy, true);
        OmbLibrary::GetCatalog().SaveFavorites();
    }
    else if (button == &actionButton)
        BigLibModel::ActOn (*panel, product, model != nullptr ? model->GetListBox() : nullptr);
}

void BigLibItem::actionListenerCallback (const juce::String& message)
{
    auto& catalog = OmbLibrary::GetCatalog();
    if (message.contains ("downloaded_image_"))
    {
        // "downloaded_image_77" leaves "77", and messages about other pictures are ignored.
        if (message.replace ("downloaded_image_", "").trim() != product.imageID)
            return;
        juce::Image picture;
        if (catalog.GetImage (product, product.imageID, picture, false, false))
        {
            ShowImage (picture);
            // A picture alone may not end the wait: the row listens on until the catalog has
            // nothing more to fetch for the product.
            if (! catalog.NeedsToDownload (product, false, false))
                StopListeningToWeb();
        }
        if (InModulesTab())
            actionButton.setEnabled (HasExistingFile (product));
    }
    else if (message.contains ("downloaded_file_"))
    {
        if (message.replace ("downloaded_file_", "").trim() != product.productID)
            return;
        juce::Image picture;
        if (catalog.GetImage (product, product.imageID, picture, false, true))
            StopListeningToWeb();
        if (InModulesTab())
        {
            progressBar.reset();
            stopTimer();
            actionButton.setEnabled (true);
        }
    }
}

void BigLibItem::timerCallback()
{
    auto* web = OmbrixWeb::GetInstance();
    // No longer queued or downloading means finished or dropped, so the product is read again from
    // the panel, and SetProduct sets the button by whether the file now exists.
    if (! web->IsProductDownloading (product.productID) && ! web->IsProductQueuedForDownload (product.productID))
    {
        stopTimer();
        progressBar.reset();
        CatalogProduct current;
        if (panel != nullptr && model != nullptr && panel->GetItem (model->GetCategoryKey(), row, current))
            SetProduct (current);
        repaint();
        return;
    }
    if (progressBar == nullptr)
        return;
    // Replaces Queued once the download has begun but no percentage has been read. It runs before
    // the percentage is turned on below, because setting a text turns it off.
    if (downloadPercent == 0 && web->IsProductDownloading (product.productID))
    {
        progressBar->setTextToDisplay (product.filePath.isNotEmpty() ? "Updating" : "Downloading");
        bShowsPercentage = false;
    }
    const int percent = web->IsProductDownloading (product.productID) ? web->GetDownloadPercent (product.productID) : 0;
    if (percent != 0)
    {
        progressBar->setPercentageDisplay (true);
        bShowsPercentage = true;
    }
    if (percent != downloadPercent)
    {
        downloadPercent = percent;
        progress = percent / 100.0;
        progressBar->repaint();
    }
}

// ---- SingleClickConcertinaPanelHeader

SingleClickConcertinaPanelHeader::SingleClickConcertinaPanelHeader (juce::ConcertinaPanel* categoryStack,
                                                                    juce::Component* headed, const juce::String& text)
    : stack (categoryStack), content (headed), title (text)
{
    listIcon.SetImageData (listIconSvg, (int) strlen (listIconSvg), 0);
    collapsedIcon.SetImageData (collapsedIconSvg, (int) strlen (collapsedIconSvg), 0);
    expandedIcon.SetImageData (expandedIconSvg, (int) strlen (expandedIconSvg), 0);
}

void SingleClickConcertinaPanelHeader::SetItemCount (int count)
{
    if (count == itemCount)
        return;
    itemCount = count;
    repaint();
}

void SingleClickConcertinaPanelHeader::mouseEnter (const juce::MouseEvent&)
{
    bMouseOver = true;
    bDragged = false;
    repaint();
}

void SingleClickConcertinaPanelHeader::mouseExit (const juce::MouseEvent&)
{
    bMouseOver = false;
    repaint();
}

void SingleClickConcertinaPanelHeader::mouseDown (const juce::MouseEvent&)
{
    bPressed = true;
    bDragged = false;
    repaint();
}

void SingleClickConcertinaPanelHeader::mouseDrag (const juce::MouseEvent& e)
{
    // A vertical move of more than 1 pixel counts as a drag, so a slightly shaky click still opens
    // the category.
    if (std::abs (e.getDistanceFromDragStartY()) > 1)
        bDragged = true;
}

void SingleClickConcertinaPanelHeader::mouseUp (const juce::MouseEvent& e)
{
    // Opens the category when a plain left click ends on a collapsed panel, less than 21 high. In
    // mouseUp the mods still hold the button being released. Asking for the full stack height lets
    // ConcertinaPanel give as much as the other panels' limits allow.
    if (e.eventComponent == this && e.mods.isLeftButtonDown() && ! bDragged && stack != nullptr && content != nullptr
        && content->getHeight() < 21)
        stack->setPanelSize (content.get(), stack->getHeight(), false);
    bPressed = false;
    repaint();
}

void SingleClickConcertinaPanelHeader::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    // The state is read from the content's height, so it follows a resize by click or by drag.
    const bool expanded = content != nullptr && content->getHeight() > 25;
    const auto accent = juce::Colour (bPressed || bMouseOver || expanded ? 0xffffff00 : 0xff808080);
    g.setColour (accent);
    g.drawRect (getLocalBounds(), 1);

    const auto listBounds = listIcon.GetNormalBounds();
    const auto listArea = juce::Rectangle<int> (listBounds.getX() + 8, (getHeight() - listBounds.getHeight()) / 2,
                                                listBounds.getWidth(), listBounds.getHeight());
    listIcon.Draw (g, 0, false, 0.0f, listArea);

    const int titleX = listArea.getRight() + 5;
    g.setColour (accent);
    g.drawText (title, titleX, 1, getWidth() - 4 - titleX, getHeight() - 2, juce::Justification::centredLeft, true);
    g.setColour (juce::Colour (0xff808080));
    const int countX = titleX + g.getCurrentFont().getStringWidth (title) + 5;
    g.drawText ("(" + juce::String (itemCount) + ")", countX, 1, juce::jmax (0, getWidth() - 4 - countX), getHeight() - 2,
                juce::Justification::centredLeft, true);

    auto& chevron = expanded ? expandedIcon : collapsedIcon;
    const auto b = chevron.GetNormalBounds();
    // With a header 200 wide and a chevron 7 wide at x 0, it starts at 185, 8 pixels from the
    // right edge.
    chevron.Draw (g, 0, false, 0.0f,
                  juce::Rectangle<int> (getWidth() - b.getWidth() - 8 + b.getX(), (getHeight() - b.getHeight()) / 2,
                                        b.getWidth(), b.getHeight()));
}

// ---- MyImageComponent

MyImageComponent::MyImageComponent()
    : images (this, {})
{
}

void MyImageComponent::paint (juce::Graphics& g)
{
    // The picture drawn here depends on stateIndex, so a change to it shows at the next repaint.
    images.Draw (g, stateIndex, false, 0.0f);
}
