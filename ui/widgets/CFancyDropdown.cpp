#include "ui/widgets/CFancyDropdown.h"
#include "ui/helpers/ListenerCalls.h"

void CFancyDropdownModel::AddItem (const juce::String& text, const juce::Image& icon, const juce::Uuid& id)
{
    allItems.add (new CFancyDropdownItem (text, icon, id));
}

void CFancyDropdownModel::ClearItems()
{
    visibleItems.clear();
    allItems.clear();
}

void CFancyDropdownModel::ApplyFilter (const juce::String& searchText)
{
    visibleItems.clear();
    for (auto* item : allItems)
        visibleItems.add (item);
    if (searchText.isEmpty())
        return;

    for (int i = visibleItems.size(); --i >= 0;)
    {
        auto* item = visibleItems.getUnchecked (i);
        if (item == nullptr || ! item->text.containsIgnoreCase (searchText))
            visibleItems.remove (i);
    }
}

juce::Font CFancyDropdownModel::GetDefaultFont()
{
    auto defaultStyle = GetDefaultDropdownStyle();
    juce::Image image (juce::Image::ARGB, 100, 100, true);
    juce::Graphics g (image);
    auto font = g.getCurrentFont();
    font.setTypefaceName (defaultStyle.typefaceName.isNotEmpty() ? defaultStyle.typefaceName
                                                                 : juce::Font::getDefaultSansSerifFontName());
    if (defaultStyle.fontHeight > 0.0f)
        font.setHeight (defaultStyle.fontHeight);
    return font;
}

void CFancyDropdownModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    if (row < 0 || row >= visibleItems.size())
        return;
    auto* item = visibleItems.getUnchecked (row);
    if (item == nullptr)
        return;

    auto font = g.getCurrentFont();
    if (style.typefaceName.isNotEmpty())
        font.setTypefaceName (style.typefaceName);
    if (style.fontHeight > 0.0f)
        font.setHeight (style.fontHeight);
    g.setFont (font);
    const int fontHeight = (int) style.fontHeight;

    if (style.iconHeight <= 0)
    {
        if (selected)
        {
            g.setColour (juce::Colour (style.selectedColour));
            g.fillRect (0, 0, width, height);
        }
        g.setColour (juce::Colour (style.textColour));
        g.drawText (item->text, style.horizontalMargin, height - style.verticalMargin - fontHeight,
                    width - 2 * style.horizontalMargin, fontHeight, juce::Justification::left, true);
        return;
    }

    g.setColour (juce::Colour (style.backgroundColour));
    g.fillRect (0, 0, width, height);
    if (item->icon.isValid())
        g.drawImageAt (item->icon, juce::jmax (0, (width - item->icon.getWidth()) / 2),
                       juce::jmax (0, (style.iconHeight - item->icon.getHeight()) / 2) + style.iconTopMargin);
    g.setColour (juce::Colour (style.textColour));
    g.drawText (item->text, style.horizontalMargin, height - style.textBottomMargin - fontHeight,
                width - 2 * style.horizontalMargin, fontHeight, juce::Justification::horizontallyCentred, true);
    if (selected)
    {
        g.setColour (juce::Colour (style.selectedColour));
        g.drawRect (0, 0, width, height, 1);
    }
}

void CFancyDropdownModel::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    if (row < 0 || row >= visibleItems.size())
        return;
    auto* item = visibleItems.getUnchecked (row);
    if (item == nullptr)
        return;
    auto id = item->id;
    auto text = item->text;
    CallListenersLastFirst (listeners, [&] (auto& l) { l.OnModelItemClicked (row, id, text); });
}

//==============================================================================
CFancyDropdown::CFancyDropdown (int iconWidth, int iconHeight, int textWidth, bool withSearchIn)
    : MultiColumnListBox (&model, GetDropdownColumnWidth (textWidth, iconWidth), GetDropdownRowHeight (iconHeight)),
      withSearch (withSearchIn)
{
    style = GetDefaultDropdownStyle();
    auto& lf = juce::LookAndFeel::getDefaultLookAndFeel();
    style.backgroundColour = lf.findColour (juce::ListBox::backgroundColourId).getARGB();
    style.textColour = lf.findColour (juce::ListBox::textColourId).getARGB();
    style.iconWidth = iconWidth;
    style.iconHeight = iconHeight;
    model.style = style;
    model.AddListener (this);
    outlineThickness = 1;
    selectOnMouseDown = false;
}

CFancyDropdown::~CFancyDropdown()
{
    model.RemoveListener (this);
    columns.clear();
    columnModels.clear();
    model.ClearItems();
}

void CFancyDropdown::AddItem (const juce::String& text, const juce::Image& icon, const juce::Uuid& id)
{
    model.AddItem (text, icon, id);
}

void CFancyDropdown::ClearItems()
{
    model.ClearItems();
}

void CFancyDropdown::SetSelectedId (const juce::Uuid& id)
{
    selectedId = id;
    if (id.isNull())
    {
        DeselectAllRows();
        return;
    }
    for (int row = 0; row < model.visibleItems.size(); ++row)
    {
        auto* item = model.visibleItems.getUnchecked (row);
        if (item != nullptr && item->id == id)
        {
            SelectRow (row, false);
            return;
        }
    }
}

void CFancyDropdown::ApplySearchText (const juce::String& searchText)
{
    model.ApplyFilter (searchText);
    UpdateContent (true);
    SetSelectedId (selectedId);
}

void CFancyDropdown::SetItemSizes (int iconWidth, int iconHeight, int textWidth)
{
    style.iconWidth = iconWidth;
    style.iconHeight = iconHeight;
    model.style = style;
    rowHeight = GetDropdownRowHeight (iconHeight);
    SetColumnWidth (GetDropdownColumnWidth (textWidth, iconWidth));
}

void CFancyDropdown::mouseDown (const juce::MouseEvent& e)
{
    auto press = e.getMouseDownScreenPosition();
    auto area = getScreenBounds();
    if (press.x >= area.getX() && press.x <= area.getRight() && press.y >= area.getY() && press.y <= area.getBottom())
        return;
    CallListenersLastFirst (listeners, [&] (auto& l) { l.OnDropdownMouseDownOutside (e); });
}

void CFancyDropdown::focusLost (juce::Component::FocusChangeType cause)
{
    CallListenersLastFirst (listeners, [&] (auto& l) { l.OnDropdownFocusLost (cause); });
}

void CFancyDropdown::OnModelItemClicked (int row, juce::Uuid id, juce::String text)
{
    selectedId = id;
    CallListenersLastFirst (listeners, [&] (auto& l) { l.OnDropdownItemChosen (row, id, text); });
}
