// The mapping table's model and its cells.

#include "runtime/rack/HostMainServices.h"
#include "runtime/rack/mapping/ControlMappingManager.h"
#include "runtime/rack/mapping/MappingTableCells.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/Cabinet.h"
#include "runtime/rack/Module.h"
#include "runtime/rack/JavaModule.h"
#include "runtime/rack/OmbrixToolTipManager.h"
#include "runtime/controls/panel/OmbrixShapes.h"
#include "runtime/controls/base/RuntimeHelpers.h"
#include "runtime/engine/OmbrixObjects.h"
#include "platform/TranslationTable.h"

namespace
{
    // Gives null when the globals lead to no rack, so callers test the result before they ask for
    // a tooltip.
    OmbrixToolTipManager* ToolTipsOf (OmbrixObjects* objects)
    {
        auto* rack = CabinetMgr::Of (objects);
        return rack != nullptr ? rack->GetToolTipManager() : nullptr;
    }

    // Drops everything up to and including the first slash: "Synths/Bass/Mono" becomes
    // "Bass/Mono", and a name without a slash stays whole.
    juce::String ShortName (Module& module)
    {
        const auto fullName = module.getName();
        return fullName.containsChar ('/') ? fullName.fromFirstOccurrenceOf ("/", false, false) : fullName;
    }
}

//==============================================================================
MyCurveControl::MyCurveControl (OmbrixObjects* objects) : OmbrixCurveControl (objects) {}

void MyCurveControl::mouseDown (const juce::MouseEvent& e)
{
    // Stored before the base class sees the press, which may already move the curve.
    // changeListenerCallback later reads it as the old value of the undo step.
    valueAtInteractionStart = GetValue();
    OmbrixCurveControl::mouseDown (e);
}

void MyCurveControl::mouseUp (const juce::MouseEvent& e)
{
    // The base class finishes its release first, so the press is over before the menu opens. A
    // right click that turned into a drag opens no menu.
    OmbrixCurveControl::mouseUp (e);
    if (IsRightClickOrLongPress (e) && ! e.mouseWasDraggedSinceMouseDown())
        HandleMenu ([&e] (juce::PopupMenu& menu)
        {
            return menu.showMenu (juce::PopupMenu::Options().withTargetScreenArea (
                { e.getScreenX(), e.getScreenY(), 1, 1 }));
        });
}

// The caller supplies how the menu is shown and gets the filled menu; the function must return the
// chosen item id, with 0 for a dismissed menu, which then changes nothing.
void MyCurveControl::HandleMenu (std::function<int (juce::PopupMenu&)> choose)
{
    juce::PopupMenu menu;
    menu.addItem (1, Translate ("Edit Value"));
    menu.addItem (2, Translate ("Return To Default Value"), GetValue() != 0.5);
    // The table may replace or delete its cells while the menu is open, so this object can be gone
    // when the choice comes back. No member may be touched before the check below.
    juce::WeakReference<OmbrixCurveControl> self (this);
    const int choice = choose (menu);
    if (self.get() == nullptr)
        return;
    if (choice == 1)
    {
        if (auto* tips = ToolTipsOf (globals))
            tips->UpdateToolTip (this);
    }
    else if (choice == 2)
    {
        // The start value has to be taken before SetValue, because the change message makes
        // changeListenerCallback build its undo step from this value and the new one.
        valueAtInteractionStart = GetValue();
        SetValue (0.5, true, true);
        sendChangeMessage();
    }
}

// The stored value 0 to 1 is read as a bend b from -1 to 1, with 0.5 as the straight line. The
// printed sign is the opposite of b: 0.25 gives b = -0.5 and "+50.0% (Exp)", 0.75 gives "-50.0%
// (Log)".
juce::String MyCurveControl::GetValueText()
{
    const double b = 2.0 * GetValue() - 1.0;
    if (b == 0.0)
        return "Linear";
    if (b < 0.0)
        return juce::String::formatted ("+%0.1f%% (Exp)", -100.0 * b);
    return juce::String::formatted ("-%0.1f%% (Log)", 100.0 * b);
}

// The inverse of GetValueText. A word in the text decides the side and the number's sign is then
// ignored: "50 exp" and "-50 exp" both give 0.25, "50 log" gives 0.75. Without a word the sign
// decides, so 50 gives 0.25 and -50 gives 0.75. Zero, or any text containing "lin", gives the
// straight line.
void MyCurveControl::EditValue (double number, const juce::String& text)
{
    const auto lower = text.toLowerCase();
    double value;
    if (lower.contains ("lin") || number == 0.0)
        value = 0.5;
    else if (lower.contains ("exp"))
        value = 0.5 - std::abs (number) / 200.0;
    else if (lower.contains ("log"))
        value = 0.5 + std::abs (number) / 200.0;
    else
        value = 0.5 - number / 200.0;
    valueAtInteractionStart = GetValue();
    // Percentages beyond 100 end at the limits: 300 without a word works out as -1.0 and is stored
    // as 0.
    SetValue (juce::jlimit (0.0, 1.0, value), true, true);
    sendChangeMessage();
}

//==============================================================================
ControllerMinMaxKnob::ControllerMinMaxKnob (OmbrixObjects* objects) : OmbrixKnob (objects)
{
    setSize (33, 33);
    // An interval of 0 makes the knob continuous. The 0 to 1 range also lets paint use the value
    // directly as the lit fraction of the ring.
    setRange (0.0, 1.0, 0.0);
    hasDefaultValue = true;
    OmbrixKnob::defaultValue = 0.0;
    setValue (0.0, juce::dontSendNotification);
}

void ControllerMinMaxKnob::paint (juce::Graphics& g)
{
    // A dark knob in a grey ring whose lit part, yellow, runs to the value.
    const auto area = getLocalBounds().toFloat().reduced (1.0f);
    // The ring sweeps 270 degrees, centred on twelve o'clock, so it runs from -135 to 135 degrees.
    // A value of 0.5 lights it up to angle 0, the top.
    const float range = juce::MathConstants<float>::pi * 1.5f;
    const auto centre = area.getCentre();
    const float radius = juce::jmin (area.getWidth(), area.getHeight()) * 0.5f;
    juce::Path full, lit;
    // The arcs sit 2.5 pixels inside the radius so that their 2.5 pixel stroke stays within the
    // area.
    full.addCentredArc (centre.x, centre.y, radius - 2.5f, radius - 2.5f, 0.0f, -range * 0.5f, range * 0.5f, true);
    lit.addCentredArc (centre.x, centre.y, radius - 2.5f, radius - 2.5f, 0.0f, -range * 0.5f,
                       -range * 0.5f + range * (float) getValue(), true);
    g.setColour (juce::Colour (0xffa7a6a6));
    g.strokePath (full, juce::PathStrokeType (5.0f * 0.5f));
    g.setColour (juce::Colour (0xfffff200));
    g.strokePath (lit, juce::PathStrokeType (5.0f * 0.5f));
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff6a6a69), centre.x, centre.y - radius,
                                             juce::Colour (0xff3a3a39), centre.x, centre.y + radius, false));
    g.fillEllipse (area.reduced (5.0f));
}

juce::String ControllerMinMaxKnob::GetValueText()
{
    auto text = juce::String::formatted ("%.01f%%", getValue() * 100.0);
    return showsName ? name + ": " + text : text;
}

// The typed number is a percentage, as GetValueText shows it: 25 sets 0.25.
void ControllerMinMaxKnob::EditValue (double number, const juce::String&)
{
    SetValue (number * 0.01, true, true);
    MarkPresetChanged();
}

void ControllerMinMaxKnob::startedDragging()
{
    // Kept before the base class reacts, so that it is the value from before the drag.
    // sliderDragEnded needs it for the undo step, since the mapping itself is overwritten during
    // the drag.
    dragStartValue = GetValue();
    OmbrixKnob::startedDragging();
}

void ControllerMinMaxKnob::stoppedDragging()
{
    OmbrixKnob::stoppedDragging();
    MarkPresetChanged();
}

void ControllerMinMaxKnob::MarkPresetChanged()
{
    // The host main component keeps the preset-changed flag; the designer
    // and the test client have none.
    if (auto* host = HostMainServices::Of (globals))
        host->MarkPresetChangedByControl();
}

// The item ids are the ones HandleMenuChoice tests. Returning to the default is greyed out when
// the knob is already there.
juce::PopupMenu ControllerMinMaxKnob::BuildMenu() const
{
    juce::PopupMenu menu;
    menu.addItem (1, Translate ("Edit Value"));
    menu.addItem (2, Translate ("Return To Default Value"), getValue() != defaultValue);
    return menu;
}

void ControllerMinMaxKnob::HandleMenuChoice (int item)
{
    if (item == 1)
    {
        if (auto* tips = ToolTipsOf (globals))
            tips->UpdateToolTip (this);
    }
    else if (item == 2)
    {
        SetValue (defaultValue, true, true);
    }
}

void ControllerMinMaxKnob::mouseUp (const juce::MouseEvent& e)
{
    // The knob's own release first, but its control menu is replaced by this
    // knob's menu.
    const bool menuClick = IsRightClickOrLongPress (e) && ! e.mouseWasDraggedSinceMouseDown();
    // This goes straight to the juce slider, past OmbrixKnob, to keep that class's menu from
    // opening. The two press flags therefore have to be cleared here, and before the early return,
    // or the knob would still count as held.
    juce::Slider::mouseUp (e);
    mouseIsDown = false;
    dragging = false;
    if (! menuClick)
        return;
    // The knob can be deleted while its menu is open, so the choice is handled only if it still
    // exists. A choice of 0 means the menu was dismissed.
    juce::Component::SafePointer<juce::Component> self (this);
    const int choice = BuildMenu().showMenu (juce::PopupMenu::Options().withTargetScreenArea (
        { e.getScreenX(), e.getScreenY(), 1, 1 }));
    if (self != nullptr && choice != 0)
        HandleMenuChoice (choice);
}

ControlKnobContainer::ControlKnobContainer (OmbrixObjects* objects) : knob (objects)
{
    addAndMakeVisible (knob);
}

ControlKnobContainer::~ControlKnobContainer() = default;

void ControlKnobContainer::resized()
{
    const int h = getHeight(), w = getWidth();
    // The knob is a square of the height less 9, centred across the width, with 5 pixels above and
    // 4 below. A cell 60 by 42 gives a 33 pixel knob at x = 14.
    knob.setBounds (w / 2 - (h - 9) / 2, 5, h - 9, h - 9);
}

//==============================================================================
juce::StringArray ControlMappingManager::GetColumnNames()
{
    // The order follows the column ids used by the cell methods, which count from 1: "Name" is
    // column 1 and "Curve" is column 6.
    return { Translate ("Name"), Translate ("Type"), Translate ("Value"), Translate ("Min"), Translate ("Max"), Translate ("Curve") };
}

int ControlMappingManager::getNumRows()
{
    return GetNumMappings();
}

void ControlMappingManager::paintRowBackground (juce::Graphics& g, int, int width, int height, bool selected)
{
    g.fillAll (juce::Colour (0xff7a7a7a));
    g.setColour (juce::Colour (selected ? 0xffffff00 : 0xff555555));
    g.drawRect (0, 0, width, height, 1);
}

// Also the sort key for the text columns, through CompareMappings. Columns 4 to 6 have no text
// because components fill their cells.
juce::String ControlMappingManager::GetCellText (OmbrixMapping& mapping, int column)
{
    switch (column)
    {
        case 1: return mapping.GetTargetDisplayName();
        case 2: return mapping.GetSourceText();
        case 3: return mapping.GetTargetText (false);
        default: return {};
    }
}

void ControlMappingManager::paintCell (juce::Graphics& g, int row, int column, int width, int height, bool)
{
    juce::String text;
    bool onPanel = false;
    int level = 0;
    {
        // Text, colour choice and level are copied under the lock and drawn after it is released,
        // so the audio thread does not wait for the drawing. The mapping pointer must not be used
        // past this block. A row beyond the list gives null and draws nothing.
        const juce::ScopedLock sl (lock);
        auto* mapping = mappings[row];
        if (mapping == nullptr)
            return;
        text = GetCellText (*mapping, column);
        onPanel = GetPerformPanelModule() != nullptr && mapping->FindTargetModule() == GetPerformPanelModule();
        // The cache gets its size from timerCallback, so it can be shorter than the list; a row it
        // does not cover yet shows level 0.
        level = juce::isPositiveAndBelow (row, levelCache.size()) ? levelCache[row] : 0;
    }
    int x = 2;
    if (column == 1)
    {
        // A two pixel wide level meter that grows from the bottom of the cell. With level 17 in a
        // cell 36 high the yellow bar starts at y = 18 and is 18 high. The grey foot drawn over it
        // hides the lowest two pixels, so levels 0 and 1 show no yellow.
        g.setColour (juce::Colour (0xffffff00));
        g.fillRect (0, height - level - 1, 2, level + 1);
        g.setColour (juce::Colour (0xff555555));
        g.fillRect (0, height - 2, 2, 2);
        x = 4;
    }
    if (column > 3)
        return;
    g.setColour (juce::Colour (onPanel ? 0xffd3d3d3 : 0xffffffff));
    g.setFont (13.0f);
    g.drawText (text, x, 0, width - x, height, juce::Justification::centredLeft, true);
}

// The table hands over the cell's current component, and this method either returns it updated or
// deletes it and returns a replacement or null. Returning a new component without deleting the old
// one would leak it.
juce::Component* ControlMappingManager::refreshComponentForCell (int row, int column, bool, juce::Component* existing)
{
    if (! juce::isPositiveAndBelow (row, GetNumMappings()))
        return nullptr;
    const auto data = GetMappingData (row);
    if (column == 4 || column == 5)
    {
        auto* container = dynamic_cast<ControlKnobContainer*> (existing);
        if (container == nullptr)
        {
            delete existing;
            container = new ControlKnobContainer (objects);
            container->knob.SetName (column == 4 ? "min" : "max");
            // This name is what sliderValueChanged and sliderDragEnded compare with "max" to tell
            // which bound was moved.
            container->knob.setName (column == 4 ? "min" : "max");
            container->knob.addListener (this);
        }
        // Set on every refresh, because a reused component may now stand for another mapping. The
        // slider callbacks find their mapping only through this id.
        container->knob.getProperties().set ("id", data.target.componentId);
        // Silent, since a notification would reach sliderValueChanged and write to the mapping
        // during a mere refresh.
        container->knob.setValue (column == 4 ? data.target.controllerMin : data.target.controllerMax,
                                  juce::dontSendNotification);
        return container;
    }
    if (column == 6)
    {
        auto* container = dynamic_cast<CellContainer*> (existing);
        // The curve is reused only when both the container and its content are of the expected
        // type; otherwise the pair is built anew.
        auto* curve = container != nullptr ? dynamic_cast<MyCurveControl*> (container->GetContent()) : nullptr;
        if (curve == nullptr)
        {
            delete existing;
            curve = new MyCurveControl (objects);
            curve->SetCurveValues (0.0f, 0.5f, 1.0f);
            curve->setSize (41, 29);
            curve->SetBackgroundColour (0xff191919, OmbrixCurveControl::allStates);
            curve->SetBorderColour (0xff373743, OmbrixCurveControl::allStates);
            curve->SetBorderSize (1.0f);
            curve->SetCurveColour (0xffcc6600, OmbrixCurveControl::allStates);
            curve->SetDottedLineColour (0xffffffff, OmbrixCurveControl::allStates);
            curve->SetDottedLineColour (0xffffe600, OmbrixCurveControl::disabledState);
            curve->addChangeListener (this);
            container = new CellContainer (curve);
            container->setSize (40, 36);
        }
        curve->getProperties().set ("id", data.target.componentId);
        // The mapping stores the curve from -1 to 1 and the control shows it from 0 to 1, so -0.5
        // becomes 0.25. changeListenerCallback does the reverse.
        curve->SetControlPoint ((float) ((data.target.curve + 1.0) * 0.5));
        return container;
    }
    delete existing;
    return nullptr;
}

void ControlMappingManager::cellClicked (int row, int, const juce::MouseEvent& e)
{
    auto* mapping = GetMapping (row);
    auto* control = mapping != nullptr ? mapping->FindTargetComponent() : nullptr;
    if (control == nullptr)
        return;
    if (IsRightClickOrLongPress (e))
    {
        control->ShowContextMenu (e.getScreenPosition(), false, false);
        return;
    }
    if (auto* c = control->component)
    {
        // Fading in from fully transparent makes the control blink once, which shows the user
        // where the clicked mapping's target is.
        c->setAlpha (0.0f);
        juce::Desktop::getInstance().getAnimator().fadeIn (c, 250);
    }
}

int ControlMappingManager::CompareMappings (OmbrixMapping& a, OmbrixMapping& b)
{
    // Curves compare as numbers, as GetCellText has nothing to give for this column.
    if (sortColumn == 6)
    {
        const double x = a.data.target.curve, y = b.data.target.curve;
        // Equal curves must give 0, so that neither sorts before the other; std::stable_sort
        // relies on such a consistent order.
        if (x == y)
            return 0;
        return sortForwards ? (x < y ? -1 : 1) : (x > y ? -1 : 1);
    }
    const int order = GetCellText (a, sortColumn).compare (GetCellText (b, sortColumn));
    return sortForwards ? -order : order;
}

void ControlMappingManager::sortOrderChanged (int columnId, bool forwards)
{
    sortColumn = columnId;
    sortForwards = forwards;
    {
        // The lock spans sorting and rebuilding, because the list is empty for a moment in between
        // and the audio thread must not see it so.
        const juce::ScopedLock sl (lock);
        std::vector<OmbrixMapping*> order;
        for (auto* mapping : mappings)
            order.push_back (mapping);
        // Stable, so rows that compare equal keep their earlier order, and sorting by one column
        // and then another leaves the first as the secondary order.
        std::stable_sort (order.begin(), order.end(),
                          [this] (OmbrixMapping* a, OmbrixMapping* b) { return CompareMappings (*a, *b) < 0; });
        // Taken out without deleting, then put back in the sorted order.
        for (int i = mappings.size(); --i >= 0;)
            mappings.removeAndReturn (i);
        for (auto* mapping : order)
            mappings.add (mapping);
    }
    TriggerRefresh();
}

// Only the text columns have a tooltip, and only when the target module is a JavaModule in a
// cabinet. Positions count from 1, as in "Bass [Cabinet 1 Module 3]".
juce::String ControlMappingManager::getCellTooltip (int row, int column)
{
    if (column < 1 || column > 3)
        return {};
    auto* mapping = GetMapping (row);
    auto* module = mapping != nullptr ? mapping->FindTargetModule() : nullptr;
    auto* rack = GetRack();
    auto* cabinet = module != nullptr ? module->GetCabinet() : nullptr;
    if (module == nullptr || rack == nullptr || cabinet == nullptr || dynamic_cast<JavaModule*> (module) == nullptr)
        return {};
    return ShortName (*module) + " [" + Translate ("Cabinet ") + juce::String (rack->IndexOfCabinet (cabinet) + 1)
         + " " + Translate ("Module") + " " + juce::String (cabinet->IndexOfModule (module) + 1) + "]";
}

// Writes the bound straight into the mapping while the knob moves, so the new range applies at
// once. No undo step is made here; sliderDragEnded records one for the whole drag.
void ControlMappingManager::sliderValueChanged (juce::Slider* slider)
{
    if (learnMode || slider == nullptr)
        return;
    const int componentId = (int) slider->getProperties()["id"];
    // Held from the lookup to the write, so that the index still names the same mapping when the
    // bound is stored.
    const juce::ScopedLock sl (lock);
    const int index = IndexOfMappingByComponentID (componentId);
    if (auto* mapping = mappings[index])
    {
        if (slider->getName() == "max")
            mapping->data.target.controllerMax = slider->getValue();
        else
            mapping->data.target.controllerMin = slider->getValue();
    }
}

void ControlMappingManager::sliderDragStarted (juce::Slider* slider)
{
    if (auto* knob = dynamic_cast<ControllerMinMaxKnob*> (slider))
        knobDragStartValue = knob->dragStartValue;
    else if (slider != nullptr)
        knobDragStartValue = slider->getValue();
}

// Turns a finished drag into one undo step. The mapping already holds the new bound, so the old
// state is rebuilt from a copy and the drag's start value: dragging max from 1.0 to 0.6 records
// 1.0 as old and 0.6 as new.
void ControlMappingManager::sliderDragEnded (juce::Slider* slider)
{
    if (slider == nullptr)
        return;
    const int componentId = (int) slider->getProperties()["id"];
    const int index = IndexOfMappingByComponentID (componentId);
    if (index < 0)
        return;
    auto newData = GetMappingData (index);
    auto oldData = newData;
    const double start = dynamic_cast<ControllerMinMaxKnob*> (slider) != nullptr
                             ? static_cast<ControllerMinMaxKnob*> (slider)->dragStartValue : knobDragStartValue;
    // Both references pick the same bound, one in each copy, so the two states differ in nothing
    // else.
    auto& edited = slider->getName() == "max" ? newData.target.controllerMax : newData.target.controllerMin;
    auto& before = slider->getName() == "max" ? oldData.target.controllerMax : oldData.target.controllerMin;
    edited = slider->getValue();
    before = start;
    // Copies of a MIDI message never compare equal, so a MIDI mapping always
    // records its step.
    if (newData == oldData)
        return;
    if (auto* rack = GetRack())
    {
        // A transaction of its own lets one undo take back exactly this drag. The undo manager
        // takes ownership of the action.
        rack->GetUndoManager().beginNewTransaction ("Mapped MIDI Control Changed");
        rack->GetUndoManager().perform (new ControllerMappingUndo (objects, oldData, newData));
    }
}

void ControlMappingManager::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* curve = dynamic_cast<MyCurveControl*> (source);
    if (curve == nullptr)
        return;
    const int componentId = (int) curve->getProperties()["id"];
    const int index = IndexOfMappingByComponentID (componentId);
    if (index < 0)
        return;
    // Back from the control's 0 to 1 to the mapping's -1 to 1: 0.75 becomes 0.5.
    const double newCurve = juce::jlimit (-1.0, 1.0, 2.0 * curve->GetValue() - 1.0);
    MappingData oldData, newData;
    {
        const juce::ScopedLock sl (lock);
        auto* mapping = mappings[index];
        if (mapping == nullptr)
            return;
        oldData = mapping->data;
        // Written on every change message, also in the middle of a drag, so the curve can be heard
        // while it is being shaped.
        mapping->data.target.curve = newCurve;
        newData = mapping->data;
    }
    // Only the finished gesture becomes an undo step, not each message on the way.
    if (curve->IsDragInProgress())
        return;
    // Earlier messages of the same drag have already overwritten the mapping's curve, so the copy
    // taken above may hold a midway value. The value from the start of the interaction replaces
    // it.
    oldData.target.curve = juce::jlimit (-1.0, 1.0, 2.0 * curve->GetValueAtInteractionStart() - 1.0);
    if (auto* rack = GetRack())
    {
        rack->GetUndoManager().beginNewTransaction ("Mapped MIDI Control Changed");
        rack->GetUndoManager().perform (new ControllerMappingUndo (objects, oldData, newData));
    }
}

void ControlMappingManager::SetLevelTimerRunning (bool running)
{
    if (running)
        startTimer (20);
    else
        stopTimer();
}

void ControlMappingManager::timerCallback()
{
    // Changed rows are gathered under the lock and repainted after it is released.
    juce::Array<int> changedRows;
    {
        const juce::ScopedLock sl (lock);
        // Brings the cache to the length of the list: new rows start at 0 and surplus entries are
        // cut off, so the index below is valid for both arrays.
        while (levelCache.size() < mappings.size())
            levelCache.add (0);
        levelCache.resize (mappings.size());
        for (int i = 0; i < mappings.size(); ++i)
            if (auto* control = mappings.getUnchecked (i)->cachedTarget)
            {
                // Levels are whole numbers from 0 to 35 for a normalized value from 0 to 1, cut
                // off rather than rounded: 0.5 gives 17. Movements too small to change that number
                // cause no repaint.
                const int level = (int) (control->GetNormalizedValue() * 35.0);
                if (level != levelCache[i])
                {
                    levelCache.set (i, level);
                    changedRows.add (i);
                }
            }
    }
    if (table != nullptr)
        for (int row : changedRows)
            table->repaintRow (row);
}
