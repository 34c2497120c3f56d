/*
 * Gives control tests a small generated-looking module source in a code editor and real controls
 * that write their lines into it. A test makes a control by name, sets values in its control tree,
 * asks it to write its code, and then reads the resulting lines back by the tags they carry. The
 * fixture owns the controls, while the shared services object holds plain pointers to them, so
 * both have to be updated together. The free functions at the end build on this: one runs tables
 * of expected source lines, the other lists the rows of a property panel.
 */
#pragma once

#include "ControlTestSupport.h"
#include "designer/controls/CDesignSurface.h"
#include "designer/controls/CEditableButton.h"
#include "designer/controls/CEditableCanvas.h"
#include "designer/controls/CEditableCheckbox.h"
#include "designer/controls/CEditableDigitalCounter.h"
#include "designer/controls/CEditableKnob.h"
#include "designer/controls/CEditableEllipse.h"
#include "designer/controls/CEditableLine.h"
#include "designer/controls/CEditableRectangle.h"
#include "designer/controls/CEditableListbox.h"
#include "designer/controls/CEditableScrollbar.h"
#include "designer/controls/CEditableSlider.h"
#include "designer/controls/CEditableSwitch.h"
#include "designer/controls/CEditableTextLabel.h"
#include "designer/controls/CEditableToggleButton.h"
#include "designer/controls/CBooleanPropertyComponent.h"
#include "designer/controls/CPropertyPanel.h"
#include "designer/controls/ControlFactory.h"
#include "runtime/controls/skins/ResourceManager.h"
#include "support/TestSupport.h"
#include "platform/TranslationTable.h"

// What the tests of the knob, the slider and the scroll bar stand on: the
// control test module, real controls made by the factory, and the module
// source in a real code editor with the anchors the lines are placed by.
namespace KindTests
{
using namespace ControlTests;
namespace KK = KnobKeys;
namespace SK = SliderKeys;
namespace SBK = ScrollbarKeys;
namespace CK = ContinuousKeys;

// Values written straight into a control tree.
using TValues = std::vector<std::pair<const juce::Identifier*, juce::var>>;

// GoogleTest builds a new object of this class for each test, so the source, the controls and the
// loaded skins start afresh every time. Test files can give it another name with an alias and use
// that as their suite name.
class KindsTest : public ControlTest
{
public:
    KindsTest()
    {
        // The designer's own English texts, as a person reads them.
        auto texts = TestSupport::GetBuiltCommonData().getChildFile ("Ombrix Trellane").getChildFile ("english.tqs");
        // Without the file the step is skipped and the current translation table stays in force.
        if (texts.existsAsFile())
            TranslationTable::SetCurrent (std::make_shared<const TranslationTable> (texts.loadFileAsString()));
        services.editor = &editor;
        ResetSource();
    }

    // An empty module class with the anchors, and no controls.
    void ResetSource()
    {
        // The controls go before the text they wrote. References handed out by Make before this
        // call are dangling afterwards, so a test that resets in a loop has to make its control
        // again in each round.
        DropControls();
        auto& document = editor.GetDocument();
        if (document.getNumLines() > 1)
            document.RemoveLines (0, document.getNumLines() - 1);
        AppendLine ("import ombrix.core.*;", {});
        AppendLine ("import java.awt.*;", {});
        AppendLine ("public class TestModule extends OmbrixModule", {});
        AppendLine ("{", {});
        // The second argument is the id under which a line can be found again. Three lines here
        // carry one: the end of the variables, the end of the constructor's initial part and the
        // constructor's closing bracket. The others are plain text.
        AppendLine ("    // end of generated variables", "auto-generated variables end");
        AppendLine ("    public TestModule(long moduleID, OmbrixObjects objects)", {});
        AppendLine ("    {", {});
        AppendLine ("        super(moduleID, objects);", "ctor variable init end");
        AppendLine ("    }", "control.init.bracket");
        AppendLine ("}", {});
    }

    // This body runs before the members and the base class are destroyed, so the editor and the
    // services are still there while the controls go.
    ~KindsTest() override { DropControls(); }

    void DropControls()
    {
        // The plain pointers are taken out of the services' list first, because clearing the
        // vector deletes the controls and would leave that list pointing at freed objects. Only
        // controls made by this fixture are removed, and a second call finds nothing to do.
        for (auto& c : made)
            services.controls.erase (std::remove (services.controls.begin(), services.controls.end(), c.get()),
                                     services.controls.end());
        made.clear();
    }

    // A control of the type from the factory, named and on the panel.
    template <class Kind>
    Kind& Make (int typeId, const juce::String& variableName)
    {
        // The control stays in one place on the heap: moving the unique_ptr into the vector, or
        // the vector growing later, does not move the object. The returned reference therefore
        // holds until DropControls. The plain pointer has to be stored in the services before the
        // move, since the local unique_ptr is empty after it.
        auto control = CreateControlOfType (nullptr, typeId, &services);
        auto* kind = dynamic_cast<Kind*> (control.get());
        EXPECT_NE (kind, nullptr);
        kind->SetNames (variableName, variableName, variableName);
        kind->SyncPropertiesPanelTree();
        services.controls.push_back (control.get());
        panel.addAndMakeVisible (kind->GetRuntimeComponent());
        made.push_back (std::move (control));
        return *kind;
    }

    // The default names differ from one shortcut to the next, so one control of each kind can
    // stand in the same source. A second control of the same kind needs a name of its own, as in
    // Line ("line2").
    CEditableKnob& Knob (const juce::String& name = "knob1")           { return Make<CEditableKnob> (CEditableKnob::typeId, name); }
    CEditableSlider& Slider (const juce::String& name = "slider1")     { return Make<CEditableSlider> (CEditableSlider::typeId, name); }
    CEditableScrollbar& Scrollbar (const juce::String& name = "bar1")  { return Make<CEditableScrollbar> (CEditableScrollbar::typeId, name); }
    CEditableLine& Line (const juce::String& name = "line1")           { return Make<CEditableLine> (CEditableLine::typeId, name); }
    CEditableRectangle& Rectangle (const juce::String& name = "rect1") { return Make<CEditableRectangle> (CEditableRectangle::typeId, name); }
    CEditableEllipse& Ellipse (const juce::String& name = "ellipse1")  { return Make<CEditableEllipse> (CEditableEllipse::typeId, name); }
    CEditableSwitch& Switch (const juce::String& name = "switch1")     { return Make<CEditableSwitch> (CEditableSwitch::typeId, name); }
    CEditableCanvas& Canvas (const juce::String& name = "canvas1")     { return Make<CEditableCanvas> (CEditableCanvas::typeId, name); }
    CEditableCheckbox& Checkbox (const juce::String& name = "check1")  { return Make<CEditableCheckbox> (CEditableCheckbox::typeId, name); }
    CEditableListbox& Listbox (const juce::String& name = "list1")     { return Make<CEditableListbox> (CEditableListbox::typeId, name); }
    CEditableTextLabel& Label (const juce::String& name = "label1")   { return Make<CEditableTextLabel> (CEditableTextLabel::labelTypeId, name); }
    // Shares its class with Label and differs from it in the type id given to the factory.
    CEditableTextLabel& EditText (const juce::String& name = "text1")  { return Make<CEditableTextLabel> (CEditableTextLabel::editableTypeId, name); }
    CEditableDigitalCounter& Counter (const juce::String& name = "counter1") { return Make<CEditableDigitalCounter> (CEditableDigitalCounter::typeId, name); }
    CEditableButton& Button (const juce::String& name = "b")           { return Make<CEditableButton> (CEditableButton::typeId, name); }
    CEditableToggleButton& Toggle (const juce::String& name = "t")     { return Make<CEditableToggleButton> (CEditableToggleButton::typeId, name); }

    // Puts a line in at the index of the document's last line, so what stands last stays last and
    // successive calls keep their order.
    void AppendLine (const juce::String& text, const juce::String& id)
    {
        juce::ValueTree properties;
        if (id.isNotEmpty())
        {
            // The id serves both as the type of the tree and as its line id property. The tree is
            // built only for a non-empty id because juce::Identifier does not accept an empty
            // string; a plain line passes an invalid tree.
            properties = juce::ValueTree (juce::Identifier (id));
            properties.setProperty (ControlKeys::lineId, id, nullptr);
        }
        editor.InsertLine (text, editor.GetDocument().getNumLines() - 1, id.isNotEmpty(), properties);
    }

    // The control's own set-up lines, from the first one on as long as they
    // follow each other, as their trimmed texts; every one read-only.
    juce::StringArray OwnLines (CEditableControl& control)
    {
        auto& document = editor.GetDocument();
        const auto id = control.GetUUIDString();
        auto isOwn = [&] (int line)
        {
            // A line counts as the control's own if the lookup of some listed tag, narrowed to
            // this control's id, lands exactly on it. Lines of another control with the same tags
            // do not match.
            for (auto& tag : ownTags)
                if (document.FindTaggedLine (ControlKeys::lineId, tag, ControlKeys::lineControlId, id) == line)
                    return true;
            return false;
        };

        juce::StringArray result;
        // Stays -1 if no tag is found, so the loop below does not run and the result is empty, as
        // for a background line that writes no code.
        int first = -1;
        for (auto& tag : ownTags)
        {
            auto line = document.FindTaggedLine (ControlKeys::lineId, tag, ControlKeys::lineControlId, id);
            if (line >= 0 && (first < 0 || line < first))
                first = line;
        }
        // The run ends at the first line that is not the control's own. With own lines at 9, 10
        // and 12 only 9 and 10 are returned, so a set-up line that has strayed shows up as missing
        // in the comparison.
        for (int line = first; line >= 0 && line < document.getNumLines() && isOwn (line); ++line)
        {
            EXPECT_TRUE (document.IsLineReadOnly (line)) << line;
            result.add (document.getLine (line).trim());
        }
        return result;
    }

    juce::String LineWithTag (CEditableControl& control, const juce::String& tag)
    {
        // An empty string stands for a tag that was not found, which lets a test check that a line
        // was not written.
        auto line = services.GetControlSourceLine (&control, tag);
        return line >= 0 ? editor.GetDocument().getLine (line).trim() : juce::String();
    }

    juce::String Text() { return editor.GetDocument().getAllContent(); }

    // Installs the built-in knob, ring and slider skins, so that controls
    // load them by id, for the life of the test.
    void UseBuiltInSkins()
    {
        auto root = TestSupport::GetBuiltCommonData().getChildFile ("Ombrix Trellane").getChildFile ("resources");
        // The rings folder is named separately because the file search below does not go into
        // subfolders.
        for (auto* folder : { "knobs", "knobs/rings", "sliders" })
        {
            auto dir = root.getChildFile (folder);
            ResourceManager::GetInstance()->AddSearchFolder (dir.getFullPathName());
            // The array takes ownership of each skin before it is loaded, so a skin that fails to
            // load is still freed with the fixture.
            for (auto& file : dir.findChildFiles (juce::File::findFiles, false, "*.skin"))
                EXPECT_TRUE (installedSkins.add (new Skin())->LoadFromFile (file.getFullPathName())) << file.getFullPathName();
        }
    }

    // OwnLines knows a set-up line only by this list. A control that writes a new kind of line
    // needs its tag added here, spelled exactly as in the source, or the run stops at that line.
    // The order is free. Tags such as "control.new" are left out and read through LineWithTag.
    const juce::StringArray ownTags {
        "knob.SetDialRingSkin", "knob.SetKnobRange", "knob.SetKnobParams", "control.SetTooltipUnits",
        "knob.DisplayValueInPercent", "knob.KnobSetsRingValue", "knobSlider.SetMidpointValue",
        "knobSlider.SetRangeSkewValue", "slider.DisplayValueInPercent", "slider.ExtraBlankPixelsMinEnd",
        "slider.ExtraBlankPixelsMaxEnd", "slider.SetTrackSize", "slider.SetSliderSize", "scrollbar.range",
        "scrollbar.thumbSize", "scrollbar.initialPos", "scrollbar.thumbColor", "scrollbar.bgColor",
        "scrollbar.cornerSize", "line.setColor", "line.setWidth", "line.setStartPos", "line.setEndPos",
        "line.setHasArrow", "line.setArrowWidth", "line.setArrowLength", "retangle.setColor", "retangle.setBorderColor",
        "retangle.setBorderSize", "retangle.setCornerSize", "ellipse.setColor", "ellipse.setBorderColor", "ellipse.setBorderSize",
        "counter.SetJustification", "control.hasOverlay", "control.SetImageOverlay", "control.SetImageOverlayHover",
        "control.SetImageOverlayPushed", "control.SetImageOverlayDisabled", "control.SetImageOverlayToggledNormal",
        "control.SetImageOverlayToggledHover", "control.SetImageOverlayToggledPushed", "control.SetImageOverlayToggledDisabled",
        "control.textOverlayText", "control.textOverlayFont", "control.textOverlayColor", "control.textHoverStateOverlayColor",
        "control.textPushedStateOverlayColor", "control.textDisabledStateOverlayColor",
        "control.textToggledNormalStateOverlayColor", "control.textToggledHoverStateOverlayColor",
        "control.textToggledPushedStateOverlayColor", "control.textToggledDisabledStateOverlayColor",
        "control.textOverlayRect", "control.textOverlayHorzOrient", "button.autoRepeat" };

    // Declared ahead of the controls, so that the skins are destroyed after them.
    juce::OwnedArray<Skin> installedSkins;
    // Has to stay above the next member, which is constructed from it.
    CCodeEditor editor { &services };
    CEditorCodeLines code { editor };
    std::vector<std::unique_ptr<CEditableControl>> made;
};

struct TLinesCase
{
    // Printed with a failed check to tell which case it was.
    const char* what;
    TValues values;                         // written into the control tree
    const char* declaration;                // the constructor line
    std::vector<const char*> lines;         // the own set-up lines, in order
};

// Each case on a fresh control of the kind in a fresh source; with
// checkRewrite, the control's update must put the same lines back.
inline void CheckLineCases (KindsTest& test, const std::function<CEditableControl& ()>& make, const std::vector<TLinesCase>& cases,
                            bool checkRewrite = false)
{
    for (auto& c : cases)
    {
        // Deletes the control of the case before, so make has to create a new one in this same
        // fixture.
        test.ResetSource();
        auto& control = make();
        // The values go in before any code is written, so the first version of the lines already
        // has to show them.
        for (auto& v : c.values)
            control.GetControlTree().setProperty (*v.first, v.second, nullptr);
        control.UpdateBaseCode (&test.code);
        EXPECT_EQ (test.LineWithTag (control, "control.new"), juce::String (c.declaration)) << c.what;
        juce::StringArray expected;
        for (auto* l : c.lines)
            expected.add (l);
        // The whole list is compared, order included. The check after it reads the first expected
        // line; for an empty list StringArray yields an empty string there, and the source line at
        // that index would have to be blank.
        EXPECT_EQ (test.OwnLines (control), expected) << c.what;
        // Right after the control's base lines.
        EXPECT_EQ (test.editor.GetDocument().getLine (control.GetInitCodeInsertIndex()).trim(), expected[0]) << c.what;
        // The skin line must be present for a control with skins and absent for one without.
        EXPECT_EQ (test.LineWithTag (control, "control.SetSkin").isNotEmpty(), control.HasSkins()) << c.what;
        if (checkRewrite)
        {
            // Nothing has changed in the tree since the first writing, so a line that is lost,
            // altered or put in another order here comes from the rewriting itself.
            control.UpdateInitCode (&test.code, true);
            EXPECT_EQ (test.OwnLines (control), expected) << c.what << " (rewritten)";
        }
    }
}

// The names of the rows the control's panel offers, every section titled
// with the control's display name.
inline juce::StringArray PanelRowNames (CEditableControl& control)
{
    // The panel lives only for this call; the names are copied out as strings, section by section
    // and in row order.
    CPropertyPanel panel;
    control.BuildPropertyPanel (panel);
    juce::StringArray names;
    for (int s = 0; s < panel.GetNumSections(); ++s)
    {
        EXPECT_EQ (panel.GetSection (s)->getName(), control.GetDisplayName());
        for (auto* row : panel.GetSection (s)->GetComponents())
            names.add (row->getName());
    }
    return names;
}
}
