#include "debugger/views/CVariablesTreeView.h"

#include <cmath>

CVariablesTreeView::CVariablesTreeView (const juce::String& name, CGlobalsServer* serverToUse)
    : juce::TreeView (name), CGlobalsClient (serverToUse), viewName (name)
{
    for (int i = 0; i < 2; ++i)
    {
        auto* bar = columnBars.add (new CPaneResizerBar (true));
        addAndMakeVisible (bar);
        bar->AddListener (this);
    }
}

CVariablesTreeView::~CVariablesTreeView()
{
    // The owner detaches its root item first; the bars go here.
    columnBars.clear();
}

int CVariablesTreeView::GetColumnWidth (int column) const
{
    if (columnBars.size() < 2)
        return column == 0 && ! columnBars.isEmpty() ? columnBars[0]->getX() : 0;
    switch (column)
    {
        case 0: return columnBars[0]->getX();
        case 1: return columnBars[1]->getX() - columnBars[0]->getRight();
        case 2: return getWidth() - columnBars[1]->getRight();
        default: return 0;
    }
}

void CVariablesTreeView::SetColumnWidths (double nameWidth, double valueWidth)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (nameWidth > 0.0 && std::isfinite (nameWidth))
        pendingWidths[0] = nameWidth;
    if (valueWidth > 0.0 && std::isfinite (valueWidth))
        pendingWidths[1] = valueWidth;
    resized();
}

double CVariablesTreeView::GetStoredColumnWidth (int column) const
{
    if (! juce::isPositiveAndBelow (column, 2))
        return 0.0;
    if (getWidth() < 1 || getHeight() < 1)
        return pendingWidths[column];
    return GetColumnWidth (column);
}

void CVariablesTreeView::ApplyPendingWidths()
{
    // The columns keep their pixel widths; the proportions follow the view's
    // width from here on, as after a drag of the bars. Half a pixel more, so
    // that the layout's truncation lands on the nearest pixel and a width
    // read back and stored again does not shrink by one each time.
    const double width = getWidth();
    if (pendingWidths[0] > 0.0)
        nameProportion = (pendingWidths[0] + 0.5) / width;
    if (pendingWidths[1] > 0.0)
        valueProportion = (pendingWidths[1] + 0.5) / width;
    pendingWidths[0] = pendingWidths[1] = 0.0;
}

void CVariablesTreeView::resized()
{
    juce::TreeView::resized();
    const int width = getWidth(), height = getHeight();
    if (width < 1 || height < 1 || columnBars.size() < 2)
        return;
    ApplyPendingWidths();

    // Narrower than both minimum columns the bars still keep their minimum
    // widths and the type column runs off the view; the proportions stay.
    const int nameWidth = juce::jmax (minimumColumnWidth, (int) (width * nameProportion));
    const int valueWidth = juce::jmax (minimumColumnWidth, (int) (width * valueProportion));
    columnBars[0]->setBounds (nameWidth, 0, barWidth, height);
    columnBars[1]->setBounds (nameWidth + barWidth + valueWidth, 0, barWidth, height);
    repaint();
}

void CVariablesTreeView::ResizerBarMoved (CPaneResizerBar* bar)
{
    const int width = getWidth();
    if (bar == nullptr || width <= 0 || columnBars.size() < 2)
        return;

    int p = bar->IsDragging() ? bar->GetDragPosition() : bar->getX();
    auto* first = columnBars[0];
    auto* second = columnBars[1];
    if (bar == first)
    {
        if (p < minimumColumnWidth)
            p = minimumColumnWidth;
        else if (second->getX() - first->getWidth() - p < minimumColumnWidth)
            p = second->getX() - first->getWidth() - minimumColumnWidth;
    }
    else if (bar == second)
    {
        const int e = first->getRight();
        if (p - e < minimumColumnWidth)
            p = e + minimumColumnWidth;
        else if (width - second->getWidth() - p < minimumColumnWidth)
            p = width - second->getWidth() - minimumColumnWidth;
    }
    else
    {
        return;
    }

    if (p == bar->getX())
        return;
    bar->setTopLeftPosition (p, bar->getY());
    if (bar == first)
        nameProportion = (double) p / width;
    else
        valueProportion = (double) (p - first->getRight()) / width;
    repaint();
}
