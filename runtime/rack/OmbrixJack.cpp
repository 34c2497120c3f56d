/*
 * Turns mouse gestures on a patch socket into calls on the cable layer and reports plug changes to
 * the Java peer. A jack stores only its cable's ID and asks the layer for the object when needed.
 * SetCableID records the ID, tells Java, asks a parent multi-jack to resize and repaints, in that
 * order. Java calls and the modal menu can end with the jack deleted, so the code after them
 * checks a weak reference. Resizing the multi-jack from another thread is posted to the message
 * thread.
 */
#include "runtime/rack/OmbrixJack.h"
#include "runtime/rack/HostMainServices.h"
#include "platform/TranslationTable.h"
#include "runtime/rack/Cable.h"
#include "runtime/rack/CableMgr.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/Module.h"
#include "runtime/rack/OmbrixMultiJack.h"
#include "runtime/controls/panel/PopupColorPicker.h"
#include "runtime/controls/base/RuntimeHelpers.h"
#include "runtime/engine/JavaEngine.h"
#include "runtime/engine/OmbrixObjects.h"

OmbrixJack::OmbrixJack (Module* owner, int jackKind)
    : OmbrixComponent (owner != nullptr ? owner->globals : nullptr, this),
      imageSet (this, {}),
      module (owner),
      kind (jackKind)
{
    // The jack is cached as an image, so a new hover state, skin or plug shows only after a
    // repaint.
    setBufferedToImage (true);
    setViewportIgnoreDragFlag (true);
    if (owner != nullptr)
        owner->AddJack (this);
}

OmbrixJack::OmbrixJack (OmbrixObjects* globalsRecord, int jackKind)
    : OmbrixComponent (globalsRecord, this),
      imageSet (this, {}),
      kind (jackKind)
{
    setBufferedToImage (true);
    setViewportIgnoreDragFlag (true);
}

OmbrixJack::~OmbrixJack()
{
    // The module takes the jack off the cable layer of the same record; a jack
    // without a module that a cable reached somehow leaves the layer itself,
    // so that no cable keeps naming a jack that is gone.
    if (auto* owner = module.get())
        owner->RemoveJack (this);
    else if (auto* cables = GetCableMgr())
        cables->RemoveJack (this);
    // Cleared after the lists have let the jack go: weak references to it still resolve during
    // that work and give null from here on.
    masterReference.clear();
}

// ---- The kinds

int OmbrixJack::OppositeKind (int jackKind) noexcept
{
    // Input and output pair up within one signal type, for example polyInput (4) with polyOutput
    // (5). OmbrixMultiJack::GetConnectableJackType holds the same table as plain numbers, so a new
    // kind has to be added in both.
    switch (jackKind)
    {
        case audioInput:  return audioOutput;
        case audioOutput: return audioInput;
        case midiInput:   return midiOutput;
        case midiOutput:  return midiInput;
        case polyInput:   return polyOutput;
        case polyOutput:  return polyInput;
        default:          return midiInput;
    }
}

juce::String OmbrixJack::SkinTypeForKind (int jackKind)
{
    if (jackKind == midiInput || jackKind == midiOutput)
        return "midijack";
    if (jackKind == polyInput || jackKind == polyOutput)
        return "polyjack";
    return "jack";
}

// ---- Cables

CableMgr* OmbrixJack::GetCableMgr() const
{
    // The jack's own record is asked first and the module's record second. Without a layer in
    // either the answer is null, which callers have to expect.
    if (auto* layer = CabinetMgr::CableMgrOf (globals))
        return layer;
    if (auto* owner = module.get())
        return CabinetMgr::CableMgrOf (owner->globals);
    return nullptr;
}

Cable* OmbrixJack::GetCable() const
{
    const int id = cableID.load();
    if (id == 0)
        return nullptr;
    // The layer may not know the ID, so a null answer does not mean that GetCableID is 0.
    auto* layer = GetCableMgr();
    return layer != nullptr ? layer->FindCable (id) : nullptr;
}

OmbrixMultiJack* OmbrixJack::GetMultiJack() const
{
    // Only the direct parent counts; a jack that sits straight on a module gives null.
    return dynamic_cast<OmbrixMultiJack*> (getParentComponent());
}

Module* OmbrixJack::GetModule() const
{
    return module.get();
}

juce::Point<int> OmbrixJack::ToCableMgrPoint (juce::Point<int> jackPoint) const
{
    if (auto* layer = GetCableMgr())
        return layer->getLocalPoint (this, jackPoint);
    return localPointToGlobal (jackPoint);
}

void OmbrixJack::SetCableID (int newCableID, bool undoable)
{
    // The exchange stores the ID before Java is called, so GetCable already sees the new state.
    // Setting the same ID again ends here, without a second Connect or Disconnect.
    if (cableID.exchange (newCableID) == newCableID)
        return;

    juce::WeakReference<OmbrixJack> self (this);
    auto* engine = JavaEngine::GetExistingInstance();
    if (newCableID != 0)
    {
        if (auto* cable = GetCable())
            if (engine != nullptr && javaPeer != nullptr && javaConnect != nullptr)
                engine->CallVoidMethod (javaPeer, javaConnect, cable->GetJavaPeer());
    }
    else if (engine != nullptr && javaPeer != nullptr && javaDisconnect != nullptr)
    {
        engine->CallVoidMethod (javaPeer, javaDisconnect);
    }

    // Java may have let the jack go in answer.
    if (self.get() == nullptr)
        return;
    // An ID whose cable the layer cannot find does not grow the multi-jack, as CountConnectedJacks
    // would not count it either.
    if (newCableID == 0 || GetCable() != nullptr)
        ResizeMultiJack (newCableID != 0, undoable);
    if (self.get() != nullptr)
        RepaintWithParent();
}

void OmbrixJack::ResizeMultiJack (bool connected, bool undoable)
{
    // The platter is a component: it is only changed on the message thread.
    auto resize = [connected, undoable] (OmbrixJack& jack)
    {
        auto* platter = jack.GetMultiJack();
        auto* layer = jack.GetCableMgr();
        if (platter == nullptr || layer == nullptr || ! layer->multiJackResize)
            return;
        // The new cable ID is already stored, so patched reflects this plug or unplug. Patching
        // the last of 6 jacks gives 6 >= 6 and adds a seventh. Unplugging with 7 jacks and 5 still
        // patched gives 6 < 7 and removes this jack; with 6 still patched, 7 < 7 fails and it
        // stays as the one free jack. A platter of 6 or fewer is not shrunk here.
        const int count = platter->GetNumJacks();
        const int patched = platter->CountConnectedJacks();
        if (connected && patched >= count)
            platter->AddJack (undoable);
        else if (! connected && count > 6 && patched + 1 < count)
            platter->RemoveJack (jack.OmbrixComponent::componentID, undoable);
    };

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        resize (*this);
        return;
    }
    if (GetMultiJack() == nullptr)
        return;
    // The jack can be deleted before the message runs, so the message carries a weak reference.
    // The jacks are counted when it runs, not when it is posted.
    juce::WeakReference<OmbrixJack> self (this);
    auto* exitThread = globals != nullptr ? globals->exitThread : nullptr;
    juce::MessageManager::callAsync ([self, exitThread, resize]
    {
        if (exitThread != nullptr && exitThread->threadShouldExit())
            return;
        if (auto* jack = self.get())
            resize (*jack);
    });
}

void OmbrixJack::RepaintWithParent()
{
    juce::Rectangle<int> whole;
    RepaintThreadSafe (whole, false);

    auto* parent = getParentComponent();
    if (parent == nullptr)
        return;
    // An OmbrixComponent parent brings its own thread-safe repaint. A plain JUCE parent is
    // repainted directly on the message thread, and through a posted message from other threads.
    if (auto* parentControl = dynamic_cast<OmbrixComponent*> (parent))
    {
        juce::Rectangle<int> parentArea;
        parentControl->RepaintThreadSafe (parentArea, false);
    }
    else if (juce::MessageManager::existsAndIsCurrentThread())
    {
        parent->repaint();
    }
    else
    {
        juce::Component::SafePointer<juce::Component> safeParent (parent);
        juce::MessageManager::callAsync ([safeParent]
        {
            if (auto* p = safeParent.getComponent())
                p->repaint();
        });
    }
}

// ---- The jack menu

juce::PopupMenu OmbrixJack::BuildJackMenu (PopupColorPicker* picker) const
{
    juce::PopupMenu colourMenu;
    juce::PopupMenu::Item pickerItem (Translate ("Set Cable Color"));
    pickerItem.itemID = menuCableColour;
    pickerItem.customComponent = picker;
    colourMenu.addItem (pickerItem);

    juce::PopupMenu menu;
    // The one picker entry serves two purposes: with a cable it colours that cable, on a free jack
    // it sets the colour for new cables. The second is greyed out when there is no host interface.
    const bool hasCable = GetCableID() != 0;
    if (hasCable)
        menu.addSubMenu (Translate ("Set Cable Color"), colourMenu, true);
    else
        menu.addSubMenu (Translate ("Set Global Cable Color"), colourMenu,
                         globals != nullptr && globals->hostInterface != nullptr);
    menu.addItem (menuDisconnect, Translate ("Disconnect Cable"), hasCable, false);
    return menu;
}

void OmbrixJack::HandleJackMenuResult (int result, juce::Colour chosenColour)
{
    if (GetCableID() == 0)
    {
        // A free jack's colour is the colour of every new cable, which only a
        // host main component keeps.
        if (result == menuCableColour)
            if (auto* host = HostMainServices::Of (globals))
                host->SetGlobalCableColour (chosenColour.getARGB(), false);
        return;
    }
    auto* undoManager = GetUndoManager();

    if (result == menuCableColour)
    {
        // A transaction of its own makes the menu choice a separate undo step, not part of
        // whatever was done before it.
        if (undoManager != nullptr)
            undoManager->beginNewTransaction (Translate ("Set Cable Color"));
        if (auto* cable = GetCable())
        {
            if (undoManager != nullptr)
                undoManager->perform (new CableUndo (globals, cable, chosenColour));
            else
                cable->SetColour (chosenColour);
        }
    }
    else if (result == menuDisconnect)
    {
        if (auto* cable = GetCable())
        {
            if (undoManager != nullptr)
                undoManager->beginNewTransaction (Translate ("Disconnect Cable"));
            if (auto* layer = GetCableMgr())
                layer->RemoveCable (cable->GetID(), true);
        }
    }
}

void OmbrixJack::ShowJackMenu (juce::Point<int> mouseDownPosition)
{
    if (! showsContextMenu)
        return;

    juce::Colour current;
    if (auto* cable = GetCable())
        current = cable->GetColour();
    // This reference keeps the picker alive after the menu has closed, when HasChosen and
    // GetColour are still read from it.
    juce::ReferenceCountedObjectPtr<PopupColorPicker> picker (new PopupColorPicker (current));
    auto menu = BuildJackMenu (picker.get());

    const auto screen = localPointToGlobal (mouseDownPosition);
    juce::WeakReference<OmbrixJack> self (this);
    const int result = menu.showMenu (juce::PopupMenu::Options()
                                          .withTargetScreenArea ({ screen.x, screen.y, 1, 1 }));
    // showMenu runs a modal loop in which the jack can be deleted, so no member may be touched
    // before this check.
    if (self.get() == nullptr)
        return;
    // Only a swatch picked is a colour chosen.
    if (result != menuCableColour || picker->HasChosen())
        HandleJackMenuResult (result, picker->GetColour());

    // The pointer may have moved away while the menu was open, so hover is worked out from its
    // present position. The right and bottom edges lie outside: a jack 20 wide covers x from 0 up
    // to, but not including, 20.
    const auto mouse = getLocalPoint (nullptr, juce::Desktop::getInstance().getMainMouseSource().getScreenPosition());
    hovered = mouse.x >= 0.0f && mouse.y >= 0.0f && mouse.x < (float) getWidth() && mouse.y < (float) getHeight();
    repaint();
}

// ---- Painting and skin

int OmbrixJack::GetPaintState() const
{
    // isEnabled is false also when any parent is disabled.
    if (! isEnabled())
        return 3;
    return hovered ? 1 : 0;
}

void OmbrixJack::paint (juce::Graphics& g)
{
    imageSet.Draw (g, GetPaintState(), false, 0.0f);

    if (auto* cable = GetCable())
    {
        // Each flag stands for one cable end, and only an end that names this jack is drawn. For a
        // cable from jack 7 to jack 9, jack 9 passes false and true.
        const auto id = (int) OmbrixComponent::componentID;
        if (cable->GetJack1ID() == id || cable->GetJack2ID() == id)
            cable->PaintPlugs (g, cable->GetJack1ID() == id, cable->GetJack2ID() == id, true);
    }
}

void OmbrixJack::ApplySkin (Skin& newSkin)
{
    imageSet.LoadFromSkin (newSkin, "jack");
    // A MIDI jack takes a third of its width in whole pixels, so 40 gives 13; the other kinds use
    // 11. The width is read at this moment, which is why the size has to be set before the skin is
    // applied.
    plugMetric = (kind == midiInput || kind == midiOutput) ? getWidth() / 3 : 11;
    repaint();
}

// ---- Mouse

void OmbrixJack::mouseEnter (const juce::MouseEvent&)
{
    if (! isEnabled())
        return;
    hovered = true;
    repaint();
    // While this jack is pulling a cable, its enter and exit events leave the layer's hovered jack
    // as it is.
    if (! cableDragStarted)
        if (auto* layer = GetCableMgr())
            layer->SetHoveredJack (OmbrixComponent::componentID);
}

void OmbrixJack::mouseExit (const juce::MouseEvent& e)
{
    if (isEnabled())
    {
        hovered = false;
        repaint();
        if (! cableDragStarted)
            if (auto* layer = GetCableMgr())
                layer->SetHoveredJack (0);
    }
    NotifyJavaMouseExit (e);
}

void OmbrixJack::mouseMove (const juce::MouseEvent& e)
{
    // Repeating the report on each move without a button makes up for an enter event that was held
    // back during a drag.
    if (! e.mods.isAnyMouseButtonDown())
        if (auto* layer = GetCableMgr())
            layer->SetHoveredJack (OmbrixComponent::componentID);
    NotifyJavaMouseMove (e);
}

void OmbrixJack::mouseDown (const juce::MouseEvent& e)
{
    // With the flag cleared, the first mouseDrag of this gesture begins a new cable.
    cableDragStarted = false;
    // Ctrl with a left press switches the layer's state on. In click-to-connect, mouseUp leaves it
    // on while Ctrl is held, so jacks can be clicked one after another, and modifierKeysChanged
    // switches it off once Ctrl is up.
    if (! IsRightClickOrLongPress (e) && e.mods.isCtrlDown())
        if (auto* layer = GetCableMgr())
            layer->SetCableDragActive (true);
    NotifyJavaMouseDown (e);
}

void OmbrixJack::mouseDrag (const juce::MouseEvent& e)
{
    auto* layer = GetCableMgr();
    if (layer != nullptr && ! IsRightClickOrLongPress (e) && ! layer->IsClickToConnectActive())
    {
        const auto point = ToCableMgrPoint (e.getPosition());
        // The first drag event begins the cable and later ones move it, so a press without
        // movement makes none. The point is in the layer's coordinates, while the event still
        // refers to the jack.
        if (cableDragStarted)
        {
            layer->DragCable (point, e);
        }
        else
        {
            layer->BeginCableDrag (this, point, false);
            cableDragStarted = true;
        }
    }
    NotifyJavaMouseMove (e);
}

void OmbrixJack::mouseUp (const juce::MouseEvent& e)
{
    juce::WeakReference<OmbrixJack> self (this);
    auto* layer = GetCableMgr();
    // One release does at most one thing: open the menu, count as a connecting click, or finish a
    // drag. The Java peer hears of it last, and only if the jack still exists.
    if (IsRightClickOrLongPress (e))
    {
        ShowJackMenu (e.mouseDownPosition.roundToInt());
    }
    else if (layer != nullptr && layer->IsClickToConnectActive())
    {
        layer->JackClicked (this);
        if (! e.mods.isCtrlDown())
            layer->SetCableDragActive (false);
    }
    else if (cableDragStarted)
    {
        if (layer != nullptr)
            layer->FinishCableDrag (this, ToCableMgrPoint (e.getPosition()), e);
        cableDragStarted = false;
    }
    if (self.get() != nullptr)
        NotifyJavaMouseUp (e);
}

void OmbrixJack::mouseDoubleClick (const juce::MouseEvent& e)
{
    NotifyJavaDoubleClick (e);
}

void OmbrixJack::modifierKeysChanged (const juce::ModifierKeys& modifiers)
{
    // While Ctrl is held, a change of some other modifier leaves click-to-connect on.
    if (modifiers.isCtrlDown())
        return;
    if (auto* layer = GetCableMgr())
        if (layer->IsClickToConnectActive())
            layer->SetCableDragActive (false);
}
