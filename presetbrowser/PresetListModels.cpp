/*
 * Supplies the rows of two lists without storing any: both models reach the preset manager through
 * the shared record on each call, and have no rows while either pointer is null. Clicks and Return
 * meet in one private method per model, which loads a preset or picks a category, while right
 * clicks go to the manager's menus. The highlighted preset row is kept in the model and written by
 * clicks, Return and the owner's callback; the highlighted category is derived from the manager
 * while painting. Hovered rows are read from the owning list boxes.
 */
#include "presetbrowser/PresetListModels.h"
#include "platform/PictureTrial.h"
#include "presetmanager/PresetManager.h"
#include "runtime/engine/OmbrixObjects.h"
#include "runtime/controls/base/RuntimeHelpers.h"
#include "host/ui/MultiColumnListBox.h"

namespace
{
juce::String StarSvg (const char* fill)
{
    // A five-pointed star filling the 15 x 15 view box.
    return juce::String ("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"15\" height=\"15\" viewBox=\"0 0 15 15\">"
                         "<polygon fill=\"") + fill
           + "\" points=\"7.5,0 9.27,5.07 15,5.07 10.36,8.43 12.14,15 7.5,11.07 2.86,15 4.64,8.43 0,5.07 5.73,5.07\"/>"
             "</svg>";
}

void SetStar (SkinImageSet& set, const char* fill)
{
    // Held in a local because toRawUTF8 returns a pointer into the string's own storage, which
    // must stay alive over both calls below.
    const auto text = StarSvg (fill);
    // The program's own drawing: it is never tried apart.
    PictureTrial::KnowOwnContent (text.toRawUTF8(), text.getNumBytesAsUTF8());
    set.SetImageData (text.toRawUTF8(), (int) text.getNumBytesAsUTF8(), 0);
}

juce::Colour DefaultListColour (int colourId)
{
    // Asks the default look and feel, not a list box, so a colour set on one list box has no
    // effect on the rows.
    return juce::LookAndFeel::getDefaultLookAndFeel().findColour (colourId);
}

// Gives the point where the press began, so a menu opens there even if the mouse has moved since.
juce::Point<int> MouseDownScreenPosition (const juce::MouseEvent& e)
{
    return e.getMouseDownScreenPosition().roundToInt();
}
}

//==============================================================================
PresetListBoxModel::PresetListBoxModel (OmbrixObjects* record, MultiColumnListBox* ownerList)
    : objects (record), owner (ownerList)
{
    // The pale star is for plain rows, the dark one for the light fills of highlighted and hovered
    // rows.
    SetStar (starIcon, "#fff8c7");
    SetStar (starIconDark, "#191121");
    // Arrow keys in the columns step the highlight without loading.
    if (owner != nullptr)
        owner->onHighlightMoved = [this] (int row)
        {
            selectedIndex = row;
        };
}

PresetListBoxModel::~PresetListBoxModel()
{
    // The callback captures this model, so it is taken back before the model goes. The owner must
    // therefore outlive the model.
    if (owner != nullptr)
        owner->onHighlightMoved = nullptr;
}

// Looked up anew each time instead of being stored, so a manager set or cleared in the record
// later is noticed. Callers must handle null.
PresetManager* PresetListBoxModel::GetManager() const
{
    return objects != nullptr ? objects->presetManager : nullptr;
}

int PresetListBoxModel::getNumRows()
{
    auto* manager = GetManager();
    return manager != nullptr ? manager->GetNumPresets() : 0;
}

juce::String PresetListBoxModel::GetRowText (int row) const
{
    auto* manager = GetManager();
    if (manager == nullptr)
        return {};
    PresetInfo info;
    manager->GetPresetInfo (row, info);
    if (! info.IsVariationEntry() && info.bIsEditedFactoryPreset)
        return info.displayName + "*";
    return info.displayName;
}

// The unnamed last argument is the list box's own selection; it is ignored because selectedIndex
// decides the highlight. A highlight wins over hovering, and hovering over the plain fills.
void PresetListBoxModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool)
{
    auto* manager = GetManager();
    if (manager == nullptr)
        return;

    PresetInfo info;
    manager->GetPresetInfo (row, info);
    const bool variation = info.IsVariationEntry();
    const auto text = GetRowText (row);

    auto textColour = DefaultListColour (juce::ListBox::textColourId);
    const bool highlighted = row == selectedIndex;
    const bool hovered = owner != nullptr && row == owner->hoveredRow;
    if (highlighted)
    {
        g.fillAll (textColour);
        textColour = juce::Colour (0xff000000);
    }
    else if (hovered)
    {
        g.fillAll (juce::Colour (0xff7b7b7b));
    }
    else if (! variation)
    {
        g.fillAll (DefaultListColour (juce::ListBox::backgroundColourId));
    }
    else
    {
        // A variation's fill leaves a one-pixel edge unpainted: a 100 x 20 row gets a 98 x 18 box.
        g.setColour (juce::Colour (0xff414141));
        g.fillRect (1, 1, juce::jmax (0, width - 2), juce::jmax (0, height - 2));
    }

    // In a 200 pixel row a main preset's text starts at 14 and is 182 wide, a variation's starts
    // at 24 and is 172 wide, so both end at 196.
    const int indent = variation ? 10 : 0;
    const int available = juce::jmax (0, width - indent);
    const int iconColumn = juce::jmin (10, available);

    // A variation is looked up by its main preset's ID plus its own name, a main preset by its ID
    // alone. The bare display name is passed, not the row text, which may carry a "*".
    const bool favourite = variation ? manager->IsFavoritePreset (info.mainPresetID, info.displayName)
                                     : manager->IsFavoritePreset (info.presetID, {});
    if (favourite)
    {
        const juce::Rectangle<int> starArea (2, juce::jmax (0, (int) (height * 0.5 - 4)) - 1, 9, 9);
        (highlighted || hovered ? starIconDark : starIcon).Draw (g, 0, false, 0.0f, starArea);
    }

    const int textX = indent + iconColumn + 4;
    g.setColour (textColour);
    g.drawText (text, textX, 0, juce::jmax (0, available - iconColumn - 8), height,
                juce::Justification::centredLeft, true);
}

void PresetListBoxModel::LoadRow (int row)
{
    if (auto* manager = GetManager())
    {
        // The highlight moves first, so a repaint during the load already shows the new row.
        selectedIndex = row;
        manager->SelectPreset (row);
    }
}

void PresetListBoxModel::listBoxItemClicked (int row, const juce::MouseEvent& e)
{
    auto* manager = GetManager();
    if (manager == nullptr)
        return;
    if (IsRightClickOrLongPress (e))
    {
        PresetInfo info;
        manager->GetPresetInfo (row, info);
        manager->ShowPresetMenu (MouseDownScreenPosition (e), info);
        return;
    }
    LoadRow (row);
}

void PresetListBoxModel::returnKeyPressed (int row)
{
    LoadRow (row);
}

//==============================================================================
CategoryListBoxModel::CategoryListBoxModel (OmbrixObjects* record, CategoryListBox* ownerList)
    : objects (record), owner (ownerList)
{
}

PresetManager* CategoryListBoxModel::GetManager() const
{
    return objects != nullptr ? objects->presetManager : nullptr;
}

int CategoryListBoxModel::getNumRows()
{
    auto* manager = GetManager();
    return manager != nullptr ? manager->GetCategoryNames().size() : 0;
}

juce::String CategoryListBoxModel::GetRowName (int row) const
{
    auto* manager = GetManager();
    // StringArray gives an empty string for an index out of range, so a row of -1 is harmless
    // here.
    return manager != nullptr ? manager->GetCategoryNames()[row] : juce::String();
}

juce::String CategoryListBoxModel::GetRowLabel (int row) const
{
    auto* manager = GetManager();
    const auto name = GetRowName (row);
    if (manager == nullptr || manager->GetSearchText().isEmpty())
        return name;
    return name + " (" + juce::String (manager->GetCategoryCount (name)) + ")";
}

void CategoryListBoxModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool)
{
    auto* manager = GetManager();
    if (manager == nullptr)
        return;

    const auto name = GetRowName (row);
    auto textColour = DefaultListColour (juce::ListBox::textColourId);
    // Compared by name, not by row, so the highlight stays on the current category when the list
    // changes.
    if (name == manager->GetCategoryName (false))
    {
        g.fillAll (textColour);
        textColour = juce::Colour (0xff000000);
    }
    else if (owner != nullptr && row == owner->hoverRow)
    {
        g.fillAll (juce::Colour (0xff7b7b7b));
    }

    g.setColour (textColour);
    g.drawText (GetRowLabel (row), 4, 0, juce::jmax (0, width - 8), height, juce::Justification::centredLeft, true);
}

void CategoryListBoxModel::ChooseCategory (int row)
{
    auto* manager = GetManager();
    if (manager == nullptr)
        return;
    // Listeners hear of it only when the manager returns true, and later, since change messages
    // are delivered asynchronously.
    if (manager->SetCurrentCategory (GetRowName (row)))
        sendChangeMessage();
}

void CategoryListBoxModel::listBoxItemClicked (int row, const juce::MouseEvent& e)
{
    if (IsRightClickOrLongPress (e))
    {
        if (auto* manager = GetManager())
            manager->ShowCategoryMenu (MouseDownScreenPosition (e), GetRowName (row));
        // Returns even without a manager, so a right click never changes the category.
        return;
    }
    ChooseCategory (row);
}

void CategoryListBoxModel::returnKeyPressed (int row)
{
    // Return picks the row's category, as a click does: the row is no
    // preset, so nothing is loaded.
    ChooseCategory (row);
}
