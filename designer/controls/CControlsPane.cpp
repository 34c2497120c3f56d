/*
 * Shows the palette of control kinds and, below a heading, the control sets, in one list whose
 * rows are told apart by id. A kind's row carries the entry of paletteIds at its type id, a set's
 * row carries the set's own id, and the null id marks the heading. A popup click on a set's row
 * leads through the list's menu to the server, which does the renaming or deleting. The pane's own
 * rows change only through AddControlSet and RemoveControlSet.
 */
#include "designer/controls/CControlsPane.h"
#include "platform/TranslationTable.h"
#include "services/CGlobalsServer.h"
#include "designer/controls/CDesignerPrompts.h"
#include "ui/lookandfeel/CTrellaneLookAndFeel.h"

namespace
{
    // The palette's rows: the translation key of the kind and its type id.
    struct TPaletteRow { const char* key; int typeId; };
    // The order here is the order in which the constructor adds the rows. Each type id is used as
    // an index into paletteIds, so it must stay below numPaletteIds.
    const TPaletteRow paletteRows[] = {
        { "analog meter", 27 }, { "animation", 24 }, { "button", 3 }, { "canvas", 19 }, { "curve", 35 },
        { "digital counter", 21 }, { "editable text", 26 }, { "ellipse", 33 }, { "image", 23 }, { "knob", 1 },
        { "light", 18 }, { "line", 31 }, { "midi input", 9 }, { "midi output", 10 }, { "voltage input", 7 },
        { "voltage output", 8 }, { "poly input", 29 }, { "poly output", 30 }, { "rectangle", 32 }, { "scrollbar", 28 },
        { "slider", 2 }, { "switch", 22 }, { "text label", 25 }, { "toggle button", 4 }, { "meter", 12 } };

    // A palette row: a heading (the null id) neither drags, selects nor
    // offers a menu; a set's row offers rename and delete.
    class ControlsPaneListBoxItem : public CIxoListBoxItem
    {
    public:
        using CIxoListBoxItem::CIxoListBoxItem;

        void mouseDown (const juce::MouseEvent& e) override
        {
            if (id.isNull() || owner == nullptr || ! owner->isEnabled())
                return;
            // The base handles the press first, so its work is done before the menu opens. The
            // menu call comes last because it can end in the deletion of the set this row stands
            // for.
            CIxoListBoxItem::mouseDown (e);
            auto* list = dynamic_cast<ControlsPanelListbox*> (owner);
            // Only ids the server knows as sets get the menu; a popup click on a built-in kind
            // stops after the base handling.
            if (list != nullptr && list->services != nullptr && e.mods.isPopupMenu()
                && list->services->ControlSetExists (id))
                list->ShowControlSetMenu (id);
        }

        void mouseDrag (const juce::MouseEvent& e) override
        {
            if (! id.isNull())
                CIxoListBoxItem::mouseDrag (e);
        }

        bool isInterestedInDragSource (const SourceDetails& details) override
        {
            // The heading also declines as a drop target, so nothing can be dropped on it.
            return ! id.isNull() && CIxoListBoxItem::isInterestedInDragSource (details);
        }

        void paint (juce::Graphics& g) override
        {
            if (! id.isNull())
            {
                CIxoListBoxItem::paint (g);
                return;
            }
            g.setColour (FindColour (0x4200e401));
            g.fillRect (getLocalBounds());
            g.setColour (FindColour (0x1052800));
            g.drawRect (getLocalBounds(), 1);
            auto font = g.getCurrentFont();
            // Leaves the 4 pixel margins above and below that the text rectangle uses: in a row 20
            // pixels high the font is at most 12.
            font.setHeight (juce::jmin (font.getHeight(), (float) (getHeight() - 8)));
            font.setBold (true);
            // Skips the text when the margins, 8 pixels at each side and 4 above and below, leave
            // no room for it.
            if (getWidth() > 16 && getHeight() - 8 > 0)
            {
                g.setFont (font);
                g.setColour (FindColour (0x4200e402));
                g.drawText (text, 8, 4, getWidth() - 16, getHeight() - 8, juce::Justification::centredLeft, true);
            }
        }
    };

    class ControlsPanelListboxModel : public CIxoListboxModel
    {
    public:
        using CIxoListboxModel::CIxoListboxModel;
        // Supplies the row class above in place of the base's, which is what gives the list its
        // heading and set behaviour.
        CIxoListBoxItem* CreateItemComponent (CIxoListbox* listOwner, int row) override
        {
            return new ControlsPaneListBoxItem (listOwner, row);
        }
    };
}

//==============================================================================
ControlsPanelListbox::ControlsPanelListbox (CGlobalsServer* server)
    : CIxoListbox ("ControlsList"),
      services (server)
{
    // A virtual call inside a constructor reaches this class's CreateModel, not an override in a
    // class derived from it; such a class would have to set its own model.
    SetModel (CreateModel());
    selectOnAnyButton = true;
    // Held as a function so that the menu's answer can be supplied another way. The default blocks
    // until the menu closes and returns the chosen item's id, or 0 when it is dismissed.
    showMenu = [] (juce::PopupMenu& menu) { return menu.show(); };
}

std::unique_ptr<CIxoListboxModel> ControlsPanelListbox::CreateModel()
{
    return std::make_unique<ControlsPanelListboxModel> (this);
}

void ControlsPanelListbox::ShowControlSetMenu (const juce::Uuid& setId)
{
    // An empty name covers both a missing server and an unknown set, so the delete branch below
    // can use services without another null test.
    const auto name = services != nullptr ? services->GetControlSetName (setId) : juce::String();
    if (name.isEmpty())
        return;
    juce::PopupMenu menu;
    menu.addItem (1, Translate ("menu_popup:rename control set"));
    menu.addItem (2, Translate ("menu_popup:delete control set"));
    switch (showMenu (menu))
    {
        case 1:
            RenameControlSet (setId);
            break;
        case 2:
            if (CDesignerPrompts::Get().AskYesNo (Translate ("delete control set.title"),
                                                  Translate ("delete control set.body").replace ("%CONTROL_SET_NAME%", name)))
                services->DeleteControlSet (setId);
            break;
        default:
            break;
    }
}

void ControlsPanelListbox::RenameControlSet (const juce::Uuid& setId)
{
    if (services == nullptr || ! askNewName)
        return;
    const auto current = services->GetControlSetName (setId);
    if (current.isEmpty())
        return;
    // The callback holds the server pointer and copies of the id and name instead of the list, so
    // it stays usable if the list goes away first; the server must outlive it.
    auto* server = services;
    askNewName (current, [server, setId, current] (const juce::String& newName)
    {
        // An empty or unchanged name counts as no rename.
        if (newName.isNotEmpty() && newName != current)
            server->RenameControlSet (setId, newName);
    });
}

//==============================================================================
CControlsPane::CControlsPane (CGlobalsServer* server)
    : CBasePane (100, 300, "Controls"),
      CGlobalsClient (server),
      list (server)
{
    SetTitle (Translate ("tab:controls"));
    if (auto* lookAndFeel = GetDesignerLookAndFeel())
        if (&getLookAndFeel() != lookAndFeel)
            setLookAndFeel (lookAndFeel);

    for (auto& row : paletteRows)
        list.AddItem (Translate (row.key), paletteIds[row.typeId]);
    if (auto* model = list.GetModel())
        model->appearance.dragAllSelectedRows = true;
    list.UpdateContent();
    GetBody().addAndMakeVisible (list);
    // Gives the list its first bounds, without waiting for a resize.
    BodyResized();
}

CControlsPane::~CControlsPane()
{
    // Detaches the shared look and feel before the component goes, as JUCE expects no component to
    // be still using one when it is deleted.
    setLookAndFeel (nullptr);
}

void CControlsPane::AddControlSet (const juce::Uuid& setId, const juce::String& name)
{
    // The null id is reserved for the heading, so a set may not use it.
    if (setId.isNull())
        return;
    // The heading appears with the first set only, so a palette without sets shows none.
    if (! headingAdded)
    {
        headingAdded = true;
        list.AddItem (Translate ("Control.Sets"), juce::Uuid::null());
    }
    list.AddItem (name, setId);
    list.UpdateContent();
    list.repaint();
}

void CControlsPane::RemoveControlSet (const juce::Uuid& setId)
{
    if (setId.isNull())
        return;
    // The heading stays and headingAdded is not reset, so a set added after the last one was
    // removed goes under the existing heading instead of a second one.
    list.RemoveItem (setId);
    list.UpdateContent();
}

int CControlsPane::GetControlTypeIndex (const juce::Uuid& paletteRowId) const
{
    for (int i = 0; i < numPaletteIds; ++i)
        if (paletteIds[i] == paletteRowId)
            return i;
    // Also the answer for a set's row or any unknown id; no entry of paletteRows uses type 0, so
    // it cannot be confused with a kind on offer.
    return 0;
}

void CControlsPane::PaintBody (juce::Graphics& g, int width, int height)
{
    g.setColour (juce::Colour (0xff535353));
    g.fillRect (0, 0, width, height);
}

void CControlsPane::BodyResized()
{
    list.setBounds (0, 0, GetBody().getWidth(), GetBody().getHeight());
}
