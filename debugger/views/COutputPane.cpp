#include "debugger/views/COutputPane.h"
#include "platform/TranslationTable.h"

#include "services/CGlobalsServer.h"
#include "services/TimeStampLogger.h"
#include "ui/lookandfeel/CTrellaneLookAndFeel.h"

namespace
{
    ListboxAppearance OutputLogAppearance()
    {
        ListboxAppearance appearance;
        appearance.typefaceName = juce::Font::getDefaultMonospacedFontName();
        appearance.fontHeight = 13.0f;
        return appearance;
    }

    // The list box colours the designer look and feel gives the log.
    const int outputListColourIds[] = { 0x1002800, 0x1002810, 0x1002820,
                                        0x1032800, 0x1032801, 0x1032802, 0x1032803, 0x1032804, 0x1032805 };
}

COutputPane::VariablesTree::~VariablesTree()
{
    if (view != nullptr)
        view->setRootItem (nullptr);
    view.reset();
    root.reset();
    records.clear();
}

COutputPane::COutputPane (CGlobalsServer* serverToUse)
    : CBasePane (100, 100, "output"),
      CGlobalsClient (serverToUse),
      threadsView (serverToUse)
{
    SetTitle (Translate ("tab:output"));

    auto* designerLook = GetDesignerLookAndFeel();
    if (designerLook != nullptr && designerLook != &getLookAndFeel())
        setLookAndFeel (designerLook);

    outputList.appearance = OutputLogAppearance();
    outputList.UpdateAppearance();
    outputList.AddListener (this);
    addActionListener (this);

    outputList.setVisible (true);
    GetBody().addAndMakeVisible (outputList);
    GetBody().addChildComponent (threadsView);
    threadsView.AddListener (this);
    resized();

    if (designerLook != nullptr)
        for (auto id : outputListColourIds)
            if (designerLook->isColourSpecified (id))
                outputList.setColour (id, designerLook->findColour (id));

    // The body fills its whole area with the list's background (PaintBody):
    // a repaint of a tab or of the log need not paint the window below it.
    GetBody().setOpaque (outputList.findColour (0x1002800).isOpaque());

    CreateClassTabView();
    CreateLocalsTabView();
    classTab.view->setVisible (false);
    localsTab.view->setVisible (false);
}

COutputPane::~COutputPane()
{
    removeAllActionListeners();
    threadsView.RemoveListener (this);
    // The trees go before the records their rows look up.
    for (auto* tree : { &classTab, &localsTab })
        if (tree->view != nullptr)
            tree->view->setRootItem (nullptr);
    outputList.RemoveListener (this);
    setLookAndFeel (nullptr);
}

void COutputPane::AddListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void COutputPane::RemoveListener (Listener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

//==============================================================================
void COutputPane::AddOutputText (const juce::String& text)
{
    AddOutputText (text, true);
}

void COutputPane::AddOutputText (const juce::String& text, bool logRows)
{
    if (text.isEmpty())
        return;

    auto joined = text.replace ("\n\r", "\n").replace ("\r\n", "\n");
    juce::StringArray pieces;
    int start = 0;
    for (int i = 0; i < joined.length(); ++i)
    {
        if (joined[i] == '\n' || joined[i] == '\r')
        {
            pieces.add (joined.substring (start, i));
            start = i + 1;
        }
    }
    pieces.add (joined.substring (start));

    for (auto& piece : pieces)
    {
        if (logRows && GetProcessLogger() != nullptr)
            LogLine ("Output: " + piece);
        if (outputList.GetModel() == nullptr)
            continue;
        auto row = outputList.AddItem (piece, juce::Uuid());
        outputList.updateContent();
        outputList.scrollToEnsureRowIsOnscreen (row);
    }
}

void COutputPane::PostOutputPaneMessage (const juce::String& text)
{
    PostText (text, true);
}

void COutputPane::PostLoggedText (const juce::String& text)
{
    PostText (text, false);
}

void COutputPane::PostText (const juce::String& text, bool logRows)
{
    // Not gathered into one update: a text posted after some other message
    // would be shown with an update already queued before that message.
    juce::Component::SafePointer<COutputPane> pane (this);
    juce::MessageManager::callAsync ([pane, text, logRows]
    {
        if (pane == nullptr)
            return;
        auto* server = pane->GetGlobalsServer();
        if (server != nullptr && (server->IsBackgroundBuild() || server->IsDebuggerLaunched()))
            return;
        pane->AddOutputText (text, logRows);
    });
}

juce::String COutputPane::GetOutputItemText (int row)
{
    if (row < 0 || row >= GetNumOutputRows())
        return {};
    return outputList.GetItemText (row);
}

int COutputPane::GetNumOutputRows() const
{
    auto* model = outputList.GetModel();
    return model != nullptr ? model->getNumRows() : 0;
}

void COutputPane::ClearOutput()
{
    outputList.ClearItems();
    outputList.updateContent();
}

//==============================================================================
void COutputPane::resized()
{
    CBasePane::resized();
    auto& body = GetBody();
    if (body.getWidth() < 1 || body.getHeight() < 1)
        return;
    const auto area = body.getLocalBounds();
    outputList.setBounds (area);
    if (classTab.view != nullptr)
        classTab.view->setBounds (area);
    if (localsTab.view != nullptr)
        localsTab.view->setBounds (area);
    threadsView.setBounds (area);
}

void COutputPane::PaintBody (juce::Graphics& g, int width, int height)
{
    g.setColour (outputList.findColour (0x1002800));
    g.fillRect (0, 0, width, height);
}

void COutputPane::ListboxRowSelected (CIxoListbox* list, int row, const juce::Uuid& id, const juce::String& text)
{
    juce::ignoreUnused (list);
    for (int i = listeners.size(); --i >= 0;)
        listeners[i]->OutputLineSelected (row, id, text);
}

void COutputPane::ListboxItemClicked (CIxoListbox* list, int row, const juce::MouseEvent& e)
{
    if (list == nullptr)
        return;
    bool exists = row >= 0 && row < GetNumOutputRows();
    auto text = exists ? list->GetItemText (row) : juce::String();
    auto id = exists ? list->GetItemId (row) : juce::Uuid::null();
    for (int i = listeners.size(); --i >= 0;)
        listeners[i]->OutputLineClicked (row, id, e, text);
}
