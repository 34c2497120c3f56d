#pragma once

#include "ui/lists/CIxoListbox.h"
#include "ui/panes/CBasePane.h"
#include "services/CGlobalsClient.h"
#include <functional>

// The palette list: the control kinds, then a heading and the author's
// control sets. Its rows are dragged onto the module, which creates the kind
// or inserts the set; a set's row has a menu to rename or delete it.
class ControlsPanelListbox : public CIxoListbox
{
public:
    ControlsPanelListbox (CGlobalsServer* server);

    std::unique_ptr<CIxoListboxModel> CreateModel() override;

    // Renames the set to the name the seam answers for its current name; an
    // empty answer, the same name or no answer changes nothing.
    void RenameControlSet (const juce::Uuid& setId);
    // Shows the set's rename and delete menu.
    void ShowControlSetMenu (const juce::Uuid& setId);

    // Asks the author for the set's new name (the name dialog, set by the
    // controller) and calls the answer once it is chosen; never called when
    // the author cancels. None by default, so a rename does nothing.
    std::function<void (const juce::String& currentName, std::function<void (const juce::String&)> answer)> askNewName;
    // Answers the menu: 0 dismissed, 1 rename, 2 delete. Tests replace it.
    std::function<int (juce::PopupMenu&)> showMenu;

    CGlobalsServer* const services;
};

// The controls pane: the palette list in a pane of its own.
class CControlsPane : public CBasePane,
                      public CGlobalsClient,
                      public juce::DragAndDropContainer
{
public:
    static constexpr int numPaletteIds = 37;

    explicit CControlsPane (CGlobalsServer* server);
    ~CControlsPane() override;

    // Adds a set's row, after the "Control Sets" heading (added with the
    // first set). A null id does nothing.
    void AddControlSet (const juce::Uuid& setId, const juce::String& name);
    void RemoveControlSet (const juce::Uuid& setId);

    // The control type (0..36) of a palette row's id; 0 when none.
    int GetControlTypeIndex (const juce::Uuid& paletteRowId) const;
    const juce::Uuid& GetPaletteId (int typeId) const { return paletteIds[juce::jlimit (0, numPaletteIds - 1, typeId)]; }

    ControlsPanelListbox& GetList() noexcept { return list; }

    void PaintBody (juce::Graphics& g, int width, int height) override;
    void BodyResized() override;
    // A collapsed pane is a strip: the palette is out of sight until it opens.
    void OnCollapsed() override { list.setVisible (false); }
    void OnRestored() override { list.setVisible (true); }

private:
    juce::Uuid paletteIds[numPaletteIds];
    bool headingAdded = false;
    ControlsPanelListbox list;

    JUCE_DECLARE_NON_COPYABLE (CControlsPane)
};
