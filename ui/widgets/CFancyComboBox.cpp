#include "ui/widgets/CFancyComboBox.h"
#include "ui/widgets/DropdownPlacement.h"
#include "ui/helpers/ListenerCalls.h"

CFancyComboBox::CFancyComboBox (int iconWidthIn, int iconHeightIn, int textWidthIn)
    : juce::ComboBox (juce::String()), iconWidth (iconWidthIn), iconHeight (iconHeightIn), textWidth (textWidthIn)
{
    addActionListener (this);
}

CFancyComboBox::~CFancyComboBox()
{
    removeActionListener (this);
    if (container != nullptr && shown)
        HideDropdown();
    container.reset();
    searchControl.reset();
    dropdown.reset();
}

void CFancyComboBox::CreateDropdown (bool withSearch)
{
    dropdown = std::make_unique<CFancyDropdown> (iconWidth, iconHeight, textWidth, withSearch);
    dropdown->AddListener (this);
}

void CFancyComboBox::AddItem (const juce::String& text, const juce::Uuid& id, const juce::Image& icon)
{
    ++itemCount;
    if (text.isNotEmpty())
        addItem (text, itemCount);
    if (icon.isValid())
    {
        iconWidth = juce::jmax (iconWidth, icon.getWidth());
        iconHeight = juce::jmax (iconHeight, icon.getHeight());
    }
    if (dropdown == nullptr)
        CreateDropdown (false);
    dropdown->AddItem (text, icon, id);
}

void CFancyComboBox::AddSearchEntry (const juce::String& text, const juce::Uuid& id, const juce::String& extra)
{
    entries.add ({ text, id, true, extra });
    if (searchControl != nullptr)
        searchControl->AddEntry (text, id, true, extra);
}

void CFancyComboBox::ComputeDropdownSize (juce::Rectangle<int> monitor, juce::Rectangle<int> box, int searchHeight,
                                          int& width, int& height, bool& leftAligned, bool& below) const
{
    const auto style = GetDefaultDropdownStyle();
    const int cw = juce::jmax (textWidth, iconWidth) + 2 * style.horizontalMargin;
    const int rowHeight = GetDropdownRowHeight (iconHeight);
    const int outline = dropdown != nullptr ? dropdown->GetOutlineThickness() : 1;
    const int b = juce::jmax (2, 2 * outline);
    const int sw = getLookAndFeel().getDefaultScrollbarWidth();
    if (cw < 1 || rowHeight < 1)
        return;

    const int rowCount = dropdown != nullptr ? dropdown->model.getNumRows() : 0;
    const int rowsBelow = (monitor.getBottom() - (box.getY() + box.getHeight()) - b - sw - searchHeight) / rowHeight;
    const int rowsAbove = ((box.getY() - monitor.getY()) - searchHeight - b - sw) / rowHeight;
    const int colsRight = ((monitor.getRight() - box.getX()) - 2 * outline) / cw;
    const int colsLeft = ((box.getX() + box.getWidth() - monitor.getX()) - 2 * outline) / cw;

    const int rowLimit = iconWidth > 0 ? maxIconRows : maxTextRows;
    const int rowsWanted = juce::jmax (1, juce::jmin (rowCount, rowLimit));
    const auto rowExtent = ChooseDropdownExtent (rowsBelow, rowsAbove, rowsWanted, minRows);
    const int rows = rowExtent.count;
    below = rowExtent.onPreferredSide;
    height = rows * rowHeight + searchHeight + b + sw;

    const int columnsWanted = juce::jmin (maxColumns, (rowCount + rows - 1) / rows);
    const auto columnExtent = ChooseDropdownExtent (colsRight, colsLeft, columnsWanted, minColumns);
    const int columns = columnExtent.count;
    leftAligned = columnExtent.onPreferredSide;
    width = cw * columns + 2 * outline;
    if (rows * columns >= rowCount)
        height -= sw;
}

void CFancyComboBox::showPopup()
{
    if (dropdown == nullptr)
        CreateDropdown (showSearch);

    dropdown->model.ApplyFilter ({});
    dropdown->UpdateContent (true);

    if (container != nullptr && shown)
        HideDropdown();
    container = std::make_unique<CDropdownContainer>();
    container->addActionListener (this);
    container->addChildComponent (dropdown.get());

    int searchHeight = 0;
    if (showSearch)
    {
        if (searchControl == nullptr)
        {
            searchControl = std::make_unique<CFancyDropdownSearchControl>();
            searchControl->setSize (50, 24);
            searchControl->AddListener (this);
            for (auto& e : entries)
                searchControl->AddEntry (e.text, e.id, e.flag, e.extra);
        }
        searchControl->searchText = {};
        searchControl->editor.setText ({}, false);
        searchControl->UpdateClearButton();
        searchControl->addActionListener (this);
        container->addChildComponent (searchControl.get());
        searchHeight = searchControl->getHeight();
    }
    else if (searchControl != nullptr)
    {
        searchControl->setVisible (false);
    }

    int width = 500, height = 400;
    bool leftAligned = true, below = true;
    auto boxScreen = getScreenBounds();
    juce::Rectangle<int> monitor;
    if (host != nullptr)
        monitor = host->getScreenBounds();
    else if (auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (boxScreen))
        monitor = display->userArea;
    ComputeDropdownSize (monitor, boxScreen, searchHeight, width, height, leftAligned, below);

    container->setSize (width, height);
    container->setVisible (true);

    if (host != nullptr)
    {
        host->addChildComponent (container.get());
        auto hostScreen = host->getScreenPosition();
        int x = boxScreen.getX() - hostScreen.x + (leftAligned ? 0 : getWidth() - width);
        int y = boxScreen.getY() - hostScreen.y + (below ? getHeight() : -height);
        container->setTopLeftPosition (x, y);
        container->toFront (true);
        container->enterModalState (true, nullptr, false);
    }
    else
    {
        container->addToDesktop (0);
        int x = boxScreen.getX() + (leftAligned ? 0 : getWidth() - width);
        int y = boxScreen.getY() + (below ? getHeight() : -height);
        container->setTopLeftPosition (x, y);
        container->enterModalState (true, nullptr, false);
        juce::Desktop::getInstance().addGlobalMouseListener (container.get());
        container->setInterceptsMouseClicks (true, true);
    }

    dropdown->setBounds (0, searchHeight, width, height - searchHeight);
    if (showSearch && searchControl != nullptr)
        searchControl->setBounds (0, 0, container->getWidth(), searchControl->getHeight());

    shown = true;
    container->setVisible (true);
    dropdown->setVisible (true);
    if (showSearch && searchControl != nullptr)
        searchControl->PrepareForShow();

    dropdown->UpdateContent (true);
    dropdown->SetSelectedId (dropdown->selectedId);
    if (host == nullptr && dropdown->isShowing())
        dropdown->grabKeyboardFocus();
}

void CFancyComboBox::HideDropdown()
{
    if (container == nullptr)
    {
        shown = false;
        return;
    }

    if (host != nullptr)
    {
        container->exitModalState (0);
        host->removeChildComponent (container.get());
        container->setVisible (false);
    }
    else
    {
        container->exitModalState (0);
        juce::Desktop::getInstance().removeGlobalMouseListener (container.get());
        if (auto* peer = container->getPeer())
            peer->setVisible (false);
        container->setInterceptsMouseClicks (false, false);
        container->removeFromDesktop();
        container->setVisible (false);
    }

    hidePopup();
    shown = false;
}

void CFancyComboBox::OnDropdownItemChosen (int row, juce::Uuid id, juce::String text)
{
    HideDropdown();
    int index = row;
    if (showSearch)
    {
        index = -1;
        auto& all = dropdown->model.allItems;
        for (int i = 0; i < all.size(); ++i)
            if (all[i]->id == id)
            {
                index = i;
                break;
            }
    }
    CallListenersLastFirst (listeners, [&] (auto& l) { l.OnComboItemChosen (index, id, text); });
}

void CFancyComboBox::OnSearchEntryChosen (FancyDropdownEntry entry)
{
    HideDropdown();
    CallListenersLastFirst (listeners, [&] (auto& l) { l.OnComboEntryChosen (entry); });
}

void CFancyComboBox::OnDropdownMouseDownOutside (const juce::MouseEvent& e)
{
    if (showSearch && searchControl != nullptr && searchControl->ContainsScreenPoint (e.getMouseDownScreenPosition()))
        return;
    HideDropdown();
}

void CFancyComboBox::focusLost (juce::Component::FocusChangeType cause)
{
    if (dropdown == nullptr || ! shown || closing)
        return;
    // Focus that moves into the pop-up (its search field) does not leave it.
    if (auto* focused = juce::Component::getCurrentlyFocusedComponent())
        if (container != nullptr && (focused == container.get() || container->isParentOf (focused)))
            return;
    if (cause == juce::Component::focusChangedByMouseClick
        && dropdown->getScreenBounds().contains (juce::Desktop::getMousePosition()))
        return;

    if (host != nullptr)
    {
        HideDropdown();
        return;
    }
    closing = true;
    juce::Desktop::getInstance().removeGlobalMouseListener (dropdown.get());
    if (dropdown->isShowing())
        dropdown->grabKeyboardFocus();
    HideDropdown();
    closing = false;
}

void CFancyComboBox::actionListenerCallback (const juce::String& message)
{
    if (message == "KillDropdown")
    {
        HideDropdown();
        return;
    }
    juce::String searchText;
    if (CFancyDropdownSearchControl::ReadSearchMessage (message, searchText) && dropdown != nullptr)
        dropdown->ApplySearchText (searchText);
}
