/*
 * Keeps a counter's digit count and its two orientations in the control tree and makes both the
 * runtime counter and the generated Java follow them. An edit in the panel is checked in
 * OnPanelPropertyChanged, committed and then applied by ApplyPropertiesToCounter; a change the
 * panel did not make comes in through OnControlPropertyChanged. Both paths set the counter from
 * the tree, so the tree has to be written first.
 */
#include "designer/controls/CEditableDigitalCounter.h"
#include "designer/controls/CPropertyPanel.h"
#include "designer/controls/CTextPropertyComponent.h"
#include "designer/controls/ControlCodeLineWriter.h"
#include "designer/controls/JavaCodeTemplate.h"
#include "designer/controls/PropertyBuilders.h"
#include "platform/TranslationTable.h"

namespace CounterKeys
{
    const juce::Identifier numDigits ("numDigits");
    const juce::Identifier horizontalOrientation ("horizontal orientation");
    const juce::Identifier verticalOrientation ("vertical orientation");
}

namespace CTK = CounterKeys;

namespace
{
    // InsertInitCode and RemoveInitCode must share this tag, as it is how the justification line
    // is found again. It is not the text of the Java call.
    const char* const counterJustifyTag = "counter.SetJustification";


    // A digit count the panel accepts: digits only, 1 to 9.
    bool IsDigitCountText (const juce::String& text)
    {
        const auto t = text.trim();
        // The length limit keeps getIntValue far from overflow, since five digits make at most
        // 99999. Leading zeros pass, so "007" counts as 7, while "12" gets this far and fails the
        // range check.
        if (t.isEmpty() || ! t.containsOnly ("0123456789") || t.length() > 5)
            return false;
        const auto v = t.getIntValue();
        return v >= OmbrixDigitalCounter::minDigits && v <= OmbrixDigitalCounter::maxDigits;
    }
}

CEditableDigitalCounter::CEditableDigitalCounter (OmbrixObjects* owner, CGlobalsServer* server)
    : OmbrixDigitalCounter (owner, defaultDigits),
      CEditableControl (this, server, typeId)
{
    // The first values go in without an undo manager, so they leave no undo step. They must be in
    // place before the panel tree is synced and before ApplyPropertiesToCounter reads them.
    auto& tree = GetControlTree();
    tree.setProperty (CTK::numDigits, defaultDigits, nullptr);
    tree.setProperty (CTK::horizontalOrientation, 1, nullptr);
    tree.setProperty (CTK::verticalOrientation, 1, nullptr);
    ApplyDefaultSkin (42, 33, false);
    // The counter takes clicks itself and passes none to child components.
    setInterceptsMouseClicks (true, false);
    SyncPropertiesPanelTree();
    ApplyPropertiesToCounter();
}

CEditableDigitalCounter::~CEditableDigitalCounter()
{
    skin.Clear();
}

int CEditableDigitalCounter::GetHorizontalJustification() const
{
    // Reading through text accepts a stored 2 and a stored "2" alike. Ordinals 0 to 3 pass, 3
    // being justified; another value, such as 7, falls back to 1, centred. A missing property
    // reads as 0, which is left, not centred.
    const auto h = GetControlTree()[CTK::horizontalOrientation].toString().getIntValue();
    return h >= 0 && h <= 3 ? h : 1;
}

int CEditableDigitalCounter::GetVerticalJustification() const
{
    const auto v = GetControlTree()[CTK::verticalOrientation].toString().getIntValue();
    return v >= 0 && v <= 2 ? v : 1;
}

void CEditableDigitalCounter::ApplyPropertiesToCounter()
{
    SetJustification (JustificationFlagsFromOrdinals (GetHorizontalJustification(), GetVerticalJustification()));
    repaint();
    SetNumberOfDigits (GetControlTree()[CTK::numDigits].toString().getIntValue());
}

juce::String CEditableDigitalCounter::GetDisplayName() const
{
    return Translate ("digital counter");
}

juce::String CEditableDigitalCounter::JustificationJavaName (int horizontal, int vertical)
{
    // The first index is horizontal, the second vertical: (0, 2) gives "BottomLeft" and (1, 0)
    // gives "CenteredTop".
    static const char* const names[3][3] = { { "TopLeft", "CenteredLeft", "BottomLeft" },
                                             { "CenteredTop", "Centered", "CenteredBottom" },
                                             { "TopRight", "CenteredRight", "BottomRight" } };
    // Horizontal 3 has no Java name, and the empty result makes InsertInitCode write no line. A
    // vertical value out of range is clamped instead, so 5 counts as 2.
    if (horizontal < 0 || horizontal > 2)
        return {};
    return names[horizontal][juce::jlimit (0, 2, vertical)];
}

juce::String CEditableDigitalCounter::GetDeclarationTemplate() const
{
    // The digit count comes from the runtime counter, not from the tree, so a new count reaches
    // the Java only after SetNumberOfDigits has run.
    return FillJavaTemplate ("%VARIABLE_NAME% = new OmbrixDigitalCounter( \"%NAME%\", \"%DISPLAY_NAME%\", this, %NUM_DIGITS% );",
                             { { "%VARIABLE_NAME%", GetVariableName() },
                               { "%DISPLAY_NAME%", GetDisplayNameProperty() },
                               { "%NAME%", GetName() },
                               { "%NUM_DIGITS%", juce::String (GetNumberOfDigits()) } });
}

int CEditableDigitalCounter::InsertInitCode (CControlCodeLines* code, int lineIndex)
{
    // With both orientations at 1 the line ends in "OmbrixDigitalCounter.Justification.Centered
    // );". When nothing can be written the index goes back unchanged, so the caller's position
    // still holds.
    const auto name = JustificationJavaName (GetHorizontalJustification(), GetVerticalJustification());
    if (code == nullptr || lineIndex < 0 || name.isEmpty())
        return lineIndex;
    return ControlCodeLines::InsertTagged (*this, *code, lineIndex, counterJustifyTag,
            FillJavaTemplate ("%VARIABLE_NAME%.SetJustificationFlags( %JUST% );",
                              { { "%VARIABLE_NAME%", GetVariableName() },
                                { "%JUST%", "OmbrixDigitalCounter.Justification." + name } }));
}

void CEditableDigitalCounter::UpdateInitCode (CControlCodeLines* code, bool insertMissing)
{
    juce::ignoreUnused (insertMissing);
    RewriteInitCode (code);
}

void CEditableDigitalCounter::RemoveInitCode (CControlCodeLines* code)
{
    if (code != nullptr)
        ControlCodeLines::RemoveTagged (*this, *code, { counterJustifyTag });
}

void CEditableDigitalCounter::BuildPropertyPanel (CPropertyPanel& panel)
{
    juce::Array<juce::PropertyComponent*> components;
    AddCommonProperties (components, 0x19FF);
    auto digits = GetPanelValue (CTK::numDigits);
    // The row is given only the characters it may hold; the range of the number is checked in
    // OnPanelPropertyChanged.
    components.add (new CTextPropertyComponent (digits, Translate ("props.numDigits"), 1, 5, "0123456789", false,
                                                Translate ("props.counter.tooltip.numDigits")));
    auto horizontal = GetPanelValue (CTK::horizontalOrientation);
    CreateHorizontalJustificationProperty (components, horizontal, false, Translate ("props.counter.tooltip.horzOrient"));
    auto vertical = GetPanelValue (CTK::verticalOrientation);
    CreateVerticalJustificationProperty (components, vertical, Translate ("props.counter.tooltip.vertOrient"));
    AddSkinChoiceProperty (components, "digital-counter");
    AddCommonProperties (components, commonNotes);
    panel.addProperties (GetDisplayName(), components);
}

bool CEditableDigitalCounter::OnPanelPropertyChanged (const juce::Identifier& key)
{
    // Set only while a refused digit count is being put back. That write changes the panel tree
    // too, and without the flag it could be taken for a new edit.
    if (ignorePanelCommit)
        return true;
    if (CEditableControl::OnPanelPropertyChanged (key))
        return true;

    const char* undoName = nullptr;
    if (key == CTK::numDigits)
    {
        if (! IsDigitCountText (GetPanelTree()[key].toString()))
        {
            // Refused without a word: the row shows the stored count again.
            ignorePanelCommit = true;
            GetPanelTree().setProperty (key, GetControlTree()[key], nullptr);
            ignorePanelCommit = false;
            return true;
        }
        undoName = "counter.numDigits";
    }
    else if (key == CTK::horizontalOrientation)
        undoName = "undo.horzOrient";
    else if (key == CTK::verticalOrientation)
        undoName = "undo.vertOrient";
    else
        return false;

    // The commit comes first because ApplyPropertiesToCounter reads the control tree, not the
    // panel tree.
    CommitPanelProperty (key, undoName, true);
    ApplyPropertiesToCounter();
    NotifyListenersWithText ("counter setting");
    return true;
}

void CEditableDigitalCounter::OnControlPropertyChanged (juce::ValueTree& tree, const juce::Identifier& key)
{
    // Must be read before the base class runs, as that may bring the panel tree into line. Equal
    // values mean the edit came from the panel, where OnPanelPropertyChanged applies it and
    // notifies; going on here would do both twice.
    const bool panelHadIt = GetPanelTree()[key] == tree[key];
    CEditableControl::OnControlPropertyChanged (tree, key);
    if (panelHadIt)
        return;
    if (key == CTK::numDigits)
    {
        SetNumberOfDigits (GetControlTree()[key].toString().getIntValue());
        NotifyListenersWithText ("counter setting");
    }
    else if (key == CTK::horizontalOrientation || key == CTK::verticalOrientation)
    {
        ApplyPropertiesToCounter();
        NotifyListenersWithText ("text changed");
    }
}

bool CEditableDigitalCounter::CopyFromTree (const juce::ValueTree& saved, juce::UndoManager* undoManager)
{
    if (! CEditableControl::CopyFromTree (saved, undoManager))
        return false;
    auto& tree = GetControlTree();
    // A tree without a digit count would show no digits at all.
    if (! tree.hasProperty (CTK::numDigits))
        tree.setProperty (CTK::numDigits, defaultDigits, undoManager);
    // A missing orientation would read as 0 and push the digits to the left or top, so it gets the
    // constructor's 1.
    for (auto* key : { &CTK::horizontalOrientation, &CTK::verticalOrientation })
        if (! tree.hasProperty (*key))
            tree.setProperty (*key, 1, undoManager);
    ApplyPropertiesToCounter();
    return true;
}
