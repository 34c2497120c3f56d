/*
 * Ties a runtime VU meter to its designer properties, its line of generated Java and its skin
 * thumbnails. The display mode lives in the control tree: CopyFromTree writes it there, panel
 * edits are committed through the base class, and IsLinear reads it for InsertInitCode, which
 * turns it into a SetLinearMode call. That line carries a tag by which UpdateInitCode finds and
 * replaces it. Thumbnails take a separate path, which puts the skin and a new size on the live
 * component before drawing it.
 */
#include "designer/controls/CEditableVUMeter.h"
#include "designer/controls/CChoicePropertyComponent.h"
#include "designer/controls/CPropertyPanel.h"
#include "designer/controls/ControlCodeLineWriter.h"
#include "designer/controls/JavaCodeTemplate.h"
#include "platform/TranslationTable.h"
#include "runtime/controls/skins/Skin.h"

namespace VUMeterKeys
{
    // The key is spelled like one of its own two values, so read "logarithmic" with care: as a key
    // it names the mode, as a value it selects one.
    const juce::Identifier logarithmic ("logarithmic");
}

namespace
{
    // Inserting and finding the line both go by this tag; if the two differed, an update would
    // miss the old line and add a second one.
    const char* const vuDisplayModeTag = "vuMeter.DisplayMode";
}

// The runtime base is constructed first, so the pointer given to CEditableControl already refers
// to a finished OmbrixVUMeter.
CEditableVUMeter::CEditableVUMeter (OmbrixObjects* owner, CGlobalsServer* server)
    : OmbrixVUMeter (owner),
      CEditableControl (this, server, typeId)
{
    // Written without an undo manager, so that the starting mode is not a step the author can
    // undo.
    GetControlTree().setProperty (VUMeterKeys::logarithmic, "logarithmic", nullptr);
    ApplyDefaultSkin (15, 41, false);
    setInterceptsMouseClicks (true, false);
    SyncPropertiesPanelTree();
}

CEditableVUMeter::~CEditableVUMeter()
{
    // Stopped before the skin is cleared, so no later timer callback finds the meter without it.
    stopTimer();
    skin.Clear();
}

bool CEditableVUMeter::IsLinear() const
{
    // Only the exact text "linear" counts. A missing property reads as an empty string and so
    // means logarithmic, which agrees with the defaults in the constructor and CopyFromTree.
    return GetControlTree()[VUMeterKeys::logarithmic].toString() == "linear";
}

juce::String CEditableVUMeter::GetDisplayName() const
{
    return Translate ("meter");
}

juce::String CEditableVUMeter::GetDeclarationTemplate() const
{
    return FillJavaTemplate ("%VARIABLE_NAME% = new OmbrixVUMeter( \"%NAME%\", \"%DISPLAY_NAME%\", this );",
                             { { "%VARIABLE_NAME%", GetVariableName() },
                               { "%DISPLAY_NAME%", GetDisplayNameProperty() },
                               { "%NAME%", GetName() } });
}

int CEditableVUMeter::InsertInitCode (CControlCodeLines* code, int lineIndex)
{
    // With no code or a negative index nothing is inserted and the index comes back unchanged, so
    // a caller can go on using it.
    if (code == nullptr || lineIndex < 0)
        return lineIndex;
    return ControlCodeLines::InsertTagged (*this, *code, lineIndex, vuDisplayModeTag,
            FillJavaTemplate ("%VARIABLE_NAME%.SetLinearMode( %MODE% );",
                              { { "%VARIABLE_NAME%", GetVariableName() },
                                { "%MODE%", IsLinear() ? "true" : "false" } }));
}

void CEditableVUMeter::UpdateInitCode (CControlCodeLines* code, bool insertMissing)
{
    juce::ignoreUnused (insertMissing);
    if (code == nullptr)
        return;
    // The meter's removal of its own lines does nothing (the line goes with
    // the control's other tagged lines), so the line is replaced where it
    // stands; writing it anew after the base lines would add one per edit.
    const auto line = ControlCodeLines::FindTagged (*this, vuDisplayModeTag);
    if (line >= 0)
    {
        // The old line is removed first and the new one takes the same index, so the lines around
        // it keep their order.
        code->RemoveLine (line);
        InsertInitCode (code, line);
        return;
    }
    InsertInitCode (code, GetInitCodeInsertIndex());
}

void CEditableVUMeter::BuildPropertyPanel (CPropertyPanel& panel)
{
    juce::Array<juce::PropertyComponent*> components;
    AddCommonProperties (components, 0x19FF);
    AddSkinChoiceProperty (components, "vert-vumeter");

    // The panel tree is loaded from the control before the editor is bound to it, so the row opens
    // on the current mode. No undo manager is passed, since showing a panel is not an edit.
    GetPanelTree().setProperty (VUMeterKeys::logarithmic, GetControlTree()[VUMeterKeys::logarithmic], nullptr);
    auto mode = GetPanelValue (VUMeterKeys::logarithmic);
    // Labels and stored values pair up by position, so the two lists must keep the same order;
    // only the second one reaches the tree.
    components.add (new CChoicePropertyComponent (mode, Translate ("vu.displayMode"),
                                                  { Translate ("vu.linear"), Translate ("vu.log") },
                                                  { "linear", "logarithmic" },
                                                  Translate ("props.tooltip.vuDisplayMode")));
    AddCommonProperties (components, commonNotes);
    panel.addProperties (GetDisplayName(), components);
}

bool CEditableVUMeter::OnPanelPropertyChanged (const juce::Identifier& key)
{
    if (CEditableControl::OnPanelPropertyChanged (key))
        return true;
    if (key != VUMeterKeys::logarithmic)
        return false;
    // Passed on to the other selected meters within the same undo step: the
    // base commits directly only while undo is suspended.
    CommitPanelProperty (key, "undo.vu.displayMode", true);
    return true;
}

bool CEditableVUMeter::CopyFromTree (const juce::ValueTree& saved, juce::UndoManager* undoManager)
{
    if (! CEditableControl::CopyFromTree (saved, undoManager))
        return false;
    // A saved tree without the key sets "logarithmic" explicitly; otherwise the control would keep
    // whatever mode it had before the copy.
    GetControlTree().setProperty (VUMeterKeys::logarithmic,
                                  saved.hasProperty (VUMeterKeys::logarithmic) ? saved[VUMeterKeys::logarithmic]
                                                                               : juce::var ("logarithmic"),
                                  undoManager);
    return true;
}

bool CEditableVUMeter::CreateSnapshotImage (juce::Image& holder, const Skin* skinRecord)
{
    return CreateThreeStateSnapshot (*this, *this, [this] (double level) { ShowLevel (level); }, holder, skinRecord);
}

bool CEditableVUMeter::CreateThreeStateSnapshot (CEditableControl& control, juce::Component& component,
                                                 const std::function<void (double)>& showLevel,
                                                 juce::Image& holder, const Skin* skinRecord)
{
    // Without a skin record the control is drawn wearing the skin it has.
    if (skinRecord != nullptr && ! control.IsSkinTag (skinRecord->GetSkinType()))
        return false;

    // The skin goes on before anything is measured or drawn. The size test below looks at the
    // component itself, so one without a size is refused even if the skin record has default
    // dimensions.
    if (skinRecord != nullptr)
        control.SetSkinById (skinRecord->GetID());
    if (component.getWidth() < 1 || component.getHeight() < 1)
        return false;

    if (skinRecord != nullptr && skinRecord->GetDefaultWidth() > 0 && skinRecord->GetDefaultHeight() > 0)
        component.setSize (skinRecord->GetDefaultWidth(), skinRecord->GetDefaultHeight());

    int w = component.getWidth(), h = component.getHeight();
    if (w > 33 || h > 100)
    {
        // The larger ratio shrinks both sides, which keeps the proportions: 66 x 100 gives f = 2
        // and becomes 33 x 50. Anything already within 33 x 100 skips this and is not enlarged.
        const double f = juce::jmax ((double) w / 33.0, (double) h / 100.0);
        w = (int) ((double) w / f);
        h = (int) ((double) h / f);
    }
    component.setBounds (0, 0, w, h);

    // Three states and two gaps of 16 pixels: at w = 33 the image is 131 wide and the states start
    // at 0, 49 and 98.
    juce::Image result (juce::Image::ARGB, 3 * w + 32, h, true);
    juce::Graphics composite (result);
    const double levels[] = { 0.0, 0.5, 1.0 };
    for (int i = 0; i < 3; ++i)
    {
        showLevel (levels[i]);
        // Truncation above can bring a side down to 0, for example 2 x 400 gives f = 4 and a width
        // of 0, while an image needs at least one pixel each way.
        juce::Image state (juce::Image::ARGB, juce::jmax (1, w), juce::jmax (1, h), true);
        {
            // The inner block ends this graphics context before the image is read, so that all its
            // drawing has reached the pixels.
            juce::Graphics g (state);
            component.paintEntireComponent (g, true);
        }
        composite.setOpacity (1.0f);
        composite.drawImageAt (state, i * (w + 16), 0);
    }
    // Assigned only at the end, so every return of false leaves the caller's image untouched.
    holder = result;
    return true;
}
