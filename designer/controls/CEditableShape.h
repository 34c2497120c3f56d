/*
 * Implements the designer's editable rectangle and ellipse as one template, with a TShapeKind
 * record telling them apart. The control tree holds the shape's state, and
 * UpdateShapeFromProperties copies it into the runtime base class, which draws it. An edit in the
 * property panel arrives through OnPanelPropertyChanged or the colour callbacks, is written to the
 * control tree, and from there reaches the runtime fields. A change that starts in the tree goes
 * the other way, through OnControlPropertyChanged into the panel tree. The Java methods read the
 * same properties, so drawing and generated code follow one source.
 */
#pragma once

#include "designer/controls/CEditableControl.h"
#include "designer/controls/CBooleanPropertyComponent.h"
#include "designer/controls/CColorChooserPropertyComponent.h"
#include "designer/controls/CPropertyPanel.h"
#include "designer/controls/CTextPropertyComponent.h"
#include "designer/controls/ControlCodeLineWriter.h"
#include "designer/controls/JavaCodeTemplate.h"
#include "platform/TranslationTable.h"
#include "runtime/controls/base/OmbrixComponent.h"
#include "runtime/controls/panel/OmbrixShapes.h"
#include <type_traits>

// What tells the plain shapes (the rectangle and the ellipse) apart: their
// keys, texts and Java lines. The corner key and its texts are null for a
// shape without corners.
struct TShapeKind
{
    int typeId;
    const char* displayNameKey;
    const char* javaClass;
    const char* skinTag;
    // The fill, border and border size keys are dereferenced without a null test, so they must be
    // set. The identifiers are held by address and have to outlive the shapes that use them.
    const juce::Identifier* fillKey;
    const juce::Identifier* borderKey;
    const juce::Identifier* borderSizeKey;
    const juce::Identifier* cornerKey;
    // A transaction text also marks its key as one the shape handles, because TransactionKeyFor
    // returns it and null there means a foreign key.
    const char* fillTransaction;
    const char* borderTransaction;
    const char* borderSizeTransaction;
    const char* cornerTransaction;
    const char* changedText;
    const char* rebuildMessage;
    // Tag and template of each Java line, in source order.
    const char* fillTag;
    const char* fillTemplate;
    const char* borderTag;
    const char* borderTemplate;
    const char* borderSizeTag;
    const char* borderSizeTemplate;
    // A null cornerTag drops the Java line, while a null cornerKey drops the property, so both
    // have to be null together.
    const char* cornerTag;
    const char* cornerTemplate;
};

//==============================================================================
// A filled shape with an optional border, drawn by its runtime class from the
// control's properties. A new shape is a background object without Java
// lines; made live, it writes one line per property.
//
// Message thread only.
template <class RuntimeShape>
class CEditableShape : public RuntimeShape,
                       public CEditableControl
{
public:
    // The bases are built before kind is bound, so the type id comes from the parameter, and code
    // that reads kind must not run before the body starts.
    CEditableShape (OmbrixObjects* owner, CGlobalsServer* server, const TShapeKind& shapeKind)
        : RuntimeShape (owner),
          CEditableControl (this, server, shapeKind.typeId),
          kind (shapeKind)
    {
        auto& tree = GetControlTree();
        // The starting values are written without an undo manager, so undo cannot strip a new
        // shape of them.
        tree.setProperty (ControlKeys::isBackgroundObject, true, nullptr);
        SetNativeSize (50, 50, nullptr, true);
        this->setSize (50, 50);
        tree.setProperty (*kind.fillKey, "ffa5a5a5", nullptr);
        tree.setProperty (*kind.borderKey, "ff000000", nullptr);
        tree.setProperty (*kind.borderSizeKey, 0, nullptr);
        if (kind.cornerKey != nullptr)
            tree.setProperty (*kind.cornerKey, 0, nullptr);
        SyncPropertiesPanelTree();
        this->setInterceptsMouseClicks (true, true);
        // Comes last because it reads back the properties written above.
        UpdateShapeFromProperties();
    }

    using CEditableControl::AddListener;
    using CEditableControl::RemoveListener;
    using OmbrixComponent::AddListener;
    using OmbrixComponent::RemoveListener;
    using CGlobalsClient::GetUndoManager;

    //==========================================================================
    juce::Colour FillColour() const    { return ReadShapeColour (*kind.fillKey); }
    juce::Colour BorderColour() const  { return ReadShapeColour (*kind.borderKey); }
    // The value may be text typed in the panel: "12" becomes 12, and an empty or missing value
    // becomes 0.
    int BorderSize() const             { return (int) GetControlTree()[*kind.borderSizeKey]; }
    int CornerSize() const             { return kind.cornerKey != nullptr ? (int) GetControlTree()[*kind.cornerKey] : 0; }

    // Pushes the properties into the runtime shape's fields.
    void UpdateShapeFromProperties()
    {
        this->SetBorderColor (BorderColour());
        this->SetBorderSize (BorderSize());
        // The branch not taken is discarded at compile time, so an ellipse class needs no
        // rectangle setters, nor the reverse. A RuntimeShape other than OmbrixRectangle has to
        // offer SetEllipseColor.
        if constexpr (std::is_same<RuntimeShape, OmbrixRectangle>::value)
        {
            this->SetRectangleColor (FillColour());
            this->SetCornerSize (CornerSize());
        }
        else
        {
            this->SetEllipseColor (FillColour());
        }
        this->repaint();
    }

    const juce::Uuid& GetFillChooserId() const noexcept { return fillChooserId; }
    const juce::Uuid& GetBorderChooserId() const noexcept { return borderChooserId; }

    //==========================================================================
    // CEditableControl
    juce::String GetDisplayName() const override { return Translate (kind.displayNameKey); }
    juce::String GetJavaClassName() const override { return kind.javaClass; }
    juce::String GetSkinTag() const override { return kind.skinTag; }
    bool IsSkinTag (const juce::String& tag) const override { return tag.equalsIgnoreCase (kind.skinTag); }
    bool TakesSkinSize() const override { return false; }
    bool CanBeBackgroundObject() const override { return true; }
    void ApplySkin (bool) override {}

    juce::String GetDeclarationTemplate() const override
    {
        // The leading percent sign keeps %NAME% from matching inside %DISPLAY_NAME% or
        // %VARIABLE_NAME%, where an underscore stands before NAME.
        return FillJavaTemplate ("%VARIABLE_NAME% = new " + juce::String (kind.javaClass) + "( \"%NAME%\", \"%DISPLAY_NAME%\", this );",
                                 { { "%VARIABLE_NAME%", GetVariableName() },
                                   { "%DISPLAY_NAME%", GetDisplayNameProperty() },
                                   { "%NAME%", GetName() } });
    }

    // Each InsertTagged call hands back the index for the next one, which keeps the lines in
    // order, and the last index goes to the caller. With no code object or a negative index,
    // nothing is inserted and the index comes back unchanged.
    int InsertInitCode (CControlCodeLines* code, int lineIndex) override
    {
        if (code == nullptr || lineIndex < 0)
            return lineIndex;
        const auto variable = GetVariableName();
        // Channels are written as decimal numbers from 0 to 255: the default fill ffa5a5a5 gives
        // 165 for red, green and blue, and 255 for alpha.
        auto colourLine = [&variable] (const char* javaTemplate, juce::Colour c)
        {
            return FillJavaTemplate (javaTemplate, { { "%VARIABLE_NAME%", variable }, { "%RED%", juce::String (c.getRed()) },
                                                     { "%GREEN%", juce::String (c.getGreen()) }, { "%BLUE%", juce::String (c.getBlue()) },
                                                     { "%ALPHA%", juce::String (c.getAlpha()) } });
        };
        auto sizeLine = [&variable] (const char* javaTemplate, int size)
        {
            return FillJavaTemplate (javaTemplate, { { "%VARIABLE_NAME%", variable }, { "%SIZE%", juce::String (size) } });
        };
        int i = lineIndex;
        i = ControlCodeLines::InsertTagged (*this, *code, i, kind.fillTag, colourLine (kind.fillTemplate, FillColour()));
        i = ControlCodeLines::InsertTagged (*this, *code, i, kind.borderTag, colourLine (kind.borderTemplate, BorderColour()));
        i = ControlCodeLines::InsertTagged (*this, *code, i, kind.borderSizeTag, sizeLine (kind.borderSizeTemplate, BorderSize()));
        if (kind.cornerTag != nullptr)
            i = ControlCodeLines::InsertTagged (*this, *code, i, kind.cornerTag, sizeLine (kind.cornerTemplate, CornerSize()));
        return i;
    }

    void UpdateInitCode (CControlCodeLines* code, bool insertMissing) override
    {
        juce::ignoreUnused (insertMissing);
        RewriteInitCode (code);
    }

    void RemoveInitCode (CControlCodeLines* code) override
    {
        if (code == nullptr)
            return;
        // These must be the same tags that InsertInitCode writes, or a line would stay behind. The
        // corner tag is removed apart because it can be null.
        ControlCodeLines::RemoveTagged (*this, *code, { kind.fillTag, kind.borderTag, kind.borderSizeTag });
        if (kind.cornerTag != nullptr)
            ControlCodeLines::RemoveTagged (*this, *code, { kind.cornerTag });
    }

    void BuildPropertyPanel (CPropertyPanel& panel) override
    {
        juce::Array<juce::PropertyComponent*> components;
        // The flag is read once, while the rows are being made, so changing it later calls for a
        // rebuild of the section.
        const bool live = ! IsBackgroundObject();
        if (live)
            AddCommonProperties (components, 0x803);
        auto toggle = [this, &components] (const juce::Identifier& key, const char* labelKey, const char* tooltipKey)
        {
            // The toggle edits the panel's value, and OnPanelPropertyChanged carries the edit over
            // to the control.
            auto value = GetPanelValue (key);
            components.add (new CBooleanPropertyComponent (value, " ", Translate (labelKey), Translate (tooltipKey)));
        };
        auto colour = [this, &components] (juce::Colour current, const juce::Uuid& id, const char* labelKey, const char* tooltipKey)
        {
            // Colour rows report by callback instead, naming the id given here. The ids are
            // members, so they still match after the section has been built again.
            auto* row = new CColorChooserPropertyComponent (Translate (labelKey), current, Translate ("color dlg title"),
                                                            id, true, Translate (tooltipKey));
            row->AddListener (this);
            components.add (row);
        };
        // A size field shows the stored text itself: writing a 0 in its
        // place would change the shape, with an undo step, as its section
        // opens.
        auto size = [this, &components] (const juce::Identifier& key, const char* labelKey, const char* tooltipKey)
        {
            auto value = GetPanelValue (key);
            components.add (new CTextPropertyComponent (value, Translate (labelKey), 1, 3, "0123456789", false,
                                                        Translate (tooltipKey)));
        };

        toggle (ControlKeys::isBackgroundObject, "props.isBackground", "props.tooltip.isBackground");
        AddCommonProperties (components, 0x3C);
        AddCommonProperties (components, 0x1C0);
        colour (FillColour(), fillChooserId, "props.textBGColor", "props.tooltip.textBGColor");
        colour (BorderColour(), borderChooserId, "props.textBorderColor", "props.tooltip.textBorderColor");
        size (*kind.borderSizeKey, "props.borderWidth", "props.tooltip.borderWidth");
        if (kind.cornerKey != nullptr)
            size (*kind.cornerKey, "props.cornerSize", "props.tooltip.cornerSize");
        if (live)
            toggle (ControlKeys::wantsMouseNotifications, "props.wantMouseNotify", "props.tooltip.wantMouseNotify");
        AddCommonProperties (components, 0x400);
        panel.addProperties (GetDisplayName(), components);
    }

    bool OnPanelPropertyChanged (const juce::Identifier& key) override
    {
        // The base class gets the first chance at a key. Of the keys it handles, the background
        // flag needs more work here, since it decides which rows exist.
        if (CEditableControl::OnPanelPropertyChanged (key))
        {
            if (key == ControlKeys::isBackgroundObject)
                this->TriggerPropertyPanelRebuild();
            return true;
        }
        // Null means the key is not one of the shape's own, and false tells the caller that it was
        // not handled here.
        auto* transactionKey = TransactionKeyFor (key);
        if (transactionKey == nullptr)
            return false;

        // Has to come before UpdateShapeFromProperties, which reads the control tree and not the
        // panel.
        WritePanelProperty (key, transactionKey, true);
        this->repaint();
        UpdateShapeFromProperties();
        if (! IsBackgroundObject())
            NotifyListenersWithText (kind.changedText);
        return true;
    }

    void OnControlPropertyChanged (juce::ValueTree& tree, const juce::Identifier& key) override
    {
        // The shape's own keys are handled here alone, the background flag here and in the base
        // class, and other keys by the base class alone.
        if (TransactionKeyFor (key) != nullptr || key == ControlKeys::isBackgroundObject)
        {
            // Keeps the panel in step when the tree changes by another road, such as an undo. No
            // undo manager is passed, so the copy adds no step of its own.
            GetPanelTree().setProperty (key, tree[key], nullptr);
            UpdateShapeFromProperties();
            if (key == ControlKeys::isBackgroundObject)
                CEditableControl::OnControlPropertyChanged (tree, key);
        }
        else
        {
            CEditableControl::OnControlPropertyChanged (tree, key);
        }
        auto* server = GetGlobalsServer();
        if (server != nullptr && key == ControlKeys::isBackgroundObject && server->GetSelectedControlId() == GetUUID())
            this->TriggerPropertyPanelRebuild();
    }

    bool CopyFromTree (const juce::ValueTree& saved, juce::UndoManager* undoManager) override
    {
        const bool copied = CEditableControl::CopyFromTree (saved, undoManager);
        auto& tree = GetControlTree();
        auto fill = [&] (const juce::Identifier* key, const juce::var& v)
        {
            // Fills the gaps left after the base copy and leaves present values alone. An absent
            // border size becomes 1, unlike the 0 of a new shape.
            if (key != nullptr && ! tree.hasProperty (*key))
                tree.setProperty (*key, v, undoManager);
        };
        fill (kind.fillKey, "ffa5a5a5");
        fill (kind.borderKey, "ff000000");
        fill (kind.borderSizeKey, 1);
        fill (kind.cornerKey, 0);
        // The test looks at the saved tree and not at this one, so a flag held from before the
        // copy does not count.
        if (! saved.hasProperty (ControlKeys::isBackgroundObject))
            tree.setProperty (ControlKeys::isBackgroundObject, true, undoManager);
        UpdateShapeFromProperties();
        return copied;
    }

    void actionListenerCallback (const juce::String& message) override
    {
        // Either message runs the base class's handler at once, and other messages are ignored.
        // The qualified name calls that version even if a subclass overrides it.
        if (message == kind.rebuildMessage || message == "rebuild property panel")
            CEditableControl::handleAsyncUpdate();
    }

    //==========================================================================
    void OnColorPreview (const juce::Uuid& chooserId, juce::Colour colour) override
    {
        auto* key = ColourKeyFor (chooserId);
        if (key == nullptr)
            return;
        // A preview writes without undo and sends no change text to the listeners, so trying out
        // many colours leaves no trail of steps. OnColorCommitted makes the lasting change.
        GetControlTree().setProperty (*key, ColourToPropertyText (colour), nullptr);
        this->repaint();
    }

    void OnColorCommitted (const juce::Uuid& chooserId, juce::Colour colour) override
    {
        auto* key = ColourKeyFor (chooserId);
        if (key == nullptr)
            return;
        CommitChosenColour (*key, colour);
        UpdateShapeFromProperties();
        NotifyListenersWithText (kind.changedText);
    }

protected:
    // Held by reference, so the TShapeKind must outlive the shape; a temporary passed to the
    // constructor would leave it dangling.
    const TShapeKind& kind;

private:
    juce::Colour ReadShapeColour (const juce::Identifier& key) const
    {
        // getHexValue32 returns a signed int, and the cast restores the full ARGB value: ff000000
        // is opaque black. A missing property reads as 0, which is fully transparent.
        return juce::Colour ((juce::uint32) GetControlTree()[key].toString().getHexValue32());
    }

    // Serves both as the source of the undo step's text and as the test for whether a key is the
    // shape's own.
    const char* TransactionKeyFor (const juce::Identifier& key) const
    {
        if (key == *kind.fillKey)        return kind.fillTransaction;
        if (key == *kind.borderKey)      return kind.borderTransaction;
        if (key == *kind.borderSizeKey)  return kind.borderSizeTransaction;
        if (kind.cornerKey != nullptr && key == *kind.cornerKey) return kind.cornerTransaction;
        return nullptr;
    }

    // Returns null for an id that belongs to neither row, and the colour callbacks then leave the
    // shape unchanged.
    const juce::Identifier* ColourKeyFor (const juce::Uuid& chooserId) const
    {
        if (chooserId == fillChooserId)
            return kind.fillKey;
        if (chooserId == borderChooserId)
            return kind.borderKey;
        return nullptr;
    }

    // A default juce::Uuid is random, so the ids tell apart the two rows and also the rows of
    // different shapes.
    juce::Uuid fillChooserId, borderChooserId;
};
