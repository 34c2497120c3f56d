#include "source/CFunctionsAndVariablesPane.h"
#include "platform/TranslationTable.h"

#include "services/CGlobalsServer.h"
#include "ui/helpers/ListenerCalls.h"

namespace OutlineLayout
{
    constexpr int titleHeight = 28;
}

CModuleFunctionsTreeView::CModuleFunctionsTreeView (CGlobalsServer* server)
    : CGlobalsClient (server)
{
    getViewport()->getViewedComponent()->addMouseListener (this, true);
}

void CModuleFunctionsTreeView::mouseMove (const juce::MouseEvent& e)
{
    NoteTreeMouseMove (GetGlobalsServer(), e.getEventRelativeTo (this).getPosition(), lastMouseX, lastMouseY);
}

bool CModuleFunctionsTreeView::ShowItemTooltips()
{
    auto* services = GetGlobalsServer();
    return services == nullptr || (services->GetTooltipsEnabledForLibrary() && services->mouseMovedSinceKey);
}

//==============================================================================
CModuleFunctionsPane::CModuleFunctionsPane (CGlobalsServer* server)
    : CGlobalsClient (server), tree (std::make_unique<CModuleFunctionsTreeView> (server))
{
    addAndMakeVisible (*tree);
    tree->AddListener (this);
}

CModuleFunctionsPane::~CModuleFunctionsPane()
{
    tree->RemoveListener (this);
}

void CModuleFunctionsPane::paint (juce::Graphics& g)
{
    DrawFunctionsPaneHeader (g, *this, Translate ("modules.stuff"));
}

void CModuleFunctionsPane::resized()
{
    tree->setBounds (0, OutlineLayout::titleHeight, getWidth(), juce::jmax (0, getHeight() - OutlineLayout::titleHeight));
}

void CModuleFunctionsPane::Report (CIxoTreeViewItem* item, bool flag)
{
    if (item == nullptr)
        return;
    const auto id = item->GetItemId();
    CallListenersLastFirst (listeners, [&] (Listener& l) { l.ModuleFunctionChosen (id, flag); });
}

void CModuleFunctionsPane::ItemSelectionChanged (CIxoTreeViewItem* item, bool isNowSelected)
{
    Report (item, isNowSelected);
}

void CModuleFunctionsPane::ItemClicked (CIxoTreeViewItem* item)
{
    Report (item, true);
}

//==============================================================================
CFunctionsAndVariablesPane::CFunctionsAndVariablesPane (CGlobalsServer* server)
    : CGlobalsClient (server), moduleFunctions (server), library (server)
{
    layout.setItemLayout (0, 50, 5000, -0.5);
    layout.setItemLayout (1, 4, 4, 4);
    layout.setItemLayout (2, 50, 5000, -0.5);
    resizerBar = std::make_unique<CResizerBar> (&layout, 1, false);

    addAndMakeVisible (moduleFunctions);
    addAndMakeVisible (*resizerBar);
    addAndMakeVisible (library);
    moduleFunctions.AddListener (this);

    // The outline changes when the source is parsed, not when the debugger
    // stops, while the source pane around it is painted at every stop: it is
    // drawn once into an image of its own and the image shown. Its grey
    // covers every pixel, so nothing behind it is painted.
    setOpaque (true);
    setBufferedToImage (true);
}

CFunctionsAndVariablesPane::~CFunctionsAndVariablesPane() = default;

void CFunctionsAndVariablesPane::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff7b7b7b));
}

void CFunctionsAndVariablesPane::resized()
{
    juce::Component* items[] = { &moduleFunctions, resizerBar.get(), nullptr };
    layout.layOutComponents (items, 3, 0, 0, getWidth(), getHeight(), true, true);
    const int top = juce::jmin (getHeight(), resizerBar->getBottom());
    library.setBounds (0, top, getWidth(), getHeight() - top);
}

double CFunctionsAndVariablesPane::GetLibraryShare() const
{
    const int outlineHeight = moduleFunctions.getHeight();
    const int libraryHeight = library.getHeight();
    if (outlineHeight <= 0 || libraryHeight <= 0)
        return 0.0;
    return (double) libraryHeight / (double) (outlineHeight + libraryHeight);
}

void CFunctionsAndVariablesPane::SetLibraryShare (double share)
{
    layout.setItemLayout (0, 50, 5000, -(1.0 - share));
    layout.setItemLayout (2, 50, 5000, -share);
    resized();
}

void CFunctionsAndVariablesPane::AddEnumItems (CValueTreeItem* parent, const juce::String& enumName,
                                               const juce::String& tooltipKey, const juce::Array<TApiEnumItem>& items)
{
    const auto text = Translate (tooltipKey);
    library.AddEnumItems (parent, enumName, text == tooltipKey ? juce::String() : text, items);
}

void CFunctionsAndVariablesPane::CloseLibraryCategories()
{
    if (auto* root = library.GetRootItem())
        for (int i = 0; i < root->getNumSubItems(); ++i)
            if (auto* item = root->getSubItem (i); item->isOpen())
                item->setOpen (false);
}

void CFunctionsAndVariablesPane::ModuleFunctionChosen (const juce::Uuid& itemId, bool chosen)
{
    if (! chosen)
        return;
    CallListenersLastFirst (listeners, [&] (Listener& l) { l.FunctionChosen (itemId, chosen); });
}
