/*
 * Writes the Java source of a module into a code editor, from the package line down to the closing
 * bracket of the class. GenerateModuleSource sets the order, and EmitOverridableMethods prints the
 * overridable methods from a table that MakeMethodTable builds. The fixed frame goes in read-only,
 * while the default bodies and the blank lines left for the user stay editable. Tags mark chosen
 * lines, and some of the same strings are the keys under which a user's saved sections are looked
 * up. The control declarations are inserted below a marker line, so that marker has to be written
 * first.
 */
#include "designer/module/CEditableModule.h"
#include "designer/module/ModuleSourceTags.h"

namespace Tags = ModuleSourceTags;

namespace
{
// One overridable method of the module class as the generator writes it.
struct TOverridableMethod
{
    // Written twice, in the comment block above the method and as the declaration itself, so it
    // must be a single line of valid Java without the opening brace.
    juce::String signature;
    juce::StringArray description;
    // Read-only lines between the opening brace and the user's part. They are written whether or
    // not a saved section exists, so this Java code runs before the user's.
    juce::StringArray leadingLines;
    // Editable lines, used only when no saved section is inserted. Three blank lines separate them
    // from defaultTail.
    juce::StringArray defaultLines;
    // Dropped together with defaultLines when a section is inserted, so that section then has to
    // supply the method's return statement itself.
    juce::StringArray defaultTail;
    juce::StringArray trailingLines;
    // Sits on the line just above the user's code and is also the key handed to InsertUserSection.
    // If the spelling changes, sections stored under the old one are no longer matched.
    juce::String preUserTag;
    // Goes on the method's closing brace, so the end marker and the trailing lines lie between the
    // user's code and this tag.
    juce::String postUserTag;
    juce::String signatureTag;
    juce::String overrideTag;
    juce::String beginMarker;
    juce::String endMarker;
};

// The entries of the notification switch: a case each, or a comment line.
const char* const notificationEntries[] = {
    "Knob_Changed:   // doubleValue is the new OmbrixKnob value",
    "Slider_Changed:   // doubleValue is the new slider value",
    "Button_Changed:   // doubleValue is the new button/toggle button value",
    "Switch_Changed:   // doubleValue is the new switch value",
    "Jack_Connected:   // longValue is the new cable ID",
    "Jack_Disconnected:   // All cables have been disconnected from this jack",
    "GUI_Update_Timer:   // Called every 50ms (by default) if turned on",
    "Object_MouseMove:   // called when mouse is over an object that receives mouse notifications. 'object' parameter is a OmbrixMouseKeyFlags object.",
    "Object_MouseLeave:  // called when mouse leaves an object that receives mouse notifications. 'object' parameter is a OmbrixMouseKeyFlags object.",
    "Object_LeftButtonDown:   // called when user left-clicks on an object that receives mouse notifications. 'object' parameter is a OmbrixMouseKeyFlags object.",
    "Object_LeftButtonUp:   // called when user releases left mouse button on an object that receives mouse notifications. 'object' parameter is a OmbrixMouseKeyFlags object.",
    "Object_RightButtonDown:   // called when user releases right mouse button on an object that receives mouse notifications. 'object' parameter is a OmbrixMouseKeyFlags object.",
    "Object_RightButtonUp:   // called when user right-clicks on an object that receives mouse notifications",
    "Object_LeftButtonDoubleClick: // called when user left-button double-clicks on an object that receives mouse notifications",
    "// Less common notifications:",
    "Named_Timer:   // object contains a String with the name of the timer that has fired",
    "Canvas_Painting:   // About to paint canvas.  object is a java.awt.Rectangle with painting boundaries",
    "Canvas_Painted:   // Canvas painting is complete",
    "Control_DragStart:    // A user has started dragging on a control that has been marked as draggable",
    "Control_DragOn:       // This control has been dragged over during a drag operation. object contains the dragged object",
    "Control_DragOff:      // This control has been dragged over during a drag operation. object contains the dragged object",
    "Control_DragEnd:      // A user has ended their drag on a control that has been marked as draggable",
    "Label_Changed:        // The text of an editable text control has changed",
    "SoundPlayback_Start:   // A sound has begun playback",
    "SoundPlayback_End:     // A sound has ended playback",
    "Scrollbar_Position:    // longValue is the new scrollbar position",
    "PolyVoices_Changed:    // longValue is the new number of poly voices",
    "File_Dropped:     // 'object' is a String containing the file path",
    "Preset_Loading_Start:   // called when preset loading begins",
    "Preset_Loading_Finish:  // called when preset loading finishes",
    "Variation_Loading_Start:    // sent when a variation is about to load",
    "Variation_Loading_Finish:   // sent when a variation has just finished loading",
    "Tempo_Changed:     // doubleValue is the new tempo",
    "Randomized:     // called when the module's controls get randomized",
    "VariationListChanged:   // sent when a variation gets added, deleted, or renamed, or the variations list gets reordered",
    "Key_Press:     // sent when module has keyboard focus and a key is pressed; object is a OmbrixKeyPressInfo object",
    "Reset:    // sent when the module has been reset to default settings",
    "Keyboard_NoteOn:   // sent when a note has been pressed on a OmbrixKeyboard object. longValue is the note value ( 0-127 )",
    "Keyboard_NoteOff:   // sent when a note has been released on a OmbrixKeyboard object. longValue is the note value ( 0-127 )",
    "Curve_Changed:   // sent when user has edited a curve's value. 'object' will be a OmbrixCurve.CurveChangeNotification object.",
};

// Builds the switch relative to the method body: only the lines inside it carry one unit of
// indent, and EmitOverridableMethods puts level1 in front of each line. The first entry gives
// "case Knob_Changed:" with its comment, then an opening brace, a closing brace and "break;", each
// on its own line.
juce::StringArray MakeNotificationSwitch (const juce::String& unit)
{
    juce::StringArray lines { "switch( notification )", "{" };
    const int count = (int) std::size (notificationEntries);
    for (int i = 0; i < count; ++i)
    {
        const juce::String entry (notificationEntries[i]);
        // An entry brings its own colon and trailing comment, so "case " in front completes the
        // label. One that starts with "//" is a heading among the cases and gets neither braces
        // nor a break.
        if (entry.startsWith ("//"))
            lines.add (unit + entry);
        else
        {
            lines.add (unit + "case " + entry);
            lines.add (unit + "{");
            lines.add (unit + "}");
            lines.add (unit + "break;");
        }
        // A blank line parts the entries; the last one is followed directly by the closing brace
        // of the switch.
        if (i < count - 1)
            lines.add ({});
    }
    lines.add ("}");
    return lines;
}

// The name spells the markers and the stem spells the tags, and the two can differ: Destroy has
// the marker "//[user-Destroy]" but tags such as "Shutdown.pre-user". MakeMethodTable overwrites
// single tags afterwards where the stored spelling departs from the stem.
TOverridableMethod MakeMethod (const juce::String& name, const juce::String& signature, const juce::String& stem,
                               const juce::String& hint, juce::StringArray description)
{
    TOverridableMethod m;
    m.signature = signature;
    m.description = std::move (description);
    m.overrideTag = stem + ".override";
    m.signatureTag = stem + ".signature";
    m.postUserTag = stem + ".post-user";
    m.preUserTag = stem + ".pre-user";
    // Only the opening marker carries the hint. For Initialize the pair is "//[user-Initialize]
    // Add your own initialization code here" and "//[/user-Initialize]".
    m.beginMarker = "//[user-" + name + "]" + hint;
    m.endMarker = "//[/user-" + name + "]";
    return m;
}

// The methods in the order of the class; ProcessBypassedSample only for a
// module that can be bypassed. The odd tag spellings are stored in projects.
juce::Array<TOverridableMethod> MakeMethodTable (bool bypassable, const juce::String& unit)
{
    // The leading spaces are needed because the hint is joined straight onto the closing bracket
    // of the marker.
    const juce::String codeHint ("   Add your own code here");
    juce::Array<TOverridableMethod> methods;

    methods.add (MakeMethod ("Initialize", "public void Initialize()", "Initialize",
                             "   Add your own initialization code here",
                             { "Initialize will get called shortly after your module's constructor runs. You can use it to",
                               "do any initialization that the auto-generated code doesn't handle." }));

    auto destroy = MakeMethod ("Destroy", "public void Destroy()", "Shutdown",
                               "   Add your own module-getting-deleted code here",
                               { "Destroy will get called just before your module gets deleted. You can use it to perform any",
                                 "cleanup that's not handled automatically by Java." });
    // As a leading line the superclass call is read-only and runs ahead of the user's own cleanup
    // code.
    destroy.leadingLines.add ("super.Destroy();");
    methods.add (destroy);

    auto notify = MakeMethod ("Notify",
                              "public boolean Notify( OmbrixComponent component, ModuleNotifications notification, double doubleValue, long longValue, int x, int y, Object object )",
                              "Notify",
                              "   Add your own notification handling code between this line and the notify-close comment",
                              { "Notify will get called when various events occur - control values changing, timers firing, etc." });
    // The switch is only a default. Once a saved section for Notify is inserted, its text is used
    // instead, so entries added to the list later do not show up in that module.
    notify.defaultLines = MakeNotificationSwitch (unit);
    notify.defaultTail.add ("return false;");
    methods.add (notify);

    auto process = MakeMethod ("ProcessSample", "public void ProcessSample()", "ProcessSample",
                               "   Add your own process-sampling code here",
                               { "ProcessSample is called once per sample. Usually it's where you read",
                                 "from input jacks, process audio, and write it to your output jacks.",
                                 "Since ProcesssSample gets called 48,000 times per second, offload CPU-intensive operations",
                                 "to other threads when possible and avoid calling native functions." });
    // Replaces the "ProcessSample.signature" that the stem would give. ProcessBypassedSample gets
    // a capital S in the same way, while the other methods keep the lower-case form.
    process.signatureTag = "ProcessSample.Signature";
    methods.add (process);

    // Sections are looked up method by method, so while the module cannot be bypassed a saved
    // ProcessBypassedSample section is not written out either.
    if (bypassable)
    {
        auto bypassed = MakeMethod ("ProcessBypassedSample", "public void ProcessBypassedSample()", "ProcessBypassedSample",
                                    codeHint,
                                    { "ProcessBypassedSample gets called instead of ProcessSample when you've checked the \"Can Be Bypassed\" box",
                                      "and a user has bypassed your module. If your module processes data from input jacks and then sends it to",
                                      "output jack(s), make ProcessBypassedSample just send the data from the input jacks to the output jacks without",
                                      "processing it." });
        bypassed.signatureTag = "ProcessBypassedSample.Signature";
        methods.add (bypassed);
    }

    auto tooltip = MakeMethod ("GetTooltipText", "public String GetTooltipText( OmbrixComponent component )", "GetTooltipText",
                               codeHint,
                               { "Gets called when a tooltip is about to display for a control. Override it if",
                                 "you want to change what the tooltip displays - if you want a knob to work in logarithmic fashion,",
                                 "for instance, you can translate the knob's current value to a log-based string and display it here." });
    // Java requires a String from this method, so the tail lets the untouched default compile and
    // show the superclass's text.
    tooltip.defaultTail.add ("return super.GetTooltipText( component );");
    methods.add (tooltip);

    auto edit = MakeMethod ("EditComponentValue",
                            "public void EditComponentValue( OmbrixComponent component, double newValue, String newText )",
                            "EditComponentValue", codeHint,
                            { "Gets called after a user clicks on a tooltip and types in a new value for a control. Override this if",
                              "you've changed the default tooltip display (translating a linear value to logarithmic, for instance)",
                              "in GetTooltipText()." });
    // As a trailing line the superclass call follows the user's code and is read-only. User code
    // that ends in an unconditional return would make it unreachable, which Java rejects as an
    // error.
    edit.trailingLines.add ("super.EditComponentValue( component, newValue, newText );");
    methods.add (edit);

    methods.add (MakeMethod ("OnUndoRedo", "public void OnUndoRedo( String undoType, double newValue, Object optionalObject )",
                             "OnUndoRedo", codeHint,
                             { "If you've created custom undo events via calls to CreateUndoEvent, you'll need to",
                               "process them in this function when they get triggered by undo/redo actions." }));

    auto getState = MakeMethod ("GetStateInformation", "public byte[] GetStateInformation()", "GetStateInformation", codeHint,
                                { "Gets called when the module's state gets saved, typically when the user saves a preset with",
                                  "this module in it. Ombrix Modular will automatically save the states of knobs, sliders, etc.,",
                                  "but if you have any custom state information you need to save, return it from this function." });
    getState.defaultTail.add ("return null;");
    methods.add (getState);

    methods.add (MakeMethod ("SetStateInformation", "public void SetStateInformation(byte[] stateInfo)", "SetStateInformation",
                             codeHint,
                             { "Gets called when this module's state is getting restored, typically when a user opens a preset with",
                               "this module in it. The stateInfo parameter will contain whatever custom data you stored in GetStateInformation()." }));

    auto getVariations = MakeMethod ("GetStateInformationForVariations", "public byte[] GetStateInformationForVariations()",
                                     "GetStateInformationorVariations", codeHint,
                                     { "Gets called when a user saves a variation with this module in it.",
                                       "Ombrix Modular will automatically save the states of knobs, sliders, etc.,",
                                       "but if you have any custom state information you need to save, return it from this function." });
    // The other three tags of this method follow the stem as it is spelled, without the "F", while
    // the tag that finds the user's section has the full name. Tidying any of them would break the
    // match with what projects have stored.
    getVariations.preUserTag = "GetStateInformationForVariations.pre-user";
    // By default a variation holds the same bytes as a preset: this returns GetStateInformation(),
    // and the default of SetStateInformationForVariations hands its bytes to SetStateInformation.
    // The two defaults work as a pair, so change them together.
    getVariations.defaultTail.add ("return GetStateInformation();");
    methods.add (getVariations);

    auto setVariations = MakeMethod ("SetStateInformationForVariations",
                                     "public void SetStateInformationForVariations(byte[] stateInfo)",
                                     "SetStateInformationForVariations", codeHint,
                                     { "Gets called when a user loads a variation with this module in it.",
                                       "The stateInfo parameter will contain whatever custom data you stored in GetStateInformationForVariations()." });
    // A default line, not a tail, so the call stands above the three blank lines; the method is
    // void and needs no return at its end.
    setVariations.defaultLines.add ("SetStateInformation(stateInfo);");
    methods.add (setVariations);

    return methods;
}

// Two slashes and 79 hyphens make 81 characters, before the class's base indent is put in front.
const juce::String hyphenLine = "//" + juce::String::repeatedString ("-", 79);
}

//==============================================================================
void CEditableModule::GenerateModuleSource (CCodeEditor* editor, bool withMarkers)
{
    // With null sections no saved section can be inserted, so the default body or blank lines are
    // used throughout.
    GenerateModuleSource (editor, nullptr, withMarkers);
}

// Appends the parts in the order Java's grammar asks for: package, imports, class declaration,
// then members. At each place meant for the user it tries the saved section first and falls back
// to default text or blank lines. The sections are only read and may be null; a null editor makes
// the call do nothing.
void CEditableModule::GenerateModuleSource (CCodeEditor* editor, const juce::Array<TUserSection>* sections,
                                            bool withMarkers)
{
    if (editor == nullptr)
        return;

    const auto indents = MakeIndents();
    const auto& base = indents.base;
    // No line of the document but its empty last one, if any.
    const bool startedEmpty = editor->GetDocument().getNumLines() <= 1
                              && editor->GetDocument().getNumCharacters() == 0;

    // Position -1 appends, so the order of the calls below is the order of the lines in the
    // document. A line without a tag gets an invalid ValueTree.
    auto add = [editor] (const juce::String& text, bool readOnly, const juce::String& tag = {})
    {
        editor->InsertLine (text, -1, readOnly, tag.isEmpty() ? juce::ValueTree() : Tags::Make (tag));
    };
    auto blanks = [editor] (int count, bool readOnly) { editor->InsertBlankLines (count, -1, readOnly, {}); };
    // False both when there are no sections at all and when InsertUserSection inserts none, so one
    // result tells the caller whether placeholder lines are needed.
    auto insertSection = [&] (const juce::String& tag)
    {
        return sections != nullptr && InsertUserSection (editor, *sections, tag);
    };

    add (GetPackageLine(), true, "package");
    blanks (1, true);
    add ({}, true, "imports start");
    for (auto* line : { "import ombrix.controllers.*;", "import ombrix.core.*;", "import ombrix.core.Jack.JackType;",
                        "import ombrix.sources.*;", "import ombrix.utility.*;", "import ombrix.processors.*;",
                        "import ombrix.effects.*;", "import java.awt.*;" })
        add (line, true);
    add ({}, true, "imports start");

    add (withMarkers ? "//[user-imports]   Add your own imports here" : "// Add your own imports here", true, "user imports");
    // The user's imports come after the generated ones and before the class, where Java accepts
    // them. Without markers, three editable blank lines take the place of an absent section; with
    // markers, the pair then stands with nothing between.
    const bool hasImports = insertSection ("user imports");
    if (withMarkers)
        add ("//[/user-imports]", true);
    else if (! hasImports)
        blanks (3, false);
    blanks (2, true);

    add (GetClassDeclarationLine(), true, "class declaration");
    if (withMarkers)
        add ("//[user-inheritance]", true);
    // This section lies between the class line and the opening bracket, so its text continues the
    // declaration, for example with "implements Runnable". A complete statement here would not
    // compile.
    const bool hasInheritance = insertSection ("class declaration");
    if (withMarkers)
        add ("//[/user-inheritance]", true);
    else if (! hasInheritance)
        blanks (1, false);

    add ("{", true, "class open bracket");
    blanks (1, true);

    // The constructor and the methods stand above the fields they use; Java lets them refer to
    // fields declared further down in the class.
    GenerateConstructorCode (editor, -1);
    EmitOverridableMethods (*editor, indents, sections, withMarkers);

    // The declarations go below the marker. In a document this generation
    // began empty the marker is the line just written: no search of the
    // whole constructor for it.
    const int marker = editor->InsertLine (base + "// Auto-generated variables", -1, true, Tags::Make (Tags::variablesStart));
    // A document that already held text is searched by tag instead. startedEmpty has to be taken
    // before the first insertion, because after it the document is no longer empty.
    const int variablesMarker = startedEmpty ? marker : Tags::Find (*editor, Tags::variablesStart);
    if (variablesMarker >= 0)
        GenerateControlDeclarations (editor, variablesMarker + 1);
    add ({}, true, Tags::variablesEnd);
    blanks (1, true);

    add (base + (withMarkers ? "//[user-code-and-variables]    Add your own variables and functions here"
                             : "// Add your own variables and functions here"),
         true, "user code and variables");
    // The default lines stand inside the section in both forms.
    if (! insertSection ("user code and variables"))
        blanks (5, false);
    if (withMarkers)
        add (base + "//[/user-code-and-variables]", true);

    add ("}", true, "class closing bracket");
    blanks (1, true);
    editor->GetDocument().AppendReadOnlySpace();
}

// Only the user's part can differ between runs with the same settings and marker form; the frame
// around it comes from the table and is read-only. Methods are appended at the end, so the call
// has to come after the constructor and before the variables marker.
void CEditableModule::EmitOverridableMethods (CCodeEditor& editor, const TIndents& indents,
                                              const juce::Array<TUserSection>* sections, bool withMarkers)
{
    const auto& base = indents.base;
    const auto& level1 = indents.level1;

    auto add = [&editor] (const juce::String& text, bool readOnly, const juce::String& tag = {})
    {
        editor.InsertLine (text, -1, readOnly, tag.isEmpty() ? juce::ValueTree() : Tags::Make (tag));
    };

    // The table is built afresh on each call, so a changed bypass setting takes effect with the
    // next generation. The range-for keeps the temporary array alive until the loop ends.
    for (auto& m : MakeMethodTable (IsBypassable(), indents.unit))
    {
        if (! m.description.isEmpty())
        {
            add (base + hyphenLine, true);
            add (base + "//  " + m.signature, true);
            add ({}, true);
            for (auto& line : m.description)
                add (base + "//  " + line, true);
            add (base + hyphenLine, true);
        }

        add (base + "@Override", true, m.overrideTag);
        add (base + m.signature, true, m.signatureTag);
        add (base + "{", true);
        for (auto& line : m.leadingLines)
            add (level1 + line, true);

        const bool markers = withMarkers && m.beginMarker.isNotEmpty() && m.endMarker.isNotEmpty();
        // Written in both forms because this line carries the pre-user tag; without markers its
        // text is just a plain comment.
        add (level1 + (markers ? m.beginMarker : juce::String ("// add your own code here")), true, m.preUserTag);

        // A saved section replaces the whole default body. For Notify that means the switch, the
        // three blank lines and "return false;" are all left out.
        if (sections == nullptr || ! InsertUserSection (&editor, *sections, m.preUserTag))
        {
            // The indent goes in front of empty entries too, so the gaps inside the notification
            // switch are lines of indentation only.
            for (auto& line : m.defaultLines)
                add (level1 + line, false);
            editor.InsertBlankLines (3, -1, false, {});
            for (auto& line : m.defaultTail)
                add (level1 + line, false);
        }

        // The end marker comes before the trailing lines, so the superclass call of
        // EditComponentValue stays outside the user's pair of markers.
        if (markers)
            add (level1 + m.endMarker, true);
        for (auto& line : m.trailingLines)
            add (level1 + line, true);
        add (base + "}", true, m.postUserTag);
        editor.InsertBlankLines (2, -1, true, {});
    }
}
