#include "ModuleDocumentFixture.h"
#include "ui/lists/CIxoListbox.h"

// A control dropped from the palette lands on the panel: a control wider or
// higher than the panel starts at the panel's left or top edge rather than
// partly off it.
class ModuleDropPlacementTest : public ModuleDocumentTest
{
protected:
    ModuleDropPlacementTest() { services.paletteTypes[row.toString()] = 1; }

    CEditableControl* DropAt (juce::Point<int> at)
    {
        CIxoListbox list ("ControlsList");
        CIxoListBoxItem item (&list, list.AddItem ("item", row));
        module->itemDropped ({ {}, &item, at });
        return module->GetControls().getLast();
    }

    const juce::Uuid row;
};

TEST_F (ModuleDropPlacementTest, AControlLargerThanThePanelStartsAtItsEdge)
{
    struct TCase { int panelWidth, panelHeight; juce::Point<int> at; juce::Point<int> expected; };
    const TCase cases[] = {
        { 200, 300, { 195, 290 }, { 180, 280 } },   // fits: kept inside
        { 12, 300, { 8, 40 }, { 0, 40 } },          // wider than the panel
        { 200, 12, { 30, 9 }, { 30, 0 } },          // higher than the panel
    };
    for (auto& c : cases)
    {
        module->setSize (c.panelWidth, c.panelHeight);
        auto* control = DropAt (c.at);
        ASSERT_NE (control, nullptr);
        EXPECT_EQ (control->GetRuntimeComponent()->getPosition(), c.expected)
            << c.panelWidth << " x " << c.panelHeight << " at " << c.at.toString();
        EXPECT_EQ ((int) control->GetControlTree()[ControlKeys::left], c.expected.x);
    }
}
